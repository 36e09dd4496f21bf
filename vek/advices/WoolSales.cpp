/*
 * Keeps the wool sales, shearing summaries and super summaries of the current client in step with
 * the wool lots beneath them. Figures flow upward: lot rows are added into TLotFigures, whose
 * totals and averages are stored per sale and per shearing, and the shearing summaries are then
 * added into the super summaries that link to them. Each level reads what the level below has
 * stored, so a recalculation has to run in that order, as RecalculateShearing does. A lot belongs
 * to a sale through its SummaryID, which holds the SaleID. Deletes go through LoggedDelete so that
 * the rows reach the delete log. The conversion of the legacy statistics table fills the sales
 * first and then runs the same recalculation for every remaining shearing of the client.
 */
#include "vek/advices/WoolSales.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "vek/advices/WoolLots.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/GlobalText.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <QMap>
#include <QSet>

namespace WoolSales {

namespace {

// Read afresh at each call, so a statement is bound to the client that is current when its binds
// are built.
int Client()
{
    return MultiClient::CurrentClientID;
}

// Supplies the two names, :s and :client, that the statements for one shearing share. Callers add
// further binds with +, so those must not reuse either name.
LSBoundSQL::TBinds Of(int ShearingID)
{
    return {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), Client()}};
}

// Turns NULL into 0. This matters for aggregates too: Sum over no rows gives NULL, not 0.
double Num(TField *F)
{
    return F->IsNull() ? 0 : F->AsFloat();
}

int Int(TField *F)
{
    return F->IsNull() ? 0 : F->AsInteger();
}

// The shearing's lots with their brand's type; only the sold ones (ordered by sale) when Sold.
const QString LotsSQL = QStringLiteral(
    "SELECT L.SummaryID, L.GWeight, L.CWeight, L.GPrice, L.Bales, L.Micron, B.WoolType, L.WoolLotID FROM LS_WoolLots AS L LEFT "
    "JOIN LS_WoolList AS B ON L.WoolBrandID = B.WoolBrandID WHERE (L.ShearingID = :s) AND (L.ClientID = :client)");

// The field numbers follow the column order of LotsSQL, so the two must change together. Fields 0
// (SummaryID) and 7 (WoolLotID) are left to the callers, which group or filter by them. The LEFT
// JOIN there keeps lots without a brand row, so their weights and bales still count.
void AddRow(TLotFigures &F, TovQuery &Q)
{
    F.Add(Num(Q.Field(1)), Num(Q.Field(2)), Num(Q.Field(3)), Num(Q.Field(4)), Num(Q.Field(5)), Q.Field(6)->AsString());
}

} // namespace

// Runs one WHERE text twice: with the numbers written in for the log, and with binds for the
// delete itself. Each bind must be a whole number, because the log's copy is made with toLongLong
// and would lose a text or a fraction. The result is what Exec returns for the DELETE.
int LoggedDelete(const QString &Table, const QString &Where, const LSBoundSQL::TBinds &Binds)
{
    // The log reads the rows by the statement's own numbers (client, shearing and row IDs), the longest names
    // first so that ":s" leaves ":super" alone.
    QString select = QStringLiteral("SELECT * FROM ") + Table + QStringLiteral(" WHERE ") + Where;
    LSBoundSQL::TBinds byLength = Binds;
    std::sort(byLength.begin(), byLength.end(),
              [](const auto &A, const auto &B) { return A.first.size() > B.first.size(); });
    // The word boundary ends each match at the full name, and replace changes every occurrence.
    // With s = 12, both "(ShearingID = :s)" and a second :s in a subquery become 12.
    for (const auto &[name, value] : byLength)
        select.replace(QRegularExpression(QLatin1Char(':') + name + QStringLiteral("\\b")),
                       QString::number(value.toLongLong()));
    // Logging has to come first, since the log selects the rows and they are gone after the
    // DELETE.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(Table, select);
    return LSBoundSQL::Exec(QStringLiteral("DELETE FROM ") + Table + QStringLiteral(" WHERE ") + Where, Binds);
}

// The position in this array is the cost's index everywhere: in TSummary::Costs, in the columns
// ReadSummaryWhere appends, in the :c0 to :c6 binds of WriteCosts and in the order of the legacy
// sums. Reordering it alone would put costs under the wrong names.
const char *const CostColumns[CostCount] = {"SumShearing", "SumFreight", "SumTests", "SumLevy",
                                            "SumTax",      "SumBroker",  "SumOther"};

// Adds one lot to the running sums; the averages are worked out from these sums only when asked
// for. GPrice is a price per greasy kg, so 1000 kg at 6.50 adds 6500 to Gross.
void TLotFigures::Add(double GWeight, double CWeight, double GPrice, double LotBales, double LotMicron,
                      const QString &WoolType)
{
    GreasyKg += GWeight;
    CleanKg += CWeight;
    Gross += GWeight * GPrice;
    Bales += LotBales;
    // A lot without a micron stays out of both the sum and its weight, so it can't pull the
    // average down. With 100 kg at 20 micron and 300 kg at 0, the result is 2000 / 100 = 20, not
    // 5.
    if (LotMicron > 0) {
        MicronWeight += LotMicron * GWeight;
        MicronGreasy += GWeight;
    }
    // Other types, such as the lambs' "L", count in Bales alone, so fleece and pieces bales
    // together can be fewer than Bales.
    if (WoolType == QLatin1String("F"))
        FleeceBales += LotBales;
    else if (WoolType == QLatin1String("P"))
        PiecesBales += LotBales;
    ++Lots;
}

