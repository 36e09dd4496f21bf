/*
 * Loads and saves the value and percentage tolerances of the stock categories in InvTolerances.
 * Both directions run over the table from Categories, which ties the database keys of a category
 * to its two members through member pointers, so neither needs code for a single category. Loading
 * fills the members and saving rewrites the whole table from them, so an object should be loaded
 * before it is changed and saved.
 */
#include "vek/db/InvSOH_Tolerances.h"

#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#include "lib/ovdata/ovData.h"

#include <type_traits>

// Builds both member pointers from Name, so a new category needs members called
// Name_Value_Tolerance and Name_Percent_Tolerance.
#define VEK_TOLERANCE(Name, Caption, ConType, ChemType)                                                             \
    TCategory                                                                                                        \
    {                                                                                                                \
        #Name, Caption, ConType, ChemType, &TInvSOH_Tolerances::Name##_Value_Tolerance,                              \
            &TInvSOH_Tolerances::Name##_Percent_Tolerance                                                            \
    }

const std::array<TInvSOH_Tolerances::TCategory, 14> &TInvSOH_Tolerances::Categories()
{
    // The size has to match the number of entries: more would not compile, and fewer would leave
    // null member pointers at the end. ConType 2 marks the chemicals, told apart by their letter;
    // the other entries are told apart by ConType alone.
    static const std::array<TCategory, 14> categories = {
        VEK_TOLERANCE(Fungicides, "Fungicides", 2, "F"),
        VEK_TOLERANCE(Herbicides, "Herbicides", 2, "H"),
        VEK_TOLERANCE(Insecticides, "Insecticides", 2, "I"),
        VEK_TOLERANCE(Wetting_Agents, " Wetters", 2, "W"),
        VEK_TOLERANCE(Adjuvants, "Adjuvants", 2, "A"),
        VEK_TOLERANCE(Spraying_Oils, "Spray Oils", 2, "O"),
        VEK_TOLERANCE(Defoliants, "Defoliants", 2, "D"),
        VEK_TOLERANCE(Regulators, "Regulators", 2, "R"),
        VEK_TOLERANCE(Rodenticides, "Rodenticides", 2, "E"),
        VEK_TOLERANCE(Organics, "Organics", 2, "G"),
        VEK_TOLERANCE(Attractants, "Attractants", 2, "T"),
        VEK_TOLERANCE(LiquidFerts, "Liquid Fertilisers", 9, ""),
        VEK_TOLERANCE(GranularFerts, "Granular Fertilisers", 1, ""),
        VEK_TOLERANCE(Sundries, "Sundries", 4, ""),
    };
    return categories;
}

#undef VEK_TOLERANCE

void TInvSOH_Tolerances::LoadTolerances()
{
    // The table read once: each category takes the first row of its chemical letter (the chemicals) or its
    // consumable type (the others); one without a row, or with a NULL, reads 0.
    ovData::Initialise();
    TovQuery rows;
    rows.SetDatabaseName(dbUtil::CurrentDataAlias);
    rows.SetSQL(QStringLiteral("SELECT ConType, ChemType, ValueTolerance, PercentageTolerance FROM InvTolerances"));
    rows.Open();
    // Cleared first, so nothing from an earlier load survives in a category that has no row.
    for (const TCategory &c : Categories()) {
        this->*c.Value = 0;
        this->*c.Percent = 0;
    }
    std::array<bool, std::tuple_size_v<std::decay_t<decltype(Categories())>>> found{};
    for (; !rows.Eof(); rows.Next()) {
        TField *conType = rows.Field(0);
        TField *chemType = rows.Field(1);
        for (size_t i = 0; i < Categories().size(); ++i) {
            const TCategory &c = Categories()[i];
            // A category that already has its row skips later ones, so the first match in query
            // order counts.
            if (found[i])
                continue;
            // A chemical compares just the letter, ignoring case, so "h" matches Herbicides. A row
            // with ConType 9, value 50 and percentage 10 gives LiquidFerts 50 and 10.
            const bool match = c.ConType == 2 ? !chemType->IsNull() && chemType->AsString().compare(
                                                                            QLatin1String(c.ChemType),
                                                                            Qt::CaseInsensitive) == 0
                                              : !conType->IsNull() && conType->AsInteger() == c.ConType;
            if (!match)
                continue;
            found[i] = true;
            this->*c.Value = rows.Field(2)->IsNull() ? 0 : rows.Field(2)->AsInteger();
            this->*c.Percent = rows.Field(3)->IsNull() ? 0 : rows.Field(3)->AsInteger();
        }
    }
}

void TInvSOH_Tolerances::SaveTolerances() const
{
    // The delete and the inserts share one transaction, so a failed insert does not leave the
    // table empty or half filled.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [this] {
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM InvTolerances"));
        // Each category gets a row, zeros included. Those without a letter store an empty ChemType
        // and are found again by ConType.
        for (const TCategory &c : Categories())
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO InvTolerances (ConType, ChemType, ValueTolerance, "
                                           "PercentageTolerance) VALUES (%1, '%2', %3, %4)")
                                .arg(c.ConType)
                                .arg(QLatin1String(c.ChemType))
                                .arg(this->*c.Value)
                                .arg(this->*c.Percent));
    });
}
