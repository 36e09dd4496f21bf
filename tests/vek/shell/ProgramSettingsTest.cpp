// The program settings dialog over databases made from schema/: which tabs a page request shows, the access rule
// for users who are not administrators, the OK checks, the save steps (terms compared without case, the season
// choice, the feature keys, the activities, the reset notification settings), the emitter pump record, and Cancel
// putting the colour scheme and flat style back.

#include "tests/support/TestSupport.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/shell/ProgramSettingsFixture.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Terminology.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/LivestockSettings.h"
#include "vek/shell/PastureSettings.h"
#include "vek/shell/ProgramSettings.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/base/VekMessage.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/GlobalTools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QApplication>

using ProgramOptions::TOptionInputs;
using ProgramOptions::TProgramFlags;

namespace {

// Adds message capture to the settings fixture. Messages raised through VekMessage land in
// Messages as "Heading: Text" and are answered Yes, so no box waits for a user and a test can
// compare the exact texts in the order they came.
class ProgramSettingsTest : public TProgramSettingsFixture {
protected:
    void SetUp() override
    {
        // The base set-up goes first because it puts the settings store in place, and the tests
        // write their settings there before they open a form.
        TProgramSettingsFixture::SetUp();
        // The presenter holds this fixture's pointer, so it may not stay registered once the test
        // object is gone; TearDown takes it out again.
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Messages << R.Heading + QStringLiteral(": ") + R.Text;
            return VekMessage::mrYes;
        });
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp: the presenter goes before the store and the
        // databases, so nothing can append to Messages after the fixture is destroyed.
        VekMessage::SetPresenter(nullptr);
        TProgramSettingsFixture::TearDown();
    }
    // Takes the dialog through construction, loading and page choice without showing it. The same
    // inputs go to the constructor and to the flags. Settings a test wants to see loaded must be
    // stored before this call. As the form is never shown here, tests ask isHidden(), isEnabled()
    // or isTabVisible(); isVisible() would be false for its widgets whatever their settings.
    std::unique_ptr<TMoreGeneralSettingsForm> Open(const TOptionInputs &In, int Page = 0)
    {
        auto form = std::make_unique<TMoreGeneralSettingsForm>(In);
        form->LoadSettings(FlagsFor(In));
        form->SelectPage(Page);
        return form;
    }
    // Collects the captions in tab order, so comparing with a list checks the order as well as the
    // choice of tabs. Hidden tabs still count in count(), which is why each index is asked
    // separately.
    static QStringList VisibleTabs(const TMoreGeneralSettingsForm &Form)
    {
        QStringList tabs;
        for (int i = 0; i < Form.PageControl1->count(); ++i)
            if (Form.PageControl1->isTabVisible(i))
                tabs << Form.PageControl1->tabText(i);
        return tabs;
    }
    // Default is what comes back for a key that was never stored. A test that must prove a write
    // passes the opposite of the value it expects.
    static bool Bool(int Location, const char *Key, bool Default = false)
    {
        return ConfigFiler::GetConfigBoolean(Location, QString::fromLatin1(Key), Default);
    }
    // The default of -99 is a value no test here stores, so reading it back means that the key was
    // not written.
    static int Int(int Location, const char *Key, int Default = -99)
    {
        return ConfigFiler::GetConfigInteger(Location, QString::fromLatin1(Key), Default);
    }
    QStringList Messages;
};

// Page numbers are the caller's and not tab indexes: 3 opens Cropping, which is the third tab, and
// 8 leaves User Settings alone. The inputs switch on livestock, individual animals and pasture, so
// pages 0 and 7 have the full set of eight tabs to show.
TEST_F(ProgramSettingsTest, APageRequestShowsThatPageAndUserSettingsOnly)
{
    TOptionInputs in = LivestockAdmin();
    in.UseIAR = true;
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("Pasture"), true);
    const struct {
        int Page;
        QStringList Tabs;
    } cases[] = {
        {0,
         {"Settings (1)", "Settings (2)", "Cropping", "Livestock", "Individual Animals", "Pasture Monitoring",
          "User Settings", "Inventory Settings"}},
        {6, {"Pasture Monitoring", "User Settings"}},
        {5, {"Individual Animals", "User Settings"}},
        {3, {"Cropping", "User Settings"}},
        {8, {"User Settings"}},
        // Unused numbers open every page.
        {7,
         {"Settings (1)", "Settings (2)", "Cropping", "Livestock", "Individual Animals", "Pasture Monitoring",
          "User Settings", "Inventory Settings"}},
    };
    // A new form for each case, so tabs hidden by one request cannot carry over into the next. The
    // page number is added to a failure to tell the cases apart.
    for (const auto &c : cases) {
        auto form = Open(in, c.Page);
        EXPECT_EQ(VisibleTabs(*form), c.Tabs) << c.Page;
        if (c.Page == 6) {
            // Being visible is not enough for a requested page: it must also be the current one.
            // The search starts at the current tab's widget, so a pasture page on another tab
            // would not be found.
            EXPECT_NE(form->PageControl1->currentWidget()->findChild<TPastureSettingsPage *>(), nullptr);
        }
    }

    // Without livestock the livestock and pasture tabs go; without the inventory feature its tab.
    TOptionInputs crops;
    // Pasture is still stored as on from the start of the test, so its tab is missing below
    // because livestock is off and not because of its own key.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("Inventory"), false);
    EXPECT_EQ(VisibleTabs(*Open(crops)), QStringList({"Settings (1)", "Settings (2)", "Cropping", "User Settings"}));
}

