/*
 * Lets the user pick which rows of the job's areas were worked, either for a whole job
 * (JobRowRecs) or for one worker on one cost line (LabrRowRecs). Prepare() fills the table with
 * the candidate rows, all new ones unpicked, and has to succeed before the dialog is run. From
 * then on the IsSelected flags in the table are the truth: a pick in the grid is written to them
 * at once, and the grid's marks, bands and totals are rebuilt from them. OK reduces the flags to
 * their shortest form, where no rows means all rows, and deletes the unpicked records. Cancel puts
 * back the snapshot taken before the table was filled.
 */
#include "vek/entry/panels/PickRows.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovutil/ovColors.h"
#include "lib/ovmapbase/UnitInfo.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/db/AreaUnit.h"
#include "vek/db/BulkTables.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"

#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>

namespace {

// One way to sort the rows. Tag is the value kept in the user's settings and in the menu items, so
// existing tags must keep their meaning. IndexFields orders the records, and Columns gives the
// matching left to right order in the grid.
struct TSortOrder {
    int Tag;
    const char *Caption, *IndexFields;
    QStringList Columns;
};

// The first entry doubles as the fallback of SortOrder(). Where sorting starts at the area, PdkID
// comes before PerennialID in the index although it is not shown as a column.
const TSortOrder kSortOrders[] = {
    {1,
     "Area / Section / Row",
     "JobNo;PdkID;PerennialID;SectionNumber;RowNumber",
     {QStringLiteral("PerennialID"), QStringLiteral("SectionNumber"), QStringLiteral("RowNumber")}},
    {2,
     "Row / Section / Area",
     "JobNo;RowNumber;SectionNumber;PdkID;PerennialID",
     {QStringLiteral("RowNumber"), QStringLiteral("SectionNumber"), QStringLiteral("PerennialID")}},
    {3,
     "Section / Row / Area",
     "JobNo;SectionNumber;RowNumber;PdkID;PerennialID",
     {QStringLiteral("SectionNumber"), QStringLiteral("RowNumber"), QStringLiteral("PerennialID")}},
};

const QString kSortSetting = QStringLiteral("PickRowsSortIndex");

// A tag that matches no entry, such as a saved 7, gives the first order. Callers store the Tag of
// the result rather than the tag they asked for, so a bad value does not live on.
const TSortOrder &SortOrder(int Tag)
{
    for (const TSortOrder &s : kSortOrders)
        if (s.Tag == Tag)
            return s;
    return kSortOrders[0];
}

// An area with one of these two crop codes is handled as the paddock itself: its rows are matched
// on PdkID alone and its size is AArea, not CropArea.
bool WholePaddock(const TAreaInfo &Area)
{
    return Area.CropCode == QLatin1String("#") || Area.CropCode == QLatin1String("@");
}

// The rows of a paddock (PerennialID 0 or below) or planting, as a condition on the table's columns.
QString GroupWhere(int PdkID, int PerennialID, const QString &Prefix = QString())
{
    // The prefix is put before each column name for queries that need the table named.
    // GroupWhere(12, 0) gives "(PdkID = 12)", while GroupWhere(12, 5) adds " AND (PerennialID =
    // 5)".
    QString where = QStringLiteral("(%1PdkID = %2)").arg(Prefix).arg(PdkID);
    if (PerennialID > 0)
        where += QStringLiteral(" AND (%1PerennialID = %2)").arg(Prefix).arg(PerennialID);
    return where;
}

// The closing dot belongs to the value, because GroupWhere() joins prefix and column name without
// adding one.
const QString kDetails = QStringLiteral("PerennialRowSectionDetails.");

// Makes one text from the six fields that identify a row, so records of the source query and of
// the pick table can be compared. The separator keeps neighbouring numbers apart: 1 and 12 give
// "1|12", 11 and 2 give "11|2".
QString RowKey(TDataSet *Rows)
{
    QStringList parts;
    for (const char *name : {"PdkID", "PerennialID", "SectionNumber", "SectionID", "RowNumber", "RowID"})
        parts << Rows->FieldByName(QLatin1String(name))->AsString();
    return parts.join(u'|');
}

} // namespace

