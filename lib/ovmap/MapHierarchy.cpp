/*
 * Fills three trees with text read from the live map objects and lets the user act on the map
 * tree. UpdateHeirarchy is the centre: the check boxes, Refresh, Update Bounds and
 * MapShowHeirarchy lead to it, and it clears and rebuilds the trees from ViewManager and
 * TMapManager, with AddObject writing the object lines. The text is a snapshot, so a change in the
 * maps shows only after another rebuild. Object lines in the map tree also carry a raw pointer,
 * which DeleteObjectClick reads back. Saving walks the tree items rather than the maps, so the
 * file holds what the tree holds.
 */
#include "lib/ovmap/MapHierarchy.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapSettings.h"
#include "platform/rtl/TextFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Watches the window without owning it. If a parent window deletes the form as its child, this
// reads null again and Instance makes a new form instead of returning a dead one.
QPointer<TMapHierarchyForm> gForm;

// Item data slot, in column 0, for the TMapObject pointer of an object's line in the map tree.
// Lines for maps, groups, layers, parts and points leave it unset, which reads back as null.
constexpr int ObjectRole = Qt::UserRole + 1;
// Object lines listed under one layer while Show All Objects is off. The limit is tested before an
// object is added: 51 objects are all listed without a note, 52 give 51 lines and then the note.
constexpr int MaxObjects = 51;
// Above this count an object's points are not listed at all: 50 points give 50 lines, 51 give just
// the note.
constexpr int MaxPoints = 50;

// Constructing the item with its parent appends it there and makes the parent its owner, so lines
// stand in call order and clearing the tree frees them.
QTreeWidgetItem *Line(QTreeWidgetItem *Parent, const QString &Text)
{
    auto *item = new QTreeWidgetItem(Parent);
    item->setText(0, Text);
    return item;
}

QTreeWidgetItem *Top(QTreeWidget *Tree, const QString &Text)
{
    auto *item = new QTreeWidgetItem(Tree);
    item->setText(0, Text);
    return item;
}

QString ViewKind(TMapViewType Type)
{
    switch (Type) {
    case vtUserView: return QStringLiteral("User");
    case vtPrintView: return QStringLiteral("Print");
    case vtEmbeddedView: return QStringLiteral("Embedded");
    default: return QStringLiteral("undefined?");
    }
}

// Takes the text of the first point, and is empty when that point carries no text. The count is
// tested first because an object may have no points to ask for.
QString LabelTextOf(const TMapObject *Object)
{
    if (Object->PointCount() < 1)
        return {};
    const auto *p = dynamic_cast<const TMapPointText *>(Object->Point(0));
    return p ? p->Text() : QString();
}

// Works depth first: a node's line comes before those of its children, and each level adds one
// tab, so a layer below its map and group gets two. Collapsed children are included, since
// expansion is not looked at.
void TreeText(const QTreeWidgetItem *Item, int Depth, QStringList &Lines)
{
    Lines << QString(Depth, QLatin1Char('\t')) + Item->text(0);
    for (int i = 0; i < Item->childCount(); ++i)
        TreeText(Item->child(i), Depth + 1, Lines);
}

} // namespace

// The window active at the first call becomes the parent and so bounds the form's lifetime. A
// newly made form has empty trees until UpdateHeirarchy runs.
TMapHierarchyForm *TMapHierarchyForm::Instance()
{
    if (!gForm)
        gForm = new TMapHierarchyForm(QApplication::activeWindow());
    return gForm;
}

QString TMapHierarchyForm::BoundsText(const TMapRect &Rect)
{
    if (!MapRectValid(Rect))
        return QStringLiteral("   (BOUNDS INVALID)");
    return QString::asprintf("   (%.3fN %.3fE   H: %.3f  W: %.3f)", Rect.South, Rect.West, Rect.East - Rect.West,
                             Rect.North - Rect.South);
}

// Empty while Bounding Rects is off, so callers can append the result without testing the box. The
// view boundary lines call BoundsText directly and show their bounds either way.
QString TMapHierarchyForm::Bounds(const TMapRect &Rect) const
{
    return cbBoundingRects->isChecked() ? BoundsText(Rect) : QString();
}

