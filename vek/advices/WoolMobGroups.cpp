/*
 * Keeps a client's named groups of mob wool contributions and turns them into a report of greasy
 * weight and wool tests. A contribution is one paddock, mob and shearing, and that triple is the
 * key by which the lists, the saved members and the weights are matched. Rows of LS_WoolRecs are
 * offered as candidates, SaveGroupMobs stores the chosen ones in LS_WoolMobGroupRptWork, and the
 * report joins those members to their shares of the wool lots. Nothing is cached between calls:
 * each one reads the database again under the current client.
 */
#include "vek/advices/WoolMobGroups.h"

#include "lib/ovdata/ovData.h"
#include "vek/advices/WoolSales.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/URI.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QMap>
#include <QSet>

#include <set>
#include <tuple>

namespace WoolMobGroups {

namespace {

int Client()
{
    return MultiClient::CurrentClientID;
}

// Adds the current client to the values of a statement, so SQL run with these binds has to name
// :client. Called without arguments it binds the client alone.
LSBoundSQL::TBinds Binds(LSBoundSQL::TBinds More = {})
{
    More.append({QStringLiteral("client"), Client()});
    return More;
}

// A null field counts as 0, so a Sum over no usable values adds nothing to the totals.
double Num(TField *F)
{
    return F->IsNull() ? 0 : F->AsFloat();
}

int Int(TField *F)
{
    return F->IsNull() ? 0 : F->AsInteger();
}

// ReadMobs picks these columns by position (0 shearing, 1 name, 3 paddock, 4 mob, 5 code, 6 group,
// 7 tally), so inserting or reordering a column here means changing the indexes there.
const QString kMobColumns = QStringLiteral(
    "SELECT LS_WoolRecs.ShearingID, LS_Shearings.[Name], LS_Shearings.StartDate, LS_WoolRecs.PdkID, "
    "LS_WoolRecs.MobID, LS_MobsList.MobCode, LS_WoolRecs.[Group], LS_WoolRecs.Tally, LS_WoolRecs.WoolKey FROM ");
// Holds the joins without the word FROM or outer brackets, because GroupMobs wraps the whole text
// in brackets to join one more table to it.
const QString kMobJoins = QStringLiteral(
    "(LS_WoolRecs INNER JOIN LS_Shearings ON LS_WoolRecs.ShearingID = LS_Shearings.ShearingID) INNER JOIN "
    "LS_MobsList ON LS_WoolRecs.MobID = LS_MobsList.MobID");

using TKey = std::tuple<int, int, int>;

// Runs two queries and joins them in memory: first the kilograms of all the client's contributions
// by key, then the mob rows of the given SQL, each looking up its weight. The SQL must select
// kMobColumns, and its ORDER BY decides the order of the result.
QList<TMobWool> ReadMobs(const QString &SQL, const LSBoundSQL::TBinds &Values, const QList<int> &Selection)
{
    // The greasy kilograms of each contribution: its shares of the lots.
    QMap<TKey, double> kg;
    std::unique_ptr<TovQuery> shares = LSBoundSQL::Open(
        QStringLiteral(
            "SELECT LS_WoolRecs.ShearingID, LS_WoolRecs.PdkID, LS_WoolRecs.MobID, Sum(LS_MobWoolLots.GWeight) "
            "AS GWeight FROM LS_WoolRecs INNER JOIN LS_MobWoolLots ON LS_WoolRecs.WoolKey = "
            "LS_MobWoolLots.WoolKey WHERE LS_WoolRecs.ClientID = :client GROUP BY LS_WoolRecs.ShearingID, "
            "LS_WoolRecs.PdkID, LS_WoolRecs.MobID"),
        Binds());
    for (shares->First(); !shares->Eof(); shares->Next())
        kg.insert({Int(shares->Field(0)), Int(shares->Field(1)), Int(shares->Field(2))}, Num(shares->Field(3)));
    QList<TMobWool> mobs;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(SQL, Values);
    for (q->First(); !q->Eof(); q->Next()) {
        TMobWool m;
        m.ShearingID = Int(q->Field(0));
        // The shearings are filtered here and not in the SQL, so an empty Selection gives an empty
        // list.
        if (!Selection.contains(m.ShearingID))
            continue;
        m.ShearingName = q->Field(1)->AsString();
        m.PdkID = Int(q->Field(3));
        m.MobID = Int(q->Field(4));
        m.MobCode = q->Field(5)->AsString().trimmed();
        m.Group = q->Field(6)->AsString().trimmed();
        m.Tally = Int(q->Field(7));
        // A contribution with no share in a lot yet has no entry in the map and shows 0 kg, but is
        // still listed.
        m.Kg = kg.value({m.ShearingID, m.PdkID, m.MobID}, 0);
        mobs.append(m);
    }
    return mobs;
}

// Builds the bracketed list for an SQL IN: 4 and 9 give "(4,9)". No IDs give "(0)", since empty
// brackets would be a syntax error in many databases.
QString InList(const QList<int> &IDs)
{
    QStringList texts;
    for (int id : IDs)
        texts << QString::number(id);
    return texts.isEmpty() ? QStringLiteral("(0)") : QLatin1Char('(') + texts.join(u',') + QLatin1Char(')');
}

} // namespace

QList<TGroupName> GroupNames()
{
    QList<TGroupName> names;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT [Desc], WoolGroupID FROM LS_WoolMobGroupNames WHERE ClientID = :client ORDER BY "
                       "LS_WoolMobGroupNames.[Desc], WoolGroupID"),
        Binds());
    for (q->First(); !q->Eof(); q->Next())
        names.append({Int(q->Field(1)), q->Field(0)->AsString().trimmed()});
    return names;
}

