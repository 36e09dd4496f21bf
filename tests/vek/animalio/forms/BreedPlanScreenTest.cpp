// The BreedPlan import screen offscreen: the backup notice and the screen from its entry, the data types and steps,
// Continue enabled by a file, the file dialog's filter, each failure's message with whether the screen stays open,
// and a file read and handed to the matching screen as the selected data type; pictures of each data type.

#include "platform/rtl/ProgramClock.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "vek/animalio/forms/AnimalioForms.h"
#include "vek/animalio/forms/BreedPlanImportForm.h"
#include "vek/animalio/forms/CSVImportForm.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

// Opens the import form directly or through its registered entry and checks what it reads, reports
// and passes on. The fixture replaces the matching screen with a recorder: a file that is read
// successfully ends up in Handed as its kind, its caption and the unmatched animals. A file that
// fails leaves Handed empty and a message in Shell.Messages. Tests that go through an entry
// inspect the form inside the modal runner, because it exists just for that call. The runner and
// the file dialog entry are reset in TearDown.
QString Fixture(const char *Name)
{
    return TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/")) + QLatin1String(Name);
}

class BreedPlanScreen : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        AnimalioForms::Register();
        // Stands in for the matching screen. It writes the model's kind as a number with the
        // caption, as in "1:Animals", then the text of each unmatched item in the model's order.
        // Returning false ends it without an import.
        Registry::Entry<ImportMatching::TImportMatchScreen>() = [this](ImportMatching::TImportMatchModel &M) {
            Handed << QStringLiteral("%1:%2").arg(M.Kind()).arg(M.Inputs().Caption);
            for (const auto &item : M.Unmatched())
                Handed << item.Text;
            return false;
        };
    }
    void TearDown() override
    {
        // The runners and file dialogs set by the tests capture locals by reference, so neither
        // may stay behind for the next test.
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<CSVImportForm::TImportFileDialog>() = nullptr;
        TAnimalIOFixture::TearDown();
    }
    static void Shot(QWidget *w, const QString &Name)
    {
        // The form must be shown and its events processed before the grab, or the picture could
        // miss its final layout. This is also called from inside a modal runner, on a form that
        // has not been shown yet.
        w->show();
        QApplication::processEvents();
        const QPixmap shot = w->grab();
        EXPECT_GT(shot.width(), 300);
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty())
            shot.save(dir + QLatin1Char('/') + Name);
    }
    QStringList Handed;
};

} // namespace

namespace {

// The weight list with its "New..." button and the weighing date step: there, and hidden.
QString HiddenWeightStep(const TfmImportBreedPlan *F)
{
    // The first arg call fills %1 and %2 together, so a percent sign in a caption is not taken for
    // a place to fill. A pair counts as hidden when both of its widgets are; one left visible
    // gives "shown". isHidden reads each widget's own flag and so works before the form is shown.
    return QStringLiteral("%1|%2|%3|%4")
        .arg(F->btnNewWeight->text(), F->lblWeighingDate->text())
        .arg(F->lbWeights->isHidden() && F->btnNewWeight->isHidden() ? "hidden" : "shown")
        .arg(F->lblWeighingDate->isHidden() && F->dtpWeighingDate->isHidden() ? "hidden" : "shown");
}

} // namespace

TEST_F(BreedPlanScreen, TheEntryWarnsFirstAndShowsTheScreenWithItsDataTypes)
{
    QStringList types;
    QString title, step3, weights;
    // Starts as true so that the check for a disabled button below can pass only if the runner
    // really ran and read the form.
    bool continueEnabled = true;
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *f = qobject_cast<TfmImportBreedPlan *>(d);
        title = f->windowTitle();
        for (int i = 0; i < f->cbDataType->count(); ++i)
            types << f->cbDataType->itemText(i);
        step3 = f->lblStep3->text();
        continueEnabled = f->btnContinue->isEnabled();
        weights = HiddenWeightStep(f);
        // Closes the screen as if cancelled, so nothing is imported.
        return int(QDialog::Rejected);
    });
    ScafoldCommands::FindScreen(QStringLiteral("ShowBreedPlanImport"))({});
    EXPECT_EQ(title, QStringLiteral("Import BreedPlan Files"));
    EXPECT_EQ(types, (QStringList{"Animals", "EBV's", "Weights", "Abattoir Carcass Data"}));
    EXPECT_EQ(step3, QStringLiteral("Step 3) Click on Continue button..."));
    EXPECT_FALSE(continueEnabled); // no file yet
    EXPECT_EQ(weights, QStringLiteral("New...|Step 4) Weighing Date|hidden|hidden"));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    // first() picks the notice given on opening, whatever else may have been shown after it.
    EXPECT_EQ(Shell.Messages.first().Caption, QStringLiteral("Import BreedPlan Files"));
    EXPECT_EQ(Shell.Messages.first().Heading, QStringLiteral("Important"));
    EXPECT_EQ(Shell.Messages.first().Text,
              QStringLiteral("We strongly recommend that you backup your data before proceeding with this import."));
}

