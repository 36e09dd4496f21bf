#include "lib/ovmapbase/MapWarp.h"

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

// Draws the span up to pixel Until (inclusive). The source position steps in 32.32 fixed point: exact integer
// arithmetic, no float-to-int conversion per pixel, and closer to the true position than single-precision sums.
// A position left of or above the picture takes its first column or row, as truncation toward zero and the
// clamp give. Kept out of line: inlined into the edge loop, its running positions went through memory.
__attribute__((noinline)) void DrawSpan(TSpan &S, int Until, const uchar *const *Rows, int W, int H)
{
    const int last = std::min(S.Last, Until);
    int x = S.X;
    if (x <= last) {
        constexpr double One = 4294967296.0;
        qint64 u = qint64(std::llround(double(S.U) * One)), v = qint64(std::llround(double(S.V) * One));
        const qint64 du = qint64(std::llround(double(S.DU) * One)), dv = qint64(std::llround(double(S.DV) * One));
        const qint64 maxU = qint64(W - 1), maxV = qint64(H - 1);
        quint32 *line = S.Line;
        for (; x <= last; ++x, u += du, v += dv) {
            const qint64 sx = std::clamp<qint64>(u >> 32, 0, maxU), sy = std::clamp<qint64>(v >> 32, 0, maxV);
            line[x] = reinterpret_cast<const quint32 *>(Rows[sy])[sx];
        }
        const int steps = x - S.X;
        S.U += float(steps) * S.DU;
        S.V += float(steps) * S.DV;
    }
    S.X = x;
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
                    std::fill(span.Line, span.Line + std::clamp(span.X, 0, Dest.width()), *Background);
                    if (span.Last + 1 < Dest.width())
                        std::fill(span.Line + std::max(span.Last + 1, 0), span.Line + Dest.width(), *Background);
                }
                DrawSpan(span, span.Last, rows.data(), w, h);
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
            std::fill(line, line + Dest.width(), *Background);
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
                std::fill(line, line + rotated.width(), white);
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