// Follows the livestock box off and on again. The effects checked here happen on the click itself,
// with no SaveSettings call in the test.
TEST_F(ProgramSettingsTest, LivestockBoxDrivesItsPagesAndTheStartScreens)
{
    TOptionInputs in = LivestockAdmin();
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("Pasture"), true);
    // Start screen 2 is the Livestock Diary, a screen that is offered only while livestock is on.
    // Storing it first gives the click below something to fall back from.
    ConfigFiler::SetConfigInteger(5, QStringLiteral("DefaultScreen"), 2);
    auto form = Open(in);
    EXPECT_TRUE(form->PageTabVisible(TMoreGeneralSettingsForm::pgPasture));
    EXPECT_EQ(form->cbStartScreen->currentText(), QStringLiteral("Livestock Diary"));

    // click() is used rather than setChecked() because only a click makes Qt emit clicked();
    // setChecked() emits just the change of state.
    form->cbLivestock->click();
    EXPECT_FALSE(form->PageTabVisible(TMoreGeneralSettingsForm::pgLivestock));
    EXPECT_FALSE(form->PageTabVisible(TMoreGeneralSettingsForm::pgPasture));
    EXPECT_FALSE(form->Feature(QStringLiteral("Pasture"))->isChecked());
    // These flags are shared by the whole program and change before anything is saved. The
    // fixture's TearDown empties them so that the next test does not start with them.
    EXPECT_FALSE(ClientFeatures::ClientFlags().Livestock);
    // The livestock start screen falls back to None at once.
    EXPECT_EQ(Int(5, "DefaultScreen"), 0);
    // findData() gives -1 when no entry carries the number, so the livestock screen has left the
    // list and was not merely deselected.
    EXPECT_EQ(form->cbStartScreen->findData(2), -1);
    EXPECT_EQ(form->cbStartScreen->currentData().toInt(), 0);

    // Checked by hand while livestock is off, so that the click that turns livestock on has
    // something to clear. Otherwise the unchecked box below would prove nothing about that click.
    form->Feature(QStringLiteral("Pasture"))->setChecked(true);
    form->cbLivestock->click();
    EXPECT_TRUE(form->PageTabVisible(TMoreGeneralSettingsForm::pgLivestock));
    EXPECT_TRUE(ClientFeatures::ClientFlags().Livestock);
    // Each click unchecks the pasture box.
    EXPECT_FALSE(form->Feature(QStringLiteral("Pasture"))->isChecked());
    EXPECT_FALSE(form->PageTabVisible(TMoreGeneralSettingsForm::pgPasture));
    EXPECT_NE(form->cbStartScreen->findData(2), -1);
}

// Opens with livestock off although livestock settings are stored. Turning it on must fill the
// page from the store; if the page kept blank or standard values, the save at the end would
// overwrite the stored 50 and the breeding choice.
TEST_F(ProgramSettingsTest, SwitchingLivestockOnShowsAndKeepsTheStoredLivestockSettings)
{
    ConfigFiler::SetConfigInteger(4, QStringLiteral("LivestockUnit"), 50);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("LSBreeding"), false);
    TOptionInputs in = LivestockAdmin();
    in.Livestock = false;
    auto form = Open(in);
    form->cbLivestock->click();
    EXPECT_EQ(form->LivestockPage->seLivestockUnit->value(), 50);
    EXPECT_TRUE(form->LivestockPage->cbWoolSystem->isChecked()); // stored default
    EXPECT_FALSE(form->LivestockPage->cbLSBreeding->isChecked());
    EXPECT_EQ(form->LivestockPage->edDSEName->text(), QStringLiteral("LU"));
    // With wool on, its start screen is offered.
    EXPECT_NE(form->cbStartScreen->findData(3), -1);
    // Checks before saving, the order the OK button needs. It is an ASSERT because the stored
    // values read below mean little if the checks refuse the form.
    ASSERT_TRUE(form->CheckSettings());
    form->SaveSettings();
    EXPECT_EQ(Int(4, "LivestockUnit"), 50);
    EXPECT_TRUE(Bool(3, "WoolSystem"));
    // Read with a default of true, so a missing key fails here: false must really be in the store.
    EXPECT_FALSE(Bool(3, "LSBreeding", true));
}

