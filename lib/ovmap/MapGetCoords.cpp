/*
 * Turns typed grid figures or angles into one location. The constructor builds both tab pages and
 * restores the last choices, Prefill fills the grid page, and OKClick converts whichever page is
 * open into X, Y and Z, which the Show functions copy out only after acceptance. On the angle page
 * the box texts are the input, while Lat and Lng keep the last decoded values with their signs.
 * FormatChange links the two: it decodes by FShownFormat and rewrites the boxes in the chosen
 * notation, so FShownFormat must match what the boxes show. The character positions it reads come
 * from the masks, so both must change together.
 */
#include "lib/ovmap/MapGetCoords.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapSettings.h"
#include "lib/ovmap/MapPickZone.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The values stored under these keys are list and page indexes, so reordering the lists below
// changes what a stored number selects.
const QString GeogKey = QStringLiteral("MapGeogCoordSys");
const QString FormatKey = QStringLiteral("MapCoordSysFormat");
const QString GridKey = QStringLiteral("MapGridCoordSys");
const QString PageKey = QStringLiteral("GCF_Page");

// Indexed by the current row of GridSystem. The clamp to 0..4 in the constructor has to follow the
// length of this list, and its default of 1 selects mcMGA94.
constexpr TMapCoordSystem GridChoices[] = {mcAMG84, mcMGA94, mcNZMG, mcUTM, mcNZTM};
constexpr TMapCoordSystem DatumChoices[] = {mcWGS84, mcGDA94};

struct TMasks {
    const char *Latitude, *Longitude;
};
// Rows are in the order of cbCoordFormat. In a Qt input mask # stands for an optional digit or
// sign, so a box can be left partly blank. Longitude has one more leading digit, which moves the
// later fields one place right: minutes are characters 5-6 of a latitude but 6-7 of a longitude.
constexpr TMasks Masks[] = {{"##\u00B0 ##' ##.### \"", "###\u00B0 ##' ##.### \""},
                            {"##\u00B0 ##.######'", "###\u00B0 ##.######'"},
                            {"##.######", "###.######"}};

// A negative result means that no zone was picked, while 0 counts as a zone. Zone is overwritten
// in both cases, so callers must go by the return value.
MapGetCoords::TZonePicker DefaultZonePicker()
{
    return [](TMapCoordSystem, int &Zone) {
        Zone = MapPickZone::ShowPickZoneDlg();
        return Zone >= 0;
    };
}

MapGetCoords::TZonePicker &ZonePicker()
{
    static MapGetCoords::TZonePicker picker = DefaultZonePicker();
    return picker;
}

// Characters From to To (1-based, as the masks number them) of a box, blanks as spaces.
QString Chars(const QLineEdit *Box, int From, int To)
{
    // displayText() keeps the blanks of the mask; text() drops them, which would shift every later
    // character away from its mask position.
    QString text = Box->displayText();
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    return text.mid(From - 1, To - From + 1);
}

// True for any character other than the mask's blanks and punctuation, so a lone sign counts as
// well as a digit.
bool HasDigits(const QLineEdit *Box)
{
    for (const QChar c : Box->displayText())
        if (!QStringLiteral("_\u00B0' .\"").contains(c))
            return true;
    return false;
}

