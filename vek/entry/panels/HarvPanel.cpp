/*
 * Runs the harvest delivery page of the activity wizard, with one row per load in HarvRecsWork,
 * its readings in HarvRecsMonWork and its split over the areas in HarvRecsQtyPerAreaWork. On entry
 * Configure looks up the job's common crop, and the crop's units and type decide which columns
 * WireFields shows and which editors it attaches. Field change handlers then keep quantity, yield,
 * prices and value in step, and stand still while Recalculating is set. Leaving the page posts the
 * open row, publishes the total quantity in the wizard data and checks the splits, in that order.
 * Saving hands the rows to PanelPost.
 */
#include "vek/entry/panels/HarvPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/db/NameLookups.h"
#include "vek/lists/forms/CropSetup.h"
#include "lib/ovutil/ovColors.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/HarvPanelCalc.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/PickHarvMon.h"
#include "vek/entry/PickHarvQtyPerArea.h"
#include "vek/entry/RecordTable.h"
#include "vek/entry/panels/HarvOtherPanel.h"
#include "vek/entry/panels/PickHarvMonForm.h"
#include "vek/entry/panels/PickHarvQtyPerAreaForm.h"
#include "vek/records/AreaInfo.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/forms/PadWizard.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QLabel>

using namespace RecordTable;

namespace {

constexpr int HarvestActivity = 14;
// Only jobs with this operation mark their machinery and manual activities in CostUnitsChanged
// when a load's quantity changes.
constexpr int HarvestOperation = 1151;
constexpr int MachineryActivity = 12, ManualActivity = 9;

} // namespace

THarvPanelForm::THarvPanelForm(QWidget *Parent)
    : TMultiPanelForm(HarvestActivity, QStringLiteral("HarvRecsWork"), Parent)
{
    setObjectName(QStringLiteral("HarvPanelForm"));
    DialogTitle->setText(QStringLiteral("Harvest Delivery"));
    // The actions come back in the order of this list, so the indexes below must follow any item
    // added, removed or moved.
    const QList<QAction *> items = HarvOtherPanel::SetToolsItems(
        this, {{QStringLiteral("NewConsumable"), QStringLiteral("New/Edit Harvest Classes..."),
                [this] { NewConsumableClick(); }},
               {QStringLiteral("NewDestination"), QStringLiteral("New/Edit Harvest Destinations..."),
                [this] { NewDestinationClick(); }},
               {QStringLiteral("NewMonitoring"), QStringLiteral("New/Edit Harvest Monitoring..."),
                [this] { NewMonitoringClick(); }},
               {QStringLiteral("NewHarvestUnits1"), QStringLiteral("New Harvest Units..."),
                [this] { NewHarvestUnits1Click(); }}});
    NewConsumable = items[0];
    NewDestination = items[1];
    NewMonitoring = items[2];
    NewHarvestUnits1 = items[3];
    ShowTips->setVisible(false);
    ShowTips->setEnabled(false);
    PlaceEntryGrid();
    // Entering a ginning column that only shows results moves on to the load ID.
    connect(Selections->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &Current, const QModelIndex &Previous) {
                // Moving up or down within one column is ignored; only a change of column can
                // trigger the jump.
                if (!Current.isValid() || Current.column() == Previous.column() || !GinningReadOnly())
                    return;
                TField *field = Selections->ColumnField(Current.column());
                if (!field || !IsGinningColumn(field->FieldName()))
                    return;
                for (int c = 0; c < Selections->ColumnCount(); ++c)
                    if (TField *f = Selections->ColumnField(c); f && f->FieldName() == QLatin1String("Receipt")) {
                        // Without the blocker, setting the index would raise currentChanged again
                        // from inside its own handler. The view misses that signal too, hence the
                        // explicit repaint afterwards.
                        const QSignalBlocker block(Selections->selectionModel());
                        Selections->setCurrentIndex(Current.siblingAtColumn(c));
                        Selections->viewport()->update();
                    }
            });
    const auto baseColours = Selections->OnCalcCellColors;
    Selections->OnCalcCellColors = [this, baseColours](TDBGrid *Grid, TField *Field, int State, bool Highlight,
                                                       TCellAttributes &Attributes) {
        // The base colours run first, so the read-only colours below win on ginning cells.
        if (baseColours)
            baseColours(Grid, Field, State, Highlight, Attributes);
        if (Field && ovGlobal && GinningReadOnly() && IsGinningColumn(Field->FieldName())) {
            Attributes.Brush = ovColors::ToQColor(ovGlobal->DBGridStyle.ReadOnly.Color);
            Attributes.FontColor = ovColors::ToQColor(ovGlobal->DBGridStyle.ReadOnly.FontColor);
        }
    };
    // The base handlers are kept once, here, before WireFields replaces them. WireFields runs
    // again on later entries; taking them there would pick up this page's own handlers, which
    // would then call themselves without end.
    FBaseNewRecord = NewRecs->OnNewRecord;
    FBaseAfterPost = NewRecs->AfterPost;
    FBaseBeforeDelete = NewRecs->BeforeDelete;
    WireFields();
}

