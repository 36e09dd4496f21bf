#pragma once
// The rainfall recording screen: the station tree, the daily and monthly totals, the long-term averages and the
// decile ranges of the selected station-year, with the Add and Tools menus.

#include "vek/base/widgets/KeyForms.h"
#include "vek/rainfall/RainfallTotals.h"

#include <QList>
#include <QString>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TRainBars;
class QChartView;

class TfrmRainfall : public T_KeyForm {
    Q_OBJECT
public:
    enum TPage { pgWeather = 0, pgDaily = 1, pgMonthly = 2, pgLongTerm = 3, pgDeciles = 4 };
    // Page as TPage numbers it; a hidden page or any other number selects the daily totals (the daily weather in
    // daily-weather mode).
    TfrmRainfall(int Page, int GaugeID, int Year, QWidget *Parent = nullptr);

    // The selected station (-999 for none) and year (empty on a station node).
    int SelectedGauge() const;
    QString SelectedYear() const;
    int CurrentMonth() const { return FMonth; }
    void ShowMonth(int Month);
    // The daily weather page: the grid of the current month, and its save (at the page's save points).
    void LoadWeather();
    void SaveWeather();
    void ShowWeatherMonth(int Month);
    bool WeatherSaved() const { return FSaved; }
    void done(int Result) override;
    void FillTree();
    bool SelectNode(const QString &Station, const QString &Year);
    void SelectionChanged();

    QTreeWidget *molGaugeYear;
    QTabWidget *PageControl;
    QList<QLineEdit *> DayEdits, MonthEdits, WetEdits, LongTermEdits, LongTermWetEdits;
    QLabel *lblMonth, *lblMonthTotal, *lblWets, *lblAnnual, *lblNote, *lblMonthNote, *lblRain, *lblGsr, *lblLongTerm,
        *lblBarTop, *lblBarMiddle;
    QPushButton *btnTools;
    QTableWidget *grdDeciles, *grdWeather;
    QLabel *lblWeatherMonth, *lblDecileHeading, *lblPotYield, *lblDecileYields;
    QChartView *chtDeciles;
    QAction *mniPointsToMm, *mniMmToPoints, *mniUpdateLTA, *mniUpdateDeciles, *mniSetGSMonths, *mniDeleteStationYear,
        *mniRefresh;
    TRainBars *Bars;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildDailyPage(QWidget *Page);
    void BuildMonthlyPage(QWidget *Page);
    void BuildWeatherPage(QWidget *Page);
    void PostPending();
    void BuildMenus();
    void LoadPage();
    void LoadDaily();
    void LoadMonthly();
    void LoadLongTerm();
    void LoadDeciles();
    void DrawDeciles();
    void SaveDaily();
    void SaveMonthly();
    void SaveLongTerm();
    void AddStationYear(int Mode);
    void Convert(double Factor, const QString &Question);
    void DeleteYear();
    void Refresh();
    void UpdateDeciles();
    void EnableYearTools(bool On);
    void PageChanged();

    bool FCanWrite;
    bool FDailyWeather;
    bool FDailyBasis = false;
    int FMonth;
    int FPage = -1;
    bool FLoading = false;
    bool FSaved = true;
    QMenu *FTools = nullptr;
};

namespace RainfallScreen {

// Opens the screen modally: Page as TfrmRainfall numbers it, a GaugeID or Year of 0 or less meaning none.
void ShowRainfallRecording(int Page, int GaugeID, int Year);

} // namespace RainfallScreen
