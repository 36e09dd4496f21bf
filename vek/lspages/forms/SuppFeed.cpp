/*
 * Runs the wizard page on which feeds are entered line by line in a work table and then posted for
 * the chosen mobs. Field handlers wired to the query turn a typed rate, quantity or cost into the
 * line's other figures through the LSTreatments rules, and the Updating flag stops one rule's
 * writes from starting another. PanelNew prepares or loads the table, PanelEntry refreshes title
 * and columns, PanelExit checks batches and SaveRecords posts. The shared LSWizardData carries
 * LoadState, 0 while an edited job is read back and 2 once it is ready, and the handlers depend on
 * it to leave stored values alone.
 */
#include "vek/lspages/forms/SuppFeed.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillMixes.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/MixStore.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/entry/panels/PickLabour.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/lists/forms/fmLSConsum.h"
#include "vek/livestock/forms/LSActivitiesSetup.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lspages/LSSuppFeeds.h"
#include "vek/lspages/forms/PickListItems.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using LSPickListItems::IDOfName;
using LSPickListItems::PickItems;

namespace {

constexpr int kFeedingPage = 117;

TField *Field(TDataSet *D, const char *Name)
{
    return D->FieldByName(QLatin1String(Name));
}

// True between the points where PanelNew sets LoadState to 0 and to 2, and for an edited job only.
// A new job is never loading, whatever its LoadState holds.
bool Loading()
{
    return LSWizardData().IsEdit && LSWizardData().LoadState == 0;
}

// Asked for at each use and not kept by the page, because the list depends on whether the job is
// being edited and can grow through the page's own menu.
LSLookups::TLookupItems Feeds()
{
    return LSSuppFeeds::FeedItems(dBLists::GetFeedingActivityID(), LSWizardData().IsEdit,
                                  CompanySettings::IsPemberlo());
}

LSLookups::TLookupItems Methods()
{
    return LSTreatments::MethodItems(dBLists::GetFeedingActivityID());
}

} // namespace

TSuppFeedForm::TSuppFeedForm(QWidget *Parent) : TMultiPanelForm(kFeedingPage, LSTreatments::WorkTable, Parent)
{
    setObjectName(QStringLiteral("SuppFeedForm"));
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), ovWizardPanel1);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->hide();
    Body->addWidget(stOnlyView);
    NewConsumable = ToolsMenu->addAction(QStringLiteral("New Consumable..."));
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    NewMethod1 = ToolsMenu->addAction(QStringLiteral("New Method..."));
    NewMethod1->setObjectName(QStringLiteral("NewMethod1"));
    Consumables1 = ToolsMenu->addAction(QStringLiteral("Consumables..."));
    Consumables1->setObjectName(QStringLiteral("Consumables1"));
    // The page shows no total.
    TotCostHa->hide();
    PlaceEntryGrid();
    // AttachFields has to come first: WireFields looks up CPH by name, and that field exists only
    // once it has been attached.
    AttachFields();
    WireFields();
    connect(NewConsumable, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // An emptied feed or method cell leaves Updating set, see ConsumableChange. It is
            // cleared here so that the handlers answer again after the dialog. A result of -1
            // leaves the pick list as it was.
            Updating = false;
            if (fmLSConsum::AddLivestockConsumable() != -1)
                FillConsumableList();
        });
    });
    connect(NewMethod1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            Updating = false;
            if (LSActivitiesSetup::AddActivityMethod(dBLists::GetFeedingActivityID()) != -1)
                FillMethodList();
        });
    });
    connect(Consumables1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The feeds' page, no item chosen.
            ListsSetup::ShowConsumablesList(6, -1, 5);
            RevalidateEntryRows();
        });
    });
    // Only the Labour column answers a double click; on other columns, or where no field belongs
    // to the column, nothing is opened.
    connect(Selections, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &Index) {
        TField *f = Selections->ColumnField(Index.column());
        if (f && f->FieldName() == QLatin1String("Labour"))
            AppHooks::Guarded([this] { LabourDlgCustomDlg(); });
    });
    // The finish test and the enabled state of the buttons come from the same function, so they
    // cannot disagree.
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = UpdateWizardButtons(); };
    // The capture copies the panel's earlier handler before the assignment replaces it. That
    // handler runs first and the buttons are set afterwards, so this page's choice is the one that
    // stands.
    ovWizardPanel1->OnActivate = [this, activate = ovWizardPanel1->OnActivate](QObject *Sender) {
        if (activate)
            activate(Sender);
        UpdateWizardButtons();
    };
}

