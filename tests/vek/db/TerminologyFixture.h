/*
 * Prepares and undoes the process-wide state that tests of wording and units depend on. SetUp
 * fills the Units table, loads the list from it, switches to metric and sets the farm and paddock
 * terms, in that order, because the later steps build on the earlier ones. TearDown puts the terms
 * back, frees the cached objects and restores the unit system, so that tests which run afterwards
 * do not inherit any of it.
 */
#pragma once
// The user's words over databases made from schema/: units of both systems and the farm and paddock words
// "Property" and "Block", put back afterwards.
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/Country.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"

namespace TerminologyTests {

using namespace Global;

// A const at namespace scope has internal linkage, so each source file that includes this header
// gets its own copy and the linker sees no duplicates.
const QString M = QString(TerminologyMarker);

class Terminology : public TVekDataFixture {
protected:
    // One INSERT per row of a VALUES list.
    void Exec(const QString &sql, const QString &database = QStringLiteral("VekLocal")) { ExecValues(sql, database); }
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Has to be saved before SetMetric below overwrites the flag; TearDown writes it back.
        m_metric = Units::UseMetricUnits;
        // ID, short, long, type, scale, metric, imperial
        for (const char *row :
             {"(1, 'g', 'x', 'M', 1, True, False)",        "(2, 'kg', 'x', 'M', 1000, True, False)",
              "(3, 't', 'x', 'M', 1000000, True, False)",  "(19, 'lb', 'x', 'M', 453.6, False, True)",
              "(20, 'tn', 'x', 'M', 907185, False, True)", "(21, 'oz', 'x', 'M', 28.35, False, True)",
              "(6, 'L', 'x', 'L', 1, True, False)",        "(7, 'kL', 'x', 'L', 1000, True, False)",
              "(8, 'ML', 'x', 'L', 1000000, True, False)", "(24, 'gal', 'x', 'L', 3.785, False, True)",
              "(9, 'bl', 'x', 'O', 1, True, False)",       "(37, 'bls', 'x', 'O', 1, False, True)",
              "(10, 'm2', 'x', 'A', 1, True, False)",      "(11, 'ha', 'x', 'A', 10000, True, False)",
              "(25, 'ac', 'x', 'A', 4046.9, False, True)", "(38, 'ft2', 'x', 'A', 0.0929, False, True)",
              "(13, 'cm', 'x', 'D', 0.01, True, False)",   "(14, 'mtr', 'x', 'D', 1, True, False)",
              "(15, 'km', 'x', 'D', 1000, True, False)",   "(26, 'in', 'x', 'D', 0.0254, False, True)",
              "(27, 'ft', 'x', 'D', 0.3048, False, True)", "(29, 'mi', 'x', 'D', 1609, False, True)",
              "(30, 'mm', 'x', 'D', 0.001, True, False)",  "(31, 'mm', 'x', 'D', 0.001, True, False)"})
            Exec(QStringLiteral("INSERT INTO Units (UnitID, Unit, LongUnit, Type, Scale, IsMetric, IsImperial) "
                                "VALUES ") +
                 QLatin1String(row));
        // The rows are in the table only now, so the list is refreshed after the loop and before
        // SetMetric.
        Units::RefreshUnitsList();
        SetMetric(true);
        SetFarmPaddockTerms({QStringLiteral("Property"), QStringLiteral("Block"), QStringLiteral("Properties"),
                             QStringLiteral("Blocks")});
        RememberTermsAsPrevious();
    }
    void TearDown() override
    {
        SetFarmPaddockTerms(
            {QStringLiteral("Farm"), QStringLiteral("Paddock"), QStringLiteral("Farms"), QStringLiteral("Paddocks")});
        RememberTermsAsPrevious();
        SetVitOnly(false);
        SetLivestockUnitLabel(QStringLiteral("LU"));
        Version::ResetCompanySettings();
        LoadOtherCostItemCaptions();
        Country::FreeCountryObject();
        dbRecs::FreeGlobalAreaUnitObject();
        Units::DestroyUnitsList();
        // Set directly and not through SetMetric, which would create the area unit object again
        // just after it was freed.
        Units::UseMetricUnits = m_metric;
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
        // The base goes last, in the reverse order of SetUp.
        TVekDataFixture::TearDown();
    }
    static void SetMetric(bool Metric)
    {
        Units::UseMetricUnits = Metric;
        // The flag is set first, so that the object is created under the new system. A failed
        // ASSERT leaves only this function; the caller carries on with the failure recorded.
        ASSERT_TRUE(dbRecs::CreateGlobalAreaUnitObject());
    }
    static void Pemberlo(bool On) { Version::CompanyFlags()[5] = On; }

private:
    bool m_metric = true;
};

} // namespace TerminologyTests
