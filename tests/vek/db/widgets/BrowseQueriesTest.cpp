// The statements of the browse modules against a client database made from the schema: every query of both
// modules opens (those the picker restricts to actual records also with the plan condition in place), and the
// joins, unions and crosstabs that users read give the rows and columns they should.
#include "lib/ovdata/ovData.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/db/widgets/BrowseTestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/Version.h"

#include <gtest/gtest.h>

#include <QListWidget>

#include <memory>

namespace {

// Gives each test both browse modules and a small client: business unit 5 with one farm, two
// paddocks and one wheat crop on the paddock River. Hill has no crop, so records on it show what a
// join gives when no crop is found.
class BrowseQueriesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The modules are made before the rows go in. That is fine because their queries are
        // opened later, in the tests, and read the tables then.
        Module = std::make_unique<TBrowse>();
        LSModule = std::make_unique<TLSBrowse>();
        Exec(QStringLiteral("INSERT INTO Formulae (ClientID) VALUES (5)"));
        // ClientBudget names the business units: ClientID 5 shows as North and 6 as South.
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (5, 'North')"));
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (6, 'South')"));
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 5, 'Home')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk, AArea, DseArea) VALUES "
                            "(10, 1, 5, 'River', 40, 38)"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk, AArea, DseArea) VALUES "
                            "(11, 1, 5, 'Hill', 20, 20)"));
        Exec(QStringLiteral(
            "INSERT INTO CropNames (CropID, ClientID, CropName, CropType) VALUES (1, 5, 'Wheat', 'Cereal')"));
        Exec(QStringLiteral(
            "INSERT INTO CropVarieties (VarietyID, ClientID, CropID, Variety) VALUES (100, 5, 1, 'Mace')"));
        // The figures behind the later totals: costs 1500 + 2500 = 4000, gross margin 27000 - 4000
        // = 23000, yield 90 / 30 = 3 per hectare. Records for paddock 10, season 2007 and crop
        // code A lead to this row and so to Wheat and Mace.
        Exec(QStringLiteral(
            "INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID, VarietyID, Area, TotYield, "
            "TotInc, SeedCost, FertCost, PABRID) VALUES (5, 10, '2007', 'A', 1, 100, 30, 90, 27000, 1500, "
            "2500, 0)"));
    }
    void TearDown() override
    {
        // A runner set by a test captures that test's local variables, so it must not outlive the
        // test.
        BrowseView::SetModalRunner(nullptr);
        // The switches and flags are shared by the whole process; default values are put back so
        // that the next test does not start with this one's.
        BrowseSupport::ModuleSwitches() = BrowseSupport::TModuleSwitches();
        BrowseSupport::ClientFlags() = BrowseSupport::TClientFlags();
        Version::Flags() = Version::TVersionFlags();
        // The modules go before the base fixture is torn down, since their queries work on its
        // database.
        LSModule.reset();
        Module.reset();
        TVekDataFixture::TearDown();
    }

    // Gives the parameters of a query values of their kind: a season for text, 1 otherwise.
    static void FillParams(TovQuery *Query)
    {
        for (int I = 0; I < Query->Params().Count(); ++I) {
            TParam &Param = Query->Params()[I];
            // A parameter of unknown type is treated as text and gets the season too.
            if (Param.DataType() == ftString || Param.DataType() == ftUnknown)
                Param.SetAsString(QStringLiteral("2007"));
            else
                Param.SetAsInteger(1);
        }
    }

    // Opens the query and returns the error text, empty when it opened.
    static QString OpenError(TovQuery *Query)
    {
        // Filling the parameters is inside the try as well, so a value that cannot be set is
        // reported like a failed open. On success the query stays open and the caller closes it.
        try {
            FillParams(Query);
            Query->Open();
            return QString();
        } catch (const std::exception &E) {
            return QString::fromUtf8(E.what());
        } catch (...) {
            // Catches what does not derive from std::exception, so one bad query cannot end the
            // loop over the others.
            return QStringLiteral("unknown error");
        }
    }

    QStringList Titles(TDataSet *DataSet) { return BrowseTestSupport::Titles(DataSet); }

    // The rows of a query as "a|b|c" texts of the named fields.
    static QStringList Rows(TDataSet *DataSet, const QStringList &Fields)
    {
        // Starts from the first row wherever the cursor stands and leaves it at the end. Rows keep
        // the query's order, so callers sort them where that order is not part of the check. A
        // NULL field shows as an empty part between the bars.
        QStringList Result;
        for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
            QStringList Row;
            for (const QString &Field : Fields)
                Row << DataSet->FieldByName(Field)->AsString();
            Result << Row.join(QLatin1Char('|'));
        }
        return Result;
    }

    std::unique_ptr<TBrowse> Module;
    std::unique_ptr<TLSBrowse> LSModule;
};

} // namespace

