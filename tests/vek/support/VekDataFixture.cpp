/*
 * Builds four database files in a temporary folder, gives them the names the data services look
 * up, and takes the names away after the test. Set-up creates the files, starts the session, adds
 * the aliases and then resets the program-wide settings; tear-down resets them first, closes the
 * session, deletes the aliases and resets once more. In between, the helpers run SQL, load seeds
 * and read single values under those names, and one replaces the client alias by an opened
 * database.
 */
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovxml/ovXMLDB.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/FormSupport.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

namespace {

// Six names lead to four files: VekWorkLocal and VEKWork share work.db, VEKCBLocal and
// VEKClientsAndBudgets share cb.db. Set-up and tear-down both walk this list, so a name added here
// is also deleted.
const char *const kNames[][2] = {
    {"VekLocal", "vek.db"},  {"VekWorkLocal", "work.db"}, {"VEKQueriesLocal", "queries.db"},
    {"VEKCBLocal", "cb.db"}, {"VEKWork", "work.db"},      {"VEKClientsAndBudgets", "cb.db"},
};

void ResetProgramState()
{
    dbUtil::CurrentDataAlias = QStringLiteral("VekLocal");
    dbUtil::CurrentWorkAlias = QStringLiteral("VekWorkLocal");
    dbUtil::DebugMode = false;
    dbUtil::SetTraceIndent(0);
    dbUtil::SetDebugLogFolder(QString());
    dbUtil::SetShowCount(false);
    // Null entries take out a clock, sleeper or progress hook that a test registered, so it is not
    // called in the next one.
    Registry::Entry<dbUtil::TClock>() = nullptr;
    Registry::Entry<dbUtil::TSleeper>() = nullptr;
    Registry::Entry<dbUtil::TProgressEvent>() = nullptr;
    dbUtil::ClearQueryRecs();
    Global::ClearParamList();
    Global::ResetBusyCursor();
    if (const auto &resetForms = FormSupport::Installed().ResetProgramState)
        resetForms();
    UserCaps::SetUserIsAdmin(false);
    MultiClient::CurrentClientID = 1;
    dBLists::FreeDataModules();
    dBLists::MainDatabase = nullptr;
    dBLists::WorkDatabase = nullptr;
    EditOrDelete::FreeEditOrDelete();
    PABR::ResetPABRContext();
}

} // namespace

void TVekDataFixture::SetUp()
{
    TestSupport::PinFormatSettings();
    ASSERT_TRUE(m_dir.isValid());
    const char *const files[][2] = {
        {"VEK", "vek.db"}, {"VEKWork", "work.db"}, {"VEKQueries", "queries.db"}, {"VEKClientsAndBudgets", "cb.db"}};
    for (const auto &file : files)
        SchemaFixture::CreateDatabase(QString::fromLatin1(file[0]), m_dir.filePath(QString::fromLatin1(file[1])));
    ovData::Initialise();
    for (const auto &name : kNames)
        ovData::ovSession()->AddStandardAlias(QString::fromLatin1(name[0]),
                                              m_dir.filePath(QString::fromLatin1(name[1])));
    ResetProgramState();
    // This must follow the reset, which empties the log folder.
    dbUtil::SetDebugLogFolder(m_dir.path());
}

void TVekDataFixture::TearDown()
{
    // Nothing may reach a test's windows or hooks once the test has ended.
    ResetProgramState();
    dbUtil::ClearSQL();
    // The client database was made on the session, so it is destroyed before the session closes.
    m_client.reset();
    ovData::ovSession()->Close();
    for (const auto &name : kNames)
        ovData::ovSession()->DeleteAlias(QString::fromLatin1(name[0]));
    ovData::ovSession()->DeleteAlias(QStringLiteral("VEK"));
    ResetProgramState();
}

void TVekDataFixture::NameClientDatabaseAsTheProgram()
{
    TSession *session = ovData::ovSession();
    session->AddStandardAlias(QStringLiteral("VEK"), ClientFile());
    // A database the session holds under this name is closed before m_client takes the name; the
    // alias goes last, once m_client is open through VEK.
    if (TDatabase *temporary = session->FindDatabase(QStringLiteral("VekLocal")))
        session->CloseDatabase(temporary);
    m_client = std::make_shared<TovDatabase>(session);
    m_client->SetDatabaseName(QStringLiteral("VekLocal"));
    m_client->SetAliasName(QStringLiteral("VEK"));
    m_client->SetLoginPrompt(false);
    m_client->Open();
    session->DeleteAlias(QStringLiteral("VekLocal"));
}

void TVekDataFixture::Exec(const QString &sql, const QString &database)
{
    dbUtil::ExecSQLOnAlias(sql, database);
}

void TVekDataFixture::LoadSeed(const QString &File, const QString &Database)
{
    TovDatabase database;
    database.SetAliasName(Database);
    // The connection's own name differs from the alias, for example VEKQueriesLocalSeed for
    // VEKQueriesLocal, and XMLtoDB is given that name.
    database.SetDatabaseName(Database + QStringLiteral("Seed"));
    database.SetLoginPrompt(false);
    database.Open();
    const QString path = TestSupport::SourcePath(QStringLiteral("resources/templates/") + File);
    if (!ovXMLDB::XMLtoDB(path, database.DatabaseName(), nullptr, {}, {}, dbOlvenmar, {}, {}))
        throw Exception(QStringLiteral("The seed file ") + path + QStringLiteral(" could not be loaded"));
    database.Close();
}

QString TVekDataFixture::Scalar(const QString &sql, const QString &database)
{
    TovQuery query;
    query.SetDatabaseName(database);
    query.SetSQL(sql);
    query.Open();
    if (query.IsEmpty())
        return QStringLiteral("<none>");
    return query.Field(0)->IsNull() ? QStringLiteral("<null>") : query.Field(0)->AsString();
}
