/*
 * Describes the sections of the quality assurance register and runs the database work behind them.
 * A section number picks a table, its columns and its order, and the same number decides the pick
 * lists, tools, defaults and checks before posting. For machines, the service basis and interval
 * come from the machine's type and are combined with hours, odometer readings or dates to give the
 * next service. Treatment labour is read from LabrRecs, mirrored in a work table and written back
 * as a whole set. The remaining functions list what went into a silo, clear a record's chemical
 * rows and keep the service and product list.
 */
#include "vek/machinery/QARegister.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"

#include <QMap>

#include <algorithm>
#include <cmath>
#include <memory>

namespace QARegister {

namespace {

// JobNo settles the order of records on the same day. MakeSections copies this string, so Section
// must not be called from another static initialiser, which could run before this one.
const QString Newest = QStringLiteral("TheDate DESC, JobNo DESC");

// A section's number is its position in this list, so the order has to agree with the qa
// constants; insert or move an entry only together with them. Column names must be real fields of
// the section's table. Approved vendors have no date column and are therefore ordered by JobNo
// alone.
QList<TSectionInfo> MakeSections()
{
    return {
        {QStringLiteral("Quality Assurance Document Register"), QStringLiteral("DocReg"),
         {{QStringLiteral("DocType"), QStringLiteral("Document~Type"), ckPick, 16},
          {QStringLiteral("DocName"), QStringLiteral("Document~Name"), ckText, 30},
          {QStringLiteral("Code"), QStringLiteral("Code"), ckText, 14},
          {QStringLiteral("TheDate"), QStringLiteral("Date of~Certification"), ckDate, 12},
          {QStringLiteral("AmendedDate1"), QStringLiteral("Date~Amended #1"), ckDate, 11},
          {QStringLiteral("AmendedDate2"), QStringLiteral("Date~Amended #2"), ckDate, 11},
          {QStringLiteral("AmendedDate3"), QStringLiteral("Date~Amended #3"), ckDate, 11},
          {QStringLiteral("AmendedDate4"), QStringLiteral("Date~Amended #4"), ckDate, 11}},
         Newest},
        {QStringLiteral("Quality Assurance Corrective Action Records"), QStringLiteral("CorrectiveActionRec"),
         {{QStringLiteral("TheDate"), QStringLiteral("Date"), ckDate, 11},
          {QStringLiteral("Cause"), QStringLiteral("Incident Cause~and Details"), ckMemo, 30},
          {QStringLiteral("Action"), QStringLiteral("Corrective~Action Taken"), ckMemo, 30},
          {QStringLiteral("IsQSChanged"), QStringLiteral("Quality~system~changed"), ckBoolean, 8},
          {QStringLiteral("SignedByID"), QStringLiteral("Signed~By"), ckStaff, 18}},
         Newest},
        {QStringLiteral("Quality Assurance Approved Vendor Records"), QStringLiteral("ApprovedSuppRec"),
         {{QStringLiteral("ServiceProdID"), QStringLiteral("Service / Product"), ckService, 24},
          {QStringLiteral("SupplierID"), QStringLiteral("Vendor"), ckVendor, 24},
          {QStringLiteral("Justification"), QStringLiteral("Justification"), ckMemo, 36}},
         QStringLiteral("JobNo DESC")},
        {QStringLiteral("Quality Assurance Training Records"), QStringLiteral("TrainingRec"),
         {{QStringLiteral("TheDate"), QStringLiteral("Date"), ckDate, 11},
          {QStringLiteral("TraineeID"), QStringLiteral("Trainee~(Staff)"), ckStaff, 18},
          {QStringLiteral("Activity"), QStringLiteral("Activity"), ckText, 30},
          {QStringLiteral("ConductedByID"), QStringLiteral("Conducted~By"), ckVendor, 18},
          {QStringLiteral("SignedByID"), QStringLiteral("Signed~By"), ckStaff, 18}},
         Newest},
        {QStringLiteral("Quality Assurance Grain Storage && Treatment Records"), QStringLiteral("InvChemRecs"),
         {{QStringLiteral("Year"), QStringLiteral("Season"), ckText, 7},
          {QStringLiteral("HarvDestID"), QStringLiteral("Storage Silo"), ckSilo, 18},
          {QStringLiteral("TheDate"), QStringLiteral("Treatment~Date"), ckDate, 11},
          {QStringLiteral("PcWater"), QStringLiteral("Moisture~Content %"), ckNumber, 10},
          {QStringLiteral("Chems"), QStringLiteral("Chemical~Applications"), ckChemicals, 20},
          {QStringLiteral("LabrID"), QStringLiteral("Signed~By"), ckStaff, 18}},
         Newest},
        {QStringLiteral("Quality Assurance Sealed Storage Maintenance Records"), QStringLiteral("MaintenanceRec"),
         {{QStringLiteral("TheDate"), QStringLiteral("Date"), ckDate, 11},
          {QStringLiteral("HarvDestID"), QStringLiteral("Storage Silo"), ckSilo, 18},
          {QStringLiteral("PressureTest"), QStringLiteral("PressureTest"), ckBoolean, 10},
          {QStringLiteral("RubberSeals"), QStringLiteral("RubberSeals"), ckBoolean, 10},
          {QStringLiteral("CracksInWall"), QStringLiteral("CracksInWall"), ckBoolean, 10},
          {QStringLiteral("CracksInSealant"), QStringLiteral("CracksInSealant"), ckBoolean, 10},
          {QStringLiteral("SignedByID"), QStringLiteral("Signed~By"), ckStaff, 18}},
         Newest},
        {QStringLiteral("Quality Assurance Unsealed Storage Maintenance Records"), QStringLiteral("UnsealedStorage"),
         {{QStringLiteral("TheDate"), QStringLiteral("Date"), ckDate, 11},
          {QStringLiteral("HarvDestID"), QStringLiteral("Silo"), ckSilo, 16},
          {QStringLiteral("Notes"), QStringLiteral("Notes"), ckMemo, 24},
          {QStringLiteral("Checked"), QStringLiteral("Hygiene Checked~(eg Mould)"), ckBoolean, 12},
          {QStringLiteral("ClearChem"),
           QStringLiteral("Site Cleaned (eg Clear of Chemicals,~Seed and Other Contaminates)"), ckBoolean, 20},
          {QStringLiteral("CoverChecked"), QStringLiteral("Cover Quality~Checked"), ckBoolean, 10},
          {QStringLiteral("CoverChems"), QStringLiteral("Cover treated~with Chemicals"), ckChemicals, 16},
          {QStringLiteral("CheckStage"), QStringLiteral("Check~Stage"), ckPick, 12},
          {QStringLiteral("LabrID"), QStringLiteral("Signed~By"), ckStaff, 18}},
         Newest},
        {QStringLiteral("Machinery Quality Assurance Records"), QStringLiteral("MachineryQARecs"),
         {{QStringLiteral("TheDate"), QStringLiteral("Date"), ckDate, 11},
          {QStringLiteral("MethodID"), QStringLiteral("Machine"), ckMachine, 20},
          {QStringLiteral("Action"), QStringLiteral("Action"), ckPick, 22},
          {QStringLiteral("Notes"), QStringLiteral("Details~Of Action"), ckMemo, 24},
          {QStringLiteral("OdometerStart"), QStringLiteral("Current~Odometer"), ckNumber, 10},
          {QStringLiteral("IntervalBasis"), QStringLiteral("Repair~Interval Basis"), ckComputed, 19},
          {QStringLiteral("NextServiceDue"), QStringLiteral("Next Service~Due"), ckComputed, 12},
          {QStringLiteral("Cost"), QStringLiteral("Cost"), ckNumber, 10},
          {QStringLiteral("LabourID"), QStringLiteral("Who~By?"), ckStaff, 18}},
         Newest},
        {QStringLiteral("Water Source Monitoring Records"), QStringLiteral("PumpMonRecs"),
         {{QStringLiteral("TheDate"), QStringLiteral("Date"), ckDate, 11},
          {QStringLiteral("PumpID"), QStringLiteral("Water Source"), ckPump, 20},
          {QStringLiteral("Reading"), QStringLiteral("Reading"), ckNumber, 10},
          {QStringLiteral("Notes"), QStringLiteral("Details~Of Action"), ckMemo, 36}},
         Newest},
    };
}

// Gives null for a field the dataset lacks, which NewRecord relies on for URI. The other callers
// use the result at once, so their fields must exist.
TField *F(TDataSet *DataSet, const char *Name)
{
    return DataSet->FindField(QLatin1String(Name));
}

// The current client as a value ready for binding, read anew on each call so that a change of
// client takes effect.
QVariant Client()
{
    return AppContext::CurrentClientID;
}

} // namespace

// The list is built on the first call and kept, so the returned reference stays valid for the rest
// of the run. A number outside the list raises before it can be used as an index.
const TSectionInfo &Section(int Section)
{
    static const QList<TSectionInfo> sections = MakeSections();
    if (Section < 0 || Section >= sections.size())
        throw Exception(QStringLiteral("Quality assurance section %1 does not exist").arg(Section));
    return sections[Section];
}

QString Caption(int Section)
{
    // The function needs its qualifier here because the parameter of the same name hides it. The
    // title is copied, so the stored one keeps its doubled ampersand.
    QString title = QARegister::Section(Section).Title;
    return title.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

// With horticulture, grain storage opens the document register instead; other sections open as
// asked.
int OpenedSection(int Section, bool Horticulture)
{
    return Horticulture && Section == qaGrainStorage ? qaDocuments : Section;
}

// Table and order are put into the text because they cannot be bound as values; both come from the
// fixed list. Approved vendors, for instance, give SELECT * FROM ApprovedSuppRec ORDER BY JobNo
// DESC.
QString SelectSQL(int Section)
{
    const TSectionInfo &s = QARegister::Section(Section);
    return QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(s.Table, s.OrderBy);
}

// Pairs a caption with the value that goes with it: document types use their own text, the other
// two lists use numbers. A field without a pick list gives an empty list.
QList<TPickItem> PickItems(int Section, const QString &Field, bool Scheduling)
{
    if (Section == qaDocuments && Field == QLatin1String("DocType"))
        return {{QStringLiteral("Records"), QStringLiteral("Records")},
                {QStringLiteral("System"), QStringLiteral("System")},
                {QStringLiteral("Work Procedures"), QStringLiteral("Work Procedures")}};
    if (Section == qaUnsealedStorage && Field == QLatin1String("CheckStage"))
        return {{QStringLiteral("Pre-Filling"), 0}, {QStringLiteral("Post-Filling"), 1}};
    if (Section == qaMachinery && Field == QLatin1String("Action")) {
        // These numbers are fixed by other code: 3 is the service that Schedule and
        // EarlierServiceOdometer look for, and 0 is left free because CheckBeforePost takes it as
        // no action.
        QList<TPickItem> items{{QStringLiteral("Calibration"), 1},
                               {QStringLiteral("Cleaning"), 2},
                               {QStringLiteral("Maintenance - Service"), 3},
                               {QStringLiteral("Update Odometer Reading"), 4},
                               {QStringLiteral("Repairs"), 5}};
        // Removes by position, not by value: index 3 is the odometer update, whose value is 4. The
        // remaining values are 1, 2, 3 and 5. Adding an entry before it means changing this index.
        if (!Scheduling)
            items.removeAt(3);
        return items;
    }
    return {};
}

QString ToolsItemCaption(int Item)
{
    switch (Item) {
    case tiMachinery:
        return QStringLiteral("Maintain Machinery List...");
    case tiStaff:
        return QStringLiteral("Maintain Staff and Contractors...");
    case tiSilos:
        return QStringLiteral("Maintain Storage Silos...");
    case tiVendors:
        return QStringLiteral("Maintain Vendors...");
    default:
        return QStringLiteral("Maintain Service / Product Type...");
    }
}

bool ToolsButtonVisible(int Section)
{
    return Section != qaDocuments && Section != qaWaterSources;
}

// The range tests rely on the order of the sections. Silos apply to grain storage and the sealed
// and unsealed maintenance sections; the staff range runs from training through machinery and so
// takes those in as well. An unknown item is not visible.
bool ToolsItemVisible(int Section, int Item)
{
    switch (Item) {
    case tiSilos:
        return Section >= qaGrainStorage && Section <= qaUnsealedStorage;
    case tiVendors:
        return Section == qaApprovedVendors || Section == qaTraining;
    case tiStaff:
        return Section == qaDocuments || Section == qaCorrectiveActions ||
               (Section >= qaTraining && Section <= qaMachinery);
    case tiServices:
        return Section == qaApprovedVendors;
    case tiMachinery:
        return Section == qaMachinery;
    }
    return false;
}

// Each item owns the bit of its number, and a mask of 0 means no restriction rather than nothing
// enabled. Mask 5 enables items 0 and 2 only. Item must be a valid shift count for an int.
bool ToolsItemEnabled(int Mask, int Item)
{
    return Mask == 0 || (Mask & (1 << Item)) != 0;
}

// Fills a record the caller has already put into insert mode; nothing is posted here. Every
// section's table must have JobNo and ClientID, while URI is filled only where the table has it.
void NewRecord(int Section, TDataSet *DataSet, TDateTime Today)
{
    F(DataSet, "JobNo")->SetAsInteger(Formulae::GetNextPrimaryID());
    F(DataSet, "ClientID")->SetAsInteger(AppContext::CurrentClientID);
    if (TField *uri = F(DataSet, "URI"))
        uri->SetAsString(URI::GenerateURI());
    // Approved vendor records carry no date. For the rest the time of day is cut off, so the date
    // is a whole day.
    if (Section != qaApprovedVendors)
        F(DataSet, "TheDate")->SetAsDateTime(std::floor(Today));
    // The cost fields start at 0, so a new treatment has numbers in them before any chemical or
    // labour is entered.
    if (Section == qaGrainStorage)
        for (const char *name : {"ChemCst", "LabourCst", "TotCst"})
            F(DataSet, name)->SetAsFloat(0);
}

// Name is meant to be the text CheckBeforePost returned.
QString MissingValueText(const QString &Name)
{
    return QStringLiteral("Please specify the %1 before proceeding.").arg(Name);
}

// Returns the caption of the first missing field, or an empty string when the record may be
// posted. It also writes to the record, the year for unsealed storage and the hours for machinery,
// so call it while the dataset can still be edited.
QString CheckBeforePost(int Section, TDataSet *DataSet, bool Scheduling)
{
    switch (Section) {
    case qaGrainStorage: {
        bool ok = false;
        // The season must be a whole year: 2019 passes, also with spaces around it, but 2018/19
        // does not convert and is reported as missing. The trimmed text is used only for the test.
        const int year = F(DataSet, "Year")->AsString().trimmed().toInt(&ok);
        if (!ok || year < 1)
            return QStringLiteral("Season");
        if (F(DataSet, "HarvDestID")->AsInteger() < 1)
            return QStringLiteral("Storage Silo");
        return {};
    }
    case qaUnsealedStorage:
        if (F(DataSet, "TheDate")->IsNull())
            return QStringLiteral("Date");
        // This section has no season column, so the year is taken from the date. The null test
        // above must come first.
        F(DataSet, "Year")->SetAsString(SysUtils::FormatDateTime(QStringLiteral("yyyy"), F(DataSet, "TheDate")->AsDateTime()));
        if (F(DataSet, "HarvDestID")->AsInteger() < 1)
            return QStringLiteral("Storage Silo");
        return {};
    case qaMachinery:
        if (F(DataSet, "MethodID")->IsNull() || F(DataSet, "MethodID")->AsInteger() == 0)
            return QStringLiteral("Machine");
        if (F(DataSet, "Action")->IsNull() || F(DataSet, "Action")->AsInteger() == 0)
            return QStringLiteral("Action");
        // By now the machine is known to be set. Only a machine serviced by hours gets its total
        // recorded, and it is the total at the time of posting.
        if (Scheduling) {
            const int method = F(DataSet, "MethodID")->AsInteger();
            if (MachineService(method).Basis == ibHours)
                F(DataSet, "Hours")->SetAsFloat(MachineTotalHours(method));
        }
        return {};
    default:
        return {};
    }
}

// ---- Machinery service schedule

TMachineService MachineService(int MethodID)
{
    // Returned with its defaults when the machine is not found, and with only the name set when
    // the machine has no type.
    TMachineService s;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT WorkList.Method, MachineryTypes.ServiceIntervalType, MachineryTypes.ServiceInterval, "
                       "MachineryTypes.MachineryTypeID FROM WorkList LEFT JOIN MachineryTypes ON "
                       "WorkList.MachineryTypeID = MachineryTypes.MachineryTypeID WHERE WorkList.MethodID = :Method"),
        {{QStringLiteral("Method"), MethodID}});
    if (q->Eof())
        return s;
    s.Name = q->FieldByName(QStringLiteral("Method"))->AsString();
    // The left join keeps a machine whose type is missing, with null in the type's columns.
    // Testing the joined key here keeps those nulls from being read as basis 0 and interval 0.
    if (q->FieldByName(QStringLiteral("MachineryTypeID"))->IsNull())
        return s;
    s.Basis = q->FieldByName(QStringLiteral("ServiceIntervalType"))->AsInteger();
    s.Interval = q->FieldByName(QStringLiteral("ServiceInterval"))->AsInteger();
    return s;
}

