#pragma once
// What the crop monitoring graphs read: the items of a monitoring category, the cropped areas of a season with
// readings of it, the readings (a crosstab of the average reading per item for bars, the readings in date order
// for lines) and the growth-stage guide values of a variety's item.

#include <QString>

namespace MonitoringGraphs {

// Monitoring categories, the CmonType of the readings.
enum TCategory { mcObservations = 0, mcPests = 1, mcWeeds = 2, mcPestsAndInsecticides = 3 };
// The laboratory tests the graph window also draws: 100 + the test kind (1 leaf, 2 sap).
enum TTestCategory { mcLeafTests = 101, mcSapTests = 102 };
inline bool IsTestCategory(int Category)
{
    return Category == mcLeafTests || Category == mcSapTests;
}

// ItemName and ItemID of the category's items.
QString ItemsSQL(int Category);
// The cropped areas of Season with readings of the category.
QString AreasSQL(int Category, const QString &Season);
// The cropped areas with leaf (Kind 1) or sap (2) tests, of Season when one is given.
QString TestedAreasSQL(int Kind, const QString &Season);
// The readings: the crosstab of the season (Bar) or every season's readings of the category in item and date order;
// for the tests every season's results, one row per test with a column per test item named by its long name.
QString ReadingsSQL(bool Bar, int Category, const QString &Season);
// The guide values of the variety's item by growth stage (the item's name bound as :Item), of the monitoring items
// or of the category's test items.
QString GuideSQL(int VarietyID, int Category = mcObservations);
// The key an area and a reading row are matched by: crop, variety, paddock and crop code.
QString AreaKey(int CropID, int VarietyID, int PdkID, const QString &CropCode);
// The chart's first title line.
QString Title(int Category, const QString &Season);

// The pest counts of a season and the insecticide applications of every season (in consumable and date order).
QString PestReadingsSQL(const QString &Season);
QString InsecticidesSQL();

} // namespace MonitoringGraphs
