// The client flags derived at every option loading, and the client's operation and activity rows they drive.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/vineyard/ViticultureOnly.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/rtl/TextFiles.h"
#include "vek/db/dbUtil.h"

#include <QFile>

#include <sqlite3.h>

#include <functional>

using namespace ClientFeatures;

namespace {

// The tests change process-wide state: the edition flags, the client flags and the
// viticulture-only switch. The fixture saves or clears these around each test so that one test's
// edition does not leak into the next.
class ClientFeaturesTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Copied by value before the test changes anything; TearDown writes this copy back through
        // the reference that Flags() returns.
        m_version = Version::Flags();
        SettingsStoreFixture::Use();
        // A default-made value clears client flags left by an earlier option loading.
        ClientFlags() = TClientFlags();
    }
    // Restores the flags first, then releases the settings store and ends with the base fixture,
    // the reverse of SetUp.
    void TearDown() override
    {
        Version::Flags() = m_version;
        ClientFlags() = TClientFlags();
        Global::SetVitOnly(false);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }

private:
    Version::TVersionFlags m_version;
};

// Each row gives an edition, a dataset kind and a stored livestock key, then the flags expected
// from them. The key can take the module away but not grant it: with the module on and the key off
// Livestock is false, and with no modules and the key on it is false too.
TEST_F(ClientFeaturesTest, FlagsOverEditionsModulesAndDatasets)
{
    struct TCase {
        const char *Name;
        // Sets just the flags its row needs, on top of an edition with default flags.
        std::function<void(Version::TVersionFlags &)> Edition;
        bool VitOnlyDataset;
        bool LivestockKey;
        bool Livestock, UseIAR, UseHorticulture;
    } cases[] = {
        {"modules on, plain dataset",
         [](Version::TVersionFlags &v) { v.UseLivestock = v.UseSA = true; }, false, true, true, true, false},
        {"livestock key off narrows the module",
         [](Version::TVersionFlags &v) { v.UseLivestock = v.UseSA = true; }, false, false, false, true, false},
        {"viticulture-only dataset switches animals off",
         [](Version::TVersionFlags &v) { v.UseLivestock = v.UseSA = v.UseViticulture = true; }, true, true, false,
         false, true},
        {"cropping edition: horticulture terms",
         [](Version::TVersionFlags &v) { v.UseTalmerend = true; }, false, true, false, false, true},
        {"no modules", [](Version::TVersionFlags &) {}, false, true, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // The rows' functions only turn flags on, so without this reset the modules of one row
        // would still be on in the next.
        Version::Flags() = Version::TVersionFlags();
        c.Edition(Version::Flags());
        ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnly"), c.VitOnlyDataset, MultiClient::CurrentClientID);
        // Written again for each row because the call under test stores its result under the same
        // key. The viticulture-only row, for example, starts with true and ends with false.
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("Livestock"), c.LivestockKey);
        // The key cannot narrow the module outside enterprise mode: it is rewritten first.
        ConfigFiler::SetConfigBoolean(4, QStringLiteral("UseIAR"), false);
        // Reads the edition, the dataset flag and the keys set above, so it has to come after all
        // of them.
        SetClientSpecificFeatureFlags();
        EXPECT_EQ(ClientFlags().VitOnly, c.VitOnlyDataset);
        EXPECT_EQ(ClientFlags().Livestock, c.Livestock);
        EXPECT_EQ(ClientFlags().UseIAR, c.UseIAR);
        EXPECT_EQ(ClientFlags().UseHorticulture, c.UseHorticulture);
        // The viticulture-only state is kept in a second, global place as well, and the two must
        // agree.
        EXPECT_EQ(Global::VitOnly(), c.VitOnlyDataset);
        // The default passed is the opposite of the expected value, so a key that was not stored
        // fails the check instead of passing by its default. If false is expected, a missing key
        // reads as true.
        EXPECT_EQ(ConfigFiler::GetConfigBoolean(4, QStringLiteral("Livestock"), !c.Livestock), c.Livestock);
        EXPECT_EQ(ConfigFiler::GetConfigBoolean(4, QStringLiteral("UseIAR"), !c.UseIAR), c.UseIAR);
    }
}

