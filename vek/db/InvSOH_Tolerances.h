#pragma once
// The default tolerable stock-on-hand variances of each consumable category (table InvTolerances): a value in the
// client's currency and a percentage. A stock take accepts a difference within them without a decision; one
// consumable may override them with its own pair (Consumables.SOH_Value_Tolerance, SOH_Percentage_Tolerance).

#include <QString>

#include <array>

class TInvSOH_Tolerances {
public:
    // One category: its name, its caption on the settings screen and its key in the table (chemicals by their type
    // letter with ConType 2, the others by ConType with an empty ChemType).
    struct TCategory {
        const char *Name;
        const char *Caption;
        int ConType;
        const char *ChemType;
        int TInvSOH_Tolerances::*Value;
        int TInvSOH_Tolerances::*Percent;
    };
    // The fourteen categories in the table's order: the eleven chemical types F H I W A O D R E G T, then liquid
    // fertilisers (9), granular fertilisers (1) and sundries (4).
    static const std::array<TCategory, 14> &Categories();

    // Fills all 28 values from the table; a missing row or a NULL reads 0.
    void LoadTolerances();
    // Replaces the table's rows with exactly the fourteen categories, in one transaction: a failure part way leaves
    // the table as it was.
    void SaveTolerances() const;

    int Fungicides_Value_Tolerance = 0, Fungicides_Percent_Tolerance = 0;
    int Herbicides_Value_Tolerance = 0, Herbicides_Percent_Tolerance = 0;
    int Insecticides_Value_Tolerance = 0, Insecticides_Percent_Tolerance = 0;
    int Wetting_Agents_Value_Tolerance = 0, Wetting_Agents_Percent_Tolerance = 0;
    int Adjuvants_Value_Tolerance = 0, Adjuvants_Percent_Tolerance = 0;
    int Spraying_Oils_Value_Tolerance = 0, Spraying_Oils_Percent_Tolerance = 0;
    int Defoliants_Value_Tolerance = 0, Defoliants_Percent_Tolerance = 0;
    int Regulators_Value_Tolerance = 0, Regulators_Percent_Tolerance = 0;
    int Rodenticides_Value_Tolerance = 0, Rodenticides_Percent_Tolerance = 0;
    int Organics_Value_Tolerance = 0, Organics_Percent_Tolerance = 0;
    int Attractants_Value_Tolerance = 0, Attractants_Percent_Tolerance = 0;
    int LiquidFerts_Value_Tolerance = 0, LiquidFerts_Percent_Tolerance = 0;
    int GranularFerts_Value_Tolerance = 0, GranularFerts_Percent_Tolerance = 0;
    int Sundries_Value_Tolerance = 0, Sundries_Percent_Tolerance = 0;
};
