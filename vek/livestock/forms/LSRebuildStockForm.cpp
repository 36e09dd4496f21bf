/*
 * Lets the user rebuild the livestock stock numbers, either from all transactions or from a chosen
 * date. The constructor proposes the first pending transaction's date and, when the VEK6DB setting
 * is on, holds the date to a stored minimum. Ctrl+Shift+9 lifts that limit, and dates chosen
 * afterwards are stored as the new minimum. OK passes the date and the caller's Mode to
 * LSStockNumbers and then closes the dialog.
 */
#include "vek/livestock/forms/LSRebuildStockForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSStockNumbers.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace {

const QString kInfoCaption = QStringLiteral("First Pending Transaction:");
// setDateRange needs an upper end as well; this one is far enough off not to restrict the choice.
const QDate kLatest(2200, 12, 31);

} // namespace

TfmRebuildStockNumbers::TfmRebuildStockNumbers(QWidget *Parent)
    : TLSDialog(QStringLiteral("Rebuild Stock Numbers"), QStringLiteral("Rebuild Stock Numbers"), 0, Parent)
{
    setObjectName(QStringLiteral("TfmRebuildStockNumbers"));
    PanelTitle->setAutoFillBackground(true);
    QPalette yellow = PanelTitle->palette();
    yellow.setColor(QPalette::Window, QColor(Qt::yellow));
    PanelTitle->setPalette(yellow);
    PanelTitle->setMargin(4);
    rbAll = new QRadioButton(QStringLiteral("&All Transactions"), this);
    rbDate = new QRadioButton(QStringLiteral("From &Date..."), this);
    rbAll->setChecked(true);
    TheDate = new QDateEdit(this);
    TheDate->setObjectName(QStringLiteral("TheDate"));
    TheDate->setCalendarPopup(true);
    TheDate->setDisplayFormat(QLocale().dateFormat(QLocale::ShortFormat));
    TheDate->setToolTip(QStringLiteral("Data of activity (Double click for calender)"));
    lblInfo = new QLabel(kInfoCaption, this);
    lblOverride = new QLabel(QStringLiteral("Override"), this);
    lblOverride->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblStatus = new QLabel(this);
    Rows->addWidget(rbAll, 0, 0, 1, 2);
    Rows->addWidget(rbDate, 1, 0);
    Rows->addWidget(TheDate, 1, 1);
    Rows->addWidget(lblInfo, 2, 0, 1, 2);
    Rows->addWidget(lblOverride, 3, 1);
    Rows->addWidget(lblStatus, 4, 0, 1, 2);
    lblOverride->hide();
    lblStatus->clear();
    lblStatus->hide();
    lblInfo->hide();
    btOK()->setText(QStringLiteral("Rebuild"));
    btOK()->setObjectName(QStringLiteral("btnImport"));
    btHelp()->hide();
    for (QRadioButton *b : {rbAll, rbDate})
        connect(b, &QRadioButton::clicked, this, [this] { RadioClick(); });
    // The label doubles as the flag for override mode. It is hidden while the constructor sets its
    // dates, so those changes are not written to the configuration.
    connect(TheDate, &QDateEdit::dateChanged, this, [this] {
        if (lblOverride->isVisible())
            ConfigFiler::SetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), ChosenDate());
    });
    // Drops the button's connections to this dialog, so a click runs only the rebuild handler
    // connected next.
    btOK()->disconnect(this);
    connect(btOK(), &QPushButton::clicked, this, [this] {
        LSDialogs::Guarded(QStringLiteral("TfmRebuildStockNumbers.btnImportClick()"), [this] { RebuildClick(); });
        done(1);
    });

    VEK6DB = ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false);
    // The order of these steps sets the priority: today is the fallback, a pending transaction
    // replaces it, and the minimum has the last word.
    SetChosenDate(SysUtils::DateOf(dbUtil::GetCurrentDateTime()));
    TDateTime pending = 0;
    const bool found = LSStockNumbers::GetFirstPendingTransactionDate(pending, 0);
    if (found)
        ShowPendingDate(pending);
    const TDateTime minimum =
        SysUtils::DateOf(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), 0));
    if (VEK6DB && minimum > 0) {
        // With a minimum of 1 July, a pending date of 10 June is raised to 1 July, while 20 July
        // is kept. A stored minimum of 0 means no limit, and this block is skipped.
        if (!found || pending < minimum)
            SetChosenDate(minimum);
        TheDate->setDateRange(SysUtils::DateTimeToQDate(minimum), kLatest);
    }
    RadioClick();
    resize(360, 240);
    FormResize();
}

