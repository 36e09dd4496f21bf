/*
 * Keeps low and high guide values per variety, item and growth stage, and lets the user edit them
 * or copy them from another variety. Monitoring, leaf and sap guides share this code; GuideTable
 * picks the database table by kind. Missing rows are inserted first, then GuideRows reads them
 * into the grid, and a changed cell goes straight back through SetGuideValue, which updates
 * existing rows and inserts none. Filling must therefore come before loading: for monitoring
 * guides when the screen is opened, for leaf and sap guides when an item is selected.
 */
#include "vek/lists/forms/CropGuides.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace CropGuides {

namespace {

// Parameters are bound by position and as integers, so the list must follow the order in which the
// markers appear in the SQL. The query comes back open and belongs to the caller.
std::unique_ptr<TovQuery> Query(const QString &SQL, const QVariantList &Params = {})
{
    ovData::Initialise();
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(dbUtil::CurrentDataAlias);
    query->SetSQL(SQL);
    for (int i = 0; i < Params.size(); ++i)
        query->Params()[i].SetAsInteger(Params[i].toInt());
    query->Open();
    return query;
}

void Exec(const QString &SQL, const QList<QVariant> &Params)
{
    ovData::Initialise();
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(SQL);
    for (int i = 0; i < Params.size(); ++i) {
        const QVariant &v = Params[i];
        // An invalid QVariant becomes a database null. This has to be tested first, because
        // toInt() in the last branch would turn it into 0, a real guide value.
        if (v.isNull())
            query.Params()[i].Clear();
        else if (v.typeId() == QMetaType::QString)
            query.Params()[i].SetAsString(v.toString());
        else if (v.typeId() == QMetaType::Double)
            query.Params()[i].SetAsFloat(v.toDouble());
        else
            query.Params()[i].SetAsInteger(v.toInt());
    }
    query.ExecSQL();
}

bool IsTest(TGuideKind Kind)
{
    return Kind != gkMonitoring;
}

} // namespace

// Text other than LEAF or SAP, in whatever case, counts as monitoring. CopyAllClick relies on this
// when it passes a blank kind for the monitoring screen.
TGuideKind GuideKindOf(const QString &Kind)
{
    if (Kind.compare(QLatin1String("LEAF"), Qt::CaseInsensitive) == 0)
        return gkLeaf;
    if (Kind.compare(QLatin1String("SAP"), Qt::CaseInsensitive) == 0)
        return gkSap;
    return gkMonitoring;
}

// Callers insert this name into their SQL text, since a table name can't be bound as a parameter.
// It is one of three fixed names and never user input.
QString GuideTable(TGuideKind Kind)
{
    switch (Kind) {
    case gkLeaf: return QStringLiteral("CropLTGSGuide");
    case gkSap: return QStringLiteral("CropSTGSGuide");
    case gkMonitoring: break;
    }
    return QStringLiteral("CropMIGSGuide");
}

int FillMonitoringGuide(int CropID, int VarietyID)
{
    // The joins pair the crop's monitoring items with its growth stages, so 3 items and 4 stages
    // give 12 candidate rows. Items tied to a stage of their own (GrowthId not null) are left out.
    std::unique_ptr<TovQuery> wanted = Query(
        QStringLiteral("SELECT CropVarieties.CropID, CropVarieties.VarietyID, CMonItems.ItemId, GrowthStages.GrowthID "
                       "FROM (CropVarieties INNER JOIN CMonItems ON CropVarieties.CropID = CMonItems.CropID) INNER "
                       "JOIN GrowthStages ON CMonItems.CropID = GrowthStages.CropID WHERE ((CropVarieties.CropID="
                       ":pCropID) AND (CropVarieties.VarietyID=:pVarietyID) AND (CMonItems.GrowthId is null))"),
        {CropID, VarietyID});
    int made = 0;
    for (wanted->First(); !wanted->Eof(); wanted->Next()) {
        const int item = wanted->FieldByName(QStringLiteral("ItemId"))->AsInteger();
        const int stage = wanted->FieldByName(QStringLiteral("GrowthID"))->AsInteger();
        // Rows that exist already are skipped, so values entered earlier survive and opening the
        // screen again adds just what is new, such as a stage added to the crop since.
        if (dbUtil::RecordExists(QStringLiteral("CropMIGSGuide"),
                                 {QStringLiteral("VarietyID"), QStringLiteral("ItemId"), QStringLiteral("GrowthId")},
                                 {VarietyID, item, stage}))
            continue;
        Exec(QStringLiteral("INSERT INTO CropMIGSGuide (VarietyID, ItemId, GrowthID) VALUES (:V, :I, :G)"),
             {VarietyID, item, stage});
        ++made;
    }
    return made;
}

