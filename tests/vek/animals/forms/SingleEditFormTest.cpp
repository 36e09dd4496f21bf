// The single animal editor on the animal fixture: the refusals of OK, the sex-change and external-animal rules,
// the paddock/mob entries, and both saves against their rows, each all or nothing when a statement fails half-way.

#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/ScriptedShell.h"
#include "tests/vek/support/UseCountry.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalSearch.h"
#include "vek/animals/MobPdkAnimals.h"
#include "vek/animals/Whereabouts.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/animals/forms/SingleEditForm.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobAnimals.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

// Puts the single animal editor and the save functions behind it through their rules on a small
// herd in a real database. A test builds the form, calls PrepareAdd or PrepareEdit first, sets the
// boxes as a user leaves them, and reads the outcome from result(), Values() and the messages
// collected in Shell. Saving is a separate step: the form's Values(), with the loaded IDs and the
// sex-change flag when editing, go to the functions of LSJobAnimals, and the tables are then read
// back. Messages pile up in Shell during a test, so cases that count them clear the list first.
class SingleEditForm_ : public TRegisterFormFixture {
protected:
    QStringList Rows(const QString &Sql) { return QueryRows(Sql); }
    // Every row of the tables a save writes, for before-and-after comparisons.
    QStringList Snapshot()
    {
        // Each table's name goes in ahead of its rows, so a mismatch shows which table differs.
        // SELECT * takes in every column, including ones added later.
        QStringList all;
        // A table that a save begins to write must be added here, or rows left behind in it by a
        // failed save go unnoticed.
        for (const char *table : {"SA_AllAnimals", "SA_VIDList", "SA_StkdPdks", "SA_Jobs", "SA_PerformanceInfo",
                                  "SA_VID_Transfer", "SA_EID_Transfer"})
            all << QLatin1String(table) << QueryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        return all;
    }
    // Records each message's heading and text in Messages and answers questions from
    // MessageAnswers, so no box waits for a user. Google Test builds a new fixture object for each
    // test, so nothing is carried from one test to the next.
    TScriptedShell Shell;
};

// Runs OK over a table of entries, each on a new form. A refusal must leave result() at 0 and give
// exactly one "Problem" message; an acceptance must give 1 and no message.
TEST_F(SingleEditForm_, OKRefusesWhatTheFailureTableNamesAndStaysOpen)
{
    // Gives animal 2 the electronic ID that the second case types with blanks. The case is refused
    // only if the blanks are taken out before the comparison, as "982 000 000 000 001" does not
    // match the stored text as it stands.
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET ElectronicID = '982000000000001' WHERE AnimalID = 2"));
    // Text has three meanings: a sentence is the exact refusal expected, nullptr is a refusal
    // whose wording is left open, and an empty string means that OK is accepted.
    struct TCase {
        bool Edit;
        const char *VisualID, *ElectronicID, *Text;
    } cases[] = {
        {false, "", "", "Please enter a Visual ID"},
        {false, "FREE-1", "982 000 000 000 001", nullptr},
        {true, "AF00002", "", "The Visual ID entered has already been assigned to an animal"},
        {true, "FREE-1", "", ""},
        {false, "FREE-1", "", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.VisualID);
        Shell.Messages.clear();
        // A new form per case, because a result() of 1 from an accepted OK would otherwise still
        // be there for the next one.
        TfmSingleEdit form;
        if (c.Edit)
            form.PrepareEdit(Sire);
        else
            form.PrepareAdd();
        // The pick list is the only way in; the box is set as a pick leaves it.
        form.edtVisualID_List->setText(QLatin1String(c.VisualID));
        form.edtElectronicID->setText(QLatin1String(c.ElectronicID));
        form.OKClick();
        // The null test has to come first: nullptr means refused with free wording, and
        // dereferencing it would crash.
        if (c.Text && !*c.Text) {
            EXPECT_EQ(form.result(), 1);
            EXPECT_TRUE(Shell.Messages.isEmpty());
            continue;
        }
        // A dialog that was never shown starts with result() 0, so 0 here means that OK did not
        // accept.
        EXPECT_EQ(form.result(), 0);
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Problem"));
        if (c.Text)
            EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.Text));
        else
            EXPECT_FALSE(Shell.Messages[0].Text.isEmpty());
        // The electronic ID loses its blanks whatever the answer.
        EXPECT_FALSE(form.edtElectronicID->text().contains(QLatin1Char(' ')));
    }
}

