/*
 * Runs the modal rainfall recording window, where a tree of stations and years selects what five
 * tabbed pages show and store. A change of selection or page ends in LoadPage, which reads the
 * visible page afresh from the database. The pages share the tree's current item, the month in
 * FMonth and FPage, the page whose edits PostPending may still have to store. The weather grid is
 * stored at save points tracked by FSaved; the other pages store on their Save button or when a
 * decile cell changes. After a successful save the daily, monthly and long-term pages reload.
 */
#include "vek/rainfall/forms/RainfallScreen.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/charts/ChartView.h"
#include "platform/db/DB.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/InputRules.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/rainfall/Deciles.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/rainfall/RainStations.h"
#include "vek/rainfall/WeatherDays.h"
#include "vek/rainfall/forms/RainPickers.h"
#include "vek/rainfall/forms/RainfallFormHelpers.h"
#include "vek/db/ClientFlags.h"
#include "vek/rainfall/forms/RainSeasonForms.h"
#include "vek/rainfall/forms/RainStationForms.h"
#include "vek/rainfall/forms/RainFileForms.h"
#include "vek/db/Country.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QApplication>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

// The twelve month totals as bars; a click on a bar picks its month.
class TRainBars : public QWidget {
public:
    explicit TRainBars(QWidget *Parent) : QWidget(Parent)
    {
        setObjectName(QStringLiteral("pnlBars"));
        setToolTip(QStringLiteral("Click bars to jump to months"));
        setMinimumHeight(90);
    }
    std::function<void(int Month)> OnMonth;
    // Rainfall per month, January at index 0. LoadDaily fills in twelve values, or leaves the list
    // empty when the station-year has no row; BarHeight then reads each month as 0.
    QList<double> Values;
    int Current = 1;
    // The scale: the wettest month, but not less than 100.
    double Scale() const
    {
        // The floor of 100 keeps a dry year's bars short and keeps BarHeight from dividing by zero
        // when the months are all 0. A wettest month of 180 gives 180, one of 60 gives 100.
        double top = 100;
        for (double v : Values)
            top = std::max(top, v);
        return top;
    }
    int BarHeight(int Month) const
    {
        // The bar takes the month's share of the widget height: with a height of 90 and a scale of
        // 180, a month of 60 gives 30 pixels. Values.value() yields 0 for an index outside the
        // list, so painting before data is loaded draws empty bars.
        return int(std::lround(Values.value(Month - 1) * height() / Scale()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Whole pixels per month, so up to 11 pixels at the right edge stay unpainted.
        // mousePressEvent divides the same way, so that a click lands on the bar drawn there.
        const int w = width() / 12;
        for (int m = 1; m <= 12; ++m) {
            const int h = BarHeight(m);
            p.fillRect((m - 1) * w + 2, height() - h + 1, w - 4, h,
                       m == Current ? QColor(Qt::red) : palette().color(QPalette::Highlight));
        }
    }
    void mousePressEvent(QMouseEvent *Event) override
    {
        // At least 1, since a widget narrower than 12 pixels would otherwise divide by zero. The
        // clamp takes in the leftover pixels at the right: at width 370 a month is 30 wide, and x
        // = 365 gives 12 + 1 = 13, brought back to 12.
        const int w = std::max(1, width() / 12);
        if (OnMonth)
            OnMonth(std::clamp(int(Event->position().x()) / w + 1, 1, 12));
    }
};

// The bars' scale beside them: the top label level with the bars' top, the middle one with their middle and the
// zero with their foot, the unit over them.
class TRainScale : public QWidget {
public:
    explicit TRainScale(QWidget *Parent) : QWidget(Parent) { setObjectName(QStringLiteral("pnlBarScale")); }
    // resizeEvent places these labels by hand and sizeHint measures them, both without a test for
    // null: the four must be set before the widget is laid out or shown, as BuildDailyPage does.
    QLabel *Top = nullptr, *Middle = nullptr, *Zero = nullptr, *Unit = nullptr;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int h = height(), w = width();
        // Centres a label on Level but keeps it inside the widget. With h = 120 and a label height
        // of 16, the top label would start at -8 and is moved to 0, the middle one starts at 52,
        // and the zero one would start at 112 and is moved to 104.
        const auto place = [w, h](QLabel *Label, int Level) {
            const int lh = Label->sizeHint().height();
            Label->setGeometry(0, std::clamp(Level - lh / 2, 0, std::max(0, h - lh)), w, lh);
        };
        place(Top, 0);
        place(Middle, h / 2);
        place(Zero, h);
        // The unit sits under the top figure while there is room, else beside the middle one's place.
        const int lh = Unit->sizeHint().height();
        // bottom() is the label's last pixel row, hence + 1. The second limit keeps the unit clear
        // of the middle figure: h = 120 and lh = 16 give min(16, 28) = 16, just under the top
        // figure; a lower widget pulls the unit upwards, to 0 at the least.
        Unit->setGeometry(0, std::min(Top->geometry().bottom() + 1, std::max(0, h / 2 - 2 * lh)), w, lh);
    }
    QSize sizeHint() const override
    {
        // The width fits five digits in the widest of the four fonts plus 4 pixels, whatever the
        // labels show now, so the bars beside it don't shift when the scale changes. The height of
        // 90 is also the bars' minimum.
        int w = 0;
        for (QLabel *l : {Top, Middle, Zero, Unit})
            w = std::max(w, l->fontMetrics().horizontalAdvance(QStringLiteral("99999")));
        return {w + 4, 90};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }
};

namespace {

using RainfallFormHelpers::Button;
using RainfallFormHelpers::Guarded;

// These serve as parts of database column names (JanTot, Janwet, LtJan) and of object names, so
// they must stay as they are and in calendar order. Month names shown to the user come from
// FormatSettings instead.
const char *const MonthNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

QLabel *Label(QWidget *Parent, const char *Name, const QString &Text = QString())
{
    auto *label = new QLabel(Text, Parent);
    label->setObjectName(QLatin1String(Name));
    return label;
}

// Zero and negative values show as blank, so a day or month without rain looks empty. The save
// methods compare a box against this same text, so they must pass the Format used for loading.
QString ShowNumber(double Value, const char *Format)
{
    return Value > 0 ? SysUtils::FormatFloat(QLatin1String(Format), Value).trimmed() : QString();
}

double NumberOf(const QLineEdit *Edit)
{
    // Blank or unreadable text counts as 0, so clearing a box stores 0.
    return SysUtils::StrToFloatDef(Edit->text().trimmed(), 0);
}

// What an edit saves: the stored value while the edit still shows it as loaded (the shown text is rounded),
// else the typed number.
double SavedValue(const QLineEdit *Edit, double Stored, const QString &Shown)
{
    // A stored 12.34 loads as 12.3. If the box still reads 12.3, then 12.34 is kept; if 12.5 is
    // typed, 12.5 is saved. Without this, saving one changed day would round all the others.
    return Edit->text().trimmed() == Shown ? Stored : NumberOf(Edit);
}

// The stored values of those fields of the statement's first row; 0 without a row or for NULL.
QList<double> StoredValues(const QString &SQL, const dbUtil::TBoundValues &Values, const QStringList &Fields)
{
    std::unique_ptr<TovQuery> row = dbUtil::OpenBoundQuery(SQL, Values);
    QList<double> stored;
    for (const QString &field : Fields)
        stored << (row->IsEmpty() ? 0.0 : row->FieldByName(field)->AsFloat());
    return stored;
}

QStringList MonthFields(const QString &Prefix, const QString &Suffix)
{
    // Gives twelve names from January on: the suffix Tot makes JanTot to DecTot, the prefix Lt
    // makes LtJan to LtDec. StoredValues answers in this order, so index 0 is January.
    QStringList fields;
    for (const char *m : MonthNames)
        fields << Prefix + QLatin1String(m) + Suffix;
    return fields;
}

QString LongTermText(double Value)
{
    // Shared by LoadLongTerm and SaveLongTerm, so that both make the same text from a stored
    // value. The monthly wet-day averages also go through it and carry one decimal.
    return Value > 0 ? SysUtils::Format(QStringLiteral("%5.1f"), {Value}).trimmed() : QString();
}

TDateTime Today()
{
    return dbUtil::GetCurrentDateTime();
}

} // namespace

// Builds pages and menus first, then applies options and rights, fills the tree, chooses page and
// station-year, and loads data last through SelectionChanged. The order matters: the option code
// touches widgets made by BuildMonthlyPage and BuildMenus, and the pages load the month in FMonth,
// which starts at the current one.
TfrmRainfall::TfrmRainfall(int Page, int GaugeID, int Year, QWidget *Parent)
    : T_KeyForm(Parent), FCanWrite(RainStations::CanWriteWeather()),
      FDailyWeather(ConfigFiler::GetConfigBoolean(3, QStringLiteral("DailyWeather"), false)),
      FMonth(SysUtils::MonthOf(Today()))
{
    setObjectName(QStringLiteral("frmRainfall"));
    setWindowTitle(FDailyWeather ? QStringLiteral("Weather and Rainfall Recording System")
                                 : QStringLiteral("Rainfall Recording System"));
    resize(900, 560);
    auto *layout = new QVBoxLayout(this);
    auto *body = new QHBoxLayout;
    molGaugeYear = new QTreeWidget(this);
    molGaugeYear->setObjectName(QStringLiteral("molGaugeYear"));
    molGaugeYear->setHeaderHidden(true);
    molGaugeYear->setMaximumWidth(220);
    molGaugeYear->installEventFilter(this);
    body->addWidget(molGaugeYear);
    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    auto *weather = new QWidget;
    weather->setObjectName(QStringLiteral("tsWeather"));
    auto *daily = new QWidget;
    daily->setObjectName(QStringLiteral("tsDaily"));
    auto *monthly = new QWidget;
    monthly->setObjectName(QStringLiteral("tsMonthly"));
    auto *longTerm = new QWidget;
    longTerm->setObjectName(QStringLiteral("tsLongTerm"));
    auto *deciles = new QWidget;
    deciles->setObjectName(QStringLiteral("tsDeciles"));
    // The order of these calls gives the tab indexes, which the code compares with pgWeather to
    // pgDeciles. A new or moved tab needs those constants changed with it.
    PageControl->addTab(weather, QStringLiteral("Daily Environmental Data"));
    PageControl->addTab(daily, QStringLiteral("Daily Rainfall Totals"));
    PageControl->addTab(monthly, QStringLiteral("Monthly Rainfall Totals"));
    PageControl->addTab(longTerm, QStringLiteral("Long Term Averages"));
    PageControl->addTab(deciles, QStringLiteral("Decile Ranges"));
    BuildWeatherPage(weather);
    BuildDailyPage(daily);
    // Daily-weather mode records the day's rain with the other weather on its own page.
    PageControl->setTabVisible(pgWeather, FDailyWeather);
    PageControl->setTabVisible(pgDaily, !FDailyWeather);
    BuildMonthlyPage(monthly);
    auto *longTermLayout = new QVBoxLayout(longTerm);
    lblLongTerm = Label(longTerm, "lblLongTerm");
    longTermLayout->addWidget(lblLongTerm);
    auto *averages = new QGridLayout;
    averages->addWidget(new QLabel(QStringLiteral("Rainfall"), longTerm), 0, 1);
    averages->addWidget(new QLabel(QStringLiteral("Wet Days"), longTerm), 0, 2);
    for (int m = 1; m <= 12; ++m) {
        averages->addWidget(new QLabel(SysUtils::FormatSettings().LongMonthNames[size_t(m - 1)], longTerm), m, 0);
        auto *rain = new QLineEdit(longTerm);
        rain->setObjectName(QLatin1String(MonthNames[m - 1]));
        auto *wet = new QLineEdit(longTerm);
        wet->setObjectName(QStringLiteral("Lt") + QLatin1String(MonthNames[m - 1]));
        averages->addWidget(rain, m, 1);
        averages->addWidget(wet, m, 2);
        // Both lists are filled January first, so index m - 1 belongs to month m in loading and
        // saving. The textEdited signal used below fires for typing but not for setText, so
        // LoadLongTerm can fill the boxes without blanking the annual figures.
        LongTermEdits << rain;
        LongTermWetEdits << wet;
        // While a value is being typed the two annual figures are blank; saving recomputes them.
        for (QLineEdit *edit : {rain, wet})
            connect(edit, &QLineEdit::textEdited, this, [this] { lblLongTerm->clear(); });
    }
    longTermLayout->addLayout(averages);
    QPushButton *saveLongTerm = Button(longTerm, "btnSaveLongTerm", QStringLiteral("Save"));
    longTermLayout->addWidget(saveLongTerm);
    connect(saveLongTerm, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Rainfall.SaveLongTermRow()"), [this] { SaveLongTerm(); }); });
    auto *decileLayout = new QVBoxLayout(deciles);
    // The clamps keep the month numbers usable as indexes: a season start of 0 reads as January
    // instead of reaching outside the month names.
    const Rainfall::TGrowingSeason season = Rainfall::ReadGrowingSeason();
    const auto &longNames = SysUtils::FormatSettings().LongMonthNames;
    lblDecileHeading = Label(deciles, "lblDecileHeading",
                             QStringLiteral("Rainfall deciles for the period %1 to %2.")
                                 .arg(longNames[size_t(std::clamp(season.Start, 1, 12) - 1)],
                                      longNames[size_t(std::clamp(season.Stop, 1, 12) - 1)]));
    decileLayout->addWidget(lblDecileHeading);
    // Flat only: the charts draw no third dimension, so the page has no "3D" box.
    chtDeciles = new TChartView(deciles);
    chtDeciles->setObjectName(QStringLiteral("chtDeciles"));
    chtDeciles->Chart().View3D = false;
    chtDeciles->setMinimumHeight(220);
    decileLayout->addWidget(chtDeciles, 1);
    lblDecileYields = Label(deciles, "lblDecileYields");
    grdDeciles = new QTableWidget(0, 4, deciles);
    grdDeciles->setObjectName(QStringLiteral("grdDeciles"));
    grdDeciles->setToolTip(QStringLiteral("Data for the deciles graph"));
    grdDeciles->setHorizontalHeaderLabels(
        {QStringLiteral("Period"), QStringLiteral("Decile 1"), QStringLiteral("Decile 5"), QStringLiteral("Decile 9")});
    grdDeciles->setEditTriggers(FCanWrite ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    // cellChanged also fires while LoadDeciles fills the grid; FDecileLoading keeps those changes
    // from being saved. After a real edit only the chart and the yields are redrawn, so the grid
    // and its current cell stay as they are.
    connect(grdDeciles, &QTableWidget::cellChanged, this, [this](int Row, int) {
        if (!FDecileLoading)
            Guarded(QStringLiteral("Rainfall.qryDecileDetBeforePost()"), [this, Row] {
                if (SaveDecileCell(Row))
                    DrawDeciles();
            });
    });
    decileLayout->addWidget(grdDeciles);
    decileLayout->addWidget(lblDecileYields);
    // The potential yields show with the water-use-efficiency option only.
    const bool wue = ConfigFiler::GetConfigBoolean(3, QStringLiteral("WUE"), true);
    lblDecileYields->setVisible(wue);
    lblPotYield->setVisible(wue);
    body->addWidget(PageControl, 1);
    layout->addLayout(body, 1);
    BuildMenus();

    // Horticulture editions have no growing season; imperial or late crop-cycle users no growing-season deciles.
    const ClientFeatures::TClientFlags &flags = ClientFeatures::ClientFlags();
    // Either flag hides the growing-season setting. The decile page and its two menu items go as
    // well only in daily-weather mode; otherwise they stay unless the next test hides them.
    const bool horticulture = flags.VitOnly || flags.UseHorticulture;
    mniSetGSMonths->setVisible(!horticulture);
    if (FDailyWeather && horticulture) {
        PageControl->setTabVisible(pgDeciles, false);
        mniUpdateDeciles->setVisible(false);
        mniGSRReport->setVisible(false);
    }
    const bool metric = AppContext::Current.Settings.UseMetricUnits;
    // A crop cycle month of 5 keeps the decile page, 6 hides it, and without a setting the default
    // of 1 keeps it. Non-metric units hide it whatever the month.
    if (!metric || ConfigFiler::GetConfigInteger(3, QStringLiteral("CropCycleMonth"), 1) > 5) {
        PageControl->setTabVisible(pgDeciles, false);
        mniUpdateDeciles->setVisible(false);
        mniSetGSMonths->setVisible(false);
        lblGsr->setVisible(false);
    }
    if (!FCanWrite) {
        Global::MakeFormReadOnly(this);
        btnTools->setEnabled(false);
    }
    // Enter moves to the next control, except in the weather grid (which switches it off while it has the focus).
    ovGlobalForm1 = new TovGlobalForm(this);
    ovGlobalForm1->setObjectName(QStringLiteral("ovGlobalForm1"));
    // The weather grid keeps Enter for itself while the focus is in it (on the grid or a cell's editor), and stores
    // the month when the focus leaves it.
    FFocusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *Old, QWidget *Now) {
        const bool was = InWeatherGrid(Old), is = InWeatherGrid(Now);
        // A cell's editor is created when editing starts, so it gets the event filter when it
        // takes the focus; installing the filter again on the same editor doesn't make it run
        // twice. Through it eventFilter sees Enter typed inside the editor.
        if (is && Now != grdWeather)
            Now->installEventFilter(this);
        // Entering the grid counts the month as unsaved even before a cell changes, so that
        // leaving stores it. Moves between the grid and its editor have both was and is true and
        // take neither branch. With only a station selected there is no month to store, and FSaved
        // stays as it was.
        if (is && !was) {
            ovGlobalForm1->SetFormOptions(ovGlobalForm1->FormOptions() & ~FormOption(foEnterToTab));
            if (!SelectedYear().isEmpty())
                FSaved = false;
        } else if (was && !is) {
            Guarded(QStringLiteral("Rainfall.SaveWeatherData()"), [this] { SaveWeather(); });
            ovGlobalForm1->SetFormOptions(ovGlobalForm1->FormOptions() | FormOption(foEnterToTab));
        }
    });
    FillTree();
    const int first = FDailyWeather ? pgWeather : pgDaily;
    // A Page outside the known range falls back to the mode's own daily page, and so does a page
    // hidden above: asking for the daily totals in daily-weather mode opens the weather page.
    const int tab = Page >= pgWeather && Page <= pgDeciles ? Page : first;
    PageControl->setCurrentIndex(PageControl->isTabVisible(tab) ? tab : first);
    // Set before the signal is connected, because PageChanged takes FPage as the page being left.
    FPage = PageControl->currentIndex();
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this] { Guarded(QStringLiteral("Rainfall.PageControlChange()"), [this] { PageChanged(); }); });
    connect(molGaugeYear, &QTreeWidget::currentItemChanged, this,
            [this] { Guarded(QStringLiteral("Rainfall.molGaugeYearClick()"), [this] { SelectionChanged(); }); });
    // SelectNode searches by name, so the ID is turned into one first. The blocker holds back the
    // tree's signal while the start node is set, and SelectionChanged then runs once for the final
    // choice.
    const QString station = GaugeID > 0 ? dBLists::GetRainGaugeName(GaugeID) : QString();
    const QSignalBlocker block(molGaugeYear);
    if (!(Year > 0 && SelectNode(station, QString::number(Year)))) {
        // The newest year of the first station, or the first item.
        QTreeWidgetItem *first = molGaugeYear->topLevelItem(0);
        // Years stand newest first under a station, so child(0) is the newest. It is taken when
        // the caller left out the station or the year; a station and year that were given but not
        // found select the first station node instead, without a year.
        if (first)
            molGaugeYear->setCurrentItem(first->childCount() > 0 && (GaugeID <= 0 || Year <= 0)
                                             ? first->child(0)
                                             : first);
    }
    SelectionChanged();
}

