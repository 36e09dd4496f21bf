// libFuzzer entry of the recommendation exchange reader: the first byte chooses how the file comes (the XML file
// itself, or the exchange's zip whose last XML member is read), the rest is the file. It is read as the dataset
// import window reads it: the rows of "Recommendation Data", sorted by their areas, the source areas taken and the
// rows listed for each, then sorted for the import with each row's rate text. Every input must end in rows or the
// reader's refusal; no more rows than the file has lines, and every area's rows among the table's.
#include "platform/rtl/SysUtils.h"
#include "tests/support/FuzzInput.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/RecmdExchange.h"

using namespace RecmdExchange;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1)
        return 0;
    const QByteArray bytes = FuzzInput::Bytes(Data + 1, Size - 1);
    const bool zipped = Data[0] % 2 != 0;
    const QString file = FuzzInput::Write(zipped ? QStringLiteral("recommendations.zip") : QStringLiteral("r.xml"), bytes);
    TRecmdTable table;
    bool read = false;
    try {
        if (zipped) {
            QString extracted;
            read = FillKbmTableFromZippedXMLFile(table, file, QStringLiteral("Import"),
                                                 QStringLiteral("Recommendation Data"), extracted);
            GlobalFileIO::FreeGlobalFileIO();
        } else {
            read = ReadRecommendationXML(file, QStringLiteral("Recommendation Data"), table);
        }
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
        return 0;
    }
    if (!read)
        return 0;
    // An archive's member may be larger than the archive; an XML file's rows each take a line.
    FuzzInput::Check(zipped || qsizetype(table.Rows.size()) <= bytes.count('\n') + 1);
    table.Sort(QStringLiteral("Farm;Pdk;Crop;Variety"));
    const std::vector<TSourceArea> areas = SourceAreas(table);
    FuzzInput::Check(areas.size() <= table.Rows.size());
    const TDateTime today = SysUtils::EncodeDate(2024, 7, 4);
    for (const TSourceArea &area : areas) {
        size_t listed = 0;
        for (const TRecmdRow &row : table.Rows)
            listed += RowListed(row, *area.Area, (listed & 1) != 0, today) ? 1 : 0;
        FuzzInput::Check(listed <= table.Rows.size());
        CroppedWithVariety(*area.Area);
    }
    table.Sort(QStringLiteral("RecNum;TheDate;Label1;Item"));
    for (const TRecmdRow &row : table.Rows) {
        RateText(row);
        IsObservationKind(row.Text(QStringLiteral("TableName")));
    }
    return 0;
}
