/*
 * Runs the wizard page that brings mobs in, with one line of the NewRecs work dataset for a mob.
 * RecordSetID, found from the operation, sets the kind: 26 a purchase, 32 a transfer, 36 a return
 * from agistment. A picked mob or changed field goes into the line, SyncLineMob carries the line
 * into the wizard's Mobs, and UpdateTotals counts them and ends in CheckCanFinish, which opens
 * Finish or Next. Leaving the page forwards posts the open line, checks again and prepares the
 * animal pages of a return; SaveRecords writes the lines afterwards.
 */
#include "vek/lspages/forms/Purchase.h"

#include "lib/ovcont/ovWizard.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/VekMessage.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/NameLookups.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListFillPaddocks.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSNoticeHooks.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingQueries.h"
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/lspages/LSBirthAnimals.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/lspages/LSMobSelections.h"
#include "vek/lspages/forms/SelectAnimalsIAR.h"
#include "vek/lspages/forms/AgistArrival.h"
#include "vek/lswizard/LSPageControls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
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

// Sets up what does not depend on the kind of job; the rest waits for SetupPage, when RecordSetID
// is known. The base class's handlers for the record events and OnActivate are captured and called
// from the new ones, because an assignment would replace them.
TPurchaseFrm::TPurchaseFrm(int PageID, QWidget *Parent) : TMobLinesPage(PageID, Parent)
{
    setObjectName(QStringLiteral("PurchaseFrm"));
    setWindowTitle(QStringLiteral("Livestock Purchases ..."));
    RecordSetID = 26;
    MaintainBreeds = ToolsMenu->addAction(QStringLiteral("Maintain Breeds..."));
    MaintainBreeds->setObjectName(QStringLiteral("MaintainBreeds"));
    for (QAction *mix : {SaveAsMix1, BrowseRenameDeleteMixes1}) {
        mix->setVisible(false);
        mix->setEnabled(false);
    }
    ChooseMix->menuAction()->setVisible(false);
    ChooseMix->setEnabled(false);

    auto *below = new QWidget(ovWizardPanel1);
    auto *rows = new QVBoxLayout(below);
    rows->setContentsMargins(0, 0, 0, 0);
    auto *costs = new QHBoxLayout;
    lblCosts = new QLabel(QStringLiteral("Miscellaneous C&osts"), below);
    edMiscCosts = new QLineEdit(QStringLiteral("0"), below);
    edMiscCosts->setObjectName(QStringLiteral("edMiscCosts"));
    lblCosts->setBuddy(edMiscCosts);
    costs->addWidget(lblCosts);
    costs->addWidget(edMiscCosts);
    costs->addWidget(new QLabel(QStringLiteral("for all Mobs"), below));
    costs->addStretch(1);
    rows->addLayout(costs);
    auto *row = new QHBoxLayout;
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(btnSAN);
    row->addWidget(lblSANWarning);
    // The label takes the free width, so that a longer total is never cut.
    row->addWidget(lblTotal, 1);
    row->addSpacing(15);
    rows->addLayout(row);
    PlaceEntryGrid(below);
    Selections->CheckBoxFields = {QStringLiteral("DressedOrLiveWeight")};

    // The lines' own fields and the two the page works out, in the grid's order.
    AttachLineFields({"MobCode", "Descr", "BreedID", "Supplier", "Tally", "AvgWeight", "PdkID", "DressedOrLiveWeight",
                      "CostPerHead", "TotalDays", "TotalCost", "PriceDetails", "SupplierID", "NationalLivestockNumber",
                      "Comments"},
                     [this](TDataSet *D) {
                         return LSMobSelections::PurchaseTotalCost(RecordSetID, Field(D, "Tally")->AsInteger(),
                                                                   Field(D, "CostPerHead")->AsFloat(),
                                                                   Field(D, "TotalDays")->AsInteger());
                     },
                     [] { return QStringLiteral("NewRecs - Calculate Fields"); });
    TovQuery *q = NewRecs.get();
    // The station and the PIC are short texts; a destination shows its paddock and farm.
    for (const auto &[name, width] :
         QList<std::pair<const char *, int>>{{"Supplier", 15}, {"PdkID", 20}, {"NationalLivestockNumber", 12}})
        Field(q, name)->SetDisplayWidth(width);
    // Changes the shown text and not the stored value: 1234.567 appears as 1,234.57 and stays
    // 1234.567 in the field.
    Field(q, "AvgWeight")->OnGetText = [](TField *Sender, QString &Text, bool) {
        Text = SysUtils::FormatFloat(QStringLiteral("#,##0.00"), Sender->AsFloat());
    };
    ShowAsMoney({"CostPerHead", "TotalCost"});

    // A new line starts with no mob, no head and the breed, weight, cost, price details and
    // comments of the line posted last. The order of the settings counts, because several of these
    // fields raise Recompute as they are set: MobID stands before PdkID, whose handler reads it.
    q->OnNewRecord = [previous = q->OnNewRecord, this](TDataSet *D) {
        if (previous)
            previous(D);
        TLSWizardData &w = LSWizardData();
        Field(D, "LineNo")->SetAsInteger(LSMobSelections::NextLineNo());
        Field(D, "Tally")->SetAsInteger(0);
        Field(D, "IARTally")->SetAsInteger(0);
        Field(D, "AutoID")->SetAsInteger(LSPickLists::GetNextAutoIdFromStringList(&w.Mobs));
        // -1 lies in the range from -999 to 0 that BeforePost refuses, so a line left without a
        // mob is dropped and not saved; 12 or -1000 would pass.
        Field(D, "MobID")->SetAsInteger(-1);
        Field(D, "PdkID")->SetAsInteger(-1);
        Field(D, "BreedID")->SetAsInteger(FLastBreedID);
        Field(D, "AvgWeight")->SetAsFloat(FLastWeight);
        Field(D, "DressedOrLiveWeight")->SetAsBoolean(false);
        Field(D, "CostPerHead")->SetAsFloat(FLastCost);
        Field(D, "TotalDays")->SetAsInteger(0);
        Field(D, "PriceDetails")->SetAsString(FLastPriceDetails);
        Field(D, "SupplierID")->SetAsInteger(w.SupplierID);
        // Comes after SupplierID, whose change handler can put in the supplier's own number; set
        // last, the wizard's number stands.
        Field(D, "NationalLivestockNumber")->SetAsString(w.NationalLivestockNumber);
        Field(D, "Comments")->SetAsString(FLastComments);
        Field(D, "Year")->SetAsInteger(0);
        Field(D, "AttributesEntered")->SetAsBoolean(false);
        // Each line is the sale line its animals name.
        if (LSPageSupport::IsAnimalMode())
            Field(D, "SAID")->SetAsInteger(Formulae::GetNextPrimaryID());
        // Taken once mob, paddock and sale line are filled in, so that LinePosted can tell from
        // which key the line started.
        FEditedKey = CurrentKey();
        SyncLineMob();
        UpdateTotals();
    };
    // The key is kept as it was before the edit; LinePosted needs it to find the animals that
    // still carry the old mob or paddock.
    q->BeforeEdit = [previous = q->BeforeEdit, this](TDataSet *D) {
        if (previous)
            previous(D);
        FEditedKey = CurrentKey();
    };
    // The animals are released while the line can still be read, since CurrentKey takes the key
    // from the current row.
    q->BeforeDelete = [previous = q->BeforeDelete, this](TDataSet *D) {
        if (LSPageSupport::IsAnimalMode())
            LSPurchaseAnimals::ReleaseRowAnimals(CurrentKey());
        if (previous)
            previous(D);
    };

    // Recompute may itself set the tally and so be called again from within: -3 is set to 0, and
    // the inner call for 0 finds it in range.
    for (const char *name : {"Tally", "CostPerHead", "TotalDays", "PdkID", "SupplierID", "AvgWeight"})
        Field(q, name)->OnChange = [this](TField *F) { AppHooks::Guarded([this, F] { Recompute(F); }); };
    q->BeforePost = [previous = q->BeforePost](TDataSet *D) {
        // Only a line with a mob is kept: a provisional new mob's key lies below -999.
        if (const int mob = Field(D, "MobID")->AsInteger(); mob >= -999 && mob <= 0) {
            // Cancelling first takes the dataset out of edit; the EAbort then stops the post, and
            // PostPendingRow swallows it.
            D->Cancel();
            throw EAbort();
        }
        if (previous)
            previous(D);
    };
    Selections->SetCellDialog(QStringLiteral("MobCode"),
                              [this](TDBGrid *, TField *) { AppHooks::Guarded([this] { MobCodeDialog(); }); });
    Selections->OnCalcCellColors = [this](TDBGrid *, TField *F, int State, bool Highlight, TCellAttributes &A) {
        if (!F || Highlight || (State & gsFocused) || F->ReadOnly())
            return;
        const QString name = F->FieldName();
        if (name == QLatin1String("Tally") || name == QLatin1String("TotalDays") ||
            (name == QLatin1String("AvgWeight") && LSSettings::IsQuvoClient() && LSPageSupport::JobNeedsSAN(RecordSetID)))
            A.Brush = QColor(Qt::yellow);
    };
    connect(MaintainBreeds, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            try {
                PostPendingRow();
                TovQuery *rows = NewRecs.get();
                // The AutoID leads back to the same line after the close and reopen below, which
                // would also lose typed values had the line not been posted. 0 means there was no
                // line, and when the search runs off the end the first line is shown.
                const int autoID = rows->IsEmpty() ? 0 : Field(rows, "AutoID")->AsInteger();
                if (const auto screen = ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowLSProduceConfig">()))
                    screen({2});
                rows->Close();
                rows->Open();
                while (autoID > 0 && !rows->Eof() && Field(rows, "AutoID")->AsInteger() != autoID)
                    rows->Next();
                if (rows->Eof())
                    rows->First();
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Maintain Breeds"));
            }
            FillPickLists();
        });
    });
    connect(edMiscCosts, &QLineEdit::editingFinished, this, [this] {
        AppHooks::Guarded([this] {
            // The next post of the line marks the edited job changed.
            const TLSWizardData &w = LSWizardData();
            // LoadState is 2 after PanelNew has loaded an edited job. The costs belong to no
            // single line, so the current one is put into edit to have something to post; without
            // lines there is nothing to mark.
            if (w.IsEdit && w.LoadState == 2 && NewRecs->Active() && !NewRecs->IsEmpty() &&
                !Global::IsEditOrInsert(NewRecs.get()))
                NewRecs->Edit();
        });
    });
    connect(btnSAN, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SANDetailsClick(); }); });
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) { CanFinish = CheckCanFinish(); };
    // Next only to an agistment return's animal page (the finish check says when).
    ovWizardPanel1->OnCanChange = [this](QObject *, bool &Forwards, bool &) { Forwards = FNext; };
    ovWizardPanel1->OnActivate = [this, activate = ovWizardPanel1->OnActivate](QObject *Sender) {
        if (activate)
            activate(Sender);
        Posted = false;
        FCategory.clear();
        if (LSPageSupport::IsAnimalMode())
            LSAnimalContext::AnimalJobContext().SelectAnimalViewOnly = ViewOnly();
        // The category of the current line's mob narrows the mob picker; with no line it stays
        // empty and the first mob picked sets it.
        if (LSSettings::IsCattleStation() && NewRecs->Active() && !NewRecs->IsEmpty())
            FCategory = LSPickLists::GetMobField(Field(NewRecs.get(), "MobID")->AsInteger(), QStringLiteral("Category"));
        LSPageControls::SetWizardCaption();
        UpdateTotals();
    };
}

