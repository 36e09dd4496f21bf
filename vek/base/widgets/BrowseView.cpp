/*
 * Lets the user browse a query in a modal grid window, where columns can be sorted, filtered,
 * frozen, printed and exported, then hands the query back in its earlier state. BrowseDataset
 * records the query's state, builds the window, calls SetupDataset and then Activate, runs the
 * window, and restores the query once the window is destroyed. The sort list, the print list and
 * the plain labels are the shared state: the click handlers change the lists, and RebuildTitles
 * redraws titles from the labels and sort keys. Layouts are read on activation and offered for
 * saving when the window closes.
 */
#include "vek/base/widgets/BrowseView.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/db/DB.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/dbcontrols/FilterDialog.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/VekMessage.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace BrowseView {

namespace {

// Replaces exec() in BrowseDataset when set; while it is empty the window runs as an ordinary
// modal dialog.
TModalRunner g_runner;

// One fixed table name serves all crosstab copies, so a leftover copy has to be dropped before the
// next one is made.
const QString kScratchTable = QStringLiteral("ZTempTable");
const QString kFloatFormat = QStringLiteral("#########.###;-#########.###; ");

// The entries are optional functions. Test one before calling it, unless the control that leads to
// the call is disabled without it.
const TBrowseServices &Services()
{
    return Registry::Entry<TBrowseServices>();
}

// Drops the crosstab's copy, if there is one; a missing table is no error.
void DropScratchTable()
{
    // SetupDataset refuses to make a copy without this function, so there is nothing to drop here.
    if (!Services().MainDatabase)
        return;
    try {
        TovQuery drop;
        drop.SetDatabaseName(Services().MainDatabase());
        drop.SetSQL(QStringLiteral("DROP TABLE ") + kScratchTable);
        drop.ExecSQL();
    } catch (const std::exception &) {
    }
}

// Decides which columns get a default format in PrintOrExport. It is narrower than IsNumeric: an
// ftBCD or integer field counts as numeric there but not as float here.
bool IsFloat(TField *Field)
{
    return Field->DataType() == ftFloat || Field->DataType() == ftCurrency;
}

// Only fields of these types pass their display format on to print and export; other columns go
// out with an empty format.
bool IsNumeric(TField *Field)
{
    switch (Field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftLargeint:
    case ftAutoInc:
        return true;
    default:
        return false;
    }
}

} // namespace

// Turns a menu caption into a window title: "Parts && &Labour" becomes "Parts and Labour". The
// double ampersand must be replaced first, because stripping single ones first would leave nothing
// for it to match.
QString BrowseCaption(const QString &Caption)
{
    QString Text = Caption;
    Text.replace(QStringLiteral("&&"), QObject::tr("and"));
    return Text.remove(QLatin1Char('&'));
}

// Unpacks a bit mask into the set of its bit numbers: 5 gives {0, 2} and 0 gives an empty set.
// Bits from 16 upwards are ignored.
QSet<int> OptionBits(int Value)
{
    QSet<int> bits;
    for (int bit = 0; bit < 16; ++bit)
        if (Value & (1 << bit))
            bits.insert(bit);
    return bits;
}

void SetModalRunner(TModalRunner Runner)
{
    g_runner = std::move(Runner);
}

// Throws when Query is null. Errors raised while the window is being set up or run are passed on
// to the caller after the query has been restored; errors from Activate are reported here, and the
// window still opens.
void BrowseDataset(const QString &Caption, TovQuery *Query, const QSet<int> &Options)
{
    // Nothing previewed from here may become a favourite report.
    Scafold::LastMenuCommand = nullptr;
    if (Services().FeatureUnavailable && Services().FeatureUnavailable()) {
        VekMessage::ShowMessageBox(Caption, QStringLiteral("VEK Sedrowick"),
                                   QStringLiteral("Feature is not available in VEK Sedrowick"), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return;
    }
    if (!Query)
        throw Exception(QStringLiteral("No dataset supplied!"));
    // The snapshot is taken before the window exists, because SetupDataset, sorting, filtering and
    // the window's destructor all change the query.
    const QString SQL = Query->SQLText();
    const bool FilterByID = Query->FilterByID();
    const QString Filter = Query->Filter();
    const bool Filtered = Query->Filtered();
    const TFilterOptions FilterOptions = Query->FilterOptions();
    const bool WasActive = Query->Active();
    QList<std::pair<QString, QString>> Labels;
    for (int i = 0; i < Query->FieldCount(); ++i)
        Labels.append({Query->Field(i)->FieldName(), Query->Field(i)->DisplayLabel()});
    // Whatever the window did to the query, the caller gets it back as it was.
    auto Restore = [&] {
        // The SQL is set again only if it differs, so a query whose text was left alone is not
        // closed for this step.
        if (Query->SQLText() != SQL) {
            Query->Close();
            Query->SetSQL(SQL);
        }
        Query->SetFilterByID(FilterByID);
        // Filtering stays off while the options and text are replaced, and the saved on/off state
        // goes in last, so the old text never runs with the new options.
        Query->SetFiltered(false);
        Query->SetFilterOptions(FilterOptions);
        Query->SetFilter(Filter);
        Query->SetFiltered(Filtered);
        if (WasActive && !Query->Active())
            Query->Open();
        else if (!WasActive && Query->Active())
            Query->Close();
        // Labels come last because the steps above may close and reopen the query. Fields are
        // looked up by name, and one that no longer exists is skipped.
        for (const auto &[name, label] : Labels)
            if (TField *f = Query->FindField(name))
                f->SetDisplayLabel(label);
    };
    Global::BeginBusyCursor();
    auto Form = std::make_unique<TBrowseViewForm>(Caption, Options);
    try {
        if (Form->SetupDataset(Query)) {
            Global::ResetBusyCursor();
            try {
                // Called here rather than left to showEvent, so a modal runner that never shows
                // the window still gets an activated one. The later call from showEvent then does
                // nothing.
                Form->Activate();
            } catch (...) {
                // The window still shows the rows, without the saved layout, the sort or the user's words.
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TBrowseViewForm.FormActivate()"));
            }
            if (g_runner)
                g_runner(*Form);
            else
                Form->exec();
        } else {
            Global::ResetBusyCursor();
            VekMessage::ShowMessageBox(Form->windowTitle(), QObject::tr("Problem"),
                                       QStringLiteral("Error: Unable to Display Dataset for Browsing\n\nProcess "
                                                      "Terminated in function : \"BrowseDataset\"."),
                                       VekMessage::mkError, VekMessage::taCenter);
        }
        // The window must be gone before Restore runs: its destructor clears the filter and closes
        // the query, which would undo the restored state.
        Form.reset();
    } catch (...) {
        Global::ResetBusyCursor();
        Form.reset();
        Restore();
        throw;
    }
    Restore();
}

} // namespace BrowseView

