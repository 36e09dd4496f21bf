/*
 * Runs the machinery and manual task pages of the job wizard, which share one base class. A
 * method's rates and cost-type letters feed the row's cost components, held per area unit; these
 * are summed to a cost per area and multiplied by the row's area for the total. The Recalculating
 * flag is shared by the field handlers so that values written by code do not start a fresh
 * costing. Page entry closes and reopens the work query, because other pages write to its table,
 * and then wires the fields again. Quantity changes made elsewhere in the job wait as a mark until
 * this page is entered, left or, for machinery, saved.
 */
#include "vek/entry/panels/WorkPanel.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListControls.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/entry/PanelPost.h"
#include "vek/entry/RecordTable.h"
#include "vek/entry/WorkCosts.h"
#include "vek/entry/panels/PickLabour.h"
#include "vek/machinery/forms/MachineryScreens.h"
#include "vek/records/PABR.h"
#include "vek/records/PadOperations.h"
#include "vek/records/PadWizGlobals.h"
#include "vek/records/VineRows.h"
#include "vek/records/WorkTables.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Registry.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace RecordTable;

namespace {

constexpr int MachineryActivity = 12, ManualActivity = 9, ChemicalActivity = 3;
constexpr int SprayOperation = 1143, FertiliserOperation = 1145, HarvestDeliveryOperation = 1151;
constexpr int SprayingMachOp = 8;
// Not 0, because 0 is a real answer: a spray with no water rate yet still has its rows set to 0,
// while this value leaves them alone.
constexpr int NoQuantity = -999;

// The crop-only edition without viticulture.
bool Sedrowick()
{
    const Version::TVersionFlags &f = Version::Flags();
    return f.UseCropOnly && !f.UseViticulture;
}

// The job's quantity the rows are costed by: harvest units for hay, straw, fodder and harvest delivery, the water
// rate for a spray, the applied tonnes for fertiliser; NoQuantity for other operations.
double JobQuantity(int OperationID)
{
    const TWizardData &d = WizardData();
    if ((OperationID >= 1140 && OperationID <= 1142) || OperationID == HarvestDeliveryOperation)
        return d.HarvestUnits;
    if (OperationID == SprayOperation)
        return d.WaterRate;
    if (OperationID == FertiliserOperation)
        return d.AppliedTonnes;
    return NoQuantity;
}

// A work method's rates and cost-type letters.
struct TMethod {
    // Tells a missing method from one whose rates are all 0. The costing code stops when it is
    // false, so a row's figures are not wiped for a method that has gone.
    bool Found = false;
    QString Name;
    double WorkCost = 0, Fuel = 0, Labour = 0, Contract = 0, DefaultHaHr = 0;
    QString WorkType, FuelType, LabourType, ContractType;
    int MachOpID = 0;
};

TMethod MethodOf(int MethodID)
{
    TMethod m;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT Method, WorkCost, Fuel, Labour, Contract, DefaultHaHr, WorkCostType, FuelCostType, "
                       "LabourCostType, ContractCostType, MachOpID FROM WorkList WHERE MethodID = :MethodID"),
        {{QStringLiteral("MethodID"), MethodID}});
    if (q->Eof())
        return m;
    // The values below are read by position, so a column added to or moved in the SELECT must be
    // matched here.
    m.Found = true;
    m.Name = q->Fields()[0]->AsString();
    m.WorkCost = q->Fields()[1]->AsFloat();
    m.Fuel = q->Fields()[2]->AsFloat();
    m.Labour = q->Fields()[3]->AsFloat();
    m.Contract = q->Fields()[4]->AsFloat();
    m.DefaultHaHr = q->Fields()[5]->AsFloat();
    // The letters are compared as whole strings by IsLetter, so padding blanks from the database
    // would make every comparison fail.
    m.WorkType = q->Fields()[6]->AsString().trimmed();
    m.FuelType = q->Fields()[7]->AsString().trimmed();
    m.LabourType = q->Fields()[8]->AsString().trimmed();
    m.ContractType = q->Fields()[9]->AsString().trimmed();
    m.MachOpID = q->Fields()[10]->AsInteger();
    return m;
}

void CopyCostTypes(TDataSet *Row, const TMethod &M)
{
    // A column the work table lacks is skipped. Only the first letter is stored, and an empty cost
    // type clears what the row had.
    for (const auto &[field, letter] :
         {std::pair("WorkCostType", &M.WorkType), std::pair("FuelCostType", &M.FuelType),
          std::pair("LabourCostType", &M.LabourType), std::pair("ContractCostType", &M.ContractType)})
        if (TField *f = Row->FindField(QLatin1String(field)))
            f->SetAsString(letter->left(1));
}

bool IsLetter(const QString &Letter, const char *Wanted)
{
    return Letter.compare(QLatin1String(Wanted), Qt::CaseInsensitive) == 0;
}

} // namespace

