// Saved views: a view's maps, window, background, group and layer order with visibility and edit lock, and a
// print layout's page set-up, in the tables Views, ViewsMaps, ViewsLayerGroups, ViewsLayers and ViewsPrintInfo.

#include "lib/ovglob/AppHooks.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapLayerUtil.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapViewRows.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovutil/ovColors.h"
#include "platform/db/DBErrors.h"

#include <QScopeGuard>


namespace {

// A reserved description: SaveAsTempView deletes the Views rows that carry it before it writes its
// own, so a user's view stored under this name would lose its row on the next call.
const QString TempViewName = QStringLiteral("@@@ZTempWorkView");

// Reads the first column of the first row. No row and a NULL value both give Missing; the NULL
// test matters for aggregates, since SELECT Min(...) over no rows still returns one row, holding
// NULL.
int FetchInt(const QString &SQL, int Missing)
{
    auto q = dbMapUtil::MapCreateQuery(SQL, {spMapNoClientID});
    if (q->Eof() || q->Field(0)->IsNull())
        return Missing;
    return q->Field(0)->AsInteger();
}

// The view's own rows; the layout's maps and embedded views are left alone.
bool IsWorkMap(const TMap *Map)
{
    return Map->Flags() & mfSystemWork;
}

// Each scale bar on the layout's layers becomes the owner of the view shown by the section it names.
void LinkScalesToSections(TMapView *View)
{
    TMapManager *m = TMapManager::Instance();
    for (int i = 0; i < View->VisibleLayerCount(); ++i) {
        TMapLayer *layer = View->GetVisibleLayer(i)->Layer;
        layer->ForceLoad();
        for (TMapObject *scale : layer->Objects()) {
            if (scale->ObjectType != 9)
                continue;
            // A scale bar stores the object ID of its section in ExtraID. The type and
            // EmbeddedView tests pass over an ID that no longer leads to a section with a view.
            // SaveAsViewToFile relies on the OwnerObject link made here when it renumbers the
            // objects.
            TMapObject *section = m->FindObjectID(scale->ExtraID);
            if (section && section->ObjectType == 10 && section->EmbeddedView)
                section->EmbeddedView->OwnerObject = scale;
        }
    }
}

} // namespace

// Keeps one query per view and hands out the raw pointer, which stays owned by FViewsTable, so
// callers must not delete it. The query is reopened when the current database name differs from
// the one it was opened on, or when something closed it.
TovQuery *TMapView::GetViewsTable()
{
    const QString database = TMapManager::DatabaseName();
    try {
        if (!FViewsTable) {
            FViewsTable = std::make_shared<TovQuery>();
            FViewsTable->SetRequestLive(true);
            FViewsTable->SetSQL(QStringLiteral("SELECT * FROM Views ORDER BY Description"));
        }
        if (FViewsTableDatabase != database || !FViewsTable->Active()) {
            FViewsTable->Close();
            FViewsTable->SetDatabaseName(database);
            FViewsTableDatabase = database;
            FViewsTable->Open();
        }
    } catch (const std::exception &) {
        // With the remembered name gone, a later call with a database name closes and reopens the
        // query instead of taking the failed one for current.
        FViewsTableDatabase.clear();
        throw EMapViewError(QStringLiteral("Unable to get View Table open ... ") +
                            AppHooks::ExceptionMessage(std::current_exception()) +
                            QStringLiteral("\r\n\r\nDatabase: ") + database);
    }
    return FViewsTable.get();
}

// An ID of 0 means that none has been assigned yet. The number is drawn on the first request, so
// setting FViewID to 0 before a save is how SaveAsViewToFile and CreateView get a fresh one. A
// read-only view draws no number and returns 0.
int TMapView::GetViewID()
{
    if (FViewID == 0 && !GetReadOnly())
        FViewID = TMapManager::Instance()->GetNextID(QStringLiteral("ViewID"));
    return FViewID;
}

// Unlike GetViewID this replaces an ID that is already set, and it does not look at the read-only
// state. Rows stored under the previous ID are not touched.
int TMapView::AssignNewViewID()
{
    FViewID = TMapManager::Instance()->GetNextID(QStringLiteral("ViewID"));
    return FViewID;
}

