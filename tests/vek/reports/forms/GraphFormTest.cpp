/*
 * Drives the graph window and its dialogs through their own widgets and then reads the chart back.
 * Dialogs that would wait for a user go instead to a runner installed with Answer, which works on
 * the dialog's controls and returns its result, 1 to accept and 2 to cancel. A colour button
 * clicked inside such an answer comes back through the same runner, one level deeper. Printing
 * takes its device from the registry, where a test puts a PDF writer that it owns. Runner and
 * device are shared by the whole process, so they must be cleared after a test.
 */
#include "vek/reports/forms/GraphForm.h"

#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/db/widgets/FormLayout.h"
#include "vek/reports/forms/GraphStyles.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class GraphFormTest : public ::testing::Test {
protected:
    // The runner and the device factory hold references to locals of the test body, so they would
    // dangle if the next test found them still installed.
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        Registry::Entry<Global::TPrintDevice>() = nullptr;
    }
    // Colour dialogs answer with Colour; every other dialog goes to Act.
    void Answer(std::function<int(QDialog *)> Act, QColor Colour = QColor(1, 2, 3))
    {
        // Act and Colour are captured by value because the runner is called long after Answer has
        // returned. What Act itself captures by reference must outlive the last dialog.
        KeyForms::SetModalRunner([Act, Colour](QDialog *d) {
            // The cast yields null for other dialogs, so a test's Act can assume that it is not
            // handed a colour dialog.
            if (auto *colours = qobject_cast<QColorDialog *>(d)) {
                colours->setCurrentColor(Colour);
                return int(QDialog::Accepted);
            }
            return Act(d);
        });
    }
};

// Adds a pie whose slices keep the order of the list, so index 0 is the first pair. Name and title
// get the same text, so a check on that text cannot tell which of the two was used.
TPieSeries *Pie(TChart &chart, const QString &name, std::initializer_list<std::pair<const char *, double>> slices)
{
    auto *pie = chart.Add<TPieSeries>(name);
    pie->Title = name;
    for (const auto &[label, value] : slices)
        pie->AddY(value, QLatin1String(label));
    return pie;
}

} // namespace

TEST_F(GraphFormTest, PieMarksShowEachSlicesShareOfItsOwnSeries)
{
    TGraphForm form;
    TChart &chart = form.Chart();
    TPieSeries *crops = Pie(chart, QStringLiteral("Crops"), {{"Wheat", 2}, {"Oats", 1}});
    TPieSeries *farms = Pie(chart, QStringLiteral("Farms"), {{"Wheat", 1}, {"Home", 7}});
    // Called by hand because nothing is drawn here: it gathers the totals that the marks are
    // worked out from, 2 + 1 = 3 for Crops and 1 + 7 = 8 for Farms. Wheat is in both pies with
    // different shares, 2/3 and 1/8, so a lookup by label alone would fail.
    form.Chart1BeforeDrawSeries();
    // An assertion that stops the test, since the next lines index the second entry.
    ASSERT_EQ(form.PieData().size(), 2u);
    EXPECT_EQ(form.PieData()[1].SeriesName, QStringLiteral("Farms"));
    EXPECT_EQ(form.PieData()[1].Total, 8);
    struct Case {
        TPieSeries *series;
        int index;
        const char *mark;
        const char *expected;
    } cases[] = {
        {crops, 0, "Wheat 67 %", "Wheat 66.67%"},
        {crops, 1, "Oats 33 %", "Oats 33.33%"},
        {farms, 0, "Wheat 13 %", "Wheat 12.5%"},
        {farms, 1, "Home 88 %", "Home 87.5%"},
        // No per cent sign: the mark stays.
        {crops, 0, "Wheat 2", "Wheat 2"},
        // No blank before the number: the whole mark stays and the share follows.
        {crops, 1, "33 %", "33 %33.33%"},
        {farms, 0, "Low paddock 13 %", "Low paddock 12.5%"},
    };
    // The mark is passed by reference and rewritten. The share comes from the slice's value and
    // not from the rounded number in the mark: "Wheat 13 %" loses its "13 %" and gets 1/8 as
    // "12.5%". Two decimals at most are kept, without trailing zeros.
    for (const Case &c : cases) {
        QString mark = QLatin1String(c.mark);
        form.PieMarkText(*c.series, c.index, mark);
        EXPECT_EQ(mark, QLatin1String(c.expected)) << c.mark;
    }
    // The drawing's marks go through the same hook.
    EXPECT_EQ(farms->MarkText(1), QStringLiteral("Home 87.5%"));
    // The next call must rebuild the totals from nothing and not add to the old ones. The crops
    // and farms pointers are not used from here on.
    chart.RemoveAllSeries();
    form.Chart1BeforeDrawSeries();
    EXPECT_TRUE(form.PieData().empty());
}

