// The detail panels of the consumables list: the fields each page shows and edits in place, the display texts,
// the defaults of a row made on a page, the liquid flag and the marked outline item.
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lists/forms/ConsumableDialogsFixture.h"
#include "tests/vek/lists/forms/ConsumablesListSupport.h"
#include "vek/clients/UserCaps.h"
#include "vek/lists/forms/ListsSetupPanels.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/db/AreaUnit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <functional>

using namespace ListsSetup;

namespace {

using ConsumablesListSupport::AllPages;
using ConsumablesListSupport::Editor;

// Seeds one consumables table in which the ConID tells the kind: 30xx are chemicals (Type 2), 31xx
// fertilisers (Type 1, or 9 when liquid), 32xx sundries (4), 33xx veterinary items (16) and 34xx
// feed (32). The tests open a TListsForm on a page and one of these ids, work its controls or its
// query, and read the result back from the panel or with SQL. Several of them pick outline items
// by position, so a new row or a changed name can shift what they select.
class ConsumablesListPanels : public ConsumableDialogsFixture {
protected:
    void SetUp() override
    {
        ConsumableDialogsFixture::SetUp();
        // What a row leaves out matters too. 3001 has its rate, cost and codes filled, while 3002
        // has no cost or rate and covers the blank displays; 3302 names activity 999, which has no
        // LS_Activity row. The # literal of 3001 is read month first, although the page prints the
        // day first.
        for (const char *sql : {
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType, ChemGroup, ChemScndGroup, ShortName, "
                 "ChemWithHold, CACode, Cost, PurchUnits, ApplUnits, DefaultRate, DefaultRateType, TheDate, "
                 "CurrentlyInUse) VALUES (3001, 'Mildew Stop', 2, 'f', 'M Group', '--N/A--', 'MIL', 14, 'C77', 12.5, "
                 "6, 5, 2, 1, #3/4/2026#, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType, PurchUnits, ApplUnits, CurrentlyInUse) "
                 "VALUES (3002, 'Roundup', 2, 'H', 2, 2, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, FertType, ShortName, Cost, PurchUnits, ApplUnits, "
                 "DefaultRate, CurrentlyInUse) VALUES (3101, 'Urea', 1, 0, 'URE', 600, 3, 2, 100, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, FertType, CurrentlyInUse) VALUES "
                 "(3102, 'Liquid N', 9, 0, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, SundUnitId, Cost, CurrentlyInUse) VALUES "
                 "(3201, 'Twine', 4, 16, 3, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, WithHold, ESI, HGP, PurchUnits, ApplUnits, "
                 "ActivityId, CurrentlyInUse) VALUES (3301, 'Drench', 16, 28, 42, True, 6, 5, 71, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, PurchUnits, ApplUnits, ActivityId, "
                 "CurrentlyInUse) VALUES (3302, 'Pour On', 16, 6, 5, 999, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, FeedKgPerDay, KgsPerSec, PurchUnits, ApplUnits, "
                 "CurrentlyInUse) VALUES (3401, 'Hay', 32, 8.5, 0.25, 3, 2, True)",
                 "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (71, 'Drenching')",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (1, 'Nitrogen')",
                 "INSERT INTO FertNutrList (ConID, NutrientID, Percent) VALUES (3101, 1, 46)",
                 "INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity, NumeratorUnitID, "
                 "DenominatorUnitID) VALUES (3001, 11, 800, 1, 2)",
             })
            Exec(QLatin1String(sql));
        Exec(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (11, 'Sulphur')"),
             QStringLiteral("VEKCBLocal"));
        // Unit 1 is the numerator of the ingredient row of 3001. The list of units is refreshed
        // after the insert, since a refresh before it could not pick the new unit up.
        Exec(
            QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial, UserDefined) "
                           "VALUES (1, 'g', 'Gram', 'M', 1, True, False, False)"));
        Units::RefreshUnitsList();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        UserCaps::SetUserIsAdmin(true);
        UserCaps::Permissions()->AssignAdmin();
        dbRecs::CreateGlobalAreaUnitObject();
    }
    void TearDown() override
    {
        // Undoes SetUp from its end backwards, with the base fixture last. The area unit object,
        // the user flags and the permissions are global, so whatever stayed behind would leak into
        // the next test.
        dbRecs::FreeGlobalAreaUnitObject();
        UserCaps::ResetUserFlags();
        UserCaps::RebuildPermissions(0, 0);
        ConsumableDialogsFixture::TearDown();
    }
    // Reads a control as text whatever its class, so one table can cover edits, labels, combos and
    // tick boxes. The name is searched below the page's detail panel. A missing control gives
    // null, the casts of null fail in turn, and the answer is "<no edCost>" or the like; a
    // comparison then fails with a readable text instead of a crash.
    static QString TextOf(TListsForm &Form, int Page, const QString &Name)
    {
        QWidget *w = Form.DetailPanel(Page)->findChild<QWidget *>(Name);
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return e->text();
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        if (auto *c = qobject_cast<QCheckBox *>(w))
            return c->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
        return QStringLiteral("<no %1>").arg(Name);
    }
    // Does nothing without the environment variable. The result of save is not looked at, so a
    // folder that cannot be written does not fail a test.
    static void Shoot(QWidget *Form, const QString &Name)
    {
        // VEK_SCREENSHOT_DIR keeps the picture for a look by eye.
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QLatin1Char('/') + Name +
                              QStringLiteral(".png"));
    }
};

