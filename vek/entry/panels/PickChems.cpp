/*
 * Lets the user pick the chemicals, or in Modes 1 and 2 the seed dressings, of one job, and hands
 * the total cost and row count back to the caller. ShowPickChemicals builds the form and calls
 * Init, which must run before anything else because it binds the table, takes the snapshots and
 * installs the handlers. From then on edits reach the cost through the field handlers, with
 * FInChange holding those handlers off while code fills several fields. In Mode 0 a row's targets
 * and batches are edited in work tables, loaded when the row becomes current and written to the
 * record tables when it is posted. Rows are therefore stored as the user goes along, and Cancel
 * relies on RestoreRows to put the snapshots back.
 */
#include "vek/entry/panels/PickChems.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovutil/ovColors.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/RecordTable.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/entry/panels/PickTargets.h"
#include "vek/inventory/InvStock.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/records/WorkTables.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace RecordTable;

namespace {

// The chemicals of a table of keys: "Key IN (1, 2)", or a condition no row meets.
QString KeyList(const QString &Field, const QSet<int> &Keys)
{
    // An empty set still has to give valid SQL, as "IN ()" is a syntax error. Keys 3, 0 and 7 give
    // "IN" with 3 and 7 in either order; a set holding just 0 gives "= -1".
    QStringList list;
    // A row without targets or batches contributes a key of 0 or less, which must not match other
    // rows lacking a key.
    for (int key : Keys)
        if (key > 0)
            list << QString::number(key);
    if (list.isEmpty())
        return Field + QStringLiteral(" = -1");
    return Field + QStringLiteral(" IN (") + list.join(QStringLiteral(", ")) + QLatin1Char(')');
}

} // namespace

TPickChemicals::TPickChemicals(int Mode_, const QString &TableName_, int JobKey_, TDateTime JobDate_,
                               double SeedQuantity_, QWidget *Parent)
    : T_PickRecsForm(Parent), Mode(Mode_), TableName(TableName_), JobKey(JobKey_), JobDate(JobDate_),
      SeedQuantity(SeedQuantity_)
{
    setObjectName(QStringLiteral("PickChemicals"));
    setWindowTitle(QStringLiteral("Pick Applied Chemicals..."));
    // The mode fixes which columns and linked tables are in play: Mode 0 has targets and record
    // tables but no costs, Modes 1 and 2 have costs but neither of the others. Later code tests
    // Options for these, and Mode for quantities and for where the rows are stored.
    if (Mode == 0) {
        Options = poRecordTables | poTargets;
        ChemTypes = QStringLiteral("IFSTGE");
        ItemWord = QStringLiteral("Chemical");
    } else if (Mode == 1 || Mode == 2) {
        Options = poCosts;
        ChemTypes = QStringLiteral("S");
        ItemWord = QStringLiteral("Seed Dressing");
    } else {
        // An unknown mode stops construction, so no form exists with Options and ChemTypes unset.
        throw Exception(QStringLiteral("PickChemApplicationsAndTargets() - Unknown Pick Chem Mode"));
    }
    Help()->setVisible(false);
    auto *title = new QLabel(Mode == 0 ? QStringLiteral("Chemicals") : QStringLiteral("Seed Dressings"), Panel3());
    title->setObjectName(QStringLiteral("DialogTitle"));
    title->setGeometry(8, 6, 300, 18);
    lbltot = new QLabel(this);
    lbltot->setObjectName(QStringLiteral("lbltot"));
    lbltot->setGeometry(300, 274, 200, 20);
    lbltot->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lbltot->setVisible(Options & poCosts);
    stSeedDressingInfo = new QLabel(
        QStringLiteral("\n Please Note : Seed Dressings are recorded as Chemical Application records."), this);
    stSeedDressingInfo->setObjectName(QStringLiteral("stSeedDressingInfo"));
    stSeedDressingInfo->setGeometry(8, 290, 490, 34);
    stSeedDressingInfo->setVisible(Mode != 0);
    btnChems = new QPushButton(
        Mode == 0 ? QStringLiteral("Ch&emicals...") : QStringLiteral("Configure") + QStringLiteral("..."), this);
    btnChems->setObjectName(QStringLiteral("btnChems"));
    btnChems->setToolTip(QStringLiteral("Maintain Chemicals..."));
    btnChems->setGeometry(512, 120, 80, 25);
    connect(btnChems, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { ChemsClick(); }); });
    // Existing connections from the button to this form are dropped first; otherwise an earlier
    // handler could close the dialog before OKClick has checked the batch numbers.
    disconnect(OK(), &QPushButton::clicked, this, nullptr);
    connect(OK(), &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    if (Mode != 0) {
        setWindowTitle(QStringLiteral("Pick Applied Seed Dressings") + QStringLiteral("..."));
        // The grid gives up room for the notice: its height of 34 plus a gap of 5 turns a minimum
        // of 200 into 161, and the result never goes below 0.
        TheGrid()->setMinimumHeight(std::max(0, TheGrid()->minimumHeight() - stSeedDressingInfo->height() - 5));
    }
    // Computed totals, and targets where a chemical has none, are not the user's to type.
    TheGrid()->OnCalcCellColors = [this](TDBGrid *, TField *Field, int, bool, TCellAttributes &Attributes) {
        if (!ovGlobal || !Field)
            return;
        const bool readOnly = Field->FieldName() == QLatin1String("TotCst") ||
                              (Field->FieldName() == QLatin1String("Target") &&
                               (!TargetsAvailable() || Field->AsString() == QLatin1String("N/A")));
        if (readOnly)
            Attributes.Brush = ovColors::ToQColor(ovGlobal->DBGridStyle.ReadOnly.Color);
    };
    connect(TheGrid(), &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &Index) {
        TField *f = TheGrid()->ColumnField(Index.column());
        if (!f)
            return;
        if (f->FieldName() == QLatin1String("BatchNo"))
            AppHooks::Guarded([this] { BatchDlgCustomDlg(); });
        else if (f->FieldName() == QLatin1String("Target"))
            AppHooks::Guarded([this] { TargetDlgCustomDlg(); });
    });
}

