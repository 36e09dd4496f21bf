/*
 * Turns typed hours into job, cost and labour records, and looks after the vine rows picked for
 * them in the meantime. An entry is checked with CheckLine and can be spread over areas by
 * SplitOverAreas; SaveToDatabase then stores the collected lines. For each line SaveLine reads the
 * person and the method's rates, lets CostsOf work out the money, and writes a ManuRecs or
 * MachRecs row plus a LabrRecs row joined by one new key. Row selections wait in the work database
 * under a line's RowJobNo, and SaveJobRows carries them over to the real JobNo once the lines are
 * written.
 */
#include "vek/machinery/TimeSheet.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PADiary.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"

#include <QMap>

#include <cmath>

namespace TimeSheet {

namespace {

// Each number is used both as a position in the TRecsIDSet and as the list number for
// MarkListChanged, so it has to agree with both.
constexpr int ManuRecsID = 6, MachRecsID = 10;
// A separate numbering from the one above: a manual task is 6 as a record kind but 9 as an
// activity.
constexpr int ManualActivity = 9, MachineryActivity = 12;

// Drops the time of day, so 45000.75 becomes 45000. Period checks and the stored date go through
// this, which keeps a time part from pushing a date over a boundary.
double Day(TDateTime Date)
{
    return std::floor(Date);
}

// Letter case does not matter. An empty type would count as per hour here, which is why ReadRates
// turns empty types into "A" first.
bool PerArea(const QString &CostType)
{
    return CostType.compare(QStringLiteral("A"), Qt::CaseInsensitive) == 0;
}

// Zero and negative keys become a null variant, so the column holds NULL and not a number that
// looks like a key.
QVariant KeyOrNull(int Key)
{
    return Key > 0 ? QVariant(Key) : QVariant();
}

// Gives the method's four rates with their types, and its own operation through MachOpID. For an
// unknown method the defaults come back: all rates 0, types "A", operation 0.
TRates ReadRates(int MethodID, int &MachOpID)
{
    TRates rates;
    MachOpID = 0;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT WorkCost, WorkCostType, Contract, ContractCostType, Labour, LabourCostType, Fuel, "
                       "FuelCostType, MachOpID FROM WorkList WHERE MethodID = :ID"),
        {{QStringLiteral("ID"), MethodID}});
    if (q->Eof())
        return rates;
    auto type = [&](const char *Field) {
        const QString text = q->FieldByName(QLatin1String(Field))->AsString();
        return text.isEmpty() ? QStringLiteral("A") : text;
    };
    rates.WorkCost = q->FieldByName(QStringLiteral("WorkCost"))->AsFloat();
    rates.Contract = q->FieldByName(QStringLiteral("Contract"))->AsFloat();
    rates.Labour = q->FieldByName(QStringLiteral("Labour"))->AsFloat();
    rates.Fuel = q->FieldByName(QStringLiteral("Fuel"))->AsFloat();
    rates.WorkCostType = type("WorkCostType");
    rates.ContractCostType = type("ContractCostType");
    rates.LabourCostType = type("LabourCostType");
    rates.FuelCostType = type("FuelCostType");
    MachOpID = q->FieldByName(QStringLiteral("MachOpID"))->AsInteger();
    return rates;
}

// The person's hourly rate and kind; a person missing from the list counts as staff without a rate.
void ReadPerson(int LabrID, double &HourlyRate, bool &Staff)
{
    HourlyRate = 0;
    Staff = true;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT HourlyRate, Staff FROM LabrlistBrowse WHERE LabrID = :ID"), {{QStringLiteral("ID"), LabrID}});
    if (q->Eof())
        return;
    HourlyRate = q->FieldByName(QStringLiteral("HourlyRate"))->AsFloat();
    Staff = q->FieldByName(QStringLiteral("Staff"))->AsBoolean();
}