// The captions match those of MachineryTypes::BasisName, so change both together.
QString BasisText(int Basis)
{
    switch (Basis) {
    case ibHours:
        return QStringLiteral("Hours Worked");
    case ibOdometer:
        return QStringLiteral("Odometer Increments");
    case ibDays:
        return QStringLiteral("Days");
    default:
        return {};
    }
}

// Adds up the machine's MachRecs hours whose PABRID is 0; rows with another PABRID are left out.
double MachineTotalHours(int MethodID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SUM(Hours) FROM MachRecs WHERE (MachRecs.MethodID = :Method) AND (MachRecs.PABRID = 0)"),
        {{QStringLiteral("Method"), MethodID}});
    return q->Eof() ? 0 : q->Field(0)->AsFloat();
}

// Counts only services with a lower JobNo, so a later service does not change what an older row
// shows. The result is the highest reading among them, not necessarily the most recent.
double EarlierServiceOdometer(int MethodID, int JobNo)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT MAX(OdometerStart) FROM MachineryQARecs WHERE MethodID = :Method AND Action = 3 AND "
                       "JobNo < :Job"),
        {{QStringLiteral("Method"), MethodID}, {QStringLiteral("Job"), JobNo}});
    return q->Eof() ? 0 : q->Field(0)->AsFloat();
}

