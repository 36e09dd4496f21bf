/*
 * Answers whether a farm is included from an in-memory state, and rebuilds that state from the
 * Farms and FarmFilter tables. ListFilterFarms reads the tables for both the refresh and the
 * dialog, so the two agree on what is excluded. The dialog's buttons write to FarmFilter at once
 * and reread the lists, but the in-memory state stays as it was until ShowFarmFilter calls
 * RefreshFarmFilter after the dialog has closed. Code that changes exclusions through ExcludeFarm
 * alone must refresh too before IsFarmIncluded reflects it.
 */
#include "vek/shell/FarmFilter.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/NameLookups.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTableWidget>
#include <QVBoxLayout>

namespace FarmFilter {
namespace {

// The keys in Included must have the form Key() gives, or lookups miss them. Caption holds display
// text and takes no part in the test.
struct TState {
    QSet<QString> Included;
    // Bypasses the name lookup: when nothing is excluded, a name that is in no farm list passes as
    // well.
    bool AllFarms = false;
    QString Caption;
};

// The state is created at the first call, so it does not depend on the order in which static
// objects are initialised.
TState &State()
{
    static TState state;
    return state;
}

// Sorts farm -20 as if it were named "ZZZZZZ", which puts it after ordinary names. The expression
// is used both as the ItemOrder column and in ORDER BY, so the two cannot drift apart.
const QString kOrder = QStringLiteral("IIF(Farms.FarmID = -20, \"ZZZZZZ\", Farm)");

// Makes lookups independent of case and outer blanks: " North Block " is looked up as "north
// block".
QString Key(const QString &Name)
{
    return Name.trimmed().toLower();
}

// Qt labels take a single "&" as a shortcut marker, so "Smith & Son" becomes "Smith && Son" to
// show one "&".
QString Doubled(QString Text)
{
    return Text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

QString UserClause()
{
    return MultiClient::UserNameAndClause();
}

} // namespace

bool IsFarmIncluded(const QString &FarmName)
{
    return State().AllFarms || State().Included.contains(Key(FarmName));
}

QString FilterCaption()
{
    return State().Caption;
}

bool AllFarmsIncluded()
{
    return State().AllFarms;
}

// Puts back the defaults: no names, AllFarms false and an empty caption.
void ResetFarmFilter()
{
    State() = TState();
}

// Reads the excluded IDs into a set first, then walks the client's farms and keeps those on the
// side Mode asks for. The list is cleared first, so nothing from an earlier call stays in it.
int ListFilterFarms(int Mode, QList<TFilterFarm> &List)
{
    List.clear();
    QSet<int> excluded;
    {
        auto query = dbUtil::OpenQuery(
            QStringLiteral("SELECT ExcludedFarmID FROM FarmFilter WHERE ((UserName IS NULL) OR (UserName = ") +
                dbUtil::QuoteSQLString(Global::GetWindowsUserName()) + QStringLiteral("))"),
            dbUtil::ooReRaise);
        for (query->First(); !query->Eof(); query->Next())
            excluded.insert(query->Field(0)->AsInteger());
    }
    QString sql = QStringLiteral("SELECT ") + kOrder + QStringLiteral(" AS ItemOrder, FarmID, Farm FROM Farms");
    // With overhead paddocks in use, AreaInfo supplies the condition; otherwise the rows are
    // limited to the current client and farm -20 is left out.
    if (AreaInfo::OverheadPaddocksInUse)
        sql += QStringLiteral(" WHERE ") + AreaInfo::BuildClientOrOverheadsWhere(0, QStringLiteral("Farms"));
    else
        sql += QStringLiteral(" WHERE (Farms.ClientID = ") + QString::number(MultiClient::CurrentClientID) +
               QStringLiteral(") AND (Farms.FarmID <> -20) ");
    sql += QStringLiteral(" ORDER BY ") + kOrder;
    auto farms = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    int total = 0;
    for (farms->First(); !farms->Eof(); farms->Next()) {
        // Counted before the exclusion test, so callers can compare the two figures: with 5 farms
        // of which 2 are excluded, Mode 0 lists 3 and returns 5.
        ++total;
        const int id = farms->FieldByName(QStringLiteral("FarmID"))->AsInteger();
        // Mode 1 keeps a farm found in the set, and Mode 0 keeps one that is not. Any value other
        // than 1 behaves like 0.
        if (excluded.contains(id) == (Mode == 1))
            List << TFilterFarm(farms->FieldByName(QStringLiteral("Farm"))->AsString().trimmed(), id);
    }
    return total;
}

// Clears the state, rereads the farms and then tells the main window. The caption hook and the end
// of the busy cursor occur on both the normal and the failing path, so the cursor calls stay
// balanced.
void RefreshFarmFilter()
{
    Global::BeginBusyCursor();
    TState &state = State();
    state.Caption.clear();
    state.Included.clear();
    // Set before the tables are read: if the listing throws, every farm counts as included and the
    // caption stays empty.
    state.AllFarms = true;
    try {
        QList<TFilterFarm> farms;
        const int total = ListFilterFarms(0, farms);
        QStringList names;
        for (const TFilterFarm &farm : farms) {
            names << Doubled(farm.first);
            // ListFilterFarms has already trimmed the name, so lower-casing it gives the same text
            // as Key().
            state.Included.insert(farm.first.toLower());
        }
        state.Caption = names.join(QStringLiteral(" / "));
        // True when nothing was filtered out, which includes a client without farms (0 of 0).
        state.AllFarms = farms.size() == total;
        dBLists::CottonCrops = dBLists::ClientHasCottonCrops();
        // Without a main window there are no menus or panel to update, so the refresh stops at the
        // state.
        if (Global::MainForm()) {
            if (Registry::Entry<TFarmFilterHooks>().ApplyCottonMenus)
                Registry::Entry<TFarmFilterHooks>().ApplyCottonMenus();
            Global::RefreshMainPanelView(0);
        }
    } catch (...) {
        // The caption is shown on failure too, so the display matches the state that was left
        // behind; the exception then goes on to the caller.
        if (Registry::Entry<TFarmFilterHooks>().ShowFilterCaption)
            Registry::Entry<TFarmFilterHooks>().ShowFilterCaption(state.Caption);
        Global::EndBusyCursor();
        throw;
    }
    if (Registry::Entry<TFarmFilterHooks>().ShowFilterCaption)
        Registry::Entry<TFarmFilterHooks>().ShowFilterCaption(state.Caption);
    Global::EndBusyCursor();
}

void ExcludeFarm(int FarmID)
{
    // The delete goes first so that excluding the same farm again replaces the user's row and does
    // not add a second one.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM FarmFilter WHERE ExcludedFarmID = ") + QString::number(FarmID) +
                    UserClause());
    dbUtil::ExecSQL(QStringLiteral("INSERT INTO FarmFilter (UserName, ExcludedFarmID) VALUES (%1, %2)")
                        .arg(dbUtil::QuoteSQLString(Global::GetWindowsUserName()), QString::number(FarmID)));
}

void ShowFarmFilter()
{
    {
        // The block destroys the dialog before the refresh runs. The result of exec() is not
        // needed, because the buttons have already written their changes.
        TfrmFarmFilt form(Global::MainForm());
        form.Refill();
        form.exec();
    }
    RefreshFarmFilter();
}

} // namespace FarmFilter