// Builds the widgets first, then the menu and save dialog, then the connections, and restores the
// stored geometry last. The trees are left empty. The check boxes are connected only once the
// trees exist, because UpdateHeirarchy uses all three.
TMapHierarchyForm::TMapHierarchyForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapHierarchyForm"));
    setWindowTitle(QStringLiteral("Map Hierarchy"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setModal(false);
    cbShowAllLayers = new QCheckBox(QStringLiteral("Show All Layers"), this);
    cbShowAllObjects = new QCheckBox(QStringLiteral("Show All Objects"), this);
    cbBoundingRects = new QCheckBox(QStringLiteral("Bounding Rects"), this);
    btUpdateBounds = new QPushButton(QStringLiteral("Update Bounds"), this);
    btRefresh = new QPushButton(QStringLiteral("Refresh"), this);
    btClose = new QPushButton(QStringLiteral("Close"), this);
    auto *bar = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(cbShowAllLayers), static_cast<QWidget *>(cbShowAllObjects),
                       static_cast<QWidget *>(cbBoundingRects), static_cast<QWidget *>(btUpdateBounds),
                       static_cast<QWidget *>(btRefresh)})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(btClose);
    // Tree refers to the member pointer itself, so a call both builds a panel and sets ViewTree,
    // ReportTree or MapTree. Code that uses one of these members must come after its panel call.
    const auto panel = [this](const QString &Heading, QTreeWidget *&Tree) {
        auto *box = new QWidget(this);
        auto *layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(Heading, box);
        Tree = new QTreeWidget(box);
        Tree->setHeaderHidden(true);
        layout->addWidget(label);
        layout->addWidget(Tree);
        connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { showMaximized(); });
        return box;
    };
    LeftSplitter = new QSplitter(Qt::Vertical, this);
    LeftSplitter->addWidget(panel(QStringLiteral("MAP VIEWS"), ViewTree));
    LeftSplitter->addWidget(panel(QStringLiteral("REPORT OBJECTS"), ReportTree));
    MainSplitter = new QSplitter(Qt::Horizontal, this);
    MainSplitter->addWidget(LeftSplitter);
    MainSplitter->addWidget(panel(QStringLiteral("MAPS"), MapTree));
    auto *main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addWidget(MainSplitter, 1);
    ViewTree->setObjectName(QStringLiteral("ViewTree"));
    ReportTree->setObjectName(QStringLiteral("ReportTree"));
    MapTree->setObjectName(QStringLiteral("MapTree"));

    MapTreeMenu = new QMenu(this);
    // Has no handler: choosing it just closes the menu.
    miCancel = MapTreeMenu->addAction(QStringLiteral("Cancel"));
    miFullExpand = MapTreeMenu->addAction(QStringLiteral("Full Expand"));
    miFullCollapse = MapTreeMenu->addAction(QStringLiteral("Full Collapse"));
    miDeleteObject = MapTreeMenu->addAction(QStringLiteral("Delete Object"));
    miSaveToFile = MapTreeMenu->addAction(QStringLiteral("Save To File..."));
    MapTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area such as a tree, Qt reports this position relative to the viewport, so the
    // viewport must do the mapping or the menu would open slightly off the mouse.
    connect(MapTree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &P) { MapTreeMenu->popup(MapTree->viewport()->mapToGlobal(P)); });
    connect(miFullExpand, &QAction::triggered, MapTree, &QTreeWidget::expandAll);
    connect(miFullCollapse, &QAction::triggered, MapTree, &QTreeWidget::collapseAll);
    // DeleteObjectClick throws when no object line is selected, and Qt does not support exceptions
    // leaving a slot, hence the Guarded wrapper here and on the other handlers that do real work.
    connect(miDeleteObject, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { DeleteObjectClick(); }); });
    connect(miSaveToFile, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { SaveToFileClick(); }); });
    SaveDialog = new QFileDialog(this);
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    // Keeps the dialog's question before an existing file is replaced; SaveMapTreeToFile itself
    // does not ask.
    SaveDialog->setOption(QFileDialog::DontConfirmOverwrite, false);

    for (QCheckBox *box : {cbShowAllLayers, cbShowAllObjects, cbBoundingRects})
        connect(box, &QCheckBox::toggled, this, [this] { AppHooks::Guarded([this] { UpdateHeirarchy(); }); });
    connect(btRefresh, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { UpdateHeirarchy(); }); });
    connect(btUpdateBounds, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { UpdateBoundsClick(); }); });
    // Hiding keeps the form alive, so the next MapShowHeirarchy finds the same window with its
    // check boxes and splitters as they were left.
    connect(btClose, &QPushButton::clicked, this, &QWidget::hide);

    resize(1000, 700);
    // The two sizes act as proportions: QSplitter shares out the width it really has, so 390 and
    // 600 give the left side about two fifths.
    MainSplitter->setSizes({MapSettings::ConfigInteger(QStringLiteral("MH_LPW"), 390), 600});
    move(MapSettings::ConfigInteger(QStringLiteral("MH_LEFT"), 155), MapSettings::ConfigInteger(QStringLiteral("MH_TOP"), 0));
}

