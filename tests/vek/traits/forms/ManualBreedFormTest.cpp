// "Manual Breed Composition" offscreen on the animal fixture with breeds named as users type them: the share
// column's acceptance, the remainder and its completeness bounds, the keys that add and move rows, the duplicate
// and incomplete notes, the "Apply To All" and Cancel questions, the answer, and the program's wiring of both breed
// services into the animal imports.

#include "tests/support/HostileNames.h"
#include "tests/vek/animals/forms/RegisterFormFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/StartupServices.h"
#include "vek/animalio/BreedCompositionServices.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/forms/ManualBreedForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

// Replaces the breeds with three of its own, with the IDs 60, 61 and 62, and clears the animals'
// breed shares, so that the drop-down and the stored shares can be compared exactly.
class ManualBreedForm_ : public TRegisterFormFixture {
protected:
    void SetUp() override
    {
        TRegisterFormFixture::SetUp();
        Exec(S("DELETE FROM QV_Breeds"));
        Exec(S("DELETE FROM SA_BreedInfo"));
        const QStringList names = TestSupport::HostileNames();
        // The names are bound as parameters and not written into the SQL text, so quotes and other
        // special characters reach the table unchanged.
        for (int i = 0; i < 3; ++i)
            dbUtil::ExecBoundSQL(S("INSERT INTO QV_Breeds (BreedID, ClientID, Breed) VALUES (:I, 1, :N)"),
                                 {{S("I"), 60 + i}, {S("N"), names.value(i)}});
        // Answer is read when a question comes up, so a test can change it between two questions.
        VekMessage::SetPresenter([this](const VekMessage::TMessageRequest &R) {
            Shown << R.Heading + u'|' + R.Text;
            return Answer;
        });
    }
    void TearDown() override
    {
        VekMessage::SetPresenter(nullptr);
        TRegisterFormFixture::TearDown();
    }
    // The name of the breed stored with the ID 60 + I, so Name(1) belongs to 61.
    static QString Name(int I) { return TestSupport::HostileNames().value(I); }
    QStringList Shown;
    int Answer = VekMessage::mrYes;
};

TEST_F(ManualBreedForm_, SharesAboveZeroCountTowardsTheRemainderAndItsBoundsDecideOK)
{
    // Quotes and a percent sign in the visual ID must reach the title unchanged.
    TfmManualBreedComposition f(S("V'1\"%"));
    EXPECT_EQ(f.windowTitle(), S("Manual Breed Composition"));
    EXPECT_EQ(f.pnlTitle->text(), S("VID: V'1\"%"));
    // The drop-down: an empty entry, then every breed.
    const auto *combo = qobject_cast<QComboBox *>(f.grdBreeds->cellWidget(0, 0));
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), QString());
    QStringList listed;
    for (int i = 1; i < 4; ++i)
        listed << combo->itemText(i);
    // Compared as sets, as the order of the breeds in the drop-down is not part of this test.
    EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), (QSet<QString>{Name(0), Name(1), Name(2)}));

    // A share of 0 or less, or no number, is cleared.
    for (const char *refused : {"0", "-5", "abc"}) {
        f.SetPercentage(0, S(refused));
        EXPECT_EQ(f.Percentage(0), QString()) << refused;
    }
    // A share without a breed does not count.
    f.SetPercentage(0, S("60"));
    EXPECT_DOUBLE_EQ(f.Remainder(), 100);
    // The share entered earlier starts to count as soon as its row has a breed: 100 - 60 = 40.
    f.SetBreed(0, Name(0));
    EXPECT_DOUBLE_EQ(f.Remainder(), 40);
    EXPECT_EQ(f.lblRemainder->text(), S("Remainder: 40.000"));

    // The window starts with one row. MoveOn from the share cell of a complete last row adds the
    // second, which the next line fills.
    f.grdBreeds->setCurrentCell(0, 1);
    f.MoveOn();
    f.SetBreed(1, Name(1));
    // Together with the 60 in the first row, 39 and 41 give 99 and 101 and are accepted, while
    // 38.9 and 41.1 give 98.9 and 101.1 and are refused: a remainder from -1 to 1 passes. The 40
    // comes last so that the steps below start from a total of exactly 100.
    const struct {
        const char *Second;
        bool Accepted;
    } cases[] = {{"39", true}, {"41", true}, {"38.9", false}, {"41.1", false}, {"40", true}};
    for (const auto &c : cases) {
        Shown.clear();
        f.SetPercentage(1, S(c.Second));
        EXPECT_EQ(f.CanAccept(), c.Accepted) << c.Second;
        // An accepted composition must also raise no message, which is why Shown is emptied before
        // each case.
        EXPECT_EQ(Shown, c.Accepted ? QStringList{}
                                    : QStringList{S("Invalid Breed Composition|Breed Compostion must add up to 100. "
                                                    "Please complete breed composition before clicking OK")})
            << c.Second;
    }
    // The same breed twice, named in the note; the breed is left out of the answer only when unlisted.
    f.SetBreed(1, Name(0));
    Shown.clear();
    // The shares still add up to 100, so only the repeated breed can be the cause of the refusal.
    EXPECT_FALSE(f.CanAccept());
    EXPECT_EQ(Shown, QStringList{S("Duplicate Breed selected|Breed [") + Name(0) +
                                 S("] has been used more than once. Please change the selection")});
    f.SetBreed(1, Name(2));
    EXPECT_TRUE(f.CanAccept());
    // The answer follows the order of the rows and pairs each breed's ID with its share as text;
    // the third breed has the ID 62.
    EXPECT_EQ(f.Answer(), (QList<std::pair<int, QString>>{{60, S("60")}, {62, S("40")}}));
    f.show();
    SaveShot(&f, S("manual-breed-composition.png"));
}

