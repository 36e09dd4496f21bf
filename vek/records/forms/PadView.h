#pragma once
// The paddock activities diary: one calendar year at a time, a tree of the months and days that have diary
// entries (from PA_Diary's flags), and for the selected day two grids of record lines, actuals and plans above,
// recommendations below. One instance per run, usually docked in the main window, or shown modally. The
// commands that change records (add, edit, convert, copy, delete, reports) belong to the diary's command unit;
// this form keeps their enabled and visible states.

#include "vek/db/DataChanges.h"
#include "platform/rtl/SysUtils.h"
#include "vek/records/DiaryServices.h"
#include "vek/records/forms/CopyInfo.h"

#include <QVariant>
#include <QVariantList>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class TDataSet;
class TDiaryGridRowInfo;
class TMultiOutline;
class TStringGrid;

namespace PadGlobals {
class TDiaryGridDelegate;
}

class TPadViewForm : public QWidget {
    Q_OBJECT
public:
    explicit TPadViewForm(QWidget *Parent = nullptr);
    ~TPadViewForm() override;

    // ---- Controls (names as the commands and the main window find them)
    QWidget *ParentPanel = nullptr;
    QWidget *pnlButtons = nullptr;
    QLabel *laYear = nullptr;
    QComboBox *YearList = nullptr;
    QToolButton *SeasonSpinUp = nullptr, *SeasonSpinDown = nullptr;
    QPushButton *Add = nullptr, *EditRec = nullptr, *btView = nullptr, *btnConvert = nullptr, *btnFilter = nullptr,
                *btnSwitchToSeasonView = nullptr, *Tools = nullptr, *PaReport = nullptr, *CloseUp = nullptr;
    QWidget *DatesPanel = nullptr;
    TMultiOutline *DateList = nullptr;
    QSplitter *HSplit = nullptr, *VSplit = nullptr;
    QWidget *pnlRecordDisplay = nullptr;
    QLabel *pnlDiaryTitle = nullptr;
    QWidget *pnlActualsPlansVerifyable = nullptr;
    QLabel *pnlActualsAndPlansTitle = nullptr;
    TStringGrid *RecList = nullptr;
    QWidget *RecommendationsPanel = nullptr;
    QLabel *pnlRecommendationTitle = nullptr;
    TStringGrid *RecommendationsGrid = nullptr;
    QLabel *pnlNoRecordTypesSelected = nullptr;
    QMenu *ToolsMenu = nullptr, *ReportsMenu = nullptr, *PABRConvertMenu = nullptr, *PopupMenu1 = nullptr;
    // The menu items, by object name ("ShowActuals1", "DeleteSelectedRecord1" ...).
    QAction *Item(const QString &Name) const;

    // ---- State
    bool Embedded = false;
    bool Loading = false;
    TStringGrid *FocusedGrid = nullptr;
    int PanelFlags = 0; // 1 actuals and plans shown, 2 recommendations shown
    int RateStyle = 1;

    // ---- Loading
    void LoadAtDate(TDateTime Date);
    void FillDateList();
    // The width the dates panel needs to show every day's text whole.
    int DatesWidthNeeded() const;
    // Selects the newest listed day on or before Date and fills the grids; false without such a day.
    bool SelectDate(TDateTime Date);
    // The selected day; 0 when no day node is selected.
    TDateTime SelectedDate() const;
    // "&Add...": the activity wizard for a new job; the diary opens at the saved job's date.
    void AddClick();
    // The Reports menu's listings of the selected day: 0 the actuals by date, 1 the chemical recommendations,
    // 2 the concise recommendations. Without a day the user is asked to pick one.
    void DayReport(int Which);
    // The commands of the buttons and the Tools and conversion menus (attached by ConnectCommands).
    void EditClick(bool FromConvert);
    void ViewClick();
    void ConvertClick();
    void ConvertMenuClick(int Tag);
    void DeleteSelectedRecord();
    void DeleteJob();
    void CopyOrChangeDates(int Which);
    void AssignProjectClick();
    void FilterClick();
    void RebuildDiaryClick();
    void SeasonCostsClick();
    void SwitchToSeasonViewClick();
    // Tags 1 paddock-season notes, 2 paddock notes, 3 job notes.
    // The notes (tags 1 to 3) and the job's reports (4 to 11) of the selected row.
    void NotesAndReportsClick(int Tag);
    // The planned consumables reports (0 to 2) of plans or recommendations.
    void ConsumablesReportClick(int Report, bool Recommendations);
    // Splits the selected main-crop sowing into a new seed line with its own job and crop code.
    void CreateNewLineClick();
    void FillGrids();
    // Flag 1 refills the year list first.
    void RefreshYears(quint8 Flags);
    // The day labels of one PA_Diary row of the date list (for tests and the tree).
    QString DayLabels(const QStringList &TrueColumns) const;

