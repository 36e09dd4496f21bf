/*
 * Keeps the settings of the one loaded pasture plan and the SQL that reads, copies and deletes
 * plans. LoadBudgetInfo fills BudgetInfo first; the calendar functions then take the period mode
 * from it, and PlanPeriods and CopyBudget work on whichever plan it holds. Changes go through
 * Write or WriteBound, which show the SQL to a registered hook before running it. Deletes and
 * copies that touch several tables are grouped in one transaction. Series values are stored as one
 * row per date and TallyType, and mob tallies are summed into those same rows.
 */
#include "vek/pasture/PBGlobals.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSStockingQueries.h"

#include <cmath>
#include <memory>

namespace PB_Globals {

namespace {

// Built on first use, so it does not depend on the order in which static objects of other units
// are initialised.
TPBState &StateObject()
{
    static TPBState state;
    return state;
}

QString IntText(int Value)
{
    return QString::number(Value);
}

void InTransaction(const std::function<void()> &Work)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), Work);
}

} // namespace

TPBState &State()
{
    return StateObject();
}

void ResetState()
{
    // Assigns over the existing object rather than replacing it, so references obtained from
    // State() stay valid and see the reset values.
    StateObject() = TPBState();
}

void Write(const QString &SQL)
{
    // The hook runs before the statement, so one that throws keeps the statement from running.
    // With no hook registered the entry tests false and is skipped.
    if (const auto &hook = Registry::Entry<TWriteHook>())
        hook(SQL);
    dbUtil::RunSQL(SQL);
}

// The hook receives the SQL with its placeholders, not the bound values.
void WriteBound(const QString &SQL, const QList<std::pair<QString, QVariant>> &Values)
{
    if (const auto &hook = Registry::Entry<TWriteHook>())
        hook(SQL);
    dbUtil::ExecBoundSQL(SQL, Values);
}

const QStringList &PlanTables()
{
    // DeleteBudget clears exactly these tables, matching on BudgetID. A new table holding rows per
    // plan has to be added here, or its rows outlive the plan; each table listed needs a BudgetID
    // column.
    static const QStringList tables = {
        QStringLiteral("PB_Budgets"),  QStringLiteral("PB_MobSCLinks"),  QStringLiteral("PB_Stats"),
        QStringLiteral("PB_PdkStats"), QStringLiteral("PB_Slider"),      QStringLiteral("PB_Supplements"),
        QStringLiteral("PB_PdkPGR"),   QStringLiteral("PB_UsedStockClasses"), QStringLiteral("PB_Paddocks")};
    return tables;
}

void ClearBudgetInfo()
{
    BudgetInfo() = TPBBudgetInfo();
}

QString GetFarmName(int FarmID)
{
    return dbUtil::GetSQLString(QStringLiteral("SELECT Farm FROM Farms WHERE (FarmID = %1)").arg(FarmID), QString(),
                                dbUtil::CurrentDataAlias);
}

void LoadBudgetInfo(int BudgetID)
{
    // Cleared before the query, so an unknown BudgetID leaves an empty record with nothing of the
    // previously loaded plan. CopyBudget and PlanPeriods test for that state.
    ClearBudgetInfo();
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM PB_Budgets WHERE (BudgetID = %1)").arg(BudgetID), dbUtil::ooReRaise);
    if (q->Eof())
        return;
    TPBBudgetInfo &info = BudgetInfo();
    info.BudgetID = q->FieldByName(QStringLiteral("BudgetID"))->AsInteger();
    info.BudgetName = q->FieldByName(QStringLiteral("BudgetName"))->AsString();
    // The time of day is dropped because the period dates are all stepped from this one and have
    // to be whole days.
    info.StartDate = std::floor(q->FieldByName(QStringLiteral("StartDate"))->AsDateTime());
    info.Periods = q->FieldByName(QStringLiteral("Periods"))->AsInteger();
    info.LinkedMobs = q->FieldByName(QStringLiteral("LinkedMobs"))->AsInteger() != 0;
    info.ExistingCover = TCurrency::FromDouble(q->FieldByName(QStringLiteral("ExistingCover"))->AsFloat());
    info.ResidualCover = TCurrency::FromDouble(q->FieldByName(QStringLiteral("ResidualCover"))->AsFloat());
    info.FarmID = q->FieldByName(QStringLiteral("FarmID"))->AsInteger();
    if (info.FarmID != 0)
        info.FarmName = GetFarmName(info.FarmID);
    // Any stored value other than 1 is read as 0, the monthly mode, so the rest of the code has
    // just two cases.
    info.BudgetMode = q->FieldByName(QStringLiteral("BudgetMode"))->AsInteger() == 1 ? 1 : 0;
    info.BudgetType = q->FieldByName(QStringLiteral("BudgetType"))->AsInteger() != 0;
    // A plan stored without a period count gets a year: 52 weeks or 12 months. This must come
    // before the end date, which is worked out from Periods.
    if (info.Periods == 0)
        info.Periods = info.BudgetMode == 1 ? 52 : 12;
    if (info.BudgetMode == 0) {
        // The first month counts as a period, hence the minus 1. A start of 1 July 2023 with 12
        // periods moves 11 months to 1 June 2024 and ends on 30 June 2024. The start itself is not
        // moved to the first of its month.
        info.EndDate = MonthEnd(SysUtils::IncMonth(info.StartDate, info.Periods - 1));
    } else {
        // Weekly plans are moved back to a Sunday before the end is counted. A start of Wednesday
        // 10 January 2024 becomes the 7th, and with 2 periods the end is 7 + 14 - 1, Saturday the
        // 20th.
        info.StartDate = WeekStart(info.StartDate);
        info.EndDate = WeekEnd(info.StartDate + 7.0 * info.Periods - 1);
    }
}

