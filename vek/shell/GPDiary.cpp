/*
 * Shows and edits one diary day at a time: numeric rows, reminder rows and a note, with coloured
 * marks in the calendar for days that have entries. A change of date goes through CalendarChange,
 * which saves what was typed for the old CurrentDay, moves CurrentDay on and then reopens the
 * queries and the note. Rows get their date in BeforePost, and the marks are read again after a
 * post. The marks of one month are cached in FMonthData. ShowGPDiaryAtDate docks a single form,
 * which HideDiary puts to rest and FreeDiaryForm deletes.
 */
#include "vek/shell/GPDiary.h"
#include "platform/rtl/ProgramClock.h"

#include "vek/base/Screens.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/shell/GPDiaryLists.h"
#include "vek/shell/GPDiaryReportForms.h"
#include "vek/shell/GPDiaryReports.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/shell/NotesSearch.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTextCharFormat>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char *const NumericTable = "NumericData";
const char *const RemindersTable = "RemindersSet";

const QString Caption = QStringLiteral("General Purpose Diary");

// Drops the time of day, so that any moment of a day finds the same key in FMonthData.
QDate ToQDate(TDateTime Day)
{
    return SysUtils::DateTimeToQDate(SysUtils::DateOf(Day));
}

TDateTime ToDay(const QDate &Date)
{
    return SysUtils::QDateToDateTime(Date);
}

// Copies the values into a list before ClearSQL, after which the fetched query is no longer used.
QStringList FirstColumn(const QString &SQL)
{
    QStringList values;
    TovQuery *q = dbUtil::FetchSQL(SQL);
    for (q->First(); !q->Eof(); q->Next())
        values << q->Field(0)->AsString();
    dbUtil::ClearSQL();
    return values;
}

} // namespace

// ---- Calendar

TGPDiaryCalendar::TGPDiaryCalendar(QWidget *Parent) : QCalendarWidget(Parent)
{
    setFirstDayOfWeek(Qt::Sunday);
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
}

// Places three squares of 6 pixels along the right edge of a cell. QRect::right() is one less than
// the true edge, hence the + 1: a cell from x = 0 and 40 wide has right() 39, so the squares start
// at 31 and leave 3 pixels free. Their tops at 2, 9 and 16 leave gaps of one pixel, and the last
// ends 22 pixels down.
QList<QRect> TGPDiaryCalendar::MarkRects(const QRect &Cell)
{
    const int left = Cell.right() + 1 - 9;
    return {QRect(left, Cell.top() + 2, 6, 6), QRect(left, Cell.top() + 9, 6, 6), QRect(left, Cell.top() + 16, 6, 6)};
}

// Lets Qt draw the day first and then puts the marks and the frame on top of it.
void TGPDiaryCalendar::paintCell(QPainter *Painter, const QRect &Rect, QDate Date) const
{
    QCalendarWidget::paintCell(Painter, Rect, Date);
    if (!Date.isValid())
        return;
    // The calendar uses the same painter for the cells that follow, so pen and brush are put back
    // at the end.
    Painter->save();
    // The grid also shows days of the neighbouring months. They get no marks, because the cache is
    // loaded for one month at a time.
    if (Marks && Date.month() == monthShown() && Date.year() == yearShown()) {
        const TMonthData marks = Marks(Date);
        const QList<QRect> squares = MarkRects(Rect);
        // The order here, in the colours and in MarkRects must agree: notes green on top,
        // reminders yellow, numeric data red at the bottom.
        const bool on[] = {marks.HasJottings, marks.HasReminders, marks.HasNumerics};
        const QColor colours[] = {QColor(0, 255, 0), QColor(255, 255, 0), QColor(255, 0, 0)};
        Painter->setPen(Qt::black);
        for (int i = 0; i < 3; ++i)
            if (on[i]) {
                Painter->setBrush(colours[i]);
                // A one-pixel outline is drawn one pixel beyond the rectangle's width and height,
                // so both are reduced to keep the square at 6 pixels.
                Painter->drawRect(squares[i].adjusted(0, 0, -1, -1));
            }
    }
    // The red frame does not depend on the month shown, so today is also framed when it appears
    // among the days of a neighbouring month.
    if (Date == Today) {
        Painter->setPen(QPen(Qt::red, 1));
        Painter->setBrush(Qt::NoBrush);
        Painter->drawRect(Rect.adjusted(0, 0, -1, -1));
    }
    Painter->restore();
}

// ---- Form

