/*
 * Reduces the number of vertices in lines and polygons through two dialogs. The first thins by
 * bearing: it copies the chosen objects into a private working map, thins the copies for the
 * preview at each change of angle, and writes them over the sources only on Apply or OK.
 * SourceObjects and Copies are paired by index throughout, and BuildCopies either creates the
 * copies or refills them. The second dialog has no preview and lets MapUtil thin the active object
 * or, without one, the active layer directly.
 */
#include "lib/ovmap/MapRemoveExcess.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapUpDown.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapLayerUtil.h"
#include "platform/rtl/SysUtils.h"

#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int PolygonType = 1;
constexpr int LineType = 2;

TLogPoint At(const TMapObject *Object, int Index)
{
    const TMapPoint *p = Object->Point(Index);
    return {p->GetX(), p->GetY()};
}

// Removes and frees every vertex.
void ClearPoints(TMapObject *Object)
{
    // Taken from the end, so no remaining vertex changes its index. Remove leaves the deletion to
    // the caller, hence the pointer is fetched beforehand.
    while (Object->PointCount() > 0) {
        TMapPoint *point = Object->Point(Object->PointCount() - 1);
        Object->Remove(Object->PointCount() - 1);
        delete point;
    }
}

// Creates new vertices in To, height included, so the two objects share none. It does not empty To
// first: a target that already has vertices must go through ClearPoints.
void CopyPoints(const TMapObject *From, TMapObject *To)
{
    for (int i = 0; i < From->PointCount(); ++i) {
        const TMapPoint *p = From->Point(i);
        TMapPoint::Create(To, p->GetX(), p->GetY(), p->GetZ());
    }
    To->UpdateBounds();
}

// An up-down control coupled with an edit box: the arrows write the box, a number typed within the arrows' range
// moves them.
void Couple(QSpinBox *UpDown, QLineEdit *Edit)
{
    QObject::connect(UpDown, &QSpinBox::valueChanged, Edit, [Edit](int Value) {
        if (Edit->text() != QString::number(Value))
            Edit->setText(QString::number(Value));
    });
    // textEdited fires for typing only, not for setText, so a value written by the arrows does not
    // come back here. Numbers outside the range are ignored rather than clamped: with a range of
    // 50 to 100, the 7 on the way to 75 changes nothing, and 75 then moves the arrows.
    QObject::connect(Edit, &QLineEdit::textEdited, UpDown, [UpDown](const QString &Text) {
        bool ok = false;
        const int value = Text.toInt(&ok);
        if (ok && value >= UpDown->minimum() && value <= UpDown->maximum())
            UpDown->setValue(value);
    });
}

} // namespace

