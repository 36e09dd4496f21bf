// The crop rotation report on the cropping fixture's two seasons: the concise and full layouts over three, five
// and ten seasons cell by cell (the "*" of two crops, the zero-yield text, the no-crop texts, ten-letter crop
// names, seasons without any crop left empty), the farm filter, the orientation by span, the options dialog and
// its outputs on both buttons, a start season that is not a number, a failing query, and the page in a PDF.
#include "vek/reports/forms/CropRotateReport.h"

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/reports/forms/NamedRecorder.h"
#include "platform/report/QRExport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/dbUtil.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace CroppingFixture;

class CropRotateReportTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        TestSupport::PinFormatSettings();
        CroppingFixture::BuildWithSettingsIn({2, 3, 4});
        CroppingFixture::AddGraphData();
        // The old season harvested nothing; the new season's yields per area: Top's wheat 120 / 60, its barley
        // 45 / 30, Creek's wheat 40 / 40, Vines' shiraz 30 / 15.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CropStats SET TotYield = 0 WHERE [Year] = :Y"),
                             {{QStringLiteral("Y"), SeasonOld}});
        for (const auto &[pdk, code, yield] : {std::tuple{PdkTop, "B", 45}, std::tuple{PdkVines, "A", 30}})
            dbUtil::ExecBoundSQL(
                QStringLiteral("UPDATE CropStats SET TotYield = :T WHERE PdkID = :P AND [Year] = :Y AND CropCode = :C"),
                {{QStringLiteral("T"), yield},
                 {QStringLiteral("P"), pdk},
                 {QStringLiteral("Y"), SeasonNew},
                 {QStringLiteral("C"), QString::fromLatin1(code)}});
        QRPreview::RegisterPreviewHandler(Recorder);
    }
    void TearDown() override
    {
        QRPreview::RegisterPreviewHandler(nullptr);
        KeyForms::SetModalRunner(nullptr);
        Errors::SetPresenter(nullptr);
        Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = nullptr;
        TVekDataFixture::TearDown();
    }
    QStringList Column(const QString &Name) const { return Recorder->ByName.value(Name); }
    QStringList Season(int Year) const { return Column(QStringLiteral("dbSeason%1").arg(Year)); }
    std::shared_ptr<TPdfRecorder> Recorder = std::make_shared<TPdfRecorder>();
};

TEST_F(CropRotateReportTest, TheConciseFiveSeasonsMarkTwoCropsAndSeasonsWithoutACrop)
{
    CropRotateReport::PreviewCropRotationReport(QStringLiteral("2022"), 1, true);
    ASSERT_EQ(Recorder->Calls, 1);
    // North, then South on a page of its own; the paddock prints in the detail row.
    EXPECT_EQ(Column(QStringLiteral("dbFarm")), (QStringList{"North", "South"}));
    EXPECT_EQ(Column(QStringLiteral("dbPaddock")), (QStringList{"Creek", "Top", "Hill", "Vines"}));
    EXPECT_TRUE(Column(QStringLiteral("dbPdkGroup")).isEmpty());
    ASSERT_EQ(Recorder->Pages.size(), 2);
    EXPECT_EQ(Recorder->Pages, Recorder->Again);
    EXPECT_EQ(Recorder->Orientation, poLandscape);
    EXPECT_TRUE(Recorder->Pages[0].contains(QStringLiteral("Five Year Crop Rotation Report starting : 2022")));
    EXPECT_TRUE(Recorder->Pages[1].contains(
        QStringLiteral("* indicates more than one crop was grown in that Paddock in that Year")));
    // The larger of Top's two texts and the "*"; Hill, gone after the old season, has no crop in the new one.
    EXPECT_EQ(Season(2023), (QStringList{"Whe/Mace [0.0]", "Whe/Mace [0.0]*", "Whe/Mace [0.0]",
                                         "Shi/Clone 1654 [0.0]"}));
    EXPECT_EQ(Season(2024), (QStringList{"Whe/Mace [1.0]", "Whe/Mace [2.0]*", "No Crop", "Shi/Clone 1654 [2.0]"}));
    // Every season of the span has its heading on each page; those without any crop have no cells.
    for (int year = 2022; year <= 2026; ++year)
        EXPECT_EQ(Column(QStringLiteral("lblSeason%1").arg(year)), QStringList(2, QString::number(year))) << year;
    for (int year : {2022, 2025, 2026})
        EXPECT_TRUE(Season(year).join(QString()).trimmed().isEmpty()) << year;
}

