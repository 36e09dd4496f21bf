// The prepared report: the printer-independent list of pages that preparing a report yields. Every writer (the
// preview's page view, the printer, PDF, text, CSV, HTML, RTF, spreadsheet, image and the saved-report file)
// reads only this.
//
// Positions and sizes are in 1/96 inch, in page coordinates (the margins already added). Text items hold one
// line each: a wrapped or multi-line printable gives one item per line, so every writer sees the same lines.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPicture>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <atomic>
#include <cstddef>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

class QPainter;
class TQRPageFile;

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
    // Text: drawn within its box only, as a text of fixed width is; false lets it draw past its box's width (a
    // text sized to itself, and items of saved reports that do not say).
    bool Clip = false;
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
    bool Clip() const { return St().Clip; }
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
// with more distinct values or styles than an index holds, go to a side list), its text in the page's one text
// buffer, and its style as an index into the page's few styles: 24 bytes and its characters.
//
// A finished page (shrink_to_fit) goes further: each field of an item keeps only the bytes its largest value on
// the page needs (a listing's item then takes about 12), and text all in Latin-1 keeps a byte a character. A long
// report's finished pages go on to its page file (Spill): such a report is read a page at a time, by the preview,
// the printer and the writers, so it need not be held in memory. Reading a spilled page reads its records, text
// and coordinates back into a small per-thread cache of the last pages read. Adding to a finished page unpacks
// it first.
//
// Item(i) and Values() make items by value from the packed form: the writers read pages that way. Reading by
// reference (operator[], begin/end, front, back) makes the page's items whole on first use and keeps them until
// the page changes, as a vector's references last until it grows; that is for callers that keep pointers to
// items, and costs what whole items cost.
class TQRPageItems {
public:
    // Items by value, in order.
    class TValueIterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = TQRPageItem;
        using difference_type = std::ptrdiff_t;
        using reference = TQRPageItem;
        using pointer = void;

        TValueIterator() = default;
        TValueIterator(const TQRPageItems *items, size_t at) : FItems(items), FAt(at) {}
        TQRPageItem operator*() const { return FItems->Item(FAt); }
        TValueIterator &operator++() { ++FAt; return *this; }
        TValueIterator operator++(int) { TValueIterator t = *this; ++FAt; return t; }
        bool operator==(const TValueIterator &o) const { return FAt == o.FAt; }
        bool operator!=(const TValueIterator &o) const { return FAt != o.FAt; }