namespace MapRemoveExcess {

// The smallest counts leave at least one vertex to spare: a triangle or a line of two points is
// not accepted, and neither is nullptr.
bool IsThinnable(const TMapObject *Object)
{
    return Object && ((Object->ObjectType == PolygonType && Object->PointCount() >= 4) ||
                      (Object->ObjectType == LineType && Object->PointCount() >= 3));
}

// Filters from coarse to fine: groups and layers need only touch the window, which saves looking
// at their objects, while an object itself must lie wholly inside. An object cut by the window's
// edge is therefore left out. Without a default map the list is empty.
QList<TMapObject *> CollectVisible(TMapView *View)
{
    QList<TMapObject *> objects;
    TMap *map = View->GetDefaultMap();
    if (!map)
        return objects;
    const TMapRect window = View->MapWindow();
    for (TMapLayerGroup *group : map->Groups()) {
        if (!MapCoords::DoMapRectIntersect(group->BoundRect(), window))
            continue;
        for (TMapLayer *layer : group->Layers()) {
            if (!View->LayerVisible(layer) || !MapCoords::DoMapRectIntersect(layer->BoundRect(), window))
                continue;
            for (TMapObject *object : layer->Objects())
                if (IsThinnable(object) && MapCoords::IsRectInside(object->BoundRect(), window))
                    objects << object;
        }
    }
    return objects;
}

bool ScanViewForValidObjects(TMapView *View)
{
    return !CollectVisible(View).isEmpty();
}

// Removes a vertex when the bearings of the segments before and after it differ by less than
// Angle. With bearings 90 and 93 an Angle of 5 removes the vertex and an Angle of 3 keeps it. An
// Angle of 0 removes nothing, as no difference is below 0. Bounds are left to the caller.
void RemoveExcessPoints(TMapObject *Object, double Angle)
{
    const bool line = Object->ObjectType == LineType;
    // A line starts at its second vertex and so keeps its first; in a polygon vertex 0 is compared
    // with the last vertex as its predecessor. The loop ends before the last vertex, which
    // therefore stays in both types.
    int i = line ? 1 : 0;
    while (i < Object->PointCount() - 1) {
        const int before = i == 0 ? Object->PointCount() - 1 : i - 1;
        const double b1 = MapCoords::LogPtBearing(At(Object, before), At(Object, i));
        const double b2 = MapCoords::LogPtBearing(At(Object, i), At(Object, i + 1));
        if (Angle > std::fabs(b1 - b2)) {
            // The index stays put, because the next vertex has moved into this place. Its incoming
            // bearing is then taken from the last vertex kept, so in a gentle curve small turns
            // add up until one reaches Angle and a vertex remains.
            TMapPoint *point = Object->Point(i);
            Object->Remove(i);
            delete point;
        } else {
            ++i;
        }
    }
}

// An active object decides alone: if it is unsuitable, the user is told why and the visible
// objects are not tried instead. The result is true on every path, after a refusal or Cancel too,
// so it does not tell whether anything was changed.
bool ShowMapRemoveExcessDlg(TMapView *View)
{
    TMapObject *current = View->Edit()->ActiveObject();
    if (current) {
        QString refusal;
        if (current->ObjectType != PolygonType && current->ObjectType != LineType)
            refusal = QStringLiteral("This function only works with lines and polygons.");
        else if (current->ObjectType == LineType && current->PointCount() < 3)
            refusal = QStringLiteral("A line must have at least 3 points for this\rfunction to work.");
        else if (current->ObjectType == PolygonType && current->PointCount() < 4)
            refusal = QStringLiteral("A polygon must have at least 4 points for\rthis function to work.");
        if (!refusal.isEmpty()) {
            AppHooks::ShowMessage(refusal);
            return true;
        }
    } else if (!ScanViewForValidObjects(View)) {
        AppHooks::ShowMessage(QStringLiteral("There are no polygon or line objects visible to\rwhich this function can "
                                             "be applied."));
        return true;
    }
    TfrmMapRemoveExcessPoints form;
    // SetMapView comes first even for a single object, since BuildCopies takes the coordinate
    // system from the view it stores. SetSingleObject then replaces the collected objects with the
    // one given.
    form.SetMapView(View);
    if (current)
        form.SetSingleObject(current);
    form.exec();
    return true;
}

// Both preconditions raise an exception before the form is built. An active layer is needed even
// when an object is selected, as its flags decide whether editing is allowed.
bool ShowSubSampleDlg(TMapView *View)
{
    if (!View->Edit()->ActiveLayer())
        throw Exception(QStringLiteral("Please select a layer or object to sub sample first..."));
    if (!(View->Edit()->ActiveLayer()->Flags() & lfEditable))
        throw Exception(QStringLiteral("The current layer is not editable..."));
    TMapSubSampleForm form(View);
    return form.exec() == QDialog::Accepted;
}

} // namespace MapRemoveExcess

// ---- Remove Excess Points ----------------------------------------------------------------------------------------

