// The consumables list screen: pages by settings and edition, the rights against the page states, opening on an
// item, "Hide Non Current ...", add/edit/delete through the kinds' dialogs and the close result.
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "tests/vek/lists/forms/ConsumableDialogsFixture.h"
#include "tests/vek/lists/forms/ConsumablesListSupport.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/UserCaps.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/lists/forms/fmSundries.h"
#include "vek/shell/ProgramOptions.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

using namespace ListsSetup;

namespace {

using ConsumablesListSupport::AllPages;
using ConsumablesListSupport::Editor;

// Holds a small consumables table plus the global state set for the screen: config locations, user
// permissions and program flags. 3002 is the one row not in use, 3103 is a once-off blend
// (FertType 2), and the sundry, veterinary and feed pages have a single item each, which the tests
// count on. The tests drive a TListsForm either directly or through ShowConsumablesList, with a
// modal runner in place of a user.
class ConsumablesList : public ConsumableDialogsFixture {
protected:
    void SetUp() override
    {
        ConsumableDialogsFixture::SetUp();
        for (const char *sql : {
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType, CurrentlyInUse) VALUES "
                 "(3001, 'Roundup', 2, 'H', True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, ChemType, CurrentlyInUse) VALUES "
                 "(3002, 'Atrazine', 2, 'H', False)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (3003, 'Zeta', 2, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, FertType, CurrentlyInUse) VALUES "
                 "(3101, 'Urea', 1, 0, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, FertType, CurrentlyInUse) VALUES "
                 "(3102, 'MAP', 9, 1, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, FertType, CurrentlyInUse) VALUES "
                 "(3103, 'Blend X', 9, 2, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, SundUnitId, CurrentlyInUse) VALUES "
                 "(3201, 'Twine', 4, 2, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (3301, 'Drench', 16, True)",
                 "INSERT INTO Consumables (ConID, Consumable, Type, CurrentlyInUse) VALUES (3401, 'Hay', 32, True)",
             })
            Exec(QLatin1String(sql));
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        UserCaps::SetUserIsAdmin(true);
        UserCaps::Permissions()->AssignAdmin();
        // The flags are copied before the lines below change them through the reference that
        // Flags() returns; TearDown writes the copy back.
        m_flags = ProgramOptions::Flags();
        ProgramOptions::Flags().Chemicals = ProgramOptions::Flags().Fertilisers = true;
        ProgramOptions::Flags().Sundries = ProgramOptions::Flags().Inventory = true;
    }
    void TearDown() override
    {
        ProgramOptions::Flags() = m_flags;
        UserCaps::ResetUserFlags();
        UserCaps::RebuildPermissions(0, 0);
        // A test stores lambdas here that capture a local list by reference. Left in place, they
        // would outlive it, and a later call would write to a dead variable.
        Registry::Entry<ClientDataServices::TValidatePAD>() = nullptr;
        Registry::Entry<ListsSetup::TLivestockDiaryRebuild>() = nullptr;
        ConsumableDialogsFixture::TearDown();
    }
    static QStringList Texts(TMultiOutline *Outline) { return ConsumablesListSupport::OutlineTexts(Outline); }

private:
    ProgramOptions::TProgramFlags m_flags;
};

