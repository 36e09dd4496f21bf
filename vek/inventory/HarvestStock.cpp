/*
 * Records what happens to stored harvest produce as rows of HarvInvSales and builds the queries
 * that list it. NewTransaction fills a transaction from a stock row, PostTransaction writes it
 * with any seed, feed or transfer records that go with it, and DeleteTransaction takes it back by
 * its MergeJobNo. Outgoing quantities are stored positive and incoming ones negative. A transfer
 * is two rows, "T" at the source and "L" at the receiving destination, paired only through their
 * numbers and matching fields. New rows and the list queries use the current client from
 * AppContext.
 */
#include "vek/inventory/HarvestStock.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Units.h"
#include "vek/db/dbUtil.h"

#include <QDate>

#include <cmath>

namespace HarvestStock {

namespace {

// Marks a numbered point between the writes of a transaction. It does nothing until a hook is set;
// an exception thrown by the hook leaves through the running transaction body, just as a failed
// write would.
void Fault(int Step)
{
    if (FaultHook())
        FaultHook()(Step);
}

// Zero and negative IDs mean "none" and are stored as NULL.
QVariant IDOrNull(int ID)
{
    return ID > 0 ? QVariant(ID) : QVariant();
}

// Empty text is stored as NULL, which is why ReceivingRowOf has to test for a missing season with
// IS NULL.
QVariant TextOrNull(const QString &Text)
{
    return Text.isEmpty() ? QVariant() : QVariant(Text);
}

// One HarvInvSales row.
void InsertSale(int MergeJobNo, const TTransaction &T, int HarvDestID, int NewHarvDestID, int PrevHarvDestID,
                double TotUnits, const QString &SoldTo)
{
    // The destinations, units and code are parameters and not read from T because a transfer
    // writes two rows from the same T with different values. TheTime is not among the columns set
    // here.
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO HarvInvSales (ClientID, MergeJobNo, CropID, VarietyID, Class, HarvDestID, "
                       "NewHarvDestID, PrevHarvDestID, TotUnits, UnitPrice, TheDate, SoldTo, Comment, CustomLocation, "
                       "[Year]) VALUES (:Client, :Merge, :Crop, :Variety, :Class, :Dest, :NewDest, :PrevDest, :Units, "
                       ":Price, :TheDate, :SoldTo, :Comment, NULL, :Year)"),
        {{QStringLiteral("Client"), AppContext::CurrentClientID},
         {QStringLiteral("Merge"), MergeJobNo},
         {QStringLiteral("Crop"), IDOrNull(T.Stock.CropID)},
         {QStringLiteral("Variety"), IDOrNull(T.Stock.VarietyID)},
         {QStringLiteral("Class"), TextOrNull(T.Stock.Class)},
         {QStringLiteral("Dest"), IDOrNull(HarvDestID)},
         {QStringLiteral("NewDest"), IDOrNull(NewHarvDestID)},
         {QStringLiteral("PrevDest"), IDOrNull(PrevHarvDestID)},
         {QStringLiteral("Units"), TotUnits},
         {QStringLiteral("Price"), T.UnitPrice},
         {QStringLiteral("TheDate"), T.TheDate},
         {QStringLiteral("SoldTo"), SoldTo},
         {QStringLiteral("Comment"), TextOrNull(T.Comment)},
         {QStringLiteral("Year"), TextOrNull(T.Year)}});
}

// A purchase of the consumables inventory made from the produce: of the feed item ConID or the variety VarietyID.
void InsertInventoryPurchase(const TTransaction &T, int ConID, int VarietyID, double Quantity, const QString &BatchNo,
                             const TSeedGeneration *Seed)
{
    // Callers pass either ConID or VarietyID and 0 for the other, which becomes NULL. Without
    // Seed, as for feed, the certification and generation stay NULL too. The row draws two new IDs
    // of its own, and its location is where the produce was stored.
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO Inventory (ClientID, InventoryID, MergeJobNo, ConID, VarietyID, Cost, Quantity, "
                       "TheDate, Purchase, BatchNo, CertificationNo, SeedGeneration, UseThisCost, LocID, "
                       "TransactionType) VALUES (:Client, :ID, :Merge, :Con, :Variety, :Cost, :Quantity, :TheDate, "
                       "-1, :Batch, :Cert, :Generation, -1, :Loc, 'P')"),
        {{QStringLiteral("Client"), AppContext::CurrentClientID},
         {QStringLiteral("ID"), Formulae::GetNextPrimaryID()},
         {QStringLiteral("Merge"), Formulae::GetNextPrimaryID()},
         {QStringLiteral("Con"), IDOrNull(ConID)},
         {QStringLiteral("Variety"), IDOrNull(VarietyID)},
         {QStringLiteral("Cost"), T.UnitPrice},
         {QStringLiteral("Quantity"), Quantity},
         {QStringLiteral("TheDate"), T.TheDate},
         {QStringLiteral("Batch"), TextOrNull(BatchNo)},
         {QStringLiteral("Cert"), Seed ? TextOrNull(Seed->CertificationNo) : QVariant()},
         {QStringLiteral("Generation"), Seed ? QVariant(Seed->SeedGeneration.toInt()) : QVariant()},
         {QStringLiteral("Loc"), IDOrNull(T.Stock.HarvDestID)}});
}

