#include "lib/ovcont/DatePanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "lib/ovcont/Wwdate.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovutil/Datefuncs.h"

#include <QComboBox>
#include <QLabel>

#include <exception>

namespace {
const char *const RangeNames[] = {"This Month-to-date", "This Quarter-to-date", "This Year-to-date",
                                  "This Financial Year-to-date", "Last Month", "Last Week", "Last Year",
                                  "Last Quarter", "Last 12 months", "Last 4 weeks", "Last Financial Year",
                                  "Custom"};

struct TCustomRange {
    TDateTime From, To;
    TCustomRange()
    {
        To = SysUtils::Date();
        From = SysUtils::EncodeDate(SysUtils::YearOf(To), SysUtils::MonthOf(To), 1);
    }
};

TCustomRange &Custom()
{
    static TCustomRange range;
    return range;
}
}  // namespace

namespace DatePanel {

void CustomRange(TDateTime &from, TDateTime &to)
{
    from = Custom().From;
    to = Custom().To;
}

void SetCustomRange(TDateTime from, TDateTime to)
{
    Custom().From = from;
    Custom().To = to;
}

void RangeDates(int id, TDateTime today, TDateTime &from, TDateTime &to)
{
    int y, m, d;
    SysUtils::DecodeDate(today, y, m, d);
    using SysUtils::EncodeDate;
    to = today;
    switch (id) {
    case drThisMonthToDate:
        from = EncodeDate(y, m, 1);
        break;
    case drThisQuarterToDate:
        from = Datefuncs::StartThisQtr(today);
        break;
    case drThisYearToDate:
        from = EncodeDate(y, 1, 1);
        break;
    case drThisFinancialYearToDate:
        from = EncodeDate(m < 7 ? y - 1 : y, 7, 1);
        break;
    case drLastMonth:
        from = m == 1 ? EncodeDate(y - 1, 12, 1) : EncodeDate(y, m - 1, 1);
        to = Datefuncs::GetLastMonthEnd(today);
        break;
    case drLastWeek:
        // Sunday of the previous week to the Sunday after it.
        from = today - 7 - SysUtils::DayOfWeek(today) + 1;
        to = from + 7;
        break;
    case drLastYear:
        from = EncodeDate(y - 1, 1, 1);
        to = EncodeDate(y - 1, 12, 31);
        break;
    case drLastQuarter:
        from = Datefuncs::StartLastQtr(today);
        to = Datefuncs::EndLastQtr(today);
        break;
    case drLast12Months:
        from = today - 365;
        break;
    case drLast4Weeks:
        from = today - 28;
        break;
    case drLastFinancialYear:
        from = EncodeDate(m < 7 ? y - 2 : y - 1, 7, 1);
        to = EncodeDate(m < 7 ? y - 1 : y, 6, 30);
        break;
    case drCustom:
        CustomRange(from, to);
        break;
    default:
        break;
    }
}

}  // namespace DatePanel

using namespace DatePanel;

TDatePanel::TDatePanel(QWidget *parent) : QFrame(parent), m_items(std::make_unique<TStringList>())
{
    resize(299, 131);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    laDateSelection = new QLabel(QStringLiteral("Date selection"), this);
    laDateSelection->move(9, 10);
    cbDate = new QComboBox(this);
    cbDate->setGeometry(9, 24, 155, 22);
    laStartingDate = new QLabel(QStringLiteral("Starting date"), this);
    laStartingDate->move(181, 10);
    edFromDate = new TwwDBDateEdit(this);
    edFromDate->setObjectName(QStringLiteral("edFromDate"));
    edFromDate->setGeometry(181, 24, 102, 22);
    laEndingDate = new QLabel(QStringLiteral("Ending date"), this);
    laEndingDate->move(181, 54);
    edToDate = new TwwDBDateEdit(this);
    edToDate->setObjectName(QStringLiteral("edToDate"));
    edToDate->setGeometry(181, 68, 102, 22);
    for (QLabel *l : {laDateSelection, laStartingDate, laEndingDate}) {
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        l->setPalette(pal);
        l->adjustSize();
    }
    edFromDate->SetIncrement(1);
    edToDate->SetIncrement(1);
    cbDate->setObjectName(QStringLiteral("cbDate"));
    edFromDate->setObjectName(QStringLiteral("edFromDate"));
    edToDate->setObjectName(QStringLiteral("edToDate"));
    edFromDate->OnChange = [this] { edFromDateChange(); };
    edToDate->OnChange = [this] { edToDateChange(); };

    for (int i = 0; i < 12; ++i)
        m_items->AddObject(QString::fromLatin1(RangeNames[i]), IDObject(drThisMonthToDate + i));
    ApplyDateSelectionItems();
    // Panels are built in code, so construction ends the way loading from a form would.
    Loaded();
}

TDatePanel::~TDatePanel()
{
    edFromDate->OnChange = nullptr;
    edToDate->OnChange = nullptr;
}