TWorkPanelForm::TWorkPanelForm(int ActivityID_, const QString &WorkTable, bool Manual_, QWidget *Parent)
    : TMultiPanelForm(ActivityID_, WorkTable, Parent), Manual(Manual_)
{
    // The page is made after the area page; entering it again takes the area anew.
    JobAreaAtEntry = WizardData().TotalWorkedArea;
    NewConsumable = ToolsMenu->addAction(Manual ? QStringLiteral("New/Edit Manual Tasks...")
                                                : QStringLiteral("New/Edit Machines..."));
    NewConsumable->setObjectName(QStringLiteral("NewConsumable"));
    connect(NewConsumable, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The typed row is posted before the list opens, so the costing pass that follows
            // works on what the user entered.
            Global::PostIfEditing(NewRecs.get());
            // The list screen is reached through a registered service and may be absent; the rows
            // are costed and the choices filled again either way.
            if (Registry::Entry<PadWizard::TWizardServices>().ShowWorkLists)
                Registry::Entry<PadWizard::TWizardServices>().ShowWorkLists(Manual ? 1 : 0);
            ApplyToAllRows([this] { RecalcRowCosts(false); });
            FillMethods();
        });
    });
    PlaceEntryGrid();
    connect(Selections, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &Index) {
        TField *f = Selections->ColumnField(Index.column());
        // Other columns do nothing here. The column decides whose details are opened: Contract for
        // contractors, Labour for staff.
        if (f && (f->FieldName() == QLatin1String("Labour") || f->FieldName() == QLatin1String("Contract")))
            AppHooks::Guarded([this, f] { LabourDlgCustomDlg(f->FieldName() == QLatin1String("Contract")); });
    });
}

TWorkPanelForm::~TWorkPanelForm()
{
    FreeControls();
}

int TWorkPanelForm::OperationID() const
{
    const TWizardData &d = WizardData();
    return d.Operation ? d.Operation->OperationID : 0;
}

double TWorkPanelForm::RowArea() const
{
    const double job = PadWizGlobals::GetJobTotalArea();
    if (Manual)
        return job;
    const double area = FloatOf(NewRecs.get(), "Area");
    // A manual task is costed on the whole job. A machinery row may cover part of it: with a job
    // of 50 ha, a row area of 20 is used as it stands, while 0 or 60 falls back to 50.
    return area > 1e-6 && area <= job ? area : job;
}

