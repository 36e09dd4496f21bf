#pragma once
// Daily liveweight gain of chosen animals from their weighings, projected to a target weight or a target date, in
// the work table SA_DLWG, which lives only while one report is built.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace LiveweightGain {

enum TReportType : int { rtDaysToWeight = 0, rtWeightAtDate = 1, rtGainPerAnimal = 2 };
enum TCalcType : int { ctAllRecords = 0, ctDateRange = 1, ctLastTwo = 2 };
enum TSortBy : int { sbVisualID = 0, sbGain = 1, sbReportValue = 2 };

struct TOptions {
    int ReportType = rtDaysToWeight;
    double TargetWeight = 0;
    TDateTime TargetDate = 0;
    bool Calculate = true;
    int CalcType = ctAllRecords;
    TDateTime CalcFrom = 0, CalcTo = 0;
    double DefaultGain = 0;
    int SortBy = sbVisualID;
};

// The client's stored options, out-of-range values read as their defaults; and their storing.
TOptions LoadOptions();
void SaveOptions(const TOptions &Options);

// Drops and makes SA_DLWG; False after an error, which has gone to the error trap.
bool CreateWorkTable();
void DropWorkTable();
// Fills SA_DLWG for the animals (in batches of 50), then gives the default gain and projects. The table must exist.
void Calculate(const QList<int> &AnimalIDs, const TOptions &Options);
// The IDs joined with "," in batches of at most 50, in their order.
QStringList IDBatches(const QList<int> &AnimalIDs);

QString ReportSQL(const TOptions &Options);
QString Title(const TOptions &Options);

} // namespace LiveweightGain
