/*
 * Adds or edits one weighing of one animal. The optional old record sets the mode: with it the
 * form opens on the stored values, without it the form starts at weight 0 and bounds the date by
 * the last transfer in. OK runs CheckOK, which may delete other weighings of the chosen day, and
 * closes with 1 only if it agrees. Run then calls Save, which reads the widgets once more through
 * Weighing. Save checks nothing itself, so it must follow a CheckOK that returned True.
 */
#include "vek/traits/forms/WeightRecordForm.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/InputRules.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/NumberBoxes.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/traits/forms/SetupForm.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCentred = VekMessage::taCenter;
}

// Old is moved into FOld, so the body has to ask FOld for the mode; the parameter no longer holds
// a usable record by then.
TfmWeight::TfmWeight(int AnimalID, const QString &VisualID, std::optional<TraitRecords::TWeighing> Old,
                     QWidget *Parent)
    : T_KeyForm(Parent), FAnimalID(AnimalID), FVisualID(VisualID), FOld(std::move(Old))
{
    setObjectName(QStringLiteral("fmWeight"));
    setWindowTitle(QStringLiteral("Weight"));
    pnlTitle = new QLabel(FOld ? QStringLiteral("Edit Weight Record") : QStringLiteral("Add Weight Record"), this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    txtVisualID = new QLabel(VisualID, this);
    txtVisualID->setObjectName(QStringLiteral("txtVisualID"));
    txtVisualID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    edtWeight = new TRightEdit(this);
    edtWeight->setObjectName(QStringLiteral("edtWeight"));
    edtWeight->SetedtType(edtFloat);
    edtWeight->SetNegs(false);
    edtWeight->SetPrecision(1);
    // A weight is not negative and stays below what its column shows whole.
    edtWeight->SetMax(InputRules::Weight().Max);
    edtWeight->SetValue(0);
    edtDate = TraitValueEditors::NewDateEdit(this);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    mmComment = new QPlainTextEdit(this);
    mmComment->setObjectName(QStringLiteral("mmComment"));
    lblTransfer = new QLabel(this);
    lblTransfer->setObjectName(QStringLiteral("lblTransfer"));
    // The label stays hidden unless a transfer date is found below, as there is no text for it
    // otherwise.
    lblTransfer->hide();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnWeightList = new QPushButton(QStringLiteral("Weight &List..."), this);
    btnWeightList->setObjectName(QStringLiteral("btnWeightList"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Visual ID"), txtVisualID);
    auto *weight = new QHBoxLayout;
    weight->addWidget(edtWeight);
    weight->addWidget(new QLabel(QStringLiteral("Kg"), this));
    weight->addStretch(1);
    form->addRow(BuddyLabel(QStringLiteral("&Weight"), edtWeight, this), weight);
    form->addRow(QStringLiteral("&Date"), edtDate);
    form->addRow(QString(), lblTransfer);
    form->addRow(QStringLiteral("Co&mment"), mmComment);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnWeightList);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(380, 280);

    if (FOld) {
        edtDate->setDate(SysUtils::DateTimeToQDate(FOld->TheDate));
        // The text gets one decimal, like the precision of the box: a stored 412 becomes "412.0".
        edtWeight->SetDefaultText(QString::number(FOld->Weight, 'f', 1));
        edtWeight->SetValue(FOld->Weight);
        mmComment->setPlainText(FOld->Comment);
    } else {
        // Only a new weighing gets the lower limit. A date edit moves a date below its minimum up
        // to it, so setting one when editing would shift an old record from before the transfer. A
        // result of 0 or less sets no limit.
        const TDateTime transfer = LSPageSupport::GetLastTransferInDate(AnimalID);
        if (transfer > 0) {
            edtDate->setMinimumDate(SysUtils::DateTimeToQDate(transfer));
            lblTransfer->setText(QStringLiteral("Transferred in on %1").arg(SysUtils::DateToStr(transfer)));
            lblTransfer->show();
        }
    }
    connect(btnOK, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmWeight.btnOKClick()", [this] {
            if (CheckOK())
                done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnWeightList, &QPushButton::clicked, this, [] {
        // The setup window opens over this dialog and nothing is read back from it, so the values
        // entered here stay as they are.
        RegisterFormUtils::Guarded("TfmWeight.btnWeightListClick()", [] { SetupForm::ShowSATraitsSetup(2); });
    });
}

// Builds the record anew from the widgets at each call, for CheckOK and again for Save, so both
// see the same values as long as no field changes in between.
TraitRecords::TWeighing TfmWeight::Weighing() const
{
    TraitRecords::TWeighing w;
    w.AnimalID = FAnimalID;
    w.TheDate = SysUtils::QDateToDateTime(edtDate->date());
    // Starting at 0 keeps the weight defined even if the conversion leaves the variable untouched.
    double weight = 0;
    edtWeight->GetValuefromText(edtWeight->text(), weight);
    w.Weight = weight;
    // An edited weighing keeps the weight type it had, since the dialog has no field for it; a new
    // one gets 0.
    w.WeightID = FOld ? FOld->WeightID : 0;
    w.Comment = mmComment->toPlainText();
    return w;
}

// The order matters: the number must be valid before its range is judged, and the question about
// overwriting comes last, so that no later check can refuse after the deletion.
bool TfmWeight::CheckOK()
{
    if (!NumberBoxes::CheckBoxes({edtWeight}))
        return false;
    const TraitRecords::TWeighing w = Weighing();
    const QString range = TraitRecords::WeightRangeProblem(FAnimalID, FVisualID, w.TheDate, w.Weight);
    if (!range.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), range, 0, kCentred);
        edtWeight->setFocus();
        return false;
    }
    double other = 0;
    // When editing, the search is skipped if the day is unchanged, because it would find the
    // record being edited. Dates count in days with the time as the fraction, so trunc compares
    // days: 45000.75 and 45000 are the same day, while a move to 45001 starts the search.
    if ((!FOld || std::trunc(FOld->TheDate) != std::trunc(w.TheDate)) &&
        TraitRecords::WeighingOnDay(FAnimalID, w.TheDate, &other)) {
        // The format 'g' with 15 digits drops trailing zeros, so that 412.5 is shown as [412.5]
        // and 412 as [412].
        const QString text = QStringLiteral("A Weight [") + QString::number(other, 'g', 15) +
                             QStringLiteral("] already exist for this animal on this date.") + QStringLiteral("\r\r") +
                             QStringLiteral("Do you wish to overwrite the existing value?");
        // Only the answer 6 goes on to the deletion; with any other the dialog stays open and the
        // stored weighings remain.
        if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Warning"), text, 0, kCentred) != 6)
            return false;
        // This clears the newly chosen day, not the day the edited record came from. The
        // replacement is not written until Save runs after the dialog has closed.
        TraitRecords::DeleteWeighingsOnDay(FAnimalID, w.TheDate);
    }
    return true;
}

void TfmWeight::Save() const
{
    TraitsSession::TBusy busy;
    // The old record is passed as a pointer into FOld, valid while the form lives; a null pointer
    // stands for a new weighing.
    TraitRecords::SaveWeighing(Weighing(), FOld ? &*FOld : nullptr, TraitsSession::ClientID());
}

namespace WeightRecordForm {

namespace {
bool Run(int AnimalID, const QString &VisualID, std::optional<TraitRecords::TWeighing> Old)
{
    // The form is a local and outlives its modal run, which lets Save still read the widgets after
    // the window has closed.
    TfmWeight form(AnimalID, VisualID, std::move(Old));
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    form.Save();
    return true;
}
} // namespace

bool AddWeightRecord(int AnimalID, const QString &VisualID)
{
    // The missing old record is what makes this an addition; editing passes a copy of the caller's
    // weighing instead.
    return Run(AnimalID, VisualID, std::nullopt);
}

bool EditWeightRecord(int AnimalID, const QString &VisualID, const TraitRecords::TWeighing &Weighing)
{
    return Run(AnimalID, VisualID, Weighing);
}

} // namespace WeightRecordForm
