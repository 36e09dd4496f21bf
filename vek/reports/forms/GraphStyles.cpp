/*
 * Two modal dialogs edit a chart in place: the constructors copy the chart's present values into
 * the controls, and the handlers write each choice straight back and repaint the view. No earlier
 * values are kept here, so closing a dialog takes nothing back. Row numbers tie the lists to the
 * style tables at the top, and the colour swatches double as the store for the colours they show.
 * FFilling marks the times when code, not the user, moves a list or box. Both dialogs hold
 * references, so the chart or series must outlive them.
 */
#include "vek/reports/forms/GraphStyles.h"

#include "lib/ovglob/AppHooks.h"
#include "vek/reports/forms/GraphForm.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// The position is the key: it must match BarStyleNames row for row. Row 2, "Inv.Pyramid", gives
// bsInvPyramid.
const TBarStyle kBarStyles[] = {bsRectangle, bsPyramid, bsInvPyramid, bsCylinder, bsArrow, bsGradientRect};
// Same order as LineStyleNames; row 1, "Clear", is Qt::NoPen, which draws no line.
const Qt::PenStyle kPenStyles[] = {Qt::SolidLine, Qt::NoPen, Qt::DotLine, Qt::DashLine, Qt::DashDotLine, Qt::DashDotDotLine};
// The labels show the lines the user sees: Qt's backward diagonal draws "/".
const Qt::BrushStyle kBrushStyles[] = {Qt::NoBrush,     Qt::HorPattern,   Qt::VerPattern,     Qt::BDiagPattern,
                                       Qt::FDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};

// Takes the array by reference so that N comes from the table itself and a longer table needs no
// change here. A value that is not listed gives -1, which callers must not use as an index.
template <class T, size_t N> int RowOf(const T (&list)[N], T value)
{
    for (size_t i = 0; i < N; ++i)
        if (list[i] == value)
            return int(i);
    return -1;
}

// The label belongs to Parent, which deletes it; the caller just keeps the pointer.
QLabel *Swatch(QWidget *Parent, const QString &Name)
{
    auto *label = new QLabel(Parent);
    label->setObjectName(Name);
    label->setFixedSize(25, 25);
    // Without this the label would not paint its Window colour, and SetSwatch would have no
    // visible effect.
    label->setAutoFillBackground(true);
    label->setFrameShape(QFrame::Box);
    return label;
}

// Keeps the colour in the label's palette, where SwatchColour finds it again. An invalid colour,
// meaning none set, is stored as white, so reading the swatch back cannot tell the two apart.
void SetSwatch(QLabel *Swatch, const QColor &Colour)
{
    QPalette pal = Swatch->palette();
    pal.setColor(QPalette::Window, Colour.isValid() ? Colour : QColor(Qt::white));
    Swatch->setPalette(pal);
}

QColor SwatchColour(const QLabel *Swatch)
{
    return Swatch->palette().color(QPalette::Window);
}

// Created once per dialog and kept as a child of Parent, so the colour last held in it is still
// there for later reads such as the one in BackPanelClick.
QColorDialog *ColourDialog(QWidget *Parent, const QString &Name)
{
    auto *dialog = new QColorDialog(Parent);
    dialog->setObjectName(Name);
    return dialog;
}

// Runs the colour dialog from Start; true with the choice in the dialog when confirmed.
bool PickColour(QColorDialog *Dialog, const QColor &Start)
{
    // A colour that was never set is invalid; the choice then starts from white.
    Dialog->setCurrentColor(Start.isValid() ? Start : QColor(Qt::white));
    return KeyForms::ShowModal(Dialog) == QDialog::Accepted;
}

// Row i holds size i + 1, a rule the constructor and the font handlers both count on: row 7 is
// size 8.
QComboBox *FontSizes(QWidget *Parent, const QString &Name)
{
    auto *combo = new QComboBox(Parent);
    combo->setObjectName(Name);
    for (int i = 1; i <= 10; ++i)
        combo->addItem(QString::number(i));
    return combo;
}

// Qt reports a point size of -1 for a font that was sized in pixels, so the pixel size stands in
// for it.
int FontSize(const QFont &Font)
{
    return Font.pointSize() > 0 ? Font.pointSize() : Font.pixelSize();
}

} // namespace

