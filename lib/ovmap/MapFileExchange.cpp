/*
 * Joins the map view to the format readers and writers. An import asks for files, makes layers in
 * a group, has the reader fill them, then zooms and redraws the view. An export asks for its
 * target and options, gathers the layers through ExportableLayers() and hands them to the writer
 * with the view's window. The dialogs that the readers need are installed as hooks when the
 * program starts. Calls that are given their file or group by the caller skip the matching
 * questions and messages.
 */
#include "lib/ovmap/MapFileExchange.h"

#include "lib/ovmap/MapExportLayers.h"
#include "lib/ovmap/MapFileChoice.h"
#include "lib/ovmap/MapFileShapeFieldSelector.h"
#include "lib/ovmap/MapImportLayers.h"
#include "lib/ovmap/MapPickCoordSystem.h"
#include "lib/ovmap/MapPickCoords.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapWaypoints.h"
#include "lib/ovutil/AppRequests.h"
#include "lib/ovutil/MessageHooks.h"

#include <QFileInfo>

namespace MapFileExchange {

namespace {

// The shapefile import's questions and the waypoint question are asked by this library's dialogs.
[[maybe_unused]] const bool HooksInstalled = [] {
    // This runs while the program's statics are set up, before an import can be started from
    // main(). The constant itself is never read; it exists only to make the code run.
    MapFileShape::TMapShapeHooks &h = MapFileShape::MapShapeHooks();
    h.PickCoordSystem = [](TMapCoordSystem &System, double &Zone) {
        return MapPickCoords::ShowPickZoneDlg(System, Zone, {});
    };
    h.SelectLabelFields = &MapFileShapeFieldSelector::ShowMapFileShapeFieldSelector;
    MapWaypoints::MapWaypointHooks().AskYesNo = [](const QString &Title, const QString &Text) {
        // Any answer other than mbYes counts as no.
        return MessageHooks::Hooks().Ask(TMessageKind::Warning, Title, Text, mbYes | mbNo, mbYes, mbNo) == mbYes;
    };
    return true;
}();

} // namespace

// Keeps the order of the view's list and returns the view's own layer pointers, not copies. An
// entry may have no layer, so Layer is tested before its flags. The second flag test refuses a
// layer that has either of the two bits.
QList<TMapLayer *> ExportableLayers(TMapView *View)
{
    QList<TMapLayer *> layers;
    for (int i = 0; i < View->VisibleLayerCount(); ++i) {
        const TVisibleLayer *entry = View->GetVisibleLayer(i);
        if (entry->Shown && entry->Layer && (entry->Layer->Flags() & lfInMemory) &&
            !(entry->Layer->Flags() & (lfManualLoading | lfSystemWork)))
            layers << entry->Layer;
    }
    return layers;
}

bool MapImportShapeFile(TMapView *View)
{
    MapFileChoice::TFileChoice choice;
    choice.Kind = MapFileChoice::ckOpenMany;
    choice.Title = QStringLiteral("Import ESRI Shp...");
    choice.DefaultExt = QStringLiteral("SHP");
    choice.Filter = QStringLiteral("ESRI Shp files (*.SHP)|*.SHP|All Files (*.*)|*.*");
    if (!MapFileChoice::Choose(choice))
        return false;
    TMapManager *m = TMapManager::Instance();
    TMapLayerGroup *group = nullptr;
    TMapRect bounds;
    // The rectangle has to start out cleared, so that the union below covers only the layers read
    // in this run.
    ClearBoundRect(bounds);
    bool any = false;
    for (const QString &file : std::as_const(choice.Files)) {
        // The group is looked up again for each file, because an earlier file may have made it, or
        // made it and then removed it on failure.
        group = m->FindLayerGroup(QStringLiteral("ESRI"));
        const bool newGroup = !group;
        if (newGroup)
            group = View->GetDefaultMap()->CreateLayerGroup(QStringLiteral("ESRI"));
        // The layer name ends at the first dot: "roads.v2.shp" gives "roads", which is then made
        // unique.
        const QString name = GetUniqueLayerName(QFileInfo(file).fileName().section(QLatin1Char('.'), 0, 0));
        TMapLayer *layer = group->Map()->CreateLayer(group, name);
        // The layer joins the view before it is read, so a refused file has to take it out of the
        // view again before deleting it; otherwise the view would keep a pointer to a deleted
        // layer.
        View->AddVisibleLayer(layer, true);
        if (!MapFileShape::MapImportShapeFile(layer, file, {},
                                              [View](TMapLayer *Label) { View->AddVisibleLayer(Label, true); })) {
            // A refused file leaves nothing behind: its layer, and the group made for it.
            View->DelVisibleLayer(layer);
            layer->Delete();
            // Only a group made for this very file and still empty is removed; one that was there
            // before stays, even when empty. The pointer is cleared because it is used again after
            // the loop.
            if (newGroup && group->Layers().Count() == 0) {
                group->Map()->DeleteLayerGroup(group);
                group = nullptr;
            }
            continue;
        }
        UnionBoundRect(bounds, layer->BoundRect());
        any = true;
    }
    // Once a file has succeeded its group exists, later files find it and don't remove it, so
    // group isn't null here. The bounds are given in the system of the group's map, and bounds
    // that aren't valid leave the view where it is.
    if (any && MapRectValid(bounds))
        View->ZoomTo(group->Map()->CoordSystem, bounds.West, bounds.North, bounds.East, bounds.South, 0);
    View->InvalidateMap();
    // The group is null here when the last file was refused and its new group removed.
    if (group && View->OnStatistics)
        View->Statistic(siLayersChanged, nullptr);
    if (any)
        AppHooks::ShowMessage(QStringLiteral("Shape File Import complete."));
    // True means that files were chosen, even if each of them was refused.
    return true;
}

bool MapImportShapeFile(TMapView *, TMapLayer *Layer, const QString &FileName,
                        const MapFileShape::TMapSHPDataEvent &Event)
{
    return MapFileShape::MapImportShapeFile(Layer, FileName, Event);
}

bool MapExportShapeFile(TMapView *View)
{
    QString folder;
    bool restrict = false, partial = false;
    // "*ASK*" puts the dialog in folder mode, so folder comes back ending in "/".
    if (!MapExportLayers::ShowMapExportLayersDlg(folder, restrict, partial, QStringLiteral("*ASK*")))
        return false;
    // Only the preset of the next dialog: NZMG when the view displays it, WGS84 for every other
    // display system.
    TMapCoordSystem target = View->CoordDisplaySystem == mcNZMG ? mcNZMG : mcWGS84;
    if (!MapPickCoordSystem::ShowCoordSystemSelectDlg(target))
        return false;
    MapFileShape::TShapeFilter filter;
    filter.Restrict = restrict;
    filter.IncludePartial = partial;
    // The window is filled in whether or not the export is restricted; Restrict travels beside it
    // in the filter.
    filter.Visible = View->MapWindow();
    const int written = MapFileShape::ExportShapeLayers(ExportableLayers(View), folder, target, filter);
    AppHooks::ShowMessage(QStringLiteral("Exported ") + QString::number(written) + QStringLiteral(" objects"));
    return true;
}

bool MapExportShapeFileForVRT(TMapView *View, TMapLayer *Layer, const QString &Folder)
{
    return MapFileShape::MapExportShapeFileForVRT(Layer, Folder, View->MapWindow());
}

void MapExportVDX(TMapView *View, const QString &FileName, bool Restrict, bool IncludePartial, bool ForceLoad,
                  const QString &Product, const QString &Version)
{
    QString file = FileName;
    bool restrict = Restrict, partial = IncludePartial;
    // When the dialog is shown, its answers replace Restrict and IncludePartial, which don't
    // preset it. With a file name given, the caller's values hold and neither the dialog nor the
    // closing message appears.
    const bool asked = file.isEmpty();
    if (asked && !MapExportLayers::ShowMapExportLayersDlg(file, restrict, partial, QStringLiteral(".vdx")))
        return;
    MapFileVDX::TVDXExport e;
    e.Layers = ExportableLayers(View);
    e.Restrict = restrict;
    e.IncludePartial = partial;
    e.Visible = View->MapWindow();
    e.ForceLoad = ForceLoad;
    e.Product = Product;
    e.Version = Version;
    e.Datum = View->CoordSystem();
    const int count = MapFileVDX::WriteVDX(file, e);
    if (asked)
        AppHooks::ShowMessage(QStringLiteral("Exported ") + QString::number(count) + QStringLiteral(" objects to ") + file);
}

bool MapImportVDX(TMapView *View, const QString &FileName, TMapLayerGroup *LayerGroup,
                  const TMapVDXDataEvent &OnObject)
{
    QString file = FileName, groupName;
    // The dialog supplies both names. When the caller gives the file, groupName stays empty and
    // the new group is named after the file, extension included, such as "towns.vdx". A group
    // given by the caller is used as it is.
    if (file.isEmpty() && !MapImportLayers::ShowImportLayersDlg(groupName, file))
        return false;
    TMapLayerGroup *group = LayerGroup;
    if (!group) {
        if (groupName.isEmpty())
            groupName = GetUniqueLayerGroupName(QFileInfo(file).fileName());
        group = View->GetDefaultMap()->CreateLayerGroup(groupName);
    }
    const MapFileVDX::TVDXImportResult r =
        MapFileVDX::ReadVDX(file, group, OnObject, [View](TMapLayer *Layer, bool Visible) {
            // A layer already in the view's list isn't added a second time and keeps its shown
            // state.
            if (View->VisibleLayerIndexOf(Layer) < 0)
                View->AddVisibleLayer(Layer, Visible);
        });
    View->ZoomToObject(group);
    View->InvalidateMap();
    // The counts are reported only when the group was made here; a caller that passes its own
    // group gets no message, even if objects failed.
    if (!LayerGroup) {
        QString text = SysUtils::Format(QStringLiteral("Imported %d object(s) from %s"), {r.Added, file});
        if (r.Failed > 0)
            text += SysUtils::Format(QStringLiteral("\r\nNote: %d object(s) not added, or had errors"), {r.Failed});
        AppHooks::ShowMessage(text);
    }
    return true;
}

bool ImportMapInfoFile(TMapView *View)
{
    MapFileChoice::TFileChoice choice;
    // Kind keeps its default, ckOpen, so one existing file is asked for.
    choice.Title = QStringLiteral("Import MapInfo...");
    choice.DefaultExt = QStringLiteral("MIF");
    choice.Filter = QStringLiteral("MapInfo Files (*.MIF)|*.MIF|All Files (*.*)|*.*");
    if (!MapFileChoice::Choose(choice))
        return false;
    const QString file = choice.Files.first();
    // MapInfo imports share one group, and each file adds a layer whose name keeps the extension,
    // such as "towns.MIF".
    TMapLayerGroup *group = TMapManager::Instance()->FindLayerGroup(QStringLiteral("MapInfo"));
    if (!group)
        group = View->GetDefaultMap()->CreateLayerGroup(QStringLiteral("MapInfo"));
    TMapLayer *layer = group->Map()->CreateLayer(group, GetUniqueLayerName(QFileInfo(file).fileName()));
    View->AddVisibleLayer(layer, true);
    // Into the system of the map that holds the group.
    MapFileMapInfo::DoMapInfoImport(group->Map(), layer, file);
    layer->UpdateBounds();
    View->ZoomToObject(layer);
    View->InvalidateMap();
    return true;
}

bool MapImportDXFFile(TMapView *View)
{
    MapFileChoice::TFileChoice choice;
    choice.Title = QStringLiteral("Import AutoCad DXF...");
    choice.DefaultExt = QStringLiteral("DXF");
    choice.Filter = QStringLiteral("AutoCad DXF files (*.DXF)|*.DXF|All Files (*.*)|*.*");
    if (!MapFileChoice::Choose(choice))
        return false;
    const QString file = choice.Files.first();
    // Each drawing gets a group of its own. completeBaseName() drops only the last extension:
    // "site.v2.dxf" gives "site.v2 (DXF)".
    TMapLayerGroup *group = View->GetDefaultMap()->CreateLayerGroup(
        GetUniqueLayerGroupName(QFileInfo(file).completeBaseName() + QStringLiteral(" (DXF)")));
    DoDXFImport(View, group, file);
    View->ZoomToObject(group);
    View->InvalidateMap();
    return true;
}

void DoDXFImport(TMapView *View, TMapLayerGroup *Group, const QString &FileName)
{
    // The reader makes the layers itself; this callback is how they reach the view, each one
    // shown.
    MapFileDXF::DoDXFImport(Group, FileName, [View](TMapLayer *Layer) { View->AddVisibleLayer(Layer, true); });
}

bool MapExportDXFFile(TMapView *View)
{
    QString file;
    bool restrict = false, partial = false;
    if (!MapExportLayers::ShowMapExportLayersDlg(file, restrict, partial, QStringLiteral(".dxf")))
        return false;
    // The view's own system is offered first, so accepting the dialog unchanged exports without a
    // change of system.
    TMapCoordSystem target = View->CoordSystem();
    double zone = 0;
    if (!MapPickCoords::ShowPickZoneDlg(target, zone, CommonCoordSystems))
        return false;
    MapFileDXF::TDXFExport e;
    e.Layers = ExportableLayers(View);
    // This counts the view's whole list, hidden entries included, so it can be larger than the
    // number of layers in e.Layers.
    e.VisibleLayerCount = View->VisibleLayerCount();
    e.From = View->CoordSystem();
    e.Target = target;
    e.Filter.Restrict = restrict;
    e.Filter.IncludePartial = partial;
    e.Filter.Visible = View->MapWindow();
    const int written = MapFileDXF::WriteDXF(file, e);
    AppHooks::ShowMessage(SysUtils::Format(QStringLiteral("Exported %s objects to %s"), {QString::number(written), file}));
    return true;
}

} // namespace MapFileExchange
