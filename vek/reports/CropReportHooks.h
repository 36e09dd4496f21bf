#pragma once
// The crop reports the paddock selector launches. They are laid out by the crop report screens, a library above
// the report framework, whose Register() fills Registry::Entry<THooks>(); until then each is empty and the commands
// that run it say that it is not available yet.

#include "vek/base/Registry.h"

#include <QString>
#include <QStringList>

#include <functional>

class TStringList;

namespace CropReportHooks {

struct THooks {
    // Previews the "Food Quality Assurance Report" for the areas (TReportAreaObject items keyed by paddock ID);
    // the options in this order: rainfall, crop monitoring, manual tasks, all machinery events, season notes,
    // irrigation and rainfall combined.
    std::function<void(TStringList &Areas, bool IncludeRainfall, bool IncludeCropMonitoring, bool IncludeManualTasks,
                       bool IncludeAllMachinery, bool IncludeSeasonNotes, bool CombineIrrigationAndRainfall)>
        ShowFoodQAReport;
    // Previews the barley quality-assurance report for the areas.
    std::function<void(TStringList &Areas)> ShowBarleyQAReport;
    // Previews the "Paddock Summary Report"; each key is a paddock's name followed by the season.
    std::function<void(const QStringList &Keys)> ShowPaddockSummaryReport;
    // Previews "Products Consumed" from the SQL over ConsumablesTotal for the season and the paddocks named.
    std::function<void(const QString &SQL, const QString &Season, const QStringList &PdkNames)>
        ShowProductsConsumedForAreas;
    // Previews the operations and financial summary of the chosen areas between the dates: budget (0 for the actual
    // records), by paddock (else by farm), overheads allocated.
    std::function<void(int BudgetID, bool ByPaddock, bool AllocateOverheads, double FromDate, double ToDate)>
        ShowOpsAndFinancialSummaryReport;
    // Previews the products consumed of a budget (kind 3) or of the plans (2) or recommendations (1) under PABRID
    // -1 for the season (0 with two dates, zero dates adding no condition).
    std::function<void(int PABRID, const QString &BudgetName, int Kind, int Season, double FromDate, double ToDate)>
        ShowProductsConsumedReport;
};

// The queries of the multi-client menu's reports on chosen paddocks: the cropped areas of the season, and the
// consumables total of the actual records, both of the client.
QString CropSummarySQL(const QString &Season, int ClientID);
QString ConsumedSQL(int ClientID);

} // namespace CropReportHooks