TEST_F(CropRotateReportTest, TheFullThreeSeasonsGiveARowPerCropCode)
{
    Recorder->Shot = QStringLiteral("crop-rotation-full.png");
    CropRotateReport::PreviewCropRotationReport(QStringLiteral("2023"), 0, false);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Orientation, poPortrait);
    EXPECT_TRUE(Recorder->Pages[0].contains(QStringLiteral("Three Year Crop Rotation Report starting : 2023")));
    // The paddock heads its rows; the note on two crops is gone with the "*".
    EXPECT_EQ(Column(QStringLiteral("dbPdkGroup")), (QStringList{"Creek", "Top", "Hill", "Vines"}));
    EXPECT_TRUE(Column(QStringLiteral("dbPaddock")).isEmpty());
    EXPECT_FALSE(Recorder->Pages.join(QString()).contains(QStringLiteral("indicates more than one crop")));
    EXPECT_EQ(Season(2023), (QStringList{"Whe/Mace [0.0]", "Whe/Mace [0.0]", "Bar/ [0.0]", "Whe/Mace [0.0]",
                                         "Shi/Clone 1654 [0.0]"}));
    EXPECT_EQ(Season(2024), (QStringList{"Whe/Mace [1.0]", "Whe/Mace [2.0]", "Bar/ [1.5]", " ",
                                         "Shi/Clone 1654 [2.0]"}));
    EXPECT_EQ(Column(QStringLiteral("lblSeason2025")), QStringList(2, QStringLiteral("2025")));
}

TEST_F(CropRotateReportTest, TenSeasonsShowTenLettersOfTheCropAndKeepTheFilteredFarms)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CropNames SET CropName = :N WHERE CropID = :C"),
                         {{QStringLiteral("N"), QStringLiteral("Wheatgrass Mix")}, {QStringLiteral("C"), CropWheat}});
    Registry::Entry<FarmFilterServices::TFarmFilter>().IsFarmIncluded = [](const QString &Farm) {
        return Farm != QLatin1String("South");
    };
    CropRotateReport::PreviewCropRotationReport(QStringLiteral("2020"), 2, true);
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Recorder->Orientation, poLandscape);
    EXPECT_TRUE(Recorder->Pages[0].contains(QStringLiteral("Ten Year Crop Rotation Report starting : 2020")));
    EXPECT_EQ(Column(QStringLiteral("dbFarm")), QStringList{"North"});
    EXPECT_EQ(Column(QStringLiteral("dbPaddock")), (QStringList{"Creek", "Top"}));
    // The larger name, no variety, no yield, no mark.
    EXPECT_EQ(Season(2024), (QStringList{"Wheatgrass", "Wheatgrass"}));
    EXPECT_EQ(Column(QStringLiteral("lblSeason2029")), QStringList{"2029"});
}

TEST_F(CropRotateReportTest, AStartThatIsNotANumberOrAFailingQueryPreviewsNothing)
{
    QStringList traps;
    Errors::SetPresenter([&traps](const Errors::TErrorTrapRequest &r) {
        traps << r.Routine;
        return 0;
    });
    EXPECT_ANY_THROW(CropRotateReport::PreviewCropRotationReport(QStringLiteral("20x2"), 1, true));
    EXPECT_TRUE(traps.isEmpty());
    dbUtil::ExecBoundSQL(QStringLiteral("DROP TABLE CropVarieties"), {});
    CropRotateReport::PreviewCropRotationReport(QStringLiteral("2022"), 1, true);
    EXPECT_EQ(traps, QStringList{"TCropRotateFrom.PopulateWorkTable()"});
    EXPECT_EQ(Recorder->Calls, 0);
}