// Makes several dependent writes without a transaction of its own, so it relies on the one
// SaveToDatabase opens; an error in any of them must reach that caller.
void SaveLine(const TLine &Line)
{
    const double area = Line.Area, hours = Line.Hours;
    double rate = 0;
    bool staff = true;
    ReadPerson(Line.EmployeeID, rate, staff);
    const int key = Formulae::GetNextPrimaryID();
    // The new key goes into WorkRecsKey for staff or ContractRecsKey for a contractor, and the
    // other column stays NULL. The labour record below stores the same key for both kinds of
    // person.
    const QVariant workKey = staff ? KeyOrNull(key) : QVariant();
    const QVariant contractKey = staff ? QVariant() : KeyOrNull(key);
    int methodOp = 0;
    // MachineID holds a WorkList MethodID for manual tasks as well as for machines.
    const TRates rates = ReadRates(Line.MachineID, methodOp);
    const bool manual = Line.TaskTypeID == ttManualTask;
    const TCosts costs = CostsOf(manual, area, hours, rates, rate, staff);
    const int day = int(Day(Line.TheDate));
    // The parameters both INSERT statements share. TotCst is built from the per-area cost, so a
    // line with area 0 has a total of 0 here while its labour record still carries PersonCost.
    const dbUtil::TBoundValues common = {
        {QStringLiteral("Client"), MultiClient::CurrentClientID},
        {QStringLiteral("JobNo"), Line.JobNo},
        {QStringLiteral("PdkID"), Line.PdkID},
        {QStringLiteral("Year"), Line.Season},
        {QStringLiteral("CropCode"), Line.CropCode},
        {QStringLiteral("Area"), area},
        {QStringLiteral("TheDate"), day},
        {QStringLiteral("MethodID"), Line.MachineID},
        {QStringLiteral("Hours"), hours},
        {QStringLiteral("Contract"), costs.ContractPerArea},
        {QStringLiteral("Labour"), costs.LabourPerArea},
        {QStringLiteral("TotCst"), costs.CostPerArea * area},
        {QStringLiteral("ContractKey"), contractKey},
        {QStringLiteral("WorkKey"), workKey},
        {QStringLiteral("URI"), URI::GenerateURI()},
    };
    dbUtil::TBoundValues values = common;
    if (manual) {
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO ManuRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, MethodID, "
                           "Hours, Contract, Labour, TotCst, ContractRecsKey, WorkRecsKey, YrPercent, YearPCID, "
                           "PABRID, URI) VALUES (:Client, :JobNo, :PdkID, :Year, :CropCode, :Area, :TheDate, "
                           ":MethodID, :Hours, :Contract, :Labour, :TotCst, :ContractKey, :WorkKey, 100, 0, 0, :URI)"),
            values);
    } else {
        // MachRecs has three more columns than ManuRecs. AllOperations (-1) is only a choice on
        // the screen, so the method's own operation is stored in its place.
        values << std::pair<QString, QVariant>(QStringLiteral("MachOpID"),
                                               Line.OperationID == AllOperations ? methodOp : Line.OperationID)
               << std::pair<QString, QVariant>(QStringLiteral("OHeads"), costs.WorkPerArea)
               << std::pair<QString, QVariant>(QStringLiteral("Fuel"), costs.FuelPerArea);
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO MachRecs (ClientID, JobNo, PdkID, [Year], CropCode, Area, TheDate, MachOpID, "
                           "MethodID, Hours, OHeads, Contract, Labour, Fuel, TotCst, ContractRecsKey, WorkRecsKey, "
                           "YrPercent, YearPCID, PABRID, URI) VALUES (:Client, :JobNo, :PdkID, :Year, :CropCode, "
                           ":Area, :TheDate, :MachOpID, :MethodID, :Hours, :OHeads, :Contract, :Labour, :Fuel, "
                           ":TotCst, :ContractKey, :WorkKey, 100, 0, 0, :URI)"),
            values);
    }
    // Only the kind of the table just written is set. The update comes after the INSERT and inside
    // the same transaction, so it is undone with the record if a later line fails.
    dbRecs::TRecsIDSet kinds;
    kinds.set(manual ? ManuRecsID : MachRecsID);
    PadWizGlobals::UpdateCostsAndDiaryForRecord(manual ? ManualActivity : MachineryActivity, Line.PdkID, Line.Season,
                                                false, kinds, area, Line.CropCode, Line.TheDate);
    // The labour record takes the full hours and the person's own cost, not the per-area figures.
    // An empty receipt number is stored as NULL.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, TotalCost, "
                                        "ReceiptNumber, URI) VALUES (:Client, :Key, :LabrID, :Hours, :Cost, "
                                        ":Receipt, :URI)"),
                         {{QStringLiteral("Client"), MultiClient::CurrentClientID},
                          {QStringLiteral("Key"), KeyOrNull(key)},
                          {QStringLiteral("LabrID"), Line.EmployeeID},
                          {QStringLiteral("Hours"), hours},
                          {QStringLiteral("Cost"), costs.PersonCost},
                          {QStringLiteral("Receipt"),
                           Line.ReceiptNumber.isEmpty() ? QVariant() : QVariant(Line.ReceiptNumber)},
                          {QStringLiteral("URI"), URI::GenerateURI()}});
    PadGlobals::ValidatePAD(-1, 0, Line.TheDate);
}