THarvPanelForm::~THarvPanelForm()
{
    FreeControls();
}

// A job without an area list counts as not having several areas, so no split is kept for it.
bool THarvPanelForm::SeveralAreas() const
{
    const TWizardData &d = WizardData();
    return d.AreaList && d.AreaList->Count() > 1;
}

// Builds the columns, handlers and cell editors from IsCotton, SpecialHarvestUnits, QtyPerAreaMode
// and the job kind, so those must be set first. It runs from the constructor, Configure and
// PanelNew, and therefore has to be repeatable: each handler is assigned rather than added, and
// rules or dialogs of the previous crop are cleared.
void THarvPanelForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    QList<QPair<const char *, QString>> shown;
    if (!IsCotton)
        shown.append({"Class", QStringLiteral("Class or~ Grade")});
    shown.append({"Receipt", IsCotton ? QStringLiteral("Module Number~or Load ID #") : QStringLiteral("Load~ID")});
    shown.append({"HarvDestID", QStringLiteral("Delivered~to...")});
    if (SpecialHarvestUnits)
        shown.append({"PackID", QStringLiteral("Harvest~Units")});
    // A budget without conversion is entered as a yield per area unit as well.
    if (BudgetYield())
        shown.append({"AvgUnitsPerHa", QStringLiteral("Avg~Yield")});
    shown.append({"TotUnits", QStringLiteral("Total~Units")});
    // Cotton: the lint of the load, its turnout, lint price and value come with the ginning results, which a budget
    // or an edited job shows; a new actual delivery is its module and quantity.
    const int kind = PABR::Context().CurrentPABRMode;
    const bool ginning =
        IsCotton && (WizardData().EditMode ? kind == PABR::ptActual || kind == PABR::ptBudget : kind == PABR::ptBudget);
    const bool cottonBudget = ginning && kind == PABR::ptBudget;
    if (ginning) {
        shown.append({"TotCottonUnits", QStringLiteral("Lint~Yield")});
        shown.append({"TurnOut", QStringLiteral("Turnout~%")});
        shown.append({"UnitPriceLint", QStringLiteral("Net Lint~($/Unit)")});
    }
    if (!IsCotton)
        shown.append({"Monitoring", QStringLiteral("Monit-~oring")});
    if (cottonBudget || (!IsCotton && (kind == PABR::ptActual || kind == PABR::ptBudget)))
        shown.append({"BasePrice", QStringLiteral("Base~Price")});
    // A recommendation has no discount, premium or net price, though one for a crop other than
    // cotton still shows its total value. A new cotton actual has none of the price columns: it
    // ends up with load ID, destination, total units and, where the crop uses them, packages.
    if (kind != PABR::ptRecommendation && (!IsCotton || ginning)) {
        shown.append({"Discounts", QStringLiteral("Disc-~ount")});
        shown.append({"Premiums", QStringLiteral("Prem-~iums")});
    }
    if (!IsCotton || ginning)
        shown.append({"TotalValue", QStringLiteral("Total~Value")});
    if (kind != PABR::ptRecommendation && (!IsCotton || ginning))
        shown.append({"UnitPrice", QStringLiteral("Net~Price")});
    ShowEntryFields(shown);
    q->FieldByName(QStringLiteral("Class"))->OnChange = [this](TField *) { ClassChange(); };
    for (const char *name : {"BasePrice", "Discounts", "Premiums"})
        q->FieldByName(QLatin1String(name))->OnChange = [this](TField *) { PricePartChange(); };
    q->FieldByName(QStringLiteral("TotUnits"))->OnChange = [this](TField *) { TotUnitsChange(); };
    q->FieldByName(QStringLiteral("TotalValue"))->OnChange = [this](TField *) { TotalValueChange(); };
    q->FieldByName(QStringLiteral("PackID"))->OnChange = [this](TField *) { PackIDChange(); };
    q->FieldByName(QStringLiteral("AvgUnitsPerHa"))->OnChange = [this](TField *) { YieldChange(); };
    // The unit is passed as a function, not as a fixed text, because it depends on the row's
    // PackID and on the crop set by Configure.
    HarvOtherPanel::ShowWithUnit(q->FieldByName(QStringLiteral("TotUnits")), [this] { return UnitText(); });
    // Starts a new load as a copy of the template row, then replaces what must belong to one load
    // only. Recalculating is set meanwhile, so that the copied prices and quantities do not set
    // off the change handlers one by one on a half-filled row.
    q->OnNewRecord = [this](TDataSet *DataSet) {
        if (FBaseNewRecord)
            FBaseNewRecord(DataSet);
        if (EditorLoading())
            return;
        Recalculating = true;
        // Values are copied by field position and after the base handler, so they override its
        // defaults. The copy includes the template's keys and status fields, which is why the
        // lines below must come after it.
        if (!TemplateRow.isEmpty())
            for (int i = 0; i < DataSet->Fields().Count() && i < TemplateRow.size(); ++i)
                DataSet->Fields()[i]->SetValue(TemplateRow[i]);
        DataSet->FieldByName(QStringLiteral("Monitoring"))->SetAsString(QStringLiteral("(space)"));
        DataSet->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(false);
        DataSet->FieldByName(QStringLiteral("URI"))->Clear();
        // A key of its own is needed because readings are stored by HarvRecsKey; with the copied
        // key two loads would share one set.
        const int key = Formulae::GetNextPrimaryID();
        DataSet->FieldByName(QStringLiteral("HarvRecsKey"))->SetAsInteger(key);
        // The last load's readings carry over to the next.
        if (LastHarvRecsKey != -1)
            dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO HarvRecsMonWork (HarvRecsKey, HarvMonId, MonItemValue) "
                                               "SELECT %1, HarvMonId, MonItemValue FROM HarvRecsMonWork WHERE "
                                               "HarvRecsKey = %2")
                                    .arg(key)
                                    .arg(LastHarvRecsKey));
        PickHarvMon::ValidateHarvMonItems(key, CropID);
        if (!IsCotton && SeveralAreas()) {
            // The split also gets its own key. BeforeDelete removes split rows by this key, so
            // with a shared one deleting a load would take away the other load's split.
            const int split = Formulae::GetNextPrimaryID();
            DataSet->FieldByName(QStringLiteral("HarvQtyPerAreaKey"))->SetAsInteger(split);
            PickHarvQtyPerArea::ValidateHarvQtyPerArea(split, QString(),
                                                       PickHarvQtyPerArea::vfBuild | PickHarvQtyPerArea::vfShowMismatch,
                                                       TextOf(DataSet, "Receipt"), FloatOf(DataSet, "TotUnits"));
        }
        Recalculating = false;
    };
    q->AfterPost = [this](TDataSet *DataSet) {
        if (FBaseAfterPost)
            FBaseAfterPost(DataSet);
        // Only the first row posted since PanelNew becomes the template, while the key for the
        // readings moves on with every post. If loads 1 and 2 are posted in turn, load 3 takes its
        // field values from load 1 and its readings from load 2.
        if (TemplateRow.isEmpty())
            for (int i = 0; i < DataSet->Fields().Count(); ++i)
                TemplateRow.append(DataSet->Fields()[i]->Value());
        LastHarvRecsKey = IntOf(DataSet, "HarvRecsKey");
    };
    q->BeforePost = [this](TDataSet *DataSet) {
        // A cotton load is never posted with an empty load ID; a fixed text stands in for it.
        if (IsCotton && TextOf(DataSet, "Receipt").isEmpty())
            DataSet->FieldByName(QStringLiteral("Receipt"))->SetAsString(QStringLiteral("<none>"));
    };
    q->BeforeDelete = [this](TDataSet *DataSet) {
        if (FBaseBeforeDelete)
            FBaseBeforeDelete(DataSet);
        // The split rows live in a table of their own and would stay behind when the load goes. A
        // key of zero means the load has no split yet.
        if (const int key = IntOf(DataSet, "HarvQtyPerAreaKey"); key > 0)
            dbUtil::ExecWorkSQL(
                QStringLiteral("DELETE FROM HarvRecsQtyPerAreaWork WHERE HarvQtyPerAreaKey = %1").arg(key));
    };
    // Cleared before the rule is added, otherwise each further call would add the same rule once
    // more.
    ColumnRules.clear();
    AddColumnRule(q->FieldByName(QStringLiteral("TotUnits")), crAboveZero);
    Global::SetGridColumnsFromFields(q, Selections);
    // The monitoring cell opens the load's readings; with the per-area editor the quantity is entered through it.
    Selections->SetCellDialog(QStringLiteral("Monitoring"),
                              [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { MonitoringDlg(); }); });
    if (QtyPerAreaMode)
        Selections->SetCellDialog(QStringLiteral("TotUnits"),
                                  [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { QtyPerAreaDlg(); }); });
    else
        Selections->ClearCellDialog(QStringLiteral("TotUnits"));
}