bool TPickChemicals::eventFilter(QObject *Watched, QEvent *Event)
{
    // Space opens the dialog of a Target or BatchNo cell, as a double click does. Returning true
    // swallows the key, so the grid doesn't also act on it; in other columns it passes through.
    if (Watched == TheGrid() && Event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
        TField *field = TheGrid()->ColumnField(TheGrid()->currentIndex().column());
        if (field && field->FieldName() == QLatin1String("Target")) {
            AppHooks::Guarded([this] { TargetDlgCustomDlg(); });
            return true;
        }
        if (field && field->FieldName() == QLatin1String("BatchNo")) {
            AppHooks::Guarded([this] { BatchDlgCustomDlg(); });
            return true;
        }
    }
    return T_PickRecsForm::eventFilter(Watched, Event);
}

// The picker's filter, snapshot, totals and restore all use this one condition. They must keep
// covering the same rows, or Cancel would restore a different set from the one shown.
QString TPickChemicals::Where() const
{
    return QStringLiteral("JobNo=%1").arg(JobKey);
}

int TPickChemicals::Key(const char *Field) const
{
    return IntOf(tbPickRecs(), Field);
}

// The order matters: the snapshots come before the handlers and before ValidateRecs, which posts
// changes, so that Cancel goes back to the rows as they were on opening.
void TPickChemicals::Init()
{
    TovTable *table = tbPickRecs();
    table->Close();
    table->SetTableName(TableName);
    table->SetFilterByID(false);
    SetDBAlias(Mode == 0 ? 0 : 3);
    TakeSnapShot(TableName, Where());
    SetPickFilter(Where());
    // Noted once on opening; rows added later don't change it. It affects how the chemical list is
    // filled and whether existing seed dressings are refreshed.
    HasRows = !table->IsEmpty();
    if (Options & poRecordTables) {
        // The record rows of the selection's targets and batches, put back with the rows on Cancel.
        QSet<int> targets, batches;
        // This walk runs before AfterScroll is assigned below, so it doesn't copy linked rows for
        // each record passed.
        for (table->First(); !table->Eof(); table->Next()) {
            targets.insert(Key("ChemRecsKey"));
            batches.insert(Key("BatchID"));
        }
        // The conditions are kept as text because RestoreRows needs the keys present on opening,
        // even when their rows have since been deleted.
        FTargetWhere = KeyList(QStringLiteral("ChemRecsKey"), targets);
        FBatchWhere = KeyList(QStringLiteral("BatchID"), batches);
        dbUtil::TakeDatasetSnapshot(FTargetSnap, Global::TVekAlias::VEK, QStringLiteral("ChemRecsTgt"), FTargetWhere);
        dbUtil::TakeDatasetSnapshot(FBatchSnap, Global::TVekAlias::VEK, QStringLiteral("ChemRecsBatch"), FBatchWhere);
        table->First();
    }

    // Everything is hidden first, so a table field not listed below stays out of the grid.
    for (int i = 0; i < table->Fields().Count(); ++i)
        table->Fields()[i]->SetVisible(false);
    const QString perTonne = Units::UseMetricUnits ? QStringLiteral("Tonne") : QStringLiteral("Ton");
    const struct {
        const char *Name;
        QString Title;
        int Width;
        bool Shown;
    } shown[] = {{"ConId", ItemWord, 20, true},
                 {"Rate",
                  Mode == 0 ? QStringLiteral("Quantity") : QStringLiteral("Quantity~per %1 of Seed").arg(perTonne), 13,
                  true},
                 {"BatchNo", QStringLiteral("Batch Number"), 13, true},
                 {"Target", QStringLiteral("Targets"), 14, bool(Options & poTargets)},
                 {"Cost", QStringLiteral("Cost per~Unit"), 10, bool(Options & poCosts)},
                 {"TotCst", QStringLiteral("Total~Cost"), 10, bool(Options & poCosts)}};
    for (const auto &s : shown) {
        TField *f = table->FieldByName(QLatin1String(s.Name));
        f->SetVisible(s.Shown);
        f->SetDisplayLabel(s.Title);
        f->SetDisplayWidth(s.Width);
    }
    // A cell's editor gets the plain value: a cell tabbed through keeps it.
    table->FieldByName(QStringLiteral("Rate"))->OnGetText = [table](TField *Field, QString &Text, bool Display) {
        Text = Field->IsNull() ? QString() : Field->AsString();
        if (Display && !Field->IsNull())
            Text = SysUtils::FormatFloat(QStringLiteral("#########0.###"), Field->AsFloat()) + QLatin1Char(' ') +
                   Units::GetUnitName(IntOf(table, "ApplUnits"), Units::unShort);
    };
    // Cost is per purchase unit while Rate is in application units, which is why RateChange
    // converts before multiplying.
    table->FieldByName(QStringLiteral("Cost"))->OnGetText = [table](TField *Field, QString &Text, bool Display) {
        Text = Field->IsNull() ? QString() : Field->AsString();
        if (Display && !Field->IsNull())
            Text = SysUtils::Format(QStringLiteral("%m/%s"),
                                    {Field->AsFloat(), Units::GetUnitName(IntOf(table, "PurchUnits"), Units::unShort)});
    };
    // These handlers also fire when code assigns the fields, hence the FInChange tests in them.
    // TotCst has no handler, so writing the total doesn't start another round.
    table->FieldByName(QStringLiteral("ConId"))->OnChange = [this](TField *) { ConIdChange(); };
    table->FieldByName(QStringLiteral("Rate"))->OnChange = [this](TField *) { RateChange(); };
    table->FieldByName(QStringLiteral("Cost"))->OnChange = [this](TField *) { RateChange(); };
    // A new row needs the job's number to meet the filter of Where(); without it the row would
    // fall outside the picker, its totals and its snapshot.
    table->OnNewRecord = [this](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(JobKey);
        DataSet->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
    };
    table->BeforePost = [this](TDataSet *DataSet) {
        if (IntOf(DataSet, "ConId") <= 0) {
            VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                                       QStringLiteral("Please specify the %1 before proceeding.").arg(ItemWord),
                                       VekMessage::mkNote, VekMessage::taCenter);
            // The user has already seen the message, so EAbort just stops the post and leaves the
            // row in edit.
            throw EAbort();
        }
    };
    // After a post the work rows replace the record rows of this row's keys. The totals follow, as
    // they are summed from posted rows.
    table->AfterPost = [this](TDataSet *) {
        if (Options & poRecordTables)
            CopyLinkedRows(true);
        UpdateChemTotals();
    };
    // The target and batch dialogs work on the work tables, so these must hold the current row's
    // records before either dialog opens.
    table->AfterScroll = [this](TDataSet *) {
        if (Options & poRecordTables)
            CopyLinkedRows(false);
    };
    // Reloading from the records discards target and batch edits made in the work tables since the
    // last post.
    table->AfterCancel = [this](TDataSet *) {
        if (Options & poRecordTables)
            CopyLinkedRows(false);
        UpdateChemTotals();
    };
    // The linked rows go before the delete because their keys are read from the current row, which
    // afterwards is a different one.
    table->BeforeDelete = [this](TDataSet *) { DeleteLinkedRows(true, true); };
    table->AfterDelete = [this](TDataSet *) { UpdateChemTotals(); };

    // The row the picker opens on edits its own target and batch rows, as every row scrolled to does.
    if ((Options & poRecordTables) && !table->IsEmpty())
        CopyLinkedRows(false);
    FillChemicals();
    // Existing seed dressings get their type and units afresh but keep the costs stored with them.
    // In Mode 2 their totals are worked out again as well.
    if (Mode != 0 && HasRows)
        ValidateRecs(true);
    UpdateChemTotals();
    // Comes last because the grid's columns are taken from the fields' visibility, titles and
    // widths set above.
    Global::SetGridColumnsFromFields(table, TheGrid());
}

