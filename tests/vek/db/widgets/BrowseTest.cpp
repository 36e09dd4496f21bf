// The table browse modules and the data-table picker: crosstab titles from master lists, hidden and two-line
// columns, the general column rules, the calculated columns, the picker's entries per edition and switches, and
// browsing an entry (actual records only, the caller's SQL put back), down to the browse window itself.
#include "lib/ovdata/ovData.h"
#include "platform/db/MemTable.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/DBGridExport.h"
#include "platform/dbcontrols/FilterDialog.h"
#include "vek/base/Registry.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/db/widgets/BrowseTestSupport.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

#include <memory>

namespace {

// A memory table with data fields (name, type) and float calculated fields filled by a handler.
std::unique_ptr<TMemTable> MakeTable(const QList<QPair<QString, TFieldType>> &Fields, const QStringList &Calculated,
                                     TDataSetNotifyEvent OnCalc)
{
    // The table is put together before CreateTable: stored columns as field definitions,
    // calculated ones as attached fields, then the handler. It comes back empty, so callers append
    // records or work on the fields alone. Callers with no calculated columns pass an empty list
    // and a null handler.
    auto Table = std::make_unique<TMemTable>();
    for (const auto &F : Fields)
        Table->FieldDefs().Add(F.first, F.second, F.second == ftString ? 40 : 0);
    // A calculated column is made by hand as a field of kind fkCalculated and handed over to the
    // table, which owns it from then on. It has no field definition, so AppendRecord takes no
    // value for it.
    for (const QString &Name : Calculated) {
        auto Field = std::make_unique<TFloatField>(Name);
        Field->SetFieldKind(fkCalculated);
        TField::Attach(std::move(Field), Table.get());
    }
    // The handler is in place before a caller can append a record, so the calculated columns are
    // filled from the first record on.
    Table->OnCalcFields = std::move(OnCalc);
    Table->CreateTable();
    return Table;
}

// Reads the current record. The tests call it straight after AppendRecord, which leaves the new
// record current. The field must exist, since the result is used without a check.
double F(TDataSet *D, const char *Name)
{
    return D->FieldByName(QString::fromLatin1(Name))->AsFloat();
}

// Holds one instance of both browse modules for each test and puts back the process-wide state the
// tests change: services, switches, edition flags and units. A test that changes a global which
// TearDown doesn't name has to reset it itself, as two tests here do with scope guards.
class BrowseTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because the modules' queries and the Exec below need its
        // client database.
        TVekDataFixture::SetUp();
        // The metric setting and the browse services are copied before a test can overwrite them,
        // so TearDown restores what was there instead of assuming a default.
        m_metric = Units::UseMetricUnits;
        m_browseServices = Registry::Entry<BrowseView::TBrowseServices>();
        Module = std::make_unique<TBrowse>();
        LSModule = std::make_unique<TLSBrowse>();
        // Client 5 is the client that the farm, paddock, application and planting rows in these
        // tests carry.
        Exec(QStringLiteral("INSERT INTO Formulae (ClientID) VALUES (5)"));
    }
    void TearDown() override
    {
        // The runners and services hold lambdas that capture a test's locals by reference. Left
        // installed, they would point at dead variables when the next test calls them.
        BrowseView::SetModalRunner(nullptr);
        // This service set gets its saved copy back, whereas the browse-support services below are
        // replaced by an empty set.
        Registry::Entry<BrowseView::TBrowseServices>() = m_browseServices;
        Registry::Entry<PickBrowse::TModalRunner>() = nullptr;
        Registry::Entry<BrowseSupport::TServices>() = BrowseSupport::TServices();
        BrowseSupport::ModuleSwitches() = BrowseSupport::TModuleSwitches();
        BrowseSupport::ClientFlags() = BrowseSupport::TClientFlags();
        Version::Flags() = Version::TVersionFlags();
        // The livestock switches as the option loading leaves them by default.
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        // A default-made flags object is not enough: breeding and wool are switched on explicitly
        // here, and PickerEntriesFollowEditionSwitchesAndClient does the same before its cases.
        ProgramOptions::Flags().LSBreeding = ProgramOptions::Flags().WoolSystem = true;
        Version::ResetCompanySettings();
        Units::UseMetricUnits = m_metric;
        Units::DestroyUnitsList();
        // The modules go in the reverse order of their making and before the base fixture's own
        // teardown, because their queries stand on the client database.
        LSModule.reset();
        Module.reset();
        TVekDataFixture::TearDown();
    }

    // Two crops and two nutrients for the crosstab. Wheat has both nutrients (21 and 3, so 24 in
    // total), while Canola has nutrient 17 alone, which leaves its cell for nutrient 18 without a
    // value.
    void AddCropNutrients()
    {
        Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (17, 'Nitrogen', 'N')"));
        // The missing short name forces the fallback to the long name, which is longer than six
        // characters so that the cut shows.
        Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES "
                            "(18, 'Phosphorus  pentoxide', NULL)"));
        Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName, CropType) VALUES (1, 'Wheat', 'Cereal')"));
        Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName, CropType) VALUES (2, 'Canola', 'Oilseed')"));
        Exec(QStringLiteral("INSERT INTO CropNutrientRemoval (CropID, NutrientID, Amount) VALUES (1, 17, 21)"));
        Exec(QStringLiteral("INSERT INTO CropNutrientRemoval (CropID, NutrientID, Amount) VALUES (1, 18, 3)"));
        Exec(QStringLiteral("INSERT INTO CropNutrientRemoval (CropID, NutrientID, Amount) VALUES (2, 17, 40)"));
    }

    // One farm and one paddock with four application jobs. Jobs 1, 2 and 4 have PABRID 0 and job 3
    // has PABRID 4; jobs 1 and 2 are in season 2007 on crop A, and job 4 has the crop code '#'.
    // The row counts 3, 2 and 1 in the browsing tests rest on this mix, so a changed row changes
    // them too.
    void AddRecords()
    {
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 5, 'Home')"));
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk) VALUES (10, 1, 5, 'River')"));
        // Two actual applications on a crop, one on the whole paddock and one planned (PABRID 4).
        for (const char *Row : {"(5, 1, 10, '2007', 'A', 12.5, 39000, 0)", "(5, 2, 10, '2007', 'A', 12.5, 39010, 0)",
                                "(5, 3, 10, '2008', 'A', 12.5, 39400, 4)", "(5, 4, 10, '2008', '#', 30, 39420, 0)"})
            Exec(QStringLiteral("INSERT INTO FertRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID) "
                                "VALUES ") +
                 QLatin1String(Row));
    }

    QStringList Titles(TDataSet *DataSet) { return BrowseTestSupport::Titles(DataSet); }

    // While these live, the global pointers Browse and LSBrowse refer to them, as the first test
    // checks.
    std::unique_ptr<TBrowse> Module;
    std::unique_ptr<TLSBrowse> LSModule;

private:
    bool m_metric = true;
    BrowseView::TBrowseServices m_browseServices;
};

} // namespace

