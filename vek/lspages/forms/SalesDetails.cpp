/*
 * Splits the head of a sale or transfer out into priced, weighed lines by sales class, edited in a
 * grid over the LSMobStatsWork work table. Shadow keeps a copy of the rows' figures, unposted ones
 * included, and from it come the totals strip, the head a new row may take and the test for
 * finishing. PanelNew fills the rows from the sale groups or from the edited job; after that an
 * edit goes through Recompute, SyncShadowRow, RefreshTotals and CheckTotals. SaveRecords posts the
 * work table's rows to the job. With individual animal records, leaving forwards first publishes
 * the rows as sale detail objects in the shared animal context, and saving takes their figures
 * back.
 */
#include "vek/lspages/forms/SalesDetails.h"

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
#include "vek/db/GlobalText.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/widgets/ListGridFields.h"
#include "vek/db/widgets/PickForms.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSNoticeHooks.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSSettings.h"
#include "vek/lspages/LSMobSelections.h"
#include "vek/lswizard/LSPageControls.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;
using namespace LSSalesDetails;

namespace {

constexpr int kSalesDetailsPage = 119;

// Callers use the result without testing it, so Name must be a field attached in the constructor.
TField *Field(TDataSet *D, const char *Name)
{
    return D->FieldByName(QLatin1String(Name));
}

// The order must match that of StripTexts, since RefreshTotals puts text number c under label
// number c: text 0 goes under Total Sold, text 6 under Total Value.
const QStringList kStripLabels{QStringLiteral("Total Sold"),    QStringLiteral("Avg Weight"),
                               QStringLiteral("Total Weight"),  QStringLiteral("Avg Price / Kg"),
                               QStringLiteral("Avg Skins"),     QStringLiteral("Avg Value"),
                               QStringLiteral("Total Value")};

} // namespace

