/*
 * Builds the mob lists and outlines of the livestock screens, searches them, and answers small
 * lookups about mobs, paddocks, jobs and activities. An outline is a flat vector in which a level
 * 0 heading without a mob is followed by its level 1 items, so the search functions return
 * positions that count headings too. The mob lists reuse the browse module's queries, with the
 * conditions and order replaced by those built here. Lookups that find nothing return a fixed
 * value (-1, -999 or an empty string) instead of raising. Most functions only read, but
 * GetBuiltInActivityID may insert a row and ClearWizardMobLists empties the shared wizard data.
 */
#include "vek/livestock/LSPickLists.h"
#include "platform/rtl/SysUtils.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovutil/ovStrings.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/db/BrowseQueries.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <QRegularExpression>

#include <cmath>

namespace LSPickLists {

namespace {

// Looks the text up in the "LSPickLists" translation context; Qt returns the text itself when
// there is no translation.
QString Res(const char *Text)
{
    return QCoreApplication::translate("LSPickLists", Text);
}

// The group is cut to 20 characters before trimming, so a group "Ewes" with a tally of 120 gives "
// - Ewes [120]".
QString MobSuffix(const TMobObj &Mob)
{
    return QStringLiteral(" - ") + SysUtils::LeftChars(Mob.Group, 20).trimmed() + QStringLiteral(" [") + QString::number(Mob.Tally) +
           QLatin1Char(']');
}

// A node and its children while an outline is regrouped.
struct TNode {
    // Serves both as the heading shown and as the key by which later mobs find their node.
    QString Text;
    TMobItems Children;
};

} // namespace

// Turns an item's text into a plain destination name by dropping the tally in brackets and adding
// the start of the farm name: "North 3 [120]" with farm "Hillside" and a parent becomes "North 3
// (Hil)".
QString DestinationName(const QString &ItemText, const QString &FarmText, bool HasParent)
{
    const int bracket = ItemText.indexOf(QLatin1Char('['));
    QString name = (bracket >= 0 ? ItemText.left(bracket) : ItemText).trimmed();
    // Items at the top level and the "*Yards*" entry get no farm suffix.
    if (HasParent && !name.contains(QStringLiteral("*Yards*")))
        name += QStringLiteral(" (") + FarmText.trimmed().left(3) + QLatin1Char(')');
    return name;
}

// Regroups the mobs of an outline under new headings. Mode 0 puts paddocks under mob codes, mode 1
// puts mobs under paddocks, and mode 2 puts one summed item per group under each paddock; other
// modes give an empty list. Source keeps its mobs, since the new items own copies.
TMobItems CreateOutlineFromOutline(const TMobItems &Source, int Mode)
{
    std::vector<TNode> nodes;
    try {
        // Finds the first heading that equals the key, or contains it when asked, and adds a new
        // one at the end if there is none. The reference is good only until the next call, because
        // adding a node can move the whole vector; each caller therefore uses it at once.
        auto parentOf = [&](const QString &Key, bool Contains) -> TNode & {
            for (TNode &n : nodes)
                if (Contains ? n.Text.contains(Key, Qt::CaseInsensitive)
                             : n.Text.compare(Key, Qt::CaseInsensitive) == 0)
                    return n;
            nodes.push_back({Key, {}});
            return nodes.back();
        };
        for (const TMobPdkItem &item : Source) {
            // Old headings carry no mob and are dropped, as the new ones come from the mobs
            // themselves.
            if (!item.Mob)
                continue;
            std::unique_ptr<TMobObj> mob = LSMobObjects::CopyMobObject(*item.Mob);
            QString text;
            if (Mode == 0) {
                text = ovStrings::PadStr(mob->Pdk, 20, QLatin1Char(' '), 2) + MobSuffix(*mob);
                parentOf(mob->MobCode, true).Children.push_back({text, 1, std::move(mob)});
            } else if (Mode == 1) {
                text = mob->MobCode + MobSuffix(*mob);
                parentOf(mob->Pdk, false).Children.push_back({text, 1, std::move(mob)});
            } else if (Mode == 2) {
                // The sum runs over the whole source, so the first mob met already carries the
                // full total. Two mobs of 40 and 60 in the same group and paddock give one item
                // "[100]"; the second is skipped by the check that follows.
                int sum = 0;
                for (const TMobPdkItem &other : Source)
                    if (other.Mob && other.Mob->Group == mob->Group && other.Mob->PdkID == mob->PdkID)
                        sum += other.Mob->Tally;
                bool present = false;
                for (const TNode &n : nodes)
                    for (const TMobPdkItem &c : n.Children)
                        present = present || (c.Mob && c.Mob->PdkID == mob->PdkID &&
                                              c.Mob->Group.compare(mob->Group, Qt::CaseInsensitive) == 0);
                if (present)
                    continue;
                // The item now stands for several mobs, so the copy loses its code and gets ID -1.
                // Such an item is found by group and paddock, with LocateGroupPdkInOutline, and
                // not by its mob ID.
                mob->MobCode.clear();
                mob->MobID = -1;
                mob->Tally = sum;
                mob->OriginalTally = sum;
                text = ovStrings::PadStr(mob->Group.trimmed(), 20, QLatin1Char(' '), 1) + QStringLiteral(" [") +
                       QString::number(sum) + QLatin1Char(']');
                parentOf(mob->Pdk, false).Children.push_back({text, 1, std::move(mob)});
            }
        }
    } catch (const std::exception &e) {
        // The busy cursor is reset before the message appears. The function then carries on, so
        // the nodes made before the failure are still returned.
        Global::ResetBusyCursor();
        VekMessage::ShowMessageBox(QStringLiteral("Livestock..."), Res("Problem"),
                                   Res("Error") + QStringLiteral(" : ") + QString::fromUtf8(e.what()) +
                                       QStringLiteral("\n\n... in function: \"Create Outline from Outline\""),
                                   1, 2);
    }
    // Flattens the nodes into heading and children, in the order the headings were first needed;
    // nothing is sorted. The children are moved because each one owns its mob.
    TMobItems out;
    for (TNode &n : nodes) {
        out.push_back({n.Text, 0, nullptr});
        for (TMobPdkItem &c : n.Children)
            out.push_back(std::move(c));
    }
    return out;
}

// Headings are left out, so a position in this list does not match the position in Source.
QStringList CopyOutlineMobsTexts(const TMobItems &Source)
{
    QStringList texts;
    for (const TMobPdkItem &item : Source)
        if (item.Mob)
            texts << item.Mob->Pdk + QStringLiteral(" : ") + item.Mob->MobCode + MobSuffix(*item.Mob);
    return texts;
}

// Returns the position in the flat list, headings counted, of the first item with this mob, or -1.
int LocateMobInOutline(const TMobItems &Items, int MobID)
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Mob && Items[i].Mob->MobID == MobID)
            return int(i);
    return -1;
}

