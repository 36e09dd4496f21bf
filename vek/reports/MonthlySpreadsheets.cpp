/*
 * Fills two work tables with monthly budget figures and supplies the crosstab queries that turn
 * them into spreadsheets with a column per month. A fill first empties its table, then adds blank
 * rows for each month of the window so that quiet months still get a column, and then adds the
 * summed records. ReadBudget provides the window's dates. Expenses are stored as negative amounts,
 * so adding up a month gives its balance. The crosstab text must be run after the fill, and
 * MonthColumns then picks the month columns out of its result.
 */
#include "vek/reports/MonthlySpreadsheets.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/Errors.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace MonthlySpreadsheets {

namespace {

// The name is used for clearing only; the insert and select texts spell the table out themselves,
// so a rename has to reach those too.
const QString IETable = QStringLiteral("BudgetedMonthlyIESpreadSheet");
const QString ConsumablesTable = QStringLiteral("BudgetedMonthlyConsumablesSpreadSheet");

// The first day of each month from Start's month while not past End.
template <class F> void ForEachMonth(TDateTime Start, TDateTime End, F &&Month)
{
    unsigned short y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Start, y, m, d);
    // Starting from the first of the month keeps IncMonth from ever shortening a day. A window
    // from 15 March to 10 May visits March, April and May; an End before the first of Start's
    // month visits none.
    for (TDateTime day = SysUtils::EncodeDate(y, m, 1); day <= End; day = SysUtils::IncMonth(day, 1)) {
        SysUtils::DecodeDate(day, y, m, d);
        Month(int(y), int(m));
    }
}

void Hook(int &Insert)
{
    // The count moves on even when no hook is set, and the first call passes 1.
    ++Insert;
    if (InsertHook())
        InsertHook()(Insert);
}

} // namespace

std::function<void(int)> &InsertHook()
{
    // One slot for the whole program, returned by reference so that a caller can set or empty it.
    // An empty function means nobody is told of the inserts.
    static std::function<void(int)> hook;
    return hook;
}

TBudget ReadBudget(int PABRID)
{
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM PABR ") + PABR::BuildPABRIDWhere(PABRID, true), {});
    if (q->IsEmpty())
        throw Exception(QStringLiteral("Unable to Locate Budget Information for Report!?"));
    TBudget b;
    b.Name = q->FieldByName(QStringLiteral("PABRNAME"))->AsString();
    b.Start = q->FieldByName(QStringLiteral("StartOrReCheckedDate"))->AsFloat();
    b.End = q->FieldByName(QStringLiteral("EndDate"))->AsFloat();
    // A budget saved without a start date: the twelve months ending with its end's month, or without an end the
    // calendar year of its season.
    if (b.Start <= 0) {
        if (b.End <= 0) {
            // A season text that is no number converts to 0 and is refused with the same message
            // as a missing budget.
            const int season = q->FieldByName(QStringLiteral("Season"))->AsString().toInt();
            if (season <= 0)
                throw Exception(QStringLiteral("Unable to Locate Budget Information for Report!?"));
            b.Start = SysUtils::EncodeDate(season, 1, 1);
            b.End = SysUtils::EncodeDate(season, 12, 31);
        } else {
            unsigned short y = 0, m = 0, d = 0;
            // Eleven months back, because the end's own month counts as the twelfth: an end of 30
            // June 2021 goes to July 2020 and the start becomes 1 July 2020.
            SysUtils::DecodeDate(SysUtils::IncMonth(b.End, -11), y, m, d);
            b.Start = SysUtils::EncodeDate(y, m, 1);
        }
    }
    return b;
}

QList<TSource> IncomeAndExpenseSources(bool Horticulture)
{
    // Kind is the first letter of the report order and also chooses the formula: 'E' rows are
    // summed from TotCst and negated, 'A' rows are unit price times units. An extra condition
    // starts with " AND" because it is appended to an existing WHERE clause.
    static const struct {
        int id;
        char kind;
        const char *extra;
    } sources[] = {{3, 'E', ""},  {4, 'E', ""},  {5, 'E', ""},  {6, 'E', ""},
                   {7, 'A', ""},  {9, 'E', ""},  {10, 'E', ""}, {11, 'A', " AND (HarvType = 'F')"},
                   {12, 'A', " AND (HarvType = 'H')"},        {13, 'A', " AND (HarvType = 'S')"},
                   {14, 'E', ""}};
    QList<TSource> list;
    for (const auto &s : sources)
        list.append({s.id, dbRecs::GetTableNameForRecsID(s.id), dbRecs::GetDisplayNameForRecsID(s.id, Horticulture),
                     QChar::fromLatin1(s.kind), QLatin1String(s.extra)});
    return list;
}

