#include "vek/inventory/InvStock.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace InvStock {

namespace {

bool Sedrowick()
{
    const Version::TVersionFlags &f = Version::Flags();
    return f.UseCropOnly && !f.UseViticulture;
}

const TMandatoryTracking *ChemicalRule(const TChemicalBatchNoTracking &c, const QString &Letter)
{
    const QString l = Letter.trimmed().toUpper();
    const struct {
        const char *Letter;
        const TMandatoryTracking TChemicalBatchNoTracking::*Rule;
    } rules[] = {{"A", &TChemicalBatchNoTracking::Adjuvant},    {"D", &TChemicalBatchNoTracking::Defoliant},
                 {"E", &TChemicalBatchNoTracking::Rodenticide}, {"F", &TChemicalBatchNoTracking::Fungicide},
                 {"G", &TChemicalBatchNoTracking::Organic},     {"H", &TChemicalBatchNoTracking::Herbicide},
                 {"I", &TChemicalBatchNoTracking::Insecticide}, {"O", &TChemicalBatchNoTracking::SprayingOil},
                 {"R", &TChemicalBatchNoTracking::Regulator},   {"S", &TChemicalBatchNoTracking::SeedDressing},
                 {"T", &TChemicalBatchNoTracking::Attractant},  {"W", &TChemicalBatchNoTracking::WettingAgent}};
    for (const auto &r : rules)
        if (l == QLatin1String(r.Letter))
            return &(c.*r.Rule);
    return nullptr;
}

const TMandatoryTracking *RuleOf(const TInventoryBatchNoTracking &t, int Kind, const QString &ChemType)
{
    switch (Kind) {
    case ikFertiliser:
    case ikLiquidFertiliser:
        return &t.Fertilisers;
    case ikChemical:
        return ChemicalRule(t.Chemicals, ChemType);
    case ikSundry:
        return &t.Sundries;
    case ikTreatment:
        return &t.VetTreatments;
    case ikFeed:
        return &t.SupplementaryFeeds;
    case ikSeed:
        return &t.CropSeeds;
    default:
        return nullptr;
    }
}

} // namespace

bool IsBatchNoTrackingMandatory(int Kind, const QString &ChemType)
{
    if (Sedrowick())
        return false;
    const TInventoryBatchNoTracking *t = BatchNoTracking::InventoryBatchNoTracking();
    if (!t)
        return false;
    const TMandatoryTracking *rule = RuleOf(*t, Kind, ChemType);
    return rule && rule->IsMandatory();
}

bool IsBatchNoEntryRequired(int Kind, const QString &ChemType)
{
    if (Sedrowick())
        return false;
    return IsBatchNoTrackingMandatory(Kind, ChemType) || ProgramOptions::Flags().InvLocationTracking;
}

QString GetBatchTrackedChemicalTypes()
{
    if (Sedrowick())
        return QString();
    QStringList letters;
    for (const char *l : {"A", "D", "E", "F", "G", "H", "I", "O", "R", "S", "T", "W"})
        if (IsBatchNoTrackingMandatory(ikChemical, QLatin1String(l)))
            letters << dbUtil::Quote(QLatin1String(l));
    return letters.join(QStringLiteral(", "));
}

QString GetBatchTrackedConsumableTypes()
{
    if (Sedrowick())
        return QString();
    QStringList kinds;
    if (IsBatchNoTrackingMandatory(ikFertiliser, QString()))
        kinds << QStringLiteral("1, 9");
    for (const int kind : {ikSundry, ikTreatment, ikFeed, ikSeed})
        if (IsBatchNoTrackingMandatory(kind, QString()))
            kinds << QString::number(kind);
    if (!GetBatchTrackedChemicalTypes().isEmpty())
        kinds << QString::number(ikChemical);
    return kinds.join(QStringLiteral(", "));
}

QString GetInventoryTransactionTypeCaption(const QString &Code, bool IsPurchase)
{
    const QString code = Code.trimmed().toUpper();
    if (code.isEmpty())
        return IsPurchase ? QStringLiteral("Purchase") : QStringLiteral("Adjustment");
    switch (code.at(0).unicode()) {
    case 'A':
        return IsPurchase ? QString() : QStringLiteral("Adjustment");
    case 'P':
        return IsPurchase ? QStringLiteral("Purchase") : QString();
    case 'C':
        return QStringLiteral("Consumption");
    case 'S':
        return QStringLiteral("StockTake");
    case 'T':
        return QStringLiteral("Transfer");
    case 'W':
        return QStringLiteral("Write On/Off");
    default:
        return QString();
    }
}

