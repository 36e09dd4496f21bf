// The traits setup window and its dialogs offscreen: what each edition and right offers, the outline's filters,
// deletions with their questions and refusals, the trait editor's checks and list items, the task editor's moves,
// the weight type dialog's checks, the input dialog, the lifetime traits page, and the screen's connection.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovcont/RightEdit.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/traits/forms/InputDialog.h"
#include "vek/traits/forms/LifetimePage.h"
#include "vek/traits/forms/LocalTraitsForm.h"
#include "vek/traits/forms/SetupForm.h"
#include "vek/traits/forms/TaskEditForm.h"
#include "vek/traits/forms/TraitEditForm.h"
#include "vek/traits/forms/TraitsForms.h"
#include "vek/traits/forms/WeightEditForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QSplitter>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

// Returns the texts in display order, so comparing the result with a list checks the sorting as
// well as the contents.
QStringList Items(const QListWidget *List)
{
    QStringList out;
    for (int i = 0; i < List->count(); ++i)
        out << List->item(i)->text();
    return out;
}

// Shares one small herd of traits and weight types between the tests, and puts back the
// process-wide state they change. The class has the same name as the namespace that holds
// Register, so a test reaches that one with a leading "::".
class TraitsForms : public TVekDataFixture {
protected:
    // The base fixture comes first because the rows below need its database. The flags are copied
    // before a test can touch them. The user starts as administrator, and tests that need another
    // user say so themselves.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        FVersion = Version::Flags();
        FOptions = ProgramOptions::Flags();
        UserCaps::SetUserIsAdmin(true);
        // Trait 10 is a list whose items are stored with a closing comma. Trait 11 is numeric, may
        // not be deleted, has records of 3 and 8, and is the only one in SA_LocalTraits. Trait 12
        // belongs to BreedPlan. Weight type 20 has a livestock type that exists, while 21 points
        // at type 77, which has no row. Yes/no columns hold -1 for yes. Many expected lists and
        // counts below rest on these rows, so a row added here changes them.
        for (const char *row : {
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, ListItem, "
                 "IsCurrent, IsNotDeletable, IsBreedPlan, IsLambPlan, CreateType) VALUES (1, 10, 'Birth Type', 'BT', "
                 "'L', 'Single,Twin,', -1, 0, 0, 0, 'S')",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, IsCurrent, "
                 "IsNotDeletable, IsBreedPlan, IsLambPlan, CreateType, ApplyRange, RangeFrom, RangeTo, DecimalPlaces) "
                 "VALUES (1, 11, 'Fleece Weight', 'FW', 'N', -1, -1, 0, 0, 'M', 0, 0, 0, 1)",
                 "INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, IsCurrent, "
                 "IsNotDeletable, IsBreedPlan, IsLambPlan) VALUES (1, 12, 'Slaughter Date', 'SD', 'D', -1, 0, -1, 0)",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TextValue) VALUES (1, 1, 10, 'Twin')",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, Rate) VALUES (1, 1, 11, 3)",
                 "INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, Rate) VALUES (1, 2, 11, 8)",
                 "INSERT INTO SA_LocalTraits (ClientID, TraitID) VALUES (1, 11)",
                 "INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (5, 'Sheep')",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, WeightShortName, LivestockTypeID, "
                 "StartAge, EndAge, IsCurrent, IsBreedPlan, IsLambPlan) VALUES (1, 20, 'Weaning', 'WW', 5, 90, 120, "
                 "-1, 0, 0)",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, WeightShortName, LivestockTypeID, "
                 "StartAge, EndAge, IsCurrent, IsBreedPlan, IsLambPlan) VALUES (1, 21, 'Old Type', 'OT', 77, 1, 2, "
                 "-1, 0, 0)",
             })
            Exec(QString::fromLatin1(row));
    }
    // The modal runner and the registered screens go first: tests hand over lambdas that capture
    // their own locals by reference, and those locals are gone by now. The flags and rights are
    // process-wide, so whatever is not put back here would carry over into the next test. The base
    // is torn down last, mirroring SetUp.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ScafoldCommands::ResetScreens();
        Version::Flags() = FVersion;
        ProgramOptions::Flags() = FOptions;
        UserCaps::SetUserIsAdmin(false);
        UserCaps::Permissions()->GlobalRoles->IARAdmin->SetWrite(false);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // The texts of the messages shown so far, and forgets them.
    QStringList Shown() { return Shell.TakeMessageTexts(); }
    // Copies, not references, so they keep the values found before the test whatever it assigns to
    // the live flags.
    Version::TVersionFlags FVersion;
    ProgramOptions::TProgramFlags FOptions;
};

