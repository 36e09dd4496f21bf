/*
 * Runs the fertiliser page over the work table FertRecsWork, where a change to one value of a row
 * recalculates the others. Choosing a fertiliser sets its units, cost and default rate; the rate
 * drives the total, the total and unit cost drive the cost figures, and an entered total works
 * back to the rate or the unit cost. The handlers hang on the fields of NewRecs, so WireFields
 * runs again after that query is reopened. WizardData brings in the job's area and takes back the
 * applied tonnes and the cost unit, and saving hands the rows to PanelPost.
 */
#include "vek/entry/panels/FertPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "platform/rtl/Classes.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/RecordTable.h"
#include "vek/entry/panels/FertBlend.h"
#include "vek/entry/panels/PickBatchNosForm.h"
#include "vek/inventory/InvStock.h"
#include "vek/lists/forms/fmFertilizers.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/WorkTables.h"
#include "vek/records/forms/PadWizard.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <QLabel>
#include <QVBoxLayout>

using namespace RecordTable;

namespace {

constexpr int FertiliserActivity = 7;
constexpr int FertiliserOperation = 1145;
constexpr int TonneUnit = 3;
constexpr int MachineryActivity = 12, ManualActivity = 9;

bool IsOperation(int OperationID)
{
    // Operation may be null while no operation is chosen; the answer is then false for whatever ID
    // is asked.
    const TWizardData &d = WizardData();
    return d.Operation && d.Operation->OperationID == OperationID;
}

} // namespace

TFertPanelForm::TFertPanelForm(QWidget *Parent)
    : TMultiPanelForm(FertiliserActivity, QStringLiteral("FertRecsWork"), Parent)
{
    setObjectName(QStringLiteral("FertPanelForm"));
    DialogTitle->setText(QStringLiteral("Fertiliser Applications"));
    NewConsumable = ToolsMenu->addAction(QStringLiteral("New Fertiliser..."));
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    SpecialBlends = ToolsMenu->addAction(QStringLiteral("New Special Blend..."));
    SpecialBlends->setObjectName(QStringLiteral("SpecialBlends"));
    BrowseFertilisers1 = ToolsMenu->addAction(QStringLiteral("Browse Fertilisers..."));
    BrowseFertilisers1->setObjectName(QStringLiteral("BrowseFertilisers1"));
    BrowseSpecialBlends = ToolsMenu->addAction(QStringLiteral("Browse Special Blends..."));
    BrowseSpecialBlends->setObjectName(QStringLiteral("BrowseSpecialBlends"));
    connect(SpecialBlends, &QAction::triggered, this, [this] { AppHooks::Guarded([this] { SpecialBlendsClick(); }); });
    connect(BrowseSpecialBlends, &QAction::triggered, this,
            [this] { AppHooks::Guarded([this] { BrowseSpecialBlendsClick(); }); });
    connect(BrowseFertilisers1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The list dialog may have changed names or what is in use, so the fertilisers offered
            // are read again once it returns.
            ListsSetup::ShowConsumablesList(2, 0, 5);
            FillKeyCombo();
        });
    });
    connect(NewConsumable, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The query is opened live because AddFertiliser works on it directly; after a True
            // result the new fertiliser's ConID is read from the row the query stands on.
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
                QStringLiteral("SELECT Consumables.*, Consumables.Cost AS Cost_ClientPrice FROM Consumables WHERE "
                               "(Consumables.[Type] IN (1,9)) ORDER BY Consumables.Consumable"),
                dbUtil::ooLive | dbUtil::ooReRaise);
            if (fmFertilizers::AddFertiliser(q.get()))
                AddFertiliserRow(q->FieldByName(QStringLiteral("ConID"))->AsInteger());
        });
    });

    // The grid has to be in place first, since WireFields fills its pick list and builds its
    // columns.
    PlaceEntryGrid();
    WireFields();
}

TFertPanelForm::~TFertPanelForm()
{
    FreeControls();
}

void TFertPanelForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    ShowEntryFields({{"ConID", QStringLiteral("Fertiliser")},
                     {"Rate", QStringLiteral("Units~per Ha")},
                     {"TotUnits", QStringLiteral("Total~Units")},
                     {"BatchNo", QStringLiteral("Batch # and~Location")},
                     {"Cost", QStringLiteral("Cost~ per Unit")},
                     {"TotCst", QStringLiteral("Total~Cost")},
                     {"CostHa", QStringLiteral("Cost~per Ha")}});
    q->FieldByName(QStringLiteral("ConID"))->OnChange = [this](TField *) { ConIDChange(); };
    q->FieldByName(QStringLiteral("Rate"))->OnChange = [this](TField *) { RateChange(); };
    q->FieldByName(QStringLiteral("TotUnits"))->OnChange = [this](TField *) { TotUnitsChange(); };
    q->FieldByName(QStringLiteral("Cost"))->OnChange = [this](TField *) { CostChange(); };
    q->FieldByName(QStringLiteral("TotCst"))->OnChange = [this](TField *) { TotCstChange(); };
    // The handler found here runs first, so its defaults are in the row before this page's own are
    // added.
    q->OnNewRecord = [this, previous = q->OnNewRecord](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        DataSet->FieldByName(QStringLiteral("MixID"))->SetAsInteger(0);
        DataSet->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(false);
    };
    // A row without a fertiliser is dropped without a word.
    q->BeforePost = [](TDataSet *DataSet) {
        if (DataSet->FieldByName(QStringLiteral("ConID"))->AsInteger() <= 0) {
            // The pending row is thrown away first; the EAbort then stops the post already under
            // way without an error message.
            DataSet->Cancel();
            throw EAbort();
        }
    };
    // WireFields runs again after a reopen, so the rules are emptied first; otherwise they would
    // pile up and refer to fields of the earlier opening.
    ColumnRules.clear();
    AddColumnRule(q->FieldByName(QStringLiteral("Cost")), crAboveZero);
    AddColumnRule(q->FieldByName(QStringLiteral("Rate")), crAboveZero);
    AddColumnRule(q->FieldByName(QStringLiteral("TotUnits")), crAboveZero);
    FillKeyCombo();
    Global::SetGridColumnsFromFields(q, Selections);
}

void TFertPanelForm::FillKeyCombo()
{
    // Fertilisers in use, or in the job editor every one (a job may hold one no longer in use).
    QList<TDBGrid::TPickItem> items;
    std::unique_ptr<TovQuery> list = dbUtil::OpenQuery(
        QStringLiteral("SELECT Consumable, ConID FROM Consumables WHERE (Type IN (1, 9))%1 ORDER BY Consumable")
            .arg(WizardData().EditMode ? QString() : QStringLiteral(" AND (CurrentlyInUse <> 0)")),
        dbUtil::ooReRaise);
    // The IDs found by the query are noted so that the loop below adds back just those old entries
    // the query did not return, and no fertiliser is offered twice.
    QList<int> listed;
    for (; !list->Eof(); list->Next()) {
        items.append({DisplayNameFor(list->Fields()[0]->AsString()), list->Fields()[1]->AsInteger()});
        listed << list->Fields()[1]->AsInteger();
    }
    // The rows' own fertilisers stay named, also a once-off blend taken out of use.
    for (const TDBGrid::TPickItem &old : Selections->PickList(QStringLiteral("ConID")))
        if (!listed.contains(old.Value.toInt()))
            items.append(old);
    Selections->SetPickList(QStringLiteral("ConID"), items);
}

QString TFertPanelForm::DisplayNameFor(const QString &Name) const
{
    // Ordinary names pass through unchanged. For a blend the number is the count of blends in the
    // grid's present pick list: with none there it is plain "Special Blend", with two there it is
    // "Special Blend #2". The part of an entry before a tab is what is compared.
    if (!Name.contains(QLatin1String("Special Blend"), Qt::CaseInsensitive))
        return Name;
    int blends = 0;
    for (const TDBGrid::TPickItem &item : Selections->PickList(QStringLiteral("ConID")))
        if (item.Text.section(QLatin1Char('\t'), 0, 0).contains(QLatin1String("Special Blend"), Qt::CaseInsensitive))
            ++blends;
    return blends >= 1 ? QStringLiteral("Special Blend #%1").arg(blends) : QStringLiteral("Special Blend");
}

