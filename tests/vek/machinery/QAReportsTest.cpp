// The quality-assurance reports' code table per group, the dates they ask for, and the maintenance schedule's cells by
// basis, the hours from actual machinery rows only.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/machinery/QAReports.h"

#include <gtest/gtest.h>

using namespace QAReports;

namespace {

class QAReportsTest : public TVekDataFixture {};

QString CodesOf(const QList<TReportCode> &List)
{
    QStringList codes;
    for (const TReportCode &c : List)
        codes << QString::number(c.Code);
    return codes.join(u',');
}

TEST_F(QAReportsTest, EachGroupOffersItsReports)
{
    const struct {
        int Group;
        bool Horticulture, Scheduling;
        const char *Codes;
    } cases[] = {{-1, false, true, "10,20,30,31,40,41,42,60,61,70,80,81"}, {-1, false, false, "10,20,30,31,40,41,42,60,61,70,80"},
                 {4, false, true, "50"}, {4, true, true, ""}, {7, false, false, "80"}, {7, false, true, "80,81"},
                 {8, false, true, "90"}, {2, false, true, "30,31"}};
    for (const auto &c : cases)
        EXPECT_EQ(CodesOf(ReportList(c.Group, c.Horticulture, c.Scheduling)), QLatin1String(c.Codes)) << c.Group;
    for (int code : {10, 20, 40, 50, 60, 70, 80, 90})
        EXPECT_TRUE(DatesShown(code)) << code;
    for (int code : {30, 31, 81})
        EXPECT_FALSE(DatesShown(code)) << code;
}

TEST_F(QAReportsTest, TheScheduleCellsFollowTheBasisAndMarkWhatIsDue)
{
    const int march1 = 46082;
    const struct {
        int Basis, Interval;
        double Last, Current;
        const char *Cells;
    } cases[] = {{0, 250, 1200, 1500, "1500 Hrs|1200Hrs|1450Hrs !"}, {0, 250, 1200, 1300, "1300 Hrs|1200Hrs|1450Hrs"},
                 {1, 500, 10000, 10600, "10600|10000|10500 !"}, {1, 500, 10000, 10400, "10400|10000|10500"},
                 {2, 30, march1, 0, "|1/03/2026|31/03/2026"}, {9, 30, 5, 5, "||"}};
    for (const auto &c : cases) {
        const TScheduleCells cells = ScheduleCells(c.Basis, c.Interval, c.Last, c.Current, march1 + 10);
        EXPECT_EQ(cells.Current + u'|' + cells.LastService + u'|' + cells.NextDue, QLatin1String(c.Cells));
    }
    EXPECT_TRUE(ScheduleCells(2, 30, march1, 0, march1 + 31).NextDue.endsWith(QStringLiteral(" !")));

    // Planned (budget) rows are not hours worked: 1300 actual hours, 400 planned, the service not yet due.
    ExecValues(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, MethodID, PABRID, Hours) VALUES (1, 1, 20, 0, 1300), "
                              "(1, 2, 20, 3, 400)"));
    ExecValues(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, Hours) VALUES "
                              "(1, 1, 3, 20, %1, 1200), (2, 1, 5, 20, %1, 1250)")
                   .arg(march1));
    const TScheduleCells tractor = MachineSchedule(20, 0, 250, 0, march1);
    EXPECT_EQ(tractor.Current + u'|' + tractor.LastService + u'|' + tractor.NextDue,
              QStringLiteral("1300 Hrs|1200Hrs|1450Hrs"));
}

} // namespace
