/*
 * Rebuilds the crop and paddock-season summary rows from the cropping records and, as a separate
 * job, corrects unit costs in the livestock activity records. UpdateAllRecs turns its paddock and
 * season into a list of work entries and hands that to RunCalculationSteps; a full run then
 * repeats the steps for the client's budgets with each budget's season put into the entries. The
 * current budget is shared state in the PABR context, which the steps read as they start, so the
 * mode has to be set before they are called. Cancelling is cooperative: the display gets a turn,
 * then the progress object is asked. Errors from the steps are caught in the two public methods,
 * which show them and return false.
 */
#include "vek/paddocks/CalculateTotals.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "vek/livestock/LSData.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/PerennialCropStats.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Errors.h"

#include <QDate>
#include <QElapsedTimer>
#include <QHash>

namespace {

const QString kCaption = QStringLiteral("Calculate Totals");

int CurrentYear()
{
    return SysUtils::TodayDate().year();
}

// The record kinds whose costs the summaries take.
dbRecs::TRecsIDSet SummaryKinds()
{
    // Both calculation steps receive this one set, so a kind taken out here drops out of the crop
    // costs and the paddock-season costs alike.
    dbRecs::TRecsIDSet kinds = FPYStatsCosts::KindRange(3, 49);
    kinds.reset(43);
    return kinds;
}

// The rebuild writes in batches, one commit for about a second of work instead of one per statement. A transaction
// the caller holds is left alone. An error rolls back only the unfinished batch: the summaries are derived data, and
// the rebuild is not marked done unless it completes.
class TBatchCommit {
public:
    TBatchCommit() : FDb(dbUtil::MainDatabaseObject())
    {
        // FOwn marks a transaction opened here. With no database, or with one already in a
        // transaction, it stays false, and then neither Step nor the destructor touches the
        // database.
        if (FDb && !FDb->InTransaction()) {
            FDb->StartTransaction();
            FOwn = true;
            FTimer.start();
        }
    }
    TBatchCommit(const TBatchCommit &) = delete;
    TBatchCommit &operator=(const TBatchCommit &) = delete;
    ~TBatchCommit()
    {
        // Step commits before it starts the next transaction, so if that start throws there is
        // nothing open to end here.
        if (!FOwn || !FDb->InTransaction())
            return;
        try {
            // During unwinding the open batch is rolled back. A cancelled run leaves by an
            // ordinary return, so its last batch is committed like that of a finished one.
            if (std::uncaught_exceptions() > 0)
                FDb->Rollback();
            else
                FDb->Commit();
        } catch (...) {
            // An exception that left a destructor would end the program, so a failed commit or
            // rollback is shown here instead of passed on.
            Errors::ShowErrorTrap(std::current_exception(), kCaption);
        }
    }
    // Called between work entries.
    void Step()
    {
        // The time is looked at only when an entry is done, so a batch can run past a second but
        // never ends inside an entry. With entries of 400 ms the commit falls after the third, at
        // 1200 ms.
        if (FOwn && FTimer.elapsed() >= 1000) {
            FDb->Commit();
            FDb->StartTransaction();
            FTimer.restart();
        }
    }

private:
    TDatabase *FDb;
    bool FOwn = false;
    QElapsedTimer FTimer;
};

void CloseDatasets()
{
    dbRecs::CloseRecsDatasets(false);
    // The direct-entry module may not exist during a run, so its datasets are closed only when it
    // does.
    if (Direct)
        Direct->CloseDirectDatasets();
}

// The smallest (Min) or largest (Max) season of the cropping records; 0 when none.
int RecordSeason(const QString &Aggregate, const QString &Where)
{
    QVariant value;
    PadGlobals::GetValueFromCroppingRecs(QString(), Aggregate == QLatin1String("Min") ? 1 : 2,
                                         Aggregate + QStringLiteral("(iif([Year] is Null,0,Val([Year])))"), Where, 0, 0,
                                         value);
    // A record without a year counts as 0 in the aggregate, so a minimum of 0 can mean either no
    // records or one with a blank year. BuildWorkList replaces both by the current year.
    return value.isValid() ? int(value.toDouble()) : 0;
}

// A name by ID from a master list, remembered for the run.
QString ItemName(QHash<QString, QString> &Cache, const QString &Table, const QString &Field, const QString &Key, int ID)
{
    // The table name is part of the key because one cache serves paddocks, crops and varieties:
    // CropNames7 and CropVarieties7 are different entries. An empty name is cached too, so a
    // missing ID is queried once.
    const QString cacheKey = Table + QString::number(ID);
    const auto found = Cache.constFind(cacheKey);
    if (found != Cache.constEnd())
        return *found;
    const QString name = dbUtil::GetSQLString(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(Field, Table, Key).arg(ID), QString(), QString());
    Cache.insert(cacheKey, name);
    return name;
}

// A zero divisor gives 0 instead of an infinity that would end up in a stored cost.
double SafeDiv(double A, double B)
{
    return B == 0 ? 0 : A / B;
}

} // namespace

