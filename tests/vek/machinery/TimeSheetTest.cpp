// The time sheet's data: the default period and its rules, an entry split over areas, the order of a line's checks,
// the costs of a line by person and rate type, the area a line works, and the save of a sheet as paddock jobs: the
// record, labour, summary and diary rows of staff and contractor lines, manual and machine lines, and a failure
// half-way leaving every client table as it was.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/TimeSheetLines.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/TimeSheet.h"
#include "vek/records/PABR.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <cmath>

using namespace TimeSheet;
namespace CF = CroppingFixture;

namespace {

TDateTime Day(int Y, int M, int D)
{
    return SysUtils::EncodeDate(quint16(Y), quint16(M), quint16(D));
}

TEST(TimeSheetPeriod, StartsOnTheMondayOfTheWeekBeforeAndKeepsItsEndAfterItsStart)
{
    struct TCase {
        TDateTime Today, Start;
    } cases[] = {
        {Day(2026, 3, 9) + 0.7, Day(2026, 3, 2)},  // a Monday: the Monday a week before
        {Day(2026, 3, 15), Day(2026, 3, 2)},       // a Sunday: back past the Sunday a week before
        {Day(2026, 3, 11), Day(2026, 3, 2)},       // a Wednesday
        {Day(2026, 1, 5), Day(2025, 12, 29)},      // across the year
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(SysUtils::DateToStr(c.Today).toStdString());
        EXPECT_EQ(DefaultPeriodStart(c.Today), c.Start);
        EXPECT_EQ(SysUtils::DayOfWeek(DefaultPeriodStart(c.Today)), 2);
    }
    // The end no earlier than a day after the start; a later end stays.
    EXPECT_EQ(PeriodEndFor(Day(2026, 3, 10), Day(2026, 3, 9)), Day(2026, 3, 11));
    EXPECT_EQ(PeriodEndFor(Day(2026, 3, 10), Day(2026, 3, 10)), Day(2026, 3, 11));
    EXPECT_EQ(PeriodEndFor(Day(2026, 3, 10), Day(2026, 3, 20)), Day(2026, 3, 20));
    // Whole days, both ends included.
    const TDateTime start = Day(2026, 3, 2), end = Day(2026, 3, 9);
    EXPECT_TRUE(InPeriod(start + 0.9, start, end));
    EXPECT_TRUE(InPeriod(end + 0.9, start, end));
    EXPECT_FALSE(InPeriod(end + 1, start, end));
    EXPECT_FALSE(InPeriod(start - 0.1, start, end));
}

TEST(TimeSheetLines, AnEntryOverAreasSharesItsHoursAndOneJobNumber)
{
    TLine entry;
    entry.EmployeeID = 7;
    entry.Hours = 10;
    entry.RowJobNo = 50;
    entry.Crop = QStringLiteral("from the box");
    const TAreaPart a{1, QStringLiteral("North : A"), QStringLiteral("#"), QString(), 2, 0};
    const TAreaPart b{2, QStringLiteral("North : B"), QStringLiteral("C"), QStringLiteral("Mace - Wheat [C]"), 3, 4};
    const TAreaPart c{3, QStringLiteral("South : C"), QString(), QString(), 5, 0};
    int rowJob = 60;
    const QList<TLine> lines = SplitOverAreas(entry, {a, b, c}, 99, [&rowJob] { return ++rowJob; });
    ASSERT_EQ(lines.size(), 3);
    const double hours[] = {2, 3, 5};
    const int rowJobs[] = {50, 61, 62};
    const char *crops[] = {"None", "Mace - Wheat [C]", "None"};
    const char *codes[] = {"#", "C", "#"};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lines[i].JobNo, 99);
        EXPECT_DOUBLE_EQ(lines[i].Hours, hours[i]);
        EXPECT_EQ(lines[i].RowJobNo, rowJobs[i]);
        EXPECT_EQ(lines[i].Crop, QLatin1String(crops[i]));
        EXPECT_EQ(lines[i].CropCode, QLatin1String(codes[i]));
        EXPECT_EQ(lines[i].EmployeeID, 7);
    }
    EXPECT_DOUBLE_EQ(lines[1].Area, 3);
    EXPECT_EQ(lines[1].PerennialID, 4);
    EXPECT_EQ(lines[2].FarmPaddock, QStringLiteral("South : C"));
    EXPECT_DOUBLE_EQ(HourTotal(lines, 7), 10);
    EXPECT_DOUBLE_EQ(HourTotal(lines, 8), 0);

    // Areas totalling 0, and a single area, keep the full hours on every line; without row selection the lines
    // keep the entry's row key.
    TAreaPart none = a, other = c;
    none.WorkedArea = other.WorkedArea = 0;
    for (const QList<TAreaPart> &areas : {QList<TAreaPart>{none, other}, QList<TAreaPart>{b}})
        for (const TLine &line : SplitOverAreas(entry, areas, 5)) {
            EXPECT_DOUBLE_EQ(line.Hours, 10);
            EXPECT_EQ(line.RowJobNo, 50);
        }
}

