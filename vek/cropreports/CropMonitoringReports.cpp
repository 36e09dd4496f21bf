/*
 * Turns the chosen monitoring report into what is needed to run it: query, title, season text,
 * item kind and destination. The selection rules and BuildRun work on the numeric order of
 * TEntryKind: the first fifteen kinds run in threes (observations, pests, weeds), so family and
 * table are found by arithmetic, and ranges of kinds are compared directly. Inserting or moving a
 * kind therefore affects nearly every function here. Nothing is stored between calls and no query
 * is opened.
 */
#include "vek/cropreports/CropMonitoringReports.h"

#include "vek/db/BrowseQueries.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace CropMonitoringReports {

namespace {

// Indexed by the TEntryKind value itself. Kinds start at 1, so the first place is a filler, and
// the order must follow the enum exactly.
const char *const Texts[] = {
    "",
    "Crop Observations List : Listed by Observation",
    "Pests / Diseases List : Listed by Pest / Disease",
    "Weed Counts List : Listed by Weed",
    "Crop Observations Table : Listed by Paddocks",
    "Pests / Diseases Table : Listed by Paddocks",
    "Weed Counts Table : Listed by Paddocks",
    "Crop Observations Table : Listed by Crops",
    "Pests / Diseases Table : Listed by Crops",
    "Weed Counts Table : Listed by Crops",
    "Crop Observations Table : Listed by Paddock Zones",
    "Pests / Diseases Table : Listed by Paddock Zones",
    "Weed Counts Table : Listed by Paddock Zones",
    "Crop Observations Table : Listed by Date",
    "Pests / Diseases Table : Listed by Date",
    "Weed Counts Table : Listed by Date",
    "Pruning Assessment Table : Listed by Paddocks",
    "Yield Management Table : Listed by Paddocks",
    "Disease Assessment : Listed By Date",
};

// 0 observations, 1 pests and diseases, 2 weeds, for the lists and tables.
int Family(TEntryKind Kind)
{
    // Holds for kinds 1 to 15 only: ePestsByCrop is 8 and (8 - 1) % 3 = 1. The last three kinds
    // would give a number too, but a meaningless one, so callers deal with them first.
    return (int(Kind) - 1) % 3;
}


} // namespace

// Walks the enum in order and leaves out what the settings do not allow. With all three settings
// off the nine lists and tables by paddock and crop remain; with all on there are eighteen
// entries.
QList<TEntry> Entries(bool Wendmoor, bool VitOnly, bool Marrick)
{
    QList<TEntry> list;
    for (int k = eObsList; k <= eDiseaseAssessment; ++k) {
        const auto kind = TEntryKind(k);
        // The range covers the six tables by zone and by date, which are adjacent in the enum.
        if ((kind >= eObsByZone && kind <= eWeedsByDate && !Wendmoor) ||
            ((kind == ePruning || kind == eYieldManagement) && !VitOnly) || (kind == eDiseaseAssessment && !Marrick))
            continue;
        list << TEntry{kind, QLatin1String(Texts[k])};
    }
    return list;
}

QString Story(TEntryKind Kind)
{
    switch (Kind) {
    case eObsList:
        return QStringLiteral("This report lists crop observations in crops. The report groups records by crops. ");
    case ePestsList:
        return QStringLiteral("This report lists pest and disease counts in crops. The report groups records by crops.");
    case eWeedsList:
        return QStringLiteral("This report lists weed counts in crops. The report groups records by crops");
    case ePruning:
        return QStringLiteral("This report lists in a table, the pruning assessments in paddocks. ");
    case eYieldManagement:
        return QStringLiteral("This report lists in a table, the yield management in paddocks. ");
    case eDiseaseAssessment:
        return QStringLiteral("This report lists in a table, the disease assessments by Date. ");
    default:
        break;
    }
    // The twelve tables share one sentence built from two parts. For eWeedsByZone (12) the family
    // is 2 and the table (12 - 4) / 3 = 2, which gives "weed counts in Paddock Zones. ".
    static const char *const what[] = {"crop observations", "pest and disease counts", "weed counts"};
    static const char *const where[] = {"in Paddocks. ", "in Crops. ", "in Paddock Zones. ", "by Date. "};
    const int table = (int(Kind) - eObsByPaddock) / 3;
    return QStringLiteral("This report lists in a table, the ") + QLatin1String(what[Family(Kind)]) + QStringLiteral(" ") +
           QLatin1String(where[table]);
}

int ItemKind(TEntryKind Kind)
{
    if (Kind == ePruning || Kind == eYieldManagement)
        return 0;
    // Must come before the sum below: Family would return 2 for this kind and so select the weeds'
    // 10 instead of 9.
    if (Kind == eDiseaseAssessment)
        return 9;
    return 8 + Family(Kind);
}

