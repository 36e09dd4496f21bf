/*
 * Builds the dialog that edits the active ingredients stored for one inventory row. Load must run
 * before the dialog is shown: it settles which InventoryID the actives belong to, opens them as a
 * live query and hooks that query's post events. The buttons and the final OK go through
 * PostPending, so a half-entered row is either stored or dropped before anything else happens.
 * ShowInventoryActives drives the sequence and hands a newly drawn ID back to the caller's row.
 */
#include "vek/inventory/forms/inv_ActivesForm.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/DBGrid.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/db/Settings.h"
#include "vek/inventory/inv_Actives.h"
#include "vek/lists/ConsumableDialogs.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Only builds the controls. FActives stays null until Load, so nothing in the constructor body may
// touch the query; the click handlers use it later.
TinvActives::TinvActives(QWidget *Parent) : T_KeyDlgForm(Parent), FSource(std::make_unique<TDataSource>())
{
    setObjectName(QStringLiteral("invActives"));
    setWindowTitle(QStringLiteral("Active Ingredients for Inventory Consumable..."));
    resize(520, 300);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Specify the Active Ingredients for the Inventory Consumable..."), this));
    lbTitle = new QLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    layout->addWidget(lbTitle);
    grdActives = new TDBGrid(this);
    grdActives->setObjectName(QStringLiteral("grdActives"));
    layout->addWidget(grdActives);
    auto *buttons = new QHBoxLayout;
    btnAdd = new QPushButton(QStringLiteral("Add"), this);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnDelete = new QPushButton(QStringLiteral("Delete"), this);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnDelete);
    btnView = new QPushButton(QStringLiteral("View"), this);
    btnView->setObjectName(QStringLiteral("btnView"));
    // The option is read once, here, so a change to it shows only in a dialog opened afterwards.
    btnView->setVisible(ConsumableDialogs::Options().ChemicalDatabaseInUse);
    buttons->addWidget(btnView);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addSpacing(40);
    connect(btnAdd, &QPushButton::clicked, this, [this] {
        // The row being typed is settled first; only then does the query start a new one.
        PostPending();
        FActives->Append();
    });
    connect(btnDelete, &QPushButton::clicked, this, [this] {
        PostPending();
        if (!FActives->IsEmpty())
            FActives->Delete();
    });
    connect(btnView, &QPushButton::clicked, this, [this] { View(); });
}

// Opens the chemical browser on the current row's active. The grid stores only the number, so the
// name is looked up in the grid's own pick list: ActiveID 12 with an item {"Copper", 12} passes
// "Copper". With no rows, or an ID the list lacks, the name passed stays empty.
void TinvActives::View()
{
    try {
        QString active;
        if (FActives && !FActives->IsEmpty()) {
            const int id = FActives->FieldByName(QStringLiteral("ActiveID"))->AsInteger();
            for (const TDBGrid::TPickItem &item : grdActives->PickList(QStringLiteral("ActiveID")))
                if (item.Value.toInt() == id)
                    active = item.Text;
        }
        ShowKestrabaseDlg(0, QStringLiteral("Chemical Database"), {cdccAny}, {cditAny}, {cdctAny}, 0, QString(), active,
                          FNRACode);
        CompanySettings::UpdateKestrabaseCompanyCode();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_Actives.btnViewClick()"));
    }
}

// Defined here, not in the header, because the unique_ptr members need the complete types of the
// query and the data source, which the header only declares.
TinvActives::~TinvActives() = default;

