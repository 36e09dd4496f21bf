/*
 * Splits one item's quantity over batches and stores, kept as rows of ChemRecsBatchWork that share
 * a BatchID. ShowPickBatchNumbers drives it: it takes a snapshot of the rows, fills Lookup with
 * the inventory's batches and their stock, completes the rows from it, wires the field handlers
 * and runs the dialog. From then on a pick or typed figure goes through the OnChange handlers,
 * which work out the dependent fields, and posting or deleting a row refreshes the totals. The
 * handlers share the flag InUpdate, which keeps their own writes from setting them off again.
 * Cancelling puts the snapshot back.
 */
#include "vek/entry/panels/PickBatchNosForm.h"
#include "platform/rtl/ProgramClock.h"
#include "platform/rtl/SysUtils.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/dbDirect.h"
#include "vek/inventory/InvStock.h"
#include "vek/records/PABR.h"
#include "vek/records/PadWizGlobals.h"

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>

#include <cmath>

using namespace PickBatchNos;

namespace {

// Shows at least one digit before the decimal point and at most three after it, without trailing
// zeros: 2.5 with the unit Kg gives "2.5 Kg", and 0 gives "0 Kg".
QString Amount(double Value, const QString &Unit)
{
    return SysUtils::FormatFloat(QStringLiteral("#########0.###"), Value) + QLatin1Char(' ') + Unit;
}

} // namespace

TPickBatchNosForm::TPickBatchNosForm(int BatchID_, int ItemID_, TDateTime JobDate_, int Kind_, double Quantity_,
                                     int QtyUnitID_, int StockUnitID_, QWidget *Parent)
    : T_PickRecsForm(Parent), BatchID(BatchID_), ItemID(ItemID_), JobDate(JobDate_), Kind(Kind_), Quantity(Quantity_),
      QtyUnitID(QtyUnitID_), StockUnitID(StockUnitID_)
{
    setObjectName(QStringLiteral("PickBatchNosForm"));
    QtyUnitName = Units::GetUnitName(QtyUnitID, 0);
    StockUnitName = Units::GetUnitName(StockUnitID, 0);
    // The chemical type is read only for chemicals; for other kinds the text stays empty and the
    // two batch rules below go by the kind alone.
    QString types;
    if (Kind == InvStock::ikChemical)
        types = dbUtil::GetSQLString(QStringLiteral("SELECT ChemType FROM Consumables WHERE ConID = %1").arg(ItemID),
                                     QString(), dbUtil::CurrentDataAlias);
    BatchEntryRequired = InvStock::IsBatchNoEntryRequired(Kind, types);
    // Batches are tracked only when a batch number is both required and mandatory for the kind,
    // while locations follow the program option alone. Config must be complete before Captions is
    // called, since the titles depend on it.
    Config.BatchTracking = BatchEntryRequired && InvStock::IsBatchNoTrackingMandatory(Kind, types);
    Config.LocationTracking = ProgramOptions::Flags().InvLocationTracking;
    const TCaptions captions = Captions(Config);
    setWindowTitle(captions.Form);
    auto *title = new QLabel(captions.Title, Panel3());
    title->setObjectName(QStringLiteral("DialogTitle"));
    title->setGeometry(8, 6, 300, 18);

    auto *label = new QLabel(QStringLiteral("Total Quantity Selected :"), this);
    label->setGeometry(10, 280, 150, 18);
    stTotQty = new QLabel(this);
    stTotQty->setObjectName(QStringLiteral("stTotQty"));
    stTotQty->setGeometry(160, 280, 120, 18);
    stTotPC = new QLabel(this);
    stTotPC->setObjectName(QStringLiteral("stTotPC"));
    stTotPC->setGeometry(290, 280, 80, 18);
    auto *itemLabel = new QLabel(QStringLiteral("Total Quantity for Item :"), this);
    itemLabel->setGeometry(10, 300, 150, 18);
    lblTotQty = new QLabel(Amount(Quantity, QtyUnitName), this);
    lblTotQty->setObjectName(QStringLiteral("lblTotQty"));
    lblTotQty->setGeometry(160, 300, 120, 18);
    stInfo = new QLabel(QStringLiteral("Please Note : Expired and \"Totally Consumed\" Items are automatically removed "
                                       "from the Batch Number picklist."),
                        this);
    stInfo->setObjectName(QStringLiteral("stInfo"));
    stInfo->setWordWrap(true);
    stInfo->setGeometry(10, 320, 480, 32);
    cbShowTodaysSOH = new QCheckBox(QStringLiteral("Display stock on hand as at Today : ") +
                                        SysUtils::TodayDate().toString(QStringLiteral("d/MM/yyyy")),
                                    this);
    cbShowTodaysSOH->setObjectName(QStringLiteral("cbShowTodaysSOH"));
    cbShowTodaysSOH->setGeometry(10, 356, 400, 20);
    // Offered only when the job's day is already past. Both sides are cut to whole days, so a job
    // from earlier today does not show the box.
    cbShowTodaysSOH->setVisible(std::floor(SysUtils::Now()) > std::floor(JobDate));
    // Toggling the box rebuilds Lookup and the drop-down with stock for the other moment. Rows
    // already in the table keep the SOH they hold until a batch is picked for them again.
    connect(cbShowTodaysSOH, &QCheckBox::toggled, this, [this] { AppHooks::Guarded([this] { SetLookup(); }); });
    resize(594, 385);
    // Drops the handlers already connected to the button, so that the dialog closes only when
    // OKClick decides so.
    OK()->disconnect();
    connect(OK(), &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });

    TovTable *t = tbPickRecs();
    t->SetTableName(QStringLiteral("ChemRecsBatchWork"));
    // The rows are limited by BatchID instead, through SetPickFilter in ShowPickBatchNumbers.
    t->SetFilterByID(false);
}

