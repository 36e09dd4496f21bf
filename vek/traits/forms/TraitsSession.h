#pragma once
// What the traits screens read of the session: the edition, the breeding services, the animal-records
// administration right, the current client and the carcass names hidden while BreedPlan is on.

#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/BusyCursor.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Version.h"
#include "vek/traits/TraitDefs.h"

namespace TraitsSession {

inline bool Enterprise()
{
    return Version::Flags().UseEnterprise;
}
inline bool BreedPlan()
{
    return ProgramOptions::Flags().SA_BreedPlan;
}
inline bool LambPlan()
{
    return ProgramOptions::Flags().SA_LambPlan;
}
inline bool IARAdmin()
{
    return UserCaps::Permissions()->GlobalRoles->IARAdmin->WriteAllowed();
}
inline int ClientID()
{
    return AppContext::CurrentClientID;
}
inline TraitDefs::TServiceFilter Services()
{
    return {BreedPlan(), LambPlan()};
}
inline QStringList HiddenNames()
{
    return TraitDefs::HiddenCarcassNames(BreedPlan(), ConfigFiler::GetConfigBoolean(3, QStringLiteral("SA_BPCarcass"), false));
}

// The busy cursor for a scope.
struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
    TBusy(const TBusy &) = delete;
    TBusy &operator=(const TBusy &) = delete;
};

} // namespace TraitsSession
