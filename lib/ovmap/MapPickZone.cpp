/*
 * Lets the user pick a map zone by clicking a picture or typing a number. The configured region
 * decides which picture is shown, which click rule applies and which default is offered. A click
 * only sets the spin box, and that box is the single source of the result, so a typed value and a
 * clicked one are treated alike.
 */
#include "lib/ovmap/MapPickZone.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapSettings.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

// The library is linked statically, so its embedded files are registered before their first use (outside any
// namespace, as the registration needs).
static void InitZoneResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(ovmap);
        return true;
    }();
    Q_UNUSED(done);
}

namespace {

const QString Australian = QStringLiteral("Australia and New Zealand");

QString Region()
{
    try {
        return ConfigFiler::GetConfigString(3, QStringLiteral("DefRegion"), Australian);
    } catch (const std::exception &) {
        // A setting that cannot be read counts as the default region, so the dialog still opens.
        return Australian;
    }
}

// Plain drawings shipped with the program, made to the geometry the click rules assume: Australia in eight strips
// for zones 49 to 56, Canada's zones as strips around the pole point (319.5, -53.5), the USA with its zones.
QImage ZonePicture(TZoneMap Map)
{
    // The registration must come first, as the image paths are found only among registered
    // resources.
    InitZoneResources();
    static const char *const names[] = {":/vek/map/ZoneAustralia.png", ":/vek/map/ZoneCanada.png",
                                        ":/vek/map/ZoneUSA.png"};
    // The value of Map indexes the array, so the file names must stay in the order of the TZoneMap
    // values.
    return QImage(QLatin1String(names[Map]));
}

class TZonePicture : public QLabel {
public:
    explicit TZonePicture(TPickZoneForm *Form) : QLabel(Form), FForm(Form) {}

protected:
    void mousePressEvent(QMouseEvent *E) override
    {
        // The position is relative to the label, which is fixed at the image's size, so it serves
        // directly as picture coordinates.
        const QPoint at = E->position().toPoint();
        AppHooks::Guarded([&] { FForm->PictureClick(at.x(), at.y()); });
    }

private:
    TPickZoneForm *FForm;
};

} // namespace

TPickZoneForm::TPickZoneForm(QWidget *Parent) : QDialog(Parent)
{
    const QString region = Region();
    // Any region that is neither of the two named ones gets the USA picture.
    ZoneMap = region == Australian ? zmAustralia : region == QLatin1String("Canada") ? zmCanada : zmUSA;
    auto *picture = new TZonePicture(this);
    const QImage image = ZonePicture(ZoneMap);
    picture->setPixmap(QPixmap::fromImage(image));
    picture->setFixedSize(image.size());
    Picture = picture;
    auto *body = new QVBoxLayout;
    body->addWidget(picture);
    auto *note =
        new QLabel(QStringLiteral("Eastings for each Zone range from around 200,000 to 800,000, so if your farm "
                                  "is on a boundary, you can get an indication of which zone by the values of "
                                  "your Eastings in your existing map."),
                   this);
    note->setWordWrap(true);
    body->addWidget(note);
    auto *row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Selected Zone:"), this));
    edZone = new QSpinBox(this);
    edZone->setRange(0, 61);
    // Without a stored zone the box starts at 50 for Australia and 11 elsewhere. A stored value
    // outside 0 to 61 is clamped by the range set above, so the range has to be set first.
    edZone->setValue(MapSettings::ConfigInteger(QStringLiteral("LastSelectedZone"), ZoneMap == zmAustralia ? 50 : 11));
    row->addWidget(edZone);
    row->addStretch();
    body->addLayout(row);
    btnOK = MapDialogFrame::Build(this, QStringLiteral("Zone Selection"), QStringLiteral("Zone Selection"), body, 0).OK;
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(image.width() + 19, image.height() + 106);
}

void TPickZoneForm::PictureClick(int X, int Y)
{
    if (ZoneMap == zmAustralia)
        edZone->setValue(X / (width() / 8) + 49);
    else if (ZoneMap == zmCanada)
        edZone->setValue(MapPickZone::CanadaZone(X, Y));
}

namespace MapPickZone {

int CanadaZone(double X, double Y)
{
    double dx = X - 319.5;
    // An x of exactly 319.5 would divide by zero; the tiny value gives an angle of practically 90
    // degrees instead.
    if (dx == 0)
        dx = 1e-11;
    const double dy = -53.5 - Y;
    // The zone follows from the direction of the click as seen from the pole point, not from its
    // distance. For (100, 300) atan gives about 58.2 degrees, v is about 124.4, and floor(55.6 /
    // 6) + 1 = 10.
    double v = (6.3275 - std::atan(dy / dx)) * 180 / 3.1415926526 - 180;
    // atan repeats every half turn, so clicks right of the pole point come out 180 too high. For
    // (540, 300) v is about 240.6, which folds to 60.6 and gives zone 20; straight below the pole
    // both sides meet in zone 15.
    if (v > 180)
        v -= 180;
    return int(std::floor((180 - v) / 6)) + 1;
}

int ShowPickZoneDlg()
{
    TPickZoneForm form;
    // -1 marks Cancel because 0 is a value the spin box can hold.
    return form.exec() == QDialog::Accepted ? form.edZone->value() : -1;
}

} // namespace MapPickZone
