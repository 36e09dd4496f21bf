// The generic dataset browser through the program itself on the demonstration data: the crop set-up's "Browse"
// opens the crop list in the browser, every column is chosen, "Print Preview..." previews them (exported to PDF)
// and "Export..." writes them to a file, both through the browser's printing and exporting services.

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
            PreviewToPdfSteps(pdf) + QStringLiteral("; dlgBrowseExport: fileNameEdit=") + ScriptedText(csv) +
            QStringLiteral(" btnAccept"),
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
    // The export: a title line, the quoted titles, one numbered line per crop in the list's order and the count.
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Transcript(run);
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    EXPECT_EQ(lines.first(), QStringLiteral("Crop List"));
    EXPECT_TRUE(lines.value(1).contains(QLatin1String("\"CropName\""))) << lines.value(1).toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Records: %1").arg(lines.size() - 3));
    QStringList names;
    for (const QString &line : lines.mid(2, lines.size() - 3))
        for (const QString &crop : crops)
            if (line.contains(QLatin1Char('"') + crop + QLatin1Char('"')))
                names << crop;
    EXPECT_EQ(names, crops);
}

// The main window's daily weather browse opens the browser by its registered name with the option value 49, which
// allows the export: "Export..." is enabled and writes the days shown.
TEST(DatasetBrowserJourney, TheDailyWeatherBrowseAllowsTheExport)
{
    QTemporaryDir home;
    const QString csv = home.filePath(QStringLiteral("weather.txt"));
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch,Daily1"),
                                     QStringLiteral("RainPickStnYear: btOK; Browser: grab btnSelectAll btnExport CloseButton; "
                                                    "dlgBrowseExport: fileNameEdit=") +
                                         ScriptedText(csv) + QStringLiteral(" btnAccept"),
                                     QStringLiteral("weather-%1.png"));
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Dialog: Browser: grab btnSelectAll btnExport CloseButton -> done")).size(), 1)
        << Transcript(run);
    // Tab-separated by its extension: the title, the titles and the count of the days shown.
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Transcript(run);
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines[1].contains(u'\t')) << lines[1].toStdString();
    EXPECT_EQ(lines.last(), QStringLiteral("Records: %1").arg(lines.size() - 3));
}

} // namespace
