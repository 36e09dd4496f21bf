// The maintainer's lists on the chemical fixture: emptying a table, the master product codes, the master actives
// and the list files.

#include "KestrabaseFixture.h"
#include "lib/kestrabase/KestrabaseLists.h"

#include <QFile>

using namespace KestrabaseLists;

namespace {

// Each test changes tables through FDb and then compares whole result lists as one string, so a
// missing, extra or reordered row fails the comparison. Tests that need exact contents clear or
// fill their tables first.
class KestrabaseListsTest : public KestrabaseFixture {
protected:
    // Reads the single column aliased R and joins its rows with spaces. A query that can return
    // several rows needs an ORDER BY, or the joined text has no fixed order.
    QString J(const QString &SQL) { return Select(SQL, {QStringLiteral("R")}).join(u' '); }
};

TEST_F(KestrabaseListsTest, MasterProductCodesGoUpAreSharedByNameAndReachEveryProduct)
{
    FDb->Execute(QStringLiteral("DELETE FROM Kestrabase_PRODUCT"));
    const QStringList cols = {"CompanyCode", "PRODUCT", "KRNProductCode"};
    const QVariant none;
    // The rows mix the cases that matter: one name under two companies, a name differing only in
    // letter case, a code of 0 beside NULL, and a product that already has code 9.
    for (const QVariantList &p : {QVariantList{"Merado", "Vinekill 200", none}, QVariantList{"InfoPest", "Vinekill 200", none},
                                  QVariantList{"InfoPest", "Fungo", 0}, QVariantList{"Merado", "fungo", none},
                                  QVariantList{"Merado", "Mildew Stop", 9}})
        Insert(QStringLiteral("Kestrabase_PRODUCT"), cols, p);
    // An empty list: the first code is 1.
    RebuildMasterProductList(*FDb);
    // Code 0 counts as no code, just like NULL. Mildew Stop is absent because its product row
    // already has a code, so the rebuild adds no master row for it.
    EXPECT_EQ(J(QStringLiteral("SELECT KRNProductCode & ':' & Product AS R FROM KRNMasterProducts ORDER BY 1")),
              QStringLiteral("1:Fungo 2:Vinekill 200"));

    // Again with a hand-entered row of code 0 and a master row for the product that already has a code.
    FDb->Execute(QStringLiteral("DELETE FROM KRNMasterProducts"));
    // Clears the codes given by the first rebuild but leaves Mildew Stop at 9, so that its clash
    // with master code 5 below is tested.
    FDb->Execute(QStringLiteral("UPDATE Kestrabase_PRODUCT SET KRNProductCode = NULL WHERE KRNProductCode <> 9"));
    FDb->Execute(QStringLiteral("UPDATE Kestrabase_PRODUCT SET KRNProductCode = 0 WHERE PRODUCT = 'Fungo'"));
    Insert(QStringLiteral("KRNMasterProducts"), {"KRNProductCode", "Product"}, {0, QStringLiteral("Hand Entered")});
    Insert(QStringLiteral("KRNMasterProducts"), {"KRNProductCode", "Product"}, {5, QStringLiteral("Mildew Stop")});
    RebuildMasterProductList(*FDb);
    const QString masters = QStringLiteral("SELECT KRNProductCode & ':' & Product AS R FROM KRNMasterProducts ORDER BY "
                                           "KRNProductCode");
    const QString products = QStringLiteral("SELECT CompanyCode & ':' & PRODUCT & ':' & KRNProductCode AS R FROM "
                                            "Kestrabase_PRODUCT ORDER BY CompanyCode, PRODUCT");
    // Numbering continues from the highest master code, 5: the uncoded products take 6 and 7 in
    // name order, and only then does the hand-entered row of code 0 get 8.
    EXPECT_EQ(J(masters), QStringLiteral("5:Mildew Stop 6:Fungo 7:Vinekill 200 8:Hand Entered"));
    // Mildew Stop changes from 9 to 5, since the master row of the same name overrides the code in
    // the product row. Both spellings of Fungo share 6.
    EXPECT_EQ(J(products).toStdString(), std::string("InfoPest:Fungo:6 InfoPest:Vinekill 200:7 Merado:fungo:6 Merado:Mildew Stop:5 "
                                            "Merado:Vinekill 200:7"));
    // Nothing new: nothing changes, no code is handed out again.
    RebuildMasterProductList(*FDb);
    EXPECT_EQ(J(masters), QStringLiteral("5:Mildew Stop 6:Fungo 7:Vinekill 200 8:Hand Entered"));
    Insert(QStringLiteral("Kestrabase_PRODUCT"), cols, {QStringLiteral("Merado"), QStringLiteral("Newcomer"), none});
    RebuildMasterProductList(*FDb);
    // The highest master code is 8, so the next is 9. It is free because Mildew Stop's product row
    // gave it up for 5.
    EXPECT_EQ(J(QStringLiteral("SELECT KRNProductCode AS R FROM KRNMasterProducts WHERE Product = 'Newcomer'")),
              QStringLiteral("9"));
}

TEST_F(KestrabaseListsTest, TheActivesListGainsEachActiveOnceWhateverItsLetterCase)
{
    FDb->Execute(QStringLiteral("DELETE FROM Kestrabase_ACTIVE"));
    // After trimming and ignoring case, these four rows are three actives, and Glyphosate is
    // already in the master list.
    for (const char *a : {"Glyphosate", "glyphosate ", "Diuron", "  Copper  "})
        Insert(QStringLiteral("Kestrabase_ACTIVE"), {"CompanyCode", "CONSTITUEN"},
               {QStringLiteral("Merado"), QString::fromLatin1(a)});
    Insert(QStringLiteral("Actives"), {"ActiveID", "Active"}, {3, QStringLiteral("GLYPHOSATE")});
    QList<int> percents;
    // The return value counts the rows added, here Copper and Diuron, not the rows read.
    EXPECT_EQ(RebuildMasterActivesList(*FDb, [&](int P, int) { percents << P; }), 2);
    EXPECT_EQ(percents.last(), 100);
    const QString all = QStringLiteral("SELECT ActiveID & ':' & Active AS R FROM Actives ORDER BY ActiveID");
    // The existing row keeps its ID and spelling. New IDs follow the highest one, 3, in name
    // order, and the names are stored without their outer spaces.
    EXPECT_EQ(J(all), QStringLiteral("3:GLYPHOSATE 4:Copper 5:Diuron"));
    EXPECT_EQ(RebuildMasterActivesList(*FDb), 0);
    EXPECT_EQ(J(all), QStringLiteral("3:GLYPHOSATE 4:Copper 5:Diuron"));
}

TEST_F(KestrabaseListsTest, ListFilesKeepTheOldFileAndReplaceTheWholeListOrNothing)
{
    Insert(QStringLiteral("Actives"), {"ActiveID", "Active"}, {1, QStringLiteral("Glyphosate")});
    const QString file = FDir.filePath(QStringLiteral("KRNMasterActives.xml"));
    {
        // The inner scope closes the file, so its text is written out before the export moves it
        // aside.
        QFile old(file);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the old list");
    }
    ExportMasterDataFile(*FDb, QStringLiteral("Actives"), file);
    QFile bak(FDir.filePath(QStringLiteral("KRNMasterActives.bak")));
    ASSERT_TRUE(bak.open(QIODevice::ReadOnly));
    EXPECT_EQ(bak.readAll(), QByteArray("the old list"));
    const QString all = QStringLiteral("SELECT ActiveID & ':' & Active AS R FROM Actives ORDER BY ActiveID");
    // Added after the export, so it is in the table but not in the file; a merging import would
    // leave it there.
    Insert(QStringLiteral("Actives"), {"ActiveID", "Active"}, {2, QStringLiteral("Added Since")});
    ImportMasterDataFile(*FDb, QStringLiteral("Actives"), file);
    EXPECT_EQ(J(all), QStringLiteral("1:Glyphosate"));
    // A damaged file, or one without the list, changes nothing.
    Insert(QStringLiteral("Actives"), {"ActiveID", "Active"}, {2, QStringLiteral("Added Since")});
    {
        QFile bad(file);
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        // The text breaks off inside a record, after the table's element has begun, so an import
        // that emptied the table before reading the whole file would lose the rows.
        bad.write("<?xml version=\"1.0\"?>\n<root><tables><Actives><record><ActiveID>x");
    }
    EXPECT_ANY_THROW(ImportMasterDataFile(*FDb, QStringLiteral("Actives"), file));
    EXPECT_EQ(J(all), QStringLiteral("1:Glyphosate 2:Added Since"));
    // This file is well formed but holds another table's list. Importing it as Actives must fail
    // rather than count as an empty list.
    ExportMasterDataFile(*FDb, QStringLiteral("KRNUnresolvedActives"), file);
    EXPECT_ANY_THROW(ImportMasterDataFile(*FDb, QStringLiteral("Actives"), file));
    EXPECT_EQ(J(all), QStringLiteral("1:Glyphosate 2:Added Since"));
    EXPECT_ANY_THROW(ImportMasterDataFile(*FDb, QStringLiteral("Actives"), FDir.filePath(QStringLiteral("none.xml"))));
    EXPECT_EQ(J(all), QStringLiteral("1:Glyphosate 2:Added Since"));
}

TEST_F(KestrabaseListsTest, OnlyATableOfTheDatabaseIsEmptied)
{
    // The name closes the square bracket and carries a second DELETE. It must be refused as a
    // whole, since no table has that name.
    EXPECT_ANY_THROW(EmptyTable(*FDb, QStringLiteral("Actives]; DELETE FROM [Kestrabase_PRODUCT")));
    // Also shows that the fixture supplies product rows, without which the zero count below would
    // prove nothing.
    EXPECT_NE(J(QStringLiteral("SELECT COUNT(*) AS R FROM Kestrabase_PRODUCT")), QStringLiteral("0"));
    // The lower-case spelling is accepted, so table names are matched without regard to case.
    EmptyTable(*FDb, QStringLiteral("kestrabase_product"));
    EXPECT_EQ(J(QStringLiteral("SELECT COUNT(*) AS R FROM Kestrabase_PRODUCT")), QStringLiteral("0"));
}

} // namespace