// Goes by isEnabled() only. A user without administrator rights still sees these boxes, and the
// two tables list which of them can be changed, first by feature key and then by widget.
TEST_F(ProgramSettingsTest, UsersWhoAreNotAdministratorsChangeOnlyTheirShare)
{
    TOptionInputs in = LivestockAdmin();
    in.IsAdmin = false;
    auto form = Open(in);
    const struct {
        const char *Key;
        bool Enabled;
    } features[] = {{"SoilTests", true},         {"LeafTests", true},   {"Watertests", true},
                    {"Sundries", true},          {"Irrigation", true},  {"GPD", true},
                    {"IndicatorPaddocks", true}, {"Staff", false},      {"Machinery", false},
                    {"Inventory", false},        {"Chemicals", false},  {"ChemicalsBAndC", false},
                    {"GeneralOverheads", false}, {"ReportLogo", false}, {"WaterSources", false}};
    for (const auto &f : features)
        EXPECT_EQ(form->Feature(QString::fromLatin1(f.Key))->isEnabled(), f.Enabled) << f.Key;
    const struct {
        QWidget *Widget;
        bool Enabled;
    } controls[] = {{form->cbWeather, true},
                    {form->cbSeasonMonth, true},
                    {form->cbBackupOnExit, true},
                    {form->cbStartScreen, true},
                    {form->edPaddockName, true},
                    {form->cbFlat, true},
                    {form->CropFeature(QStringLiteral("Sap")), true},
                    {form->cbLivestock, false},
                    {form->cbCountry, false},
                    {form->rbA4, false},
                    {form->rbCAYes, false},
                    {form->cbCrops, false},
                    {form->cbPerennial, false},
                    {form->cbBatchTracking, false},
                    {form->cbLocationTracking, false},
                    {form->LivestockPage->cbCattleStation, false},
                    {form->LivestockPage->cbWoolSystem, true},
                    {form->LivestockPage->edDSEName, false}};
    int row = 0;
    for (const auto &c : controls)
        EXPECT_EQ(c.Widget->isEnabled(), c.Enabled) << "row " << row++ << " " << c.Widget->objectName().toStdString();

    // Wendmoor keeps the season for administrators.
    CompanySettings::ClearCompanySwitches();
    in.IsWendmoor = true;
    auto wendmoor = Open(in);
    EXPECT_FALSE(wendmoor->cbSeasonMonth->isEnabled());
}

// The two buttons must pass over disabled boxes in both directions: Staff stays unchecked on
// Select All, and Machinery stays checked on Select None. That keeps a user from changing an
// administrator's setting through them.
TEST_F(ProgramSettingsTest, SelectAllAndNoneTouchOnlyEnabledTaggedBoxes)
{
    TOptionInputs in = LivestockAdmin();
    in.IsAdmin = false;
    // The three features are stored as off so that a box found checked after Select All can only
    // have been checked by the button.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("Staff"), false);
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("SoilTests"), false);
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("MachMaintenaceAndScheduling"), false);
    auto form = Open(in);
    form->btSelectAll2->click();
    EXPECT_TRUE(form->Feature(QStringLiteral("SoilTests"))->isChecked());
    EXPECT_FALSE(form->Feature(QStringLiteral("Staff"))->isChecked()); // administrators only
    form->btSelectNone2->click();
    EXPECT_FALSE(form->Feature(QStringLiteral("SoilTests"))->isChecked());
    EXPECT_FALSE(form->cbWeather->isChecked());
    EXPECT_TRUE(form->Feature(QStringLiteral("Machinery"))->isChecked()); // disabled: kept

    // Nothing was saved from the first form, so Staff is still stored as off when the
    // administrator's form loads. The check below therefore shows the button at work and not a
    // value left behind.
    in.IsAdmin = true;
    auto admin = Open(in);
    admin->btSelectAll2->click();
    EXPECT_TRUE(admin->Feature(QStringLiteral("Staff"))->isChecked());
    // Not tagged: left alone.
    EXPECT_FALSE(admin->Feature(QStringLiteral("MachMaintenaceAndScheduling"))->isChecked());
    // Chemicals' dependants follow it.
    admin->btSelectNone2->click();
    // Select None has unchecked Chemicals, and a box that depends on it is disabled as a result
    // even though this user is an administrator.
    EXPECT_FALSE(admin->Feature(QStringLiteral("ChemicalsBAndC"))->isEnabled());
}

// The crop feature boxes move as a group with the two production boxes: checked and enabled after
// the first click, unchecked and disabled once the perennial box is cleared.
TEST_F(ProgramSettingsTest, CropProductionBoxesSwitchTheCropFeatures)
{
    auto form = Open(LivestockAdmin());
    // This click must leave the perennial box checked too, which sets up the next step, where
    // clearing perennial takes the crop features away.
    form->cbCrops->click();
    EXPECT_TRUE(form->cbPerennial->isChecked());
    for (QCheckBox *box : form->CropFeatureBoxes)
        EXPECT_TRUE(box->isChecked() && box->isEnabled()) << box->objectName().toStdString();
    form->cbPerennial->click();
    for (QCheckBox *box : form->CropFeatureBoxes)
        EXPECT_FALSE(box->isChecked() || box->isEnabled()) << box->objectName().toStdString();
    EXPECT_FALSE(form->btSelectAllCrops->isEnabled());
    form->cbCrops->click();
    // setChecked() emits no clicked(), so the growth stages box has to follow the state of Pests
    // and not just a user's click on it.
    form->CropFeature(QStringLiteral("Pests"))->setChecked(false);
    EXPECT_FALSE(form->CropFeature(QStringLiteral("PestsGrowthStages"))->isEnabled());

    // A viticulture-only dataset: no annual crops, perennial fixed on, four boxes hidden.
    TOptionInputs vit = LivestockAdmin();
    vit.VitOnly = true;
    // A second form with its own inputs. The hidden boxes are checked with isHidden(), which tells
    // whether a widget was hidden itself, even though its window is not shown.
    auto vine = Open(vit);
    EXPECT_TRUE(vine->cbCrops->isHidden());
    EXPECT_TRUE(vine->cbPerennial->isChecked());
    EXPECT_FALSE(vine->cbPerennial->isEnabled());
    for (const char *key : {"Fodder", "Hay", "Straw", "WUE"})
        EXPECT_TRUE(vine->CropFeature(QString::fromLatin1(key))->isHidden()) << key;
    EXPECT_TRUE(vine->Feature(QStringLiteral("Pasture"))->isHidden());
}