TDateTime TfmRebuildStockNumbers::ChosenDate() const
{
    return SysUtils::QDateToDateTime(TheDate->date());
}

void TfmRebuildStockNumbers::SetChosenDate(TDateTime Date)
{
    TheDate->setDate(SysUtils::DateTimeToQDate(Date));
}

void TfmRebuildStockNumbers::ShowPendingDate(TDateTime Date)
{
    SetChosenDate(Date);
    lblInfo->setText(kInfoCaption + QLatin1Char(' ') + SysUtils::DateToStr(Date));
    lblInfo->show();
    rbDate->setChecked(true);
    // The radio buttons are connected to clicked, which setChecked does not emit, so the enabled
    // states have to be updated by hand.
    RadioClick();
}

void TfmRebuildStockNumbers::RadioClick()
{
    TheDate->setEnabled(rbDate->isChecked());
    lblInfo->setEnabled(rbDate->isChecked());
}

// Does nothing unless VEK6DB is on. Showing the label also switches on the saving of changed
// dates, and clearing the range allows dates before the stored minimum. The date box is enabled
// even with "All Transactions" chosen, but RebuildClick uses the date only when the date button is
// checked.
void TfmRebuildStockNumbers::Override()
{
    if (!VEK6DB)
        return;
    lblOverride->show();
    rbDate->setEnabled(true);
    TheDate->setEnabled(true);
    TheDate->clearMinimumDate();
    TheDate->clearMaximumDate();
}

bool TfmRebuildStockNumbers::FormKeyPress(QKeyEvent *Event)
{
    const Qt::KeyboardModifiers mods = Event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    // Shift turns the digit into its symbol on most layouts.
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) &&
        (Event->key() == Qt::Key_9 || Event->key() == Qt::Key_ParenLeft)) {
        Override();
        return true;
    }
    return TLSDialog::FormKeyPress(Event);
}

void TfmRebuildStockNumbers::RebuildClick()
{
    // Date 0 stands for all transactions.
    const TDateTime date = rbDate->isChecked() ? ChosenDate() : 0;
    setEnabled(false);
    // The guards undo their steps on every way out, including the early return and an exception,
    // so the dialog cannot stay disabled or the cursor busy. Disabling the form keeps a second
    // click from starting another rebuild meanwhile.
    const auto enable = qScopeGuard([this] { setEnabled(true); });
    // Bit 0 of Mode picks the route: 1 or 3 go to RebuildStockNumbers with the whole Mode value,
    // while 0 or 2 rebuild the current business unit and refresh the active form.
    if (Mode & 1) {
        LSStockNumbers::RebuildStockNumbers(Mode, TStringList(), date);
        return;
    }
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    LSStockNumbers::RebuildCurrentBusinessUnit(date);
    Global::RefreshActiveForm(false);
}

namespace LSRebuildStock {

bool ShowRebuildStockNumbers(int Mode, TDateTime FromDate)
{
    TfmRebuildStockNumbers form;
    form.Mode = Mode;
    // A date from the caller replaces the one the constructor proposed and selects the date
    // option; 0 keeps the constructor's choice.
    if (FromDate != 0)
        form.ShowPendingDate(FromDate);
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace LSRebuildStock
