#pragma once
// The rainfall recording screen: the station tree, the daily and monthly totals, the long-term averages and the
// decile ranges of the selected station-year, with the Add, Reports, Graphs and Tools buttons.

#include "vek/base/widgets/KeyForms.h"
#include "vek/rainfall/RainfallTotals.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>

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
class TChartView;
class TovGlobalForm;

class TfrmRainfall : public T_KeyForm {
    Q_OBJECT
public:
    enum TPage { pgWeather = 0, pgDaily = 1, pgMonthly = 2, pgLongTerm = 3, pgDeciles = 4 };
    // Page as TPage numbers it; a hidden page or any other number selects the daily totals (the daily weather in
    // daily-weather mode).
    TfrmRainfall(int Page, int GaugeID, int Year, QWidget *Parent = nullptr);
    ~TfrmRainfall() override;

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
        *lblBarTop, *lblBarMiddle, *lblStation, *lblYear, *lblInfo, *lblLtAve, *lblLtaWets, *lblLtaToDate;
    // The month letters under the bars; a click picks the month.
    QList<QLabel *> MonthLetters;
    QPushButton *btnAdd, *btnReports, *btnGraphs, *btnTools;
    QTableWidget *grdDeciles, *grdWeather;
    QLabel *lblWeatherMonth, *lblDecileHeading, *lblPotYield, *lblDecileYields;
    TChartView *chtDeciles;
    TovGlobalForm *ovGlobalForm1;
    QAction *mniPointsToMm, *mniMmToPoints, *mniUpdateLTA, *mniUpdateDeciles, *mniSetGSMonths, *mniDeleteStationYear,
        *mniRefresh, *mniWeatherBrowse, *mniWeatherReport, *mniGSRReport;
    // The decile table's edits are saved as they are made; true after a save.
    bool SaveDecileCell(int Row);
    TRainBars *Bars;

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildDailyPage(QWidget *Page);
    void BuildMonthlyPage(QWidget *Page);
    void BuildWeatherPage(QWidget *Page);
    void PostPending();
    bool InWeatherGrid(const QWidget *Widget) const;
    void BuildMenus();
    void BuildReports(QMenu *Menu);
    // A named menu item whose work runs guarded under "Rainfall.<Name>Click()".
    QAction *AddMenuItem(QMenu *Menu, const char *Name, const QString &Caption, std::function<void()> Work);
    // The import items: the file, the import, then the tree refilled.
    void ImportFile(int Tag, int Filter);
    void OpenReport(const QString &What, const QString &Creator, const QVariantList &Args);
    void WeatherBrowse();
    void WeatherReport();
    // The station name of the selected node (its parent's for a year).
    QString SelectedStation() const;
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
    bool FDecileLoading = false;
    QMenu *FTools = nullptr;
    QMetaObject::Connection FFocusWatch;
};

namespace RainfallScreen {

// Opens the screen modally: Page as TfrmRainfall numbers it, a GaugeID or Year of 0 or less meaning none.
void ShowRainfallRecording(int Page, int GaugeID, int Year);

} // namespace RainfallScreen
