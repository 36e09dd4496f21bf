// The contacts screen offscreen, opened by the screen names the main window and the pages use: the caption, the
// kind filter preset, the right to edit and what it enables; a contact added, refused without a name, found by the
// quick search with hostile characters, deleted with its business-unit links; the storage locations in full and
// harvest-only modes with their flags, duplicate refusal and deletion.

#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/base/Registry.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/machinery/forms/ContactsFill.h"
#include "vek/machinery/forms/ContactsForm.h"
#include "vek/machinery/forms/MachineryForms.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/db/widgets/ListComboControls.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// Drives the contacts screen and the storage locations screen, both shown by one dialog class,
// through the names under which the program registers them. Open installs a modal runner, finds
// the screen by name and calls it; the runner receives the dialog and hands it to the test's
// lambda. Checks on the form therefore run inside that lambda, and most checks on the tables after
// it, once the screen has returned. Questions, refusals and errors raised on the way are collected
// in Shell. The registered screens, the runner and the program switches are process-wide, so
// TearDown puts them back before the base fixture ends.
class ContactsFormTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The forms hand over each name with its screen, and the lambda enters the pair in the
        // table that Open searches. TearDown empties that table, so it is filled again for each
        // test.
        MachineryForms::Register([](const QString &Creator, ScafoldCommands::TScreen Screen) {
            ScafoldCommands::RegisterScreen(Creator, std::move(Screen));
        });
        // Set here as well as granted: the contacts test withdraws the right part-way, and this
        // line restores it for whichever test runs next.
        UserCaps::SetUserIsAdmin(true);
    }
    void TearDown() override
    {
        // The last runner still refers to variables of an Open call that has returned, so it must
        // not be left for a later dialog to run.
        KeyForms::SetModalRunner(nullptr);
        ScafoldCommands::ResetScreens();
        CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, false);
        ProgramOptions::Flags().Inventory = false;
        TVekDataFixture::TearDown();
    }
    // Opens the screen by name and runs Work on it while it is shown.
    void Open(const char *Screen, const QVariantList &Args, const std::function<void(TfmInvLists &)> &Work)
    {
        // Tells a screen that never reached the runner from one whose checks passed; without it a
        // lambda that was not run would look like success.
        bool shown = false;
        // The runner refers to shown and to Work, so it is valid only until Open returns. A failed
        // ASSERT inside Work leaves just that lambda: the screen still returns and the test goes
        // on after Open.
        KeyForms::SetModalRunner([&](QDialog *Form) {
            auto *form = qobject_cast<TfmInvLists *>(Form);
            EXPECT_NE(form, nullptr);
            if (form) {
                shown = true;
                Work(*form);
            }
            return 2;
        });
        // The screen is a callable taking the argument list. It returns after the runner has, so
        // whatever Work did to the tables can be queried on the next line of the test.
        ScafoldCommands::FindScreen(QString::fromLatin1(Screen))(Args);
        EXPECT_TRUE(shown) << Screen;
    }
    // Reads the names from the form's own query and not from the grid. It moves that query's
    // cursor and leaves it at the end, so a step that needs a particular contact has to select it
    // after this call.
    QStringList Listed(TfmInvLists &Form)
    {
        QStringList names;
        TovQuery *q = Form.Contacts();
        for (q->First(); !q->Eof(); q->Next())
            names << q->FieldByName(QStringLiteral("Supplier"))->AsString();
        return names;
    }
    // Stands in for the message boxes: Messages keeps what was said, MessageAnswers holds the
    // replies to give, and Traps collects errors, which most tests expect to be empty at the end.
    TScriptedShell Shell;
};

