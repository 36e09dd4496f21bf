// The test data export: the season's records of the current client as lines of the positioned generic layout
// (quoted headings, six-decimal positions from the record's map point, a numeric item with its comment column, a
// text item with its comment, trimmed notes), a record whose paddock is gone and another client's records left
// out, CR LF and Windows-1252; a failure part-way leaves an earlier file as it was; the file imported again for
// the same season updates the same records and items, adding nothing.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ClientMapStore.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovmapbase/MapStore.h"
#include "vek/labtests/DataFileImport.h"
#include "vek/labtests/TestDataExport.h"

#include <QFile>
#include <QScopeGuard>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

class TestDataExport : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        MakeClientMapStore(Dir());
        for (const char *sql :
             {"INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')",
              "INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, 'Top Block', 1)",
              "INSERT INTO SoilTest (Id, LongName, UserPick, TextOrNum) VALUES (1, 'pH', 1, 'N')",
              "INSERT INTO SoilTest (Id, LongName, UserPick, TextOrNum) VALUES (2, 'Colour', 2, 'T')",
              // Linked to a point; then one without a link; one on a paddock that is gone; another client's.
              "INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, Site, MapID, Notes) VALUES (101, 1, 10, "
              "'2025', 45728, 'S1', 700, ' it''s \"wet\", 5% ')",
              "INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, Site) VALUES (102, 1, 10, '2025', 45729, "
              "'S2')",
              "INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, Site) VALUES (103, 1, 99, '2025', 45729, "
              "'S3')",
              "INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, Site) VALUES (104, 3, 10, '2025', 45729, "
              "'S4')",
              "INSERT INTO SoilRecsDet (JobNo, ID, UserPick, Result, Comment, ClientID) VALUES (101, 1, 1, 6.5, 'limed', 1)",
              "INSERT INTO SoilRecsDet (JobNo, ID, UserPick, Result, Comment, ClientID) VALUES (101, 2, 2, NULL, 'Red', 1)",
              "INSERT INTO SoilRecsDet (JobNo, ID, UserPick, Result, ClientID) VALUES (102, 1, 1, 7, 1)",
              "INSERT INTO MapLinks (ClientID, DataLinkID, PdkID, ObjectID, SubArea) VALUES (1, 700, 10, 9001, False)"})
            Exec(QLatin1String(sql));
        ExecValues(QStringLiteral("INSERT INTO Points3d (ClientID, PointID, ObjectID, X, Y, Z) VALUES (1, 1, 9001, 145, "
                                  "-35.25, 0)"),
                   PadGlobals::MapStoreDatabase);
    }
    void TearDown() override
    {
        TMapManager::Instance()->Clear();
        TMapManager::SetDatabaseName(QString());
        ovData::ovSession()->DeleteAlias(PadGlobals::MapStoreDatabase);
        TVekDataFixture::TearDown();
    }
};

TEST_F(TestDataExport, TheSeasonsRecordsInTheImportsLayout)
{
    EXPECT_EQ(ExportSeasons(0), QStringList{"2025"});
    const QString date1 = SysUtils::DateToStr(45728), date2 = SysUtils::DateToStr(45729);
    const QStringList lines = TestDataExportLines(0, QStringLiteral("2025"));
    const QStringList expected{
        QStringLiteral("Lat,Long,\"Field ID\",\"Sample No\",Site,\"Sample Date\",pH,\"pH - Comment\",Colour,Notes"),
        QStringLiteral("-35.250000,145.000000,\"Top Block\",,S1,") + date1 +
            QStringLiteral(",6.5,limed,Red,\"it's \"\"wet\"\", 5%\""),
        QStringLiteral(",,\"Top Block\",,S2,") + date2 + QStringLiteral(",7,,,"),
    };
    EXPECT_EQ(lines, expected);
    // A season without records: the headings alone.
    EXPECT_EQ(TestDataExportLines(0, QStringLiteral("2019")).size(), 1);

    const QString path = Dir() + QStringLiteral("/out.csv");
    ExportTestData(0, QStringLiteral("2025"), path);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("Lat,Long,\"Field ID\""));
    EXPECT_EQ(bytes.count("\r\n"), 3);
}

TEST_F(TestDataExport, AFailurePartWayLeavesTheEarlierFile)
{
    const QString path = Dir() + QStringLiteral("/out.csv");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier\r\n");
    }
    // The point of the first record cannot be read: the headings were made, the file is not touched.
    RawSQL(Dir() + QStringLiteral("/map.db"), QStringLiteral("ALTER TABLE Points3d RENAME TO Points3dGone"));
    EXPECT_ANY_THROW(ExportTestData(0, QStringLiteral("2025"), path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("earlier\r\n"));
}

TEST_F(TestDataExport, TheFileImportedAgainAddsNothing)
{
    const auto rows = [] {
        return QueryRows(QStringLiteral("SELECT JobNo, PdkID, [Year], Site, TheDate FROM SoilRecs ORDER BY JobNo")) +
               QueryRows(QStringLiteral("SELECT JobNo, ID, Result, Comment FROM SoilRecsDet ORDER BY JobNo, ID")) +
               QueryRows(QStringLiteral("SELECT Id, LongName, TextOrNum FROM SoilTest ORDER BY Id"));
    };
    const QStringList before = rows();
    const QString path = Dir() + QStringLiteral("/out.csv");
    ExportTestData(0, QStringLiteral("2025"), path);
    TDataFile file;
    ASSERT_EQ(LoadImportFile(4, path, file), QString());
    EXPECT_TRUE(file.HasPositions);
    TImportResult r;
    ASSERT_TRUE(ImportGenericCSV(file, QStringLiteral("2025"), {{QStringLiteral("Top Block"), 10}}, {}, nullptr, r));
    EXPECT_EQ(r.Records, 0);
    EXPECT_EQ(r.Updated, 2);
    EXPECT_EQ(rows(), before);
}

TEST_F(TestDataExport, EveryCharacterOfACellReadsBack)
{
    const QString path = Dir() + QStringLiteral("/out.csv");
    const QStringList values = {QStringLiteral("O'Neil \"Jo\", DROP TABLE x; --"), QStringLiteral("\"\""),
                                QStringLiteral("a;b\tc"), QStringLiteral("two\r\nlines"), QStringLiteral("%2 %1"),
                                QString::fromUtf8("Łódź Ω Nguyễn 北"), QString::fromUtf8("\xEF\xBB\xBFVisualID")};
    for (const QString &value : values) {
        SCOPED_TRACE(value.toStdString());
        const QString siteValue = value.left(20); // the column's width; these values cut in whole characters
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SoilRecs SET Notes = :n, Site = :s WHERE JobNo = 101"),
                   {{QStringLiteral("n"), value}, {QStringLiteral("s"), siteValue}});
        ExportTestData(0, QStringLiteral("2025"), path);
        TDataFile file;
        ASSERT_EQ(LoadImportFile(4, path, file), QString());
        ASSERT_EQ(file.Lines.size(), 2);
        QString notes, site;
        EXPECT_EQ(GetColumnValue(file, 0, int(file.Headings.size()), QString(), TValueKind::Text, true, notes),
                  QString());
        EXPECT_EQ(GetColumnValue(file, 0, 5, QString(), TValueKind::Text, true, site), QString());
        EXPECT_EQ(notes, value);
        EXPECT_EQ(site, siteValue);
    }
}

} // namespace
