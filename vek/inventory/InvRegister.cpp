/*
 * Turns the register's settings into SQL text, formats the cells it shows and deletes its rows.
 * One constant table of sort orders feeds both RegisterSQL and SortFieldNames through SortOrder,
 * so the ORDER BY clause and the field names agree. Only DeleteRegisterRow changes data.
 */
#include "vek/inventory/InvRegister.h"

#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/inventory/inv_Actives.h"

namespace InvRegister {

namespace {

// Ends a field list with the tie-break, newest date first and then highest ID, so rows alike in
// the chosen fields still come in a defined order.
QStringList Then(QStringList Fields)
{
    return Fields << QStringLiteral("TheDate DESC") << QStringLiteral("InventoryID DESC");
}

} // namespace

const std::array<TSortOrder, 14> &SortOrders()
{
    static const std::array<TSortOrder, 14> orders = {
        TSortOrder{0, "Date",
                   {"TheDate DESC", "InventoryID DESC", "DisplayItem", "BatchNo", "Destination"}},
        TSortOrder{1, "Item", Then({"DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{2, "Item Type", Then({"Type", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{3, "Batch Number", Then({"BatchNo", "DisplayItem", "Destination"})},
        TSortOrder{4, "Cost Per Base Unit", Then({"Cost", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{5, "Location", Then({"Destination", "DisplayItem", "BatchNo"})},
        TSortOrder{6, "Expiry Date", Then({"ExpieryDate", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{7, "Manufacture Date", Then({"ManufactureDate", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{8, "Recorded By", Then({"Staff", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{9, "Vendor Declaration", Then({"VendorDeclaration", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{10, "Manufactured By", Then({"ManufacturedBy", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{11, "Supplier", Then({"Supplier", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{12, "Certification Number",
                   Then({"CertificationNo", "SeedGeneration", "DisplayItem", "BatchNo", "Destination"})},
        TSortOrder{13, "Seed Generation Number",
                   Then({"SeedGeneration", "CertificationNo", "DisplayItem", "BatchNo", "Destination"})},
    };
    return orders;
}

const TSortOrder &SortOrder(int Tag)
{
    for (const TSortOrder &o : SortOrders())
        if (o.Tag == Tag)
            return o;
    // The Date order must stay first in the table, since an unknown tag falls back to position 0,
    // not to tag 0.
    return SortOrders()[0];
}

QStringList SortFieldNames(int Tag)
{
    QStringList names;
    // Copies each field, because remove edits in place and the table is const. Tag 1 gives
    // DisplayItem, BatchNo, Destination, TheDate, InventoryID.
    for (QString f : SortOrder(Tag).Fields)
        names << f.remove(QStringLiteral(" DESC"));
    return names;
}

QString RegisterSQL(bool HideConsumed, bool HideOld, int SortTag, TDateTime Today)
{
    QString sql = QStringLiteral("SELECT * FROM InventoryRecords ");
    if (HideConsumed)
        dbUtil::InsertSQLWhere(sql, QStringLiteral(" (BatchNo = \"\") OR (Finished = 0) "));
    // The cut-off day itself stays: with Today at 15 March 2024, rows dated 15 March 2023 are
    // still listed.
    if (HideOld)
        dbUtil::InsertSQLWhere(sql, QStringLiteral(" TheDate >= ") + dbUtil::DateToSQL(SysUtils::IncMonth(Today, -12)));
    return sql + QStringLiteral(" ORDER BY ") + SortOrder(SortTag).Fields.join(u',');
}

QString QuantityText(double Quantity, bool IsNull, const QString &Unit)
{
    // Null gives an empty text even when there is a unit; 2.5 with unit L becomes "2.50 L".
    if (IsNull || Unit.isEmpty())
        return IsNull ? QString() : SysUtils::FloatToStr(Quantity);
    return QString::number(Quantity, 'f', 2) + u' ' + Unit;
}

QString CostText(double Cost, bool IsNull, const QString &Unit)
{
    if (IsNull)
        return QString();
    // Money whether or not the item has a unit to price it by.
    const QString money = SysUtils::Format(QStringLiteral("%m"), Cost);
    return Unit.isEmpty() ? money : money + QStringLiteral(" / ") + Unit;
}

void DeleteRegisterRow(const TDeletedRow &Row, bool DeleteActives)
{
    // The merge number must be above 0, or a transfer without one would take along every transfer
    // row stored with 0.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        if (Row.Transfer && Row.MergeJobNo > 0)
            dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM Inventory WHERE (MergeJobNo = :Merge) AND "
                                                "(TransactionType = 'T')"),
                                 {{QStringLiteral("Merge"), Row.MergeJobNo}});
        // Also covers a transfer without a merge number; if the statement above already removed
        // the row, this matches nothing.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM Inventory WHERE InventoryID = :ID"),
                             {{QStringLiteral("ID"), Row.InventoryID}});
        // Has to raise on failure: the exception leaves the lambda, so the deletions above are
        // undone too.
        if (DeleteActives && Row.Purchase)
            inv_Actives::DeleteInvActiveRecsForInvIDOrRaise(Row.InventoryID);
    });
}

} // namespace InvRegister