// Opens one form for each line of the table and compares one control. The rate " 2 U / 100 L" is
// DefaultRate 2 with rate type 1, and 3002, which has no rate, leaves just the leading blank.
TEST_F(ConsumablesListPanels, EachPageShowsTheSelectedItemsFields)
{
    // Static texts carry a leading blank while their query browses; edits show the stored value.
    struct TCase {
        int page, item;
        const char *control, *text;
    } cases[] = {
        {pgChemicals, 3001, "stChemType", " Fungicide"},
        {pgChemicals, 3001, "stChemGroup", " M Group"},
        {pgChemicals, 3001, "stShortName", " MIL"},
        {pgChemicals, 3001, "edWithHold", "14"},
        {pgChemicals, 3001, "edCACode", "C77"},
        {pgChemicals, 3001, "edCost", "$12.50"},
        {pgChemicals, 3001, "stPurchUnits", " L"},
        {pgChemicals, 3001, "stApplUnits", " mL"},
        {pgChemicals, 3001, "edDefaultRate", "2"},
        {pgChemicals, 3001, "cbRateType", "Units Per 100 Litres"},
        {pgChemicals, 3001, "stDefaultRate", " 2 U / 100 L"},
        {pgChemicals, 3001, "stLastUpdated", " 4/03/2026"},
        {pgChemicals, 3001, "cbDefaultPack", "<none>"},
        {pgChemicals, 3002, "stDefaultRate", " "},
        {pgFertilisers, 3101, "stShortName", " URE"},
        {pgFertilisers, 3101, "edCost", "$600.00"},
        {pgFertilisers, 3101, "stPurchUnits", " t"},
        {pgFertilisers, 3101, "stApplUnits", " kg"},
        {pgFertilisers, 3101, "edDefaultRate", "100"},
        {pgFertilisers, 3101, "chkLiquid", "clear"},
        {pgFertilisers, 3102, "chkLiquid", "ticked"},
        {pgSundries, 3201, "stUnit", " ea"},
        {pgSundries, 3201, "edCost", "$3.00"},
        {pgVeterinary, 3301, "stActivity", " Drenching"},
        {pgVeterinary, 3301, "edWithHold", "28"},
        {pgVeterinary, 3301, "edESI", "42"},
        {pgVeterinary, 3301, "chkHGP", "ticked"},
        {pgVeterinary, 3302, "stActivity", " ** No Activity Selected **"},
        {pgFeed, 3401, "edFeedKgPerDay", "8.5"},
        {pgFeed, 3401, "edKgsPerSec", "0.25"},
        {pgFeed, 3401, "stApplUnits", " kg"},
    };
    for (const TCase &c : cases) {
        // The form is not shown here, so the constructor alone has to open the page, select the
        // item and fill the panel. The 3 passes both option bits, inventory and back-dating.
        TListsForm form(c.page, c.item, 3, Editor(), AllPages());
        EXPECT_EQ(TextOf(form, c.page, QLatin1String(c.control)), QLatin1String(c.text))
            << c.page << " " << c.item << " " << c.control;
    }
    // A picture of each kind of panel, with the code shown.
    TScreenSettings withCode = AllPages();
    withCode.ShowCACode = true;
    // An item of -1 opens the first one of a page. On Fertilisers that would be "Liquid N", which
    // has no cost, units or rate, so 3101 is asked for to get a filled panel.
    for (int page : {int(pgChemicals), int(pgFertilisers), int(pgSundries), int(pgVeterinary), int(pgFeed)}) {
        TListsForm form(page, page == pgFertilisers ? 3101 : -1, 3, Editor(), withCode);
        form.show();
        Shoot(&form, QStringLiteral("ConsumablesList-%1").arg(page));
    }
    TListsForm viewOnly(pgChemicals, 3001, 3, ComputeRights({.LivestockWrite = true, .AllowLSEdit = true}), withCode);
    viewOnly.show();
    Shoot(&viewOnly, QStringLiteral("ConsumablesList-0-ViewOnly"));
}