TPickBatchNosForm::~TPickBatchNosForm() = default;

// Reads the item's batches from the inventory, works out the stock of each and fills both Lookup
// and the grid's drop-down from the same loop. ApplyLookupSelection, SummaryText and
// ShowPickBatchNumbers search Lookup later, so it has to run before any of them.
void TPickBatchNosForm::SetLookup()
{
    Lookup.clear();
    try {
        const TWizardData &d = WizardData();
        // Finished batches stay in the list only while an existing job is edited under one of
        // these two program flags; otherwise LookupSQL is asked to leave them out.
        const bool keepFinished = d.EditMode && (Version::Flags().UseCropOnly || Version::Flags().UseViticulture);
        std::unique_ptr<TovQuery> q =
            dbUtil::OpenQuery(LookupSQL(ItemID, Kind, JobDate, !keepFinished, Config), dbUtil::ooReRaise);
        // Dates are day numbers with the time as the fraction. A new job counts stock to the end
        // of its day: 45000.5 becomes 45000.999999, a fraction of a second before midnight. An
        // edited job counts to just before its own time, and a ticked box takes the present moment
        // over both.
        TDateTime asAt = std::floor(JobDate) + 0.999999;
        if (cbShowTodaysSOH->isVisible() && cbShowTodaysSOH->isChecked())
            asAt = SysUtils::Now();
        else if (d.EditMode)
            asAt = JobDate - 0.000001;
        // Stock is narrowed by batch or by location only where that part is tracked, and by
        // neither when the item needs no batch entry.
        int options = 0;
        if (BatchEntryRequired) {
            if (Config.BatchTracking)
                options |= InvStock::soBatch;
            if (Config.LocationTracking)
                options |= InvStock::soLocation;
        }
        QList<TDBGrid::TLookupRow> choices;
        // The query need not have these columns: a missing field gives an empty cell just as a
        // null date does.
        const auto date = [&q](const char *Name) {
            TField *f = q->FindField(QLatin1String(Name));
            return f && !f->IsNull() ? SysUtils::DateToStr(f->AsDateTime()) : QString();
        };
        for (; !q->Eof(); q->Next()) {
            TLookupRow row;
            row.BatchNo = q->FieldByName(QStringLiteral("BatchNo"))->AsString();
            row.Location = q->FieldByName(QStringLiteral("Location"))->AsString();
            row.LocID = q->FieldByName(QStringLiteral("LocID"))->AsInteger();
            // A row without a real batch number asks for stock with an empty batch text, while the
            // list shows it under the Unspecified wording.
            const QString batch = IsUnspecifiedBatch(row.BatchNo) ? QString() : row.BatchNo;
            // A LocID below 1 means no store and is passed on as -2, the same value the work
            // table's rows carry for it.
            row.SOH = InvStock::GetStockOnHand(options, AppContext::CurrentClientID, ItemID,
                                               row.LocID < 1 ? -2 : row.LocID, asAt, batch, Kind);
            row.Display = DisplayText(IsUnspecifiedBatch(row.BatchNo) ? Unspecified : row.BatchNo,
                                      row.LocID < 1 ? Unspecified : row.Location, Config);
            Lookup.append(row);
            // Keyed by batch and store: the same batch may lie in two stores.
            QStringList columns{row.Display};
            if (Config.BatchTracking)
                columns << date("ExpieryDate") << date("ManufactureDate");
            // Unknown stock must not be shown as a figure, so it reads N/A.
            columns << (IsUnknownStock(row.SOH) ? QStringLiteral("N/A") : Amount(row.SOH, StockUnitName));
            choices.append(
                {{IsUnspecifiedBatch(row.BatchNo) ? Unspecified : row.BatchNo, row.LocID < 1 ? -2 : row.LocID},
                 columns});
        }
        // The titles must match the order and number of the cells in each choice: the two date
        // columns are there only with batch tracking, in both places.
        QStringList titles{TDBGrid::TitleText(Captions(Config).Column)};
        if (Config.BatchTracking)
            titles << QStringLiteral("Date of Expiry") << QStringLiteral("Date of Manufacture");
        titles << QStringLiteral("Stock On Hand");
        // A pick in the display column also fills BatchNo and LocID from the choice's key, in the
        // order named here. ApplyLookupSelection relies on this to tell apart rows that show the
        // same text.
        TheGrid()->SetLookupCombo(QStringLiteral("BatchNoAndLocationDisplay"), QStringLiteral("BatchNo;LocID"), titles,
                                  choices);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TPickBatchNosForm.SetLookupSQL()"));
    }
}

