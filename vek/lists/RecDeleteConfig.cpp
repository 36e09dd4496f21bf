// Deletion of configuration items: paddocks, perennial crops, paddock seasons, crops, varieties and budgets.

#include "lib/ovdata/ovData.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/GlobalText.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecordDeletion.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/RecDelete.h"
#include "vek/lists/RecDeleteFrame.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/records/PerennialCropStats.h"
#include "vek/records/DiaryServices.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Registry.h"

#include <QScopeGuard>

#include <functional>
#include <memory>
#include <vector>

namespace RecDelete {

namespace {

// The hook is a std::function that may be empty, and calling an empty one throws. An unset flag
// therefore counts as switched off.
bool UseIAR()
{
    const auto &flag = Registry::Entry<RecDeleteServices::TServices>().UseIAR;
    return flag && flag();
}

const QString kContext = QStringLiteral("RecDelete.DeleteFromConfig()");
// Stands between the paddock and the year in a TPdkYears entry. Paddock 12 and year 2023 give
// "12!KRN!2023", which UpdateCosts splits again.
const QString kSeparator = QStringLiteral("!KRN!");

QString N(int Value)
{
    return QString::number(Value);
}

// The paddock-years whose costs are recomputed, each once: "PdkID!KRN!Year".
class TPdkYears {
public:
    // Takes the paddock as text so that a field's string can be passed straight in. A pair already
    // waiting is skipped, and entries keep the order in which they were added.
    void Add(const QString &PdkID, const QString &Year)
    {
        const QString entry = PdkID + kSeparator + Year;
        if (!FItems.contains(entry))
            FItems << entry;
    }
    void Add(int PdkID, const QString &Year) { Add(N(PdkID), Year); }
    // UpdateFPYCosts of every entry (in budget mode on the budget's rows), then empty.
    void UpdateCosts()
    {
        // Which rows are recomputed depends on the mode in force at this moment, not on the mode
        // when the entry was added. Callers therefore flush the list before they enter budget mode
        // and again after each budget.
        const auto &update = Registry::Entry<RecDeleteServices::TServices>().UpdateFPYCosts;
        for (const QString &entry : FItems) {
            bool ok = false;
            // Section 0 is the paddock and everything after the first separator is the year.
            // Paddock text that is no number, such as the empty text of a null field, is passed on
            // as 0.
            int pdk = entry.section(kSeparator, 0, 0).toInt(&ok);
            if (!ok)
                pdk = 0;
            if (update)
                update(pdk, entry.section(kSeparator, 1));
        }
        // Emptying is what lets the same paddock-year be added again for the next budget. If
        // budgets 5 and 8 both hold 2023, the duplicate check in Add would otherwise drop the
        // second one.
        FItems.clear();
    }

private:
    QStringList FItems;
};

// A key of a crop row: its paddock, season, crop code and, for a budget's row, the budget.
struct TCropRowKey {
    int PdkID;
    QString Year;
    QString CropCode;
    // 0 for a row of CropStats, which has no budget. KeyCondition reads it only when asked for a
    // budget condition.
    int BudgetID;
};

// Copies the keys out and closes the query before returning, so callers can delete from the same
// table while they walk the list. Condition goes in directly behind WHERE and must not be empty.
std::vector<TCropRowKey> ReadCropRowKeys(const QString &Table, const QString &Condition, bool Budget)
{
    std::vector<TCropRowKey> keys;
    std::unique_ptr<TovQuery> rows =
        dbUtil::OpenQuery(QStringLiteral("SELECT PdkID, [Year], CropCode%1 FROM %2 WHERE %3")
                              .arg(Budget ? QStringLiteral(", BudgetID") : QString(), Table, Condition),
                          dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next())
        keys.push_back({rows->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                        rows->FieldByName(QStringLiteral("Year"))->AsString(),
                        rows->FieldByName(QStringLiteral("CropCode"))->AsString(),
                        Budget ? rows->FieldByName(QStringLiteral("BudgetID"))->AsInteger() : 0});
    return keys;
}

// Yields a bare condition without the word WHERE, so callers can add further terms with AND. For
// budget rows the budget is part of the key, because two budgets may hold the same paddock, year
// and crop code.
QString KeyCondition(const TCropRowKey &Key, bool Budget)
{
    QString text = Global::GetPdkYearCropWhereClause(Key.PdkID, Key.Year, Key.CropCode, false);
    if (Budget)
        text += QStringLiteral(" AND ") + PABR::BuildBudgetIDWhere(Key.BudgetID);
    return text;
}

// Every cropping record table's rows of the paddock, year (empty: all), PABRID (-999: any) and crop code (empty:
// all), record by record.
void DeleteRecsFromRecordTables(int PdkID, const QString &Year, TRecDeleteOptions Options, int PABRID,
                                const QString &CropCode)
{
    for (const QString &table : PadGlobals::CroppingRecordTables())
        DeleteCropRecsFromTable(table, PdkID, Year, Options, PABRID, CropCode);
}

// Budget mode for a pass over budget rows; leaving it puts back the PABRID that was current before.
class TBudgetPass {
public:
    // The current PABRID is remembered here, so the object has to be created before anything in
    // the pass changes it.
    TBudgetPass() : FSavedPABRID(PABR::Context().CurrentPABRID) {}
    // Runs during unwinding too, so a failed deletion does not leave the program in budget mode.
    // It also runs when Use was not called because there were no budget rows.
    ~TBudgetPass() { PadGlobals::SetBudgetMode(false, FSavedPABRID); }
    void Use(int BudgetID)
    {
        // Budget mode is entered once, with the first budget; later calls only move the current
        // PABRID. For budgets 5 and 8, SetBudgetMode is called with 5 and the second call just
        // sets CurrentPABRID to 8.
        if (!FOn) {
            PadGlobals::SetBudgetMode(true, BudgetID);
            FOn = true;
        }
        PABR::Context().CurrentPABRID = BudgetID;
    }

private:
    int FSavedPABRID;
    bool FOn = false;
};

bool PaddockHasPerennials(int PdkID)
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM PerennialCrops WHERE (PdkID = %1)").arg(PdkID),
                                   0, dbUtil::CurrentDataAlias) > 0;
}

