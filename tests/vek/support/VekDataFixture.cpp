#include "tests/vek/support/VekDataFixture.h"

#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/Global.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/Scafold.h"

#include <QFile>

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
    dbUtil::SetClock(nullptr);
    dbUtil::SetSleeper(nullptr);
    dbUtil::SetProgressEvent(nullptr);
    dbUtil::ClearQueryRecs();
    Global::ClearParamList();
    Global::ResetBusyCursor();
    Scafold::SetScafoldForm(nullptr);
    Initialise::SetInitialiseForm(nullptr);
    UserCaps::SetUserIsAdmin(false);
    MultiClient::CurrentClientID = 1;
    dBLists::MainDatabase = nullptr;
    dBLists::WorkDatabase = nullptr;
    EditOrDelete::FreeEditOrDelete();
}

// The databases are made from schema/ once per test program and copied for each test.
const QTemporaryDir &Templates()
{
    static QTemporaryDir *dir = [] {
        auto *d = new QTemporaryDir(TestSupport::SandboxDir() + QStringLiteral("/vekdb-XXXXXX"));
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), d->filePath(QStringLiteral("vek.db")));
        SchemaFixture::CreateDatabase(QStringLiteral("VEKWork"), d->filePath(QStringLiteral("work.db")));
        SchemaFixture::CreateDatabase(QStringLiteral("VEKQueries"), d->filePath(QStringLiteral("queries.db")));
        SchemaFixture::CreateDatabase(QStringLiteral("VEKClientsAndBudgets"), d->filePath(QStringLiteral("cb.db")));
        return d;
    }();
    return *dir;
}

} // namespace

void TVekDataFixture::SetUp()
{
    TestSupport::PinFormatSettings();
    ASSERT_TRUE(m_dir.isValid());
    for (const char *file : {"vek.db", "work.db", "queries.db", "cb.db"})
        ASSERT_TRUE(
            QFile::copy(Templates().filePath(QString::fromLatin1(file)), m_dir.filePath(QString::fromLatin1(file))));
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