// Sets up which fields show and under what titles, and attaches the handlers that keep the figures
// in step. ShowPickBatchNumbers calls it only after its own loop has posted the rows, as the
// handlers would otherwise run for each of them.
void TPickBatchNosForm::WireFields()
{
    TovTable *t = tbPickRecs();
    // All fields are hidden first, so the ones listed below are the only ones in the grid.
    for (int i = 0; i < t->Fields().Count(); ++i)
        t->Fields()[i]->SetVisible(false);
    const struct {
        const char *Name, *Title;
        int Width;
    } shown[] = {{"BatchNoAndLocationDisplay", "", 30},
                 {"SOH", "Stock On~Hand", 12},
                 {"Quantity", "Quantity ", 19},
                 {"BatchPC", "Quantity~%", 12},
                 {"NewSOH", "New Stock~Level", 12}};
    for (const auto &s : shown) {
        TField *f = t->FieldByName(QLatin1String(s.Name));
        f->SetVisible(true);
        // An empty title stands for the column caption that depends on what is tracked.
        f->SetDisplayLabel(*s.Title ? QLatin1String(s.Title) : Captions(Config).Column);
        f->SetDisplayWidth(s.Width);
    }
    t->FieldByName(QStringLiteral("BatchPC"))->SetDisplayFormat(QStringLiteral("###.##"));
    if (SeedDetails()) {
        // The seed's own details take the percentage's place and part of the display column.
        t->FieldByName(QStringLiteral("BatchPC"))->SetVisible(false);
        t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->SetDisplayWidth(16);
        const struct {
            const char *Name, *Title;
            int Width;
        } seed[] = {{"SeedCount", "Seed Count~(Seeds/Kg)", 12},
                    {"Germination", "Germination~%", 12},
                    {"VarietyCode", "Variety~Code", 8},
                    {"ReleaseStatus", "Release~Status", 8}};
        for (const auto &s : seed) {
            TField *f = t->FieldByName(QLatin1String(s.Name));
            f->SetVisible(true);
            f->SetDisplayLabel(QLatin1String(s.Title));
            f->SetDisplayWidth(s.Width);
        }
        t->FieldByName(QStringLiteral("SeedCount"))->SetDisplayFormat(QStringLiteral("#.#"));
        // Typed as the code is kept: upper case, at most four characters.
        t->FieldByName(QStringLiteral("VarietyCode"))->OnSetText = [](TField *Field, const QString &Text) {
            // Spaces at the ends go before the cut, so they take none of the four places: " ab123
            // " is kept as "AB12".
            Field->SetAsString(SysUtils::LeftChars(Text.trimmed().toUpper(), 4));
        };
        TheGrid()->SetPickList(QStringLiteral("ReleaseStatus"), {{QStringLiteral("P1"), QStringLiteral("P1")},
                                                                 {QStringLiteral("P2"), QStringLiteral("P2")},
                                                                 {QStringLiteral("P3"), QStringLiteral("P3")}});
    }
    // Only the shown text carries the unit; the text for editing stays a plain number, so it can
    // be read back as one.
    t->FieldByName(QStringLiteral("Quantity"))->OnGetText = [this](TField *Field, QString &Text, bool Display) {
        Text = Display ? Amount(Field->AsFloat(), QtyUnitName) : Field->AsString();
    };
    t->FieldByName(QStringLiteral("SOH"))->SetReadOnly(true);
    t->FieldByName(QStringLiteral("NewSOH"))->SetReadOnly(true);
    // Serves both SOH and NewSOH, but tests SOH for either: without known stock the level after
    // use is unknown too, and both cells read N/A.
    const auto stock = [this](TField *Field, QString &Text, bool) {
        const double soh = tbPickRecs()->FieldByName(QStringLiteral("SOH"))->AsFloat();
        Text = IsUnknownStock(soh) ? QStringLiteral("N/A") : Amount(Field->AsFloat(), StockUnitName);
    };
    t->FieldByName(QStringLiteral("SOH"))->OnGetText = stock;
    t->FieldByName(QStringLiteral("NewSOH"))->OnGetText = stock;
    t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->OnChange = [this](TField *) {
        // Writes made by the handlers themselves are passed over here; without the test,
        // ApplyLookupSelection would call itself through its own write to this field.
        if (!InUpdate)
            ApplyLookupSelection();
    };
    t->FieldByName(QStringLiteral("Quantity"))->OnChange = [this](TField *) {
        if (InUpdate)
            return;
        InUpdate = true;
        TovTable *r = tbPickRecs();
        const double q = r->FieldByName(QStringLiteral("Quantity"))->AsFloat();
        // Quantity and percentage each set the other, with InUpdate stopping the echo. For a total
        // of 200, typing 50 gives 50 / 200 * 100 = 25 percent. A total of 0 gives 0 percent rather
        // than a division by zero.
        r->FieldByName(QStringLiteral("BatchPC"))->SetAsFloat(Quantity == 0 ? 0 : q / Quantity * 100);
        UpdateNewStockLevel();
        InUpdate = false;
    };
    t->FieldByName(QStringLiteral("BatchPC"))->OnChange = [this](TField *) {
        if (InUpdate)
            return;
        InUpdate = true;
        TovTable *r = tbPickRecs();
        // The same sum the other way round: 25 percent of a total of 200 sets the quantity to 50.
        r->FieldByName(QStringLiteral("Quantity"))
            ->SetAsFloat(r->FieldByName(QStringLiteral("BatchPC"))->AsFloat() / 100 * Quantity);
        UpdateNewStockLevel();
        InUpdate = false;
    };
    // Starts a row without batch, store or known stock and proposes its share. InUpdate is set for
    // the whole of it, so filling in the quantity and percentage does not trigger their handlers.
    t->OnNewRecord = [this](TDataSet *DataSet) {
        if (InUpdate)
            return;
        InUpdate = true;
        DataSet->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(BatchID);
        DataSet->FieldByName(QStringLiteral("BatchNo"))->SetAsString(Unspecified);
        DataSet->FieldByName(QStringLiteral("LocID"))->SetAsInteger(-2);
        DataSet->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))
            ->SetAsString(DisplayText(Unspecified, Unspecified, Config));
        dbUtil::ForceFieldValue(DataSet->FieldByName(QStringLiteral("SOH")), UnknownStockOnHand, nullptr);
        // The proposal builds on TotalQty and TotalPC as UpdateTotals last left them, which is why
        // posting and deleting a row must refresh them before the next row is made.
        const TProposal p = ProposeNewRow(Quantity, TotalQty, TotalPC);
        DataSet->FieldByName(QStringLiteral("Quantity"))->SetAsFloat(p.Quantity);
        DataSet->FieldByName(QStringLiteral("BatchPC"))->SetAsFloat(p.BatchPC);
        InUpdate = false;
    };
    // The order matters: the variety code is checked first, then batch and store are brought to
    // their stored form, and only then is the row tested for missing parts. EAbort stops the post
    // and leaves the row in edit.
    t->BeforePost = [this](TDataSet *DataSet) {
        if (!ValidateVarietyCode())
            throw EAbort();
        InUpdate = true;
        TField *batch = DataSet->FieldByName(QStringLiteral("BatchNo"));
        TField *location = DataSet->FieldByName(QStringLiteral("LocID"));
        // A part that is missing or not tracked is stored in one form only, Unspecified for the
        // batch and -2 for the store.
        if (IsUnspecifiedBatch(batch->AsString()) || !Config.BatchTracking)
            batch->SetAsString(Unspecified);
        if (location->AsInteger() < 1 || !Config.LocationTracking)
            location->SetAsInteger(-2);
        InUpdate = false;
        // An actual's row lacking what is tracked is incomplete: the user decides.
        if (!PABR::IsActualsEntry())
            return;
        const bool batchMissing = Config.BatchTracking && IsUnspecifiedBatch(batch->AsString());
        const bool locationMissing = Config.LocationTracking && location->AsInteger() < 1;
        // Any answer but Yes stops the post. Only parts that are tracked can be missing, so the
        // question does not come up where nothing is tracked.
        if ((batchMissing || locationMissing) &&
            VekMessage::AskYesNoNoDefault(windowTitle(), QStringLiteral("Please Note"), IncompleteQuestion(Config),
                                          VekMessage::mkNote, VekMessage::taCenter) != VekMessage::mrYes)
            throw EAbort();
    };
    // The totals are summed from the table, so they can change only once a row has been posted or
    // deleted.
    t->AfterPost = [this](TDataSet *) { UpdateTotals(); };
    t->AfterDelete = [this](TDataSet *) { UpdateTotals(); };
    Global::SetGridColumnsFromFields(t, TheGrid());
}

