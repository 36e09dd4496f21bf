// The food quality assurance report through the program itself on the demonstration data: "&Food Crop QA
// Report..." opens the paddock selector of the season's cropped areas; with crop monitoring and the season notes
// asked for, Generate previews every area on a page of its own, and the exported PDF reads back with River Flat's
// wheat, its fertiliser and fungicide lines and the signature line on every page.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(FoodQAJourney, TheCroppedAreasPrintTheirSectionsPageByPage)
{
    QTemporaryDir home;
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const QString pdf = home.filePath(QStringLiteral("foodqa.pdf"));
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,FoodCropQA")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("PdkSelector: grab cbIncludeCropMonitoring cbIncludeSeasonNotes btnOK btnCancel; "
                         "ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
              ScriptedText(pdf) + QStringLiteral(" buttonBox")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/foodqa-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    const QString text = PdfLayoutText(pdf);
    ASSERT_FALSE(text.isEmpty()) << all.toStdString();
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    // The season's three cropped areas: the wheat of River Flat and Top Ridge, the canola of Creek.
    ASSERT_GE(pages.size(), 3) << text.toStdString();
    int riverFlat = -1;
    for (int i = 0; i < pages.size(); ++i) {
        EXPECT_TRUE(pages[i].contains(QLatin1String("Food Quality Assurance Report"))) << i;
        EXPECT_TRUE(pages[i].contains(QLatin1String("Report Prepared By"))) << i;
        if (pages[i].contains(QLatin1String("River Flat")))
            riverFlat = i;
    }
    ASSERT_GE(riverFlat, 0) << text.toStdString();
    for (const char *line : {"Wheat", "MAP", "Urea", "Fungicides", "Prosaro", "Weekly Rainfall Totals"})
        EXPECT_TRUE(pages[riverFlat].contains(QLatin1String(line))) << line << "\n" << pages[riverFlat].toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("Canola"))) << text.toStdString();
}
