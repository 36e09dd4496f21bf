// The commands of the consumables list's pages: notes, browse, tools menus, inventory, back-dating, once-off
// blends and the actives and nutrients grids.
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "platform/dbcontrols/DBGrid.h"
#include "tests/vek/lists/forms/ConsumableDialogsFixture.h"
#include "tests/vek/lists/forms/ConsumablesListSupport.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/Browse.h"
#include "vek/lists/forms/ListsSetupCommands.h"
#include "vek/shell/MemoEdit.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"

#include <QToolButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace ListsSetup;
using ConsumablesListSupport::AllPages;
using ConsumablesListSupport::Editor;

namespace {

// Puts a small, known set of consumables, actives and nutrients into the databases of the base
// fixture. A test builds a TListsForm over them from a start page, the ConID to select, an option
// byte, the user's rights and the screen settings, then works it through its own buttons and menu
// actions. Modal screens are replaced by callbacks, and results are read back from the tables with
// Scalar and from Shell.Messages and Shell.Traps. Expected counts and positions rest on these
// rows, so a row added here shifts numbers in several tests.
class ConsumablesListCommands : public ConsumableDialogsFixture {
protected:
    // The base comes first because it makes the databases, the units and the options hook that the
    // inserts and the form depend on.
    void SetUp() override
    {
        ConsumableDialogsFixture::SetUp();
        // Mildew Stop and Roundup are the two chemicals, and Mildew Stop sorts first. Urea and
        // Blend X are the fertilisers, but Blend X (Type 9, FertType 2) stays out of the list
        // until once-off blends are asked for. Sundries and feeds have one row each, so a single
        // added row is visible in a count. Mildew Stop is bought in unit 6, the litre, which later
        // decides the unit of its new actives.
        for (const char *sql : {
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType, PurchUnits, Cost, CurrentlyInUse) "
                 "VALUES (3001, 'Mildew Stop', 2, 'F', 6, 10, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType, PurchUnits, CurrentlyInUse) VALUES "
                 "(3002, 'Roundup', 2, 'H', 2, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, FertType, CurrentlyInUse) VALUES "
                 "(3101, 'Urea', 1, 0, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, FertType, CurrentlyInUse) VALUES "
                 "(3103, 'Blend X', 9, 2, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (3201, 'Twine', 4, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (3301, 'Drench', 16, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (3401, 'Hay', 32, True)",
                 "INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity, NumeratorUnitID, "
                 "DenominatorUnitID) VALUES (3001, 11, 200, 1, 6)",
                 "INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (1, 'Nitrogen')",
                 "INSERT INTO FertNutrList (ConID, NutrientID, Percent) VALUES (3101, 1, 46)",
             })
            Exec(QLatin1String(sql));
        // The actives go into the VEKCBLocal database, not the default one where the consumables
        // are. The local Actives table gets no rows here, which is what lets a later test show
        // that posting an active copies its name across.
        for (const char *sql : {"INSERT INTO Actives (ActiveID, Active) VALUES (11, 'Sulphur')",
                                "INSERT INTO Actives (ActiveID, Active) VALUES (12, 'Copper')"})
            Exec(QLatin1String(sql), QStringLiteral("VEKCBLocal"));
        // Settings are kept in tables, and the three locations point at the test's own database.
        // The once-off choice is written and read back through location 1, so without this it
        // would not be held with the test's data.
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        // The admin flag and the permissions are shared by the whole process, not held by the
        // form, so TearDown has to take both back.
        UserCaps::SetUserIsAdmin(true);
        UserCaps::Permissions()->AssignAdmin();
    }
    // The callbacks set by the tests capture locals of the test body by reference, and those are
    // gone when this runs. They are therefore cleared before anything else, and the base, which
    // removes the databases, goes last. The KeyForms runner is cleared by the base.
    void TearDown() override
    {
        SetBackDater(nullptr);
        ScafoldCommands::RegisterScreen(QStringLiteral("ShowInventoryOfConsumables"), nullptr);
        BrowseView::SetModalRunner(nullptr);
        UserCaps::ResetUserFlags();
        UserCaps::RebuildPermissions(0, 0);
        ConsumableDialogsFixture::TearDown();
    }
    static QStringList Texts(TMultiOutline *Outline) { return ConsumablesListSupport::OutlineTexts(Outline); }
};

