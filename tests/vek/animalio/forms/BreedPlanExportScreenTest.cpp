// The NLIS and LambPlan export screen offscreen: both modes' captions, data types and steps; animals loaded from a
// search statement and chosen; Export enabled by a data type, a chosen animal and a file; the overwrite question
// (anything but Yes keeps the old file), the count message, a failing query and a writer killed half-way keeping
// the old file byte for byte; the LambPlan header; pictures of both modes.

#include "tests/support/KilledWriter.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animalio/forms/AnimalioForms.h"
#include "vek/animalio/forms/BreedPlanExportForm.h"
#include "vek/animalio/forms/CSVExportForm.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

// Checks the export form from opening to finished file, comparing the written bytes exactly for
// the NLIS data types. Fill loads four animals, selects them and names the fixture's file; a test
// then picks a data type, queues an answer to the overwrite question where one is due and calls
// Export. Its return value, the last shell message and Read are compared afterwards. The modal
// runner and the file dialog entry are shared with other tests, so TearDown resets both.
class BreedPlanExportScreen : public TAnimalIOFixture {
protected:
    void SetUp() override
    {
        TAnimalIOFixture::SetUp();
        AnimalioForms::Register();
        File = Dir() + QStringLiteral("/nlis.txt");
        // Animals 4, 7 and 9 get the numbers N4, N7 and N9 and one common date, 5 March 2024,
        // printed as 05/03/2024 in the expected lines. Animal 1 is left as it is.
        Exec(QStringLiteral("UPDATE SA_AllAnimals SET NLISID = 'N' & AnimalID, StatusDate = %1 WHERE AnimalID IN (4, 7, 9)")
                 .arg(SysUtils::EncodeDate(2024, 3, 5)));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        // A test puts a lambda here that captures its locals by reference, so it must not stay
        // registered once the test has ended.
        Registry::Entry<CSVExportForm::TExportFileDialog>() = nullptr;
        TAnimalIOFixture::TearDown();
    }
    // The dead (4), slaughtered (7) and sold (9) animals and a current one (1), all chosen.
    void Fill(TfmExportBreedPlan &F)
    {
        // Animal 1 is loaded and selected like the rest, so its absence from the expected files
        // shows that the export leaves it out, not that it was never chosen.
        F.LoadAnimals(QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE AnimalID IN (1, 4, 7, 9) ORDER BY AnimalID"));
        F.lbxAnimals->selectAll();
        F.SetFileName(File);
    }
    QByteArray Read() const
    {
        QFile f(File);
        // A file that cannot be opened gives empty bytes, the same as an empty file. The
        // comparisons are therefore made with content that is not empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    void Keep(const QByteArray &Bytes) const
    {
        QFile f(File);
        // A failing ASSERT returns from this helper, not from the test that called it. The bytes
        // are flushed and the file closed when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Bytes);
    }
    QString File;
};

} // namespace

TEST_F(BreedPlanExportScreen, BothModesOpenFromTheirEntriesWithTheirDataTypesAndSteps)
{
    QStringList seen;
    // Runs in place of the modal loop, once for each entry, and notes eight strings about the
    // form. Returning Rejected ends the dialog without an export.
    KeyForms::SetModalRunner([&](QDialog *d) {
        auto *f = qobject_cast<TfmExportBreedPlan *>(d);
        QStringList types;
        for (int i = 0; i < f->cbDataType->count(); ++i)
            types << f->cbDataType->itemText(i);
        // The two digits for the date are shown and enabled: "10" for LambPlan means a visible but
        // disabled date, "00" for NLIS neither. isHidden reads the widget's own flag, so it is
        // right even before the form is shown.
        seen << f->windowTitle() << f->lblTitle->text() << types.join(u',') << f->lblStep5->text()
             << f->lblStep6->text() << QString::number(!f->dtpDate->isHidden()) + QString::number(f->dtpDate->isEnabled())
             << QString::number(f->btnExport->isEnabled()) << QString::number(f->lbxAnimals->count());
        f->show();
        QApplication::processEvents();
        const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
        if (!dir.isEmpty())
            f->grab().save(dir + QStringLiteral("/export-%1.png").arg(f->LambPlanMode() ? "lambplan" : "nlis"));
        return int(QDialog::Rejected);
    });
    ScafoldCommands::FindScreen(QStringLiteral("ShowNLISExport"))({});
    ScafoldCommands::FindScreen(QStringLiteral("ShowLambPlanExport"))({});
    EXPECT_EQ(seen, (QStringList{"Export NLIS Files", "Export Data to NLIS",
                                 "Sales to Non-EU Buyers,Sales to EU Buyers,Animals Died on Farm,Replaced Tags,Breeding Bulls",
                                 "Step 4) Export File to...", "Step 5) Click on Export button", "00", "0", "0",
                                 "Export LambPlan Files", "Export Data to LambPlan", "LambPlan Traits",
                                 "Step 5) Export File to...", "Step 6) Click on Export button", "10", "0", "0"}));
}

TEST_F(BreedPlanExportScreen, TheFileDialogAndTheExportButtonFollowTheChoices)
{
    TfmExportBreedPlan f;
    QString title, filter, ext;
    // Stands in for the file dialog: it keeps the title, filter and extension it was called with,
    // hands the path back through Name and returns true for a file chosen.
    Registry::Entry<CSVExportForm::TExportFileDialog>() = [&](QString &Name, const QString &T, const QString &Filt,
                                                              const QString &Ext, int &) {
        title = T;
        filter = Filt;
        ext = Ext;
        Name = File;
        return true;
    };
    f.LoadAnimals(QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE AnimalID IN (4, 9) ORDER BY AnimalID"));
    EXPECT_EQ(f.lbxAnimals->count(), 2);
    EXPECT_FALSE(f.btnExport->isEnabled()); // nothing chosen, no file
    f.FileLocationClick();
    EXPECT_EQ(title, QStringLiteral("Save Export File To..."));
    EXPECT_EQ(filter, QStringLiteral("NLIS Export File|*.txt|All Types|*.*"));
    EXPECT_EQ(ext, QStringLiteral("dat"));
    EXPECT_EQ(f.lblFileName->text(), File);
    // The file alone is not enough. Selecting one animal below enables the button with no data
    // type set by the test, so the form opens with a type already selected.
    EXPECT_FALSE(f.btnExport->isEnabled());
    f.lbxAnimals->item(1)->setSelected(true);
    EXPECT_TRUE(f.btnExport->isEnabled());
}

TEST_F(BreedPlanExportScreen, ExportWritesTheLinesAfterTheOverwriteQuestionAndCountsThem)
{
    TfmExportBreedPlan f;
    Fill(f);
    // Replaced Tags joins two groups. Sales come first with N7 and N9, then the deaths with N4, so
    // the order is not that of the animal IDs. Three of the four chosen animals are written, and
    // the return value is that count.
    f.cbDataType->setCurrentIndex(3); // sales, then deaths
    EXPECT_EQ(f.Export(), 3);
    EXPECT_EQ(Read(), QByteArray("N7,,DECEASED,,05/03/2024\r\nN9,,,,05/03/2024\r\nN4,,DECEASED,,05/03/2024\r\n"));
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.back().Caption, QStringLiteral("Replaced Tags"));
    EXPECT_EQ(Shell.Messages.back().Heading, QStringLiteral("Export Complete"));
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("3 Records Exported."));