// Turns the text of the display column into batch, store and stock for the current row, whether it
// was picked from the list or typed. It searches Lookup, writes the fields with InUpdate set and
// then refreshes the new stock level and the totals.
void TPickBatchNosForm::ApplyLookupSelection()
{
    TovTable *t = tbPickRecs();
    InUpdate = true;
    if (!Global::IsEditOrInsert(t))
        t->Edit();
    // The text is read before anything is written, since the display field itself is rewritten
    // further down.
    const QString shown = t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->AsString();
    // The row chosen in the drop-down, by its batch and store; typed text by its display text.
    const QString batchKey = t->FieldByName(QStringLiteral("BatchNo"))->AsString();
    const int locKey = t->FieldByName(QStringLiteral("LocID"))->AsInteger();
    const TLookupRow *found = nullptr;
    for (const TLookupRow &row : Lookup)
        if (row.Display == shown && row.BatchNo == batchKey && (row.LocID < 1 ? -2 : row.LocID) == locKey)
            found = &row;
    // Falls back to the first row with the same text when batch and store did not match, as
    // happens with typed text, where the key fields still belong to the former choice.
    for (const TLookupRow &row : Lookup)
        if (!found && row.Display == shown)
            found = &row;
    QString batch = Unspecified, location = Unspecified;
    int locID = -2;
    if (found) {
        batch = found->BatchNo;
        if (found->LocID > 0 && Config.LocationTracking) {
            locID = found->LocID;
            location = found->Location;
        }
    } else {
        // A typed batch that the inventory does not hold: the text before " / ", no store, stock unknown.
        const qsizetype cut = shown.indexOf(QStringLiteral(" / "));
        // Typing "A7 / North" when the list has no such entry gives the batch "A7": the text is
        // cut at position 2, the store stays -2 and the stock is unknown. Text without the
        // separator is taken whole.
        batch = cut < 0 ? shown : shown.left(cut);
    }
    // Typed text stands only where nothing is tracked.
    const bool freeText = !Config.BatchTracking && !Config.LocationTracking;
    // With only locations tracked a batch number has no place in the row, so even one found in the
    // list is replaced by Unspecified.
    if (IsUnspecifiedBatch(batch) || (!freeText && !Config.BatchTracking))
        batch = Unspecified;
    t->FieldByName(QStringLiteral("BatchNo"))->SetAsString(batch);
    t->FieldByName(QStringLiteral("LocID"))->SetAsInteger(locID);
    t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))->SetAsString(DisplayText(batch, location, Config));
    // SOH is read-only in the grid, so the value goes in through ForceFieldValue.
    dbUtil::ForceFieldValue(t->FieldByName(QStringLiteral("SOH")), found ? found->SOH : UnknownStockOnHand, nullptr);
    UpdateNewStockLevel();
    InUpdate = false;
    // Must come after InUpdate is cleared, as UpdateTotals returns at once while it is set.
    UpdateTotals();
}

