/*
 * Turns the measures of a paint device into text lines and shows them in a modal window.
 * DeviceCaps fills a vector by position, DeviceInfoLines pairs each position with the name and
 * description in ValueIndexes and then spells out the five capability masks through AddFlags, and
 * ShowPrintInfoDlg puts the joined lines into the form. The table, the enum of positions and the
 * vector share one numbering, so a row added or moved in one has to be matched in the others. A
 * measure that DeviceCaps leaves unset stays in the listing and reads "n/a".
 */
#include "lib/ovmap/MapPrintInfo.h"

#include <QLabel>
#include <QPaintDevice>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// One row of the value listing. Its position in the table is its key; Name is only printed and
// never looked up.
struct TIndex {
    const char *Name;
    const char *Description;
};

// In the order of the listing; the value of each comes from DeviceCaps at the same position.
constexpr TIndex ValueIndexes[] = {
    {"TECHNOLOGY", "Device technology."},
    {"HORZSIZE", "Width, in millimeters, of the physical screen."},
    {"VERTSIZE", "Height, in millimeters, of the physical screen."},
    {"HORZRES", "Width, in pixels, of the screen."},
    {"VERTRES", "Height, in raster lines, of the screen."},
    {"PHYSICALWIDTH", "For printing devices: the width of the physical page, in device units."},
    {"PHYSICALHEIGHT", "For printing devices: the height of the physical page, in device units."},
    {"PHYSICALOFFSETX", "For printing devices: the distance from the left edge of the physical page to the left "
                        "edge of the printable area, in device units."},
    {"PHYSICALOFFSETY", "For printing devices: the distance from the top edge of the physical page to the top edge "
                        "of the printable area, in device units."},
    {"SCALINGFACTORX", "Scaling factor for the x-axis of the printer."},
    {"SCALINGFACTORY", "Scaling factor for the y-axis of the printer."},
    {"LOGPIXELSX", "Number of pixels per logical inch along the screen width."},
    {"LOGPIXELSY", "Number of pixels per logical inch along the screen height."},
    {"BITSPIXEL", "Number of adjacent color bits for each pixel."},
    {"PLANES", "Number of color planes."},
    {"NUMBRUSHES", "Number of device-specific brushes."},
    {"NUMPENS", "Number of device-specific pens."},
    {"NUMFONTS", "Number of device-specific fonts."},
    {"NUMCOLORS", "Number of entries in the device's color table."},
    {"ASPECTX", "Relative width of a device pixel used for line drawing."},
    {"ASPECTY", "Relative height of a device pixel used for line drawing."},
    {"ASPECTXY", "Diagonal width of the device pixel used for line drawing."},
    {"PDEVICESIZE", "Reserved."},
    {"CLIPCAPS", "Flag that indicates the clipping capabilities of the device."},
    {"SIZEPALETTE", "Number of entries in the system palette."},
    {"NUMRESERVED", "Number of reserved entries in the system palette."},
    {"COLORRES", "Actual color resolution of the device, in bits per pixel."},
    {"VREFRESH", "Current vertical refresh rate of the device, in cycles per second (Hz)."},
    {"DESKTOPHORZRES", "DESKTOPHORZRES, Width, in pixels, of the virtual desktop."},
    {"DESKTOPVERTRES", "Height, in pixels, of the virtual desktop."},
    {"BLTALIGNMENT", "Preferred horizontal drawing alignment, expressed as a multiple of pixels."},
};
// Taken from the table itself, so a new row lengthens both the vector in DeviceCaps and the
// listing without a second edit.
constexpr int ValueCount = int(sizeof(ValueIndexes) / sizeof(ValueIndexes[0]));
// Positions in ValueIndexes, counted from 0: iLogX is 11, the row of LOGPIXELSX. A row inserted
// before NUMCOLORS needs an enumerator at the same place, or every later value appears beside the
// wrong description. The rows after NUMCOLORS have no enumerator because DeviceCaps sets none of
// them.
enum { iTechnology, iHorzSize, iVertSize, iHorzRes, iVertRes, iPhysWidth, iPhysHeight, iPhysOffX, iPhysOffY,
       iScaleX, iScaleY, iLogX, iLogY, iBitsPixel, iPlanes, iBrushes, iPens, iFonts, iNumColors };