// Builds the widgets, then replaces the query's fields by its own list, then hooks the events.
// Events the base form already handles keep their handler in "previous", which is called first;
// assigning over one without that call would drop the base form's part.
TSalesDetFrm::TSalesDetFrm(QWidget *Parent) : TMultiPanelForm(kSalesDetailsPage, QStringLiteral("LSMobStatsWork"), Parent)
{
    setObjectName(QStringLiteral("SalesDetFrm"));
    setWindowTitle(QStringLiteral("Sales Details..."));
    stOnlyView = new QLabel(QStringLiteral("View Mode Only"), ovWizardPanel1);
    stOnlyView->setObjectName(QStringLiteral("stOnlyView"));
    stOnlyView->hide();
    Body->addWidget(stOnlyView);
    MaintainSalesClasses = ToolsMenu->addAction(QStringLiteral("Maintain Sales Classes..."));
    MaintainSalesClasses->setObjectName(QStringLiteral("MaintainSalesClasses"));
    AllocateCosts1->setVisible(false);
    ShowTips->setVisible(false);
    // The mix actions come with the base form and this page has no use for them, so they are
    // disabled as well as hidden.
    for (QAction *mix : {SaveAsMix1, BrowseRenameDeleteMixes1}) {
        mix->setVisible(false);
        mix->setEnabled(false);
    }
    ChooseMix->menuAction()->setVisible(false);
    ChooseMix->setEnabled(false);

    auto *below = new QWidget(ovWizardPanel1);
    auto *rows = new QVBoxLayout(below);
    rows->setContentsMargins(0, 0, 0, 0);
    TotalsStrip = new QTableWidget(1, kStripLabels.size(), below);
    TotalsStrip->setObjectName(QStringLiteral("TotalsStrip"));
    TotalsStrip->setHorizontalHeaderLabels(kStripLabels);
    TotalsStrip->verticalHeader()->hide();
    TotalsStrip->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    TotalsStrip->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TotalsStrip->setFixedHeight(TotalsStrip->horizontalHeader()->sizeHint().height() + 24);
    // Display only: a disabled table takes neither focus nor clicks, so tabbing goes from the grid
    // straight on to the cost fields.
    TotalsStrip->setEnabled(false);
    rows->addWidget(TotalsStrip);
    auto *money = new QHBoxLayout;
    eMiscCosts = new QLineEdit(QStringLiteral("0"), below);
    eMiscCosts->setObjectName(QStringLiteral("eMiscCosts"));
    eMiscIncome = new QLineEdit(QStringLiteral("0"), below);
    eMiscIncome->setObjectName(QStringLiteral("eMiscIncome"));
    eVendorDec = new QLineEdit(below);
    eVendorDec->setObjectName(QStringLiteral("eVendorDec"));
    eVendorDec->setMaximumWidth(260);
    money->addWidget(new QLabel(QStringLiteral("Misc. Costs"), below));
    money->addWidget(eMiscCosts);
    money->addWidget(new QLabel(QStringLiteral("Misc. Income"), below));
    money->addWidget(eMiscIncome);
    money->addWidget(new QLabel(QStringLiteral("Vendor Declaration"), below));
    money->addWidget(eVendorDec);
    money->addStretch(1);
    rows->addLayout(money);
    auto *row = new QHBoxLayout;
    btnSAN = new QPushButton(below);
    btnSAN->setObjectName(QStringLiteral("btnSAN"));
    btnSAN->hide();
    lblSANWarning = new QLabel(below);
    lblSANWarning->setObjectName(QStringLiteral("lblSANWarning"));
    lblSANWarning->setStyleSheet(QStringLiteral("color: red"));
    lblSANWarning->hide();
    row->addWidget(btnSAN);
    row->addWidget(lblSANWarning);
    row->addStretch(1);
    rows->addLayout(row);
    PlaceEntryGrid(below);
    Selections->CheckBoxFields = {QStringLiteral("DressedorLiveWeight")};

    // The work table's fields in the grid's order, the sale group's label calculated.
    TovQuery *q = NewRecs.get();
    // Opened here just to learn the columns' types and sizes, and closed again before fields are
    // attached; the working open comes once the field list and the calculation handler are in
    // place.
    q->Close();
    q->SetSQL(QStringLiteral("SELECT * FROM LSMobStatsWork ORDER BY SaleGroup, SalesClassID, AutoID"));
    q->Open();
    struct TDesc {
        TFieldType Type;
        QString Name;
        int Size;
    };
    QList<TDesc> defs;
    for (int i = 0; i < q->Fields().Count(); ++i)
        defs.append({q->Fields()[i]->DataType(), q->Fields()[i]->FieldName(), q->Fields()[i]->Size()});
    q->Close();
    // Attaches the named column and takes it out of defs, so a column is attached once at most; a
    // name the table does not have is passed over silently. The auto-increment key becomes a plain
    // integer because OnNewRecord writes the key itself.
    const auto attach = [q, &defs](const QString &Name) {
        for (int i = 0; i < defs.size(); ++i)
            if (defs[i].Name.compare(Name, Qt::CaseInsensitive) == 0) {
                // Name may refer to an element of defs itself, as in the loop over the remaining
                // columns, so it must not be read after this takeAt.
                const TDesc d = defs.takeAt(i);
                TField::Attach(CreateFieldOfType(d.Type == ftAutoInc ? ftInteger : d.Type, d.Name, d.Size), q);
                return;
            }
    };
    // Has no column in the table: the sale group's label is worked out by OnCalcFields from the
    // stored group code. Being attached first, it is the first field of the query.
    TField::Attach(std::make_unique<TStringField>(QStringLiteral("SubCat"), 30), q)->SetFieldKind(fkCalculated);
    for (const char *name : {"SalesClassID", "ConditionScore", "Tally", "AveWeight", "DressedorLiveWeight",
                             "TotWeight", "PriceKg", "SkinsPerHead", "CostPerHead", "TotVal", "Yield"})
        attach(QLatin1String(name));
    // The columns not named above follow in table order. The loop ends because the first entry
    // always matches its own name, so one entry goes at each turn.
    while (!defs.isEmpty())
        attach(defs.first().Name);
    // Looks the row's code up in Groups, so the label follows whatever FillSaleGroupList loaded
    // last. A code that is not in the list leaves the label unset.
    q->OnCalcFields = [this](TDataSet *D) {
        const QString group = Field(D, "SaleGroup")->AsString();
        for (const TSaleGroup &g : Groups)
            if (g.Code == group)
                Field(D, "SubCat")->SetAsString(g.Label);
    };
    q->Open();
    for (const auto &[name, width] :
         QList<std::pair<const char *, int>>{{"SubCat", 13}, {"SalesClassID", 16}, {"Tally", 8}})
        Field(q, name)->SetDisplayWidth(width);
    for (const char *name : {"ConditionScore", "Yield"})
        Field(q, name)->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = SysUtils::Format(QStringLiteral("%.1f"), {Sender->AsFloat()});
        };
    for (const char *name : {"AveWeight", "TotWeight"})
        Field(q, name)->OnGetText = [](TField *Sender, QString &Text, bool) {
            Text = SysUtils::FormatFloat(QStringLiteral("#########.#"), Sender->AsFloat());
        };
    // Money is shown with the currency format but edited as a bare number, so that the text in the
    // editor can be read back as a value.
    for (const char *name : {"PriceKg", "SkinsPerHead", "CostPerHead", "TotVal"})
        Field(q, name)->OnGetText = [](TField *Sender, QString &Text, bool Display) {
            Text = Display ? SysUtils::Format(QStringLiteral("%m"), {Sender->AsFloat()})
                           : SysUtils::FormatFloat(QStringLiteral("#0.00#"), Sender->AsFloat());
        };

    // EAbort stops the insert without a message. While FillSalesDetails runs the check is off,
    // since that method sets group and tally itself.
    q->BeforeInsert = [previous = q->BeforeInsert, this](TDataSet *D) {
        if (previous)
            previous(D);
        // A new row only while head is left to place.
        QString group;
        int tally = 0;
        if (!FFilling && !NewRowGroup(Shadow, LSWizardData().TotalTally, Groups, group, tally))
            throw EAbort();
    };
    q->OnNewRecord = [previous = q->OnNewRecord, this](TDataSet *D) {
        if (previous)
            previous(D);
        // The shadow row must exist before anything is synced: SyncShadowRow finds it through
        // AutoID and does nothing for a key that Shadow does not hold.
        const int key = Shadow.NewRow();
        Field(D, "AutoID")->SetAsInteger(key);
        // Each row is a sale line the animal pages give animals to.
        if (LSPageSupport::IsAnimalMode())
            Field(D, "SAID")->SetAsInteger(Formulae::GetNextPrimaryID());
        Field(D, "SalesClassID")->SetAsInteger(0);
        Field(D, "DressedorLiveWeight")->SetAsBoolean(true);
        if (FFilling)
            return;
        QString group;
        int tally = 0;
        NewRowGroup(Shadow, LSWizardData().TotalTally, Groups, group, tally);
        // The guard keeps Recompute from answering changes the page makes itself. Tally is let
        // through even so, hence the group is set before the tally, and the row is synced again
        // afterwards with both in place.
        FGuard = true;
        Field(D, "SaleGroup")->SetAsString(group);
        Field(D, "Tally")->SetAsInteger(tally);
        FGuard = false;
        SyncShadowRow();
        RefreshTotals();
    };
    for (const char *name : {"Tally", "AveWeight", "TotWeight", "PriceKg", "SkinsPerHead", "CostPerHead", "TotVal"})
        Field(q, name)->OnChange = [this](TField *F) { AppHooks::Guarded([this, F] { Recompute(F); }); };
    // Has to happen before the delete: afterwards the cursor stands on another row and AutoID
    // would name the wrong one.
    q->BeforeDelete = [this](TDataSet *D) { Shadow.Remove(Field(D, "AutoID")->AsInteger()); };
    // Cancelling a new row removes it from Shadow while its key can still be read. Cancelling an
    // edit keeps the shadow row, and AfterCancel copies the restored figures back into it.
    q->BeforeCancel = [previous = q->BeforeCancel, this](TDataSet *D) {
        if (previous)
            previous(D);
        if (D->State() == dsInsert)
            Shadow.Remove(Field(D, "AutoID")->AsInteger());
    };
    // Marks an edited job as changed, but only once LoadEditedJob has set LoadState to 2, so rows
    // handled during loading do not count. SaveRecords writes nothing for an edited job without
    // this mark.
    const auto changed = [] {
        TLSWizardData &w = LSWizardData();
        if (w.IsEdit && w.LoadState == 2)
            w.JobChanged = true;
    };
    q->AfterCancel = [previous = q->AfterCancel, this](TDataSet *D) {
        if (previous)
            previous(D);
        // After a cancelled insert into an empty grid there is no current row to copy from.
        if (!D->IsEmpty())
            SyncShadowRow();
        RefreshTotals();
    };
    q->AfterDelete = [previous = q->AfterDelete, this, changed](TDataSet *D) {
        if (previous)
            previous(D);
        changed();
        RefreshTotals();
    };
    q->AfterPost = [previous = q->AfterPost, this, changed](TDataSet *D) {
        if (previous)
            previous(D);
        changed();
        RefreshTotals();
    };
    // A tally typed past what the row's group has left is put back to what is left.
    Selections->OnEditorKeyPress = [this](TDBGrid *Grid, TField *F, QChar &, const QString &Text) {
        AppHooks::Guarded([this, Grid, F, &Text] {
            if (!F || F->FieldName() != QLatin1String("Tally") || FFilling)
                return;
            TovQuery *q = NewRecs.get();
            bool number = false;
            const int typed = Text.trimmed().toInt(&number);
            const int tally = ClampTypedTally(Shadow, Groups, Field(q, "SaleGroup")->AsString(),
                                              Field(q, "AutoID")->AsInteger(), number ? typed : 0);
            // Blank or non-numeric text counts as 0. When the number is cut, the field and the
            // text in the editor are both changed: with 30 left and 45 typed, both become 30, so
            // that the two do not disagree.
            if (tally != (number ? typed : 0)) {
                if (!Global::IsEditOrInsert(q))
                    q->Edit();
                Field(q, "Tally")->SetAsInteger(tally);
                Grid->EditorKeyState.Replacement = QString::number(tally);
            }
            RefreshTotals();
        });
    };
    // TallyColour is set by CheckTotals, which also repaints the grid. Read-only, focused and
    // highlighted cells keep their usual colours so that the selection stays visible.
    Selections->OnCalcCellColors = [this](TDBGrid *, TField *F, int State, bool Highlight, TCellAttributes &A) {
        if (F && !Highlight && !(State & gsFocused) && !F->ReadOnly() && F->FieldName() == QLatin1String("Tally"))
            A.Brush = TallyColour;
    };
    // These two amounts are not fields of the grid, so changing them would not mark an edited job
    // as changed. Putting the current row into edit makes the next post run AfterPost, which sets
    // the mark; without it SaveRecords would take the job as unchanged and skip the new amounts.
    for (QLineEdit *edit : {eMiscCosts, eMiscIncome})
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            AppHooks::Guarded([this] {
                const TLSWizardData &w = LSWizardData();
                if (w.IsEdit && w.LoadState == 2 && NewRecs->Active() && !NewRecs->IsEmpty() &&
                    !Global::IsEditOrInsert(NewRecs.get()))
                    NewRecs->Edit();
            });
        });
    connect(btnSAN, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { SANDetailsClick(); }); });
    connect(MaintainSalesClasses, &QAction::triggered, this, [this] {
        AppHooks::Guarded([this] {
            // The row being typed is posted before another screen opens. The pick list is refilled
            // afterwards because classes may have been added, renamed or removed there.
            Global::PostIfEditing(NewRecs.get());
            if (const auto screen = ScafoldCommands::FindScreen(ScafoldCommands::Screen<"ShowLSProduceConfig">()))
                screen({3});
            FillPickLists();
        });
    });
    // The page ends the sale without individual animal records; with them the animal pages follow a sale, while a
    // group transfer still ends here.
    ovWizardPanel1->OnCanFinish = [this](QObject *, bool &CanFinish) {
        CanFinish = CheckTotals() && !(LSPageSupport::IsAnimalMode() && RecordSetID == 25);
    };
    ovWizardPanel1->OnCanChange = [](QObject *, bool &Forwards, bool &) {
        Forwards = Forwards && LSPageSupport::IsAnimalMode();
    };
    ovWizardPanel1->OnAfterPost = [this](QObject *) { FPostPending = false; };
    ovWizardPanel1->OnCancel = [this](QObject *) { DeleteUnpostedNotice(); };
    ovWizardPanel1->OnDestroy = [this, destroy = ovWizardPanel1->OnDestroy](QObject *Sender) {
        if (destroy)
            destroy(Sender);
        ReleaseSaleDetails();
        DeleteUnpostedNotice();
    };
}