void TFertPanelForm::ConIDChange()
{
    if (Recalculating || !Global::IsEditOrInsert(NewRecs.get()))
        return;
    TovQuery *q = NewRecs.get();
    // A fertiliser chosen by hand is no longer part of a saved mix, so the row's link to one is
    // cleared.
    q->FieldByName(QStringLiteral("MixID"))->SetAsInteger(0);
    std::unique_ptr<TovQuery> fert = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ApplUnits, PurchUnits, Cost, DefaultRate FROM Consumables WHERE ConID = :ConID"),
        {{QStringLiteral("ConID"), q->FieldByName(QStringLiteral("ConID"))->AsInteger()}});
    if (fert->Eof())
        return;
    // The units go in before the cost and rate, because setting the rate fires RateChange, which
    // converts between these two units. In the other order the total would be worked out with the
    // previous fertiliser's units.
    q->FieldByName(QStringLiteral("ApplUnits"))->SetValue(fert->FieldByName(QStringLiteral("ApplUnits"))->Value());
    q->FieldByName(QStringLiteral("PurchUnits"))->SetValue(fert->FieldByName(QStringLiteral("PurchUnits"))->Value());
    // Rows loaded by the job editor keep the cost and rate they were saved with; the defaults of
    // the fertiliser would overwrite them.
    if (EditorLoading())
        return;
    q->FieldByName(QStringLiteral("Cost"))->SetAsFloat(fert->FieldByName(QStringLiteral("Cost"))->AsFloat());
    q->FieldByName(QStringLiteral("Rate"))
        ->SetAsFloat(Global::RoundToDecimals(3, fert->FieldByName(QStringLiteral("DefaultRate"))->AsFloat()));
}

void TFertPanelForm::RateChange()
{
    TovQuery *q = NewRecs.get();
    Recalc("TotUnits", [q] {
        // The rate is in application units and the total in purchase units. At 250 kg per ha of a
        // product bought in tonnes, perArea is 0.25, and 40 ha give a total of 10 tonnes.
        const double perArea = Units::UnitConvert(IntOf(q, "ApplUnits"), IntOf(q, "PurchUnits"), FloatOf(q, "Rate"));
        q->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(PadWizGlobals::GetJobTotalArea() * perArea);
    });
    // Called outside the Recalc step, as the cost handlers do nothing while a calculation is still
    // running.
    CostChange();
    // The batches hold shares of the row's quantity, so a new total has to be spread over them
    // again.
    if (Global::IsEditOrInsert(q))
        PadGlobals::ApplyBatchPercentagesToQuantity(IntOf(q, "BatchID"), FloatOf(q, "TotUnits"));
}

void TFertPanelForm::TotUnitsChange()
{
    TovQuery *q = NewRecs.get();
    // The total is also written by RateChange. Returning here keeps that write from working back
    // to the rate and from marking the cost units as changed.
    if (Recalculating || !Global::IsEditOrInsert(q))
        return;
    if (!EditorLoading() && IsOperation(FertiliserOperation)) {
        // The machinery and manual pages take the applied tonnes as cost units again.
        if (JobHasMachinery)
            WizardData().CostUnitsChanged.insert(MachineryActivity);
        if (JobHasManual)
            WizardData().CostUnitsChanged.insert(ManualActivity);
    }
    Recalc("Rate", [q] {
        // The reverse of RateChange: 10 tonnes are 10000 kg, and over 40 ha that gives a rate of
        // 250 kg per ha.
        const double total = Units::UnitConvert(IntOf(q, "PurchUnits"), IntOf(q, "ApplUnits"), FloatOf(q, "TotUnits"));
        q->FieldByName(QStringLiteral("Rate"))->SetAsFloat(Global::SafeDivide(total, PadWizGlobals::GetJobTotalArea()));
        PadGlobals::ApplyBatchPercentagesToQuantity(IntOf(q, "BatchID"), FloatOf(q, "TotUnits"));
    });
    CostChange();
}

void TFertPanelForm::CostChange()
{
    TovQuery *q = NewRecs.get();
    // The total cost follows from the total units and the unit cost, both in purchase units: 10
    // tonnes at 600 make 6000. The cost per hectare is refreshed afterwards as a separate step.
    Recalc("TotCst",
           [q] { q->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(FloatOf(q, "TotUnits") * FloatOf(q, "Cost")); });
    RecalcCostHa();
}

