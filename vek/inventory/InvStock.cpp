#include "vek/inventory/InvStock.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BatchNoTracking.h"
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

double GetStockOnHand(int Options, int ClientID, int ItemID, int LocationID, TDateTime AsAt, const QString &BatchNo,
                      int Kind)
{
    if (ItemID <= 0)
        return 0;
    QString sql = QStringLiteral("SELECT Sum(Quantity) FROM InventoryTransactions WHERE (ClientID = :ClientID) AND "
                                 "(%1 = :ItemID) AND (TheDate <= :AsAt)")
                      .arg(Kind == ikSeed ? QStringLiteral("VarietyID") : QStringLiteral("ConID"));
    dbUtil::TBoundValues values{{QStringLiteral("ClientID"), ClientID},
                                {QStringLiteral("ItemID"), ItemID},
                                {QStringLiteral("AsAt"), static_cast<double>(AsAt)}};
    if (Options & soBatch) {
        const QString batch = BatchNo.trimmed();
        if (batch.isEmpty())
            sql += QStringLiteral(" AND (Nz(BatchNo, '') = '')");
        else {
            sql += QStringLiteral(" AND (BatchNo = :BatchNo)");
            values.append({QStringLiteral("BatchNo"), batch});
        }
    }
    if (Options & soLocation) {
        if (LocationID < 1)
            sql += QStringLiteral(" AND (Nz(LocID, 0) < 1)");
        else {
            sql += QStringLiteral(" AND (LocID = :LocID)");
            values.append({QStringLiteral("LocID"), LocationID});
        }
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values);
    const double stock = q->Eof() ? 0 : q->Fields()[0]->AsFloat();
    return std::fabs(stock) < 1e-7 ? 0 : stock;
}

QString GetInvBatchNoExpression(const QString &Table, bool Named, const QString &Default)
{
    // The tracked kinds as Consumables.Type values, the chemical rules by their type letters.
    QStringList types, letters;
    for (const int kind : {ikFertiliser, ikLiquidFertiliser, ikSundry, ikTreatment, ikFeed, ikSeed})
        if (IsBatchNoTrackingMandatory(kind, QString()))
            types << QString::number(kind);
    for (const char *l : {"A", "D", "E", "F", "G", "H", "I", "O", "R", "S", "T", "W"})
        if (IsBatchNoTrackingMandatory(ikChemical, QLatin1String(l)))
            letters << dbUtil::QuoteSQLString(QLatin1String(l));
    QStringList tests;
    if (!types.isEmpty())
        // A row without a consumable is a variety's: seed, as the inventory queries type it.
        tests << QStringLiteral("(Nz(Consumables.Type, %1) IN (%2))")
                     .arg(QString::number(ikSeed), types.join(QStringLiteral(", ")));
    if (!letters.isEmpty())
        tests << QStringLiteral("((Consumables.Type = 2) AND (Consumables.ChemType IN (%1)))")
                     .arg(letters.join(QStringLiteral(", ")));
    const QString otherwise = Default.isEmpty() ? QStringLiteral("NULL") : dbUtil::QuoteSQLString(Default);
    const QString field = QStringLiteral("[%1].[BatchNo]").arg(Table);
    QString expression =
        tests.isEmpty() ? otherwise
                        : QStringLiteral("IIf(%1, %2, %3)").arg(tests.join(QStringLiteral(" OR ")), field, otherwise);
    if (Named)
        expression += QStringLiteral(" AS BatchNo");
    return expression;
}

} // namespace InvStock