TfrmRainfall::~TfrmRainfall()
{
    // The grid goes with the window's children, whose removal moves the focus: no more watching by then.
    disconnect(FFocusWatch);
}

void TfrmRainfall::BuildDailyPage(QWidget *Page)
{
    auto *layout = new QVBoxLayout(Page);
    auto *header = new QHBoxLayout;
    lblStation = Label(Page, "lblStation");
    lblYear = Label(Page, "lblYear");
    header->addWidget(new QLabel(QStringLiteral("Station"), Page));
    header->addWidget(lblStation, 1);
    header->addWidget(new QLabel(QStringLiteral("Year"), Page));
    header->addWidget(lblYear, 1);
    layout->addLayout(header);
    auto *navigator = new QHBoxLayout;
    QPushButton *first = Button(Page, "btnFirstMonth", QStringLiteral("|<"));
    first->setToolTip(QStringLiteral("Jump to First Month"));
    QPushButton *prior = Button(Page, "btnPriorMonth", QStringLiteral("<"));
    prior->setToolTip(QStringLiteral("Previous Month"));
    lblMonth = Label(Page, "lblMonth");
    QPushButton *next = Button(Page, "btnNextMonth", QStringLiteral(">"));
    next->setToolTip(QStringLiteral("Next Month"));
    QPushButton *last = Button(Page, "btnLastMonth", QStringLiteral(">|"));
    last->setToolTip(QStringLiteral("Jump to Last Month"));
    for (QWidget *w : std::initializer_list<QWidget *>{first, prior, lblMonth, next, last})
        navigator->addWidget(w, w == lblMonth ? 1 : 0);
    for (QPushButton *b : {first, prior, next, last})
        b->setMaximumWidth(40);
    lblMonth->setAlignment(Qt::AlignCenter);
    layout->addLayout(navigator);
    connect(first, &QPushButton::clicked, this, [this] { ShowMonth(1); });
    connect(prior, &QPushButton::clicked, this, [this] { ShowMonth(FMonth == 1 ? 1 : FMonth - 1); });
    connect(next, &QPushButton::clicked, this, [this] { ShowMonth(FMonth == 12 ? 12 : FMonth + 1); });
    connect(last, &QPushButton::clicked, this, [this] { ShowMonth(12); });
    auto *grid = new QGridLayout;
    // Eight days to a row, each number above its box. Day 10 has 9 / 8 = 1 and 9 % 8 = 1, so its
    // number is in grid row 2 and its box in row 3, both in column 1. DayEdits[d - 1] is day d.
    // All 31 boxes exist in each month; LoadDaily hides those the month lacks.
    for (int d = 1; d <= 31; ++d) {
        auto *edit = new QLineEdit(Page);
        edit->setObjectName(QStringLiteral("Day%1").arg(d));
        edit->setMaxLength(8);
        // A day's reading is what a gauge can hold: refused when the box is left, so the totals are the readings.
        NumberBoxes::Rule(edit, InputRules::Rainfall(), QStringLiteral("Day %1").arg(d));
        grid->addWidget(new QLabel(QString::number(d), Page), (d - 1) / 8 * 2, (d - 1) % 8);
        grid->addWidget(edit, (d - 1) / 8 * 2 + 1, (d - 1) % 8);
        DayEdits << edit;
    }
    layout->addLayout(grid);
    lblNote = Label(Page, "lblNote");
    layout->addWidget(lblNote);
    auto *totals = new QHBoxLayout;
    lblMonthTotal = Label(Page, "lblMonthTotal");
    lblWets = Label(Page, "lblWets");
    lblAnnual = Label(Page, "lblAnnual");
    for (QLabel *l : {lblMonthTotal, lblWets, lblAnnual})
        totals->addWidget(l);
    // The month's long-term figures beside its totals.
    auto *info = new QGridLayout;
    lblInfo = Label(Page, "lblInfo", QStringLiteral("Information"));
    lblLtAve = Label(Page, "lblLtAve");
    lblLtaWets = Label(Page, "lblLtaWets");
    lblLtaToDate = Label(Page, "lblLtaToDate");
    info->addWidget(lblInfo, 0, 0, 1, 2);
    const QString captions[] = {QStringLiteral("LT Ave"), QStringLiteral("LTA Wet Days"), QStringLiteral("LTA Yr to Date")};
    QLabel *values[] = {lblLtAve, lblLtaWets, lblLtaToDate};
    for (int i = 0; i < 3; ++i) {
        info->addWidget(new QLabel(captions[i], Page), i + 1, 0);
        info->addWidget(values[i], i + 1, 1);
    }
    totals->addLayout(info);
    QPushButton *save = Button(Page, "btnSave", QStringLiteral("Save"));
    save->setToolTip(QStringLiteral("Save edits"));
    QPushButton *cancel = Button(Page, "btnCancel", QStringLiteral("Cancel"));
    cancel->setToolTip(QStringLiteral("Cancel edits"));
    totals->addWidget(save);
    totals->addWidget(cancel);
    layout->addLayout(totals);
    connect(save, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Rainfall.SaveDailyRow()"), [this] { SaveDaily(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { Guarded(QStringLiteral("Rainfall.LoadDaily()"), [this] { LoadDaily(); }); });
    // The scale stands in the bars' row, so that its figures are as high as the bars they measure.
    auto *bars = new QGridLayout;
    bars->setHorizontalSpacing(2);
    bars->setVerticalSpacing(0);
    auto *scale = new TRainScale(Page);
    lblBarTop = Label(scale, "lblBarTop");
    lblBarMiddle = Label(scale, "lblBarMiddle", QStringLiteral("-"));
    scale->Top = lblBarTop;
    scale->Middle = lblBarMiddle;
    scale->Zero = Label(scale, "lblBarZero", QStringLiteral("0"));
    scale->Unit = Label(scale, "lblBarUnit", Global::GetRainUnitShortNameDot());
    for (QLabel *l : {scale->Top, scale->Middle, scale->Zero, scale->Unit})
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    bars->addWidget(scale, 0, 0);
    auto *barsAndLetters = new QVBoxLayout;
    Bars = new TRainBars(Page);
    Bars->OnMonth = [this](int Month) { ShowMonth(Month); };
    bars->addWidget(Bars, 0, 1);
    // The first letters of the locale's short month names, one under each bar.
    auto *letters = new QHBoxLayout;
    letters->setSpacing(0);
    for (int m = 1; m <= 12; ++m) {
        QLabel *letter = Label(Page, "", SysUtils::FormatSettings().ShortMonthNames[size_t(m - 1)].left(1));
        letter->setObjectName(QStringLiteral("lblLetter%1").arg(m));
        letter->setAlignment(Qt::AlignCenter);
        // A QLabel has no click signal, so the form filters its events. eventFilter turns the
        // label's place in MonthLetters into the month, which is why the letters must be added
        // January first.
        letter->installEventFilter(this);
        letters->addWidget(letter, 1);
        MonthLetters << letter;
    }
    barsAndLetters->addLayout(letters);
    // The letters get a row of their own, so row 0 holds only the bars and the scale and both have
    // the same height.
    bars->addLayout(barsAndLetters, 1, 1);
    bars->setRowStretch(0, 1);
    bars->setColumnStretch(1, 1);
    layout->addLayout(bars);
}

void TfrmRainfall::BuildWeatherPage(QWidget *Page)
{
    auto *layout = new QVBoxLayout(Page);
    auto *navigator = new QHBoxLayout;
    const struct {
        const char *Name, *Caption, *Hint;
        int Step;
    } buttons[] = {{"btnWeatherFirst", "|<", "Jump to First Month", -12},
                   {"btnWeatherPrior", "<", "Previous Month", -1},
                   {"btnWeatherNext", ">", "Next Month", 1},
                   {"btnWeatherLast", ">|", "Jump to Last Month", 12}};
    lblWeatherMonth = Label(Page, "lblWeatherMonth");
    lblWeatherMonth->setAlignment(Qt::AlignCenter);
    for (const auto &b : buttons) {
        if (b.Step == 1)
            navigator->addWidget(lblWeatherMonth, 1);
        QPushButton *button = Button(Page, b.Name, QLatin1String(b.Caption));
        button->setToolTip(QLatin1String(b.Hint));
        button->setMaximumWidth(40);
        navigator->addWidget(button);
        // The first and last buttons step by 12 and rely on the clamp: from May, 5 - 12 = -7
        // becomes 1 and 5 + 12 = 17 becomes 12. step is copied because the buttons array is gone
        // by the time a button is clicked.
        const int step = b.Step;
        connect(button, &QPushButton::clicked, this, [this, step] {
            Guarded(QStringLiteral("Rainfall.SaveWeatherData()"),
                    [this, step] { ShowWeatherMonth(std::clamp(FMonth + step, 1, 12)); });
        });
    }
    layout->addLayout(navigator);
    const QStringList titles = WeatherDays::Titles();
    grdWeather = new QTableWidget(0, int(titles.size()), Page);
    grdWeather->setObjectName(QStringLiteral("grdWeather"));
    QStringList headers;
    for (const QString &title : titles)
        headers << QString(title).replace(QLatin1Char('~'), QLatin1Char('\n'));
    grdWeather->setHorizontalHeaderLabels(headers);
    grdWeather->horizontalHeader()->setFixedHeight(36);
    grdWeather->verticalHeader()->setVisible(false);
    grdWeather->verticalHeader()->setDefaultSectionSize(18);
    grdWeather->installEventFilter(this);
    layout->addWidget(grdWeather, 1);
    connect(grdWeather, &QTableWidget::cellChanged, this, [this] {
        if (!FLoading)
            FSaved = false;
    });
}

void TfrmRainfall::BuildMonthlyPage(QWidget *Page)
{
    auto *layout = new QVBoxLayout(Page);
    lblMonthNote = Label(Page, "lblMonthNote");
    layout->addWidget(lblMonthNote);
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Rainfall"), Page), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Wet Days"), Page), 0, 2);
    for (int m = 1; m <= 12; ++m) {
        grid->addWidget(new QLabel(SysUtils::FormatSettings().LongMonthNames[size_t(m - 1)], Page), m, 0);
        auto *total = new QLineEdit(Page);
        total->setObjectName(QLatin1String(MonthNames[m - 1]) + QStringLiteral("tot"));
        auto *wet = new QLineEdit(Page);
        wet->setObjectName(QLatin1String(MonthNames[m - 1]) + QStringLiteral("wet"));
        grid->addWidget(total, m, 1);
        grid->addWidget(wet, m, 2);
        MonthEdits << total;
        WetEdits << wet;
    }
    layout->addLayout(grid);
    lblRain = Label(Page, "lblRain");
    lblGsr = Label(Page, "lblGsr");
    lblPotYield = Label(Page, "lblPotYield");
    layout->addWidget(lblRain);
    layout->addWidget(lblGsr);
    layout->addWidget(lblPotYield);
    QPushButton *save = Button(Page, "btnSaveMonth", QStringLiteral("Save"));
    layout->addWidget(save);
    connect(save, &QPushButton::clicked, this,
            [this] { Guarded(QStringLiteral("Rainfall.SaveMonthlyRow()"), [this] { SaveMonthly(); }); });
}

