/*
 * Gathers the two halves of a gross margin, money and livestock-unit grazing days, over one
 * period. Money comes from the income and expense sources, either summed by the database or row by
 * row through a filter; LivestockNet and MobSource then compare the expenses of two sources.
 * Grazing days come from running the PaddockSQL statement through SumGrazingDays. The Special
 * report's filters plug into both row loops, each needing the columns its statement selects. The
 * functions share no state of their own, but the paddock filter relies on the selections held by
 * ReportSelections.
 */
#include "vek/lsreports/GrossMargins.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/reports/ReportSelections.h"

#include <cmath>

namespace GrossMargins {

namespace {

// A missing column and a null both read as 0, so rows that an outer join left without a partner
// add nothing. A misspelt field name gives 0 as well, without an error.
double Num(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

TDateTime Date(TDataSet *Q, const QString &Field)
{
    TField *f = Q->FindField(Field);
    return f && !f->IsNull() ? f->AsDateTime() : TDateTime(0);
}

// Both ends are included. The text starts without AND, as each caller puts it right after WHERE.
QString Period(TDateTime From, TDateTime To)
{
    return QStringLiteral("(TheDate >= ") + dbUtil::DateToSQL(From) + QStringLiteral(") AND (TheDate <= ") +
           dbUtil::DateToSQL(To) + QLatin1Char(')');
}

} // namespace

QString EntryCaption(int Entry)
{
    switch (Entry) {
    case gmByMobs: return QStringLiteral("Livestock Gross Margins by Mobs");
    case gmByPaddocks: return QStringLiteral("Livestock Gross Margins by Paddocks");
    case gmSpecial: return QStringLiteral("Special  Paddock-Livestock Gross Margins");
    default: return QString();
    }
}

QString Story(int Entry, bool Combined, const QString &PaddockTerm)
{
    const QString opening = QStringLiteral(
        "This report will list all recorded livestock income and expenses for selected %s for the selected period.  "
        "The technique used to generate this report is to firstly calculate the Net Return Per L.U. Grazing Day and "
        "then allocate that value, pro-rata to each selected %s.  This assumes that each L.U. Grazing day in each %s "
        "has an equal value.  Any income and expenses incurred while the selected mob(s) were in the \"Yards\" will "
        "also be included in this report.  It is allocated to %s on a pro-rata basis.");
    // Format uses up one argument for each %s in turn, so the lists below must match the text: the
    // opening takes four, and the paddocks entry adds two more for its closing sentences.
    const QString t = PaddockTerm;
    // Tested before the entry, so the combined report gets this text whatever Entry holds.
    if (Combined)
        return SysUtils::Format(opening + QStringLiteral("  The Net Income from Cropping and the costs of Fertiliser, "
                                                         "Chemical and Machinery operations is also included in this "
                                                         "report."),
                                {t, t, t, t});
    switch (Entry) {
    case gmByMobs:
        return QStringLiteral(
            "This report will list all recorded income and expenses for selected mobs for the selected period.");
    case gmByPaddocks:
        return SysUtils::Format(opening + QStringLiteral("  To get a report that may be more accurate (depending on "
                                                         "your livestock movements), use the \"Special "
                                                         "%s-Livestock Gross Margins report\"  The \"Allocate ALL...\" "
                                                         "check box will cause all livestock net income to be "
                                                         "allocated pro-rata to your selected %s"),
                                {t, t, t, t, t, t});
    case gmSpecial:
        return SysUtils::Format(
            QStringLiteral("This report will use your selected mobs and your selected %s and  calculate the income and "
                           "expenses for those mob-paddock combinations... Any income and expenses  incurred while the "
                           "selected mob(s) were in the \"Yards\" will also be included in this report.  It is "
                           "allocated to %s on a pro-rata basis. "),
            {t, t});
    default: return QString();
    }
}

TMoney PeriodMoney(const QString &Source, TDateTime From, TDateTime To)
{
    TMoney m;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT SUM(Expense), SUM(Income) FROM ") + Source + QStringLiteral(" WHERE ") + Period(From, To),
        dbUtil::ooReRaise);
    // Without matching rows the sums come back as one row of nulls, hence the null tests as well
    // as Eof. The fields are read by position, so Expense must stay first in the statement.
    if (!q->Eof()) {
        m.Expense = q->Field(0)->IsNull() ? 0.0 : q->Field(0)->AsFloat();
        m.Income = q->Field(1)->IsNull() ? 0.0 : q->Field(1)->AsFloat();
    }
    return m;
}

// Used where the choice of rows depends on a test made in code, which a SUM in the database could
// not apply. Accept sees just the five columns selected here; a filter that reads another column
// needs it added to the statement.
TMoney PeriodMoneyOf(const QString &Source, TDateTime From, TDateTime To, const std::function<bool(TDataSet *)> &Accept)
{
    TMoney m;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT Expense, Income, MobID, Farm, Pdk FROM ") +
                                                              Source + QStringLiteral(" WHERE ") + Period(From, To),
                                                          dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        if (Accept(q.get())) {
            m.Expense += Num(q.get(), QStringLiteral("Expense"));
            m.Income += Num(q.get(), QStringLiteral("Income"));
        }
    return m;
}

// Second.Income is not used. With an income of 1000 and an expense of 300 in the first source, a
// second expense of 450 gives 550, while one of 200 gives 700.
double LivestockNet(const TMoney &First, const TMoney &Second)
{
    return Second.Expense > First.Expense ? First.Income - Second.Expense : First.Income - First.Expense;
}

// Makes the same comparison as LivestockNet, so the listing shows the source whose expense went
// into the net; the two tests must change together.
QString MobSource(double FirstExpense, double SecondExpense)
{
    return SecondExpense > FirstExpense ? QStringLiteral("ls_IncExp2") : QStringLiteral("ls_IncExp1");
}

QString MobListingSQL(const QString &Source, TDateTime From, TDateTime To)
{
    return QStringLiteral("SELECT * FROM ") + Source + QStringLiteral(" WHERE ") + Period(From, To) +
           QStringLiteral(" ORDER BY Category, MobCode, TheDate");
}

QString PaddockSQL(bool WithMob, bool RightJoins)
{
    // A stocking row whose own rating is null or 0 takes its category's default rating, and the
    // result goes out under the name DSE that GrazingDays reads.
    const QString columns =
        QStringLiteral("SELECT LSPdks_Reports.PdkID AS PdkID, LSPdks_Reports.Farm, LSPdks_Reports.Pdk, LS_StkdPdks.Tally, "
                       "IIf(((LS_StkdPdks.Dse Is Null) Or (LS_StkdPdks.Dse = 0)), LS_Categories.DefaultLSUnitRating, "
                       "LS_StkdPdks.Dse) AS DSE, LS_StkdPdks.TheDate, LS_StkdPdks.[Current] AS [Current], LS_StkdPdks.OutDate, "
                       "LS_StkdPdks.OutTime, LS_StkdPdks.TheTime, LSPdks_Reports.DseArea") +
        (WithMob ? QStringLiteral(", LS_StkdPdks.MobID AS MobID") : QString());
    // Either form keeps every LSPdks_Reports row, so a paddock that was never stocked still comes
    // out once, with null stocking columns.
    const QString from =
        RightJoins
            ? QStringLiteral("LS_Categories RIGHT JOIN (LS_MobsList RIGHT JOIN (LS_StkdPdks RIGHT JOIN LSPdks_Reports ON "
                             "(LS_StkdPdks.PdkID = LSPdks_Reports.PdkID AND LS_StkdPdks.ClientID = "
                             "LSPdks_Reports.ClientID)) ON LS_StkdPdks.MobID = LS_MobsList.MobID) ON LS_MobsList.CatID = "
                             "LS_Categories.CatID")
            : QStringLiteral("LSPdks_Reports LEFT JOIN ((LS_StkdPdks LEFT JOIN LS_MobsList ON LS_StkdPdks.MobID = "
                             "LS_MobsList.MobID) LEFT JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) ON "
                             "(LS_StkdPdks.PdkID = LSPdks_Reports.PdkID AND LS_StkdPdks.ClientID = "
                             "LSPdks_Reports.ClientID)");
    return columns + QStringLiteral(" FROM ") + from +
           QStringLiteral(" WHERE (LSPdks_Reports.PdkID <> -1) ORDER BY LSPdks_Reports.Farm, LSPdks_Reports.Pdk, "
                          "LS_StkdPdks.TheDate");
}

double GrazingDays(TDataSet *Row, TDateTime From, TDateTime To)
{
    TField *tally = Row->FindField(QStringLiteral("Tally"));
    // A null tally marks a paddock without stocking, which is settled here before any dates are
    // worked on.
    if (!tally || tally->IsNull())
        return 0;
    TField *current = Row->FindField(QStringLiteral("Current"));
    const double days = LSGrazingCalcs::CalcDaysInPeriod(
        current && !current->IsNull() && current->AsBoolean(), From, To, Date(Row, QStringLiteral("TheDate")),
        Date(Row, QStringLiteral("OutDate")), Date(Row, QStringLiteral("TheTime")), Date(Row, QStringLiteral("OutTime")));
    // Head times rating times days: 200 head rated 1.5 for 10 days give 3000.
    return tally->AsInteger() * Num(Row, QStringLiteral("DSE")) * days;
}

double SumGrazingDays(const QString &SQL, TDateTime From, TDateTime To, const std::function<bool(TDataSet *)> &Pass)
{
    double days = 0;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    // An empty std::function tests false, so a caller that wants every row can hand over nullptr.
    for (q->First(); !q->Eof(); q->Next())
        if (!Pass || Pass(q.get()))
            days += GrazingDays(q.get(), From, To);
    return days;
}

// Grazing rows need a statement built with WithMob true. Without the MobID column Num gives 0, and
// the row passes only if 0 is among the chosen mobs.
bool MobChosen(TDataSet *Row, const QSet<int> &Mobs)
{
    return Mobs.contains(int(Num(Row, QStringLiteral("MobID"))));
}

bool SpecialMoneyRow(TDataSet *Row, const QSet<int> &Mobs)
{
    if (!MobChosen(Row, Mobs))
        return false;
    TField *pdk = Row->FindField(QStringLiteral("Pdk"));
    // Yards rows are let in before the paddock filter is asked, so they count even when the yards
    // are not among the selected paddocks. The mob test comes first, so yards money of other mobs
    // stays out. The name must match exactly, including its case.
    if (pdk && pdk->AsString() == QLatin1String("Yards"))
        return true;
    return ReportSelections::FilterRecordByAreasAndItems(Row, QStringLiteral("Farm;Pdk"));
}

// Has no exception for the yards, unlike SpecialMoneyRow: PaddockSQL already leaves out paddock
// -1, so yards money is counted without adding grazing days of its own.
bool SpecialGrazingRow(TDataSet *Row, const QSet<int> &Mobs)
{
    return MobChosen(Row, Mobs) && ReportSelections::FilterRecordByAreasAndItems(Row, QStringLiteral("Farm;Pdk"));
}

} // namespace GrossMargins