using namespace BrowseView;

// Builds the controls and connects their handlers, but attaches no rows. The window has no dataset
// until SetupDataset succeeds, so handlers that can run earlier must cope with a null FDataSet.
TBrowseViewForm::TBrowseViewForm(const QString &Caption, const QSet<int> &Options, QWidget *Parent)
    : QDialog(Parent), FOptions(Options), FSource(std::make_unique<TDataSource>(nullptr)),
      FFilter(std::make_unique<TFilterDialog>())
{
    setObjectName(QStringLiteral("Browser"));
    setWindowTitle(BrowseCaption(Caption));
    resize(760, 460);

    auto *Layout = new QVBoxLayout(this);
    auto *Top = new QHBoxLayout;
    PrintMode = new QToolButton(this);
    PrintMode->setObjectName(QStringLiteral("PrintMode"));
    PrintMode->setText(tr("Select Print/Export Columns"));
    SortMode = new QToolButton(this);
    SortMode->setObjectName(QStringLiteral("SortMode"));
    SortMode->setText(tr("Set Column Sort Order"));
    for (QToolButton *b : {PrintMode, SortMode}) {
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    }
    // The exclusive group keeps exactly one of the two modes checked, which lets SortModeOn look
    // at SortMode alone and treat everything else as print mode.
    auto *Modes = new QButtonGroup(this);
    Modes->setExclusive(true);
    Modes->addButton(PrintMode);
    Modes->addButton(SortMode);
    PrintMode->setChecked(true);
    btnSelectAll = new QPushButton(tr("Select All Columns"), this);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    Freeze = new QPushButton(tr("&Freeze Columns"), this);
    Freeze->setObjectName(QStringLiteral("Freeze"));
    UnFreeze = new QPushButton(tr("&UnFreeze Columns"), this);
    UnFreeze->setObjectName(QStringLiteral("UnFreeze"));
    ChooseFilter = new QPushButton(tr("&Filter..."), this);
    ChooseFilter->setObjectName(QStringLiteral("ChooseFilter"));
    for (QWidget *w : std::initializer_list<QWidget *>{PrintMode, SortMode, btnSelectAll, Freeze, UnFreeze, ChooseFilter})
        Top->addWidget(w);
    Top->addStretch(1);
    Layout->addLayout(Top);

    FGrid = new TDBGrid(this);
    FGrid->setObjectName(QStringLiteral("Grid"));
    FGrid->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgAlwaysShowSelection);
    FGrid->SetColor(palette().color(QPalette::ToolTipBase));
    FGrid->SetColumnsMovable(true);
    FGrid->SetTrackWidths(true);
    FGrid->SetTitleLines(2);
    FGrid->viewport()->installEventFilter(this);
    FGrid->horizontalHeader()->installEventFilter(this);
    Layout->addWidget(FGrid, 1);

    auto *Buttons = new QHBoxLayout;
    FCount = new QLabel(this);
    PrintPreview = new QPushButton(tr("Print Preview..."), this);
    PrintPreview->setObjectName(QStringLiteral("PrintPreview"));
    btnExport = new QPushButton(tr("Export..."), this);
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnProcessInventory = new QPushButton(tr("Process Inventory"), this);
    btnProcessInventory->setObjectName(QStringLiteral("btnProcessInventory"));
    auto *HelpButton = new QPushButton(tr("&Help"), this);
    HelpButton->setObjectName(QStringLiteral("HelpButton"));
    auto *CloseButton = new QPushButton(tr("&Close"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    Buttons->addWidget(FCount, 1);
    for (QPushButton *b : {PrintPreview, btnExport, btnProcessInventory, HelpButton, CloseButton})
        Buttons->addWidget(b);
    Layout->addLayout(Buttons);

    // Commands that need a higher library's service are off without it.
    const TBrowseServices &services = Services();
    PrintPreview->setEnabled(bool(services.Preview));
    btnExport->setEnabled(Options.contains(boAllowExport) && bool(services.Export));
    SortMode->setEnabled(bool(services.SetSQLSortOrder));
    const bool inventory = Options.contains(boProcessInventory);
    btnProcessInventory->setVisible(inventory);
    btnProcessInventory->setEnabled(bool(services.ProcessInventory));
    if (inventory) {
        setMinimumWidth(800);
        if (width() < 800)
            resize(800, height());
    }

    FGrid->OnTitleClick = [this](TDBGrid *, TField *Field) {
        Guarded("TBrowseViewForm.GridTitleClick()", [&] { TitleClick(Field); });
    };
    // Sets the flag that makes CanClose offer to save the layout.
    FGrid->OnColumnMoved = [this](TDBGrid *, int, int) { FLayoutChanged = true; };
    // Title colours follow the mode. In sort mode a key is red when descending and dark green when
    // ascending; in print mode a chosen column is navy. The two selections are never shown
    // together.
    FGrid->OnCalcTitleAttributes = [this](TDBGrid *, TField *Field, TCellAttributes &A) {
        if (!Field)
            return;
        if (SortModeOn()) {
            const int k = SortIndex(Field->FieldName());
            if (k >= 0) {
                A.Brush = FSortList[k].Descending ? QColor(Qt::red) : QColor(Qt::darkGreen);
                A.FontColor = Qt::white;
            }
        } else if (FPrintList.contains(Field->FieldName(), Qt::CaseInsensitive)) {
            A.Brush = QColor(0, 0, 128);
            A.FontColor = Qt::white;
        }
    };
    // Bold marks a column that is editable or frozen, and black on white marks an editable one.
    // The highlighted cell keeps its own colours, so the selection stays visible on editable
    // columns.
    FGrid->OnCalcCellColors = [this](TDBGrid *Grid, TField *Field, int, bool Highlight, TCellAttributes &A) {
        if (!Field)
            return;
        int column = -1;
        for (int c = 0; c < Grid->ColumnCount(); ++c)
            if (Grid->ColumnField(c) == Field)
                column = c;
        // A field that is not among the grid's columns leaves column at -1 and counts as not
        // frozen.
        const bool frozen = column >= 0 && column < Grid->FrozenColumns();
        if (!Field->ReadOnly() || frozen)
            A.Font.setBold(true);
        if (!Field->ReadOnly() && !Highlight) {
            A.FontColor = Qt::black;
            A.Brush = Qt::white;
        }
    };

    connect(Freeze, &QPushButton::clicked, this, [this] { Guarded("TBrowseViewForm.FreezeClick()", [this] { FreezeClick(); }); });
    connect(UnFreeze, &QPushButton::clicked, this,
            [this] { Guarded("TBrowseViewForm.UnFreezeClick()", [this] { UnFreezeClick(); }); });
    connect(btnSelectAll, &QPushButton::clicked, this,
            [this] { Guarded("TBrowseViewForm.btnSelectAllClick()", [this] { SelectAllClick(); }); });
    connect(ChooseFilter, &QPushButton::clicked, this,
            [this] { Guarded("TBrowseViewForm.ChooseFilterClick()", [this] { ChooseFilterClick(); }); });
    connect(PrintPreview, &QPushButton::clicked, this,
            [this] { Guarded("TBrowseViewForm.PrintPreviewClick()", [this] { PrintOrExport(false); }); });
    connect(btnExport, &QPushButton::clicked, this,
            [this] { Guarded("TBrowseViewForm.btnExportClick()", [this] { PrintOrExport(true); }); });
    connect(btnProcessInventory, &QPushButton::clicked, this, [this] { ProcessInventoryClick(); });
    connect(HelpButton, &QPushButton::clicked, this, [this] { AppHooks::Hooks().ShowHelp(this, 14041); });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::accept);
    // One connection covers both directions, since checking SortMode unchecks PrintMode. Select
    // All acts on the print list, so it is off in sort mode, and the header is repainted because
    // its colours depend on the mode.
    connect(PrintMode, &QToolButton::toggled, this, [this] {
        btnSelectAll->setEnabled(!SortModeOn());
        FGrid->horizontalHeader()->viewport()->update();
    });
    UpdateCount();
}