namespace GraphStyleLists {
QStringList BarStyleNames()
{
    return {QStringLiteral("Rectangle"), QStringLiteral("Pyramid"), QStringLiteral("Inv.Pyramid"),
            QStringLiteral("Cylinder"), QStringLiteral("Arrow"), QStringLiteral("Gradient Rect.")};
}
QStringList LineStyleNames()
{
    return {QStringLiteral("Solid"), QStringLiteral("Clear"), QStringLiteral("Dots"),
            QStringLiteral("Dashes"), QStringLiteral("Dash,Dot"), QStringLiteral("Dash,Dot,Dot")};
}
// Seven names in the order of kBrushStyles, one for each radio button of TGraphPatterns. Row 3,
// "Diagonal (/)", belongs to Qt::BDiagPattern.
QStringList PatternNames()
{
    return {QStringLiteral("None"), QStringLiteral("Horizontal"), QStringLiteral("Vertical"),
            QStringLiteral("Diagonal (/)"), QStringLiteral("Diagonal (\\)"), QStringLiteral("Cross "),
            QStringLiteral("Diagonal Cross")};
}
// The three lookups by row do no range check: Row must come from the matching list, and a -1 for
// "nothing selected" has to be turned away first, as StyleChosen does.
TBarStyle BarStyleAt(int Row) { return kBarStyles[Row]; }
Qt::PenStyle PenStyleAt(int Row) { return kPenStyles[Row]; }
Qt::BrushStyle BrushStyleAt(int Row) { return kBrushStyles[Row]; }
int RowOfBarStyle(TBarStyle Style) { return RowOf(kBarStyles, Style); }
int RowOfPenStyle(Qt::PenStyle Style) { return RowOf(kPenStyles, Style); }
int RowOfBrushStyle(Qt::BrushStyle Style) { return RowOf(kBrushStyles, Style); }
} // namespace GraphStyleLists

// ---- Graph settings

