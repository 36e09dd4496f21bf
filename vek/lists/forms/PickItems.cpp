/*
 * Runs the two-grid form in which a crop or consumable picks items from a master list: the left
 * grid offers what is still free, the right one shows what the owner has. A TPickMember supplies
 * the table and key names, so the same SQL templates and button handlers work for the five kinds,
 * with a few branches on Kind. Every button writes to the database at once, and the grids are then
 * rebuilt from the tables. FChanged collects whether the owner's list was touched, and the Pick
 * functions hand it back once the form closes. The right grid must be filled before the left,
 * because the left leaves out the names it finds there.
 */
#include "vek/lists/forms/PickItems.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/CropDataModel.h"
#include "vek/lists/forms/MasterItemDialogs.h"
#include "vek/base/Errors.h"
#include "vek/db/Context.h"
#include "vek/vineyard/ViticultureOnly.h"

#include <QBrush>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QTableWidget>

namespace PickItems {

// The initialisers are positional, so their order must match the fields of TPickMember: form name,
// caption, heading, help number, then master table, key, name and filter, then owner table, owner
// key and item key. The names go into SQL text as they stand. NutrientOwnerTable matters for
// pkNutrients alone.
TPickMember PickMember(TPickKind Kind, const QString &NutrientOwnerTable)
{
    switch (Kind) {
    case pkGrowthStages:
        return {Kind,
                QStringLiteral("frmPickGrowthStages"),
                QStringLiteral("Growth Stages Selection List"),
                QStringLiteral("Growth Stages Selection"),
                15076,
                QStringLiteral("GrowthStagesMaster"),
                QStringLiteral("GrowthID"),
                QStringLiteral("Stage"),
                QString(),
                QStringLiteral("GrowthStages"),
                QStringLiteral("CropID"),
                QStringLiteral("GrowthID")};
    // The filter narrows the master side only. FillChosen applies no filter, so an owner row whose
    // ItemID is zero or negative still shows on the right, where Removable decides what may be
    // done with it.
    case pkMonItems:
        return {Kind,
                QStringLiteral("frmPickMonItems"),
                QStringLiteral("Monitoring Items Selection List"),
                QStringLiteral("Monitoring Items"),
                15060,
                QStringLiteral("CMonItemsMaster"),
                QStringLiteral("ItemID"),
                QStringLiteral("Item"),
                QStringLiteral("ItemID > 0"),
                QStringLiteral("CMonItems"),
                QStringLiteral("CropID"),
                QStringLiteral("ItemID")};
    case pkHarvMonItems:
        return {Kind,
                QStringLiteral("frmPickHarvMonItems"),
                QStringLiteral("Harvest Monitoring Items Selection List"),
                QStringLiteral("Harvest Monitoring Items"),
                15067,
                QStringLiteral("HarvMonMaster"),
                QStringLiteral("HarvMonID"),
                QStringLiteral("Item"),
                QString(),
                QStringLiteral("HarvMonSel"),
                QStringLiteral("CropID"),
                QStringLiteral("HarvMonId")};
    case pkTargets:
        return {Kind,
                QStringLiteral("frmPickTargetsList"),
                QStringLiteral("Pest Items Selection"),
                QStringLiteral("Target Items"),
                15080,
                QStringLiteral("TargetsList"),
                QStringLiteral("ItemID"),
                QStringLiteral("ItemName"),
                QStringLiteral("ItemType < 2"),
                QStringLiteral("PestList"),
                QStringLiteral("CropID"),
                QStringLiteral("PestID")};
    case pkNutrients: {
        // Anything but FertNutrList, an empty name included, is taken as a crop's list.
        // "fertnutrlist" gives the ConID key because case is ignored; "" gives CropNutrRemoved
        // with CropID.
        const bool fertiliser = NutrientOwnerTable.compare(QLatin1String("FertNutrList"), Qt::CaseInsensitive) == 0;
        return {Kind,
                QStringLiteral("frmPickNutrients"),
                QStringLiteral("Nutrients Selection List"),
                QStringLiteral("Nutrient Selection"),
                15074,
                QStringLiteral("MasterNutrients"),
                QStringLiteral("NutrientID"),
                QStringLiteral("Nutrient"),
                QString(),
                fertiliser ? QStringLiteral("FertNutrList") : QStringLiteral("CropNutrRemoved"),
                fertiliser ? QStringLiteral("ConID") : QStringLiteral("CropID"),
                QStringLiteral("NutrientID")};
    }
    }
    // Reached only with a value outside the enum; the member is then empty.
    return {};
}

} // namespace PickItems