// Compares trimmed and case-folded names within the current client's groups, so "Ewes " is taken
// when "EWES" exists.
bool GroupNameTaken(const QString &Name)
{
    const QString folded = Name.trimmed().toCaseFolded();
    for (const TGroupName &g : GroupNames())
        if (g.Name.toCaseFolded() == folded)
            return true;
    return false;
}

// Returns the new group's ID. It does not look for an equal name itself; GroupNameTaken answers
// that beforehand. Trimming comes before the cut to 20 characters, so leading blanks use up none
// of them.
int AddGroup(const QString &Name)
{
    const int id = Formulae::GetNextPrimaryID();
    LSBoundSQL::Insert(QStringLiteral("LS_WoolMobGroupNames"), {{QStringLiteral("WoolGroupID"), id},
                                                                {QStringLiteral("ClientID"), Client()},
                                                                {QStringLiteral("Desc"), Name.trimmed().left(20)},
                                                                {QStringLiteral("uri"), URI::GenerateURI()}});
    return id;
}

// Removes the members before the name, both inside one savepoint so that the two deletes belong
// together and no members are left under a group that has gone.
void DeleteGroup(int WoolGroupID)
{
    const LSBoundSQL::TBinds binds = Binds({{QStringLiteral("id"), WoolGroupID}});
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        WoolSales::LoggedDelete(QStringLiteral("LS_WoolMobGroupRptWork"),
                                QStringLiteral("(WoolGroupID = :id) AND (ClientID = :client)"), binds);
        WoolSales::LoggedDelete(QStringLiteral("LS_WoolMobGroupNames"),
                                QStringLiteral("(WoolGroupID = :id) AND (ClientID = :client)"), binds);
    });
}

// Newest shearing first; the ShearingID in the order keeps the mobs of one shearing together when
// two shearings start on the same date.
QList<TMobWool> AvailableMobs(const QList<int> &Selection)
{
    return ReadMobs(kMobColumns + kMobJoins +
                        QStringLiteral(" WHERE LS_WoolRecs.ClientID = :client ORDER BY LS_Shearings.StartDate DESC, "
                                       "LS_WoolRecs.ShearingID"),
                    Binds(), Selection);
}

// Finds the members by joining the stored keys back to LS_WoolRecs, so a stored member whose wool
// record no longer exists is not returned.
QList<TMobWool> GroupMobs(int WoolGroupID, const QList<int> &Selection)
{
    return ReadMobs(kMobColumns + QLatin1Char('(') + kMobJoins +
                        QStringLiteral(") INNER JOIN LS_WoolMobGroupRptWork ON (LS_WoolRecs.PdkID = "
                                       "LS_WoolMobGroupRptWork.PdkId) AND (LS_WoolRecs.MobID = "
                                       "LS_WoolMobGroupRptWork.MobID) AND (LS_WoolRecs.ShearingID = "
                                       "LS_WoolMobGroupRptWork.ShearingID) AND (LS_WoolRecs.ClientID = "
                                       "LS_WoolMobGroupRptWork.ClientID) WHERE (((LS_WoolMobGroupRptWork.WoolGroupID)= "
                                       ":id)) AND (LS_WoolRecs.ClientID = :client) ORDER BY LS_Shearings.StartDate "
                                       "DESC, LS_WoolRecs.ShearingID"),
                    Binds({{QStringLiteral("id"), WoolGroupID}}), Selection);
}

