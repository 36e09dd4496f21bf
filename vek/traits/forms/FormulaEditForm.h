#pragma once
// "Formula": builds a trait browser formula element by element from the operators, the browser's traits, weights,
// breed values and calculated columns and whole-number constants, checks it, and stores it with its name, comment,
// export name and the date its calculated column takes. "Average Function" asks how an average is taken; "Formula
// Date" decides the column's date.

#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/TraitFormulas.h"

#include <QStringList>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTextEdit;

class TfmFormulaEdit : public T_KeyForm {
    Q_OBJECT
public:
    // FormulaID -1 starts a new formula; the browser's field names give the operands that can be inserted.
    TfmFormulaEdit(int FormulaID, const QStringList &BrowserFields, QWidget *Parent = nullptr);

    QLabel *pnlTitle;
    QLineEdit *edtName, *edtExportName;
    QPlainTextEdit *memComment;
    QTextEdit *redtFormula;
    QPushButton *btnAverage, *btnSum, *btnMultiply, *btnDivide, *btnSubtract, *btnAdd, *btnOpen, *btnClose;
    QPushButton *btnTrait, *btnWeight, *btnCalc, *btnConstant, *btnDate, *btnBV;
    QPushButton *btnValidate, *btnClear, *btnDelete, *btnMoveLeft, *btnMoveRight, *btnOK, *btnCancel;
    QMenu *pmTraits, *pmCalcs, *pmBVs;

    TraitFormulas::TStoredFormula &Stored() { return FStored; }
    void Insert(TraitFormulas::TElement Element);
    void InsertOperator(int Type);
    void AskConstant();
    void MoveLeft();
    void MoveRight();
    void DeleteElement();
    void ClearFormula();
    // The buttons pressed down or raised.
    void AverageToggled(bool Down);
    void SumToggled(bool Down);
    void EditDate();
    // The check's message box; True when there was nothing to say.
    bool Validate();
    // OK's checks; True when the editor may close.
    bool CheckOK();

protected:
    void keyPressEvent(QKeyEvent *Event) override;

private:
    void FillInsertMenus(const QStringList &BrowserFields);
    void Redraw();
    TraitFormulas::TStoredFormula FStored;
    QString FOpeningName;
};

class TfmFormulaFunc : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmFormulaFunc(QWidget *Parent = nullptr);
    QCheckBox *chkDailyVariance, *chkWeightedAverage;
    QPushButton *btnOK, *btnCancel;
};

class TfmFormulaDate : public T_KeyForm {
    Q_OBJECT
public:
    TfmFormulaDate(const std::vector<TraitFormulas::TElement> &Elements, const TFormulaDateDef &Date,
                   QWidget *Parent = nullptr);
    QRadioButton *rbNone, *rbFixed, *rbCalculated;
    QDateEdit *dtpDate;
    QSpinBox *spnInterval;
    QComboBox *cbxIntervalType, *cbxBeforeAfter, *cbxFirstLast;
    QListWidget *lbxFields;
    QPushButton *btnOK, *btnCancel;
    // The distinct trait, weight and formula operands of the list, in order.
    QList<TraitFormulas::TElement> Fields;
    // OK's check and the record; False while a calculated date has no field.
    bool Accept(TFormulaDateDef &Date);

private:
    void UpdateControls();
};

namespace FormulaEditForm {

// Edits the formula (FormulaID -1: a new one) and stores it on OK; Name then holds its trimmed name.
bool EditFormula(int FormulaID, QString &Name, const QStringList &BrowserFields);
bool AskAverageOptions(bool &DailyVariance, bool &WeightedAverage);
bool EditFormulaDate(const std::vector<TraitFormulas::TElement> &Elements, TFormulaDateDef &Date);

} // namespace FormulaEditForm