// Blank or malformed text counts as 0, so a box with only its degrees typed decodes with zero
// minutes.
double Number(const QString &Text)
{
    bool ok = false;
    const double value = Text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

// Pads on the right because the digits follow a decimal point: "25" in six places becomes
// "250000", which divided by 1000000 is 0.25. Padding on the left would give 0.000025.
QString Filled(const QString &Text, int Digits)
{
    return Text.trimmed().leftJustified(Digits, QLatin1Char('0'), true);
}

// Whole parts truncated, the last part rounded (carried into the whole parts when it rounds up to a unit).
QString Shown(double Value, int Notation, bool Longitude)
{
    const int width = Longitude ? 3 : 2;
    // Only the magnitude is shown; the sign is carried by the W and S buttons.
    const double v = std::fabs(Value);
    // Padded with the mask's blank, so that every character keeps its place in the box.
    const auto pad = [](long long N, int W) { return QString::number(N).rightJustified(W, QLatin1Char('_')); };
    const auto zero = [](long long N, int W) { return QString::number(N).rightJustified(W, QLatin1Char('0')); };
    // 33.5125 as a latitude gives 33 degrees, 30 minutes (0.5125 * 60 = 30.75, truncated) and 1845
    // - 1800 = 45 seconds, shown as 45.000.
    if (Notation == 0) {
        long long deg = static_cast<long long>(v);
        long long min = static_cast<long long>((v - deg) * 60);
        const double sec = (v - deg) * 3600 - min * 60;
        long long whole = static_cast<long long>(sec);
        long long thousandths = std::llround((sec - whole) * 1000);
        // Seconds of 44.9996 split into 44 and 999.6 thousandths, which rounds to 1000. That does
        // not fit three places, so it becomes 45.000.
        if (thousandths == 1000) {
            thousandths = 0;
            ++whole;
        }
        return pad(deg, width) + QStringLiteral("\u00B0 ") + pad(min, 2) + QStringLiteral("' ") + pad(whole, 2) +
               QLatin1Char('.') + zero(thousandths, 3) + QStringLiteral(" \"");
    }
    // The same 33.5125 gives 30 whole minutes and 750000 millionths, shown as 30.750000.
    if (Notation == 1) {
        long long deg = static_cast<long long>(v);
        const double minutes = (v - deg) * 60;
        long long min = static_cast<long long>(minutes);
        long long millionths = std::llround((minutes - min) * 1000000);
        if (millionths == 1000000) {
            millionths = 0;
            ++min;
        }
        return pad(deg, width) + QStringLiteral("\u00B0 ") + pad(min, 2) + QLatin1Char('.') + zero(millionths, 6) +
               QLatin1Char('\'');
    }
    long long deg = static_cast<long long>(v);
    long long millionths = std::llround((v - deg) * 1000000);
    // 33.9999996 rounds to 1000000 millionths and is shown as 34.000000.
    if (millionths == 1000000) {
        millionths = 0;
        ++deg;
    }
    return pad(deg, width) + QLatin1Char('.') + zero(millionths, 6);
}

QToolButton *Toggle(const QString &Text, const QString &Hint, QWidget *Parent)
{
    auto *button = new QToolButton(Parent);
    button->setText(Text);
    button->setToolTip(Hint);
    button->setCheckable(true);
    // Auto-exclusion works among buttons with the same parent widget, so the parent decides which
    // buttons switch each other off.
    button->setAutoExclusive(true);
    return button;
}

} // namespace

