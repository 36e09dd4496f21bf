#pragma once
// The diary's mob filter in SQL: the chosen mobs (MobIDFilter) and the dates on which they have records
// (DateFilter), both work tables of the current user; and the notes of a mob.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

namespace LSMobFilter {

// MobIDFilter rewritten with the MobIDs (as text) for the current user.
void PopulateMobIDFilterTable(const QStringList &MobIDs);
// DateFilter rewritten with the dates from FromDate to ToDate (inclusive) on which a mob of MobIDFilter has a row in
// any table whose mob column FieldList names, one statement per such table with a TheDate column; no date twice.
// Returns the number of tables read.
int PopulateDateFilterTable(TDateTime FromDate, TDateTime ToDate);
void ClearDateFilterTable();
// The days DateFilter holds for the current user.
QList<TDateTime> DateFilterDates();
void ClearMobIDFilterTable();
void ClearMobFilterTables();

// The mob's notes; saving an empty text stores NULL.
QString LoadMobNotes(int MobID);
void SaveMobNotes(int MobID, const QString &Notes);

} // namespace LSMobFilter