TEST_F(ProgramSettingsTest, SeasonChoiceFollowsTheStartMonth)
{
    // Entry 0 names a season by the year it ends in and entry 1 by the year it starts in. For a
    // July start in 2026 that makes "2027" and "2026".
    const QStringList texts = TMoreGeneralSettingsForm::SeasonChoiceTexts(7, 2026);
    EXPECT_EQ(texts.value(0),
              QStringLiteral(" I refer to the period from July 2026 to June 2027 as the season : \"2027\""));
    EXPECT_EQ(texts.value(1),
              QStringLiteral(" I refer to the period from July 2026 to June 2027 as the season : \"2026\""));
    EXPECT_EQ(TMoreGeneralSettingsForm::SeasonChoiceTexts(1, 2026).value(0),
              QStringLiteral(" I refer to the period from January 2026 to December 2027 as the season : \"2027\""));

    // Choice is the entry picked in the form, with -1 for leaving it alone, and Saved is the year
    // choice expected in the store. In the first row 1 is stored but month 3 is before June, so
    // the choice is disabled and 0 is saved. In the row with 7 stored, the loaded form corrects it
    // to 1, and saving without touching the list writes 1.
    const struct {
        int StoredYear, Month, Choice, Saved;
    } cases[] = {{1, 3, 1, 0}, {0, 7, 1, 1}, {1, 7, 0, 0}, {7, 9, -1, 1}, {1, 12, 1, 1}, {0, 5, 0, 0}};
    for (const auto &c : cases) {
        ConfigFiler::SetConfigInteger(3, QStringLiteral("SeasonYear"), c.StoredYear);
        ConfigFiler::SetConfigInteger(3, QStringLiteral("CropCycleMonth"), 7);
        auto form = Open(LivestockAdmin());
        // The entry is found by its month number and not by position, so the test does not rely on
        // how the list is ordered.
        form->cbSeasonMonth->setCurrentIndex(form->cbSeasonMonth->findData(c.Month));
        EXPECT_EQ(form->cbSeasonYear->isEnabled(), c.Month >= 6) << c.Month;
        // Choices for months before June stay in the table but are not applied, since the list is
        // disabled then.
        if (c.Choice >= 0 && c.Month >= 6)
            form->cbSeasonYear->setCurrentIndex(c.Choice);
        form->SaveSettings();
        EXPECT_EQ(Int(3, "CropCycleMonth"), c.Month);
        EXPECT_EQ(Int(3, "SeasonYear"), c.Saved) << c.Month << " " << c.Choice;
    }
    // A stored choice outside 0..1 shows as 1; a month from June on brings the remembered choice back.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SeasonYear"), 5);
    // The last case saved month 5, for which the year choice is disabled. July is stored again so
    // that the next form loads with the choice in use.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("CropCycleMonth"), 7);
    auto form = Open(LivestockAdmin());
    EXPECT_EQ(form->cbSeasonYear->currentIndex(), 1);
    form->cbSeasonMonth->setCurrentIndex(form->cbSeasonMonth->findData(2));
    // For February the list has no current entry at all. The choice has to be remembered elsewhere
    // in the form, or August could not bring it back.
    EXPECT_EQ(form->cbSeasonYear->currentIndex(), -1);
    form->cbSeasonMonth->setCurrentIndex(form->cbSeasonMonth->findData(8));
    EXPECT_EQ(form->cbSeasonYear->currentIndex(), 1);
}