TEST_F(BrowseQueriesTest, EveryQueryOfBothModulesHasAStatementThatOpens)
{
    // Pairs a module's query names with its lookup, so one loop can serve both module types.
    struct TModule {
        const char *Name;
        QStringList Queries;
        std::function<TovQuery *(const QString &)> Query;
    };
    const QList<TModule> Modules = {
        {"TBrowse", Module->QueryNames(), [this](const QString &N) { return Module->Query(N); }},
        {"TLSBrowse", LSModule->QueryNames(), [this](const QString &N) { return LSModule->Query(N); }}};
    int Opened = 0;
    for (const TModule &M : Modules) {
        for (const QString &Name : M.Queries) {
            TovQuery *Query = M.Query(Name);
            // A missing query ends the test here because the next lines use the pointer.
            ASSERT_NE(Query, nullptr) << M.Name << '.' << qPrintable(Name);
            // The expectation reports and the loop moves on, so one run names every query without
            // a statement and every one that fails to open.
            EXPECT_FALSE(Query->SQLText().trimmed().isEmpty())
                << M.Name << '.' << qPrintable(Name) << " has no statement";
            if (Query->SQLText().trimmed().isEmpty())
                continue;
            const QString Error = OpenError(Query);
            EXPECT_TRUE(Error.isEmpty()) << M.Name << '.' << qPrintable(Name) << ": " << qPrintable(Error);
            if (Error.isEmpty()) {
                ++Opened;
                // A statement that opens must also give columns.
                EXPECT_GT(Query->FieldCount(), 0) << qPrintable(Name);
            }
            Query->Close();
        }
    }
    // A fixed total, to be changed whenever a query is added or removed. Without it a module that
    // listed too few names would still pass the loop.
    EXPECT_EQ(Opened, 153);
    // Every statement written belongs to a query of its module.
    for (const QString &Name : BrowseQueries::KnownBrowseNames())
        EXPECT_NE(Module->Query(Name), nullptr) << qPrintable(Name);
    for (const QString &Name : BrowseQueries::KnownLSBrowseNames())
        EXPECT_NE(LSModule->Query(Name), nullptr) << qPrintable(Name);
}

TEST_F(BrowseQueriesTest, EveryPickerEntryBrowsesItsQueryActualEntriesWithThePlanCondition)
{
    // The flags are set before the form is filled, since the list of entries depends on them.
    Version::Flags().UseLivestock = true;
    BrowseSupport::ClientFlags().HasCottonCrops = true;
    BrowseSupport::ClientFlags().ProjectsFeature = true;
    int Browsed = 0;
    int Actuals = 0;
    for (bool Viticulture : {false, true}) {
        BrowseSupport::ClientFlags().ViticultureOnly = Viticulture;
        // A new form for each pass, so that the list is built under the current viticulture flag.
        TPickBrowseForm Form;
        Form.FillEntries();
        // Guards against a nearly empty list, for which the loop below would check next to
        // nothing.
        ASSERT_GT(Form.TableList()->count(), 20);
        for (int Row = 0; Row < Form.TableList()->count(); ++Row) {
            QListWidgetItem *Item = Form.TableList()->item(Row);
            auto *Entry = static_cast<TPickBrowseObj *>(Global::ItemObject(Item));
            ASSERT_NE(Entry, nullptr);
            if (!Entry->Query) // the livestock data module's queries are not part of these modules
                continue;
            // The click handler browses the current row, so the row is selected first.
            Form.TableList()->setCurrentRow(Row);
            // Stays false if the click never gets as far as showing the view, and the check below
            // then fails.
            bool Open = false;
            QString Shown;
            // Runs in place of the modal window, at the moment a user would see it, and notes
            // whether the query is open and which statement it carries.
            BrowseView::SetModalRunner([&](TBrowseViewForm &) {
                Open = Entry->Query->Active();
                Shown = Entry->Query->SQLText();
            });
            // MessageOf gives this fixed text when nothing is thrown; otherwise the comparison
            // fails and shows the error.
            const QString Message = TestSupport::MessageOf([&] { Form.DoBrowseClick(); });
            EXPECT_EQ(Message, QStringLiteral("<no exception>")) << qPrintable(Item->text());
            EXPECT_TRUE(Open) << qPrintable(Item->text());
            // PABRID 0 marks an actual record, so an entry restricted to actuals must carry this
            // condition in the statement it shows.
            if (Entry->ActualsOnly) {
                EXPECT_TRUE(Shown.contains(QStringLiteral("(PABRID = 0)"))) << qPrintable(Item->text());
                ++Actuals;
            }
            ++Browsed;
        }
    }
    // Counts both passes together, so entries skipped for want of a query cannot quietly become
    // the majority.
    EXPECT_GT(Browsed, 60);
    // 24 entries restrict to actual records; the viticulture-only pass drops the sowing records (annual crops).
    EXPECT_EQ(Actuals, 24 + 23);
}