TPurchaseFrm::~TPurchaseFrm()
{
    FreeControls();
}

double TPurchaseFrm::MiscCosts() const
{
    return Global::SafeStrToFloat(edMiscCosts->text().trimmed(), 0);
}

// Callers carry on after a dropped line, so they have to read the dataset again and not rely on
// the row they had. Errors other than EAbort go through.
void TPurchaseFrm::PostPendingRow()
{
    try {
        Global::PostIfEditing(NewRecs.get());
    } catch (const EAbort &) {
        // A line without a mob was dropped.
    }
}

// Clears what an earlier job left, then sets the page up and, for an edited job, loads its lines.
// An EAbort goes up to the caller; another error is shown and the totals are still brought up to
// date.
void TPurchaseFrm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TLSWizardData &w = LSWizardData();
    RecordSetID = dbRecs::GetRecsIDForActivityID(w.OperationID);
    LSPageControls::SetWizardCaption();
    try {
        Global::BeginBusyCursor();
        const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
        ClearAllRows();
        w.Mobs.Clear();
        edMiscCosts->setText(QStringLiteral("0"));
        // 1 is taken as the lookup's answer for an operation without a record set; stopping here
        // keeps SetupPage from building columns for an unknown kind.
        if (RecordSetID == 1)
            throw Exception(QStringLiteral("Unable to retrieve record set for Livestock Activity."));
        SetupPage();
        // A purchase's or transfer's head is counted from the animals chosen for it.
        if (LSPageSupport::IsAnimalMode() && (RecordSetID == 26 || RecordSetID == 32))
            Selections->SetCellDialog(QStringLiteral("Tally"), [this](TDBGrid *, TField *) {
                AppHooks::Guarded([this] { IARTallyDialog(); });
            });
        else
            Selections->ClearCellDialog(QStringLiteral("Tally"));
        if (w.IsEdit) {
            LSEditRecs::TLSEditRequest request;
            request.RecsID = RecordSetID;
            request.ListKind = LSEditRecs::elNone;
            const LSEditRecs::TLSEditResult edit = LSEditRecs::SetupLSEdit(request);
            // A failed load presses the wizard's Cancel instead of going on with a job that was
            // not loaded; the scope guard still ends the busy cursor.
            if (!edit.OK) {
                if (ovWizard::WizardForm)
                    ovWizard::WizardForm->Cancel->click();
                return;
            }
            edMiscCosts->setText(QString::number(LSMobSelections::JobMiscCosts(RecordSetID, w.JobNo), 'f', 2));
            NewRecs->Close();
            NewRecs->Open();
            // The loaded lines are the job's: each becomes its mob as typed lines do.
            w.Mobs.Clear();
            for (NewRecs->First(); !NewRecs->Eof(); NewRecs->Next())
                SyncLineMob();
            AddEntryRowCount(NewRecs->RecordCount());
            NewRecs->First();
            if (LSPageSupport::IsAnimalMode())
                LSJobAnimals::LoadJobAnimalsForEdit(w.JobNo);
            w.LoadState = 2;
            w.JobChanged = false;
        }
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ovWizardPanel1New"));
    }
    UpdateTotals();
}