// Does for one leaf or sap item what FillMonitoringGuide does for a crop's whole item list: one
// row per growth stage of the crop, existing rows left alone. With 5 stages and 2 rows present it
// inserts 3 and returns 3. LongName is stored in the new rows.
int FillTestGuide(TGuideKind Kind, int CropID, int VarietyID, int ItemID, const QString &LongName)
{
    const QString table = GuideTable(Kind);
    std::unique_ptr<TovQuery> stages =
        Query(QStringLiteral("SELECT CropID, GrowthId FROM GrowthStages WHERE CropID=:C"), {CropID});
    int made = 0;
    for (stages->First(); !stages->Eof(); stages->Next()) {
        const int stage = stages->FieldByName(QStringLiteral("GrowthId"))->AsInteger();
        std::unique_ptr<TovQuery> count = Query(
            QStringLiteral("Select Count(*) from %1 where VarietyID =:V and ItemID=:I and GrowthId=:G").arg(table),
            {VarietyID, ItemID, stage});
        if (count->Field(0)->AsInteger() > 0)
            continue;
        Exec(QStringLiteral("INSERT INTO %1 (VarietyID, LongName, ItemID, GrowthID) VALUES (:V, :N, :I, :G)").arg(table),
             {VarietyID, LongName, ItemID, stage});
        ++made;
    }
    return made;
}

QList<TGuideItem> MonitoringItems(int CropID, int VarietyID)
{
    // Uses the same GrowthID Is Null filter as FillMonitoringGuide. If the two differed, the
    // screen could offer an item for which no rows had been made.
    std::unique_ptr<TovQuery> items = Query(
        QStringLiteral("SELECT CMonItems.CropID, CropVarieties.VarietyID, CMonItems.ItemId, CMonItemsMaster.Item,"
                       "CMonItems.URI FROM (CMonItems INNER JOIN CMonItemsMaster ON CMonItems.ItemId = "
                       "CMonItemsMaster.ItemID) INNER JOIN CropVarieties ON CMonItems.CropID = CropVarieties.CropID "
                       "WHERE (((CMonItems.CropID)=:pCropId) AND ((CropVarieties.VarietyID)=:pVarietyId) AND "
                       "((CMonItems.GrowthID) Is Null)) ORDER BY CMonItemsMaster.Item;"),
        {CropID, VarietyID});
    QList<TGuideItem> list;
    for (items->First(); !items->Eof(); items->Next())
        list << TGuideItem{items->FieldByName(QStringLiteral("ItemId"))->AsInteger(),
                           items->FieldByName(QStringLiteral("Item"))->AsString().trimmed()};
    return list;
}

