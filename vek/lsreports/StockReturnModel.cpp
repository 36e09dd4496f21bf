/*
 * Builds the SQL text, labels and dates of the stock return listings and reads the year-to-date
 * figures of a category. The two statement builders share Sums, which turns a table of column
 * names into matching select and having lists, so a column added to a table reaches both. The year
 * comes out of SQL as YearVal, and the label functions turn that value into what is printed. The
 * date helpers give the periods that MovementSums binds, while StockedTally counts the head in
 * place on one day. Nothing is kept between calls; each result depends on the arguments and the
 * databases.
 */
#include "vek/lsreports/StockReturnModel.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSStockingQueries.h"

#include <memory>

namespace StockReturnModel {

namespace {

// Each entry is both a StockReturn column and the stem of its alias, so a changed spelling here
// changes the result column's name as well. The order is the order of the selected columns.
const char *const kListingSums[] = {"Opening",  "Purchases",    "TransfersIn", "Births",
                                    "Recoveries", "Sales",      "TransfersOut", "Rations",
                                    "Deaths",   "Agistments",   "SplitsAndJoins", "ReclassFrom",
                                    "ReclassTo", "Closing"};
// As the listing's table, with the head agisted in and out as two further columns beside the net
// Agistments.
const char *const kConsolidatedSums[] = {
    "Opening",      "Purchases",  "TransfersIn",  "Births",        "Recoveries",  "Sales",
    "TransfersOut", "Rations",    "Deaths",       "Agistments",    "AgistmentsIn", "AgistmentsOut",
    "SplitsAndJoins", "ReclassFrom", "ReclassTo", "Closing"};

// "Sum(X) AS SumOfX" for each; the re-class-from sum keeps its small "of".
template <size_t N> void Sums(const char *const (&Names)[N], QStringList &Select, QStringList &Having)
{
    // "Purchases" gives "Sum(Nz(Purchases, 0)) AS SumOfPurchases" and "Sum(Purchases) <> 0". The
    // first shows 0 where a class has only Nulls. The second needs no Nz: a sum of Nulls is Null,
    // the comparison is then not true, and that column does not keep the class.
    for (const char *n : Names) {
        const QString name = QString::fromLatin1(n);
        const QString alias = name == QLatin1String("ReclassFrom") ? QStringLiteral("SumofReclassFrom")
                                                                     : QStringLiteral("SumOf") + name;
        Select << QStringLiteral("Sum(Nz(%1, 0)) AS %2").arg(name, alias);
        Having << QStringLiteral("Sum(%1) <> 0").arg(name);
    }
}

// The same expression has to stand in SELECT, GROUP BY and ORDER BY, since a column that is not
// summed must be grouped in exactly the form it is selected in. Keeping it in one constant holds
// the three together.
const QString kYearVal = QStringLiteral("IIf([YearBorn]='MX','++++',Right([YearBorn],4))");

} // namespace

// The having list is joined with OR, so one sum other than 0 is enough to keep a class. A class
// with 10 purchases and 10 sales stays, because the columns are tested one by one and not netted.
QString ListingSQL(int ReportStyle)
{
    QStringList select, having;
    Sums(kListingSums, select, having);
    return QStringLiteral("SELECT Category, CatID, SubCatID, Sex, SubCategory, ") + kYearVal +
           QStringLiteral(" AS YearVal, ") + select.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM StockReturn GROUP BY CatID, Category, SubCatID, Sex, SubCategory, ") + kYearVal +
           (ReportStyle == 1 ? QStringLiteral(" HAVING ") + having.join(QStringLiteral(" OR ")) : QString()) +
           QStringLiteral(" ORDER BY Category, Sex, SubCatID, ") + kYearVal + QStringLiteral(" DESC");
}

QString ConsolidatedSQL(int ReportStyle, bool GroupByBusinessUnit, bool GroupByHerd)
{
    QStringList select, having;
    Sums(kConsolidatedSums, select, having);
    // Each optional piece carries its own trailing comma, so an empty one leaves a valid column
    // list before SubCatID.
    const QString bu = GroupByBusinessUnit ? QStringLiteral(" BusinessUnit, ") : QString();
    const QString sex = GroupByHerd ? QStringLiteral("Sex,") : QString();
    const QString catSelect = GroupByHerd ? QStringLiteral("Category, CatID,") : QString();
    const QString catGroup = GroupByHerd ? QStringLiteral("CatID, Category,") : QString();
    const QString catOrder = GroupByHerd ? QStringLiteral("Category,") : QString();
    // The nine placeholders are filled strictly in order: three for SELECT, three for GROUP BY,
    // three for ORDER BY. A new placeholder needs its argument at the matching place. For the
    // on-station total, 500 closing with 40 agisted out and 25 agisted in gives 485.
    return SysUtils::Format(
        QStringLiteral("SELECT %s %s %s SubCatID, SubCategory, ") + kYearVal + QStringLiteral(" AS YearVal, ") +
            select.join(QStringLiteral(", ")) +
            QStringLiteral(", (Sum(Nz(Closing, 0)) - Sum(Nz(AgistmentsOut, 0))) + Sum(Nz(AgistmentsIn, 0)) AS OnStationTotal "
                           "FROM StockReturn "
                           "GROUP BY %s %s %s SubCatID, SubCategory, ") +
            kYearVal +
            (ReportStyle == 1 ? QStringLiteral(" HAVING ") + having.join(QStringLiteral(" OR ")) : QString()) +
            QStringLiteral(" ORDER BY %s %s %s SubCatID, ") + kYearVal + QStringLiteral(" DESC"),
        {bu, catSelect, sex, bu, catGroup, sex, bu, catOrder, sex});
}

int MixedAgeOffset(int MaxReportYears, bool OmitFirstYear)
{
    // Five report years give 4, or 5 with the first year omitted. Used as M with end year 2010,
    // that labels the mixed-age row "2006+" or "2005+".
    return MaxReportYears - 1 + (OmitFirstYear ? 1 : 0);
}

QString YearLabel(const QString &YearVal, int EndYear, int M, bool Quvo)
{
    // With EndYear 2010 and M 4 the mixed-age row reads "2006+", or "6+" in the short form. The
    // "+" is added after the year is cut, otherwise right(1) would return the sign instead of the
    // digit.
    if (YearVal == QLatin1String("++++")) {
        const QString year = QString::number(EndYear - M);
        return (Quvo ? year.right(1) : year) + QLatin1Char('+');
    }
    return Quvo ? YearVal.right(1) : YearVal;
}

QString ConsolidatedYearLabel(const QString &YearVal, int EndYear, int M, bool Quvo)
{
    // EndYear and M count only in the short form here; the other form prints a fixed "++". An
    // ordinary "2008" becomes "8" or "08".
    if (YearVal == QLatin1String("++++"))
        return Quvo ? QString::number(EndYear - M).right(1) + QLatin1Char('+') : QStringLiteral("++");
    return YearVal.right(Quvo ? 1 : 2);
}

void ProposedMonth(TDateTime Today, int &Month, int &Year)
{
    Month = SysUtils::MonthOf(Today) - 1;
    Year = SysUtils::YearOf(Today);
    // January less one is month 0, which no calendar has: any day in January 2010 gives 12 and
    // 2009.
    if (Month == 0) {
        Month = 12;
        --Year;
    }
}

// Both results are whole dates without a time of day, and the last day belongs to the period.
// February 2012 runs from the 1st to the 29th. Month must be 1 to 12.
void MonthPeriod(int Month, int Year, TDateTime &Start, TDateTime &End)
{
    Start = SysUtils::EncodeDate(Year, Month, 1);
    End = SysUtils::EncodeDate(Year, Month, SysUtils::DaysInMonth(Year, Month));
}

QString MonthTitleSuffix(int Month, int Year, bool Spaced)
{
    // Month counts from 1 and the name table from 0, hence the subtraction; a Month of 0 would
    // index outside the table. The leading space lets the text be appended straight to a title.
    return QStringLiteral(" ") +
           SysUtils::Format(Spaced ? QStringLiteral("For the Month of %s, %s") : QStringLiteral("For the Month of %s,%s"),
                            {SysUtils::FormatSettings().LongMonthNames[size_t(Month - 1)], QString::number(Year)});
}

QString PeriodTitleSuffix(TDateTime Start, TDateTime End)
{
    return QStringLiteral(" ") + SysUtils::Format(QStringLiteral("For the period : %s to %s"),
                                                  {SysUtils::DateToStr(Start), SysUtils::DateToStr(End)});
}

TDateTime YearStart(TDateTime End, int YearBasis)
{
    const int year = SysUtils::YearOf(End);
    if (YearBasis == 0)
        return SysUtils::EncodeDate(year, 1, 1);
    // An end date of 30 June 2010 gives 1 July 2009, and 1 July 2010 gives itself. Any basis other
    // than 0 is handled as the July year.
    return SysUtils::EncodeDate(SysUtils::MonthOf(End) >= 7 ? year : year - 1, 7, 1);
}

TDateTime BroughtForwardEnd(TDateTime End)
{
    // Stepping back a day from the 1st avoids working out the length of the month before: 15 March
    // 2012 gives 29 February 2012. In the first month of the year the result lies before
    // YearStart, so sums over that range find no rows and come out as 0.
    return SysUtils::EncodeDate(SysUtils::YearOf(End), SysUtils::MonthOf(End), 1) - 1;
}

// A transfer of 20 counts as 20 in, the same with activity 1174 as 20 out, and -20 as 20 out
// whatever its activity. Nz around ActivityID is needed in the first test: comparing Null with
// 1174 gives Null, and a positive transfer without an activity would then be counted in neither
// column.
QString MovementSumsSQL()
{
    // Transfers out: a group transfer out, or any transfer written negative; transfers in: the other positive ones.
    return QStringLiteral(
        "SELECT Sum(S.Purchases) AS Purchased, Sum(IIf(S.Transfers > 0 AND Nz(S.ActivityID, 0) <> 1174, S.Transfers, "
        "0)) AS TransfersIN, Sum(S.Births) AS Birth, Sum(S.Corrections) AS Recoveries, Sum(S.Sales) AS Sold, "
        "Sum(IIf(S.Transfers > 0 AND S.ActivityID = 1174, S.Transfers, IIf(S.Transfers < 0, -S.Transfers, 0))) AS "
        "TransfersOUT, Sum(S.Rations) AS Ration, Sum(S.Deaths) AS Dead, Sum(S.Agistments) AS Agisted FROM LS_MobStats "
        "AS S INNER JOIN LS_MobsList AS M ON S.MobID = M.MobID WHERE M.CatID = :CatID AND S.TheDate >= :dStart AND "
        "S.TheDate <= :dEnd");
}

TMovementSums MovementSums(int CatID, TDateTime Start, TDateTime End)
{
    const std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(MovementSumsSQL(), {{QStringLiteral("CatID"), CatID},
                                                   {QStringLiteral("dStart"), double(Start)},
                                                   {QStringLiteral("dEnd"), double(End)}});
    // The statement has no GROUP BY, so it returns one row even when nothing matches, with Null in
    // each sum. That Null is read as 0 here.
    const auto v = [&](const char *Name) {
        TField *f = q->FindField(QString::fromLatin1(Name));
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    TMovementSums s;
    s.Purchases = v("Purchased");
    s.TransfersIn = v("TransfersIN");
    s.Births = v("Birth");
    s.Recoveries = v("Recoveries");
    s.Sales = v("Sold");
    s.TransfersOut = v("TransfersOUT");
    s.Rations = v("Ration");
    s.Deaths = v("Dead");
    s.Agistments = v("Agisted");
    return s;
}

double StockedTally(int CatID, TDateTime AsAt)
{
    TDateTime last = 0;
    // The call is made for last, which goes into each stocked test below; its return value is not
    // used.
    LSGrazingCalcs::IsBeforeLastDiaryDate(last, AsAt);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT S.[Current], S.TheDate, S.OutDate, S.Tally FROM LS_StkdPdks AS S INNER JOIN LS_MobsList "
                       "AS M ON S.MobID = M.MobID WHERE M.CatID = :CatID AND S.Tally > 0"),
        {{QStringLiteral("CatID"), CatID}});
    double tally = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        TField *out = q->FieldByName(QStringLiteral("OutDate"));
        // The date test runs here and not in the WHERE clause, so this opening uses the same
        // stocked rule as the mob tally history. A row without an OutDate passes 0 in its place.
        if (LSStockingQueries::IsStockedAtDate(q->FieldByName(QStringLiteral("Current"))->AsBoolean(),
                                               q->FieldByName(QStringLiteral("TheDate"))->AsDateTime(),
                                               out->IsNull() ? TDateTime(0) : out->AsDateTime(), AsAt, last))
            tally += q->FieldByName(QStringLiteral("Tally"))->AsFloat();
    }
    return tally;
}

} // namespace StockReturnModel