TGPDiaryForm::TGPDiaryForm(QWidget *Parent)
    : QWidget(Parent), FNumeric(std::make_unique<TovQuery>()), FReminders(std::make_unique<TovQuery>()),
      FNumSrc(std::make_unique<TDataSource>()), FRemSrc(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("GPDiaryForm"));
    setWindowTitle(Caption);
    // The content sits on one panel, the part that is docked in the main window.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    FMainPanel = new QWidget(this);
    FMainPanel->setObjectName(QStringLiteral("paMain"));
    outer->addWidget(FMainPanel);
    auto *layout = new QVBoxLayout(FMainPanel);
    auto *tools = new QHBoxLayout;
    // The buttons are created under the form, but the layout moves them to the panel, so they go
    // along when the panel is docked elsewhere.
    auto *today = new QPushButton(QStringLiteral("&Today"), this);
    FLists = new QPushButton(QStringLiteral("Lists"), this);
    FReports = new QPushButton(QStringLiteral("Reports"), this);
    tools->addWidget(today);
    const char *navCaptions[] = {"|<", "<", ">", ">|"};
    const char *navHints[] = {"Jump to first entry in diary file", "Previous diary entry", "Next diary entry",
                              "Last diary entry"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QLatin1String(navCaptions[i]), this);
        b->setToolTip(QLatin1String(navHints[i]));
        b->setFixedWidth(28);
        tools->addWidget(b);
        // The index is cast to TNavigate, so the captions and hints must stay in the order of that
        // enum.
        connect(b, &QPushButton::clicked, this, [this, i] { Navigate(TNavigate(i)); });
    }
    FMonth = new QComboBox(this);
    FMonth->setObjectName(QStringLiteral("cbMonth"));
    // The months are added in order, so an entry's index is the month number less one;
    // CalendarChange and the change handler both count on that.
    for (int m = 0; m < 12; ++m)
        FMonth->addItem(SysUtils::FormatSettings().LongMonthNames[m]);
    tools->addWidget(FMonth);
    FYear = new QLabel(this);
    FYear->setObjectName(QStringLiteral("lblYear"));
    FYear->setFrameShape(QFrame::Panel);
    FYear->setFrameShadow(QFrame::Sunken);
    FYear->setMinimumWidth(40);
    FYear->setAlignment(Qt::AlignCenter);
    tools->addWidget(FYear);
    // The two spin buttons: a year, a month, up or down.
    const auto spin = [this, tools](const QString &Hint, const QString &Name, std::function<void(int)> Step) {
        auto *box = new QVBoxLayout;
        box->setSpacing(0);
        for (int delta : {1, -1}) {
            auto *b = new QToolButton(this);
            b->setObjectName(Name + (delta > 0 ? QStringLiteral("Up") : QStringLiteral("Down")));
            b->setArrowType(delta > 0 ? Qt::UpArrow : Qt::DownArrow);
            b->setToolTip(Hint);
            b->setFixedSize(18, 11);
            // Step and the delta are captured by copy, because the click comes long after this
            // helper has returned.
            connect(b, &QToolButton::clicked, this, [Step, delta] { Step(delta); });
            box->addWidget(b);
        }
        tools->addLayout(box);
    };
    spin(QStringLiteral("Up / Down a Year"), QStringLiteral("btnYear"), [this](int Delta) { YearStep(Delta); });
    spin(QStringLiteral("Up / Down a month"), QStringLiteral("btnMonth"), [this](int Delta) { MonthStep(Delta); });
    tools->addWidget(FReports);
    tools->addWidget(FLists);
    tools->addStretch();
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    FClose = new QPushButton(QStringLiteral("&Close"), this);
    FClose->setObjectName(QStringLiteral("btnClose"));
    tools->addWidget(help);
    tools->addWidget(FClose);
    layout->addLayout(tools);
    connect(FMonth, &QComboBox::currentIndexChanged, this, [this](int Index) {
        // Ignores the index set by CalendarChange itself, and -1, which means that no entry is
        // chosen.
        if (!FMonthSignals || Index < 0)
            return;
        AppHooks::Guarded([this, Index] { MonthChosen(Index + 1); });
    });
    connect(help, &QPushButton::clicked, this, [] { Global::ShowHelpContext(14000); });
    connect(FClose, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { CloseClick(); }); });

    // Splitters: the left side from the right, the calendar from the numeric grid, the reminders from the note.
    FSplitMain = new QSplitter(Qt::Horizontal, this);
    FSplitMain->setObjectName(QStringLiteral("SplitterMain"));
    FLeftSide = new QWidget(FSplitMain);
    FLeftSide->setObjectName(QStringLiteral("paLeftSide"));
    auto *leftLayout = new QVBoxLayout(FLeftSide);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    FSplitLeft = new QSplitter(Qt::Vertical, FLeftSide);
    FSplitLeft->setObjectName(QStringLiteral("SplitterLeft"));
    leftLayout->addWidget(FSplitLeft);
    FCalendar = new TGPDiaryCalendar(FSplitLeft);
    FCalendar->setObjectName(QStringLiteral("Calendar"));
    FCalendar->setMinimumHeight(MinPaneSize);
    // value() gives an unmarked entry for a day that is not cached and does not add one, so
    // painting never changes the cache.
    FCalendar->Marks = [this](const QDate &Date) { return FMonthData.value(Date); };
    auto *numPane = new QWidget(FSplitLeft);
    auto *left = new QVBoxLayout(numPane);
    left->setContentsMargins(0, 0, 0, 0);
    FNumGrid = new TDBGrid(numPane);
    FNumGrid->setObjectName(QStringLiteral("NumericGrid"));
    left->addWidget(FNumGrid);
    // Two rows: the left side is the narrow one.
    auto *addNum = new QPushButton(QStringLiteral("Add Numeric data for this day"), this);
    left->addWidget(addNum);
    auto *numButtons = new QHBoxLayout;
    auto *delNum = new QPushButton(QStringLiteral("Delete current entry"), this);
    auto *newNum = new QPushButton(QStringLiteral("New"), this);
    newNum->setToolTip(QStringLiteral("Add a new Numeric data item"));
    for (auto *b : {delNum, newNum})
        numButtons->addWidget(b);
    left->addLayout(numButtons);

    auto *rightSide = new QWidget(FSplitMain);
    auto *rightLayout = new QVBoxLayout(rightSide);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    FSplitRight = new QSplitter(Qt::Vertical, rightSide);
    FSplitRight->setObjectName(QStringLiteral("SplitterRight"));
    rightLayout->addWidget(FSplitRight);
    auto *remPane = new QWidget(FSplitRight);
    auto *right = new QVBoxLayout(remPane);
    right->setContentsMargins(0, 0, 0, 0);
    FRemTitle = new QLabel(remPane);
    right->addWidget(FRemTitle);
    FRemGrid = new TDBGrid(remPane);
    FRemGrid->setObjectName(QStringLiteral("RemindersGrid"));
    right->addWidget(FRemGrid);
    auto *remButtons = new QHBoxLayout;
    auto *addRem = new QPushButton(QStringLiteral("Add Reminder for this day"), this);
    auto *delRem = new QPushButton(QStringLiteral("Delete current Reminder"), this);
    auto *newRem = new QPushButton(QStringLiteral("New"), this);
    newRem->setToolTip(QStringLiteral("Add a new Reminder"));
    for (auto *b : {addRem, delRem, newRem})
        remButtons->addWidget(b);
    right->addLayout(remButtons);
    FJottings = new QWidget(FSplitRight);
    FJottings->setObjectName(QStringLiteral("paJottings"));
    FJottings->setMinimumHeight(MinPaneSize);
    auto *notePane = new QVBoxLayout(FJottings);
    notePane->setContentsMargins(0, 0, 0, 0);
    notePane->addWidget(new QLabel(QStringLiteral("Diary Notes"), FJottings));
    FNote = new QPlainTextEdit(FJottings);
    FNote->setObjectName(QStringLiteral("Note"));
    notePane->addWidget(FNote);
    auto *noteButtons = new QHBoxLayout;
    FSave = new QPushButton(QStringLiteral("&Save"), this);
    FCancelNote = new QPushButton(QStringLiteral("Cancel"), this);
    noteButtons->addWidget(FSave);
    noteButtons->addWidget(FCancelNote);
    auto *toolsButton = new QPushButton(QStringLiteral("Tools"), this);
    auto *toolsMenu = new QMenu(toolsButton);
    auto *lastLine = toolsMenu->addAction(QStringLiteral("Start on last line of text on enter"));
    lastLine->setCheckable(true);
    FSelectAllOnEnter = toolsMenu->addAction(QStringLiteral("Select All text on enter"));
    FSelectAllOnEnter->setCheckable(true);
    toolsMenu->addAction(QStringLiteral("&Select All text"), FNote, &QPlainTextEdit::selectAll);
    toolsMenu->addAction(QStringLiteral("Remove &All line breaks"), this, [this] { RemoveAllLineBreaks(); });
    // Has no action of its own: choosing it just closes the menu.
    toolsMenu->addAction(QStringLiteral("&Cancel"));
    toolsButton->setMenu(toolsMenu);
    noteButtons->addWidget(toolsButton);
    noteButtons->addStretch();
    notePane->addLayout(noteButtons);
    FLeftSide->setMinimumWidth(MinPaneSize);
    // Dragging never makes a pane smaller than the splitter's minimum.
    for (QSplitter *splitter : {FSplitMain, FSplitLeft, FSplitRight})
        splitter->setChildrenCollapsible(false);
    layout->addWidget(FSplitMain, 1);
    // The controls that ApplyPermission switches. Save and Cancel are not among them, since their
    // state follows whether the note has been edited.
    FWriteControls = {FNote, FNumGrid, FRemGrid, addNum, delNum, newNum, addRem, delRem, newRem, FLists};

    // The diary's lists: pending entries are posted first, and a renamed or deleted name changes the day's rows
    // and marks, so the day is shown again afterwards.
    auto *lists = new QMenu(FLists);
    const auto showList = [this](void (*Show)()) {
        UpdateDaySummary(CurrentDay);
        Show();
        // Emptying the cache makes the CalendarChange that follows read the whole month's marks
        // again.
        FMonthData.clear();
        CalendarChange();
    };
    lists->addAction(QStringLiteral("&Reminders"), this, [showList] { showList(GPDiaryLists::ShowReminderLabelsList); });
    lists->addAction(QStringLiteral("&Numeric Data Types"), this,
                     [showList] { showList(GPDiaryLists::ShowNumericTypesList); });
    FLists->setMenu(lists);
    // Every report first saves a pending note and posts pending rows.
    auto *reports = new QMenu(FReports);
    // Wraps each report so that the saving comes first and errors from either step go to the
    // guard. Caption and Run are copied into the action, because they must outlast this call.
    const auto report = [this, reports](const QString &Caption, std::function<void()> Run) {
        reports->addAction(Caption, this, [this, Run] {
            AppHooks::Guarded([this, Run] {
                UpdateDaySummary(CurrentDay);
                Run();
            });
        });
    };
    report(QStringLiteral("&Search Notes for Key Words"), [] {
        QString text;
        TDateTime from = 0, to = 0;
        // Nothing is searched when the user leaves the question without confirming it.
        if (GPDiaryReportForms::AskDiarySearch(text, from, to))
            NotesSearch::SearchDiaryNotes(text, from, to);
    });
    report(QStringLiteral("List Dates With  &Reminders"), [] { GPDiaryReportForms::ShowReminderDatesReport(); });
    report(QStringLiteral("&List Dates with Numeric Data"), [] { GPDiaryReportForms::ShowNumericDataReport(); });
    report(QStringLiteral("Print &Monthly Calendar "), [this] {
        const QDate day = FCalendar->selectedDate();
        GPDiaryReports::PrintMonthCalendar(day.day(), day.month(), day.year());
    });
    report(QStringLiteral("Print Selected &Notes"), [] {
        TDateTime from = 0, to = 0;
        if (GPDiaryReportForms::AskDateRange(from, to))
            NotesSearch::PrintDiaryNotes(from, to, Caption);
    });
    report(QStringLiteral("Graph Numeric &Data"), [] { GPDiaryReportForms::ShowNumericDataGraph(); });
    FReports->setMenu(reports);
    connect(today, &QPushButton::clicked, this, [this] { TodayClick(); });
    connect(FSave, &QPushButton::clicked, this, [this] { SaveNote(true); });
    connect(FCancelNote, &QPushButton::clicked, this, [this] { CancelNote(); });
    connect(addNum, &QPushButton::clicked, this, [this] {
        // The new row has no date yet; PostDayRow fills it in when the row is posted.
        FNumeric->Append();
        FNumGrid->setFocus();
    });
    connect(addRem, &QPushButton::clicked, this, [this] {
        FReminders->Append();
        FRemGrid->setFocus();
    });
    connect(newNum, &QPushButton::clicked, this, [this] { NewNumericClick(); });
    connect(newRem, &QPushButton::clicked, this, [this] { NewReminderClick(); });
    connect(delNum, &QPushButton::clicked, this, [this] { DeleteNumericClick(); });
    connect(delRem, &QPushButton::clicked, this, [this] { DeleteReminderClick(); });
    connect(FNote, &QPlainTextEdit::textChanged, this, [this] {
        // LoadNote also changes the text, and that must not count as typing by the user.
        if (FLoadingNote)
            return;
        FNoteEditing = true;
        FSave->setEnabled(true);
        FCancelNote->setEnabled(true);
    });
    connect(FCalendar, &QCalendarWidget::selectionChanged, this, [this] {
        // UpdateData switches this off while it sets the date, and then calls CalendarChange once
        // itself.
        if (FCalendarSignals)
            CalendarChange();
    });
    connect(FCalendar, &QCalendarWidget::currentPageChanged, this, [this](int Year, int Month) {
        // The month controls keep the day, lowered to the month's last day when needed.
        if (!FCalendarSignals || FSettingDate)
            return;
        const QDate shown = FCalendar->selectedDate();
        // Turning the page leaves the selected day behind, so the selection is moved to the new
        // page: from 31 January to February 2023 gives the 28th.
        if (shown.year() != Year || shown.month() != Month)
            SetCalendarDate(QDate(Year, Month, qMin(shown.day(), QDate(Year, Month, 1).daysInMonth())));
    });

    // The edit log names each query's table: a query does not name it itself, and an edit or deletion logged without
    // its table never reaches the master's copy of the dataset.
    for (auto [q, table] : {std::pair{FNumeric.get(), NumericTable}, std::pair{FReminders.get(), RemindersTable}}) {
        q->SetDatabaseName(dbUtil::CurrentDataAlias);
        // Asks for an editable result, as the grids write through these queries.
        q->SetRequestLive(true);
        // Fills in the key and the client of a new row. The date is left for PostDayRow, which
        // knows which day the row belongs to.
        q->OnNewRecord = [](TDataSet *DataSet) {
            DataSet->FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
            DataSet->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
        };
        q->BeforeEdit = [table](TDataSet *DataSet) {
            EditOrDelete::GetEditOrDelete()->BeforeEdit(DataSet, QLatin1String(table));
        };
        q->BeforeDelete = [table](TDataSet *DataSet) {
            EditOrDelete::GetEditOrDelete()->BeforeDelete(DataSet, QLatin1String(table));
        };
    }
    // PostDayRow can stop the post by raising EAbort. The last argument chooses between the
    // numeric and the reminder tag lists.
    FNumeric->BeforePost = [this](TDataSet *) { PostDayRow(FNumeric.get(), QStringLiteral("DataType"), true); };
    FReminders->BeforePost = [this](TDataSet *) { PostDayRow(FReminders.get(), QStringLiteral("Reminder"), false); };
    for (TovQuery *q : {FNumeric.get(), FReminders.get()})
        q->AfterPost = [this](TDataSet *) {
            // CurrentDay is still the old day when a change of date causes the post, so the marks
            // are updated for the day that received the row.
            AddDayToMonthData(CurrentDay);
            FCalendar->update();
        };
    FNumSrc->SetDataSet(FNumeric.get());
    FRemSrc->SetDataSet(FReminders.get());
    FSave->setEnabled(false);
    FCancelNote->setEnabled(false);
    FNote->installEventFilter(this);
}