// A plain TEST, without the fixture: the functions checked here work from a page number and a
// rights value alone, so neither a form nor a database is made.
TEST(ConsumablesListCommandRules, NotesOptionsBrowseCaptionsAndBackdatingKindsPerPage)
{
    const TListsRights editor = Editor();
    // The three users besides the editor differ in one respect each way: this one may write
    // cropping and livestock but has no list right, viewOnly has just the inventory right, and
    // noLivestock is an administrator without the livestock flags.
    const TListsRights reader = ComputeRights({.CroppingWrite = true, .LivestockWrite = true, .AllowLSEdit = true});
    const TListsRights viewOnly = ComputeRights({.ConsumablesInventoryWrite = true});
    const TListsRights noLivestock = ComputeRights({.IsAdmin = true, .CroppingWrite = true});
    // Base 0x24 (clear, word wrap); 0x10 read only; 8 templates.
    struct TCase {
        const char *name;
        TListsRights rights;
        // The read-only and template bits are decided separately. 0x2C is 0x24 + 8, writable with
        // templates; 0x34 is 0x24 + 0x10, read only without them; 0x3C is 0x24 + 0x10 + 8, read
        // only yet with templates. The same reader gets 0x34 on sundries and 0x2C on feed, so the
        // page matters as much as the user.
        int page, options;
    } cases[] = {
        {"editor, chemicals", editor, pgChemicals, 0x2C},
        {"reader, sundries", reader, pgSundries, 0x34},
        {"cropping view-only editor", viewOnly, pgFertilisers, 0x34},
        {"editor, treatments", editor, pgVeterinary, 0x2C},
        {"livestock writer without list rights", reader, pgFeed, 0x2C},
        {"list editor without livestock edit", noLivestock, pgFeed, 0x3C},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(NotesEditorOptions(c.page, c.rights), c.options) << c.name;

    struct TPage {
        int page;
        const char *caption, *query;
        // The kind does not follow the page order: veterinary is 4 and feed is 3. Deriving it from
        // the page index would back-date the wrong list for these two.
        int kind;
    } pages[] = {
        {pgChemicals, "Chemicals Listing", "ChemList", 0},
        {pgFertilisers, "Fertilisers Listing", "FertList", 1},
        {pgSundries, "Sundry Items Listing", "Sundlist", 2},
        {pgVeterinary, "Livestock Veterinary Treatment Item Listing", "LS_VetTreatments", 4},
        {pgFeed, "Livestock Supplementary Feeding Item Listing", "LS_SuppFeeds", 3},
    };
    for (const TPage &p : pages) {
        EXPECT_EQ(BrowseCaption(p.page), QLatin1String(p.caption));
        EXPECT_EQ(BrowseQueryName(p.page), QLatin1String(p.query));
        EXPECT_EQ(BackdateKind(p.page), p.kind);
    }
}

// Each case resets the row, opens the form and calls ShowNotes, with the runner acting as the memo
// editor. The runner accepts with 1 in the view-only case too, so the unchanged row there shows
// that the rights hold the write back, not the dialog's answer.
TEST_F(ConsumablesListCommands, NotesAreStoredEmptiedToNullAndLeftAloneForViewOnlyUsers)
{
    Exec(QStringLiteral("UPDATE Consumables SET Notes = 'old', LinkedDocuments = 'plain old text' WHERE ConID = 3101"));
    struct TCase {
        const char *name;
        TListsRights rights;
        const char *typed, *rich;
        // The word null is the text the SELECT below puts in place of a NULL. For rich text, Label
        // is a marker to look for and not the whole stored value.
        const char *notes, *linked; // stored afterwards ("null" for NULL)
        bool readOnly;
    } cases[] = {
        {"typed notes and rich text", Editor(), "Spray early", "<b>Label</b>", "Spray early", "Label", false},
        {"emptied", Editor(), "", "", "null", "null", false},
        {"view-only user", ComputeRights({.ConsumablesInventoryWrite = true}), "Changed", "Changed", "old",
         "plain old text", true},
    };
    for (const TCase &c : cases) {
        // The case before has changed the row, so it is put back, and this must happen before the
        // form is built and reads it.
        Exec(QStringLiteral("UPDATE Consumables SET Notes = 'old', LinkedDocuments = 'plain old text' "
                            "WHERE ConID = 3101"));
        TListsForm form(pgFertilisers, 3101, 3, c.rights, AllPages());
        form.show();
        QString shownRich;
        bool shownReadOnly = false;
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *editor = qobject_cast<TMemoEditForm *>(Dialog);
            // EXPECT and an early return are used because ASSERT needs a function returning void,
            // and this lambda returns the dialog's result. The return keeps another kind of
            // dialog, for which the cast gives null, from being dereferenced.
            EXPECT_NE(editor, nullptr);
            if (!editor)
                return 0;
            // What the editor shows is taken before it is overwritten. LinkedDocuments holds text
            // without markup here, and it has to appear in the rich editor unchanged.
            shownRich = editor->LinkedDocs()->toPlainText();
            shownReadOnly = editor->Memo()->isReadOnly();
            editor->Memo()->setPlainText(QLatin1String(c.typed));
            editor->LinkedDocs()->setHtml(QLatin1String(c.rich));
            return 1;
        });
        form.ShowNotes(pgFertilisers);
        EXPECT_EQ(shownRich, QStringLiteral("plain old text")) << c.name;
        EXPECT_EQ(shownReadOnly, c.readOnly) << c.name;
        // IIf makes NULL visible as a word, so it can be told from an empty string: an emptied row
        // reads null|null, whereas stored empty strings would read as a lone bar. Both fields come
        // back in one value, split at the bar, so neither may contain one.
        const QString stored = Scalar(QStringLiteral("SELECT IIf(Notes IS NULL, 'null', Notes) & '|' & "
                                                     "IIf(LinkedDocuments IS NULL, 'null', LinkedDocuments) "
                                                     "FROM Consumables WHERE ConID = 3101"));
        const QStringList parts = stored.split(QLatin1Char('|'));
        ASSERT_EQ(parts.size(), 2) << c.name;
        EXPECT_EQ(parts[0], QLatin1String(c.notes)) << c.name;
        // The rich editor turns the typed bold text into a complete HTML document with styles of
        // its own, so the test looks for the html tag and the word instead of comparing the whole
        // text.
        if (QLatin1String(c.linked) == QLatin1String("Label"))
            EXPECT_TRUE(parts[1].contains(QStringLiteral("<html")) && parts[1].contains(QStringLiteral("Label")))
                << c.name;
        else
            EXPECT_EQ(parts[1], QLatin1String(c.linked)) << c.name;
        // ShowNotes must leave no edit open behind it and must hand the navigator back, whether
        // the notes were written or not.
        EXPECT_EQ(form.Query(pgFertilisers)->State(), dsBrowse) << c.name;
        EXPECT_TRUE(form.Navigator(pgFertilisers)->isEnabled()) << c.name;
    }
    // A page without a list has no notes.
    TListsForm form(pgFertilisers, 3101, 3, Editor(), AllPages());
    // The failure is reported through the error trap and does not reach the caller as an
    // exception. Exactly one trap also means that the three ShowNotes calls in the loop raised
    // none.
    form.ShowNotes(pgChemMixes);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Message, QStringLiteral("ListsSetup.ShowNotes() - Unknown Notes Control"));
}