void TWorkPanelForm::WireFields()
{
    TovQuery *q = NewRecs.get();
    // The currency per area unit ("$ / Ha").
    const QString perArea =
        Global::GetPerAreaFormat().replace(QStringLiteral("%s"), SysUtils::FormatSettings().CurrencyString);
    QList<QPair<const char *, QString>> shown;
    if (Manual)
        shown = {{"MethodId", QStringLiteral("Manual Task")},
                 {"Hours", QStringLiteral("Hours")},
                 {"CostUnit", QStringLiteral("Costing~Units")},
                 {"Contract", QStringLiteral("Contract~Labour (%1)").arg(perArea)},
                 {"Labour", QStringLiteral("Staff~Labour (%1)").arg(perArea)},
                 {"TotCst", QStringLiteral("Total~Cost")},
                 {"CostHa", QStringLiteral("Cost/Ha")}};
    else
        shown = {{"MethodId", QStringLiteral("Machine or Operation")},
                 {"Area", QStringLiteral("Worked~Area")},
                 {"Hours", QStringLiteral("Hours")},
                 {"CostUnitDisplay", QStringLiteral("Costing Units")},
                 {"OHeads", QStringLiteral("Machinery~(%1)").arg(perArea)},
                 {"Fuel", QStringLiteral("Fuel~(%1)").arg(perArea)},
                 {"Contract", QStringLiteral("Contract~(%1)").arg(perArea)},
                 {"Labour", QStringLiteral("Labour~(%1)").arg(perArea)},
                 {"CostHa", QStringLiteral("Cost~(%1)").arg(perArea)},
                 {"TotCst", QStringLiteral("Total~Cost")}};
    ShowEntryFields(shown);
    q->FieldByName(QStringLiteral("MethodId"))->OnChange = [this](TField *) { MethodIDChange(); };
    q->FieldByName(QStringLiteral("Hours"))->OnChange = [this](TField *) { RecalcRowCosts(false); };
    // Tells the costing that the cost units were what changed. The guard is needed because code
    // also writes this field, for new rows and while the editor loads.
    q->FieldByName(QStringLiteral("CostUnit"))->OnChange = [this](TField *) {
        if (!Recalculating && !EditorLoading())
            RecalcRowCosts(true);
    };
    // A component typed by hand goes straight to the sum and is not worked out again from the
    // method's rate.
    for (const char *name : {"OHeads", "Fuel", "Contract", "Labour"})
        if (TField *f = q->FindField(QLatin1String(name)))
            f->OnChange = [this](TField *) { SumValChange(); };
    q->OnNewRecord = [this, previous = q->OnNewRecord](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
        DataSet->FieldByName(QStringLiteral("Applied"))->SetAsBoolean(false);
        // Rows loaded by the editor bring their own keys, units, area and hours, so the defaults
        // below must not touch them.
        if (EditorLoading())
            return;
        const TWizardData &d = WizardData();
        // The row has no method yet, so the flag keeps the change handlers from trying to cost it
        // while the defaults go in.
        Recalculating = true;
        // Staff and contractor records hang off two separate keys, so both kinds can exist for one
        // row without being mixed. They are drawn now because the labour dialog may be opened
        // before the row is posted.
        DataSet->FieldByName(QStringLiteral("WorkRecsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
        DataSet->FieldByName(QStringLiteral("ContractRecsKey"))->SetAsInteger(Formulae::GetNextPrimaryID());
        DataSet->FieldByName(QStringLiteral("CostUnitID"))->SetAsInteger(d.CostUnitID);
        DataSet->FieldByName(QStringLiteral("CostPackID"))->SetAsInteger(d.CostPackID);
        SetRowCostUnits();
        if (!Manual)
            DataSet->FieldByName(QStringLiteral("Area"))->SetAsFloat(JobAreaAtEntry);
        DataSet->FieldByName(QStringLiteral("Hours"))->SetAsFloat(Global::RoundToDecimals(2, d.JobHours));
        Recalculating = false;
    };
    // A row without a method is dropped without a word.
    q->BeforePost = [](TDataSet *DataSet) {
        TField *method = DataSet->FieldByName(QStringLiteral("MethodId"));
        // Method 0 is let through; null and negative values are not. The Cancel comes before the
        // abort so that the row does not stay in insert or edit state and block the next move.
        if (method->IsNull() || method->AsInteger() < 0) {
            DataSet->Cancel();
            throw EAbort();
        }
    };
    ColumnRules.clear();
    if (!Manual)
        AddColumnRule(q->FieldByName(QStringLiteral("Area")), crZeroOrAbove | crAboveZero);
    FillMethods();
    Global::SetGridColumnsFromFields(q, Selections);
}

void TWorkPanelForm::FillMethods()
{
    QList<TDBGrid::TPickItem> items;
    // A new job lists current methods and edit mode also lists retired ones, so stored rows still
    // find their names. The operation filter is for machinery alone; an operation of 0 lists the
    // methods of all operations.
    QString sql = QStringLiteral("SELECT Method, MethodID FROM WorkList WHERE (Manual %1 0)%2%3 ORDER BY Method")
                      .arg(Manual ? QStringLiteral("<>") : QStringLiteral("="),
                           WizardData().EditMode ? QString() : QStringLiteral(" AND (IsCurrent <> 0)"),
                           !Manual && MachOpID > 0 ? QStringLiteral(" AND (MachOpID = %1)").arg(MachOpID) : QString());
    std::unique_ptr<TovQuery> list = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    for (; !list->Eof(); list->Next())
        items.append({list->Fields()[0]->AsString(), list->Fields()[1]->AsInteger()});
    // The spray page's sprayer is offered under its own name, marked by a non-breaking space.
    if (auto *mach = qobject_cast<TMachPanelForm *>(this); mach && mach->HasSprayerRow) {
        const int sprayer = WizardData().SprayerMethodID;
        const TMethod m = MethodOf(sprayer);
        // Taken out before it is added back at the end, so the sprayer appears once whether or not
        // the operation filter let it through.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [sprayer](const TDBGrid::TPickItem &I) { return I.Value.toInt() == sprayer; }),
                    items.end());
        items.append({(m.Found ? m.Name : QStringLiteral("Sprayer")) + QChar(160), sprayer});
    }
    Selections->SetPickList(QStringLiteral("MethodId"), items);
}

void TWorkPanelForm::SetRowCostUnits()
{
    TovQuery *q = NewRecs.get();
    // Does nothing unless the row is open for change. For an operation without a job quantity the
    // units on the row stay as they are.
    if (!Global::IsEditOrInsert(q))
        return;
    const double value = JobQuantity(OperationID());
    if (value != NoQuantity)
        q->FieldByName(QStringLiteral("CostUnit"))->SetAsFloat(value);
}

void TWorkPanelForm::MethodIDChange()
{
    TovQuery *q = NewRecs.get();
    if (EditorLoading() || Recalculating || !Global::IsEditOrInsert(q))
        return;
    const TMethod m = MethodOf(IntOf(q, "MethodId"));
    if (!m.Found)
        return;
    // Held while the row is half changed: writing Hours would otherwise start a costing before the
    // labour records have been dealt with.
    Recalculating = true;
    CopyCostTypes(q, m);
    bool labourRows = false, contractRows = false;
    // Where staff or contractor records exist the figure comes from them, and the method's rate
    // must not overwrite it.
    PadWizGlobals::CheckLabourWorkRowsExist(IntOf(q, "WorkRecsKey"), IntOf(q, "ContractRecsKey"), labourRows,
                                            contractRows);
    struct TComponent {
        const char *Field;
        QString Letter;
        double Rate;
        bool Kept;
    };
    QList<TComponent> components{{"Labour", m.LabourType, m.Labour, labourRows},
                                 {"Contract", m.ContractType, m.Contract, contractRows}};
    if (!Manual)
        components << TComponent{"OHeads", m.WorkType, m.WorkCost, false}
                   << TComponent{"Fuel", m.FuelType, m.Fuel, false};
    for (const TComponent &c : components) {
        // Letter A is a plain rate per area, which is what the field holds, so a rate of 45 is
        // stored as 45 whatever the hours. Other letters need the row's hours, area or quantity
        // and are left to RecalcRowCosts.
        if (IsLetter(c.Letter, "A")) {
            if (!c.Kept)
                q->FieldByName(QLatin1String(c.Field))->SetAsFloat(c.Rate);
        }
    }
    const TWizardData &d = WizardData();
    // The hours stay as they are when no default can be worked out.
    if (const auto hours = WorkCosts::DefaultHours(Manual, d.JobHours, d.TotalWorkedArea, m.DefaultHaHr))
        q->FieldByName(QStringLiteral("Hours"))->SetAsFloat(*hours);
    // With row selection on, the vine rows stored for both the staff and the contractor key are
    // deleted unless the new method's labour type is I. The staff letter alone decides for the two
    // keys.
    if (ProgramOptions::Flags().RowSelection && !IsLetter(m.LabourType, "I")) {
        PadGlobals::DeleteLabourRowWorkRecs(d.RowsJobNo, IntOf(q, "WorkRecsKey"));
        PadGlobals::DeleteLabourRowWorkRecs(d.RowsJobNo, IntOf(q, "ContractRecsKey"));
    }
    // Must be cleared before the next call, which returns at once while the flag is set.
    Recalculating = false;
    // The new hours, and any component not simply a rate per area, follow the method.
    RecalcRowCosts(false);
}

void TWorkPanelForm::RecalcRowCosts(bool ForCostUnits)
{
    TovQuery *q = NewRecs.get();
    // An empty query is let through only while a row is being inserted; otherwise there is no row
    // to cost.
    if (Recalculating || EditorLoading() || !q->Active() || (q->IsEmpty() && !Global::IsEditOrInsert(q)))
        return;
    const TMethod m = MethodOf(IntOf(q, "MethodId"));
    if (!m.Found)
        return;
    WorkCosts::TCostBasis basis;
    basis.Hours = FloatOf(q, "Hours");
    basis.CostUnit = FloatOf(q, "CostUnit");
    basis.AppliedTonnes = WorkCosts::AppliedTonnesOf(basis.CostUnit, IntOf(q, "CostUnitID"), IntOf(q, "CostPackID"));
    basis.Area = RowArea();
    basis.RowSelection = ProgramOptions::Flags().RowSelection;
    basis.PlantCount = WizardData().SelectedPlants;
    basis.ForCostUnits = ForCostUnits;
    basis.Manual = Manual;
    // RowArea already falls back to the job's area, so this stops rows of a job that has no area
    // yet, before a cost per area is worked out.
    if (!(basis.Area > 0))
        return;
    // When called for rows that are only being browsed, such as in a pass over all rows, the row
    // must be opened before its fields can be set.
    if (!Global::IsEditOrInsert(q))
        q->Edit();
    Recalculating = true;
    // The flag has to be cleared on an error too. Left set, it would make later method, hours and
    // area changes be ignored in silence.
    try {
        CopyCostTypes(q, m);
        bool labourRows = false, contractRows = false;
        PadWizGlobals::CheckLabourWorkRowsExist(IntOf(q, "WorkRecsKey"), IntOf(q, "ContractRecsKey"), labourRows,
                                                contractRows);
        struct TComponent {
            const char *Field;
            QString Letter;
            double Rate;
            bool Skipped;
        };
        QList<TComponent> components;
        if (!Manual)
            components << TComponent{"OHeads", m.WorkType, m.WorkCost, false}
                       << TComponent{"Fuel", m.FuelType, m.Fuel, false};
        components << TComponent{"Labour", m.LabourType, m.Labour, labourRows}
                   << TComponent{"Contract", m.ContractType, m.Contract, contractRows};
        for (const TComponent &c : components) {
            if (c.Skipped)
                continue;
            TField *f = q->FieldByName(QLatin1String(c.Field));
            // The calculation is told whether the field is blank and may return nothing, in which
            // case the figure in the row stands.
            if (const auto value = WorkCosts::ComponentValue(c.Letter, c.Rate, basis, f->IsNull()))
                f->SetAsFloat(*value);
        }
        const QModelIndex at = Selections->currentIndex();
        TField *column = at.isValid() ? Selections->ColumnField(at.column()) : nullptr;
        // The notice is tied to the Hours column: it is there that a user would expect new hours
        // to change a labour cost which in fact comes from the labour records.
        if ((labourRows || contractRows) && column && column->FieldName() == QLatin1String("Hours")) {
            if (labourRows)
                PadGlobals::ShowLabourRecordsNotice(IntOf(q, "WorkRecsKey"), LabourNoteShown);
            if (contractRows)
                PadGlobals::ShowLabourRecordsNotice(IntOf(q, "ContractRecsKey"), LabourNoteShown);
        }
    } catch (...) {
        Recalculating = false;
        throw;
    }
    Recalculating = false;
    // Needed even though the component writes call it too: if none of them was written, the total
    // must still follow a changed area.
    SumValChange();
}

void TWorkPanelForm::SumValChange()
{
    TovQuery *q = NewRecs.get();
    if (!Global::IsEditOrInsert(q))
        return;
    // With 40 for machinery, 15 for fuel, nothing for contract and 25 for labour the cost per area
    // is 80; over 20 ha the total is 1600.
    const double costHa = FloatOf(q, "OHeads") + FloatOf(q, "Fuel") + FloatOf(q, "Contract") + FloatOf(q, "Labour");
    // The old state is put back rather than false, because this also runs from inside
    // RecalcRowCosts, where clearing the flag would let the remaining component writes start new
    // costings.
    const bool was = Recalculating;
    Recalculating = true;
    q->FieldByName(QStringLiteral("CostHa"))->SetAsFloat(costHa);
    q->FieldByName(QStringLiteral("TotCst"))->SetAsFloat(costHa * RowArea());
    // Machinery rows also keep the total rounded to 2 decimals and a display copy of the cost
    // units, which is the column shown in the grid.
    if (!Manual) {
        q->FieldByName(QStringLiteral("TotalCost"))->SetAsFloat(Global::RoundToDecimals(2, costHa * RowArea()));
        q->FieldByName(QStringLiteral("CostUnitDisplay"))->SetAsFloat(FloatOf(q, "CostUnit"));
    }
    Recalculating = was;
}

void TWorkPanelForm::ApplyJobCostUnits()
{
    TWizardData &d = WizardData();
    const int activity = Manual ? ManualActivity : MachineryActivity;
    const double quantity = JobQuantity(OperationID());
    TovQuery *q = NewRecs.get();
    if (q->IsEmpty() || quantity == NoQuantity || !d.CostUnitsChanged.contains(activity) || EditorLoading()) {
        // The mark is dropped even when nothing is applied. While the editor loads, this keeps a
        // stored job's own units from being replaced later.
        d.CostUnitsChanged.remove(activity);
        return;
    }
    d.CostUnitsChanged.remove(activity);
    // The pending row is posted before the walk starts, since First moves off it.
    Global::PostIfEditing(q);
    for (q->First(); !q->Eof(); q->Next()) {
        TField *units = q->FieldByName(QStringLiteral("CostUnit"));
        // Manual tasks keep cost units typed on the row.
        if (Manual && !units->IsNull() && units->AsFloat() > 1e-6)
            continue;
        q->Edit();
        try {
            // Recalculating is left unset here on purpose: the field's OnChange costs the row with
            // the new units before it is posted.
            units->SetAsFloat(quantity);
            q->Post();
        } catch (...) {
            // Without the Cancel the failed row would stay open and be met again by the next post.
            q->Cancel();
            throw;
        }
    }
}

void TWorkPanelForm::FillBlankHours()
{
    const TWizardData &d = WizardData();
    TovQuery *q = NewRecs.get();
    // The job's hours are used only when they are above 0 and the Hours column is visible.
    if (!d.Operation || q->IsEmpty() || !q->FieldByName(QStringLiteral("Hours"))->Visible() || !(d.JobHours > 0))
        return;
    const double hours = Global::RoundToDecimals(2, d.JobHours);
    Global::PostIfEditing(q);
    // The flag keeps the hours written here from costing the rows again one by one.
    Recalculating = true;
    try {
        for (q->First(); !q->Eof(); q->Next()) {
            TField *f = q->FieldByName(QStringLiteral("Hours"));
            // Hours already typed are kept. With 7.456 job hours, a blank or zero row gets 7.46.
            if (f->IsNull() || f->AsFloat() <= 0) {
                q->Edit();
                f->SetAsFloat(hours);
                q->Post();
            }
        }
    } catch (...) {
        Recalculating = false;
        throw;
    }
    Recalculating = false;
    // Labour records get the same hours under the same test. The statement covers the whole labour
    // work table, not just the records of this page's rows.
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE LabrRecsWork SET [HoursWorked] = %1 WHERE ([HoursWorked] IS NULL) OR "
                                       "([HoursWorked] <= 0.0)")
                            .arg(dbUtil::FloatToSQL(hours)));
}