// Chooses columns, captions and tools by kind of job and by whether the client is a cattle
// station. Outside a cattle station a return has the columns for station and days away, where a
// purchase has supplier and PIC.
void TPurchaseFrm::SetupPage()
{
    const bool station = LSSettings::IsCattleStation();
    const TLSWizardData &w = LSWizardData();
    const int kind = RecordSetID;
    QString tally = QStringLiteral("Number~Purchased"), supplier = QStringLiteral("Purchased From"),
            cost = QStringLiteral("Cost per~Head");
    if (kind == 32) {
        supplier = station ? QStringLiteral("Group Purchase From") : QStringLiteral("Transferred From");
        tally = station ? QStringLiteral("Number~Purchased") : QStringLiteral("Number~Transferred");
    } else if (kind == 36) {
        tally = QStringLiteral("Number~Returned");
        cost = QStringLiteral("Expenses per~Head per Week");
    }
    QList<QPair<const char *, QString>> fields{{"MobCode", QStringLiteral("Mob Code")},
                                               {"Descr", QStringLiteral("Description")}};
    if (station)
        fields.append({"BreedID", QStringLiteral("Breed")});
    if (kind == 36)
        fields.append({"Supplier", QStringLiteral("Station")});
    fields.append({"Tally", tally});
    fields.append({"AvgWeight", QStringLiteral("Avg. Mob~Weight (kg)")});
    fields.append({"PdkID", QStringLiteral("Destination~Paddock")});
    if (station)
        fields.append({"DressedOrLiveWeight", QStringLiteral("Dressed~Weight")});
    fields.append({"CostPerHead", cost});
    if (kind == 36)
        fields.append({"TotalDays", QStringLiteral("Days~Away")});
    fields.append({"TotalCost", QStringLiteral("Total~Cost")});
    if (station)
        fields.append({"PriceDetails", QStringLiteral("Price Details")});
    if (!station && kind != 36) {
        fields.append({"SupplierID", supplier});
        fields.append({"NationalLivestockNumber", QStringLiteral("PIC")});
    }
    fields.append({"Comments", QStringLiteral("Comments ")});
    ShowEntryFields(fields);
    TovQuery *q = NewRecs.get();
    if (!station)
        for (const auto &[name, width] : QList<std::pair<const char *, int>>{
                 {"MobCode", 15}, {"Descr", 15}, {"Tally", 11}, {"SupplierID", 15}, {"Comments", 20}})
            Field(q, name)->SetDisplayWidth(width);
    DialogTitle->setText(w.OperationName);
    MaintainConsignees->setVisible(kind != 36);
    MaintainBreeds->setVisible(station);
    btnSAN->setVisible(station && LSPageSupport::JobNeedsSAN(kind) &&
                       bool(Registry::Entry<LSJobServices::TShowSANForJob>()));
    lblSANWarning->setText(QStringLiteral("%1 details not yet entered...").arg(LSSettings::ShortSANWord()));
    // The flags are reset first, as an earlier job may have left fields read-only. Then the three
    // fields the user does not type are locked, and ApplyViewMode has its turn after that.
    for (int i = 0; i < q->Fields().Count(); ++i)
        q->Fields()[i]->SetReadOnly(false);
    for (const char *name : {"Descr", "TotalCost", "Supplier"})
        Field(q, name)->SetReadOnly(true);
    edMiscCosts->setEnabled(!ApplyViewMode({"MobCode", "Tally", "PdkID"}));
    FillPickLists();
    // Last, because the grid's columns are built from the fields, with the widths and read-only
    // flags set above.
    Global::SetGridColumnsFromFields(q, Selections);
}