// Works out the stock left after the row's quantity. The quantity is in the job's unit and the
// stock in the item's, so it is converted first: 1500 Kg out of 4 tonnes leaves 4 - 1.5 = 2.5.
// Nothing keeps the result from going below zero, and unknown stock stays unknown.
void TPickBatchNosForm::UpdateNewStockLevel()
{
    TovTable *t = tbPickRecs();
    // Writing a field needs the row in edit or insert, so in any other state nothing is done.
    if (!Global::IsEditOrInsert(t))
        return;
    const double soh = t->FieldByName(QStringLiteral("SOH"))->AsFloat();
    double used = t->FieldByName(QStringLiteral("Quantity"))->AsFloat();
    try {
        used = Units::UnitConvert(QtyUnitID, StockUnitID, used);
    } catch (const std::exception &) {
    }
    dbUtil::ForceFieldValue(t->FieldByName(QStringLiteral("NewSOH")),
                            IsUnknownStock(soh) ? UnknownStockOnHand : soh - used, nullptr);
}

// Sums all rows of this BatchID in the work table and shows the result in the two labels, red
// where it misses the target. TotalQty and TotalPC also feed the proposal for a new row and the
// question in OKClick.
void TPickBatchNosForm::UpdateTotals()
{
    if (InUpdate)
        return;
    TotalQty = 0;
    TotalPC = 0;
    std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT Sum(Quantity), Sum(BatchPC) FROM ChemRecsBatchWork WHERE BatchID = %1").arg(BatchID),
        dbUtil::ooReRaise);
    if (!rows->Eof()) {
        TotalQty = rows->Fields()[0]->AsFloat();
        TotalPC = rows->Fields()[1]->AsFloat();
    }
    // The small tolerance takes up rounding in the floating-point sums, not real gaps: three rows
    // of 33.33 percent make 99.99 and show red.
    const bool qtyOk = std::fabs(TotalQty - Quantity) <= 0.000001, pcOk = std::fabs(TotalPC - 100) <= 0.000001;
    stTotQty->setText(Amount(TotalQty, QtyUnitName) + QLatin1Char(' '));
    stTotQty->setStyleSheet(qtyOk ? QString() : QStringLiteral("color: red"));
    stTotPC->setText(SysUtils::FormatFloat(QStringLiteral("#########0.##"), TotalPC) + QStringLiteral("% "));
    stTotPC->setStyleSheet(pcOk ? QString() : QStringLiteral("color: red"));
}

