#pragma once
// Batch-number tracking rules: a master switch and, under it, one switch per kind of consumable and per chemical
// type. A rule is mandatory only when its own switch and the master switch are both on. Kept under the global
// settings (location 4).

#include <memory>

class TMandatoryTracking {
public:
    explicit TMandatoryTracking(bool Mandatory = false) : Mandatory(Mandatory) {}
    // The effective rule: the own switch, and the parent's effective rule when there is a parent.
    bool IsMandatory() const { return Mandatory && (!Parent || Parent->IsMandatory()); }

    bool Mandatory = false;
    TMandatoryTracking *Parent = nullptr;
};

class TInventoryBatchNoTracking;
class TInvSOH_Tolerances;

class TChemicalBatchNoTracking {
public:
    explicit TChemicalBatchNoTracking(TInventoryBatchNoTracking *Owner);

    // Each rule's parent is the owning object (not this one).
    TMandatoryTracking Adjuvant, Attractant, Defoliant, Fungicide, Herbicide, Insecticide, Organic, Regulator,
        Rodenticide, SeedDressing, SprayingOil, WettingAgent;
    TInventoryBatchNoTracking *const Owner;
};

// The program options LoadSettings follows.
struct TBatchTrackingOptions {
    bool Inventory = false; // the inventory feature is on
    bool Marrick = false;   // the company setting for the client firm Marrick
    bool CropOnly = false;  // the crop-only edition
};

class TInventoryBatchNoTracking : public TMandatoryTracking {
public:
    // Master switch and every rule off.
    TInventoryBatchNoTracking();
    TInventoryBatchNoTracking(const TInventoryBatchNoTracking &) = delete;
    TInventoryBatchNoTracking &operator=(const TInventoryBatchNoTracking &) = delete;

    // Reads all switches. The master switch is off without inventory, with the Marrick flag or in the crop-only
    // edition; otherwise it is the stored key, default on.
    void LoadSettings(const TBatchTrackingOptions &Options);
    // Writes the effective value of each of the eighteen rules.
    void SaveSettings() const;

    TMandatoryTracking Fertilisers, Sundries, CropSeeds, VetTreatments, SupplementaryFeeds;
    TChemicalBatchNoTracking Chemicals;
};

namespace BatchNoTracking {

// The program's rules; nullptr before CreateInventoryBatchNoTracking.
TInventoryBatchNoTracking *InventoryBatchNoTracking();
// Made at start-up with the master switch on unless the edition is crop-only.
TInventoryBatchNoTracking *CreateInventoryBatchNoTracking(bool CropOnly);
void FreeInventoryBatchNoTracking();

// The inventory's stock-on-hand tolerances; nullptr outside InitUnit and FinaliseUnit.
TInvSOH_Tolerances *InvSOH_Tolerances();
// Program start: the rules (master switch on unless the edition is crop-only) and the tolerances.
void InitUnit();
// Program end: frees both.
void FinaliseUnit();

} // namespace BatchNoTracking