// The first column of the first row; no row and a NULL both give 0, which the seed posting reads
// as "no unit set".
int IntOf(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, Values);
    return q->Eof() || q->Fields()[0]->IsNull() ? 0 : q->Fields()[0]->AsInteger();
}

} // namespace

// Returned by reference so that a caller can set or clear the one shared hook. It starts empty.
std::function<void(int)> &FaultHook()
{
    static std::function<void(int)> hook;
    return hook;
}

QString SoldToCode(int RecordType)
{
    // The position in this list is the record type, so the order must stay in step with the rt
    // constants and rtEmpty must remain the last. A type outside the range, such as the -1 that
    // StockListSQL returns as RecordType, gives an empty string.
    static const char *const codes[] = {"C", "F", "S", "T", "A", "M", "E"};
    return RecordType >= 0 && RecordType <= rtEmpty ? QLatin1String(codes[RecordType]) : QString();
}

// NULL counts as an adjustment, but empty text does not: it falls through to "Sale", like "C" and
// every code not tested here. Case and outer blanks are ignored, so " f " gives "On Farm Use".
QString ListedAs(const QVariant &SoldTo)
{
    if (SoldTo.isNull())
        return QStringLiteral("Adjusted");
    const QString code = SoldTo.toString().trimmed().toUpper();
    if (code == QLatin1String("F") || code == QLatin1String("S"))
        return QStringLiteral("On Farm Use");
    if (code == QLatin1String("T"))
        return QStringLiteral("Transfer");
    if (code == QLatin1String("A"))
        return QStringLiteral("Adjusted");
    if (code == QLatin1String("M"))
        return QStringLiteral("Added");
    if (code == QLatin1String("E"))
        return QStringLiteral("Empty Silo");
    return QStringLiteral("Sale");
}

// Wording for the three codes that can stand without a destination; any other code gives an empty
// string.
QString ToWithoutDestination(const QString &SoldTo)
{
    const QString code = SoldTo.trimmed().toUpper();
    if (code == QLatin1String("C"))
        return QStringLiteral("Sold Commercially");
    if (code == QLatin1String("F"))
        return QStringLiteral("On Farm Stock Feed");
    if (code == QLatin1String("S"))
        return QStringLiteral("On Farm Crop Seed");
    return QString();
}