// The chosen vine rows of every job: the rows of a job's later lines join its first line's, and the job's rows are
// written once with them all.
void SaveJobRows(const QList<TLine> &Lines)
{
    // The map is sorted by job number, so the separate list keeps the jobs in the order in which
    // their first lines appear.
    QMap<int, int> firstRows; // JobNo -> the first line's RowJobNo
    QList<int> order;
    for (const TLine &line : Lines) {
        // A line without a job number or without a row selection has nothing to carry over.
        if (line.JobNo <= 0 || line.RowJobNo <= 0)
            continue;
        const auto it = firstRows.constFind(line.JobNo);
        if (it == firstRows.constEnd()) {
            firstRows.insert(line.JobNo, line.RowJobNo);
            order << line.JobNo;
        } else if (*it != line.RowJobNo) {
            // This has to be finished for every line before the loop below writes the jobs. With
            // job 50 on lines whose RowJobNo is 7, 8 and 9, the rows of 8 and 9 are renumbered to
            // 7, and the job is then written once from 7.
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE JobRowRecs SET JobNo = :To WHERE JobNo = :From"),
                                 {{QStringLiteral("To"), *it}, {QStringLiteral("From"), line.RowJobNo}},
                                 dbUtil::CurrentWorkAlias);
        }
    }
    // UpdateJobRowDetails takes no arguments, so the job is described to it through the shared
    // wizard data, set afresh for each job. The last job's values remain there afterwards.
    TWizardData &job = WizardData();
    for (int jobNo : order) {
        job.JobNo = jobNo;
        job.RowsJobNo = firstRows.value(jobNo);
        job.EntryRowCount = 1;
        PadGlobals::UpdateJobRowDetails();
    }
}

} // namespace

// The two deletes are independent: a failure in the first does not keep the second from running.
void ClearRowSelections()
{
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM JobRowRecs"));
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM LabrRowRecs"));
}

void DropRowSelection(int RowJobNo, bool AlsoLabour)
{
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM JobRowRecs WHERE JobNo = %1").arg(RowJobNo));
    if (AlsoLabour)
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM LabrRowRecs WHERE JobNo = %1").arg(RowJobNo));
}

// Touches JobRowRecs only; rows in LabrRowRecs keep their old number.
void MoveRowSelection(int FromRowJobNo, int ToRowJobNo, int PdkID, int PerennialID)
{
    QString sql = QStringLiteral("UPDATE JobRowRecs SET JobNo = :To WHERE JobNo = :From AND PdkID = :Pdk");
    dbUtil::TBoundValues values = {
        {QStringLiteral("To"), ToRowJobNo}, {QStringLiteral("From"), FromRowJobNo}, {QStringLiteral("Pdk"), PdkID}};
    // The parameter is bound only when its condition is in the statement. With 0 the rows of every
    // perennial on the paddock are taken.
    if (PerennialID > 0) {
        sql += QStringLiteral(" AND PerennialID = :Per");
        values << std::pair<QString, QVariant>(QStringLiteral("Per"), PerennialID);
    }
    dbUtil::ExecBoundSQL(sql, values, dbUtil::CurrentWorkAlias);
}

// One INSERT ... SELECT on the same table: everything but JobNo is carried over, the selected mark
// included. Rows already under NewRowJobNo are not removed first.
void CopyRowSelection(int OldRowJobNo, int NewRowJobNo, int PdkID, int PerennialID)
{
    QString sql = QStringLiteral(
        "INSERT INTO JobRowRecs (JobNo, PdkID, PerennialID, SectionID, RowID, SectionNumber, RowNumber, "
        "VineSpace, RowSpacing, PlantsPerMetre, AArea, PerennialArea, IsSelected) SELECT :New, PdkID, "
        "PerennialID, SectionID, RowID, SectionNumber, RowNumber, VineSpace, RowSpacing, PlantsPerMetre, AArea, "
        "PerennialArea, IsSelected FROM JobRowRecs WHERE JobNo = :Old AND PdkID = :Pdk");
    dbUtil::TBoundValues values = {
        {QStringLiteral("New"), NewRowJobNo}, {QStringLiteral("Old"), OldRowJobNo}, {QStringLiteral("Pdk"), PdkID}};
    if (PerennialID > 0) {
        sql += QStringLiteral(" AND PerennialID = :Per");
        values << std::pair<QString, QVariant>(QStringLiteral("Per"), PerennialID);
    }
    dbUtil::ExecBoundSQL(sql, values, dbUtil::CurrentWorkAlias);
}