// One call to CheckSettings reports both empty fields, so the checks go on after the first
// failure. Spaces alone count as empty, as the farm name shows.
TEST_F(ProgramSettingsTest, OkChecksKeepTheDialogOpenUntilTheFieldsAreFilled)
{
    auto form = Open(LivestockAdmin());
    form->edFarmName->setText(QStringLiteral("  "));
    form->LivestockPage->edDSEName->setText(QString());
    EXPECT_FALSE(form->CheckSettings());
    EXPECT_EQ(Messages, QStringList({"Please Note: Please specify the Production Centre before proceeding.",
                                     "Please Note: Please specify the Livestock Unit Name before proceeding."}));
    // Messages only grows, so it is emptied before each new call; otherwise the later comparisons
    // would see the old texts too.
    Messages.clear();
    form->edFarmName->setText(QStringLiteral("Station"));
    form->LivestockPage->edDSEName->setText(QStringLiteral("DSE"));
    EXPECT_TRUE(form->CheckSettings());
    EXPECT_TRUE(Messages.isEmpty());

    // The unidentified-animal word with individual-animal records.
    TOptionInputs iar = LivestockAdmin();
    iar.UseIAR = true;
    auto animals = Open(iar);
    animals->AnimalsPage->edUnIDName->setText(QStringLiteral(" "));
    EXPECT_FALSE(animals->CheckSettings());
    EXPECT_EQ(Messages, QStringList({"Error: You must provide a identification name for unidentified animals"}));
    // Without livestock neither livestock check runs.
    Messages.clear();
    // This click turns livestock off. The word for unidentified animals is still blank from above
    // and the unit name is emptied next, so both checks would fail if they still ran.
    animals->cbLivestock->click();
    animals->LivestockPage->edDSEName->setText(QString());
    EXPECT_TRUE(animals->CheckSettings());
}

// Two saves are compared. The first changes "Paddock" only to "paddock" and must write nothing;
// the second changes it to "Block" and must reach the store, the terms in memory and the report
// favourites.
TEST_F(ProgramSettingsTest, TermsAreSavedOnlyWhenChangedBeyondLetterCaseAndRewriteReportFavourites)
{
    // The favourites are the client register's; a like-named row of the client's own settings is not one.
    const QString cb = QStringLiteral("VEKCBLocal");
    // The same row goes into both databases, so the end of the test can tell that only the one in
    // the client register was rewritten.
    Exec(QStringLiteral("INSERT INTO Config (Domain, UserName, ClientID, Value1, Value2) "
                        "VALUES ('RepFav1', 'tester', 1, 'Paddock Summary', 'All Paddocks')"),
         cb);
    Exec(QStringLiteral("INSERT INTO Config (Domain, UserName, ClientID, Value1, Value2) "
                        "VALUES ('RepFav1', 'tester', 1, 'Paddock Summary', 'All Paddocks')"));
    auto form = Open(LivestockAdmin());
    // Loaded with the marker that keeps captions' rewriting off them.
    EXPECT_EQ(form->edPaddockName->text(), QStringLiteral("Paddock") + QChar(0xA0));
    form->edPaddockName->setText(QStringLiteral("paddock"));
    form->SaveSettings();
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("<none>")),
              QStringLiteral("<none>"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'RepFav1'"), cb),
              QStringLiteral("Paddock Summary"));

    auto again = Open(LivestockAdmin());
    again->edPaddockName->setText(QStringLiteral("Block"));
    again->edPaddockNamePlural->setText(QStringLiteral("Blocks"));
    again->SaveSettings();
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("PaddockName"), QString()), QStringLiteral("Block"));
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("PaddockNamePlural"), QString()),
              QStringLiteral("Blocks"));
    // The terms in memory must change with the save, because other code reads them from there
    // without going back to the store.
    EXPECT_EQ(Global::FarmPaddockTerms().Paddock, QStringLiteral("Block"));
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'RepFav1'"), cb)
                    .startsWith(QStringLiteral("Block Summary")));
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT Value2 FROM Config WHERE Domain = 'RepFav1'"), cb)
                    .startsWith(QStringLiteral("All Blocks")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value1 FROM Config WHERE Domain = 'RepFav1'")),
              QStringLiteral("Paddock Summary"));
}