int LocateGroupPdkInOutline(const TMobItems &Items, const QString &Group, int PdkID)
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i].Mob && Items[i].Mob->PdkID == PdkID &&
            Items[i].Mob->Group.compare(Group, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Compares the shown text of headings and mob items alike, ignoring case, and returns the first
// hit. A partial search for a paddock name can therefore stop at its heading before it reaches a
// mob.
int LocateTextInOutline(const TMobItems &Items, const QString &Text, bool Partial)
{
    for (size_t i = 0; i < Items.size(); ++i)
        if (Partial ? Items[i].Text.contains(Text, Qt::CaseInsensitive)
                    : Items[i].Text.compare(Text, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Both IDs have to match, so the same mob listed in another paddock is not a hit. A null list and
// empty entries are tolerated.
int FindMobIDPdkIDInList(const TKeyedList<TMobObj> *List, int MobID, int PdkID)
{
    if (!List)
        return -1;
    for (int i = 0; i < List->Count(); ++i)
        if (const TMobObj *m = List->Objects(i); m && m->MobID == MobID && m->PdkID == PdkID)
            return i;
    return -1;
}

// Returns a grid row, not an index into Grid: with one fixed row, the entry at index 2 gives 3.
// Only column 0 is searched, and any other column gives -1.
int FindMobIDPdkIDInObject(const TMobGridRows *Grid, int MobID, int PdkID, int Column, int FixedRows)
{
    if (!Grid || Column != 0)
        return -1;
    for (std::size_t i = 0; i < Grid->size(); ++i)
        if (const auto &m = (*Grid)[i].Mob; m && m->MobID == MobID && m->PdkID == PdkID)
            return FixedRows + int(i);
    return -1;
}

// In these lists BodyWgt holds the row number of an entry, not a weight. The next number is one
// above the highest whole part: 1 and 4 give 5, and an empty list gives 1. A null list raises
// here, whereas the search functions return -1.
int GetNextAutoIdFromStringList(const TKeyedList<TMobObj> *List)
{
    if (!List)
        throw Exception(QStringLiteral("Unknown or Undefined StringList in function: GetNextAutoIdFromStringList"));
    int highest = 0;
    for (int i = 0; i < List->Count(); ++i)
        if (const TMobObj *m = List->Objects(i))
            highest = std::max(highest, int(std::trunc(m->BodyWgt)));
    return highest + 1;
}

// Counterpart of GetNextAutoIdFromStringList: it reads the row number from BodyWgt with the same
// truncation, so both must keep treating that field alike.
int FindMobObjByRowID(const TKeyedList<TMobObj> *List, int RowID)
{
    if (!List)
        return -1;
    for (int i = 0; i < List->Count(); ++i)
        if (const TMobObj *m = List->Objects(i); m && int(std::trunc(m->BodyWgt)) == RowID)
            return i;
    return -1;
}

// Empties the mobs and destination paddocks of the wizard data shared through LSWizardData and
// leaves its other members alone. The result is always true.
bool ClearWizardMobLists()
{
    LSJobServices::LSWizardData().Mobs.Clear();
    LSJobServices::LSWizardData().DestPaddocks.Clear();
    return true;
}

QString GetMobField(int MobID, const QString &FieldName)
{
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT * FROM ls_mobs WHERE MobID = :m"), {{QStringLiteral("m"), MobID}});
    if (q->IsEmpty())
        return QString();
    // The column is looked up in the opened row instead of being put into the SQL, so an unknown
    // name gives an empty string, just as a null value or a missing mob does.
    TField *f = q->FindField(FieldName);
    return !f || f->IsNull() ? QString() : f->AsString();
}

QString GetMobNickName(int MobID)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(QStringLiteral("SELECT NickName FROM ls_mobslist WHERE MobID = :m"),
                                                   {{QStringLiteral("m"), MobID}});
    return q->IsEmpty() ? QString() : q->Field(0)->AsString().trimmed();
}

// Farm is set only when the paddock is found. For the yards (-1) and for an unknown paddock it
// keeps the caller's value, so a caller that needs it empty must clear it first, as GetJobFarm
// does.
void GetPaddockAndFarm(int PdkID, QString &Farm, QString &Pdk)
{
    if (PdkID == -1) {
        Pdk = QStringLiteral("Yards");
        return;
    }
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Pdk, Farm FROM LSPaddockList WHERE PdkID = :p"), {{QStringLiteral("p"), PdkID}});
    if (q->IsEmpty()) {
        Pdk.clear();
        return;
    }
    Pdk = q->Field(0)->AsString().trimmed();
    Farm = q->Field(1)->AsString().trimmed();
}

namespace {

// Table and column names from a caller are taken only when they are plain names.
void CheckName(const QString &Name)
{
    // Table and column names cannot be bound as parameters and go into the SQL text as they are. A
    // name such as "LS_Moves" passes, while one with a space, dot or bracket raises.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(Name).hasMatch())
        throw Exception(QStringLiteral("Invalid name: ") + Name);
}

} // namespace

void GetJobFarm(int JobNo, const QString &TableName, const QString &FieldName, QString &Farm)
{
    Farm.clear();
    CheckName(TableName);
    CheckName(FieldName);
    // Rows with -1, the yards, are filtered out, so a job that has only those leaves Farm empty.
    // With several rows the first one returned decides.
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT %2 FROM %1 WHERE JobNo = :j AND %2 <> -1").arg(TableName, FieldName),
                         {{QStringLiteral("j"), JobNo}});
    if (q->IsEmpty())
        return;
    QString pdk;
    GetPaddockAndFarm(q->Field(0)->AsInteger(), Farm, pdk);
}

QString GetJobMatingSeason(int JobNo, const QString &TableName)
{
    CheckName(TableName);
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT s.MatingSeason FROM ls_MatingSeasons s INNER JOIN %1 t ON s.MatingID = t.MatingID "
                       "WHERE t.JobNo = :j")
            .arg(TableName),
        {{QStringLiteral("j"), JobNo}});
    return q->IsEmpty() ? QString() : q->Field(0)->AsString();
}