TSuppFeedForm::~TSuppFeedForm()
{
    FreeControls();
}

// The label itself holds the view-only state; there is no separate flag. isHidden is asked and not
// isVisible, because isVisible is also false while a parent is not shown, which would make a page
// that is not on screen look editable.
bool TSuppFeedForm::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

// Can be called repeatedly: the old connections from this signal to the page are dropped first, so
// one handler remains. A new selection model would need a new call.
void TSuppFeedForm::WatchCurrentCell()
{
    // In place of the base's rule for read-only columns, which would pass the worked cost per head on to the next
    // row: that column moves back to the feed cost, any other read-only column as the base does.
    disconnect(Selections->selectionModel(), &QItemSelectionModel::currentChanged, this, nullptr);
    connect(Selections->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &Current, const QModelIndex &Previous) {
                // A move up or down within a column is left alone; the skipping applies only when
                // the column changes.
                if (!Current.isValid() || Current.column() == Previous.column())
                    return;
                if (!SkipCostPerHeadColumn())
                    Global::SelectNextEditableGridField(Selections, nullptr, BackwardNav, false);
                // Leaving the cell ends the quiet state that an emptied feed or method name set.
                Updating = false;
                UpdateWizardButtons();
            });
}

// Returns false when there is no current cell, when the cell is in another column, or when the
// grid shows no TtlCst column. The caller then applies the ordinary rule for read-only columns.
bool TSuppFeedForm::SkipCostPerHeadColumn()
{
    const QModelIndex current = Selections->currentIndex();
    TField *f = current.isValid() ? Selections->ColumnField(current.column()) : nullptr;
    if (!f || f->FieldName() != QLatin1String("CPH"))
        return false;
    for (int c = 0; c < Selections->model()->columnCount(); ++c)
        if (TField *t = Selections->ColumnField(c); t && t->FieldName() == QLatin1String("TtlCst")) {
            // This raises currentChanged again before it returns. The nested call finds TtlCst and
            // not CPH, so it goes no further round.
            Selections->setCurrentIndex(Selections->model()->index(current.row(), c));
            return true;
        }
    return false;
}

// Replaces the query's own fields by attached ones, so that a calculated field can stand beside
// them. Type, name and size are copied out before Close, and the new fields are attached while the
// query is closed.
void TSuppFeedForm::AttachFields()
{
    // The work table's fields with the worked cost per head beside them.
    TovQuery *q = NewRecs.get();
    struct TDesc {
        TFieldType Type;
        QString Name;
        int Size;
    };
    QList<TDesc> defs;
    for (int i = 0; i < q->Fields().Count(); ++i)
        defs.append({q->Fields()[i]->DataType(), q->Fields()[i]->FieldName(), q->Fields()[i]->Size()});
    q->Close();
    // An auto-increment column is attached as a plain integer; other types are kept as they are.
    for (const TDesc &d : defs)
        TField::Attach(CreateFieldOfType(d.Type == ftAutoInc ? ftInteger : d.Type, d.Name, d.Size), q);
    TField::Attach(std::make_unique<TFloatField>(QStringLiteral("CPH")), q)->SetFieldKind(fkCalculated);
    q->OnCalcFields = [](TDataSet *D) {
        // Feed cost over the head count: a TtlCst of 250.00 for 100 head shows 2.50. The Labour
        // field does not enter this formula.
        Field(D, "CPH")->SetAsFloat(Global::SafeDivide(Field(D, "TtlCst")->AsFloat(), LSWizardData().TotalTally));
    };
    q->Open();
}