// Changes one control of each kind, saves once, then reads the store back. The notification keys
// are given other values first, so the reset is visible: timing 5000 becomes 60000 and the stored
// true becomes false.
TEST_F(ProgramSettingsTest, SavingWritesTheBoxesTheActivitiesAndResetsTheNotifications)
{
    ConfigFiler::SetConfigInteger(5, QStringLiteral("RemindersTiming"), 5000);
    ConfigFiler::SetConfigBoolean(5, QStringLiteral("LivestockNotifications"), true);
    // Farm -20 is the overheads farm. It needs a row with another name here, so that the update by
    // the save can be seen.
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, Farm) VALUES (-20, 'Old Name')"));
    auto form = Open(LivestockAdmin());
    form->Feature(QStringLiteral("SoilTests"))->setChecked(false);
    form->Feature(QStringLiteral("Machinery"))->setChecked(false);
    form->Feature(QStringLiteral("GeneralOverheads"))->setChecked(true);
    form->edOverheadsName->setText(QStringLiteral("  "));
    form->CropFeature(QStringLiteral("Hay"))->setChecked(false);
    form->cbWeather->setChecked(true);
    // One radio button decides several keys: Rainfall is saved as true and DailyWeather as false,
    // while the weather box above gives Weather its true.
    form->rbRainfallOnly->setChecked(true);
    form->rbUSLetter->setChecked(true);
    form->rbCAYes->setChecked(true);
    form->cbStartScreen->setCurrentIndex(form->cbStartScreen->findData(5));
    form->SaveSettings();
    const struct {
        int Location;
        const char *Key;
        bool Value;
    } keys[] = {{3, "SoilTests", false},
                {4, "Machinery", false},
                {4, "GeneralOverheads", true},
                {3, "Hay", false},
                {3, "Straw", true},
                {3, "Rainfall", true},
                {3, "DailyWeather", false},
                {3, "Weather", true},
                {4, "ShowCACode", true},
                {4, "Livestock", true},
                {5, "LivestockNotifications", false},
                {5, "RemindersNotifications", false},
                {5, "PemberloMobDescriptions", false},
                {4, "MeradoLivestockFlag", true},
                {4, "KZQ.Permission.Global.ConfigAdmin", false}};
    // The default is the opposite of the expected value, so a key that was never written fails.
    // Livestock, for example, is expected as true and read with a default of false.
    for (const auto &k : keys)
        EXPECT_EQ(Bool(k.Location, k.Key, !k.Value), k.Value) << k.Key;
    EXPECT_EQ(Int(5, "RemindersTiming"), 60000);
    EXPECT_EQ(Int(5, "LivestockNotificationTiming"), 60000);
    EXPECT_EQ(Int(5, "DefaultScreen"), 5);
    EXPECT_EQ(ConfigFiler::GetConfigString(4, QStringLiteral("ReportPaperSize"), QString()),
              QStringLiteral("USLetter"));
    // An empty overheads name becomes the standard one, also on the overheads farm.
    EXPECT_EQ(ConfigFiler::GetConfigString(4, QStringLiteral("GeneralOverheadsDefaultName"), QString()),
              QStringLiteral("General Overheads"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = -20")), QStringLiteral("General Overheads"));
    // Activities: machinery (12) and hay (10) disabled, fertilisers (7) enabled.
    EXPECT_FALSE(ListRefresh::IsActivityEnabled(12));
    EXPECT_FALSE(ListRefresh::IsActivityEnabled(10));
    EXPECT_TRUE(ListRefresh::IsActivityEnabled(7));
}

// The first argument adds the record when true and removes it when false. The second picks the
// units: UnitID is 6 with true and 24 with false.
TEST_F(ProgramSettingsTest, EmitterPumpIsAddedOnceAndRemovedOnlyWhenUnused)
{
    const auto count = [this] {
        return Scalar(QStringLiteral("SELECT Count(*) FROM PumpList WHERE Pump = 'Emitters'"));
    };
    ProgramSettings::AddRemoveDefaultEmitterConfigRecord(true, true);
    // The repeated call must leave the single row alone, since the OK checks may run more than
    // once for one dialog.
    ProgramSettings::AddRemoveDefaultEmitterConfigRecord(true, true);
    EXPECT_EQ(count(), QStringLiteral("1"));
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT UnitID & '/' & ReportUnitID & '/' & Ho & '/' & IsEmitterPump FROM PumpList")),
        QStringLiteral("6/6/O/-1"));
    EXPECT_NE(Scalar(QStringLiteral("SELECT Count(*) FROM PumpList WHERE Len(URI) > 0")), QStringLiteral("0"));
    const QString id = Scalar(QStringLiteral("SELECT PumpID FROM PumpList"));
    // The seeded FieldList names the fields that refer to other tables. The test insists on
    // entries for PumpList before it tries the removal, so the case of a pump in use does not run
    // against an empty list.
    ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
    ASSERT_NE(Scalar(QStringLiteral("SELECT Count(*) FROM FieldList WHERE ForeignKeyTable = 'PumpList'"),
                     QStringLiteral("VEKQueriesLocal")),
              QStringLiteral("0"));
    // One valve now uses the pump, so the removal below must leave it. Once the valve is deleted,
    // the same call removes the record.
    Exec(QStringLiteral("INSERT INTO Valves (ValveID, PumpID) VALUES (1, %1)").arg(id));
    ProgramSettings::AddRemoveDefaultEmitterConfigRecord(false, true);
    EXPECT_EQ(count(), QStringLiteral("1"));
    Exec(QStringLiteral("DELETE FROM Valves"));
    ProgramSettings::AddRemoveDefaultEmitterConfigRecord(false, true);
    EXPECT_EQ(count(), QStringLiteral("0"));
    ProgramSettings::AddRemoveDefaultEmitterConfigRecord(true, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT UnitID FROM PumpList")), QStringLiteral("24"));

    // The OK checks run it from the dialog's choice whatever the other checks gave.
    auto form = Open(LivestockAdmin());
    form->cbEmitterMode->setCurrentIndex(1);
    // The empty paddock name makes CheckSettings fail, yet the pump record added just above is
    // gone afterwards. The emitter step therefore takes effect even when the dialog stays open.
    form->edPaddockName->clear();
    EXPECT_FALSE(form->CheckSettings());
    EXPECT_EQ(count(), QStringLiteral("0"));
}

// The master switch clears the boxes under it when it goes off, and does not bring them back when
// it goes on again. After off and on, only the sundries box, checked by hand, is saved as
// mandatory.
TEST_F(ProgramSettingsTest, InventoryTrackingBoxesFollowTheMasterSwitch)
{
    // The tracking object must exist before its flags are set and before the form loads them.
    BatchNoTracking::InitUnit();
    TInventoryBatchNoTracking *t = BatchNoTracking::InventoryBatchNoTracking();
    // The master flag is set along with the two below it, so the form opens with tracking on and
    // the first click turns it off.
    t->Mandatory = true;
    t->Fertilisers.Mandatory = true;
    t->Chemicals.Herbicide.Mandatory = true;
    auto form = Open(LivestockAdmin());
    EXPECT_TRUE(form->cbBatchFertilisers->isChecked());
    EXPECT_EQ(form->lbChemTypes->item(4)->text(), QStringLiteral("Herbicide"));
    EXPECT_EQ(form->lbChemTypes->item(4)->checkState(), Qt::Checked);
    form->cbBatchTracking->click();
    EXPECT_FALSE(form->cbBatchFertilisers->isChecked() || form->cbBatchFertilisers->isEnabled());
    EXPECT_EQ(form->lbChemTypes->item(4)->checkState(), Qt::Unchecked);
    EXPECT_FALSE(form->lbChemTypes->isEnabled());
    form->cbBatchTracking->click();
    form->cbBatchSundries->setChecked(true);
    form->SaveSettings();
    EXPECT_TRUE(t->Sundries.IsMandatory());
    EXPECT_FALSE(t->Fertilisers.IsMandatory());
    EXPECT_TRUE(Bool(4, "InvBatchNoTracking.Sundries"));
    // Comes last because t points to the unit's own object, which is read up to the line before.
    // The checks in this test are all EXPECT, so a failed one does not skip this call.
    BatchNoTracking::FinaliseUnit();
}

// Three rows are stored: two that the panel has a place for and one, type 16, that it has not. A
// save with interfacing on replaces them all with one row for each of the 14 places.
TEST_F(ProgramSettingsTest, ConsumableInterfacingShowsAndRewritesTheDefaultTolerances)
{
    Exec(QStringLiteral("INSERT INTO InvTolerances (ConType, ChemType, ValueTolerance, PercentageTolerance) "
                        "VALUES (2, 'F', 5, 10)"));
    Exec(QStringLiteral("INSERT INTO InvTolerances (ConType, ChemType, ValueTolerance, PercentageTolerance) "
                        "VALUES (4, '', 7, 3)"));
    Exec(QStringLiteral("INSERT INTO InvTolerances (ConType, ChemType, ValueTolerance, PercentageTolerance) "
                        "VALUES (16, '', 1, 1)"));
    // Without interfacing the panel stays hidden and the table untouched.
    auto plain = Open(LivestockAdmin());
    EXPECT_TRUE(plain->paTolerances->isHidden());
    EXPECT_FALSE(plain->paBatchTracking->isHidden());
    plain->SaveSettings();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM InvTolerances")), QStringLiteral("3"));

    TOptionInputs in = LivestockAdmin();
    in.UseConsumableInterfacing = true;
    auto form = Open(in);
    EXPECT_FALSE(form->paTolerances->isHidden());
    EXPECT_TRUE(form->paBatchTracking->isHidden() && form->paLocationTracking->isHidden());
    EXPECT_FALSE(form->cbLocationTracking->isChecked());
    // An ASSERT, because the rows below are reached by index up to 13 and a shorter list would be
    // read past its end.
    ASSERT_EQ(form->ToleranceValues.size(), 14);
    // Row 0 shows the stored record of type 2 with 'F', and row 13 the one of type 4. Rows 1 and
    // 11 have no record and show zeros.
    const struct {
        int Row, Value, Percent;
    } shown[] = {{0, 5, 10}, {13, 7, 3}, {1, 0, 0}, {11, 0, 0}};
    for (const auto &c : shown) {
        EXPECT_EQ(form->ToleranceValues[c.Row]->value(), c.Value) << c.Row;
        EXPECT_EQ(form->TolerancePercents[c.Row]->value(), c.Percent) << c.Row;
    }
    // Row 11 is saved as type 9 and row 8 as chemical type 'E', as the queries below confirm.
    // Places left at zero get a row too, which is how the count comes to 14.
    form->ToleranceValues[11]->setValue(40); // liquid fertilisers
    form->TolerancePercents[8]->setValue(2); // rodenticides
    form->SaveSettings();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM InvTolerances")), QStringLiteral("14"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM InvTolerances WHERE ConType = 16")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValueTolerance FROM InvTolerances WHERE ConType = 9")),
              QStringLiteral("40"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PercentageTolerance FROM InvTolerances WHERE ChemType = 'E'")),
              QStringLiteral("2"));
    // This row was not edited, so its 5 must have gone from the table to the form and back again.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ValueTolerance FROM InvTolerances WHERE ChemType = 'F'")),
              QStringLiteral("5"));
    // Not an administrator: the panel cannot be changed.
    in.IsAdmin = false;
    EXPECT_FALSE(Open(in)->paTolerances->isEnabled());
}