TEST_F(ConsumablesListCommands, BrowseShowsThePagesListUnderItsCaption)
{
    TBrowse browse;
    TLSBrowse lsBrowse;
    QStringList shown;
    // The runner gets the browse form while it is still open, so caption and row count are copied
    // into a string there. Chemicals gives 2 for Mildew Stop and Roundup.
    BrowseView::SetModalRunner([&shown](TBrowseViewForm &Form) {
        shown << Form.windowTitle() + QStringLiteral(": ") + QString::number(Form.Grid()->model()->rowCount());
    });
    TListsForm form(pgChemicals, -1, 3, Editor(), AllPages());
    form.show();
    for (int page : {int(pgChemicals), int(pgSundries), int(pgFeed)}) {
        // The page is made current before its button is clicked, as a user would have it.
        form.PageControl()->setCurrentIndex(page);
        form.BrowseButton(page)->click();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Chemicals Listing: 2"), QStringLiteral("Sundry Items Listing: 1"),
                                  QStringLiteral("Livestock Supplementary Feeding Item Listing: 1")}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(ConsumablesListCommands, ToolsMenusFollowTheOptionsTheChemicalDatabaseAndTheBackDater)
{
    // Joins the texts in menu order, so the comparisons check order as well as presence. A
    // QAction's visibility is its own flag, which is why it can be read although neither the form
    // nor the menu has been shown.
    const auto visible = [](TListsForm &Form, int Page) {
        QStringList texts;
        for (QAction *a : Form.ToolsMenu(Page)->actions())
            if (a->isVisible() && !a->isSeparator())
                texts << a->text();
        return texts.join(QLatin1Char(','));
    };
    {
        // This form has no back-dater and no chemical database, so neither "Backdate Costs" nor
        // the chemical database commands may appear.
        TListsForm form(pgChemicals, -1, 1, Editor(), AllPages());
        EXPECT_EQ(visible(form, pgChemicals), QStringLiteral("&Delete Chemical,&Edit Chemical...,&Inventory..."));
        EXPECT_EQ(visible(form, pgFeed), QStringLiteral("&Delete Feed Item,&Edit Feed Item...,&Inventory..."));
        EXPECT_EQ(form.ToolsButton(pgChemicals)->property("Tag").toInt(), 1);
        EXPECT_EQ(form.ToolsButton(pgFeed)->property("Tag").toInt(), 5);
    }
    // An empty function is enough, since the menu is just read and the command is not triggered.
    SetBackDater([](int, int) {});
    TScreenSettings s = AllPages();
    s.ChemicalDatabase = true;
    {
        TListsForm form(pgChemicals, -1, 3, Editor(), s);
        EXPECT_EQ(visible(form, pgChemicals), QStringLiteral("&Delete Chemical,&Edit Chemical...,&Backdate Costs...,"
                                                             "&Inventory...,Chemical Database...,Update Actives"));
        EXPECT_EQ(visible(form, pgFertilisers),
                  QStringLiteral("&Delete Fertiliser,&Edit Fertiliser...,&Backdate Costs...,"
                                 "&Inventory...,Show \"Once Off\" Special Blends"));
        EXPECT_TRUE(form.ToolsAction(pgChemicals, QStringLiteral("&Inventory..."))->isEnabled());
    }
    // The inventory command is shown by the setting, enabled by the option bit.
    s.Inventory = false;
    TListsForm form(pgChemicals, -1, 2, Editor(), s);
    EXPECT_FALSE(form.ToolsAction(pgSundries, QStringLiteral("&Inventory..."))->isVisible());
    // Options 2 is 3 without bit 1. That bit governs whether the inventory command is enabled,
    // while the setting, still on in AllPages, governs whether it is shown.
    TListsForm noOption(pgChemicals, -1, 2, Editor(), AllPages());
    EXPECT_FALSE(noOption.ToolsAction(pgSundries, QStringLiteral("&Inventory..."))->isEnabled());
}

// The cost is changed from 10 to 11 and left unposted. Reading 11 back from the table shows that
// the command posted the row itself; otherwise back-dating would work from the old cost.
TEST_F(ConsumablesListCommands, BackdatingPostsThePageAndRunsItsKind)
{
    QList<QPair<int, int>> calls;
    SetBackDater([&calls](int Kind, int Crop) { calls << qMakePair(Kind, Crop); });
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    TovQuery *q = form.Query(pgChemicals);
    q->Edit();
    q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(11);
    form.ToolsAction(pgChemicals, QStringLiteral("&Backdate Costs..."))->trigger();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM Consumables WHERE ConID = 3001")), QStringLiteral("11"));
    for (int page : {int(pgFertilisers), int(pgSundries), int(pgVeterinary), int(pgFeed)}) {
        form.PageControl()->setCurrentIndex(page);
        form.ToolsAction(page, QStringLiteral("&Backdate Costs..."))->trigger();
    }
    // The order is that of the pages visited, so veterinary's 4 stands before feed's 3. The second
    // number, the crop, is -1 for every page.
    EXPECT_EQ(calls, (QList<QPair<int, int>>{{0, -1}, {1, -1}, {2, -1}, {4, -1}, {3, -1}}));
}

TEST_F(ConsumablesListCommands, InventoryRunsInItsModeRefillsThePagesAndKeepsTheSelection)
{
    // Without the inventory screen the command says so through the error trap.
    {
        TListsForm form(pgChemicals, -1, 3, Editor(), AllPages());
        form.ShowInventory();
        ASSERT_EQ(Shell.Traps.size(), 1);
        EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("ListsSetup.ShowInventoryOfConsumables()"));
    }
    QList<int> modes;
    int added = 0;
    // Stands in for the inventory screen. Each run adds one chemical and one feed item behind the
    // form's back, so a page that is not refilled afterwards shows too few items. QString::arg
    // replaces both %1 marks, giving ID 5001 with the name Zinc 5001 on the first run.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowInventoryOfConsumables"), [&](const QVariantList &Args) {
        modes << Args.value(0).toInt();
        ++added;
        Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (%1, 'Zinc %1', "
                            "2, True)")
                 .arg(5000 + added));
        Exec(QStringLiteral("INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (%1, 'Oats %1', "
                            "32, True)")
                 .arg(6000 + added));
        return QVariant();
    });
    // Option 3 runs the screen in mode 0; 7 adds bit 4 and runs it in mode 2. The rows of the
    // first pass remain, so the chemicals number 3 and then 4, the feeds 2 and then 3.
    for (unsigned char options : {3, 7}) {
        TListsForm form(pgChemicals, 3002, options, Editor(), AllPages());
        form.show();
        // Outline items are numbered from 1, and Roundup sorts second after Mildew Stop.
        EXPECT_EQ(form.Outline(pgChemicals)->SelectedItem(), 2);
        form.ToolsAction(pgChemicals, QStringLiteral("&Inventory..."))->trigger();
        EXPECT_EQ(form.Outline(pgChemicals)->ItemCount(), 2 + added) << int(options);
        EXPECT_EQ(form.Outline(pgFeed)->ItemCount(), 1 + added) << int(options);
        // The selection is checked by ConID, in the outline and in the query, because refilling
        // rebuilds the items and the two could come apart.
        EXPECT_EQ(form.SelectedID(pgChemicals), 3002) << int(options);
        EXPECT_EQ(form.Query(pgChemicals)->FieldByName(QStringLiteral("ConID"))->AsInteger(), 3002);
    }
    EXPECT_EQ(modes, (QList<int>{0, 2}));
}

