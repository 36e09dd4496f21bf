#include "lib/ovmapbase/MapWarp.h"

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace MapWarp {

namespace {

struct TEdge {
    float X, U, V;          // running values, from the corner with the smaller y
    float DX, DU, DV;       // per scan line
    int Top, Bottom;        // inclusive vertical range
};

struct TCorner {
    int X, Y;
    float U, V;
};

// One scan line's span of 32-bit pixels: the line, the next pixel to draw and the last one, and the source
// position stepping per pixel from the span's left end. Pixels left of the destination are stepped over first.
struct TSpan {
    quint32 *Line;
    int X, Last;
    float U, V, DU, DV;
};

TSpan StartSpan(quint32 *Line, int Left, int Right, int Width, float U, float V, float DU, float DV)
{
    int x = Left;
    for (; x < 0 && x <= Right; ++x) {
        U += DU;
        V += DV;
    }
    return {Line, x, std::min(Right, Width - 1), U, V, DU, DV};
}

// A span with its source position in 32.32 fixed point at its first pixel: exact integer arithmetic, no
// float-to-int conversion per pixel, and closer to the true position than single-precision sums. Pixel X + k
// takes the source position U + k DU, V + k DV, whatever order the pixels are drawn in.
struct TFixedSpan {
    quint32 *Line;
    int X, Last;
    qint64 U, V, DU, DV;
};

TFixedSpan ToFixed(const TSpan &S)
{
    constexpr double One = 4294967296.0;
    return {S.Line,
            S.X,
            S.Last,
            qint64(std::llround(double(S.U) * One)),
            qint64(std::llround(double(S.V) * One)),
            qint64(std::llround(double(S.DU) * One)),
            qint64(std::llround(double(S.DV) * One))};
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VEK_WARP_GATHER 1
// Eight pixels at a time by AVX2 gathers, positions stepped exactly as the scalar loop steps them: the 64-bit
// lanes hold pixels 0, 1, 4, 5 and 2, 3, 6, 7 of each eight, so that the two vectors' upper halves interleave into
// pixel order. Only for positions inside the picture and pictures whose pixel offsets fit 32 bits.
__attribute__((target("avx2"), always_inline)) inline __m256i Upper(__m256i A, __m256i B)
{
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(A), _mm256_castsi256_ps(B), _MM_SHUFFLE(3, 1, 3, 1)));
}

// Columns From .. To of a span; returns the first column left undrawn (fewer than eight remain).
__attribute__((target("avx2"))) int GatherPart(const TFixedSpan &S, int From, int To, const uchar *Bits, qsizetype Bpl)
{
    if (To - From + 1 < 8)
        return From;
    const qint64 k = From - S.X, du = S.DU, dv = S.DV;
    const qint64 u = S.U + k * du, v = S.V + k * dv;
    __m256i ua = _mm256_set_epi64x(u + 5 * du, u + 4 * du, u + du, u);
    __m256i ub = _mm256_set_epi64x(u + 7 * du, u + 6 * du, u + 3 * du, u + 2 * du);
    __m256i va = _mm256_set_epi64x(v + 5 * dv, v + 4 * dv, v + dv, v);
    __m256i vb = _mm256_set_epi64x(v + 7 * dv, v + 6 * dv, v + 3 * dv, v + 2 * dv);
    const __m256i du8 = _mm256_set1_epi64x(8 * du), dv8 = _mm256_set1_epi64x(8 * dv);
    const __m256i stride = _mm256_set1_epi32(int(Bpl / 4));
    const int *base = reinterpret_cast<const int *>(Bits);
    int x = From;
    for (; x + 7 <= To; x += 8) {
        const __m256i index = _mm256_add_epi32(_mm256_mullo_epi32(Upper(va, vb), stride), Upper(ua, ub));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(S.Line + x), _mm256_i32gather_epi32(base, index, 4));
        ua = _mm256_add_epi64(ua, du8);
        ub = _mm256_add_epi64(ub, du8);
        va = _mm256_add_epi64(va, dv8);
        vb = _mm256_add_epi64(vb, dv8);
    }
    return x;
}

// Gathers for processors that have them, and pixel offsets that fit their 32-bit indexes.
bool CanGather(qsizetype Bpl, int H)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && Bpl % 4 == 0 && qint64(H) * Bpl <= qint64(INT_MAX);
}
#endif