void TPurchaseFrm::FillPickLists()
{
    const TLSWizardData &w = LSWizardData();
    if (LSSettings::IsCattleStation()) {
        SetPickItems(QStringLiteral("BreedID"), LSMobSelections::BreedItems(), -1);
    }
    if (!LSSettings::IsCattleStation() && RecordSetID != 36) {
        SetPickItems(QStringLiteral("SupplierID"), LSMobSelections::SupplierItems(RecordSetID, w.IsEdit), 0);
    }
    // The livestock paddocks, the current line's kept when it is no longer current.
    TovQuery *q = NewRecs.get();
    const int pdk = q->Active() && !q->IsEmpty() ? Field(q, "PdkID")->AsInteger() : -1;
    // Serves just as a container for FillLSPaddocks and is never shown; its texts and mapped
    // values are copied into the grid's pick list.
    TwwDBComboBox combo;
    combo.SetMapList(true);
    dBLists::FillLSPaddocks(&combo, pdk, -1);
    QList<TDBGrid::TPickItem> paddocks;
    bool yards = false;
    for (int i = 0; i < combo.count(); ++i) {
        paddocks.append({combo.itemText(i), combo.MappedValue(i).toInt()});
        yards = yards || combo.MappedValue(i).toInt() == -1;
    }
    // A line with no destination chosen goes to the yards (-1): it is offered, and shown, by its name.
    if (!yards)
        paddocks.append({dBLists::GetPdkName(-1), -1});
    Selections->SetPickList(QStringLiteral("PdkID"), paddocks);
}