TGraphStyles::TGraphStyles(TChart &Chart, QWidget *View, QWidget *Parent)
    : T_KeyDlgForm(Parent), FChart(Chart), FView(View)
{
    setObjectName(QStringLiteral("GraphStyles"));
    setWindowTitle(QStringLiteral("Graph Settings"));
    SetHelpContext(12005);
    auto *outer = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Graph Settings"), this);
    outer->addWidget(heading);

    auto *general = new QGroupBox(QStringLiteral("General Settings"), this);
    auto *grid = new QGridLayout(general);
    cbBackPanel = new QCheckBox(QStringLiteral("Back Panel"), general);
    btBackPanelColour = new QPushButton(QStringLiteral("Back Panel Colour"), general);
    BackSwatch = Swatch(general, QStringLiteral("BackSwatch"));
    cbGradient = new QCheckBox(QStringLiteral("Gradient"), general);
    cbGradient->setChecked(true);
    btGradientColour = new QPushButton(QStringLiteral("Gradient Colour"), general);
    GradientSwatch = Swatch(general, QStringLiteral("GradientSwatch"));
    cbYAxisFont = FontSizes(general, QStringLiteral("cbYAxisFont"));
    cbXAxisFont = FontSizes(general, QStringLiteral("cbXAxisFont"));
    cbChartLabel = new QCheckBox(QStringLiteral("Chart Label"), general);
    cbChartLabel->setChecked(true);
    grid->addWidget(cbBackPanel, 0, 0);
    grid->addWidget(btBackPanelColour, 0, 1);
    grid->addWidget(BackSwatch, 0, 2);
    grid->addWidget(cbGradient, 1, 0);
    grid->addWidget(btGradientColour, 1, 1);
    grid->addWidget(GradientSwatch, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Y-Axis Font Size"), general), 2, 0);
    grid->addWidget(cbYAxisFont, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("X-Axis Font Size"), general), 3, 0);
    grid->addWidget(cbXAxisFont, 3, 1);
    grid->addWidget(cbChartLabel, 4, 0);
    outer->addWidget(general);

    gbSeries = new QGroupBox(QStringLiteral("Series Settings"), this);
    auto *series = new QGridLayout(gbSeries);
    lbSeries = new QListWidget(gbSeries);
    lbSeries->setObjectName(QStringLiteral("lbSeries"));
    lbStyle = new QListWidget(gbSeries);
    lbStyle->setObjectName(QStringLiteral("lbStyle"));
    SeriesSwatch = Swatch(gbSeries, QStringLiteral("SeriesSwatch"));
    btColour = new QPushButton(QStringLiteral("Colour..."), gbSeries);
    btPattern = new QPushButton(QStringLiteral("Pattern..."), gbSeries);
    series->addWidget(new QLabel(QStringLiteral("Graph Series :"), gbSeries), 0, 0);
    series->addWidget(new QLabel(QStringLiteral("Series Style :"), gbSeries), 0, 1);
    series->addWidget(lbSeries, 1, 0, 3, 1);
    series->addWidget(lbStyle, 1, 1, 3, 1);
    series->addWidget(SeriesSwatch, 1, 2);
    series->addWidget(btColour, 2, 2);
    series->addWidget(btPattern, 3, 2);
    outer->addWidget(gbSeries);
    outer->setContentsMargins(8, 8, 8, 40);

    ColorDialog1 = ColourDialog(this, QStringLiteral("ColorDialog1"));
    BackColorDialog = ColourDialog(this, QStringLiteral("BackColorDialog"));
    GradientColorDialog = ColourDialog(this, QStringLiteral("GradientColorDialog"));

    // Steps 1-4: the series, the general settings.
    FFilling = true;
    // Rows are added in series order, so a row number is also the series index; Current depends on
    // that.
    for (int i = 0; i < FChart.SeriesCount(); ++i)
        lbSeries->addItem(FChart.Series(i)->Title);
    // The first series decides which settings the whole dialog offers. An empty chart gives null
    // here and is handled in the lines below.
    TChartSeries *first = FChart.SeriesCount() ? FChart.Series(0) : nullptr;
    const bool barOrLine = first && (first->Kind() == skBar || first->Kind() == skLine);
    // Bar and line charts get the series group and the two font boxes, other kinds get the chart
    // label box instead. An empty chart shows the group but neither fonts nor label.
    gbSeries->setVisible(barOrLine || !first);
    cbXAxisFont->setVisible(barOrLine);
    cbYAxisFont->setVisible(barOrLine);
    cbChartLabel->setVisible(first && !barOrLine);
    if (first && !barOrLine)
        cbChartLabel->setChecked(first->MarksVisible);
    // Size to row: a font of 8 selects row 7. A size above 10 has no row, so the box shows no
    // choice.
    cbXAxisFont->setCurrentIndex(FontSize(FChart.BottomAxis().LabelFont) - 1);
    cbYAxisFont->setCurrentIndex(FontSize(FChart.LeftAxis().LabelFont) - 1);
    SetSwatch(GradientSwatch, FChart.Gradient.EndColor);
    // Primes the dialog with the chart's colour, since GradientClick reads it from there even if
    // the user has never opened the dialog.
    GradientColorDialog->setCurrentColor(FChart.Gradient.EndColor);
    btGradientColour->setEnabled(FChart.Gradient.Visible);
    cbGradient->setChecked(FChart.Gradient.Visible);
    SetSwatch(BackSwatch, FChart.BackColor);
    BackColorDialog->setCurrentColor(FChart.BackColor.isValid() ? FChart.BackColor : QColor(Qt::white));
    // The chart has no separate switch for the back panel: a valid BackColor counts as on.
    btBackPanelColour->setEnabled(FChart.BackColor.isValid());
    cbBackPanel->setChecked(FChart.BackColor.isValid());
    FFilling = false;
    if (first) {
        lbSeries->setCurrentRow(0);
        // Called directly because the row signal is connected further down, so selecting row 0 has
        // not reached SelectSeries.
        SelectSeries(0);
    }

    // Wraps a handler so that it runs through AppHooks::Guarded. The wrapper takes no arguments,
    // so the checked flag of clicked is dropped; handlers that need their row spell the call out
    // instead.
    auto guarded = [](auto f) { return [f] { AppHooks::Guarded(f); }; };
    connect(lbSeries, &QListWidget::currentRowChanged, this, [this](int row) { AppHooks::Guarded([this, row] { SelectSeries(row); }); });
    connect(lbStyle, &QListWidget::currentRowChanged, this, [this](int row) { AppHooks::Guarded([this, row] { StyleChosen(row); }); });
    connect(btColour, &QPushButton::clicked, this, guarded([this] {
        TChartSeries *s = Current();
        // The dialog starts from the swatch, which is white for a series without a colour of its
        // own. The series is written after a confirmed choice, so cancelling leaves its colour
        // unset.
        if (s && PickColour(ColorDialog1, SwatchColour(SeriesSwatch))) {
            SetSwatch(SeriesSwatch, ColorDialog1->currentColor());
            s->Color = ColorDialog1->currentColor();
            Changed();
        }
    }));
    connect(btPattern, &QPushButton::clicked, this, guarded([this] {
        // The cast gives null both for no selection and for a series that is not a bar, and the
        // button then does nothing.
        if (auto *bar = dynamic_cast<TBarSeries *>(Current()))
            GraphForms::ShowGraphPatterns(*bar, FView);
    }));
    // clicked is sent for user actions and not for setChecked, so setting the box from code cannot
    // write to the chart.
    connect(cbBackPanel, &QCheckBox::clicked, this, guarded([this] { BackPanelClick(); }));
    connect(btBackPanelColour, &QPushButton::clicked, this, guarded([this] {
        if (PickColour(BackColorDialog, FChart.BackColor)) {
            SetSwatch(BackSwatch, BackColorDialog->currentColor());
            FChart.BackColor = BackColorDialog->currentColor();
            // The gradient starts from the back panel colour, so the two are set together.
            FChart.Gradient.StartColor = BackColorDialog->currentColor();
            Changed();
        }
    }));
    connect(cbGradient, &QCheckBox::clicked, this, guarded([this] { GradientClick(); }));
    connect(btGradientColour, &QPushButton::clicked, this, guarded([this] {
        if (PickColour(GradientColorDialog, FChart.Gradient.EndColor)) {
            SetSwatch(GradientSwatch, GradientColorDialog->currentColor());
            FChart.Gradient.EndColor = GradientColorDialog->currentColor();
            Changed();
        }
    }));
    connect(cbXAxisFont, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means the box has no selection and is no size.
        if (!FFilling && i >= 0) {
            FChart.BottomAxis().LabelFont.setPointSize(i + 1);
            Changed();
        }
    });
    connect(cbYAxisFont, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!FFilling && i >= 0) {
            FChart.LeftAxis().LabelFont.setPointSize(i + 1);
            Changed();
        }
    });
    connect(cbChartLabel, &QCheckBox::clicked, this, [this](bool on) {
        if (FChart.SeriesCount()) {
            // The label setting is read from and written to the first series alone.
            FChart.Series(0)->MarksVisible = on;
            Changed();
        }
    });
}

