#pragma once
// The crop summaries (CropStats, or CropStats_Budget in budget mode): one row per paddock, season and crop code,
// kept in step with the record tables. Whole-paddock records ("#") are shared out over the crops by area.
// The look-ups work on the records module's CropStats dataset, as the screens that show summaries expect; the
// recomputation reads and writes a query of its own.

#include "vek/db/RecsIDs.h"

#include <QString>

namespace CropStatsCosts {

// Recomputes the crop's summary, every crop of the paddock-year for "#", nothing for "@". A missing row is not
// made. Area is the caller's crop area (or -1); the results come from the stored areas only.
void RecalcCropStatsCosts(int PdkID, const QString &Year, const QString &CropCode, double Area,
                          const dbRecs::TRecsIDSet &Kinds, bool Quiet);

// The records module's CropStats dataset set to the row(s) asked for and opened; true when there is one. With
// RestoreSQL its former SQL is put back (which closes it), so only the answer remains.
bool OpenCropStatsRec(int PdkID, const QString &Year, const QString &CropCode, bool RestoreSQL);
bool OpenCropStatsForPdkYear(int PdkID, const QString &Year, bool RestoreSQL);
bool OpenPerennialCropStatsRec(int PdkID, const QString &Year, int PerennialID, bool RestoreSQL);

// Makes sure the crop's summary row exists; true when it exists or was made.
bool MakeCropStatsRec(int PdkID, const QString &Year, const QString &CropCode, int CropID, int VarietyID, double Area,
                      int MapID, bool RestoreSQL);
// Makes sure the planting's summary row of the season exists and gives its crop code (empty after a failure).
void MakePerennialCropStatsRec(int PdkID, int PerennialID, const QString &Year, int CropID, int VarietyID, int MapID,
                               double Area, bool RecalcOtherCosts, bool RestoreSQL, QString &CropCode);
// Deletes the crop's summary row, logged, when there is one.
void DeleteCropStatsRec(int PdkID, const QString &Year, const QString &CropCode);
// Moves the paddock-year's map links of a data link to a new crop code. A record without a map link (DataLinkID
// 0 or less) has none to move.
void UpdateMapLinksCropCode(int PdkID, const QString &Year, const QString &OldCropCode, int DataLinkID,
                            const QString &NewCropCode);

} // namespace CropStatsCosts