// Handles two things in the note box: Alt+S saves, and on entering the box the text is selected or
// the cursor goes to its end.
bool TGPDiaryForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == FNote) {
        if (Event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(Event);
            // Requires an enabled Save button, so the key has this effect only when there is
            // something to save. Returning true keeps the key from reaching the text.
            if (key->key() == Qt::Key_S && (key->modifiers() & Qt::AltModifier) && FSave->isEnabled()) {
                SaveNote(true);
                return true;
            }
        } else if (Event->type() == QEvent::FocusIn && !FNote->toPlainText().isEmpty()) {
            // An empty note was ruled out above, as there is nothing to select and the cursor is
            // already at the end.
            if (FSelectAllOnEnter->isChecked())
                FNote->selectAll();
            else
                FNote->moveCursor(QTextCursor::End);
        }
    }
    return QWidget::eventFilter(Watched, Event);
}

// Takes the form apart without saving: entries still being typed are cancelled. Callers that want
// them kept must save first, as CloseClick and HideDiary do.
TGPDiaryForm::~TGPDiaryForm()
{
    // An exception leaving a destructor would end the program, so errors from the database calls
    // are dropped here.
    try {
        // The queries and data sources are members and are destroyed before Qt deletes the child
        // grids, so the grids must let go of them first.
        FNumGrid->SetDataSource(nullptr);
        FRemGrid->SetDataSource(nullptr);
        for (TovQuery *q : {FNumeric.get(), FReminders.get()}) {
            Global::CancelIfEditing(q);
            // The handlers use this form, so they are removed before the query is closed.
            q->BeforePost = nullptr;
            q->AfterPost = nullptr;
            q->Close();
        }
    } catch (...) {
    }
    // The registered view holds callbacks with a plain pointer to this form, so it must not
    // outlive it.
    Global::UnregisterDiaryView(this);
}

