/*
 * Looks up what a map object is linked to by joining the paddock or planting tables to MapLinks on
 * the link ID. The lookups only read; LinkField merely names the column for an assignment kind.
 */
#include "vek/paddocks/MapPickPdk.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"

namespace MapPickPdk {

QString LinkField(TAssignKind Kind)
{
    switch (Kind) {
    case akArable:
        return QStringLiteral("ArableMapID");
    case akPasture:
        return QStringLiteral("PastureMapID");
    case akPerennial:
        return QStringLiteral("MapLinkID");
    case akPaddock:
        break;
    }
    return QStringLiteral("PdkMapID");
}

bool FindPastureForMapObjectID(int ObjectID, int &PdkID, int &DataLinkID)
{
    // Both results are set before the query, so a caller sees -1 and 0 when nothing is found.
    PdkID = -1;
    DataLinkID = 0;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT PdkStats.PdkID, PdkStats.PastureMapID FROM PdkStats INNER JOIN MapLinks ON "
                       "PdkStats.PastureMapID = MapLinks.DataLinkID WHERE (PdkStats.IsCurrent <> 0) AND "
                       "(MapLinks.ObjectID = :ObjectID)"),
        {{QStringLiteral("ObjectID"), ObjectID}});
    if (q->Eof())
        return false;
    // If several current paddocks match, the first row returned is taken; the query sets no order.
    PdkID = q->Field(0)->AsInteger();
    DataLinkID = q->Field(1)->AsInteger();
    return true;
}

int FindPerennialLinkForMapObjectID(int ObjectID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT MapLinks.DataLinkID FROM PerennialCropDetails INNER JOIN MapLinks ON "
                       "PerennialCropDetails.MapLinkID = MapLinks.DataLinkID WHERE (MapLinks.ObjectID = :ObjectID)"),
        {{QStringLiteral("ObjectID"), ObjectID}});
    // The result is the link's ID, not the planting's own key.
    return q->Eof() ? 0 : q->Field(0)->AsInteger();
}

} // namespace MapPickPdk