// Divides by the weight of the lots that have a micron, not by GreasyKg, to match the way Add
// collects them.
double TLotFigures::Micron() const
{
    return Global::SafeDivide(MicronWeight, MicronGreasy);
}

double TLotFigures::AvWgt() const
{
    return Global::SafeDivide(GreasyKg, Bales);
}

double TLotFigures::AvLot() const
{
    return Global::SafeDivide(Bales, Lots);
}

// A percentage taken from the total weights, so heavy lots weigh more than light ones: 650 clean
// kg from 1000 greasy kg gives 65.
double TLotFigures::AvYield() const
{
    return Global::SafeDivide(CleanKg, GreasyKg) * 100;
}

// A blank number is stored and looked up as "none", so two sales without a number on the same day
// of a shearing count as the same sale. Any other number is passed on as typed, surrounding blanks
// included.
QString SaleNumberOrNone(const QString &Number)
{
    return Number.trimmed().isEmpty() ? QStringLiteral("none") : Number;
}

// A sale is identified within its shearing by day and number. The time of day is cut off here just
// as in AddSale; otherwise equal days would not compare equal.
bool SaleExists(int ShearingID, TDateTime Date, const QString &Number)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM LS_WoolSales WHERE (ShearingID = :s) AND (ClientID = :client) AND "
                       "(TheDate = :date) AND (SaleNumber = :number)"),
        Of(ShearingID) + LSBoundSQL::TBinds{{QStringLiteral("date"), double(SysUtils::DateOf(Date))},
                                            {QStringLiteral("number"), SaleNumberOrNone(Number)}});
    return q->Field(0)->AsInteger() > 0;
}

// Returns the new SaleID, or -1 when the shearing already has this day and number. The row starts
// without totals; UpdateWoolSales fills them once lots point to the sale.
int AddSale(int ShearingID, TDateTime Date, const QString &Number)
{
    if (SaleExists(ShearingID, Date, Number))
        return -1;
    const int id = Formulae::GetNextPrimaryID();
    LSBoundSQL::Insert(QStringLiteral("LS_WoolSales"), {{QStringLiteral("SaleID"), id},
                                                        {QStringLiteral("ClientID"), Client()},
                                                        {QStringLiteral("ShearingID"), ShearingID},
                                                        {QStringLiteral("SaleNumber"), SaleNumberOrNone(Number)},
                                                        {QStringLiteral("TheDate"), double(SysUtils::DateOf(Date))}});
    return id;
}

// Releases the sale's lots before removing the sale, both in one savepoint, so that no lot is left
// pointing to a deleted row. The lots themselves stay and count as unsold again. Summaries are not
// recalculated here.
void DeleteSale(int SaleID)
{
    const LSBoundSQL::TBinds binds{{QStringLiteral("id"), SaleID}, {QStringLiteral("client"), Client()}};
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        LSBoundSQL::Exec(
            QStringLiteral("UPDATE LS_WoolLots SET SummaryID = NULL WHERE (SummaryID = :id) AND (ClientID = :client)"),
            binds);
        LoggedDelete(QStringLiteral("LS_WoolSales"), QStringLiteral("(SaleID = :id) AND (ClientID = :client)"), binds);
    });
}

// Having a SummaryID is not enough to be sold: it must name an existing sale of this shearing. A
// lot with NULL, which is looked up as 0, or with the ID of a sale that is gone counts as unsold.
bool IsAnyWoolLotUnsold(int ShearingID)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM LS_WoolLots AS L WHERE (L.ShearingID = :s) AND (L.ClientID = :client) "
                       "AND NOT EXISTS (SELECT 1 FROM LS_WoolSales AS S WHERE (S.ShearingID = :s) AND (S.ClientID = "
                       ":client) AND (S.SaleID = IIF(L.SummaryID IS NULL, 0, L.SummaryID)))"),
        Of(ShearingID));
    return q->Field(0)->AsInteger() > 0;
}

// Deletes the shearing's sales that none of its lots refers to. The inner test for NULL is
// essential: a single NULL in the list would make NOT IN unknown for every unmatched sale, and
// nothing would be deleted.
int PurgeUnusedWoolSales(int ShearingID)
{
    return LoggedDelete(
        QStringLiteral("LS_WoolSales"),
        QStringLiteral("(ShearingID = :s) AND (ClientID = :client) AND NOT SaleID IN "
                       "(SELECT SummaryID FROM LS_WoolLots WHERE (ShearingID = :s) AND (ClientID = :client) AND (NOT "
                       "SummaryID IS NULL))"),
        Of(ShearingID));
}

QList<TSale> SalesOf(int ShearingID)
{
    QList<TSale> sales;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT SaleID, SaleNumber, TheDate, TotalGreasyKg, TotalCleanKg, Bales, Flcs, Pcs, Gross, "
                       "AvgYield, AvgMicron, AvWgt, AvLot FROM LS_WoolSales WHERE (ShearingID = :s) AND (ClientID = "
                       ":client) ORDER BY TheDate, SaleID"),
        Of(ShearingID));
    for (q->First(); !q->Eof(); q->Next()) {
        TSale s;
        s.SaleID = Int(q->Field(0));
        s.SaleNumber = q->Field(1)->AsString();
        s.TheDate = q->Field(2)->IsNull() ? 0 : q->Field(2)->AsDateTime();
        // Lists the targets in the order of the SELECT's columns from the fourth on, so figures[0]
        // takes field 3 and figures[9] field 12. A new column has to be added at the same place in
        // both.
        double *figures[] = {&s.TotalGreasyKg, &s.TotalCleanKg, &s.Bales, &s.Flcs,     &s.Pcs,
                             &s.Gross,         &s.AvgYield,     &s.AvgMicron, &s.AvWgt, &s.AvLot};
        for (int i = 0; i < 10; ++i)
            *figures[i] = Num(q->Field(3 + i));
        sales.append(s);
    }
    return sales;
}