// Builds the window once for each combination of edition and right, because the flags are set
// before the constructor runs.
TEST_F(TraitsForms, TheWindowOffersWhatTheEditionAndTheRightAllow)
{
    struct TCase {
        bool Enterprise, Admin;
        bool Tools, Lifetime, ShowAll, ClientTraits, BreedDelete;
    };
    // The middle row is the one that tells edition and right apart: an enterprise edition without
    // the right still offers "Show All" and the client's traits, but neither the tools nor the
    // deletion of a breed value.
    for (const TCase c : {TCase{false, false, false, true, false, false, true}, TCase{true, false, false, false, true, true, false},
                          TCase{true, true, true, true, true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.Enterprise << c.Admin);
        // Ticking the box further down stores the setting, so without this reset the second
        // enterprise round would open ticked and list both traits at once.
        ConfigFiler::SetConfigBoolean(2, QStringLiteral("SA_ShowAllTraits"), false);
        Version::Flags().UseEnterprise = c.Enterprise;
        UserCaps::Permissions()->GlobalRoles->IARAdmin->SetWrite(c.Admin);
        TfmSetup form;
        // The window is never shown, and a child of an unshown window always reports isVisible()
        // as false. isHidden() tells whether the widget itself was hidden, so it is the one to ask
        // here.
        EXPECT_EQ(!form.btnTools->isHidden(), c.Tools);
        EXPECT_EQ(form.pgcSetup->isTabVisible(5), c.Lifetime);
        EXPECT_EQ(!form.chkShowAll->isHidden(), c.ShowAll);
        EXPECT_EQ(!form.btnClientTraits->isHidden(), c.ClientTraits);
        EXPECT_EQ(form.btnDeleteBreedValue->isEnabled(), c.BreedDelete);
        // The services are off: their traits are not listed; the enterprise editions list the client's only.
        EXPECT_EQ(Items(form.molTraits), c.Enterprise ? QStringList{"Fleece Weight"}
                                                      : (QStringList{"Birth Type", "Fleece Weight"}));
        // Birth Type has no row in SA_LocalTraits, so it appears only once the box is ticked.
        // Slaughter Date stays out even then, as its service is off.
        if (c.Enterprise) {
            form.chkShowAll->setChecked(true);
            EXPECT_EQ(Items(form.molTraits), (QStringList{"Birth Type", "Fleece Weight"}));
        }
    }
    // "Show All Traits" is kept per user (the last window ticked it).
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("SA_ShowAllTraits"), false));
}

// The option has to be set before the window is built. The carcass filter is a second condition on
// top of it: BreedPlan alone does not bring Slaughter Date into the list.
TEST_F(TraitsForms, TraitDetailsSortAndTheCarcassFilter)
{
    ProgramOptions::Flags().SA_BreedPlan = true;
    TfmSetup form;
    // BreedPlan on without "SA_BPCarcass": the carcass trait is hidden.
    EXPECT_EQ(Items(form.molTraits), (QStringList{"Birth Type", "Fleece Weight"}));
    form.molTraits->setCurrentRow(1);
    form.cbxSort->setCurrentIndex(1); // by type: L before N, the selection kept
    // Types L and N happen to give the same order as the names, so the check that matters is the
    // next one: refilling the list must not lose the selected trait.
    EXPECT_EQ(Items(form.molTraits), (QStringList{"Birth Type", "Fleece Weight"}));
    EXPECT_EQ(form.molTraits->currentItem()->text(), QStringLiteral("Fleece Weight"));
    // The details show words for the stored letters: N becomes "Numeric" and M becomes "Multiple".
    EXPECT_EQ(form.edtType->text(), QStringLiteral("Numeric"));
    EXPECT_EQ(form.edtCreateType->text(), QStringLiteral("Multiple"));
    EXPECT_TRUE(form.lbxListItems->isHidden());
    form.molTraits->setCurrentRow(0);
    // The stored text "Single,Twin," gives two items; the closing comma does not add an empty
    // third.
    EXPECT_EQ(Items(form.lbxListItems), (QStringList{"Single", "Twin"}));
    EXPECT_TRUE(form.btnDeleteTrait->isEnabled());
    SaveShot(&form, QStringLiteral("traits-setup-traits.png"));
    // The setting is stored before a second window is built, which picks it up while filling its
    // outline.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("SA_BPCarcass"), true);
    TfmSetup shown;
    EXPECT_EQ(Items(shown.molTraits), (QStringList{"Birth Type", "Fleece Weight", "Slaughter Date"}));
    shown.molTraits->setCurrentRow(2);
    EXPECT_FALSE(shown.btnDeleteTrait->isEnabled()); // a BreedPlan trait
}

