/*
 * Builds SQL condition text for client rows and captions for harvest types. Both condition
 * builders resolve the client ID through one helper and read the overheads setting at call time,
 * so text built before a client or settings change can be out of date.
 */
#include "vek/db/AreaWhere.h"

#include "platform/db/DB.h"
#include "vek/db/Context.h"

namespace AreaInfo {

// A null dataset, a missing field or another code gives an empty string; " h " still gives
// "(Hay)".
QString GetHarvTypeCaption(TDataSet *DataSet)
{
    TField *f = DataSet ? DataSet->FindField(QStringLiteral("HarvType")) : nullptr;
    const QString type = f ? f->AsString().trimmed().toUpper() : QString();
    if (type == QLatin1String("H"))
        return QStringLiteral("(Hay)");
    if (type == QLatin1String("F"))
        return QStringLiteral("(Fodder)");
    if (type == QLatin1String("S"))
        return QStringLiteral("(Straw)");
    return QString();
}

namespace {
int ClientOrCurrent(int ClientID)
{
    return ClientID > 0 ? ClientID : AppContext::CurrentClientID;
}
} // namespace

// The outer parentheses keep the OR together when the caller adds AND. For client 7 and table P
// with overheads in use: " ((P.ClientID = 7) OR (P.FarmID = -20)) ".
QString BuildClientOrOverheadsWhere(int ClientID, const QString &TableName)
{
    const QString client = TableName + QStringLiteral(".ClientID = ") + QString::number(ClientOrCurrent(ClientID));
    if (OverheadPaddocksInUse)
        return QStringLiteral(" ((") + client + QStringLiteral(") OR (") + TableName +
               QStringLiteral(".FarmID = -20)) ");
    return QStringLiteral(" (") + client + QStringLiteral(") ");
}

QString BuildFarmStatsClientWhere(int ClientID, const QString &FarmTable, const QString &StatsTable)
{
    const QString id = QString::number(ClientOrCurrent(ClientID));
    if (OverheadPaddocksInUse)
        return QStringLiteral(" ((%1.ClientID = %2) OR ((%3.ClientID = %2) AND (%1.FarmID = -20))) ")
            .arg(FarmTable, id, StatsTable);
    return QStringLiteral(" (%1.ClientID = %2) ").arg(FarmTable, id);
}

} // namespace AreaInfo
