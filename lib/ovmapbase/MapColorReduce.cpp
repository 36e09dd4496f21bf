/*
 * Reports the bit depth of a picture and reduces its colours by median cut. ReduceColors counts
 * each distinct colour, splits the sorted list into boxes, averages each box into a palette entry
 * and then maps the pixels to the nearest entry. The boxes are index ranges over one shared colour
 * list, so sorting inside one box leaves the others intact. Every box holds at least one colour
 * throughout.
 */
#include "lib/ovmapbase/MapColorReduce.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <vector>

namespace MapColorReduce {

namespace {

struct TColourCount {
    QRgb Colour;
    qint64 Count;
};

int Channel(QRgb C, int Index)
{
    return Index == 0 ? qRed(C) : Index == 1 ? qGreen(C) : qBlue(C);
}

// A box of colours (a range of the shared list).
struct TBox {
    size_t First, Last; // [First, Last)
    int WidestChannel(const std::vector<TColourCount> &Colours, int &Range) const
    {
        int best = 0;
        // Starting below zero lets the first channel always register, even in a box with a single
        // colour. On equal ranges the earlier channel wins, in the order red, green, blue.
        Range = -1;
        for (int c = 0; c < 3; ++c) {
            int lo = 255, hi = 0;
            for (size_t i = First; i < Last; ++i) {
                lo = std::min(lo, Channel(Colours[i].Colour, c));
                hi = std::max(hi, Channel(Colours[i].Colour, c));
            }
            if (hi - lo > Range) {
                Range = hi - lo;
                best = c;
            }
        }
        return best;
    }
};

QRgb Average(const std::vector<TColourCount> &Colours, const TBox &Box)
{
    std::array<qint64, 3> sum{};
    qint64 n = 0;
    for (size_t i = Box.First; i < Box.Last; ++i) {
        for (int c = 0; c < 3; ++c)
            sum[size_t(c)] += qint64(Channel(Colours[i].Colour, c)) * Colours[i].Count;
        n += Colours[i].Count;
    }
    // Adding half the divisor rounds to the nearest integer: one pixel of 10 and three of 13 sum
    // to 49, and (49 + 2) / 4 gives 12. The division relies on a box never being empty.
    const auto mean = [&](int c) { return int((sum[size_t(c)] + n / 2) / n); };
    return qRgb(mean(0), mean(1), mean(2));
}

} // namespace

int BitCount(const QImage &Image)
{
    switch (Image.format()) {
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return 1;
    case QImage::Format_Indexed8:
        return Image.colorCount() <= 2 ? 1 : Image.colorCount() <= 16 ? 4 : 8;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
        return 24;
    default:
        return 32;
    }
}

QImage ReduceColors(const QImage &Source, int Bits)
{
    // RGB32 stores four bytes a pixel, which is what allows the scan lines to be read as QRgb. The
    // alpha byte is forced to 255 wherever a pixel is read, so equal colours share one hash key.
    const QImage rgb = Source.convertToFormat(QImage::Format_RGB32);
    const int maxColours = 1 << Bits;
    QHash<QRgb, qint64> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xFF000000u];
    }
    std::vector<TColourCount> colours;
    colours.reserve(size_t(counts.size()));
    for (auto i = counts.cbegin(); i != counts.cend(); ++i)
        colours.push_back({i.key(), i.value()});
    // A fixed order, so the palette does not depend on the hash.
    std::sort(colours.begin(), colours.end(), [](const TColourCount &A, const TColourCount &B) {
        return A.Colour < B.Colour;
    });
    std::vector<TBox> boxes;
    if (!colours.empty())
        boxes.push_back({0, colours.size()});
    while (int(boxes.size()) < maxColours) {
        // The box of the widest channel range that holds more than one colour is cut at its weighted median.
        int pick = -1, pickRange = 0, pickChannel = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            // A box with one colour cannot be split. Colours in the list are distinct, so a box
            // with two or more has a range of at least 1 and beats the initial pickRange of 0;
            // pick stays -1 only when nothing is left to cut.
            if (boxes[b].Last - boxes[b].First < 2)
                continue;
            int range = 0;
            const int channel = boxes[b].WidestChannel(colours, range);
            if (range > pickRange) {
                pick = int(b);
                pickRange = range;
                pickChannel = channel;
            }
        }
        if (pick < 0)
            break;
        TBox &box = boxes[size_t(pick)];
        std::sort(colours.begin() + qsizetype(box.First), colours.begin() + qsizetype(box.Last),
                  [pickChannel](const TColourCount &A, const TColourCount &B) {
                      return Channel(A.Colour, pickChannel) < Channel(B.Colour, pickChannel);
                  });
        qint64 total = 0;
        for (size_t i = box.First; i < box.Last; ++i)
            total += colours[i].Count;
        qint64 running = 0;
        size_t cut = box.First + 1;
        // Stopping before the last colour leaves at least one on each side of the cut. With counts
        // 1, 1, 6 and 2 the total is 10, the running sum reaches 8 at the third colour, and the
        // cut falls after it.
        for (size_t i = box.First; i < box.Last - 1; ++i) {
            running += colours[i].Count;
            cut = i + 1;
            if (running * 2 >= total)
                break;
        }
        // The upper half must be taken before box.Last changes, and box must be finished before
        // push_back, which may move the vector and leave the reference dangling.
        const TBox upper{cut, box.Last};
        box.Last = cut;
        boxes.push_back(upper);
    }
    QList<QRgb> palette;
    for (const TBox &box : boxes)
        palette << Average(colours, box);
    QImage reduced(rgb.size(), QImage::Format_Indexed8);
    // A picture without pixels yields no boxes, so a single black entry stands in for the palette.
    reduced.setColorTable(palette.isEmpty() ? QList<QRgb>{qRgb(0, 0, 0)} : palette);
    QHash<QRgb, uchar> nearest;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = reduced.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb c = line[x] | 0xFF000000u;
            auto found = nearest.constFind(c);
            // The palette search runs once for each distinct colour and the answer is kept for
            // later pixels. On equal distance the lower palette index wins. The index has to fit a
            // uchar, so Bits may be at most 8.
            if (found == nearest.constEnd()) {
                int best = 0;
                qint64 bestDistance = -1;
                for (int p = 0; p < palette.size(); ++p) {
                    qint64 d = 0;
                    for (int ch = 0; ch < 3; ++ch) {
                        const qint64 diff = Channel(c, ch) - Channel(palette[p], ch);
                        d += diff * diff;
                    }
                    if (bestDistance < 0 || d < bestDistance) {
                        bestDistance = d;
                        best = p;
                    }
                }
                found = nearest.insert(c, uchar(best));
            }
            out[x] = *found;
        }
    }
    return reduced;
}

} // namespace MapColorReduce
