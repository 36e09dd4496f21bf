/*
 * Keeps quantity, unit cost, total cost and cost per hectare in step while the user types sundry
 * items used on a job. Field handlers drive the sums: a new item brings its list cost, quantity or
 * cost gives the total, and a typed total gives back the cost. Recalc guards those writes so that
 * one handler does not set off the next. The handlers and captions belong to the open query, so
 * WireFields runs again after the work table has been emptied or loaded by the editor. Saving
 * hands the rows to the posting code and then empties the work table.
 */
#include "vek/entry/panels/SundPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/RecordTable.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/inventory/InvStock.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/WorkTables.h"
#include "vek/records/forms/PadWizard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

using namespace RecordTable;

namespace {

constexpr int SundriesActivity = 16;

} // namespace

TSundPanelForm::TSundPanelForm(QWidget *Parent)
    : TMultiPanelForm(SundriesActivity, QStringLiteral("SundRecsWork"), Parent)
{
    setObjectName(QStringLiteral("SundPanelForm"));
    DialogTitle->setText(QStringLiteral("Sundry Items Consumed"));
    BrowseSundryItems = ToolsMenu->addAction(QStringLiteral("New/Edit Sundry Items..."));
    BrowseSundryItems->setObjectName(QStringLiteral("BrowseSundryItems"));
    NewConsumable = ToolsMenu->addAction(QStringLiteral("New Sundry Item..."));
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    // The save keeps every cost in the job's season: an allocation typed here would be ignored.
    AllocateCosts1->setVisible(false);
    // Both menu items run this. The pick list is filled again after the list screen closes, so an
    // item added there can be chosen at once.
    const auto browse = [this] {
        AppHooks::Guarded([this] {
            ListsSetup::ShowConsumablesList(4, 0, 5);
            FillSundryItems();
        });
    };
    connect(BrowseSundryItems, &QAction::triggered, this, browse);
    connect(NewConsumable, &QAction::triggered, this, browse);

    lblNote = new QLabel(QStringLiteral("Note: Costs allocated pro-rata for multiple areas"), ovWizardPanel1);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    PlaceEntryGrid(lblNote);
    WireFields();
}

TSundPanelForm::~TSundPanelForm()
{
    FreeControls();
}

void TSundPanelForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    ShowEntryFields({{"ConId", QStringLiteral("Sundry Item")},
                     {"Quantity", QStringLiteral("Quantity")},
                     {"BatchNo", QStringLiteral("Batch # and~Location")},
                     {"Cost", QStringLiteral("Unit Cost")},
                     {"TotCst", QStringLiteral("Total~Cost")},
                     {"CostHa", QStringLiteral("Cost~Per Ha")}});
    q->FieldByName(QStringLiteral("ConId"))->OnChange = [this](TField *) { ConIdChange(); };
    q->FieldByName(QStringLiteral("Quantity"))->OnChange = [this](TField *) { UnitOrCostChange(); };
    q->FieldByName(QStringLiteral("Cost"))->OnChange = [this](TField *) { UnitOrCostChange(); };
    q->FieldByName(QStringLiteral("TotCst"))->OnChange = [this](TField *) { TotCstChange(); };
    // The handler found on the query runs first, so the defaults it sets are kept and Applied is
    // added to them.
    q->OnNewRecord = [previous = q->OnNewRecord](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        DataSet->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(false);
    };
    // Cleared because this method runs more than once on the same page and the rules would
    // otherwise pile up.
    ColumnRules.clear();
    AddColumnRule(q->FieldByName(QStringLiteral("Quantity")), crAboveZero);
    AddColumnRule(q->FieldByName(QStringLiteral("Cost")), crAboveZero);
    AddColumnRule(q->FieldByName(QStringLiteral("TotCst")), crAboveZero);
    FillSundryItems();
    Global::SetGridColumnsFromFields(q, Selections);
}

void TSundPanelForm::FillSundryItems()
{
    QList<TDBGrid::TPickItem> items;
    // A new job offers items in current use. In edit mode retired items are listed too, so a
    // stored row that uses one still finds its name.
    std::unique_ptr<TovQuery> list = dbUtil::OpenQuery(
        QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (Type = 4)%1 ORDER BY Consumable")
            .arg(WizardData().EditMode ? QString() : QStringLiteral(" AND (CurrentlyInUse <> 0)")),
        dbUtil::ooReRaise);
    for (; !list->Eof(); list->Next())
        items.append({list->Fields()[0]->AsString(), list->Fields()[1]->AsInteger()});
    Selections->SetPickList(QStringLiteral("ConId"), items);
}