// Each choice pairs the name shown with the ID stored in ConId. ChemsClick calls this again, since
// the list may have changed by then.
void TPickChemicals::FillChemicals()
{
    TStringList items;
    dBLists::FillChemicalsByChemType(&items, ChemTypes, HasRows ? 0 : 1);
    QList<TDBGrid::TPickItem> choices;
    for (int i = 0; i < items.Count(); ++i)
        choices.append({items.Strings(i), Global::SlotID(items.Objects(i))});
    TheGrid()->SetPickList(QStringLiteral("ConId"), choices);
}

// Copies type and units, and the cost unless KeepCosts, from the chemical's definition to the
// current row. The row must be in edit, and callers set FInChange so that writing Cost doesn't
// trigger a total from half-filled fields.
void TPickChemicals::GetConsumableConfigData(bool KeepCosts)
{
    TovTable *t = tbPickRecs();
    const int conID = Key("ConId");
    std::unique_ptr<TovQuery> chem = dbUtil::OpenQuery(
        QStringLiteral(
            "SELECT Consumables.* FROM Consumables WHERE (Consumables.[Type] = 2) AND (Consumables.ConID = %1)")
            .arg(conID),
        dbUtil::ooReRaise);
    // A row naming a chemical that can't be found is an error. Both callers clear FInChange when
    // this throws.
    if (chem->Eof())
        throw Exception(
            QStringLiteral("TPickChemicals.GetConsumableConfigData() - Consumable %1not Found!?").arg(conID));
    t->FieldByName(QStringLiteral("ChemType"))->SetValue(chem->FieldByName(QStringLiteral("ChemType"))->Value());
    t->FieldByName(QStringLiteral("ApplUnits"))->SetValue(chem->FieldByName(QStringLiteral("ApplUnits"))->Value());
    t->FieldByName(QStringLiteral("PurchUnits"))->SetValue(chem->FieldByName(QStringLiteral("PurchUnits"))->Value());
    if (!KeepCosts)
        t->FieldByName(QStringLiteral("Cost"))->SetValue(chem->FieldByName(QStringLiteral("Cost"))->Value());
}