// Order matters here: the ID is settled first because the query is filtered by it, the query is
// opened and perhaps filled with defaults, then the events, titles and pick lists are set, and the
// grid is connected last.
void TinvActives::Load(TDataSet *Row)
{
    const int conID = Row->FieldByName(QStringLiteral("ConID"))->AsInteger();
    QString title = dbUtil::GetSQLString(QStringLiteral("SELECT Consumable FROM Consumables WHERE ConID = %1").arg(conID),
                                         QString(), QString());
    const QString batch = Row->FieldByName(QStringLiteral("BatchNo"))->AsString().trimmed();
    if (!batch.isEmpty())
        title += QStringLiteral(" : ") + batch;
    lbTitle->setText(title);
    FNRACode = Row->FieldByName(QStringLiteral("NRACode"))->AsString();
    InventoryID = Row->FieldByName(QStringLiteral("InventoryID"))->AsInteger();
    // An ID below 1 means the inventory row has no number yet. One is drawn now so the actives
    // have something to hang on, and DrawnID tells ShowInventoryActives to write it to the row
    // after OK.
    if (InventoryID < 1) {
        InventoryID = Formulae::GetNextPrimaryID();
        DrawnID = true;
    }
    const QString sql = QStringLiteral("SELECT * from InvActiveIngredients Where InventoryID = %1").arg(InventoryID);
    FActives = dbUtil::OpenQuery(sql, dbUtil::ooLive | dbUtil::ooReRaise);
    // No actives stored yet: the consumable's defaults are inserted and the query is opened again
    // to read them. The second open replaces the query object, so the event handlers below have to
    // be set after this point or they would be lost with the first one.
    if (FActives->IsEmpty()) {
        inv_Actives::InsertDefaultActivesForConsumable(InventoryID, conID);
        FActives = dbUtil::OpenQuery(sql, dbUtil::ooLive | dbUtil::ooReRaise);
    }
    // Rows added in the grid carry no InventoryID, since that column is hidden; it is filled in as
    // they are posted. An ID of 1 or more is left alone, while ClientID is overwritten on each
    // post.
    FActives->BeforePost = [this](TDataSet *DataSet) {
        TField *id = DataSet->FieldByName(QStringLiteral("InventoryID"));
        if (id->IsNull() || id->AsInteger() < 1)
            id->SetAsInteger(InventoryID);
        DataSet->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(AppContext::CurrentClientID);
    };
    FActives->AfterPost = [this](TDataSet *DataSet) {
        // Every active used is kept in the client's own list.
        const int active = DataSet->FieldByName(QStringLiteral("ActiveID"))->AsInteger();
        // The name comes from the pick list, so an ID the list does not hold adds nothing.
        for (const TDBGrid::TPickItem &item : grdActives->PickList(QStringLiteral("ActiveID")))
            if (item.Value.toInt() == active)
                inv_Actives::AddActiveToLocalMasterList(active, item.Text);
    };
    // These are keys the program fills or keeps itself, so the user does not see them.
    for (const char *hidden : {"InventoryID", "ClientID", "URI"})
        FActives->FieldByName(QLatin1String(hidden))->SetVisible(false);
    const struct {
        const char *Field, *Title;
    } titles[] = {{"ActiveID", "Active Ingredient"},
                  {"Quantity", "Quantity"},
                  {"NumeratorUnitID", "Unit"},
                  {"DenominatorUnitID", "per Unit"}};
    for (const auto &t : titles)
        FActives->FieldByName(QLatin1String(t.Field))->SetDisplayLabel(QLatin1String(t.Title));
    QList<TDBGrid::TPickItem> actives, units;
    // The actives come from a different database than the units: the shared list is opened through
    // the clients and budgets query. In both queries column 0 is the ID and column 1 the name,
    // hence the swapped indexes when a pick item is built as text, then value.
    std::unique_ptr<TovQuery> master =
        dbUtil::OpenClientsAndBudgetsQuery(QStringLiteral("SELECT ActiveID, Active FROM Actives ORDER BY Active"));
    for (master->First(); !master->Eof(); master->Next())
        actives.append({master->Fields()[1]->AsString(), master->Fields()[0]->AsInteger()});
    std::unique_ptr<TovQuery> unitRows = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT UnitID, Unit FROM Units WHERE Type IN ('?', 'M', 'L', 'A', 'D', 'V', 'O') ORDER BY Unit"),
        {});
    for (unitRows->First(); !unitRows->Eof(); unitRows->Next())
        units.append({unitRows->Fields()[1]->AsString(), unitRows->Fields()[0]->AsInteger()});
    FSource->SetDataSet(FActives.get());
    grdActives->SetDataSource(FSource.get());
    grdActives->SetPickList(QStringLiteral("ActiveID"), actives);
    grdActives->SetPickList(QStringLiteral("NumeratorUnitID"), units);
    // Both unit columns share one list, so a quantity reads as one unit per another.
    grdActives->SetPickList(QStringLiteral("DenominatorUnitID"), units);
}

// Does nothing unless a row is being edited or inserted, so it can be called freely before other
// actions.
void TinvActives::PostPending()
{
    if (!FActives || (FActives->State() != dsEdit && FActives->State() != dsInsert))
        return;
    // An ActiveID of 0 or less means no active was picked; the row is cancelled, and a quantity
    // typed into it goes too.
    if (FActives->FieldByName(QStringLiteral("ActiveID"))->AsInteger() <= 0) {
        FActives->Cancel();
        return;
    }
    FActives->Post();
}

namespace inv_ActivesForm {

// A failure while loading is shown to the user and counts as a cancel, so the caller sees False
// and its row is not changed.
bool ShowInventoryActives(TDataSet *Row)
{
    TinvActives form;
    try {
        form.Load(Row);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("inv_Actives.ShowInventoryActives()"));
        return false;
    }
    const bool ok = KeyForms::ShowModal(&form) == 1;
    if (!ok) {
        // Rows already posted stay.
        if (form.Actives()->State() == dsEdit || form.Actives()->State() == dsInsert)
            form.Actives()->Cancel();
        return false;
    }
    // OK can be pressed with the last grid row still unposted; without this call that row would be
    // lost when the form goes.
    form.PostPending();
    TField *id = Row->FieldByName(QStringLiteral("InventoryID"));
    // The ID is written only if it was drawn here, the row is open for editing and it still has no
    // ID. An ID the row received in the meantime wins over the drawn one.
    if (form.DrawnID && (Row->State() == dsEdit || Row->State() == dsInsert) && (id->IsNull() || id->AsInteger() <= 0))
        id->SetAsInteger(form.InventoryID);
    return true;
}

} // namespace inv_ActivesForm