namespace CalculateTotals {

QList<TWorkEntry> BuildWorkList(int PdkID, const QString &Season, bool Budget, const QString &BudgetSeason)
{
    QList<TWorkEntry> list;
    // A single paddock is taken as given, without checking that it has records or belongs to the
    // client, and yields exactly one entry.
    if (PdkID != -999) {
        list.append({Budget ? BudgetSeason : Season, PdkID});
        return list;
    }
    // Paddocks of this client (and the overheads' paddocks), by name: other clients' paddocks in a shared
    // database are theirs to rebuild.
    std::unique_ptr<TovQuery> paddocks = dbUtil::OpenQuery(
        QStringLiteral("SELECT DISTINCT Pdk,PdkID FROM PdkStats WHERE ") +
            AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("PdkStats")) + QStringLiteral(" ORDER BY Pdk"),
        dbUtil::ooReRaise);
    QList<int> seasons;
    if (Budget) {
        // Every entry would carry the budget's season: one per paddock does the same work.
        seasons << 0;
    } else {
        const QString where = QStringLiteral(" WHERE (ClientID = %1) ").arg(MultiClient::CurrentClientID);
        // A data year that was never stored comes back null and is read as the current year, so it
        // cannot pull the span down to year 0.
        const auto stored = [](const QString &Field) {
            QVariant value;
            Formulae::GetFormulaeValue(Field, CurrentYear(), QString(), value);
            return value.isNull() ? CurrentYear() : value.toInt();
        };
        // Years of 1 and below stand for no usable year. Without this a blank year would start the
        // season loop at 0 and queue some two thousand seasons for each paddock.
        const auto guard = [](int Year) { return Year <= 1 ? CurrentYear() : Year; };
        // The earlier of the two starts wins: an earliest record of 2019 and a stored Year1 of
        // 2021 give 2019.
        const int first =
            guard(std::min(guard(RecordSeason(QStringLiteral("Min"), where)), stored(QStringLiteral("Year1"))));
        // The later of the two ends wins: a latest record of 2022 and a stored Year2 of 2024 give
        // 2024.
        const int last =
            guard(std::max(guard(RecordSeason(QStringLiteral("Max"), where)), stored(QStringLiteral("Year2"))));
        // Both ends are included, so 2019 to 2024 makes six seasons.
        for (int season = first; season <= last; ++season)
            seasons << season;
    }
    // All seasons of a paddock follow one another: three paddocks and six seasons give 18 entries.
    // In budget mode the single 0 in seasons only makes the inner loop run once; the entry stores
    // BudgetSeason instead.
    for (paddocks->First(); !paddocks->Eof(); paddocks->Next())
        for (int season : seasons)
            list.append({Budget ? BudgetSeason : QString::number(season),
                         paddocks->FieldByName(QStringLiteral("PdkID"))->AsInteger()});
    return list;
}