// A row counted in packages shows "U"; other rows show the crop's harvest unit. With no harvest
// unit, as when the crop was not found, the suffix is empty.
QString THarvPanelForm::UnitText() const
{
    if (SpecialHarvestUnits && IntOf(NewRecs.get(), "PackID") > 0)
        return QStringLiteral("U");
    return HarvestUnit > 0 ? Units::GetUnitName(HarvestUnit, 0) : QString();
}

// Reads the crop's settings and refits the page to them. The order matters: the crop decides
// IsCotton and SpecialHarvestUnits, these decide the split mode and pick lists, and WireFields
// comes last because it reads them all.
void THarvPanelForm::Configure()
{
    const TWizardData &d = WizardData();
    CropID = d.AreaList ? d.AreaList->GetCommonCropID() : -1;
    // Reset before the lookup, so that a crop without a record does not keep the units of the crop
    // shown before.
    HarvestUnit = HarvestUnitPer = 0;
    SpecialHarvestUnits = false;
    QString cropType;
    std::unique_ptr<TovQuery> crop = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT HarvestUnit, HarvestUnitPer, SpecialHarvestUnits, CropType FROM CropNames WHERE "
                       "CropID = :CropID"),
        {{QStringLiteral("CropID"), CropID}});
    if (crop->Eof()) {
        VekMessage::ShowMessageBox(QStringLiteral("Harvest Delivery"), QStringLiteral("Please Note"),
                                   QStringLiteral("Warning: Harvest unit not assigned for this crop!"),
                                   VekMessage::mkNote, VekMessage::taCenter);
    } else {
        HarvestUnit = crop->Fields()[0]->AsInteger();
        HarvestUnitPer = crop->Fields()[1]->AsInteger();
        SpecialHarvestUnits = crop->Fields()[2]->AsBoolean();
        cropType = crop->Fields()[3]->AsString();
    }
    IsCotton = dBLists::IsCottonCropName(cropType);
    DialogTitle->setText(IsCotton ? QStringLiteral("Cotton Harvest Delivery") : QStringLiteral("Harvest Delivery"));
    // This decides only whether the user edits the split by area. With the company switch on,
    // several areas still get a split, but SetQtyPerAreaMode rebuilds it from the totals each
    // time.
    QtyPerAreaMode = SeveralAreas() && !IsCotton && !CompanySettings::CompanySwitch(CompanySettings::csWendmoor);

    FillClasses();
    HarvOtherPanel::FillDestinations(Selections);
    if (SpecialHarvestUnits)
        HarvOtherPanel::FillPackages(Selections, HarvestUnit);
    PackMultiplier = 1.0;
    NewHarvestUnits1->setVisible(SpecialHarvestUnits);
    WireFields();
}