// The shared animal context may still point at FSaleDetails, a member of this page, so the pointer
// has to be withdrawn before the page goes.
TSalesDetFrm::~TSalesDetFrm()
{
    ReleaseSaleDetails();
    FreeControls();
}

// Clears the context's pointer only if it is this page's list, leaving a list set by someone else
// alone. The plain pointers are dropped before the objects that own them, so FSaleDetails never
// holds a pointer to a freed object. A second call finds nothing left to do.
void TSalesDetFrm::ReleaseSaleDetails()
{
    LSAnimalContext::TAnimalJobContext &ctx = LSAnimalContext::AnimalJobContext();
    if (ctx.SaleDetailsList == &FSaleDetails)
        ctx.SaleDetailsList = nullptr;
    FSaleDetails.clear();
    FSaleDetailObjects.clear();
}

// Makes one object per row for the animal pages, in grid order, after dropping those of an earlier
// pass. PanelExit calls it once the row being typed is posted, since walking the rows needs the
// query out of edit. SAID ties object, row and animals together, and TakeSaleDetails later finds
// the row again by it.
void TSalesDetFrm::BuildSaleDetails()
{
    using namespace LSAnimalContext;
    ReleaseSaleDetails();
    const TLSWizardData &w = LSWizardData();
    const bool station = LSSettings::IsCattleStation();
    QHash<int, QString> classes;
    {
        // The class names are read once into a map instead of once per row. A class without an
        // entry, such as the 0 a new row starts with, gets an empty name unless the table holds
        // that key.
        std::unique_ptr<TovQuery> c =
            LSBoundSQL::Open(QStringLiteral("SELECT SalesClassID, className FROM LS_SaleClasses"), {});
        for (; !c->Eof(); c->Next())
            classes.insert(c->Fields()[0]->AsInteger(), c->Fields()[1]->AsString());
    }
    TovQuery *q = NewRecs.get();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    for (q->First(); !q->Eof(); q->Next()) {
        auto d = std::make_unique<TSalesDetailsObj>();
        d->CostPerHead = Field(q, "CostPerHead")->AsFloat();
        d->AveWeight = d->DefaultWeight = Field(q, "AveWeight")->AsFloat();
        d->PriceKg = Field(q, "PriceKg")->AsFloat();
        d->TotVal = Field(q, "TotVal")->AsFloat();
        d->TotWeight = Field(q, "TotWeight")->AsFloat();
        d->SalesClassID = Field(q, "SalesClassID")->AsInteger();
        d->DressedorLiveWeight = Field(q, "DressedorLiveWeight")->AsBoolean();
        // Outside cattle-station mode the rows' own group code is not passed on: every object gets
        // the same fixed one.
        d->SaleGroup = station ? Field(q, "SaleGroup")->AsString() : QStringLiteral("-1");
        d->SubCat = Field(q, "SubCat")->AsString();
        d->Tally = Field(q, "Tally")->AsInteger();
        d->SAID = Field(q, "SAID")->AsInteger();
        d->ClassName = classes.value(d->SalesClassID);
        d->PriceSoldMethod = LSSalesDetails::SetSellingMethod(Field(q, "PriceSoldMethod")->AsInteger());
        if (w.IsEdit) {
            // The edited job's animals of the line take its class.
            for (int i = 0; i < animals.Count(); ++i) {
                auto *a = animals.ObjectAs<TAnimalObj>(i);
                if (!a || !a->Selected || a->SAID != d->SAID)
                    continue;
                a->SalesClassID = d->SalesClassID;
                // The animal keeps only the first two characters of the group code, so "ABC" would
                // be stored as "AB", while the sale detail object keeps the whole code.
                if (station)
                    a->SaleGroup = d->SaleGroup.left(2);
                ++d->IdentifiedCount;
            }
        }
        // The head of the line not yet matched to an animal: a line of 40 with 25 selected animals
        // of the edited job leaves 15.
        d->UnidentifiedCount = d->Tally - d->IdentifiedCount;
        // The plain pointer is taken before the object is moved into the owning list; after the
        // move d is empty. The object itself stays where it is on the heap when that list grows.
        FSaleDetails.append(d.get());
        FSaleDetailObjects.push_back(std::move(d));
    }
    q->First();
    TAnimalJobContext &ctx = AnimalJobContext();
    ctx.SaleDetailsList = &FSaleDetails;
    // The animals' own page is passed over when every animal of the chosen mobs is sold: the classes come next.
    bool skip = false;
    if (ovWizard::WizardForm)
        for (const auto &a : ovWizard::WizardForm->Activities)
            if (a->ActivityID == 149)
                skip = a->Skip;
    ctx.SelectAnimalMode = skip ? samSaleClass : samSales;
}

