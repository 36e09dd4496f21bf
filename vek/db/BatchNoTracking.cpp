/*
 * Holds the program's batch-number rules and stock tolerances as two lazily declared singletons,
 * and moves the rules to and from the configuration store. One table pairs each rule with its key
 * suffix, so loading and saving cover the same set. InitUnit creates both objects but reads no
 * stored switches; LoadSettings must be called for that. Until InitUnit, and again after
 * FinaliseUnit, the getters return null.
 */
#include "vek/db/BatchNoTracking.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/db/Version.h"
#include "vek/db/InvSOH_Tolerances.h"

#include <QString>

#include <utility>
#include <vector>

namespace {

// Loading and saving must use the same location and master key, or saved switches would not be
// found again.
constexpr int kLocation = 4;
const QString kMasterKey = QStringLiteral("InvBatchNoTracking");

// Every rule under the master switch with the suffix of its key.
std::vector<std::pair<QString, TMandatoryTracking *>> Rules(TInventoryBatchNoTracking &T)
{
    TChemicalBatchNoTracking &c = T.Chemicals;
    return {
        {QStringLiteral("Fertilisers"), &T.Fertilisers},
        {QStringLiteral("Sundries"), &T.Sundries},
        {QStringLiteral("CropSeeds"), &T.CropSeeds},
        {QStringLiteral("VetTreatments"), &T.VetTreatments},
        {QStringLiteral("SupplementaryFeeds"), &T.SupplementaryFeeds},
        {QStringLiteral("Chemicals.Adjuvant"), &c.Adjuvant},
        {QStringLiteral("Chemicals.Attractant"), &c.Attractant},
        {QStringLiteral("Chemicals.Defoliant"), &c.Defoliant},
        {QStringLiteral("Chemicals.Fungicide"), &c.Fungicide},
        {QStringLiteral("Chemicals.Herbicide"), &c.Herbicide},
        {QStringLiteral("Chemicals.Insecticide"), &c.Insecticide},
        {QStringLiteral("Chemicals.Organic"), &c.Organic},
        {QStringLiteral("Chemicals.Regulator"), &c.Regulator},
        {QStringLiteral("Chemicals.Rodenticide"), &c.Rodenticide},
        {QStringLiteral("Chemicals.SeedDressing"), &c.SeedDressing},
        {QStringLiteral("Chemicals.SprayingOil"), &c.SprayingOil},
        {QStringLiteral("Chemicals.WettingAgent"), &c.WettingAgent},
    };
}

std::unique_ptr<TInventoryBatchNoTracking> &Global()
{
    static std::unique_ptr<TInventoryBatchNoTracking> tracking;
    return tracking;
}

} // namespace

// Runs while the owner is still being constructed, so it only stores the owner's address and calls
// nothing on it. Linking each rule straight to the owner lets the master switch govern it.
TChemicalBatchNoTracking::TChemicalBatchNoTracking(TInventoryBatchNoTracking *Owner) : Owner(Owner)
{
    for (TMandatoryTracking *rule : {&Adjuvant, &Attractant, &Defoliant, &Fungicide, &Herbicide, &Insecticide, &Organic,
                                     &Regulator, &Rodenticide, &SeedDressing, &SprayingOil, &WettingAgent})
        rule->Parent = Owner;
}

TInventoryBatchNoTracking::TInventoryBatchNoTracking() : Chemicals(this)
{
    for (TMandatoryTracking *rule : {&Fertilisers, &Sundries, &CropSeeds, &VetTreatments, &SupplementaryFeeds})
        rule->Parent = this;
}

// Sets the raw switches, each rule's own value being read even when the master is off. For
// example, "InvBatchNoTracking.Chemicals.Herbicide" may load as true while its IsMandatory() still
// returns false because of the parent.
void TInventoryBatchNoTracking::LoadSettings(const TBatchTrackingOptions &Options)
{
    const bool forcedOff = Options.Marrick || Options.CropOnly;
    // The stored key is read only when the options allow tracking; otherwise the master is off
    // whatever is stored.
    Mandatory = Options.Inventory && !forcedOff && ConfigFiler::GetConfigBoolean(kLocation, kMasterKey, true);
    for (const auto &[suffix, rule] : Rules(*this))
        rule->Mandatory = ConfigFiler::GetConfigBoolean(kLocation, kMasterKey + QLatin1Char('.') + suffix, false);
}

void TInventoryBatchNoTracking::SaveSettings() const
{
    // The table needs non-const pointers because loading shares it; here the rules are only read.
    auto &self = const_cast<TInventoryBatchNoTracking &>(*this);
    ConfigFiler::SetConfigBoolean(kLocation, kMasterKey, IsMandatory());
    // Effective values are written, so with the master off every rule is stored as false, even one
    // whose own switch is on.
    for (const auto &[suffix, rule] : Rules(self))
        ConfigFiler::SetConfigBoolean(kLocation, kMasterKey + QLatin1Char('.') + suffix, rule->IsMandatory());
}

namespace BatchNoTracking {

TInventoryBatchNoTracking *InventoryBatchNoTracking()
{
    return Global().get();
}

TInventoryBatchNoTracking *CreateInventoryBatchNoTracking(bool CropOnly)
{
    // Replaces any existing object, which invalidates pointers handed out before. The individual
    // rules start off, so even with the master on none is mandatory yet.
    Global() = std::make_unique<TInventoryBatchNoTracking>();
    Global()->Mandatory = !CropOnly;
    return Global().get();
}

void FreeInventoryBatchNoTracking()
{
    Global().reset();
}

namespace {

std::unique_ptr<TInvSOH_Tolerances> &Tolerances()
{
    static std::unique_ptr<TInvSOH_Tolerances> tolerances;
    return tolerances;
}

} // namespace

TInvSOH_Tolerances *InvSOH_Tolerances()
{
    return Tolerances().get();
}

void InitUnit()
{
    CreateInventoryBatchNoTracking(Version::Flags().UseCropOnly);
    Tolerances() = std::make_unique<TInvSOH_Tolerances>();
}

void FinaliseUnit()
{
    Tolerances().reset();
    FreeInventoryBatchNoTracking();
}

} // namespace BatchNoTracking