// Builds the controls and connects them but loads no rows. The grid stays disabled until the first
// show, and Prepare() has to run in between.
TPickRowsForm::TPickRowsForm(int WorkRecsKey, int LabrID, const QString &WorkerName, QWidget *Parent)
    : T_PickRecsForm(Parent), FWorkRecsKey(WorkRecsKey), FLabrID(LabrID)
{
    setObjectName(QStringLiteral("PickRowsForm"));
    setWindowTitle(QStringLiteral("Row Selection"));
    DBNavigator1()->setVisible(false);
    Help()->setVisible(false);
    lblHeader = new QLabel(QStringLiteral("Select the Rows worked"), Panel3());
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setGeometry(8, 6, 470, 18);
    if (LabourMode() && !WorkerName.isEmpty())
        lblHeader->setText(WorkerName + QStringLiteral(" : ") + lblHeader->text());

    Label1()->setText(QStringLiteral("Tip: If no Rows are selected then all Rows are included."));
    Label1()->setGeometry(10, 234, 470, 16);
    auto *note =
        new QLabel(QStringLiteral("Left Click to begin selection, Shift + Left Click to select a range. Ctrl + "
                                  "Left Click or SpaceBar for single Rows."),
                   Panel2());
    note->setObjectName(QStringLiteral("lblSelectNote"));
    note->setWordWrap(true);
    note->setGeometry(10, 252, 470, 30);
    Panel2()->setGeometry(10, 10, 490, 290);

    // Static is a reference to the member pointer, so the loop below both creates the labels and
    // sets stArea, stRows and stPlants, which RefreshTotals() writes to.
    const struct {
        const char *Caption;
        QLabel *&Static;
        const char *Name;
        int Top;
    } totals[] = {
        {"Area :", stArea, "stArea", 300}, {"Rows :", stRows, "stRows", 318}, {"Plants :", stPlants, "stPlants", 336}};
    for (const auto &t : totals) {
        auto *caption = new QLabel(QLatin1String(t.Caption), this);
        caption->setGeometry(20, t.Top + 10, 60, 16);
        t.Static = new QLabel(this);
        t.Static->setObjectName(QLatin1String(t.Name));
        t.Static->setGeometry(80, t.Top + 10, 200, 16);
    }
    btnSelectAll = new QPushButton(QStringLiteral("Select &All"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnSelectAll->setGeometry(512, 120, 75, 25);
    btnSelectNone = new QPushButton(QStringLiteral("Select &None"), this);
    btnSelectNone->setObjectName(QStringLiteral("btnSelectNone"));
    btnSelectNone->setGeometry(512, 152, 75, 25);
    btnViewBy = new QPushButton(QStringLiteral("Sort B&y"), this);
    btnViewBy->setObjectName(QStringLiteral("btnViewBy"));
    btnViewBy->setGeometry(512, 184, 75, 25);
    ViewByMenu = new QMenu(this);
    ViewByMenu->setObjectName(QStringLiteral("ViewByMenu"));
    auto *group = new QActionGroup(ViewByMenu);
    for (const TSortOrder &s : kSortOrders) {
        QAction *item = ViewByMenu->addAction(QLatin1String(s.Caption));
        item->setCheckable(true);
        item->setData(s.Tag);
        group->addAction(item);
        connect(item, &QAction::triggered, this,
                [this, tag = s.Tag] { AppHooks::Guarded([&] { SetSortIndex(tag); }); });
    }
    connect(btnViewBy, &QPushButton::clicked, this, [this] { Global::PopupMenuBelowControl(ViewByMenu, btnViewBy); });
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SelectAll(true); }); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SelectAll(false); }); });
    // This combo stays hidden. Prepare() has it filled with the plantings and turns its items into
    // the names shown for PerennialID in the grid.
    cbAreas = new QComboBox(this);
    cbAreas->setObjectName(QStringLiteral("cbAreas"));
    cbAreas->setVisible(false);

    TovTable *t = tbPickRecs();
    t->SetTableName(TableName());
    t->SetFilterByID(false);
    TDBGrid *grid = TheGrid();
    grid->SetOptions(dgTitles | dgColLines | dgRowLines | dgRowSelect | dgMultiSelect | dgAlwaysShowSelection);
    grid->setEnabled(false);
    // Only a change made by the user may reach the table. While FMarking is set the code itself is
    // changing the marks, and before FActivated the dialog has not been set up; taking either as a
    // pick would overwrite the stored flags.
    grid->OnSelectionChanged = [this](TDBGrid *) {
        if (!FMarking && FActivated)
            AppHooks::Guarded([this] { TakeGridSelection(); });
    };
    // A picked row is darkened twice from its own colour. A row that has the focus but is not
    // picked also enters the first branch and so gets no band colour. The range check on FBands
    // covers painting while the list is empty or shorter than the grid.
    grid->OnCalcCellColors = [this](TDBGrid *Grid, TField *, int State, bool, TCellAttributes &A) {
        const int row = Grid->CellRow();
        if (State & (gsSelected | gsFocused)) {
            if (Grid->IsRowSelected(row))
                A.Brush = ovColors::ToQColor(Global::DarkenColor(Global::DarkenColor(ovColors::FromQColor(A.Brush))));
        } else if (row >= 0 && row < FBands.size() && FBands.at(row)) {
            A.Brush = ovColors::ToQColor(TColor(16770790));
        }
    };

    // Removes the handlers already on the button, so that accept() is reached only when OKClick()
    // has finished. If it throws, the error is shown and the dialog stays open.
    OK()->disconnect();
    connect(OK(), &QPushButton::clicked, this, [this] {
        try {
            OKClick();
            accept();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPickRowsForm.OKClick()"));
        }
    });
    btCancel()->disconnect();
    // The rows are put back before reject() ends the dialog, so the code that opened it finds the
    // table restored when exec() returns.
    connect(btCancel(), &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] { Restore(); });
        reject();
    });
    resize(600, 380);
}