// The way back from BuildSaleDetails: weights, total value and selling method of each object go
// into the row with the same SAID. Other columns are not copied, and an object whose row is gone
// is passed over. With no objects built the rows keep their figures.
void TSalesDetFrm::TakeSaleDetails()
{
    TovQuery *q = NewRecs.get();
    for (const LSAnimalContext::TSalesDetailsObj *d : FSaleDetails)
        for (q->First(); !q->Eof(); q->Next()) {
            if (Field(q, "SAID")->AsInteger() != d->SAID)
                continue;
            q->Edit();
            // Writing these fields can set off Recompute, which may adjust the other figures of
            // the row. TotVal comes last of the three so that it stands as given, since Recompute
            // does not write back the column that was changed.
            Field(q, "AveWeight")->SetAsFloat(d->AveWeight);
            Field(q, "TotWeight")->SetAsFloat(d->TotWeight);
            Field(q, "TotVal")->SetAsFloat(d->TotVal);
            Field(q, "PriceSoldMethod")->SetAsInteger(LSSalesDetails::GetSellingMethodIndex(d->PriceSoldMethod));
            q->Post();
            break;
        }
    q->First();
}

// Asks isHidden rather than isVisible: a label on a page that is not on screen counts as not
// visible, although PanelNew has switched it on.
bool TSalesDetFrm::ViewOnly() const
{
    return !stOnlyView->isHidden();
}