// Replaces the group's members only within the selected shearings. With Selection 5 and members
// stored for shearings 5 and 7, those of 5 are deleted and written anew from Members, while those
// of 7 stay untouched.
void SaveGroupMobs(int WoolGroupID, const QList<TMobWool> &Members, const QList<int> &Selection)
{
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        WoolSales::LoggedDelete(QStringLiteral("LS_WoolMobGroupRptWork"),
                                QStringLiteral("(WoolGroupID = :id) AND (ClientID = :client) AND ShearingID IN ") +
                                    InList(Selection),
                                Binds({{QStringLiteral("id"), WoolGroupID}}));
        // Has to be read after the delete: read earlier, the removed rows would count as stored
        // and the loop below would skip writing them back.
        std::unique_ptr<TovQuery> kept = LSBoundSQL::Open(
            QStringLiteral("SELECT ShearingID, PdkId, MobID FROM LS_WoolMobGroupRptWork WHERE (WoolGroupID = :id) AND "
                           "(ClientID = :client)"),
            Binds({{QStringLiteral("id"), WoolGroupID}}));
        std::set<TKey> stored;
        for (kept->First(); !kept->Eof(); kept->Next())
            stored.insert({Int(kept->Field(0)), Int(kept->Field(1)), Int(kept->Field(2))});
        for (const TMobWool &m : Members) {
            const TKey key{m.ShearingID, m.PdkID, m.MobID};
            if (stored.count(key))
                continue;
            // Remembering the key at once means a contribution that appears twice in Members is
            // written once.
            stored.insert(key);
            LSBoundSQL::Insert(QStringLiteral("LS_WoolMobGroupRptWork"), {{QStringLiteral("ClientID"), Client()},
                                                                          {QStringLiteral("WoolGroupID"), WoolGroupID},
                                                                          {QStringLiteral("ShearingID"), m.ShearingID},
                                                                          {QStringLiteral("PdkId"), m.PdkID},
                                                                          {QStringLiteral("MobID"), m.MobID}});
        }
    });
}

// The match is exact and case-sensitive; an empty or unknown type gives "na".
QString WoolTypeText(const QString &WoolType)
{
    static const QMap<QString, QString> names{{QStringLiteral("B"), QStringLiteral("Bellies")},
                                              {QStringLiteral("F"), QStringLiteral("Fleeces")},
                                              {QStringLiteral("L"), QStringLiteral("Lambs")},
                                              {QStringLiteral("P"), QStringLiteral("Pieces")},
                                              {QStringLiteral("O"), QStringLiteral("Oddments")}};
    return names.value(WoolType, QStringLiteral("na"));
}