QString ReportOrder(const TSource &Source, bool Budget)
{
    // Source 3 of kind 'E' gives "E04a" for the budget and "E04b" for the actuals, so the pair
    // sorts together with the budget first. The two padded digits keep text order equal to number
    // order, and the last letter is what Balance selects by.
    return Source.Kind + QStringLiteral("%1").arg(Source.RecsID + 1, 2, 10, QLatin1Char('0')) +
           (Budget ? QStringLiteral("a") : QStringLiteral("b"));
}

QString InFileClause(const QString &File)
{
    // Access reads a table from another database file when IN and the file follow its name; the
    // leading space lets the clause be appended directly.
    return QStringLiteral(" IN ") + dbUtil::QuoteSQLString(File);
}

QString ClientDataFile()
{
    // The alias path is preferred, and the session's path for the current data alias is used only
    // when that is empty.
    QString file = Global::GetAliasPath(Global::TVekAlias::VEK);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::CurrentDataAlias);
    return file;
}

void ClearIncomeAndExpenses()
{
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM ") + IETable);
}

// Rebuilds the income and expenses table from nothing: headings, blank months, then one insert per
// source and column set. Errors in that last step are passed to ShowErrorTrap, and the rows
// inserted before them are not removed here.
void FillIncomeAndExpenses(int PABRID, bool VersusActuals, TDateTime Start, TDateTime End, const QString &ClientFile,
                           bool Horticulture)
{
    ClearIncomeAndExpenses();
    const QString heading =
        QStringLiteral("INSERT INTO BudgetedMonthlyIESpreadSheet (ReportOrder, RecsID, Item, [Year], MonthNumber, "
                       "TotCst) VALUES (:O, :R, :I, :Y, :M, NULL)");
    const auto addHeading = [&](const char *Order, int RecsID, const QString &Item, const QVariant &Year, int Month) {
        dbUtil::ExecBoundSQL(heading,
                             {{QStringLiteral("O"), QLatin1String(Order)},
                              {QStringLiteral("R"), RecsID},
                              {QStringLiteral("I"), Item},
                              {QStringLiteral("Y"), Year},
                              {QStringLiteral("M"), Month}},
                             dbUtil::CurrentWorkAlias);
    };
    // A null year, not an empty text. Together with month 0 it puts the headings into a crosstab
    // column named "_00", which MonthColumns leaves out.
    const QVariant noYear(QMetaType(QMetaType::QString));
    // The "00" codes sort before every source row of the same letter, and "Z00" sorts after them
    // all.
    addHeading("A00", -1, QStringLiteral("Income"), noYear, 0);
    addHeading("E00", -2, QStringLiteral("Expenses"), noYear, 0);
    if (VersusActuals)
        addHeading("Z00", -3, QStringLiteral("Totals"), noYear, 0);
    // These rows carry a null amount, so they create the month's column without changing any sum.
    // Their order code ends in neither "a" nor "b", which keeps them out of Balance as well.
    ForEachMonth(Start, End, [&](int Y, int M) { addHeading("A00", -1, QStringLiteral("Income"), QString::number(Y), M); });

    // Declared outside the try block so that the handler can name the source being inserted; it is
    // still empty if building the statements fails.
    QString table;
    int insert = 0;
    try {
        for (const TInsert &statement : IncomeAndExpenseInserts(PABRID, VersusActuals, Start, End, ClientFile, Horticulture)) {
            table = statement.Table;
            Hook(insert);
            dbUtil::RunWorkSQL(statement.SQL);
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("TBudgetedMonthlyIESpreadSheetForm.FillWorkTable() - ") + table);
    }
}

