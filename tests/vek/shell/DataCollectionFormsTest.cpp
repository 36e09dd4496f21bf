// The blank data collection forms: which forms are offered, one print job per copy on the chosen paper, one
// preview page, and the PDF printing program started with its arguments as they are.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/GlobalPaths.h"
#include "vek/shell/DataCollectionForms.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

#include <memory>
#include <vector>

using namespace DataCollectionForms;

namespace {

// Fixture that swaps the printer for PDF files. A test calls PrintToFiles() before it prints, and
// then counts or inspects Writers to see which jobs were made.
class DataCollection : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        // The page header names the current client from the register.
        SettingsStoreFixture::AddMainDataset();
    }
    void TearDown() override
    {
        // The device function captures this fixture, so it must be unregistered before the object
        // goes away; a later print would otherwise call into a destroyed fixture.
        Registry::Entry<DataCollectionForms::TPrintDevice>() = nullptr;
        Registry::Entry<DataCollectionForms::TPreview>() = nullptr;
        Global::SetProgramFolder(QString());
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Every print job becomes a PDF of its own in the test folder.
    void PrintToFiles()
    {
        Registry::Entry<DataCollectionForms::TPrintDevice>() = [this]() -> QPagedPaintDevice * {
            // The file number is the current count plus one, so clearing Writers starts again at
            // job1.pdf and the next job overwrites the earlier file.
            Writers.push_back(std::make_unique<QPdfWriter>(
                QDir(Dir()).filePath(QStringLiteral("job%1.pdf").arg(Writers.size() + 1))));
            return Writers.back().get();
        };
    }
    // Owns the writers. The printing code receives a bare pointer that stays valid until this list
    // is cleared or the fixture is destroyed.
    std::vector<std::unique_ptr<QPdfWriter>> Writers;
};

// Joins caption and kind as "caption=kind", so one list comparison checks wording, number and
// order together.
QStringList Captions(const QList<TEntry> &Entries)
{
    QStringList captions;
    for (const auto &e : Entries)
        captions << e.Caption + QLatin1Char('=') + QString::number(e.Kind);
    return captions;
}

// The page of a PDF as an image, through the system's PDF renderer.
QImage Render(const QString &Pdf)
{
    // Drops the four characters of ".pdf", because pdftoppm adds ".png" to the stem itself. With
    // -singlefile it renders one page and puts no page number in the name.
    const QString stem = Pdf.left(Pdf.size() - 4);
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                                                   QStringLiteral("-singlefile"), Pdf, stem});
    // If the renderer is missing or fails, there is no file to load and the image is null, which
    // the caller has to check.
    return QImage(stem + QStringLiteral(".png"));
}

} // namespace

