// Client data update steps: consumables, test items, the plan register, settings, contacts, inventory and units.

#include "vek/clients/ClientDataServices.h"
#include "vek/clients/ClientDataSteps.h"
#include "platform/rtl/SysUtils.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/URI.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include <QStringList>

namespace ClientDataSteps {

namespace {

using dbUtil::ExecSQL;
using dbUtil::ExecSQLNoError;

// The number of consumables named exactly Name (without regard to case); bound, so no character of the name is
// taken as a wild card or a quote.
int ConsumablesNamed(const QString &Name)
{
    // A Count(*) query returns one row even when nothing matches, so Field(0) can be read without
    // testing for an empty result.
    const auto query = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM Consumables WHERE Consumable = :N"),
                                              {{QStringLiteral("N"), Name}});
    return query->Field(0)->AsInteger();
}

// Name is bound like the one in ConsumablesNamed, so a quote in it cannot end the SQL text early.
// Only the row with this ConID changes; the other rows of that name keep it.
void RenameConsumable(int ConID, const QString &Name)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Consumables SET Consumable = :N WHERE ConID = :ID"),
                         {{QStringLiteral("N"), Name}, {QStringLiteral("ID"), ConID}});
}

// Removes link rows whose SupplierID is no longer found in InvSuppliers. The contacts themselves
// are not touched.
void DeleteOrphanContactLinks()
{
    ExecSQL(QStringLiteral("DELETE FROM ClientInvSupplier WHERE SupplierID NOT IN (SELECT SupplierID FROM InvSuppliers)"));
}

struct TUnitRow {
    int UnitID;
    // Read with fromUtf8 when the row is written: "M\xC2\xB3" becomes two characters, where a
    // Latin-1 reading would give three.
    const char *Unit;
    const char *LongUnit;
    const char *Type;
    double Scale;
    // Decides both flags of the written row: IsImperial is stored as its opposite, so a unit from
    // this table is never both at once.
    bool IsMetric;
};

// The units the steps add; the superscripts are the code page's single characters.
const TUnitRow kUnits[] = {
    {33, "KSeed", "1000 Seeds", "O", 1, true},          {34, "M\xC2\xB3", "Cubic Metres", "L", 1000, true},
    {35, "Oz", "Fluid Ounce US", "L", 0.0625, false},   {36, "Oz", "Fluid Ounce UK", "L", 0.05, false},
    {37, "Bale", "Bales", "M", 500, false},             {38, "ft\xC2\xB2", "Sq. Feet", "A", 1, false},
    {39, "yd\xC2\xB2", "Sq. Yard", "A", 9, false},      {40, "in\xC2\xB2", "Sq. Inch", "A", 1296, false},
};

// The unit is written afresh; it keeps the record identity it had, so a second run changes nothing.
void ReplaceUnit(int ClientID, int UnitID)
{
    // The URI has to be read before the delete below, which takes the only row that holds it.
    QString uri = dbUtil::GetSQLString(QStringLiteral("SELECT URI FROM Units WHERE UnitID = %1").arg(UnitID), QString(),
                                       QString());
    // Empty when the unit does not exist yet or has no URI; only then is a new identity made.
    if (uri.isEmpty())
        uri = URI::GenerateURI();
    // The delete runs whether or not kUnits knows the ID, so UnitID must be one of the IDs listed
    // there (33 to 40). Any other ID would lose its row and get none back.
    ExecSQL(QStringLiteral("DELETE FROM Units WHERE UnitID = %1").arg(UnitID));
    for (const TUnitRow &u : kUnits) {
        if (u.UnitID != UnitID)
            continue;
        // Adds the double quotes but escapes nothing, so no text in kUnits may itself contain a
        // double quote.
        const auto text = [](const char *s) -> QString { return QLatin1Char('"') + QString::fromUtf8(s) + QLatin1Char('"'); };
        // The two numbers fill %1 and %2 first; the seven strings then fill %3 to %9 in a single
        // pass, so a percent sign inside one of them is not taken for a further placeholder.
        ExecSQL(QStringLiteral("INSERT INTO Units (ClientID, UnitID, Unit, LongUnit, Type, Scale, UserDefined, URI, "
                               "IsMetric, IsImperial) Values(%1, %2, %3, %4, %5, %6, False, %7, %8, %9)")
                    .arg(ClientID)
                    .arg(UnitID)
                    .arg(text(u.Unit), text(u.LongUnit), text(u.Type), dbUtil::FloatToSQL(u.Scale),
                         dbUtil::Quote(uri), u.IsMetric ? QStringLiteral("True") : QStringLiteral("False"),
                         u.IsMetric ? QStringLiteral("False") : QStringLiteral("True")));
    }
}