// Runs in the constructor and again in PanelNew once the work table has been emptied and reopened.
// It needs the fields from AttachFields and ends by building the grid columns from them, so titles
// and widths must be set before that last step.
void TSuppFeedForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    ShowEntryFields({{"Consumable", QStringLiteral("Consumable")},
                     {"Method", QStringLiteral("Method")},
                     {"RateHd", QStringLiteral("Rate~Per~Head")},
                     {"TotUnits", QStringLiteral("Total~Quantity")},
                     {"Cost", QStringLiteral("Cost~per~Unit")},
                     {"BatchNo", QStringLiteral("Batch # and~Location")},
                     {"Labour", QStringLiteral("Total~Labour~Cost")},
                     {"TtlCst", QStringLiteral("Total~Feed~Cost")},
                     {"CPH", QStringLiteral("Cost~Per~Head")}});
    for (const auto &[name, width] : QList<std::pair<const char *, int>>{{"Consumable", 20},
                                                                         {"Method", 14},
                                                                         {"RateHd", 12},
                                                                         {"TotUnits", 12},
                                                                         {"Cost", 12},
                                                                         {"BatchNo", 15},
                                                                         {"Labour", 10},
                                                                         {"TtlCst", 11},
                                                                         {"CPH", 8}})
        Field(q, name)->SetDisplayWidth(width);
    Field(q, "CPH")->SetReadOnly(true);
    // The unit name is added for display only, so the cell editor gets a bare number: 2.5 with a
    // unit called kg shows as "2.5 kg" and is edited as "2.5". A unit of 0 or less adds nothing.
    for (const auto &[name, unitField] :
         QList<std::pair<const char *, const char *>>{{"RateHd", "ApplUnits"}, {"TotUnits", "PurchUnits"}})
        Field(q, name)->OnGetText = [q, unitField](TField *Sender, QString &Text, bool Display) {
            Text = SysUtils::FormatFloat(QStringLiteral("#########0.#"), Sender->AsFloat());
            if (!Display)
                return;
            if (const int unit = Field(q, unitField)->AsInteger(); unit > 0)
                Text += QLatin1Char(' ') + Units::GetUnitName(unit, Units::unShort);
        };
    Field(q, "Cost")->OnGetText = [q](TField *Sender, QString &Text, bool Display) {
        if (!Display) {
            Text = SysUtils::Format(QStringLiteral("%.2f"), {Sender->AsFloat()});
            return;
        }
        // The price is per purchase unit, so that unit's name follows the slash. Without a unit
        // the text ends at the slash.
        const int unit = Field(q, "PurchUnits")->AsInteger();
        Text = SysUtils::Format(QStringLiteral("%m/%s"),
                                {Sender->AsFloat(), unit > 0 ? Units::GetUnitName(unit, Units::unShort) : QString()});
    };
    for (const char *name : {"Labour", "TtlCst", "CostPerHead", "CPH"})
        Field(q, name)->OnGetText = [](TField *Sender, QString &Text, bool Display) {
            Text = Display ? SysUtils::Format(QStringLiteral("%m"), {Sender->AsFloat()})
                           : SysUtils::Format(QStringLiteral("%.2f"), {Sender->AsFloat()});
        };
    // Read when a rule runs, not when it is wired, so a tally changed on the mob selection page is
    // used by the next calculation.
    const auto total = [] { return LSWizardData().TotalTally; };
    // Connects a typed field to its rule. While Updating is set the change came from the page's
    // own writes and is ignored.
    const auto on = [this, q](const char *Name, std::function<void()> Step) {
        Field(q, Name)->OnChange = [this, Step](TField *) {
            if (!Updating)
                Rule(Step);
        };
    };
    on("RateHd", [q, total] { LSTreatments::RateRule(*q, total()); });
    on("TotUnits", [q, total] { LSTreatments::TotUnitsRule(*q, total()); });
    on("Cost", [q] { LSTreatments::CostRule(*q); });
    on("Labour", [q, total] { LSTreatments::LabourRule(*q, total()); });
    on("TtlCst", [q] { LSTreatments::TtlCstRule(*q); });
    // The labour per head is kept from the line's labour, never typed.
    Field(q, "CostPerHead")->OnChange = nullptr;
    // These two are wired directly and not through the helper above, because an emptied name has
    // to be dealt with even before Updating is tested.
    Field(q, "Consumable")->OnChange = [this](TField *) { ConsumableChange(); };
    Field(q, "Method")->OnChange = [this](TField *) { MethodChange(); };
    q->OnNewRecord = [previous = q->OnNewRecord, this](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        // While a job is read back its lines bring their own keys; new ones here would part them
        // from their stored labour and batch rows.
        if (Loading())
            return;
        // Keeps the starting rate of 1 from running RateRule on a line that has no feed yet. The
        // guard clears the flag even if drawing a key throws.
        Updating = true;
        const auto done = qScopeGuard([this] { Updating = false; });
        Field(DataSet, "ActivityID")->SetAsInteger(LSSuppFeeds::kFeedLineActivity);
        // The labour picker is opened with MobRecsKey and the batch picker with BatchID, so both
        // keys are drawn as the line begins and not when it is posted.
        Field(DataSet, "MobRecsKey")->SetAsInteger(Formulae::GetNextPrimaryID());
        Field(DataSet, "RateHd")->SetAsFloat(1);
        Field(DataSet, "BatchID")->SetAsInteger(Formulae::GetNextPrimaryID());
        Field(DataSet, "MethodID")->SetAsInteger(0);
    };
    // A line without a feed is dropped without a word.
    q->BeforePost = [](TDataSet *DataSet) {
        TLSWizardData &w = LSWizardData();
        if (w.IsEdit && w.LoadState == 2)
            w.JobChanged = true;
        // At LoadState 2 a line needs both a ConID and a feed name; in other states the ConID is
        // enough. With ConID 12 and an empty name, a line is dropped at 2 and posted at 0.
        const bool named = !Field(DataSet, "Consumable")->AsString().isEmpty() || w.LoadState != 2;
        if (Field(DataSet, "ConID")->AsInteger() <= 0 || !named) {
            // Cancel discards the line and EAbort then stops the Post that called this handler;
            // Cancel alone would let that Post carry on.
            DataSet->Cancel();
            throw EAbort();
        }
    };
    Global::SetGridColumnsFromFields(q, Selections);
    WatchCurrentCell();
}

