#pragma once
// The font, fill and scale helpers the map drawing, the print layout and the style dialogs share: a style's font
// height in pixels for any coordinate system, the text font of a canvas (rotated or not), solid and hatch fills
// of polygons and ellipses, outlines, tidy map scales and the view background. Widget-free: they draw through a
// QPainter wrapped in TMapCanvas, which also carries the canvas's current text font as the drawing sets it.

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapStyle.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class QPainter;
class TMapObject;
class TMapImage;

// The 16 standard colours (values as TColor: red in the low byte).
extern const TMapColor MapColourSet[16];
extern const char *const BoolStr[2];
// The index of a colour among the 16; 0 (black) when it is not one of them.
int GetMapColourIndex(TMapColor Colour);
QColor MapQColor(TMapColor Colour);

// A painter and the text font the drawing set on it. The two shipped glyph sets are drawn as vector paths one
// em square per character, so a text of n characters is n × height wide and one height high.
class TMapCanvas {
public:
    explicit TMapCanvas(QPainter *Painter) : FPainter(Painter) {}
    QPainter *Painter() const { return FPainter; }

    // The text font: face name, pixel height (or point size for fixed fonts), style bits, colour and the
    // escapement in tenths of a degree (already folded).
    QString FontName;
    int FontPixels = 0;
    int FontPoints = 0;
    int FontStyle = 0;
    QColor FontColour = Qt::black;
    int Escapement = 0;
    bool TransparentText = true;
    QColor TextBackground = Qt::white;

    bool IsGlyphFont() const;
    int TextWidth(const QString &Text) const;
    int TextHeight(const QString &Text) const;
    // Text with its top-left corner at (X, Y), rotated about that corner by the escapement.
    void TextOut(int X, int Y, const QString &Text);
    // How many TextOut calls reached the painter (the hatch tiling is one call per row).
    int TextOutCount = 0;
    // The text font as a Qt font (the glyph sets draw as paths and only borrow its size).
    QFont Font() const { return QtFont(); }

private:
    QFont QtFont() const;
    QPainter *FPainter;
};

// The style's font height in the map units of System (points for fixed fonts).
double GetFontHeight(const TMapObjectStyle &Style, TMapCoordSystem System);
// Sets the canvas font for the style; False when the text would be one pixel or less (or too large unrotated),
// or the height cannot be computed.
bool SetupMapFont(TMapCanvas &Canvas, const TMapObjectStyle &Style, TMapCoordSystem System, double Factor,
                  double UnitsPerPixel);
// The escapement folded into -900 .. 900 so text is never upside down.
int FoldEscapement(int Escapement);
// The screen's vertical pixels per inch, read once; tests may pin it.
int ScreenPixelsPerInchY();
void SetScreenPixelsPerInchY(int Value);

int GetScaleAdjustment(double Scale);
int RoundScale(double Scale);

// The outline of each part; with CoordLimit set, segments of 32767 pixels or more are left out.
void DrawPolyOutline(TMapCanvas &Canvas, const std::vector<QPoint> &Points, int PartCount,
                     const std::vector<int> &PartSizes, int PointCount, bool CoordLimit);
// The fill of polygons, circles and rectangles: solid, outline only, or rows of the hatch character clipped to
// the shape and tiling R. The pen is the caller's. Failures go to the debug channel only.
void DrawMapPolygon(TMapCanvas &Canvas, const QRect &R, const std::vector<QPoint> &Points, double UnitsPerPixel,
                    TMapCoordSystem System, TMapObject *Object, const TMapObjectStyle &Style, int PartCount,
                    const std::vector<int> &PartSizes, int PointCount, bool CoordLimit = false);
void DrawMapEllipse(const QPoint &P1, const QPoint &P2, TMapCanvas &Canvas, double UnitsPerPixel,
                    TMapCoordSystem System, TMapObject *Object, const TMapObjectStyle &Style, const QRect &R);
void DrawMapRect(TMapCanvas &Canvas, const QRect &R, const TMapObjectStyle &Style, double UnitsPerPixel,
                 TMapCoordSystem System, TMapObject *Object);

enum TBackgroundMode { bmBitmap, bmBrush };

// What a view paints under its maps.
class TMapBackground {
public:
    TMapBackground();
    ~TMapBackground();
    void Assign(const TMapBackground &Source);
    void SetImageID(int ID);
    int GetImageID() const;
    TMapImage *Image() const { return FImage.get(); }

    QColor BrushColour = Qt::white;
    Qt::BrushStyle BrushStyle = Qt::SolidPattern;
    TBackgroundMode Mode = bmBrush;

private:
    std::unique_ptr<TMapImage> FImage;
};

// Developer trace of the fill routine ("DrawMapPolygonFail: ..."); silent unless set.
void SetMapDrawDebug(void (*Sink)(const QString &Text));