// Deletes the rows of the domain for all clients, as there is no condition on ClientID. The name
// must match as a whole; it is not a prefix.
void ClearSettingsDomain(const QString &Domain)
{
    ExecSQLNoError(QStringLiteral("DELETE FROM Config WHERE [Domain] = ") + dbUtil::Quote(Domain));
}

} // namespace

// ---- Consumables, test items, plan register, settings

void SetConsumableContaminants()
{
    ExecSQL(QStringLiteral("UPDATE Consumables SET IsContaminant = 0 WHERE IsContaminant IS NULL"));
}

// Each pass renames one row, the highest ConID of one duplicated name, and then groups afresh.
// With "Wire" under ConIDs 3, 7 and 9, the first pass turns 9 into "Wire1", the second turns 7
// into "Wire2" because "Wire1" is now taken, and 3 keeps the plain name. The lowest ID, the one
// left at the end, is thus never renamed.
void FixDupConsumables1()
{
    for (;;) {
        std::unique_ptr<TovQuery> groups =
            dbUtil::OpenQuery(QStringLiteral("SELECT Consumable, MAX(ConID) AS HighestConID FROM Consumables GROUP BY "
                                             "Consumable HAVING Count(*) > 1"),
                              dbUtil::ooReRaise);
        if (groups->IsEmpty())
            return;
        const QString name = groups->FieldByName(QStringLiteral("Consumable"))->AsString();
        const int highest = groups->FieldByName(QStringLiteral("HighestConID"))->AsInteger();
        // The name and the ID were copied out above because the fields go with the query. Closing
        // it here means that no cursor is open on Consumables while the row is renamed.
        groups.reset();
        // Names of 48 characters or more are cut to 48, which leaves room for a number of two
        // digits and keeps the result within 50 characters. Shorter names are used whole and have
        // no upper limit on n.
        const bool cut = name.size() >= 48;
        const QString base = cut ? SysUtils::LeftChars(name, 48) : name;
        int n = 1;
        QString candidate = base + QString::number(n);
        while (ConsumablesNamed(candidate) > 0) {
            ++n;
            // With 1 to 99 all taken, a cut name has no free number of two digits. This ends the
            // whole step, not just the group: the group would still be duplicated on the next
            // pass, and the outer loop could never run dry.
            if (cut && n > 99)
                return;
            candidate = base + QString::number(n);
        }
        RenameConsumable(highest, candidate);
    }
}

void FixDupVEK6DBConfigFlag1()
{
    // The delete has to come first, since it would also take a flag already written to that
    // domain.
    ClearSettingsDomain(QStringLiteral("VEK6DB"));
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("VEK6DB"), true);
}

// Deletes a row only if it has no URI, belongs to client 0 and shares its LongName. The inner
// count includes the row itself, so more than 1 means that at least one other row has that name. A
// row without a LongName equals nothing, counts 0 and stays.
void RemoveDuplicateTestItems1()
{
    for (const char *table : {"LeafTest", "SoilTest", "WaterTest"})
        ExecSQLNoError(QStringLiteral("DELETE FROM %1 WHERE (%1.URI IS NULL) AND (%1.ClientID = 0) AND ((SELECT "
                                      "COUNT(*) FROM %1 T1 WHERE T1.LongName = %1.LongName) > 1)")
                           .arg(QLatin1String(table)));
}

