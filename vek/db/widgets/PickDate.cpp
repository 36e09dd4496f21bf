#include "vek/db/widgets/PickDate.h"

#include "lib/ovcont/ovCalendar.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovutil/ovColors.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A day the calendar can show; today otherwise.
TDateTime Showable(TDateTime Date)
{
    const TDateTime day = SysUtils::DateOf(Date);
    return day >= 1 && day < 2958466 ? day : SysUtils::DateOf(dbUtil::GetCurrentDateTime());
}

} // namespace

TPickDateForm2::TPickDateForm2(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("PickDateForm2"));
    setWindowTitle(QStringLiteral("Select A Date"));
    auto *main = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    btPrior = new QPushButton(QStringLiteral("<"), this);
    btNext = new QPushButton(QStringLiteral(">"), this);
    for (QPushButton *b : {btPrior, btNext})
        b->setFixedWidth(28);
    lblMonth = new QLabel(this);
    lblMonth->setAlignment(Qt::AlignCenter);
    QFont bold = lblMonth->font();
    bold.setBold(true);
    lblMonth->setFont(bold);
    // The month's title in the colours of the form styling's titles.
    if (ovGlobal) {
        const TStyle &t = ovGlobal->DBGridStyle.Title;
        lblMonth->setAutoFillBackground(true);
        QPalette p = lblMonth->palette();
        p.setColor(QPalette::Window, ovColors::ToQColor(t.Color));
        p.setColor(QPalette::WindowText, ovColors::ToQColor(t.FontColor));
        lblMonth->setPalette(p);
    }
    title->addWidget(btPrior);
    title->addWidget(lblMonth, 1);
    title->addWidget(btNext);
    main->addLayout(title);
    mc = new TovCalendar(this);
    mc->setObjectName(QStringLiteral("mc"));
    mc->setMinimumSize(260, 180);
    main->addWidget(mc, 1);
    lblInfo =
        new QLabel(QStringLiteral("Click on the Month or Year, in the titlebar to change the date, or use the Page "
                                  "Up / Down keys to change the Month, and use Control + Page Up / Down to change "
                                  "the Year."),
                   this);
    lblInfo->setWordWrap(true);
    main->addWidget(lblInfo);
    auto *buttons = new QHBoxLayout;
    OK = new QPushButton(QStringLiteral("OK"), this);
    Cancel = new QPushButton(QStringLiteral("Cancel"), this);
    buttons->addStretch();
    buttons->addWidget(OK);
    buttons->addWidget(Cancel);
    main->addLayout(buttons);
    resize(300, 300);
    mc->OnChange = [this] { ShowMonth(); };
    mc->viewport()->installEventFilter(this);
    connect(btPrior, &QPushButton::clicked, this, [this] { mc->PrevMonth(); });
    connect(btNext, &QPushButton::clicked, this, [this] { mc->NextMonth(); });
    connect(OK, &QPushButton::clicked, this, &QDialog::accept);
    connect(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowMonth();
}

void TPickDateForm2::ShowMonth()
{
    lblMonth->setText(SysUtils::DateTimeToQDate(mc->CalendarDate()).toString(QStringLiteral("MMMM yyyy")));
}

bool TPickDateForm2::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == mc->viewport() && Event->type() == QEvent::MouseButtonDblClick) {
        accept();
        return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

namespace Global {

void PrepareDate(TPickDateForm2 &Form, TDateTime TheDate)
{
    Form.mc->SetCalendarDate(Showable(TheDate));
}

void PrepareRange(TPickDateForm2 &Form, TDateTime StartDate, TDateTime EndDate)
{
    Form.setWindowTitle(QStringLiteral("Select A Date Range"));
    Form.mc->SetMultiSelect(true);
    Form.mc->SetDateRange(Showable(StartDate), Showable(EndDate));
    Form.lblInfo->setText(Form.lblInfo->text() + QLatin1Char(' ') +
                          QStringLiteral("To select multiple dates, left click and drag across the calendar."));
    Form.resize(Form.width(), Form.height() + 30);
}

bool PickDate(TDateTime &TheDate)
{
    TPickDateForm2 form;
    PrepareDate(form, TheDate);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    TheDate = SysUtils::DateOf(form.mc->CalendarDate());
    return true;
}

bool PickDateRange(TDateTime &StartDate, TDateTime &EndDate)
{
    TPickDateForm2 form;
    PrepareRange(form, StartDate, EndDate);
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    StartDate = SysUtils::DateOf(form.mc->SelectionStart());
    EndDate = SysUtils::DateOf(form.mc->SelectionEnd());
    return true;
}

} // namespace Global