TEST_F(DataCollection, TheFeaturesInUseDecideTheForms)
{
    ProgramOptions::TOptionInputs none;
    ProgramOptions::TProgramFlags off;
    // With no feature on, the list is empty; even the generic activities form needs one.
    EXPECT_TRUE(OfferedEntries(none, off).isEmpty());

    ProgramOptions::TProgramFlags crops;
    crops.Crops = crops.Chemicals = crops.Cmon = true;
    ProgramOptions::TOptionInputs livestock;
    livestock.Livestock = true;
    EXPECT_EQ(Captions(OfferedEntries(livestock, crops)),
              QStringList({"Generic Paddock Activities Form=0", "Chemical Application & Conditions Form=1",
                           "Harvest Deliveries Form=2", "Generic Crop & Pasture Monitoring Form=3",
                           "Livestock Movements Form=4", "Livestock Activities/Feeding/Treatments Form=5"}));

    // All three cases have livestock, perennials and pests on but not chemicals, so kind 1 is
    // missing throughout. Kind 3 is offered in each, under a caption that depends on the dataset.
    struct {
        const char *what;
        bool vitOnly, horticulture, cropOnly;
        QStringList expected;
    } cases[] = {
        {"viticulture-only", true, false, false,
         {"Generic Paddock Activities Form=0", "Harvest Deliveries Form=2", "Pest and Disease Monitoring Form=3",
          "Livestock Movements Form=4", "Livestock Activities/Feeding/Treatments Form=5"}},
        {"horticulture", false, true, false,
         {"Generic Paddock Activities Form=0", "Harvest Deliveries Form=2",
          "Pest and Disease and Weed Monitoring Form=3", "Livestock Movements Form=4",
          "Livestock Activities/Feeding/Treatments Form=5"}},
        {"crop-only edition: no livestock forms", false, false, true,
         {"Generic Paddock Activities Form=0", "Harvest Deliveries Form=2", "Generic Crop & Pasture Monitoring Form=3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ProgramOptions::TOptionInputs in;
        in.Livestock = true;
        in.VitOnly = c.vitOnly;
        in.UseHorticulture = c.horticulture;
        // Outweighs the Livestock input set above, so kinds 4 and 5 disappear although livestock
        // is on.
        in.UseCropOnlyFile = c.cropOnly;
        ProgramOptions::TProgramFlags f;
        f.Perennial = f.Pests = true;
        EXPECT_EQ(Captions(OfferedEntries(in, f)), c.expected);
    }
}

TEST_F(DataCollection, EachCopyIsAJobOfItsOwnOnTheChosenPaper)
{
    PrintToFiles();
    ConfigFiler::SetConfigString(4, QStringLiteral("ReportPaperSize"), QStringLiteral("USLetter"));
    // Runs through every form kind from 0 to 5. Kind 1 asks for three copies and must open three
    // devices; the others ask for one.
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(kind);
        Writers.clear();
        PrintForm(kind, kind == 1 ? 3 : 1, false);
        ASSERT_EQ(Writers.size(), kind == 1 ? 3u : 1u);
        for (const auto &w : Writers) {
            EXPECT_EQ(w->pageLayout().pageSize().id(), QPageSize::Letter);
            EXPECT_EQ(w->pageLayout().orientation(), QPageLayout::Landscape);
        }
        const QString pdf = QDir(Dir()).filePath(QStringLiteral("job1.pdf"));
        // Destroys the writers so that their files are closed before the renderer reads job1.pdf;
        // the path was taken beforehand.
        Writers.clear();
        // The page drawn: landscape, white, with the ruled grid in black.
        const QImage page = Render(pdf);
        ASSERT_FALSE(page.isNull());
        EXPECT_GT(page.width(), page.height());
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        // Bounds on the ink, not an exact picture. Letter landscape at 60 dots per inch is 660 by
        // 510 pixels, so more than 10560 dark pixels are needed and fewer than 84150 allowed. A
        // blank page fails the first bound and a mostly black one the second.
        EXPECT_GT(dark, page.width() * 16) << "rules and headings";
        EXPECT_LT(dark, page.width() * page.height() / 4);
        // VEK_FORMS_OUT keeps the pages for a look by eye.
        if (qEnvironmentVariableIsSet("VEK_FORMS_OUT"))
            page.save(QDir(qEnvironmentVariable("VEK_FORMS_OUT")).filePath(QStringLiteral("form%1.png").arg(kind)));
    }
    // A4 when the setting says so (the spraying form keeps its Letter paper).
    ConfigFiler::SetConfigString(4, QStringLiteral("ReportPaperSize"), QStringLiteral("A4"));
    // Without this, front() would be the job of an earlier print and not the A4 one.
    Writers.clear();
    PrintForm(0, 1, false);
    EXPECT_EQ(Writers.front()->pageLayout().pageSize().id(), QPageSize::A4);
}

TEST_F(DataCollection, PreviewShowsOnePageWhateverTheCopies)
{
    int previews = 0;
    // Starts as a size the preview is not expected to pass, so finding A4 later proves that the
    // value came from the call.
    QPageSize::PageSizeId paper = QPageSize::Custom;
    // The preview receives a function that draws the page and the paper to draw it on. Running
    // that function on a PDF writer makes sure the drawing itself works.
    Registry::Entry<DataCollectionForms::TPreview>() = [&](const std::function<void(QPagedPaintDevice *)> &Paint, QPageSize::PageSizeId Paper) {
        ++previews;
        paper = Paper;
        QPdfWriter writer(QDir(Dir()).filePath(QStringLiteral("preview.pdf")));
        Paint(&writer);
    };
    // Registered although a preview should not print: a job started by mistake would then show up
    // in Writers.
    PrintToFiles();
    TDCF_Form form({{QStringLiteral("Generic Paddock Activities Form"), 0}});
    // Five copies make the difference visible: the preview button gives one preview and no job,
    // the print button gives five jobs.
    form.seCopies()->setValue(5);
    form.btnPreview()->click();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(paper, QPageSize::A4);
    EXPECT_TRUE(Writers.empty());
    form.btnPrint()->click();
    EXPECT_EQ(Writers.size(), 5u);
}

TEST_F(DataCollection, TheMonitoringPdfGoesToThePdfProgramAsArguments)
{
    // A stand-in PDF program that writes down the arguments it received, one per line.
    const QString folder = Dir() + QStringLiteral("/prog dir/");
    QDir().mkpath(folder + QStringLiteral("ovPrintPDF"));
    // Comes before PdfPrinterProgram() is used, so that the program's path lies in the test folder
    // where the script is written.
    Global::SetProgramFolder(folder);
    const QString record = Dir() + QStringLiteral("/args.txt");
    QFile program(PdfPrinterProgram());
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do echo \"$a\" >> '%1'; done\n").arg(record).toUtf8());
    program.close();
    // The script has to be executable, or it could not be started in place of the real program.
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(IsPdfPrinterInstalled());

    PrintToFiles();
    TDCF_Form form({{QStringLiteral("Generic Crop & Pasture Monitoring Form"), 3}});
    form.seCopies()->setValue(3);
    // For this kind both buttons start the PDF program with the file and the copy count, so the
    // preview passes 3 as well instead of showing a page of its own.
    for (QPushButton *button : {form.btnPrint(), form.btnPreview()}) {
        // The script appends to its record, so what the previous button wrote has to go first. The
        // record is read straight after the click, which means that the click must not return
        // before the program has finished.
        QFile::remove(record);
        button->click();
        QFile args(record);
        ASSERT_TRUE(args.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(args.readAll()),
                  folder + QStringLiteral("DCF/PestAndDiseaseMonitoringForm.pdf\n3\n"));
    }
    // The PDF program did the whole job: no print device was opened for either button.
    EXPECT_TRUE(Writers.empty());
    EXPECT_TRUE(Shell.Messages.isEmpty());

    // A path holding quotes and a command stays one argument.
    QFile::remove(record);
    // The result 0 is the program's success. Had the path passed through a shell, the quotes and
    // the semicolon would have split it; the record shows it whole on the first line and the copy
    // count on the second.
    EXPECT_EQ(PrintPdfForm(QStringLiteral("a\" ; touch x \"b.pdf"), 2), 0);
    QFile args(record);
    ASSERT_TRUE(args.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(args.readAll()), QStringLiteral("a\" ; touch x \"b.pdf\n2\n"));
}