// The order matters: the grid lets go of the data first, then the dataset is unfiltered and
// closed, then the scratch query is destroyed, and the table it was reading is dropped last.
TBrowseViewForm::~TBrowseViewForm()
{
    FGrid->SetDataSource(nullptr);
    FFilter->ClearCriteria();
    if (FDataSet) {
        try {
            FDataSet->SetFiltered(false);
            FDataSet->SetFilter(QString());
            FDataSet->Close();
            // The caller's query is reopened if it was open on arrival; the scratch query is not,
            // as it is about to be destroyed.
            if (FWasActive && FDataSet != FScratch.get())
                FDataSet->Open();
        } catch (const std::exception &) {
            // The caller's query is put back by BrowseDataset, which reports what it cannot open.
        }
    }
    FScratch.reset();
    DropScratchTable();
}

// Wraps the work of event handlers. Qt does not support exceptions travelling through its event
// loop, so an error is shown under the routine's name and ends here, with the busy cursor reset in
// case the work left it on.
template <class F> void TBrowseViewForm::Guarded(const char *Routine, F Work)
{
    try {
        Work();
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QLatin1String(Routine));
    }
}

// Runs Work with the dataset's controls disabled and enables them again even if Work throws. The
// pointer is copied first, so the same dataset is released whatever happens to FDataSet meanwhile.
// With no dataset, Work simply runs.
void TBrowseViewForm::Held(const std::function<void()> &Work)
{
    TDataSet *d = FDataSet;
    if (d)
        d->DisableControls();
    const auto release = qScopeGuard([d] {
        if (d)
            d->EnableControls();
    });
    Work();
}

