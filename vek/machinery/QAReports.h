#pragma once
// The quality-assurance reports' data: the report codes with the groups (register sections) that offer them, their
// views, filter fields and sorts, and the machinery maintenance schedule's cells per machine.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace QAReports {

struct TReportCode {
    int Code = 0;
    QString Entry;      // the list entry
    int Group = 0;      // the register section
    bool InAll = true;  // also offered for all groups (-1)
    QString View;
    QString FilterField;
    QStringList Sort;
};
const QList<TReportCode> &Codes();
// The reports offered for a group (-1: all groups), in code order: the grain treatments only for group 4 and not in
// the horticulture edition, the schedule only with maintenance scheduling.
QList<TReportCode> ReportList(int Group, bool Horticulture, bool Scheduling);
// Whether the report asks for dates: not the approved vendor reports (30 to 39) nor the schedule (81).
bool DatesShown(int Code);

// One machine's schedule cells. Basis 0 hours worked, 1 odometer increments, 2 days; Last is the largest hours,
// odometer or latest date of its service records; Current the machine's actual hours worked (budget rows are not
// work done), its odometer reading, or today.
struct TScheduleCells {
    QString Current;
    QString LastService;
    QString NextDue;
};
TScheduleCells ScheduleCells(int Basis, int Interval, double Last, double Current, TDateTime Now);
// The cells of a machine from its service records and actual machinery rows (its odometer reading given).
TScheduleCells MachineSchedule(int MethodID, int Basis, int Interval, double Odometer, TDateTime Now);

} // namespace QAReports
