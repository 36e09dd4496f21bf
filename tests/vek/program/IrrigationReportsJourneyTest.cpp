// The irrigation reports through the program itself on the demonstration data: "&Irrigation Reports..." of the
// paddock and crop report menus opens the selector, whose Generate previews the irrigation histories in the river
// pump's megalitres, the records by water source and each crop's irrigation plus its effective rainfall; each
// preview exports a PDF that reads back with the report's title and the demonstration's volumes.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(IrrigationReportsJourney, BothMenusPreviewTheVolumesInTheReportUnitAndTheRainfall)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    auto exports = [&](const QString &Name) { return PreviewToPdfSteps(home.filePath(Name + QStringLiteral(".pdf"))); };
    auto selector = [&](const QString &Second, const QString &Prefix) -> QString {
        return QStringLiteral("IrriRepsForm: grab btDoIt cbReportList=") + ScriptedText(Second) +
               QStringLiteral(" btDoIt btCancel; ") + exports(Prefix + QStringLiteral("-histories")) +
               QStringLiteral("; ") + exports(Prefix + QStringLiteral("-second"));
    };
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,IrrigationReports3,IrrigationReports2")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          selector(QStringLiteral("Irrigation Records : Grouped by Water Source"), QStringLiteral("paddocks")) +
              QStringLiteral("; ") +
              selector(QStringLiteral("Irrigation Plus Rainfall : Grouped by Crops"), QStringLiteral("crops"))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/irrigation-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    // The river pump's litres in its report unit: 1,200,000 L on River Flat and 800,000 L on Top Ridge.
    const struct {
        const char *File, *Title;
        QStringList Texts;
    } reports[] = {
        {"paddocks-histories", "Irrigation Histories : Grouped by Paddocks", {"Total Units ML", "River Flat", "1.2", "0.8"}},
        {"paddocks-second", "Irrigation Records : Grouped by Water Source", {"Total Units ML", "River Pump", "1.2", "0.8"}},
        {"crops-histories", "Crop Irrigation Histories : Grouped by Crops", {"Total Units ML", "Wheat", "1.2", "0.8"}},
        {"crops-second", "Crop Irrigation Plus Effective Rainfall Report : Listed by Crops", {"River Pump", "Top Ridge", "12", "6"}},
    };
    for (const auto &r : reports) {
        const QString page = PdfLayoutText(home.filePath(QLatin1String(r.File) + QStringLiteral(".pdf")));
        ASSERT_FALSE(page.isEmpty()) << r.File << "\n" << all.toStdString();
        EXPECT_TRUE(page.contains(QLatin1String(r.Title))) << r.File << "\n" << page.left(3000).toStdString();
        for (const QString &text : r.Texts)
            EXPECT_TRUE(page.contains(text)) << r.File << ": " << text.toStdString() << "\n" << page.left(3000).toStdString();
    }
}

} // namespace