// Empties the area filter table that Prepare() filled and keeps the sort order, after OK and
// Cancel alike. An exception must not leave a destructor, so a failing save is swallowed.
TPickRowsForm::~TPickRowsForm()
{
    PadGlobals::ClearAreaFilterTable(0, 0, false);
    try {
        ConfigFiler::SetPrivateConfigInteger(kSortSetting, FSortIndex);
    } catch (...) {
        // The sort order is a convenience; failing to keep it loses nothing typed.
    }
    if (FAreas)
        FAreas->ClearAndFree();
}

QString TPickRowsForm::TableName() const
{
    return LabourMode() ? QStringLiteral("LabrRowRecs") : QStringLiteral("JobRowRecs");
}

// Sets up job number, filter, sort order, totals and rows, in that order, as each later step uses
// the earlier ones. Returns false when the job has no areas or the area filter table cannot be
// filled; the dialog is then not shown.
bool TPickRowsForm::Prepare()
{
    TWizardData &job = WizardData();
    // The new number is stored in the wizard's data, so opening the picker again for the same job
    // finds the same rows.
    if (job.RowsJobNo <= 0)
        job.RowsJobNo = Formulae::GetNextPrimaryID();
    // This condition limits the table view, the snapshot, the counts, the updates and the final
    // delete. For one worker it reads like "(JobNo = 40) AND (WorkRecsKey = 7) AND (LabrID = 3)",
    // which keeps the picks of other workers and cost lines out of reach.
    FFilter = QStringLiteral("(JobNo = %1)").arg(job.RowsJobNo);
    if (LabourMode())
        FFilter += QStringLiteral(" AND (WorkRecsKey = %1) AND (LabrID = %2)").arg(FWorkRecsKey).arg(FLabrID);
    FAreas = PadGlobals::FillJobPerennialAreaList();
    if (FAreas->Count() == 0 || !PadGlobals::PopulateAreaFilterTableFromAreaList(FAreas.get(), 0, 0))
        return false;
    FSortIndex = SortOrder(ConfigFiler::GetPrivateConfigInteger(kSortSetting, 1)).Tag;
    for (QAction *item : ViewByMenu->actions())
        item->setChecked(item->data().toInt() == FSortIndex);
    // SetSortIndex() builds the same index name with the same labour suffix; the two must stay in
    // step.
    tbPickRecs()->SetIndexFieldNames(QLatin1String(SortOrder(FSortIndex).IndexFields) +
                                     (LabourMode() ? QStringLiteral(";WorkRecsKey;LabrID") : QString()));

    int jobRows = 0;
    if (LabourMode())
        jobRows = dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT COUNT(*) FROM JobRowRecs WHERE (JobNo = %1) AND (IsSelected <> 0)")
                .arg(job.RowsJobNo),
            0, dbUtil::CurrentWorkAlias);
    // A worker's totals are measured against the rows picked for the job, if there are any. With
    // 20 rows picked for the job, a worker's 5 show as "5 out of 20". Otherwise the totals cover
    // all rows of the job's areas.
    if (jobRows > 0)
        PadGlobals::CalcSelectedVineRowTotals(0, QStringLiteral("JobRowRecs"),
                                              QStringLiteral("(JobNo = %1)").arg(job.RowsJobNo), QString(), 0, 0,
                                              TotalArea, TotalRows, TotalPlants);
    else
        PadGlobals::CalcSelectedVineRowTotals(1, QString(), QString(), QString(), 0, 0, TotalArea, TotalRows,
                                              TotalPlants, FAreas.get());
    // Nothing picked counts as everything picked, so the selection starts out equal to the totals.
    SelRows = TotalRows;
    SelPlants = TotalPlants;
    SelArea = TotalArea;

    const QString season = job.AreaList && job.AreaList->Count() > 0 ? job.AreaList->Items(0)->Year : QString();
    dBLists::FillPerennials(cbAreas, 0, season, 0, 0, QString(), QString());
    QList<TDBGrid::TPickItem> names;
    for (int i = 0; i < cbAreas->count(); ++i)
        names.append({cbAreas->itemText(i), Global::SlotID(Global::ItemObject(cbAreas, i))});
    FillRows();
    TheGrid()->SetPickList(QStringLiteral("PerennialID"), names);
    return true;
}

