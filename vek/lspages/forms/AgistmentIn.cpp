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

TAgistmentInFrm::TAgistmentInFrm(QWidget *Parent) : TMultiPanelForm(kAgistmentInPage, LSMobSelections::WorkTable, Parent)
{
    setObjectName(QStringLiteral("AgistmentInFrm"));
    setWindowTitle(QStringLiteral("Livestock Agistments In ..."));
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), ovWizardPanel1);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->hide();
    Body->addWidget(stOnlyView);
    MaintainConsignees = ToolsMenu->addAction(QStringLiteral("Maintain Consignees..."));
    MaintainConsignees->setObjectName(QStringLiteral("MaintainConsignees"));
    AllocateCosts1->setVisible(false);
    ShowTips->setVisible(false);
    auto *below = new QWidget(ovWizardPanel1);
    auto *row = new QHBoxLayout(below);
    row->setContentsMargins(0, 0, 0, 0);
    lblTotal = new QLabel(below);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    btnSAN = new QPushButton(below);
    btnSAN->setObjectName(QStringLiteral("btnSAN"));
    btnSAN->hide();
    lblSANWarning = new QLabel(below);
    lblSANWarning->setObjectName(QStringLiteral("lblSANWarning"));
    lblSANWarning->setStyleSheet(QStringLiteral("color: red"));
    lblSANWarning->hide();
    row->addWidget(lblTotal);
    row->addStretch(1);
    row->addWidget(lblSANWarning);
    row->addWidget(btnSAN);
    PlaceEntryGrid(below);

    // The lines' own fields, and the two the page works out: the line's income a week and its description.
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
    // The grid shows the fields in their order: the page's columns first. A line's AutoID is the page's own key of
    // its mob (the next free one), so it is written as a number.
    const auto attach = [q, &defs](const QString &Name) {
        if (Name == QLatin1String("TotalCost") || Name == QLatin1String("Descr")) {
            std::unique_ptr<TField> f = Name == QLatin1String("Descr")
                                            ? std::unique_ptr<TField>(std::make_unique<TStringField>(Name, 20))
                                            : std::unique_ptr<TField>(std::make_unique<TFloatField>(Name));
            TField::Attach(std::move(f), q)->SetFieldKind(fkCalculated);
            return;
        }
        for (int i = 0; i < defs.size(); ++i)
            if (defs[i].Name.compare(Name, Qt::CaseInsensitive) == 0) {
                const TDesc d = defs.takeAt(i);
                TField::Attach(CreateFieldOfType(d.Type == ftAutoInc ? ftInteger : d.Type, d.Name, d.Size), q);
                return;
            }
    };
    for (const char *name : {"MobCode", "Descr", "BreedID", "Tally", "AvgWeight", "DressedOrLiveWeight", "CostPerHead",
                             "TotalCost", "PriceDetails", "SupplierID", "Comments"})
        attach(QLatin1String(name));
    while (!defs.isEmpty())
        attach(defs.first().Name);
    q->OnCalcFields = [](TDataSet *D) {
        try {
            Field(D, "TotalCost")->SetAsFloat(Field(D, "Tally")->AsInteger() * Field(D, "CostPerHead")->AsFloat());
            Field(D, "Descr")->SetAsString(Field(D, "Group")->AsString());
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(),
                                  LSWizardData().OperationName + QStringLiteral(": NewRecs Calc Fields"));
        }
    };
    q->Open();
    for (const auto &[name, width] : QList<std::pair<const char *, int>>{
             {"MobCode", 20}, {"Descr", 15}, {"Tally", 10}, {"CostPerHead", 14}, {"TotalCost", 12}, {"SupplierID", 18},
             {"Comments", 20}})
        Field(q, name)->SetDisplayWidth(width);
    for (const char *name : {"CostPerHead", "TotalCost"})
        Field(q, name)->OnGetText = [](TField *Sender, QString &Text, bool Display) {
            Text = Display ? SysUtils::Format(QStringLiteral("%m"), Sender->AsFloat())
                           : SysUtils::FormatFloat(QStringLiteral("0.00"), Sender->AsFloat());
        };

    q->OnNewRecord = [previous = q->OnNewRecord, this](TDataSet *D) {
        if (previous)
            previous(D);
        TLSWizardData &w = LSWizardData();
        Field(D, "Tally")->SetAsInteger(0);
        Field(D, "AutoID")->SetAsInteger(LSPickLists::GetNextAutoIdFromStringList(&w.Mobs));
        Field(D, "LineNo")->SetAsInteger(LSMobSelections::NextLineNo());
        Field(D, "CostPerHead")->SetAsFloat(0);
        Field(D, "MobID")->SetAsInteger(-1);
        Field(D, "PdkID")->SetAsInteger(-1);
        Field(D, "Year")->SetAsInteger(0);
        if (w.SupplierID > 0)
            Field(D, "SupplierID")->SetAsInteger(w.SupplierID);
        SyncRowMob();
        UpdateTotals();
    };
    for (const char *name : {"Tally", "CostPerHead"})
        Field(q, name)->OnChange = [this](TField *F) {
            AppHooks::Guarded([this, F] {
                if (F->FieldName() == QLatin1String("Tally") && F->AsInteger() < 0)
                    F->SetAsInteger(0);
                SyncRowMob();
                Selections->viewport()->update();
                UpdateTotals();
            });
        };
    q->BeforeDelete = [this](TDataSet *) { RemoveRowMob(); };
    q->BeforeCancel = [previous = q->BeforeCancel, this](TDataSet *D) {
        if (previous)
            previous(D);
        if (D->State() == dsInsert)
            RemoveRowMob();
        else
            SyncRowMob();
    };
    const auto changed = [this] {
        TLSWizardData &w = LSWizardData();
        if (w.IsEdit && w.LoadState == 2)
            w.JobChanged = true;
    };
    q->AfterDelete = [previous = q->AfterDelete, this, changed](TDataSet *D) {
        if (previous)
            previous(D);
        changed();
        UpdateTotals();
    };
    q->AfterCancel = [previous = q->AfterCancel, this](TDataSet *D) {
        if (previous)
            previous(D);
        UpdateTotals();
    };
    q->AfterPost = [previous = q->AfterPost, this, changed](TDataSet *D) {
        if (previous)
            previous(D);
        changed();
        LSWizardData().SupplierID = Field(D, "SupplierID")->AsInteger();
        UpdateTotals();
    };
    Selections->SetCellDialog(QStringLiteral("MobCode"),
                              [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { MobCodeDialog(); }); });
    connect(ClearAll, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            LSWizardData().Mobs.Clear();
            UpdateTotals();
        });
    });
    connect(MaintainConsignees, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            Global::PostIfEditing(NewRecs.get());
            if (const auto screen = ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowContacts">()))
                screen({0, 0});
            FillLookupCombos();
        });
    });
    connect(btnSAN, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SANDetailsClick(); }); });
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        if (ovWizard::WizardForm)
            UpdateFinishState();
        CanFinish = CanFinishAgistment();
    };
    ovWizardPanel1->OnCanChange = [](QObject *, bool &, bool &) {};
    ovWizardPanel1->OnActivate = [this, activate = ovWizardPanel1->OnActivate](QObject *Sender) {
        if (activate)
            activate(Sender);
        LSPageControls::SetWizardCaption();
        DialogTitle->setText(LSWizardData().OperationName);
        RecordSetID = dbRecs::GetRecsIDForActivityID(LSWizardData().OperationID);
        Posted = false;
        UpdateTotals();
    };
    ovWizardPanel1->OnAfterPost = [this](QObject *) { FPostPending = false; };
    ovWizardPanel1->OnCancel = [this](QObject *) { DeleteUnpostedNotice(); };
    ovWizardPanel1->OnDestroy = [this, destroy = ovWizardPanel1->OnDestroy](QObject *Sender) {
        if (destroy)
            destroy(Sender);
        LSPickLists::ClearWizardMobLists();
        DeleteUnpostedNotice();
    };
}