void TfrmRainfall::BuildMenus()
{
    auto *bar = new QHBoxLayout;
    QPushButton *close = Button(this, "btnClose", QStringLiteral("&Close"));
    QPushButton *help = Button(this, "btnHelp", QStringLiteral("&Help"));
    btnAdd = Button(this, "btnAdd", QStringLiteral("&Add"));
    btnAdd->setToolTip(QStringLiteral("Add a new station-year record"));
    btnReports = Button(this, "btnReports", QStringLiteral("&Reports"));
    btnReports->setToolTip(QStringLiteral("Generate rainfall reports"));
    btnGraphs = Button(this, "btnGraphs", QStringLiteral("&Graphs"));
    btnGraphs->setToolTip(QStringLiteral("Display rainfall graphs"));
    btnTools = Button(this, "btnTools", QStringLiteral("&Tools"));
    btnTools->setToolTip(QStringLiteral("Tools for the rainfall system"));
    for (QPushButton *b : {btnAdd, btnReports, btnGraphs, btnTools, help, close})
        bar->addWidget(b);
    layout()->addItem(bar);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnGraphs, &QPushButton::clicked, this, [this] {
        Guarded(QStringLiteral("Rainfall.btnGraphsClick()"), [this] {
            // The Graphs button opens no menu whose aboutToShow would store the weather grid, so
            // it does that itself before the graphs read the data.
            PostPending();
            OpenReport(QStringLiteral("Rainfall Graphs"), ScafoldCommands::Screen<"ShowGraphList">(), {2});
        });
    });

    auto action = [this](QMenu *Menu, const char *Name, const QString &Caption, std::function<void()> Work) {
        return AddMenuItem(Menu, Name, Caption, std::move(Work));
    };
    auto *addMenu = new QMenu(this);
    QAction *monthly = action(addMenu, "mniAddMonthly", QStringLiteral("&Monthly Totals (Station-Year) Record"),
                              [this] { AddStationYear(1); });
    monthly->setVisible(!FDailyWeather);
    action(addMenu, "mniAddDaily",
           FDailyWeather ? QStringLiteral("Daily Environmental Data (Station-Year) Record")
                         : QStringLiteral("&Daily Totals (Station-Year) Record"),
           [this] { AddStationYear(0); });
    btnAdd->setMenu(addMenu);
    btnAdd->setEnabled(FCanWrite);
    auto *reports = new QMenu(this);
    BuildReports(reports);
    btnReports->setMenu(reports);

    FTools = new QMenu(this);
    mniPointsToMm = action(FTools, "mniPointsToMm", QStringLiteral("&Points to mm. Conversion"), [this] {
        Convert(Rainfall::PointsToMillimetres,
                QStringLiteral("Convert all rainfall data for the displayed year from POINTS to MILLIMETRES?"));
    });
    mniMmToPoints = action(FTools, "mniMmToPoints", QStringLiteral("mm. to Points &Conversion"), [this] {
        Convert(Rainfall::MillimetresToPoints,
                QStringLiteral("Convert all rainfall data for the displayed year from MILLIMETRES to POINTS?"));
    });
    mniUpdateLTA = action(FTools, "mniUpdateLTA", QStringLiteral("Update &Long Term Averages"), [this] {
        if (Rainfall::GenerateLongTermAverages(SelectedGauge()))
            LoadLongTerm();
    });
    mniUpdateDeciles = action(FTools, "mniUpdateDeciles", QStringLiteral("Update Decile &Ranges"), [this] { UpdateDeciles(); });
    mniSetGSMonths = action(FTools, "mniSetGSMonths", QStringLiteral("&Set Growing Season Months..."), [this] {
        // The dialog gets UpdateDeciles as a callback, so that the deciles can be generated for
        // the new months. LoadPage follows whatever the outcome, since the visible page may show
        // growing-season figures.
        RainSeasonForms::SetGrowingSeasonMonths(windowTitle(), FDailyWeather, [this] { UpdateDeciles(); });
        LoadPage();
    });
    auto *imports = FTools->addMenu(QStringLiteral("&Import Rainfall Data..."));
    imports->menuAction()->setObjectName(QStringLiteral("mniImport"));
    // The tag is the import's mode (1 a BOM file), the number the file filter preselected.
    const struct {
        const char *Name, *Caption;
        int Tag, Filter;
    } importItems[] = {
        {"mniImportSIM", "RainMan SIM Data (SIM)", 0, 1},
        {"mniImportCSV", "Generic CSV Rainfall Data (CSV)", 0, 3},
        {"mniImportLST", "Olvenmar Rainfall LST File (LST)", 0, 2},
        {"mniImportBOM", "BOM Monthly Totals (CSV)...", 1, 3},
    };
    // Without a country object the default country's ID decides. Only ID 0 shows the items whose
    // Tag is not 0, here the BOM totals.
    const TCountry *country = Country::CountryObject();
    const bool australia = (country ? country->CountryID : TCountry::DefaultCountryID()) == 0;
    for (const auto &item : importItems) {
        // Tag and filter are copied into the lambda, as importItems is local and gone when the
        // menu is used.
        QAction *a = action(imports, item.Name, QLatin1String(item.Caption),
                            [this, tag = item.Tag, filter = item.Filter] { ImportFile(tag, filter); });
        a->setVisible(item.Tag == 0 || australia);
    }
    action(FTools, "mniExport", QStringLiteral("&Export Rainfall Data..."),
           [this] { RainFileForms::ExportRainfallData(SelectedStation()); });
    FTools->addSeparator();
    mniDeleteStationYear =
        action(FTools, "mniDeleteStationYear", QStringLiteral("Delete Current Station-Year Record"), [this] { DeleteYear(); });
    mniRefresh = action(FTools, "mniRefresh", QStringLiteral("Refresh Rainfall Data"), [this] { Refresh(); });
    FTools->addSeparator();
    action(FTools, "mniCollapseAll", QStringLiteral("Collapse All"), [this] {
        molGaugeYear->collapseAll();
        if (molGaugeYear->topLevelItemCount() > 0)
            molGaugeYear->setCurrentItem(molGaugeYear->topLevelItem(0));
    });
    action(FTools, "mniExpandAll", QStringLiteral("Expand All"), [this] {
        molGaugeYear->expandAll();
        if (molGaugeYear->topLevelItemCount() > 0)
            molGaugeYear->setCurrentItem(molGaugeYear->topLevelItem(0));
    });
    btnTools->setMenu(FTools);
    // Every menu first stores what is being edited, as a change of station-year does.
    for (QMenu *menu : {addMenu, reports, FTools})
        connect(menu, &QMenu::aboutToShow, this,
                [this] { Guarded(QStringLiteral("Rainfall.SaveWeatherData()"), [this] { PostPending(); }); });
    // The Tools menu is the tree's pop-up, only for a user who may change the rainfall.
    if (FCanWrite) {
        molGaugeYear->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(molGaugeYear, &QWidget::customContextMenuRequested, this,
                [this](const QPoint &At) { FTools->popup(molGaugeYear->viewport()->mapToGlobal(At)); });
    } else {
        for (QAction *a : FTools->actions())
            a->setEnabled(false);
    }
    // Nothing is selected yet, so these start disabled; SelectionChanged and PageChanged later set
    // them from the selection, the page and the user's rights.
    EnableYearTools(false);
    mniUpdateLTA->setEnabled(false);
    mniUpdateDeciles->setEnabled(false);
}

