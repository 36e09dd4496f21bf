/*
 * Finds or closes the datasets behind a record kind. The lookup goes through the kind's table name
 * to the direct-access module and raises when a step fails, while closing works from a list of
 * dataset names and passes over those it cannot find. Closing by activity first maps the activity
 * to its kind.
 */
#include "vek/records/RecsDatasets.h"

#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Registry.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Registry.h"

namespace dbRecs {
TDataSet *GetDatasetForRecsID(int RecsID)
{
    const QString table = GetTableNameForRecsID(RecsID);
    const TDirectDatasets &direct = Registry::Entry<TDirectDatasets>();
    if (!direct.Made || !direct.Made())
        throw Exception(QStringLiteral("RecsCVT.GetDatasetForRecsID() : the direct-access data module is not made"));
    if (TDataSet *dataSet = direct.FindDataset(table))
        return dataSet;
    throw Exception(QStringLiteral("RecsCVT.GetDatasetForRecsID() : No dataset found in dbDirect for ") + table);
}

void CloseRecsDatasetForRecsID(int RecsID)
{
    const QString datasets = RecsDatasetNames(RecsID);
    if (datasets.isEmpty())
        return;
    // For "ls:" names the rest goes to the livestock closer; if none is installed, nothing is
    // closed.
    if (datasets.startsWith(QLatin1String("ls:"))) {
        if (const auto &closer = Registry::Entry<TLivestockDatasetCloser>())
            closer(RecsID, datasets.mid(3));
        return;
    }
    if (!Recs)
        return;
    for (const QString &name : datasets.split(QLatin1Char(',')))
        if (TDataSet *dataSet = Recs->FindDataset(name))
            dbUtil::SafeCloseDataset(dataSet);
}

void CloseRecsDatasetForActivityID(int ActivityID)
{
    CloseRecsDatasetForRecsID(GetRecsIDForActivityID(ActivityID));
}

} // namespace dbRecs