TEST_F(ContactsFormTest, ContactsAreAddedSearchedAndDeletedWithTheRightToEdit)
{
    // The doubled apostrophe is SQL's way to write one, so the first name is stored as Smith's
    // "Stock" 50%_co. It holds both quotes and the LIKE wildcards, and the third name a bracket
    // and a star. Contacts 1 and 3 are staff, contact 2 is a vendor.
    ExecValues(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Staff, Is_Vendor, IsCurrent) "
                              "VALUES (1, 1, 'Smith''s \"Stock\" 50%_co', True, False, True), (2, 1, 'Blacksmith', "
                              "False, True, True), (3, 1, '[Star*]', True, False, True)"));
    // Contact 2 is linked to two business units, so that its deletion further down has to remove
    // more than the link of one unit.
    ExecValues(QStringLiteral("INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (1, 2), (2, 2)"));
    // Stays on for all the openings in this test. The Backdate button, present for staff and
    // hidden on the vendors' page, therefore differs by how the screen is opened and not by this
    // switch.
    CompanySettings::SetCompanySwitch(CompanySettings::csQuvo, true);
    // The first argument presets the kind filter: 4 selects Staff, which leaves out Blacksmith,
    // who is a vendor only.
    Open("ShowContacts", {4, false}, [&](TfmInvLists &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Vendors, Customers, Carriers and Contractors..."));
        EXPECT_EQ(form.cbFilter->currentText(), QStringLiteral("Staff"));
        EXPECT_EQ(Listed(form), (QStringList{"Smith's \"Stock\" 50%_co", "[Star*]"}));
        EXPECT_TRUE(form.btAdd->isEnabled());
        // isVisibleTo asks whether the button would show if the form did, so the answer does not
        // depend on the window being on screen.
        EXPECT_TRUE(form.btDelete->isVisibleTo(&form));
        EXPECT_FALSE(form.btBackdate->isHidden());
        // A contact with names only takes them as its trading name; nothing at all is refused.
        form.AddContact();
        // The refused contact stays open for typing: the names set below go into the same new
        // record, and no second AddContact is needed.
        EXPECT_FALSE(form.PostContact());
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please specify the 1) Trading Name or 2) First Name and/or "
                                                         "Surname before proceeding."));
        form.edFirstName->setText(QStringLiteral("Jo"));
        form.edSurname->setText(QStringLiteral("O'Neil \"Q\""));
        // A new contact starts without a kind, even under the Staff filter, so one is ticked
        // before posting.
        form.ccbTypes->SetChecked(3, true);
        EXPECT_TRUE(form.PostContact());
        // The trading name was left empty and is built from first name, a space and surname, with
        // the quotes kept as typed.
        EXPECT_EQ(form.Contacts()->FieldByName(QStringLiteral("Supplier"))->AsString(), QStringLiteral("Jo O'Neil \"Q\""));
        // The quick search matches what was typed, wildcards and quotes included.
        for (const auto &[typed, found] : {std::pair{"50%_", QStringList{"Smith's \"Stock\" 50%_co"}},
                                           std::pair{"[sTAR*", QStringList{"[Star*]"}},
                                           std::pair{"neil \"q", QStringList{"Jo O'Neil \"Q\""}}}) {
            // The three texts find their row by a part of the name in any case: "[sTAR*" matches
            // [Star*], and "neil "q" matches from the middle of Jo O'Neil "Q". Read as patterns,
            // the percent sign, underscore, star and open bracket would change or break the
            // search.
            form.edSearch->setText(QString::fromLatin1(typed));
            // The search runs once the typing has paused (half a second); each text lists other rows than before.
            (void)QTest::qWaitFor([&] { return Listed(form) == found; }, 5000);
            // The result of the wait is dropped on purpose: after a timeout this comparison fails
            // and prints the rows that were listed instead.
            EXPECT_EQ(Listed(form), found) << typed;
            EXPECT_TRUE(form.btClearSearch->isEnabled());
        }
        form.btClearSearch->click();
        (void)QTest::qWaitFor([&] { return Listed(form).size() == 3; }, 5000);
        // Three are the two seeded staff contacts and the one just added; Blacksmith stays out
        // because the filter is still on Staff.
        EXPECT_EQ(Listed(form).size(), 3);
        SaveShot(&form, QStringLiteral("contacts-form.png"));
        form.pcContacts->setCurrentIndex(1);
        SaveShot(&form, QStringLiteral("contacts-list.png"));
    });
    // IsCurrent, RequiresValidation and UserDefined were not touched by the test, so True, False
    // and True are what the screen itself gives a new contact.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Contact_First_Name, Is_Staff, IsCurrent, RequiresValidation, UserDefined "
                                       "FROM InvSuppliers WHERE Supplier LIKE 'Jo %'")),
              QStringList{"Jo|True|True|False|True"});
    // The vendors' page: deleting a contact takes its business-unit links.
    Open("ShowContacts", {1, true}, [&](TfmInvLists &form) {
        EXPECT_TRUE(form.btBackdate->isHidden());
        ASSERT_EQ(Listed(form), QStringList{"Blacksmith"});
        // Blacksmith is the one contact this filter lists, so there is no doubt about which row is
        // deleted.
        form.DeleteContact();
        EXPECT_TRUE(Listed(form).isEmpty());
    });
    // Counts the whole table, so the links to unit 1 and to unit 2 must both be gone.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM ClientInvSupplier")), QStringLiteral("0"));
    // Notes: the editor of option set 44 with the linked documents; an emptied note is stored as NULL.
    int options = -1;
    // Replaces the notes editor by a function that records the option set and answers at once. It
    // fills an empty note and empties a filled one, and writes to the rich text box only when the
    // caller passes one.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = [&](TStringList &Lines, int Options, QTextEdit *Rich,
                                                            const QString &) {
        options = Options;
        Lines.SetText(Lines.Text().isEmpty() ? QStringLiteral("Rings \"after\" 5") : QString());
        if (Rich)
            Rich->setPlainText(QStringLiteral("contract.pdf"));
        // Returning true stands for accepting the editor, which makes the form store the note and
        // the linked documents.
        return true;
    };
    // The rows checked afterwards are those of SupplierID 1, so this relies on the screen opening
    // with that contact current.
    Open("ShowContacts", {0, false}, [&](TfmInvLists &form) {
        form.EditNotes();
        EXPECT_EQ(options, 44);
    });
    // The function refers to the local variable options while the registry outlives the test, so
    // the entry has to be emptied here.
    Registry::Entry<NotesEditor::TNotesEditor>().Show = nullptr;
    const QStringList noted = QueryRows(QStringLiteral("SELECT LinkedDocuments LIKE '%contract.pdf%', Notes FROM "
                                                       "InvSuppliers WHERE SupplierID = 1"));
    ASSERT_EQ(noted.size(), 1);
    // The LIKE expression comes back as the number -1 for true, while a Boolean column reads as
    // the word True.
    EXPECT_EQ(noted[0].section(u'|', 0, 0), QStringLiteral("-1"));
    // Takes everything after the first separator, so a bar within the note would not cut it short;
    // trimming makes a closing line break irrelevant.
    EXPECT_EQ(noted[0].section(u'|', 1).trimmed(), QStringLiteral("Rings \"after\" 5"));
    // Without the right the screen only shows.
    UserCaps::SetUserIsAdmin(false);
    // The number 9 matches no preset, and the filter falls back to its first entry. The right was
    // withdrawn before opening, because the screen is expected to open already locked.
    Open("ShowContacts", {9, false}, [&](TfmInvLists &form) {
        EXPECT_EQ(form.cbFilter->currentIndex(), 0);
        EXPECT_FALSE(form.CanEdit());
        EXPECT_FALSE(form.btAdd->isEnabled());
        EXPECT_FALSE(form.btDelete->isVisibleTo(&form));
        EXPECT_FALSE(form.cbCurrent->isEnabled());
        EXPECT_TRUE(form.edSupplier->isReadOnly());
    });
}