using namespace FarmFilter;

TfrmFarmFilt::TfrmFarmFilt(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFarmFilt"));
    setWindowTitle(QStringLiteral("Farm Filter"));
    setProperty("HelpContext", 14060);
    const auto grid = [this](const char *Name) {
        auto *g = new QTableWidget(0, 1, this);
        g->setObjectName(QString::fromLatin1(Name));
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->horizontalHeader()->setStretchLastSection(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setSelectionMode(QAbstractItemView::SingleSelection);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return g;
    };
    const auto button = [this](const char *Name, const QString &Caption) {
        auto *b = new QPushButton(Caption, this);
        b->setObjectName(QString::fromLatin1(Name));
        // Keeps Enter from pressing a button, which QDialog would otherwise arrange for its push
        // buttons.
        b->setAutoDefault(false);
        return b;
    };
    grdMaster = grid("grdMaster");
    grdSelect = grid("grdSelect");
    btnInclude = button("btnInclude", QStringLiteral("Include >"));
    btnIncAll = button("btnIncAll", QStringLiteral("Include All >>"));
    btnExclude = button("btnExclude", QStringLiteral("< Exclude"));
    btnExAll = button("btnExAll", QStringLiteral("<< Exclude All"));
    btnHelp = button("btnHelp", QStringLiteral("&Help"));
    btnClose = button("btnClose", QStringLiteral("&Close"));

    auto *excludedLabel = new QLabel(QStringLiteral("Farms &Excluded"), this);
    // The buddy makes the label's shortcut letter move the focus to the grid.
    excludedLabel->setBuddy(grdMaster);
    auto *includedLabel = new QLabel(QStringLiteral("Farms &Included"), this);
    includedLabel->setBuddy(grdSelect);
    auto *left = new QVBoxLayout;
    left->addWidget(excludedLabel);
    left->addWidget(grdMaster);
    auto *middle = new QVBoxLayout;
    middle->addStretch();
    for (QPushButton *b : {btnInclude, btnIncAll, btnExclude, btnExAll})
        middle->addWidget(b);
    middle->addStretch();
    auto *right = new QVBoxLayout;
    right->addWidget(includedLabel);
    right->addWidget(grdSelect);
    auto *lists = new QHBoxLayout;
    lists->addLayout(left, 1);
    lists->addLayout(middle);
    lists->addLayout(right, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnHelp);
    bottom->addWidget(btnClose);
    auto *all = new QVBoxLayout(this);
    all->addLayout(lists);
    all->addLayout(bottom);
    resize(520, 340);

    connect(btnInclude, &QPushButton::clicked, this, [this] { IncludeSelected(); });
    connect(grdMaster, &QTableWidget::cellDoubleClicked, this, [this] { IncludeSelected(); });
    connect(btnIncAll, &QPushButton::clicked, this, [this] { IncludeAll(); });
    connect(btnExclude, &QPushButton::clicked, this, [this] { ExcludeSelected(); });
    connect(grdSelect, &QTableWidget::cellDoubleClicked, this, [this] { ExcludeSelected(); });
    connect(btnExAll, &QPushButton::clicked, this, [this] { ExcludeAll(); });
    connect(btnHelp, &QPushButton::clicked, this, [] { Global::ShowHelpContext(14060); });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
}

// Puts the names in the cells and the farm IDs in Qt::UserRole. The blank row of an empty list
// carries no ID, and Refill and SelectedID recognise it by that or by its empty text.
void TfrmFarmFilt::Fill(QTableWidget *Grid, const QList<TFilterFarm> &Farms)
{
    // One empty row when there is nothing to list.
    Grid->setRowCount(std::max<int>(1, int(Farms.size())));
    // Replaced by the first farm when there is one; the table deletes the item it held before.
    Grid->setItem(0, 0, new QTableWidgetItem(QString()));
    for (int i = 0; i < Farms.size(); ++i) {
        // Qt shows "&" as it is in a cell, so the name needs no doubling here.
        auto *item = new QTableWidgetItem(Farms[i].first);
        item->setData(Qt::UserRole, Farms[i].second);
        Grid->setItem(i, 0, item);
    }
    Grid->setCurrentCell(0, 0);
}

void TfrmFarmFilt::Refill()
{
    QList<TFilterFarm> excluded, included;
    ListFilterFarms(1, excluded);
    ListFilterFarms(0, included);
    Fill(grdMaster, excluded);
    Fill(grdSelect, included);
    // An empty first cell means the list holds only its blank row, so the buttons that would take
    // from it are disabled.
    const auto hasFirst = [](QTableWidget *Grid) { return Grid->item(0, 0) && !Grid->item(0, 0)->text().isEmpty(); };
    btnInclude->setEnabled(hasFirst(grdMaster));
    btnIncAll->setEnabled(hasFirst(grdMaster));
    btnExclude->setEnabled(hasFirst(grdSelect));
    btnExAll->setEnabled(hasFirst(grdSelect));
}

// Gives -1 for the blank row. The callers compare with exactly -1, because -20 is a real farm ID
// and must pass.
int TfrmFarmFilt::SelectedID(QTableWidget *Grid)
{
    // currentRow() is -1 when no cell is current, in which case the first row is taken.
    const QTableWidgetItem *item = Grid->item(std::max(0, Grid->currentRow()), 0);
    return item && item->data(Qt::UserRole).isValid() ? item->data(Qt::UserRole).toInt() : -1;
}

// Moves the selection to the row above the one just taken out: after row 3 of 5 has gone, row 2 is
// chosen. For row 0 the first row, already set by Fill, stays selected.
void TfrmFarmFilt::SelectAbove(QTableWidget *Grid, int Row)
{
    if (Row > 0)
        Grid->setCurrentCell(std::min(Row - 1, Grid->rowCount() - 1), 0);
}

void TfrmFarmFilt::IncludeSelected()
{
    const int id = SelectedID(grdMaster);
    if (id == -1)
        return;
    // Read before Refill, which moves the current cell back to the first row.
    const int row = grdMaster->currentRow();
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM FarmFilter WHERE ExcludedFarmID = ") + QString::number(id) +
                    MultiClient::UserNameAndClause());
    Refill();
    SelectAbove(grdMaster, row);
}

