/*
 * Shows one recorded day of staff working hours at a time in an editable grid, and opens two
 * dialogs from it: one maintains the staff list, the other writes a payroll text file. LoadDates
 * reads the recorded dates and hands one to ShowDay, which keeps it in FDay and rebuilds the grid.
 * Edits to a stored row go straight to LabrHours without a save step, while a row from AddSingle
 * waits in the grid until a member is chosen. FLoading must be true while code fills a grid, or
 * the change handlers would take the filling for typing. The functions at the end create or reuse
 * the screen and run the dialogs.
 */
#include "vek/machinery/forms/StaffHoursForm.h"

#include "vek/db/widgets/PickDate.h"

#include "lib/ovcont/DatePanel.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/base/widgets/FolderDialog.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/machinery/StaffHours.h"
#include "vek/machinery/forms/ListScreenParts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using MachineryScreens::Guarded;

namespace {

// The LabrHours columns in the order of the grid's time columns: grid column c is entry c - 1.
// SetTime puts these names into its SQL, so they must stay real column names, and the order must
// follow the grid's titles.
const char *const kTimeFields[] = {"DayStartTime", "BreakStartTime", "BreakEndTime", "DayEndTime"};

// The inverse of ReadTime for display: a time is held as a fraction of a day, so 0.3125 gives
// "07:30" ("nn" is minutes in this format).
QString TimeText(const QVariant &Value)
{
    // Tested for null and not for zero, because midnight is 0.0 and has to show as "00:00" while a
    // time not entered stays blank.
    if (Value.isNull() || !Value.isValid())
        return QString();
    return SysUtils::FormatDateTime(QStringLiteral("hh:nn"), Value.toDouble());
}

// "hh:mm" or "h:mm", or the digits alone as the time box's mask takes them ("0730", "730", "7"), to a time of
// day; an empty text is no time; Valid is cleared for anything else.
QVariant ReadTime(const QString &Text, bool &Valid)
{
    // Valid stays true on the empty return below: clearing a cell is a proper entry that gives a
    // null time, not an error.
    Valid = true;
    // Underscores are the mask's unfilled places, so an untouched "__:__" shrinks to ":" and
    // counts as empty.
    const QString t = QString(Text).remove(u'_').trimmed();
    if (t.isEmpty() || t == QLatin1String(":"))
        return QVariant();
    QStringList parts = t.split(u':');
    // Digits without a colon: the last two are the minutes once there are more than two, so "730"
    // splits into "7" and "30" and "0730" into "07" and "30". One or two digits stay whole and are
    // hours alone.
    if (parts.size() == 1 && parts[0].size() > 2)
        parts = QStringList{parts[0].chopped(2), parts[0].right(2)};
    bool okH = false, okM = false;
    // Minutes missing altogether are 0, so "7" is 07:00. With a colon they must be there: "7:"
    // leaves an empty second part, okM stays false and the text is refused.
    const int h = parts.value(0).toInt(&okH), m = parts.size() > 1 ? parts.value(1).toInt(&okM) : 0;
    // The range check also catches overlong digit runs: "12345" splits into 123 and 45 and fails
    // on the hours. "24:00" is refused too; midnight is entered as "0:00".
    if (parts.size() > 2 || !okH || (parts.size() > 1 && !okM) || h < 0 || h > 23 || m < 0 || m > 59) {
        Valid = false;
        return QVariant();
    }
    // A plain double, so that the value can be bound to SQL and formatted by TimeText without
    // conversion; 7 and 30 give 0.3125.
    return double(SysUtils::EncodeTime(quint16(h), quint16(m), 0, 0));
}

// As ReadTime; a text that is no time reads as not entered.
QVariant ParseTime(const QString &Text)
{
    // The flag is dropped on purpose: ReadTime returns null for a bad text as well as for an empty
    // one, and callers here need no difference between them.
    bool valid = false;
    return ReadTime(Text, valid);
}

// Makes a push button owned by Parent and appends it to Row, so the order of calls is the order on
// screen. Name becomes the object name and Caption may hold an & for the shortcut key.
QPushButton *Button(QBoxLayout *Row, QWidget *Parent, const char *Name, const char *Caption)
{
    auto *b = new QPushButton(QString::fromLatin1(Caption), Parent);
    b->setObjectName(QString::fromLatin1(Name));
    Row->addWidget(b);
    return b;
}

} // namespace

