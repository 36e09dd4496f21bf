/*
 * Turns the records behind the diary into lines of display text, which go to a report table, to a
 * callback or to both. GenerateDiaryRecordRows works out from the diary's yes/no columns which
 * record kinds to show and calls AddDiaryRecordRows for each; that builds the kind's SQL on the
 * records module's own query, runs it and passes each row through GetDiaryRecordTexts.
 * DiaryKindColumns tells the text builder which columns hold a kind's item, quantity and price.
 * The columns differ between kinds, so nearly every read goes through the DiaryValues helpers,
 * which accept a missing column. BuildPADiaryReportTable is the entry that fills the report table.
 */
#include "vek/records/DiaryLines.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovutil/AppRequests.h"
#include "vek/base/Errors.h"
#include "vek/db/AreaWhere.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Global.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/records/RecsDatasets.h"
#include "vek/records/dbRecs.h"

#include <QScopeGuard>

#include <climits>
#include <cmath>

namespace PadGlobals {

namespace DiaryValues {

TField *Fld(TDataSet *DataSet, const QString &Name)
{
    // An empty name is an expected input: DiaryKindColumns leaves the price empty for some kinds
    // and everything empty for an unknown one.
    return Name.isEmpty() ? nullptr : DataSet->FindField(Name);
}

QString Str(TDataSet *DataSet, const QString &Name)
{
    TField *f = Fld(DataSet, Name);
    return f && !f->IsNull() ? f->AsString() : QString();
}

double Num(TDataSet *DataSet, const QString &Name)
{
    TField *f = Fld(DataSet, Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

int Int(TDataSet *DataSet, const QString &Name)
{
    TField *f = Fld(DataSet, Name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

bool Bool(TDataSet *DataSet, const QString &Name)
{
    TField *f = Fld(DataSet, Name);
    return f && !f->IsNull() && f->AsBoolean();
}

TDateTime Date(TDataSet *DataSet, const QString &Name)
{
    TField *f = Fld(DataSet, Name);
    // A missing date comes back as 0, which callers cannot tell from a stored 0.
    return f && !f->IsNull() ? f->AsDateTime() : 0;
}

} // namespace DiaryValues

namespace {

using namespace DiaryValues;

// Whole numbers show without decimals.
QString RateText(double Value, const QString &FractionFormat)
{
    // The tolerance takes up rounding noise just above a whole number: 2.0000005 counts as whole.
    // Just below one, as with 2.9999999, the fraction format is used and does the rounding.
    const bool whole = std::fabs(Value - std::trunc(Value)) <= 0.000001;
    return SysUtils::FormatFloat(whole ? QStringLiteral("##########") : FractionFormat, Value);
}

QString Money(double Value)
{
    return SysUtils::Format(QStringLiteral("%m"), Value);
}

// Removes the ORDER BY at the end of a statement (outside brackets).
void StripOrderBy(QString &SQL)
{
    // Each match outside quotes and brackets overwrites the position, so the last one counts: in
    // "... IN (SELECT c FROM u ORDER BY c) ORDER BY a" the inner one lies at depth 1 and the cut
    // is made at the outer one. A doubled quote inside a text switches the flag twice and so
    // changes nothing. The two words must be one blank apart to be found.
    int depth = 0, at = -1;
    bool quote = false;
    for (int i = 0; i < SQL.size(); ++i) {
        const QChar c = SQL.at(i);
        if (c == QLatin1Char('\'')) {
            quote = !quote;
            continue;
        }
        if (quote)
            continue;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && SQL.mid(i, 8).compare(QLatin1String("ORDER BY"), Qt::CaseInsensitive) == 0)
            at = i;
    }
    if (at >= 0)
        SQL = SQL.left(at).trimmed();
}

PABR::TPABRTypes KindOptionsToTypes(int KindOptions)
{
    // The options and the types are separate bit sets, so each bit is carried over by name;
    // without any option the result is the empty set.
    PABR::TPABRTypes types = 0;
    if (KindOptions & PABR::koActuals)
        types |= PABR::TypeBit(PABR::ptActual);
    if (KindOptions & PABR::koRecommendations)
        types |= PABR::TypeBit(PABR::ptRecommendation);
    if (KindOptions & PABR::koPlans)
        types |= PABR::TypeBit(PABR::ptPlan);
    if (KindOptions & PABR::koBudgets)
        types |= PABR::TypeBit(PABR::ptBudget);
    if (KindOptions & PABR::koVerifiable)
        types |= PABR::TypeBit(PABR::ptVerifiable);
    return types;
}

} // namespace

bool IsHarvestKind(int RecsID)
{
    // These kinds are valued as units times unit price and take their unit text from HarvUnit, not
    // from ApplUnitsText.
    return RecsID == 7 || RecsID == 11 || RecsID == 12 || RecsID == 13;
}

TDiaryKindColumns DiaryKindColumns(int RecsID)
{
    const QString cost = QStringLiteral("Cost"), unitPrice = QStringLiteral("UnitPrice"),
                  cls = QStringLiteral("Class"), units = QStringLiteral("TotUnits"), item = QStringLiteral("Item"),
                  reading = QStringLiteral("Reading");
    // An empty third entry means the kind has no price column, so GetDiaryRecordTexts cannot
    // derive a rate or a total from a price. A kind not listed gets empty names, which the helpers
    // read as missing columns.
    switch (RecsID) {
    case 3: return {QStringLiteral("Chemical"), QStringLiteral("Rate"), cost, 1};
    case 4: return {QStringLiteral("Pump"), QStringLiteral("AppRate"), cost, 8};
    case 5: return {QStringLiteral("Fertiliser"), QStringLiteral("Rate"), cost, 5};
    case 6: return {QStringLiteral("Method"), QStringLiteral("Hours"), QString(), 13};
    case 7: return {cls, units, unitPrice, 7};
    case 9: return {QStringLiteral("LineNo"), QStringLiteral("SowRate"), cost, 4};
    case 10: return {QStringLiteral("Method"), QStringLiteral("Hours"), QString(), 12};
    case 11: return {cls, units, unitPrice, 6};
    case 12: return {cls, units, unitPrice, 9};
    case 13: return {cls, units, unitPrice, 10};
    case 14: return {QStringLiteral("Consumable"), QStringLiteral("Quantity"), cost, 11};
    case 15: return {item, reading, cost, 2};
    case 16: return {item, reading, cost, 14};
    case 17: return {item, reading, cost, 15};
    case 19: return {item, reading, cost, 16};
    case 20: return {item, QStringLiteral("Tdm"), QString(), 14};
    case 21: return {item, QStringLiteral("Inspection"), cost, 18};
    case 22: return {item, reading, cost, 20};
    default: return {};
    }
}

TDiaryRecordTexts GetDiaryRecordTexts(int RecsID, TDataSet *DataSet, int DisplayOptions, bool ForDestination)
{
    TDiaryRecordTexts t;
    const TDiaryKindColumns cols = DiaryKindColumns(RecsID);
    const bool harvest = IsHarvestKind(RecsID);

    // Item, with the first kind-specific addition that applies.
    t.Item = Str(DataSet, cols.Item);
    // The branches exclude one another by kind, and each only adds to an item already read, so a
    // kind without its extra column keeps the plain item.
    if (RecsID == 5 && !Str(DataSet, QStringLiteral("MixName")).isEmpty()) {
        t.Item += QStringLiteral(" (") + Str(DataSet, QStringLiteral("MixName")) + QLatin1Char(')');
    } else if (RecsID == 7) {
        // The destination goes behind the class and the receipt in front: class "A", destination
        // "Silo 2" and receipt "R9" give "R9 / A / Silo 2". An empty part leaves no separator
        // behind.
        const QString destination = Str(DataSet, QStringLiteral("Destination")).trimmed();
        if (!destination.isEmpty())
            t.Item += (t.Item.isEmpty() ? QString() : QStringLiteral(" / ")) + destination;
        const QString receipt = Str(DataSet, QStringLiteral("Receipt")).trimmed();
        if (!receipt.isEmpty())
            t.Item = t.Item.isEmpty() ? receipt : receipt + QStringLiteral(" / ") + t.Item;
    } else if (RecsID == 10 && CompanySettings::IsPemberlo() && Fld(DataSet, QStringLiteral("WorkTypeID")) &&
               Fld(DataSet, QStringLiteral("MachOp"))) {
        // The method moves into brackets behind the type of work. A NULL WorkTypeID reads as 0 and
        // so shows MachOp; a number not listed leaves the item as it was.
        const QString inner = QStringLiteral(" (") + t.Item + QLatin1Char(')');
        switch (Int(DataSet, QStringLiteral("WorkTypeID"))) {
        case 0: t.Item = Str(DataSet, QStringLiteral("MachOp")) + inner; break;
        case 1: t.Item = QStringLiteral("Travel") + inner; break;
        case 2: t.Item = QStringLiteral("Service") + inner; break;
        case 3: t.Item = QStringLiteral("Repairs") + inner; break;
        case 99: t.Item = QStringLiteral("Other") + inner; break;
        default: break;
        }
    } else if (RecsID == 4 && Int(DataSet, QStringLiteral("ValveID")) > 0 &&
               !Str(DataSet, QStringLiteral("Valve")).trimmed().isEmpty()) {
        t.Item += QStringLiteral(" (") + Str(DataSet, QStringLiteral("Valve")).trimmed() + QLatin1Char(')');
    } else if (RecsID == 17 && !Str(DataSet, QStringLiteral("PestStage")).trimmed().isEmpty()) {
        t.Item += QStringLiteral(" : ") + Str(DataSet, QStringLiteral("PestStage")).trimmed();
    }

    // Area.
    TField *areaField = DataSet->FindField(QStringLiteral("Area"));
    const double area = Num(DataSet, QStringLiteral("Area"));
    // What counts is whether the column exists, not its value: an area of 0 is still shown as "0".
    // The severity text for kind 21 appears only when the query has no Area column.
    if (areaField)
        t.Area = RecsID == 7 ? QStringLiteral(" ") : SysUtils::FormatFloat(QStringLiteral("########0.###"), area);
    else if (RecsID == 21)
        t.Area = QStringLiteral("Severity : ") +
                 SysUtils::FormatFloat(QStringLiteral("#########0.#"), Num(DataSet, QStringLiteral("Inspection")));

    // Unit texts. An empty unit adds nothing (a lone blank would stand before the per-area suffix).
    const QString unitsColumn = harvest ? QStringLiteral("HarvUnit") : QStringLiteral("ApplUnitsText");
    QString units, perArea, purchUnits, package;
    if ((DisplayOptions & ddoUnits) && Fld(DataSet, unitsColumn) && !Str(DataSet, unitsColumn).isEmpty())
        units = QLatin1Char(' ') + Str(DataSet, unitsColumn);
    // The suffix can have two parts: area unit "ha" with a per-text of "day" gives "/ha/day".
    if (DisplayOptions & ddoPerArea) {
        perArea = QLatin1Char('/') + Global::GetAreaUnitShortName();
        if (!Str(DataSet, QStringLiteral("ApplUnitsPerText")).isEmpty())
            perArea += QLatin1Char('/') + Str(DataSet, QStringLiteral("ApplUnitsPerText"));
    }
    if ((DisplayOptions & ddoUnits) && !Str(DataSet, QStringLiteral("PurchUnitsText")).isEmpty())
        purchUnits = QLatin1Char(' ') + Str(DataSet, QStringLiteral("PurchUnitsText"));
    // The short name has preference over the full one. With both package columns present the text
    // grows to, for example, " Bin (400 kg)"; the leading blank lets it follow a number directly.
    if (harvest && Int(DataSet, QStringLiteral("PackID")) > 0 && (DisplayOptions & ddoUnits)) {
        const QString shortName = Str(DataSet, QStringLiteral("PackageShortName"));
        const QString name = Str(DataSet, QStringLiteral("PackName"));
        if (!shortName.isEmpty())
            package = QLatin1Char(' ') + shortName;
        else if (!name.isEmpty())
            package = QLatin1Char(' ') + name;
        if (!package.isEmpty() && Fld(DataSet, QStringLiteral("PackageMultiples")) &&
            Fld(DataSet, QStringLiteral("PackageBaseUnit")))
            package += QStringLiteral(" (") +
                       SysUtils::FormatFloat(QStringLiteral("#########0.###"),
                                             Num(DataSet, QStringLiteral("PackageMultiples"))) +
                       QLatin1Char(' ') + Str(DataSet, QStringLiteral("PackageBaseUnit")) + QLatin1Char(')');
    }

    // Rate or quantity.
    TField *quantityField = Fld(DataSet, cols.Quantity);
    const double quantity = Num(DataSet, cols.Quantity);
    const QString threeDecimals = QStringLiteral("#########0.###");
    // A quantity column that exists but is NULL still takes this branch and reads as 0, so the
    // price-based fallback below is for queries without the column.
    if (quantityField) {
        switch (RecsID) {
        case 15: case 16: case 17: case 19:
            // An empty reading stays empty here, because "0" would look like an observation that
            // found nothing.
            t.Rate = quantityField->IsNull() ? QString() : RateText(quantity, threeDecimals);
            break;
        case 21:
            // For this kind the quantity column, Inspection, feeds the severity text above, and
            // the rate shows the number of observations instead.
            t.Rate = Str(DataSet, QStringLiteral("ObservationCount")).trimmed();
            break;
        case 6: case 10:
            t.Rate = RateText(quantity, threeDecimals) + QStringLiteral(" Hrs");
            break;
        case 4:
            t.Rate = SysUtils::FormatFloat(QStringLiteral("#########0.####"), quantity) + QLatin1Char(' ') +
                     Global::GetRainUnitShortNameDot();
            break;
        case 14:
            t.Rate = RateText(quantity, threeDecimals) + units;
            break;
        case 20:
            // A quantity of zero or less shows nothing, yet the PGR part is still added when
            // filled, so the text can consist of that part alone.
            if (quantity > 0)
                t.Rate = RateText(quantity, threeDecimals) + Global::GetMassUnitShortName() + Global::GetPerAreaSuffix();
            if (TField *pgr = Fld(DataSet, QStringLiteral("pgr")); pgr && !pgr->IsNull())
                t.Rate += QStringLiteral(" PGR:") +
                          SysUtils::FormatFloat(QStringLiteral("#########0.#"), Num(DataSet, QStringLiteral("pgr")));
            break;
        case 7: case 11: case 12: case 13:
            t.Rate = SysUtils::FormatFloat(QStringLiteral("#########0.##"), quantity) + units;
            // For kind 7 the number of packages replaces the harvested units when a package text
            // was built, so that the number and the unit after it belong together.
            if (RecsID == 7 && !package.isEmpty() && Fld(DataSet, QStringLiteral("PackageTotUnits")))
                t.Rate = SysUtils::FormatFloat(QStringLiteral("#########0.##"),
                                               Num(DataSet, QStringLiteral("PackageTotUnits"))) + package;
            break;
        default: {
            const QString twoDecimals = QStringLiteral("#########0.##");
            t.Rate = RateText(quantity, twoDecimals) + units + perArea;
            // A seed dressing shows the amount taken from stock in purchase units, without a
            // per-area suffix, in place of the rate just built.
            if (RecsID == 3 && Int(DataSet, QStringLiteral("SeedDressingsKey")) > 0)
                t.Rate = RateText(Num(DataSet, QStringLiteral("AmountToDeductFromInventory")), twoDecimals) +
                         purchUnits;
            break;
        }
        }
    } else if (Fld(DataSet, cols.Price) && Fld(DataSet, QStringLiteral("TotCst"))) {
        // Without a quantity column the quantity is worked back from the money: a total cost of
        // 150 at a price of 30 gives "5.00" plus the unit texts. A price of 0 gives "0.00" and
        // avoids the division.
        const double price = Num(DataSet, cols.Price);
        t.Rate = price != 0 ? SysUtils::Format(QStringLiteral("%.2f%s%s"),
                                               Num(DataSet, QStringLiteral("TotCst")) / price, units, perArea)
                            : SysUtils::Format(QStringLiteral("%.2f"), 0.0);
    }

    // Crop.
    if (Fld(DataSet, QStringLiteral("CropName")) && Fld(DataSet, QStringLiteral("Variety"))) {
        const QString caption = AreaInfo::GetHarvTypeCaption(DataSet);
        // Trimming removes the blank the format leaves when the name or the variety is empty, and
        // it makes the test for no crop below work.
        t.Crop = SysUtils::Format(QStringLiteral("%s %s"), Str(DataSet, QStringLiteral("CropName")),
                                  Str(DataSet, QStringLiteral("Variety")))
                     .trimmed();
        // A whole-paddock record has the columns but no crop.
        if (t.Crop.isEmpty())
            t.Crop = QStringLiteral("(no crop)");
        else if (!caption.isEmpty())
            t.Crop += QLatin1Char(' ') + caption;
    } else {
        t.Crop = QStringLiteral("(no crop)");
    }

    // Costs.
    if (harvest) {
        // 40 units at 250 give 10000, and over an area of 50 that is 200 per area.
        const double total = Num(DataSet, QStringLiteral("TotUnits")) * Num(DataSet, QStringLiteral("UnitPrice"));
        t.TotalCost = Money(total);
        // A missing Area column reads as 0, so this test guards the division in that case too.
        if (area != 0) {
            t.CostPerArea = Money(total / area);
            t.CostPerAreaValue = SysUtils::Format(QStringLiteral("%.4f"), total / area);
        } else if (RecsID == 7 && !package.isEmpty() && Num(DataSet, QStringLiteral("PackageTotUnits")) != 0) {
            // Without an area, packed produce shows its price per package unit, marked "/U".
            // CostPerAreaValue stays empty because this is no per-area figure.
            t.CostPerArea = Money(Num(DataSet, QStringLiteral("TotPrice")) /
                                  Num(DataSet, QStringLiteral("PackageTotUnits"))) +
                            QStringLiteral("/U");
        } else {
            t.CostPerArea = QStringLiteral("  ");
        }
        // Harvest money is blanked for a destination table, so the CostHa column there stays empty
        // for the harvest kinds.
        if (ForDestination)
            t.TotalCost = t.CostPerArea = t.CostPerAreaValue = QString();
    } else {
        const double totCst = Num(DataSet, QStringLiteral("TotCst"));
        if (area != 0) {
            t.CostPerArea = Money(totCst / area);
            // The same figure is kept twice: CostPerArea as currency text for display, and this
            // one with four decimals and no currency sign for the table column.
            t.CostPerAreaValue = SysUtils::Format(QStringLiteral("%.4f"), totCst / area);
        } else {
            t.CostPerArea = QStringLiteral("  ");
        }
        // A stored total has preference; price times quantity is used only when the query has no
        // TotCst column.
        if (Fld(DataSet, QStringLiteral("TotCst")))
            t.TotalCost = Money(totCst);
        else if (Fld(DataSet, cols.Price) && quantityField)
            t.TotalCost = Money(Num(DataSet, cols.Price) * quantity);
    }

    TField *share = DataSet->FindField(QStringLiteral("YrPercent"));
    // NULL leaves the share empty, while a stored 0 shows as "0%".
    if (share && !share->IsNull())
        t.SeasonShare = SysUtils::FloatToStr(share->AsFloat()) + QLatin1Char('%');
    return t;
}

namespace {

void WriteDestinationRow(TDataSet *Destination, TDataSet *Query, int RecsID, const TDiaryRecordTexts &Texts,
                         const QString &Notes)
{
    Destination->Append();
    // Columns the destination lacks are passed over, so tables with different layouts can be
    // filled by the same code.
    auto put = [Destination](const QString &Name, const QVariant &Value) {
        if (TField *f = Destination->FindField(Name))
            f->SetValue(Value);
    };
    put(QStringLiteral("Farm"), Str(Query, QStringLiteral("Farm")));
    put(QStringLiteral("Pdk"), Str(Query, QStringLiteral("Pdk")));
    if (TField *f = Destination->FindField(QStringLiteral("TheDate")))
        f->SetAsDateTime(Date(Query, QStringLiteral("TheDate")));
    // Without a time column in the query the destination's time is not touched; Date would give 0
    // and so write a midnight that was never recorded.
    if (Query->FindField(QStringLiteral("TheTime")))
        if (TField *f = Destination->FindField(QStringLiteral("TheTime")))
            f->SetAsDateTime(Date(Query, QStringLiteral("TheTime")));
    put(QStringLiteral("JobNo"), Int(Query, QStringLiteral("JobNo")));
    put(QStringLiteral("Activity"), dbRecs::GetDisplayNameForRecsID(RecsID));
    put(QStringLiteral("CropVar"), Texts.Crop);
    put(QStringLiteral("Item"), Texts.Item);
    put(QStringLiteral("Area"), Texts.Area);
    put(QStringLiteral("Rate"), Texts.Rate);
    // The plain figure goes in here, not the currency text.
    put(QStringLiteral("CostHa"), Texts.CostPerAreaValue);
    put(QStringLiteral("Season"), Str(Query, QStringLiteral("Year")));
    put(QStringLiteral("YrPercent"), Texts.SeasonShare);
    if (!Notes.isEmpty())
        put(QStringLiteral("Notes"), Notes);
    if (Query->FindField(QStringLiteral("PlanName")))
        put(QStringLiteral("PABRName"), Str(Query, QStringLiteral("PlanName")));
    if (CompanySettings::UseProjects()) {
        put(QStringLiteral("ProjectName"), Str(Query, QStringLiteral("ProjectName")));
        put(QStringLiteral("Code"), Str(Query, QStringLiteral("Code")));
        put(QStringLiteral("ProjectID"), Int(Query, QStringLiteral("ProjectID")));
    }
    // Append only opened a new row; Post is what stores it, so every field has to be set before
    // this line.
    Destination->Post();
}

} // namespace

void AddDiaryRecordRows(const QString &KindName, const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion,
                        bool UseExclusion, bool FarmFilter, int KindOptions, int DisplayOptions, TDataSet *Destination,
                        const TDiaryRowSink &Sink)
{
    const int recsID = dbRecs::GetRecsIDForTableName(KindName);
    // The range is tested first because test() raises on a position outside the set. A table name
    // without a kind gives a negative number, which can never be excluded here.
    if (UseExclusion && recsID >= 0 && recsID < int(Exclusion.size()) && Exclusion.test(size_t(recsID)))
        return;
    TRecs *recs = dbRecs::GetRecs();
    TovQuery *query = recs->Query(KindName);
    if (!query) {
        AppHooks::ShowMessage(QStringLiteral("Internal Error: No dataset found for ") + KindName);
        return;
    }
    // Building starts from the design statement each time. The query belongs to the records module
    // and is used again, so starting from its current SQL would pile up the conditions of earlier
    // runs.
    QString sql = recs->DesignSQL(KindName);
    if (sql.isEmpty())
        return;
    dbUtil::SafeCloseDataset(query);
    query->SetSQL(sql);
    Global::BeginBusyCursor();
    // The guard gives the cursor back on the early returns below and when the query raises.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    if (!ListRefresh::IsListUpToDate(quint8(recsID), ListRefresh::ckRecs)) {
        dbRecs::CloseRecsDatasetForRecsID(recsID);
        ListRefresh::MarkListUpToDate(quint8(recsID), ListRefresh::ckRecs);
    }

    const QString table = dbRecs::GetTableNameForRecsID(recsID);
    if (!WhereTemplate.isEmpty()) {
        QString condition = WhereTemplate;
        // Every "%s" in the template becomes the table name, so one template serves all kinds: for
        // a table T, "%s.JobNo = 5" becomes "T.JobNo = 5".
        dbUtil::InsertSQLWhere(sql, condition.replace(QStringLiteral("%s"), table));
    }
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRTypesWhere(KindOptionsToTypes(KindOptions), table));
    // The design statement's own order has to go before the new one is appended, since a statement
    // can hold only one. The new order puts the rows of a job on one date next to each other,
    // which the notes look-up in the loop below profits from.
    StripOrderBy(sql);
    sql += QStringLiteral(" ORDER BY [%1].TheDate, [%1].JobNo, [%1].AutoRecID, [%1].URI").arg(table);
    if (KindOptions & PABR::koBudgets) {
        dbUtil::ReplaceTableNameInSQL(sql, QStringLiteral("CropStats"), QStringLiteral("CropStats_Budget"));
        const QString lower = sql.toLower();
        const QString joined = table.toLower() + QStringLiteral(".pabrid = cropstats_budget.budgetid)");
        // The budget table can hold the same crop under several budgets, so the join must also
        // match the budget. For a table T, "join CropStats_Budget on (a = b)" becomes "join
        // cropstats_budget on (T.PABRID = cropstats_budget.BudgetID) AND (a = b)". A statement
        // that already has the match in brackets is left alone, and only the first such join is
        // changed.
        if (lower.contains(QLatin1String("join cropstats_budget on")) && !lower.contains(QStringLiteral("(") + joined)) {
            const int at = lower.indexOf(QLatin1String("join cropstats_budget on"));
            sql.replace(at, int(qstrlen("join cropstats_budget on")),
                        QStringLiteral("join cropstats_budget on (") + table +
                            QStringLiteral(".PABRID = cropstats_budget.BudgetID) AND "));
        }
    }
    query->SetSQL(sql);
    query->Open();
    // A kind without rows is closed again and reaches neither the destination nor the sink.
    if (query->IsEmpty()) {
        query->Close();
        return;
    }

    TDateTime budgetStart = 0;
    bool weekly = false;
    if ((KindOptions & PABR::koBudgets) && query->FindField(QStringLiteral("PABRID"))) {
        query->First();
        // The first row's budget supplies the start date and type handed over with every row, so
        // the query is expected to hold a single budget. Cutting off the fraction drops the time
        // of day.
        const QString condition = QStringLiteral("PABRID = %1").arg(Int(query, QStringLiteral("PABRID")));
        budgetStart = std::trunc(PABR::GetPABRValue(QStringLiteral("StartOrRecheckedDate"), condition, 0.0, true).toDouble());
        weekly = PABR::GetPABRValue(QStringLiteral("BudgetType"), condition, 0, true).toInt() != 0;
    }

    const bool hasNotesColumn = query->FindField(QStringLiteral("HasJobNotes")) != nullptr;
    // INT_MIN cannot be mistaken for an ordinary job number, so the first row always triggers the
    // look-up, even for job 0, which is also what a NULL JobNo reads as.
    int lastJob = INT_MIN;
    bool hasNotes = false;
    QString notes;
    for (query->First(); !query->Eof(); query->Next()) {
        // Refused farms are left out before the notes are looked up, so they cost no extra query.
        if (FarmFilter && !FarmFilterServices::IsFarmIncluded(Str(query, QStringLiteral("Farm"))))
            continue;
        const int job = Int(query, QStringLiteral("JobNo"));
        // The notes of a job are looked up once for its run of rows.
        if (job != lastJob) {
            lastJob = job;
            // The column, when the query has it, saves one query per job. The text itself is
            // fetched only for a destination, as the sink just gets the yes or no.
            hasNotes = hasNotesColumn ? Int(query, QStringLiteral("HasJobNotes")) != 0 : PadGlobals::JobNotesExist(job);
            notes.clear();
            if (Destination && hasNotes)
                PadGlobals::GetJobNotesText(job, notes);
        }
        const TDiaryRecordTexts texts = GetDiaryRecordTexts(recsID, query, DisplayOptions, Destination != nullptr);
        if (Destination)
            WriteDestinationRow(Destination, query, recsID, texts, notes);
        // The sink gets the live query standing on the current row; moving or closing it there
        // would upset this loop.
        if (Sink)
            Sink({query, query->Name().isEmpty() ? KindName : query->Name(), recsID, texts, hasNotes, budgetStart,
                  weekly});
    }
}

void GetHarvTypeForRecsID(int RecsID, QString &Text)
{
    // Every other kind, 7 included, empties Text, so nothing of the caller's former value remains.
    Text = RecsID == 11 ? QStringLiteral("F") : RecsID == 12 ? QStringLiteral("H") : RecsID == 13 ? QStringLiteral("S") : QString();
}

void GetRecordDisplayTexts(int RecsID, TDataSet *DataSet, QString &ActivityCaption, QString &Season,
                           QString &DateText, QString &RateText, QString &ItemText)
{
    ActivityCaption = dbRecs::GetDisplayNameForRecsID(RecsID);
    // Gives the first of the names the dataset really has, as the same value goes by different
    // column names in different queries. With none of them the result is empty, and Str then gives
    // an empty text.
    auto first = [DataSet](std::initializer_list<const char *> Names) {
        for (const char *n : Names)
            if (DataSet->FindField(QLatin1String(n)))
                return QString::fromLatin1(n);
        return QString();
    };
    QString itemColumn = DiaryKindColumns(RecsID).Item, quantityColumn = QStringLiteral("Rate");
    switch (RecsID) {
    case 6: case 10:
        itemColumn = first({"Method", "Task"});
        quantityColumn = QStringLiteral("Hours");
        break;
    case 14:
        itemColumn = first({"Consumable", "Sundry Item"});
        quantityColumn = QStringLiteral("Quantity");
        break;
    case 15: case 16: case 17: case 19: case 22:
        itemColumn = first({"Item", "Weed", "Pest", "Problem"});
        quantityColumn = QStringLiteral("Reading");
        break;
    case 7: case 11: case 12: case 13:
        quantityColumn = QStringLiteral("TotUnits");
        break;
    case 9:
        quantityColumn = first({"SowRate", "Rate"});
        break;
    default:
        break;
    }
    ItemText = Str(DataSet, itemColumn);
    if (RecsID == 5 && !Str(DataSet, QStringLiteral("MixName")).isEmpty())
        ItemText += QStringLiteral(" (") + Str(DataSet, QStringLiteral("MixName")) + QLatin1Char(')');
    // For seeding and harvest kinds the item read above is dropped altogether in favour of the
    // list module's formatted text.
    if (RecsID == 7 || RecsID == 9 || IsHarvestKind(RecsID))
        ItemText = dBLists::GetFormattedDisplay_SeedingPlantingItem(DataSet);
    Season = Str(DataSet, QStringLiteral("Year"));
    const QString dateColumn = DataSet->FindField(QStringLiteral("TheDate")) ? QStringLiteral("TheDate")
                                                                            : QStringLiteral("Date");
    DateText = DataSet->FindField(dateColumn) ? Str(DataSet, dateColumn) : QString();
    // Harvest quantities are totals, so they get no per-area ending.
    const QString suffix = IsHarvestKind(RecsID) ? QString() : QLatin1Char('/') + Global::GetAreaUnitShortName();
    const QString units = Str(DataSet, QStringLiteral("ApplUnitsText"));
    const QString unitsText = units.isEmpty() ? QString() : QLatin1Char(' ') + units;
    if (DataSet->FindField(quantityColumn)) {
        // Quantity "2" with unit "L" gives "2 L/ha". With neither of them only "/ha" would remain,
        // and comparing with the suffix catches that and clears it.
        RateText = Str(DataSet, quantityColumn) + unitsText + suffix;
        if (RateText == suffix)
            RateText.clear();
    } else if (DataSet->FindField(QStringLiteral("Cost")) && DataSet->FindField(QStringLiteral("TotCst"))) {
        const double cost = Num(DataSet, QStringLiteral("Cost"));
        // Without a quantity column the total is divided by the unit cost; a cost of 0 shows zero
        // money instead of dividing.
        RateText = cost != 0 ? SysUtils::Format(QStringLiteral("%m%s%s"), Num(DataSet, QStringLiteral("TotCst")) / cost,
                                                unitsText, suffix)
                             : Money(0);
    } else {
        RateText.clear();
    }
}

void GenerateDiaryRecordRows(TDataSet *Diary, const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion,
                             TDataSet *Destination, const TDiaryRowSink &Sink, int KindOptions, bool FarmFilter,
                             bool UseExclusion, int DisplayOptions)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        // An open diary query answers for its current row: only the kinds ticked there are shown.
        // A closed one has no row, so each yes/no column of its definition counts as ticked.
        const bool open = Diary->Active();
        // A closed query cannot describe its columns; the diary table's own definitions stand in for them.
        TovTable table;
        TDataSet *described = Diary;
        if (!open) {
            Diary->FieldDefs().Update();
            if (Diary->FieldDefs().Count() == 0) {
                table.SetDatabaseName(dbUtil::CurrentDataAlias);
                table.SetTableName(QStringLiteral("PA_Diary"));
                table.FieldDefs().Update();
                described = &table;
            }
        }
        QStringList done;
        TFieldDefs &defs = described->FieldDefs();
        QStringList names;
        if (open) {
            for (int i = 0; i < Diary->FieldCount(); ++i)
                if (Diary->Field(i)->DataType() == ftBoolean)
                    names << Diary->Field(i)->FieldName();
        } else {
            for (int i = 0; i < defs.Count(); ++i)
                if (defs[i].DataType == ftBoolean)
                    names << defs[i].Name;
        }
        for (const QString &name : names) {
            if (open) {
                TField *f = Diary->FieldByName(name);
                // A NULL tick counts as not ticked.
                if (f->IsNull() || !f->AsBoolean())
                    continue;
            }
            const QString lower = name.toLower();
            // The ending of the column name tells what sort of record it stands for; a name with
            // none of the three endings counts as actual records.
            const int bit = lower.contains(QLatin1String("recsplan"))         ? PABR::koPlans
                            : lower.contains(QLatin1String("recsverifiable")) ? PABR::koVerifiable
                            : lower.contains(QLatin1String("recsrmd"))        ? PABR::koRecommendations
                                                                              : PABR::koActuals;
            // This test stands before the list of finished kinds, so a column the options rule out
            // does not stop a later column of the same kind.
            if (!(KindOptions & bit))
                continue;
            const int at = lower.indexOf(QLatin1String("recs"));
            if (at < 0)
                continue;
            // Everything up to "recs" names the kind: "ChemRecs" and "ChemRecsPlan" both give
            // "chemrecs". The kind is run once for the first of them, and that run already covers
            // all the types in KindOptions, so a second would repeat its rows.
            const QString base = lower.left(at) + QStringLiteral("recs");
            if (done.contains(base))
                continue;
            done << base;
            AddDiaryRecordRows(base, WhereTemplate, Exclusion, UseExclusion, FarmFilter, KindOptions, DisplayOptions,
                               Destination, Sink);
        }
    } catch (...) {
        // An error is shown and goes no further, so the caller returns normally; rows written
        // before it stay in the destination.
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.GeneratePADiaryDisplayTable()"));
    }
}

void BuildPADiaryReportTable(const QString &WhereTemplate, const dbRecs::TRecsIDSet &Exclusion, bool UseExclusion,
                             bool Costs, int KindOptions, bool FarmFilter)
{
    Q_UNUSED(Costs); // the report shows the same lines either way
    // The report table is emptied first, because the rows are appended and those of the last
    // report would otherwise remain.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM PaDiaryReport"));
    std::unique_ptr<TovQuery> report = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM PaDiaryReport"), true);
    TovQuery *diary = dbRecs::GetRecs()->Query(QStringLiteral("PADiary"));
    // Closing the diary is what makes the report cover every kind: GenerateDiaryRecordRows would
    // otherwise follow the ticks of whatever row the query stood on.
    dbUtil::SafeCloseDataset(diary);
    GenerateDiaryRecordRows(diary, WhereTemplate, Exclusion, report.get(), nullptr, KindOptions, FarmFilter,
                            UseExclusion, ddoPerArea | ddoUnits);
}

} // namespace PadGlobals
