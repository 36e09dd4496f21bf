// The report framework as the program wires it (StartupServices::Connect()): the multi-client menu's cropped areas
// report reads the program's owners of what it shows: the paper and logo settings, the user's paddock word, the
// user's farm filter and the mail sender with the user's folder, never stand-ins of its own.

#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/reports/ListingSupport.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/StartupServices.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/reports/forms/PdkSelector.h"
#include "vek/reports/forms/ovRepPreview.h"
#include "vek/shell/EmailSending.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/ScafoldCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Each test opens the report by its menu caption and compares the output with figures that Sum()
// reads from the same tables. Three tests catch the pages in Recorder; the e-mail test registers
// the program's own preview instead. Connect() runs in SetUp, so a test can still replace single
// registry entries afterwards.
class WiredReports : public ListingFixture {
protected:
    void SetUp() override
    {
        ListingFixture::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (const int location : {1, 2, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        StartupServices::Connect();
        AddCropRows(2, 2, 2);
        NameCrops();
        LoadSeed(QStringLiteral("StandardReportsCropAreas.xml"));
        ExecAll(QStringLiteral("INSERT INTO fpystats (ClientID, FarmID, PdkID, [Year]) VALUES (1, 1, 101, '2021'), "
                               "(1, 1, 102, '2021'), (1, 2, 201, '2021'), (1, 2, 202, '2021')"));
        StartDataYearsIn(QStringLiteral("2020"));
        FarmFilterServices::RefreshFarmFilter();
    }
    void TearDown() override
    {
        // The runner set by the e-mail test captures that test's local variables by reference, so
        // it must not stay installed once the test is over.
        TQRVEKPreviewInterface::SetModalRunner(nullptr);
        QRPreview::RegisterPreviewHandler(nullptr);
        // The heading test loads other words into these program-wide terms; without this a later
        // test would still read "Block".
        Global::SetFarmPaddockTerms({QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"),
                                     QStringLiteral("Paddocks")});
        ListingFixture::TearDown();
        Registry::Reset();
        ScafoldCommands::ResetScreens();
    }
    // The menu's "Cropped Areas Report..." for 2021, every paddock chosen.
    static void RunCroppedAreasReport()
    {
        // Queued before the screen opens because the paddock dialog is modal: the call below does
        // not return until it closes, so the click has to come from the dialog's own event loop.
        // If no such dialog is active, the cast gives null and nothing is clicked.
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<TPdkSelector *>(QApplication::activeModalWidget())) {
                dialog->SeasonCombo->setCurrentText(QStringLiteral("2021"));
                dialog->btnOK->click();
            }
        });
        ScafoldCommands::OpenScreenFor(QStringLiteral("Cropped Areas Report..."),
                                       QStringLiteral("ShowMultiClientReport"), {1}, QStringLiteral("test"));
    }
    // Crop area for 2021 as text with two decimals, to match what the report prints. Where is
    // appended after an AND as it stands: "1 = 1" takes every row of the year, while a condition
    // with a top-level OR would need its own brackets. No matching row gives "0.00".
    QString Sum(const QString &Where)
    {
        return QString::number(
            Scalar(QStringLiteral("SELECT SUM(Area) FROM CropStats WHERE [Year] = '2021' AND ") + Where).toDouble(), 'f',
            2);
    }
    std::shared_ptr<TRecordingPreview> Recorder = std::make_shared<TRecordingPreview>();
};

// Returns the first match or null. The pointer leads into Page.Items, so it is valid only while
// that list stays unchanged.
const TQRPageItem *FindItem(const TQRPage &Page, const QString &Printable)
{
    for (const TQRPageItem &it : Page.Items)
        if (it.Printable() == Printable)
            return &it;
    return nullptr;
}