TTransaction NewTransaction(const TStockRow &Stock, int Mode, TDateTime Today, const QString &Year)
{
    TTransaction t;
    t.Stock = Stock;
    t.Mode = Mode;
    t.RecordType = Mode == hmAdjust ? rtAdjust : Mode == hmAdd ? rtAdd : rtSale;
    // The number is drawn when the transaction is prepared, not when it is posted, so one that is
    // abandoned leaves a gap.
    t.MergeJobNo = Formulae::GetNextPrimaryID();
    // A stock of -12.5 is offered as 12.5; the sign is settled later in PostTransaction.
    t.TotUnits = std::fabs(Stock.SumOfTotUnits);
    t.UnitPrice = Stock.MaxOfUnitPrice;
    // Drops the time of day, leaving a whole date.
    t.TheDate = std::floor(Today);
    t.Year = Year;
    return t;
}

// The generation is one above the last recorded: 3 gives "4". With no row, or a last generation of
// zero or less, it is "1"; Found tells a missing row from a recorded one.
TSeedGeneration NextSeedGeneration(int CropID, int VarietyID)
{
    TSeedGeneration s;
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT CertificationNo, LastSeedGeneration FROM StoredHarvestSeedGenerations WHERE (CropID = "
                       ":Crop) AND (VarietyID = :Variety) AND (ClientID = :Client)"),
        {{QStringLiteral("Crop"), CropID},
         {QStringLiteral("Variety"), VarietyID},
         {QStringLiteral("Client"), AppContext::CurrentClientID}});
    if (q->Eof()) {
        s.SeedGeneration = QStringLiteral("1");
        return s;
    }
    s.Found = true;
    s.CertificationNo = q->Fields()[0]->AsString().trimmed();
    const int last = q->Fields()[1]->AsInteger();
    s.SeedGeneration = last > 0 ? QString::number(last + 1) : QStringLiteral("1");
    return s;
}

void PostTransaction(const TTransaction &T, const QString &SeedBatchNo, const TSeedGeneration &Seed)
{
    // The adjust and add modes store the entered quantity negated: a user who adjusts down enters -5.
    const bool negated = T.Mode == hmAdjust || T.Mode == hmAdd;
    // The adjust and add modes decide the type themselves; RecordType counts only in the other
    // modes.
    const int type = T.Mode == hmAdjust ? rtAdjust : T.Mode == hmAdd ? rtAdd : T.RecordType;
    const double units = negated ? -T.TotUnits : T.TotUnits;
    // Just sales and transfers carry a new destination; for the other types 0 is stored as NULL.
    const int newDest = (type == rtSale || type == rtTransfer) ? T.NewHarvDestID : 0;
    // The stock row and the records that follow from it are written inside one transaction body,
    // so a failure in a later step is not left beside a finished first row.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        InsertSale(T.MergeJobNo, T, T.Stock.HarvDestID, newDest, T.Stock.HarvDestID, units, SoldToCode(type));
        Fault(1);
        switch (type) {
        case rtFeed:
            // Feed without a feed item chosen records the stock row alone.
            if (T.FeedID > 0)
                InsertInventoryPurchase(T, T.FeedID, 0, units, QString(), nullptr);
            break;
        case rtSeed: {
            const dbUtil::TBoundValues key{{QStringLiteral("Crop"), T.Stock.CropID},
                                           {QStringLiteral("Variety"), T.Stock.VarietyID}};
            // The seed unit is needed below, where the harvested quantity is turned into the unit
            // that seed is costed in.
            const int seedUnit = IntOf(QStringLiteral("SELECT SeedCostUnit FROM CropVarieties WHERE (CropID = :Crop) "
                                                      "AND (VarietyID = :Variety)"),
                                       key);
            dbUtil::TBoundValues price = key;
            price.append({QStringLiteral("Price"), T.UnitPrice});
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE CropVarieties SET SeedCost = :Price WHERE (CropID = :Crop) AND "
                                                "(VarietyID = :Variety)"),
                                 price);
            Fault(2);
            const int harvestUnit = IntOf(QStringLiteral("SELECT HarvestUnit FROM CropNames WHERE CropID = :Crop"),
                                          {{QStringLiteral("Crop"), T.Stock.CropID}});
            double quantity = units;
            // Converted only when both units are set and compatible; otherwise the quantity goes
            // in as entered. With tonnes harvested and seed held in kilograms, 2 becomes 2000.
            if (harvestUnit > 0 && seedUnit > 0 && Units::UnitsCompatible(harvestUnit, seedUnit))
                quantity = Units::UnitConvert(harvestUnit, seedUnit, units);
            InsertInventoryPurchase(T, 0, T.Stock.VarietyID, quantity, SeedBatchNo, &Seed);
            break;
        }
        case rtTransfer:
            // The receiving row's new-row step draws one record ID before its own, so it is normally the transfer's
            // plus 2; the deletion pairs the two by it.
            Formulae::GetNextPrimaryID();
            // The receiving row stands at the new destination, names the source as its previous
            // one and holds the negated quantity: moving 10 writes 10 at the source and -10 here.
            // "L" is not among the codes of SoldToCode, so only this call writes it.
            InsertSale(Formulae::GetNextPrimaryID(), T, newDest, 0, T.Stock.HarvDestID, -units, QStringLiteral("L"));
            break;
        // Sales, adjustments and additions need nothing beyond the row written first.
        default:
            break;
        }
        Fault(3);
    });
}

