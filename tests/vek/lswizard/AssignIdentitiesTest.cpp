// The identity dialogs over the rows an identity screen leaves in the context: tags on no mob given to a mob's
// unidentified head (female and unknown-sex tags for a female mob, OK refused past the head there is, the dates
// confirmed first: a birth or a detachment after the mob's last stocking), recorded under JobNo -1 with one
// sequence; taking an animal off again; a failure half-way writing nothing and keeping the dialog open; the stock
// adjustment picker of the quick entry.

#include "tests/vek/lswizard/LSWizardFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSIdentityAssign.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lswizard/SelectAnimalPage.h"
#include "vek/records/PadGlobals.h"

#include <QDialog>
#include <QListWidget>

using namespace LSAnimalContext;

namespace {

// Fixture that plays the identity screen: SetUp stores the tags and leaves two mob rows in the
// context, Open runs the dialog over them, and the query helpers read back what was recorded.
class AssignIdentities : public LSWizardRun {
protected:
    // Collects every line the dates question shows, in order, so a test can compare the whole
    // text.
    QStringList Confirmations;
    // Answers are taken from the front, one for each question; once the list is empty the question
    // is accepted.
    QList<bool> ConfirmAnswers;

    void SetUp() override
    {
        LSWizardRun::SetUp();
        // The context is shared state, so it is emptied before this test's rows go in and again in
        // TearDown.
        AnimalJobContext().reset();
        SelectAnimalPage::Register();
        // Tags on no mob: unknown sex; a ewe born after the mob's last stocking; a male; a ewe detached on the 12th.
        AddTag(91, "TAG91", "U", 0);
        // Born on the 15th, after the mob's last stocking on the 10th, so this tag can only join
        // from its birth.
        AddTag(92, "TAG92", "F", double(Day(15)));
        AddTag(93, "TAG93", "M", 0);
        AddTag(94, "TAG94", "F", 0);
        // Records a move on the 12th from the ewes in the top paddock to -99/-99, which is how an
        // animal on no mob is stored. That date is the earliest from which the tag can join again.
        Whereabouts::InsertSAStkdPdkRow(94, -2, 1, -1, Day(12), MobEwes, PdkTop, -99, -99, 0);
        AddTag(95, "TAG95", "F", 0);
        // Takes the place of the notes editor that asks for confirmation. The lambda holds a
        // pointer to this fixture, so TearDown must remove it from the registry before the fixture
        // goes away.
        Registry::Entry<PadGlobals::TJobNotesEditor>().ShowNotesEditor =
            [this](TStringList &Lines, int Options, QString &) {
                EXPECT_EQ(Options, 51);
                for (int i = 0; i < Lines.Count(); ++i)
                    Confirmations << Lines.Strings(i);
                return ConfirmAnswers.isEmpty() ? true : ConfirmAnswers.takeFirst();
            };
        // The identity screen's rows: the ewes (3 of 50 head unidentified) ticked, the rams not.
        AddRow(MobEwes, PdkTop, 47, true);
        // The rams have 10 unidentified head, so their absence from the dialog can only come from
        // not being ticked.
        AddRow(MobRams, PdkTop, 40, false);
    }
    void TearDown() override
    {
        Registry::Entry<PadGlobals::TJobNotesEditor>().ShowNotesEditor = {};
        AnimalJobContext().reset();
        LSWizardRun::TearDown();
    }
    // Stores an animal on no mob, with mob and paddock both -99. A Birth of 0 is written as NULL,
    // so there is no birth date to be confirmed.
    void AddTag(int ID, const char *VID, const char *Sex, double Birth)
    {
        Exec(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, MobID, PdkID, Status, "
                            "BirthDate) VALUES (1, %1, '%2', '%3', -99, -99, 0, %4)")
                 .arg(ID)
                 .arg(QLatin1String(VID))
                 .arg(QLatin1String(Sex))
                 .arg(Birth > 0 ? QString::number(Birth) : QStringLiteral("NULL")));
    }
    // Adds a mob of 50 head; with 47 identified, 3 are left to take tags. The values set
    // afterwards go to the last row, which is the one just added.
    static void AddRow(int MobID, int PdkID, int Identified, bool Chosen)
    {
        LSJobAnimals::AddToMobPdkList(RegisterUtils::GetMobCode(MobID), RegisterUtils::GetPaddockName(PdkID),
                                      QString(), QString(), MobID, PdkID, 0, nullptr, 50, 50 - Identified, 0, 0, 0, 0);
        TGridObj &row = *PageRows().last();
        row.IdentifiedCount = Identified;
        row.RowState = Chosen ? 1 : 0;
    }
    // Opens the screen as the identity screen does, each step inside the dialog.
    QVariant Open(bool Assign, std::vector<std::function<void()>> Steps)
    {
        // The screen blocks until its dialog closes, so the steps are run from within it and the
        // result is kept in a variable outside. The last function rejects a dialog that is still
        // open, as it would otherwise keep the call from returning.
        QVariant result;
        RunModalSteps(
            Steps,
            [&] {
                result = ScafoldCommands::FindScreen(QStringLiteral("ShowAssignIdentities"))({Assign});
                return true;
            },
            [] { return Dialog() != nullptr; },
            [] {
                if (QDialog *d = Dialog())
                    d->reject();
            });
        return result;
    }
    // Gives null when no modal dialog is open, since qobject_cast passes null through; Form relies
    // on that.
    static QDialog *Dialog() { return qobject_cast<QDialog *>(QApplication::activeModalWidget()); }
    static TfmSelectAnimal *Form() { return Dialog() ? Dialog()->findChild<TfmSelectAnimal *>() : nullptr; }
    // Sorted, so the expected lists do not depend on the order in which the dialog shows the tags.
    static QStringList Items(QListWidget *L)
    {
        QStringList out;
        for (int i = 0; i < L->count(); ++i)
            out << L->item(i)->text();
        out.sort();
        return out;
    }
    // Sets the state of every item, so an earlier selection is dropped. A name that is not in the
    // list is passed over without an error.
    static void Choose(QListWidget *L, const QStringList &VIDs)
    {
        for (int i = 0; i < L->count(); ++i)
            L->item(i)->setSelected(VIDs.contains(L->item(i)->text()));
    }
    // Row 1 is the first mob under the headings; the text reads identified, then still
    // unidentified, as in 47|3.
    static QString Counts(TfmSelectAnimal *F)
    {
        return F->grdAssignID->Cells(3, 1) + QLatin1Char('|') + F->grdAssignID->Cells(4, 1);
    }
    QStringList Snapshot() const
    {
        QStringList rows;
        for (const char *table : {"SA_Jobs", "SA_StkdPdks", "SA_AllAnimals"})
            rows += QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(QLatin1String(table)));
        return rows;
    }
    // The inner joins drop an animal that lacks its job row, its movement or its master record, so
    // a half-written assignment would appear as a missing line. The comparison of the two
    // sequences reads -1 when they agree.
    QStringList AssignRows() const
    {
        return QueryRows(QStringLiteral(
            "SELECT K.AnimalID, K.TheDate, K.FromMobID, K.FromPdkID, K.ToMobID, K.ToPdkID, K.OperationID, "
            "J.OperationID, J.SAID, J.Sequence = K.Sequence, A.MobID, A.PdkID, A.Status, A.Sex FROM (SA_StkdPdks AS K "
            "INNER JOIN SA_Jobs AS J ON (J.AnimalID = K.AnimalID AND J.JobNo = K.JobNo)) INNER JOIN SA_AllAnimals AS "
            "A ON A.AnimalID = K.AnimalID WHERE K.JobNo = -1 ORDER BY K.AnimalID"));
    }
};