// Changes the order without losing picks, since they are held in IsSelected and Remark() marks the
// reordered grid from them. Before Prepare() has set the filter there are no rows to show, and
// only the index is set.
void TPickRowsForm::SetSortIndex(int Tag)
{
    FSortIndex = SortOrder(Tag).Tag;
    for (QAction *item : ViewByMenu->actions())
        item->setChecked(item->data().toInt() == FSortIndex);
    TovTable *t = tbPickRecs();
    t->Close();
    t->SetIndexFieldNames(QLatin1String(SortOrder(FSortIndex).IndexFields) +
                          (LabourMode() ? QStringLiteral(";WorkRecsKey;LabrID") : QString()));
    if (!FFilter.isEmpty()) {
        SetPickFilter(FFilter);
        Remark();
    }
}

// Adds the candidate rows the table does not hold yet. Rows from an earlier visit stay as they are
// with their picks, so the picker can be opened repeatedly for the same job or worker.
void TPickRowsForm::FillRows()
{
    const TWizardData &job = WizardData();
    TovTable *t = tbPickRecs();
    SetPickFilter(FFilter);
    // Taken before anything is appended, so that Restore() also gets rid of the rows added below.
    TakeSnapShot(TableName(), FFilter);

    std::unique_ptr<TovQuery> source;
    if (LabourMode()) {
        QString sql;
        PadGlobals::BuildRowDetailsSQL(true, sql);
        source = dbUtil::OpenWorkQueryEx(sql, dbUtil::ooReRaise);
    }
    // Job mode comes straight here. Labour mode does so only when its own query on the work
    // database returned no rows.
    if (!source || source->IsEmpty()) {
        QString sql;
        PadGlobals::BuildRowDetailsSQL(false, sql);
        source = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    }
    QSet<QString> present;
    for (t->First(); !t->Eof(); t->Next())
        present.insert(RowKey(t));
    Global::BeginBusyCursor();
    // The rows go in as one write of the work file rather than a durable commit each.
    TDatabase *work = dbUtil::WorkDatabaseObject();
    // A transaction that is already running belongs to the code that started it: it is used here
    // but neither started nor ended.
    const bool own = work && !work->InTransaction();
    if (own)
        work->StartTransaction();
    try {
        for (source->First(); !source->Eof(); source->Next()) {
            if (present.contains(RowKey(source.get())))
                continue;
            t->Append();
            try {
                // The copy comes first, so that the key fields and the cleared flag set below win
                // over whatever the source record held in them. A copied IsSelected would
                // otherwise count as a pick.
                dbUtil::CopyRecordFields(source.get(), t, QString());
                t->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(job.RowsJobNo);
                if (LabourMode()) {
                    t->FieldByName(QStringLiteral("WorkRecsKey"))->SetAsInteger(FWorkRecsKey);
                    t->FieldByName(QStringLiteral("LabrID"))->SetAsInteger(FLabrID);
                }
                t->FieldByName(QStringLiteral("IsSelected"))->SetAsBoolean(false);
                t->Post();
            } catch (const std::exception &e) {
                // The half-made record has to be dropped before the next Append(). A duplicate key
                // means the row is already there and is passed over; other errors end the fill.
                t->Cancel();
                if (!Errors::IsDuplicateKeyError(e))
                    throw;
            }
        }
    } catch (...) {
        // The rows appended before keep their place, as they would row by row.
        if (own && work->InTransaction())
            work->Commit();
        Global::EndBusyCursor();
        throw;
    }
    if (own && work->InTransaction())
        work->Commit();
    Global::EndBusyCursor();
    // Read back what was appended: later edits find each row by what the database holds.
    SetPickFilter(FFilter);

    Remark();
}

