#include "vek/base/InputRules.h"

#include <QHash>

namespace InputRules {

TInputRange Area() { return {0, 999999, false}; }
TInputRange Rate() { return {0, 999999.999, false}; }
TInputRange Quantity() { return {0, 99999999, false}; }
TInputRange Price() { return {0, 99999999, false}; }
TInputRange Weight() { return {0, 99999, false}; }
TInputRange Count() { return {0, 999999, true}; }
TInputRange Days() { return {0, 9999, true}; }
TInputRange Percent() { return {0, 100, false}; }
TInputRange Rainfall() { return {0, 2000, false}; }

namespace {

struct TRule {
    // Tables the rule is for, "*" for a column of that name in any table.
    const char *Tables;
    const char *Columns;
    TInputRange (*Kind)();
};

// A column named here for some tables only is left free in the others (a stock adjustment's quantity, a budget's
// amounts may be negative).
const TRule Rules[] = {
    {"PdkStats", "Size,AArea,SeedArea,DseArea,IrrigatedArea,TreeArea,WaterSaltArea,RemnantVegArea,DevelopedArea,"
                 "SprayArea,GrazableArea",
     Area},
    {"*", "Rate,RateHd,PcWater,UnitsPer100Ltrs,DefaultRate,WaterRate,RatePerHead,ConcentrationFactor,FeedKgPerDay", Rate},
    {"*", "TotUnits,AmountToDeductFromInventory,TotalWater,TotalYield,TankVolume", Quantity},
    {"ChemRecsBatch,ChemRecsBatchWork,ConsumablesActiveIngredients,HarvestSales,SundRecs,SundRecsWork", "Quantity",
     Quantity},
    {"Consumables,ChemRecs,FertRecs,FertRecsWork,InvChemRecsDet,CropRecs,CropRecsWork,CropRecsSeedDressings,SeedRecs,"
     "SundRecs,SundRecsWork,ls_MobRecs,LSMobRecsWork,UnsealedStorageDet,PumpList",
     "Cost", Price},
    {"*", "UnitPrice,BasePrice,CostPerKL", Price},
    // A livestock treatment's or feed's costs.
    {"ls_MobRecs,LSMobRecsWork", "CostPerHead,Labour,TtlCst", Price},
    {"LS_HarvestTypes,WorkList", "Price", Price},
    {"*", "Weight,AvgWeight,MobWeight", Weight},
    {"*", "Tally,NumNonSA,TotalPlants,NumOfRows,TotalEmmitters", Count},
    {"Consumables", "WithholdingDays,WithHold,ChemWithHold,ESI,RestrictionOnUseDays,REI", Days},
    {"*", "BandPc,ConfigPc,YrPercent,Germination", Percent},
    {"DailyRain,dailyrain", "Rainfall", Rainfall},
    {"PGRDefaults,PB_PdkPGR,PdkGrowthRates", "PGR", [] { return TInputRange{0, 1000, false}; }},
    {"IntakeDefaults", "InTake", [] { return TInputRange{0, 1000, false}; }},
    // A paddock's carrying capacity in dry sheep equivalents.
    {"PdkStats", "MaxDse,TotalDse", Rate},
    // A test item's guide range, as its results are (not below nothing).
    {"SoilTest,LeafTest,WaterTest", "GuideLow,GuideHigh", Rate},
};

using TTable = QHash<QString, QHash<QString, TInputRange>>;

const TTable &Table()
{
    static const TTable table = [] {
        TTable t;
        for (const TRule &rule : Rules)
            for (const QString &name : QString::fromLatin1(rule.Tables).split(u','))
                for (const QString &column : QString::fromLatin1(rule.Columns).split(u','))
                    t[name.toLower()][column.toLower()] = rule.Kind();
        return t;
    }();
    return table;
}

} // namespace

std::optional<TInputRange> ForColumn(const QString &Table, const QString &Column)
{
    const TTable &t = InputRules::Table();
    const QString column = Column.toLower();
    if (auto table = t.constFind(Table.toLower()); !Table.isEmpty() && table != t.constEnd())
        if (auto rule = table->constFind(column); rule != table->constEnd())
            return *rule;
    const auto any = t.constFind(QStringLiteral("*"));
    if (auto rule = any->constFind(column); rule != any->constEnd())
        return *rule;
    return std::nullopt;
}

void Install()
{
    InputRanges::SetColumnRules(&InputRules::ForColumn);
}

} // namespace InputRules
