#pragma once
// The wizard framework of the activity wizards: a caller's first page plus one page form per activity,
// shown in order in one modal window ("Add Activity Wizard"), posted together on Finish.

#include "lib/ovglob/GlobalTools.h"
#include "platform/rtl/SysUtils.h"

#include <QDialog>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QPushButton;
class QVBoxLayout;
class TWizardForm;

// Event types; the first argument is always the sender.
using TWizardNotifyEvent = std::function<void(QObject *sender)>;
using TWizardCreateFormEvent = std::function<void(QObject *sender, int activityID, QWidget *&form)>;
using TOnBuildListEvent = std::function<void(QObject *sender, QList<int> &list)>;
using TOnPanelCanChangeEvent = std::function<void(QObject *sender, bool &forwards, bool &backwards)>;
using TOnPanelCanFinish = std::function<void(QObject *sender, bool &canFinish)>;
using TOnPanelAbortEvent = std::function<void(QObject *sender, bool &hasUnsavedData)>;
using TOnAfterPostEvent = std::function<void(QObject *sender, bool success, bool closeDBOnError)>;
using TOnPostErrorEvent = std::function<void(QObject *sender, const Exception &e, bool &closeDBOnError)>;

enum TBorderIcon { biSystemMenu = 1, biMinimize = 2, biMaximize = 4, biHelp = 8 };
using TBorderIcons = int;
enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// Dropped on the first page form under the name "ovWizardGlobal1"; configures the wizard.
class TovWizardGlobal : public QObject {
    Q_OBJECT
public:
    explicit TovWizardGlobal(QObject *owner = nullptr);

    bool MultiPass = false;
    QString CommitCaption = QStringLiteral("Finish");
    QString WindowCaption;
    TWizardNotifyEvent OnStart;
    TOnPanelCanFinish OnCanFinish; // kept for the pages; the framework never fires it
    TWizardNotifyEvent OnFinish;
    TWizardCreateFormEvent OnCreateForm;
    TOnBuildListEvent OnBuildActivityList;
    TWizardNotifyEvent OnBeforePost;
    TOnAfterPostEvent OnAfterPost;
    TWizardNotifyEvent OnUserButtonClick;
    TWizardNotifyEvent OnBeforeChange;
    TWizardNotifyEvent OnAfterChange;
    QString UserButtonCaption;
    bool UserButtonVisible = false;
    bool UserButtonEnabled() const { return FUserButtonEnabled; }
    void SetUserButtonEnabled(bool value);
    int Width = 800;
    int Height = 600;
    TBorderIcons BorderIcons = 0;
    TFormBorderStyle BorderStyle = bsDialog;
    QString HelpCaption = QStringLiteral("Help (F1)");
    QString PreviousCaption = QStringLiteral("Back (F5)");
    QString NextCaption = QStringLiteral("Next (F8)");
    QString CancelCaption = QStringLiteral("Cancel");

private:
    bool FUserButtonEnabled = false;
};

// The page panel every page form (and the first page) carries; it moves into the wizard while shown.
class TovWizardPanel : public TovCustomPanel {
    Q_OBJECT
public:
    explicit TovWizardPanel(QWidget *parent = nullptr);

    TOnPanelCanFinish OnCanFinish;
    TOnPanelCanChangeEvent OnCanChange;
    TWizardNotifyEvent OnCreate;
    TWizardNotifyEvent OnDestroy;
    TWizardNotifyEvent OnActivate;
    TOnPanelAbortEvent OnAbort; // kept for the pages; the framework never fires it
    TWizardNotifyEvent OnEntry;
    TWizardNotifyEvent OnExit;
    // Fired by Next before the next page is chosen: the page may still change the entries after its own, and
    // raising stops the move.
    TWizardNotifyEvent OnBeforeNext;
    TWizardNotifyEvent OnNew;
    TWizardNotifyEvent OnBeforePost;
    TWizardNotifyEvent OnPost;
    TWizardNotifyEvent OnAfterPost;
    TOnPostErrorEvent OnPostError;
    TWizardNotifyEvent OnCancel;
};

// One entry of the running wizard's activity list, in page order.
class TActivity {
public:
    TActivity() = default;
    QPointer<QWidget> Form;
    QPointer<TovWizardPanel> Panel;
    quint16 ActivityID = 0;
    bool Enabled = true;
    bool Skip = false;
};

// The cache entry of one created page, kept across rebuilds of the activity list.
class TPanelInfo {
public:
    quint16 ActivityID = 0;
    QPointer<QWidget> Form;
    QPointer<TovWizardPanel> Panel;
    bool Entered = false;
};

class TWizardForm : public QDialog {
    Q_OBJECT
public:
    explicit TWizardForm(QWidget *parent = nullptr);
    ~TWizardForm() override;

    TovPanel *WizActionsPanel;
    QPushButton *Help;
    QPushButton *UserButton;
    QPushButton *Previous;
    QPushButton *Next;
    QPushButton *Commit;
    QPushButton *Cancel;
    TovPanel *Container;
    TovGlobalForm *ovGlobalForm1;

    TovWizardGlobal *WizardGlobal = nullptr;
    QPointer<QWidget> FirstPage;
    QList<int> ActivityIDs;
    std::vector<std::unique_ptr<TActivity>> Activities;
    std::vector<std::unique_ptr<TPanelInfo>> PanelInfos;
    int CurrentPosition = 0;
    TActivity *CurrentActivity = nullptr;
    QPointer<QWidget> CurrentForm;
    QPointer<TovWizardPanel> CurrentPanel;
    bool MovingForwards = false;
    bool CanFinish = false;
    bool Committed = false;
    bool MultiPass = false;
    bool InCommit = false;

    void AdvanceWizardPanel(int position);
    // The page list edited from a page: entries from index Index on removed (the current page's entry is kept), and
    // an entry added at the end; a skipped entry is passed over by Next and Back.
    void RemoveActivitiesFrom(int Index);
    TActivity *AddActivity(int ActivityID, bool Skip);
    // An entry put at Index of the list (clipped to the entries after the current page's), and every entry of an ID
    // after the current page's taken out.
    TActivity *InsertActivity(int Index, int ActivityID);
    void RemoveActivity(int ActivityID);
    void SetButtonStatus();
    QWidget *GetActivityForm(int activityID);
    void CreateActivityFormForActivityID(int activityID);

    // The handlers; callable directly (they raise), while the buttons and keys report errors instead.
    void PreviousClick();
    void NextClick();
    void CommitClick();
    void CancelClick();
    void HelpClick();
    void UserButtonClick();

    // The close box and Escape ask as Cancel does.
    void reject() override;

    // Asked by Cancel (the close box and Escape too) before the wizard is closed, except by its own commit: false
    // keeps it open. The program asks there whether to save the entries made.
    std::function<bool()> OnCloseQuery;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVBoxLayout *FContainerLayout;
    bool FCancelled = false;

    TPanelInfo *FindPanelInfo(quint16 id);
    TPanelInfo *AddPanelInfo(quint16 id);
    void SwitchPage(QWidget *target, int position, TActivity *targetActivity);
    void PreparePanel(QWidget *form, TovWizardPanel *&panel, bool fireCreate);
    void Guarded(const std::function<void()> &step);
    bool FormKeyUp(int key);
};

namespace ovWizard {

// The running wizard; null when none runs.
extern TWizardForm *WizardForm;

bool ShowWizard(QWidget *firstPage);
TovWizardPanel *FindWizPanel(QWidget *form);
void GetControlStates(QWidget *control);
void SetControlStates();
void FreeControlDataList();

} // namespace ovWizard