bool TTotalsRun::UpdateAllRecs(int PdkID, const QString &Season)
{
    bool completed = false;
    // RunCalculationSteps reports percentages, so the maximum is 100 whatever the length of the
    // list.
    FProgress.setMaximum(100);
    FProgress.setText(QStringLiteral("Preparing ... Please wait"));
    Repaint();
    // Each way out has to end the busy cursor: the catch block does so before it returns, and the
    // path after the try serves both a finished and a cancelled run.
    Global::BeginBusyCursor();
    QList<TWorkEntry> list;
    try {
        // The shared datasets are closed before the tables change beneath them, and again on both
        // ways out.
        CloseDatasets();
        PABR::TPABRContext &context = PABR::Context();
        const bool budget = PABR::InBudgetMode();
        QString budgetSeason;
        if (budget) {
            ShowBudgetHeading();
            std::unique_ptr<TovQuery> row = dbUtil::OpenQuery(
                QStringLiteral("SELECT Season, PABRName FROM PABR WHERE PABRID = %1").arg(context.CurrentPABRID),
                dbUtil::ooReRaise);
            // A budget that is no longer in the table, or has a blank season, is calculated for
            // the current year, so the work list never carries an empty season.
            budgetSeason = row->Eof() ? QString() : row->FieldByName(QStringLiteral("Season"))->AsString();
            if (budgetSeason.trimmed().isEmpty())
                budgetSeason = QString::number(CurrentYear());
            const QString name = row->Eof() ? QString() : row->FieldByName(QStringLiteral("PABRName"))->AsString();
            Heading(name.isEmpty() ? QStringLiteral("Unknown") : name);
        } else {
            // A budget ID left over in the context would otherwise be picked up by
            // RunCalculationSteps, which reads it from there.
            context.CurrentPABRID = PABR::NoPABRID;
        }

        list = BuildWorkList(PdkID, Season, budget, budgetSeason);

        // The perennial rows are brought into line before the steps work on them, and once more
        // after the last pass.
        PadGlobals::SyncPerennialCropStats();
        RunCalculationSteps(list);

        // A run for one paddock stays in the mode it started in. Only the full run goes on to the
        // budgets.
        if (!Cancelled() && PdkID == -999) {
            // The destructor switches back to actuals however this block is left: at its end, on a
            // cancel or by an exception. It is declared before the first query here so that an
            // error in that query is covered too.
            struct TActualsAgain {
                ~TActualsAgain() { PadGlobals::SetBudgetMode(false, PABR::NoPABRID); }
            } actualsAgain;
            // The paddocks are the same for every budget, so the list is built once with an empty
            // season, which the loop below fills in.
            list = BuildWorkList(PdkID, Season, true, QString());
            ShowBudgetHeading();
            std::unique_ptr<TovQuery> budgets =
                dbUtil::OpenQuery(QStringLiteral("SELECT PABRID,PABRName, Season FROM PABR") +
                                      PABR::BuildPABRTypeWhere(PABR::ptBudget, true) +
                                      QStringLiteral(" AND (ClientID = %1)").arg(MultiClient::CurrentClientID),
                                  dbUtil::ooReRaise);
            for (budgets->First(); !budgets->Eof() && !Cancelled(); budgets->Next()) {
                // The mode must change before the steps run: they choose their tables and
                // conditions from it once, at their start.
                PadGlobals::SetBudgetMode(true, budgets->FieldByName(QStringLiteral("PABRID"))->AsInteger());
                QString season = budgets->FieldByName(QStringLiteral("Season"))->AsString();
                if (season.trimmed().isEmpty())
                    season = QString::number(CurrentYear());
                Heading(budgets->FieldByName(QStringLiteral("PABRName"))->AsString());
                // Clears the lines of the previous pass, so the new budget's name does not stand
                // above an old paddock and season.
                Line(0, QStringLiteral("Preparing..."));
                Line(1, QString());
                Line(2, QString());
                // The entries are changed in place and keep the last budget's season, so every
                // pass has to overwrite all of them.
                for (TWorkEntry &entry : list)
                    entry.Season = season;
                RunCalculationSteps(list);
            }
        }
        // After a full run the guard above has already restored actuals, so this second pass over
        // the perennials works on the actual rows.
        if (!Cancelled())
            PadGlobals::SyncPerennialCropStats();
        // The request for a refresh is cleared last. A run that was cancelled or failed returns
        // without touching it, so the totals still count as out of date.
        if (!Cancelled()) {
            Formulae::UpdateFormulaeYears(-1);
            ConfigFiler::SetConfigBoolean(6, QStringLiteral("RefreshAllData"), false);
            completed = true;
        }
    } catch (...) {
        // The cursor goes back to normal before the error is shown, so the user does not answer it
        // under a busy cursor.
        Global::EndBusyCursor();
        CloseDatasets();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Update All Recs"));
        return false;
    }
    Global::EndBusyCursor();
    CloseDatasets();
    return completed;
}

// The progress object is held by reference and must outlive the run; the display's functions are
// moved into it.
TTotalsRun::TTotalsRun(TProgress &Progress, TTotalsDisplay Display) : FProgress(Progress), FDisplay(std::move(Display))
{
}