// A birth date typed as a person types it, into the box as the click leaves it or into its day and month: a day that
// does not exist is refused with the note and never saved as another day (31/02/2026 once became 28/02/2026).
TEST_F(SingleEditForm_, ABirthDateThatIsNoDateIsRefusedAndNeverSavedAsAnotherDay)
{
    // Whole replaces the entire text, typed with its slashes; otherwise the cursor goes to the
    // start and only the digits are typed, as one does when filling day, month and year in turn.
    // Both must end as 31/02/2026.
    const struct {
        bool Whole;
        const char *Typed;
    } cases[] = {{true, "31/02/2026"}, {false, "31022026"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Typed);
        Shell.Messages.clear();
        TfmSingleEdit form;
        form.PrepareAdd();
        // A valid date to start from. After the refusal the box must still hold 10 January 2026,
        // which shows that the bad entry changed nothing.
        form.cbxBirthDate->setDate(QDate(2026, 1, 10));
        form.show();
        form.activateWindow();
        // The keys below go to QApplication::focusWidget(), which is null while no window of the
        // program is active, so the test stops here if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QDateEdit *box = form.cbxBirthDate;
        // The date box keeps its text in an inner line edit. That is where the click must land,
        // and where the typed text can be read even when it is no date.
        QLineEdit *line = box->findChild<QLineEdit *>();
        // The click at the day's digits.
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(4, line->height() / 2));
        if (c.Whole)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        // Characters are sent one by one and the focus widget is looked up for each, so the typing
        // follows the focus if it moves between keys.
        for (const QChar ch : QString::fromLatin1(c.Typed))
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        // Tab leaves the box, and leaving is what has the entry checked.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("not a valid date")) ||
                    Shell.Messages[0].Text.contains(QStringLiteral("is not a date")))
            << Shell.Messages[0].Text.toStdString();
        EXPECT_EQ(line->text(), QStringLiteral("31/02/2026")) << "what was typed is kept";
        // text() and date() part company here: the line shows the refused entry while the date
        // stays at the last valid one.
        EXPECT_EQ(box->date(), QDate(2026, 1, 10));
        // 28 February is what cutting day 31 down to the length of the month would give, so this
        // value in particular must not come out.
        EXPECT_NE(form.Values().BirthDate, SysUtils::QDateToDateTime(QDate(2026, 2, 28)));
        // Put right the same way, the date typed is the one taken.
        Shell.Messages.clear();
        // The correction goes over the refused text from its start, digits only: 28, 02 and 2026
        // replace 31, 02 and 2026. The box must not stay stuck on its bad entry.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        for (const QChar ch : QStringLiteral("28022026"))
            QTest::keyClicks(QApplication::focusWidget(), QString(ch));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_TRUE(Shell.Messages.isEmpty());
        EXPECT_EQ(form.Values().BirthDate, SysUtils::QDateToDateTime(QDate(2026, 2, 28)));
    }
}

// An electronic ID typed longer than its column stops at the column's width, so the save keeps what was typed.
TEST_F(SingleEditForm_, ATypedElectronicIDStopsAtItsColumnAndTheAnimalSaves)
{
    TfmSingleEdit form;
    form.PrepareAdd();
    // OK needs a Visual ID that is not taken; the free tag leaves the electronic ID as the only
    // thing under test.
    form.edtVisualID_List->setText(FreeTag);
    // Sixteen characters four times make 64, cut to 63, which is 13 more than the 50 the box
    // takes.
    const QString typed = QStringLiteral("ABCDEF0123456789").repeated(4).left(63);
    form.edtElectronicID->setFocus();
    // Typed in small letters and expected in capitals, so the same comparison also proves that the
    // box turns letters into capitals.
    QTest::keyClicks(form.edtElectronicID, typed.toLower());
    EXPECT_EQ(form.edtElectronicID->text(), typed.left(50));
    form.OKClick();
    ASSERT_EQ(form.result(), 1);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    LSJobAnimals::TSingleAnimal a = form.Values();
    QString message;
    const int id = LSJobAnimals::SaveNewSingleAnimal(a, message);
    ASSERT_GT(id, 0) << message.toStdString();
    // Read back from the row, since the text in the box alone would not show that all 50
    // characters reached the column.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ElectronicID FROM SA_AllAnimals WHERE AnimalID = %1").arg(id)),
              QStringList{typed.left(50)});
}