QAction *TfrmRainfall::AddMenuItem(QMenu *Menu, const char *Name, const QString &Caption, std::function<void()> Work)
{
    QAction *a = Menu->addAction(Caption);
    a->setObjectName(QLatin1String(Name));
    addAction(a);
    // An item named mniRefresh reports its failures under Rainfall.mniRefreshClick(). Guarded is
    // applied here, so Work needs no handling of its own. Work is copied into the connection and
    // outlives this call: what it captures must last as long as the form.
    const QString routine = QStringLiteral("Rainfall.") + QLatin1String(Name) + QStringLiteral("Click()");
    connect(a, &QAction::triggered, this, [routine, Work] { Guarded(routine, Work); });
    return a;
}

void TfrmRainfall::BuildReports(QMenu *Menu)
{
    auto item = [this, Menu](const char *Name, const QString &Caption, std::function<void()> Work) {
        return AddMenuItem(Menu, Name, Caption, std::move(Work));
    };
    mniWeatherBrowse = item("mniWeatherBrowse", QStringLiteral("Daily Weather Data (Browse View)..."), [this] { WeatherBrowse(); });
    mniWeatherBrowse->setVisible(FDailyWeather);
    mniWeatherReport = item("mniWeatherReport", QStringLiteral("Daily Weather Data (Report)..."), [this] { WeatherReport(); });
    Menu->addSeparator();
    // Station and year are read when the item is triggered, not when the menu is built, so each
    // report follows the current selection. With a station node selected the year passed on is
    // blank.
    item("mniDailyTotalsChart", QStringLiteral("&Daily Rainfall Totals Chart"), [this] {
        OpenReport(QStringLiteral("Daily Rainfall Totals Chart"), ScafoldCommands::Screen<"ShowDailyTotalsChart">(),
                   {SelectedStation().trimmed(), SelectedYear()});
    });
    item("mniWeeklyTotals", QStringLiteral("&Weekly Totals"), [this] {
        OpenReport(QStringLiteral("Weekly Totals"), ScafoldCommands::Screen<"ShowWeeklyTotalsReport">(),
                   {SelectedStation(), SelectedYear()});
    });
    // The tag picks the report: 1 the monthly totals, 2 the growing-season rainfall.
    item("mniMonthlyTotals", QStringLiteral("&Monthly Totals"), [this] {
        OpenReport(QStringLiteral("Monthly Totals"), ScafoldCommands::Screen<"ShowMonthlyTotalsChart">(),
                   {1, SelectedStation(), SelectedYear()});
    });
    mniGSRReport = item("mniGSRReport", QStringLiteral("&Growing Season Rainfall "), [this] {
        OpenReport(QStringLiteral("Growing Season Rainfall"), ScafoldCommands::Screen<"ShowMonthlyTotalsChart">(),
                   {2, SelectedStation(), SelectedYear()});
    });
}