// A cost box shows money; typed into, it shows the plain number to change, and money again once left.
TEST_F(ConsumablesListPanels, ACostBoxShowsMoneyAndItsNumberWhileTypedInto)
{
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    form.activateWindow();
    // Focus events reach a widget only while its window is active, and the box changes its text on
    // them. The test therefore stops here if the window cannot be activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto *cost = form.DetailPanel(pgChemicals)->findChild<QLineEdit *>(QStringLiteral("edCost"));
    auto *code = form.DetailPanel(pgChemicals)->findChild<QLineEdit *>(QStringLiteral("edCACode"));
    ASSERT_TRUE(cost && code);
    EXPECT_EQ(cost->text(), QStringLiteral("$12.50"));
    // On entry the text is rebuilt from the value, so "$12.50" becomes "12.5", with neither the
    // currency sign nor the trailing zero.
    cost->setFocus();
    ASSERT_TRUE(cost->hasFocus());
    EXPECT_EQ(cost->text(), QStringLiteral("12.5"));
    code->setFocus();
    EXPECT_EQ(cost->text(), QStringLiteral("$12.50"));
    // Typing is kept as typed until the row is written; then the box shows the new money.
    Type(cost, QStringLiteral("14.5"));
    code->setFocus();
    EXPECT_EQ(cost->text(), QStringLiteral("14.5"));
    form.Query(pgChemicals)->Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM Consumables WHERE ConID = 3001")), QStringLiteral("14.5"));
    EXPECT_EQ(cost->text(), QStringLiteral("$14.50"));
}

