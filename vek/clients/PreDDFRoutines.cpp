#include "vek/clients/PreDDFRoutines.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/DataUpdates.h"
#include "vek/db/BulkTables.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace PreDDFRoutines {
namespace {

const QString kRoutine = QStringLiteral("BeforeVEKDDF");

void Trace(const QString &Text)
{
    dbUtil::DebugLogLine(Text);
}

void DropColumns(const QString &Table, const QStringList &Columns)
{
    for (const QString &column : Columns)
        dbUtil::ExecSQLNoError(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(Table, column));
}

void DropSAAllAnimalFields()
{
    Trace(QStringLiteral(" Function : DropSAAllAnimalFields"));
    const QStringList columns = {QStringLiteral("BullTattoo"), QStringLiteral("DamMatingDate"),
                                 QStringLiteral("DamNextMatingDate"), QStringLiteral("MatingType")};
    DropColumns(QStringLiteral("SA_AllAnimals"), columns);
    DropColumns(QStringLiteral("AUDIT_SA_AllAnimals"), columns);
}

void DropSAAllAnimalCurrentFarm()
{
    Trace(QStringLiteral(" Function : DropSAAllAnimalCurrentFarm"));
    DropColumns(QStringLiteral("SA_AllAnimals"), {QStringLiteral("CurrentFarm")});
    DropColumns(QStringLiteral("AUDIT_SA_AllAnimals"), {QStringLiteral("CurrentFarm")});
}

void DropInvStockTakeObservedSOHGColumn()
{
    DropColumns(QStringLiteral("invStockTake"), {QStringLiteral("ObservedSOHG")});
}

void DropOverheadsSpreadMethodColumn()
{
    Trace(QStringLiteral(" Function : DropOverheadsSpreadMethodColumn"));
    DropColumns(QStringLiteral("PdkStats"), {QStringLiteral("SpreadMethod")});
}

void DropHarvestTestsReportAsAvgTypeColumn()
{
    Trace(QStringLiteral(" Function : DropHarvestTestsReportAsAvgTypeColumn"));
    DropColumns(QStringLiteral("HarvestTests"), {QStringLiteral("ReportAsAvgType")});
}

// Columns whose names changed keep their rows: the new column is added and filled before the schema drops the old
// one (the dialect has no column rename).
bool HasColumn(const QString &Table, const QString &Column, bool &TableExists)
{
    std::unique_ptr<TovQuery> q;
    try {
        q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM [%1] WHERE 1 = 0").arg(Table), dbUtil::ooReRaise);
    } catch (const Exception &) {
        TableExists = false;
        return false;
    }
    TableExists = true;
    return q->FindField(Column) != nullptr;
}

void RenameColumn(const QString &Table, const QString &OldName, const QString &NewName, const QString &Type)
{
    bool exists = false;
    // No such table yet: the schema makes it with the new name.
    if (!HasColumn(Table, OldName, exists) || HasColumn(Table, NewName, exists))
        return;
    Trace(QStringLiteral(" Function : RenameColumn %1.%2").arg(Table, OldName));
    dbUtil::ExecSQL(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [%2] %3").arg(Table, NewName, Type));
    dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET [%2] = [%3]").arg(Table, NewName, OldName));
}

// The wool lots and sales take the names the wool windows use.
void RenameWoolColumns()
{
    RenameColumn(QStringLiteral("LS_WoolLots"), QStringLiteral("LotNo"), QStringLiteral("LotNumber"),
                 QStringLiteral("TEXT(20)"));
    RenameColumn(QStringLiteral("LS_WoolLots"), QStringLiteral("WoolSaleID"), QStringLiteral("SummaryID"),
                 QStringLiteral("LONG"));
    RenameColumn(QStringLiteral("LS_WoolSales"), QStringLiteral("WoolSaleID"), QStringLiteral("SaleID"),
                 QStringLiteral("LONG"));
    RenameColumn(QStringLiteral("LS_WoolSales"), QStringLiteral("SaleNo"), QStringLiteral("SaleNumber"),
                 QStringLiteral("TEXT(20)"));
    RenameColumn(QStringLiteral("LS_WoolSales"), QStringLiteral("SaleDate"), QStringLiteral("TheDate"),
                 QStringLiteral("DATETIME"));
}

void RenameLivestockColumns()
{
    RenameColumn(QStringLiteral("LS_MobsList"), QStringLiteral("CategoryID"), QStringLiteral("CatID"),
                 QStringLiteral("LONG"));
    RenameColumn(QStringLiteral("LS_MobsList"), QStringLiteral("IsCurrent"), QStringLiteral("Current"),
                 QStringLiteral("YESNO"));
    RenameColumn(QStringLiteral("LS_Categories"), QStringLiteral("CategoryID"), QStringLiteral("CatID"),
                 QStringLiteral("LONG"));
    RenameColumn(QStringLiteral("LS_SubCats"), QStringLiteral("SubCat"), QStringLiteral("SubCategory"),
                 QStringLiteral("TEXT(50)"));
    // Sub-categories are now kept per client: an old row belongs to its category's client.
    bool exists = false;
    if (!HasColumn(QStringLiteral("LS_SubCats"), QStringLiteral("ClientID"), exists) && exists &&
        HasColumn(QStringLiteral("LS_Categories"), QStringLiteral("CatID"), exists)) {
        Trace(QStringLiteral(" Function : SubCategoryClients"));
        dbUtil::ExecSQL(QStringLiteral("ALTER TABLE [LS_SubCats] ADD COLUMN [ClientID] LONG"));
        dbUtil::ExecSQL(QStringLiteral("UPDATE LS_SubCats SET ClientID = (SELECT Max(LS_Categories.ClientID) FROM "
                                       "LS_Categories WHERE LS_Categories.CatID = LS_SubCats.CatID)"));
    }
}

// A tag row names the animal that took it in AssignedTo.
void RenameAnimalColumns()
{
    RenameColumn(QStringLiteral("SA_VIDList"), QStringLiteral("AnimalID"), QStringLiteral("AssignedTo"),
                 QStringLiteral("LONG"));
}

// Soil and leaf records once had a counter key of their own and numbered sites; they now take the test family's
// shape (a JobNo drawn like every other record's, text sites, items by ID with client and order). The keys are
// copied to their new columns in one transaction per member, so a stop half-way leaves the old shape whole; the
// schema then drops the old columns and turns the sites into text, keeping every row.
void ReshapeTestRecords(const QString &Header, const QString &Master, const QString &OldKey)
{
    bool exists = false;
    const QString detail = Header + QStringLiteral("Det");
    const bool headerOld = HasColumn(Header, OldKey, exists) && !HasColumn(Header, QStringLiteral("JobNo"), exists);
    const bool detailOld = HasColumn(detail, OldKey, exists) && !HasColumn(detail, QStringLiteral("JobNo"), exists);
    if (!headerOld && !detailOld)
        return;
    Trace(QStringLiteral(" Function : ReshapeTestRecords %1").arg(Header));
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        if (headerOld) {
            dbUtil::ExecSQL(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [JobNo] LONG").arg(Header));
            dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET JobNo = [%2]").arg(Header, OldKey));
        }
        if (detailOld) {
            dbUtil::ExecSQL(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [JobNo] LONG").arg(detail));
            dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET JobNo = [%2]").arg(detail, OldKey));
        }
        if (HasColumn(detail, QStringLiteral("TestID"), exists) && !HasColumn(detail, QStringLiteral("ID"), exists)) {
            dbUtil::ExecSQL(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [ID] LONG").arg(detail));
            dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET ID = TestID").arg(detail));
        }
        // Items are read per client and in the list's order: each row takes its record's client and its item's place.
        if (!HasColumn(detail, QStringLiteral("ClientID"), exists)) {
            dbUtil::ExecSQL(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [ClientID] LONG").arg(detail));
            dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET ClientID = (SELECT Max(h.ClientID) FROM [%2] AS h WHERE "
                                           "h.JobNo = [%1].JobNo)")
                                .arg(detail, Header));
        }
        if (!HasColumn(detail, QStringLiteral("UserPick"), exists)) {
            dbUtil::ExecSQL(QStringLiteral("ALTER TABLE [%1] ADD COLUMN [UserPick] LONG").arg(detail));
            dbUtil::ExecSQL(QStringLiteral("UPDATE [%1] SET UserPick = (SELECT Max(m.UserPick) FROM [%2] AS m WHERE "
                                           "m.Id = [%1].ID)")
                                .arg(detail, Master));
        }
        // The numbers drawn from now on stay above the keys kept.
        bool formulae = false;
        HasColumn(QStringLiteral("Formulae"), QStringLiteral("PrimaryId"), formulae);
        if (formulae)
            dbUtil::ExecSQL(QStringLiteral("UPDATE Formulae SET PrimaryId = (SELECT Max(JobNo) + 1 FROM [%1]) WHERE "
                                           "Nz(PrimaryId, 0) <= (SELECT Nz(Max(JobNo), 0) FROM [%1])")
                                .arg(Header));
    });
}

void CloseLocalConfig()
{
    Trace(QStringLiteral("Closing local Config Table"));
    ConfigFiler::CloseConfigDatabase(6);
}

} // namespace

// A database that never had the main schema has no settings table and no old columns to drop; its drops are
// recorded at a later schema application.
bool HasSettingsTable()
{
    TStringList names;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("Config"), false, false, names);
    return names.Count() > 0;
}

void BeforeVEKDDF()
{
    Trace(QStringLiteral("begin Before VEK DDF"));
    try {
        const DataUpdates::TUpdateStepList steps = {
            {QStringLiteral("DropSAAllAnimalFields"), DropSAAllAnimalFields},
            {QStringLiteral("DropSAAllAnimalCurrentFarm"), DropSAAllAnimalCurrentFarm},
            {QStringLiteral("DropInvStockTakeObservedSOHGColumn"), DropInvStockTakeObservedSOHGColumn},
            {QStringLiteral("DropOverheadsSpreadMethodColumn"), DropOverheadsSpreadMethodColumn},
        };
        DropHarvestTestsReportAsAvgTypeColumn();
        RenameLivestockColumns();
        RenameWoolColumns();
        RenameAnimalColumns();
        ReshapeTestRecords(QStringLiteral("SoilRecs"), QStringLiteral("SoilTest"), QStringLiteral("SoilRecID"));
        ReshapeTestRecords(QStringLiteral("LeafRecs"), QStringLiteral("LeafTest"), QStringLiteral("LeafRecID"));
        if (HasSettingsTable())
            DataUpdates::RunSchemaHookSteps(kRoutine, steps, 6, nullptr);
        else
            Trace(QStringLiteral("No settings table yet: a new database has no old columns to drop"));
    } catch (...) {
        CloseLocalConfig();
        Trace(QStringLiteral("end Before VEK DDF"));
        throw;
    }
    CloseLocalConfig();
    Trace(QStringLiteral("end Before VEK DDF"));
}

void BeforeMappingDDF()
{
    CloseLocalConfig();
}

} // namespace PreDDFRoutines
