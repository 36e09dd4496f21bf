#pragma once
// A quality-assurance record run from the main menu on the demonstration data: the paddock selector answered with
// its steps, the preview exported to a PDF; the PDF's pages as pdftotext lays them out (none when the run failed,
// the transcript in the failure).

#include "tests/vek/support/ProgramRun.h"

#include <QTemporaryDir>

inline QStringList RunQARecord(const QString &Command, const QString &SelectorSteps, const QString &ShotName,
                               const QString &Business = QString())
{
    QTemporaryDir home;
    if (!Business.isEmpty()) {
        InstallForBusiness(home.path(), Business);
        if (::testing::Test::HasFatalFailure())
            return {};
    }
    const QString pdf = home.filePath(QStringLiteral("record.pdf"));
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,") + Command},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("PdkSelector: grab ") + SelectorSteps +
              QStringLiteral(" btnOK btnCancel; ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
              ScriptedText(pdf) + QStringLiteral(" buttonBox")},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QLatin1Char('/') + ShotName},
         DemoSeasonDay()});
    const QString all = run.Lines.join(u'\n');
    EXPECT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all.toStdString();
    const QString text = PdfLayoutText(pdf);
    EXPECT_FALSE(text.isEmpty()) << all.toStdString();
    return text.split(u'\f', Qt::SkipEmptyParts);
}