    private:
        const TQRPageItems *FItems = nullptr;
        size_t FAt = 0;
    };
    struct TValues {
        const TQRPageItems *Items;
        TValueIterator begin() const { return {Items, 0}; }
        TValueIterator end() const { return {Items, Items->size()}; }
    };

    using const_iterator = const TQRPageItem *;
    using iterator = const_iterator;
    using value_type = TQRPageItem;
    using size_type = size_t;

    TQRPageItems() = default;
    // A page of these items (not explicit: a list of items stands for a page's items).
    TQRPageItems(const std::vector<TQRPageItem> &items)
    {
        reserve(items.size());
        for (const TQRPageItem &it : items)
            push_back(it);
    }
    TQRPageItems(const TQRPageItems &o);
    TQRPageItems(TQRPageItems &&o) noexcept;
    TQRPageItems &operator=(const TQRPageItems &o);
    TQRPageItems &operator=(TQRPageItems &&o) noexcept;
    ~TQRPageItems() { DropWhole(); }

    size_t size() const { return FCount; }
    bool empty() const { return FCount == 0; }
    // An item made from the packed form.
    TQRPageItem Item(size_t i) const;
    TValues Values() const { return {this}; }
    // The kind and place of an item, without making the item.
    TQRItemKind KindAt(size_t i) const { return TQRItemKind(Packed(i).Flags & kKindMask); }
    QRectF RectAt(size_t i) const;

    // Whether reference access has made the items whole (kept until the page changes).
    bool MadeWhole() const { return FWhole.load(std::memory_order_acquire) != nullptr; }

    const TQRPageItem &operator[](size_t i) const { return Whole()[i]; }
    const TQRPageItem &at(size_t i) const { return Whole().at(i); }
    const TQRPageItem &front() const { return Whole().front(); }
    const TQRPageItem &back() const { return Whole().back(); }
    const_iterator begin() const { return Whole().data(); }
    const_iterator end() const { return Whole().data() + FCount; }

    void push_back(const TQRPageItem &item);
    void reserve(size_t n)
    {
        Unpack();
        FItems.reserve(n);
    }
    // Frees the room kept for more items and text (a finished page gets no more).
    void shrink_to_fit();
    // Moves a finished page's records, text and coordinates to the file; raises when the file cannot be written.
    // A page that is not finished stays as it is.
    void Spill(const std::shared_ptr<TQRPageFile> &file);
    // Whether the page's records, text and coordinates are held in a page file.
    bool Spilled() const { return FFile != nullptr; }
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
    // The fields of TPacked in the order a finished page stores them, each in as few bytes as it needs there.
    enum TField : quint8 { fPlace0, fPlace1, fPlace2, fPlace3, fTextAt, fTextLength, fBandPrint, fStyle, fLineKind,
                           fFlags, kFields };
    static quint32 FieldOf(const TPacked &p, int f);
    static void SetField(TPacked &p, int f, quint32 v);
    struct TWide {
        QRectF Rect;
        std::shared_ptr<const TQRGraphic> Graphic;
        std::shared_ptr<const TQRItemStyle> Style;
    };

    // The index of a value in FValues, added when new; false when the page has no room for more values.
    bool ValueIndex(double v, quint16 &out);
    quint32 WideIndex(const TPacked &p) const { return quint32(p.Place[0]) | (quint32(p.Place[1]) << 16); }
    const std::vector<TQRPageItem> &Whole() const;
    void DropWhole();
    // Where a packed page's records, text and coordinates are read: the page's own, or the copy read back of a
    // spilled page.
    struct TView {
        const quint8 *Bytes = nullptr;
        const char *Text8 = nullptr;
        qsizetype Text8Size = 0;
        const QChar *Text = nullptr;
        const double *Values = nullptr;
    };
    TView View() const;
    // Item i's packed fields, from either form.
    TPacked Packed(size_t i, const TView &v) const;
    TPacked Packed(size_t i) const { return Packed(i, View()); }
    // Reads a spilled page's records, text and coordinates back into the page.
    void Unspill();
    // Packs a finished page's items and text tighter; Unpack gives back the form items are added to.
    void Pack();
    void Unpack();
    static QString TextAt(const TView &v, quint32 at, quint32 length);

    size_t FCount = 0;
    // While the page is filled (empty once packed).
    std::vector<TPacked> FItems;
    // A finished page: FCount records of FRecordSize bytes, field f in FWidth[f] bytes at FOffset[f] (BandPrint
    // less FBandPrintBase); an empty FBytes with FRecordSize 0 and FCount > 0 is a page of all-zero fields.
    std::vector<quint8> FBytes;
    bool FPacked = false;
    quint8 FRecordSize = 0;
    quint8 FWidth[kFields] = {};
    quint8 FOffset[kFields] = {};
    qint32 FBandPrintBase = 0;
    // A finished page's text when every character is Latin-1 (FText is then empty).
    QByteArray FText8;
    // The page's distinct coordinates: a page's items share a few columns, widths and line tops.
    std::vector<double> FValues;
    QHash<quint64, quint16> FValueIndex;  // while the page is filled
    QString FText;
    std::vector<std::shared_ptr<const TQRItemStyle>> FStyles;
    std::vector<TWide> FWide;
    quint16 FLastStyle = kNoStyle;
    // A spilled page: FBytes, FText8, FText and FValues are emptied and held as FFileSize bytes at FFileAt of
    // FFile; FSerial names them in the readers' cache (copies share it).
    quint64 FSerial = 0;
    std::shared_ptr<TQRPageFile> FFile;
    quint64 FFileAt = 0;
    quint32 FFileSize = 0;
    // The whole items, made on first reference access; set once, so readers on several threads may race to it.
    mutable std::atomic<std::vector<TQRPageItem> *> FWhole{nullptr};
};

struct TQRPage {
    // Paper size in 1/96 inch (A4 portrait 794 x 1123).
    QSizeF Size;
    TQRPageItems Items;

    bool operator==(const TQRPage &o) const { return Size == o.Size && Items == o.Items; }
    // The texts of the page in item order, for tests and the text writers.
    QStringList Texts() const;
};

// A temporary file of the program's own in its temp folder, holding the finished pages of long reports: it has
// no name in the folder, so it is gone when the last page kept in it goes (the report is closed or prepared
// again), and leaves nothing behind if the program stops. Written and read at its offsets, so readers on
// several threads do not disturb one another.
class TQRPageFile {
public:
    // Raises when the file cannot be made.
    TQRPageFile();
    ~TQRPageFile();
    TQRPageFile(const TQRPageFile &) = delete;
    TQRPageFile &operator=(const TQRPageFile &) = delete;

    // Appends the bytes and returns where they went; raises when they cannot be written.
    quint64 Append(const QByteArray &bytes);
    // Raises when they cannot be read.
    QByteArray Read(quint64 at, quint32 size) const;

private:
    int FHandle = -1;
    std::mutex FLock;
    quint64 FEnd = 0;
};

class TPreparedReport {
public:
    std::vector<TQRPage> Pages;
    QString Title;
    // How many pages stay in memory; later pages go to PageFile once finished (made by the first that needs it).
    int PagesHeld = 50;
    std::shared_ptr<TQRPageFile> PageFile;

    int PageCount() const { return int(Pages.size()); }
    void Clear()
    {
        Pages.clear();
        PageFile.reset();
    }
    // Finishes the last page: frees its spare room and, beyond the first PagesHeld pages, moves it to the page
    // file (raises when that cannot be written).
    void FinishLastPage();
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