// Takes one trait that is refused outright and one that is asked about, first answered No and then
// Yes.
TEST_F(TraitsForms, DeletingATraitAsksOrRefusesAndTheAnswerDecides)
{
    TfmSetup form;
    form.molTraits->setCurrentRow(1); // Fleece Weight, not deletable
    // The button works for a trait marked as not deletable; the refusal comes as a message that
    // tells the user how to lift the mark. A BreedPlan trait differs, as its button is disabled.
    form.btnDeleteTrait->click();
    // The caption has to be read before Shown(), which empties the message list.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Delete Trait Item"));
    EXPECT_EQ(Shown(), QStringList{"You cannot delete a non-deletable trait.\r\n(To delete this trait, go to Edit and "
                                   "set this trait to allow delete.)"});
    form.molTraits->setCurrentRow(0);
    // Queued answers are the message box results: 7 is No and 6 is Yes. The queue is filled before
    // the click because the question is asked and answered within it.
    Shell.MessageAnswers = {7};
    form.btnDeleteTrait->click();
    ASSERT_EQ(Shown().size(), 1);
    // After No the record is still there. After Yes it is deleted together with the trait, and the
    // outline is filled again without it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = 10")), QStringList{"1"});
    Shell.MessageAnswers = {6};
    form.btnDeleteTrait->click();
    EXPECT_TRUE(Shown()[0].startsWith(QStringLiteral("You are about to delete \"Birth Type\" from Trait Item list")));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = 10")), QStringList{"0"});
    EXPECT_EQ(Items(form.molTraits), QStringList{"Fleece Weight"});
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Weighings belong to their weight type and go with it. Task entries only refer to it by number
// and are left in place, so the task page has to cope with an entry that leads nowhere.
TEST_F(TraitsForms, AWeightTypeIsDeletedWithItsWeighingsOnYesAndItsTaskEntriesStay)
{
    Exec(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, Weight) VALUES (1, 1, 20, 30)"));
    Exec(QStringLiteral("INSERT INTO SA_TaskList (ClientID, TaskID, TaskName) VALUES (1, 30, 'Lamb & Ewe')"));
    // An entry's TraitID column holds a weight type's number when TraitType is 'W', here 20. Order
    // is an SQL keyword, hence the brackets.
    Exec(QStringLiteral("INSERT INTO SA_TaskRecs (ClientID, TaskID, [Order], TraitID, TraitType) VALUES (1, 30, 1, 20, "
                        "'W')"));
    TfmSetup form;
    form.pgcSetup->setCurrentIndex(2);
    // Both types are listed, including the one whose livestock type 77 has no row. The test stops
    // here if the count is wrong, because item() returns null for a row that does not exist and
    // the next line would dereference it.
    ASSERT_EQ(form.grdWeights->rowCount(), 2);
    EXPECT_EQ(form.grdWeights->item(1, 2)->text(), QStringLiteral("Sheep"));
    SaveShot(&form, QStringLiteral("traits-setup-weights.png"));
    // Row 1 is Weaning, since the types stand in name order and "Old Type" comes before it.
    form.grdWeights->selectRow(1);
    Shell.MessageAnswers = {6};
    form.btnDeleteWeight->click();
    EXPECT_EQ(Shown(), QStringList{"All weight records of weight type \"Weaning\" will be deleted\r\rAre you sure you "
                                   "want to delete it from the weight list?"});
    EXPECT_EQ(form.grdWeights->rowCount(), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_WeightRecs")), QStringList{"0"});
    // The task keeps its entry, shown without a name; its title shows the ampersand as it is.
    form.pgcSetup->setCurrentIndex(1);
    EXPECT_EQ(form.pnlTaskTitle->text(), QStringLiteral("Lamb & Ewe"));
    ASSERT_EQ(form.grdTaskTraits->rowCount(), 1);
    EXPECT_EQ(form.grdTaskTraits->item(0, 0)->text(), QString());
    // The entry's kind comes from its own TraitType, so it can still be told after the weight type
    // is gone.
    EXPECT_EQ(form.grdTaskTraits->item(0, 1)->text(), QStringLiteral("Weight"));
    SaveShot(&form, QStringLiteral("traits-setup-tasks.png"));
}

TEST_F(TraitsForms, ANewTraitNamedLikeABreedPlanTraitReplacesItAskingOnlyWhenItHasRecords)
{
    // No records or task entries: replaced without a question.
    TfmTraitListEdit quiet(0);
    // Written in lower case on purpose: the name is matched with "Slaughter Date" regardless of
    // case. BreedPlan is off here, which is what makes its trait replaceable at all.
    quiet.edtLongName->setText(QStringLiteral("slaughter date"));
    quiet.edtShortName->setText(QStringLiteral("SD"));
    EXPECT_TRUE(quiet.CheckOK());
    EXPECT_TRUE(Shown().isEmpty());
    // The old trait is removed inside CheckOK itself, before anything has stored the new one.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitList WHERE TraitID = 12")), QStringList{"0"});
    // With records the user is asked, and No leaves it.
    Exec(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, "
                        "IsBreedPlan) VALUES (1, 13, 'EMA', 'EMA', 'N', -1)"));
    // This one record makes the difference between replacing without a word and asking first.
    Exec(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, Rate) VALUES (1, 1, 13, 60)"));
    TfmTraitListEdit asked(0);
    asked.edtLongName->setText(QStringLiteral("EMA"));
    asked.edtShortName->setText(QStringLiteral("E"));
    Shell.MessageAnswers = {7};
    // No makes CheckOK fail, so the dialog would stay open, and neither the trait nor its record
    // is touched.
    EXPECT_FALSE(asked.CheckOK());
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = 13")), QStringList{"1"});
    // With BreedPlan on the name is simply taken.
    ProgramOptions::Flags().SA_BreedPlan = true;
    // The same dialog is checked again after the option changes, so CheckOK must look at the
    // option each time and not keep what it saw on opening. No answer is queued, as this is a
    // plain notice.
    EXPECT_FALSE(asked.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"The trait name \"EMA\" already exists.\r\rPlease enter another name for this trait."});
}

