// The paddock statistics and status reports through the program itself on the demonstration data: from the main
// menu the statistics form previews the paddock areas and the status form the paddock status, each exported to a
// PDF that reads back with the demonstration paddocks; the pasture monitoring selector opens and closes.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(PaddockStatusJourney, TheStatisticsAndStatusFormsPreviewTheirListings)
{
    QTemporaryDir home;
    const QString areas = home.filePath(QStringLiteral("areas.pdf")), status = home.filePath(QStringLiteral("status.pdf"));
    const QString exportTo = QStringLiteral("ovPreviewForm: ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DemoSwitch,Paddockstatisticsreports1,mniPaddockStatusReports,Pasture2")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("REP_Paddocks: grab btDoIt; ") + exportTo + ScriptedText(areas) +
              QStringLiteral(" buttonBox; REP_Paddocks: btClose; REP_Paddocks: grab cbReportList=") +
              ScriptedText(QStringLiteral("Paddock Status Report")) + QStringLiteral(" btDoIt; ") + exportTo +
              ScriptedText(status) + QStringLiteral(" buttonBox; REP_Paddocks: btClose; PastRecsRepForm: grab btCancel")},
         DemoSeasonDay()});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    const QString areaText = PdfLayoutText(areas);
    ASSERT_FALSE(areaText.isEmpty()) << all.toStdString();
    for (const char *line : {"Paddock Areas Report", "River Flat", "Farm Totals :", "Report Totals :"})
        EXPECT_TRUE(areaText.contains(QLatin1String(line))) << line << "\n" << areaText.left(3000).toStdString();
    const QString statusText = PdfLayoutText(status);
    ASSERT_FALSE(statusText.isEmpty()) << all.toStdString();
    for (const char *line : {"Paddock Status Report - as at", "(Grouped By Farm)", "River Flat", "Scepter", "Farm Totals:", "Avg."})
        EXPECT_TRUE(statusText.contains(QLatin1String(line))) << line << "\n" << statusText.left(3000).toStdString();
}