TEST_F(BrowseTest, ModulesHoldEveryQueryUnopenedOnTheClientDatabase)
{
    // SetUp makes the modules without touching these pointers itself, yet they already name the
    // fixture's instances.
    EXPECT_EQ(Browse, Module.get());
    EXPECT_EQ(LSBrowse, LSModule.get());
    // The exact counts pin the set of queries: adding or dropping one in a module means changing
    // the number here.
    EXPECT_EQ(Module->QueryNames().size(), 123);
    EXPECT_EQ(LSModule->QueryNames().size(), 30);
    for (const QString &Name : Module->QueryNames()) {
        TovQuery *Query = Module->Query(Name);
        // An assertion rather than an expectation, because the next lines use the pointer. The
        // name in the message tells which query was missing.
        ASSERT_NE(Query, nullptr) << qPrintable(Name);
        EXPECT_FALSE(Query->Active());
        EXPECT_EQ(Query->DatabaseName(), QStringLiteral("VekLocal"));
    }
    // The lower-case name finds the same query as CropNutrients. The tag is what DatasetAfterOpen
    // goes by when it picks column rules, so a wrong tag here would show up as wrong titles; 0
    // leaves a query out of the tagged rules.
    EXPECT_EQ(Module->Query(QStringLiteral("cropnutrients"))->Tag(), 102);
    EXPECT_EQ(Module->Query(QStringLiteral("WorkRecsLabour"))->Tag(), 104);
    EXPECT_EQ(Module->Query(QStringLiteral("BudRecsBrowse"))->Tag(), 110);
    EXPECT_EQ(Module->Query(QStringLiteral("FertRecs"))->Tag(), 0);
    // An unknown name gives a null pointer, not an exception, so a caller has to check before
    // using the result.
    EXPECT_EQ(Module->Query(QStringLiteral("NoSuchQuery")), nullptr);
    EXPECT_NE(LSModule->Query(QStringLiteral("CapWeights")), nullptr);
}

// The statements are set as each query is first asked for: in any case of its name, once, so that what a caller
// then sets stays.
TEST_F(BrowseTest, AQueryHasItsStatementFromItsFirstUse)
{
    // Blanks and line ends around a statement don't count in the comparisons.
    const auto Text = [](TovQuery *Query) { return Query->SQLText().trimmed(); };
    TovQuery *Fert = Module->Query(QStringLiteral("fertrecs"));
    // Checked apart from the equality below, which would also hold if both texts were empty.
    EXPECT_FALSE(Text(Fert).isEmpty());
    EXPECT_EQ(Text(Fert), BrowseQueries::BrowseSQL(QStringLiteral("FertRecs")).trimmed());
    EXPECT_EQ(Text(LSModule->Query(QStringLiteral("CapWeights"))),
              BrowseQueries::LSBrowseSQL(QStringLiteral("CapWeights")).trimmed());
    // The query is changed under one spelling of its name and asked for again under another.
    // Getting the changed text back shows that both spellings lead to one object and that a later
    // request doesn't load the statement again.
    Fert->SetSQL(QStringLiteral("SELECT FertRecs.JobNo FROM FertRecs"));
    EXPECT_EQ(Text(Module->Query(QStringLiteral("FertRecs"))), QStringLiteral("SELECT FertRecs.JobNo FROM FertRecs"));
    // A query given calculated columns as the module is made has its statement too.
    TovQuery *Machines = Module->Query(QStringLiteral("Machines"));
    EXPECT_FALSE(Text(Machines).isEmpty());
    EXPECT_EQ(Text(Machines), BrowseQueries::BrowseSQL(QStringLiteral("Machines")).trimmed());
}

TEST_F(BrowseTest, EveryWrittenStatementOpensOnTheClientDatabase)
{
    // The rows go in first because a crosstab takes its columns from the data: nutrients 17 and 18
    // become columns of CropNutrients.
    AddCropNutrients();
    AddRecords();
    int Written = 0;
    for (const QString &Name : Module->QueryNames()) {
        TovQuery *Query = Module->Query(Name);
        // Queries without a statement are passed over and not counted, since there is nothing to
        // open.
        if (Query->SQLText().trimmed().isEmpty())
            continue;
        ++Written;
        // A statement that fails to open is reported by name and the loop goes on, so one run
        // shows all the broken ones.
        EXPECT_NO_THROW(Query->Open()) << qPrintable(Name);
        Query->Close();
    }
    // A floor on the count, so the test can't pass merely because the statements came back empty
    // and were skipped.
    EXPECT_GE(Written, 16);
}

TEST_F(BrowseTest, CrosstabColumnsAreTitledWithTheMasterListsShortNames)
{
    AddCropNutrients();
    // Opening the query is enough to apply the column rules; unlike the tests on memory tables,
    // this one doesn't call DatasetAfterOpen.
    TovQuery *Query = Module->Query(QStringLiteral("CropNutrients"));
    Query->Open();
    // Nutrient 17 by its short name, 18 (no short name) by the first six characters of its long name; a title
    // with a blank becomes two lines; the crop ID is hidden.
    EXPECT_EQ(Titles(Query), (QStringList{QStringLiteral("Crop"), QStringLiteral("Crop~Type"),
                                          QStringLiteral("Total~Units"), QStringLiteral("N"), QStringLiteral("Phosph")}));
    // The hidden column is still a field of the query and can be read by name; it is just missing
    // from the titles above.
    EXPECT_FALSE(Query->FieldByName(QStringLiteral("CropID"))->Visible());
    for (int I = 0; I < Query->FieldCount(); ++I)
        EXPECT_TRUE(Query->Field(I)->ReadOnly());
    Query->Locate(QStringLiteral("Crop"), QStringLiteral("Wheat"));
    // The crosstab's fields are named by nutrient ID. The short name is no more than the display
    // label, so code has to look the field up as "17" and not as "N".
    EXPECT_EQ(Query->FieldByName(QStringLiteral("17"))->AsFloat(), 21);
    // The row total adds the nutrients of the crop: 21 + 3 = 24.
    EXPECT_EQ(Query->FieldByName(QStringLiteral("Total Units"))->AsFloat(), 24);
}

// Runs the column rules on one-column tables, so that a case depends on nothing but the tag, the
// field name and the label.
TEST_F(BrowseTest, TagColumnRules)
{
    struct TCase {
        const char *Name;
        int Tag;
        const char *Field;
        const char *Label; // as titled by the query
        const char *Title; // after the rules; empty when hidden
    };
    // The same field can fare differently by tag: CropCode is hidden under 102 and kept under 101.
    // In "Total cost ha" the first blank becomes the line break '~' and the second stays, while
    // the blank at the end of "Area " breaks nothing. A numeric label that finds no master record
    // becomes "na", and under tag 0 even the blank in "Total Units" stays.
    const TCase Cases[] = {
        {"farm keeps its title", 102, "Farm", "Farm", "Farm"},
        {"crop code hidden for nutrients", 102, "CropCode", "CropCode", ""},
        {"crop code kept for targets", 101, "CropCode", "CropCode", "CropCode"},
        {"ID hidden (inside the hidden names)", 101, "ID", "ID", ""},
        {"pdk ID hidden", 106, "PdkID", "PdkID", ""},
        {"trailing blank kept", 102, "Area", "Area ", "Area "},
        {"first blank of three words", 102, "Desc", "Total cost ha", "Total~cost ha"},
        {"unknown ID", 102, "99", "99", "na"},
        {"no master list above 110", 111, "17", "17", "na"},
        {"plain query left alone", 0, "Total", "Total Units", "Total Units"},
    };
    for (const TCase &Case : Cases) {
        // The table has no records, since the rules work on the fields. Every column is a string,
        // whatever its name suggests.
        auto Table = MakeTable({{QString::fromLatin1(Case.Field), ftString}}, {}, nullptr);
        Table->SetTag(Case.Tag);
        Table->Field(0)->SetDisplayLabel(QString::fromLatin1(Case.Label));
        // Called by hand, as MakeTable doesn't connect the table to the module.
        Module->DatasetAfterOpen(Table.get());
        const QString Expected = QString::fromLatin1(Case.Title);
        EXPECT_EQ(Table->Field(0)->Visible(), !Expected.isEmpty()) << Case.Name;
        // A hidden column's label is left unchecked, because nobody sees it.
        if (!Expected.isEmpty()) {
            EXPECT_EQ(Table->Field(0)->DisplayLabel(), Expected) << Case.Name;
        }
    }
}

