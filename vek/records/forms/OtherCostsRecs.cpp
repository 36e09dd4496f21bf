/*
 * Edits the other costs and income of one farm and year in two grids, farm-wide rows above and
 * paddock rows below. Posting a farm row replaces its shares, which are paddock rows with the same
 * GroupID, dividing the amount by area; deleting the farm row removes them. Affected paddocks
 * collect in FChanged, and the Close button recalculates their totals. The dataset events drive
 * most of this, so FUpdating keeps the handlers from setting each other off while rows are read or
 * cursors are moved.
 */
#include "vek/records/forms/OtherCostsRecs.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/Terminology.h"
#include "vek/db/URI.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/records/FPYStatsCosts.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PABR.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/base/Errors.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Both queries select the same columns, because the shared handlers look fields up by name in
// whichever dataset they are given.
const QString Columns = QStringLiteral("PdkID, OtherCostID, TotalAmount, AutoID, ClientID, FarmID, [Year], GroupID, "
                                       "PABRID, IsFarmCost, IsProrateredCost, URI");

// Ctrl+Delete on a grid runs the form's row deletion.
class TCtrlDeleteFilter : public QObject {
public:
    // The grid is passed as parent, so the filter lives exactly as long as the grid it watches.
    TCtrlDeleteFilter(QObject *Parent, std::function<void()> OnDelete) : QObject(Parent), FOnDelete(std::move(OnDelete))
    {
    }

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(Event);
            // The modifier is tested as a bit, so Ctrl+Shift+Delete counts too. Returning true
            // afterwards keeps the key from the grid, which would otherwise handle it as well.
            if (key->key() == Qt::Key_Delete && (key->modifiers() & Qt::ControlModifier)) {
                FOnDelete();
                return true;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FOnDelete;
};

// True for a changed row as well as for a new one; a null dataset counts as not being edited.
bool Editing(const TDataSet *DataSet)
{
    return DataSet && (DataSet->State() == dsEdit || DataSet->State() == dsInsert);
}

} // namespace