void TWorkPanelForm::LabourDlgCustomDlg(bool Contract)
{
    TovQuery *q = NewRecs.get();
    if (Sedrowick()) {
        VekMessage::ShowMessageBox(Manual ? DialogTitle->text() : dbRecs::GetDisplayNameForActivityID(ActivityID),
                                   QStringLiteral("VEK Sedrowick"),
                                   QStringLiteral("No staff or contractor details can be entered in VEK Sedrowick"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return;
    }
    const TMethod m = MethodOf(IntOf(q, "MethodId"));
    if (!m.Found)
        return;
    QString letter = Contract ? m.ContractType : m.LabourType;
    double rate = Contract ? m.Contract : m.Labour;
    // A method without a contractor cost type is priced for contractors by its staff letter and
    // rate.
    if (Contract && letter.isEmpty()) {
        letter = m.LabourType;
        rate = m.Labour;
    }
    if (!Global::IsEditOrInsert(q))
        q->Edit();
    const char *field = Contract ? "Contract" : "Labour";
    const int key = IntOf(q, Contract ? "ContractRecsKey" : "WorkRecsKey");
    // The grid holds a cost per area while the dialog is given a total, so 25 per ha on a 20 ha
    // row goes in as 500.
    double total = FloatOf(q, field) * RowArea();
    const unsigned char options = plo_PerArea | (Contract ? plo_Contractors : plo_Staff);
    if (PickLabour::ShowPickLabour(letter, key, total, rate, FloatOf(q, "Hours"), options))
        q->FieldByName(QLatin1String(field))->SetAsFloat(total);
}

void TWorkPanelForm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    // A new job may be loaded by the editor later, so its rows are again due their one copy of the
    // cost types.
    CostTypesCopied = false;
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + m_WorkTable);
    NewRecs->Close();
    NewRecs->Open();
    WireFields();
}

