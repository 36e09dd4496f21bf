#pragma once
// The crop monitoring reports' data: the selector's entries by the dataset's settings, their stories and item
// lists, the query, title and destination of each entry, and the disease assessment's severity figures.

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

namespace CropMonitoringReports {

// The entries by identity, in list order.
enum TEntryKind {
    eObsList = 1, ePestsList, eWeedsList,
    eObsByPaddock, ePestsByPaddock, eWeedsByPaddock,
    eObsByCrop, ePestsByCrop, eWeedsByCrop,
    eObsByZone, ePestsByZone, eWeedsByZone,
    eObsByDate, ePestsByDate, eWeedsByDate,
    ePruning, eYieldManagement, eDiseaseAssessment,
};

struct TEntry {
    TEntryKind Kind;
    QString Text;
};

// Zones and dates with the Wendmoor setting, pruning and yield management in a viticulture-only dataset, the
// disease assessment with the Marrick setting.
QList<TEntry> Entries(bool Wendmoor, bool VitOnly, bool Marrick);
QString Story(TEntryKind Kind);
// 8 crop observation items, 9 pests and diseases, 10 weeds; 0 for pruning and yield management.
int ItemKind(TEntryKind Kind);
// The query of the item list (step 2), empty for none.
QString ItemsSQL(TEntryKind Kind);
// Paddocks (kind 1) for the tables by paddocks, zones and date; crops (kind 0) otherwise.
bool SelectsPaddocks(TEntryKind Kind);
bool IsList(TEntryKind Kind);
bool IsBrowse(TEntryKind Kind);
// The report style is offered for the tables by paddocks, crops and zones and the particular entries.
bool StyleOffered(TEntryKind Kind);

// Where Generate sends an entry.
enum TTarget { tStandard, tPestsAndDiseases, tByZone, tByPaddock, tByCrop, tBrowse, tDiseaseAssessment };

struct TGenerateInput {
    TEntryKind Kind = eObsList;
    bool Marrick = false;
    bool DatesMode = false;
    TDateTime FromDate = 0, ToDate = 0;
    QString SeasonText = QStringLiteral("9999");
};

struct TGenerated {
    TTarget Target = tStandard;
    QString SQL, Season, Title;
    int ItemKind = 0;
    bool ByDate = false;
    // The browse queries' name and window title.
    QString BrowseName;
};
TGenerated BuildRun(const TGenerateInput &In);

// The disease assessments of DiseaseAssessmentRecs with their names, without an order.
QString DiseaseAssessmentSQL();
// The mean severity per cent of a category: 0, 1.5, 14, 37.5 and 75 for 0 to 4; 0 for any other.
double CategoryMean(int Category);
// The share of an assessment's observations outside category 0, "%.1f"; blank without observations.
QString Incidence(int Total, int CategoryZero);

} // namespace CropMonitoringReports
