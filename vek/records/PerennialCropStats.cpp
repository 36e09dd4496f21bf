/*
 * Builds and prunes the season summary rows of perennial plantings in CropStats and
 * CropStats_Budget. EnsurePerennialCropStatsForSeason does the work once: a mark in Config tells
 * it that a season, or a season of one budget, is already built; otherwise it builds paddock by
 * paddock and sets the mark last. Deletes go through ClearAndDelete, which also removes the marks
 * of the affected seasons so that a later call builds them again. Whether a budget is being built
 * comes from the PABR context and not from a parameter, so that context must not change during a
 * run.
 */
#include "vek/records/PerennialCropStats.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CropStatsCosts.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/PABR.h"
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/records/CalcProgress.h"

namespace PadGlobals {

namespace {

// Setting, finding and clearing marks all rely on this prefix; if it changed, marks already stored
// would be neither found nor cleared.
const QString MarkPrefix = QStringLiteral("Perennials_");

// Blanks around the number are accepted, but "2021/22" or an empty text is not; the callers then
// do nothing, as they compare seasons as integers.
bool IsSeasonNumber(const QString &Season)
{
    bool ok = false;
    Season.trimmed().toInt(&ok);
    return ok;
}

// Clears the marks of the seasons (and budgets) of the summary rows of the condition, in both tables.
void ClearMarksOfRows(const QString &Condition)
{
    for (const bool budget : {false, true}) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT [Year]%1 FROM %2 WHERE %3")
                .arg(budget ? QStringLiteral(", BudgetID") : QString(),
                     budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats"), Condition),
            dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            ClearPerennialsConfigDomains(q->Field(0)->AsString(), budget ? q->Field(1)->AsInteger() : 0, false);
    }
}

// A logged delete of the rows of the condition.
void DeleteLogged(const QString &Table, const QString &Condition)
{
    // The log selects the rows itself, so it has to run while they still exist. Without a log
    // object the rows are deleted unlogged.
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->LogDeletesForSQL(Table, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Table, Condition));
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Table, Condition));
}

// The order matters: the seasons whose marks must go are read from the very rows that are about to
// be deleted.
void ClearAndDelete(const QString &Table, const QString &Condition)
{
    ClearMarksOfRows(Condition);
    DeleteLogged(Table, Condition);
}

// A planting alive in the season: established empty or not after it, retired empty or not before it.
QString AliveCondition(const QString &Season)
{
    // The years are compared as quoted text, which follows number order only while they have
    // equally many digits; CreatePerennialCropStatsForPaddockSeason therefore checks them again as
    // integers. Both end years count as alive: a planting of 2015 retired in 2020 matches seasons
    // 2015 to 2020.
    const QString s = dbUtil::Quote(Season.trimmed());
    return QStringLiteral("((PerennialCrops.CropYear IS NULL) OR (PerennialCrops.CropYear = '') OR "
                          "(PerennialCrops.CropYear <= %1)) AND ((PerennialCrops.RetiredYear IS NULL) OR "
                          "(PerennialCrops.RetiredYear = '') OR (PerennialCrops.RetiredYear >= %1))")
        .arg(s);
}

} // namespace

// Season 2021 gives "Perennials_2021" for actuals and "Perennials_2021_7" while budget 7 is
// current, so actuals and each budget are marked separately.
QString PerennialsConfigDomain(const QString &Season)
{
    QString domain = MarkPrefix + Season.trimmed();
    if (PABR::InBudgetMode())
        domain += QStringLiteral("_") + QString::number(PABR::Context().CurrentPABRID);
    return domain;
}

// The arguments choose how wide the delete reaches. "2021" with budget 0 removes just the actual
// mark "Perennials_2021"; with AllBudgets the pattern "Perennials_2021_*" takes the budget marks
// and leaves the actual one. An empty season with budget 0 gives "Perennials_*", which removes
// every mark, budgets included.
void ClearPerennialsConfigDomains(const QString &Season, int BudgetID, bool AllBudgets)
{
    QString pattern = MarkPrefix + (Season.trimmed().isEmpty() ? QStringLiteral("*") : Season.trimmed());
    if (AllBudgets)
        pattern += QStringLiteral("_*");
    else if (BudgetID > 0)
        pattern += QStringLiteral("_") + QString::number(BudgetID) + QStringLiteral("*");
    // LIKE in the desktop dialect: "*" is the wildcard, "_" a plain character.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM Config WHERE Domain LIKE ") + dbUtil::Quote(pattern));
}

