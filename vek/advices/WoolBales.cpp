/*
 * Loads the bale rows of a shearing into one entry per bale and writes them back, either for a
 * span of bale numbers (LoadRange, SaveRange) or for the whole shearing with its mobs
 * (LoadAllocation, SaveAllocation). Both saves delete the old rows first and insert new ones from
 * the entries alone, so whatever the entries lack is lost. A caller must therefore load, change
 * and save the same set of bales. Reads and writes are limited to the current client.
 */
#include "vek/advices/WoolBales.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

namespace WoolBales {

namespace {

int Client()
{
    return MultiClient::CurrentClientID;
}

} // namespace

void FirstRange(int ShearingID, int &First, int &Last)
{
    // An aggregate query without grouping returns one row even when no bale matches, with NULL in
    // both columns; hence the NULL tests and no test for an empty result.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Min(BaleNumber) AS MinB, Max(BaleNumber) AS MaxB FROM LS_WoolBales WHERE (ShearingID = "
                       ":s) AND (ClientID = :client)"),
        {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), Client()}});
    First = q->Field(0)->IsNull() ? 0 : q->Field(0)->AsInteger();
    Last = q->Field(1)->IsNull() ? 0 : q->Field(1)->AsInteger();
}

std::vector<TBale> LoadRange(int ShearingID, int First, int Last)
{
    std::vector<TBale> bales;
    // A reversed range gives an empty list; it would otherwise produce a wrong size below.
    if (Last < First)
        return bales;
    // Both ends count: 101 to 105 gives five entries, and bale 103 sits at index 2.
    bales.resize(size_t(Last - First) + 1);
    for (size_t i = 0; i < bales.size(); ++i)
        bales[i].Number = First + int(i);
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT BaleNumber, WoolBrandID, WoolLotID, WoolKey, Weight, JobNo FROM LS_WoolBales WHERE "
                       "(ShearingID = :s) AND (ClientID = :client) AND (BaleNumber BETWEEN :first AND :last) ORDER BY "
                       "BaleNumber, WoolKey"),
        {{QStringLiteral("s"), ShearingID},
         {QStringLiteral("client"), Client()},
         {QStringLiteral("first"), First},
         {QStringLiteral("last"), Last}});
    for (q->First(); !q->Eof(); q->Next()) {
        // The index stays within the vector because the query returns only numbers between First
        // and Last.
        TBale &b = bales[size_t(q->Field(0)->AsInteger() - First)];
        b.Stored = true;
        // A stored bale without a brand becomes 0, which SaveRange tells apart from the -1 of a
        // number that has no rows.
        b.BrandID = q->Field(1)->IsNull() ? 0 : q->Field(1)->AsInteger();
        b.LotID = q->Field(2)->IsNull() ? 0 : q->Field(2)->AsInteger();
        const int key = q->Field(3)->IsNull() ? 0 : q->Field(3)->AsInteger();
        if (key > 0) {
            // Each row with a mob adds to both lists, a missing job going in as 0, because
            // SaveRange pairs them by index.
            b.Keys << key;
            b.Jobs << (q->Field(5)->IsNull() ? 0 : q->Field(5)->AsInteger());
        } else if (b.Jobs.isEmpty() && !q->Field(5)->IsNull()) {
            // A bale without mobs has its job as the only entry of Jobs, where SaveRange looks for
            // it when Keys is empty.
            b.Jobs << q->Field(5)->AsInteger();
        }
        b.Weight = q->Field(4)->IsNull() ? 0 : q->Field(4)->AsFloat();
    }
    return bales;
}