void TSalesDetFrm::FillPickLists()
{
    // The blank first entry stands for class 0, the value a new row starts with, so a line without
    // a class shows as empty.
    QList<TDBGrid::TPickItem> classes{{QString(), 0}};
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT className, SalesClassID FROM LS_SaleClasses ORDER BY className"), {});
    for (; !q->Eof(); q->Next())
        classes.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
    Selections->SetPickList(QStringLiteral("SalesClassID"), classes);
}

// Run on creation and again at each entry, because the chosen mobs may have changed on other pages
// in between. If reading fails the error is shown and Groups keeps its former content.
void TSalesDetFrm::FillSaleGroupList()
{
    try {
        Groups = LSMobSelections::SaleGroups(&LSWizardData().Mobs);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Fill Sale Group List"));
    }
}

// Sets up the page for a job: the rows are emptied, then columns, titles and write access follow
// the mode, and the rows are loaded last. An error is shown and ends the set-up where it occurred,
// while EAbort is passed on to the caller.
void TSalesDetFrm::PanelNew()
{
    TMultiPanelForm::PanelNew();
    TLSWizardData &w = LSWizardData();
    RecordSetID = dbRecs::GetRecsIDForActivityID(w.OperationID);
    try {
        if (RecordSetID == 1)
            throw Exception(QStringLiteral("Unable to retrieve record set for Livestock Activity."));
        FillSaleGroupList();
        // The rows go first and Shadow after them, so that both start empty and no shadow row is
        // left over to count in the totals.
        ClearAllRows();
        Shadow.Clear();
        const bool station = LSSettings::IsCattleStation();
        QList<QPair<const char *, QString>> fields;
        if (station)
            fields.append({"SubCat", QStringLiteral("Sale~Group")});
        fields.append({"SalesClassID", QStringLiteral("Class /~Grade")});
        fields.append({"ConditionScore", QStringLiteral("Cond.~Score")});
        fields.append({"Tally", QStringLiteral("Number~Sold")});
        fields.append({"AveWeight", QStringLiteral("Avg.~Weight (Kg)")});
        if (!station)
            fields.append({"DressedorLiveWeight", QStringLiteral("Dressed~Weight")});
        for (const auto &[name, title] : QList<QPair<const char *, QString>>{
                 {"TotWeight", QStringLiteral("Total~Weight (Kg)")},
                 {"PriceKg", QStringLiteral("Price~per Kg")},
                 {"SkinsPerHead", QStringLiteral("Skins~per Head")},
                 {"CostPerHead", QStringLiteral("Total Price~per Head")},
                 {"TotVal", QStringLiteral("Total~Value")},
                 {"Yield", QStringLiteral("Yield ")}})
            fields.append({name, title});
        ShowEntryFields(fields);
        TovQuery *q = NewRecs.get();
        Field(q, "SalesClassID")->SetDisplayWidth(station ? 10 : 16);
        Field(q, "SubCat")->SetReadOnly(true);
        btnSAN->setVisible(station && bool(Registry::Entry<LSJobServices::TShowSANForJob>()));
        lblSANWarning->setText(QStringLiteral("%1 details not yet entered...").arg(LSSettings::ShortSANWord()));
        const bool viewOnly = !LSSettings::LSLivestockWrite();
        stOnlyView->setVisible(viewOnly);
        Tools->setEnabled(!viewOnly);
        DBNavigator1->setVisible(!viewOnly);
        for (QLineEdit *edit : {eMiscCosts, eMiscIncome})
            edit->setEnabled(!viewOnly);
        // Typed by hand only where the notice button is not offered. With the button,
        // SANDetailsClick fills the text from the job's notice.
        eVendorDec->setEnabled(btnSAN->isHidden() && !viewOnly);
        if (viewOnly)
            for (int i = 0; i < q->Fields().Count(); ++i)
                if (q->Fields()[i]->FieldName() != QLatin1String("AutoID"))
                    q->Fields()[i]->SetReadOnly(true);
        if (w.IsEdit && !w.CanWrite)
            Field(q, "Tally")->SetReadOnly(true);
        FillPickLists();
        Global::SetGridColumnsFromFields(q, Selections);
        eMiscCosts->setText(QStringLiteral("0"));
        eMiscIncome->setText(QStringLiteral("0"));
        if (w.IsEdit)
            LoadEditedJob();
        else
            FillSalesDetails();
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), w.OperationName + QStringLiteral(": ovWizardPanel1New"));
    }
}

