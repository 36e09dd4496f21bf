// The paddock budget view's "Export Budget to Accounting Software..." through the program itself on the
// demonstration data: on the schema's empty ExportAgrimaster query the window says there is nothing to export;
// with an installation's query (here a view over literal rows for every budget) the file holds the header, the
// heading line and the budget's rows.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

namespace {

TRun Export(const QString &Home, const QString &File)
{
    return ScriptedJourney(Home, QStringLiteral("DemoSwitch,PaddockBudgetView1,@PdkYearForm: ExportBudgettoAccountingSoftware1"),
                           QStringLiteral("fmExportDataset: grab btnSelectFile; sd: fileNameEdit=") + ScriptedText(File) +
                               QStringLiteral(" buttonBox; fmExportDataset: grab btOK btCancel"),
                           QStringLiteral("budgetexport-%1.png"));
}

} // namespace

TEST(BudgetExportJourney, TheBudgetViewsCommandWritesTheAccountingFile)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString csv = home.filePath(QStringLiteral("budget.csv"));
    const TRun empty = Export(home.path(), csv);
    ASSERT_TRUE(empty.Finished) << Transcript(empty);
    EXPECT_EQ(Matching(empty.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(empty);
    EXPECT_EQ(Matching(empty.Lines, QStringLiteral("not available")), QStringList()) << Transcript(empty);
    EXPECT_EQ(Matching(empty.Lines, QStringLiteral("Message: VEK Budget Export... | Please Note | There are no records to export for your selected date range.")).size(), 1)
        << Transcript(empty);
    EXPECT_FALSE(QFile::exists(csv));

    // Today's row for every budget: the view's budget condition keeps the chosen one.
    const int today = int(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    ASSERT_EQ(Rows(data, QStringLiteral("DROP VIEW ExportAgrimaster"), true), QStringList());
    ASSERT_EQ(Rows(data,
                   QStringLiteral("CREATE VIEW ExportAgrimaster AS SELECT %1.0 AS [Date], 'P3' AS Code, '1' AS Item, "
                                  "'Urea \"46\"' AS SubItem, 1234.5 AS Amount, 2 AS Quantity, 't' AS Unit, PABRID "
                                  "FROM PABR WHERE PABRType = 3")
                       .arg(today),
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
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(",P3,\"Granular\",\"Urea 46\",1234.50,2.000,\"t\""))) << lines[6].toStdString();
}