TEST_F(ManualBreedForm_, DownAddsARowOnlyAfterACompleteLastRowAndLeftGoesBackToTheBreed)
{
    TfmManualBreedComposition f(S("A1"));
    f.show();
    f.grdBreeds->setFocus();
    f.grdBreeds->setCurrentCell(0, 0);
    f.SetBreed(0, Name(0));
    QTest::keyClick(f.grdBreeds, Qt::Key_Down);
    EXPECT_EQ(f.grdBreeds->rowCount(), 1); // the share is missing
    EXPECT_EQ(f.grdBreeds->currentColumn(), 1); // the row has a breed
    f.SetPercentage(0, S("50"));
    // The current cell is the share of the last row, which is now complete, so Right adds a row
    // just as Down would.
    QTest::keyClick(f.grdBreeds, Qt::Key_Right);
    EXPECT_EQ(f.grdBreeds->rowCount(), 2);
    EXPECT_EQ(f.grdBreeds->currentRow(), 1);
    EXPECT_EQ(f.grdBreeds->currentColumn(), 0); // the new row has no breed
    f.SetBreed(1, Name(1));
    // The second row has a breed but no share, so Down moves to the missing share instead of
    // adding a third row.
    QTest::keyClick(f.grdBreeds, Qt::Key_Down);
    EXPECT_EQ(f.grdBreeds->rowCount(), 2);
    EXPECT_EQ(f.grdBreeds->currentColumn(), 1);
    QTest::keyClick(f.grdBreeds, Qt::Key_Left);
    EXPECT_EQ(f.grdBreeds->currentColumn(), 0);
    EXPECT_EQ(f.grdBreeds->currentRow(), 1);
}

TEST_F(ManualBreedForm_, ApplyToAllAndCancelStandOnlyOnYes)
{
    TfmManualBreedComposition f(S("A1"));
    f.show();
    Answer = VekMessage::mrNo;
    // setChecked and not click(): the question depends on the change of state. With No the check
    // is taken back, and the single entry in Shown proves that taking it back does not ask again.
    f.chkApplyToAll->setChecked(true);
    EXPECT_FALSE(f.chkApplyToAll->isChecked());
    EXPECT_EQ(Shown, QStringList{S("Apply breed composition to all|Checking this option will apply this breed "
                                   "composition to all animals being imported. Do you want to apply to all?")});
    Answer = VekMessage::mrYes;
    f.chkApplyToAll->setChecked(true);
    EXPECT_TRUE(f.chkApplyToAll->isChecked());

    Shown.clear();
    // Cancel as an answer counts like No: the window stays open, and each click asks once, which
    // gives the two entries counted below.
    for (const int answer : {int(VekMessage::mrNo), int(VekMessage::mrCancel)}) {
        Answer = answer;
        f.btnCancel->click();
        EXPECT_TRUE(f.isVisible()) << answer;
    }
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_EQ(Shown.value(0), S("Invalid Breed Composition|No Breed Composition data will be saved for this animal if "
                                "you cancel. Are you sure you want to Cancel?"));
    Answer = VekMessage::mrYes;
    f.btnCancel->click();
    EXPECT_FALSE(f.isVisible());
}