QList<TMapFileInfo> GetMapList()
{
    QList<TMapFileInfo> maps;
    auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT MapID, Description, LastEdit FROM Maps"));
    for (q->First(); !q->Eof(); q->Next())
        maps << TMapFileInfo{q->FieldByName(QStringLiteral("Description"))->AsString(),
                             q->FieldByName(QStringLiteral("LastEdit"))->AsFloat(), ftDatabase,
                             q->FieldByName(QStringLiteral("MapID"))->AsInteger(), QString(), QString()};
    return maps;
}

// The stored type decides how much goes. An ID without a row reads as vtNone and returns quietly;
// user and embedded views lose their own rows; a print view also takes its embedded views and
// layout maps with it.
void MapViewDelete(int ViewID)
{
    const int type = FetchInt(QStringLiteral("SELECT ViewType FROM Views WHERE ViewID=%1").arg(ViewID), vtNone);
    switch (type) {
    case vtNone:
        return;
    case vtUserView:
    case vtEmbeddedView:
        MapUtil::DeleteViewRows(ViewID);
        return;
    case vtPrintView: {
        // Both lists are collected before the first delete, because the queries find their way
        // through the ViewsMaps and ViewsLayers rows of this very view. The inner block also ends
        // the two queries before the deletes start.
        QList<int> embedded, maps;
        {
            // An object of type 10 holds the ID of its embedded view in ExtraID. The join pairs
            // the view's map rows with its layer rows, so a view with two maps lists the same
            // embedded ID twice.
            auto q = dbMapUtil::MapCreateQuery(
                QStringLiteral("SELECT Objects.ExtraID as ViewID FROM (ViewsMaps INNER JOIN ViewsLayers ON "
                               "ViewsMaps.ViewID = ViewsLayers.ViewID) INNER JOIN Objects ON ViewsLayers.LayerID = "
                               "Objects.LayerID WHERE Objects.ObjectType=10 AND ViewsMaps.ViewID=%1")
                    .arg(ViewID));
            for (q->First(); !q->Eof(); q->Next())
                embedded << q->Field(0)->AsInteger();
            auto m = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM ViewsMaps WHERE ViewID=%1").arg(ViewID));
            for (m->First(); !m->Eof(); m->Next())
                maps << m->FieldByName(QStringLiteral("MapID"))->AsInteger();
        }
        for (int id : embedded)
            MapUtil::DeleteViewRows(id);
        // The MapType=1 condition keeps maps of other types in the store even when this view lists
        // them.
        for (int id : maps)
            dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM Maps WHERE MapID=%1 AND MapType=1").arg(id));
        MapUtil::DeleteViewRows(ViewID);
        return;
    }
    default:
        throw EMapViewError(QStringLiteral("Delete of unknown view type %1").arg(type));
    }
}