// Refreshes each row from its chemical's definition and posts it. The first failure cancels that
// row's edit, is reported and ends the loop: rows already posted keep their new values and later
// ones stay untouched.
void TPickChemicals::ValidateRecs(bool KeepCosts)
{
    TovTable *t = tbPickRecs();
    const int at = t->RecNo();
    try {
        for (t->First(); !t->Eof(); t->Next()) {
            t->Edit();
            FInChange = true;
            GetConsumableConfigData(KeepCosts);
            FInChange = false;
            // The total is recalculated when costs were fetched anew or in Mode 2; otherwise the
            // stored TotCst stands. FInChange must be down by now, or RateChange would return
            // without doing anything.
            if (Mode == 2 || !KeepCosts)
                RateChange();
            UpdateTargetAvailability();
            t->Post();
        }
    } catch (...) {
        FInChange = false;
        Global::CancelIfEditing(t);
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPickChemicals.ValidateRecs()"));
    }
    // Goes back to the row the user was on, provided that number still exists; an empty table has
    // none.
    if (at >= 1 && at <= t->RecordCount())
        t->SetRecNo(at);
    UpdateChemTotals();
}

// Choosing another chemical takes over its type, units and cost and clears the quantity, which was
// entered in the former chemical's units.
void TPickChemicals::ConIdChange()
{
    TovTable *t = tbPickRecs();
    if (FInChange || !Global::IsEditOrInsert(t))
        return;
    FInChange = true;
    try {
        GetConsumableConfigData(false);
        t->FieldByName(QStringLiteral("Rate"))->SetAsFloat(0);
    } catch (...) {
        // Left set, the flag would make ConIdChange and RateChange ignore every later edit in this
        // form.
        FInChange = false;
        throw;
    }
    FInChange = false;
    // Called once after all fields are in place; the calls set off by the assignments above
    // returned at once because of FInChange.
    RateChange();
    UpdateTargetAvailability();
}

