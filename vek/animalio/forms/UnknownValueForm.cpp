/*
 * Asks the user to replace one value that an import cannot use. The constructor builds one of two
 * layouts from the request, radio buttons for a sex or a date picker with a format list for
 * anything else, and the controls of the other layout stay null. Ask runs the dialog modally, the
 * button handlers close it, and Answer then reads the dialog result and whichever controls exist.
 * The request is kept as a copy because btokClick still needs its value after construction.
 */
#include "vek/animalio/forms/UnknownValueForm.h"

#include "platform/rtl/ProgramClock.h"
#include "platform/rtl/SysUtils.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/KeyForms.h"

#include <QApplication>

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace ImportPrompts;

TfmCSVPrompUser::TfmCSVPrompUser(const TUnknownValueRequest &Request, QWidget *parent)
    : QDialog(parent), FRequest(Request)
{
    setObjectName(QStringLiteral("fmCSVPrompUser"));
    setWindowTitle(QStringLiteral("Unknown Value"));
    auto *band = new QLabel(QStringLiteral("Unknown Value"), this);
    band->setObjectName(QStringLiteral("pnlInfo"));
    band->setStyleSheet(QStringLiteral("font-weight: bold; font-size: 14px; padding: 6px;"));
    auto *hint = new QLabel(QStringLiteral("Please select a value below..."), this);
    // The three-argument arg fills the markers in one pass, so an incoming value that itself
    // contains %2 is shown as it is.
    lblPrompt = new QLabel(QStringLiteral("Value \"%1\" is invalid for %2 field \"%3\"")
                               .arg(Request.Value, Request.ColumnKind, Request.ColumnName),
                           this);
    lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
    lblPrompt->setWordWrap(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(band);
    layout->addWidget(hint);
    layout->addWidget(lblPrompt);
    if (Request.ValueKind == vkSex) {
        rgSex = new QButtonGroup(this);
        auto *row = new QHBoxLayout;
        // Ids follow the word order, so button 0, checked below, is Unknown. Answer returns the
        // button's text, so these words are also the values handed back.
        int id = 0;
        for (const char *word : {"Unknown", "Male", "Female", "Neuter"}) {
            auto *b = new QRadioButton(QLatin1String(word), this);
            b->setObjectName(QStringLiteral("rb") + QLatin1String(word));
            rgSex->addButton(b, id++);
            row->addWidget(b);
        }
        rgSex->button(0)->setChecked(true);
        layout->addLayout(row);
        setFixedHeight(256);
    } else {
        dtpDate = new QDateEdit(SysUtils::TodayDate(), this);
        dtpDate->setObjectName(QStringLiteral("dtpDate"));
        dtpDate->setCalendarPopup(true);
        layout->addWidget(dtpDate);
        layout->addWidget(new QLabel(QStringLiteral("or select the date format..."), this));
        cbxFormat = new QComboBox(this);
        cbxFormat->setObjectName(QStringLiteral("cbxFormat"));
        // The empty first entry means no format: Ok then accepts the picked date without a test.
        cbxFormat->addItem(QString());
        cbxFormat->addItems(DateFormats());
        layout->addWidget(cbxFormat);
        setFixedHeight(336);
    }
    layout->addStretch();
    btok = new QPushButton(QStringLiteral("Ok"), this);
    btok->setObjectName(QStringLiteral("btok"));
    btok->setDefault(true);
    btnAbort = new QPushButton(QStringLiteral("Abort"), this);
    btnAbort->setObjectName(QStringLiteral("btnAbort"));
    btnAbort->setVisible(Request.AbortAllowed);
    btnAbort->setEnabled(Request.AbortAllowed);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btok);
    buttons->addWidget(btnAbort);
    layout->addLayout(buttons);
    // Sets the width alone; the height stays as fixed for the layout above.
    resize(420, height());
    connect(btok, &QPushButton::clicked, this, [this] { btokClick(); });
    connect(btnAbort, &QPushButton::clicked, this, [this] { btnAbortClick(); });
}

// Returning without accept keeps the dialog open for another choice. The format is tested against
// the incoming text, not the picker's date. The kind is tested first because cbxFormat is null for
// a sex.
void TfmCSVPrompUser::btokClick()
{
    if (FRequest.ValueKind == vkDate && !cbxFormat->currentText().isEmpty() &&
        !IsDateForFormat(cbxFormat->currentText(), FRequest.Value))
        return;
    accept();
}

void TfmCSVPrompUser::btnAbortClick()
{
    if (VekMessage::AskYesNoCancel(windowTitle(), QStringLiteral("Confirm"),
                                   QStringLiteral("Do you want to abort this import?\r\n\r\nNOTE: This will undo all "
                                                  "changes made during this import."),
                                   VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
        reject();
}

// Accepted comes from the dialog's result, so call this after it has closed. The controls are read
// even after a cancel, and Date is filled even when a format was chosen, so test Accepted first
// and then Format.
TUnknownValueAnswer TfmCSVPrompUser::Answer() const
{
    TUnknownValueAnswer a;
    a.Accepted = result() == QDialog::Accepted;
    if (rgSex)
        a.Sex = rgSex->checkedButton() ? rgSex->checkedButton()->text() : QStringLiteral("Unknown");
    if (cbxFormat) {
        a.Format = cbxFormat->currentText();
        const QDate d = dtpDate->date();
        a.Date = SysUtils::EncodeDate(d.year(), d.month(), d.day());
    }
    return a;
}

TUnknownValueAnswer TfmCSVPrompUser::Ask(const TUnknownValueRequest &Request)
{
    TfmCSVPrompUser dialog(Request, QApplication::activeWindow());
    KeyForms::ShowModal(&dialog);
    return dialog.Answer();
}