TGraphStyles::~TGraphStyles() = default;

// The list reports row -1 when nothing is selected; that and a row past the last series give null,
// which callers must test.
TChartSeries *TGraphStyles::Current() const
{
    const int row = lbSeries->currentRow();
    return row >= 0 && row < FChart.SeriesCount() ? FChart.Series(row) : nullptr;
}

// Call it after the chart has been altered: update schedules a repaint, which then draws the new
// values. Without a view the chart is still changed.
void TGraphStyles::Changed()
{
    if (FView)
        FView->update();
}

void TGraphStyles::SelectSeries(int Index)
{
    if (Index < 0 || Index >= FChart.SeriesCount())
        return;
    TChartSeries *s = FChart.Series(Index);
    // Refilling lbStyle moves its current row, which signals StyleChosen. The flag makes that call
    // return, so showing a series cannot alter its style.
    FFilling = true;
    lbStyle->clear();
    switch (s->Kind()) {
    case skBar:
        lbStyle->addItems(GraphStyleLists::BarStyleNames());
        // Kind has just been tested, so the static_cast is valid. A style missing from the table
        // gives row -1, which leaves the list without a selection.
        lbStyle->setCurrentRow(GraphStyleLists::RowOfBarStyle(static_cast<TBarSeries *>(s)->BarStyle));
        break;
    case skArea:
        lbStyle->setEnabled(false);
        btPattern->setEnabled(false);
        break;
    case skPie:
        lbStyle->setEnabled(false);
        break;
    case skLine:
        btPattern->setEnabled(false);
        lbStyle->addItems(GraphStyleLists::LineStyleNames());
        lbStyle->setCurrentRow(GraphStyleLists::RowOfPenStyle(static_cast<TLineSeries *>(s)->PenStyle));
        break;
    }
    SetSwatch(SeriesSwatch, s->Color);
    FFilling = false;
}

// The same row means different things by series: row 2 is bsInvPyramid for a bar but Qt::DotLine
// for a line. The casts pick the table, and other kinds keep what they have.
void TGraphStyles::StyleChosen(int Row)
{
    TChartSeries *s = Current();
    if (FFilling || !s || Row < 0)
        return;
    if (auto *bar = dynamic_cast<TBarSeries *>(s))
        bar->BarStyle = GraphStyleLists::BarStyleAt(Row);
    else if (auto *line = dynamic_cast<TLineSeries *>(s))
        line->PenStyle = GraphStyleLists::PenStyleAt(Row);
    Changed();
}