// Settles the name and ID first, then ends the edit, then replaces the stored rows inside a
// transaction. A failure in the transaction block is shown to the user and returned as false, not
// thrown. False also comes back when the Save As dialog is cancelled.
bool TMapView::SaveViewToFile()
{
    // Embedded views are named after their ID, so they do not reach the Save As dialog below: ID
    // 42 gives "Embedded View 42". GetViewID may draw that ID here.
    if (ViewType == vtEmbeddedView)
        ActiveView = QStringLiteral("Embedded View %1").arg(GetViewID());
    if (ViewType == vtSnapshot) {
        AssignNewViewID();
        if (ActiveView.isEmpty())
            ActiveView = QStringLiteral("Snapshot %1").arg(FViewID);
    }
    // SaveAsViewToFile asks for a name, sets ActiveView and calls back into this method, which
    // then passes this test and does the saving.
    if (ActiveView.isEmpty())
        return SaveAsViewToFile(false);
    // The edit ends with the save; the layer a person draws on stays chosen.
    TMapLayer *drawnOn = FEdit->ActiveLayer();
    ResetEdit();
    // Runs on each way out below, after a failed save too. The layer is chosen again only if it is
    // still among the visible ones and no sketching is going on. The call goes through Guarded
    // because an exception leaving the guard's destructor would end the program.
    const auto keepLayer = qScopeGuard([this, drawnOn] {
        if (drawnOn && !FSketching && VisibleLayerIndexOf(drawnOn) >= 0)
            AppHooks::Guarded([&] { FEdit->SetActiveLayer(drawnOn); });
    });
    // The row set filled below is given the maps, not the visible-layer list, so layer order and
    // visibility have to be carried over to the maps before the rows are written.
    ApplyVisibleLayersToMaps();
    TMapWaitCursor wait;
    const int id = GetViewID();
    // All rows of the view or none: a failed save leaves the previous ones.
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("MapViewSave"));
    db.SetAliasName(TMapManager::DatabaseAlias());
    try {
        db.StartTransaction();
        // Deleting first lets a first save and an overwrite take the same path: a new ID simply
        // has no earlier rows.
        MapUtil::DeleteViewRows(id);
        if (FMaps->Count() > 1 && !IsWorkMap(FMaps->GetMap(1)))
            AppHooks::ShowMessage(QStringLiteral("Note: More than 1 map exists for this view..."));
        MapUtil::TViewRows rows;
        rows.ViewID = id;
        rows.ViewType = int(ViewType);
        rows.Description = ActiveView;
        rows.Window = FWindow;
        rows.BackgroundColour = int(ovColors::FromQColor(Background.BrushColour));
        // Work maps belong to the running program and stay out of the stored view.
        for (TMap *map : *FMaps)
            if (!IsWorkMap(map))
                rows.Maps << map;
        MapUtil::WriteViewRows(rows);
        if (ViewType == vtPrintView) {
            // SetViewID reads just the first ViewsPrintInfo row of a view, so the old row must be
            // gone before the new one is inserted.
            dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM ViewsPrintInfo WHERE ViewID=%1").arg(id));
            MapUtil::ExecBound(QStringLiteral("INSERT INTO ViewsPrintInfo (ViewID, Printer, PageWidth, PageHeight, Orientation, "
                                "DrawWidth, DrawHeight, MarginX, MarginY) VALUES (:ViewID, :Printer, :PageWidth, "
                                ":PageHeight, :Orientation, :DrawWidth, :DrawHeight, :MarginX, :MarginY)"),
                 {{"ViewID", id},
                  {"Printer", PrintInfo.Printer},
                  {"PageWidth", PrintInfo.PageWidth},
                  {"PageHeight", PrintInfo.PageHeight},
                  {"Orientation", PrintInfo.Orientation},
                  {"DrawWidth", PrintInfo.DrawWidth},
                  {"DrawHeight", PrintInfo.DrawHeight},
                  {"MarginX", PrintInfo.MarginX},
                  {"MarginY", PrintInfo.MarginY}});
        }
        db.Commit();
    } catch (...) {
        // StartTransaction itself may have thrown, in which case there is nothing to roll back.
        if (db.InTransaction())
            db.Rollback();
        const QString plain = DBErrors::PlainMessage(std::current_exception());
        AppHooks::ShowMessage(plain.isEmpty() ? QStringLiteral("Error Saving View .. ") +
                                                    AppHooks::ExceptionMessage(std::current_exception()) +
                                                    QStringLiteral(" .. aborted")
                                              : plain);
        return false;
    }
    // Listeners are told about user views only; saving a print layout, an embedded view or a
    // snapshot raises no siViewsChanged here.
    if (ViewType == vtUserView)
        Statistic(siViewsChanged, nullptr);
    return true;
}