// Whether pixel X of a span takes its source position inside the picture.
bool Inside(const TFixedSpan &S, int X, int W, int H)
{
    const qint64 u = (S.U + qint64(X - S.X) * S.DU) >> 32, v = (S.V + qint64(X - S.X) * S.DV) >> 32;
    return u >= 0 && u < W && v >= 0 && v < H;
}

// Pixels From .. To (inclusive) of a span, each source position clamped into the picture: a position left of or
// above it takes its first column or row, as truncation toward zero and the clamp give.
void DrawClamped(const TFixedSpan &S, int From, int To, const uchar *Bits, qsizetype Bpl, int W, int H)
{
    const qint64 du = S.DU, dv = S.DV;
    qint64 u = S.U + qint64(From - S.X) * du, v = S.V + qint64(From - S.X) * dv;
    const qint64 maxU = qint64(W - 1), maxV = qint64(H - 1);
    for (int x = From; x <= To; ++x, u += du, v += dv) {
        const qint64 sx = std::clamp<qint64>(u >> 32, 0, maxU), sy = std::clamp<qint64>(v >> 32, 0, maxV);
        S.Line[x] = reinterpret_cast<const quint32 *>(Bits + sy * Bpl)[sx];
    }
}

// Pixels From .. To of a span. The position moves in a straight line, so when both ends fall inside the picture
// every pixel between does and the clamps are left out. The ends of a turned picture's lines often fall a hair
// outside it: a few pixels at either end are looked at one by one, so that the rest still goes without clamps.
void DrawPart(const TFixedSpan &S, int From, int To, const uchar *Bits, qsizetype Bpl, int W, int H)
{
    int first = From, last = To;
    for (int k = 0; k < 8 && first <= last && !Inside(S, first, W, H); ++k)
        ++first;
    for (int k = 0; k < 8 && last >= first && !Inside(S, last, W, H); ++k)
        --last;
    if (first > last || !Inside(S, first, W, H) || !Inside(S, last, W, H))
        return DrawClamped(S, From, To, Bits, Bpl, W, H);
    DrawClamped(S, From, first - 1, Bits, Bpl, W, H);
    DrawClamped(S, last + 1, To, Bits, Bpl, W, H);
    const qint64 du = S.DU, dv = S.DV;
    int x = first;
#ifdef VEK_WARP_GATHER
    if (CanGather(Bpl, H))
        x = GatherPart(S, first, last, Bits, Bpl);
#endif
    qint64 u = S.U + qint64(x - S.X) * du, v = S.V + qint64(x - S.X) * dv;
    for (; x <= last; ++x, u += du, v += dv)
        S.Line[x] = reinterpret_cast<const quint32 *>(Bits + (v >> 32) * Bpl)[u >> 32];
}

// Pixels Begin .. End (exclusive) of a 32-bit line set to Value; by bytes when its four bytes are alike (white).
void FillPixels(quint32 *Begin, quint32 *End, quint32 Value)
{
    if (End <= Begin)
        return;
    if ((Value & 0xff) * 0x01010101u == Value)
        std::memset(Begin, int(Value & 0xff), size_t(End - Begin) * sizeof(quint32));
    else
        std::fill(Begin, End, Value);
}

void SpanBytes(uchar *Line, const std::vector<const uchar *> &Rows, int Bytes, int Left, int Right, int Width, float U,
               float V, float DU, float DV, int W, int H)
{
    for (int x = Left; x <= Right; ++x, U += DU, V += DV) {
        if (unsigned(x) >= unsigned(Width))
            continue;
        const int sx = std::clamp(int(U), 0, W - 1), sy = std::clamp(int(V), 0, H - 1);
        std::memcpy(Line + qsizetype(x) * Bytes, Rows[size_t(sy)] + qsizetype(sx) * Bytes, size_t(Bytes));
    }
}

} // namespace

