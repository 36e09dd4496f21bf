/*
 * Builds the small dialog that adds or edits one shearing and runs it modally. AddShearing and
 * EditShearing create the form, call Prepare to fill the Shearing record and the two fields, then
 * show it. OK goes through OKClick, which copies the fields back into Shearing, has it checked and
 * saves it; the dialog closes with 1 when that succeeds. Shearing is the state these steps share,
 * and AddShearing reads the new ID from it after the dialog has closed.
 */
#include "vek/advices/forms/ShearingForm.h"

#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"

#include <QApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tls_NewShearingForm::Tls_NewShearingForm(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("ls_NewShearingForm"));
    setWindowTitle(QStringLiteral("Shearing"));
    auto *panel = new QWidget(this);
    panel->setGeometry(8, 8, 300, 100);
    auto *column = new QVBoxLayout(panel);
    lblTitle = new QLabel(QStringLiteral("Add Shearing"), panel);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = lblTitle->font();
    bold.setBold(true);
    lblTitle->setFont(bold);
    column->addWidget(lblTitle);
    auto *form = new QFormLayout;
    column->addLayout(form);
    eStart = new QDateEdit(panel);
    eStart->setObjectName(QStringLiteral("eStart"));
    eStart->setCalendarPopup(true);
    eStart->setToolTip(QStringLiteral("Press Space Bar for Calendar"));
    eName = new QLineEdit(panel);
    eName->setObjectName(QStringLiteral("eName"));
    eName->setMaxLength(50);
    const auto row = [form, panel](const QString &Caption, QWidget *Field) {
        auto *label = new QLabel(Caption, panel);
        label->setBuddy(Field);
        form->addRow(label, Field);
    };
    row(QStringLiteral("&Start Date:"), eStart);
    row(QStringLiteral("&Name:"), eName);
    setFixedSize(316, 150);
    FormResize();
    // Drops the handlers connected to the button's click so far, so that OK closes the dialog just
    // when OKClick succeeds. It must stand before the connect below, which it would otherwise undo
    // as well.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        if (OKClick())
            done(1);
    });
}

void Tls_NewShearingForm::Prepare(int ShearingID)
{
    Shearing = Shearings::TShearing();
    Shearing.StartDate = SysUtils::DateOf(dbUtil::GetCurrentDateTime());
    // An ID of 0 skips the read, so a new shearing keeps today's date and the add titles.
    if (ShearingID > 0 && Shearings::ReadShearing(ShearingID, Shearing)) {
        lblTitle->setText(QStringLiteral("Edit Shearing"));
        setWindowTitle(QStringLiteral("Update..."));
    }
    eStart->setDate(SysUtils::DateTimeToQDate(Shearing.StartDate));
    eName->setText(Shearing.Name);
    eStart->setFocus();
}

bool Tls_NewShearingForm::OKClick()
{
    eName->setText(eName->text().trimmed());
    Shearing.Name = eName->text();
    // An invalid date is passed on as 0, which leaves the verdict to CheckShearing.
    Shearing.StartDate = eStart->date().isValid() ? SysUtils::QDateToDateTime(eStart->date()) : TDateTime(0);
    try {
        Shearings::TShearingField field = Shearings::sfNone;
        // The answer is the text to show, empty when the record may be saved; field tells which
        // box gets the focus.
        const QString refused = Shearings::CheckShearing(Shearing, field);
        if (!refused.isEmpty()) {
            VekMessage::ShowMessageBox(QStringLiteral("Add Shearing"), QStringLiteral("Please Note"), refused,
                                       VekMessage::mkNote, VekMessage::taCenter);
            (field == Shearings::sfStartDate ? static_cast<QWidget *>(eStart) : eName)->setFocus();
            return false;
        }
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save Shearing (%1)").arg(Shearing.ShearingID));
        return false;
    }
    // The save may set the ID before it fails. Putting the old one back lets a second OK start
    // from the same ID as the first.
    const int before = Shearing.ShearingID;
    try {
        Shearings::SaveShearing(Shearing);
        return true;
    } catch (...) {
        Shearing.ShearingID = before;
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Save Shearing (%1)").arg(before));
        return false;
    }
}

namespace ShearingForm {

bool AddShearing(int &NewShearingID)
{
    Tls_NewShearingForm form(QApplication::activeWindow());
    form.Prepare(0);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    NewShearingID = form.Shearing.ShearingID;
    return true;
}

bool EditShearing(int ShearingID)
{
    Tls_NewShearingForm form(QApplication::activeWindow());
    form.Prepare(ShearingID);
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace ShearingForm
