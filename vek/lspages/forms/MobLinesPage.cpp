/*
 * Gives livestock wizard pages a grid in which each line is one mob, backed by a work table, and
 * saves the lines as one job. Dataset events keep the wizard's shared mob list in step with the
 * lines, matched by AutoID, and the totals are counted from that list. A page built on this
 * attaches its fields with its own total, syncs each line's mob, and passes its own write step to
 * SaveLines. Posted and FPostPending record how far a save has come, which decides whether a new
 * job's notice is deleted on leaving.
 */
#include "vek/lspages/forms/MobLinesPage.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Screens.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace {

TField *Field(TDataSet *D, const char *Name)
{
    return D->FieldByName(QLatin1String(Name));
}

} // namespace

// Builds the extra controls and hooks into the dataset's events. Where a handler was already set,
// it is captured and run first, so the behaviour of the base form is kept.
TMobLinesPage::TMobLinesPage(int PageID, QWidget *Parent) : TMultiPanelForm(PageID, LSMobSelections::WorkTable, Parent)
{
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), ovWizardPanel1);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->hide();
    Body->addWidget(stOnlyView);
    MaintainConsignees = ToolsMenu->addAction(QStringLiteral("Maintain Consignees..."));
    MaintainConsignees->setObjectName(QStringLiteral("MaintainConsignees"));
    AllocateCosts1->setVisible(false);
    ShowTips->setVisible(false);
    lblTotal = new QLabel(ovWizardPanel1);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    btnSAN = new QPushButton(ovWizardPanel1);
    btnSAN->setObjectName(QStringLiteral("btnSAN"));
    btnSAN->hide();
    lblSANWarning = new QLabel(ovWizardPanel1);
    lblSANWarning->setObjectName(QStringLiteral("lblSANWarning"));
    lblSANWarning->setStyleSheet(QStringLiteral("color: red"));
    lblSANWarning->hide();

    TovQuery *q = NewRecs.get();
    // The mob has to go before the row does: afterwards AutoID would be read from whichever row
    // has become current.
    q->BeforeDelete = [this](TDataSet *) { RemoveRowMob(); };
    q->BeforeCancel = [previous = q->BeforeCancel, this](TDataSet *D) {
        if (previous)
            previous(D);
        // A line cancelled while being inserted never reaches the table, so its mob is taken out
        // of the list again; otherwise it would still count in the totals.
        if (D->State() == dsInsert)
            RemoveRowMob();
        else
            SyncRowMob();
    };
    // Marks a job as changed only when it is an edited one in LoadState 2. SaveLines relies on
    // this mark to decide whether an edited job has to be written again.
    const auto changed = [] {
        TLSWizardData &w = LSWizardData();
        if (w.IsEdit && w.LoadState == 2)
            w.JobChanged = true;
    };
    q->AfterDelete = [previous = q->AfterDelete, this, changed](TDataSet *D) {
        if (previous)
            previous(D);
        if (D->IsEmpty())
            LSWizardData().Mobs.Clear();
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
        // The wizard holds one supplier for the job, so the line posted last sets it. LinePosted
        // runs before the totals are refreshed, so whatever it changes in the mobs is counted.
        LSWizardData().SupplierID = Field(D, "SupplierID")->AsInteger();
        LinePosted(D);
        UpdateTotals();
    };
    connect(ClearAll, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            LSWizardData().Mobs.Clear();
            UpdateTotals();
        });
    });
    connect(MaintainConsignees, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // An open line is posted before the contacts screen appears, and the pick lists are
            // filled again afterwards so that they show contacts changed there.
            try {
                Global::PostIfEditing(NewRecs.get());
            } catch (const EAbort &) {
                // a line without a mob is dropped
            }
            if (const auto screen = ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowContacts">()))
                screen({0, 0});
            FillPickLists();
        });
    });
    // Confirms the save: from here on Posted can be relied upon. Until this event arrives, a save
    // counts as unfinished.
    ovWizardPanel1->OnAfterPost = [this](QObject *) { FPostPending = false; };
    ovWizardPanel1->OnCancel = [this](QObject *) { DeleteUnpostedNotice(); };
    ovWizardPanel1->OnDestroy = [this, destroy = ovWizardPanel1->OnDestroy](QObject *Sender) {
        if (destroy)
            destroy(Sender);
        LSPickLists::ClearWizardMobLists();
        DeleteUnpostedNotice();
    };
}

TMobLinesPage::~TMobLinesPage() = default;

