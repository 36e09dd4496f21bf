/*
 * Builds the panel of descriptive fields that the breed value and breed index dialogs embed, and
 * moves a TBVObj between its widgets and the caller. Show puts a stored definition in, StoreTo and
 * BreedIDs take the entered one out, and FieldsFilled and RangeInOrder are checks the dialogs run
 * before they save. The widgets hold the state; handlers connected in the constructor keep the
 * range boxes, the decimals of the bounds and the export name in step. Those handlers also run
 * while Show fills the fields, so the order of its assignments matters.
 */
#include "vek/traits/forms/BreedFields.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/TraitRecords.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

TBreedFields::TBreedFields(bool WithImportCheck, QWidget *Parent) : QWidget(Parent)
{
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
    // The box exists even when hidden, because Show, StoreTo and the handlers below use it without
    // a null test.
    chkValidateOnImport = check("chkValidateOnImport", "Validate on Import", false);
    chkValidateOnImport->setVisible(WithImportCheck);
    cbxSex = new QComboBox(this);
    cbxSex->setObjectName(QStringLiteral("cbxSex"));
    cbxSex->addItems({QStringLiteral("Male"), QStringLiteral("Female"), QStringLiteral("Both")});
    lbxBreeds = new QListWidget(this);
    lbxBreeds->setObjectName(QStringLiteral("lbxBreeds"));
    // The row shows the name and keeps the ID as user data: Show ticks rows by name, BreedIDs
    // returns the IDs.
    for (const auto &[id, name] : TraitRecords::BreedItems()) {
        auto *item = new QListWidgetItem(name, lbxBreeds);
        item->setData(Qt::UserRole, id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    mmComment = new QPlainTextEdit(this);
    mmComment->setObjectName(QStringLiteral("mmComment"));

    auto *form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    form->addRow(QStringLiteral("&Long Name"), edtLongName);
    auto *shortName = new QHBoxLayout;
    shortName->addWidget(edtShortName);
    shortName->addWidget(new QLabel(QStringLiteral("(8 characters)"), this));
    // QFormLayout sets no buddy when a row's field is a layout, so the label is given its edit
    // explicitly for the Alt+N shortcut.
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
    if (WithImportCheck)
        form->addRow(QString(), chkValidateOnImport);
    form->addRow(QStringLiteral("Co&mment"), mmComment);

    // toggled does not fire for the state a box starts in, so the bounds are set once by hand
    // here.
    RangeEnabling();
    // Together with the next handler this keeps one rule: Validate on Import is ticked only while
    // Apply Range is. Clearing the range box clears the import box, and ticking the import box
    // ticks the range box.
    connect(chkApplyRange, &QCheckBox::toggled, this, [this](bool On) {
        if (!On)
            chkValidateOnImport->setChecked(false);
        RangeEnabling();
    });
    connect(chkValidateOnImport, &QCheckBox::toggled, this, [this](bool On) {
        if (On)
            chkApplyRange->setChecked(true);
    });
    // The bounds are read from their text before the precision changes and set again after it, so
    // that both follow the new number of decimals.
    connect(spnDecimalPlaces, &QSpinBox::valueChanged, this, [this](int Decimals) {
        for (TRightEdit *e : {edtRangeFrom, edtRangeTo}) {
            double v = 0;
            e->GetValuefromText(e->text(), v);
            e->SetPrecision(Decimals);
            e->SetValue(v);
        }
    });
    // Replaces an export name typed earlier as well. Both edits take 50 characters, so the copy is
    // not cut.
    connect(edtLongName, &QLineEdit::textChanged, this, [this](const QString &Name) { edtExportName->setText(Name); });
}

void TBreedFields::RangeEnabling()
{
    edtRangeFrom->setEnabled(chkApplyRange->isChecked());
    edtRangeTo->setEnabled(chkApplyRange->isChecked());
}

// The long name goes in before the export name, because its textChanged handler would otherwise
// overwrite the stored export name. Apply Range goes in before Validate on Import, because
// clearing it clears the other box.
void TBreedFields::Show(const TBVObj &Stored, const QMap<QString, int> &Breeds)
{
    edtLongName->setText(Stored.LongName);
    edtShortName->setText(Stored.ShortName);
    spnDecimalPlaces->setValue(Stored.DecimalPlaces);
    chkApplyRange->setChecked(Stored.ApplyRange);
    edtRangeFrom->SetPrecision(Stored.DecimalPlaces);
    edtRangeTo->SetPrecision(Stored.DecimalPlaces);
    edtRangeFrom->SetValue(Stored.RangeFrom);
    edtRangeTo->SetValue(Stored.RangeTo);
    cbxSex->setCurrentIndex(Stored.Sex == QLatin1String("M") ? 0 : Stored.Sex == QLatin1String("F") ? 1 : 2);
    edtExportName->setText(Stored.ExportName);
    chkCurrent->setChecked(Stored.IsCurrent);
    chkDeletable->setChecked(Stored.IsNotDeletable);
    chkValidateOnImport->setChecked(Stored.ValidateOnImport);
    mmComment->setPlainText(Stored.Comment);
    // A breed is matched by the name in its row, so the keys of Breeds must be spelled as
    // TraitRecords::BreedItems gives them; a key without a row is ignored.
    for (int i = 0; i < lbxBreeds->count(); ++i)
        lbxBreeds->item(i)->setCheckState(Breeds.contains(lbxBreeds->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
    RangeEnabling();
}

double TBreedFields::RangeFrom() const
{
    double v = 0;
    edtRangeFrom->GetValuefromText(edtRangeFrom->text(), v);
    return v;
}

double TBreedFields::RangeTo() const
{
    double v = 0;
    edtRangeTo->GetValuefromText(edtRangeTo->text(), v);
    return v;
}

// The first letter of the caption doubles as the stored code, so renaming an entry of cbxSex
// changes what is saved.
QString TBreedFields::SexLetter() const
{
    return cbxSex->currentText().left(1);
}

// The ticked breeds are not part of this: Definition.Breeds stays untouched, and the dialogs pass
// BreedIDs to the save separately.
void TBreedFields::StoreTo(TBVObj &Definition) const
{
    Definition.LongName = edtLongName->text().trimmed();
    Definition.ShortName = edtShortName->text().trimmed();
    Definition.DecimalPlaces = spnDecimalPlaces->value();
    Definition.ApplyRange = chkApplyRange->isChecked();
    Definition.RangeFrom = RangeFrom();
    Definition.RangeTo = RangeTo();
    Definition.Sex = SexLetter();
    Definition.ExportName = edtExportName->text().trimmed();
    Definition.IsCurrent = chkCurrent->isChecked();
    // Despite the name of the box, ticked means the definition may not be deleted.
    Definition.IsNotDeletable = chkDeletable->isChecked();
    Definition.ValidateOnImport = chkValidateOnImport->isChecked();
    Definition.Comment = mmComment->toPlainText();
}

QList<int> TBreedFields::BreedIDs() const
{
    QList<int> breeds;
    for (int i = 0; i < lbxBreeds->count(); ++i)
        if (lbxBreeds->item(i)->checkState() == Qt::Checked)
            breeds << lbxBreeds->item(i)->data(Qt::UserRole).toInt();
    return breeds;
}

// Stops at the first empty field, so one warning appears at a time. The bounds are tested even
// while Apply Range is off.
bool TBreedFields::FieldsFilled(const QString &Caption)
{
    for (auto [edit, label] : {std::pair(edtLongName, "Long Name"), std::pair(edtShortName, "Short Name"),
                               std::pair(edtRangeFrom, "Range From"), std::pair(edtRangeTo, "Range To")})
        if (RegisterFormUtils::WarnIfEditEmpty(edit, Caption, QStringLiteral("\"%1\" must have a value.").arg(QLatin1String(label))))
            return false;
    return true;
}

// Equal bounds fail too: 5 to 5 is refused, 5 to 5.1 passes. Whether a range applies at all is for
// the caller to test first.
bool TBreedFields::RangeInOrder(const QString &Caption)
{
    if (RangeFrom() < RangeTo())
        return true;
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Error"),
                               QStringLiteral("Invalid range entered\r\r\"Range To\" must be greater than \"Range From\"."),
                               1, VekMessage::taCenter);
    edtRangeFrom->setFocus();
    return false;
}