TEST_F(ConsumablesListPanels, DisplayTextsOfRatesAndStaticValues)
{
    struct TCase {
        // Rate and type are variants because a null means something: with no rate the text is
        // empty, and with no type, or with type 3, the bare number is shown. Type 0 gives "2 mL /
        // ha", where the unit comes from its id 5; type 1 has the fixed "U" per 100 litres or
        // gallons.
        QVariant rate, type;
        int unit;
        bool metric;
        const char *text;
    } cases[] = {
        {2.0, 0, 5, true, "2 mL / ha"}, {2.0, 1, 5, true, "2 U / 100 L"},  {2.0, 1, 5, false, "2 U / 100 Gal"},
        {2.5, 3, 5, true, "2.5"},       {2.5, QVariant(), 5, true, "2.5"}, {QVariant(), 0, 5, true, ""},
    };
    for (const TCase &c : cases) {
        // UseMetricUnits is global. It is set for each case and put back to true after the loop,
        // before the form below is built; EXPECT does not leave the test, so a failing case still
        // gets there.
        Units::UseMetricUnits = c.metric;
        EXPECT_EQ(ListsSetupPanels::RateText(c.rate, c.type, c.unit), QLatin1String(c.text))
            << c.rate.toString().toStdString() << " " << c.type.toString().toStdString() << " " << c.metric;
    }
    Units::UseMetricUnits = true;
    EXPECT_EQ(ListsSetupPanels::StaticText(QStringLiteral("kg"), true), QStringLiteral(" kg"));
    EXPECT_EQ(ListsSetupPanels::StaticText(QStringLiteral("kg"), false), QStringLiteral("kg"));

    // While the row is edited the static texts lose their blank; the rate text follows a new rate type at once.
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    auto *type = form.DetailPanel(pgChemicals)->findChild<QComboBox *>(QStringLiteral("cbRateType"));
    ASSERT_NE(type, nullptr);
    type->setCurrentIndex(0);
    // Qt emits activated for a user's choice, not for setCurrentIndex, so the signal is sent by
    // hand to reach the handler. That puts the query into edit state, which is what also drops the
    // blank from stShortName below.
    Q_EMIT type->activated(0);
    EXPECT_EQ(form.Query(pgChemicals)->FieldByName(QStringLiteral("DefaultRateType"))->AsInteger(), 0);
    EXPECT_EQ(TextOf(form, pgChemicals, QStringLiteral("stDefaultRate")), QStringLiteral("2 mL / ha"));
    EXPECT_EQ(TextOf(form, pgChemicals, QStringLiteral("stShortName")), QStringLiteral("MIL"));
}

TEST_F(ConsumablesListPanels, FieldsEditedInPlaceArePostedWithTodaysDateWhenMovingOn)
{
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    auto *cost = form.DetailPanel(pgChemicals)->findChild<QLineEdit *>(QStringLiteral("edCost"));
    auto *code = form.DetailPanel(pgChemicals)->findChild<QLineEdit *>(QStringLiteral("edCACode"));
    ASSERT_TRUE(cost && code);
    Type(cost, QStringLiteral("13.75"));
    Type(code, QString());
    // Moving to the next item posts the row left.
    form.Outline(pgChemicals)->SetSelectedItem(2);
    // Three facts are joined into one string so that one read checks them. The emptied code has to
    // arrive as NULL. Int cuts the time off TheDate, so a stamp from any hour of today counts; the
    // seeded date is a fixed one, so "today" has to come from the post.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost & '|' & IIf(CACode IS NULL, 'null', CACode) & '|' & "
                                    "IIf(Int(TheDate) = Date(), 'today', 'old') FROM Consumables WHERE ConID = 3001")),
              QStringLiteral("13.75|null|today"));
    EXPECT_EQ(form.SelectedID(pgChemicals), 3002);
    // 3002 has a null cost, which shows as an empty box and not as "$0.00".
    EXPECT_EQ(TextOf(form, pgChemicals, QStringLiteral("edCost")), QString());
}