TDateTime TGPDiaryForm::CalendarDay() const
{
    return ToDay(FCalendar->selectedDate());
}

QStringList TGPDiaryForm::NumericTags() const
{
    return FirstColumn(QStringLiteral("Select NumericTag, URI from NumericTags"));
}

QStringList TGPDiaryForm::ReminderTags() const
{
    return FirstColumn(QStringLiteral("Select ReminderTag from RemTags"));
}

// Shows CurrentDay afresh, with the marks and the day's rows read again from the database.
void TGPDiaryForm::UpdateData()
{
    if (FNoteEditing) {
        try {
            SaveNote(false);
        } catch (...) {
            // A failed save is shown and the refresh goes on, unless the user chooses Abort, which
            // raises EAbort and ends it here.
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("GPDiaryForm.UpdateData()"));
        }
    }
    FMonthData.clear();
    FMonthShown = 0;
    // Keeps the two calls from starting their own day changes. The direct call afterwards also
    // covers the case where the date is unchanged and the calendar would send no signal.
    FCalendarSignals = false;
    FCalendar->setSelectedDate(ToQDate(CurrentDay));
    FCalendar->setCurrentPage(ToQDate(CurrentDay).year(), ToQDate(CurrentDay).month());
    FCalendarSignals = true;
    CalendarChange();
}

// Replaces the cache with the marks of the month of the selected date, from its first to its last
// day. Days without a summary row are simply absent and paint without marks.
void TGPDiaryForm::LoadMonthData()
{
    FMonthData.clear();
    const QDate shown = FCalendar->selectedDate();
    const QDate first(shown.year(), shown.month(), 1);
    const QDate last(shown.year(), shown.month(), first.daysInMonth());
    try {
        TovQuery *q = dbUtil::FetchSQL(
            QStringLiteral("SELECT ClientID, TheDate, Reminders, Numerics, Jottings FROM GPDiaryDateSummary WHERE "
                           "(TheDate >= ") +
            dbUtil::DateToSQL(ToDay(first)) + QStringLiteral(") AND (TheDate <= ") + dbUtil::DateToSQL(ToDay(last)) +
            QStringLiteral(")"));
        for (q->First(); !q->Eof(); q->Next()) {
            TMonthData marks;
            // The summary holds counts; a mark needs only to know that there is at least one
            // entry.
            marks.HasReminders = q->FieldByName(QStringLiteral("Reminders"))->AsInteger() > 0;
            marks.HasNumerics = q->FieldByName(QStringLiteral("Numerics"))->AsInteger() > 0;
            marks.HasJottings = q->FieldByName(QStringLiteral("Jottings"))->AsInteger() > 0;
            FMonthData.insert(ToQDate(q->FieldByName(QStringLiteral("TheDate"))->AsFloat()), marks);
        }
        dbUtil::ClearSQL();
        // Stores year and month as one number, March 2024 as 202403, and does so only after the
        // whole month has been read.
        FMonthShown = shown.year() * 100 + shown.month();
    } catch (...) {
        dbUtil::ClearSQL();
        // Drops a partly read month, so the calendar does not show marks for some of its days
        // only.
        FMonthData.clear();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error: cannot Load Monthly Data for Calendar ... Process Terminated."));
    }
}

// Reads the marks of a single day again after a change, without loading the whole month.
void TGPDiaryForm::AddDayToMonthData(TDateTime Day)
{
    try {
        TMonthData marks;
        TovQuery *q = dbUtil::FetchSQL(
            QStringLiteral("SELECT Reminders, Numerics, Jottings FROM GPDiaryDateSummary WHERE TheDate = ") +
            dbUtil::DateToSQL(SysUtils::DateOf(Day)));
        // Without a summary row the marks stay false and are stored all the same, which removes
        // the squares once the last entry of a day has been deleted.
        if (!q->IsEmpty()) {
            marks.HasReminders = q->Field(0)->AsInteger() > 0;
            marks.HasNumerics = q->Field(1)->AsInteger() > 0;
            marks.HasJottings = q->Field(2)->AsInteger() > 0;
        }
        dbUtil::ClearSQL();
        FMonthData.insert(ToQDate(Day), marks);
    } catch (...) {
        dbUtil::ClearSQL();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error Adding New Day for Calendar ... Process Terminated."));
    }
}

// Settles what is pending before another action needs the stored data: the note first, with a
// question, then the two tables.
void TGPDiaryForm::UpdateDaySummary(TDateTime Day)
{
    if (FNoteEditing)
        SaveNote(false);
    // A table that is just being browsed counts as posted; otherwise the result of the attempt
    // decides.
    const bool numericPosted = FNumeric->State() == dsBrowse || Global::PostIfEditing(FNumeric.get());
    const bool remindersPosted = FReminders->State() == dsBrowse || Global::PostIfEditing(FReminders.get());
    // Refreshes the marks only when both tables are settled and the day is already in the cache.
    if (numericPosted && remindersPosted && FMonthData.contains(ToQDate(Day)))
        AddDayToMonthData(Day);
    FCalendar->update();
}

// Changes the date from code. The calendar sends its signal during setSelectedDate, so
// CalendarChange has run by the time this returns.
void TGPDiaryForm::SetCalendarDate(const QDate &Date)
{
    // Choosing the day already shown does nothing, so a pending note is not asked about.
    if (Date == FCalendar->selectedDate())
        return;
    FSettingDate = true;
    // The guard clears the flag on every way out of the function.
    const auto set = qScopeGuard([this] { FSettingDate = false; });
    FCalendar->setSelectedDate(Date);
}

