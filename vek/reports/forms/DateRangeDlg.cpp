/*
 * Shows a modal window holding one date panel preloaded with the standard range choices, then
 * copies the panel's two dates to the caller when the window closes.
 */
#include "vek/reports/forms/DateRangeDlg.h"

#include "lib/ovcont/DatePanel.h"
#include "vek/db/widgets/FormHelpers.h"

#include <QVBoxLayout>

TGPD_ReportInfoP::TGPD_ReportInfoP(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("GPD_ReportInfoP"));
    setWindowTitle(QStringLiteral("Date Selection..."));
    auto *content = new QWidget(this);
    auto *layout = new QVBoxLayout(content);
    DatePanel1 = new TDatePanel(content);
    DatePanel1->setObjectName(QStringLiteral("DatePanel1"));
    DatePanel1->SetDateSelectionCaption(QStringLiteral("Date selection"));
    DatePanel1->setMinimumHeight(120);
    Global::FillDateRangeSelections(DatePanel1);
    layout->addWidget(DatePanel1);
    content->setGeometry(0, 0, 400, 150);
    resize(400, 190);
}

namespace DateRangeDlg {

bool AskDateRange(TDateTime &FromDate, TDateTime &ToDate)
{
    TGPD_ReportInfoP form;
    const bool ok = KeyForms::ShowModal(&form) == 1;
    // The dates are copied before the answer is looked at, so a caller must test the result to
    // tell a cancelled choice from a confirmed one.
    if (form.DatePanel1->Valid()) {
        FromDate = form.DatePanel1->FromDate();
        ToDate = form.DatePanel1->ToDate();
    }
    return ok;
}

} // namespace DateRangeDlg
