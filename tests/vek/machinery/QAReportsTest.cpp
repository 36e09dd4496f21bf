// The quality-assurance reports' code table per group, the dates they ask for, and the maintenance schedule's cells by
// basis, the hours from actual machinery rows only; the register's views with the columns the reports read, and each
// report's statement with its sort and date condition run on them.
#include "tests/vek/machinery/QAReportsFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/machinery/QAReports.h"

#include <gtest/gtest.h>

using namespace QAReports;

namespace {

class QAReportsTest : public TVekDataFixture {};

// Joins the codes in list order, so a comparison checks the order of the reports as well as which
// ones are offered. An empty list gives an empty string.
QString CodesOf(const QList<TReportCode> &List)
{
    QStringList codes;
    for (const TReportCode &c : List)
        codes << QString::number(c.Code);
    return codes.join(u',');
}

TEST_F(QAReportsTest, EachGroupOffersItsReports)
{
    // Group -1 gives the combined list, which leaves out 50 and 90; those come only with groups 4
    // and 8. Scheduling adds 81, and Horticulture empties group 4.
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
    // These are also the codes whose statements are expected to carry no date condition in the
    // last test.
    for (int code : {30, 31, 81})
        EXPECT_FALSE(DatesShown(code)) << code;
}

TEST_F(QAReportsTest, TheScheduleCellsFollowTheBasisAndMarkWhatIsDue)
{
    const int march1 = 46082;
    // Cells holds current, last service and next due, joined by "|". Next due is last plus
    // interval: 1200 + 250 = 1450, marked " !" at 1500 hours but not at 1300. Basis 1 does the
    // same with odometer readings. Basis 2 counts days and has no current value, and an unknown
    // basis such as 9 leaves all three cells empty.
    const struct {
        int Basis, Interval;
        double Last, Current;
        const char *Cells;
    } cases[] = {{0, 250, 1200, 1500, "1500 Hrs|1200Hrs|1450Hrs !"}, {0, 250, 1200, 1300, "1300 Hrs|1200Hrs|1450Hrs"},
                 {1, 500, 10000, 10600, "10600|10000|10500 !"}, {1, 500, 10000, 10400, "10400|10000|10500"},
                 {2, 30, march1, 0, "|1/03/2026|31/03/2026"}, {9, 30, 5, 5, "||"}};
    for (const auto &c : cases) {
        // Today is 11 March here, before the 31 March due date, so the day-based case carries no
        // mark.
        const TScheduleCells cells = ScheduleCells(c.Basis, c.Interval, c.Last, c.Current, march1 + 10);
        EXPECT_EQ(cells.Current + u'|' + cells.LastService + u'|' + cells.NextDue, QLatin1String(c.Cells));
    }
    // One day past the due date of 31 March, the mark appears.
    EXPECT_TRUE(ScheduleCells(2, 30, march1, 0, march1 + 31).NextDue.endsWith(QStringLiteral(" !")));

    // Planned (budget) rows are not hours worked: 1300 actual hours, 400 planned, the service not yet due.
    ExecValues(QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, MethodID, PABRID, Hours) VALUES (1, 1, 20, 0, 1300), "
                              "(1, 2, 20, 3, 400)"));
    // The second row is a repair at 1250 hours. Taken for a service, it would move the next one to
    // 1500; the expected 1450 shows that only the service at 1200 counts.
    ExecValues(QStringLiteral("INSERT INTO MachineryQARecs (JobNo, ClientID, Action, MethodID, TheDate, Hours) VALUES "
                              "(1, 1, 3, 20, %1, 1200), (2, 1, 5, 20, %1, 1250)")
                   .arg(march1));
    // With the planned 400 hours included, the current value would be 1700, past 1450, and the
    // cell would be marked as due.
    const TScheduleCells tractor = MachineSchedule(20, 0, 250, 0, march1);
    EXPECT_EQ(tractor.Current + u'|' + tractor.LastService + u'|' + tractor.NextDue,
              QStringLiteral("1300 Hrs|1200Hrs|1450Hrs"));
}