QVariant HighestOdometer(int MethodID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT MAX(OdometerStart) FROM MachineryQARecs WHERE MethodID = :Method"),
        {{QStringLiteral("Method"), MethodID}});
    // MAX over no rows still returns a row, holding null, so the null test is what detects a
    // machine without readings. The empty result lets a caller tell that from a reading of 0.
    if (q->Eof() || q->Field(0)->IsNull())
        return {};
    return q->Field(0)->AsFloat();
}

// Works from its arguments alone, without the database; ScheduleFor collects them. NextDueValue is
// set only for the odometer basis, while hours and days fill just the text.
TScheduleCells Schedule(const TScheduleRow &Row, const TMachineService &Service, double TotalHours,
                        double EarlierOdometer)
{
    TScheduleCells c;
    c.Basis = BasisText(Service.Basis);
    c.Odometer = Service.Basis == ibOdometer ? SysUtils::FloatToStr(Row.Odometer) : QStringLiteral("N/A");
    switch (Service.Basis) {
    case ibHours:
        // Only a service row shows a due value on this basis. The total is rounded down first:
        // 1234.7 hours with an interval of 250 gives 1484.
        if (Row.Action == 3)
            c.NextDue = SysUtils::IntToStr(qint64(std::floor(TotalHours)) + Service.Interval);
        break;
    case ibOdometer:
        // A service with a reading counts from that reading: 12000 with an interval of 10000 gives
        // 22000. Other rows, and a service without a reading, count from the earlier service, so
        // an earlier reading of 8000 gives 18000 and none gives just the interval.
        if (Row.Action == 3 && Row.Odometer > 0)
            c.NextDueValue = Row.Odometer + Service.Interval;
        else
            c.NextDueValue = EarlierOdometer + Service.Interval;
        c.NextDue = SysUtils::FloatToStr(c.NextDueValue);
        break;
    case ibDays:
        // The interval is added as days to the service's own date, without its time of day. Rows
        // that are not a service stay blank.
        if (Row.Action == 3)
            c.NextDue = SysUtils::DateToStr(std::floor(Row.TheDate) + Service.Interval);
        break;
    default:
        break;
    }
    return c;
}