TEST(TimeSheetLines, TheFirstMissingInputDecidesTheMessage)
{
    const TDateTime start = Day(2026, 3, 2), end = Day(2026, 3, 9);
    TLineInputs full;
    full.Employee = QStringLiteral("Sam");
    full.DateText = QStringLiteral("03/03/2026");
    full.Date = Day(2026, 3, 3);
    full.Season = QStringLiteral("2026");
    full.HoursText = QStringLiteral("8");
    full.Paddock = QStringLiteral("North : A");
    full.Crop = QStringLiteral("None");
    full.TaskType = QStringLiteral("Manual Task");
    full.Operation = QStringLiteral("* All Operations *");
    full.Machine = QStringLiteral("Pruning");
    EXPECT_EQ(CheckLine(full, start, end), vfNone);
    struct TCase {
        std::function<void(TLineInputs &)> Change;
        TLineFault Fault;
    } cases[] = {
        {[](TLineInputs &i) { i.Employee = QStringLiteral("  "); i.HoursText.clear(); }, vfEmployee},
        {[](TLineInputs &i) { i.DateText.clear(); i.Season.clear(); }, vfDate},
        {[end](TLineInputs &i) { i.Date = end + 1; i.Season.clear(); }, vfDateOutsidePeriod},
        {[](TLineInputs &i) { i.Season.clear(); i.HoursText.clear(); }, vfSeason},
        {[](TLineInputs &i) { i.HoursText.clear(); i.Paddock.clear(); }, vfHours},
        {[](TLineInputs &i) { i.Paddock.clear(); i.Crop.clear(); }, vfPaddock},
        {[](TLineInputs &i) { i.Crop.clear(); i.TaskType.clear(); }, vfCrop},
        // With areas chosen the paddock and crop boxes stay empty.
        {[](TLineInputs &i) { i.HasAreaList = true; i.Paddock.clear(); i.Crop.clear(); i.TaskType.clear(); },
         vfTaskType},
        {[](TLineInputs &i) { i.Operation.clear(); i.Machine.clear(); }, vfOperation},
        {[](TLineInputs &i) { i.OperationEnabled = false; i.Operation.clear(); i.Machine.clear(); }, vfMachine},
    };
    for (const TCase &c : cases) {
        TLineInputs in = full;
        c.Change(in);
        EXPECT_EQ(CheckLine(in, start, end), c.Fault) << int(c.Fault);
    }
    EXPECT_EQ(FaultMessage(vfDateOutsidePeriod, start, end),
              QStringLiteral("Dates must be between %1 and %2")
                  .arg(SysUtils::DateToStr(start), SysUtils::DateToStr(end)));
    EXPECT_EQ(FaultMessage(vfMachine, start, end),
              QStringLiteral("Missing inputs: All details must be specified  before saving"));
}

