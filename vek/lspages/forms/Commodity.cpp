/*
 * Runs a wizard page where produce lines are typed into a grid over a work table and then posted
 * as one production job. PanelNew empties the work table, opens it and, for an edited job, loads
 * the saved lines. While lines are edited, the field handlers fill in unit, price and line total,
 * and the page keeps the grand total and the Finish button in step. SaveRecords hands the job's
 * header and mobs to LSProduction. The shared wizard data carries LoadState and JobChanged, which
 * together decide whether an edited job is written again.
 */
#include "vek/lspages/forms/Commodity.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Units.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/forms/LSProduceConfig.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

constexpr int kProductionPage = 110;

TField *Field(TDataSet *D, const char *Name)
{
    return D->FieldByName(QLatin1String(Name));
}

} // namespace

TCommodityFrm2::TCommodityFrm2(QWidget *Parent) : TMultiPanelForm(kProductionPage, LSProduction::WorkTable, Parent)
{
    setObjectName(QStringLiteral("CommodityFrm2"));
    setWindowTitle(QStringLiteral("Record Livestock Production (Commodity Harvest)"));
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), ovWizardPanel1);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->hide();
    Body->addWidget(stOnlyView);
    LivestockProduceItems1 = ToolsMenu->addAction(QStringLiteral("Maintain Produce Items..."));
    LivestockProduceItems1->setObjectName(QStringLiteral("LivestockProduceItems1"));
    PlaceEntryGrid();
    WireFields();
    connect(LivestockProduceItems1, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            LSProduceConfig::ShowLSProduceConfig(1);
            RefreshProduceRows();
        });
    });
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = UpdateWizardButtons(); };
    // The handler already installed is captured before being replaced, so it still runs first and
    // the button states set here come last.
    ovWizardPanel1->OnActivate = [this, activate = ovWizardPanel1->OnActivate](QObject *Sender) {
        if (activate)
            activate(Sender);
        UpdateWizardButtons();
    };
}

TCommodityFrm2::~TCommodityFrm2()
{
    FreeControls();
}

bool TCommodityFrm2::ViewOnly() const
{
    // isHidden reports the label's own hide flag, so the answer is right even before the page is
    // on screen, when isVisible would be false either way.
    return !stOnlyView->isHidden();
}

// Called again after each Open in PanelNew, since the handlers and labels sit on the query's field
// objects, which reopening may replace.
void TCommodityFrm2::WireFields()
{
    TovQuery *q = NewRecs.get();
    ShowEntryFields({{"HarvestID", QStringLiteral("Produce")},
                     {"TotalYield", QStringLiteral("Quantity")},
                     {"UnitPrice", QStringLiteral("Unit~Price")},
                     {"TotVal", QStringLiteral("Total~Value")}});
    for (const auto &[name, width] :
         QList<std::pair<const char *, int>>{{"HarvestID", 30}, {"TotalYield", 20}, {"UnitPrice", 20}, {"TotVal", 20}})
        Field(q, name)->SetDisplayWidth(width);
    // The grid shows a trimmed figure with its unit, while the editor gets plain digits it can
    // read back: 12.5 shows as "12.5" plus the unit's short name, but is edited as "12.50000". A
    // unit of 0 or less adds no suffix.
    Field(q, "TotalYield")->OnGetText = [q](TField *Sender, QString &Text, bool Display) {
        if (!Display) {
            Text = SysUtils::Format(QStringLiteral("%.5f"), {Sender->AsFloat()});
            return;
        }
        Text = SysUtils::FormatFloat(QStringLiteral("#########0.###"), Sender->AsFloat());
        if (const int unit = Field(q, "UnitID")->AsInteger(); unit > 0)
            Text += QLatin1Char(' ') + Units::GetUnitName(unit, Units::unShort);
    };
    for (const char *name : {"UnitPrice", "TotVal"})
        Field(q, name)->OnGetText = [](TField *Sender, QString &Text, bool Display) {
            Text = Display ? SysUtils::Format(QStringLiteral("%m"), {Sender->AsFloat()})
                           : SysUtils::Format(QStringLiteral("%.5f"), {Sender->AsFloat()});
        };
    // Line total from quantity and price, rerun when either changes: 12.5 at 4.00 gives 50.00.
    const auto value = [q](TField *) {
        Field(q, "TotVal")->SetAsFloat(Field(q, "TotalYield")->AsFloat() * Field(q, "UnitPrice")->AsFloat());
    };
    Field(q, "TotalYield")->OnChange = value;
    Field(q, "UnitPrice")->OnChange = value;
    // A picked item brings its unit and price, and marks the page changed.
    Field(q, "HarvestID")->OnChange = [this, q](TField *F) {
        // Changes made outside an edit or insert must not overwrite the unit and price already
        // stored on the line.
        if (!Global::IsEditOrInsert(q))
            return;
        for (const LSProduction::TProduceType &p : FProduce)
            if (p.HarvestID == F->AsInteger()) {
                Field(q, "UnitID")->SetAsInteger(p.UnitID);
                // Setting the price fires its own OnChange, so the line total follows without
                // being computed here.
                Field(q, "UnitPrice")->SetAsFloat(p.Price);
                LSWizardData().JobChanged = true;
                return;
            }
    };
    q->OnNewRecord = [previous = q->OnNewRecord](TDataSet *DataSet) {
        if (previous)
            previous(DataSet);
    };
    // A line changed after an edited job loaded changes the job, as a picked item does.
    q->BeforePost = [](TDataSet *) {
        TLSWizardData &w = LSWizardData();
        // LoadState reaches 2 only once the saved lines are in, so posts made during loading do
        // not count as user changes.
        if (w.IsEdit && w.LoadState == 2)
            w.JobChanged = true;
    };
    q->BeforeScroll = [this](TDataSet *) { UpdateWizardButtons(); };
    FillProduceList();
    Global::SetGridColumnsFromFields(q, Selections);
}