// Letters typed as a contact's hourly rate are refused when the box is left and by Post, which stores nothing.
TEST_F(ContactsFormTest, LettersInTheHourlyRateAreRefusedAndNothingIsStored)
{
    Open("ShowContacts", {4, false}, [&](TfmInvLists &form) {
        form.show();
        form.activateWindow();
        // Focus and typed keys need an active window: without one, focusWidget could not tell
        // whether the focus went back to the rate box.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QTest::mouseClick(form.btAdd, Qt::LeftButton);
        QTest::keyClicks(form.edFirstName, QStringLiteral("Jo"));
        form.edHourlyRate->setFocus();
        QTest::keyClicks(form.edHourlyRate, QStringLiteral("abc"));
        // Tab tries to leave the box, which sets off the first check; the focus test below shows
        // that the move is undone.
        QTest::keyClick(form.edHourlyRate, Qt::Key_Tab);
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QStringLiteral("'abc' is not a valid value for Hourly Rate. It takes a number from 0 to 99999999.")});
        EXPECT_EQ(QApplication::focusWidget(), form.edHourlyRate);
        QTest::mouseClick(form.btPost, Qt::LeftButton);
        // The first message was taken out of the list by the call above, so exactly one new
        // refusal comes from pressing Post.
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QStringLiteral("'abc' is not a valid value for Hourly Rate. It takes a number from 0 to 99999999.")});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM InvSuppliers WHERE Contact_First_Name = 'Jo'")),
                  QStringLiteral("0"));
        // Selecting first makes the typing replace the old text; otherwise the box would hold
        // abc42.5 and be refused again.
        form.edHourlyRate->selectAll();
        QTest::keyClicks(form.edHourlyRate, QStringLiteral("42.5"));
        QTest::mouseClick(form.btPost, Qt::LeftButton);
    });
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT HourlyRate FROM InvSuppliers WHERE Contact_First_Name = 'Jo'")),
              QStringList{QStringLiteral("42.5")});
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Esc on a contact half typed asks first: Cancel keeps the screen and what was typed, No closes without it, Yes
// stores it and closes; Esc with nothing typed closes without a question.
TEST_F(ContactsFormTest, EscOnAContactBeingTypedAsksBeforeThrowingItAway)
{
    for (const int answer : {int(VekMessage::mrCancel), int(VekMessage::mrNo), int(VekMessage::mrYes)}) {
        SCOPED_TRACE(answer);
        // The reply has to be in place before Open, because the question is asked while the lambda
        // is still running.
        Shell.MessageAnswers = {answer};
        bool open = true;
        QString typed;
        Open("ShowContacts", {4, false}, [&](TfmInvLists &form) {
            form.show();
            QTest::mouseClick(form.btAdd, Qt::LeftButton);
            // The answer's number is part of the name, so the row looked for in one round cannot
            // come from another.
            QTest::keyClicks(form.edFirstName, QStringLiteral("Esc%1").arg(answer));
            QTest::keyClick(&form, Qt::Key_Escape);
            // Visibility and text are copied while the form still exists; after Open there is no
            // form left to ask.
            open = form.isVisible();
            typed = form.edFirstName->text();
        });
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Do you wish to save the changes made to this contact?"));
        // Emptied so that the next round, and the opening without typing at the end, count their
        // own questions from zero.
        Shell.Messages.clear();
        EXPECT_EQ(open, answer == VekMessage::mrCancel);
        // What was typed matters only where the screen stays open; in the other two cases the
        // table shows the outcome.
        if (answer == VekMessage::mrCancel) {
            EXPECT_EQ(typed, QStringLiteral("Esc%1").arg(answer));
        }
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM InvSuppliers WHERE Contact_First_Name = 'Esc%1'")
                             .arg(answer)),
                  answer == VekMessage::mrYes ? QStringLiteral("1") : QStringLiteral("0"));
    }
    bool open = true;
    Open("ShowContacts", {4, false}, [&](TfmInvLists &form) {
        form.show();
        QTest::keyClick(&form, Qt::Key_Escape);
        open = form.isVisible();
    });
    EXPECT_FALSE(open);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// The detail pages shown are numbered without a gap: the staff page shows for staff and contractors only.
