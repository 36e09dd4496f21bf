/*
 * Moves monthly growth rates between the database and the grid's twelve texts. ColumnMonth ties a
 * column to its calendar month for the headers, Fill and Save alike, so all three must be given
 * the same season break or the rates land in other months. Cell texts are parsed by CellValue and
 * written by Shown, which keeps unreadable input at zero.
 */
#include "vek/paddocks/GrowthRates.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"

#include <QDate>

#include <cmath>

namespace GrowthRates {

namespace {

// Blank, unreadable and non-finite text all count as 0, so callers need no error path.
double CellValue(const QString &Cell)
{
    double value = 0;
    return SysUtils::TryStrToFloat(Cell.trimmed(), value) && std::isfinite(value) ? value : 0;
}

QString Shown(double Value)
{
    return SysUtils::FormatFloat(QStringLiteral("0.0"), Value);
}

} // namespace

int SeasonBreak()
{
    const int month = ConfigFiler::GetConfigInteger(3, QStringLiteral("SeasonBreak"), 4);
    // A stored value outside 1 to 12 is replaced by 4, because ColumnMonth builds a date from it
    // and ColumnHeaders indexes the month names with the result.
    return month >= 1 && month <= 12 ? month : 4;
}

int ColumnMonth(int SeasonBreak, int Column)
{
    // Month arithmetic wraps the year: with break 4, column 0 is April, column 8 December and
    // column 9 January. The first of the month exists everywhere, and the year 2000 has no effect
    // on the result.
    return QDate(2000, SeasonBreak, 1).addMonths(Column).month();
}

QStringList ColumnHeaders(int SeasonBreak)
{
    QStringList headers;
    for (int i = 0; i < Months; ++i)
        headers << SysUtils::FormatSettings().ShortMonthNames[size_t(ColumnMonth(SeasonBreak, i) - 1)];
    return headers;
}

QString SourceSQL(TSource Source, int PdkID)
{
    switch (Source) {
    case gsPaddock:
        return QStringLiteral("SELECT TheMonth, PGR FROM PdkGrowthRates WHERE (PdkID = %1) ORDER BY TheMonth")
            .arg(PdkID);
    case gsDefaults:
        return QStringLiteral("SELECT TheMonth, PGR FROM PGRDefaults ORDER BY TheMonth");
    case gsPastureRecords:
        // Records of the same month in different years go into one average.
        return QStringLiteral(
                   "SELECT Month([TheDate]) AS TheMonth, Avg(PGR) AS AvePGR\r\nFROM PastureRecs WHERE (PdkID "
                   "= %1)\r\nGROUP BY Month([TheDate]) ORDER BY Month([TheDate])")
            .arg(PdkID);
    }
    return QString();
}

QString SourceValueField(TSource Source)
{
    return Source == gsPastureRecords ? QStringLiteral("AvePGR") : QStringLiteral("PGR");
}

void Fill(QStringList &Cells, int SeasonBreak, TSource Source, int PdkID)
{
    // A short or empty list is padded first, so the loop below can index all twelve cells.
    while (Cells.size() < Months)
        Cells << Shown(0);
    const bool keep = Source != gsPaddock;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SourceSQL(Source, PdkID), dbUtil::ooReRaise);
    const QString valueField = SourceValueField(Source);
    for (int column = 0; column < Months; ++column) {
        const int month = ColumnMonth(SeasonBreak, column);
        double value = 0;
        // The result is scanned from the start for each column, as its rows run from January while
        // the columns start at the season break. The first row of a month wins.
        for (q->First(); !q->Eof(); q->Next())
            if (q->FieldByName(QStringLiteral("TheMonth"))->AsInteger() == month) {
                value = Global::RoundToDecimals(4, q->FieldByName(valueField)->AsFloat());
                break;
            }
        // A cell of -3.0 stays when the source has 0 or no row for the month, but a source value
        // of 5 replaces it.
        if (keep && value == 0 && CellValue(Cells[column]) < 0)
            continue;
        Cells[column] = Shown(value);
    }
}

QString CellText(const QString &Typed)
{
    // Typing 12.34567 gives 12.3457 and then the text 12.3.
    return Shown(std::round(CellValue(Typed) * 10000) / 10000);
}

QStringList EmptyCells()
{
    QStringList cells;
    for (int i = 0; i < Months; ++i)
        cells << Shown(0);
    return cells;
}

void Save(int PdkID, int SeasonBreak, const QStringList &Cells)
{
    // The old rows go first, so each month ends up with one row.
    DeleteRates(PdkID);
    TovQuery insert;
    insert.SetDatabaseName(dbUtil::CurrentDataAlias);
    insert.SetSQL(QStringLiteral("INSERT INTO PdkGrowthRates (PdkID,TheMonth,PGR) VALUES (:PdkID,:TheMonth,:PGR)"));
    for (int column = 0; column < Months; ++column) {
        // Columns missing from a short list are stored as 0.
        const double value = column < Cells.size() ? CellValue(Cells[column]) : 0;
        dbUtil::BindValues(insert, {{QStringLiteral("PdkID"), PdkID},
                                    {QStringLiteral("TheMonth"), ColumnMonth(SeasonBreak, column)},
                                    {QStringLiteral("PGR"), Global::RoundToDecimals(1, value)}});
        insert.ExecSQL();
    }
}

void DeleteRates(int PdkID)
{
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM PdkGrowthRates WHERE (PdkID = %1)").arg(PdkID));
}

TWatchPoints WatchPointDefaults()
{
    TWatchPoints points;
    // The member's initial value serves as the fallback of its own setting.
    points.AtBreak = ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOAtBreak"), points.AtBreak);
    points.Low = ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOLow"), points.Low);
    points.High = ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOHigh"), points.High);
    points.Residual = ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOResidual"), points.Residual);
    return points;
}

} // namespace GrowthRates
