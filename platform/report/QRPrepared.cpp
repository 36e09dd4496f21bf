/*
 * Holds the finished pages of a report in compact form, moves them to a temporary file when there
 * are many, saves and loads them, and paints them. Items are added to a page one by one;
 * FinishLastPage then packs the page's records into as few bytes as they need and, beyond the
 * number of pages to be held, spills them to the shared page file. Readers get items rebuilt on
 * demand, from memory or through a small cache of opened pages in each thread. SaveToBytes and
 * LoadFromBytes must agree on field order byte for byte. Painting works in report units of 1/96
 * inch, with the painter's scale fitting them to the device.
 */
#include "platform/report/QRPrepared.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>
#include <mutex>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Copies of one font are recognised at once; otherwise six properties decide, the same six that a
// saved report keeps. Fonts that differ in anything else count as equal.
bool SameFont(const QFont &a, const QFont &b)
{
    if (a.isCopyOf(b))
        return true;
    return a.family() == b.family() && a.pointSizeF() == b.pointSizeF() && a.bold() == b.bold() &&
           a.italic() == b.italic() && a.underline() == b.underline() && a.strikeOut() == b.strikeOut();
}

// A device that says it has 96 dots per inch, for measuring text as every page is laid out.
const QImage &MeasureDevice()
{
    static const QImage device = [] {
        QImage img(1, 1, QImage::Format_RGB32);
        // The image stores dots per metre, so 96 dpi becomes 96 / 0.0254 = 3779.5, rounded to
        // 3780.
        img.setDotsPerMeterX(qRound(QRPaint::kReportDpi / 0.0254));
        img.setDotsPerMeterY(qRound(QRPaint::kReportDpi / 0.0254));
        return img;
    }();
    return device;
}

} // namespace

// A new member of the style must be compared here too. TQRStyleCache relies on this test and would
// otherwise hand out a style that differs in that member.
bool TQRItemStyle::operator==(const TQRItemStyle &o) const
{
    return SameFont(Font, o.Font) && Color == o.Color && Fill == o.Fill && PenWidth == o.PenWidth &&
           Alignment == o.Alignment && WordWrap == o.WordWrap && Clip == o.Clip && Band == o.Band && Printable == o.Printable &&
           BandType == o.BandType;
}

const TQRItemStyle &TQRPageItem::DefaultStyle()
{
    static const TQRItemStyle style;
    return style;
}

// Never fails: an item without a graphic gives a shared null image, so the returned reference is
// valid either way. Picture works the same.
const QImage &TQRPageItem::Image() const
{
    static const QImage none;
    return Graphic ? Graphic->Image : none;
}

const QPicture &TQRPageItem::Picture() const
{
    static const QPicture none;
    return Graphic ? Graphic->Picture : none;
}

// Makes a new graphic instead of changing the present one, which copies of this item may share. It
// also replaces a picture set before.
void TQRPageItem::SetImage(const QImage &image)
{
    auto g = std::make_shared<TQRGraphic>();
    g->Image = image;
    Graphic = std::move(g);
}

void TQRPageItem::SetPicture(const QPicture &picture)
{
    auto g = std::make_shared<TQRGraphic>();
    g->Picture = picture;
    Graphic = std::move(g);
}

bool TQRPageItem::operator==(const TQRPageItem &o) const
{
    const QPicture &a = Picture(), &b = o.Picture();
    // Pictures are compared by their recorded bytes. The test for size 0 keeps memcmp away from
    // the data pointers of empty pictures.
    return Kind == o.Kind && Rect == o.Rect && Text == o.Text && St() == o.St() && LineKind == o.LineKind &&
           Image() == o.Image() && a.size() == b.size() &&
           (a.size() == 0 || std::memcmp(a.data(), b.data(), a.size()) == 0) && BandPrint == o.BandPrint &&
           Reprint == o.Reprint;
}

// Returns one shared object for equal styles, so that pages can compare styles by pointer. It
// remembers the last eight made and overwrites the oldest in turn; a style pushed out lives on in
// the items that hold it, and if it comes back it is simply made again.
std::shared_ptr<const TQRItemStyle> TQRStyleCache::Get(TQRItemStyle style)
{
    for (const auto &s : FRecent)
        if (*s == style)
            return s;
    auto made = std::make_shared<const TQRItemStyle>(std::move(style));
    constexpr size_t kKept = 8;
    if (FRecent.size() < kKept) {
        FRecent.push_back(made);
    } else {
        FRecent[FNext] = made;
        FNext = (FNext + 1) % kKept;
    }
    return made;
}

// Gives a coordinate its number in the page's table of distinct values, adding it when new. Many
// items share edges and heights, so a record needs only a small index for each. False means the
// table is full and the caller must keep the rectangle another way.
bool TQRPageItems::ValueIndex(double v, quint16 &out)
{
    // Values are matched by their bits and not by ==, so what comes back is exactly what went in;
    // 0.0 and -0.0 take separate entries.
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    // The lookup is missing after shrink_to_fit or a copy, while the values remain, so it is
    // rebuilt from them at the first need.
    if (FValueIndex.isEmpty())
        for (size_t i = 0; i < FValues.size(); ++i) {
            quint64 b;
            std::memcpy(&b, &FValues[i], sizeof b);
            FValueIndex.insert(b, quint16(i));
        }
    const auto found = FValueIndex.constFind(bits);
    if (found != FValueIndex.constEnd()) {
        out = *found;
        return true;
    }
    // Stops at 65535 entries, so indexes run from 0 to 65534 and fit a quint16.
    if (FValues.size() >= 0xffff)
        return false;
    out = quint16(FValues.size());
    FValues.push_back(v);
    FValueIndex.insert(bits, out);
    return true;
}

// Leaves out the value lookup and the list of whole items, as both are rebuilt when asked for. A
// spilled page's copy shares the file range and the serial, so an opened page in the cache serves
// both.
TQRPageItems::TQRPageItems(const TQRPageItems &o)
    : FCount(o.FCount), FItems(o.FItems), FBytes(o.FBytes), FPacked(o.FPacked), FRecordSize(o.FRecordSize),
      FBandPrintBase(o.FBandPrintBase), FText8(o.FText8), FValues(o.FValues), FText(o.FText), FStyles(o.FStyles),
      FWide(o.FWide), FLastStyle(o.FLastStyle), FSerial(o.FSerial), FFile(o.FFile),
      FFileAt(o.FFileAt), FFileSize(o.FFileSize)
{
    std::memcpy(FWidth, o.FWidth, sizeof FWidth);
    std::memcpy(FOffset, o.FOffset, sizeof FOffset);
}

