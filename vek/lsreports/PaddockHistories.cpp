/*
 * Supplies the paddock history reports with their texts, visible controls, statements and
 * calculated figures. The stocking rate status runs in two steps: FillPaddockStockingRateTable
 * refills a work table, and only then can the statement of StockingRateReportSQL read it. Grazing
 * days take a period put in order by GrazingPeriod and are added up stay by stay in
 * PaddockGrazing. The annual lines get their month values from LSGrazingCalcs, and TAnnualTotals
 * weights paddock totals by area into a farm figure.
 */
#include "vek/lsreports/PaddockHistories.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/reports/ReportSelections.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace PaddockHistories {

namespace {

// Indexed by TEntry, so a new report needs its row at the same position as its enum value.
const struct {
    const char *Caption, *Story;
} kEntries[] = {
    {"Mob movements in and out of paddocks",
     "This report will list all recorded movements for selected paddocks between the selected dates. The report is "
     "grouped by paddocks."},
    {"Paddock stocking rate status (Any Date)",
     "This report will list selected stocked paddocks, total numbers and stocking rates. As at the selected date."},
    {"Paddock grazing days history",
     "This report will list selected stocked paddocks showing grazing days and average stocking rates for the "
     "selected period."},
    {"Annual Paddock grazing days table",
     "This report displays a table of paddocks with their grazing days per Hectare per Month for the 12 month "
     "period."},
    {"Annual Paddock Average Kilograms/Ha  table",
     "This report displays a table of paddocks with their average Kilograms Bodyweight per Hectare per Month for the "
     "12 month period."},
};

const QString kWork = QStringLiteral("VekWorkLocal");

// A missing column and a null both read as 0, so a misspelt field name gives zeros and no error.
double Num(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

// Empty text becomes a null, so the work table does not hold a mix of nulls and empty strings for
// the same thing.
QVariant TextOrNull(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    const QString text = f && !f->IsNull() ? f->AsString() : QString();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// 0 stands for no date; PaddockGrazing relies on this when it tests the out date.
TDateTime Date(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
}

bool Flag(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() && f->AsBoolean();
}

} // namespace

QString EntryCaption(int Entry)
{
    return Entry >= 0 && Entry < kEntryCount ? QString::fromLatin1(kEntries[Entry].Caption) : QString();
}

QString Story(int Entry)
{
    return Entry >= 0 && Entry < kEntryCount ? QString::fromLatin1(kEntries[Entry].Story) : QString();
}

TEntryControls Controls(int Entry, bool ShowinLUPerKm)
{
    TEntryControls c;
    // The range test depends on the enum order: movements, stocking rate and grazing days come
    // first, the two annual tables after them.
    c.Categories = Entry >= phMoves && Entry <= phGrazingDays;
    c.Options = Entry == phGrazingDays || Entry == phAnnualGrazing;
    c.Range = Entry == phMoves || Entry == phGrazingDays;
    c.SingleDate = Entry == phStockingRate;
    c.Months = Entry == phAnnualGrazing || Entry == phAnnualKilograms;
    c.PerKm = Entry == phAnnualGrazing && ShowinLUPerKm;
    // The annual tables show no category choice, so their later steps move up by one: paddocks are
    // step 2 and dates step 3, instead of 3 and 4.
    c.PaddockStep = c.Months ? QStringLiteral("Step &2 : Select Paddock(s) ") : QStringLiteral("Step &3 : Select Paddock(s) ");
    c.DateStep = c.Months ? QStringLiteral("Step &3 : Date Selection ") : QStringLiteral("Step &4 : Date Selection ");
    return c;
}

QString Between(TDateTime From, TDateTime To)
{
    return QStringLiteral(" ") +
           SysUtils::Format(QStringLiteral("Between %s and %s"), {SysUtils::DateToStr(From), SysUtils::DateToStr(To)});
}

QString MovesSQL(TDateTime From, TDateTime To)
{
    QString sql = QStringLiteral("SELECT * FROM LS_AllMobMoves ");
    const QString from = dbUtil::DateToSQL(From), to = dbUtil::DateToSQL(To);
    // A stay matches when it starts or ends within the period. One that began before From and
    // ended after To is not a movement of the period and stays out, and a stay with no out date
    // can match by its in date alone. The outer brackets hold the OR together beside any other
    // condition.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("((TheDate >= ") + from + QStringLiteral(" AND TheDate <= ") + to +
                                    QStringLiteral(") OR (OutDate >= ") + from + QStringLiteral(" AND OutDate <= ") +
                                    to + QStringLiteral("))"));
    return sql + QStringLiteral(" ORDER BY TheFarm, Paddock, TheDate, TheTime");
}

int FillPaddockStockingRateTable(const QString &SQL, bool AtDate, TDateTime Date)
{
    // Rows left from an earlier run would be added into the sums of StockingRateReportSQL, so the
    // table is emptied first. This happens before the source opens, so a source that fails to open
    // leaves no rows to print.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM LSPaddockStockingRate"), {}, kWork);
    const std::unique_ptr<TovQuery> source = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    // Taken once and cut to the whole day, so that the rows are all judged against the same today.
    const TDateTime today = std::floor(dbUtil::GetCurrentDateTime());
    TovQuery insert;
    insert.SetDatabaseName(kWork);
    insert.SetSQL(QStringLiteral("INSERT INTO LSPaddockStockingRate (ClientID, BusinessUnit, Farm, Pdk, PdkID, DSE, "
                                 "Tally, DSEArea) VALUES (:ClientID, :BusinessUnit, :Farm, :Pdk, :PdkID, :DSE, :Tally, "
                                 ":DSEArea)"));
    int written = 0;
    dbUtil::RunInTransaction(dbUtil::WorkDatabaseObject(), [&] {
        for (source->First(); !source->Eof(); source->Next()) {
            TovQuery *row = source.get();
            // The source has to deliver Farm, Pdk and Category, as the selection is matched on
            // these fields.
            if (!ReportSelections::FilterRecordByAreasAndItems(row, QStringLiteral("Farm;Pdk;Category")))
                continue;
            // Without AtDate the Date argument is not looked at. The helper needs its full name
            // here because the parameter Date hides it.
            if (AtDate && !LSStockingQueries::IsStockedAtDate(Flag(row, QStringLiteral("Current")),
                                                               ::PaddockHistories::Date(row, QStringLiteral("TheDate")),
                                                               ::PaddockHistories::Date(row, QStringLiteral("OutDate")),
                                                               Date, today))
                continue;
            // The totals of the source change names on the way in: TotalDSE goes to DSE and
            // TotalNumIn to Tally. A paddock may get several rows, which the report statement
            // groups.
            dbUtil::BindValues(insert, {{QStringLiteral("ClientID"), int(Num(row, QStringLiteral("ClientID")))},
                                        {QStringLiteral("BusinessUnit"), QVariant()},
                                        {QStringLiteral("Farm"), TextOrNull(row, QStringLiteral("Farm"))},
                                        {QStringLiteral("Pdk"), TextOrNull(row, QStringLiteral("Pdk"))},
                                        {QStringLiteral("PdkID"), int(Num(row, QStringLiteral("PdkID")))},
                                        {QStringLiteral("DSE"), Num(row, QStringLiteral("TotalDSE"))},
                                        {QStringLiteral("Tally"), int(Num(row, QStringLiteral("TotalNumIn")))},
                                        {QStringLiteral("DSEArea"), Num(row, QStringLiteral("DSEArea"))}});
            insert.ExecSQL();
            ++written;
        }
    });
    return written;
}

QString StockingRateReportSQL()
{
    // Head and units add up over a paddock's rows, but the area repeats on them, hence Max: two
    // rows with area 40 give 40, not 80.
    return QStringLiteral("SELECT Farm, Pdk, PdkID, Sum(DSE) AS TotalDSE, Sum(Tally) AS TotalNumIn, Max(DSEArea) AS "
                          "MaxDSEArea FROM LSPaddockStockingRate GROUP BY Farm, Pdk, PdkID ORDER BY Farm, Pdk");
}

TGrazingPeriod GrazingPeriod(TDateTime From, TDateTime To)
{
    TGrazingPeriod p;
    // Dates given in reverse are swapped. 1 to 31 March has length 30, the difference of the
    // dates; 10 March to 10 March becomes 9 to 10 March with length 1, so the length does not fall
    // to zero.
    p.Start = std::min(From, To);
    p.End = std::max(From, To);
    p.Length = p.End - p.Start;
    if (std::floor(p.Start) == std::floor(p.End)) {
        p.Start = p.Start - 1;
        p.Length = 1;
    }
    return p;
}

QString TPaddockGrazing::Marks() const
{
    // Both causes print the same star, so a single one does not tell feeding from fodder.
    QString marks;
    if (Feeding > 0)
        marks += QStringLiteral(" *");
    if (Fodder > 0)
        marks += QStringLiteral(" *");
    return marks;
}

TPaddockGrazing PaddockGrazing(int PdkID, double DSEArea, const TGrazingPeriod &Period, bool Adjust,
                               const std::function<bool(TDataSet *)> &Accept)
{
    TPaddockGrazing g;
    g.Area = DSEArea == 0 ? 1 : DSEArea;
    // Picks the stays that overlap the period: in by its end, and either not yet out or out no
    // earlier than its start.
    const std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ClientID, Farm, Pdk, Category, TheDate, TheTime, OutDate, OutTime, [Current], Tally, DSE "
                       "FROM ls_StockedPaddocks WHERE (Tally > 0) AND (TheDate <= :periodEnd) AND ((OutDate Is Null) OR "
                       "(OutDate >= :periodStart)) AND (PdkId = :pdk)"),
        {{QStringLiteral("periodEnd"), double(Period.End)},
         {QStringLiteral("periodStart"), double(Period.Start)},
         {QStringLiteral("pdk"), PdkID}});
    const int endDay = int(std::floor(Period.End)), startDay = int(std::floor(Period.Start));
    std::set<int> grazed;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TovQuery *r = rows.get();
        // An empty Accept lets every row through.
        if (Accept && !Accept(r))
            continue;
        const bool current = Flag(r, QStringLiteral("Current"));
        const TDateTime in = Date(r, QStringLiteral("TheDate")), inTime = Date(r, QStringLiteral("TheTime"));
        const TDateTime out = Date(r, QStringLiteral("OutDate")), outTime = Date(r, QStringLiteral("OutTime"));
        const double d =
            LSGrazingCalcs::CalcDaysInPeriod(current, Period.Start, Period.End, in, out, inTime, outTime);
        if (d <= 0)
            continue;
        // 200 head for 5 days at 1.5 units each add 1500.
        g.GrazingDays += Num(r, QStringLiteral("Tally")) * d * Num(r, QStringLiteral("DSE"));
        // The day comes from the date field and the fraction from the time field, so a stray time
        // in the first or date in the second has no effect.
        const double inAt = std::floor(in) + (inTime - std::floor(inTime));
        int last = endDay;
        // A current stay, or one with no out date, runs to the end of the period; an earlier
        // departure shortens it to the day of leaving, which still counts.
        if (!current && out > 0) {
            const double outAt = std::floor(out) + (outTime - std::floor(outTime));
            if (outAt < Period.End)
                last = std::min(last, int(std::floor(outAt)));
        }
        // The set holds day numbers, so mobs sharing a paddock do not count a day twice: stays
        // over days 10 to 12 and 12 to 14 give 5 days, not 6.
        for (int day = int(std::floor(std::max(inAt, double(Period.Start)))); day <= last; ++day)
            grazed.insert(day);
    }
    // The loop counts both end days, one more than the period's length: stocked throughout 1 to 31
    // March collects 31 days, capped here at 30.
    g.DaysGrazed = std::min(int(grazed.size()), endDay - startDay);
    // Feed brought in did not come from the paddock, so it is taken off; lock-up days are added
    // back. With 1500 days, 200 of feeding and 50 of fodder the result is 1350. Without Adjust
    // both stay 0 and Marks is empty.
    if (Adjust) {
        g.Feeding = LSGrazingCalcs::CalcSuppFeedDSEDays(PdkID, Period.Start, Period.End);
        if (g.Feeding > 0)
            g.GrazingDays -= g.Feeding;
        g.Fodder = LSGrazingCalcs::CalcLockupDSEDays(PdkID, Period.Start, Period.End);
        if (g.Fodder > 0)
            g.GrazingDays += g.Fodder;
    }
    return g;
}

