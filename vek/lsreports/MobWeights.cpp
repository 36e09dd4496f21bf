/*
 * Works out the mob weight reports: the month window and title, one mob's line of monthly
 * averages, and the statement and headings of the weight bands. MobLine passes the first day from
 * Window to LSGrazingCalcs and places the returned months by CellOf, so both need the same Months
 * and EndMonth for the first month to land in cell 1. WeightBandSQL and BandRange share one band
 * numbering and have to change together.
 */
#include "vek/lsreports/MobWeights.h"

#include "vek/livestock/LSGrazingCalcs.h"

#include <QList>

#include <algorithm>

namespace MobWeights {

QString EntryCaption(int Entry)
{
    switch (Entry) {
    case weMonthly: return QStringLiteral("Mob Historical Weights");
    case weBands: return QStringLiteral("Stock Numbers in Weight Range");
    default: return QString();
    }
}

QString Story(int Entry)
{
    switch (Entry) {
    case weMonthly:
        return QStringLiteral("This report will list all monthly  average weight records for selected mobs between the "
                              "selected dates. The report is grouped by category.");
    case weBands:
        return QStringLiteral("This report will list stock numbers for your nominated weight ranges for selected mobs. "
                              "The report is grouped by category.");
    default: return QString();
    }
}

TWindow Window(int Year, int Months, int EndMonth)
{
    TWindow w;
    // Six months to March 2024 give 3 - 6 + 1 = -2, which wraps to 10; the end month 3 is below
    // 10, so the start is 1 October 2023. One wrap of 12 is enough while Months is 1 to 12.
    w.StartMonth = EndMonth - Months + 1;
    if (w.StartMonth <= 0)
        w.StartMonth += 12;
    w.StartYear = EndMonth < w.StartMonth ? Year - 1 : Year;
    w.StartDate = SysUtils::EncodeDate(w.StartYear, w.StartMonth, 1);
    w.EndDate = SysUtils::EncodeDate(Year, EndMonth, SysUtils::DaysInMonth(Year, EndMonth));
    return w;
}

QString MonthlyTitle(const QString &Caption, int Year, int Months, int EndMonth)
{
    return Caption + QLatin1Char(' ') +
           SysUtils::Format(QStringLiteral("for the %s month period to the end of"), {QString::number(Months)}) +
           QLatin1Char(' ') + SysUtils::FormatSettings().LongMonthNames[std::size_t(std::clamp(EndMonth, 1, 12) - 1)] +
           QLatin1Char(' ') + QString::number(Year);
}

int CellOf(int Month, int Months, int EndMonth)
{
    // For six months ending in March, October gives 10 + 6 - 3 = 13, wrapped to 1, and March gives
    // 6.
    int cell = Month + Months - EndMonth;
    if (cell > 12)
        cell -= 12;
    return cell;
}

TMobLine MobLine(int MobID, int Year, int Months, int EndMonth)
{
    TMobLine line;
    const TWindow w = Window(Year, Months, EndMonth);
    QList<LSGrazingCalcs::TLSMobMonthInfo> months;
    line.Weighed = LSGrazingCalcs::CalcMobMonthlyWeights(months, MobID, Months, w.StartDate);
    if (!line.Weighed)
        return line;
    double first = 0, last = 0;
    for (const LSGrazingCalcs::TLSMobMonthInfo &m : months) {
        // A month without a weight leaves its cell blank and adds neither days nor gain.
        if (!(m.AvgWeight > 0))
            continue;
        const int cell = CellOf(m.Month, Months, EndMonth);
        if (cell >= 1 && cell <= 12)
            line.Cells[std::size_t(cell - 1)] = m.AvgWeight;
        line.Days += m.Days;
        // Zero can mean "not yet set" because zero weights were skipped above. The gain follows
        // list order, so it relies on the months arriving oldest first.
        if (first == 0)
            first = m.AvgWeight;
        last = m.AvgWeight;
    }
    line.Gain = last - first;
    // From 300 to 360 over 120 days is 0.5 a day; a single weighed month gives 0.
    line.DailyGain = line.Days ? line.Gain / line.Days : 0.0;
    return line;
}

QString WeightBandSQL()
{
    return QStringLiteral(
        "SELECT ls_stkdpdks.PdkID, ls_mobslist.MobCode, LSPaddockList.Pdk, ls_stkdpdks.MobID, ls_stkdpdks.BodyWgt, "
        "Int([BodyWgt]/:span)+1 AS Range, ls_stkdpdks.[Current], ls_stkdpdks.TheDate, ls_stkdpdks.OutDate, "
        "ls_stkdpdks.Tally, LS_Categories.Category, LS_SubCats.SubCategory, ls_stkdpdks.[Group] FROM "
        "(((ls_stkdpdks INNER JOIN ls_mobslist ON ls_stkdpdks.MobID = ls_mobslist.MobID) INNER JOIN LS_Categories ON "
        "ls_mobslist.CatID = LS_Categories.CatID) LEFT JOIN LSPaddockList ON (ls_stkdpdks.PdkID = LSPaddockList.PdkID "
        "AND ls_stkdpdks.ClientID = LSPaddockList.ClientID)) LEFT JOIN LS_SubCats ON (ls_mobslist.ClientID = "
        "LS_SubCats.ClientID AND ls_mobslist.CatID = LS_SubCats.CatID AND ls_mobslist.SubCatID = LS_SubCats.SubCatID) "
        "WHERE (((ls_stkdpdks.MobID)>0) AND ((ls_stkdpdks.BodyWgt)>=:lo And (ls_stkdpdks.BodyWgt)<=:hi) AND "
        "((ls_stkdpdks.Tally)>0)) ORDER BY Int([BodyWgt]/:span), LS_Categories.Category, LS_SubCats.SubCategory");
}

// Weight 120 with a span of 50 falls in band Int(2.4) + 1 = 3 in the statement, printed here as
// 100 - 149, provided Width equals :span.
QString BandRange(int Band, int Width)
{
    return QStringLiteral(" : %1 - %2").arg((Band - 1) * Width).arg(Band * Width - 1);
}

} // namespace MobWeights
