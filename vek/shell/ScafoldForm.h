#pragma once
// The main window: the menu bar through which every screen is reached, the toolbar, the status bar, the edition
// logos and the main panel in which the diary and map views dock. Created once by the start-up after Init
// succeeded; closing it ends the program. The window registers itself as Scafold::ScafoldForm() and as the data
// services' main form while it exists.
//
// Every menu item and toolbar button is a QAction named as in the form ("Selectaclient1", "FarmMap"). Choosing one
// runs the command registered for that name (Scafold::RegisterMenuCommand); a toolbar button without a command of
// its own runs the command of the menu item with the same handler. Without any command the user is told plainly
// that the item has none.

#include "vek/base/Scafold.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QProcess;
class QProgressBar;
class TProgress;
class QTimer;
class QToolBar;
class TOptionBox97;
namespace ProgramOptions {
struct TOptionInputs;
struct TProgramFlags;
} // namespace ProgramOptions
class TScafoldStatusBar;

class TScafoldForm : public QMainWindow, public TMainWindowHooks {
    Q_OBJECT
public:
    // FormCreate. With Show (the program's way) the window shows itself at the end, which runs FormShow and so
    // the option loading, the reminders and the default screen; tests may build it hidden.
    explicit TScafoldForm(QWidget *Parent = nullptr, bool Show = true);
    ~TScafoldForm() override;

    // ---- What the data services ask of the main window
    bool StatusBarShowing() const override;
    bool WindowShown() const override { return isVisible(); }
    void ShowStatusBarProgress(int Mode, int Value) override;
    void HideStatusBarProgress() override;
    void SetProgressCaption(const QString &Caption) override { ProgressCaption = Caption; }
    QString Caption() const override;
    void SetCaption(const QString &Caption) override;

    // ---- Components by their form names
    // A menu item, pop-up item or toolbar button; nullptr for an unknown name.
    QAction *Item(const QString &Name) const;
    // A pop-up menu of the window ("PopupMenu1", "HelpMenu", "UtilitiesMenu", "MeradoMenu", "GAPMenu", ...).
    QMenu *Popup(const QString &Name) const;
    // The names of all menu items and toolbar buttons.
    QStringList ItemNames() const;
    QStringList ToolbarButtonNames() const;
    QToolBar *ToolbarPanel() const { return FToolbar; }
    TScafoldStatusBar *StatusBar1() const { return FStatusBar; }
    QProgressBar *pgDDF() const { return FProgress; }
    // What database work reports to; pgDDF follows it.
    TProgress *DDFProgress() const { return FDDFProgress; }
    QLabel *VEKLogo1() const { return FLogo1; }
    QLabel *VEKLogo2() const { return FLogo2; }
    QLabel *DemoLabel() const { return FDemoLabel; }
    QLabel *EnterpriseLabel() const { return FEnterpriseLabel; }
    QLabel *KZQEnterpriseLabel() const { return FKZQEnterpriseLabel; }
    TOptionBox97 *OptionBox(const QString &Name) const;
    QTimer *QATimer() const { return FQATimer; }
    // The form's text list (0 to 42).
    static QString rsl(int Index);

    // ---- Commands
    // Runs the command of a menu item or toolbar button, without the rights check of RunUserCommand.
    // Sender is the item chosen (LastMenuCommand): the window's own item of that name, or a copy of it in another
    // window's menu.
    void RunMenuCommand(const QString &Name, QAction *Sender = nullptr);
    // What the user's click, key or shortcut runs: RunMenuCommand when the user's rights allow the item
    // (ProgramOptions::RightsAllow); the window's own calls (the backup on closing) go to RunMenuCommand itself.
    void RunUserCommand(const QString &Name, QAction *Sender = nullptr);

