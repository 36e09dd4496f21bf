#pragma once
// The time sheet's data: the lines of hours typed for staff and contractors, the period they must fall in, an entry
// split over several areas, and the save that turns every line into a paddock job (a manual-task or machinery
// record, the person's labour record, the summaries and diary, the chosen vine rows), all lines in one
// transaction of the client database.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

#include <functional>

namespace TimeSheet {

enum TTaskType : int { ttManualTask = 0, ttMachinery = 1 };
// The operation item that stands for every operation.
constexpr int AllOperations = -1;

// One line of the sheet (the columns of tbTimeSheet).
struct TLine {
    QString Employee;
    TDateTime TheDate = 0;
    QString Season;
    QString ReceiptNumber; // the screen never fills it
    double Hours = 0;
    // Display copies of the chosen area and crop; as long as the joined names make them.
    QString FarmPaddock;
    QString Crop;
    QString TaskType, Operation, Machine;
    int EmployeeID = 0;
    int PdkID = 0;
    QString CropCode = QStringLiteral("#");
    int OperationID = 0;
    int MachineID = 0;
    int TaskTypeID = ttManualTask;
    double Area = 0;
    int ProjectID = 0;
    int RowJobNo = 0;
    int PerennialID = 0;
    int JobNo = 0;
};

// ---- Period
// The default period's first day: a week before Today, stepped back to a Monday.
TDateTime DefaultPeriodStart(TDateTime Today);
// The period after its start was changed to Start: the end no earlier than Start + 1 day.
TDateTime PeriodEndFor(TDateTime Start, TDateTime End);
// Whether the day of Date lies within the period, both ends included.
bool InPeriod(TDateTime Date, TDateTime Start, TDateTime End);

// ---- Lines
// One area of an entry split over several areas.
struct TAreaPart {
    int PdkID = 0;
    QString FarmPaddock;
    QString CropCode;
    QString Crop; // the crop's text; "None" is written for the paddock as a whole
    double WorkedArea = 0;
    int PerennialID = 0;
};
// The lines of one entry over the areas, under one job number: each takes the area and its share of the hours
// (area / total with two or more areas and a total above 0, else all of them). The first keeps Entry's RowJobNo;
// NewRowJobNo gives the others theirs (with row selection; it may be empty).
QList<TLine> SplitOverAreas(const TLine &Entry, const QList<TAreaPart> &Areas, int JobNo,
                            const std::function<int()> &NewRowJobNo = {});
// The sum of the hours of the person's lines.
double HourTotal(const QList<TLine> &Lines, int EmployeeID);

// The check of a line before it is kept, in the screen's order; the first missing input, vfNone when complete.
enum TLineFault : int {
    vfNone,
    vfEmployee,
    vfDate,
    vfDateOutsidePeriod,
    vfSeason,
    vfHours,
    vfPaddock,
    vfCrop,
    vfTaskType,
    vfOperation,
    vfMachine,
};
// The texts of the line's boxes as the screen shows them; the date already read (0 when it does not read).
struct TLineInputs {
    QString Employee, DateText, Season, HoursText, Paddock, Crop, TaskType, Operation, Machine;
    TDateTime Date = 0;
    bool HasAreaList = false;
    bool OperationEnabled = true;
};
TLineFault CheckLine(const TLineInputs &Inputs, TDateTime Start, TDateTime End);
// The message of a fault: the period's for a date outside it, else the one for missing inputs.
QString FaultMessage(TLineFault Fault, TDateTime Start, TDateTime End);

// ---- Costs of a line
struct TRates {
    double WorkCost = 0, Contract = 0, Labour = 0, Fuel = 0;
    QString WorkCostType = QStringLiteral("A"), ContractCostType = QStringLiteral("A"),
            LabourCostType = QStringLiteral("A"), FuelCostType = QStringLiteral("A");
};
struct TCosts {
    double LabourTotal = 0, ContractTotal = 0;
    double LabourPerArea = 0, ContractPerArea = 0, WorkPerArea = 0, FuelPerArea = 0;
    double CostPerArea = 0;
    // What the person's labour record holds: the labour total for staff, the contract total for a contractor,
    // rounded half away from zero to cents.
    double PersonCost = 0;
};
// Every rate type other than "A" (per area unit) counts as per hour. The person's rate x hours, when above 0,
// replaces the method's labour (staff) or contract (contractor) total.
TCosts CostsOf(bool Manual, double Area, double Hours, const TRates &Rates, double HourlyRate, bool Staff);

// ---- Vine rows chosen for lines not yet saved (work database, with row tracking)
// Every line's chosen rows (JobRowRecs and LabrRowRecs) go. Errors are ignored.
void ClearRowSelections();
// The rows chosen under RowJobNo go: from both tables (AlsoLabour), or from JobRowRecs only. Errors are ignored.
void DropRowSelection(int RowJobNo, bool AlsoLabour = true);
// The rows chosen under FromRowJobNo on the paddock (and the perennial, when above 0) move to ToRowJobNo. Raises.
void MoveRowSelection(int FromRowJobNo, int ToRowJobNo, int PdkID, int PerennialID);
// The rows chosen under OldRowJobNo on the paddock (and the perennial, when above 0) are copied under NewRowJobNo.
// Raises.
void CopyRowSelection(int OldRowJobNo, int NewRowJobNo, int PdkID, int PerennialID);

// ---- Reading and saving (client database)
// The cropped area of the paddock's crop in the season, else the paddock's arable area, else 0. Errors go to the
// error trap and give 0.
double GetPaddockOrCroppedArea(int PdkID, const QString &Season, const QString &CropCode);
// Writes every line as a paddock job in one transaction (the caller's when one is open); raises after rolling its
// own transaction back.
void SaveToDatabase(const QList<TLine> &Lines);

} // namespace TimeSheet