// The precision data sets of a paddock (of one season when Year is given) with their snapshots.
void DeletePrecisionData(const QString &FarmName, const QString &PdkName, const QString &Year)
{
    // Data sets are found by farm and paddock name, not by PdkID, so the caller must supply both
    // names as the map tables store them.
    QString condition = QStringLiteral("([Group] = %1) AND (Area = %2)")
                            .arg(dbUtil::QuoteSQLString(FarmName), dbUtil::QuoteSQLString(PdkName));
    // An empty year leaves this term out, and the data sets of every season of the paddock are
    // selected.
    if (!Year.isEmpty())
        condition += QStringLiteral(" AND ([Year] = %1)").arg(dbUtil::QuoteSQLString(Year));
    std::unique_ptr<TovQuery> sets =
        dbUtil::OpenQuery(QStringLiteral("SELECT DataSetID FROM MapDataSets WHERE ") + condition, dbUtil::ooReRaise);
    // Snapshots carry only the DataSetID, so they are removed while the data sets can still be
    // listed. With the sets deleted first there would be no way to find them.
    for (sets->First(); !sets->Eof(); sets->Next())
        dbUtil::DeleteWhere(QStringLiteral("MapDataSnapshots"),
                            QStringLiteral("(DataSetID = %1)").arg(sets->Field(0)->AsInteger()));
    dbUtil::DeleteWhere(QStringLiteral("MapDataSets"), condition);
}

// Turns a false result into a failure. Frame::Fail does not return, so the steps after the call
// are skipped and the owner of the transaction rolls back.
void DeleteAllOrFail(const QString &FieldName, int Value)
{
    if (!dbUtil::DeleteFromAllTables(FieldName, Value, kContext, QVariant()))
        Frame::Fail();
}

void ValidateWholeDiary()
{
    ClientDataServices::ValidatePAD(0, 0, 0);
}

// Builds the Jet SQL clause that lets a statement in one database read a table from another file.
// The leading space is needed because the clause is appended straight to the table alias. The
// session's path for the current data alias is used when the VEK alias has no path.
QString ClientFileInClause()
{
    QString file = Global::GetAliasPath(Global::TVekAlias::VEK);
    if (file.isEmpty())
        file = ovData::ovSession()->AliasPath(dbUtil::CurrentDataAlias);
    return QStringLiteral(" IN ") + dbUtil::Quote(file);
}

// ---- Kinds