// Gathers what Schedule needs for one row. The hours and odometer queries run only for the basis
// that uses them; the other figure is passed as 0 and not looked at.
TScheduleCells ScheduleFor(const TScheduleRow &Row)
{
    const TMachineService service = MachineService(Row.MethodID);
    const double hours = service.Basis == ibHours ? MachineTotalHours(Row.MethodID) : 0;
    const double earlier = service.Basis == ibOdometer ? EarlierServiceOdometer(Row.MethodID, Row.JobNo) : 0;
    return Schedule(Row, service, hours, earlier);
}

// Only builds the text, with blank lines between its parts. Whether the reading exceeds the
// schedule is for the caller to decide.
QString OdometerWarning(double Reading, const QString &Machine, double Scheduled)
{
    return QStringList{QStringLiteral("The currently entered Odometer reading of ..."), QString(),
                       SysUtils::FloatToStr(Reading), QString(), QStringLiteral("for the Machine ... "), QString(),
                       QLatin1Char('"') + Machine + QLatin1Char('"'), QString(),
                       QStringLiteral("exceeds the next scheduled service value of ..."), QString(),
                       SysUtils::FloatToStr(Scheduled)}
        .join(QLatin1Char('\n'));
}

// The upper limit for a reading. A highest reading of 10000 with the next service at 15000 allows
// up to 40000. Without a due value the fixed limit applies.
double OdometerMaximum(double Highest, double NextDue)
{
    return NextDue > 0 ? Highest + 2 * NextDue : 99999999;
}