// Runs the whole path from the button through the dialog to the tables and back to the outline,
// once for each edition.
TEST_F(TraitsForms, ATraitAddedAndEditedFromTheWindowIsStoredWithTheClientsChoiceInBothEditions)
{
    for (const bool enterprise : {false, true}) {
        SCOPED_TRACE(enterprise);
        Version::Flags().UseEnterprise = enterprise;
        // Both rounds work on the same database, so a shared name would be refused as a duplicate
        // in the second.
        const QString name = enterprise ? QStringLiteral("Scrotal Size") : QStringLiteral("Horn Type");
        // The runner takes the place of the user at a modal dialog: it gets the dialog, fills it
        // in and returns the result, 1 for accepted and 2 for cancelled. It must be set before the
        // click, which does not return until the dialog is done. The cast is unchecked, so it
        // holds only for a button that opens the trait editor.
        KeyForms::SetModalRunner([&](QDialog *D) {
            auto *edit = static_cast<TfmTraitListEdit *>(D);
            edit->edtLongName->setText(name);
            edit->edtShortName->setText(QStringLiteral("S"));
            edit->cbxTraitType->setCurrentIndex(1);
            // A user without the animal-records right chooses the client's use in the enterprise editions.
            EXPECT_EQ(!edit->chkUseClient->isHidden(), enterprise);
            // The box is ticked by default even where it is hidden, which is why the query below
            // finds a SA_LocalTraits row in both editions.
            EXPECT_TRUE(edit->chkUseClient->isChecked());
            return edit->CheckOK() ? 1 : 2;
        });
        TfmSetup form;
        form.chkShowAll->setChecked(true);
        form.btnAddTrait->click();
        EXPECT_EQ(form.molTraits->currentItem()->text(), name);
        // The left join keeps the trait in the result when it has no client row. The expected
        // "T|S|1" therefore proves three things: type Text, the default creation type, and a row
        // for client 1.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT T.TraitType, T.CreateType, L.ClientID FROM SA_TraitList AS T LEFT JOIN "
                                           "SA_LocalTraits AS L ON L.TraitID = T.TraitID WHERE T.TraitLongName = '%1'")
                                .arg(name)),
                  QStringList{"T|S|1"});
        // Edited: the new name is stored and selected.
        KeyForms::SetModalRunner([&](QDialog *D) {
            auto *edit = static_cast<TfmTraitListEdit *>(D);
            // An existing trait shows its type in a label, here the type chosen from the box when
            // it was added.
            EXPECT_EQ(edit->lblTraitType->text(), QStringLiteral("Text"));
            edit->edtLongName->setText(name + QStringLiteral(" 2"));
            return edit->CheckOK() ? 1 : 2;
        });
        form.btnEditTrait->click();
        EXPECT_EQ(form.molTraits->currentItem()->text(), name + QStringLiteral(" 2"));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitList WHERE TraitLongName = '%1 2'").arg(name)),
                  QStringList{"1"});
    }
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Index B has the lower number and is inserted first, yet the message names Index A first, so the
// names are sorted and do not follow the table.
TEST_F(TraitsForms, ABreedValueUsedByTwoIndexesIsRefusedWithBothNames)
{
    for (const char *row : {
             "INSERT INTO SA_BreedValues (ClientID, BreedValueID, LongName, IsNotDeletable) VALUES (1, 50, 'EBV', 0)",
             "INSERT INTO SA_BreedIndexes (ClientID, BreedIndexID, LongName) VALUES (1, 60, 'Index B')",
             "INSERT INTO SA_BreedIndexes (ClientID, BreedIndexID, LongName) VALUES (1, 61, 'Index A')",
             "INSERT INTO SA_BreedIndexesValues (ClientID, BreedIndexID, BreedValueID, ElementType, [Order]) VALUES (1, "
             "60, 50, 7, 1)",
             "INSERT INTO SA_BreedIndexesValues (ClientID, BreedIndexID, BreedValueID, ElementType) VALUES (1, 61, "
             "50, 7)",
         })
        Exec(QString::fromLatin1(row));
    TfmSetup form;
    form.pgcSetup->setCurrentIndex(3);
    EXPECT_EQ(Items(form.molBreedValues), QStringList{"EBV"});
    form.pgcSetup->setCurrentIndex(4);
    // The index's details end with its calculation.
    form.molBreedIndexes->setCurrentRow(1);
    // Row 1 is Index B, as the outline is sorted by name. Its calculation is put together from the
    // SA_BreedIndexesValues rows, so the value's name appears there.
    EXPECT_TRUE(form.lblBreedIndex->text().contains(QStringLiteral("Calculation: EBV"))) << form.lblBreedIndex->text().toStdString();
    form.pgcSetup->setCurrentIndex(3);
    form.btnDeleteBreedValue->click();
    EXPECT_EQ(Shown(), QStringList{"Cannot delete this breed value as its used in the following breed indexes:\r\rIndex "
                                   "A\rIndex B"});
    // Once no index uses the value, the same click asks instead of refusing, so the use is looked
    // up at the moment of deletion.
    Exec(QStringLiteral("DELETE FROM SA_BreedIndexesValues"));
    Shell.MessageAnswers = {6};
    form.btnDeleteBreedValue->click();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_BreedValues")), QStringList{"0"});
    UserCaps::Permissions()->GlobalRoles->IARAdmin->SetWrite(true);
    form.pgcSetup->setCurrentIndex(4);
    form.molBreedIndexes->setCurrentRow(0);
    Shell.MessageAnswers = {6};
    form.btnDeleteBreedIndex->click();
    // Row 0 was Index A; only the selected index goes.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT LongName FROM SA_BreedIndexes")), QStringList{"Index B"});
}

TEST_F(TraitsForms, TheTraitEditorsChecksTextsInTheirOrder)
{
    struct TCase {
        const char *Long, *Short, *From, *To;
        bool Range;
        const char *Message;
    };
    // Each case breaks one rule and keeps the others, so exactly one message can be expected. In
    // the last one both bounds are 10: equal bounds are refused, not only reversed ones.
    const TCase cases[] = {
        {"birth type", "X", "", "", false, "The trait name \"birth type\" already exists.\r\rPlease enter another name "
                                           "for this trait."},
        {"", "X", "", "", false, "\"Long Name\" must have a value."},
        {"New", "", "", "", false, "\"Short Name\" must have a value."},
        {"New", "N", "", "5", true, "\"Range From\" must have a value."},
        {"New", "N", "10", "10", true, "Invalid range entered\r\r\"Range From\" cannot be bigger or equal to \"Range "
                                       "To\"."},
    };
    for (const TCase &c : cases) {
        // The number 0 opens the editor for a new trait. A new editor for each case keeps texts
        // from one case out of the next.
        TfmTraitListEdit form(0);
        form.edtLongName->setText(QLatin1String(c.Long));
        form.edtShortName->setText(QLatin1String(c.Short));
        form.chbxApplyRange->setChecked(c.Range);
        form.edtRangeFrom->setText(QLatin1String(c.From));
        form.edtRangeTo->setText(QLatin1String(c.To));
        EXPECT_FALSE(form.CheckOK()) << c.Message;
        // Shown() also clears the list, so a message left from one case cannot satisfy the next.
        EXPECT_EQ(Shown(), QStringList{QLatin1String(c.Message)});
    }
    // A change of letter case alone of an existing trait is a duplicate.
    TfmTraitListEdit edit(10);
    edit.edtLongName->setText(QStringLiteral("BIRTH TYPE"));
    EXPECT_FALSE(edit.CheckOK());
    EXPECT_EQ(Shown().size(), 1);
}