// The values are appended in the order of TPickLot's members, which differs from the SELECT's
// order, hence the mixed field numbers. Lots without a brand row are listed too.
QList<TPickLot> PickLots(int ShearingID)
{
    QList<TPickLot> lots;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT L.LotNumber, L.WoolLotID, L.Buyerstype, B.WoolType, B.Descr FROM LS_WoolLots AS L "
                       "LEFT JOIN LS_WoolList AS B ON L.WoolBrandID = B.WoolBrandID WHERE (L.ShearingID = :s) AND "
                       "(L.ClientID = :client) ORDER BY L.WoolLotID"),
        Of(ShearingID));
    for (q->First(); !q->Eof(); q->Next())
        lots.append({Int(q->Field(1)), q->Field(0)->AsString(), q->Field(4)->AsString(), q->Field(3)->AsString(),
                     q->Field(2)->AsString()});
    return lots;
}

QList<TPickShearing> PickShearings(int SuperSummaryID)
{
    // The summary's SummaryID is its key here, so every summary row already has one.
    QList<TPickShearing> items;
    // The counting subquery only tells whether a link to this super summary exists; a count above
    // 0 marks the entry as selected. Super summaries are left out, with a NULL flag taken as an
    // ordinary summary.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT S.Name, W.SummaryID, (SELECT Count(*) FROM LS_WoolSummariesToSuperSummaries AS M WHERE "
                       "(M.SummaryID = W.SummaryID) AND (M.SuperSummaryID = :super) AND (M.ClientID = :client)) FROM "
                       "LS_Shearings AS S INNER JOIN LS_WoolSummaries AS W ON (S.ShearingID = W.ShearingID) AND "
                       "(S.ClientID = W.ClientID) WHERE (S.ClientID = :client) AND ((W.IsSuperSummary = 0) OR "
                       "(W.IsSuperSummary IS NULL)) ORDER BY S.StartDate, S.ShearingID"),
        {{QStringLiteral("client"), Client()}, {QStringLiteral("super"), SuperSummaryID}});
    for (q->First(); !q->Eof(); q->Next())
        items.append({q->Field(0)->AsString(), Int(q->Field(1)), Int(q->Field(2)) > 0});
    return items;
}

// Reads all lots of the shearing and adds up the chosen ones. An ID from another shearing has no
// effect, and an empty choice leaves all figures at their starting values.
TLotFigures LotSummary(int ShearingID, const QList<int> &WoolLotIDs)
{
    // As a set, an ID that is given twice still counts its lot once.
    const QSet<int> chosen(WoolLotIDs.begin(), WoolLotIDs.end());
    TLotFigures f;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(LotsSQL, Of(ShearingID));
    for (q->First(); !q->Eof(); q->Next())
        if (chosen.contains(Int(q->Field(7))))
            AddRow(f, *q);
    return f;
}

// Groups the sold lots by SaleID and writes each group's totals and averages to its sale. IDs that
// lots refer to but that have no sale row in this shearing are returned in Missing, in ascending
// order because the map is sorted.
void UpdateWoolSales(int ShearingID, QList<int> &Missing)
{
    Missing.clear();
    QMap<int, TLotFigures> sales;
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(LotsSQL + QStringLiteral(" AND (L.SummaryID > 0) ORDER BY L.SummaryID"), Of(ShearingID));
    for (q->First(); !q->Eof(); q->Next())
        AddRow(sales[Int(q->Field(0))], *q);
    q.reset();
    for (auto it = sales.cbegin(); it != sales.cend(); ++it) {
        const TLotFigures &f = it.value();
        const int changed = LSBoundSQL::Exec(
            QStringLiteral("UPDATE LS_WoolSales SET AvgMicron = :micron, Bales = :bales, Flcs = :flcs, Pcs = :pcs, "
                           "AvLot = :avlot, AvWgt = :avwgt, Gross = :gross, AvgYield = :yield, TotalGreasyKg = :greasy, "
                           "TotalCleanKg = :clean WHERE (ShearingID = :s) AND (SaleID = :id) AND (ClientID = :client)"),
            Of(ShearingID) + LSBoundSQL::TBinds{{QStringLiteral("id"), it.key()},
                                                {QStringLiteral("micron"), f.Micron()},
                                                {QStringLiteral("bales"), f.Bales},
                                                {QStringLiteral("flcs"), f.FleeceBales},
                                                {QStringLiteral("pcs"), f.PiecesBales},
                                                {QStringLiteral("avlot"), f.AvLot()},
                                                {QStringLiteral("avwgt"), f.AvWgt()},
                                                {QStringLiteral("gross"), f.Gross},
                                                {QStringLiteral("yield"), f.AvYield()},
                                                {QStringLiteral("greasy"), f.GreasyKg},
                                                {QStringLiteral("clean"), f.CleanKg}});
        // No row changed means that no sale of this shearing and client has the ID, so the lots'
        // reference leads nowhere.
        if (changed == 0)
            Missing.append(it.key());
    }
}

