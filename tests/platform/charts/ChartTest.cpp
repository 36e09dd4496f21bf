/*
 * Builds chart descriptions and checks them in two ways: by looking into the Qt chart that Build
 * makes, and by drawing them and comparing the picture with a stored control image. Later tests
 * follow the same descriptions into a report page and its PDF, and through the drawing library
 * loaded from a file. The tests share two helpers, one that fills a chart with two bar series and
 * one that draws a chart on a white image. Build reads the description as it stands at the call,
 * so a test that changes a setting has to build again before it looks.
 */
#include "platform/charts/Chart.h"
#include "platform/report/QRChart.h"
#include "platform/report/QRExport.h"
#include "platform/report/QRPreview.h"
#include "tests/platform/report/ReportTestSupport.h"

#include <QAreaSeries>
#include <QBarSet>
#include <QChart>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QStackedBarSeries>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

namespace {

// The image is filled first because a new QImage holds undefined pixels, and the comparisons need
// the same ground each time. The chart gets the whole image as its rectangle.
QImage Render(TChart &chart, QSize size = QSize(480, 320))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    chart.Draw(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

// The sample that several tests and control pictures rest on: changing a value, colour or brush
// here changes what they expect. The two series differ in brush and colour so that a mix-up shows,
// and both use the same labels, so each season has one bar of each.
void TwoBarSeries(TChart &chart)
{
    chart.Title = {QStringLiteral("Yield by season")};
    auto *wheat = chart.Add<TBarSeries>(QStringLiteral("Wheat"));
    wheat->Title = QStringLiteral("Wheat");
    wheat->Color = QColor(200, 40, 40);
    wheat->BrushStyle = Qt::BDiagPattern;
    wheat->MarksVisible = true;
    auto *barley = chart.Add<TBarSeries>(QStringLiteral("Barley"));
    barley->Title = QStringLiteral("Barley");
    barley->Color = QColor(40, 40, 200);
    barley->BrushStyle = Qt::CrossPattern;
    const double w[] = {3, 5, 2}, b[] = {4, 1, 6};
    const char *seasons[] = {"2022", "2023", "2024"};
    for (int i = 0; i < 3; ++i) {
        wheat->AddY(w[i], QLatin1String(seasons[i]));
        barley->AddY(b[i], QLatin1String(seasons[i]));
    }
}

// Markers answer their visibility only once the chart is laid out in a scene.
QList<QLegendMarker *> VisibleMarkers(QChart &chart)
{
    QGraphicsScene scene;
    scene.addItem(&chart);
    chart.setGeometry(QRectF(0, 0, 480, 320));
    // Lays the chart out at once, without waiting for an event loop that these tests do not run.
    chart.layout()->activate();
    QList<QLegendMarker *> visible;
    for (QLegendMarker *m : chart.legend()->markers())
        if (m->isVisible())
            visible << m;
    // addItem gave the scene ownership. Taking the chart out again keeps the local scene from
    // deleting it at the end of this function while the caller still holds it.
    scene.removeItem(&chart);
    return visible;
}

} // namespace

TEST(ChartLayer, BarsStandSideBySideOrStackWithTheirBrushes)
{
    for (TMultiBar layout : {mbSide, mbStacked}) {
        SCOPED_TRACE(int(layout));
        TChart chart;
        chart.MultiBar = layout;
        TwoBarSeries(chart);
        auto built = chart.Build(QSizeF(480, 320));
        // Both bar series end up as two sets in one Qt series, which is what lets Qt place them
        // side by side or stack them. The layout only changes the type of that series.
        ASSERT_EQ(built->series().size(), 1);
        auto *bars = qobject_cast<QAbstractBarSeries *>(built->series()[0]);
        ASSERT_TRUE(bars);
        EXPECT_EQ(bars->type(), layout == mbStacked ? QAbstractSeries::SeriesTypeStackedBar : QAbstractSeries::SeriesTypeBar);
        ASSERT_EQ(bars->barSets().size(), 2);
        EXPECT_EQ(bars->barSets()[0]->brush().style(), Qt::BDiagPattern);
        EXPECT_EQ(bars->barSets()[1]->brush().style(), Qt::CrossPattern);
        EXPECT_EQ(bars->barSets()[1]->brush().color(), QColor(40, 40, 200));
        // The third barley value: sets keep the order of the series and values the order in which
        // they were added.
        EXPECT_EQ(bars->barSets()[1]->at(2), 6);
        EXPECT_EQ(built->title(), QStringLiteral("Yield by season"));
        EXPECT_TRUE(ReportTest::MatchesControl(
            Render(chart), layout == mbStacked ? QStringLiteral("chart-bars-stacked.png") : QStringLiteral("chart-bars-side.png"),
            0.01));
    }
}

TEST(ChartLayer, ALineSplitsAtAGapAndKeepsOneLegendEntry)
{
    TChart chart;
    chart.BottomAxis().Scale = asDateTime;
    chart.BottomAxis().DateFormat = QStringLiteral("d/MM");
    // Only the lower end is fixed at -5; the upper end stays automatic and merely has to take in
    // the highest point, 14.
    chart.LeftAxis().AutomaticMinimum = false;
    chart.LeftAxis().Minimum = -5;
    auto *rain = chart.Add<TLineSeries>(QStringLiteral("Rain"));
    rain->Title = QStringLiteral("Rain");
    rain->PointersVisible = true;
    rain->PenStyle = Qt::DashDotDotLine;
    // 1/3/2024 is day 45352.
    rain->AddXY(45352, 10);
    rain->AddXY(45353, 14);
    // The empty day breaks the line: the two points before it and the two after it become separate
    // Qt line series, which must share pen and title but show only one legend marker.
    rain->AddNullXY(45354);
    rain->AddXY(45355, 8);
    rain->AddXY(45356, 12);
    auto built = chart.Build(QSizeF(480, 320));
    ASSERT_EQ(built->series().size(), 2);
    auto *first = qobject_cast<QLineSeries *>(built->series()[0]);
    auto *second = qobject_cast<QLineSeries *>(built->series()[1]);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->count(), 2);
    EXPECT_EQ(second->count(), 2);
    EXPECT_EQ(first->pen().style(), Qt::DashDotDotLine);
    EXPECT_TRUE(first->pointsVisible());
    // Qt's date axis counts milliseconds from 1 January 1970 in UTC, so day numbers are converted.
    // Day 45352 lies 19783 days after that date, which is 1 March 2024.
    EXPECT_EQ(QDateTime::fromMSecsSinceEpoch(qint64(first->at(0).x()), Qt::UTC).date(), QDate(2024, 3, 1));
    EXPECT_EQ(VisibleMarkers(*built).size(), 1);
    auto *axis = qobject_cast<QDateTimeAxis *>(built->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->format(), QStringLiteral("d/MM"));
    auto *left = qobject_cast<QValueAxis *>(built->axes(Qt::Vertical).value(0));
    ASSERT_TRUE(left);
    EXPECT_EQ(left->min(), -5);
    EXPECT_GE(left->max(), 14);
    EXPECT_TRUE(ReportTest::MatchesControl(Render(chart), QStringLiteral("chart-line-gap.png"), 0.01));
}

