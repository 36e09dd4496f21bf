#pragma once
// "Group Add Trait(s)": one value, date and comment per column of a data-entry task, applied to every selected
// animal of those the register shows. In edit mode only records that already exist are changed.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/GroupTraits.h"
#include "vek/traits/TraitDefs.h"

#include <memory>
#include <vector>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

class TfmTraitsDataEntry : public T_KeyForm {
    Q_OBJECT
public:
    // Mode 0 add, 1 edit.
    explicit TfmTraitsDataEntry(int Mode, QWidget *Parent = nullptr);
    ~TfmTraitsDataEntry() override;

    QLabel *lblTitle, *lblNumber, *lblSelected;
    QListWidget *lbxAnimals;
    QPushButton *btnTools, *btnClose, *btnTraitsList, *btnToday, *btnApplyDate, *btnApply;
    QMenu *pmTools;
    QComboBox *cbxTaskList;
    QPlainTextEdit *mmComment;
    QDateEdit *dtpDate;
    QTableWidget *grdTraits;

    // Loads the task of that index (-1 none) with the records of every animal.
    void ChooseTask(int Index);
    // After a click in the animal list: the counts, and the grid from the one animal selected.
    void AnimalsSelected();
    // "To&day" and "Appl&y to All Trait(s)".
    void SetToday();
    void ApplyDateToAll();
    // Writes the grid's values to the selected animals; False when the range check refused.
    bool Apply();
    // "T&raits && Tasks List...": the setup window, then the task again by name, in the window's mode.
    void ShowTraitsList();
    bool Applied() const { return FApplied; }
    const std::vector<std::unique_ptr<TAnimalObj>> &Animals() const { return FAnimals; }
    const QList<TTraitObj> &Columns() const { return FColumns; }
    // The value editor of a grid row (a line edit or an editable combo box).
    QWidget *ValueEditor(int Row) const;
    QString ValueText(int Row) const;
    void SetValueText(int Row, const QString &Text);

private:
    void LoadTasks();
    void FillAnimalNames();
    void ResetRows();
    QString DateText(int Row) const;
    QLineEdit *CommentEdit(int Row) const;
    QDateEdit *DateEdit(int Row) const;
    int FMode;
    bool FApplied = false;
    std::vector<std::unique_ptr<TAnimalObj>> FAnimals;
    QList<TraitDefs::TTaskRow> FTasks;
    QList<TTraitObj> FColumns;
    TAnimalObj *FCurrentAnimal = nullptr;
};

namespace TraitsDataEntryForm {

// Shows the window modally; True when Apply ran at least once.
bool Execute(int Mode);

} // namespace TraitsDataEntryForm