// An edited job also lists classes that are no longer current, since its loads may carry one; a
// new job offers current classes only.
void THarvPanelForm::FillClasses()
{
    QList<TDBGrid::TPickItem> classes;
    std::unique_ptr<TovQuery> list =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT Class FROM HarvestClasses WHERE CropID = :CropID") +
                                   (WizardData().EditMode ? QString() : QStringLiteral(" AND (IsCurrent <> 0)")) +
                                   QStringLiteral(" ORDER BY Class"),
                               {{QStringLiteral("CropID"), CropID}});
    for (; !list->Eof(); list->Next())
        classes.append({list->Fields()[0]->AsString(), list->Fields()[0]->AsString()});
    Selections->SetPickList(QStringLiteral("Class"), classes);
}

// Ginning results can be typed in a cotton budget but are only displayed in an edited actual job.
// For that actual job GinningColumns is true and CottonBudget false, so its ginning cells are
// coloured read-only and skipped.
bool THarvPanelForm::GinningReadOnly() const
{
    return GinningColumns() && !CottonBudget();
}

bool THarvPanelForm::IsGinningColumn(const QString &FieldName)
{
    static const QStringList columns{QStringLiteral("TotCottonUnits"),   QStringLiteral("Discounts"),
                                     QStringLiteral("Premiums"),         QStringLiteral("TotalValue"),
                                     QStringLiteral("OtherCottonUnits"), QStringLiteral("UnitPriceLint"),
                                     QStringLiteral("TotalLintValue"),   QStringLiteral("TurnOut")};
    return columns.contains(FieldName, Qt::CaseInsensitive);
}

