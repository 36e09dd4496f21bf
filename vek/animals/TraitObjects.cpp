#include "vek/animals/TraitObjects.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace TraitObjects {

QString TraitTypeText(const QString &Code)
{
    if (Code == QLatin1String("N"))
        return QStringLiteral("Numeric");
    if (Code == QLatin1String("T"))
        return QStringLiteral("Text");
    if (Code == QLatin1String("L"))
        return QStringLiteral("List");
    if (Code == QLatin1String("B"))
        return QStringLiteral("Yes/No");
    if (Code == QLatin1String("D"))
        return QStringLiteral("Date");
    return QString();
}

bool TraitIsSingle(int TraitID)
{
    if (TraitID <= 0)
        return false;
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT CreateType FROM SA_TraitList WHERE TraitID = :TraitID"),
                               {{QStringLiteral("TraitID"), TraitID}});
    return !q->IsEmpty() && q->Field(0)->AsString().compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

} // namespace TraitObjects
