#pragma once
// The people and work methods a time sheet is typed with, on a cropping client (CroppingFixture), and a sheet of
// any number of lines over them: staff and contractors, manual tasks and a machine, on the client's two current
// paddocks, each line a job of its own from job number 3001.

#include "tests/vek/support/CroppingFixture.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/TimeSheet.h"

#include <QList>

namespace TimeSheetLines {

// Sam (901, staff at 30), Con (902, contractor), Dee (903, contractor at 45); Pruning (801, a manual task) and
// Slasher (802, a machine of operation 21).
inline void AddPeopleAndMethods()
{
    for (const char *person : {"901, 'Sam', -1, -1, 1, 30", "902, 'Con', -1, 0, 1, 0", "903, 'Dee', -1, 0, 1, 45"})
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO LabrList (LabrID, LabrName, IsCurrent, Staff, ClientID, HourlyRate) "
                                       "VALUES (%1)")
                            .arg(QLatin1String(person)));
    for (const char *method : {"801, 'Pruning', 0, 0, 'A', 40, 'A', 20, 'T', 0, 'A', -1, -1",
                               "802, 'Slasher', 21, 12, 'A', 55, 'T', 25, 'T', 6, 'T', -1, 0"})
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO WorkList (ClientID, MethodID, Method, MachOpID, WorkCost, "
                                       "WorkCostType, Contract, ContractCostType, Labour, LabourCostType, Fuel, "
                                       "FuelCostType, IsCurrent, Manual) VALUES (1, %1)")
                            .arg(QLatin1String(method)));
}

inline TimeSheet::TLine Line(int Employee, int Method, int Task, int Pdk, const QString &Code, double Area,
                             double Hours, int JobNo, int Operation = TimeSheet::AllOperations)
{
    TimeSheet::TLine line;
    line.EmployeeID = Employee;
    line.MachineID = Method;
    line.TaskTypeID = Task;
    line.OperationID = Operation;
    line.PdkID = Pdk;
    line.CropCode = Code;
    line.Area = Area;
    line.Hours = Hours;
    line.JobNo = JobNo;
    line.TheDate = SysUtils::EncodeDate(2024, 5, 6) + 0.4;
    line.Season = CroppingFixture::SeasonNew;
    return line;
}

// Count lines over the week from 6 May 2024, taking the people, methods and paddocks in turn.
inline QList<TimeSheet::TLine> Sheet(int Count)
{
    namespace CF = CroppingFixture;
    QList<TimeSheet::TLine> lines;
    for (int i = 0; i < Count; ++i) {
        const bool machine = i % 3 == 2;
        TimeSheet::TLine line = Line(901 + i % 3, machine ? 802 : 801,
                                     machine ? TimeSheet::ttMachinery : TimeSheet::ttManualTask,
                                     i % 2 ? CF::PdkCreek : CF::PdkTop, i % 2 ? QStringLiteral("#") : QStringLiteral("A"),
                                     10 + i % 7, 1 + i % 8, 3001 + i);
        line.TheDate += i % 7;
        lines << line;
    }
    return lines;
}

} // namespace TimeSheetLines
