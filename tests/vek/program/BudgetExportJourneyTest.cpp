// The paddock budget view's "Export Budget to Accounting Software..." through the program itself on the
// demonstration data: the window opens on the budget's periods and proposes a file in the user's documents; on the
// schema's empty ExportAgrimaster query it says that the query maps none of the budget's records; with an
// installation's query (here a view over literal rows for every budget) the file holds the header, the heading line
// and the budget's rows of its periods.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

const QString kExport = QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: ExportBudgettoAccountingSoftware1");

TRun Export(const QString &Home, const QString &File)
{
    return ScriptedJourney(Home, kExport,
                           QStringLiteral("fmExportDataset: grab btnSelectFile; sd: fileNameEdit=") + ScriptedText(File) +
                               QStringLiteral(" buttonBox; fmExportDataset: grab btOK btCancel"),
                           QStringLiteral("budgetexport-%1.png"));
}

} // namespace

// The demonstration budget runs by months from March 2026 to February 2027: the range is those months, whatever
// today is, and the file is proposed in the documents folder; the schema's query maps nothing, and the note says so.
TEST(BudgetExportJourney, TheWindowOpensOnTheBudgetsPeriodsAndSaysWhyThereIsNothingToExport)
{
    QTemporaryDir home;
    const QString file = home.path() + QStringLiteral("/Documents/VEK Budget Export for 2026 Paddock Budget.CSV");
    const TRun run = ScriptedJourney(
        home.path(), kExport,
        QStringLiteral("fmExportDataset: edFromDate?=1/03/2026 edToDate?=28/02/2027 stFName?=") + ScriptedText(file) +
            QStringLiteral(" btOK btCancel"),
        QString());
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK Budget Export... | Please Note | ")),
              QStringList{QStringLiteral(
                  "Message: VEK Budget Export... | Please Note | There are no records to export: this dataset's query "
                  "ExportAgrimaster maps none of the budget's records to the accounting package's transaction codes. "
                  "/  / An installation of the accounting package provides that query. -> 6")})
        << Transcript(run);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(BudgetExportJourney, TheBudgetViewsCommandWritesTheAccountingFile)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString csv = home.filePath(QStringLiteral("budget.csv"));
    ASSERT_TRUE(ScriptedJourney(home.path(), QString(), QString(), QString()).Finished);

    // A row in the budget's periods for every budget (the view's budget condition keeps the chosen one), and one of
    // the month after its last, outside the range the window opens on.
    const int inSeason = int(QDate(1899, 12, 30).daysTo(QDate(2026, 7, 1)));
    const int nextSeason = int(QDate(1899, 12, 30).daysTo(QDate(2027, 3, 1)));
    ASSERT_EQ(Rows(data, QStringLiteral("DROP VIEW ExportAgrimaster"), true), QStringList());
    ASSERT_EQ(Rows(data,
                   QStringLiteral("CREATE VIEW ExportAgrimaster AS SELECT %1.0 AS [Date], 'P3' AS Code, '1' AS Item, "
                                  "'Urea \"46\"' AS SubItem, 1234.5 AS Amount, 2 AS Quantity, 't' AS Unit, PABRID "
                                  "FROM PABR WHERE PABRType = 3 UNION ALL SELECT %2.0, 'P3', '9', 'Later', 1, 1, 't', "
                                  "PABRID FROM PABR WHERE PABRType = 3")
                       .arg(inSeason)
                       .arg(nextSeason),
                   true),
              QStringList());
    const QStringList budgets = Rows(data, QStringLiteral("SELECT PABRName FROM PABR WHERE PABRType = 3"));
    ASSERT_FALSE(budgets.isEmpty());
    const TRun run = Export(home.path(), csv);
    ASSERT_TRUE(run.Finished) << Transcript(run);
    EXPECT_EQ(run.ExitCode, 0) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK Budget Export... | Please Note | 1 records successfully exported.")).size(), 1) << Transcript(run);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << Transcript(run);
    QStringList lines = QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.takeLast(), QString());
    ASSERT_EQ(lines.size(), 7) << lines.join(u'\n').toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("$Source:VEK"));
    EXPECT_EQ(lines[1], QStringLiteral("$Version:1.0"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("$ExportDate:"))) << lines[2].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("$TradingName:\"Demonstration Data\""));
    EXPECT_TRUE(budgets.contains(lines[4].mid(13).chopped(1)) && lines[4].startsWith(QStringLiteral("$BudgetName:\"")))
        << lines[4].toStdString();
    EXPECT_EQ(lines[5], QStringLiteral("Date,Code,Item,SubItem,Amount,Quantity,Unit"));
    EXPECT_EQ(lines[6], QStringLiteral("01/07/2026,P3,\"Granular\",\"Urea 46\",1234.50,2.000,\"t\""));
}