TEST(ConsumablesListRules, RightsDecideThePageStatesAndTheViewModeMarker)
{
    // Inputs: admin, ConfigAdmin write, consumables-inventory write, cropping write, Wendmoor, livestock write,
    // AllowLSEdit. Expected: can edit, cropping view-only, livestock editable; chemicals Add on an empty page and on
    // a filled one, navigator, tools items; treatments navigator.
    struct TCase {
        const char *name;
        // This member is filled by position, so the order of the fields in TRightsInputs matters
        // to each row. The flags after it are the expected results.
        TRightsInputs in;
        bool canEdit, viewOnly, lsEditable;
        bool addEmpty, addFilled, navigator, toolsItems, vetNavigator;
    } cases[] = {
        {"administrator", {true, false, false, true, false, true, true}, true, false, true, true, true, true, true, true},
        {"config admin only, cropping read-only",
         {false, true, false, false, false, false, false},
         true, true, true, false, false, false, true, false},
        {"inventory writer", {false, false, true, true, false, true, false}, true, false, false, true, true, true, true,
         false},
        {"reader", {false, false, false, true, false, true, true}, false, false, true, false, false, true, false, true},
        {"Wendmoor editor with read-only cropping",
         {false, false, true, false, true, false, false},
         true, false, false, true, true, true, true, false},
        {"Wendmoor reader with cropping write",
         {false, false, false, true, true, false, false},
         false, true, false, false, false, false, false, false},
    };
    for (const TCase &c : cases) {
        // The rows show which rights work alone. ConfigAdmin writing makes the lists editable and
        // offers the tools items but no Add; livestock writing without AllowLSEdit leaves the
        // livestock lists closed ("inventory writer"), and both together open them ("reader").
        const TListsRights r = ComputeRights(c.in);
        EXPECT_EQ(r.CanEditLists, c.canEdit) << c.name;
        EXPECT_EQ(r.CroppingViewOnly, c.viewOnly) << c.name;
        EXPECT_EQ(r.LivestockListsEditable, c.lsEditable) << c.name;
        // An empty page is passed as true, false and a filled one as false, true. An administrator
        // can add on both, a config admin on neither, and the inventory writer just on the filled
        // one.
        EXPECT_EQ(PageState(pgChemicals, true, false, r, 3).Add, c.addEmpty) << c.name;
        EXPECT_EQ(PageState(pgChemicals, false, true, r, 3).Add, c.addFilled) << c.name;
        EXPECT_EQ(PageState(pgChemicals, false, true, r, 3).Navigator, c.navigator) << c.name;
        EXPECT_EQ(PageState(pgChemicals, false, true, r, 3).ToolsItems, c.toolsItems) << c.name;
        EXPECT_EQ(PageState(pgVeterinary, false, true, r, 3).Navigator, c.vetNavigator) << c.name;
        // An empty page shows no details and offers no inventory, whatever the rights.
        const TPageState empty = PageState(pgChemicals, true, false, r, 3);
        EXPECT_FALSE(empty.Panel || empty.Controls || empty.Inventory || empty.Notes) << c.name;
    }
    // The option bits: inventory and back-dating only when the caller allows them.
    const TListsRights r = Editor();
    EXPECT_FALSE(PageState(pgFertilisers, false, true, r, 0).Inventory);
    // Option 1 lacks the bit for back-dating, 3 has it, and 0 has neither. The rights are an
    // editor's throughout, so the options alone make the difference.
    EXPECT_FALSE(PageState(pgFertilisers, false, true, r, 1).Backdate);
    EXPECT_TRUE(PageState(pgFertilisers, false, true, r, 3).Backdate);
}

TEST(ConsumablesListRules, PagesFollowTheSettingsAndTheEdition)
{
    struct TCase {
        const char *name;
        TScreenSettings s;
        QList<int> shown;
    } cases[] = {
        {"defaults, no livestock module", TScreenSettings{}, {pgChemicals, pgFertilisers, pgSundries}},
        {"livestock module", AllPages(), {pgChemicals, pgFertilisers, pgSundries, pgVeterinary, pgFeed}},
        {"crop-only edition hides livestock",
         [] {
             // The function is called on the spot, so the table holds finished settings. It starts
             // from AllPages, where the livestock module is on, to show that the edition outweighs
             // the module.
             TScreenSettings s = AllPages();
             s.CropOnlyEdition = true;
             return s;
         }(),
         {pgChemicals, pgFertilisers, pgSundries}},
        {"Sedrowick has no sundries",
         [] {
             // Sundries are on in the plain settings, as the first case shows, so their absence
             // here comes from these two flags.
             TScreenSettings s;
             s.CropOnlyEdition = s.Sedrowick = true;
             return s;
         }(),
         {pgChemicals, pgFertilisers}},
        {"settings off",
         [] {
             TScreenSettings s = AllPages();
             s.Chemicals = s.Sundries = false;
             return s;
         }(),
         {pgFertilisers, pgVeterinary, pgFeed}},
    };
    for (const TCase &c : cases) {
        QList<int> shown;
        // Every page number is asked, not just the expected ones, so a page that appears when it
        // should not fails its case as well.
        for (int p = 0; p < PageCount; ++p)
            if (PageShown(p, c.s))
                shown << p;
        EXPECT_EQ(shown, c.shown) << c.name;
    }
}