// Gives each sale group that has no row yet one line holding the group's whole head, to be split
// by the user afterwards. FFilling keeps the insert check, the suggested group and tally, and
// Recompute out of it; the scope guard lowers the flag even if an exception gets out.
void TSalesDetFrm::FillSalesDetails()
{
    TovQuery *q = NewRecs.get();
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    try {
        for (const TSaleGroup &g : Groups) {
            std::unique_ptr<TovQuery> has = dbUtil::OpenBoundQuery(
                QStringLiteral("SELECT COUNT(*) FROM LSMobStatsWork WHERE SaleGroup = :g"), {{QStringLiteral("g"), g.Code}},
                dbUtil::CurrentWorkAlias);
            if (has->Fields()[0]->AsInteger() > 0)
                continue;
            q->Append();
            Field(q, "SaleGroup")->SetAsString(g.Code);
            Field(q, "Tally")->SetAsInteger(g.Count);
            q->Post();
        }
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), q, QStringLiteral("Fill Sales Details - Add new Sale groups"));
    }
    FFilling = false;
    // Recompute was off while filling, so Shadow has not seen the groups and tallies. It is built
    // anew from the posted rows before the totals are drawn.
    Shadow.Clear();
    for (q->First(); !q->Eof(); q->Next()) {
        Shadow.NewRow();
        SyncShadowRow();
    }
    q->First();
    RefreshTotals();
}

void TSalesDetFrm::LoadEditedJob()
{
    TLSWizardData &w = LSWizardData();
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    TovQuery *q = NewRecs.get();
    try {
        double costs = 0, income = 0;
        eVendorDec->setText(LSSalesDetails::GetVendorDeclaration(w.JobNo, !btnSAN->isHidden()));
        LSMobSelections::LoadSaleRows(RecordSetID, w.JobNo, LSSettings::IsCattleStation(), costs, income);
        eMiscCosts->setText(QString::number(costs, 'f', 2));
        eMiscIncome->setText(QString::number(income, 'f', 2));
        // LoadSaleRows fills the work table without going through this query, so it has to be
        // reopened to see the rows.
        q->Close();
        q->Open();
        Shadow.Clear();
        for (q->First(); !q->Eof(); q->Next()) {
            Shadow.NewRow();
            SyncShadowRow();
        }
        q->First();
    } catch (...) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), q, QStringLiteral("Setup Working Records for editing"));
    }
    // Set only after loading: from here on a post or delete counts as the user's change.
    // JobChanged is cleared at the same point so that an edited job starts out unchanged.
    w.LoadState = 2;
    w.JobChanged = false;
    RefreshTotals();
}

