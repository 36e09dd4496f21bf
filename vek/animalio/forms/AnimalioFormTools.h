#pragma once
// Small pieces the animal file screens share: the busy cursor for a block, the error trap of a handler, a list of
// names read by a query, the breeding-service switches of the client and the service filter of trait and weight
// lists.

#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/dbUtil.h"

#include <QString>
#include <QStringList>

namespace AnimalioFormTools {

struct TBusy {
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
    TBusy(const TBusy &) = delete;
    TBusy &operator=(const TBusy &) = delete;
};

// The work of a slot or handler: whatever it raises reaches the error trap under the routine's name.
template <class F> void Trapped(const char *Routine, F &&Work)
{
    try {
        Work();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
    }
}

// The first column of every row of the query.
inline QStringList Names(const QString &SQL)
{
    QStringList names;
    for (const auto q = dbUtil::OpenBoundQuery(SQL, {}); !q->Eof(); q->Next())
        names << q->Field(0)->AsString();
    return names;
}

// A breeding-service switch of the client ("SA_BreedPlan", "SA_LambPlan").
inline bool ServiceEnabled(const char *Name)
{
    return ConfigFiler::GetConfigBoolean(3, QLatin1String(Name), false);
}

// The condition of the trait and weight lists: current items, BreedPlan and LambPlan items only where the service is
// on and ticked, the others only when "Show Other" is ticked. An unset flag counts as off.
inline QString ServiceFilter(bool ShowBreedPlan, bool ShowLambPlan, bool ShowOther)
{
    QString filter = QStringLiteral("(Nz(IsCurrent, 0) <> 0)");
    if (!(ServiceEnabled("SA_BreedPlan") && ShowBreedPlan))
        filter += QStringLiteral(" AND (Nz(IsBreedPlan, 0) = 0)");
    if (!(ServiceEnabled("SA_LambPlan") && ShowLambPlan))
        filter += QStringLiteral(" AND (Nz(IsLambPlan, 0) = 0)");
    if (!ShowOther)
        filter += QStringLiteral(" AND ((IsBreedPlan <> 0) OR (IsLambPlan <> 0))");
    return filter;
}

} // namespace AnimalioFormTools