// Marks whole mobs, not single records: one bale of a brand of type "L" is enough to mark every
// wool record of its mob in this shearing. The path goes from bale to brand for the type, and from
// bale over WoolKey to the record for the mob.
void UpdateLambMobs(int ShearingID)
{
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        // Clearing comes first so that mobs whose lamb bales have since gone lose their mark; run
        // after the next statement, it would wipe the new marks.
        LSBoundSQL::Exec(
            QStringLiteral("UPDATE LS_WoolRecs SET Lambs = 0 WHERE (ShearingID = :s) AND (ClientID = :client)"),
            Of(ShearingID));
        // The mark is -1, and readers test for "<> 0" rather than for 1.
        LSBoundSQL::Exec(
            QStringLiteral("UPDATE LS_WoolRecs SET Lambs = -1 WHERE (ShearingID = :s) AND (ClientID = :client) AND "
                           "MobID IN (SELECT DISTINCT R.MobID FROM (LS_WoolBales AS W INNER JOIN LS_WoolList AS B ON "
                           "W.WoolBrandID = B.WoolBrandID) INNER JOIN LS_WoolRecs AS R ON (W.WoolKey = R.WoolKey) AND "
                           "(W.ClientID = R.ClientID) WHERE (B.WoolType = 'L') AND (W.ShearingID = :s) AND "
                           "(W.ClientID = :client))"),
            Of(ShearingID));
    });
}

double TSummary::TotalCosts() const
{
    double total = 0;
    for (double c : Costs)
        total += c;
    return total;
}

namespace {

// Reads the matching summary with the lowest SummaryID. The client condition and its bind are
// added here, so Condition must not bring its own :client. Returns false without touching Summary
// when no row matches.
bool ReadSummaryWhere(const QString &Condition, const LSBoundSQL::TBinds &Binds, TSummary &Summary)
{
    // The cost columns are appended behind the sixteen fixed ones: field 0 is the ID, 1 to 15 are
    // the figures and 16 onward the costs, which the two loops below rely on.
    QString costs;
    for (const char *c : CostColumns)
        costs += QStringLiteral(", ") + QLatin1String(c);
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT SummaryID, SumTally, SumTotGfw, SumBales, AvWgt, AvGfw, SumFlcs, SumPcs, SumLambs, "
                       "SumLots, Aveyield, SumTotCfw, AvCfw, AveMicron, SumGross, SumNet") +
            costs + QStringLiteral(" FROM LS_WoolSummaries WHERE (ClientID = :client) AND ") + Condition +
            QStringLiteral(" ORDER BY SummaryID"),
        Binds + LSBoundSQL::TBinds{{QStringLiteral("client"), Client()}});
    if (q->IsEmpty())
        return false;
    Summary.SummaryID = Int(q->Field(0));
    double *figures[] = {&Summary.SumTally,  &Summary.SumTotGfw, &Summary.SumBales, &Summary.AvWgt,
                         &Summary.AvGfw,     &Summary.SumFlcs,   &Summary.SumPcs,   &Summary.SumLambs,
                         &Summary.SumLots,   &Summary.Aveyield,  &Summary.SumTotCfw, &Summary.AvCfw,
                         &Summary.AveMicron, &Summary.SumGross,  &Summary.SumNet};
    for (int i = 0; i < 15; ++i)
        *figures[i] = Num(q->Field(1 + i));
    for (int i = 0; i < CostCount; ++i)
        Summary.Costs[i] = Num(q->Field(16 + i));
    return true;
}

} // namespace

// Finds the shearing's ordinary summary. A row whose IsSuperSummary is NULL counts as ordinary.
bool ReadSummary(int ShearingID, TSummary &Summary)
{
    return ReadSummaryWhere(
        QStringLiteral("(ShearingID = :s) AND ((IsSuperSummary = 0) OR (IsSuperSummary IS NULL))"),
        {{QStringLiteral("s"), ShearingID}}, Summary);
}

// Unlike ReadSummary, this does not look at the flag, so the ID of a super summary is found as
// well.
bool ReadSummaryByID(int SummaryID, TSummary &Summary)
{
    return ReadSummaryWhere(QStringLiteral("(SummaryID = :id)"), {{QStringLiteral("id"), SummaryID}}, Summary);
}

QString RatioText(double FleeceBales, double PiecesBales)
{
    // Without pieces bales there is no "to one": the bales themselves are the ratio ("3 : 0").
    if (PiecesBales <= 0)
        return QString::asprintf("%.0f : 0", FleeceBales);
    // Rounded to a whole number: 11 fleece and 4 pieces bales give 2.75, shown as "3 : 1", while 1
    // to 3 shows as "0 : 1".
    return QString::asprintf("%.0f : 1", FleeceBales / PiecesBales);
}

