// The tree and row layout through the program itself on the demonstration data: a perennial block is added to a
// paddock in the farms and paddocks list, then "&Perennial Crop Layouts && Areas Report..." (outside Wendmoor the
// standard report) lists it with its acres, read back from the exported PDF.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

TEST(TreeRowLayoutJourney, ABlockMadeInThePaddockListIsInTheLayoutReport)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const TRun first = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished);
    // A tree crop to plant, and the perennial feature on.
    const QStringList client = Rows(data, QStringLiteral("SELECT ClientID FROM PdkStats ORDER BY PdkID LIMIT 1"));
    ASSERT_EQ(client.size(), 1);
    for (const QString &sql :
         {QStringLiteral("INSERT INTO CropNames (CropID, CropName, Perrenial, ClientID) VALUES (9107, 'Apples', -1, %1)").arg(client.first()),
          QStringLiteral("INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (9170, 9107, 'Gala')")})
        ASSERT_EQ(Rows(data, sql, true), QStringList()) << sql.toStdString();

    const QString pdf = home.filePath(QStringLiteral("layout.pdf"));
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,FarmPdk,PerennialReps")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("PdkStatsForm: PdkList=") + ScriptedText(QStringLiteral("River Flat")) +
              QStringLiteral(" PageControl=2 btAddPlanting; PerennialsForm: cbCropNames=Apples cbVarieties=Gala edtArea=2 "
                             "btOK; PdkStatsForm: btClose; ovPreviewForm: grab ExportBtn CloseBtn; "
                             "ExportReportDialog: fileNameEdit=") +
              ScriptedText(pdf) + QStringLiteral(" buttonBox")}});
    const QString all = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << all.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all.toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT CropID, VarietyID, Area = 2 FROM PerennialCrops WHERE CropID = 9107")),
              QStringList{QStringLiteral("9107|9170|1")})
        << all.toStdString();
    const QString text = PdfLayoutText(pdf);
    ASSERT_FALSE(text.isEmpty()) << all.toStdString();
    for (const char *line : {"Perennial Crop Layouts and Areas Report", "River Flat", "Gala", "4.94", "Report Totals :"})
        EXPECT_TRUE(text.contains(QLatin1String(line))) << line << "\n" << text.left(4000).toStdString();
}
