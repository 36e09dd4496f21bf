// The livestock and individual-animal pages of the program settings over databases made from schema/: the cattle
// station and transfer coupling per firm and edition, the keys saved, the weight names made once, the three
// distinct visual-ID orders and the visual-ID format's round trip.

#include "tests/vek/shell/ProgramSettingsFixture.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/LivestockSettings.h"
#include "vek/shell/ProgramSettings.h"
#include "vek/base/VekMessage.h"

#include "lib/ovdata/ConfigFiler.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using ProgramOptions::TOptionInputs;
using ProgramOptions::TProgramFlags;

namespace {

// Drives the settings pages as a user would: load a page from option inputs and stored keys,
// change its widgets, save, then compare the keys, the in-memory settings and a freshly loaded
// page. The config keys are the link between the steps, so a key set before the load decides the
// starting state. Saving also changes state held outside the page, which TearDown clears for the
// next test.
class LivestockSettingsTest : public TProgramSettingsFixture {
protected:
    void TearDown() override
    {
        // The company settings and the visual-ID format are reached through static calls and
        // outlive the page that saved them. Without this reset a separator or consignment name
        // saved by one test would still be in memory for the next.
        CompanySettings::ResetCompanySettingsState();
        VIDFormat::Format() = {};
        VIDFormat::UnloadVIDFormat();
        TProgramSettingsFixture::TearDown();
    }
    static TOptionInputs Livestock() { return LivestockAdmin(); }
};

// Works on the live widgets without saving: the coupling happens in the check-box signals, so each
// effect shows as soon as a box changes. The first half ticks the station box by hand, the second
// loads a page with the station already on.
TEST_F(LivestockSettingsTest, CattleStationCouplesTheTransfersAndTheConsignmentTerms)
{
    // Transfers start off; the station box is then checked by the user.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("LSTransfers"), false);
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("LSTransfersIn"), false);
    // Both transfer keys are stored as off, so a true under TransfersOut or TransfersIn means that
    // ticking the station box ticked that box too. In the Quvo row both stay off, yet the
    // consignment terms still open.
    const struct {
        const char *Case;
        bool Quvo, Enterprise, Automated;
        // TermsEnabled stands for two widgets at once, the long-name edit and the short-name
        // label, which must be enabled together.
        bool TransfersOut, TransfersIn, TransfersInEnabled, TermsEnabled, DeathsEnabled;
    } cases[] = {
        {"standard", false, false, false, true, true, true, true, true},
        {"Quvo", true, false, false, false, false, false, true, false},
        {"enterprise, automated, transfers out off", false, true, true, true, true, true, true, true},
        {"enterprise, not automated", false, true, false, true, true, true, true, true},
    };
    for (const auto &c : cases) {
        TOptionInputs in = Livestock();
        in.IsQuvo = c.Quvo;
        in.UseEnterprise = c.Enterprise;
        // A new page for each case, because ticking the station changes the transfer boxes and
        // unticking it does not undo that.
        TLivestockSettingsPage page;
        page.LoadLivestockSettings(in, FlagsFor(in), c.Automated);
        // Before the tick the consignment name is locked in each case, which makes the later
        // enabled state an effect of the station box.
        EXPECT_FALSE(page.edLongSAN->isEnabled()) << c.Case;
        page.cbCattleStation->setChecked(true);
        EXPECT_EQ(page.cbLSTransfers->isChecked(), c.TransfersOut) << c.Case;
        EXPECT_EQ(page.cbLSTransfersIn->isChecked(), c.TransfersIn) << c.Case;
        EXPECT_EQ(page.cbLSTransfersIn->isEnabled(), c.TransfersInEnabled) << c.Case;
        EXPECT_EQ(page.edLongSAN->isEnabled() && page.laShortSAN->isEnabled(), c.TermsEnabled) << c.Case;
        EXPECT_EQ(page.cbLSEstDeaths->isEnabled(), c.DeathsEnabled) << c.Case;
        // Unchecking keeps the transfer boxes' check.
        page.cbCattleStation->setChecked(false);
        // In the standard case Transfers Out goes from off to on with the station and is still on
        // after the station is unticked. The consignment name does follow the station back and
        // locks again.
        EXPECT_EQ(page.cbLSTransfers->isChecked(), c.TransfersOut) << c.Case;
        EXPECT_FALSE(page.edLongSAN->isEnabled()) << c.Case;
    }