TEST(ChartLayer, AFixedDateRangeHoldsWhateverThePoints)
{
    TChart chart;
    chart.BottomAxis().Scale = asDateTime;
    auto *line = chart.Add<TLineSeries>(QStringLiteral("Line"));
    line->AddXY(45352, 10);
    line->AddXY(45360, 12);
    // Builds the chart anew at each call and so reflects the settings made since the last one. An
    // axis that is not a date axis gives an empty string, which fails the comparison.
    const auto range = [&] {
        auto built = chart.Build(QSizeF(480, 320));
        auto *axis = qobject_cast<QDateTimeAxis *>(built->axes(Qt::Horizontal).value(0));
        return axis ? axis->min().date().toString(Qt::ISODate) + u' ' + axis->max().date().toString(Qt::ISODate)
                    : QString();
    };
    // Both ends automatic: the range is that of the points, and day 45360 is 9 March.
    EXPECT_EQ(range(), QStringLiteral("2024-03-01 2024-03-09"));
    // 45292 is 1/1/2024; one fixed end keeps the other automatic.
    chart.BottomAxis().AutomaticMinimum = false;
    chart.BottomAxis().Minimum = 45292;
    EXPECT_EQ(range(), QStringLiteral("2024-01-01 2024-03-09"));
    chart.BottomAxis().AutomaticMaximum = false;
    // 45657 is 45292 + 365, the last day of the leap year 2024.
    chart.BottomAxis().Maximum = 45657;
    EXPECT_EQ(range(), QStringLiteral("2024-01-01 2024-12-31"));
    // With no points left there is nothing to derive a range from, so only the fixed ends can give
    // this result.
    line->Clear();
    EXPECT_EQ(range(), QStringLiteral("2024-01-01 2024-12-31"));
}

