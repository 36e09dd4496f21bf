/*
 * Builds a small modal form with a calendar and an hour and minute, and turns what is chosen there
 * into one TDateTime. SelectDateTime sets the form's options, calls Prepare to load them into the
 * controls and place the form, then runs it modally. OK, an activated day and the space bar in the
 * calendar all go through OKClick, which closes the form once ChosenValue accepts the time. The
 * controls themselves hold the choice, so SelectDateTime reads it from them again after the form
 * has closed.
 */
#include "vek/base/widgets/PickDateTime.h"
#include "platform/rtl/ProgramClock.h"

#include "vek/base/widgets/KeyForms.h"
#include "vek/base/VekMessage.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Reads a whole number, ignoring spaces around it: " 7 " gives 7, while "", "7a" or a number too
// large for an int gives Default.
int NumberOr(const QString &Text, int Default)
{
    bool ok = false;
    const int value = Text.trimmed().toInt(&ok);
    return ok ? value : Default;
}

} // namespace

TPickDateTimeForm::TPickDateTimeForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("PickDateTimeForm"));
    setWindowTitle(QStringLiteral("Select A Date and Time"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    FPnlCal = new QWidget(this);
    FPnlCal->setObjectName(QStringLiteral("pnlCal"));
    auto *calLayout = new QVBoxLayout(FPnlCal);
    calLayout->setContentsMargins(0, 0, 0, 0);
    FCalendar = new QCalendarWidget(FPnlCal);
    FCalendar->setObjectName(QStringLiteral("mc"));
    FCalendar->setFirstDayOfWeek(Qt::Sunday);
    calLayout->addWidget(FCalendar);
    layout->addWidget(FPnlCal);

    FPnlTime = new QWidget(this);
    FPnlTime->setObjectName(QStringLiteral("pnlTime"));
    auto *timeLayout = new QHBoxLayout(FPnlTime);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeLayout->addWidget(new QLabel(QStringLiteral("Time :"), FPnlTime));
    FHour = new QComboBox(FPnlTime);
    FHour->setObjectName(QStringLiteral("cbHour"));
    // Both boxes can be typed into, so their text may be no number or lie outside the list. The
    // Tidy methods and ChosenValue have to cope with that.
    FHour->setEditable(true);
    for (int h = 1; h <= 12; ++h)
        FHour->addItem(QString::number(h));
    FMin = new QComboBox(FPnlTime);
    FMin->setObjectName(QStringLiteral("cbMin"));
    FMin->setEditable(true);
    for (int m = 0; m < 60; ++m)
        FMin->addItem(QString::asprintf("%.2d", m));
    FAM = new QRadioButton(FPnlTime);
    FAM->setObjectName(QStringLiteral("rbAM"));
    FPM = new QRadioButton(FPnlTime);
    FPM->setObjectName(QStringLiteral("rbPM"));
    timeLayout->addWidget(FHour);
    timeLayout->addWidget(FMin);
    timeLayout->addWidget(FAM);
    timeLayout->addWidget(FPM);
    layout->addWidget(FPnlTime);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    FOK = new QPushButton(QStringLiteral("&OK"), this);
    FCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    buttons->addWidget(FOK);
    buttons->addWidget(FCancel);
    layout->addLayout(buttons);

    connect(FOK, &QPushButton::clicked, this, [this] { OKClick(); });
    connect(FCancel, &QPushButton::clicked, this, &QDialog::reject);
    // A double-click (and Enter) on a day confirms like OK.
    connect(FCalendar, &QCalendarWidget::activated, this, [this] { OKClick(); });
    // The day grid is a view inside the calendar that receives keys itself, so watching the
    // calendar alone would miss the space bar.
    if (auto *view = FCalendar->findChild<QAbstractItemView *>())
        view->installEventFilter(this);
    FCalendar->installEventFilter(this);
    // Focus events can reach the combo box or the line edit inside it, so both are watched and
    // eventFilter maps either one back to its box.
    for (QComboBox *box : {FHour, FMin}) {
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
}

// QRect's bottom is its last row of pixels, hence the + 1 here and in the work area test. With an
// anchor at left 900, top 700 and 20 high, a form of 200 by 250 and a 1024 by 768 screen, 900 +
// 200 passes 1024, so x becomes 822; 720 + 250 passes 768, so y becomes 450.
QPoint TPickDateTimeForm::PlaceBelow(const QRect &Anchor, const QSize &Form, const QRect &WorkArea, int ScreenWidth)
{
    QPoint at(Anchor.left(), Anchor.bottom() + 1);
    if (at.x() + Form.width() > ScreenWidth)
        at.setX(ScreenWidth - Form.width() - 2);
    if (at.y() + Form.height() > WorkArea.bottom() + 1)
        at.setY(Anchor.top() - Form.height());
    return at;
}

// Reads the public options, so they must be set before this call.
void TPickDateTimeForm::Prepare()
{
    // With neither part asked for, the form would come up empty; the calendar is shown then.
    if (!ShowDate && !ShowTime)
        ShowDate = true;
    if (ShowDate) {
        QDate start = SysUtils::DateTimeToQDate(StartDate);
        if (!start.isValid())
            start = SysUtils::TodayDate();
        FCalendar->setSelectedDate(start);
        FPnlCal->show();
    } else {
        FPnlCal->hide();
    }
    if (ShowTime) {
        FAM->setText(QStringLiteral("&") + SysUtils::FormatSettings().TimeAMString);
        FPM->setText(QStringLiteral("&") + SysUtils::FormatSettings().TimePMString);
        int h = 0, m = 0, s = 0, ms = 0;
        SysUtils::DecodeTime(StartDate, h, m, s, ms);
        const bool pm = h > 11;
        FPM->setChecked(pm);
        FAM->setChecked(!pm);
        // The 24-hour value becomes a 12-hour one after am or pm was settled from it: 0 shows as
        // 12 am, 12 stays 12 pm and 15 shows as 3 pm.
        if (h == 0)
            h = 12;
        else if (pm && h > 12)
            h -= 12;
        FHour->setEditText(QString::number(h));
        FMin->setEditText(QString::asprintf("%.2d", m));
        FPnlTime->show();
    } else {
        FPnlTime->hide();
    }
    if (!ShowDate)
        FHour->setFocus();
    // Hiding or showing the panels changes the size needed, so the form is resized before
    // PlaceBelow is given its measurements.
    adjustSize();
    if (Anchor) {
        const QRect anchor(Anchor->mapToGlobal(QPoint(0, 0)), Anchor->size());
        QScreen *screen = Anchor->screen() ? Anchor->screen() : QGuiApplication::primaryScreen();
        const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        const int width = screen ? screen->geometry().width() : 1024;
        move(PlaceBelow(anchor, frameGeometry().size(), work, width));
    }
}

// "5" becomes "05". A number outside the clock, such as 75, is kept here and refused later by
// ChosenValue.
void TPickDateTimeForm::TidyMinute()
{
    FMin->setEditText(QString::asprintf("%.2d", NumberOr(FMin->currentText(), 0)));
}

void TPickDateTimeForm::TidyHour()
{
    FHour->setEditText(QString::asprintf("%.1d", NumberOr(FHour->currentText(), 12)));
}

bool TPickDateTimeForm::ChosenValue(TDateTime &Value) const
{
    int hour = NumberOr(FHour->currentText(), 0);
    // Reverses the conversion made in Prepare: 3 pm gives 15, 12 pm stays 12 and 12 am gives 0.
    if (FPM->isChecked() && hour < 12)
        hour += 12;
    else if (FAM->isChecked() && hour == 12)
        hour = 0;
    const int minute = NumberOr(FMin->currentText(), 0);
    // A typed hour or minute outside the clock is refused here rather than failing in the conversion.
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Please choose an hour from 1 to 12 and a minute from 00 to 59."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    // A TDateTime counts days, with the time of day as a fraction, so the two parts can be added:
    // 3 pm adds 0.625.
    Value = SysUtils::QDateToDateTime(FCalendar->selectedDate()) + SysUtils::EncodeTime(hour, minute, 0, 0);
    return true;
}

// The value is dropped here, as the call serves as the check. On a refusal the form stays open
// with its entries for the user to correct.
void TPickDateTimeForm::OKClick()
{
    TDateTime value = 0;
    if (ChosenValue(value))
        accept();
}

bool TPickDateTimeForm::eventFilter(QObject *Watched, QEvent *Event)
{
    // Returning true consumes the key, so the calendar does not act on it as well.
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space &&
        (Watched == FCalendar || Watched->parent() == FCalendar || FCalendar->isAncestorOf(qobject_cast<QWidget *>(Watched)))) {
        OKClick();
        return true;
    }
    QComboBox *box = nullptr;
    if (Watched == FHour || (FHour->lineEdit() && Watched == FHour->lineEdit()))
        box = FHour;
    else if (Watched == FMin || (FMin->lineEdit() && Watched == FMin->lineEdit()))
        box = FMin;
    // Tidying waits until the box is left, so half-typed text is not rewritten under the user.
    if (box && Event->type() == QEvent::FocusOut) {
        if (box == FMin)
            TidyMinute();
        else
            TidyHour();
    }
    if (box && Event->type() == QEvent::FocusIn && isVisible() && !box->view()->isVisible())
        box->showPopup();
    return QDialog::eventFilter(Watched, Event);
}

namespace PickDateTime {

// Value supplies the starting date and time and is written after a confirmed choice, so it keeps
// its old content when the form is cancelled.
bool SelectDateTime(QWidget *Control, TDateTime &Value)
{
    if (!Control || !Control->parentWidget())
        throw Exception(QStringLiteral("Control must have Parent window"));
    TPickDateTimeForm form(Control->window());
    form.ShowDate = true;
    form.ShowTime = true;
    form.StartDate = Value;
    form.EndDate = Value;
    form.Anchor = Control;
    form.MultiSelect = false;
    form.Prepare();
    if (KeyForms::ShowModal(&form) != QDialog::Accepted)
        return false;
    TDateTime chosen = 0;
    if (!form.ChosenValue(chosen))
        return false;
    Value = chosen;
    return true;
}

} // namespace PickDateTime