// Items that were there when the editor opened may be in use by records, so changing them asks and
// acts on the records. Items added since then cannot be, and are changed freely.
TEST_F(TraitsForms, ListItemsAreSortedRenamedAndDeletedWithTheirRecordsAtOnce)
{
    // One text for each input dialog, in the order they open: the first for the added item, the
    // second for the renamed one.
    QStringList inputs{QStringLiteral("Triplet"), QStringLiteral("Twins")};
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *input = qobject_cast<TfmInputDialog *>(D);
        // Any other dialog, or one more than expected, is cancelled, so the test fails on its
        // checks instead of waiting for a user.
        if (!input || inputs.isEmpty())
            return 2;
        input->edtValue->setText(inputs.takeFirst());
        return 1;
    });
    TfmTraitListEdit form(10);
    SaveShot(&form, QStringLiteral("traits-editor-list.png"));
    EXPECT_EQ(Items(form.lbxListItems), (QStringList{"Single", "Twin"}));
    form.AddListItem();
    // The new item is put in its sorted place and not at the end, so Twin moves down from row 1 to
    // row 2.
    EXPECT_EQ(Items(form.lbxListItems), (QStringList{"Single", "Triplet", "Twin"}));
    // Renaming an item present at opening asks, and on Yes changes the records now.
    form.lbxListItems->setCurrentRow(2);
    Shell.MessageAnswers = {6};
    form.EditListItem();
    EXPECT_EQ(Shown(), QStringList{"All trait records with value of \"Twin\" will be changed to \"Twins\"\r\rDo you wish "
                                   "to continue?"});
    // The record reads "Twins" although the editor has not been confirmed: the change is written
    // on the answer, and cancelling the editor later would not take it back.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TextValue FROM SA_TraitRecs WHERE TraitID = 10")), QStringList{"Twins"});
    // The item added here goes without a question.
    form.lbxListItems->setCurrentRow(1);
    form.DeleteListItem();
    EXPECT_TRUE(Shown().isEmpty());
    // With Triplet gone, Twins has moved up to row 1. It still counts as an item present at
    // opening although it was renamed, so deleting it asks and removes its record.
    form.lbxListItems->setCurrentRow(1);
    Shell.MessageAnswers = {6};
    form.DeleteListItem();
    EXPECT_EQ(Shown().size(), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitRecs WHERE TraitID = 10")), QStringList{"0"});
    // The list is handed back in its stored form, with a comma after every item including the
    // last.
    EXPECT_EQ(form.Result().ListItem, QStringLiteral("Single,"));
}

TEST_F(TraitsForms, TheTraitEditorsKeysF10ConfirmsEnterMovesOnAndInsertAddsAnItem)
{
    QStringList inputs{QStringLiteral("Triplet")};
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *input = qobject_cast<TfmInputDialog *>(D);
        if (!input || inputs.isEmpty())
            return 2;
        input->edtValue->setText(inputs.takeFirst());
        return 1;
    });
    TfmTraitListEdit form(10);
    // Keyboard focus only settles in a window that is shown, and the check on Enter depends on it.
    form.show();
    form.activateWindow();
    form.lbxListItems->setFocus();
    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    // sendEvent delivers the key directly and returns after it is handled. The input dialog has
    // been answered by then, and the list can be checked on the next line.
    QApplication::sendEvent(form.lbxListItems, &insert);
    EXPECT_EQ(Items(form.lbxListItems), (QStringList{"Single", "Triplet", "Twin"}));
    form.edtShortName->setFocus();
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(form.edtShortName, &enter);
    // focusWidget() gives the child that holds the focus within this window, so the check does not
    // depend on the window being the active one.
    EXPECT_NE(form.focusWidget(), form.edtShortName);
    form.edtShortName->setText(QString());
    QKeyEvent f10(QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier);
    // The key is sent to a text field, not to the window, so it must work from wherever the user
    // is typing. The empty short name makes the check fail, which shows that F10 goes through the
    // same checks and leaves the window open.
    QApplication::sendEvent(form.edtLongName, &f10);
    EXPECT_EQ(Shown(), QStringList{"\"Short Name\" must have a value."});
    EXPECT_TRUE(form.isVisible());
}

// With the range 1 to 5 the record of 3 lies inside and the one of 8 outside, so the question
// counts one change each way. Neither record had IsValidTrait set before.
TEST_F(TraitsForms, ANewRangeAsksHowManyRecordsChangeAndNoKeepsThemAsTheyWere)
{
    TfmTraitListEdit form(11);
    SaveShot(&form, QStringLiteral("traits-editor-numeric.png"));
    // click() is used and not setChecked() because it acts as the user does, sending the clicked
    // signal as well as the toggled one.
    form.chbxApplyRange->click();
    EXPECT_TRUE(form.edtRangeFrom->isEnabled());
    form.edtRangeFrom->setText(QStringLiteral("1"));
    form.edtRangeTo->setText(QStringLiteral("5"));
    Shell.MessageAnswers = {7};
    EXPECT_FALSE(form.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"Are you sure you want to set 1 Trait records from valid to invalid and 1 Trait "
                                   "records from invalid to valid?"});
    // The column is still null in both records, so the counting for the question writes nothing.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_TraitRecs WHERE IsValidTrait IS NOT NULL")),
              QStringList{"0"});
    Shell.MessageAnswers = {6};
    EXPECT_TRUE(form.CheckOK());
    // After Yes each record is marked by the new range: 3 is valid, 8 is not.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Rate, IsValidTrait FROM SA_TraitRecs WHERE TraitID = 11 ORDER BY Rate")),
              (QStringList{"3|True", "8|False"}));
    // Unticking "Validate trait on Import?" with both bounds 0 unticks the range as well.
    TfmTraitListEdit other(0);
    other.chkValidateOnImport->click();
    // Validating on import needs a range, so ticking the one ticks the other.
    EXPECT_TRUE(other.chbxApplyRange->isChecked());
    other.chkValidateOnImport->click();
    EXPECT_FALSE(other.chbxApplyRange->isChecked());
}

