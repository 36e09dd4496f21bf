/*
 * Builds SQL text for the contact lists and runs the statements that change alternates, client
 * links and locations. Each query with a typed search has a partner function that supplies its
 * bound values, and the two must agree on when :search is present. An alternate is an ordinary
 * InvSuppliers row whose MainSupplierID holds its main contact's ID, so linking and unlinking are
 * updates of that one column. Changes that take several statements run in one transaction on the
 * main database.
 */
#include "vek/machinery/ContactLinks.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BulkTables.h"
#include "vek/machinery/ContactsRegister.h"

namespace ContactLinks {

// A position in this list is the SortIndex that ContactsSQL takes, so index 3 sorts by Supplier.
// Moving or inserting an entry changes the meaning of every index after it.
const QList<TSortItem> &SortItems()
{
    static const QList<TSortItem> items = {
        {"Unsorted", ""},
        {"Contact Number / Code", "SupplierNumber"},
        {"Account Number", "AccountNumber"},
        {"Trading Name", "Supplier"},
        {"First Name", "Contact_First_Name"},
        {"Surname", "Contact_Surname"},
        {"Address 1", "Postal_Address_Line1"},
        {"Address 2", "Postal_Address_Line2"},
        {"Address 3", "Postal_Address_Line3"},
        {"Email", "Email"},
        {"Telephone", "Phone_Number"},
        {"Extra Telephone", "Phone_Number_Extra"},
        {"Mobile", "Mobile_Phone"},
        {"Fax Number", "Fax_Number"},
        {"Vendor", "Is_Vendor"},
        {"Customer", "Is_Client"},
        {"Manufacturer", "Is_Manufacturer"},
        {"Staff", "Is_Staff"},
        {"Contractor", "Is_Contractor"},
        {"Agent", "Is_Agent"},
        {"Carrier", "Is_Carrier"},
        {"Permanent Staff", "Is_PermanentStaff"},
    };
    return items;
}

QString ContactsSQL(int KindFilter, const QString &Search, int SortIndex)
{
    QString sql = QStringLiteral("SELECT * FROM InvSuppliers");
    // The range check also keeps GetContactKindField from throwing for an unknown number; a value
    // outside 1 to 7 means no kind condition.
    if (KindFilter >= 1 && KindFilter <= 7)
        dbUtil::InsertSQLWhere(sql, ContactsRegister::GetContactKindField(KindFilter) + QStringLiteral(" <> 0"));
    if (!Search.isEmpty())
        dbUtil::InsertSQLWhere(sql, QStringLiteral(" (InStr([Supplier], :search) > 0)"));
    // Index 0 has no column and an index past the end has no entry; both leave the query unsorted.
    if (SortIndex > 0 && SortIndex < SortItems().size())
        dbUtil::SetSQLTextSortOrder(sql, QString::fromLatin1(SortItems()[SortIndex].Field), QStringLiteral("A"));
    return sql;
}

// Tests Search exactly as ContactsSQL does, without trimming. A single space therefore counts as a
// search in both, and the parameter and its value appear together or not at all.
dbUtil::TBoundValues ContactsParams(const QString &Search)
{
    if (Search.isEmpty())
        return {};
    return {{QStringLiteral("search"), Search.toLower()}};
}

// A name that is only blanks counts as missing. The trim removes the joining space when one part
// is empty: "" and "Lee" give "Lee", and two empty parts give an empty name.
QString TradingNameFor(const QString &Supplier, const QString &FirstName, const QString &Surname)
{
    if (!Supplier.trimmed().isEmpty())
        return Supplier;
    return QString(FirstName + u' ' + Surname).trimmed();
}

void DeleteContactLinks(int SupplierID)
{
    dbUtil::ExecSQLNoError(QStringLiteral("DELETE FROM ClientInvSupplier WHERE SupplierID = ") +
                           QString::number(SupplierID));
}

QString AlternatesSQL(int MainID, bool CurrentOnly)
{
    return QStringLiteral("SELECT Supplier, SupplierID FROM invSuppliers WHERE (MainSupplierID = ") +
           QString::number(MainID) + QStringLiteral(") AND (RequiresValidation = False) ") +
           (CurrentOnly ? QStringLiteral(" AND (IsCurrent <> 0) ") : QString()) + QStringLiteral(" ORDER BY Supplier ");
}

// Contacts already linked to MainID stay in the result, so the list offers current alternates as
// well as free contacts. The enterprise join limits it to contacts linked to ClientID.
QString AvailableSQL(int MainID, bool CurrentOnly, int KindFilter, const QString &Search, bool Enterprise,
                     int ClientID)
{
    const QString main = QString::number(MainID);
    QString sql = QStringLiteral("SELECT Distinct inv.Supplier, inv.SupplierID FROM InvSuppliers inv ");
    if (Enterprise)
        sql += QStringLiteral("INNER JOIN ClientInvSupplier clientInv ON inv.SupplierID = clientInv.SupplierID ");
    sql += QStringLiteral("WHERE ");
    if (Enterprise)
        sql += QStringLiteral("(clientInv.ClientID = ") + QString::number(ClientID) + QStringLiteral(") AND ");
    sql += QStringLiteral("(inv.RequiresValidation = 0) AND ((inv.MainSupplierID IS NULL) OR (inv.MainSupplierID = ") +
           main + QStringLiteral(")) ");
    if (CurrentOnly)
        sql += QStringLiteral(" AND (inv.IsCurrent <> 0) ");
    if (KindFilter >= 1 && KindFilter <= 7)
        sql += QStringLiteral(" AND (inv.") + ContactsRegister::GetContactKindField(KindFilter) +
               QStringLiteral(" <> 0)");
    // InStr = 1 demands a match at the start of the name, unlike the "anywhere" match in
    // ContactsSQL. AvailableParams repeats this trimmed test and must change with it.
    if (!Search.trimmed().isEmpty())
        sql += QStringLiteral(" AND (InStr(inv.Supplier, :search) = 1)");
    // Leaves out contacts that are themselves main contacts of others. The IS NOT NULL is
    // essential: one NULL in a NOT IN list makes the test unknown for every unmatched row, and the
    // list would come back empty.
    sql += QStringLiteral(" AND (inv.SupplierID NOT IN (SELECT DISTINCT MainSupplierID FROM InvSuppliers WHERE "
                          "(MainSupplierID IS NOT NULL) AND (MainSupplierID <> ") +
           main + QStringLiteral("))) ") + QStringLiteral(" ORDER BY inv.Supplier ");
    return sql;
}

dbUtil::TBoundValues AvailableParams(const QString &Search)
{
    if (Search.trimmed().isEmpty())
        return {};
    return {{QStringLiteral("search"), Search}};
}

namespace {

// Main is SQL text, either an ID or NULL. 250 IDs give statements of 100, 100 and 50; an empty
// list runs none, so an invalid "IN ()" is never sent.
void RunBatches(const QString &Main, const QList<int> &IDs)
{
    for (qsizetype from = 0; from < IDs.size(); from += 100) {
        QStringList batch;
        for (qsizetype i = from; i < IDs.size() && i < from + 100; ++i)
            batch << QString::number(IDs[i]);
        dbUtil::RunSQL(QStringLiteral("UPDATE InvSuppliers SET MainSupplierID = %1 WHERE SupplierID IN (%2)")
                           .arg(Main, batch.join(u',')));
    }
}

} // namespace

void SaveAlternates(int MainID, const QList<int> &Selected, const QList<int> &Start)
{
    // With Start 4, 7, 9 and Selected 7, 12, the removed list becomes 4, 9. Then 7 and 12 get
    // MainID, and 4 and 9 get NULL.
    QList<int> removed = Start;
    for (int id : Selected)
        removed.removeAll(id);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        RunBatches(QString::number(MainID), Selected);
        RunBatches(QStringLiteral("NULL"), removed);
    });
}

