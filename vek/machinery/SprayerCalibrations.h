#pragma once
// Sprayer calibrations: the MachineryQARecs rows with Action 1 of the chemical-application machines, each with the
// nozzles measured (SprayNozzleOutput). Here: the sprayer types and their captions, the outline of calibrations per
// sprayer, loading and saving one calibration with its nozzles in one transaction, the delete, nozzle numbering,
// the vehicle rule, the water rate by type and the browse statement.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>
#include <QVariant>

class TDataSet;

namespace SprayerCalibrations {

enum TSprayerType { stNone = 0, stCanopy = 1, stGround = 2, stCDA = 3, stNotCalibrated = 4 };

// "Canopy", "Ground", "CDA"; empty for any other type.
QString SprayerTypeName(int Type);
// "Row Width", "Strip Width", "Total Spray Width".
QString WidthLabel(int Type);
// "Total Output (per Minute)" for canopy and ground sprayers, "Total Output (per Hour)" for CDA ones.
QString TotalOutputLabel(int Type);

// The sprayer's SprayerTypeID; -1 when the machine is not found.
int SprayerTypeOf(int MethodID);

// The water rate of the dataset's current row by the sprayer's type; a type without a routine gives 0 and no text.
void WaterRate(int Type, TDataSet *DataSet, double &Rate, QString &Message);

// One sprayer of the outline with its calibrations, oldest first.
struct TOutlineRecord {
    TDateTime TheDate = 0;
    int JobNo = 0;
};
struct TOutlineSprayer {
    QString Label; // the name and the type name in brackets
    int MethodID = 0;
    QList<TOutlineRecord> Records;
};
// Calibrations only (Action 1): service, cleaning and repair records of the same machines are not listed.
QList<TOutlineSprayer> ReadOutline();
// Whether any calibration is stored.
bool AnyCalibrations();

struct TNozzle {
    int NozzleNumber = 0;
    int NozzleID = 0;
    QString NozzleType; // "1" cone, "2" fan
    QVariant Output;    // NULL until measured
};

// The number of a new nozzle after these: the count plus one, or the highest plus one when that is not above it.
int NextNozzleNumber(const QList<TNozzle> &Nozzles);
// The new nozzle row's values: its number, type 1 for the first nozzle else the highest type so far, and the make.
TNozzle NewNozzle(const QList<TNozzle> &Nozzles, int LastNozzleID);
// The sum of the measured outputs.
double SumOutput(const QList<TNozzle> &Nozzles);
// A nozzle make's specified output; NULL when unknown.
QVariant DefaultOutput(int NozzleID);

struct TCalibration {
    int JobNo = 0;
    int ClientID = 0;
    int MethodID = 0;
    TDateTime TheDate = 0;
    QVariant LabourID, VehicleID, RPM, Speed, Pressure, FlowMeter, StripWidth, TotalOutput, NozzleID;
    QString VehicleDescription, Gear, Adjustments, Notes;
    bool ScalesCorrect = false;
    QList<TNozzle> Nozzles;
};

// How a vehicle box's text is stored: the ID of the listed machine of that name, else the text as description.
void SetVehicle(TCalibration &Calibration, const QString &Text, const QList<QPair<QString, int>> &Machines);

// A new calibration of today (or Day) with a fresh job number.
TCalibration NewCalibration(TDateTime Day);
// Raises "Unable to locate MachineryQA Record for JobNo : " + the number when it is not stored.
TCalibration LoadCalibration(int JobNo);
// Inserts or updates the calibration and replaces its nozzle rows, in one transaction. Canopy and ground
// calibrations take the nozzles' summed output as TotalOutput. A new URI is stored on every save.
void SaveCalibration(TCalibration &Calibration, bool Adding);
// Deletes the calibration and its nozzle rows in one transaction.
void DeleteCalibration(int JobNo);
// The calibration as the screen shows it: MachineryQARecs.* and "Vehicle" (the machine's name, else the typed
// description, else empty).
QString RecordSQL(int JobNo);
// Sprayers a calibration can be made for: chemical-application machines not marked as uncalibrated.
QString SprayerListSQL();
// The browse of every calibration, newest first per sprayer, with its water rate as "Calculated Output (L/Ha)".
QString BrowseSQL();

} // namespace SprayerCalibrations