TEST(ChartLayer, ASeriesOnTheRightAxisAndANullBar)
{
    TChart chart;
    chart.RightAxis().Title = QStringLiteral("Rain (mm)");
    auto *bar = chart.Add<TBarSeries>(QStringLiteral("Yield"));
    bar->Title = QStringLiteral("Yield");
    bar->AddY(2.5, QStringLiteral("A"));
    // A null bar keeps its place: it is stored as 0 at index 1, so "C" remains the third category
    // and does not move under "B".
    bar->AddNullXY(1, QStringLiteral("B"));
    bar->AddY(3, QStringLiteral("C"));
    auto *rain = chart.Add<TLineSeries>(QStringLiteral("Rain"));
    rain->Title = QStringLiteral("Rain");
    rain->VerticalAxis = apRight;
    for (int i = 0; i < 3; ++i)
        rain->AddXY(i, 100 + 50 * i);
    auto built = chart.Build(QSizeF(480, 320));
    auto *bars = qobject_cast<QAbstractBarSeries *>(built->series()[0]);
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->barSets()[0]->at(1), 0);
    // Asks for the axes attached to the second series only, so the left axis used by the bars is
    // not among them.
    const auto rightAxes = built->axes(Qt::Vertical, built->series()[1]);
    ASSERT_EQ(rightAxes.size(), 1);
    EXPECT_EQ(rightAxes[0]->alignment(), Qt::AlignRight);
    EXPECT_EQ(rightAxes[0]->titleText(), QStringLiteral("Rain (mm)"));
    EXPECT_TRUE(ReportTest::MatchesControl(Render(chart), QStringLiteral("chart-right-axis.png"), 0.01));
}

TEST(ChartLayer, MarksFollowTheirStyleAndHook)
{
    TPieSeries pie(QStringLiteral("Crops"));
    pie.AddY(30, QStringLiteral("Wheat"));
    pie.AddY(10, QStringLiteral("Oats"));
    // The null slice adds nothing to the total, which stays 30 + 10 = 40. The percentages follow
    // from that: 10 of 40 is 25 %, 30 of 40 is 75 %.
    pie.AddNullXY(2, QStringLiteral("Peas"));
    struct Case {
        TMarkStyle style;
        int index;
        const char *expected;
    } cases[] = {{msValue, 0, "30"},          {msLabel, 1, "Oats"},           {msPercent, 1, "25 %"},
                 {msLabelPercent, 0, "Wheat 75 %"}, {msLabelValue, 1, "Oats 10"}};
    for (const Case &c : cases) {
        pie.MarkStyle = c.style;
        EXPECT_EQ(pie.MarkText(c.index), QLatin1String(c.expected)) << c.expected;
    }
    EXPECT_EQ(pie.Total(), 40);
    // The hook gets the text already made for the mark's style and may change it in place. Here
    // name, index and old text are joined: "Crops", 1 and "Oats".
    pie.OnGetMarkText = [](TChartSeries &s, int i, QString &text) { text = s.Name() + QString::number(i) + text; };
    pie.MarkStyle = msLabel;
    EXPECT_EQ(pie.MarkText(1), QStringLiteral("Crops1Oats"));
}

