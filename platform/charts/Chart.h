// The chart layer: charts described by the program (title lines, legend, back colour and gradient, four axes,
// bar, line, area and pie series, marks) and drawn through Qt Charts into any painter. The program's code sees only
// these classes. A chart is rebuilt from its description at every drawing, so a change shows at the next repaint.
// The drawing (Build, DrawWithQtCharts: ChartDraw.cpp) lives in a library file beside the program (ChartLibraryFile),
// opened at the first drawing, so that Qt Charts is not loaded at every start; the tests link it instead.
//
// What Qt Charts cannot draw is kept as a value and drawn flat: 3-D depth and rotation, and the pyramid, inverted
// pyramid, cylinder, arrow and gradient-rectangle bar styles (drawn as rectangles). The rotation turns pie series.
#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QChart;
class QPainter;

enum TChartSeriesKind { skBar, skLine, skArea, skPie };
enum TBarStyle { bsRectangle, bsPyramid, bsInvPyramid, bsCylinder, bsArrow, bsGradientRect, bsEllipse, bsCone };
enum TMultiBar { mbSide, mbStacked };
enum TAxisScale { asValue, asCategory, asDateTime };
enum TLegendAlign { laTop, laBottom, laLeft, laRight };
enum TAxisPlace { apLeft, apRight, apBottom, apTop };
enum TMarkStyle { msValue, msLabel, msPercent, msLabelPercent, msLabelValue };

struct TChartPoint {
    double X = 0;
    double Y = 0;
    // The point's label: the category of a bar, the name of a pie slice, the text beside a line point.
    QString Label;
    // A gap: a line is split there, a bar stands at 0 with its label.
    bool Null = false;
    // A slice's own colour; invalid means the series' palette colour.
    QColor Color;
};

class TChartSeries;
// Called for each mark before it is drawn; may change its text (empty hides it).
using TMarkTextHook = std::function<void(TChartSeries &Sender, int ValueIndex, QString &MarkText)>;

class TChartSeries {
public:
    TChartSeries(TChartSeriesKind Kind, const QString &Name) : FKind(Kind), FName(Name) {}
    virtual ~TChartSeries() = default;
    TChartSeriesKind Kind() const { return FKind; }
    // The component name, by which windows find a series.
    const QString &Name() const { return FName; }

    QString Title;
    QColor Color;
    bool ShowInLegend = true;
    bool MarksVisible = false;
    TMarkStyle MarkStyle = msValue;
    TMarkTextHook OnGetMarkText;
    // How the series writes a value in its marks and legend (a money or area format); empty: plain.
    std::function<QString(double)> ValueText;
    // The value as the series writes it.
    QString FormatValue(double Value) const;
    TAxisPlace VerticalAxis = apLeft;
    TAxisPlace HorizontalAxis = apBottom;

    int AddY(double Y, const QString &Label = QString(), const QColor &Color = QColor());
    int AddXY(double X, double Y, const QString &Label = QString(), const QColor &Color = QColor());
    int AddNullXY(double X, const QString &Label = QString());
    void Clear() { FPoints.clear(); }
    int Count() const { return int(FPoints.size()); }
    TChartPoint &Point(int Index) { return FPoints.at(Index); }
    const TChartPoint &Point(int Index) const { return FPoints.at(Index); }
    // The sum of the values that are not gaps.
    double Total() const;
    // The mark of one point as its style gives it, before the hook.
    QString DefaultMarkText(int Index) const;
    // The mark as drawn: the default passed through the hook.
    QString MarkText(int Index);

private:
    TChartSeriesKind FKind;
    QString FName;
    std::vector<TChartPoint> FPoints;
};

class TBarSeries : public TChartSeries {
public:
    explicit TBarSeries(const QString &Name = QString()) : TChartSeries(skBar, Name) {}
    TBarStyle BarStyle = bsRectangle;
    Qt::BrushStyle BrushStyle = Qt::SolidPattern;
    // Bars standing at their X on a date-time axis, among lines, instead of on categories: each a rectangle centred
    // on its date, BarWidthPercent of the narrowest gap between neighbouring dates wide (of a week with one date).
    bool AtDates = false;
    int BarWidthPercent = 30;
    // Half a bar's width in days.
    double HalfWidth() const;
};

class TLineSeries : public TChartSeries {
public:
    explicit TLineSeries(const QString &Name = QString()) : TChartSeries(skLine, Name) {}
    Qt::PenStyle PenStyle = Qt::SolidLine;
    int PenWidth = 2;
    bool PointersVisible = false;
    int PointerSize = 7;
};

class TAreaSeries : public TChartSeries {
public:
    explicit TAreaSeries(const QString &Name = QString()) : TChartSeries(skArea, Name) {}
};

