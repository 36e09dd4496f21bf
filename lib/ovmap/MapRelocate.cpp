/*
 * Moves and turns a group of map objects together while a modal dialog shows the result in the
 * view. ShowMapRelocateDlg takes the active rectangle, collects the objects inside it, sets the
 * westernmost vertex as the pivot and only then runs the form. The boxes hold totals measured from
 * the start; ApplyClick subtracts what AppliedE, AppliedN and AppliedAngle already record and
 * gives RelocateMap the difference. RelocateMap changes the vertices themselves, so Cancel has to
 * write back the snapshot taken in the constructor.
 */
#include "lib/ovmap/MapRelocate.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapUpDown.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int RectangleType = 11;

// An edit box with its up-down control: the arrows step the box's number by one within Min and Max.
QLineEdit *NumberBox(QGridLayout *Grid, int Row, const QString &Caption, const QString &Unit, int Min, int Max,
                     QWidget *Parent)
{
    Grid->addWidget(new QLabel(Caption, Parent), Row, 0);
    auto *edit = new QLineEdit(QStringLiteral("0"), Parent);
    edit->setMaximumWidth(90);
    auto *updown = new TMapUpDown(Min, Max, Parent);
    // The box may hold a fraction. The comparison is by number, so a text that already has the
    // arrows' value, such as 5.0 for 5, is not rewritten.
    QObject::connect(updown, &QSpinBox::valueChanged, edit, [edit](int Value) {
        if (edit->text().toDouble() != Value)
            edit->setText(QString::number(Value));
    });
    QObject::connect(edit, &QLineEdit::textChanged, updown, [updown](const QString &Text) {
        // Without the blocker the control would answer with its own whole number and overwrite the
        // typing: 12.5 sets the control to 12, which would come back into the box as 12. With it
        // the box keeps 12.5, and the next step up gives 13.
        const QSignalBlocker quiet(updown);
        updown->setValue(int(Text.toDouble()));
    });
    auto *box = new QHBoxLayout;
    box->setSpacing(0);
    box->addWidget(edit);
    box->addWidget(updown);
    Grid->addLayout(box, Row, 1);
    if (!Unit.isEmpty())
        Grid->addWidget(new QLabel(Unit, Parent), Row, 2);
    return edit;
}

// The unit's programming preconditions.
void Assert(bool Condition, const QString &Message)
{
    if (!Condition)
        throw EAssertionFailed(Message);
}

// Objects of these three types are only shifted in RelocateMap; their vertices take no part in the
// rotation.
bool Turns(int ObjectType)
{
    return ObjectType != 4 && ObjectType != 10 && ObjectType != RectangleType;
}

} // namespace

