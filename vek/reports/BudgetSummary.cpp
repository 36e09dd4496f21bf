/*
 * Builds the queries and figures that describe one paddock in a budget. BuildSections gives one
 * SQL text per kind of operation, all with the same leading columns so that one reader can handle
 * them, and FPYSQL gives the paddock's yearly cost row. The spraying and fertiliser sections also
 * select the SprayID and ConId keys that BandAndConfig and AddNutrients take for their own
 * lookups. RotationLines stands alone and describes the three seasons before the budget. Nothing
 * here writes to the database.
 */
#include "vek/reports/BudgetSummary.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"

#include <cmath>

namespace BudgetSummary {

namespace {

// The columns every section gives, from the record table T with the item, rate, unit and unit price given.
QString Select(const QString &T, const QString &Item, const QString &Rate, const QString &Unit, const QString &Cost,
               const QString &Extra = QString())
{
    // CostPerHa is Null when the area is 0 or missing, which avoids a division by zero; a cost of
    // 500 over 40 gives 12.5. The text stops after FROM, so the caller must append the opening
    // brackets and the joins. All six arguments are filled in one call, so a percent sign inside
    // an expression is not taken for a placeholder.
    return QStringLiteral("SELECT %1.PdkID, PaddockList.Farm, PaddockList.Pdk, %1.JobNo, %1.TheDate, %2 AS Item, "
                          "0 AS IncomePerHa, IIf(Nz(%1.Area, 0) = 0, Null, %1.TotCst / %1.Area) AS CostPerHa, "
                          "%4 AS Unit, %3 AS Rate, %5 AS Cost, %1.Area, %1.TotCst, 0 AS TotInc, %1.[Year], "
                          "PaddockList.AArea%6 FROM ")
        .arg(T, Item, Rate, Unit, Cost, Extra);
}

QString Paddock(const QString &T)
{
    // Closes one bracket that the caller has to open before the table name. Being an inner join,
    // it drops records whose paddock is not in PaddockList, while the left joins that follow keep
    // records lacking a name or unit.
    return QStringLiteral(" INNER JOIN PaddockList ON %1.PdkID = PaddockList.PdkID)").arg(T);
}

} // namespace

QList<TSqlData> BuildSections(int PABRID, int PdkID)
{
    using namespace PadOperations;
    // Units is joined twice, once for the application unit and once as PUnits for the purchase
    // unit. This piece closes two brackets, to be counted among those opened before the record
    // table.
    const QString chemicalUnits = QStringLiteral(" LEFT JOIN Units ON Consumables.ApplUnits = Units.UnitID) LEFT JOIN "
                                                 "Units AS PUnits ON Consumables.PurchUnits = PUnits.UnitID)");
    // The order of the entries is the order of the returned list. In each SQL text the opening
    // brackets must equal the joins that are closed by one: sowing opens four, for PaddockList,
    // CropNames, CropVarieties and Units, and its last join to CropStats_Budget has none. That
    // last join matches paddock, year, crop code and PABRID together, so the hay mark comes from
    // the same budget's row for that crop.
    const struct {
        int op;
        TSection kind;
        const char *table;
        const char *title; // empty: the operation's name
        QString sql;
    } sections[] = {
        {1144, sSowing, "CropRecs", "",
         Select(QStringLiteral("CropRecs"),
                QStringLiteral("CropNames.CropName & '/' & CropVarieties.Variety & IIf(Nz(CropStats_Budget.HarvType, "
                               "'') = 'H', ' (Hay)', '')"),
                QStringLiteral("CropRecs.SowRate"), QStringLiteral("Units.Unit"), QStringLiteral("CropRecs.Cost"),
                QStringLiteral(", Units.Unit AS PurchUnits")) +
             QStringLiteral("((((CropRecs") + Paddock(QStringLiteral("CropRecs")) +
             QStringLiteral(" LEFT JOIN CropNames ON CropRecs.CropId = CropNames.CropID) LEFT JOIN CropVarieties ON "
                            "CropRecs.VarietyId = CropVarieties.VarietyID) LEFT JOIN Units ON CropNames.PlantUnits = "
                            "Units.UnitID) LEFT JOIN CropStats_Budget ON (CropRecs.PdkID = CropStats_Budget.PdkID) AND "
                            "(CropRecs.[Year] = CropStats_Budget.[Year]) AND (CropRecs.CropCode = "
                            "CropStats_Budget.CropCode) AND (CropRecs.PABRID = CropStats_Budget.PABRID)")},
        {1143, sSpraying, "ChemRecs", "",
         Select(QStringLiteral("ChemRecs"), QStringLiteral("Consumables.Consumable"), QStringLiteral("ChemRecs.Rate"),
                QStringLiteral("Units.Unit"), QStringLiteral("ChemRecs.Cost"),
                QStringLiteral(", PUnits.Unit AS PurchUnits, ChemRecs.SprayID, GrowthStagesMaster.Stage, "
                               "ChemRecsSpray.WaterRate, ChemRecsSpray.BandPc, ChemRecsSpray.ConfigPc")) +
             QStringLiteral("(((((ChemRecs") + Paddock(QStringLiteral("ChemRecs")) +
             QStringLiteral(" LEFT JOIN Consumables ON ChemRecs.ConID = Consumables.ConID)") + chemicalUnits +
             QStringLiteral(" LEFT JOIN ChemRecsSpray ON ChemRecs.SprayID = ChemRecsSpray.SprayID) LEFT JOIN "
                            "GrowthStagesMaster ON ChemRecsSpray.GrowthID = GrowthStagesMaster.GrowthID")},
        {1145, sFertiliser, "FertRecs", "Fertilisers",
         Select(QStringLiteral("FertRecs"), QStringLiteral("Consumables.Consumable"), QStringLiteral("FertRecs.Rate"),
                QStringLiteral("Units.Unit"), QStringLiteral("FertRecs.Cost"),
                QStringLiteral(", PUnits.Unit AS PurchUnits, FertRecs.ConId")) +
             QStringLiteral("((((FertRecs") + Paddock(QStringLiteral("FertRecs")) +
             QStringLiteral(" LEFT JOIN Consumables ON FertRecs.ConID = Consumables.ConID)") + chemicalUnits},
        {1139, sSundries, "SundRecs", "Sundries",
         Select(QStringLiteral("SundRecs"), QStringLiteral("Consumables.Consumable"),
                QStringLiteral("SundRecs.Quantity"), QStringLiteral("Units.Unit"), QStringLiteral("SundRecs.Cost")) +
             QStringLiteral("(((SundRecs") + Paddock(QStringLiteral("SundRecs")) +
             QStringLiteral(" LEFT JOIN Consumables ON SundRecs.ConID = Consumables.ConID) LEFT JOIN Units ON "
                            "Consumables.ApplUnits = Units.UnitID)")},
        {1147, sIrrigation, "IrriRecs", "",
         Select(QStringLiteral("IrriRecs"), QStringLiteral("PumpList.Pump"), QStringLiteral("IrriRecs.AppRate"),
                QStringLiteral("'mm. '"), QStringLiteral("Null")) +
             QStringLiteral("((IrriRecs") + Paddock(QStringLiteral("IrriRecs")) +
             QStringLiteral(" LEFT JOIN PumpList ON IrriRecs.PumpID = PumpList.PumpID)")},
        {1152, sMachinery, "MachRecs", "",
         Select(QStringLiteral("MachRecs"), QStringLiteral("WorkList.Method"), QStringLiteral("Null"),
                QStringLiteral("Null"), QStringLiteral("Null")) +
             QStringLiteral("((MachRecs") + Paddock(QStringLiteral("MachRecs")) +
             QStringLiteral(" LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID)")},
        {1138, sManual, "ManuRecs", "",
         Select(QStringLiteral("ManuRecs"), QStringLiteral("WorkList.Method"), QStringLiteral("Null"),
                QStringLiteral("Null"), QStringLiteral("Null")) +
             QStringLiteral("((ManuRecs") + Paddock(QStringLiteral("ManuRecs")) +
             QStringLiteral(" LEFT JOIN WorkList ON ManuRecs.MethodID = WorkList.MethodID)")},
    };
    QList<TSqlData> list;
    for (const auto &s : sections) {
        TSqlData d;
        d.OperationID = s.op;
        d.Kind = s.kind;
        d.OperationName = GetOperationName(s.op);
        // An empty title falls back to the operation's name, so OperationName must be set before
        // this line.
        d.Title = *s.title ? QLatin1String(s.title) : d.OperationName;
        d.SQL = s.sql;
        const QString table = QLatin1String(s.table);
        // The condition is worked into the finished SELECT, so d.SQL has to be assigned first.
        // PdkID needs its table name in front because PaddockList has a column of the same name.
        dbUtil::InsertSQLWhere(d.SQL, PABR::BuildPABRIDWhere(PABRID, false, table) + QStringLiteral(" AND ") + table +
                                          QStringLiteral(".PdkID = ") + QString::number(PdkID));
        list.append(d);
    }
    return list;
}

QString FPYSQL()
{
    // Parameter A is the budget ID and B the paddock. Nz counts an empty cost as 0 in AllOther:
    // with Other1 empty and CarriedCosts 150 the result is 150, where a plain sum would be Null.
    return QStringLiteral("SELECT PaddockList.Farm, PaddockList.Pdk, PaddockList.AArea, PaddockList.Size, "
                          "FPYStats_Budget.[Year], FPYStats_Budget.InsCst, FPYStats_Budget.Other1, "
                          "FPYStats_Budget.CarriedCosts, FPYStats_Budget.Total, FPYStats_Budget.Notes, "
                          "Nz(FPYStats_Budget.Other1, 0) + Nz(FPYStats_Budget.CarriedCosts, 0) AS [AllOther] FROM "
                          "FPYStats_Budget INNER JOIN PaddockList ON FPYStats_Budget.PdkID = PaddockList.PdkID WHERE "
                          "(FPYStats_Budget.BudgetID = :A) AND (FPYStats_Budget.PdkID = :B)");
}

QStringList RotationLines(const QString &Farm, const QString &Pdk, int Season, const QString &PerAreaSuffix)
{
    QStringList lines;
    // Each season gets a default line first, oldest at index 0, so the result has three lines even
    // if the query finds nothing. For Season 2024 they are 2021, 2022 and 2023.
    for (int y = Season - 3; y < Season; ++y)
        lines << QString::number(y) + QStringLiteral(": No Crop");
    auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM CropRecsBrowse WHERE (Farm = :F) AND (Pdk = :P) AND "
                                                   "([Year] >= :Y)"),
                                    {{QStringLiteral("F"), Farm},
                                     {QStringLiteral("P"), Pdk},
                                     {QStringLiteral("Y"), QString::number(Season - 3)}});
    for (; !q->Eof(); q->Next()) {
        const int year = q->FieldByName(QStringLiteral("Year"))->AsString().toInt();
        // The query sets only a lower limit, so the budget season and later ones are dropped here.
        // The check also keeps the index below within the three lines; a year that is not a number
        // reads as 0 and is skipped too.
        if (year < Season - 3 || year >= Season)
            continue;
        // For Season 2024, a 2022 record goes to index 2022 - 2021 = 1. A further record of the
        // same year replaces the line. The format shows at most one decimal, so 2.5 stays 2.5 and
        // 2 has no decimal point, and the suffix follows without a space.
        lines[year - (Season - 3)] =
            QString::number(year) + QStringLiteral(": ") + q->FieldByName(QStringLiteral("CropName"))->AsString() +
            u' ' + SysUtils::FormatFloat(QStringLiteral("#########0.#"), q->FieldByName(QStringLiteral("Yield"))->AsFloat()) +
            PerAreaSuffix;
    }
    return lines;
}

