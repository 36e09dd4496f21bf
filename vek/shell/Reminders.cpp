/*
 * Finds what is due for the current client and shows it in two modal windows, one for dated
 * reminders and one for machine servicing. For reminders, DueReminders turns the query's records
 * into heading and item rows, and the form keeps each row's kind beside its grid text to steer
 * drawing, selection and tooltips. For machines, BuildServiceDueSQL does the selecting and sorting
 * in the database, and the form folds the sorted rows into a tree by machine type. Both paths take
 * the date from Today, so they work in whole days.
 */
#include "vek/shell/Reminders.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovutil/Datefuncs.h"
#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "platform/dbcontrols/Grids.h"
#include "vek/clients/MultiClient.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/Initialise.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>

namespace Reminders {
namespace {


// Undone again when a cell is drawn and when its tooltip is shown; a text added to the grid
// without this would lose one character of any real "&&".
QString Doubled(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// TDateTime counts days from 30 December 1899, so 39146.75 is floored to 39146 and gives the 5th
// of March 2007. The day number is worked out separately because the ending ("th" and the like)
// depends on it.
QString LongDay(TDateTime Day)
{
    const int day = QDate(1899, 12, 30).addDays(qint64(std::floor(Day))).day();
    return SysUtils::FormatDateTime(QStringLiteral("dddd, d"), Day) + Datefuncs::GetDayExtention(day) +
           QLatin1Char(' ') + SysUtils::FormatDateTime(QStringLiteral("mmmm yyyy"), Day);
}

// The time of day is dropped, so that a reminder due today still satisfies DoBy >= today in the
// afternoon.
TDateTime Today()
{
    return std::floor(dbUtil::GetCurrentDateTime());
}

QColor StyleColour(const TStyle &Style, bool Font)
{
    return ovColors::ToQColor(Font ? Style.FontColor : Style.Color);
}

// The fallback when no TGridPrinter is registered. The title takes a strip 60 units high and the
// grid starts at 80. The translation comes before the scaling, so that this offset is not shrunk
// with the grid.
void PrintToPrinter(QTreeWidget *Grid, const QString &Title)
{
    QPrinter printer;
    QPainter painter;
    if (!painter.begin(&printer))
        throw Exception(QStringLiteral("There is no printer to print to."));
    painter.drawText(QRect(0, 0, printer.width(), 60), Qt::AlignLeft | Qt::TextWordWrap, Title);
    // Shrinks a grid wider than the page and never enlarges a narrow one: a page of 600 and a grid
    // of 760 give about 0.79. The inner max avoids a division by zero.
    const double scale = std::min(1.0, double(printer.width()) / std::max(1, Grid->width()));
    painter.translate(0, 80);
    painter.scale(scale, scale);
    Grid->render(&painter);
    painter.end();
}

} // namespace


QString TodaysDateText(TDateTime Today)
{
    return QStringLiteral("Today's Date : ") + LongDay(Today);
}

QString DayHeading(TDateTime Day)
{
    return QLatin1Char(' ') + LongDay(Day);
}

QString CurrentValueText(int IntervalType, double Value)
{
    // 249.6 of type 0 becomes "250Hrs" and 12 of type 2 becomes "12Days". Odometer readings, and
    // any unknown type, are shown as the bare number.
    switch (IntervalType) {
    case 0:
        return SysUtils::Format(QStringLiteral("%.0f"), {Value}) + QStringLiteral("Hrs");
    case 2:
        return SysUtils::Format(QStringLiteral("%.0f"), {Value}) + QStringLiteral("Days");
    default:
        return SysUtils::FloatToStr(Value);
    }
}

QString ServiceDueText(int IntervalType, double ServiceDue, double ServiceInterval, double CurrentValue,
                       TDateTime Today)
{
    // For day intervals the query's ServiceDue is only the interval's length, so the date is
    // worked out here: with an interval of 180 and 170 days elapsed the service falls ten days
    // after Today. An overdue machine gives a date in the past.
    if (IntervalType == 2)
        return SysUtils::DateToStr(Today + (ServiceInterval - CurrentValue));
    return SysUtils::FloatToStr(ServiceDue);
}

// Joins three SELECTs, one for each interval type, as each measures use in its own way. Their
// column lists must stay alike in number and order, because UNION ALL matches columns by position.
// Each machine type has one ServiceIntervalType, so a machine comes from one branch only.
QString BuildServiceDueSQL()
{
    const QString client = QString::number(MultiClient::CurrentClientID);
    const QString today = dbUtil::DateToSQL(Today());
    const QString columns = QStringLiteral(
        "WorkList.SprayerID AS RegistrationID, WorkList.ACCode AS AssetNo, WorkList.Method AS Machine, "
        "MachineryTypes.Name AS MachineType, ");
    const QString intervals = QStringLiteral(
        "MachineryTypes.ServiceInterval, MachineryTypes.ServiceIntervalType, MachineryTypes.ReminderInterval ");
    const QString machines = QStringLiteral(
        "(WorkList INNER JOIN MachineryTypes ON WorkList.MachineryTypeID = MachineryTypes.MachineryTypeID) ");
    const QString service =
        QStringLiteral(" LEFT JOIN MachineryMostRecentService ON (MachineryMostRecentService.ClientID = ") + client +
        QStringLiteral(") AND (WorkList.MethodId = MachineryMostRecentService.MethodID) ");
    // Ends in a comma on purpose: each branch adds its own last-service column, which its HAVING
    // clause also uses. The other plain columns selected must be listed here too, or the grouped
    // query is refused.
    const QString groupBy = QStringLiteral(
        "GROUP BY WorkList.MethodId, WorkList.SprayerID, WorkList.ACCode, WorkList.Method, MachineryTypes.Name, "
        "MachineryTypes.ServiceInterval, MachineryTypes.ServiceIntervalType, MachineryTypes.ReminderInterval, ");
    // The right-hand side of each HAVING clause. With an interval of 250 and a reminder interval
    // of 20, a machine is listed once its use since the last service is above 230; exactly 230 is
    // not enough.
    const QString due = QStringLiteral(" > MachineryTypes.ServiceInterval - MachineryTypes.ReminderInterval");
    const QString qaRecords = QStringLiteral(" LEFT JOIN MachineryQARecs ON (WorkList.MethodId = "
                                             "MachineryQARecs.MethodID) AND (MachineryQARecs.ClientID = ") +
                              client + QStringLiteral("))");

    // Use is the highest odometer reading less the reading at the last service, or less 0 when
    // there was none. With a highest reading of 19600, a last service at 10000, an interval of
    // 10000 and a reminder interval of 500, 9600 is above 9500, so the machine is listed as due at
    // 20000. A machine without readings has a Null maximum, which fails the comparison and leaves
    // it out.
    const QString odometer =
        QStringLiteral("SELECT DISTINCT ") + client + QStringLiteral(" AS ClientID, WorkList.MethodId, "
                                                                     "Max(MachineryQARecs.OdometerStart) AS "
                                                                     "CurrentValue, ") +
        columns +
        QStringLiteral("Nz(MachineryMostRecentService.OdometerStart, 0) + MachineryTypes.ServiceInterval AS "
                       "ServiceDue, ") +
        intervals + QStringLiteral("FROM (") + machines + qaRecords + service +
        QStringLiteral("WHERE (MachineryTypes.ServiceIntervalType = 1) ") + groupBy +
        QStringLiteral("MachineryMostRecentService.OdometerStart HAVING Max(MachineryQARecs.OdometerStart) - "
                       "Nz(MachineryMostRecentService.OdometerStart, 0)") +
        due;
    // CurrentValue is the sum of all hours recorded, not the hours since the last service; only
    // the HAVING clause subtracts the hours at that service. ServiceDue is on the same running
    // total, so the two columns can be compared in the window.
    const QString hours =
        QStringLiteral("SELECT ") + client +
        QStringLiteral(" AS ClientID, WorkList.MethodId, Sum(MachRecs.Hours) AS CurrentValue, ") + columns +
        QStringLiteral("Nz(MachineryMostRecentService.Hours, 0) + MachineryTypes.ServiceInterval AS ServiceDue, ") +
        intervals + QStringLiteral("FROM (") + machines +
        QStringLiteral(" LEFT JOIN MachRecs ON (WorkList.MethodId = MachRecs.MethodID) AND (MachRecs.ClientID = ") +
        client + QStringLiteral("))") + service + QStringLiteral("WHERE (MachineryTypes.ServiceIntervalType = 0) ") +
        groupBy +
        QStringLiteral("MachineryMostRecentService.Hours HAVING Sum(MachRecs.Hours) - "
                       "Nz(MachineryMostRecentService.Hours, 0)") +
        due;
    // A machine with no service on record takes today as its service date and so counts 0 days
    // elapsed, unlike the other two branches, which count from a reading of 0. The same text
    // serves as CurrentValue and in HAVING, which keeps the value shown and the value tested
    // equal.
    const QString elapsed = QStringLiteral("Int(") + today + QStringLiteral(" - Nz(MachineryMostRecentService.TheDate, ") +
                            today + QStringLiteral("))");
    // ServiceDue carries the bare interval here; ServiceDueText ignores it for this type and works
    // out a date instead.
    const QString days = QStringLiteral("SELECT ") + client + QStringLiteral(" AS ClientID, WorkList.MethodId, ") +
                         elapsed + QStringLiteral(" AS CurrentValue, ") + columns +
                         QStringLiteral("MachineryTypes.ServiceInterval AS ServiceDue, ") + intervals +
                         QStringLiteral("FROM (") + machines + qaRecords + service +
                         QStringLiteral("WHERE (MachineryTypes.ServiceIntervalType = 2) ") + groupBy +
                         QStringLiteral("MachineryMostRecentService.TheDate HAVING ") + elapsed + due;
    // The final ORDER BY sorts the whole union, not just its last branch.
    // TfmMachineServicing::Fill depends on it, since it groups neighbouring rows only.
    return odometer + QStringLiteral(" UNION ALL ") + hours + QStringLiteral(" UNION ALL ") + days +
           QStringLiteral(" ORDER BY MachineType");
}

QList<TReminderRow> DueReminders()
{
    // Reopened so that the query sees the data of the client just opened.
    if (TovDatabase *database = dBLists::MainDatabase) {
        database->Close();
        if (database->Session())
            database->Session()->DropConnections();
        database->Open();
    }
    const TDateTime today = Today();
    // Both ends are included: on 5 March the range runs from 5 to 12 March. Sorting by IsSystem
    // puts the system items, stored as -1, ahead of those stored as 0.
    auto query = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM ReminderSystems WHERE (DoBy >= ") +
                                       dbUtil::DateToSQL(today) + QStringLiteral(") AND (DoBy <= ") +
                                       dbUtil::DateToSQL(today + 7) + QStringLiteral(") ") +
                                       QStringLiteral("AND (ReminderViewed IS NULL OR ReminderViewed = False) ") +
                                       QStringLiteral("ORDER BY DoBy, IsSystem"),
                                   dbUtil::ooReRaise);
    QList<TReminderRow> rows;
    // Forces a heading above the first record even if its DoBy equals the 0 that previous starts
    // with.
    bool first = true;
    TDateTime previous = 0;
    for (query->First(); !query->Eof(); query->Next()) {
        const TDateTime doBy = query->FieldByName(QStringLiteral("DoBy"))->AsDateTime();
        // A heading is added when DoBy differs from that of the record before, so one heading per
        // day relies on the query's order. The values are compared whole, including any time of
        // day.
        if (first || doBy != previous)
            rows.append({DayHeading(doBy), rkHeading});
        first = false;
        previous = doBy;
        QString text = Doubled(query->FieldByName(QStringLiteral("Item"))->AsString());
        // Line breaks and runs of blanks are collapsed because a reminder takes a single grid row.
        // Trimming makes details of blanks only count as empty, so that no bare " Details : " is
        // added.
        const QString details =
            Doubled(Global::CollapseWhiteSpace(query->FieldByName(QStringLiteral("Details"))->AsString())).trimmed();
        if (!details.isEmpty())
            text += QStringLiteral(" Details : ") + details;
        const bool system = query->FieldByName(QStringLiteral("IsSystem"))->AsInteger() == -1;
        if (system)
            text = QLatin1Char('*') + text;
        rows.append({QStringLiteral("  ") + text, system ? rkSystem : rkItem});
    }
    return rows;
}

void ShowReminderPopup()
{
    // The window is built only when something is due: most starts have nothing to remind of.
    const QList<TReminderRow> rows = DueReminders();
    if (rows.isEmpty())
        return;
    TGPReminderForm form(Global::MainForm());
    if (form.Fill(rows))
        form.exec();
}

// The window is built before the query runs but is executed only when Fill counted at least one
// machine. The grid holds copies of the texts, so it does not depend on the query afterwards.
void ShowMachineServicePopup()
{
    TfmMachineServicing form(Global::MainForm());
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(QStringLiteral("VekLocal"));
    query->SetSQL(BuildServiceDueSQL());
    dbUtil::SafeOpenDataset(query.get());
    // A query that did not open ends the pop-up here, before Fill would read from a closed
    // dataset.
    if (!query->Active())
        return;
    if (form.Fill(query.get()) > 0)
        form.exec();
}

} // namespace Reminders

using namespace Reminders;

// ---- Reminders

TGPReminderForm::TGPReminderForm(QWidget *parent) : QDialog(parent), m_savedHintPause(Initialise::HintHidePause)
{
    // The hint pause in force was saved in the initialiser list, before anything here could change
    // it, and the destructor puts it back.
    setObjectName(QStringLiteral("GPReminderForm"));
    setWindowTitle(QStringLiteral("Reminders... "));
    lblToday = new QLabel(TodaysDateText(Today()), this);
    lblHeading = new QLabel(QStringLiteral("We would like to remind you of the following..."), this);
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);
    lblHint = new QLabel(QStringLiteral("Hint: Move your mouse over a reminder to view it's contents"), this);
    Grid = new TStringGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    // Starts as one column with a single empty row; AddRow fills that row first and then lets the
    // grid grow.
    Grid->SetColCount(1);
    Grid->SetRowCount(1);
    Grid->SetFixedCols(0);
    Grid->SetFixedRows(0);
    Grid->SetDefaultColWidth(520);
    // In a scrolling grid the mouse and tooltip events arrive at the viewport, so the filter goes
    // there and not on the grid itself.
    Grid->viewport()->installEventFilter(this);
    Grid->viewport()->setMouseTracking(true);
    // Headings cannot be selected, nor can the grid's initial row while RowKinds is still empty.
    Grid->OnSelectCell = [this](int, int row, bool &canSelect) {
        canSelect = row >= 0 && row < RowKinds.size() && RowKinds[row] != rkHeading;
    };
    Grid->OnDrawCell = [this](int col, int row, QPainter &p, const QRect &rect, TGridDrawState state) {
        // The grid may be painted while it has a row that RowKinds does not, so a missing kind is
        // drawn as an ordinary item.
        const TReminderRowKind kind = row < RowKinds.size() ? RowKinds[row] : rkItem;
        QColor back = palette().base().color(), text = palette().text().color();
        // Without ovGlobal the palette's colours stay in use. The heading is tested before the
        // selection, so its colours win.
        if (ovGlobal && kind == rkHeading) {
            back = StyleColour(ovGlobal->DBGridStyle.ReadOnly, false);
            text = StyleColour(ovGlobal->DBGridStyle.ReadOnly, true);
        } else if (ovGlobal && (state & gdSelected)) {
            // The selection is not highlighted.
            back = StyleColour(ovGlobal->StringGridStyle.Normal, false);
            text = StyleColour(ovGlobal->StringGridStyle.Normal, true);
        }
        // Set after the choice of colours, so that a system item stays red when it is the selected
        // row too.
        if (kind == rkSystem)
            text = Qt::red;
        p.fillRect(rect, back);
        p.setPen(text);
        QFont font = Grid->font();
        font.setBold(kind == rkHeading);
        p.setFont(font);
        QString cell = Grid->Cells(col, row);
        // The cell keeps the doubled "&" of the item; it is drawn as one character.
        cell.replace(QStringLiteral("&&"), QStringLiteral("&"));
        p.drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignLeft | Qt::AlignVCenter, cell);
    };
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("&Help"), this);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnHelp);
    auto *all = new QVBoxLayout(this);
    all->addWidget(lblToday);
    all->addWidget(lblHeading);
    all->addWidget(lblHint);
    all->addWidget(Grid, 1);
    all->addLayout(buttons);
    resize(560, 380);
}

