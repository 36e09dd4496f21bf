#pragma once
// The area settings and the record-SQL conditions that the data services share with the areas: whether overhead
// paddocks are kept and paddock codes shown, and the client conditions of the record SQL.

#include "vek/db/Context.h"
#include <QString>

class TDataSet;

namespace AreaInfo {

// Farm name of the general-overhead paddocks (FarmID -20) when the settings name none.
inline const QString OverheadsFarmName = QStringLiteral("General Overheads");

// Whether the business keeps general-overhead paddocks (FarmID -20); set when a client is opened.
inline bool &OverheadPaddocksInUse = AppContext::Current.Settings.OverheadPaddocksInUse;
// Whether paddock codes follow paddock names; the program option of the settings screen.
inline bool &ShowPdkNumbers = AppContext::Current.Settings.ShowPdkNumbers;
// The program options "Irrigation" and "GeneralOverheadsDefaultName" (empty: OverheadsFarmName), set with the
// other options when a client is opened.
inline bool &IrrigationInUse = AppContext::Current.Settings.IrrigationInUse;
inline QString &GeneralOverheadsName = AppContext::Current.Settings.GeneralOverheadsName;

// "(Hay)", "(Fodder)" or "(Straw)" for the HarvType H, F or S of the current row; else empty.
QString GetHarvTypeCaption(TDataSet *DataSet);

// ---- Conditions of the record SQL; a client ID of 0 or less means the current client.
// The table's rows of the client, and the overhead paddocks (FarmID -20) while they are in use.
QString BuildClientOrOverheadsWhere(int ClientID, const QString &TableName);
// The farm table's rows of the client, or, while overheads are in use, the statistics rows of the client on
// the overheads' farm.
QString BuildFarmStatsClientWhere(int ClientID, const QString &FarmTable, const QString &StatsTable);

} // namespace AreaInfo