TStaffHoursMain::TStaffHoursMain(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("StaffHoursMain"));
    setWindowTitle(QStringLiteral("Staff Hours"));
    auto *outer = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    btFirst = Button(bar, this, "btFirst", "|<");
    btPrior = Button(bar, this, "btPrior", "<");
    lbDate = new QLabel(this);
    lbDate->setObjectName(QStringLiteral("lbDate"));
    lbDate->setAlignment(Qt::AlignCenter);
    QFont big = lbDate->font();
    big.setBold(true);
    lbDate->setFont(big);
    bar->addWidget(lbDate, 1);
    btNext = Button(bar, this, "btNext", ">");
    btLast = Button(bar, this, "btLast", ">|");
    outer->addLayout(bar);
    grdHours = new QTableWidget(0, 5, this);
    grdHours->setObjectName(QStringLiteral("grdHours"));
    grdHours->setHorizontalHeaderLabels({QStringLiteral("Staff Member"), QStringLiteral("Day Start Time"),
                                         QStringLiteral("Break Start Time"), QStringLiteral("Break End Time"),
                                         QStringLiteral("Day End Time")});
    grdHours->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The time columns as wide as their titles.
    for (int column = 1; column < 5; ++column)
        grdHours->horizontalHeader()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    grdHours->setSelectionBehavior(QAbstractItemView::SelectRows);
    outer->addWidget(grdHours, 1);
    auto *keys = new QHBoxLayout;
    // The colour key under the grid. ColourRow paints the cells with the same two RGB values
    // written out again, so a change to one place must be made in the other.
    for (const auto &[colour, text] : {std::pair{QColor(255, 220, 150), ": Indicates Times entered are on the following day"},
                                       std::pair{QColor(255, 190, 190), ": Indicates Times not yet entered"}}) {
        auto *shape = new QLabel(this);
        shape->setFixedSize(16, 16);
        shape->setStyleSheet(QStringLiteral("background: %1; border: 1px solid gray;").arg(colour.name()));
        keys->addWidget(shape);
        keys->addWidget(new QLabel(QString::fromLatin1(text), this));
    }
    keys->addStretch(1);
    outer->addLayout(keys);
    auto *options = new QHBoxLayout;
    rbAllStaff = new QRadioButton(QStringLiteral("Add all Staff Members?"), this);
    rbAllStaff->setObjectName(QStringLiteral("rbAllStaff"));
    rbShownStaff = new QRadioButton(QStringLiteral("Only Staff on the Currently Displayed Day?"), this);
    rbShownStaff->setObjectName(QStringLiteral("rbShownStaff"));
    cbCopyTimes = new QCheckBox(QStringLiteral("Copy T&imes?"), this);
    cbCopyTimes->setObjectName(QStringLiteral("cbCopyTimes"));
    options->addWidget(rbAllStaff);
    options->addWidget(rbShownStaff);
    options->addWidget(cbCopyTimes);
    options->addStretch(1);
    outer->addLayout(options);
    auto *buttons = new QHBoxLayout;
    btAddSingle = Button(buttons, this, "btAddSingle", "Add a &Single Record");
    btBulkAdd = Button(buttons, this, "btBulkAdd", "Bulk &Add Staff Records for a New Day");
    btDelete = Button(buttons, this, "btDelete", "&Delete Selected Record");
    btDeleteDay = Button(buttons, this, "btDeleteDay", "Delete All &Records for Day");
    buttons->addStretch(1);
    outer->addLayout(buttons);
    // The list, export and close buttons on a row of their own, so that the screen fits the main window at 800
    // pixels wide.
    auto *others = new QHBoxLayout;
    others->addStretch(1);
    btStaffList = Button(others, this, "btStaffList", "Staff &List");
    btExport = Button(others, this, "btExport", "&Export ");
    btClose = Button(others, this, "btClose", "&Close");
    outer->addLayout(others);

    // The two radio buttons share a parent and exclude each other, so checking one is enough to
    // settle both. "Add all" is the choice when nothing has been saved yet.
    const bool all = ConfigFiler::GetConfigBoolean(2, QStringLiteral("SH_BulkAddAll"), true);
    (all ? rbAllStaff : rbShownStaff)->setChecked(true);
    cbCopyTimes->setChecked(ConfigFiler::GetConfigBoolean(2, QStringLiteral("SH_CheckBox"), true));

    // Builds the click handler for a date button. Step 1 and -1 move from the current day; 2 and
    // -2 are codes for the last and the first date, not distances.
    const auto move = [this](int Step) {
        return Guarded("TStaffHoursMain.DateBar()", [this, Step] {
            const int at = int(FDates.indexOf(FDay));
            const int to = Step == -2 ? 0 : Step == 2 ? int(FDates.size()) - 1 : at + Step;
            // Moves past either end do nothing. With no dates the last button gives -1 and the
            // first gives 0, and both fail this test. When FDay is not in the list, at is -1: the
            // next button then goes to the first date and the prior button stays put.
            if (to >= 0 && to < FDates.size())
                ShowDay(FDates[to]);
        });
    };
    connect(btFirst, &QPushButton::clicked, this, move(-2));
    connect(btPrior, &QPushButton::clicked, this, move(-1));
    connect(btNext, &QPushButton::clicked, this, move(1));
    connect(btLast, &QPushButton::clicked, this, move(2));
    connect(btAddSingle, &QPushButton::clicked, this, Guarded("TStaffHoursMain.AddSingle()", [this] { AddSingle(); }));
    connect(btDelete, &QPushButton::clicked, this, Guarded("TStaffHoursMain.DeleteSelected()", [this] { DeleteSelected(); }));
    connect(btDeleteDay, &QPushButton::clicked, this, Guarded("TStaffHoursMain.DeleteDay()", [this] { DeleteDay(); }));
    connect(btBulkAdd, &QPushButton::clicked, this, Guarded("AddNewDay", [this] {
                // Nothing is added when the calendar is cancelled.
                TDateTime day = SysUtils::Date();
                if (Global::PickDate(day))
                    BulkAdd(day);
            }));
    connect(btStaffList, &QPushButton::clicked, this, Guarded("TStaffHoursMain.StaffList()", [this] {
                // Names may have changed and a deleted member's hours gone with him, so the dates
                // and the grid are read again and not just repainted.
                if (StaffHoursForm::ShowStaffList())
                    LoadDates();
            }));
    connect(btExport, &QPushButton::clicked, this,
            Guarded("TStaffHoursMain.Export()", [] { StaffHoursForm::ShowExportPayroll(); }));
    // The screen is hidden and not destroyed; StaffHoursMain hands out the same object next time.
    // The bulk add options are saved here, before the panel is taken away.
    connect(btClose, &QPushButton::clicked, this, Guarded("TStaffHoursMain.Close()", [this] {
                SaveOptions();
                Global::SetMainPanel(nullptr);
                hide();
            }));
    // A click on any column title copies times from the current row to the one below. Guarded
    // returns a callable, hence the second pair of brackets that runs it at once.
    connect(grdHours->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this] { Guarded("TStaffHoursMain.TitleClick()", [this] { CopyDown(grdHours->currentRow()); })(); });
    // itemChanged also fires for changes made by code, which FLoading holds back. Column 0 is left
    // out because its item carries the record's key beneath the member box and no time.
    connect(grdHours, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (FLoading || Item->column() == 0)
            return;
        const int row = Item->row(), column = Item->column();
        const QString text = Item->text();
        Guarded("TStaffHoursMain.grdHoursSetEditText()", [this, row, column, text] { SetTime(row, column, text); })();
    });
}