TEST_F(BrowseTest, GeneralColumnRules)
{
    // The caption service acts as a gate: its word "Overheads" appears in no expected label, but
    // with the service taken away at the end the other-cost terms are no longer applied.
    Registry::Entry<BrowseSupport::TServices>().OtherCostsCaption = [] { return QStringLiteral("Overheads"); };
    // The added star marks the labels that went through this service, which makes it plain which
    // columns the rule picks.
    Registry::Entry<BrowseSupport::TServices>().ApplyOtherCostTerms = [](const QString &Label) {
        return QString(Label + QStringLiteral(" *"));
    };
    Registry::Entry<BrowseSupport::TServices>().ToMeasurementSystem = [](const QString &Label) {
        return QString(Label).replace(QStringLiteral("/Ha"), QStringLiteral("/Ac"));
    };
    for (bool Enterprise : {false, true}) {
        // The flag is set before DatasetAfterOpen, which reads it when deciding about the business
        // unit column.
        Version::Flags().EnterpriseOrMidTier = Enterprise;
        auto Table = MakeTable({{QStringLiteral("ClientID"), ftInteger},
                                {QStringLiteral("BusinessUnit"), ftString},
                                {QStringLiteral("OtherCosts"), ftFloat},
                                {QStringLiteral("Other Income"), ftFloat},
                                {QStringLiteral("Cost/Ha"), ftFloat},
                                {QStringLiteral("Other"), ftFloat}},
                               {}, nullptr);
        // The column starts out opposite to the expected result, so the check fails if the rule
        // leaves the visibility alone.
        Table->FieldByName(QStringLiteral("BusinessUnit"))->SetVisible(!Enterprise);
        Module->DatasetAfterOpen(Table.get());
        EXPECT_FALSE(Table->FieldByName(QStringLiteral("ClientID"))->Visible());
        EXPECT_EQ(Table->FieldByName(QStringLiteral("BusinessUnit"))->Visible(), Enterprise);
        // "OtherCosts" and "Other Income" count as other-cost labels, while the bare word "Other"
        // further down does not and stays as it is.
        EXPECT_EQ(Table->FieldByName(QStringLiteral("OtherCosts"))->DisplayLabel(), QStringLiteral("OtherCosts *"));
        EXPECT_EQ(Table->FieldByName(QStringLiteral("Other Income"))->DisplayLabel(), QStringLiteral("Other Income *"));
        // The measurement service turns "/Ha" into "/Ac", and the label gets no star, so the two
        // replacements don't get mixed up.
        EXPECT_EQ(Table->FieldByName(QStringLiteral("Cost/Ha"))->DisplayLabel(), QStringLiteral("Cost/Ac"));
        EXPECT_EQ(Table->FieldByName(QStringLiteral("Other"))->DisplayLabel(), QStringLiteral("Other"));
    }
    // Without the user's other-cost word the labels stay.
    Registry::Entry<BrowseSupport::TServices>().OtherCostsCaption = nullptr;
    // A fresh table is needed, because the labels of the earlier ones have already been rewritten.
    // ApplyOtherCostTerms is still installed here, which shows that the missing caption alone
    // stops it.
    auto Table = MakeTable({{QStringLiteral("OtherCosts"), ftFloat}}, {}, nullptr);
    Module->DatasetAfterOpen(Table.get());
    EXPECT_EQ(Table->Field(0)->DisplayLabel(), QStringLiteral("OtherCosts"));
}

TEST_F(BrowseTest, ProjectColumnsFollowTheCapitalProjectsFlag)
{
    // One field list serves both settings of the flag, so the difference in the titles comes from
    // the rules and not from the data.
    const QList<QPair<QString, TFieldType>> Fields = {
        {QStringLiteral("ProjectName"), ftString}, {QStringLiteral("IsCapex"), ftBoolean},
        {QStringLiteral("Code"), ftString},        {QStringLiteral("IsCurrent"), ftBoolean},
        {QStringLiteral("TheDate"), ftDate},       {QStringLiteral("BusinessUnit"), ftString},
        {QStringLiteral("Notes"), ftString}};
    Version::Flags().EnterpriseOrMidTier = true;
    BrowseSupport::ClientFlags().CapitalProjects = true;
    auto Table = MakeTable(Fields, {}, nullptr);
    // The table's name is what marks it as the project list, so it has to be set before
    // DatasetAfterOpen runs.
    Table->SetName(QStringLiteral("Projects"));
    Module->DatasetAfterOpen(Table.get());
    // With the flag on, IsCurrent and TheDate disappear, and the capital and business unit columns
    // get long titles split in two by '~'.
    EXPECT_EQ(Titles(Table.get()),
              (QStringList{QStringLiteral("ProjectName"), QStringLiteral("Is Capital~Project?"), QStringLiteral("Code"),
                           QStringLiteral("Business Unit Name~(if Capital Project)"), QStringLiteral("Notes")}));

    BrowseSupport::ClientFlags().CapitalProjects = false;
    // A second table, since the first already carries the changed titles and hidden columns. With
    // the flag off, IsCapex and Code are the hidden ones and the field names stay as titles.
    auto Plain = MakeTable(Fields, {}, nullptr);
    Plain->SetName(QStringLiteral("Projects"));
    Module->DatasetAfterOpen(Plain.get());
    // The business unit follows the edition whatever the projects flag says.
    EXPECT_EQ(Titles(Plain.get()), (QStringList{QStringLiteral("ProjectName"), QStringLiteral("IsCurrent"),
                                                 QStringLiteral("TheDate"), QStringLiteral("BusinessUnit"),
                                                 QStringLiteral("Notes")}));
}

