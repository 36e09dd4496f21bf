#pragma once
// The quality-assurance register: nine sections, each one client table edited in a grid. Here: the section
// descriptors (title, table, grid columns and headers, order), the Tools items by section and mask, the checks
// before a row posts, the machinery service schedule, the calibration date the work list keeps, the grain
// treatment's labour (mirrored in the work table while a treatment is current, written back in one transaction),
// the detail rows of the storage sections and the services and products list.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QVariant>

class TDataSet;

namespace QARegister {

enum TSection {
    qaDocuments = 0,
    qaCorrectiveActions = 1,
    qaApprovedVendors = 2,
    qaTraining = 3,
    qaGrainStorage = 4,
    qaSealedStorage = 5,
    qaUnsealedStorage = 6,
    qaMachinery = 7,
    qaWaterSources = 8
};

// How a column's cell is edited.
enum TColumnKind {
    ckText,
    ckDate,
    ckNumber,
    ckBoolean,
    ckMemo,     // through the notes editor, with LinkedDocuments_<field>
    ckStaff,    // LabrList
    ckVendor,   // InvSuppliers that are vendors
    ckSilo,     // on-farm harvest destinations
    ckMachine,  // current machines of the work list
    ckPump,     // current pumps
    ckService,  // ServiceProdList
    ckPick,     // fixed choices (PickItems)
    ckChemicals,// the chemicals picker's summary
    ckComputed  // read-only, worked out per row
};

struct TColumn {
    QString Field;
    QString Header; // "~" breaks the line
    TColumnKind Kind = ckText;
    int Width = 12;  // characters
};

struct TSectionInfo {
    QString Title; // "&&" shows one ampersand in the caption
    QString Table;
    QList<TColumn> Columns;
    QString OrderBy;
};

const TSectionInfo &Section(int Section);
// The title as a caption: "&&" reduced to "&".
QString Caption(int Section);
// The section opened: the horticulture edition has no grain storage, it opens the document register instead.
int OpenedSection(int Section, bool Horticulture);
// The statement the grid edits, newest first.
QString SelectSQL(int Section);

// Fixed choices of a column.
struct TPickItem {
    QString Text;
    QVariant Value;
};
QList<TPickItem> PickItems(int Section, const QString &Field, bool Scheduling);

// Tools items, by their bit in the mask.
enum TToolsItem { tiMachinery = 0, tiStaff = 1, tiSilos = 2, tiVendors = 3, tiServices = 4 };
QString ToolsItemCaption(int Item);
bool ToolsButtonVisible(int Section);
bool ToolsItemVisible(int Section, int Item);
// 0 enables every item, otherwise the item's bit.
bool ToolsItemEnabled(int Mask, int Item);

// Values a new row starts with.
void NewRecord(int Section, TDataSet *DataSet, TDateTime Today);
// Before a row posts: the name of the first missing value ("Season", "Storage Silo", "Date", "Machine", "Action"),
// empty when it may post; derived values (the unsealed check's year, a machine's worked hours) are set.
QString CheckBeforePost(int Section, TDataSet *DataSet, bool Scheduling);
QString MissingValueText(const QString &Name);

// ---- Machinery service schedule
enum TBasis { ibNone = -999, ibHours = 0, ibOdometer = 1, ibDays = 2 };
struct TMachineService {
    int Basis = ibNone;
    int Interval = 0;
    QString Name;
};
TMachineService MachineService(int MethodID);
QString BasisText(int Basis);
// Actual worked hours of the machine: planned (budget) rows are not counted.
double MachineTotalHours(int MethodID);
// The highest odometer reading of the machine's service records before JobNo (0 when none).
double EarlierServiceOdometer(int MethodID, int JobNo);
// The machine's highest recorded odometer reading; NULL when none.
QVariant HighestOdometer(int MethodID);

struct TScheduleRow {
    int MethodID = 0;
    int JobNo = 0;
    int Action = 0;
    TDateTime TheDate = 0;
    double Odometer = 0;
};
struct TScheduleCells {
    QString Odometer;  // "N/A" unless the basis is odometer increments
    QString Basis;
    QString NextDue;
    double NextDueValue = 0; // the odometer value due (odometer basis)
};
// The row's schedule cells; the reading is passed as the odometer cell's text when it applies.
TScheduleCells Schedule(const TScheduleRow &Row, const TMachineService &Service, double TotalHours,
                        double EarlierOdometer);
TScheduleCells ScheduleFor(const TScheduleRow &Row);
// The note shown when an odometer update passes the next scheduled service.
QString OdometerWarning(double Reading, const QString &Machine, double Scheduled);
// The maximum an odometer reading may take after the machine's highest reading.
double OdometerMaximum(double Highest, double NextDue);

// A calibration moves the machine's last calibration date on when it is later.
void UpdateLastCalibrationDate(int MethodID, TDateTime TheDate);

// ---- Grain treatment labour
struct TLabourRow {
    int WorkRecsKey = 0;
    int LabrID = 0;
    double HoursWorked = 0;
    double TotalCost = 0;
    double Rate = 0;
    QString URI;
};
// One row per labourer of the treatment: the first key and URI, the summed hours and cost, and the largest cost per
// hour of the rows with hours as the rate.
QList<TLabourRow> ReadTreatmentLabour(int WorkRecsKey);
// The work table's copy of a treatment's labour.
void MirrorTreatmentLabour(int WorkRecsKey);
QList<TLabourRow> MirroredLabour(int WorkRecsKey);
// Replaces the treatment's LabrRecs rows by these, in one transaction.
void ReplaceTreatmentLabour(int WorkRecsKey, const QList<TLabourRow> &Rows);
// Deletes the treatment's labour rows, work table and LabrRecs.
void DeleteTreatmentLabour(int WorkRecsKey);

// The varieties delivered into a silo in a season: actual harvest deliveries by farm, paddock, crop and variety,
// then inventory stored there in that calendar year; each row "Transactions", "Farm", "Paddock", "Crop",
// "Crop Variety".
QList<QStringList> DeliveredVarieties(const QString &Season, int HarvDestID);
// The label over them: the silo's name, ampersands doubled, when there are any.
QString DeliveredVarietiesLabel(const QString &Silo, bool Any);

// ---- Detail rows of the storage sections (InvChemRecsDet, UnsealedStorageDet)
QString DetailTable(int Section);
// The detail rows of JobNo with their targets and batches, in one transaction.
void DeleteDetailRows(int Section, int JobNo);
// The chemicals cell: "(n Selected)", "(space)" when none.
QString ChemicalsSummary(int Count);

// ---- Services and products
struct TServiceProduct {
    int ServiceProdID = 0;
    QString ServiceProd;
};
QList<TServiceProduct> ServiceProducts();
// The duplicate-name message, empty when the name is free (ExceptID: the row being renamed).
QString ServiceNameTaken(const QString &Name, int ExceptID = 0);
// The new row's ID; the name cut to 40 characters.
int AddServiceProduct(const QString &Name);
void RenameServiceProduct(int ServiceProdID, const QString &Name);
// The approved vendor rows of the service and the service itself, in one transaction.
void DeleteServiceProduct(int ServiceProdID);

} // namespace QARegister
