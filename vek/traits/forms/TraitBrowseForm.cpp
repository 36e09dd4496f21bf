/*
 * Shows a work table as a wide grid whose columns can be chosen, sorted, merged, calculated,
 * filtered and frozen, then printed, exported or graphed. Load copies the source into SA_Browse
 * and opens a live query on the copy. Commands that add or drop columns close that query, alter
 * the table and call Reopen, which ends in LabelColumns to set the captions and attach the grid
 * again. PrintList, MergeList and SortList hold field names rather than positions, so they stay
 * usable across a reopening. Mode decides which of the first two a click on a title changes.
 */
#include "vek/traits/forms/TraitBrowseForm.h"

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"
#include "vek/animals/DetailColumns.h"
#include "vek/animals/forms/RegisterFormUtils.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/traits/TraitBrowse.h"
#include "vek/traits/forms/BrowseByPercent.h"
#include "vek/traits/forms/BrowseSettings.h"
#include "vek/backup/forms/BrowsePrint.h"
#include "vek/backup/forms/ExportDelimited.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/animals/TraitObjects.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/traits/forms/BrowseTools.h"
#include "vek/traits/forms/TraitBrowseGraph.h"
#include "vek/traits/forms/FormulaApplyForm.h"
#include "vek/db/widgets/FormHelpers.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Reads the literal as UTF-8, which the captions with the arrow character need.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

} // namespace