// The calendar already shows the new day when this starts, while CurrentDay is still the old one.
// The steps therefore run in a fixed order: save under the old day, move CurrentDay, load the new
// day.
void TGPDiaryForm::CalendarChange()
{
    // Tells SaveNote and PostDayRow to use CurrentDay in place of the calendar's date. Going from
    // 3 to 4 March, a note typed on the 3rd is thus stored under the 3rd.
    InCalendarChange = true;
    const auto done = qScopeGuard([this] { InCalendarChange = false; });
    if (FNoteEditing)
        SaveNote(false);
    Global::PostIfEditing(FNumeric.get());
    Global::PostIfEditing(FReminders.get());
    // From here on the new day counts; nothing of the old day may still be unsaved.
    CurrentDay = CalendarDay();
    const QDate day = ToQDate(CurrentDay);
    FYear->setText(QString::number(day.year()));
    // Setting the month list would otherwise start MonthChosen and with it another change of date.
    FMonthSignals = false;
    FMonth->setCurrentIndex(day.month() - 1);
    FMonthSignals = true;
    // Reloads when the cache was emptied on purpose or belongs to another month; moving within a
    // month keeps it.
    if (FMonthData.isEmpty() || FMonthShown != day.year() * 100 + day.month())
        LoadMonthData();
    FilterDayTables();
    // A day without entries is missing from the loaded month. Adding it also keeps the cache from
    // being empty, which would cause a reload at the next change of day.
    if (!FMonthData.contains(day))
        AddDayToMonthData(CurrentDay);
    FRemTitle->setText(QStringLiteral("Reminders for %1")
                           .arg(Global::FormatDateWithOrdinal(QStringLiteral("dddd d"), QStringLiteral("mmmm"),
                                                              QStringLiteral("yyyy"), CurrentDay)));
    FCalendar->update();
}

// Points both queries at CurrentDay and opens them again, then dresses the new fields and loads
// the note. Pending rows must have been posted before, as the queries are closed here.
void TGPDiaryForm::FilterDayTables()
{
    const QString day = dbUtil::DateToSQL(SysUtils::DateOf(CurrentDay));
    FNumeric->Close();
    FNumeric->SetSQL(QStringLiteral("SELECT * FROM NumericData WHERE TheDate = ") + day);
    FReminders->Close();
    FReminders->SetSQL(QStringLiteral("SELECT * FROM RemindersSet WHERE TheDate = ") + day);
    dbUtil::SafeOpenDataset(FNumeric.get());
    dbUtil::SafeOpenDataset(FReminders.get());
    // Hides all fields first, so that the grids show just the columns switched on below and not
    // the keys and dates.
    for (TovQuery *q : {FNumeric.get(), FReminders.get()})
        if (q->Active())
            for (int i = 0; i < q->FieldCount(); ++i)
                q->Field(i)->SetVisible(false);
    // A table may still be closed if opening it failed, and its fields are then not touched.
    if (FNumeric->Active()) {
        TField *type = FNumeric->FieldByName(QStringLiteral("DataType"));
        type->SetVisible(true);
        type->SetDisplayLabel(QStringLiteral("Numeric Data Name"));
        TField *value = FNumeric->FieldByName(QStringLiteral("DataValue"));
        value->SetVisible(true);
        value->SetDisplayLabel(QStringLiteral("Value"));
    }
    if (FReminders->Active()) {
        TField *label = FReminders->FieldByName(QStringLiteral("Reminder"));
        label->SetVisible(true);
        label->SetDisplayLabel(QStringLiteral("Reminders"));
    }
    FNumGrid->SetDataSource(FNumSrc.get());
    FRemGrid->SetDataSource(FRemSrc.get());
    ApplyColumnWidths();
    LoadNote();
}

void TGPDiaryForm::ApplyColumnWidths()
{
    // The fields are made again at every reopening, so the widths go onto them each time.
    const auto width = [](TovQuery *Table, const QString &Field, int Width) {
        // A width of 0 means that RestoreLayout has not worked one out yet, and the field keeps
        // its own.
        if (Table->Active() && Width > 0)
            Table->FieldByName(Field)->SetDisplayWidth(Width);
    };
    width(FNumeric.get(), QStringLiteral("DataType"), FDataTypeWidth);
    width(FNumeric.get(), QStringLiteral("DataValue"), FDataValueWidth);
    width(FReminders.get(), QStringLiteral("Reminder"), FReminderWidth);
    // The grid columns are built from the fields, so this must follow the changes to visibility,
    // labels and widths.
    if (FNumeric->Active())
        Global::SetGridColumnsFromFields(FNumeric.get(), FNumGrid);
    if (FReminders->Active())
        Global::SetGridColumnsFromFields(FReminders.get(), FRemGrid);
}

namespace {

const QString LayoutKey = QStringLiteral("Form.GPDiaryForm.");
constexpr int PerUser = 2;

// A share of a grid's width less a vertical scroll bar, in widths of the character "b".
int CharsAcross(QWidget *Grid, int GridWidth, double Share)
{
    // Turns a pixel width into a number of characters. With a grid of 300 pixels, a scroll bar of
    // 17, a "b" of 7 and a share of 0.75, it gives 283 * 0.75 / 7, cut down to 30.
    const int scrollBar = Grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, Grid);
    // At least 1, because the next line divides by it.
    const int b = std::max(1, Grid->fontMetrics().horizontalAdvance(QLatin1Char('b')));
    return std::max(1, int(Share * (GridWidth - scrollBar) / b));
}

} // namespace

// Sets pane sizes and column widths from the user's saved values, or from shares of the present
// size where nothing is saved. The form must therefore be docked at its real size before this is
// called.
void TGPDiaryForm::RestoreLayout()
{
    const int handle = FSplitMain->handleWidth();
    const int rightHeight = FSplitRight->height();
    const int leftHeight = FSplitLeft->height();
    // By default the note takes half of the right side's height.
    const int jottings = ConfigFiler::GetConfigInteger(PerUser, LayoutKey + QStringLiteral("paJottings.Height"),
                                                       (rightHeight - handle) / 2);
    const int calendar = ConfigFiler::GetConfigInteger(PerUser, LayoutKey + QStringLiteral("Calendar.Height"),
                                                       (leftHeight - handle) / 3);
    // By default a third of the panel less 4 pixels: with a panel of 1000 and a handle of 4, that
    // is 996 / 3 - 4 = 328.
    const int leftWidth = ConfigFiler::GetConfigInteger(PerUser, LayoutKey + QStringLiteral("paLeftSide.Width"),
                                                        (FMainPanel->width() - handle) / 3 - 4);
    // The grids take the widths their sides will have once the splitters are placed.
    const int leftShown = std::max(leftWidth, int(MinPaneSize));
    const int numWidth = leftShown - 2 * FNumGrid->frameWidth();
    const int remWidth = FSplitMain->width() - handle - leftShown - 2 * FRemGrid->frameWidth();
    FReminderWidth = ConfigFiler::GetConfigInteger(
        PerUser, LayoutKey + QStringLiteral("Reminders.Reminder.DisplayWidth"), CharsAcross(FRemGrid, remWidth, 1.0));
    // The defaults of the two numeric columns, 0.75 and 0.23, add up to 0.98, which leaves a
    // little room in the grid.
    FDataTypeWidth = ConfigFiler::GetConfigInteger(
        PerUser, LayoutKey + QStringLiteral("Numeric.DataType.DisplayWidth"), CharsAcross(FNumGrid, numWidth, 0.75));
    FDataValueWidth = ConfigFiler::GetConfigInteger(
        PerUser, LayoutKey + QStringLiteral("Numeric.DataValue.DisplayWidth"), CharsAcross(FNumGrid, numWidth, 0.23));
    // Gives the two sizes for a splitter, neither below MinPaneSize. SecondFixed puts the given
    // size in the second place: 200 out of 600 becomes {400, 200}, otherwise {200, 400}.
    const auto sizes = [](int First, int Total, bool SecondFixed) {
        First = std::max(First, int(MinPaneSize));
        const int other = std::max(int(MinPaneSize), Total - First);
        return SecondFixed ? QList<int>{other, First} : QList<int>{First, other};
    };
    // The note is the lower pane of its splitter, so its height is the second size; the calendar
    // and the left side come first in theirs.
    FSplitRight->setSizes(sizes(jottings, rightHeight - handle, true));
    FSplitLeft->setSizes(sizes(calendar, leftHeight - handle, false));
    FSplitMain->setSizes(sizes(leftWidth, FSplitMain->width() - handle, false));
    // The queries were opened before the widths were known, so the widths are put on the fields
    // now.
    ApplyColumnWidths();
    // Checked again each time the diary is shown, so a changed permission takes effect without
    // making a new form.
    ApplyPermission(GPDiary::CanWrite());
    // clGradientActiveCaption of the standard Windows scheme.
    for (QSplitter *splitter : {FSplitMain, FSplitLeft, FSplitRight})
        splitter->setStyleSheet(QStringLiteral("QSplitter::handle { background-color: rgb(185, 209, 234); }"));
    ApplyCalendarColour();
}

