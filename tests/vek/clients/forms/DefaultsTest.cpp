// The default rows and clean-ups run around validation: the system data steps, the user's defaults, and the
// routines before and after the main schema, each checked row by row on an open client made from schema/, with
// the master rows read from the queries database through its file.
#include "tests/vek/clients/SwitchFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/clients/PostDDFRoutines.h"
#include "vek/clients/PreDDFRoutines.h"
#include "vek/clients/SystemData.h"
#include "vek/clients/UserData.h"
#include "vek/db/Terminology.h"

using namespace MultiClient;

namespace {

// Every test starts with client 1 open. Three writers set up the data: Q the queries database with
// its master rows, C the open client, and R the VEKCBLocal register. A test then calls the routine
// under test and reads the result back through Column, Reg or Open.
class Defaults : public TSwitchFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first because the switch needs the fixture it prepares. A failed
        // ASSERT here keeps the test body from running, so no test works on a client that did not
        // open.
        TSwitchFixture::SetUp();
        ASSERT_TRUE(SwitchToDB(1, {soFastSwitch}, {}, nullptr));
    }
    // Statements of test rows; "VALUES (...), (...)" inserts one row after the other.
    void Rows(const QString &SQL, const std::function<void(const QString &)> &Run)
    {
        // A statement without " VALUES ", such as an UPDATE, DELETE or DROP, is run unchanged.
        // Otherwise at + 8 is the position just past the keyword and its two spaces, where the
        // first row begins.
        const int at = SQL.indexOf(QLatin1String(" VALUES "));
        if (at < 0) {
            Run(SQL);
            return;
        }
        // Splitting at "), (" takes the brackets off where rows meet, and each piece gets back the
        // one it lost. "(101, 'kg'), (102, 't')" gives "(101, 'kg'" and "102, 't')", run as two
        // inserts of "(101, 'kg')" and "(102, 't')". A middle row gets both brackets back. Rows
        // must be separated by exactly these four characters, and no value may contain them.
        for (const QString &row : SQL.mid(at + 8).split(QStringLiteral("), (")))
            Run(SQL.left(at + 8) + (row.startsWith(QLatin1Char('(')) ? row : QLatin1Char('(') + row) +
                (row.endsWith(QLatin1Char(')')) ? QString() : QStringLiteral(")")));
    }
    // Writes master rows, the source that the routines under test copy from.
    void Q(const QString &SQL)
    {
        Rows(SQL, [this](const QString &s) { Exec(s, QStringLiteral("VEKQueriesLocal")); });
    }
    // Names no database: dbUtil::ExecSQL works on the client that SetUp opened.
    void C(const QString &SQL)
    {
        Rows(SQL, [](const QString &s) { dbUtil::ExecSQL(s); });
    }
    // Writes to the register, which holds the shared Config, CurrentUsers and Chemicals tables
    // used in these tests.
    void R(const QString &SQL)
    {
        Rows(SQL, [this](const QString &s) { Exec(s, QStringLiteral("VEKCBLocal")); });
    }
    QString Reg(const QString &SQL) { return Scalar(SQL, QStringLiteral("VEKCBLocal")); }
    // The values of one column, sorted, joined by ",".
    QString Column(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
    {
        // Values keep the order in which the query returns them, so a query that can give several
        // rows needs its own ORDER BY. A null field becomes the word "null", which tells it from
        // an empty text; a query without rows gives an empty string.
        TovQuery q;
        q.SetDatabaseName(Database);
        q.SetSQL(SQL);
        q.Open();
        QStringList values;
        for (q.First(); !q.Eof(); q.Next())
            values << (q.Field(0)->IsNull() ? QStringLiteral("null") : q.Field(0)->AsString());
        return values.join(QLatin1Char(','));
    }
    // True only for EAbort. Any other exception passes through and fails the test, and a normal
    // return gives false.
    bool Aborts(const std::function<void()> &Run)
    {
        try {
            Run();
        } catch (const EAbort &) {
            return true;
        }
        return false;
    }
};

} // namespace