TEST(TimeSheetLines, CostsByPersonAndRateType)
{
    TRates perArea; // every rate per area unit
    perArea.WorkCost = 12;
    perArea.Fuel = 6;
    perArea.Labour = 20;
    perArea.Contract = 40;
    TRates perHour = perArea;
    perHour.WorkCostType = perHour.FuelCostType = QStringLiteral("T");
    perHour.LabourCostType = perHour.ContractCostType = QStringLiteral("t"); // any case
    TRates otherType = perHour;
    otherType.LabourCostType = QStringLiteral("H"); // counts as per hour
    struct TCase {
        const char *Name;
        bool Manual;
        double Area, Hours;
        TRates Rates;
        double Rate;
        bool Staff;
        double Labour, Contract, Work, Fuel, PerArea, Person;
    } cases[] = {
        // Staff without a rate: the method's labour, per area x area.
        {"staff, method's labour", true, 10, 4, perArea, 0, true, 20, 0, 0, 0, 20, 200},
        // Staff with a rate: rate x hours replaces it; no contract.
        {"staff at a rate", true, 10, 4, perArea, 30, true, 12, 0, 0, 0, 12, 120},
        {"contractor, method's contract", true, 10, 4, perArea, 0, false, 0, 40, 0, 0, 40, 400},
        {"contractor at a rate", true, 10, 4, perArea, 45, false, 0, 18, 0, 0, 18, 180},
        // Machine rates per hour spread over the area.
        {"machine per hour", false, 10, 4, perHour, 0, true, 8, 0, 4.8, 2.4, 15.2, 80},
        {"machine per area", false, 10, 4, perArea, 0, true, 20, 0, 12, 6, 38, 200},
        // Area 0: nothing per area, the per-hour labour in full for the person.
        {"area 0 per hour", false, 0, 4, perHour, 0, true, 0, 0, 0, 0, 0, 80},
        {"area 0 per area", false, 0, 4, perArea, 0, true, 0, 0, 0, 0, 0, 0},
        {"other type per hour", true, 10, 4, otherType, 0, true, 8, 0, 0, 0, 8, 80},
        // Cents rounded half away from zero: an eighth of an hour at 1 is 0.13, not 0.12.
        {"rounded", true, 1, 0.125, perHour, 1, true, 0.125, 0, 0, 0, 0.125, 0.13},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        const TCosts costs = CostsOf(c.Manual, c.Area, c.Hours, c.Rates, c.Rate, c.Staff);
        EXPECT_NEAR(costs.LabourPerArea, c.Labour, 1e-9);
        EXPECT_NEAR(costs.ContractPerArea, c.Contract, 1e-9);
        EXPECT_NEAR(costs.WorkPerArea, c.Work, 1e-9);
        EXPECT_NEAR(costs.FuelPerArea, c.Fuel, 1e-9);
        EXPECT_NEAR(costs.CostPerArea, c.PerArea, 1e-9);
        EXPECT_DOUBLE_EQ(costs.PersonCost, c.Person);
    }
}

class TimeSheetSave : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CF::BuildWithSettingsIn({3});
        TimeSheetLines::AddPeopleAndMethods();
    }
    void TearDown() override
    {
        PABR::ResetPABRContext();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }

    static TLine Line(int Employee, int Method, int Task, int Pdk, const QString &Code, double Area, double Hours,
                      int JobNo, int Operation = AllOperations)
    {
        return TimeSheetLines::Line(Employee, Method, Task, Pdk, Code, Area, Hours, JobNo, Operation);
    }

    QStringList Snapshot()
    {
        QStringList all;
        for (const char *table : {"ManuRecs", "MachRecs", "LabrRecs", "CropStats", "fpystats", "PA_Diary"})
            all << QLatin1String(table) << QueryRows(QStringLiteral("SELECT * FROM ") + QLatin1String(table));
        return all;
    }
};

