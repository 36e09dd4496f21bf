/*
 * Checks the configuration store against a real database file, once in table mode and once in
 * query mode, and then against registry keys. The fixture creates a client database, opens it
 * under an alias and points locations 1 to 4 at it; tests write through the ConfigFiler functions
 * and compare what those read back with the rows found by plain SQL. Between them the tests fix
 * which user and client each location stamps, how missing or empty values fall back, and when
 * changes by other code or another process become visible. ConfigFiler keeps its mode, user and
 * databases as global state, so each test has to set them up and reset them. Changes from outside
 * come from this same executable, started again as a child process.
 */
#include "lib/ovdata/ConfigFiler.h"

#include "lib/ovdata/ovData.h"
#include "platform/registry/RegistryStore.h"

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace ConfigFiler;

namespace {

// The name that ties things together: m_db is opened under it, the locations are set to it, and
// the queries in Rows find the open database by it.
const QString kAlias = QStringLiteral("ConfigTestDB");

using TestSupport::MessageOf;

// A client database with the Config table as the schema gives it; client ID 7.
class ConfigFilerTest : public testing::TestWithParam<ConfigFiler::TConfigMode>
{
protected:
    // The database is opened under its alias before the locations are pointed at it. The filter ID
    // 7 is what the client-specific locations stamp into ClientID. Alice starts without the
    // administrator flag, so tests of global writes have to raise it themselves. Locations 5 and 6
    // are given no database of their own here.
    void SetUp() override
    {
        ovData::Initialise();
        ASSERT_TRUE(m_dir.isValid());
        SchemaFixture::CreateDatabase(QStringLiteral("VEKClientsAndBudgets"), FilePath());
        m_db = std::make_unique<TovDatabase>(ovData::ovSession());
        m_db->SetDatabaseName(kAlias);
        m_db->Params().Add(QStringLiteral("PATH=") + FilePath());
        m_db->Open();
        m_db->SetFilterIDActive(true);
        m_db->SetFilterIDFieldName(QStringLiteral("ClientID"));
        m_db->SetFilterID(7);

        SetConfigMode(GetParam());
        SetConfigUserName(QStringLiteral("alice"), false);
        for (int loc = 1; loc <= 4; ++loc)
            SetConfigDatabase(loc, kAlias);
    }

    // Undoes the global state so that the next test, which may run in the other mode, doesn't
    // inherit it. ConfigFiler is finalised first, while the database it has been using is still
    // open.
    void TearDown() override
    {
        FinaliseConfigFiler();
        SetConfigMode(cmTables);
        SetConfigUserName(QString(), false);
        m_db->Close();
    }

    QString FilePath() const { return m_dir.filePath(QStringLiteral("client.db")); }

    // The stored rows of a domain as "UserName|ClientID|Value1", ordered (ClientID 0, the schema's default, where
    // no client is stamped).
    QStringList Rows(const QString &domain)
    {
        // Reads the table with its own query and not through ConfigFiler, so it shows what is
        // really stored, for every user and client. A null UserName comes out as empty text, so a
        // global record looks like "|0|global", and it sorts before the named users.
        TovQuery q;
        q.SetDatabaseName(kAlias);
        q.SetSQL(QStringLiteral("SELECT UserName, ClientID, Value1 FROM Config WHERE Domain = '") + domain +
                 QStringLiteral("' ORDER BY UserName, ClientID"));
        q.Open();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.FieldByName(QStringLiteral("UserName"))->AsString() + QLatin1Char('|') +
                        q.FieldByName(QStringLiteral("ClientID"))->AsString() + QLatin1Char('|') +
                        (q.FieldByName(QStringLiteral("Value1"))->IsNull()
                             ? QStringLiteral("<null>")
                             : q.FieldByName(QStringLiteral("Value1"))->AsString());
        return rows;
    }

    // Puts a record in behind ConfigFiler's back, with ClientID left at the schema's default of 0.
    // A null QString becomes SQL NULL, so passing QString() as the user makes a global record. The
    // values are filled in by one arg call, so a "%1" inside a value isn't replaced in turn.
    void Insert(const QString &domain, const QString &user, const QString &value1, const QString &value2 = QString())
    {
        m_db->Execute(QStringLiteral("INSERT INTO Config (Domain, UserName, Value1, Value2) VALUES (%1, %2, %3, %4)")
                          .arg(SysUtils::QuotedStr(domain),
                               user.isNull() ? QStringLiteral("NULL") : SysUtils::QuotedStr(user),
                               value1.isNull() ? QStringLiteral("NULL") : SysUtils::QuotedStr(value1),
                               value2.isNull() ? QStringLiteral("NULL") : SysUtils::QuotedStr(value2)));
    }