void THarvPanelForm::NewConsumableClick()
{
    // The open row is posted before the set-up window takes over, so the typed values are already
    // in the work table when the class list is refilled.
    Global::PostIfEditing(NewRecs.get());
    CropSetup::ShowCropSetupForCrop(CropID, 6, 9);
    FillClasses();
}

void THarvPanelForm::NewDestinationClick()
{
    HarvOtherPanel::RunMenuCommand(QStringLiteral("mniStorageLocations"), QStringLiteral("Storage Locations"));
    HarvOtherPanel::FillDestinations(Selections);
}

void THarvPanelForm::NewMonitoringClick()
{
    CropSetup::ShowCropSetupForCrop(CropID, 7, 9);
    // Every load follows the crop's items as they now are.
    TovQuery *q = NewRecs.get();
    // The loop below moves through the rows, so a row still being edited has to be posted first.
    Global::PostIfEditing(q);
    q->DisableControls();
    const int current = q->RecNo();
    for (q->First(); !q->Eof(); q->Next())
        PickHarvMon::ValidateHarvMonItems(IntOf(q, "HarvRecsKey"), CropID);
    // RecNo counts from 1; the cursor goes back only if that position still exists, which also
    // covers an empty table.
    if (current >= 1 && current <= q->RecordCount())
        q->SetRecNo(current);
    q->EnableControls();
}

void THarvPanelForm::NewHarvestUnits1Click()
{
    // The whole page is configured again, not just the package list, so columns and unit texts are
    // rebuilt along with it.
    if (HarvOtherPanel::NewSpecialHarvestUnit())
        Configure();
}

// Runs when base price, discount or premium changes. UnitPrice has to be written before
// TotalValue, which reads it back from the row: with 50 units and a new net price of 200, the
// value becomes 10000.
void THarvPanelForm::PricePartChange()
{
    if (EditorLoading() || Recalculating)
        return;
    TovQuery *q = NewRecs.get();
    const HarvPanelCalc::TLoadPrices p{FloatOf(q, "BasePrice"), FloatOf(q, "Discounts"), FloatOf(q, "Premiums"),
                                       FloatOf(q, "UnitPrice")};
    Recalc("UnitPrice", [&] {
        q->FieldByName(QStringLiteral("UnitPrice"))
            ->SetAsFloat(HarvPanelCalc::NetPrice(p, IsCotton, CottonBudget(), WizardData().EditMode));
        q->FieldByName(QStringLiteral("TotalValue"))->SetAsFloat(FloatOf(q, "TotUnits") * FloatOf(q, "UnitPrice"));
    });
}

// A new quantity keeps the net price and moves the value: 40 units at 250 give 10000. The average
// yield follows only where BudgetYield shows that column.
void THarvPanelForm::TotUnitsChange()
{
    if (EditorLoading() || Recalculating)
        return;
    TWizardData &d = WizardData();
    if (d.Operation && d.Operation->OperationID == HarvestOperation) {
        if (JobHasMachinery)
            d.CostUnitsChanged.insert(MachineryActivity);
        if (JobHasManual)
            d.CostUnitsChanged.insert(ManualActivity);
    }
    TovQuery *q = NewRecs.get();
    Recalc("TotalValue", [q] {
        q->FieldByName(QStringLiteral("TotalValue"))->SetAsFloat(FloatOf(q, "TotUnits") * FloatOf(q, "UnitPrice"));
    });
    if (BudgetYield())
        Recalc("AvgUnitsPerHa", [q] {
            q->FieldByName(QStringLiteral("AvgUnitsPerHa"))
                ->SetAsFloat(HarvPanelCalc::YieldFromUnits(FloatOf(q, "TotUnits"), PadWizGlobals::GetJobTotalArea()));
        });
    // A total typed in the grid spreads the load over the areas again; one from the per-area editor keeps its split.
    const int split = IntOf(q, "HarvQtyPerAreaKey");
    if (!FromQtyPerAreaEditor && split > 0 && !IsCotton && SeveralAreas()) {
        dbUtil::ExecWorkSQL(
            QStringLiteral("DELETE FROM HarvRecsQtyPerAreaWork WHERE HarvQtyPerAreaKey = %1").arg(split));
        PickHarvQtyPerArea::ValidateHarvQtyPerArea(split, QString(), PickHarvQtyPerArea::vfBuild, TextOf(q, "Receipt"),
                                                   FloatOf(q, "TotUnits"));
    }
}