// Checks the machine cost handler with a usage and life of 0, which must count as 1 to keep the
// divisions finite, and with ordinary figures. The expected sums are worked out again in the test
// from the same inputs.
TEST_F(BrowseTest, MachineCostsWithNoUsageOrLifeCountOnce)
{
    const QStringList Calc = {"OpCost", "Ins", "Shelt", "Depr", "TFC", "Fuel", "FuelUsed", "Rprs", "Tyres", "Lubes",
                              "TVC", "CostPerHr", "CostPerYr"};
    QList<QPair<QString, TFieldType>> Fields;
    // The order of the names matters: AppendRecord below gives its values by position, so 100000
    // lands in Price and 20000 in SaleValue.
    for (const char *Name : {"Useage", "Life", "Price", "SaleValue", "Interest", "Insurance", "Shelter", "FuelCons",
                             "FuelPrice", "Repairs", "TyresTube", "OilGrease"})
        Fields << qMakePair(QString::fromLatin1(Name), ftFloat);
    auto Table = MakeTable(Fields, Calc, &TBrowse::MachinesCalcFields);
    struct TCase {
        double Useage, Life;
    };
    for (const TCase Case : {TCase{0, 0}, TCase{400, 10}}) {
        Table->AppendRecord({Case.Useage, Case.Life, 100000.0, 20000.0, 8.0, 2.0, 1.0, 20.0, 150.0, 5.0, 1.5, 10.0});
        const double Usage = Case.Useage ? Case.Useage : 1, Life = Case.Life ? Case.Life : 1;
        // Fixed costs: interest of 8 % on the mean of price and sale value is 0.08 x 120000 / 2 =
        // 4800, insurance is 2 % of the price and shelter 1 %. Depreciation spreads the loss of
        // 80000 over the life: 8000 for 10, the full 80000 for a life of 0.
        const double OpCost = 8 * 0.01 * 120000 * 0.5, Ins = 2000, Shelt = 1000, Depr = 80000 / Life;
        // Running costs for a usage of 400: 20 x 400 = 8000 of fuel at 150 / 100 gives 12000,
        // repairs are 5 % of the price whatever the usage, tyres are 400 x 1.5 = 600 and
        // lubricants 10 % of the fuel cost, 1200.
        const double Fuel = 20 * Usage * 150 * 0.01, Rprs = 5000, Tyres = Usage * 1.5, Lubes = Fuel * 0.1;
        // For usage 400 and life 10 the fixed costs come to 15800 and the running costs to 18800.
        // Together that is 34600 a year, or 86.50 an hour.
        const double TFC = OpCost + Ins + Shelt + Depr, TVC = Fuel + Rprs + Tyres + Lubes;
        EXPECT_DOUBLE_EQ(F(Table.get(), "Depr"), Depr);
        EXPECT_DOUBLE_EQ(F(Table.get(), "TFC"), TFC);
        EXPECT_DOUBLE_EQ(F(Table.get(), "FuelUsed"), Usage * 20);
        EXPECT_DOUBLE_EQ(F(Table.get(), "TVC"), TVC);
        EXPECT_DOUBLE_EQ(F(Table.get(), "CostPerHr"), (TVC + TFC) / Usage);
        EXPECT_DOUBLE_EQ(F(Table.get(), "CostPerYr"), TVC + TFC);
    }
}

TEST_F(BrowseTest, WaterUseEfficiency)
{
    for (const char *Row : {"(2, 'kg', 'kilograms', 'M', 1000, True, False)", "(3, 't', 'tonnes', 'M', 1000000, True, False)",
                            "(9, 'bale', 'bales', 'M', 227000, True, False)", "(5, 'L', 'litres', 'L', 1, True, False)"})
        Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) VALUES ") +
             QLatin1String(Row));
    // The unit rows are inserted before the list is filled. The scales matter to the yield
    // figures: a tonne of 1000000 against a kilogram of 1000 makes 20 t into 20000 kg.
    Units::CreateUnitsList();
    Units::RefreshUnitsList();
    Units::UseMetricUnits = true;
    // The services below capture these two by reference, so the test can change the weather for a
    // later record by assigning to them.
    double Rain = 200, Irrigation = 100;
    Registry::Entry<BrowseSupport::TServices>().CalcCropSeasonRainfall = [&](TDataSet *) { return Rain; };
    Registry::Entry<BrowseSupport::TServices>().SumIrrigationForCrop = [&](TDataSet *) { return Irrigation; };
    const QStringList Calc = {"AvailableWater", "AWWithIrrigation", "Net", "DollarsPermm", "DollarsPermmWithIrrigation",
                              "YieldinKgs", "YieldPerArea", "PotentialYield", "PYWithIrrigation", "WUE",
                              "WUEWithIrrigation", "PercofPY", "PCofPYWithIrrigation"};
    // The values of the records below follow this order. HarvestUnit holds a UnitID of the rows
    // above: 3 is tonnes, 5 is litres.
    auto Table = MakeTable({{QStringLiteral("Area"), ftFloat},
                            {QStringLiteral("Income"), ftFloat},
                            {QStringLiteral("Total Costs"), ftFloat},
                            {QStringLiteral("TotYield"), ftFloat},
                            {QStringLiteral("HarvestUnit"), ftInteger},
                            {QStringLiteral("PotentialYieldGS"), ftFloat},
                            {QStringLiteral("CropType"), ftString}},
                           Calc, &TBrowse::WUEQryCalcFields);

    // Wheat: 20 t off 10 ha is 2000 kg/ha.
    Table->AppendRecord({10.0, 5000.0, 3000.0, 20.0, 3, 15.0, QStringLiteral("Wheat")});
    // Rain and irrigation are added: 200 + 100. The columns with "WithIrrigation" in their name
    // use this sum, the others the rain alone.
    EXPECT_DOUBLE_EQ(F(Table.get(), "AWWithIrrigation"), 300);
    // Net is per hectare: (5000 - 3000) / 10. Divided by 200 mm of rain it gives the 1 of the next
    // line.
    EXPECT_DOUBLE_EQ(F(Table.get(), "Net"), 200);
    EXPECT_DOUBLE_EQ(F(Table.get(), "DollarsPermm"), 1);
    EXPECT_DOUBLE_EQ(F(Table.get(), "YieldinKgs"), 20000);
    // The growing-season figure of 15 times 200 mm of rain.
    EXPECT_DOUBLE_EQ(F(Table.get(), "PotentialYield"), 3000);
    // 2000 kg/ha over 200 mm of rain; with irrigation the same yield is spread over 300 mm.
    EXPECT_DOUBLE_EQ(F(Table.get(), "WUE"), 10);
    EXPECT_DOUBLE_EQ(F(Table.get(), "WUEWithIrrigation"), 2000.0 / 300);
    EXPECT_DOUBLE_EQ(F(Table.get(), "PercofPY"), 2000.0 / 3000 * 100);

    // Cotton of a client that has cotton crops: potential yield in bales through the factor; for a client without
    // them the name alone makes no cotton.
    const auto cottonFlag = qScopeGuard([] { dBLists::CottonCrops = false; });
    for (const bool clientHasCotton : {false, true}) {
        dBLists::CottonCrops = clientHasCotton;
        // The records of both rounds are identical, so the client flag alone makes the difference.
        Table->AppendRecord({10.0, 5000.0, 3000.0, 20.0, 3, 15.0, QStringLiteral("Cotton")});
        // With the flag the potential yield is 15 x 200 x 0.01 x 227 = 6810; without it the row is
        // worked out like wheat, 15 x 200 = 3000.
        EXPECT_DOUBLE_EQ(F(Table.get(), "PotentialYield"), clientHasCotton ? 15 * 200 * 0.01 * 227 : 3000);
        // The factor 0.01 also goes into the water use efficiency of cotton: 2000 / (0.01 x 200) =
        // 1000, against 10 for the plain calculation.
        EXPECT_DOUBLE_EQ(F(Table.get(), "WUE"), clientHasCotton ? 2000 / (0.01 * 200) : 10);
    }

    // A harvest unit that is no mass: no yield figures at all.
    Table->AppendRecord({10.0, 5000.0, 3000.0, 20.0, 5, 15.0, QStringLiteral("Wheat")});
    // Unit 5 is of type 'L', so 20 of it can't be turned into kilograms. The yield becomes 0, and
    // the efficiency and the percentage built on it follow.
    EXPECT_EQ(F(Table.get(), "YieldinKgs"), 0);
    EXPECT_EQ(F(Table.get(), "WUE"), 0);
    EXPECT_EQ(F(Table.get(), "PercofPY"), 0);

    // No rain and no irrigation: every per-mm figure is 0.
    Rain = 0;
    Irrigation = 0;
    Table->AppendRecord({10.0, 5000.0, 3000.0, 20.0, 3, 15.0, QStringLiteral("Wheat")});
    // These columns divide by an amount of water, or by a potential yield that is itself 0 without
    // water. Unguarded, a division would give infinity or NaN, which a comparison with 0 would
    // catch.
    for (const char *Name : {"DollarsPermm", "DollarsPermmWithIrrigation", "WUE", "WUEWithIrrigation", "PercofPY",
                             "PCofPYWithIrrigation"})
        EXPECT_EQ(F(Table.get(), Name), 0) << Name;
}