void TfrmRainfall::ImportFile(int Tag, int Filter)
{
    if (RainFileForms::ImportFromMenu(Tag, Filter)) {
        // In daily-weather mode the daily totals are copied to the weather data before the tree
        // and the page reload, so that the reload can show them.
        if (FDailyWeather) {
            Global::BeginBusyCursor();
            // Ends the busy cursor even when the copying throws.
            const auto restore = qScopeGuard([] { Global::EndBusyCursor(); });
            Rainfall::CopyDailyTotalsToWeatherData();
        }
        FillTree();
        SelectionChanged();
    }
    update();
}

void TfrmRainfall::OpenReport(const QString &What, const QString &Creator, const QVariantList &Args)
{
    ScafoldCommands::OpenScreenFor(What, Creator, Args, QStringLiteral("Rainfall.") + Creator + QStringLiteral("()"));
}

void TfrmRainfall::WeatherBrowse()
{
    QString station = SelectedStation();
    const TDateTime now = Today();
    // The picker starts with 1 January of this year up to now and writes its answers back into
    // station, from and to. The gauge ID is therefore looked up from the returned name after the
    // dialog, not taken from the tree.
    TDateTime from = SysUtils::EncodeDate(SysUtils::YearOf(now), 1, 1), to = now;
    if (!RainPickers::PickStationDates(station, from, to))
        return;
    OpenReport(QStringLiteral("Daily Weather Data (Browse View)"), ScafoldCommands::Screen<"BrowseDataset">(),
               {WeatherDays::BrowseSQL(dBLists::GetGaugeIDByName(station), from, to),
                WeatherDays::BrowseTitle(station, from, to), 49});
}

void TfrmRainfall::WeatherReport()
{
    QString station = SelectedStation();
    const int thisYear = SysUtils::YearOf(Today());
    int start = WeatherDays::FirstYear(), end = thisYear;
    if (!RainPickers::PickStationYears(station, start, end, true, thisYear))
        return;
    // The picked years become whole calendar years: 2019 and 2021 select 1 January 2019 to 31
    // December 2021. The list must keep the order station name, start year, statement, which the
    // PreviewWeatherReport screen unpacks by position.
    OpenReport(QStringLiteral("Daily Weather Data (Report)"), ScafoldCommands::Screen<"PreviewWeatherReport">(),
               {station, start,
                WeatherDays::ReportSQL(dBLists::GetGaugeIDByName(station), SysUtils::EncodeDate(start, 1, 1),
                                       SysUtils::EncodeDate(end, 12, 31))});
}

QString TfrmRainfall::SelectedStation() const
{
    const QTreeWidgetItem *node = molGaugeYear->currentItem();
    // A year node answers with its parent's text and a station node with its own, so the station
    // is known at both levels; with no current item the name is blank.
    return node ? (node->parent() ? node->parent() : node)->text(0) : QString();
}

void TfrmRainfall::FillTree()
{
    // Clearing and refilling can change the current item several times, so the tree's signals are
    // held back. Callers run SelectionChanged themselves once the tree is in its final state.
    const QSignalBlocker block(molGaugeYear);
    molGaugeYear->clear();
    // The inner join leaves out stations without a MonthTot row, and the grouping yields one row
    // per station and year. The descending year order is what makes a station's first child its
    // newest year.
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT RainGauges.Gauge, RainGauges.GaugeID, MonthTot.[Year] FROM RainGauges INNER JOIN "
                       "MonthTot ON RainGauges.GaugeID = MonthTot.GaugeID GROUP BY RainGauges.Gauge, "
                       "RainGauges.GaugeID, MonthTot.[Year] ORDER BY RainGauges.Gauge, MonthTot.[Year] DESC"),
        {});
    QTreeWidgetItem *station = nullptr;
    for (q->First(); !q->Eof(); q->Next()) {
        const int id = q->Field(1)->AsInteger();
        // A new station node starts when the ID differs from the previous row's, so the rows of
        // one station have to arrive together, as ordering by distinct station names gives.
        if (!station || station->data(0, Qt::UserRole).toInt() != id) {
            station = new QTreeWidgetItem(molGaugeYear, {q->Field(0)->AsString()});
            station->setData(0, Qt::UserRole, id);
        }
        auto *year = new QTreeWidgetItem(station, {q->Field(2)->AsString()});
        // Year nodes carry the station's ID as well, so SelectedGauge needs no look at the parent.
        year->setData(0, Qt::UserRole, id);
    }
    molGaugeYear->collapseAll();
    if (molGaugeYear->topLevelItemCount() > 0 &&
        molGaugeYear->topLevelItemCount() + molGaugeYear->topLevelItem(0)->childCount() >= 2)
        molGaugeYear->topLevelItem(0)->setExpanded(true);
}

bool TfrmRainfall::SelectNode(const QString &Station, const QString &Year)
{
    // Both texts must match exactly. On success the year becomes the current item, which fires
    // currentItemChanged unless the caller has blocked the tree's signals; on failure the
    // selection stays as it was.
    for (int i = 0; i < molGaugeYear->topLevelItemCount(); ++i) {
        QTreeWidgetItem *station = molGaugeYear->topLevelItem(i);
        if (station->text(0) != Station)
            continue;
        for (int j = 0; j < station->childCount(); ++j)
            if (station->child(j)->text(0) == Year) {
                station->setExpanded(true);
                molGaugeYear->setCurrentItem(station->child(j));
                return true;
            }
    }
    return false;
}

int TfrmRainfall::SelectedGauge() const
{
    const QTreeWidgetItem *item = molGaugeYear->currentItem();
    // With nothing selected the answer is -999. Most loaders put it into their queries like any
    // ID, LoadWeather skips an ID of 0 or less, and AddStationYear turns it into 0.
    return item ? item->data(0, Qt::UserRole).toInt() : -999;
}

QString TfrmRainfall::SelectedYear() const
{
    const QTreeWidgetItem *item = molGaugeYear->currentItem();
    // Blank for a station node or no selection at all; the other methods test this to learn
    // whether a year is chosen.
    return item && item->parent() ? item->text(0) : QString();
}

void TfrmRainfall::EnableYearTools(bool On)
{
    // Write permission outranks On: without it these items stay disabled whatever is selected.
    for (QAction *a : {mniPointsToMm, mniMmToPoints, mniDeleteStationYear, mniRefresh})
        a->setEnabled(On && FCanWrite);
}

bool TfrmRainfall::InWeatherGrid(const QWidget *Widget) const
{
    // Cell editors are children of the grid's viewport, so the ancestor test covers them.
    // focusChanged passes null when the focus enters or leaves the application, and null counts as
    // outside the grid.
    return Widget && (Widget == grdWeather || grdWeather->isAncestorOf(Widget));
}

void TfrmRainfall::PostPending()
{
    // Only the weather grid is stored without a Save button. FPage is tested instead of the
    // current tab because PageChanged calls this when the tab has already switched.
    if (FPage == pgWeather)
        SaveWeather();
}

void TfrmRainfall::SelectionChanged()
{
    PostPending();
    // A station node has no year, so conversion, deletion and refresh are switched off for it.
    EnableYearTools(!SelectedYear().isEmpty());
    LoadPage();
}

void TfrmRainfall::done(int Result)
{
    // Closing through done(), which accept() also calls, stores the weather while the grid still
    // exists. Guarded keeps a failed save from stopping the close.
    Guarded(QStringLiteral("Rainfall.SaveWeatherData()"), [this] { PostPending(); });
    T_KeyForm::done(Result);
}

void TfrmRainfall::PageChanged()
{
    // Leaving the daily weather stores its grid.
    PostPending();
    // Updated only after PostPending, which needs the page being left.
    FPage = PageControl->currentIndex();
    EnableYearTools(false);
    mniUpdateLTA->setEnabled(FCanWrite && PageControl->currentIndex() == pgLongTerm);
    mniUpdateDeciles->setEnabled(FCanWrite && PageControl->currentIndex() == pgDeciles);
    LoadPage();
}

void TfrmRainfall::LoadPage()
{
    switch (PageControl->currentIndex()) {
    case pgWeather:
        LoadWeather();
        break;
    case pgDaily:
        LoadDaily();
        break;
    case pgMonthly:
        LoadMonthly();
        break;
    case pgLongTerm:
        LoadLongTerm();
        break;
    default:
        LoadDeciles();
    }
}

void TfrmRainfall::ShowWeatherMonth(int Month)
{
    // Must come before FMonth changes, because SaveWeather writes the grid under the month in
    // FMonth; the other way round, May's figures would be stored as June's.
    SaveWeather();
    FMonth = std::clamp(Month, 1, 12);
    LoadWeather();
}