TQRPageItems::TQRPageItems(TQRPageItems &&o) noexcept
{
    *this = std::move(o);
}

TQRPageItems &TQRPageItems::operator=(const TQRPageItems &o)
{
    if (this != &o) {
        // Copies first and then moves, so a copy that throws leaves this list as it was.
        TQRPageItems copy(o);
        *this = std::move(copy);
    }
    return *this;
}

TQRPageItems &TQRPageItems::operator=(TQRPageItems &&o) noexcept
{
    if (this != &o) {
        // The cached list is a plain owned pointer, and the store further down would leak it.
        DropWhole();
        FCount = o.FCount;
        FItems = std::move(o.FItems);
        FBytes = std::move(o.FBytes);
        FPacked = o.FPacked;
        FRecordSize = o.FRecordSize;
        std::memcpy(FWidth, o.FWidth, sizeof FWidth);
        std::memcpy(FOffset, o.FOffset, sizeof FOffset);
        FBandPrintBase = o.FBandPrintBase;
        FText8 = std::move(o.FText8);
        FValues = std::move(o.FValues);
        FValueIndex = std::move(o.FValueIndex);
        FText = std::move(o.FText);
        FStyles = std::move(o.FStyles);
        FWide = std::move(o.FWide);
        FLastStyle = o.FLastStyle;
        FSerial = o.FSerial;
        FFile = std::move(o.FFile);
        FFileAt = o.FFileAt;
        FFileSize = o.FFileSize;
        FWhole.store(o.FWhole.exchange(nullptr));
        // Moved-from containers are empty, but counts, flags and file position are not; clearing
        // makes the source a proper empty list.
        o.clear();
    }
    return *this;
}

// Builds all items once and keeps them for later calls. The reference holds until the list is next
// changed, cleared or assigned, since those drop it.
const std::vector<TQRPageItem> &TQRPageItems::Whole() const
{
    if (std::vector<TQRPageItem> *whole = FWhole.load(std::memory_order_acquire))
        return *whole;
    auto made = std::make_unique<std::vector<TQRPageItem>>();
    made->reserve(FCount);
    for (size_t i = 0; i < FCount; ++i)
        made->push_back(Item(i));
    std::vector<TQRPageItem> *expected = nullptr;
    // Two reading threads may build the list at the same time. The first to store its pointer
    // wins; the other's copy is freed by its unique_ptr and it returns the winner's list. Changing
    // the page while others read is not covered by this.
    if (FWhole.compare_exchange_strong(expected, made.get(), std::memory_order_acq_rel))
        return *made.release();
    return *expected;
}

void TQRPageItems::DropWhole()
{
    delete FWhole.exchange(nullptr);
}

// Lets Pack treat a record as a row of numbered unsigned fields. SetField is its inverse, and a
// new field must be added to both, or it would be lost in packing.
quint32 TQRPageItems::FieldOf(const TPacked &p, int f)
{
    switch (f) {
    case fPlace0: case fPlace1: case fPlace2: case fPlace3: return p.Place[f - fPlace0];
    case fTextAt: return p.TextAt;
    case fTextLength: return p.TextLength;
    case fBandPrint: return quint32(p.BandPrint);
    case fStyle: return p.Style;
    case fLineKind: return p.LineKind;
    default: return p.Flags;
    }
}

void TQRPageItems::SetField(TPacked &p, int f, quint32 v)
{
    switch (f) {
    case fPlace0: case fPlace1: case fPlace2: case fPlace3: p.Place[f - fPlace0] = quint16(v); break;
    case fTextAt: p.TextAt = v; break;
    case fTextLength: p.TextLength = v; break;
    case fBandPrint: p.BandPrint = qint32(v); break;
    case fStyle: p.Style = quint16(v); break;
    case fLineKind: p.LineKind = quint8(v); break;
    default: p.Flags = quint8(v); break;
    }
}

namespace {

// A spilled page's records, text and coordinates. In the file: four counts (records' bytes, Latin-1 text
// bytes, UTF-16 text characters, coordinates), then each part as it lies in memory.
struct TSpilledBody {
    std::vector<quint8> Bytes;
    QByteArray Text8;
    QString Text;
    std::vector<double> Values;

    // Checks that the four counts add up to exactly the size of the body before copying anything.
    // For 20 record bytes, 5 Latin-1 characters, no UTF-16 text and 6 coordinates that is 16 + 20
    // + 5 + 0 + 48 = 89 bytes.
    void Read(const QByteArray &body)
    {
        quint32 counts[4];
        if (body.size() < qsizetype(sizeof counts))
            throw std::logic_error("damaged report page");
        std::memcpy(counts, body.constData(), sizeof counts);
        if (qsizetype(sizeof counts) + qsizetype(counts[0]) + qsizetype(counts[1]) +
                qsizetype(counts[2]) * qsizetype(sizeof(QChar)) + qsizetype(counts[3]) * qsizetype(sizeof(double)) !=
            body.size())
            throw std::logic_error("damaged report page");
        const char *at = body.constData() + sizeof counts;
        Bytes.assign(at, at + counts[0]);
        at += counts[0];
        Text8 = QByteArray(at, counts[1]);
        at += counts[1];
        Text = QString(reinterpret_cast<const QChar *>(at), counts[2]);
        at += qsizetype(counts[2]) * qsizetype(sizeof(QChar));
        Values.resize(counts[3]);
        if (counts[3] > 0)
            std::memcpy(Values.data(), at, counts[3] * sizeof(double));
    }
};

// The spilled pages read last on this thread. A writer reads a page's items in a run, and a comparison two
// pages' items in turn, so a few suffice.
struct TOpenedPage : TSpilledBody {
    // 0 marks a slot that holds no page; real serials start at 1.
    quint64 Serial = 0;
};

struct TOpenedPages {
    static constexpr size_t kKept = 4;
    TOpenedPage Pages[kKept];
    size_t Next = 0;
};

TOpenedPages &OpenedPages()
{
    // Each thread has its own slots, so reading needs no lock, and each may keep up to four pages
    // in memory.
    thread_local TOpenedPages opened;
    return opened;
}

const TOpenedPage *FindOpened(quint64 serial)
{
    for (const TOpenedPage &p : OpenedPages().Pages)
        if (p.Serial == serial)
            return &p;
    return nullptr;
}

// Takes the slot filled longest ago. The returned page stays valid until this thread opens four
// more.
const TOpenedPage &Open(quint64 serial, const QByteArray &body)
{
    TOpenedPages &opened = OpenedPages();
    TOpenedPage &p = opened.Pages[opened.Next];
    opened.Next = (opened.Next + 1) % TOpenedPages::kKept;
    // Cleared before reading: if Read throws half-way, the slot must not pass for its former page
    // with mixed contents.
    p.Serial = 0;
    p.Read(body);
    p.Serial = serial;
    return p;
}

// Shared by all threads and never reset, so a serial names one spilled body for the whole run and
// a cached page cannot be taken for another.
std::atomic<quint64> NextSpillSerial{1};

} // namespace