TEST_F(BrowseTest, InventoryUnitAndDisplayTexts)
{
    // Built by hand instead of through MakeTable, whose calculated columns are floats; the unit is
    // a text.
    auto Table = std::make_unique<TMemTable>();
    // The display rules go by the table's name, so it has to be there before DatasetAfterOpen.
    Table->SetName(QStringLiteral("InventoryRecords"));
    for (const char *Name : {"VarietyID", "ConID", "Type"})
        Table->FieldDefs().Add(QString::fromLatin1(Name), ftInteger);
    for (const char *Name : {"PurchUnitCrop", "PurchUnitSund", "PurchUnitCon"})
        Table->FieldDefs().Add(QString::fromLatin1(Name), ftString, 20);
    Table->FieldDefs().Add(QStringLiteral("Quantity"), ftFloat);
    Table->FieldDefs().Add(QStringLiteral("Cost"), ftFloat);
    auto Unit = std::make_unique<TStringField>(QStringLiteral("Unit"), 30);
    Unit->SetFieldKind(fkCalculated);
    TField::Attach(std::move(Unit), Table.get());
    Table->OnCalcFields = &TBrowse::InventoryRecordsCalcFields;
    Table->CreateTable();
    // Called once, while the table is still empty. The display texts still come out right for the
    // records appended later, so they are worked out on reading and not stored.
    Module->DatasetAfterOpen(Table.get());

    struct TCase {
        const char *Name;
        QVariant VarietyID, ConID;
        int Type;
        const char *Unit;
    };
    // A variety wins even when a ConID is present, which gives the crop's unit. Without a variety
    // the ConID counts and the type decides: 4 takes the sundry unit and 2 the consumable one.
    // With neither ID the unit is empty.
    const TCase Cases[] = {{"crop", 4, 9, 4, "tonne"},
                           {"sundry", QVariant(), 9, 4, "box"},
                           {"consumable", QVariant(), 9, 2, "litre"},
                           {"neither", QVariant(), QVariant(), 4, ""}};
    for (const TCase &Case : Cases) {
        // The three unit texts are the same in every record, so the choice can come from nothing
        // but the IDs and the type.
        Table->AppendRecord({Case.VarietyID, Case.ConID, Case.Type, QStringLiteral("tonne"), QStringLiteral("box"),
                             QStringLiteral("litre"), 12.5, 40.0});
        const QString Unit = QString::fromLatin1(Case.Unit);
        EXPECT_EQ(Table->FieldByName(QStringLiteral("Unit"))->AsString(), Unit) << Case.Name;
        const QString Quantity = Table->FieldByName(QStringLiteral("Quantity"))->DisplayText();
        // An empty unit leaves the bare number, without a blank behind it.
        EXPECT_EQ(Quantity, Unit.isEmpty() ? QStringLiteral("12.5") : QStringLiteral("12.5 ") + Unit) << Case.Name;
        const QString Cost = Table->FieldByName(QStringLiteral("Cost"))->DisplayText();
        // Just the end of the text is compared, which leaves open what stands before the amount,
        // such as a currency sign.
        if (!Unit.isEmpty()) {
            EXPECT_TRUE(Cost.endsWith(QStringLiteral("40.00 / ") + Unit)) << qPrintable(Cost);
        }
        // For editing the stored text stays.
        EXPECT_EQ(Table->FieldByName(QStringLiteral("Quantity"))->Text(), QStringLiteral("12.5")) << Case.Name;
    }
}

