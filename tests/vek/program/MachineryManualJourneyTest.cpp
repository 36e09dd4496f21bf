// The machinery operations and manual task reports of the main menu on the demonstration data of a fresh home
// folder: two machines on one spraying job of River Flat reported by operations (the job's area once) to a PDF and a
// CSV; the budget's machinery by crop from the paddock budget view, with the budget's name and crops; and the
// manual tasks by paddocks with their cost per arable area.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Gives the PDF's text by way of the external pdftotext tool, where "-" sends the text to standard
// output and -layout keeps the columns in place. If the tool can't be started or takes longer than
// 30 seconds the result is empty, which is why callers assert that the text isn't empty before
// they search it.
QString PdfText(const QString &Pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    return text.waitForFinished(30000) ? QString::fromUtf8(text.readAllStandardOutput()) : QString();
}

// Holds one temporary home folder for the whole test, so every program run in it works on the same
// data file and the rows inserted after the first run are seen by the later ones. The folder is
// removed with the fixture.
class MachineryManualJourney : public ::testing::Test {
protected:
    QTemporaryDir Home;
    const QString Answers = QStringLiteral("Update Financials=7,Backup Data=7");
    QString Data() const { return Home.filePath(QStringLiteral("Documents/VEK/Budgets/Budget1.mdb")); }
    // The path becomes a value in a dialog script, where a plain space would end the step, so a
    // space in the folder's path has to be written %20.
    QString File(const QString &Name) const { return QString(Home.filePath(Name)).replace(u' ', QStringLiteral("%20")); }
    QString Exports(const QString &Name) const
    {
        return QStringLiteral("ovPreviewForm: grab ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               File(Name + QStringLiteral(".pdf")) + QStringLiteral(" buttonBox");
    }
    // A PDF and a CSV of the preview.
    QString ExportsBoth(const QString &Name) const
    {
        // ExportBtn is pressed twice and each press is met by its own ExportReportDialog entry, in
        // this order. The first entry keeps the file type offered and names a .pdf; the second
        // changes the type to CSV before it sets the .csv name.
        return QStringLiteral("ovPreviewForm: grab ExportBtn ExportBtn CloseBtn; ExportReportDialog: fileNameEdit=") +
               File(Name + QStringLiteral(".pdf")) +
               QStringLiteral(" buttonBox; ExportReportDialog: fileTypeCombo=Comma%20Separated%20(CSV)%20(*.CSV) "
                              "fileNameEdit=") +
               File(Name + QStringLiteral(".csv")) + QStringLiteral(" buttonBox");
    }
    // Starts the program on the shared home folder with one scripted list of commands; the dialog
    // scripts are joined with semicolons. A run that doesn't finish is a fatal failure, but it
    // ends just this method, so the test checks HasFatalFailure after each call before reading the
    // exported files.
    void Run(const QString &Commands, const QStringList &Dialogs)
    {
        const TRun run = RunProgram(Home.path(), Answers, {QStringLiteral("/nosplash")},
                                    {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), Commands},
                                     {QStringLiteral("VEK_SCRIPTED_DIALOGS"), Dialogs.join(QStringLiteral("; "))}});
        const std::string all = run.Lines.join(u'\n').toStdString();
        ASSERT_TRUE(run.Finished) << all;
        EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
        for (const QString &line : Matching(run.Lines, QStringLiteral("Dialog: ")))
            EXPECT_TRUE(line.endsWith(QStringLiteral(" -> done"))) << all;
    }
};

