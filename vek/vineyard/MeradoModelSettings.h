#pragma once
// The pest and disease model wizard's data: the settings table of each model page (the answers of the latest job
// plus the -999 working row of an open wizard), the target item a model's readings are filed under, and the
// reading and comment a page's answers give its crop-monitoring row.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace MeradoModelSettings {

// The working row of the settings tables while a wizard is open.
constexpr int WorkingJobNo = -999;

// "MeradoBlackSpot" ... "MeradoMealyBugs" for models 1 to 6; empty for another ID.
QString SettingsTable(int ModelID);
// The answer fields of the model's settings table, in page order.
QStringList SettingsFields(int ModelID);
// A new settings row's values (JobNo aside).
QVariantMap NewRowValues(int ModelID);

// The latest row of the table becomes the working row (a new row when the table is empty); every other row goes.
void CopyLastModelSettings(int ModelID);
// The working row (made from the new-row values when missing).
QVariantMap ReadWorkingRow(int ModelID);
void WriteWorkingRow(int ModelID, const QVariantMap &Values);
// The working row takes the job's number.
void KeyWorkingRowToJob(int ModelID, int JobNo);

// Max(ItemID) of the TargetsList rows with the model's MeradoID; -1 when none.
int GetTargetItemID(int ModelID);

// What a page's answers give its crop-monitoring row.
struct TMonitoringValues {
    double Reading = 0;
    QString Comment;
};
TMonitoringValues MonitoringValues(int ModelID, const QVariantMap &Answers);
// The texts of the incidence lists (black spot, powdery mildew).
QStringList IncidenceTexts(int ModelID);

} // namespace MeradoModelSettings