    // ---- Show options and layout
    void ReadSettings();
    void ApplyShowOptions();
    void ShowOptionToggled(QAction *Item);
    void RestoreLayout();
    void SaveLayout();
    void ResetColumnLayout();
    void ApplyDefaultColumnWidths();
    void UpdateStatusLegend();
    void UpdateCommands();
    // The kinds the grids show: display options and kind options of RecList.
    int DisplayOptions() const;
    int ActualsKinds() const;
    bool ShowsPlanNumbers() const;

    // ---- Events
    void YearListClick();
    void SeasonSpinClick(bool Up);
    void DateListClick();
    void GridEnter(TStringGrid *Grid);
    void GridClick(TStringGrid *Grid);
    void CloseUpClick();
    void HideForm();
    const TDiaryGridRowInfo *SelectedRow() const;

    // Months and days of the date list: the date of an item, 0 for a month.
    TDateTime ItemDate(int Index) const;

Q_SIGNALS:
    void Closed();

protected:
    void closeEvent(QCloseEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    bool FRecordsChanged = false; // paddock records changed since the last delivery
    TRecordsChange FSavedJob;     // the last of them that names a day: the diary goes to it
    void BuildControls();
    void BuildMenus();
    QAction *AddItem(QMenu *Menu, const QString &Name, const QString &Caption, bool Checkable = false, int Tag = 0);
    void LayoutButtons();
    void ConnectCommands();
    void RecordsChanged(const TRecordsChange &Change);
    void RecordsDelivered();
    void RunConversion(int Conversion);
    TStringGrid *CommandGrid() const;
    void SetTitles();
    PadGlobals::TDiaryGridDelegate *FDelegate = nullptr;
    int FDatesWidth = 0;
};

namespace PadView {

// What the user may do with cropping records; the start-up installs the permission tree's answer
// (Registry::Entry<TCropRightsSource>(); empty: every right).
struct TCropRights {
    bool Write = true;
    bool ReadOnly = false;
    bool UserRight1 = true; // converting verifiable records
};
struct TCropRightsSource : std::function<TCropRights()> {
    using std::function<TCropRights()>::function;
};
TCropRights CropRights();

// The one diary form, or nullptr before it was first shown.
TPadViewForm *PadViewForm();
// Opens the diary docked in the main window (Embedded) or modally, at Date (the last diary date, else today,
// when 0). Nothing happens while the main window is disabled.
void ShowPadView(bool Embedded, TDateTime Date);
void FreePadView();
// The last diary date (set when the modal diary closes) and the selected diary date.
TDateTime &LastDiaryDate();
TDateTime &SelectedDiaryDate();

// What the other screens open with: set from the row clicked in the diary.
struct TCurrentRecord {
    int FarmID = 0, PdkID = 0, CropID = 0, VarietyID = 0, RecsID = 0, ActivityID = 0;
    QString Season;
};
TCurrentRecord &CurrentRecord();

// Registers the screen "ShowPadView" with the main window's screen registry (ScafoldCommands::RegisterScreen).
using TScreenRegistrar = std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &)>)>;
void RegisterPadViewCommands(const TScreenRegistrar &Register);

} // namespace PadView