// Gives plain pointers to the packed parts wherever they lie. They hold only until the list
// changes or, for a spilled page, until its slot is reused, so a view is fetched for each access
// and not kept.
TQRPageItems::TView TQRPageItems::View() const
{
    if (!FFile)
        return {FBytes.data(), FText8.constData(), FText8.size(), FText.constData(), FValues.data()};
    const TOpenedPage *opened = FindOpened(FSerial);
    const TOpenedPage &p = opened ? *opened : Open(FSerial, FFile->Read(FFileAt, FFileSize));
    return {p.Bytes.data(), p.Text8.constData(), p.Text8.size(), p.Text.constData(), p.Values.data()};
}

void TQRPageItems::Spill(const std::shared_ptr<TQRPageFile> &file)
{
    // Only a packed page has its records in the byte form that is written, and a page already in
    // the file is not written twice.
    if (!FPacked || FFile)
        return;
    const quint32 counts[4] = {quint32(FBytes.size()), quint32(FText8.size()), quint32(FText.size()),
                               quint32(FValues.size())};
    QByteArray body;
    body.reserve(qsizetype(sizeof counts) + qsizetype(FBytes.size()) + FText8.size() +
                 FText.size() * qsizetype(sizeof(QChar)) + qsizetype(FValues.size() * sizeof(double)));
    body.append(reinterpret_cast<const char *>(counts), sizeof counts);
    body.append(reinterpret_cast<const char *>(FBytes.data()), qsizetype(FBytes.size()));
    body.append(FText8);
    body.append(reinterpret_cast<const char *>(FText.constData()), FText.size() * qsizetype(sizeof(QChar)));
    body.append(reinterpret_cast<const char *>(FValues.data()), qsizetype(FValues.size() * sizeof(double)));
    // Written before anything is freed, so a full disk raises while the page is still whole in
    // memory.
    FFileAt = file->Append(body);
    FFileSize = quint32(body.size());
    FFile = file;
    FSerial = NextSpillSerial.fetch_add(1, std::memory_order_relaxed);
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Styles, wide items and the field layout stay in memory, as the records cannot be read
    // without them.
    std::vector<quint8>().swap(FBytes);
    FText8 = QByteArray();
    FText = QString();
    std::vector<double>().swap(FValues);
}

// Brings the parts back into memory and lets go of the file; the range in the file is not used
// again.
void TQRPageItems::Unspill()
{
    if (!FFile)
        return;
    TSpilledBody body;
    // Read straight from the file and not through the opened pages, because the parts are moved
    // out of the body. If reading fails, the page is still spilled and unchanged.
    body.Read(FFile->Read(FFileAt, FFileSize));
    FBytes = std::move(body.Bytes);
    FText8 = std::move(body.Text8);
    FText = std::move(body.Text);
    FValues = std::move(body.Values);
    FSerial = 0;
    FFile.reset();
    FFileAt = 0;
    FFileSize = 0;
}

// Rebuilds one record in full width. The view must belong to this list; it is used only when the
// list is packed.
TQRPageItems::TPacked TQRPageItems::Packed(size_t i, const TView &view) const
{
    if (!FPacked)
        return FItems[i];
    TPacked p{};
    const quint8 *record = view.Bytes + i * FRecordSize;
    for (int f = 0; f < kFields; ++f) {
        quint32 v = 0;
        // Bytes lie lowest first and are put together from the top: 2C 01 gives 0x012C = 300. A
        // field of width 0 takes no bytes and reads as 0.
        for (int b = FWidth[f] - 1; b >= 0; --b)
            v = (v << 8) | record[FOffset[f] + b];
        SetField(p, f, v);
    }
    // Adds the page's base in unsigned arithmetic, the reverse of the subtraction in Pack, so that
    // even the widest range of band numbers wraps back to its value.
    p.BandPrint = qint32(quint32(p.BandPrint) + quint32(FBandPrintBase));
    return p;
}