void TPickChemicals::RateChange()
{
    TovTable *t = tbPickRecs();
    if (FInChange || !Global::IsEditOrInsert(t))
        return;
    // The quantity is converted to purchase units, then priced. At 12 per purchase unit, a Rate of
    // 500 with 1000 application units to the purchase unit gives 0.5 * 12 = 6.
    double total =
        FloatOf(t, "Cost") * Units::UnitConvert(IntOf(t, "ApplUnits"), IntOf(t, "PurchUnits"), FloatOf(t, "Rate"));
    // Seed dressing rates are per tonne or ton of seed, so the amount is scaled by the seed: 6
    // with a SeedQuantity of 4 gives 24. In Mode 0 Rate is the whole quantity.
    if (Mode != 0)
        total *= SeedQuantity;
    t->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(total);
}

bool TPickChemicals::TargetsAvailable() const
{
    TovTable *t = tbPickRecs();
    // The length test is needed because contains() is true for an empty string and for runs such
    // as "IH". Exactly one letter of the set passes, in either case: "h" does, "S" and "E" don't.
    const QString type = TextOf(t, "ChemType").trimmed();
    return t->RecordCount() > 0 && Key("ConId") > 0 && type.size() == 1 &&
           QStringLiteral("FIHTG").contains(type, Qt::CaseInsensitive);
}

// A chemical that takes no targets loses the target rows stored under its key and shows "N/A",
// which the grid also uses to colour the cell read-only. Batches are kept. The row is left in
// edit, for the caller or user to post.
void TPickChemicals::UpdateTargetAvailability()
{
    if (TargetsAvailable())
        return;
    DeleteLinkedRows(true, false);
    TovTable *t = tbPickRecs();
    if (!Global::IsEditOrInsert(t))
        t->Edit();
    t->FieldByName(QStringLiteral("Target"))->SetAsString(QStringLiteral("N/A"));
}