void TWorkPanelForm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    HarvestDelivery = OperationID() == HarvestDeliveryOperation;
    // Serves as the default area of new rows and, on the machinery page, as the upper limit for a
    // typed area.
    JobAreaAtEntry = WizardData().TotalWorkedArea;
    // Other pages write rows here too (the spray page's sprayer, the hours question).
    Global::PostIfEditing(NewRecs.get());
    NewRecs->Close();
    NewRecs->Open();
    WireFields();
    // Loaded rows take the letters of their methods as they are now, once per job; entering the
    // page again leaves them alone.
    if (EditorLoading() && !CostTypesCopied) {
        CostTypesCopied = true;
        for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next()) {
            NewRecs->Edit();
            CopyCostTypes(NewRecs.get(), MethodOf(IntOf(NewRecs.get(), "MethodId")));
            NewRecs->Post();
        }
    }
    // The machinery page goes on in its own override, which has to settle the operation and the
    // sprayer row before it does the matching steps.
    if (!Manual)
        return;
    TWizardData &d = WizardData();
    if (d.AreaChanged && !d.AreaChangeHandled.contains(ManualActivity)) {
        // Kept per activity, so the machinery page still handles the same area change for its own
        // rows.
        d.AreaChangeHandled.insert(ManualActivity);
        ApplyToAllRows([this] { RecalcRowCosts(false); });
    }
    LabourNoteShown = false;
    ApplyJobCostUnits();
    if (!EditorLoading())
        FillBlankHours();
    SetupCostUnitColumn();
}

