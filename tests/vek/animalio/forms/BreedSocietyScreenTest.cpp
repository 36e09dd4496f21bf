// The breed society screen in its weight import mode offscreen: the title by the client's country, the trait lists
// with the remembered choices, one trait never chosen for two measurements, Continue enabled by a file and four
// traits, View... without a file, and Continue from the registered entry storing the fixture file, showing the
// log's summary, writing the event log file and saving the choices; a picture.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "vek/animalio/forms/AnimalioForms.h"
#include "vek/animalio/forms/BreedSocietyForm.h"
#include "vek/animalio/forms/CSVExportForm.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/GlobalPaths.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace BreedSocietyFiles;

namespace {

// Covers the three modes of the breed society form: the weight import here, the animal and mature
// weight exports through the derived fixture further down. SetUp adds the animal, mob and weight
// type that the tests rely on and saves four trait choices, which a form shows when it opens. The
// tests then change lists, call the handlers and run actImportExecute, and compare the messages,
// the tables, the written file and the choices loaded back. Forms opened through a registered
// entry are driven inside the modal runner.
class BreedSocietyScreen : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        AnimalioForms::Register();
        // Animal 3 becomes BS003 in the new mob, the ID the weight lines refer to. Weight type
        // 3401 spans ages 0 to 100000 for livestock type 3, wide enough that the animal's age does
        // not rule it out.
        for (const char *sql : {
                 "INSERT INTO LS_Categories (CatID, Category, LivestockType) VALUES (77, 'Bulls', 3)",
                 "INSERT INTO LS_MobsList (ClientID, MobID, MobCode) VALUES (1, 9905, 'XX77A')",
                 "UPDATE SA_AllAnimals SET MobID = 9905, BreedSocietyID = 'BS003' WHERE AnimalID = 3",
                 "INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, LivestockTypeID, StartAge, EndAge) VALUES "
                 "(1, 3401, 'Mature', 3, 0, 100000)",
             })
            Exec(QString::fromLatin1(sql));
        // Fills the places from the front: with four of them and Remaining at 4, the index runs
        // 4-4=0, 4-3=1, 4-2=2, 4-1=3. The order matters, as 3001 belongs to msScrotal and 3002 to
        // msEyeMuscle.
        for (int id : {3001, 3005, 3004, 3002})
            Choices[size_t(Choices.size() - Remaining--)] = id; // Score, Grade, Scanned, Colour
        // Saved before any form is created, because a form takes its starting choices from here.
        SaveTraitChoices(Choices);
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        TAnimalIOFixture::TearDown();
    }
    TTraitChoices Choices{};
    // Counts down while SetUp fills Choices. GoogleTest builds a new fixture object for each test,
    // so it is 4 again at the next SetUp.
    size_t Remaining = 4;
};

} // namespace

TEST_F(BreedSocietyScreen, TheListsShowTheChoicesAndATraitIsNeverChosenTwice)
{
    TfmImportNZBreedSocietyWeight f;
    // The Australian title belongs to the fixture's own country; the test below switches the
    // country before it opens the form and gets the NZ title.
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Import BreedPlan Australia Animal Weights"));
    // The item data of each list is the trait's ID, so the comparison does not depend on the trait
    // names.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(f.cbxTraits[size_t(i)]->currentData().toInt(), Choices[size_t(i)]) << i;
    EXPECT_FALSE(f.btnContinue->isEnabled()); // no file
    f.SetFileName(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/bs-weights.dat")));
    EXPECT_TRUE(f.btnContinue->isEnabled());
    // The eye muscle area's trait chosen for the scrotal circumference: refused, the list emptied, the choice kept.
    f.cbxTraits[0]->setCurrentIndex(f.cbxTraits[0]->findData(3002));
    f.TraitChosen(msScrotal);
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Error"));
    EXPECT_EQ(Shell.Messages.back().Text,
              QStringLiteral("Trait \"Colour\" is already assigned to \"Eye Muscle Area\". Please select another Trait."));
    EXPECT_EQ(f.cbxTraits[0]->currentIndex(), -1);
    // The list is empty but the former trait 3001 is still kept as the choice. Continue is
    // disabled all the same, so the button does not go by the kept choices alone.
    EXPECT_EQ(f.Choices()[msScrotal], 3001);
    EXPECT_FALSE(f.btnContinue->isEnabled());
    // 3003 is used by no other list, so it replaces 3001 and Continue is enabled again.
    f.cbxTraits[0]->setCurrentIndex(f.cbxTraits[0]->findData(3003));
    f.TraitChosen(msScrotal);
    EXPECT_EQ(f.Choices()[msScrotal], 3003);
    EXPECT_TRUE(f.btnContinue->isEnabled());
    f.SetFileName(QString());
    // Cleared so that the message about the missing file name is the one message counted.
    Shell.Messages.clear();
    f.ViewFileClick();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Problem"));
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("First specify the import data filename."));
    f.show();
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty())
        f.grab().save(dir + QStringLiteral("/breed-society-import.png"));
}

