/*
 * Puts the samples of a positioned import on the farm map and ties each test record to its point
 * through a MapLinks row. The import settles the view's unsaved changes first, then gets its group
 * and layer, links its records one by one, and ends with the bounds and the save. The links live
 * in the database while the points live in the shared map manager's memory, so undoing an import
 * takes both the rollback and the dropping of the loaded maps.
 */
#include "vek/labtests/ImportMap.h"

#include "lib/ovmapbase/MapManager.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapStyle.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

namespace LabTests {

namespace {

const QString kSaveQuestion = QStringLiteral("This Import facility requires the existing Map to have all current changes "
                                             "to it be saved before proceeding.\n\nDo you wish to proceed?");

} // namespace

bool SaveMapBeforeImport(const TImportMapView &View)
{
    // A view without a Modified callback counts as unchanged, while one without AskSave counts as
    // having refused.
    if (!View.Modified || !View.Modified())
        return true;
    if (!View.AskSave || !View.AskSave(kSaveQuestion))
        return false;
    if (View.Save)
        View.Save();
    return true;
}

TMapLayerGroup *FindOrAddLayerGroup(const TImportMapView &View, const QString &Name)
{
    if (!View.DefaultMap)
        throw Exception(QStringLiteral("The map view has no map"));
    // Both names are compared trimmed, so " soiltrax " finds "SoilTrax"; the first match wins.
    for (TMapLayerGroup *group : View.DefaultMap->Groups())
        if (group->Description().trimmed().compare(Name.trimmed(), Qt::CaseInsensitive) == 0)
            return group;
    return View.DefaultMap->CreateLayerGroup(Name);
}

TMapLayer *FindOrAddSeasonLayer(const TImportMapView &View, TMapLayerGroup *Group, const QString &Name)
{
    TMapLayer *layer = Group->FindLayer(Name);
    if (!layer)
        layer = Group->Map()->CreateLayer(Group, GetUniqueLayerName(Name));
    if (View.ShowLayer)
        View.ShowLayer(layer);
    // The flag is or-ed in so that the layer's other flags survive.
    layer->SetFlags(layer->Flags() | lfModified);
    return layer;
}

void LinkRecordToPoint(const QString &Table, int JobNo, int MapID, int PdkID, const QString &Year, double X, double Y,
                       const QString &Site, TMapLayer *Layer)
{
    TMapManager *manager = TMapManager::Instance();
    const QVariant client = AppContext::CurrentClientID;
    int linkID = 0;
    TMapObject *object = nullptr;
    if (MapID > 0) {
        auto link = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT DataLinkID, ObjectID FROM MapLinks WHERE ClientID = :c AND DataLinkID = :m"),
            {{QStringLiteral("c"), client}, {QStringLiteral("m"), MapID}});
        // A MapID whose link row is gone leaves linkID at 0, so the record gets a new link below.
        // A link whose object is not loaded keeps its number and only gets a new object.
        if (!link->Eof()) {
            linkID = MapID;
            object = manager->FindObjectID(link->Field(1)->AsInteger());
        }
    }
    if (linkID == 0) {
        linkID = manager->NextDataID();
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID) VALUES (:c, :l)"),
                             {{QStringLiteral("c"), client}, {QStringLiteral("l"), linkID}});
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE %1 SET MapID = :l WHERE JobNo = :j").arg(Table),
                             {{QStringLiteral("l"), linkID}, {QStringLiteral("j"), JobNo}});
    }
    // An object that exists keeps its position.
    if (!object) {
        // Blue in the map's colour order, the site in black beside it.
        object = TMapObject::CreatePoint(Layer, X, Y, 0, 0xFF0000, Site, 0x000000, 12, fuFontFixed);
        object->SetFlags(object->Flags() | ofModified);
    }
    // Runs for old and new links alike: the insert above stores only the keys, and ObjectID is
    // known only once the object exists.
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE MapLinks SET PdkID = :p, CropCode = '#', ObjectID = :o, SubArea = 0, "
                                        "[Year] = :y WHERE ClientID = :c AND DataLinkID = :l"),
                         {{QStringLiteral("p"), PdkID},
                          {QStringLiteral("o"), object->GetID()},
                          {QStringLiteral("y"), Year},
                          {QStringLiteral("c"), client},
                          {QStringLiteral("l"), linkID}});
}

void FinishMapImport(const TImportMapView &View, TMapLayerGroup *Group, TMapLayer *Layer)
{
    TMapManager::Instance()->SetFastAddNoUpdate(false);
    if (Layer)
        Layer->UpdateBounds();
    if (Group)
        Group->UpdateBounds();
    // Modified is asked again after the save because Save returns nothing; the exception lets the
    // caller's transaction roll back.
    if (View.Modified && View.Modified() && View.Save) {
        View.Save();
        // The map reports a failed save itself and stays modified: the records go with the points they lack.
        if (View.Modified())
            throw Exception(QStringLiteral("The map could not be saved: the import is undone"));
    }
}

void DropMapChanges()
{
    TMapManager *manager = TMapManager::Instance();
    manager->SetFastAddNoUpdate(false);
    // The flags are cleared before the manager is emptied, so no map still counts as unsaved.
    for (TMap *loaded : manager->Maps())
        loaded->ClearModifiedFlags();
    manager->Clear();
}

} // namespace LabTests