TEST_F(QAReportsTest, TheViewsCarryTheColumnsTheReportsRead)
{
    QAReportsFixture::Fill();
    // Rows are written as QueryRows returns them: fields joined by "|", NULL as "-", flags as Yes
    // or No. Order names a column that fixes the row order, as the lists are compared in sequence.
    // The truck's odometer in MachineryQALastAction is 10600, from the later update, not the 10000
    // noted at its service.
    const struct {
        const char *View, *Columns, *Order;
        QStringList Rows;
    } cases[] = {
        {"CorrectiveActionBrowse", "TheDate, LabrName, Cause, [Action], IsQSChanged", "JobNo",
         {"1/03/2026|Jo O'Neil \"JJ\"|Spill|Bunded|Yes"}},
        {"ApprovedSuppBrowse", "ServiceProd, Supplier, Justification", "JobNo", {"Spraying \"wet\"|Seeds; R_Us 5%|Certified"}},
        {"TrainingBrowse", "TheDate, Trainee, Activity, Supplier, SignedBy", "JobNo",
         {"1/03/2026|Al|Chemical handling|Seeds; R_Us 5%|Jo O'Neil \"JJ\""}},
        // One row per chemical and target; a treatment without chemicals keeps its row.
        {"InvChemRecsBrowse",
         "[Year], HarvDestID, Destination, TheDate, pcWater, Consumable, Rate, ApplUnit, ConID, ItemName, Result, Signatory",
         "JobNo",
         {"2026|60|Silo 1|1/03/2026|12.5|Fumigant \"K\"|2.5|L|501|Weevils|95|Jo O'Neil \"JJ\"",
          "2026|62|Shed|1/03/2026|11|-|-|-|-|-|-|Al"}},
        {"MaintenanceBrowse", "TheDate, Destination, PressureTest, RubberSeals, CracksInWall, CracksInSealant, LabrName",
         "JobNo", {"1/03/2026|Silo 1|Yes|No|No|Yes|Al"}},
        {"UnsealedStorageBrowse",
         "[Year], Destination, thedate, IsClearChem, isChecked, IsBaseChecked, IsCoverChecked, TheCheckStage, Signatory, "
         "jobno, Notes",
         "jobno",
         {"2026|Silo 1|1/03/2026|Yes|Yes|No|Yes|Post-Filling|Al|310|Tarp patched",
          "2026|Bunker|2/03/2026|No|Yes|Yes|No|Pre-Filling|Jo O'Neil \"JJ\"|311|-"}},
        {"UnsealedStorageDetbrowse", "JobNo, consumable, rate, ApplUnitsLong", "AutoRecID",
         {"310|Cover Spray|1.25|litres", "310|Fumigant \"K\"|0.5|litres"}},
        {"MachineryQABrowse", "Machine, machinename, TheDate, ActionTaken, Notes, OdometerStart, Cost, [Done By]",
         "JobNo",
         {"Tractor 90|Tractor 90|1/03/2026|Maintenance - Service|Oil; filters|-|80|Jo O'Neil \"JJ\"",
          "Tractor 90|Tractor 90|6/03/2026|Cleaning|Washed|-|-|Al", "Truck|Truck|1/03/2026|Maintenance - Service|-|10000|300|Jo O'Neil \"JJ\"",
          "Truck|Truck|4/03/2026|Update Odometer Reading|-|10600|-|Jo O'Neil \"JJ\"",
          "Fire Pump|Fire Pump|1/03/2026|Maintenance - Service|-|-|20|Al", "Boom|Boom|1/03/2026|Repairs|Bent arm|-|55|Al",
          "Tractor 90|Tractor 90|30/04/2026|Maintenance - Service|Later|-|10|Jo O'Neil \"JJ\""}},
        // Machines with a recorded service only: the boom has repairs alone.
        {"MachineryQALastAction", "Machine, MethodID, Registration, [Asset ID], Odometer, ServiceIntervalType, ServiceInterval",
         "MethodID", {"Tractor 90|20|ABC-123|A7|-|0|250", "Truck|21|-|-|10600|1|500", "Fire Pump|22|-|-|-|2|30"}},
        {"PumpMonBrowse", "[Water Source], [Date], Reading, Notes", "JobNo",
         {"Bore 1|1/03/2026|4.5|Clear", "Dam|3/03/2026|3|-", "Bore 1|30/05/2026|9|Late"}},
    };
    for (const auto &c : cases) {
        // The columns are named one by one and not taken with "*", so a view that lacks one a
        // report reads does not pass.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                .arg(QLatin1String(c.Columns), QLatin1String(c.View), QLatin1String(c.Order));
        EXPECT_EQ(QueryRows(sql), c.Rows) << c.View;
    }
}