TEST_F(ConsumablesListCommands, OnceOffBlendsAreListedOnlyWhenAskedAndTheChoiceIsKept)
{
    TListsForm form(pgFertilisers, -1, 3, Editor(), AllPages());
    QAction *onceOff = form.ToolsAction(pgFertilisers, QStringLiteral("Show \"Once Off\" Special Blends"));
    ASSERT_NE(onceOff, nullptr);
    // No choice has been stored yet, so the action starts unchecked.
    EXPECT_FALSE(onceOff->isChecked());
    // Not while the screen is not shown.
    onceOff->trigger();
    EXPECT_EQ(Texts(form.Outline(pgFertilisers)), QStringList{QStringLiteral("Urea")});
    // Triggering a checkable action flips its check mark even when the list ignores the command.
    // It is set back here so that the next trigger turns it on and not off; setChecked does not
    // emit triggered, so the command itself does not run.
    onceOff->setChecked(false);
    form.show();
    onceOff->trigger();
    EXPECT_EQ(Texts(form.Outline(pgFertilisers)), (QStringList{QStringLiteral("Blend X"), QStringLiteral("Urea")}));
    // The default passed is false, so true can come only from the stored setting.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(1, QStringLiteral("FertBlendShowOnceOff"), false));
    // A second form reads the choice while it is being built: it is not shown, yet its action is
    // checked and its list holds both fertilisers.
    TListsForm again(pgFertilisers, -1, 3, Editor(), AllPages());
    EXPECT_TRUE(again.ToolsAction(pgFertilisers, QStringLiteral("Show \"Once Off\" Special Blends"))->isChecked());
    EXPECT_EQ(again.Outline(pgFertilisers)->ItemCount(), 2);
}