// Works backwards from a typed total. The quantity, the base price and the total itself stay as
// they are, and the discount, premium and net price are replaced by the back-calculated ones.
void THarvPanelForm::TotalValueChange()
{
    if (EditorLoading() || Recalculating)
        return;
    TovQuery *q = NewRecs.get();
    const HarvPanelCalc::TLoadPrices before{FloatOf(q, "BasePrice"), FloatOf(q, "Discounts"), FloatOf(q, "Premiums"),
                                            FloatOf(q, "UnitPrice")};
    const HarvPanelCalc::TLoadPrices after =
        HarvPanelCalc::BackCalculateValue(before, FloatOf(q, "TotUnits"), FloatOf(q, "TotalValue"));
    Recalc("UnitPrice", [&] {
        q->FieldByName(QStringLiteral("Discounts"))->SetAsFloat(after.Discounts);
        q->FieldByName(QStringLiteral("Premiums"))->SetAsFloat(after.Premiums);
        q->FieldByName(QStringLiteral("UnitPrice"))->SetAsFloat(after.UnitPrice);
    });
}

void THarvPanelForm::ClassChange()
{
    TovQuery *q = NewRecs.get();
    if (EditorLoading() || Recalculating || !Global::IsEditOrInsert(q))
        return;
    const QString name = TextOf(q, "Class");
    if (name.isEmpty() || (CropID <= 0 && CropID != -999))
        return;
    std::unique_ptr<TovQuery> c = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT BasePrice FROM HarvestClasses WHERE CropID = :CropID AND Class = :Class"),
        {{QStringLiteral("CropID"), CropID}, {QStringLiteral("Class"), name}});
    // A class not on record leaves the base price alone. Otherwise this write is not shielded by
    // Recalculating, so PricePartChange follows and brings net price and value up to date.
    if (!c->Eof())
        q->FieldByName(QStringLiteral("BasePrice"))->SetAsFloat(c->Fields()[0]->AsFloat());
    // The price just set is per harvest unit; for a crop with special harvest units this call
    // scales it to the row's package.
    PackIDChange();
}

// WireFields makes the same test for its columns. Both must change together, or the read-only
// colouring and the jump to the load ID no longer match the columns shown.
bool THarvPanelForm::GinningColumns() const
{
    const int kind = PABR::Context().CurrentPABRMode;
    return IsCotton &&
           (WizardData().EditMode ? kind == PABR::ptActual || kind == PABR::ptBudget : kind == PABR::ptBudget);
}

bool THarvPanelForm::CottonBudget() const
{
    return GinningColumns() && PABR::Context().CurrentPABRMode == PABR::ptBudget;
}

bool THarvPanelForm::BudgetYield() const
{
    return PABR::Context().CurrentPABRMode == PABR::ptBudget && PABR::Context().PABRConversion == 0;
}

void THarvPanelForm::YieldChange()
{
    if (EditorLoading() || Recalculating)
        return;
    TovQuery *q = NewRecs.get();
    const double units = HarvPanelCalc::UnitsFromYield(FloatOf(q, "AvgUnitsPerHa"), PadWizGlobals::GetJobTotalArea());
    // Written without Recalc, so TotUnitsChange runs and carries the new quantity on to the value,
    // the cost marks and the split by area.
    q->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(units);
}