// Turns the full records into rows of bytes in which each field has the width its largest value on
// this page needs. The widths and offsets are kept once per page.
void TQRPageItems::Pack()
{
    if (FPacked || FItems.empty())
        return;
    // BandPrint from the page's lowest, so that a long listing's band counts take a few bytes.
    FBandPrintBase = std::numeric_limits<qint32>::max();
    for (const TPacked &p : FItems)
        FBandPrintBase = std::min(FBandPrintBase, p.BandPrint);
    const auto stored = [this](const TPacked &p, int f) {
        // With band numbers from 1000 to 1040 the stored values run from 0 to 40 and fit one byte
        // instead of two.
        return f == fBandPrint ? quint32(p.BandPrint) - quint32(FBandPrintBase) : FieldOf(p, f);
    };
    int offset = 0;
    for (int f = 0; f < kFields; ++f) {
        quint32 most = 0;
        // Joining all values by OR keeps the highest bit used by any of them, which is all the
        // width depends on: 3 and 300 give 303, so two bytes.
        for (const TPacked &p : FItems)
            most |= stored(p, f);
        quint8 width = 0;
        // The test for 4 comes first, because a shift by 32 bits would be undefined for a 32-bit
        // value.
        while (width < 4 && (most >> (8 * width)) != 0)
            ++width;
        FWidth[f] = width;
        FOffset[f] = quint8(offset);
        offset += width;
    }
    // Four places of 2 bytes, three fields of 4, a style of 2 and two single bytes make at most
    // 24, so the size fits a quint8.
    FRecordSize = quint8(offset);
    FBytes.assign(FItems.size() * FRecordSize, 0);
    quint8 *record = FBytes.data();
    for (const TPacked &p : FItems) {
        for (int f = 0; f < kFields; ++f) {
            const quint32 v = stored(p, f);
            for (int b = 0; b < FWidth[f]; ++b)
                record[FOffset[f] + b] = quint8(v >> (8 * b));
        }
        record += FRecordSize;
    }
    std::vector<TPacked>().swap(FItems);
    FPacked = true;
    // A single character from 0x100 up keeps the whole page's text in UTF-16; otherwise the text
    // takes half the memory. Positions stay the same, as each character becomes one byte.
    const bool latin1 = std::all_of(FText.cbegin(), FText.cend(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1 && !FText.isEmpty()) {
        FText8 = FText.toLatin1();
        FText = QString();
    }
}

void TQRPageItems::Unpack()
{
    if (!FPacked)
        return;
    // The records must be back in memory before FPacked is cleared below, for only packed pages
    // may lie in the file.
    Unspill();
    std::vector<TPacked> items;
    items.reserve(FCount);
    for (size_t i = 0; i < FCount; ++i)
        items.push_back(Packed(i));
    // Replaced only after every record has been read, since reading them needs the packed bytes.
    FItems = std::move(items);
    std::vector<quint8>().swap(FBytes);
    FPacked = false;
    if (!FText8.isEmpty()) {
        FText = QString::fromLatin1(FText8);
        FText8 = QByteArray();
    }
}

QString TQRPageItems::TextAt(const TView &v, quint32 at, quint32 length)
{
    // A page has its text in one form only, so Latin-1 bytes being present says which one. The
    // same position and length serve both forms.
    if (v.Text8Size > 0)
        return QString::fromLatin1(v.Text8 + at, qsizetype(length));
    return QString(v.Text + at, qsizetype(length));
}

TQRPageItem TQRPageItems::Item(size_t i) const
{
    const TView v = View();
    const TPacked p = Packed(i, v);
    TQRPageItem it;
    it.Kind = TQRItemKind(p.Flags & kKindMask);
    it.LineKind = p.LineKind;
    it.Reprint = (p.Flags & kReprint) != 0;
    it.BandPrint = p.BandPrint;
    if (p.TextLength > 0)
        it.Text = TextAt(v, p.TextAt, p.TextLength);
    // A wide item has its rectangle, graphic and style in a side table, and its place fields hold
    // the index there. For any other item they are four indexes into the coordinates.
    if (p.Flags & kWide) {
        const TWide &w = FWide[WideIndex(p)];
        it.Rect = w.Rect;
        it.Graphic = w.Graphic;
        it.Style = w.Style;
    } else {
        it.Rect = QRectF(v.Values[p.Place[0]], v.Values[p.Place[1]], v.Values[p.Place[2]], v.Values[p.Place[3]]);
        if (p.Style != kNoStyle)
            it.Style = FStyles[p.Style];
    }
    return it;
}

// For callers that need only the place: no text is copied and no style is shared out.
QRectF TQRPageItems::RectAt(size_t i) const
{
    const TView v = View();
    const TPacked p = Packed(i, v);
    if (p.Flags & kWide)
        return FWide[WideIndex(p)].Rect;
    return QRectF(v.Values[p.Place[0]], v.Values[p.Place[1]], v.Values[p.Place[2]], v.Values[p.Place[3]]);
}

// Adds an item in compact form: its text goes to the end of the page's text, its style and
// coordinates into the page's tables. Adding to a packed or spilled page unpacks it completely
// first, so items should all be added before shrink_to_fit.
void TQRPageItems::push_back(const TQRPageItem &item)
{
    DropWhole();
    Unpack();
    TPacked p{};
    p.Flags = quint8(item.Kind & kKindMask) | (item.Reprint ? kReprint : 0);
    p.LineKind = item.LineKind;
    p.BandPrint = item.BandPrint;
    if (!item.Text.isEmpty()) {
        // Positions in the page's text are 32-bit, so the whole text must stay within that range.
        if (FText.size() + item.Text.size() > qsizetype(std::numeric_limits<quint32>::max()))
            throw Exception(QStringLiteral("The report page holds too much text."));
        p.TextAt = quint32(FText.size());
        p.TextLength = quint32(item.Text.size());
        FText.append(item.Text);
    }
    // The page's styles: the last one used first, as a printable's lines come in runs.
    p.Style = kNoStyle;
    bool styleFits = true;
    if (item.Style) {
        // Styles are compared by pointer. Equal styles in separate objects therefore take separate
        // entries, which TQRStyleCache helps to avoid.
        if (FLastStyle != kNoStyle && FStyles[FLastStyle] == item.Style) {
            p.Style = FLastStyle;
        } else {
            for (size_t s = 0; s < FStyles.size(); ++s)
                if (FStyles[s] == item.Style) {
                    p.Style = quint16(s);
                    break;
                }
            if (p.Style == kNoStyle) {
                // kNoStyle itself is never given out as an index, as it marks an item without a
                // style.
                if (FStyles.size() < kNoStyle) {
                    p.Style = quint16(FStyles.size());
                    FStyles.push_back(item.Style);
                } else {
                    styleFits = false;
                }
            }
            if (p.Style != kNoStyle)
                FLastStyle = p.Style;
        }
    }
    const QRectF &r = item.Rect;
    // An item goes wide when it has a graphic or when a style or coordinate finds no more room in
    // its table. Some places may already be set by then: the first two are overwritten below, the
    // others are not read for a wide item.
    if (!(styleFits && !item.Graphic && ValueIndex(r.x(), p.Place[0]) && ValueIndex(r.y(), p.Place[1]) &&
          ValueIndex(r.width(), p.Place[2]) && ValueIndex(r.height(), p.Place[3]))) {
        p.Flags |= kWide;
        const quint32 wide = quint32(FWide.size());
        // The index is split over two 16-bit places: 70000 becomes 4464 in the first and 1 in the
        // second, as 65536 + 4464 = 70000.
        p.Place[0] = quint16(wide & 0xffff);
        p.Place[1] = quint16(wide >> 16);
        FWide.push_back({r, item.Graphic, item.Style});
    }
    FItems.push_back(p);
    ++FCount;
}

// To be called when the page is complete. It packs the records and drops what only adding needs; a
// later push_back still works, at the cost of unpacking.
void TQRPageItems::shrink_to_fit()
{
    DropWhole();
    Pack();
    // A copy, not squeeze(): that keeps the capacity of a string that grew by appending.
    if (FText.capacity() > FText.size())
        FText = QString(FText.constData(), FText.size());
    FStyles.shrink_to_fit();
    FWide.shrink_to_fit();
    FValues.shrink_to_fit();
    FValueIndex = {};
}

void TQRPageItems::clear()
{
    DropWhole();
    FCount = 0;
    FItems.clear();
    // Swapped, not cleared, so the memory is given back.
    std::vector<quint8>().swap(FBytes);
    FPacked = false;
    FRecordSize = 0;
    FText8 = QByteArray();
    FText.clear();
    FStyles.clear();
    FWide.clear();
    FValues.clear();
    FValueIndex = {};
    FLastStyle = kNoStyle;
    FSerial = 0;
    FFile.reset();
    FFileAt = 0;
    FFileSize = 0;
}

bool TQRPageItems::operator==(const TQRPageItems &o) const
{
    if (size() != o.size())
        return false;
    // Compares rebuilt items and not stored bytes, because the same items can be stored
    // differently, for example packed on one side and not on the other.
    for (size_t i = 0; i < size(); ++i)
        if (!(Item(i) == o.Item(i)))
            return false;
    return true;
}

QStringList TQRPage::Texts() const
{
    QStringList out;
    for (const TQRPageItem &it : Items.Values())
        if (it.Kind == ikText)
            out << it.Text;
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// The saved-report file. A small little-endian format of our own, read through a bounds-checked reader so that
// a damaged or hostile file can only be refused, never read past its end or make us allocate without limit.

namespace {

// The line end closing the mark makes a copy whose line ends were converted fail the comparison at
// once.
const char kMagic[8] = {'V', 'E', 'K', 'Q', 'R', 'P', '\r', '\n'};
constexpr quint16 kVersion = 1;
// Limits checked while loading, before memory is taken or a loop is run on the strength of a
// number from the file. kMaxString counts UTF-8 bytes, not characters.
constexpr quint32 kMaxPages = 100000;
constexpr quint32 kMaxItems = 200000;
constexpr quint32 kMaxString = 1u << 20;
constexpr quint32 kMaxImage = 64u << 20;
constexpr double kMaxCoord = 1e6;

// Appends values lowest byte first by shifting, so the file is the same whatever the machine's
// byte order: U32(300) writes 2C 01 00 00.
class TWriter {
public:
    QByteArray Data;
    void U8(quint8 v) { Data.append(char(v)); }
    void U32(quint32 v)
    {
        for (int i = 0; i < 4; ++i)
            Data.append(char((v >> (8 * i)) & 0xff));
    }
    void I32(qint32 v) { U32(quint32(v)); }
    void F64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        U32(quint32(bits & 0xffffffffu));
        U32(quint32(bits >> 32));
    }
    // The length goes first, so the reader can check it before it touches the bytes.
    void Bytes(const QByteArray &b)
    {
        U32(quint32(b.size()));
        Data.append(b);
    }
    void Str(const QString &s) { Bytes(s.toUtf8()); }
};

// Thrown by the reader without a message; LoadFromBytes turns it into one that names the file.
struct EDamaged {};

// Each read asks Need first and then moves on. It keeps a reference to the bytes, which must
// outlive it.
class TReader {
public:
    explicit TReader(const QByteArray &d) : m_data(d) {}
    void Need(qsizetype n)
    {
        if (n < 0 || m_pos + n > m_data.size())
            throw EDamaged();
    }
    quint8 U8()
    {
        Need(1);
        return quint8(m_data[m_pos++]);
    }
    quint32 U32()
    {
        Need(4);
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(m_data[m_pos + i])) << (8 * i);
        m_pos += 4;
        return v;
    }
    qint32 I32() { return qint32(U32()); }
    double F64()
    {
        const quint64 lo = U32();
        const quint64 hi = U32();
        const quint64 bits = lo | (hi << 32);
        double v;
        std::memcpy(&v, &bits, 8);
        // Infinities and NaN are refused here, because NaN would slip through the range checks
        // that follow: each comparison with it is false.
        if (!std::isfinite(v))
            throw EDamaged();
        return v;
    }
    double Coord()
    {
        const double v = F64();
        if (std::abs(v) > kMaxCoord)
            throw EDamaged();
        return v;
    }
    QByteArray Bytes(quint32 cap)
    {
        const quint32 n = U32();
        // The cap is checked first, then that so many bytes are really there, and only then is a
        // copy made.
        if (n > cap)
            throw EDamaged();
        Need(n);
        QByteArray b = m_data.mid(m_pos, n);
        m_pos += n;
        return b;
    }
    QString Str() { return QString::fromUtf8(Bytes(kMaxString)); }
    quint32 Count(quint32 cap)
    {
        const quint32 n = U32();
        if (n > cap)
            throw EDamaged();
        return n;
    }
    bool AtEnd() const { return m_pos == m_data.size(); }

private:
    const QByteArray &m_data;
    qsizetype m_pos = 0;
};

} // namespace