// A blank name, an unknown activity and a null ID all give -999, so callers need to test for that
// one value only.
int GetLSActivityID(const QString &Activity)
{
    if (Activity.trimmed().isEmpty())
        return -999;
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT ActivityID FROM ls_Activity WHERE Activity = :a"),
                         {{QStringLiteral("a"), Activity.trimmed()}});
    return q->IsEmpty() || q->Field(0)->IsNull() ? -999 : q->Field(0)->AsInteger();
}

// Recognises just the two names below, case-sensitively, and returns -999 for others without
// touching the database. For a known name it makes sure the activity row exists before handing out
// the ID, adding it under client 0 and not user-defined when it is missing.
int GetBuiltInActivityID(const QString &Activity)
{
    const QString name = Activity.trimmed();
    const int id = name == u"Mating" ? MatingActivityID : name == u"Pregnancy" ? PregnancyActivityID : -999;
    if (id == -999)
        return id;
    if (LSBoundSQL::Open(QStringLiteral("SELECT ActivityID FROM LS_Activity WHERE ActivityID = :id"),
                         {{QStringLiteral("id"), id}})
            ->IsEmpty())
        LSBoundSQL::Exec(QStringLiteral("INSERT INTO LS_Activity (ActivityID, Activity, TheDate, UserDefined, "
                                        "ClientID) VALUES (:id, :a, :d, :u, 0)"),
                         {{QStringLiteral("id"), id},
                          {QStringLiteral("a"), name},
                          {QStringLiteral("d"), double(SysUtils::Date())},
                          {QStringLiteral("u"), false}});
    return id;
}

