#include "vek/traits/forms/BreedValueEditForm.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/BreedValueDefs.h"
#include "vek/traits/TraitRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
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
    const auto text = [this](const char *Name, int Max) {
        auto *e = new TRightEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->SetedtType(edtString);
        e->SetedtAlign(edtLeft);
        e->SetDefaultText(QString());
        e->SetCapWords(true);
        e->setMaxLength(Max);
        return e;
    };
    const auto number = [this](const char *Name) {
        auto *e = new TRightEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->SetedtType(edtFloat);
        e->SetNegs(true);
        e->SetPrecision(1);
        e->SetValue(0);
        return e;
    };
    edtLongName = text("edtLongName", 50);
    edtShortName = text("edtShortName", 8);
    edtExportName = text("edtExportName", 50);
    edtRangeFrom = number("edtRangeFrom");
    edtRangeTo = number("edtRangeTo");
    spnDecimalPlaces = new QSpinBox(this);
    spnDecimalPlaces->setObjectName(QStringLiteral("spnDecimalPlaces"));
    spnDecimalPlaces->setRange(0, 3);
    spnDecimalPlaces->setValue(1);
    const auto check = [this](const char *Name, const char *Caption, bool On) {
        auto *c = new QCheckBox(QLatin1String(Caption), this);
        c->setObjectName(QLatin1String(Name));
        c->setChecked(On);
        return c;
    };
    chkApplyRange = check("chkApplyRange", "Apply &Range", false);
    chkCurrent = check("chkCurrent", "&Include in current data entry picklists", true);
    chkDeletable = check("chkDeletable", "&Do not allow this breed value to be deleted", true);
    chkValidateOnImport = check("chkValidateOnImport", "Validate on Import", false);
    cbxSex = new QComboBox(this);
    cbxSex->setObjectName(QStringLiteral("cbxSex"));
    cbxSex->addItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Both")});
    lbxBreeds = new QListWidget(this);
    lbxBreeds->setObjectName(QStringLiteral("lbxBreeds"));
    for (const auto &[id, name] : TraitRecords::BreedItems()) {
        auto *item = new QListWidgetItem(name, lbxBreeds);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    mmComment = new QPlainTextEdit(this);
    mmComment->setObjectName(QStringLiteral("mmComment"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Long Name"), edtLongName);
    auto *shortName = new QHBoxLayout;
    shortName->addWidget(edtShortName);
    shortName->addWidget(new QLabel(QStringLiteral("(8 characters)"), this));
    form->addRow(BuddyLabel(QStringLiteral("Short &Name"), edtShortName, this), shortName);
    form->addRow(QStringLiteral("&Decimal Places"), spnDecimalPlaces);
    auto *range = new QHBoxLayout;
    range->addWidget(chkApplyRange);
    range->addWidget(BuddyLabel(QStringLiteral("&From"), edtRangeFrom, this));
    range->addWidget(edtRangeFrom);
    range->addWidget(new QLabel(QStringLiteral("to"), this));
    range->addWidget(edtRangeTo);
    form->addRow(QString(), range);
    form->addRow(QStringLiteral("Applies to &Sex"), cbxSex);
    form->addRow(QStringLiteral("Applies to &Breed(s)"), lbxBreeds);
    form->addRow(QStringLiteral("Name for E&xport File"), edtExportName);
    form->addRow(QString(), chkCurrent);
    form->addRow(QString(), chkDeletable);
    form->addRow(QString(), chkValidateOnImport);
    form->addRow(QStringLiteral("Co&mment"), mmComment);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(460, 560);

    if (!Add) {
        TBVObj stored;
        if (BreedValueDefs::LoadBreedValue(BreedValue.BreedValueID, stored)) {
            edtLongName->setText(stored.LongName);
            edtShortName->setText(stored.ShortName);
            spnDecimalPlaces->setValue(stored.DecimalPlaces);
            chkApplyRange->setChecked(stored.ApplyRange);
            edtRangeFrom->SetPrecision(stored.DecimalPlaces);
            edtRangeTo->SetPrecision(stored.DecimalPlaces);
            edtRangeFrom->SetValue(stored.RangeFrom);
            edtRangeTo->SetValue(stored.RangeTo);
            cbxSex->setCurrentIndex(stored.Sex == QLatin1String("M") ? 0 : stored.Sex == QLatin1String("F") ? 1 : 2);
            edtExportName->setText(stored.ExportName);
            chkCurrent->setChecked(stored.IsCurrent);
            chkDeletable->setChecked(stored.IsNotDeletable);
            chkValidateOnImport->setChecked(stored.ValidateOnImport);
            mmComment->setPlainText(stored.Comment);
        }
        for (int i = 0; i < lbxBreeds->count(); ++i)
            if (BreedValue.Breeds.contains(lbxBreeds->item(i)->text()))
                lbxBreeds->item(i)->setCheckState(Qt::Checked);
    }
    RangeEnabling();
    connect(chkApplyRange, &QCheckBox::toggled, this, [this](bool On) {
        if (!On)
            chkValidateOnImport->setChecked(false);
        RangeEnabling();
    });
    connect(chkValidateOnImport, &QCheckBox::toggled, this, [this](bool On) {
        if (On)
            chkApplyRange->setChecked(true);
    });
    connect(spnDecimalPlaces, &QSpinBox::valueChanged, this, [this](int Decimals) {
        for (TRightEdit *e : {edtRangeFrom, edtRangeTo}) {
            double v = 0;
            e->GetValuefromText(e->text(), v);
            e->SetPrecision(Decimals);
            e->SetValue(v);
        }
    });
    connect(edtLongName, &QLineEdit::textChanged, this, [this](const QString &Name) { edtExportName->setText(Name); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmBreedValue.btnOKClick()", [this] {
            if (CheckOK())
                done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
}

void TfmBreedValue::RangeEnabling()
{
    edtRangeFrom->setEnabled(chkApplyRange->isChecked());
    edtRangeTo->setEnabled(chkApplyRange->isChecked());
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
    for (auto [edit, label] : {std::pair(edtLongName, "Long Name"), std::pair(edtShortName, "Short Name"),
                               std::pair(edtRangeFrom, "Range From"), std::pair(edtRangeTo, "Range To")})
        if (RegisterFormUtils::WarnIfEditEmpty(edit, windowTitle(), QStringLiteral("\"%1\" must have a value.").arg(QLatin1String(label))))
            return false;
    double from = 0, to = 0;
    edtRangeFrom->GetValuefromText(edtRangeFrom->text(), from);
    edtRangeTo->GetValuefromText(edtRangeTo->text(), to);
    if ((chkApplyRange->isChecked() || chkValidateOnImport->isChecked()) && from >= to) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("Invalid range entered\r\r\"Range To\" must be greater than \"Range From\"."),
                                   1, kCentred);
        edtRangeFrom->setFocus();
        return false;
    }
    return true;
}

bool TfmBreedValue::Save()
{
    TBVObj values;
    values.BreedValueID = FBreedValue.BreedValueID;
    values.LongName = edtLongName->text().trimmed();
    values.ShortName = edtShortName->text().trimmed();
    values.DecimalPlaces = spnDecimalPlaces->value();
    values.ApplyRange = chkApplyRange->isChecked();
    edtRangeFrom->GetValuefromText(edtRangeFrom->text(), values.RangeFrom);
    edtRangeTo->GetValuefromText(edtRangeTo->text(), values.RangeTo);
    values.Sex = cbxSex->currentText().left(1);
    values.ExportName = edtExportName->text().trimmed();
    values.IsCurrent = chkCurrent->isChecked();
    values.IsNotDeletable = chkDeletable->isChecked();
    values.ValidateOnImport = chkValidateOnImport->isChecked();
    values.Comment = mmComment->toPlainText();
    QList<int> breeds;
    for (int i = 0; i < lbxBreeds->count(); ++i)
        if (lbxBreeds->item(i)->checkState() == Qt::Checked)
            breeds << lbxBreeds->item(i)->data(Qt::UserRole).toInt();
    try {
        BreedValueDefs::SaveBreedValue(values, breeds);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SaveBreedValue"));
        return false;
    }
    FBreedValue.BreedValueID = values.BreedValueID;
    return true;
}

bool TfmBreedValue::CheckRangeValidity()
{
    if (FAdd)
        return true;
    const int id = FBreedValue.BreedValueID;
    const bool on = chkApplyRange->isChecked(), wasOn = FBreedValue.ApplyRange;
    double from = 0, to = 0;
    edtRangeFrom->GetValuefromText(edtRangeFrom->text(), from);
    edtRangeTo->GetValuefromText(edtRangeTo->text(), to);
    const auto ask = [this](const QString &Heading, const QString &Text) {
        return VekMessage::AskYesNoCancelNoDefault(windowTitle(), Heading, Text, 4, kCentred) == 6;
    };
    if (!on && wasOn) {
        int invalid = 0, valid = 0;
        BreedValueDefs::CountMarks(id, invalid, valid);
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
    if (!on || (wasOn && from == FBreedValue.RangeFrom && to == FBreedValue.RangeTo))
        return true;
    int nIn = 0, nOut = 0;
    BreedValueDefs::CountRangeChanges(id, from, to, nIn, nOut);
    if (nIn == 0 && nOut == 0)
        return true;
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
    TBVObj fresh;
    fresh.BreedValueID = -1;
    TfmBreedValue form(true, fresh);
    const bool saved = KeyForms::ShowModal(&form) == 1;
    BreedValueID = saved ? fresh.BreedValueID : -1;
    return saved;
}

bool EditBreedValue(TBVObj &BreedValue)
{
    TfmBreedValue form(false, BreedValue);
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace BreedValueEditForm