QList<TInsert> IncomeAndExpenseInserts(int PABRID, bool VersusActuals, TDateTime Start, TDateTime End,
                                       const QString &ClientFile, bool Horticulture)
{
    // The actual records run to the end of the window's last month.
    unsigned short y = 0, m = 0, d = 0;
    // An End of 10 June becomes 30 June here, so a whole month of actuals stands against a whole
    // budgeted month.
    SysUtils::DecodeDate(End, y, m, d);
    const TDateTime lastDay = SysUtils::EncodeDate(y, m, SysUtils::DaysInMonth(y, m));
    const QString in = InFileClause(ClientFile);
    const QList<TSource> sources = IncomeAndExpenseSources(Horticulture);
    // The actuals are those of the budget's paddocks, so that each month sets like against like.
    QString paddocks;
    if (VersusActuals) {
        QStringList ids;
        for (const TSource &source : sources) {
            const auto q = dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT DISTINCT PdkID FROM %1%2 WHERE (PABRID = %3)")
                                                       .arg(source.Table, in)
                                                       .arg(PABRID),
                                                   dbUtil::ooReRaise);
            // DISTINCT works within one source table only; the contains check removes paddocks
            // repeated across tables.
            for (; !q->Eof(); q->Next())
                if (!ids.contains(q->Field(0)->AsString()))
                    ids << q->Field(0)->AsString();
        }
        // Sorted as numbers, so 9 comes before 10 and the statement text does not depend on the
        // order of reading.
        std::sort(ids.begin(), ids.end(), [](const QString &A, const QString &B) { return A.toInt() < B.toInt(); });
        // An empty IN list is not valid SQL, so -1 stands in when the budget has no paddocks.
        paddocks = QStringLiteral(" AND (PdkID IN (%1))").arg(ids.isEmpty() ? QStringLiteral("-1") : ids.join(u','));
    }
    QList<TInsert> inserts;
    for (const TSource &source : sources) {
        // Whole dollars, as the spreadsheet prints them: each month's figure is rounded before anything adds it
        // up, so the balances and totals are the sums of the figures shown (and of a workbook's cells).
        const QString value = source.Kind == u'E' ? QStringLiteral("-Round(SUM(TotCst), 0)")
                                                  : QStringLiteral("Round(SUM(UnitPrice * TotUnits), 0)");
        // Actuals are added before the budget for each source; the displayed order comes from
        // ReportOrder, not from the order of insertion.
        for (const bool budget : VersusActuals ? QList<bool>{false, true} : QList<bool>{true}) {
            QString sql = QStringLiteral("INSERT INTO BudgetedMonthlyIESpreadSheet (ReportOrder, RecsID, Item, "
                                         "[Year], MonthNumber, TotCst) SELECT %1, %2, %3, Year(TheDate), "
                                         "Month(TheDate), %4 FROM %5%6 WHERE (PABRID = %7)%8")
                              .arg(dbUtil::QuoteSQLString(ReportOrder(source, budget)))
                              .arg(source.RecsID)
                              .arg(dbUtil::QuoteSQLString(source.Item), value, source.Table, in)
                              .arg(budget ? PABRID : 0)
                              .arg(source.Extra);
            // Actual records are the ones with PABRID 0, which no single budget owns, so the dates
            // and paddocks have to limit them. Budget rows are limited by their PABRID alone and
            // are not cut to the window.
            if (!budget)
                sql += QStringLiteral(" AND ([TheDate] Between %1 AND %2)")
                           .arg(dbUtil::DateToSQL(Start), dbUtil::DateToSQL(lastDay)) +
                       paddocks;
            sql += QStringLiteral(" GROUP BY Year(TheDate), Month(TheDate)");
            inserts.append({source.Table, sql});
        }
    }
    return inserts;
}

QString UndatedBudgetItems(int PABRID)
{
    const auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Sum(Nz(InsCst, 0)), Sum(Nz(Other1, 0)), Sum(Nz(CarriedCosts, 0)), "
                       "Sum(Nz(OtherIncome, 0)) FROM FPYStats_Budget WHERE BudgetID = :B"),
        {{QStringLiteral("B"), PABRID}});
    if (q->IsEmpty())
        return QString();
    // The names follow the order of the four sums in the query and must change with it.
    const char *const names[] = {"insurance", "other costs", "carried costs", "other income"};
    QStringList items;
    // Amounts that would print as 0.00 are left out: 0.004 is skipped, while -12.50 is listed
    // because the size is compared, not the sign.
    for (int i = 0; i < 4; ++i)
        if (const double value = q->Field(i)->AsFloat(); std::abs(value) >= 0.005)
            items << QLatin1String(names[i]) + QStringLiteral(" ") + SysUtils::FormatFloat(QStringLiteral("$#,##0.00"), value);
    return items.join(QStringLiteral(", "));
}