// Finds the "L" row written for a transfer, given the number of its "T" row. The candidates share
// client, date, season and time, have a higher number and stand at the transfer's new destination.
// Returns 0 when the transfer is not there or no single match can be settled on.
int ReceivingRowOf(int MergeJobNo)
{
    std::unique_ptr<TovQuery> row = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT ClientID, [Year], TheDate, TheTime, NewHarvDestID FROM HarvInvSales WHERE MergeJobNo "
                       "= :Merge"),
        {{QStringLiteral("Merge"), MergeJobNo}});
    if (row->Eof())
        return 0;
    // The date is bound as the number read from the row, so the comparison does not pass through a
    // text format.
    dbUtil::TBoundValues values{{QStringLiteral("Client"), row->Fields()[0]->AsInteger()},
                                {QStringLiteral("Merge"), MergeJobNo},
                                {QStringLiteral("TheDate"), row->Fields()[2]->AsFloat()},
                                {QStringLiteral("Dest"), row->Fields()[4]->AsInteger()}};
    QString sql = QStringLiteral("SELECT MergeJobNo FROM HarvInvSales WHERE (ClientID = :Client) AND (UCase(SoldTo) = "
                                 "'L') AND (MergeJobNo > :Merge) AND (TheDate = :TheDate) AND (HarvDestID = :Dest)");
    // An empty season or time matches only an empty one.
    if (row->Fields()[1]->IsNull())
        sql += QStringLiteral(" AND ([Year] IS NULL)");
    else {
        sql += QStringLiteral(" AND ([Year] = :Year)");
        values.append({QStringLiteral("Year"), row->Fields()[1]->AsString()});
    }
    if (row->Fields()[3]->IsNull())
        sql += QStringLiteral(" AND (TheTime IS NULL)");
    else {
        sql += QStringLiteral(" AND (TheTime = :TheTime)");
        values.append({QStringLiteral("TheTime"), row->Fields()[3]->AsFloat()});
    }
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql + QStringLiteral(" ORDER BY MergeJobNo"), values);
    QList<int> candidates;
    for (; !q->Eof(); q->Next())
        candidates << q->Fields()[0]->AsInteger();
    // For transfer 100, candidates 102 and 110 give 102. When other IDs were drawn in between, a
    // lone 105 is accepted, but 105 and 110 together give 0 since nothing tells them apart.
    if (candidates.contains(MergeJobNo + 2))
        return MergeJobNo + 2;
    return candidates.size() == 1 ? candidates.first() : 0;
}