// Runs the same call on the same rows with changing inputs, so later steps start from what earlier
// ones left: first refused for a user who is no administrator, then applied, then reversed for a
// viticulture-only dataset, and last renamed for horticulture.
TEST_F(ClientFeaturesTest, OperationsAndActivitiesFollowTheFlagsForAdministratorsOnly)
{
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES (15, 'Sowing', 0)"));
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES (21, 'Vine', 0)"));
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES (27, 'Pasture', 0)"));
    Exec(QStringLiteral("INSERT INTO Operations (OperationID, Operation, PrimaryActivityID, Disabled) "
                        "VALUES (1144, 'Sowing', 15, 0)"));
    Exec(QStringLiteral("INSERT INTO Operations (OperationID, Operation, PrimaryActivityID, Disabled) "
                        "VALUES (1140, 'Hay', 10, 0)"));
    Exec(QStringLiteral("INSERT INTO Operations (OperationID, Operation, PrimaryActivityID, Disabled) "
                        "VALUES (1177, 'Estimates', 19, 0)"));
    // The placeholder 'x' shows that the new name is written to this setting too, and not only to
    // the activity and the operation.
    Exec(QStringLiteral("INSERT INTO Config (Domain, ClientID, Value3, Value4) VALUES ('PaddockYear', 1, 'x', 'CropRecs')"));
    // True when exactly one row has the ID and its Disabled is not zero. A row that does not exist
    // counts 0 and so reads as not disabled, which is why the rows are inserted first.
    const auto disabled = [this](const char *Table, const char *Key, int ID) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND Disabled <> 0")
                          .arg(QString::fromLatin1(Table), QString::fromLatin1(Key))
                          .arg(ID)) == QLatin1String("1");
    };
    ProgramOptions::TProgramFlags flags;
    flags.Hay = false;
    flags.Pasture = false;

    // The second argument is the only difference from the next call: with false nothing is
    // renamed.
    SetOperationsAndActivities(flags, false, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Activity FROM Activities WHERE ActivityID = 15")), QStringLiteral("Sowing"));

    SetOperationsAndActivities(flags, true, false);
    EXPECT_TRUE(Shell.Messages.isEmpty()) << qPrintable(Shell.Messages.value(0).Text);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Activity FROM Activities WHERE ActivityID = 15")),
              QStringLiteral("Seeding and Planting"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Operation FROM Operations WHERE OperationID = 1144")),
              QStringLiteral("Seeding and Planting"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Value3 FROM Config WHERE Domain = 'PaddockYear'")),
              QStringLiteral("Seeding and Planting"));
    // Hay and Pasture are off in the flags, which disables operation 1140 and activity 27.
    // Operation 1177 and activity 21 are disabled as well, as the dataset is not yet
    // viticulture-only.
    EXPECT_TRUE(disabled("Operations", "OperationID", 1140));
    EXPECT_TRUE(disabled("Operations", "OperationID", 1177));
    EXPECT_TRUE(disabled("Activities", "ActivityID", 21));
    EXPECT_TRUE(disabled("Activities", "ActivityID", 27));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Activities WHERE ActivityID = 15 AND UsesCroppedAreas = 0")),
              QStringLiteral("1"));

    // A viticulture-only, promoted dataset with hay and pasture on.
    ClientFlags().VitOnly = true;
    // The promotion is a stored setting, while VitOnly above is set in memory; this step supplies
    // both.
    ViticultureOnly::VitiSetConfigFlag(QStringLiteral("VitOnlyPromoted"), true, MultiClient::CurrentClientID);
    flags.Hay = true;
    flags.Pasture = true;
    // The rows were disabled by the earlier call, so this shows that the call also clears Disabled
    // when a feature comes back.
    SetOperationsAndActivities(flags, true, false);
    EXPECT_FALSE(disabled("Operations", "OperationID", 1140));
    EXPECT_FALSE(disabled("Operations", "OperationID", 1177));
    EXPECT_FALSE(disabled("Activities", "ActivityID", 21));
    EXPECT_FALSE(disabled("Activities", "ActivityID", 27));

    // With horticulture in use for the client a planting is named so, whatever the edition says.
    ClientFlags().UseHorticulture = true;
    Version::Flags().Horticulture = false;
    // The operation is called "Seeding and Planting" by now, so the renaming must also work on a
    // row that was renamed before.
    SetOperationsAndActivities(flags, true, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Operation FROM Operations WHERE OperationID = 1144")),
              QStringLiteral("Planting"));
}