// Rebuilds the shearing's stored figures from its lots and wool records. The costs are not
// rewritten; they are read to work out SumNet. The lambs' tally relies on the marks set by
// UpdateLambMobs, so new marks must be in place before this runs.
void UpdateWoolSummary(int ShearingID)
{
    WoolLots::EnsureWoolSummaryRecord(ShearingID);
    TSummary s;
    // Supplies the row's ID for the UPDATE, the costs for the net and the stored tally as a
    // fallback.
    ReadSummary(ShearingID, s);
    std::unique_ptr<TovQuery> tally = LSBoundSQL::Open(
        QStringLiteral("SELECT Sum(Tally) FROM LS_WoolRecs WHERE (ShearingID = :s) AND (ClientID = :client)"),
        Of(ShearingID));
    // Without any tally in the wool records the sum is NULL, and the tally already stored in the
    // summary is kept instead of being set to 0. The averages per head use whichever tally
    // results: 5000 greasy kg over 1000 head is an AvGfw of 5.
    if (!tally->Field(0)->IsNull())
        s.SumTally = tally->Field(0)->AsFloat();
    TLotFigures f;
    std::unique_ptr<TovQuery> lots = LSBoundSQL::Open(LotsSQL, Of(ShearingID));
    for (lots->First(); !lots->Eof(); lots->Next())
        AddRow(f, *lots);
    std::unique_ptr<TovQuery> lambs = LSBoundSQL::Open(
        QStringLiteral("SELECT Sum(Tally) FROM LS_WoolRecs WHERE (ShearingID = :s) AND (ClientID = :client) AND "
                       "(Lambs <> 0)"),
        Of(ShearingID));
    LSBoundSQL::Exec(
        QStringLiteral("UPDATE LS_WoolSummaries SET SumTally = :tally, SumTotGfw = :greasy, SumBales = :bales, AvWgt = "
                       ":avwgt, AvGfw = :avgfw, SumFlcs = :flcs, SumPcs = :pcs, SumLambs = :lambs, SumLots = :lots, "
                       "Aveyield = :yield, SumTotCfw = :clean, AvCfw = :avcfw, AveMicron = :micron, SumGross = :gross, "
                       "SumNet = :net WHERE SummaryID = :id"),
        LSBoundSQL::TBinds{{QStringLiteral("id"), s.SummaryID},
         {QStringLiteral("tally"), s.SumTally},
         {QStringLiteral("greasy"), f.GreasyKg},
         {QStringLiteral("bales"), f.Bales},
         {QStringLiteral("avwgt"), f.AvWgt()},
         {QStringLiteral("avgfw"), Global::SafeDivide(f.GreasyKg, s.SumTally)},
         {QStringLiteral("flcs"), f.FleeceBales},
         {QStringLiteral("pcs"), f.PiecesBales},
         {QStringLiteral("lambs"), Num(lambs->Field(0))},
         {QStringLiteral("lots"), double(f.Lots)},
         {QStringLiteral("yield"), f.AvYield()},
         {QStringLiteral("clean"), f.CleanKg},
         {QStringLiteral("avcfw"), Global::SafeDivide(f.CleanKg, s.SumTally)},
         {QStringLiteral("micron"), f.Micron()},
         {QStringLiteral("gross"), f.Gross},
         {QStringLiteral("net"), f.Gross - s.TotalCosts()}});
}

// Stores all seven costs together with the net that follows from them and the stored gross. Does
// nothing when the shearing has no summary, so callers that need the costs kept must create the
// row first.
void WriteCosts(int ShearingID, const double (&Costs)[CostCount])
{
    TSummary s;
    if (!ReadSummary(ShearingID, s))
        return;
    LSBoundSQL::TBinds binds{{QStringLiteral("id"), s.SummaryID}};
    QString sets;
    // Builds "SumShearing = :c0, SumFreight = :c1, " and so on. The trailing comma is wanted,
    // because SumNet always follows.
    for (int i = 0; i < CostCount; ++i) {
        s.Costs[i] = Costs[i];
        sets += QStringLiteral("%1 = :c%2, ").arg(QLatin1String(CostColumns[i])).arg(i);
        binds.append({QStringLiteral("c%1").arg(i), Costs[i]});
    }
    // Net() has to be asked after the loop has put the new costs into s; before it, the net would
    // reflect the old ones.
    binds.append({QStringLiteral("net"), s.Net()});
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolSummaries SET ") + sets + QStringLiteral("SumNet = :net WHERE "
                                                                                           "SummaryID = :id"),
                     binds);
}

// Gives 0 for a shearing without matching records, as the sum is then NULL.
double ShearingRecordsCost(int ShearingID)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT Sum(ttlcst) FROM ls_MobRecs WHERE (ActivityID IN (9, 14)) AND (ShearingID = :s) AND "
                       "(ClientID = :client)"),
        Of(ShearingID));
    return Num(q->Field(0));
}

// The order carries the result. The sales add up the resaved lots, the summary counts the lamb
// marks, and the super summaries add up the stored summary. With LambMarks false the existing
// marks stay and are counted as they are. Missing receives the sale IDs that UpdateWoolSales could
// not find.
void RecalculateShearing(int ShearingID, bool LambMarks, QList<int> &Missing)
{
    WoolLots::ResaveLots(ShearingID);
    UpdateWoolSales(ShearingID, Missing);
    if (LambMarks)
        UpdateLambMobs(ShearingID);
    UpdateWoolSummary(ShearingID);
    UpdateWoolSuperSummaries(ShearingID);
}

namespace {

// Thrown when the progress callback asks to stop, to get out of the savepoint's function as a
// failure rather than a normal end.
struct TStopped {};

const QString LegacySetting = QStringLiteral("FixLegacyWoolStats");

} // namespace

// More than a query: when the client has no legacy statistics it also sets the flag, so later
// calls answer without looking. Force skips the flag but not the check for rows, so a forced call
// still returns false when there is nothing to convert.
bool LegacyConversionDue(bool Force)
{
    if (!Force && ConfigFiler::GetConfigBoolean(3, LegacySetting, false))
        return false;
    std::unique_ptr<TovQuery> any = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM LS_WoolStat WHERE ClientID = :client"), {{QStringLiteral("client"), Client()}});
    if (any->Field(0)->AsInteger() > 0)
        return true;
    ConfigFiler::SetConfigBoolean(3, LegacySetting, true);
    return false;
}