// Geometry is stored when the form is destroyed, not when it is closed, since Close only hides it.
// The splitter can still be read here because QWidget deletes its children after this body has
// run.
TMapHierarchyForm::~TMapHierarchyForm()
{
    MapSettings::StoreConfigInteger(QStringLiteral("MH_LPW"), MainSplitter->sizes().value(0));
    MapSettings::StoreConfigInteger(QStringLiteral("MH_TOP"), y());
    MapSettings::StoreConfigInteger(QStringLiteral("MH_LEFT"), x());
}

// Adds one line for the object and, below it, lines for type-specific details, parts and points.
// An exception ends this object alone: its message becomes a line and the caller goes on with the
// next object.
void TMapHierarchyForm::AddObject(QTreeWidgetItem *Parent, TMapObject *Object)
{
    QTreeWidgetItem *node = nullptr;
    try {
        QString text = QStringLiteral("%1    ID#%2    %3 Points   %4")
                           .arg(ObjectTypeToStr(Object->ObjectType))
                           .arg(Object->GetID())
                           .arg(Object->PointCount())
                           .arg(Object->FlagsToStr() + Bounds(Object->BoundRect()));
        // A date or user ID that is not above zero counts as unset and gets no text.
        if (Object->CreateDate > 0)
            text += QStringLiteral(" Created: ") + SysUtils::DateTimeToStr(Object->CreateDate);
        if (Object->ExpiryDate > 0)
            text += QStringLiteral(" Expiry: ") + SysUtils::DateTimeToStr(Object->ExpiryDate);
        if (Object->UserID > 0)
            text += QStringLiteral(" UserID: ") + QString::number(Object->UserID);
        if (Object->GetIsMultiPart())
            text += QStringLiteral(" MultiPart");
        TMap *map = Object->GetMap();
        // Only for type 15 on a user map is ExtraID looked up as the ID of another object in the
        // same map. An object without a map fails the test, which keeps the lookup below from
        // using a null map.
        const bool waypoint = Object->ObjectType == 15 && map && map->MapType == mtUserMap;
        if (waypoint) {
            QString described;
            TMapObject *attached = map->FindObjectID(Object->ExtraID);
            // The order matters: existence is tested before the flags are read, and the in-memory
            // flag before the points are touched for the label text.
            if (!attached)
                described = QStringLiteral("*AttachedObjectID has gone missing!*");
            else if (!(attached->Flags() & ofInMemory))
                described = QStringLiteral("*Not InMemory*");
            else if (attached->ObjectType == 6)
                described = QLatin1Char('"') + LabelTextOf(attached) + QLatin1Char('"');
            else
                described = QStringLiteral("**?? ") + ObjectTypeToStr(attached->ObjectType) + QStringLiteral(" ??**");
            text += QStringLiteral(" Waypoint (") + described + QStringLiteral(")    ");
        } else if (Object->ObjectType == 3 || Object->ObjectType == 5 || Object->ObjectType == 6) {
            text += QStringLiteral(" AttachedObjectID=") + QString::number(Object->ExtraID);
        }
        node = Line(Parent, text);
        // The tree does not own the object. The pointer is a plain address that the item cannot
        // keep up to date, so it is only as fresh as the last rebuild.
        node->setData(0, ObjectRole, QVariant::fromValue<void *>(Object));
        if (Object->ObjectType == 10) {
            if (TMapView *view = Object->EmbeddedView) {
                Line(node, QStringLiteral("View Rect: ") + Bounds(view->MapWindow()));
                Line(node, QStringLiteral("MapView:  ViewID#%1").arg(view->GetViewID()));
            } else {
                Line(node, QStringLiteral("****ERROR: MapView component unavailable"));
            }
        } else if (Object->ObjectType == 8) {
            const TMapImage *image = Object->LinkedImage();
            // An object without a linked image is still listed, with ImageID 0 and a null pointer.
            Line(node, QString::asprintf("Bitmap:  ImageID#%d,  Bitmap = %p", image ? image->ImageID : 0,
                                         static_cast<const void *>(image)));
        } else if (Object->ObjectType == 9) {
            Line(node, QStringLiteral("Scale: EmbeddedMapViewObjectID#%1").arg(Object->ExtraID));
        }
        // Part lines come before the point limit is applied, so an object with too many points
        // still shows the direction of its parts. Parts are numbered from 1, points from 0.
        if (Object->GetIsMultiPart()) {
            TMapObjectParts *parts = Object->GetParts();
            for (int i = 0; i < parts->GetPartCount(); ++i)
                Line(node, QStringLiteral("Part %1: %2")
                               .arg(i + 1)
                               .arg(parts->GetPart(i)->IsClockwise() ? QStringLiteral("Clockwise")
                                                                     : QStringLiteral("AntiClockwise")));
        }
        if (Object->PointCount() > MaxPoints) {
            Line(node, QStringLiteral("..more than 50 points"));
            return;
        }
        const bool hasText = Object->GetEditCaps() & ecHasText;
        // An object without a map still gets its points listed, with mcNone and zone 0 handed to
        // the coordinate formatter.
        const TMapCoordSystem system = map ? map->CoordSystem : mcNone;
        const double zone = map ? map->Zone : 0;
        for (int i = 0; i < Object->PointCount(); ++i) {
            TMapPoint *p = Object->Point(i);
            // A break flag marks the point that starts a new part. With the flag on point 3, the
            // separator stands between the lines of points 2 and 3. Point 0 is exempt, as nothing
            // comes before it.
            if (i > 0 && (p->Flags() & pfBreak))
                Line(node, QStringLiteral("--New Part"));
            QString x, y;
            MapCoords::GetCoordinateText(p->GetX(), p->GetY(), zone, system, system, x, y, cdDecimalDegrees);
            const auto *t = dynamic_cast<const TMapPointText *>(p);
            // Text is shown only if the object's edit capabilities include it and this point
            // really is a text point; a mixed object falls back to plain coordinates for its other
            // points.
            if (hasText && t)
                Line(node, QStringLiteral("Point %1   %2   %3   \"%4\"").arg(i).arg(x, y, t->Text()));
            else
                Line(node, QStringLiteral("Point %1   %2   %3").arg(i).arg(x, y));
        }
    } catch (...) {
        // If the failure came before the object's line existed, the message goes under the layer
        // instead. Otherwise it goes below the object's line, after whatever details were already
        // added.
        Line(node ? node : Parent, QString::number(Object->ObjectIDValue()) + QStringLiteral(" .. ") +
                                       AppHooks::ExceptionMessage(std::current_exception()));
    }
}