TMapRelocateForm::TMapRelocateForm(TMapView *MapView, const QList<TMapObject *> &Candidates, QWidget *Parent)
    : QDialog(Parent), FView(MapView), FCandidates(Candidates)
{
    setObjectName(QStringLiteral("MapRelocateForm"));
    setWindowTitle(QStringLiteral("Map Relocate"));
    auto *outer = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    Edit1 = NumberBox(grid, 0, QStringLiteral("East/West Offset from original location:"),
                      QStringLiteral("m    East is +"), -30000, 30000, this);
    Edit2 = NumberBox(grid, 1, QStringLiteral("North/South Offset from original location:"),
                      QStringLiteral("m    North is +"), -30000, 30000, this);
    Edit3 = NumberBox(grid, 2, QStringLiteral("Clockwise Rotation (0.00-360.00):"), QString(), -360, 360, this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit3->setObjectName(QStringLiteral("Edit3"));
    grid->addWidget(new QLabel(QStringLiteral("(Rotation relative to left most point of valid objects)"), this), 3, 0,
                    1, 3);
    outer->addLayout(grid);
    cbUpdate = new QCheckBox(QStringLiteral("Instant update when values change"), this);
    cbUpdate->setObjectName(QStringLiteral("cbUpdate"));
    cbUpdate->setChecked(true);
    outer->addWidget(cbUpdate);
    laHowMany = new QLabel(QStringLiteral("(%1 objects)").arg(FCandidates.size()), this);
    laHowMany->setObjectName(QStringLiteral("laHowMany"));
    outer->addWidget(laHowMany);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnApply = new QPushButton(QStringLiteral("&Apply"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnOK->setDefault(true);
    for (QPushButton *b : {btnApply, btnOK, btnCancel})
        buttons->addWidget(b);
    outer->addLayout(buttons);
    // Connected after the boxes have received their starting 0, so building the form moves
    // nothing. FApplying stops the loop that would arise when ApplyClick itself writes a 0 into an
    // empty box.
    for (QLineEdit *edit : {Edit1, Edit2, Edit3})
        connect(edit, &QLineEdit::textChanged, this, [this] {
            if (cbUpdate->isChecked() && !FApplying)
                AppHooks::Guarded([this] { ApplyClick(); });
        });
    connect(btnApply, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ApplyClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { CancelClick(); }); });
    move(0, 0);
    for (const TMapObject *object : FCandidates) {
        // Kept in the map's own coordinates and in the order of FCandidates, so that CancelClick
        // can pair both lists by index and needs no conversion.
        std::vector<QPointF> start;
        for (int i = 0; i < object->PointCount(); ++i)
            start.emplace_back(object->Point(i)->GetX(), object->Point(i)->GetY());
        FOriginals.push_back(std::move(start));
    }
}

// Works on the vertices as they stand now, not on the snapshot, so each call builds on the one
// before. The three Applied totals grow only after all candidates are done, and the next
// difference in ApplyClick depends on them.
void TMapRelocateForm::RelocateMap(double DEast, double DNorth, double DAngle)
{
    TMapWaitCursor hourglass;
    const double a = DAngle * M_PI / 180;
    const TMapCoordSystem system = FView->CoordSystem();
    for (TMapObject *object : FCandidates) {
        const bool turn = Turns(object->ObjectType);
        for (int i = 0; i < object->PointCount(); ++i) {
            TMapPoint *point = object->Point(i);
            double e = 0, n = 0, zone = 0;
            // The offsets are metres, so each vertex goes through MGA94 and back. The zone
            // returned here is handed to the conversion back, because an easting has a meaning
            // only within its zone.
            MapCoords::ConvertCoords(system, point->GetX(), point->GetY(), -1, mcMGA94, e, n, zone);
            // The shift applied so far is taken off first, so that the turn is about the pivot
            // where it lay at the start; afterwards old and new shift are added together. With a
            // pivot at 1000, 50 applied and a vertex now at 1060, the vertex counts as 1010; a
            // further 20 east without a turn puts it at 1080.
            e -= AppliedE;
            n -= AppliedN;
            if (turn) {
                const double de = e - CentreE, dn = n - CentreN;
                e = CentreE + std::cos(a) * de - std::sin(a) * dn;
                n = CentreN + std::cos(a) * dn + std::sin(a) * de;
            }
            e += AppliedE + DEast;
            n += AppliedN + DNorth;
            double x = 0, y = 0, back = 0;
            MapCoords::ConvertCoords(mcMGA94, e, n, zone, system, x, y, back);
            point->SetX(x);
            point->SetY(y);
        }
        object->UpdateBounds();
    }
    AppliedE += DEast;
    AppliedN += DNorth;
    AppliedAngle += DAngle;
    FView->InvalidateMap();
}

// Changing a box from 100 to 150 moves the objects by 50, and a second call with the same texts
// passes three zeros. All three numbers are read before anything moves, so a text that is not a
// number leaves the map as it was.
void TMapRelocateForm::ApplyClick()
{
    const QScopedValueRollback<bool> busy(FApplying, true);
    try {
        // An emptied box counts as no movement. The 0 is written into the box, which fires
        // textChanged while FApplying is set.
        for (QLineEdit *edit : {Edit1, Edit2, Edit3})
            if (edit->text().trimmed().isEmpty())
                edit->setText(QStringLiteral("0"));
        const double east = SysUtils::StrToFloat(Edit1->text()), north = SysUtils::StrToFloat(Edit2->text()),
                     angle = SysUtils::StrToFloat(Edit3->text());
        RelocateMap(east - AppliedE, north - AppliedN, angle - AppliedAngle);
    } catch (...) {
        // A half-typed number or a point the map refuses: what was done stays.
    }
}

void TMapRelocateForm::OKClick()
{
    // Needed when instant update is off, or when a change has not been applied yet. ApplyClick
    // swallows its exceptions, so the dialog closes with OK even if the last text could not be
    // read.
    ApplyClick();
    accept();
}

void TMapRelocateForm::CancelClick()
{
    // The vertices as they were at the start: undoing the moves by arithmetic would leave rounding behind.
    if (AppliedE != 0 || AppliedN != 0 || AppliedAngle != 0) {
        TMapWaitCursor hourglass;
        for (int i = 0; i < FCandidates.size(); ++i) {
            TMapObject *object = FCandidates[i];
            const std::vector<QPointF> &start = FOriginals[size_t(i)];
            // The second limit keeps the index within the snapshot should an object have gained
            // vertices since the form was built.
            for (int j = 0; j < object->PointCount() && j < int(start.size()); ++j) {
                object->Point(j)->SetX(start[size_t(j)].x());
                object->Point(j)->SetY(start[size_t(j)].y());
            }
            object->UpdateBounds();
        }
        // The totals must match the vertices again: with old values left here, a later ApplyClick
        // would work out its difference from a shift that is no longer there.
        AppliedE = AppliedN = AppliedAngle = 0;
        FView->InvalidateMap();
    }
    reject();
}

namespace MapRelocate {

// Goes through the visible layers of the view and tests each object against the rectangle's
// bounds. The caller must pass a view and an object of the rectangle type; otherwise
// EAssertionFailed is thrown.
QList<TMapObject *> CollectCandidates(TMapView *MapView, TMapObject *Rectangle)
{
    Assert(MapView != nullptr, QStringLiteral("nil mapview"));
    Assert(Rectangle != nullptr, QStringLiteral("rm1"));
    Assert(Rectangle->ObjectType == RectangleType, QStringLiteral("rm2"));
    TMapWaitCursor hourglass;
    const TMapRect rect = Rectangle->BoundRect();
    QList<TMapObject *> candidates;
    for (int i = 0; i < MapView->VisibleLayerCount(); ++i) {
        const TVisibleLayer *entry = MapView->GetVisibleLayer(i);
        if (!entry->Shown || !(entry->Layer->Flags() & lfEditable))
            continue;
        for (TMapObject *object : entry->Layer->Objects()) {
            // The rectangle lies within its own bounds and would otherwise move along with its
            // contents. Objects without vertices are dropped because the test below reads
            // Point(0), and because the pivot search counts on at least one vertex.
            if (object == Rectangle || !(object->Flags() & ofInMemory) || object->PointCount() == 0)
                continue;
            const bool inside = object->ObjectType == 3
                                    ? MapCoords::IsLogPtInRect({object->Point(0)->GetX(), object->Point(0)->GetY()},
                                                               rect)
                                    : MapCoords::IsRectInside(object->BoundRect(), rect);
            if (inside)
                candidates << object;
        }
    }
    return candidates;
}

// False comes back for a refusal, a missing or wrong selection and Cancel; an empty rectangle
// raises an exception instead. The user's selection is read only after the question has been
// answered with Yes.
bool ShowMapRelocateDlg(TMapView *MapView)
{
    Assert(MapView != nullptr, QStringLiteral("nil mapview"));
    if (AppHooks::AskYesNoCancel(
            QStringLiteral("The relocate function enables you to relocate multiple map objects.\r\rTo achieve this, "
                           "first draw or choose a rectangle that surrounds all the objects that you want to "
                           "move.\rOnly visible objects entirely inside the rectangle on non-locked layers will be "
                           "affected.\r\rOk to proceed?")) != TAppAnswer::Yes)
        return false;
    TMapObject *rectangle = MapView->Edit()->ActiveObject();
    if (!rectangle) {
        AppHooks::ShowMessage(QStringLiteral("You need to select an object first..."));
        return false;
    }
    if (rectangle->ObjectType != RectangleType) {
        AppHooks::ShowMessage(QStringLiteral("Selected object is not a rectangle!?"));
        return false;
    }
    const QList<TMapObject *> candidates = CollectCandidates(MapView, rectangle);
    if (candidates.isEmpty())
        throw Exception(QStringLiteral("No objects within rectangle!"));
    TMapRelocateForm form(MapView, candidates);
    // Candidates are not empty and each has a vertex, so the pivot is set before exec, as
    // RelocateMap needs. Westernmost is judged by the MGA94 easting, not by the map's own x. On
    // equal eastings the vertex found first stays.
    bool first = true;
    for (TMapObject *object : candidates)
        for (int i = 0; i < object->PointCount(); ++i) {
            double e = 0, n = 0, zone = 0;
            MapCoords::ConvertCoords(MapView->CoordSystem(), object->Point(i)->GetX(), object->Point(i)->GetY(), -1,
                                     mcMGA94, e, n, zone);
            if (first || e < form.CentreE) {
                form.CentreE = e;
                form.CentreN = n;
                first = false;
            }
        }
    return form.exec() == QDialog::Accepted;
}

} // namespace MapRelocate