// Mob, paddock and sale line together tell which animals belong to a line; IARTallyDialog matches
// animals on the same three. Without a current row the key is a default one.
LSPurchaseAnimals::TLineKey TPurchaseFrm::CurrentKey() const
{
    TovQuery *q = NewRecs.get();
    if (!q || !q->Active() || q->IsEmpty())
        return {};
    return {Field(q, "MobID")->AsInteger(), Field(q, "PdkID")->AsInteger(), Field(q, "SAID")->AsInteger()};
}

// Lets the user pick a line's animals and brings tally, weight and cost into step with the choice.
// The line needs a mob with a key above 0: a provisional new mob, below -999, is turned away with
// the message.
void TPurchaseFrm::IARTallyDialog()
{
    if (ViewOnly())
        return;
    TovQuery *q = NewRecs.get();
    const TLSWizardData &w = LSWizardData();
    if (q->IsEmpty() || Field(q, "MobID")->AsInteger() <= 0) {
        VekMessage::ShowMessageBox(w.OperationName, QStringLiteral("Problem"),
                                   QStringLiteral("Please select a mob before choosing animals."), 1,
                                   VekMessage::taCenter);
        return;
    }
    PostPendingRow();
    const int mob = Field(q, "MobID")->AsInteger(), pdk = Field(q, "PdkID")->AsInteger();
    const int said = Field(q, "SAID")->AsInteger();
    const TSexType sex = LSBirthAnimals::OffspringSexType(Field(q, "MobCode")->AsString());
    int chosen = 0;
    if (!TfmSelectAnimalsIAR::SelectAnimals(mob, pdk, said, Field(q, "Tally")->AsInteger(), sex, chosen))
        return;
    // The line's weight and cost a head from its animals', when they have them.
    double weight = 0, price = 0;
    bool weighed = false, priced = false;
    const TStringList &animals = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < animals.Count(); ++i)
        if (const auto *a = animals.ObjectAs<TAnimalObj>(i);
            a && a->Selected && a->MobID == mob && a->PdkID == pdk && a->SAID == said) {
            // Sums over the animals chosen for this line, divided below by the number chosen: 400,
            // 410 and 420 kg give 1230 / 3 = 410. When no animal has a weight or price above 0 the
            // line's own figure stays.
            weight += a->Weight;
            price += a->Price;
            weighed = weighed || a->Weight > 0;
            priced = priced || a->Price > 0;
        }
    q->Edit();
    dbUtil::ForceFieldValue(Field(q, "IARTally"), chosen, nullptr);
    // The tally is raised but never lowered: 10 typed and 7 chosen stays 10, 12 chosen makes it
    // 12. So it does not fall below IARTally, which CheckIARTallies asks for.
    Field(q, "Tally")->SetAsInteger(std::max(chosen, Field(q, "Tally")->AsInteger()));
    if (weighed && chosen > 0)
        Field(q, "AvgWeight")->SetAsFloat(weight / chosen);
    if (priced && chosen > 0)
        Field(q, "CostPerHead")->SetAsFloat(price / chosen);
    q->Post();
    UpdateTotals();
}

// The current line is looked at in the dataset, because an edit not yet posted is not in the work
// table; the query then covers the posted lines. A line with 5 head and 7 chosen animals fails.
bool TPurchaseFrm::CheckIARTallies()
{
    TovQuery *q = NewRecs.get();
    if (!q->IsEmpty() && Field(q, "Tally")->AsInteger() < Field(q, "IARTally")->AsInteger())
        return false;
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM ") + LSMobSelections::WorkTable +
                                       QStringLiteral(" WHERE Tally < IARTally"),
                                   0, dbUtil::CurrentWorkAlias) == 0;
}

// Compares the head in the job with the head standing for each mob: 40 of 40 is whole, 35 of 40 is
// not. Mobs without a positive key are passed over, and an empty list counts as whole, so
// CheckCanFinish asks for at least one head first.
bool TPurchaseFrm::EveryMobReturnsWhole() const
{
    const TLSWizardData &w = LSWizardData();
    for (int i = 0; i < w.Mobs.Count(); ++i)
        if (const TMobObj *m = w.Mobs.Objects(i); m && m->MobID > 0 && m->HeadInJob() != m->HeadStanding())
            return false;
    return true;
}