// Asks isHidden and not isVisible, because a label on a page that is not being shown is invisible
// without having been hidden itself.
bool TMobLinesPage::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

// Replaces the fields the query made for itself with attached ones: first those named in Order,
// then the rest of the table's. Their types are noted while the query is open, and it is closed
// for the change and opened again at the end. A name in Order that the table does not have, other
// than the two calculated ones, is passed over.
void TMobLinesPage::AttachLineFields(const QList<const char *> &Order, const std::function<double(TDataSet *)> &Total,
                                     const std::function<QString()> &CalcContext)
{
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
    // A line's AutoID is the page's own key of its mob (the next free one), so it is written as a number.
    const auto attach = [q, &defs](const QString &Name) {
        // These two are not read from the table; OnCalcFields fills them for each line, TotalCost
        // through the page's own function and Descr from Group.
        if (Name == QLatin1String("TotalCost") || Name == QLatin1String("Descr")) {
            std::unique_ptr<TField> f = Name == QLatin1String("Descr")
                                            ? std::unique_ptr<TField>(std::make_unique<TStringField>(Name, 20))
                                            : std::unique_ptr<TField>(std::make_unique<TFloatField>(Name));
            TField::Attach(std::move(f), q)->SetFieldKind(fkCalculated);
            return;
        }
        for (int i = 0; i < defs.size(); ++i)
            if (defs[i].Name.compare(Name, Qt::CaseInsensitive) == 0) {
                // Copied out and removed from the list, so that the loop after Order attaches only
                // the fields not yet named.
                const TDesc d = defs.takeAt(i);
                TField::Attach(CreateFieldOfType(d.Type == ftAutoInc ? ftInteger : d.Type, d.Name, d.Size), q);
                return;
            }
    };
    for (const char *name : Order)
        attach(QLatin1String(name));
    while (!defs.isEmpty())
        attach(defs.first().Name);
    q->OnCalcFields = [Total, CalcContext](TDataSet *D) {
        try {
            Field(D, "TotalCost")->SetAsFloat(Total(D));
            Field(D, "Descr")->SetAsString(Field(D, "Group")->AsString());
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), CalcContext());
        }
    };
    q->Open();
}

void TMobLinesPage::ShowAsMoney(const QList<const char *> &Names)
{
    for (const char *name : Names)
        Field(NewRecs.get(), name)->OnGetText = [](TField *Sender, QString &Text, bool Display) {
            // A cell at rest shows currency, while the editor gets a plain number that can be
            // typed over: 12.5 is edited as 12.50.
            Text = Display ? SysUtils::Format(QStringLiteral("%m"), Sender->AsFloat())
                           : SysUtils::FormatFloat(QStringLiteral("0.00"), Sender->AsFloat());
        };
}

void TMobLinesPage::SetPickItems(const QString &FieldName, const LSLookups::TLookupItems &Items, const QVariant &None)
{
    // The list starts with a blank choice that stores None, so a value picked earlier can be taken
    // back.
    QList<TDBGrid::TPickItem> choices{{QString(), None}};
    for (const LSLookups::TLookupItem &i : Items)
        choices.append({i.Text, i.ID});
    Selections->SetPickList(FieldName, choices);
}

// Without the right to write livestock the whole grid is locked; for an edited job that may not be
// written, only the named fields are. The result tells of the first case alone.
bool TMobLinesPage::ApplyViewMode(const QList<const char *> &Locked)
{
    TovQuery *q = NewRecs.get();
    const bool viewOnly = !LSSettings::LSLivestockWrite();
    stOnlyView->setVisible(viewOnly);
    Tools->setEnabled(!viewOnly);
    DBNavigator1->setVisible(!viewOnly);
    if (viewOnly) {
        Selections->setEnabled(false);
        for (int i = 0; i < q->Fields().Count(); ++i)
            if (q->Fields()[i]->FieldName() != QLatin1String("AutoID"))
                q->Fields()[i]->SetReadOnly(true);
    }
    const TLSWizardData &w = LSWizardData();
    if (w.IsEdit && !w.CanWrite)
        for (const char *name : Locked)
            Field(q, name)->SetReadOnly(true);
    return viewOnly;
}