// Reads the recorded dates again and shows Day if it is among them, otherwise the last one in the
// query's order, or day 0 when there are none. To be called after rows were added or removed,
// since the date buttons work from FDates.
void TStaffHoursMain::LoadDates(TDateTime Day)
{
    FDates.clear();
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(StaffHours::DatesSQL(), dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        FDates << q->Fields()[0]->AsDateTime();
    ShowDay(FDates.contains(Day) ? Day : FDates.isEmpty() ? TDateTime(0) : FDates.constLast());
}

// Makes Day the current day and rebuilds the grid from the database. Rows not yet stored are lost,
// and row numbers held from before the call are no longer valid.
void TStaffHoursMain::ShowDay(TDateTime Day)
{
    FDay = Day;
    // Without a recorded day the grid stands for today, the day a new record is given.
    lbDate->setText(SysUtils::FormatDateTime(QStringLiteral("ddd  d  mmm  yyyy"),
                                             double(Day) == 0 ? SysUtils::Date() : Day));
    // Set before the first change to the grid and cleared after the last row, so that the texts
    // and colours put in below are not written back as edits.
    FLoading = true;
    grdHours->setRowCount(0);
    std::unique_ptr<TovQuery> names = dbUtil::OpenQuery(StaffHours::MemberNamesSQL(Day), dbUtil::ooReRaise);
    // Read once and kept, because every row's box offers the same list of members.
    QList<std::pair<int, QString>> members;
    for (names->First(); !names->Eof(); names->Next())
        members.append({names->Fields()[0]->AsInteger(), names->Fields()[1]->AsString()});
    std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(StaffHours::DayRowsSQL(Day), dbUtil::ooReRaise);
    for (rows->First(); !rows->Eof(); rows->Next()) {
        const int r = grdHours->rowCount();
        grdHours->insertRow(r);
        auto *member = new QComboBox(grdHours);
        for (const auto &[id, name] : members)
            member->addItem(name, id);
        // findData gives -1 for a member who is not in the day's list; the box then shows no name,
        // and the stored LabrID stays as it is until another is picked.
        member->setCurrentIndex(member->findData(rows->FieldByName(QStringLiteral("LabrID"))->AsInteger()));
        grdHours->setCellWidget(r, 0, member);
        // The item lies under the member box and is there for its data: RowID reads the AutoRecID
        // from it.
        auto *key = new QTableWidgetItem;
        key->setData(Qt::UserRole, rows->FieldByName(QStringLiteral("AutoRecID"))->AsInteger());
        grdHours->setItem(r, 0, key);
        for (int c = 0; c < 4; ++c) {
            TField *f = rows->FieldByName(QString::fromLatin1(kTimeFields[c]));
            grdHours->setItem(r, c + 1, new QTableWidgetItem(TimeText(f->IsNull() ? QVariant() : QVariant(f->AsFloat()))));
        }
        // activated fires for a choice made by the user, not for setCurrentIndex above. The row is
        // looked up at that moment by its box, because a row number captured here could be out of
        // date by then.
        connect(member, &QComboBox::activated, this, [this, member] {
            for (int i = 0; i < grdHours->rowCount(); ++i)
                if (grdHours->cellWidget(i, 0) == member)
                    Guarded("TStaffHoursMain.MemberChange()", [this, i, member] { SetMember(i, member->currentData().toInt()); })();
        });
        ColourRow(r);
    }
    FLoading = false;
    // Deleting one record needs a row; deleting the day needs a recorded day, which day 0 is not.
    btDelete->setEnabled(grdHours->rowCount() > 0);
    btDeleteDay->setEnabled(double(Day) != 0);
}

// The AutoRecID of a grid row, or 0 for a row not yet stored: AddSingle gives it an item without
// data, and that reads as 0. SetMember, SetTime and DeleteSelected rely on this 0 to tell the two
// kinds apart.
int TStaffHoursMain::RowID(int Row) const
{
    QTableWidgetItem *key = grdHours->item(Row, 0);
    return key ? key->data(Qt::UserRole).toInt() : 0;
}

// Colours the four time cells from their texts. All four must have an item already, so this comes
// after the row is filled.
void TStaffHoursMain::ColourRow(int Row)
{
    // The row's start time is the yardstick for the other cells, so a change to it can alter the
    // colour of the whole row.
    const QVariant start = ParseTime(grdHours->item(Row, 1)->text());
    for (int c = 1; c <= 4; ++c) {
        QTableWidgetItem *item = grdHours->item(Row, c);
        const QVariant value = ParseTime(item->text());
        switch (StaffHours::TimeState(value, start, c == 1)) {
        case StaffHours::tsNotEntered:
            item->setBackground(QColor(255, 190, 190));
            break;
        case StaffHours::tsFollowingDay:
            item->setBackground(QColor(255, 220, 150));
            break;
        case StaffHours::tsSameDay:
            // An empty brush takes a former colour away, so a corrected cell goes back to the
            // normal background.
            item->setBackground(QBrush());
            break;
        }
    }
}

// Adds an empty row to the grid and nothing to the database. SetMember inserts the record once a
// member is picked; times typed before that stay in the cells.
void TStaffHoursMain::AddSingle()
{
    // With no recorded day the new row belongs to today, and FDay is set to match so that later
    // steps use the same date as the title.
    const TDateTime day = double(FDay) != 0 ? FDay : SysUtils::Date();
    if (double(FDay) == 0)
        FDay = day;
    FLoading = true;
    const int r = grdHours->rowCount();
    grdHours->insertRow(r);
    auto *member = new QComboBox(grdHours);
    std::unique_ptr<TovQuery> names = dbUtil::OpenQuery(StaffHours::MemberNamesSQL(day), dbUtil::ooReRaise);
    // A blank entry with the number 0 comes first, so the box does not open with the first member
    // seemingly chosen. SetMember ignores the 0 if it is picked.
    member->addItem(QString(), 0);
    for (names->First(); !names->Eof(); names->Next())
        member->addItem(names->Fields()[1]->AsString(), names->Fields()[0]->AsInteger());
    grdHours->setCellWidget(r, 0, member);
    // An item without data, which makes RowID return 0 and marks the row as not stored.
    grdHours->setItem(r, 0, new QTableWidgetItem);
    for (int c = 1; c <= 4; ++c)
        grdHours->setItem(r, c, new QTableWidgetItem);
    connect(member, &QComboBox::activated, this, [this, member] {
        for (int i = 0; i < grdHours->rowCount(); ++i)
            if (grdHours->cellWidget(i, 0) == member)
                Guarded("TStaffHoursMain.MemberChange()", [this, i, member] { SetMember(i, member->currentData().toInt()); })();
    });
    FLoading = false;
    ColourRow(r);
    grdHours->setCurrentCell(r, 0);
}

// Stores the choice in a row's member box. A row without a key is inserted with its times and the
// day is loaded again; a stored row has its LabrID changed and keeps its times.
void TStaffHoursMain::SetMember(int Row, int LabrID)
{
    const int id = RowID(Row);
    if (LabrID <= 0)
        return;  // a row without a member is not stored
    if (id == 0) {
        const TDateTime day = double(FDay) != 0 ? FDay : SysUtils::Date();
        // Times typed before the member was chosen are stored with the row.
        dbUtil::TBoundValues values{{QStringLiteral("c"), AppContext::CurrentClientID},
                           {QStringLiteral("l"), LabrID},
                           {QStringLiteral("d"), double(std::floor(double(day)))}};
        // Fills :t1 to :t4 from grid columns 1 to 4. An empty cell parses to null and is stored as
        // a time not entered.
        for (int c = 1; c <= 4; ++c)
            values.append({QStringLiteral("t%1").arg(c), ParseTime(grdHours->item(Row, c)->text())});
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrHours (ClientID, LabrID, TheDate, DayStartTime, "
                                            "BreakStartTime, BreakEndTime, DayEndTime) VALUES (:c, :l, :d, :t1, :t2, "
                                            ":t3, :t4)"),
                             values);
        // The new record is taken to be the one with the highest AutoRecID, so this query must
        // directly follow the insert.
        const std::unique_ptr<TovQuery> added = dbUtil::OpenQuery(QStringLiteral("SELECT MAX(AutoRecID) FROM LabrHours"),
                                                                 dbUtil::ooReRaise);
        const int newID = added->Fields()[0]->AsInteger();
        // Taken before LoadDates, which empties the grid and with it the current cell. Without a
        // current cell the column is -1, and 0 is used instead.
        const int column = std::max(grdHours->currentColumn(), 0);
        // The day's rows come back sorted by name: the highlight goes with the row just added, so that what is
        // typed next lands on its member and not on whoever now holds its old place.
        LoadDates(day);
        for (int r = 0; r < grdHours->rowCount(); ++r)
            if (RowID(r) == newID)
                grdHours->setCurrentCell(r, column);
        return;
    }
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LabrHours SET LabrID = :l WHERE AutoRecID = :id"),
                         {{QStringLiteral("l"), LabrID}, {QStringLiteral("id"), id}});
}