TEST_F(ConsumablesListPanels, RowsMadeOnAPageGetTheirKindsDefaults)
{
    struct TCase {
        int page;
        bool vitOnly, sedrowick;
        // The word "null" in this string stands for an SQL NULL. Under VitOnly a chemical starts
        // with rate type 1 in place of 0; FertType is filled for fertilisers, and the rate type
        // and contaminant flag for chemicals.
        const char *expected; // Type|DefaultRateType|IsContaminant|FertType
    } cases[] = {
        {pgChemicals, false, false, "2|0|0|null"},
        {pgChemicals, true, false, "2|1|0|null"},
        {pgFertilisers, false, false, "1|null|null|0"},
        {pgSundries, false, false, "4|null|null|null"},
    };
    int next = 4000;
    for (const TCase &c : cases) {
        TScreenSettings s = AllPages();
        s.VitOnly = c.vitOnly;
        s.Sedrowick = c.sedrowick;
        TListsForm form(c.page, -1, 3, Editor(), s);
        TovQuery *q = form.Query(c.page);
        // Append fires the page's defaults. The test sets just the key and the name, so the
        // remaining values read back come from the page.
        q->Append();
        q->FieldByName(QStringLiteral("ConID"))->SetAsInteger(++next);
        q->FieldByName(QStringLiteral("Consumable"))->SetAsString(QStringLiteral("New %1").arg(next));
        q->Post();
        // Wraps a field so that NULL reads as a word: v("FertType") gives IIf(FertType IS NULL,
        // 'null', FertType). Joined with & as it stands, a NULL would vanish into an empty string.
        const auto v = [](const char *f) {
            return QStringLiteral("IIf(%1 IS NULL, 'null', %1)").arg(QLatin1String(f));
        };
        EXPECT_EQ(Scalar(QStringLiteral("SELECT %1 & '|' & %2 & '|' & %3 & '|' & %4 & '|' & "
                                        "IIf(Int(TheDate) = Date(), 'today', 'old') FROM Consumables WHERE ConID = %5")
                             .arg(v("[Type]"), v("DefaultRateType"), v("IsContaminant"), v("FertType"))
                             .arg(next)),
                  QLatin1String(c.expected) + QStringLiteral("|today"))
            << c.page << " " << c.vitOnly << " " << c.sedrowick;
    }
    // A chemical posted from the page with an emptied rate type gets 0.
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    TovQuery *q = form.Query(pgChemicals);
    q->Edit();
    // 3001 is seeded with rate type 1, so the 0 read back is neither the old value nor the NULL
    // set here, but what the page fills in while posting.
    q->FieldByName(QStringLiteral("DefaultRateType"))->Clear();
    q->Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT DefaultRateType FROM Consumables WHERE ConID = 3001")),
              QStringLiteral("0"));
}

TEST_F(ConsumablesListPanels, TheLiquidBoxSetsTheFertiliserTypeAndFollowsTheRow)
{
    TListsForm form(pgFertilisers, 3101, 3, Editor(), AllPages());
    form.show();
    auto *liquid = form.DetailPanel(pgFertilisers)->findChild<QCheckBox *>(QStringLiteral("chkLiquid"));
    ASSERT_NE(liquid, nullptr);
    liquid->click();
    EXPECT_EQ(form.Query(pgFertilisers)->FieldByName(QStringLiteral("Type"))->AsInteger(), 9);
    // A cancel puts the box back.
    form.Query(pgFertilisers)->Cancel();
    EXPECT_FALSE(liquid->isChecked());
    // From here two rows swap kinds. "Urea" is ticked and posted as 9 by the move to item 1;
    // "Liquid N" is unticked and posted as 1 by the move back to item 2. The last check sees the
    // box ticked again because the stored Type of "Urea" is now 9.
    liquid->click();
    form.Outline(pgFertilisers)->SetSelectedItem(1); // "Liquid N": the row left is posted
    EXPECT_TRUE(liquid->isChecked());
    liquid->click();
    form.Outline(pgFertilisers)->SetSelectedItem(2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Type] FROM Consumables WHERE ConID = 3101")), QStringLiteral("9"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT [Type] FROM Consumables WHERE ConID = 3102")), QStringLiteral("1"));
    EXPECT_TRUE(liquid->isChecked());
}