// The set of updates is all or nothing: a failure at its end must also take back the renaming and
// disabling done before it, and the user gets one message.
TEST_F(ClientFeaturesTest, OperationsAndActivitiesRefusedPartWayAreUndoneWholeAndTold)
{
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES (15, 'Sowing', 0)"));
    Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES (21, 'Vine', 0)"));
    // The set's last statement is refused: what ran before it must not stay half-applied.
    const auto raw = [this](const char *Sql) {
        // Opens a connection of its own to the client's file and hands the SQL to SQLite as it is
        // written, because the trigger is SQLite syntax.
        sqlite3 *db = nullptr;
        // A failing ASSERT leaves this lambda only, not the test, and it needs a lambda that
        // returns nothing.
        ASSERT_EQ(sqlite3_open(QFile::encodeName(ClientFile()).constData(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, Sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    // In SQLite, ABORT undoes the refused statement but keeps the earlier ones of the same
    // transaction. The old values found below are therefore the result of a rollback by the called
    // routine, not of the trigger.
    raw("CREATE TRIGGER RefuseCroppedAreas BEFORE UPDATE OF UsesCroppedAreas ON Activities "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    SetOperationsAndActivities(ProgramOptions::TProgramFlags(), true, false);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_TRUE(Shell.Messages[0].Text.contains(QStringLiteral("SetOperationsAndActivities")));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Activity FROM Activities WHERE ActivityID = 15")), QStringLiteral("Sowing"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Disabled FROM Activities WHERE ActivityID = 21")), QStringLiteral("False"));
    raw("DROP TRIGGER RefuseCroppedAreas");
    // The same call succeeds once the trigger is gone, so the failed run left no open transaction
    // or lock behind. It also proves that activity 21 would have been disabled had the first run
    // not been undone.
    SetOperationsAndActivities(ProgramOptions::TProgramFlags(), true, false);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Disabled FROM Activities WHERE ActivityID = 21")), QStringLiteral("True"));
}

// The log is emptied on the change from off to on, and not when recording was on already. With the
// crop diary off and login/logout on, recording ends up on in both rows.
TEST_F(ClientFeaturesTest, SwitchingRecordingOnEmptiesTheEditLogFirst)
{
    Exec(QStringLiteral("INSERT INTO EditDelete (TableName) VALUES ('PdkStats')"));
    struct TCase {
        const char *Name;
        bool CropDiary, Recording, LoginLogout;
        // The expected row count as text. The order of the cases matters: the single log row is
        // inserted once, the first case must leave it there, and the second removes it.
        const char *Rows;
        bool RecordingAfter;
    } cases[] = {
        {"recording stays on", false, true, true, "1", true},
        {"switched on: log emptied", false, false, true, "0", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Name);
        // Sets the state before the call, which decides whether the call counts as switching on.
        ConfigFiler::SetConfigBoolean(3, QStringLiteral("RecordEditsDeletes"), c.Recording);
        SetEditsAndDeletesRecording(c.CropDiary, c.LoginLogout);
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM EditDelete")), QString::fromLatin1(c.Rows));
        EXPECT_EQ(ConfigFiler::GetConfigBoolean(3, QStringLiteral("RecordEditsDeletes"), !c.RecordingAfter),
                  c.RecordingAfter);
    }
    // Recording is on after the last case, so false here means that the crop diary argument
    // switched it off. The default of true keeps a missing key from passing.
    SetEditsAndDeletesRecording(true, true);
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(3, QStringLiteral("RecordEditsDeletes"), true));
}

} // namespace