void TGPDiaryForm::SaveLayout()
{
    const auto set = [](const QString &Key, int Value) {
        ConfigFiler::SetConfigInteger(PerUser, LayoutKey + Key, Value);
    };
    set(QStringLiteral("paJottings.Height"), FJottings->height());
    set(QStringLiteral("Calendar.Height"), FCalendar->height());
    set(QStringLiteral("paLeftSide.Width"), FLeftSide->width());
    set(QStringLiteral("Reminders.Reminder.DisplayWidth"), FReminderWidth);
    set(QStringLiteral("Numeric.DataType.DisplayWidth"), FDataTypeWidth);
    set(QStringLiteral("Numeric.DataValue.DisplayWidth"), FDataValueWidth);
}

// Gives the calendar's day names and navigation bar the title colour of the program's data grids;
// without ovGlobal the calendar keeps Qt's colours.
void TGPDiaryForm::ApplyCalendarColour()
{
    if (!ovGlobal)
        return;
    FFixedColor = ovColors::ToQColor(ovGlobal->DBGridStyle.Title.Color);
    QTextCharFormat heading = FCalendar->headerTextFormat();
    heading.setBackground(FFixedColor);
    FCalendar->setHeaderTextFormat(heading);
    // This is the object name Qt gives the bar inside its calendar. If no such child is found, the
    // bar is just left as it is.
    if (auto *bar = FCalendar->findChild<QWidget *>(QStringLiteral("qt_calendar_navigationbar")))
        bar->setStyleSheet(QStringLiteral("background-color: %1;").arg(FFixedColor.name()));
}

// Called when the main window hides the diary. Saves the layout and the entries and closes the
// queries, but keeps the form, so the day shown is remembered for the next opening.
void TGPDiaryForm::HideDiary()
{
    // Showing the diary first clears the main panel. A hide caused by that must not store the
    // layout or close the queries.
    if (Docking)
        return;
    SaveLayout();
    UpdateDaySummary(CalendarDay());
    // The marks are read again when the diary is next shown, as other screens may have changed the
    // data by then.
    FMonthData.clear();
    for (TovQuery *q : {FNumeric.get(), FReminders.get()}) {
        // Whatever could not be posted in the step before is given up here, so that the query can
        // be closed.
        Global::CancelIfEditing(q);
        q->Close();
    }
}

void TGPDiaryForm::CloseClick()
{
    // Saves while the diary is still on screen, so the question about the note appears before the
    // panel goes away.
    UpdateDaySummary(CalendarDay());
    FMonthData.clear();
    Global::SetMainPanel(nullptr);
}

void TGPDiaryForm::YearStep(int Delta)
{
    const QDate shown = FCalendar->selectedDate();
    const int year = shown.year() + Delta;
    // Lowers the day to the length of the month in the new year: 29 February 2024 plus one year
    // gives 28 February 2025.
    SetCalendarDate(QDate(year, shown.month(), std::min(shown.day(), QDate(year, shown.month(), 1).daysInMonth())));
}

void TGPDiaryForm::MonthStep(int Delta)
{
    // addMonths keeps the day, lowered to the new month's last day.
    SetCalendarDate(FCalendar->selectedDate().addMonths(Delta));
}

// Shows the stored note of CurrentDay and marks it as unedited. Text typed but not saved is lost,
// so callers save first unless they mean to discard it.
void TGPDiaryForm::LoadNote()
{
    // Keeps the textChanged handler from taking the loaded text for an edit.
    FLoadingNote = true;
    const auto loaded = qScopeGuard([this] { FLoadingNote = false; });
    const QStringList notes = FirstColumn(QStringLiteral("SELECT Jotting FROM Jottings WHERE TheDate = ") +
                                          dbUtil::DateToSQL(SysUtils::DateOf(CurrentDay)));
    // value(0) gives an empty string when the day has no note.
    FNote->setPlainText(notes.value(0));
    FNoteEditing = false;
    FSave->setEnabled(false);
    FCancelNote->setEnabled(false);
}

void TGPDiaryForm::CancelNote()
{
    // Reading the stored note again replaces what was typed and disables both buttons.
    LoadNote();
}

