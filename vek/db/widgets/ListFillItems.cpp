// The master-list fillers whose SQL depends on more than an option bit or two: actives, management-group years,
// monitoring and test items, livestock contacts, projects, veterinary treatments and feeds.
#include "platform/rtl/Classes.h"
#include "vek/db/Context.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/db/widgets/ListMappedCombo.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"

#include <QComboBox>
#include <QListWidget>

#include <cmath>

using dbUtil::InsertSQLWhere;

namespace {

QString Num(int n)
{
    return QString::number(n);
}

// Whatever work throws ends here and goes to ShowErrorTrap under the routine's name, so the caller
// returns normally and gets no sign of the failure. A control that was part filled at that moment
// keeps the rows it has.
template <typename F> void Trapped(const QString &routine, F &&work)
{
    try {
        work();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), routine);
    }
}

// The clients of the current user's report filter, for an IN condition.
QString ReportFilterClients()
{
    // The text brings its own parentheses and goes straight after IN. The database works out the
    // clients when the statement runs, so no client list is built here. For user 7 the condition
    // ends in WHERE UserID = 7).
    return QStringLiteral("(SELECT DISTINCT ClientID FROM rptFarmFilter WHERE UserID = ") + Num(AppContext::UserID()) +
           QStringLiteral(")");
}

// Puts Text with ID first in a filled list: combos and list boxes unsorted, a mapped combo as a mapped item.
void InsertFirstItem(QObject *control, const QString &text, int id)
{
    if (auto *mapped = qobject_cast<TwwDBComboBox *>(control)) {
        if (mapped->MapList()) {
            // A mapped item holds the shown text and its ID in one string split by a tab, such as
            // All Projects, tab, -999. ApplyList follows because the item was put into the list
            // directly.
            mapped->insertItem(0, text + QLatin1Char('\t') + Num(id));
            mapped->ApplyList();
        } else {
            // Without a map list the text stands alone and the ID is attached to item 0 as its
            // object, as for a plain combo.
            mapped->insertItem(0, text);
            Global::SetItemObject(mapped, 0, Global::IDSlot(id));
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->insertItem(0, text);
        Global::SetItemObject(combo, 0, Global::IDSlot(id));
    } else if (auto *list = qobject_cast<QListWidget *>(control)) {
        // Sorting goes off before the insert. A sorted list would move the new item to its place
        // in the order, and item(0) below could then be another row that would get this ID. It
        // stays off afterwards.
        list->setSortingEnabled(false);
        list->insertItem(0, text);
        Global::SetItemObject(list->item(0), Global::IDSlot(id));
    }
}

// The test tables of the test kinds, by kind bit.
struct TTestKind {
    // Position of the kind's bit in the Kinds argument of FillTestItems, tested as 1 << Bit, so 4
    // stands for the mask 16.
    int Bit;
    // Prefix of the kind's table names: Leaf leads to LeafTest, LeafRecsDet and LeafRecs.
    const char *Name;
};
// Bit 3 has no entry because FillTestItems handles it on its own before it reaches this table.
// Bits 8 to 10 choose the source there, so a new kind must not use them.
constexpr TTestKind TestKinds[] = {{0, "Leaf"}, {1, "Soil"}, {2, "Sap"},   {4, "Water"},
                                   {5, "Bud"},  {6, "Virus"}, {7, "Salt"}};

// Fills a list box or a mapped combo with the consumables of a dataset (Consumable / ConID).
void FillConsumables(QObject *control, TDataSet *ds, bool inUseOnly)
{
    // The control has to be one of these two types. Anything else, null included, raises EBadParam
    // before a list is cleared or a row is read.
    auto *list = qobject_cast<QListWidget *>(control);
    auto *mapped = qobject_cast<TwwDBComboBox *>(control);
    if (!list && !mapped)
        throw EBadParam(QString());
    Global::ClearList(control, false, false);
    // Map mode is set before the first row, since the rows are added below as text and ID split by
    // a tab.
    if (mapped)
        mapped->SetMapList(true);
    // FindField is used so that a query without this column can still fill the list. With
    // inUseOnly set, a missing column counts as not in use and every row is left out.
    TField *inUse = ds->FindField(QStringLiteral("CurrentlyInUse"));
    if (list)
        list->setUpdatesEnabled(false);
    for (ds->First(); ds->Active() && !ds->Eof(); ds->Next()) {
        if (inUseOnly && !(inUse && inUse->AsBoolean()))
            continue;
        const QString name = ds->FieldByName(QStringLiteral("Consumable"))->AsString();
        const int id = ds->FieldByName(QStringLiteral("ConID"))->AsInteger();
        // A QListWidgetItem built with the list as parent adds itself to it, so only the ID
        // remains to be attached.
        if (list)
            Global::SetItemObject(new QListWidgetItem(name, list), Global::IDSlot(id));
        else
            mapped->AddItem(name + QLatin1Char('\t') + Num(id));
    }
    if (list)
        list->setUpdatesEnabled(true);
    // The combo takes over its mapped items in one go, after the last row.
    if (mapped)
        mapped->ApplyList();
}

// The livestock browse module's query when it has its SQL, else the consumables of that type.
void FillLivestockConsumables(QObject *control, bool inUseOnly, const QString &queryName, int type, bool reopenItself)
{
    // Without a livestock browse module browse stays null, and the SQL built from type below is
    // used.
    TovQuery *browse = LSBrowse ? LSBrowse->Query(queryName) : nullptr;
    // With reopenItself the module's own query is closed and opened again, so the list shows fresh
    // rows. It is left open, and the cursor stands at the end after the fill.
    if (browse && !browse->SQLText().trimmed().isEmpty() && reopenItself) {
        dbUtil::SafeCloseDataset(browse);
        dbUtil::SafeOpenDataset(browse, dbUtil::ooReRaise);
        FillConsumables(control, browse, inUseOnly);
        return;
    }
    // Here the module's query lends at most its SQL text. Its dataset is neither opened nor moved,
    // and type matters only when there is no such text.
    const QString sql = browse && !browse->SQLText().trimmed().isEmpty()
                            ? browse->SQLText()
                            : QStringLiteral("SELECT Consumable, ConID, CurrentlyInUse FROM Consumables WHERE (Type = ") +
                                  Num(type) + QStringLiteral(") ORDER BY Consumable");
    // The fetched query is not owned here but given back through ClearSQL, which therefore runs on
    // both ways out: after the fill, and in the handler before the exception goes on.
    TovQuery *q = dbUtil::FetchSQL(sql, dbUtil::ooReRaise);
    try {
        FillConsumables(control, q, inUseOnly);
    } catch (...) {
        dbUtil::ClearSQL();
        throw;
    }
    dbUtil::ClearSQL();
}

} // namespace