// Moves the date forward only. An earlier calibration entered late leaves the stored date alone,
// and a machine with none takes the day given.
void UpdateLastCalibrationDate(int MethodID, TDateTime TheDate)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE WorkList SET LastCalibrationDate = :Day WHERE MethodID = :Method AND "
                                        "(LastCalibrationDate IS NULL OR LastCalibrationDate < :Day)"),
                         {{QStringLiteral("Day"), int(std::floor(TheDate))}, {QStringLiteral("Method"), MethodID}});
}

// ---- Grain treatment labour

namespace {

// Merges the rows of one labourer into one, in order of first appearance, keeping the key and URI
// of the first. The rate is the highest of the single rows, not the average: 2 hours for 50 and 3
// hours for 90 give 5 hours, 140 and a rate of 30.
QList<TLabourRow> SummedLabour(TovQuery &q)
{
    QList<TLabourRow> rows;
    // Maps a labourer to the position of their row in the list. Positions stay valid as the list
    // grows, which references would not.
    QMap<int, int> at;
    for (q.First(); !q.Eof(); q.Next()) {
        const int labourer = q.FieldByName(QStringLiteral("LabrID"))->AsInteger();
        const double hours = q.FieldByName(QStringLiteral("HoursWorked"))->AsFloat();
        const double cost = q.FieldByName(QStringLiteral("TotalCost"))->AsFloat();
        if (!at.contains(labourer)) {
            at.insert(labourer, int(rows.size()));
            rows.append({q.FieldByName(QStringLiteral("WorkRecsKey"))->AsInteger(), labourer, 0, 0, 0,
                         q.FieldByName(QStringLiteral("URI"))->AsString()});
        }
        TLabourRow &r = rows[at.value(labourer)];
        r.HoursWorked += hours;
        r.TotalCost += cost;
        // Rows without hours still add their cost but set no rate, which also avoids dividing by
        // zero.
        if (hours > 0)
            r.Rate = std::max(r.Rate, cost / hours);
    }
    return rows;
}

} // namespace

