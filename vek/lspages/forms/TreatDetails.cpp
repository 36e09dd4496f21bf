/*
 * Runs the wizard page on which treatments are entered, each line starting from an operation that
 * decides which consumables and methods can be picked. Handlers on the work table's fields pass a
 * typed rate, quantity, cost or labour to the LSTreatments rules, with Updating set meanwhile so
 * that their writes start no further rules. Scrolling to another line refills the pick lists for
 * its operation. PanelNew empties the table and loads an edited job, PanelEntry and RowsChanged
 * refresh the total and the buttons, and SaveRecords replaces or adds the job. LoadState in the
 * shared wizard data is 0 during loading and 2 afterwards, and the handlers test it.
 */
#include "vek/lspages/forms/TreatDetails.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListFillMixes.h"
#include "vek/entry/MixStore.h"
#include "vek/entry/panels/Mixes.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/entry/panels/PickLabour.h"
#include "vek/inventory/InvStock.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/livestock/forms/LSActivitiesSetup.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lspages/LSTreatments.h"
#include "vek/lspages/forms/PickListItems.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

constexpr int kTreatmentPage = 122;

using LSPickListItems::IDOfName;
using LSPickListItems::PickItems;

} // namespace

TTreatDetailsForm::TTreatDetailsForm(QWidget *Parent) : TMultiPanelForm(kTreatmentPage, LSTreatments::WorkTable, Parent)
{
    setObjectName(QStringLiteral("TreatDetailsForm"));
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), ovWizardPanel1);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->hide();
    Body->addWidget(stOnlyView);
    NewActivity1 = ToolsMenu->addAction(QStringLiteral("Activities, Methods and Consumables..."));
    NewActivity1->setObjectName(QStringLiteral("NewActivity1"));
    Consumables1 = ToolsMenu->addAction(QStringLiteral("Consumables..."));
    Consumables1->setObjectName(QStringLiteral("Consumables1"));
    // The job's costs stay in the job's season.
    AllocateCosts1->setVisible(false);
    ShowTips->setVisible(false);
    PlaceEntryGrid();
    WireFields();
    connect(NewActivity1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The dialog can change operations, methods and consumables together, so the lines are
            // checked whatever was done in it.
            Updating = false;
            LSActivitiesSetup::ShowLSActivitiesSetup();
            RevalidateEntryRows();
        });
    });
    connect(Consumables1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The veterinary products' page, no item chosen.
            ListsSetup::ShowConsumablesList(5, -1, 5);
            RevalidateEntryRows();
        });
    });
    // The labour picker opens from the Labour column only, not from the labour cost per head
    // beside it.
    connect(Selections, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &Index) {
        TField *f = Selections->ColumnField(Index.column());
        if (f && f->FieldName() == QLatin1String("Labour"))
            AppHooks::Guarded([this] { LabourDlgCustomDlg(); });
    });
    // From here on the grid's events reach this object's eventFilter before the grid handles them.
    Selections->installEventFilter(this);
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = UpdateWizardButtons(); };
    // The wizard sets its buttons as the page shows; an edited job's loaded line may finish at once.
    ovWizardPanel1->OnActivate = [this, activate = ovWizardPanel1->OnActivate](QObject *Sender) {
        if (activate)
            activate(Sender);
        UpdateWizardButtons();
    };
}

TTreatDetailsForm::~TTreatDetailsForm()
{
    // Called here so that it runs while this class's own members still exist, before the base
    // destructor.
    FreeControls();
}

// Reads the label's own hidden flag. isVisible would also be false while the page or a parent is
// not on screen, and the page would then pass for editable.
bool TTreatDetailsForm::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