TEST_F(TraitsForms, AServiceTraitOpensWithOnlyItsCommentListAndExportNameEditable)
{
    // Trait 12 is marked IsBreedPlan. The editor opens it restricted even though the BreedPlan
    // option is off in this test, so the restriction follows the trait and not the option.
    TfmTraitListEdit form(12);
    SaveShot(&form, QStringLiteral("traits-editor-service.png"));
    EXPECT_FALSE(form.edtLongName->isEnabled());
    EXPECT_FALSE(form.chkCurrent->isEnabled());
    EXPECT_TRUE(form.mmComment->isEnabled());
    EXPECT_TRUE(form.edtExportName->isEnabled());
    EXPECT_EQ(form.lblTraitType->text(), QStringLiteral("Date"));
}

TEST_F(TraitsForms, TheTaskEditorMovesEntriesAndChecksBeforeSaving)
{
    TfmTaskEdit form(0);
    // The BreedPlan trait is not offered, as its service is off.
    EXPECT_EQ(form.grdAvailable->rowCount(), 4); // two traits, two weight types
    EXPECT_EQ(form.edtTaskName->text(), QString());
    // The checks run in order: with both the name and the entries empty, only the name is
    // reported. The entries are reported once a name is given.
    form.btnOK->click();
    EXPECT_EQ(Shown(), QStringList{"\"Task Name\" must have a value"});
    form.edtTaskName->setText(QStringLiteral("Weaning"));
    form.btnOK->click();
    EXPECT_EQ(Shown(), QStringList{"You must selected at least one Trait for a Task"});
    form.btnAddAll->click();
    EXPECT_EQ(form.grdAvailable->rowCount(), 0);
    EXPECT_FALSE(form.btnAddAll->isEnabled());
    EXPECT_TRUE(form.btnRemoveAll->isEnabled());
    // A weight type's row cannot be edited as a trait.
    form.grdChosen->selectRow(2);
    EXPECT_FALSE(form.btnEditTrait->isEnabled());
    form.grdChosen->selectRow(0);
    EXPECT_TRUE(form.btnEditTrait->isEnabled());
    // Moving row 0 down swaps it with Fleece Weight, so Birth Type is now at index 1.
    form.btnDown->click();
    EXPECT_EQ(form.Entries(form.grdChosen)[1].Name, QStringLiteral("Birth Type"));
    form.grdChosen->selectRow(3);
    form.btnRemoveSelected->click();
    EXPECT_EQ(form.grdAvailable->rowCount(), 1);
    SaveShot(&form, QStringLiteral("traits-task-editor.png"));
    // The row is added after the editor was opened and differs from its name in case only. It is
    // still found, so the name is looked up in the database at the time of the check and compared
    // without regard to case.
    Exec(QStringLiteral("INSERT INTO SA_TaskList (ClientID, TaskID, TaskName) VALUES (1, 70, 'WEANING')"));
    EXPECT_FALSE(form.CheckOK());
    EXPECT_EQ(Shown(), QStringList{"The task name \"Weaning\" already exist.\r\rPlease enter another name for this task."});
}

TEST_F(TraitsForms, TheWeightTypeDialogsChecks)
{
    // Type is a row in the livestock type box, with -1 for no selection. A null Message marks the
    // case that must pass.
    struct TCase {
        const char *Long, *Short;
        int Type, Start, End;
        const char *Message;
    };
    // Both ages at 0 count as not entered. Start 200 with end 100 is refused, but 100 with 100 is
    // accepted, unlike a trait's range, where equal bounds are refused.
    const TCase cases[] = {
        {"weaning", "W", 0, 1, 2, "The weight name \"weaning\" already exists.\r\rPlease enter another name for this weight."},
        {"Yearling", "", 0, 1, 2, "\"Short Name\" must have a value."},
        {"Yearling", "Y", -1, 1, 2, "Please make a Livestock Type selection"},
        {"Yearling", "Y", 0, 0, 0, "No Start and End age entered\r\rPlease configure and Start and End age"},
        {"Yearling", "Y", 0, 200, 100, "Start age must be less than End age\r\rPlease configure and Start and End age"},
        {"Yearling", "Y", 0, 100, 100, nullptr},
    };
    for (const TCase &c : cases) {
        // True with the number 0 opens a new weight type; false with a number opens an existing
        // one, as further down.
        TfmWeightListEdit form(true, 0);
        form.edtLongName->setText(QLatin1String(c.Long));
        form.edtShortName->setText(QLatin1String(c.Short));
        form.cbxLivestockType->setCurrentIndex(c.Type);
        form.edtStartAge->setText(QString::number(c.Start));
        form.edtEndAge->setText(QString::number(c.End));
        EXPECT_EQ(form.CheckOK(), c.Message == nullptr) << c.Long << c.Start;
        EXPECT_EQ(Shown(), c.Message ? QStringList{QLatin1String(c.Message)} : QStringList());
    }
    // A weight type whose livestock type is gone opens with none chosen.
    TfmWeightListEdit gone(false, 21);
    // Weight type 21 points at livestock type 77, which has no row. Falling back to the first type
    // would quietly change the weight type on saving, so nothing is selected and the dialog cannot
    // be accepted as it stands.
    EXPECT_EQ(gone.cbxLivestockType->currentIndex(), -1);
    SaveShot(&gone, QStringLiteral("traits-weight-type.png"));
    EXPECT_FALSE(gone.CheckOK());
}