TEST_F(BrowseQueriesTest, TestResultsCrosstabHasOneRowPerSampleAndColumnsNamedByItem)
{
    Exec(QStringLiteral("INSERT INTO LeafTest (Id, LongName, ShortName) VALUES (7, 'Nitrogen', 'N')"));
    // No short name: the column title then falls back to the first six letters of the long name,
    // Potass.
    Exec(QStringLiteral("INSERT INTO LeafTest (Id, LongName, ShortName) VALUES (8, 'Potassium', NULL)"));
    Exec(QStringLiteral("INSERT INTO SoilList (SoilID, Soil) VALUES (3, 'Loam')"));
    Exec(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (4, 'Flowering')"));
    // The full sample: crop code A on River leads to Wheat and Mace, and soil and growth stage are
    // set.
    Exec(
        QStringLiteral("INSERT INTO LeafRecs (JobNo, ClientID, PdkID, [Year], CropCode, TheDate, Site, SoilTypeID, "
                       "GrowthID) VALUES (1, 5, 10, '2007', 'A', 39000, 1, 3, 4)"));
    // The sparse sample: the whole-paddock code # on Hill, without soil or growth stage. It must
    // still give a row.
    Exec(QStringLiteral("INSERT INTO LeafRecs (JobNo, ClientID, PdkID, [Year], CropCode, TheDate, Site) VALUES "
                        "(2, 5, 11, '2007', '#', 39001, 2)"));
    // The second sample has no potassium result, so its cell in that column stays empty.
    for (const char *Row : {"(1, 7, 3.5)", "(1, 8, 1.25)", "(2, 7, 4)"})
        Exec(QStringLiteral("INSERT INTO LeafRecsDet (JobNo, ID, Result) VALUES ") + QLatin1String(Row));
    TovQuery *Query = Module->Query(QStringLiteral("LeafRecs"));
    Query->Open();
    // Titles carry ~ where a field name has a space, as in Growth~Stage. The last two columns come
    // from the test items, not from a fixed list.
    EXPECT_EQ(Titles(Query),
              (QStringList{QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Date"),
                           QStringLiteral("Season"), QStringLiteral("Crop"), QStringLiteral("Variety"),
                           QStringLiteral("Zone"), QStringLiteral("Site"), QStringLiteral("Growth~Stage"),
                           QStringLiteral("N"), QStringLiteral("Potass")}));
    // The crosstab fields are named by the item's number, 7 and 8, while their titles show the
    // item's name.
    QStringList Samples =
        Rows(Query, {QStringLiteral("Paddock"), QStringLiteral("Crop"), QStringLiteral("Variety"),
                     QStringLiteral("Zone"), QStringLiteral("Growth Stage"), QStringLiteral("7"), QStringLiteral("8")});
    Samples.sort();
    // One row per sample although the first has two results. In the Hill row crop, variety, zone
    // and growth stage are empty, then comes 4 for nitrogen and nothing for potassium.
    EXPECT_EQ(Samples,
              (QStringList{QStringLiteral("Hill|||||4|"), QStringLiteral("River|Wheat|Mace|Loam|Flowering|3.5|1.25")}));
}

TEST_F(BrowseQueriesTest, StaffCostsOfActualMachineryJobsHaveOneColumnPerStaffMember)
{
    Exec(QStringLiteral("INSERT INTO labrlistunique (labrid, labrname) VALUES (1, 'Ann Lee')"));
    Exec(QStringLiteral("INSERT INTO labrlistunique (labrid, labrname) VALUES (2, 'Bob')"));
    Exec(QStringLiteral("INSERT INTO WorkList (MethodID, ClientID, Method, Manual) VALUES (50, 5, 'Seeder', 0)"));
    // Job 1 actual with two staff lines for Ann and one for Bob; job 2 a plan.
    Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MethodID, "
                        "WorkRecsKey) VALUES (5, 1, 10, '2007', 'A', 39000, 0, 50, 900)"));
    // PABRID -1 makes this job a plan. It has its own WorkRecsKey, which ties the staff line of
    // 999 to it.
    Exec(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, MethodID, "
                        "WorkRecsKey) VALUES (5, 2, 10, '2007', 'A', 39010, -1, 50, 901)"));
    // Staff lines belong to a job through WorkRecsKey, the first number. Ann's two lines on job 1
    // add up to 120.
    for (const char *Row : {"(900, 1, 100)", "(900, 1, 20)", "(900, 2, 60)", "(901, 2, 999)"})
        Exec(QStringLiteral("INSERT INTO LabrRecs (WorkRecsKey, LabrID, TotalCost) VALUES ") + QLatin1String(Row));
    TovQuery *Query = Module->Query(QStringLiteral("WorkRecsLabour"));
    Query->Open();
    // One row for the one actual job, not one for each staff line. The field checks below read the
    // current row and need it to exist.
    ASSERT_EQ(Query->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(Query->FieldByName(QStringLiteral("Ann Lee"))->AsFloat(), 120);
    // Would be 1059 if the plan's staff line were added to Bob's 60.
    EXPECT_DOUBLE_EQ(Query->FieldByName(QStringLiteral("Bob"))->AsFloat(), 60);
    EXPECT_EQ(Query->FieldByName(QStringLiteral("Method"))->AsString(), QStringLiteral("Seeder"));
    // The field is found by the plain name, while its title has ~ for the space.
    EXPECT_TRUE(Titles(Query).contains(QStringLiteral("Ann~Lee")));
}