void TSuppFeedForm::FillConsumableList()
{
    Selections->SetPickList(QStringLiteral("Consumable"), PickItems(Feeds(), true));
}

void TSuppFeedForm::FillMethodList()
{
    Selections->SetPickList(QStringLiteral("Method"), PickItems(Methods(), true));
}

// Matches lines to the lists by ID and writes the name back, so a renamed feed shows its new name.
// PanelNew also uses it after loading a job. It ends on the first line, not on the one the user
// was at.
void TSuppFeedForm::RevalidateEntryRows()
{
    Updating = false;
    TovQuery *q = NewRecs.get();
    Global::PostIfEditing(q);
    if (q->IsEmpty()) {
        UpdateWizardButtons();
        return;
    }
    FillConsumableList();
    FillMethodList();
    const LSLookups::TLookupItems feeds = Feeds(), methods = Methods();
    // An ID that is no longer listed becomes -1 and its name empty; a listed one keeps its ID and
    // takes the list's text. For example, ConID 12 missing from the feeds leaves -1 and a blank
    // cell.
    const auto check = [q](const LSLookups::TLookupItems &Items, const char *IDField, const char *NameField) {
        TField *id = Field(q, IDField);
        TField *name = Field(q, NameField);
        const auto found = std::find_if(Items.begin(), Items.end(),
                                        [&](const LSLookups::TLookupItem &I) { return I.ID.toInt() == id->AsInteger(); });
        if (found == Items.end()) {
            id->SetAsInteger(-1);
            name->SetAsString(QString());
        } else {
            name->SetAsString(found->Text);
        }
    };
    for (q->First(); !q->Eof(); q->Next()) {
        q->Edit();
        // Without the flag, writing the feed name would run ConsumableChange, which clears the
        // costs and puts the rate back to 1.
        Updating = true;
        const auto done = qScopeGuard([this] { Updating = false; });
        check(feeds, "ConID", "Consumable");
        // Comes after the feed check, so the units are loaded for the ConID that check has
        // settled. A view-only page keeps the units it has.
        if (!ViewOnly())
            LSSuppFeeds::LoadConsumableUnits(*q, Loading());
        check(methods, "MethodID", "Method");
        // The post's own rule would drop a line whose feed is gone: it stays, to be chosen again.
        const auto before = q->BeforePost;
        q->BeforePost = nullptr;
        // Puts the handler back even when the Post throws; otherwise later lines without a feed
        // would no longer be dropped.
        const auto restore = qScopeGuard([q, before] { q->BeforePost = before; });
        q->Post();
    }
    q->First();
    UpdateWizardButtons();
}