// With StartDate not after EndDate, the two date conditions together accept any stocking dated up
// to EndDate. For the 10th to the 12th, a mob stocked on the 9th or the 11th counts and one
// stocked on the 13th does not. Times of day are cut from both limits.
bool IsMobStockedInPdkBy(int MobID, int PdkID, TDateTime StartDate, TDateTime EndDate)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT 1 FROM ls_CurrentStkdPdks WHERE MobID = :m AND PdkID = :p AND (TheDate < :s OR "
                       "(TheDate >= :s AND TheDate <= :e))"),
        {{QStringLiteral("m"), MobID},
         {QStringLiteral("p"), PdkID},
         {QStringLiteral("s"), SysUtils::DateOf(StartDate)},
         {QStringLiteral("e"), SysUtils::DateOf(EndDate)}});
    return !q->IsEmpty();
}

bool AreJobMobsAvailable(int JobNo, bool ShowMessage, TDateTime StartDate, TDateTime EndDate)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT MobID, PdkID FROM ls_mobrecs WHERE JobNo = :j"), {{QStringLiteral("j"), JobNo}});
    // A job without mob records counts as not available, and no message is shown for it even when
    // ShowMessage is set.
    if (q->IsEmpty())
        return false;
    // Stops at the first mob not stocked in its recorded paddock, so the user sees at most one
    // message however many mobs are missing.
    for (q->First(); !q->Eof(); q->Next()) {
        if (IsMobStockedInPdkBy(q->Field(0)->AsInteger(), q->Field(1)->AsInteger(), StartDate, EndDate))
            continue;
        if (ShowMessage)
            VekMessage::ShowMessageBox(
                Res("Copy Livestock Activity"), Res("Please Note"),
                Res("Some or all of the mobs for this job are not available/current as at this date... "
                    "\n\n%1")
                        .arg(Global::FormatDateWithOrdinal(QStringLiteral("dddd d"), QStringLiteral("mmmm"),
                                                           QStringLiteral("yyyy"), EndDate)) +
                    QStringLiteral("\n\n") + Res("Please specify another %1 before proceeding.").arg(Res("Date")),
                5, 2);
        return false;
    }
    return true;
}

// Rows count from 1 and fall into bands of N. With N = 3, rows 1 to 3 give 1 and rows 4 to 6 give
// 4: row 5 is 1 + 3 * (4 / 3) = 4 in whole numbers. The first test also keeps N = 0 away from the
// division.
int GetBandFirstRow(int Row, int N)
{
    if (N <= 0 || Row < N)
        return 1;
    return 1 + N * ((Row - 1) / N);
}

