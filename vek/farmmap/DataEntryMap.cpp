#include "vek/farmmap/DataEntryMap.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/db/dbUtil.h"

#include <QCoreApplication>

namespace PadGlobals {

const QString DataEntryLayerGroupName = QStringLiteral("_PadWizard_");
const QString DataEntryLayerName = QStringLiteral("Data Entry SubAreas");
const QString MapStoreDatabase = QStringLiteral("MappingLocal");

namespace {

QString NoMapText()
{
    return QCoreApplication::translate("PadGlobals", "No user map has been created/cannot be found ... data entry "
                                                     "mapping will be unavailable");
}

} // namespace

void CheckDataEntryMap()
{
    if (!WizardData().DataEntryMap)
        throw Exception(NoMapText());
}

void FindDataEntryMap()
{
    int id = ConfigFiler::GetConfigInteger(3, QStringLiteral("VekMapID"), -1);
    if (id != -1 &&
        dbMapUtil::MapSQLScalar(QStringLiteral("SELECT MapID FROM Maps WHERE MapType=0 AND MapID=%1").arg(id), -1, {},
                                MapStoreDatabase) == -1)
        id = -1;
    if (id == -1) {
        id = dbMapUtil::MapSQLScalar(QStringLiteral("SELECT MapID FROM Maps WHERE MapType=0 ORDER BY MapID"), -1, {},
                                     MapStoreDatabase);
        if (id == -1)
            throw Exception(NoMapText());
        ConfigFiler::SetConfigInteger(3, QStringLiteral("VekMapID"), id);
    }
    // The data-entry map lives in the client's map store, which the map manager reads from here on.
    if (TMapManager::DatabaseName().isEmpty())
        TMapManager::SetDatabaseName(MapStoreDatabase);
    TMap *map = TMapManager::Instance()->LoadMapID(id);
    if (!map)
        throw Exception(NoMapText());
    WizardData().DataEntryMap = map;
}

void PrepareDataEntryMap()
{
    TWizardData &d = WizardData();
    // Only the first preparation of a job tells whether the map had changes of its own: a second one would count
    // the data-entry group made by the first.
    if (!d.DataEntryMap)
        d.MapWasModified = TMapManager::Instance()->GetModified();
    FindDataEntryMap();
    if (!d.MapAreaInfo)
        d.MapAreaInfo = std::make_unique<TAreaList>();
    if (!d.SubAreaMapObjects)
        d.SubAreaMapObjects = std::make_unique<QList<int>>();
    if (!d.SubAreaAreaInfo)
        d.SubAreaAreaInfo = std::make_unique<TAreaList>();
    if (!d.MapObjects)
        d.MapObjects = std::make_unique<QList<int>>();
    TMap *map = d.DataEntryMap;
    d.DataEntryLayerGroup = map->FindLayerGroup(DataEntryLayerGroupName);
    if (!d.DataEntryLayerGroup) {
        d.DataEntryLayerGroup = TMapLayerGroup::Create(map);
        d.DataEntryLayerGroup->SetDescription(DataEntryLayerGroupName);
        d.DataEntryLayerGroup->SetFlags(d.DataEntryLayerGroup->Flags() | gfSystemWork);
    }
    d.DataEntryLayer = map->FindLayer(DataEntryLayerName);
    if (!d.DataEntryLayer) {
        d.DataEntryLayer = TMapLayer::Create(d.DataEntryLayerGroup);
        d.DataEntryLayer->SetDescription(DataEntryLayerName);
        d.DataEntryLayer->SetFlags(d.DataEntryLayer->Flags() | lfSystemWork | lfSystemWorkEditable);
    }
    if (!map->FindLayerGroup(MapLinks::ReportDataLayerGroup)) {
        TMapLayerGroup *report = TMapLayerGroup::Create(map);
        report->SetDescription(MapLinks::ReportDataLayerGroup);
        report->SetFlags(report->Flags() | gfManualLoading);
        report->SaveToFile();
    }
}

void ClearDataEntryMapObjects()
{
    TWizardData &d = WizardData();
    if (!d.DataEntryLayer)
        return;
    d.DataEntryLayer->Unload();
    if (d.MapObjects)
        d.MapObjects->clear();
    if (d.SubAreaMapObjects)
        d.SubAreaMapObjects->clear();
    if (d.SubAreaAreaInfo)
        d.SubAreaAreaInfo->ClearAndFree();
    if (d.MapAreaInfo)
        d.MapAreaInfo->ClearAndFree();
}

void ReleaseDataEntryMap()
{
    TWizardData &d = WizardData();
    if (QCoreApplication::closingDown())
        return;
    TMap *map = d.DataEntryMap;
    d.MapObjects.reset();
    d.SubAreaMapObjects.reset();
    if (d.SubAreaAreaInfo)
        d.SubAreaAreaInfo->ClearAndFree();
    d.SubAreaAreaInfo.reset();
    if (d.MapAreaInfo)
        d.MapAreaInfo->ClearAndFree();
    d.MapAreaInfo.reset();
    d.DataEntryLayer = nullptr;
    if (map && d.DataEntryLayerGroup)
        map->DeleteLayerGroup(d.DataEntryLayerGroup);
    d.DataEntryLayerGroup = nullptr;
    // The job's drawing is no unsaved change of the map.
    if (map && !d.MapWasModified && TMapManager::Instance()->GetModified())
        map->ClearModifiedFlags();
    d.DataEntryMap = nullptr;
}

QString GetZoneLayerName(int ObjectID)
{
    return dbUtil::GetSQLString(QStringLiteral("SELECT LayerName FROM PaddockZones WHERE ObjectID = %1").arg(ObjectID),
                                QString(), dbUtil::CurrentDataAlias);
}

} // namespace PadGlobals