TfmOtherCostsRecs::TfmOtherCostsRecs(int FarmID, int PdkID, const QString &Year, const QString &FarmName,
                                     const QString &PdkName, QWidget *Parent)
    : QDialog(Parent), FFarmID(FarmID), FPdkID(PdkID), FYear(Year), FFarmName(FarmName), FPdkName(PdkName)
{
    setObjectName(QStringLiteral("fmOtherCostsRecs"));
    QString caption = QStringLiteral("Other Costs and Income");
    const bool budget = PABR::Context().CurrentPABRMode == PABR::ptBudget;
    if (budget)
        caption = QStringLiteral("Budget") + QStringLiteral(" : ") + caption;
    setWindowTitle(QStringLiteral("%1 for %2").arg(caption, Year));
    // Outside budget mode the shared context is reset to 0 before it is copied, so this form then
    // reads the rows with PABRID 0. The reset stays in the context after the form closes.
    if (!budget)
        PABR::Context().CurrentPABRID = 0;
    FPABRID = PABR::Context().CurrentPABRID;

    pnlFarmTitle = new QLabel(
        QStringLiteral("%1 for %2").arg(QStringLiteral("%1 Costs and Income").arg(QLatin1Char('"') + FarmName + QLatin1Char('"')), Year),
        this);
    pnlFarmTitle->setObjectName(QStringLiteral("pnlFarmTitle"));
    pnlPdkTitle = new QLabel(
        QStringLiteral("%1 for %2").arg(QStringLiteral("%1 Costs and Income").arg(Global::FarmPaddockTerms().Paddock),
                                        Year),
        this);
    pnlPdkTitle->setObjectName(QStringLiteral("pnlPdkTitle"));
    for (QLabel *title : {pnlFarmTitle, pnlPdkTitle}) {
        title->setAlignment(Qt::AlignCenter);
        title->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; padding: 4px; }"));
    }
    cbxShowFarmWideCosts = new QCheckBox(QStringLiteral("Show farm-wide costs shared out to each %1")
                                             .arg(Global::FarmPaddockTermsLower().Paddock),
                                         this);
    cbxShowFarmWideCosts->setObjectName(QStringLiteral("cbxShowFarmWideCosts"));
    grdFarm = new TDBGrid(this);
    grdFarm->setObjectName(QStringLiteral("grdFarm"));
    grdPdk = new TDBGrid(this);
    grdPdk->setObjectName(QStringLiteral("grdPdk"));
    btnItems = new QPushButton(QStringLiteral("Add / Edit &Items..."), this);
    btnClose = new QPushButton(QStringLiteral("Close"), this);

    // The data sources are created in here, so it has to run before the grids are attached to
    // them.
    SetupQueries();
    SetupGrid(grdFarm, true);
    SetupGrid(grdPdk, false);

    // Builds one row of buttons for either grid. Each action looks up its query when clicked and
    // not when the button is made.
    auto navigator = [this](bool Farm) {
        auto *row = new QHBoxLayout;
        const std::pair<const char *, std::function<void()>> buttons[] = {
            {"Add", [this, Farm] { AppendRow(Farm); }},
            {"Delete", [this, Farm] { DeleteRow(Farm); }},
            {"Post", [this, Farm] { PostPending(Farm); }},
            {"Cancel", [this, Farm] { Global::CancelIfEditing(Farm ? qryFarmCosts.get() : qryPdkCosts.get()); }},
        };
        for (const auto &[text, action] : buttons) {
            auto *button = new QPushButton(QLatin1String(text), this);
            button->setObjectName((Farm ? QStringLiteral("navFarm") : QStringLiteral("navPdk")) + QLatin1String(text));
            // A structured binding cannot be captured by name in C++17, so the action is copied
            // into the handler, which also lets it outlive the local array.
            connect(button, &QPushButton::clicked, this, [action = action] { action(); });
            row->addWidget(button);
        }
        row->addStretch();
        return row;
    };
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pnlFarmTitle);
    layout->addWidget(grdFarm, 1);
    layout->addLayout(navigator(true));
    layout->addWidget(pnlPdkTitle);
    layout->addWidget(cbxShowFarmWideCosts);
    layout->addWidget(grdPdk, 2);
    layout->addLayout(navigator(false));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btnItems);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    resize(560, 520);

    // The stored choice is shown without running its handler.
    cbxShowFarmWideCosts->setChecked(ConfigFiler::GetConfigBoolean(5, QStringLiteral("OtherCostsShowFarm"), true));
    connect(cbxShowFarmWideCosts, &QCheckBox::toggled, this, [this] { FillAndOpen(); });
    connect(btnItems, &QPushButton::clicked, this, [this] { ItemsClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { CloseClick(); });

    // This follows the creation of the controls, so they exist when the form is made read-only.
    // Without a rights object or its Cropping part the form is left as it is.
    TVekPermission *rights = UserCaps::Permissions();
    if (rights && rights->Cropping && rights->Cropping->IsReadOnly())
        Global::MakeFormReadOnly(this);
    FillAndOpen();
}

TfmOtherCostsRecs::~TfmOtherCostsRecs()
{
    // An exception leaving a destructor would end the program, so a failure to store the choice is
    // shown here and goes no further.
    try {
        ConfigFiler::SetConfigBoolean(5, QStringLiteral("OtherCostsShowFarm"), cbxShowFarmWideCosts->isChecked());
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmOtherCostsRecs.FormDestroy()"));
    }
    // The data sources are members and are destroyed before the base class deletes the child
    // grids, so the grids must let go of them first.
    grdFarm->SetDataSource(nullptr);
    grdPdk->SetDataSource(nullptr);
}