QString IncomeAndExpensesSQL()
{
    // The column names take the form "2021_03". The two-digit month makes their text order the
    // order of dates, which MonthColumns relies on.
    return QStringLiteral("TRANSFORM Sum(TotCst) AS SumOfTotCst SELECT ReportOrder, RecsID, Item, Sum(TotCst) AS "
                          "Total FROM BudgetedMonthlyIESpreadSheet GROUP BY ReportOrder, RecsID, Item "
                          "ORDER BY ReportOrder PIVOT [Year] & \"_\" & Format(MonthNumber, \"00\")");
}

double Balance(const QString &Year, int Month, bool Budget)
{
    // The asterisk is Access's wildcard, so "*a" matches the budget rows and "*b" the actuals.
    // With A08a at 1200 and E04a at -450 the budget balance is 750.
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Sum(TotCst) FROM BudgetedMonthlyIESpreadSheet "
                                                   "WHERE ([Year] = :Y) AND (MonthNumber = :M) AND "
                                                   "(ReportOrder LIKE :O)"),
                                    {{QStringLiteral("Y"), Year},
                                     {QStringLiteral("M"), Month},
                                     {QStringLiteral("O"), Budget ? QStringLiteral("*a") : QStringLiteral("*b")}},
                                    dbUtil::CurrentWorkAlias);
    return q->IsEmpty() ? 0 : q->Field(0)->AsFloat();
}

void ClearConsumables()
{
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM ") + ConsumablesTable);
}