TfmTraitBrowse::TfmTraitBrowse(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(S("fmTraitBrowse"));
    setWindowTitle(S("Individual Animals Traits & Weights Browse View"));
    SetHelpContext(40009);
    grdBrowse = new TDBGrid(this);
    grdBrowse->setObjectName(S("grdBrowse"));
    grdBrowse->SetOptions(dgTitles | dgIndicator | dgColLines | dgRowLines | dgAlwaysShowSelection);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(S("lblStatus"));
    btnClose = new QPushButton(S("&Close"), this);
    btnClose->setObjectName(S("btnClose"));
    sbPrint = new QPushButton(S("Select Print/Export Fields"), this);
    sbPrint->setObjectName(S("sbPrint"));
    sbMerge = new QPushButton(S("Select Merge Fields"), this);
    sbMerge->setObjectName(S("sbMerge"));
    // Being exclusive, one of the two stays pressed and shows which list a title click changes.
    for (QPushButton *b : {sbPrint, sbMerge}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    btnMerge = new QPushButton(S("&Merge Fields"), this);
    btnMerge->setObjectName(S("btnMerge"));
    btnFilter = new QPushButton(S("&Filter \u25be"), this);
    btnFilter->setObjectName(S("btnFilter"));
    pmFilter = new QMenu(this);
    miFilterByPercent = pmFilter->addAction(S("Filter by %..."));
    miFilterByPercent->setObjectName(S("miFilterByPercent"));
    miFilterByPercent->setCheckable(true);
    connect(btnFilter, &QPushButton::clicked, this, [this] { Global::PopupMenuBelowControl(pmFilter, btnFilter); });
    // A checkable action has already changed its tick when this signal arrives, so the handler
    // reads the new state.
    connect(miFilterByPercent, &QAction::triggered, this, [this] {
        RegisterFormUtils::Guarded("TfmTraitBrowse.FilterByPercent1Click()", [this] { FilterByPercentClick(); });
    });
    lblFilter = new QLabel(this);
    lblFilter->setObjectName(S("lblFilter"));
    btnSettings = new QPushButton(S("&Settings..."), this);
    btnSettings->setObjectName(S("btnSettings"));
    connect(btnSettings, &QPushButton::clicked, this, [] {
        RegisterFormUtils::Guarded("TfmTraitBrowse.btnSettingsClick()",
                                   [] { BrowseSettings::ShowTraitBrowseSettings(); });
    });
    btnCalculated = new QPushButton(S("&Calculated Fields..."), this);
    btnCalculated->setObjectName(S("btnCalculated"));
    connect(btnCalculated, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmTraitBrowse.btnCalculatedClick()", [this] { CalculatedFields(); });
    });
    btnSingleDates = new QPushButton(S("Single Trait/Weight Dates..."), this);
    btnSingleDates->setObjectName(S("btnSingleDates"));
    connect(btnSingleDates, &QPushButton::clicked, this, [this] {
        RegisterFormUtils::Guarded("TfmTraitBrowse.btnSingleDatesClick()", [this] { SingleTraitDates(); });
    });
    btnFreeze = new QPushButton(S("F&reeze Column"), this);
    btnFreeze->setObjectName(S("btnFreeze"));
    btnUnFreeze = new QPushButton(S("&UnFreeze Column"), this);
    btnUnFreeze->setObjectName(S("btnUnFreeze"));
    connect(btnFreeze, &QPushButton::clicked, this, [this] { FreezeColumn(); });
    connect(btnUnFreeze, &QPushButton::clicked, this, [this] { UnFreezeColumn(); });
    btnOutput = new QPushButton(S("&Output \u25be"), this);
    btnOutput->setObjectName(S("btnOutput"));
    pmOutput = new QMenu(this);
    miPrintPreview = pmOutput->addAction(S("Print Preview..."));
    miPrintPreview->setObjectName(S("miPrintPreview"));
    miYardSheet = pmOutput->addAction(S("Yard Sheet..."));
    miYardSheet->setObjectName(S("miYardSheet"));
    miExport = pmOutput->addAction(S("Export..."));
    miExport->setObjectName(S("miExport"));
    connect(miExport, &QAction::triggered, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitBrowse.Export1Click()", [this] { Export(); }); });
    miGraph = pmOutput->addAction(S("Graph..."));
    miGraph->setObjectName(S("miGraph"));
    connect(miGraph, &QAction::triggered, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitBrowse.Graph1Click()", [this] { Graph(); }); });
    connect(btnOutput, &QPushButton::clicked, this, [this] { Global::PopupMenuBelowControl(pmOutput, btnOutput); });
    connect(miPrintPreview, &QAction::triggered, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitBrowse.PrintPreview1Click()", [this] { Output(false); }); });
    connect(miYardSheet, &QAction::triggered, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitBrowse.YardSheet1Click()", [this] { Output(true); }); });
    auto *top = new QHBoxLayout;
    top->addWidget(btnFilter);
    top->addWidget(btnFreeze);
    top->addWidget(btnUnFreeze);
    top->addWidget(btnOutput);
    // The field commands take a row of their own: on one row with the others their captions were cut.
    auto *fields = new QHBoxLayout;
    for (QPushButton *b : {sbPrint, sbMerge, btnSettings, btnCalculated, btnMerge, btnSingleDates})
        fields->addWidget(b);
    top->addStretch();
    fields->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(fields);
    layout->addWidget(grdBrowse, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus);
    bottom->addWidget(lblFilter, 1);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    connect(btnClose, &QPushButton::clicked, this, [this] { done(1); });
    connect(sbPrint, &QPushButton::clicked, this, [this] { SetMode(0); });
    connect(sbMerge, &QPushButton::clicked, this, [this] { SetMode(1); });
    connect(btnMerge, &QPushButton::clicked, this,
            [this] { RegisterFormUtils::Guarded("TfmTraitBrowse.btnMergeClick()", [this] { MergeFields(); }); });

    // Titles: a click chooses the column, the right button pops up the sort and delete commands.
    pmTitle = new QMenu(this);
    pmTitle->setObjectName(S("pmTitle"));
    miSortAscending = pmTitle->addAction(S("Sort &Ascending"));
    miSortDescending = pmTitle->addAction(S("Sort &Descending"));
    miNoSort = pmTitle->addAction(S("&No Sort"));
    miDeleteField = pmTitle->addAction(S("D&elete Field"));
    // Each command acts on the column whose title opened the menu, or from the keyboard on the current column.
    const QList<QAction *> commands{miSortAscending, miSortDescending, miNoSort, miDeleteField};
    // Runs parallel to the list of actions. The position is also the command number TitleCommand
    // receives: 0 ascending, 1 descending, 2 no sort, 3 delete. A new entry must keep all three in
    // step.
    const char *names[] = {"miSortAscending", "miSortDescending", "miNoSort", "miDeleteField"};
    for (int i = 0; i < commands.size(); ++i) {
        commands[i]->setObjectName(S(names[i]));
        connect(commands[i], &QAction::triggered, this, [this, i] {
            const int column = TitleMenuColumn >= 0 ? TitleMenuColumn : grdBrowse->currentIndex().column();
            RegisterFormUtils::Guarded("TfmTraitBrowse.SortClick()", [&] { TitleCommand(column, i); });
        });
    }
    QHeaderView *header = grdBrowse->horizontalHeader();
    header->setSectionsClickable(true);
    connect(header, &QHeaderView::sectionClicked, this, [this](int Column) {
        RegisterFormUtils::Guarded("TfmTraitBrowse.grdBrowseTitleButtonClick()", [&] { TitleClick(Column); });
    });
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header, &QHeaderView::customContextMenuRequested, this, [this, header](const QPoint &At) {
        // The result is -1 beyond the last title. That and column 0, which TitleCommand refuses as
        // well, open no menu.
        const int column = header->logicalIndexAt(At);
        if (column <= 0)
            return;
        // exec returns only after the menu has closed, so the chosen command runs while the column
        // is still set. Going back to -1 lets a later keyboard command fall back on the current
        // column.
        TitleMenuColumn = column;
        pmTitle->exec(header->mapToGlobal(At));
        TitleMenuColumn = -1;
    });
    // The colours follow Mode and the two lists, dark blue for printing and dark red for merging.
    // Code that changes any of these has to repaint the header, or the titles would show the old
    // choice.
    grdBrowse->OnCalcTitleAttributes = [this](TDBGrid *, TField *Field, TCellAttributes &A) {
        const QStringList &list = Mode == 0 ? PrintList : MergeList;
        if (Field && list.contains(Field->FieldName())) {
            A.Brush = Mode == 0 ? QColor(0, 0, 128) : QColor(128, 0, 0);
            A.FontColor = Qt::white;
        }
    };
    SetMode(0);
    resize(1000, 640);
}

// The query and data source are members and are destroyed before the base class deletes its child
// widgets. Detaching the grid here keeps it from holding a pointer to a data source that is gone.
TfmTraitBrowse::~TfmTraitBrowse()
{
    grdBrowse->SetDataSource(nullptr);
}

// Has to run before the window is shown, because the other methods use the query without testing
// that it exists.
void TfmTraitBrowse::Load(const QString &Table)
{
    {
        // The inner block ends the source query as soon as the copy is made. Errors are raised
        // again, so a failed copy does not go on to open the grid.
        const std::unique_ptr<TovQuery> source =
            dbUtil::OpenWorkQueryEx(S("SELECT * FROM [") + Table + S("]"), dbUtil::ooReRaise);
        dbUtil::CopyTable(source.get(), S("SA_Browse"), Global::TVekAlias::VEKWork);
    }
    qryBrowse = dbUtil::OpenWorkQueryEx(BrowseColumns::BrowseSQL({}), dbUtil::ooLive | dbUtil::ooReRaise);
    dsBrowse = std::make_unique<TDataSource>(qryBrowse.get());
    grdBrowse->SetDataSource(dsBrowse.get());
    LabelColumns();
    // LabelColumns has just counted the leading fixed columns, so it must come first. At least one
    // column is frozen even when that count is 0.
    Frozen = std::max(1, FixedColumns);
    grdBrowse->SetFrozenColumns(Frozen);
    lblStatus->setText(QString::number(qryBrowse->RecordCount()) + S(" Record(s)"));
}

// Switching leaves both lists as they are, so a choice made for printing is still there after a
// merge. The repaint shows the list that now applies.
void TfmTraitBrowse::SetMode(int NewMode)
{
    Mode = NewMode;
    (Mode == 0 ? sbPrint : sbMerge)->setChecked(true);
    btnMerge->setEnabled(Mode == 1);
    grdBrowse->horizontalHeader()->viewport()->update();
}

void TfmTraitBrowse::TitleClick(int Column)
{
    TField *field = grdBrowse->ColumnField(Column);
    if (Column <= 0 || !field)
        return;
    const QString name = field->FieldName();
    if (Mode == 1) {
        // The type is tested only when a column is being added; one already in the list can be
        // clicked off without passing the test.
        if (!MergeList.contains(name) && !BrowseColumns::Mergeable(name)) {
            VekMessage::ShowMessageBox(windowTitle(), S("Please Note"),
                                       S("You can only merge fields of Numerical Type"), VekMessage::mkError,
                                       VekMessage::taCenter);
            return;
        }
    }
    QStringList &list = Mode == 0 ? PrintList : MergeList;
    // A click toggles the column: removeOne answers false when the name was not there, and it is
    // then added at the end. The list is therefore in click order until Output or Export sorts it.
    if (!list.removeOne(name))
        list << name;
    grdBrowse->horizontalHeader()->viewport()->update();
}

void TfmTraitBrowse::TitleCommand(int Column, int Command)
{
    TField *field = grdBrowse->ColumnField(Column);
    if (Column <= 0 || !field || Command < 0)
        return;
    const QString name = field->FieldName();
    // Finds the column's sort key, if it has one; each branch below either changes that key or
    // adds a new one.
    const auto at = std::find_if(SortList.begin(), SortList.end(),
                                 [&](const BrowseColumns::TSortKey &K) { return K.Column == name; });
    if (Command == 3) {
        // The query is closed before its table loses a column. The name then leaves all three
        // lists, because a sort key left behind would put a missing column into the next query.
        qryBrowse->Close();
        BrowseColumns::DropColumn(name);
        PrintList.removeAll(name);
        MergeList.removeAll(name);
        if (at != SortList.end())
            SortList.erase(at);
        Reopen();
        return;
    }
    if (Command == 2) {
        if (at != SortList.end())
            SortList.erase(at);
    } else if (at != SortList.end()) {
        // An existing key changes direction but keeps its rank, while a new one goes to the end as
        // the least significant. Sorting A ascending, then B descending, then A descending gives A
        // descending followed by B descending.
        at->Descending = Command == 1;
    } else {
        SortList.append({name, Command == 1});
    }
    // Without a sort key the rows keep the order they have.
    if (SortList.isEmpty())
        LabelColumns();
    else
        Reopen();
}

// Runs the query again with the present sort keys and rebuilds what depends on its fields. It can
// be called with the query already closed and the grid detached, as the column commands do.
void TfmTraitBrowse::Reopen()
{
    // Widths are stored by field name, since positions shift when a column is added or dropped.
    QHash<QString, int> widths;
    for (int c = 0; c < grdBrowse->ColumnCount(); ++c)
        if (TField *f = grdBrowse->ColumnField(c))
            widths.insert(f->FieldName(), grdBrowse->columnWidth(c));
    grdBrowse->SetDataSource(nullptr);
    qryBrowse->Close();
    qryBrowse->SetSQL(BrowseColumns::BrowseSQL(SortList));
    qryBrowse->Open();
    // This attaches the grid again, so the widths can only be put back after it. A column that was
    // not there before keeps the width the grid gives it.
    LabelColumns();
    for (int c = 0; c < grdBrowse->ColumnCount(); ++c)
        if (TField *f = grdBrowse->ColumnField(c); f && widths.contains(f->FieldName()))
            grdBrowse->setColumnWidth(c, widths.value(f->FieldName()));
    lblStatus->setText(QString::number(qryBrowse->RecordCount()) + S(" Record(s)"));
}

void TfmTraitBrowse::MergeFields()
{
    // Runs on every way out, so the merge selection is also emptied after a refusal and the user
    // starts choosing afresh.
    const auto cleared = qScopeGuard([this] {
        MergeList.clear();
        grdBrowse->horizontalHeader()->viewport()->update();
    });
    const QString refusal = BrowseColumns::MergeRefusal(MergeList);
    if (!refusal.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), S("Please Note"), refusal, VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    setEnabled(false);
    // The window is disabled while its query is closed, so no other command can reach the query in
    // the meantime. The guard enables it again even when the merge throws.
    const auto enabled = qScopeGuard([this] { setEnabled(true); });
    // Read while the query is still open, because the progress display needs the total after it
    // has been closed.
    const int records = qryBrowse->RecordCount();
    grdBrowse->SetDataSource(nullptr);
    qryBrowse->Close();
    {
        BrowseTools::ShowBrowseProgress(this, S("Merging Data..."), true, records, false);
        const auto closed = qScopeGuard([] { BrowseTools::ShowBrowseProgress(nullptr, QString(), false, 0, false); });
        // The counter goes up before the call, giving each merge in this window a number of its
        // own. The callback passes on only the count done, as the total was given when the
        // progress display was opened.
        BrowseColumns::MergeColumns(MergeList, ++MergeCounter,
                                    [](int Done, int) { BrowseTools::StepBrowseProgress(Done); });
    }
    Reopen();
    if (miFilterByPercent->isChecked())
        ApplyPercentFilter();
}

// The formula is asked for while the query is open, since the dialog works from it; cancelling
// there changes nothing. After that the steps follow MergeFields, except that an error also
// reopens the grid.
void TfmTraitBrowse::CalculatedFields()
{
    if (!FormulaApplyForm::ApplyFormula(FormulaObj, qryBrowse.get()))
        return;
    setEnabled(false);
    const auto enabled = qScopeGuard([this] { setEnabled(true); });
    const int records = qryBrowse->RecordCount();
    grdBrowse->SetDataSource(nullptr);
    qryBrowse->Close();
    try {
        BrowseTools::ShowBrowseProgress(this, S("Calculating Data..."), true, records, false);
        const auto closed = qScopeGuard([] { BrowseTools::ShowBrowseProgress(nullptr, QString(), false, 0, false); });
        // The number is used up even when the calculation fails, so a later attempt does not get
        // it again.
        CalculatedColumns::AddCalculatedColumn(FormulaObj, ++CalcCounter,
                                               [](int Done, int) { BrowseTools::StepBrowseProgress(Done); });
    } catch (...) {
        // The grid comes back with what the table holds before the error is told.
        Reopen();
        // Passed on so that the caller still learns of the error. Unwinding has closed the
        // progress display before this handler reopened the grid.
        throw;
    }
    Reopen();
    if (miFilterByPercent->isChecked())
        ApplyPercentFilter();
}

void TfmTraitBrowse::FilterByPercentClick()
{
    const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
    // Clearing the tick takes the filter off without asking anything.
    if (!miFilterByPercent->isChecked()) {
        RemovePercentFilter();
        return;
    }
    // Cancelling the question clears the tick again, so the menu does not claim a filter that is
    // not in force. setChecked does not emit triggered, so this handler is not entered a second
    // time.
    if (!BrowseByPercent::AskPercentFilter(qryBrowse.get(), FilterLowest, FilterPercent, FilterField)) {
        miFilterByPercent->setChecked(false);
        RemovePercentFilter();
        return;
    }
    ApplyPercentFilter();
}

// Works from the stored field, percentage and direction, which lets MergeFields and
// CalculatedFields apply the same filter again after a reopening without asking.
void TfmTraitBrowse::ApplyPercentFilter()
{
    // The filter's failures are its own: the grid then shows what it showed.
    try {
        // The filtered column may have been deleted since the question was answered; the filter is
        // then removed instead of looking for a field that no longer exists.
        TField *field = qryBrowse->FindField(FilterField);
        if (!field) {
            RemovePercentFilter();
            return;
        }
        FilterIDs = BrowseColumns::PercentageIDs(FilterField, FilterPercent, !FilterLowest);
        // A caption can hold tildes, as the sort mark does, and they become spaces here. With 10
        // percent, lowest, and a caption "Fleece~(A-Z) 1" the text reads: Filtered by lowest 10%
        // of "Fleece (A-Z) 1".
        lblFilter->setText(S("Filtered by ") + (FilterLowest ? S("lowest ") : S("highest ")) +
                           QString::number(FilterPercent) + S("% of \"") +
                           field->DisplayLabel().replace(QLatin1Char('~'), QLatin1Char(' ')) + S("\""));
        // The test reads the member set when a row is checked, not a copy made here, so FilterIDs
        // has to be filled before filtering is switched on.
        qryBrowse->OnFilterRecord = [this](TDataSet *D, bool &Accept) {
            Accept = FilterIDs.contains(D->FieldByName(S("VisualID"))->AsString());
        };
        // Switching off first makes the next call a real change, so a filter already in force is
        // run again over the new set of animals.
        qryBrowse->SetFiltered(false);
        qryBrowse->SetFiltered(true);
        // The grid learns the new row set only when it is attached again.
        grdBrowse->SetDataSource(nullptr);
        grdBrowse->SetDataSource(dsBrowse.get());
        lblStatus->setText(QString::number(qryBrowse->RecordCount()) + S(" Record(s)"));
    } catch (...) {
    }
}

// Filtering is switched off before its handler is dropped. The grid is then attached again, for
// the same reason as when the filter is applied.
void TfmTraitBrowse::RemovePercentFilter()
{
    lblFilter->clear();
    FilterIDs.clear();
    qryBrowse->SetFiltered(false);
    qryBrowse->OnFilterRecord = nullptr;
    grdBrowse->SetDataSource(nullptr);
    grdBrowse->SetDataSource(dsBrowse.get());
    lblStatus->setText(QString::number(qryBrowse->RecordCount()) + S(" Record(s)"));
}

// Rebuilds everything that hangs on the query's field objects: captions, read-only flags, display
// handlers and the frozen count. It is needed after each opening and whenever the sort keys
// change.
void TfmTraitBrowse::LabelColumns()
{
    TStringList names, captions;
    DetailColumns::GetAnimalDetailFields(names, false, false, nullptr, false, captions);
    FixedColumns = 0;
    bool leading = true;
    for (TField *f : qryBrowse->Fields()) {
        QChar kind;
        int id = 0;
        const bool item =
            TraitBrowse::ColumnItem(f->FieldName(), kind, id) && f->FieldName().contains(QLatin1Char('~'));
        // The caption is made from the field name each time rather than from the label shown, so
        // sort marks do not pile up over repeated calls.
        QString label = TraitBrowse::ColumnLabel(f->FieldName(), [](const QString &Name) {
            return DetailColumns::GetDefaultColumnCaption(Name, QString(), true);
        });
        // The mark gives the direction and the rank of the key. With A ascending and B descending
        // in SortList, A ends in "~(A-Z) 1" and B in "~(Z-A) 2".
        for (int k = 0; k < SortList.size(); ++k)
            if (SortList[k].Column == f->FieldName())
                label += (SortList[k].Descending ? S("~(Z-A) ") : S("~(A-Z) ")) + QString::number(k + 1);
        f->SetDisplayLabel(label);
        // Columns that are not items are read-only. Only those before the first item count as
        // fixed: three plain columns, an item and another plain one give 3.
        if (!item) {
            f->SetReadOnly(true);
            if (leading)
                ++FixedColumns;
        } else {
            leading = false;
        }
    }
    // Dates in the window's format, the age with one decimal.
    for (TField *f : qryBrowse->Fields()) {
        if (f->DataType() == ftDateTime || f->DataType() == ftDate) {
            // DateFormat is read when a cell is drawn, so a format chosen later takes effect
            // without a new handler. While it is empty, "c" is used; a null date shows as blank.
            f->OnGetText = [this](TField *Field, QString &Text, bool) {
                Text = Field->IsNull() ? QString()
                                       : SysUtils::FormatDateTime(DateFormat.isEmpty() ? S("c") : DateFormat,
                                                                  Field->AsDateTime());
            };
        } else if (f->FieldName() == QLatin1String("Age")) {
            // Empty text stays blank instead of turning into 0.0, and a value such as 2.26 shows
            // as 2.3.
            f->OnGetText = [](TField *Field, QString &Text, bool) {
                Text = Field->AsString().trimmed().isEmpty() ? QString()
                                                             : QString::asprintf("%.1f", Field->AsFloat());
            };
        }
    }
    grdBrowse->SetDataSource(nullptr);
    grdBrowse->SetDataSource(dsBrowse.get());
    // Columns may have been dropped since the count was set. With five fields the range is 1 to 4,
    // so at least one column can still scroll; the inner max keeps the upper bound from falling
    // below 1, as clamp requires.
    Frozen = std::clamp(Frozen, 1, std::max(1, qryBrowse->FieldCount() - 1));
    grdBrowse->SetFrozenColumns(Frozen);
}

// Stops one short of the field count, the same limit LabelColumns applies, so the last column is
// never frozen.
void TfmTraitBrowse::FreezeColumn()
{
    if (Frozen < qryBrowse->FieldCount() - 1)
        grdBrowse->SetFrozenColumns(++Frozen);
}

// Stops at 1, so the first column stays in view.
void TfmTraitBrowse::UnFreezeColumn()
{
    if (Frozen > 1)
        grdBrowse->SetFrozenColumns(--Frozen);
}

// Goes through the query's fields and not PrintList, so the result is in field order and leaves
// out names the query no longer has. Short names are looked up only for item columns, and only
// when asked for.
QList<TBrowseColumn> TfmTraitBrowse::OutputColumns(bool ShortNames) const
{
    QList<TBrowseColumn> columns;
    bool visual = false;
    for (TField *f : qryBrowse->Fields()) {
        const QString name = f->FieldName();
        if (!PrintList.contains(name))
            continue;
        QChar kind;
        int id = 0;
        const bool item = TraitBrowse::ColumnItem(name, kind, id);
        // The number format needs a positive id, so plain columns get an empty one.
        const bool number = item && ((kind == QLatin1Char('W') && id > 0) ||
                                     (id > 0 && TraitObjects::GetTraitTypeCode(id) == S("N")));
        TBrowseColumn c;
        c.Field = name;
        c.Caption = BrowseColumns::PrintHeading(f->DisplayLabel(), ShortNames,
                                                ShortNames && item ? RegisterUtils::GetShortName(id) : QString(),
                                                item ? id : 0);
        c.Format = number ? QLatin1String(BrowseColumns::NumberOutputFormat) : QString();
        visual = visual || name.compare(S("VisualID"), Qt::CaseInsensitive) == 0;
        columns << c;
    }
    // Every output has to say which animal a row belongs to, so VisualID is put in front when it
    // was not chosen. With nothing chosen it is the only column.
    if (!visual)
        columns.prepend(TBrowseColumn{S("VisualID"), qryBrowse->FieldByName(S("VisualID"))->DisplayLabel(), QString()});
    return columns;
}

void TfmTraitBrowse::Output(bool YardSheet)
{
    bool shortNames = false;
    int extra = 0;
    if (YardSheet) {
        shortNames = ConfigFiler::GetConfigBoolean(3, S("SA_YardSheetShort"), false);
        extra = ConfigFiler::GetConfigInteger(3, S("SA_YardSheetCols"), 0);
        QString value = QString::number(extra);
        // Asks until the number is usable or the user cancels. Empty text or "-1" brings the
        // question back, while "3" ends the loop. Cancelling returns before any setting is written
        // or PrintList is touched.
        for (;;) {
            bool checked = shortNames;
            if (!Inputs::AskForItemNameEx(false, S("Number of extra columns"), value, 2, S("Display Short Names?"),
                                          true, true, shortNames, checked, S("#[#]"), S("Report Options")))
                return;
            bool ok = false;
            const int n = value.trimmed().toInt(&ok);
            if (ok && n >= 0) {
                extra = n;
                shortNames = checked;
                break;
            }
        }
        // The accepted answers are stored and serve as the starting values next time.
        ConfigFiler::SetConfigBoolean(3, S("SA_YardSheetShort"), shortNames);
        ConfigFiler::SetConfigInteger(3, S("SA_YardSheetCols"), extra);
    }
    // The chosen columns in grid order.
    QStringList ordered;
    for (TField *f : qryBrowse->Fields())
        if (PrintList.contains(f->FieldName()))
            ordered << f->FieldName();
    // From here on the list is in grid order instead of click order, which also changes the field
    // Graph takes its title from.
    PrintList = ordered;
    QList<TBrowseColumn> columns = OutputColumns(shortNames);
    for (int i = 0; YardSheet && i < extra; ++i)
        columns << TBrowseColumn{S("KRNBC"), QString(), QString()};
    const QString current = qryBrowse->IsEmpty() ? QString() : qryBrowse->FieldByName(S("VisualID"))->AsString();
    setEnabled(false);
    // However the preview ends, the window is enabled, the animal that was current is found again
    // by its VisualID, and captions and display handlers are set anew for the grid. An empty query
    // has no row to return to.
    const auto back = qScopeGuard([this, current] {
        setEnabled(true);
        if (!current.isEmpty())
            qryBrowse->Locate(S("VisualID"), current);
        LabelColumns();
    });
    BrowsePrint::PreviewBrowseView(qryBrowse.get(), QString(), columns, YardSheet ? S("Yard Sheet") : windowTitle(),
                                   60, 200, 3, DateFormat, false, false);
}

void TfmTraitBrowse::Export()
{
    // The chosen columns in grid order, under their printed headings.
    QStringList ordered;
    for (TField *f : qryBrowse->Fields())
        if (PrintList.contains(f->FieldName()))
            ordered << f->FieldName();
    PrintList = ordered;
    TExportDatasetColumns columns;
    // Export uses full headings, and one caption serves as both the label and the exported name.
    // VisualID comes along even when it was not chosen, because OutputColumns adds it.
    for (const TBrowseColumn &c : OutputColumns(false)) {
        TExportFieldMapPtr map = ExportDataset::CreateFieldMap(qryBrowse->FieldByName(c.Field));
        map->DisplayLabel = map->ExportName = c.Caption;
        columns.append({c.Field, map});
    }
    const QString current = qryBrowse->IsEmpty() ? QString() : qryBrowse->FieldByName(S("VisualID"))->AsString();
    const auto back = qScopeGuard([this, current] {
        if (!current.isEmpty())
            qryBrowse->Locate(S("VisualID"), current);
    });
    ExportDataset::ShowExportDataset(qryBrowse.get(), &columns, 4);
}

// Needs a current animal, at least one chosen column, and columns that agree on one key. Both
// refusals with a message also switch to print mode, so the next title click corrects the
// selection.
void TfmTraitBrowse::Graph()
{
    const QString current = qryBrowse->IsEmpty() ? QString() : qryBrowse->FieldByName(S("VisualID"))->AsString();
    if (current.isEmpty())
        return;
    if (PrintList.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), S("Please Note"),
                                   S("You have no fields selected for printing.\r\nClick on a field title to include "
                                     "the field in the graph..."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        SetMode(0);
        return;
    }
    QString key;
    for (const QString &c : PrintList) {
        const QString k = BrowseColumns::ColumnKey(c);
        // Keys that begin with C are left out of the comparison, so such columns can go with any
        // others. Keys X, C1 and X pass; X and Y are refused.
        if (k.startsWith(QLatin1Char('C')))
            continue;
        if (!key.isEmpty() && k != key) {
            VekMessage::ShowMessageBox(windowTitle(), S("Please Note"), S("You can only graph fields of the same Trait Type"),
                                       VekMessage::mkError, VekMessage::taCenter);
            SetMode(0);
            return;
        }
        key = k;
    }
    // The title is the first chosen column's caption up to the first tilde, which drops any sort
    // mark: "Fleece~(A-Z) 1" gives "Fleece".
    const QString title = qryBrowse->FieldByName(PrintList.first())->DisplayLabel().section(QLatin1Char('~'), 0, 0);
    TraitBrowseGraph::ShowTraitBrowseGraph(qryBrowse.get(), current, PrintList, title);
    qryBrowse->Locate(S("VisualID"), current);
}

void TfmTraitBrowse::SingleTraitDates()
{
    // Cleared before the question, so cancelling puts the dates back to the default format.
    DateFormat.clear();
    QStringList ids;
    QString format;
    if (!BrowseTools::AskSingleDateColumns(qryBrowse.get(), ids, format))
        return;
    DateFormat = format;
    setEnabled(false);
    const auto enabled = qScopeGuard([this] { setEnabled(true); });
    // Collects the ids that already have a date column, while the query is still open to list its
    // fields.
    QSet<int> dated;
    for (TField *f : qryBrowse->Fields()) {
        QChar kind;
        int id = 0;
        if (TraitBrowse::ColumnItem(f->FieldName(), kind, id) && kind == QLatin1Char('D'))
            dated.insert(id);
    }
    grdBrowse->SetDataSource(nullptr);
    qryBrowse->Close();
    try {
        for (const QString &text : ids) {
            const int id = text.toInt();
            // Text that is not a number converts to 0 and is skipped. Each added id joins the set
            // at once, so an id listed twice gets one column: with 7 present, the list 7, 12, 12
            // adds only 12.
            if (id > 0 && !dated.contains(id)) {
                BrowseColumns::AddDateColumn(id);
                dated.insert(id);
            }
        }
    } catch (...) {
        // Columns added before the error are in the table already, so the grid is reopened to show
        // them before the error goes on.
        Reopen();
        throw;
    }
    Reopen();
    qryBrowse->First();
}

namespace TraitBrowseForm {

void ShowTraitBrowser(const QString &Table)
{
    {
        auto form = std::make_unique<TfmTraitBrowse>();
        {
            // The busy cursor covers only the loading; the inner block ends it before the window
            // takes over.
            Global::BeginBusyCursor();
            const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
            form->Load(Table);
        }
        form->setWindowState(form->windowState() | Qt::WindowMaximized);
        KeyForms::ShowModal(form.get());
    }
    // The form, and with it the live query on SA_Browse, is gone by now because its block has
    // ended. Emptying the table any earlier would take the rows from under the open grid.
    dbUtil::ExecWorkSQLNoError(S("DELETE FROM SA_Browse"));
    dbUtil::ExecWorkSQLNoError(S("DELETE FROM SA_TempTbl"));
    Global::ResetBusyCursor();
}

} // namespace TraitBrowseForm