// Runs in the constructor and again from PanelNew after the table is reopened. Titles, widths and
// text handlers are set before the last call, which builds the grid columns from the fields.
void TTreatDetailsForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    ShowEntryFields({{"ActivityID", QStringLiteral("Operation")},
                     {"Consumable", QStringLiteral("Consumable")},
                     {"Method", QStringLiteral("Method")},
                     {"RateHd", QStringLiteral("Rate~per~Head")},
                     {"TotUnits", QStringLiteral("Total~Quantity")},
                     {"Cost", QStringLiteral("Cost~per~Unit")},
                     {"CostPerHead", QStringLiteral("Labour~Cost per~Head")},
                     {"BatchNo", QStringLiteral("Batch # and~Location")},
                     {"Labour", QStringLiteral("Total~Labour~Cost")},
                     {"TtlCst", QStringLiteral("Total~Treatment~Cost")}});
    // The rate and cost columns are a little wider than the old grid's, so that a unit name or a currency amount
    // shows whole.
    for (const auto &[name, width] : QList<std::pair<const char *, int>>{{"ActivityID", 14},
                                                                         {"Consumable", 12},
                                                                         {"Method", 8},
                                                                         {"RateHd", 9},
                                                                         {"TotUnits", 12},
                                                                         {"Cost", 8},
                                                                         {"CostPerHead", 7},
                                                                         {"BatchNo", 11},
                                                                         {"Labour", 7},
                                                                         {"TtlCst", 9}})
        q->FieldByName(QLatin1String(name))->SetDisplayWidth(width);
    // Shown with the unit's short name: the rate in the application unit, the total in the purchase unit.
    for (const auto &[name, unitField] :
         QList<std::pair<const char *, const char *>>{{"RateHd", "ApplUnits"}, {"TotUnits", "PurchUnits"}})
        q->FieldByName(QLatin1String(name))->OnGetText = [q, unitField](TField *Sender, QString &Text, bool Display) {
            // The editor gets five decimals where the cell shows up to three: a rate of 0.12345
            // shows as 0.123 but is edited as 0.12345, so opening the editor does not cut it to
            // the shown value.
            if (!Display) {
                Text = QString::asprintf("%.5f", Sender->AsFloat());
                return;
            }
            Text = SysUtils::FormatFloat(QStringLiteral("#########0.###"), Sender->AsFloat());
            // The unit is read from the current line each time the text is made, so it follows a
            // change of consumable. A unit of 0 or less adds no name.
            if (const int unit = q->FieldByName(QLatin1String(unitField))->AsInteger(); unit > 0)
                Text += QLatin1Char(' ') + Units::GetUnitName(unit, Units::unShort);
        };
    // Money with the currency in front: the costs per unit and per head to three places when they have them.
    for (const char *name : {"CostPerHead", "Cost", "Labour", "TtlCst"}) {
        // True for the two amounts that can be fractions of a cent. 0.125 keeps its third place
        // and 0.5 becomes 0.50, while the two totals are edited with two places.
        const bool perUnit =
            QLatin1String(name) == QLatin1String("CostPerHead") || QLatin1String(name) == QLatin1String("Cost");
        q->FieldByName(QLatin1String(name))->OnGetText = [perUnit](TField *Sender, QString &Text, bool Display) {
            if (!Display)
                Text = SysUtils::FormatFloat(perUnit ? QStringLiteral("0.00#") : QStringLiteral("0.00"),
                                             Sender->AsFloat());
            else if (perUnit)
                Text = SysUtils::FormatSettings().CurrencyString +
                       SysUtils::FormatFloat(QStringLiteral("#0.00#"), Sender->AsFloat());
            else
                Text = SysUtils::Format(QStringLiteral("%m"), Sender->AsFloat());
        };
    }
    // A function and not a number, so the rules use the tally as it is when a value is typed, even
    // after the mobs were chosen again.
    const auto total = [] { return LSWizardData().TotalTally; };
    // Ties a field to its rule for changes the user makes; a change made while Updating is set
    // belongs to a rule or a reset and is passed over.
    const auto on = [this, q](const char *Name, std::function<void()> Step) {
        q->FieldByName(QLatin1String(Name))->OnChange = [this, Step](TField *) {
            if (!Updating)
                Rule(Step);
        };
    };
    on("RateHd", [q, total] { LSTreatments::RateRule(*q, total()); });
    on("TotUnits", [q, total] { LSTreatments::TotUnitsRule(*q, total()); });
    on("Cost", [q] { LSTreatments::CostRule(*q); });
    // Labour can be typed per head or as a total, and both rules receive the tally to get from one
    // to the other. Updating keeps the write of the second figure from calling back the first
    // rule.
    on("CostPerHead", [q, total] { LSTreatments::CostPerHeadRule(*q, total()); });
    on("Labour", [q, total] { LSTreatments::LabourRule(*q, total()); });
    on("TtlCst", [q] { LSTreatments::TtlCstRule(*q); });
    q->FieldByName(QStringLiteral("ActivityID"))->OnChange = [this](TField *) {
        OperationChange();
        // The operation alone decides whether the wizard can finish, so the buttons are set again
        // as soon as it changes.
        UpdateWizardButtons();
    };
    q->FieldByName(QStringLiteral("Consumable"))->OnChange = [this](TField *) { ConsumableChange(); };
    q->FieldByName(QStringLiteral("Method"))->OnChange = [this](TField *) { MethodChange(); };
    q->OnNewRecord = [previous = q->OnNewRecord, this](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        // Lines of a job being read back already have their keys and IDs, and these starting
        // values would overwrite them.
        const bool loading = LSWizardData().IsEdit && LSWizardData().LoadState == 0;
        if (loading)
            return;
        Updating = true;
        // Both keys are drawn at once because labour and batches can be picked before the line is
        // posted: the labour picker is given MobRecsKey, the batch picker BatchID.
        DataSet->FieldByName(QStringLiteral("MobRecsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
        DataSet->FieldByName(QStringLiteral("RateHd"))->SetAsFloat(1);
        DataSet->FieldByName(QStringLiteral("BatchID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        // -1 stands for nothing chosen; BatchDlgCustomDlg refuses a ConID of 0 or less.
        DataSet->FieldByName(QStringLiteral("ConID"))->SetAsInteger(-1);
        DataSet->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(-1);
        Updating = false;
    };
    // A line without an operation is dropped without a word.
    q->BeforePost = [](TDataSet *DataSet) {
        TLSWizardData &w = LSWizardData();
        // Only posts after loading count as a change. The mark is made before the line is tested,
        // so a dropped line marks the job as well.
        if (w.IsEdit && w.LoadState == 2)
            w.JobChanged = true;
        if (DataSet->FieldByName(QStringLiteral("ActivityID"))->AsInteger() <= 0) {
            // The half-entered line is discarded first; the EAbort then keeps the calling Post
            // from going on.
            DataSet->Cancel();
            throw EAbort();
        }
    };
    q->AfterScroll = [this](TDataSet *) {
        // An edited job's lines are being read back: their values stay as stored.
        if (LSWizardData().IsEdit && LSWizardData().LoadState == 0)
            return;
        // Moving to another line also clears Updating. Code that walks the lines and writes to
        // them therefore has to set the flag after each move, as RevalidateEntryRows does.
        Updating = false;
        FillConsumableList();
        FillMethodList();
    };
    FillOperationList();
    Global::SetGridColumnsFromFields(q, Selections);
}

// Fills the pick list and, in the same call, FOperations, the set against which
// RevalidateEntryRows tests the lines.
void TTreatDetailsForm::FillOperationList()
{
    Selections->SetPickList(QStringLiteral("ActivityID"), LSPickListItems::LSActivityItems(FOperations));
}

// Brings the lines into step with lists that may have changed. The operations are read again
// first, because a line whose operation is gone is removed, while a missing consumable or method
// is only cleared.
void TTreatDetailsForm::RevalidateEntryRows()
{
    Updating = false;
    FillOperationList();
    TovQuery *q = NewRecs.get();
    Global::PostIfEditing(q);
    for (q->First(); !q->Eof();) {
        const int activity = q->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
        if (!FOperations.contains(activity)) {
            q->Delete();
            // Starts over after a deletion and does not rely on where the cursor lands. Each
            // restart has one line fewer, so the loop ends: with three lines and the second
            // removed, the remaining two are walked from the top.
            q->First();
            continue;
        }
        // Fetched for each line, since two lines can have different operations and so different
        // lists.
        const LSLookups::TLookupItems products = LSTreatments::ConsumableItems(activity, LSWizardData().IsEdit);
        const LSLookups::TLookupItems methods = LSTreatments::MethodItems(activity);
        q->Edit();
        // Set after the move and the Edit, because AfterScroll clears it. Without it, writing the
        // names would run ConsumableChange and zero the line's costs.
        Updating = true;
        // The ID decides: if it is listed, the name is written again and so picks up a new
        // spelling; if not, the ID becomes -1 and the name empty.
        const auto check = [q](const LSLookups::TLookupItems &Items, const char *IDField, const char *NameField) {
            TField *id = q->FieldByName(QLatin1String(IDField));
            TField *name = q->FieldByName(QLatin1String(NameField));
            const auto found = std::find_if(Items.begin(), Items.end(), [&](const LSLookups::TLookupItem &I) {
                return I.ID.toInt() == id->AsInteger();
            });
            if (found == Items.end()) {
                id->SetAsInteger(-1);
                name->SetAsString(QString());
            } else {
                name->SetAsString(found->Text);
            }
        };
        check(products, "ConID", "Consumable");
        // Follows the consumable check, so it works from the ID settled there. A view-only page
        // keeps its stored figures.
        if (!ViewOnly())
            LSTreatments::LoadConsumableDefaults(*q, false, false);
        check(methods, "MethodID", "Method");
        Updating = false;
        q->Post();
        q->Next();
    }
    UpdateTreatmentTotal();
    UpdateWizardButtons();
}

// The rules write to fields whose own handlers would run rules in turn; with Updating as the guard
// those handlers return at once.
void TTreatDetailsForm::Rule(const std::function<void()> &Step)
{
    RunGuarded(Updating, Step);
}

std::unique_ptr<TovQuery> TTreatDetailsForm::CreateMixQuery() const
{
    return ListFillMixQueries::CreateMixQuery(QStringLiteral("VetMixes"));
}

void TTreatDetailsForm::MixesSubMenuClick(QAction *Item)
{
    TovQuery *q = NewRecs.get();
    // The line in hand is posted first. If that fails, or the page is view-only, the mix is not
    // applied at all.
    if (ViewOnly() || !Global::PostIfEditing(q))
        return;
    for (const LSTreatments::TMixMember &m : LSTreatments::VetMixMembers(MixNameOfCaption(Item->text()))) {
        q->Append();
        // The operation comes first: its handler clears the line and puts the rate back to 1, and
        // the names that follow are looked up among that operation's items. The rate comes last,
        // so a mix rate of 2.5 is not overwritten by the reset.
        q->FieldByName(QStringLiteral("ActivityID"))->SetAsInteger(m.ActivityID);
        FillConsumableList();
        if (m.ConID > 0)
            q->FieldByName(QStringLiteral("Consumable"))->SetAsString(m.Consumable);
        FillMethodList();
        if (m.MethodID > 0)
            q->FieldByName(QStringLiteral("Method"))->SetAsString(m.Method);
        q->FieldByName(QStringLiteral("RateHd"))->SetAsFloat(m.RateHd);
        q->Post();
    }
    UpdateTreatmentTotal();
    UpdateWizardButtons();
}

void TTreatDetailsForm::SaveAsMix1Click()
{
    TovQuery *q = NewRecs.get();
    if (!Global::PostIfEditing(q))
        return;
    // This list owns the items while the next one holds plain pointers to them, so it has to live
    // until SaveItemsAsMix has returned. Moving the unique_ptr leaves the object where it is, so
    // the pointers stay good.
    std::vector<std::unique_ptr<TLSMixInfo>> items;
    QList<const TMixInfo *> lines;
    const int current = q->RecNo();
    q->DisableControls();
    // Returns to the user's line on any way out, and does so before the controls are enabled so
    // that the grid does not follow the walk.
    const auto restore = qScopeGuard([q, current] {
        if (current >= 1 && current <= q->RecordCount())
            q->SetRecNo(current);
        q->EnableControls();
    });
    for (q->First(); !q->Eof(); q->Next()) {
        auto item = std::make_unique<TLSMixInfo>();
        // The line's operation, consumable, method and rate are stored; quantities and costs are
        // not.
        item->Items[0] = q->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
        item->Items[1] = q->FieldByName(QStringLiteral("ConID"))->AsInteger();
        item->Items[2] = q->FieldByName(QStringLiteral("MethodID"))->AsInteger();
        item->Values[0] = q->FieldByName(QStringLiteral("RateHd"))->AsFloat();
        lines << item.get();
        items.push_back(std::move(item));
    }
    Mixes::SaveItemsAsMix(lines, ActivityID);
}

// Works from the current line's operation, so it has to be called after ActivityID has been
// written or the cursor has moved.
void TTreatDetailsForm::FillConsumableList()
{
    const int activity = NewRecs->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
    Selections->SetPickList(QStringLiteral("Consumable"),
                            PickItems(LSTreatments::ConsumableItems(activity, LSWizardData().IsEdit), true));
}

void TTreatDetailsForm::FillMethodList()
{
    const int activity = NewRecs->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
    Selections->SetPickList(QStringLiteral("Method"), PickItems(LSTreatments::MethodItems(activity), true));
}

// A new operation makes the old consumable, method and figures meaningless, so the line is cleared
// and both lists are filled for the new one. Nothing happens while the page itself writes or an
// edited job is loading.
void TTreatDetailsForm::OperationChange()
{
    TovQuery *q = NewRecs.get();
    if (Updating || !Global::IsEditOrInsert(q) || (LSWizardData().IsEdit && LSWizardData().LoadState == 0))
        return;
    Updating = true;
    // The last steps sit in a destructor so that they run after the lists are filled and on every
    // way out. Updating is cleared before the rate is set; otherwise the rate's handler would
    // ignore it and no quantity would be worked out.
    struct TAfter {
        TTreatDetailsForm *Page;
        ~TAfter()
        {
            Page->Updating = false;
            // The rate starts again at 1, which runs the quantity chain.
            Page->NewRecs->FieldByName(QStringLiteral("RateHd"))->SetAsFloat(1);
        }
    } after{this};
    LSTreatments::ClearEntryRow(*q);
    FillConsumableList();
    FillMethodList();
}

// Turns the chosen name into an ID among the products of the line's operation, loads that
// product's defaults and recalculates. The early return covers an empty name, the page's own
// writes and a job being loaded.
void TTreatDetailsForm::ConsumableChange()
{
    TovQuery *q = NewRecs.get();
    const QString name = q->FieldByName(QStringLiteral("Consumable"))->AsString();
    if (name.isEmpty() || Updating || !Global::IsEditOrInsert(q) ||
        (LSWizardData().IsEdit && LSWizardData().LoadState == 0))
        return;
    Updating = true;
    try {
        const int activity = q->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
        q->FieldByName(QStringLiteral("ConID"))
            ->SetAsInteger(IDOfName(LSTreatments::ConsumableItems(activity, LSWizardData().IsEdit), name));
        // The former product's units and costs are zeroed before the defaults are loaded, so
        // whatever the new product does not supply stays at 0.
        for (const char *f : {"ApplUnits", "PurchUnits"})
            q->FieldByName(QLatin1String(f))->SetAsInteger(0);
        for (const char *f : {"Cost", "Labour", "CostPerHead"})
            q->FieldByName(QLatin1String(f))->SetAsFloat(0);
        if (!ViewOnly())
            LSTreatments::LoadConsumableDefaults(*q, true, false);
    } catch (...) {
        // Left set, the flag would silence the handlers for later typing, so it is cleared before
        // the exception goes on.
        Updating = false;
        throw;
    }
    Updating = false;
    // Updating is clear again by now, and Rule sets it for the length of the calculation. RateRule
    // is called directly because this method does not write the rate itself.
    Rule([this, q] { LSTreatments::RateRule(*q, LSWizardData().TotalTally); });
}

void TTreatDetailsForm::MethodChange()
{
    TovQuery *q = NewRecs.get();
    const QString name = q->FieldByName(QStringLiteral("Method"))->AsString();
    if (name.isEmpty() || Updating || !Global::IsEditOrInsert(q))
        return;
    // The same method name is looked up only among the methods of this line's operation, so
    // ActivityID must already be right.
    Rule([q, name] {
        const int activity = q->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
        q->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(IDOfName(LSTreatments::MethodItems(activity), name));
    });
}

void TTreatDetailsForm::LabourDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    if (!Global::IsEditOrInsert(q))
        q->Edit();
    // Carries the line's labour into the picker and the picked total back out.
    double total = q->FieldByName(QStringLiteral("Labour"))->AsFloat();
    const int key = q->FieldByName(QStringLiteral("MobRecsKey"))->AsInteger();
    // Nothing is written in view-only mode or when the total is unchanged. A new total goes
    // through the Labour handler, so LabourRule brings the other figures along.
    if (PickLabour::ShowPickLabour(QStringLiteral("T"), key, total, 0, 0, ViewOnly() ? plo_ViewOnly : 0) &&
        !ViewOnly() && total != q->FieldByName(QStringLiteral("Labour"))->AsFloat())
        q->FieldByName(QStringLiteral("Labour"))->SetAsFloat(total);
}

void TTreatDetailsForm::BatchDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    const int conID = q->FieldByName(QStringLiteral("ConID"))->AsInteger();
    // Batches belong to a product. A new line starts with -1, so this message appears until a
    // consumable has been chosen.
    if (conID <= 0) {
        VekMessage::ShowMessageBox(
            windowTitle(), QStringLiteral("Please Note"),
            QStringLiteral("Please specify the %1 before proceeding.").arg(QStringLiteral("Consumable")),
            VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    if (!PrepareBatchRow(conID, QStringLiteral("Consumable")))
        return;
    // The total quantity is held in the purchase unit, and that unit is given for both unit
    // arguments. It is read only after PrepareBatchRow has agreed to go on.
    const int unit = q->FieldByName(QStringLiteral("PurchUnits"))->AsInteger();
    QString text;
    if (PickBatchNos::ShowPickBatchNumbers(q->FieldByName(QStringLiteral("BatchID"))->AsInteger(), conID, text,
                                           LSWizardData().GetJobDate(), LSTreatments::kVetProducts,
                                           q->FieldByName(QStringLiteral("TotUnits"))->AsFloat(), unit, unit))
        q->FieldByName(QStringLiteral("BatchNo"))->SetAsString(text);
}

// Adds up TtlCst over the lines: 120.00 and 35.50 show as 155.50. The Labour field is not added
// here. An empty table skips the walk and shows a total of zero.
void TTreatDetailsForm::UpdateTreatmentTotal()
{
    double total = 0;
    if (!NewRecs->IsEmpty()) {
        NewRecs->DisableControls();
        const int current = NewRecs->RecNo();
        for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next())
            total += NewRecs->FieldByName(QStringLiteral("TtlCst"))->AsFloat();
        // The walk ends past the last line, so the former one is set again if its number still
        // lies within the table.
        if (current >= 1 && current <= NewRecs->RecordCount())
            NewRecs->SetRecNo(current);
        NewRecs->EnableControls();
    }
    TotCostHa->setVisible(true);
    TotCostHa->setText(SysUtils::Format(QStringLiteral("Total Treatment Costs: %m"), total));
}

// Looks at the current line only. A view-only page returns false and leaves the buttons as they
// are; otherwise they are touched only while the wizard shows this page, though the result is
// always given.
bool TTreatDetailsForm::UpdateWizardButtons()
{
    if (ViewOnly())
        return false;
    const bool can = NewRecs->FieldByName(QStringLiteral("ActivityID"))->AsInteger() > 0;
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
        ovWizard::WizardForm->Next->setEnabled(false);
        ovWizard::WizardForm->Commit->setEnabled(can);
    }
    return can;
}

// Prepares an empty table for a new job and stops there; an edited job is then loaded on top. If
// either part fails, the error is shown and the wizard's Cancel is pressed.
void TTreatDetailsForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TLSWizardData &w = LSWizardData();
    try {
        NewRecs->Close();
        // Emptied while the query is closed, so the reopened query does not hold lines of an
        // earlier job.
        LSTreatments::ClearWork();
        NewRecs->Open();
        WireFields();
        // Either the user lacks the write right or the edited job itself may not be written. The
        // label shown below is what ViewOnly reads from then on.
        const bool viewOnly = !LSSettings::LSLivestockWrite() || (w.IsEdit && !w.CanWrite);
        stOnlyView->setVisible(viewOnly);
        Tools->setEnabled(!viewOnly);
        DBNavigator1->setVisible(!viewOnly);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error: Cannot initialise Treatment Details information ... Process "
                                             "Terminated."));
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    if (!w.IsEdit)
        return;
    // With LoadState at 0, AfterScroll returns early. It therefore neither clears Updating nor
    // fetches pick lists for each line that is read.
    w.LoadState = 0;
    Updating = true;
    try {
        NewRecs->DisableControls();
        LSTreatments::LoadTreatmentJob(w.JobNo, *NewRecs, w.TotalTally);
        NewRecs->EnableControls();
        NewRecs->First();
        // Done after the load, which has to write to these fields.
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
    w.LoadState = 2;
    // Cleared after loading, so that only later posts lead SaveRecords to replace the stored job.
    w.JobChanged = false;
}

void TTreatDetailsForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    Updating = false;
    // Set at each entry, because the tally can differ after a return to the mob selection.
    DialogTitle->setText(QStringLiteral("Treatment Details for %1 livestock").arg(LSWizardData().TotalTally));
    SetupBatchColumn();
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
    UpdateTreatmentTotal();
    UpdateWizardButtons();
}

void TTreatDetailsForm::RowsChanged()
{
    UpdateTreatmentTotal();
    UpdateWizardButtons();
}

void TTreatDetailsForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    TLSWizardData &w = LSWizardData();
    // Without a wizard the exit counts as a forward one.
    const bool forward = !ovWizard::WizardForm || ovWizard::WizardForm->MovingForwards;
    // Leaving backwards with nothing changed puts LoadState back to the loading value; a changed
    // job keeps its state and its edits.
    if (!forward && w.IsEdit && !w.JobChanged)
        w.LoadState = 0;
    if (forward && w.IsEdit && w.JobChanged)
        CheckBatchRulesOnExit(LSTreatments::kVetProducts);
    UpdateTreatmentTotal();
}

void TTreatDetailsForm::SaveRecords()
{
    TLSWizardData &w = LSWizardData();
    // Comes first because posting is what puts the typed line into the work table and sets
    // JobChanged, and both are looked at next.
    Global::PostIfEditing(NewRecs.get());
    // View-only, unchanged and empty all end without writing, and each leaves the row count at 1.
    if (ViewOnly() || (w.IsEdit && !w.JobChanged) || NewRecs->IsEmpty()) {
        w.EntryRowCount = 1;
        return;
    }
    try {
        if (w.IsEdit) {
            // An edited job is replaced, not updated: the stored job goes first and the lines are
            // posted anew below. If it cannot be deleted, the save stops before the treatments are
            // touched.
            if (!LSJobServices::DeleteLSJob(w.JobNo, AppContext::CurrentClientID))
                throw EAbort();
            // Inside the save: a save that fails keeps the job's labour and rows.
            LSTreatments::DeleteJobTreatments(w.JobNo, *NewRecs);
        }
        LSTreatments::TTreatmentJob job;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.JobDate = w.GetJobDate();
        job.TotalTally = w.TotalTally;
        job.SelectByIAR = w.SelectByIAR;
        job.AnimalMode = LSPageSupport::IsAnimalMode();
        LSTreatments::PostTreatments(job, w.Mobs);
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("VeterinaryTreatments.Post"));
        // The wizard rolls the whole job back: rows written so far must not be committed.
        throw EAbort();
    }
}