namespace {

// The warp; with Background set (32-bit pictures only), every pixel of Dest the quadrilateral does not cover gets
// it, as filling the whole picture first would, without writing the covered ones twice.
void Warp(QImage &Dest, const QImage &Src, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4,
          const TWarpProgress &Progress, const quint32 *Background)
{
    if (Dest.isNull() || Src.isNull())
        return;
    const QImage source = Src.format() == Dest.format() ? Src : Src.convertToFormat(Dest.format());
    const int w = source.width(), h = source.height();
    const TCorner corners[4] = {{X1, Y1, 0.0f, 0.0f},
                                {X2, Y2, float(w - 1), 0.0f},
                                {X3, Y3, float(w - 1), float(h - 1)},
                                {X4, Y4, 0.0f, float(h - 1)}};
    // Top, right, bottom and left edges; flat ones take no part.
    TEdge edges[4];
    bool used[4] = {};
    for (int i = 0; i < 4; ++i) {
        const TCorner &a = corners[i], &b = corners[(i + 1) % 4];
        const int dy = b.Y - a.Y;
        if (dy == 0)
            continue;
        const TCorner &start = a.Y <= b.Y ? a : b;
        const float fdy = float(dy);
        edges[i] = {float(start.X), start.U, start.V, float(b.X - a.X) / fdy, (b.U - a.U) / fdy, (b.V - a.V) / fdy,
                    std::min(a.Y, b.Y), std::max(a.Y, b.Y)};
        used[i] = true;
    }
    const int minY = std::min({Y1, Y2, Y3, Y4}), maxY = std::max({Y1, Y2, Y3, Y4});
    const int bytes = Dest.depth() / 8;
    const bool byteCopy = Dest.depth() % 8 == 0 && bytes > 0;
    std::vector<const uchar *> rows(static_cast<size_t>(h));
    for (int i = 0; i < h; ++i)
        rows[size_t(i)] = source.constScanLine(i);
    const uchar *bits = source.constBits();
    const qsizetype bpl = source.bytesPerLine();
    const int progressStep = int(std::lround(double(maxY - minY) / 100.0));
    int countdown = 0;
    for (int y = minY; y <= maxY; ++y) {
        float xmin = 2147483648.0f, xmax = -2147483648.0f;
        float umin = 0, vmin = 0, umax = 0, vmax = 0;
        for (int i = 0; i < 4; ++i) {
            if (!used[i] || y < edges[i].Top || y > edges[i].Bottom)
                continue;
            TEdge &e = edges[i];
            if (e.X < xmin) {
                xmin = e.X;
                umin = e.U;
                vmin = e.V;
            }
            if (e.X > xmax) {
                xmax = e.X;
                umax = e.U;
                vmax = e.V;
            }
            e.X += e.DX;
            e.U += e.DU;
            e.V += e.DV;
        }
        const int left = int(std::trunc(xmin)), right = int(std::trunc(xmax));
        const int n = right - left;
        if (n > 0 && y >= 0 && y < Dest.height()) {
            const float du = (umax - umin) / float(n), dv = (vmax - vmin) / float(n);
            uchar *line = Dest.scanLine(y);
            if (bytes == 4) {
                TSpan span = StartSpan(reinterpret_cast<quint32 *>(line), left, right, Dest.width(), umin, vmin, du, dv);
                if (Background) {
                    FillPixels(span.Line, span.Line + std::clamp(span.X, 0, Dest.width()), *Background);
                    if (span.Last + 1 < Dest.width())
                        FillPixels(span.Line + std::max(span.Last + 1, 0), span.Line + Dest.width(), *Background);
                }
                if (span.X <= span.Last)
                    DrawPart(ToFixed(span), span.X, span.Last, bits, bpl, w, h);
            } else if (byteCopy) {
                SpanBytes(line, rows, bytes, left, right, Dest.width(), umin, vmin, du, dv, w, h);
            } else {
                for (int x = left; x <= right; ++x, umin += du, vmin += dv)
                    if (x >= 0 && x < Dest.width())
                        Dest.setPixel(x, y, source.pixelIndex(std::clamp(int(umin), 0, w - 1),
                                                              std::clamp(int(vmin), 0, h - 1)));
            }
        }
        else if (Background && y >= 0 && y < Dest.height()) {
            auto *line = reinterpret_cast<quint32 *>(Dest.scanLine(y));
            FillPixels(line, line + Dest.width(), *Background);
        }
        if (Progress && maxY > minY && --countdown <= 0) {
            countdown = progressStep;
            Progress(int(std::trunc(100.0f / float(maxY - minY) * float(y - minY))));
        }
    }
}

} // namespace

