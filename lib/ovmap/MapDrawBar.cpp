#include "lib/ovmap/MapDrawBar.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmapbase/MapSettings.h"
#include "lib/ovmap/MapLayerManager.h"
#include "lib/ovmap/MapPickStyle.h"
#include "lib/ovmap/MapView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString TopKey = QStringLiteral("MA_DrawToolTop");
const QString LeftKey = QStringLiteral("MA_DrawToolLeft");

TMapDrawBarForm *&TheForm()
{
    static TMapDrawBarForm *form = nullptr;
    return form;
}

using MapDrawBar::TToolEntry;

const QList<TToolEntry> Tools = {
    {5, "Map Panning Tool", "Pan"}, {99, "Object Selector", "Sel"}, {100, "Insert Points", "+Pt"},
    {101, "Delete Points", "-Pt"},  {102, "Move Points", "MvPt"},   {103, "Create Object", "New"},
    {104, "Delete Object", "Del"},  {105, "Measure Tool", "Meas"},  {106, "Information tool", "Info"}};

const QList<TToolEntry> Objects = {{2001, "Polygon", "Poly"},
                                   {2017, "Draw a hole inside a polygon", "Hole"},
                                   {2018, "Add an additional polygon to existing polygon(s)", "Add"},
                                   {2004, "Circle", "Circ"},
                                   {2011, "Rectangle", "Rect"},
                                   {2002, "Line", "Line"},
                                   {2006, "Label", "Lbl"},
                                   {2005, "Symbol", "Sym"},
                                   {2003, "Point", "Pt"}};

// The style sample of a view's edit state.
class TSampleBox : public QWidget {
public:
    TSampleBox(QWidget *Parent, std::function<TMapView *()> View) : QWidget(Parent), FView(std::move(View))
    {
        setFixedSize(48, 28);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        AppHooks::Guarded([&] {
            if (TMapView *view = FView())
                MapDrawBar::PaintStyleSample(view, p, rect());
        });
    }

private:
    std::function<TMapView *()> FView;
};

} // namespace