// Handles a typed or copied time for Column 1 to 4: reads it, stores it if the row has a key, then
// puts the tidied text back in the cell.
void TStaffHoursMain::SetTime(int Row, int Column, const QString &Text)
{
    const int id = RowID(Row);
    bool valid = false;
    QVariant value = ReadTime(Text, valid);
    if (!valid) {
        // Refused: the cell shows what is stored again.
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("'%1' is not a valid time").arg(Text), VekMessage::mkNote,
                                   VekMessage::taCenter);
        // A stored row gets its old time back from the database. In a row without a key there is
        // nothing to go back to: value is still null from ReadTime and the cell is emptied.
        if (id != 0) {
            // A column name cannot be a bound parameter, so it is placed in the text from
            // kTimeFields; Column - 1 skips the member column.
            const std::unique_ptr<TovQuery> stored =
                dbUtil::OpenQuery(QStringLiteral("SELECT %1 FROM LabrHours WHERE AutoRecID = %2")
                                      .arg(QString::fromLatin1(kTimeFields[Column - 1]))
                                      .arg(id),
                                  dbUtil::ooReRaise);
            if (!stored->Eof() && !stored->Fields()[0]->IsNull())
                value = stored->Fields()[0]->AsFloat();
        }
        // Without the flag this setText would fire itemChanged and start SetTime again.
        FLoading = true;
        grdHours->item(Row, Column)->setText(TimeText(value));
        FLoading = false;
        ColourRow(Row);
        return;
    }
    // A null value is bound as it is, so emptying a cell clears the stored time. A row without a
    // key skips this, and SetMember picks its times up from the cells later.
    if (id != 0)
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LabrHours SET %1 = :v WHERE AutoRecID = :id")
                                 .arg(QString::fromLatin1(kTimeFields[Column - 1])),
                             {{QStringLiteral("v"), value}, {QStringLiteral("id"), id}});
    // The cell takes the standard form whatever was typed, so "730" becomes "07:30".
    FLoading = true;
    grdHours->item(Row, Column)->setText(TimeText(value));
    FLoading = false;
    // The whole row is coloured again and not just this cell, because the other three are judged
    // against the start time.
    ColourRow(Row);
}