// Puts ClientID into the tables of two databases, first with no database object given, then with
// the separately opened Mapping database. The suffix has no WHERE, so the ID a row held before
// makes no difference.
void UpdateDefaultClientID(int ClientID)
{
    const QString context = QStringLiteral("ClientData.UpdateDefaultClientID()");
    const QString suffix = QStringLiteral("SET [ClientID] = %1").arg(ClientID);
    // The settings table is left alone: its rows of no single client (-2) must keep their ID.
    const QVariant excluded = QStringList{QStringLiteral("Config")};
    dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"), suffix, QStringLiteral("ClientID"), excluded, false, nullptr,
                            context, false, false);
    std::unique_ptr<TovDatabase> mapping = dbUtil::OpenDatabase(QStringLiteral("Mapping"));
    try {
        dbUtil::SQLOperateOnAll(QStringLiteral("UPDATE"), suffix, QStringLiteral("ClientID"), excluded, false,
                                mapping.get(), context, true, false);
    } catch (...) {
        // Mapping was opened here and must be closed on failure too. The exception is passed on,
        // so the caller learns of it; nothing here takes back the first update.
        mapping->Close();
        throw;
    }
    mapping->Close();
}

// Ensures that the plan register holds its three fixed rows. They are found by PABRType, not by
// ID, so an existing row of that type has its ID, client and name reset to the values below, and a
// second run edits the same rows instead of adding more.
void PABRDefaults1()
{
    struct TFixedPlan {
        int Type;
        int ID;
        QString Name;
    };
    // The ID 0 of the first row is also what PastureRecsToPA_Diary1 writes into pasture records
    // that have no PABRID, so the two must stay in step.
    const TFixedPlan rows[] = {{0, 0, Global::GetDefaultClientName()},
                               {2, -1, QStringLiteral("Plan")},
                               {4, -2, QStringLiteral("Verifiable")}};
    std::unique_ptr<TovQuery> pabr =
        dbUtil::OpenQuery(QStringLiteral("SELECT PABR.* FROM PABR"), dbUtil::ooLive | dbUtil::ooReRaise);
    for (const TFixedPlan &row : rows) {
        // A successful Locate leaves the cursor on the row found, and that is the row Edit opens.
        // After a miss, Append starts a new one, and the assignments below serve both cases.
        if (pabr->Locate(QStringLiteral("PABRType"), QVariant(row.Type)))
            pabr->Edit();
        else
            pabr->Append();
        pabr->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(0);
        pabr->FieldByName(QStringLiteral("PABRID"))->SetAsInteger(row.ID);
        pabr->FieldByName(QStringLiteral("PABRName"))->SetAsString(row.Name);
        pabr->FieldByName(QStringLiteral("PABRType"))->SetAsInteger(row.Type);
        pabr->Post();
    }
}

void PEXFactors1()
{
    // The clause from QueriesInClause belongs to the table name, so it has to stand between FROM
    // and WHERE.
    std::unique_ptr<TovQuery> updates = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM Updates") + ClientDataServices::QueriesInClause() +
            QStringLiteral(" WHERE UpdateName = 'PexUnitFactor1'"),
        dbUtil::ooReRaise);
    for (updates->First(); !updates->Eof(); updates->Next()) {
        bool ok = false;
        // Data1 holds the unit ID as text. " 12 " gives 12, while a blank or non-numeric value
        // leaves ok false and the row is skipped, so it cannot be taken for unit 0.
        const int unit = updates->FieldByName(QStringLiteral("Data1"))->AsString().trimmed().toInt(&ok);
        if (!ok)
            continue;
        // Data3 is text as well; it is read with the SQL number helper and written back with its
        // counterpart. A unit ID that Units does not have simply updates no row.
        const double factor = dbUtil::StrToFloatSQL(updates->FieldByName(QStringLiteral("Data3"))->AsString());
        ExecSQL(QStringLiteral("UPDATE Units SET PexFactor = %1 WHERE UnitID = %2").arg(dbUtil::FloatToSQL(factor)).arg(unit));
    }
}

