/*
 * Gathers one breed value record for an animal in a modal dialog and stores it once the dialog has
 * closed with OK. Run builds the form, shows it and calls Save when the result code is 1. The
 * breed value chosen in the combo governs the decimals of the value box and the range hint through
 * ChooseBreedValue. CheckOK and Save both read the widgets through Values, so the record that was
 * checked is built the same way as the one that is stored.
 */
#include "vek/traits/forms/BreedValueRecordForm.h"

#include "lib/ovcont/RightEdit.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/animals/forms/TraitValueEditors.h"
#include "vek/base/VekMessage.h"
#include "vek/traits/forms/SetupForm.h"
#include "vek/traits/forms/TraitsSession.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kCentred = VekMessage::taCenter;

// Turns a fixed-point number with four implied decimals into text. 12345 with 2 decimals is
// divided to 1.2345 and gives "1.23"; a negative count of decimals is treated as 0.
QString WithDecimals(qint64 Fixed, int Decimals)
{
    return QString::number(double(Fixed) / 10000, 'f', std::max(0, Decimals));
}
} // namespace

TfmBVEdit::TfmBVEdit(int AnimalID, const QString &VisualID, std::optional<TTraitRecObj> Record, QWidget *Parent)
    : T_KeyForm(Parent), FAnimalID(AnimalID), FRecord(std::move(Record))
{
    setObjectName(QStringLiteral("fmBVEdit"));
    setWindowTitle(QStringLiteral("Breed Value"));
    pnlTitle = new QLabel(FRecord ? QStringLiteral("Edit Breed Value Record") : QStringLiteral("Add Breed Value Record"),
                          this);
    RegisterFormUtils::MakeTitle(pnlTitle);
    txtVisualID = new QLabel(VisualID, this);
    txtVisualID->setObjectName(QStringLiteral("txtVisualID"));
    txtVisualID->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    edtDate = TraitValueEditors::NewDateEdit(this);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    cbxBreedValueList = new QComboBox(this);
    cbxBreedValueList->setObjectName(QStringLiteral("cbxBreedValueList"));
    cbxBreedValueList->setMaxVisibleItems(20);
    cbxBreedValueList->setToolTip(QStringLiteral("Breed Value name"));
    // Both number boxes start as signed floats at 0; the accuracy box then gets its own precision
    // and minimum, while the precision of the value box follows the chosen breed value.
    const auto number = [this](const char *Name) {
        auto *e = new TRightEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->SetedtType(edtFloat);
        e->SetNegs(true);
        e->SetValue(0);
        return e;
    };
    edtValue = number("edtValue");
    edtAccuracy = number("edtAccuracy");
    edtAccuracy->SetPrecision(2);
    edtAccuracy->SetMin(-1);
    lblRange = new QLabel(this);
    lblRange->setObjectName(QStringLiteral("lblRange"));
    lblRange->hide();
    cbxPrimaryBreed = new QComboBox(this);
    cbxPrimaryBreed->setObjectName(QStringLiteral("cbxPrimaryBreed"));
    mmComment = new QPlainTextEdit(this);
    mmComment->setObjectName(QStringLiteral("mmComment"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnBreedValues = new QPushButton(QStringLiteral("B&reed Values..."), this);
    btnBreedValues->setObjectName(QStringLiteral("btnBreedValues"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlTitle);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Visual ID"), txtVisualID);
    form->addRow(QStringLiteral("&Date"), edtDate);
    form->addRow(QStringLiteral("&Breed Value"), cbxBreedValueList);
    auto *value = new QHBoxLayout;
    value->addWidget(edtValue);
    value->addWidget(lblRange, 1);
    form->addRow(BuddyLabel(QStringLiteral("&Value"), edtValue, this), value);
    form->addRow(QStringLiteral("&Primary Breed"), cbxPrimaryBreed);
    form->addRow(QStringLiteral("&Accuracy"), edtAccuracy);
    form->addRow(QStringLiteral("Co&mment"), mmComment);
    layout->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnBreedValues);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    resize(420, 330);

    // The list is kept as a member because BreedValue() looks up the decimals and the range in it
    // later; the combo itself carries just the name and the ID.
    FBreedValues = TraitRecords::CurrentBreedValues();
    for (const TTraitObj &b : FBreedValues)
        cbxBreedValueList->addItem(b.LongName, b.ID);
    for (const auto &[id, name] : TraitRecords::BreedItems())
        cbxPrimaryBreed->addItem(name, id);
    // Index -1 stands for no primary breed, which Values() passes on as BreedID -1.
    cbxPrimaryBreed->setCurrentIndex(-1);
    cbxBreedValueList->setCurrentIndex(FBreedValues.isEmpty() ? -1 : 0);
    if (FRecord) {
        edtDate->setDate(SysUtils::DateTimeToQDate(FRecord->TheDate));
        // An existing record keeps its breed value: the combo is set by the record's TraitID and
        // then disabled, so an edit can change the date, numbers, breed and comment but not what
        // the record measures.
        cbxBreedValueList->setCurrentIndex(cbxBreedValueList->findData(FRecord->TraitID));
        cbxBreedValueList->setEnabled(false);
        // The record is matched by breed name, not by ID. A name that is not in the list gives
        // index -1, the same state as no breed chosen.
        cbxPrimaryBreed->setCurrentIndex(cbxPrimaryBreed->findText(FRecord->Breed));
        mmComment->setPlainText(FRecord->Comment);
    }
    // Called directly because the change signal is not connected yet. It has to come before the
    // record's numbers are filled in, so that the value box already has the right decimals when it
    // receives the rate.
    ChooseBreedValue();
    if (FRecord) {
        edtValue->SetValue(FRecord->Rate);
        edtAccuracy->SetValue(FRecord->Accuracy);
    }
    // Connected after the combo has been filled and positioned, so that setting up the form does
    // not trigger the handler.
    connect(cbxBreedValueList, &QComboBox::currentIndexChanged, this, [this] {
        RegisterFormUtils::Guarded("TfmBVEdit.cbxBreedValueListChange()", [this] { ChooseBreedValue(); });
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // A failed check leaves the dialog open for correction. Code 1 is what Run takes as
        // consent to save; Cancel ends with 2, which saves nothing.
        RegisterFormUtils::Guarded("TfmBVEdit.btnOKClick()", [this] {
            if (CheckOK())
                done(1);
        });
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnBreedValues, &QPushButton::clicked, this, [] {
        RegisterFormUtils::Guarded("TfmBVEdit.btnBreedValuesClick()", [] { SetupForm::ShowSATraitsSetup(3); });
    });
}

// Finds the definition behind the combo's current item, or null when nothing is chosen. The index
// test is needed because the data of an empty selection converts to ID 0. The pointer refers into
// FBreedValues and holds only as long as that list is not changed.
const TTraitObj *TfmBVEdit::BreedValue() const
{
    const int id = cbxBreedValueList->currentData().toInt();
    for (const TTraitObj &b : FBreedValues)
        if (cbxBreedValueList->currentIndex() >= 0 && b.ID == id)
            return &b;
    return nullptr;
}

void TfmBVEdit::ChooseBreedValue()
{
    const TTraitObj *b = BreedValue();
    // Without a breed value the box falls back to whole numbers.
    edtValue->SetPrecision(b ? b->DecimalPlaces : 0);
    // Setting the value to itself applies it again under the precision just set.
    edtValue->SetValue(edtValue->Value());
    lblRange->setVisible(b && b->ApplyRange);
    if (b && b->ApplyRange)
        lblRange->setText(QStringLiteral("between %1 and %2")
                              .arg(WithDecimals(b->RangeFrom, b->DecimalPlaces), WithDecimals(b->RangeTo, b->DecimalPlaces)));
}

// Builds the record from what the widgets hold at this moment. The numbers are parsed from the
// text of the boxes, and a missing breed value becomes ID 0, which CheckOK refuses before anything
// is saved.
TraitRecords::TBreedValueRecord TfmBVEdit::Values() const
{
    TraitRecords::TBreedValueRecord r;
    const TTraitObj *b = BreedValue();
    r.BreedValueID = b ? b->ID : 0;
    r.TheDate = SysUtils::QDateToDateTime(edtDate->date());
    double v = 0;
    edtValue->GetValuefromText(edtValue->text(), v);
    r.Rate = v;
    edtAccuracy->GetValuefromText(edtAccuracy->text(), v);
    r.Accuracy = v;
    r.Comment = mmComment->toPlainText();
    r.BreedID = cbxPrimaryBreed->currentIndex() >= 0 ? cbxPrimaryBreed->currentData().toInt() : -1;
    return r;
}

bool TfmBVEdit::CheckOK()
{
    // Shows the message, moves the focus to the widget at fault and returns false, so that a check
    // can report and leave in one statement.
    const auto problem = [this](const char *Text, QWidget *Focus) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), QLatin1String(Text), 1, kCentred);
        Focus->setFocus();
        return false;
    };
    if (!edtDate->date().isValid())
        return problem("Please enter a date", edtDate);
    // The null test also protects the later steps, which use the ID and the range of the breed
    // value.
    const TTraitObj *b = BreedValue();
    if (!b)
        return problem("Please select a Breed Value", cbxBreedValueList);
    const TraitRecords::TBreedValueRecord r = Values();
    // Asks about overriding only when a record is added or its day has changed; an edit that keeps
    // its day would otherwise find itself. Truncation drops the time of day, so 45000.75 and
    // 45000.0 count as the same date. Only the answer 6 goes on to the range check; any other
    // answer returns to the dialog without a further message.
    if ((!FRecord || std::trunc(FRecord->TheDate) != std::trunc(r.TheDate)) &&
        TraitRecords::BreedValueOnDate(FAnimalID, b->ID, r.TheDate) &&
        VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirm"),
                                            QStringLiteral("This animal already has a record for this breed value on "
                                                           "this date.\r\rDo you wish to override this value?"),
                                            4, kCentred) != 6)
        return false;
    if (!TraitRecords::InBreedValueRange(*b, r.Rate))
        return problem("This value is outside the range for the selected breed value", edtValue);
    return true;
}

void TfmBVEdit::Save() const
{
    // The busy object lives until the end of the function and is therefore released even when the
    // save throws.
    TraitsSession::TBusy busy;
    TraitRecords::SaveBreedValueRecord(FAnimalID, Values(), TraitsSession::ClientID());
}

namespace BreedValueRecordForm {

namespace {
// The save runs after the modal loop has ended but while the form still exists, because Values()
// reads its widgets. An exception from the save passes to the caller, so True is returned only
// after the save has come back normally.
bool Run(int AnimalID, const QString &VisualID, std::optional<TTraitRecObj> Record)
{
    TfmBVEdit form(AnimalID, VisualID, std::move(Record));
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    form.Save();
    return true;
}
} // namespace

bool AddBreedValueRecord(int AnimalID, const QString &VisualID)
{
    // An empty record is what puts the form into adding mode: title, open combo and the question
    // about an existing record all depend on it.
    return Run(AnimalID, VisualID, std::nullopt);
}

bool EditBreedValueRecord(int AnimalID, const QString &VisualID, const TTraitRecObj &Record)
{
    return Run(AnimalID, VisualID, Record);
}

} // namespace BreedValueRecordForm
