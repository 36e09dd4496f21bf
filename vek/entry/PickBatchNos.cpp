/*
 * Builds the SQL and the texts behind the batch and location picker and keeps no state of its own.
 * The two tracking flags steer most of it: the captions and row texts treat equal flags as the
 * combined form, otherwise the one that is set picks batch or location. The lookup yields the same
 * five columns in every configuration, with constants standing in for what is not tracked. Only
 * the marking pair at the end writes to the database, and it works on the whole batch work table
 * rather than on one line's rows.
 */
#include "vek/entry/PickBatchNos.h"

#include "vek/db/dbUtil.h"
#include "vek/inventory/InvStock.h"

#include <cmath>

namespace PickBatchNos {

namespace {

// Length counts the characters kept, not the size of the result: a cut text is three characters
// longer because of the dots.
QString Cut(const QString &Text, int Length)
{
    return Text.size() > Length ? Text.left(Length) + QStringLiteral("...") : Text;
}

const QString LocationExpression =
    QStringLiteral("IIf((InventoryRecords.Destination Is Null) OR (InventoryRecords.Destination = ''), 'Un-specified', "
                   "InventoryRecords.Destination)");

} // namespace

bool IsUnknownStock(double Value)
{
    // Doubles of this size lie about 0.00000012 apart, more than the tolerance, so only the
    // constant's own double matches. A stock figure that has been added to or rounded no longer
    // counts as unknown.
    return std::fabs(Value - UnknownStockOnHand) <= 0.0000001;
}

bool IsUnspecifiedBatch(const QString &Batch)
{
    const QString b = Batch.trimmed();
    return b.isEmpty() || b.compare(Unspecified, Qt::CaseInsensitive) == 0;
}

TCaptions Captions(const TBatchConfig &Config)
{
    // Equal flags include both being off, so a picker with nothing tracked gets the combined
    // captions too.
    if (Config.BatchTracking == Config.LocationTracking)
        return {QStringLiteral("Pick Batch Numbers and Locations"), QStringLiteral("Batch Numbers and Locations"),
                QStringLiteral("Batch Number and Location")};
    if (Config.BatchTracking)
        return {QStringLiteral("Pick Batch Numbers"), QStringLiteral("Batch Numbers"), QStringLiteral("Batch Number")};
    return {QStringLiteral("Pick Locations"), QStringLiteral("Locations"), QStringLiteral("Location")};
}

QString LookupSQL(int ItemID, int Kind, TDateTime JobDate, bool LeaveOutFinished, const TBatchConfig &Config)
{
    const QString batch = InvStock::GetInvBatchNoExpression(QStringLiteral("InventoryRecords"), false, Unspecified);
    QString sql = QStringLiteral("SELECT DISTINCT ") + batch + QStringLiteral(" AS BatchNo");
    if (Config.LocationTracking)
        sql += QStringLiteral(", ") + LocationExpression +
               QStringLiteral(" AS Location, IIf((InventoryRecords.LocID Is Null) OR (InventoryRecords.LocID <= 0), "
                              "-2, InventoryRecords.LocID) AS LocID");
    else
        sql += QStringLiteral(", 'Un-specified' AS Location, -2 AS LocID ");
    // Without batch tracking both dates are today's in each row; the real ones would keep DISTINCT
    // from merging purchases that differ only in their dates.
    if (Config.BatchTracking)
        sql += QStringLiteral(", InventoryRecords.ExpieryDate, InventoryRecords.ManufactureDate ");
    else
        sql += QStringLiteral(", Date() AS ExpieryDate, Date() AS ManufactureDate ");
    const QString date = dbUtil::DateToSQL(JobDate);
    // The batch expression reads the row's own kind and chemical type, seed included. A variety and a consumable may
    // carry the same number, so seed is found by its variety only and everything else by its consumable.
    const QString item = Kind == InvStock::ikSeed ? QStringLiteral("VarietyID") : QStringLiteral("ConID");
    // Both limits include the job date: stock bought or expiring on that day is offered, and a
    // null expiry date passes. One arg call fills all three places by number, so the column name
    // is %3 although it stands first in the text.
    sql += QStringLiteral(" FROM InventoryRecords WHERE (InventoryRecords.%3 = %1) AND (InventoryRecords.TheDate <= %2) AND "
                          "((InventoryRecords.ExpieryDate IS NULL) OR (InventoryRecords.ExpieryDate >= %2))")
               .arg(QString::number(ItemID), date, item);
    // A null Finished counts as not finished.
    if (LeaveOutFinished)
        sql += QStringLiteral(" AND (Nz(InventoryRecords.Finished, 0) = 0) ");
    if (Config.BatchTracking) {
        // The full expressions are repeated here because a DISTINCT query can sort only by what it
        // selects. With neither flag set the rows come unsorted.
        sql += QStringLiteral(" ORDER BY ") + batch + QStringLiteral(", ");
        if (Config.LocationTracking)
            sql += LocationExpression + QStringLiteral(", ");
        sql += QStringLiteral("InventoryRecords.ExpieryDate, InventoryRecords.ManufactureDate");
    } else if (Config.LocationTracking)
        sql += QStringLiteral(" ORDER BY ") + LocationExpression;
    return sql;
}

QString DisplayText(const QString &Batch, const QString &Location, const TBatchConfig &Config)
{
    if (Config.BatchTracking == Config.LocationTracking)
        return Batch + QStringLiteral(" / ") + Location;
    return Config.BatchTracking ? Batch : Location;
}

QString SummaryText(const QList<TPickedRow> &Rows, const TBatchConfig &Config)
{
    if (Rows.isEmpty())
        return QString();
    if (Rows.size() > 1)
        return QStringLiteral("(Multiple)");
    const TPickedRow &row = Rows.first();
    const QString batch = IsUnspecifiedBatch(row.BatchNo) ? Unspecified : row.BatchNo.trimmed();
    QString location = Unspecified;
    // A location name counts only together with a positive LocID; a name left beside -2 reads as
    // unspecified.
    if (row.LocID > 0 && !row.Location.trimmed().isEmpty())
        location = row.Location.trimmed();
    // The lengths hold the combined text to 30 characters: 11 + 3 for the batch, 3 for the
    // separator, 10 + 3 for the location. A location alone also ends at 27 + 3, while a batch
    // alone is not cut.
    if (Config.BatchTracking == Config.LocationTracking)
        return Cut(batch, 11) + QStringLiteral(" / ") + Cut(location, 10);
    return Config.BatchTracking ? batch : Cut(location, 27);
}

TProposal ProposeNewRow(double LineQuantity, double TotalQty, double TotalPC)
{
    // Quantity and share are worked out separately and neither goes below 0. A line of 10 with 4
    // and 40% allocated proposes 6 and 60%; with 12 allocated it proposes a quantity of 0.
    TProposal p;
    p.Quantity = LineQuantity - TotalQty > 0 ? LineQuantity - TotalQty : 0;
    p.BatchPC = TotalPC < 100 ? 100 - TotalPC : 0;
    return p;
}

QString TotalsQuestion(double LineQuantity, double TotalQty, double TotalPC, const QString &UnitName)
{
    QString text;
    // The percentage is looked at only when the quantities agree, so one question names one
    // problem. Rows of 4 and 6 on a line of 10 pass the first test, but shares of 40% and 50% then
    // raise the second.
    if (std::fabs(TotalQty - LineQuantity) > 0.000001)
        text = QStringLiteral("The Total Quantity specified for this Item does not equal %1 %2")
                   .arg(QString::number(LineQuantity, 'f', 3), UnitName);
    else if (std::fabs(TotalPC - 100) > 0.000001)
        text = QStringLiteral("The Total percentage specified for this Item does not equal 100%");
    if (text.isEmpty())
        return text;
    return text + QStringLiteral("\n\n") +
           QStringLiteral("If you wish to proceed then please note that some reports (eg. \"Inventory Stock on Hand "
                          "by Batch Number\") will not be able to calculate the correct quantities used for this "
                          "Item.") +
           QStringLiteral("\n\n") + QStringLiteral("Do you wish to continue?");
}

QString IncompleteQuestion(const TBatchConfig &Config)
{
    // Unlike the captions, equal flags are told apart here: with both off nothing is required and
    // the empty text means there is no question to ask.
    QString what, choice;
    if (Config.BatchTracking && Config.LocationTracking) {
        what = QStringLiteral("batch numbers and storage locations");
        choice = QStringLiteral("a batch number and storage location");
    } else if (Config.LocationTracking) {
        what = QStringLiteral("storage locations");
        choice = QStringLiteral("a storage location");
    } else if (Config.BatchTracking) {
        what = QStringLiteral("batch numbers");
        choice = QStringLiteral("a batch number");
    } else
        return QString();
    return QStringLiteral("Your VEK is currently configured to require %1 when purchasing and consuming inventory. "
                          "\nIf you continue without selecting %2 your data will be incomplete and your Stock on Hand "
                          "reports will be unreliable. \n\nDo you wish to continue?")
        .arg(what, choice);
}

void MarkUnspecified()
{
    // Only nulls are replaced, so batches and locations already chosen stay as they are.
    dbUtil::ExecWorkSQL(
        QStringLiteral("UPDATE ChemRecsBatchWork SET BatchNo = 'Un-specified' WHERE (BatchNo IS NULL) "));
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE ChemRecsBatchWork SET LocID = -2 WHERE (LocID IS NULL) "));
}

void ClearUnspecified()
{
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE ChemRecsBatchWork SET BatchNo = NULL WHERE (BatchNo = 'Un-specified')"));
    // This reaches further than the marking does: a LocID of 0 or any negative number becomes
    // null, not just -2.
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE ChemRecsBatchWork SET LocID = NULL WHERE (LocID <= 0)"));
}

} // namespace PickBatchNos