void TWorkPanelForm::PanelExit()
{
    TMultiPanelForm::PanelExit();
    // A row that cannot be posted keeps the user on the page instead of being lost.
    if (Global::IsEditOrInsert(NewRecs.get()) && !Global::PostIfEditing(NewRecs.get()))
        throw EAbort();
    ApplyJobCostUnits();
}

void TWorkPanelForm::SaveRecords()
{
    // Catches a quantity changed after the machinery page was last left; without a waiting mark it
    // does nothing.
    if (!Manual)
        ApplyJobCostUnits();
    const PanelPost::TWorkKind kind = Manual ? PanelPost::wkManual : PanelPost::wkMachinery;
    if (!PanelPost::PostWorkRecsData(kind, NewRecs.get(), CostAllocation, MachOpID, PadWizard::JobNoForArea))
        throw EAbort();
}

// ---- Machinery

TMachPanelForm::TMachPanelForm(QWidget *Parent)
    : TWorkPanelForm(MachineryActivity, QStringLiteral("WorkRecsWork"), false, Parent)
{
    setObjectName(QStringLiteral("MachPanelForm"));
    DialogTitle->setText(QStringLiteral("Machinery Operation"));
    auto *choose = new QHBoxLayout;
    auto *lblOp = new QLabel(QStringLiteral("&Operation :"), ovWizardPanel1);
    cbOperation = new QComboBox(ovWizardPanel1);
    cbOperation->setObjectName(QStringLiteral("cbOperation"));
    cbOperation->setToolTip(QStringLiteral("The operation filters the list of methods to choose from"));
    lblOp->setBuddy(cbOperation);
    choose->addWidget(lblOp);
    choose->addWidget(cbOperation, 1);
    Body->insertLayout(1, choose);
    EditMachineOperations = ToolsMenu->addAction(QStringLiteral("New/Edit Machine Operations..."));
    EditMachineOperations->setObjectName(QStringLiteral("EditMachineOperations"));
    connect(EditMachineOperations, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            MachineryScreens::ShowMachineryOperations();
            FillOperations(-1);
        });
    });
    connect(cbOperation, &QComboBox::currentIndexChanged, this,
            [this] { AppHooks::Guarded([this] { cbOperationChange(); }); });
    // The base constructor does not wire the fields; the page does so here and then adds the
    // handlers that belong to machinery alone.
    WireFields();
    FillOperations(-1);
    NewRecs->FieldByName(QStringLiteral("Area"))->OnChange = [this](TField *) { AreaChange(); };
    NewRecs->BeforeDelete = [this](TDataSet *) {
        if (!IsSprayerRow())
            return;
        VekMessage::ShowMessageBox(
            dbRecs::GetDisplayNameForActivityID(MachineryActivity), QStringLiteral("Please Note"),
            QStringLiteral("You cannot remove this Sprayer record.\n\nIf you wish to do so, please return to the "
                           "Chemical Spray Details data entry screen and clear the selected \"Sprayer\"."),
            VekMessage::mkNote, VekMessage::taCenter);
        throw EAbort();
    };
    // Read-only is a property of the field, not of one row, so the lock has to be set again
    // whenever the current row changes.
    NewRecs->AfterScroll = [this](TDataSet *) { UpdateSprayerRowLock(); };
}

