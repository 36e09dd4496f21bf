/*
 * Keeps the wool lots of a shearing in step with the bales assigned to them and with the weight
 * credited to each mob in LS_MobWoolLots. The usual path is ReadLot, LoadBales for one view, a
 * change of the lots in that grid, then SaveLot, which updates the bales, the lot's totals and the
 * mobs' shares in that order, each step reading what the one before wrote. ResaveLots runs the
 * same path over all lots of a shearing. Saves of several steps run in a savepoint, so SaveLot can
 * be nested inside ResaveLots.
 */
#include "vek/advices/WoolLots.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QHash>
#include <QMap>
#include <QSet>

namespace WoolLots {

namespace {

int Client()
{
    return MultiClient::CurrentClientID;
}

// Supplies :s and :client, the two names the shearing queries here share; further values are
// appended to the result.
LSBoundSQL::TBinds Of(int ShearingID)
{
    return {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), Client()}};
}

// NULL reads as 0, which also covers a Sum or Max over no rows.
double Num(TField *F)
{
    return F->IsNull() ? 0 : F->AsFloat();
}

int Int(TField *F)
{
    return F->IsNull() ? 0 : F->AsInteger();
}

// The brand still has a text: a bale released from a lot keeps it.
bool BrandKnown(int BrandID)
{
    // 0 or less means no brand, so no query is needed.
    if (BrandID <= 0)
        return false;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Descr FROM LS_WoolList WHERE WoolBrandID = :b"), {{QStringLiteral("b"), BrandID}});
    return !q->IsEmpty() && !q->Field(0)->AsString().isEmpty();
}

} // namespace

QString ProposedLotNumber(int ShearingID)
{
    // Lot numbers are text, so they are turned into numbers before the maximum is taken; as text
    // "7" would beat "12". Lots "7", "12" and "A3" count as 7, 12 and 0 and propose "13".
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT MAX(IIF(IsNumeric(LotNumber) <> 0, Val(LotNumber), 0)) AS [Last] FROM LS_WoolLots "
                       "WHERE (ShearingID = :s) AND (ClientID = :client)"),
        Of(ShearingID));
    const double last = q->IsEmpty() ? 0 : Num(q->Field(0));
    // Without a numeric lot number above 0 there is nothing to count on from, and the placeholder
    // is returned. A fraction is cut off first: 12.5 also gives "13".
    if (last > 0)
        return QString::number(qint64(last) + 1);
    return QStringLiteral("<new>");
}

bool ReadLot(int WoolLotID, TLot &Lot)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT ShearingID, LotNumber, Buyerstype, WoolBrandID, GWeight, Bales FROM LS_WoolLots WHERE "
                       "(WoolLotID = :id) AND (ClientID = :client)"),
        {{QStringLiteral("id"), WoolLotID}, {QStringLiteral("client"), Client()}});
    // Lot stays unchanged when the lot is missing or belongs to another client.
    if (q->IsEmpty())
        return false;
    Lot.WoolLotID = WoolLotID;
    Lot.ShearingID = Int(q->Field(0));
    Lot.LotNumber = q->Field(1)->AsString();
    Lot.BuyersType = q->Field(2)->AsString();
    Lot.WoolBrandID = Int(q->Field(3));
    Lot.GWeight = Num(q->Field(4));
    Lot.Bales = int(Num(q->Field(5)));
    return true;
}

bool LotNumberTaken(int ShearingID, const QString &LotNumber, int ExceptWoolLotID)
{
    // The lot being edited is passed as ExceptWoolLotID, so keeping its own number is not reported
    // as taken.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM LS_WoolLots WHERE (ShearingID = :s) AND (ClientID = :client) AND "
                       "(LotNumber = :number) AND (WoolLotID <> :id)"),
        Of(ShearingID) + LSBoundSQL::TBinds{{QStringLiteral("number"), LotNumber},
                                            {QStringLiteral("id"), ExceptWoolLotID}});
    return q->Field(0)->AsInteger() > 0;
}

