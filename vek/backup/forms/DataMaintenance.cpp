/*
 * Runs an administrator's window over the main database, with one live query behind the table grid
 * and a second query behind the SQL result grid. Choosing a table opens it afresh through
 * cbChange; sorting and filtering change the SortFields and FilterEntries lists, and the query is
 * then rebuilt from those lists and reopened. Mode follows the table and SQL tabs and decides
 * whether a typed statement may run. Slots are wrapped so that an exception ends in the error
 * trap, not in Qt's event loop. The constructor builds the widgets and, in table mode, fills the
 * list, but the first table opens when the window is first shown.
 */
#include "vek/backup/forms/DataMaintenance.h"
#include "platform/rtl/ProgramClock.h"
#include "vek/backup/forms/DataIntegrityPage.h"
#include "vek/backup/forms/RecordRepairsRun.h"

#include "platform/dbcontrols/DBGridExport.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/ListGridFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace DataMaintenance {

namespace {

// Shared by the whole process and kept until SetModalRunner replaces it. An empty function makes
// ShowDataMaintenance fall back to exec().
TModalRunner g_runner;

const QString kMaintenanceCaption = QStringLiteral("Dataset Maintenance");
const QString kSQLCaption = QStringLiteral("SQL Utility");

// Lists the field types that hold blobs, nested datasets or object references and so give no
// usable order. A type that is not listed counts as sortable, so a new unsortable type must be
// added here.
bool CannotSort(TFieldType Type)
{
    switch (Type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftCursor:
    case ftArray:
    case ftDataSet:
    case ftOraBlob:
    case ftOraClob:
    case ftInterface:
    case ftIDispatch:
        return true;
    default:
        return false;
    }
}

// Display widths over 30 characters are cut to 30; Boolean fields are check boxes.
void ShapeColumns(TDBGrid *Grid, TovQuery *Query)
{
    // The grid outlives each query shown in it, so the names left by the previous table must go
    // before the new Boolean fields are added.
    Grid->CheckBoxFields.clear();
    for (int i = 0; i < Query->FieldCount(); ++i) {
        TField *field = Query->Fields().Field(i);
        if (field->DataType() == ftBoolean)
            Grid->CheckBoxFields << field->FieldName();
        if (field->DisplayWidth() > 30)
            field->SetDisplayWidth(30);
    }
}

} // namespace

// The query comes back closed and belongs to the caller, who attaches it to a data source and
// opens it. Asking for a live result is what lets the grid edit the table's own rows.
std::unique_ptr<TovQuery> FreshQuery(const QString &SQL)
{
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(dbUtil::CurrentDataAlias);
    query->SetRequestLive(true);
    query->SetSQL(SQL);
    return query;
}

void SetModalRunner(TModalRunner Runner)
{
    g_runner = std::move(Runner);
}

// The administrator test comes first, so it covers the repairs as well as the screen. Modes 3 to 6
// go to RunRepair, 0 and 2 open the window, and other values, such as 1 or 7, do nothing. The form
// lives on the stack, so a runner must not keep the reference it is given after it returns.
void ShowDataMaintenance(int Mode)
{
    if (!AppContext::UserIsAdmin())
        return;
    if (Mode >= 3 && Mode <= 6) {
        RunRepair(Mode); // the repairs run without this screen
        return;
    }
    if (Mode != 0 && Mode != 2)
        return;
    TDataMaintenance Form(Mode);
    if (g_runner)
        g_runner(Form);
    else
        Form.exec();
}

} // namespace DataMaintenance

