#pragma once
// The small dialog that asks for one value: a list item of a trait, a constant of a breed index, a value of a
// formula.

#include "vek/base/widgets/KeyForms.h"

class QLabel;
class QPushButton;
class TRightEdit;

class TfmInputDialog : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmInputDialog(QWidget *Parent = nullptr);
    QLabel *pnlTitle, *lblPrompt;
    TRightEdit *edtValue;
    QPushButton *btnOK, *btnCancel;
};

namespace InputDialog {

// Edit types: 0 text, 1 whole number, 2 decimal number with 2 decimals, 3 letters A to Z. True and the edit's text
// in Value after OK; False and Value unchanged otherwise.
bool InputValueDialog(const QString &Caption, const QString &Title, const QString &Prompt, int EditType,
                      QString &Value, bool AllowNegative);

} // namespace InputDialog
