#pragma once
// Estimated budburst and harvest dates of each current perennial planting per season (table CropSeasonEstimates).
// The estimates window lists and edits them; the model files read the budburst date.

#include "platform/rtl/SysUtils.h"

#include <QString>

class TovQuery;

namespace CropSeasonEstimates {

// The date field (EstimatedBudBurst or EstimatedHarvestDate) of the planting's row for the season; 0 without a
// row or a date.
TDateTime GetCropSeasonEstimate(int PerennialID, const QString &Season, const QString &FieldName);
// Adds an empty row for the season to every current planting, of every farm and crop, planted in or before the
// season (or without a planting season) that has none yet. The number of rows added.
int AddMissingEstimates(const QString &Season, int ClientID);
// The listed rows' statement: the season's rows of the crop, of one farm or of every farm (FarmID -999).
QString BrowseSQL(int FarmID, int CropID, const QString &Season);
// Stores both dates of the planting's row (0 stores NULL).
void UpdateEstimate(int PerennialID, const QString &Season, TDateTime BudBurst, TDateTime HarvestDate);

} // namespace CropSeasonEstimates
