/*
 * Builds the texts, choices and SQL fragments behind the paddock statistics and status reports.
 * The functions keep no state, and the two enums tie them together: a list entry stands for an
 * enum value, which then selects its text and story. Listings pass their rows through
 * IsPaddockRowSelected and, for percentages, their area expressions through PercentageExpression.
 */
#include "vek/cropreports/PaddockStatistics.h"

#include "vek/db/BrowseQueries.h"

namespace PaddockStatistics {

QStringList StatisticsReports(const QString &PerennialTerm, bool Horticulture)
{
    // The order follows TStatisticsEntry, so a position in the list can be read as that enum. The
    // optional horticulture entry is last, and leaving it out shifts no other position.
    QStringList entries{QStringLiteral("Paddock Areas"), QStringLiteral("Paddock Area Percentages"),
                        QStringLiteral("Soil Types"),    QStringLiteral("Locations"),
                        QStringLiteral("Water System"),  QStringLiteral("Paddock Values"),
                        QStringLiteral("%1 Details").arg(PerennialTerm)};
    if (Horticulture)
        entries << QStringLiteral("Detailed Row and %1").arg(PerennialTerm);
    return entries;
}

QList<TStatusEntry> StatusEntries(bool Pasture, bool Cropping, bool VitOnly)
{
    // Entries are returned as enum values because positions shift with the features: with pasture
    // but no cropping, stPaddockStatus is at index 2 although its value is 3.
    QList<TStatusEntry> entries{stLastSoilTest};
    if (Pasture && !VitOnly)
        entries << stPastureWedge;
    if (Cropping && !VitOnly)
        entries << stOutOfCrop;
    entries << stPaddockStatus;
    return entries;
}

QString StatusReportText(TStatusEntry Entry)
{
    switch (Entry) {
    case stLastSoilTest: return QStringLiteral("Last Soil Test in Paddock");
    case stPastureWedge: return QStringLiteral("Pasture Wedge");
    case stOutOfCrop: return QStringLiteral("Out Of Crop");
    // Leaving the switch here lets the final return serve this entry and also any value outside
    // the enum, so every path returns a text.
    case stPaddockStatus: break;
    }
    return QStringLiteral("Paddock Status Report");
}

QString StatisticsStory(TStatisticsEntry Entry, const QString &Paddock, const QString &Paddocks,
                        const QString &PerennialTerm)
{
    const QString each = QStringLiteral(" for each selected ") + Paddock + QStringLiteral(".");
    switch (Entry) {
    case seAreas:
        return QStringLiteral("This report lists the areas and farm totals of all area types (eg. arable, grazing, "
                              "trees) for selected %1").arg(Paddocks);
    case seAreaPercentages:
        return QStringLiteral("This report lists the percentages of area types within %1 (totalled by farm).").arg(Paddock);
    case seSoilTypes: return QStringLiteral("This report lists the soil types within %1").arg(Paddocks);
    case seLocations: return QStringLiteral("This report lists the location data") + each;
    case seWater: return QStringLiteral("This report lists the water system data") + each;
    case seValues: return QStringLiteral("This report lists the paddock values") + each;
    // The arg call applies to the literal alone, before the tail is added, so a percent sign in
    // the user's paddock word is not taken for a place marker.
    case sePerennial: return QStringLiteral("This report lists the %1 details").arg(PerennialTerm) + each;
    case seRows: break;
    }
    return QStringLiteral("This Report lists the Detailed Row and Plant Layout") + each;
}

QString StatusStory(TStatusEntry Entry, const QString &Paddock)
{
    switch (Entry) {
    case stLastSoilTest:
        return QStringLiteral("This report lists the last soil test recorded for the selected ") + Paddock + QStringLiteral(".");
    case stPastureWedge:
        return QStringLiteral("This report lists Paddock Pasture Covers at a selected date in descending order of "
                              "available pasture.");
    case stOutOfCrop: return QStringLiteral("This report lists Paddocks 'Out Of Crop' For A Given Year.");
    case stPaddockStatus: break;
    }
    return QStringLiteral("This report shows the status of each selected ") + Paddock + QStringLiteral(".");
}

bool IsPaddockRowSelected(const TChosenPaddocks &Chosen, const QString &Paddock, const QString &Farm)
{
    for (const TChosenPaddock &c : Chosen)
        if (c.Paddock == Paddock && c.Farm == Farm)
            return true;
    return false;
}

QString PercentageExpression(const QString &Expression)
{
    // A sum has to be divided by the summed size, otherwise a total line would be measured against
    // a single paddock. The test looks for "sum" anywhere in the text, in any case.
    if (Expression.contains(QLatin1String("sum"), Qt::CaseInsensitive))
        return QStringLiteral("if(sum(size) > 0,") + Expression + QStringLiteral(" * 100 / sum(size),0)");
    // The size test avoids a division by zero and gives 0 instead. An area of 30 in a size of 120
    // gives 30 * 100 / 120 = 25.
    return QStringLiteral("if(size > 0,") + Expression + QStringLiteral(" * 100 / size,0)");
}

QString PaddockStatsSQL()
{
    return BrowseQueries::BrowseSQL(QStringLiteral("PaddockStats"));
}

} // namespace PaddockStatistics
