// The prepared report: the printer-independent list of pages that preparing a report yields. Every writer (the
// preview's page view, the printer, PDF, text, CSV, HTML, RTF, spreadsheet, image and the saved-report file)
// reads only this.
//
// Positions and sizes are in 1/96 inch, in page coordinates (the margins already added). Text items hold one
// line each: a wrapped or multi-line printable gives one item per line, so every writer sees the same lines.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <vector>

class QPainter;

enum TQRItemKind : quint8 { ikText, ikLine, ikRect, ikImage, ikPicture };

// How an item is drawn and where it came from. All the items of one printable usually share one style, so a
// page of a long listing holds, per text line, little more than its text and place.
struct TQRItemStyle {
    QFont Font;
    // Text colour, or the pen of lines and rectangles.
    QColor Color = Qt::black;
    // Rectangles: the fill (invalid for none).
    QColor Fill;
    qreal PenWidth = 1;
    // 0 left, 1 right, 2 centre.
    int Alignment = 0;
    bool WordWrap = false;
    // The band's name and kind (a TQRBandType value, so writers can leave out page headers and footers) and
    // the printable's name.
    QString Band;
    QString Printable;
    int BandType = -1;

    bool operator==(const TQRItemStyle &o) const;
};

// The image or chart picture of an item; copies of the item share it.
struct TQRGraphic {
    QImage Image;
    QPicture Picture;
};

struct TQRPageItem {
    TQRItemKind Kind = ikText;
    // Text: 0 the first line of its printable, 1 a line made by word wrap, 2 a line after a line break.
    quint8 LineKind = 0;
    // A group header printed again at the top of a new page while its group goes on.
    bool Reprint = false;
    // How many times the item's band had printed (1 for its first print).
    int BandPrint = 0;
    // Text, rectangle, image and picture: the box. Line: from the top-left to the bottom-right corner.
    QRectF Rect;
    QString Text;
    // Never null on an item the engine or the loader made; a default-made item draws in the default style.
    std::shared_ptr<const TQRItemStyle> Style;
    std::shared_ptr<const TQRGraphic> Graphic;

    const TQRItemStyle &St() const { return Style ? *Style : DefaultStyle(); }
    const QFont &Font() const { return St().Font; }
    const QColor &Color() const { return St().Color; }
    const QColor &Fill() const { return St().Fill; }
    qreal PenWidth() const { return St().PenWidth; }
    int Alignment() const { return St().Alignment; }
    bool WordWrap() const { return St().WordWrap; }
    const QString &Band() const { return St().Band; }
    const QString &Printable() const { return St().Printable; }
    int BandType() const { return St().BandType; }
    const QImage &Image() const;
    const QPicture &Picture() const;
    void SetImage(const QImage &image);
    void SetPicture(const QPicture &picture);

    static const TQRItemStyle &DefaultStyle();
    bool operator==(const TQRPageItem &o) const;
};

// Hands out one shared style per distinct value among the last few asked for: a printable's lines, or a
// loaded page's items, come in runs of a few styles.
class TQRStyleCache {
public:
    std::shared_ptr<const TQRItemStyle> Get(TQRItemStyle style);

private:
    std::vector<std::shared_ptr<const TQRItemStyle>> FRecent;
    size_t FNext = 0;
};

struct TQRPage {
    // Paper size in 1/96 inch (A4 portrait 794 x 1123).
    QSizeF Size;
    std::vector<TQRPageItem> Items;

    bool operator==(const TQRPage &o) const { return Size == o.Size && Items == o.Items; }
    // The texts of the page in item order, for tests and the text writers.
    QStringList Texts() const;
};

class TPreparedReport {
public:
    std::vector<TQRPage> Pages;
    QString Title;

    int PageCount() const { return int(Pages.size()); }
    void Clear() { Pages.clear(); }
    bool operator==(const TPreparedReport &o) const { return Title == o.Title && Pages == o.Pages; }

    // The saved-report file: our own versioned format. Loading checks every size and count and refuses a file
    // that is not ours (also the original program's report files) with a clear message; pictures are stored
    // as PNG images at 192 dpi and come back as image items.
    void SaveToFile(const QString &fileName) const;
    void LoadFromFile(const QString &fileName);
    QByteArray SaveToBytes() const;
    void LoadFromBytes(const QByteArray &bytes, const QString &fileName = QString());
};

namespace QRPaint {

// 96 dots per inch, the unit of every report position.
constexpr double kReportDpi = 96.0;

// The report default font, "Arial" 8 point; "Arial" resolves to the metric-compatible Liberation Sans.
QFont DefaultFont();
// Registers the font substitution once; every entry point of the engine calls it.
void EnsureFonts();
// Metrics of a font measured at 96 dpi, whatever the screen.
double TextWidth(const QFont &font, const QString &text);
QFontMetricsF Metrics(const QFont &font);
double LineHeight(const QFont &font);

// Paints a page. The painter's coordinates must be 1/96 inch (scale dpi / 96 applied by the caller);
// deviceDpi is the device's logical dpi, so fonts keep their size on devices that are not 96 dpi.
void PaintPage(QPainter &painter, const TQRPage &page, double deviceDpi);
// A picture item drawn into a transparent image at the given resolution.
QImage PictureImage(const TQRPageItem &item, double dpi);
QByteArray PngBytes(const QImage &image);
// The page as an image at the given resolution, white background.
QImage RenderPage(const TQRPage &page, double dpi);

} // namespace QRPaint