QString ItemsSQL(TEntryKind Kind)
{
    // Shares item kind 9 with the pest reports but takes its names straight from TargetsList,
    // whatever the crop, so it is answered before the switch.
    if (Kind == eDiseaseAssessment)
        return QStringLiteral("SELECT TargetsList.ItemName AS Item FROM TargetsList WHERE ItemType IN (0,1) ORDER BY ItemName");
    switch (ItemKind(Kind)) {
    case 8:
        // The condition on the master's ItemID also removes items without a master row, whose ID
        // is null after the left join. DISTINCT leaves one row for an item that several crops
        // share.
        return QStringLiteral("SELECT DISTINCT CMonItemsMaster.Item FROM (CropNames RIGHT JOIN CMonItems ON "
                              "CropNames.CropID = CMonItems.CropID) LEFT JOIN CMonItemsMaster ON CMonItems.ItemId = "
                              "CMonItemsMaster.ItemID WHERE CMonItemsMaster.ItemID > 0 GROUP BY CMonItemsMaster.Item, "
                              "CropNames.CropName");
    case 9:
        return QStringLiteral("SELECT DISTINCT TargetsList.ItemName AS Item FROM (CropNames INNER JOIN PestList ON "
                              "CropNames.CropID = PestList.CropID) INNER JOIN TargetsList ON PestList.PestID = "
                              "TargetsList.ItemID GROUP BY CropNames.CropName, TargetsList.ItemName");
    case 10:
        return QStringLiteral("SELECT ItemName AS Item FROM TargetsList WHERE ItemType = 2 ORDER BY ItemName");
    default:
        return QString();
    }
}

bool SelectsPaddocks(TEntryKind Kind)
{
    // Two ranges, because the tables by crops (7 to 9) lie between the tables by paddocks and
    // those by zones and date.
    return (Kind >= eObsByPaddock && Kind <= eWeedsByPaddock) || (Kind >= eObsByZone && Kind <= eWeedsByDate);
}

bool IsList(TEntryKind Kind)
{
    return Kind <= eWeedsList;
}

bool IsBrowse(TEntryKind Kind)
{
    return Kind == ePruning || Kind == eYieldManagement;
}

bool StyleOffered(TEntryKind Kind)
{
    // Leaves out the three lists and the three tables by date.
    return (Kind >= eObsByPaddock && Kind <= eWeedsByZone) || Kind >= ePruning;
}

// Only a missing paddock drops an assessment; missing crop, target or business unit names come
// back null. Paddock, season and crop code exist in more than one joined table, so conditions and
// sort orders added later must qualify them.
QString DiseaseAssessmentSQL()
{
    return QStringLiteral(
        "SELECT ClientBudget.ChildName AS BusinessUnit, DiseaseAssessmentRecs.ClientID, PaddockList.Farm, "
        "PaddockList.Pdk, DiseaseAssessmentRecs.PdkID, DiseaseAssessmentRecs.[Year], DiseaseAssessmentRecs.CropCode, "
        "CropSeasonNames.CropName, CropSeasonNames.Variety, CropSeasonNames.VarietyID, DiseaseAssessmentRecs.TheDate, "
        "DiseaseAssessmentRecs.JobNo, DiseaseAssessmentRecs.ProblemID, TargetsList.ItemName, "
        "DiseaseAssessmentRecs.Inspection, DiseaseAssessmentRecs.ObservationCount, DiseaseAssessmentRecs.PABRID "
        "FROM (((DiseaseAssessmentRecs INNER JOIN PaddockList ON DiseaseAssessmentRecs.PdkID = PaddockList.PdkID) "
        "LEFT JOIN CropSeasonNames ON (DiseaseAssessmentRecs.PdkID = CropSeasonNames.PdkID) AND "
        "(DiseaseAssessmentRecs.[Year] = CropSeasonNames.[Year]) AND (DiseaseAssessmentRecs.CropCode = "
        "CropSeasonNames.CropCode)) LEFT JOIN TargetsList ON DiseaseAssessmentRecs.ProblemID = TargetsList.ItemID) "
        "LEFT JOIN ClientBudget ON DiseaseAssessmentRecs.ClientID = ClientBudget.ID");
}

double CategoryMean(int Category)
{
    static const double means[] = {0.0, 1.5, 14.0, 37.5, 75.0};
    // The range is tested before the table is read, so an unknown category adds nothing to a sum.
    return Category >= 0 && Category <= 4 ? means[Category] : 0.0;
}

QString Incidence(int Total, int CategoryZero)
{
    // The cast comes before the division, which would otherwise be done in integers and give 0 for
    // nearly every share. With 40 observations, 30 of them in category 0, the result is "25.0".
    return Total > 0 ? SysUtils::Format(QStringLiteral("%.1f"), {double(Total - CategoryZero) / Total * 100.0}) : QString();
}