TAgistmentInFrm::~TAgistmentInFrm()
{
    FreeControls();
}

bool TAgistmentInFrm::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

void TAgistmentInFrm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TLSWizardData &w = LSWizardData();
    LSPageControls::SetWizardCaption();
    RecordSetID = dbRecs::GetRecsIDForActivityID(w.OperationID);
    ClearAllRows();
    w.Mobs.Clear();
    FillLookupCombos();
    SetupGridForMode();
    if (w.IsEdit) {
        LSEditRecs::TLSEditRequest request;
        request.RecsID = 28;
        request.ListKind = LSEditRecs::elNone;
        const LSEditRecs::TLSEditResult edit = LSEditRecs::SetupLSEdit(request);
        if (!edit.OK) {
            if (ovWizard::WizardForm)
                ovWizard::WizardForm->Cancel->click();
            return;
        }
        TotalHead = edit.TotalTally;
        NewRecs->Close();
        NewRecs->Open();
        // The loaded lines are the job's: each becomes its mob as typed lines do.
        for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next())
            SyncRowMob();
        AddEntryRowCount(NewRecs->RecordCount());
        NewRecs->First();
        w.LoadState = 2;
        w.JobChanged = false;
    }
    UpdateTotals();
}

void TAgistmentInFrm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    btnSAN->setText(QStringLiteral("&%1 Details").arg(LSSettings::ShortSANWord()));
    // An entry after a failed save: the notice is the unsaved job's again.
    if (FPostPending)
        Posted = false;
    FPostPending = false;
    UpdateTotals();
}