TEST_F(TimeSheetSave, EachLineBecomesItsJobWithTheLabourRowOfItsPerson)
{
    const QList<TLine> lines = {
        Line(901, 801, ttManualTask, CF::PdkTop, QStringLiteral("A"), 60, 8, 3001),   // staff at 30 an hour
        Line(902, 801, ttManualTask, CF::PdkCreek, QStringLiteral("#"), 50, 5, 3002), // contractor, 40 an area unit
        Line(999, 802, ttMachinery, CF::PdkTop, QStringLiteral("#"), 0, 4, 3003),     // nobody's: staff, no rate
        Line(903, 802, ttMachinery, CF::PdkCreek, QStringLiteral("#"), 10, 2, 3004, 5), // contractor at 45
    };
    const auto money = [this](const char *Column, int Pdk) {
        return Scalar(QStringLiteral("SELECT coalesce(%1, 0) FROM fpystats WHERE PdkID = %2 AND [Year] = '2024'")
                          .arg(QLatin1String(Column))
                          .arg(Pdk))
            .toDouble();
    };
    const double contractBefore = money("Contract", CF::PdkCreek);
    SaveToDatabase(lines);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    const QString day = SysUtils::DateToStr(Day(2024, 5, 6));
    // JobNo, paddock, season, code, area, date, method, hours, contract, labour, total, which key, shares.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, PdkID, [Year], CropCode, Area, TheDate, MethodID, Hours, Contract, "
                                  "Labour, TotCst, WorkRecsKey IS NOT NULL, ContractRecsKey IS NOT NULL, YrPercent, "
                                  "YearPCID, PABRID, ClientID FROM ManuRecs WHERE JobNo > 3000 ORDER BY JobNo")),
              QStringList({QStringLiteral("3001|10|2024|A|60|%1|801|8|0|4|240|-1|0|100|0|0|1").arg(day),
                           QStringLiteral("3002|11|2024|#|50|%1|801|5|40|0|2000|0|-1|100|0|0|1").arg(day)}));
    // Machines: work 12 an area unit; fuel 6 and contract at 45 an hour over 10 units; the method's operation
    // for all operations.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, PdkID, Area, MachOpID, MethodID, Hours, OHeads, Contract, Labour, "
                                  "Fuel, round(TotCst, 6), WorkRecsKey IS NOT NULL, ContractRecsKey IS NOT NULL FROM "
                                  "MachRecs WHERE JobNo > 3000 ORDER BY JobNo")),
              QStringList({QStringLiteral("3003|10|0|21|802|4|0|0|0|0|0|-1|0"),
                           QStringLiteral("3004|11|10|5|802|2|12|9|0|1.2|222|0|-1")}));
    // One labour row per line under the record's key: the person's cost (labour for staff, contract otherwise).
    EXPECT_EQ(QueryRows(QStringLiteral(
                  "SELECT r.JobNo, l.LabrID, l.HoursWorked, l.TotalCost, l.ReceiptNumber IS NULL FROM LabrRecs l JOIN "
                  "(SELECT JobNo, coalesce(WorkRecsKey, ContractRecsKey) AS K FROM ManuRecs UNION ALL SELECT JobNo, "
                  "coalesce(WorkRecsKey, ContractRecsKey) FROM MachRecs) r ON r.K = l.WorkRecsKey WHERE r.JobNo > "
                  "3000 ORDER BY r.JobNo")),
              QStringList({QStringLiteral("3001|901|8|240|-1"), QStringLiteral("3002|902|5|2000|-1"),
                           QStringLiteral("3003|999|4|100|-1"), QStringLiteral("3004|903|2|90|-1")}));
    // The summaries and the diary the callees keep: the crop's manual costs and the day's flags.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM PA_Diary WHERE TheDate = %1 AND ManuRecs <> 0 AND "
                                    "MachRecs <> 0")
                         .arg(int(Day(2024, 5, 6)))),
              QStringLiteral("1"));
    // The paddock-year's money follows: contract 40 x 50 and 9 x 10 on Creek.
    EXPECT_NEAR(money("Contract", CF::PdkCreek) - contractBefore, 2090, 1e-6);
}