// Rebuilds all that the grid shows from the table: columns, their order, bands, picks and totals.
// It has to run whenever the table was reopened or its flags were changed in bulk, and it leaves
// the table on its first record.
void TPickRowsForm::Remark()
{
    TovTable *t = tbPickRecs();
    TDBGrid *grid = TheGrid();
    // Relinking the grid moves its current row, which must not count as a pick.
    FMarking = true;
    // Opening the table makes its fields anew.
    for (int i = 0; i < t->Fields().Count(); ++i)
        t->Fields()[i]->SetVisible(false);
    const struct {
        const char *Name, *Label;
        int Width;
    } columns[] = {{"PerennialID", "Area", 40}, {"SectionNumber", "Section~Number", 9}, {"RowNumber", "Row~Number", 9}};
    for (const auto &c : columns) {
        TField *f = t->FieldByName(QLatin1String(c.Name));
        f->SetVisible(true);
        f->SetDisplayLabel(QLatin1String(c.Label));
        f->SetDisplayWidth(c.Width);
    }
    Global::SetGridColumnsFromFields(t, TheGrid());
    // The columns follow the sort order.
    QHeaderView *header = grid->horizontalHeader();
    // Column c is moved to visual place v, and places before v are already final. For "Row /
    // Section / Area", starting from Area, Section, Row: the first move gives Row, Area, Section
    // and the second gives Row, Section, Area.
    const QStringList &wanted = SortOrder(FSortIndex).Columns;
    for (int v = 0; v < wanted.size(); ++v)
        for (int c = 0; c < grid->ColumnCount(); ++c)
            if (grid->ColumnField(c)->FieldName() == wanted.at(v))
                header->moveSection(header->visualIndex(c), v);

    grid->UnselectAllRows();
    FBands.clear();
    // Holds the plantings met so far. Only the first appearance of a planting flips the band, so
    // rows in the order A, B, A give off, on, on.
    QList<std::pair<int, int>> keys;
    bool band = false;
    for (t->First(); !t->Eof(); t->Next()) {
        const std::pair<int, int> key{t->FieldByName(QStringLiteral("PdkID"))->AsInteger(),
                                      t->FieldByName(QStringLiteral("PerennialID"))->AsInteger()};
        // The first planting gets no band, each new one the opposite of the one before it.
        if (!keys.contains(key)) {
            if (!keys.isEmpty())
                band = !band;
            keys.append(key);
        }
        FBands.append(band);
        // Record numbers start at 1 and grid rows at 0. FBands gets one entry per record and so
        // shares the grid's row numbers.
        if (t->FieldByName(QStringLiteral("IsSelected"))->AsBoolean())
            grid->SetRowSelected(t->RecNo() - 1, true);
    }
    FMarking = false;
    t->First();
    RefreshTotals();
    grid->viewport()->update();
}

