// A week of hours through the program itself: on the demonstration data of a fresh home folder, made a horticulture
// dataset with a member of staff, a contractor, a manual task and a machine, the main window's "Time Sheet Quick
// Add..." takes a manual line each for the staff member and the contractor and a machine line split over three
// areas, and saves them; the stored job, labour and diary rows are checked.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

namespace {

int DayNumber(int Day)
{
    return int(QDate(1899, 12, 30).daysTo(QDate(2026, 3, Day)));
}

QString Money(double Value)
{
    return QString::number(Value, 'f', 2);
}

// The people and methods the journey adds, and the demonstration data's areas it works (arable or cropped).
constexpr int Sam = 9001, Con = 9002;
constexpr double SamRate = 30;
constexpr double PruningContract = 40;                              // per area unit
constexpr double SlasherWork = 12, SlasherFuel = 6;                 // per area unit, per hour
constexpr double RiverFlat = 64.5, TopRidge = 118;                  // the crops of 2026
constexpr double HomePaddock = 38, LucerneFlat = 25, CreekBlock = 80; // whole paddocks

TEST(TimeSheetJourney, AWeekOfHoursIsSavedAsPaddockJobsWithTheirLabour)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    // The time sheet belongs to the horticulture editions: the program runs as the viticulture edition.
    const QString program = CopyViticultureProgram(home.path());
    ASSERT_TRUE(StartViticultureDemo(home.path(), answers, program));
    // A viticulture dataset, its people and work methods.
    for (const char *sql :
         {"INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, HourlyRate) VALUES (9001, 'Sam Staff', "
          "-1, -1, 2, 30)",
          "INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, HourlyRate) VALUES (9002, 'Con "
          "Tractor', -1, 0, 2, 0)",
          "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, WorkCost, WorkCostType, Contract, "
          "ContractCostType, Labour, LabourCostType, Fuel, FuelCostType, IsCurrent, Manual) VALUES (2, 9101, "
          "'Pruning', 0, 0, 'A', 40, 'A', 20, 'T', 0, 'A', -1, -1)",
          "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, WorkCost, WorkCostType, Contract, "
          "ContractCostType, Labour, LabourCostType, Fuel, FuelCostType, IsCurrent, Manual) VALUES (2, 9102, "
          "'Slasher', 0, 12, 'A', 55, 'T', 25, 'T', 6, 'T', -1, 0)"})
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;

    const QString line = QStringLiteral("btnAdd edDate=%1/03/2026 cbSeason=2026 edHours=%2 %3cbTaskType=%4 "
                                        "cbMachine=%5 %6btnSaveLine ");
    const QString sheet =
        QStringLiteral("TimeSheetForm: edStartDate=02/03/2026 cbEmployee=Sam%20Staff ") +
        line.arg(QStringLiteral("03"), QStringLiteral("8"), QStringLiteral("cbPaddock=Riverside%20:%20River%20Flat "),
                 QStringLiteral("Manual%20Task"), QStringLiteral("Pruning"), QString()) +
        line.arg(QStringLiteral("04"), QStringLiteral("10"), QString(), QStringLiteral("Machinery%20Operation"),
                 QStringLiteral("Slasher"), QStringLiteral("btnAreas ")) +
        QStringLiteral("cbEmployee=Con%20Tractor ") +
        line.arg(QStringLiteral("05"), QStringLiteral("6"), QStringLiteral("cbPaddock=Hilltop%20:%20Top%20Ridge "),
                 QStringLiteral("Manual%20Task"), QStringLiteral("Pruning"), QString()) +
        QStringLiteral("grab btnSaveExit");
    const QString areas = QStringLiteral("AreaPanelForm: pgSourceAreas=1 moUnCroppedAreas=Riverside\\Home%20Paddock "
                                         "moUnCroppedAreas=Riverside\\Lucerne%20Flat "
                                         "moUnCroppedAreas=Hilltop\\Creek%20Block btOK");
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), answers, {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,TimeSheetQuickAdd1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), sheet + QStringLiteral("; ") + areas},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/timesheet-%1.png")}},
        program);
    ASSERT_TRUE(ScriptedRunDone(run, 2));

    // The manual lines: the staff member at his rate (labour), the contractor at the task's contract rate.
    EXPECT_EQ(Rows(data, QStringLiteral(
                             "SELECT p.Pdk, r.CropCode, r.Area, CAST(r.TheDate AS INTEGER), r.Hours, "
                             "printf('%.2f', r.Contract), printf('%.4f', r.Labour), printf('%.2f', r.TotCst), l.LabrID, "
                             "printf('%.2f', l.TotalCost) FROM ManuRecs r JOIN PdkStats p ON p.PdkID = r.PdkID JOIN "
                             "LabrRecs l ON l.WorkRecsKey = coalesce(r.WorkRecsKey, r.ContractRecsKey) WHERE "
                             "r.MethodID = 9101 ORDER BY r.TheDate")),
              QStringList({QStringLiteral("River Flat|A|64.5|%1|8.0|0.00|%2|%3|%4|%3")
                               .arg(DayNumber(3))
                               .arg(SamRate * 8 / RiverFlat, 0, 'f', 4)
                               .arg(Money(SamRate * 8))
                               .arg(Sam),
                           QStringLiteral("Top Ridge|A|118.0|%1|6.0|%2|0.0000|%3|%4|%3")
                               .arg(DayNumber(5))
                               .arg(Money(PruningContract))
                               .arg(Money(PruningContract * TopRidge))
                               .arg(Con)}));

    // The machine line split over three whole paddocks by area, under one job number: hours by share, work per
    // area unit, fuel per hour spread over the area, the staff member's rate for the labour; Creek Block's share is
    // on its canola of the season.
    const double total = HomePaddock + LucerneFlat + CreekBlock;
    QStringList machine;
    for (const auto &[paddock, area] : {std::pair(QStringLiteral("Creek Block"), CreekBlock),
                                        std::pair(QStringLiteral("Home Paddock"), HomePaddock),
                                        std::pair(QStringLiteral("Lucerne Flat"), LucerneFlat)}) {
        const double hours = 10 * area / total, labour = SamRate * hours;
        const double perArea = SlasherWork + SlasherFuel * hours / area + labour / area;
        machine << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                       .arg(paddock)
                       .arg(paddock == QLatin1String("Creek Block") ? QStringLiteral("A") : QStringLiteral("#"))
                       .arg(DayNumber(4))
                       .arg(hours, 0, 'f', 4)
                       .arg(Money(perArea * area))
                       .arg(Sam)
                       .arg(Money(labour))
                       .arg(1);
    }
    EXPECT_EQ(Rows(data, QStringLiteral(
                             "SELECT p.Pdk, r.CropCode, CAST(r.TheDate AS INTEGER), printf('%.4f', r.Hours), "
                             "printf('%.2f', r.TotCst), l.LabrID, printf('%.2f', l.TotalCost), "
                             "(SELECT COUNT(DISTINCT JobNo) FROM MachRecs WHERE MethodID = 9102) FROM MachRecs r JOIN "
                             "PdkStats p ON p.PdkID = r.PdkID JOIN LabrRecs l ON l.WorkRecsKey = r.WorkRecsKey WHERE "
                             "r.MethodID = 9102 ORDER BY p.Pdk")),
              machine);
    // The activities diary holds the days of the jobs.
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT CAST(TheDate AS INTEGER), coalesce(ManuRecs, 0) <> 0, coalesce(MachRecs, 0) <> 0 "
                                        "FROM PA_Diary "
                                        "WHERE TheDate BETWEEN %1 AND %2 ORDER BY TheDate")
                             .arg(DayNumber(3))
                             .arg(DayNumber(5))),
              QStringList({QStringLiteral("%1|1|0").arg(DayNumber(3)), QStringLiteral("%1|0|1").arg(DayNumber(4)),
                           QStringLiteral("%1|1|0").arg(DayNumber(5))}));
}