// Follows one whole switch into a viticulture dataset: the flag, the master crop, the built-in
// monitoring items and the promotion, in that order. It then repeats the switch to show that
// nothing is added twice.
TEST_F(ClientFeaturesTest, SwitchingIntoAViticultureDatasetSettlesTheMasterCropItemsAndPromotion)
{
    // The viticulture edition's default client is viticulture-only; an administrator opens it.
    Version::Flags() = Version::TVersionFlags();
    Version::Flags().UseViticulture = true;
    MultiClient::CurrentClientID = 1;
    UserCaps::SetUserIsAdmin(true);
    // The steps write their trace lines to the debug log, and the check of their order below reads
    // that file.
    dbUtil::DebugMode = true;
    dbUtil::SetDebugLogFolder(Dir() + QStringLiteral("/"));
    Exec(QStringLiteral("INSERT INTO CropNames (CropID, CropName, Viticulture) VALUES (7, 'Shiraz', True)"));
    // An item with an ordinary ID and an older name. The switch is expected to leave "Target Bud
    // Number" under the fixed ID -102 in its place.
    Exec(QStringLiteral("INSERT INTO CMonItemsMaster (ItemID, Item, ShortName) VALUES (57, 'Target Bud Count', 'T')"));
    Exec(QStringLiteral("INSERT INTO CMonRecs (AutoRecID, ItemID, ProblemID) VALUES (1, 57, 57)"));
    // Declares ProblemID as a reference to the item's ID. The record above holds 57 there, and
    // must hold -102 once the item has its fixed ID, or it would point at an item that is gone.
    dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, ForeignKeyTable, ForeignKeyField) "
                                          "VALUES ('CMonRecs', 'ProblemID', 'CMonItemsMaster', 'ItemID')"));
    // Asks for a master crop name that crop 7 already has, which forces the choice of the other
    // name.
    ConfigFiler::SetConfigString(4, QStringLiteral("VitOnlyMasterCrop"), QStringLiteral("Shiraz"));
    SetClientSpecificFeatureFlags();
    EXPECT_TRUE(ClientFlags().VitOnly);
    // "Shiraz" is a grape crop already: the master crop takes the other name.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CropName & '|' & CropType FROM CropNames WHERE CropID = -999")),
              QStringLiteral("KRN_Grapes|Vine"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Item & '|' & ShortName FROM CMonItemsMaster WHERE ItemID = -102")),
              QStringLiteral("Target Bud Number|TBN"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ProblemID FROM CMonRecs")), QStringLiteral("-102"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CMonItems WHERE CropID = -999")), QStringLiteral("4"));
    EXPECT_TRUE(ViticultureOnly::VitiGetConfigFlag(QStringLiteral("VitOnlyPromoted")));
    EXPECT_TRUE(ViticultureOnly::VitiGetConfigFlag(QStringLiteral("VitOnly")));
    // The steps' trace lines in their order.
    QStringList steps;
    // The log lines are the outer loop, so steps collects the names in the order they were logged,
    // not in the order of the list. A step logged twice would appear twice and fail the
    // comparison.
    for (const QString &line : TextFiles::ReadAllLines(dbUtil::DebugLogFileName()))
        for (const char *step : {"Viticulture - Verifying VitOnly Flag", "Verifying Master Crop",
                                 "Verifying Hardwired Crop Monitoring Items", "Verifying Promoted flag"})
            if (line.contains(QLatin1String(step)))
                steps << QLatin1String(step);
    EXPECT_EQ(steps, (QStringList{"Viticulture - Verifying VitOnly Flag", "Verifying Master Crop",
                                  "Verifying Hardwired Crop Monitoring Items", "Verifying Promoted flag"}));
    // A second switch changes none of it.
    const QString items = Scalar(QStringLiteral("SELECT Count(*) & '|' & Sum(ItemID) FROM CMonItemsMaster"));
    // The count shows an added or lost item, and the sum of the IDs shows one that was renumbered
    // while the count stayed the same.
    SetClientSpecificFeatureFlags();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) & '|' & Sum(ItemID) FROM CMonItemsMaster")), items);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM CropNames WHERE CropID = -999")), QStringLiteral("1"));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}
