#pragma once
// The paddock summary's and the products consumed listing's data: the query texts of both (the chosen paddocks'
// seasons, crop history, applications with their planting date, weeds, herbicide groups; the consumables total by
// kind, season or dates), the timing of an application relative to planting, the herbicide groups' text and the
// listings' titles.

#include "platform/rtl/SysUtils.h"

#include <QString>
#include <QStringList>

namespace PaddockSummary {

// The paddock-seasons of the client, ordered by farm, paddock and season.
QString PaddockSeasonsSQL(int ClientID);
// The same of one budget.
QString BudgetPaddockSeasonsSQL(int BudgetID, int ClientID);
// A paddock-season's key as the callers give it: paddock, ": ", farm and the season without a separator.
QString Key(const QString &Pdk, const QString &Farm, const QString &Season);

// The crop history of the last six seasons (seasons compared as text), newest first; for a budget the budget's
// crop rows joined to the actual history.
QString CropHistorySQL(int PdkID, int ClientID, const QString &Season);
QString BudgetCropHistorySQL(int PdkID, int ClientID, const QString &Season, int BudgetID);
// The earliest sowing of the paddock-season (or of the budget).
QString PlantingSQL(int PdkID, const QString &Season);
QString BudgetPlantingSQL(int PdkID, int BudgetID);
// The applications in date order, parameters :Yr (or :BudgetID), :PdkID, :AClientID.
QString ApplicationsSQL(bool Budget);
// The weeds present, parameters :Pdk, :Yr, :AClientID.
QString WeedsSQL();
// The herbicide groups of the paddock-season.
QString HerbGroupsSQL(const QString &Farm, const QString &Pdk, const QString &Season);
// The groups without the word "Group" (any case), trimmed, joined with ", ".
QString HerbGroupsText(const QStringList &Groups);
// "Pre Planting", "At Planting", the row's stage, or "Post Planting (month)" for the stage "_".
QString TimingText(TDateTime Date, TDateTime Planting, const QString &Stage);

// Kinds of the products consumed listing.
enum TKind : int { pkRecommended = 1, pkPlanned = 2, pkBudget = 3 };
// The listing's text: the consumables total of the client by kind, season (above 0) or both dates (above zero).
QString ProductsSQL(int ClientID, int PABRID, int Kind, int Season, TDateTime FromDate, TDateTime ToDate);
// The title by kind.
QString ProductsTitle(const QString &Caption, int Kind, const QString &BudgetName, int Season, TDateTime FromDate,
                      TDateTime ToDate);

} // namespace PaddockSummary