// The order of these writes is the file format, and LoadFromBytes reads in the same order. A field
// added on one side only would shift all that follows.
QByteArray TPreparedReport::SaveToBytes() const
{
    TWriter w;
    w.Data.append(kMagic, sizeof kMagic);
    w.U8(kVersion & 0xff);
    w.U8(kVersion >> 8);
    w.Str(Title);
    w.U32(quint32(Pages.size()));
    for (const TQRPage &page : Pages) {
        w.F64(page.Size.width());
        w.F64(page.Size.height());
        w.U32(quint32(page.Items.size()));
        for (const TQRPageItem &it : page.Items.Values()) {
            // Pictures are kept as images: a QPicture's stream is not a stable file format.
            const bool picture = it.Kind == ikPicture;
            // Written as an image, so a loaded report holds no pictures and no longer equals the
            // one saved.
            w.U8(picture ? ikImage : it.Kind);
            w.F64(it.Rect.x());
            w.F64(it.Rect.y());
            w.F64(it.Rect.width());
            w.F64(it.Rect.height());
            const TQRItemStyle &st = it.St();
            w.Str(it.Text);
            w.Str(st.Font.family());
            w.F64(st.Font.pointSizeF());
            w.U8((st.Font.bold() ? 1 : 0) | (st.Font.italic() ? 2 : 0) | (st.Font.underline() ? 4 : 0) |
                 (st.Font.strikeOut() ? 8 : 0));
            w.U32(st.Color.rgba());
            w.U8(st.Fill.isValid() ? 1 : 0);
            // A colour is written even without a fill, so that the sequence of fields is the same
            // for every item.
            w.U32(st.Fill.isValid() ? st.Fill.rgba() : 0);
            w.F64(st.PenWidth);
            w.U8(quint8(st.Alignment));
            w.U8((st.WordWrap ? 1 : 0) | (it.Reprint ? 2 : 0) | (st.Clip ? 4 : 0));
            w.U8(it.LineKind);
            w.Str(st.Band);
            w.I32(it.BandPrint);
            w.Str(st.Printable);
            w.I32(st.BandType);
            w.Bytes(picture
                        ? QRPaint::PngBytes(QRPaint::PictureImage(it, 192))
                        : (it.Kind == ikImage && !it.Image().isNull() ? QRPaint::PngBytes(it.Image()) : QByteArray()));
        }
    }
    return w.Data;
}