// Writes only the lot's own row. The bales and the mobs' shares are not touched; SaveLot does
// that.
void SaveLotDetails(TLot &Lot)
{
    const LSBoundSQL::TBinds values{{QStringLiteral("s"), Lot.ShearingID},
                                    {QStringLiteral("client"), Client()},
                                    {QStringLiteral("number"), Lot.LotNumber.left(20)},
                                    {QStringLiteral("type"), Lot.BuyersType.left(9)},
                                    {QStringLiteral("brand"), Lot.WoolBrandID},
                                    {QStringLiteral("kg"), Lot.GWeight},
                                    {QStringLiteral("bales"), Lot.Bales}};
    if (Lot.WoolLotID <= 0) {
        const int id = Formulae::GetNextPrimaryID();
        // SchYld starts at 100 here and is not part of the update, so a later change to it
        // survives SaveLotDetails.
        LSBoundSQL::Exec(QStringLiteral("INSERT INTO LS_WoolLots (WoolLotID, ClientID, ShearingID, LotNumber, "
                                        "Buyerstype, WoolBrandID, GWeight, Bales, SchYld) VALUES (:id, :client, :s, "
                                        ":number, :type, :brand, :kg, :bales, 100)"),
                         values + LSBoundSQL::TBinds{{QStringLiteral("id"), id}});
        // Set only after the insert, so a failed one leaves the lot marked as new.
        Lot.WoolLotID = id;
        return;
    }
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolLots SET ShearingID = :s, LotNumber = :number, Buyerstype = :type, "
                                    "WoolBrandID = :brand, GWeight = :kg, Bales = :bales WHERE (WoolLotID = :id) AND "
                                    "(ClientID = :client)"),
                     values + LSBoundSQL::TBinds{{QStringLiteral("id"), Lot.WoolLotID}});
}

QList<QPair<QString, int>> LotList(int ShearingID)
{
    QList<QPair<QString, int>> lots;
    // The order is that of text, so "10" comes before "9". Lots with the same number stay separate
    // entries because their IDs differ.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT DISTINCT LotNumber, WoolLotID FROM LS_WoolLots WHERE (ShearingID = :s) AND (ClientID = "
                       ":client) ORDER BY LotNumber, WoolLotID"),
        Of(ShearingID));
    for (q->First(); !q->Eof(); q->Next())
        lots << qMakePair(q->Field(0)->AsString(), q->Field(1)->AsInteger());
    return lots;
}

int CountedBales(int WoolLotID)
{
    // A bale has one row per mob, so the inner DISTINCT reduces the rows to bales: bale 5 with
    // three mobs counts once. ShearingID is included because two shearings can use the same bale
    // number.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT ShearingID, BaleNumber FROM LS_WoolBales WHERE "
                       "(WoolLotID = :id) AND (ClientID = :client))"),
        {{QStringLiteral("id"), WoolLotID}, {QStringLiteral("client"), Client()}});
    return q->Field(0)->AsInteger();
}

// Returns the bales of one brand: those without a lot for vwUnassigned, those of WoolLotID for
// vwOwn, and otherwise all of them whatever their lot. DISTINCT folds a bale's mob rows into one
// line as long as brand, lot and weight agree on them.
QList<TLotBale> LoadBales(int ShearingID, int BrandID, TView View, int WoolLotID)
{
    QString sql = QStringLiteral(
        "SELECT DISTINCT B.BaleNumber, B.WoolBrandID, B.WoolLotID, L.LotNumber, B.Weight FROM LS_WoolBales AS B LEFT "
        "JOIN LS_WoolLots AS L ON (B.WoolLotID = L.WoolLotID) AND (B.ClientID = L.ClientID) WHERE (B.ShearingID = :s) "
        "AND (B.ClientID = :client) AND (B.WoolBrandID = :brand)");
    // A bale without a lot may hold 0 or NULL, so both are accepted.
    if (View == vwUnassigned)
        sql += QStringLiteral(" AND ((B.WoolLotID = 0) OR (B.WoolLotID IS NULL))");
    else if (View == vwOwn)
        sql += QStringLiteral(" AND (B.WoolLotID = :lot)");
    sql += QStringLiteral(" ORDER BY B.BaleNumber");
    LSBoundSQL::TBinds binds = Of(ShearingID) + LSBoundSQL::TBinds{{QStringLiteral("brand"), BrandID}};
    // :lot is bound only for the view whose SQL contains it.
    if (View == vwOwn)
        binds << qMakePair(QStringLiteral("lot"), QVariant(WoolLotID));
    QList<TLotBale> bales;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(sql, binds);
    for (q->First(); !q->Eof(); q->Next()) {
        TLotBale b;
        b.Number = Int(q->Field(0));
        b.BrandID = Int(q->Field(1));
        b.LotID = Int(q->Field(2));
        b.LotNumber = b.LotID > 0 ? q->Field(3)->AsString() : QString();
        b.Weight = Num(q->Field(4));
        bales << b;
    }
    return bales;
}

