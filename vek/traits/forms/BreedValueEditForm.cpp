/*
 * Runs the dialog that adds or edits a breed value: a TBreedFields panel with OK and Cancel. OK
 * goes through Validate, Save and CheckRangeValidity in that order, and the first that returns
 * false keeps the dialog open. FBreedValue is the caller's object and stands for the definition
 * before the edit, while the widgets hold the new one. CheckRangeValidity compares the two to
 * decide whether the valid and invalid marks of the stored records have to change.
 */
#include "vek/traits/forms/BreedValueEditForm.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/BreedValueDefs.h"
#include "vek/traits/forms/BreedFields.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCentred = VekMessage::taCenter;
}

TfmBreedValue::TfmBreedValue(bool Add, TBVObj &BreedValue, QWidget *Parent)
    : T_KeyForm(Parent), FAdd(Add), FBreedValue(BreedValue)
{
    setObjectName(QStringLiteral("fmBreedValue"));
    setWindowTitle(QStringLiteral("Breed Value"));
    SetHelpContext(40006);
    pnlTitle = new QLabel(Add ? QStringLiteral("Add Breed Value") : QStringLiteral("Edit Breed Value"), this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    Fields = new TBreedFields(true, this);
    // These members are shortcuts to the widgets inside Fields, which stays their parent.
    edtLongName = Fields->edtLongName;
    edtShortName = Fields->edtShortName;
    edtRangeFrom = Fields->edtRangeFrom;
    edtRangeTo = Fields->edtRangeTo;
    edtExportName = Fields->edtExportName;
    spnDecimalPlaces = Fields->spnDecimalPlaces;
    chkApplyRange = Fields->chkApplyRange;
    chkCurrent = Fields->chkCurrent;
    chkDeletable = Fields->chkDeletable;
    chkValidateOnImport = Fields->chkValidateOnImport;
    cbxSex = Fields->cbxSex;
    lbxBreeds = Fields->lbxBreeds;
    mmComment = Fields->mmComment;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    layout->addWidget(Fields);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(460, 560);

    // The fields are filled from storage, but the ticks come from the breeds the caller passed in.
    // If nothing is loaded, the defaults of TBreedFields remain.
    if (!Add) {
        TBVObj stored;
        if (BreedValueDefs::LoadBreedValue(BreedValue.BreedValueID, stored))
            Fields->Show(stored, BreedValue.Breeds);
    }
    connect(btnOK, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmBreedValue.btnOKClick()", [this] {
            if (CheckOK())
                done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

bool TfmBreedValue::Validate()
{
    const QString name = edtLongName->text().trimmed();
    if (BreedValueDefs::BreedValueNameTaken(name, FBreedValue.BreedValueID)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"),
                                   QStringLiteral("Long Name \"%1\" already exists.\r\n\r\nPlease enter another name.").arg(name),
                                   1, kCentred);
        return false;
    }
    if (!Fields->FieldsFilled(windowTitle()))
        return false;
    // The order of the bounds counts only when the range is in use; otherwise leftover values
    // pass.
    if ((chkApplyRange->isChecked() || chkValidateOnImport->isChecked()) && !Fields->RangeInOrder(windowTitle()))
        return false;
    return true;
}

bool TfmBreedValue::Save()
{
    TBVObj values;
    values.BreedValueID = FBreedValue.BreedValueID;
    Fields->StoreTo(values);
    const QList<int> breeds = Fields->BreedIDs();
    try {
        BreedValueDefs::SaveBreedValue(values, breeds);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SaveBreedValue"));
        return false;
    }
    // Only the ID goes back. ApplyRange, RangeFrom and RangeTo of FBreedValue must keep their old
    // values, because CheckRangeValidity runs next and compares with them.
    FBreedValue.BreedValueID = values.BreedValueID;
    return true;
}

// Gives true when no mark has to change or the user agrees, and false on a refusal, with the marks
// left alone. An added definition has no earlier range to compare with and passes at once.
bool TfmBreedValue::CheckRangeValidity()
{
    if (FAdd)
        return true;
    const int id = FBreedValue.BreedValueID;
    const bool on = chkApplyRange->isChecked(), wasOn = FBreedValue.ApplyRange;
    const double from = Fields->RangeFrom(), to = Fields->RangeTo();
    // Only the answer 6 counts as agreement, so No and Cancel both refuse.
    const auto ask = [this](const QString &Heading, const QString &Text) {
        return VekMessage::AskYesNoCancelNoDefault(windowTitle(), Heading, Text, 4, kCentred) == 6;
    };
    if (!on && wasOn) {
        int invalid = 0, valid = 0;
        BreedValueDefs::CountMarks(id, invalid, valid);
        // The user is asked only if there are marks to clear.
        if (invalid == 0 && valid == 0)
            return true;
        if (!ask(QStringLiteral("Clear range for breed values"),
                 QStringLiteral("Are you sure you want to clear the status of %1 invalid and %2 valid breed value "
                                "records?")
                     .arg(invalid)
                     .arg(valid)))
            return false;
        BreedValueDefs::ClearMarks(id);
        return true;
    }
    // A range that is off, or on with the same bounds as before, needs no work. The comparison is
    // exact, so a bound that reads back slightly different goes on to the count, which then
    // decides.
    if (!on || (wasOn && from == FBreedValue.RangeFrom && to == FBreedValue.RangeTo))
        return true;
    int nIn = 0, nOut = 0;
    BreedValueDefs::CountRangeChanges(id, from, to, nIn, nOut);
    if (nIn == 0 && nOut == 0)
        return true;
    // The two texts take the counts in opposite order. With nIn 5 and nOut 2, a changed range asks
    // about 2 records going from valid to invalid and 5 the other way, a newly applied one about 5
    // set to valid and 2 to invalid.
    const bool yes = wasOn ? ask(QStringLiteral("Valid && Invalid breed values"),
                                 QStringLiteral("Are you sure you want to set %1 breed value records from valid to invalid "
                                                "and %2 breed value records from invalid to valid?")
                                     .arg(nOut)
                                     .arg(nIn))
                           : ask(QStringLiteral("Apply range to breed values"),
                                 QStringLiteral("Are you sure you want to set the status of %1 breed value records to valid "
                                                "and %2 breed value records to invalid?")
                                     .arg(nIn)
                                     .arg(nOut));
    if (!yes)
        return false;
    BreedValueDefs::ApplyRange(id, from, to);
    return true;
}

bool TfmBreedValue::CheckOK()
{
    return Validate() && Save() && CheckRangeValidity();
}

namespace BreedValueEditForm {

bool AddBreedValue(int &BreedValueID)
{
    return BreedFields::Add<TfmBreedValue>(BreedValueID);
}

// BreedValue must come in with the stored ID, breeds, ApplyRange and bounds, since the range check
// takes them as the state before the edit.
bool EditBreedValue(TBVObj &BreedValue)
{
    return BreedFields::Edit<TfmBreedValue>(BreedValue);
}

} // namespace BreedValueEditForm