// The denominator is normally the purchase unit itself. A tonne (3) becomes a kilogram (2), and no
// unit or an unknown one such as 999 gives 0, not an error.
TEST_F(ConsumablesListCommands, NewActiveRowsTakeTheirUnitsFromThePurchaseUnit)
{
    struct TCase {
        int purchase;
        bool metric;
        int denominator;
    } cases[] = {
        {6, true, 6},   // litre: the litre
        {2, true, 2},   // kilogram
        {3, true, 2},   // tonne: a kilogram in a metric system
        {16, true, 16}, // each
        {0, true, 0},   // no unit
        {999, true, 0}, // an unknown unit
    };
    for (const TCase &c : cases) {
        // The unit system is both a process-wide flag and a parameter of the function, so the two
        // are kept in step for each case.
        Units::UseMetricUnits = c.metric;
        EXPECT_EQ(ActiveDenominatorUnit(c.purchase, c.metric), c.denominator) << c.purchase << " " << c.metric;
    }
    Units::UseMetricUnits = true;
    // Through the grid's "Add": the chemical's key, grams per litre.
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    // Pressing the button leaves the new row in insert state, unposted, with its defaults filled
    // in. Mildew Stop's purchase unit 6 becomes the denominator.
    form.DetailPanel(pgChemicals)->findChild<QPushButton *>(QStringLiteral("btnAddActive"))->click();
    TovQuery *actives = form.ActivesQuery();
    ASSERT_EQ(actives->State(), dsInsert);
    EXPECT_EQ(actives->FieldByName(QStringLiteral("ConID"))->AsInteger(), 3001);
    EXPECT_EQ(actives->FieldByName(QStringLiteral("NumeratorUnitID"))->AsInteger(), 1);
    EXPECT_EQ(actives->FieldByName(QStringLiteral("DenominatorUnitID"))->AsInteger(), 6);
}