TEST(ChartLayer, TwoPiesTurnWithTheRotationAndShowLegendValues)
{
    TChart chart;
    chart.Rotation = 30;
    chart.LegendAlign = laBottom;
    chart.Gradient.Visible = true;
    chart.Gradient.EndColor = QColor(255, 255, 128);
    auto *left = chart.Add<TPieSeries>(QStringLiteral("Farm1"));
    left->Title = QStringLiteral("Farm 1");
    left->StartAngle = 90;
    left->LegendValues = true;
    // Position and size are fractions of the chart, so two pies of size 0.5 centred at 0.25 and
    // 0.75 stand next to each other.
    left->CentreX = 0.25;
    left->Size = 0.5;
    left->AddY(3, QStringLiteral("Wheat"));
    left->AddY(1, QStringLiteral("Oats"));
    auto *right = chart.Add<TPieSeries>(QStringLiteral("Farm2"));
    right->Title = QStringLiteral("Farm 2");
    right->CentreX = 0.75;
    right->Size = 0.5;
    right->AddY(1, QStringLiteral("Wheat"));
    right->AddY(1, QStringLiteral("Canola"));
    auto built = chart.Build(QSizeF(480, 320));
    ASSERT_EQ(built->series().size(), 2);
    auto *pie = qobject_cast<QPieSeries *>(built->series()[0]);
    ASSERT_TRUE(pie);
    // The chart's rotation is added to the series' own start angle: 90 + 30.
    EXPECT_EQ(pie->pieStartAngle(), 120);
    EXPECT_EQ(pie->horizontalPosition(), 0.25);
    EXPECT_EQ(pie->slices()[0]->label(), QStringLiteral("Wheat 3"));
    EXPECT_EQ(built->legend()->alignment(), Qt::AlignBottom);
    EXPECT_EQ(built->backgroundBrush().style(), Qt::LinearGradientPattern);
    // With the gradient hidden the plain back colour must show. It is turned on again below
    // because the control picture has the gradient.
    chart.Gradient.Visible = false;
    chart.BackColor = QColor(10, 20, 30);
    EXPECT_EQ(chart.Build(QSizeF(480, 320))->backgroundBrush().color(), QColor(10, 20, 30));
    chart.Gradient.Visible = true;
    // Each pie's marks are shares of its own series.
    EXPECT_EQ(left->MarkText(0), QStringLiteral("Wheat 75 %"));
    // Shares are taken per pie: 3 of 4 on the left, 1 of 2 on the right. Taken over both pies, the
    // left one would show 50 % instead.
    EXPECT_EQ(right->MarkText(0), QStringLiteral("Wheat 50 %"));
    EXPECT_TRUE(ReportTest::MatchesControl(Render(chart), QStringLiteral("chart-pies.png"), 0.01));
}