TEST_F(BreedPlanScreen, TheFileButtonOffersBreedPlanFilesAndKeepsTheChosenPath)
{
    QString filter, folder;
    // Stands in for the file dialog. It notes the starting folder and the filter, hands the
    // fixture file back through Name and returns true for a file chosen. Both notes are
    // overwritten at the second click.
    Registry::Entry<CSVImportForm::TImportFileDialog>() = [&](QString &Name, const QString &F, const QString &Filt,
                                                               int &) {
        folder = F;
        filter = Filt;
        Name = Fixture("bp-animals.dat");
        return true;
    };
    TfmImportBreedPlan f;
    f.btnFileLocationClick();
    EXPECT_EQ(filter, QStringLiteral("BreedPlan Data File|*.dat|Text File|*.txt|All Files|*.*"));
    EXPECT_EQ(f.edFileName->text(), Fixture("bp-animals.dat"));
    EXPECT_EQ(f.edFileName->toolTip(), Fixture("bp-animals.dat"));
    EXPECT_TRUE(f.edFileName->isReadOnly());
    EXPECT_TRUE(f.btnContinue->isEnabled());
    // Opened again: in the folder of the file shown.
    f.btnFileLocationClick();
    // Just the second click is checked for its folder: by then the form holds a path, and its
    // folder has to be where the dialog starts.
    EXPECT_EQ(folder, QFileInfo(Fixture("bp-animals.dat")).absolutePath());
}

TEST_F(BreedPlanScreen, ContinueReadsTheFileAsTheSelectedTypeOrStopsWithItsMessage)
{
    // One row of the table below. Type is the index in the data type list, which is one less than
    // the kind the recorder writes: index 0 gives "1:Animals", index 3 gives "4:Abattoir Carcass
    // Data".
    struct TCase {
        int Type;
        const char *File;
        const char *Message; // %1 the path; empty: none
        bool Closes;
        QStringList Handed;
    };
    // Never created; the row with a null file name uses this path.
    const QString missing = Dir() + QStringLiteral("/gone.dat");
    // Closing does not mean success: an empty or wrongly formatted file closes the screen too,
    // with a message and nothing handed over. A bad record or a missing file leaves it open. The
    // Animals row lists both ncka001 and NCKA001, so IDs that differ only in case stay two items.
    for (const TCase &c : {
             TCase{0, "bp-animals.dat", "", true, {"1:Animals", "ncka001", "NCKA001", "NCKB003"}},
             TCase{1, "bp-ebv-42.dat", "", true, {"2:EBV's", "NCKA001", "NCKB003"}},
             TCase{2, "bp-weights.dat", "", true, {"3:Weights", "ncka001", "NCKB003"}},
             TCase{3, "bp-carcass.dat", "", true, {"4:Abattoir Carcass Data", "NCKB003"}},
             TCase{0, "bp-empty.dat", "The file \"%1\" cannot be imported because it is empty.", true, {}},
             TCase{1, "bp-ebv-lower.dat", "The file \"%1\" is not in the correct format for importing.", true, {}},
             TCase{3, "bp-carcass-bad.dat",
                   "An error occured while attempting to read the data for record number 3.  Import cannont continue.",
                   false, {}},
             TCase{0, nullptr, "The file \"%1\" does not exist.", false, {}},
         }) {
        const QString file = c.File ? Fixture(c.File) : missing;
        // Adds the path to any failure message, since all rows run through the same checks.
        SCOPED_TRACE(file.toStdString());
        // The rows share one fixture object, so what the previous row handed over and reported
        // must go first. The form is new for each row, so its result starts fresh as well.
        Handed.clear();
        Shell.Messages.clear();
        TfmImportBreedPlan f;
        f.cbDataType->setCurrentIndex(c.Type);
        f.SetFileName(file);
        f.show();
        f.actImportExecute();
        // Both sides are bools: the form was accepted exactly when the row says that it closes.
        EXPECT_EQ(f.result() == QDialog::Accepted, c.Closes);
        EXPECT_EQ(Handed, c.Handed);
        // Looks at the first character, which is the terminating null when the row expects no
        // message.
        if (*c.Message) {
            ASSERT_EQ(Shell.Messages.size(), 1);
            EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Error"));
            EXPECT_EQ(Shell.Messages.back().Caption, QStringLiteral("Import BreedPlan Files"));
            // Where the text has no %1, as in the one about record number 3, arg() leaves it
            // unchanged, so the same line serves all rows.
            EXPECT_EQ(Shell.Messages.back().Text, QString::fromLatin1(c.Message).arg(file));
        } else {
            EXPECT_TRUE(Shell.Messages.isEmpty());
        }
        // The progress text must be gone after a failure as well as after a success.
        EXPECT_TRUE(f.lblProgress->text().isEmpty());
    }
}