QList<TGuideRow> GuideRows(TGuideKind Kind, int VarietyID, int ItemID)
{
    // The left join keeps guide rows whose stage is no longer in GrowthStagesMaster. MasterID is
    // selected separately because G.GrowthID comes from the guide itself and can't show that the
    // master row is absent.
    std::unique_ptr<TovQuery> rows =
        Query(QStringLiteral("SELECT G.GrowthID, M.Stage, G.LowValue, G.HighValue, M.GrowthID AS MasterID FROM %1 AS G "
                             "LEFT JOIN GrowthStagesMaster AS M ON G.GrowthID = M.GrowthID WHERE (G.VarietyID = :V) "
                             "AND (G.ItemID = :I)%2")
                  .arg(GuideTable(Kind), IsTest(Kind) ? QStringLiteral(" ORDER BY G.GrowthID") : QString()),
              {VarietyID, ItemID});
    QList<TGuideRow> list;
    for (rows->First(); !rows->Eof(); rows->Next()) {
        TGuideRow row;
        row.GrowthID = rows->FieldByName(QStringLiteral("GrowthID"))->AsInteger();
        row.Stage = rows->FieldByName(QStringLiteral("MasterID"))->IsNull()
                        ? QStringLiteral("** Unavailable **")
                        : rows->FieldByName(QStringLiteral("Stage"))->AsString();
        TField *low = rows->FieldByName(QStringLiteral("LowValue"));
        TField *high = rows->FieldByName(QStringLiteral("HighValue"));
        // Null stays an invalid QVariant, so a guide without a value remains distinct from one set
        // to 0.
        row.Low = low->IsNull() ? QVariant() : QVariant(low->AsFloat());
        row.High = high->IsNull() ? QVariant() : QVariant(high->AsFloat());
        list << row;
    }
    return list;
}

// Writes one limit of one row; a null Value clears it. The row must exist already, because an
// UPDATE that matches nothing changes nothing.
void SetGuideValue(TGuideKind Kind, int VarietyID, int ItemID, int GrowthID, bool High, const QVariant &Value)
{
    Exec(QStringLiteral("UPDATE %1 SET %2 = :Value WHERE VarietyID = :V AND ItemID = :I AND GrowthID = :G")
             .arg(GuideTable(Kind), High ? QStringLiteral("HighValue") : QStringLiteral("LowValue")),
         {Value.isNull() ? QVariant() : QVariant(Value.toDouble()), VarietyID, ItemID, GrowthID});
}

// Copies the guides of all the source variety's items, not just the item on screen. Rows the
// target shares with the source by item and stage are overwritten, rows it lacks are inserted, and
// rows found just in the target stay. If the source has stages 1 and 2 for an item and the target
// has 2 and 3, then 1 is added, 2 replaced and 3 kept.
void CopyGuides(TGuideKind Kind, int SourceVarietyID, int TargetVarietyID)
{
    const QString table = GuideTable(Kind);
    std::unique_ptr<TovQuery> source = Query(
        QStringLiteral("SELECT GrowthId, ItemID, HighValue, LowValue%1 FROM %2 WHERE VarietyID = :V")
            .arg(IsTest(Kind) ? QStringLiteral(", LongName") : QString(), table),
        {SourceVarietyID});
    for (source->First(); !source->Eof(); source->Next()) {
        const int stage = source->FieldByName(QStringLiteral("GrowthId"))->AsInteger();
        const int item = source->FieldByName(QStringLiteral("ItemID"))->AsInteger();
        // Reads from the row source stands on, so it must be called before Next(). A null in the
        // source is passed on as null and clears the target's value.
        const auto value = [&](const char *Field) {
            TField *f = source->FieldByName(QLatin1String(Field));
            return f->IsNull() ? QVariant() : QVariant(f->AsFloat());
        };
        if (dbUtil::RecordExists(table, {QStringLiteral("VarietyID"), QStringLiteral("ItemID"), QStringLiteral("GrowthId")},
                                 {TargetVarietyID, item, stage})) {
            Exec(QStringLiteral("UPDATE %1 SET HighValue = :H, LowValue = :L WHERE VarietyID = :V AND ItemID = :I AND "
                                "GrowthID = :G")
                     .arg(table),
                 {value("HighValue"), value("LowValue"), TargetVarietyID, item, stage});
        } else if (IsTest(Kind)) {
            // Leaf and sap rows also carry LongName, which the monitoring table isn't asked for;
            // hence the separate INSERT below.
            Exec(QStringLiteral("INSERT INTO %1 (VarietyID, GrowthID, ItemID, HighValue, LowValue, LongName) VALUES "
                                "(:V, :G, :I, :H, :L, :N)")
                     .arg(table),
                 {TargetVarietyID, stage, item, value("HighValue"), value("LowValue"),
                  source->FieldByName(QStringLiteral("LongName"))->AsString()});
        } else {
            Exec(QStringLiteral("INSERT INTO %1 (VarietyID, GrowthID, ItemID, HighValue, LowValue) VALUES (:V, :G, :I, "
                                ":H, :L)")
                     .arg(table),
                 {TargetVarietyID, stage, item, value("HighValue"), value("LowValue")});
        }
    }
}