// A series' own value format reaches its legend and value marks; a negative slice is drawn at its size and keeps
// its sign in the legend.
TEST(ChartLayer, APieWritesItsValuesInItsFormatAndDrawsACreditAtItsSize)
{
    TChart chart;
    auto *pie = chart.Add<TPieSeries>(QStringLiteral("Money"));
    pie->LegendValues = true;
    // Formats a value for display only. The sign is part of the number, so -60 is written
    // "$-60.00", with the currency sign in front of the minus.
    pie->ValueText = [](double V) -> QString { return QStringLiteral("$") + QString::number(V, 'f', 2); };
    pie->AddY(300, QStringLiteral("Income"));
    pie->AddY(-60, QStringLiteral("Chemicals"));
    auto built = chart.Build(QSizeF(480, 320));
    auto *drawn = qobject_cast<QPieSeries *>(built->series()[0]);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->slices()[1]->label(), QStringLiteral("Chemicals $-60.00"));
    // A slice cannot have a negative extent, so it gets the absolute value, while its label above
    // keeps the sign.
    EXPECT_EQ(drawn->slices()[1]->value(), 60);
    pie->MarkStyle = msLabelValue;
    EXPECT_EQ(pie->MarkText(0), QStringLiteral("Income $300.00"));
}

TEST(ChartLayer, TheAfterDrawHookPaintsOverTheChart)
{
    TChart chart;
    TwoBarSeries(chart);
    QRectF given;
    // The hook runs last and gets the same rectangle that was passed to Draw. Its black square
    // covers 290 to 300 across and 190 to 200 down, so the pixel at (295, 195) is black only if
    // the chart did not paint over it.
    chart.OnAfterDraw = [&](QPainter &p, const QRectF &r) {
        given = r;
        p.fillRect(QRectF(r.right() - 10, r.bottom() - 10, 10, 10), Qt::black);
    };
    const QImage image = Render(chart, QSize(300, 200));
    EXPECT_EQ(given, QRectF(0, 0, 300, 200));
    EXPECT_EQ(image.pixelColor(295, 195), QColor(Qt::black));
}

TEST(ChartLayer, TheReportChartPrintsALayerChartIntoItsPage)
{
    TQuickRep report;
    report.SetPrintIfEmpty(true);
    auto *summary = new TQRBand(&report, rbTitle, QStringLiteral("Title"));
    // The band must hold the whole chart, which reaches from 10 to 330.
    summary->SetHeight(340);
    auto *chart = new TQRChart(summary, QStringLiteral("YieldChart"));
    chart->SetBounds(0, 10, 480, 320);
    TwoBarSeries(*chart->Chart());
    auto recorder = std::make_shared<TRecordingPreview>();
    QRPreview::RegisterPreviewHandler(recorder);
    report.Preview();
    // The handler is taken out before the first check, because a failing ASSERT leaves the test at
    // once and would leave the recorder registered for later tests.
    QRPreview::RegisterPreviewHandler(nullptr);
    ASSERT_EQ(recorder->Pages.PageCount(), 1);
    int pictures = 0;
    // The chart must arrive as exactly one picture item that carries the control's name. The size
    // check rules out an empty picture.
    for (const TQRPageItem &it : recorder->Pages.Pages[0].Items)
        if (it.Kind == ikPicture) {
            ++pictures;
            EXPECT_EQ(it.Printable(), QStringLiteral("YieldChart"));
            EXPECT_GT(it.Picture().size(), 1000u);
        }
    EXPECT_EQ(pictures, 1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    QRExport::ExportPDF(recorder->Pages, pdf, {});
    EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(pdf, 1, 48), QStringLiteral("chart-in-report.png"), 0.01));
}

