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
#include <QHash>
#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstddef>
#include <iterator>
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

// The items of one page, kept packed: a page of a long listing holds many thousands of short texts, so an item
// keeps its place as four indexes into the page's distinct coordinates (images and pictures, and items of a page
// with more distinct values or styles than an index holds, go to a side list), its text in the page's one text buffer, and its style as an index into the
// page's few styles: 24 bytes and its characters. Reading gives items by value; the container is filled only by
// adding at the end.
class TQRPageItems {
public:
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = TQRPageItem;
        using difference_type = std::ptrdiff_t;
        using reference = const TQRPageItem;
        struct pointer {
            TQRPageItem Item;
            const TQRPageItem *operator->() const { return &Item; }
        };

        const_iterator() = default;
        const_iterator(const TQRPageItems *items, size_t at) : FItems(items), FAt(at) {}
        reference operator*() const { return (*FItems)[FAt]; }
        pointer operator->() const { return {(*FItems)[FAt]}; }
        reference operator[](difference_type n) const { return (*FItems)[size_t(difference_type(FAt) + n)]; }
        const_iterator &operator++() { ++FAt; return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++FAt; return t; }
        const_iterator &operator--() { --FAt; return *this; }
        const_iterator operator--(int) { const_iterator t = *this; --FAt; return t; }
        const_iterator &operator+=(difference_type n) { FAt = size_t(difference_type(FAt) + n); return *this; }
        const_iterator &operator-=(difference_type n) { return *this += -n; }
        const_iterator operator+(difference_type n) const { const_iterator t = *this; return t += n; }
        const_iterator operator-(difference_type n) const { const_iterator t = *this; return t -= n; }
        difference_type operator-(const const_iterator &o) const { return difference_type(FAt) - difference_type(o.FAt); }
        bool operator==(const const_iterator &o) const { return FAt == o.FAt; }
        bool operator!=(const const_iterator &o) const { return FAt != o.FAt; }
        bool operator<(const const_iterator &o) const { return FAt < o.FAt; }
        bool operator>(const const_iterator &o) const { return FAt > o.FAt; }
        bool operator<=(const const_iterator &o) const { return FAt <= o.FAt; }
        bool operator>=(const const_iterator &o) const { return FAt >= o.FAt; }

    private:
        const TQRPageItems *FItems = nullptr;
        size_t FAt = 0;
    };
    using iterator = const_iterator;
    using value_type = TQRPageItem;
    using size_type = size_t;

    size_t size() const { return FItems.size(); }
    bool empty() const { return FItems.empty(); }
    const TQRPageItem operator[](size_t i) const;
    const TQRPageItem at(size_t i) const;
    const TQRPageItem front() const { return (*this)[0]; }
    const TQRPageItem back() const { return (*this)[FItems.size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, FItems.size()}; }
    // The kind and place of an item, without making the item.
    TQRItemKind KindAt(size_t i) const { return TQRItemKind(FItems[i].Flags & kKindMask); }
    QRectF RectAt(size_t i) const;

    void push_back(const TQRPageItem &item);
    void reserve(size_t n) { FItems.reserve(n); }
    // Frees the room kept for more items and text (a finished page gets no more).
    void shrink_to_fit();
    void clear();

    bool operator==(const TQRPageItems &o) const;

private:
    static constexpr quint8 kKindMask = 0x07, kReprint = 0x08, kWide = 0x10;
    static constexpr quint16 kNoStyle = 0xffff;
    struct TPacked {
        // The place as indexes into FValues (left, top, width, height); for a wide item Place[0] and Place[1]
        // hold its index in FWide.
        quint16 Place[4];
        quint32 TextAt;
        quint32 TextLength;
        qint32 BandPrint;
        quint16 Style;
        quint8 LineKind;
        quint8 Flags;
    };
    static_assert(sizeof(TPacked) == 24);
    struct TWide {
        QRectF Rect;
        std::shared_ptr<const TQRGraphic> Graphic;
        std::shared_ptr<const TQRItemStyle> Style;
    };

    // The index of a value in FValues, added when new; false when the page has no room for more values.
    bool ValueIndex(double v, quint16 &out);
    quint32 WideIndex(const TPacked &p) const { return quint32(p.Place[0]) | (quint32(p.Place[1]) << 16); }

    std::vector<TPacked> FItems;
    // The page's distinct coordinates: a page's items share a few columns, widths and line tops.
    std::vector<double> FValues;
    QHash<quint64, quint16> FValueIndex;  // while the page is filled
    QString FText;
    std::vector<std::shared_ptr<const TQRItemStyle>> FStyles;
    std::vector<TWide> FWide;
    quint16 FLastStyle = kNoStyle;
};

struct TQRPage {
    // Paper size in 1/96 inch (A4 portrait 794 x 1123).
    QSizeF Size;
    TQRPageItems Items;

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