void TAgistmentInFrm::FillLookupCombos()
{
    const TLSWizardData &w = LSWizardData();
    if (LSSettings::IsCattleStation()) {
        QList<TDBGrid::TPickItem> breeds{{QString(), -1}};
        for (const LSLookups::TLookupItem &i : LSMobSelections::BreedItems())
            breeds.append({i.Text, i.ID});
        Selections->SetPickList(QStringLiteral("BreedID"), breeds);
        return;
    }
    QList<TDBGrid::TPickItem> owners{{QString(), 0}};
    for (const LSLookups::TLookupItem &i : LSMobSelections::SupplierItems(28, w.IsEdit))
        owners.append({i.Text, i.ID});
    Selections->SetPickList(QStringLiteral("SupplierID"), owners);
}

void TAgistmentInFrm::SetupGridForMode()
{
    const bool station = LSSettings::IsCattleStation();
    const TLSWizardData &w = LSWizardData();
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
    btnSAN->setVisible(station && LSPageSupport::JobNeedsSAN(28) &&
                       bool(Registry::Entry<LSJobServices::TShowSANForJob>()));
    lblSANWarning->setText(QStringLiteral("%1 details not yet entered...").arg(LSSettings::ShortSANWord()));
    Field(NewRecs.get(), "MobCode")->SetReadOnly(false);
    for (const char *name : {"Descr", "TotalCost"})
        Field(NewRecs.get(), name)->SetReadOnly(true);
    const bool viewOnly = !LSSettings::LSLivestockWrite();
    stOnlyView->setVisible(viewOnly);
    Tools->setEnabled(!viewOnly);
    DBNavigator1->setVisible(!viewOnly);
    if (viewOnly) {
        Selections->setEnabled(false);
        for (int i = 0; i < NewRecs->Fields().Count(); ++i)
            if (NewRecs->Fields()[i]->FieldName() != QLatin1String("AutoID"))
                NewRecs->Fields()[i]->SetReadOnly(true);
    }
    if (w.IsEdit && !w.CanWrite)
        for (const char *name : {"MobCode", "Tally"})
            Field(NewRecs.get(), name)->SetReadOnly(true);
    Global::SetGridColumnsFromFields(NewRecs.get(), Selections);
}

void TAgistmentInFrm::SyncRowMob()
{
    TovQuery *q = NewRecs.get();
    if (!q || !q->Active())
        return;
    TLSWizardData &w = LSWizardData();
    const int autoID = Field(q, "AutoID")->AsInteger();
    int index = LSPickLists::FindMobObjByRowID(&w.Mobs, autoID);
    if (index < 0) {
        auto mob = std::make_unique<TMobObj>();
        mob->BodyWgt = autoID;
        w.Mobs.Add(QString::number(autoID), std::move(mob));
        index = w.Mobs.Count() - 1;
    }
    TMobObj *mob = w.Mobs.Objects(index);
    mob->MobCode = Field(q, "MobCode")->AsString();
    mob->MobID = Field(q, "MobID")->IsNull() ? -1 : Field(q, "MobID")->AsInteger();
    mob->PdkID = Field(q, "PdkID")->AsInteger();
    mob->Group = Field(q, "Group")->AsString();
    mob->OriginalTally = std::abs(Field(q, "Tally")->AsInteger());
    mob->Tally = std::abs(Field(q, "CurrentMobTally")->AsInteger());
    // The mob object's cost per head carries the line's income a head a week.
    mob->CSin = Field(q, "CostPerHead")->AsFloat();
}

