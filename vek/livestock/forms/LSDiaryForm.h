#pragma once
// The "Livestock Activities Diary": the dates of one calendar year with livestock records, grouped by month, and one
// line per record of the selected date, docked into the main window's main panel. Created once and kept; its
// commands add, edit, insert before and delete livestock jobs through the livestock wizard and the job deletion.

#include "platform/rtl/SysUtils.h"
#include "vek/livestock/LSDiaryLines.h"

#include <QAbstractSpinBox>
#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QTableWidget;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TDataSet;

// The up/down arrows beside the year list: each step asks for the next or previous listed year.
class TSeasonSpin : public QAbstractSpinBox {
public:
    explicit TSeasonSpin(QWidget *Parent);
    void stepBy(int Steps) override;
    std::function<void(int Direction)> OnStep;

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
};

class TLS_DiaryForm : public QWidget {
public:
    explicit TLS_DiaryForm(QWidget *Owner = nullptr);
    ~TLS_DiaryForm() override;

    // ---- Controls
    QWidget *ParentPanel = nullptr, *pnlButtons = nullptr, *DatesPanel = nullptr, *Panel2 = nullptr;
    QComboBox *YearList = nullptr;
    TSeasonSpin *SeasonSpin = nullptr;
    QPushButton *Add = nullptr, *EditRec = nullptr, *Filter = nullptr, *Tools = nullptr, *ReportsButton = nullptr,
                *CloseUp = nullptr, *btnSANS = nullptr;
    QTreeWidget *DateList = nullptr;
    QSplitter *HSplit = nullptr;
    QLabel *pnlDiaryTitle = nullptr;
    QTableWidget *RecList = nullptr;
    QMenu *ToolsMenu = nullptr, *ReportsMenu = nullptr, *FilterMenu = nullptr, *PopupMenu1 = nullptr;
    // Has no behaviour; kept so the shell's stopping of timers finds it.
    QTimer *MessagesTimer = nullptr;
    // A menu item by its name ("Delete1"); nullptr when there is none.
    QAction *Item(const QString &Name) const;

    // ---- State
    bool Embedded = false;
    bool Busy = false;
    TDateTime LastDate = 0;
    LSDiaryLines::THiddenKinds HiddenKinds;
    QStringList MobFilter;
    int FilterClientID = -1;
    bool EditedOnly = false;
    TDateTime MinRebuildDate = 0;
    // The grid's lines, one per data row.
    LSDiaryLines::TDiaryLines Lines;

    // ---- Interfaces
    void ShowDate(bool ReloadYears, TDateTime Date);
    // The notice of the selected job in its dialog; the notice list on it.
    void SANDetailsClick();
    void SANReportClick();
    void SANListClick();
    bool GetSelectedDate(TDateTime &Date) const;
    void ReloadYears(quint8 Options);
    void RefreshDiary(bool Rebuild);
    void ResetLSDiaryFilters();
    // After a filter changed: the filters reset when none is left, the Filter caption bold while one is on, the
    // diary refreshed without rebuilding.
    void FiltersChanged();
    void CleanUp();
    void SaveLayout();
    void RestoreLayout();
    // The dataset of the selected line positioned on its record; nullptr (after the error trap) when it cannot be.
    TDataSet *GetSelectedRecordDataset();
    // The selected grid line; nullptr for none or the empty row.
    const LSDiaryLines::TDiaryLine *SelectedLine() const;
    // Is the line dated before the minimum rebuild date for a kind that may not change there?
    bool IsLocked(const LSDiaryLines::TDiaryLine &Line) const;
    void UpdateEditButton();
    void PrepareToolsMenu();
    void ShowRecordsOfSelectedDate();
    void FillDateList();
    void SelectDate(TDateTime Date);

    // ---- Commands
    void AddClick();
    void EditRecClick();
    void AddBeforeClick();
    void DeleteClick();
    void JobNotesClick();
    // Found stock (mode 0) or recoveries (mode 1) for a mob without stocking, then the diary at that date.
    void FoundStockClick(int Mode);
    void RebuildDiaryClick();
    // LSDiaryCommands.cpp: the Reports menu's day report, the activity filter, the stock numbers rebuild, mob
    // notes and Repeat / Copy.
    void TodaysEventsClick();
    void FilterActivitiesClick();
    void RebuildStockNumbersClick();
    void MobNotesClick();
    void CopyJobClick();
    void ConnectDiaryCommands();
    void DisplayOptionClick(QAction *Option, const QString &Key);
    void YearListClick();
    void CloseUpClick();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildMenus();
    void SetGridHeaders();
    void RunGuarded(const QString &Routine, const std::function<void()> &Step);
    // The wizard for a new livestock job at Date, with the panel disabled; true when a job was saved.
    bool RunNewJobWizard(TDateTime Date);
    QTreeWidgetItem *FFirstDateNode = nullptr;
};

namespace LSDiaryForm {
// The form, or nullptr before the first ShowLSDiary.
TLS_DiaryForm *Form();
// Shows the diary docked into the main window at Date (0: the last selected date, else today).
void ShowLSDiary(bool Embedded, TDateTime Date);
// Undocks and frees the form (program end, tests).
void FreeForm();
// The column count of the grid and the widths of the layout's first use (percent of the grid's width).
int ColumnCount(bool ShowCosts);
} // namespace LSDiaryForm