TEST_F(QAReportsTest, EachReportsStatementSortsAndLimitsToTheDates)
{
    QAReportsFixture::Fill();
    using QAReportsFixture::March1;
    // A null Condition means that the statement must hold no lower date bound at all. Values are
    // compared in order, so they check the sorting too. Report 80 comes back by machine name, with
    // the boom's repair first although its job number is among the last. Report 10 without dates
    // puts "Manual", dated 40 days on, before "Loading", dated 2 days on, so it is not sorted by
    // date.
    const struct {
        int Code;
        bool Dates;
        const char *Condition; // a fragment of the statement
        const char *Column;    // read back from its rows
        QStringList Values;
    } cases[] = {
        {10, true, "DocReg.thedate >=", "DocName", {"Spray log \"A\"", "Loading"}},
        {10, false, nullptr, "DocName", {"Spray log \"A\"", "Manual", "Loading"}},
        {20, true, "CorrectiveActionBrowse.thedate >=", "LabrName", {"Jo O'Neil \"JJ\""}},
        {30, false, nullptr, "Supplier", {"Seeds; R_Us 5%"}},
        {31, false, nullptr, "ServiceProd", {"Spraying \"wet\""}},
        {40, true, "TrainingBrowse.thedate >=", "Activity", {"Chemical handling"}},
        {50, true, "TheDate >= ", "Destination", {"Silo 1", "Shed"}},
        {60, true, "MaintenanceBrowse.thedate >=", "Destination", {"Silo 1"}},
        {70, true, "UnsealedStorageBrowse.thedate >=", "Destination", {"Silo 1", "Bunker"}},
        {80, true, "MachineryQABrowse.thedate >=", "ActionTaken",
         {"Repairs", "Maintenance - Service", "Maintenance - Service", "Cleaning", "Maintenance - Service",
          "Update Odometer Reading"}},
        // The schedule takes no dates, whatever the dates say.
        {81, true, nullptr, "Machine", {"Fire Pump", "Tractor 90", "Truck"}},
        {90, true, "PumpMonBrowse.[date] >=", "Water Source", {"Bore 1", "Dam"}},
    };
    for (const auto &c : cases) {
        // The period is 1 to 31 March. It drops the manual, the tractor's service of 30 April and
        // the pump reading of 30 May, which the expected values therefore lack.
        const QString sql = ReportSQL(c.Code, c.Dates, March1, March1 + 30);
        EXPECT_TRUE(sql.startsWith(QStringLiteral("SELECT * FROM [") + CodeInfo(c.Code).View + u']')) << sql.toStdString();
        if (c.Condition)
            EXPECT_TRUE(sql.contains(QLatin1String(c.Condition))) << sql.toStdString();
        else
            EXPECT_FALSE(sql.contains(QLatin1String(">="))) << sql.toStdString();
        // Running the statement shows that the database accepts its sort and date condition, which
        // the text checks above cannot tell.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        QStringList values;
        for (q->First(); !q->Eof(); q->Next())
            values << q->FieldByName(QLatin1String(c.Column))->AsString();
        EXPECT_EQ(values, c.Values) << c.Code;
    }
    // The text starts with a blank, and days and months are written as d/mm/yyyy, with no zero
    // before the day.
    EXPECT_EQ(Subtitle(March1, March1 + 30), QStringLiteral(" Between 1/03/2026 and 31/03/2026"));
    EXPECT_EQ(StandardReportName(61), QStringLiteral("qrep_ZandrelQARep61"));
    EXPECT_EQ(Step2(41).Caption, QStringLiteral("Conductor Selection"));
    EXPECT_TRUE(Explanation(50).endsWith(QStringLiteral("groups records by Storage Silo.")));
    // 55 lies between the known codes 50 and 60. An unknown code raises and does not fall back to
    // a neighbour or an empty entry.
    EXPECT_THROW(CodeInfo(55), Exception);
}

} // namespace