void TfmOtherCostsRecs::SetupQueries()
{
    qryFarmCosts = std::make_unique<TovQuery>();
    qryFarmCosts->SetName(QStringLiteral("qryFarmCosts"));
    qryPdkCosts = std::make_unique<TovQuery>();
    qryPdkCosts->SetName(QStringLiteral("qryPdkCosts"));
    for (TovQuery *q : {qryFarmCosts.get(), qryPdkCosts.get()}) {
        q->SetDatabaseName(dbUtil::CurrentDataAlias);
        q->SetRequestLive(true);
        q->SetFilterByID(false);
        new TDataSetComponent(this, q);
    }
    // PdkID -999 together with IsFarmCost marks a farm-wide row. The parameters are filled in by
    // FillAndOpen; the paddock query gets its text in OpenPdkCosts, as that depends on the check
    // box.
    qryFarmCosts->SetSQL(QStringLiteral("SELECT ") + Columns +
                         QStringLiteral(" FROM OtherCostRecs WHERE (PdkID = -999) AND (IsFarmCost <> 0) AND (PABRID = "
                                        ":APABRID) AND ([Year] = :AYear) AND (FarmID = :AFarmID) ORDER BY GroupID"));

    auto *type = TField::Attach(std::make_unique<TBooleanField>(QStringLiteral("OtherCostType")), qryPdkCosts.get());
    type->SetFieldKind(fkCalculated);
    type->SetVisible(false);
    // The type comes from the map that FillAndOpen loads with the items, which saves a query per
    // row. An item missing from the map reads as false.
    qryPdkCosts->OnCalcFields = [this](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("OtherCostType"))
            ->SetAsBoolean(FItemTypes.value(DataSet->FieldByName(QStringLiteral("OtherCostID"))->AsInteger()));
    };

    qryFarmCosts->OnNewRecord = [this](TDataSet *DataSet) { NewRecord(DataSet, true); };
    qryPdkCosts->OnNewRecord = [this](TDataSet *DataSet) { NewRecord(DataSet, false); };
    qryFarmCosts->BeforePost = [this](TDataSet *DataSet) { BeforePost(DataSet); };
    qryPdkCosts->BeforePost = [this](TDataSet *DataSet) { BeforePost(DataSet); };
    // The shares are made only once the farm row is stored, because they copy its group, item and
    // amount.
    qryFarmCosts->AfterPost = [this](TDataSet *) {
        Reattach(grdFarm, dsFarm.get());
        UpdateAndProRateCostsToPdks(false);
    };
    // This must run before the delete: the group to remove is read from the farm row while that is
    // still the current one.
    qryFarmCosts->BeforeDelete = [this](TDataSet *) { UpdateAndProRateCostsToPdks(true); };
    qryPdkCosts->AfterPost = [this](TDataSet *DataSet) {
        Reattach(grdPdk, dsPdk.get());
        AddChangedPdk(DataSet->FieldByName(QStringLiteral("PdkID"))->AsInteger());
    };
    // The grids learn of added and removed rows only when attached again.
    for (TovQuery *q : {qryFarmCosts.get(), qryPdkCosts.get()}) {
        const bool farm = q == qryFarmCosts.get();
        q->AfterInsert = q->AfterDelete = q->AfterCancel = [this, farm](TDataSet *) {
            if (farm)
                Reattach(grdFarm, dsFarm.get());
            else
                Reattach(grdPdk, dsPdk.get());
        };
    }
    // The paddock is noted while the row can still be read; after the delete the cursor stands on
    // another row.
    qryPdkCosts->BeforeDelete = [this](TDataSet *DataSet) {
        AddChangedPdk(DataSet->FieldByName(QStringLiteral("PdkID"))->AsInteger());
    };
    // A shared-out row belongs to its farm row: it is changed there only.
    qryPdkCosts->BeforeEdit = [this](TDataSet *) {
        // The dataset is still in browse state at this point, which IsSharedOutRow requires.
        // Throwing stops it from going into edit state.
        if (IsSharedOutRow())
            throw EAbort();
    };
    qryFarmCosts->AfterScroll = [this](TDataSet *) { FarmRowScrolled(); };
    qryPdkCosts->AfterScroll = [this](TDataSet *) { PdkRowScrolled(); };
    // Runs after each open: all fields are hidden, then the wanted ones are shown with their
    // captions. The paddock column appears in the lower grid only, since a farm row has no real
    // paddock.
    auto titles = [this](TDataSet *DataSet) {
        for (TField *f : DataSet->Fields())
            f->SetVisible(false);
        auto show = [&](const QString &Name, const QString &Label) {
            TField *f = DataSet->FieldByName(Name);
            f->SetVisible(true);
            f->SetDisplayLabel(Label);
            f->SetDisplayWidth(24);
        };
        if (DataSet == qryPdkCosts.get())
            show(QStringLiteral("PdkID"), Global::FarmPaddockTerms().Paddock);
        show(QStringLiteral("OtherCostID"), QStringLiteral("Item"));
        show(QStringLiteral("TotalAmount"), QStringLiteral("Total Amount"));
        // Narrows the amount after the helper gave it the common width of 24.
        DataSet->FieldByName(QStringLiteral("TotalAmount"))->SetDisplayWidth(14);
        DataSet->FieldByName(QStringLiteral("TotalAmount"))->SetDisplayFormat(QStringLiteral("###,###,##0.00"));
        // Set on every open because the fields can be made anew, and a new field would have no
        // handler.
        DataSet->FieldByName(QStringLiteral("OtherCostID"))->OnChange = [this, DataSet](TField *) {
            ItemChanged(DataSet);
        };
    };
    qryFarmCosts->AfterOpen = titles;
    qryPdkCosts->AfterOpen = titles;
    dsFarm = std::make_unique<TDataSource>(qryFarmCosts.get());
    dsPdk = std::make_unique<TDataSource>(qryPdkCosts.get());
}