// Bars at dates stand on the date axis among a line: one filled outline per series, each bar centred on its date
// and 30 % of the narrowest gap wide, the axis spanning the bars' edges, no category axis made.
TEST(ChartLayer, BarsAtDatesStandCentredOnTheirDatesAmongLines)
{
    TChart chart;
    chart.BottomAxis().Scale = asDateTime;
    auto *line = chart.Add<TLineSeries>(QStringLiteral("Total"));
    line->Title = QStringLiteral("Total");
    line->AddXY(45352, 70);
    line->AddXY(45359, 210);
    auto *bars = chart.Add<TBarSeries>(QStringLiteral("FOO"));
    bars->Title = QStringLiteral("FOO");
    bars->AtDates = true;
    bars->MarksVisible = true;
    bars->Color = QColor(0, 0, 255);
    // 1, 8 and 22 March 2024: the narrowest gap is a week, so each bar is 2.1 days wide.
    bars->AddXY(45352, 50);
    bars->AddXY(45359, 120);
    bars->AddXY(45373, 400);
    // 30 % of the 7 days between 1 and 8 March is 2.1 days, and half of that lies on each side of
    // the date. The 14 days up to 22 March play no part.
    EXPECT_DOUBLE_EQ(bars->HalfWidth(), 1.05);
    auto built = chart.Build(QSizeF(480, 320));
    EXPECT_TRUE(built->axes(Qt::Horizontal).size() == 1 &&
                qobject_cast<QDateTimeAxis *>(built->axes(Qt::Horizontal).value(0)));
    // Looked up by name, not by position, because the line stands in the same chart. Bars at dates
    // come as an area series, not as bar sets.
    QAreaSeries *area = nullptr;
    for (QAbstractSeries *q : built->series())
        if (q->name() == QStringLiteral("FOO"))
            area = qobject_cast<QAreaSeries *>(q);
    ASSERT_NE(area, nullptr);
    const QList<QPointF> outline = area->upperSeries()->points();
    // Four points for each of the three bars: bottom left, top left, top right, bottom right.
    // Index 1 is therefore the top of the first bar, and index 9 that of the third, whose points
    // start at 8.
    ASSERT_EQ(outline.size(), 12);
    const double day = 86400000.0;
    const double march1 = double(QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch());
    EXPECT_NEAR(outline[0].x(), march1 - 1.05 * day, 1);
    EXPECT_EQ(outline[1].y(), 50);
    EXPECT_NEAR(outline[3].x(), march1 + 1.05 * day, 1);
    EXPECT_EQ(outline[9].y(), 400);
    auto *axis = qobject_cast<QDateTimeAxis *>(built->axes(Qt::Horizontal).value(0));
    // The last bar is centred on 22 March, 21 days after the first, and its right edge lies 1.05
    // days further. An axis ending on the date itself would cut the bar in half.
    EXPECT_NEAR(double(axis->max().toMSecsSinceEpoch()), march1 + (21 + 1.05) * day, 1);
    auto *values = qobject_cast<QValueAxis *>(built->axes(Qt::Vertical).value(0));
    ASSERT_NE(values, nullptr);
    // The line reaches only 210, so the bars must count towards the value axis as well.
    EXPECT_GE(values->max(), 400);
    // A second series at the same dates: the two share each date's width, side by side.
    auto *second = chart.Add<TBarSeries>(QStringLiteral("Used"));
    second->Title = QStringLiteral("Used");
    second->AtDates = true;
    second->AddXY(45352, 10);
    second->AddXY(45359, 20);
    // The area and axes found above belong to the first build, so the outlines are looked up again
    // in the new chart.
    built = chart.Build(QSizeF(480, 320));
    QList<QPointF> first, other;
    for (QAbstractSeries *q : built->series())
        if (auto *a = qobject_cast<QAreaSeries *>(q))
            (a->name() == QStringLiteral("FOO") ? first : other) = a->upperSeries()->points();
    ASSERT_TRUE(first.size() == 12 && other.size() == 8);
    // The 2.1 days are now shared: the first series runs from 1.05 days before the date up to the
    // date, the second from there to 1.05 days after. "Used" has two bars and so eight points,
    // which also tells the two outlines apart.
    EXPECT_NEAR(first[0].x(), march1 - 1.05 * day, 1);
    EXPECT_NEAR(first[3].x(), march1, 1);
    EXPECT_NEAR(other[0].x(), march1, 1);
    EXPECT_NEAR(other[3].x(), march1 + 1.05 * day, 1);
    // Drops the series from index 2 on, here "Used", and leaves the line and the first bars for
    // the drawing below.
    chart.RemoveSeriesFrom(2);
    // The bars are filled in their colour when drawn.
    const QImage image = Render(chart, QSize(480, 320));
    // Counts only pixels of exactly the series' colour, so blended edges do not count and the bars
    // have to be filled, not just outlined.
    int blue = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            blue += image.pixelColor(x, y) == QColor(0, 0, 255) ? 1 : 0;
    EXPECT_GT(blue, 200);
}

