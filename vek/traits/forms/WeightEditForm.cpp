/*
 * Runs the dialog that adds or changes a weight type, and saves the type once it has passed the
 * checks. Run builds the form, which fills itself from the stored definition when editing, and
 * shows it modally. OK closes the dialog with 1 only when CheckOK agrees; Run then has StoreTo
 * copy the fields into a definition and saves that. CheckOK compares the name with the one at
 * opening to decide whether the name checks are needed. Those checks can already remove a clashing
 * service item, before the new definition is saved.
 */
#include "vek/traits/forms/WeightEditForm.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCentred = VekMessage::taCenter;
}

// WeightID is read only when Add is False. FNameAtOpening stays empty when adding or when the load
// fails, so that any name typed then counts as new in CheckOK.
TfmWeightListEdit::TfmWeightListEdit(bool Add, int WeightID, QWidget *Parent) : T_KeyForm(Parent), FAdd(Add)
{
    setObjectName(QStringLiteral("fmWeightListEdit"));
    setWindowTitle(QStringLiteral("Weight Item"));
    SetHelpContext(40008);
    pnlTitle = new QLabel(Add ? QStringLiteral("Add Weight Item") : QStringLiteral("Edit Weight Item"), this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    // The type decides the set-up: a text box is left-aligned and takes at most 30 characters,
    // while an age box refuses negative numbers and starts at 0.
    const auto edit = [this](const char *Name, tedtType Type) {
        auto *e = new TRightEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->SetedtType(Type);
        if (Type == edtString) {
            e->SetedtAlign(edtLeft);
            e->SetDefaultText(QString());
            e->SetCapWords(true);
            e->setMaxLength(30);
        } else {
            e->SetNegs(false);
            e->SetValue(0);
        }
        return e;
    };
    edtLongName = edit("edtLongName", edtString);
    edtShortName = edit("edtShortName", edtString);
    edtStartAge = edit("edtStartAge", edtInteger);
    edtEndAge = edit("edtEndAge", edtInteger);
    cbxLivestockType = new QComboBox(this);
    cbxLivestockType->setObjectName(QStringLiteral("cbxLivestockType"));
    // The ID travels as the item's data; loading finds the item by it and StoreTo reads it back,
    // so the order of the items does not matter.
    for (const auto &[id, name] : TraitDefs::LivestockTypeItems())
        cbxLivestockType->addItem(name, id);
    // A combo box selects its first item when it is filled. Clearing that makes the user choose,
    // and the test for an index below 0 in CheckOK depends on it.
    cbxLivestockType->setCurrentIndex(-1);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Long Name"), edtLongName);
    form->addRow(QStringLiteral("&Short Name"), edtShortName);
    form->addRow(QStringLiteral("L&ivestock Type"), cbxLivestockType);
    form->addRow(QStringLiteral("S&tart Age"), edtStartAge);
    form->addRow(QStringLiteral("&End Age"), edtEndAge);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(380, 240);

    if (!Add) {
        TraitDefs::TWeightDef w;
        if (TraitDefs::LoadWeight(WeightID, w)) {
            edtLongName->setText(w.WeightName);
            edtShortName->setText(w.WeightShortName);
            // findData gives -1 for a type that is not in the list; the box is then blank and
            // CheckOK asks for a selection.
            cbxLivestockType->setCurrentIndex(cbxLivestockType->findData(w.LivestockTypeID));
            edtStartAge->SetValue(w.StartAge);
            edtEndAge->SetValue(w.EndAge);
            FNameAtOpening = w.WeightName;
        }
    }
    // The result 1 is what Run takes as leave to save, so it must be set only after CheckOK.
    // Cancel gives 2 and skips the checks.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmWeightListEdit.btnOKClick()", [this] {
            if (CheckOK())
                done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

// True means that the name is free to use as far as this service goes: either there was no item of
// that name or it has been removed. False means that the user chose to keep it, and CheckOK then
// leaves the dialog open.
bool TfmWeightListEdit::ServiceClash(bool LambPlan)
{
    const int id = TraitDefs::ServiceWeightID(edtLongName->text(), LambPlan);
    if (id == 0)
        return true;
    // Only an item with recorded weights needs a confirmation; with a count of 0 the removal below
    // follows without a question.
    if (TraitDefs::WeightUseCount(id) > 0) {
        QString text = QStringLiteral(
            "A BreedPlan Weight item already exists with this name and has already been used to record weights for "
            "animals.\n\nDo you wish to remove this BreedPlan Weight item and its associated records before adding "
            "this new Weight item?");
        // The text is written for BreedPlan. The replacement ignores case, so the lower-case
        // pattern matches both places where the name occurs.
        if (LambPlan)
            text.replace(QStringLiteral("breedplan"), QStringLiteral("LambPlan"), Qt::CaseInsensitive);
        if (VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Confirmation"), text, 4, kCentred) != 6)
            return false;
    }
    // This takes effect at once and is not taken back when a later check refuses or the user
    // cancels.
    TraitDefs::RemoveServiceWeight(id);
    return true;
}

// The checks run from the name to the ages and stop at the first failure, so the user sees one
// message at a time. Apart from a declined removal, a refusal puts the focus on a field to
// correct.
bool TfmWeightListEdit::CheckOK()
{
    const QString name = edtLongName->text().trimmed();
    // An unchanged name is skipped because the stored item itself bears it. Opened as "Weaning"
    // and left so, it goes straight on to the blank-field checks.
    const bool renamed = name != FNameAtOpening;
    if (renamed) {
        // A service's names are looked up only while that service is switched off. Both lookups
        // come before the general test for a taken name, which therefore runs after any removal.
        if (!TraitsSession::BreedPlan() && !ServiceClash(false))
            return false;
        if (!TraitsSession::LambPlan() && !ServiceClash(true))
            return false;
        // An emptied name passes here and is caught by the loop below, which has the fitting
        // message.
        if (!name.isEmpty() && TraitDefs::WeightNameTaken(name)) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"),
                                       QStringLiteral("The weight name \"%1\" already exists.\r\rPlease enter another "
                                                      "name for this weight.")
                                           .arg(name),
                                       0, kCentred);
            edtLongName->setFocus();
            return false;
        }
    }
    for (auto [edit, label] : {std::pair(edtLongName, "Long Name"), std::pair(edtShortName, "Short Name")})
        if (edit->text().trimmed().isEmpty()) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"),
                                       QStringLiteral("\"%1\" must have a value.").arg(QLatin1String(label)), 0,
                                       kCentred);
            edit->setFocus();
            return false;
        }
    if (cbxLivestockType->currentIndex() < 0) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Warning"),
                                   QStringLiteral("Please make a Livestock Type selection"), 0, kCentred);
        cbxLivestockType->setFocus();
        return false;
    }
    // An empty age box counts as 0. Ages 0 and 0 are refused as not entered, 0 and 90 pass, and
    // 100 and 50 are refused because the end lies before the start.
    const int start = edtStartAge->text().toInt(), end = edtEndAge->text().toInt();
    QString age;
    if (start == 0 && end == 0)
        age = QStringLiteral("No Start and End age entered\r\rPlease configure and Start and End age");
    else if (end < start)
        age = QStringLiteral("Start age must be less than End age\r\rPlease configure and Start and End age");
    if (!age.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"), age, 1, kCentred);
        edtStartAge->setFocus();
        return false;
    }
    return true;
}