TEST_F(BrowseQueriesTest, CropSeasonTotalsAndProjectsPerBusinessUnit)
{
    TovQuery *Crops = Module->Query(QStringLiteral("CropStats"));
    Crops->Open();
    ASSERT_EQ(Crops->RecordCount(), 1);
    // The crop row holds ClientID 5; the name comes from ClientBudget.
    EXPECT_EQ(Crops->FieldByName(QStringLiteral("BusinessUnit"))->AsString(), QStringLiteral("North"));
    EXPECT_EQ(Crops->FieldByName(QStringLiteral("Crop"))->AsString(), QStringLiteral("Wheat"));
    // Seed 1500 plus fertiliser 2500. The cost columns left out of the crop row are NULL and must
    // not turn the total into NULL.
    EXPECT_DOUBLE_EQ(Crops->FieldByName(QStringLiteral("Total Costs"))->AsFloat(), 4000);
    EXPECT_DOUBLE_EQ(Crops->FieldByName(QStringLiteral("Gross Margin"))->AsFloat(), 23000);
    TovQuery *PerHa = Module->Query(QStringLiteral("CropstatsPerHa"));
    PerHa->Open();
    // Divided by the crop's area of 30, not by the paddock's 40, which would give 2.25.
    EXPECT_DOUBLE_EQ(PerHa->FieldByName(QStringLiteral("Yield/Ha"))->AsFloat(), 3);
    EXPECT_DOUBLE_EQ(PerHa->FieldByName(QStringLiteral("Gross Margin/Ha"))->AsFloat(), 23000.0 / 30);

    // A plain project once without a business unit; a capital project once per business unit it is linked to.
    Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ProjectName, IsCapex) VALUES (1, 'Fencing', 0)"));
    Exec(QStringLiteral("INSERT INTO Projects (ProjectID, ProjectName, IsCapex) VALUES (2, 'Bore', -1)"));
    // The bore is linked to both business units, the fencing to none.
    Exec(QStringLiteral("INSERT INTO ClientProjects (ClientID, ProjectID) VALUES (6, 2)"));
    Exec(QStringLiteral("INSERT INTO ClientProjects (ClientID, ProjectID) VALUES (5, 2)"));
    TovQuery *Projects = Module->Query(QStringLiteral("Projects"));
    Projects->Open();
    QStringList Found = Rows(Projects, {QStringLiteral("ProjectName"), QStringLiteral("BusinessUnit")});
    Found.sort();
    // The bore shows twice, once for each link, and the fencing still appears, with an empty
    // business unit.
    EXPECT_EQ(Found,
              (QStringList{QStringLiteral("Bore|North"), QStringLiteral("Bore|South"), QStringLiteral("Fencing|")}));
}