// Copies the lines of a return into plain records for the animal pages. It walks the dataset,
// which would disturb an open edit, so it does nothing while one is pending; PanelExit posts
// first. SkipAnimalSelection must be current, which the CheckCanFinish call in PanelExit sees to.
void TPurchaseFrm::PrepareAnimalPages()
{
    if (RecordSetID != 36 || !LSPageSupport::IsAnimalMode() || Global::IsEditOrInsert(NewRecs.get()))
        return;
    QList<LSPurchaseAnimals::TReturnLine> lines;
    TovQuery *q = NewRecs.get();
    for (q->First(); !q->Eof(); q->Next()) {
        LSPurchaseAnimals::TReturnLine l;
        l.MobID = Field(q, "MobID")->AsInteger();
        // For a return SupplierID holds the agistment paddock, possibly with a negative sign, so
        // the sign is taken off as in CheckCanFinish.
        l.AgistPdkID = std::abs(Field(q, "SupplierID")->AsInteger());
        l.NewMobID = Field(q, "NewMobID")->AsInteger();
        l.PdkID = Field(q, "PdkID")->AsInteger();
        l.SAID = Field(q, "SAID")->AsInteger();
        l.Tally = Field(q, "Tally")->AsInteger();
        l.CurrentMobTally = Field(q, "CurrentMobTally")->AsInteger();
        l.MobCode = Field(q, "MobCode")->AsString();
        lines << l;
    }
    q->First();
    LSPurchaseAnimals::PrepareAnimalPages(lines, SkipAnimalSelection);
}

// Stores the line's SupplierID in the mob's DSE, where CheckCanFinish reads it back as the paddock
// of a return. When SyncRowMob gives no mob nothing is set.
void TPurchaseFrm::SyncLineMob()
{
    if (TMobObj *mob = SyncRowMob())
        mob->SetDSE(Field(NewRecs.get(), "SupplierID")->AsInteger());
}

// Animals chosen for the line are moved from its old key to the new one, so this must happen
// before FEditedKey is overwritten. With paddock 3 changed to 8, animals under mob 12 and paddock
// 3 go to mob 12 and paddock 8. The FLast values become the defaults of the next new line.
void TPurchaseFrm::LinePosted(TDataSet *D)
{
    if (LSPageSupport::IsAnimalMode() && Field(D, "IARTally")->AsInteger() > 0)
        LSPurchaseAnimals::UpdateRowAnimalKeys(FEditedKey, CurrentKey());
    FEditedKey = CurrentKey();
    FLastBreedID = Field(D, "BreedID")->AsInteger();
    FLastPriceDetails = Field(D, "PriceDetails")->AsString();
    FLastComments = Field(D, "Comments")->AsString();
    FLastWeight = Field(D, "AvgWeight")->AsFloat();
    FLastCost = Field(D, "CostPerHead")->AsFloat();
}

void TPurchaseFrm::Recompute(TField *F)
{
    TovQuery *q = NewRecs.get();
    TLSWizardData &w = LSWizardData();
    const QString name = F->FieldName();
    if (name == QLatin1String("Tally") || name == QLatin1String("CostPerHead") || name == QLatin1String("TotalDays")) {
        TField *tally = Field(q, "Tally");
        // Setting the tally raises this handler again, now with a value in range. On a return 50
        // typed with 40 away becomes 40, so CurrentMobTally has to be filled before the tally.
        if (tally->AsInteger() < 0)
            tally->SetAsInteger(0);
        // A return brings home at most the head away.
        if (RecordSetID == 36 && tally->AsInteger() > Field(q, "CurrentMobTally")->AsInteger())
            tally->SetAsInteger(Field(q, "CurrentMobTally")->AsInteger());
        SyncLineMob();
        Selections->viewport()->update();
        UpdateTotals();
    } else if (name == QLatin1String("PdkID")) {
        // A new destination means another head count before the job. A return is left out, because
        // its CurrentMobTally holds the head away and not the head in the destination paddock.
        if (RecordSetID != 36) {
            Field(q, "CurrentMobTally")
                ->SetAsInteger(LSStockingQueries::GetMobTallyBefore(w.Sequence(), F->AsInteger(),
                                                                    Field(q, "MobID")->AsInteger(), w.GetJobDate()));
            SyncLineMob();
        }
    } else if (name == QLatin1String("SupplierID")) {
        if (!LSSettings::IsCattleStation())
            Field(q, "NationalLivestockNumber")
                ->SetAsString(LSPageSupport::GetSupplierNationalLivestockNumber(F->AsInteger()));
    } else if (name == QLatin1String("AvgWeight")) {
        // The weight changes neither head nor cost, so the totals are left and just the finish
        // check is made again.
        CheckCanFinish();
    }
}