// Rebuilds everything from scratch, so selection and manual expansion are lost. One pass over the
// views fills both the view tree and the report tree; a second pass over the loaded maps fills the
// map tree.
void TMapHierarchyForm::UpdateHeirarchy()
{
    MapGlobal::PushCursorWait();
    // Restores the cursor on every way out, including an exception, so that push and pop stay
    // paired.
    const auto done = qScopeGuard([] { MapGlobal::PopCursorWait(); });
    for (QTreeWidget *tree : {ViewTree, ReportTree, MapTree}) {
        // Repainting is off while lines are added, which spares a redraw per line. Clearing
        // deletes the old items together with the object pointers they carried.
        tree->setUpdatesEnabled(false);
        tree->clear();
    }
    for (int v = 0; v < ViewManager::Count(); ++v) {
        auto *view = dynamic_cast<TMapView *>(ViewManager::View(v));
        // ViewManager may hold views of another class; these are passed over.
        if (!view)
            continue;
        QTreeWidgetItem *top =
            Top(ViewTree, ViewKind(view->ViewType) + QStringLiteral(" View \"%1\",  %2  ID#%3, %4 Maps (%5W, %6H)")
                                                       .arg(view->ActiveView,
                                                            MapCoords::CoordSystemAsText(view->CoordSystem()))
                                                       .arg(view->ViewIDValue())
                                                       .arg(view->Maps().Count())
                                                       .arg(view->width())
                                                       .arg(view->height()));
        Line(top, QStringLiteral("View Boundary: ") + BoundsText(view->MapWindow()));
        if (view->ViewType == vtEmbeddedView)
            Line(top, QStringLiteral("Embedded View Boundary: ") + BoundsText(view->HomeWindow));
        // Asking for the active layer or object may throw. Each has its own try block, so one
        // failure costs one line and the rest of the view is still described.
        try {
            TMapLayer *layer = view->Edit()->ActiveLayer();
            Line(top, layer ? QStringLiteral("Active Layer: \"%1\"").arg(layer->Description())
                            : QStringLiteral("No Active Layer"));
        } catch (...) {
            Line(top, QStringLiteral("Active Layer is *******ILLEGAL********!"));
        }
        try {
            TMapObject *object = view->Edit()->ActiveObject();
            Line(top, object ? QStringLiteral("Active Object: \"%1\"  (ID#%2)")
                                   .arg(ObjectTypeToStr(object->ObjectType))
                                   .arg(object->ObjectIDValue())
                             : QStringLiteral("No Active Object"));
        } catch (...) {
            Line(top, QStringLiteral("Active Object is *******ILLEGAL********!"));
        }
        for (TMap *map : view->Maps())
            Line(top, QStringLiteral("Map \"%1\",   ID#%2  ").arg(map->Description).arg(map->MapID()) +
                          Bounds(map->BoundRect()));
        for (int i = 0; i < view->VisibleLayerCount(); ++i) {
            TMapLayer *layer = view->GetVisibleLayer(i)->Layer;
            Line(top, QStringLiteral("Layer \"%1\",   ID#%2  ").arg(layer->Description()).arg(layer->LayerIDValue()) +
                          Bounds(layer->BoundRect()));
        }
        // Report objects of all views go into one flat list, in view order, so an object reported
        // by two views appears twice. Entries without a map object are skipped.
        for (int i = 0; i < view->ReportObjectCount(); ++i) {
            const TMapReportObject &report = view->ReportObject(i);
            TMapObject *o = report.MapObject;
            if (!o)
                continue;
            QString text = QStringLiteral("%1    ID#%2    %3 Points   %4")
                               .arg(o->Layer() ? o->Layer()->Description() : QString())
                               .arg(o->ObjectIDValue())
                               .arg(o->PointCount())
                               .arg(o->FlagsToStr() + Bounds(o->BoundRect()));
            if (o->ObjectType == 5 || o->ObjectType == 6 || o->ObjectType == 7)
                text += QStringLiteral("FontHeight: ") + QString::number(o->Style().stFontHeight);
            Top(ReportTree, text);
        }
    }
    for (TMap *map : TMapManager::Instance()->Maps()) {
        QTreeWidgetItem *top = Top(MapTree, QStringLiteral("%1  %2  ID#%3    %4 LayerGroups")
                                                .arg(map->Description, map->GetCoordSystemText())
                                                .arg(map->MapID())
                                                .arg(map->Groups().Count()) +
                                                Bounds(map->BoundRect()));
        for (TMapLayerGroup *group : map->Groups()) {
            QTreeWidgetItem *g = Line(top, QStringLiteral("%1    ID#%2    %3 Layers  %4")
                                               .arg(group->Description())
                                               .arg(group->GroupIDValue())
                                               .arg(group->Layers().Count())
                                               .arg(group->FlagsToStr()) +
                                               Bounds(group->BoundRect()));
            for (TMapLayer *layer : group->Layers()) {
                // Empty layers are left out unless Show All Layers is on, but the group's line
                // counts them: a group of 3 layers with one empty reads "3 Layers" and shows two.
                if (layer->Objects().Count() == 0 && !cbShowAllLayers->isChecked())
                    continue;
                QTreeWidgetItem *l = Line(g, QStringLiteral("%1    ID#%2    %3 Objects  %4")
                                                 .arg(layer->Description())
                                                 .arg(layer->LayerIDValue())
                                                 .arg(layer->Objects().Count())
                                                 .arg(layer->FlagsToStr()) +
                                                 Bounds(layer->BoundRect()));
                int n = 0;
                for (TMapObject *object : layer->Objects()) {
                    if (!cbShowAllObjects->isChecked() && n == MaxObjects) {
                        Line(l, QStringLiteral("...more than 50"));
                        break;
                    }
                    AddObject(l, object);
                    ++n;
                }
            }
            g->setExpanded(true);
        }
    }
    // Only the last view and the last map start open. Groups were expanded above, so opening any
    // other map shows its layers at once.
    for (QTreeWidget *tree : {ViewTree, MapTree})
        if (tree->topLevelItemCount() > 0)
            tree->topLevelItem(tree->topLevelItemCount() - 1)->setExpanded(true);
    for (QTreeWidget *tree : {ViewTree, ReportTree, MapTree})
        tree->setUpdatesEnabled(true);
}