// Removes a planting's summary rows for seasons outside its life. A planting that is no longer in
// PerennialCrops is left alone here; SyncPerennialCropStats deletes its rows. Database errors are
// shown and not passed on, so a caller looping over plantings carries on.
void CleanupPerennialCropStatsRecords(const QString &PerennialID)
{
    try {
        const int id = PerennialID.trimmed().toInt();
        std::unique_ptr<TovQuery> block = dbUtil::OpenQuery(
            QStringLiteral("SELECT CropYear, RetiredYear, PdkID FROM PerennialCrops WHERE AutoRecID = %1").arg(id),
            dbUtil::ooReRaise);
        if (block->IsEmpty())
            return;
        const QString established = block->Field(0)->AsString().trimmed();
        const QString retired = block->Field(1)->AsString().trimmed();
        // Planting 12, established 2015 and retired 2020, gives (PerennialID = 12) AND (([Year] <
        // '2015') OR ([Year] > '2020')). The outer bracket stays open until both limits are in;
        // without it the OR would reach the rows of other plantings. With no established year
        // nothing sorts before the empty text, so the lower limit matches no row.
        QString condition =
            QStringLiteral("(PerennialID = %1) AND (([Year] < %2)").arg(id).arg(dbUtil::Quote(established));
        // An empty or zero retired year means still growing, so no upper limit is added.
        if (retired.toInt() > 0)
            condition += QStringLiteral(" OR ([Year] > %1)").arg(dbUtil::Quote(retired));
        condition += QStringLiteral(")");
        if (PABR::InBudgetMode())
            ClearAndDelete(QStringLiteral("CropStats_Budget"),
                           condition + QStringLiteral(" AND ") +
                               PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID));
        else
            ClearAndDelete(QStringLiteral("CropStats"), condition);
    } catch (const EDatabaseError &) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(
            std::current_exception(),
            QStringLiteral("PadGlobals.CleanupPerennialCropStatsRecords() - PerennialID : %1").arg(PerennialID));
    }
}

