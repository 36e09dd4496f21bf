/*
 * Does plane geometry on points, rectangles, segments, lines and point lists, and maps between
 * coordinate frames. TTransform is the centre: it adds an offset and then multiplies by a scale
 * per axis, and Inverse undoes the two steps in reverse order. MoveBy builds such a frame around a
 * geographic point so that a shift in metres can be added there and carried back to degrees.
 * Divisions that could meet a zero go through Div, which throws instead of passing on an infinity.
 */
#include "lib/ovmapbase/GeometryUtils.h"

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapManager.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

double Div(double Numerator, double Denominator)
{
    if (Denominator == 0)
        throw EZeroDivide();
    return Numerator / Denominator;
}

constexpr double Pi = std::numbers::pi;

// arctan(Y / X) with the smaller component always divided by the larger.
double ArcTanRatio(double Y, double X)
{
    // Uses arctan(Y / X) = ±π/2 - arctan(X / Y), with the sign of the ratio. For Y = 3, X = 1 it
    // gives 1.571 - 0.322 = 1.249. Both arguments zero would give NaN, so callers exclude that
    // case.
    if (std::fabs(Y) >= std::fabs(X)) {
        const double r = X / Y;
        return (r >= 0 ? Pi / 2 : -Pi / 2) - std::atan(r);
    }
    return std::atan(Y / X);
}

} // namespace

void TPt::Add(const TPt &Pt)
{
    X += Pt.X;
    Y += Pt.Y;
}

void TPt::Add(const TMapPoint &MapPoint)
{
    X += MapPoint.GetX();
    Y += MapPoint.GetY();
}

void TPt::Divide(int N)
{
    // A zero N throws before X is assigned, so the point stays unchanged.
    X = Div(X, N);
    Y = Div(Y, N);
}

TPt TPt::DivPt(const TPt &Pt) const
{
    return {Div(X, Pt.X), Div(Y, Pt.Y)};
}

QString TPt::GetStr() const
{
    return SysUtils::Format(QStringLiteral("(%f,%f)"), X, Y);
}

TMBR::TMBR(const TMapRect &MapRect) : XMin(MapRect.West), YMin(MapRect.South), XMax(MapRect.East), YMax(MapRect.North)
{
}

void TMBR::Update(const TPt &Pt)
{
    // The rectangle can only grow here, so it must first be seeded with a real point, as UpdateMBR
    // does.
    if (Pt.X < XMin)
        XMin = Pt.X;
    if (Pt.X > XMax)
        XMax = Pt.X;
    if (Pt.Y < YMin)
        YMin = Pt.Y;
    if (Pt.Y > YMax)
        YMax = Pt.Y;
}

TTransform::TTransform(const TPt &Pt, double AScale)
{
    // Measures a step of 0.001 degree and multiplies by 1000, giving metres per degree around Pt
    // for each axis. A degree of longitude shrinks away from the equator, so the frame holds only
    // near Pt. With AScale 1 the local units are metres.
    const double perLng = CoordConverter::GCDistance(Pt.X + 0.001, Pt.Y, Pt.X, Pt.Y) * 1000;
    const double perLat = CoordConverter::GCDistance(Pt.X, Pt.Y + 0.001, Pt.X, Pt.Y) * 1000;
    Scale = TPt(Div(perLng, AScale), Div(perLat, AScale));
    Offset = TPt(-Pt.X, -Pt.Y);
}

TTransform::TTransform(const TMBR &Source, const TMBR &Target)
{
    Scale = TPt(Div(Target.Width(), Source.Width()), Div(Target.Height(), Source.Height()));
    // The offset is applied before scaling, so the target centre is first divided by the scale.
    // Mapping 10..20 to 0..100 gives scale 10 and offset 50 / 10 - 15 = -10, so 10 goes to 0 and
    // 20 to 100.
    Offset = Target.Center().DivPt(Scale).SubPt(Source.Center());
}

void TTransform::Fit(const TMBR &Source, const TMBR &Target)
{
    // One ratio for both axes keeps the shape. Taking the larger makes the source cover the target
    // and possibly reach past it: 10 × 10 into 200 × 100 uses 20 and becomes 200 × 200.
    const double ratio = std::max(Div(Target.Width(), Source.Width()), Div(Target.Height(), Source.Height()));
    Scale = TPt(ratio, ratio);
    Offset = Target.Center().DivPt(Scale).SubPt(Source.Center());
}

TPt TTransform::Direct(const TPt &Pt) const
{
    return Pt.AddPt(Offset).MulPt(Scale);
}

TPt TTransform::Inverse(const TPt &Pt) const
{
    return Pt.DivPt(Scale).SubPt(Offset);
}

void TTransform::FlipVertical(double H)
{
    Scale.Y = -Scale.Y;
    Offset.Y = H - Offset.Y;
}