// Works out the selection from the flags in the table, not from the grid, so a pick must be posted
// before this is called.
void TPickRowsForm::RefreshTotals()
{
    const int selected = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (IsSelected <> 0) AND %2").arg(TableName(), FFilter), 0,
        dbUtil::CurrentWorkAlias);
    if (selected > 0)
        PadGlobals::CalcSelectedVineRowTotals(0, TableName(), FFilter, QString(), 0, 0, SelArea, SelRows, SelPlants);
    // With no picks, or picks that add up to no rows or plants, the full totals stand in: 0 picked
    // of 48 shows "48 out of 48".
    if (selected <= 0 || SelRows <= 0 || SelPlants <= 0) {
        SelRows = TotalRows;
        SelPlants = TotalPlants;
        SelArea = TotalArea;
    }
    const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
    const QString unitName = unit && !unit->NameShort.isEmpty() ? unit->NameShort : QStringLiteral("Ha");
    // Three decimals and the short unit name, for example "1.250 Ha."; Ha is used when no area
    // unit is set or it has no short name.
    stArea->setText(QString::asprintf("%.3f", SelArea) + QLatin1Char(' ') + unitName + QLatin1Char('.'));
    stRows->setText(QStringLiteral("%1 out of %2").arg(SelRows).arg(TotalRows));
    stPlants->setText(QStringLiteral("%1 out of %2").arg(SelPlants).arg(TotalPlants));
}

// Acts on the table's current record. A row that already has the wanted flag is left alone, so
// going through the whole grid writes only the rows that changed.
void TPickRowsForm::SetSelected(bool Selected)
{
    TovTable *t = tbPickRecs();
    if (t->FieldByName(QStringLiteral("IsSelected"))->AsBoolean() == Selected)
        return;
    // The log gets the record before Edit(), while it still holds its old values.
    if (TEditOrDelete *log = EditOrDelete::GetEditOrDelete())
        log->BeforeEdit(t, TableName());
    t->Edit();
    t->FieldByName(QStringLiteral("IsSelected"))->SetAsBoolean(Selected);
    t->Post();
}

// Carries the grid's marks over to the table. The whole table is walked because one Shift click
// can change many rows, some of them to unpicked.
void TPickRowsForm::TakeGridSelection()
{
    TovTable *t = tbPickRecs();
    TDBGrid *grid = TheGrid();
    const int current = t->RecNo();
    for (t->First(); !t->Eof(); t->Next())
        SetSelected(grid->IsRowSelected(t->RecNo() - 1));
    // The walk leaves the table at its end, so the user's row is made current again. An empty
    // table has no record to return to.
    if (current > 0)
        t->SetRecNo(current);
    RefreshTotals();
}

// Goes the other way from TakeGridSelection(): the flag is changed first and the grid's mark
// follows. FMarking keeps that mark from being read back as a new pick.
void TPickRowsForm::ToggleCurrent()
{
    TovTable *t = tbPickRecs();
    if (t->IsEmpty())
        return;
    const int row = t->RecNo() - 1;
    const bool now = !t->FieldByName(QStringLiteral("IsSelected"))->AsBoolean();
    SetSelected(now);
    FMarking = true;
    TheGrid()->SetRowSelected(row, now);
    FMarking = false;
    RefreshTotals();
}

// Writes the flags row by row and lets Remark() bring the grid into line. Picking all rows is
// stored as such for now; Normalise() turns it into no picks on OK.
void TPickRowsForm::SelectAll(bool Selected)
{
    TovTable *t = tbPickRecs();
    for (t->First(); !t->Eof(); t->Next())
        SetSelected(Selected);
    t->Refresh();
    Remark();
    TheGrid()->setEnabled(!t->IsEmpty());
    if (!t->IsEmpty())
        TheGrid()->setFocus();
}

void TPickRowsForm::Restore()
{
    RestoreSnapShot(TableName(), FFilter);
    RefreshTotals();
}