TMapDrawBarForm::TMapDrawBarForm(QWidget *Parent) : QWidget(Parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("MapDrawBarForm"));
    setWindowTitle(QStringLiteral("Drawing Tools"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    ToolBar1 = MapDrawBar::ToolBar(this, "ToolBar1", Tools, 5, [this](int Tag) { ToolClick(Tag); });
    ToolBar2 = MapDrawBar::ToolBar(this, "ToolBar2", Objects, 2001, [this](int Tag) { ObjectClick(Tag); });
    layout->addWidget(ToolBar1);
    layout->addWidget(ToolBar2);
    for (const int hidden : {106, 2018})
        Button(hidden)->hide();

    auto *styleRow = new QHBoxLayout;
    btnStyle = new QToolButton(this);
    btnStyle->setText(QStringLiteral("Style"));
    btnStyle->setToolTip(QStringLiteral("Show the Style dialog for current object type"));
    pnSample = MapDrawBar::StyleSample(this, [this] { return FView.data(); });
    btnLayers = new QToolButton(this);
    btnLayers->setText(QStringLiteral("Layers"));
    btnLayers->setToolTip(QStringLiteral("Show the Layer Manager"));
    styleRow->addWidget(btnStyle);
    styleRow->addWidget(pnSample);
    styleRow->addWidget(btnLayers);
    styleRow->addWidget(new QLabel(QStringLiteral("Snap:"), this));
    rbSnapOff = new QRadioButton(QStringLiteral("Off"), this);
    rbSnapOff->setToolTip(QStringLiteral("Turns of snapping"));
    rbSnapFine = new QRadioButton(QStringLiteral("Fine"), this);
    rbSnapCoarse = new QRadioButton(QStringLiteral("Coarse"), this);
    rbSnapOff->setChecked(true);
    for (QRadioButton *snap : {rbSnapFine, rbSnapCoarse})
        snap->setToolTip(QStringLiteral("Will snap new points to an existing point"));
    const std::pair<QRadioButton *, int> snaps[] = {{rbSnapOff, 0}, {rbSnapFine, 1}, {rbSnapCoarse, 3}};
    for (const auto &[radio, tag] : snaps) {
        styleRow->addWidget(radio);
        const int t = tag;
        connect(radio, &QRadioButton::clicked, this, [this, t] { AppHooks::Guarded([&] { SnapClick(t); }); });
    }
    cbShowPoints = new QCheckBox(QStringLiteral("Show Points?"), this);
    cbShowPoints->setToolTip(QStringLiteral("Highlight points that can be snapped to"));
    cbShowPoints->setChecked(true);
    styleRow->addWidget(cbShowPoints);
    layout->addLayout(styleRow);
    auto *layerRow = new QHBoxLayout;
    layerRow->addWidget(new QLabel(QStringLiteral("Layer:"), this));
    pnLayer = new QLabel(this);
    QFont bold = pnLayer->font();
    bold.setBold(true);
    pnLayer->setFont(bold);
    pnLayer->setFrameShape(QFrame::Panel);
    pnLayer->setFrameShadow(QFrame::Sunken);
    layerRow->addWidget(pnLayer, 1);
    layout->addLayout(layerRow);
    laHint = new QLabel(this);
    laHint->setObjectName(QStringLiteral("laHint"));
    laHint->setWordWrap(true);
    layout->addWidget(laHint);
    // The view presses the buttons too (its edit mode changes as a drawing ends): the hint follows them.
    for (QWidget *bar : {ToolBar1, ToolBar2})
        for (QToolButton *button : bar->findChildren<QToolButton *>())
            connect(button, &QToolButton::toggled, this, [this](bool On) {
                if (On)
                    UpdateHint();
            });
    UpdateHint();
    connect(btnStyle, &QToolButton::clicked, this, [this] { AppHooks::Guarded([this] { StyleClick(); }); });
    connect(btnLayers, &QToolButton::clicked, this, [this] { AppHooks::Guarded([this] { LayersClick(); }); });
    connect(cbShowPoints, &QCheckBox::clicked, this, [this](bool On) {
        if (FView)
            FView->SetSnapShowPoints(On);
    });

    adjustSize();
    // Kept on the screen: a stored place beyond it is pulled back; a first start goes to the top right.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const int top = MapSettings::ConfigInteger(TopKey, 0);
    const int left = MapSettings::ConfigInteger(LeftKey, screen.width() - width());
    move(std::clamp(left, 0, std::max(0, screen.width() - width())),
         std::clamp(top, 0, std::max(0, screen.height() - height())));
}

TMapDrawBarForm::~TMapDrawBarForm()
{
    MapSettings::StoreConfigInteger(TopKey, y());
    MapSettings::StoreConfigInteger(LeftKey, x());
    Detach();
    if (TheForm() == this)
        TheForm() = nullptr;
}

QToolButton *TMapDrawBarForm::Button(int Tag) const
{
    for (QToolButton *button : findChildren<QToolButton *>())
        if (button->property("Tag").toInt() == Tag)
            return button;
    return nullptr;
}

void TMapDrawBarForm::Detach()
{
    if (!FView)
        return;
    FView->RemoveToolBar(ToolBar1);
    if (TMapEdit *edit = FView->Edit()) {
        edit->OnLayerChange = nullptr;
        edit->OnObjectChange = nullptr;
    }
}

void TMapDrawBarForm::AttachTo(TMapView *View)
{
    if (FView != View) {
        Detach();
        if (FView) {
            disconnect(FView, nullptr, this, nullptr);
            FView->removeEventFilter(this);
        }
        FView = View;
        // The window goes with the view it serves.
        connect(View, &QObject::destroyed, this, [this] {
            FView = nullptr;
            MapDrawBar::CloseDrawBar();
        });
        // And it closes with the window that shows the view (hidden with it, which its hide tells).
        View->installEventFilter(this);
    }
    View->AddEditToolbar(ToolBar1);
    View->SetObjectsToolbar(ToolBar2);
    View->Edit()->OnLayerChange = [this](TMapLayer *Layer) { OnLayerChange(Layer); };
    View->Edit()->OnObjectChange = [this](TMapObject *Object) { OnObjectChange(Object); };
    TMapLayer *layer = View->Edit()->ActiveLayer();
    View->Statistic(siLayerChanged, layer);
    OnLayerChange(layer);
}

bool TMapDrawBarForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // A minimised window's hide is the system's (spontaneous): the bar stays for its return.
    if (Watched == FView.data() && Event->type() == QEvent::Hide && !Event->spontaneous())
        hide();
    return QWidget::eventFilter(Watched, Event);
}

void TMapDrawBarForm::OnLayerChange(TMapLayer *Layer)
{
    pnLayer->setText(Layer ? Layer->Description() : QString());
    UpdateLayerButtons(Layer);
}

void TMapDrawBarForm::OnObjectChange(TMapObject *Object)
{
    if (Object)
        UpdateLayerButtons(Object->Layer());
    pnSample->update();
}