TEST_F(ConsumablesListCommands, ActiveRowsAreCheckedBeforeTheyArePosted)
{
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    TovQuery *actives = form.ActivesQuery();
    QPushButton *add = form.DetailPanel(pgChemicals)->findChild<QPushButton *>(QStringLiteral("btnAddActive"));
    // Counts the rows in the table itself, as the open query could still show a row that was not
    // written, or miss one.
    const QString rows = QStringLiteral("SELECT Count(*) FROM ConsumablesActiveIngredients WHERE ConID = 3001");
    // A row without an active is dropped without a word when "Add" is pressed again, and no row is added.
    add->click();
    add->click();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_EQ(actives->State(), dsBrowse);
    EXPECT_EQ(actives->RecordCount(), 1);
    EXPECT_EQ(Scalar(rows), QStringLiteral("1"));
    // The same active twice is refused with the note and the row goes.
    add->click();
    // Active 11 already belongs to this chemical from SetUp, so this row is the duplicate.
    // PostActives answers false and cancels the insert, leaving the query ready for the next
    // "Add".
    actives->FieldByName(QStringLiteral("ActiveID"))->SetAsInteger(11);
    EXPECT_FALSE(form.PostActives());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Consumable Actives"));
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("Consumable Active \"Sulphur\" already exists\n\nPlease try again."));
    EXPECT_EQ(actives->State(), dsBrowse);
    EXPECT_EQ(Scalar(rows), QStringLiteral("1"));
    // Another active is posted and joins the local list of actives; a changed quantity is kept.
    add->click();
    actives->FieldByName(QStringLiteral("ActiveID"))->SetAsInteger(12);
    actives->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(50);
    EXPECT_TRUE(form.PostActives());
    // Read from the default database, where SetUp put no actives, so Copper can have come there
    // only through the post.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Active FROM Actives WHERE ActiveID = 12")), QStringLiteral("Copper"));
    // The Copper row was the last one handled, so the query is moved to Sulphur before the edit.
    // The sum below is then 50 + 250 = 300; it would be 250 had the change from 200 been lost.
    ASSERT_TRUE(actives->Locate(QStringLiteral("ActiveID"), 11));
    actives->Edit();
    actives->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(250);
    EXPECT_TRUE(form.PostActives());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Sum(Quantity) FROM ConsumablesActiveIngredients WHERE ConID = 3001")),
              QStringLiteral("300"));
    // Still the one note from the duplicate: valid posts are silent.
    EXPECT_EQ(Shell.Messages.size(), 1);
    // The grid names the active and the units; Ctrl+Delete removes the current row.
    TDBGrid *grid = form.ActivesGrid();
    EXPECT_EQ(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Active"));
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << grid->model()->index(r, 0).data().toString() + QLatin1Char(' ') +
                     grid->model()->index(r, 2).data().toString() + QStringLiteral("/") +
                     grid->model()->index(r, 3).data().toString();
    names.sort();
    // The part before the slash is empty because the numerator unit, 1, is not among the units the
    // fixture creates; the denominator 6 is found and shows as L.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Copper /L"), QStringLiteral("Sulphur /L")}));
    grid->setFocus();
    // Two rows were left and one remains. The test does not fix which of them was current, so it
    // checks just the count.
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Scalar(rows), QStringLiteral("1"));
}