TEST_F(TraitsForms, ALambPlanWeightOfTheNameWithWeighingsAsksNamingLambPlan)
{
    // LambPlan is off here, so its weight type can be replaced. The weighing added next is what
    // makes the dialog ask first.
    Exec(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, IsCurrent, IsBreedPlan, IsLambPlan) "
                        "VALUES (1, 22, 'Post Weaning', -1, 0, -1)"));
    Exec(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, Weight) VALUES (1, 1, 22, 40)"));
    TfmWeightListEdit form(true, 0);
    // Only the name is filled in. The question still comes, and comes alone, so the name is dealt
    // with before the empty short name is.
    form.edtLongName->setText(QStringLiteral("Post Weaning"));
    Shell.MessageAnswers = {7};
    EXPECT_FALSE(form.CheckOK());
    // Kept in a variable because Shown() empties the list and several checks need the text.
    const QStringList asked = Shown();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].startsWith(QStringLiteral("A LambPlan Weight item already exists")));
    EXPECT_TRUE(asked[0].contains(QStringLiteral("remove this LambPlan Weight item")));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_WeightList WHERE WeightID = 22")), QStringList{"1"});
    Shell.MessageAnswers = {6};
    // The removal happens inside CheckOK on the answer Yes, even with the short name still empty,
    // so the checks below look at the tables and not at the returned value.
    form.CheckOK();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_WeightRecs WHERE WeightID = 22")), QStringList{"0"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*) FROM SA_WeightList WHERE WeightID = 22")), QStringList{"0"});
}

TEST_F(TraitsForms, TheInputDialogHandsBackTheTextOrLeavesTheValue)
{
    struct TCase {
        int Type;
        bool Negative;
        const char *Start, *Shown;
    };
    // Type 2 shows the number with two decimals, so 3.5 opens as 3.50. Type 0 shows the text as it
    // is, quotes included.
    for (const TCase c : {TCase{2, true, "3.5", "3.50"}, TCase{0, false, "any 'text'", "any 'text'"}}) {
        KeyForms::SetModalRunner([&](QDialog *D) {
            EXPECT_EQ(static_cast<TfmInputDialog *>(D)->edtValue->text(), QLatin1String(c.Shown));
            // The runner confirms without typing. The caller still gets the text as shown, so
            // confirming alone turns "3.5" into "3.50".
            return 1;
        });
        QString value = QLatin1String(c.Start);
        EXPECT_TRUE(InputDialog::InputValueDialog(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("P"), c.Type,
                                                  value, c.Negative));
        EXPECT_EQ(value, QLatin1String(c.Shown));
    }
    KeyForms::SetModalRunner([](QDialog *D) {
        static_cast<TfmInputDialog *>(D)->edtValue->setText(QStringLiteral("changed"));
        // The field was changed before cancelling, so this shows that the caller's variable is
        // written only on confirmation.
        return 2;
    });
    QString value = QStringLiteral("kept");
    EXPECT_FALSE(InputDialog::InputValueDialog(QStringLiteral("C"), QStringLiteral("T"), QStringLiteral("P"), 0, value,
                                               false));
    EXPECT_EQ(value, QStringLiteral("kept"));
}

