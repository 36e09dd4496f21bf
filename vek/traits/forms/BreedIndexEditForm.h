#pragma once
// "Breed Index": adds or edits a breed index: the descriptive fields on "Details", and on "Calculation" a formula
// built element by element from operators, the breed values that fit the index's breeds and sex, and constants,
// with its syntax check.

#include "vek/animals/BreedValueObjects.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/traits/BreedIndexDefs.h"

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TBreedFields;

class TfmBreedIndex : public T_KeyForm {
    Q_OBJECT
public:
    // BreedIndex: the index edited (its breeds as they stood), or a fresh one with ID -1 (added).
    TfmBreedIndex(bool Add, TBVObj &BreedIndex, QWidget *Parent = nullptr);
    QLabel *pnlTitle;
    QTabWidget *pgcPages;
    TBreedFields *Fields;
    QPushButton *btnAdd, *btnSubtract, *btnMultiply, *btnDivide, *btnLeft, *btnRight;
    QPushButton *btnBreedValue, *btnConstant, *btnValidate, *btnClear, *btnDelete, *btnMoveLeft, *btnMoveRight;
    QMenu *pmBreedValues;
    QTextEdit *redtFormula;
    QPushButton *btnOK, *btnCancel;

    BreedIndexDefs::TFormula &Formula() { return FFormula; }
    void Insert(int Kind, int Value = -1, const QString &Text = QString());
    void AskConstant();
    void MoveLeft();
    void MoveRight();
    void DeleteElement();
    void ClearFormula();
    // The syntax check; not silent, a passing formula says so.
    bool CheckFormula(bool Silent);
    bool CheckBreedsAndSex();
    // The breed value menu for the ticked breeds and the sex.
    void FillBreedValueMenu();
    // The checks and the save of OK in their order; True when the dialog may close.
    bool CheckOK();

private:
    void Redraw();
    bool FAdd;
    TBVObj &FBreedIndex;
    BreedIndexDefs::TFormula FFormula;
};

namespace BreedIndexEditForm {

bool AddBreedIndex(int &BreedIndexID);
bool EditBreedIndex(TBVObj &BreedIndex);

} // namespace BreedIndexEditForm