// Sums in the database, so a row still being edited counts with its last posted values. With the
// table closed both results are 0.
void TPickChemicals::UpdateChemTotals()
{
    TovTable *t = tbPickRecs();
    TotalCost = 0;
    RowCount = 0;
    if (t->Active()) {
        const int at = t->RecNo();
        // The query must read where the picker's rows are stored: the data database in Mode 0, the
        // work database for seed dressings. An aggregate returns one row even for a job without
        // chemicals, so the fields can be read without an Eof test.
        std::unique_ptr<TovQuery> sum = dbUtil::OpenQueryOnAlias(
            Mode == 0 ? dbUtil::CurrentDataAlias : dbUtil::CurrentWorkAlias,
            QStringLiteral("SELECT Sum(TotCst), COUNT(*) FROM %1 WHERE %2").arg(TableName, Where()), dbUtil::ooReRaise);
        TotalCost = sum->Fields()[0]->AsFloat();
        RowCount = sum->Fields()[1]->AsInteger();
        // Moves back only if the position has changed, as a needless move could fire AfterScroll
        // and reload the work tables over unposted targets.
        if (at >= 1 && at <= t->RecordCount() && t->RecNo() != at)
            t->SetRecNo(at);
    }
    lbltot->setText(SysUtils::Format(QStringLiteral("Total Costs : %m"), {TotalCost}));
}

void TPickChemicals::TargetDlgCustomDlg()
{
    if (!(Options & poTargets) || !TargetsAvailable())
        return;
    TovTable *t = tbPickRecs();
    if (!Global::IsEditOrInsert(t))
        t->Edit();
    // The key is handed out on first use and remembered in FNewTargetKeys. The opening snapshot
    // doesn't know it, so RestoreRows needs the set to remove its rows on Cancel.
    if (Key("ChemRecsKey") < 1) {
        const int key = Formulae::GetNextPrimaryID();
        FNewTargetKeys.insert(key);
        t->FieldByName(QStringLiteral("ChemRecsKey"))->SetAsInteger(key);
    }
    QString summary;
    // The summary changes only when the dialog is accepted; the chosen rows reach the records when
    // this row is posted.
    if (PickTargets::ShowPickTargets(Key("ChemRecsKey"), TextOf(t, "ChemType"), -1, summary))
        t->FieldByName(QStringLiteral("Target"))->SetAsString(summary);
}

void TPickChemicals::BatchDlgCustomDlg()
{
    TovTable *t = tbPickRecs();
    // Batches are looked up in the inventory by item, so a chemical must be chosen first.
    if (Key("ConId") <= 0) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Chemical")),
            VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (!Global::IsEditOrInsert(t))
        t->Edit();
    // As with targets, a new key is remembered so that Cancel can clear the rows stored under it.
    if (Key("BatchID") < 1) {
        const int key = Formulae::GetNextPrimaryID();
        FNewBatchKeys.insert(key);
        t->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(key);
    }
    double quantity = FloatOf(t, "Rate");
    if (Mode != 0)
        quantity *= SeedQuantity;
    const int unit = IntOf(t, "PurchUnits");
    QString text;
    if (PickBatchNos::ShowPickBatchNumbers(Key("BatchID"), Key("ConId"), text, JobDate, InvStock::ikChemical, quantity,
                                           unit, unit))
        t->FieldByName(QStringLiteral("BatchNo"))->SetAsString(text);
}

