// The client log-out run as the transfer window's activity: the window's file written, the rows missing an export
// value given one first, the window's panel and label showing the work, and the dataset stored as logged out.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/backup/ExportTestSupport.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/exchange/forms/DataMerging.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalSystem.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/exchange/forms/XMLProgress.h"

#include <QFile>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

// Runs the client log-out against a small database: one client, one farm stored without a URI, and
// a TableList holding just Farms and Formulae. The test clears the logged-out state, registers the
// merging activities, runs the window, then compares the written file, the farm's row and the
// stored state. Activities, version flags and cached table lists outlive a single test, so
// TearDown puts each of them back before the base fixture closes down.
class LogOutRun : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        UseClientDatabaseSettings();
        Exec(QStringLiteral("DELETE FROM ClientBudget"), QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral(
                 "INSERT INTO ClientBudget (ID, ChildName, ChildType, ChildMDB) VALUES (1, 'Smith', 'CLIENT', "
                 "'c.mdb')"),
             QStringLiteral("VEKCBLocal"));
        dbUtil::ExecQueriesSQL(QStringLiteral("DELETE FROM TableList"));
        for (const char *table : {"Farms", "Formulae"})
            dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName, IsDMMasterLogOutExcluded) VALUES "
                                                  "('%1', 0)")
                                       .arg(QLatin1String(table)));
        // The table lists are cached, so rows changed by plain SQL count only after the cache is
        // dropped.
        dbUtil::ClearTableListCaches();
        Version::Flags().UseDataMerging = true;
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (3, 1, 'Home')"));
    }
    void TearDown() override
    {
        // An empty function takes the activity away again. The transfer window's own test expects
        // code 7 to have none, so a registration left here would change its result within the same
        // process.
        for (int activity : {3, 4, 6, 7, 8, 9, 10, 11})
            XMLProgress::RegisterActivity(activity, {});
        Version::Flags() = Version::TVersionFlags();
        dbUtil::ClearTableListCaches();
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
};

TEST_F(LogOutRun, TheTransferWindowWritesTheLogOutFileOfItsActivity)
{
    Global::SetLoggedOutState(false, false);
    DataMerging::Register();
    TXMLProgressForm form;
    // The window picks its activity by this code, and exec returns only once the run has closed
    // it.
    form.Activity = 8;
    form.FileName = Dir() + QStringLiteral("/logout.xml");
    form.exec();
    EXPECT_TRUE(form.Completed);
    QFile file(form.FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<Farm>Home</Farm>"), Qt::CaseInsensitive)) << text.toStdString();
    // The farm was given its URI before it was written, and the file holds it.
    const QStringList uri = QueryRows(QStringLiteral("SELECT URI FROM Farms"));
    ASSERT_EQ(uri.size(), 1);
    EXPECT_NE(uri[0], QStringLiteral("-"));
    EXPECT_TRUE(text.contains(QStringLiteral("<URI>") + uri[0] + QStringLiteral("</URI>"))) << text.toStdString();
    EXPECT_EQ(form.ActivityPanel->text(), QStringLiteral("Data Export"));
    // Reading the state back makes the next check cover what was stored, not what the run left in
    // memory.
    Global::LoadLoggedOutState();
    EXPECT_TRUE(Global::LoggedOut());
}

} // namespace