// Asks for a name, deletes the stored view that is to be overwritten, and saves the current state
// under a new ID. An embedded view has no name of its own to ask for and is saved directly, unless
// it is being turned into a user view.
bool TMapView::SaveAsViewToFile(bool AsUserView)
{
    if (!AsUserView && ViewType == vtEmbeddedView)
        return SaveViewToFile();
    if (AsUserView)
        ViewType = vtUserView;
    QString name;
    int overwrite = -1;
    // The dialog is a replaceable hook. An empty hook counts as a cancel, and -1 in overwrite
    // means that the chosen name is new.
    const auto &dialog = MapViewDialogs().MapViewSaveAsDlg;
    if (!dialog || !dialog(name, overwrite, ViewType))
        return false;
    {
        TMapWaitCursor wait;
        if (overwrite >= 0)
            MapViewDelete(overwrite);
        if (ViewType == vtPrintView)
            if (TMap *layout = GetDefaultMap()) {
                // The layout is saved as a copy of its own under new IDs.
                TMapManager *m = TMapManager::Instance();
                QList<TMapObject *> sections;
                // Giving the loaded layout new IDs turns it into the copy, while the stored rows
                // keep the old numbers. Groups, layers and objects are loaded before they are
                // renumbered, and the modified flags mark layers and objects as changed for the
                // SaveToFile below.
                for (TMapLayerGroup *group : layout->Groups()) {
                    group->SetGroupID(m->NextLayerGroupID());
                    for (TMapLayer *layer : group->Layers()) {
                        layer->ForceLoad();
                        layer->SetLayerID(m->NextLayerID());
                        layer->SetFlags(layer->Flags() | lfModified);
                        for (TMapObject *object : layer->Objects()) {
                            object->ForceLoad();
                            object->SetObjectID(m->NextObjectID());
                            object->SetFlags(object->Flags() | ofModified);
                            if (object->ObjectType == 10)
                                sections << object;
                        }
                    }
                }
                // A section's scale bar follows the section to its new ID.
                for (TMapObject *section : sections)
                    if (TMapView *embedded = section->EmbeddedView)
                        if (TMapObject *scale = embedded->OwnerObject; scale && scale->ObjectType == 9) {
                            // Done after the loop because section and scale bar may lie on
                            // different layers and both need their final IDs. If a section went
                            // from 500 to 812, the scale bar's ExtraID still says 500, and on the
                            // next load LinkScalesToSections would not find the copied section.
                            scale->ExtraID = section->ObjectIDValue();
                            scale->SetFlags(scale->Flags() | ofModified);
                        }
                layout->SetID(m->NextMapID());
                layout->Description = QStringLiteral("Print Layout %1").arg(layout->MapID());
                layout->SaveToFile();
            }
    }
    // The 0 makes SaveViewToFile draw a new ID. The name must be in place before the call as well,
    // since an empty ActiveView would open the dialog again.
    FViewID = 0;
    ActiveView = name;
    SaveViewToFile();
    return true;
}

// Stores the current maps, window and layers as a new user view; nothing is loaded or reset. An
// empty Name ends up in the Save As dialog through SaveViewToFile.
void TMapView::CreateView(const QString &Name)
{
    if (ViewType != vtUserView)
        throw EMapViewError(QStringLiteral("Create View only available for User views"));
    ActiveView = Name;
    FViewID = 0;
    SaveViewToFile();
}

// The new ID protects the rows of the view that was open until now. Afterwards this object goes on
// under the temporary name and ID; TakeSnapshot, by contrast, puts the old identity back.
void TMapView::SaveAsTempView()
{
    MapUtil::ExecBound(QStringLiteral("DELETE FROM Views WHERE Description=:Name"), {{"Name", TempViewName}});
    ActiveView = TempViewName;
    AssignNewViewID();
    SaveViewToFile();
}

// Lends the view a snapshot identity for one save. SaveViewToFile assigns the new ID and keeps a
// name that is already set, so a snapshot of "Roads" is also described as "Roads", while an
// unnamed one becomes "Snapshot" plus its ID. Type, ID and name are restored on success and on an
// exception alike.
int TMapView::TakeSnapshot()
{
    const TMapViewType type = ViewType;
    const int id = FViewID;
    const QString name = ActiveView;
    int snapshot = 0;
    try {
        ViewType = vtSnapshot;
        SaveViewToFile();
        snapshot = FViewID;
    } catch (...) {
        ViewType = type;
        FViewID = id;
        ActiveView = name;
        throw;
    }
    ViewType = type;
    FViewID = id;
    ActiveView = name;
    return snapshot;
}