int TMachPanelForm::DefaultOperationForActivity(int ActivityID)
{
    // Gives the operation to preselect when the activity is the job's first page: a chemical job,
    // activity 3, starts on 8, the spraying operation. An activity not listed gives 0, meaning no
    // preselection.
    switch (ActivityID) {
    case 1:
    case 8:
    case 10:
        return 2;
    case 3:
        return 8;
    case 7:
        return 5;
    case 14:
        return 9;
    case 15:
        return 7;
    default:
        return 0;
    }
}

bool TMachPanelForm::IsSprayerRow() const
{
    // The emptiness test comes before the method is read. HasSprayerRow is settled on page entry,
    // so before that no row counts as the sprayer's.
    return HasSprayerRow && !NewRecs->IsEmpty() && IntOf(NewRecs.get(), "MethodId") == WizardData().SprayerMethodID;
}

void TMachPanelForm::FillOperations(int OnlyMachOpID)
{
    // Clearing and filling the box would fire cbOperationChange several times and store passing
    // choices in the job. PanelEntry calls that method itself once the list stands.
    const QSignalBlocker block(cbOperation);
    cbOperation->clear();
    dBLists::FillMachOps(cbOperation, WizardData().EditMode ? 0 : 1, OnlyMachOpID);
    int at = Global::FindID(cbOperation, m_Preselect);
    // A preselected operation that is not in the list falls back to the first entry, and an empty
    // list has no selection.
    cbOperation->setCurrentIndex(m_Preselect > 0 && at >= 0 ? at : (cbOperation->count() > 0 ? 0 : -1));
}

void TMachPanelForm::cbOperationChange()
{
    const int index = cbOperation->currentIndex();
    // No selection gives 0, which FillMethods takes as no filter on the operation.
    MachOpID = index >= 0 ? Global::SlotID(Global::ItemObject(cbOperation, index)) : 0;
    // Kept with the job because in edit mode the page reads its preselection from there when it is
    // entered again.
    WizardData().MachOpID = MachOpID;
    m_Preselect = MachOpID;
    FillMethods();
    SetupCostUnitColumn();
}

void TMachPanelForm::AreaChange()
{
    TovQuery *q = NewRecs.get();
    if (Recalculating || EditorLoading() || !Global::IsEditOrInsert(q))
        return;
    TField *area = q->FieldByName(QStringLiteral("Area"));
    // With a 50 ha job, a typed 60 or 0 is set back to 50 and 20 stays. A blank area is left
    // blank, and RowArea then costs the row on the whole job.
    if (!area->IsNull() && (area->AsFloat() <= 1e-5 || area->AsFloat() > JobAreaAtEntry)) {
        Recalculating = true;
        area->SetAsFloat(WizardData().TotalWorkedArea);
        Recalculating = false;
    }
    RecalcRowCosts(false);
}

void TMachPanelForm::UpdateSprayerRowLock()
{
    if (EditorLoading())
        return;
    NewRecs->FieldByName(QStringLiteral("MethodId"))->SetReadOnly(IsSprayerRow());
}

void TMachPanelForm::PanelNew()
{
    TWorkPanelForm::PanelNew();
    if (!Sedrowick())
        PadWizGlobals::ClearAllAssociatedMachineryWorkTables();
    const TWizardData &d = WizardData();
    m_Preselect = 0;
    if (CompanySettings::IsVantrelGroup())
        m_Preselect = d.MachOpID;
    // An edited job keeps its stored operation, so the default by first activity page below is not
    // looked up.
    if (d.EditMode) {
        MachOpID = d.MachOpID;
        return;
    }
    if (!CompanySettings::IsVantrelGroup()) {
        // The job's first activity page decides.
        for (int activity : {1, 3, 7, 8, 10, 14, 15})
            if (PadWizGlobals::IndexOfActivityInWizard(activity) == 1) {
                // At most one activity can be at position 1, so the loop settles on one operation
                // or leaves the preselection at 0.
                m_Preselect = DefaultOperationForActivity(activity);
                MachOpID = m_Preselect;
            }
    }
}