    QTemporaryDir m_dir;
    std::unique_ptr<TovDatabase> m_db;
};

}  // namespace

// The functions without a location behave like location 2, for the user and without a client, as
// the rows "alice|0|..." show. A default is returned when the record is missing, when its value is
// NULL and when its text can't be converted.
TEST_P(ConfigFilerTest, TypedValuesAndTheirDefaults)
{
    SetConfigString(QStringLiteral("Text"), QStringLiteral("hello"));
    SetConfigInteger(QStringLiteral("Int"), -42);
    SetConfigBoolean(QStringLiteral("Bool"), true);
    SetConfigFloat(2, QStringLiteral("Float"), 2.5);
    SetConfigDateTime(2, QStringLiteral("When"), 38051.5);
    // These texts test the conversions: "2" reads as true because a number other than 0 counts,
    // while "yes" is no number and gives the caller's default, whichever that is.
    SetConfigString(QStringLiteral("Two"), QStringLiteral("2"));
    SetConfigString(QStringLiteral("Word"), QStringLiteral("yes"));
    SetConfigString(QStringLiteral("Path"), m_dir.path());
    // Nothing is created under this name. GetConfigPathString returns a stored path only if it
    // exists, so this one gives the default.
    SetConfigString(QStringLiteral("BadPath"), m_dir.filePath(QStringLiteral("gone")));
    // The record exists but holds NULL, which has to read like a missing one.
    Insert(QStringLiteral("NullValue"), QStringLiteral("alice"), QString());

    EXPECT_EQ(GetConfigString(QStringLiteral("Text"), QStringLiteral("d")), QStringLiteral("hello"));
    EXPECT_EQ(GetConfigString(QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(GetConfigString(QStringLiteral("NullValue"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_EQ(GetConfigInteger(QStringLiteral("Int"), 0), -42);
    EXPECT_EQ(GetConfigInteger(QStringLiteral("Word"), 5), 5);
    EXPECT_EQ(GetConfigInteger(QStringLiteral("Missing"), 5), 5);
    EXPECT_TRUE(GetConfigBoolean(QStringLiteral("Bool"), false));
    EXPECT_TRUE(GetConfigBoolean(QStringLiteral("Two"), false));
    EXPECT_FALSE(GetConfigBoolean(QStringLiteral("Word"), false));
    EXPECT_TRUE(GetConfigBoolean(QStringLiteral("Word"), true));
    EXPECT_DOUBLE_EQ(GetConfigFloat(2, QStringLiteral("Float"), 0), 2.5);
    EXPECT_DOUBLE_EQ(GetConfigFloat(2, QStringLiteral("Word"), 1.25), 1.25);
    EXPECT_DOUBLE_EQ(GetConfigDateTime(2, QStringLiteral("When"), 0), 38051.5);
    EXPECT_DOUBLE_EQ(GetConfigDateTime(2, QStringLiteral("Missing"), 3), 3);
    EXPECT_EQ(GetConfigPathString(QStringLiteral("Path"), QStringLiteral("d")), m_dir.path());
    EXPECT_EQ(GetConfigPathString(QStringLiteral("BadPath"), QStringLiteral("d")), QStringLiteral("d"));

    // Values are text: "1"/"0", decimal integers, floats with the locale's separator, empty as NULL.
    EXPECT_EQ(Rows(QStringLiteral("Bool")), QStringList{QStringLiteral("alice|0|1")});
    EXPECT_EQ(Rows(QStringLiteral("Float")), QStringList{QStringLiteral("alice|0|2.5")});
    // Writing an empty text keeps the record and sets its value to NULL; it doesn't delete the
    // row.
    SetConfigString(QStringLiteral("Text"), QString());
    EXPECT_EQ(Rows(QStringLiteral("Text")), QStringList{QStringLiteral("alice|0|<null>")});
}

// A domain is one setting whatever the case of its letters; text beyond ASCII is found as written.
TEST_P(ConfigFilerTest, DomainsAreFoundWithoutRegardToCase)
{
    // The second write, in other letter case, has to find the first record and update it. One row
    // with "two" is the proof; a lookup sensitive to case would leave two.
    SetConfigString(QStringLiteral("MixedCase"), QStringLiteral("one"));
    EXPECT_EQ(GetConfigString(QStringLiteral("mIXEDcASE"), QStringLiteral("d")), QStringLiteral("one"));
    SetConfigString(QStringLiteral("MIXEDCASE"), QStringLiteral("two"));
    EXPECT_EQ(GetConfigString(QStringLiteral("mixedcase"), QStringLiteral("d")), QStringLiteral("two"));
    EXPECT_EQ(Rows(QStringLiteral("MixedCase")), QStringList{QStringLiteral("alice|0|two")});
    SetConfigString(QStringLiteral("Gr\u00f6\u00dfe_Z"), QStringLiteral("three"));
    EXPECT_EQ(GetConfigString(QStringLiteral("Gr\u00f6\u00dfe_Z"), QStringLiteral("d")), QStringLiteral("three"));
    // The sharp s isn't folded to "ss", nor the umlaut to a plain vowel, so this spelling is a
    // different domain.
    EXPECT_EQ(GetConfigString(QStringLiteral("Grosse_Z"), QStringLiteral("d")), QStringLiteral("d"));
}

TEST_P(ConfigFilerTest, LocationRules)
{
    // Location 5 writes globally with the administrator flag, per user without it, and reads back the same way.
    SetConfigUserName(QStringLiteral("alice"), true);
    // As administrator, location 5 stores a record without a user, like location 4.
    SetConfigString(5, QStringLiteral("L5"), QStringLiteral("global"));
    EXPECT_EQ(Rows(QStringLiteral("L5")), QStringList{QStringLiteral("|0|global")});
    EXPECT_EQ(GetConfigString(5, QStringLiteral("L5"), QStringLiteral("d")), QStringLiteral("global"));
    SetConfigUserName(QStringLiteral("alice"), false);
    // Alice has no record of her own yet, so the read falls through to the global one. Once she
    // writes "mine", her record wins and the global one stays as it was.
    EXPECT_EQ(GetConfigString(5, QStringLiteral("L5"), QStringLiteral("d")), QStringLiteral("global"));
    SetConfigString(5, QStringLiteral("L5"), QStringLiteral("mine"));
    EXPECT_EQ(Rows(QStringLiteral("L5")), (QStringList{QStringLiteral("|0|global"), QStringLiteral("alice|0|mine")}));
    EXPECT_EQ(GetConfigString(5, QStringLiteral("L5"), QStringLiteral("d")), QStringLiteral("mine"));

    // A per-user record with an empty value still stops the fallback to the global one.
    Insert(QStringLiteral("Fallback"), QString(), QStringLiteral("global"));
    EXPECT_EQ(GetConfigString(5, QStringLiteral("Fallback"), QStringLiteral("d")), QStringLiteral("global"));
    Insert(QStringLiteral("Fallback"), QStringLiteral("alice"), QString());
    // The lookup stops at the first record found, not at the first value: Alice's NULL hides
    // "global" and the caller's default is returned.
    EXPECT_EQ(GetConfigString(5, QStringLiteral("Fallback"), QStringLiteral("d")), QStringLiteral("d"));

    // Location 4 belongs to administrators: writing and clearing by others change nothing and raise nothing.
    Insert(QStringLiteral("G4"), QString(), QStringLiteral("global"));
    // Both calls are dropped silently, so a caller can't tell from them that nothing was stored.
    // Only the unchanged row shows it.
    SetConfigString(4, QStringLiteral("G4"), QStringLiteral("changed"));
    ClearConfigDomain(4, QStringLiteral("G4"));
    EXPECT_EQ(Rows(QStringLiteral("G4")), QStringList{QStringLiteral("|0|global")});
    SetConfigUserName(QStringLiteral("alice"), true);
    ClearConfigDomain(4, QStringLiteral("G4"));
    EXPECT_TRUE(Rows(QStringLiteral("G4")).isEmpty());
}

// Each location has its own pair of stamps: 1 stores user and client (alice, 7), 2 the user only,
// 3 the client only, and 6 neither the user nor the real client but the ID -2.
TEST_P(ConfigFilerTest, ClientStampsAndLocationSix)
{
    SetPrivateConfigString(QStringLiteral("P"), QStringLiteral("p"));
    SetConfigString(3, QStringLiteral("C"), QStringLiteral("c"));
    SetConfigString(2, QStringLiteral("U"), QStringLiteral("u"));
    SetConfigString(6, QStringLiteral("S"), QStringLiteral("shared"));
    EXPECT_EQ(Rows(QStringLiteral("P")), QStringList{QStringLiteral("alice|7|p")});
    EXPECT_EQ(Rows(QStringLiteral("C")), QStringList{QStringLiteral("|7|c")});
    EXPECT_EQ(Rows(QStringLiteral("U")), QStringList{QStringLiteral("alice|0|u")});
    EXPECT_EQ(Rows(QStringLiteral("S")), QStringList{QStringLiteral("|-2|shared")});
    // Storing with -2 must not leave the database's filter ID changed, or later writes would be
    // stamped for the wrong client.
    EXPECT_EQ(m_db->FilterID(), 7);

    // Reads do not filter by client: location 6 answers what location 3 answers.
    for (const QString &domain : {QStringLiteral("S"), QStringLiteral("C"), QStringLiteral("none")})
        EXPECT_EQ(GetConfigString(6, domain, QStringLiteral("d")), GetConfigString(3, domain, QStringLiteral("d")));
    EXPECT_EQ(GetPrivateConfigString(QStringLiteral("P"), QStringLiteral("d")), QStringLiteral("p"));
}

// The same row gives different answers at location 3. Table mode looks by domain alone and finds
// Bob's record; query mode also requires an empty user name, so it finds nothing and returns the
// default.
TEST_P(ConfigFilerTest, UserScopeDiffersBetweenTableAndQueryMode)
{
    Insert(QStringLiteral("D3"), QStringLiteral("bob"), QStringLiteral("x"));
    const QString expected = GetParam() == cmTables ? QStringLiteral("x") : QStringLiteral("d");
    EXPECT_EQ(GetConfigString(3, QStringLiteral("D3"), QStringLiteral("d")), expected);
}

// The forms with five values return the first one and hand the other four back through references.
// They accept fewer locations than the forms with a single value.
TEST_P(ConfigFilerTest, MultipleValues)
{
    SetConfigStringMultiple(3, QStringLiteral("M"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                            QStringLiteral("d"), QString());
    // v5 starts with old text to show that a NULL in the record overwrites the output variable and
    // doesn't leave it alone.
    QString v2, v3, v4, v5 = QStringLiteral("stale");
    EXPECT_EQ(GetConfigStringMultiple(3, QStringLiteral("M"), QStringLiteral("x"), v2, v3, v4, v5),
              QStringLiteral("a"));
    EXPECT_EQ((QStringList{v2, v3, v4, v5}), (QStringList{"b", "c", "d", ""}));
    EXPECT_EQ(Rows(QStringLiteral("M")), QStringList{QStringLiteral("|7|a")});

    SetConfigBooleanMultiple(1, QStringLiteral("B"), true, QStringLiteral("2"), QString(), QString(), QString());
    EXPECT_TRUE(GetConfigBooleanMultiple(1, QStringLiteral("B"), false, v2, v3, v4, v5));
    EXPECT_EQ(v2, QStringLiteral("2"));

    // Found without regard to case, but the extra values need the exact domain.
    Insert(QStringLiteral("caseDomain"), QString(), QStringLiteral("one"), QStringLiteral("two"));
    // The first value is found in spite of the different case, but the extra values are not. They
    // must then come back empty, not with the caller's old text.
    v2 = QStringLiteral("stale");
    EXPECT_EQ(GetConfigStringMultiple(3, QStringLiteral("CASEDOMAIN"), QStringLiteral("x"), v2, v3, v4, v5),
              QStringLiteral("one"));
    EXPECT_EQ(v2, QString());

    // Domain M exists at location 3, so these failures are due to the location and not to a
    // missing record. Both locations work in the forms with a single value.
    for (int loc : {5, 6}) {
        SCOPED_TRACE(loc);
        EXPECT_EQ(MessageOf([&] {
                      SetConfigStringMultiple(loc, QStringLiteral("N"), QStringLiteral("1"), {}, {}, {}, {});
                  }),
                  QStringLiteral("Unsupported config location"));
        EXPECT_THROW(GetConfigStringMultiple(loc, QStringLiteral("M"), {}, v2, v3, v4, v5), EConfigLocationNotSupported);
        EXPECT_THROW(OpenConfig(loc, QStringLiteral("M")), EConfigLocationNotSupported);
        EXPECT_THROW(ClearConfigDomain(loc, QStringLiteral("M")), EConfigLocationNotSupported);
    }
    // The string form checks the location before it writes, so the exception leaves no record
    // behind.
    EXPECT_TRUE(Rows(QStringLiteral("N")).isEmpty());
    // The Boolean form writes Value1 before it checks the location.
    EXPECT_THROW(SetConfigBooleanMultiple(5, QStringLiteral("N"), true, {}, {}, {}, {}), EConfigLocationNotSupported);
    // The exception doesn't undo the first write: location 5 without the administrator flag has
    // stored true as "1" for Alice.
    EXPECT_EQ(Rows(QStringLiteral("N")), QStringList{QStringLiteral("alice|0|1")});
}

// AddConfigRecord appends where SetConfigString would overwrite, so a domain can hold a list.
// Records come back in the order they were added, each filled up with empty texts to five values:
// three given values return as "Pdk", "0", "5", "", "".
TEST_P(ConfigFilerTest, ADomainHoldsSeveralRecordsInTheOrderAdded)
{
    Insert(QStringLiteral("BVList"), QStringLiteral("bob"), QStringLiteral("theirs"));
    AddConfigRecord(2, QStringLiteral("BVList"), {QStringLiteral("Pdk"), QStringLiteral("0"), QStringLiteral("5")});
    AddConfigRecord(2, QStringLiteral("BVList"),
                    {QStringLiteral("Farm"), QStringLiteral("1"), QStringLiteral("20"), QStringLiteral("3"),
                     QStringLiteral("-1")});
    EXPECT_EQ(ReadConfigRecords(2, QStringLiteral("BVList")),
              (QList<QStringList>{{"Pdk", "0", "5", "", ""}, {"Farm", "1", "20", "3", "-1"}}));
    // Another user's record is neither read nor cleared.
    ClearConfigDomain(2, QStringLiteral("BVList"));
    EXPECT_TRUE(ReadConfigRecords(2, QStringLiteral("BVList")).isEmpty());
    EXPECT_EQ(Rows(QStringLiteral("BVList")), QStringList{QStringLiteral("bob|0|theirs")});
}

// A domain may hold more than one record for the same user, and clearing has to remove them all
// while leaving those of other users.
TEST_P(ConfigFilerTest, ClearingRemovesEveryRecordOfTheDomainInScope)
{
    SetConfigString(QStringLiteral("Grid"), QStringLiteral("1"));
    // The second record is appended through the dataset, since another SetConfigString would only
    // update the first. Domain and user are filled in by hand here.
    TDBDataSet *ds = OpenConfig(QStringLiteral("Grid"));
    ds->Append();
    ds->FieldByName(QStringLiteral("Domain"))->SetAsString(QStringLiteral("Grid"));
    ds->FieldByName(QStringLiteral("UserName"))->SetAsString(QStringLiteral("alice"));
    ds->FieldByName(QStringLiteral("Value1"))->SetAsString(QStringLiteral("2"));
    ds->Post();
    Insert(QStringLiteral("Grid"), QStringLiteral("bob"), QStringLiteral("3"));
    // A lookup of another domain in between, so that the clearing can't rely on where the previous
    // lookup left off.
    GetConfigString(QStringLiteral("Other"), QString());

    ClearConfigDomain(QStringLiteral("Grid"));
    EXPECT_EQ(Rows(QStringLiteral("Grid")), QStringList{QStringLiteral("bob|0|3")});
}

// The texts are compared because callers may show them. An empty domain is refused outright, and a
// bad alias is noticed only on first use.
TEST_P(ConfigFilerTest, ErrorTexts)
{
    EXPECT_EQ(MessageOf([] { GetConfigString(QString(), QString()); }),
              QStringLiteral("No domain supplied for ConfigFiler"));

    // Setting an unknown alias raises nothing; the failure comes with the first read.
    SetConfigDatabase(2, QStringLiteral("NoSuchAlias"));
    const QString open = MessageOf([] { GetConfigString(QStringLiteral("X"), QString()); });
    // Only the beginning is compared, as the rest is the text of the underlying error.
    EXPECT_TRUE(open.startsWith(
        QStringLiteral("ConfigFiler.LocalOpenConfig() : Unable to access configuration information - ")))
        << open.toStdString();
    EXPECT_EQ(MessageOf([] { CloseConfigDatabase(2); }),
              QStringLiteral("ConfigFiler.CloseConfigDatabase() : ConfigFiler: GetConfigDatabase returned nil"));

    // Finalising forgets the databases of all locations, even though m_db is still open. TearDown
    // finalises once more, so a second call has to be harmless.
    FinaliseConfigFiler();
    EXPECT_EQ(MessageOf([] { GetConfigString(QStringLiteral("X"), QString()); }),
              QStringLiteral("ConfigFiler: DatabaseName not set"));
    EXPECT_EQ(MessageOf([] { GetConfigDatabaseName(3); }), QStringLiteral("ConfigFiler: DatabaseName not set"));
}

// Locations 1 to 4 share one alias, so closing location 3 closes the database for the others too.
// The next read opens it again by itself and must find the stored value, not one left in a cache.
TEST_P(ConfigFilerTest, CloseConfigDatabaseClosesAndFreesTheCache)
{
    SetConfigString(3, QStringLiteral("K"), QStringLiteral("v"));
    CloseConfigDatabase(3);
    EXPECT_FALSE(m_db->Connected());
    EXPECT_EQ(GetConfigString(3, QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("v"));
}

// Run by the test below in a child process; does nothing on its own.
TEST(ConfigFilerChild, DISABLED_ChangeValue1)
{
    // The parent passes its orders through environment variables. Without the file name there is
    // nothing to do, so a run that includes disabled tests by hand skips here.
    const QString file = qEnvironmentVariable("VEK_CONFIGTEST_DB");
    if (file.isEmpty())
        GTEST_SKIP();
    ovData::Initialise();
    TovDatabase db(ovData::ovSession());
    // The child opens the same file under an alias of its own. It never calls Open; running the
    // query does that.
    db.SetDatabaseName(QStringLiteral("ChildDB"));
    db.Params().Add(QStringLiteral("PATH=") + file);
    // Without a value the domain's record is deleted.
    const bool remove = !qEnvironmentVariableIsSet("VEK_CONFIGTEST_VALUE");
    TovQuery q;
    q.SetDatabaseName(QStringLiteral("ChildDB"));
    // The DELETE has no :Value parameter, which is why it is bound only for the UPDATE.
    q.SetSQL(remove ? QStringLiteral("DELETE FROM Config WHERE Domain = :Domain")
                    : QStringLiteral("UPDATE Config SET Value1 = :Value WHERE Domain = :Domain"));
    if (!remove)
        q.ParamByName(QStringLiteral("Value")).SetAsString(qEnvironmentVariable("VEK_CONFIGTEST_VALUE"));
    q.ParamByName(QStringLiteral("Domain")).SetAsString(qEnvironmentVariable("VEK_CONFIGTEST_DOMAIN"));
    q.ExecSQL();
    // Exactly one record has to be hit. A miss fails the child's test and gives a non-zero exit
    // code, which the parent checks.
    EXPECT_EQ(q.RowsAffected(), 1);
}

// Another program changes (or, without a value, deletes) the domain's record in the test's database.
void ChangeInAnotherProgram(const QString &File, const QString &Domain, const QString &Value = QString())
{
    // Starts this test executable again, limited to the child test, and waits for it to end, so
    // the change is in the file when the function returns. The file has to be written by a
    // different process, because changes made inside this one are noticed in another way.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("VEK_CONFIGTEST_DB"), File);
    env.insert(QStringLiteral("VEK_CONFIGTEST_DOMAIN"), Domain);
    // The variable is removed and not just left unset here: one inherited from the parent's
    // environment would turn the deletion into an update.
    if (Value.isNull())
        env.remove(QStringLiteral("VEK_CONFIGTEST_VALUE"));
    else
        env.insert(QStringLiteral("VEK_CONFIGTEST_VALUE"), Value);
    child.setProcessEnvironment(env);
    // Failures inside the child appear in the parent's own output.
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The second argument is needed because the child test carries the DISABLED_ prefix and would
    // not run by the filter alone.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=ConfigFilerChild.*"), QStringLiteral("--gtest_also_run_disabled_tests")});
    // Waits at most two minutes (120000 ms). An ASSERT here leaves only this function, so the
    // calling test goes on after a failure.
    ASSERT_TRUE(child.waitForFinished(120000));
    ASSERT_EQ(child.exitCode(), 0);
}

// Reads may be answered from memory, so each way of changing the table is tried in turn: another
// process, SQL in this process, a rollback, and alternating writes through two locations.
TEST_P(ConfigFilerTest, ChangesByThisProcessAndByOthersAreSeen)
{
    SetConfigString(3, QStringLiteral("Shared"), QStringLiteral("mine"));
    SetConfigString(3, QStringLiteral("Other"), QStringLiteral("o"));
    EXPECT_EQ(GetConfigString(3, QStringLiteral("Shared"), QStringLiteral("d")), QStringLiteral("mine"));

    // Another program changes the record.
    ChangeInAnotherProgram(FilePath(), QStringLiteral("Shared"), QStringLiteral("theirs"));
    // Seen from the next pass of the event loop: one pass of work reads the file's version once.
    QCoreApplication::processEvents();
    EXPECT_EQ(GetConfigString(3, QStringLiteral("Shared"), QStringLiteral("d")), QStringLiteral("theirs"));
    // The refresh after the outside change must not lose a domain that wasn't touched.
    EXPECT_EQ(GetConfigString(3, QStringLiteral("Other"), QStringLiteral("d")), QStringLiteral("o"));

    // Other code of this program changes it.
    m_db->Execute(QStringLiteral("UPDATE Config SET Value1 = 'ours' WHERE Domain = 'Shared'"));
    // No pass of the event loop is needed here, unlike after the child's change: a change made
    // through this process's own database is seen at once.
    EXPECT_EQ(GetConfigString(3, QStringLiteral("Shared"), QStringLiteral("d")), QStringLiteral("ours"));

    // A write that is rolled back is forgotten.
    m_db->StartTransaction();
    // One domain exists before the transaction and one is new, because a rollback has to restore
    // the old value of the first and make the second vanish.
    SetConfigString(3, QStringLiteral("Shared"), QStringLiteral("tentative"));
    SetConfigString(3, QStringLiteral("New"), QStringLiteral("n"));
    // Inside the transaction the uncommitted values are already visible to the one who wrote them.
    EXPECT_EQ(GetConfigString(3, QStringLiteral("Shared"), QStringLiteral("d")), QStringLiteral("tentative"));
    EXPECT_EQ(GetConfigString(3, QStringLiteral("New"), QStringLiteral("d")), QStringLiteral("n"));
    m_db->Rollback();
    EXPECT_EQ(GetConfigString(3, QStringLiteral("Shared"), QStringLiteral("d")), QStringLiteral("ours"));
    EXPECT_EQ(GetConfigString(3, QStringLiteral("New"), QStringLiteral("d")), QStringLiteral("d"));

    // Writes and reads in turn, through several locations of one table.
    for (int i = 0; i < 5; ++i) {
        // Location 3 writes the client's record and location 2 Alice's, under the same domain
        // name. Neither read may return the other's value, although the writes alternate.
        SetConfigInteger(3, QStringLiteral("Counter"), i);
        SetConfigInteger(2, QStringLiteral("Counter"), 10 + i);
        EXPECT_EQ(GetConfigInteger(3, QStringLiteral("Counter"), -1), i);
        EXPECT_EQ(GetConfigInteger(2, QStringLiteral("Counter"), -1), 10 + i);
    }
    // Ten writes leave two rows, one for each scope, with the values of the last round: i = 4
    // gives 4 and 10 + 4 = 14.
    EXPECT_EQ(Rows(QStringLiteral("Counter")),
              (QStringList{QStringLiteral("|7|4"), QStringLiteral("alice|0|14")}));
}

// A write goes by the file as it is, also in the pass of the event loop that read it before another program's
// change: the setting's record deleted meanwhile is made again, one changed meanwhile is written over.
TEST_P(ConfigFilerTest, AWriteRightAfterAnotherProgramsChangeInTheSamePassIsKept)
{
    SetConfigString(3, QStringLiteral("Gone"), QStringLiteral("mine"));
    SetConfigString(3, QStringLiteral("Changed"), QStringLiteral("mine"));
    // This read makes sure the record has been seen in the current pass, before the child deletes
    // it.
    ASSERT_EQ(GetConfigString(3, QStringLiteral("Gone"), QStringLiteral("d")), QStringLiteral("mine"));
    ChangeInAnotherProgram(FilePath(), QStringLiteral("Gone"));
    ChangeInAnotherProgram(FilePath(), QStringLiteral("Changed"), QStringLiteral("theirs"));
    // processEvents is deliberately not called before these writes. An update of the deleted
    // record alone would change no row and lose the value, so the write has to notice that and
    // insert.
    SetConfigString(3, QStringLiteral("Gone"), QStringLiteral("again"));
    SetConfigString(3, QStringLiteral("Changed"), QStringLiteral("ours"));
    EXPECT_EQ(Rows(QStringLiteral("Gone")), QStringList{QStringLiteral("|7|again")});
    EXPECT_EQ(Rows(QStringLiteral("Changed")), QStringList{QStringLiteral("|7|ours")});
    // Starts a new pass, so the reads below go by the file's current version and not by what was
    // read before the child ran.
    QCoreApplication::processEvents();
    EXPECT_EQ(GetConfigString(3, QStringLiteral("Gone"), QStringLiteral("d")), QStringLiteral("again"));
    EXPECT_EQ(GetConfigString(3, QStringLiteral("Changed"), QStringLiteral("d")), QStringLiteral("ours"));
}

// Runs each TEST_P of the fixture twice, once in each mode. The names end in Tables or Queries, so
// a failure shows its mode.
INSTANTIATE_TEST_SUITE_P(Modes, ConfigFilerTest, testing::Values(cmTables, cmQueries),
                         [](const testing::TestParamInfo<ConfigFiler::TConfigMode> &info) {
                             return info.param == cmTables ? std::string("Tables") : std::string("Queries");
                         });

// Has no fixture and needs no database. A database name that starts with a backslash and a root
// key switches ConfigFiler to the registry; the root is recognised in either case, as "\hklm"
// shows.
TEST(ConfigFilerRegistryTest, RegistryModeReadsAndWritesKeys)
{
    SetConfigUserName(QStringLiteral("alice"), false);
    SetConfigDatabase(1, QStringLiteral("\\HKCU\\Software\\VekTest\\Private"));
    SetConfigDatabase(2, QStringLiteral("\\hklm\\Software\\VekTest\\User"));
    SetConfigString(2, QStringLiteral("Colour"), QStringLiteral("blue"));
    SetPrivateConfigInteger(QStringLiteral("Count"), 3);
    // The form without a location reads location 2 here as well.
    EXPECT_EQ(GetConfigString(QStringLiteral("Colour"), QStringLiteral("d")), QStringLiteral("blue"));
    EXPECT_EQ(GetPrivateConfigInteger(QStringLiteral("Count"), 0), 3);
    EXPECT_EQ(GetConfigString(QStringLiteral("Missing"), QStringLiteral("d")), QStringLiteral("d"));
    // Location 1 lives under the current user, the others under the machine.
    EXPECT_EQ(TRegistryStore::Root(HKEY_CURRENT_USER)
                  ->ReadValue(QStringLiteral("Software\\VekTest\\Private"), QStringLiteral("Count"))
                  ->ToString(),
              QStringLiteral("3"));
    // Looks at the stored key directly, so a write and a read that were wrong in the same way
    // couldn't pass. The root key isn't part of the path.
    EXPECT_EQ(TRegistryStore::Root(HKEY_LOCAL_MACHINE)
                  ->ReadValue(QStringLiteral("Software\\VekTest\\User"), QStringLiteral("Colour"))
                  ->ToString(),
              QStringLiteral("blue"));
    // Location 3 was never set and is reported by its missing name. Location 6 gets a different
    // text, since it fails at a later point, when the database is fetched.
    EXPECT_EQ(MessageOf([] { GetConfigString(3, QStringLiteral("X"), QString()); }),
              QStringLiteral("ConfigFiler: DatabaseName not set"));
    EXPECT_EQ(MessageOf([] { GetConfigString(6, QStringLiteral("X"), QString()); }),
              QStringLiteral("ConfigFiler: GetConfigDatabase returned nil"));

    // The last SetConfigDatabase decides the mode for every location.
    SetConfigDatabase(3, kAlias);
    // The name is kept without its leading backslash and root key, so what comes back differs from
    // what was set.
    EXPECT_EQ(GetConfigDatabaseName(1), QStringLiteral("Software\\VekTest\\Private"));
    // Location 1 still holds a registry path, but it is now taken for a database name. No such
    // database can be opened, so the read raises although the key exists.
    EXPECT_THROW(GetPrivateConfigString(QStringLiteral("Count"), QString()), Exception);
    // There is no TearDown here, so the test resets the global state itself.
    FinaliseConfigFiler();
    SetConfigUserName(QString(), false);
}