TEST_F(MachineryManualJourney, OperationsByPaddockAndByBudgetCropsAndManualTasksByPaddockFromTheMenus)
{
    const TRun first = RunProgram(Home.path(), Answers, {QStringLiteral("/nosplash")},
                                  {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch")}});
    ASSERT_TRUE(first.Finished) << first.Lines.join(u'\n').toStdString();
    // ClientID and PdkID are selected from River Flat's own row, so the demonstration data's ids
    // needn't be known here. A missing paddock would insert nothing and still pass this check; the
    // report texts below would then fail. The machine records carry MachOpID 0 and lead to
    // "Journey Spraying" through method 99060, whose WorkList row names operation 99050.
    for (const char *sql :
         {"INSERT INTO MachOps (MachOpID, Description, IsManual) VALUES (99050, 'Journey Spraying', 0)",
          "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual) SELECT ClientID, 99060, 'Journey Boom', "
          "99050, 0 FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, Manual) SELECT ClientID, 99061, 'Journey Weeding', "
          "0, -1 FROM PdkStats WHERE Pdk = 'River Flat'",
          "INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, MethodID, MachOpID, "
          "Hours, TotCst) SELECT ClientID, 99001, PdkID, '2026', '#', 17, 46100, 0, 99060, 0, 2, 40 FROM PdkStats WHERE "
          "Pdk = 'River Flat'",
          "INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, MethodID, MachOpID, "
          "Hours, TotCst) SELECT ClientID, 99001, PdkID, '2026', '#', 17, 46100, 0, 99060, 0, 3, 30 FROM PdkStats WHERE "
          "Pdk = 'River Flat'",
          // The budget's own work on River Flat's wheat of the budget.
          "INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, MethodID, MachOpID, "
          "Hours, TotCst) SELECT PdkStats.ClientID, 99003, PdkStats.PdkID, '2026', 'A', 30, 46110, PABR.PABRID, 99060, 0, 4, "
          "90 FROM PdkStats, PABR WHERE Pdk = 'River Flat' AND PABRName = '2026 Paddock Budget'",
          "INSERT INTO ManuRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, PABRID, MethodID, Hours, TotCst) "
          "SELECT ClientID, 99002, PdkID, '2026', '#', 10, 46101, 0, 99061, 4, 123.45 FROM PdkStats WHERE Pdk = 'River "
          "Flat'"})
        ASSERT_EQ(Rows(Data(), QLatin1String(sql), true), QStringList()) << sql;
    // Taken after the inserts and compared once both machinery reports have run, to show that
    // reporting leaves the records as they were. The order by AutoRecID keeps the two lists
    // comparable.
    const QStringList before = Rows(Data(), QStringLiteral("SELECT * FROM MachRecs ORDER BY AutoRecID"));
    Run(QStringLiteral("DemoSwitch,Machreps2"),
        {QStringLiteral("WorkMethReps: grab cbReportList=Machinery%20Operations%20:%20Grouped%20by%20Operations "
                        "YearList=2026 btDoIt btCancel"),
         ExportsBoth(QStringLiteral("operations"))});
    if (HasFatalFailure())
        return;
    const QString ops = PdfText(Home.filePath(QStringLiteral("operations.pdf")));
    ASSERT_FALSE(ops.isEmpty());
    // Both machines' 17 ha, hours and costs summed; the job's area once; the budget's record not.
    for (const char *text : {"Machinery Operations : Grouped by Operations 2026", "Journey Spraying", "(Job Area : 17)",
                             "34", "70.00"})
        EXPECT_TRUE(ops.contains(QLatin1String(text))) << text << "\n" << ops.left(4000).toStdString();
    // 90 is the cost of job 99003, the one machine record tied to a budget by its PABRID. The two
    // of job 99001 have PABRID 0 and make up the 34 ha (17 + 17) and 70.00 (40 + 30) looked for
    // above.
    EXPECT_FALSE(ops.contains(QLatin1String("90.00"))) << ops.left(4000).toStdString();
    QFile csv(Home.filePath(QStringLiteral("operations.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QString csvText = QString::fromUtf8(csv.readAll());
    for (const char *text : {"Journey Spraying", "Journey Boom", "(Job Area : 17)"})
        EXPECT_TRUE(csvText.contains(QLatin1String(text))) << text << "\n" << csvText.left(3000).toStdString();

    // By crop with the budget current: the budget's record on its own wheat, under the budget's name.
    Run(QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: btnReports>MachReps1"),
        {QStringLiteral("WorkMethReps: grab lblBudgetReport2?=2026%20Paddock%20Budget btDoIt btCancel"),
         Exports(QStringLiteral("budget"))});
    if (HasFatalFailure())
        return;
    const QString budget = PdfText(Home.filePath(QStringLiteral("budget.pdf")));
    ASSERT_FALSE(budget.isEmpty());
    for (const char *text : {"Machinery Operations : Grouped by Crop - Budget: 2026 Paddock Budget", "Wheat", "90.00"})
        EXPECT_TRUE(budget.contains(QLatin1String(text))) << text << "\n" << budget.left(4000).toStdString();
    // The reverse of the first report: job 99001's total of 40 + 30 must stay out when the budget
    // is reported.
    EXPECT_FALSE(budget.contains(QLatin1String("70.00"))) << budget.left(4000).toStdString();
    EXPECT_EQ(Rows(Data(), QStringLiteral("SELECT * FROM MachRecs ORDER BY AutoRecID")), before);

    Run(QStringLiteral("DemoSwitch,ManuReps2"),
        {QStringLiteral("REP_Manuals: grab YearList=2026 btDoIt btCancel"), Exports(QStringLiteral("manual"))});
    if (HasFatalFailure())
        return;
    const QString manual = PdfText(Home.filePath(QStringLiteral("manual.pdf")));
    ASSERT_FALSE(manual.isEmpty());
    // The job covers 10 ha, which would give about 12.35 per hectare for 123.45. The expected 1.91
    // comes from dividing by the total arable area instead, here around 64.6 ha, and the asterisk
    // goes with the note that says so. Upper and lower case are not told apart in these texts.
    for (const char *text : {"Manual Task Operations Listed By Paddocks 2026", "River Flat", "Journey Weeding", "123.45", "1.91 *",
                             "Total Costs / Ha are based on Total Arable Area"})
        EXPECT_TRUE(manual.contains(QLatin1String(text), Qt::CaseInsensitive)) << text << "\n" << manual.left(4000).toStdString();
}

} // namespace