void TMachPanelForm::PanelEntry()
{
    TWorkPanelForm::PanelEntry();
    TWizardData &d = WizardData();
    if (d.EditMode)
        m_Preselect = d.MachOpID;
    // Known only now, after the base entry has already filled the methods, so cbOperationChange
    // further down fills them again with the sprayer taken into account.
    HasSprayerRow = JobHasChemical && d.SprayerMethodID > 0 && !EditorLoading();
    cbOperation->setEnabled(!CompanySettings::IsVantrelGroup());
    // Clearing the whole page would take the sprayer's row with it, which BeforeDelete refuses to
    // do for a single row.
    ClearAll->setVisible(!HasSprayerRow);
    const bool sedrowick = Sedrowick();
    if (!sedrowick && HasSprayerRow && OperationID() == SprayOperation) {
        const TMethod sprayer = MethodOf(d.SprayerMethodID);
        const int internal = dbUtil::GetSQLIntegerEx(
            QStringLiteral("SELECT InternalMachOpID FROM MachOps WHERE MachOpID = %1").arg(sprayer.MachOpID), 0,
            dbUtil::CurrentDataAlias);
        int op = sprayer.MachOpID;
        // The sprayer's own operation narrows the list only if it counts as spraying: operation 25
        // with internal operation 8, or with none, stays 25; with internal operation 3, or when
        // the sprayer has no usable operation, 8 is used.
        if (op == 0 || op == -999 || op == SprayingMachOp || (internal > 0 && internal != SprayingMachOp))
            op = SprayingMachOp;
        // If the list was narrowed to an operation other than this one, FillOperations does not
        // find it and selects the first entry.
        m_Preselect = d.EditMode ? d.MachOpID : SprayingMachOp;
        FillOperations(op);
    } else {
        if (HasSprayerRow && JobHasMachinery && OperationID() != SprayOperation) {
            m_Preselect = 0;
            d.MachOpID = 0;
            cbOperation->setEnabled(false);
        }
        FillOperations(-1);
    }
    // Called directly because FillOperations blocks the box's signals; it sets the job's
    // operation, the method choices and the cost unit column.
    cbOperationChange();
    if (d.AreaChanged && !d.AreaChangeHandled.contains(MachineryActivity)) {
        d.AreaChangeHandled.insert(MachineryActivity);
        ApplyToAllRows([this] { RecalcRowCosts(false); });
    }
    LabourNoteShown = false;
    ApplyJobCostUnits();
    if (!EditorLoading())
        FillBlankHours();
    SetupCostUnitColumn();
    UpdateSprayerRowLock();
}

void TMachPanelForm::SetupCostUnitColumn()
{
    TovQuery *q = NewRecs.get();
    const TWizardData &d = WizardData();
    q->FieldByName(QStringLiteral("OdometerReading"))->SetVisible(false);
    q->FieldByName(QStringLiteral("CostUnit"))->SetVisible(false);
    // Either id is enough to make the job costed by units, as the test is on their sum.
    // Recommendations never show the column.
    const bool costed = PABR::Context().CurrentPABRMode != PABR::ptRecommendation && d.CostUnitID + d.CostPackID > 0;
    const bool byOperation = QList<int>{0, 2, 5, 8, 9}.contains(m_Preselect);
    // The raw CostUnit stays hidden and this copy, kept up to date by SumValChange, is shown in
    // its place.
    TField *display = q->FieldByName(QStringLiteral("CostUnitDisplay"));
    display->SetVisible(costed && byOperation);
    QString caption = QStringLiteral("Costing Units");
    if (m_Preselect == 2 || m_Preselect == 9)
        caption = QStringLiteral("Harvest~Units");
    else if (m_Preselect == 5)
        caption = QStringLiteral("Total Applied~Tonnes");
    else if (m_Preselect == 8)
        caption = QStringLiteral("Water~Rate / Ha");
    display->SetDisplayLabel(caption);
    Global::SetGridColumnsFromFields(q, Selections);
}

// ---- Manual tasks

TManuPanelForm::TManuPanelForm(QWidget *Parent)
    : TWorkPanelForm(ManualActivity, QStringLiteral("ManuRecsWork"), true, Parent)
{
    setObjectName(QStringLiteral("ManuPanelForm"));
    DialogTitle->setText(QStringLiteral("Manual Task"));
    WireFields();
    NewRecs->FieldByName(QStringLiteral("TotCst"))->OnChange = [this](TField *) { TotCstChange(); };
}

void TManuPanelForm::TotCstChange()
{
    TovQuery *q = NewRecs.get();
    if (Recalculating || EditorLoading() || !Global::IsEditOrInsert(q))
        return;
    // A typed total is turned back into staff labour per area, with the contract figure taken into
    // account. Writing Labour fires SumValChange, which sets the total again under the flag, so
    // this handler does not answer its own change.
    if (const auto labour = WorkCosts::LabourForTypedTotal(FloatOf(q, "TotCst"), PadWizGlobals::GetJobTotalArea(),
                                                           FloatOf(q, "Labour"), FloatOf(q, "Contract")))
        q->FieldByName(QStringLiteral("Labour"))->SetAsFloat(*labour);
}

void TManuPanelForm::SetupCostUnitColumn()
{
    TovQuery *q = NewRecs.get();
    const TWizardData &d = WizardData();
    TField *units = q->FieldByName(QStringLiteral("CostUnit"));
    units->SetVisible(PABR::Context().CurrentPABRMode != PABR::ptRecommendation && d.CostUnitID + d.CostPackID > 0);
    const int op = OperationID();
    QString caption = QStringLiteral("Costing~Units");
    // The operations tested here are those of JobQuantity, so the caption names the quantity the
    // rows were filled with; the two must be changed together.
    if ((op >= 1140 && op <= 1142) || op == HarvestDeliveryOperation)
        caption = QStringLiteral("Harvest~Units");
    else if (op == SprayOperation)
        caption = QStringLiteral("Spray~Volume");
    else if (op == FertiliserOperation)
        caption = QStringLiteral("Total Applied~Tonnes");
    units->SetDisplayLabel(caption);
    Global::SetGridColumnsFromFields(q, Selections);
}
