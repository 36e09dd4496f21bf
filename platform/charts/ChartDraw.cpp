// The drawing of a chart through Qt Charts: built from its description and drawn, in the library file beside the
// program that the first drawing opens (ChartLoad.cpp), so that Qt Charts and the OpenGL libraries it brings are not
// loaded at every start. The tests link it into their programs.
#include "platform/charts/Chart.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPieSeries>
#include <QPieSlice>
#include <QStackedBarSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

// The kind is tested before the cast, which is valid for bar series alone. Build and DrawMarks
// both use this test to keep such series out of the category bars.
bool IsBarAtDates(const TChartSeries &S)
{
    return S.Kind() == skBar && static_cast<const TBarSeries &>(S).AtDates;
}

// Days from a date to the centre of bar series Index of Count standing at it.
double BarAtDatesShift(const TBarSeries &S, int Index, int Count)
{
    // The full bar width is cut into Count equal parts and the centre of part Index is returned.
    // With half = 1.05 and two series the shifts are -0.525 and 0.525; a single series gets 0.
    const double half = S.HalfWidth();
    return -half + 2 * half / Count * (Index + 0.5);
}

// Days from 30/12/1899 to 1/1/1970.
constexpr double kUnixEpochDays = 25569;

qint64 DaysToMSecs(double days)
{
    // Day 25570 gives 86400000, one day after the epoch. Rounding keeps a day fraction that binary
    // cannot hold exactly from losing a millisecond.
    return qint64(std::llround((days - kUnixEpochDays) * 86400000.0));
}

Qt::Alignment AlignmentOf(TAxisPlace place)
{
    switch (place) {
    case apLeft: return Qt::AlignLeft;
    case apRight: return Qt::AlignRight;
    case apBottom: return Qt::AlignBottom;
    case apTop: return Qt::AlignTop;
    }
    return Qt::AlignLeft;
}

// The colours series take in turn when they have none of their own.
QColor PaletteColor(int index)
{
    static const QColor colours[] = {QColor(255, 0, 0),   QColor(0, 128, 0),   QColor(255, 255, 0), QColor(0, 0, 255),
                                     QColor(255, 255, 255), QColor(128, 128, 128), QColor(255, 0, 255),
                                     QColor(0, 128, 128), QColor(0, 0, 128),   QColor(128, 0, 0),   QColor(0, 255, 0)};
    // The index wraps around after the eleven colours, so index 11 is red again.
    return colours[index % std::size(colours)];
}

// The axes made for one drawing, indexed by TAxisPlace. A null entry means that no series uses
// that place; the chart owns the objects.
struct TBuiltAxes {
    QAbstractAxis *Axes[4] = {};
};

} // namespace