// DayOfWeek counts from Sunday = 1, so 2 is Monday. The result lies 7 to 13 days back: a Monday
// gives exactly 7, a Wednesday 9 and a Sunday 13.
TDateTime DefaultPeriodStart(TDateTime Today)
{
    TDateTime start = Day(Today) - 7;
    while (SysUtils::DayOfWeek(start) != 2)
        start -= 1;
    return start;
}

// Compares whole days: with Start 100 and End 100.5 the result is 101, while an End of 101.75 is
// returned as it is, time included.
TDateTime PeriodEndFor(TDateTime Start, TDateTime End)
{
    return Day(End) < Day(Start) + 1 ? Day(Start) + 1 : End;
}

// Because the times are dropped, a Date of 100.9 still falls within a period that ends at 100.0.
bool InPeriod(TDateTime Date, TDateTime Start, TDateTime End)
{
    return Day(Date) >= Day(Start) && Day(Date) <= Day(End);
}

// Eight hours over areas of 30 and 10 become lines of 6 and 2 hours. The shares are not rounded,
// so they add up to the entry's hours. An empty area list gives no lines.
QList<TLine> SplitOverAreas(const TLine &Entry, const QList<TAreaPart> &Areas, int JobNo,
                            const std::function<int()> &NewRowJobNo)
{
    double total = 0;
    for (const TAreaPart &a : Areas)
        total += a.WorkedArea;
    QList<TLine> lines;
    for (int i = 0; i < Areas.size(); ++i) {
        const TAreaPart &a = Areas[i];
        TLine line = Entry;
        // Called once for each area after the first, so every line can have its own row selection
        // although they share the job number.
        if (i > 0 && NewRowJobNo)
            line.RowJobNo = NewRowJobNo();
        line.JobNo = JobNo;
        line.PdkID = a.PdkID;
        line.FarmPaddock = a.FarmPaddock;
        // "#" is the code for no particular crop, also the default in TLine; a blank code is
        // stored as "#" and both are shown as "None".
        line.CropCode = a.CropCode.isEmpty() ? QStringLiteral("#") : a.CropCode;
        line.Crop = a.CropCode.isEmpty() || a.CropCode == QLatin1String("#") ? QStringLiteral("None") : a.Crop;
        line.Area = a.WorkedArea;
        line.PerennialID = a.PerennialID;
        // The total is tested to avoid dividing by zero; when the worked areas add up to 0, each
        // line gets the entry's full hours.
        const double share = Areas.size() >= 2 && total > 0 ? a.WorkedArea / total : 1;
        line.Hours = Entry.Hours * share;
        lines << line;
    }
    return lines;
}

double HourTotal(const QList<TLine> &Lines, int EmployeeID)
{
    double total = 0;
    for (const TLine &line : Lines)
        if (line.EmployeeID == EmployeeID)
            total += line.Hours;
    return total;
}

// Returns at the first fault, so the order of the tests decides which one is reported. The texts
// are tested for blanks only; their values are not examined.
TLineFault CheckLine(const TLineInputs &In, TDateTime Start, TDateTime End)
{
    auto blank = [](const QString &Text) { return Text.trimmed().isEmpty(); };
    if (blank(In.Employee))
        return vfEmployee;
    if (blank(In.DateText))
        return vfDate;
    // A typed date that could not be read arrives as 0, which lies before any present-day period,
    // so it is reported as outside the period and not as missing.
    if (!InPeriod(In.Date, Start, End))
        return vfDateOutsidePeriod;
    if (blank(In.Season))
        return vfSeason;
    if (blank(In.HoursText))
        return vfHours;
    // With an area list the paddocks and crops come from the list, so these two boxes may be
    // empty.
    if (!In.HasAreaList) {
        if (blank(In.Paddock))
            return vfPaddock;
        if (blank(In.Crop))
            return vfCrop;
    }
    if (blank(In.TaskType))
        return vfTaskType;
    if (In.OperationEnabled && blank(In.Operation))
        return vfOperation;
    if (blank(In.Machine))
        return vfMachine;
    return vfNone;
}