// The order matters: queries exist before the data sources that point at them, and the sources
// before the grids that show them. The starting tab is chosen last, after the handlers are
// connected.
TDataMaintenance::TDataMaintenance(int AMode, QWidget *Parent) : QDialog(Parent), Mode(AMode)
{
    setObjectName(QStringLiteral("TDataMaintenance"));
    resize(900, 560);
    ovData::Initialise();
    FQuery = DataMaintenance::FreshQuery(QString());
    // Unlike FQuery, this query does not ask for a live result: its rows are for reading, and the
    // grid showing them is given no dgEditing option.
    FResult = std::make_unique<TovQuery>();
    FResult->SetDatabaseName(dbUtil::CurrentDataAlias);
    FSource = std::make_unique<TDataSource>(FQuery.get());
    FResultSource = std::make_unique<TDataSource>(FResult.get());

    auto *layout = new QVBoxLayout(this);
    pnlHdr = new QLabel(this);
    pnlHdr->setObjectName(QStringLiteral("pnlHdr"));
    QFont bold = pnlHdr->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 2);
    pnlHdr->setFont(bold);
    layout->addWidget(pnlHdr);

    pcDM = new QTabWidget(this);
    pcDM->setObjectName(QStringLiteral("pcDM"));
    auto *datasets = new QWidget;
    datasets->setObjectName(QStringLiteral("tbsDatasets"));
    auto *dl = new QVBoxLayout(datasets);
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(tr("Dataset :"), datasets);
    cb = new QComboBox(datasets);
    cb->setObjectName(QStringLiteral("cb"));
    cb->setMaxVisibleItems(20);
    cb->setMinimumWidth(260);
    label->setBuddy(cb);
    cbListQueries = new QCheckBox(tr("List Query Datasets"), datasets);
    cbListQueries->setObjectName(QStringLiteral("cbListQueries"));
    row->addWidget(label);
    row->addWidget(cb);
    row->addWidget(cbListQueries);
    row->addStretch(1);
    dl->addLayout(row);
    grdDM = new TDBGrid(datasets);
    grdDM->setObjectName(QStringLiteral("grdDM"));
    grdDM->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgEditing | dgAppendKeys | dgConfirmDelete);
    grdDM->SetDataSource(FSource.get());
    grdDM->setContextMenuPolicy(Qt::CustomContextMenu);
    dl->addWidget(grdDM, 1);
    dl->addWidget(
        new QLabel(tr("* Click column headings to set Sorting order of the selected table, Right click for Filters..."),
                   datasets));
    pcDM->addTab(datasets, tr("Datasets"));

    auto *sqlPage = new QWidget;
    sqlPage->setObjectName(QStringLiteral("tbsSQL"));
    auto *sl = new QHBoxLayout(sqlPage);
    auto *split = new QSplitter(Qt::Horizontal, sqlPage);
    memSQL = new QPlainTextEdit(split);
    memSQL->setObjectName(QStringLiteral("memSQL"));
    memSQL->setMinimumWidth(50);
    grdSQL = new TDBGrid(split);
    grdSQL->setObjectName(QStringLiteral("grdSQL"));
    grdSQL->setMinimumWidth(50);
    grdSQL->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines);
    grdSQL->SetDataSource(FResultSource.get());
    split->setChildrenCollapsible(false);
    sl->addWidget(split);
    pcDM->addTab(sqlPage, tr("SQL Utility"));
    DataIntegrity = new TDataIntegrityPage;
    pcDM->addTab(DataIntegrity, tr("Data Integrity Checks"));
    layout->addWidget(pcDM, 1);

    auto *buttons = new QHBoxLayout;
    btnApply = new QPushButton(tr("&Apply (F5)"), this);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnEmptyTable = new QPushButton(tr("Empty Table"), this);
    btnEmptyTable->setObjectName(QStringLiteral("btnEmptyTable"));
    btnDeleteTable = new QPushButton(tr("Delete Table"), this);
    btnDeleteTable->setObjectName(QStringLiteral("btnDeleteTable"));
    btnClose = new QPushButton(tr("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    buttons->setSpacing(5);
    buttons->addWidget(btnEmptyTable);
    buttons->addWidget(btnDeleteTable);
    buttons->addWidget(btnApply);
    btnPasteSQLFromClipboard = new QPushButton(tr("Paste SQL"), this);
    btnPasteSQLFromClipboard->setObjectName(QStringLiteral("btnPasteSQLFromClipboard"));
    btnCopySQLToClipboard = new QPushButton(tr("Copy SQL"), this);
    btnCopySQLToClipboard->setObjectName(QStringLiteral("btnCopySQLToClipboard"));
    buttons->addWidget(btnPasteSQLFromClipboard);
    buttons->addWidget(btnCopySQLToClipboard);
    btnSaveResultsToFile = new QPushButton(tr("Save Results"), this);
    btnSaveResultsToFile->setObjectName(QStringLiteral("btnSaveResultsToFile"));
    btnCopyResultsToClipboard = new QPushButton(tr("Copy Results"), this);
    btnCopyResultsToClipboard->setObjectName(QStringLiteral("btnCopyResultsToClipboard"));
    buttons->addWidget(btnSaveResultsToFile);
    buttons->addWidget(btnCopyResultsToClipboard);
    // Kept in a replaceable function so that saving can be driven without a real dialog. An empty
    // answer means cancelled, and btnSaveResultsToFileClick then writes nothing.
    AskFileName = [this](const QString &Proposed) {
        return QFileDialog::getSaveFileName(this, tr("Save grid results to file ...."), Proposed,
                                            tr("*.* (All files);;*.csv (Comma Separated Values);;"
                                               "*.txt (TAB delimited Text files);;*.html (HTML Web page file)"));
    };
    buttons->addStretch(1);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);

    // Every handler reports its own failure through the error trap: nothing leaves a slot.
    auto guarded = [this](const char *Routine, auto Work) {
        // The returned slot holds its own copies of Work and the Routine pointer, because it runs
        // long after the constructor has ended. Only the pointer is copied, so Routine must be a
        // string literal or other text that lives as long as the window.
        return [this, Routine, Work] {
            try {
                Work();
            } catch (...) {
                Global::ResetBusyCursor();
                Errors::ShowErrorTrap(std::current_exception(), QString::fromLatin1(Routine));
            }
        };
    };
    // The activated signal comes from a user's choice and not from setCurrentIndex, so code that
    // selects an item itself has to call cbChange afterwards.
    connect(cb, &QComboBox::activated, this, guarded("TDataMaintenance.cbChange()", [this] { cbChange(); }));
    // Refilling the list puts the selection back on the first entry without a signal, so the table
    // shown must be reloaded explicitly.
    connect(cbListQueries, &QCheckBox::toggled, this, guarded("TDataMaintenance.cbListQueriesClick()", [this] {
                FillTableList();
                cbChange();
            }));
    connect(btnEmptyTable, &QPushButton::clicked, this,
            guarded("TDataMaintenance.btnEmptyTableClick()", [this] { btnEmptyTableClick(); }));
    connect(btnDeleteTable, &QPushButton::clicked, this,
            guarded("TDataMaintenance.btnDeleteTableClick()", [this] { btnDeleteTableClick(); }));
    connect(btnApply, &QPushButton::clicked, this, guarded("SQL Utility", [this] { btnApplyClick(); }));
    connect(btnSaveResultsToFile, &QPushButton::clicked, this,
            guarded("TDataMaintenance.ExportOrCopyResultsGrid()", [this] { btnSaveResultsToFileClick(); }));
    connect(btnCopyResultsToClipboard, &QPushButton::clicked, this,
            guarded("TDataMaintenance.ExportOrCopyResultsGrid()", [this] {
                QMenu menu(this);
                QAction *csv = menu.addAction(tr("CSV (Comma Separated Values)"));
                QAction *txt = menu.addAction(tr("TXT (TAB delimited Text)"));
                QAction *html = menu.addAction(tr("HTML (Formatted HTML)"));
                menu.addSeparator();
                menu.addAction(tr("Cancel"));
                // The result is null when the menu is dismissed. That case and the Cancel item
                // both fail the test below, so neither copies anything.
                QAction *chosen = menu.exec(QCursor::pos());
                if (chosen == csv || chosen == txt || chosen == html)
                    ExportOrCopyResultsGrid(true, chosen == csv ? rfCSV : chosen == txt ? rfTXT : rfHTML);
            }));
    connect(btnClose, &QPushButton::clicked, this,
            guarded("TDataMaintenance.btnCloseClick()", [this] { btnCloseClick(); }));
    connect(btnPasteSQLFromClipboard, &QPushButton::clicked, this,
            guarded("TDataMaintenance.btnPasteSQLFromClipboardClick()", [this] { btnPasteSQLFromClipboardClick(); }));
    connect(btnCopySQLToClipboard, &QPushButton::clicked, this,
            guarded("TDataMaintenance.btnCopySQLToClipboardClick()", [this] { btnCopySQLToClipboardClick(); }));
    // Entering a column that cannot be edited moves on to the next that can, the way the last key went.
    for (TDBGrid *grid : {grdDM, grdSQL}) {
        // The filter sees a key before the grid acts on it, so MoveBackwards is already up to date
        // when the resulting column change arrives in the slot below.
        grid->installEventFilter(this);
        connect(grid->selectionModel(), &QItemSelectionModel::currentColumnChanged, this,
                [this, grid](const QModelIndex &, const QModelIndex &Previous) {
            try {
                // Searched from the column left, so a read-only one is passed over in the key's direction.
                Global::SelectNextEditableGridField(grid, Previous.isValid() ? grid->ColumnField(Previous.column())
                                                                            : nullptr,
                                                    MoveBackwards, false);
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TDataMaintenance.grdDMColEnter()"));
            }
        });
    }
    connect(pcDM, &QTabWidget::currentChanged, this,
            guarded("TDataMaintenance.pcDMChange()", [this] { pcDMChange(); }));
    // The wrapper made by guarded takes no arguments, so it is built here for each click with the
    // column captured, then called at once by the trailing parentheses.
    connect(grdDM->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, guarded](int Column) {
        guarded("TDataMaintenance.grdDMTitleButtonClick()", [this, Column] { ShowSortMenu(Column); })();
    });
    connect(grdDM, &QWidget::customContextMenuRequested, this, [this, guarded](const QPoint &At) {
        guarded("TDataMaintenance.grdDMMouseDown()", [this, At] { ShowFilterMenu(At); })();
    });

    const bool sql = Mode == 2;
    const QString caption = sql ? DataMaintenance::kSQLCaption : DataMaintenance::kMaintenanceCaption;
    setWindowTitle(caption);
    pnlHdr->setText(caption);
    {
        // Without the block, starting in mode 2 would run pcDMChange in the middle of
        // construction; the button states are set just below instead.
        const QSignalBlocker block(pcDM);
        pcDM->setCurrentIndex(sql ? 1 : 0);
    }
    btnApply->setVisible(sql);
    btnSaveResultsToFile->setVisible(sql);
    btnPasteSQLFromClipboard->setVisible(sql);
    btnCopySQLToClipboard->setVisible(sql);
    btnCopyResultsToClipboard->setVisible(sql);
    btnEmptyTable->setVisible(!sql);
    btnDeleteTable->setVisible(!sql);
    // In mode 2 the table list stays empty until the user turns to the first tab, where pcDMChange
    // fills it.
    if (!sql)
        FillTableList();
    memSQL->clear();
}