TGPReminderForm::~TGPReminderForm()
{
    Initialise::HintHidePause = m_savedHintPause;
}

// Keeps RowKinds and the grid in step: entry n describes grid row n, which drawing, selection and
// tooltips all rely on. Rows are appended below those already there, so a second Fill would add to
// the list instead of replacing it.
void TGPReminderForm::AddRow(const QString &Text, TReminderRowKind Kind)
{
    const int row = int(RowKinds.size());
    RowKinds << Kind;
    if (Grid->RowCount() < row + 1)
        Grid->SetRowCount(row + 1);
    Grid->SetCells(0, row, Text);
}

bool TGPReminderForm::Fill()
{
    return Fill(DueReminders());
}

// An empty first cell means that no rows were added, since a heading's text is never empty.
bool TGPReminderForm::Fill(const QList<TReminderRow> &Rows)
{
    for (const TReminderRow &row : Rows)
        AddRow(row.Text, row.Kind);
    lblHint->hide();
    if (Grid->Cells(0, 0).isEmpty())
        return false;
    // Row 0 is a heading, which cannot be selected, so the first item is in row 1. DueReminders
    // puts at least one item after each heading, so that row exists.
    Grid->MoveCurrent(0, 1, false);
    return true;
}

// Shows the full text of an item that the column may cut off. Over a heading or beside the cells
// the old tip is hidden. Tooltip events of the viewport end here with true; the rest go on to
// QDialog.
bool TGPReminderForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Grid->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        int col = 0, row = 0;
        // MouseToCell must come first, as it sets the row that the following tests use.
        if (Grid->MouseToCell(help->pos(), col, row) && row < RowKinds.size() && RowKinds[row] != rkHeading)
            QToolTip::showText(help->globalPos(), Grid->Cells(col, row).replace(QStringLiteral("&&"), QStringLiteral("&")),
                               Grid->viewport());
        else
            QToolTip::hideText();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- Machinery