// Reduces the picks to the form in which they are stored, where an unflagged planting counts as
// fully worked. It only clears flags; OKClick() then deletes the unflagged records.
void TPickRowsForm::Normalise()
{
    const QString table = TableName();
    const int selected = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (IsSelected <> 0) AND %2").arg(table, FFilter), 0,
        dbUtil::CurrentWorkAlias);
    const int all = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, FFilter), 0,
                                            dbUtil::CurrentWorkAlias);
    // All rows picked means the same as none picked. With 48 of 48 flagged, all flags are cleared
    // and the delete that follows leaves no rows.
    if (selected == 0 || selected >= all) {
        dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE %1 SET IsSelected = 0 WHERE %2").arg(table, FFilter),
                               dbUtil::CurrentWorkAlias);
        return;
    }
    // Per planting (or whole paddock) the same: picked whole or not at all means all its rows.
    QList<std::pair<int, int>> groups;
    const TAreaList *areas = WizardData().AreaList.get();
    for (int i = 0; areas && i < areas->Count(); ++i) {
        const TAreaInfo *a = areas->Items(i);
        QString sql = WholePaddock(*a) ? QStringLiteral("SELECT DISTINCT PdkID, 0 FROM %1 WHERE %2 AND (PdkID = %3)")
                                       : QStringLiteral("SELECT DISTINCT PdkID, PerennialID FROM %1 WHERE %2 AND "
                                                        "(PdkID = %3) AND (PerennialID = %4)");
        // Each single arg() fills the lowest marker left, so PdkID goes to %3 and PerennialID to
        // %4. The paddock query returns a fixed 0 as its second column, which GroupWhere() later
        // reads as the whole paddock.
        sql = sql.arg(table, FFilter).arg(a->PdkID);
        if (!WholePaddock(*a))
            sql = sql.arg(a->PerennialID);
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQueryEx(sql, dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            const std::pair<int, int> key{q->Field(0)->AsInteger(), q->Field(1)->AsInteger()};
            // Two areas of the job can lead to the same group, which needs handling just once.
            if (!groups.contains(key))
                groups.append(key);
        }
    }
    for (const auto &[pdk, perennial] : groups) {
        double area = 0;
        int total = 0, plants = 0;
        // The total comes from the row details of the areas, not from this table, which may hold
        // fewer rows. With 10 picked of a planting's 30 the flags stay; with 30 of 30 they are
        // cleared.
        PadGlobals::CalcSelectedVineRowTotals(1, QString(), GroupWhere(pdk, perennial, kDetails), QString(), 0, 0, area,
                                              total, plants, FAreas.get());
        const int picked = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (IsSelected <> 0) AND "
                                                                  "%2 AND %3")
                                                       .arg(table, FFilter, GroupWhere(pdk, perennial)),
                                                   0, dbUtil::CurrentWorkAlias);
        if (picked >= total || picked == 0 || total == 0)
            dbUtil::ExecSQLOnAlias(QStringLiteral("UPDATE %1 SET IsSelected = 0 WHERE %2 AND %3")
                                       .arg(table, FFilter, GroupWhere(pdk, perennial)),
                                   dbUtil::CurrentWorkAlias);
    }
}

// Hands the result of a job's picks to the wizard: the row and plant counts, and for each planting
// or paddock the area worked. It relies on SelRows and SelPlants being up to date.
void TPickRowsForm::SetWorkedAreas()
{
    TWizardData &job = WizardData();
    job.SelectedRows = SelRows;
    job.SelectedPlants = SelPlants;
    TAreaList *areas = job.AreaList.get();
    for (int i = 0; areas && i < areas->Count(); ++i) {
        TAreaInfo *a = areas->Items(i);
        const bool whole = WholePaddock(*a);
        // Without a planting ID there is no group of rows to measure, so the area keeps the
        // WorkedArea it has.
        if (!whole && a->PerennialID <= 0)
            continue;
        const int perennial = whole ? 0 : a->PerennialID;
        double area = 0;
        int rows = 0, plants = 0;
        const int picked = dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE (IsSelected <> 0) AND "
                                                                  "%2 AND %3")
                                                       .arg(TableName(), FFilter, GroupWhere(a->PdkID, perennial)),
                                                   0, dbUtil::CurrentWorkAlias);
        // After Normalise() no picks in the group means all of its rows, so the area is then taken
        // from the row details instead of the table.
        if (picked > 0)
            PadGlobals::CalcSelectedVineRowTotals(0, TableName(), FFilter, GroupWhere(a->PdkID, perennial), 0, 0, area,
                                                  rows, plants);
        else
            PadGlobals::CalcSelectedVineRowTotals(1, QString(), GroupWhere(a->PdkID, perennial, kDetails), QString(), 0,
                                                  0, area, rows, plants, FAreas.get());
        // The worked area is never more than the area itself. With an own size of 2.5, a sum of
        // 1.2 is kept, while 2.7 or 0 becomes 2.5.
        const double own = whole ? a->AArea : a->CropArea;
        a->WorkedArea = (area <= 0 || area > own) ? own : area;
    }
}