// Both datasets are closed while their data sources still exist. Members are destroyed in reverse
// order of declaration, so the sources go first and the queries after them.
TDataMaintenance::~TDataMaintenance()
{
    if (FQuery)
        FQuery->Close();
    if (FResult)
        FResult->Close();
}

// Accepting and rejecting the dialog both end here, so the integrity page gets its closing step
// either way. If that step fails, the error is shown and the window still closes.
void TDataMaintenance::done(int Result)
{
    try {
        DataIntegrity->FormClose();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TDataMaintenance.FormClose()"));
    }
    QDialog::done(Result);
}

// Qt can send this event more than once, for instance after the window was hidden. The flag limits
// the first load to one attempt and is set before the work, so a failing table is not retried on
// each show.
void TDataMaintenance::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    if (FActivated)
        return;
    FActivated = true;
    try {
        if (pcDM->currentIndex() == 0) {
            if (cb->count() > 0)
                cb->setCurrentIndex(0);
            cbChange();
            cb->setFocus();
        } else
            memSQL->setFocus();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TDataMaintenance.FormActivate()"));
    }
}

void TDataMaintenance::FillTableList()
{
    TStringList names;
    ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("*"), false, false, names);
    QStringList list;
    // The Formulae table is kept out of the list whatever its letter case. The key combination in
    // keyPressEvent is the way to bring it in.
    for (int i = 0; i < names.Count(); ++i)
        if (names[i].compare(QLatin1String("Formulae"), Qt::CaseInsensitive) != 0)
            list << names[i];
    // Sorting happens before the queries are added, so tables come first in alphabetical order and
    // saved queries follow in the order the session returned them.
    list.sort(Qt::CaseInsensitive);
    if (cbListQueries->isChecked()) {
        TStringList queries;
        ovData::ovSession()->GetQueryNames(dbUtil::CurrentDataAlias, queries);
        for (int i = 0; i < queries.Count(); ++i)
            list << queries[i];
    }
    // The list is refilled silently and the table on show is left alone. Callers that want the
    // first entry opened call cbChange next; the constructor leaves that to showEvent.
    const QSignalBlocker block(cb);
    cb->clear();
    cb->addItems(list);
    if (cb->count() > 0)
        cb->setCurrentIndex(0);
    UpdateButtons();
}