// A member of staff kept as a contact (the contacts hold the staff and contractors once the old staff list was moved
// into them) is offered by the time sheet, and the hours typed for them are priced at their rate under their key.
TEST(TimeSheetJourney, AStaffContactIsOfferedAndItsHoursAreSavedAtItsRate)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    const QString program = CopyViticultureProgram(home.path());
    ASSERT_TRUE(StartViticultureDemo(home.path(), answers, program));
    constexpr int Kim = 9201;
    for (const char *sql :
         {"INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, Contact_First_Name, Contact_Surname, IsCurrent, "
          "Is_Staff, Is_Contractor, HourlyRate) VALUES (9201, 2, 'Kim O''Neil', 'Kim', 'O''Neil', -1, -1, 0, 28)",
          "INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, IsCurrent, Is_Staff, Is_Contractor, Is_Vendor) "
          "VALUES (9202, 2, 'Seed Co', -1, 0, 0, -1)",
          "INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, WorkCost, WorkCostType, Contract, "
          "ContractCostType, Labour, LabourCostType, Fuel, FuelCostType, IsCurrent, Manual) VALUES (2, 9101, "
          "'Pruning', 0, 0, 'A', 40, 'A', 20, 'T', 0, 'A', -1, -1)"})
        ASSERT_EQ(Rows(data, QLatin1String(sql), true), QStringList()) << sql;

    const QString sheet = QStringLiteral(
        "TimeSheetForm: edStartDate=02/03/2026 cbEmployee=Kim%20O'Neil btnAdd edDate=03/03/2026 cbSeason=2026 "
        "edHours=5 cbPaddock=Riverside%20:%20River%20Flat cbTaskType=Manual%20Task cbMachine=Pruning btnSaveLine "
        "grab btnSaveExit");
    const TRun run = RunProgram(home.path(), answers, {QStringLiteral("/nosplash")},
                                {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DemoSwitch,TimeSheetQuickAdd1")},
                                 {QStringLiteral("VEK_SCRIPTED_DIALOGS"), sheet}},
                                program);
    ASSERT_TRUE(ScriptedRunDone(run, 1)) << run.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(data, QStringLiteral("SELECT l.LabrID, l.HoursWorked, printf('%.2f', l.TotalCost) FROM ManuRecs r "
                                        "JOIN LabrRecs l ON l.WorkRecsKey = coalesce(r.WorkRecsKey, r.ContractRecsKey) "
                                        "WHERE r.MethodID = 9101")),
              QStringList{QStringLiteral("%1|5.0|%2").arg(Kim).arg(Money(28 * 5))});
}

} // namespace