    // Automated transfers stay on while Transfers Out and the station are on, and hold Transfers In off.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("LSTransfers"), true);
    TOptionInputs in = Livestock();
    in.UseEnterprise = true;
    // The station is on in the inputs here, so the coupling has to be applied by the load itself;
    // no station click follows.
    in.CattleStation = true;
    TLivestockSettingsPage page;
    page.LoadLivestockSettings(in, FlagsFor(in), true);
    EXPECT_TRUE(page.AutomatedTransfers());
    EXPECT_FALSE(page.cbLSTransfersIn->isChecked() || page.cbLSTransfersIn->isEnabled());
    // Unticking Transfers Out ends the automated state at once and gives Transfers In back, ticked
    // and enabled, without a reload.
    page.cbLSTransfers->setChecked(false);
    EXPECT_FALSE(page.AutomatedTransfers());
    EXPECT_TRUE(page.cbLSTransfersIn->isChecked() && page.cbLSTransfersIn->isEnabled());
}

TEST_F(LivestockSettingsTest, SavingStoresThePageAndQuvoNeverKeepsEstimatedDeaths)
{
    // The standard firm runs first and Quvo second over the same store, so the Quvo pass starts
    // from the keys the standard pass saved.
    for (const bool quvo : {false, true}) {
        TOptionInputs in = Livestock();
        in.IsQuvo = quvo;
        TLivestockSettingsPage page;
        page.LoadLivestockSettings(in, FlagsFor(in), false);
        page.cbCattleStation->setChecked(true);
        // The box is ticked for Quvo as well, to show that the save decides by firm and not just
        // by the state of the box.
        page.cbLSEstDeaths->setChecked(true);
        page.cbLSBW->setChecked(false);
        page.cbWoolSystem->setChecked(false);
        page.seLivestockUnit->setValue(50);
        page.edDSEName->setText(QStringLiteral("DSE"));
        page.edLongSAN->setText(QStringLiteral("Consignment Note"));
        page.SaveLivestockSettings();
        // The expected value is true for the standard firm and false for Quvo, although both pages
        // had the box ticked when saved.
        EXPECT_EQ(ConfigFiler::GetConfigBoolean(4, QStringLiteral("LSEstDeaths"), !quvo), !quvo) << quvo;
        // The fallback is the opposite of the expected value, here and in the checks below. A key
        // that was not written would return the fallback and fail the check.
        EXPECT_FALSE(ConfigFiler::GetConfigBoolean(4, QStringLiteral("LSBW"), true));
        // No line of this test sets a box for LSCS by name, yet its key must read false after the
        // save.
        EXPECT_FALSE(ConfigFiler::GetConfigBoolean(4, QStringLiteral("LSCS"), true));
        EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("WoolSystem"), true));
        EXPECT_TRUE(ConfigFiler::GetConfigBoolean(4, QStringLiteral("CattleStation"), false));
        EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("LivestockUnit"), 0), 50);
        EXPECT_EQ(ConfigFiler::GetConfigString(4, QStringLiteral("DSEName"), QString()), QStringLiteral("DSE"));
        EXPECT_EQ(ConfigFiler::GetConfigString(4, QStringLiteral("LSLongSAN"), QString()),
                  QStringLiteral("Consignment Note"));
        // The save must also refresh the terms held in memory, since other code reads the
        // consignment name from there and not from the key.
        EXPECT_EQ(CompanySettings::LivestockTerms().LSLongSAN, QStringLiteral("Consignment Note"));
    }
    // Reloaded as the main window reads them; estimated deaths stay off for Quvo.
    TOptionInputs in = Livestock();
    in.IsQuvo = true;
    // Puts the stored key back to true, so the unticked box below can come only from the Quvo rule
    // applied while loading.
    ConfigFiler::SetConfigBoolean(4, QStringLiteral("LSEstDeaths"), true);
    TLivestockSettingsPage page;
    page.LoadLivestockSettings(in, FlagsFor(in), false);
    EXPECT_FALSE(page.cbLSEstDeaths->isChecked());
    // The 50 saved in the loop comes back through a page that had no part in saving it.
    EXPECT_EQ(page.seLivestockUnit->value(), 50);
}