// Translates the description in a fixed order: look and legend, then the axes the series need,
// then the series, and the axis ranges last, once all values can be gathered. Category bars are
// added before the other series. The description itself is only read here, apart from what the
// hook changes.
std::unique_ptr<QChart> TChart::Build(const QSizeF &Size)
{
    // The hook runs before any series is read, so what it changes in the description still counts
    // for this drawing.
    if (OnBeforeDrawSeries)
        OnBeforeDrawSeries();
    auto chart = std::make_unique<QChart>();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));

    // Title: the lines as given, empty trailing lines dropped (they only reserve room).
    QStringList lines = Title;
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    // The title is shown as HTML, so each line is escaped before the lines are joined with breaks;
    // a "<" in a title would otherwise be taken as markup.
    QStringList escaped;
    for (const QString &line : lines)
        escaped << line.toHtmlEscaped();
    chart->setTitle(escaped.join(QStringLiteral("<br>")));
    chart->setTitleFont(TitleFont);
    chart->setTitleBrush(TitleColor);

    const QColor back = BackColor.isValid() ? BackColor : QColor(Qt::white);
    if (Gradient.Visible) {
        // The gradient runs in pixels from the top edge to the height of the drawing, which is
        // what Build needs Size for.
        QLinearGradient gradient(0, 0, 0, Size.height());
        gradient.setColorAt(0, Gradient.StartColor);
        gradient.setColorAt(1, Gradient.EndColor);
        chart->setBackgroundBrush(gradient);
    } else {
        chart->setBackgroundBrush(back);
    }
    chart->setBackgroundPen(Qt::NoPen);
    chart->setPlotAreaBackgroundVisible(WallVisible);
    chart->setPlotAreaBackgroundBrush(WallColor);

    QLegend *legend = chart->legend();
    legend->setVisible(LegendVisible);
    // Indexed by TLegendAlign, so the order must follow that enum.
    static const Qt::Alignment legendAlign[] = {Qt::AlignTop, Qt::AlignBottom, Qt::AlignLeft, Qt::AlignRight};
    legend->setAlignment(legendAlign[LegendAlign]);

    // Which axes carry which series, and what the bars' categories are.
    bool used[4] = {};
    QStringList categories;
    std::vector<TBarSeries *> bars[4];
    for (const auto &s : FSeries) {
        if (s->Kind() == skPie)
            continue;
        // Both axes of a series are marked as used, even when the series has no points; pies were
        // skipped above because they have none.
        used[s->VerticalAxis] = used[s->HorizontalAxis] = true;
        if (IsBarAtDates(*s))
            continue;
        if (s->Kind() == skBar) {
            bars[s->VerticalAxis].push_back(static_cast<TBarSeries *>(s.get()));
            // Starting at the number of labels gathered so far, a longer series adds just the
            // labels beyond it: after a series of 3 points, one of 5 adds its fourth and fifth.
            for (int i = categories.size(); i < s->Count(); ++i)
                categories << s->Point(i).Label;
        }
    }

    TBuiltAxes built;
    // A place without a series gets no axis. A place with one shows its axis even if the
    // description has Visible off.
    for (int place = apLeft; place <= apTop; ++place) {
        if (!used[place])
            continue;
        const TChartAxis &desc = FAxes[place];
        const bool horizontal = place == apBottom || place == apTop;
        QAbstractAxis *axis = nullptr;
        // Category bars decide first: once they have labels, a horizontal axis carries those
        // labels whatever its Scale says.
        if (horizontal && !categories.isEmpty()) {
            auto *cat = new QBarCategoryAxis;
            cat->append(categories);
            axis = cat;
        } else if (desc.Scale == asDateTime) {
            auto *dt = new QDateTimeAxis;
            dt->setFormat(desc.DateFormat);
            axis = dt;
        } else if (desc.Scale == asCategory && horizontal) {
            // Line points labelled at their X.
            auto *cat = new QCategoryAxis;
            cat->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
            // The longest series names the places it has; the others fill in the rest.
            std::vector<const TChartSeries *> byLength;
            for (const auto &s : FSeries)
                if (s->Kind() != skPie && s->HorizontalAxis == place)
                    byLength.push_back(s.get());
            // The sort is stable, so of two equally long series the one added first names the
            // shared places.
            std::stable_sort(byLength.begin(), byLength.end(),
                             [](const TChartSeries *a, const TChartSeries *b) { return a->Count() > b->Count(); });
            // emplace keeps an entry that is already there, so the first label for an X wins. The
            // map also puts the X values in rising order, which QCategoryAxis requires of
            // successive categories.
            std::map<double, QString> labels;
            for (const TChartSeries *s : byLength)
                for (int i = 0; i < s->Count(); ++i)
                    labels.emplace(s->Point(i).X, s->Point(i).Label);
            // Category labels must differ; zero-width spaces keep repeated ones apart.
            int n = 0;
            // The count rises with every label, not just with repeated ones: "A", "A", "B" get 0,
            // 1 and 2 invisible characters.
            for (const auto &[x, label] : labels)
                cat->append(label + QString(n++, QChar(0x200B)), x);
            if (!labels.empty()) {
                // Half a unit is left free at both ends, so labels at 0 to 4 give a range from
                // -0.5 to 4.5 and the outer points do not sit on the border.
                cat->setStartValue(labels.begin()->first - 0.5);
                cat->setRange(labels.begin()->first - 0.5, labels.rbegin()->first + 0.5);
            }
            axis = cat;
        } else {
            axis = new QValueAxis;
        }
        axis->setVisible(desc.Visible || place == apLeft || place == apBottom || used[place]);
        axis->setTitleText(desc.Title);
        axis->setTitleFont(desc.TitleFont);
        axis->setLabelsFont(desc.LabelFont);
        axis->setLabelsAngle(desc.LabelAngle);
        chart->addAxis(axis, AlignmentOf(TAxisPlace(place)));
        built.Axes[place] = axis;
    }

    // The series must belong to the chart before an axis can be attached to it, so addSeries comes
    // first; it also hands the series to the chart.
    auto attach = [&](QAbstractSeries *series, const TChartSeries &s) {
        chart->addSeries(series);
        if (built.Axes[s.HorizontalAxis])
            series->attachAxis(built.Axes[s.HorizontalAxis]);
        if (built.Axes[s.VerticalAxis])
            series->attachAxis(built.Axes[s.VerticalAxis]);
    };

    // Bars of one vertical axis form one Qt series, a set each, so that they stand side by side or stack.
    int colourIndex = 0;
    // Reads colourIndex by reference; the callers raise it after each series, also after one with
    // a colour of its own. As category bars are coloured first, a line added before a bar gets
    // green and the bar red when neither has a colour.
    auto colourOf = [&](const TChartSeries &s) { return s.Color.isValid() ? s.Color : PaletteColor(colourIndex); };
    for (int place = apLeft; place <= apTop; ++place) {
        if (bars[place].empty())
            continue;
        QAbstractBarSeries *series =
            MultiBar == mbStacked ? static_cast<QAbstractBarSeries *>(new QStackedBarSeries) : new QBarSeries;
        for (TBarSeries *b : bars[place]) {
            auto *set = new QBarSet(b->Title);
            const QColor colour = colourOf(*b);
            ++colourIndex;
            set->setBrush(QBrush(colour, b->BrushStyle));
            // A solid bar gets a darker outline to set it off; a patterned one is outlined in the
            // colour of its pattern.
            set->setPen(QPen(b->BrushStyle == Qt::SolidPattern ? colour.darker(150) : colour, 1));
            // A gap goes in as 0 instead of being left out, since a value's position in the set is
            // its category.
            for (int i = 0; i < b->Count(); ++i)
                set->append(b->Point(i).Null ? 0 : b->Point(i).Y);
            series->append(set);
        }
        attach(series, *bars[place].front());
        // The one Qt series has a legend marker for each set, so a hidden bar is found by its
        // label. The markers exist only after the series has been attached above.
        for (TBarSeries *b : bars[place])
            if (!b->ShowInLegend)
                for (QLegendMarker *m : legend->markers(series))
                    if (m->label() == b->Title)
                        m->setVisible(false);
    }

    // The number of series at dates must be known before the first is built, because each one's
    // width is divided by it.
    int atDatesCount = 0, atDatesIndex = 0;
    for (const auto &s : FSeries)
        atDatesCount += IsBarAtDates(*s) ? 1 : 0;
    for (const auto &s : FSeries) {
        if (IsBarAtDates(*s)) {
            // One filled outline per series: up, across and down at each date, along the base between them.
            const auto *bar = static_cast<const TBarSeries *>(s.get());
            const QColor colour = colourOf(*s);
            ++colourIndex;
            // Several such series share each date's width side by side.
            const double half = bar->HalfWidth() / atDatesCount;
            // Going by the order in FSeries gives each series its own part: with a full half width
            // of 1.05 days and two series, the first covers -1.05 to 0 around the date and the
            // second 0 to 1.05. DrawMarks counts in the same way.
            const double shift = BarAtDatesShift(*bar, atDatesIndex++, atDatesCount);
            std::vector<std::pair<double, double>> points;
            for (int i = 0; i < s->Count(); ++i)
                points.emplace_back(s->Point(i).X + shift, s->Point(i).Null ? 0 : s->Point(i).Y);
            // The outline has to run from left to right, while the points may have been added in
            // any order of dates.
            std::sort(points.begin(), points.end());
            auto *upper = new QLineSeries;
            auto *lower = new QLineSeries;
            for (const auto &[x, y] : points) {
                const double from = double(DaysToMSecs(x - half)), to = double(DaysToMSecs(x + half));
                // Four corners make one bar. Both outer ones lie at 0, so the line to the next bar
                // runs along the base and encloses no area.
                upper->append(from, 0);
                upper->append(from, y);
                upper->append(to, y);
                upper->append(to, 0);
            }
            if (!points.empty()) {
                // The base is straight, so two points are enough: the left edge of the first bar
                // and the right edge of the last.
                lower->append(double(DaysToMSecs(points.front().first - half)), 0);
                lower->append(double(DaysToMSecs(points.back().first + half)), 0);
            }
            auto *area = new QAreaSeries(upper, lower);
            area->setBrush(QBrush(colour, bar->BrushStyle));
            area->setPen(QPen(colour.darker(150), 1));
            area->setName(s->Title);
            attach(area, *s);
            if (!s->ShowInLegend)
                for (QLegendMarker *m : legend->markers(area))
                    m->setVisible(false);
        } else if (s->Kind() == skLine || s->Kind() == skArea) {
            const QColor colour = colourOf(*s);
            ++colourIndex;
            // A gap ends one segment; later segments keep out of the legend.
            std::vector<std::vector<QPointF>> segments(1);
            for (int i = 0; i < s->Count(); ++i) {
                const TChartPoint &p = s->Point(i);
                // A new segment is opened only after one that has points, so gaps in a row or at
                // the start leave no empty segments: 1, 2, gap, gap, 3 becomes {1, 2} and {3}.
                if (p.Null) {
                    if (!segments.back().empty())
                        segments.emplace_back();
                    continue;
                }
                const double x = FAxes[s->HorizontalAxis].Scale == asDateTime ? double(DaysToMSecs(p.X)) : p.X;
                segments.back().push_back(QPointF(x, p.Y));
            }
            // A gap at the end leaves an empty last segment, which is dropped. If the series has
            // no values at all, its single empty segment stays and the series still gets its
            // legend entry.
            if (segments.size() > 1 && segments.back().empty())
                segments.pop_back();
            for (size_t k = 0; k < segments.size(); ++k) {
                QAbstractSeries *q = nullptr;
                if (s->Kind() == skLine) {
                    auto *line = new QLineSeries;
                    const auto *desc = static_cast<const TLineSeries *>(s.get());
                    QPen pen(colour, desc->PenWidth, desc->PenStyle);
                    // QPen(Qt::NoPen) does not carry the series' colour, so setColor below
                    // supplies it for the points as well.
                    line->setPen(desc->PenStyle == Qt::NoPen ? QPen(Qt::NoPen) : pen);
                    line->setPointsVisible(desc->PointersVisible);
                    line->setMarkerSize(desc->PointerSize);
                    line->setColor(colour);
                    for (const QPointF &p : segments[k])
                        line->append(p);
                    q = line;
                } else {
                    auto *upper = new QLineSeries;
                    for (const QPointF &p : segments[k])
                        upper->append(p);
                    auto *area = new QAreaSeries(upper);
                    area->setBrush(colour);
                    area->setPen(QPen(colour.darker(150), 1));
                    q = area;
                }
                q->setName(s->Title);
                attach(q, *s);
                if (k > 0 || !s->ShowInLegend)
                    for (QLegendMarker *m : legend->markers(q))
                        m->setVisible(false);
            }
        } else if (s->Kind() == skPie) {
            auto *desc = static_cast<TPieSeries *>(s.get());
            auto *pie = new QPieSeries;
            pie->setName(s->Title);
            // Qt Charts also counts pie angles in degrees clockwise from twelve o'clock, so the
            // two angles just add up. The end 360 degrees further on closes the circle.
            const int start = desc->StartAngle + Rotation;
            pie->setPieStartAngle(start);
            pie->setPieEndAngle(start + 360);
            pie->setHorizontalPosition(desc->CentreX);
            pie->setVerticalPosition(desc->CentreY);
            pie->setPieSize(desc->Size);
            for (int i = 0; i < s->Count(); ++i) {
                const TChartPoint &p = s->Point(i);
                QString label = p.Label;
                if (desc->LegendValues)
                    label += QLatin1Char(' ') + s->FormatValue(p.Y);
                // The size of the slice loses the sign while the label above was made from the
                // signed value. A gap becomes a slice of size 0, which keeps slice i matched to
                // point i; DrawMarks relies on that.
                auto *slice = pie->append(label, p.Null ? 0 : std::abs(p.Y));
                // Slices take the palette by their position in the pie and leave colourIndex
                // alone, so a pie does not shift the colours of the series after it.
                const QColor colour = p.Color.isValid() ? p.Color : PaletteColor(i);
                slice->setBrush(colour);
                slice->setPen(QPen(Qt::black, 1));
            }
            chart->addSeries(pie);
            if (!s->ShowInLegend)
                for (QLegendMarker *m : legend->markers(pie))
                    m->setVisible(false);
        }
    }

    // The axes span every series placed on them (Qt Charts takes the range of the first series attached only);
    // a fixed minimum keeps the maximum the data's. Pies set no axes.
    double low[4], high[4];
    bool any[4] = {};
    // The first value sets both ends, so data from 50 to 60 is not stretched to 0. Until any is
    // set, low and high of that place hold no usable value.
    auto widen = [&](int place, double v) {
        low[place] = any[place] ? std::min(low[place], v) : v;
        high[place] = any[place] ? std::max(high[place], v) : v;
        any[place] = true;
    };
    // Running totals by vertical axis and then by point index. For values 3 and 4 stacked at one
    // place the axis is widened to 3 and then to 7.
    std::map<int, std::map<int, double>> stacked;
    for (const auto &s : FSeries) {
        if (s->Kind() == skPie)
            continue;
        for (int i = 0; i < s->Count(); ++i) {
            const TChartPoint &p = s->Point(i);
            if (IsBarAtDates(*s)) {
                // The whole half width is used here, not a series' share of it, so the outer edges
                // of the bars at the first and last date stay inside the plot.
                const double half = static_cast<const TBarSeries &>(*s).HalfWidth();
                widen(s->VerticalAxis, 0);
                widen(s->VerticalAxis, p.Null ? 0 : p.Y);
                widen(s->HorizontalAxis, double(DaysToMSecs(p.X - half)));
                widen(s->HorizontalAxis, double(DaysToMSecs(p.X + half)));
                continue;
            }
            if (s->Kind() == skBar) {
                // Bars stand on 0, so 0 belongs to the range even when every value lies far from
                // it. Their horizontal axis needs no widening, as its categories set its range.
                widen(s->VerticalAxis, 0);
                if (MultiBar == mbStacked)
                    widen(s->VerticalAxis, stacked[s->VerticalAxis][i] += p.Null ? 0 : p.Y);
                else if (!p.Null)
                    widen(s->VerticalAxis, p.Y);
                continue;
            }
            if (p.Null)
                continue;
            widen(s->VerticalAxis, p.Y);
            widen(s->HorizontalAxis, FAxes[s->HorizontalAxis].Scale == asDateTime ? double(DaysToMSecs(p.X)) : p.X);
        }
    }
    for (int place = apLeft; place <= apTop; ++place) {
        const TChartAxis &desc = FAxes[place];
        if (auto *value = qobject_cast<QValueAxis *>(built.Axes[place])) {
            if (any[place]) {
                // Equal ends would give an empty range, so a series of nothing but 5 gets 5 to 6
                // before rounding.
                value->setRange(low[place], high[place] > low[place] ? high[place] : low[place] + 1);
                value->applyNiceNumbers();
            }
            // Fixed ends are set after applyNiceNumbers, which would otherwise round them away
            // from the given values.
            if (!desc.AutomaticMinimum)
                value->setMin(desc.Minimum);
            if (!desc.AutomaticMaximum)
                value->setMax(desc.Maximum);
        } else if (auto *dates = qobject_cast<QDateTimeAxis *>(built.Axes[place])) {
            // A fixed end is a day number like the points' X.
            const double from = desc.AutomaticMinimum ? low[place] : double(DaysToMSecs(desc.Minimum));
            const double to = desc.AutomaticMaximum ? high[place] : double(DaysToMSecs(desc.Maximum));
            // Without points there is no low or high to use, so the range is then set only if both
            // ends are fixed.
            if (any[place] || (!desc.AutomaticMinimum && !desc.AutomaticMaximum))
                dates->setRange(QDateTime::fromMSecsSinceEpoch(qint64(from), Qt::UTC),
                                QDateTime::fromMSecsSinceEpoch(qint64(to), Qt::UTC));
        }
    }
    return chart;
}

