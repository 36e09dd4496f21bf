// The direct tables on a database made from schema/: every table opens, new rows draw their merge number where the
// table asks for one, posts carry the open client and write the edit log only when it is on, and closing the diary
// datasets closes them (also before the module exists).
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/panels/EntryPanels.h"

#include <gtest/gtest.h>

namespace {

// Runs each test against a live module held two ways: FDirect owns it, while the global Direct
// points at the same object, so the test bodies reach the tables through Direct just as the free
// functions under test do.
class DirectTables : public TVekDataFixture {
protected:
    std::unique_ptr<TDirect> FDirect;

    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        EntryPanels::RegisterEntryPanels();
        FDirect = std::make_unique<TDirect>();
        Direct = FDirect.get();
    }
    void TearDown() override
    {
        // The module goes before the base fixture is torn down. A test that has already reset
        // FDirect passes through here without effect, because resetting an empty unique_ptr does
        // nothing.
        FDirect.reset();
        EditOrDelete::FreeEditOrDelete();
        // The client is a global that outlives the fixture, so the 7 set by the posting test would
        // otherwise carry over into later tests.
        AppContext::CurrentClientID = 1;
        TVekDataFixture::TearDown();
    }
};

TEST_F(DirectTables, EveryTableOpensAndTheDiaryCloseClosesThem)
{
    const QStringList names = {"ChemRecs",
                               "ChemMixes",
                               "FertMixes",
                               "CropRecs",
                               "CmonRecs",
                               "HarvRecs",
                               "HarvRecsMon",
                               "SundRecs",
                               "FertRecs",
                               "HarvRecsOther",
                               "IrriRecs",
                               "MachMixes",
                               "MachRecs",
                               "ManuRecs",
                               "VetMixes",
                               "SuppFeedMixes",
                               "PerennialCrops",
                               "FPYStats",
                               "CropMixes",
                               "CmonMixes",
                               "PastureRecsDet",
                               "PastureRecs",
                               "QV_SANOtherChargesMixes",
                               "QV_TransportMixes",
                               "LS_BirthsMixes",
                               "DiseaseAssessmentRecs"};
    for (const QString &name : names) {
        TDataSet *dataSet = Direct->FindDataset(name);
        // Stops the test at a missing table, since the next line dereferences the pointer; a table
        // that merely stays closed is reported and the loop goes on.
        ASSERT_NE(dataSet, nullptr) << name.toStdString();
        dataSet->Open();
        EXPECT_TRUE(dataSet->Active()) << name.toStdString();
    }
    // A table name finds its component too.
    EXPECT_EQ(Direct->FindDataset(QStringLiteral("ls_vetmixes")), Direct->FindDataset(QStringLiteral("VetMixes")));
    // An unknown name must come back as null, not as a near match such as VetMixes.
    EXPECT_EQ(Direct->FindDataset(QStringLiteral("VetRecs")), nullptr);

    // The loop above left the tables open, so the inactive state checked next can only come from
    // this call.
    Global::CloseDiaryDatasets({});
    for (const QString &name : names)
        EXPECT_FALSE(Direct->FindDataset(name)->Active()) << name.toStdString();

    // Without the module the close does nothing.
    FDirect.reset();
    // Destroying the module must also clear the global. The test ends here if it does not, because
    // the two closes below would then run with a dangling pointer.
    ASSERT_EQ(Direct, nullptr);
    CloseDirectDatasets();
    Global::CloseDiaryDatasets({});
}

TEST_F(DirectTables, NewRowsDrawTheirMergeNumberFirst)
{
    // Puts the counter at a known value, so the first number drawn has to be above 700.
    Exec(QStringLiteral("UPDATE Formulae SET PrimaryId = 700"));
    int last = 700;
    // PerennialCrops comes twice to show that a second row in the same table draws again. As last
    // is carried from one table to the next, the numbers must rise across all of them; gaps are
    // allowed.
    for (const char *name : {"PerennialCrops", "VetMixes", "SuppFeedMixes", "PerennialCrops"}) {
        TDataSet *dataSet = Direct->FindDataset(QString::fromLatin1(name));
        dataSet->Open();
        dataSet->Append();
        // Drawn before the caller fills the row, and a fresh one each time.
        const int merge = dataSet->FieldByName(QStringLiteral("MergeJobNo"))->AsInteger();
        EXPECT_GT(merge, last) << name;
        last = merge;
        dataSet->Post();
    }
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Count(*), Count(DISTINCT MergeJobNo) FROM PerennialCrops")),
              QStringList("2|2"));
}

TEST_F(DirectTables, PostsCarryTheClientAndAreLoggedOnlyWhenTheLogIsOn)
{
    // Marks JobNo as the key field of both tables; the key values expected in the log below are
    // job numbers.
    for (const char *table : {"ChemRecs", "SundRecs"})
        dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES "
                                              "('%1', 'JobNo', 0, -1)")
                                   .arg(QLatin1String(table)));
    Exec(QStringLiteral("INSERT INTO ChemRecs (ClientID, JobNo, URI) VALUES (1, 10, 'c10')"));
    Exec(QStringLiteral("INSERT INTO SundRecs (ClientID, JobNo, URI) VALUES (1, 10, 's10')"));
    // Set after the seed rows were stored under client 1, so a 7 found in them later must have
    // come from a post.
    AppContext::CurrentClientID = 7;
    struct TCase {
        const char *Table;
        bool Logging;
        const char *Rows; // the log's rows after an edit and an insert (logged with its own keys only)
    };
    for (const TCase &c : {TCase{"ChemRecs", false, ""}, TCase{"ChemRecs", true, "E|10|11;E|20|20"},
                           TCase{"SundRecs", true, "E|10|11;E|20|20"}}) {
        Exec(QStringLiteral("DELETE FROM EditDelete"));
        // Each case starts with an empty log and a newly obtained logger, so neither entries nor
        // the on/off switch carry over from the case before.
        EditOrDelete::FreeEditOrDelete();
        EditOrDelete::GetEditOrDelete()->SetRecordEditsDeletes(c.Logging);
        TDataSet *dataSet = Direct->FindDataset(QString::fromLatin1(c.Table));
        dataSet->Open();
        // The seed row is the only one at this point, so First lands on job 10 and the edit turns
        // it into 11.
        dataSet->First();
        dataSet->Edit();
        dataSet->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(11);
        dataSet->Post();
        dataSet->Append();
        dataSet->FieldByName(QStringLiteral("JobNo"))->SetAsInteger(20);
        dataSet->Post();
        dataSet->Close();
        // Sorting by the new key puts the edit (10 to 11) ahead of the insert, which is logged as
        // an E row too, with 20 as both old and new key.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT EditOrDelete, OldKeyValues, NewKeyValues FROM EditDelete "
                                           "ORDER BY NewKeyValues"))
                      .join(u';'),
                  QString::fromLatin1(c.Rows))
            << c.Table;
        // The test never assigns ClientID on either row, so both 7s are filled in by the post.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, ClientID FROM %1 ORDER BY JobNo").arg(c.Table)),
                  QStringList({"11|7", "20|7"}))
            << c.Table;
        // Restores the single seed row for the next case. Both rows briefly become job 10, and the
        // appended one is then told apart by its null URI, as only the seed was given one.
        Exec(QStringLiteral("UPDATE %1 SET JobNo = 10").arg(c.Table));
        Exec(QStringLiteral("DELETE FROM %1 WHERE URI IS NULL").arg(c.Table));
    }
}

} // namespace