TfmMachineServicing::TfmMachineServicing(QWidget *parent) : QDialog(parent)
{
    // The first of the seven columns stays blank, because the tree draws its expand marks there.
    // The texts built in Fill must follow the order of the headers.
    setObjectName(QStringLiteral("fmMachineServicing"));
    setWindowTitle(QStringLiteral("Reminder..."));
    lblToday = new QLabel(TodaysDateText(Today()), this);
    lblHeading = new QLabel(QStringLiteral("Machinery Service Due Warning..."), this);
    QFont bold = lblHeading->font();
    bold.setBold(true);
    lblHeading->setFont(bold);
    Grid = new QTreeWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setColumnCount(7);
    Grid->setHeaderLabels({QString(), QStringLiteral("Machine Type"), QStringLiteral("Registration"),
                           QStringLiteral("Asset #"), QStringLiteral("Machine"),
                           QStringLiteral("Current Odometer Reading\nHours Worked\nDays Elapsed"),
                           QStringLiteral("Service Due At")});
    const int widths[] = {20, 100, 100, 100, 100, 170, 100};
    for (int i = 0; i < 7; ++i)
        Grid->setColumnWidth(i, widths[i]);
    Grid->header()->setDefaultAlignment(Qt::AlignCenter);
    if (ovGlobal) {
        QPalette palette = Grid->header()->palette();
        palette.setColor(QPalette::Button, ovColors::ToQColor(ovGlobal->DBGridStyle.ReadOnly.Color));
        Grid->header()->setPalette(palette);
    }
    btnExpand = new QPushButton(QStringLiteral("Expand All"), this);
    btnCollapse = new QPushButton(QStringLiteral("Collapse All"), this);
    btnPrint = new QPushButton(QStringLiteral("Print"), this);
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    connect(btnExpand, &QPushButton::clicked, Grid, &QTreeWidget::expandAll);
    connect(btnCollapse, &QPushButton::clicked, Grid, &QTreeWidget::collapseAll);
    connect(btnPrint, &QPushButton::clicked, this, [this] { Print(); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {btnExpand, btnCollapse, btnPrint})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto *all = new QVBoxLayout(this);
    all->addWidget(lblToday);
    all->addWidget(lblHeading);
    all->addWidget(Grid, 1);
    all->addLayout(buttons);
    resize(760, 360);
}

// Query must be open and sorted by MachineType. Three rows of the types Header, Tractor, Tractor
// give two top-level rows, with the second tractor under the first, and the result 3: machines are
// counted, not groups.
int TfmMachineServicing::Fill(TDataSet *Query)
{
    Grid->clear();
    const TDateTime today = Today();
    int rows = 0;
    QTreeWidgetItem *groupHead = nullptr;
    QString groupType;
    for (Query->First(); !Query->Eof(); Query->Next()) {
        ++rows;
        const int type = Query->FieldByName(QStringLiteral("ServiceIntervalType"))->AsInteger();
        const double current = Query->FieldByName(QStringLiteral("CurrentValue"))->AsFloat();
        const QString machineType = Query->FieldByName(QStringLiteral("MachineType"))->AsString();
        const QStringList texts = {
            QString(), machineType, Query->FieldByName(QStringLiteral("RegistrationID"))->AsString(),
            Query->FieldByName(QStringLiteral("AssetNo"))->AsString(),
            Query->FieldByName(QStringLiteral("Machine"))->AsString(), CurrentValueText(type, current),
            ServiceDueText(type, Query->FieldByName(QStringLiteral("ServiceDue"))->AsFloat(),
                           Query->FieldByName(QStringLiteral("ServiceInterval"))->AsFloat(), current, today)};
        // Consecutive machines of one type: the first row heads the group, the others fold under it.
        QTreeWidgetItem *item = nullptr;
        if (groupHead && machineType == groupType) {
            item = new QTreeWidgetItem(groupHead, texts);
        } else {
            item = new QTreeWidgetItem(Grid, texts);
            groupHead = item;
            groupType = machineType;
        }
        for (int c = 0; c < texts.size(); ++c)
            item->setTextAlignment(c, Qt::AlignCenter);
    }
    // The window opens with the groups folded, so at first only the first machine of each type is
    // visible.
    Grid->collapseAll();
    return rows;
}

// Any answer other than yes, including cancel, leaves without printing.
void TfmMachineServicing::Print()
{
    if (VekMessage::AskYesNoCancelYesDefault(windowTitle(), QStringLiteral("Print Grid as Report"),
                                             QStringLiteral("Print report to the default printer now?"),
                                             VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    const QString title = MultiClient::GetClientNameForID(MultiClient::CurrentClientID) + QStringLiteral(" - ") +
                          QStringLiteral("Machinery Requiring Service as at") + QStringLiteral(": ") +
                          SysUtils::DateToStr(Today()) + QLatin1Char('\n');
    // Folded machines would be missing on paper, so the groups are opened first; they stay open in
    // the window afterwards.
    Grid->expandAll();
    // A registered printer takes the place of the built-in one, which is used only when the entry
    // is empty.
    if (Registry::Entry<TGridPrinter>())
        Registry::Entry<TGridPrinter>()(Grid, title);
    else
        PrintToPrinter(Grid, title);
}