// Writes the typed note to its day. Explicit means that the user pressed Save; otherwise the user
// is asked first.
void TGPDiaryForm::SaveNote(bool Explicit)
{
    if (!FNoteEditing)
        return;
    // The note belongs to the day it was typed for, not to the day just chosen.
    const TDateTime day = SysUtils::DateOf(InCalendarChange ? CurrentDay : CalendarDay());
    // Any answer but Yes, Cancel included, discards the changes; it does not stop the step that
    // led to the question.
    if (!Explicit &&
        VekMessage::AskYesNoCancel(
            Caption, QStringLiteral("Save Diary Notes?..."),
            QStringLiteral("%1 for %2")
                .arg(QStringLiteral("Do you wish to save the changes made do your Diary notes ?\n\n"),
                     SysUtils::FormatDateTime(QStringLiteral("dddddd"), day)),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes) {
        FNoteEditing = false;
        // During a change of day no reload is needed, because FilterDayTables is about to load the
        // new day's note.
        if (!InCalendarChange)
            LoadNote();
        return;
    }
    const QString text = FNote->toPlainText();
    TovQuery note;
    note.SetDatabaseName(dbUtil::CurrentDataAlias);
    note.SetRequestLive(true);
    note.SetSQL(QStringLiteral("SELECT * FROM Jottings WHERE TheDate = ") + dbUtil::DateToSQL(day));
    note.Open();
    if (text.isEmpty()) {
        // Clearing a note and saving it deletes the day's note.
        while (!note.IsEmpty())
            note.Delete();
    } else {
        // A day without a note gets a new row with its own key, client and URI; an existing row
        // keeps these and only its text is replaced.
        if (note.IsEmpty()) {
            note.Append();
            note.FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(day);
            note.FieldByName(QStringLiteral("MergeJobNo"))->SetAsInteger(Formulae::GetNextPrimaryID());
            note.FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
            URI::AssignURI(&note, 0);
        } else {
            // The edit log is told before the row goes into edit state, while the old values are
            // still in it.
            EditOrDelete::GetEditOrDelete()->BeforeEdit(&note, QStringLiteral("Jottings"));
            note.Edit();
        }
        note.FieldByName(QStringLiteral("Jotting"))->SetAsString(text);
        // Only a changed row is logged here; a new one is in insert state and skips this.
        if (note.State() == dsEdit)
            EditOrDelete::GetEditOrDelete()->BeforePost(&note, QStringLiteral("Jottings"));
        note.Post();
    }
    // Reached only after the write succeeded. If an exception is raised before, the note still
    // counts as edited and can be saved again.
    FNoteEditing = false;
    FSave->setEnabled(false);
    FCancelNote->setEnabled(false);
    AddDayToMonthData(day);
    FCalendar->update();
}

// Makes sure that a name used in a day's row is also in the list of names, adding it when it is
// missing.
void TGPDiaryForm::EnsureTag(const QString &Name, bool Numeric)
{
    const QStringList known = Numeric ? NumericTags() : ReminderTags();
    // Compares without regard to case: with "Rain" in the list, "rain" adds nothing and the listed
    // spelling stays.
    for (const QString &tag : known)
        if (tag.compare(Name, Qt::CaseInsensitive) == 0)
            return;
    try {
        // The name is passed as a parameter, so quotes in it need no doubling.
        dbUtil::ExecBoundSQL(Numeric ? QStringLiteral("INSERT INTO NumericTags (NumericTag, uri) VALUES (:Name, :URI)")
                                     : QStringLiteral("INSERT INTO RemTags (ReminderTag, uri) VALUES (:Name, :URI)"),
                             {{QStringLiteral("Name"), Name}, {QStringLiteral("URI"), URI::GenerateURI()}});
    } catch (...) {
        dbUtil::ClearSQL();
        // A failed insert does not stop the row from being posted, unless the user chooses Abort
        // and EAbort is raised.
        Errors::ShowErrorTrap(std::current_exception(),
                              Numeric ? QStringLiteral("NumericTags: Numeric Before Post")
                                      : QStringLiteral("RemTags: Reminders Before Post"));
    }
}

// Runs just before a numeric or reminder row is posted: sets its date, refuses a blank name, lists
// a new name and logs a changed row.
void TGPDiaryForm::PostDayRow(TovQuery *Table, const QString &NameField, bool Numeric)
{
    // Posted by a change of day, the row belongs to the day it was typed for.
    Table->FieldByName(QStringLiteral("TheDate"))
        ->SetAsDateTime(SysUtils::DateOf(InCalendarChange ? CurrentDay : CalendarDay()));
    const QString name = Table->FieldByName(NameField)->AsString().trimmed();
    // EAbort stops the post without a message. The row stays in its editing state, and the caller
    // or the user has to cancel or complete it.
    if (name.isEmpty())
        throw EAbort();
    EnsureTag(name, Numeric);
    // New rows are in insert state and are not logged as edits.
    if (Table->State() == dsEdit)
        EditOrDelete::GetEditOrDelete()->BeforePost(Table, QLatin1String(Numeric ? NumericTable : RemindersTable));
}

// Adds a complete row for the day shown. The date and the tag come from PostDayRow during the
// post.
void TGPDiaryForm::AddNumeric(const QString &Name, double Value)
{
    FNumeric->Append();
    FNumeric->FieldByName(QStringLiteral("DataType"))->SetAsString(Name);
    FNumeric->FieldByName(QStringLiteral("DataValue"))->SetAsFloat(Value);
    try {
        FNumeric->Post();
    } catch (const EAbort &) {
        // Gives up the refused row, so that the table does not stay in insert state. Other
        // exceptions go on to the caller.
        FNumeric->Cancel();
    }
}

void TGPDiaryForm::AddReminder(const QString &Label)
{
    FReminders->Append();
    FReminders->FieldByName(QStringLiteral("Reminder"))->SetAsString(Label);
    try {
        FReminders->Post();
    } catch (const EAbort &) {
        // As for numeric rows, a refused reminder is taken back and the table returns to browsing.
        FReminders->Cancel();
    }
}

// Asks for a name of up to 30 characters, lists it and starts a row with it. The row is left open
// with the focus in the grid, because its value has yet to be typed.
void TGPDiaryForm::NewNumericClick()
{
    QString name;
    if (!Inputs::AskForNewText(QStringLiteral("Numeric data type name?"), name, 30) || name.trimmed().isEmpty())
        return;
    EnsureTag(name.trimmed(), true);
    FNumeric->Append();
    FNumeric->FieldByName(QStringLiteral("DataType"))->SetAsString(name.trimmed());
    FNumGrid->setFocus();
}

// A reminder consists of its label alone, so unlike a new numeric entry it is posted at once.
void TGPDiaryForm::NewReminderClick()
{
    QString name;
    if (!Inputs::AskForNewText(QStringLiteral("Reminder label?"), name, 40) || name.trimmed().isEmpty())
        return;
    EnsureTag(name.trimmed(), false);
    AddReminder(name.trimmed());
    FRemGrid->setFocus();
}

void TGPDiaryForm::DeleteNumericClick()
{
    Global::CancelIfEditing(FNumeric.get());
    // The table can be closed when opening it failed, and empty when the day has no entries; in
    // both cases there is nothing to delete.
    if (!FNumeric->Active() || FNumeric->IsEmpty())
        return;
    FNumeric->Delete();
    FNumeric->Refresh();
    // AfterPost does not run for a deletion, so the marks are read again here.
    AddDayToMonthData(CurrentDay);
    FCalendar->update();
}

void TGPDiaryForm::DeleteReminderClick()
{
    Global::CancelIfEditing(FReminders.get());
    if (!FReminders->Active() || FReminders->IsEmpty())
        return;
    FReminders->Delete();
    FReminders->Refresh();
    // Removes the yellow mark when this was the day's last reminder.
    AddDayToMonthData(CurrentDay);
    FCalendar->update();
}

// Finds the target date from the summary table and takes the first row of the sorted result. With
// entries on 1, 5 and 9 March, Next from the 7th gives the 9th and Prior gives the 5th.
void TGPDiaryForm::Navigate(TNavigate Button)
{
    const TDateTime day = SysUtils::DateOf(CalendarDay());
    QString sql = QStringLiteral("SELECT TheDate FROM GPDiaryDateSummary");
    switch (Button) {
    case nbFirst:
        sql += QStringLiteral(" ORDER BY TheDate");
        break;
    case nbPrior:
        // Descending order puts the nearest earlier day first.
        sql += QStringLiteral(" WHERE TheDate < ") + dbUtil::DateToSQL(day) + QStringLiteral(" ORDER BY TheDate DESC");
        break;
    case nbNext:
        sql += QStringLiteral(" WHERE TheDate > ") + dbUtil::DateToSQL(day) + QStringLiteral(" ORDER BY TheDate");
        break;
    case nbLast:
        sql += QStringLiteral(" ORDER BY TheDate DESC");
        break;
    }
    TovQuery *q = dbUtil::FetchSQL(sql);
    // -1 stands for no entry found. The date is copied out before ClearSQL ends the query.
    const TDateTime target = q->IsEmpty() ? -1 : q->Field(0)->AsFloat();
    dbUtil::ClearSQL();
    // Past the first or last entry the calendar stays where it is.
    if (target >= 0)
        SetCalendarDate(ToQDate(target));
}

void TGPDiaryForm::TodayClick()
{
    SetCalendarDate(SysUtils::TodayDate());
}

void TGPDiaryForm::MonthChosen(int Month)
{
    const QDate shown = FCalendar->selectedDate();
    // Keeps the day where the month allows it: choosing April on 31 March gives 30 April.
    SetCalendarDate(QDate(shown.year(), Month, qMin(shown.day(), QDate(shown.year(), Month, 1).daysInMonth())));
}

// Collapses the white space in the notes of all days after asking the user, then shows the current
// day's note again.
void TGPDiaryForm::RemoveAllLineBreaks()
{
    // A pending note is settled first, as the reload at the end would otherwise drop it, and so
    // that its text is included in the change.
    if (FNoteEditing)
        SaveNote(false);
    if (VekMessage::AskYesNoCancel(Caption, QStringLiteral("Confirmation"),
                                   QStringLiteral("This procedure will remove ALL embedded line breaks in your Diary "
                                                  "notes.\n\nDo you wish to proceed?"),
                                   VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Global::BeginBusyCursor();
    {
        // Restores the cursor and the window title when this block ends, which is before the
        // closing message appears and also when an exception leaves it.
        const auto busy = qScopeGuard([this] {
            Global::EndBusyCursor();
            setWindowTitle(Caption);
        });
        TovQuery notes;
        notes.SetDatabaseName(dbUtil::CurrentDataAlias);
        notes.SetRequestLive(true);
        notes.SetSQL(QStringLiteral("SELECT * FROM Jottings"));
        try {
            notes.Open();
            for (notes.First(); !notes.Eof(); notes.Next()) {
                setWindowTitle(QStringLiteral("%1 for %2").arg(
                    QStringLiteral("General Purpose Diary - processing Diary notes"),
                    SysUtils::FormatDateTime(QStringLiteral("mmm yyyy"),
                                             notes.FieldByName(QStringLiteral("TheDate"))->AsDateTime())));
                const QString text = notes.FieldByName(QStringLiteral("Jotting"))->AsString();
                const QString collapsed = Global::CollapseWhiteSpace(text);
                // Rows that are already in order are not written, so the table is changed only
                // where needed.
                if (collapsed != text) {
                    notes.Edit();
                    notes.FieldByName(QStringLiteral("Jotting"))->SetAsString(collapsed);
                    notes.Post();
                }
            }
        } catch (...) {
            // An error ends the loop, but rows already posted stay changed. After Ignore, the
            // routine carries on with the reload below.
            Errors::ShowErrorTrapDataSet(std::current_exception(), &notes,
                                         QStringLiteral("Remove Carriage Return / Line Feeds."));
        }
    }
    // The note on screen may be one of those changed, so it is read again.
    LoadNote();
    VekMessage::ShowMessageBox(Caption, QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                               VekMessage::mkNote, VekMessage::taCenter);
}

// Without write permission the diary can still be read and moved through, since the calendar,
// navigation and reports are not in the list.
void TGPDiaryForm::ApplyPermission(bool Write)
{
    for (QWidget *w : FWriteControls)
        w->setEnabled(Write);
}

// ---- Routines

namespace GPDiary {

namespace {

// A QPointer becomes null by itself when the form is deleted elsewhere, so callers never get a
// stale pointer.
QPointer<TGPDiaryForm> &Form()
{
    static QPointer<TGPDiaryForm> form;
    return form;
}

} // namespace

// A registered permission function takes precedence over the user's permissions. If the permission
// tree or its diary entry is missing, the answer is no.
bool CanWrite()
{
    if (Registry::Entry<TWritePermission>())
        return Registry::Entry<TWritePermission>()();
    TVekPermission *root = UserCaps::Permissions();
    return root && root->GPDiary && root->GPDiary->Write();
}

TGPDiaryForm *DiaryForm()
{
    return Form().data();
}

// Makes and registers the form on the first call and docks it again on later ones. The order below
// matters: set the day, dock the panel, load the data, and restore the layout last.
void ShowGPDiaryAtDate(TDateTime Date)
{
    TGPDiaryForm *form = Form();
    // A diary opened again shows the day it showed last.
    const TDateTime start = form ? SysUtils::QDateToDateTime(form->Calendar()->selectedDate()) : Date;
    if (!form) {
        // The form has no parent, so it lives until FreeDiaryForm deletes it.
        form = new TGPDiaryForm;
        Form() = form;
        Global::TDiaryView view;
        view.Kind = Global::dvGPDiary;
        view.Form = form;
        view.ParentPanel = form->MainPanel();
        // The callbacks keep a plain pointer to the form; the form's destructor unregisters the
        // view before that pointer goes bad.
        view.Refresh = [form](quint8) { form->UpdateData(); };
        view.OnHide = [form](QWidget *) { form->HideDiary(); };
        Global::RegisterDiaryView(view);
    }
    // Keeps HideDiary from acting while the panel is taken out and put back.
    form->Docking = true;
    const auto docked = qScopeGuard([form] { form->Docking = false; });
    // UpdateData reads CurrentDay to set the calendar, so it must be set first.
    form->CurrentDay = SysUtils::DateOf(start);
    Global::SetMainPanel(nullptr);
    Global::SetMainPanel(form->MainPanel());
    form->UpdateData();
    // The default sizes are shares of the docked panel, so they can be worked out only after the
    // panel is in place.
    form->RestoreLayout();
}

void ShowGPDiary()
{
    ShowGPDiaryAtDate(SysUtils::Date());
}

void FreeDiaryForm()
{
    if (TGPDiaryForm *form = Form()) {
        // Takes the panel out of the main window before the form that owns it is deleted, so the
        // window is not left holding a deleted panel.
        if (Global::MainPanel() == form->MainPanel())
            Global::SetMainPanel(nullptr);
        delete form;
    }
    Form() = nullptr;
}

// Makes the diary available both as a menu command and as a named screen; the screen ignores its
// arguments and returns an empty value.
void RegisterGPDiaryCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("GPD1"), [] { ShowGPDiary(); });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowGPDiary"), [](const QVariantList &) {
        ShowGPDiary();
        return QVariant();
    });
}

} // namespace GPDiary
