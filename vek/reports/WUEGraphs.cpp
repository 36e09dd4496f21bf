/*
 * Works out how well cropped areas used their water and delivers it in three shapes: one bar value
 * per row, a ranked listing in the WaterUseEfficiency work table, and one point per season. The
 * helpers for mass yield, potential yield and row water feed these paths, and they share the
 * constants that Measures builds for the unit system. For the listing, FillReportTable walks the
 * source rows and stores what ReportRow computes, after which ReportSQL reads the table back in
 * ranking order. SeasonPoints needs its rows sorted by year, the order SeasonsSQL asks for.
 */
#include "vek/reports/WUEGraphs.h"

#include "vek/reports/ReportSelections.h"

#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/WaterUse.h"
#include "vek/db/dbUtil.h"

namespace WUEGraphs {

namespace {

// A field the query does not have counts as 0 instead of stopping the report, so one set of
// formulas can serve queries with different columns.
double Value(TDataSet &Row, const char *Name)
{
    TField *field = Row.FindField(QLatin1String(Name));
    return field ? field->AsFloat() : 0.0;
}

} // namespace

// The ratio converts between the bale and mass units from their scales. A TMeasures that did not
// come from here has a BaleRatio of 0, which makes the potential yield of cotton 0 and so drops
// cotton rows from the listing.
TMeasures Measures(bool Metric)
{
    TMeasures m;
    m.MassUnit = Metric ? 2 : 19;
    m.BaleUnit = Metric ? 9 : 37;
    m.CottonFactor = Metric ? 0.01 : 271.54285468;
    m.BaleRatio = Global::SafeDivide(Units::GetUnitScale(m.BaleUnit), Units::GetUnitScale(m.MassUnit));
    return m;
}

// An incompatible harvest unit gives 0 rather than an error: in the listing such a row still
// appears, with an efficiency and a percentage of 0.
double YieldInMass(int HarvestUnit, double TotYield, const TMeasures &M)
{
    return Units::UnitsCompatible(HarvestUnit, M.MassUnit) ? Units::UnitConvert(HarvestUnit, M.MassUnit, TotYield) : 0;
}

// With 20 per mm and 400 mm of water a grain crop can reach 20 * 400 = 8000. In metric measures
// cotton gives 20 * 400 * 0.01 = 80, times the bale ratio.
double PotentialYield(double PotentialYieldGS, double Water, bool Cotton, const TMeasures &M)
{
    return Cotton ? PotentialYieldGS * Water * M.CottonFactor * M.BaleRatio : PotentialYieldGS * Water;
}

// The condition is appended as text, so the CropRain query must end where a HAVING clause may
// follow. The test on the latest harvest date drops areas whose harvest records carry no date.
QString ComparisonSQL(const QString &Season)
{
    return BrowseQueries::BrowseSQL(QStringLiteral("CropRain")) + QStringLiteral(" HAVING (CropStats.Year = ") +
           dbUtil::Quote(Season) + QStringLiteral(") AND ((Max(Harvrecs.TheDate)) IS NOT Null)");
}

QString ComparisonCaption(int Mode)
{
    switch (Mode) {
    case 1: return QStringLiteral("Cropped Areas - Net $/mm. of Available Water Comparison Graph");
    case 2: return QStringLiteral("Cropped Areas - Percentage of Potential Yield Comparison Graph");
    case 3: return QStringLiteral("Cropped Areas - Water Use Efficiency Comparison Graph");
    default: return QStringLiteral("Cropped Areas - Effective Rainfall Comparison Graph");
    }
}

QString ComparisonAxisTitle(int Mode)
{
    switch (Mode) {
    case 1:
        // The format's %s is the place of the money sign; mode 3 empties the same kind of slot
        // because its figure is a mass, not money.
        return QStringLiteral("%1 Available Water ")
            .arg(Global::GetPerRainFormat().replace(QStringLiteral("%s"), SysUtils::FormatSettings().CurrencyString).trimmed());
    case 2: return QStringLiteral("Percentage of Potential Yield ");
    case 3:
        return QStringLiteral("Water Use Efficiency (%1 Water)")
            .arg(Global::GetMassPerAreaPerRainFormat().replace(QStringLiteral("%s"), QString()).trimmed());
    default: return QStringLiteral("Effective Available Water (%1)").arg(Global::GetRainUnitShortNameDot());
    }
}

double RowWater(TDataSet &Row, bool WithIrrigation)
{
    double water = WaterUse::CalcCropSeasonRainfall(&Row);
    if (WithIrrigation)
        water += WaterUse::SumIrrigationForCrop(&Row);
    return water;
}

// Each mode starts from the same water figure, so the irrigation choice moves all four graphs. For
// income 50000, costs 30000, area 100 and 400 mm, mode 1 gives 20000 / 100 / 400 = 0.5. A yield of
// 4000 per area against a potential of 8000 gives 50 in mode 2. In mode 3 a yield of 2000 on 500
// mm gives 4, while metric cotton divides by 500 * 0.01 and gives 400.
double ComparisonValue(TDataSet &Row, int Mode, bool WithIrrigation, const TMeasures &M)
{
    const double water = RowWater(Row, WithIrrigation);
    const double area = Value(Row, "Area");
    const double yieldPerArea =
        Global::SafeDivide(YieldInMass(int(Value(Row, "HarvestUnit")), Value(Row, "TotYield"), M), area);
    TField *type = Row.FindField(QStringLiteral("CropType"));
    const bool cotton = type && dBLists::IsCottonCropName(type->AsString());
    switch (Mode) {
    case 1:
        return Global::SafeDivide(Global::SafeDivide(Value(Row, "Income") - Value(Row, "TotalCosts"), area), water);
    case 2:
        return Global::SafeDivide(yieldPerArea, PotentialYield(Value(Row, "PotentialYieldGS"), water, cotton, M)) * 100;
    case 3:
        return Global::SafeDivide(yieldPerArea, cotton ? water * M.CottonFactor : water);
    default:
        return water;
    }
}

QString ReportTitle(const QString &Title, bool Irrigation, bool Rain, bool SoilMoisture, int Ranking,
                    const QString &MoneyLabel)
{
    QString title = Title;
    if (Irrigation || Rain || SoilMoisture)
        title += QStringLiteral(" Including");
    // The parts are named in this fixed order. Irrigation and rain with ranking 0 give "...
    // Including [Irrigation Water] [Rainfall] Ranked by Water Use Efficiency".
    for (const auto &[on, text] : {std::pair{Irrigation, "Irrigation Water"}, std::pair{Rain, "Rainfall"},
                                   std::pair{SoilMoisture, "Stored Soil Moisture"}})
        if (on)
            title += QStringLiteral(" [") + QLatin1String(text) + QLatin1Char(']');
    switch (Ranking) {
    case 0: return title + QStringLiteral(" Ranked by Water Use Efficiency");
    case 1: return title + QStringLiteral(" Ranked by Percentage of Potential Yield");
    default: return title + QStringLiteral(" Ranked by ") + QStringLiteral("%1 Water").arg(MoneyLabel);
    }
}

QString ReportSourceSQL()
{
    QString sql = BrowseQueries::BrowseSQL(QStringLiteral("WUEQry"));
    // A missing harvest date fails the comparison too, since NULL is never greater than a date in
    // SQL; this is what keeps unharvested areas out.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("HarvRecs.TheDate > ") + dbUtil::DateToSQL(SysUtils::EncodeDate(1990, 1, 1)));
    return sql;
}

QString ReportSQL(int Ranking)
{
    // The ranking columns hold the two-decimal figures stored by FillReportTable, so near-equal
    // rows tie and fall into crop, variety, year, farm and paddock order.
    const QString order = Ranking == 0   ? QStringLiteral(" ORDER BY WUE DESC")
                          : Ranking == 1 ? QStringLiteral(" ORDER BY PCOfPY DESC")
                                         : QStringLiteral(" ORDER BY DollarsPermm DESC");
    return QStringLiteral("SELECT WaterUseEfficiency.* FROM WaterUseEfficiency") + order +
           QStringLiteral(",CropName,Variety,Year,Farm,Pdk");
}

// Splits the row's water into its three sources, adds up the requested ones and derives each
// figure from that sum. Out is left untouched when the result is false.
bool ReportRow(TDataSet &Row, bool Irrigation, bool Rain, bool SoilMoisture, const TMeasures &M, TReportRow &Out)
{
    using Global::RoundToDecimals;
    using Global::SafeDivide;
    const double soil = Value(Row, "SoilMoisture");
    const double available = WaterUse::CalcCropSeasonRainfall(&Row);
    const double rain = available - soil;
    // The season figure already contains the stored soil moisture, so the sources are separated by
    // subtraction. With 300 available, 50 of it soil, and 100 applied, rain is 250 and irrigation
    // is 300 + 100 - (250 + 50) = 100. Counting rain and irrigation then gives 350.
    const double irrigation = available + WaterUse::SumIrrigationForCrop(&Row) - (rain + soil);
    const double water = (Irrigation ? irrigation : 0) + (Rain ? rain : 0) + (SoilMoisture ? soil : 0);
    TField *type = Row.FindField(QStringLiteral("CropType"));
    const bool cotton = type && dBLists::IsCottonCropName(type->AsString());
    const double py = PotentialYield(Value(Row, "PotentialYieldGS"), water, cotton, M);
    // Both values are divisors below, so this test has to come before the ratios.
    if (water == 0 || py == 0)
        return false;
    const double area = Value(Row, "Area");
    // Rounding is applied to the stored values alone; the ratios further down use the unrounded
    // water and potential yield, so rounding errors do not build up.
    Out.Water = RoundToDecimals(0, water);
    Out.PotentialYield = RoundToDecimals(2, py);
    Out.YieldInKgs = YieldInMass(int(Value(Row, "HarvestUnit")), Value(Row, "TotYield"), M);
    Out.Net = SafeDivide(Value(Row, "Income") - Value(Row, "Total Costs"), area);
    Out.DollarsPerMM = RoundToDecimals(2, Out.Net / water);
    const double yieldPerArea = SafeDivide(Out.YieldInKgs, area);
    Out.WUE = RoundToDecimals(2, yieldPerArea / (cotton ? water * M.CottonFactor : water));
    Out.PCofPY = RoundToDecimals(2, yieldPerArea / py * 100);
    return true;
}

bool CropChosen(TDataSet &Row)
{
    using namespace ReportSelections;
    // An empty selection means no restriction. Otherwise a match on either form is enough: the
    // variety alone, or a text such as "Barley: Early".
    if (SelectedAreas().IsEmpty())
        return true;
    const QString variety = Row.FieldByName(QStringLiteral("Variety"))->AsString();
    return IsAreaNameSelected(&Row, variety) ||
           IsAreaNameSelected(&Row, Row.FieldByName(QStringLiteral("CropName"))->AsString() + QStringLiteral(": ") + variety);
}

void FillReportTable(TDataSet &Rows, bool Irrigation, bool Rain, bool SoilMoisture, const TMeasures &M,
                     const std::function<bool(TDataSet &)> &Accept)
{
    // The table holds the rows of one run, so the previous run's rows go first; without this they
    // would be ranked among the new ones.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM WaterUseEfficiency"));
    // Values are bound rather than pasted into the text, so a farm or variety name with a quote in
    // it cannot break the statement.
    const QString insert = QStringLiteral(
        "INSERT INTO WaterUseEfficiency (Farm, Pdk, [Year], CropName, Variety, Area, Net, PotentialYield, "
        "YieldInKgs, AvailableWater, TotYield, DollarsPerMM, WUE, PCofPY) VALUES (:Farm, :Pdk, :Year, :Crop, "
        ":Variety, :Area, :Net, :PY, :Kgs, :Water, :TotYield, :PerMM, :WUE, :PCofPY)");
    const auto text = [&Rows](const char *Name) {
        TField *field = Rows.FindField(QLatin1String(Name));
        return field ? field->AsString() : QString();
    };
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        TReportRow r;
        // Accept is asked first, so rejected rows cost no water calculation. It reads the data set
        // at its current row and must leave it there, because this loop moves the same cursor.
        if (!Accept(Rows) || !ReportRow(Rows, Irrigation, Rain, SoilMoisture, M, r))
            continue;
        dbUtil::ExecBoundSQL(insert,
                             {{QStringLiteral("Farm"), text("Farm")},
                              {QStringLiteral("Pdk"), text("Pdk")},
                              {QStringLiteral("Year"), text("Year")},
                              {QStringLiteral("Crop"), text("CropName")},
                              {QStringLiteral("Variety"), text("Variety")},
                              {QStringLiteral("Area"), Value(Rows, "Area")},
                              {QStringLiteral("Net"), r.Net},
                              {QStringLiteral("PY"), r.PotentialYield},
                              {QStringLiteral("Kgs"), r.YieldInKgs},
                              {QStringLiteral("Water"), r.Water},
                              {QStringLiteral("TotYield"), Value(Rows, "TotYield")},
                              {QStringLiteral("PerMM"), r.DollarsPerMM},
                              {QStringLiteral("WUE"), r.WUE},
                              {QStringLiteral("PCofPY"), r.PCofPY}},
                             dbUtil::CurrentWorkAlias);
    }
}

