#pragma once
// "Task": adds or edits a data-entry task, an ordered set of traits and weight types recorded together.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitDefs.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TRightEdit;

class TfmTaskEdit : public T_KeyForm {
    Q_OBJECT
public:
    // TaskID 0 adds a task.
    explicit TfmTaskEdit(int TaskID, QWidget *Parent = nullptr);
    QLabel *pnlTitle;
    TRightEdit *edtTaskName;
    QPlainTextEdit *mmComment;
    QTableWidget *grdAvailable, *grdChosen;
    QPushButton *btnAddSelected, *btnAddAll, *btnRemoveSelected, *btnRemoveAll, *btnUp, *btnDown, *btnAddTrait,
        *btnEditTrait, *btnOK, *btnCancel;

    QList<TraitDefs::TTaskEntry> Entries(QTableWidget *Grid) const;
    void FillAvailable();
    // Moves the selected row (or, with All, every row) from one grid to the end of the other.
    void Move(QTableWidget *From, QTableWidget *To, bool All);
    // Swaps the selected chosen row with the one above (-1) or below (1).
    void Shift(int By);
    void AddTrait();
    void EditTrait();
    void SetButtons();
    bool CheckOK();

private:
    QString FNameAtOpening;
    QStringList FHidden;
};

namespace TaskEditForm {

// Writes the task's entries into a two-column grid: name, and the type in words or "Weight".
void FillTaskTraitsGrid(QTableWidget *Grid, int TaskID);
// Shows the dialog; on OK saves the task, sets Name and answers True.
bool AddTaskItem(QString &Name);
bool EditTaskItem(int TaskID, QString &Name);

} // namespace TaskEditForm