TEST_F(WiredReports, TheListingTakesTheProgramsPaperAndLogoSettings)
{
    QRPreview::RegisterPreviewHandler(Recorder);
    const QString folder = Dir() + QStringLiteral("/program");
    QDir().mkpath(folder);
    Global::SetProgramFolder(folder);
    // A QImage made from a size alone has undefined pixels, hence the fill. Its save() makes no
    // folders, hence the mkpath above.
    QImage logo(300, 50, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    ASSERT_TRUE(logo.save(folder + QStringLiteral("/ReportLogo.bmp"), "BMP"));
    ProgramOptions::Flags().ReportPaperSize = QStringLiteral("USLetter");
    ProgramOptions::Flags().ReportLogo = true;
    RunCroppedAreasReport();
    ASSERT_EQ(Recorder->Pages.PageCount(), 1);
    const TQRPage &page = Recorder->Pages.Pages.front();
    // US Letter is 8.5 by 11 inches; at 96 units to the inch that is 816 by 1056.
    EXPECT_EQ(page.Size, QSizeF(816, 1056));
    EXPECT_TRUE(FindItem(page, QStringLiteral("QRReportLogo")));
    EXPECT_TRUE(Recorder->BandTexts(QStringLiteral("Summary")).contains(Sum(QStringLiteral("1 = 1"))));
}

TEST_F(WiredReports, AFarmTheUserFilteredOutIsLeftOut)
{
    QRPreview::RegisterPreviewHandler(Recorder);
    FarmFilter::ExcludeFarm(1);
    // SetUp refreshed the filter while farm 1 was still included, so it is refreshed again after
    // the exclusion.
    FarmFilterServices::RefreshFarmFilter();
    RunCroppedAreasReport();
    ASSERT_EQ(Recorder->Pages.PageCount(), 1);
    const QStringList farms = Recorder->BandTexts(QStringLiteral("QRGroup2"));
    EXPECT_EQ(farms, QStringList({QStringLiteral("Farm 2")}));
    // Keeps only the texts with a decimal point, which drops any label without one. Paddocks 201
    // and 202 belong to farm 2, so a total that still counted farm 1 would differ.
    EXPECT_EQ(Recorder->BandTexts(QStringLiteral("Summary")).filter(QStringLiteral(".")),
              QStringList({Sum(QStringLiteral("PdkID IN (201, 202)"))}));
}

TEST_F(WiredReports, TheHeadingsUseTheUsersPaddockWord)
{
    QRPreview::RegisterPreviewHandler(Recorder);
    ConfigFiler::SetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("Block"));
    ConfigFiler::SetConfigString(1, QStringLiteral("PaddockNamePlural"), QStringLiteral("Blocks"));
    Global::LoadFarmPaddockTerms(true);
    RunCroppedAreasReport();
    ASSERT_EQ(Recorder->Pages.PageCount(), 1);
    QStringList headings = Recorder->BandTexts(QStringLiteral("ColHead"));
    for (QString &heading : headings)
        heading = heading.trimmed();
    EXPECT_TRUE(headings.contains(QStringLiteral("Block"))) << headings.join(u'|').toStdString();
}

// The preview's E-mail: the PDF is written under the user's folder and handed to the program's mail sender.
TEST_F(WiredReports, EmailHandsThePdfInTheUsersFolderToTheProgramsSender)
{
    ovRepPreview::RegisterPreviewInterface();
    const QString folder = Dir() + QStringLiteral("/mine");
    ConfigFiler::SetConfigString(2, QStringLiteral("ImportPath"), folder);
    QString attached;
    QStringList texts;
    Registry::Entry<EmailSending::TSendEmailAnswer>() = [&](TfrmSendEmail *Dialog) {
        attached = Dialog->edAttached->text();
        // The box holds a bare file name, so the folder goes in front. The PDF has to be read
        // while the dialog is open: after the cancel below the file is deleted, and only the
        // copied texts remain for the later checks.
        const QString pdf = folder + QLatin1Char('/') + attached;
        EXPECT_TRUE(QFile::exists(pdf)) << pdf.toStdString();
        const std::vector<QStringList> pages = ReportTest::PdfPageTexts(pdf);
        if (!pages.empty())
            texts = pages.front();
        Dialog->btCancel->click();
    };
    bool ran = false;
    TQRVEKPreviewInterface::SetModalRunner([&](TovPreviewForm &Form) {
        ran = true;
        Form.EmailBtn->click();
        Form.close();
    });
    RunCroppedAreasReport();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(attached.endsWith(QStringLiteral(".PDF"))) << attached.toStdString();
    EXPECT_TRUE(texts.join(u' ').contains(Sum(QStringLiteral("1 = 1")))) << texts.join(u'|').toStdString();
    // The mail was not sent: its file went.
    EXPECT_FALSE(QFile::exists(folder + QLatin1Char('/') + attached));
}

} // namespace