// First and Last must be the range Bales was loaded with. An entry outside it would be inserted
// beside its old rows, and a stored bale inside it but absent from Bales would be removed.
void SaveRange(int ShearingID, int First, int Last, const std::vector<TBale> &Bales)
{
    const int client = Client();
    // The transaction covers the delete and the inserts; without it a failure halfway would leave
    // the range with part of its bales gone.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::DeleteWhere(QStringLiteral("ls_WoolBales"),
                            QStringLiteral("(ShearingID = %1) AND (ClientID = %2) AND (BaleNumber BETWEEN %3 AND %4)")
                                .arg(ShearingID)
                                .arg(client)
                                .arg(First)
                                .arg(Last));
        for (const TBale &b : Bales) {
            // Brand 7 is written. Brand 0 is written back if the bale was stored and "(None)" was
            // not painted on it. Painting "(None)" drops the bale with its lot, mobs and weight,
            // since its rows were deleted above. Brand -1 had no rows and gets none.
            const bool keep = b.BrandID > 0 || (b.BrandID == 0 && b.Stored && !b.PaintedNone);
            if (!keep)
                continue;
            // Brand, lot and weight repeat on each row of the bale; only the mob key and the job
            // differ. A job of 0 is stored as NULL, which LoadRange turns back into 0.
            const auto append = [&](int Key, int Job) {
                LSBoundSQL::Exec(
                    QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                                   "WoolKey, Weight, JobNo) VALUES (:client, :s, :bale, :brand, :lot, :key, :weight, "
                                   ":job)"),
                    {{QStringLiteral("client"), client},
                     {QStringLiteral("s"), ShearingID},
                     {QStringLiteral("bale"), b.Number},
                     {QStringLiteral("brand"), b.BrandID},
                     {QStringLiteral("lot"), b.LotID},
                     {QStringLiteral("key"), Key},
                     {QStringLiteral("weight"), b.Weight},
                     {QStringLiteral("job"), Job > 0 ? QVariant(Job) : QVariant()}});
            };
            // value() gives 0 for an index beyond the list, so a bale without a job, or a key
            // without a matching one, gets a NULL job.
            if (b.Keys.isEmpty())
                append(0, b.Jobs.value(0));
            else
                for (int i = 0; i < b.Keys.size(); ++i)
                    append(b.Keys[i], b.Jobs.value(i));
        }
    });
}

bool TAllocBale::HasMob(int WoolKey) const
{
    // The second half of each pair is the WoolKey; the first is the tally.
    for (const auto &m : Mobs)
        if (m.second == WoolKey)
            return true;
    return false;
}

QList<TContribMob> ContributingMobs(int ShearingID)
{
    QList<TContribMob> mobs;
    // The left joins keep wool records whose mob or paddock no longer exists; those parts of the
    // text are then empty.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT LS_MobsList.MobCode, LSPaddockList.Pdk, LSPaddockList.Farm, LS_WoolRecs.[Group], "
                       "LS_WoolRecs.WoolKey, LS_WoolRecs.TheDate, LS_WoolRecs.Tally FROM (LS_WoolRecs LEFT JOIN "
                       "LS_MobsList ON (LS_WoolRecs.MobID = LS_MobsList.MobID)) LEFT JOIN LSPaddockList ON "
                       "(LS_WoolRecs.PdkID = LSPaddockList.PdkID) AND (LS_WoolRecs.ClientID = LSPaddockList.ClientID) "
                       "WHERE (LS_WoolRecs.ShearingID = :s) AND (LS_WoolRecs.ClientID = :client) ORDER BY "
                       "LS_MobsList.MobCode, LS_WoolRecs.[Group], LS_WoolRecs.Tally"),
        {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), Client()}});
    for (q->First(); !q->Eof(); q->Next()) {
        TContribMob m;
        // Mob code A12, group Ewes, paddock P3, farm Home and tally 250 give "A12 - Ewes in P3:
        // Home [250]".
        m.Text = q->Field(0)->AsString() + QStringLiteral(" - ") + q->Field(3)->AsString() + QStringLiteral(" in ") +
                 q->Field(1)->AsString() + QStringLiteral(": ") + q->Field(2)->AsString() + QStringLiteral(" [") +
                 q->Field(6)->AsString() + QStringLiteral("]");
        m.Tally = q->Field(6)->AsInteger();
        m.WoolKey = q->Field(4)->AsInteger();
        mobs << m;
    }
    return mobs;
}