// The steps write fields that have change handlers of their own. Those handlers see Updating and
// do nothing, so a rule is not started again by its own results.
void TSuppFeedForm::Rule(const std::function<void()> &Step)
{
    RunGuarded(Updating, Step);
}

std::unique_ptr<TovQuery> TSuppFeedForm::CreateMixQuery() const
{
    return ListFillMixQueries::CreateMixQuery(QStringLiteral("SuppFeedMixes"));
}

void TSuppFeedForm::MixesSubMenuClick(QAction *Item)
{
    TovQuery *q = NewRecs.get();
    // A line still being edited is posted before any is added; if that does not succeed, nothing
    // from the mix is taken.
    if (ViewOnly() || !Global::PostIfEditing(q))
        return;
    for (const LSTreatments::TMixMember &m : LSSuppFeeds::FeedMixMembers(MixNameOfCaption(Item->text()))) {
        q->Append();
        Field(q, "ActivityID")->SetAsInteger(m.ActivityID);
        // The feed goes in before the rate, because ConsumableChange sets the rate to 1. A mix
        // rate of 2.5 written first would be lost; written last, it also runs RateRule with the
        // right units.
        if (m.ConID > 0)
            Field(q, "Consumable")->SetAsString(m.Consumable);
        if (m.MethodID > 0)
            Field(q, "Method")->SetAsString(m.Method);
        Field(q, "RateHd")->SetAsFloat(m.RateHd);
        q->Post();
    }
    UpdateWizardButtons();
}

void TSuppFeedForm::SaveAsMix1Click()
{
    TovQuery *q = NewRecs.get();
    if (!Global::PostIfEditing(q))
        return;
    // The first list owns the items and the second only points at them. Moving a unique_ptr does
    // not move its object, so the pointers hold as long as the first list lives, which must be
    // until SaveItemsAsMix returns.
    std::vector<std::unique_ptr<TLSMixInfo>> items;
    QList<const TMixInfo *> lines;
    const int current = q->RecNo();
    q->DisableControls();
    // The line is restored before the controls are enabled, so the grid does not show the walk. A
    // record number outside 1 to RecordCount, as an empty table may give, is not restored.
    const auto restore = qScopeGuard([q, current] {
        if (current >= 1 && current <= q->RecordCount())
            q->SetRecNo(current);
        q->EnableControls();
    });
    for (q->First(); !q->Eof(); q->Next()) {
        auto item = std::make_unique<TLSMixInfo>();
        // A mix keeps the feeding activity, under which the mixes are listed.
        item->Items[0] = dBLists::GetFeedingActivityID();
        item->Items[1] = Field(q, "ConID")->AsInteger();
        item->Items[2] = Field(q, "MethodID")->AsInteger();
        item->Values[0] = Field(q, "RateHd")->AsFloat();
        lines << item.get();
        items.push_back(std::move(item));
    }
    Mixes::SaveItemsAsMix(lines, ActivityID);
}