bool LoadMonthlyValues(const QString &SQL, std::array<TCurrency, 13> &Values, const QString &FieldName)
{
    // Values is indexed by month number, so element 0 stays zero. Months without a row are zero
    // too, and when a month has several rows the last one read wins.
    Values.fill(TCurrency());
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
    bool any = false;
    for (q->First(); !q->Eof(); q->Next()) {
        any = true;
        const int month = q->FieldByName(QStringLiteral("TheMonth"))->AsInteger();
        if (month >= 1 && month <= 12)
            Values[month] = TCurrency::FromDouble(q->FieldByName(FieldName)->AsFloat());
    }
    // True as soon as the query gave a row, even if its month was outside 1 to 12 and was ignored.
    return any;
}

void LoadIntakeDefaults()
{
    LoadMonthlyValues(QStringLiteral("SELECT * FROM IntakeDefaults WHERE (Intake <> 0) ORDER BY TheMonth"),
                      State().MonthlyIntake, QStringLiteral("Intake"));
}

void LoadNResponseSettings()
{
    const QString text = ConfigFiler::GetConfigString(3, QStringLiteral("NResponse"), QStringLiteral("19"));
    TCurrency value;
    if (text.trimmed().isEmpty() || !TCurrency::TryFromString(text, value))
        value = TCurrency::FromInt(2);
    State().NResponse = value;
    State().NResponsePeriod = ConfigFiler::GetConfigInteger(3, QStringLiteral("NResponsePeriod"), 2);
}

// Needs LoadIntakeDefaults to have run. A month with no stored intake answers zero.
TCurrency GetMonthIntake(TDateTime Date)
{
    return State().MonthlyIntake[SysUtils::MonthOf(Date)];
}

TCurrency GetResidualPerDay(TDateTime Date)
{
    // Spread over the calendar month that Date falls in: a residual cover of 1500 gives 50 a day
    // in June. The division is rounded to the precision of TCurrency.
    return BudgetInfo().ResidualCover / TCurrency::FromInt(SysUtils::DaysInMonth(Date));
}

// ---- Calendar

TDateTime WeekStart(TDateTime Date)
{
    const TDateTime day = std::floor(Date);
    // DayOfWeek counts from Sunday as 1 to Saturday as 7. A Wednesday is 4, so 3 days are taken
    // off to reach Sunday, and WeekEnd adds 3 to reach Saturday. A Sunday is its own week start.
    return day - (SysUtils::DayOfWeek(day) - 1);
}

TDateTime WeekEnd(TDateTime Date)
{
    const TDateTime day = std::floor(Date);
    return day + (7 - SysUtils::DayOfWeek(day));
}

TDateTime MonthEnd(TDateTime Date)
{
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(Date, y, m, d);
    return SysUtils::EncodeDate(y, m, SysUtils::DaysInMonth(y, m));
}

TDateTime NextPeriod(TDateTime Date)
{
    // IncMonth keeps the day of the month where it can and otherwise takes the month's last day:
    // 31 January steps to the end of February. PrevPeriod from there gives the 28th or 29th of
    // January, so the two do not always undo each other.
    return BudgetInfo().BudgetMode == 1 ? Date + 7 : SysUtils::IncMonth(Date, 1);
}

TDateTime PrevPeriod(TDateTime Date)
{
    return BudgetInfo().BudgetMode == 1 ? Date - 7 : SysUtils::IncMonth(Date, -1);
}