void TfrmRainfall::LoadWeather()
{
    // While this is set, filling the grid doesn't count as an edit and SaveWeather returns at
    // once, so a half-filled month can't be stored.
    FLoading = true;
    const QString year = SelectedYear();
    const int gauge = SelectedGauge();
    grdWeather->setRowCount(0);
    lblWeatherMonth->clear();
    // With a station node or no usable year the grid keeps its zero rows.
    if (!year.isEmpty() && gauge > 0 && year.toInt() > 0) {
        lblWeatherMonth->setText(SysUtils::FormatSettings().LongMonthNames[size_t(FMonth - 1)]);
        const QList<QStringList> days = WeatherDays::LoadMonth(gauge, year.toInt(), FMonth);
        const bool english = Global::IsLanguage(QStringLiteral("EN"));
        grdWeather->setRowCount(int(days.size()));
        for (int d = 0; d < days.size(); ++d) {
            // Column 0 is the read-only day label, so the values of a day start at column 1: entry
            // c of days[d] stands in column c + 1. SaveWeather reads them back from column 1 in
            // the same order.
            auto *label = new QTableWidgetItem(WeatherDays::DayLabel(year.toInt(), FMonth, d + 1, english));
            label->setFlags(label->flags() & ~Qt::ItemIsEditable);
            grdWeather->setItem(d, 0, label);
            for (int c = 0; c < days[d].size(); ++c) {
                auto *cell = new QTableWidgetItem(days[d][c]);
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                grdWeather->setItem(d, c + 1, cell);
            }
        }
        grdWeather->setCurrentCell(0, 1);
    }
    grdWeather->setEnabled(!year.isEmpty());
    grdWeather->setEditTriggers(FCanWrite ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    FLoading = false;
    // The stated rule: a shown month is stored at the next save point.
    FSaved = year.isEmpty();
}

void TfrmRainfall::SaveWeather()
{
    if (FSaved || FLoading || FPage != pgWeather)
        return;
    FLoading = true;
    QList<QStringList> days;
    for (int r = 0; r < grdWeather->rowCount(); ++r) {
        QStringList texts;
        // A cell without an item gives a blank text, so each day's list has one entry per value
        // column and none of its values shifts to another column.
        for (int c = 1; c < grdWeather->columnCount(); ++c)
            texts << (grdWeather->item(r, c) ? grdWeather->item(r, c)->text() : QString());
        days << texts;
    }
    const bool stored = WeatherDays::SaveMonth(SelectedGauge(), SelectedYear().toInt(), FMonth, days);
    FLoading = false;
    // A refused save leaves FSaved false, so the next save point tries again.
    FSaved = stored;
}

void TfrmRainfall::ShowMonth(int Month)
{
    // Typed days are not stored first: LoadDaily fills the boxes again from the database, so a
    // change of month drops what was not saved.
    FMonth = std::clamp(Month, 1, 12);
    LoadDaily();
}

void TfrmRainfall::LoadDaily()
{
    const QString year = SelectedYear();
    const int gauge = SelectedGauge();
    const QString monthName = SysUtils::FormatSettings().LongMonthNames[size_t(FMonth - 1)];
    lblMonth->setText(year.isEmpty() ? QString() : monthName);
    lblInfo->setText(year.isEmpty() ? QString() : QStringLiteral("%1 Information").arg(monthName));
    lblStation->setText(year.isEmpty() ? QString() : SelectedStation());
    lblYear->setText(year);
    const Rainfall::TLongTermMonth longTerm = Rainfall::LongTermOfMonth(gauge, FMonth);
    lblLtAve->setText(year.isEmpty() ? QString() : ShowNumber(longTerm.Rain, "###0.0"));
    lblLtaWets->setText(year.isEmpty() ? QString() : ShowNumber(longTerm.Wets, "##"));
    // The figure to date shows 0.0 when it is zero, where the two above it go blank.
    lblLtaToDate->setText(year.isEmpty() ? QString() : SysUtils::FormatFloat(QStringLiteral("0.0"), longTerm.ToDate));
    std::unique_ptr<TovQuery> month = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = :G AND [Year] = :Y"),
        {{QStringLiteral("G"), gauge}, {QStringLiteral("Y"), year}});
    // The tree is built from MonthTot, so a selected year is expected to have its row. Without
    // one, loading stops here, before the Rain field is read for the annual total.
    if (!year.isEmpty() && month->IsEmpty())
        throw EDatabaseError(QStringLiteral("There should always be a record in Monthly Totals Table"));
    std::unique_ptr<TovQuery> day = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM DayTotal WHERE GaugeID = :G AND [Year] = :Y AND [Month] = :M"),
        {{QStringLiteral("G"), gauge}, {QStringLiteral("Y"), year}, {QStringLiteral("M"), FMonth}});
    // Decided for this month alone: DayTotal must have a row for it. Without one the day boxes are
    // hidden, the note explains why and SaveDaily refuses.
    FDailyBasis = !year.isEmpty() && !day->IsEmpty();
    // Without a usable year 1970 is taken, so that DaysInMonth still has a year to work with.
    const int yearNumber = year.toInt() > 0 ? year.toInt() : 1970;
    const int days = SysUtils::DaysInMonth(yearNumber, FMonth);
    const TDateTime today = Today();
    const bool thisMonth = SysUtils::YearOf(today) == yearNumber && SysUtils::MonthOf(today) == FMonth;
    for (int d = 1; d <= 31; ++d) {
        QLineEdit *edit = DayEdits[d - 1];
        // For February 2023 days is 28, so boxes 29 to 31 are hidden, though they are still filled
        // from the row; SaveDaily takes hidden boxes into account.
        edit->setVisible(FDailyBasis && d <= days);
        edit->setReadOnly(!FCanWrite || FDailyWeather);
        edit->setText(FDailyBasis ? ShowNumber(day->FieldByName(QStringLiteral("Day%1").arg(d))->AsFloat(), "###0.0")
                                  : QString());
        edit->setStyleSheet(thisMonth && d == SysUtils::DayOf(today) ? QStringLiteral("background: yellow")
                                                                      : QString());
    }
    lblNote->setText(!year.isEmpty() && !FDailyBasis
                         ? QStringLiteral("Rainfall for the selected Station/Year has been entered on a \"Monthly "
                                          "Totals\" basis.")
                         : QString());
    lblMonthTotal->setText(FDailyBasis ? QStringLiteral("Total ") + ShowNumber(day->FieldByName(QStringLiteral("MonthTot"))->AsFloat(), "###0.0")
                                       : QString());
    lblWets->setText(FDailyBasis ? QStringLiteral(" Wet Days ") + ShowNumber(day->FieldByName(QStringLiteral("Wets"))->AsFloat(), "##")
                                 : QString());
    lblAnnual->setText(year.isEmpty() ? QStringLiteral("Total")
                                      : year + QStringLiteral(" Total ") +
                                            ShowNumber(month->FieldByName(QStringLiteral("Rain"))->AsFloat(), "##,##0.0"));
    Bars->Values.clear();
    if (!month->IsEmpty())
        for (const char *m : MonthNames)
            Bars->Values << month->FieldByName(QLatin1String(m) + QStringLiteral("Tot"))->AsFloat();
    Bars->Current = FMonth;
    // The labels follow the bars' scale: a wettest month of 180 gives 180 at the top and 90 in the
    // middle, one of 60 gives 100 and 50. A year without rain shows a dash in the middle.
    const double scale = Bars->Scale();
    lblBarTop->setText(QString::number(std::lround(scale)));
    const double total = month->IsEmpty() ? 0 : month->FieldByName(QStringLiteral("Rain"))->AsFloat();
    lblBarMiddle->setText(total > 0 ? QString::number(std::lround(scale / 2)) : QStringLiteral("-"));
    Bars->update();
}

void TfrmRainfall::SaveDaily()
{
    if (!FCanWrite || !FDailyBasis || SelectedYear().isEmpty())
        return;
    // Only boxes the user can see are checked, and a refusal ends the save before anything is
    // written.
    QList<QLineEdit *> shown;
    for (QLineEdit *edit : DayEdits)
        if (edit->isVisible())
            shown << edit;
    if (!NumberBoxes::CheckBoxes(shown))
        return;
    QStringList fields;
    for (int d = 1; d <= 31; ++d)
        fields << QStringLiteral("Day%1").arg(d);
    // Read again because the boxes show one decimal only. The values come in day order, so index d
    // is day d + 1, as in DayEdits.
    const QList<double> stored = StoredValues(
        QStringLiteral("SELECT * FROM DayTotal WHERE GaugeID = :G AND [Year] = :Y AND [Month] = :M"),
        {{QStringLiteral("G"), SelectedGauge()}, {QStringLiteral("Y"), SelectedYear()}, {QStringLiteral("M"), FMonth}},
        fields);
    QList<double> days;
    for (int d = 0; d < DayEdits.size(); ++d) {
        const QLineEdit *edit = DayEdits[d];
        // A hidden blank box gives 0; a hidden box with text goes through SavedValue and so keeps
        // its stored value. The list thus has 31 entries for a month of any length.
        days << (edit->isVisible() || !edit->text().isEmpty()
                     ? SavedValue(edit, stored.value(d), ShowNumber(stored.value(d), "###0.0"))
                     : 0.0);
    }
    if (Rainfall::SaveDailyRow(SelectedGauge(), SelectedYear(), FMonth, days, FDailyWeather))
        LoadDaily();
}