// Writes blank month rows, then a heading row for each type followed by its items. PABRID is not
// used for the recommended kind, which selects by season, but Start and End still decide its blank
// months.
void FillConsumables(int Kind, int PABRID, int Season, TDateTime Start, TDateTime End, int ClientID)
{
    ClearConsumables();
    TovQuery insert;
    insert.SetDatabaseName(dbUtil::CurrentWorkAlias);
    insert.SetSQL(QStringLiteral("INSERT INTO BudgetedMonthlyConsumablesSpreadSheet (Type, Item, Unit, [Year], "
                                 "MonthNumber, TotCst, Quantity) VALUES (:T, :I, :U, :Y, :M, :C, :Q)"));
    const QVariant null(QMetaType(QMetaType::QString));
    // Empty texts are stored as null, so they group with the null cells of the heading and month
    // rows.
    const auto text = [&null](const QString &S) { return S.isEmpty() ? null : QVariant(S); };
    const auto add = [&](const QVariant &Type, const QVariant &Item, const QVariant &Unit, const QVariant &Year,
                         int Month, double Cost, double Quantity) {
        insert.ParamByName(QStringLiteral("T")).SetValue(Type);
        insert.ParamByName(QStringLiteral("I")).SetValue(Item);
        insert.ParamByName(QStringLiteral("U")).SetValue(Unit);
        insert.ParamByName(QStringLiteral("Y")).SetValue(Year);
        insert.ParamByName(QStringLiteral("M")).SetAsInteger(Month);
        insert.ParamByName(QStringLiteral("C")).SetAsFloat(Cost);
        insert.ParamByName(QStringLiteral("Q")).SetAsFloat(Quantity);
        insert.ExecSQL();
    };
    ForEachMonth(Start, End, [&](int Y, int M) { add(null, null, null, QString::number(Y), M, 0, 0); });

    QString sql = QStringLiteral("SELECT ConsumablesTotal.Type, ConsumablesTotal.Consumable, Year(TheDate) AS [Year], "
                                 "Month(TheDate) AS MonthNumber, SUM(TotCst) AS Cost, ConsumablesTotal.Unit, "
                                 "SUM(Qty) AS Quantity FROM ConsumablesTotal ");
    // Only parameters named in the chosen text are added: :C is in both, :S belongs to the
    // recommended kind and :P to the others.
    dbUtil::TBoundValues values{{QStringLiteral("C"), ClientID}};
    if (Kind == ckRecommended) {
        sql += QStringLiteral("INNER JOIN PABR ON ConsumablesTotal.PABRID = PABR.PABRID WHERE "
                              "(ConsumablesTotal.ClientID = :C) AND (PABR.PabrType = 1) AND (PABR.Season = :S) ");
        values.append({QStringLiteral("S"), QString::number(Season)});
    } else {
        sql += QStringLiteral("WHERE (ConsumablesTotal.PABRID = :P) AND (ConsumablesTotal.ClientID = :C) AND "
                              "(ConsumablesTotal.TheDate BETWEEN %1 AND %2) ")
                   .arg(dbUtil::DateToSQL(Start), dbUtil::DateToSQL(End));
        values.append({QStringLiteral("P"), PABRID});
    }
    sql += QStringLiteral("GROUP BY ConsumablesTotal.Type, ConsumablesTotal.Consumable, ConsumablesTotal.Unit, "
                          "Year(TheDate), Month(TheDate) ORDER BY ConsumablesTotal.Type, ConsumablesTotal.Consumable");
    int row = 0;
    try {
        auto q = dbUtil::OpenBoundQuery(sql, values);
        // A starting value meant to differ from every real type, so that the first record also
        // gets its heading. Headings appear once per type because the query is ordered by type.
        QString lastType = QStringLiteral("zzz");
        for (; !q->Eof(); q->Next()) {
            const QString type = q->FieldByName(QStringLiteral("Type"))->AsString();
            if (type != lastType)
                add(text(type), null, null, null, 0, 0, 0);
            lastType = type;
            // Only item rows are counted for the hook, not headings or blank months.
            Hook(row);
            add(text(type), text(q->FieldByName(QStringLiteral("Consumable"))->AsString()),
                text(q->FieldByName(QStringLiteral("Unit"))->AsString()),
                text(q->FieldByName(QStringLiteral("Year"))->AsString()),
                q->FieldByName(QStringLiteral("MonthNumber"))->AsInteger(),
                q->FieldByName(QStringLiteral("Cost"))->AsFloat(),
                q->FieldByName(QStringLiteral("Quantity"))->AsFloat());
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TBudgetedMonthlyConsumablesForm.FillWorkTable() - "));
    }
}

QString ConsumablesSQL(bool Costs)
{
    // The fill groups by type, item, unit and month, so a cell normally has one row and Max simply
    // picks its value; the Total column needs a real sum over the months.
    return QStringLiteral("TRANSFORM %1 SELECT Type, Item, Unit, %2 AS Total FROM "
                          "BudgetedMonthlyConsumablesSpreadSheet GROUP BY [Type], Item, Unit ORDER BY [Type], Item "
                          "PIVOT [Year] & \"_\" & Format(MonthNumber, \"00\")")
        .arg(Costs ? QStringLiteral("Max(TotCst) AS Cost") : QStringLiteral("Max(Quantity) AS MaxOfQuantity"),
             Costs ? QStringLiteral("SUM(TotCst)") : QStringLiteral("SUM(Quantity)"));
}

int MonthOfColumn(const QString &Column)
{
    const int bar = Column.indexOf(u'_');
    // "2021_03" gives 3, while a name without an underscore, such as "Total", gives 0.
    return bar < 0 ? 0 : Column.mid(bar + 1).toInt();
}

QStringList MonthColumns(TDataSet &Query)
{
    QStringList columns;
    for (int i = 0; i < Query.FieldCount(); ++i) {
        const QString name = Query.Field(i)->FieldName();
        const int bar = name.indexOf(u'_');
        bool ok = false;
        // A month column needs a positive number before the underscore. "2021_03" passes; "_00"
        // fails because its underscore comes first, and "Item" because it has none.
        if (bar > 0 && name.left(bar).toInt(&ok) > 0 && ok)
            columns << name;
    }
    std::sort(columns.begin(), columns.end());
    // Added after sorting so that it stays last whatever the month names are.
    columns << QStringLiteral("Total");
    return columns;
}

} // namespace MonthlySpreadsheets