// The weight names are written by the click on the livestock box: the form is loaded but its
// settings are not saved anywhere in this test.
TEST_F(LivestockSettingsTest, LivestockBoxMakesTheWeightNamesOnce)
{
    TOptionInputs in;
    in.IsAdmin = true;
    in.UseIAR = true;
    TMoreGeneralSettingsForm form(in);
    form.LoadSettings(FlagsFor(in));
    // Clicks toggle the box, so three of them pass through both states. The table must still end
    // with two rows, not two more for each click.
    form.cbLivestock->click();
    form.cbLivestock->click();
    form.cbLivestock->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SA_WeightList")), QStringLiteral("2"));
    // Joins three columns into one text so that a single comparison covers them. A true Yes/No
    // value reads as -1 in Access SQL.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WeightShortName & '/' & Comment & '/' & IsCurrent FROM SA_WeightList "
                                    "WHERE WeightName = 'Terminal Weight'")),
              QStringLiteral("TW/Weight of animal when sold/-1"));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("SA_SetUpWeight"), false));
    // A name that already exists is not added again, even on a new installation flag.
    ConfigFiler::SetConfigBoolean(6, QStringLiteral("SA_SetUpWeight"), false);
    Exec(QStringLiteral("DELETE FROM SA_WeightList WHERE WeightName = 'Birth Weight'"));
    form.cbLivestock->click();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SA_WeightList")), QStringLiteral("2"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM SA_WeightList WHERE WeightName = 'Terminal Weight'")),
              QStringLiteral("1"));
}

// The three order boxes must hold 0, 1 and 2 in some arrangement. When one box takes a place that
// another holds, that other box gets the place just left, so the boxes swap.
TEST_F(LivestockSettingsTest, VisualIdOrdersStayDistinct)
{
    TOptionInputs in = Livestock();
    in.UseIAR = true;
    TIndividualAnimalsPage page;
    page.LoadAnimalSettings(in, FlagsFor(in), true);
    // Defaults: year first, prefix second, number third.
    EXPECT_EQ(page.cbYearOrder->currentIndex(), 0);
    EXPECT_EQ(page.cbTagOrder->currentIndex(), 1);
    // The steps build on each other. From year 0, prefix 1, number 2, the first gives 1, 0, 2.
    // Number to 0 then sends the prefix to 2, giving 1, 2, 0. Repeating that choice changes
    // nothing, and prefix to 1 sends the year to 2, giving 2, 1, 0.
    const struct {
        QComboBox *Changed;
        int To;
        int Year, Tag, Number;
    } steps[] = {{page.cbYearOrder, 1, 1, 0, 2}, // the prefix at 1 moves to the year's old place
                 {page.cbNumberOrder, 0, 1, 2, 0},
                 {page.cbNumberOrder, 0, 1, 2, 0},
                 {page.cbTagOrder, 1, 2, 1, 0}};
    for (const auto &s : steps) {
        s.Changed->setCurrentIndex(s.To);
        EXPECT_EQ(page.cbYearOrder->currentIndex(), s.Year);
        EXPECT_EQ(page.cbTagOrder->currentIndex(), s.Tag);
        EXPECT_EQ(page.cbNumberOrder->currentIndex(), s.Number);
    }
}