// Refreshes what other pages may have changed: the head to place, the sale groups and the title,
// for example "Transfers Out Details for 120 Livestock" for record kind 38. The rows stay as
// entered, and a tally that no longer agrees shows through CheckTotals. A save still pending here
// did not complete, so Posted is withdrawn.
void TSalesDetFrm::PanelEntry()
{
    TMultiPanelForm::PanelEntry();
    TLSWizardData &w = LSWizardData();
    if (FPostPending)
        Posted = false;
    FPostPending = false;
    DialogTitle->setText(SysUtils::Format(RecordSetID == 38 ? QStringLiteral("Transfers Out Details for %d Livestock")
                                                            : QStringLiteral("Sales Details for %d Livestock"),
                                          {w.TotalTally}));
    FillSaleGroupList();
    btnSAN->setText(QStringLiteral("&%1 Details").arg(LSSettings::ShortSANWord()));
    NewRecs->First();
    RefreshTotals();
}

// Copies the current row's figures as they stand in the query, posted or not, so the totals follow
// while a row is still being edited. The price columns are left out except for the skins and the
// total value.
void TSalesDetFrm::SyncShadowRow()
{
    TovQuery *q = NewRecs.get();
    const int key = Field(q, "AutoID")->AsInteger();
    if (!Shadow.Row(key))
        return;
    TShadowRow r;
    r.Tally = Field(q, "Tally")->AsInteger();
    r.AveWeight = Field(q, "AveWeight")->AsFloat();
    r.TotWeight = Field(q, "TotWeight")->AsFloat();
    r.SkinsPerHead = Field(q, "SkinsPerHead")->AsFloat();
    r.TotVal = Field(q, "TotVal")->AsFloat();
    r.SaleGroup = Field(q, "SaleGroup")->AsString();
    Shadow.Set(key, r);
}

// Reads the row's seven figures, has Recalculate work out the rest from the column just changed,
// and writes back those that differ. FGuard is up meanwhile, as each write raises OnChange again.
void TSalesDetFrm::Recompute(TField *F)
{
    if (FFilling)
        return;
    const QString name = F->FieldName();
    // Tally is not guarded; the changes the page makes itself are not heard again.
    if (FGuard && name != QLatin1String("Tally"))
        return;
    static const QMap<QString, TSaleColumn> columns{{QStringLiteral("Tally"), scTally},
                                                    {QStringLiteral("AveWeight"), scAveWeight},
                                                    {QStringLiteral("TotWeight"), scTotWeight},
                                                    {QStringLiteral("PriceKg"), scPriceKg},
                                                    {QStringLiteral("SkinsPerHead"), scSkinsPerHead},
                                                    {QStringLiteral("CostPerHead"), scCostPerHead},
                                                    {QStringLiteral("TotVal"), scTotVal}};
    TovQuery *q = NewRecs.get();
    TSaleFigures r;
    r.Tally = Field(q, "Tally")->AsInteger();
    r.AveWeight = Field(q, "AveWeight")->AsFloat();
    r.TotWeight = Field(q, "TotWeight")->AsFloat();
    r.PriceKg = Field(q, "PriceKg")->AsFloat();
    r.SkinsPerHead = Field(q, "SkinsPerHead")->AsFloat();
    r.CostPerHead = Field(q, "CostPerHead")->AsFloat();
    r.TotVal = Field(q, "TotVal")->AsFloat();
    const TSaleFigures out = Recalculate(r, columns.value(name));
    FGuard = true;
    const auto release = qScopeGuard([this] { FGuard = false; });
    // Leaves the typed column alone so that the user's own number is not overwritten, and skips
    // equal values to spare needless change events. SkinsPerHead is not written back at all: it
    // only feeds the calculation.
    const auto set = [q, &name](const char *Column, double Value, double Before) {
        if (name != QLatin1String(Column) && Value != Before)
            Field(q, Column)->SetAsFloat(Value);
    };
    // Tally is written back even if it was the typed column. As it passes the guard, Recompute
    // runs again for the new number, so Recalculate must give a tally it then leaves unchanged, or
    // this would not end.
    if (out.Tally != r.Tally)
        Field(q, "Tally")->SetAsInteger(out.Tally);
    set("AveWeight", out.AveWeight, r.AveWeight);
    set("TotWeight", out.TotWeight, r.TotWeight);
    set("PriceKg", out.PriceKg, r.PriceKg);
    set("CostPerHead", out.CostPerHead, r.CostPerHead);
    set("TotVal", out.TotVal, r.TotVal);
    Selections->viewport()->update();
    // A typed total value sets the price a head only (the strip waits for the next change).
    if (name == QLatin1String("TotVal"))
        return;
    SyncShadowRow();
    // Lowered by hand because RefreshTotals leaves the strip alone while the guard is up, and the
    // scope guard would act only after that call.
    FGuard = false;
    RefreshTotals();
}

// While FGuard is up the strip keeps its old texts, but the tally check still runs. The table
// takes ownership of each new item and deletes the one it replaces.
void TSalesDetFrm::RefreshTotals()
{
    if (!FGuard) {
        const QStringList texts = StripTexts(Shadow);
        for (int c = 0; c < texts.size(); ++c)
            TotalsStrip->setItem(0, c, new QTableWidgetItem(texts[c]));
    }
    CheckTotals();
}