// Picks parents through the real search dialog, which the modal runner operates in place of a
// user. A refused pick gives one "Error" message and leaves both parents alone; an accepted one
// sets the ID and the box.
TEST_F(SingleEditForm_, ParentsPickedFromTheSearchAreCheckedInOrderWhenEditing)
{
    // Shared with the runner by reference: each case sets pick before the search opens, and the
    // runner reports the title and the number of rows listed.
    QString pick, title;
    int listed = 0;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *search = qobject_cast<TfmSearchAnimal *>(D);
        // For a dialog other than the search the runner returns 2, which counts as cancelled.
        if (!search)
            return 2;
        title = search->pnlTitle->text();
        listed = search->lbxFound->count();
        // A row's text begins with the Visual ID and may go on after it, hence startsWith. Without
        // a match the current row stays as the dialog set it.
        for (int i = 0; i < search->lbxFound->count(); ++i)
            if (search->lbxFound->item(i)->text().startsWith(pick))
                search->lbxFound->setCurrentRow(i);
        search->btnSelectClick();
        return search->result();
    });
    struct TCase {
        int AnimalID; // -1 adding
        int Which;
        const char *Pick;
        bool LaterBirthDate;
        const char *Text; // empty: accepted
    } cases[] = {
        {Sire, 0, "AF00006", false, "AF00001 is the ancestor of AF00006.\r\n\r\nAn animal cannot be an ancestor of itself."},
        {Sire, 0, "AF00001", false, "An animal cannot be a parent of itself"},
        {Daughter, 0, "AF00008", false, "A parent cannot be younger than it's offspring"},
        // The stored cycle of CycleA and CycleB ends the walk; with a later birth date the parent passes.
        {Daughter, 0, "AF00008", true, ""},
        {Grandson, 1, "AF00007", true, ""},
        // Adding takes any parent.
        {-1, 0, "AF00006", false, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Pick);
        Shell.Messages.clear();
        // Must be set before PickParent, because the runner reads it while the search is open.
        pick = QLatin1String(c.Pick);
        TfmSingleEdit form;
        if (c.AnimalID < 0)
            form.PrepareAdd();
        else
            form.PrepareEdit(c.AnimalID);
        // A birth date of 1 August 2024 makes the animal younger than the chosen parent. The same
        // pick of AF00008 for Daughter is refused without it and accepted with it, so the date on
        // the form is what counts, not only the stored one.
        if (c.LaterBirthDate)
            form.cbxBirthDate->setDate(QDate(2024, 8, 1));
        const LSJobAnimals::TSingleAnimal before = form.Values();
        form.PickParent(c.Which);
        EXPECT_EQ(title, c.Which == 0 ? QStringLiteral("Search for Sire") : QStringLiteral("Search for Dam"));
        EXPECT_GT(listed, 0);
        const LSJobAnimals::TSingleAnimal after = form.Values();
        // The fixture numbers its Visual IDs after the animals: the last five characters of
        // "AF00006" are "00006", which gives AnimalID 6.
        const int chosen = pick.right(5).toInt();
        if (!*c.Text) {
            EXPECT_TRUE(Shell.Messages.isEmpty());
            EXPECT_EQ(c.Which == 0 ? after.SireAID : after.DamAID, chosen);
            EXPECT_EQ((c.Which == 0 ? form.edtSire : form.edtDam)->text(), pick);
            continue;
        }
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Error"));
        EXPECT_EQ(Shell.Messages[0].Text, QLatin1String(c.Text));
        // The previous parent stays.
        EXPECT_EQ(after.SireAID, before.SireAID);
        // Both parents are compared although one was being picked, so a refusal that cleared the
        // other one would show as well.
        EXPECT_EQ(after.DamAID, before.DamAID);
    }
}