QList<TGuideItem> GuideSourceVarieties(TGuideKind Kind, int CropID)
{
    const QString table = GuideTable(Kind);
    // The inner join limits the list to varieties that have guide rows of this kind, and Distinct
    // reduces a variety with many rows to one entry.
    std::unique_ptr<TovQuery> query =
        Query(QStringLiteral("SELECT Distinct CropVarieties.Variety, CropVarieties.VarietyID, CropVarieties.CropID FROM "
                             "CropVarieties INNER JOIN %1 ON CropVarieties.VarietyID = %1.VarietyID Where CropID = :C")
                  .arg(table),
              {CropID});
    QList<TGuideItem> list;
    // TGuideItem is reused here with the VarietyID in its ItemID member, so what
    // TCopyGuidesForm::Chosen returns is a variety.
    for (query->First(); !query->Eof(); query->Next())
        list << TGuideItem{query->FieldByName(QStringLiteral("VarietyID"))->AsInteger(),
                           query->FieldByName(QStringLiteral("Variety"))->AsString()};
    return list;
}

int SelectGuideSourceVariety(const QString &Kind, int CropID)
{
    const QList<TGuideItem> varieties = GuideSourceVarieties(GuideKindOf(Kind), CropID);
    // Built before the list is checked because the message below borrows its window title.
    TCopyGuidesForm form(varieties);
    if (varieties.isEmpty()) {
        VekMessage::ShowMessageBox(form.windowTitle(), QStringLiteral("Please Note"),
                                   QStringLiteral("Sorry... No guides have been set up for the crop type"),
                                   VekMessage::mkNote, VekMessage::taCenter);
        return -1;
    }
    // 1 is the result the OK button gives to done(). Cancel, closing the window and OK without a
    // selection all end in -1 for the caller.
    if (KeyForms::ShowModal(&form) != 1)
        return -1;
    return form.Chosen();
}

void ShowCropMIGSGuide(TDataSet *Driver)
{
    const int crop = Driver->FieldByName(QStringLiteral("CropId"))->AsInteger();
    const int variety = Driver->FieldByName(QStringLiteral("VarietyId"))->AsInteger();
    // Has to run before the form is built, as the form's constructor already loads the first
    // item's rows.
    FillMonitoringGuide(crop, variety);
    TfrmCropGuide form(gkMonitoring, crop, variety, MonitoringItems(crop, variety));
    KeyForms::ShowModal(&form);
}

void ShowCropLTGSGuide(TDataSet *Driver, const QString &Kind)
{
    QList<TGuideItem> items;
    int crop = 0;
    int variety = 0;
    // Walks the whole dataset for its items, while crop and variety are taken from the last row
    // read; the rows are therefore expected to belong to one variety. An empty dataset gives a
    // form without items, whose grid stays empty.
    for (Driver->First(); !Driver->Eof(); Driver->Next()) {
        items << TGuideItem{Driver->FieldByName(QStringLiteral("ID"))->AsInteger(),
                            Driver->FieldByName(QStringLiteral("LongName"))->AsString().trimmed()};
        crop = Driver->FieldByName(QStringLiteral("CropId"))->AsInteger();
        variety = Driver->FieldByName(QStringLiteral("VarietyId"))->AsInteger();
    }
    // The loop leaves the dataset past its end, so it is put back on a row for whoever uses it
    // next.
    Driver->First();
    TfrmCropGuide form(GuideKindOf(Kind), crop, variety, items);
    KeyForms::ShowModal(&form);
}

} // namespace CropGuides