// An empty result means that nothing is selected, and the callers return early on it before
// building any SQL.
QString TDataMaintenance::SelectedTable() const
{
    return cb->currentIndex() >= 0 ? cb->currentText() : QString();
}

void TDataMaintenance::UpdateButtons()
{
    const bool selected = cb->count() > 0 && cb->currentIndex() >= 0;
    btnEmptyTable->setEnabled(selected);
    btnDeleteTable->setEnabled(selected);
}

// Opens the selected table from scratch. It is also the common way to refresh after emptying or
// dropping a table, so those actions lose the current sort and filters too.
void TDataMaintenance::cbChange()
{
    const QString name = SelectedTable();
    UpdateButtons();
    if (name.isEmpty() || cb->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive) < 0)
        return;
    Global::BeginBusyCursor();
    // The guard ends the busy cursor on every way out, including an exception from opening the
    // table.
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    FQuery->Close();
    // Sort names and filter field positions belong to the table being left and could hit the wrong
    // columns, or none, in the next one.
    SortFields.clear();
    FilterEntries.clear();
    FQuery->SetFiltered(false);
    FQuery->SetFilter(QString());
    // The brackets allow names containing spaces: a table called Job Cards gives "Select * from
    // [Job Cards]".
    FQuery = DataMaintenance::FreshQuery(QStringLiteral("Select * from [%1]").arg(name));
    FSource->SetDataSet(FQuery.get());
    dbUtil::SafeOpenDataset(FQuery.get());
    // The open may leave the query inactive without raising an exception, so the fields are
    // touched only after this test.
    if (FQuery->Active())
        DataMaintenance::ShapeColumns(grdDM, FQuery.get());
    grdDM->viewport()->update();
}