// Returns 1 when the conversion is done or nothing was due, and 2 when Progress returned false.
// The statistics of dated shearings stay in LS_WoolStat, so it is the flag that keeps the
// conversion from running again. A forced repeat writes the legacy costs over the present ones.
int FixupLegacyWoolTables(bool Force, const TConversionProgress &Progress)
{
    if (!LegacyConversionDue(Force))
        return 1;
    const LSBoundSQL::TBinds client{{QStringLiteral("client"), Client()}};
    try {
        dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
            // The statistics of sold lots become sales, each shearing's unused sales purged first.
            const QString stats = QStringLiteral(
                "FROM LS_WoolStat AS T WHERE (T.ClientID = :client) AND EXISTS (SELECT 1 FROM LS_WoolLots AS L WHERE "
                "(L.SummaryID = T.SummaryID) AND (L.ClientID = :client))");
            std::unique_ptr<TovQuery> shearings =
                LSBoundSQL::Open(QStringLiteral("SELECT DISTINCT T.ShearingID ") + stats, client);
            for (shearings->First(); !shearings->Eof(); shearings->Next())
                PurgeUnusedWoolSales(Int(shearings->Field(0)));
            shearings.reset();
            // The new SaleID is the statistic's SummaryID, so the lots that already refer to it
            // become lots of the sale without being changed. A sale that already has this ID is
            // left as it is.
            LSBoundSQL::Exec(
                QStringLiteral("INSERT INTO LS_WoolSales (SaleID, ClientID, ShearingID, SaleNumber, TheDate, "
                               "TotalGreasyKg, TotalCleanKg, Bales, Flcs, Pcs, Gross, AvgYield, AvgMicron, AvWgt, AvLot) "
                               "SELECT DISTINCT T.SummaryID, T.ClientID, T.ShearingID, T.SaleNumber, T.TheDate, "
                               "T.TotalGreasyKg, T.TotalCleanKg, T.Bales, T.Flcs, T.Pcs, T.Gross, T.AvgYield, "
                               "T.AvgMicron, T.AvWgt, T.AvLot ") +
                    stats + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM LS_WoolSales AS S WHERE S.SaleID = "
                                           "T.SummaryID)"),
                client);
            // Greasy prices of 50 or more were cents; clean weights and prices follow the yield.
            LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolLots SET GPrice = IIF(GPrice >= 50, GPrice / 100, GPrice) "
                                            "WHERE ClientID = :client"),
                             client);
            // Must follow the price conversion, since CPrice is derived from GPrice. At a yield of
            // 65, 1000 kg at 6.50 becomes 650 clean kg at 10.00, worth 6500 either way. A yield of
            // 0 gives a clean price of 0 instead of a division by zero.
            LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolLots SET CWeight = (GWeight * (SchYld / 100)), CPrice = "
                                            "IIF(SchYld > 0, GPrice * (100 / SchYld), 0) WHERE ClientID = :client"),
                             client);
            // The summaries of the shearings with statistics are made again; shearings without year or month go
            // with their wool rows.
            LoggedDelete(QStringLiteral("LS_WoolSummaries"),
                         QStringLiteral("(ClientID = :client) AND ShearingID IN "
                                        "(SELECT ShearingID FROM LS_WoolStat WHERE ClientID = :client)"),
                         client);
            const QString undated = QStringLiteral("(SELECT ShearingID FROM LS_Shearings WHERE (ClientID = :client) "
                                                   "AND ((ShearMonth IS NULL) OR (ShearYear IS NULL)))");
            // These rows carry no shearing of their own in this condition and are found through
            // LS_WoolLots, so they must go before the lots do.
            LoggedDelete(QStringLiteral("LS_MobWoolLots"),
                         QStringLiteral("(ClientID = :client) AND WoolLotID IN "
                                        "(SELECT WoolLotID FROM LS_WoolLots WHERE (ClientID = :client) AND "
                                        "ShearingID IN ") +
                             undated + QLatin1Char(')'),
                         client);
            // LS_Shearings has to stay last: the condition looks up the undated shearings there,
            // and once they are deleted it would match nothing in the other tables.
            for (const char *table : {"LS_WoolBales", "LS_WoolLots", "LS_WoolRecs", "LS_WoolSales", "LS_WoolSummaries",
                                      "LS_WoolStat", "LS_Shearings"})
                LoggedDelete(QLatin1String(table), QStringLiteral("(ClientID = :client) AND ShearingID IN ") + undated,
                             client);
            // The list is read after the undated shearings are gone, so each entry has a year and
            // a month for its progress text, such as "2004  March" in an English locale.
            QList<QPair<int, QString>> all;
            std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
                QStringLiteral("SELECT ShearingID, ShearYear, ShearMonth FROM LS_Shearings WHERE ClientID = :client "
                               "ORDER BY StartDate, ShearingID"),
                client);
            for (q->First(); !q->Eof(); q->Next())
                all.append({Int(q->Field(0)),
                            q->Field(1)->AsString() + QStringLiteral("  ") +
                                QLocale().standaloneMonthName(q->Field(2)->AsString().toInt(), QLocale::LongFormat)});
            q.reset();
            for (int i = 0; i < all.size(); ++i) {
                const int id = all[i].first;
                // Asked before each shearing with a count from 1. Without a callback the
                // conversion simply runs through.
                if (Progress && !Progress(i + 1, int(all.size()), all[i].second))
                    throw TStopped();
                std::unique_ptr<TovQuery> legacy = LSBoundSQL::Open(
                    QStringLiteral("SELECT Count(*), Sum(Shearing), Sum(Freight), Sum(Tests), Sum(Levy), Sum(Tax), "
                                   "Sum(Broker), Sum(Other) FROM LS_WoolStat WHERE (ShearingID = :s) AND (ClientID = "
                                   ":client)"),
                    Of(id));
                // The aggregate query returns a row even when there are no statistics, with a
                // count of 0 and NULL sums. Only the count tells that case from real costs of 0.
                const bool hasStats = legacy->Field(0)->AsInteger() > 0;
                double costs[CostCount];
                for (int c = 0; c < CostCount; ++c)
                    costs[c] = Num(legacy->Field(1 + c));
                legacy.reset();
                // Needed before WriteCosts, which does nothing without a summary, and the
                // summaries of shearings with statistics were deleted above.
                WoolLots::EnsureWoolSummaryRecord(id);
                // Only the shearings with statistics take their legacy costs; the others keep what was typed.
                if (hasStats)
                    WriteCosts(id, costs);
                QList<int> missing;
                // Comes after the costs so that the net, and with it the super summaries, includes
                // them. The list of missing sales is not passed on.
                RecalculateShearing(id, true, missing);
            }
        });
    } catch (const TStopped &) {
        return 2;
    }
    // Set only after the savepoint has ended normally, so a stopped conversion is still due the
    // next time.
    ConfigFiler::SetConfigBoolean(3, LegacySetting, true);
    return 1;
}