// Follows a chosen feed: finds its ID, clears the old costs, loads the units and recalculates from
// a rate of 1. It does nothing while other code writes the line or a job is loading, so stored
// rates and costs survive.
void TSuppFeedForm::ConsumableChange()
{
    TovQuery *q = NewRecs.get();
    const QString name = Field(q, "Consumable")->AsString();
    if (name.isEmpty()) {
        // With no feed there is nothing to calculate from. The flag stays set after the return and
        // keeps the rate and cost handlers quiet until other code clears it, such as a move to
        // another column.
        Updating = true;
        return;
    }
    if (Updating || !Global::IsEditOrInsert(q) || Loading())
        return;
    Updating = true;
    q->DisableControls();
    Global::BeginBusyCursor();
    const auto done = qScopeGuard([this, q] {
        Updating = false;
        q->EnableControls();
        Global::EndBusyCursor();
    });
    Field(q, "ConID")->SetAsInteger(IDOfName(Feeds(), name));
    // The former feed's costs go before the new units are loaded, so none of them can be left on
    // the new feed's line.
    LSSuppFeeds::ClearEntryCosts(*q);
    if (!ViewOnly())
        LSSuppFeeds::LoadConsumableUnits(*q, false);
    // Must be cleared before the rate is written, or the rate's handler would ignore the change.
    Updating = false;
    // The rate starts again at 1, which runs the quantity chain.
    Field(q, "RateHd")->SetAsFloat(1);
    // Called outright as well, so quantity and cost follow the new units whether or not the
    // assignment above set off the handler.
    Rule([q] { LSTreatments::RateRule(*q, LSWizardData().TotalTally); });
}

void TSuppFeedForm::MethodChange()
{
    TovQuery *q = NewRecs.get();
    const QString name = Field(q, "Method")->AsString();
    if (name.isEmpty()) {
        Updating = true;
        return;
    }
    if (Updating || !Global::IsEditOrInsert(q))
        return;
    // The cell holds the name and the saved line needs the ID, so the two are brought together
    // here.
    Rule([q, name] { Field(q, "MethodID")->SetAsInteger(IDOfName(Methods(), name)); });
}

void TSuppFeedForm::LabourDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    if (!Global::IsEditOrInsert(q))
        q->Edit();
    // Goes in as the line's present labour and holds the picker's figure afterwards.
    double total = Field(q, "Labour")->AsFloat();
    const int key = Field(q, "MobRecsKey")->AsInteger();
    // View-only still opens the picker but never writes back. The field is set only if the total
    // differs, and setting it runs LabourRule through its change handler.
    if (PickLabour::ShowPickLabour(QStringLiteral("T"), key, total, 0, 0, plo_KeepRateWithoutHours | (ViewOnly() ? plo_ViewOnly : 0)) &&
        !ViewOnly() && total != Field(q, "Labour")->AsFloat())
        Field(q, "Labour")->SetAsFloat(total);
}

void TSuppFeedForm::BatchDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    const int conID = Field(q, "ConID")->AsInteger();
    // The batches offered belong to one feed, so a line without one (0, or -1 after its feed was
    // cleared) gets a message and no picker.
    if (conID <= 0) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Consumable")),
            VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (!PrepareBatchRow(conID, QStringLiteral("Consumable")))
        return;
    // Read after PrepareBatchRow has accepted the line. TotUnits is counted in the purchase unit,
    // so that unit fills both unit arguments.
    const int unit = Field(q, "PurchUnits")->AsInteger();
    QString text;
    if (PickBatchNos::ShowPickBatchNumbers(Field(q, "BatchID")->AsInteger(), conID, text,
                                           LSWizardData().GetJobDate(), LSSuppFeeds::kFeeds,
                                           Field(q, "TotUnits")->AsFloat(), unit, unit))
        Field(q, "BatchNo")->SetAsString(text);
}

bool TSuppFeedForm::UpdateWizardButtons()
{
    if (ViewOnly())
        return false;
    const bool can = !Field(NewRecs.get(), "Consumable")->AsString().isEmpty();
    // Called at times when another page may be showing or no wizard exists; the buttons are then
    // left alone and only the result counts.
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
        ovWizard::WizardForm->Next->setEnabled(false);
        ovWizard::WizardForm->Commit->setEnabled(can);
    }
    return can;
}

void TSuppFeedForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TLSWizardData &w = LSWizardData();
    try {
        NewRecs->Close();
        // The query is closed while the work table is emptied, so that reopening it shows no lines
        // of an earlier job.
        LSTreatments::ClearWork();
        NewRecs->Open();
        WireFields();
        // View-only without the write right, or for an edited job when editing is not allowed. It
        // is settled before the job is loaded, because RevalidateEntryRows asks ViewOnly whether
        // to load units.
        const bool viewOnly = !LSSettings::LSLivestockWrite() || (w.IsEdit && !Global::AllowLSEdit());
        stOnlyView->setVisible(viewOnly);
        Tools->setEnabled(!viewOnly);
        DBNavigator1->setVisible(!viewOnly);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error: Cannot initialise Feeding Details information ... Process "
                                             "Terminated."));
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    if (!w.IsEdit) {
        FillConsumableList();
        FillMethodList();
        return;
    }
    // Set before the first line is read: OnNewRecord then draws no keys and BeforePost does not
    // mark the job as changed.
    w.LoadState = 0;
    Updating = true;
    try {
        NewRecs->DisableControls();
        LSTreatments::LoadTreatmentJob(w.JobNo, *NewRecs, w.TotalTally, LSSuppFeeds::kFeeds);
        NewRecs->EnableControls();
        RevalidateEntryRows();
        NewRecs->First();
        // Locked only after loading and revalidation, since both have to write to the fields.
        if (!LSSettings::LSLivestockWrite())
            for (int i = 0; i < NewRecs->Fields().Count(); ++i)
                NewRecs->Fields()[i]->SetReadOnly(true);
    } catch (...) {
        NewRecs->EnableControls();
        Updating = false;
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error loading Livestock Activity Job Data ... Process Terminated."));
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    Updating = false;
    // Edits count from here on. JobChanged is cleared last, so nothing done while loading makes
    // SaveRecords write the job again.
    w.LoadState = 2;
    w.JobChanged = false;
}

void TSuppFeedForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    Updating = false;
    DialogTitle->setText(QStringLiteral("Feeding Details for %1 livestock").arg(LSWizardData().TotalTally));
    // Comes before the columns are built from the fields. The cell rule is then connected again,
    // so the page's own rule is the one in force.
    SetupBatchColumn();
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
    WatchCurrentCell();
    TotCostHa->hide();
    UpdateWizardButtons();
}

void TSuppFeedForm::RowsChanged()
{
    UpdateWizardButtons();
}

void TSuppFeedForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    TLSWizardData &w = LSWizardData();
    const bool forward = !ovWizard::WizardForm || ovWizard::WizardForm->MovingForwards;
    // Going back from an unchanged edited job returns LoadState to the value PanelNew gives it
    // before loading. Leaving without a wizard counts as going forward.
    if (!forward && w.IsEdit && !w.JobChanged)
        w.LoadState = 0;
    // Only an edited job that has changed is checked here, and only on the way forward.
    if (forward && w.IsEdit && w.JobChanged)
        CheckBatchRulesOnExit(LSSuppFeeds::kFeeds);
    TotCostHa->hide();
}

void TSuppFeedForm::SaveRecords()
{
    TLSWizardData &w = LSWizardData();
    // The line still being typed has to be posted before JobChanged is read, because BeforePost is
    // what sets it.
    Global::PostIfEditing(NewRecs.get());
    if (ViewOnly())
        return;
    // An unchanged job is not written again, yet the row count is set to 1 as if a line had been
    // entered.
    if (w.IsEdit && !w.JobChanged) {
        w.EntryRowCount = 1;
        return;
    }
    if (NewRecs->IsEmpty())
        return;
    try {
        LSTreatments::TTreatmentJob job;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.JobDate = w.GetJobDate();
        job.TotalTally = w.TotalTally;
        job.SelectByIAR = w.SelectByIAR;
        job.AnimalMode = LSPageSupport::IsAnimalMode();
        // An edited job's rows go inside the save, so a save that fails keeps them.
        LSSuppFeeds::PostFeeds(job, w.IsEdit, *NewRecs, w.Mobs);
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("SuppFeeds.Post()"));
        // The wizard rolls the whole job back: rows written so far must not be committed.
        throw EAbort();
    }
}