QString WeightText(double Weight)
{
    // 0 shows as "0.0", unlike the ".0" of WoolBales::WeightText.
    return QString::number(Weight, 'f', 1);
}

void LotPanels(const TLot &Lot, int &Bales, double &GWeight)
{
    // The bales actually assigned win over the stored number, which serves only a lot without any:
    // 12 assigned and 10 stored gives 12, none assigned and 10 stored gives 10. The weight is the
    // stored one in both cases.
    const int counted = CountedBales(Lot.WoolLotID);
    Bales = counted > 0 ? counted : Lot.Bales;
    GWeight = Lot.GWeight;
}

// Grid holds the bales as LoadBales gave them for View, with the lots changed by the user. View
// must be the one the grid was loaded with, since it decides whether a bale absent from Grid is
// released and whether the panel totals are used.
void SaveLot(int ShearingID, int WoolLotID, const QList<TLotBale> &Grid, TView View, int PanelBales,
             double PanelGWeight)
{
    const int client = Client();
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        TLot lot;
        // Read again inside the savepoint, because the lot may have been deleted since the grid
        // was loaded; the exception is raised before anything is written.
        if (!ReadLot(WoolLotID, lot))
            throw Exception(QStringLiteral("Wool lot no longer available!?"));
        // The bale numbers shown assigned to the lot, with their brands.
        QHash<int, int> assigned;
        for (const TLotBale &b : Grid)
            if (b.LotID == WoolLotID)
                assigned.insert(b.Number, b.BrandID);
        // This covers the whole shearing, not just the grid, and has one row per bale and mob, so
        // each row of an assigned bale gets the same lot and brand.
        std::unique_ptr<TovQuery> bales = LSBoundSQL::Open(
            QStringLiteral("SELECT BaleID, BaleNumber, WoolBrandID, WoolLotID FROM LS_WoolBales WHERE (ShearingID = :s) "
                           "AND (ClientID = :client) ORDER BY BaleNumber, BaleID"),
            Of(ShearingID));
        // Remembers the answer per brand, so BrandKnown queries each brand only once in a save.
        QHash<int, bool> known;
        for (bales->First(); !bales->Eof(); bales->Next()) {
            const int id = bales->Field(0)->AsInteger();
            const int number = Int(bales->Field(1));
            const int brand = Int(bales->Field(2));
            const int lotID = Int(bales->Field(3));
            if (assigned.contains(number)) {
                // Rows that already hold the right lot and brand are not written again.
                if (lotID != WoolLotID || brand != assigned.value(number))
                    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolBales SET WoolLotID = :lot, WoolBrandID = :brand "
                                                    "WHERE BaleID = :id"),
                                     {{QStringLiteral("lot"), WoolLotID},
                                      {QStringLiteral("brand"), assigned.value(number)},
                                      {QStringLiteral("id"), id}});
            } else if (lotID == WoolLotID && View != vwUnassigned) {
                // The bale belonged to the lot, but the grid does not show it there, so it is
                // released. In the vwUnassigned view the lot's earlier bales were not loaded, so
                // their absence means nothing; without that condition each save from there would
                // empty the lot.
                if (!known.contains(brand))
                    known.insert(brand, BrandKnown(brand));
                LSBoundSQL::Exec(
                    QStringLiteral("UPDATE LS_WoolBales SET WoolLotID = 0, WoolBrandID = :brand WHERE BaleID = :id"),
                    {{QStringLiteral("brand"), known.value(brand) ? brand : 0}, {QStringLiteral("id"), id}});
            }
        }
        // For the other views the totals are stored as the caller passes them.
        int count = PanelBales;
        double kg = PanelGWeight;
        if (View == vwUnassigned) {
            // The view shows none of the lot's earlier bales: its totals are the bales it now holds.
            count = CountedBales(WoolLotID);
            // Must follow the bale updates to include the new bales. LS_WoolBales repeats a bale's
            // weight on each mob row, so a plain sum there would count a 180 kg bale with two mobs
            // as 360.
            std::unique_ptr<TovQuery> sum = LSBoundSQL::Open(
                QStringLiteral("SELECT Sum(Weight) FROM LS_WoolBalesDistinct WHERE (ShearingID = :s) AND (ClientID = "
                               ":client) AND (WoolLotID = :lot)"),
                Of(ShearingID) + LSBoundSQL::TBinds{{QStringLiteral("lot"), WoolLotID}});
            kg = Num(sum->Field(0));
        }
        LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolLots SET Bales = :bales, GWeight = :kg WHERE (WoolLotID = :lot) "
                                        "AND (ClientID = :client)"),
                         {{QStringLiteral("bales"), count},
                          {QStringLiteral("kg"), kg},
                          {QStringLiteral("lot"), WoolLotID},
                          {QStringLiteral("client"), client}});
        // The shares are rebuilt from nothing, so saving twice adds no duplicates and mobs that
        // left the lot lose their row.
        dbUtil::DeleteWhere(QStringLiteral("LS_MobWoolLots"),
                            QStringLiteral("(WoolLotID = %1) AND (ClientID = %2)").arg(WoolLotID).arg(client));
        // Each bale's average weight shared by the tallies of the mobs in it.
        const double average = Global::SafeDivide(kg, count);
        const LSBoundSQL::TBinds lotBinds = Of(ShearingID) + LSBoundSQL::TBinds{{QStringLiteral("lot"), WoolLotID}};
        // Reads the assignments written above. The inner join drops bale rows without a wool
        // record, so a bale without mobs credits nobody and the shares can add up to less than the
        // lot's weight.
        std::unique_ptr<TovQuery> mobs = LSBoundSQL::Open(
            QStringLiteral("SELECT DISTINCT B.BaleNumber, R.WoolKey, R.Tally FROM LS_WoolBales AS B INNER JOIN "
                           "LS_WoolRecs AS R ON (B.ShearingID = R.ShearingID) AND (B.WoolKey = R.WoolKey) AND "
                           "(B.ClientID = R.ClientID) WHERE (B.ShearingID = :s) AND (B.ClientID = :client) AND "
                           "(B.WoolLotID = :lot) ORDER BY B.BaleNumber"),
            lotBinds);
        QMap<int, QList<QPair<int, int>>> byBale; // bale -> (WoolKey, Tally)
        QList<int> keys;
        for (mobs->First(); !mobs->Eof(); mobs->Next()) {
            const int key = Int(mobs->Field(1));
            byBale[Int(mobs->Field(0))] << qMakePair(key, Int(mobs->Field(2)));
            // Each mob is listed once however many bales it is in, as it gets one row per lot.
            if (!keys.contains(key))
                keys << key;
        }
        std::sort(keys.begin(), keys.end());
        // With 900 kg in 5 bales the average is 180. A bale holding tallies 100 and 50 credits 180
        // * 100 / 150 = 120 to the first mob and 60 to the second. If the first mob also fills a
        // bale alone, that adds 180 and its row gets 300.
        for (int key : keys) {
            double credited = 0;
            for (const QList<QPair<int, int>> &inBale : byBale) {
                int all = 0, mine = 0;
                bool holds = false;
                for (const QPair<int, int> &m : inBale) {
                    // The total needs the tallies of all mobs in the bale, so the division waits
                    // until the inner loop has finished.
                    all += m.second;
                    if (m.first == key) {
                        holds = true;
                        mine += m.second;
                    }
                }
                // Bales the mob is not in are skipped.
                if (holds)
                    credited += Global::SafeDivide(mine, all) * average;
            }
            LSBoundSQL::Exec(QStringLiteral("INSERT INTO LS_MobWoolLots (ClientID, WoolKey, WoolLotID, GWeight) VALUES "
                                            "(:client, :key, :lot, :kg)"),
                             {{QStringLiteral("client"), client},
                              {QStringLiteral("key"), key},
                              {QStringLiteral("lot"), WoolLotID},
                              {QStringLiteral("kg"), credited}});
        }
    });
}

