#pragma once
// "Individual Animal Traits, Tasks and Weights": the client's trait, task, weight type, breed value and breed
// index definitions listed with their details, added, edited and deleted, and the register's columns.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitDefs.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class TLifetimePage;

class TfmSetup : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmSetup(QWidget *Parent = nullptr);
    ~TfmSetup() override;

    QTabWidget *pgcSetup;
    QPushButton *btnHelp, *btnClose, *btnClientTraits, *btnTools;
    QMenu *mnuTools;
    QAction *miMergeTraits, *miMergeWeights;
    // Traits.
    QListWidget *molTraits;
    QComboBox *cbxSort;
    QCheckBox *chkShowAll;
    QLabel *pnlTraitTitle, *lblSystemTrait, *lblRange, *lblListItems, *lblDecimalPlaces, *lblUnit;
    QLineEdit *edtShortName, *edtType, *edtCreateType, *edtDecimalPlaces, *edtUnit, *edtExportName;
    QPlainTextEdit *mmComment;
    QListWidget *lbxListItems;
    QCheckBox *chkLambPlan, *chkBreedPlan, *chkCurrent, *chkNotDeletable, *chkValidate;
    QPushButton *btnAddTrait, *btnEditTrait, *btnDeleteTrait;
    // Tasks.
    QListWidget *molTasks;
    QLabel *pnlTaskTitle;
    QPlainTextEdit *mmTaskComment;
    QTableWidget *grdTaskTraits;
    QPushButton *btnAddTask, *btnEditTask, *btnDeleteTask;
    // Weight types.
    QTableWidget *grdWeights;
    QPushButton *btnAddWeight, *btnEditWeight, *btnDeleteWeight;
    // Breed values and indexes.
    QListWidget *molBreedValues, *molBreedIndexes;
    QLabel *lblBreedValue, *lblBreedIndex;
    QPushButton *btnDeleteBreedValue, *btnDeleteBreedIndex;
    QPushButton *btnAddBreedValue = nullptr, *btnEditBreedValue = nullptr, *btnAddBreedIndex = nullptr,
                *btnEditBreedIndex = nullptr;
    TLifetimePage *pgLifetime;

    void PageChanged();
    // The trait outline filled again, that name selected (or the first) and its details shown.
    void FillTraits(const QString &Select);
    void ShowTrait();
    void AddTrait();
    void EditTrait();
    void DeleteTrait();
    void FillTasks(const QString &Select);
    void ShowTask();
    void AddTask();
    void EditTask();
    void DeleteTask();
    void FillWeights(const QString &Select);
    void AddWeight();
    void EditWeight();
    void DeleteWeight();
    void FillBreedValues(int Select);
    void ShowBreedValue();
    void DeleteBreedValue();
    // The breed value editor; the list then shows the one saved.
    void AddBreedValue();
    void EditBreedValue();
    void FillBreedIndexes(int Select);
    void ShowBreedIndex();
    void DeleteBreedIndex();
    void AddBreedIndex();
    void EditBreedIndex();
    void ClientTraits();
    int CurrentTraitID() const;
    int CurrentTaskID() const;
    int CurrentWeightID() const;

private:
    QStringList FHidden;
    bool FCreating = true, FFresh = false, FShowAllAtOpening = false;
    std::vector<std::unique_ptr<TBVObj>> FBreedValues, FBreedIndexes;
};

namespace SetupForm {

// Opens the window on that page (0 traits, 1 tasks, 2 weights, 3 breed values, 4 breed indexes, 5 lifetime traits).
void ShowSATraitsSetup(int Page);

} // namespace SetupForm