// The order matters: a pending edit is posted before the flags are counted, the totals are taken
// before Normalise() clears flags, and the worked areas are worked out from the normalised picks.
void TPickRowsForm::OKClick()
{
    try {
        TovTable *t = tbPickRecs();
        Global::PostIfEditing(t);
        t->Refresh();
        t->First();
        RefreshTotals();
        Normalise();
        if (!LabourMode())
            SetWorkedAreas();
    } catch (...) {
        tbPickRecs()->Close();
        // IS NULL is tested separately because in SQL a NULL flag does not equal 0. The rethrow
        // below lets the OK button's handler show the error instead of accepting.
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM %1 WHERE %2 AND ((IsSelected = 0) OR (IsSelected IS NULL))")
                                   .arg(TableName(), FFilter),
                               dbUtil::CurrentWorkAlias);
        throw;
    }
    // Closed first, because the delete goes straight to the database and not through this table
    // object.
    tbPickRecs()->Close();
    // Only partly picked plantings keep rows; a planting without rows means all of them.
    dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM %1 WHERE %2 AND ((IsSelected = 0) OR (IsSelected IS NULL))")
                               .arg(TableName(), FFilter),
                           dbUtil::CurrentWorkAlias);
}

// A dialog can get several show events; the setup is done on the first one only. FMarking covers
// the change of focus, so that it is not written to the table as a pick.
void TPickRowsForm::showEvent(QShowEvent *Event)
{
    T_PickRecsForm::showEvent(Event);
    if (FActivated)
        return;
    FActivated = true;
    const bool any = !tbPickRecs()->IsEmpty();
    FMarking = true;
    TheGrid()->setEnabled(any);
    if (any)
        TheGrid()->setFocus();
    FMarking = false;
    TheGrid()->installEventFilter(this);
    // Taking the focus may have picked the current row; the table's picks hold.
    Remark();
}

// The space bar toggles the current row. Returning true keeps the key from the grid, which could
// otherwise change its selection as well.
bool TPickRowsForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Watched == TheGrid() && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space && FActivated) {
        AppHooks::Guarded([this] { ToggleCurrent(); });
        return true;
    }
    return T_PickRecsForm::eventFilter(Watched, Event);
}

namespace PickRows {

namespace {

// Runs the picker in either mode. False means Cancel, a failed start or no areas to pick from; in
// the last two cases the counts are left untouched. After exec() they are filled on Cancel too,
// from the restored rows.
bool ShowPicker(int WorkRecsKey, int LabrID, const QString &WorkerName, int *RowCount, int *PlantCount)
{
    // The busy cursor covers building and filling the dialog. It has to be ended on the error path
    // as well as before exec().
    Global::BeginBusyCursor();
    TPickRowsForm form(WorkRecsKey, LabrID, WorkerName, QApplication::activeWindow());
    bool prepared = false;
    try {
        prepared = form.Prepare();
    } catch (...) {
        Global::EndBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PickRows.ShowPickRows()"));
        return false;
    }
    Global::EndBusyCursor();
    if (!prepared)
        return false;
    const bool ok = form.exec() == QDialog::Accepted;
    if (RowCount)
        *RowCount = form.SelRows;
    if (PlantCount)
        *PlantCount = form.SelPlants;
    return ok;
}

} // namespace

// No counts are passed back here; on OK they are found in the wizard's data as SelectedRows and
// SelectedPlants.
bool ShowPickJobRows()
{
    return ShowPicker(0, 0, QString(), nullptr, nullptr);
}

// When no row is picked, the counts are those of all rows offered, not zero.
bool ShowPickLabourRows(int WorkRecsKey, int LabrID, const QString &WorkerName, int &RowCount, int &PlantCount)
{
    return ShowPicker(WorkRecsKey, LabrID, WorkerName, &RowCount, &PlantCount);
}

} // namespace PickRows
