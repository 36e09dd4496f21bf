#pragma once
// "Copy Activities": copies chosen activity records onto areas picked anew, as new actual jobs at a new date and
// season, as more records of the current budget, or into a chosen budget with the dates moved into its season
// and periods. Each copy is a new row of the record's table with a new job number, the target area's paddock,
// crop code and area, and costs scaled to the new area. The whole copy is written in one transaction.

#include "platform/rtl/SysUtils.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/forms/CopyInfo.h"
#include "vek/records/forms/DiaryGrid.h"
#include "vek/base/widgets/KeyForms.h"

#include <QList>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;
class TStringGrid;
class TovDBDateEdit;
class TwwDBSpinEdit;

class TPadCopyForm : public T_KeyForm {
    Q_OBJECT
public:
    enum TCopyMode { cmActuals, cmWithinBudget, cmToBudget };

    explicit TPadCopyForm(QWidget *Parent = nullptr);
    ~TPadCopyForm() override;

    QLabel *paTitle;
    QWidget *paBudget, *paActivities, *paDate, *paAreas, *paOptions, *paApply;
    QLabel *lblStepBudget, *lblStepActivities, *lblStepDate, *lblStepAreas, *lblStepOptions, *lblStepApply;
    QComboBox *cbBudgets;
    QPushButton *btnBudgetNew, *btnEditBudget;
    QLabel *lblTimings;
    QComboBox *cbTimings;
    TStringGrid *ActivityGrid;
    QPushButton *SelectAll, *Invert, *btnInfo;
    TovDBDateEdit *edTheDate;
    TwwDBSpinEdit *edSeason;
    QPushButton *ChooseAreas;
    QListWidget *lbAreas;
    QLabel *lblSowingNote;
    QCheckBox *cbxLink, *cbxRelocate;
    QLabel *lblLinkInfo;
    QPushButton *btnApply, *btnClose, *btnHelp;

    // Takes the caller's items (they stay the caller's), flags (1: the grid shows a date column) and paddock, the
    // source season; lays the form out for the mode of the current PABR state. False when there is nothing to copy
    // (the note has been shown).
    bool Prepare(const TCopyInfoList &Items, const QString &Season, quint8 Flags, int PdkID);

    TCopyMode Mode() const { return FMode; }
    // The items listed in the grid, top to bottom, and those selected.
    QList<const TCopyInfo *> ListedItems() const;
    const QList<const TCopyInfo *> &SelectedItems() const { return FSelected; }
    const TAreaList &TargetAreas() const { return FAreas; }
    int ChosenBudgetID() const;
    int TargetSeason() const { return FTargetSeason; }

    // Handlers, as the controls fire them.
    void edTheDateChange();
    void ChooseAreasClick();
    void btnApplyClick();
    void ActivityGridMouseDown(int Row);
    void ActivityGridKeyPress(QChar Key);
    void SelectAllClick();
    void InvertClick();
    void cbBudgetsChange();
    void btnBudgetNewClick(bool Edit);
    void btnInfoClick();
    void FormResize();
    // Enables Apply, the area choice and the budget edit from the state.
    void UpdateEnabling();

protected:
    void resizeEvent(QResizeEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void FillCopyItems();
    void ToggleItem(const TCopyInfo *Item);
    void SetStepNumbers();
    void FillTimings();
    void ShowAreas();
    bool DateValid() const;
    bool Apply();

    TCopyMode FMode = cmActuals;
    TCopyInfoList FItems;
    QList<const TCopyInfo *> FSelected;
    TAreaList FAreas;
    PadGlobals::TJobBandList FBands;
    quint8 FFlags = 0;
    int FPdkID = -1;
    int FSourceSeason = 1900;
    int FTargetSeason = 1900;
    TDateTime FFirstPeriod = 0, FLastPeriod = 0;
    bool FMonthly = true;
    QString FAreasSeason;
};

namespace PadCopy {

// Where the calling view moves after a copy with "Relocate current view to copied Activities?" ticked: the last
// copied record's farm, paddock, activity, record kind, date and season. Valid only after such a copy.
struct TCopyTarget {
    bool Valid = false;
    int FarmID = -1;
    int PdkID = -1;
    int ActivityID = 0;
    int RecsID = 0;
    TDateTime Date = 0;
    QString Season;
};
TCopyTarget &LastCopyTarget();

// Shows the copy screen for the caller's items; true when a copy was applied. Flags: 1 the date column.
bool ShowCopyActivities(const TCopyInfoList &Items, const QString &Season, quint8 Flags, int PdkID);

// The area page over the job context (AreaPanel::ShowAreasDialog unless replaced); tests script it
// (Registry::Entry<TChooseAreasHook>()).
struct TChooseAreasHook : std::function<bool(int Options)> {
    using std::function<bool(int Options)>::function;
};
// The budget dialog (Registry::Entry<TBudgetDialogHook>()): BudgetID -999 adds a budget (its ID handed back), any
// other value edits that one; true on OK. Until the budget screen is wired in, a note says it is not available.
struct TBudgetDialogHook : std::function<bool(int &BudgetID)> {
    using std::function<bool(int &BudgetID)>::function;
};

// A copy's date in a budget: moved by Timing periods (whole months, or 7 days per week), into the year moved by
// YearShift with month and day kept (29 February becomes 28 February in a year without it), to the start of its
// budget period, then kept within First and Last.
TDateTime BudgetCopyDate(TDateTime Source, int Timing, bool Monthly, int YearShift, TDateTime First, TDateTime Last);

} // namespace PadCopy