void DeletePaddock(int PdkID, const QString &FarmName, const QString &PdkName, TPdkYears &PdkYears)
{
    const bool restricted = !Frame::UserHasFullDataRights();
    // Without full data rights the actual records are left out of every record deletion below,
    // which also decides how much of the paddock itself can go at the end.
    const TRecDeleteOptions options = restricted ? Opt(rdoExcludeActuals) : 0;
    {
        // The seasons are noted before any record is deleted. The block closes the query before
        // the deletions start.
        std::unique_ptr<TovQuery> years = dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT [Year] FROM FPYStats ") +
                                                                Global::GetPdkWhereClause(PdkID, true),
                                                            dbUtil::ooReRaise);
        for (years->First(); !years->Eof(); years->Next())
            PdkYears.Add(PdkID, years->Field(0)->AsString());
    }
    // Empty year, any PABRID and empty crop code take the records of all seasons and budgets in
    // one sweep. The cost updates that follow are split into actuals first and then one budget at
    // a time.
    DeleteRecsFromRecordTables(PdkID, QString(), options, PABR::NoPABRID, QString());
    PdkYears.UpdateCosts();
    {
        std::unique_ptr<TovQuery> budgets =
            dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT BudgetID AS PABRID, [Year] FROM FPYStats_Budget ") +
                                  Global::GetPdkWhereClause(PdkID, true),
                              dbUtil::ooReRaise);
        TBudgetPass pass;
        for (budgets->First(); !budgets->Eof(); budgets->Next()) {
            PdkYears.Add(PdkID, budgets->FieldByName(QStringLiteral("Year"))->AsString());
            pass.Use(budgets->FieldByName(QStringLiteral("PABRID"))->AsInteger());
            // Flushed for each row, while this row's budget is the current one. Collecting all
            // rows and updating once would write the totals for the last budget only.
            PdkYears.UpdateCosts();
        }
    }
    {
        std::unique_ptr<TovQuery> perennials = dbUtil::OpenQuery(
            QStringLiteral("SELECT DISTINCT AutoRecID FROM PerennialCrops ") + Global::GetPdkWhereClause(PdkID, true),
            dbUtil::ooReRaise);
        for (perennials->First(); !perennials->Eof(); perennials->Next())
            DeletePerennialSetup(perennials->Field(0)->AsInteger());
    }
    PadGlobals::ClearPerennialsConfigDomains(QString(), PABR::NoPABRID, false);
    DeletePrecisionData(FarmName, PdkName, QString());
    // The animals stay and only lose their place. This has to come before the deletion by PdkID
    // below, since rows set to -99 no longer match the paddock.
    if (UseIAR())
        dbUtil::ExecSQL(
            QStringLiteral("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99 WHERE (PdkID = %1)").arg(PdkID));
    // The paddock's rows go completely only if no actual record depends on them: either the user
    // may delete actuals, or none with PABRID 0 is left. Otherwise the statement below is limited
    // to rows whose PABRID is not 0.
    if (!restricted || PadGlobals::CountCroppingRecsForPaddock(PdkID, QStringLiteral("(PABRID = 0)"), 0) == 0) {
        DeleteAllOrFail(QStringLiteral("PdkID"), PdkID);
    } else if (!dbUtil::SQLOperateOnAll(
                   QStringLiteral("DELETE FROM"), QStringLiteral("WHERE (PdkID = %1) AND (PABRID <> 0)").arg(PdkID),
                   QStringList{QStringLiteral("PdkID"), QStringLiteral("PABRID")},
                   QStringList{QStringLiteral("PdkStats"), QStringLiteral("CropStats"), QStringLiteral("FPYStats")},
                   true, nullptr, kContext, false, true)) {
        Frame::Fail();
    }
}