namespace {

// The build puts the drawing library file in build/vek, beside the program.
QString ChartLibraryBesideTheProgram()
{
    // Goes three folders up from the test program and then into vek, so it depends on where the
    // build puts the test program.
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../../../vek")).filePath(ChartLibraryFile);
}

} // namespace

// The program draws through the library file beside it: it draws a chart pixel for pixel as the drawing linked
// into the tests does, and the program itself does not link Qt Charts.
TEST(ChartLibrary, TheFileBesideTheProgramDrawsAsTheLinkedDrawing)
{
    const QString file = ChartLibraryBesideTheProgram();
    // The library file must have been built before this test runs; without it the test fails and
    // is not skipped.
    ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
    QString why;
    TChartDrawer drawer = OpenChartLibrary(file, why);
    ASSERT_NE(drawer, nullptr) << why.toStdString();
    EXPECT_TRUE(why.isEmpty());

    TChart chart;
    TwoBarSeries(chart);
    const QImage linked = Render(chart);
    // Same size, format and white ground as in Render, since the two images are compared for
    // equality and any difference outside the bars would count as well.
    QImage fromFile(linked.size(), QImage::Format_RGB32);
    fromFile.fill(Qt::white);
    {
        // The inner block ends the painter before the image is read.
        QPainter painter(&fromFile);
        drawer(chart, painter, QRectF(QPointF(0, 0), QSizeF(fromFile.size())));
    }
    EXPECT_EQ(fromFile, linked);
    // The bars were drawn (the wheat's red is there), not the description alone.
    bool red = false;
    // Two equally empty pictures would pass the comparison above, so one pixel in the wheat's own
    // colour is asked for as well.
    for (int y = 0; y < fromFile.height() && !red; ++y)
        for (int x = 0; x < fromFile.width() && !red; ++x)
            red = fromFile.pixelColor(x, y) == QColor(200, 40, 40);
    EXPECT_TRUE(red);
}

// Without the file the drawer is null and says why; the chart then shows its back colour and title lines.
TEST(ChartLibrary, AMissingFileDrawsTheChartsBackColourAndTitle)
{
    QTemporaryDir dir;
    QString why;
    // The temporary folder is empty, so the path is well formed but names no file. The reason must
    // mention the file's name, and it is passed on to the drawing below.
    EXPECT_EQ(OpenChartLibrary(QDir(dir.path()).filePath(ChartLibraryFile), why), nullptr);
    EXPECT_TRUE(why.contains(ChartLibraryFile)) << why.toStdString();

    TChart chart;
    chart.Title = {QStringLiteral("Rainfall")};
    chart.TitleColor = QColor(0, 0, 200);
    chart.BackColor = QColor(10, 120, 30);
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        chart.DrawDescription(painter, QRectF(0, 0, 320, 200), why);
    }
    // A point near the bottom left corner, away from the title, where only the back colour should
    // be.
    EXPECT_EQ(image.pixelColor(2, 198), chart.BackColor);
    // The title is written in its colour near the top.
    bool titled = false;
    // The limits tell the two colours apart: the back colour has blue 30 and green 120 and fails
    // both, the title colour has 200 and 0 and passes both. They leave some room for the smoothed
    // edges of the letters.
    for (int y = 0; y < 30 && !titled; ++y)
        for (int x = 0; x < image.width() && !titled; ++x)
            titled = image.pixelColor(x, y).blue() > 150 && image.pixelColor(x, y).green() < 100;
    EXPECT_TRUE(titled);
}
