// The livestock wizard's file page offered on the first page, shown first, loading the file's animals with their
// whereabouts, and putting the treatment page directly after itself only while the file names treatments. The
// treatment page and the operation's pages are played by plain pages here.

#include "lib/ovcont/ovWizard.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/entry/WizardSteps.h"
#include "vek/animalio/forms/AnimalioForms.h"
#include "vek/animalio/forms/CSVImportForm.h"
#include "vek/animalio/forms/CSVImportPage.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/lswizard/LSWizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using ovWizard::WizardForm;

namespace {

// A page that only shows.
class TPlainPage : public QWidget {
public:
    // The object name built here, such as Page103 for page 103, is what the test later reads to
    // tell which page is showing.
    explicit TPlainPage(int ID)
    {
        setObjectName(QStringLiteral("Page%1").arg(ID));
        auto *l = new QVBoxLayout(this);
        auto *panel = new TovWizardPanel(this);
        l->addWidget(panel);
        new QLabel(QStringLiteral("Page %1").arg(ID), panel);
    }
};

class WizardFilePage : public TAnimalIOFixture {
protected:
    // SetUp registers and TearDown unregisters from this one list, so a number added here is also
    // cleaned up.
    const QList<int> Plain{103, 159, TCSVImportPage::TreatmentPage};
    QString File;

    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        AnimalioForms::Register();
        for (int page : Plain)
            LSWizard::RegisterPageFactory(page, [page] { return new TPlainPage(page); });
        // The first page's list is searched for exactly this text, so the wording must stay the
        // same in both places.
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, GroupID, Operation) VALUES (1154, 1, 'Alter Mob "
                            "Numbers')"));
        File = Dir() + QStringLiteral("/job.csv");
        QFile f(File);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Two animals, one with the sire's visual ID and one that the database does not hold,
        // share one treatment and rate. The file is closed, and so flushed, when f goes out of
        // scope.
        f.write(QStringLiteral("VID,Operation,Rate\r\n%1,Drench,5\r\nNEW-1,Drench,5\r\n")
                    .arg(AnimalFixture::VisualIDOf(AnimalFixture::Sire))
                    .toUtf8());
    }
    void TearDown() override
    {
        for (int page : Plain)
            LSWizard::UnregisterPageFactory(page);
        // The second test has already removed this number when it ends, so there the call runs on
        // a page that is no longer registered.
        LSWizard::UnregisterPageFactory(999);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        TAnimalIOFixture::TearDown();
    }
    // Reads the plan from the global WizardForm, so it can be called only from a step, while the
    // wizard is open.
    static QList<int> Pages()
    {
        QList<int> ids;
        for (const auto &a : WizardForm->Activities)
            ids << a->ActivityID;
        return ids;
    }
    static void Shot(QWidget *W, const QString &Name)
    {
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty())
            W->grab().save(dir + QLatin1Char('/') + Name);
    }
    // The cast gives null when another page is showing, which is why the steps assert the result
    // before using it.
    static TCSVImportPage *FilePage() { return qobject_cast<TCSVImportPage *>(WizardForm->CurrentForm.data()); }
    // The layout's rows given their type and field.
    static void Assign(TCSVImportPage *P, const QList<std::pair<QString, QString>> &Rows)
    {
        // Opening the file again starts the layout afresh. The last step depends on this: it
        // assigns only row 0, and the treatment types set earlier on rows 1 and 2 must be gone.
        P->Import->OpenFile(P->Import->State.FileName);
        for (int i = 0; i < Rows.size(); ++i) {
            // The type goes before the field, because choosing a type can set a field of its own,
            // as Weight does.
            P->Import->State.SetRowType(i, Rows[i].first);
            P->Import->State.SetRowField(i, Rows[i].second);
        }
    }
};

} // namespace