void TPreparedReport::LoadFromBytes(const QByteArray &bytes, const QString &fileName)
{
    // The length test also covers the two version bytes read below.
    if (bytes.size() < qsizetype(sizeof kMagic) + 2 || std::memcmp(bytes.constData(), kMagic, sizeof kMagic) != 0)
        throw Exception(QStringLiteral("The file \"%1\" is not a report saved by this program.").arg(fileName));
    const quint16 version = quint16(quint8(bytes[8]) | (quint8(bytes[9]) << 8));
    if (version > kVersion)
        throw Exception(
            QStringLiteral("The saved report \"%1\" was written by a newer version of this program.").arg(fileName));
    // Everything is read into a separate report, and this one is replaced only at the end, so a
    // refused file leaves it unchanged. The limit on held pages is taken over, as it belongs to
    // this report and not to the file.
    TPreparedReport loaded;
    loaded.PagesHeld = PagesHeld;
    TQRStyleCache styles;
    try {
        TReader r(bytes);
        // Steps over the 8 bytes of the mark and the 2 of the version, checked above.
        r.Need(10);
        for (int i = 0; i < 10; ++i)
            r.U8();
        loaded.Title = r.Str();
        const quint32 pages = r.Count(kMaxPages);
        for (quint32 p = 0; p < pages; ++p) {
            TQRPage page;
            const double w = r.Coord(), h = r.Coord();
            if (w <= 0 || h <= 0)
                throw EDamaged();
            page.Size = QSizeF(w, h);
            const quint32 items = r.Count(kMaxItems);
            // The count is only a claim until the items are read, so no more than 4096 are
            // reserved ahead; larger pages grow as they come.
            page.Items.reserve(qMin<quint32>(items, 4096));
            for (quint32 i = 0; i < items; ++i) {
                TQRPageItem it;
                const quint8 kind = r.U8();
                if (kind > ikImage)
                    throw EDamaged();
                it.Kind = TQRItemKind(kind);
                const double x = r.Coord(), y = r.Coord(), iw = r.Coord(), ih = r.Coord();
                it.Rect = QRectF(x, y, iw, ih);
                it.Text = r.Str();
                TQRItemStyle st;
                const QString family = r.Str();
                const double size = r.F64();
                if (size <= 0 || size > 1000)
                    throw EDamaged();
                const quint8 flags = r.U8();
                st.Font = QFont(family);
                st.Font.setPointSizeF(size);
                st.Font.setBold(flags & 1);
                st.Font.setItalic(flags & 2);
                st.Font.setUnderline(flags & 4);
                st.Font.setStrikeOut(flags & 8);
                st.Color = QColor::fromRgba(r.U32());
                const bool fill = r.U8() != 0;
                // Read even when there is no fill, to keep in step with the writer.
                const quint32 fillRgba = r.U32();
                st.Fill = fill ? QColor::fromRgba(fillRgba) : QColor();
                st.PenWidth = r.Coord();
                st.Alignment = r.U8();
                if (st.Alignment > 2)
                    throw EDamaged();
                const quint8 textFlags = r.U8();
                st.WordWrap = textFlags & 1;
                it.Reprint = textFlags & 2;
                // Files written before texts were clipped to their box leave the bit clear and draw as they did.
                st.Clip = textFlags & 4;
                it.LineKind = r.U8();
                st.Band = r.Str();
                it.BandPrint = r.I32();
                st.Printable = r.Str();
                st.BandType = r.I32();
                // Equal styles in a row come back as one object, which lets push_back find them by
                // pointer and keeps the page's style table short.
                it.Style = styles.Get(std::move(st));
                const QByteArray image = r.Bytes(kMaxImage);
                if (it.Kind == ikImage && !image.isEmpty()) {
                    QImage img;
                    if (!img.loadFromData(image, "PNG"))
                        throw EDamaged();
                    it.SetImage(img);
                }
                page.Items.push_back(std::move(it));
            }
            loaded.Pages.push_back(std::move(page));
            // Packs each page as soon as it is read, and spills it when enough are held, so a long
            // report never lies unpacked in memory as a whole.
            loaded.FinishLastPage();
        }
        // Bytes left over after the last page mean that the counts and the contents do not agree.
        if (!r.AtEnd())
            throw EDamaged();
    } catch (const EDamaged &) {
        throw Exception(QStringLiteral("The saved report \"%1\" is damaged and cannot be read.").arg(fileName));
    }
    *this = std::move(loaded);
}