// Meant for a real fault: vfNone would get the missing-inputs text too.
QString FaultMessage(TLineFault Fault, TDateTime Start, TDateTime End)
{
    if (Fault == vfDateOutsidePeriod)
        return QStringLiteral("Dates must be between %1 and %2")
            .arg(SysUtils::DateToStr(Day(Start)), SysUtils::DateToStr(Day(End)));
    return QStringLiteral("Missing inputs: All details must be specified  before saving");
}

// Example for staff on a machine: area 10, 4 hours, 25 an hour, labour 5 per area, work 30 per
// hour, fuel 2 per area. The person's 100 replaces the method's 50, giving 10 per area; work is 30
// x 4 / 10 = 12, fuel 2, so CostPerArea is 24 and PersonCost 100.
TCosts CostsOf(bool Manual, double Area, double Hours, const TRates &Rates, double HourlyRate, bool Staff)
{
    TCosts c;
    const double a = Area, h = Hours;
    c.LabourTotal = Rates.Labour * (PerArea(Rates.LabourCostType) ? a : h);
    c.ContractTotal = Rates.Contract * (PerArea(Rates.ContractCostType) ? a : h);
    const double person = HourlyRate * h;
    // The small margin treats a product that is practically zero as no rate, which leaves the
    // method's own total standing.
    if (person > 0.000001) {
        if (Staff)
            c.LabourTotal = person;
        else
            c.ContractTotal = person;
    }
    // Area 0 gives per-area values of 0 in place of a division by zero. The totals are kept, as
    // PersonCost is taken from them.
    c.LabourPerArea = a == 0 ? 0 : c.LabourTotal / a;
    c.ContractPerArea = a == 0 ? 0 : c.ContractTotal / a;
    // Only the side that matches the person is kept, so the work is not charged as both labour and
    // contract.
    if (Staff) {
        c.ContractTotal = 0;
        c.ContractPerArea = 0;
    } else {
        c.LabourTotal = 0;
        c.LabourPerArea = 0;
    }
    // Manual tasks carry no work or fuel cost. A per-hour rate is spread over the area: rate x
    // hours / area.
    if (!Manual && a != 0) {
        c.WorkPerArea = PerArea(Rates.WorkCostType) ? Rates.WorkCost : Rates.WorkCost * h / a;
        c.FuelPerArea = PerArea(Rates.FuelCostType) ? Rates.Fuel : Rates.Fuel * h / a;
    }
    c.CostPerArea = c.WorkPerArea + c.FuelPerArea + c.ContractPerArea + c.LabourPerArea;
    c.PersonCost = Global::RoundTo2Decimals(Staff ? c.LabourTotal : c.ContractTotal);
    return c;
}

// A CropStats row decides even when its area is 0; the paddock is asked only when there is no such
// row.
double GetPaddockOrCroppedArea(int PdkID, const QString &Season, const QString &CropCode)
{
    try {
        std::unique_ptr<TovQuery> crop = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT Area FROM CropStats WHERE PdkID = :Pdk AND [Year] = :Year AND CropCode = :Code"),
            {{QStringLiteral("Pdk"), PdkID}, {QStringLiteral("Year"), Season}, {QStringLiteral("Code"), CropCode}});
        if (!crop->Eof())
            return crop->Field(0)->AsFloat();
        std::unique_ptr<TovQuery> paddock = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT AArea FROM PdkStats WHERE PdkID = :Pdk"), {{QStringLiteral("Pdk"), PdkID}});
        if (!paddock->Eof())
            return paddock->Field(0)->AsFloat();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TTimeSheetForm.GetPaddockOrCroppedArea()"));
    }
    return 0;
}

// The row step waits until all lines are written, since it has to see every line of a job before
// merging their selections.
void SaveToDatabase(const QList<TLine> &Lines)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (const TLine &line : Lines)
            SaveLine(line);
        if (PadGlobals::RowTrackingOn())
            SaveJobRows(Lines);
    });
    // Reached only when the save went through, as a failure raises above. Both lists are marked,
    // whichever kinds the lines had.
    ListRefresh::MarkListChanged(ManuRecsID);
    ListRefresh::MarkListChanged(MachRecsID);
    // The selections are deleted only after a successful save. Errors are ignored here because the
    // jobs are already stored.
    if (PadGlobals::RowTrackingOn()) {
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM JobRowRecs"));
        dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM LabrRowRecs"));
    }
}

} // namespace TimeSheet