void TfmOtherCostsRecs::SetupGrid(TDBGrid *Grid, bool Farm)
{
    Grid->SetDataSource(Farm ? dsFarm.get() : dsPdk.get());
    Grid->SetOptions(dgEditing | dgTitles | dgIndicator | dgColLines | dgRowLines | dgAlwaysShowSelection);
    Grid->installEventFilter(new TCtrlDeleteFilter(Grid, [this, Farm] { DeleteRow(Farm); }));
    // A row left without an item is dropped silently; other refusals are shown.
    Grid->OnEditError = [this](TDBGrid *, const QString &Message) {
        if (FSilentCancel) {
            FSilentCancel = false;
            return;
        }
        if (!Message.isEmpty())
            Errors::ShowErrorTrap(std::make_exception_ptr(Exception(Message)), QStringLiteral("TfmOtherCostsRecs"));
    };
}

// Reads everything again: first the paddocks and items for the pick lists, then the farm rows,
// then the paddock rows. It serves the constructor, the check box and the return from the item
// lists.
void TfmOtherCostsRecs::FillAndOpen()
{
    Global::BeginBusyCursor();
    auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    try {
        // Pending rows are posted before their queries are closed, and before FUpdating is set:
        // posting a farm row runs UpdateAndProRateCostsToPdks, which itself clears the flag on
        // leaving.
        PostPending(true);
        PostPending(false);
        FUpdating = true;
        auto updating = qScopeGuard([this] { FUpdating = false; });
        QString sql = QStringLiteral("SELECT PaddockList.Pdk, PaddockList.PdkID FROM PaddockList WHERE "
                                     "(PaddockList.FarmID = %1) ")
                          .arg(FFarmID);
        sql += QStringLiteral(" AND ") +
               OverheadsGlobal::BuildClientOrOverheadPaddocksWhere(0, QStringLiteral("PaddockList"), true, false);
        // With the box unticked, only current paddocks are offered. The same rows fill FPaddocks,
        // from which AddAllPaddocksToChanged works.
        if (!cbxShowFarmWideCosts->isChecked())
            sql += QStringLiteral(" AND (PaddockList.IsCurrent <> 0)");
        sql += QStringLiteral(" ORDER BY PaddockList.Pdk");
        FPaddocks.clear();
        QList<TDBGrid::TPickItem> pdks;
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next()) {
            FPaddocks << qMakePair(q->Field(0)->AsString(), q->Field(1)->AsInteger());
            pdks << TDBGrid::TPickItem{q->Field(0)->AsString(), q->Field(1)->AsInteger()};
        }
        grdPdk->SetPickList(QStringLiteral("PdkID"), pdks);

        QList<TDBGrid::TPickItem> items;
        q = dbUtil::OpenQuery(QStringLiteral("SELECT OtherCostName, OtherCostID, OtherCostType FROM OtherCostItems "
                                             "ORDER BY OtherCostName"),
                              dbUtil::ooReRaise);
        FItemTypes.clear();
        for (q->First(); !q->Eof(); q->Next()) {
            items << TDBGrid::TPickItem{q->Field(0)->AsString(), q->Field(1)->AsInteger()};
            FItemTypes.insert(q->Field(1)->AsInteger(), q->Field(2)->AsBoolean());
        }
        // The farm and paddock grids choose from the same items, sorted by name.
        grdFarm->SetPickList(QStringLiteral("OtherCostID"), items);
        grdPdk->SetPickList(QStringLiteral("OtherCostID"), items);

        qryFarmCosts->Close();
        qryFarmCosts->ParamByName(QStringLiteral("APABRID")).SetAsInteger(FPABRID);
        qryFarmCosts->ParamByName(QStringLiteral("AYear")).SetAsString(FYear);
        qryFarmCosts->ParamByName(QStringLiteral("AFarmID")).SetAsInteger(FFarmID);
        qryFarmCosts->Open();
        Reattach(grdFarm, dsFarm.get());
        OpenPdkCosts();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmOtherCostsRecs.FillAndOpen()"));
    }
}