void TStaffHoursMain::CopyDown(int Row)
{
    // Nothing to do without a current row (-1) or on the last row, which has none below it.
    if (Row < 0 || Row + 1 >= grdHours->rowCount())
        return;
    // Fills gaps and overwrites nothing. If the upper row has 08:00, 12:00, blank, 17:00 and the
    // lower one just 08:30, the lower row ends as 08:30, 12:00, blank, 17:00. Going through
    // SetTime stores and colours the copies like typed times.
    for (int c = 1; c <= 4; ++c)
        if (grdHours->item(Row + 1, c)->text().isEmpty() && !grdHours->item(Row, c)->text().isEmpty())
            SetTime(Row + 1, c, grdHours->item(Row, c)->text());
    // The highlight moves down a row, so that repeated clicks on a title carry the times through
    // the list one row at a time.
    grdHours->setCurrentCell(Row + 1, grdHours->currentColumn() < 0 ? 0 : grdHours->currentColumn());
}

// Asks first, then deletes the current row's record.
void TStaffHoursMain::DeleteSelected()
{
    const int row = grdHours->currentRow();
    if (row < 0 || grdHours->rowCount() == 0)
        return;
    auto *member = qobject_cast<QComboBox *>(grdHours->cellWidget(row, 0));
    if (VekMessage::AskYesNoNoDefault(
            QStringLiteral("Delete Staff Record"), QStringLiteral("Delete Staff Record"),
            QStringLiteral("Are you sure you want to delete this Staff Record?\n\n%1\n\n%2")
                .arg(member ? member->currentText() : QString(),
                     SysUtils::FormatDateTime(QStringLiteral("ddd d mmm yyyy"), FDay)),
            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    // A row not yet stored has nothing to delete in the database; the reload below is what removes
    // it from the grid.
    if (const int id = RowID(row))
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM LabrHours WHERE AutoRecID = :id"), {{QStringLiteral("id"), id}});
    // Stays on the same day while it still has a date in the list; otherwise LoadDates moves to
    // the last date.
    LoadDates(FDay);
}

void TStaffHoursMain::DeleteDay()
{
    if (double(FDay) == 0)
        return;
    if (VekMessage::AskYesNoNoDefault(QStringLiteral("Delete Staff Record"), QStringLiteral("Delete Staff Record"),
                                      QStringLiteral("Are you sure you want to delete All Staff Records for...\n\n%1")
                                          .arg(SysUtils::FormatDateTime(QStringLiteral("ddd d mmm yyyy"), FDay)),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    StaffHours::DeleteDay(FDay);
    LoadDates();
}

void TStaffHoursMain::BulkAdd(TDateTime NewDay)
{
    // FDay, the day on screen, is passed along as the day to work from, so it must still be the
    // displayed day here; LoadDates changes it afterwards.
    StaffHours::AddNewDay(NewDay, FDay, rbAllStaff->isChecked(), cbCopyTimes->isChecked());
    // LoadDates looks for an exactly equal date, so a time of day in NewDay is cut off before the
    // new day is looked up.
    LoadDates(TDateTime(std::floor(double(NewDay))));
}

void TStaffHoursMain::SaveOptions()
{
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("SH_BulkAddAll"), rbAllStaff->isChecked());
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("SH_BulkAddCurr"), rbShownStaff->isChecked());
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("SH_CheckBox"), cbCopyTimes->isChecked());
}

// ---- Staff list

TfmStaffList::TfmStaffList(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("fmStaffList"));
    setWindowTitle(QStringLiteral("Staff List"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    grdStaff = new QTableWidget(0, 3, body);
    grdStaff->setObjectName(QStringLiteral("grdStaff"));
    grdStaff->setHorizontalHeaderLabels({QStringLiteral("Staff Name"), QStringLiteral("Employee ID"),
                                         QStringLiteral("Current? ")});
    grdStaff->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(grdStaff, 1);
    auto *buttons = new QHBoxLayout;
    btAdd = Button(buttons, body, "btAdd", "&Add");
    btDelete = Button(buttons, body, "btDelete", "&Delete");
    buttons->addStretch(1);
    layout->addLayout(buttons);
    body->setGeometry(0, 0, 460, 330);
    resize(460, 380);
    // Each edit in this dialog is stored as it is made, so there is nothing a Cancel button could
    // undo.
    btCancel()->hide();
    connect(btAdd, &QPushButton::clicked, this, Guarded("TfmStaffList.btAddClick()", [this] {
                grdStaff->insertRow(grdStaff->rowCount());
                grdStaff->setCurrentCell(grdStaff->rowCount() - 1, 0);
                grdStaff->editItem(grdStaff->item(grdStaff->rowCount() - 1, 0));
            }));
    connect(btDelete, &QPushButton::clicked, this,
            Guarded("TfmStaffList.btDeleteClick()", [this] { DeleteRow(grdStaff->currentRow()); }));
    // Sends an edited cell to the method for its column: 0 is the name, 1 the employee ID, 2 the
    // tick for current staff. FLoading keeps Load from coming back through here.
    connect(grdStaff, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Item) {
        if (FLoading)
            return;
        const int row = Item->row(), column = Item->column();
        Guarded("TfmStaffList.grdStaffPost()", [this, row, column] {
            QTableWidgetItem *item = grdStaff->item(row, column);
            QString text = item->text();
            // Characters the payroll system cannot take are dropped as typed.
            text.removeIf([](QChar c) { return StaffHours::IsIgnoredStaffChar(c); });
            // The LabrID is kept on the name item. A row made by the Add button has none, so its
            // id is 0 and a typed name becomes a new member instead of a rename.
            const int id = grdStaff->item(row, 0) ? grdStaff->item(row, 0)->data(Qt::UserRole).toInt() : 0;
            if (column == 0 && id == 0)
                AddMember(text, QString());
            else if (column == 0)
                Rename(row, text);
            else if (column == 1)
                SetEmployeeID(row, text);
            else
                SetCurrent(row, item->checkState() == Qt::Checked);
        })();
    });
    Load();
}

// Rebuilds the list from the database in name order. AddMember and Rename also use it after a
// refusal, to put the stored names back in place of the typed one.
void TfmStaffList::Load()
{
    FLoading = true;
    grdStaff->setRowCount(0);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT LabrID, LabrName, EmployeeID, IsCurrent FROM LabrList WHERE Staff <> 0 ORDER BY LabrName"),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next()) {
        const int r = grdStaff->rowCount();
        grdStaff->insertRow(r);
        auto *name = new QTableWidgetItem(q->Fields()[1]->AsString());
        name->setData(Qt::UserRole, q->Fields()[0]->AsInteger());
        grdStaff->setItem(r, 0, name);
        grdStaff->setItem(r, 1, new QTableWidgetItem(q->Fields()[2]->AsString()));
        auto *current = new QTableWidgetItem;
        // The flags leave out editing, so the cell can be ticked but takes no text.
        current->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        current->setCheckState(q->Fields()[3]->AsBoolean() ? Qt::Checked : Qt::Unchecked);
        grdStaff->setItem(r, 2, current);
    }
    FLoading = false;
    btDelete->setEnabled(grdStaff->rowCount() > 0);
}