// Works through a staging table: the planting's crop rows are copied to PerennialWork together
// with its crop, variety and area, and each copy is then handed to DeleteJobOrRecord. Actual rows
// are handled first, budget rows second, and the setup is removed last. DeleteFromConfig empties
// the staging table when the call ends.
void DeletePerennialCrop(int ID, TPdkYears &PdkYears)
{
    // The planting's map object goes first, while the planting still names its link (its sub-areas, the link's
    // rows and the link in its crop rows).
    MapLinks::UnlinkPerennialMapObject(ID);
    const bool restricted = !Frame::UserHasFullDataRights();
    const TRecDeleteOptions extra = restricted ? Opt(rdoExcludeActuals) : 0;
    const QString in = ClientFileInClause();
    // Rows left from an earlier call would be taken for this planting's crop rows and their
    // records deleted with them.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PerennialWork"));
    // One statement per planting row and crop table; the work database reads the crop rows from the client file.
    std::unique_ptr<TovQuery> plantings = dbUtil::OpenQuery(
        QStringLiteral("SELECT PdkID, CropID, VarietyID, Area FROM PerennialCrops WHERE (AutoRecID = %1)").arg(ID),
        dbUtil::ooReRaise);
    for (plantings->First(); !plantings->Eof(); plantings->Next()) {
        // The text goes unquoted into the SELECT list, so a null field must become the word NULL;
        // an empty string would break the statement. Use it for whole-number fields only.
        auto value = [&](const char *Field) {
            TField *f = plantings->FieldByName(QLatin1String(Field));
            return f->IsNull() ? QStringLiteral("NULL") : f->AsString();
        };
        auto number = [&](const char *Field) {
            TField *f = plantings->FieldByName(QLatin1String(Field));
            return f->IsNull() ? QStringLiteral("NULL") : dbUtil::FloatToSQL(f->AsFloat());
        };
        // The multi-argument arg() call below fills all places in one pass, so a percent sign in
        // the client file's path is not mistaken for a placeholder. %4 appears twice, as the
        // stored PerennialID and in the condition.
        const QString copy = QStringLiteral(
            "INSERT INTO PerennialWork (PABRID, PdkID, [Year], CropCode, CropID, VarietyID, PerennialID, "
            "MapID, Area, URI) SELECT %1, C.PdkID, C.[Year], C.CropCode, %2, %3, %4, C.MapID, %5, NULL "
            "FROM %6 AS C%7 WHERE (C.PerennialID = %4) AND (C.PdkID = %8)");
        // The staged PABRID tells the two sources apart. A CropStats row is stored with -999, a
        // CropStats_Budget row of budget 5 with 5, and the two passes below select by that value.
        for (const auto &[pabr, table] : {std::pair{QStringLiteral("-999"), QStringLiteral("CropStats")},
                                          std::pair{QStringLiteral("C.BudgetID"), QStringLiteral("CropStats_Budget")}})
            dbUtil::ExecWorkSQL(
                copy.arg(pabr, value("CropID"), value("VarietyID"), N(ID), number("Area"), table, in, value("PdkID")));
    }

    {
        std::unique_ptr<TovQuery> rows =
            dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PerennialWork WHERE (PABRID = -999)"), true);
        // The dataset reads PerennialWork but is given the name PerennialCrops, the same table
        // name that is passed to DeleteJobOrRecord.
        rows->SetName(QStringLiteral("PerennialCrops"));
        for (rows->First(); !rows->Eof(); rows->Next()) {
            PdkYears.Add(rows->FieldByName(QStringLiteral("PdkID"))->AsString(),
                         rows->FieldByName(QStringLiteral("Year"))->AsString());
            // Budgets are excluded here because their records need budget mode, which the second
            // pass provides.
            DeleteJobOrRecord(rows.get(), QStringLiteral("PerennialCrops"),
                              Opt(rdoExcludeBudgets) | Opt(rdoWholeCrop) | extra);
        }
    }
    // Must happen before the budget pass, while the totals of the actual rows are still the ones
    // being updated.
    PdkYears.UpdateCosts();
    // Leaves only budget rows in the staging table, which is why the next query needs no condition
    // on PABRID.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PerennialWork WHERE (PABRID = -999)"));

    {
        std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PerennialWork"), true);
        rows->SetName(QStringLiteral("PerennialCrops"));
        TBudgetPass pass;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const QString year = rows->FieldByName(QStringLiteral("Year"))->AsString();
            PdkYears.Add(rows->FieldByName(QStringLiteral("PdkID"))->AsString(), year);
            pass.Use(rows->FieldByName(QStringLiteral("PABRID"))->AsInteger());
            DeleteJobOrRecord(rows.get(), QStringLiteral("PerennialCrops"), Opt(rdoWholeCrop) | extra);
            PadGlobals::ClearPerennialsConfigDomains(year, PABR::NoPABRID, true);
            // The next row may belong to another budget, so the costs are settled before the
            // current PABRID moves on.
            PdkYears.UpdateCosts();
        }
    }
    DeletePerennialSetup(ID);
    PadGlobals::ClearPerennialsConfigDomains(QString(), PABR::NoPABRID, false);
    ListRefresh::MarkAllListsChanged();
    ValidateWholeDiary();
}