// Opens the parent search three times and notes what it shows each time. The criteria set in the
// first opening must come back in the second, and a breed given by the caller must replace them in
// the third.
TEST_F(SingleEditForm_, TheParentSearchKeepsItsCriteriaUnlessGivenABreed)
{
    QStringList seen;
    bool first = true;
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *search = qobject_cast<TfmSearchAnimal *>(D);
        if (!search)
            return 2;
        QStringList ticked;
        for (QCheckBox *b : search->Ticks)
            if (b->isChecked())
                ticked << b->objectName();
        // One entry per opening: ticked boxes, Visual ID criterion and count, parted by bars, such
        // as "chkParent8|AF0000|Found: 3".
        seen << ticked.join(u',') + QLatin1Char('|') + search->edtVisualIDParent->text() + QLatin1Char('|') +
                    search->lblFound->text();
        // Only the first opening changes the criteria. What the later ones show is therefore what
        // was kept or what the caller's breed put there.
        if (first) {
            first = false;
            SaveShot(search, QStringLiteral("parent-search.png"));
            // click() sends the clicked signal as a user's click does; setChecked() would not.
            search->findChild<QCheckBox *>(QStringLiteral("chkParent8"))->click();
            search->edtVisualIDParent->setText(QStringLiteral("AF0000"));
        }
        return 2;
    });
    int id = -1;
    QString vid;
    // Cancelled: the criteria are kept all the same.
    EXPECT_FALSE(SearchAnimalForm::SearchForParent(QStringLiteral("M"), id, vid, -1));
    // The last argument is the breed. With -1 there is none and the kept criteria return; 0 in the
    // next call counts as a breed.
    EXPECT_FALSE(SearchAnimalForm::SearchForParent(QStringLiteral("M"), id, vid, -1));
    EXPECT_FALSE(SearchAnimalForm::SearchForParent(QStringLiteral("M"), id, vid, 0));
    // Four males; restored, the Visual ID criterion leaves the three whose Visual IDs begin "AF0000" (AF00010 does
    // not). Given a breed, only the breed criterion is ticked.
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen[0], QStringLiteral("||Found: 4"));
    EXPECT_EQ(seen[1], QStringLiteral("chkParent8|AF0000|Found: 3"));
    EXPECT_TRUE(seen[2].startsWith(QStringLiteral("chkParent13||"))) << seen[2].toStdString();
}

// The caption of the national ID depends on the country, both when adding and when editing. In a
// Qt label "&L" marks a shortcut letter, so "N&LIS ID" reads as NLIS ID.
TEST_F(SingleEditForm_, TheNationalIDSpeaksOfNAITInCountryOne)
{
    for (const auto &[country, label] : {std::pair{0, "N&LIS ID"}, std::pair{1, "NAIT ID"}}) {
        // The country has to be in place before the forms are built and prepared, as the label is
        // checked right after that.
        UseCountry(country);
        TfmSingleEdit adding, editing;
        adding.PrepareAdd();
        editing.PrepareEdit(Sire);
        EXPECT_EQ(adding.lblNLISID->text(), QLatin1String(label));
        EXPECT_EQ(editing.lblNLISID->text(), QLatin1String(label));
        if (country == 1)
            SaveShot(&editing, QStringLiteral("single-edit-nait.png"));
    }
    // Drops the shared country object, which the loop left at country 1.
    Country::FreeCountryObject();
}

