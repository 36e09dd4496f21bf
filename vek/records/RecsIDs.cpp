/*
 * Maps record kinds to table names and back, and activities to record kinds, from fixed lists. An
 * unknown table name gives 1 but an unknown RecsID raises, and 1 itself has no table here.
 */
#include "vek/records/RecsIDs.h"

#include "platform/rtl/SysUtils.h"
#include "vek/shell/VekMessage.h"

#include <QHash>

namespace {

struct TRecsTable {
    int RecsID;
    const char *Table;
};

const TRecsTable kRecsTables[] = {
    {3, "ChemRecs"},  {4, "IrriRecs"},      {5, "FertRecs"},     {6, "ManuRecs"},
    {7, "HarvRecs"},  {8, "HarvRecsOther"}, {9, "CropRecs"},     {10, "MachRecs"},
    {14, "SundRecs"}, {18, "CottRecs"},     {20, "PastureRecs"}, {21, "DiseaseAssessmentRecs"},
};

// The record table of each paddock activity that has one.
const QHash<int, int> kActivityRecsIDs = {{0, 2},   {3, 3},   {11, 4},  {7, 5},   {9, 6},   {14, 7},  {15, 9},
                                          {12, 10}, {8, 11},  {10, 12}, {1, 13},  {16, 14}, {18, 15}, {17, 16},
                                          {6, 17},  {20, 19}, {27, 20}, {28, 21}, {29, 22}};

} // namespace

namespace dbRecs {

TRecs *Recs = nullptr;

int GetRecsIDForTableName(const QString &TableName)
{
    for (const TRecsTable &entry : kRecsTables)
        if (TableName.compare(QLatin1String(entry.Table), Qt::CaseInsensitive) == 0)
            return entry.RecsID;
    return 1;
}

QString GetTableNameForRecsID(int RecsID)
{
    for (const TRecsTable &entry : kRecsTables)
        if (entry.RecsID == RecsID)
            return QLatin1String(entry.Table);
    throw Exception(QStringLiteral("Unknown table for RecsID %1").arg(RecsID));
}

// Activity 27 gives 20, whose table is PastureRecs. Activity 0 gives 2, which kRecsTables does not
// list, so GetTableNameForRecsID raises for it.
int GetRecsIDForActivityID(int ActivityID, bool Quiet)
{
    const auto found = kActivityRecsIDs.constFind(ActivityID);
    if (found != kActivityRecsIDs.cend())
        return found.value();
    // Quiet drops the message box and nothing else; the caller gets 1 either way.
    if (!Quiet)
        VekMessage::ShowMessageBox(QString(), QString(), QStringLiteral("Unknown RecsID for ActivityID"),
                                   VekMessage::mkError, VekMessage::taCenter);
    return 1;
}

QList<int> &DisabledActivities()
{
    // Created on the first call and returned by reference, so every caller reads and changes the
    // same list.
    static QList<int> list;
    return list;
}

QList<int> &HiddenActivities()
{
    static QList<int> list;
    return list;
}

} // namespace dbRecs