void TfrmRainfall::LoadMonthly()
{
    std::unique_ptr<TovQuery> month = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = :G AND [Year] = :Y"),
        {{QStringLiteral("G"), SelectedGauge()}, {QStringLiteral("Y"), SelectedYear()}});
    // One DayTotal row in any month puts the whole year on a daily basis here, unlike LoadDaily,
    // which asks about a single month.
    const bool daily = dbUtil::OpenBoundQuery(QStringLiteral("SELECT Count(*) FROM DayTotal WHERE GaugeID = :G AND [Year] = :Y"),
                                              {{QStringLiteral("G"), SelectedGauge()}, {QStringLiteral("Y"), SelectedYear()}})
                           ->Field(0)
                           ->AsInteger() > 0;
    lblMonthNote->setText(daily ? QStringLiteral("Note: Rainfall for this year has been entered on a \"Daily Totals\" "
                                                 "basis.")
                                : QString());
    for (int m = 0; m < 12; ++m) {
        const bool row = !month->IsEmpty();
        MonthEdits[m]->setText(row ? ShowNumber(month->FieldByName(QLatin1String(MonthNames[m]) + QStringLiteral("Tot"))->AsFloat(), "####0.0")
                                   : QString());
        WetEdits[m]->setText(row ? ShowNumber(month->FieldByName(QLatin1String(MonthNames[m]) + QStringLiteral("wet"))->AsFloat(), "##")
                                 : QString());
        // A daily-basis year's months are derived from its days: they take the panel's colour and cannot be typed
        // in, their figures still in the text colour to be read.
        const bool derived = daily || FDailyWeather;
        for (QLineEdit *edit : {MonthEdits[m], WetEdits[m]}) {
            // All twelve months get the same flags, so SaveMonthly can test the first box for all
            // of them.
            edit->setReadOnly(derived || !row || !FCanWrite);
            QPalette look = edit->parentWidget()->palette();
            if (derived)
                look.setColor(QPalette::Base, look.color(QPalette::Window));
            edit->setPalette(look);
            // Derived figures take no focus, so Tab passes over them. The policy has to be set
            // back to StrongFocus because the same boxes serve the next year selected.
            edit->setFocusPolicy(derived ? Qt::NoFocus : Qt::StrongFocus);
        }
    }
    const double rain = month->IsEmpty() ? 0 : month->FieldByName(QStringLiteral("Rain"))->AsFloat();
    const double gsr = month->IsEmpty() ? 0 : month->FieldByName(QStringLiteral("Gsr"))->AsFloat();
    // A year's figures show whenever it has its row, none (0.0) included.
    const auto figure = [&month](double Value, const char *Format) {
        return month->IsEmpty() ? QString() : SysUtils::FormatFloat(QLatin1String(Format), Value).trimmed();
    };
    lblRain->setText(QStringLiteral("Total ") + figure(rain, "##,##0.0"));
    // With 450 for the year and 300 in the season, the second figure is 150.
    lblGsr->setText(QStringLiteral("G.S. Rainfall ") + figure(gsr, "###0.0") +
                    QStringLiteral("  Non Growing Season Rainfall ") + figure(rain - gsr, "###0.0"));
    lblPotYield->setText(month->IsEmpty() ? QString()
                                          : QStringLiteral("Default Potential Yield ") +
                                                SysUtils::Format(QStringLiteral("%.2f"),
                                                                 {Rainfall::CalcPotentialYieldForYear(
                                                                     SelectedYear(), SelectedGauge())}));
}

void TfrmRainfall::SaveMonthly()
{
    // The read-only test covers a year derived from daily data, daily-weather mode and a missing
    // MonthTot row at once. It relies on LoadMonthly having run for the present selection.
    if (!FCanWrite || SelectedYear().isEmpty() || MonthEdits.first()->isReadOnly())
        return;
    const dbUtil::TBoundValues key{{QStringLiteral("G"), SelectedGauge()}, {QStringLiteral("Y"), SelectedYear()}};
    const QString sql = QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = :G AND [Year] = :Y");
    const QList<double> storedTotals = StoredValues(sql, key, MonthFields(QString(), QStringLiteral("Tot")));
    const QList<double> storedWets = StoredValues(sql, key, MonthFields(QString(), QStringLiteral("wet")));
    QList<double> totals, wets;
    for (int m = 0; m < 12; ++m) {
        // The formats must equal those in LoadMonthly. A total stored as 45.67 shows as 45.7; left
        // alone it is saved as 45.67, where reading the box would make it 45.7.
        totals << SavedValue(MonthEdits[m], storedTotals[m], ShowNumber(storedTotals[m], "####0.0"));
        wets << SavedValue(WetEdits[m], storedWets[m], ShowNumber(storedWets[m], "##"));
    }
    if (Rainfall::SaveMonthlyRow(SelectedGauge(), SelectedYear(), totals, wets))
        LoadMonthly();
}

void TfrmRainfall::LoadLongTerm()
{
    std::unique_ptr<TovQuery> row = dbUtil::OpenBoundQuery(QStringLiteral("SELECT * FROM LngtRmav WHERE GaugeID = :G"),
                                                           {{QStringLiteral("G"), SelectedGauge()}});
    const auto shown = [&](const QString &Field) {
        return LongTermText(row->IsEmpty() ? 0 : row->FieldByName(Field)->AsFloat());
    };
    lblLongTerm->setText(row->IsEmpty() ? QString()
                                        : QStringLiteral("Station %1   Annual Rainfall %2   Annual Wet Days %3")
                                              .arg(SelectedStation(), shown(QStringLiteral("LtRain")),
                                                   ShowNumber(row->FieldByName(QStringLiteral("LtWets"))->AsFloat(), "###")));
    for (int m = 0; m < 12; ++m) {
        LongTermEdits[m]->setText(shown(QLatin1String(MonthNames[m])));
        LongTermWetEdits[m]->setText(shown(QStringLiteral("Lt") + QLatin1String(MonthNames[m])));
        // The controls work only when the station has its row.
        for (QLineEdit *edit : {LongTermEdits[m], LongTermWetEdits[m]}) {
            // SaveLongTerm tests this enabled state, so nothing is saved for a station without a
            // row. Missing write permission only makes the boxes read-only.
            edit->setEnabled(!row->IsEmpty());
            edit->setReadOnly(!FCanWrite);
        }
    }
}

void TfrmRainfall::SaveLongTerm()
{
    if (!FCanWrite || !LongTermEdits.first()->isEnabled())
        return;
    const dbUtil::TBoundValues key{{QStringLiteral("G"), SelectedGauge()}};
    const QString sql = QStringLiteral("SELECT * FROM LngtRmav WHERE GaugeID = :G");
    const QList<double> storedRain = StoredValues(sql, key, MonthFields(QString(), QString()));
    const QList<double> storedWets = StoredValues(sql, key, MonthFields(QStringLiteral("Lt"), QString()));
    QList<double> rain, wets;
    for (int m = 0; m < 12; ++m) {
        // The comparison text must come from LongTermText, as in LoadLongTerm, so that untouched
        // months keep their unrounded averages.
        rain << SavedValue(LongTermEdits[m], storedRain[m], LongTermText(storedRain[m]));
        wets << SavedValue(LongTermWetEdits[m], storedWets[m], LongTermText(storedWets[m]));
    }
    if (Rainfall::SaveLongTermRow(SelectedGauge(), SelectedYear(), rain, wets))
        LoadLongTerm();
}

void TfrmRainfall::LoadDeciles()
{
    DrawDeciles();
    // Raised before the first change to the grid, since setItem fires cellChanged and each row
    // would otherwise be written back while it loads.
    FDecileLoading = true;
    grdDeciles->setRowCount(0);
    std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM DecileDet WHERE GaugeID = :G ORDER BY ClientID, GaugeID, [Month]"),
        {{QStringLiteral("G"), SelectedGauge()}});
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int r = grdDeciles->rowCount();
        grdDeciles->insertRow(r);
        // The period names its row: read-only, bold, carrying the period number the row saves to.
        auto *period = new QTableWidgetItem(rows->FieldByName(QStringLiteral("MonthLabel"))->AsString());
        period->setFlags(period->flags() & ~Qt::ItemIsEditable);
        period->setData(Qt::UserRole, rows->FieldByName(QStringLiteral("Month"))->AsInteger());
        QFont bold = period->font();
        bold.setBold(true);
        period->setFont(bold);
        grdDeciles->setItem(r, 0, period);
        // Columns 1, 2 and 3 hold deciles 1, 5 and 9; SaveDecileCell relies on the same order.
        for (int c = 1; c <= 3; ++c)
            grdDeciles->setItem(
                r, c,
                new QTableWidgetItem(SysUtils::FormatFloat(
                    QStringLiteral("###0"), rows->FieldByName(QStringLiteral("Decile%1").arg(c == 1 ? 1 : c == 2 ? 5 : 9))->AsFloat())));
    }
    FDecileLoading = false;
}

bool TfrmRainfall::SaveDecileCell(int Row)
{
    if (!FCanWrite || Row < 0 || Row >= grdDeciles->rowCount())
        return false;
    // The row is identified by the period number kept in its label, not by its position in the
    // grid.
    const int period = grdDeciles->item(Row, 0)->data(Qt::UserRole).toInt();
    // A cell still showing its stored decile (shown whole) keeps the stored value.
    const QList<double> stored = StoredValues(
        QStringLiteral("SELECT * FROM DecileDet WHERE GaugeID = :G AND [Month] = :M"),
        {{QStringLiteral("G"), SelectedGauge()}, {QStringLiteral("M"), period}},
        {QStringLiteral("Decile1"), QStringLiteral("Decile5"), QStringLiteral("Decile9")});
    double values[3];
    for (int c = 1; c <= 3; ++c) {
        const QString text = grdDeciles->item(Row, c) ? grdDeciles->item(Row, c)->text().trimmed() : QString();
        // All three deciles are saved together though one cell changed. A stored 123.4 shows as
        // 123: left alone it stays 123.4, overtyped with 130 it becomes 130, and a cleared cell
        // becomes 0.
        values[c - 1] = text == SysUtils::FormatFloat(QStringLiteral("###0"), stored[c - 1])
                            ? stored[c - 1]
                            : SysUtils::StrToFloat(text.isEmpty() ? QStringLiteral("0") : text);
    }
    return Rainfall::SaveDecileRow(SelectedGauge(), period, values[0], values[1], values[2]);
}

