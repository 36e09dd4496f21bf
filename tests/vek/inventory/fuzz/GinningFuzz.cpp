// libFuzzer entry of the cotton ginning results files: the first byte chooses the reader (the gin's bale report
// mapped column by column, or the combined module and ginning results file read into its work table), the rest is
// the file. The bale report is read, its mapping checked and imported into the modules of a season, as the gin
// results window does; the combined file is read into the work table and its first row, factors, paddock and
// variety pairs and module sums taken, as the dataset import window does. Every input must end in rows or the
// reader's refusal: no more bale lines than the file has lines, and what an input wrote is gone before the next.
#include "tests/vek/support/FuzzDatabases.h"
#include "tests/support/FuzzEngine.h"
#include "vek/backup/GinningResults.h"
#include "vek/inventory/CottonGinning.h"

namespace {

void Fixture()
{
    static const bool made = [] {
        FuzzDatabases::Make();
        // A cotton season with two modules, and the micronaire classes both readers sort bales into.
        FuzzDatabases::Exec(QStringLiteral("INSERT INTO CropNames (ClientID, CropID, CropName, CropType) VALUES (1, 1, "
                                           "'Cotton', 'Cotton')"));
        const char *const rows[] = {
            "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, PABRID, Receipt, "
            "TotUnits, HarvDestID) VALUES (1, 1, 101, 10, '2009', 'A', 1, 0, 'M123', 1000, 6)",
            "INSERT INTO HarvRecs (ClientID, JobNo, HarvRecsKey, PdkID, [Year], CropCode, CropID, PABRID, Receipt, "
            "TotUnits, HarvDestID) VALUES (1, 2, 102, 10, '2009', 'A', 1, 0, 'M124', 2000, 0)",
            "INSERT INTO CottonMicronaire (ClientID, MicronID, Micronaire, RangeLow, RangeHigh) VALUES (1, 1, "
            "'3.5-3.9', 3.5, 3.9)",
            "INSERT INTO CottonMicronaire (ClientID, MicronID, Micronaire, RangeLow, RangeHigh) VALUES (1, 2, "
            "'4.0-4.4', 4.0, 4.4)",
            "INSERT INTO CottonMicronaire (ClientID, MicronID, Micronaire, RangeLow, RangeHigh) VALUES (1, 3, "
            "'4.5-5.0', 4.5, 5.0)"};
        for (const char *row : rows)
            FuzzDatabases::Exec(QString::fromLatin1(row));
        return true;
    }();
    (void)made;
}

void BaleReport(const QString &Path, qsizetype Lines)
{
    using namespace CottonGinning;
    TGinningFile file;
    try {
        if (!LoadFile(Path, file))
            return;
    } catch (const Exception &) {
        return;
    }
    FuzzInput::Check(file.Lines.size() <= Lines);
    // The headings mapped in the targets' order, as far as they go; the saved mapping read as the window reads it.
    SavedMapping(file.Headings);
    const QStringList targets{ModuleTarget, BaleTarget,  LintTarget,       MicronTarget,
                              PriceTarget,  GrossTarget, "GradeCode",      "GradeDiscounts",
                              "OtherDiscounts"};
    QStringList fields;
    for (qsizetype i = 0; i < file.Headings.size(); ++i)
        fields << targets.value(i);
    if (!MappingProblem(fields).isEmpty())
        return;
    const TImportResult result = Import(file, fields, QStringLiteral("2009"), 5);
    FuzzInput::Check(result.Added + result.Updated + result.Errors <= file.Lines.size());
    FuzzDatabases::Exec(QStringLiteral("DELETE FROM CottRecs"));
    FuzzDatabases::Exec(QStringLiteral("DELETE FROM ImportInfo"));
}

void CombinedFile(const QString &Path, qsizetype Lines)
{
    namespace GR = GinningResults;
    try {
        if (!GR::ImportGinningCSVToWorkTable(GR::WorkTable, GR::ColumnList(), Path, {}))
            return;
    } catch (const Exception &) {
        GR::DropWorkTable();
        return;
    }
    GR::TFirstRow first;
    if (GR::ReadFirstRow(first)) {
        const GR::TFactorTexts texts = GR::FactorTexts(first);
        const GR::TFactors factors = GR::MakeFactors(texts.PriceFactor, texts.WeightFactor);
        const std::vector<GR::TSourcePair> pairs = GR::SourcePairs();
        FuzzInput::Check(qsizetype(pairs.size()) <= Lines);
        for (const GR::TSourcePair &pair : pairs)
            GR::MarkMapped(pair, true);
        const std::vector<GR::TModuleSummary> modules = GR::ModuleSummaries(factors);
        FuzzInput::Check(qsizetype(modules.size()) <= Lines);
        for (const GR::TModuleSummary &m : modules)
            GR::ModuleValues(m, factors);
    }
    GR::DropWorkTable();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1)
        return 0;
    Fixture();
    FuzzEngine::Unsynced();
    const QByteArray bytes = FuzzInput::Bytes(Data + 1, Size - 1);
    const QString path = FuzzInput::Write(QStringLiteral("gin.csv"), bytes);
    // A line end of any kind may end a line.
    const qsizetype lines = bytes.count('\n') + bytes.count('\r') + 1;
    if (Data[0] % 2 == 0)
        BaleReport(path, lines);
    else
        CombinedFile(path, lines);
    return 0;
}