TEST_F(ConsumablesListPanels, FeedLabelsFollowTheMeasurementSystemAndTheSelectedItemStaysMarked)
{
    for (bool metric : {true, false}) {
        TScreenSettings s = AllPages();
        s.Metric = metric;
        TListsForm form(pgFeed, -1, 3, Editor(), s);
        QStringList texts;
        // The captions are gathered from every label of the panel and looked up by text. The &
        // marks the shortcut letter and is part of what text() returns, so it belongs in the
        // expected string.
        for (QLabel *l : form.DetailPanel(pgFeed)->findChildren<QLabel *>())
            texts << l->text();
        EXPECT_TRUE(texts.contains(metric ? QStringLiteral("&Kgs Per Day") : QStringLiteral("&Lbs Per Day"))) << metric;
        EXPECT_TRUE(texts.contains(metric ? QStringLiteral("Kgs &Per Second") : QStringLiteral("Lbs &Per Second")));
    }
    // The outline's selected item is drawn highlighted while the focus is in the detail panel.
    TListsForm form(pgChemicals, 3002, 3, Editor(), AllPages());
    form.show();
    form.DetailPanel(pgChemicals)->findChild<QLineEdit *>(QStringLiteral("edCost"))->setFocus();
    TMultiOutline *outline = form.Outline(pgChemicals);
    ASSERT_FALSE(outline->hasFocus());
    const QImage image = outline->grab().toImage();
    const QColor highlight = QApplication::palette().color(QPalette::Highlight);
    const auto rowHasHighlight = [&](int Row) {
        // Middle of a row, counted from 0 while outline items count from 1. With a row height of
        // 20 and a frame of 1, row 1 is probed at 20 + 10 + 1 = 31.
        const int y = Row * outline->DefaultRowHeight() + outline->DefaultRowHeight() / 2 + outline->frameWidth();
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == highlight)
                return true;
        return false;
    };
    // The unselected row is probed as well, so a highlight painted over the whole outline would
    // fail.
    EXPECT_FALSE(rowHasHighlight(0)); // "Mildew Stop"
    EXPECT_TRUE(rowHasHighlight(1));  // "Roundup", selected
}

TEST_F(ConsumablesListPanels, SettingsAndRightsDecideWhichControlsThePanelsOffer)
{
    // Visible controls of the Chemicals page, by name, for each change of the settings.
    const QStringList names = {"paREI",    "nbRestrictions", "tsRestrictions", "tsContaminants",
                               "paCACode", "btnWHPPerCrop",  "btnViewActive",  "paVariancePercent"};
    // The first case is the base line: with the plain settings just btnWHPPerCrop is offered.
    // "country 3" brings paCACode without the code setting and renames its label; "viticulture
    // only" takes btnWHPPerCrop away.
    struct TCase {
        const char *name;
        std::function<void(TScreenSettings &)> settings;
        bool showCode;
        TListsRights rights;
        const char *shown, *codeLabel;
    } cases[] = {
        {"plain", [](TScreenSettings &) {}, false, Editor(), "btnWHPPerCrop", "C.A. C&ode"},
        {"code setting", [](TScreenSettings &) {}, true, Editor(), "paCACode,btnWHPPerCrop", "C.A. C&ode"},
        {"horticulture", [](TScreenSettings &S) { S.Horticulture = true; }, false, Editor(), "paREI,btnWHPPerCrop",
         "C.A. C&ode"},
        {"viticulture only", [](TScreenSettings &S) { S.VitOnly = true; }, false, Editor(),
         "nbRestrictions,tsRestrictions", "C.A. C&ode"},
        {"Orbanvale", [](TScreenSettings &S) { S.Orbanvale = true; }, false, Editor(),
         "nbRestrictions,tsContaminants,btnWHPPerCrop", "C.A. C&ode"},
        {"country 3", [](TScreenSettings &S) { S.Country3 = true; }, false, Editor(), "paCACode,btnWHPPerCrop",
         "EPA-Registration No"},
        {"chemical database and interfacing",
         [](TScreenSettings &S) { S.ChemicalDatabase = S.ConsumableInterfacing = true; }, false, Editor(),
         "btnWHPPerCrop,btnViewActive,paVariancePercent", "C.A. C&ode"},
        {"cropping view-only", [](TScreenSettings &) {}, false, ComputeRights({.ConsumablesInventoryWrite = true}), "",
         "C.A. C&ode"},
    };
    for (const TCase &c : cases) {
        TScreenSettings s = AllPages();
        s.ShowCACode = c.showCode;
        c.settings(s);
        TListsForm form(pgChemicals, 3001, 3, c.rights, s);
        QWidget *panel = form.DetailPanel(pgChemicals);
        QStringList shown;
        for (const QString &n : names) {
            QWidget *w = panel->findChild<QWidget *>(n);
            EXPECT_NE(w, nullptr) << n.toStdString();
            if (!w)
                continue;
            // QTabWidget keeps its pages in an inner stack, so a tab page finds its QTabWidget as
            // the grandparent. For other controls the cast gives null.
            auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr);
            // The page of a tab that is not in front is hidden even though its tab is offered, so
            // a tab page counts as visible when its tab is and the tab widget itself is not
            // hidden. isVisibleTo asks relative to the panel and so works on a form that was never
            // shown.
            const bool visible =
                tabs ? tabs->isTabVisible(tabs->indexOf(w)) && tabs->isVisibleTo(panel) : w->isVisibleTo(panel);
            if (visible)
                shown << n;
        }
        EXPECT_EQ(shown.join(QLatin1Char(',')), QLatin1String(c.shown)) << c.name;
        EXPECT_EQ(panel->findChild<QLabel *>(QStringLiteral("lblCACode"))->text(), QLatin1String(c.codeLabel))
            << c.name;
    }
    // A view-only user cannot type into the fields; an editor can.
    for (bool editor : {true, false}) {
        TListsForm form(pgChemicals, 3001, 3, editor ? Editor() : ComputeRights({}), AllPages());
        auto *cost = form.DetailPanel(pgChemicals)->findChild<QLineEdit *>(QStringLiteral("edCost"));
        EXPECT_EQ(cost->isEnabled() && !cost->isReadOnly(), editor);
        EXPECT_EQ(form.ActivesGrid()->editTriggers() != QAbstractItemView::NoEditTriggers, editor);
    }
}

