/*
 * Records stock taken in on agistment, one grid line per mob with its head and weekly income per
 * head. The grid edits the NewRecs query; a changed line goes through SyncRowMob into the wizard's
 * Mobs list, then UpdateTotals renews the total and the Finish button. PanelNew empties the page
 * and, for an edited job, loads the stored lines. PanelExit posts the open line and checks the
 * page before the wizard moves forwards, and SaveRecords hands the lines to PostAgistmentsIn. The
 * general handling of lines comes from the base class TMobLinesPage.
 */
#include "vek/lspages/forms/AgistmentIn.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSNoticeHooks.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/lspages/LSMobSelections.h"
#include "vek/lswizard/LSPageControls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

constexpr int kAgistmentInPage = 111;

TField *Field(TDataSet *D, const char *Name)
{
    return D->FieldByName(QLatin1String(Name));
}

} // namespace

TAgistmentInFrm::TAgistmentInFrm(QWidget *Parent) : TMobLinesPage(kAgistmentInPage, Parent)
{
    setObjectName(QStringLiteral("AgistmentInFrm"));
    setWindowTitle(QStringLiteral("Livestock Agistments In ..."));
    // A starting value only: PanelNew and OnActivate replace it with the set that belongs to the
    // wizard's OperationID.
    RecordSetID = 28;
    auto *below = new QWidget(ovWizardPanel1);
    auto *row = new QHBoxLayout(below);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(lblTotal);
    row->addStretch(1);
    row->addWidget(lblSANWarning);
    row->addWidget(btnSAN);
    PlaceEntryGrid(below);

    // The lines' own fields in the grid's order, and the two the page works out: the line's income a week and its
    // description.
    AttachLineFields({"MobCode", "Descr", "BreedID", "Tally", "AvgWeight", "DressedOrLiveWeight", "CostPerHead",
                      "TotalCost", "PriceDetails", "SupplierID", "Comments"},
                     [](TDataSet *D) { return Field(D, "Tally")->AsInteger() * Field(D, "CostPerHead")->AsFloat(); },
                     [] { return LSWizardData().OperationName + QStringLiteral(": NewRecs Calc Fields"); });
    TovQuery *q = NewRecs.get();
    for (const auto &[name, width] : QList<std::pair<const char *, int>>{
             {"MobCode", 20}, {"Descr", 15}, {"Tally", 10}, {"CostPerHead", 14}, {"TotalCost", 12}, {"SupplierID", 18},
             {"Comments", 20}})
        Field(q, name)->SetDisplayWidth(width);
    // TotalCost is worked out, not typed: 40 head at 1.50 per head a week show 60.00.
    ShowAsMoney({"CostPerHead", "TotalCost"});

    // The handler set before is captured and runs first, so the defaults below have the last word
    // on the fields they set.
    q->OnNewRecord = [previous = q->OnNewRecord, this](TDataSet *D) {
        if (previous)
            previous(D);
        TLSWizardData &w = LSWizardData();
        Field(D, "Tally")->SetAsInteger(0);
        // AutoID ties the line to its mob in w.Mobs: MobCodeDialog finds the mob again through
        // FindMobObjByRowID with this number.
        Field(D, "AutoID")->SetAsInteger(LSPickLists::GetNextAutoIdFromStringList(&w.Mobs));
        Field(D, "LineNo")->SetAsInteger(LSMobSelections::NextLineNo());
        Field(D, "CostPerHead")->SetAsFloat(0);
        // -1 stands for a line without a mob; CanFinishAgistment asks for a MobID of at least 1,
        // so such a line holds Finish back.
        Field(D, "MobID")->SetAsInteger(-1);
        Field(D, "PdkID")->SetAsInteger(-1);
        Field(D, "Year")->SetAsInteger(0);
        if (w.SupplierID > 0)
            Field(D, "SupplierID")->SetAsInteger(w.SupplierID);
        // The mob is synced after the defaults are in, and the totals are counted after that.
        SyncRowMob();
        UpdateTotals();
    };
    for (const char *name : {"Tally", "CostPerHead"})
        Field(q, name)->OnChange = [this](TField *F) {
            AppHooks::Guarded([this, F] {
                // A negative head count is put back to 0 before the line's mob and the totals take
                // it over, so a typed -5 counts as 0.
                if (F->FieldName() == QLatin1String("Tally") && F->AsInteger() < 0)
                    F->SetAsInteger(0);
                SyncRowMob();
                // The repaint brings the worked-out cells of the line up to date while it is still
                // being edited.
                Selections->viewport()->update();
                UpdateTotals();
            });
        };
    Selections->SetCellDialog(QStringLiteral("MobCode"),
                              [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { MobCodeDialog(); }); });
    connect(btnSAN, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SANDetailsClick(); }); });
    // UpdateFinishState comes first and CanFinishAgistment last, so this page's own rule decides
    // both the answer and the final state of the Commit button.
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        if (ovWizard::WizardForm)
            UpdateFinishState();
        CanFinish = CanFinishAgistment();
    };
    // The empty handler leaves both flags as the wizard passed them in; the checks for moving on
    // are made in PanelExit.
    ovWizardPanel1->OnCanChange = [](QObject *, bool &, bool &) {};
    // The earlier activation handler is kept and run first. Caption, title and RecordSetID are
    // then read again from the wizard's data, and Posted is cleared each time the page is shown.
    ovWizardPanel1->OnActivate = [this, activate = ovWizardPanel1->OnActivate](QObject *Sender) {
        if (activate)
            activate(Sender);
        LSPageControls::SetWizardCaption();
        DialogTitle->setText(LSWizardData().OperationName);
        RecordSetID = dbRecs::GetRecsIDForActivityID(LSWizardData().OperationID);
        Posted = false;
        UpdateTotals();
    };
}