TfrmMapRemoveExcessPoints::TfrmMapRemoveExcessPoints(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmMapRemoveExcessPoints"));
    setWindowTitle(QStringLiteral("Remove Excess Points"));
    resize(520, 440);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Points are removed where the direction of the outline changes by "
                                               "less than the angle below."),
                                this));
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Minimum change of bearing (degrees):"), this));
    edBearingChange = new QLineEdit(QStringLiteral("0"), this);
    edBearingChange->setObjectName(QStringLiteral("edBearingChange"));
    edBearingChange->setValidator(new QIntValidator(0, 360, edBearingChange));
    edBearingChange->setMaximumWidth(60);
    row->addWidget(edBearingChange);
    udChangeAmount = new TMapUpDown(0, 180, this);
    udChangeAmount->setObjectName(QStringLiteral("udChangeAmount"));
    row->addWidget(udChangeAmount);
    row->addStretch();
    outer->addLayout(row);
    Couple(udChangeAmount, edBearingChange);
    paObjectDisplay = new QWidget(this);
    paObjectDisplay->setObjectName(QStringLiteral("paObjectDisplay"));
    auto *display = new QVBoxLayout(paObjectDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    PreviewView = new TMapView(paObjectDisplay);
    PreviewView->setObjectName(QStringLiteral("PreviewView"));
    display->addWidget(PreviewView);
    outer->addWidget(paObjectDisplay, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnApply = new QPushButton(QStringLiteral("&Apply"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *b : {btnApply, btnOK, btnCancel})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    btnOK->setDefault(true);
    // The preview follows the up-down control, not the text. A typed number gets here through
    // Couple and only within 0 to 180; while the text is empty or out of range, the last preview
    // stays.
    connect(udChangeAmount, &QSpinBox::valueChanged, this,
            [this](int Value) { AppHooks::Guarded([this, Value] { RemoveAtAngle(Value); }); });
    connect(btnApply, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ApplyClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            // accept is reached only when ApplyClick returns normally, so an exception during the
            // write-back does not close the dialog as OK.
            ApplyClick();
            accept();
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TfrmMapRemoveExcessPoints::~TfrmMapRemoveExcessPoints()
{
    // The view shows the working map and must go first. Left to Qt, it would be deleted as a child
    // widget only after this destructor, when the map is already gone.
    delete PreviewView;
    PreviewView = nullptr;
    delete WorkingMap;
}

void TfrmMapRemoveExcessPoints::SetMapView(TMapView *View)
{
    FView = View;
    SourceObjects = MapRemoveExcess::CollectVisible(View);
    BuildCopies();
}

void TfrmMapRemoveExcessPoints::SetSingleObject(TMapObject *Object)
{
    SourceObjects = {Object};
    // Copies holds objects of the working map that is about to be deleted. If the list stayed and
    // also had one entry, BuildCopies would see equal counts and write into the deleted object.
    Copies.clear();
    if (WorkingMap) {
        PreviewView->RemoveMap(WorkingMap);
        delete WorkingMap;
        WorkingMap = nullptr;
    }
    BuildCopies();
}

// nullptr comes back when there is no source object; with more than one the question has no
// answer, and an exception is thrown.
TMapObject *TfrmMapRemoveExcessPoints::SingleObject() const
{
    if (SourceObjects.size() > 1)
        throw Exception(QStringLiteral("frmRemoveExcessPoints: Attempt to access single\robject property when multiple "
                                       "objects are selected."));
    return SourceObjects.value(0);
}

// Creates the working map on first use. After that, equal counts mean that the copies exist and
// only need their vertices again; layers, styles and zoom then stay as they are. Building anew
// appends to Copies, so with differing counts the list must be empty on entry, which
// SetSingleObject sees to.
void TfrmMapRemoveExcessPoints::BuildCopies()
{
    if (!WorkingMap) {
        WorkingMap = new TMap();
        WorkingMap->SetFlags(WorkingMap->Flags() | mfSystemWork);
        WorkingMap->CoordSystem = FView && FView->GetDefaultMap() ? FView->GetDefaultMap()->CoordSystem : mcWGS84;
        WorkingMap->Description = QStringLiteral("Working Map %1").arg(WorkingMap->GetID());
        PreviewView->AddMap(WorkingMap);
        // The lower limit of 100 gives the view a usable area even while the dialog has not been
        // laid out.
        PreviewView->SetMapViewPort(0, 0, std::max(PreviewView->width(), 100), std::max(PreviewView->height(), 100));
    }
    if (Copies.size() == SourceObjects.size()) {
        for (int i = 0; i < Copies.size(); ++i) {
            ClearPoints(Copies[i]);
            CopyPoints(SourceObjects[i], Copies[i]);
        }
        return;
    }
    for (TMapObject *source : SourceObjects) {
        TMapLayer *sourceLayer = source->Layer();
        // Layers are looked up by description, so objects of one source layer share one working
        // layer, which is created together with its group for the first of them.
        TMapLayer *layer = WorkingMap->FindLayer(sourceLayer->Description());
        if (!layer) {
            const QString groupName = sourceLayer->Group()->Description();
            TMapLayerGroup *group = WorkingMap->FindLayerGroup(groupName);
            if (!group)
                group = WorkingMap->CreateLayerGroup(groupName);
            layer = WorkingMap->CreateLayer(group, sourceLayer->Description());
            layer->SetVisible(true);
            PreviewView->AddVisibleLayer(layer, true);
        }
        auto *copy = new TMapObject(layer, source->ObjectType);
        copy->SetStyle(source->Style());
        copy->SetFlags(copy->Flags() | ofVisible);
        // The vertices must be in before the bounds are worked out, and these go upwards: the
        // object's in CopyPoints, then the layer's, then the group's.
        CopyPoints(source, copy);
        Copies << copy;
        layer->UpdateBounds();
        layer->Group()->UpdateBounds();
        PreviewView->ZoomToObject(copy);
    }
    PreviewView->ZoomToVisibleObjects();
    PreviewView->InvalidateMap();
}

// Each angle starts again from the source outline, not from the last preview. Going from 10 back
// to 5 thus brings back the vertices that only 10 had removed, and 0 shows the source unchanged.
void TfrmMapRemoveExcessPoints::RemoveAtAngle(int Angle)
{
    BuildCopies();
    for (TMapObject *copy : Copies) {
        MapRemoveExcess::RemoveExcessPoints(copy, Angle);
        copy->UpdateBounds();
    }
    PreviewView->InvalidateMap();
}

// Replaces the vertices of the sources with those of the copies. The old TMapPoint objects are
// deleted, so pointers to them must not be kept across this call. Later previews start from the
// thinned outline: after Apply at 10, a change to 5 no longer brings the removed vertices back.
void TfrmMapRemoveExcessPoints::ApplyClick()
{
    for (int i = 0; i < Copies.size() && i < SourceObjects.size(); ++i) {
        TMapObject *source = SourceObjects[i];
        ClearPoints(source);
        CopyPoints(Copies[i], source);
        source->SetFlags(source->Flags() | ofModified);
    }
    if (FView)
        FView->InvalidateMap();
}

// ---- Sub Sample --------------------------------------------------------------------------------------------------

TMapSubSampleForm::TMapSubSampleForm(TMapView *View, QWidget *Parent) : QDialog(Parent), FView(View)
{
    setObjectName(QStringLiteral("MapSubSampleForm"));
    setWindowTitle(QStringLiteral("Sub Sample"));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Percentage of points to keep:"), this));
    edPercent = new QLineEdit(QStringLiteral("100"), this);
    edPercent->setObjectName(QStringLiteral("edPercent"));
    edPercent->setMaximumWidth(60);
    row->addWidget(edPercent);
    // Gives the percentage its lower limit of 50. ApplyClick reads this control and not the text,
    // so a typed 30 leaves the last accepted value in force.
    udPercent = new TMapUpDown(50, 100, this);
    udPercent->setObjectName(QStringLiteral("udPercent"));
    udPercent->setValue(100);
    row->addWidget(udPercent);
    row->addWidget(new QLabel(QStringLiteral("%"), this));
    row->addStretch();
    outer->addLayout(row);
    Couple(udPercent, edPercent);
    laObject = new QLabel(
        QStringLiteral("Note: An object is selected, so sub sampling will occur only on this object. "), this);
    laLayer = new QLabel(QStringLiteral("Note: No object is selected, so sub sampling will occur on the entire layer"),
                         this);
    // Decided once, when the form is built; ApplyClick looks at the active object again on each
    // click.
    const bool object = View->Edit()->ActiveObject() != nullptr;
    laObject->setVisible(object);
    laLayer->setVisible(!object);
    outer->addWidget(laObject);
    outer->addWidget(laLayer);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnApply = new QPushButton(QStringLiteral("&Sub Sample"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnApply->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->addWidget(btnApply);
    buttons->addWidget(btnClose);
    outer->addLayout(buttons);
    connect(btnApply, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ApplyClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

void TMapSubSampleForm::ApplyClick()
{
    TMapObject *object = FView->Edit()->ActiveObject();
    // Deselected before thinning, so the editor does not hold an object that may not outlast it.
    // For the same reason the ID is read beforehand, and the object is selected again only if a
    // lookup by that ID still finds it.
    FView->Edit()->SetActiveObject(nullptr);
    const double percent = udPercent->value();
    int removed = 0;
    if (object) {
        const int id = object->GetID();
        removed = MapUtil::SubSampleObject(object, percent);
        if (TMapObject *still = TMapManager::Instance()->FindObjectID(id))
            FView->Edit()->SetActiveObject(still);
    } else if (TMapLayer *layer = FView->Edit()->ActiveLayer()) {
        // Reached only without an active object. If there is no active layer either, nothing is
        // thinned and the message reports 0 points.
        removed = MapUtil::SubSampleLayer(layer, percent);
    }
    FView->InvalidateMap();
    AppHooks::ShowMessage(QString::number(removed) + QStringLiteral(" points removed.."));
}