void TMapDrawBarForm::UpdateLayerButtons(TMapLayer *Layer)
{
    const QList<QToolButton *> buttons = ToolBar2->findChildren<QToolButton *>();
    if (!Layer) {
        for (QToolButton *button : buttons)
            button->setEnabled(false);
        return;
    }
    const int restricted = Layer->RestrictedObjectType();
    if (restricted == 0) {
        for (QToolButton *button : buttons)
            button->setEnabled(true);
        return;
    }
    const QList<int> allowed = restricted == 1 ? QList<int>{2001, 2017, 2018} : QList<int>{2000 + restricted};
    for (QToolButton *button : buttons)
        button->setEnabled(allowed.contains(button->property("Tag").toInt()));
    for (const int tag : allowed)
        if (QToolButton *button = Button(tag))
            button->setChecked(true);
    if (QToolButton *first = Button(allowed.first()))
        first->setChecked(true);
    UpdateMapViewEdit(restricted);
}

void TMapDrawBarForm::UpdateMapViewEdit(int ObjectType)
{
    if (!FView || !FView->Edit())
        return;
    MapDrawBar::SetObjectType(FView, ObjectType);
    pnSample->update();
}

void TMapDrawBarForm::ToolClick(int Tag)
{
    if (FView)
        MapDrawBar::ApplyTool(FView, Tag);
}

void TMapDrawBarForm::ObjectClick(int Tag)
{
    static const int types[] = {1, 17, 18, 4, 11, 2, 6, 5, 3};
    for (const int type : types)
        if (Tag == 2000 + type) {
            UpdateMapViewEdit(type);
            return;
        }
    throw Exception(QStringLiteral("Unknown object type selected."));
}

void TMapDrawBarForm::UpdateHint()
{
    const auto pressed = [](QWidget *Bar) {
        for (QToolButton *button : Bar->findChildren<QToolButton *>())
            if (button->isChecked())
                return button->property("Tag").toInt();
        return 0;
    };
    static const QHash<int, QString> drawing = {
        {2001, QStringLiteral("Click each corner of the polygon, then right-click to finish it.")},
        {2017, QStringLiteral("Click each corner of the hole inside a polygon, then right-click to finish it.")},
        {2018, QStringLiteral("Click each corner of the new part beside a polygon, then right-click to finish it.")},
        {2004, QStringLiteral("Click the centre, then a point on the circle: the second click finishes it.")},
        {2011, QStringLiteral("Click one corner, then the opposite corner: the second click finishes it.")},
        {2002, QStringLiteral("Click each point of the line, then right-click to finish it.")},
        {2006, QStringLiteral("Click where the label goes, then type its text.")},
        {2005, QStringLiteral("Click where the symbol goes.")},
        {2003, QStringLiteral("Click where the point goes.")}};
    static const QHash<int, QString> tools = {
        {5, QStringLiteral("Drag the map to move it; right-drag a box to zoom into it.")},
        {99, QStringLiteral("Click an object to select it.")},
        {100, QStringLiteral("Click on a side of the selected object to insert a point there.")},
        {101, QStringLiteral("Click a point of the selected object to delete it.")},
        {102, QStringLiteral("Drag a point of the selected object to move it.")},
        {105, QStringLiteral("Click each point to measure to; right-click to end the measurement.")}};
    const int tool = pressed(ToolBar1);
    laHint->setText(tool == 103 ? drawing.value(pressed(ToolBar2)) : tools.value(tool));
}

void TMapDrawBarForm::StyleClick()
{
    if (FView && FView->Edit())
        MapDrawBar::EditViewStyle(FView);
    pnSample->update();
}

void TMapDrawBarForm::LayersClick()
{
    if (!FView)
        return;
    TMapLayer *layer = FView->Edit()->ActiveLayer();
    const auto &choose = MapViewDialogs().ChooseLayer;
    if (choose && choose(FView, nullptr, 0, layer)) {
        FView->InvalidateMap();
        FView->Edit()->SetActiveLayer(layer);
    }
}

void TMapDrawBarForm::SnapClick(int Tag)
{
    if (!FView)
        return;
    FView->SnapStyle = ssSnapToVisiblePoints;
    FView->InvalidateMap();
    if (Tag == 0)
        FView->SnapStyle = ssNone;
    else
        FView->SetSnapMode(Tag == 1 ? smFine : smCourse);
}