// Adds to whatever the map already holds, so calling it for several fertilisers gives their
// combined total; start with an empty map for a new one. Values are whole hundredths: 36.8 is
// stored as 3680. A fertiliser without nutrient entries adds nothing, because the joins to them
// are inner joins.
void AddNutrients(QMap<QString, int> &Nutrients, int JobNo, int PdkID, int ConID, bool Metric)
{
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT MasterNutrients.Nutrient, FertNutrList.[Percent], FertRecs.Rate, "
                       "Consumables.ApplUnits, Units.Scale FROM (((FertRecs INNER JOIN Consumables ON FertRecs.ConID = "
                       "Consumables.ConID) INNER JOIN FertNutrList ON Consumables.ConID = FertNutrList.ConID) INNER "
                       "JOIN MasterNutrients ON FertNutrList.NutrientID = MasterNutrients.NutrientID) LEFT JOIN Units "
                       "ON Consumables.ApplUnits = Units.UnitID WHERE (FertRecs.JobNo = :J) AND (FertRecs.PdkID = :P) "
                       "AND (FertRecs.ConID = :C)"),
        {{QStringLiteral("J"), JobNo}, {QStringLiteral("P"), PdkID}, {QStringLiteral("C"), ConID}});
    for (; !q->Eof(); q->Next()) {
        const double rate = q->FieldByName(QStringLiteral("Rate"))->AsFloat();
        const double percent = q->FieldByName(QStringLiteral("Percent"))->AsFloat();
        const double scale = q->FieldByName(QStringLiteral("Scale"))->AsFloat();
        double amount = 0;
        // Three ways to the nutrient amount. Non-metric multiplies the rate by the unit's scale;
        // metric with unit 6 takes the rate as it stands, so 80 at 46 percent gives 36.8; other
        // metric units divide the scaled rate by 1000, so rate 100 with scale 1000 at 46 percent
        // gives 46. Each row is cut to hundredths before it is added, so an amount of 0.006 counts
        // as 0.
        if (!Metric)
            amount = rate * scale * percent / 100;
        else if (q->FieldByName(QStringLiteral("ApplUnits"))->AsInteger() == 6)
            amount = rate * percent / 100;
        else
            amount = rate * scale / 1000 * percent / 100;
        // Whole hundredths, a hair above the binary error (36.8 x 100 is 3679.99... in a double).
        Nutrients[q->FieldByName(QStringLiteral("Nutrient"))->AsString()] += int(std::trunc(amount * 100 + 1e-7));
    }
}

// Returns false when the spray has no record and then leaves Band and Config as the caller set
// them, so the result must be checked or both given defaults beforehand.
bool BandAndConfig(int SprayID, double &Band, double &Config)
{
    auto q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT bandpc, configpc FROM chemrecsspray WHERE SprayID = :S"), {{QStringLiteral("S"), SprayID}});
    if (q->IsEmpty())
        return false;
    // Fields are read by position, so these two lines depend on the column order in the SELECT.
    Band = q->Field(0)->AsFloat();
    Config = q->Field(1)->AsFloat();
    return true;
}

} // namespace BudgetSummary
