/*
 * Builds the export in memory as a list of text lines and then writes it in one go. Tables maps a
 * kind to its table names, and every query is put together from them. TestDataExportLines first
 * fixes the headings from the items used in the season, then fills one row per record by looking
 * up each result's heading by name. The fixed columns come first and the notes last, so the cell
 * indexes in the row code depend on the order of the headings.
 */
#include "vek/labtests/TestDataExport.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapStore.h"
#include "platform/rtl/Delimited.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextCodec.h"
#include "platform/rtl/TextFiles.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace LabTests {

namespace {

// The tables of one kind. Nutrient marks the kind whose item table is read through its Nutrient
// and NutrientID columns and whose items are all treated as numeric.
struct TExportTables {
    QString Items, Records, Details;
    bool Nutrient;
};

// Throws for a kind outside 0 to 3, so the functions that start with it fail before any query
// runs.
TExportTables Tables(int Kind)
{
    switch (Kind) {
    case 0:
        return {QStringLiteral("SoilTest"), QStringLiteral("SoilRecs"), QStringLiteral("SoilRecsDet"), false};
    case 1:
        return {QStringLiteral("LeafTest"), QStringLiteral("LeafRecs"), QStringLiteral("LeafRecsDet"), false};
    case 2:
        return {QStringLiteral("SapTest"), QStringLiteral("SapRecs"), QStringLiteral("SapRecsDet"), false};
    case 3:
        return {QStringLiteral("MasterNutrients"), QStringLiteral("NutrientRecs"), QStringLiteral("NutrientRecsDet"), true};
    default:
        throw Exception(QStringLiteral("Test data export: kind %1 is not available on this system").arg(Kind));
    }
}

// Always six places with a decimal point, whatever the locale: -37.5 gives "-37.500000".
QString SixDecimals(double Value)
{
    return QString::number(Value, 'f', 6);
}

} // namespace

// Tests the range itself, so that an unknown kind gives an empty name here instead of the
// exception from Tables.
QString ExportRecordsTable(int Kind)
{
    return Kind >= 0 && Kind <= 3 ? Tables(Kind).Records : QString();
}

QStringList ExportSeasons(int Kind)
{
    const TExportTables t = Tables(Kind);
    QStringList seasons;
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT [Year] FROM %1 WHERE ClientID = :c ORDER BY [Year] DESC").arg(t.Records),
        {{QStringLiteral("c"), AppContext::CurrentClientID}});
    for (q->First(); !q->Eof(); q->Next())
        if (const QString y = q->Field(0)->AsString().trimmed(); !y.isEmpty())
            seasons << y;
    return seasons;
}