TEST_F(Defaults, SystemDataStepsPutRowsAndSettingsRight)
{
    // Set before the first run, because livestock types and mob records are among the results
    // checked.
    Version::Flags().UseLivestock = true;
    // Each master row stands for one rule. Activity 28 and operation 1188 must never arrive, while
    // 29 and 1189 wait for the company switch set later. Machine 60 is user-defined in the master
    // and must not be copied. Machine 2 gives no IsCurrent, yet has to arrive as current.
    for (const char *sql :
         {"INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES (5, 'Spraying', 0)",
          "INSERT INTO Activities (ActivityID, Activity) VALUES (28, 'Twenty-eight')",
          "INSERT INTO Activities (ActivityID, Activity) VALUES (29, 'Seed grading')",
          "INSERT INTO Operations (OperationID, Operation, PrimaryActivityID) VALUES (1100, 'Spray', 5)",
          "INSERT INTO Operations (OperationID, Operation) VALUES (1188, 'Never')",
          "INSERT INTO Operations (OperationID, Operation) VALUES (1189, 'Grading')",
          "INSERT INTO MachOps (MachOpID, Description, UserDefined, IsCurrent) VALUES (1, 'Tractor', False, True)",
          "INSERT INTO MachOps (MachOpID, Description, UserDefined) VALUES (2, 'Header', False)",
          "INSERT INTO MachOps (MachOpID, Description, UserDefined) VALUES (60, 'Someone else', True)"})
        Q(QString::fromLatin1(sql));
    // Client rows that the steps must correct or leave alone. Machine 1 is a system row with an
    // old description, and machine 50 is the user's own. The budget names differ only in what
    // surrounds "Seed Requisition", and the two mob records only in IsCrutching, so each pair or
    // group shows which condition a step really tests.
    for (const char *sql :
         {"INSERT INTO Activities (ActivityID, Activity) VALUES (14, 'Harvest')",
          "INSERT INTO Activities (ActivityID, Activity) VALUES (8, 'Fodder')",
          "INSERT INTO MachOps (MachOpID, Description, UserDefined) VALUES (1, 'Old tractor', False)",
          "INSERT INTO MachOps (MachOpID, Description, UserDefined) VALUES (50, 'My own', True)",
          "INSERT INTO Config (Domain, UserName, ClientID, Value1) VALUES ('BVFarms', NULL, 1, 'x')",
          "INSERT INTO Config (Domain, UserName, ClientID, Value1) VALUES ('BVFarms', 'admin', 1, 'x')",
          "INSERT INTO PABR (PABRID, PABRName, BudgetType) VALUES (1, 'Seed Requisition - 2024', 0)",
          "INSERT INTO PABR (PABRID, PABRName, BudgetType) VALUES (2, 'Autumn Revision - Seed Requisition - 2024', 0)",
          "INSERT INTO PABR (PABRID, PABRName, BudgetType) VALUES (3, 'Seed Requisition', 0)",
          "INSERT INTO PastureRecs (Tdm, PGR) VALUES (0, 12)",
          "INSERT INTO Units (UnitID, Unit) VALUES (0, 'none')",
          "INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (0, 'Cows')",
          "INSERT INTO LivestockTypes (TypeID, TypeName) VALUES (99, 'Misc')",
          "INSERT INTO ls_MobRecs (MobID, ActivityID, IsCrutching) VALUES (1, 3, True)",
          "INSERT INTO ls_MobRecs (MobID, ActivityID, IsCrutching) VALUES (2, 3, False)",
          "INSERT INTO LS_WoolList (WoolListID, WoolBrand, IsCurrent) VALUES (1, 'AB', False)",
          "INSERT INTO PumpList (PumpID, Pump, IsEmitterPump) VALUES (1, 'Emitters', False)",
          "INSERT INTO PumpList (PumpID, Pump, IsEmitterPump) VALUES (2, 'Bore', False)"})
        C(QString::fromLatin1(sql));
    // The two named form layouts and the old area-mode row must go. KeptLayout has a similar name
    // and must stay, which shows that the clean-up does not remove every layout. The user's null
    // Active has to become True.
    for (const char *sql : {"INSERT INTO Config (Domain, Value1) VALUES ('NotesFormLayout', 'x')",
                            "INSERT INTO Config (Domain, Value1) VALUES ('FarmHealthStatusFormLayout', 'x')",
                            "INSERT INTO Config (Domain, Value1) VALUES ('KeptLayout', 'x')",
                            "INSERT INTO Config (Domain, Value1) VALUES ('NewAreaSelectionAndCostModes2', 'x')",
                            "INSERT INTO CurrentUsers (UserID, UserName, Active) VALUES (1, 'a', NULL)"})
        R(QString::fromLatin1(sql));
    // This setting must be gone after the run too: its name is in the layouts query below, which
    // may return KeptLayout alone.
    ConfigFiler::SetConfigString(4, QStringLiteral("AreaSelectionMode"), QStringLiteral("2"));

    SystemData::InitialiseSystemData({}, nullptr);
    EXPECT_TRUE(Shell.Messages.isEmpty()) << (Shell.Messages.isEmpty() ? "" : Shell.Messages[0].Text.toStdString());

    // In these queries & joins values as text, with True as -1, False as 0 and null as nothing. So
    // "-1-1" means that both flags are True, and "/12" means that the zero Tdm became null while
    // PGR kept its 12. A flag selected on its own reads as "True" or "False".
    const struct {
        const char *what, *sql;
        QString expected;
        const char *database;
    } checks[] = {
        {"activities: never 28, 29 only for the seed company", "SELECT ActivityID FROM Activities ORDER BY ActivityID",
         "5,8,14", "VekLocal"},
        {"operations: never 1188, 1189 only for the seed company", "SELECT OperationID FROM Operations", "1100",
         "VekLocal"},
        {"harvest activity", "SELECT MultipleAllowed & UniqueCrops FROM Activities WHERE ActivityID = 14", "-1-1",
         "VekLocal"},
        {"fodder activity", "SELECT UsesCroppedAreas FROM Activities WHERE ActivityID = 8", "True", "VekLocal"},
        {"machinery: system rows from the master, own rows kept",
         "SELECT MachOpID & ':' & Description & ':' & IsManual & ':' & IsCurrent FROM MachOps ORDER BY MachOpID",
         "1:Tractor:0:-1,2:Header:0:-1,50:My own:0:-1", "VekLocal"},
        {"shared browse layouts", "SELECT UserName FROM Config WHERE Domain = 'BVFarms'", "admin", "VekLocal"},
        {"budget types", "SELECT BudgetType FROM PABR ORDER BY PABRID", "2,3,0", "VekLocal"},
        {"pasture zeros", "SELECT Tdm & '/' & PGR FROM PastureRecs", "/12", "VekLocal"},
        {"unit 0", "SELECT Unit FROM Units WHERE UnitID = 0", "null", "VekLocal"},
        {"livestock types", "SELECT TypeID & ':' & TypeName FROM LivestockTypes ORDER BY TypeID",
         "0:Beef Cattle,1:Sheep,2:Horses,3:Goats,4:Pigs,5:Dairy Cattle,6:Deer,99:Other", "VekLocal"},
        {"new livestock types carry URIs", "SELECT COUNT(DISTINCT URI) FROM LivestockTypes WHERE URI IS NOT NULL", "6",
         "VekLocal"},
        {"crutching", "SELECT ActivityID FROM ls_MobRecs ORDER BY MobID", "14,3", "VekLocal"},
        {"wool brands", "SELECT IsCurrent FROM LS_WoolList", "True", "VekLocal"},
        {"emitter pump", "SELECT IsEmitterPump FROM PumpList ORDER BY PumpID", "True,False", "VekLocal"},
        {"old layouts and area modes",
         "SELECT Domain FROM Config WHERE Domain IN ('NotesFormLayout', 'FarmHealthStatusFormLayout', 'KeptLayout', "
         "'NewAreaSelectionAndCostModes2', 'AreaSelectionMode')",
         "KeptLayout", "VEKCBLocal"},
        {"users active", "SELECT Active FROM CurrentUsers", "True", "VEKCBLocal"},
    };
    // EXPECT rather than ASSERT, so that one wrong table does not hide the others; c.what names
    // the row that failed.
    for (const auto &c : checks)
        EXPECT_EQ(Column(QString::fromLatin1(c.sql), QString::fromLatin1(c.database)), c.expected) << c.what;

    // The named steps are recorded globally: a second validation runs only the activities and operations.
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(4, QStringLiteral("SystemLSTypes2"), false));
    // A marker for the livestock step: the name stays "Changed" as long as the step is skipped and
    // turns back into "Other" when it runs.
    C(QStringLiteral("UPDATE LivestockTypes SET TypeName = 'Changed' WHERE TypeID = 99"));
    // Changed between the runs to show that activities and operations follow the switch on an
    // ordinary, unforced run: 29 and 1189 arrive now, while 28 and 1188 still do not.
    CompanySettings::SetCompanySwitch(CompanySettings::csOrbanvale, true);
    // The log is removed so that the trace read next belongs to the second run only; the first
    // run's "Start Function" lines would otherwise fail the check.
    QFile::remove(dbUtil::DebugLogFileName());
    SystemData::InitialiseSystemData({}, nullptr);
    EXPECT_FALSE(Trace().contains(QLatin1String("Start Function")));
    EXPECT_EQ(Open(QStringLiteral("SELECT TypeName FROM LivestockTypes WHERE TypeID = 99")), QStringLiteral("Changed"));
    EXPECT_EQ(Column(QStringLiteral("SELECT ActivityID FROM Activities ORDER BY ActivityID")),
              QStringLiteral("5,8,14,29"));
    EXPECT_EQ(Column(QStringLiteral("SELECT OperationID FROM Operations ORDER BY OperationID")),
              QStringLiteral("1100,1189"));
    // Forced, the named steps run again.
    SystemData::InitialiseSystemData({vdForceDataUpdates}, nullptr);
    // The name is back, so the force option overrides the recorded flag and the step corrects the
    // row again.
    EXPECT_EQ(Open(QStringLiteral("SELECT TypeName FROM LivestockTypes WHERE TypeID = 99")), QStringLiteral("Other"));

    // An emitter pump already chosen is kept; mapping data alone lists only the lock-limit step.
    C(QStringLiteral("UPDATE PumpList SET IsEmitterPump = False"));
    // Pump 1 was the one chosen in the first run. Moving the choice to pump 2 shows that even a
    // forced run looks for an existing choice before it makes one.
    C(QStringLiteral("UPDATE PumpList SET IsEmitterPump = True WHERE PumpID = 2"));
    SystemData::InitialiseSystemData({vdForceDataUpdates}, nullptr);
    EXPECT_EQ(Column(QStringLiteral("SELECT IsEmitterPump FROM PumpList ORDER BY PumpID")), QStringLiteral("False,True"));
    // A fresh log again, since the absence of UpdateActivitiesAndOperations proves something only
    // if no earlier run is in the trace.
    QFile::remove(dbUtil::DebugLogFileName());
    SystemData::InitialiseSystemData({vdMappingData, vdForceDataUpdates}, nullptr);
    EXPECT_TRUE(Trace().contains(QLatin1String("Start Function : .SetMaxLocksPerFile()")));
    EXPECT_FALSE(Trace().contains(QLatin1String("UpdateActivitiesAndOperations")));
}

