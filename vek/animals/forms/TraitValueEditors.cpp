/*
 * Edits one trait value in whichever of four controls suits the trait's type, and supplies date
 * edits and captions that other forms can use. SetUp records the type, shows the matching control
 * and resets the controls, so it comes before Show, StoreTo and Current, which branch on that
 * type. Show carries a record's value into the control and StoreTo carries it back, touching just
 * the record field that belongs to the type. The type numbers are 0 for a number, 1 for text, 2
 * for a list, 3 for yes/no and 4 for a date.
 */
#include "vek/animals/forms/TraitValueEditors.h"

#include "lib/ovcont/RightEdit.h"
#include "platform/rtl/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

namespace TraitValueEditors {

QStringList ListChoices(const QString &ListItem)
{
    // Splitting an empty text gives one empty piece, so the removal below turns it into an empty
    // list. "A,B," gives A and B, while "A,,B" keeps its empty middle item.
    QStringList items = ListItem.split(QLatin1Char(','));
    if (!items.isEmpty() && items.last().isEmpty())
        items.removeLast();
    return items;
}

namespace {

// A year typed with two digits is read in the hundred years from 1950 when the edit is left or Enter is pressed.
class TTwoDigitYearDateEdit : public QDateEdit {
public:
    using QDateEdit::QDateEdit;

protected:
    void focusOutEvent(QFocusEvent *Event) override
    {
        // Must run before the base class handles the event, so that it works on the text with the
        // full year.
        ExpandYear();
        QDateEdit::focusOutEvent(Event);
    }
    void keyPressEvent(QKeyEvent *Event) override
    {
        if (Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter)
            ExpandYear();
        QDateEdit::keyPressEvent(Event);
    }

private:
    void ExpandYear()
    {
        // The edit shows a year of 0 as "0000".
        static const QRegularExpression shortYear(QStringLiteral("^(\\s*\\d{1,2}/\\d{1,2}/)(\\d{1,4})\\s*$"));
        const QRegularExpressionMatch m = shortYear.match(lineEdit()->text());
        const int year = m.hasMatch() ? m.captured(2).toInt() : 100;
        if (year >= 100)
            return;
        lineEdit()->setText(m.captured(1) + QString::number(year < 50 ? 2000 + year : 1900 + year));
    }
};

} // namespace

QDateEdit *NewDateEdit(QWidget *Parent)
{
    auto *e = new TTwoDigitYearDateEdit(Parent);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setDate(SysUtils::DateTimeToQDate(SysUtils::Date()));
    return e;
}

} // namespace TraitValueEditors

QLabel *BuddyLabel(const QString &Caption, QWidget *Buddy, QWidget *Parent)
{
    auto *label = new QLabel(Caption, Parent);
    label->setBuddy(Buddy);
    return label;
}

TTraitValueEditor::TTraitValueEditor(QWidget *Parent) : QWidget(Parent)
{
    edtValue = new TRightEdit(this);
    edtValue->setObjectName(QStringLiteral("edtValue"));
    cbxValue = new QComboBox(this);
    cbxValue->setObjectName(QStringLiteral("cbxValue"));
    chbxValue = new QCheckBox(this);
    chbxValue->setObjectName(QStringLiteral("chbxValue"));
    edtDateValue = TraitValueEditors::NewDateEdit(this);
    edtDateValue->setObjectName(QStringLiteral("edtDateValue"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The casts give the list a single element type, without which the loop would not compile.
    for (QWidget *w : {static_cast<QWidget *>(edtValue), static_cast<QWidget *>(cbxValue),
                       static_cast<QWidget *>(chbxValue), static_cast<QWidget *>(edtDateValue)})
        layout->addWidget(w);
    layout->addStretch(1);
    // Comes last because it touches all four controls; until a caller passes a real trait, the
    // editor follows a default one.
    SetUp(TTraitObj{});
}

void TTraitValueEditor::SetUp(const TTraitObj &Trait)
{
    FType = Trait.TraitType;
    edtValue->setVisible(FType <= 1);
    cbxValue->setVisible(FType == 2);
    chbxValue->setVisible(FType == 3);
    edtDateValue->setVisible(FType == 4);
    if (FType == 0) {
        edtValue->SetedtType(edtFloat);
        edtValue->SetedtAlign(edtRight);
        edtValue->SetNegs(true);
        edtValue->SetPrecision(Trait.DecimalPlaces);
        // RangeFrom counts ten-thousandths, so 25000 starts the edit at 2.5; converting to double
        // first keeps the fraction.
        edtValue->SetValue(Trait.ApplyRange ? double(Trait.RangeFrom) / 10000 : 0);
        edtValue->setFixedWidth(89);
    } else if (FType == 1) {
        edtValue->SetedtType(edtString);
        edtValue->SetedtAlign(edtLeft);
        edtValue->SetDefaultText(QString());
        edtValue->setMaxLength(30);
        edtValue->clear();
        edtValue->setFixedWidth(185);
    }
    // Done for every type, so no items of an earlier trait linger. An empty list gets index -1,
    // meaning no choice.
    cbxValue->clear();
    cbxValue->addItems(TraitValueEditors::ListChoices(Trait.ListItem));
    cbxValue->setCurrentIndex(cbxValue->count() > 0 ? 0 : -1);
    chbxValue->setChecked(false);
    edtDateValue->setDate(SysUtils::DateTimeToQDate(SysUtils::Date()));
}

QWidget *TTraitValueEditor::Current() const
{
    switch (FType) {
    case 0:
    case 1:
        return edtValue;
    case 2:
        return cbxValue;
    case 3:
        return chbxValue;
    default:
        return edtDateValue;
    }
}

void TTraitValueEditor::Show(const TTraitRecObj &Record)
{
    switch (FType) {
    case 0:
        edtValue->SetValue(Record.Rate);
        break;
    case 1:
        edtValue->setText(Record.TextValue);
        break;
    case 2:
        cbxValue->setCurrentIndex(cbxValue->findText(Record.TextValue));
        break;
    case 3:
        chbxValue->setChecked(Record.Boolean);
        break;
    default:
        // A date of zero or less counts as none and leaves the edit as it was, such as today's
        // date from SetUp.
        if (Record.Date > 0)
            edtDateValue->setDate(SysUtils::DateTimeToQDate(Record.Date));
        break;
    }
}

void TTraitValueEditor::StoreTo(TTraitRecObj &Record) const
{
    Record.TraitType = FType;
    switch (FType) {
    case 0:
        Record.Rate = Number();
        break;
    case 1:
        Record.TextValue = edtValue->text();
        break;
    case 2:
        // With no item chosen this stores an empty text.
        Record.TextValue = cbxValue->currentText();
        break;
    case 3:
        Record.Boolean = chbxValue->isChecked();
        break;
    default:
        Record.Date = SysUtils::QDateToDateTime(edtDateValue->date());
        break;
    }
}

double TTraitValueEditor::Number() const
{
    double v = 0;
    // Parses the text as it stands in the edit; v starts at 0 so the result is defined even if the
    // call does not set it.
    edtValue->GetValuefromText(edtValue->text(), v);
    return v;
}