TEST_F(ConsumablesListPanels, TheNavigatorMovesTheRowAndTheOutlineFollows)
{
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    QWidget *navigator = form.Navigator(pgChemicals);
    auto button = [navigator](const char *Name) { return navigator->findChild<QToolButton *>(QLatin1String(Name)); };
    ASSERT_TRUE(button("nbNext") && button("nbPost") && button("nbCancel"));
    button("nbNext")->click();
    EXPECT_EQ(form.SelectedID(pgChemicals), 3002);
    EXPECT_EQ(form.DetailPanel(pgChemicals)->title(), QStringLiteral("Roundup"));
    // Without an active window Qt reports no focus widget at all; the second half accepts that
    // case.
    EXPECT_TRUE(form.Outline(pgChemicals)->hasFocus() || !QApplication::focusWidget());
    // Cancel throws a pending edit away, post keeps it.
    TovQuery *q = form.Query(pgChemicals);
    // Both rounds write the same 7 and must end in browse state. The cost of 3002 starts as NULL,
    // so the 7 read afterwards comes from a post.
    for (const char *action : {"nbCancel", "nbPost"}) {
        q->Edit();
        q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(7);
        button(action)->click();
        EXPECT_EQ(q->State(), dsBrowse);
    }
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM Consumables WHERE ConID = 3002")), QStringLiteral("7"));
    // Enter moves on to the next control and leaves the screen open.
    form.activateWindow();
    QLineEdit *cost = form.DetailPanel(pgChemicals)->findChild<QLineEdit *>(QStringLiteral("edCost"));
    cost->setFocus();
    // A QDialog normally hands Return to its default button, which could close the screen. Here
    // the key has to move the focus, and form.focusWidget() tells it even if the window is not the
    // active one.
    QTest::keyClick(cost, Qt::Key_Return);
    EXPECT_NE(form.focusWidget(), cost);
    EXPECT_TRUE(form.isVisible());
}

} // namespace