// To be called once the last page has all its items; there must be a page. With PagesHeld at 50,
// pages 1 to 50 stay in memory and page 51 is the first to go to the file.
void TPreparedReport::FinishLastPage()
{
    TQRPageItems &items = Pages.back().Items;
    items.shrink_to_fit();
    if (PageCount() <= PagesHeld)
        return;
    // Made at the first need, so a short report never touches the temp folder. Each spilled page
    // shares ownership, and the file is closed when the last owner lets go.
    if (!PageFile)
        PageFile = std::make_shared<TQRPageFile>();
    items.Spill(PageFile);
}

// ---------------------------------------------------------------------------------------------------------
// The page file

namespace {

// The temp folder; a folder named by TMPDIR that does not exist stays named (Qt then gives none).
QString TempFolder()
{
    const QString folder = QDir::tempPath();
    return folder.isEmpty() ? qEnvironmentVariable("TMPDIR") : folder;
}

QString PageFileError(const QString &what, int error)
{
    return QStringLiteral("Cannot %1 the report's page file in the folder \"%2\". %3")
        .arg(what, QDir::toNativeSeparators(TempFolder()), qt_error_string(error));
}

} // namespace

TQRPageFile::TQRPageFile()
{
    const QByteArray folder = QFile::encodeName(TempFolder());
    // Unnamed where the file system can; else named for a moment and unlinked at once.
    FHandle = ::open(folder.constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (FHandle < 0) {
        // mkostemp writes the name it chose over the X characters, so the name must be a buffer of
        // our own.
        QByteArray name = folder + "/vek-report-XXXXXX";
        FHandle = ::mkostemp(name.data(), O_CLOEXEC);
        // The open handle keeps the file usable without a name. The system frees its space when
        // the handle closes, even after a crash.
        if (FHandle >= 0)
            ::unlink(name.constData());
    }
    if (FHandle < 0)
        throw EFCreateError(PageFileError(QStringLiteral("make"), errno));
}

TQRPageFile::~TQRPageFile()
{
    ::close(FHandle);
}

namespace {

// Runs a positioned read or write (op: the bytes done so far to what the call gave) to its end, again where a
// signal broke in; the error number, 0 when all went.
template <class Op> int Whole(qsizetype size, int shortError, Op op)
{
    // One call may move fewer bytes than asked, so the rest is asked for again: if 4096 of 10000
    // bytes went, the next call starts at 4096.
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = op(done);
        if (n < 0 && errno == EINTR)
            continue;
        // A call that moves nothing without an error would repeat for ever, so it ends with
        // shortError: disk full for a write, an input error for a read past the end.
        if (n <= 0)
            return n < 0 ? errno : shortError;
        done += n;
    }
    return 0;
}

} // namespace

// Returns where the bytes begin, which the page keeps for reading them back. The lock stops two
// writers from taking the same place.
quint64 TQRPageFile::Append(const QByteArray &bytes)
{
    std::lock_guard<std::mutex> lock(FLock);
    const quint64 at = FEnd;
    const int error = Whole(bytes.size(), ENOSPC, [&](qsizetype done) {
        return ::pwrite(FHandle, bytes.constData() + done, size_t(bytes.size() - done), off_t(at + quint64(done)));
    });
    if (error != 0)
        throw EFCreateError(PageFileError(QStringLiteral("write"), error));
    // Moved on only after a complete write, so a failed one leaves no gap and the next write
    // starts at the same place.
    FEnd = at + quint64(bytes.size());
    return at;
}

// Needs no lock: pread takes its position as an argument instead of moving a shared one, and
// ranges handed out by Append are never written again.
QByteArray TQRPageFile::Read(quint64 at, quint32 size) const
{
    QByteArray bytes(qsizetype(size), Qt::Uninitialized);
    const int error = Whole(bytes.size(), EIO, [&](qsizetype done) {
        return ::pread(FHandle, bytes.data() + done, size_t(bytes.size() - done), off_t(at + quint64(done)));
    });
    if (error != 0)
        throw EInOutError(PageFileError(QStringLiteral("read"), error));
    return bytes;
}

void TPreparedReport::SaveToFile(const QString &fileName) const
{
    // Written whole beside the old file, then put in its place: a crash part-way leaves the old file as it was.
    QSaveFile f(fileName);
    if (!f.open(QIODevice::WriteOnly))
        throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, f.errorString()));
    const QByteArray data = SaveToBytes();
    // commit() puts the new file in place. When the write or the commit fails, the QSaveFile
    // discards its temporary file as it is destroyed.
    if (f.write(data) != data.size() || !f.commit())
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, f.errorString()));
}

void TPreparedReport::LoadFromFile(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, f.errorString()));
    // Far more than any saved report; a larger file is not one of ours.
    if (f.size() > qint64(1) << 31)
        throw Exception(QStringLiteral("The file \"%1\" is not a report saved by this program.").arg(fileName));
    LoadFromBytes(f.readAll(), fileName);
}

// ---------------------------------------------------------------------------------------------------------
// Painting