void TDatePanel::Loaded()
{
    if (cbDate->count() > 0) {
        const int i = FindID(drCustom);
        const QSignalBlocker block(cbDate);
        cbDate->setCurrentIndex(i >= 0 ? i : 0);
    }
    TDateTime from, to;
    CustomRange(from, to);
    SetFromDate(from);
    SetToDate(to);
    AdjustLayout();
}

TDateTime TDatePanel::FromDate() const
{
    return SysUtils::StrToDate(edFromDate->text());
}

TDateTime TDatePanel::ToDate() const
{
    return SysUtils::StrToDate(edToDate->text());
}

void TDatePanel::SetFromDate(TDateTime d)
{
    edFromDate->setText(SysUtils::DateToStr(d));
}

void TDatePanel::SetToDate(TDateTime d)
{
    edToDate->setText(SysUtils::DateToStr(d));
}

bool TDatePanel::Valid() const
{
    TDateTime d;
    return SysUtils::TryStrToDate(edFromDate->text(), d) && SysUtils::TryStrToDate(edToDate->text(), d);
}

QString TDatePanel::DateSelectionCaption() const
{
    return laDateSelection->text();
}
void TDatePanel::SetDateSelectionCaption(const QString &s)
{
    laDateSelection->setText(s);
    laDateSelection->adjustSize();
}
QString TDatePanel::StartingDateCaption() const
{
    return laStartingDate->text();
}
void TDatePanel::SetStartingDateCaption(const QString &s)
{
    laStartingDate->setText(s);
    laStartingDate->adjustSize();
}
QString TDatePanel::EndingDateCaption() const
{
    return laEndingDate->text();
}
void TDatePanel::SetEndingDateCaption(const QString &s)
{
    laEndingDate->setText(s);
    laEndingDate->adjustSize();
}

void TDatePanel::SetDateSelectionItems(const TStringList &list)
{
    m_items->Assign(list);
    ApplyDateSelectionItems();
}

void TDatePanel::ApplyDateSelectionItems()
{
    const int selected = cbDate->currentIndex();
    {
        const QSignalBlocker block(cbDate);
        cbDate->clear();
        for (int i = 0; i < m_items->Count(); ++i)
            cbDate->addItem(m_items->Strings(i), ObjectID(m_items->Objects(i)));
        if (selected >= 0)
            cbDate->setCurrentIndex(std::min(selected, cbDate->count() - 1));
    }
    disconnect(cbDate, nullptr, this, nullptr);
    connect(cbDate, &QComboBox::currentIndexChanged, this, [this] { AppHooks::Guarded([this] { cbDateChange(); }); });
    cbDateChange();
}

int TDatePanel::FindID(int id) const
{
    if (id == 0)
        return -1;
    for (int i = 0; i < cbDate->count(); ++i)
        if (cbDate->itemData(i).toInt() == id)
            return i;
    return -1;
}

void TDatePanel::SetEnabled(bool b)
{
    setEnabled(b);
    for (QWidget *w : std::initializer_list<QWidget *>{laDateSelection, laStartingDate, laEndingDate, cbDate,
                                                        edFromDate, edToDate})
        w->setEnabled(b);
}

void TDatePanel::AdjustLayout()
{
    setWindowTitle(QString());
    if (height() < 66) {
        laStartingDate->move(181, 10);
        edFromDate->move(181, 24);
        laEndingDate->move(288, laStartingDate->y());
        edToDate->move(laEndingDate->x(), edFromDate->y());
    } else if (width() >= 180) {
        laStartingDate->move(181, 10);
        edFromDate->move(181, 24);
        laEndingDate->move(laStartingDate->x(), 54);
        edToDate->move(edFromDate->x(), 68);
    } else {
        const int left = laDateSelection->x();
        laStartingDate->move(left, laDateSelection->y() + 44);
        edFromDate->move(left, laStartingDate->y() + 14);
        laEndingDate->move(left, laStartingDate->y() + 44);
        edToDate->move(left, laEndingDate->y() + 14);
    }
}

void TDatePanel::resizeEvent(QResizeEvent *e)
{
    QFrame::resizeEvent(e);
    AdjustLayout();
}

bool TDatePanel::CustomSelected() const
{
    return cbDate->currentIndex() >= 0 && cbDate->currentData().toInt() == drCustom;
}

void TDatePanel::cbDateChange()
{
    const TDateTime today = Today ? Today() : SysUtils::Date();
    const int id = cbDate->currentIndex() >= 0 ? cbDate->currentData().toInt() : int(drCustom);
    TDateTime from = 0, to = today;
    const bool known = id >= drThisMonthToDate && id <= drCustom;
    RangeDates(id, today, from, to);
    if (known)
        SetFromDate(from);
    SetToDate(to);
}

void TDatePanel::edFromDateChange()
{
    TDateTime d;
    if (CustomSelected() && SysUtils::TryStrToDate(edFromDate->text(), d))
        Custom().From = d;
}

void TDatePanel::edToDateChange()
{
    TDateTime d;
    if (CustomSelected() && SysUtils::TryStrToDate(edToDate->text(), d))
        Custom().To = d;
}
