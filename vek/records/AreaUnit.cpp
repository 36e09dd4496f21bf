#include "vek/records/AreaUnit.h"

#include "vek/db/Units.h"

#include <memory>

namespace {

std::unique_ptr<TUnitInfo> &Unit()
{
    static std::unique_ptr<TUnitInfo> unit;
    return unit;
}

} // namespace

namespace dbRecs {

TUnitInfo *GlobalAreaUnit()
{
    return Unit().get();
}

bool CreateGlobalAreaUnitObject()
{
    Unit().reset();
    // A copy, so that reloading the units list never leaves the area unit dangling.
    if (TUnitInfo *found = Units::GetUnitInfo(Units::UseMetricUnits ? 11 : 25, 1))
        Unit() = found->Duplicate();
    return Unit() != nullptr;
}

void FreeGlobalAreaUnitObject()
{
    Unit().reset();
}

} // namespace dbRecs