void DeleteTransaction(int MergeJobNo)
{
    const QString soldTo =
        dbUtil::OpenBoundQuery(QStringLiteral("SELECT SoldTo FROM HarvInvSales WHERE MergeJobNo = :Merge"),
                               {{QStringLiteral("Merge"), MergeJobNo}})
            ->Fields()[0]
            ->AsString();
    // Stays 0 for every type but a transfer, and then just the one row is deleted.
    int receiving = 0;
    if (soldTo.trimmed().compare(QLatin1String("T"), Qt::CaseInsensitive) == 0) {
        // The receiving row is found first, so that a transfer without one is left whole.
        receiving = ReceivingRowOf(MergeJobNo);
        if (receiving <= 0)
            throw Exception(QStringLiteral("Unable to locate Destination Transfer Record!?"));
    }
    // Both halves of a transfer go in one transaction body; one half left behind would change the
    // stock at one destination only.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM HarvInvSales WHERE MergeJobNo = :Merge"),
                             {{QStringLiteral("Merge"), MergeJobNo}});
        Fault(1);
        if (receiving > 0)
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM HarvInvSales WHERE MergeJobNo = :Merge"),
                                 {{QStringLiteral("Merge"), receiving}});
    });
}

// Sort keys by the stock list's column names, main key first. StockListSQL replaces the three keys
// on computed columns by their exact text, direction included, so a change of wording here needs
// the same change there. An unknown tag sorts by newest date.
QStringList SortKeys(int SortTag)
{
    switch (SortTag) {
    case 1:
        return {QStringLiteral("Destination"), QStringLiteral("CropName"), QStringLiteral("Variety"),
                QStringLiteral("MaxOfTheDate DESC")};
    case 2:
        return {QStringLiteral("CropName"), QStringLiteral("Variety"), QStringLiteral("Destination"),
                QStringLiteral("MaxOfTheDate DESC")};
    case 3:
        return {QStringLiteral("Variety"), QStringLiteral("CropName"), QStringLiteral("Destination"),
                QStringLiteral("MaxOfTheDate DESC")};
    case 4:
        return {QStringLiteral("Class"), QStringLiteral("CropName"), QStringLiteral("Variety"),
                QStringLiteral("MaxOfTheDate DESC")};
    case 5:
        return {QStringLiteral("SumOfTotUnits ASC"), QStringLiteral("CropName"), QStringLiteral("Variety"),
                QStringLiteral("MaxOfTheDate DESC")};
    case 6:
        return {QStringLiteral("MaxOfUnitPrice ASC"), QStringLiteral("CropName"), QStringLiteral("Variety"),
                QStringLiteral("MaxOfTheDate DESC")};
    default:
        return {QStringLiteral("MaxOfTheDate DESC"), QStringLiteral("Destination"), QStringLiteral("CropName"),
                QStringLiteral("Variety")};
    }
}

