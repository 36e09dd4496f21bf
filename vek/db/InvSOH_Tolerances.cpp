#include "vek/db/InvSOH_Tolerances.h"

#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"

#define VEK_TOLERANCE(Name, Caption, ConType, ChemType)                                                             \
    TCategory                                                                                                        \
    {                                                                                                                \
        #Name, Caption, ConType, ChemType, &TInvSOH_Tolerances::Name##_Value_Tolerance,                              \
            &TInvSOH_Tolerances::Name##_Percent_Tolerance                                                            \
    }

const std::array<TInvSOH_Tolerances::TCategory, 14> &TInvSOH_Tolerances::Categories()
{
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
    for (const TCategory &c : Categories()) {
        // The program's own letters and numbers, never a user's text.
        const QString where = c.ConType == 2 ? QStringLiteral("ChemType = '%1'").arg(QLatin1String(c.ChemType))
                                             : QStringLiteral("ConType = %1").arg(c.ConType);
        this->*c.Value =
            dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT ValueTolerance FROM InvTolerances WHERE ") + where, 0);
        this->*c.Percent =
            dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT PercentageTolerance FROM InvTolerances WHERE ") + where, 0);
    }
}

void TInvSOH_Tolerances::SaveTolerances() const
{
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [this] {
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM InvTolerances"));
        for (const TCategory &c : Categories())
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO InvTolerances (ConType, ChemType, ValueTolerance, "
                                           "PercentageTolerance) VALUES (%1, '%2', %3, %4)")
                                .arg(c.ConType)
                                .arg(QLatin1String(c.ChemType))
                                .arg(this->*c.Value)
                                .arg(this->*c.Percent));
    });
}
