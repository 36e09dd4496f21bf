/*
 * One dialog class serves the three ways of choosing report parameters, and two functions wrap it
 * for the reports. The constructor builds the controls for all modes and shows those the mode
 * needs; SetYears or SetDates then fills them, and OK checks the entry and closes the dialog with
 * 1. PickStationYears and PickStationDates run that sequence on a local form and copy the choice
 * into the caller's variables when the result is 1, so a cancelled dialog leaves them as they
 * were.
 */
#include "vek/rainfall/forms/RainPickers.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/VekMessage.h"
#include "vek/db/dbUtil.h"
#include "vek/rainfall/forms/RainfallFormHelpers.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace {

QComboBox *Combo(QWidget *Parent, const char *Name, int Top)
{
    auto *combo = new QComboBox(Parent);
    combo->setObjectName(QLatin1String(Name));
    combo->setGeometry(110, Top, 200, 22);
    return combo;
}

// A caption; its accelerator ("&") focuses the control beside it.
QLabel *Caption(QWidget *Parent, const QString &Text, int Top, QWidget *Buddy)
{
    auto *label = new QLabel(Text, Parent);
    label->setGeometry(10, Top, 95, 20);
    label->setBuddy(Buddy);
    return label;
}

void PleaseCheck(const QString &Message)
{
    VekMessage::ShowMessageBox(QStringLiteral("Report Parameters selection"), QStringLiteral("Please check"),
                               Message + QStringLiteral("\n\nPlease check your \"Start\" and \"End\" dates before "
                                                        "continuing."),
                               1, VekMessage::taCenter);
}

} // namespace

// The date edits lie at the same places as the two year lists, so the mode has to hide one set.
// Hidden controls still exist, which lets SetYears fill cbEndYear and UpdateRange write lblRange
// in the single-year mode too.
TRainPickStnYear::TRainPickStnYear(TMode Mode, QWidget *Parent) : T_KeyDlgForm(Parent), FMode(Mode)
{
    setObjectName(QStringLiteral("RainPickStnYear"));
    setWindowTitle(QStringLiteral(" Report Parameters..."));
    lblHeading = new QLabel(this);
    lblHeading->setGeometry(10, 8, 320, 20);
    cbStation = Combo(this, "cbStation", 35);
    Caption(this, QStringLiteral("&Station"), 35, cbStation);
    // The stations are listed once, here, in the order the query returns them; SelectStation later
    // searches this list.
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenBoundQuery(QStringLiteral("Select Gauge from RainGauges Where Gauge Is Not Null"), {});
    for (q->First(); !q->Eof(); q->Next())
        cbStation->addItem(q->Field(0)->AsString());
    cbYear = Combo(this, "cbYear", 65);
    QLabel *year = Caption(this, Mode == pmYearRange ? QStringLiteral("&Start at Year") : QStringLiteral("&Year"), 65, cbYear);
    cbEndYear = Combo(this, "cbEndYear", 95);
    QLabel *end = Caption(this, QStringLiteral("&End at Year"), 95, cbEndYear);
    lblRange = new QLabel(this);
    lblRange->setObjectName(QStringLiteral("lblRange"));
    lblRange->setGeometry(320, 95, 120, 20);
    edtFrom = new QLineEdit(this);
    edtFrom->setObjectName(QStringLiteral("edtFrom"));
    edtFrom->setGeometry(110, 65, 100, 22);
    QLabel *from = Caption(this, QStringLiteral("From"), 65, edtFrom);
    edtTo = new QLineEdit(this);
    edtTo->setObjectName(QStringLiteral("edtTo"));
    edtTo->setGeometry(110, 95, 100, 22);
    QLabel *to = Caption(this, QStringLiteral("To"), 95, edtTo);
    const bool dates = Mode == pmDates;
    for (QWidget *w : std::initializer_list<QWidget *>{from, to, edtFrom, edtTo})
        w->setVisible(dates);
    year->setVisible(!dates);
    cbYear->setVisible(!dates);
    for (QWidget *w : std::initializer_list<QWidget *>{end, cbEndYear, lblRange})
        w->setVisible(Mode == pmYearRange);
    lblHeading->setText(dates ? QStringLiteral("Select Station,Start and End Dates")
                              : Mode == pmYearRange ? QStringLiteral("Select the Station and Years")
                                                    : QStringLiteral("Select the Station and Year"));
    resize(460, Mode == pmYearRange || dates ? 175 : 165);
    // Connected before the lists are filled, so UpdateRange also runs while SetYears clears and
    // fills them; it has to cope with empty text, which toInt reads as 0.
    connect(cbYear, &QComboBox::currentIndexChanged, this, [this] { UpdateRange(); });
    connect(cbEndYear, &QComboBox::currentIndexChanged, this, [this] { UpdateRange(); });
    // Drops whatever was already connected to the button's click, so that OK() alone decides
    // whether the dialog closes.
    disconnect(btOK(), &QPushButton::clicked, nullptr, nullptr);
    connect(btOK(), &QPushButton::clicked, this,
            [this] { RainfallFormHelpers::Guarded(QStringLiteral("TRainPickStnYear.OK()"), [this] { OK(); }); });
}