// Adds only the stages that are missing. One already there is left as it is, including its
// ShortName and IsCurrent, so local changes survive and a repeat adds nothing.
void PestStageDefaults1()
{
    const char *const stages[][2] = {{"White Eggs", "W"}, {"Brown Eggs", "B"}, {"Very Small", "VS"},
                                     {"Small", "S"},      {"Medium", "M"},     {"Large", "L"}};
    std::unique_ptr<TovQuery> query =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PestStages"), dbUtil::ooLive | dbUtil::ooReRaise);
    for (const auto &stage : stages) {
        const QString name = QString::fromLatin1(stage[0]);
        // Case is ignored, so "white eggs" counts as "White Eggs". An ID is drawn only after this
        // test, for rows that are really added.
        if (query->Locate(QStringLiteral("PestStage"), QVariant(name), {loCaseInsensitive}))
            continue;
        query->Append();
        query->FieldByName(QStringLiteral("PestStageID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        query->FieldByName(QStringLiteral("PestStage"))->SetAsString(name);
        query->FieldByName(QStringLiteral("ShortName"))->SetAsString(QString::fromLatin1(stage[1]));
        query->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
        query->Post();
    }
}

// Works in three passes: the season from the date, then the missing PABRID, and last ValidatePAD
// once for each date. The first two come first so that the records are filled in before their
// dates are checked.
void PastureRecsToPA_Diary1(int ClientID)
{
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(
        QStringLiteral("SELECT JobNo, TheDate FROM PastureRecs WHERE [Year] IS NULL"), dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TField *date = rows->FieldByName(QStringLiteral("TheDate"));
        // A record without a date has no season to take.
        if (date->IsNull())
            continue;
        const int season = ClientDataServices::CalculateSeason(date->AsDateTime());
        // The update goes by JobNo, so the first dated row of a job fills the Year of all its rows
        // that still lack one. The repeated test for NULL keeps a later row of the same job from
        // changing that season, and years already present are kept.
        ExecSQL(QStringLiteral("UPDATE PastureRecs SET [Year] = %1 WHERE JobNo = %2 AND [Year] IS NULL")
                    .arg(dbUtil::Quote(QString::number(season)),
                         rows->FieldByName(QStringLiteral("JobNo"))->IsNull()
                             ? QStringLiteral("NULL")
                             : dbUtil::IntOrNull(rows->FieldByName(QStringLiteral("JobNo"))->AsInteger())));
    }
    ExecSQL(QStringLiteral("UPDATE PastureRecs SET PABRID = 0 WHERE PABRID IS NULL"));
    // DISTINCT gives one call per date, however many records share it. All records are covered
    // here, not just those whose Year was filled above.
    std::unique_ptr<TovQuery> dates =
        dbUtil::OpenQuery(QStringLiteral("SELECT DISTINCT TheDate FROM PastureRecs"), dbUtil::ooReRaise);
    for (dates->First(); !dates->Eof(); dates->Next())
        if (!dates->Field(0)->IsNull())
            ClientDataServices::ValidatePAD(ClientID, 2, dates->Field(0)->AsDateTime());
}

// ---- Contacts and inventory

void MigrateProduceAcquirers1()
{
    // Old links go before the import: a contact brought in under an ID that a leftover link still
    // names would otherwise take over that link.
    DeleteOrphanContactLinks();
    ClientDataServices::ImportContactsFromTable(QStringLiteral("Acquirers"), QStringLiteral("Acquirer"), {2});
}

void MigrateLabrListToContacts2()
{
    DeleteOrphanContactLinks();
    ClientDataServices::ImportContactsFromTable(QStringLiteral("LabrList"), QStringLiteral("LabrName"), {0});
}

void MigrateLSSuppliersToContacts1()
{
    DeleteOrphanContactLinks();
    ClientDataServices::ImportContactsFromTable(QStringLiteral("QV_Suppliers"), QStringLiteral("Supplier"), {0});
}

// Splits the summed type into two flags. 3 is above 1, so vendor, and the remaining 1 makes it a
// manufacturer too; 2 leaves 0, vendor only; 1 is a manufacturer only. SupplierType is cleared
// afterwards, so a record can be decoded only once.
void MigrateInvSuppliersToContacts1()
{
    std::unique_ptr<TovQuery> contacts =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM InvSuppliers"), dbUtil::ooLive | dbUtil::ooReRaise);
    // The old type was a sum: 2 for a vendor, 1 for a manufacturer.
    for (contacts->First(); !contacts->Eof(); contacts->Next()) {
        contacts->Edit();
        int type = contacts->FieldByName(QStringLiteral("SupplierType"))->AsInteger();
        TField *vendor = contacts->FieldByName(QStringLiteral("Is_Vendor"));
        // A vendor flag that is already set is kept, even if the old type does not include vendor;
        // it is only ever raised here. Is_Manufacturer below is overwritten from the type.
        if (!vendor->AsBoolean())
            vendor->SetAsBoolean(type > 1);
        if (type > 1)
            type -= 2;
        contacts->FieldByName(QStringLiteral("Is_Manufacturer"))->SetAsBoolean(type > 0);
        contacts->FieldByName(QStringLiteral("IsCurrent"))->SetAsBoolean(true);
        contacts->FieldByName(QStringLiteral("SupplierType"))->Clear();
        contacts->Post();
    }
}

void SetPermanentStaff()
{
    ExecSQL(QStringLiteral("UPDATE invSuppliers SET Is_PermanentStaff = 0 WHERE Is_PermanentStaff IS NULL"));
}

void SetHarvestDest()
{
    ExecSQL(QStringLiteral("UPDATE invSuppliers SET HarvestDestination = 0 WHERE HarvestDestination IS NULL"));
}

// Clears references to destinations that are not in HarDsLst. The rows themselves stay; only the
// named column becomes NULL. HarvInvSales is listed twice because it has two such columns.
void FixInvLocID1()
{
    const char *const columns[][2] = {{"Inventory", "LocID"},         {"ChemRecsBatch", "LocID"},
                                      {"HarvRecs", "HarvDestID"},     {"HarvRecsOther", "HarvDestID"},
                                      {"HarvInvSales", "HarvDestID"}, {"HarvInvSales", "NewHarvDestID"},
                                      {"InvChemRecs", "HarvDestID"}};
    for (const auto &c : columns)
        ExecSQL(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE %2 NOT IN (SELECT HarvDestID FROM HarDsLst)")
                    .arg(QLatin1String(c[0]), QLatin1String(c[1])));
}

void UpdateOpAct1()
{
    ExecSQL(QStringLiteral("UPDATE OperationActivities SET IsVisible = True"));
}

// The activity with ProcessOrder 1 is left out, so this step never makes the first activity of
// these operations one that can be disabled.
void UpdateOpAct2()
{
    for (int operation : {1150, 1149, 1148})
        ExecSQL(QStringLiteral("UPDATE OperationActivities SET CanDisable = True WHERE (OperationID = %1) AND "
                               "(ProcessOrder > 1)")
                    .arg(operation));
}

// Brings the IDs and ranges in line with the master list. Say A is 2 and B is 1 here, but the
// master has A as 1 and B as 2. A and its records go to -1, B and its records to -2, and the
// closing updates turn these into 1 and 2. Without the detour, A's records would join B's under 1
// and both would then move on to 2.
void UpdateCottonMicronaire2()
{
    std::unique_ptr<TovQuery> master = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM CottonMicronaire") + ClientDataServices::QueriesInClause(), dbUtil::ooReRaise);
    std::unique_ptr<TovQuery> list =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM CottonMicronaire"), dbUtil::ooLive | dbUtil::ooReRaise);
    // A micronaire that takes a new ID, and its cotton records, are parked under the negated ID until every row is
    // done, so that two micronaires trading IDs neither collide on the key nor merge their records.
    QStringList parked;
    for (master->First(); !master->Eof(); master->Next()) {
        const QString micronaire = master->FieldByName(QStringLiteral("Micronaire"))->AsString();
        const int id = master->FieldByName(QStringLiteral("MicronID"))->AsInteger();
        bool park = true;
        if (list->Locate(QStringLiteral("Micronaire"), QVariant(micronaire), {loCaseInsensitive})) {
            const int old = list->FieldByName(QStringLiteral("MicronID"))->AsInteger();
            park = old != id;
            // Only records under a positive ID need moving. A row still at its negated ID from a
            // run that stopped midway has its records there already, and only the closing change
            // of sign remains.
            if (park && old > 0)
                ExecSQL(QStringLiteral("UPDATE CottRecs SET MicronID = %1 WHERE MicronID = %2").arg(-id).arg(old));
            list->Edit();
        } else {
            list->Append();
            list->FieldByName(QStringLiteral("Micronaire"))->SetAsString(micronaire);
        }
        // An added micronaire is parked as well, since the ID it is to take may still belong to a
        // row that has not been handled yet.
        list->FieldByName(QStringLiteral("MicronID"))->SetAsInteger(park ? -id : id);
        // FindField gives null for a column the live table lacks, so a range is copied only where
        // there is a place for it.
        for (const char *range : {"RangeLow", "RangeHigh"})
            if (TField *f = list->FindField(QLatin1String(range)))
                f->SetAsVariant(master->FieldByName(QLatin1String(range))->AsVariant());
        list->Post();
        if (park)
            parked << QString::number(-id);
    }
    // Closes the live cursor before the statements below change the same table.
    list.reset();
    if (parked.isEmpty())
        return;
    // Negating again gives the final ID, as -(-5) is 5. The IN list limits this to the IDs parked
    // in this run, so other rows keep their sign.
    for (const char *table : {"CottRecs", "CottonMicronaire"})
        ExecSQL(QStringLiteral("UPDATE %1 SET MicronID = -MicronID WHERE MicronID IN (%2)")
                    .arg(QLatin1String(table), parked.join(QLatin1Char(','))));
}

void UpdateMachOps1()
{
    ExecSQL(QStringLiteral("UPDATE MachOps SET IsCurrent = True WHERE MachOpID <= 12"));
}

void UpdateWorkList1()
{
    ExecSQL(QStringLiteral("UPDATE WorkList SET MachOpID = 0 WHERE MachOpID IS NULL"));
}

// Rows without a usable ID cannot be told apart by a WHERE on that ID, so each is edited through
// the cursor and draws its own new one.
void UpdateNullInventoryID1()
{
    std::unique_ptr<TovQuery> rows =
        dbUtil::OpenQuery(QStringLiteral("SELECT * FROM Inventory WHERE (InventoryID IS NULL) OR (InventoryID <= 0)"),
                          dbUtil::ooLive | dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        rows->Edit();
        rows->FieldByName(QStringLiteral("InventoryID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        rows->Post();
    }
}

// Adds the client and date pairs that GPDDates lacks. DISTINCT removes repeats within one table;
// NOT EXISTS removes those from earlier tables or runs. A date found in both Jottings and
// RemindersSet is added by the first and passed over by the second.
void UpdateGPDiary1()
{
    for (const char *table : {"Jottings", "RemindersSet", "NumericData"})
        ExecSQLNoError(QStringLiteral("INSERT INTO GPDDates (ClientID, TheDate) SELECT DISTINCT %1.ClientID, "
                                      "%1.TheDate FROM %1 WHERE NOT EXISTS (SELECT * FROM GPDDates AS G WHERE "
                                      "(G.ClientID = %1.ClientID) AND (G.TheDate = %1.TheDate))")
                           .arg(QLatin1String(table)));
}

// ---- Units

void SystemNewKSeedUnit2(int ClientID)
{
    ClearSettingsDomain(QStringLiteral("SystemNewKSeedUnit1"));
    ReplaceUnit(ClientID, 33);
}

// The units list is refreshed last, because a refresh before the row is written would miss the new
// unit. The other unit steps that refresh keep the same order.
void SystemNewCMUnit2(int ClientID)
{
    ClearSettingsDomain(QStringLiteral("SystemNewCMUnit1"));
    ReplaceUnit(ClientID, 34);
    Units::RefreshUnitsList();
}

// Both units have the short name "Oz" and differ in LongUnit and Scale (0.0625 and 0.05), so code
// that looks a unit up by its short name cannot tell them apart.
void SystemNewFluidOunceUnit1(int ClientID)
{
    ReplaceUnit(ClientID, 35);
    ReplaceUnit(ClientID, 36);
    Units::RefreshUnitsList();
}

void SystemNewImperialBaleUnit1(int ClientID)
{
    ReplaceUnit(ClientID, 37);
    Units::RefreshUnitsList();
}

void SystemNewImperialAreaTypeUnits1(int ClientID)
{
    // Unit 25 is changed in place and keeps its other columns, whereas 38 to 40 are written as
    // whole rows.
    ExecSQL(QStringLiteral("UPDATE Units SET Scale = 43560 WHERE UnitID = 25"));
    for (int unit : {38, 39, 40})
        ReplaceUnit(ClientID, unit);
    Units::RefreshUnitsList();
}

void SystemUpdateImperialUnits1()
{
    ExecSQL(QStringLiteral("UPDATE Units SET Scale = 2000 WHERE UnitID = 20"));
    Units::RefreshUnitsList();
}

// The order of the statements matters. Unit 20 is in the list and becomes imperial only; unit 17
// is not, so the second statement makes it metric only and the third then makes it both. Run
// earlier, the third would be undone by the second. IDs above 36 are not touched and keep the
// flags ReplaceUnit gave them.
void SystemUpdateUnitFlags2()
{
    const QString imperial = QStringLiteral("19,20,21,22,23,24,25,26,27,28,29,32,35,36");
    ExecSQLNoError(QStringLiteral("UPDATE Units SET IsImperial = True, IsMetric = False WHERE (UnitID <= 36) AND "
                                  "(UnitID IN (%1))")
                       .arg(imperial));
    ExecSQLNoError(QStringLiteral("UPDATE Units SET IsMetric = True, IsImperial = False WHERE (UnitID <= 36) AND "
                                  "NOT (UnitID IN (%1))")
                       .arg(imperial));
    ExecSQLNoError(QStringLiteral("UPDATE Units SET IsMetric = True, IsImperial = True WHERE UnitID IN (0,16,17,18)"));
    Units::RefreshUnitsList();
}

void SystemUpdateVolumetricUnits1()
{
    // Only the two names change; Scale, Type and the flags of units 31 and 32 stay as they are.
    ExecSQL(QStringLiteral("UPDATE Units SET Unit = 'mm', LongUnit = 'Millimetres' WHERE UnitID = 31"));
    ExecSQL(QStringLiteral("UPDATE Units SET Unit = 'in', LongUnit = 'Inches' WHERE UnitID = 32"));
    Units::RefreshUnitsList();
}

void SetYesNoDefaults1()
{
    // Yes/No columns are 0 by default; rows written before that hold NULL, which filters such as
    // "(OnAgistment = False)" pass over. All tables or none.
    TDatabase *db = dbUtil::MainDatabaseObject();
    dbUtil::RunInTransaction(db, [db] {
        TStringList tables;
        // The false leaves out the system tables, which the updates below must not touch.
        db->GetTableNames(tables, false);
        for (int t = 0; t < tables.Count(); ++t) {
            TovTable table;
            table.SetDatabaseName(db->DatabaseName());
            table.SetTableName(tables.Strings(t));
            // Reads the column definitions without opening the table, so no cursor is open on it
            // when its rows are updated.
            table.FieldDefs().Update();
            // Only Yes/No columns are changed; a NULL in a number, date or text column keeps its
            // meaning of no value. The brackets allow table and column names that contain spaces
            // or are reserved words.
            for (int f = 0; f < table.FieldDefs().Count(); ++f)
                if (table.FieldDefs()[f].DataType == ftBoolean)
                    ExecSQL(QStringLiteral("UPDATE [%1] SET [%2] = 0 WHERE [%2] IS NULL")
                                .arg(tables.Strings(t), table.FieldDefs()[f].Name));
        }
    });
}

} // namespace ClientDataSteps