TEST_F(AssignIdentities, TagsJoinTheUnidentifiedHeadFromTheDatesConfirmedAndCanBeTakenOffAgain)
{
    // The first OK is declined at the dates question and the second accepted, which takes the one
    // dialog through both outcomes.
    ConfirmAnswers = {false, true};
    const QVariant assigned = Open(true, {[this] {
        TfmSelectAnimal *f = Form();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->pnlTitle->text(), QStringLiteral("Assign Identities"));
        EXPECT_EQ(Dialog()->windowTitle(), QStringLiteral("Assign/Unassign Identity of Animals"));
        // Only the ticked ewes; female and unknown-sex tags.
        EXPECT_EQ(f->grdAssignID->RowCount(), 2);
        EXPECT_EQ(Counts(f), QStringLiteral("47|3"));
        // TAG93 is left out because it is male and the mob is female.
        EXPECT_EQ(Items(f->lbxLeft), (QStringList{"TAG91", "TAG92", "TAG94", "TAG95"}));
        // A fourth tag for three head: OK refused.
        f->btnIncAllClick();
        // Four tags on top of 47 make 51 identified, one more than the 50 head, hence -1.
        EXPECT_EQ(Counts(f), QStringLiteral("51|-1"));
        EXPECT_FALSE(f->btnOk->isEnabled());
        Choose(f->lbxRight, {"TAG95"});
        f->btnExcludeClick();
        // With one tag back on the left all 50 head are identified. Nothing remaining is a valid
        // state, so OK is available.
        EXPECT_EQ(Counts(f), QStringLiteral("50|0"));
        EXPECT_TRUE(f->btnOk->isEnabled());
        EXPECT_EQ(f->lblRightList->text(),
                  QStringLiteral("Identified Animals : <b>%1</b> - <b>Top</b>").arg(RegisterUtils::GetMobCode(MobEwes)));
        Shot(Dialog(), QStringLiteral("ls_assign_identities.png"));
        // The dates asked about; cancelled, the dialog stays with its choices and nothing is written.
        f->btnOk->click();
        // TAG91 is chosen too but not listed: it has neither a birth date nor a detachment to hold
        // it back.
        EXPECT_EQ(Confirmations,
                  (QStringList{"Please review the following and select \"OK\" to assign animals on the dates "
                               "indicated, or select \"Cancel\" to change your selections.",
                               "", "1 animal(s) have BIRTH DATES after the last transaction date for the assigned "
                                   "mob/paddock...",
                               "", "TAG92 (15/07/2024)", "",
                               "1 animal(s) have been DETACHED after the last transaction date for the assigned "
                               "mob/paddock...",
                               "", "TAG94 (12/07/2024)"}));
        ASSERT_TRUE(Form());
        EXPECT_EQ(Items(f->lbxRight), (QStringList{"TAG91", "TAG92", "TAG94"}));
        EXPECT_EQ(AssignRows(), QStringList{});
        f->btnOk->click();
    }});
    EXPECT_TRUE(assigned.toBool());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // One sequence for all; the unknown-sex tag stored as a ewe; each from its own date.
    const QString to = QStringLiteral("-99|-99|%1|%2|-1|-1|-1|-1|%1|%2|0").arg(MobEwes).arg(PdkTop);
    // TAG91 has no date of its own and joins on the 10th, the mob's last stocking. TAG92 starts at
    // its birth on the 15th and TAG94 at its detachment on the 12th.
    EXPECT_EQ(AssignRows(), (QStringList{QStringLiteral("91|10/07/2024|%1|F").arg(to),
                                         QStringLiteral("92|15/07/2024|%1|F").arg(to),
                                         QStringLiteral("94|12/07/2024|%1|F").arg(to)}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT Sequence FROM SA_Jobs WHERE JobNo = -1)")),
              QStringLiteral("1"));
    TGridObj &ewes = *PageRows().first();
    // The context row is brought up to date by the dialog, 47 + 3 = 50, without being loaded
    // again.
    EXPECT_EQ(ewes.IdentifiedCount, 50);
    EXPECT_EQ(RowUnidentifiedAvailable(ewes), 0);

    // TAG92 taken off the ewes: its rows of the assignment go and it stands on no mob again.
    const QVariant unassigned = Open(false, {[] {
        TfmSelectAnimal *f = Form();
        ASSERT_TRUE(f);
        EXPECT_EQ(f->pnlTitle->text(), QStringLiteral("Unassign Identities"));
        // When taking off, the left list holds the animals standing on the mob, and the right one
        // collects those to be removed.
        EXPECT_EQ(Items(f->lbxLeft), (QStringList{"TAG91", "TAG92", "TAG94"}));
        Choose(f->lbxLeft, {"TAG92"});
        f->btnIncludeClick();
        EXPECT_EQ(Counts(f), QStringLiteral("49|1"));
        EXPECT_EQ(f->lblRightList->text(), QStringLiteral("Unassigned identities"));
        EXPECT_TRUE(f->btnOk->isEnabled());
        f->btnOk->click();
    }});
    EXPECT_TRUE(unassigned.toBool());
    EXPECT_EQ(AssignRows().size(), 2);
    // The animal's own record has to go back to -99/-99 as well; removing only the assignment rows
    // would leave it on the ewes.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT MobID, PdkID, Status FROM SA_AllAnimals WHERE AnimalID = 92")),
              QStringList{QStringLiteral("-99|-99|0")});
    EXPECT_EQ(ewes.IdentifiedCount, 49);
    EXPECT_EQ(RowUnidentifiedAvailable(ewes), 1);
}