// Draws the mark texts over a chart that has already been laid out, because mapToPosition depends
// on the final plot area. It walks FSeries in Build's order and finds the matching Qt series by
// title. Origin moves positions within the chart to the painter's coordinates.
void TChart::DrawMarks(QPainter &Painter, QChart &Built, const QPointF &Origin)
{
    const QList<QAbstractSeries *> built = Built.series();
    Painter.save();
    Painter.setPen(Qt::black);
    QFont font = Painter.font();
    font.setPixelSize(10);
    Painter.setFont(font);
    const QFontMetricsF metrics(font);
    // The box is measured from the text, widened a little and centred on the position. An empty
    // text, such as one cleared by the hook, draws no box either.
    auto drawMark = [&](const QString &text, const QPointF &at) {
        if (text.isEmpty())
            return;
        QRectF box = metrics.boundingRect(text);
        box.adjust(-2, -1, 2, 1);
        box.moveCenter(at + Origin);
        Painter.fillRect(box, QColor(255, 255, 225));
        Painter.drawRect(box);
        Painter.drawText(box, Qt::AlignCenter, text);
    };

    // Bars: side by side, the sets share the bar width of each category; stacked, they share its height.
    int setsBefore[4] = {};
    int setsOf[4] = {};
    // Counted beforehand, since the place of the first set already depends on how many share the
    // category.
    for (const auto &s : FSeries)
        if (s->Kind() == skBar && !IsBarAtDates(*s))
            ++setsOf[s->VerticalAxis];
    std::map<int, std::vector<double>> stackTops;
    auto findQSeries = [&](auto pred) -> QAbstractSeries * {
        for (QAbstractSeries *q : built)
            if (pred(q))
                return q;
        return nullptr;
    };
    int atDatesCount = 0, atDatesIndex = 0;
    for (const auto &s : FSeries)
        atDatesCount += IsBarAtDates(*s) ? 1 : 0;
    for (const auto &s : FSeries) {
        if (IsBarAtDates(*s)) {
            // The index must advance before the test for visible marks; otherwise a series without
            // marks would move the marks of those after it off their bars.
            const double shift = BarAtDatesShift(static_cast<const TBarSeries &>(*s), atDatesIndex++, atDatesCount);
            if (!s->MarksVisible)
                continue;
            // Build draws these bars as an area series, so the type is compared along with the
            // title.
            QAbstractSeries *q = findQSeries([&](QAbstractSeries *c) {
                return c->type() == QAbstractSeries::SeriesTypeArea && c->name() == s->Title;
            });
            if (!q)
                continue;
            for (int i = 0; i < s->Count(); ++i) {
                const TChartPoint &p = s->Point(i);
                // The same shift as in Build puts the mark over the series' own bar. Painter y
                // grows downwards, so taking 9 off places the mark's centre above the bar's top.
                const QPointF value(double(DaysToMSecs(p.X + shift)), p.Null ? 0 : p.Y);
                drawMark(s->MarkText(i), Built.mapToPosition(value, q) - QPointF(0, 9));
            }
        } else if (s->Kind() == skBar) {
            const int place = s->VerticalAxis;
            auto *bar = qobject_cast<QAbstractBarSeries *>(findQSeries([&](QAbstractSeries *q) {
                auto *b = qobject_cast<QAbstractBarSeries *>(q);
                // barSets() answers a copy: both ends must come from the same one.
                const QList<QBarSet *> sets = b ? b->barSets() : QList<QBarSet *>();
                return b && std::any_of(sets.begin(), sets.end(),
                                        [&](QBarSet *set) { return set->label() == s->Title; });
            }));
            // Counted even when the marks are off, so that later sets keep their own slots.
            const int index = setsBefore[place]++;
            if (!s->MarksVisible || !bar)
                continue;
            const double width = bar->barWidth();
            auto &tops = stackTops[place];
            // Series on one axis can differ in length. The list only grows here: totals already
            // there stay and new places start at 0.
            tops.resize(std::max<size_t>(tops.size(), size_t(s->Count())), 0);
            for (int i = 0; i < s->Count(); ++i) {
                const double y = s->Point(i).Null ? 0 : s->Point(i).Y;
                QPointF value;
                if (MultiBar == mbStacked) {
                    tops[i] += y;
                    value = QPointF(i, tops[i]);
                } else {
                    // Category i is centred on x = i, and the sets divide the bar width evenly.
                    // With a width of 0.5 and two sets a slot is 0.25, so the marks of category 0
                    // stand at -0.125 and 0.125.
                    const double slot = width / setsOf[place];
                    value = QPointF(i - width / 2 + slot * (index + 0.5), y);
                }
                const QPointF at = Built.mapToPosition(value, bar) - QPointF(0, 9);
                drawMark(s->MarkText(i), at);
            }
        } else if (s->Kind() == skLine || s->Kind() == skArea) {
            if (!s->MarksVisible)
                continue;
            // A line split by gaps has several Qt series with this title. The first will do, as
            // all of them are attached to the same axes and map positions alike.
            QAbstractSeries *q = findQSeries([&](QAbstractSeries *c) { return c->name() == s->Title; });
            if (!q)
                continue;
            for (int i = 0; i < s->Count(); ++i) {
                const TChartPoint &p = s->Point(i);
                // Nothing is drawn at a gap in a line or area, so it gets no mark, unlike a gap
                // among bars, which is marked at 0.
                if (p.Null)
                    continue;
                const double x = FAxes[s->HorizontalAxis].Scale == asDateTime ? double(DaysToMSecs(p.X)) : p.X;
                drawMark(s->MarkText(i), Built.mapToPosition(QPointF(x, p.Y), q) - QPointF(0, 12));
            }
        } else if (s->Kind() == skPie && s->MarksVisible) {
            auto *pie = qobject_cast<QPieSeries *>(findQSeries([&](QAbstractSeries *c) {
                return c->type() == QAbstractSeries::SeriesTypePie && c->name() == s->Title;
            }));
            if (!pie)
                continue;
            const QRectF plot = Built.plotArea();
            // The pie size is a fraction of the smaller side and means the diameter, hence the
            // half: a plot of 400 by 300 with size 0.7 gives a radius of 105.
            const double radius = std::min(plot.width(), plot.height()) * pie->pieSize() / 2;
            const QPointF centre(plot.left() + plot.width() * pie->horizontalPosition(),
                                 plot.top() + plot.height() * pie->verticalPosition());
            const QList<QPieSlice *> slices = pie->slices();
            for (int i = 0; i < s->Count() && i < slices.size(); ++i) {
                // The middle of the slice, in radians. Angles run clockwise from twelve o'clock,
                // so x takes the sine and y the negative cosine: 90 degrees points right. The
                // factor 1.15 puts the mark just outside the rim, at 120.75 for a radius of 105.
                const double mid = (slices[i]->startAngle() + slices[i]->angleSpan() / 2) * std::numbers::pi / 180;
                const QPointF at = centre + QPointF(std::sin(mid), -std::cos(mid)) * (radius * 1.15);
                drawMark(s->MarkText(i), at);
            }
        }
    }
    Painter.restore();
}