// The current PABR mode, not the PABRID argument, decides between the two forms. In budget mode
// Year is not used: every season the budget has for the paddock is removed. Otherwise only the
// given season goes and budgets are excluded. No TBudgetPass is needed, as the budget form runs
// when budget mode is already on.
void DeletePaddockSeason(int PdkID, const QString &Year, int PABRID, const QString &FarmName, const QString &PdkName,
                         TPdkYears &PdkYears)
{
    const bool restricted = !Frame::UserHasFullDataRights();
    const bool budget = PABR::Context().CurrentPABRMode == PABR::ptBudget;
    TRecDeleteOptions options = restricted ? Opt(rdoExcludeActuals) : 0;
    QString seasonsSQL;
    if (budget) {
        seasonsSQL = QStringLiteral("SELECT DISTINCT [Year] FROM FPYStats_Budget WHERE ") +
                     PABR::BuildBudgetIDPdkIDWhere(PABRID, PdkID);
    } else {
        options |= Opt(rdoExcludeBudgets);
        seasonsSQL = QStringLiteral("SELECT [Year] FROM FPYStats ") + Global::GetPdkYearWhereClause(PdkID, Year, true);
    }
    const bool perennials = PaddockHasPerennials(PdkID);
    std::unique_ptr<TovQuery> seasons = dbUtil::OpenQuery(seasonsSQL, dbUtil::ooReRaise);
    for (seasons->First(); !seasons->Eof(); seasons->Next()) {
        const QString year = seasons->Field(0)->AsString();
        if (perennials)
            PadGlobals::ClearPerennialsConfigDomains(year, budget ? PABRID : PABR::NoPABRID, !budget);
        PdkYears.Add(PdkID, year);
        DeleteRecsFromRecordTables(PdkID, year, options, PABRID, QString());
        // Costs are settled season by season while the FPYStats or FPYStats_Budget row still
        // exists; those rows are deleted after the loop.
        PdkYears.UpdateCosts();
        DeletePrecisionData(FarmName, PdkName, year);
    }
    if (budget) {
        dbUtil::DeleteWhere(QStringLiteral("OtherCostRecs"), PABR::BuildPABRIDPdkIDWhere(PABRID, PdkID));
        dbUtil::DeleteWhere(QStringLiteral("CropStats_Budget"), PABR::BuildBudgetIDPdkIDWhere(PABRID, PdkID));
        dbUtil::DeleteWhere(QStringLiteral("FPYStats_Budget"), PABR::BuildBudgetIDPdkIDWhere(PABRID, PdkID));
    } else {
        // PABRID 0 limits this to the season's actual costs, so the other costs held by budgets
        // and plans stay.
        dbUtil::DeleteWhere(QStringLiteral("OtherCostRecs"), PABR::BuildPABRIDPdkIDYearWhere(0, PdkID, Year));
        // For a restricted user the actual records are still there, so their crop and season rows
        // must stay as well. The season's totals are recalculated instead, without a window,
        // provided the hook has been connected.
        if (!restricted) {
            dbUtil::DeleteWhere(QStringLiteral("CropStats"), Global::GetPdkYearWhereClause(PdkID, Year, false));
            dbUtil::DeleteWhere(QStringLiteral("FPYStats"), Global::GetPdkYearWhereClause(PdkID, Year, false));
        } else if (const auto &totals = Registry::Entry<RecDeleteServices::TServices>().CalculateTotalsForPaddockYear) {
            totals(PdkID, Year, true);
        }
    }
}