// Builds the text anew each time, since the check box decides whether shared-out rows are
// included. Farm rows are excluded in both cases. The callers set FUpdating first, so that opening
// the query does not move the cursor in the farm grid.
void TfmOtherCostsRecs::OpenPdkCosts()
{
    QString sql = QStringLiteral("SELECT ") + Columns +
                  QStringLiteral(" FROM OtherCostRecs WHERE (ClientID = :AClientID) AND (FarmID = :AFarmID) AND "
                                 "(PdkID <> -999) AND ([Year] = :AYear) AND (PABRID = :APABRID) AND (IsFarmCost = 0)");
    if (!cbxShowFarmWideCosts->isChecked())
        sql += QStringLiteral(" AND (IsProrateredCost = 0)");
    sql += QStringLiteral(" ORDER BY GroupID, PdkID");
    qryPdkCosts->Close();
    qryPdkCosts->SetSQL(sql);
    qryPdkCosts->ParamByName(QStringLiteral("AClientID")).SetAsInteger(MultiClient::CurrentClientID);
    qryPdkCosts->ParamByName(QStringLiteral("AFarmID")).SetAsInteger(FFarmID);
    qryPdkCosts->ParamByName(QStringLiteral("AYear")).SetAsString(FYear);
    qryPdkCosts->ParamByName(QStringLiteral("APABRID")).SetAsInteger(FPABRID);
    qryPdkCosts->Open();
    Reattach(grdPdk, dsPdk.get());
}

void TfmOtherCostsRecs::Reattach(TDBGrid *Grid, TDataSource *Source)
{
    if (!Grid)
        return;
    // The columns are chosen once the fields exist (after the open); the grid reads them when attached.
    Grid->SetDataSource(nullptr);
    Grid->SetDataSource(Source);
}

// Fills in what the user cannot enter in the grid. A new paddock row starts on the paddock the
// form was opened for, a farm row on -999. Neither is marked as shared out, because only
// UpdateAndProRateCostsToPdks creates such rows.
void TfmOtherCostsRecs::NewRecord(TDataSet *DataSet, bool Farm)
{
    DataSet->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(MultiClient::CurrentClientID);
    DataSet->FieldByName(QStringLiteral("FarmID"))->SetAsInteger(FFarmID);
    DataSet->FieldByName(QStringLiteral("Year"))->SetAsString(FYear);
    DataSet->FieldByName(QStringLiteral("PdkID"))->SetAsInteger(Farm ? -999 : FPdkID);
    DataSet->FieldByName(QStringLiteral("IsFarmCost"))->SetAsBoolean(Farm);
    DataSet->FieldByName(QStringLiteral("IsProrateredCost"))->SetAsBoolean(false);
    DataSet->FieldByName(QStringLiteral("TotalAmount"))->SetAsFloat(0);
}

void TfmOtherCostsRecs::BeforePost(TDataSet *DataSet)
{
    // A row without an item is cancelled, and the exception then stops the post that is under way.
    // The flag is set before the throw so that whoever catches it knows to stay quiet.
    if (DataSet->FieldByName(QStringLiteral("OtherCostID"))->AsInteger() <= 0) {
        FSilentCancel = true;
        DataSet->Cancel();
        throw EAbort();
    }
    PABR::SetRecordPABRID(DataSet, PABR::NoPABRID);
    // Only a row without a group draws a new number. An edited farm row keeps its own, and through
    // it the old shares are found and replaced.
    if (DataSet->FieldByName(QStringLiteral("GroupID"))->AsInteger() <= 0)
        DataSet->FieldByName(QStringLiteral("GroupID"))->SetAsInteger(Formulae::GetNextPrimaryID());
}

// Choosing an item in a new row proposes that item's default amount, or 0 when it has none. A
// stored row keeps its amount when the item changes, so a figure the user entered earlier is not
// overwritten.
void TfmOtherCostsRecs::ItemChanged(TDataSet *DataSet)
{
    if (FUpdating || DataSet->State() != dsInsert)
        return;
    FUpdating = true;
    auto updating = qScopeGuard([this] { FUpdating = false; });
    const int item = DataSet->FieldByName(QStringLiteral("OtherCostID"))->AsInteger();
    DataSet->FieldByName(QStringLiteral("TotalAmount"))
        ->SetAsFloat(dbUtil::GetSQLFloat(
            QStringLiteral("SELECT DefaultAmount FROM OtherCostItems WHERE OtherCostID = %1").arg(item), QString(), 0));
}

// Asks for browse state, so a row being added or edited does not count as shared out, whatever its
// flag says. An empty or closed query gives false.
bool TfmOtherCostsRecs::IsSharedOutRow() const
{
    return qryPdkCosts->Active() && !qryPdkCosts->IsEmpty() && qryPdkCosts->State() == dsBrowse &&
           qryPdkCosts->FieldByName(QStringLiteral("IsProrateredCost"))->AsBoolean();
}