TEST_F(Defaults, UserDataSeedsTheLayoutTheOperationActivitiesAndTheWords)
{
    // In the layout rows Data3 is the width, Data4 the display order, and Data5 and Data6 the two
    // flags: '80', '2', '1', '0' has to become width 80, order 2, True, False. The row named
    // Other1 has a different update name and must not enter the layout. Of the operation rows,
    // those of 1188 must be left out.
    for (const char *sql :
         {"INSERT INTO Updates (UpdateName, [Table], Data1, Data2, Data3, Data4, Data5, Data6) VALUES "
          "('PDKYearViewLayout1', 'PdkStats', 'Area', 'Area', '60', '1', '0', '1')",
          "INSERT INTO Updates (UpdateName, [Table], Data1, Data2, Data3, Data4, Data5, Data6) VALUES "
          "('PDKYearViewLayout1', 'PdkStats', 'Cost', 'Cost', '80', '2', '1', '0')",
          "INSERT INTO Updates (UpdateName, [Table], Data1) VALUES ('Other1', 'X', 'Y')",
          "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID, CanFinish, Enabled, IsVisible) VALUES "
          "(1100, 0, 0, False, True, True)",
          "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID, CanFinish, Enabled, IsVisible) VALUES "
          "(1100, 1, 3, True, True, True)",
          "INSERT INTO OperationActivities (OperationID, ProcessOrder, ActivityID) VALUES (1188, 1, 4)"})
        Q(QString::fromLatin1(sql));
    // The layout row of user 5 must disappear. The operation row has the same operation and
    // activity as a master row but order 7 instead of 1, so the order tells afterwards which of
    // the two survived.
    for (const char *sql :
         {"INSERT INTO PdkYearViewLayout (UserID, TableName, FieldName) VALUES (5, 'PdkStats', 'Old')",
          "INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID, CanFinish) VALUES "
          "(0, 1100, 7, 3, False)"})
        C(QString::fromLatin1(sql));
    // Scope 1 holds the words in use and scope 2 a word of the user's own. Only FarmName has a
    // value in both, so it alone should change, from "Vineyard" to "Station".
    ConfigFiler::SetConfigString(1, QStringLiteral("FarmName"), QStringLiteral("Vineyard"));
    ConfigFiler::SetConfigString(1, QStringLiteral("PaddockName"), QStringLiteral("Field"));
    ConfigFiler::SetConfigString(2, QStringLiteral("FarmName"), QStringLiteral("Station"));

    UserData::InitialiseUserData({}, nullptr);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // Both rows now belong to user 0, and the field "Old" is gone. The flags read as -1 and 0
    // because & joins them as text.
    EXPECT_EQ(Column(QStringLiteral("SELECT UserID & ':' & FieldName & ':' & DisplayWidth & ':' & ShowWithFinancialsOff "
                                    "& ':' & ShowWithPlanNumbersOff FROM PdkYearViewLayout ORDER BY DisplayOrder")),
              QStringLiteral("0:Area:60:0:-1,0:Cost:80:-1:0"));
    // The user's own row for (1100, 3) stays; the missing pair is added; 1188 never; every row has a URI.
    EXPECT_EQ(Column(QStringLiteral("SELECT OperationID & ':' & ActivityID & ':' & ProcessOrder FROM "
                                    "OperationActivities ORDER BY OperationID, ActivityID")),
              QStringLiteral("1100:0:0,1100:3:7"));
    // COUNT(DISTINCT) passes over nulls, so 2 for two rows means that each has a URI of its own,
    // including the row inserted above without one.
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(DISTINCT URI) FROM OperationActivities")), QStringLiteral("2"));
    // Farm words: "Vineyard" becomes the crop word, then the user's own; a word the client typed stays.
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("FarmName"), QString()), QStringLiteral("Station"));
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("PaddockName"), QString()), QStringLiteral("Field"));
    // The words held in memory must match the stored setting, not just the Config row.
    EXPECT_EQ(Global::FarmPaddockTerms().Farm, QStringLiteral("Station"));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("ProdUnitNames1"), false));

    // A viticulture-only dataset: its operation activities once for the database, then the vine words.
    Global::SetVitOnly(true);
    // The farm word is put back to "Farm" so that its replacement by "Vineyard" can be seen.
    // PaddockName keeps the typed "Field", while the plural, which the test never sets, becomes
    // "Blocks".
    ConfigFiler::SetConfigString(1, QStringLiteral("FarmName"), QStringLiteral("Farm"));
    // This row of operation 1148 must be gone after the run, and activity 20 must then be found
    // under operation 1177.
    C(QStringLiteral("INSERT INTO OperationActivities (UserID, OperationID, ProcessOrder, ActivityID) VALUES (0, 1148, "
                     "1, 20)"));
    UserData::InitialiseUserData({}, nullptr);
    // Order 0 carries activity 0 and cannot finish; orders 1 to 6 carry activities 21 to 26 and
    // can.
    EXPECT_EQ(Column(QStringLiteral("SELECT ProcessOrder & ':' & ActivityID & ':' & CanFinish FROM OperationActivities "
                                    "WHERE OperationID = 1179 ORDER BY ProcessOrder")),
              QStringLiteral("0:0:0,1:21:-1,2:22:-1,3:23:-1,4:24:-1,5:25:-1,6:26:-1"));
    EXPECT_EQ(Column(QStringLiteral("SELECT ActivityID FROM OperationActivities WHERE OperationID = 1177 ORDER BY "
                                    "ProcessOrder")),
              QStringLiteral("0,20"));
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM OperationActivities WHERE OperationID = 1148")),
              QStringLiteral("0"));
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("FarmName"), QString()), QStringLiteral("Vineyard"));
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("PaddockName"), QString()), QStringLiteral("Field"));
    EXPECT_EQ(ConfigFiler::GetConfigString(1, QStringLiteral("PaddockNamePlural"), QString()), QStringLiteral("Blocks"));
    // Rows of operation 1179 exist now: a second user gets none (the flag is per user, the test per database).
    ConfigFiler::SetConfigUserName(QStringLiteral("second"), true);
    // Were the rows added once per user, this run would double the 7 rows to 14.
    UserData::InitialiseUserData({}, nullptr);
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM OperationActivities WHERE OperationID = 1179")),
              QStringLiteral("7"));
}