// The number is the field's place in SortFields, which is also its sort priority, so it changes
// when an earlier field is removed.
QString TDataMaintenance::SortMark(const QString &FieldName) const
{
    for (int i = 0; i < SortFields.size(); ++i)
        if (SortFields[i].Name.compare(FieldName, Qt::CaseInsensitive) == 0)
            return QString::number(i + 1) + (SortFields[i].Descending ? QLatin1Char('D') : QLatin1Char('A'));
    return QString();
}

void TDataMaintenance::ShowSortMenu(int Column)
{
    TField *field = grdDM->ColumnField(Column);
    if (!field)
        return;
    if (CannotSortField(field))
        return;
    QMenu menu(this);
    QAction *asc = menu.addAction(tr("Sort Ascending"));
    QAction *desc = menu.addAction(tr("Sort Descending"));
    QAction *none = menu.addAction(tr("No Sort"));
    // The menu's own loop runs; its answer is read once it has closed.
    QAction *chosen = menu.exec(QCursor::pos());
    if (chosen == asc)
        SortBy(Column, scAscending);
    else if (chosen == desc)
        SortBy(Column, scDescending);
    else if (chosen == none)
        SortBy(Column, scNone);
}

// Unsortable types are refused with a message, calculated fields silently. The sort is written
// into the SQL text, and a calculated field is not a column of the table there. ShowSortMenu asks
// before offering its menu, and SortBy asks again because it can be called directly.
bool TDataMaintenance::CannotSortField(TField *Field)
{
    if (DataMaintenance::CannotSort(Field->DataType())) {
        VekMessage::ShowMessageBox(tr("Please Note"), QString(),
                                   tr("You cannot sort the records by this column.\n\nPlease select another column."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return true;
    }
    return Field->Calculated();
}

void TDataMaintenance::SortBy(int Column, TSortChoice Choice)
{
    TField *field = grdDM->ColumnField(Column);
    if (!field || CannotSortField(field))
        return;
    const QString name = field->FieldName();
    int at = -1;
    for (int i = 0; i < SortFields.size(); ++i)
        if (SortFields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            at = i;
    // A field already sorted keeps its place and changes direction only; a new one goes to the end
    // with the lowest priority. With A and B ascending, choosing descending for B gives marks 1A
    // and 2D; choosing no sort for A then leaves B alone as 1D.
    if (Choice == scNone) {
        if (at >= 0)
            SortFields.removeAt(at);
    } else if (at >= 0)
        SortFields[at].Descending = Choice == scDescending;
    else
        SortFields.append({name, Choice == scDescending});
    ReopenWithSortAndFilter();
}

void TDataMaintenance::ShowFilterMenu(const QPoint &At)
{
    // While a child of the grid, such as a cell editor, has the focus, the filter menu stays out
    // of the way.
    if (grdDM->focusWidget() && grdDM->focusWidget() != grdDM && grdDM->isAncestorOf(grdDM->focusWidget()))
        return;
    const int column = grdDM->columnAt(At.x());
    QMenu menu(this);
    QAction *add = menu.addAction(tr("Add Filter for selected field"));
    QAction *clear = menu.addAction(tr("Clear Filter for selected field"));
    menu.addSeparator();
    QAction *all = menu.addAction(tr("Clear All Filters"));
    QAction *chosen = menu.exec(grdDM->viewport()->mapToGlobal(At));
    // A click beyond the last column gives -1, and the current cell's column is used instead.
    const int current = column >= 0 ? column : grdDM->currentIndex().column();
    if (chosen == add)
        FilterBy(current, fcAdd);
    else if (chosen == clear)
        FilterBy(current, fcClear);
    else if (chosen == all)
        FilterBy(current, fcClearAll);
}

void TDataMaintenance::FilterBy(int Column, TFilterChoice Choice)
{
    TField *field = grdDM->ColumnField(Column);
    // Clearing all filters needs no column, so it works even when no field can be found; the other
    // two choices need one.
    if (Choice != fcClearAll && !field)
        return;
    const int index = field ? field->Index() : -1;
    // The value comes from the query's current record. Entries add up: a second one for the same
    // field is joined with AND, so two different values match no record.
    if (Choice == fcAdd) {
        FilterEntries.append(
            {QStringLiteral("[%1]=%2").arg(field->FieldName(), dbUtil::QuoteSQLString(field->AsString())), index});
    } else if (Choice == fcClear) {
        // One entry is removed per call, the oldest for that field; after adding two filters on a
        // field it takes two clears to remove both.
        for (int i = 0; i < FilterEntries.size(); ++i)
            if (FilterEntries[i].FieldIndex == index) {
                FilterEntries.removeAt(i);
                break;
            }
    } else
        FilterEntries.clear();
    ReopenWithSortAndFilter();
}

// Rebuilds the query from SortFields and FilterEntries, which must be up to date before the call.
// The table name is not needed, because the SQL text of the old query is carried over with its
// sort order replaced.
void TDataMaintenance::ReopenWithSortAndFilter()
{
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    FQuery->Close();
    QStringList names;
    QString directions;
    for (const TSortField &sort : SortFields) {
        names << sort.Name;
        directions += sort.Descending ? QLatin1Char('D') : QLatin1Char('A');
    }
    // The two strings run in parallel, one letter for each name. Sorting by Name ascending and
    // then Date descending passes "Name;Date" and "AD".
    dbUtil::SetSQLSortOrder(FQuery.get(), names.join(QLatin1Char(';')), directions);
    // A closed live query reopened on a new text keeps the rows' former order: the table opens afresh.
    FQuery = DataMaintenance::FreshQuery(FQuery->SQLText());
    FSource->SetDataSet(FQuery.get());
    QStringList parts;
    for (const TFilterEntry &entry : FilterEntries)
        parts << QLatin1Char('(') + entry.Text + QLatin1Char(')');
    // Filtering stays off while the text is set and is switched on only if there are entries. Each
    // entry is put in parentheses first, so two of them read "(first) AND (second)".
    FQuery->SetFiltered(false);
    FQuery->SetFilter(parts.join(QStringLiteral(" AND ")));
    FQuery->SetFiltered(!FilterEntries.isEmpty());
    dbUtil::SafeOpenDataset(FQuery.get());
    if (FQuery->Active())
        DataMaintenance::ShapeColumns(grdDM, FQuery.get());
    // The marks of sorted columns are part of their titles.
    for (int i = 0; FQuery->Active() && i < FQuery->FieldCount(); ++i) {
        TField *field = FQuery->Fields().Field(i);
        const QString mark = SortMark(field->FieldName());
        // The label is rebuilt from the field name each time, so an old mark cannot pile up: City
        // as second key, descending, reads "City  2D", and plain "City" once its sort is removed.
        field->SetDisplayLabel(mark.isEmpty() ? field->FieldName() : field->FieldName() + QStringLiteral("  ") + mark);
    }
    // The titles changed after the columns were made: the widths follow them.
    if (FQuery->Active())
        grdDM->Model()->Reset();
}

void TDataMaintenance::btnEmptyTableClick()
{
    const QString name = SelectedTable();
    if (name.isEmpty())
        return;
    if (VekMessage::AskYesNoNoDefault(windowTitle(), tr("Confirmation"),
                                      tr("Are you sure you wish to empty this table...\n\n") + name,
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    // The grid's query is closed first so that it does not hold the table open during the delete;
    // cbChange opens it again afterwards.
    FQuery->Close();
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM [%1]").arg(name));
    cbChange();
}

void TDataMaintenance::btnDeleteTableClick()
{
    const QString name = SelectedTable();
    if (name.isEmpty())
        return;
    if (VekMessage::AskYesNoNoDefault(windowTitle(), tr("Confirmation"),
                                      tr("Are you sure you wish to delete this table...\n\n") + name,
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    FQuery->Close();
    dbUtil::ExecSQL(QStringLiteral("DROP TABLE [%1]").arg(name));
    {
        const QSignalBlocker block(cb);
        // Reached only if the drop raised no exception, so a table that could not be dropped stays
        // in the list. Signals are blocked because the next selection is made below.
        cb->removeItem(cb->findText(name, Qt::MatchFixedString | Qt::MatchCaseSensitive));
    }
    // A separate question, asked once the table is already gone: answering No does not bring it
    // back. Yes blanks VersionDate in each row of ZDDFInfo and keeps the rows.
    if (VekMessage::AskYesNoNoDefault(windowTitle(), tr("Confirmation"), tr("Clear ZDDFInfo table?\n\n") + name,
                                      VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes)
        dbUtil::ExecSQL(QStringLiteral("UPDATE ZDDFInfo SET VersionDate = NULL"));
    if (cb->count() > 0)
        cb->setCurrentIndex(0);
    // With the list now empty, this call just disables the two table buttons and returns.
    cbChange();
}

void TDataMaintenance::btnApplyClick()
{
    if (Mode != 2)
        return;
    const QString text = memSQL->toPlainText().trimmed();
    if (text.isEmpty())
        return;
    FResult->Close();
    // The first six letters decide, in any case, which is why the text was trimmed. "SELECT * FROM
    // X" fills the grid; a statement opening with a comment or another word is executed without
    // showing rows.
    if (text.left(6).toLower() == QLatin1String("select")) {
        FResult->SetSQL(text);
        FResult->Open();
        for (int i = 0; i < FResult->FieldCount(); ++i)
            if (FResult->Fields().Field(i)->DisplayWidth() > 30)
                FResult->Fields().Field(i)->SetDisplayWidth(30);
        grdSQL->viewport()->update();
        return;
    }
    dbUtil::ExecSQL(text);
    VekMessage::ShowMessageBox(tr("Please Note"), QString(), tr("Process Complete"), VekMessage::mkNote,
                               VekMessage::taCenter);
}

void TDataMaintenance::btnCloseClick()
{
    // A half-finished edit is saved before closing. If Post raises an exception, accept is not
    // reached: the error is shown and the window stays open with the edit.
    if (FQuery->Active() && (FQuery->State() == dsEdit || FQuery->State() == dsInsert))
        FQuery->Post();
    accept();
}

void TDataMaintenance::pcDMChange()
{
    const bool sql = pcDM->currentIndex() == 1;
    const bool datasets = pcDM->currentIndex() == 0;
    if (pcDM->currentIndex() == 2) {
        btnEmptyTable->setVisible(false);
        btnDeleteTable->setVisible(false);
        return;
    }
    btnEmptyTable->setVisible(datasets);
    btnDeleteTable->setVisible(datasets);
    btnApply->setVisible(sql);
    btnSaveResultsToFile->setVisible(sql);
    btnPasteSQLFromClipboard->setVisible(sql);
    btnCopySQLToClipboard->setVisible(sql);
    btnCopyResultsToClipboard->setVisible(sql);
    // Results do not survive a change between the table and SQL tabs; the statement has to be run
    // again to see them.
    FResult->Close();
    // btnApplyClick tests Mode, so it must follow the tab or the statement would be ignored.
    Mode = sql ? 2 : 0;
    const QString caption = sql ? DataMaintenance::kSQLCaption : DataMaintenance::kMaintenanceCaption;
    pnlHdr->setText(caption);
    if (datasets) {
        // Coming back to the tables starts again at the first entry, without the earlier sort and
        // filters. It also picks up tables created on the SQL page.
        FillTableList();
        cbChange();
    }
}

bool TDataMaintenance::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress && (Watched == grdDM || Watched == grdSQL)) {
        const auto *key = static_cast<QKeyEvent *>(Event);
        // Qt usually reports Shift+Tab as Key_Backtab; the last test covers a plain Tab code sent
        // with Shift held. Another key sets the flag back to false, so movement is forward by
        // default.
        MoveBackwards = key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Left ||
                        (key->key() == Qt::Key_Tab && key->modifiers().testFlag(Qt::ShiftModifier));
    }
    // The key is only observed: passing it on lets the grid handle it as usual.
    return QDialog::eventFilter(Watched, Event);
}

void TDataMaintenance::btnPasteSQLFromClipboardClick()
{
    const QString text = QApplication::clipboard()->text();
    if (!text.trimmed().isEmpty())
        memSQL->setPlainText(text);
}

void TDataMaintenance::btnCopySQLToClipboardClick()
{
    QApplication::clipboard()->clear();
    QApplication::clipboard()->setText(memSQL->toPlainText());
}

void TDataMaintenance::keyPressEvent(QKeyEvent *Event)
{
    // The button is visible only where a statement can be run, so its visibility decides whether
    // F5 is taken here or passed on.
    if (Event->key() == Qt::Key_F5 && btnApply->isVisible()) {
        btnApply->click();
        return;
    }
    if (pcDM->currentIndex() == 0 && Event->key() == Qt::Key_1 &&
        Event->modifiers().testFlags(Qt::ControlModifier | Qt::ShiftModifier)) {
        // The entry is added once and lasts until FillTableList next rebuilds the list.
        if (cb->findText(QStringLiteral("Formulae")) < 0)
            cb->addItem(QStringLiteral("Formulae"));
        cb->setCurrentIndex(cb->findText(QStringLiteral("Formulae")));
        // This path does not go through the guarded wrapper of the slots, so it needs its own
        // catch to keep an exception out of Qt's event handling.
        try {
            cbChange();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TDataMaintenance.FormKeyDown()"));
        }
        return;
    }
    QDialog::keyPressEvent(Event);
}

// The format is converted by a plain cast, so TResultsFormat and DBGridExport::TFormat must keep
// the same values in the same order.
QString TDataMaintenance::ResultsText(TResultsFormat Format, const QString &Title) const
{
    return DBGridExport::ExportText(FResult.get(), DBGridExport::VisibleColumns(FResult.get()),
                                    DBGridExport::TFormat(Format), Title);
}

void TDataMaintenance::ExportOrCopyResultsGrid(bool ToClipboard, TResultsFormat Format, const QString &FileName)
{
    if (!FResult->Active() || FResult->IsEmpty()) {
        VekMessage::ShowMessageBox(tr("Please Note"), QString(), tr("No records to export or copy ... exiting"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] { Global::EndBusyCursor(); });
    const QString title =
        QStringLiteral("VEK data export ") + SysUtils::NowDateTime().toString(QStringLiteral("yyyyMMdd HHmmss"));
    // The clipboard uses the format passed in and leaves FLastFormat alone, so a copy as HTML does
    // not change what the next save falls back to.
    if (ToClipboard) {
        QApplication::clipboard()->clear();
        QApplication::clipboard()->setText(ResultsText(Format, title));
        return;
    }
    // For a file the Format argument is replaced: the name decides, with FLastFormat as the
    // fallback. After a save to "a.txt", a file named "b.dat" is written with tabs too.
    Format = TResultsFormat(DBGridExport::FormatForFile(FileName, DBGridExport::TFormat(FLastFormat)));
    FLastFormat = Format;
    // Written whole: an earlier file is replaced only once the new one is complete.
    DBGridExport::WriteExportFile(FileName, ResultsText(Format, title));
    VekMessage::ShowMessageBox(tr("Please Note"), QString(), tr("Process Complete"), VekMessage::mkNote,
                               VekMessage::taCenter);
}

void TDataMaintenance::btnSaveResultsToFileClick()
{
    // Tested before the dialog so that nobody picks a name for nothing; the call is made just for
    // its message about having no records.
    if (!FResult->Active() || FResult->IsEmpty()) {
        ExportOrCopyResultsGrid(false, FLastFormat);
        return;
    }
    const QString name = AskFileName
                             ? AskFileName(QStringLiteral("VEK data export ") +
                                           SysUtils::NowDateTime().toString(QStringLiteral("yyyyMMdd HHmmss")) +
                                           QStringLiteral(".CSV"))
                             : QString();
    if (!name.isEmpty())
        ExportOrCopyResultsGrid(false, FLastFormat, name);
}