// Scheme and flat style take effect on the click, before OK, so Cancel has to restore what was set
// when the form opened. Each half uses its own form, so the second remembers its own starting
// state.
TEST_F(ProgramSettingsTest, CancelPutsTheSchemeAndFlatStyleBack)
{
    // Creates the shared ovGlobal object that the form and the checks below work on, so it must
    // come before the first form.
    GlobalTools::InitUnit();
    // Starts from a known state: with flat style off, one click on the box turns it on and Cancel
    // has a change to undo.
    ovGlobal->SetFlatStyle(false);
    const QString scheme = ovGlobal->GetScheme();
    {
        auto form = Open(LivestockAdmin());
        form->SchemeButtons[5]->click();
        form->cbFlat->click();
        EXPECT_EQ(ovGlobal->GetScheme(), QStringLiteral("Sunset"));
        EXPECT_TRUE(ovGlobal->FlatStyle);
        form->reject();
    }
    EXPECT_EQ(ovGlobal->GetScheme(), scheme);
    EXPECT_FALSE(ovGlobal->FlatStyle);
    {
        auto form = Open(LivestockAdmin());
        form->SchemeButtons[3]->click();
        form->SaveSettings();
        // Closing with OK must keep the scheme. The check on ovGlobal below would catch a form
        // that put the old one back whenever it closes.
        form->accept();
    }
    EXPECT_EQ(ovGlobal->GetScheme(), QStringLiteral("Forrest"));
    EXPECT_EQ(ConfigFiler::GetConfigString(5, QStringLiteral("ColourScheme"), QString()), QStringLiteral("Forrest"));
    // Follows the last use of ovGlobal; both forms are already destroyed at the end of their
    // blocks.
    GlobalTools::DoneUnit();
}

