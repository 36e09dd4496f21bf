#include "lib/ovmap/MapPickZone.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapGlobal.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString Australian = QStringLiteral("Australia and New Zealand");

QString Region()
{
    try {
        return ConfigFiler::GetConfigString(3, QStringLiteral("DefRegion"), Australian);
    } catch (const std::exception &) {
        return Australian;
    }
}

// Plain drawings made to the geometry the click rules assume: Australia in eight strips for zones 49 to 56,
// Canada's zones as strips around the pole point (319.5, -53.5), the USA with its zones 10 to 19.
QImage ZonePicture(TZoneMap Map)
{
    if (Map == zmAustralia) {
        QImage image(400, 260, QImage::Format_RGB32);
        image.fill(QColor(200, 225, 255));
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPolygonF outline{{60, 120},  {120, 70},  {180, 80},  {200, 40},  {230, 70},
                                {250, 30},  {280, 90},  {330, 150}, {320, 210}, {280, 240},
                                {240, 230}, {200, 200}, {150, 190}, {90, 210},  {55, 190}};
        p.setBrush(QColor(230, 210, 160));
        p.setPen(Qt::darkGray);
        p.drawPolygon(outline);
        const int strip = (400 + 19) / 8;
        p.setPen(Qt::black);
        for (int i = 0; i < 8; ++i) {
            p.drawLine(i * strip, 0, i * strip, 260);
            p.drawText(QRect(i * strip, 5, strip, 20), Qt::AlignCenter, QString::number(49 + i));
        }
        return image;
    }
    if (Map == zmCanada) {
        QImage image(640, 300, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const int zone = MapPickZone::CanadaZone(x, y);
                image.setPixel(x, y, zone % 2 ? qRgb(235, 225, 200) : qRgb(215, 235, 200));
            }
        QPainter p(&image);
        p.setPen(Qt::black);
        for (int x = 10; x < 640; x += 40)
            p.drawText(QRect(x - 20, 275, 40, 20), Qt::AlignCenter, QString::number(MapPickZone::CanadaZone(x, 285)));
        return image;
    }
    QImage image(500, 260, QImage::Format_RGB32);
    image.fill(QColor(230, 220, 190));
    QPainter p(&image);
    p.setPen(Qt::black);
    for (int i = 0; i < 10; ++i) {
        p.drawLine(i * 50, 0, i * 50, 260);
        p.drawText(QRect(i * 50, 5, 50, 20), Qt::AlignCenter, QString::number(10 + i));
    }
    return image;
}

class TZonePicture : public QLabel {
public:
    explicit TZonePicture(TPickZoneForm *Form) : QLabel(Form), FForm(Form) {}

protected:
    void mousePressEvent(QMouseEvent *E) override
    {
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
    edZone->setValue(MapGlobal::ConfigInteger(QStringLiteral("LastSelectedZone"), ZoneMap == zmAustralia ? 50 : 11));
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
    if (dx == 0)
        dx = 1e-11;
    const double dy = -53.5 - Y;
    double v = (6.3275 - std::atan(dy / dx)) * 180 / 3.1415926526 - 180;
    if (v > 180)
        v -= 180;
    return int(std::floor((180 - v) / 6)) + 1;
}

int ShowPickZoneDlg()
{
    TPickZoneForm form;
    return form.exec() == QDialog::Accepted ? form.edZone->value() : -1;
}

} // namespace MapPickZone
