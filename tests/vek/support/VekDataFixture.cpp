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

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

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

// The databases are made from schema/ once and copied for each test. Making them costs many synchronous writes,
// so the runs of a test program share them: a folder beside the test sandboxes, named after the schema file's
// content and the program's build, made
// under another name and renamed when complete (a program that loses the race uses the winner's).
QString Templates()
{
    static const QString folder = [] {
        QFile schema(SchemaFixture::SchemaFile(QStringLiteral("VEK")));
        if (!schema.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read ") + schema.fileName());
        QCryptographicHash hash(QCryptographicHash::Sha1);
        hash.addData(schema.readAll());
        // Per build of the test program too, so a changed schema processor never meets old databases.
        const QFileInfo program(QCoreApplication::applicationFilePath());
        hash.addData(QStringLiteral("%1|%2|%3")
                         .arg(program.absoluteFilePath())
                         .arg(program.lastModified().toMSecsSinceEpoch())
                         .arg(program.size())
                         .toUtf8());
        const QString root = QFileInfo(TestSupport::SandboxDir()).absolutePath();
        const QString done = QStringLiteral("/complete");
        const QString shared =
            root + QStringLiteral("/vek-schema-") + QString::fromLatin1(hash.result().toHex().left(16));
        if (QFileInfo::exists(shared + done))
            return shared;
        QTemporaryDir making(root + QStringLiteral("/vek-schema-making-XXXXXX"));
        for (const char *kind : {"VEK", "VEKWork", "VEKQueries", "VEKClientsAndBudgets"})
            SchemaFixture::CreateDatabase(QString::fromLatin1(kind),
                                          making.filePath(QString::fromLatin1(kind).toLower() + QStringLiteral(".db")));
        QFile flag(making.path() + done);
        if (!flag.open(QIODevice::WriteOnly))
            throw Exception(QStringLiteral("Cannot write ") + flag.fileName());
        flag.close();
        if (QDir().rename(making.path(), shared))
            making.setAutoRemove(false);
        if (!QFileInfo::exists(shared + done))
            throw Exception(QStringLiteral("The schema databases could not be kept in ") + shared);
        return shared;
    }();
    return folder;
}

} // namespace

void TVekDataFixture::SetUp()
{
    TestSupport::PinFormatSettings();
    ASSERT_TRUE(m_dir.isValid());
    const char *const files[][2] = {{"vek.db", "vek.db"},
                                    {"vekwork.db", "work.db"},
                                    {"vekqueries.db", "queries.db"},
                                    {"vekclientsandbudgets.db", "cb.db"}};
    for (const auto &file : files)
        ASSERT_TRUE(QFile::copy(Templates() + QLatin1Char('/') + QString::fromLatin1(file[0]),
                                m_dir.filePath(QString::fromLatin1(file[1]))));
    ovData::Initialise();
    for (const auto &name : kNames)
        ovData::ovSession()->AddStandardAlias(QString::fromLatin1(name[0]),
                                              m_dir.filePath(QString::fromLatin1(name[1])));
    ResetProgramState();
    dbUtil::SetDebugLogFolder(m_dir.path());
}

void TVekDataFixture::TearDown()
{
    // Nothing may reach a test's windows or hooks once the test has ended.
    ResetProgramState();
    dbUtil::ClearSQL();
    ovData::ovSession()->Close();
    for (const auto &name : kNames)
        ovData::ovSession()->DeleteAlias(QString::fromLatin1(name[0]));
    ResetProgramState();
}

void TVekDataFixture::Exec(const QString &sql, const QString &database)
{
    dbUtil::ExecSQLOnAlias(sql, database);
}

void TVekDataFixture::LoadSeed(const QString &File, const QString &Database)
{
    TovDatabase database;
    database.SetAliasName(Database);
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
