// The contacts screen's statements: filter, quick search and sorts; the alternates offered and saved in batches in
// one transaction; the storage locations' flags, names and their deletion with every reference in one transaction.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/machinery/ContactLinks.h"

#include <gtest/gtest.h>

using namespace ContactLinks;

namespace {

class ContactLinksTest : public TVekDataFixture {
protected:
    QStringList Names(const QString &SQL, const dbUtil::TBoundValues &Params)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(SQL, Params);
        QStringList names;
        for (q->First(); !q->Eof(); q->Next())
            names << q->FieldByName(QStringLiteral("Supplier"))->AsString();
        return names;
    }
    void Contact(int ID, const QString &Name, const QString &Extra = QString(), const QString &Values = QString())
    {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO InvSuppliers (SupplierID, ClientID, Supplier, IsCurrent, "
                                            "RequiresValidation%1) VALUES (:id, 1, :name, True, False%2)")
                                 .arg(Extra, Values),
                             {{QStringLiteral("id"), ID}, {QStringLiteral("name"), Name}});
    }
};

TEST_F(ContactLinksTest, QuickSearchMatchesTheTypedCharactersAndTheSortsTheirColumns)
{
    const QStringList hostile = {QStringLiteral("Smith"), QStringLiteral("Blacksmith"), QStringLiteral("O'Neil \"Q\""),
                                 QStringLiteral("50% Off_Co"), QStringLiteral("5000 Offer"), QStringLiteral("[Star*]"),
                                 QStringLiteral(" Leading; DROP"), QStringLiteral("Ærø Søn")};
    for (int i = 0; i < hostile.size(); ++i)
        Contact(i + 1, hostile[i], QStringLiteral(", Is_Vendor"), i % 2 ? QStringLiteral(", True") : QStringLiteral(", False"));
    struct TCase {
        QString Search;
        QStringList Found;
    } cases[] = {
        {QStringLiteral("SMI"), {"Smith", "Blacksmith"}},
        {QStringLiteral("'neil \"q"), {"O'Neil \"Q\""}},
        {QStringLiteral("0%"), {"50% Off_Co"}},
        {QStringLiteral("f_c"), {"50% Off_Co"}},
        {QStringLiteral("[star*"), {"[Star*]"}},
        {QStringLiteral(" leading;"), {" Leading; DROP"}},
        {QStringLiteral("ærø"), {"Ærø Søn"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Search.toStdString());
        EXPECT_EQ(Names(ContactsSQL(0, c.Search, 0), ContactsParams(c.Search)), c.Found);
    }
    EXPECT_EQ(Names(ContactsSQL(1, QStringLiteral("smith"), 3), ContactsParams(QStringLiteral("smith"))),
              QStringList{"Blacksmith"});
    EXPECT_FALSE(ContactsSQL(0, QString(), 0).contains(QStringLiteral("WHERE")));
    // Every sort orders by its own column, ascending.
    ASSERT_EQ(SortItems().size(), 22);
    for (int i = 1; i < SortItems().size(); ++i) {
        const QString sql = ContactsSQL(4, QString(), i);
        SCOPED_TRACE(sql.toStdString());
        EXPECT_TRUE(sql.contains(QStringLiteral("ORDER BY [") + QString::fromLatin1(SortItems()[i].Field).toLower() + u']'));
        EXPECT_NO_THROW(Names(sql, {}));
    }
    EXPECT_EQ(QLatin1String(SortItems()[6].Caption), QStringLiteral("Address 1"));
    EXPECT_EQ(QLatin1String(SortItems()[6].Field), QStringLiteral("Postal_Address_Line1"));
    EXPECT_EQ(QLatin1String(SortItems()[7].Field), QStringLiteral("Postal_Address_Line2"));
    EXPECT_EQ(TradingNameFor(QString(), QStringLiteral("Jo"), QStringLiteral("Smith")), QStringLiteral("Jo Smith"));
    EXPECT_EQ(TradingNameFor(QStringLiteral("  "), QString(), QStringLiteral("Smith")), QStringLiteral("Smith"));
    EXPECT_EQ(TradingNameFor(QString(), QString(), QString()), QString());
}

TEST_F(ContactLinksTest, AlternatesOfferedAndSavedInBatchesAsOneStep)
{
    Contact(1, QStringLiteral("Main"));
    Contact(2, QStringLiteral("Other main"));
    Contact(3, QStringLiteral("Taken"), QStringLiteral(", MainSupplierID"), QStringLiteral(", 2"));
    Contact(4, QStringLiteral("Mine"), QStringLiteral(", MainSupplierID"), QStringLiteral(", 1"));
    Contact(5, QStringLiteral("Unchecked"), QStringLiteral(", Is_Agent"), QStringLiteral(", True"));
    ExecValues(QStringLiteral("UPDATE InvSuppliers SET RequiresValidation = True WHERE SupplierID = 5"));
    Contact(6, QStringLiteral("Old'n \"new\""), QStringLiteral(", MainSupplierID, Is_Agent"), QStringLiteral(", 1, True"));
    ExecValues(QStringLiteral("UPDATE InvSuppliers SET IsCurrent = False WHERE SupplierID = 6"));
    EXPECT_EQ(Names(AlternatesSQL(1, true), {}), QStringList{"Mine"});
    EXPECT_EQ(Names(AlternatesSQL(1, false), {}), (QStringList{"Mine", "Old'n \"new\""}));
    // Another main contact and its alternate are never offered; the main contact itself is.
    EXPECT_EQ(Names(AvailableSQL(1, false, 0, QString(), false, 1), {}),
              (QStringList{"Main", "Mine", "Old'n \"new\""}));
    EXPECT_EQ(Names(AvailableSQL(1, true, 0, QString(), false, 1), {}), (QStringList{"Main", "Mine"}));
    EXPECT_EQ(Names(AvailableSQL(1, false, 6, QString(), false, 1), {}), QStringList{"Old'n \"new\""});
    const QString typed = QStringLiteral("old'n \"");
    EXPECT_EQ(Names(AvailableSQL(1, false, 0, typed, false, 1), AvailableParams(typed)), QStringList{"Old'n \"new\""});
    EXPECT_TRUE(Names(AvailableSQL(1, false, 0, QStringLiteral("ine"), false, 1), AvailableParams(QStringLiteral("ine")))
                    .isEmpty())
        << "the search is starts-with";
    EXPECT_TRUE(Names(AvailableSQL(1, false, 0, QString(), true, 1), {}).isEmpty()) << "no business-unit links";
    ExecValues(QStringLiteral("INSERT INTO ClientInvSupplier (ClientID, SupplierID) VALUES (1, 4), (2, 1)"));
    EXPECT_EQ(Names(AvailableSQL(1, false, 0, QString(), true, 1), {}), QStringList{"Mine"});

    EXPECT_FALSE(AlternatesChanged({4, 6}, {4, 6}));
    EXPECT_TRUE(AlternatesChanged({4, 6}, {6, 4}));
    EXPECT_TRUE(AlternatesChanged({4, 6}, {4}));
    // 250 contacts chosen, 4 kept, 6 dropped; a fault at the second batch leaves every link as it was.
    QList<int> chosen{4};
    for (int id = 100; id < 349; ++id) {
        Contact(id, QStringLiteral("C%1").arg(id));
        chosen << id;
    }
    const QString links = QStringLiteral("SELECT SupplierID, MainSupplierID FROM InvSuppliers ORDER BY SupplierID");
    const QStringList before = QueryRows(links);
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON InvSuppliers WHEN NEW.SupplierID "
                                        "= 250 BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    EXPECT_THROW(SaveAlternates(1, chosen, {4, 6}), Exception);
    EXPECT_EQ(QueryRows(links), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    SaveAlternates(1, chosen, {4, 6});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM InvSuppliers WHERE MainSupplierID = 1")), QStringLiteral("250"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MainSupplierID FROM InvSuppliers WHERE SupplierID = 6")), QStringLiteral("<null>"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MainSupplierID FROM InvSuppliers WHERE SupplierID = 3")), QStringLiteral("2"));
}

TEST_F(ContactLinksTest, LocationsFlagsNamesAndTheirDeletion)
{
    struct TCase {
        bool Harvest, OnFarm, Enabled, StoredOnFarm, StoredStore;
    } cases[] = {
        {false, false, false, false, true},  // a store of consumables
        {false, true, true, false, true},    // the on-farm box counts only for a harvest destination
        {true, false, true, false, false},   // delivered off the farm
        {true, true, true, true, true},      // on-farm storage of harvested produce
        {true, true, false, false, false},   // a disabled box counts as off
    };
    for (const TCase &c : cases) {
        const TLocationFlags f = LocationFlagsFor(c.Harvest, c.OnFarm, c.Enabled);
        EXPECT_EQ(f.OnFarm, c.StoredOnFarm);
        EXPECT_EQ(f.InventoryStore, c.StoredStore);
        EXPECT_EQ(IsHarvestDestination(f.OnFarm, f.InventoryStore), c.Harvest);
    }
    ExecValues(QStringLiteral("INSERT INTO HarDsLst (HarvDestID, ClientID, Destination, OnFarm, InventoryStore) VALUES (7, 1, "
                        "'Silo \"A\" ''north''', True, True), (8, 1, 'Shed', False, True)"));
    EXPECT_TRUE(LocationNameTaken(QStringLiteral("SHED"), 7));
    EXPECT_FALSE(LocationNameTaken(QStringLiteral("shed"), 8)) << "its own name in another case";
    EXPECT_TRUE(LocationNameTaken(QStringLiteral("silo \"a\" 'NORTH'"), 0));

    ExecValues(QStringLiteral("INSERT INTO Inventory (InvID, ClientID, LocID) VALUES (1, 1, 7), (2, 1, 8)"));
    ExecValues(QStringLiteral("INSERT INTO ChemRecsBatch (ClientID, BatchID, LocID) VALUES (1, 1, 7)"));
    ExecValues(QStringLiteral("INSERT INTO HarvRecs (ClientID, JobNo, HarvDestID) VALUES (1, 1, 7)"));
    ExecValues(QStringLiteral("INSERT INTO HarvRecsOther (ClientID, JobNo, HarvDestID) VALUES (1, 1, 7)"));
    ExecValues(QStringLiteral("INSERT INTO HarvInvSales (ClientID, HarvDestID, NewHarvDestID) VALUES (1, 8, 7), (1, 7, 8)"));
    ExecValues(QStringLiteral("INSERT INTO InvChemRecs (ClientID, HarvDestID) VALUES (1, 7)"));
    const QString refs = QStringLiteral(
        "SELECT 'I', LocID FROM Inventory UNION ALL SELECT 'B', LocID FROM ChemRecsBatch UNION ALL SELECT 'H', "
        "HarvDestID FROM HarvRecs UNION ALL SELECT 'O', HarvDestID FROM HarvRecsOther UNION ALL SELECT 'S', "
        "HarvDestID FROM HarvInvSales UNION ALL SELECT 'N', NewHarvDestID FROM HarvInvSales UNION ALL SELECT 'C', "
        "HarvDestID FROM InvChemRecs UNION ALL SELECT 'L', HarvDestID FROM HarDsLst");
    const QStringList before = QueryRows(refs);
    // A fault at the fourth reference: the location and every reference stay.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE ON HarvRecsOther BEGIN SELECT "
                                        "RAISE(ABORT, 'injected fault'); END"));
    EXPECT_THROW(DeleteLocation(7), Exception);
    EXPECT_EQ(QueryRows(refs), before);
    RawSQL(ClientFile(), QStringLiteral("DROP TRIGGER InjectedFault"));
    DeleteLocation(7);
    QStringList after = QueryRows(refs);
    after.sort();
    EXPECT_EQ(after, (QStringList{"B|-", "C|-", "H|-", "I|-", "I|8", "L|8", "N|-", "N|8", "O|-", "S|-", "S|8"}));
}

} // namespace