TEST_F(GraphFormTest, TermMarkersLeaveAxisTitlesAndPointLabelsAtShowAndFirstActivation)
{
    TGraphForm form;
    TChart &chart = form.Chart();
    // Character 160, the no-break space, is the marker. It is removed and not turned into a blank:
    // "Paddock", marker, " area" becomes "Paddock area" with one blank.
    const QString nbsp(QChar(160));
    chart.LeftAxis().Title = QStringLiteral("Paddock") + nbsp + QStringLiteral(" area");
    chart.BottomAxis().Title = nbsp + QStringLiteral("Season");
    auto *bars = chart.Add<TBarSeries>(QStringLiteral("Bars"));
    bars->AddY(1, QStringLiteral("Top") + nbsp);
    EXPECT_FALSE(form.TitlesCleaned());
    form.show();
    EXPECT_EQ(chart.LeftAxis().Title, QStringLiteral("Paddock area"));
    EXPECT_EQ(chart.BottomAxis().Title, QStringLiteral("Season"));
    EXPECT_EQ(bars->Point(0).Label, QStringLiteral("Top"));
    // Terminology applied after the show is cleaned at the first activation, and only then.
    chart.RightAxis().Title = QStringLiteral("Rain") + nbsp;
    // Sent straight to the form, so the test does not depend on the window system giving it the
    // focus. sendEvent returns after the event is handled and does not take ownership, so one
    // event on the stack serves twice.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_TRUE(form.TitlesCleaned());
    EXPECT_EQ(chart.RightAxis().Title, QStringLiteral("Rain"));
    chart.TopAxis().Title = QStringLiteral("Late") + nbsp;
    QApplication::sendEvent(&form, &activate);
    // The marker is still there, because the first activation has already set TitlesCleaned.
    EXPECT_EQ(chart.TopAxis().Title, QStringLiteral("Late") + nbsp);
    form.hide();
}

// The strip's three buttons each show a picture of their own, drawn whole at the button's icon size.
TEST_F(GraphFormTest, TheToolButtonsEachShowTheirOwnPicture)
{
    TGraphForm form;
    QList<QImage> pictures;
    for (QToolButton *button : {form.btPrint, form.btPrinterSettings, form.btGraphSettings}) {
        SCOPED_TRACE(button->objectName().toStdString());
        ASSERT_FALSE(button->icon().isNull());
        // QIcon gives a smaller pixmap when it has no picture of the wanted size, which the size
        // check below would show.
        const QImage picture = button->icon().pixmap(button->iconSize()).toImage();
        EXPECT_EQ(picture.size(), button->iconSize());
        EXPECT_LE(button->iconSize().width(), button->width() - 4);
        int drawn = 0;
        // Counts the pixels that are not fully transparent; more than a quarter must be drawn. For
        // a 24 by 24 icon that means more than 144 of 576.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0;
        EXPECT_GT(drawn, picture.width() * picture.height() / 4) << "a picture, not a dot";
        // Compares with the pictures gathered so far, so after three buttons each pair has been
        // compared once.
        for (const QImage &other : pictures)
            EXPECT_NE(picture, other);
        pictures << picture;
    }
    SaveShot(form.Panel1, QStringLiteral("graph-tool-buttons.png"));
}