TEST_F(ContactsFormTest, TheDetailPagesShownAreNumberedWithoutAGap)
{
    ExecValues(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Staff, Is_Vendor, IsCurrent) "
                              "VALUES (1, 1, 'Smith', True, False, True)"));
    QList<QStringList> shown;
    Open("ShowContacts", {4, false}, [&](TfmInvLists &form) {
        // A hidden page still counts in the tab widget, so the pages shown are found by asking
        // each tab whether it is visible.
        const auto pages = [&form] {
            QStringList texts;
            for (int i = 0; i < form.pcDetails->count(); ++i)
                if (form.pcDetails->isTabVisible(i))
                    texts << form.pcDetails->tabText(i);
            return texts;
        };
        shown << pages();
        // The new contact has no kind yet, so the staff page goes and Alternate Contacts moves
        // from 4 to 3. The digit after the ampersand is also the page's shortcut key.
        form.AddContact();
        shown << pages();
    });
    // Guards the two index accesses below: if the screen did not open, the list would be empty.
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0], (QStringList{"&1. Address Details", "&2. Contact Details", "&3. Staff And Contractor Details",
                                     "&4. Alternate Contacts"}));
    EXPECT_EQ(shown[1], (QStringList{"&1. Address Details", "&2. Contact Details", "&3. Alternate Contacts"}));
}

