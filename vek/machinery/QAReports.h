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
// The entry of a code; raises for a code the table does not hold.
const TReportCode &CodeInfo(int Code);

// The step 2 list of a report: its caption ("Step &2 : " + caption) and where its names come from.
enum TStep2List { slDocumentTypes, slStaff, slServices, slVendors, slStorageSilos, slDestinations, slMachines, slPumps };
struct TStep2 {
    QString Caption;
    TStep2List List = slStaff;
};
TStep2 Step2(int Code);
// The three document types of the register.
QStringList DocumentTypes();
// The explanation above the lists.
QString Explanation(int Code);
// " Between <from> and <to>", in short dates.
QString Subtitle(TDateTime From, TDateTime To);
// The view's rows in the report's sort, limited to the dates when the report asks for them (never for 81).
QString ReportSQL(int Code, bool DatesShown, TDateTime From, TDateTime To);
// Whether a code runs a listing of its own (50, 70, 80, 81, 90); the others are standard reports of this name.
bool OwnListing(int Code);
QString StandardReportName(int Code);

// The chemicals on an unsealed storage record's cover.
struct TCoverChemical {
    QString Consumable;
    double Rate = 0;
    QString Unit;
};
QList<TCoverChemical> CoverChemicals(int JobNo);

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