TEST_F(GraphFormTest, DepthAndRotationBarsSetTheChartAndTheirHints)
{
    TGraphForm form;
    EXPECT_EQ(form.ThreeDChanger->value(), 10);
    // isVisibleTo tells whether the bar would show along with the form. The form is not shown
    // here, so isVisible would be false for any child.
    EXPECT_FALSE(form.Rotater->isVisibleTo(&form));
    form.ThreeDChanger->setValue(50);
    EXPECT_TRUE(form.Chart().View3D);
    EXPECT_EQ(form.Chart().Chart3DPercent, 50);
    EXPECT_EQ(form.ThreeDChanger->toolTip(), QStringLiteral("3D 50 %"));
    // Zero means a flat chart: 3D is switched off, but the last depth of 50 stays in
    // Chart3DPercent and is not overwritten with 0.
    form.ThreeDChanger->setValue(0);
    EXPECT_FALSE(form.Chart().View3D);
    EXPECT_EQ(form.Chart().Chart3DPercent, 50);
    form.Rotater->setValue(90);
    EXPECT_EQ(form.Rotater->toolTip(), QStringLiteral("Rotation : 90"));
}

TEST_F(GraphFormTest, TheSecondTitleLineIsAskedForAndCancelKeepsIt)
{
    TGraphForm form;
    TChart &chart = form.Chart();
    chart.Title = {QStringLiteral("Rainfall")};
    QString asked;
    // The cast is unchecked, so this answer relies on the menu item opening the input dialog and
    // no other.
    Answer([&](QDialog *d) {
        auto *input = static_cast<TInputForm *>(d);
        asked = input->edInput()->text();
        input->edInput()->setText(QStringLiteral("North farm, 2024"));
        return 1;
    });
    // The dialog is answered inside trigger, so asked and the title are already set on the next
    // line. With one title line there is nothing to edit yet, and the input starts with a single
    // blank.
    form.AddExtraTileLine1->trigger();
    EXPECT_EQ(asked, QStringLiteral(" "));
    EXPECT_EQ(chart.Title, QStringList({QStringLiteral("Rainfall"), QStringLiteral("North farm, 2024")}));
    // The second round needs the line added by the first: the input must now start with it, and
    // text typed before a cancel must not reach the title.
    Answer([&](QDialog *d) {
        asked = static_cast<TInputForm *>(d)->edInput()->text();
        static_cast<TInputForm *>(d)->edInput()->setText(QStringLiteral("dropped"));
        return 2;
    });
    form.AddExtraTileLine1->trigger();
    EXPECT_EQ(asked, QStringLiteral("North farm, 2024"));
    EXPECT_EQ(chart.Title[1], QStringLiteral("North farm, 2024"));
}

