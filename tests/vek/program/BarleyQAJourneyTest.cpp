// The grower group's barley record through the program itself on the demonstration data: "Barley QA Report..."
// opens the paddock selector of the season's cropped areas without the food report's options; Generate previews a
// record per area, and the exported PDF reads back with the numbered parts, River Flat's applications and the
// certification on every page.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(BarleyQAJourney, EveryCroppedAreaGetsItsSignedRecord)
{
    QTemporaryDir home;
    const QString pdf = home.filePath(QStringLiteral("barley.pdf"));
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,BarleyQAReport1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("PdkSelector: grab btnOK btnCancel; ovPreviewForm: grab ExportBtn CloseBtn; "
                         "ExportReportDialog: fileNameEdit=") +
              ScriptedText(pdf) + QStringLiteral(" buttonBox")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/barley-%1.png")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    const QString text = PdfLayoutText(pdf);
    ASSERT_FALSE(text.isEmpty()) << all.toStdString();
    const QStringList pages = text.split(u'\f', Qt::SkipEmptyParts);
    ASSERT_GE(pages.size(), 3) << text.toStdString();
    int riverFlat = -1;
    for (int i = 0; i < pages.size(); ++i) {
        for (const char *part : {"QXR Barley Quality Assurance Report", "1. VARIETY", "6. WEATHER RECORDS", "I hereby certify"})
            EXPECT_TRUE(pages[i].contains(QLatin1String(part))) << i << ": " << part;
        if (pages[i].contains(QLatin1String("River Flat")))
            riverFlat = i;
    }
    ASSERT_GE(riverFlat, 0) << text.toStdString();
    for (const char *line : {"Scepter", "Fungicides", "Prosaro", "Fertilisers", "MAP", "Urea", "Date Harvested"})
        EXPECT_TRUE(pages[riverFlat].contains(QLatin1String(line))) << line << "\n" << pages[riverFlat].toStdString();
}
