// A client file made when soil and leaf records had counter keys and numbered sites keeps every record and item,
// its keys as JobNo and each item under its record's client and its list's order, when the schema brings it up to
// date; the next number drawn lies above the kept keys, and a stop before the schema ran leaves the old shape whole.
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SchemaUpgrade.h"
#include "tests/vek/support/VekDataFixture.h"

#include "vek/clients/PreDDFRoutines.h"
#include "vek/db/Formulae.h"
#include "vek/labtests/LabTestRecords.h"

namespace {

class SoilLeafUpgrade : public TVekDataFixture {
protected:
    const QString Alias = QStringLiteral("OldTestsFile");
    void MakeOldFile()
    {
        SchemaUpgrade::OpenClientFile(Alias, Dir() + QStringLiteral("/old.db"));
        SchemaUpgrade::Apply(
            TestSupport::FixturePath(QStringLiteral("labtests/soil-leaf-tables-before-reshape.xml")), Alias);
        for (const char *sql :
             {"INSERT INTO SoilTest (Id, LongName, UserPick) VALUES (1, 'pH', 2)",
              "INSERT INTO SoilTest (Id, LongName, UserPick) VALUES (2, 'EC', 1)",
              "INSERT INTO LeafTest (Id, LongName, UserPick) VALUES (5, 'N', 1)",
              "INSERT INTO SoilRecs (SoilRecID, ClientID, PdkID, [Year], TheDate, Site, TestDepth, Notes) VALUES "
              "(1200, 1, 10, '2024', 45000, 3, 30, 'it''s \"wet\"')",
              "INSERT INTO SoilRecs (SoilRecID, ClientID, PdkID, [Year], TheDate, Site, TestDepth) VALUES (1201, 2, "
              "11, '2024', 45001, 12, 0)",
              "INSERT INTO SoilRecsDet (SoilRecID, TestID, Result, Comment) VALUES (1200, 1, 6.5, 'ok')",
              "INSERT INTO SoilRecsDet (SoilRecID, TestID) VALUES (1200, 2)",
              "INSERT INTO SoilRecsDet (SoilRecID, TestID, Result) VALUES (1201, 1, 7)",
              "INSERT INTO LeafRecs (LeafRecID, ClientID, PdkID, [Year], TheDate, Site, GrowthID) VALUES (7, 1, 10, "
              "'2024', 45002, 1, 4)",
              "INSERT INTO LeafRecsDet (LeafRecID, TestID, Result) VALUES (7, 5, 2.5)",
              "INSERT INTO Formulae (ClientID, PrimaryId, JobId) VALUES (1, 1100, 0)"})
            dbUtil::ExecSQL(QLatin1String(sql));
    }
    QStringList Rows() const
    {
        return QueryRows(QStringLiteral("SELECT JobNo, ClientID, PdkID, Site, TestDepth, Notes FROM SoilRecs ORDER BY "
                                        "JobNo")) +
               QueryRows(QStringLiteral("SELECT JobNo, ID, ClientID, UserPick, Result, Comment FROM SoilRecsDet ORDER "
                                        "BY JobNo, ID")) +
               QueryRows(QStringLiteral("SELECT JobNo, Site, GrowthID FROM LeafRecs")) +
               QueryRows(QStringLiteral("SELECT JobNo, ID, ClientID, UserPick, Result FROM LeafRecsDet"));
    }
};

TEST_F(SoilLeafUpgrade, EveryRecordAndItemIsKeptUnderItsJobNo)
{
    MakeOldFile();
    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), Alias);
    const QStringList expected{QStringLiteral("1200|1|10|3|30|it's \"wet\""),
                               QStringLiteral("1201|2|11|12|0|-"),
                               QStringLiteral("1200|1|1|2|6.5|ok"),
                               QStringLiteral("1200|2|1|1|-|-"),
                               QStringLiteral("1201|1|2|2|7|-"),
                               QStringLiteral("7|1|4"),
                               QStringLiteral("7|5|1|1|2.5")};
    EXPECT_EQ(Rows(), expected);
    EXPECT_THROW(dbUtil::ExecSQL(QStringLiteral("SELECT SoilRecID FROM SoilRecs")), std::exception);
    EXPECT_THROW(dbUtil::ExecSQL(QStringLiteral("SELECT TestID FROM LeafRecsDet")), std::exception);
    // Sites are text now: a record keeps its number and a new one may be named.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM SoilRecs WHERE Site = '12'")), QStringList{"1"});
    // A new record's number is above every kept key, whatever the counter stood at.
    EXPECT_GT(Formulae::GetNextPrimaryID(), 1201);
    // A second application changes nothing.
    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), Alias);
    EXPECT_EQ(Rows(), expected);
    SchemaUpgrade::CloseClientFile(Alias);
}

TEST_F(SoilLeafUpgrade, AFailureHalfWayLeavesTheOldShapeWhole)
{
    MakeOldFile();
    const auto old = [] {
        return QueryRows(QStringLiteral("SELECT * FROM SoilRecs ORDER BY SoilRecID")) +
               QueryRows(QStringLiteral("SELECT * FROM SoilRecsDet ORDER BY SoilRecID, TestID")) +
               QueryRows(QStringLiteral("SELECT PrimaryId FROM Formulae"));
    };
    const QStringList before = old();
    // The counter's update fails after the keys were copied: nothing of the reshape stays.
    RawSQL(Dir() + QStringLiteral("/old.db"),
           QStringLiteral("CREATE TRIGGER FailCounter BEFORE UPDATE ON Formulae BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    EXPECT_ANY_THROW(PreDDFRoutines::BeforeVEKDDF());
    EXPECT_EQ(old(), before);
    EXPECT_THROW(dbUtil::ExecSQL(QStringLiteral("SELECT JobNo FROM SoilRecs")), std::exception);
    // Once it can, the upgrade runs through.
    RawSQL(Dir() + QStringLiteral("/old.db"), QStringLiteral("DROP TRIGGER FailCounter"));
    SchemaUpgrade::Apply(SchemaFixture::SchemaFile(QStringLiteral("VEK")), Alias);
    EXPECT_EQ(Rows().size(), 7);
    SchemaUpgrade::CloseClientFile(Alias);
}

} // namespace