TAgistmentInFrm::~TAgistmentInFrm()
{
    FreeControls();
}

// The call names TMultiPanelForm directly, so an override in the class between would not run.
// Lines and mobs are emptied before the grid is set up, so nothing of an earlier job stays when
// the stored lines are loaded.
void TAgistmentInFrm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TLSWizardData &w = LSWizardData();
    LSPageControls::SetWizardCaption();
    RecordSetID = dbRecs::GetRecsIDForActivityID(w.OperationID);
    ClearAllRows();
    w.Mobs.Clear();
    FillPickLists();
    SetupGridForMode();
    if (w.IsEdit) {
        LSEditRecs::TLSEditRequest request;
        request.RecsID = 28;
        request.ListKind = LSEditRecs::elNone;
        const LSEditRecs::TLSEditResult edit = LSEditRecs::SetupLSEdit(request);
        // A job that can't be loaded cancels the wizard through its Cancel button, and the rest of
        // the setup is skipped.
        if (!edit.OK) {
            if (ovWizard::WizardForm)
                ovWizard::WizardForm->Cancel->click();
            return;
        }
        TotalHead = edit.TotalTally;
        // Closing and opening the query again makes it read the lines that SetupLSEdit has
        // prepared.
        NewRecs->Close();
        NewRecs->Open();
        // The loaded lines are the job's: each becomes its mob as typed lines do.
        for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next())
            SyncRowMob();
        AddEntryRowCount(NewRecs->RecordCount());
        NewRecs->First();
        w.LoadState = 2;
        // Cleared after the load, so that filling the page doesn't count as a change by the user.
        w.JobChanged = false;
    }
    UpdateTotals();
}

// Each mode fills just the pick list whose column SetupGridForMode shows: breeds in the
// cattle-station mode, suppliers otherwise.
void TAgistmentInFrm::FillPickLists()
{
    const TLSWizardData &w = LSWizardData();
    if (LSSettings::IsCattleStation()) {
        SetPickItems(QStringLiteral("BreedID"), LSMobSelections::BreedItems(), -1);
        return;
    }
    SetPickItems(QStringLiteral("SupplierID"), LSMobSelections::SupplierItems(28, w.IsEdit), 0);
}