QString StockListSQL(const TListOptions &Options)
{
    // The same text serves the SELECT and the GROUP BY, because each column selected without an
    // aggregate must also be grouped on.
    const QString group = QStringLiteral(
        "StoredHarvestProduce.ClientID, StoredHarvestProduce.Destination, StoredHarvestProduce.CropName, "
        "StoredHarvestProduce.Variety, StoredHarvestProduce.Class, StoredHarvestProduce.VarietyID, "
        "StoredHarvestProduce.CropID, StoredHarvestProduce.HarvDestID");
    QString sql = QStringLiteral(
                      "SELECT MAX(StoredHarvestProduce.TheDate) AS MaxOfTheDate, %1, SUM(StoredHarvestProduce.Qty) AS "
                      "SumOfTotUnits, MAX(StoredHarvestProduce.UnitPrice) AS MaxOfUnitPrice, 0 AS NewHarvDestID, 0 AS "
                      "PrevHarvDestID, 0 AS JobNo, 0 AS HarvestTestsRecsJobNo, 0 AS HarvestTestsImported, -1 AS "
                      "RecordType, '' AS NewHarvDestination, '' AS PrevHarvDestination, '' AS CustomLocation, '' AS "
                      "LoadID, '' AS Notes, '' AS SoldTo, '' AS OriginatingAreas, '' AS [Year], '' AS "
                      "HarvestTestsConsignmentNumber, '' AS HarvestTestsDeliveryDocket FROM StoredHarvestProduce")
                      .arg(group);
    QStringList where{QStringLiteral("(StoredHarvestProduce.ClientID = %1)").arg(AppContext::CurrentClientID)};
    // An empty list of locations means no filter, so all of the client's locations are listed.
    if (!Options.Locations.isEmpty()) {
        QStringList ids;
        for (int id : Options.Locations)
            ids << QString::number(id);
        where << QStringLiteral("(StoredHarvestProduce.HarvDestID IN (%1))").arg(ids.join(QStringLiteral(", ")));
    }
    sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")) + QStringLiteral(" GROUP BY ") + group;
    // These conditions test sums and maxima, so they belong in HAVING and not in WHERE.
    QStringList having;
    // The small margin treats rounding residue as zero: 0.1 + 0.2 - 0.3 leaves about
    // 0.00000000000000006. Negative totals are hidden as well.
    if (Options.HideZero)
        having << QStringLiteral("(SUM(StoredHarvestProduce.Qty) > 0.000001)");
    // The cutoff goes in as a plain decimal number with 8 places, which is finer than a hundredth
    // of a second, and never in exponent form.
    if (Options.HideOld)
        having << QStringLiteral("(MAX(StoredHarvestProduce.TheDate) >= %1)").arg(Options.Cutoff, 0, 'f', 8);
    if (!having.isEmpty())
        sql += QStringLiteral(" HAVING ") + having.join(QStringLiteral(" AND "));
    QStringList keys;
    // Computed columns are sorted by their aggregate and not by the alias: "MaxOfTheDate DESC"
    // turns into "MAX(StoredHarvestProduce.TheDate) DESC". A key still without a bracket is a
    // plain column and gets the table name, so "Variety" becomes "StoredHarvestProduce.Variety".
    for (QString key : SortKeys(Options.SortTag)) {
        key.replace(QStringLiteral("MaxOfTheDate DESC"), QStringLiteral("MAX(StoredHarvestProduce.TheDate) DESC"));
        key.replace(QStringLiteral("SumOfTotUnits ASC"), QStringLiteral("SUM(StoredHarvestProduce.Qty) ASC"));
        key.replace(QStringLiteral("MaxOfUnitPrice ASC"), QStringLiteral("MAX(StoredHarvestProduce.UnitPrice) ASC"));
        if (!key.contains(u'('))
            key = QStringLiteral("StoredHarvestProduce.") + key;
        keys << key;
    }
    return sql + QStringLiteral(" ORDER BY ") + keys.join(QStringLiteral(", "));
}

// Keeps the time of day: the fraction, such as 0.75 for 18:00, is set aside while the months are
// counted on the whole day and then added back. From 29 February the result is 28 February.
TDateTime TwelveMonthsBefore(TDateTime Now)
{
    const QDate day = SysUtils::DateTimeToQDate(Now);
    const double time = Now - std::floor(Now);
    // QDate::addMonths clamps the day to the length of the month reached.
    return SysUtils::QDateToDateTime(day.addMonths(-12)) + time;
}

QString DeletionListSQL(int CropID, int VarietyID)
{
    // "L" rows are left out because they are deleted along with their transfer. Nz is needed since
    // a NULL compared with 'L' is not true in SQL, and rows without a code would vanish from the
    // list. MergeJobNo settles the order of rows with equal date and time, newest number first.
    return QStringLiteral("SELECT * FROM HarvInvSales WHERE (ClientID = %1) AND (CropID = %2) AND (VarietyID = %3) AND "
                          "(UCase(Nz(SoldTo, '')) <> 'L') ORDER BY TheDate DESC, TheTime DESC, MergeJobNo DESC")
        .arg(AppContext::CurrentClientID)
        .arg(CropID)
        .arg(VarietyID);
}

} // namespace HarvestStock