void TfrmRainfall::DrawDeciles()
{
    const int gauge = SelectedGauge();
    TChart &chart = chtDeciles->Chart();
    // Cleared before the query, so a station without deciles is left with a title, an empty chart
    // and no yields.
    chart.RemoveAllSeries();
    chtDeciles->update();
    lblDecileYields->clear();
    chart.Title = QStringList{QStringLiteral("Rainfall Deciles Chart for The Growing Season : %1").arg(SelectedStation())};
    std::unique_ptr<TovQuery> rows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM DecileDet WHERE GaugeID = :G ORDER BY [Month]"), {{QStringLiteral("G"), gauge}});
    if (rows->IsEmpty())
        return;
    // Potential yields: the whole season (the last row) with the summer row's rain.
    rows->First();
    // Only the first row in Month order is tested for the summer label. Without a summer row the
    // summer rain stays 0 in the yield calculation.
    const bool summer = rows->FieldByName(QStringLiteral("MonthLabel"))->AsString() == QLatin1String("Summer");
    double summerRain[3] = {0, 0, 0};
    if (summer)
        for (int i = 0; i < 3; ++i)
            summerRain[i] = rows->FieldByName(QStringLiteral("Decile%1").arg(i == 0 ? 1 : i == 1 ? 5 : 9))->AsFloat();
    rows->Last();
    const QString unit = Units::GetUnitName(AppContext::Current.Settings.UseMetricUnits ? 3 : 20, Units::unShort) +
                         QStringLiteral(" / ") + Global::GetAreaUnitShortName();
    QStringList yields;
    for (int i = 0; i < 3; ++i) {
        const int d = i == 0 ? 1 : i == 1 ? 5 : 9;
        // int() drops the fraction: a decile of 312.8 goes in as 312.
        const double yield = Rainfall::CalcPotentialYield(
            int(rows->FieldByName(QStringLiteral("Decile%1").arg(d))->AsFloat()), int(summerRain[i]));
        yields << QStringLiteral("Decile %1 : %2 %3").arg(d).arg(SysUtils::Format(QStringLiteral("%.2f"), {yield}), unit);
    }
    lblDecileYields->setText(yields.join(QStringLiteral("   ")));
    // The station-year's rain of the season so far, month by month, beside the three deciles.
    std::unique_ptr<TovQuery> year = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM MonthTot WHERE GaugeID = :G AND [Year] = :Y"),
        {{QStringLiteral("G"), gauge}, {QStringLiteral("Y"), SelectedYear()}});
    const Rainfall::TGrowingSeason season = Rainfall::ReadGrowingSeason();
    chart.BottomAxis().Title = QStringLiteral("Months");
    chart.BottomAxis().Scale = asCategory;
    chart.LeftAxis().Title = QStringLiteral("mm. Rain");
    chart.LeftAxis().AutomaticMinimum = false;
    chart.LeftAxis().Minimum = 0;
    // Each name is the series title and, with its space removed, the column name: Decile 9 is read
    // from Decile9. Series1 is thus decile 9 and Series3 decile 1.
    const char *const names[] = {"Decile 9", "Decile 5", "Decile 1"};
    TChartSeries *areas[3];
    for (int i = 0; i < 3; ++i) {
        areas[i] = chart.Add<TAreaSeries>(QStringLiteral("Series%1").arg(i + 1));
        areas[i]->Title = QLatin1String(names[i]);
    }
    TChartSeries *line = chart.Add<TLineSeries>(QStringLiteral("Series4"));
    line->Title = year->IsEmpty() ? QString() : SelectedYear();
    line->Color = Qt::blue;
    double sofar = 0;
    int x = 0;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        // Periods of 0 or less are left out of the chart. x counts only the rows drawn, so
        // skipping one leaves no gap on the axis.
        const int period = rows->FieldByName(QStringLiteral("Month"))->AsInteger();
        if (period <= 0)
            continue;
        const QString label = rows->FieldByName(QStringLiteral("MonthLabel"))->AsString();
        for (int i = 0; i < 3; ++i)
            areas[i]->AddXY(x, std::round(rows->FieldByName(QString::fromLatin1(names[i]).remove(QLatin1Char(' ')))->AsFloat()),
                            label);
        // Periods stored past December (the season changed since) have no month of the year to add.
        const int month = season.Start + period - 1;
        // With a season starting in April (4), period 1 is month 4 and period 9 is month 12;
        // period 10 would be 13, so the deciles still get their point but the line stops.
        if (!year->IsEmpty() && month <= 12) {
            // The line is a running total. Each month is rounded before it is added, so two months
            // of 10.4 give 20, not 21.
            sofar += std::round(year->FieldByName(Rainfall::MonthAbbreviation(month) + QStringLiteral("Tot"))->AsFloat());
            line->AddXY(x, sofar, label);
        }
        ++x;
    }
}

void TfrmRainfall::AddStationYear(int Mode)
{
    PageControl->setCurrentIndex(Mode == 1 ? pgMonthly : FDailyWeather ? pgWeather : pgDaily);
    // Turns the -999 of an empty selection into 0. station starts blank and is filled in by the
    // dialog; SelectNode then looks for that name and year in the refilled tree.
    int gauge = std::max(0, SelectedGauge());
    QString year = SelectedYear(), station;
    if (RainStationForms::ShowAddStationYear(gauge, year, Mode, station)) {
        FillTree();
        const QSignalBlocker block(molGaugeYear);
        SelectNode(station, year);
    }
    SelectionChanged();
}

// Factor and Question come as a pair from the menu item, so the two must be changed together. An
// answer other than 6 leaves the data alone.
void TfrmRainfall::Convert(double Factor, const QString &Question)
{
    if (SelectedYear().isEmpty() ||
        VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"), Question, 3, VekMessage::taCenter) != 6)
        return;
    if (Rainfall::ConvertRainfallUnits(SelectedGauge(), SelectedYear(), Factor, FDailyWeather)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), QStringLiteral("Conversion successful"), 1,
                                   VekMessage::taCenter);
        LoadPage();
    }
}

void TfrmRainfall::DeleteYear()
{
    const int page = PageControl->currentIndex();
    // On the other pages the command does nothing, whatever the state of its menu item.
    if (SelectedYear().isEmpty() || (page != pgDaily && page != pgMonthly))
        return;
    // Kept as text, since FillTree destroys the node. parent() can't be null here, because a year
    // that isn't blank comes from a year node.
    const QString station = molGaugeYear->currentItem()->parent()->text(0);
    const QString year = SelectedYear();
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                            QStringLiteral("Delete the rainfall data for...\n\n%1 / %2\n?").arg(station, year), 3,
                                            VekMessage::taCenter) != 6)
        return;
    Rainfall::DeleteStationYear(SelectedGauge(), year);
    FillTree();
    // The station is looked up by name in the new tree. It may not be there, as the tree lists
    // only stations with a MonthTot row; then nothing is selected here.
    for (int i = 0; i < molGaugeYear->topLevelItemCount(); ++i)
        if (molGaugeYear->topLevelItem(i)->text(0) == station) {
            const QSignalBlocker block(molGaugeYear);
            molGaugeYear->setCurrentItem(molGaugeYear->topLevelItem(i));
        }
    SelectionChanged();
    mniDeleteStationYear->setEnabled(false);
}

void TfrmRainfall::Refresh()
{
    if (SelectedYear().isEmpty())
        return;
    setEnabled(false);
    // The averages are generated only when the monthly totals were updated, as && skips them
    // otherwise. The page reloads only when both succeeded.
    const bool done = Rainfall::UpdateAllMonthlyTotalsFromDailyData(SelectedGauge(), SelectedYear()) &&
                      Rainfall::GenerateLongTermAverages(SelectedGauge());
    setEnabled(true);
    if (done)
        LoadPage();
}

void TfrmRainfall::UpdateDeciles()
{
    const Rainfall::TDecileOutcome outcome =
        Rainfall::GenerateDeciles(SelectedGauge(), Rainfall::ReadGrowingSeason(), FDailyWeather);
    // Too few years brings a message but no early return: LoadDeciles runs for each outcome, so
    // the page shows what is stored.
    if (outcome == Rainfall::doTooFewYears)
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), Rainfall::TooFewYearsMessage(), 1,
                                   VekMessage::taCenter);
    LoadDeciles();
    molGaugeYear->setFocus();
}

bool TfrmRainfall::eventFilter(QObject *Watched, QEvent *Event)
{
    // A month letter picks its month as its bar does.
    if (Event->type() == QEvent::MouseButtonPress)
        if (const int letter = int(MonthLetters.indexOf(qobject_cast<QLabel *>(Watched))); letter >= 0) {
            // Index 0 is January, hence + 1. An object that isn't a label casts to null, which the
            // list doesn't hold, and gives -1. Returning true uses up the click.
            Guarded(QStringLiteral("Rainfall.lblMonthClick()"), [this, letter] { ShowMonth(letter + 1); });
            return true;
        }

    // Enter in the weather grid (or the editor of its cell) moves right, from the last column to the next day's
    // rainfall; moving commits the cell being edited.
    if (Event->type() == QEvent::KeyPress && InWeatherGrid(qobject_cast<QWidget *>(Watched))) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // From the last column of day 3 Enter goes to column 1 of day 4, past the day label in
            // column 0; in the last cell of the last day it stays put. True is returned in each
            // case, so Enter never reaches the editor or the grid itself.
            const int row = grdWeather->currentRow(), column = grdWeather->currentColumn();
            if (column < grdWeather->columnCount() - 1)
                grdWeather->setCurrentCell(row, column + 1);
            else if (row < grdWeather->rowCount() - 1)
                grdWeather->setCurrentCell(row + 1, 1);
            return true;
        }
    }
    // Left and Right in the tree move through the months of the daily page, wrapping round.
    if (Watched == molGaugeYear && Event->type() == QEvent::KeyPress && !SelectedYear().isEmpty() &&
        PageControl->currentIndex() == pgDaily) {
        // The tree would use Left and Right to close and open nodes; returning true keeps them
        // from it. Unlike the month buttons, which stop at the ends, the keys wrap: Left in
        // January shows December of the same year.
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            Guarded(QStringLiteral("Rainfall.molGaugeYearKeyDown()"), [&] {
                if (key == Qt::Key_Left)
                    ShowMonth(FMonth == 1 ? 12 : FMonth - 1);
                else
                    ShowMonth(FMonth == 12 ? 1 : FMonth + 1);
            });
            return true;
        }
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

namespace RainfallScreen {

void ShowRainfallRecording(int Page, int GaugeID, int Year)
{
    Global::RefreshActiveForm(false);
    {
        // The inner block destroys the form before the cursor is reset and the active form
        // refreshed. The constructor loads the data, so the window opens already filled.
        TfrmRainfall form(Page, GaugeID, Year);
        KeyForms::ShowModal(&form);
    }
    Global::ResetBusyCursor();
    Global::RefreshActiveForm(false);
}

} // namespace RainfallScreen