using namespace CropGuides;

TfrmCropGuide::TfrmCropGuide(TGuideKind Kind, int CropID, int VarietyID, const QList<TGuideItem> &Items,
                             QWidget *Parent)
    : T_KeyForm(Parent), FKind(Kind), FCropID(CropID), FVarietyID(VarietyID), FItemList(Items)
{
    const bool test = Kind != gkMonitoring;
    setObjectName(test ? QStringLiteral("frmCropLTGSGuide") : QStringLiteral("frmCropMIGSGuide"));
    SetHelpContext(test ? 15072 : 15071);
    setWindowTitle(test ? (Kind == gkLeaf ? QStringLiteral("Leaf") : QStringLiteral("Sap")) +
                              QStringLiteral(" Test Item Growth Stage Guides")
                        : QStringLiteral("Monitoring Item Growth Stage Guides"));
    resize(460, 380);
    auto *layout = new QVBoxLayout(this);
    FItems = new QComboBox(this);
    FItems->setObjectName(test ? QStringLiteral("cbxLeafItems") : QStringLiteral("cbxMonItems"));
    layout->addWidget(FItems);
    FGrid = new QTableWidget(0, 3, this);
    FGrid->setObjectName(QStringLiteral("grdData"));
    FGrid->setHorizontalHeaderLabels({QStringLiteral("Stage"), QStringLiteral("Low Value"), QStringLiteral("High Value")});
    FGrid->verticalHeader()->hide();
    FGrid->setColumnWidth(0, 41 * 7);
    FGrid->setColumnWidth(1, 15 * 5);
    FGrid->setColumnWidth(2, 15 * 5);
    layout->addWidget(FGrid);
    auto *buttons = new QHBoxLayout;
    FCopy = new QPushButton(QStringLiteral("Copy All Item Guides..."), this);
    FCopy->setObjectName(QStringLiteral("Button1"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    close->setObjectName(QStringLiteral("btClose"));
    auto *help = new QPushButton(QStringLiteral("&Help"), this);
    help->setObjectName(QStringLiteral("btnHelp"));
    buttons->addWidget(FCopy);
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addWidget(help);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, [this] { done(1); });
    connect(FCopy, &QPushButton::clicked, this, [this] { CopyAllClick(); });

    // Filled before the signal is connected: the first addItem moves the current index from -1 to
    // 0 and would otherwise call SelectItem in the middle of construction. The explicit
    // SelectItem(0) at the end does the first load.
    for (const TGuideItem &item : FItemList)
        FItems->addItem(item.Name, item.ItemID);
    // A single item offers no list to drop down.
    FItems->setEnabled(FItemList.size() > 1);
    connect(FItems, &QComboBox::currentIndexChanged, this, [this](int Index) { SelectItem(Index); });
    // The user types values into the rows the screen made; a value is saved as soon as it is entered.
    connect(FGrid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *Cell) {
        // LoadRows fills cells through the same signal, and without this test loading would write
        // the values straight back to the database.
        if (FLoading || Cell->column() == 0)
            return;
        try {
            const QString text = Cell->text().trimmed();
            bool ok = false;
            const double value = text.toDouble(&ok);
            SetGuideValue(FKind, FVarietyID, FItemID, Cell->data(Qt::UserRole).toInt(), Cell->column() == 2,
                          text.isEmpty() || !ok ? QVariant() : QVariant(value));
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".grdDataExit()"));
        }
    });
    if (!FItemList.isEmpty())
        SelectItem(0);
}