int DaysInPeriod(TDateTime Date)
{
    return BudgetInfo().BudgetMode == 1 ? 7 : SysUtils::DaysInMonth(Date);
}

void GetPeriodBounds(TDateTime Date, TDateTime &PeriodStart, TDateTime &PeriodEnd)
{
    if (BudgetInfo().BudgetMode == 1) {
        PeriodStart = WeekStart(Date);
    } else {
        int y = 0, m = 0, d = 0;
        SysUtils::DecodeDate(Date, y, m, d);
        PeriodStart = SysUtils::EncodeDate(y, m, 1);
    }
    // Counted from the date given, not from the period start.
    PeriodEnd = NextPeriod(Date) - 1;
}

QString GetPeriodCaption(TDateTime Date)
{
    return SysUtils::FormatDateTime(BudgetInfo().BudgetMode == 1 ? QStringLiteral("d mmmm yyyy")
                                                                 : QStringLiteral("mmmm yyyy"),
                                    Date);
}

QString GetPeriodShortCaption(TDateTime Date)
{
    return SysUtils::FormatDateTime(BudgetInfo().BudgetMode == 1 ? QStringLiteral("d mmm") : QStringLiteral("mmm"),
                                    Date);
}

QList<TDateTime> PlanPeriods()
{
    QList<TDateTime> periods;
    const TPBBudgetInfo &info = BudgetInfo();
    // With neither a plan nor a start date there is nothing to step through. A plan that has a
    // start date but no BudgetID yet still gets its periods.
    if (info.BudgetID == 0 && info.StartDate == 0)
        return periods;
    // The end date is inclusive. A monthly plan from 1 July with 3 periods ends on 30 September
    // and gives 1 July, 1 August and 1 September; 1 October is past the end.
    for (TDateTime d = info.StartDate; d <= info.EndDate; d = NextPeriod(d))
        periods << d;
    return periods;
}

// ---- Plans

bool BudgetNameExists(const QString &Name, int BudgetID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT BudgetID, BudgetName FROM PB_Budgets WHERE ") +
            dbUtil::SameNameCondition(QStringLiteral("BudgetName"), QStringLiteral("Name")),
        {{QStringLiteral("Name"), Name}});
    if (q->Eof())
        return false;
    // With -1 any plan of that name counts. Otherwise a match on the plan itself is no clash, so a
    // plan can be saved again under its own name.
    return BudgetID == -1 || q->FieldByName(QStringLiteral("BudgetID"))->AsInteger() != BudgetID;
}

void InsertBudget(int BudgetID, const QString &Name, int Periods, TDateTime StartDate, bool LinkedMobs,
                  TCurrency ExistingCover, TCurrency ResidualCover, int BudgetMode, int BudgetType, int FarmID)
{
    // The name is typed text and is bound, so quotes in it cannot break the statement. The other
    // values are formatted into the SQL in a single arg call, which keeps inserted text from being
    // scanned for further place markers.
    WriteBound(QStringLiteral("INSERT INTO PB_Budgets (BudgetID,BudgetName,StartDate,LinkedMobs,ExistingCover,"
                              "ResidualCover,BudgetMode,Periods,BudgetType,FarmID)\n"
                              "VALUES (%1,:BudgetName,%2,%3,%4,%5,%6,%7,%8,%9)")
                   .arg(IntText(BudgetID), dbUtil::DateToSQL(StartDate), IntText(LinkedMobs ? 1 : 0),
                        ExistingCover.ToSQL(), ResidualCover.ToSQL(), IntText(BudgetMode), IntText(Periods),
                        IntText(BudgetType), IntText(FarmID)),
               {{QStringLiteral("BudgetName"), Name}});
}