bool IsIventoryTransferRecord(TDataSet *Dataset, const QString &Code)
{
    QString code = Code;
    if (Dataset) {
        if (Dataset->IsEmpty())
            return false;
        TField *field = Dataset->FindField(QStringLiteral("TransactionType"));
        if (!field)
            throw Exception(
                QStringLiteral("Inv_Globals.IsIventoryTransferRecord  - \"TransactionType\" field not found!?"));
        code = field->AsString();
    } else if (code.trimmed().isEmpty())
        throw Exception(QStringLiteral("Inv_Globals.IsIventoryTransferRecord  - Dataset is nil and TypeCode is empty!?"));
    // A leading blank is not trimmed away: " T" is no transfer.
    return !code.trimmed().isEmpty() && code.at(0).toUpper() == QLatin1Char('T');
}

namespace {

bool &InterfacingForced()
{
    static bool forced = false;
    return forced;
}

} // namespace

bool ConsumableInterfacing()
{
    // The interfacing mode needs the server engine; on this one only a test turns it on.
    return InterfacingForced();
}

void ForceConsumableInterfacingForTests(bool On)
{
    InterfacingForced() = On;
}

TDateTime FirstPurchaseDate()
{
    // True is stored as -1: any non-zero flag is a purchase.
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT MIN(TheDate) FROM Inventory WHERE Purchase <> 0"), {});
    if (q->Eof() || q->Fields()[0]->IsNull())
        return 0;
    return q->Fields()[0]->AsFloat();
}

double CalculateStockOnHand(int Options, int ClientID, int ItemID, int LocationID, TDateTime AsAt,
                            const QString &BatchNo, int Kind)
{
    if (ItemID <= 0)
        return 0;
    const bool byLocation = Options & soLocation;
    QString sql = QStringLiteral("SELECT Type, Consumable, TableType, QuantityIn, QuantityOut, ") +
                  (byLocation ? QStringLiteral("Location, LocID, ") : QStringLiteral("NULL AS Location, 0 AS LocID, ")) +
                  QStringLiteral("dbPostDate, TheDate, MergeJobNo, ") +
                  BatchNoSQLExpression(QStringLiteral("InventoryTransactions"), true) +
                  QStringLiteral(", ConID FROM InventoryTransactions WHERE (TheDate <= :AsAt) AND (ConID = :ItemID) AND "
                                 "(ClientID = :ClientID)");
    // A variety and a consumable may share a number: seed rows apart from the others.
    sql += Kind == ikSeed ? QStringLiteral(" AND (Type = 64)") : QStringLiteral(" AND (Nz(Type, 0) <> 64)");
    dbUtil::TBoundValues values{{QStringLiteral("ItemID"), ItemID},
                                {QStringLiteral("AsAt"), static_cast<double>(AsAt)},
                                {QStringLiteral("ClientID"), ClientID}};
    if (Options & soBatch) {
        // Rows of tracked kinds must carry the batch; rows of the others always count.
        QString condition = BatchNoSQLExpression(QStringLiteral("InventoryTransactions"), false);
        condition.replace(QStringLiteral("NULL"), QStringLiteral("True"));
        if (BatchNo.trimmed().isEmpty())
            condition.replace(QStringLiteral(", InventoryTransactions.BatchNo"),
                              QStringLiteral(", ((InventoryTransactions.BatchNo = \"\") OR "
                                             "(InventoryTransactions.BatchNo IS NULL)) "));
        else {
            condition.replace(QStringLiteral(", InventoryTransactions.BatchNo"),
                              QStringLiteral(", InventoryTransactions.BatchNo = :BatchNo"));
            // The batch as stored, a leading blank included.
            values.append({QStringLiteral("BatchNo"), BatchNo});
        }
        sql += QStringLiteral(" AND ") + condition;
    }
    if (byLocation) {
        if (LocationID <= 0)
            sql += QStringLiteral(" AND ((LocID <= 0) OR (LocID IS NULL)) ");
        else {
            sql += QStringLiteral(" AND (LocID = :LocID)");
            values.append({QStringLiteral("LocID"), LocationID});
        }
    }
    sql += byLocation ? QStringLiteral(" ORDER BY Location, LocID, ") : QStringLiteral(" ORDER BY ");
    sql += QStringLiteral("Type, Consumable, TableType DESC, TheDate, MergeJobNo, BatchNo, QuantityOut");
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values);
    const bool interfacing = ConsumableInterfacing();
    const TDateTime firstPurchase = interfacing ? FirstPurchaseDate() : TDateTime(0);
    // Usage counts from the item's first movement, whichever batch or location that was in: usage from a store the
    // item was never bought into is stock taken from there.
    double firstStock = static_cast<double>(AsAt) + 9999;
    if (Options & (soBatch | soLocation)) {
        std::unique_ptr<TovQuery> first = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT MIN(TheDate) FROM InventoryTransactions WHERE (TableType = 'Z') AND (TheDate <= "
                           ":AsAt) AND (ConID = :ItemID) AND (ClientID = :ClientID)") +
                (Kind == ikSeed ? QStringLiteral(" AND (Type = 64)") : QStringLiteral(" AND (Nz(Type, 0) <> 64)")),
            {{QStringLiteral("ItemID"), ItemID},
             {QStringLiteral("AsAt"), static_cast<double>(AsAt)},
             {QStringLiteral("ClientID"), ClientID}});
        if (!first->Eof() && !first->Fields()[0]->IsNull())
            firstStock = first->Fields()[0]->AsFloat();
    }
    double in = 0, out = 0;
    TField *type = q->FieldByName(QStringLiteral("TableType"));
    TField *date = q->FieldByName(QStringLiteral("TheDate"));
    TField *qin = q->FieldByName(QStringLiteral("QuantityIn"));
    TField *qout = q->FieldByName(QStringLiteral("QuantityOut"));
    for (q->First(); !q->Eof(); q->Next()) {
        const QString t = type->AsString();
        const double d = date->AsFloat();
        if (t == QLatin1String("Z")) {
            if (d < firstStock)
                firstStock = d;
            in += qin->AsFloat();
        } else if (t == QLatin1String("A")) {
            if (d >= firstStock || (interfacing && d >= static_cast<double>(firstPurchase)))
                out += qout->AsFloat();
        }
    }
    const double stock = in - out;
    return std::fabs(stock) < 1e-7 ? 0 : stock;
}