TEST_F(BrowseQueriesTest, ListsFilterTheirRowsAndNameWhatTheyPointAt)
{
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit) VALUES (3, 'L')"));
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit) VALUES (4, 'each')"));
    Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit) VALUES (5, 'kg')"));
    // Type 2 is what the chemical list below picks out. With no sundry unit the purchase unit, L,
    // is shown.
    Exec(
        QStringLiteral("INSERT INTO Consumables (ConID, ClientID, Consumable, Type, PurchUnits, SundUnitId) VALUES "
                       "(1, 5, 'Glyphosate', 2, 3, NULL)"));
    // Twine has both a purchase unit (L) and a sundry unit (each), so the result tells which of
    // the two was used.
    Exec(
        QStringLiteral("INSERT INTO Consumables (ConID, ClientID, Consumable, Type, PurchUnits, SundUnitId) VALUES "
                       "(2, 5, 'Twine', 4, 3, 4)"));
    Exec(QStringLiteral(
        "INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, Cost) VALUES (5, 2, 39000, 10, 2.5)"));
    Exec(
        QStringLiteral("INSERT INTO Inventory (ClientID, ConID, TheDate, Quantity, Cost) VALUES (5, 1, 39001, 20, 8)"));
    Exec(QStringLiteral("INSERT INTO CropNames (CropID, ClientID, CropName, HarvestUnit) VALUES (2, 5, 'Oats', 5)"));
    Exec(QStringLiteral(
        "INSERT INTO CropVarieties (VarietyID, ClientID, CropID, Variety) VALUES (200, 5, 2, 'Yarran')"));
    // Produce is stored with a VarietyID and no ConID, so its name and unit have to come through
    // the variety and its crop.
    Exec(QStringLiteral(
        "INSERT INTO Inventory (ClientID, VarietyID, TheDate, Quantity, Cost) VALUES (5, 200, 39002, 4, 300)"));

    // The unit of an inventory row: the sundry unit for a sundry, the purchase unit for other consumables, the
    // harvest unit for produce.
    TovQuery *Inventory = Module->Query(QStringLiteral("InventoryRecords"));
    Inventory->Open();
    QStringList Units = Rows(Inventory, {QStringLiteral("DisplayItem"), QStringLiteral("Unit")});
    Units.sort();
    // Twine shows each, not L, and the produce row joins crop and variety into one name.
    EXPECT_EQ(Units, (QStringList{QStringLiteral("Glyphosate|L"), QStringLiteral("Oats : Yarran|kg"),
                                  QStringLiteral("Twine|each")}));

    TovQuery *Chemicals = Module->Query(QStringLiteral("ChemList"));
    Chemicals->Open();
    // Twine is left out because it is of another type.
    EXPECT_EQ(Rows(Chemicals, {QStringLiteral("Chemical"), QStringLiteral("Purchase Unit")}),
              QStringList{QStringLiteral("Glyphosate|L")});

    Exec(QStringLiteral(
        "INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor, Is_Client, HarvestDestination) "
        "VALUES (1, 5, 'Agri Store', -1, 0, 0)"));
    // This contact is both a client and a harvest destination, and no vendor.
    Exec(QStringLiteral(
        "INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor, Is_Client, HarvestDestination) "
        "VALUES (2, 5, 'Grain Co', 0, -1, -1)"));
    // Neither vendor nor client, so this contact must show up in neither list.
    Exec(QStringLiteral(
        "INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Vendor, Is_Client, HarvestDestination) "
        "VALUES (3, 5, 'Cousin', 0, 0, 0)"));
    TovQuery *Contacts = Module->Query(QStringLiteral("VendorsAndCustomers"));
    Contacts->Open();
    QStringList Names = Rows(Contacts, {QStringLiteral("Supplier")});
    Names.sort();
    // Being a vendor or a client is enough to be listed; nobody here is both.
    EXPECT_EQ(Names, (QStringList{QStringLiteral("Agri Store"), QStringLiteral("Grain Co")}));
    TovQuery *Acquirers = Module->Query(QStringLiteral("Acquirers"));
    Acquirers->Open();
    // The vendor alone does not count as an acquirer.
    EXPECT_EQ(Rows(Acquirers, {QStringLiteral("Acquirer")}), QStringList{QStringLiteral("Grain Co")});
}

