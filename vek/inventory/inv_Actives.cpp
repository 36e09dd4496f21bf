/*
 * Keeps the active-ingredient rows of inventory purchases in step with their consumables, and
 * matches the actives and units of a chemical database to the program's own. The deletion for one
 * purchase and the addition to the client's Actives each have a raising form that does the work
 * and a plain form that wraps it and traps the error. The matching code raises its errors and
 * works on names, since the two databases number their entries independently. Its lookups share
 * one helper that reads a whole two-column result into memory, so no query stays open while names
 * are compared.
 */
#include "vek/inventory/inv_Actives.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/URI.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "platform/rtl/SysUtils.h"

#include <QSet>

#include <algorithm>

namespace inv_Actives {

void DeleteInvActiveRecsForInvIDOrRaise(int InventoryID)
{
    if (InventoryID <= 0)
        return;
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM InvActiveIngredients WHERE (InventoryID = :ID)"),
                         {{QStringLiteral("ID"), InventoryID}});
}

// The exception ends here, so a caller cannot tell a failed deletion from one that found no rows.
// Work that must be undone as a whole needs the raising form.
void DeleteInvActiveRecsForInvID(int InventoryID)
{
    try {
        DeleteInvActiveRecsForInvIDOrRaise(InventoryID);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_Actives.DeleteInvActiveRecsForInvID()"));
    }
}

void InsertDefaultActivesForConsumable(int InventoryID, int ConID)
{
    if (InventoryID <= 0 || ConID <= 0)
        return;
    try {
        // This one live result set serves twice: it shows whether the purchase has actives
        // already, and it takes the new rows through Append and Post.
        std::unique_ptr<TovQuery> target = dbUtil::OpenQuery(
            QStringLiteral("SELECT * FROM InvActiveIngredients WHERE (InventoryID = %1)").arg(InventoryID),
            dbUtil::ooLive | dbUtil::ooReRaise);
        // A single existing row is enough to stop the copy, so a repeated call adds no duplicates
        // and leaves the purchase's present actives as they are.
        if (!target->IsEmpty())
            return;
        std::unique_ptr<TovQuery> defaults = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT * FROM ConsumablesActiveIngredients WHERE (ConID = :ConID) ORDER BY URI"),
            {{QStringLiteral("ConID"), ConID}});
        for (defaults->First(); !defaults->Eof(); defaults->Next()) {
            target->Append();
            dbUtil::CopyRecordFields(defaults.get(), target.get(), QString());
            // These two assignments must follow the field copy, which could otherwise overwrite
            // them. The row has to point at this purchase, and it must not carry the URI of the
            // default row it came from.
            target->FieldByName(QStringLiteral("InventoryID"))->SetAsInteger(InventoryID);
            target->FieldByName(QStringLiteral("URI"))->Clear();
            target->Post();
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("inv_Actives.InsertDefaultActivesForConsumable()"));
    }
}

int DeleteInvActiveRecsForConID(int ConID)
{
    if (ConID <= 0)
        return 0;
    try {
        ovData::Initialise();
        TovQuery query;
        query.SetDatabaseName(dbUtil::CurrentDataAlias);
        // Only rows marked as purchases count; an Inventory row of the consumable with Purchase at
        // 0 keeps its actives.
        query.SetSQL(QStringLiteral("SELECT DISTINCT InventoryID FROM Inventory WHERE (ConID = :ConID) AND "
                                    "(Purchase <> 0) AND (InventoryID > 0) AND (InventoryID IS NOT NULL)"));
        query.ParamByName(QStringLiteral("ConID")).SetAsInteger(ConID);
        query.Open();
        // The IDs are gathered and the query closed before the first deletion, so no cursor is
        // open on the client database while rows are removed.
        QList<int> ids;
        for (query.First(); !query.Eof(); query.Next())
            ids.append(query.Fields().Field(0)->AsInteger());
        query.Close();
        int rows = 0;
        for (int id : ids) {
            TovQuery del;
            del.SetDatabaseName(dbUtil::CurrentDataAlias);
            del.SetSQL(QStringLiteral("DELETE FROM InvActiveIngredients WHERE InventoryID = :InventoryID"));
            del.ParamByName(QStringLiteral("InventoryID")).SetAsInteger(id);
            del.ExecSQL();
            // A negative count from the driver adds 0 instead of lowering the total. Purchases
            // with 2, 0 and 3 actives give 5.
            rows += qMax(0, del.RowsAffected());
        }
        return rows;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_Actives.DeleteInvActiveRecsForConID()"));
        // Distinct from 0, which means that there was nothing to delete. It does not tell how many
        // rows went before the failure.
        return -1;
    }
}

void AddActiveToLocalMasterListOrRaise(int ActiveID, const QString &Active)
{
    const QString name = Active.trimmed();
    if (name.isEmpty())
        return;
    ovData::Initialise();
    // The test is on the ID alone. A row that holds this ID under another name is left unchanged,
    // and nothing is inserted.
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(QStringLiteral("SELECT Count(*) FROM Actives WHERE ActiveID = :ActiveID"));
    query.ParamByName(QStringLiteral("ActiveID")).SetAsInteger(ActiveID);
    query.Open();
    if (query.Fields().Field(0)->AsInteger() > 0)
        return;
    // The same query object is used again for the insertion, so the count's result is closed
    // first, and the parameters are bound anew for the new statement.
    query.Close();
    query.SetSQL(QStringLiteral(
        "INSERT INTO Actives (ActiveID, Active, ClientID, URI) VALUES (:ActiveID, :Active, :ClientID, :URI)"));
    query.ParamByName(QStringLiteral("ActiveID")).SetAsInteger(ActiveID);
    query.ParamByName(QStringLiteral("Active")).SetAsString(name);
    query.ParamByName(QStringLiteral("ClientID")).SetAsInteger(AppContext::CurrentClientID);
    query.ParamByName(QStringLiteral("URI")).SetAsString(URI::GenerateURI());
    query.ExecSQL();
}