TEST_F(BrowseTest, DisplayTextsOfListsAndRecords)
{
    // The replacement writes both of its arguments into the result, so the expected text proves
    // that the record's MethodID was passed along with the operation.
    Registry::Entry<BrowseSupport::TServices>().GetMachOpDescription = [](int MethodID, const QString &Text) {
        return QStringLiteral("%1 of method %2").arg(Text).arg(MethodID);
    };
    struct TCase {
        const char *Query, *Field;
        TFieldType Type;
        QVariant Value;
        const char *Display, *Edit;
    };
    // The rules depend on the table's name as well as the field: "H" is a harvest unit as a cost
    // type but Herbicide as a chemical type, and Permanent reads Yes or No in AllLabrRecs but
    // stays "0" in FertRecs. The code "H " is matched despite its blank, which the edit text
    // keeps. An empty operation stays empty instead of becoming " of method 8", and the date 0
    // shows as nothing.
    const TCase Cases[] = {
        {"WorkList", "LabourCostType", ftString, QStringLiteral("H "), "per Harvest Unit", "H "},
        {"WorkList", "Operation", ftString, QStringLiteral("Sow"), "Sow of method 8", "Sow"},
        {"WorkList", "Operation", ftString, QVariant(), "", ""},
        {"ManualTasks", "ContractCostType", ftString, QStringLiteral("H"), "per Harvest Unit", "H"},
        {"ChemList", "ChemicalType", ftString, QStringLiteral("H"), "Herbicide", "H"},
        {"LabrList", "CertificationExpiryDate", ftDate, 0.0, "", ""},
        {"AllLabrRecs", "Permanent", ftInteger, -1, "Yes", "-1"},
        {"AllLabrRecs", "Permanent", ftInteger, 0, "No", "0"},
        {"FertRecs", "Permanent", ftInteger, 0, "0", "0"},
    };
    for (const TCase &Case : Cases) {
        auto Table = std::make_unique<TMemTable>();
        Table->SetName(QString::fromLatin1(Case.Query));
        Table->FieldDefs().Add(QStringLiteral("MethodID"), ftInteger);
        Table->FieldDefs().Add(QString::fromLatin1(Case.Field), Case.Type, Case.Type == ftString ? 20 : 0);
        Table->CreateTable();
        // The 8 is the MethodID that the expected text "Sow of method 8" repeats. Here the record
        // exists before DatasetAfterOpen, the other way round from the inventory test.
        Table->AppendRecord({8, Case.Value});
        Module->DatasetAfterOpen(Table.get());
        TField *Field = Table->FieldByName(QString::fromLatin1(Case.Field));
        EXPECT_EQ(Field->DisplayText(), QString::fromLatin1(Case.Display)) << Case.Query << "." << Case.Field;
        // Text is what an editor gets. It must stay the stored value, or editing a cell would
        // write the description back in place of the code.
        EXPECT_EQ(Field->Text(), QString::fromLatin1(Case.Edit)) << Case.Query << "." << Case.Field;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The picker

namespace {

// The texts as the user sees them, in list order, after any change of terms.
QStringList Entries(TPickBrowseForm &Form)
{
    QStringList Result;
    for (int I = 0; I < Form.TableList()->count(); ++I)
        Result << Form.TableList()->item(I)->text();
    return Result;
}

} // namespace

// Sets up one combination of edition, switches and client per case, fills a new picker and looks
// for a few telling entries. Entries that a case doesn't name go unchecked.
TEST_F(BrowseTest, PickerEntriesFollowEditionSwitchesAndClient)
{
    const QString Chem6 = QStringLiteral("Chemicals/Paddocks Withholding Periods");
    const QString Chem54 = QStringLiteral("Livestock Chemicals Withholding Periods");
    const QString Seed = QStringLiteral("Cropped Areas and Seed/Plant Rates");
    const QString Manual = QStringLiteral("Manual Tasks List");
    const QString Cotton = QStringLiteral("Cotton Ginning Modules Summary");
    const QString GroupIn = QStringLiteral("Livestock Group Transfers In Records");
    const QString TransferIn = QStringLiteral("Livestock Transfers In Records");
    const QString Transfers = QStringLiteral("Livestock Transfers Records");
    const QString San = QStringLiteral("Livestock Stock Advice Notice records");
    const QString Weather = QStringLiteral("Weather Stations List");
    const QString Wool = QStringLiteral("Livestock Wool Sales Details");
    const QString Mating = QStringLiteral("Livestock Mating Records");
    // Set changes the globals after they have been reset, so a case lists nothing but its
    // differences from the defaults.
    struct TCase {
        const char *Name;
        std::function<void()> Set;
        QStringList Present, Absent;
    };
    // The two cattle-station cases replace the general transfers entry by the stock advice entry
    // and one transfers-in entry: the group one when the company flag is set, the ordinary one
    // when the program option is. Turning chemicals off in a livestock edition swaps one
    // withholding list for the other instead of dropping both.
    const QList<TCase> Cases = {
        {"crop edition", [] {}, {Chem6, Seed, Manual}, {Chem54, Cotton, Weather, San}},
        {"livestock without chemicals",
         [] {
             Version::Flags().UseLivestock = true;
             BrowseSupport::ModuleSwitches().Chemicals = false;
         },
         {Chem54, Seed, Transfers, Wool, Mating},
         {Chem6, GroupIn, TransferIn, San}},
        {"crop only keeps livestock out",
         [] {
             // UseLivestock is on as well, so this shows that crop-only takes precedence over it.
             Version::Flags().UseLivestock = true;
             Version::Flags().UseCropOnly = true;
         },
         {Seed},
         {Chem6, Chem54, Transfers}},
        {"lite edition",
         [] {
             Version::Flags().LiteEdition = true;
             BrowseSupport::ModuleSwitches().Crops = true;
         },
         {Seed},
         {Manual, QStringLiteral("Sundry Consumables Records")}},
        {"cattle station for Quvo",
         [] {
             Version::Flags().UseLivestock = true;
             Version::CompanyFlags()[0] = true; // quvo
         },
         {GroupIn, San},
         {TransferIn, Transfers}},
        {"cattle station for others",
         [] {
             Version::Flags().UseLivestock = true;
             // Wool and breeding are turned off here because they are on by default; that removes
             // the wool sales and mating entries which the first livestock case still shows.
             ProgramOptions::Flags().CattleStation = true;
             ProgramOptions::Flags().WoolSystem = false;
             ProgramOptions::Flags().LSBreeding = false;
         },
         {TransferIn, San},
         {GroupIn, Transfers, Wool, Mating}},
        {"viticulture only with cotton",
         [] {
             BrowseSupport::ClientFlags().ViticultureOnly = true;
             BrowseSupport::ClientFlags().HasCottonCrops = true;
         },
         {Weather, Cotton, QStringLiteral("Phenology Timings")},
         {Seed}},
        {"no crops and no perennials in the lite edition",
         [] {
             Version::Flags().LiteEdition = true;
             BrowseSupport::ModuleSwitches().Crops = false;
         },
         {},
         {Seed, Chem6, QStringLiteral("Crop Types and Varieties List")}},
    };
    for (const TCase &Case : Cases) {
        // TearDown runs once after the whole test, so without these resets a case would inherit
        // the switches of the one before it.
        BrowseSupport::ModuleSwitches() = BrowseSupport::TModuleSwitches();
        BrowseSupport::ClientFlags() = BrowseSupport::TClientFlags();
        Version::Flags() = Version::TVersionFlags();
        // The livestock switches as the option loading leaves them by default.
        ProgramOptions::Flags() = ProgramOptions::TProgramFlags();
        ProgramOptions::Flags().LSBreeding = ProgramOptions::Flags().WoolSystem = true;
        Version::ResetCompanySettings();
        // The case's settings have to be made before the form is constructed and filled, because
        // both steps look at them.
        Case.Set();
        TPickBrowseForm Form;
        Form.FillEntries();
        const QStringList Shown = Entries(Form);
        for (const QString &Entry : Case.Present)
            EXPECT_TRUE(Shown.contains(Entry)) << Case.Name << ": " << qPrintable(Entry);
        for (const QString &Entry : Case.Absent)
            EXPECT_FALSE(Shown.contains(Entry)) << Case.Name << ": " << qPrintable(Entry);
        // A filled list starts with its first entry selected; an empty one has no row to select.
        if (!Shown.isEmpty()) {
            EXPECT_EQ(Form.TableList()->currentRow(), 0) << Case.Name;
        }
    }
}

TEST_F(BrowseTest, PickerCaptionsAndButtons)
{
    // Two separate services are at work. The terminology one replaces "Paddock " with its blank
    // and so can't touch "Paddocks", which means the "Blocks" in the first two entries checked
    // below comes from the paddock word.
    Registry::Entry<BrowseSupport::TServices>().PaddockWord = [] { return QStringLiteral("Blocks"); };
    Registry::Entry<BrowseSupport::TServices>().ApplyTerminologyToText = [](const QString &Text) {
        return QString(Text).replace(QStringLiteral("Paddock "), QStringLiteral("Block "));
    };
    TPickBrowseForm Form;
    EXPECT_EQ(Form.windowTitle(), QStringLiteral("View Data Table..."));
    // CaptionList holds the full set of captions, whatever the edition, while TableList holds the
    // entries on offer.
    EXPECT_EQ(Form.CaptionList()->count(), 92);
    EXPECT_EQ(Form.CaptionList()->item(0)->text(), QStringLiteral("<< The List>>"));
    // Entry 82 is pinned by its position: a caption added or removed before it would shift it and
    // fail here.
    EXPECT_EQ(Form.CaptionList()->item(82)->text(), QStringLiteral("Livestock Transaction Advice Records"));
    // isHidden tells whether the button itself was hidden. isVisible would be false for any button
    // here, because the form is not shown.
    EXPECT_TRUE(Form.FilterButton()->isHidden());
    Form.FillEntries();
    const QStringList Shown = Entries(Form);
    EXPECT_EQ(Shown.value(0), QStringLiteral("Chemical Applications by Blocks"));
    EXPECT_TRUE(Shown.contains(QStringLiteral("Fertiliser Applications on Blocks")));
    // The two blanks in the caption survive the replacement: the pattern takes one with it and
    // puts one back.
    EXPECT_TRUE(Shown.contains(QStringLiteral("Block  - Season Total Cost Summary")));
    // Pictures are saved just when the environment variable names a folder; no check depends on
    // them.
    const QString Shots = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
    if (!Shots.isEmpty()) {
        Form.show();
        Form.grab().save(QDir(Shots).filePath(QStringLiteral("pick_browse.png")));
    }

    // The flag is set before the second form is made, and FillEntries isn't called on it, so the
    // button's state is settled in the constructor.
    Version::Flags().EnterpriseOrMidTier = true;
    TPickBrowseForm Enterprise;
    EXPECT_FALSE(Enterprise.FilterButton()->isHidden());
    EXPECT_TRUE(Enterprise.FilterButton()->isEnabled());
}

TEST_F(BrowseTest, BrowsingAnActualsEntryRestrictsTheRowsAndPutsTheSQLBack)
{
    AddRecords();
    TovQuery *FertRecs = Module->Query(QStringLiteral("FertRecs"));
    // The statement as the caller had it, for comparison after each browse of this query.
    const QString Before = FertRecs->SQLText();
    TPickBrowseForm Form;
    Form.FillEntries();
    const QList<QListWidgetItem *> Found =
        Form.TableList()->findItems(QStringLiteral("Fertiliser Applications on Paddocks"), Qt::MatchExactly);
    // Stops the test unless exactly one entry matches, as the next line takes the first one.
    ASSERT_EQ(Found.size(), 1);
    Form.TableList()->setCurrentItem(Found[0]);

    QString Shown;
    // Starting from -1 tells a runner that was not called from one that saw an empty result.
    int Rows = -1;
    bool ExportVisible = false;
    // The runner takes the place of the modal window. It is the one moment when the restricted
    // statement and the open query can be seen, since both are undone before DoBrowseClick
    // returns.
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        Shown = FertRecs->SQLText();
        Rows = FertRecs->RecordCount();
        ExportVisible = !View.ExportButton()->isHidden();
    });
    Form.DoBrowseClick();
    EXPECT_TRUE(Shown.contains(QStringLiteral("(PABRID = 0)"))) << qPrintable(Shown);
    // Of the four jobs, 1, 2 and 4 have PABRID 0; job 3 has 4 and drops out.
    EXPECT_EQ(Rows, 3);
    EXPECT_TRUE(ExportVisible);
    EXPECT_EQ(FertRecs->SQLText(), Before);
    // The query was closed before the browse and is closed again after it.
    EXPECT_FALSE(FertRecs->Active());

    // A statement with a condition of its own keeps it: actual records on the crop rows of their paddock-season.
    Exec(QStringLiteral("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, Area, PABRID) VALUES (5, 10, '2007', 'A', 20, 0)"));
    // The crop row just added is for season 2007 and crop A, so jobs 1 and 2 match it. Jobs 3 and
    // 4 belong to season 2008 and find no crop row.
    TovQuery *Cropped = Module->Query(QStringLiteral("CropFertHist"));
    const QString CroppedBefore = Cropped->SQLText();
    Form.TableList()->setCurrentItem(
        Form.TableList()->findItems(QStringLiteral("Fertiliser Applications on Cropped Areas"), Qt::MatchExactly).value(0));
    // Rows still holds 3 from the first browse, so the 2 below shows that this runner was called.
    BrowseView::SetModalRunner([&](TBrowseViewForm &) { Rows = Cropped->RecordCount(); });
    Form.DoBrowseClick();
    EXPECT_EQ(Rows, 2);
    EXPECT_EQ(Cropped->SQLText(), CroppedBefore);

    // The SQL comes back also when the browse window fails.
    BrowseView::SetModalRunner([](TBrowseViewForm &) { throw Exception(QStringLiteral("window failed")); });
    // The exception passes through DoBrowseClick to the caller with its message unchanged.
    EXPECT_EQ(TestSupport::MessageOf([&] { Form.DoBrowseClick(); }), QStringLiteral("window failed"));
    EXPECT_EQ(FertRecs->SQLText(), Before);

    // An entry whose module does not exist here (the livestock data module) has no query to show.
    Version::Flags().UseLivestock = true;
    // The list is filled again because the livestock entries depend on the flag just set.
    Form.FillEntries();
    const QList<QListWidgetItem *> Empty =
        Form.TableList()->findItems(QStringLiteral("Livestock Empty Paddocks List"), Qt::MatchExactly);
    ASSERT_EQ(Empty.size(), 1);
    Form.TableList()->setCurrentItem(Empty[0]);
    // The runner that throws "window failed" is still installed, so this other message shows that
    // a missing query is refused before the window is run.
    EXPECT_EQ(TestSupport::MessageOf([&] { Form.DoBrowseClick(); }), QStringLiteral("No dataset supplied!"));
}