// Walks one query sorted by wool type, opening a listing group at each new type and summing for
// the type and the whole report on the way. Test figures are averages weighted by greasy
// kilograms: 100 kg at 20.0 micron and 300 kg at 18.0 give (2000 + 5400) / 400 = 18.50. Total
// serves only the last column, the percentage.
WoolReports::TListing MobGroupsReport(bool SummaryOnly, double Total)
{
    using namespace WoolReports;
    TListing listing;
    listing.Title = QStringLiteral("Mob Wool Groups Report");
    listing.Landscape = true;
    listing.SummaryOnly = SummaryOnly;
    listing.HeadingHeight = 40;
    // These twelve columns must keep the order and number of the cells built by TCut::Cells: name,
    // kilograms, nine tests, percentage.
    for (const auto &[heading, width, right] :
         std::initializer_list<std::tuple<const char *, int, bool>>{{"Mob Wool Group", 150, false},
                                                                    {"Greasy Kg", 70, true},
                                                                    {"Micron", 55, true},
                                                                    {"Yield %", 55, true},
                                                                    {"VM%", 50, true},
                                                                    {"Length (mm)", 55, true},
                                                                    {"CV Length", 55, true},
                                                                    {"Strength (Kn)", 60, true},
                                                                    {"Break Top%", 55, true},
                                                                    {"Break Mid%", 55, true},
                                                                    {"Break Bot%", 55, true},
                                                                    {"% of Total Greasy Weight", 80, true}})
        listing.Columns.append({QLatin1String(heading), width, right});
    // The position of a name here is its index in TCut::Weighted, and the name itself is both the
    // lot's column and, after a "W", the alias the row loop reads.
    static const char *const tests[] = {"Micron",   "Vmb",    "SchYld", "Length", "CvLength",
                                        "Strength", "BreakT", "BreakM", "BreakB"};
    // Micron, yield, VM, length, CV length, strength and the breaks, in the report's column order.
    static const int shown[] = {0, 2, 1, 3, 4, 5, 6, 7, 8};
    QString sums;
    // Each pass appends one more select column, hence the leading comma; for Vmb the text ends in
    // "AS WVmb".
    for (const char *t : tests)
        sums += QStringLiteral(", Sum(IIF(L.%1 > 0, L.%1 * M.GWeight, 0)) AS W%1").arg(QLatin1String(t));
    // Holds running sums, not averages. The division happens only in Cells, so rows can be added
    // into a type or the report and the averages still come out weighted.
    struct TCut {
        double Kg = 0, Weighted[9] = {};
        QStringList Cells(const QString &Name, double Total) const
        {
            QStringList cells{Name, QString::asprintf("%.1f", Kg)};
            for (int i : shown)
                cells << QString::asprintf(i == 0 ? "%.2f" : "%.1f", Global::SafeDivide(Weighted[i], Kg));
            // The share of the caller's total: 50 kg of 400 gives 12.50.
            cells << QString::asprintf("%.2f", Global::SafeDivide(Kg, Total) * 100);
            return cells;
        }
    } report, type;
    TGroup *group = nullptr;
    // Writes the footer of the open group from the sums in type, so it must run before type is
    // reset. Before the first row there is no group and it does nothing.
    const auto close = [&] {
        if (group) {
            group->FooterCaption = QStringLiteral("Totals :");
            group->Footer = type.Cells(QString(), Total);
        }
    };
    QString lastType;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT G.WoolGroupID, N.[Desc] AS GroupDesc, B.WoolType, Sum(M.GWeight) AS SumGWeight") + sums +
            QStringLiteral(" FROM ((((LS_WoolMobGroupRptWork AS G INNER JOIN LS_WoolMobGroupNames AS N ON "
                           "G.WoolGroupID = N.WoolGroupID) INNER JOIN LS_WoolRecs AS R ON (R.MobID = G.MobID) AND "
                           "(R.ShearingID = G.ShearingID) AND (R.PdkID = G.PdkId) AND (R.ClientID = G.ClientID)) "
                           "INNER JOIN LS_MobWoolLots AS M ON M.WoolKey = R.WoolKey) INNER JOIN LS_WoolLots AS L ON "
                           "L.WoolLotID = M.WoolLotID) INNER JOIN LS_WoolList AS B ON B.WoolBrandID = L.WoolBrandID "
                           "WHERE G.ClientID = :client GROUP BY G.WoolGroupID, N.[Desc], B.WoolType ORDER BY "
                           "B.WoolType, N.[Desc], G.WoolGroupID"),
        Binds());
    for (q->First(); !q->Eof(); q->Next()) {
        const QString woolType = q->FieldByName(QStringLiteral("WoolType"))->AsString();
        // The test for no group lets a first row with an empty wool type open a group, although it
        // equals the initial lastType.
        if (!group || woolType != lastType) {
            close();
            type = TCut{};
            listing.Groups.append(TGroup{});
            // Appending may move the list's elements, so the pointer is taken afresh after every
            // append.
            group = &listing.Groups.last();
            group->Heading = QStringLiteral("Wool Brand : ") + WoolTypeText(woolType);
            lastType = woolType;
        }
        TCut row;
        row.Kg = Num(q->FieldByName(QStringLiteral("SumGWeight")));
        for (int i = 0; i < 9; ++i)
            row.Weighted[i] = Num(q->FieldByName(QStringLiteral("W") + QLatin1String(tests[i])));
        group->Lines.append(row.Cells(q->FieldByName(QStringLiteral("GroupDesc"))->AsString().trimmed(), Total));
        for (TCut *c : {&type, &report}) {
            c->Kg += row.Kg;
            for (int i = 0; i < 9; ++i)
                c->Weighted[i] += row.Weighted[i];
        }
    }
    // No further type change follows the last row, so the final group gets its footer here.
    close();
    listing.SummaryCaption = QStringLiteral("Totals :");
    listing.Summary = report.Cells(QString(), Total);
    return listing;
}

} // namespace WoolMobGroups