// Brings existing rows back in line with PerennialCrops, for actuals and all budgets whatever the
// current mode. It only deletes and updates; missing rows are made when the season is next
// ensured, which the cleared marks allow.
void SyncPerennialCropStats()
{
    const QString tables[] = {QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget")};
    // Keeps rows without a planting, such as those of other crops, out of the deletes below.
    const QString hasPlanting = QStringLiteral("(PerennialID IS NOT NULL) AND (PerennialID > 0)");
    // Rows of plantings that no longer exist.
    for (const QString &table : tables)
        ClearAndDelete(table, hasPlanting + QStringLiteral(" AND (PerennialID NOT IN (SELECT AutoRecID FROM "
                                                           "PerennialCrops))"));
    // Rows of seasons without a paddock-year summary.
    ClearAndDelete(QStringLiteral("CropStats"),
                   hasPlanting + QStringLiteral(" AND ((CStr(PdkID) & '|' & [Year]) NOT IN (SELECT CStr(PdkID) & '|' & "
                                                "[Year] FROM fpystats))"));
    // The key parts are joined into one text because NOT IN compares a single column. The "|"
    // keeps them apart: budget 1 with paddock 23 and budget 12 with paddock 3 would otherwise both
    // start with "123".
    ClearAndDelete(QStringLiteral("CropStats_Budget"),
                   hasPlanting + QStringLiteral(" AND ((CStr(BudgetID) & '|' & CStr(PdkID) & '|' & [Year]) NOT IN "
                                                "(SELECT CStr(BudgetID) & '|' & CStr(PdkID) & '|' & [Year] FROM "
                                                "fpystats_Budget))"));
    // Every planting's rows on its own paddock only, with its crop, variety and area.
    std::unique_ptr<TovQuery> blocks = dbUtil::OpenQuery(
        QStringLiteral("SELECT AutoRecID, PdkID, CropID, VarietyID, Area FROM PerennialCrops"), dbUtil::ooReRaise);
    for (blocks->First(); !blocks->Eof(); blocks->Next()) {
        const int id = blocks->Field(0)->AsInteger();
        for (const QString &table : tables) {
            // Rows left on another paddock go first, so the update below touches just those on the
            // planting's present paddock.
            ClearAndDelete(
                table,
                QStringLiteral("(PerennialID = %1) AND (PdkID <> %2)").arg(id).arg(blocks->Field(1)->AsInteger()));
            // No mark is cleared for this update, since no row goes missing through it.
            dbUtil::ExecSQL(
                QStringLiteral("UPDATE %1 SET cropid = %2, VarietyID = %3, Area = %4 WHERE PerennialID = %5")
                    .arg(table, QString::number(blocks->Field(2)->AsInteger()),
                         QString::number(blocks->Field(3)->AsInteger()),
                         dbUtil::FloatToSQL(blocks->Field(4)->AsFloat()), QString::number(id)));
        }
    }
}

// Makes the season's row for each planting alive on the paddock, after pruning that planting's
// rows outside its life.
void CreatePerennialCropStatsForPaddockSeason(int PdkID, const QString &Season)
{
    if (!IsSeasonNumber(Season))
        return;
    const QString season = Season.trimmed();
    std::unique_ptr<TovQuery> blocks = dbUtil::OpenQuery(
        QStringLiteral("SELECT AutoRecID, PdkID, CropID, VarietyID, MapLinkID, Area, CropYear, RetiredYear FROM "
                       "PerennialCrops WHERE (PdkID = %1) AND ")
                .arg(PdkID) +
            AliveCondition(season) + QStringLiteral(" ORDER BY AutoRecID"),
        dbUtil::ooReRaise);
    bool made = false;
    for (blocks->First(); !blocks->Eof(); blocks->Next()) {
        const int id = blocks->Field(0)->AsInteger();
        CleanupPerennialCropStatsRecords(QString::number(id));
        const QString established = blocks->Field(6)->AsString().trimmed();
        const QString retired = blocks->Field(7)->AsString().trimmed();
        // An open end is replaced by a value that cannot exclude the season: -1 at the start, the
        // season itself at the end. For season 2021 with both years empty the range is -1 to 2021,
        // and the planting passes.
        const int from = established.isEmpty() ? -1 : established.toInt();
        const int to = retired.isEmpty() ? season.toInt() : retired.toInt();
        if (season.toInt() < from || season.toInt() > to)
            continue;
        QString code;
        CropStatsCosts::MakePerennialCropStatsRec(PdkID, id, season, blocks->Field(2)->AsInteger(),
                                                  blocks->Field(3)->AsInteger(), blocks->Field(4)->AsInteger(),
                                                  blocks->Field(5)->AsFloat(), false, true, code);
        made = made || !code.isEmpty();
    }
    // The paddock-year costs are updated once after all plantings, not per planting, and not at
    // all when no crop code came back.
    if (made)
        FPYStatsCosts::UpdateFPYCosts(PdkID, season, FPYStatsCosts::KindRange(3, 22), false);
}

void EnsurePerennialCropStatsForSeason(const QString &Season)
{
    if (!IsSeasonNumber(Season))
        return;
    const QString season = Season.trimmed();
    // Taken once before the work, so the mark tested here and the one set at the end have the same
    // name.
    const QString domain = PerennialsConfigDomain(season);
    if (ConfigFiler::GetConfigBoolean(3, domain, false))
        return;
    if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM PerennialCrops"), 0, dbUtil::CurrentDataAlias) ==
        0) {
        // With no plantings at all, every season's mark is dropped and none is set, so plantings
        // entered later are still picked up.
        ClearPerennialsConfigDomains(QString(), 0, false);
        return;
    }
    const bool budget = PABR::InBudgetMode();
    QString budgetName;
    if (budget) {
        // Leaves without setting a mark, so the conditions are tested again on the next call and a
        // setting switched on later takes effect.
        if (PABR::Context().PABRConversion == 0 && !Version::Flags().Horticulture &&
            !ConfigFiler::GetConfigBoolean(3, QStringLiteral("PdkBudget.AutoCreatePerennials"), false))
            return;
        budgetName = PABR::GetPABRValue(QStringLiteral("PABRName"),
                                        PABR::BuildPABRIDWhere(PABR::Context().CurrentPABRID), QString(), true)
                         .toString();
    }
    const QString heading = budget ? QStringLiteral("Updating Budget \"%1\"").arg(budgetName)
                                   : QStringLiteral("Updating %1 season").arg(season);
    const QString text = (budget ? QStringLiteral("Building Areas List for Budget \"%1\"").arg(budgetName)
                                 : QStringLiteral("Building Areas List for Season %1").arg(season)) +
                         QStringLiteral("... Please wait");
    // The window swallows what its work throws; the failure reaches the caller and no mark is set.
    std::exception_ptr failure;
    RunWithProgressWindow(
        [&](TProgress &Progress) {
            try {
                // DISTINCT gives a paddock once however many living plantings it has; the join
                // leaves out paddocks that are not current.
                std::unique_ptr<TovQuery> pdks = dbUtil::OpenQuery(
                    QStringLiteral("SELECT DISTINCT PerennialCrops.ClientID, PerennialCrops.PdkID FROM PerennialCrops "
                                   "INNER JOIN PdkStats ON PerennialCrops.PdkID = PdkStats.PdkID WHERE "
                                   "(PdkStats.IsCurrent <> 0) AND ") +
                        AliveCondition(season),
                    dbUtil::ooReRaise);
                const int count = pdks->RecordCount();
                Progress.setMaximum(count);
                int position = 0;
                Global::BeginBusyCursor();
                // Ends the busy cursor when the block is left, also when building a paddock
                // throws.
                struct TBusy {
                    ~TBusy() { Global::EndBusyCursor(); }
                } busy;
                for (pdks->First(); !pdks->Eof(); pdks->Next(), ++position) {
                    CreatePerennialCropStatsForPaddockSeason(pdks->Field(1)->AsInteger(), season);
                    Progress.setProgress(position);
                }
            } catch (...) {
                failure = std::current_exception();
            }
        },
        QStringLiteral("Area Selection"), heading, text, false);
    if (failure)
        std::rethrow_exception(failure);
    // Reached only when no failure was caught, so a build that broke off is tried again on the
    // next call. Setting the mark last also keeps it from being removed by the deletes made during
    // the build.
    ConfigFiler::SetConfigBoolean(3, domain, true);
}

} // namespace PadGlobals