// WeightID is left alone, so the caller must set it. CheckOK has to have passed first: without a
// selection the livestock type would become 0.
void TfmWeightListEdit::StoreTo(TraitDefs::TWeightDef &Weight) const
{
    Weight.WeightName = edtLongName->text().trimmed();
    Weight.WeightShortName = edtShortName->text().trimmed();
    Weight.LivestockTypeID = cbxLivestockType->currentData().toInt();
    Weight.StartAge = edtStartAge->text().toInt();
    Weight.EndAge = edtEndAge->text().toInt();
}

namespace WeightEditForm {

namespace {
// Name is written only after the save, so the caller's text is unchanged after a cancel.
bool Run(bool Add, int WeightID, QString &Name)
{
    TfmWeightListEdit form(Add, WeightID);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    // The busy cursor starts after the dialog has closed, and its destructor restores it on every
    // way out of the function.
    TraitsSession::TBusy busy;
    TraitDefs::TWeightDef w;
    w.WeightID = WeightID;
    form.StoreTo(w);
    TraitDefs::SaveWeight(w, Add, TraitsSession::ClientID());
    Name = w.WeightName;
    return true;
}
} // namespace

bool AddWeightItem(QString &Name)
{
    return Run(true, 0, Name);
}

bool EditWeightItem(int WeightID, QString &Name)
{
    return Run(false, WeightID, Name);
}

} // namespace WeightEditForm
