/*
 * Builds a small modal form around one typed edit and runs it for a single value. InputValueDialog
 * creates the form for one call, sets up the edit from the type number before showing it, and
 * copies the text back only when the form closes with OK's result code.
 */
#include "vek/traits/forms/InputDialog.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/forms/RegisterFormUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmInputDialog::TfmInputDialog(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("fmInputDialog"));
    pnlTitle = new QLabel(this);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setAutoFillBackground(true);
    pnlTitle->setStyleSheet(QStringLiteral("background-color: #ffff80; padding: 6px;"));
    RegisterFormUtils::MakeTitle(pnlTitle);
    lblPrompt = new QLabel(this);
    edtValue = new TRightEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    lblPrompt->setBuddy(edtValue);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    auto *row = new QHBoxLayout;
    row->addWidget(lblPrompt);
    row->addWidget(edtValue, 1);
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(360, 130);
    // InputValueDialog tests these result codes: 1 is accepted, and Cancel's 2 counts as not
    // accepted, like any other code.
    connect(btnOK, &QPushButton::clicked, this, [this] { done(1); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

namespace InputDialog {

bool InputValueDialog(const QString &Caption, const QString &Title, const QString &Prompt, int EditType,
                      QString &Value, bool AllowNegative)
{
    TfmInputDialog form;
    form.setWindowTitle(Caption);
    form.pnlTitle->setText(Title);
    form.lblPrompt->setText(Prompt);
    const tedtType types[] = {edtString, edtInteger, edtFloat, edtAtoZ};
    // A type number outside 0 to 3 falls back to text: 7 picks types[0], and the checks below then
    // leave it left-aligned with no precision set.
    form.edtValue->SetedtType(types[EditType >= 0 && EditType <= 3 ? EditType : 0]);
    if (EditType == 2)
        form.edtValue->SetPrecision(2);
    form.edtValue->SetNegs(AllowNegative);
    form.edtValue->SetedtAlign(EditType == 1 || EditType == 2 ? edtRight : edtLeft);
    // The numeric types start from a parsed number, so an empty or unreadable Value such as "abc"
    // opens as 0. The text types take the string as it is.
    if (EditType == 1 || EditType == 2)
        form.edtValue->SetValue(Value.toDouble());
    else
        form.edtValue->SetDefaultText(Value);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Value = form.edtValue->text();
    return true;
}

} // namespace InputDialog