// Kinds 3 and 4. Only the crop rows that hold the item are processed and deleted, by their keys: rows that held
// no crop or variety before stay untouched with their records.
void DeleteCropOrVariety(bool Variety, int ID, TPdkYears &PdkYears)
{
    const bool restricted = !Frame::UserHasFullDataRights();
    const TRecDeleteOptions extra = restricted ? Opt(rdoExcludeActuals) : 0;
    const QString field = Variety ? QStringLiteral("VarietyID") : QStringLiteral("CropID");
    // One condition serves several tables. Variety 12 gives "(VarietyID = 12)" for PdkStats,
    // PerennialCrops, CropStats and CropStats_Budget alike.
    const QString itemCondition = QStringLiteral("(%1 = %2)").arg(field).arg(ID);

    // Deleting a variety leaves the paddock's crop in place. Deleting a crop clears both fields,
    // since a variety has no meaning without its crop.
    if (Variety)
        dbUtil::ExecSQL(QStringLiteral("UPDATE PdkStats SET VarietyID = NULL WHERE ") + itemCondition);
    else
        dbUtil::ExecSQL(QStringLiteral("UPDATE PdkStats SET CropID = NULL, VarietyID = NULL WHERE ") + itemCondition);
    // These rows are reached only through their harvest record's key, so they must go before the
    // harvest records do; afterwards the subselect would find nothing.
    dbUtil::DeleteWhere(QStringLiteral("CottRecs"),
                        QStringLiteral("HarvRecsKey IN (SELECT HarvRecsKey FROM HarvRecs WHERE (%1 = %2))")
                            .arg(Variety ? QStringLiteral("VarietyID") : QStringLiteral("CropID"))
                            .arg(ID));
    const bool perennial =
        dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Count(*) FROM PerennialCrops WHERE ") + itemCondition, 0,
                                dbUtil::CurrentDataAlias) > 0;

    // Actual crop rows.
    const std::vector<TCropRowKey> actual = ReadCropRowKeys(QStringLiteral("CropStats"), itemCondition, false);
    for (const TCropRowKey &key : actual) {
        if (perennial)
            PadGlobals::ClearPerennialsConfigDomains(key.Year, PABR::NoPABRID, false);
        PdkYears.Add(key.PdkID, key.Year);
        DeleteRecsFromRecordTables(key.PdkID, key.Year, Opt(rdoExcludeBudgets) | extra, PABR::NoPABRID, key.CropCode);
        // Test records are kept. They only lose the link to the crop, their crop code becoming
        // '#'.
        for (const QString &test : dbRecs::GetTestRecsTableList()) {
            dbUtil::ExecSQL(QStringLiteral("UPDATE %1 SET CropCode = '#' WHERE ").arg(test) +
                            Global::GetPdkYearCropWhereClause(key.PdkID, key.Year, key.CropCode, false));
            if (!Variety)
                EditOrDelete::GetEditOrDelete()->LogEditsForSQL(
                    test, QStringLiteral("SELECT * FROM %1").arg(test) +
                              Global::GetPdkYearWhereClause(key.PdkID, key.Year, true));
        }
    }
    // The crop rows go after the records of all keys have been processed. Repeating the item
    // condition makes sure that a row is removed only if it still holds this crop or variety.
    for (const TCropRowKey &key : actual)
        dbUtil::DeleteWhere(QStringLiteral("CropStats"),
                            KeyCondition(key, false) + QStringLiteral(" AND ") + itemCondition);
    // Comes after the crop rows are gone and before budget mode is entered, so the totals reflect
    // the deletion and fall on the actual rows.
    PdkYears.UpdateCosts();

    // Budget crop rows, each limited to its budget.
    const std::vector<TCropRowKey> budget = ReadCropRowKeys(QStringLiteral("CropStats_Budget"), itemCondition, true);
    {
        TBudgetPass pass;
        for (const TCropRowKey &key : budget) {
            if (perennial)
                PadGlobals::ClearPerennialsConfigDomains(key.Year, key.BudgetID, false);
            PdkYears.Add(key.PdkID, key.Year);
            pass.Use(key.BudgetID);
            DeleteRecsFromRecordTables(key.PdkID, key.Year, extra, key.BudgetID, key.CropCode);
            PdkYears.UpdateCosts();
        }
    }
    // The budget is part of each condition. With keys for paddock 4, 2023 and the same crop code
    // in budgets 5 and 8, each statement removes its own budget's row.
    for (const TCropRowKey &key : budget)
        dbUtil::DeleteWhere(QStringLiteral("CropStats_Budget"),
                            KeyCondition(key, true) + QStringLiteral(" AND ") + itemCondition);
    ListRefresh::MarkAllListsChanged();
    ValidateWholeDiary();
}

