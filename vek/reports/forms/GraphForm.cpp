/*
 * Builds the window that shows one chart beside a strip of tools, with a pop-up menu, and prints
 * that chart. Button, menu and bar signals end in virtual handlers, so a descendant changes an
 * action by overriding it and leaves the connections alone. The title and depth handlers write
 * straight to the chart held by Chart1 and then ask for a repaint. Before its series are drawn the
 * chart calls back to collect the pie totals, which the mark callback looks up by series name;
 * after drawing it calls back for the credit line. Printing draws the same chart object on the
 * print device.
 */
#include "vek/reports/forms/GraphForm.h"

#include "platform/rtl/SysUtils.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/widgets/FormLayout.h"

#include <QAction>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kGradientEnd(0xFF, 0xFF, 0x80);

QAction *MenuItem(QWidget *Owner, QMenu *Menu, const QString &Name, const QString &Text, const QKeySequence &Key)
{
    auto *action = new QAction(Text, Owner);
    action->setObjectName(Name);
    action->setShortcut(Key);
    action->setShortcutContext(Qt::WindowShortcut);
    Menu->addAction(action);
    // The menu alone is not enough: Qt ignores the shortcut of an action that sits only in a
    // closed pop-up menu. Adding it to the form as well keeps the key working while the form's
    // window is active.
    Owner->addAction(action);
    return action;
}

enum TGlyph { glPrint, glPrinterSettings, glColours };

// The strip's pictures, drawn at 32 pixels: a printer with its sheet; the printer with a slider beside it; a
// painter's palette with its colours.
QIcon Glyph(TGlyph Kind)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    if (Kind == glColours) {
        p.setBrush(QColor(236, 214, 170));
        p.drawEllipse(QRectF(2.5, 5.5, 27, 21));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(17, 16, 5, 5));
        const QColor paints[] = {Qt::red, QColor(0, 160, 0), Qt::blue, QColor(240, 200, 0)};
        // Paired with the colours by index, so both arrays must keep the same length as the loop's
        // count of 4.
        const QPointF places[] = {{9, 11}, {16, 9.5}, {23, 11.5}, {8.5, 18.5}};
        for (int i = 0; i < 4; ++i) {
            p.setBrush(paints[i]);
            p.drawEllipse(places[i], 2.8, 2.8);
        }
        return QIcon(pm);
    }
    // The printer's parts are measured from this edge. At 29.5 the body spans 2.5 to 30; at 22.5
    // it stops at 23, which leaves room for the slider's knob, drawn from 24.5 to 30.5.
    const qreal right = Kind == glPrint ? 29.5 : 22.5;
    // The sheet coming out of the top, the body, the tray.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(8.5, 3.5, right - 14, 10));
    p.setBrush(QColor(150, 150, 160));
    p.drawRoundedRect(QRectF(2.5, 12.5, right - 2, 11), 2, 2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7.5, 20.5, right - 12, 8));
    p.setBrush(QColor(0, 170, 0));
    p.drawEllipse(QPointF(right - 4, 16), 1.3, 1.3);
    if (Kind == glPrinterSettings) {
        p.setPen(QPen(QColor(0, 0, 160), 1.6));
        p.drawLine(QPointF(27.5, 4), QPointF(27.5, 29));
        p.setBrush(QColor(0, 0, 160));
        p.drawRect(QRectF(24.5, 10.5, 6, 4));
    }
    return QIcon(pm);
}

QToolButton *ToolButton(QWidget *Parent, const QString &Name, const QString &Hint, TGlyph Picture)
{
    auto *button = new QToolButton(Parent);
    button->setObjectName(Name);
    button->setFixedSize(40, 40);
    button->setToolTip(Hint);
    button->setIcon(Glyph(Picture));
    button->setIconSize(QSize(32, 32));
    return button;
}

} // namespace