// Chooses what the grid browses: the query itself, or a scratch copy if its SQL contains
// "transform" in any letter case. Returns false when the copy could not be made; anything that is
// not a TovQuery, null included, throws instead.
bool TBrowseViewForm::SetupDataset(TDataSet *DataSet)
{
    auto *query = dynamic_cast<TovQuery *>(DataSet);
    if (!query)
        throw Exception(QStringLiteral("Sorry .. only TQueries acceptable for BrowseView"));
    // Must be read before the crosstab branch, which may open the query; the destructor relies on
    // it.
    FWasActive = query->Active();
    FGrid->SetDataSource(nullptr);
    if (!query->SQLText().toLower().contains(QLatin1String("transform"))) {
        FDataSet = query;
    } else {
        // A crosstab is browsed from a plain copy of its result, so sorting and filtering never run it again.
        try {
            const TBrowseServices &services = Services();
            if (!services.CopyTable || !services.MainDatabase)
                throw Exception(QStringLiteral("The crosstab cannot be copied here"));
            DropScratchTable();
            if (!query->Active())
                query->Open();
            services.CopyTable(query, kScratchTable);
            FScratch = std::make_unique<TovQuery>();
            FScratch->SetDatabaseName(services.MainDatabase());
            FScratch->SetSQL(QStringLiteral("SELECT * FROM ") + kScratchTable);
            // Both share one saved layout.
            FScratch->SetName(query->Name());
            FScratch->Open();
            for (int i = 0; i < query->FieldCount(); ++i) {
                TField *source = query->Field(i);
                TField *copy = FScratch->FindField(source->FieldName());
                if (!copy)
                    continue;
                // Edits would reach only the scratch table, which is dropped with the window, so
                // the copied columns are read-only.
                copy->SetReadOnly(true);
                copy->SetDisplayLabel(source->DisplayLabel());
                copy->SetVisible(source->Visible());
                if (copy->DataType() == ftFloat && copy->DisplayFormat().isEmpty())
                    copy->SetDisplayFormat(kFloatFormat);
            }
            // Assigned after all the steps that can fail, so FDataSet never points at a
            // half-prepared copy.
            FDataSet = FScratch.get();
        } catch (const std::exception &) {
            Global::ResetBusyCursor();
            FScratch.reset();
            FDataSet = nullptr;
        }
    }
    FSource->SetDataSet(FDataSet);
    FGrid->SetDataSource(FSource.get());
    FFilter->ClearCriteria();
    return FDataSet != nullptr;
}

// Does its work once, after SetupDataset. Labels are gathered first, then the saved layout and
// sort are applied, then the user's terminology, then the titles. An error opening the dataset is
// shown here and ends activation; later errors go to the caller.
void TBrowseViewForm::Activate()
{
    if (FActivated || !FDataSet)
        return;
    // Set before the work starts, so an activation that failed is not tried again when the window
    // is shown.
    FActivated = true;
    try {
        FDataSet->Open();
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), FDataSet, QStringLiteral("BrowseView.BrowseDataset()"));
        return;
    }
    // The query's own open handler may have hidden or relabelled fields: the columns follow them before anything
    // that can fail (the saved layout) runs.
    FGrid->Model()->Reset();
    // A column without a field cannot be handled by the code that follows, which calls into each
    // column's field without testing it.
    for (int c = 0; c < FGrid->ColumnCount(); ++c)
        if (!FGrid->ColumnField(c))
            throw Exception(QStringLiteral("BrowseView: Dataset contains unsupported calculated fields!"));
    // Keeps the plain title of each field by lower-case name, without the prefix that totals
    // queries give their columns: "SumOfAmount" becomes "Amount". Sort marks are added to display
    // labels later, so this map is the source for getting the clean text back.
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField *f = FDataSet->Field(i);
        QString label = f->DisplayLabel();
        if (label.toLower().contains(QLatin1String("sumof")))
            label.remove(QStringLiteral("SumOf"), Qt::CaseInsensitive);
        FLabels.insert(f->FieldName().toLower(), label);
    }
    LoadLayout();
    ApplySort();
    // Runs after ApplySort, which puts the plain labels on the fields; the RebuildTitles call
    // below brings in the translated words.
    if (const auto &terms = Services().ApplyTerminology) {
        for (auto it = FLabels.begin(); it != FLabels.end(); ++it) {
            const QString text = terms(it.value());
            // Non-breaking spaces are removed only from labels that the terminology changed.
            if (text != it.value())
                it.value() = QString(text).remove(QChar(0x00A0));
        }
    }
    RebuildTitles();
    // The widths that CanClose compares against. They are taken last because LoadLayout and
    // RebuildTitles both set widths, and those changes are not the user's.
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        FWidths.insert(FDataSet->Field(i)->FieldName().toLower(), FDataSet->Field(i)->DisplayWidth());
}

