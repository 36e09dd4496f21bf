#pragma once
// The animal register window "Individual Animal Records": the animals of the chosen show item in a grid read from
// the user's work table, narrowed by the quick filter and sorted by the columns the user picks from the title menu;
// the current animal's Visual ID and status below; the count, selection, show and sort texts in the status bar.
// One instance lives for the program's run, its panel docked in the main window.

#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/GridColumns.h"
#include "vek/base/widgets/KeyForms.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QActionGroup;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTimer;
class TDBGrid;
class TIARDetailPages;
class TDataSource;
class TField;
class TovQuery;

class QListWidget;

// "Select Columns": the offered columns of the register's grid, ticked when shown. Visual ID stays ticked; the
// flag and its comment, and the fate and its date, are ticked together.
class TfmIARMainColumns : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmIARMainColumns(QWidget *Parent = nullptr);
    QListWidget *lbColumns;
    QPushButton *btnOK, *btnCancel, *btnSelectAll, *btnDeselectAll;
    // One entry per offered column: its field name and caption; ticked as given.
    void AddColumn(const QString &Field, const QString &Caption, bool Ticked);
    // The entries' fields and ticks.
    QList<QPair<QString, bool>> Ticks() const;
    void SetAll(bool Ticked);

private:
    void TickChanged(int Row);
    bool FApplying = false;
};

class TfmIARMain : public QWidget {
    Q_OBJECT
public:
    explicit TfmIARMain(QWidget *Parent = nullptr);
    ~TfmIARMain() override;

    QWidget *ParentPanel;
    QPushButton *btnClose, *btnHelp, *btnShowAnimals, *btnTools, *btnReports, *btnQuickFilterField,
        *btnAddTransaction, *btnHideDetails;
    QLineEdit *edQuickFilter;
    QMenu *pmShowAnimals, *pmTools, *pmReports, *pmQuickFilterField, *pmSort;
    QActionGroup *agShowAnimals;
    QAction *miDetachAnimals, *miGroupDeleteAnimals, *miViewOrphanedRecords, *miGroupEdit;
    QAction *miGroupAddTraits, *miGenerateBreedIndexes;
    QAction *miDeleteAnimal, *miResetAllFlags, *miHighlightQuarantined, *miSortAscending, *miSortDescending,
        *miNoSort;
    TDBGrid *grdAnimals;
    QSplitter *splDetails;
    QWidget *pnlDetails;
    QLabel *lblCurrentVID, *lblStatus;
    QTabWidget *pcDetails;
    TIARDetailPages *Pages;
    QList<QLabel *> StatusPanels;
    QTimer *tmQuickFilter;

    TovQuery *Query() const { return FQuery.get(); }
    // The show item of a Tag, or null.
    QAction *ShowItem(int Tag) const;
    QAction *GetCheckedShowItem() const;
    int GetShownAnimalCount() const;
    QString PanelText(int Panel) const;
    // The statement the animal list report takes: the view with the show's join and condition.
    QString ShowStatement() const { return FShowStatement; }
    QString QuickFilterCondition() const { return FQuickFilter; }
    const AnimalRegister::TSortList &SortList() const { return FSortList; }