void TfrmFarmFilt::IncludeAll()
{
    // The condition 1=1 gives the appended user clause something to follow, as the farm condition
    // does elsewhere.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM FarmFilter WHERE 1=1 ") + MultiClient::UserNameAndClause());
    Refill();
}

void TfrmFarmFilt::ExcludeSelected()
{
    const int id = SelectedID(grdSelect);
    if (id == -1)
        return;
    const int row = grdSelect->currentRow();
    ExcludeFarm(id);
    Refill();
    SelectAbove(grdSelect, row);
}

// Clears the user's exclusions and then records one for each farm found.
void TfrmFarmFilt::ExcludeAll()
{
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM FarmFilter WHERE 1=1 ") + MultiClient::UserNameAndClause());
    // Uses the farms table of the open lists when there is one, opening it if needed and moving
    // its current record; otherwise the farm IDs come from a query.
    TovTable *farms = Lists ? Lists->Farms() : nullptr;
    if (farms) {
        if (!farms->Active())
            farms->Open();
        for (farms->First(); !farms->Eof(); farms->Next())
            ExcludeFarm(farms->FieldByName(QStringLiteral("FarmID"))->AsInteger());
    } else {
        auto query = dbUtil::OpenQuery(QStringLiteral("SELECT FarmID FROM Farms"), dbUtil::ooReRaise);
        for (query->First(); !query->Eof(); query->Next())
            ExcludeFarm(query->Field(0)->AsInteger());
    }
    Refill();
}
