#pragma once
// The paddock statistics and status reports: their lists and stories, the chosen-paddock match every listing
// filters by, the percentage form of the area expressions and the paddock statistics query.

#include <QList>
#include <QString>
#include <QStringList>

namespace PaddockStatistics {

// A chosen paddock: the text the paddock list shows and the names its rows are matched by.
struct TChosenPaddock {
    QString Text, Paddock, Farm;
};
using TChosenPaddocks = QList<TChosenPaddock>;

// The statistics entries, in list order.
enum TStatisticsEntry { seAreas, seAreaPercentages, seSoilTypes, seLocations, seWater, seValues, sePerennial, seRows };
// The status entries; the list holds the optional ones only with their features.
enum TStatusEntry { stLastSoilTest, stPastureWedge, stOutOfCrop, stPaddockStatus };

// "Paddock Areas" ... "%s Details"; "Detailed Row and %s" only with the horticulture feature.
QStringList StatisticsReports(const QString &PerennialTerm, bool Horticulture);
// The status entries the features allow (the pasture wedge with pasture, out of crop with cropping, neither in a
// viticulture-only dataset).
QList<TStatusEntry> StatusEntries(bool Pasture, bool Cropping, bool VitOnly);
QString StatusReportText(TStatusEntry Entry);
// The explanations under the list, in the user's paddock words (singular and plural, lower case).
QString StatisticsStory(TStatisticsEntry Entry, const QString &Paddock, const QString &Paddocks,
                        const QString &PerennialTerm);
QString StatusStory(TStatusEntry Entry, const QString &Paddock);

// True when the row's paddock and farm are those of a chosen paddock; false for an empty choice.
bool IsPaddockRowSelected(const TChosenPaddocks &Chosen, const QString &Paddock, const QString &Farm);

// An area expression as a percentage of the size: of the summed size when it is a sum.
QString PercentageExpression(const QString &Expression);
inline const QString PercentageMask = QStringLiteral("###,###,###.0 %; ; ");
// The tag of the expressions the percentage listing rewrites.
constexpr int PercentageTag = -99;

// Per paddock: client, farm, paddock, size, the area kinds, value, water, gauge, location, soils.
QString PaddockStatsSQL();

} // namespace PaddockStatistics