    // ---- Routines other parts of the program call
    void StopRunningTimers();
    void ReStartStoppedTimers();
    // The stopped-timers list ("Form.Timer" entries), or nullptr before the first stop.
    const QStringList *StoppedTimers() const { return FStoppedTimerNames.get(); }
    // A timer of another form to pause with the window's own (the livestock diary's message timer).
    void RegisterPausableTimer(const QString &EntryName, QTimer *Timer);
    void SetProgramOptions(bool AlsoLocalCompany);
    // The menu rules of the flags applied to the items (the last part of SetProgramOptions).
    void ApplyMenuRules(const ProgramOptions::TOptionInputs &In, const ProgramOptions::TProgramFlags &Flags,
                        bool AlsoLocalCompany = true);
    // The data-merging items' states, and the utilities pop-up copied again from the backup menu (CopyPopup false:
    // the caller copies it itself once its own changes are made).
    void SetDataMergeMenuItems(bool CopyPopup = true);
    // The cotton ginning items after the client's crops changed (the filter's refresh, the crop setup).
    void SetCottonMenuItems();
    void SetStaffHoursRecording(bool On);
    void AfterDatasetSwitch(int Options);
    void RefreshAfterClientSwitch(bool ShowReminders);
    void SetLogoLayouts();
    void ShowDefaultScreen(bool Open);
    void SaveToolbarLayout();
    void RestoreToolbarLayout();
    bool CheckPastureBudgets(bool Ask);
    void CheckFarmMapOpen(bool Open);
    void SetReportBudget(QAction *Sender);
    void ShowFarmFilterStatus();
    void SetStatusBarColours();
    void AppHint(const QString &Hint);

    // ---- Window state of the other parts
    QString ProgressCaption;
    bool SelectClientOnActivation = false;
    bool ClientChoiceSuppressed = false;

    // ---- The close sequence (also run by closeEvent)
    bool FormCloseQuery();
    void FormClose();

    // ---- The calculator this program started (the only one the window touches)
    QProcess *CalculatorProcess() const { return FCalculator; }
    void ShowCalculator();

Q_SIGNALS:
    // Another program was started from the window (the calculator program found on the system), by its path.
    void OutsideProgramStarted(const QString &Program);

public:

    // ---- Keys
    // FormKeyDown: True when the key was handled (and is not passed on).
    bool FormKeyDown(int Key, Qt::KeyboardModifiers Shift);

    void ApplicationEvents1Activate();

    // ---- Toolbar placement read back from the settings (corrected to the screen)
    struct TToolbarPlacement {
        bool Visible = true;
        int Dock = 1;
        int Left = 0;
        int Top = 0;
    };
    static TToolbarPlacement ToolbarPlacement(int ScreenWidth, int ScreenHeight, int ToolbarWidth, int ToolbarHeight);
    const TToolbarPlacement &LastToolbarPlacement() const { return FToolbarPlacement; }

    // ---- Logos: the edition picture form's name and its pictures
    static QString EditionPictureForm();
    static QPixmap EditionLogo(const QString &Form, int Index);

    // ---- The program's own folder of temporary report files, and their removal
    static QString TempReportFolder();
    static void RemoveTempReportFiles();

    // ---- The tables the livestock delete chord empties, in order
    static QStringList LivestockDeleteTables();

protected:
    bool event(QEvent *Event) override;
    void closeEvent(QCloseEvent *Event) override;
    void showEvent(QShowEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;
    void changeEvent(QEvent *Event) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildToolbar();
    void BuildStatusBar();
    void BuildLogos();
    void ConnectCommands();
    void FormShow();
    void SetScheme();
    void DeleteAllLivestockData();

    QHash<QString, QAction *> FItems;
    QHash<QString, QMenu *> FPopups;
    QHash<QString, TOptionBox97 *> FOptionBoxes;
    QStringList FButtonNames;
    QToolBar *FToolbar = nullptr;
    TScafoldStatusBar *FStatusBar = nullptr;
    QProgressBar *FProgress = nullptr;
    TProgress *FDDFProgress = nullptr;
    // The empty desk's logos and captions, hidden while a screen is docked over it (it would cover them in part).
    QWidget *FDesk = nullptr;
    void ShowDeskWhenUncovered();
    QLabel *FLogo1 = nullptr;
    QLabel *FLogo2 = nullptr;
    QLabel *FDemoLabel = nullptr;
    QLabel *FEnterpriseLabel = nullptr;
    QLabel *FKZQEnterpriseLabel = nullptr;
    QTimer *FQATimer = nullptr;
    QProcess *FCalculator = nullptr;
    QHash<QString, QPointer<QTimer>> FPausableTimers;
    std::unique_ptr<QStringList> FStoppedTimerNames;
    QList<QPointer<QTimer>> FStoppedTimers;
    TToolbarPlacement FToolbarPlacement;
    QString FLogoForm;
    bool FShown = false;
    bool FClosed = false;
};

// The main window, or nullptr.
TScafoldForm *ScafoldFormInstance();