void TGraphStyles::BackPanelClick()
{
    const bool on = cbBackPanel->isChecked();
    btBackPanelColour->setEnabled(on);
    // The swatch is set first because the two writes to the chart below read their colour from it.
    // Ticking the box brings back the colour held in BackColorDialog.
    SetSwatch(BackSwatch, on ? BackColorDialog->currentColor() : QColor(Qt::white));
    FChart.BackColor = SwatchColour(BackSwatch);
    FChart.Gradient.StartColor = SwatchColour(BackSwatch);
    Changed();
}

void TGraphStyles::GradientClick()
{
    const bool on = cbGradient->isChecked();
    FChart.Gradient.Visible = on;
    btGradientColour->setEnabled(on);
    // When the gradient is switched off the swatch keeps its colour, so EndColor is written back
    // with the value shown.
    if (on)
        SetSwatch(GradientSwatch, GradientColorDialog->currentColor());
    FChart.Gradient.StartColor = BackColorDialog->currentColor();
    FChart.Gradient.EndColor = SwatchColour(GradientSwatch);
    Changed();
}

// ---- Bar patterns

TGraphPatterns::TGraphPatterns(TBarSeries &Series, QWidget *View, QWidget *Parent)
    : T_KeyDlgForm(Parent), FSeries(Series), FView(View)
{
    setObjectName(QStringLiteral("GraphPatterns"));
    setWindowTitle(QStringLiteral("Graph Patterns..."));
    SetHelpContext(12006);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(new QLabel(QStringLiteral("Bar Graph Pattern"), this));
    auto *colourRow = new QHBoxLayout;
    // The member Swatch hides the helper function of the same name, hence the leading colons.
    Swatch = ::Swatch(this, QStringLiteral("Swatch"));
    btColour = new QPushButton(QStringLiteral("&Colour..."), this);
    colourRow->addWidget(Swatch);
    colourRow->addWidget(btColour);
    colourRow->addStretch();
    outer->addLayout(colourRow);
    auto *group = new QGroupBox(QStringLiteral("&Pattern"), this);
    auto *radios = new QVBoxLayout(group);
    const QStringList names = GraphStyleLists::PatternNames();
    // Names, buttons and kBrushStyles must agree in number and order, as i indexes all three.
    for (int i = 0; i < int(std::size(Patterns)); ++i) {
        Patterns[i] = new QRadioButton(names[i], group);
        radios->addWidget(Patterns[i]);
    }
    outer->addWidget(group);
    outer->setContentsMargins(8, 8, 8, 40);
    ColorDialog1 = ColourDialog(this, QStringLiteral("ColorDialog1"));

    SetSwatch(Swatch, FSeries.Color);
    // A brush style outside the table leaves every button unchecked, and the series keeps that
    // style until one is clicked.
    const int row = GraphStyleLists::RowOfBrushStyle(FSeries.BrushStyle);
    if (row >= 0)
        Patterns[row]->setChecked(true);
    for (int i = 0; i < int(std::size(Patterns)); ++i)
        connect(Patterns[i], &QRadioButton::clicked, this, [this, i] {
            // i is captured by value, so each button keeps its own row.
            FSeries.BrushStyle = GraphStyleLists::BrushStyleAt(i);
            if (FView)
                FView->update();
        });
    connect(btColour, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] {
            if (PickColour(ColorDialog1, SwatchColour(Swatch))) {
                SetSwatch(Swatch, ColorDialog1->currentColor());
                FSeries.Color = ColorDialog1->currentColor();
                if (FView)
                    FView->update();
            }
        });
    });
}

TGraphPatterns::~TGraphPatterns() = default;

namespace GraphForms {

// Parent serves both as the dialog's parent and as the view to repaint. The dialog lives on the
// stack, which works because ShowModal returns after it is closed.
void ShowGraphStyles(TChart &Chart, QWidget *Parent)
{
    TGraphStyles dialog(Chart, Parent, Parent);
    KeyForms::ShowModal(&dialog);
}

// When opened from TGraphStyles, Parent is the graph's view and not the settings dialog, so
// pattern changes repaint the graph itself.
void ShowGraphPatterns(TBarSeries &Series, QWidget *Parent)
{
    TGraphPatterns dialog(Series, Parent, Parent);
    KeyForms::ShowModal(&dialog);
}

} // namespace GraphForms
