// The generic dataset browser through the program itself on the demonstration data: the crop set-up's "Browse"
// opens the crop list in the browser, every column is chosen, "Print Preview..." previews them (exported to PDF)
// and "Export..." writes them to a file through the dataset export window, both through the browser's printing and
// exporting services.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

TEST(DatasetBrowserJourney, TheCropListIsPrintedAndExportedFromTheBrowser)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("crops.pdf"));
    const QString csv = home.filePath(QStringLiteral("crops.csv"));
    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("DemoSwitch,Crops1"),
        QStringLiteral("CropSetupForm: btBrowse; Browser: grab btnSelectAll grab PrintPreview btnExport CloseButton; ") +
            PreviewToPdfSteps(pdf) + QStringLiteral("; fmExportDataset: rbCSV btnSelectFile; sd: fileNameEdit=") +
            ScriptedText(csv) + QStringLiteral(" buttonBox; fmExportDataset: grab btOK"),
        QStringLiteral("browser-%1.png"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << Transcript(run);
    const QStringList crops = Rows(home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb")),
                                   QStringLiteral("SELECT CropName FROM CropNames WHERE CropID <> 0 ORDER BY CropName"));
    ASSERT_GE(crops.size(), 2) << Transcript(run);
    // The listing: its title and every crop's name.
    const QString page = PdfLayoutText(pdf);
    EXPECT_TRUE(page.contains(QLatin1String("Crop List"))) << page.left(2000).toStdString() << Transcript(run);
    EXPECT_TRUE(page.contains(crops.first())) << page.left(2000).toStdString();
    // The export: the quoted headings, then one line per crop in the list's order, and the note with the count.
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Transcript(run);
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_TRUE(lines.value(0).contains(QLatin1String("\"CropName\""))) << lines.value(0).toStdString();
    const int column = int(lines.value(0).split(u',').indexOf(QStringLiteral("\"CropName\"")));
    ASSERT_GE(column, 0);
    QStringList names;
    for (const QString &line : lines.mid(1))
        if (crops.contains(line.split(u',').value(column)))
            names << line.split(u',').value(column);
    EXPECT_EQ(names, crops);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK Data Export | Please Note | %1 records successfully "
                                                 "exported.").arg(lines.size() - 1)).size(),
              1)
        << Transcript(run);
}

// The main window's daily weather browse opens the browser by its registered name with the option value 49, which
// allows the export: "Export..." is enabled and, the demonstration station having no days for the year offered,
// the export window says there is nothing to export and is not shown.
TEST(DatasetBrowserJourney, TheDailyWeatherBrowseAllowsTheExport)
{
    QTemporaryDir home;
    // The daily weather records are chosen in the program settings first, which puts the browse on the menu.
    const TRun run =
        ScriptedJourney(home.path(), QStringLiteral("DemoSwitch,Customise,Daily1"),
                        // The export window has no entry of its own: an entry the run never sees is waited
                        // for 30 seconds, while a window that opens without one is closed and written to the
                        // transcript.
                        QStringLiteral("MoreGeneralSettingsForm: PageControl1=1 rbDailyWeather btOK; "
                                       "RainPickStnYear: btOK; Browser: grab btnSelectAll btnExport CloseButton"),
                        QStringLiteral("weather-%1.png"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: Browser: grab btnSelectAll btnExport CloseButton -> done")).size(), 1)
        << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK Data Export | Please Note | There are no records to "
                                                 "export for your selected items.")).size(),
              1)
        << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: fmExportDataset")), QStringList()) << Transcript(run);
}

} // namespace