TEST_F(ConsumablesListCommands, NutrientsComeThroughThePickListNotTypedRows)
{
    TListsForm form(pgFertilisers, 3101, 3, Editor(), AllPages());
    form.show();
    TDBGrid *grid = form.NutrientsGrid();
    ASSERT_EQ(grid->model()->rowCount(), 1);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("Nitrogen"));
    grid->setFocus();
    // The note is shown and the append then ends in an EAbort exception, so code that appends to
    // this query must expect to be unwound rather than get an empty row.
    EXPECT_THROW(form.NutrientsQuery()->Append(), EAbort);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Fertilisers"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please specify the Nutrients before proceeding."));
    // The pick list is opened for the fertiliser; the grid is back on its first nutrient afterwards.
    QStringList opened;
    // The class name comes from the dialog's meta-object, so the dialog's own header is not
    // needed.
    KeyForms::SetModalRunner([&opened](QDialog *Dialog) {
        opened << Dialog->metaObject()->className();
        return 0;
    });
    form.DetailPanel(pgFertilisers)->findChild<QPushButton *>(QStringLiteral("btnPickNutrients"))->click();
    EXPECT_EQ(opened, QStringList{QStringLiteral("TfrmPickItems")});
    EXPECT_EQ(form.NutrientsQuery()->RecNo(), 1);
    // A nutrient the pick list made (its rows written as the dialog writes them) shows its name at once.
    KeyForms::SetModalRunner([this](QDialog *) {
        // The runner writes the rows and still returns 0, so the form has to read its nutrients
        // again whatever the dialog answers. The name must be looked up afresh too, as Potassium
        // was not in the master list when the form opened.
        Exec(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient) VALUES (2, 'Potassium')"));
        Exec(QStringLiteral("INSERT INTO FertNutrList (ConID, NutrientID, Percent) VALUES (3101, 2, 10)"));
        return 0;
    });
    form.DetailPanel(pgFertilisers)->findChild<QPushButton *>(QStringLiteral("btnPickNutrients"))->click();
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << grid->model()->index(r, 0).data().toString();
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Nitrogen"), QStringLiteral("Potassium")}));
}

// An active the master list gained while the list was open (a chemical taken from the chemical database adds the
// database's actives to it) is named in the actives grid at once.
TEST_F(ConsumablesListCommands, AnActiveTheMasterListGainedMeanwhileIsNamedAtOnce)
{
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    // Added after the form was opened on purpose: a list of active names read at opening cannot
    // contain this one.
    Exec(QStringLiteral("INSERT INTO Actives (ActiveID, Active) VALUES (13, 'Glyphosate')"),
         QStringLiteral("VEKCBLocal"));
    Exec(QStringLiteral("INSERT INTO ConsumablesActiveIngredients (ConID, ActiveID, Quantity) VALUES (3001, 13, 450)"));
    // The chemical chosen again reads its actives afresh.
    QWidget *navigator = form.Navigator(pgChemicals);
    // Next goes to Roundup and Prior returns to Mildew Stop. The assert on the selected ID makes
    // sure the grid read below belongs to chemical 3001.
    for (const char *move : {"nbNext", "nbPrior"})
        navigator->findChild<QToolButton *>(QLatin1String(move))->click();
    ASSERT_EQ(form.SelectedID(pgChemicals), 3001);
    TDBGrid *grid = form.ActivesGrid();
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << grid->model()->index(r, 0).data().toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Glyphosate"))) << names.join(u',').toStdString();
}