// The order by AutoRecID decides which of a labourer's rows comes first, and so which URI the
// merged row keeps.
QList<TLabourRow> ReadTreatmentLabour(int WorkRecsKey)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT WorkRecsKey, LabrID, HoursWorked, TotalCost, URI FROM LabrRecs WHERE WorkRecsKey = :Key "
                       "ORDER BY AutoRecID"),
        {{QStringLiteral("Key"), WorkRecsKey}});
    return SummedLabour(*q);
}

// Empties the whole work table, not just the rows of this key, so it holds the labour of one
// treatment at a time. Key 0 stands for a treatment without labour and simply leaves the table
// empty.
void MirrorTreatmentLabour(int WorkRecsKey)
{
    const QList<TLabourRow> rows = WorkRecsKey ? ReadTreatmentLabour(WorkRecsKey) : QList<TLabourRow>();
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM LabrRecsWork"), {}, dbUtil::CurrentWorkAlias);
    for (const TLabourRow &r : rows)
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrRecsWork (ClientID, WorkRecsKey, LabrId, Rate, HoursWorked, "
                                            "TotalCost, URI) VALUES (:Client, :Key, :Labr, :Rate, :Hours, :Cost, :URI)"),
                             {{QStringLiteral("Client"), Client()},
                              {QStringLiteral("Key"), r.WorkRecsKey},
                              {QStringLiteral("Labr"), r.LabrID},
                              {QStringLiteral("Rate"), r.Rate},
                              {QStringLiteral("Hours"), r.HoursWorked},
                              {QStringLiteral("Cost"), r.TotalCost},
                              {QStringLiteral("URI"), r.URI}},
                             dbUtil::CurrentWorkAlias);
}

// Reads back from the work table. Unlike ReadTreatmentLabour it merges nothing and takes the rate
// as stored there.
QList<TLabourRow> MirroredLabour(int WorkRecsKey)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT WorkRecsKey, LabrId AS LabrID, HoursWorked, TotalCost, Rate, URI FROM LabrRecsWork "
                       "WHERE WorkRecsKey = :Key"),
        {{QStringLiteral("Key"), WorkRecsKey}}, dbUtil::CurrentWorkAlias);
    QList<TLabourRow> rows;
    for (q->First(); !q->Eof(); q->Next())
        rows.append({q->FieldByName(QStringLiteral("WorkRecsKey"))->AsInteger(),
                     q->FieldByName(QStringLiteral("LabrID"))->AsInteger(),
                     q->FieldByName(QStringLiteral("HoursWorked"))->AsFloat(),
                     q->FieldByName(QStringLiteral("TotalCost"))->AsFloat(),
                     q->FieldByName(QStringLiteral("Rate"))->AsFloat(), q->FieldByName(QStringLiteral("URI"))->AsString()});
    return rows;
}