// Decides whether the page can finish: the tallies agree with the head to place, a notice exists
// in cattle-station mode, and the page is not view-only. The yellow or white tally colour reflects
// the tallies alone, so a white column with Commit disabled points to one of the other conditions.
bool TSalesDetFrm::CheckTotals()
{
    const TLSWizardData &w = LSWizardData();
    bool ok = TotalsAgree(Shadow, w.TotalTally, Groups);
    TallyColour = ok ? QColor(Qt::white) : QColor(Qt::yellow);
    bool warn = false;
    if (LSSettings::IsCattleStation()) {
        int sanType = 0;
        warn = !LSJobServices::DoesSANExistForJobNo(w.JobNo, sanType, 0);
    }
    lblSANWarning->setVisible(warn);
    ok = ok && !warn && !ViewOnly();
    // The Commit button is shared by the wizard's pages, so it is touched only while this page is
    // the current one; totals are also refreshed while the page is being built.
    if (ovWizard::WizardForm && ovWizard::WizardForm->CurrentForm == this)
        ovWizard::WizardForm->Commit->setEnabled(ok && !(LSPageSupport::IsAnimalMode() && RecordSetID == 25));
    Selections->viewport()->update();
    return ok;
}

// The text of the vendor declaration is read again after the dialog, as it may have been entered
// there. The check is repeated because a notice that now exists clears the warning and may enable
// Commit.
void TSalesDetFrm::SANDetailsClick()
{
    if (!NewRecs->Active())
        return;
    Global::PostIfEditing(NewRecs.get());
    const TLSWizardData &w = LSWizardData();
    if (const auto &show = Registry::Entry<LSJobServices::TShowSANForJob>())
    {
        show(w.JobNo, RecordSetID == 38 ? 3 : 0, w.GetJobDate());
        eVendorDec->setText(LSSalesDetails::GetVendorDeclaration(w.JobNo, true));
    }
    CheckTotals();
}

void TSalesDetFrm::RowsChanged()
{
    RefreshTotals();
}

// The post is needed in both directions, or the row being typed would be missing when
// BuildSaleDetails walks the rows. The sale details are built only on the way forwards, where the
// animal pages come next.
void TSalesDetFrm::PanelExit()
{
    Global::PostIfEditing(NewRecs.get());
    if (LSPageSupport::IsAnimalMode() && ovWizard::WizardForm && ovWizard::WizardForm->MovingForwards)
        BuildSaleDetails();
}

// The notice is stored under the job number by its own dialog, before the job itself is saved, so
// giving up a new job would leave it behind. An edited job keeps its notice, and so does a job
// whose save completed.
void TSalesDetFrm::DeleteUnpostedNotice()
{
    const TLSWizardData &w = LSWizardData();
    if (FPostPending)
        Posted = false;
    if (!w.IsEdit && LSPageSupport::JobNeedsSAN(RecordSetID) && !Posted && LSJobServices::IsValidRecordID(w.JobNo))
        LSJobServices::DeleteSANViaField(false, QStringLiteral("jobno"), w.JobNo);
}

// Saves in a fixed order: the typed row is posted, the animal pages' figures are taken back, then
// the job is written. A view-only page returns before touching anything.
void TSalesDetFrm::SaveRecords()
{
    if (ViewOnly())
        return;
    TLSWizardData &w = LSWizardData();
    Global::PostIfEditing(NewRecs.get());
    // Stays up until the wizard reports the post done through OnAfterPost. If it is still up at
    // the next PanelEntry or in DeleteUnpostedNotice, the save failed along the way and Posted is
    // taken back.
    FPostPending = true;
    // Tested after the post above, since that post may be what marks the job as changed. An
    // unchanged job counts as saved without a write.
    if (w.IsEdit && !w.JobChanged) {
        Posted = true;
        w.EntryRowCount = 1;
        return;
    }
    Global::BeginBusyCursor();
    const auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        // Must come before PostSaleRows: the job record carries totals and settings but no rows,
        // so the animal pages' weights and values have to be in the work table by then.
        if (LSPageSupport::IsAnimalMode())
            TakeSaleDetails();
        LSMobSelections::TSelectionJob job;
        job.AnimalMode = LSPageSupport::IsAnimalMode();
        job.RecsID = RecordSetID;
        job.OperationID = w.OperationID;
        job.JobNo = w.JobNo;
        job.Sequence = w.Sequence();
        job.JobDate = w.GetJobDate();
        job.JobTime = w.GetJobTime();
        job.TotalTally = Shadow.Total();
        // Text that is blank or not a number counts as 0, here and for the miscellaneous income.
        job.MiscCosts = Global::SafeStrToFloat(eMiscCosts->text().trimmed(), 0);
        job.SelectByIAR = w.SelectByIAR;
        job.CattleStation = LSSettings::IsCattleStation();
        job.SANID = w.SANID;
        LSMobSelections::PostSaleRows(job, w.Mobs, Global::SafeStrToFloat(eMiscIncome->text().trimmed(), 0),
                                      eVendorDec->text());
        w.EntryRowCount = 1;
        // A save without any head does not count as posted, so the notice of a new job is still
        // removed when the page closes.
        if (Shadow.Total() > 0)
            Posted = true;
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Sales Panel Post"));
        // The wizard rolls the whole job back.
        throw EAbort();
    }
}