TEST_F(TimeSheetSave, AFailureOnTheThirdLineLeavesEveryClientTableAsItWas)
{
    const QStringList before = Snapshot();
    QList<TLine> lines = {
        Line(901, 801, ttManualTask, CF::PdkTop, QStringLiteral("A"), 60, 8, 3001),
        Line(902, 802, ttMachinery, CF::PdkCreek, QStringLiteral("#"), 50, 5, 3002),
        Line(903, 801, ttManualTask, CF::PdkCreek, QStringLiteral("#"), 50, 5, 3003),
    };
    // The third line's labour row is refused by the table (its receipt is longer than the column), after its job
    // record, summaries and diary were written.
    lines[2].ReceiptNumber = QString(21, QLatin1Char('7'));
    EXPECT_ANY_THROW(SaveToDatabase(lines));
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(TimeSheetSave, TheAreaOfALineIsItsCropsElseThePaddocks)
{
    EXPECT_DOUBLE_EQ(GetPaddockOrCroppedArea(CF::PdkTop, CF::SeasonNew, QStringLiteral("A")), 60);
    EXPECT_DOUBLE_EQ(GetPaddockOrCroppedArea(CF::PdkTop, CF::SeasonNew, QStringLiteral("#")), 90);
    EXPECT_DOUBLE_EQ(GetPaddockOrCroppedArea(CF::PdkTop, QStringLiteral("1999"), QStringLiteral("A")), 90);
    EXPECT_DOUBLE_EQ(GetPaddockOrCroppedArea(4242, CF::SeasonNew, QStringLiteral("A")), 0);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// A 500-line sheet saved in a child killed at spread-out moments: reopened, the client file holds every line's job
// and labour rows or none of them.
TEST_F(TimeSheetSave, ASaveKilledAnywhereLeavesTheWholeSheetOrNone)
{
    const QList<TLine> lines = TimeSheetLines::Sheet(500);
    dbUtil::CloseAllDatabases();
    const char *rows = "SELECT (SELECT Count(*) FROM ManuRecs WHERE JobNo > 3000) + (SELECT Count(*) FROM MachRecs WHERE "
                       "JobNo > 3000) + (SELECT Count(*) FROM LabrRecs WHERE LabrID IN (901, 902, 903))";
    const char *clear = "DELETE FROM ManuRecs WHERE JobNo > 3000; DELETE FROM MachRecs WHERE JobNo > 3000; DELETE "
                        "FROM LabrRecs WHERE LabrID IN (901, 902, 903)";
    // The whole save, timed, gives the rows to expect and the span to kill in.
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(KilledChild::RunKilledAfter(0, [&] { SaveToDatabase(lines); }));
    const long span = long(clock.nsecsElapsed() / 1000);
    const long long whole = KilledChild::Read(ClientFile(), rows, clear);
    ASSERT_EQ(whole, 1000);
    constexpr int Runs = 8;
    int killed = 0;
    for (int run = 1; run <= Runs; ++run) {
        const bool finished = KilledChild::RunKilledAfter(span * run / (Runs + 1), [&] { SaveToDatabase(lines); });
        killed += finished ? 0 : 1;
        const long long found = KilledChild::Read(ClientFile(), rows, clear);
        EXPECT_TRUE(found == 0 || found == whole) << "run " << run << ": " << found << " of " << whole;
        if (finished) {
            EXPECT_EQ(found, whole) << run;
        }
    }
    EXPECT_GT(killed, 0) << "no run was cut short";
}

} // namespace

// The vine rows chosen for the sheet's lines live in the work database under each line's row job number: moved to
// another line, copied for a split line, dropped with or without their labour rows, and cleared.
TEST_F(TimeSheetSave, VineRowSelectionsFollowTheirLines)
{
    const QString work = QStringLiteral("VekWorkLocal");
    for (const char *row : {"-1, 10, 1, 1", "-1, 10, 2, 2", "-1, 11, 1, 3"})
        Exec(QStringLiteral("INSERT INTO JobRowRecs (JobNo, PdkID, PerennialID, RowID, IsSelected) VALUES (%1, 1)")
                 .arg(QLatin1String(row)),
             work);
    Exec(QStringLiteral("INSERT INTO LabrRowRecs (JobNo, PdkID, PerennialID, RowID, LabrID) VALUES (-5, 10, 1, 1, 7)"),
         work);
    const auto rows = [] {
        return QueryRows(QStringLiteral("SELECT JobNo, PdkID, PerennialID FROM JobRowRecs ORDER BY JobNo, PdkID, "
                                        "PerennialID"),
                         true);
    };
    TimeSheet::MoveRowSelection(-1, -5, 10, 1);
    EXPECT_EQ(rows(), (QStringList{"-5|10|1", "-1|10|2", "-1|11|1"}));
    TimeSheet::MoveRowSelection(-1, -5, 10, 0);
    EXPECT_EQ(rows(), (QStringList{"-5|10|1", "-5|10|2", "-1|11|1"}));
    TimeSheet::CopyRowSelection(-5, -6, 10, 2);
    EXPECT_EQ(rows(), (QStringList{"-6|10|2", "-5|10|1", "-5|10|2", "-1|11|1"}));
    TimeSheet::DropRowSelection(-5, false);
    EXPECT_EQ(rows(), (QStringList{"-6|10|2", "-1|11|1"}));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LabrRowRecs"), work), QStringLiteral("1"));
    TimeSheet::DropRowSelection(-5, true);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM LabrRowRecs"), work), QStringLiteral("0"));
    TimeSheet::ClearRowSelections();
    EXPECT_EQ(rows(), QStringList());
}