class TPieSeries : public TChartSeries {
public:
    explicit TPieSeries(const QString &Name = QString()) : TChartSeries(skPie, Name) { MarksVisible = true; MarkStyle = msLabelPercent; }
    // Degrees, clockwise from twelve o'clock, where the first slice starts; the chart's rotation adds to it.
    int StartAngle = 0;
    // The legend names each slice with its value after its label. A negative value is drawn as its size, its label
    // and legend keeping the sign.
    bool LegendValues = false;
    // Where the pie stands in the plot area (fractions of its width and height) and its diameter (a fraction of
    // the smaller side), so that several pies can share a chart.
    double CentreX = 0.5, CentreY = 0.5, Size = 0.7;
};

struct TChartAxis {
    // Hidden axes are drawn only when a series is placed on them.
    bool Visible = true;
    QString Title;
    QFont TitleFont;
    QFont LabelFont;
    int LabelAngle = 0;
    TAxisScale Scale = asValue;
    bool AutomaticMinimum = true;
    double Minimum = 0;
    bool AutomaticMaximum = true;
    double Maximum = 0;
    // Date-time scales read X as days since 30/12/1899.
    QString DateFormat = QStringLiteral("dd/MM/yyyy");
};

struct TChartGradient {
    bool Visible = false;
    QColor StartColor = Qt::white;
    QColor EndColor = Qt::yellow;
};

class TChart {
public:
    TChart();
    ~TChart();
    TChart(const TChart &) = delete;
    TChart &operator=(const TChart &) = delete;

    QStringList Title;
    QFont TitleFont;
    QColor TitleColor = Qt::black;
    bool LegendVisible = true;
    TLegendAlign LegendAlign = laRight;
    // Invalid: the default (automatic) colour.
    QColor BackColor;
    TChartGradient Gradient;
    QColor WallColor = Qt::white;
    bool WallVisible = false;
    TMultiBar MultiBar = mbSide;
    bool View3D = true;
    int Chart3DPercent = 15;
    int Rotation = 0;
    // Drawn on top of everything, in the painter's coordinates; Rect is the chart's.
    std::function<void(QPainter &Painter, const QRectF &Rect)> OnAfterDraw;
    // Called before the series are built for a drawing (the marks' hooks may be set here).
    std::function<void()> OnBeforeDrawSeries;

    TChartAxis &Axis(TAxisPlace Place) { return FAxes[Place]; }
    const TChartAxis &Axis(TAxisPlace Place) const { return FAxes[Place]; }
    TChartAxis &LeftAxis() { return FAxes[apLeft]; }
    TChartAxis &RightAxis() { return FAxes[apRight]; }
    TChartAxis &BottomAxis() { return FAxes[apBottom]; }
    TChartAxis &TopAxis() { return FAxes[apTop]; }
    // Depth axis of 3-D charts: titled and kept, never drawn.
    TChartAxis DepthAxis;

    // The chart owns its series.
    template <class T> T *Add(const QString &Name = QString())
    {
        auto *series = new T(Name);
        FSeries.emplace_back(series);
        return series;
    }
    void RemoveAllSeries() { FSeries.clear(); }
    // Removes the series from Index on (windows that add series per drawing keep their own first ones).
    void RemoveSeriesFrom(int Index)
    {
        if (Index >= 0 && Index < SeriesCount())
            FSeries.erase(FSeries.begin() + Index, FSeries.end());
    }
    int SeriesCount() const { return int(FSeries.size()); }
    TChartSeries *Series(int Index) const { return FSeries.at(Index).get(); }
    TChartSeries *FindSeries(const QString &Name) const;

    // Draws the chart into Rect of the painter, through the chart drawer; without one, DrawDescription. The
    // OnAfterDraw hook draws last either way.
    void Draw(QPainter &Painter, const QRectF &Rect);
    // What a chart that cannot be drawn shows: its back colour, its title lines and a line saying why.
    void DrawDescription(QPainter &Painter, const QRectF &Rect, const QString &Why);
    // In the drawing library (ChartDraw.cpp), with the marks:
    // The Qt Charts chart a drawing at this size is made of (the caller owns it); tests read it back.
    std::unique_ptr<QChart> Build(const QSizeF &Size);
    // Draws the built chart and its marks into Rect of the painter.
    void DrawWithQtCharts(QPainter &Painter, const QRectF &Rect);

private:
    TChartAxis FAxes[4];
    std::vector<std::unique_ptr<TChartSeries>> FSeries;
    void DrawMarks(QPainter &Painter, QChart &Built, const QPointF &Origin);
};

// How a chart is drawn: the drawing library's VekChartDraw.
using TChartDrawer = void (*)(TChart &Chart, QPainter &Painter, const QRectF &Rect);
// The drawing library file beside the program.
inline const QString ChartLibraryFile = QStringLiteral("libvek_charts.so");
// The drawer of the library File, or null with Why set when it cannot be opened (the file is then kept open until
// the process ends, as a linked library would be).
TChartDrawer OpenChartLibrary(const QString &File, QString &Why);
// A drawer linked into the program (the tests' programs link the drawing library's code) is used in place of the
// library file.
void SetChartDrawer(TChartDrawer Drawer);