void TFertPanelForm::TotCstChange()
{
    TovQuery *q = NewRecs.get();
    // An entered total cost is taken as given and the unit cost gives way: 6000 over 10 tonnes
    // sets it to 600. The quantity stays as it is.
    Recalc("Cost", [q] {
        q->FieldByName(QStringLiteral("Cost"))
            ->SetAsFloat(Global::SafeDivide(FloatOf(q, "TotCst"), FloatOf(q, "TotUnits")));
    });
    RecalcCostHa();
}

void TFertPanelForm::RecalcCostHa()
{
    TovQuery *q = NewRecs.get();
    Recalc("CostHa", [q] {
        double value = 0;
        const int appl = IntOf(q, "ApplUnits"), purch = IntOf(q, "PurchUnits");
        // Without a worked area or with either unit unset, the cost per hectare is 0. Otherwise
        // the rate is brought to purchase units first, so 600 per tonne at 250 kg per ha gives 600
        // * 0.25 = 150.
        if (WizardData().TotalWorkedArea != 0 && appl != 0 && purch != 0)
            value = FloatOf(q, "Cost") * Units::UnitConvert(appl, purch, FloatOf(q, "Rate"));
        q->FieldByName(QStringLiteral("CostHa"))->SetAsFloat(value);
    });
}

void TFertPanelForm::AddFertiliserRow(int ConID)
{
    // Refilled first so that a fertiliser created a moment ago is already in the pick list, which
    // is then adjusted below.
    FillKeyCombo();
    std::unique_ptr<TovQuery> fert = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Consumable, FertType FROM Consumables WHERE (ConID = :ConID) AND (Type IN (1, 9))"),
        {{QStringLiteral("ConID"), ConID}});
    if (fert->Eof())
        return;
    const QString name = DisplayNameFor(fert->Fields()[0]->AsString());
    QList<TDBGrid::TPickItem> items = Selections->PickList(QStringLiteral("ConID"));
    bool mapped = false;
    for (TDBGrid::TPickItem &item : items)
        if (item.Value.toInt() == ConID) {
            item.Text = name;
            mapped = true;
        }
    // A fertiliser out of use is missing from the refilled list outside the job editor, so it is
    // added here; the grid needs an entry to show a name for the row's ConID.
    if (!mapped)
        items.append({name, ConID});
    Selections->SetPickList(QStringLiteral("ConID"), items);
    // The row being edited is posted before a new one is appended. Setting ConID on the new row
    // then fires ConIDChange, which fills in units, cost and rate.
    Global::PostIfEditing(NewRecs.get());
    NewRecs->Append();
    NewRecs->FieldByName(QStringLiteral("ConID"))->SetAsInteger(ConID);
    // A once-off blend serves this job only: it leaves the fertilisers in use.
    if (fert->Fields()[1]->AsInteger() == 2)
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE Consumables SET CurrentlyInUse = 0 WHERE ConID = :ConID"),
                             {{QStringLiteral("ConID"), ConID}});
}

void TFertPanelForm::SpecialBlendsClick()
{
    // The open row is posted before the wizard appears, so the blend's row is appended to a
    // settled table.
    Global::PostIfEditing(NewRecs.get());
    int conID = -1;
    if (FertBlend::ShowFertBlendWizard(conID))
        AddFertiliserRow(conID);
}

void TFertPanelForm::BrowseSpecialBlendsClick()
{
    int conID = -1;
    QString name;
    if (FertBlend::ShowFertNutrBlends(conID, name))
        AddFertiliserRow(conID);
}

