#pragma once
// "Add Calculated Field": chooses (or creates, edits, deletes) a formula and associates each of its operands with
// one or more of the trait browser's columns; the browser then adds the calculated column.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/CalculatedColumns.h"

#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTextEdit;
class TDataSet;

class TfmFormulaApply : public T_KeyForm {
    Q_OBJECT
public:
    // The browser's field names (the visual ID first) and their titles.
    TfmFormulaApply(const QStringList &Fields, const QStringList &Labels, QWidget *Parent = nullptr);

    QListWidget *lbxFormulas;
    QPushButton *btnNew, *btnEdit, *btnDelete;
    QWidget *pnlApply;
    QTextEdit *redtFormula;
    QPushButton *btnPrevious, *btnNext;
    // The current operand's candidates as column titles.
    QTableWidget *grdFields;
    QPushButton *btnOk, *btnCancel;

    void FillFormulas(const QString &Choose = QString());
    // Loads the chosen formula and, when its operands are found (or the user goes on without them), shows them.
    void ChooseFormula();
    void NewFormula();
    void EditFormula();
    void DeleteFormula();
    void StepOperand(int By);
    // A click on a candidate's title.
    void CandidateClick(int Column);
    // OK's checks; the formula object filled when they pass.
    bool CheckOk(CalculatedColumns::TFormulaObj &Formula);

    int FormulaID() const;
    QList<CalculatedColumns::TAssociation> Associations;
    int Current = 0;
    QStringList Candidates;

private:
    void ShowOperand();
    QStringList FFields, FLabels;
    TraitFormulas::TStoredFormula FStored;
};

namespace FormulaApplyForm {

// Clears the formula and runs the dialog over the browser's query; True after OK with the formula filled.
bool ApplyFormula(CalculatedColumns::TFormulaObj &Formula, TDataSet *BrowserQuery);

} // namespace FormulaApplyForm