// True only for seed, and only under one company setting. It decides both the extra columns and
// the variety code check, so the two stay together.
bool TPickBatchNosForm::SeedDetails() const
{
    return Kind == InvStock::ikSeed && CompanySettings::IsOrbanvale();
}

// Returns true when the row may be posted. An empty code passes, as does any row without the seed
// details; a code of the wrong form shows a note, moves the grid to the cell and returns false, on
// which BeforePost aborts.
bool TPickBatchNosForm::ValidateVarietyCode()
{
    if (!SeedDetails())
        return true;
    const QString code = tbPickRecs()->FieldByName(QStringLiteral("VarietyCode"))->AsString().trimmed();
    if (code.isEmpty() || dbDirect::MatchesCodePattern(code, QStringLiteral("AA99")))
        return true;
    VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Please Note"),
                               QStringLiteral("Invalid Variety Code format.") + QStringLiteral("\n\n") +
                                   QStringLiteral("Format should be %1").arg(QStringLiteral("AA99")),
                               VekMessage::mkNote, VekMessage::taCenter);
    // Back to the code for the user to mend.
    for (int c = 0; c < TheGrid()->ColumnCount(); ++c)
        if (TheGrid()->ColumnField(c)->FieldName() == QLatin1String("VarietyCode") && TheGrid()->model())
            TheGrid()->setCurrentIndex(TheGrid()->model()->index(std::max(0, tbPickRecs()->RecNo() - 1), c));
    return false;
}