TEST_F(GraphFormTest, TheSettingsDialogOffersEachSeriesKindItsStylesAndChangesTheChartAtOnce)
{
    TGraphForm form;
    TChart &chart = form.Chart();
    auto *bars = chart.Add<TBarSeries>(QStringLiteral("Bars"));
    bars->Title = QStringLiteral("Yield");
    bars->BarStyle = bsCylinder;
    auto *line = chart.Add<TLineSeries>(QStringLiteral("Line"));
    line->Title = QStringLiteral("Rain");
    auto *ellipse = chart.Add<TBarSeries>(QStringLiteral("Ellipse"));
    ellipse->Title = QStringLiteral("Round");
    ellipse->BarStyle = bsEllipse;
    for (int i = 0; i < 3; ++i) {
        bars->AddY(i + 1, QString::number(2022 + i));
        line->AddY(i + 2, QString::number(2022 + i));
        ellipse->AddY(1, QString::number(2022 + i));
    }
    // Without this flag the test would pass even if the dialog never opened, since the
    // expectations inside the answer would not run.
    bool seen = false;
    Answer([&](QDialog *d) {
        auto *styles = qobject_cast<TGraphStyles *>(d);
        if (!styles)
            return 0;
        seen = true;
        EXPECT_EQ(styles->lbSeries->count(), 3);
        EXPECT_TRUE(styles->gbSeries->isVisibleTo(styles));
        EXPECT_FALSE(styles->cbChartLabel->isVisibleTo(styles));
        EXPECT_EQ(styles->lbStyle->count(), 6);
        // The dialog opens with the first series selected, and its style is already picked out in
        // the list.
        EXPECT_EQ(styles->lbStyle->currentItem()->text(), QStringLiteral("Cylinder"));
        EXPECT_EQ(styles->cbXAxisFont->currentText(), QStringLiteral("9"));
        // A bar in a style the list does not offer shows no selection.
        styles->lbSeries->setCurrentRow(2);
        EXPECT_EQ(styles->lbStyle->currentRow(), -1);
        // The line: its pen styles, no pattern; the choice sets the pen.
        styles->lbSeries->setCurrentRow(1);
        EXPECT_FALSE(styles->btPattern->isEnabled());
        EXPECT_EQ(styles->lbStyle->item(5)->text(), QStringLiteral("Dash,Dot,Dot"));
        // Picking a row writes to the series while the dialog is still open; there is no separate
        // step to apply it.
        styles->lbStyle->setCurrentRow(5);
        EXPECT_EQ(line->PenStyle, Qt::DashDotDotLine);
        // Opens a colour dialog from within this answer. The runner is entered again and gives the
        // default colour 1, 2, 3.
        styles->btColour->click();
        EXPECT_EQ(line->Color, QColor(1, 2, 3));
        // Back panel on: the chosen back colour becomes the chart's and the gradient's start.
        styles->cbBackPanel->click();
        EXPECT_TRUE(styles->btBackPanelColour->isEnabled());
        styles->btBackPanelColour->click();
        EXPECT_EQ(chart.BackColor, QColor(1, 2, 3));
        EXPECT_EQ(chart.Gradient.StartColor, QColor(1, 2, 3));
        // Back panel off: white.
        styles->cbBackPanel->click();
        EXPECT_EQ(chart.BackColor, QColor(Qt::white));
        // The gradient starts visible, so the first click hides it and disables its colour button.
        // The second click is needed before that button can be used again.
        styles->cbGradient->click();
        EXPECT_FALSE(chart.Gradient.Visible);
        EXPECT_FALSE(styles->btGradientColour->isEnabled());
        styles->cbGradient->click();
        EXPECT_TRUE(chart.Gradient.Visible);
        styles->btGradientColour->click();
        EXPECT_EQ(chart.Gradient.EndColor, QColor(1, 2, 3));
        styles->cbXAxisFont->setCurrentIndex(6);
        EXPECT_EQ(chart.BottomAxis().LabelFont.pointSize(), 7);
        styles->resize(420, 520);
        SaveShot(styles, QStringLiteral("graph-settings.png"));
        return 2;
    });
    form.btGraphSettings->click();
    EXPECT_TRUE(seen);
    // Cancel kept every change.
    EXPECT_EQ(line->PenStyle, Qt::DashDotDotLine);
    EXPECT_EQ(chart.Gradient.EndColor, QColor(1, 2, 3));
}

TEST_F(GraphFormTest, PieChartsHideTheSeriesSettingsAndTogglePieLabels)
{
    TChart chart;
    TPieSeries *pie = Pie(chart, QStringLiteral("Crops"), {{"Wheat", 2}, {"Oats", 1}});
    // Cleared before the dialog is built, so that the box starts unticked and the click further
    // down has something to turn on.
    pie->MarksVisible = false;
    // Built directly on a bare chart, without the graph window. Being declared after the chart,
    // the dialog is destroyed before it.
    TGraphStyles styles(chart, nullptr);
    EXPECT_FALSE(styles.gbSeries->isVisibleTo(&styles));
    EXPECT_FALSE(styles.cbXAxisFont->isVisibleTo(&styles));
    EXPECT_TRUE(styles.cbChartLabel->isVisibleTo(&styles));
    EXPECT_FALSE(styles.cbChartLabel->isChecked());
    EXPECT_FALSE(styles.lbStyle->isEnabled());
    styles.cbChartLabel->click();
    EXPECT_TRUE(pie->MarksVisible);
}