void TFertPanelForm::SumAppliedTonnes()
{
    TWizardData &d = WizardData();
    // Reset before the early return, so a job without fertiliser rows reports 0 and not the sum of
    // an earlier visit.
    d.AppliedTonnes = 0;
    TovQuery *q = NewRecs.get();
    if (!q->Active() || q->IsEmpty())
        return;
    // The row still being edited is posted so that its total counts, and the row number is kept
    // because the loop moves the query; the position is restored at the end.
    Global::PostIfEditing(q);
    const int at = q->RecNo();
    const double tonne = Units::GetUnitScale(TonneUnit);
    for (q->First(); !q->Eof(); q->Next()) {
        const int purch = IntOf(q, "PurchUnits");
        // Units of another type than mass are passed over. Scales bring the rest to tonnes: if kg
        // has scale 1 and tonne 1000, a row of 2500 kg adds 2.5.
        if (purch > 0 && Units::GetUnitTypeCode(purch) == QLatin1String("M"))
            d.AppliedTonnes += Global::SafeDivide(FloatOf(q, "TotUnits") * Units::GetUnitScale(purch), tonne);
    }
    if (at > 0)
        q->SetRecNo(at);
}

void TFertPanelForm::BatchDlgCustomDlg()
{
    TovQuery *q = NewRecs.get();
    const int conID = IntOf(q, "ConID");
    // The picker is opened once the row is ready to hold batches; a False result ends the action
    // with the row's batch text unchanged.
    if (!PrepareBatchRow(conID, QStringLiteral("Fertiliser")))
        return;
    const int unit = IntOf(q, "PurchUnits");
    QString text;
    if (PickBatchNos::ShowPickBatchNumbers(IntOf(q, "BatchID"), conID, text, WizardData().TheDate,
                                           InvStock::ikFertiliser, FloatOf(q, "TotUnits"), unit, unit))
        q->FieldByName(QStringLiteral("BatchNo"))->SetAsString(text);
}

void TFertPanelForm::LoadRows(TDataSet *Records)
{
    TMultiPanelForm::LoadRows(Records);
    // The loaded rows may use fertilisers the list did not offer before, so the pick list is built
    // again after them.
    FillKeyCombo();
}

void TFertPanelForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    // The table is emptied by SQL behind the open query's back, so the query is closed and
    // reopened to see it, and the handlers are then set on the reopened fields.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM FertRecsWork"));
    NewRecs->Close();
    NewRecs->Open();
    WireFields();
    const bool enterprise = Version::Flags().UseEnterprise || Version::Flags().UseKZQ;
    NewConsumable->setVisible(!enterprise);
    SpecialBlends->setVisible(!enterprise);
}

void TFertPanelForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    // The job editor has reopened the rows it loaded: their columns and handlers are set again.
    if (EditorLoading())
        WireFields();
    TWizardData &d = WizardData();
    if (d.AreaChanged && !d.AreaChangeHandled.contains(FertiliserActivity)) {
        // Marked as handled before the recalculation, so one area change is applied once however
        // often the page is entered. The rates are kept and the totals and costs follow the new
        // area.
        d.AreaChangeHandled.insert(FertiliserActivity);
        ApplyToAllRows([this] { RateChange(); });
    }
    SumAppliedTonnes();
    SetupBatchColumn();
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

void TFertPanelForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    // Summed again on leaving, since the rows may have changed since entry. For the fertiliser
    // operation with machinery or manual work, costs are then counted in tonnes to match that sum.
    SumAppliedTonnes();
    if (!EditorLoading() && IsOperation(FertiliserOperation) && (JobHasMachinery || JobHasManual))
        WizardData().CostUnitID = TonneUnit;
    CheckBatchRulesOnExit(InvStock::ikFertiliser);
}

void TFertPanelForm::SaveRecords()
{
    // Lets PanelPost split a mix into its parts without knowing the list's object type. The values
    // are copied out of the objects, so the parts outlive the local list.
    const PanelPost::TMixConstituents constituents = [](int MixID) {
        TStringList list;
        fmFertilizers::LoadFertMixConstituents(MixID, &list);
        QList<PanelPost::TMixConstituent> parts;
        for (int i = 0; i < list.Count(); ++i) {
            const auto *obj = list.ObjectAs<TFertObj>(i);
            parts.append({obj->ConID, obj->Percentage, obj->ApplUnitID});
        }
        return parts;
    };
    // A False result becomes an EAbort, which ends the saving here instead of letting it go on as
    // if the rows were stored.
    if (!PanelPost::PostFertRecsData(NewRecs.get(), CostAllocation, PadWizard::JobNoForArea, constituents))
        throw EAbort();
}