void TfrmCropGuide::SelectItem(int Index)
{
    // A combo box reports -1 when nothing is selected, which must not be used as a list index.
    if (Index < 0 || Index >= FItemList.size())
        return;
    try {
        FItemID = FItemList[Index].ItemID;
        // Leaf and sap rows are made when their item is chosen; the monitoring rows were made for
        // the whole item list in ShowCropMIGSGuide.
        if (FKind != gkMonitoring)
            FillTestGuide(FKind, FCropID, FVarietyID, FItemID, FItemList[Index].Name);
        // Setting the index fires currentIndexChanged and enters SelectItem again. The comparison
        // ends that: in the inner call the index already matches.
        if (FItems->currentIndex() != Index)
            FItems->setCurrentIndex(Index);
        LoadRows();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".SelectItem()"));
    }
}

void TfrmCropGuide::LoadRows()
{
    // Set before cells are placed and reset after the last one, since setItem raises itemChanged.
    FLoading = true;
    FGrid->setRowCount(0);
    for (const TGuideRow &row : GuideRows(FKind, FVarietyID, FItemID)) {
        const int r = FGrid->rowCount();
        FGrid->insertRow(r);
        auto *stage = new QTableWidgetItem(row.Stage);
        stage->setFlags(stage->flags() & ~Qt::ItemIsEditable);
        FGrid->setItem(r, 0, stage);
        // The order here must match the column headings: low goes to column 1 and high to column
        // 2, which the save handler tells apart by Cell->column() == 2.
        const QVariant values[] = {row.Low, row.High};
        for (int c = 0; c < 2; ++c) {
            // QString::number shows six significant digits, so 12.34567 appears as 12.3457. The
            // stored value keeps its digits until the cell is changed.
            auto *cell = new QTableWidgetItem(values[c].isNull() ? QString() : QString::number(values[c].toDouble()));
            // The cell carries its growth stage, as the save handler has no other link from a cell
            // to its database row.
            cell->setData(Qt::UserRole, row.GrowthID);
            FGrid->setItem(r, c + 1, cell);
        }
    }
    FLoading = false;
}

void TfrmCropGuide::CopyAllClick()
{
    try {
        const int source = SelectGuideSourceVariety(
            FKind == gkLeaf ? QStringLiteral("LEAF") : FKind == gkSap ? QStringLiteral("SAP") : QString(), FCropID);
        if (source < 0)
            return;
        // The window is disabled during the copy so that no cell can be edited or item chosen
        // meanwhile. The catch block enables it again, or a failed copy would leave it locked.
        setEnabled(false);
        CopyGuides(FKind, source, FVarietyID);
        setEnabled(true);
        // The copy changed the database and not the grid, so the rows of the current item are read
        // again.
        LoadRows();
    } catch (...) {
        setEnabled(true);
        Errors::ShowErrorTrap(std::current_exception(), objectName() + QStringLiteral(".Button1Click()"));
    }
}

TCopyGuidesForm::TCopyGuidesForm(const QList<TGuideItem> &Varieties, QWidget *Parent)
    : QDialog(Parent), FVarieties(Varieties)
{
    setObjectName(QStringLiteral("CopyGuidesForm"));
    setWindowTitle(QStringLiteral("Copy Guides "));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Select Variety to Copy Test Guides"), this));
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("VarList"));
    // Names are added in the order of FVarieties and must stay so, because Chosen uses the list
    // row as an index into it.
    for (const TGuideItem &v : Varieties)
        FList->addItem(v.Name);
    layout->addWidget(FList);
    auto *buttons = new QHBoxLayout;
    FOk = new QPushButton(QStringLiteral("&OK"), this);
    FOk->setObjectName(QStringLiteral("btnOk"));
    auto *cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("btnClose"));
    buttons->addStretch();
    buttons->addWidget(FOk);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(FOk, &QPushButton::clicked, this, [this] { done(1); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(2); });
}

int TCopyGuidesForm::Chosen() const
{
    const int row = FList->currentRow();
    // The current row alone isn't enough: in Qt an item can be current without being selected, and
    // that counts as no choice, -1.
    return row >= 0 && row < FVarieties.size() && FList->currentItem() && FList->currentItem()->isSelected()
               ? FVarieties[row].ItemID
               : -1;
}