// Prices the row for its package, starting from the class record each time and not from the price
// in the row, so changes do not pile up. With a class price of 200, a package of 0.5 units gives
// 100, and switching to one of 2 units gives 400. A base price typed by hand is replaced when the
// class is found.
void THarvPanelForm::PackIDChange()
{
    TovQuery *q = NewRecs.get();
    if (EditorLoading() || Recalculating || !SpecialHarvestUnits || !Global::IsEditOrInsert(q))
        return;
    PackMultiplier = 1.0;
    if (const int pack = IntOf(q, "PackID"); pack > 0) {
        try {
            PackMultiplier = Units::GetPackageMultiples(pack);
        } catch (const std::exception &) {
            // A package whose size cannot be worked out counts as one harvest unit, so choosing it
            // does not interrupt the entry.
            PackMultiplier = 1.0;
        }
    }
    // A multiple of zero or less would wipe out the price or turn it negative.
    if (PackMultiplier <= 0)
        PackMultiplier = 1.0;
    // The class's price is per harvest unit; a load counted in packages is priced per package, except a cotton
    // budget's, which stays per unit.
    std::unique_ptr<TovQuery> c = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT BasePrice FROM HarvestClasses WHERE CropID = :CropID AND Class = :Class"),
        {{QStringLiteral("CropID"), CropID}, {QStringLiteral("Class"), TextOf(q, "Class")}});
    if (!c->Eof())
        q->FieldByName(QStringLiteral("BasePrice"))
            ->SetAsFloat(c->Fields()[0]->AsFloat() * (CottonBudget() ? 1.0 : PackMultiplier));
}

// Sums the loads from the work table, so the open row must be posted before the call. At most one
// of CostPackID and CostUnitID is set; the other stays 0, which tells packages and plain units
// apart.
void THarvPanelForm::PublishHarvestQuantity()
{
    TWizardData &d = WizardData();
    d.CostUnitID = 0;
    d.CostPackID = 0;
    std::unique_ptr<TovQuery> sum =
        dbUtil::OpenWorkQueryEx(QStringLiteral("SELECT SUM(TotUnits) FROM HarvRecsWork"), dbUtil::ooReRaise);
    d.HarvestUnits = sum->Eof() ? 0 : sum->Fields()[0]->AsFloat();
    if (const int pack = IntOf(NewRecs.get(), "PackID"); pack > 0)
        d.CostPackID = pack;
    else
        d.CostUnitID = HarvestUnit;
}

// Builds or checks the split of every load and returns false at the first one that fails. With the
// editor in use, the first entry builds and the exit then only checks; a further entry has nothing
// to do and returns early. Without the editor nothing is checked: old splits are deleted and built
// again on each call, so they follow the current totals.
bool THarvPanelForm::SetQtyPerAreaMode(bool Build, bool Check)
{
    if (IsCotton || !SeveralAreas())
        return true;
    unsigned flags = 0;
    if (Build && !AllocationsBuilt)
        flags |= PickHarvQtyPerArea::vfBuild;
    if (Check)
        flags |= PickHarvQtyPerArea::vfCheck;
    if (!QtyPerAreaMode)
        flags = (flags & ~unsigned(PickHarvQtyPerArea::vfCheck)) | PickHarvQtyPerArea::vfBuild;
    TovQuery *q = NewRecs.get();
    if (q->IsEmpty() || flags == 0)
        return true;
    flags |= PickHarvQtyPerArea::vfShowMismatch;
    const int current = q->RecNo();
    bool ok = true;
    // The loop edits and posts rows itself, and the change handlers must not react to that.
    Recalculating = true;
    for (q->First(); !q->Eof(); q->Next()) {
        int key = IntOf(q, "HarvQtyPerAreaKey");
        if (key <= 0) {
            key = Formulae::GetNextPrimaryID();
            q->Edit();
            q->FieldByName(QStringLiteral("HarvQtyPerAreaKey"))->SetAsInteger(key);
            q->Post();
        }
        if (!QtyPerAreaMode)
            dbUtil::ExecWorkSQL(
                QStringLiteral("DELETE FROM HarvRecsQtyPerAreaWork WHERE HarvQtyPerAreaKey = %1").arg(key));
        // A result of -1 means the split is in order; anything else ends the loop.
        if (PickHarvQtyPerArea::ValidateHarvQtyPerArea(key, QString(), flags, TextOf(q, "Receipt"),
                                                       FloatOf(q, "TotUnits")) != -1) {
            ok = false;
            break;
        }
    }
    // Set only once all loads have passed. A page entered empty returns before this point, so the
    // loads typed in afterwards are both built and checked on exit.
    if (ok && Build)
        AllocationsBuilt = true;
    Recalculating = false;
    if (current > 0)
        q->SetRecNo(current);
    return ok;
}