// Moves the current row's targets and batches between work and record tables, replacing whatever
// the destination holds under the same key. Rows of other keys are left alone.
void TPickChemicals::CopyLinkedRows(bool ToRecords)
{
    const QString client = QString::number(AppContext::CurrentClientID);
    const struct {
        const char *Records, *Work, *Field;
    } links[] = {{"ChemRecsTgt", "ChemRecsTgtWork", "ChemRecsKey"}, {"ChemRecsBatch", "ChemRecsBatchWork", "BatchID"}};
    for (const auto &l : links) {
        // A row that was never given targets or batches has no key, and so nothing to copy.
        const int key = Key(l.Field);
        if (key <= 0)
            continue;
        const QString records = QLatin1String(l.Records), work = QLatin1String(l.Work), field = QLatin1String(l.Field);
        const QString cond = QStringLiteral(" WHERE %1 = %2").arg(field).arg(key);
        if (ToRecords) {
            // Deleting first makes the copy a full replacement: targets or batches removed in the
            // dialogs disappear from the records too.
            dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM ") + records + cond, dbUtil::CurrentDataAlias);
            // The client is stamped on the work rows before the copy, so the record rows carry it.
            dbUtil::ExecWorkSQL(QStringLiteral("UPDATE ") + work + QStringLiteral(" SET ClientID = ") + client + cond);
            dbUtil::CopyRecords(dbUtil::CurrentWorkAlias, QStringLiteral("SELECT %1.* FROM %1").arg(work) + cond, 0,
                                dbUtil::CurrentDataAlias, QStringLiteral("SELECT %1.* FROM %1").arg(records) + cond, 0,
                                QString());
        } else {
            // Without this, coming back to a row would add its records to the work table a second
            // time.
            dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + work + cond);
            dbUtil::CopyRecords(dbUtil::CurrentDataAlias, QStringLiteral("SELECT %1.* FROM %1").arg(records) + cond, 0,
                                dbUtil::CurrentWorkAlias, QStringLiteral("SELECT TOP 1 %1.* FROM %1").arg(work), 0,
                                QString());
        }
    }
}

// Drops the current row's linked rows at once, without waiting for a post. The record tables are
// touched only with poRecordTables, where RestoreRows holds snapshots to undo it.
void TPickChemicals::DeleteLinkedRows(bool Targets, bool Batches)
{
    const bool records = Options & poRecordTables;
    const auto drop = [records](const QString &Table, const QString &Field, int Key) {
        if (Key <= 0)
            return;
        const QString cond = QStringLiteral(" WHERE %1 = %2").arg(Field).arg(Key);
        // Work tables are named after their record table: ChemRecsTgt gives ChemRecsTgtWork.
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + Table + QStringLiteral("Work") + cond);
        if (records)
            dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM ") + Table + cond, dbUtil::CurrentDataAlias);
    };
    if (Targets)
        drop(QStringLiteral("ChemRecsTgt"), QStringLiteral("ChemRecsKey"), Key("ChemRecsKey"));
    if (Batches)
        drop(QStringLiteral("ChemRecsBatch"), QStringLiteral("BatchID"), Key("BatchID"));
}

void TPickChemicals::OKClick()
{
    TovTable *t = tbPickRecs();
    // If the pending row can't be posted, the dialog stays open on it.
    if (Global::IsEditOrInsert(t) && !Global::PostIfEditing(t))
        return;
    TField *batch = t->FieldByName(QStringLiteral("BatchNo"));
    if (!batch->Visible() || t->IsEmpty()) {
        done(QDialog::Accepted);
        return;
    }
    // The checks run row by row, and stopping without closing leaves the offending row current for
    // the user to correct.
    for (t->First(); !t->Eof(); t->Next()) {
        // Each chemical's own kind decides in the register; seed dressings are of kind "S".
        const QString type = Mode == 0 ? TextOf(t, "ChemType") : QStringLiteral("S");
        int flags = 30;
        // Adds the lowest bit where a batch number is mandatory for the chemical's type, turning
        // 30 into 31.
        if (InvStock::IsBatchNoTrackingMandatory(InvStock::ikChemical, type))
            flags |= 1;
        const QString text = batch->AsString().trimmed();
        bool go = false;
        if (!PadGlobals::ValidateInvTrackingRules(windowTitle(), flags, text, go, text)) {
            // When go comes back true the dialog closes as accepted, and the remaining rows aren't
            // checked.
            if (go)
                break;
            return;
        }
    }
    done(QDialog::Accepted);
}

