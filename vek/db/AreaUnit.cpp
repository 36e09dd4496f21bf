/*
 * Keeps one owned copy of an entry from the units list as the area unit and passes its ID and the
 * measurement system on to the map globals. Creation first drops the old unit, then picks an ID,
 * copies the entry and fills in its conversion fields. A failure is logged or shown and leaves no
 * unit, so callers of the getter must handle null. Pointers obtained earlier are invalid after a
 * rebuild or a free.
 */
#include "vek/db/AreaUnit.h"

#include "lib/ovmapbase/MapGlobal.h"
#include "vek/db/Country.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <memory>

namespace {

std::unique_ptr<TUnitInfo> &Unit()
{
    static std::unique_ptr<TUnitInfo> unit;
    return unit;
}

// Always returns false, so a failing branch can log its reason and set the result in one
// statement.
bool NotCreated(const QString &Reason)
{
    dbUtil::DebugLog(QStringLiteral("Areas.CreateGlobalAreaUnitObject()"),
                     QStringLiteral("Global Area Unit Object NOT Created ... Reason : ") + Reason);
    return false;
}

} // namespace

namespace dbRecs {

TUnitInfo *GlobalAreaUnit()
{
    return Unit().get();
}

bool CreateGlobalAreaUnitObject()
{
    const QString routine = QStringLiteral("Areas.CreateGlobalAreaUnitObject()");
    dbUtil::DebugLog(routine, QStringLiteral("Start"));
    Unit().reset();
    bool made = false;
    try {
        TUnitsList *units = Units::GetUnitsList();
        // Without a country object the unit follows the measurement system alone (no country-12 unit).
        if (!units)
            made = NotCreated(QStringLiteral("Units List is NIL"));
        else if (units->Count() == 0)
            made = NotCreated(QStringLiteral("Units List exists but not populated (COUNT = 0)"));
        else {
            const TCountry *country = Country::CountryObject();
            // Imperial mode is tested first, so country 12 gets unit 41 only in metric mode.
            const int id = !Units::UseMetricUnits ? 25 : country && country->IsCountry(12) ? 41 : 11;
            TUnitInfo *found = Units::GetUnitInfo(id, 1);
            if (!found) {
                made = NotCreated(QStringLiteral("Could NOT find Unit in Units List! (ui = NIL)"));
            } else {
                // A copy, so that reloading the units list never leaves the area unit dangling.
                Unit() = found->Duplicate();
                Unit()->ConvertToLabel = Units::GetUnitName(10, Units::unShort | Units::unSingular);
                Unit()->ConvertToLabelLong = Units::GetUnitName(10, Units::unLong | Units::unSingular);
                // An imperial entry with scale 1 gets 4046.8564224 here; a metric one keeps its
                // scale unchanged.
                Unit()->ConvertToScale = found->IsImperial ? found->Scale * 4046.8564224 : found->Scale;
                dbUtil::DebugLog(routine, QStringLiteral("Global Area Unit Object created successfully"));
                made = true;
            }
        }
    } catch (...) {
        // The exception may come after the copy was stored, so a partly filled unit is dropped.
        Unit().reset();
        Errors::ShowErrorTrap(std::current_exception(), routine);
        made = false;
    }
    // The map's area and distance texts follow the client's measurement system and area unit.
    gMetric = Units::UseMetricUnits;
    gAreaUnit = made ? Unit()->UnitID : 0;
    // The lambda asks for the list at each call, so the map holds no pointer that a reload could
    // invalidate.
    MapGlobal::SetUnitsSource([] { return Units::GetUnitsList(); });
    dbUtil::DebugLog(routine, QStringLiteral("End"));
    return made;
}

void FreeGlobalAreaUnitObject()
{
    Unit().reset();
    gAreaUnit = 0;
    dbUtil::DebugLog(QStringLiteral("Areas.DestroyGlobalAreaUnitObject"), QStringLiteral("Global Area Unit Destroyed"));
}

} // namespace dbRecs