TEST_F(AssignIdentities, AFailureAtTheSecondTagWritesNothingAndKeepsTheDialogOpen)
{
    const QStringList before = Snapshot();
    const QVariant result = Open(true, {[this, before] {
        TfmSelectAnimal *f = Form();
        ASSERT_TRUE(f);
        // Two tags fit into the three free head, so OK is enabled and the save gets as far as the
        // database.
        Choose(f->lbxLeft, {"TAG91", "TAG95"});
        f->btnIncludeClick();
        // The condition lets the first insert through, as no row under JobNo -1 exists yet, and
        // stops the second. One tag is then already recorded, and the unchanged snapshot proves
        // that it was taken back.
        Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_Jobs WHEN (SELECT Count(*) FROM SA_Jobs "
                           "WHERE JobNo = -1) >= 1 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
        f->btnOk->click();
        EXPECT_EQ(Form(), f);
        ASSERT_EQ(Shell.Traps.size(), 1);
        EXPECT_EQ(Shell.Traps[0].Routine, QStringLiteral("Assign/Unassign Identity of Animals"));
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(Items(f->lbxRight), (QStringList{"TAG91", "TAG95"}));
        Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
        // The failed OK left the dialog open, so it has to be cancelled here; that is also why the
        // screen returns false.
        f->btnCancel->click();
    }});
    EXPECT_FALSE(result.toBool());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(AssignIdentities, TheSexStoredFollowsTheMobCodeOnlyForAnUnknownSex)
{
    // A tag of sex U becomes F in the ewes. A known M in the same mob does not, and neither does U
    // in the mixed mob, whose code settles no sex.
    struct TCase {
        const char *Sex;
        int Mob;
        const char *Stored;
    } cases[] = {{"", MobEwes, "F"}, {"U", MobEwes, "F"}, {"M", MobEwes, ""}, {"U", MobMixed, ""}};
    for (const TCase &c : cases)
        EXPECT_EQ(LSIdentityAssign::SexFromMobCode(QLatin1String(c.Sex), c.Mob), QLatin1String(c.Stored))
            << c.Sex << " " << c.Mob;
}

TEST_F(AssignIdentities, TheStockAdjustmentPickerKeepsItsChoicesInTheAnimals)
{
    // Removes the two rows made in SetUp, so the deaths row is the only one the picker finds.
    AnimalJobContext().reset();
    LSJobAnimals::AddToMobPdkList(QStringLiteral("F-EWES"), QStringLiteral("Top"), QString(), QString(), MobEwes,
                                  PdkTop, 0, nullptr, 2, 3, 0, 2, 0, 0);
    TGridObj &deaths = *PageRows().last();
    RowAdjustType(deaths) = 2;
    RowAdjustPool(deaths) = LivingPool;
    RowAdjustName(deaths) = QStringLiteral("Deaths");
    TStringList &animals = LSJobAnimals::WizardAnimals();
    // The list deletes its animals itself, which is why each one is released into it below.
    animals.SetOwnsObjects(true);
    for (int id : {71, 72}) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = id;
        a->VisualID = QStringLiteral("EW%1").arg(id);
        a->MobID = MobEwes;
        a->PdkID = PdkTop;
        // Both animals start without an adjustment but in the same pool as the deaths row, and
        // both are offered on the left.
        AnimalAdjustType(*a) = NoAdjustment;
        AnimalAdjustPool(*a) = LivingPool;
        // The key is read before the call: the order in which arguments are evaluated is not
        // fixed, and after release the pointer would be null.
        const QString key = a->GetAnimalIDText();
        animals.AddObject(key, a.release());
    }
    bool ok = false;
    // Uses the step runner directly because Open is tied to the assign screen.
    RunModalSteps({[] {
                      TfmSelectAnimal *f = Form();
                      ASSERT_TRUE(f);
                      EXPECT_EQ(f->pnlTitle->text(), QStringLiteral("Select Animals For Stock Adjustments"));
                      EXPECT_EQ(f->grdAdjustment->Cells(0, 1), QStringLiteral("Deaths"));
                      EXPECT_EQ(Items(f->lbxLeft), (QStringList{"EW71", "EW72"}));
                      Choose(f->lbxLeft, {"EW72"});
                      f->btnIncludeClick();
                      EXPECT_EQ(f->grdAdjustment->Cells(2, 1) + "|" + f->grdAdjustment->Cells(3, 1), "1|1");
                      f->btnOk->click();
                  }},
                  [&] {
                      ok = ScafoldCommands::FindScreen(QStringLiteral("ShowStockAdjustmentAnimals"))({}).toBool();
                      return true;
                  },
                  [] { return Dialog() != nullptr; },
                  [] {
                      if (QDialog *d = Dialog())
                          d->reject();
                  });
    EXPECT_TRUE(ok);
    // The choice is stored in the animal itself: EW72 now carries type 2, the type of the deaths
    // row, while EW71 keeps NoAdjustment. The list is searched by the animal's ID text, not by its
    // tag.
    EXPECT_EQ(AnimalAdjustType(*animals.ObjectAs<TAnimalObj>(animals.IndexOf("72"))), 2);
    EXPECT_EQ(AnimalAdjustType(*animals.ObjectAs<TAnimalObj>(animals.IndexOf("71"))), NoAdjustment);
    // The row's count follows from the animals picked, one of the two offered.
    EXPECT_EQ(RowIdentifiedSelected(deaths), 1);
}

} // namespace