// One capability: Value is the bit to look for in a mask, and a Value of 0 marks the row that
// stands for an empty mask.
struct TFlag {
    int Value;
    const char *Name;
    const char *Description;
};

// The rows are not in bit order, and the window lists them in row order. With no row for 0, an
// empty raster mask adds no lines.
constexpr TFlag RasterFlags[] = {
    {0x1, "RC_BITBLT", "Device can transfer bitmaps."},
    {0x8, "RC_BITMAP64", "Device can support bitmaps larger than 64 KB."},
    {0x80, "RC_DI_BITMAP", "Device can support device-independent bitmaps."},
    {0x200, "RC_DIBTODEV", "Device can set bits of a device-independent bitmap directly."},
    {0x1000, "RC_FLOODFILL", "Device can perform flood fills."},
    {0x100, "RC_PALETTE", "Device is a palette-based device."},
    {0x4, "RC_SCALING", "Device can scale."},
    {0x800, "RC_STRETCHBLT", "Device can stretch bitmaps."},
    {0x2000, "RC_STRETCHDIB", "Device can stretch device-independent bitmaps."},
};
// Bit values mean something only within their own table: 8 is ellipses here but bitmaps over 64 KB
// in RasterFlags, so each mask has to be passed with its own table.
constexpr TFlag CurveFlags[] = {
    {0, "CC_NONE", "Device does not support curves."},
    {1, "CC_CIRCLES", "Device can draw circles."},
    {2, "CC_PIE", "Device can draw pie wedges."},
    {4, "CC_CHORD", "Device can draw chord arcs."},
    {8, "CC_ELLIPSES", "Device can draw ellipses."},
    {16, "CC_WIDE", "Device can draw wide borders."},
    {32, "CC_STYLED", "Device can draw styled borders."},
    {64, "CC_WIDESTYLED", "Device can draw borders that are wide and styled."},
    {128, "CC_INTERIORS", "Device can draw interiors."},
    {256, "CC_ROUNDRECT", "Device can draw rounded rectangles."},
};
// The bits start at 2, so bit 1 in a line mask matches no row and is silently ignored.
constexpr TFlag LineFlags[] = {
    {0, "LC_NONE", "Device does not support lines."},
    {2, "LC_POLYLINE", "Device can draw a polyline."},
    {4, "LC_MARKER", "Device can draw a marker."},
    {8, "LC_POLYMARKER", "Device can draw multiple markers."},
    {16, "LC_WIDE", "Device can draw wide lines."},
    {32, "LC_STYLED", "Device can draw styled lines."},
    {64, "LC_WIDESTYLED", "Device can draw lines that are wide and styled."},
    {128, "LC_INTERIORS", "Device can draw interiors."},
};
constexpr TFlag PolygonFlags[] = {
    {0, "PC_NONE", "Device does not support polygons."},
    {1, "PC_POLYGON", "Device can draw alternate-fill polygons."},
    {2, "PC_RECTANGLE", "Device can draw rectangles."},
    {4, "PC_WINDPOLYGON", "Device can draw winding-fill polygons."},
    {8, "PC_SCANLINE", "Device can draw a single scanline."},
    {16, "PC_WIDE", "Device can draw wide borders."},
    {32, "PC_STYLED", "Device can draw styled borders."},
    {64, "PC_WIDESTYLED", "Device can draw borders that are wide and styled."},
    {128, "PC_INTERIORS", "Device can draw interiors."},
};
constexpr TFlag TextFlags[] = {
    {0x1, "TC_OP_CHARACTER", "Device is capable of character output precision."},
    {0x2, "TC_OP_STROKE", "Device is capable of stroke output precision."},
    {0x4, "TC_CP_STROKE", "Device is capable of stroke clip precision."},
    {0x8, "TC_CR_90", "Device is capable of 90-degree character rotation."},
    {0x10, "TC_CR_ANY", "Device is capable of any character rotation."},
    {0x20, "TC_SF_X_YINDEP", "Device can scale independently in the x- and y-directions."},
    {0x40, "TC_SA_DOUBLE", "Device is capable of doubled character for scaling."},
    {0x80, "TC_SA_INTEGER", "Device uses integer multiples only for character scaling."},
    {0x100, "TC_SA_CONTIN", "Device uses any multiples for exact character scaling."},
    {0x200, "TC_EA_DOUBLE", "Device can draw double-weight characters."},
    {0x400, "TC_IA_ABLE", "Device can italicize."},
    {0x800, "TC_UA_ABLE", "Device can underline."},
    {0x1000, "TC_SO_ABLE", "Device can draw strikeouts."},
    {0x2000, "TC_RA_ABLE", "Device can draw raster fonts."},
    {0x4000, "TC_VA_ABLE", "Device can draw vector fonts."},
    {0x8000, "TC_RESERVED", "Reserved; must be zero."},
    {0x10000, "TC_SCROLLBLT", "Device cannot scroll using a bit-block transfer."},
};