// Handles lists, browse reports and the disease assessment in turn, each returning on its own.
// What is left can only be a table, and the arithmetic at the end depends on that.
TGenerated BuildRun(const TGenerateInput &In)
{
    TGenerated out;
    out.Season = In.SeasonText;
    out.ItemKind = ItemKind(In.Kind);
    const QString from = dbUtil::DateToSQL(In.FromDate), to = dbUtil::DateToSQL(In.ToDate);
    if (IsList(In.Kind)) {
        // The WHERE is joined on as plain text, so the CmonRecsAll query must end where a WHERE
        // clause may follow. Family gives the CmonType directly.
        out.SQL = BrowseQueries::BrowseSQL(QStringLiteral("CmonRecsAll")) +
                  QStringLiteral(" WHERE (CmonType = %1)").arg(Family(In.Kind));
        // In dates mode the range also replaces the season text, so the heading states the period
        // that the query covers.
        if (In.DatesMode) {
            out.Season = QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                               {SysUtils::DateToStr(In.FromDate), SysUtils::DateToStr(In.ToDate)});
            dbUtil::InsertSQLWhere(out.SQL, QStringLiteral("(thedate >= %1) AND (thedate <= %2)").arg(from, to));
        }
        // Crop and variety lead the order because the lists group their records by crop.
        dbUtil::SetSQLTextSortOrder(out.SQL, QStringLiteral("CropName;Variety;Item;Farm;Pdk;Year;TheDate"), QString());
        out.Target = In.Marrick && In.Kind == ePestsList ? tPestsAndDiseases : tStandard;
        out.Title = QLatin1String(Texts[In.Kind]);
        return out;
    }
    // No SQL is returned for these two; the receiver works from BrowseName.
    if (IsBrowse(In.Kind)) {
        out.Target = tBrowse;
        out.BrowseName = In.Kind == ePruning ? QStringLiteral("qyPruningAssessment") : QStringLiteral("qyYieldManagement");
        out.Title = In.Kind == ePruning ? QStringLiteral("Pruning Assessment Report") : QStringLiteral("Yield Management Report");
        return out;
    }
    if (In.Kind == eDiseaseAssessment) {
        out.SQL = DiseaseAssessmentSQL();
        if (In.DatesMode)
            dbUtil::InsertSQLWhere(out.SQL, QStringLiteral("(TheDate >= %1) AND (TheDate <= %2)").arg(from, to));
        // The season qualified: the crop names hold one too.
        dbUtil::SetSQLTextSortOrder(out.SQL, QStringLiteral("BusinessUnit;DiseaseAssessmentRecs.Year;TheDate;ItemName;Farm;Pdk;Variety;Inspection"),
                                    QString());
        dbUtil::InsertSQLWhere(out.SQL, PABR::BuildPABRIDWhere(0, false, QStringLiteral("DiseaseAssessmentRecs")));
        out.Target = tDiseaseAssessment;
        return out;
    }
    // The tables.
    const int family = Family(In.Kind);
    // For ePestsByDate (14) this gives (14 - 4) / 3 = 3, and the family is 1.
    const int table = (int(In.Kind) - eObsByPaddock) / 3; // 0 paddocks, 1 crops, 2 zones, 3 date
    // Zones and date read the same queries, and pests share theirs with weeds; ByDate and the item
    // type condition below tell them apart.
    static const char *const names[4][2] = {{"CmonObsShort", "CmonWeedsPestsShort"},
                                            {"CropCmonObsShort", "CropCmonWeedsPestsShort"},
                                            {"CmonObsZonesShort", "CmonWeedsPestsZonesShort"},
                                            {"CmonObsZonesShort", "CmonWeedsPestsZonesShort"}};
    out.SQL = BrowseQueries::BrowseSQL(QLatin1String(names[table][family == 0 ? 0 : 1]));
    // Separates pests and diseases (types 0 and 1) from weeds (type 2) in the shared query.
    // Observations have a query of their own and need no such condition.
    if (family == 1)
        dbUtil::InsertSQLWhere(out.SQL, QStringLiteral("(TargetsList.ItemType = 1) OR (TargetsList.ItemType = 0)"));
    else if (family == 2)
        dbUtil::InsertSQLWhere(out.SQL, QStringLiteral("(TargetsList.ItemType = 2)"));
    dbUtil::InsertSQLWhere(out.SQL, PABR::BuildPABRIDWhere(0, false, QStringLiteral("CMonRecs")));
    static const char *const titles[] = {"Crop Observations Table", "Pests and Diseases Table", "Weed Counts Table"};
    out.Title = QLatin1String(titles[family]);
    switch (table) {
    case 0:
        out.Title += QStringLiteral(" : Listed by Paddocks");
        dbUtil::SetSQLTextSortOrder(out.SQL, QStringLiteral("Farm;Pdk;cmonrecs.Year;cmonrecs.TheDate"), QString());
        out.Target = tByPaddock;
        break;
    case 1:
        out.Title += QStringLiteral(" : Listed by Crops");
        dbUtil::SetSQLTextSortOrder(out.SQL, QStringLiteral("CropName;Variety;cmonrecs.Year;cmonrecs.TheDate"), QString());
        out.Target = tByCrop;
        break;
    // Zones and date go to one target and get no sort order here; the receiver has ByDate to tell
    // them apart.
    default:
        out.Title += table == 2 ? QStringLiteral(" : Listed by Farm, Paddock & Zone") : QStringLiteral(" : Listed by Date");
        out.ByDate = table == 3;
        out.Target = tByZone;
        break;
    }
    return out;
}

} // namespace CropMonitoringReports