bool TTotalsRun::Yield()
{
    if (FDisplay.Yield)
        FDisplay.Yield();
    // The cancel is read even when the display has no Yield, so a run without a window can still
    // be stopped through its progress object.
    return Cancelled();
}

// Calling an empty std::function throws, so this and the forwarding methods below test their
// member first. That is what lets a run work with a default display.
void TTotalsRun::Repaint()
{
    if (FDisplay.Repaint)
        FDisplay.Repaint();
}

void TTotalsRun::Heading(const QString &Text)
{
    if (FDisplay.Heading)
        FDisplay.Heading(Text);
}

void TTotalsRun::ShowBudgetHeading()
{
    if (FDisplay.Title)
        FDisplay.Title(QStringLiteral("Calculating Budget Totals"));
    Heading(QStringLiteral("Budget"));
}

void TTotalsRun::Caption(int Line, const QString &Text)
{
    if (FDisplay.Caption)
        FDisplay.Caption(Line, Text);
}

void TTotalsRun::Line(int Line, const QString &Text)
{
    if (FDisplay.Line)
        FDisplay.Line(Line, Text);
}

// Goes through the whole list twice, crops first and paddock seasons second. A cancel returns from
// the middle and leaves the finished entries in place. An empty list skips both loops, so the
// division by count is never reached.
void TTotalsRun::RunCalculationSteps(QList<TWorkEntry> &List)
{
    const bool budget = PABR::InBudgetMode();
    const int budgetID = PABR::Context().CurrentPABRID;
    const dbRecs::TRecsIDSet kinds = SummaryKinds();
    const int count = List.size();
    // The name cache lasts for one call, so each budget pass reads the names afresh.
    QHash<QString, QString> names;
    QSet<int> cleaned;
    // Declared outside the loops so that one object spans both steps and its destructor settles
    // the last batch on every return.
    TBatchCommit batch;
    // Called after an entry is complete, which makes it the point where a batch may be committed.
    // The percentage is cut to a whole number: the first of 8 entries shows 12, the last 100.
    const auto progress = [this, count, &batch](int Index) {
        batch.Step();
        FProgress.setProgress(int((Index + 1) * 100.0 / count));
    };
    const auto pdkName = [&names](int Pdk) {
        return ItemName(names, QStringLiteral("PdkStats"), QStringLiteral("Pdk"), QStringLiteral("PdkID"), Pdk);
    };
    const auto cropText = [&names](int CropID, int VarietyID) -> QString {
        return ItemName(names, QStringLiteral("CropNames"), QStringLiteral("CropName"), QStringLiteral("CropID"),
                        CropID) +
               QLatin1Char(' ') +
               ItemName(names, QStringLiteral("CropVarieties"), QStringLiteral("Variety"), QStringLiteral("VarietyID"),
                        VarietyID);
    };

    // Step 1: the crops.
    FProgress.setText(QStringLiteral("Step 1 of 2 : Cropping Activities"));
    for (int i = 0; i < count; ++i) {
        const int pdk = List[i].PdkID;
        const QString season = List[i].Season;
        const QString quoted = dbUtil::Quote(season);
        // The cleanup depends on the paddock alone, so it runs at the paddock's first entry and is
        // skipped for its other seasons.
        if (!cleaned.contains(pdk)) {
            cleaned.insert(pdk);
            std::unique_ptr<TovQuery> perennials = dbUtil::OpenQuery(
                QStringLiteral("SELECT AutoRecID FROM PerennialCrops WHERE (PdkID = %1)").arg(pdk), dbUtil::ooReRaise);
            for (perennials->First(); !perennials->Eof(); perennials->Next())
                PadGlobals::CleanupPerennialCropStatsRecords(perennials->Field(0)->AsString());
        }
        // A budget's records are picked by budget and paddock, without the season. Actuals need
        // the season, or one entry would change the rows of others. The text starts with WHERE, so
        // further tests can only follow with AND.
        const QString condition = budget
                                      ? QStringLiteral(" WHERE (PABRID = %1) and (PdkID = %2) ").arg(budgetID).arg(pdk)
                                      : QStringLiteral(" WHERE (PdkID = %1) AND ([Year] = %2) ").arg(pdk).arg(quoted);
        Line(0, pdkName(pdk)); // plain text: an ampersand shows as it is
        Line(1, season);
        Line(2, QString());
        Caption(2, QStringLiteral("Crop :"));
        if (Yield())
            return;

        // An annual crop row survives only while a sowing record (an actual one outside budgets) still names its
        // paddock, season and crop code. The budget's rows carry BudgetID, its records PABRID.
        if (budget)
            dbUtil::ExecSQL(
                QStringLiteral(
                    "DELETE FROM CropStats_Budget WHERE (BudgetID = %1) and (PdkID = %2) AND (PerennialID IS "
                    "NULL) AND (STR(pdkid) & Year & CropCode NOT IN (SELECT STR(pdkid) & Year & CropCode "
                    "FROM CropRecs%3))")
                    .arg(budgetID)
                    .arg(pdk)
                    .arg(condition));
        else
            dbUtil::ExecSQL(QStringLiteral("DELETE FROM CropStats") + condition +
                            QStringLiteral(" AND (PerennialID IS NULL) AND (STR(pdkid) & Year & CropCode NOT IN "
                                           "(SELECT STR(pdkid) & Year & CropCode FROM CropRecs") +
                            condition + QStringLiteral(" AND (PABRID = 0)))"));
        // The condition is appended as it stands, so the listed statements have to end where a
        // WHERE may follow. Both run before the sowings are read, so the loop below sees their
        // effect.
        dbUtil::ExecSQL(dBLists::ListQuerySQL(QStringLiteral("FixMachRecs")) + condition);
        dbUtil::ExecSQL(dBLists::ListQuerySQL(QStringLiteral("FixManuRecs")) + condition);

        // The actual sowings (with the fixed PABR rows of ClientID 0) are matched on PABRID alone.
        QString sql = QStringLiteral("SELECT CropRecs.*,PABR.PABRType FROM CropRecs INNER JOIN PABR ON "
                                     "CropRecs.PABRID = PABR.PABRID WHERE (MainCrop <> 0) AND ");
        // The inner join leaves out a sowing whose PABRID has no PABR row. Outside budgets the
        // test on the type lets in plans that are not budgets as well as actual sowings.
        sql += budget
                   ? QStringLiteral("([CropRecs].PABRID = %1) and ([CropRecs].PdkID = %2)").arg(budgetID).arg(pdk)
                   : QStringLiteral("([CropRecs].PdkID = %1) AND ([CropRecs].[Year] = %2) AND ( pabr.pabrtype <> %3)")
                         .arg(QString::number(pdk), quoted, QString::number(PABR::ptBudget));
        std::unique_ptr<TovQuery> sowings = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        for (sowings->First(); !sowings->Eof(); sowings->Next()) {
            const int cropID = sowings->FieldByName(QStringLiteral("CropID"))->AsInteger();
            const int varietyID = sowings->FieldByName(QStringLiteral("VarietyID"))->AsInteger();
            Line(2, cropText(cropID, varietyID));
            if (Yield())
                return;
            const QString code = sowings->FieldByName(QStringLiteral("CropCode"))->AsString();
            const double area = sowings->FieldByName(QStringLiteral("Area"))->AsFloat();
            // Outside budgets only an actual sowing, with PABRID 0, makes the crop row; a sowing
            // of another plan goes straight to the recalculation. The row is made first so that
            // the costs have somewhere to go.
            if (budget || sowings->FieldByName(QStringLiteral("PABRID"))->AsInteger() == 0)
                CropStatsCosts::MakeCropStatsRec(pdk, season, code, cropID, varietyID, area,
                                                 sowings->FieldByName(QStringLiteral("MapID"))->AsInteger(), true);
            CropStatsCosts::RecalcCropStatsCosts(pdk, season, code, area, kinds, false);
        }
        Line(2, QString());
        if (Yield())
            return;
        // Plantings whose life includes the season, with both end years counted. For 2020, one
        // planted in 2018 and retired in 2020 is taken, one retired in 2019 is not. The years are
        // compared as quoted text, which keeps number order while they all have four digits.
        std::unique_ptr<TovQuery> perennials = dbUtil::OpenQuery(
            // An empty year counts as none, as the plantings' own upkeep has it.
            QStringLiteral("SELECT * FROM PerennialCrops WHERE (PdkID = %1) AND ((CropYear IS NULL) OR (CropYear = '') "
                           "OR (CropYear <= %2)) AND ((RetiredYear IS NULL) OR (RetiredYear = '') OR (RetiredYear >= "
                           "%2)) ORDER BY AutoRecID")
                .arg(pdk)
                .arg(quoted),
            dbUtil::ooReRaise);
        for (perennials->First(); !perennials->Eof(); perennials->Next()) {
            const int cropID = perennials->FieldByName(QStringLiteral("CropID"))->AsInteger();
            const int varietyID = perennials->FieldByName(QStringLiteral("VarietyID"))->AsInteger();
            Line(2, cropText(cropID, varietyID));
            if (Yield())
                return;
            const double area = perennials->FieldByName(QStringLiteral("Area"))->AsFloat();
            // Filled by the call below. It is declared inside the loop so that each planting
            // starts with an empty code and cannot inherit the one before.
            QString code;
            CropStatsCosts::MakePerennialCropStatsRec(
                perennials->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                perennials->FieldByName(QStringLiteral("AutoRecID"))->AsInteger(), season, cropID, varietyID,
                perennials->FieldByName(QStringLiteral("MapLinkID"))->AsInteger(), area, false, true, code);
            // Costs are found by crop code, so a planting that got none has nothing to
            // recalculate.
            if (!code.isEmpty())
                CropStatsCosts::RecalcCropStatsCosts(pdk, season, code, area, kinds, false);
        }
        progress(i);
    }

    // Step 2: the paddock seasons.
    QString term = Global::FarmPaddockTerms().Paddock;
    // The fallback has to come before the capital letter is set, because an empty string has no
    // first character to change.
    if (term.isEmpty())
        term = QStringLiteral("Paddock");
    term[0] = term[0].toUpper();
    FProgress.setText(QStringLiteral("Step 2 of 2 : %1 Activities").arg(term));
    Caption(2, QString());
    // The bar runs from 0 to 100 once for each step.
    FProgress.setProgress(0);
    const QString table = budget ? QStringLiteral("fpystats_budget") : QStringLiteral("fpystats");
    // Decides which records keep a paddock season alive: those of this budget, or outside budgets
    // those of any plan that is not a budget.
    const QString kindCondition =
        budget ? QStringLiteral(" (PABRID = %1) ").arg(budgetID)
               : QStringLiteral("(PABRID IN (SELECT PABRID FROM PABR WHERE PABRType <> %1))").arg(PABR::ptBudget);
    for (int i = 0; i < count; ++i) {
        const int pdk = List[i].PdkID;
        const QString season = List[i].Season;
        // The summary table names its budget column BudgetID where the records have PABRID, so
        // this condition cannot be shared with kindCondition.
        const QString condition =
            budget ? QStringLiteral(" WHERE (BudgetID = %1) and (PdkID = %2) and ([Year] = %3) ")
                         .arg(budgetID)
                         .arg(pdk)
                         .arg(dbUtil::Quote(season))
                   : QStringLiteral(" WHERE (PdkID = %1) AND ([Year] = %2) ").arg(pdk).arg(dbUtil::Quote(season));
        Line(0, pdkName(pdk)); // plain text: an ampersand shows as it is
        Line(1, season);
        if (Yield())
            return;
        // The costs are brought up to date first, because the delete below judges the row by its
        // stored amounts.
        FPYStatsCosts::UpdateFPYCosts(pdk, season, kinds, false);
        // A row goes only when the paddock has no cropping records for the season, all its amounts
        // are zero or null and its notes are null. A carried cost of 120 or a single note is
        // enough to keep it.
        if (PadGlobals::CountCroppingRecsForPaddockYear(pdk, season, kindCondition, 0) == 0)
            dbUtil::ExecSQL(QStringLiteral("DELETE FROM ") + table + condition +
                            QStringLiteral(" AND ((Total = 0) OR IsNull(Total)) AND ((Income = 0) OR IsNull(Income)) "
                                           "AND ((OtherIncome = 0) OR IsNull(OtherIncome)) AND ((CarriedCosts = 0) OR "
                                           "IsNull(CarriedCosts)) AND ((Other1 = 0) OR IsNull(Other1)) AND "
                                           "(IsNull(Notes))"));
        progress(i);
        if (Yield())
            return;
    }
    FProgress.setProgress(0);
}