// The pending row is posted first because the table is closed while the chemicals are maintained;
// if that fails, the list isn't opened.
void TPickChemicals::ChemsClick()
{
    TovTable *t = tbPickRecs();
    if (Global::IsEditOrInsert(t) && !Global::PostIfEditing(t))
        return;
    const int item = t->IsEmpty() || t->FieldByName(QStringLiteral("ConId"))->IsNull() ? -1 : Key("ConId");
    t->Close();
    try {
        ListsSetup::ShowConsumablesList(5, item, 5);
    } catch (...) {
        // Reopened on failure too, since the picker stays on screen and its handlers need an open
        // table.
        t->Open();
        throw;
    }
    t->Open();
    FillChemicals();
    // Definitions may have changed, so every row takes type, units and cost again. Costs typed by
    // hand are replaced by the chemical's own.
    ValidateRecs(false);
}

// Undoes everything posted since Init. Seed dressings have just the picker's rows to put back;
// with record tables the linked rows must return as well.
void TPickChemicals::RestoreRows()
{
    if (!(Options & poRecordTables)) {
        RestoreSnapShot(TableName, Where());
        return;
    }
    TovTable *t = tbPickRecs();
    // An unposted edit is dropped first so that it can't be written over the restored rows.
    if (t->Active())
        t->Cancel();
    // Rows, targets and batches go back together, or none of them.
    TDatabase *db = dbUtil::MainDatabaseObject();
    db->StartTransaction();
    try {
        RestoreSnapShot(TableName, Where());
        dbUtil::RestoreDatasetSnapshot(FTargetSnap, Global::TVekAlias::VEK, QStringLiteral("ChemRecsTgt"),
                                       FTargetWhere);
        dbUtil::RestoreDatasetSnapshot(FBatchSnap, Global::TVekAlias::VEK, QStringLiteral("ChemRecsBatch"),
                                       FBatchWhere);
        // Keys first handed out in this session belong to no row any more.
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM ChemRecsTgt WHERE ") +
                                   KeyList(QStringLiteral("ChemRecsKey"), FNewTargetKeys),
                               dbUtil::CurrentDataAlias);
        // If no new keys were handed out, KeyList gives "= -1" and the statement deletes nothing.
        dbUtil::ExecSQLOnAlias(QStringLiteral("DELETE FROM ChemRecsBatch WHERE ") +
                                   KeyList(QStringLiteral("BatchID"), FNewBatchKeys),
                               dbUtil::CurrentDataAlias);
        db->Commit();
    } catch (...) {
        // A failure may already have ended the transaction, so it is rolled back only if still
        // open. The error then goes on to the caller.
        if (db->InTransaction())
            db->Rollback();
        throw;
    }
}

namespace PickChems {

// Returns whether the selection was accepted. Mode 2 shows no dialog: Init alone refreshes the
// existing rows for the given SeedQuantity, and the result is true.
bool ShowPickChemicals(int Mode, const QString &TableName, int JobKey, TDateTime JobDate, double &TotalCost,
                       int &RowCount, double SeedQuantity)
{
    TPickChemicals form(Mode, TableName, JobKey, JobDate, SeedQuantity);
    Global::BeginBusyCursor();
    try {
        form.Init();
    } catch (...) {
        // The busy cursor has to be ended on this path as well, or it would remain after the
        // error.
        Global::EndBusyCursor();
        throw;
    }
    Global::EndBusyCursor();
    bool ok = true;
    if (Mode != 2) {
        ok = form.exec() == QDialog::Accepted;
        if (!ok)
            form.RestoreRows();
    }
    // Runs after a possible restore, so on Cancel the caller gets the cost and count of the rows
    // put back, not of the abandoned selection.
    form.UpdateChemTotals();
    TotalCost = form.TotalCost;
    RowCount = form.RowCount;
    return ok;
}

} // namespace PickChems