TMapGetCoordsForm::TMapGetCoordsForm(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Coordinate Entry"));
    auto *layout = new QVBoxLayout(this);

    PixelPage = new QWidget(this);
    auto *pixels = new QFormLayout(PixelPage);
    edX = new QSpinBox(PixelPage);
    edY = new QSpinBox(PixelPage);
    pixels->addRow(QStringLiteral("X :"), edX);
    pixels->addRow(QStringLiteral("Y :"), edY);
    layout->addWidget(PixelPage);

    Pages = new QTabWidget(this);
    auto *grid = new QWidget(Pages);
    auto *gridForm = new QFormLayout(grid);
    Easting = new QLineEdit(grid);
    Northing = new QLineEdit(grid);
    edZone = new QLineEdit(grid);
    edZone->setMaxLength(2);
    btnZone = new QToolButton(grid);
    btnZone->setText(QStringLiteral("..."));
    btnZone->setEnabled(bool(ZonePicker()));
    laZone = new QLabel(QStringLiteral("Zone :"), grid);
    GridSystem = new QComboBox(grid);
    for (const TMapCoordSystem system : GridChoices)
        GridSystem->addItem(MapCoords::CoordSystemAsText(system));
    gridForm->addRow(QStringLiteral("Easting :"), Easting);
    gridForm->addRow(QStringLiteral("Northing :"), Northing);
    auto *zoneRow = new QHBoxLayout;
    zoneRow->addWidget(edZone);
    zoneRow->addWidget(btnZone);
    gridForm->addRow(laZone, zoneRow);
    gridForm->addRow(QStringLiteral("Grid System :"), GridSystem);
    Pages->addTab(grid, QStringLiteral("Easting + Northing"));

    auto *angles = new QWidget(Pages);
    auto *angleForm = new QFormLayout(angles);
    cbCoordFormat = new QComboBox(angles);
    cbCoordFormat->addItems({"Degrees Minutes and Seconds", "Degrees and Decimal Minutes", "Decimal Degrees"});
    Longitude = new QLineEdit(angles);
    Latitude = new QLineEdit(angles);
    btnWest = Toggle(QStringLiteral("W"), QString(), angles);
    btnEast = Toggle(QStringLiteral("E"), QString(), angles);
    btnNorth = Toggle(QStringLiteral("N"), QStringLiteral("North of Equator"), angles);
    btnSouth = Toggle(QStringLiteral("S"), QStringLiteral("South of Equator"), angles);
    btnEast->setChecked(true);
    btnSouth->setChecked(true);
    cbSystem = new QComboBox(angles);
    for (const TMapCoordSystem system : DatumChoices)
        cbSystem->addItem(MapCoords::CoordSystemAsText(system));
    angleForm->addRow(QStringLiteral("Coordinates Are In :"), cbCoordFormat);
    // A box with its two hemisphere buttons, which form one group.
    const auto angleRow = [angles](QLineEdit *Box, QToolButton *A, QToolButton *B) {
        auto *row = new QHBoxLayout;
        row->addWidget(Box);
        // Adding the two buttons to this widget's layout makes it their parent. Without a parent
        // for each pair, choosing N or S would also release W or E.
        auto *pair = new QWidget(angles);
        auto *pairLayout = new QHBoxLayout(pair);
        pairLayout->setContentsMargins(0, 0, 0, 0);
        pairLayout->addWidget(A);
        pairLayout->addWidget(B);
        row->addWidget(pair);
        return row;
    };
    angleForm->addRow(QStringLiteral("Longitude :"), angleRow(Longitude, btnWest, btnEast));
    angleForm->addRow(QStringLiteral("Latitude :"), angleRow(Latitude, btnNorth, btnSouth));
    angleForm->addRow(QStringLiteral("Datum :"), cbSystem);
    Pages->addTab(angles, QStringLiteral("Longitude + Latitude"));
    layout->addWidget(Pages);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    layout->addLayout(buttons);

    // Stored indexes are clamped because they later index DatumChoices, GridChoices and Masks
    // directly.
    cbSystem->setCurrentIndex(std::clamp(MapSettings::ConfigInteger(GeogKey, 0), 0, 1));
    GridSystem->setCurrentIndex(std::clamp(MapSettings::ConfigInteger(GridKey, 1), 0, 4));
    FShownFormat = std::clamp(MapSettings::ConfigInteger(FormatKey, 0), 0, 2);
    cbCoordFormat->setCurrentIndex(FShownFormat);
    // The boxes are still empty, so nothing is decoded here; the call installs the masks and shows
    // Lat and Lng, both 0. It needs the combo index and FShownFormat set first.
    FormatChange();
    GridSystemChange();
    Pages->setCurrentIndex(MapSettings::ConfigInteger(PageKey, 0) == 1 ? 1 : 0);
    edX->setFocus();

    // The search is recursive and runs once the pages are complete, so inputs on both tabs and the
    // pixel page get the filter. An input added after this loop would not.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QSpinBox *>(w))
            w->installEventFilter(this);
    // activated is emitted for a choice by the user, not for setCurrentIndex, so code that sets
    // the index must call the handler itself, as OKClick does.
    connect(cbCoordFormat, &QComboBox::activated, this, [this] { AppHooks::Guarded([this] { FormatChange(); }); });
    connect(GridSystem, &QComboBox::activated, this, [this] { AppHooks::Guarded([this] { GridSystemChange(); }); });
    connect(btnZone, &QToolButton::clicked, this, [this] { AppHooks::Guarded([this] { ZoneClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnHelp, &QPushButton::clicked, this, [] { AppHooks::Guarded([] { MapGlobal::MappingHelpContext(0); }); });
}

// Runs on Cancel as well as OK, so the choices are remembered either way. The child widgets can
// still be read because QWidget deletes them after this body.
TMapGetCoordsForm::~TMapGetCoordsForm()
{
    MapSettings::StoreConfigInteger(GeogKey, cbSystem->currentIndex());
    MapSettings::StoreConfigInteger(FormatKey, FShownFormat);
    MapSettings::StoreConfigInteger(GridKey, GridSystem->currentIndex());
    MapSettings::StoreConfigInteger(PageKey, Pages->currentIndex());
}

bool TMapGetCoordsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // Enter moves on to the next control.
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // The key is consumed here; passed on, it could reach the dialog and press the default
            // OK button while the user is still filling in boxes.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

// Works in two halves: box text to Lat and Lng by the old notation, then Lat and Lng to box text
// by the new one. OKClick also uses it to bring any notation to the first.
void TMapGetCoordsForm::FormatChange()
{
    Decoded = false;
    // Both boxes need input. Otherwise Lat and Lng keep their earlier values, which are shown
    // again below, and Decoded stays false to tell OKClick.
    if (HasDigits(Latitude) && HasDigits(Longitude)) {
        switch (FShownFormat) {
        case 0:
            // The seconds are rebuilt as text from their two fields: "45" and "25" typed after the
            // point become "45.250".
            Lat = MapCoords::TextToDegrees(Chars(Latitude, 1, 2), Chars(Latitude, 5, 6),
                                           Chars(Latitude, 9, 10).trimmed() + QLatin1Char('.') +
                                               Filled(Chars(Latitude, 12, 14), 3));
            Lng = MapCoords::TextToDegrees(Chars(Longitude, 1, 3), Chars(Longitude, 6, 7),
                                           Chars(Longitude, 10, 11).trimmed() + QLatin1Char('.') +
                                               Filled(Chars(Longitude, 13, 15), 3));
            break;
        case 1:
            // 33 degrees with 30 and "75" typed after the point gives 33 + (30 + 750000 / 1000000)
            // / 60 = 33.5125.
            Lat = Number(Chars(Latitude, 1, 2)) +
                  (Number(Chars(Latitude, 5, 6)) + Number(Filled(Chars(Latitude, 8, 13), 6)) / 1000000) / 60;
            Lng = Number(Chars(Longitude, 1, 3)) +
                  (Number(Chars(Longitude, 6, 7)) + Number(Filled(Chars(Longitude, 9, 14), 6)) / 1000000) / 60;
            break;
        default:
            Lat = Number(Chars(Latitude, 1, 2)) + Number(Filled(Chars(Latitude, 4, 9), 6)) / 1000000;
            Lng = Number(Chars(Longitude, 1, 3)) + Number(Filled(Chars(Longitude, 5, 10), 6)) / 1000000;
            break;
        }
        // The signs are applied after decoding, since the boxes hold magnitudes. Positive means
        // north and east.
        if (btnSouth->isChecked())
            Lat = -Lat;
        if (btnWest->isChecked())
            Lng = -Lng;
        Decoded = true;
    }
    // A combo without a selection reports -1, which would index before the start of Masks.
    const int notation = std::max(0, cbCoordFormat->currentIndex());
    // The masks go in before the texts, because setText fits the text to the mask in force.
    Latitude->setInputMask(QString::fromUtf8(Masks[notation].Latitude) + QStringLiteral(";_"));
    Longitude->setInputMask(QString::fromUtf8(Masks[notation].Longitude) + QStringLiteral(";_"));
    Latitude->setText(Shown(Lat, notation, false));
    Longitude->setText(Shown(Lng, notation, true));
    // Updated last: the decoding above needs the notation the boxes had on entry.
    FShownFormat = notation;
}

// Shows the zone controls only for grid systems that use a zone; the constructor calls it once for
// the restored choice.
void TMapGetCoordsForm::GridSystemChange()
{
    const bool zoned = MapCoords::CoordSystemHasZone(GridChoices[std::max(0, GridSystem->currentIndex())]);
    for (QWidget *w : std::initializer_list<QWidget *>{laZone, edZone, btnZone})
        w->setVisible(zoned);
}

void TMapGetCoordsForm::ZoneClick()
{
    int zone = 0;
    if (ZonePicker() && ZonePicker()(GridChoices[GridSystem->currentIndex()], zone) && zone >= 0)
        edZone->setText(QString::number(zone));
}

void TMapGetCoordsForm::Prefill(double AX, double AY, double AZ)
{
    // A location within 0.01 of zero on both axes is taken as none given, and the boxes stay
    // empty.
    if (std::fabs(AX) < 0.01 && std::fabs(AY) < 0.01)
        return;
    try {
        double e = 0, n = 0, zone = 0;
        MapCoords::ConvertCoords(CoordSystem, AX, AY, AZ, mcMGA94, e, n, zone);
        // Results this close to the largest double are treated as no result rather than shown.
        if (e >= 1.7E308 || n >= 1.7E308)
            return;
        Easting->setText(QString::asprintf("%.1f", e));
        Northing->setText(QString::asprintf("%.1f", n));
        edZone->setText(QString::number(static_cast<int>(zone)));
    } catch (const std::exception &) {
        // An unconvertible location leaves the boxes empty.
    }
}

// Each page follows the same order: read the boxes, check the values in the system they were typed
// in, then convert to CoordSystem. An exception on the way skips accept(), so the dialog is not
// accepted.
void TMapGetCoordsForm::OKClick()
{
    if (Pages->currentIndex() == 0) {
        const TMapCoordSystem system = GridChoices[GridSystem->currentIndex()];
        const double e = SysUtils::StrToFloat(Easting->text().trimmed());
        const double n = SysUtils::StrToFloat(Northing->text().trimmed());
        bool ok = false;
        int zone = edZone->text().trimmed().toInt(&ok);
        // Blank or non-numeric zone text is passed on as -1, because toInt() alone would return 0
        // for it.
        if (!ok)
            zone = -1;
        MapCoords::ValidateCoords(system, e, n, zone);
        MapCoords::ConvertCoords(system, e, n, zone, CoordSystem, X, Y, Z);
        accept();
        return;
    }
    // Switching to the first notation means one set of character positions serves all three below,
    // and the fractions arrive padded to three digits.
    cbCoordFormat->setCurrentIndex(0);
    FormatChange();
    if (Longitude->displayText().size() < 13 || Latitude->displayText().size() < 13)
        throw ECoordsError(QStringLiteral("Invalid coordinates"));
    // Characters 12 to 15 include the decimal point, so "45" and ".250" join to "45.250".
    double lng = MapCoords::TextToDegrees(Chars(Longitude, 1, 3), Chars(Longitude, 6, 7),
                                          Chars(Longitude, 10, 11).trimmed() + Chars(Longitude, 12, 15));
    double lat = MapCoords::TextToDegrees(Chars(Latitude, 1, 2), Chars(Latitude, 5, 6),
                                          Chars(Latitude, 9, 10).trimmed() + Chars(Latitude, 11, 14));
    if (btnWest->isChecked())
        lng = -lng;
    if (btnSouth->isChecked())
        lat = -lat;
    const TMapCoordSystem datum = DatumChoices[cbSystem->currentIndex()];
    MapCoords::ValidateCoords(datum, lng, lat, 0);
    MapCoords::ConvertCoords(datum, lng, lat, 0, CoordSystem, X, Y, Z);
    // Reached with Decoded false when a box had no input; the dialog then stays open. X, Y and Z
    // are already overwritten, but the callers read them only after accept().
    if (!Decoded) {
        AppHooks::ShowMessage(QStringLiteral("Unable to decode your input .. please check the values..."));
        return;
    }
    accept();
}

namespace MapGetCoords {

bool ShowMapGetPixelCoordsDlg(TMapCoordSystem CoordSystem, int &PixelX, int &PixelY, int MaxX, int MaxY, double &X,
                              double &Y, double &Z)
{
    TMapGetCoordsForm form;
    form.CoordSystem = CoordSystem;
    // The ranges are set before the values, because a spin box clamps to its current range, 0 to
    // 99 by default: a pixel position of 500 would become 99.
    form.edX->setRange(-100, MaxX);
    form.edY->setRange(-100, MaxY);
    form.edX->setValue(PixelX);
    form.edY->setValue(PixelY);
    form.Prefill(X, Y, Z);
    // On Cancel the caller's position and location are left as they were.
    if (form.exec() != QDialog::Accepted)
        return false;
    PixelX = form.edX->value();
    PixelY = form.edY->value();
    X = form.X;
    Y = form.Y;
    Z = form.Z;
    return true;
}

bool ShowMapGetCoordsDlg(TMapCoordSystem CoordSystem, double &X, double &Y, double &Z)
{
    TMapGetCoordsForm form;
    form.CoordSystem = CoordSystem;
    form.edX->setRange(-100, 1);
    form.edY->setRange(-100, 1);
    form.Prefill(X, Y, Z);
    // The constructor gave the focus to edX on this page, so hiding it means the focus has to move
    // to the first box of the open tab.
    form.PixelPage->hide();
    form.adjustSize();
    (form.Pages->currentIndex() == 0 ? form.Easting : form.Longitude)->setFocus();
    if (form.exec() != QDialog::Accepted)
        return false;
    X = form.X;
    Y = form.Y;
    Z = form.Z;
    return true;
}

} // namespace MapGetCoords
