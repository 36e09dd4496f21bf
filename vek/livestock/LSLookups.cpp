#include "vek/livestock/LSLookups.h"

#include "vek/livestock/LSBoundSQL.h"

namespace LSLookups {

QString GetAgistmentFarmName()
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = -10"), {});
    const QString name = q->IsEmpty() ? QStringLiteral("Agisted Livestock") : q->Field(0)->AsString();
    return name.left(20);
}

int GetLivestockTypeOfCategory(const QString &Category)
{
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT LivestockType FROM LS_Categories WHERE Category = :c"),
                         {{QStringLiteral("c"), Category}});
    return q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
}

} // namespace LSLookups