namespace {

// The browse module's query with its own conditions and order dropped, Where put in their place (before any GROUP
// BY) and ordered by Order.
QString Reconditioned(const QString &Name, const QString &Where, const QString &Order)
{
    // The clauses are cut from the end backwards, because each cut drops everything after it;
    // cutting WHERE first would lose the grouping. "SELECT a FROM t WHERE b GROUP BY a ORDER BY a"
    // keeps "SELECT a FROM t" and " GROUP BY a", and the new condition goes between them. A clause
    // is found only when its keywords have a plain space on both sides.
    QString sql = BrowseQueries::LSBrowseSQL(Name);
    const int order = sql.lastIndexOf(QStringLiteral(" ORDER BY "), -1, Qt::CaseInsensitive);
    if (order >= 0)
        sql.truncate(order);
    int group = sql.lastIndexOf(QStringLiteral(" GROUP BY "), -1, Qt::CaseInsensitive);
    const QString grouping = group >= 0 ? sql.mid(group) : QString();
    if (group >= 0)
        sql.truncate(group);
    const int where = sql.lastIndexOf(QStringLiteral(" WHERE "), -1, Qt::CaseInsensitive);
    if (where >= 0)
        sql.truncate(where);
    if (!Where.isEmpty())
        sql += QStringLiteral(" WHERE ") + Where;
    return sql + grouping + QStringLiteral(" ORDER BY ") + Order;
}

} // namespace

TMobListItems FillMobsByCategoryOutline(bool ExcludeAgisted)
{
    Global::BeginBusyCursor();
    // The guard ends the busy cursor on every way out, including an exception from the query.
    auto end = qScopeGuard([] { Global::EndBusyCursor(); });
    // Null has to be asked for separately, since in SQL a null never equals 0 and such mobs would
    // drop out of the list.
    QString where = QStringLiteral("(LS_MobsList.TransferedIN = 0 OR LS_MobsList.TransferedIN IS NULL)");
    if (ExcludeAgisted)
        where += QStringLiteral(" AND (LS_MobsList.OnAgistment = 0 OR LS_MobsList.OnAgistment IS NULL)");
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(Reconditioned(QStringLiteral("LS_MobsListRepSel"), where,
                                       QStringLiteral("LS_Categories.Category, LS_MobsList.MobCode")),
                         {});
    TMobListItems items;
    QString previous;
    bool first = true;
    for (q->First(); !q->Eof(); q->Next()) {
        // A new object for each row, so a null category or sub-category leaves the defaults and
        // not the values of the row before.
        TMobListObj o;
        o.ClientID = q->FieldByName(QStringLiteral("ClientID"))->AsInteger();
        o.CatID = q->FieldByName(QStringLiteral("CatID"))->AsInteger();
        if (!q->FieldByName(QStringLiteral("Category"))->IsNull())
            o.Category = q->FieldByName(QStringLiteral("Category"))->AsString().trimmed();
        if (!q->FieldByName(QStringLiteral("SubCatID"))->IsNull()) {
            o.SubCatID = q->FieldByName(QStringLiteral("SubCatID"))->AsString().left(1);
            o.SubCategory = q->FieldByName(QStringLiteral("SubCategory"))->AsString().trimmed();
        }
        // Starts a heading whenever the category changes, which relies on the query being ordered
        // by category. The first flag gives the first row a heading even when its category is
        // empty and so equals the initial value of previous. The heading takes its copy of the
        // object before the mob's own fields are set.
        if (first || o.Category.compare(previous, Qt::CaseInsensitive) != 0) {
            items.push_back({o.Category, 0, o, true, false});
            previous = o.Category;
            first = false;
        }
        TField *mob = q->FieldByName(QStringLiteral("MobID"));
        o.MobID = mob->IsNull() ? -1 : mob->AsInteger();
        o.MobCode = q->FieldByName(QStringLiteral("MobCode"))->AsString();
        o.NickName = q->FieldByName(QStringLiteral("Nickname"))->AsString().trimmed();
        // Mobs that are not current stay in the list, marked in the text and by the item's flag.
        const bool current = q->FieldByName(QStringLiteral("Current"))->AsInteger() != 0;
        QString text = o.MobCode + QStringLiteral(" : ") + o.NickName;
        if (!current)
            text += QStringLiteral(" <Non-Current>");
        items.push_back({text, 1, o, current, q->FieldByName(QStringLiteral("OnAgistment"))->AsInteger() != 0});
    }
    return items;
}