// Changing the sex of an animal that is a parent raises a question, and the answer decides both
// the sex shown and SexChangeAccepted(). The last part saves an accepted change and checks what it
// does to the offspring and to the mob.
TEST_F(SingleEditForm_, SexChangeAsksForParentsAndAnimalsInAMob)
{
    // Places animal 3, the Daughter of the cases, in mob 102 and paddock 10, so that her question
    // covers a mob as well as offspring.
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET MobID = 102, PdkID = 10 WHERE AnimalID = 3"));
    // Answer is 6 for Yes and 7 for No. Asked tells whether a question is expected, Flag what
    // SexChangeAccepted() must return, and Shown the sex left in the box.
    struct TCase {
        int AnimalID;
        const char *NewSex;
        int Answer;
        bool Asked, Flag;
        const char *Shown;
    } cases[] = {
        // The sire of four: asked, Yes keeps the new sex; No puts the stored one back.
        {Sire, "Female", 6, true, true, "Female"},
        {Sire, "Neuter", 7, true, false, "Male"},
        // The dam of one in a mob: asked.
        {Daughter, "Male", 6, true, true, "Male"},
        // Neuter and unknown animals change without a word.
        {Neuter, "Male", 6, false, false, "Male"},
        {Unknown, "Female", 6, false, false, "Female"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.AnimalID);
        Shell.Messages.clear();
        // Assigned anew for each case, so an answer that was not used, as with the Neuter and
        // Unknown animals, does not reach the next question.
        Shell.MessageAnswers = {c.Answer};
        TfmSingleEdit form;
        form.PrepareEdit(c.AnimalID);
        // Setting the text of the combo box fires its change signal at once, so the question has
        // been asked and answered when the next line runs.
        form.cbxSex->setCurrentText(QLatin1String(c.NewSex));
        ASSERT_EQ(Shell.Messages.size(), c.Asked ? 1 : 0);
        if (c.Asked) {
            EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Warning"));
            EXPECT_TRUE(Shell.Messages[0].Text.endsWith(QStringLiteral("\r\n\r\nDo you wish to continue?")));
        }
        // True only after a question answered with Yes. A change made without a question leaves it
        // false, although the new sex stays.
        EXPECT_EQ(form.SexChangeAccepted(), c.Flag);
        EXPECT_EQ(form.cbxSex->currentText(), QLatin1String(c.Shown));
    }
    Shell.Messages.clear();
    Shell.MessageAnswers = {6};
    TfmSingleEdit form;
    form.PrepareEdit(Sire);
    form.cbxSex->setCurrentText(QStringLiteral("Female"));
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
        QStringLiteral("This animal is the sire of 4 offspring. By changing the sex, this animal will...\r\n1) no "
                       "longer be a parent to these offsping\r\n2) be disassociated")));
    // Saved: the offspring lose their sire, the animal its mob.
    LSJobAnimals::SaveEditedSingleAnimal(form.Values(), form.LoadedVisualID(), form.LoadedElectronicID(),
                                         form.SexChangeAccepted());
    EXPECT_EQ(Rows(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE SireAID = 1")), QStringList());
    // Only the sire is cleared: animals 3 and 6 lose parent 1 and keep their dams 2 and 3.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AnimalID, SireAID, DamAID FROM SA_AllAnimals WHERE AnimalID IN (3, 6)")),
              (QStringList{"3|0|2", "6|0|3"}));
    // -99 in both columns stands for no mob and no paddock.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Sex, MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = 1")),
              QStringList{"F|-99|-99"});
}