// Appends one indented line for each row of the table that matches the mask, in table order. The
// array is taken by reference so that N, and with it the loop's end, comes from the table.
template <size_t N> void AddFlags(QStringList &Lines, int Mask, const TFlag (&Flags)[N])
{
    // A row of 0 needs its own test, since (Mask & 0) == 0 holds for every mask and "does not
    // support" would always be listed. With LineFlags, a mask of 6 gives the polyline and marker
    // lines, while a mask of 0 gives only LC_NONE.
    for (const TFlag &f : Flags)
        if (f.Value == 0 ? Mask == 0 : (Mask & f.Value) == f.Value)
            Lines << QStringLiteral("       ") + QLatin1String(f.Description) + QStringLiteral("  (") +
                         QLatin1String(f.Name) + QLatin1Char(')');
}

} // namespace

namespace MapPrintInfo {

// Device is used without a check, so the caller must pass a live one. Whether it is a printer is
// found from its run-time type, which decides the technology value and whether the page measures
// are filled.
TDeviceCaps DeviceCaps(QPaintDevice *Device)
{
    TDeviceCaps caps;
    // Every entry starts as an empty optional, which is how a measure not assigned below is told
    // apart from a real 0.
    caps.Values.resize(ValueCount);
    auto *printer = dynamic_cast<QPrinter *>(Device);
    caps.Values[iTechnology] = printer ? 2 : 1; // raster printer, raster display
    caps.Values[iHorzSize] = Device->widthMM();
    caps.Values[iVertSize] = Device->heightMM();
    caps.Values[iHorzRes] = Device->width();
    caps.Values[iVertRes] = Device->height();
    if (printer) {
        // Both rectangles are in pixels at the printer's own resolution, the unit the page rows
        // promise. In the standard layout mode a half-inch left margin at 600 dpi gives iPhysOffX
        // = 300.
        const QRect paper = printer->pageLayout().fullRectPixels(printer->resolution());
        const QRect paint = printer->pageLayout().paintRectPixels(printer->resolution());
        caps.Values[iPhysWidth] = paper.width();
        caps.Values[iPhysHeight] = paper.height();
        caps.Values[iPhysOffX] = paint.left();
        caps.Values[iPhysOffY] = paint.top();
    }
    caps.Values[iLogX] = Device->logicalDpiX();
    caps.Values[iLogY] = Device->logicalDpiY();
    caps.Values[iBitsPixel] = Device->depth();
    // depth() already counts all the bits of a pixel, so one plane keeps bits times planes equal
    // to the true depth.
    caps.Values[iPlanes] = 1;
    caps.Values[iNumColors] = Device->colorCount();
    // What the painter draws on every device.
    caps.RasterCaps = 0x1 | 0x4 | 0x8 | 0x80 | 0x200 | 0x800 | 0x2000;
    // Sums to 511, every row of CurveFlags but CC_NONE.
    caps.CurveCaps = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 128 | 256;
    // Bit 4 is left out, so the single-marker line does not appear although the one for multiple
    // markers (8) does.
    caps.LineCaps = 2 | 8 | 16 | 32 | 64 | 128;
    caps.PolygonalCaps = 1 | 2 | 4 | 8 | 16 | 32 | 64 | 128;
    // The bits not set here, 0x40, 0x80, 0x2000, 0x8000 and 0x10000, keep their rows out of the
    // window: doubled and integer-only scaling, raster fonts, the reserved bit and the scrolling
    // limit.
    caps.TextCaps = 0x1 | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x100 | 0x200 | 0x400 | 0x800 | 0x1000 | 0x4000;
    return caps;
}

// Works from the struct alone and touches no device, so it can be given hand-made capabilities.
QStringList DeviceInfoLines(const TDeviceCaps &Caps)
{
    QStringList lines;
    for (int i = 0; i < ValueCount; ++i) {
        // The bounds test lets Values be shorter than the table: a default-constructed TDeviceCaps
        // lists every measure as "n/a" instead of reading past the end.
        const std::optional<int> value = i < int(Caps.Values.size()) ? Caps.Values[size_t(i)] : std::nullopt;
        // A resolution of 96 comes out as "96:     Number of pixels per logical inch along the
        // screen width.  (LOGPIXELSX)".
        lines << (value ? QString::number(*value) : QStringLiteral("n/a")) + QStringLiteral(":     ") +
                     QLatin1String(ValueIndexes[i].Description) + QStringLiteral("  (") +
                     QLatin1String(ValueIndexes[i].Name) + QLatin1Char(')');
    }
    // The order of these calls is the order of the groups in the window.
    AddFlags(lines, Caps.RasterCaps, RasterFlags);
    AddFlags(lines, Caps.CurveCaps, CurveFlags);
    AddFlags(lines, Caps.LineCaps, LineFlags);
    AddFlags(lines, Caps.PolygonalCaps, PolygonFlags);
    // No "none" flag here: a device without text capabilities lists nothing.
    AddFlags(lines, Caps.TextCaps, TextFlags);
    return lines;
}

// The device is read once, before the window opens, so the text is a snapshot. Escape or the close
// button gives false.
bool ShowPrintInfoDlg(QPaintDevice *Device)
{
    TMapPrintInfoForm form;
    form.Memo1->setPlainText(DeviceInfoLines(DeviceCaps(Device)).join(QLatin1Char('\n')));
    return form.exec() == QDialog::Accepted;
}

} // namespace MapPrintInfo

// Builds an empty window; the text is put into Memo1 from outside before exec. The widgets are
// children of the dialog and are destroyed with it.
TMapPrintInfoForm::TMapPrintInfoForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("MapPrintInfoForm"));
    setWindowTitle(QStringLiteral("Printer Info"));
    resize(640, 480);
    auto *heading = new QLabel(QStringLiteral("Device Information"), this);
    heading->setAlignment(Qt::AlignCenter);
    QFont f = heading->font();
    f.setBold(true);
    heading->setFont(f);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    // Read-only still allows the text to be selected and copied.
    Memo1->setReadOnly(true);
    // Without wrapping, each entry stays on one line and long descriptions scroll sideways.
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    auto *main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addWidget(Memo1);
    main->addWidget(btnOK, 0, Qt::AlignRight);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}