// Bounds are recomputed first for the maps of each view, then through the manager, and only then
// are the trees rebuilt, because their lines hold finished text that would otherwise still show
// the old bounds.
void TMapHierarchyForm::UpdateBoundsClick()
{
    for (int v = 0; v < ViewManager::Count(); ++v)
        if (auto *view = dynamic_cast<TMapView *>(ViewManager::View(v)))
            for (TMap *map : view->Maps())
                map->ForceUpdateBounds();
    TMapManager::Instance()->UpdateBounds();
    UpdateHeirarchy();
}

// Works on the current line of the map tree. Point, part and layer lines carry no pointer, so the
// object's own line must be the current one. The trees are not rebuilt afterwards: the line stays,
// marked as deleted, with its child lines below it.
void TMapHierarchyForm::DeleteObjectClick()
{
    QTreeWidgetItem *item = MapTree->currentItem();
    auto *object = item ? static_cast<TMapObject *>(item->data(0, ObjectRole).value<void *>()) : nullptr;
    if (!object)
        throw Exception(QStringLiteral("Select an \"Object\" first..."));
    if (AppHooks::AskYesNoCancel(QStringLiteral("Delete selected object?")) != TAppAnswer::Yes)
        return;
    delete object;
    // The stored pointer must go as soon as the object does. With the data empty, a second delete
    // on this line reads null and raises the selection message instead of freeing the object
    // twice.
    item->setData(0, ObjectRole, QVariant());
    item->setText(0, QStringLiteral("(Deleted)"));
}