bool TTotalsRun::UpdateLivestockActivities()
{
    if (Version::Flags().UseCropOnly)
        return false;
    Repaint();
    bool completed = false;
    TDatabase *db = nullptr;
    bool own = false;
    std::unique_ptr<TovTable> ownTable;
    // Points either at the livestock module's table or at ownTable and owns neither. It stays null
    // if an error comes before one is chosen, hence the test at the end.
    TovTable *records = nullptr;
    try {
        LSDataModule::CloseLSDataSets();
        if (LSData) {
            records = LSData->Mobrecs();
        } else {
            ownTable = std::make_unique<TovTable>();
            ownTable->SetDatabaseName(QStringLiteral("VekLocal"));
            ownTable->SetTableName(QStringLiteral("LS_MobRecs"));
            records = ownTable.get();
        }
        records->Open();
        // The consumables as they are now: purchase and application units by consumable.
        QHash<int, std::pair<int, int>> units;
        // Read once into memory so that the loop does not query for every activity. Each pair
        // holds the purchase units first and the application units second.
        std::unique_ptr<TovQuery> consumables = dbUtil::OpenQuery(
            QStringLiteral("SELECT ConID, PurchUnits, ApplUnits FROM Consumables"), dbUtil::ooReRaise);
        for (consumables->First(); !consumables->Eof(); consumables->Next())
            units.insert(consumables->Field(0)->AsInteger(),
                         {consumables->Field(1)->AsInteger(), consumables->Field(2)->AsInteger()});
        db = dbUtil::MainDatabaseObject();
        // A transaction the caller already holds is neither committed nor rolled back here.
        if (!db->InTransaction()) {
            db->StartTransaction();
            own = true;
        }
        FProgress.setText(QStringLiteral("Step 1 of 1 : Livestock Activities"));
        Caption(0, QString());
        Caption(1, QStringLiteral("Date :"));
        Caption(2, QStringLiteral("Mob :"));
        const int max = records->RecordCount();
        FProgress.setMaximum(max);
        int counter = 0;
        const auto value = [records](const char *Name) { return records->FieldByName(QLatin1String(Name)); };
        for (records->First(); !records->Eof(); records->Next()) {
            double rate = value("RateHd")->AsFloat();
            const auto unit = units.constFind(value("ConID")->AsInteger());
            // Converts the rate from application units to purchase units, the units of the cost. A
            // rate of 50 with scales of 1 and 1000 becomes 0.05. An unknown consumable or a UnitID
            // of 9 and above keeps the rate as entered.
            if (value("UnitID")->AsInteger() < 9 && unit != units.constEnd())
                rate = SafeDiv(rate * Units::GetUnitScale(unit->second), Units::GetUnitScale(unit->first));
            const double tally = value("Tally")->AsFloat(), labour = value("Labour")->AsFloat();
            const double recomputed = tally * value("Cost")->AsFloat() * rate + labour;
            // A record without a stored total has nothing to derive its unit cost from.
            if (value("TtlCst")->IsNull() || value("TtlCst")->AsFloat() <= 0)
                continue;
            const double total = value("TtlCst")->AsFloat();
            // Only a cost that more than doubles the stored total is corrected. With tally 100,
            // cost 20, rate 0.05 and labour 10 the recomputed total is 110: a stored total of 60
            // is left alone, one of 50 is not.
            if (recomputed <= 2 * total)
                continue;
            records->Edit();
            // Solves the total for the cost: (50 - 10) / (100 * 0.05) = 8. The record then
            // recomputes to its own total, so a later run passes over it. A zero tally or rate
            // gives a cost of 0.
            value("Cost")->SetAsFloat(SafeDiv(total - labour, tally * rate));
            Line(1, SysUtils::DateToStr(value("TheDate")->AsDateTime()));
            Line(2, value("Group")->AsString());
            records->Post();
            // Counted after the checks above, so only corrected records move the bar and give the
            // display a turn.
            ++counter;
            if (counter < max)
                FProgress.setProgress(counter);
            if (Yield())
                break;
        }
        // A cancel breaks out of the loop and still reaches the commit. Each corrected record is
        // complete in itself, so those done so far are kept.
        completed = !Cancelled();
        if (own)
            db->Commit();
    } catch (...) {
        completed = false;
        // A failing rollback is swallowed so that the error shown is the one that stopped the
        // work.
        if (own && db && db->InTransaction()) {
            try {
                db->Rollback();
            } catch (...) {
            }
        }
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Update Livestock Activities"));
    }
    // Reached after success, cancel and error alike, so the table is closed before the livestock
    // datasets as a whole.
    if (records)
        records->Close();
    LSDataModule::CloseLSDataSets();
    return completed;
}

} // namespace CalculateTotals