// An animal may be marked external only while it is on no mob or paddock, and the picker opens
// only for a known sex that has a mob to offer. The last form goes through its states in order, so
// the steps depend on each other.
TEST_F(SingleEditForm_, ExternalAnimalAndThePaddockMobPicker)
{
    // Two placements that look alike: without a mob but with paddock -1, animal 3 is in the yards
    // and still on the farm, while -99 in both columns puts animal 9 nowhere.
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -1 WHERE AnimalID = 3"));
    dbUtil::ExecSQL(QStringLiteral("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99 WHERE AnimalID = 9"));
    {
        // In the yards: the tick comes off again with the notice.
        TfmSingleEdit form;
        form.PrepareEdit(Daughter);
        // click() runs the form's handler, which may take the tick off again; that is why the box
        // is read after the click.
        form.chkExternalAnimal->click();
        EXPECT_FALSE(form.chkExternalAnimal->isChecked());
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Information"));
    }
    {
        // On no mob or paddock: ticked.
        Shell.Messages.clear();
        TfmSingleEdit form;
        form.PrepareEdit(Sold);
        form.chkExternalAnimal->click();
        EXPECT_TRUE(form.chkExternalAnimal->isChecked());
        EXPECT_TRUE(Shell.Messages.isEmpty());
    }
    // Adding: an unknown sex opens no picker.
    int opened = 0;
    // Stands in for the picker screen. It counts how often it is opened and answers with the index
    // of the last entry, so three entries would give 2.
    ScafoldCommands::RegisterScreen(QStringLiteral("SelectPaddockMob"), [&](const QVariantList &Args) {
        ++opened;
        const QStringList entries = Args.value(0).toStringList();
        return QVariant(int(entries.size()) - 1);
    });
    Shell.Messages.clear();
    TfmSingleEdit form;
    form.PrepareAdd();
    form.cbxSex->setCurrentText(QStringLiteral("Unknown"));
    form.PickMobPdk();
    EXPECT_EQ(opened, 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Cannot select a Mob/Paddock where an animal's sex is unknown"));
    // A female: the ewes' entry, then external clears it again.
    form.cbxSex->setCurrentText(QStringLiteral("Female"));
    form.PickMobPdk();
    EXPECT_EQ(opened, 1);
    EXPECT_FALSE(form.edtMobPdk->text().isEmpty());
    // The last entry offered for a female is the ewes' mob, and choosing it sets the mob in
    // Values() as well as the text in the box.
    EXPECT_EQ(form.Values().MobID, LivestockFixture::MobEwes);
    form.chkExternalAnimal->click();
    EXPECT_EQ(form.Values().MobID, -99);
    EXPECT_TRUE(form.edtMobPdk->text().isEmpty());
    // A sex no mob of today is of: the picker is not opened empty; the note says why and how to get a mob.
    dbUtil::ExecSQL(QStringLiteral("UPDATE LS_MobsList SET Sex = 'N' WHERE Sex = 'M'"));
    // Precondition of the next steps: with every male mob turned into sex N, no entry for males is
    // left today.
    ASSERT_TRUE(LSJobAnimals::PaddockMobEntries(QStringLiteral("M"), SysUtils::ProgramNow()).empty());
    // The box was ticked above, so this second click takes the tick off and a mob may be chosen
    // again.
    form.chkExternalAnimal->click();
    form.cbxSex->setCurrentText(QStringLiteral("Male"));
    Shell.Messages.clear();
    QTest::mouseClick(form.btnMobPdk, Qt::LeftButton);
    // Still 1 from the female's pick: the button gave its note and did not open the picker with an
    // empty list.
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.startsWith(
        QStringLiteral("There is no mob of male livestock with head still to be identified on any farm today")))
        << Shell.Messages[0].Text.toStdString();
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("record its mob first")));
    EXPECT_EQ(form.Values().MobID, -99);
}

// An entry is offered only while its mob has more head on the tally than identified animals, and
// its text ends with the difference.
TEST_F(SingleEditForm_, PaddockMobEntriesOfferTheUnidentifiedHead)
{
    const TDateTime today = SysUtils::EncodeDate(2024, 8, 1);
    const auto ewes = [&]() -> QString {
        for (const auto &e : LSJobAnimals::PaddockMobEntries(QStringLiteral("F"), today))
            if (e.MobID == LivestockFixture::MobEwes)
                return e.EntryText;
        return QStringLiteral("<none>");
    };
    const QString first = ewes();
    ASSERT_NE(first, QStringLiteral("<none>"));
    // Every entry is of the sex asked for.
    for (const auto &e : LSJobAnimals::PaddockMobEntries(QStringLiteral("M"), today))
        EXPECT_NE(e.MobID, LivestockFixture::MobEwes);
    const auto entry = LSJobAnimals::PaddockMobEntries(QStringLiteral("F"), today);
    int pdk = 0;
    for (const auto &e : entry)
        if (e.MobID == LivestockFixture::MobEwes)
            pdk = e.PdkID;
    // The animals of the mob already identified on that day. Taking the number from the data keeps
    // the tallies below right if the fixture gets more animals.
    const int identified = MobPdkAnimals::CountAnimalsInMobPdk(LivestockFixture::MobEwes, pdk, -1, today, false, false);
    // A tally three above the identified head shows " [3 Unidentified]"; a tally equal to it
    // leaves nobody to identify and the entry disappears.
    for (const auto &[tally, shown] : std::initializer_list<std::pair<int, bool>>{{identified + 3, true},
                                                                                  {identified, false}}) {
        dbUtil::ExecSQL(QStringLiteral("UPDATE LS_StkdPdks SET Tally = %1 WHERE MobID = 102").arg(tally));
        EXPECT_EQ(ewes().endsWith(QStringLiteral(" [3 Unidentified]")), shown) << ewes().toStdString();
        EXPECT_EQ(ewes() == QStringLiteral("<none>"), !shown);
    }
}