// Removes the lot and the mobs' shares in it. Its bales stay with their brand and weight and
// merely become unassigned. ShearingID must be the lot's own shearing, since only bales of that
// shearing are released.
void DeleteLot(int ShearingID, int WoolLotID)
{
    const int client = Client();
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        TLot lot;
        if (!ReadLot(WoolLotID, lot))
            throw Exception(QStringLiteral("Wool lot no longer available!?"));
        // Both deletes use the same condition, on the lot and the client.
        const QString own = QStringLiteral("(WoolLotID = %1) AND (ClientID = %2)").arg(WoolLotID).arg(client);
        dbUtil::DeleteWhere(QStringLiteral("LS_WoolLots"), own);
        LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolBales SET WoolLotID = 0 WHERE (ShearingID = :s) AND (ClientID = "
                                        ":client) AND (WoolLotID = :lot)"),
                         Of(ShearingID) + LSBoundSQL::TBinds{{QStringLiteral("lot"), WoolLotID}});
        dbUtil::DeleteWhere(QStringLiteral("LS_MobWoolLots"), own);
    });
}

// Brings the stored bale count and the mobs' shares up to date without a grid. A lot stored with
// 10 bales and 2160 kg but holding 12 is saved with 12, and its average falls from 216 to 180 kg.
void ResaveLots(int ShearingID)
{
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        // The list is read in full before the first save, so the writes do not disturb the loop.
        for (const QPair<QString, int> &entry : LotList(ShearingID)) {
            TLot lot;
            // A lot that cannot be read is passed over, whereas SaveLot would throw and undo the
            // lots already done.
            if (!ReadLot(entry.second, lot))
                continue;
            int bales = 0;
            double kg = 0;
            LotPanels(lot, bales, kg);
            // With vwAll SaveLot stores the totals from LotPanels as they are, and the grid holds
            // all bales of the lot's brand, assigned or not.
            SaveLot(ShearingID, lot.WoolLotID, LoadBales(ShearingID, lot.WoolBrandID, vwAll, lot.WoolLotID), vwAll,
                    bales, kg);
        }
    });
}