// Copies the current line into its mob, adding one if the line has none yet. The mob returned
// belongs to the wizard's list, so the pointer is good only until that entry is removed; it is
// null when the query is not open.
TMobObj *TMobLinesPage::SyncRowMob()
{
    TovQuery *q = NewRecs.get();
    if (!q || !q->Active())
        return nullptr;
    TLSWizardData &w = LSWizardData();
    const int autoID = Field(q, "AutoID")->AsInteger();
    int index = LSPickLists::FindMobObjByRowID(&w.Mobs, autoID);
    if (index < 0) {
        auto mob = std::make_unique<TMobObj>();
        // The line's AutoID is kept in BodyWgt, which therefore holds no weight on these pages,
        // and serves as the list key too.
        mob->BodyWgt = autoID;
        w.Mobs.Add(QString::number(autoID), std::move(mob));
        index = w.Mobs.Count() - 1;
    }
    TMobObj *mob = w.Mobs.Objects(index);
    mob->MobCode = Field(q, "MobCode")->AsString();
    // A line with no mob chosen gets -1, which CountLineMobs leaves out.
    mob->MobID = Field(q, "MobID")->IsNull() ? -1 : Field(q, "MobID")->AsInteger();
    mob->PdkID = Field(q, "PdkID")->AsInteger();
    mob->Group = Field(q, "Group")->AsString();
    // The sign is dropped, so a line stored as -25 counts as 25 head.
    mob->OriginalTally = std::abs(Field(q, "Tally")->AsInteger());
    mob->Tally = std::abs(Field(q, "CurrentMobTally")->AsInteger());
    // The mob object's cost per head carries the line's price (or income) a head.
    mob->CSin = Field(q, "CostPerHead")->AsFloat();
    return mob;
}

void TMobLinesPage::RemoveRowMob()
{
    TLSWizardData &w = LSWizardData();
    const int index = LSPickLists::FindMobObjByRowID(&w.Mobs, Field(NewRecs.get(), "AutoID")->AsInteger());
    if (index >= 0)
        w.Mobs.Delete(index);
}

// Counts afresh from the mob list, not the grid, leaving the head in TotalHead and returning the
// money: 20 head at 850 and 10 at 900 give 30 and 26000. SaveLines later writes the TotalHead left
// here.
double TMobLinesPage::CountLineMobs()
{
    TotalHead = 0;
    double money = 0;
    const TLSWizardData &w = LSWizardData();
    for (int i = 0; i < w.Mobs.Count(); ++i)
        if (const TMobObj *m = w.Mobs.Objects(i); m && m->MobID != -1) {
            TotalHead += m->HeadInJob();
            money += m->HeadInJob() * m->CSin;
        }
    return money;
}

void TMobLinesPage::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    btnSAN->setText(QStringLiteral("&%1 Details").arg(LSSettings::ShortSANWord()));
    // An entry after a failed save: the notice is the unsaved job's again.
    if (FPostPending)
        Posted = false;
    FPostPending = false;
    UpdateTotals();
}

// Deletes the notice of a new job that was never saved; an edited job keeps its own. A save still
// pending counts as failed, even if SaveLines had already set Posted.
void TMobLinesPage::DeleteUnpostedNotice()
{
    const TLSWizardData &w = LSWizardData();
    if (FPostPending)
        Posted = false;
    if (!w.IsEdit && LSPageSupport::JobNeedsSAN(RecordSetID) && !Posted && LSJobServices::IsValidRecordID(w.JobNo))
        LSJobServices::DeleteSANViaField(false, QStringLiteral("jobno"), w.JobNo);
}

void TMobLinesPage::SaveLines(const std::function<void(LSMobSelections::TSelectionJob &)> &Post,
                              const QString &ErrorContext)
{
    TLSWizardData &w = LSWizardData();
    try {
        // The open line is posted before JobChanged is read, because posting is what sets it; the
        // other way round, a last edit could be lost as no change.
        Global::PostIfEditing(NewRecs.get());
    } catch (const EAbort &) {
        // a line without a mob is dropped
    }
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
        job.TotalTally = TotalHead;
        job.SelectByIAR = w.SelectByIAR;
        job.CattleStation = LSSettings::IsCattleStation();
        job.SANID = w.SANID;
        Post(job);
        // A job without any head is not counted as posted, so its notice can still be deleted when
        // the page is left.
        if (TotalHead > 0) {
            Posted = true;
            w.EntryRowCount = 1;
        }
    } catch (const EAbort &) {
        // An abort passes through without an error box; other exceptions are shown first and then
        // turned into an abort.
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), ErrorContext);
        // The wizard rolls the whole job back.
        throw EAbort();
    }
}