void THarvPanelForm::QtyPerAreaDlg()
{
    TovQuery *q = NewRecs.get();
    // The key and the total are written into the row below, so a row must exist and be open for
    // editing.
    if (q->IsEmpty())
        q->Append();
    else if (!Global::IsEditOrInsert(q))
        q->Edit();
    TField *keyField = q->FieldByName(QStringLiteral("HarvQtyPerAreaKey"));
    if (keyField->AsInteger() < 1)
        keyField->SetAsInteger(Formulae::GetNextPrimaryID());
    double total = FloatOf(q, "TotUnits");
    const QString units = SpecialHarvestUnits && IntOf(q, "PackID") > 0 ? Units::GetPackageName(IntOf(q, "PackID"))
                                                                        : Units::GetUnitName(HarvestUnit, 2);
    if (PickHarvQtyPerArea::ShowPickHarvQtyPerArea(keyField->AsInteger(), TextOf(q, "Receipt"), units, total)) {
        // Tells TotUnitsChange that this total comes with its split. Without the flag it would
        // delete the amounts just entered per area and spread the total again.
        FromQtyPerAreaEditor = true;
        q->FieldByName(QStringLiteral("TotUnits"))->SetAsFloat(total);
        FromQtyPerAreaEditor = false;
    }
}

void THarvPanelForm::MonitoringDlg()
{
    TovQuery *q = NewRecs.get();
    // Readings are stored by the load's key, so a row without one gets it before the window opens.
    if (IntOf(q, "HarvRecsKey") < 1) {
        if (!Global::IsEditOrInsert(q))
            q->Edit();
        q->FieldByName(QStringLiteral("HarvRecsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
    }
    PickHarvMon::ShowPickHarvMon(IntOf(q, "HarvRecsKey"), CropID);
}

// Clears everything a previous job left. An old template would fill the first load with that job's
// values, and an old last key would point to readings deleted below. The dataset is reopened after
// the tables are emptied so that it no longer holds the old rows, and the fields are then wired
// again.
void THarvPanelForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TemplateRow.clear();
    LastHarvRecsKey = -1;
    AllocationsBuilt = false;
    for (const char *table : {"HarvRecsWork", "HarvRecsMonWork", "HarvRecsQtyPerAreaWork"})
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + QLatin1String(table));
    NewRecs->Close();
    NewRecs->Open();
    WireFields();
}

void THarvPanelForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    Configure();
    // Keeps each positive load key present on entry once; SaveRecords passes the list on to the
    // posting.
    LoadedHarvKeys.clear();
    TovQuery *q = NewRecs.get();
    for (q->First(); !q->Eof(); q->Next())
        if (const QString key = QString::number(IntOf(q, "HarvRecsKey"));
            IntOf(q, "HarvRecsKey") > 0 && !LoadedHarvKeys.contains(key))
            LoadedHarvKeys << key;
    q->First();
    // Comes after Configure, which sets the cotton flag and the split mode this call depends on.
    // It only builds here; the check waits until the page is left.
    SetQtyPerAreaMode(true, false);
}

// The open row is posted first, because both the published sum and the check of the splits work on
// posted rows. A row that cannot be posted, or a load whose split fails the check, ends the exit
// with EAbort.
void THarvPanelForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    if (Global::IsEditOrInsert(NewRecs.get()) && !Global::PostIfEditing(NewRecs.get()))
        throw EAbort();
    PublishHarvestQuantity();
    if (!SetQtyPerAreaMode(true, true))
        throw EAbort();
}

void THarvPanelForm::SaveRecords()
{
    PanelPost::THarvPostState state;
    state.Cotton = IsCotton;
    // Follows the number of areas and not QtyPerAreaMode, since splits exist even where their
    // editor is switched off.
    state.SplitByArea = !IsCotton && SeveralAreas();
    state.SpecialHarvestUnits = SpecialHarvestUnits;
    state.LoadedHarvKeys = LoadedHarvKeys;
    if (!PanelPost::PostHarvRecsData(NewRecs.get(), state, PadWizard::JobNoForArea))
        throw EAbort();
    // The posting may change the key list, so it is taken back for the next save, but only on
    // success; after a failure the list stays as it was.
    LoadedHarvKeys = state.LoadedHarvKeys;
}
