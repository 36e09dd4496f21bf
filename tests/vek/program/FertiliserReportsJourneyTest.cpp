// The fertiliser reports through the program itself on the demonstration data: "&Fertiliser Reports..." of the
// paddock and crop report menus opens the selector, whose Generate previews the applications grouped by paddocks
// (or crops) and, after the report list's change, the nutrients applied; each preview exports a PDF that reads back
// with the report's title, the demonstration's fertilisers and a paddock's nutrient figures.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

namespace {

TEST(FertiliserReportsJourney, BothMenusPreviewTheApplicationsAndTheNutrients)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    auto exports = [&](const QString &Name) { return PreviewToPdfSteps(home.filePath(Name + QStringLiteral(".pdf"))); };
    auto selector = [&](const QString &Nutrients, const QString &Prefix) -> QString {
        return QStringLiteral("REP_Fertilisers: grab btDoIt cbReportList=") + ScriptedText(Nutrients) +
               QStringLiteral(" btDoIt btCancel; ") + exports(Prefix + QStringLiteral("-applications")) +
               QStringLiteral("; ") + exports(Prefix + QStringLiteral("-nutrients"));
    };
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,FertReps1,FertReps2")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          selector(QStringLiteral("Nutrient Applications : Grouped by Paddocks"), QStringLiteral("paddocks")) +
              QStringLiteral("; ") +
              selector(QStringLiteral("Nutrient Applications : Grouped by Crops"), QStringLiteral("crops"))},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/fertiliser-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    const struct {
        const char *File, *Title;
    } reports[] = {
        {"paddocks-applications", "Fertiliser Application Histories : Grouped by Paddocks"},
        {"paddocks-nutrients", "Paddock Fertiliser Applications : Listed by Nutrients"},
        {"crops-applications", "Crop Fertiliser Application Histories : Grouped by Crops"},
        {"crops-nutrients", "Crop Fertiliser Applications : Listed by Nutrients"},
    };
    for (const auto &r : reports) {
        const QString page = PdfLayoutText(home.filePath(QLatin1String(r.File) + QStringLiteral(".pdf")));
        ASSERT_FALSE(page.isEmpty()) << r.File << "\n" << all.toStdString();
        EXPECT_TRUE(page.contains(QLatin1String(r.Title))) << r.File << "\n" << page.left(3000).toStdString();
        // The crop listing names no fertiliser.
        EXPECT_EQ(page.contains(QLatin1String("Urea")), QLatin1String(r.File) != QLatin1String("crops-nutrients")) << r.File << "\n" << page.left(3000).toStdString();
    }
    // Each paddock's two applications covered it whole: its total area is the paddock's (118 ha), not their sum.
    const QString applications = PdfLayoutText(home.filePath(QStringLiteral("paddocks-applications.pdf"))).simplified();
    for (const char *total : {"Totals : 118 16,921.20", "Totals : 64.5 9,249.30"})
        EXPECT_TRUE(applications.contains(QLatin1String(total))) << total << "\n" << applications.toStdString();
    // River Flat in 2026: urea's 100 at 46 % nitrogen and MAP's 80 at 22 % phosphorus, spread over the whole paddock.
    const QString nutrients = PdfLayoutText(home.filePath(QStringLiteral("paddocks-nutrients.pdf")));
    for (const char *figure : {"46.0", "17.6"})
        EXPECT_TRUE(nutrients.contains(QLatin1String(figure))) << figure << "\n" << nutrients.left(4000).toStdString();
    EXPECT_TRUE(nutrients.contains(QLatin1String("Area Treated / Paddock Arable area)")));
    // By crops the same records under River Flat's wheat, with the paddock beside them.
    const QString crops = PdfLayoutText(home.filePath(QStringLiteral("crops-nutrients.pdf")));
    for (const char *text : {"Crop :", "Variety :", "Cropped Area :", "River Flat", "46.0", "17.6"})
        EXPECT_TRUE(crops.contains(QLatin1String(text))) << text << "\n" << crops.left(4000).toStdString();
}

} // namespace