void AddActiveToLocalMasterList(int ActiveID, const QString &Active)
{
    try {
        AddActiveToLocalMasterListOrRaise(ActiveID, Active);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_Actives.AddActiveToLocalMasterList()"));
    }
}

namespace {

// The master Actives list is both read and extended through this alias, whereas the client's own
// Actives are reached through the current data alias.
QString ClientsAlias()
{
    return QStringLiteral("VEKCBLocal");
}

// The first column's integer and the second's text of every row of SQL on Alias.
QList<QPair<int, QString>> IDsAndNames(const QString &Alias, const QString &SQL)
{
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(Alias);
    query.SetSQL(SQL);
    query.Open();
    QList<QPair<int, QString>> rows;
    // Names are trimmed here, so padding in a table's text column cannot defeat the comparisons
    // made by the callers.
    for (query.First(); !query.Eof(); query.Next())
        rows.append({query.Fields().Field(0)->AsInteger(), query.Fields().Field(1)->AsString().trimmed()});
    return rows;
}

bool SameFolded(const QString &A, const QString &B)
{
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

// Works in three stages: an existing master entry wins at once, then the name must be found in the
// chemical database's list, and only then is an ID chosen and a row inserted. An unknown name
// therefore never creates an entry.
int MasterActiveIDOrRaise(const QString &Active, const QString &ChemicalDatabaseAlias)
{
    const QString name = Active.trimmed();
    if (name.isEmpty())
        return 0;
    const QList<QPair<int, QString>> masters =
        IDsAndNames(ClientsAlias(), QStringLiteral("SELECT ActiveID, Active FROM Actives"));
    for (const auto &[id, active] : masters)
        if (SameFolded(active, name))
            return id;
    // The chemical database's spelling, and the ID its own master list gives the active.
    QString listed;
    // The constant 0 only fills the ID column that the helper expects; this table is read for its
    // names alone.
    for (const auto &[id, active] :
         IDsAndNames(ChemicalDatabaseAlias, QStringLiteral("SELECT 0, CONSTITUEN FROM Kestrabase_ACTIVE")))
        if (SameFolded(active, name)) {
            // The listed spelling is kept for the new row, not the caller's, which may differ in
            // letter case.
            listed = active;
            break;
        }
    if (listed.isEmpty())
        return 0;
    int preferred = 0;
    for (const auto &[id, active] :
         IDsAndNames(ChemicalDatabaseAlias, QStringLiteral("SELECT ActiveID, Active FROM Actives")))
        if (SameFolded(active, name)) {
            preferred = id;
            break;
        }
    // An ID an active of the register or of this client holds already is not given to another.
    QSet<int> taken;
    // Starting from 0 makes the first ID 1 when both lists are empty.
    int highest = 0;
    for (const auto &[id, active] : masters + IDsAndNames(dbUtil::CurrentDataAlias,
                                                          QStringLiteral("SELECT ActiveID, Active FROM Actives"))) {
        taken.insert(id);
        highest = std::max(highest, id);
    }
    // With a highest ID of 120, a preferred 57 that nobody holds is used as it is; if 57 is taken,
    // or no preferred ID was found, the new active gets 121.
    const int id = preferred > 0 && !taken.contains(preferred) ? preferred : highest + 1;
    TovQuery insert;
    insert.SetDatabaseName(ClientsAlias());
    insert.SetSQL(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (:ActiveID, :Active)"));
    insert.ParamByName(QStringLiteral("ActiveID")).SetAsInteger(id);
    insert.ParamByName(QStringLiteral("Active")).SetAsString(SysUtils::LeftChars(listed, 100));
    insert.ExecSQL();
    return id;
}

TChemicalDatabaseUnits::TChemicalDatabaseUnits(const QString &ChemicalDatabaseAlias)
{
    // The order by UnitID matters when two program units have the same text: the lowest ID is met
    // first and becomes the exact match.
    const QList<QPair<int, QString>> own =
        IDsAndNames(dbUtil::CurrentDataAlias, QStringLiteral("SELECT UnitID, Unit FROM Units ORDER BY UnitID"));
    for (const auto &[id, unit] :
         IDsAndNames(ChemicalDatabaseAlias, QStringLiteral("SELECT UnitID, Unit FROM Kestrabase_Units"))) {
        int exact = 0, folded = 0, foldedCount = 0;
        for (const auto &[ownID, ownUnit] : own) {
            // Once an exact match is set, a second unit with identical text fails both conditions,
            // so it neither replaces the first nor counts as a case variant.
            if (ownUnit == unit && exact == 0)
                exact = ownID;
            else if (SameFolded(ownUnit, unit) && ownUnit != unit) {
                folded = ownID;
                ++foldedCount;
            }
        }
        // An exact text always wins, and a case variant counts only when it is the sole one. With
        // program units 3 "mL" and 4 "ML", a database "ml" finds two variants and gives 0, while
        // "l" beside a single 5 "L" gives 5.
        const int program = exact > 0 ? exact : foldedCount == 1 ? folded : 0;
        // Units with no text or no match are left out of the table, and the lookup then answers 0
        // for them.
        if (!unit.isEmpty() && program > 0)
            FUnits.insert(id, program);
    }
}

int TChemicalDatabaseUnits::ProgramUnit(int ChemicalDatabaseUnitID) const
{
    return FUnits.value(ChemicalDatabaseUnitID, 0);
}

} // namespace inv_Actives