TEST_F(GraphFormTest, ThePatternDialogSetsTheBrushAndColour)
{
    struct Case {
        int row;
        Qt::BrushStyle style;
    } cases[] = {{0, Qt::NoBrush}, {3, Qt::BDiagPattern}, {4, Qt::FDiagPattern}, {5, Qt::CrossPattern},
                 {6, Qt::DiagCrossPattern}};
    // A new bar for each case, so the dialog starts from a solid brush again and not from the
    // pattern chosen in the previous round.
    for (const Case &c : cases) {
        TBarSeries bar(QStringLiteral("Bars"));
        bar.Color = QColor(200, 0, 0);
        Answer([&](QDialog *d) {
            auto *patterns = static_cast<TGraphPatterns *>(d);
            EXPECT_EQ(patterns->Patterns[5]->text(), QStringLiteral("Cross "));
            // A solid brush shows no choice.
            for (QRadioButton *r : patterns->Patterns)
                EXPECT_FALSE(r->isChecked());
            patterns->Patterns[c.row]->click();
            patterns->btColour->click();
            if (c.row == 5)
                SaveShot(patterns, QStringLiteral("graph-patterns.png"));
            // The answer is cancel, yet the brush and colour set by the clicks are expected to
            // stay.
            return 2;
        });
        GraphForms::ShowGraphPatterns(bar);
        EXPECT_EQ(bar.BrushStyle, c.style) << c.row;
        EXPECT_EQ(bar.Color, QColor(1, 2, 3));
    }
}

TEST_F(GraphFormTest, PrintingLandscapeLeavesTheGradientOnAndTheWindowAsItWas)
{
    // Declared before the writer, so the writer is destroyed and its file closed before the
    // directory is removed.
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("graph.pdf"));
    std::unique_ptr<QPdfWriter> writer;
    // The printing code gets a plain pointer; the writer stays owned by the test, which decides
    // when it goes.
    Registry::Entry<Global::TPrintDevice>() = [&]() -> QPagedPaintDevice * {
        writer = std::make_unique<QPdfWriter>(pdf);
        writer->setResolution(96);
        return writer.get();
    };
    TGraphForm form;
    TChart &chart = form.Chart();
    chart.Title = {QStringLiteral("Yield")};
    auto *bars = chart.Add<TBarSeries>(QStringLiteral("Bars"));
    bars->Title = QStringLiteral("Wheat");
    bars->Color = QColor(0, 128, 0);
    for (int i = 0; i < 4; ++i)
        bars->AddY(i + 1, QString::number(2021 + i));
    // Switched off so that finding it on afterwards proves printing set it, whatever it was
    // before.
    chart.Gradient.Visible = false;
    const QSize before = form.size();
    form.btPrint->click();
    // Destroying the writer closes the file, which must be complete before the page is rendered.
    writer.reset();
    EXPECT_TRUE(chart.Gradient.Visible);
    EXPECT_EQ(form.size(), before);
    EXPECT_EQ(Global::BusyCount(), 0);
    const QImage page = ReportTest::RenderPdfPage(pdf, 1, 30);
    EXPECT_GT(page.width(), page.height());
    EXPECT_TRUE(ReportTest::MatchesControl(page, QStringLiteral("graph-print.png"), 0.01));

    // A printer that cannot start: the same state afterwards, and the failure reaches the caller.
    Registry::Entry<Global::TPrintDevice>() = [&]() -> QPagedPaintDevice * {
        // The subdirectory does not exist, so the file cannot be opened and painting cannot begin.
        writer = std::make_unique<QPdfWriter>(dir.filePath(QStringLiteral("missing/graph.pdf")));
        return writer.get();
    };
    chart.Gradient.Visible = false;
    // Called directly and not through the button, because an exception should not travel through
    // Qt's signal delivery. The busy count must return to 0 on this path too.
    EXPECT_ANY_THROW(GraphForms::PrintChart(chart, QStringLiteral("Graph")));
    EXPECT_TRUE(chart.Gradient.Visible);
    EXPECT_EQ(Global::BusyCount(), 0);
    EXPECT_EQ(form.size(), before);
    // Resized for the picture, after the last comparison with the earlier size.
    form.resize(770, 550);
    SaveShot(&form, QStringLiteral("graph-window-bars.png"));
}