TEST_F(BreedSocietyScreen, ContinueFromTheEntryStoresTheFileAndSavesTheChoices)
{
    // Has to come before the entry is called, since the title is read as soon as the form opens.
    UseCountry(1);
    QString title;
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *f = qobject_cast<TfmImportNZBreedSocietyWeight *>(d);
        title = f->windowTitle();
        // Without the log view, the import ends in the summary box that is checked below.
        f->chkViewLog->setChecked(false);
        // Replaces 3002, the choice saved by SetUp, so that finding 3003 after the import proves
        // the choices were saved again.
        f->cbxTraits[3]->setCurrentIndex(f->cbxTraits[3]->findData(3003));
        f->TraitChosen(msEyeMuscle);
        f->SetFileName(TestSupport::SourcePath(QStringLiteral("tests/fixtures/animalio/bs-weights.dat")));
        f->actImportExecute();
        return f->result();
    });
    ScafoldCommands::FindScreen(QStringLiteral("ShowBreedSocietyWeightsImport"))({});
    EXPECT_EQ(title, QStringLiteral("Import NZ Breed Society Animal Weights"));
    EXPECT_EQ(Scalar("SELECT Weight FROM SA_WeightRecs WHERE WeightID = 3401 AND AnimalID = 3"), "350");
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.back().Caption, title);
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Import Complete"));
    EXPECT_TRUE(QFileInfo::exists(EventLogFile()));
    EXPECT_EQ(LoadTraitChoices()[msEyeMuscle], 3003);
}

TEST_F(BreedSocietyScreen, AFileNotBeginningEachLineWithKStoresNothing)
{
    TfmImportNZBreedSocietyWeight f;
    const QString file = Dir() + QStringLiteral("/bad.dat");
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The first line is well formed and names BS003 with a weight of 350; the second begins with
    // X. The count of 0 below shows that one bad line refuses the whole file, including the good
    // line before it.
    out.write("KNCK    BS003              KN 01032024 350\r\nXNCK\r\n");
    // Closed here so that the lines are on disk before the form opens the file.
    out.close();
    f.SetFileName(file);
    f.actImportExecute();
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.back().Text,
              QStringLiteral("The file \"%1\" is not in the correct format for importing.").arg(file));
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_WeightRecs WHERE WeightID = 3401"), "0");
    EXPECT_FALSE(f.ImportRan());
    // The same form is used again after the refusal, now with a path that does not exist, and
    // reports the new reason.
    f.SetFileName(Dir() + QStringLiteral("/missing.dat"));
    f.actImportExecute();
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("The file \"%1\" does not exist.").arg(Dir() + "/missing.dat"));
}