TEST_F(ConsumablesListCommands, ChemicalDatabaseCommandsPassTheSelectedChemical)
{
    Exec(QStringLiteral("UPDATE Consumables SET CACode = 'R55' WHERE ConID = 3001"));
    QStringList requests;
    int answer = 1;
    // Takes the place of the chemical database's dialog and records each request as mode, caption,
    // product, active and code. It answers 1 but fills in nothing.
    KestrabaseGlobal::SetKestrabaseDialog([&](const TKestrabaseDlgRequest &R) {
        requests << QStringLiteral("%1|%2|%3|%4|%5").arg(R.Mode).arg(R.Caption, R.Product, R.Active, R.Code);
        return answer;
    });
    TScreenSettings s = AllPages();
    s.ChemicalDatabase = true;
    TListsForm form(pgChemicals, 3001, 3, Editor(), s);
    form.show();
    QPushButton *view = form.DetailPanel(pgChemicals)->findChild<QPushButton *>(QStringLiteral("btnViewActive"));
    EXPECT_TRUE(view->isEnabled());
    form.ToolsAction(pgChemicals, QStringLiteral("Chemical Database..."))->trigger();
    view->click();
    form.ToolsAction(pgChemicals, QStringLiteral("Update Actives"))->trigger();
    // From another page the chemical is not passed.
    form.PageControl()->setCurrentIndex(pgFertilisers);
    form.ToolsAction(pgChemicals, QStringLiteral("Chemical Database..."))->trigger();
    // Only the "View" button passes an active, the Sulphur of the current row. "Update Actives"
    // differs from the others by its mode, 8. The last request was made from the fertilisers page,
    // so product, active and code are empty although a chemical is still selected on its own page.
    EXPECT_EQ(requests, (QStringList{QStringLiteral("0|Chemical Database|Mildew Stop||R55"),
                                     QStringLiteral("0|Chemical Database|Mildew Stop|Sulphur|R55"),
                                     QStringLiteral("8|Chemical Database|Mildew Stop||R55"),
                                     QStringLiteral("0|Chemical Database|||")}));
    // Nothing picked: the actives are shown again as they were.
    EXPECT_TRUE(form.ActivesQuery()->Active());
    EXPECT_EQ(form.ActivesQuery()->RecordCount(), 1);
    EXPECT_TRUE(form.ActivesGrid()->isEnabled());
    // Without the chemical database the "View" button is not offered.
    TListsForm plain(pgChemicals, 3001, 3, Editor(), AllPages());
    // This form is not shown, so isVisible would be false for any button; isVisibleTo tells
    // whether the button would appear along with its panel.
    EXPECT_FALSE(plain.DetailPanel(pgChemicals)
                     ->findChild<QPushButton *>(QStringLiteral("btnViewActive"))
                     ->isVisibleTo(plain.DetailPanel(pgChemicals)));
}

TEST_F(ConsumablesListCommands, WithholdingPerCropOpensForTheSelectedChemical)
{
    // The period and the crop must be there before the button is clicked, since the crop's row
    // takes its value from them.
    Exec(QStringLiteral("UPDATE Consumables SET ChemWithHold = 21 WHERE ConID = 3001"));
    Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName) VALUES (41, 'Wheat')"));
    QStringList shown;
    // The dialog is answered with 2, the fixture's Cancel, and the crop's row is in the table all
    // the same: it is written without waiting for the dialog to be accepted.
    KeyForms::SetModalRunner([&shown](QDialog *Dialog) {
        shown << Dialog->objectName() + QLatin1Char('|') +
                     Dialog->findChild<QLabel *>(QStringLiteral("lblConsumable"))->text();
        return 2;
    });
    TListsForm form(pgChemicals, 3001, 3, Editor(), AllPages());
    form.show();
    form.DetailPanel(pgChemicals)->findChild<QPushButton *>(QStringLiteral("btnWHPPerCrop"))->click();
    EXPECT_EQ(shown, QStringList{QStringLiteral("TPickWHPperCropForm|Mildew Stop")});
    // The crop's row starts with the chemical's withholding period.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT WHP FROM ConsumablesWHPperCrop WHERE ConID = 3001 AND CropID = 41")),
              QStringLiteral("21"));
}

} // namespace