// Looks the name up among views of the current type and loads the match. An unknown name passes -1
// to SetViewID, which falls back to the lowest stored ID. An empty name just clears ActiveView and
// leaves the loaded maps as they are.
void TMapView::SetActiveView(const QString &Name)
{
    if (Name.isEmpty()) {
        ActiveView.clear();
        return;
    }
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    q.SetSQL(QStringLiteral("SELECT ViewID FROM Views WHERE Description=:Name AND ViewType=:Type"));
    // Bound as a parameter, so a quote mark in the name cannot break the statement.
    q.ParamByName(QStringLiteral("Name")).SetValue(Name);
    q.ParamByName(QStringLiteral("Type")).SetValue(int(ViewType));
    q.Open();
    const int id = q.Eof() ? -1 : q.Field(0)->AsInteger();
    q.Close();
    SetViewID(id);
}

void TMapView::ReloadFromStore()
{
    // The layer a person draws on and the tool they chose stay chosen across the reload, where the layer is still
    // stored.
    const TMapLayer *active = FEdit->ActiveLayer();
    // The ID is remembered, not the pointer, because SetViewID empties the map list and the layer
    // object may not survive that.
    const int layerID = active ? active->LayerIDValue() : 0;
    const TMapEditMode mode = FEdit->EditMode();
    const int objectType = FEdit->ObjectType();
    SetViewID(FViewID);
    TMapLayer *layer = layerID > 0 ? TMapManager::Instance()->FindLayerID(layerID) : nullptr;
    if (!layer || VisibleLayerIndexOf(layer) < 0)
        return;
    FEdit->SetActiveLayer(layer);
    // SetViewID has reset the edit. Object creation is the one mode brought back, and the layer
    // and object type are set before the mode is switched on.
    if (mode == emCreateObject) {
        FEdit->SetObjectType(objectType);
        FEdit->SetEditMode(mode);
    }
}