void TBrowseViewForm::showEvent(QShowEvent *Event)
{
    QDialog::showEvent(Event);
    Guarded("TBrowseViewForm.FormActivate()", [this] { Activate(); });
}

// Remembers the latest mouse position in screen coordinates, so TitleClick can open the sort menu
// there. Events are only observed; the base class decides whether they go on.
bool TBrowseViewForm::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::MouseMove || Event->type() == QEvent::MouseButtonPress)
        if (auto *w = qobject_cast<QWidget *>(Watched))
            FLastMouse = w->mapToGlobal(static_cast<QMouseEvent *>(Event)->position().toPoint());
    return QDialog::eventFilter(Watched, Event);
}

// The key under which a layout is stored, or an empty string if the dataset has no name, in which
// case nothing is loaded or saved.
QString TBrowseViewForm::Domain() const
{
    if (!FDataSet || FDataSet->Name().isEmpty())
        return QString();
    QString domain = QStringLiteral("BV") + FDataSet->Name();
    // The key holds at most 20 UTF-16 units, "BV" included. If the twentieth is the first half of
    // a surrogate pair the cut is made at 19, so a character is never split.
    if (domain.size() > 20)
        domain.truncate(domain.at(19).isHighSurrogate() ? 19 : 20);
    return domain;
}

bool TBrowseViewForm::SortModeOn() const
{
    return SortMode->isChecked();
}

// Checking one button is enough, as the exclusive group unchecks the other.
void TBrowseViewForm::SetSortMode(bool On)
{
    (On ? SortMode : PrintMode)->setChecked(true);
}

// Zero-based rank of the field among the sort keys, ignoring case, or -1 if it is not one. Titles
// and saved records use this rank plus one.
int TBrowseViewForm::SortIndex(const QString &Field) const
{
    for (int k = 0; k < FSortList.size(); ++k)
        if (FSortList[k].Field.compare(Field, Qt::CaseInsensitive) == 0)
            return k;
    return -1;
}

// Takes the sort marks off the display labels, for code that reads them as plain names, such as
// the filter dialog and export. RebuildTitles is the counterpart that puts the marks back.
void TBrowseViewForm::PutPlainLabels()
{
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField *f = FDataSet->Field(i);
        const auto it = FLabels.constFind(f->FieldName().toLower());
        if (it != FLabels.constEnd())
            f->SetDisplayLabel(*it);
    }
}

void TBrowseViewForm::UpdateCount()
{
    // A closed or absent dataset counts as 0 and is not asked for its record count.
    const int Count = FDataSet && FDataSet->Active() ? FDataSet->RecordCount() : 0;
    FCount->setText(Count == 1 ? tr("1 record") : tr("%1 records").arg(Count));
}