// The year view's layout is the default one at every start; a start that finds it so writes nothing to it, and
// any difference (a value, its case, a null, a flag, a row more or less, another user's row) has it written again.
TEST_F(Defaults, TheLayoutIsWrittenAgainOnlyWhereItDiffersFromTheDefault)
{
    // One text holding two rows, which Q runs as two inserts.
    Q(QStringLiteral("INSERT INTO Updates (UpdateName, [Table], Data1, Data2, Data3, Data4, Data5, Data6) VALUES "
                     "('PDKYearViewLayout1', 'PdkStats', 'Area', 'Area', '60', '1', '0', '1'), "
                     "('PDKYearViewLayout1', 'PdkStats', 'Cost', 'Cost', '80', '2', '1', '0')"));
    // The client's own file, opened directly so that a trigger can be put into it. The trigger is
    // stored in the database and therefore fires for the program's inserts as well.
    const QString file = Data + QStringLiteral("VEK.mdb");
    RawSQL(file, QStringLiteral("CREATE TABLE LayoutWrites (N INTEGER); CREATE TRIGGER LayoutWritten AFTER INSERT ON "
                                "PdkYearViewLayout BEGIN INSERT INTO LayoutWrites VALUES (1); END"));
    // Counts rows inserted into the layout since the trigger was made. Deletes are not counted and
    // the number never falls, so a caller has to compare two readings.
    const auto writes = [&file] { return RawScalar(file, "SELECT COUNT(*) FROM LayoutWrites").toInt(); };
    const QString layout = QStringLiteral("SELECT UserID & ':' & FieldName & ':' & DisplayLabel & ':' & DisplayWidth & "
                                          "':' & DisplayOrder & ':' & ShowWithFinancialsOff & ':' & "
                                          "ShowWithPlanNumbersOff FROM PdkYearViewLayout ORDER BY DisplayOrder");
    // The two master rows as they must be stored: '60', '1', '0', '1' gives width 60, order 1,
    // False, True.
    const QString expected = QStringLiteral("0:Area:Area:60:1:0:-1,0:Cost:Cost:80:2:-1:0");
    UserData::InitialiseUserData({}, nullptr);
    // ASSERT, because each case below starts from this layout. The count of 2 also proves that the
    // trigger works; without that, the 0 expected of an unchanged start would mean nothing.
    ASSERT_EQ(Column(layout), expected);
    ASSERT_EQ(writes(), 2);
    struct TCase {
        const char *Change;  // null: the layout as the last start left it
        int Writes;
    };
    // Each start restores the default layout, so every case begins from the same state. Where
    // anything differs, both rows are written again, not just the changed one, hence 2 throughout.
    // The 'AREA' case requires a comparison that heeds upper and lower case, and the copied row
    // requires duplicates to be noticed.
    for (const TCase &c : std::initializer_list<TCase>{
             {nullptr, 0},
             {"UPDATE PdkYearViewLayout SET DisplayWidth = 61 WHERE FieldName = 'Area'", 2},
             {"UPDATE PdkYearViewLayout SET DisplayLabel = 'AREA' WHERE FieldName = 'Area'", 2},
             {"UPDATE PdkYearViewLayout SET DisplayLabel = NULL WHERE FieldName = 'Cost'", 2},
             {"UPDATE PdkYearViewLayout SET ShowWithFinancialsOff = True WHERE FieldName = 'Area'", 2},
             {"DELETE FROM PdkYearViewLayout WHERE FieldName = 'Cost'", 2},
             {"INSERT INTO PdkYearViewLayout SELECT * FROM PdkYearViewLayout WHERE FieldName = 'Cost'", 2},
             {"INSERT INTO PdkYearViewLayout (UserID, TableName, FieldName) VALUES (5, 'PdkStats', 'Old')", 2}}) {
        const int before = writes();
        if (c.Change)
            C(QString::fromLatin1(c.Change));
        // The change may itself insert a row and fire the trigger, so its share is taken off. For
        // the duplicate case with 10 before, the change makes it 11 and the start 13: 13 - 10 - 1
        // = 2.
        const int made = writes() - before;
        UserData::InitialiseUserData({}, nullptr);
        EXPECT_EQ(Column(layout), expected) << (c.Change ? c.Change : "unchanged");
        EXPECT_EQ(writes() - before - made, c.Writes) << (c.Change ? c.Change : "unchanged");
    }
}

