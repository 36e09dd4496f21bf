#pragma once
// Small plane-geometry classes: points, scale-and-shift transforms (with a local metric frame around a
// longitude/latitude point), segments, implicit lines, bounding rectangles, rings and point arrays. They are value
// types: every point, segment or rectangle handed out is the caller's own. Divisions by zero raise EZeroDivide,
// as the callers expect.

#include <QString>

#include <vector>

class TMapPoint;
struct TMapRect;

class TPt {
public:
    TPt() = default;
    TPt(double AX, double AY) : X(AX), Y(AY) {}
    TPt Clone() const { return *this; }

    // In place.
    void Add(const TPt &Pt);
    void Add(const TMapPoint &MapPoint);
    void Divide(int N);

    TPt MulPt(const TPt &Pt) const { return {X * Pt.X, Y * Pt.Y}; }
    TPt AddPt(const TPt &Pt) const { return {X + Pt.X, Y + Pt.Y}; }
    TPt SubPt(const TPt &Pt) const { return {X - Pt.X, Y - Pt.Y}; }
    TPt DivPt(const TPt &Pt) const;
    // "(x.xx,y.yy)".
    QString GetStr() const;
    QString Str() const { return GetStr(); }

    double X = 0;
    double Y = 0;
};

class TMBR {
public:
    TMBR() = default;
    explicit TMBR(const TPt &Pt) : XMin(Pt.X), YMin(Pt.Y), XMax(Pt.X), YMax(Pt.Y) {}
    TMBR(double AXMin, double AYMin, double AXMax, double AYMax) : XMin(AXMin), YMin(AYMin), XMax(AXMax), YMax(AYMax) {}
    // Centred on Pt.
    TMBR(const TPt &Pt, double W, double H)
        : XMin(Pt.X - W / 2), YMin(Pt.Y - H / 2), XMax(Pt.X + W / 2), YMax(Pt.Y + H / 2)
    {
    }
    // West, south, east, north as they stand (no reordering).
    explicit TMBR(const TMapRect &MapRect);

    void Update(const TPt &Pt);
    double Width() const { return XMax - XMin; }
    double Height() const { return YMax - YMin; }
    TPt Center() const { return {(XMin + XMax) / 2, (YMin + YMax) / 2}; }
    bool IsPuffy() const { return Height() < Width(); }
    bool IsSlim() const { return Width() <= Height(); }

    double XMin = 0;
    double YMin = 0;
    double XMax = 0;
    double YMax = 0;
};

class TTransform {
public:
    TTransform() = default;
    // A local frame around a longitude/latitude point: distances east and north of it in units of AScale metres.
    TTransform(const TPt &Pt, double AScale);
    // Source onto Target, each axis by its own ratio; the centres meet.
    TTransform(const TMBR &Source, const TMBR &Target);
    // As the constructor, but both axes take the larger of the two ratios.
    void Fit(const TMBR &Source, const TMBR &Target);
    TPt Direct(const TPt &Pt) const;
    TPt Inverse(const TPt &Pt) const;
    void FlipVertical(double H);

    TPt Offset;
    TPt Scale;
};

class TDash {
public:
    TDash(double X1, double Y1, double X2, double Y2) : P1(X1, Y1), P2(X2, Y2) {}
    TDash(const TPt &AP1, const TPt &AP2) : P1(AP1), P2(AP2) {}
    explicit TDash(const TPt &Pt) : P1(Pt), P2(Pt) {}
    TDash(double X, double Y) : P1(X, Y), P2(X, Y) {}

    bool IsSingular() const { return P1.X == P2.X && P1.Y == P2.Y; }
    // Radians in (-pi, pi], anticlockwise from +X; 0 for a singular segment.
    double Dir() const;
    double DirDrg() const;
    QString Str() const;
    double XMin() const;
    double XMax() const;
    double YMin() const;
    double YMax() const;

    TPt P1;
    TPt P2;
};

// A·x + B·y + C = 0.
class TLine {
public:
    double A0() const;
    double A1() const;
    double P() const { return -C; }
    double Alpha() const;
    double AlphaGrad() const;
    bool IsValid() const { return A != 0 || B != 0; }
    bool IsVertical() const { return B == 0; }
    bool IsHorizontal() const { return A == 0; }

    double A = 0;
    double B = 0;
    double C = 0;
};

// A closed sequence of points; the array grows by 10 entries.
class TRing {
public:
    TRing();
    TRing &Add(const TPt &Pt);
    TPt GetAt(int I) const;
    void SetAt(int I, const TPt &Pt);
    // From point I to the next; the last closes back to point 0.
    TDash GetDash(int I) const;
    void UpdateMBR();
    int Count() const { return FCount; }
    int Capacity() const { return int(FItems.size()); }
    const TMBR &MBR() const { return FMBR; }

private:
    std::vector<TPt> FItems;
    int FCount = 0;
    TMBR FMBR;
};

class TPtArray {
public:
    TPtArray();
    TPtArray &Add(const TPt &Pt);
    TPt GetAt(int I) const;
    void SetAt(int I, const TPt &Pt);
    int GetCount() const { return FCount; }
    int Count() const { return FCount; }
    int Capacity() const { return int(FItems.size()); }
    // Ascending Y; equal values keep their order.
    void SortByY();

private:
    std::vector<TPt> FItems;
    int FCount = 0;
};

namespace GeometryUtils {

// A longitude/latitude point DX metres east and DY metres north of Pt.
TPt MoveBy(const TPt &Pt, double DX, double DY);

} // namespace GeometryUtils