// Widgets come first, then the menu, then the chart's starting look, and the signals last. Because
// nothing is connected yet when the bars get their ranges and values, no handler runs against a
// half-built form. Every widget has a parent, so Qt deletes them with the form.
TGraphForm::TGraphForm(QWidget *Parent) : T_KeyForm(Parent)
{
    setWindowTitle(QStringLiteral("Graphs"));
    resize(770, 550);
    setMinimumSize(300, 300);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowSystemMenuHint);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    SetHelpContext(12004);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(51);
    auto *top = new QHBoxLayout(Panel2);
    top->addStretch();
    Panel3 = new QWidget(Panel2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    auto *buttons = new QHBoxLayout(Panel3);
    HelpButton = new QPushButton(QStringLiteral("&Help"), Panel3);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    CloseButton = new QPushButton(QStringLiteral("&Close"), Panel3);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(HelpButton);
    buttons->addWidget(CloseButton);
    top->addWidget(Panel3);
    outer->addWidget(Panel2);

    auto *middle = new QHBoxLayout;
    middle->setSpacing(0);
    Chart1 = new TChartView(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setContextMenuPolicy(Qt::CustomContextMenu);
    middle->addWidget(Chart1, 1);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(48);
    auto *strip = new QVBoxLayout(Panel1);
    strip->setContentsMargins(4, 4, 4, 4);
    btPrint = ToolButton(Panel1, QStringLiteral("btPrint"), QStringLiteral("Print Graph"), glPrint);
    btPrinterSettings =
        ToolButton(Panel1, QStringLiteral("btPrinterSettings"), QStringLiteral("Printer Settings"), glPrinterSettings);
    btGraphSettings =
        ToolButton(Panel1, QStringLiteral("btGraphSettings"), QStringLiteral("Alter graph colours etc."), glColours);
    ThreeDChanger = new QScrollBar(Qt::Vertical, Panel1);
    ThreeDChanger->setObjectName(QStringLiteral("ThreeDChanger"));
    ThreeDChanger->setRange(0, 50);
    // This runs before the connections are made, so it does not reach the chart. The same 10 is
    // set as Chart3DPercent below, and the two must be changed together.
    ThreeDChanger->setValue(10);
    Rotater = new QScrollBar(Qt::Vertical, Panel1);
    Rotater->setObjectName(QStringLiteral("Rotater"));
    Rotater->setToolTip(QStringLiteral("Rotation Degrees"));
    Rotater->setRange(0, 360);
    Rotater->setSingleStep(5);
    Rotater->setPageStep(30);
    // This class never shows the rotation bar. A descendant that has something to turn must show
    // it and override RotaterChange.
    Rotater->hide();
    for (QWidget *w : {static_cast<QWidget *>(btPrint), static_cast<QWidget *>(btPrinterSettings),
                       static_cast<QWidget *>(btGraphSettings), static_cast<QWidget *>(ThreeDChanger),
                       static_cast<QWidget *>(Rotater)})
        strip->addWidget(w);
    strip->addStretch();
    middle->addWidget(Panel1);
    outer->addLayout(middle, 1);
    // Placed in no layout and hidden from the start; code that wants to use it has to position and
    // show it.
    PercentReadOut = new QLabel(QStringLiteral(" "), this);
    PercentReadOut->setObjectName(QStringLiteral("PercentReadOut"));
    PercentReadOut->hide();

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Print1 = MenuItem(this, PopupMenu1, QStringLiteral("Print1"), QStringLiteral("&Print Graph"), QKeySequence(QStringLiteral("Ctrl+P")));
    PrintSettings1 = MenuItem(this, PopupMenu1, QStringLiteral("PrintSettings1"), QStringLiteral("Print &Settings"),
                              QKeySequence(QStringLiteral("Ctrl+S")));
    PopupMenu1->addSeparator();
    Graphsettings1 = MenuItem(this, PopupMenu1, QStringLiteral("Graphsettings1"), QStringLiteral("&Graph Settings"),
                              QKeySequence(QStringLiteral("Ctrl+G")));
    PopupMenu1->addSeparator();
    AddExtraTileLine1 = MenuItem(this, PopupMenu1, QStringLiteral("AddExtraTileLine1"),
                                 QStringLiteral("Add Extra &Tile Line..."), QKeySequence(QStringLiteral("Ctrl+T")));

    // The chart as every graph starts.
    TChart &chart = Chart();
    chart.WallVisible = false;
    chart.WallColor = Qt::white;
    chart.Gradient.Visible = true;
    chart.Gradient.EndColor = kGradientEnd;
    chart.LegendAlign = laTop;
    chart.TitleColor = QColor(0, 0, 128);
    chart.TitleFont.setBold(true);
    chart.TitleFont.setPixelSize(13);
    chart.BottomAxis().LabelFont.setPixelSize(9);
    // The title starts with two lines, the second empty, so AddExtraTileLine1Click normally finds
    // a line to edit.
    chart.Title = {QStringLiteral("TChart"), QString()};
    chart.Chart3DPercent = 10;
    // Both callbacks go through virtual methods, so a descendant's override takes part in the
    // drawing without setting the callback again. An override that leaves out the base version
    // loses the credit line here, or the pie percentages in the next one.
    chart.OnAfterDraw = [this](QPainter &p, const QRectF &r) { Chart1AfterDraw(p, r); };
    chart.OnBeforeDrawSeries = [this] { Chart1BeforeDrawSeries(); };

    // Wraps a handler so that it runs through AppHooks::Guarded. This is where a failure that
    // PrintChart throws again arrives, as Qt does not support exceptions leaving a slot. The
    // wrapper takes no arguments, which lets it serve clicked, triggered, valueChanged and
    // sliderMoved alike: Qt drops the values a functor does not accept.
    auto guarded = [](auto f) { return [f] { AppHooks::Guarded(f); }; };
    connect(HelpButton, &QPushButton::clicked, this, [this] { Global::ShowHelpContext(HelpContext()); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(btPrint, &QToolButton::clicked, this, guarded([this] { btPrintClick(); }));
    connect(Print1, &QAction::triggered, this, guarded([this] { btPrintClick(); }));
    connect(btPrinterSettings, &QToolButton::clicked, this, guarded([this] { btPrinterSettingsClick(); }));
    connect(PrintSettings1, &QAction::triggered, this, guarded([this] { btPrinterSettingsClick(); }));
    connect(btGraphSettings, &QToolButton::clicked, this, guarded([this] { btGraphSettingsClick(); }));
    connect(Graphsettings1, &QAction::triggered, this, guarded([this] { btGraphSettingsClick(); }));
    connect(AddExtraTileLine1, &QAction::triggered, this, guarded([this] { AddExtraTileLine1Click(); }));
    connect(ThreeDChanger, &QScrollBar::valueChanged, this, guarded([this] { ThreeDChangerChange(); }));
    connect(ThreeDChanger, &QScrollBar::sliderMoved, this, guarded([this] { ThreeDChangerScroll(); }));
    connect(Rotater, &QScrollBar::valueChanged, this, guarded([this] { RotaterChange(); }));
    connect(Rotater, &QScrollBar::sliderMoved, this, guarded([this] { RotaterScroll(); }));
    // The position arrives in Chart1's own coordinates, while a pop-up menu needs screen
    // coordinates.
    connect(Chart1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(Chart1->mapToGlobal(at)); });
}

TGraphForm::~TGraphForm() = default;

// The bars take their width from a button here, so they follow a change to the button size. The
// markers are stripped on each show, which covers text set after the constructor ran.
void TGraphForm::showEvent(QShowEvent *Event)
{
    T_KeyForm::showEvent(Event);
    ThreeDChanger->setFixedWidth(btGraphSettings->width());
    Rotater->setFixedWidth(btGraphSettings->width());
    StripTermMarkers();
}

// Strips the markers once more at the first activation, for text set after the window was shown.
// The flag keeps later activations from walking through all the points again; text added after
// that must be stripped by an explicit call or by the next show.
bool TGraphForm::event(QEvent *Event)
{
    const bool result = T_KeyForm::event(Event);
    if (Event->type() == QEvent::WindowActivate && !FTitlesCleaned) {
        FTitlesCleaned = true;
        StripTermMarkers();
    }
    return result;
}

void TGraphForm::StripTermMarkers()
{
    // Character 160 is the non-breaking space. It is removed and not replaced, so two words joined
    // by it alone run together; ordinary spaces stay. The chart's title lines and the series names
    // are not touched.
    const QString nbsp(QChar(160));
    TChart &chart = Chart();
    for (TChartAxis *axis : {&chart.LeftAxis(), &chart.RightAxis(), &chart.TopAxis(), &chart.BottomAxis(), &chart.DepthAxis})
        axis->Title.remove(nbsp);
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        TChartSeries *series = chart.Series(s);
        for (int i = 0; i < series->Count(); ++i)
            series->Point(i).Label.remove(nbsp);
    }
    Chart1->update();
}

void TGraphForm::btPrintClick()
{
    GraphForms::PrintChart(Chart(), QCoreApplication::applicationName() + QStringLiteral(" - ") + windowTitle());
}

void TGraphForm::btPrinterSettingsClick()
{
    // Only the system's printer has a set-up to show; a device given instead has none.
    std::unique_ptr<QPrinter> own;
    // The returned device is not needed; what counts is whether the call filled own. As own is
    // declared before the dialog, the printer outlives the dialog that points to it.
    Global::PrintDevice(own, windowTitle());
    if (own) {
        QPrintDialog dialog(own.get(), this);
        KeyForms::ShowModal(&dialog);
    }
}

void TGraphForm::btGraphSettingsClick()
{
    GraphForms::ShowGraphStyles(Chart(), Chart1);
}

void TGraphForm::AddExtraTileLine1Click()
{
    TChart &chart = Chart();
    if (chart.Title.size() == 1)
        chart.Title << QStringLiteral(" ");
    // value(1) gives an empty string when there is no second line, where indexing would be out of
    // range. The prompt therefore opens with the present second line or with blank text.
    QString line = chart.Title.value(1);
    if (!Inputs::AskForText(QStringLiteral("Enter optional second graph title line..."), Inputs::NoMask, line))
        return;
    // Only a chart without any title still needs filling here: entering "North" then gives an
    // empty first line and "North" as the second. Lines after the second are kept.
    while (chart.Title.size() < 2)
        chart.Title << QString();
    chart.Title[1] = line;
    Chart1->update();
}

// Position 0 means a flat chart. It leaves Chart3DPercent as it was, and any position from 1 to 50
// turns the depth back on and becomes the new percentage.
void TGraphForm::ThreeDChangerChange()
{
    const int position = ThreeDChanger->value();
    TChart &chart = Chart();
    if (position == 0) {
        chart.View3D = false;
    } else {
        chart.View3D = true;
        chart.Chart3DPercent = position;
        QToolTip::hideText();
        // arg replaces %1 and leaves the lone per cent sign, so position 10 reads "3D 10 %". The
        // tip already on screen is hidden first because it would go on showing the old figure.
        ThreeDChanger->setToolTip(QStringLiteral("3D %1 %").arg(position));
    }
    Chart1->update();
}

// Only writes the tip during a drag. With Qt's default tracking the bar also sends valueChanged
// while it is dragged, and ThreeDChangerChange then alters the chart.
void TGraphForm::ThreeDChangerScroll()
{
    ThreeDChanger->setToolTip(QStringLiteral("3D %1 %").arg(ThreeDChanger->value()));
}

// The base class only reports the angle, from 0 to 360, and turns nothing.
void TGraphForm::RotaterChange()
{
    Rotater->setToolTip(QStringLiteral("Rotation : %1").arg(Rotater->value()));
}

void TGraphForm::RotaterScroll()
{
    // Calls the virtual method, so a descendant that overrides RotaterChange gets dragging handled
    // as well.
    RotaterChange();
}

// Writes the credit line into the lower right corner. The painter is still in use by the chart, so
// its font, pen and brush are saved first and restored at the end.
void TGraphForm::Chart1AfterDraw(QPainter &Painter, const QRectF &Rect)
{
    Painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(4);
    Painter.setFont(font);
    Painter.setPen(Qt::black);
    Painter.setBrush(Qt::NoBrush);
    const QString text = QStringLiteral(" Graphics by Olvenmar Technologies");
    const QFontMetricsF metrics(font);
    const double width = metrics.horizontalAdvance(text);
    // drawText takes the baseline, so the descent is subtracted to end the letters 5 units above
    // the bottom edge. With a right edge of 2000 and a text 60 wide, the line starts at 1935.
    const QPointF baseline(Rect.right() - 5 - width, Rect.bottom() - 5 - metrics.descent());
    Painter.drawText(baseline, text);
    Painter.restore();
}

// Runs before the series are drawn and rebuilds the totals from the current points. Clearing first
// keeps the list from growing with each repaint and drops series that have gone. Series other than
// pies get neither a total nor a mark callback.
void TGraphForm::Chart1BeforeDrawSeries()
{
    FPieData.clear();
    TChart &chart = Chart();
    for (int s = 0; s < chart.SeriesCount(); ++s) {
        TChartSeries *series = chart.Series(s);
        if (series->Kind() != skPie)
            continue;
        FPieData.push_back(TPieSeriesData{series->Total(), series->Name()});
        series->OnGetMarkText = [this](TChartSeries &Sender, int ValueIndex, QString &MarkText) {
            PieMarkText(Sender, ValueIndex, MarkText);
        };
    }
}

// Replaces the percentage in a slice's label with one worked out from the stored total. With
// "Wethers 25%", a value of 1 and a total of 8, the text is cut to "Wethers " and 12.5 per cent is
// appended. A label without a per cent sign is left alone.
void TGraphForm::PieMarkText(TChartSeries &Sender, int ValueIndex, QString &MarkText)
{
    const int percent = int(MarkText.indexOf(QLatin1Char('%')));
    if (percent < 0)
        return;
    // The search starts two places before the sign, so a space directly in front of it, as in "25
    // %", is not taken for the one before the number.
    for (int i = percent - 2; i >= 0; --i)
        if (MarkText[i] == QLatin1Char(' ')) {
            MarkText.truncate(i + 1);
            break;
        }
    // The first entry with the sender's name and a total other than zero is used, which also rules
    // out a division by zero. Series are told apart by name only, so pies on one chart need
    // different names.
    for (const TPieSeriesData &data : FPieData)
        if (data.SeriesName == Sender.Name() && data.Total != 0) {
            MarkText += SysUtils::FormatFloat(QStringLiteral("#.##%"), Sender.Point(ValueIndex).Y / data.Total * 100);
            break;
        }
}

// ---- Printing

namespace GraphForms {

// The gradient and the busy cursor are put back on both ways out, by the catch block and by the
// last lines. An early return added in between would have to do the same.
void PrintChart(TChart &Chart, const QString &Title)
{
    Global::BeginBusyCursor();
    try {
        Chart.Gradient.Visible = false;
        // Declared before the painter, so when something throws, the painter is destroyed while a
        // printer held here still exists.
        std::unique_ptr<QPrinter> own;
        QPagedPaintDevice *device = Global::PrintDevice(own, Title);
        // The orientation must be set before the painter begins, as it would otherwise miss the
        // first page, and before the width and height are read below.
        device->setPageOrientation(QPageLayout::Landscape);
        QPainter painter;
        if (!painter.begin(device))
            throw Exception(QStringLiteral("The printer could not start the document"));
        const QSizeF page(device->width(), device->height());
        const QRectF inside(page.width() * 0.03, page.height() * 0.05, page.width() * 0.94, page.height() * 0.90);
        const QSizeF logical(2000, 1414);
        // The smaller ratio keeps the chart's shape and fits it inside the margins. A device of
        // 3000 x 2000 leaves 2820 x 1800, giving ratios of 1.41 and 1.273; at 1.273 the chart is
        // about 2546 x 1800, set against the top left, with the spare width on the right.
        const double scale = std::min(inside.width() / logical.width(), inside.height() / logical.height());
        painter.translate(inside.topLeft());
        painter.scale(scale, scale);
        Chart.Draw(painter, QRectF(QPointF(0, 0), logical));
        painter.end();
    } catch (...) {
        Chart.Gradient.Visible = true;
        Global::ResetBusyCursor();
        throw;
    }
    Chart.Gradient.Visible = true;
    Global::ResetBusyCursor();
}

} // namespace GraphForms
