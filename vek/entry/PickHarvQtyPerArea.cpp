#include "vek/entry/PickHarvQtyPerArea.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace PickHarvQtyPerArea {

QString AreaKey(int PdkID, const QString &Year, const QString &CropCode)
{
    return QString::number(PdkID) + Year + CropCode;
}

double GetAllocatedQty(int Key, const QString &AreaKey)
{
    QStringList conditions;
    dbUtil::TBoundValues values;
    if (Key > 0) {
        conditions << QStringLiteral("(HarvQtyPerAreaKey = :Key)");
        values.append({QStringLiteral("Key"), Key});
    }
    if (!AreaKey.isEmpty()) {
        conditions << QStringLiteral("(PdkIDYearCropCode = :AreaKey)");
        values.append({QStringLiteral("AreaKey"), AreaKey});
    }
    QString sql = QStringLiteral("SELECT SUM(Qty) FROM HarvRecsQtyPerAreaWork");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values, dbUtil::CurrentWorkAlias);
    return q->Eof() || q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsFloat();
}

} // namespace PickHarvQtyPerArea