TEST_F(Defaults, AfterTheMainSchemaTheMasterRowsTheClientLacksAreAdded)
{
    struct Case {
        const char *table, *master, *client, *key;
        QString expected;
    };
    // A master row is left out if the client already has its Id, its long name or its short name.
    // In LeafTest, 2 is stopped by the name Phosphorus under Id 9, 3 by the short name K under Id
    // 10, and 4 by its Id; only 1 is added. In WaterTest 'ec' stops 'EC', so case does not count.
    const Case cases[] = {
        {"LeafTest",
         "(1, 'Nitrogen', 'N'), (2, 'Phosphorus', 'P'), (3, 'Potassium', 'K'), (4, 'Sulphur', 'S')",
         "(9, 'Phosphorus', 'PP'), (10, 'Other', 'K'), (4, 'Mine', 'MN')", "Id", "1,4,9,10"},
        {"SoilTest", "(1, 'pH', 'pH')", "", "Id", "1"},
        {"WaterTest", "(1, 'EC', 'EC'), (2, 'Salt', 'S')", "(5, 'ec', 'x')", "Id", "2,5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        Q(QStringLiteral("INSERT INTO %1 (Id, LongName, ShortName) VALUES %2").arg(QLatin1String(c.table), QLatin1String(c.master)));
        // An empty text means that the client's table stays empty, as for SoilTest, where the
        // master row must simply arrive.
        if (*c.client)
            C(QStringLiteral("INSERT INTO %1 (Id, LongName, ShortName) VALUES %2").arg(QLatin1String(c.table), QLatin1String(c.client)));
    }
    for (const char *sql : {"INSERT INTO CottonMicronaire (MicronID, Micronaire) VALUES (1, 'G5'), (2, 'G4'), (3, 'G3')",
                            "INSERT INTO harvmonmaster (harvmonid, Item, ShortName) VALUES (1, 'Moisture', 'M'), (2, "
                            "'Screenings', 'S')",
                            "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (1, 'Drench'), (2, 'Jet')",
                            "INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (1, 'Nitrogen', 'N'), "
                            "(2, 'Zinc', 'Zn')",
                            "INSERT INTO Units (UnitID, Unit) VALUES (101, 'kg'), (102, 't')"})
        Q(QString::fromLatin1(sql));
    // Each row blocks one master row by a different column: 'G3' under Id 7 blocks micronaire 3,
    // the short name 'S' blocks harvest item 2, 'Jet' blocks activity 2, and nutrient 1 and unit
    // 101 are blocked by their Ids. The client's own texts, such as 'kilo', must survive.
    for (const char *sql : {"INSERT INTO CottonMicronaire (MicronID, Micronaire) VALUES (2, 'Other'), (7, 'G3')",
                            "INSERT INTO harvmonmaster (harvmonid, Item, ShortName) VALUES (5, 'x', 'S')",
                            "INSERT INTO LS_Activity (ActivityID, Activity) VALUES (5, 'Jet')",
                            "INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (1, 'N2', 'N2')",
                            "INSERT INTO Units (UnitID, Unit) VALUES (101, 'kilo')"})
        C(QString::fromLatin1(sql));
    // Known chemicals are looked up within their type. F2 is stopped by its name, which F7 already
    // has among the fungicides, and herbicide H9 by its code. Fungicide H9 is still added, because
    // the existing H9 is of type H.
    for (const char *sql : {"INSERT INTO Fungicides (CA_Code, Fungicide_Name) VALUES ('F1', 'Fungus Away'), ('F2', "
                            "'Known name'), ('H9', 'Code of a herbicide')",
                            "INSERT INTO Herbicides (CA_Code, Herbicide_name, Group1, Group2) VALUES ('H1', 'Weed Off', "
                            "'A', 'B'), ('H9', 'Known code', NULL, NULL)",
                            "INSERT INTO Insecticides (CA_Code, Insecticide_name) VALUES ('I1', 'Bug Off')",
                            "INSERT INTO SeedDressings (CA_Code, Fungicide_Name) VALUES ('S1', 'Seed Guard')",
                            "INSERT INTO Chemicals (CA_Code, ChemicalName, ChemicalType) VALUES ('F7', 'Known name', "
                            "'F'), ('H9', 'Old herbicide', 'H')"})
        R(QString::fromLatin1(sql));

    // Marks the rows that were there before. The added Nitrogen row then stands out with ClientID
    // 0, while the others keep their 5.
    C(QStringLiteral("UPDATE LeafTest SET ClientID = 5"));

    PostDDFRoutines::AfterVEKDDF();
    EXPECT_TRUE(Shell.Messages.isEmpty()) << (Shell.Messages.isEmpty() ? "" : Shell.Messages[0].Text.toStdString());
    const struct {
        const char *sql;
        QString expected;
    } checks[] = {
        {"SELECT Id & ':' & LongName & ':' & ClientID FROM LeafTest ORDER BY Id", "1:Nitrogen:0,4:Mine:5,9:Phosphorus:5,10:Other:5"},
        {"SELECT Id FROM SoilTest", "1"},
        {"SELECT Id FROM WaterTest ORDER BY Id", "2,5"},
        {"SELECT MicronID & ':' & Micronaire FROM CottonMicronaire ORDER BY MicronID", "1:G5,2:Other,7:G3"},
        {"SELECT harvmonid FROM harvmonmaster ORDER BY harvmonid", "1,5"},
        {"SELECT ActivityID FROM LS_Activity ORDER BY ActivityID", "1,5"},
        {"SELECT NutrientID & ':' & Nutrient FROM MasterNutrients ORDER BY NutrientID", "1:N2,2:Zinc"},
        {"SELECT UnitID & ':' & Unit FROM Units ORDER BY UnitID", "101:kilo,102:t"},
    };
    for (const auto &c : checks)
        EXPECT_EQ(Column(QString::fromLatin1(c.sql)), c.expected) << c.sql;
    // Added rows show 0 in the column before the last, whereas the two older rows show nothing
    // there because theirs is null. Of all the rows only H1 has a group, the 'A' from its
    // herbicide record.
    EXPECT_EQ(Column(QStringLiteral("SELECT ChemicalType & ':' & CA_Code & ':' & ChemicalName & ':' & CorvalumeID & "
                                    "':' & Group1 FROM Chemicals ORDER BY ChemicalType, CA_Code"),
                     QStringLiteral("VEKCBLocal")),
              QStringLiteral("F:F1:Fungus Away:0:,F:F7:Known name::,F:H9:Code of a herbicide:0:,H:H1:Weed Off:0:A,"
                             "H:H9:Old herbicide::,I:I1:Bug Off:0:,S:S1:Seed Guard:0:"));
    EXPECT_TRUE(Trace().contains(QLatin1String("end After VEK DDF")));

    // Run again, nothing more is added; with the chemical-label product the register's list is left alone.
    BrowseSupport::ClientFlags().UseCorvalume = true;
    // The list is emptied so that any copying would show: the count has to stay at 0 although the
    // source tables still hold their rows.
    R(QStringLiteral("DELETE FROM Chemicals"));
    PostDDFRoutines::AfterVEKDDF();
    EXPECT_EQ(Column(QStringLiteral("SELECT UnitID FROM Units ORDER BY UnitID")), QStringLiteral("101,102"));
    EXPECT_EQ(Reg(QStringLiteral("SELECT COUNT(*) FROM Chemicals")), QStringLiteral("0"));

    // A step that fails is listed; the others still run; the routine ends with the question and the abort.
    Q(QStringLiteral("DROP TABLE CottonMicronaire"));
    // A master row that the client lacks. It is the proof that other steps still do their work
    // when the one for the dropped table fails.
    Q(QStringLiteral("INSERT INTO MasterNutrients (NutrientID, Nutrient, ShortName) VALUES (3, 'Boron', 'B')"));
    EXPECT_TRUE(Aborts([] { PostDDFRoutines::AfterVEKDDF(); }));
    // ASSERT, since the next line reads the first message and needs one to exist. Exactly one is
    // expected: the earlier runs gave none, and the failure is reported in a single question.
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("AfterVEKDDF"));
    EXPECT_EQ(Column(QStringLiteral("SELECT NutrientID FROM MasterNutrients ORDER BY NutrientID")),
              QStringLiteral("1,2,3"));
}