namespace {

// Tells whether a name must be turned down. A blank one is refused without a message, a taken one
// with it. LabrID is the member being renamed, or 0 for a new one, and is handed to the check so
// that it can leave out the member's own record.
bool RefuseName(QWidget *Form, const QString &Name, int LabrID)
{
    if (Name.trimmed().isEmpty())
        return true;
    if (!StaffHours::StaffNameTaken(Name, LabrID))
        return false;
    VekMessage::ShowMessageBox(Form->windowTitle(), QStringLiteral("Please Note"),
                               QStringLiteral("Staff Member \"%1\" already exists").arg(Name), VekMessage::mkNote,
                               VekMessage::taCenter);
    return true;
}

} // namespace

bool TfmStaffList::AddMember(const QString &Name, const QString &EmployeeID)
{
    // Cut to 25 characters before the check, so that the name tested for duplicates is the very
    // one that would be stored.
    const QString name = Name.left(25);
    if (RefuseName(this, name, 0)) {
        Load();
        return false;
    }
    // Yes/no columns are written as -1 for yes, as in SetCurrent. Staff has to be set, since Load
    // lists just the members where it is not 0. An empty employee ID is stored as null.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO LabrList (LabrID, ClientID, LabrName, EmployeeID, IsCurrent, Staff) "
                                        "VALUES (:id, :c, :name, :emp, -1, -1)"),
                         {{QStringLiteral("id"), Formulae::GetNextPrimaryID()},
                          {QStringLiteral("c"), AppContext::CurrentClientID},
                          {QStringLiteral("name"), name},
                          {QStringLiteral("emp"), EmployeeID.isEmpty() ? QVariant() : QVariant(EmployeeID.left(50))}});
    FChanged = true;
    Load();
    return true;
}

