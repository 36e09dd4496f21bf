#include "lib/ovmapbase/MapViewRows.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapLayerUtil.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovutil/AppRequests.h"

namespace MapUtil {

void ExecBound(const QString &SQL, std::initializer_list<std::pair<const char *, QVariant>> Params)
{
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    q.SetSQL(SQL);
    for (const auto &[name, value] : Params)
        q.ParamByName(QLatin1String(name)).SetValue(value);
    q.ExecSQL();
}

namespace {

int FirstUserMapID()
{
    auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT MapID FROM Maps WHERE MapType=0 ORDER BY MapID"));
    return q->Eof() ? 0 : q->Field(0)->AsInteger();
}

} // namespace

void WriteViewRows(const TViewRows &View)
{
    ExecBound(QStringLiteral("INSERT INTO Views (ViewID, ViewType, Description, North, South, East, West, "
                        "BackGroundColor) VALUES (:ViewID, :ViewType, :Description, :North, :South, :East, :West, "
                        ":Colour)"),
         {{"ViewID", View.ViewID},
          {"ViewType", View.ViewType},
          {"Description", View.Description},
          {"North", View.Window.North},
          {"South", View.Window.South},
          {"East", View.Window.East},
          {"West", View.Window.West},
          {"Colour", View.BackgroundColour}});
    int groupOrder = 0;
    for (TMap *map : View.Maps) {
        ExecBound(QStringLiteral("INSERT INTO ViewsMaps (ViewID, MapID) VALUES (:ViewID, :MapID)"),
             {{"ViewID", View.ViewID}, {"MapID", map->GetID()}});
        for (TMapLayerGroup *group : map->Groups())
            ExecBound(QStringLiteral("INSERT INTO ViewsLayerGroups (ViewID, LayerGroupID, ZOrder, Collapsed) VALUES "
                                "(:ViewID, :GroupID, :ZOrder, :Collapsed)"),
                 {{"ViewID", View.ViewID},
                  {"GroupID", group->GetID()},
                  {"ZOrder", groupOrder++},
                  {"Collapsed", group->Collapsed ? -1 : 0}});
    }
    int layerOrder = 0;
    for (TMap *map : View.Maps)
        for (TMapLayerGroup *group : map->Groups())
            for (TMapLayer *layer : group->Layers()) {
                if ((layer->Flags() & lfSystemWork) && !(layer->Flags() & lfSystemWorkSaveInView))
                    continue;
                ExecBound(QStringLiteral("INSERT INTO ViewsLayers (ViewID, LayerID, Visible, Locked, ZOrder) VALUES "
                                    "(:ViewID, :LayerID, :Visible, :Locked, :ZOrder)"),
                     {{"ViewID", View.ViewID},
                      {"LayerID", layer->GetID()},
                      {"Visible", layer->GetVisible() ? -1 : 0},
                      {"Locked", layer->Flags() & lfEditable ? 0 : -1},
                      {"ZOrder", layerOrder++}});
            }
}

TMapRect NewViewWindow()
{
    return TMapRect{-100, 1100, 1100, -100};
}

int CreateDefaultUserView(const TMapRect &Window)
{
    TMapManager *m = TMapManager::Instance();
    TMap *map = m->LoadMapID(FirstUserMapID());
    if (!map) {
        map = new TMap();
        // Made only for a store without one: its first user map.
        map->Description = QStringLiteral("User Map 1");
        PrepareFarmMapLayers(map);
        map->SaveToFile();
    }
    map->UpdateBounds();
    // A new view lists the map's layers unticked.
    for (TMapLayerGroup *group : map->Groups())
        for (TMapLayer *layer : group->Layers())
            layer->SetVisible(false);
    TViewRows view;
    view.ViewID = m->GetNextID(QStringLiteral("ViewID"));
    view.Description = QStringLiteral("Default View");
    view.Window = MapRectValid(map->BoundRect()) ? map->BoundRect() : Window;
    view.Maps << map;
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("MapUserViewSave"));
    db.SetAliasName(TMapManager::DatabaseAlias());
    try {
        db.StartTransaction();
        WriteViewRows(view);
        db.Commit();
    } catch (...) {
        if (db.InTransaction())
            db.Rollback();
        throw;
    }
    return view.ViewID;
}

bool EnsureUserMap(const QString &Database)
{
    const QString previous = TMapManager::DatabaseName();
    TMapManager::SetDatabaseName(Database);
    bool made = false;
    try {
        if (FirstUserMapID() == 0) {
            CreateDefaultUserView(NewViewWindow());
            made = true;
            // Another store may be opened under the same name later: nothing of this one stays in memory.
            if (TMap *map = TMapManager::Instance()->FindMapID(FirstUserMapID()))
                delete map;
        }
    } catch (...) {
        TMapManager::SetDatabaseName(previous);
        throw;
    }
    TMapManager::SetDatabaseName(previous);
    return made;
}

} // namespace MapUtil