// Saves a new animal straight through SaveNewSingleAnimal. First two injected failures must leave
// every table as it was, then the same values are saved and checked in each table and by the code
// that reads them.
TEST_F(SingleEditForm_, NewAnimalRowsAndAFailureHalfWayStoresNothing)
{
    LSJobAnimals::TSingleAnimal a;
    a.VisualID = FreeTag;
    a.NLISID = QStringLiteral("NZ1");
    a.ElectronicID = QStringLiteral("982000000000009");
    // An apostrophe and double quotes, which would break the statement or change the text if the
    // value were not quoted properly.
    a.Nickname = QStringLiteral("O'Neil \"Jo\"");
    a.SexCode = QStringLiteral("F");
    a.BornBy = QStringLiteral("EA");
    a.BirthDate = SysUtils::EncodeDate(2024, 7, 20);
    a.SireAID = Sire;
    a.MobID = LivestockFixture::MobEwes;
    a.PdkID = LivestockFixture::PdkTop;

    // A trigger fails the tag's update or the placement row: the animal, its tag and every other row stay as they
    // were.
    const QStringList before = Snapshot();
    QString message;
    // Both failures come in the middle of the save, at the tag's update and at the placement row,
    // so that what was written before them has to be taken back.
    for (const char *at : {"UPDATE ON SA_VIDList", "INSERT ON SA_StkdPdks"}) {
        SCOPED_TRACE(at);
        // In SQLite RAISE(ABORT) undoes only the statement that fired the trigger. The earlier
        // statements vanish only if the save rolls back its whole transaction.
        RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE %1 BEGIN SELECT RAISE(ABORT, "
                                            "'injected'); END").arg(QLatin1String(at)));
        // A copy for each attempt, so that whatever a failed save does to its argument cannot
        // reach the good save below.
        LSJobAnimals::TSingleAnimal failing = a;
        EXPECT_ANY_THROW(LSJobAnimals::SaveNewSingleAnimal(failing, message));
        EXPECT_EQ(Snapshot(), before);
        // Dropped before the next round, which uses the same trigger name, and before the save
        // that has to succeed.
        RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    }

    const int id = LSJobAnimals::SaveNewSingleAnimal(a, message);
    ASSERT_GT(id, 0) << message.toStdString();
    // True conditions come back as -1 here, so the two at the end mean that FateID and
    // RecipientDamAID are null. A dam that was not given is stored as 0.
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, VisualID, NLISID, ElectronicID, NickName, Sex, BornBy, SireAID, "
                                  "DamAID, Status, MobID, PdkID, OffFarm, FateID IS NULL, RecipientDamAID IS NULL "
                                  "FROM SA_AllAnimals WHERE AnimalID = %1")
                       .arg(id)),
              QStringList{QStringLiteral("1|FREE-1|NZ1|982000000000009|O'Neil \"Jo\"|F|EA|1|0|0|102|10|False|-1|-1")});
    EXPECT_EQ(Rows(QStringLiteral("SELECT Assigned <> 0, AssignedTo, NLISID, ElectronicID FROM SA_VIDList WHERE "
                                  "VisualID = 'FREE-1'")),
              QStringList{QStringLiteral("-1|%1|NZ1|982000000000009").arg(id)});
    // The placement belongs to no job, hence JobNo -1, and comes from no mob, hence -99.
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, FromMobID, ToMobID, ToPdkID FROM SA_StkdPdks WHERE AnimalID = %1")
                       .arg(id)),
              QStringList{"-1|-99|102|10"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM SA_PerformanceInfo WHERE AnimalID = %1").arg(id)),
              QStringList{"1"});
    // The mob counts it, a recalculation of its whereabouts keeps it there, and the dam search finds it.
    const TDateTime today = SysUtils::EncodeDate(2024, 8, 1);
    const int counted =
        MobPdkAnimals::CountAnimalsInMobPdk(LivestockFixture::MobEwes, LivestockFixture::PdkTop, -1, today, false, false);
    Whereabouts::RecalculateWhereabouts(id);
    EXPECT_EQ(Rows(QStringLiteral("SELECT MobID, PdkID FROM SA_AllAnimals WHERE AnimalID = %1").arg(id)),
              QStringList{"102|10"});
    // Takes away only the placement row. The count then falls by one although the animal's own row
    // still names the mob, so the count goes by placements.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM SA_StkdPdks WHERE AnimalID = %1").arg(id));
    EXPECT_EQ(MobPdkAnimals::CountAnimalsInMobPdk(LivestockFixture::MobEwes, LivestockFixture::PdkTop, -1, today,
                                                  false, false),
              counted - 1);
    AnimalSearch::TParentCriteria dams;
    dams.SexCode = QStringLiteral("F");
    dams.UseVisualID = true;
    // Small letters against the stored "FREE-1": the criterion matches the beginning of the Visual
    // ID and ignores case.
    dams.VisualID = QStringLiteral("free-");
    const auto found = AnimalSearch::LoadParentHits(dams);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->AnimalID, id);

    // An external animal joins no mob, whatever was chosen.
    LSJobAnimals::TSingleAnimal external;
    external.VisualID = QStringLiteral("EXT-1");
    external.SexCode = QStringLiteral("M");
    external.OffFarm = true;
    external.MobID = LivestockFixture::MobRams;
    external.PdkID = LivestockFixture::PdkTop;
    const int ext = LSJobAnimals::SaveNewSingleAnimal(external, message);
    ASSERT_GT(ext, 0);
    // The chosen mob and paddock are replaced by -99, and a birth date that was never set is
    // stored as null.
    EXPECT_EQ(Rows(QStringLiteral("SELECT MobID, PdkID, OffFarm <> 0, BirthDate IS NULL FROM SA_AllAnimals WHERE "
                                  "AnimalID = %1").arg(ext)),
              QStringList{"-99|-99|-1|-1"});
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM SA_StkdPdks WHERE AnimalID = %1").arg(ext)),
              QStringList{"0"});
}