bool TfmStaffList::Rename(int Row, const QString &Name)
{
    const int id = grdStaff->item(Row, 0)->data(Qt::UserRole).toInt();
    const QString name = Name.left(25);
    if (RefuseName(this, name, id)) {
        Load();
        return false;
    }
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LabrList SET LabrName = :name WHERE LabrID = :id"),
                         {{QStringLiteral("name"), name}, {QStringLiteral("id"), id}});
    FChanged = true;
    // The list is sorted by name, so a renamed member may move; Row must not be used after this.
    Load();
    return true;
}

// Stores the ID for the member in Row, cut to 50 characters, or null when empty. No reload is
// needed because the order depends on the name alone.
void TfmStaffList::SetEmployeeID(int Row, const QString &EmployeeID)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LabrList SET EmployeeID = :emp WHERE LabrID = :id"),
                         {{QStringLiteral("emp"), EmployeeID.isEmpty() ? QVariant() : QVariant(EmployeeID.left(50))},
                          {QStringLiteral("id"), grdStaff->item(Row, 0)->data(Qt::UserRole).toInt()}});
    FChanged = true;
}

void TfmStaffList::SetCurrent(int Row, bool Current)
{
    dbUtil::ExecBoundSQL(QStringLiteral("UPDATE LabrList SET IsCurrent = :cur WHERE LabrID = :id"),
                         {{QStringLiteral("cur"), Current ? -1 : 0},
                          {QStringLiteral("id"), grdStaff->item(Row, 0)->data(Qt::UserRole).toInt()}});
    FChanged = true;
}