namespace {
// A count, not a flag: with two windows open, closing one leaves 1 and LotsWindowOpen still gives
// True. It is a plain int without locking, so it suits use from one thread.
int g_lotsWindows = 0;
}

// The count follows the object's lifetime, so a window that holds one as a member is counted out
// however it is destroyed.
TLotsWindowOpen::TLotsWindowOpen()
{
    ++g_lotsWindows;
}

TLotsWindowOpen::~TLotsWindowOpen()
{
    --g_lotsWindows;
}

bool LotsWindowOpen()
{
    return g_lotsWindows > 0;
}

// Returns True only when this call created the record; a further call finds it and returns False.
// A row whose SummaryID is NULL does not count as a record.
bool EnsureWoolSummaryRecord(int ShearingID)
{
    const int client = Client();
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM LS_WoolSummaries WHERE (ShearingID = :s) AND (ClientID = :client) AND "
                       "(NOT SummaryID IS NULL)"),
        Of(ShearingID));
    if (q->Field(0)->AsInteger() > 0)
        return false;
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        // Any row of the shearing still present here has a NULL SummaryID, so only those are
        // removed. The second delete clears links without a SummaryID for the whole client, not
        // just this shearing.
        dbUtil::DeleteWhere(QStringLiteral("LS_WoolSummaries"),
                            QStringLiteral("(ShearingID = %1) AND (ClientID = %2)").arg(ShearingID).arg(client));
        dbUtil::DeleteWhere(QStringLiteral("LS_WoolSummariesToSuperSummaries"),
                            QStringLiteral("(SummaryID IS NULL) AND (ClientID = %1)").arg(client));
        std::unique_ptr<TovQuery> shear = LSBoundSQL::Open(
            QStringLiteral("SELECT Sum(ttlcst) FROM ls_MobRecs WHERE (ActivityID IN (9, 14)) AND (ShearingID = :s) "
                           "AND (ClientID = :client)"),
            Of(ShearingID));
        // The shearing cost starts at the sum just read, or 0 when there are no matching records;
        // the other sums start at 0.
        LSBoundSQL::Exec(
            QStringLiteral("INSERT INTO LS_WoolSummaries (SummaryID, ClientID, ShearingID, IsSuperSummary, SummaryName, "
                           "SumShearing, SumFreight, SumTests, SumLevy, SumTax, SumBroker, SumOther) VALUES (:id, "
                           ":client, :s, 0, '', :shear, 0, 0, 0, 0, 0, 0)"),
            Of(ShearingID) + LSBoundSQL::TBinds{{QStringLiteral("id"), Formulae::GetNextPrimaryID()},
                                                {QStringLiteral("shear"), Num(shear->Field(0))}});
    });
    return true;
}

} // namespace WoolLots