// The given rows replace all labour of the treatment, so an empty list removes it. Deletion and
// inserts share a transaction, so that a failed insert does not cost the old rows. Rate is not
// written; the next read derives it from cost and hours.
void ReplaceTreatmentLabour(int WorkRecsKey, const QList<TLabourRow> &Rows)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM LabrRecs WHERE WorkRecsKey = :Key"),
                             {{QStringLiteral("Key"), WorkRecsKey}});
        for (const TLabourRow &r : Rows)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrRecs (ClientID, WorkRecsKey, LabrID, HoursWorked, "
                                                "TotalCost, URI) VALUES (:Client, :Key, :Labr, :Hours, :Cost, :URI)"),
                                 {{QStringLiteral("Client"), Client()},
                                  {QStringLiteral("Key"), WorkRecsKey},
                                  {QStringLiteral("Labr"), r.LabrID},
                                  {QStringLiteral("Hours"), r.HoursWorked},
                                  {QStringLiteral("Cost"), r.TotalCost},
                                  {QStringLiteral("URI"), r.URI.isEmpty() ? URI::GenerateURI() : r.URI}});
    });
}

// Clears the work table and the main table in two separate statements on two databases. Key 0
// means no treatment, and nothing is deleted for it.
void DeleteTreatmentLabour(int WorkRecsKey)
{
    if (WorkRecsKey == 0)
        return;
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM LabrRecsWork WHERE WorkRecsKey = :Key"),
                         {{QStringLiteral("Key"), WorkRecsKey}}, dbUtil::CurrentWorkAlias);
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM LabrRecs WHERE WorkRecsKey = :Key"),
                         {{QStringLiteral("Key"), WorkRecsKey}});
}

// Lists harvest deliveries first and then inventory, both as rows of five cells that start with
// the source. An unreadable season such as 2018/19, or no silo, gives an empty list without a
// query.
QList<QStringList> DeliveredVarieties(const QString &Season, int HarvDestID)
{
    QList<QStringList> rows;
    bool ok = false;
    const int year = Season.trimmed().toInt(&ok);
    if (!ok || HarvDestID <= 0)
        return rows;
    // DISTINCT turns many loads from one place into a single row. The left joins keep a delivery
    // whose crop or variety is not found, with those cells empty.
    std::unique_ptr<TovQuery> harvest = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT PaddockList.Farm, PaddockList.Pdk, CropNames.CropName, CropVarieties.Variety "
                       "FROM ((HarvRecs LEFT JOIN PaddockList ON HarvRecs.PdkID = PaddockList.PdkID) LEFT JOIN "
                       "CropNames ON HarvRecs.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON "
                       "HarvRecs.VarietyID = CropVarieties.VarietyID WHERE HarvRecs.Year = :Season AND "
                       "HarvRecs.HarvDestID = :Silo AND (HarvRecs.PABRID = 0 OR HarvRecs.PABRID IS NULL) ORDER BY "
                       "PaddockList.Farm, PaddockList.Pdk, CropNames.CropName, CropVarieties.Variety"),
        {{QStringLiteral("Season"), QString::number(year)}, {QStringLiteral("Silo"), HarvDestID}});
    for (harvest->First(); !harvest->Eof(); harvest->Next())
        rows.append({QStringLiteral("Harvest Deliveries"), harvest->Field(0)->AsString(), harvest->Field(1)->AsString(),
                     harvest->Field(2)->AsString(), harvest->Field(3)->AsString()});
    // The season becomes a calendar year from 1 January up to, but not including, the next 1
    // January, so an entry with a time of day on 31 December 2019 still belongs to 2019.
    std::unique_ptr<TovQuery> stored = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT DISTINCT CropNames.CropName, CropVarieties.Variety FROM (Inventory INNER JOIN "
                       "CropVarieties ON Inventory.VarietyID = CropVarieties.VarietyID) LEFT JOIN CropNames ON "
                       "CropVarieties.CropID = CropNames.CropID WHERE Inventory.LocID = :Silo AND Inventory.TheDate >= "
                       ":First AND Inventory.TheDate < :Next ORDER BY CropNames.CropName, CropVarieties.Variety"),
        {{QStringLiteral("Silo"), HarvDestID},
         {QStringLiteral("First"), int(SysUtils::EncodeDate(year, 1, 1))},
         {QStringLiteral("Next"), int(SysUtils::EncodeDate(year + 1, 1, 1))}});
    // Inventory has no farm or Pdk to show, so two empty cells keep the crop and variety in the
    // same columns as above.
    for (stored->First(); !stored->Eof(); stored->Next())
        rows.append({QStringLiteral("Inventory"), QString(), QString(), stored->Field(0)->AsString(),
                     stored->Field(1)->AsString()});
    return rows;
}

// Ampersands in the silo's name are doubled because a label would otherwise take one as the mark
// of a shortcut key. When Any is false the text ends after the colon.
QString DeliveredVarietiesLabel(const QString &Silo, bool Any)
{
    return QStringLiteral("Crop Varieties delivered into Inventory Storage : %1")
        .arg(Any ? QString(Silo).replace(QLatin1Char('&'), QStringLiteral("&&")) : QString());
}