// Returns a flat list of level 1 items without headings. AgistedOnly takes precedence: the
// accounts, sex, ExcludeAgisted and StockReturn options are then ignored, while the category and
// current-mob conditions still apply.
TMobItems FillMobsListBox(const TMobsListBoxOptions &O)
{
    QStringList where;
    LSBoundSQL::TBinds binds;
    if (O.AgistedOnly)
        where << QStringLiteral("LS_MobsList.OnAgistment <> 0");
    if (!O.IncludeNonCurrent)
        where << QStringLiteral("LS_MobsList.[Current] <> 0");
    const QString category = O.Category.trimmed();
    // A blank category or "All" sets no condition. Any other name is bound as a parameter, so
    // quotes in it don't disturb the SQL.
    if (!category.isEmpty() && category.compare(QStringLiteral("All"), Qt::CaseInsensitive) != 0) {
        where << QStringLiteral("LS_Categories.Category = :category");
        binds << qMakePair(QStringLiteral("category"), QVariant(category));
    }
    if (!O.AgistedOnly) {
        // 2 takes categories not linked to accounts, counting null as not linked, 1 takes the
        // linked ones, and other values set no condition.
        if (O.AccountsLink == 2)
            where << QStringLiteral("(LS_Categories.LinkToAccounts = 0 OR LS_Categories.LinkToAccounts IS NULL)");
        else if (O.AccountsLink == 1)
            where << QStringLiteral("LS_Categories.LinkToAccounts <> 0");
        // O.Sex indexes this table directly, so its order must follow the enum values. The range
        // check keeps values without a letter away from it.
        static const char *const sexes[] = {nullptr, "M", "F", "N"};
        if (O.Sex >= sexMales && O.Sex <= sexNeuters)
            where << QStringLiteral("LS_MobsList.Sex = '%1'").arg(QLatin1String(sexes[O.Sex]));
        if (O.ExcludeAgisted)
            where << QStringLiteral("(LS_MobsList.OnAgistment = 0 OR LS_MobsList.OnAgistment IS NULL)");
    }
    const QString name = O.StockReturn && !O.AgistedOnly ? QStringLiteral("LS_MobsListFullStockReturn")
                                                         : QStringLiteral("LS_MobsListFull");
    const QString order = O.AgistedOnly ? QStringLiteral("LS_MobsList.MobCode")
                                        : QStringLiteral("LS_Categories.Category, LS_MobsList.MobCode");
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(Reconditioned(name, where.join(QStringLiteral(" AND ")), order), binds);
    TMobItems items;
    // The tally is left out only for that client's ordinary list; the agisted list shows it for
    // everyone.
    const bool tally = !LSSettings::IsQuvoClient() || O.AgistedOnly;
    for (q->First(); !q->Eof(); q->Next()) {
        auto mob = std::make_unique<TMobObj>();
        LSMobObjects::FillMobObjFromDataset(*mob, *q, LSJobServices::GetTodaysDate(), 0);
        // Group carries the mob's nickname in this list. It is set after the fill so that the
        // nickname is what remains.
        mob->Group = q->FieldByName(QStringLiteral("Nickname"))->AsString();
        QString text = mob->MobCode.trimmed() + QStringLiteral(" : ") + mob->Group;
        if (tally)
            text += (O.AgistedOnly ? QStringLiteral(" [") : QStringLiteral("  [")) + QString::number(mob->Tally) +
                    QLatin1Char(']');
        // The text is finished before this point because the mob is moved into the item here and
        // the local pointer is empty afterwards.
        items.push_back({text, 1, std::move(mob)});
    }
    return items;
}

LSLookups::TLookupItems FillCategoryList()
{
    const bool quvo = LSSettings::IsQuvoClient();
    return LSLookups::CategoryListItems(!quvo, 0, false, false, false, false, quvo);
}

} // namespace LSPickLists
