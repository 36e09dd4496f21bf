/*
 * Writes one stock advice notice as an XML document. WriteSANFile drives the rest: it creates the
 * file, writes the station header, turns four views into table elements row by row, and ends with
 * the footer. The writer's methods share the XMLFileStream of the base class, so the file must be
 * created before the first of them runs, and header, tables and footer must follow in that order
 * for the tags to nest. The station number comes from KVSStations, the budget name from the
 * current client.
 */
#include "vek/backup/KVSExport.h"

#include "lib/ovdata/ovData.h"
#include "vek/backup/KVSStations.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

namespace {

const QString kCRLF = QStringLiteral("\r\n");

} // namespace

// Works in one pass over the source characters, so the ampersand that begins an entity just added
// is not escaped again. Text that already holds entities is escaped a second time, so pass it raw.
QString TXMLExportToKVS::KVSString(const QString &Text)
{
    QString r;
    r.reserve(Text.size());
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case '&':
            r += QStringLiteral("&amp;");
            break;
        case '<':
            r += QStringLiteral("&lt;");
            break;
        case '>':
            r += QStringLiteral("&gt;");
            break;
        case '"':
            r += QStringLiteral("&quot;");
            break;
        case '\'':
            r += QStringLiteral("&apos;");
            break;
        default:
            r += c;
        }
    }
    return r;
}

void TXMLExportToKVS::WriteStationHeaders(int StationID, bool BudgetFlag)
{
    QFile &out = *XMLFileStream;
    WriteLn(out, QStringLiteral("<?xml version=\"1.0\"?>"));
    WriteLn(out, QStringLiteral("<root>"));
    WriteLn(out, QStringLiteral("  <StationID>") + QString::number(StationID) + QStringLiteral("</") +
                     QStringLiteral("StationID") + QStringLiteral(">"));
    WriteLn(out, QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"));
    // The blanks around the name belong to the element's content; without the flag the content is
    // a single blank.
    WriteLn(out, BudgetFlag ? QStringLiteral("  <BudgetName> ") + KVSString(MultiClient::GetCurrentClientName()) +
                                  QStringLiteral(" </BudgetName>")
                            : QStringLiteral("  <BudgetName> </BudgetName>"));
    WriteLn(out, QStringLiteral("  <tables>"));
}

// Starts at the data set's current row without rewinding and returns the number of records
// written. An empty data set still gives the opening and closing tags.
int TXMLExportToKVS::ExportTableContents(const QString &TableName, TDataSet &DataSet)
{
    QFile &out = *XMLFileStream;
    WriteLn(out, QStringLiteral("    <") + TableName + QLatin1Char('>'));
    int rows = 0;
    for (; !DataSet.Eof(); DataSet.Next(), ++rows) {
        WriteLn(out, QStringLiteral("      <record>"));
        for (int i = 0; i < DataSet.FieldCount(); ++i) {
            const TField &f = *DataSet.Field(i);
            QString value;
            switch (f.DataType()) {
            case ftDate:
            case ftDateTime:
            case ftTimeStamp:
                if (!f.IsNull() && f.AsDateTime() > 0)
                    value = SysUtils::FormatDateTime(QStringLiteral("dd/mm/yyyy"), f.AsDateTime());
                break;
            case ftTime:
                // Midnight has the value 0, so it comes out empty just as a null does.
                if (!f.IsNull() && f.AsDateTime() > 0)
                    value = SysUtils::FormatDateTime(QStringLiteral("hh:nn:ss"), f.AsDateTime());
                break;
            case ftFloat:
            case ftCurrency:
            case ftBCD:
                if (!f.IsNull())
                    value = dbUtil::FloatToSQL(f.AsFloat());
                break;
            default:
                value = KVSString(f.AsString());
            }
            WriteLn(out, QStringLiteral("        <") + f.FieldName() + QLatin1Char('>') + value + QStringLiteral("</") +
                             f.FieldName() + QLatin1Char('>'));
        }
        WriteLn(out, QStringLiteral("      </record>"));
    }
    WriteLn(out, QStringLiteral("    </") + TableName + QLatin1Char('>'));
    return rows;
}

void TXMLExportToKVS::WriteKVSFooters()
{
    QFile &out = *XMLFileStream;
    WriteLn(out, QStringLiteral("  </tables>"));
    WriteLn(out, QStringLiteral("</root>"));
}

namespace KVSExport {

// A client without a ClientBudget row is not a budget; blanks around the stored type are ignored.
bool IsBudgetDataset()
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT ChildType FROM ClientBudget WHERE ID = :id"),
                               {{QStringLiteral("id"), MultiClient::CurrentClientID}}, QStringLiteral("VEKCBLocal"));
    return !q->IsEmpty() &&
           q->Field(0)->AsString().trimmed().compare(QLatin1String("BUDGET"), Qt::CaseInsensitive) == 0;
}

void WriteSANFile(int SANID, const QString &FileName, const std::function<void()> &Step)
{
    TXMLExportToKVS xml;
    xml.CreateXMLFile(FileName);
    // Set up right after the file is created, so it is closed on errors too.
    const auto close = qScopeGuard([&xml] { xml.CloseXMLFile(); });
    xml.WriteStationHeaders(KVSStations::GetCurrentStationID(), IsBudgetDataset());
    const struct {
        const char *Table, *View;
    } tables[] = {{"SAN", "QV_SANExport"},
                  {"SANDetails", "QV_SANDetails"},
                  {"SANTransportDetails", "QV_ExportTransport"},
                  {"SANOtherCharges", "QV_ExportOtherCharges"}};
    for (const auto &t : tables) {
        TovQuery *q = dbUtil::FetchSQL(
            QStringLiteral("SELECT * FROM %1 WHERE [SANID] = %2").arg(QLatin1String(t.View)).arg(SANID),
            dbUtil::ooReRaise);
        // Runs at the end of each pass, after Step, so the query is still open while Step runs and
        // is released before the next fetch, also when either throws.
        const auto clear = qScopeGuard([] { dbUtil::ClearSQL(); });
        xml.ExportTableContents(QLatin1String(t.Table), *q);
        if (Step)
            Step();
    }
    xml.WriteKVSFooters();
}

} // namespace KVSExport