TEST_F(ContactsFormTest, LocationsInBothModes)
{
    // The three rows cover the flag pairs: Silo on the farm and a store, Shed a store only, and
    // Mill neither, which the form reads as a harvest destination off the farm.
    ExecValues(QStringLiteral("INSERT INTO HarDsLst (HarvDestID, ClientID, Destination, OnFarm, InventoryStore) VALUES "
                              "(7, 1, 'Silo \"A\"', True, True), (8, 1, 'Shed', False, True), (9, 1, 'Mill', False, False)"));
    // Read when the screen opens, so it is set first; it chooses between the full and the
    // harvest-only mode.
    ProgramOptions::Flags().Inventory = true;
    Open("ShowHarvestDestinations", {}, [&](TfmInvLists &form) {
        EXPECT_TRUE(form.FullLocationMode());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Storage Locations and Harvested Produce Destinations"));
        EXPECT_EQ(form.olLocations->topLevelItemCount(), 3);
        // A new location saved without a box ticked is a store of consumables.
        form.AddLocation();
        // The leading space is deliberate: the row read back below still has it, along with the
        // apostrophe, semicolon and wildcards.
        form.edDestination->setText(QStringLiteral(" Chem 'shed'; %_"));
        EXPECT_TRUE(form.PostLocation());
        // Another location's name, in another case, is refused; the own name in another case is kept.
        form.AddLocation();
        form.edDestination->setText(QStringLiteral("SHED"));
        // Shed is there already, and the comparison ignores case. The record stays open after the
        // refusal, so the same new location is then renamed to Bin and saved.
        EXPECT_FALSE(form.PostLocation());
        ASSERT_FALSE(Shell.Messages.isEmpty());
        EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Delivery Destination \"SHED\" already exists\n\nPlease try again."));
        form.edDestination->setText(QStringLiteral("Bin"));
        // The harvest box goes first, since click() does nothing on a disabled box and the on-farm
        // box is a choice that belongs to a harvest destination.
        form.cbIsHarvestDest->click();
        form.cbOnFarm->click();
        EXPECT_TRUE(form.PostLocation());
        SaveShot(&form, QStringLiteral("locations-full.png"));
        // Looks Mill up by its text, so the test does not depend on where the list places it.
        for (int i = 0; i < form.olLocations->topLevelItemCount(); ++i)
            if (form.olLocations->topLevelItem(i)->text(0) == QLatin1String("Mill"))
                form.olLocations->setCurrentItem(form.olLocations->topLevelItem(i));
        EXPECT_TRUE(form.cbIsHarvestDest->isChecked());
        EXPECT_TRUE(form.cbOnFarm->isEnabled());
        EXPECT_FALSE(form.cbOnFarm->isChecked());
        form.DeleteLocation();
    });
    // Three seeded rows plus two added less Mill leave four. The location saved with no box ticked
    // has the same flags as Shed, and Bin the same as Silo.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Destination, OnFarm, InventoryStore FROM HarDsLst ORDER BY Destination")),
              (QStringList{" Chem 'shed'; %_|False|True", "Bin|True|True", "Shed|False|True", "Silo \"A\"|True|True"}));
    ProgramOptions::Flags().Inventory = false;
    Open("ShowHarvestDestinations", {}, [&](TfmInvLists &form) {
        EXPECT_FALSE(form.FullLocationMode());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Harvested Produce Destinations"));
        EXPECT_FALSE(form.cbIsHarvestDest->isVisibleTo(&form));
        form.AddLocation();
        form.edDestination->setText(QStringLiteral("Port"));
        EXPECT_TRUE(form.PostLocation());
        SaveShot(&form, QStringLiteral("locations-harvest-only.png"));
    });
    // The same unticked entry gives False and False here, the pair Mill had, where the full mode
    // stored a consumables store.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT OnFarm, InventoryStore FROM HarDsLst WHERE Destination = 'Port'")),
              QStringList{"False|False"});
}

TEST_F(ContactsFormTest, PickListsHoldTheKindsContactsWithTheirIDs)
{
    ExecValues(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Is_Client, IsCurrent) VALUES (4, "
                              "1, 'Zed''s', True, True), (5, 1, 'Alpha \"A\"', True, True), (6, 1, 'Gone', True, False)"));
    TStringList items;
    // This entry must be gone afterwards, which shows that the list is emptied before it is
    // filled.
    items.Add(QStringLiteral("stale"));
    // The last argument limits the list to current contacts, so Gone is left out. Alpha comes
    // before Zed's although its ID is higher: the order is by name.
    ContactsFill::FillContactsCombo(&items, {ContactsRegister::ckClient}, true);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items[0], QStringLiteral("Alpha \"A\""));
    EXPECT_EQ(items[1], QStringLiteral("Zed's"));
    QComboBox combo;
    ContactsFill::FillContactsCombo(&combo, {ContactsRegister::ckClient}, false);
    // With the limit off, the contact that is no longer current is offered too, which makes three.
    EXPECT_EQ(combo.count(), 3);
}

} // namespace