// A NULL flag fails the "<> 0" test, so such rows are not listed, in line with ReadSummary, which
// takes them as ordinary.
QList<TSuperSummary> SuperSummaries()
{
    QList<TSuperSummary> list;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT SummaryID, SummaryName FROM LS_WoolSummaries WHERE (ClientID = :client) AND "
                       "(IsSuperSummary <> 0) ORDER BY SummaryName, SummaryID"),
        {{QStringLiteral("client"), Client()}});
    for (q->First(); !q->Eof(); q->Next())
        list.append({Int(q->Field(0)), q->Field(1)->AsString()});
    return list;
}

// Returns the new SummaryID, or -1 for a blank name or one the client already uses on any summary,
// ordinary or super. The new row has no members or figures until CalcSuperSummaryFigures runs.
int AddSuperSummary(const QString &Name)
{
    // Trimmed again after the cut, because the fortieth character may be a blank.
    const QString name = Name.trimmed().left(40).trimmed();
    if (name.isEmpty())
        return -1;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT SummaryName FROM LS_WoolSummaries WHERE (ClientID = :client) AND (NOT SummaryName IS "
                       "NULL)"),
        {{QStringLiteral("client"), Client()}});
    // Names are compared without regard to case or outer blanks, so "Clip 2020" and " CLIP 2020 "
    // clash.
    const QString folded = name.toCaseFolded();
    for (q->First(); !q->Eof(); q->Next())
        if (q->Field(0)->AsString().trimmed().toCaseFolded() == folded)
            return -1;
    // The row gets a freshly drawn ShearingID of its own instead of borrowing that of a real
    // shearing, which would tie it to that shearing's records.
    const int shearing = Formulae::GetNextPrimaryID();
    const int id = Formulae::GetNextPrimaryID();
    LSBoundSQL::Insert(QStringLiteral("LS_WoolSummaries"), {{QStringLiteral("SummaryID"), id},
                                                            {QStringLiteral("ClientID"), Client()},
                                                            {QStringLiteral("ShearingID"), shearing},
                                                            {QStringLiteral("SummaryName"), name},
                                                            {QStringLiteral("IsSuperSummary"), -1}});
    return id;
}

// Removes the links and then the super summary itself; the members' own summaries stay. The flag
// in the second condition keeps an ordinary summary from being deleted if its ID is passed.
void DeleteSuperSummary(int SuperSummaryID)
{
    const LSBoundSQL::TBinds binds{{QStringLiteral("id"), SuperSummaryID}, {QStringLiteral("client"), Client()}};
    dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
        LoggedDelete(QStringLiteral("LS_WoolSummariesToSuperSummaries"),
                     QStringLiteral("(SuperSummaryID = :id) AND "
                                    "(ClientID = :client)"),
                     binds);
        LoggedDelete(QStringLiteral("LS_WoolSummaries"),
                     QStringLiteral("(SummaryID = :id) AND (ClientID = :client) "
                                    "AND (IsSuperSummary <> 0)"),
                     binds);
    });
}

namespace {

// Carries the ID of the member that was not found out of the savepoint's function, to become the
// return value.
struct TMissingMember {
    int SummaryID;
};

} // namespace