// Closes the dialog only when the row in edit could be posted and the totals either agree or are
// accepted by the user.
void TPickBatchNosForm::OKClick()
{
    TovTable *t = tbPickRecs();
    // A row that fails to post, for instance because BeforePost aborted, keeps the dialog open
    // with the row as typed.
    if (Global::IsEditOrInsert(t) && !Global::PostIfEditing(t))
        return;
    UpdateTotals();
    // Without the inventory option, or with no rows at all, the totals are not questioned and the
    // dialog is accepted.
    if (!ProgramOptions::Flags().Inventory || t->IsEmpty()) {
        done(1);
        return;
    }
    // An empty text means there is nothing to ask. Otherwise only Yes closes the dialog; No and
    // Cancel both go back to the rows. The result 1 is QDialog::Accepted, which
    // ShowPickBatchNumbers tests for.
    const QString question = TotalsQuestion(Quantity, TotalQty, TotalPC, QtyUnitName);
    if (question.isEmpty() ||
        VekMessage::AskYesNoCancelNoDefault(windowTitle(), QStringLiteral("Please Note"), question, VekMessage::mkNote,
                                            VekMessage::taCenter) == VekMessage::mrYes)
        done(1);
}

// Reads the rows back from the work table rather than the grid, so it describes what is stored.
// Store names come from Lookup; a row without a store, or with one that Lookup lacks, keeps an
// empty name.
QString TPickBatchNosForm::SummaryText() const
{
    std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQueryEx(
        QStringLiteral("SELECT BatchNo, LocID FROM ChemRecsBatchWork WHERE BatchID = %1").arg(BatchID),
        dbUtil::ooReRaise);
    QList<TPickedRow> picked;
    for (; !rows->Eof(); rows->Next()) {
        TPickedRow row{rows->Fields()[0]->AsString(), QString(), rows->Fields()[1]->AsInteger()};
        for (const TLookupRow &l : Lookup)
            if (l.LocID == row.LocID && row.LocID > 0)
                row.Location = l.Location;
        picked.append(row);
    }
    return PickBatchNos::SummaryText(picked, Config);
}