// Moves the lower grid to the first row of the same group. FUpdating is held meanwhile, or the
// scroll it causes would call PdkRowScrolled and move the farm cursor in turn.
void TfmOtherCostsRecs::FarmRowScrolled()
{
    if (FUpdating || qryFarmCosts->IsEmpty() || !qryPdkCosts->Active())
        return;
    FUpdating = true;
    auto updating = qScopeGuard([this] { FUpdating = false; });
    // While a paddock row is being edited its cursor stays put, as moving it would take the user
    // away from unfinished input.
    if (!Editing(qryPdkCosts.get()))
        qryPdkCosts->Locate(QStringLiteral("GroupID"), qryFarmCosts->FieldByName(QStringLiteral("GroupID"))->Value());
}

// The opposite direction, for shared-out rows only: a paddock's own cost has a group too, but no
// farm row to go with it.
void TfmOtherCostsRecs::PdkRowScrolled()
{
    if (FUpdating || !IsSharedOutRow() || !qryFarmCosts->Active())
        return;
    FUpdating = true;
    auto updating = qScopeGuard([this] { FUpdating = false; });
    if (!Editing(qryFarmCosts.get()))
        qryFarmCosts->Locate(QStringLiteral("GroupID"), qryPdkCosts->FieldByName(QStringLiteral("GroupID"))->Value());
}

void TfmOtherCostsRecs::AppendRow(bool Farm)
{
    TovQuery *q = Farm ? qryFarmCosts.get() : qryPdkCosts.get();
    try {
        // Appending triggers NewRecord, which fills in the keys and flags of the row.
        q->Append();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmOtherCostsRecs.AppendRow()"));
    }
}

void TfmOtherCostsRecs::DeleteRow(bool Farm)
{
    TovQuery *q = Farm ? qryFarmCosts.get() : qryPdkCosts.get();
    // A share cannot be deleted by itself; it goes when its farm row is deleted.
    if (!q->Active() || q->IsEmpty() || (!Farm && IsSharedOutRow()))
        return;
    try {
        // A row being added is only dropped; cancelling it puts the cursor on a stored row, which must not go.
        if (q->State() == dsInsert) {
            q->Cancel();
            return;
        }
        // Only an edit of a stored row can get here, so cancelling returns to that same row, and
        // the delete then applies to it.
        if (Editing(q))
            q->Cancel();
        q->Delete();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmOtherCostsRecs.DeleteRow()"));
    }
}

// Returns true when nothing is left pending, which includes a row dropped for lack of an item. It
// returns false only when the post failed, and the error has then been shown.
bool TfmOtherCostsRecs::PostPending(bool Farm)
{
    TovQuery *q = Farm ? qryFarmCosts.get() : qryPdkCosts.get();
    if (!Editing(q))
        return true;
    try {
        q->Post();
        return true;
    } catch (const EAbort &) {
        // No grid error follows a post made from code, so the flag is cleared here. Left set, it
        // would swallow the next real message from a grid.
        FSilentCancel = false;
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("TfmOtherCostsRecs.PostPending()"));
        return false;
    }
}

// Keeps each paddock once, in the order of first change, so closing recalculates it a single time
// however many of its rows were touched.
void TfmOtherCostsRecs::AddChangedPdk(int PdkID)
{
    for (const auto &entry : FChanged)
        if (entry.second == PdkID)
            return;
    QString name;
    for (const auto &pdk : FPaddocks)
        if (pdk.second == PdkID)
            name = pdk.first;
    // A paddock outside the current pick list, such as one no longer current while the box is
    // unticked, gets its name from the database. The name is only for the progress window.
    if (name.isEmpty())
        name = dbUtil::GetSQLString(QStringLiteral("SELECT Pdk FROM PdkStats WHERE PdkID = %1").arg(PdkID), QString(),
                                    QString());
    FChanged << qMakePair(name, PdkID);
}

void TfmOtherCostsRecs::AddAllPaddocksToChanged()
{
    for (const auto &pdk : FPaddocks)
        AddChangedPdk(pdk.second);
}