// A return takes one mob from those away on agistment and fills the line from it; the other kinds
// let the user pick several mobs at once, a line for each. Cancelling the picker leaves the lines
// untouched.
void TPurchaseFrm::MobCodeDialog()
{
    if (ViewOnly())
        return;
    TovQuery *q = NewRecs.get();
    TLSWizardData &w = LSWizardData();
    const auto editRow = [q] {
        if (!Global::IsEditOrInsert(q)) {
            if (q->IsEmpty())
                q->Append();
            else
                q->Edit();
        }
    };
    if (RecordSetID == 36) {
        std::unique_ptr<TMobObj> mob;
        if (!AgistArrival::SelectAgistedAwayMob(mob, FCategory, w.IsInternalAgistment, w.GetJobDate()) || !mob)
            return;
        if (LSSettings::IsCattleStation() && FCategory.isEmpty())
            FCategory = LSPickLists::GetMobField(mob->MobID, QStringLiteral("Category"));
        editRow();
        Field(q, "MobID")->SetAsInteger(mob->MobID);
        Field(q, "NewMobID")->SetAsInteger(mob->MobID);
        Field(q, "MobCode")->SetAsString(mob->MobCode);
        Field(q, "Group")->SetAsString(mob->Group);
        Field(q, "PdkID")->SetAsInteger(-1);
        Field(q, "SupplierID")->SetAsInteger(mob->PdkID);
        // The station is shown, never typed.
        TField *station = Field(q, "Supplier");
        station->SetReadOnly(false);
        station->SetAsString(mob->Pdk);
        station->SetReadOnly(true);
        Field(q, "CurrentMobTally")->SetAsInteger(mob->HeadStanding());
        Field(q, "Tally")->SetAsInteger(mob->HeadStanding());
        double cost = 0;
        int days = 0;
        if (LSMobSelections::AgistedAwayTerms(mob->MobID, mob->PdkID, w.GetJobDate(), cost, days)) {
            Field(q, "CostPerHead")->SetAsFloat(cost);
            Field(q, "TotalDays")->SetAsInteger(days);
        }
        if (!LSSettings::IsQuvoClient() && mob->TotalWeight > 0)
            Field(q, "AvgWeight")->SetAsFloat(mob->GetAverageWeight());
        Field(q, "CatID")->SetAsInteger(mob->CatID);
        SyncLineMob();
        PostPendingRow();
        Selections->viewport()->update();
        UpdateTotals();
        return;
    }
    TMobPickerOptions options;
    options.Category = FCategory.isEmpty() ? QStringLiteral("All") : FCategory;
    options.AtDate = w.GetJobDate();
    options.AtSequence = w.Sequence();
    options.OperationID = w.OperationID;
    TMobObjects chosen;
    if (!LSNewMobForm::SelectMobCodes(chosen, options, false) || chosen.empty())
        return;
    // In a cattle station the first mob picked fixes the category until the page is next
    // activated, so later picks ask for that category.
    if (LSSettings::IsCattleStation() && FCategory.isEmpty())
        FCategory = chosen.front()->Category.isEmpty()
                        ? LSPickLists::GetMobField(chosen.front()->MobID, QStringLiteral("Category"))
                        : chosen.front()->Category;
    // The first mob goes into the current line and each further one into a new line: with lines
    // already there, three mobs give one edited and two appended lines. A line is posted before
    // the next is appended.
    for (size_t i = 0; i < chosen.size(); ++i) {
        const TMobObj &mob = *chosen[i];
        if (i == 0)
            editRow();
        else {
            PostPendingRow();
            q->Append();
        }
        Field(q, "MobID")->SetAsInteger(mob.MobID);
        Field(q, "MobCode")->SetAsString(mob.MobCode);
        Field(q, "Group")->SetAsString(mob.Group);
        Field(q, "CatID")->SetAsInteger(mob.CatID);
        Field(q, "CurrentMobTally")
            ->SetAsInteger(LSStockingQueries::GetMobTallyBefore(w.Sequence(), Field(q, "PdkID")->AsInteger(),
                                                                mob.MobID, w.GetJobDate()));
        SyncLineMob();
        PostPendingRow();
    }
    Selections->viewport()->update();
    UpdateTotals();
}

void TPurchaseFrm::UpdateTotals()
{
    TotalCost = CountLineMobs();
    lblTotal->setText(LSMobSelections::PurchasesTotalText(RecordSetID, TotalHead, TotalCost));
    CheckCanFinish();
}

// Decides between Finish and Next and stores the outcome in FNext and SkipAnimalSelection. False
// does not always mean an error: a return that must still choose its animals gives false with
// FNext set, which is why PanelExit tests both.
bool TPurchaseFrm::CheckCanFinish()
{
    const TLSWizardData &w = LSWizardData();
    bool ok = TotalHead > 0;
    if (ok && RecordSetID == 36) {
        // No mob returns more from an agistment paddock than it has there.
        QMap<QPair<int, int>, int> returned, away;
        for (int i = 0; i < w.Mobs.Count(); ++i)
            if (const TMobObj *m = w.Mobs.Objects(i); m && m->MobID > 0) {
                // Lines are added up by mob and paddock, because one mob may come back on several
                // lines: 30 and 15 make 45, too many with 40 away. The head standing is assigned
                // and not added, as it describes the mob and not the line.
                const QPair<int, int> key{m->MobID, std::abs(int(m->DSE))};
                returned[key] += m->HeadInJob();
                away[key] = m->HeadStanding();
            }
        for (auto it = returned.cbegin(); it != returned.cend(); ++it)
            ok = ok && away.value(it.key()) >= it.value();
    }
    bool warn = false;
    if (LSSettings::IsCattleStation() && LSPageSupport::JobNeedsSAN(RecordSetID)) {
        int sanType = 0;
        // In a cattle station a job that needs these details cannot finish until some exist for
        // its number; the warning label shows why.
        warn = !LSJobServices::DoesSANExistForJobNo(w.JobNo, sanType, 0);
    }
    lblSANWarning->setVisible(warn);
    ok = ok && !warn && !ViewOnly();
    bool next = false;
    // With individual animals a purchase or transfer ends here; a return whose mobs do not all come home whole
    // chooses its animals on the page that follows.
    if (LSPageSupport::IsAnimalMode() && TotalHead >= 1) {
        ok = ok && CheckIARTallies();
        if (ok) {
            // A purchase or transfer passes over the selection page. For a return 40 of 40 head
            // skips it and leaves Finish open; 35 of 40 shuts Finish and opens Next, as the user
            // has to say which animals come.
            SkipAnimalSelection = RecordSetID != 36 || EveryMobReturnsWhole();
            if (TWizardForm *wizard = ovWizard::WizardForm)
                for (const auto &a : wizard->Activities)
                    if (a->ActivityID == 153 || a->ActivityID == 158)
                        a->Skip = SkipAnimalSelection;
            next = !SkipAnimalSelection;
            ok = SkipAnimalSelection;
        }
    }
    FNext = next;
    // This also runs from field and grid events, so the wizard's buttons are touched just while
    // this page is the current one.
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this) {
        ovWizard::WizardForm->Commit->setEnabled(ok);
        ovWizard::WizardForm->Next->setEnabled(next);
    }
    return ok;
}