namespace QRPaint {

void EnsureFonts()
{
    static std::once_flag once;
    // The substitution holds for the whole program, so it is entered once even when several
    // threads ask. Qt then takes Liberation Sans where Arial is not installed.
    std::call_once(once, [] { QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans")); });
}

QFont DefaultFont()
{
    EnsureFonts();
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(8);
    return f;
}

// The width in report units, the same whatever device the page is later drawn on, as text is
// always measured at 96 dpi.
double TextWidth(const QFont &font, const QString &text)
{
    return QFontMetricsF(font, &MeasureDevice()).horizontalAdvance(text);
}

QFontMetricsF Metrics(const QFont &font)
{
    return QFontMetricsF(font, &MeasureDevice());
}

double LineHeight(const QFont &font)
{
    return QFontMetricsF(font, &MeasureDevice()).height();
}

// Draws the items in list order, so later ones cover earlier ones. The painter must already be
// scaled so that one unit is 1/96 inch; deviceDpi is used only to correct font sizes.
void PaintPage(QPainter &painter, const TQRPage &page, double deviceDpi)
{
    constexpr double kClipRoom = 1;
    // Qt sizes fonts in points by the device's own resolution, and the painter's scale would
    // enlarge them again. At 600 dpi a 10 point font is set to 10 * 96 / 600 = 1.6, which the
    // scale of 6.25 brings back to 10. A dpi of 0 or less leaves sizes alone.
    const double fontScale = kReportDpi / (deviceDpi > 0 ? deviceDpi : kReportDpi);
    // The printables of a listing share the report's font: the font and pen change only when they differ.
    const TQRItemStyle *textStyle = nullptr;
    for (const TQRPageItem &it : page.Items.Values()) {
        const TQRItemStyle &st = it.St();
        switch (it.Kind) {
        case ikText: {
            const bool same =
                textStyle && (textStyle == &st || (st.Font.isCopyOf(textStyle->Font) && st.Color == textStyle->Color));
            if (!same) {
                QFont f = st.Font;
                if (fontScale != 1.0)
                    f.setPointSizeF(f.pointSizeF() * fontScale);
                painter.setFont(f);
                painter.setPen(st.Color);
                // Only a pointer is kept; the style belongs to the page, which outlives this loop.
                textStyle = &st;
            }
            const int h = st.Alignment == 1 ? Qt::AlignRight : (st.Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft);
            const int flags = h | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
            // A text wider than its fixed box is cut at the box's sides (a unit's room left for the glyphs'
            // rounding on devices of other resolutions); the rest draw unclipped, as most texts fit.
            if (const double width = st.Clip ? TextWidth(st.Font, it.Text) : 0; width > it.Rect.width() + kClipRoom) {
                const QRectF box = it.Rect.adjusted(-kClipRoom, 0, kClipRoom, 0);
                // Only the characters that reach into the box are drawn, so that a PDF's text holds what shows.
                const double start = st.Alignment == 1   ? it.Rect.right() - width
                                     : st.Alignment == 2 ? it.Rect.center().x() - width / 2
                                                         : it.Rect.left();
                qsizetype from = 0, to = it.Text.size();
                double fromX = start;
                // Steps by whole visible characters, so a letter is never parted from its
                // combining accents.
                QTextBoundaryFinder chars(QTextBoundaryFinder::Grapheme, it.Text);
                for (qsizetype at = chars.toNextBoundary(); at > 0; at = chars.toNextBoundary()) {
                    const double x = start + TextWidth(st.Font, it.Text.left(at));
                    // x is where the text up to this boundary ends. Characters ending left of the
                    // box are dropped, and drawing starts at the last such end. A right-aligned
                    // text 150 wide in a box from 0 to 100 starts at -50, so all that ends at or
                    // before -1 is left out.
                    if (x <= box.left()) {
                        from = at;
                        fromX = x;
                    }
                    // The character that crosses the right side is still drawn and is cut by the
                    // clip.
                    if (x >= box.right()) {
                        to = at;
                        break;
                    }
                }
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
                // Left-aligned whatever the item's alignment, since fromX already takes that into
                // account.
                painter.drawText(QRectF(fromX, it.Rect.top(), width, it.Rect.height()),
                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine,
                                 it.Text.mid(from, to - from));
                // Takes the clip away again but leaves font and pen as set for this style, so
                // textStyle still holds true.
                painter.restore();
            } else {
                painter.drawText(it.Rect, flags, it.Text);
            }
            break;
        }
        case ikLine:
            painter.setPen(QPen(st.Color, st.PenWidth));
            // The pen has changed, so the next text must set its own even when its style is the
            // one used last.
            textStyle = nullptr;
            painter.drawLine(it.Rect.topLeft(), it.Rect.bottomRight());
            break;
        case ikRect:
            painter.setPen(st.PenWidth > 0 ? QPen(st.Color, st.PenWidth) : QPen(Qt::NoPen));
            textStyle = nullptr;
            painter.setBrush(st.Fill.isValid() ? QBrush(st.Fill) : QBrush(Qt::NoBrush));
            painter.drawRect(it.Rect);
            // Put back so that the fill does not carry over to whatever is drawn next.
            painter.setBrush(Qt::NoBrush);
            break;
        case ikImage:
            painter.drawImage(it.Rect, it.Image());
            break;
        case ikPicture:
            // Recorded drawing may change any painter setting, so all of them are saved around it.
            painter.save();
            painter.translate(it.Rect.topLeft());
            painter.drawPicture(0, 0, it.Picture());
            painter.restore();
            textStyle = nullptr;
            break;
        }
    }
}

namespace {

// An image of a size in report units at a resolution. While it is drawn it claims 96 dpi, so that point sizes
// (also those inside chart pictures) keep their report size under the painter's scale.
QImage Draw(const QSizeF &size, double dpi, QImage::Format format, const QColor &fill,
            const std::function<void(QPainter &)> &draw)
{
    const double scale = dpi / kReportDpi;
    // At least one pixel each way, as an image without size is null and cannot be painted on. At
    // 150 dpi the scale is 1.5625, so 800 units become 1250 pixels.
    QImage img(qMax(1, qRound(size.width() * scale)), qMax(1, qRound(size.height() * scale)), format);
    img.fill(fill);
    img.setDotsPerMeterX(qRound(kReportDpi / 0.0254));
    img.setDotsPerMeterY(qRound(kReportDpi / 0.0254));
    {
        // The block ends the painter before the image's resolution is changed and the image
        // returned.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        draw(p);
    }
    // Now the true resolution, so that a saved image prints at the size it had in the report.
    img.setDotsPerMeterX(qRound(dpi / 0.0254));
    img.setDotsPerMeterY(qRound(dpi / 0.0254));
    return img;
}

} // namespace

QImage PictureImage(const TQRPageItem &item, double dpi)
{
    return Draw(item.Rect.size(), dpi, QImage::Format_ARGB32, Qt::transparent,
                [&](QPainter &p) { p.drawPicture(0, 0, item.Picture()); });
}

// Gives an empty array when the image is null, as nothing is then written to the buffer.
QByteArray PngBytes(const QImage &image)
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    image.save(&buf, "PNG");
    return png;
}

QImage RenderPage(const TQRPage &page, double dpi)
{
    // Passes the report's own dpi, because Draw has already set scale and resolution. Passing the
    // image's dpi would shrink the fonts.
    return Draw(page.Size, dpi, QImage::Format_RGB32, Qt::white, [&](QPainter &p) { PaintPage(p, page, kReportDpi); });
}

} // namespace QRPaint