TEST_F(BrowseTest, TheMarrickClientBrowsesItsOwnVineyardList)
{
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (1, 5, 'Home')"));
    // The doubled quotes are SQL's way of writing one, so the name is stored as O'Neil's. The code
    // B7 comes back below as the BlockID.
    Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, ClientID, Pdk, Code) VALUES (10, 1, 5, 'O''Neil''s', 'B7')"));
    Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName, CropType) VALUES (3, 'Shiraz', 'Vine')"));
    // Two plantings on the block: one with two rows of vine spaces, one with none.
    Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, CropYear, "
                        "RowSpacing, PlantsPerMetre, Rootstock) VALUES (1, 5, 10, 3, 0, 2.5, '1998', 3, 0.5, '5C')"));
    Exec(QStringLiteral("INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID, Area, CropYear, "
                        "RowSpacing, PlantsPerMetre, Rootstock) VALUES (2, 5, 10, 3, 0, 1, '2004', 2.5, 1, 'Own roots')"));
    // Both rows belong to planting 1, with 4000 + 3000 = 7000 vine spaces; planting 2 gets none on
    // purpose.
    for (const char *Row : {"(5, 1, 1, 1, 4000)", "(5, 1, 1, 2, 3000)"})
        Exec(QStringLiteral("INSERT INTO PerennialRowDetail (ClientID, PerennialID, SectionID, RowID, VineSpace) VALUES ") +
             QLatin1String(Row));

    // Set before Browsed makes its forms, whose entries follow the client flags.
    BrowseSupport::ClientFlags().ViticultureOnly = true;
    const QString Caption = QStringLiteral("Vineyard, Blocks, Varieties and Areas List");
    // What the browse window shows of Query (the query the picker's entry hands it).
    auto Browsed = [&](TovQuery *Query, QStringList &Columns, QList<QStringList> &Rows) {
        // A new form per call, so that the entries are filled under the flags in force at that
        // moment.
        TPickBrowseForm Form;
        Form.FillEntries();
        Form.TableList()->setCurrentItem(Form.TableList()->findItems(Caption, Qt::MatchExactly).value(0));
        // The results are emptied first, so a second call doesn't add to the first one's columns
        // and rows.
        Columns.clear();
        Rows.clear();
        BrowseView::SetModalRunner([&](TBrowseViewForm &) {
            // Inside a lambda a failed ASSERT leaves the lambda and not the test. It shows that
            // the entry opened the expected query; if it didn't, the columns and rows stay empty.
            ASSERT_TRUE(Query->Active());
            for (int I = 0; I < Query->FieldCount(); ++I)
                Columns << Query->Field(I)->FieldName();
            for (Query->First(); !Query->Eof(); Query->Next()) {
                QStringList Row;
                // FindField gives null for a missing column where FieldByName could not be used
                // unchecked. That lets one lambda read both the common list and the client's own,
                // even if their columns differ.
                for (const char *F : {"Pdk", "BlockID", "Variety", "Rootstock", "YearPlanted", "Rootstock Area"})
                    if (TField *Field = Query->FindField(QLatin1String(F)))
                        Row << Field->AsString();
                Rows << Row;
            }
        });
        Form.DoBrowseClick();
    };
    QStringList Columns;
    QList<QStringList> Rows;
    // Without the company flag the entry shows the common list.
    TovQuery *Marrick = MarrickBrowse()->Query(QStringLiteral("MarrickVBVAList"));
    // What matters in this call is the check inside the runner that the common list is the open
    // one; its columns and rows are not compared.
    Browsed(Module->Query(QStringLiteral("VBVAList")), Columns, Rows);
    EXPECT_FALSE(Marrick->Active());

    // The flag must be set before the next call, which makes and fills its own form.
    Version::CompanyFlags()[6] = true; // marrick
    Browsed(Marrick, Columns, Rows);
    EXPECT_EQ(Columns, (QStringList{"ClientID", "Region", "Farm", "PdkID", "Pdk", "BlockID", "Variety", "Rootstock",
                                    "Block Area", "YearPlanted", "Rootstock Area"}));
    // 7000 vine spaces x 3 m x 0.5 per metre over the divisor; a planting without rows has no rootstock area.
    EXPECT_EQ(Rows, (QList<QStringList>{{"O'Neil's", "B7", "Shiraz", "5C", "1998", QString::number(7000 * 3 * 0.5 / BrowseQueries::MarrickAreaDivisor)},
                                        {"O'Neil's", "B7", "Shiraz", "Own roots", "2004", "0"}}));
}

