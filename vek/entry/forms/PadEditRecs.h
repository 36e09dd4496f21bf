#pragma once
// The job editor ("Editing Existing Activity..."): one recorded or planned job of the paddock diary opened for
// change, or converted into another kind of record. It hosts the activity wizard's entry pages, one per record
// table of the job plus one per activity of the job's operation it does not have yet, shows them one at a time
// under a date strip, and saves them in one transaction: the old rows of each page are deleted and the page posts
// its work rows again. With "Apply changes" unticked one area of the job is split off into a job of its own.

#include "platform/rtl/SysUtils.h"
#include "vek/db/DataChanges.h"
#include "vek/db/RecsIDs.h"
#include "vek/entry/forms/PadEditJob.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QVBoxLayout;
class TAreaList;
class TDataSet;
class TDiaryGridRowInfo;
class TMultiPanelForm;
class TovDBDateEdit;
class TovWizardPanel;
class TStringList;
class TwwDBSpinEdit;

// One hosted page.
struct TPanelForm {
    QPointer<QWidget> Form;
    TovWizardPanel *WizPanel = nullptr;
    PadEditJob::TJobPage Page;
    TDataSet *NewRecs = nullptr;
    TMultiPanelForm *MultiPanel() const;
};

class TPadEditRecsForm : public QDialog {
    Q_OBJECT
public:
    explicit TPadEditRecsForm(QWidget *Parent = nullptr);
    ~TPadEditRecsForm() override;

    QPushButton *Save, *Cancel, *btnHelp, *ShowAreas, *EditJobNotes, *btnNext, *btnPrevious, *DoNow;
    QCheckBox *cbApply, *cbxRecheck;
    QLabel *Label1, *lblJobDateEd, *lblSeasonEd, *lblSeasonEd2, *lblWithinEd, *lbldaysEd, *PanelTitle;
    QWidget *pnlDates, *Container;
    TovDBDateEdit *edJobDate, *edRecheckDate;
    QComboBox *edBudgetDates;
    TwwDBSpinEdit *edRecDays;
    QTextEdit *LinkedDocuments;

    std::vector<std::unique_ptr<TPanelForm>> Panels;
    int CurrentPanel = 0;
    dbRecs::TRecsIDSet JobTables;
    PadEditJob::TJobRow RowInfo;
    QString JobWhere;
    QList<int> DataLinkIDs;
    std::unique_ptr<TAreaList> SavedAreas;
    double OriginalTotalArea = 0;
    QString CurrentAreaCaption;
    double CurrentAreaWorked = 0;
    TDateTime LoadedJobDate = 0;
    int HelpContext = 0;
    bool Activated = false, MovingForward = false, MovingBack = false, Saving = false;

    bool CreateFormPanels(int &OperationID);
    void DestroyFormPanels();
    void ShowPanel(int Index);
    void UpdateNavigationButtons();
    void ArrangeForSinglePanel();
    bool PrepareFormsForEditing();
    // The job's chosen vine rows into the work copies and their totals into the job; a single area picked by rows
    // alone (an observation or estimate) takes the rows' area.
    void LoadJobRows();
    // The page of the first panel of the activity; nullptr when none.
    QWidget *FindPanelForm(int ActivityID) const;

    // ---- Dates and areas
    void ArrangeDateControls(bool Fill);
    void SetCurrentArea();
    void UpdateApplyCheckBox(bool Tick);
    void UpdateWorkTablesForAreaChange(bool FromAreaDialog, double Factor, double Divisor = 1);
    void cbApplyClick();
    void ShowAreasClick();
    void edJobDateChange();
    void edRecDaysChange();
    void edBudgetDatesChange();
    void cbxRecheckClick();

    // ---- Saving
    void SaveClick();
    bool SavePanelFormData();
    void RemoveOtherAreas();

    void CancelClick();
    void EditJobNotesClick();
    bool ApplyToAll() const;

protected:
    void keyReleaseEvent(QKeyEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void reject() override;

private:
    // The views wait for the edited job while the editor is open.
    std::optional<DataChanges::THold> FChangesHold;
    QVBoxLayout *m_ContainerLayout;
    bool m_Handlers = true;
    void Fire(TPanelForm &P, const char *Event, QObject *Sender);
};

namespace PadEditRecs {

// The open editor; nullptr while none is open.
extern TPadEditRecsForm *PadEditRecsForm;

// Opens the editor on the row, or on the dataset's current row (the dataset's name is its record table); true
// when the job was saved. Raises when the row has no job number or season.
bool ShowPadEdit(TDiaryGridRowInfo *Row, TDataSet *DataSet);
// The diary's entry: DateChanged when the saved job moved to another day.
bool EditJob(const TDiaryGridRowInfo &Row, bool &DateChanged);

// Fills the job editor's answers for the entry pages (apply to all, edited area, pages by activity).
void Register();

} // namespace PadEditRecs