bool TfmStaffList::DeleteRow(int Row)
{
    // Also turns away a freshly added row that has no name item yet, and so no member to delete.
    if (Row < 0 || Row >= grdStaff->rowCount() || !grdStaff->item(Row, 0))
        return false;
    const QString name = grdStaff->item(Row, 0)->text();
    if (VekMessage::AskYesNoNoDefault(QStringLiteral("Delete Staff Member"), QStringLiteral("Delete Staff Member"),
                                      QStringLiteral("Are you sure you want to delete Staff member?\n\n'%1'\n\nALL "
                                                     "Records for this Staff Member will be DELETED!")
                                          .arg(name),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    // The number is read from the grid before Load empties it. The question above warns that the
    // member's records go too, not just the entry in the list.
    StaffHours::DeleteStaffMember(grdStaff->item(Row, 0)->data(Qt::UserRole).toInt());
    FChanged = true;
    Load();
    return true;
}

// ---- Payroll export

TForm2::TForm2(QWidget *Parent) : T_KeyDlgForm(Parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Export Payroll ..."));
    auto *body = new QWidget(this);
    auto *layout = new QFormLayout(body);
    auto *folderRow = new QHBoxLayout;
    edFolder = new QLineEdit(body);
    edFolder->setObjectName(QStringLiteral("edFolder"));
    btBrowse = new QPushButton(QStringLiteral("..."), body);
    btBrowse->setObjectName(QStringLiteral("btBrowse"));
    folderRow->addWidget(edFolder, 1);
    folderRow->addWidget(btBrowse);
    layout->addRow(QStringLiteral("Export Folder :"), folderRow);
    auto *nameRow = new QHBoxLayout;
    edFileName = new QLineEdit(body);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    nameRow->addWidget(edFileName, 1);
    nameRow->addWidget(new QLabel(QStringLiteral(".TXT"), body));
    layout->addRow(QStringLiteral("File Name :"), nameRow);
    DatePanel = new TDatePanel(body);
    DatePanel->setObjectName(QStringLiteral("DatePanel"));
    // The panel places its own controls: the form's row gives it the height they take.
    DatePanel->setMinimumHeight(100);
    layout->addRow(DatePanel);
    body->setGeometry(0, 0, 480, 250);
    resize(480, 300);
    // The folder from the last export is offered again, with the default for a first use; the file
    // name is made afresh from the current date and time.
    edFolder->setText(ConfigFiler::GetConfigString(2, QStringLiteral("ExportDir"), StaffHours::DefaultExportFolder()));
    edFileName->setText(StaffHours::DefaultPayrollFileName(dbUtil::GetCurrentDateTime()));
    Global::FillDateRangeSelections(DatePanel);
    connect(btBrowse, &QPushButton::clicked, this, Guarded("TForm2.btBrowseClick()", [this] {
                const QString folder =
                    FolderDialog::BrowseForFolder(this, QStringLiteral("Export Folder"), edFolder->text());
                if (!folder.isEmpty())
                    edFolder->setText(folder);
            }));
    // Drops the connections from OK to this form that were there before, so that a click runs the
    // export first and accepts the form once, after it.
    disconnect(btOK(), nullptr, this, nullptr);
    connect(btOK(), &QPushButton::clicked, this, Guarded("TForm2.btOKClick()", [this] {
                Export();
                accept();
            }));
}

// Writes the payroll lines of the chosen date range to a file and tells the user the outcome. True
// means the file was written; no data or a failed write gives False after a message.
bool TForm2::Export()
{
    const QString file = StaffHours::PayrollFilePath(edFolder->text(), edFileName->text());
    // Saved before the query runs, so the folder is remembered even when the range turns out empty
    // or the write fails.
    ConfigFiler::SetConfigString(2, QStringLiteral("ExportDir"), edFolder->text());
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        StaffHours::PayrollSQL(DatePanel->FromDate(), DatePanel->ToDate()), dbUtil::ooReRaise);
    // A payroll line carries the member's employee ID: hours of staff without one are named, so that the person
    // knows what to fill in on the staff list.
    const QStringList unnumbered = StaffHours::StaffWithoutEmployeeID(DatePanel->FromDate(), DatePanel->ToDate());
    // Built ahead of the empty check because both the "no data" and the "created" message append
    // it: missing IDs can be worth knowing in either case.
    const QString missing =
        unnumbered.isEmpty()
            ? QString()
            : QStringLiteral("\n\nNo Employee ID on the Staff List for: %1").arg(unnumbered.join(QStringLiteral(", ")));
    if (q->IsEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note..."),
                                   QStringLiteral("No data found in your date range...") + missing, VekMessage::mkNote,
                                   VekMessage::taCenter);
        return false;
    }
    // Covers the writing alone. The queries above lie outside it, so their errors go on to the
    // caller and are not reported as export errors.
    try {
        StaffHours::ExportQueryToTextFile(q.get(), file);
    } catch (const Exception &e) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Error"),
                                   QStringLiteral("Error exporting to file...\n\n%1\n\n%2").arg(file, e.Message()),
                                   VekMessage::mkError, VekMessage::taCenter);
        return false;
    }
    VekMessage::ShowMessageBox(QApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("Created file ") + file + missing, VekMessage::mkNote,
                               VekMessage::taCenter);
    return true;
}

namespace StaffHoursForm {

// Returns the one staff hours screen, made on first use as a child of the main form. The QPointer
// turns null if that parent destroys it, and the next call then makes a new one instead of using a
// dead pointer.
TStaffHoursMain *StaffHoursMain()
{
    static QPointer<TStaffHoursMain> screen;
    if (!screen)
        screen = new TStaffHoursMain(Global::MainForm());
    return screen;
}

bool ShowStaffHoursMainForm()
{
    try {
        TStaffHoursMain *screen = StaffHoursMain();
        // Loaded before the panel is shown, so a failed query ends in the catch below with the
        // former panel still in place.
        screen->LoadDates();
        Global::SetMainPanel(screen);
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ShowStaffHoursMainForm()"));
        return false;
    }
}

bool ShowStaffList()
{
    TfmStaffList form(Global::MainForm());
    const bool ok = KeyForms::ShowModal(&form) == 1;
    // Edits in the list are stored at once, so closing the dialog by other means than OK can still
    // leave changes; the caller has to reload then as well.
    return ok || form.Changed();
}

bool ShowExportPayroll()
{
    TForm2 form(Global::MainForm());
    // The answer is whether the form was accepted; how the export itself went is told by the
    // messages in Export.
    return KeyForms::ShowModal(&form) == 1;
}

} // namespace StaffHoursForm