TEST_F(ConsumablesList, OpensOnThePageWithTheItemOrTheFirstItem)
{
    struct TCase {
        int page, item;
        // 9999 is no item and -1 asks for none; both land on the first one in the outline. For
        // fertilisers that is "MAP" (3102): "Blend X" sorts before it but is left out as a
        // once-off blend.
        int selected;
    } cases[] = {{pgFertilisers, 3102, 3102}, {pgFertilisers, 9999, 3102}, {pgFertilisers, -1, 3102},
                 {pgChemicals, 3003, 3003},   {pgFeed, 3401, 3401},         {pgSundries, 3201, 3201}};
    for (const TCase &c : cases) {
        TListsForm form(c.page, c.item, 3, Editor(), AllPages());
        EXPECT_EQ(form.CurrentPage(), c.page);
        EXPECT_EQ(form.SelectedID(c.page), c.selected) << c.page << " " << c.item;
        EXPECT_EQ(form.Query(c.page)->FieldByName(QStringLiteral("ConID"))->AsInteger(), c.selected);
        EXPECT_FALSE(form.DetailPanel(c.page)->title().isEmpty());
    }
    // Fertilisers are both types without once-off blends; hidden mix pages; a missing hide setting hides
    // non-current chemicals.
    TListsForm form(pgChemicals, -1, 3, Editor(), AllPages());
    EXPECT_EQ(Texts(form.Outline(pgFertilisers)), (QStringList{QStringLiteral("MAP"), QStringLiteral("Urea")}));
    EXPECT_EQ(Texts(form.Outline(pgChemicals)), (QStringList{QStringLiteral("Roundup"), QStringLiteral("Zeta")}));
    EXPECT_TRUE(form.HideBox(pgChemicals)->isChecked());
    EXPECT_FALSE(form.PageControl()->isTabVisible(pgChemMixes));
    EXPECT_FALSE(form.PageControl()->isTabVisible(pgFertMixes));
    // "Atrazine" sorts first but is not in use and the box hides it, so the first item is
    // "Roundup".
    EXPECT_EQ(form.SelectedID(pgChemicals), 3001);
}

TEST_F(ConsumablesList, HideNonCurrentRefillsAfterAPostAndKeepsItsSetting)
{
    TListsForm form(pgChemicals, 3003, 3, Editor(), AllPages());
    form.show();
    // Taking the selected chemical off the picklist posts it and, hidden, it leaves the outline.
    form.PicklistBox(pgChemicals)->click();
    // The value is compared with that of 3002, which was seeded as False, so the test does not
    // depend on how a False reads as text. TheDate was not seeded, so a value there comes from the
    // post.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CurrentlyInUse FROM Consumables WHERE ConID = 3003")),
              Scalar(QStringLiteral("SELECT CurrentlyInUse FROM Consumables WHERE ConID = 3002")));
    EXPECT_FALSE(Scalar(QStringLiteral("SELECT TheDate FROM Consumables WHERE ConID = 3003")).isEmpty());
    EXPECT_EQ(Texts(form.Outline(pgChemicals)), QStringList{QStringLiteral("Roundup")});
    // Unticking the box lists every chemical and stores the choice.
    form.HideBox(pgChemicals)->click();
    EXPECT_EQ(Texts(form.Outline(pgChemicals)),
              (QStringList{QStringLiteral("Atrazine"), QStringLiteral("Roundup"), QStringLiteral("Zeta")}));
    // The default passed is true, so a false can come only from a stored setting. The second form
    // then reads it on opening: no item is hidden and the count is 3, "Atrazine" included.
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("ConfigShowHiddenChems"), true));
    TListsForm again(pgChemicals, -1, 3, Editor(), AllPages());
    EXPECT_EQ(again.Outline(pgChemicals)->ItemCount(), 3);
}

TEST_F(ConsumablesList, ViewOnlyUsersBrowseButChangeNothing)
{
    Exec(QStringLiteral("DELETE FROM Consumables WHERE [Type] = 2"));
    const TListsRights viewOnly = ComputeRights({.ConsumablesInventoryWrite = false, .CroppingWrite = false});
    struct TCase {
        const char *name;
        TListsRights rights;
        bool addChemical, viewMode, editFertiliser, livestockViewMode;
    } cases[] = {{"editor, empty chemicals page", Editor(), true, false, true, false},
                 {"cropping and livestock read-only", viewOnly, false, true, false, true}};
    for (const TCase &c : cases) {
        TListsForm form(pgChemicals, -1, 3, c.rights, AllPages());
        form.show();
        EXPECT_EQ(form.AddButton(pgChemicals)->isEnabled(), c.addChemical) << c.name;
        // isVisible is true only in a shown window, so the form is shown first. The text is
        // compared in both cases, since the label exists even when hidden.
        EXPECT_EQ(form.ViewModeLabel()->isVisible(), c.viewMode) << c.name;
        EXPECT_EQ(form.ViewModeLabel()->text(), QStringLiteral(" View Mode Only "));
        form.PageControl()->setCurrentIndex(pgFertilisers);
        EXPECT_EQ(form.EditButton(pgFertilisers)->isEnabled(), c.editFertiliser) << c.name;
        EXPECT_EQ(form.Query(pgFertilisers)->CanModify(), c.editFertiliser) << c.name;
        // Browsing still works without rights: the first fertiliser is selected although its query
        // cannot be modified.
        EXPECT_EQ(form.SelectedID(pgFertilisers), 3102) << c.name;
        // Livestock pages follow their own right.
        form.PageControl()->setCurrentIndex(pgVeterinary);
        EXPECT_EQ(form.ViewModeLabel()->isVisible(), c.livestockViewMode) << c.name;
    }
}

