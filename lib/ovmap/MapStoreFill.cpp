/*
 * Fills list controls with a map's layers and groups or with the stored images, choosing the
 * routine by the control's run-time class. The layer routines walk the map's groups, leave out
 * those flagged for manual loading and store plain pointers in the items, so a list must be
 * refilled once its layers or groups are freed. The image routines share one SQL text from
 * ImageFilter and store image IDs instead of pointers. Queries opened with MapFetchSQL are ended
 * with MapClearSQL on both the normal and the failing path.
 */
#include "lib/ovmap/MapStoreFill.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/MultiOutline.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmap/MapGroupArea.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/dbcontrols/Grids.h"

#include <QComboBox>
#include <QListWidget>
#include <QTreeWidget>

using namespace MapStoreFill;

namespace {

// Wrapped as void *, so a reader must take it out as void * and cast it back to the class that was
// put in. FillLayerGroups relies on the same wrapping to find a group with findData.
QVariant Pointer(void *P)
{
    return QVariant::fromValue(P);
}

// The grid keeps at least one row: a map with nothing to show leaves a single blank row whose
// object is nullptr. If no layer has SelectedLayerID, no row is selected here.
void FillGrid(TMap *Map, TStringGrid *Grid, int SelectedLayerID)
{
    Grid->SetFixedRows(0);
    Grid->SetFixedCols(0);
    Grid->SetColCount(1);
    Grid->SetDefaultColWidth(500);
    Grid->SetRowCount(1);
    Grid->SetScrollBars(ssVertical);
    Grid->SetCells(0, 0, QString());
    Grid->SetObjects(0, 0, nullptr);
    bool first = true;
    // The first call reuses the row prepared above and later calls append one, so a group with two
    // layers fills rows 0, 1 and 2. Returns the row used, which the layer loop needs for the
    // selection.
    auto row = [&](const QString &Text, void *Object) {
        if (!first)
            Grid->SetRowCount(Grid->RowCount() + 1);
        first = false;
        const int r = Grid->RowCount() - 1;
        Grid->SetCells(0, r, Text);
        Grid->SetObjects(0, r, Object);
        return r;
    };
    const TMapLayerGroups &groups = Map->Groups();
    // Runs backwards, so the last group, and within it the last layer, stands at the top.
    for (int g = groups.Count() - 1; g >= 0; --g) {
        TMapLayerGroup *group = groups.GetLayerGroup(g);
        // Hidden groups are left out only here; the tree and the combo box still list them.
        if (group->Flags() & (gfManualLoading | gfHidden))
            continue;
        // Group rows carry the group and layer rows the layer, both as untyped pointers, so a
        // reader must tell them apart before casting.
        row(group->Description(), group);
        for (int l = group->Layers().Count() - 1; l >= 0; --l) {
            TMapLayer *layer = group->Layers().GetLayer(l);
            const int r = row(layer->Description(), layer);
            if (layer->LayerIDValue() == SelectedLayerID)
                Grid->SetRow(r);
        }
    }
    Grid->InvalidateGrid();
}

void FillTree(TMap *Map, QTreeWidget *Tree, int SelectedLayerID)
{
    Tree->clear();
    // Stops repainting during the fill, not signals: setCheckState on an item already in the tree
    // still emits itemChanged to a connected listener.
    Tree->setUpdatesEnabled(false);
    QTreeWidgetItem *selected = nullptr;
    const TMapLayerGroups &groups = Map->Groups();
    for (int g = groups.Count() - 1; g >= 0; --g) {
        TMapLayerGroup *group = groups.GetLayerGroup(g);
        if (group->Flags() & gfManualLoading)
            continue;
        // Gets no ObjectRole value, which is how a reader tells a group node from a layer node.
        auto *node = new QTreeWidgetItem(Tree, QStringList{group->Description()});
        node->setData(0, ImageIndexRole, 3);
        node->setData(0, SelectedImageIndexRole, 3);
        for (int l = group->Layers().Count() - 1; l >= 0; --l) {
            TMapLayer *layer = group->Layers().GetLayer(l);
            auto *child = new QTreeWidgetItem(node, QStringList{layer->Description()});
            child->setData(0, ObjectRole, Pointer(layer));
            child->setData(0, ImageIndexRole, -1);
            child->setData(0, SelectedImageIndexRole, 0);
            // State image 1 shows a visible layer, 2 a hidden one.
            child->setCheckState(0, layer->GetVisible() ? Qt::Checked : Qt::Unchecked);
            if (layer->LayerIDValue() == SelectedLayerID)
                selected = child;
        }
    }
    if (selected)
        Tree->setCurrentItem(selected);
    Tree->setUpdatesEnabled(true);
}

void FillCombo(TMap *Map, QComboBox *Combo, int SelectedLayerID)
{
    Combo->clear();
    TMapLayer *selected = nullptr;
    for (TMapLayerGroup *group : Map->Groups()) {
        if (group->Flags() & gfManualLoading)
            continue;
        for (TMapLayer *layer : group->Layers()) {
            Combo->addItem(layer->Description(), Pointer(layer));
            if (layer->LayerIDValue() == SelectedLayerID)
                selected = layer;
        }
    }
    // Sorting moves the rows with their data, so an index noted while adding would be wrong. That
    // is why the selected layer is remembered and its row looked up afterwards.
    Combo->model()->sort(0);
    if (selected)
        Combo->setCurrentIndex(Combo->findText(selected->Description(), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

// GroupID 5, AreaID -1 and Precision false give WHERE (GroupID=5) AND Generated=0 AND the client
// condition, ordered by description. Year counts only for precision images and is ignored
// otherwise.
QString ImageFilter(bool Precision, int GroupID, int AreaID, int Year)
{
    QString sql = QStringLiteral("SELECT * FROM Images");
    // The first condition brings WHERE and later ones AND, decided by looking for WHERE in the
    // text so far; no condition may be appended by another way.
    auto add = [&sql](const QString &Condition) {
        sql += (sql.contains(QLatin1String("WHERE")) ? QStringLiteral(" AND ") : QStringLiteral(" WHERE ")) + Condition;
    };
    // Must be tested before the other cases, which would take -2 for a real group number. AreaID
    // is ignored here.
    if (GroupID == -2)
        add(QStringLiteral("(GroupID Is Null)"));
    else if (GroupID != -1 && AreaID == -1)
        add(QStringLiteral("(GroupID=%1)").arg(GroupID));
    else if (GroupID != -1 && AreaID != -1)
        add(QStringLiteral("(GroupID=%1 AND AreaID=%2)").arg(GroupID).arg(AreaID));
    else if (AreaID != -1)
        add(QStringLiteral("(AreaID=%1)").arg(AreaID));
    if (Precision) {
        add(QStringLiteral("Generated<>0"));
        if (Year != -1)
            add(QStringLiteral("[Year]=") + dbMapUtil::Quote(QString::number(Year)));
    } else {
        add(QStringLiteral("Generated=0"));
    }
    // Images without a client are offered to every client. The outer brackets are needed because
    // AND binds tighter than OR.
    add(QStringLiteral("((ClientID Is Null) OR (ClientID=%1))").arg(TMapManager::ClientID()));
    return sql + QStringLiteral(" ORDER BY Description DESC");
}

// The corner texts of a row's extent in its own system; a single "Unknown: " text when they cannot be made.
QStringList CornerTexts(TDataSet *Row)
{
    const QString systemText = Row->FieldByName(QStringLiteral("CoordSystem"))->AsString();
    try {
        // A system text that cannot be read raises and ends in the catch below, so one bad row
        // does not stop the whole list.
        const TMapCoordSystem system = MapCoords::TextAsCoordSystem(systemText);
        const double zone = Row->FieldByName(QStringLiteral("Zone"))->AsFloat();
        auto value = [Row](const char *Field) { return Row->FieldByName(QLatin1String(Field))->AsFloat(); };
        QString west, north, east, south;
        // Source and target system are the same, so the corners are written in the row's own
        // system.
        MapCoords::GetCoordinateText(value("West"), value("North"), zone, system, system, west, north,
                                     cdDegreesMinutesSeconds);
        MapCoords::GetCoordinateText(value("East"), value("South"), zone, system, system, east, south,
                                     cdDegreesMinutesSeconds);
        return {west, north, east, south};
    } catch (const std::exception &) {
        // One text instead of four: the row then has 4 columns instead of 7 and the last three
        // stay blank.
        return {QStringLiteral("Unknown: ") + systemText};
    }
}

void FillListView(QTreeWidget *List, int SelectedImageID, const QString &SQL)
{
    // The query is not deleted here; MapClearSQL ends its use, and also has to run when reading a
    // row raises.
    TovQuery *q = dbMapUtil::MapFetchSQL(SQL);
    try {
        List->clear();
        for (q->First(); !q->Eof(); q->Next()) {
            const int id = q->FieldByName(QStringLiteral("ImageID"))->AsInteger();
            QStringList columns{q->FieldByName(QStringLiteral("Description"))->AsString()};
            columns << (q->FieldByName(QStringLiteral("ImageInMemo"))->AsBoolean()
                            ? QStringLiteral("<In DB>")
                            : q->FieldByName(QStringLiteral("ImagePath"))->AsString());
            columns << q->FieldByName(QStringLiteral("CoordSystem"))->AsString();
            columns << CornerTexts(q);
            auto *item = new QTreeWidgetItem(List, columns);
            // An integer ID here, whereas the layer lists keep a pointer under the same role.
            item->setData(0, ObjectRole, id);
            if (id == SelectedImageID)
                List->setCurrentItem(item);
        }
    } catch (...) {
        dbMapUtil::MapClearSQL();
        throw;
    }
    dbMapUtil::MapClearSQL();
}

// Accepts both separators. In C:\maps\a.bmp the last one is at 7, so the text from 8 on, a.bmp, is
// returned. Without a separator both searches give -1 and the whole text is kept.
QString FileNamePart(const QString &Path)
{
    return Path.mid(std::max(Path.lastIndexOf(QLatin1Char('/')), Path.lastIndexOf(QLatin1Char('\\'))) + 1);
}

void FillCheckList(QListWidget *List, int GroupID, const QString &SQL)
{
    TovQuery *q = dbMapUtil::MapFetchSQL(SQL);
    try {
        List->clear();
        for (q->First(); !q->Eof(); q->Next()) {
            QString text = FileNamePart(q->FieldByName(QStringLiteral("ImagePath"))->AsString());
            TField *group = q->FieldByName(QStringLiteral("GroupID"));
            // The group and area are added only when images of any group are listed, where file
            // names alone would not show where they belong. Images without a group keep the bare
            // name.
            if (GroupID == -1 && !group->IsNull())
                text += QStringLiteral("   (") +
                        MapGroupArea::MapGetGroupArea(group->AsInteger(),
                                                      q->FieldByName(QStringLiteral("AreaID"))->AsInteger()) +
                        QLatin1Char(')');
            auto *item = new QListWidgetItem(text, List);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            // Qt draws the check box only once an item has a check state, so this is needed even
            // though unchecked is the starting value.
            item->setCheckState(Qt::Unchecked);
            item->setData(ObjectRole, q->FieldByName(QStringLiteral("ImageID"))->AsInteger());
        }
    } catch (...) {
        dbMapUtil::MapClearSQL();
        throw;
    }
    dbMapUtil::MapClearSQL();
}

// Children of outline item Index, one per row of SQL on the map database: text TextField, data the KeyField value.
void MapFillOutline(TCustomMultiOutline *Outline, int Index, const QString &SQL, const QString &KeyField,
                    const QString &TextField)
{
    auto q = dbMapUtil::MapCreateQuery(SQL);
    // The ID itself is stored in the pointer-sized slot; a reader casts it back to an integer and
    // must never follow it as an address.
    for (q->First(); !q->Eof(); q->Next())
        Outline->AddChildObject(Index, q->FieldByName(TextField)->AsString(),
                                reinterpret_cast<void *>(qintptr(q->FieldByName(KeyField)->AsInteger())));
}

} // namespace

namespace MapStore {

// Without a map the control keeps its old content. An unsupported class raises with its name in
// the message.
void FillLayers(TMap *Map, QWidget *Control, int SelectedLayerID)
{
    if (!Map)
        return;
    if (auto *grid = qobject_cast<TStringGrid *>(Control))
        FillGrid(Map, grid, SelectedLayerID);
    else if (auto *tree = qobject_cast<QTreeWidget *>(Control))
        FillTree(Map, tree, SelectedLayerID);
    else if (auto *combo = qobject_cast<QComboBox *>(Control))
        FillCombo(Map, combo, SelectedLayerID);
    else
        throw Exception(QStringLiteral("FillLayers: ") + QLatin1String(Control->metaObject()->className()) +
                        QStringLiteral(" not supported"));
}

void FillLayers2(TMap *Map, QWidget *Control, TMapLayer *Layer)
{
    // -1 stands for no selection.
    FillLayers(Map, Control, Layer ? Layer->LayerIDValue() : -1);
}

void FillLayerGroups(TMap *Map, QWidget *Control, TMapLayerGroup *SelectedGroup)
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    // Any other control is silently ignored, unlike in FillLayers for a map, which raises.
    if (!combo)
        return;
    combo->clear();
    for (TMapLayerGroup *group : Map->Groups())
        if (!(group->Flags() & gfManualLoading))
            combo->addItem(group->Description(), Pointer(group));
    // A null group, or one skipped for manual loading, is not found and gives -1; the first entry
    // is then taken, or none when the list is empty.
    const int at = combo->findData(Pointer(SelectedGroup));
    combo->setCurrentIndex(at >= 0 ? at : (combo->count() > 0 ? 0 : -1));
}

// Keeps the group's own order, unsorted, and lists the layers even if the group is flagged for
// manual loading.
void FillLayers(TMapLayerGroup *Group, QWidget *Control)
{
    auto *combo = qobject_cast<QComboBox *>(Control);
    if (!combo)
        return;
    combo->clear();
    for (TMapLayer *layer : Group->Layers())
        combo->addItem(layer->Description(), Pointer(layer));
}

// Precision and SelectedImageID do not affect the outline, which shows both kinds under their own
// branches. SelectedImageID counts only for the list view. Any other control is left unchanged
// without an error.
void FillImages(QWidget *Control, int SelectedImageID, bool Precision, int GroupID, int AreaID, int Year)
{
    if (auto *outline = dynamic_cast<TMultiOutline *>(Control)) {
        outline->Clear();
        const int root = outline->Add(0, QStringLiteral("Images"));
        const int general = outline->AddChild(root, QStringLiteral("General Images"));
        MapFillOutline(outline, general, ImageFilter(false, GroupID, AreaID, Year), QStringLiteral("ImageID"),
                       QStringLiteral("Description"));
        const int precision = outline->AddChild(root, QStringLiteral("Precision Images"));
        // Year narrows only this branch, since ImageFilter ignores it for the general images.
        MapFillOutline(outline, precision, ImageFilter(true, GroupID, AreaID, Year), QStringLiteral("ImageID"),
                       QStringLiteral("Description"));
    } else if (auto *list = qobject_cast<QTreeWidget *>(Control)) {
        FillListView(list, SelectedImageID, ImageFilter(Precision, GroupID, AreaID, Year));
    } else if (auto *checks = qobject_cast<QListWidget *>(Control)) {
        FillCheckList(checks, GroupID, ImageFilter(Precision, GroupID, AreaID, Year));
    }
}

} // namespace MapStore