// The dialog shows the caller's start season and layout, always the five-season span, and hands back what it
// shows on either button.
TEST_F(CropRotateReportTest, TheOptionsDialogCopiesItsOutputsBackOnEitherButton)
{
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            auto *form = qobject_cast<TRotationRepForm *>(Dialog);
            EXPECT_TRUE(form);
            if (!form)
                return 0;
            EXPECT_EQ(form->windowTitle(), QStringLiteral("5 or 10 Year Rotation Report..."));
            EXPECT_EQ(form->seStartYear->value(), 2021);
            EXPECT_EQ(form->seStartYear->minimum(), 1950);
            EXPECT_EQ(form->seStartYear->maximum(), 2050);
            EXPECT_TRUE(form->rbSpan[1]->isChecked());
            EXPECT_TRUE(form->cbConcise->isChecked());
            if (ok)
                SaveShot(form, QStringLiteral("crop-rotation-options.png"));
            form->seStartYear->setValue(2019);
            form->rbSpan[2]->setChecked(true);
            form->cbConcise->setChecked(false);
            return ok ? 1 : 0;
        });
        QString start = QStringLiteral("2021");
        int span = 0;
        bool concise = true;
        EXPECT_EQ(CropRotateReport::AskCropRotationOptions(start, span, concise), ok);
        EXPECT_EQ(start, QStringLiteral("2019"));
        EXPECT_EQ(span, 2);
        EXPECT_FALSE(concise);
    }
}

// Each cell of the concise five seasons read back from the PDF's text, farm by farm; the first page against its
// control image.
TEST_F(CropRotateReportTest, TheConciseReportInAPdf)
{
    QTemporaryDir dir;
    Recorder->PdfFile = dir.filePath(QStringLiteral("rotation.pdf"));
    CropRotateReport::PreviewCropRotationReport(QStringLiteral("2022"), 1, true);
    const std::vector<QStringList> pages = ReportTest::PdfPageTexts(Recorder->PdfFile);
    ASSERT_EQ(pages.size(), 2u);
    const QString north = pages[0].join(u'\n'), south = pages[1].join(u'\n');
    for (const char *cell : {"Whe/Mace [1.0]", "Whe/Mace [2.0]*", "Whe/Mace [0.0]*", "Creek", "Top"})
        EXPECT_TRUE(north.contains(QString::fromLatin1(cell))) << cell;
    for (const char *cell : {"No Crop", "Shi/Clone 1654 [2.0]", "Shi/Clone 1654 [0.0]", "Hill", "Vines"})
        EXPECT_TRUE(south.contains(QString::fromLatin1(cell))) << cell;
    EXPECT_FALSE(north.contains(QStringLiteral("Vines")));
    // Each entry stands under its season's heading: in the spreadsheet's columns, which follow the texts' left
    // edges, an entry is in the column of its season's heading.
    QStringList headings;
    int entries = 0;
    for (const QString &line : QRExport::CSVText(Recorder->Prepared).split(QStringLiteral("\r\n"))) {
        const QStringList cells = line.split(u',');
        if (cells.contains(QStringLiteral("2022"))) {
            headings = cells;
            continue;
        }
        for (qsizetype c = 0; c < cells.size(); ++c)
            if (cells[c].startsWith(QLatin1String("Whe/Mace"))) {
                ++entries;
                EXPECT_TRUE(c < headings.size() && headings[c].size() == 4 && headings[c].startsWith(u'2'))
                    << line.toStdString() << "\n" << headings.join(u',').toStdString();
            }
    }
    EXPECT_GE(entries, 3);
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 72),
                                           QStringLiteral("crop-rotation.png"), 0.01));
}

} // namespace