// ---------------------------------------------------------------------------------------------------------------
// The browse window

TEST_F(BrowseTest, BrowseDatasetGivesTheQueryBackAsItCame)
{
    // A null query is refused with a message before any window is run, the same message the picker
    // passes on.
    EXPECT_EQ(TestSupport::MessageOf([] { BrowseView::BrowseDataset(QStringLiteral("x"), nullptr, {}); }),
              QStringLiteral("No dataset supplied!"));
    // A single '&' marks a shortcut key and is dropped, while a doubled one stands for the word
    // "and".
    EXPECT_EQ(BrowseView::BrowseCaption(QStringLiteral("&Crops && Nutrients")), QStringLiteral("Crops and Nutrients"));

    AddRecords();
    TovQuery *Query = Module->Query(QStringLiteral("FertRecs"));
    // The caller's filter names season 2007 on purpose, as the job chosen in the dialog later
    // belongs to 2008.
    Query->SetFilter(QStringLiteral("Season = '2007'"));
    Query->SetFiltered(true);
    const QString SQL = Query->SQLText();
    QString Title;
    int Filtered = -1;
    // Starts as true, so that the false expected below has to come from the runner.
    bool ExportVisible = true;
    QString Exported;
    // The export hands the chosen columns, in the grid's order and with their titles, to the export service.
    const QString File = QDir(Dir()).filePath(QStringLiteral("export.csv"));
    // The fixture's TearDown puts the saved services back, so this one needs no guard.
    Registry::Entry<BrowseView::TBrowseServices>().Export = [&](TDataSet *DataSet,
                                                                const QList<BrowseView::TBrowseColumn> &Columns,
                                                                const QString &Caption) {
        // The columns arrive by field name and are turned into field pointers of the data set,
        // which is why the export has to run while the query is open.
        QList<DBGridExport::TColumn> columns;
        for (const BrowseView::TBrowseColumn &c : Columns)
            columns.append({DataSet->FieldByName(c.Field), c.Caption, c.Format});
        DBGridExport::WriteExportFile(File, DBGridExport::ExportText(DataSet, columns, DBGridExport::efCSV, Caption));
    };
    // Plays the user in the filter dialog: types 3 into the JobNo box, leaves the other boxes as
    // they are and accepts.
    TFilterDialog::Runner() = [](TFilterDialog &Dialog) {
        for (QLineEdit *Box : Dialog.Boxes)
            if (Box->objectName() == QLatin1String("JobNo"))
                Box->setText(QStringLiteral("3"));
        return int(QDialog::Accepted);
    };
    // The fixture does not name the dialog's runner in its TearDown, so the guard clears it even
    // if an assertion ends the test early.
    const auto noDialog = qScopeGuard([] { TFilterDialog::Runner() = nullptr; });
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        Title = View.windowTitle();
        ExportVisible = View.ExportButton()->isEnabled();
        // Job 3 is in season 2008, so together with the caller's filter on 2007 nothing would be
        // left. The single row counted next shows that the chosen filter replaces the caller's
        // while the window is open.
        View.ChooseFilterClick();
        Filtered = Query->RecordCount();
        // Selecting all columns comes before the export, which writes the chosen ones.
        View.SelectAllClick();
        // Called directly, because the export button is disabled in this browse.
        View.PrintOrExport(true);
        Exported = QString::fromUtf8(TestSupport::FileBytes(File));
    });
    BrowseView::BrowseDataset(QStringLiteral("&Fertiliser && Spray"), Query, {1});
    EXPECT_EQ(Title, QStringLiteral("Fertiliser and Spray"));
    EXPECT_FALSE(ExportVisible);
    EXPECT_EQ(Filtered, 1);
    // The browser's columns lead; the reports' own follow them.
    const QStringList Lines = Exported.split(QStringLiteral("\r\n"));
    // Title, column titles, one record, the record count, and an empty piece after the last line
    // end.
    ASSERT_EQ(Lines.size(), 5) << qPrintable(Exported);
    // Looked for in the raw bytes, since decoding the text from UTF-8 drops the byte order mark;
    // that is also why the first line can equal the bare title.
    EXPECT_TRUE(TestSupport::FileBytes(File).startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(Lines[0], QStringLiteral("Fertiliser and Spray"));
    // Just the start is compared, so a further report column at the end doesn't break the test.
    EXPECT_TRUE(Lines[1].startsWith(QStringLiteral("\"Farm\",\"Paddock\",\"Season\",\"CropCode\",\"Date\",\"Crop\",\"Variety\","
                                                   "\"Fertiliser\",\"Rate\",\"Cost\",\"Total Cost\",\"JobNo\",\"Area\",\"Applied\","
                                                   "\"PABRID\",\"PdkID\",\"FarmID\",")))
        << qPrintable(Lines[1]);
    EXPECT_TRUE(Lines[2].startsWith(QStringLiteral("1,\"Home\",\"River\",\"2008\",\"A\",")));
    EXPECT_EQ(Lines[3], QStringLiteral("Records: 1"));
    // Its filter and SQL are the caller's again, and it is closed as it was.
    EXPECT_EQ(Query->Filter(), QStringLiteral("Season = '2007'"));
    EXPECT_TRUE(Query->Filtered());
    EXPECT_EQ(Query->SQLText(), SQL);
    EXPECT_FALSE(Query->Active());
}

TEST_F(BrowseTest, BrowseWindowOverACrosstabShowsTheShortTitles)
{
    AddCropNutrients();
    QStringList Headers;
    BrowseView::SetModalRunner([&](TBrowseViewForm &View) {
        View.show();
        // The headers are read from the grid's model, which is what the window displays, and not
        // from the query's fields.
        TDataSetTableModel *Model = View.Grid()->Model();
        for (int C = 0; C < Model->columnCount(); ++C)
            Headers << Model->headerData(C, Qt::Horizontal).toString();
        const QString Shots = qEnvironmentVariable("VEK_SCREENSHOT_DIR");
        if (!Shots.isEmpty())
            View.grab().save(QDir(Shots).filePath(QStringLiteral("browse_crosstab.png")));
    });
    BrowseView::BrowseDataset(QStringLiteral("Crop Types and their Nutrient Removal Amounts"),
                              Module->Query(QStringLiteral("CropNutrients")), {0, 4, 5});
    // Five and not six: the hidden crop ID gets no column in the grid. The check also protects the
    // indexing below.
    ASSERT_EQ(Headers.size(), 5);
    EXPECT_EQ(Headers[0], QStringLiteral("Crop"));
    // The window shows the '~' title in its converted form, so the expected text goes through the
    // grid's own conversion instead of spelling out the line break.
    EXPECT_EQ(TDBGrid::TitleText(QStringLiteral("Crop~Type")), Headers[1]);
    EXPECT_EQ(Headers[3], QStringLiteral("N"));
    EXPECT_EQ(Headers[4], QStringLiteral("Phosph"));
}
