// The paddock footer's figures and discrepancies, as a table of cases: the statistics and their fallback, the other
// income on both sides once, the 0.1 threshold on both sides, the overhead share taken off; and the discrepancy
// list, note and file.

#include "platform/rtl/TextFiles.h"
#include "vek/cropreports/AnnualFooter.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

using namespace AnnualFooter;

TEST(AnnualFooter, FiguresAndDiscrepancies)
{
    const struct {
        const char *Name;
        TFooterInput In;
        double T, I, DC, DI;
        bool Discrepancy;
    } cases[] = {
        // C 100, I 200; statistics: other 10, insurance 5, carried 5, total 120, income 200, other income 50.
        {"agrees", {100, 200, true, 10, 5, 5, 120, 200, 50, 50, 60}, 120, 250, 0, 0, false},
        {"cost off by 0.1", {100, 200, true, 10, 5, 5, 119.9, 200, 50, 50, 60}, 120, 250, 0.1, 0, false},
        {"cost off by 0.11", {100, 200, true, 10, 5, 5, 119.89, 200, 50, 50, 60}, 120, 250, 0.11, 0, true},
        {"income short by 0.11", {100, 200, true, 10, 5, 5, 120, 200.11, 50, 50, 60}, 120, 250, 0, -0.11, true},
        // The paddock's own row: zero statistics, so the whole cost is a discrepancy.
        {"own row", {100, 200, true, 0, 0, 0, 0, 0, 0, 50, 60}, 100, 200, 100, 200, true},
        // No row at all: the report's own totals stand for the statistics.
        {"no row", {100, 200, false, 10, 5, 5, 7, 9, 50, 50, 60}, 100, 200, 0, 0, false},
        // The overhead share is no discrepancy.
        {"overheads", {130, 210, true, 0, 0, 0, 100, 200, 0, 50, 60, true, 30, 10}, 130, 210, 0, 0, false},
    };
    for (const auto &c : cases) {
        const TFooter f = Compute(c.In);
        EXPECT_DOUBLE_EQ(f.TotalCosts, c.T) << c.Name;
        EXPECT_DOUBLE_EQ(f.TotalIncome, c.I) << c.Name;
        EXPECT_NEAR(f.DC, c.DC, 1e-9) << c.Name;
        EXPECT_NEAR(f.DI, c.DI, 1e-9) << c.Name;
        EXPECT_EQ(f.HasDiscrepancy(), c.Discrepancy) << c.Name;
        EXPECT_EQ(f.ShowDiscrepancies(true, false), false) << c.Name;
        EXPECT_EQ(f.ShowDiscrepancies(false, true), false) << c.Name;
        EXPECT_EQ(f.ShowDiscrepancies(true, true), c.Discrepancy) << c.Name;
    }
    // Per area, a zero area giving 0.
    const TFooter f = Compute({100, 250, true, 0, 0, 0, 100, 250, 0, 50, 0});
    EXPECT_DOUBLE_EQ(f.CostPerArable, 2);
    EXPECT_DOUBLE_EQ(f.NetPerArable, 3);
    EXPECT_DOUBLE_EQ(f.CostPerTotal, 0);
    EXPECT_DOUBLE_EQ(f.Net, 150);
    EXPECT_DOUBLE_EQ(RoundAsShown(0.105), 0.11);
}

TEST(AnnualFooter, TheDiscrepancyFileLineByLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("APSResults.txt"));
    QStringList lines = DiscrepancyLines(QStringLiteral("North"), QStringLiteral("Top \"A\" O'Neil"), 10,
                                         QStringLiteral("2024"), 100, -0.5);
    lines += DiscrepancyLines(QStringLiteral("Süd"), QStringLiteral("Hill"), 12, QStringLiteral("2023"), 0.11, 0);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QStringLiteral("Farm : North"),
                                            QStringLiteral("Pdk  : Top \"A\" O'Neil (PdkID : 10)"),
                                            QStringLiteral("Year : 2024"),
                                            QStringLiteral("Discrepancy (Expense/Income) : 100 / -0.5")}));
    WriteDiscrepancyFile(path, lines);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("Farm : North\r\nPdk  : Top"));
    EXPECT_TRUE(bytes.contains("Farm : S\xFC" "d\r\n"));
    EXPECT_EQ(bytes.count("\r\n"), 8);
    file.close();
    EXPECT_EQ(DiscrepancyNote(lines, 4, dir.path() + QLatin1Char('/'), QStringLiteral("APSResults.txt")),
              QStringLiteral("2 Discrepancies found.\n\nDiscrepancies written to... \n\n") + path);
    // Nothing found: the old file goes.
    WriteDiscrepancyFile(path, {});
    EXPECT_FALSE(QFile::exists(path));
}