// Builds a fresh chart, lays it out in a temporary scene, renders that into Rect and adds the
// marks last so that they lie on top. The chart lives for this one call.
void TChart::DrawWithQtCharts(QPainter &Painter, const QRectF &Rect)
{
    std::unique_ptr<QChart> chart = Build(Rect.size());
    QGraphicsScene scene;
    // The scene takes ownership of the item although the unique_ptr still holds it, which is why
    // it is removed again at the end.
    scene.addItem(chart.get());
    const QRectF box(QPointF(0, 0), Rect.size());
    chart->setGeometry(box);
    // Layout is settled by the scene's events; the drawing needs it now.
    chart->layout()->activate();
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing);
    // The source box has the same size as Rect, so the chart is moved to its place without being
    // scaled.
    scene.render(&Painter, Rect, box);
    Painter.restore();
    DrawMarks(Painter, *chart, Rect.topLeft());
    // The scene is destroyed before the unique_ptr and deletes the items it still has, so leaving
    // the chart in it would delete the chart twice.
    scene.removeItem(chart.get());
}

// The library file's one entry point (ChartLoad.cpp).
extern "C" __attribute__((visibility("default"))) void VekChartDraw(TChart &Chart, QPainter &Painter, const QRectF &Rect)
{
    // C linkage keeps the symbol's name unmangled so that it can be looked up as written. The
    // parameters must stay in step with TChartDrawer, since a lookup by name does not check them.
    Chart.DrawWithQtCharts(Painter, Rect);
}
