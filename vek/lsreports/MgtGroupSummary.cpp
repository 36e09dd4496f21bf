/*
 * Produces the management group summary as a flat list of report lines, from group headers down to
 * footers with costs and income. BuildSections turns the chosen activities into SQL sections, and
 * Walk runs them for each group, binding the group name and season. The sections agree on column
 * names such as Item, Area, Rate, Cost and TotInc, which is how one loop in Walk can read them
 * all. Sections of one operation must stay next to each other, because Walk starts a new operation
 * whenever the ID changes.
 */
#include "vek/lsreports/MgtGroupSummary.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadOperations.h"

#include <cmath>

namespace MgtGroupSummary {

namespace {

// The record table's actual lines on the group's paddock crops of the season.
QString GroupJoin(const QString &T)
{
    // All four keys are needed: a paddock can carry another crop or season, and matching on the
    // paddock alone would bring those records into the group.
    return QStringLiteral("%1 INNER JOIN PdkGroups ON ((%1.PdkID = PdkGroups.PdkID) AND (%1.CropCode = "
                          "PdkGroups.CropCode) AND (%1.[Year] = PdkGroups.[Year]) AND (%1.ClientID = "
                          "PdkGroups.ClientID))")
        .arg(T);
}

QString GroupWhere(const QString &T)
{
    // A null PABRID counts as 0 and passes. The text ends with a closed condition, so callers
    // extend it with a string that begins with " AND ". Both parameters are bound in Walk.
    return QStringLiteral(" WHERE (Nz(%1.PABRID, 0) = 0) AND ([PdkGroups].GroupName = :GroupName) AND "
                          "([PdkGroups].[Year] = :Season)")
        .arg(T);
}

// A section of cost-bearing lines: per job and line its item, rate, unit and unit cost, the area and total cost
// summed over the group's rows.
QString CostSQL(const QString &T, const QString &Item, const QString &Rate, const QString &Unit, const QString &Cost,
                const QString &Joins, const QString &Condition = QString())
{
    // A column that is not summed must be grouped on, while constants need not be. So "Null" and
    // quoted text such as 'mm. ' are passed over: irrigation groups on date, job, pump and AppRate
    // only. The same item used at two rates in one job therefore gives two lines.
    QString group = QStringLiteral("%1.TheDate, %1.JobNo, %2").arg(T, Item);
    for (const QString &e : {Rate, Unit, Cost})
        if (e != QLatin1String("Null") && !e.startsWith(QLatin1Char('\'')))
            group += QStringLiteral(", ") + e;
    // Walk finds these columns by name, so an alias changed here must change there as well. Income
    // is a constant 0 to keep the shape of the harvest sections.
    return QStringLiteral("SELECT %1.TheDate, %1.JobNo, %2 AS Item, Sum(%1.Area) AS Area, %3 AS Rate, %4 AS Unit, %5 "
                          "AS Cost, 0 AS IncomePerHa, 0 AS TotInc, %1.[Year], PdkGroups.GroupName, Sum(%1.TotCst) AS "
                          "SumOfTotCst FROM %6")
               .arg(T, Item, Rate, Unit, Cost, Joins) +
           GroupWhere(T) + Condition +
           QStringLiteral(" GROUP BY %1, %2.[Year], PdkGroups.GroupName").arg(group, T);
}

QString Joined(const QString &T, int Depth, const QString &Rest)
{
    // Access wants chained joins nested in parentheses. Depth is the number of joins in Rest, and
    // each of them must begin with the closing parenthesis of one opened here.
    return QString(Depth, QLatin1Char('(')) + GroupJoin(T) + Rest;
}

// An empty condition takes all chemical lines. A condition on the chemical type leaves out lines
// without a consumable, since the left join gives them a null type.
QString ChemicalSQL(const QString &Condition)
{
    return CostSQL(QStringLiteral("ChemRecs"), QStringLiteral("Consumables.Consumable"), QStringLiteral("ChemRecs.Rate"),
                   QStringLiteral("Units.Unit"), QStringLiteral("ChemRecs.Cost"),
                   Joined(QStringLiteral("ChemRecs"), 2,
                          QStringLiteral(") LEFT JOIN Consumables ON ChemRecs.ConID = Consumables.ConID) LEFT JOIN Units "
                                         "ON Consumables.ApplUnits = Units.UnitID")),
                   Condition);
}

// Machinery lines; with an operation condition the built-in operation of the line's (its own, or the one a
// user's operation stands for) is tested.
QString MachinerySQL(const QString &Condition)
{
    // MachOps is joined only when a condition tests it, and the number of parentheses changes with
    // it.
    const QString joins =
        Condition.isEmpty()
            ? Joined(QStringLiteral("MachRecs"), 1,
                     QStringLiteral(") LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID"))
            : Joined(QStringLiteral("MachRecs"), 2,
                     QStringLiteral(") LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID) LEFT JOIN MachOps "
                                    "ON MachRecs.MachOpID = MachOps.MachOpID"));
    // A user's operation 40 with InternalMachOpID 7 is tested as 7, while one without a built-in
    // counterpart keeps its own number. A line with no operation becomes 0, which the NOT IN
    // condition in BuildSections picks up.
    const QString op = QStringLiteral("IIf(Nz(MachOps.InternalMachOpID, 0) > 0, MachOps.InternalMachOpID, "
                                      "Nz(MachRecs.MachOpID, 0))");
    return CostSQL(QStringLiteral("MachRecs"), QStringLiteral("WorkList.Method"), QStringLiteral("Null"),
                   QStringLiteral("Null"), QStringLiteral("Null"), joins,
                   Condition.isEmpty() ? QString() : QStringLiteral(" AND (") + op + Condition + QStringLiteral(")"));
}

QString HarvestSQL(const QString &Table, const QString &Cost, const QString &Condition)
{
    // The & operator treats null as empty text, so a crop without a variety shows as its name and
    // a slash.
    const QString item = QStringLiteral("CropNames.CropName & '/' & CropVarieties.Variety");
    // Rate carries the harvested units here, and Area comes from the group's paddock crops rather
    // than from the harvest record. There is no SumOfTotCst column, so sections made from this
    // must be added with HasTotalCost false.
    return QStringLiteral("SELECT %1.TheDate, %1.JobNo, %2 AS Item, Sum(PdkGroups.Area) AS Area, Sum(%1.TotUnits) AS "
                          "Rate, Units.Unit AS Unit, %3 AS Cost, 0 AS IncomePerHa, Sum(%1.UnitPrice * %1.TotUnits) AS "
                          "TotInc, %1.[Year], PdkGroups.GroupName FROM ")
               .arg(Table, item, Cost) +
           Joined(Table, 3,
                  QStringLiteral(") LEFT JOIN CropNames ON %1.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON "
                                 "%1.VarietyID = CropVarieties.VarietyID) LEFT JOIN Units ON CropNames.HarvestUnit = "
                                 "Units.UnitID")
                      .arg(Table)) +
           GroupWhere(Table) + Condition +
           QStringLiteral(" GROUP BY %1.TheDate, %1.JobNo, %2, Units.Unit%3, %1.[Year], PdkGroups.GroupName")
               .arg(Table, item, Cost.startsWith(QLatin1String("Sum(")) ? QString() : QStringLiteral(", ") + Cost);
}

// Rate is text here: averages of 45.5 and 1200.5 give "45.5/1200.5", and "-" stands when both are
// null. Area is null on purpose of layout only in the sense that Walk prints "0.0" for it.
QString PastureSQL()
{
    return QStringLiteral(
               "SELECT PastureRecs.TheDate, PastureRecs.JobNo, 'PGR/FOO' AS Item, Null AS Area, IIf(Avg(PastureRecs.PGR) "
               "Is Null And Avg(PastureRecs.Tdm) Is Null, '-', Trim(Nz(Format(Avg(PastureRecs.PGR), '0.#'), '') & '/' & "
               "Nz(Format(Avg(PastureRecs.Tdm), '0.#'), ''))) AS Rate, 'Kg' AS Unit, 0 AS Cost, 0 AS IncomePerHa, 0 AS "
               "TotInc, PastureRecs.[Year], PdkGroups.GroupName FROM ") +
           Joined(QStringLiteral("PastureRecs"), 0, QString()) + GroupWhere(QStringLiteral("PastureRecs")) +
           QStringLiteral(" GROUP BY PastureRecs.TheDate, PastureRecs.JobNo, PastureRecs.[Year], PdkGroups.GroupName");
}

// A missing column and a null one both read as 0; pass Null to tell them from a real zero. Text
// columns are parsed, with 0 as the fallback.
double Number(TDataSet *Q, const char *Field, bool *Null = nullptr)
{
    TField *f = Q->FindField(QLatin1String(Field));
    if (Null)
        *Null = !f || f->IsNull();
    if (!f || f->IsNull())
        return 0;
    if (f->DataType() == ftString || f->DataType() == ftMemo || f->DataType() == ftWideString)
        return Global::SafeStrToFloat(f->AsString(), 0);
    return f->AsFloat();
}

QString Amount(double Value)
{
    // Only an exact zero is blank; 0.001 still prints as "0.00".
    return Value == 0 ? QString() : SysUtils::Format(QStringLiteral("%.2f"), {Value});
}

} // namespace

// Activities holds operation names, so the match depends on the exact text GetOperationName
// returns. The order of the blocks below is the order of the report, and names that match no
// operation add nothing.
QList<TSqlData> BuildSections(const QStringList &Activities, bool SplitByType)
{
    using PadOperations::GetOperationName;
    QList<TSqlData> list;
    const auto chosen = [&Activities](int Op) { return Activities.contains(GetOperationName(Op)); };
    const auto add = [&list](int Op, const QString &Caption, const QString &SQL, bool HasTotalCost = true) {
        TSqlData d;
        d.OperationID = Op;
        d.OperationName = GetOperationName(Op);
        // An empty caption falls back to the operation name.
        d.Caption = Caption.isEmpty() ? d.OperationName : Caption;
        d.SQL = SQL;
        d.HasTotalCost = HasTotalCost;
        list.append(d);
    };
    // Read once up front, because the chemical and fertiliser blocks need it as well as the
    // machinery block.
    const bool machinery = chosen(opMachinery);
    if (chosen(opSowing))
        add(opSowing, QString(),
            CostSQL(QStringLiteral("CropRecs"), QStringLiteral("CropNames.CropName & '/' & CropVarieties.Variety"),
                    QStringLiteral("CropRecs.SowRate"), QStringLiteral("Units.Unit"), QStringLiteral("CropRecs.Cost"),
                    Joined(QStringLiteral("CropRecs"), 3,
                           QStringLiteral(") LEFT JOIN CropNames ON CropRecs.CropId = CropNames.CropID) LEFT JOIN "
                                          "CropVarieties ON CropRecs.VarietyId = CropVarieties.VarietyID) LEFT JOIN Units "
                                          "ON CropNames.PlantUnits = Units.UnitID"))));
    if (chosen(opChemical)) {
        if (SplitByType) {
            // Types goes straight into an IN list, so each letter carries its own SQL quotes and
            // one caption can cover several types.
            const struct {
                const char *Caption, *Types;
            } types[] = {{"Seed Dressings", "'S'"}, {"Herbicides", "'H'"}, {"Insecticides", "'I'"},
                         {"Regulators", "'R'"},     {"Defoliants", "'D'"}, {"Fungicides", "'F'"},
                         {"Wetters and Oils", "'W', 'A', 'O'"}};
            for (const auto &t : types)
                add(opChemical, QLatin1String(t.Caption),
                    ChemicalSQL(QStringLiteral(" AND (Consumables.ChemType IN (%1))").arg(QLatin1String(t.Types))));
            // These are machinery lines filed under the chemical operation, so they stand beside
            // the products they applied. They need both activities chosen.
            if (machinery)
                add(opChemical, QStringLiteral("Chemical Application Operations"), MachinerySQL(QStringLiteral(" = 8")));
        } else {
            add(opChemical, QString(), ChemicalSQL(QString()));
        }
    }
    if (chosen(opFertiliser)) {
        add(opFertiliser, QStringLiteral("Fertilisers"),
            CostSQL(QStringLiteral("FertRecs"), QStringLiteral("Consumables.Consumable"), QStringLiteral("FertRecs.Rate"),
                    QStringLiteral("Units.Unit"), QStringLiteral("FertRecs.Cost"),
                    Joined(QStringLiteral("FertRecs"), 2,
                           QStringLiteral(") LEFT JOIN Consumables ON FertRecs.ConID = Consumables.ConID) LEFT JOIN "
                                          "Units ON Consumables.ApplUnits = Units.UnitID"))));
        // As with chemicals, the machinery lines join this operation only in the split layout.
        if (SplitByType && machinery)
            add(opFertiliser, QStringLiteral("Fertiliser Application Operations"), MachinerySQL(QStringLiteral(" = 5")));
    }
    if (chosen(opSundries))
        add(opSundries, QStringLiteral("Sundries"),
            CostSQL(QStringLiteral("SundRecs"), QStringLiteral("Consumables.Consumable"),
                    QStringLiteral("SundRecs.Quantity"), QStringLiteral("Units.Unit"), QStringLiteral("SundRecs.Cost"),
                    Joined(QStringLiteral("SundRecs"), 2,
                           QStringLiteral(") LEFT JOIN Consumables ON SundRecs.ConID = Consumables.ConID) LEFT JOIN "
                                          "Units ON Consumables.ApplUnits = Units.UnitID"))));
    if (chosen(opIrrigation))
        add(opIrrigation, QString(),
            CostSQL(QStringLiteral("IrriRecs"), QStringLiteral("PumpList.Pump"), QStringLiteral("IrriRecs.AppRate"),
                    QStringLiteral("'mm. '"), QStringLiteral("Null"),
                    Joined(QStringLiteral("IrriRecs"), 1,
                           QStringLiteral(") LEFT JOIN PumpList ON IrriRecs.PumpID = PumpList.PumpID"))));
    if (machinery) {
        if (SplitByType) {
            // The split sections divide the built-in operations without overlap. Numbers 5 and 8
            // are in none of the first three and are also kept out of the last, because they
            // belong to the fertiliser and chemical blocks above.
            add(opMachinery, QStringLiteral("Land Preparation"), MachinerySQL(QStringLiteral(" IN (1, 3, 4, 6, 10, 12)")));
            add(opMachinery, QStringLiteral("Planting and Seeding Operations"), MachinerySQL(QStringLiteral(" = 7")));
            add(opMachinery, QStringLiteral("Harvest Operations"), MachinerySQL(QStringLiteral(" IN (2, 9, 11)")));
            add(opMachinery, QStringLiteral("Other Machinery Operations"),
                MachinerySQL(QStringLiteral(" NOT IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)")));
        } else {
            // Unsplit, one section covers all machinery lines, whatever their operation.
            add(opMachinery, QString(), MachinerySQL(QString()));
        }
    }
    if (chosen(opManual))
        add(opManual, QString(),
            CostSQL(QStringLiteral("ManuRecs"), QStringLiteral("WorkList.Method"), QStringLiteral("Null"),
                    QStringLiteral("Null"), QStringLiteral("Null"),
                    Joined(QStringLiteral("ManuRecs"), 1,
                           QStringLiteral(") LEFT JOIN WorkList ON ManuRecs.MethodID = WorkList.MethodID"))));
    if (chosen(opHarvest))
        add(opHarvest, QStringLiteral("Harvest Information"),
            HarvestSQL(QStringLiteral("HarvRecs"), QStringLiteral("HarvRecs.UnitPrice"), QString()), false);
    const struct {
        int Op;
        const char *Type;
    } others[] = {{opHay, "H"}, {opFodder, "F"}, {opStraw, "S"}};
    // These three share a caption and a table and differ by HarvType. Their prices are summed,
    // which makes HarvestSQL leave the cost out of its GROUP BY, where an aggregate is not
    // allowed.
    for (const auto &o : others)
        if (chosen(o.Op))
            add(o.Op, QStringLiteral("Other Harvesting details"),
                HarvestSQL(QStringLiteral("HarvRecsOther"), QStringLiteral("Sum(HarvRecsOther.UnitPrice)"),
                           QStringLiteral(" AND (HarvRecsOther.HarvType = '%1')").arg(QLatin1String(o.Type))),
                false);
    if (chosen(opPasture))
        add(opPasture, QStringLiteral("Pasture Monitoring details"), PastureSQL(), false);
    return list;
}

QString ActivityListSQL()
{
    // The inner join also drops operations that have no primary activity.
    return QStringLiteral("SELECT Operations.OperationID, Operations.Operation FROM Operations INNER JOIN Activities ON "
                          "Operations.PrimaryActivityID = Activities.ActivityID WHERE (Activities.Disabled=0) AND "
                          "(GroupID=0) AND (OperationID NOT IN (1148,1149,1150,1177)) ORDER BY Operation");
}

QString GroupAreasSQL()
{
    // The season can be tested in HAVING because [Year] is one of the grouping columns. The result
    // has one row per group, and Walk uses its area to work out the footers' figures per hectare.
    return QStringLiteral("SELECT PdkGroups.GroupName, PdkGroups.[Year], Sum(PdkGroups.Area) AS Area FROM PdkGroups "
                          "GROUP BY PdkGroups.GroupName, PdkGroups.[Year] HAVING PdkGroups.[Year] = :Season ORDER BY "
                          "PdkGroups.GroupName, PdkGroups.[Year]");
}

// Runs each section once per group and appends lines in print order. A section that fails to bind
// or open is reported through OnError and skipped, while a failure of the areas query leaves the
// function as an exception.
QList<TReportLine> Walk(const QStringList &Groups, const QString &Season, const QList<TSqlData> &Sections,
                        const TOptions &Options, const TErrorHandler &OnError)
{
    QList<TReportLine> lines;
    // Keys are case-folded on both sides, so "North" finds "NORTH". A group without an area in the
    // season reads as 0, and the divisions by it go through SafeDivide.
    QHash<QString, double> areas;
    {
        auto q = dbUtil::OpenBoundQuery(GroupAreasSQL(), {{QStringLiteral("Season"), Season}});
        for (; !q->Eof(); q->Next())
            areas.insert(q->FieldByName(QStringLiteral("GroupName"))->AsString().toCaseFolded(),
                         q->FieldByName(QStringLiteral("Area"))->AsFloat());
    }
    // Cost per hectare, total cost (or units) and income of the group, the operation and the type.
    struct TSums {
        double CostPerHa = 0, Total = 0, Income = 0;
    };
    const auto footer = [&lines](TLineKind Kind, const QString &Name, const TSums &S, double Area) {
        TReportLine f;
        f.Kind = Kind;
        f.Name = Name;
        f.Area = Area;
        // The summed CostPerHa serves only as a sign that some line had a cost per hectare. The
        // figure itself is total over group area, since lines cover different areas and their
        // rates cannot be added: 5000 over 250 ha prints 20.00.
        f.CostPerHa = S.CostPerHa != 0 ? Amount(Global::SafeDivide(S.Total, Area)) : QString();
        f.TotalCost = Amount(S.Total);
        f.TotalIncome = Amount(S.Income);
        lines.append(f);
    };
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(dbUtil::CurrentDataAlias);
    query->SetRequestLive(false);
    for (const QString &group : Groups) {
        const double area = areas.value(group.toCaseFolded());
        TReportLine header;
        header.Kind = lkGroupHeader;
        header.Name = group;
        header.Area = area;
        lines.append(header);
        TSums groupSums, opSums, typeSums;
        // Zero means no operation has been opened for this group yet.
        int lastOp = 0;
        QString lastOpName;
        for (const TSqlData &section : Sections) {
            // The order is set on a copy, so the section can be used again for the next group.
            QString sql = section.SQL;
            dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("thedate"), QStringLiteral("A"));
            // One query object serves all sections, so the previous result is closed before its
            // SQL is replaced.
            query->Close();
            query->SetSQL(sql);
            try {
                dbUtil::BindValues(*query, {{QStringLiteral("GroupName"), group}, {QStringLiteral("Season"), Season}});
                query->Open();
            } catch (...) {
                // The handler gets the query as it failed, SQL included, and must use the pointer
                // during the call only, as the query goes on to the next section.
                if (OnError)
                    OnError(std::current_exception(), query.get(), section.OperationName + QStringLiteral(" : ") +
                                                                       section.Caption);
                continue;
            }
            // Leaving before any header is written means an operation appears only if one of its
            // sections has rows.
            if (query->IsEmpty())
                continue;
            if (section.OperationID != lastOp) {
                // An operation's footer is written when the next one starts, so it covers all its
                // sections. The last one has no successor and is closed after the loop.
                if (lastOp != 0 && Options.SplitByType)
                    footer(lkOperationFooter, lastOpName, opSums, area);
                TReportLine op;
                op.Kind = lkOperationHeader;
                op.Name = section.OperationName;
                lines.append(op);
                // Operation sums restart with the header, whereas type sums restart with each
                // section.
                opSums = TSums();
                lastOp = section.OperationID;
                lastOpName = section.OperationName;
            }
            if (Options.SplitByType) {
                TReportLine type;
                type.Kind = lkTypeHeader;
                type.Name = section.Caption;
                lines.append(type);
            }
            typeSums = TSums();
            for (query->First(); !query->Eof(); query->Next()) {
                TReportLine line;
                TDataSet *q = query.get();
                TField *date = q->FindField(QStringLiteral("TheDate"));
                line.Date = date && !date->IsNull() ? SysUtils::DateToStr(date->AsFloat()) : QStringLiteral("n/a");
                // A null area prints "0.0", while a stored zero goes through the format and prints
                // "0".
                bool noArea = false;
                const double lineArea = Number(q, "Area", &noArea);
                line.LineArea = noArea ? QStringLiteral("0.0") : SysUtils::FormatFloat(QStringLiteral("########0.###"), lineArea);
                TField *item = q->FindField(QStringLiteral("Item"));
                line.Item = item && !item->IsNull() ? item->AsString() : QStringLiteral("n/a");
                TField *rate = q->FindField(QStringLiteral("Rate"));
                QString rateText;
                // Text rates, as the pasture section returns, are taken as they are; a numeric
                // zero is left blank.
                if (rate && !rate->IsNull()) {
                    if (rate->DataType() == ftString || rate->DataType() == ftWideString || rate->DataType() == ftMemo)
                        rateText = rate->AsString();
                    else if (rate->AsFloat() != 0)
                        rateText = SysUtils::FormatFloat(QStringLiteral("#########0.###"), rate->AsFloat());
                }
                TField *unit = q->FindField(QStringLiteral("Unit"));
                // Trimming removes the joining space when rate or unit is empty, so 2.5 and "L"
                // give "2.5 L" and a unit alone gives "L".
                line.Rate = QString(rateText + QLatin1Char(' ') + (unit ? unit->AsString() : QString())).trimmed();
                const double unitCost = Number(q, "Cost");
                line.UnitCost = Amount(unitCost);
                const double costPerHa =
                    section.HasTotalCost ? Global::SafeDivide(Number(q, "SumOfTotCst"), lineArea) : 0;
                line.CostPerHa = Amount(costPerHa);
                // Without a total cost column costPerHa is 0, so this is 0 too and harvest and
                // pasture lines add no cost to the sums.
                double total = section.HasTotalCost ? Number(q, "SumOfTotCst") : costPerHa * lineArea;
                // Dividing by the unit cost turns money back into units: 1500 at 30 each becomes
                // 50. The changed value is also what enters the sums, so the footers then total
                // units.
                if (Options.HideFinancials)
                    total = Global::SafeDivide(total, unitCost);
                line.TotalCost = Amount(total);
                const double income = Number(q, "TotInc");
                line.TotalIncome = Amount(income);
                lines.append(line);
                // All three levels are fed from the line itself, so no level depends on another's
                // footer having been written.
                for (TSums *s : {&groupSums, &opSums, &typeSums}) {
                    s->CostPerHa += costPerHa;
                    s->Total += total;
                    s->Income += income;
                }
            }
            // Written in both layouts, although the type header is not: in the unsplit one this is
            // the operation's subtotal.
            footer(lkTypeFooter, section.Caption, typeSums, area);
        }
        query->Close();
        if (lastOp != 0 && Options.SplitByType)
            footer(lkOperationFooter, lastOpName, opSums, area);
        TReportLine end;
        end.Kind = lkGroupFooter;
        end.Name = group;
        end.Area = area;
        // The group footer formats directly instead of through Amount, so a group with no lines
        // shows 0.00 rather than blanks.
        end.TotalCost = SysUtils::Format(QStringLiteral("%.2f"), {groupSums.Total});
        end.TotalIncome = SysUtils::Format(QStringLiteral("%.2f"), {groupSums.Income});
        end.CostPerHa = SysUtils::Format(QStringLiteral("%.2f"), {Global::SafeDivide(groupSums.Total, area)});
        // Income of 12000 and costs of 5000 over 200 ha give 35.00 net, with 25.00 as the cost per
        // hectare.
        end.NetPerHa =
            SysUtils::Format(QStringLiteral("%.2f"), {Global::SafeDivide(groupSums.Income - groupSums.Total, area)});
        lines.append(end);
    }
    return lines;
}

} // namespace MgtGroupSummary