// The window found among the top-level ones once it is shown.
void WhenShown(std::function<void(TfmManualBreedComposition &)> Work)
{
    // Queued, not run at once: the service returns only after its window is closed, so the work
    // has to be waiting before the call and runs from the event loop while the window is open.
    // Work is copied into the lambda because WhenShown has returned by then.
    QTimer::singleShot(0, [Work] {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *f = dynamic_cast<TfmManualBreedComposition *>(w); f && f->isVisible()) {
                // Work may close the window, so the search ends here and does not go on through
                // the list of widgets.
                Work(*f);
                return;
            }
        ADD_FAILURE() << "no Manual Breed Composition window";
    });
}

TEST_F(ManualBreedForm_, TheWiredServicesAskTheWindowAndCalculateFromTheParents)
{
    // Puts the two services into the registry entry read next; both are checked before they are
    // called.
    StartupServices::Connect();
    const auto &services = Registry::Entry<TBreedCompositionServices>();
    ASSERT_TRUE(services.AskManualBreedComposition);
    ASSERT_TRUE(services.CalculateBreedFromParents);

    WhenShown([](TfmManualBreedComposition &F) {
        F.SetBreed(0, Name(1));
        F.SetPercentage(0, S("100"));
        // This raises the "Apply To All" question, which the fixture's default answer of Yes
        // confirms.
        F.chkApplyToAll->setChecked(true);
        F.btnOK->click();
    });
    const TManualBreedAnswer ok = services.AskManualBreedComposition(Grandson, S("GS"));
    EXPECT_TRUE(ok.Accepted);
    EXPECT_TRUE(ok.ApplyToAll);
    EXPECT_EQ(ok.Breeds, (QList<std::pair<int, QString>>{{61, S("100")}}));

    // The window is filled in exactly as before and then cancelled, so the empty result shows that
    // Cancel discards the shares and the "Apply To All" check.
    WhenShown([](TfmManualBreedComposition &F) {
        F.SetBreed(0, Name(1));
        F.SetPercentage(0, S("100"));
        F.chkApplyToAll->setChecked(true);
        F.btnCancel->click();
    });
    const TManualBreedAnswer cancelled = services.AskManualBreedComposition(Grandson, S("GS"));
    EXPECT_FALSE(cancelled.Accepted);
    EXPECT_FALSE(cancelled.ApplyToAll);
    EXPECT_TRUE(cancelled.Breeds.isEmpty());

    // The imports call it inside their transaction: the parents' 100 % and 50/50 give 75/25.
    const int sire = Scalar(S("SELECT SireAID FROM SA_AllAnimals WHERE AnimalID = %1").arg(Grandson)).toInt();
    const int dam = Scalar(S("SELECT DamAID FROM SA_AllAnimals WHERE AnimalID = %1").arg(Grandson)).toInt();
    // toInt() gives 0 for a missing parent; the shares below would then be stored for an animal 0.
    ASSERT_GT(sire, 0);
    ASSERT_GT(dam, 0);
    Exec(S("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, %1, 60, 100)").arg(sire));
    Exec(S("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, %1, 60, 50)").arg(dam));
    Exec(S("INSERT INTO SA_BreedInfo (ClientID, AnimalID, BreedID, Percentage) VALUES (1, %1, 61, 50)").arg(dam));
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] { services.CalculateBreedFromParents(Grandson); });
    // Each parent passes on half of its shares: breed 60 gets (100 + 50) / 2 = 75 and breed 61
    // gets (0 + 50) / 2 = 25.
    EXPECT_EQ(QueryRows(S("SELECT ClientID, BreedID, Percentage FROM SA_BreedInfo WHERE AnimalID = %1 ORDER BY BreedID")
                            .arg(Grandson)),
              (QStringList{S("1|60|75"), S("1|61|25")}));
}

} // namespace