double TDash::Dir() const
{
    if (IsSingular())
        return 0;
    const double dx = P2.X - P1.X;
    const double dy = P2.Y - P1.Y;
    if (dx > 0)
        return dy == 0 ? 0 : ArcTanRatio(dy, dx);
    if (dx < 0) {
        // Handled apart so that a segment pointing along negative X gives π and not -π.
        if (dy == 0)
            return Pi;
        // The arctangent covers only the right half-plane, so half a turn is added or taken off.
        // For dx = -1, dy = 1 it gives -π/4 + π = 3π/4.
        return dy > 0 ? ArcTanRatio(dy, dx) + Pi : ArcTanRatio(dy, dx) - Pi;
    }
    return dy > 0 ? Pi / 2 : -Pi / 2;
}

double TDash::DirDrg() const
{
    return Dir() * 180 / Pi;
}

QString TDash::Str() const
{
    return P1.Str() + QStringLiteral("->") + P2.Str() + QLatin1Char(' ') +
           SysUtils::Format(QStringLiteral("%.2f"), DirDrg());
}

double TDash::XMin() const
{
    return std::min(P1.X, P2.X);
}

double TDash::XMax() const
{
    return std::max(P1.X, P2.X);
}

double TDash::YMin() const
{
    return std::min(P1.Y, P2.Y);
}

double TDash::YMax() const
{
    return std::max(P1.Y, P2.Y);
}

double TLine::A0() const
{
    // A zero B throws EZeroDivide, here and in A1.
    return Div(-C, B);
}

double TLine::A1() const
{
    return Div(-A, B);
}

double TLine::Alpha() const
{
    // A must lie between -1 and 1, or acos returns NaN. A = 1 gives -π/2 and A = 0 gives 0.
    return std::acos(A) - Pi / 2;
}

double TLine::AlphaGrad() const
{
    return (std::acos(A) - Pi / 2) * 180 / Pi;
}

TRing::TRing() : FItems(10) {}

TRing &TRing::Add(const TPt &Pt)
{
    // FItems holds spare slots beyond FCount, so its size is the capacity and not the number of
    // points.
    if (FCount == int(FItems.size()))
        FItems.resize(FItems.size() + 10);
    FItems[size_t(FCount++)] = Pt;
    return *this;
}

TPt TRing::GetAt(int I) const
{
    // Outside the array nothing is read.
    return I >= 0 && I < int(FItems.size()) ? FItems[size_t(I)] : TPt();
}

void TRing::SetAt(int I, const TPt &Pt)
{
    // Writing to a spare slot does not raise FCount, so such a point stays outside the ring and
    // the next Add may overwrite it.
    if (I >= 0 && I < int(FItems.size()))
        FItems[size_t(I)] = Pt;
}

TDash TRing::GetDash(int I) const
{
    // The last point joins back to the first: with four points, dash 3 runs from point 3 to point
    // 0.
    return TDash(GetAt(I), I >= FCount - 1 ? GetAt(0) : GetAt(I + 1));
}

void TRing::UpdateMBR()
{
    // An empty ring keeps its previous rectangle. Add and SetAt do not refresh it, so call this
    // after changing points.
    if (FCount == 0)
        return;
    FMBR = TMBR(FItems[0]);
    for (int i = 1; i < FCount; ++i)
        FMBR.Update(FItems[size_t(i)]);
}

TPtArray::TPtArray() : FItems(10) {}

TPtArray &TPtArray::Add(const TPt &Pt)
{
    if (FCount == int(FItems.size()))
        FItems.resize(FItems.size() + 10);
    FItems[size_t(FCount++)] = Pt;
    return *this;
}

TPt TPtArray::GetAt(int I) const
{
    return I >= 0 && I < int(FItems.size()) ? FItems[size_t(I)] : TPt();
}

void TPtArray::SetAt(int I, const TPt &Pt)
{
    if (I >= 0 && I < int(FItems.size()))
        FItems[size_t(I)] = Pt;
}

void TPtArray::SortByY()
{
    if (FCount < 2)
        return;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        // Repeated passes swap neighbours until one pass changes nothing. The strict comparison
        // keeps points of equal Y in their order and lets the loop end; spare slots past FCount
        // are not touched.
        for (int i = 0; i + 1 < FCount; ++i)
            if (FItems[size_t(i)].Y > FItems[size_t(i + 1)].Y) {
                std::swap(FItems[size_t(i)], FItems[size_t(i + 1)]);
                swapped = true;
            }
    }
}

namespace GeometryUtils {

TPt MoveBy(const TPt &Pt, double DX, double DY)
{
    // Pt itself is the origin of this frame, so local starts at (0, 0) and DX and DY are metres. A
    // DY of 1000 raises the latitude by about 0.009 degree.
    const TTransform frame(Pt, 1);
    TPt local = frame.Direct(Pt);
    local.X += DX;
    local.Y += DY;
    return frame.Inverse(local);
}

} // namespace GeometryUtils