TEST_F(ConsumablesList, DeletionsMarkTheDiariesThatAreRebuiltAfterClosing)
{
    ListsTestSupport::RegisterClientTables();
    QStringList calls;
    // Both rebuild services are replaced by recorders, so the test sees which one was called, with
    // what and how often, and no diary is rebuilt.
    Registry::Entry<ClientDataServices::TValidatePAD>() = [&calls](int Client, int Options, TDateTime) {
        calls << QStringLiteral("PAD %1 %2").arg(Client).arg(Options);
    };
    Registry::Entry<ListsSetup::TLivestockDiaryRebuild>() = [&calls] { calls << QStringLiteral("LADiary"); };
    struct TCase {
        int page, item;
        const char *calls;
    } cases[] = {{pgSundries, 3201, "PAD -1 3"}, {pgVeterinary, 3301, "LADiary"}};
    for (const TCase &c : cases) {
        calls.clear();
        ProgramOptions::LastInputs().Livestock = true;
        // ShowConsumablesList would wait for a user in its modal loop. The runner gets the dialog
        // instead, works it and returns the result the dialog would have closed with.
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TListsForm *>(Dialog);
            EXPECT_NE(form, nullptr);
            // ASSERT cannot be used in a lambda that returns a value, so the check for null leaves
            // by hand.
            if (!form)
                return 0;
            form->show();
            // The answers are laid down before the deletion asks, as nobody is there to press a
            // button.
            Shell.MessageAnswers = {VekMessage::mrYes, VekMessage::mrYes};
            EXPECT_EQ(form->CurrentPage(), c.page);
            form->DeleteItem();
            EXPECT_EQ(form->Outline(c.page)->ItemCount(), 0);
            // Inside the runner the screen is still open, so the list must be empty. After it
            // returns, a sundry has called the PAD service once with client -1 and options 3, and
            // a veterinary item the livestock diary once.
            EXPECT_TRUE(calls.isEmpty()) << "rebuilt before the screen closed";
            return int(QDialog::Accepted);
        });
        EXPECT_TRUE(ShowConsumablesList(static_cast<unsigned char>(c.page), c.item, 3));
        EXPECT_EQ(calls.join(QLatin1Char('|')), QLatin1String(c.calls)) << c.page;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM Consumables WHERE ConID = %1").arg(c.item)),
                  QStringLiteral("0"));
    }
    ProgramOptions::LastInputs().Livestock = false;
}

TEST_F(ConsumablesList, CloseAndEscPostAndReturnTrueTheCloseBoxDoesNeither)
{
    struct TCase {
        const char *name;
        std::function<void(TListsForm *)> close;
        bool result;
        const char *cost;
    } cases[] = {
        {"Close", [](TListsForm *f) { f->CloseButton()->click(); }, true, "12.5"},
        {"Esc", [](TListsForm *f) { QTest::keyClick(f, Qt::Key_Escape); }, true, "12.5"},
        {"close box", [](TListsForm *f) { f->close(); }, false, "3"},
    };
    for (const TCase &c : cases) {
        // Close and Esc leave 12.5 behind, so the cost is put back to 3 before each way of
        // closing.
        Exec(QStringLiteral("UPDATE Consumables SET Cost = 3 WHERE ConID = 3001"));
        KeyForms::SetModalRunner([&c](QDialog *Dialog) {
            auto *form = qobject_cast<TListsForm *>(Dialog);
            EXPECT_NE(form, nullptr);
            if (!form)
                return 0;
            // -1 is neither Accepted nor Rejected, so the result returned below is one that the
            // closing itself has set, or still -1.
            form->setResult(-1);
            form->show();
            TovQuery *q = form->Query(pgChemicals);
            // The edit is left pending while the form closes. Posting it is up to the closing
            // code: 12.5 in the table means it was posted, 3 that it was dropped.
            q->Edit();
            q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(12.5);
            c.close(form);
            return form->result();
        });
        EXPECT_EQ(ShowConsumablesList(pgChemicals, 3001, 3), c.result) << c.name;
        EXPECT_EQ(Scalar(QStringLiteral("SELECT Cost FROM Consumables WHERE ConID = 3001")), QLatin1String(c.cost))
            << c.name;
    }
}

} // namespace