// Opens the details form with its number for the kind of job: 1 for a purchase, 2 for a transfer,
// 6 for a return. Another record set gives 0 and a message. The line is posted first because the
// lines are closed and reopened afterwards; the last check hides the warning once details exist.
void TPurchaseFrm::SANDetailsClick()
{
    if (!NewRecs->Active())
        return;
    PostPendingRow();
    const TLSWizardData &w = LSWizardData();
    const int type = RecordSetID == 26 ? 1 : RecordSetID == 32 ? 2 : RecordSetID == 36 ? 6 : 0;
    if (type == 0) {
        VekMessage::ShowMessageBox(
            w.OperationName, QStringLiteral("Please Note"),
            QStringLiteral("\nUnknown Livestock Activity for %1").arg(LSSettings::ShortSANWord()), 5,
            VekMessage::taCenter);
    } else if (type == 6 && LSSettings::IsQuvoClient() && NewRecs->IsEmpty()) {
        VekMessage::ShowMessageBox(
            w.OperationName, QStringLiteral("Please Note"),
            QStringLiteral("\nPlease select at least one %1 before proceeding.\n").arg(QStringLiteral("Mob")), 5,
            VekMessage::taCenter);
    } else if (const auto &show = Registry::Entry<LSJobServices::TShowSANForJob>()) {
        show(w.JobNo, type, w.GetJobDate());
        NewRecs->Close();
        NewRecs->Open();
    }
    CheckCanFinish();
}

void TPurchaseFrm::RowsChanged()
{
    UpdateTotals();
}

// Going back drops the unposted notice and makes no checks. Going forwards, a failed check throws
// EAbort to stop the move.
void TPurchaseFrm::PanelExit()
{
    PostPendingRow();
    if (!ovWizard::WizardForm)
        return;
    if (!ovWizard::WizardForm->MovingForwards) {
        DeleteUnpostedNotice();
        return;
    }
    // The call has to stand first: it sets FNext, which the second test reads.
    if (!CheckCanFinish() && !FNext)
        throw EAbort();
    if (!(RecordSetID == 26 && LSSettings::IsQuvoClient()) &&
        !LSPageSupport::TestFieldValuesEntered(RecordSetID, NewRecs.get(), QStringLiteral("AvgWeight"), true))
        throw EAbort();
    if (RecordSetID == 36 && LSSettings::IsCattleStation() && !LSSettings::IsQuvoClient()) {
        QString consignee;
        LSJobServices::GetSANFieldForJob(AppContext::CurrentClientID, QStringLiteral("consigneeID"),
                                         LSWizardData().JobNo, consignee);
        if (consignee.trimmed().isEmpty()) {
            VekMessage::ShowMessageBox(
                LSWizardData().OperationName, QStringLiteral("Please Note"),
                QStringLiteral("Please specify a Herd name in the %1 details form before continuing.")
                    .arg(LSSettings::ShortSANWord()),
                5, VekMessage::taCenter);
            throw EAbort();
        }
    }
    PrepareAnimalPages();
}

// The work lines and miscellaneous costs are written first and the animals after them, within the
// same SaveLines call. A job open for viewing writes nothing, and one whose animal selection is
// view-only leaves the animals out.
void TPurchaseFrm::SaveRecords()
{
    if (ViewOnly())
        return;
    SaveLines(
        [this](LSMobSelections::TSelectionJob &Job) {
            Job.MiscCosts = MiscCosts();
            LSMobSelections::PostPurchases(Job);
            if (LSPageSupport::IsAnimalMode() && !LSAnimalContext::AnimalJobContext().SelectAnimalViewOnly)
                LSPurchaseAnimals::SaveJobAnimals(RecordSetID);
        },
        QStringLiteral("Wizard Panel Post"));
}