TEST_F(TraitsForms, TheClientsChoiceIsStoredWhole)
{
    // The enterprise editions keep their clients in the client database.
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Home Farm')"));
    // Must be set before the dialog opens, because its title takes the client's name from
    // ClientBudget in this edition.
    Version::Flags().UseEnterprise = true;
    KeyForms::SetModalRunner([](QDialog *D) {
        auto *form = static_cast<TfmLocalTraits *>(D);
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Traits & Weights Used At Home Farm"));
        EXPECT_EQ(Items(form->lstTraits), (QStringList{"Birth Type", "Fleece Weight"}));
        SaveShot(form, QStringLiteral("traits-client-traits.png"));
        // At opening only trait 11 is selected, from its SA_LocalTraits row. Inverting leaves
        // trait 10 alone.
        form->btnInvert->click();
        form->pgcPages->setCurrentIndex(1);
        // The second page holds the weight types, and selecting all adds 20 and 21. The two pages
        // are independent: this does not select the traits again.
        form->btnSelectAll->click();
        return 1;
    });
    EXPECT_TRUE(LocalTraitsForm::SelectClientTraits({}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // Traits and weight types share the TraitID column of this table. The earlier row for trait 11
    // is gone, so saving replaces the client's whole choice and does not just add to it.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT TraitID FROM SA_LocalTraits WHERE ClientID = 1 ORDER BY TraitID")),
              (QStringList{"10", "20", "21"}));
}

TEST_F(TraitsForms, TheLifetimePageKeepsPairsAppliesForAnAdministratorAndOnlyShowsForOthers)
{
    TLifetimePage page;
    page.Load();
    QTableWidget *grid = page.grdLifetime;
    // Finds a row by its column name, which stays fixed while the display name beside it is
    // edited. It returns -1 when there is none, and item() would then give null, so the first
    // lookup is asserted before any row is used.
    const auto row = [grid](const QString &Column) {
        for (int i = 0; i < grid->rowCount(); ++i)
            if (grid->item(i, 0)->text() == Column)
                return i;
        return -1;
    };
    ASSERT_GE(row(QStringLiteral("Flagged")), 0);
    // This column's name ends in a no-break space, so looking for plain "Pdk" would find nothing.
    // The setting it is stored under, LT_Pdk, is written without that space.
    EXPECT_GE(row(QStringLiteral("Pdk") + QChar(0xA0)), 0);
    EXPECT_FALSE(page.btnApply->isEnabled());
    grid->item(row(QStringLiteral("Flagged")), 3)->setCheckState(Qt::Checked);
    // The two columns are a pair: ticking the flag ticks its comment as well.
    EXPECT_EQ(grid->item(row(QStringLiteral("FlaggedComment")), 3)->checkState(), Qt::Checked);
    EXPECT_TRUE(page.btnApply->isEnabled());
    grid->item(row(QStringLiteral("Flagged")), 3)->setCheckState(Qt::Unchecked);
    // Apply is off again after the tick is taken back, so the button reflects a difference from
    // the stored settings and not merely that something was touched. The comment's tick must have
    // followed for this to hold.
    EXPECT_FALSE(page.btnApply->isEnabled());
    // An emptied display name gets its column name back.
    grid->item(row(QStringLiteral("Tattoo")), 1)->setText(QString());
    EXPECT_EQ(grid->item(row(QStringLiteral("Tattoo")), 1)->text(), QStringLiteral("Tattoo"));
    // Two rows of one display name: the lower one gets its column name back.
    grid->item(row(QStringLiteral("Pdk") + QChar(0xA0)), 1)->setText(QStringLiteral("Paddock"));
    // Differs from "Paddock" in case only, which still counts as the same display name. Tattoo is
    // the lower of the two rows, so it is the one that loses the name.
    grid->item(row(QStringLiteral("Tattoo")), 1)->setText(QStringLiteral("paddock"));
    grid->item(row(QStringLiteral("Tattoo")), 3)->setCheckState(Qt::Checked);
    SaveShot(&page, QStringLiteral("traits-lifetime.png"));
    page.btnApply->click();
    QString visible, v3, v4, v5;
    // The display name is the returned value and the other parts come back through the last four
    // arguments. Each call overwrites them, so the check of visible further down concerns Tattoo.
    EXPECT_EQ(ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_Pdk"), QString(), visible, v3, v4, v5),
              QStringLiteral("Paddock"));
    EXPECT_EQ(ConfigFiler::GetConfigStringMultiple(4, QStringLiteral("LT_Tattoo"), QString(), visible, v3, v4, v5),
              QStringLiteral("Tattoo"));
    EXPECT_EQ(visible, QStringLiteral("True"));
    // Pdk was renamed but not ticked, so it is stored without appearing among the selected fields.
    EXPECT_EQ(Items(page.molSelected), QStringList{"Tattoo"});
    EXPECT_FALSE(page.btnApply->isEnabled());

    // Another user sees the settings but cannot change them.
    UserCaps::SetUserIsAdmin(false);
    TLifetimePage other;
    other.Load();
    EXPECT_FALSE(other.btnSelectAll->isEnabled());
    // The tick is blocked in the cell's own flags, so the cell cannot be ticked with the mouse or
    // the keyboard.
    EXPECT_FALSE(other.grdLifetime->item(0, 3)->flags() & Qt::ItemIsUserCheckable);
    // Called directly, since a click on a disabled button does nothing.
    other.Apply();
    EXPECT_FALSE(other.btnApply->isEnabled());
}

TEST_F(TraitsForms, TheSystemFieldsPanelKeepsItsHeight)
{
    {
        TLifetimePage page;
        page.resize(700, 500);
        // The splitter has real sizes only after the page is shown and its layout has run, so the
        // events are processed before the sizes are set.
        page.show();
        page.Load();
        QApplication::processEvents();
        // A splitter spreads the given sizes over the room it has, so the panel need not end up at
        // exactly 120. The test therefore reads back what was stored and compares with that.
        page.splSystem->setSizes({300, 120});
    }
    // Read after the block has destroyed the page, so a height stored as late as the destructor
    // counts too. The default of -1 makes the next check fail if nothing was stored.
    const int kept = ConfigFiler::GetConfigInteger(2, QStringLiteral("pnlSystemFieldsHeight"), -1);
    EXPECT_GE(kept, 50);
    TLifetimePage again;
    again.resize(700, 500);
    again.show();
    QApplication::processEvents();
    // The second page restores the height without Load. The tolerance leaves room for the layout
    // to shift some pixels, and value(1) gives 0 instead of failing if there is no second panel.
    EXPECT_NEAR(again.splSystem->sizes().value(1), kept, 40);
}

TEST_F(TraitsForms, TheScreenIsConnectedByRegister)
{
    // Screens are registered process-wide, so the test clears them to start from a known state.
    ScafoldCommands::ResetScreens();
    EXPECT_FALSE(ScafoldCommands::ScreenAvailable(QStringLiteral("ShowSATraitsSetup")));
    // Opening a screen that nobody registered gives the user a message and opens nothing.
    ScafoldCommands::OpenScreenFor(QStringLiteral("Traits, Tasks, Weights"), QStringLiteral("ShowSATraitsSetup"), {0},
                                   QStringLiteral("test"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("not available"))) << Shell.Messages[0].Text.toStdString();
    // Cleared by hand because the end of the test expects no message from the second opening.
    Shell.Messages.clear();
    ::TraitsForms::Register();
    // Starts at a value no page has, so a window that never opens fails the check below.
    int page = -1;
    KeyForms::SetModalRunner([&page](QDialog *D) {
        page = static_cast<TfmSetup *>(D)->pgcSetup->currentIndex();
        return 2;
    });
    // The argument 2 arrives as the page index, so one registered screen serves several commands,
    // each opening its own page.
    ScafoldCommands::OpenScreenFor(QStringLiteral("Weights"), QStringLiteral("ShowSATraitsSetup"), {2}, QStringLiteral("test"));
    EXPECT_EQ(page, 2);
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(TraitsForms, TheMergeToolsOpenTheMergeWindowWithTheirItemTypes)
{
    // Both are needed before the window is built: an enterprise edition without the right hides
    // the tools button.
    Version::Flags().UseEnterprise = true;
    UserCaps::Permissions()->GlobalRoles->IARAdmin->SetWrite(true);
    QStringList opened;
    // Registers a screen that only notes its first argument. The lambda refers to a local list, so
    // it must not outlive the test; TearDown resets the screens for that reason.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowMergeItems"), [&opened](const QVariantList &Args) {
        opened << Args.value(0).toString();
        return QVariant(0);
    });
    TfmSetup form;
    // A menu action can be triggered even when the button that carries it is hidden, so the button
    // is checked separately.
    ASSERT_FALSE(form.btnTools->isHidden());
    form.miMergeTraits->trigger();
    form.miMergeWeights->trigger();
    // The texts are the item types the merge window is told to open with, in the order the actions
    // were triggered.
    EXPECT_EQ(opened, (QStringList{"Individual Animal Traits", "Individual Animal Weights"}));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

} // namespace