TEST_F(WizardFilePage, TheFilePageComesFirstLoadsTheAnimalsAndBringsTheTreatmentPageOnlyWithTreatments)
{
    // Filled by the steps while the wizard runs and checked after it has closed. The plans are
    // taken on reaching the file page, after treatments are assigned, and after they are
    // unassigned.
    QList<QList<int>> plans;
    QStringList shown, animals;
    const auto current = [] { return WizardForm->CurrentForm ? WizardForm->CurrentForm->objectName() : QString(); };
    // Each step but the last ends with a click that moves the wizard, and the next step starts on
    // the page that click led to.
    RunWizardSteps(
        {[&] {
             auto *first = static_cast<TFirstPage *>(WizardForm->FirstPage.data());
             const QList<QListWidgetItem *> found =
                 first->lbActivity->findItems(QStringLiteral("Alter Mob Numbers"), Qt::MatchExactly);
             // An ASSERT inside a step returns from that lambda only; the later steps are separate
             // functions.
             ASSERT_EQ(found.size(), 1);
             first->lbActivity->setCurrentItem(found[0]);
             ASSERT_TRUE(first->chkImportFromCSV->isVisibleTo(first));
             first->chkImportFromCSV->setChecked(true);
             WizardForm->Next->click();
         },
         [&] {
             TCSVImportPage *p = FilePage();
             ASSERT_TRUE(p);
             EXPECT_TRUE(LSJobServices::LSWizardData().ImportFromCSV);
             EXPECT_FALSE(WizardForm->Commit->isEnabled());
             EXPECT_TRUE(p->Import->State.WizardPage);
             EXPECT_TRUE(p->Import->edDefaultDate->isHidden());
             EXPECT_TRUE(p->Import->btnContinue->isHidden());
             plans << Pages();
             // Nothing assigned: the check's message, and the page stays.
             p->Import->OpenFile(File);
             Shell.MessageAnswers.clear();
             const qsizetype before = Shell.Messages.size();
             WizardForm->Next->click();
             EXPECT_EQ(current(), QStringLiteral("CSVImportPage"));
             ASSERT_EQ(Shell.Messages.size(), before + 1);
             EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Cannot import animal data without a key field"));
             Assign(p, {{"Animal", "Visual ID"}, {"Veterinary Treatments", "Operation"},
                        {"Veterinary Treatments", "Rate Per Head"}});
             // Assign writes to State directly, so the grid has to be refreshed for the picture.
             // The last step skips this and still expects its change to count, so moving on goes
             // by State.
             p->Import->RefreshGrid();
             Shot(WizardForm, QStringLiteral("wizard-file-page.png"));
             WizardForm->Next->click();
         },
         [&] {
             shown << current();
             plans << Pages();
             // Each animal is noted as visual ID and AnimalID, so a known one ends in its number
             // and an unknown one in -1.
             for (int i = 0; i < LSJobServices::LSWizardData().Animals.Count(); ++i) {
                 const TAnimalObj *a = LSJobServices::LSWizardData().Animals.Items(i);
                 animals << QStringLiteral("%1|%2").arg(a->VisualID).arg(a->AnimalID);
             }
             WizardForm->Previous->click();
         },
         [&] {
             // Back on the file page, the treatments unassigned: the treatment page goes.
             TCSVImportPage *p = FilePage();
             ASSERT_TRUE(p);
             Assign(p, {{"Animal", "Visual ID"}});
             WizardForm->Next->click();
         },
         [&] {
             shown << current();
             plans << Pages();
         }},
        [] {
            TDateTime date = SysUtils::EncodeDate(2030, 1, 1);
            return LSWizard::ShowLSWizard(date, 33, false, 0.5, true, false);
        });
    // Guards the indexing below, since a step that stopped early would have left fewer plans.
    ASSERT_EQ(plans.size(), 3);
    EXPECT_EQ(plans[0].first(), 999);
    EXPECT_FALSE(plans[0].contains(TCSVImportPage::TreatmentPage));
    // With treatments the plan starts 999, 998, 103; without them it starts 999, 103.
    EXPECT_EQ(plans[1].mid(0, 3), (QList<int>{999, TCSVImportPage::TreatmentPage, 103}));
    EXPECT_EQ(plans[2].mid(0, 2), (QList<int>{999, 103}));
    EXPECT_FALSE(plans[2].contains(TCSVImportPage::TreatmentPage));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Page998"), QStringLiteral("Page103")}));
    EXPECT_EQ(animals, (QStringList{AnimalFixture::VisualIDOf(AnimalFixture::Sire) + QStringLiteral("|1"),
                                    QStringLiteral("NEW-1|-1")}));
    // The two file rows name the same operation and rate, so one row is expected. It is still
    // there after the treatments were unassigned in the last step.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CSVOperation, RatePerHead FROM LS_TreatmentCSV"), true),
              QStringList{QStringLiteral("Drench|5")});
}

TEST_F(WizardFilePage, TheBoxIsOfferedOnlyWhileTheFilePageIsRegistered)
{
    // Starts as true so that the test fails if the step never runs.
    bool offered = true;
    // Has to come before the wizard opens, as the box is judged on the first page.
    LSWizard::UnregisterPageFactory(999);
    RunWizardSteps({[&] {
                       auto *first = static_cast<TFirstPage *>(WizardForm->FirstPage.data());
                       offered = first->chkImportFromCSV->isVisibleTo(first);
                   }},
                   [] {
                       TDateTime date = SysUtils::EncodeDate(2030, 1, 1);
                       return LSWizard::ShowLSWizard(date, 33, false, 0.5, true, false);
                   });
    EXPECT_FALSE(offered);
}