// ---- Detail rows

QString DetailTable(int Section)
{
    // Only the two sections with chemical rows have a detail table; the empty name tells
    // DeleteDetailRows to do nothing.
    if (Section == qaGrainStorage)
        return QStringLiteral("InvChemRecsDet");
    if (Section == qaUnsealedStorage)
        return QStringLiteral("UnsealedStorageDet");
    return {};
}

void DeleteDetailRows(int Section, int JobNo)
{
    const QString table = DetailTable(Section);
    if (table.isEmpty())
        return;
    // The table name is one of the two above, never typed.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const dbUtil::TBoundValues job{{QStringLiteral("Job"), JobNo}};
        // The targets and batches are found through the detail rows, so those rows must be deleted
        // last. Removing them first would leave the subqueries empty and the linked records
        // behind.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ChemRecsTgt WHERE ChemRecsKey IN (SELECT ChemRecsKey FROM %1 "
                                            "WHERE JobNo = :Job AND ChemRecsKey IS NOT NULL)")
                                 .arg(table),
                             job);
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ChemRecsBatch WHERE BatchID IN (SELECT BatchID FROM %1 WHERE "
                                            "JobNo = :Job AND BatchID IS NOT NULL)")
                                 .arg(table),
                             job);
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 WHERE JobNo = :Job").arg(table), job);
    });
}

// Three chemicals give (3 Selected). A count of 0 or less gives the literal word in brackets, not
// a blank.
QString ChemicalsSummary(int Count)
{
    return Count > 0 ? QStringLiteral("(%1 Selected)").arg(Count) : QStringLiteral("(space)");
}

// ---- Services and products

QList<TServiceProduct> ServiceProducts()
{
    // Limited to the current client and sorted by name; the two fields are read by position, so
    // keep the order of the columns.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ServiceProdID, ServiceProd FROM ServiceProdList WHERE ClientID = :Client ORDER BY "
                       "ServiceProd"),
        {{QStringLiteral("Client"), Client()}});
    QList<TServiceProduct> list;
    for (q->First(); !q->Eof(); q->Next())
        list.append({q->Field(0)->AsInteger(), q->Field(1)->AsString()});
    return list;
}

// Returns the message to show, or an empty string when the name is free. AddServiceProduct and
// RenameServiceProduct do not check for themselves, so ask here first. ExceptID is the entry being
// renamed, which may keep its own name.
QString ServiceNameTaken(const QString &Name, int ExceptID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ServiceProdID FROM ServiceProdList WHERE ClientID = :Client AND ServiceProdID <> :Except "
                       "AND ") +
            dbUtil::SameNameCondition(QStringLiteral("ServiceProd"), QStringLiteral("Param")),
        {{QStringLiteral("Client"), Client()},
         {QStringLiteral("Except"), ExceptID},
         {QStringLiteral("Param"), SysUtils::LeftChars(Name, 40)}});
    if (q->Eof())
        return {};
    return QStringLiteral("Service / Product Name\n\n\"%1\" already exists\n\nPlease try again.").arg(Name);
}

// Returns the new key so that the caller can select the entry. The name is cut to 40 characters,
// the same length ServiceNameTaken compares, so two longer names that differ only after the
// fortieth count as the same.
int AddServiceProduct(const QString &Name)
{
    const int id = Formulae::GetNextPrimaryID();
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ServiceProdList (ServiceProdID, ClientID, ServiceProd, URI) VALUES "
                                        "(:ID, :Client, :Name, :URI)"),
                         {{QStringLiteral("ID"), id},
                          {QStringLiteral("Client"), Client()},
                          {QStringLiteral("Name"), SysUtils::LeftChars(Name, 40)},
                          {QStringLiteral("URI"), URI::GenerateURI()}});
    return id;
}

// Only the name changes. Approved vendor records refer to the entry by its key and so show the new
// name without being touched.
void RenameServiceProduct(int ServiceProdID, const QString &Name)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ServiceProdList SET ServiceProd = :Name WHERE ServiceProdID = :ID"),
                         {{QStringLiteral("ID"), ServiceProdID}, {QStringLiteral("Name"), SysUtils::LeftChars(Name, 40)}});
}

// Also deletes every approved vendor record for the service, so warn the user before calling.
// Those records go first and in the same transaction, so none is left pointing at a missing
// service.
void DeleteServiceProduct(int ServiceProdID)
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const dbUtil::TBoundValues id{{QStringLiteral("ID"), ServiceProdID}};
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ApprovedSuppRec WHERE ServiceProdID = :ID"), id);
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ServiceProdList WHERE ServiceProdID = :ID"), id);
    });
}

} // namespace QARegister