void TMapDrawBarForm::closeEvent(QCloseEvent *Event)
{
    if (FView && FView->Edit())
        AppHooks::Guarded([this] { FView->Edit()->SetEditMode(emSelectObject); });
    if (FView)
        FView->RemoveToolBar(ToolBar1);
    Event->ignore();
    hide();
}

namespace MapDrawBar {

QWidget *ToolBar(QWidget *Parent, const char *Name, const QList<TToolEntry> &Entries, int Pressed,
                 const std::function<void(int Tag)> &Click)
{
    auto *bar = new QWidget(Parent);
    bar->setObjectName(QLatin1String(Name));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    auto *group = new QButtonGroup(bar);
    for (const TToolEntry &e : Entries) {
        auto *button = new QToolButton(bar);
        button->setText(QLatin1String(e.Text));
        button->setToolTip(QLatin1String(e.Hint));
        button->setObjectName(QStringLiteral("Tool%1").arg(e.Tag));
        button->setProperty("Tag", e.Tag);
        // Commands that act once (zooms, delete, options) do not stay down.
        button->setCheckable(!QList<int>{1, 2, 3, 4, 104, 300}.contains(e.Tag));
        button->setChecked(e.Tag == Pressed);
        group->addButton(button);
        layout->addWidget(button);
        const int tag = e.Tag;
        QObject::connect(button, &QToolButton::clicked, Parent,
                         [Click, tag] { AppHooks::Guarded([&] { Click(tag); }); });
    }
    return bar;
}

void ApplyTool(TMapView *View, int Tag)
{
    static const std::pair<int, TMapEditMode> modes[] = {
        {5, emDragMap},     {99, emSelectObject},  {100, emInsertPoint},     {101, emDeletePoint},
        {102, emMovePoint}, {103, emCreateObject}, {105, emMeasureDistance}, {106, emInformation}};
    TMapEdit *edit = View->Edit();
    if (Tag == 104) {
        edit->DeleteActiveObject(false);
        return;
    }
    for (const auto &[tag, mode] : modes)
        if (tag == Tag)
            edit->SetEditMode(mode);
}

void SetObjectType(TMapView *View, int ObjectType)
{
    TMapEdit *edit = View->Edit();
    edit->SetObjectType(ObjectType);
    if (TMapLayer *layer = edit->ActiveLayer())
        layer->LastObjectType = ObjectType;
    else if (edit->ActiveObject() && edit->ActiveObject()->Layer())
        edit->ActiveObject()->Layer()->LastObjectType = ObjectType;
}

void EditViewStyle(TMapView *View)
{
    TMapEdit *edit = View->Edit();
    const TMapCoordSystem system = View->Maps().Count() > 0 ? View->GetDefaultMap()->CoordSystem : mcWGS84;
    if (TMapObject *object = edit->ActiveObject()) {
        const QRect before = View->GetObjectRect(object);
        const int result = MapPickStyle::EditObjectStyle(object, system, edit->Selection);
        if (result == 1) {
            View->InvalidateMapAtRect(before);
            View->InvalidateMapAtObject(object);
        } else if (result > 1) {
            View->InvalidateMap();
        }
        if (result > 0) {
            edit->Style = object->Style();
            if (object->Layer())
                object->Layer()->DefaultStyle = object->Style();
        }
        return;
    }
    const int result = MapPickStyle::EditStyle(edit->Style, edit->ObjectType(), system, edit->Selection);
    if (result > 0 && edit->ActiveLayer())
        edit->ActiveLayer()->DefaultStyle = edit->Style;
    View->InvalidateMap();
}

QWidget *StyleSample(QWidget *Parent, const std::function<TMapView *()> &View)
{
    return new TSampleBox(Parent, View);
}

void PaintStyleSample(TMapView *View, QPainter &Painter, const QRect &Rect)
{
    TMapEdit *edit = View->Edit();
    if (!edit)
        return;
    if (TMapObject *object = edit->ActiveObject())
        MapPickStyle::DrawStyle(Painter, Rect, object->Style(), object->ObjectType);
    else
        MapPickStyle::DrawStyle(Painter, Rect, edit->Style, edit->ObjectType());
}

TMapDrawBarForm *MapDrawBarForm()
{
    return TheForm();
}

void ShowDrawBar(TMapView *View, bool Show)
{
    if (!TheForm())
        TheForm() = new TMapDrawBarForm();
    TMapDrawBarForm *form = TheForm();
    form->setVisible(Show);
    if (Show)
        form->pnSample->update();
    form->AttachTo(View);
}

void CloseDrawBar()
{
    delete TheForm();
    TheForm() = nullptr;
}

} // namespace MapDrawBar