std::vector<TAllocBale> LoadAllocation(int ShearingID, bool NewZealand)
{
    std::vector<TAllocBale> bales;
    // Brand and wool record are left joined, so a bale whose brand or mob is not found still
    // appears and is not lost when SaveAllocation rewrites the shearing.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT B.BaleNumber, B.WoolBrandID, B.WoolLotID, B.Weight, B.JobNo, B.WoolKey, L.Descr, "
                       "L.LongName, R.Tally FROM (LS_WoolBales AS B LEFT JOIN LS_WoolList AS L ON B.WoolBrandID = "
                       "L.WoolBrandID) LEFT JOIN LS_WoolRecs AS R ON (B.ShearingID = R.ShearingID) AND (B.WoolKey = "
                       "R.WoolKey) AND (B.ClientID = R.ClientID) WHERE (B.ShearingID = :s) AND (B.ClientID = :client) "
                       "ORDER BY B.BaleNumber, B.WoolKey"),
        {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), Client()}});
    for (q->First(); !q->Eof(); q->Next()) {
        const int number = q->Field(0)->AsInteger();
        // Comparing with the last entry is enough only because the rows come sorted by bale
        // number; in another order one bale would be split into several entries.
        if (bales.empty() || bales.back().Number != number) {
            TAllocBale b;
            b.Number = number;
            b.BrandID = q->Field(1)->IsNull() ? 0 : q->Field(1)->AsInteger();
            b.LotID = q->Field(2)->IsNull() ? 0 : q->Field(2)->AsInteger();
            b.Weight = q->Field(3)->IsNull() ? 0 : q->Field(3)->AsFloat();
            // The first row's job stands for the whole bale, and SaveAllocation writes it on each
            // of the bale's rows.
            b.JobNo = q->Field(4)->IsNull() ? 0 : q->Field(4)->AsInteger();
            const QString descr = q->Field(6)->AsString();
            // With NewZealand set, long name "Long" and text "AAA" give "Long (AAA)"; without a
            // long name the text stands alone.
            b.Brand = NewZealand && !q->Field(7)->AsString().isEmpty()
                          ? q->Field(7)->AsString() + QStringLiteral(" (") + descr + QStringLiteral(")")
                          : descr;
            bales.push_back(b);
        }
        const int key = q->Field(5)->IsNull() ? 0 : q->Field(5)->AsInteger();
        // A row with key 0 still creates the bale above but adds no mob.
        if (key > 0)
            bales.back().Mobs << qMakePair(q->Field(8)->AsInteger(), key);
    }
    return bales;
}

void SaveAllocation(int ShearingID, const std::vector<TAllocBale> &Bales)
{
    const int client = Client();
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // This clears the whole shearing, so Bales must be the complete list from LoadAllocation;
        // a bale left out of it is deleted.
        dbUtil::DeleteWhere(QStringLiteral("ls_WoolBales"),
                            QStringLiteral("(ShearingID = %1) AND (ClientID = %2)").arg(ShearingID).arg(client));
        for (const TAllocBale &b : Bales) {
            QList<int> keys;
            for (const auto &m : b.Mobs)
                keys << m.second;
            // Key 0 stands for "no mob". Without it the loop below would write no row and the bale
            // would disappear.
            if (keys.isEmpty())
                keys << 0;
            for (int key : keys)
                LSBoundSQL::Exec(
                    QStringLiteral("INSERT INTO LS_WoolBales (ClientID, ShearingID, BaleNumber, WoolBrandID, WoolLotID, "
                                   "WoolKey, Weight, JobNo) VALUES (:client, :s, :bale, :brand, :lot, :key, :weight, "
                                   ":job)"),
                    {{QStringLiteral("client"), client},
                     {QStringLiteral("s"), ShearingID},
                     {QStringLiteral("bale"), b.Number},
                     {QStringLiteral("brand"), b.BrandID},
                     {QStringLiteral("lot"), b.LotID},
                     {QStringLiteral("key"), key},
                     {QStringLiteral("weight"), b.Weight},
                     {QStringLiteral("job"), b.JobNo > 0 ? QVariant(b.JobNo) : QVariant()}});
        }
    });
}

QString WeightText(double Weight)
{
    // One decimal place, without a leading zero: 182.46 gives "182.5" and 0.5 gives ".5".
    return SysUtils::FormatFloat(QStringLiteral("#.0"), Weight);
}

} // namespace WoolBales