void TAgistmentInFrm::SetupGridForMode()
{
    // The order of the appends is the order of the columns. The cattle-station mode ends up with
    // ten columns, the other mode with seven; SupplierID appears only in the latter.
    const bool station = LSSettings::IsCattleStation();
    QList<QPair<const char *, QString>> fields{{"MobCode", QStringLiteral("Mob Code")},
                                               {"Descr", QStringLiteral("Description")}};
    if (station)
        fields.append({"BreedID", QStringLiteral("Breed")});
    fields.append({"Tally", QStringLiteral("Number~Agisted In")});
    if (station) {
        fields.append({"AvgWeight", QStringLiteral("Avg. Mob~Weight (kg)")});
        fields.append({"DressedOrLiveWeight", QStringLiteral("Dressed~Weight")});
    }
    fields.append({"CostPerHead", QStringLiteral("Income per~Head per Week")});
    fields.append({"TotalCost", QStringLiteral("Total Income~per Week")});
    if (station)
        fields.append({"PriceDetails", QStringLiteral("Price Details")});
    else
        fields.append({"SupplierID", QStringLiteral("Agisted From")});
    fields.append({"Comments", QStringLiteral("Comments")});
    ShowEntryFields(fields);
    MaintainConsignees->setVisible(!station);
    // The button also needs a registered viewer, because SANDetailsClick has nothing to call
    // without one.
    btnSAN->setVisible(station && LSPageSupport::JobNeedsSAN(28) &&
                       bool(Registry::Entry<LSJobServices::TShowSANForJob>()));
    lblSANWarning->setText(QStringLiteral("%1 details not yet entered...").arg(LSSettings::ShortSANWord()));
    // The read-only flags are set before ApplyViewMode, so the view mode can still lock MobCode
    // afterwards. The grid takes its columns from the fields last, when they are all prepared.
    Field(NewRecs.get(), "MobCode")->SetReadOnly(false);
    for (const char *name : {"Descr", "TotalCost"})
        Field(NewRecs.get(), name)->SetReadOnly(true);
    ApplyViewMode({"MobCode", "Tally"});
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

void TAgistmentInFrm::MobCodeDialog()
{
    if (ViewOnly())
        return;
    TovQuery *q = NewRecs.get();
    TLSWizardData &w = LSWizardData();
    TMobPickerOptions options;
    options.Category = QStringLiteral("All");
    options.AtDate = w.GetJobDate();
    options.AtSequence = w.Sequence();
    options.OperationID = w.OperationID;
    // The line's present mob is offered as the preset only if it is a real one (MobID above 0). On
    // an empty query that is not being edited there is no AutoID to look up.
    if (Global::IsEditOrInsert(q) || !q->IsEmpty()) {
        const int index = LSPickLists::FindMobObjByRowID(&w.Mobs, Field(q, "AutoID")->AsInteger());
        if (index >= 0 && w.Mobs.Objects(index)->MobID > 0)
            options.PresetMob = w.Mobs.Objects(index);
    }
    std::unique_ptr<TMobObj> mob;
    if (!LSNewMobForm::SelectOrCreateMob(mob, options) || !mob)
        return;
    // The choice needs an open line. On an empty grid Append also runs OnNewRecord, which gives
    // the line its AutoID and its defaults before the mob is written.
    if (!Global::IsEditOrInsert(q)) {
        if (q->IsEmpty())
            q->Append();
        else
            q->Edit();
    }
    // Read before MobCode is overwritten, as the comparison below needs the former code.
    const QString before = Field(q, "MobCode")->AsString();
    Field(q, "MobID")->SetAsInteger(mob->MobID);
    Field(q, "MobCode")->SetAsString(mob->MobCode);
    Field(q, "Group")->SetAsString(mob->Group);
    Field(q, "CurrentMobTally")
        ->SetAsInteger(LSStockingQueries::GetMobTallyBefore(w.Sequence(), -1, mob->MobID, w.GetJobDate()));
    SyncRowMob();
    // In an edited job a line that gets another mob code has its stored DSE set to 0; choosing the
    // same mob again keeps it.
    if (w.IsEdit && before != mob->MobCode) {
        const int index = LSPickLists::FindMobObjByRowID(&w.Mobs, Field(q, "AutoID")->AsInteger());
        if (index >= 0)
            w.Mobs.Objects(index)->SetDSE(0);
    }
    Selections->viewport()->update();
    UpdateTotals();
}

// The count comes first, because the total text and the Finish test should follow the lines as
// they are now.
void TAgistmentInFrm::UpdateTotals()
{
    TotalWeeklyIncome = CountLineMobs();
    lblTotal->setText(LSMobSelections::AgistmentsInTotalText(TotalHead, TotalWeeklyIncome));
    CanFinishAgistment();
}

// Besides returning the answer it shows or hides the warning and sets the Commit button. Only the
// current line is tested for a mob and head: with 40 head on the first line and the cursor on a
// new blank one, the result is false.
bool TAgistmentInFrm::CanFinishAgistment()
{
    const TLSWizardData &w = LSWizardData();
    int sanType = 0;
    const bool warn = LSSettings::IsCattleStation() && LSPageSupport::JobNeedsSAN(28) &&
                      !LSJobServices::DoesSANExistForJobNo(w.JobNo, sanType, 0);
    lblSANWarning->setVisible(warn);
    TovQuery *q = NewRecs.get();
    const bool rowOK = q && q->Active() && !q->IsEmpty() && Field(q, "MobID")->AsInteger() >= 1 &&
                       Field(q, "Tally")->AsInteger() >= 1;
    const bool can = TotalHead > 0 && !warn && !ViewOnly() && rowOK;
    // The wizard has one Commit button for its pages, so it is touched only while this page is the
    // current one.
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Commit->setEnabled(can);
    return can;
}

void TAgistmentInFrm::SANDetailsClick()
{
    if (!NewRecs->Active())
        return;
    // The open line is posted before the viewer runs. Afterwards the Finish state is tested again,
    // since the details may exist by then.
    Global::PostIfEditing(NewRecs.get());
    const TLSWizardData &w = LSWizardData();
    if (const auto &show = Registry::Entry<LSJobServices::TShowSANForJob>())
        show(w.JobNo, 4, w.GetJobDate());
    CanFinishAgistment();
}

void TAgistmentInFrm::RowsChanged()
{
    UpdateTotals();
}

// Going back skips the checks and drops a notice that was not posted. Going forwards, a page that
// can't finish or lacks required values raises EAbort, which keeps the wizard here.
void TAgistmentInFrm::PanelExit()
{
    Global::PostIfEditing(NewRecs.get());
    if (!ovWizard::WizardForm)
        return;
    if (!ovWizard::WizardForm->MovingForwards) {
        DeleteUnpostedNotice();
        return;
    }
    if (!CanFinishAgistment() ||
        !LSPageSupport::TestFieldValuesEntered(RecordSetID, NewRecs.get(), QStringLiteral("AvgWeight"), true))
        throw EAbort();
}

void TAgistmentInFrm::SaveRecords()
{
    SaveLines([](LSMobSelections::TSelectionJob &Job) { LSMobSelections::PostAgistmentsIn(Job); },
              QStringLiteral("Error occurred in %1 PanelPost, please report").arg(LSWizardData().OperationName));
}