void TCommodityFrm2::FillProduceList()
{
    // The items are kept as well as listed, because the HarvestID handler looks up unit and price
    // in them.
    FProduce = LSProduction::ProduceItems();
    QList<TDBGrid::TPickItem> items;
    for (const LSProduction::TProduceType &p : FProduce)
        items.append({p.Item, p.HarvestID});
    Selections->SetPickList(QStringLiteral("HarvestID"), items);
}

void TCommodityFrm2::RefreshProduceRows()
{
    FillProduceList();
    TovQuery *q = NewRecs.get();
    // A pending edit is posted first, so the walk below starts from a settled row.
    Global::PostIfEditing(q);
    const auto listed = [this](int ID) {
        return std::any_of(FProduce.begin(), FProduce.end(),
                           [ID](const LSProduction::TProduceType &p) { return p.HarvestID == ID; });
    };
    for (q->First(); !q->Eof();) {
        if (!listed(Field(q, "HarvestID")->AsInteger())) {
            q->Delete();
            // Restarting from the top avoids relying on where the cursor lands after a delete. It
            // ends because each restart leaves one row fewer.
            q->First();
            continue;
        }
        q->Next();
    }
    UpdateTotalValue();
    UpdateWizardButtons();
}

void TCommodityFrm2::UpdateTotalValue()
{
    TovQuery *q = NewRecs.get();
    // Posting first lets a half-typed line count in the sum and frees the cursor to move.
    Global::PostIfEditing(q);
    double total = 0;
    const int current = q->RecNo();
    q->DisableControls();
    for (q->First(); !q->Eof(); q->Next())
        total += Field(q, "TotVal")->AsFloat();
    // The walk ends past the last row, so the user's row is restored, unless the set is empty or
    // the number is out of range.
    if (current >= 1 && current <= q->RecordCount())
        q->SetRecNo(current);
    q->EnableControls();
    TotCostHa->setVisible(true);
    TotCostHa->setText(SysUtils::Format(QStringLiteral("Total Value: %m"), {total}));
}

bool TCommodityFrm2::UpdateWizardButtons()
{
    if (ViewOnly())
        return false;
    // Only the current line is tested, not the whole grid.
    const bool can = Field(NewRecs.get(), "HarvestID")->AsInteger() > 0 &&
                     Field(NewRecs.get(), "TotalYield")->AsFloat() > 0;
    // The buttons belong to the wizard and serve all its pages, so they are touched only while
    // this page is current; the answer is returned regardless.
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
        ovWizard::WizardForm->Next->setEnabled(false);
        ovWizard::WizardForm->Commit->setEnabled(can);
    }
    return can;
}

void TCommodityFrm2::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TLSWizardData &w = LSWizardData();
    try {
        NewRecs->Close();
        LSProduction::ClearWork();
        NewRecs->Open();
        WireFields();
    } catch (...) {
        NewRecs->Close();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error: Cannot initialise Harvest information ... Process Terminated."));
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    // Without write rights everything is view-only. With them a new job stays editable, and an
    // edited one also needs AllowLSEdit.
    const bool viewOnly = !LSSettings::LSLivestockWrite() || (w.IsEdit && !Global::AllowLSEdit());
    stOnlyView->setVisible(viewOnly);
    Tools->setEnabled(!viewOnly);
    DBNavigator1->setVisible(!viewOnly);
    if (!w.IsEdit)
        return;
    w.LoadState = 0;
    try {
        NewRecs->Close();
        LSProduction::LoadProductionJob(w.JobNo);
        NewRecs->Open();
        WireFields();
        // Locked only after loading.
        if (viewOnly)
            for (int i = 0; i < NewRecs->Fields().Count(); ++i)
                NewRecs->Fields()[i]->SetReadOnly(true);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error loading Harvest Data ... Process Terminated."));
        if (ovWizard::WizardForm)
            ovWizard::WizardForm->Cancel->click();
        return;
    }
    w.LoadState = 2;
    // Cleared last, so nothing the load set off can pass for a user's change.
    w.JobChanged = false;
}

void TCommodityFrm2::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    DialogTitle->setText(QStringLiteral("Livestock Produce Details for %1 livestock").arg(LSWizardData().TotalTally));
    UpdateTotalValue();
    UpdateWizardButtons();
}

void TCommodityFrm2::RowsChanged()
{
    UpdateTotalValue();
    UpdateWizardButtons();
}

void TCommodityFrm2::SaveRecords()
{
    TLSWizardData &w = LSWizardData();
    // Must precede the JobChanged test: posting the open line runs BeforePost, which may set that
    // flag.
    Global::PostIfEditing(NewRecs.get());
    w.EntryRowCount = 1;
    if (ViewOnly() || NewRecs->IsEmpty() || (w.IsEdit && !w.JobChanged))
        return;
    try {
        LSProduction::TProductionJob job;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.JobDate = w.GetJobDate();
        job.TotalTally = w.TotalTally;
        job.SelectByIAR = w.SelectByIAR;
        job.Editing = w.IsEdit;
        LSProduction::PostProduction(job, w.Mobs);
    } catch (const EAbort &) {
        // A silent abort has nothing to report, so it passes on without a message.
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error occurred in %1 PanelPost, please report").arg(w.OperationName));
        // The wizard rolls the whole job back: rows written so far must not be committed.
        throw EAbort();
    }
}