// Replaces the members of a super summary and rebuilds its figures from their stored summaries,
// which must therefore be up to date. Returns 0 on success, or the ID of the first member without
// a summary. An empty list removes all links and sets the sums to 0.
int CalcSuperSummaryFigures(int SuperSummaryID, const QList<int> &MemberSummaryIDs)
{
    const LSBoundSQL::TBinds binds{{QStringLiteral("super"), SuperSummaryID}, {QStringLiteral("client"), Client()}};
    try {
        dbUtil::RunInSavepoint(dbUtil::MainDatabaseObject(), [&] {
            LoggedDelete(QStringLiteral("LS_WoolSummariesToSuperSummaries"),
                         QStringLiteral("(SuperSummaryID = "
                                        ":super) AND (ClientID = :client)"),
                         binds);
            TSummary sum;
            // Averages can't be added, so micron is summed weighted by greasy kg. Members of 1000
            // kg at 20 and 3000 kg at 22 give 86000 / 4000 = 21.5, where a plain mean would give
            // 21. The other averages are worked out again from the summed totals.
            double micronWeight = 0;
            for (int member : MemberSummaryIDs) {
                TSummary m;
                // By now the old links are deleted and some new ones may be written, so a missing
                // member has to leave by an exception and not by a return, which would end the
                // savepoint normally.
                if (!ReadSummaryByID(member, m))
                    throw TMissingMember{member};
                LSBoundSQL::Insert(QStringLiteral("LS_WoolSummariesToSuperSummaries"),
                                   {{QStringLiteral("SummaryID"), member},
                                    {QStringLiteral("SuperSummaryID"), SuperSummaryID},
                                    {QStringLiteral("ClientID"), Client()}});
                sum.SumTally += m.SumTally;
                sum.SumLots += m.SumLots;
                sum.SumLambs += m.SumLambs;
                sum.SumTotGfw += m.SumTotGfw;
                sum.SumTotCfw += m.SumTotCfw;
                sum.SumBales += m.SumBales;
                sum.SumFlcs += m.SumFlcs;
                sum.SumPcs += m.SumPcs;
                sum.SumGross += m.SumGross;
                micronWeight += m.AveMicron * m.SumTotGfw;
                for (int c = 0; c < CostCount; ++c)
                    sum.Costs[c] += m.Costs[c];
            }
            LSBoundSQL::TBinds values = binds;
            QString sets;
            // Uses the column's name as its bind name too, giving "SumTally = :SumTally, SumLots =
            // :SumLots". The values start from the binds for :super and :client, which the WHERE
            // needs.
            const auto set = [&](const QString &Column, double Value) {
                sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + Column + QStringLiteral(" = :") + Column;
                values.append({Column, Value});
            };
            set(QStringLiteral("SumTally"), sum.SumTally);
            set(QStringLiteral("SumLots"), sum.SumLots);
            set(QStringLiteral("SumLambs"), sum.SumLambs);
            set(QStringLiteral("SumTotGfw"), sum.SumTotGfw);
            set(QStringLiteral("SumTotCfw"), sum.SumTotCfw);
            set(QStringLiteral("SumBales"), sum.SumBales);
            set(QStringLiteral("SumFlcs"), sum.SumFlcs);
            set(QStringLiteral("SumPcs"), sum.SumPcs);
            set(QStringLiteral("SumGross"), sum.SumGross);
            for (int c = 0; c < CostCount; ++c)
                set(QLatin1String(CostColumns[c]), sum.Costs[c]);
            set(QStringLiteral("AvWgt"), Global::SafeDivide(sum.SumTotGfw, sum.SumBales));
            set(QStringLiteral("AvGfw"), Global::SafeDivide(sum.SumTotGfw, sum.SumTally));
            set(QStringLiteral("Aveyield"), Global::SafeDivide(sum.SumTotCfw, sum.SumTotGfw) * 100);
            set(QStringLiteral("AvCfw"), Global::SafeDivide(sum.SumTotCfw, sum.SumTally));
            set(QStringLiteral("AveMicron"), Global::SafeDivide(micronWeight, sum.SumTotGfw));
            set(QStringLiteral("SumNet"), sum.Net());
            LSBoundSQL::Exec(QStringLiteral("UPDATE LS_WoolSummaries SET ") + sets +
                                 QStringLiteral(" WHERE (SummaryID = :super) AND (ClientID = :client)"),
                             values);
        });
    } catch (const TMissingMember &missing) {
        return missing.SummaryID;
    }
    return 0;
}

// Takes the present members and calculates them anew. They are collected before the call because
// the calculation deletes the links they are read from. PickShearings lists only summaries that
// still have a shearing, so a link to any other summary is dropped here.
void RecalcWoolSuperSummary(int SuperSummaryID)
{
    QList<int> members;
    for (const TPickShearing &s : PickShearings(SuperSummaryID))
        if (s.Selected)
            members.append(s.SummaryID);
    CalcSuperSummaryFigures(SuperSummaryID, members);
}

// DISTINCT keeps a super summary from being listed, and so recalculated, more than once.
QList<int> SuperSummariesOf(int ShearingID)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT DISTINCT M.SuperSummaryID FROM LS_WoolSummariesToSuperSummaries AS M INNER JOIN "
                       "LS_WoolSummaries AS W ON M.SummaryID = W.SummaryID WHERE (W.ShearingID = :s) AND (W.ClientID = "
                       ":client) AND (M.ClientID = :client)"),
        Of(ShearingID));
    QList<int> supers;
    for (q->First(); !q->Eof(); q->Next())
        supers.append(Int(q->Field(0)));
    return supers;
}

// Super summaries hold stored copies of the sums, so they need this after a member's summary
// changes. The IDs are read in full before the first recalculation rewrites the link rows. Does
// nothing for a shearing that is in no super summary.
void UpdateWoolSuperSummaries(int ShearingID)
{
    for (int id : SuperSummariesOf(ShearingID))
        RecalcWoolSuperSummary(id);
}

} // namespace WoolSales