TEST_F(Defaults, BeforeTheMainSchemaEachDropRunsOnce)
{
    // The first run has to set a flag in scope 6 for each of the four steps checked next; those
    // flags let a later run pass over them.
    PreDDFRoutines::BeforeVEKDDF();
    for (const char *step : {"DropSAAllAnimalFields", "DropSAAllAnimalCurrentFarm", "DropInvStockTakeObservedSOHGColumn",
                             "DropOverheadsSpreadMethodColumn"})
        EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QString::fromLatin1(step), false)) << step;
    // Without this the first run's lines would still be in the log, and the check that
    // DropSAAllAnimalFields is absent would fail.
    QFile::remove(dbUtil::DebugLogFileName());
    PreDDFRoutines::BeforeVEKDDF();
    const QString trace = Trace();
    // This step appears in the trace of the second run as well, unlike DropSAAllAnimalFields,
    // whose flag was recorded. The local Config table is also closed each time, whether or not a
    // flagged drop is due.
    EXPECT_TRUE(trace.contains(QLatin1String(" Function : DropHarvestTestsReportAsAvgTypeColumn")));
    EXPECT_FALSE(trace.contains(QLatin1String(" Function : DropSAAllAnimalFields")));
    EXPECT_TRUE(trace.contains(QLatin1String("Closing local Config Table")));
    EXPECT_TRUE(Shell.Messages.isEmpty());
}