    // The file exists now: No and Cancel keep it as it is; Yes replaces it.
    const QByteArray before = Read();
    f.cbDataType->setCurrentIndex(2);
    for (int answer : {7, 2}) {
        Shell.MessageAnswers = {answer};
        // -1 marks an export that was declined. It differs from 0, which an export that ran
        // without finding a record returns.
        EXPECT_EQ(f.Export(), -1);
        EXPECT_EQ(Read(), before);
    }
    EXPECT_EQ(Shell.Messages.back().Text,
              QStringLiteral("Export file \"%1\" already exists.\r\n\r\nDo you want to overwrite this file?").arg(File));
    Shell.MessageAnswers = {6};
    // Animals Died on Farm takes N4 alone. The file then holds just that line, so the former three
    // were replaced and not added to.
    EXPECT_EQ(f.Export(), 1);
    EXPECT_EQ(Read(), QByteArray("N4,,DECEASED,,05/03/2024\r\n"));
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("1 Records Exported."));
}

TEST_F(BreedPlanExportScreen, AFailedOrKilledExportKeepsTheOldFile)
{
    TfmExportBreedPlan f;
    Fill(f);
    // Planted so that the overwrite question comes up and there are known bytes to compare with
    // after each broken export.
    Keep("old file\r\n");
    // Killed while writing the new file: the old one, byte for byte.
    f.cbDataType->setCurrentIndex(2);
    EXPECT_TRUE(TestSupport::KilledWhileWriting(12, [&] {
        Shell.MessageAnswers = {6};
        f.Export();
    }));
    // These bytes can survive only if the old file is left alone until the new one has been
    // written in full.
    EXPECT_EQ(Read(), QByteArray("old file\r\n"));
    // The sales query fails half-way through the export: the error reaches the caller, the old file stays.
    f.cbDataType->setCurrentIndex(0);
    // Dropped after Fill has loaded the animals, so that the error arises inside Export and not
    // while the list is being filled.
    RawSQL(ClientFile(), QStringLiteral("DROP TABLE LS_MobStats"));
    Shell.MessageAnswers = {6};
    EXPECT_ANY_THROW(f.Export());
    EXPECT_EQ(Read(), QByteArray("old file\r\n"));
    // The progress text must be cleared on the way out even when an exception ends the export.
    EXPECT_TRUE(f.lblProgress->text().isEmpty());
}

TEST_F(BreedPlanExportScreen, TheLambPlanFileHoldsItsFiveHeaderLines)
{
    // The second argument switches the form to its LambPlan mode.
    TfmExportBreedPlan f(nullptr, true);
    Fill(f);
    EXPECT_EQ(f.Export(), 0);
    const QList<QByteArray> lines = Read().split('\n');
    // Five lines that each end in CR LF split at LF into six pieces, the last one empty, and the
    // CR stays at the end of each line. The header is written even though no record follows it.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[0], "# Formatted Export\r");
    EXPECT_EQ(lines[1], "# Breed ??\r");
    EXPECT_EQ(lines[2], "# Flock ?????\r");
    EXPECT_TRUE(lines[3].startsWith("# ")) << lines[3].toStdString();
    EXPECT_EQ(Shell.Messages.back().Caption, QStringLiteral("LambPlan Traits"));
    EXPECT_EQ(Shell.Messages.back().Text, QStringLiteral("0 Records Exported."));
}