QString AnnualTitle(const QString &Caption, int Month, int Year)
{
    // The month names are indexed from 0, and the clamp keeps a month outside 1 to 12 from reading
    // past them.
    return Caption + QStringLiteral(" ") + QStringLiteral("for the 12 month period to") + QStringLiteral(" ") +
           SysUtils::FormatSettings().LongMonthNames[std::size_t(std::clamp(Month, 1, 12) - 1)] + QStringLiteral(" ") +
           QString::number(Year);
}

TAnnualLine AnnualGrazingLine(int PdkID, bool Adjust, bool PerKm, const TMonthWindow &Window)
{
    TAnnualLine line;
    QList<LSGrazingCalcs::TLSPdkMonthInfo> months;
    line.Stocked = LSGrazingCalcs::CalcPdkMonthlyGrazing(months, PdkID, Adjust, Window.Starts, Window.Ends, PerKm, 0);
    for (const LSGrazingCalcs::TLSPdkMonthInfo &m : months) {
        // A paddock never stocked still gets a zero for each returned month, so its line keeps its
        // columns.
        line.Values << (line.Stocked ? m.DSEDays : 0.0);
        line.Total += line.Values.last();
    }
    return line;
}

TAnnualLine AnnualKilogramsLine(int PdkID, const TMonthWindow &Window)
{
    TAnnualLine line;
    QList<LSGrazingCalcs::TLSPdkMonthInfo> months;
    line.Stocked = LSGrazingCalcs::CalcPdkMonthlyWeights(months, PdkID, Window.Starts, Window.Ends, false);
    for (const LSGrazingCalcs::TLSPdkMonthInfo &m : months) {
        line.Values << (line.Stocked ? m.WeightDays : 0.0);
        // Total is the plain sum of the monthly averages, not their mean.
        line.Total += line.Values.last();
    }
    return line;
}

double TAnnualTotals::FarmFigure() const
{
    // Paddocks of 10 and 30 hectares with totals 100 and 200 give (1000 + 6000) / 40 = 175.
    // StartFarm has to run between farms, or the previous farm's sums carry over; a farm with no
    // area gives 0.
    return FarmArea > 0 ? WeightedTotal / FarmArea : 0.0;
}

} // namespace PaddockHistories