namespace {

// Adds a file dialog to the import fixture that answers with a fixed path and notes its title and
// filter in Dialog. The animals, weight type and saved choices of the base are used unchanged.
class BreedSocietyExportScreen : public BreedSocietyScreen {
protected:
    void SetUp() override
    {
        BreedSocietyScreen::SetUp();
        File = Dir() + QStringLiteral("/society.txt");
        Registry::Entry<CSVExportForm::TExportFileDialog>() = [this](QString &Name, const QString &Title,
                                                                     const QString &Filter, const QString &, int &) {
            Dialog << Title << Filter;
            Name = File;
            return true;
        };
    }
    void TearDown() override
    {
        // The registered lambda holds this fixture's pointer, so it is removed before the object
        // goes away.
        Registry::Entry<CSVExportForm::TExportFileDialog>() = nullptr;
        BreedSocietyScreen::TearDown();
    }
    // The first animals of the list chosen, then Continue to the file page.
    static void ChooseAndContinue(TfmImportNZBreedSocietyWeight &F)
    {
        // Fills the animal list; the count is asserted before item(0) is used, as that would be
        // null on an empty list.
        F.FrameAnimals->ShowAnimalsByTag(0);
        ASSERT_GT(F.FrameAnimals->lstAnimals->count(), 0);
        F.FrameAnimals->lstAnimals->item(0)->setSelected(true);
        EXPECT_TRUE(F.btnContinue->isEnabled());
        // The same action serves both pages: the first call moves from the animals to the file
        // page, a later one starts the export.
        F.actImportExecute();
        EXPECT_FALSE(F.pgSelect->isVisibleTo(&F));
        EXPECT_TRUE(F.pgOptions->isVisibleTo(&F));
    }
    QString File;
    QStringList Dialog;
};

} // namespace

TEST_F(BreedSocietyExportScreen, TheAnimalExportAsksForAFileAndACodeAndNeedsTheBirthWeightType)
{
    TfmImportNZBreedSocietyWeight f(nullptr, TfmImportNZBreedSocietyWeight::smAnimalExport);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Export BreedPlan Australia Animals"));
    EXPECT_FALSE(f.cbxTraits[0]->isVisibleTo(&f));
    ChooseAndContinue(f);
    EXPECT_TRUE(f.edBreedSocietyCode->isVisibleTo(&f));
    // ANZHA, entered below, has exactly five letters and so just fits.
    EXPECT_EQ(f.edBreedSocietyCode->maxLength(), 5);
    // The three refusals come in a fixed order: the file name, then the society code, then the
    // birth weight type. Each step supplies what the one before asked for, so the next reason
    // comes up.
    f.actImportExecute();
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("No filename specified"));
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("First specify the export data filename."));
    f.FileSaveClick();
    EXPECT_EQ(Dialog, (QStringList{"Save BreedPlan Australia Animal File", "BreedPlan Australia|*.txt|All Files|*.*"}));
    f.actImportExecute();
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("No Breed Society"));
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Please enter the breed society code"));
    f.edBreedSocietyCode->setText(QStringLiteral("ANZHA"));
    f.actImportExecute();
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Default not configured"));
    EXPECT_FALSE(QFileInfo::exists(File));
    // The missing birth weight type ends the dialog as accepted, though no file has been written.
    EXPECT_EQ(f.result(), int(QDialog::Accepted));

    // Names 3401 as the birth weight type for livestock type 3. The export is then repeated with a
    // new form, as the first one has already closed.
    ConfigFiler::SetConfigInteger(3, QStringLiteral("SA_WeightBirths"), 3401);
    TfmImportNZBreedSocietyWeight g(nullptr, TfmImportNZBreedSocietyWeight::smAnimalExport);
    ChooseAndContinue(g);
    g.FileSaveClick();
    g.edBreedSocietyCode->setText(QStringLiteral("ANZHA"));
    g.actImportExecute();
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Export Finished"));
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Records: 1\r\nFile: %1").arg(File));
    QFile written(File);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // Two line ends for one exported record: the file has one line more than the records counted
    // in the message.
    EXPECT_EQ(written.readAll().count('\n'), 2);
}