namespace dBLists {

// Bit 0 of Options opens the query through OpenClientsAndBudgetsQuery instead of OpenQuery; SQL
// and mapping are the same for both. The query is owned here and freed on return, after FillObject
// has read it.
void FillActives(TwwDBComboBox *Combo, int Options)
{
    const QString sql = QStringLiteral("SELECT DISTINCT ActiveID, Active FROM Actives ORDER BY Active");
    std::unique_ptr<TovQuery> q = (Options & 1) ? dbUtil::OpenClientsAndBudgetsQuery(sql) : dbUtil::OpenQuery(sql);
    FillObject(Combo, q.get(), QStringLiteral("Active"), QStringLiteral("ActiveID"), foMapped);
}

void FillPdkGroupYears(QComboBox *Combo)
{
    // The query goes to FillObject without being opened here and lives only for this call. GROUP
    // BY gives each year of the current client once, newest first, and the empty ID field name
    // means the items are plain years.
    TovQuery years;
    years.SetDatabaseName(dbUtil::CurrentDataAlias);
    years.SetSQL(QStringLiteral("SELECT PdkGroups.Year FROM PdkGroups WHERE (PdkGroups.ClientID = ") +
                 Num(AppContext::CurrentClientID) +
                 QStringLiteral(") GROUP BY PdkGroups.Year ORDER BY Year DESC"));
    FillObject(Combo, &years, QStringLiteral("Year"), QString(), 0);
}

// Bit 0 of Options asks for items in use, bit 1 for a mapped fill. Kinds 1, 2 and 4 have their own
// sources; any other kind reads CMonItemsMaster. CropID matters only together with bit 0, and -1
// means no crop restriction.
void FillMonitoringItems(TListTarget Control, int Kind, int CropID, int Options)
{
    const bool inUse = Options & 1;
    QString sql;
    QString display = QStringLiteral("ItemName");
    switch (Kind) {
    case 1:
        sql = QStringLiteral("SELECT ItemID, ItemName FROM TargetsList WHERE (ItemType = 2)");
        break;
    case 2:
        // Only a given crop with bit 0 set reads CropPestItems. Its Item column is renamed to
        // ItemName there, because the sort and the display field below rely on that name.
        if (!inUse)
            sql = QStringLiteral("SELECT ItemID, ItemName FROM targetslist WHERE (ItemType = 1)");
        else if (CropID == -1)
            sql = QStringLiteral("SELECT ItemID, ItemName FROM TargetsList WHERE (ItemType = 1)");
        else
            sql = QStringLiteral("SELECT  ItemID, Item AS [ItemName] FROM CropPestItems WHERE (CropID = ") + Num(CropID) +
                  QStringLiteral(" )");
        break;
    case 4:
        sql = QStringLiteral("SELECT ItemID, ItemName FROM ContaminantsView");
        break;
    default: {
        display = QStringLiteral("Item");
        // The sign of ItemID splits the master table: kind 3 takes the negative IDs, the other
        // kinds here the positive ones, and 0 belongs to neither. The text also closes the
        // parenthesis that the statements below leave open.
        const QString sign = Kind == 3 ? QStringLiteral(" < 0)") : QStringLiteral(" > 0)");
        if (inUse) {
            // The inner join keeps only master items that have a row in CMonItems, and DISTINCT
            // folds an item with several such rows into one.
            sql = QStringLiteral("SELECT DISTINCT CMonItemsMaster.ItemID, CMonItemsMaster.Item FROM CMonItems INNER JOIN "
                                 "CMonItemsMaster ON CMonItems.ItemID = CMonItemsMaster.ItemID WHERE "
                                 "(CMonItemsMaster.ItemID") +
                  sign;
            if (CropID != -1)
                sql += QStringLiteral(" AND (CropID = ") + Num(CropID) + QStringLiteral(")");
        } else {
            sql = QStringLiteral("SELECT ItemID, Item FROM CMonItemsMaster WHERE (ItemID") + sign;
        }
        break;
    }
    }
    // The sort is added once for all kinds. So no branch above may end in an ORDER BY, and display
    // must name a column that its SELECT returns.
    sql += QStringLiteral(" ORDER BY ") + display;
    FillObjectFromSQLEx(Control, sql, display, QStringLiteral("ItemID"), (Options & 2) ? foMapped : 0);
}

// Kinds packs two choices: the low byte says which tests, bits 8 to 10 where they come from. With
// UseMultiClient, 0x203 means leaf and soil tests (bits 0 and 1) that occur in the current
// client's records (0x200).
void FillTestItems(TListTarget Control, int Kinds)
{
    // The nutrient list overrides the rest: other kind bits and the source are ignored, and no ID
    // field is passed.
    if (Kinds & 8) {
        FillObjectFromSQLEx(Control,
                            QStringLiteral("SELECT Nutrient, UserPick FROM MasterNutrients WHERE (UserPick > 0) ORDER "
                                           "BY UserPick"),
                            QStringLiteral("Nutrient"), QString(), foMapped);
        return;
    }
    // 0x100 takes the clients of the report filter, 0x200 the current client and 0x400 the tests
    // with a UserPick. Without UseMultiClient the caller's choice is replaced by 0x400, so a
    // missing source raises an error only when that flag is set.
    int source = Kinds & 0x700;
    if (!Version::Flags().UseMultiClient)
        source = 0x400;
    else if (source == 0)
        throw EBadParam(QStringLiteral("Lists.FillTestItems() - no test source chosen!?"));
    // A report filter that holds no business unit for the user (one business, never filtered) stands for the open
    // client: the items its records use are listed, not none.
    if ((source & 0x100) &&
        dbUtil::GetSQLInteger(QStringLiteral("SELECT Count(*) FROM rptFarmFilter WHERE UserID = ") +
                              Num(AppContext::UserID())) <= 0)
        source = 0x200;
    QStringList parts;
    for (const TTestKind &kind : TestKinds) {
        if (!(Kinds & (1 << kind.Bit)))
            continue;
        const QString t = QString::fromLatin1(kind.Name);
        // If several source bits are set, 0x100 wins over 0x200, and both win over 0x400. The
        // condition becomes either IN with the filter subquery or, for client 12, = 12.
        if (source & 0x300) {
            const QString clients = (source & 0x100) ? QStringLiteral("IN ") + ReportFilterClients()
                                                     : QStringLiteral("= ") + Num(AppContext::CurrentClientID);
            // The joins go from test to record detail to record, so a test is listed only if a job
            // of the chosen clients used it. DISTINCT removes the repeats from many jobs.
            parts << QStringLiteral("SELECT DISTINCT %1Test.ID, %1Test.LongName FROM (%1Test INNER JOIN %1RecsDet ON "
                                    "%1Test.ID = %1RecsDet.ID) INNER JOIN %1Recs ON %1RecsDet.JobNo = "
                                    "%1Recs.JobNo WHERE (%1Recs.ClientID %2)")
                         .arg(t, clients);
        } else {
            // UserPick is selected although it is not shown, because a UNION can be sorted only by
            // columns it returns.
            parts << QStringLiteral("SELECT LongName, ID, UserPick FROM %1Test WHERE (UserPick > 0)").arg(t);
        }
    }
    // With no parts the statement would be a bare ORDER BY, so the target is emptied instead. It
    // is either a List or a Control, and each is cleared in its own way.
    if (parts.isEmpty()) {
        // No test kind: an empty list.
        if (Control.List)
            Control.List->Clear();
        else
            Global::ClearList(Control.Control, false, false);
        return;
    }
    // One ORDER BY after the last part sorts the whole union. The column has to match the branch
    // taken above, since the client statements do not return UserPick.
    const QString order = (source & 0x300) ? QStringLiteral(" ORDER BY LongName") : QStringLiteral(" ORDER BY UserPick");
    FillObjectFromSQLEx(Control, parts.join(QStringLiteral(" UNION ")) + order, QStringLiteral("LongName"),
                        QStringLiteral("ID"), foMapped);
}

void FillLivestockSuppliers(TwwDBComboBox *Combo, int Kinds, int Options)
{
    // The index is the bit number in Kinds, so the order must not change.
    static const char *const Flags[] = {"Is_Vendor", "Is_Client", "Is_Agent", "Is_Carrier"};
    QStringList chosen;
    for (int bit = 0; bit < 4; ++bit)
        if (Kinds & (1 << bit))
            chosen << QStringLiteral("(%1 <> 0)").arg(QLatin1String(Flags[bit]));
    if (chosen.isEmpty())
        throw Exception(QStringLiteral("Lists.FillLivestockSuppliers() - ASupplierTypes empty!?"));
    // The outer parentheses keep the OR group together when the IsCurrent test is added, as AND
    // binds tighter than OR. Kinds 5 gives ((Is_Vendor <> 0) OR (Is_Agent <> 0)).
    QString condition = QStringLiteral("(") + chosen.join(QStringLiteral(" OR ")) + QStringLiteral(")");
    if (Options & 1)
        condition += QStringLiteral(" AND (IsCurrent <> 0)");
    QString sql = QStringLiteral("SELECT DISTINCT Supplier, SupplierID FROM ContactsBrowse  ORDER BY Supplier");
    InsertSQLWhere(sql, condition);
    FillObjectFromSQLEx(Combo, sql, QStringLiteral("Supplier"), QStringLiteral("SupplierID"), foMapped);
}

// Bits of Options: 2 for current projects only, 4 for an All Projects entry, 8 for the projects of
// the report filter's clients, 16 for a mapped fill. Bit 8 has an effect only while
// MultiBusinessView is on.
void FillProjects(TListTarget Control, int Options)
{
    QString sql;
    if (ListFillServices::MultiBusinessView && (Options & 8))
        sql = QStringLiteral("SELECT DISTINCT  Code + \" - \" + ProjectName AS ProjectName, ProjectID, Code FROM "
                             "[ProjectClientPdks]   WHERE CLIENTID IN ") +
              ReportFilterClients() + QStringLiteral(" ORDER BY Code");
    else
        sql = QStringLiteral("SELECT ProjectName, ProjectID FROM Projects ORDER BY ProjectName");
    // One statement above already has a WHERE and the other has none, and both end in ORDER BY, so
    // the condition cannot just be appended.
    if (Options & 2)
        InsertSQLWhere(sql, QStringLiteral("IsCurrent <> 0"));
    FillObjectFromSQLEx(Control, sql, QStringLiteral("ProjectName"), QStringLiteral("ProjectID"),
                        (Options & 16) ? foMapped : 0);
    // Added after the fill so that it stands above the sorted rows. A target that has no Control
    // gets no such entry.
    if ((Options & 4) && Control.Control)
        InsertFirstItem(Control.Control, QStringLiteral("All %1").arg(QStringLiteral("Projects")), -999);
}

void FillProjectsForDate(TListTarget Control, int Options, TDateTime Date)
{
    // Whole days: a project ending on the day still runs on it whatever the time.
    const QString day = dbUtil::DateToSQL(std::floor(Date));
    // BETWEEN is not true when EndDate is NULL, so open-ended projects need the second condition.
    // The day is a whole number of days: 45000.75 becomes 45000 and still matches a project that
    // ends on 45000.
    const QString sql =
        QStringLiteral("SELECT Projects.ProjectName + \" [\" + Projects.Code + \"]\" AS ProjectName, Projects.ProjectID "
                       "FROM Projects INNER JOIN ClientProjects ON Projects.ProjectID = ClientProjects.ProjectID WHERE "
                       "(ClientProjects.ClientID = %1) AND ((%2 BETWEEN Projects.StartDate AND Projects.EndDate) OR "
                       "((Projects.StartDate <= %2) AND (Projects.EndDate IS NULL))) GROUP BY Projects.ProjectName, "
                       "Projects.Code, Projects.ProjectID ORDER BY Projects.ProjectName, Projects.Code")
            .arg(Num(AppContext::CurrentClientID), day);
    FillObjectFromSQLEx(Control, sql, QStringLiteral("ProjectName"), QStringLiteral("ProjectID"),
                        (Options & 16) ? foMapped : 0);
    // Bit 1 asks for the extra entry here, whereas FillProjects uses bit 4.
    if ((Options & 1) && Control.Control)
        InsertFirstItem(Control.Control, QStringLiteral("N/A"), -999);
}

// A project must start within the years and, if it has an end, also end within them. For 2020 to
// 2022, one running from 2021 to 2023 is left out, while one begun in 2021 with no end is listed.
void FillProjectsForUserYears(QListWidget *List, int FromYear, int ToYear, int Options)
{
    // Written in the desktop dialect (Year) so that it runs on every engine the program uses.
    const QString sql =
        QStringLiteral("SELECT DISTINCT Projects.ProjectName, Projects.ProjectID FROM Projects INNER JOIN ClientProjects "
                       "ON Projects.ProjectID = ClientProjects.ProjectID WHERE (ClientProjects.ClientID IN %1) AND "
                       "(Year(Projects.StartDate) BETWEEN %2 AND %3) AND ((Projects.EndDate IS NULL) OR "
                       "(Year(Projects.EndDate) BETWEEN %2 AND %3)) ORDER BY Projects.ProjectName")
            .arg(ReportFilterClients(), Num(FromYear), Num(ToYear));
    FillObjectFromSQLEx(List, sql, QStringLiteral("ProjectName"), QStringLiteral("ProjectID"),
                        (Options & 16) ? foMapped : 0);
}

void FillProjectsByYears(QListWidget *List, int StartYear, int EndYear)
{
    // Same client and year conditions as FillProjectsForUserYears, but the code is shown after the
    // name, which tells projects of the same name apart. GROUP BY lists a project once even if
    // several of the clients share it.
    const QString sql =
        QStringLiteral("SELECT Projects.ProjectName & ' [' & Projects.Code & ']' AS ProjectText, Projects.ProjectID FROM "
                       "Projects INNER JOIN ClientProjects ON Projects.ProjectID = ClientProjects.ProjectID WHERE "
                       "(ClientProjects.ClientID IN %1) AND (Year(Projects.StartDate) BETWEEN %2 AND %3) AND "
                       "((Projects.EndDate IS NULL) OR (Year(Projects.EndDate) BETWEEN %2 AND %3)) GROUP BY "
                       "Projects.ProjectID, Projects.ProjectName, Projects.Code ORDER BY Projects.ProjectName, "
                       "Projects.Code")
            .arg(ReportFilterClients(), Num(StartYear), Num(EndYear));
    FillObjectFromSQLEx(List, sql, QStringLiteral("ProjectText"), QStringLiteral("ProjectID"), 0);
}

void FillVet(QObject *Control, bool InUseOnly)
{
    Trapped(QStringLiteral("Lists.FillVet()"), [&] {
        // The module's own query is reopened and read. Type 16 counts only when that query has no
        // SQL.
        FillLivestockConsumables(Control, InUseOnly, QStringLiteral("LS_VetTreatments"), 16, true);
    });
}

void FillFeeds(QObject *Control, bool InUseOnly)
{
    Trapped(QStringLiteral("Lists.FillFeeds()"), [&] {
        // Passing false leaves the module's feed query untouched: its SQL runs in a separate
        // query.
        FillLivestockConsumables(Control, InUseOnly, QStringLiteral("LS_SuppFeeds"), 32, false);
    });
}

} // namespace dBLists