void TAgistmentInFrm::RemoveRowMob()
{
    TLSWizardData &w = LSWizardData();
    const int index = LSPickLists::FindMobObjByRowID(&w.Mobs, Field(NewRecs.get(), "AutoID")->AsInteger());
    if (index >= 0)
        w.Mobs.Delete(index);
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
    if (Global::IsEditOrInsert(q) || !q->IsEmpty()) {
        const int index = LSPickLists::FindMobObjByRowID(&w.Mobs, Field(q, "AutoID")->AsInteger());
        if (index >= 0 && w.Mobs.Objects(index)->MobID > 0)
            options.PresetMob = w.Mobs.Objects(index);
    }
    std::unique_ptr<TMobObj> mob;
    if (!LSNewMobForm::SelectOrCreateMob(mob, options) || !mob)
        return;
    if (!Global::IsEditOrInsert(q)) {
        if (q->IsEmpty())
            q->Append();
        else
            q->Edit();
    }
    const QString before = Field(q, "MobCode")->AsString();
    Field(q, "MobID")->SetAsInteger(mob->MobID);
    Field(q, "MobCode")->SetAsString(mob->MobCode);
    Field(q, "Group")->SetAsString(mob->Group);
    Field(q, "CurrentMobTally")
        ->SetAsInteger(LSStockingQueries::GetMobTallyBefore(w.Sequence(), -1, mob->MobID, w.GetJobDate()));
    SyncRowMob();
    if (w.IsEdit && before != mob->MobCode) {
        const int index = LSPickLists::FindMobObjByRowID(&w.Mobs, Field(q, "AutoID")->AsInteger());
        if (index >= 0)
            w.Mobs.Objects(index)->SetDSE(0);
    }
    Selections->viewport()->update();
    UpdateTotals();
}

void TAgistmentInFrm::UpdateTotals()
{
    TotalHead = 0;
    TotalWeeklyIncome = 0;
    const TLSWizardData &w = LSWizardData();
    for (int i = 0; i < w.Mobs.Count(); ++i)
        if (const TMobObj *m = w.Mobs.Objects(i); m && m->MobID != -1) {
            TotalHead += m->HeadInJob();
            TotalWeeklyIncome += m->HeadInJob() * m->CSin;
        }
    lblTotal->setText(LSMobSelections::AgistmentsInTotalText(TotalHead, TotalWeeklyIncome));
    CanFinishAgistment();
}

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
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Commit->setEnabled(can);
    return can;
}

void TAgistmentInFrm::SANDetailsClick()
{
    if (!NewRecs->Active())
        return;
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

void TAgistmentInFrm::DeleteUnpostedNotice()
{
    const TLSWizardData &w = LSWizardData();
    if (FPostPending)
        Posted = false;
    if (!w.IsEdit && LSPageSupport::JobNeedsSAN(RecordSetID) && !Posted && LSJobServices::IsValidRecordID(w.JobNo))
        LSJobServices::DeleteSANViaField(false, QStringLiteral("jobno"), w.JobNo);
}

void TAgistmentInFrm::SaveRecords()
{
    TLSWizardData &w = LSWizardData();
    Global::PostIfEditing(NewRecs.get());
    FPostPending = true;
    if (w.IsEdit && !w.JobChanged) {
        Posted = true;
        w.EntryRowCount = 1;
        return;
    }
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        // Every edited job that is written again goes first, its stocking and moves with it.
        if (w.IsEdit && !LSJobServices::DeleteLSJob(w.JobNo, AppContext::CurrentClientID))
            throw EAbort();
        LSMobSelections::TSelectionJob job;
        job.RecsID = RecordSetID;
        job.OperationID = w.OperationID;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.JobDate = w.GetJobDate();
        job.JobTime = w.GetJobTime();
        job.SelectByIAR = w.SelectByIAR;
        job.CattleStation = LSSettings::IsCattleStation();
        job.SANID = w.SANID;
        LSMobSelections::PostAgistmentsIn(job);
        if (TotalHead > 0) {
            Posted = true;
            w.EntryRowCount = 1;
        }
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error occurred in %1 PanelPost, please report").arg(w.OperationName));
        // The wizard rolls the whole job back.
        throw EAbort();
    }
}