TEST_F(BreedSocietyExportScreen, TheMatureExportNeedsAWeightTypeAndSavesTheChoices)
{
    QString shown;
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *f = qobject_cast<TfmImportNZBreedSocietyWeight *>(d);
        shown = f->windowTitle();
        ChooseAndContinue(*f);
        f->FileSaveClick();
        // Index -1 clears the selection, which brings up the request for a weight type. Selecting
        // 3401 afterwards lets the export go on.
        f->cbMatureWeight->setCurrentIndex(-1);
        f->actImportExecute();
        EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Please Note"));
        EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("Please select the mature weight type."));
        f->cbMatureWeight->setCurrentIndex(f->cbMatureWeight->findData(3401));
        // Another trait than SetUp's 3002, so the value loaded at the end must have been saved by
        // this run.
        f->cbxTraits[3]->setCurrentIndex(f->cbxTraits[3]->findData(3003));
        f->TraitChosen(msEyeMuscle);
        f->actImportExecute();
        return f->result();
    });
    ScafoldCommands::FindScreen(QStringLiteral("ShowBreedSocietyMatureWeightsExport"))({});
    EXPECT_EQ(shown, QStringLiteral("Export BreedPlan Australia Animal Mature Weights"));
    // The first listed animal has no weighing in the window: nothing written.
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("0 records exported"));
    EXPECT_FALSE(QFileInfo::exists(File));
    // Both the trait choices and the mature weight type are remembered even though no record was
    // exported and no file was written.
    EXPECT_EQ(LoadTraitChoices()[msEyeMuscle], 3003);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("SA_BSMatureWeightID"), -1), 3401);
}

TEST_F(BreedSocietyExportScreen, PicturesOfBothExportModesOnTheirTwoPages)
{
    for (int mode : {int(TfmImportNZBreedSocietyWeight::smAnimalExport), int(TfmImportNZBreedSocietyWeight::smMatureExport)}) {
        TfmImportNZBreedSocietyWeight f(nullptr, mode);
        f.FrameAnimals->ShowAnimalsByTag(0);
        // The first pass takes the animal page and then moves on. The second takes the file page,
        // and its closing call is made with no file named, so the form has to remain on that page.
        for (int page = 0; page < 2; ++page) {
            f.show();
            QApplication::processEvents();
            const QPixmap shot = f.grab();
            EXPECT_GE(shot.width(), 500);
            const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
            if (!dir.isEmpty())
                shot.save(dir + QStringLiteral("/breed-society-%1-%2.png").arg(mode).arg(page));
            f.actImportExecute(); // on to the file page
        }
        EXPECT_TRUE(f.pgOptions->isVisibleTo(&f));
    }
}

TEST_F(BreedSocietyScreen, NewOpensTheTraitsSetupAndTheListsShowItsNewTrait)
{
    int opened = -1;
    // Stands in for the traits setup screen and adds trait 3999 as a user would. On an empty
    // argument list value(0).toInt() is 0 too, so it is the starting value of -1 that tells a call
    // from none.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSATraitsSetup"), [&](const QVariantList &Args) {
        opened = Args.value(0).toInt();
        Exec("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, CreateType, IsCurrent) VALUES (1, "
             "3999, 'New scan', 'N', 'M', True)");
        return QVariant(true);
    });
    TfmImportNZBreedSocietyWeight f;
    // findData returns -1 for an ID that is not in the list, so the trait is not there beforehand.
    EXPECT_EQ(f.cbxTraits[2]->findData(3999), -1);
    f.btnAddTrait[2]->click();
    EXPECT_EQ(opened, 0);
    // The button belongs to list 2, but all the lists must offer the new trait.
    for (QComboBox *list : f.cbxTraits)
        EXPECT_GE(list->findData(3999), 0);
    EXPECT_EQ(f.cbxTraits[0]->currentData().toInt(), Choices[0]); // the choices shown again
    // The registered lambda captures this test's locals by reference, so it is taken out again
    // before they go out of scope.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSATraitsSetup"), nullptr);
}