using namespace PickItems;

namespace {

QPushButton *Button(QWidget *Parent, const QString &Text, const char *Name)
{
    auto *b = new QPushButton(Text, Parent);
    b->setObjectName(QLatin1String(Name));
    return b;
}

// A cell without an item reads as an empty string, and so does row -1. The rest of the form relies
// on this: empty text in column 0 means that there is no item in the row.
QString CellText(const QTableWidget *Grid, int Row, int Column = 0)
{
    const QTableWidgetItem *item = Grid->item(Row, Column);
    return item ? item->text() : QString();
}

} // namespace

TfrmPickItems::TfrmPickItems(const TPickMember &Member, TDataSet *Owner, const QVariant &OwnerID, QWidget *Parent)
    : T_KeyForm(Parent), FMember(Member), FOwner(Owner), FOwnerID(OwnerID)
{
    setObjectName(Member.FormName);
    setWindowTitle(Member.Caption);
    SetHelpContext(Member.HelpContext);
    resize(640, 420);
    // Must be known before the first RefreshGrids, since the grey rows and the button states
    // depend on it.
    FVitOnly = ViticultureOnly::IsVitOnlyDataset(MultiClient::CurrentClientID);

    FHead = new QLabel(this);
    FHead->setObjectName(QStringLiteral("pnlHead"));
    QFont bold = FHead->font();
    bold.setBold(true);
    FHead->setFont(bold);
    FHead->setGeometry(0, 0, 640, 28);
    FHead->setAutoFillBackground(true);

    auto *label1 = new QLabel(QStringLiteral("&Master Selection"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(8, 34, 260, 18);
    auto *label2 = new QLabel(QStringLiteral("Chosen &Items"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    label2->setGeometry(352, 34, 260, 18);

    const auto grid = [this](const char *Name, int Left) {
        auto *g = new QTableWidget(this);
        g->setObjectName(QLatin1String(Name));
        g->setGeometry(Left, 54, 280, 310);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->verticalHeader()->hide();
        g->verticalHeader()->setDefaultSectionSize(20);
        // The user may drag columns about, but item() goes by logical column, so column 0 stays
        // the name whatever the display order.
        g->horizontalHeader()->setSectionsMovable(true);
        g->installEventFilter(this);
        return g;
    };
    FMaster = grid("grdMaster", 8);
    FSelect = grid("grdSelect", 352);
    // The buddies let the underlined letters of the labels move the focus into the grids.
    label1->setBuddy(FMaster);
    label2->setBuddy(FSelect);

    auto *pnlIncExc = new QWidget(this);
    pnlIncExc->setObjectName(QStringLiteral("pnlIncExc"));
    pnlIncExc->setGeometry(292, 110, 56, 160);
    FInclude = Button(pnlIncExc, QStringLiteral(">"), "btnInclude");
    FIncAll = Button(pnlIncExc, QStringLiteral(">>"), "btnIncAll");
    FExclude = Button(pnlIncExc, QStringLiteral("<"), "btnExclude");
    FExAll = Button(pnlIncExc, QStringLiteral("<<"), "btnExAll");
    int top = 0;
    for (QPushButton *b : {FInclude, FIncAll, FExclude, FExAll}) {
        b->setGeometry(8, top, 40, 30);
        top += 38;
    }
    FAdd = Button(this, QStringLiteral("&Add..."), "btnAdd");
    FEdit = Button(this, QStringLiteral("&Edit..."), "btnEdit");
    FEditChosen = Button(this, QStringLiteral("Edit..."), "btnEditChosen");
    FClose = Button(this, QStringLiteral("&Close"), "btnClose");
    FHelp = Button(this, QStringLiteral("&Help"), "btnHelp");
    FAdd->setGeometry(8, 374, 80, 28);
    FEdit->setGeometry(94, 374, 80, 28);
    FEditChosen->setGeometry(352, 374, 80, 28);
    FClose->setGeometry(464, 374, 80, 28);
    FHelp->setGeometry(552, 374, 80, 28);
    FClose->setDefault(true);

    connect(FInclude, &QPushButton::clicked, this, [this] { Include(); });
    connect(FIncAll, &QPushButton::clicked, this, [this] { IncludeAll(); });
    connect(FExclude, &QPushButton::clicked, this, [this] { Exclude(); });
    connect(FExAll, &QPushButton::clicked, this, [this] { ExcludeAll(); });
    connect(FAdd, &QPushButton::clicked, this, [this] { Add(); });
    connect(FEdit, &QPushButton::clicked, this, [this] { EditMaster(); });
    connect(FEditChosen, &QPushButton::clicked, this, [this] { EditChosen(); });
    connect(FClose, &QPushButton::clicked, this, [this] { done(1); });
    connect(FMaster, &QTableWidget::cellDoubleClicked, this, [this] {
        if (FInclude->isEnabled())
            Include();
    });
    connect(FSelect, &QTableWidget::cellDoubleClicked, this, [this] {
        if (FExclude->isEnabled())
            Exclude();
    });
    // For monitoring items the right-hand buttons depend on which row is current, so they follow
    // each move. For the other kinds it only matters whether the list has items, which
    // RefreshGrids already settles. The buttons exist by now, as SetButtons uses them and the
    // signal can fire while the grid is being filled.
    connect(FSelect, &QTableWidget::currentCellChanged, this, [this] {
        if (FMember.Kind == pkMonItems)
            SetButtons();
    });

    // The heading names the owner.
    QString ownerName;
    // The owner of a nutrient list may be a consumable or a crop; the key chosen in PickMember
    // tells which table holds its name. The other kinds belong to a crop.
    if (FMember.Kind == pkNutrients) {
        const bool fertiliser = FMember.OwnerKey.compare(QLatin1String("ConID"), Qt::CaseInsensitive) == 0;
        ownerName = dbUtil::GetSQLString(
            fertiliser ? QStringLiteral("Select Consumable from Consumables Where ConID=%1").arg(FOwnerID.toInt())
                       : QStringLiteral("Select CropName from CropNames Where CropID=%1").arg(FOwnerID.toInt()),
            QString(), dbUtil::CurrentDataAlias);
    } else {
        ownerName = dBLists::GetCropName(FOwnerID.toInt());
    }
    QString heading = QStringLiteral("  ") + FMember.HeadingWord;
    // A nutrient list whose owner has no name shows the heading word alone; the other kinds keep
    // the colon even then.
    if (FMember.Kind != pkNutrients || !ownerName.isEmpty())
        heading += QStringLiteral(" : ") + ownerName;
    FHead->setText(heading);

    // The crop's varieties are read once, for the guide rows that go with an excluded growth
    // stage. Monitoring items look theirs up at the time of the deletion.
    if (FMember.Kind == pkGrowthStages) {
        std::unique_ptr<TovQuery> varieties = dbUtil::OpenQuery(
            QStringLiteral("Select VarietyID from CropVarieties where CropID=%1").arg(FOwnerID.toInt()));
        for (varieties->First(); !varieties->Eof(); varieties->Next())
            FVarieties << varieties->Field(0)->AsInteger();
    }
    // The columns come before the rows: the fill methods put cells into columns that must already
    // exist.
    SetupColumns(FMaster, false);
    SetupColumns(FSelect, true);
    RefreshGrids();
}

// The order of the headers here is the order in which FillChosen and FillMaster build their cells.
// A column added or moved in one place has to follow in the others, or values land under the wrong
// heading.
void TfrmPickItems::SetupColumns(QTableWidget *Grid, bool Chosen)
{
    QStringList headers;
    if (FMember.Kind == pkHarvMonItems) {
        headers << QStringLiteral(" Item");
        if (AppContext::Current.Settings.ShowCACode)
            headers << QStringLiteral(" CA Code");
    } else {
        headers << QStringLiteral("Item") << QStringLiteral("Sht Name");
        if (Chosen && FMember.Kind == pkTargets)
            headers << QStringLiteral("Type");
        if (AppContext::Current.Settings.ShowCACode)
            headers << QStringLiteral("CA Code");
    }
    Grid->setColumnCount(int(headers.size()));
    Grid->setHorizontalHeaderLabels(headers);
    // A viewport of 50 pixels or less is not taken as a real width, and 276 stands in for it,
    // close to the grid's 280.
    const int width = Grid->viewport()->width() > 50 ? Grid->viewport()->width() : 276;
    if (headers.size() == 1) {
        Grid->setColumnWidth(0, width);
    } else if (!AppContext::Current.Settings.ShowCACode) {
        // The name takes what the other columns leave.
        int others = 0;
        // With a width of 276, the chosen targets have two further columns of 64, so the name gets
        // 276 - 128 = 148.
        for (int c = 1; c < headers.size(); ++c) {
            Grid->setColumnWidth(c, 64);
            others += 64;
        }
        Grid->setColumnWidth(0, width - others);
    } else {
        // With the CA code shown the widths are fixed and may exceed the grid: chosen targets need
        // 130 + 3 * 64 = 322 of 280 pixels, so the grid scrolls sideways.
        Grid->setColumnWidth(0, 130);
        for (int c = 1; c < headers.size(); ++c)
            Grid->setColumnWidth(c, 64);
    }
}

void TfrmPickItems::FillChosen()
{
    // The caller's dataset is reopened because the rows are written through separate queries here,
    // which it would not show by itself. Owner may be null, and the form then works from FOwnerID
    // alone.
    if (FOwner) {
        dbUtil::SafeCloseDataset(FOwner);
        dbUtil::SafeOpenDataset(FOwner);
    }
    const bool targets = FMember.Kind == pkTargets;
    ovData::Initialise();
    // The left join keeps an owner row whose master item is gone; it appears with an empty name,
    // and Removable refuses it. Table and field names are put in as text, while the owner's ID is
    // bound as a parameter.
    const auto query = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT O.%1 AS ItemID, M.%2 AS Item, M.ShortName, M.CACode%3 FROM %4 AS O LEFT JOIN "
                       "%5 AS M ON O.%1 = M.%6 WHERE O.%7 = :OwnerID")
            .arg(FMember.OwnerItemKey, FMember.MasterName, targets ? QStringLiteral(", M.ItemType") : QString(),
                 FMember.OwnerTable, FMember.MasterTable, FMember.MasterKey, FMember.OwnerKey),
        {{QStringLiteral("OwnerID"), FOwnerID.toInt()}});
    FSelect->setRowCount(0);
    for (query->First(); !query->Eof(); query->Next()) {
        const int row = FSelect->rowCount();
        FSelect->insertRow(row);
        QStringList cells{query->FieldByName(QStringLiteral("Item"))->AsString()};
        if (FMember.Kind != pkHarvMonItems)
            cells << query->FieldByName(QStringLiteral("ShortName"))->AsString();
        if (targets)
            cells << CropDataModel::PestItemTypeName(query->FieldByName(QStringLiteral("ItemType"))->AsInteger());
        if (AppContext::Current.Settings.ShowCACode)
            cells << query->FieldByName(QStringLiteral("CACode"))->AsString();
        for (int c = 0; c < cells.size(); ++c)
            FSelect->setItem(row, c, new QTableWidgetItem(cells[c]));
        // Removable reads the ID back from column 0, so it has to be stored on that cell.
        FSelect->item(row, 0)->setData(Qt::UserRole, query->FieldByName(QStringLiteral("ItemID"))->AsInteger());
    }
    // An empty list keeps one blank row. SetButtons and Removable recognise it by its empty text.
    if (FSelect->rowCount() == 0)
        FSelect->setRowCount(1);
    // Rows the user may not exclude are drawn like read-only cells.
    if (FMember.Kind == pkMonItems) {
        const QBrush grey = palette().brush(QPalette::Disabled, QPalette::Text);
        for (int r = 0; r < FSelect->rowCount(); ++r)
            if (!Removable(r))
                for (int c = 0; c < FSelect->columnCount(); ++c)
                    if (QTableWidgetItem *item = FSelect->item(r, c))
                        item->setForeground(grey);
    }
}

// Offers the master items whose names are not in the right grid, read from the grid itself and not
// from the database, so FillChosen must have run first. With A, B and C in the master and B
// chosen, A and C remain, in name order.
void TfrmPickItems::FillMaster()
{
    QStringList chosen;
    for (int r = 0; r < FSelect->rowCount(); ++r)
        chosen << CellText(FSelect, r);
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(
        QStringLiteral("SELECT %1 AS ItemID, %2 AS Item, ShortName, CACode FROM %3%4 ORDER BY %2")
            .arg(FMember.MasterKey, FMember.MasterName, FMember.MasterTable,
                 FMember.MasterFilter.isEmpty() ? QString() : QStringLiteral(" WHERE ") + FMember.MasterFilter));
    query.Open();
    FMaster->setRowCount(0);
    for (query.First(); !query.Eof(); query.Next()) {
        const QString name = query.FieldByName(QStringLiteral("Item"))->AsString();
        if (chosen.contains(name)) // exact, as the grids show the names
            continue;
        const int row = FMaster->rowCount();
        FMaster->insertRow(row);
        QStringList cells{name};
        if (FMember.Kind != pkHarvMonItems)
            cells << query.FieldByName(QStringLiteral("ShortName"))->AsString();
        if (AppContext::Current.Settings.ShowCACode)
            cells << query.FieldByName(QStringLiteral("CACode"))->AsString();
        for (int c = 0; c < cells.size(); ++c)
            FMaster->setItem(row, c, new QTableWidgetItem(cells[c]));
        FMaster->item(row, 0)->setData(Qt::UserRole, query.FieldByName(QStringLiteral("ItemID"))->AsInteger());
    }
    // When everything has been chosen, one blank row is left as the sign of an empty list.
    if (FMaster->rowCount() == 0)
        FMaster->setRowCount(1);
}

// Rebuilding a grid removes its rows and with them the current row, so the first row is selected
// again. Callers that want to stay near the old position call Reselect afterwards. The buttons
// come last because they read both the contents and the current row.
void TfrmPickItems::RefreshGrids()
{
    FillChosen();
    FillMaster();
    if (FMaster->currentRow() < 0)
        FMaster->selectRow(0);
    if (FSelect->currentRow() < 0)
        FSelect->selectRow(0);
    SetButtons();
}

// Tells whether a chosen row may be excluded or edited. Blank rows never may. Only monitoring
// items have further rules: ID 0 is fixed, and with FVitOnly negative IDs are fixed too. So -3 is
// removable in an ordinary dataset but not in a viticulture-only one, while 7 is removable in
// both.
bool TfrmPickItems::Removable(int Row) const
{
    if (Row < 0 || Row >= FSelect->rowCount() || CellText(FSelect, Row).isEmpty())
        return false;
    if (FMember.Kind != pkMonItems)
        return true;
    // The item cannot be null here, as the empty-text test above has already turned such rows
    // away.
    const int id = FSelect->item(Row, 0)->data(Qt::UserRole).toInt();
    return id != 0 && (!FVitOnly || id > 0);
}

void TfrmPickItems::SetButtons()
{
    // A blank row is added only to an empty list, so looking at the last row is enough to know
    // whether there is anything to include.
    const bool master = !CellText(FMaster, FMaster->rowCount() - 1).isEmpty();
    FInclude->setEnabled(master);
    FIncAll->setEnabled(master);
    FEdit->setEnabled(master);
    if (FMember.Kind == pkMonItems) {
        const bool removable = Removable(FSelect->currentRow());
        int dataRows = 0;
        for (int r = 0; r < FSelect->rowCount(); ++r)
            dataRows += CellText(FSelect, r).isEmpty() ? 0 : 1;
        FExclude->setEnabled(removable);
        FEditChosen->setEnabled(removable);
        // With FVitOnly, emptying the list needs at least five named rows as well as a removable
        // current row: four named rows leave the button disabled, five enable it.
        FExAll->setEnabled(removable && (!FVitOnly || dataRows > 4));
    } else {
        const bool chosen = !CellText(FSelect, FSelect->rowCount() - 1).isEmpty();
        FExclude->setEnabled(chosen);
        FExAll->setEnabled(chosen);
        FEditChosen->setEnabled(chosen);
    }
    FAdd->setEnabled(true);
}

// The button actions run through here, so that no exception leaves a Qt slot. The trap names the
// routine by form and handler, such as "frmPickMonItems.btnAddClick()". Nothing is rolled back:
// rows written before the failure stay, and the grids keep their old contents unless the action
// had reached its refresh. The buttons are set again to match whatever the grids now show.
void TfrmPickItems::Guarded(const QString &Routine, const std::function<void()> &Action)
{
    try {
        Action();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(),
                              objectName() + QLatin1Char('.') + Routine + QStringLiteral("()"));
        SetButtons();
    }
}

// The caller owns the open table. It carries the same filter as the left grid, so a name is looked
// up among the items that the grid can offer, and not among those the filter hides.
std::unique_ptr<TDataSet> TfrmPickItems::OpenMaster() const
{
    ovData::Initialise();
    auto table = std::make_unique<TovTable>();
    table->SetDatabaseName(dbUtil::CurrentDataAlias);
    table->SetTableName(FMember.MasterTable);
    if (!FMember.MasterFilter.isEmpty()) {
        table->SetFilter(FMember.MasterFilter);
        table->SetFiltered(true);
    }
    table->Open();
    return table;
}

// Compares the names exactly, case included, and takes the first match. It throws where
// IncludeItem passes over a missing name, because Exclude must not go on to delete without an ID.
int TfrmPickItems::LocateItem(const QString &Name) const
{
    std::unique_ptr<TDataSet> master = OpenMaster();
    for (master->First(); !master->Eof(); master->Next())
        if (master->FieldByName(FMember.MasterName)->AsString() == Name)
            return master->FieldByName(FMember.MasterKey)->AsInteger();
    throw Exception(QStringLiteral("Unable to locate ItemID for Item : ") + Name);
}

// Writes the link between owner and item, filling the two key fields only. It does not look for an
// existing row; Include and IncludeAll rely on the left grid never offering a name that is already
// chosen.
void TfrmPickItems::AppendOwnerRow(int ItemID)
{
    ovData::Initialise();
    TovQuery owner;
    owner.SetDatabaseName(dbUtil::CurrentDataAlias);
    // The result must be editable, as the new row is appended through the query itself.
    owner.SetRequestLive(true);
    owner.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE %2 = :OwnerID").arg(FMember.OwnerTable, FMember.OwnerKey));
    owner.ParamByName(QStringLiteral("OwnerID")).SetAsInteger(FOwnerID.toInt());
    owner.Open();
    owner.Append();
    owner.FieldByName(FMember.OwnerKey)->SetAsInteger(FOwnerID.toInt());
    owner.FieldByName(FMember.OwnerItemKey)->SetAsInteger(ItemID);
    owner.Post();
}

void TfrmPickItems::IncludeItem(const QString &Name)
{
    // A name no master row carries is passed over, as the locate finds nothing.
    std::unique_ptr<TDataSet> master = OpenMaster();
    for (master->First(); !master->Eof(); master->Next()) {
        if (master->FieldByName(FMember.MasterName)->AsString() != Name)
            continue;
        AppendOwnerRow(master->FieldByName(FMember.MasterKey)->AsInteger());
        // Set after the row is written, so a failed post does not count as a change.
        FChanged = true;
        return;
    }
}

// Call after RefreshGrids, with the row that was current before it. Row 0 needs nothing, as the
// refresh has selected it, and -1 means there was no row. Including row 2 of 5 leaves row 2, the
// item that followed; including row 4 of 5 leaves four rows, and min(4, 3) selects the last.
void TfrmPickItems::Reselect(QTableWidget *Grid, int Row)
{
    if (Row > 0)
        Grid->selectRow(std::min(Row, Grid->rowCount() - 1));
    SetButtons();
}

void TfrmPickItems::Include()
{
    Guarded(QStringLiteral("btnIncludeClick"), [this] {
        // The row is noted before the refresh, which resets the selection.
        const int row = FMaster->currentRow();
        IncludeItem(CellText(FMaster, row));
        RefreshGrids();
        Reselect(FMaster, row);
    });
}

void TfrmPickItems::IncludeAll()
{
    Guarded(QStringLiteral("btnIncAllClick"), [this] {
        // The grid is rebuilt only after the loop, so the row numbers hold while the items are
        // added one by one. The blank row of an empty list is skipped.
        for (int r = 0; r < FMaster->rowCount(); ++r)
            if (!CellText(FMaster, r).isEmpty())
                IncludeItem(CellText(FMaster, r));
        RefreshGrids();
    });
}

// Removes the guide rows that tie an excluded item to the crop's varieties, which would otherwise
// still refer to an item the crop no longer has. Growth stages are cleared from two guide tables,
// monitoring items from one; the other kinds have no guides and nothing happens.
void TfrmPickItems::DeleteGuides(int ItemID)
{
    const int owner = FOwnerID.toInt();
    if (FMember.Kind == pkGrowthStages) {
        for (const int variety : FVarieties)
            for (const char *guide : {"CropMIGSGuide", "CropLTGSGuide"})
                dbUtil::DeleteWhere(QLatin1String(guide),
                                    QStringLiteral("VarietyId = %1 AND GrowthId = %2").arg(variety).arg(ItemID));
    } else if (FMember.Kind == pkMonItems) {
        std::unique_ptr<TovQuery> varieties = dbUtil::OpenQuery(
            QStringLiteral("SELECT CropMIGSGuide.VarietyID FROM CropMIGSGuide INNER JOIN CropVarieties ON "
                           "CropMIGSGuide.VarietyID = CropVarieties.VarietyID WHERE (CropVarieties.CropID = %1) AND "
                           "(CropMIGSGuide.ItemID = %2) GROUP BY CropMIGSGuide.VarietyID, CropVarieties.CropID")
                .arg(owner)
                .arg(ItemID));
        // The varieties are gathered first, so no guide row is deleted while the result is still
        // being walked.
        QList<int> ids;
        for (varieties->First(); !varieties->Eof(); varieties->Next())
            if (!varieties->Field(0)->IsNull())
                ids << varieties->Field(0)->AsInteger();
        for (const int variety : ids)
            dbUtil::RunSQL(QStringLiteral("Delete from CropMIGSGuide WHERE (VarietyID = %1) AND (ItemID = %2)")
                               .arg(variety)
                               .arg(ItemID));
    }
}

// The counterpart of DeleteGuides for ExcludeAll. For growth stages it goes by variety alone,
// without a GrowthId, since all stages leave the crop.
void TfrmPickItems::DeleteAllGuides()
{
    if (FMember.Kind == pkGrowthStages) {
        for (const int variety : FVarieties)
            for (const char *guide : {"CropMIGSGuide", "CropLTGSGuide"})
                dbUtil::DeleteWhere(QLatin1String(guide), QStringLiteral("VarietyId = %1").arg(variety));
    } else if (FMember.Kind == pkMonItems) {
        // With FVitOnly the guides of items with ID 0 or below stay, just as ExcludeAll keeps
        // their owner rows. The two conditions have to be changed together.
        dbUtil::RunSQL(QStringLiteral("DELETE CropMIGSGuide.* FROM CropMIGSGuide INNER JOIN CropVarieties ON "
                                      "CropMIGSGuide.VarietyID = CropVarieties.VarietyID where (CropVarieties.CropId = "
                                      "%1)%2")
                           .arg(FOwnerID.toInt())
                           .arg(FVitOnly ? QStringLiteral(" and (ItemID > 0)") : QString()));
    }
}

void TfrmPickItems::Exclude()
{
    Guarded(QStringLiteral("btnExcludeClick"), [this] {
        const int row = FSelect->currentRow();
        // The item is found through its name in the master table. A name that is not there ends
        // the action with an exception before anything is deleted.
        const int item = LocateItem(CellText(FSelect, row));
        if (!Removable(row))
            return;
        dbUtil::DeleteWhere(FMember.OwnerTable, QStringLiteral("%1 = %2 AND %3 = %4")
                                                    .arg(FMember.OwnerKey)
                                                    .arg(FOwnerID.toInt())
                                                    .arg(FMember.OwnerItemKey)
                                                    .arg(item));
        // Set between the two deletions: if removing the guides fails, the owner row is already
        // gone and the caller must still hear of it.
        FChanged = true;
        DeleteGuides(item);
        RefreshGrids();
        Reselect(FSelect, row);
    });
}

void TfrmPickItems::ExcludeAll()
{
    Guarded(QStringLiteral("btnExAllClick"), [this] {
        QString condition = QStringLiteral("%1 = %2").arg(FMember.OwnerKey).arg(FOwnerID.toInt());
        // The fixed items survive: of the IDs -2, 0, 5 and 9, only 5 and 9 are deleted when
        // FVitOnly is set.
        if (FMember.Kind == pkMonItems && FVitOnly)
            condition += QStringLiteral(" AND ItemID > 0");
        dbUtil::DeleteWhere(FMember.OwnerTable, condition);
        FChanged = true;
        DeleteAllGuides();
        RefreshGrids();
    });
}

namespace {

// Opens the add dialog that belongs to the kind, on the master dataset given; true lets Add link
// the new item to the owner. Targets are added as kind 0.
bool AddItem(TPickKind Kind, TDataSet *Master)
{
    switch (Kind) {
    case pkGrowthStages:
        return MasterItemDialogs::AddGrowthStage(Master);
    case pkMonItems:
        return MasterItemDialogs::AddMonItem(Master);
    case pkHarvMonItems:
        return MasterItemDialogs::AddHarvMonItem(Master);
    case pkTargets:
        return MasterItemDialogs::AddTargetItem(Master, 0);
    case pkNutrients:
        return MasterItemDialogs::AddMasterNutrient(Master);
    }
    return false;
}

// Opens the edit dialog on the current row of Master, so the caller must have located the item
// first.
bool EditItem(TPickKind Kind, TDataSet *Master)
{
    switch (Kind) {
    case pkGrowthStages:
        return MasterItemDialogs::EditGrowthStage(Master);
    case pkMonItems:
        return MasterItemDialogs::EditMonItem(Master);
    case pkHarvMonItems:
        return MasterItemDialogs::EditHarvMonItem(Master);
    case pkTargets:
        return MasterItemDialogs::EditTargetItem(Master);
    case pkNutrients:
        return MasterItemDialogs::EditMasterNutrient(Master);
    }
    return false;
}

} // namespace

void TfrmPickItems::Add()
{
    Guarded(QStringLiteral("btnAddClick"), [this] {
        std::unique_ptr<TDataSet> master = OpenMaster();
        if (AddItem(FMember.Kind, master.get())) {
            // The key is read from the master's current row, so the add dialogs must leave the
            // dataset on the row they have just added.
            AppendOwnerRow(master->FieldByName(FMember.MasterKey)->AsInteger());
            // Unlike the form it imitates, an item added here counts as a change: the caller refreshes its
            // views and records the change from it.
            FChanged = true;
            RefreshGrids();
        }
        FMaster->setFocus();
    });
}

// Edits the item selected on the left. FChanged is left alone, since that item is not among the
// owner's rows; EditChosen does set it.
void TfrmPickItems::EditMaster()
{
    Guarded(QStringLiteral("btnEditClick"), [this] {
        const int row = FMaster->currentRow();
        std::unique_ptr<TDataSet> master = OpenMaster();
        if (!master->Locate(FMember.MasterName, CellText(FMaster, row)))
            return;
        if (EditItem(FMember.Kind, master.get())) {
            RefreshGrids();
            // The selection goes back by position, not by item. The list is sorted by name, so
            // after a rename this row may hold a different item.
            FMaster->selectRow(std::min(row, FMaster->rowCount() - 1));
        }
        FMaster->setFocus();
    });
}

void TfrmPickItems::EditChosen()
{
    Guarded(QStringLiteral("btnEditChosenClick"), [this] {
        const int row = FSelect->currentRow();
        // Repeats the test behind the button's state, so a fixed or blank row is left alone
        // however the call comes about.
        if (!Removable(row))
            return;
        std::unique_ptr<TDataSet> master = OpenMaster();
        if (!master->Locate(FMember.MasterName, CellText(FSelect, row)))
            return;
        if (EditItem(FMember.Kind, master.get())) {
            FChanged = true;
            RefreshGrids();
            FSelect->selectRow(std::min(row, FSelect->rowCount() - 1));
            // The current row may have moved since the refresh, and for monitoring items the
            // buttons depend on it.
            SetButtons();
        }
    });
}

// The space bar does what the enabled arrow button beside the grid would do. The event is consumed
// only when the item is moved; otherwise it goes on to the base form, which has its own key
// handling.
bool TfrmPickItems::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space) {
        if (Watched == FMaster && FInclude->isEnabled()) {
            Include();
            return true;
        }
        if (Watched == FSelect && FExclude->isEnabled()) {
            Exclude();
            return true;
        }
    }
    return T_KeyForm::eventFilter(Watched, Event);
}

