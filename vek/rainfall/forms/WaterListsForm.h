#pragma once
// The water sources, stations and valves window: one page per list (water sources, weather and rainfall stations,
// irrigation valves), each a list of names on the left and the chosen row's fields on the right, with the
// stations' monthly temperatures and the valves' paddocks in a grid below. Which pages show is the kind's
// (WaterLists::Layout); every page works through its own context, the page's data object.

#include "vek/base/widgets/KeyForms.h"
#include "vek/rainfall/WaterLists.h"

#include <QVariant>

#include <array>
#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class TovQuery;

class TfrmEnvironConfigLists : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfrmEnvironConfigLists(const WaterLists::TWindowInputs &Inputs, QWidget *Parent = nullptr);
    ~TfrmEnvironConfigLists() override;

    const WaterLists::TWindowLayout &Shown() const { return FLayout; }
    WaterLists::TWaterPage Page() const;
    QTabWidget *pc;
    QListWidget *List(WaterLists::TWaterPage Page) const;
    TovQuery *Dataset(WaterLists::TWaterPage Page) const;
    TovQuery *Child(WaterLists::TWaterPage Page) const;
    QTableWidget *Grid(WaterLists::TWaterPage Page) const;
    QMenu *Popup(WaterLists::TWaterPage Page) const;
    QAction *PopupItem(WaterLists::TWaterPage Page, const QString &Caption) const;
    QPushButton *AddButton(WaterLists::TWaterPage Page) const;
    QPushButton *ToolsButton(WaterLists::TWaterPage Page) const;
    QPushButton *BrowseButton(WaterLists::TWaterPage Page) const;
    QPushButton *NotesButton(WaterLists::TWaterPage Page) const;
    QWidget *EditPanel(WaterLists::TWaterPage Page) const;
    QLabel *HeaderPanel(WaterLists::TWaterPage Page) const;
    bool Deleted() const { return FDeleted; }
    bool NameChanged() const { return FNameChanged; }

    // Water page.
    QLineEdit *edtMake, *edtType, *edtPressure, *edtCost, *edtCostPerKL, *edtOutput;
    QLineEdit *edtDate;
    QComboBox *cbxWaterUnits, *cbxReportUnits, *cbCostType;
    QLabel *lblOutputUnits, *laKilolitres, *stUltraInfo, *lblCost, *lblCostPerKL;
    QList<QWidget *> WaterDetails; // Make, Type, Purchase Date, Pressure and Units of Measure with their labels
    // Stations page.
    QComboBox *cbStationType;
    QSpinBox *edtSamplingInterval;
    QLineEdit *edtLBAM;
    QLineEdit *edtAvgRain, *edtTotalRain;
    QLabel *lblLBAM, *lblAvgRain, *lblTotRain, *lblTemps, *lblRainUnit1, *lblRainUnit2, *lblLastModelUpdate,
        *stLastModelUpdate, *stLocation;
    QPushButton *btnInsertRain, *btnLocationTemps;
    // Valves page.
    QComboBox *cbPumps, *cbEmitterType;
    QLineEdit *edtEmitterOutput;
    QLabel *lblEmitterUnits;
    QPushButton *btnAddRemovePdks;
    QPushButton *btClose, *btnHelp;

    // The handlers, reached through the buttons and menus as well.
    void pcChange();
    void RefreshList(bool KeepSelection);
    void EnableEditPanel(bool On);
    void molSelect();
    void btnAddClick();
    void mniRenameClick();
    void btnDeleteClick();
    void btnBrowseClick();
    void btnNotesClick();
    void mniBackDateWaterSourceClick();
    void btnInsertRainClick();
    void btnLocationTempsClick();
    void btnAddRemovePdksClick();
    void btCloseClick();
    // Posts the row's and its grid's pending edits; false after a failure went to the error trap.
    bool PostPendingEdits();
    // Selects the list item of that name on the current page, as a click would.
    bool SelectName(const QString &Name);
    QStringList Names(WaterLists::TWaterPage Page) const;
    // The grid's cell edited as the user would.
    void EditCell(WaterLists::TWaterPage Page, int Row, int Column, const QString &Text);

    // Units and costs of the water source.
    void GetSelectedUnits(int &WaterUnit, int &ReportUnit) const;
    void SetReportUnit();
    bool IsDepthWaterUnit() const;
    bool IsCostedPerUnit() const;
    bool UsesCostPerVolume() const;
    void ShowCostPerVolume();
    void ShowOutputUnits();

private:
    struct TPage;
    void BuildPage(WaterLists::TWaterPage Page, const QString &Caption);
    void BuildWaterControls(TPage &P);
    void BuildStationControls(TPage &P);
    void BuildValveControls(TPage &P);
    TPage &Current() const;
    TPage &Parts(WaterLists::TWaterPage Page) const;
    void ShowRecord();
    void FillChildGrid();
    void ChildCellChanged(int Row, int Column);
    void EditField(const QString &Field, const QVariant &Value);
    void DatasetNewRecord(WaterLists::TWaterPage Page);
    void DatasetBeforePost(WaterLists::TWaterPage Page);
    void FillWaterUnits();
    void FillStationTypes();
    void FillPumps();
    void ShowStationLocation(int StationID, int LocationID);
    void ShowPleaseNote(const QString &Text);
    void NoteExists(const QString &Name);
    int CurrentID() const;

    WaterLists::TWindowInputs FInputs;
    WaterLists::TWindowLayout FLayout;
    std::array<std::unique_ptr<TPage>, WaterLists::WaterPageCount> FPages;
    bool FUpdating = true, FNameChanged = false, FDeleted = false, FUnitsLoaded = false, FFillingGrid = false;
    int FID = 0;
    // Viticulture-only stations: the remembered moth date, location and position.
    TDateTime FLBAM = 0;
    int FLocationID = -1;
    double FLatitude = 0, FLongitude = 0, FTimeZone = 0;
};

namespace WaterListsForm {

// Builds, shows modally and frees the window of the kind (0 water sources, 1 stations, 2 valves); BackDating
// offers "Backdate Costs...". After it closes the diary is rebuilt when something was deleted and the main
// window's docked view refreshed when a name changed.
void ShowWaterSourcesAndStations(int Kind, bool BackDating);

} // namespace WaterListsForm