// The numbers are given to the panels in use: backup has 4 in both cases, and data merging takes 5
// only when it is switched on.
TEST_F(ProgramSettingsTest, LanguagePanelAndPanelNumbers)
{
    auto form = Open(LivestockAdmin());
    // Only the default language is installed here.
    EXPECT_TRUE(form->paLanguage->isHidden());
    EXPECT_EQ(form->cbLanguage->count(), 1);
    // Without data merging its panel is hidden and gets no number.
    EXPECT_EQ(form->laCACodes->text(), QStringLiteral("1."));
    EXPECT_EQ(form->laBackup->text(), QStringLiteral("4."));
    EXPECT_TRUE(form->laDataMerge->text().isEmpty());
    TOptionInputs merging = LivestockAdmin();
    merging.UseDataMerging = true;
    auto withMerging = Open(merging);
    EXPECT_EQ(withMerging->laDataMerge->text(), QStringLiteral("5."));
    EXPECT_FALSE(withMerging->rbRemote->isEnabled());
    // The remote choice depends on the login and logout box, so it must become available as soon
    // as that box is checked, without a save or a reload.
    withMerging->cbLoginLogout->setChecked(true);
    EXPECT_TRUE(withMerging->rbRemote->isEnabled());
}

// Opens the dialog by its registered name, as a caller would, and checks the result and the stored
// settings for both buttons. When VEK_SHOT_DIR is set, it first saves a picture of every tab
// there; without it that part is skipped.
TEST_F(ProgramSettingsTest, TheScreenIsRegisteredUnderItsCreatorName)
{
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty()) {
        TOptionInputs in = LivestockAdmin();
        in.UseIAR = true;
        auto form = Open(in);
        // The form is not shown, so it is given a size by hand; grab() can draw a widget that is
        // not on the screen.
        form->resize(900, 640);
        for (int i = 0; i < form->PageControl1->count(); ++i) {
            form->PageControl1->setCurrentIndex(i);
            form->grab().save(dir + QStringLiteral("/program-settings-%1.png").arg(i));
        }
    }
    ProgramSettings::RegisterProgramSettingsCommands();
    ASSERT_TRUE(ScafoldCommands::ScreenAvailable(QStringLiteral("ShowProgramSettings")));
    // The modal dialog answered by its buttons: Cancel gives False and saves nothing, OK True after saving.
    const auto answer = [](const char *Button, int *Page) {
        // OpenScreen does not return until the modal dialog closes, so the answer is queued
        // beforehand. The zero timer fires once the dialog's own event loop runs, when it is the
        // active modal widget, and the click ends that loop. Page points to a local of the test,
        // which is still alive because the test is waiting inside OpenScreen.
        QTimer::singleShot(0, [Button, Page] {
            auto *form = dynamic_cast<TMoreGeneralSettingsForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            *Page = form->PageControl1->currentIndex();
            form->findChild<QPushButton *>(QString::fromLatin1(Button))->click();
        });
    };
    // No tab has index -1, so the checks on shown also prove that the queued answer ran and found
    // the dialog.
    int shown = -1;
    answer("btCancel", &shown);
    EXPECT_EQ(ScafoldCommands::OpenScreen(QStringLiteral("ShowProgramSettings"), {3}), QVariant(false));
    EXPECT_EQ(shown, 2); // Cropping, the third tab
    // The save always writes this key, so still reading the default of -99 shows that Cancel did
    // not save.
    EXPECT_EQ(Int(5, "RemindersTiming"), -99);
    answer("btOK", &shown);
    EXPECT_EQ(ScafoldCommands::OpenScreen(QStringLiteral("ShowProgramSettings"), {0}), QVariant(true));
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(Int(5, "RemindersTiming"), 60000);
    // The registration would outlive this test, so the name is given an empty entry and the real
    // dialog is not left behind for other tests in the program.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowProgramSettings"), {});
}

} // namespace