// Lines are joined with CR LF and one more ends the last line. An empty tree therefore gives a
// single CR LF, not an empty string.
QString TMapHierarchyForm::MapTreeText() const
{
    QStringList lines;
    for (int i = 0; i < MapTree->topLevelItemCount(); ++i)
        TreeText(MapTree->topLevelItem(i), 0, lines);
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

void TMapHierarchyForm::SaveToFileClick()
{
    // Suggests the same name each time, even if another was chosen before.
    SaveDialog->selectFile(QStringLiteral("MapTree.txt"));
    // The dialog opens where it was last, without touching the map screens' last folder.
    SaveDialog->setNameFilters({QStringLiteral("Text Files (*.TXT)"), QStringLiteral("All Files (*.*)")});
    // The list is tested as well because constFirst below needs at least one entry.
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return;
    SaveMapTreeToFile(SaveDialog->selectedFiles().constFirst());
}

void TMapHierarchyForm::SaveMapTreeToFile(const QString &FileName) const
{
    TextFiles::WriteFileWhole(FileName, MapTreeText().toUtf8());
}

namespace MapHierarchy {

// Fills the trees before showing the window, so it opens with current content. The window is not
// modal and may already be open behind others, hence the raise.
void MapShowHeirarchy()
{
    TMapHierarchyForm *form = TMapHierarchyForm::Instance();
    form->UpdateHeirarchy();
    form->showMaximized();
    form->raise();
}

} // namespace MapHierarchy