namespace PickBatchNos {

// Returns true when the user accepts, with Text set to the summary of the picked rows. On cancel
// it returns false, the rows are as before and Text is empty, since it is cleared at the start.
bool ShowPickBatchNumbers(int BatchID, int ItemID, QString &Text, TDateTime JobDate, int Kind, double Quantity,
                          int QtyUnitID, int StockUnitID)
{
    Text.clear();
    TPickBatchNosForm form(BatchID, ItemID, JobDate, Kind, Quantity, QtyUnitID, StockUnitID);
    const QString where = QStringLiteral("BatchID = %1").arg(BatchID);
    // The snapshot must be taken before MarkUnspecified and the loop below alter the rows;
    // otherwise a cancel would bring back the altered ones.
    form.TakeSnapShot(QStringLiteral("ChemRecsBatchWork"), where);
    MarkUnspecified();
    // Lookup has to be filled before the loop, which takes store names and stock from it.
    form.SetLookup();
    form.SetPickFilter(where);
    // Rows are shown as the inventory names them.
    TovTable *t = form.tbPickRecs();
    for (t->First(); !t->Eof(); t->Next()) {
        t->Edit();
        const QString batch = t->FieldByName(QStringLiteral("BatchNo"))->AsString();
        const int loc = t->FieldByName(QStringLiteral("LocID"))->AsInteger();
        QString location = Unspecified;
        double soh = UnknownStockOnHand;
        for (const auto &l : form.Lookup) {
            if (loc > 0 && l.LocID == loc)
                location = l.Location;
            // A part that is not tracked does not have to match. With only batches tracked, "ab1"
            // finds the stock of "AB1" whatever the store; with nothing tracked the stock stays
            // unknown.
            const bool sameBatch = !form.Config.BatchTracking || l.BatchNo.compare(batch, Qt::CaseInsensitive) == 0;
            const bool sameLocation = !form.Config.LocationTracking || l.LocID == (loc > 0 ? loc : -2);
            if (sameBatch && sameLocation && (form.Config.BatchTracking || form.Config.LocationTracking))
                soh = l.SOH;
        }
        t->FieldByName(QStringLiteral("BatchNoAndLocationDisplay"))
            ->SetAsString(DisplayText(IsUnspecifiedBatch(batch) ? Unspecified : batch, location, form.Config));
        // SOH and NewSOH are made read-only only later, in WireFields, so they can be set directly
        // here.
        t->FieldByName(QStringLiteral("SOH"))->SetValue(soh);
        t->FieldByName(QStringLiteral("NewSOH"))
            ->SetValue(IsUnknownStock(soh) ? UnknownStockOnHand
                                           : soh - t->FieldByName(QStringLiteral("Quantity"))->AsFloat());
        t->Post();
    }
    t->First();
    // Wired after the rows are shown, so showing them asks nothing.
    form.WireFields();
    // No row has been posted since the handlers were attached, so the first totals need a call of
    // their own.
    form.UpdateTotals();
    const bool ok = form.exec() == QDialog::Accepted;
    if (!ok) {
        form.RestoreSnapShot(QStringLiteral("ChemRecsBatchWork"), where);
        return false;
    }
    // The table is closed while ClearUnspecified works on the rows and opened again to read the
    // result. The summary comes last, so that it is made from the rows as they are finally stored.
    form.tbPickRecs()->Close();
    ClearUnspecified();
    form.tbPickRecs()->Open();
    Text = form.SummaryText();
    return true;
}

} // namespace PickBatchNos