TEST_F(LivestockSettingsTest, AnimalSettingsAndTheVisualIdFormatRoundTrip)
{
    // Item is the text shown in the box and Stored the text kept in the key. They differ for the
    // empty separator and the space, which would be invisible in a list, so both directions of the
    // mapping need a check.
    const struct {
        const char *Item;
        const char *Stored;
    } separators[] = {{"(none)", ""}, {"<space>", " "}, {"-", "-"}, {"/", "/"}};
    for (const auto &s : separators) {
        TOptionInputs in = Livestock();
        in.UseIAR = true;
        // A named variable and not a temporary, because SaveAnimalSettings writes the new choices
        // back into it.
        TProgramFlags flags = FlagsFor(in);
        TIndividualAnimalsPage page;
        page.LoadAnimalSettings(in, flags, true);
        EXPECT_EQ(page.edUnIDName->text(), QStringLiteral("Unidentified"));
        EXPECT_TRUE(page.cbShowNickname->isChecked());
        page.cbSeparator->setCurrentText(QString::fromLatin1(s.Item));
        page.cbYearDigits->setCurrentText(QStringLiteral("2"));
        page.cbIncTag->setChecked(false);
        page.seNumDigits->setValue(6);
        page.cbShowSex->setChecked(true);
        page.cbPastoralMode->setChecked(true);
        page.SaveAnimalSettings(flags);
        // An empty text is stored as no value, which reads back as the empty default.
        EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("SA_VIDSeparator"), QString()),
                  QString::fromLatin1(s.Stored));
        // The format in memory must change with the save, not just the key, so that visual IDs
        // follow the new separator without a restart.
        EXPECT_EQ(VIDFormat::Format().Separator, QString::fromLatin1(s.Stored));
        EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_VIDYearDigits"), 0), 2);
        EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_VIDIncTag"), true));
        EXPECT_TRUE(flags.SA_ShowSex && flags.SA_PastoralMode);
        // A second page can know the choices only through what was saved, so this checks the way
        // back from the stored text to the item shown.
        TIndividualAnimalsPage again;
        again.LoadAnimalSettings(in, flags, true);
        EXPECT_EQ(again.cbSeparator->currentText(), QString::fromLatin1(s.Item));
        EXPECT_EQ(again.seNumDigits->value(), 6);
        EXPECT_TRUE(again.cbShowSex->isChecked());
        EXPECT_TRUE(again.cbPastoralMode->isChecked());
    }
    // The enforce box only for administrators in enterprise mode.
    for (const bool enterprise : {false, true}) {
        TOptionInputs in = Livestock();
        in.UseIAR = true;
        in.UseKZQ = enterprise;
        TIndividualAnimalsPage page;
        page.LoadAnimalSettings(in, FlagsFor(in), true);
        // The page is not shown in this test, so isVisible() would be false in both modes.
        // isHidden() tells whether the box itself was hidden.
        EXPECT_EQ(page.cbEnforceVIDFormat->isHidden(), !enterprise);
        if (enterprise) {
            EXPECT_TRUE(page.cbEnforceVIDFormat->isChecked()); // default on
            page.cbEnforceVIDFormat->setChecked(false);
            // Empty flags are enough here, as the check below reads the enforce setting through
            // VIDFormat.
            TProgramFlags flags;
            page.SaveAnimalSettings(flags);
            EXPECT_FALSE(VIDFormat::GetEnforceVIDFormat());
        }
    }
}

// Seeding happens in the save and depends on the box. The sequence is one save unticked, one save
// that turns the box on and one that finds it already on.
TEST_F(LivestockSettingsTest, SavedWithTheLambPlanBoxTickedTheServicesDefinitionsAreSeededOnce)
{
    TOptionInputs in = Livestock();
    in.UseIAR = true;
    TProgramFlags flags = FlagsFor(in);
    // Counts afresh on each call, so the same check serves before and after the seeding.
    const auto lambPlanTraits = [] {
        return dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM SA_TraitList WHERE IsLambPlan <> 0"));
    };
    // Unticked: nothing is seeded.
    {
        TIndividualAnimalsPage page;
        page.LoadAnimalSettings(in, flags, true);
        EXPECT_FALSE(page.cbLambPlan->isChecked());
        page.SaveAnimalSettings(flags);
        EXPECT_EQ(lambPlanTraits(), 0);
    }
    for (int save = 0; save < 2; ++save) {
        TIndividualAnimalsPage page;
        page.LoadAnimalSettings(in, flags, true);
        // False on the first pass, since the earlier save left the box unticked, and true on the
        // second, which loads what the first pass saved.
        EXPECT_EQ(page.cbLambPlan->isChecked(), save == 1);
        page.cbLambPlan->setChecked(true);
        page.SaveAnimalSettings(flags);
        EXPECT_TRUE(flags.SA_LambPlan);
        // The same totals are expected after both passes, 118 traits and 10 weights. A second
        // seeding that added rows would raise them on the second pass.
        EXPECT_EQ(lambPlanTraits(), 118);
        EXPECT_EQ(dbUtil::GetSQLInteger(QStringLiteral("SELECT COUNT(*) FROM SA_WeightList WHERE IsLambPlan <> 0")), 10);
        EXPECT_TRUE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_LambPlanCreated"), false));
    }
}

} // namespace