QString SeasonsSQL()
{
    // The browse text's own order gives way to the season's.
    QString sql = BrowseQueries::BrowseSQL(QStringLiteral("WUEQry"));
    // The last ORDER BY is the one cut, so an earlier one inside a subquery would survive.
    // Everything after it goes as well.
    const qsizetype order = sql.lastIndexOf(QStringLiteral("ORDER BY"), -1, Qt::CaseInsensitive);
    if (order >= 0)
        sql.truncate(order);
    return sql.trimmed() + QStringLiteral(" ORDER BY [CropStats].[Year]");
}

// Adds up rows while the year stays the same and turns the sums into a point when it changes. Rows
// of one year must therefore be adjacent: a year that came back later would give a second point.
std::vector<TSeasonPoint> SeasonPoints(TDataSet &Rows, bool Irrigation, const TMeasures &M,
                                       const std::function<bool(TDataSet &)> &Accept)
{
    const auto ratio = [](double A, double B) { return A != 0 && B != 0 ? A / B : 0.0; };
    std::vector<TSeasonPoint> points;
    struct TSums {
        double Mass = 0, Area = 0, WaterArea = 0, Yield = 0, PotentialArea = 0;
        int HarvestUnit = 0;
    } sums;
    QString season;
    const auto close = [&] {
        // A null season means that no accepted row has been seen yet, so there is nothing to close
        // at the first change.
        if (season.isNull())
            return;
        TSeasonPoint p;
        p.Season = season;
        // Water is weighted by area. Fields of 100 at 400 mm and 50 at 100 mm give 45000 / 150 =
        // 300 mm, where a plain mean would give 250. A mass of 300000 is 2000 per area, hence an
        // efficiency of about 6.67.
        p.Efficiency = ratio(ratio(sums.Mass, sums.Area), ratio(sums.WaterArea, sums.Area));
        p.YieldPerArea = ratio(sums.Yield, sums.Area);
        p.HasPotential = Units::UnitsCompatible(sums.HarvestUnit, M.MassUnit);
        if (p.HasPotential)
            p.PotentialPerArea = Units::UnitConvert(M.MassUnit, sums.HarvestUnit, ratio(sums.PotentialArea, sums.Area));
        points.push_back(p);
    };
    for (Rows.First(); !Rows.Eof(); Rows.Next()) {
        if (!Accept(Rows))
            continue;
        const QString year = Rows.FieldByName(QStringLiteral("Year"))->AsString();
        if (season.isNull() || year.compare(season, Qt::CaseInsensitive) != 0) {
            close();
            season = year;
            sums = TSums();
            // The season's first accepted row supplies the harvest unit into which close converts
            // the potential yield.
            sums.HarvestUnit = int(Value(Rows, "HarvestUnit"));
        }
        const double area = Value(Rows, "Area");
        const double water = RowWater(Rows, Irrigation);
        TField *type = Rows.FindField(QStringLiteral("CropType"));
        const bool cotton = type && dBLists::IsCottonCropName(type->AsString());
        sums.Mass += YieldInMass(int(Value(Rows, "HarvestUnit")), Value(Rows, "TotYield"), M);
        sums.Area += area;
        sums.WaterArea += water * area;
        sums.Yield += Value(Rows, "TotYield");
        sums.PotentialArea += PotentialYield(Value(Rows, "PotentialYieldGS"), water, cotton, M) * area;
    }
    // The last season has no later year to trigger its close, so it is closed here; with no
    // accepted rows the result stays empty.
    close();
    return points;
}

} // namespace WUEGraphs