// Actual records are excluded whatever the user's rights. No costs are recomputed, because the
// budget's own total rows are deleted at the end anyway.
void DeleteBudget(int PABRID)
{
    const TRecDeleteOptions options = Opt(rdoExcludeActuals);
    {
        std::unique_ptr<TovQuery> rows =
            dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT PdkID, [Year] FROM FPYStats_Budget ") +
                                  PABR::BuildBudgetIDWhere(PABRID, true),
                              dbUtil::ooReRaise);
        for (rows->First(); !rows->Eof(); rows->Next()) {
            // Fields are read by position: 0 is PdkID and 1 is the year, in the order of the
            // SELECT list.
            DeleteRecsFromRecordTables(rows->Field(0)->AsInteger(), rows->Field(1)->AsString(), options, PABRID,
                                       QString());
            Global::RefreshActiveForm(true);
        }
    }
    DeleteAllOrFail(QStringLiteral("PABRID"), PABRID);
    // These two tables hold the budget's number as BudgetID, so the deletion by the PABRID field
    // above does not cover them. The PABR row follows once the rows that refer to it are gone.
    dbUtil::DeleteWhere(QStringLiteral("CropStats_Budget"), PABR::BuildBudgetIDWhere(PABRID));
    dbUtil::DeleteWhere(QStringLiteral("FPYStats_Budget"), PABR::BuildBudgetIDWhere(PABRID));
    dbUtil::DeleteWhere(QStringLiteral("PABR"), PABR::BuildPABRIDWhere(PABRID));
    PadGlobals::ClearPerennialsConfigDomains(QString(), PABRID, false);
}

// The main window is disabled for the whole call and enabled again however it ends.
struct TMainWindowDisabled {
    TMainWindowDisabled() { Set(false); }
    ~TMainWindowDisabled() { Set(true); }
    static void Set(bool Enabled)
    {
        if (const auto &set = Registry::Entry<RecDeleteServices::TServices>().SetMainWindowEnabled)
            set(Enabled);
    }
};

} // namespace

// Checks the kind, then runs the matching routine inside Frame::Run. The result is false for an
// unknown kind and for a failure that was already reported and rolled back; other exceptions reach
// the caller. For a budget PABRID names what is deleted and ID is not read.
bool DeleteFromConfig(int Kind, int ID, const QString &Year, const QString &CropCode, int PABRID,
                      const QString &FarmName, const QString &PdkName)
{
    Q_UNUSED(CropCode);
    TMainWindowDisabled disabled;
    // Relies on the kinds being consecutive numbers from ckPaddock to ckBudget. A kind added
    // outside that range would be refused here.
    if (Kind < ckPaddock || Kind > ckBudget)
        return false;
    TPdkYears pdkYears;
    const auto work = [&] {
        switch (Kind) {
        case ckPaddock:
            DeletePaddock(ID, FarmName, PdkName, pdkYears);
            break;
        case ckPerennialCrop:
            DeletePerennialCrop(ID, pdkYears);
            break;
        case ckPaddockSeason:
            DeletePaddockSeason(ID, Year, PABRID, FarmName, PdkName, pdkYears);
            break;
        case ckCrop:
        case ckVariety:
            DeleteCropOrVariety(Kind == ckVariety, ID, pdkYears);
            break;
        case ckBudget:
            DeleteBudget(PABRID);
            break;
        default:
            break;
        }
    };
    if (Kind != ckPerennialCrop)
        return Frame::Run(work);
    // The staging rows never outlive the call, whatever happens.
    struct TEmptyWork {
        // The staging table lies in the work database, outside the client transaction, so a
        // rollback would not clear it. The variant without errors is needed because an exception
        // leaving a destructor ends the program.
        ~TEmptyWork() { dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM PerennialWork")); }
    } emptyWork;
    return Frame::Run(work);
}

// For a budget the ID doubles as the PABRID, so ID 5 deletes budget 5. Other kinds get NoPABRID.
bool DeleteFromConfig(int Kind, int ID)
{
    return DeleteFromConfig(Kind, ID, QString(), QString(), Kind == ckBudget ? ID : PABR::NoPABRID, QString(),
                            QString());
}

bool DeleteFromConfig(int Kind, int ID, const QString &Year)
{
    return DeleteFromConfig(Kind, ID, Year, QString(), PABR::NoPABRID, QString(), QString());
}

namespace {

bool TableHasField(const QString &Table, const QString &Field)
{
    // The condition 1 = 0 returns no rows but still opens the query with the table's full field
    // list, which is all FindField needs.
    const std::unique_ptr<TovQuery> probe =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(Table), dbUtil::ooReRaise);
    return probe->FindField(Field) != nullptr;
}

// A key as the record tables hold it: a whole number as a number, anything else as text.
QVariant KeyVariant(const QString &KeyValue)
{
    bool whole = false;
    // " 42 " becomes the number 42, while "A12" and "12.5" stay text. Digits too large for 64 bits
    // also stay text, and text is passed on untrimmed.
    const qlonglong number = KeyValue.trimmed().toLongLong(&whole);
    return whole ? QVariant(number) : QVariant(KeyValue);
}

// Deletes, one by one through the engine, the table's records with the key that Condition (on the table and PABR)
// selects; returns how many went.
int DeleteRecordsOf(const QString &Table, const QString &KeyField, const QVariant &Key, const QString &Condition)
{
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(dbUtil::CurrentDataAlias);
    query->SetName(Table);
    // The left join keeps records without a PABR row; their PABRType is null, which the caller's
    // condition can test. Only the record table's own fields are selected.
    query->SetSQL(QStringLiteral("SELECT [%1].* FROM [%1] LEFT JOIN PABR ON [%1].PABRID = PABR.PABRID WHERE "
                                 "([%1].[%2] = :Key) AND %3")
                      .arg(Table, KeyField, Condition));
    dbUtil::BindValues(*query, {{QStringLiteral("Key"), Key}});
    query->SetRequestLive(true);
    query->Open();
    int deleted = 0;
    const auto close = qScopeGuard([&] { dbUtil::SafeCloseDataset(query.get()); });
    // There is no Next: the record just deleted leaves the result, and Refresh reads the rest
    // again, including the loss of any child records taken along. The count covers the records
    // handed to the engine, not their children.
    while (!query->Eof()) {
        DeleteRecAndChildRecs(query.get(), Table, Opt(rdoUpdateCosts));
        ++deleted;
        query->Refresh();
    }
    return deleted;
}

} // namespace