TEST_F(BreedPlanScreen, Pictures)
{
    // One picture for each of the four data types. The file name is set to show the form filled
    // in; nothing is read from it.
    for (int type = 0; type < 4; ++type) {
        TfmImportBreedPlan f;
        f.cbDataType->setCurrentIndex(type);
        f.SetFileName(Fixture("bp-animals.dat"));
        Shot(&f, QStringLiteral("breedplan-import-%1.png").arg(type));
    }
}

TEST_F(BreedPlanScreen, LambPlanModeOffersTheDBaseTableAndTheTraitsDate)
{
    QString title, step3, step4, filter, weights;
    QStringList types;
    bool dateShown = false;
    QDate date;
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *f = qobject_cast<TfmImportBreedPlan *>(d);
        title = f->windowTitle();
        for (int i = 0; i < f->cbDataType->count(); ++i)
            types << f->cbDataType->itemText(i);
        step3 = f->lblStep3->text();
        step4 = f->lblStep4->text();
        weights = HiddenWeightStep(f);
        dateShown = !f->dtpTraitsDate->isHidden();
        date = f->dtpTraitsDate->date();
        // Set inside the runner, as the form is at hand there. It notes the filter and returns
        // false, as if the user had cancelled, so the form gets no file.
        Registry::Entry<CSVImportForm::TImportFileDialog>() = [&](QString &, const QString &, const QString &Filt,
                                                                   int &) {
            filter = Filt;
            return false;
        };
        f->btnFileLocationClick();
        Shot(f, QStringLiteral("lambplan-import.png"));
        return int(QDialog::Rejected);
    });
    ScafoldCommands::FindScreen(QStringLiteral("ShowLambPlanImport"))({});
    EXPECT_EQ(title, QStringLiteral("Import LambPlan Files"));
    EXPECT_EQ(types, QStringList{"LambPlan Traits from dBase"});
    // The traits date takes step 3 in this mode, so Continue moves on to step 4. In the BreedPlan
    // mode Continue is step 3.
    EXPECT_EQ(step3, QStringLiteral("Step 3) Traits Date"));
    EXPECT_EQ(step4, QStringLiteral("Step 4) Click on Continue button..."));
    EXPECT_EQ(weights, QStringLiteral("New...|Step 4) Weighing Date|hidden|hidden"));
    EXPECT_TRUE(dateShown);
    // The date starts at today, taken from the program's own TodayDate.
    EXPECT_EQ(date, SysUtils::TodayDate());
    EXPECT_EQ(filter, QStringLiteral("dBaseFiles|*.dbf|All Files|*.*"));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.first().Caption, QStringLiteral("Import LambPlan Files"));
    EXPECT_EQ(Shell.Messages.first().Heading, QStringLiteral("Important"));
}

TEST_F(BreedPlanScreen, LambPlanContinueHandsTheTableOverWithTheTraitsDateAndCloses)
{
    // Points the VEK alias at the database in the test's folder. The check for VEK_LP.mdb further
    // down looks in that same folder.
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::VEK, Dir() + QStringLiteral("/VEK.mdb")));
    // The second argument selects the LambPlan mode, whose one data type is handed over as kind 8.
    TfmImportBreedPlan f(nullptr, true);
    // The file name contains a space, so the read also covers a path that would break if it were
    // split there.
    f.SetFileName(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/lambplan/Flock traits.dbf")));
    f.dtpTraitsDate->setDateTime(QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    f.show();
    f.actImportExecute();
    EXPECT_EQ(f.result(), int(QDialog::Accepted));
    EXPECT_EQ(Handed, (QStringList{QStringLiteral("8:LambPlan Traits from dBase"), "1", "3", "5"}));
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // No VEK_LP.mdb may be left in the folder once the table has been handed over.
    EXPECT_FALSE(QFileInfo::exists(Dir() + QStringLiteral("/VEK_LP.mdb")));
    EXPECT_TRUE(f.lblProgress->text().isEmpty());
}