QString BatchNoSQLExpression(const QString &Table, bool Alias, const QString &Replacement)
{
    const QString codes = GetBatchTrackedConsumableTypes();
    const QString letters = GetBatchTrackedChemicalTypes();
    QString text;
    if (codes.isEmpty() && letters.isEmpty())
        text = QStringLiteral("NULL");
    else if (letters.isEmpty())
        text = QStringLiteral("IIF(%1.Type IN (%2), %1.BatchNo, NULL) ").arg(Table, codes);
    else
        text = QStringLiteral("IIF(%1.Type IN (%2), IIF((%1.Type <> 2) OR ((%1.Type = 2) AND %1.ChemType IN (%3)), "
                              "%1.BatchNo, NULL), NULL) ")
                   .arg(Table, codes, letters);
    if (!Replacement.isEmpty())
        text.replace(QStringLiteral("NULL"), dbUtil::QuoteSQLString(Replacement));
    text = QLatin1Char('(') + text + QLatin1Char(')');
    if (Alias)
        text += QStringLiteral(" AS BatchNo ");
    return text;
}

void BuildStockOnHandTable(int Options, const QString &ItemIDs, const QString &LocationIDs, TDateTime AsAt)
{
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM InvSOH"));
    const bool byLocation = Options & stLocation;
    const QString batch = BatchNoSQLExpression(QStringLiteral("InventoryTransactions"), false);
    const bool byBatch = (Options & stBatch) && batch != QLatin1String("(NULL)");
    QStringList group{QStringLiteral("ConID"), QStringLiteral("Consumable"), QStringLiteral("ItemNo")};
    if (byLocation)
        group << QStringLiteral("Location") << QStringLiteral("LocID");
    if (byBatch)
        group << batch;
    QString sql = QStringLiteral("SELECT ") + QString::number(AppContext::CurrentClientID) +
                  QStringLiteral(" AS ClientID, '' AS BusinessUnit, ConID, MAX(TheDate) AS TheDate, MAX(MergeJobNo) AS "
                                 "MergeJobNo, ") +
                  (byLocation ? QStringLiteral("Location, LocID, ") : QStringLiteral("NULL AS Location, 0 AS LocID, ")) +
                  (byBatch ? batch : QStringLiteral("NULL")) +
                  QStringLiteral(" AS BatchNo, Consumable, ItemNo, MAX(Type) AS Type, MAX(ChemType) AS ChemType, "
                                 "MAX(LastCost) AS LastPurchasePrice, MAX(PU) AS Unit, MAX(Finished) AS Finished, "
                                 "MAX(ConsumablesCost) AS ConsumablesCost FROM InventoryTransactions");
    const TDateTime firstPurchase = FirstPurchaseDate();
    const QString day = dbUtil::DateToSQL(std::floor(static_cast<double>(AsAt)));
    QStringList where;
    // A location or batch that only stock was taken from is listed too (its stock below nothing), for an item with
    // stock by the day: so the reports by location and by batch add up to the same stock.
    if (!ConsumableInterfacing() || AsAt < firstPurchase)
        where << QStringLiteral("(TheDate <= %1) AND ((TableType = 'Z') OR (ConID IN (SELECT z.ConID FROM "
                                "InventoryTransactions AS z WHERE (z.TableType = 'Z') AND (z.TheDate <= %1))))")
                     .arg(day);
    else
        where << QStringLiteral("(((TableType = 'Z') AND (TheDate <= %1)) OR ((TableType <> 'Z') AND (TheDate >= %2) "
                                "AND (TheDate <= %1)))")
                     .arg(day, dbUtil::DateToSQL(firstPurchase));
    // The lists are the program's own IDs: each is read as a number before it reaches the text.
    auto ids = [](const QString &List) {
        QStringList out;
        for (const QString &part : List.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            bool ok = false;
            const int id = part.trimmed().toInt(&ok);
            if (ok)
                out << QString::number(id);
        }
        return out;
    };
    const QStringList items = ids(ItemIDs);
    if (!items.isEmpty())
        where << QStringLiteral("(InventoryTransactions.ConID IN (%1))").arg(items.join(QStringLiteral(", ")));
    QStringList locations = ids(LocationIDs);
    if (byLocation && !locations.isEmpty()) {
        if (locations.contains(QStringLiteral("-2"))) {
            locations.removeAll(QStringLiteral("-2"));
            where << (locations.isEmpty() ? QStringLiteral("(LocID IS NULL)")
                                          : QStringLiteral("((LocID IN (%1)) OR (LocID IS NULL))")
                                                .arg(locations.join(QStringLiteral(", "))));
        } else
            where << QStringLiteral("(LocID IN (%1))").arg(locations.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    sql += QStringLiteral(" GROUP BY ") + group.join(QStringLiteral(", "));
    sql += QStringLiteral(" ORDER BY ") + (byLocation ? QStringLiteral("Location, LocID, ") : QString()) +
           QStringLiteral("ConID, MAX(TheDate), MAX(MergeJobNo)") + (byBatch ? QStringLiteral(", ") + batch : QString());
    std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(sql, {});
    std::unique_ptr<TovQuery> soh = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM InvSOH"), true);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        int loc = rows->FieldByName(QStringLiteral("LocID"))->AsInteger();
        if (loc < 1)
            loc = -2;
        const int type = rows->FieldByName(QStringLiteral("Type"))->AsInteger();
        const double stock = CalculateStockOnHand(Options & (stBatch | stLocation), AppContext::CurrentClientID,
                                                  rows->FieldByName(QStringLiteral("ConID"))->AsInteger(), loc, AsAt,
                                                  rows->FieldByName(QStringLiteral("BatchNo"))->AsString(),
                                                  type == ikSeed ? ikSeed : ikChemical);
        if ((Options & stLeaveOutZero) && stock == 0)
            continue;
        soh->Append();
        for (int i = 0; i < rows->Fields().Count(); ++i) {
            TField *f = rows->Fields()[i];
            if (TField *target = soh->FindField(f->FieldName()))
                target->SetValue(f->Value());
        }
        soh->FieldByName(QStringLiteral("SOH"))->SetAsFloat(stock);
        if (Options & stLocation) {
            // No location reads as the pick lists' "Un-specified" (-2).
            soh->FieldByName(QStringLiteral("LocID"))->SetAsInteger(loc);
            if (loc < 1)
                soh->FieldByName(QStringLiteral("Location"))->SetAsString(QStringLiteral("Un-specified"));
        }
        soh->Post();
    }
}

} // namespace InvStock