int DeleteRecordsWithKey(const QString &KeyField, const QString &KeyValue)
{
    // Tables without the key field are left out, as naming a missing field in the queries below
    // would make them fail.
    QStringList tables;
    for (const QString &table : PadGlobals::CroppingRecordTables())
        if (TableHasField(table, KeyField))
            tables << table;
    if (tables.isEmpty())
        return 0;
    const QVariant key = KeyVariant(KeyValue);
    int deleted = 0;
    // Actuals, plans, recommendations and verifiable records in the current mode; each budget's records in its
    // own budget mode, so that the budget's totals are the ones recomputed.
    for (const QString &table : tables)
        deleted +=
            DeleteRecordsOf(table, KeyField, key, QStringLiteral("((PABR.PABRType IS NULL) OR (PABR.PABRType <> 3))"));
    // Budgets are gathered over all tables first, each once. Budget 5 with records in three tables
    // is therefore visited a single time, and the listing queries are closed before deletion
    // begins.
    QList<int> budgets;
    for (const QString &table : tables) {
        const std::unique_ptr<TovQuery> ids = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT DISTINCT [%1].PABRID FROM [%1] INNER JOIN PABR ON [%1].PABRID = PABR.PABRID WHERE "
                           "([%1].[%2] = :Key) AND (PABR.PABRType = 3)")
                .arg(table, KeyField),
            {{QStringLiteral("Key"), key}});
        for (ids->First(); !ids->Eof(); ids->Next())
            if (!budgets.contains(ids->Field(0)->AsInteger()))
                budgets << ids->Field(0)->AsInteger();
    }
    // Without budgets no TBudgetPass is created, so its destructor does not touch the mode.
    if (!budgets.isEmpty()) {
        TBudgetPass pass;
        for (const int budget : budgets) {
            pass.Use(budget);
            // The PABRID alone is enough here, because the list holds only numbers whose PABRType
            // was 3.
            for (const QString &table : tables)
                deleted +=
                    DeleteRecordsOf(table, KeyField, key, QStringLiteral("([%1].PABRID = %2)").arg(table, N(budget)));
        }
    }
    return deleted;
}

// Has to run before the diary or the key deletion uses these entries, which it fills with this
// engine's routines.
void Register()
{
    Registry::Entry<unDBDelete::TRecordsDeletion>() = &DeleteRecordsWithKey;
    // The paddock diary deletes its records through this engine.
    PadView::TDiaryServices &diary = Registry::Entry<PadView::TDiaryServices>();
    diary.DeleteRecord = [](TDataSet *Record, const QString &Table, unsigned Options) {
        return DeleteJobOrRecord(Record, Table, Options);
    };
    diary.JobHasLinkedMainCropSowing = &JobHasLinkedMainCropSowing;
}

} // namespace RecDelete