// Each record holds field name, index, width, flags and sort place. For example Qty, 3, 12, 3, -2
// means index 3, width 12, both printed (1) and frozen (2), and second sort key, descending.
// Records for unknown or hidden fields are skipped, and a missing value leaves that setting alone.
void TBrowseViewForm::LoadLayout()
{
    FSortList.clear();
    FPrintList.clear();
    FGrid->SetFrozenColumns(0);
    const QString domain = Domain();
    if (domain.isEmpty())
        return;
    const QList<QStringList> records = ConfigFiler::ReadConfigRecords(2, domain);
    int frozen = 0;
    QList<std::pair<TField *, int>> places;
    QHash<TField *, int> sortPlaces;
    Held([&] {
        for (const QStringList &r : records) {
            TField *f = FDataSet->FindField(r.value(0));
            if (!f || !f->Visible())
                continue;
            bool ok = false;
            if (const int index = r.value(1).toInt(&ok); ok && index >= 0)
                places.append({f, index});
            if (!r.value(2).isEmpty()) {
                const int width = r.value(2).toInt();
                // A width that is zero, negative or unreadable falls back to 20.
                f->SetDisplayWidth(width > 0 ? width : 20);
            }
            if (const int flags = r.value(3).toInt(); !r.value(3).isEmpty() && flags > 0) {
                if (flags & 1)
                    FPrintList << f->FieldName();
                // Only the number of frozen columns is kept, because the grid freezes a count of
                // columns from the left.
                if (flags & 2)
                    ++frozen;
            }
            if (const int sort = r.value(4).toInt())
                sortPlaces.insert(f, sort);
        }
        // Placed from the leftmost, so each field's index holds once the later ones have moved.
        std::stable_sort(places.begin(), places.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
        // The index is capped at the last field, since the dataset may have fewer fields now than
        // when the layout was saved.
        for (const auto &[f, index] : places)
            f->SetIndex(std::min(index, FDataSet->FieldCount() - 1));
        int largest = 0;
        for (const int p : sortPlaces)
            largest = std::max(largest, std::abs(p));
        // Rebuilds the key order from the signed places, where the sign gives the direction. Gaps
        // do no harm: places 1 and -3 give two keys, the second one descending.
        for (int k = 1; k <= largest; ++k)
            for (int i = 0; i < FDataSet->FieldCount(); ++i) {
                TField *f = FDataSet->Field(i);
                const int p = sortPlaces.value(f, 0);
                if (p == k || p == -k)
                    FSortList.append({f->FieldName(), p < 0});
            }
        FGrid->Model()->Reset();
    });
    // Set after the model reset, when the column count is up to date, and capped in case fewer
    // columns remain than were frozen.
    FGrid->SetFrozenColumns(std::min(frozen, FGrid->ColumnCount()));
}

// Writes one record per grid column in the form LoadLayout reads. The domain is cleared first, so
// records of columns that are gone do not linger.
void TBrowseViewForm::SaveLayout()
{
    const QString domain = Domain();
    if (domain.isEmpty())
        return;
    ConfigFiler::ClearConfigDomain(2, domain);
    for (int c = 0; c < FGrid->ColumnCount(); ++c) {
        TField *f = FGrid->ColumnField(c);
        int flags = 0;
        if (FPrintList.contains(f->FieldName(), Qt::CaseInsensitive))
            flags |= 1;
        if (c < FGrid->FrozenColumns())
            flags |= 2;
        const int k = SortIndex(f->FieldName());
        // Places start at 1 because 0 means unsorted and could carry no sign: the first key
        // ascending is 1, the second descending is -2.
        const int sort = k < 0 ? 0 : (FSortList[k].Descending ? -(k + 1) : k + 1);
        ConfigFiler::AddConfigRecord(2, domain,
                                     {f->FieldName(), QString::number(f->Index()), QString::number(f->DisplayWidth()),
                                      QString::number(flags), QString::number(sort)});
    }
}

// Carries the sort list into the query's SQL, keeps the column settings across that change,
// applies the filter again and rebuilds the titles. Plain labels go on first and the marks return
// at the end.
void TBrowseViewForm::ApplySort()
{
    FGrid->SetTitleLines(2);
    PutPlainLabels();
    QStringList checks;
    for (int i = 0; i < FDataSet->FieldCount(); ++i)
        if (FDataSet->Field(i)->DataType() == ftBoolean)
            checks << FDataSet->Field(i)->FieldName();
    FGrid->CheckBoxFields = checks;
    const TBrowseServices &services = Services();
    if (!FSortList.isEmpty() && services.SetSQLSortOrder) {
        FGrid->SetTitleLines(3);
        Held([&] {
            struct TColInfo {
                int Index;
                int Width;
                bool Visible;
                bool ReadOnly;
                QString Format;
            };
            // Keyed by name rather than by field pointer, so the settings can be found again even
            // if the fields are recreated with the new SQL.
            QHash<QString, TColInfo> kept;
            for (int i = 0; i < FDataSet->FieldCount(); ++i) {
                TField *f = FDataSet->Field(i);
                kept.insert(f->FieldName().toLower(),
                            {f->Index(), f->DisplayWidth(), f->Visible(), f->ReadOnly(), f->DisplayFormat()});
            }
            QStringList fields;
            QString directions;
            // The two strings run in parallel: Name ascending, then Qty descending, gives
            // "Name;Qty" and "AD".
            for (const TSortKey &key : FSortList) {
                fields << key.Field;
                directions += key.Descending ? QLatin1Char('D') : QLatin1Char('A');
            }
            FGrid->SetDataSource(nullptr);
            // The grid is reattached when this block is left, also on an exception. By then the
            // widths, visibility and order are back, and the controls are still disabled.
            const auto reattach = qScopeGuard([this] { FGrid->SetDataSource(FSource.get()); });
            services.SetSQLSortOrder(FDataSet, fields.join(QLatin1Char(';')), directions);
            if (!FDataSet->Active())
                FDataSet->Open();
            QList<std::pair<TField *, int>> places;
            for (int i = 0; i < FDataSet->FieldCount(); ++i) {
                TField *f = FDataSet->Field(i);
                const auto it = kept.constFind(f->FieldName().toLower());
                if (it == kept.constEnd())
                    continue;
                f->SetDisplayWidth(it->Width);
                f->SetVisible(it->Visible);
                f->SetReadOnly(it->ReadOnly);
                f->SetDisplayFormat(it->Format);
                places.append({f, it->Index});
            }
            // Moves fields from the lowest index up, as in LoadLayout, so a later move does not
            // shift one already placed.
            std::stable_sort(places.begin(), places.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
            for (const auto &[f, index] : places)
                f->SetIndex(std::min(index, FDataSet->FieldCount() - 1));
        });
    }
    // The criteria live in the dialog object, so they can be put on the dataset again after the
    // sort has rewritten the query.
    if (FFilter->HasCriteria())
        FFilter->Apply(FDataSet);
    RebuildTitles();
}

// Adds the sort mark to each plain label: "Name" as first ascending key becomes "Name~(A-Z) 1".
// Also resets the model and brings the grid, the Select All button, the header and the record
// count in line with the dataset.
void TBrowseViewForm::RebuildTitles()
{
    for (int i = 0; i < FDataSet->FieldCount(); ++i) {
        TField *f = FDataSet->Field(i);
        QString label = FLabels.value(f->FieldName().toLower(), f->DisplayLabel());
        if (const int k = SortIndex(f->FieldName()); k >= 0)
            label += (FSortList[k].Descending ? QStringLiteral("~(Z-A) ") : QStringLiteral("~(A-Z) ")) +
                     QString::number(k + 1);
        f->SetDisplayLabel(label);
        // A very wide column is cut to 15 so that it does not fill the grid.
        if (f->DisplayWidth() >= 200)
            f->SetDisplayWidth(15);
        if (const auto w = FWidths.find(f->FieldName().toLower()); w != FWidths.end() && *w > 200)
            *w = 30;
    }
    // Read before the model reset and set again after it, so the reset cannot lose the frozen
    // columns.
    const int frozen = FGrid->FrozenColumns();
    FGrid->Model()->Reset();
    FGrid->SetFrozenColumns(frozen);
    FGrid->setEnabled(FDataSet->Active() && !FDataSet->IsEmpty());
    btnSelectAll->setEnabled(!SortModeOn());
    FGrid->horizontalHeader()->viewport()->update();
    UpdateCount();
}

// Sorting is done in SQL, where a calculated field does not exist, and the listed types hold
// binary, long-text or nested data that cannot serve as a sort key.
bool TBrowseViewForm::CannotSort(TField *Field) const
{
    if (Field->Calculated())
        return true;
    switch (Field->DataType()) {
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
        return true;
    default:
        return false;
    }
}

// In sort mode a click asks for a direction for the column; in print mode it adds the column to
// the print list or takes it off.
void TBrowseViewForm::TitleClick(TField *Field)
{
    if (!Field || !FDataSet)
        return;
    if (SortModeOn() && CannotSort(Field)) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("You cannot sort the records by this column.\n\nPlease select "
                                                  "another column."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    FLayoutChanged = true;
    if (SortModeOn()) {
        int command = -1;
        // When set, this hook answers in place of the menu. A negative command means that nothing
        // was chosen, and the sort is left alone.
        if (ChooseSortCommand) {
            command = ChooseSortCommand(Field);
        } else {
            // The menu's choice is read once the menu is gone, not in a handler run while it is up.
            QMenu menu(this);
            QAction *asc = menu.addAction(tr("Sort Ascending"));
            QAction *desc = menu.addAction(tr("Sort Descending"));
            QAction *none = menu.addAction(tr("No Sort"));
            QAction *chosen = menu.exec(FLastMouse.isNull() ? QCursor::pos() : FLastMouse);
            command = chosen == asc ? scAscending : chosen == desc ? scDescending : chosen == none ? scNoSort : -1;
        }
        if (command >= 0)
            ApplySortCommand(Field, command);
        return;
    }
    const qsizetype at = FPrintList.indexOf(Field->FieldName());
    if (at >= 0)
        FPrintList.removeAt(at);
    else
        FPrintList << Field->FieldName();
    FGrid->horizontalHeader()->viewport()->update();
}

// A new key joins at the end with the lowest rank, while an existing key keeps its rank and only
// changes direction. Removing one moves the later keys up: with Name, City, Qty, No Sort on City
// makes Qty the second key.
void TBrowseViewForm::ApplySortCommand(TField *Field, int Command)
{
    const int k = SortIndex(Field->FieldName());
    if (Command == scNoSort) {
        if (k >= 0)
            FSortList.removeAt(k);
    } else if (k >= 0) {
        FSortList[k].Descending = Command == scDescending;
    } else {
        FSortList.append({Field->FieldName(), Command == scDescending});
    }
    FLayoutChanged = true;
    ApplySort();
}

void TBrowseViewForm::FreezeClick()
{
    if (FGrid->FrozenColumns() < FGrid->ColumnCount()) {
        FGrid->SetFrozenColumns(FGrid->FrozenColumns() + 1);
        FLayoutChanged = true;
    }
}

void TBrowseViewForm::UnFreezeClick()
{
    if (FGrid->FrozenColumns() > 0) {
        FGrid->SetFrozenColumns(FGrid->FrozenColumns() - 1);
        FLayoutChanged = true;
    }
}

// Inverts the print selection: with columns A, B, C and only B chosen, A and C are chosen
// afterwards. Starting from none it selects all, and a second click clears them.
void TBrowseViewForm::SelectAllClick()
{
    QStringList inverted;
    for (int c = 0; c < FGrid->ColumnCount(); ++c)
        if (TField *f = FGrid->ColumnField(c); !FPrintList.contains(f->FieldName(), Qt::CaseInsensitive))
            inverted << f->FieldName();
    FPrintList = inverted;
    btnSelectAll->setText(btnSelectAll->text() == tr("Select All Columns") ? tr("De-Select All Columns")
                                                                           : tr("Select All Columns"));
    FGrid->horizontalHeader()->viewport()->update();
}

void TBrowseViewForm::ChooseFilterClick()
{
    // The dialog works with plain labels, so sort marks do not appear among the field names; the
    // titles are rebuilt afterwards.
    Held([this] {
        PutPlainLabels();
        FFilter->Execute(FDataSet);
        RebuildTitles();
    });
}

// Passes the chosen columns and the dataset to the export or preview service. With nothing chosen
// it explains how to choose and switches to print mode, so that the next title click adds a
// column.
void TBrowseViewForm::PrintOrExport(bool Export)
{
    if (FPrintList.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("You have no columns selected for printing or exporting.\n\nPlease "
                                                  "click on a Column Title to include the column."),
                                   VekMessage::mkNote, VekMessage::taCenter);
        SetSortMode(false);
        return;
    }
    // Copied because the print list is emptied and refilled below in the grid's column order,
    // replacing the order of the clicks.
    const QStringList chosen = FPrintList;
    Held([&] {
        PutPlainLabels();
        const auto rebuild = qScopeGuard([this] { RebuildTitles(); });
        // In the columns' displayed order, each with its title and display format.
        QList<TBrowseColumn> columns;
        FPrintList.clear();
        for (int c = 0; c < FGrid->ColumnCount(); ++c) {
            TField *f = FGrid->ColumnField(c);
            if (!chosen.contains(f->FieldName(), Qt::CaseInsensitive))
                continue;
            TBrowseColumn column{f->FieldName(), QString(), QString(), f->DataType()};
            if (IsNumeric(f)) {
                column.Format = f->DisplayFormat();
                // A format set on the field wins. Otherwise currency and float fields get a
                // default, while other numeric types keep an empty format.
                if (column.Format.isEmpty() && IsFloat(f))
                    column.Format = f->DataType() == ftCurrency ? QStringLiteral("$########0.00") : kFloatFormat;
            }
            // The tilde is a title separator, so "Unit~Price" goes out as "Unit Price".
            column.Caption = QString(f->DisplayLabel()).replace(QLatin1Char('~'), QLatin1Char(' ')).trimmed();
            columns << column;
            FPrintList << f->FieldName();
        }
        const TBookmark mark = FDataSet->GetBookmark();
        // Puts the user back on the same row after the service has run, if the dataset is still
        // open and the bookmark still holds. This happens before the titles are rebuilt, since
        // guards run in reverse order.
        const auto back = qScopeGuard([&] {
            if (FDataSet->Active() && FDataSet->BookmarkValid(mark))
                FDataSet->GotoBookmark(mark);
        });
        // Neither service is tested here, because the constructor disables the button of a missing
        // one.
        if (Export)
            Services().Export(FDataSet, columns, windowTitle());
        else
            Services().Preview(FDataSet, columns, windowTitle(), FOptions.contains(boAllowExport));
    });
}

void TBrowseViewForm::ProcessInventoryClick()
{
    if (VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Confirmation"),
                                            QStringLiteral("Do you wish to process the Inventory of Consumables "
                                                           "Interface records now?"),
                                            VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return;
    try {
        Global::BeginBusyCursor();
        const auto idle = qScopeGuard([] { Global::ResetBusyCursor(); });
        // The browsed dataset is closed while the records are processed, and the guard below
        // reopens it even if processing fails.
        FDataSet->Close();
        const auto reopen = qScopeGuard([this] {
            try {
                FDataSet->Open();
            } catch (const std::exception &) {
            }
            // Runs even if reopening failed; the grid is then disabled and the count shows 0.
            RebuildTitles();
        });
        Services().ProcessInventory();
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"), QStringLiteral("Process Complete"),
                                   VekMessage::mkNote, VekMessage::taCenter);
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TBrowseViewForm.btnProcessInventoryClick()"));
    }
}

// Returns false only when the user cancels the layout question. Pending edits are dealt with
// before the layout, and a dataset without a domain has no layout to ask about.
bool TBrowseViewForm::CanClose()
{
    if (!FDataSet || Domain().isEmpty())
        return true;
    const QString caption = windowTitle() + QStringLiteral("...");
    const TDataSetState state = FDataSet->State();
    if (state == dsEdit || state == dsInsert || state == dsSetKey) {
        if (VekMessage::AskYesNoCancelNoDefault(caption, QStringLiteral("Confirmation"),
                                                QStringLiteral("\nDo you wish to save current changes to Dataset?"),
                                                VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes) {
            try {
                FDataSet->Post();
            } catch (...) {
                Global::ResetBusyCursor();
                Errors::ShowErrorTrapDataSet(std::current_exception(), FDataSet,
                                             QStringLiteral("Browse Dataset - cannot save changes."));
            }
        }
    }
    // Resizing a column sets no flag, so widths are compared with those recorded at the end of
    // Activate.
    if (!FLayoutChanged)
        for (int i = 0; i < FDataSet->FieldCount(); ++i) {
            TField *f = FDataSet->Field(i);
            const auto w = FWidths.constFind(f->FieldName().toLower());
            if (w != FWidths.constEnd() && *w != f->DisplayWidth())
                FLayoutChanged = true;
        }
    if (!FLayoutChanged)
        return true;
    const int answer = VekMessage::AskYesNoCancelNoDefault(caption, QStringLiteral("Confirmation"),
                                                           QStringLiteral("\nSave changes to the layout for this view?"),
                                                           VekMessage::mkQuestion, VekMessage::taCenter);
    if (answer == VekMessage::mrCancel)
        return false;
    if (answer != VekMessage::mrNo)
        SaveLayout();
    return true;
}

// Qt brings Close, Escape and the window's close button through here, so this one check covers
// them all.
void TBrowseViewForm::done(int Result)
{
    // Starts as true so that an error inside CanClose is reported but does not keep the window
    // from closing.
    bool close = true;
    Guarded("TBrowseViewForm.FormCloseQuery()", [&] { close = CanClose(); });
    if (close)
        QDialog::done(Result);
}