// Brings the shares of the current farm row up to date. It works from the stored farm row: the old
// shares of the group are removed and, unless the row is being deleted, one new share is written
// for each paddock of the farm in this year. Afterwards the paddock rows are read again.
void TfmOtherCostsRecs::UpdateAndProRateCostsToPdks(bool Deleting)
{
    // During a delete the farm row must not be posted, as it is about to go. The paddock row is
    // posted in both cases, because its query is closed further down.
    if (!Deleting)
        PostPending(true);
    PostPending(false);
    if (qryFarmCosts->IsEmpty())
        return;
    // These values are copied once, so all shares are made from the same farm row.
    const int groupID = qryFarmCosts->FieldByName(QStringLiteral("GroupID"))->AsInteger();
    const int itemID = qryFarmCosts->FieldByName(QStringLiteral("OtherCostID"))->AsInteger();
    const double amount = qryFarmCosts->FieldByName(QStringLiteral("TotalAmount"))->AsFloat();
    const int farmID = qryFarmCosts->FieldByName(QStringLiteral("FarmID"))->AsInteger();
    const int pabrID = qryFarmCosts->FieldByName(QStringLiteral("PABRID"))->AsInteger();
    // The grid is frozen by not painting it: the rows are read again below, and a dataset whose controls are
    // disabled would not tell the grid that its fields were made anew.
    Global::BeginBusyCursor();
    grdPdk->setUpdatesEnabled(false);
    // The guard undoes the freeze and the busy cursor on every way out, exceptions included.
    auto restore = qScopeGuard([this] {
        grdPdk->setUpdatesEnabled(true);
        Global::EndBusyCursor();
    });
    AddAllPaddocksToChanged();
    // Excluding farm rows matters: the farm row has the same GroupID and would otherwise be
    // deleted along with its shares.
    const QString shares = QStringLiteral("(GroupID = %1) AND (IsFarmCost = 0)").arg(groupID);
    if (Deleting) {
        dbUtil::TryDeleteWhere(QStringLiteral("OtherCostRecs"), shares,
                               QStringLiteral("UpdateAndProRateCostsToPdks() - Delete"));
    } else {
        // Each share is a record of its own, so each draws its own URI; the shares go in together or not at all.
        TovDatabase db;
        db.SetDatabaseName(QStringLiteral("OtherCostsRecs"));
        db.SetAliasName(dbUtil::CurrentDataAliasName());
        try {
            const bool budget = PABR::InBudgetMode();
            TovQuery pdks;
            pdks.SetDatabaseName(dbUtil::CurrentDataAlias);
            // Only current paddocks with a statistics row for the year take part, so others of the
            // farm get no share. In budget mode the budget's own table is used and narrowed to
            // that budget. Each place marker is replaced wherever it occurs, so the table name is
            // passed once.
            pdks.SetSQL(QStringLiteral("SELECT PdkStats.PdkID, PdkStats.AArea FROM PdkStats INNER JOIN %1 ON "
                                       "%1.PdkID = PdkStats.PdkID WHERE (%1.[Year] = :AYear) AND (PdkStats.FarmID = "
                                       ":AFarmID) AND (PdkStats.IsCurrent <> 0)%2 ORDER BY PdkStats.Pdk")
                            .arg(budget ? QStringLiteral("fpystats_Budget") : QStringLiteral("fpystats"),
                                 budget ? QStringLiteral(" AND (fpystats_Budget.BudgetID = :ABudgetID)") : QString()));
            pdks.ParamByName(QStringLiteral("AYear")).SetAsString(FYear);
            pdks.ParamByName(QStringLiteral("AFarmID")).SetAsInteger(farmID);
            if (budget)
                pdks.ParamByName(QStringLiteral("ABudgetID")).SetAsInteger(PABR::Context().CurrentPABRID);
            pdks.Open();
            // The areas are summed in a first pass, since even the first share needs the total.
            // The second pass goes over the same open result.
            double totalArable = 0;
            for (pdks.First(); !pdks.Eof(); pdks.Next())
                totalArable += pdks.Field(1)->AsFloat();
            TovQuery insert;
            insert.SetDatabaseName(dbUtil::CurrentDataAlias);
            insert.SetSQL(QStringLiteral(
                "INSERT INTO OtherCostRecs (ClientID, OtherCostID, PdkID, [Year], FarmID, GroupID, TotalAmount, PABRID, "
                "IsFarmCost, IsProrateredCost, URI) VALUES (:ClientID, :OtherCostID, :PdkID, :AYear, :FarmID, "
                ":GroupID, :TotalAmount, :PABRID, 0, -1, :URI)"));
            // The old shares go with the new ones coming in, or stay.
            db.StartTransaction();
            dbUtil::DeleteWhere(QStringLiteral("OtherCostRecs"), shares);
            for (pdks.First(); !pdks.Eof(); pdks.Next()) {
                insert.ParamByName(QStringLiteral("ClientID")).SetAsInteger(MultiClient::CurrentClientID);
                insert.ParamByName(QStringLiteral("OtherCostID")).SetAsInteger(itemID);
                insert.ParamByName(QStringLiteral("PdkID")).SetAsInteger(pdks.Field(0)->AsInteger());
                insert.ParamByName(QStringLiteral("AYear")).SetAsString(FYear);
                insert.ParamByName(QStringLiteral("FarmID")).SetAsInteger(farmID);
                insert.ParamByName(QStringLiteral("GroupID")).SetAsInteger(groupID);
                // An amount of 900 over areas of 50, 100 and 150 has a total of 300 and gives 150,
                // 300 and 450. With a total of 0 each share is 0, which avoids a division by zero.
                // The results are not rounded here.
                insert.ParamByName(QStringLiteral("TotalAmount"))
                    .SetAsFloat(totalArable > 0.0 ? amount * pdks.Field(1)->AsFloat() / totalArable : 0.0);
                insert.ParamByName(QStringLiteral("PABRID")).SetAsInteger(pabrID);
                insert.ParamByName(QStringLiteral("URI")).SetAsString(URI::GenerateURI());
                insert.ExecSQL();
            }
            db.Commit();
        } catch (...) {
            // The paddock query can fail before the transaction begins, and there is nothing to
            // roll back then.
            if (db.InTransaction())
                db.Rollback();
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("UpdateAndProRateCostsToPdks() - Insert"));
        }
    }
    // The rows are read again after a failure too, so the grid shows what is really stored. The
    // flag keeps the reopened query from moving the farm cursor.
    FUpdating = true;
    auto updating = qScopeGuard([this] { FUpdating = false; });
    try {
        OpenPdkCosts();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("UpdateAndProRateCostsToPdks()"));
    }
}