bool AlternatesChanged(const QList<int> &Start, const QList<int> &Selected)
{
    // Order counts: 4, 7 against 7, 4 is a change, so both lists should be built in the same
    // order.
    return Start != Selected;
}

// A ticked on-farm harvest destination gets both flags, an unticked one gets neither, and any
// other location gets only InventoryStore. IsHarvestDestination relies on these three pairs to
// read the box back.
TLocationFlags LocationFlagsFor(bool HarvestDestination, bool OnFarmBox, bool OnFarmEnabled)
{
    TLocationFlags f;
    if (HarvestDestination) {
        f.OnFarm = OnFarmEnabled && OnFarmBox;
        f.InventoryStore = f.OnFarm;
    } else {
        f.InventoryStore = true;
        f.OnFarm = false;
    }
    return f;
}

bool IsHarvestDestination(bool OnFarm, bool InventoryStore)
{
    // Both flags or neither give true; InventoryStore alone gives false, which reverses
    // LocationFlagsFor.
    return OnFarm || !InventoryStore;
}

bool LocationNameTaken(const QString &Name, int HarvDestID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT COUNT(*) FROM HarDsLst WHERE ") +
            dbUtil::SameNameCondition(QStringLiteral("Destination"), QStringLiteral("name")) +
            QStringLiteral(" AND (HarvDestID <> :id)"),
        {{QStringLiteral("name"), Name}, {QStringLiteral("id"), HarvDestID}});
    // COUNT(*) returns one row even when nothing matches, so the field can be read without an
    // end-of-data test.
    return q->Fields()[0]->AsInteger() > 0;
}

void DeleteLocation(int HarvDestID)
{
    const QString id = QString::number(HarvDestID);
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::RunSQL(QStringLiteral("DELETE FROM HarDsLst WHERE HarvDestID = ") + id);
        // The referring records are kept and only lose their location. Each text ends just before
        // the ID. HarvInvSales has two location columns and so two statements; a further column
        // holding a HarvDestID would need its own entry.
        for (const char *statement :
             {"UPDATE Inventory SET LocID = NULL WHERE LocID = ", "UPDATE ChemRecsBatch SET LocID = NULL WHERE LocID = ",
              "UPDATE HarvRecs SET HarvDestID = NULL WHERE HarvDestID = ",
              "UPDATE HarvRecsOther SET HarvDestID = NULL WHERE HarvDestID = ",
              "UPDATE HarvInvSales SET HarvDestID = NULL WHERE HarvDestID = ",
              "UPDATE HarvInvSales SET NewHarvDestID = NULL WHERE NewHarvDestID = ",
              "UPDATE InvChemRecs SET HarvDestID = NULL WHERE HarvDestID = "})
            dbUtil::RunSQL(QString::fromLatin1(statement) + id);
    });
}

} // namespace ContactLinks