namespace PickItems {

namespace {

// Returns whether the owner's list was changed, not how the form was closed: the changes are
// written as they are made, so there is nothing to cancel.
bool Pick(const TPickMember &Member, TDataSet *Owner, const QVariant &OwnerID)
{
    TfrmPickItems form(Member, Owner, OwnerID);
    KeyForms::ShowModal(&form);
    return form.Changed();
}

} // namespace

bool PickGrowthStages(TDataSet *Owner, const QVariant &CropID)
{
    return Pick(PickMember(pkGrowthStages), Owner, CropID);
}

bool PickMonItems(TDataSet *Owner, const QVariant &CropID)
{
    return Pick(PickMember(pkMonItems), Owner, CropID);
}

bool PickHarvMonItems(TDataSet *Owner, const QVariant &CropID)
{
    return Pick(PickMember(pkHarvMonItems), Owner, CropID);
}

bool PickTargetsList(TDataSet *Owner, const QVariant &CropID, int)
{
    return Pick(PickMember(pkTargets), Owner, CropID);
}

// OwnerTable decides whose list it is. When it is empty, the name is taken from Owner if that is a
// TTable; with a query or a null Owner it stays empty, and PickMember then assumes a crop. A
// caller that has a query on a consumable's nutrients must therefore pass the table name.
bool PickNutrients(TDataSet *Owner, const QVariant &OwnerID, const QString &OwnerTable)
{
    QString table = OwnerTable;
    if (table.isEmpty())
        if (auto *t = dynamic_cast<TTable *>(Owner))
            table = t->TableName();
    return Pick(PickMember(pkNutrients, table), Owner, OwnerID);
}

} // namespace PickItems