TEST_F(BrowseQueriesTest, MobListsCountTheCurrentStocking)
{
    // DSE is the rate for one head, multiplied by the tally in the last check.
    Exec(QStringLiteral("INSERT INTO LS_Categories (CatID, Category, DSE) VALUES (1, 'Sheep', 1.5)"));
    Exec(
        QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CatID, [Current], TransferedIN) VALUES "
                       "(5, 1, 'EWES', 1, -1, 0)"));
    // This mob is not current, so it must not appear as a row in the full list.
    Exec(
        QStringLiteral("INSERT INTO LS_MobsList (ClientID, MobID, MobCode, CatID, [Current], TransferedIN) VALUES "
                       "(5, 2, 'OLD', 1, 0, 0)"));
    // Ewes now in two paddocks, and a closed row of earlier stocking.
    for (const char *Row : {"(5, 1, 10, 39000, 200, -1)", "(5, 1, 11, 39000, 50, -1)", "(5, 1, 10, 38000, 400, 0)"})
        Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, MobID, PdkID, InDate, Tally, [Current]) VALUES ") +
             QLatin1String(Row));
    TovQuery *Full = LSModule->Query(QStringLiteral("LS_MobsListFull"));
    Full->Open();
    // 200 + 50 from the two open stocking rows. With the closed row of 400 the tally would be 650.
    // The mob in two paddocks is still one row.
    EXPECT_EQ(Rows(Full, {QStringLiteral("MobCode"), QStringLiteral("Category"), QStringLiteral("Tally")}),
              QStringList{QStringLiteral("EWES|Sheep|250")});
    TovQuery *Numbers = LSModule->Query(QStringLiteral("JustCategories"));
    Numbers->Open();
    // Per category the same 250 head, and 250 * 1.5 = 375 DSEs.
    EXPECT_EQ(Rows(Numbers, {QStringLiteral("Category"), QStringLiteral("Tally"), QStringLiteral("DSEs")}),
              QStringList{QStringLiteral("Sheep|250|375")});
}

TEST_F(BrowseQueriesTest, RecordQueriesNameWhatWasAppliedAndTheCrop)
{
    // Both records below point at this consumable by ConID 3, which supplies the name in the
    // Fertiliser column.
    Exec(QStringLiteral("INSERT INTO Consumables (ConID, ClientID, Consumable, Type) VALUES (3, 5, 'Urea', 1)"));
    // On the wheat crop, and on the whole paddock (no crop).
    Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, Rate) "
                        "VALUES (5, 7, 10, '2007', 'A', 39000, 0, 3, 80)"));
    // Crop code # matches no crop row of its own, so the general list has to keep the record
    // without a crop.
    Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, TheDate, PABRID, ConID, Rate) "
                        "VALUES (5, 8, 10, '2007', '#', 39001, 0, 3, 50)"));
    TovQuery *All = Module->Query(QStringLiteral("FertRecs"));
    All->Open();
    // The rows are compared without sorting, so their order is checked too. The whole-paddock
    // record ends in two empty parts, for crop and variety.
    EXPECT_EQ(Rows(All, {QStringLiteral("Fertiliser"), QStringLiteral("Rate"), QStringLiteral("Crop"),
                         QStringLiteral("Variety")}),
              (QStringList{QStringLiteral("Urea|80|Wheat|Mace"), QStringLiteral("Urea|50||")}));
    // Unlike the general list, this one ties records to crops. Job 7 matches by its code A, and
    // job 8 comes in through the one crop on River in 2007.
    TovQuery *Cropped = Module->Query(QStringLiteral("CropFertHist"));
    Cropped->Open();
    // A record on the whole paddock counts for each crop of its paddock-season.
    EXPECT_EQ(Rows(Cropped, {QStringLiteral("JobNo")}), (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
}