// Loads maps, then group order, then layers, then the page set-up and the window. An ID not found
// falls back to the lowest one of the same family, and an empty family to a newly created default
// view. Errors are shown, not thrown, and FViewID changes only near the end, so a load that fails
// earlier keeps the previous ID.
void TMapView::SetViewID(int ID)
{
    if (TMapManager::DatabaseName().isEmpty())
        return;
    ResetEdit();
    TMapManager *m = TMapManager::Instance();
    try {
        // Print layouts and the other view types are two separate families. A print view given the
        // ID of a user view finds no row and opens the lowest print layout instead.
        const QString family = ViewType == vtPrintView ? QStringLiteral("= 1") : QStringLiteral("<> 1");
        auto view = dbMapUtil::MapCreateQuery(
            QStringLiteral("SELECT * FROM Views WHERE (ViewID = %1) AND (ViewType %2)").arg(ID).arg(family));
        if (view->Eof()) {
            // Min over no matching rows is NULL, which FetchInt turns into -1. A result of 0 or
            // more belongs to an existing row, so the nested call finds its view.
            const int lowest =
                FetchInt(QStringLiteral("SELECT Min(ViewID) FROM Views WHERE (ViewType %1)").arg(family), -1);
            if (lowest >= 0) {
                SetViewID(lowest);
                return;
            }
            // No view at all: the store's default view on its user map.
            const int created = MapUtil::CreateDefaultUserView(FWindow);
            // The type must change before the nested call: with vtPrintView still set, the search
            // would look for type 1, miss the user view just made and create another one.
            ViewType = vtUserView;
            Statistic(siViewsChanged, nullptr);
            SetViewID(created);
            return;
        }
        ViewType = TMapViewType(view->FieldByName(QStringLiteral("ViewType"))->AsInteger());
        ActiveView = view->FieldByName(QStringLiteral("Description"))->AsString();
        LoadBoundRect(FSavedExtent, view.get());
        FMaps->Clear();
        ClearVisibleLayers();
        {
            // Maps come first because the group and layer steps look up objects that belong to
            // them, and a layer whose map is not in FMaps is skipped.
            auto maps =
                dbMapUtil::MapCreateQuery(QStringLiteral("SELECT MapID FROM ViewsMaps WHERE ViewID=%1").arg(ID));
            for (maps->First(); !maps->Eof(); maps->Next())
                if (TMap *map = m->LoadMapID(maps->Field(0)->AsInteger()))
                    AddMap(map);
        }
        {
            auto groups = dbMapUtil::MapCreateQuery(
                QStringLiteral("SELECT * FROM ViewsLayerGroups WHERE ViewID=%1 ORDER BY ZOrder DESC").arg(ID));
            for (groups->First(); !groups->Eof(); groups->Next())
                if (TMapLayerGroup *group =
                        m->FindLayerGroupID(groups->FieldByName(QStringLiteral("LayerGroupID"))->AsInteger())) {
                    TMapLayerGroups &list = group->Map()->Groups();
                    // Each group moves to the front, so the descending query ends in ascending
                    // order: rows 3, 2, 1 leave the list as 1, 2, 3. Groups without a row end up
                    // behind the listed ones.
                    list.Move(list.IndexOf(group), 0);
                    group->Collapsed = groups->FieldByName(QStringLiteral("Collapsed"))->AsBoolean();
                }
        }
        // The list is emptied again after the maps were added, so that the ViewsLayers rows decide
        // which layers the view has, and in what order.
        ClearVisibleLayers();
        ApplyVisibleLayersToMaps();
        {
            auto layers = dbMapUtil::MapCreateQuery(
                QStringLiteral("SELECT * FROM ViewsLayers WHERE ViewID=%1 ORDER BY ZOrder").arg(ID));
            for (layers->First(); !layers->Eof(); layers->Next()) {
                TMapLayer *layer = m->FindLayerID(layers->FieldByName(QStringLiteral("LayerID"))->AsInteger());
                if (!layer || FMaps->IndexOf(layer->Map()) < 0)
                    continue;
                TMapLayers &list = layer->Group()->Layers();
                // Layers arrive in ascending ZOrder and also move to the front, so inside a group
                // the highest ZOrder ends first: rows 1, 2, 3 give 3, 2, 1. Changing the sort
                // direction would turn the drawing order around.
                list.Move(list.IndexOf(layer), 0);
                AddVisibleLayer(layer, layers->FieldByName(QStringLiteral("Visible"))->AsBoolean());
                // A locked layer loses lfEditable. An unlocked one gains it unless it is a system
                // work layer, whose flag stays as it was.
                if (layers->FieldByName(QStringLiteral("Locked"))->AsBoolean())
                    layer->SetFlags(layer->Flags() & ~lfEditable);
                else if (!(layer->Flags() & lfSystemWork))
                    layer->SetFlags(layer->Flags() | lfEditable);
            }
        }
        ApplyVisibleLayersToMaps();
        if (ViewType == vtPrintView) {
            auto info =
                dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM ViewsPrintInfo WHERE ViewID=%1").arg(ID));
            // A layout without a row keeps the page set-up that PrintInfo already held.
            if (!info->Eof()) {
                const auto field = [&info](const char *Name) {
                    return info->FieldByName(QLatin1String(Name))->AsInteger();
                };
                PrintInfo.Printer = info->FieldByName(QStringLiteral("Printer"))->AsString();
                PrintInfo.PageWidth = field("PageWidth");
                PrintInfo.PageHeight = field("PageHeight");
                PrintInfo.Orientation = field("Orientation");
                PrintInfo.DrawWidth = field("DrawWidth");
                PrintInfo.DrawHeight = field("DrawHeight");
                PrintInfo.MarginX = field("MarginX");
                PrintInfo.MarginY = field("MarginY");
            }
        }
        SetMapWindow(FSavedExtent.West, FSavedExtent.North, FSavedExtent.East, FSavedExtent.South);
        FViewID = ID;
        ApplyVisibleLayersToMaps();
        // Has to follow the layer loading, since the linking walks the visible layers.
        if (ViewType == vtPrintView)
            LinkScalesToSections(this);
    } catch (...) {
        AppHooks::ShowMessage(QStringLiteral("Error whilst loading View .. ") +
                              AppHooks::ExceptionMessage(std::current_exception()) + QStringLiteral(" .. aborted"));
    }
}