bool CopyBudget(int NewBudgetID, const QString &NewName)
{
    // The source is the loaded plan, taken by value so that it stays fixed while the rows are
    // written. Its values are those LoadBudgetInfo adjusted: a defaulted period count or a weekly
    // start moved to Sunday is stored that way in the copy.
    const TPBBudgetInfo info = BudgetInfo();
    if (info.BudgetID == 0)
        return false;
    // Copies the record, slider positions, used stock classes and paddock list. The tallies,
    // growth rates and supplements are not copied here; TMasterObj::SaveAs writes them from the
    // working copy.
    InTransaction([&] {
        InsertBudget(NewBudgetID, NewName, info.Periods, info.StartDate, info.LinkedMobs, info.ExistingCover,
                     info.ResidualCover, info.BudgetMode, info.BudgetType ? 1 : 0, info.FarmID);
        Write(QStringLiteral("INSERT INTO PB_Slider (BudgetID,PdkID,TheDate,Position) SELECT %1,PdkID,TheDate,"
                             "Position FROM PB_Slider WHERE (BudgetID=%2)")
                  .arg(NewBudgetID)
                  .arg(info.BudgetID));
        // The copy is the current client's.
        Write(QStringLiteral("INSERT INTO PB_UsedStockClasses (ClientID,BudgetID,StockClassID) SELECT %1,%2,"
                             "StockClassID FROM PB_UsedStockClasses WHERE (BudgetID=%3)")
                  .arg(AppContext::CurrentClientID)
                  .arg(NewBudgetID)
                  .arg(info.BudgetID));
        Write(QStringLiteral("INSERT INTO PB_Paddocks (BudgetID,PdkID) SELECT %1,PdkID FROM PB_Paddocks WHERE "
                             "(BudgetID=%2)")
                  .arg(NewBudgetID)
                  .arg(info.BudgetID));
    });
    return true;
}

void DeleteBudget(int BudgetID)
{
    InTransaction([&] {
        for (const QString &table : PlanTables())
            Write(QStringLiteral("DELETE FROM %1 WHERE (BudgetID = %2)").arg(table).arg(BudgetID));
    });
}

void DeleteBudgetPaddock(int BudgetID, int PdkID)
{
    // Removes what this plan stored for the paddock; the same paddock in other plans is untouched.
    // The PB_Paddocks row is not among the rows deleted.
    InTransaction([&] {
        for (const char *table : {"PB_PdkPGR", "PB_PdkStats", "PB_Slider", "PB_Supplements"})
            Write(QStringLiteral("DELETE FROM %1 WHERE (BudgetID = %2) AND (PdkID = %3)")
                      .arg(QLatin1String(table))
                      .arg(BudgetID)
                      .arg(PdkID));
    });
}

void DeleteBudgetStockClass(int BudgetID, int StockClassID)
{
    // Affects one plan only. The class definition in PB_StockClasses stays, so other plans can go
    // on using it.
    InTransaction([&] {
        for (const char *table : {"PB_MobSCLinks", "PB_PdkStats", "PB_Stats", "PB_UsedStockClasses"})
            Write(QStringLiteral("DELETE FROM %1 WHERE (BudgetID = %2) AND (StockClassID = %3)")
                      .arg(QLatin1String(table))
                      .arg(BudgetID)
                      .arg(StockClassID));
    });
}

bool IsUserDefinedStockClass(int StockClassID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT UserDefined FROM PB_StockClasses WHERE (StockClassID = %1)").arg(StockClassID),
        dbUtil::ooReRaise);
    // A class that does not exist answers false, so DeleteStockClass leaves it alone just as it
    // does a built-in one.
    return !q->Eof() && q->Fields().Field(0)->AsInteger() != 0;
}

void DeleteStockClass(int StockClassID)
{
    if (StockClassID < 1 || !IsUserDefinedStockClass(StockClassID))
        return;
    // There is no BudgetID condition: the class goes from every plan together with its definition,
    // which is why only user-defined classes get this far.
    InTransaction([&] {
        for (const char *table :
             {"PB_MobSCLinks", "PB_PdkStats", "PB_Stats", "PB_StockClasses", "PB_UsedStockClasses"})
            Write(QStringLiteral("DELETE FROM %1 WHERE (StockClassID = %2)")
                      .arg(QLatin1String(table))
                      .arg(StockClassID));
    });
}

void SavePBStats(int BudgetID, int StockClassID, int TallyType, TCurrency Value, TDateTime Date)
{
    // Zero is not stored, so a missing row stands for zero. The function only inserts; rows
    // already stored for the same date and type have to be removed before a series is written
    // again.
    if (Value.IsZero())
        return;
    try {
        Write(QStringLiteral("INSERT INTO PB_Stats\n(BudgetID,TheDate,StockClassID,TallyType,Tally)\n"
                             "VALUES (%1,%2,%3,%4,%5)")
                  .arg(IntText(BudgetID), dbUtil::DateToSQL(Date), IntText(StockClassID), IntText(TallyType),
                       Value.ToSQL()));
    } catch (const Exception &e) {
        VekMessage::ShowMessageBox2(QStringLiteral("SavePBStats"), QStringLiteral("Problem"), e.Message(), 2, 1);
        // Abort raises a silent exception, so the user sees just the message above while the
        // caller's remaining writes are still stopped.
        Abort();
    }
}