void WarpImage(QImage &Dest, const QImage &Src, int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4,
               const TWarpProgress &Progress)
{
    Warp(Dest, Src, X1, Y1, X2, Y2, X3, Y3, X4, Y4, Progress, nullptr);
}

void RotateImageEx(QImage &Dest, const QImage &Src, std::vector<QPoint> *Points, double Angle,
                   const TWarpProgress &Progress, bool SizeOnly, int &NewWidth, int &NewHeight)
{
    const int w = Src.width(), h = Src.height();
    const int cx = w / 2, cy = h / 2;
    const QPoint source[4] = {{0, 0}, {w - 1, 0}, {w - 1, h - 1}, {0, h - 1}};
    QPoint turned[4];
    for (int i = 0; i < 4; ++i) {
        int rx = 0, ry = 0;
        MapCoords::PtRotateInt(cx, cy, source[i].x(), source[i].y(), Angle, rx, ry);
        turned[i] = {rx, ry};
    }
    if (Points)
        for (QPoint &p : *Points) {
            int rx = 0, ry = 0;
            MapCoords::PtRotateInt(cx, cy, p.x(), p.y(), Angle, rx, ry);
            p = {rx, ry};
        }
    int minX = turned[0].x(), minY = turned[0].y();
    for (const QPoint &p : turned) {
        minX = std::min(minX, p.x());
        minY = std::min(minY, p.y());
    }
    int maxX = 0, maxY = 0;
    for (QPoint &p : turned) {
        p -= QPoint(minX, minY);
        maxX = std::max(maxX, p.x());
        maxY = std::max(maxY, p.y());
    }
    // The points move by the corners' offsets, not their own.
    if (Points)
        for (QPoint &p : *Points)
            p -= QPoint(minX, minY);
    NewWidth = maxX + 1;
    NewHeight = maxY + 1;
    if (SizeOnly)
        return;
    // A destination of the rotated size and format is drawn into as it is; otherwise a new picture is made.
    const bool reuse = Dest.width() == NewWidth && Dest.height() == NewHeight && Dest.format() == Src.format() &&
                       Dest.isDetached();
    QImage rotated = reuse ? std::move(Dest) : QImage(NewWidth, NewHeight, Src.format());
    if (rotated.isNull()) {
        AppHooks::ShowMessage(QStringLiteral("Error trying to allocate image memory .. %1 x %2 .. %3\rTry reducing the "
                                             "image size")
                                  .arg(NewWidth)
                                  .arg(NewHeight)
                                  .arg(QStringLiteral("Not enough memory for the picture")));
        Abort();
    }
    // The whole picture white first; for 32-bit pictures the lines' uncovered parts only, which comes to the same.
    quint32 white = 0;
    const quint32 *background = nullptr;
    if (rotated.depth() == 32) {
        QImage one(1, 1, rotated.format());
        one.fill(Qt::white);
        white = *reinterpret_cast<const quint32 *>(one.constBits());
        background = &white;
    } else if (rotated.format() == QImage::Format_Indexed8 || rotated.format() == QImage::Format_Mono ||
               rotated.format() == QImage::Format_MonoLSB) {
        rotated.setColorTable(Src.colorTable());
        rotated.fill(0);
    } else {
        rotated.fill(Qt::white);
    }
    Warp(rotated, Src, turned[0].x(), turned[0].y(), turned[1].x(), turned[1].y(), turned[2].x(), turned[2].y(),
         turned[3].x(), turned[3].y(), Progress, background);
    // Lines above and below the corners' span of lines.
    if (background) {
        const int top = std::min({turned[0].y(), turned[1].y(), turned[2].y(), turned[3].y()});
        const int bottom = std::max({turned[0].y(), turned[1].y(), turned[2].y(), turned[3].y()});
        for (int y = 0; y < rotated.height(); ++y)
            if (y < top || y > bottom) {
                auto *line = reinterpret_cast<quint32 *>(rotated.scanLine(y));
                FillPixels(line, line + rotated.width(), white);
            }
    }
    Dest = std::move(rotated);
}

void RotateImage(QImage &Dest, const QImage &Src, double Angle, const TWarpProgress &Progress)
{
    int width = 0, height = 0;
    RotateImageEx(Dest, Src, nullptr, Angle, Progress, false, width, height);
}

} // namespace MapWarp