    // Keep = false is a user's pick: the quick filter and the description go first.
    void ShowAnimals(QAction *Item, bool Keep);
    void ReShow() { ShowAnimals(GetCheckedShowItem(), true); }
    // The quick filter's timer: the condition from the field button and the text, then a re-show.
    void ApplyQuickFilter();
    // The field menu's choice (0 Visual ID ... 5 Electronic ID).
    void ChooseQuickFilterField(QAction *Item);
    // Sort menu Tag 1 ascending, 2 descending, 3 no sort on the field, then a re-show.
    void SortByField(const QString &Field, int Tag);
    // The current animal's row read again from the view, the grid staying on it.
    void RefreshCurrentAnimal();
    // The animals of a group operation (Mode 0 plain, 1 group delete, 2 detach) from the grid's selected rows, or
    // every shown animal of the mode's kind when none is selected; True when it fell back so.
    bool CollectSelectedAnimals(int Mode);
    // Group delete (GroupActions::gmDelete) or detach of the chosen animals, or of all shown when none is chosen;
    // the register shows its animals again when the window closed with OK.
    void RunGroupAction(int Mode);
    // The livestock wizard for the chosen animals (all shown when none is chosen) with the record kind, its activity
    // fixed to that kind when Fixed; the animals shown again and the chosen ones chosen again afterwards.
    void RunLivestockActivity(int RecordKind, bool Fixed);
    // The job in the livestock job editor (its record dataset filtered to the job); a pregnancy test job without a
    // record row offers to take the current animal out of it. The animals are shown again at the end.
    void EditLivestockJob(int OperationID, int JobNo);
    TAnimalList &SelectedAnimals() { return *FSelected; }
    // After an operation that did not fall back: the collected animals selected again, the cursor on the last.
    void RestoreSelection();
    void DeleteAnimal();
    // The single animal editor on the current animal (refused for another business unit's animal), the row read
    // again when saved; and adding one, the grid then on the new animal.
    void EditCurrentAnimal();
    void AddNewAnimal();
    void ResetAllFlags();
    void ToggleDetails();
    // Up to date with the client: a re-show when it changed since the last set-up.
    void SetUp();
    // Writes the "IAR_" rows of the fields (width, visibility, position).
    void SaveColumnSettings();
    // The grid's column widths into the fields.
    void SyncColumnWidths();
    // The column chooser; the ticks are applied (and stored) after OK and after Cancel; True for OK.
    bool ChooseColumns();
    void UpdateSelectedCount();
    bool TransferredOutView() const { return FTransferredOutView; }

    // The Reports menu's entries come with their report screens: each adds its item here (Name "miDetailsReport"
    // for the details report of the current page). An item that needs animals is enabled only while some are
    // shown. The button is shown once the menu has an entry.
    QAction *AddReportItem(const QString &Name, const QString &Caption, bool NeedsAnimals,
                           std::function<void()> Run);
    // The details report item follows the active page: its caption and whether it is offered.
    void UpdateDetailsReportItem(const QString &PageCaption, bool Offered);

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void BuildWorkTableAndOpen(const QString &Condition, const QString &Join);
    void ApplyColumnSettings();
    // The layout kept for the fields, given to them again after every open (the query makes its fields anew).
    void ApplyLayout();
    void SetFieldTexts();
    void UpdateSortCaptions();
    void AfterScroll();
    void PrepareToolsMenu();
    void PrepareReportsMenu();
    void ShowTitleMenu(const QPoint &At);

    struct TFieldLayout {
        QString Caption;
        int Width = 0;
        bool Visible = false;
        int Tag = 0, Position = 0;
    };
    // The fields' layout as it stands, kept for the next open.
    void TakeLayout();
    // The grid's columns in their shown order with their titles and widths in characters.
    QList<GridColumns::TGridColumn> GridColumnsShown() const;
    QHash<QString, TFieldLayout> FLayout;
    QPointer<TDBGrid> FGrid;
    std::unique_ptr<TAnimalList> FSelected;
    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
    AnimalRegister::TSortList FSortList;
    QString FShowCondition, FShowStatement, FShowDescription, FQuickFilter, FTitleField;
    int FClientSnapshot = 0;
    bool FReShowing = false, FSettingsApplied = false, FSettingsSaved = false, FTransferredOutView = false;
};

namespace IARMainForm {

// The window, made on first use and kept for the program's run.
TfmIARMain *Window();
// Docks the window in the main window (Embedded) and brings it up to date; nothing while the main window is
// disabled. The main window is disabled meanwhile and enabled again on every path.
void ShowAnimalRegister(bool Embedded);
// The window when it exists.
TfmIARMain *Instance();

} // namespace IARMainForm