// Gives an animal a new tag and a new electronic ID. With its own row failing, the tag rows must
// stay as they were; with the trigger gone, the same form saves and leaves a history row.
TEST_F(SingleEditForm_, EditedAnimalFailingAtItsRowLeavesTheTagsAsTheyWere)
{
    TfmSingleEdit form;
    form.PrepareEdit(Dam);
    form.edtVisualID_List->setText(FreeTag);
    form.edtElectronicID->setText(QStringLiteral("982000000000077"));
    // Taken after the boxes are filled and before the save, so the save alone answers for a
    // difference.
    const QStringList before = Snapshot();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailAnimal BEFORE UPDATE ON SA_AllAnimals BEGIN SELECT "
                                   "RAISE(ABORT, 'injected'); END"));
    // The loaded IDs go along with the new values, as the save has to know which tag to release.
    EXPECT_ANY_THROW(LSJobAnimals::SaveEditedSingleAnimal(form.Values(), form.LoadedVisualID(),
                                                          form.LoadedElectronicID(), false));
    EXPECT_EQ(Snapshot(), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER FailAnimal"));

    LSJobAnimals::SaveEditedSingleAnimal(form.Values(), form.LoadedVisualID(), form.LoadedElectronicID(), false);
    EXPECT_EQ(Rows(QStringLiteral("SELECT VisualID, ElectronicID FROM SA_AllAnimals WHERE AnimalID = 2")),
              QStringList{"FREE-1|982000000000077"});
    // The two tags change places: AF00002 is free again with AssignedTo 0, and FREE-1 is assigned
    // to animal 2.
    EXPECT_EQ(Rows(QStringLiteral("SELECT VisualID, Assigned <> 0, AssignedTo FROM SA_VIDList WHERE VisualID IN "
                                  "('AF00002', 'FREE-1') ORDER BY VisualID")),
              (QStringList{"AF00002|0|0", "FREE-1|-1|2"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT OriginalVisualID, OriginalVID_Tag, OriginalVID_Year, OriginalVID_Number "
                                  "FROM SA_VID_Transfer WHERE AnimalID = 2")),
              QStringList{"AF00002|AF|24|2"});
    // The animal had no electronic ID: no history row for it.
    EXPECT_EQ(Rows(QStringLiteral("SELECT COUNT(*) FROM SA_EID_Transfer WHERE AnimalID = 2")), QStringList{"0"});
    SaveShot(&form, QStringLiteral("single-edit-form.png"));
}

} // namespace