void TRainPickStnYear::SelectStation(const QString &Station)
{
    // A station that is not listed falls back to the first one; -1 leaves nothing selected when
    // the list is empty.
    const int at = cbStation->findText(Station);
    cbStation->setCurrentIndex(at >= 0 ? at : (cbStation->count() > 0 ? 0 : -1));
}

void TRainPickStnYear::SetYears(const QString &Station, int Start, int End, int Preferred)
{
    SelectStation(Station);
    cbYear->clear();
    cbEndYear->clear();
    // Both lists get the same items, whichever way round the limits come. Start 2019 and End 2022
    // give 2022, 2021, 2020, 2019, so Start is at index 3 and End at index 0.
    for (int y = std::max(Start, End); y >= std::min(Start, End); --y) {
        cbYear->addItem(QString::number(y));
        cbEndYear->addItem(QString::number(y));
    }
    const int preferred = cbYear->findText(QString::number(Preferred));
    const int start = cbYear->findText(QString::number(Start));
    // With the years 2019 to 2022, a Preferred of 2021 selects index 1; 0 or 2030 selects Start
    // instead. The max turns a -1 from findText into the first item.
    cbYear->setCurrentIndex(Preferred > 0 && preferred >= 0 ? preferred : std::max(start, 0));
    cbEndYear->setCurrentIndex(std::max(cbEndYear->findText(QString::number(End)), 0));
    // Called directly because setCurrentIndex emits no signal when the index stays the same.
    UpdateRange();
}

void TRainPickStnYear::SetDates(const QString &Station, TDateTime From, TDateTime To)
{
    SelectStation(Station);
    // The cast cuts off the fraction of the TDateTime, which is the time of day. A date of 0 or
    // less is replaced by today.
    const TDateTime today = static_cast<int>(dbUtil::GetCurrentDateTime());
    edtFrom->setText(SysUtils::DateToStr(From > 0 ? From : today));
    edtTo->setText(SysUtils::DateToStr(To > 0 ? To : today));
}

void TRainPickStnYear::UpdateRange()
{
    // Both ends count: 2019 to 2022 shows 4 years.
    const int start = cbYear->currentText().toInt(), end = cbEndYear->currentText().toInt();
    lblRange->setText(start == end ? QStringLiteral("1 year selected")
                                   : QStringLiteral("%1 years selected").arg(end - start + 1));
}

// An entry that fails a check gets a message and the focus, and the dialog stays open. The result
// 1 is what the picker functions compare with, so it must be reached through these checks alone.
void TRainPickStnYear::OK()
{
    if (FMode == pmDates) {
        TDateTime from = 0, to = 0;
        if (!SysUtils::TryStrToDate(edtFrom->text().trimmed(), from) ||
            !SysUtils::TryStrToDate(edtTo->text().trimmed(), to)) {
            PleaseCheck(QStringLiteral("Invalid Date entry."));
            edtFrom->setFocus();
            return;
        }
        // Equal dates pass, giving a range of one day.
        if (to < from) {
            PleaseCheck(QStringLiteral("\"Start\" Date is greater than \"End\" Date."));
            edtFrom->setFocus();
            return;
        }
        done(1);
        return;
    }
    const int start = cbYear->currentText().toInt();
    // Outside the range mode the end is the start itself, so the order check below cannot fail on
    // the hidden end list.
    const int end = FMode == pmYearRange ? cbEndYear->currentText().toInt() : start;
    // An empty year list gives empty text and therefore 0, which is refused here.
    if (start <= 0 || end <= 0) {
        PleaseCheck(QStringLiteral("Invalid Year entry."));
        cbYear->setFocus();
        return;
    }
    if (end < start) {
        PleaseCheck(QStringLiteral("\"Start\" Year is greater than \"End\" Year."));
        cbYear->setFocus();
        return;
    }
    done(1);
}

namespace RainPickers {

bool PickStationYears(QString &Station, int &Start, int &End, bool Range, int Preferred)
{
    TRainPickStnYear form(Range ? TRainPickStnYear::pmYearRange : TRainPickStnYear::pmYear);
    form.SetYears(Station, Start, End, Preferred);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Station = form.cbStation->currentText();
    Start = form.cbYear->currentText().toInt();
    // End keeps the caller's value when a single year was asked for.
    if (Range)
        End = form.cbEndYear->currentText().toInt();
    return true;
}

bool PickStationDates(QString &Station, TDateTime &From, TDateTime &To)
{
    TRainPickStnYear form(TRainPickStnYear::pmDates);
    form.SetDates(Station, From, To);
    if (KeyForms::ShowModal(&form) != 1)
        return false;
    Station = form.cbStation->currentText();
    // The results need no check: OK() has already parsed the same trimmed texts before closing
    // with 1.
    SysUtils::TryStrToDate(form.edtFrom->text().trimmed(), From);
    SysUtils::TryStrToDate(form.edtTo->text().trimmed(), To);
    return true;
}

} // namespace RainPickers