void TSundPanelForm::ConIdChange()
{
    TovQuery *q = NewRecs.get();
    if (Recalculating || !Global::IsEditOrInsert(q) || EditorLoading())
        return;
    std::unique_ptr<TovQuery> item =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT Cost FROM Consumables WHERE ConID = :ConID"),
                               {{QStringLiteral("ConID"), q->FieldByName(QStringLiteral("ConId"))->AsInteger()}});
    // Writing Cost fires its own OnChange, which works out the total and the cost per hectare. An
    // item that is not found leaves the row's cost alone.
    if (!item->Eof())
        q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(item->Fields()[0]->AsFloat());
}

void TSundPanelForm::UnitOrCostChange()
{
    if (EditorLoading())
        return;
    TovQuery *q = NewRecs.get();
    // With a quantity of 12 and a unit cost of 2.50 the total becomes 30. The write to TotCst
    // fires TotCstChange, which is held off by the guard; otherwise it would work the cost out
    // again from the total.
    Recalc("TotCst", [q] {
        q->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(FloatOf(q, "Quantity") * FloatOf(q, "Cost"));
        PadGlobals::ApplyBatchPercentagesToQuantity(q->FieldByName(QStringLiteral("BatchID"))->AsInteger(),
                                                    FloatOf(q, "Quantity"));
    });
    // Called after the first Recalc has ended, since a calculation started inside another one is
    // ignored.
    RecalcCostHa();
}

void TSundPanelForm::TotCstChange()
{
    TovQuery *q = NewRecs.get();
    // The reverse of UnitOrCostChange: a typed total of 36 for a quantity of 12 sets the unit cost
    // to 3 and leaves the quantity as typed.
    Recalc("Cost", [q] {
        q->FieldByName(QStringLiteral("Cost"))
            ->SetAsFloat(Global::SafeDivide(FloatOf(q, "TotCst"), FloatOf(q, "Quantity")));
    });
    RecalcCostHa();
}

void TSundPanelForm::RecalcCostHa()
{
    TovQuery *q = NewRecs.get();
    Recalc("CostHa", [q] {
        // Uses the area of the whole job, as the quantity does: a total of 30 over 20 ha gives
        // 1.50.
        q->FieldByName(QStringLiteral("CostHa"))
            ->SetAsFloat(Global::SafeDivide(FloatOf(q, "TotCst"), PadWizGlobals::GetJobTotalArea()));
    });
}

void TSundPanelForm::BatchDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    const int conID = q->FieldByName(QStringLiteral("ConId"))->AsInteger();
    if (!PrepareBatchRow(conID, QStringLiteral("Sundry Item")))
        return;
    TField *batchID = q->FieldByName(QStringLiteral("BatchID"));
    const int unit = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT SundUnitId FROM Consumables WHERE ConID = %1").arg(conID), 0, dbUtil::CurrentDataAlias);
    QString text;
    // The item's unit is passed twice because the quantity on this page is already in that unit.
    // The batch text is written only when the picker returns true.
    if (PickBatchNos::ShowPickBatchNumbers(batchID->AsInteger(), conID, text, WizardData().TheDate, InvStock::ikSundry,
                                           FloatOf(q, "Quantity"), unit, unit))
        q->FieldByName(QStringLiteral("BatchNo"))->SetAsString(text);
}

void TSundPanelForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    // The delete goes past the open query, which is therefore closed and opened again to see the
    // empty table, and then wired anew.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM SundRecsWork"));
    NewRecs->Close();
    NewRecs->Open();
    WireFields();
    TVekPermission *rights = UserCaps::Permissions();
    // Hidden only when cropping rights are present and read-only; a user without a permission
    // record keeps the menu item.
    BrowseSundryItems->setVisible(!(rights && rights->Cropping && rights->Cropping->IsReadOnly()));
}

void TSundPanelForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    // The job editor has reopened the rows it loaded: their columns and handlers are set again.
    if (EditorLoading())
        WireFields();
    FillSundryItems();
    TWizardData &d = WizardData();
    if (d.AreaChanged && !d.AreaChangeHandled.contains(SundriesActivity)) {
        // Marked before the rows are worked, so entering the page again does not repeat the work
        // for an area change already dealt with here.
        d.AreaChangeHandled.insert(SundriesActivity);
        ApplyToAllRows([this] { UnitOrCostChange(); });
    }
    SetupBatchColumn();
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

void TSundPanelForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    CheckBatchRulesOnExit(InvStock::ikSundry);
}

void TSundPanelForm::SaveRecords()
{
    // A failed post aborts before the delete below, so the typed rows are still there to be
    // corrected.
    if (!PanelPost::PostSundRecsData(NewRecs.get(), PadWizard::JobNoForArea))
        throw EAbort();
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM SundRecsWork"));
}