QStringList TestDataExportLines(int Kind, const QString &Year)
{
    const TExportTables t = Tables(Kind);
    const QVariant client = AppContext::CurrentClientID;
    const QString year = Year.trimmed();
    // The row code below fills these by number: 0 and 1 position, 2 paddock, 4 site, 5 date. Item
    // columns start at 6, so another fixed column would shift all of that.
    QStringList headings{QStringLiteral("Lat"),  QStringLiteral("Long"),        QStringLiteral("Field ID"),
                         QStringLiteral("Sample No"), QStringLiteral("Site"), QStringLiteral("Sample Date")};
    {
        const QString name = t.Nutrient ? QStringLiteral("%1.Nutrient").arg(t.Items) : QStringLiteral("%1.LongName").arg(t.Items);
        const QString kind = t.Nutrient ? QStringLiteral("'N'") : QStringLiteral("%1.TextOrNum").arg(t.Items);
        const QString key = t.Nutrient ? QStringLiteral("NutrientID") : QStringLiteral("Id");
        // The inner joins limit the columns to items that have a detail row in this client's
        // season, and DISTINCT gives one heading however many records share the item. No order is
        // requested, which is why results are later placed by name and not by position.
        auto items = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT DISTINCT %1 AS LongName, %2 AS TextOrNum FROM (%3 INNER JOIN %4 ON %3.JobNo = "
                           "%4.JobNo) INNER JOIN %5 ON %4.ID = %5.%6 WHERE %3.ClientID = :c AND %3.[Year] = :y")
                .arg(name, kind, t.Records, t.Details, t.Items, key),
            {{QStringLiteral("c"), client}, {QStringLiteral("y"), year}});
        for (items->First(); !items->Eof(); items->Next()) {
            const QString item = items->Field(0)->AsString();
            headings << item;
            // A numeric item takes two neighbouring columns, result then comment; a text item
            // takes one, which holds its comment.
            if (items->Field(1)->AsString().compare(QStringLiteral("N"), Qt::CaseInsensitive) == 0)
                headings << item + QStringLiteral(" - Comment");
        }
    }
    headings << QStringLiteral("Notes");
    // Starts at 6 so that an item called "Site" or "Lat" cannot land in a fixed column. Case is
    // ignored, the first match wins, and -1 means there is no such column.
    const auto column = [&headings](const QString &Name) {
        for (int i = 6; i < headings.size(); ++i)
            if (headings[i].compare(Name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // Comma text: a cell with a blank is quoted too.
    const auto join = [](const QStringList &Cells) {
        return Delimited::JoinRecord(Cells, QLatin1Char(','), Delimited::TQuoting::Blanks);
    };
    QStringList lines{join(headings)};
    // Without a map database the position cells stay blank and the rest of the row is still
    // written.
    const bool map = !TMapManager::DatabaseName().isEmpty();
    auto records = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT JobNo FROM %1 WHERE ClientID = :c AND [Year] = :y ORDER BY JobNo").arg(t.Records),
        {{QStringLiteral("c"), client}, {QStringLiteral("y"), year}});
    for (records->First(); !records->Eof(); records->Next()) {
        const int jobNo = records->Field(0)->AsInteger();
        // The left join keeps a record that has no map link; its ObjectID is then null and no
        // point is looked up.
        auto h = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT PdkStats.Pdk, %1.Site, %1.TheDate, MapLinks.ObjectID, %1.Notes FROM (%1 INNER JOIN "
                           "PdkStats ON %1.PdkID = PdkStats.PdkID) LEFT JOIN MapLinks ON %1.MapID = MapLinks.DataLinkID "
                           "WHERE %1.JobNo = :j")
                .arg(t.Records),
            {{QStringLiteral("j"), jobNo}});
        // A record whose paddock is gone is left out.
        if (h->Eof())
            continue;
        // Sized from the headings, so each row has the same number of cells and whatever is not
        // filled in stays an empty cell.
        QStringList cells(headings.size());
        cells[2] = h->Field(0)->AsString();
        cells[4] = h->Field(1)->AsString();
        if (!h->Field(2)->IsNull()) {
            const double date = h->Field(2)->AsFloat();
            // The whole part of the value is the day and the fraction the time, so 45000.0 is
            // written as a date alone and 45000.5 as the date with midday.
            cells[5] = date == std::floor(date) ? SysUtils::DateToStr(date) : SysUtils::DateTimeToStr(date);
        }
        cells[headings.size() - 1] = h->Field(4)->AsString().trimmed();
        if (map && !h->Field(3)->IsNull()) {
            auto point = dbUtil::OpenBoundQuery(QStringLiteral("SELECT X, Y FROM Points3d WHERE ObjectID = :o"),
                                                {{QStringLiteral("o"), h->Field(3)->AsInteger()}},
                                                TMapManager::DatabaseName());
            if (!point->Eof()) {
                // X is the longitude and Y the latitude, while the headings put Lat first; hence
                // the crossed indexes. Only the first point of the object is used.
                cells[1] = SixDecimals(point->Field(0)->AsFloat());
                cells[0] = SixDecimals(point->Field(1)->AsFloat());
            }
        }
        // The same name and kind expressions as in the heading query; if they differed, results
        // would no longer find their columns.
        const QString name = t.Nutrient ? QStringLiteral("%1.Nutrient").arg(t.Items) : QStringLiteral("%1.LongName").arg(t.Items);
        const QString kind = t.Nutrient ? QStringLiteral("'N'") : QStringLiteral("%1.TextOrNum").arg(t.Items);
        const QString key = t.Nutrient ? QStringLiteral("NutrientID") : QStringLiteral("ID");
        auto details = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT %1 AS LongName, %2 AS TextOrNum, %3.Result, %3.Comment FROM %3 INNER JOIN %4 ON "
                           "%3.ID = %4.%5 WHERE %3.JobNo = :j")
                .arg(name, kind, t.Details, t.Items, key),
            {{QStringLiteral("j"), jobNo}});
        for (details->First(); !details->Eof(); details->Next()) {
            const int c = column(details->Field(0)->AsString());
            if (c < 0)
                continue;
            TField *result = details->Field(2), *comment = details->Field(3);
            // For a text item the comment is the value, and Result is not written.
            if (details->Field(1)->AsString().compare(QStringLiteral("N"), Qt::CaseInsensitive) != 0) {
                cells[c] = comment->AsString();
                continue;
            }
            // A missing result leaves the cell blank, which keeps it distinct from a measured 0.
            if (!result->IsNull())
                cells[c] = SysUtils::FloatToStr(result->AsFloat());
            // The bound protects the notes in the last cell. With one numeric item there are 9
            // headings: the item is at 6, its comment goes to 7 because 7 < 8, and 8 is never
            // overwritten.
            if (!comment->IsNull() && c + 1 < headings.size() - 1)
                cells[c + 1] = comment->AsString();
        }
        lines << join(cells);
    }
    return lines;
}

void ExportTestData(int Kind, const QString &Year, const QString &Path)
{
    // All lines are collected before the file is touched, so a failing query leaves nothing half
    // written. The last line ends with CR LF too.
    QString text;
    for (const QString &line : TestDataExportLines(Kind, Year))
        text += line + QLatin1String("\r\n");
    TextFiles::WriteFileWhole(Path, TextCodec::Encode(text));
}

} // namespace LabTests