void TfmOtherCostsRecs::ItemsClick()
{
    PostPending(true);
    PostPending(false);
    // The item lists are opened through a registered service; if none is registered, only the
    // reload follows.
    if (Registry::Entry<PadWizard::TWizardServices>().ShowWorkLists)
        Registry::Entry<PadWizard::TWizardServices>().ShowWorkLists(4);
    FillAndOpen();
    // The lists may have changed any item, so every paddock is marked for recalculation. This
    // comes after the reload in order to use the fresh paddock list.
    AddAllPaddocksToChanged();
}

// Posts what is pending, recalculates the changed paddocks behind a progress window, then closes
// the dialog.
void TfmOtherCostsRecs::CloseClick()
{
    // Both posts come before the check below, because posting can itself add paddocks to FChanged.
    PostPending(true);
    PostPending(false);
    if (!FChanged.isEmpty()) {
        // The work runs on copies held by the lambda, so it needs nothing from the form.
        const QList<QPair<QString, int>> changed = FChanged;
        const QString year = FYear;
        ProgressForm::RunWithProgress(
            [changed, year](bool &Cancelled) {
                for (int i = 0; i < changed.size(); ++i) {
                    // The percentage counts finished paddocks: with four of them the window shows
                    // 0, 25, 50 and 75.
                    ProgressForm::UpdateProgressWindow(int(double(i) / changed.size() * 100), changed[i].first,
                                                       Cancelled);
                    // The error is caught inside the loop, so one paddock that fails is reported
                    // and the others are still updated.
                    try {
                        FPYStatsCosts::UpdateFPYCosts(changed[i].second, year, dbRecs::TRecsIDSet(), false);
                    } catch (...) {
                        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ProcessingFunc_UpdateCosts()"));
                    }
                }
            },
            windowTitle(), QString(), QStringLiteral("Updating %1 Totals").arg(FYear), false);
    }
    accept();
}

namespace OtherCostsRecs {

// Runs the dialog modally and tells through Changed whether paddocks were affected. The return
// value is true in every case, so callers have to look at Changed.
bool ShowOtherCostsRecs(int FarmID, int PdkID, const QString &Year, const QString &FarmName, const QString &PdkName,
                        bool &Changed)
{
    Changed = false;
    {
        // The inner block destroys the form before the refresh below, so its destructor has by
        // then stored the check box and detached the grids.
        TfmOtherCostsRecs form(FarmID, PdkID, Year, FarmName, PdkName, QApplication::activeWindow());
        form.exec();
        Changed = form.Changed();
        Global::ResetBusyCursor();
    }
    Global::RefreshActiveForm(false);
    return true;
}

} // namespace OtherCostsRecs