// Follows SavePBStats for values that belong to a paddock: zero writes nothing, and a failure is
// shown and then raised through Abort.
void SavePBPdkStats(int BudgetID, int PdkID, int TallyType, TCurrency Value, int StockClassID, int ColumnNum,
                    TDateTime Date)
{
    if (Value.IsZero())
        return;
    try {
        Write(QStringLiteral("INSERT INTO PB_PdkStats\n(BudgetID,TheDate,PdkID,TallyType,Tally,StockClassID,"
                             "ColumnNum)\nVALUES (%1,%2,%3,%4,%5,%6,%7)")
                  .arg(IntText(BudgetID), dbUtil::DateToSQL(Date), IntText(PdkID), IntText(TallyType),
                       Value.ToSQL(), IntText(StockClassID), IntText(ColumnNum)));
    } catch (const Exception &e) {
        VekMessage::ShowMessageBox2(QStringLiteral("SavePBPdkStats"), QStringLiteral("Problem"), e.Message(), 2,
                                    1);
        Abort();
    }
}

// Answers the IDs as text, the form RetrieveMobTallies looks them up in. The date must match
// exactly; a tally on an earlier date does not count.
QStringList GetTalliedStockClasses(int BudgetID, TDateTime Date)
{
    QStringList ids;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT StockClassID FROM PB_Stats\nWHERE (BudgetID = %1) AND (TheDate = %2) AND "
                       "(TallyType = 1)")
            .arg(IntText(BudgetID), dbUtil::DateToSQL(Date)),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        ids << q->Fields().Field(0)->AsString();
    return ids;
}

void RetrieveMobTallies(int BudgetID, const TMobLinks &MobLinks, TDateTime Date)
{
    QString sql = LSDataModule::GetLSData()->DesignSQL(QStringLiteral("StockedPaddocks"));
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("Farm;Pdk;Category;MobCode"), QStringLiteral("AAAA"));
    TDateTime lastDiary = 0;
    // Called for lastDiary, which the stocking test in the loop needs; the result itself is not
    // used.
    LSGrazingCalcs::IsBeforeLastDiaryDate(lastDiary, Date);
    // Decides between insert and update for each class. It starts with the classes already stored
    // for the date and grows as the loop inserts new ones.
    QStringList known = GetTalliedStockClasses(BudgetID, Date);
    const QString date = dbUtil::DateToSQL(Date);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const QString code = q->FieldByName(QStringLiteral("MobCode"))->AsString().toLower();
        int stockClass = 0;
        bool found = false;
        for (const auto &link : MobLinks) {
            // The mob code was lowered above, so the codes in MobLinks must be in lower case to
            // match. The first link for a code wins, and mobs without a link are skipped.
            if (link.first == code) {
                stockClass = link.second;
                found = true;
                break;
            }
        }
        if (!found)
            continue;
        if (!LSStockingQueries::IsStockedAtDate(q->FieldByName(QStringLiteral("Current"))->AsInteger() != 0,
                                                q->FieldByName(QStringLiteral("TheDate"))->AsDateTime(),
                                                q->FieldByName(QStringLiteral("OutDate"))->AsDateTime(), Date,
                                                lastDiary))
            continue;
        const int tally = q->FieldByName(QStringLiteral("Tally"))->AsInteger();
        const QString id = IntText(stockClass);
        if (!known.contains(id)) {
            known << id;
            // The first mob of a class creates both rows, with type 2 starting at 1. It does not
            // go through SavePBStats, which would drop a zero tally and leave the later updates no
            // row to add to.
            for (const auto &[type, value] : {std::pair(1, tally), std::pair(2, 1)})
                Write(QStringLiteral("INSERT INTO PB_Stats (BudgetID,TheDate,StockClassID,TallyType,Tally)\n"
                                     "VALUES (%1,%2,%3,%4,%5)")
                          .arg(IntText(BudgetID), date, id, IntText(type), IntText(value)));
        } else {
            // Later mobs add to the class: mobs of 120 and 80 linked to one class insert 120 and
            // then raise it to 200. A tally stored for the date before the call is added to as
            // well, not replaced.
            Write(QStringLiteral("UPDATE PB_Stats SET Tally = Tally + %1\nWHERE (BudgetID=%2) AND (TheDate=%3) AND "
                                 "(StockClassID=%4) AND (TallyType=%5)")
                      .arg(IntText(tally), IntText(BudgetID), date, id, IntText(1)));
            Write(QStringLiteral("UPDATE PB_Stats SET Tally = 1\nWHERE (BudgetID=%1) AND (TheDate=%2) AND "
                                 "(StockClassID=%3) AND (TallyType=%4)")
                      .arg(IntText(BudgetID), date, id, IntText(2)));
        }
    }
}

} // namespace PB_Globals
