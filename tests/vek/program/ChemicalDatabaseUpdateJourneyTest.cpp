// The online update through the program itself: the viticulture edition's browser offers the Merado provider (the
// browser is opened twice, and the second opening offers it as the first does), the user chooses it in the provider
// filter, and its
// "Check for Merado Chemical database Updates..." reads the version file from the installation's update server
// (the loopback server over https, its test CA trusted by the installation's setting), the question is answered
// Yes, and the archive's rows arrive in the data folder's chemical database with the version row.

#include "platform/registry/RegistryStore.h"
#include "platform/zip/Zip.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

using TestSupport::THttpRequest;
using TestSupport::THttpResponse;
using TestSupport::TLoopbackHttpServer;

TEST(ChemicalDatabaseUpdateJourney, TheBrowsersUpdateCommandInstallsTheServersMeradoRows)
{
    QTemporaryDir home, work;
    const QString answers = QStringLiteral("Update Financials=7,Backup Data=7");
    // The viticulture edition on one dataset: its chemical database shows the Merado provider.
    const QString program = CopyProgramFolder(home.path() + QStringLiteral("/program"),
                                              "<?xml version=\"1.0\"?>\n<Function>\n  <Config>\n"
                                              "    <UseViticulture>1</UseViticulture>\n  </Config>\n</Function>\n");
    const QString zip = work.filePath(QStringLiteral("u.zip"));
    {
        Zip::TZipWriter writer(zip);
        writer.AddData(QStringLiteral("Kestrabase.xml"),
                       "<?xml version=\"1.0\"?>\n<root>\n<parameters>\n<TimeStamp>20261230T16:00:00</TimeStamp>\n"
                       "</parameters>\n<tables>\n<Kestrabase_PRODUCT>\n<record>\n<CompanyCode>Merado</CompanyCode>\n"
                       "<PRODUCT>Served Spray</PRODUCT>\n<NRACODE>7070</NRACODE>\n<REGISTERED>True</REGISTERED>\n"
                       "</record>\n</Kestrabase_PRODUCT>\n</tables>\n</root>\n");
        writer.Commit();
    }
    QFile archive(zip);
    ASSERT_TRUE(archive.open(QIODevice::ReadOnly));
    const QByteArray bytes = archive.readAll();
    TLoopbackHttpServer server(
        [&](const THttpRequest &R) {
            THttpResponse r;
            r.Body = R.Target.startsWith("/Clients/Kestrabase/Version.txt")
                         ? QByteArray("App=Kestrabase\r\nDate=47000.5\r\nFileSize=2048\r\nCompanyCode=Merado\r\n")
                         : bytes;
            return r;
        },
        TLoopbackHttpServer::TestServerTls());
    {
        TRegistryStore machine(QFileInfo(program).path() + QStringLiteral("/registry-machine.db"));
        const QString key = QStringLiteral("\\Software\\Olvenmar\\VEK\\Kestrabase");
        ASSERT_TRUE(machine.CreateKey(key));
        for (const auto &[name, value] :
             {std::pair{"UpdateServer", server.Url(QString())}, std::pair{"UpdateAccessValue", QStringLiteral("secretab")},
              std::pair{"UpdateTrustedCAFile", TLoopbackHttpServer::TestCAFile()}})
            ASSERT_TRUE(machine.WriteValue(key, QLatin1String(name), TRegValue::FromString(value)));
    }
    const TRun run = RunProgram(
        home.path(), answers + QStringLiteral(",6"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("ChemicalDatabase1,ChemicalDatabase1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("KestrabaseMainForm: btnClose;KestrabaseMainForm: FilterCompanyMerado CheckforUpdate1 btnClose")}},
        program);
    ASSERT_TRUE(ScriptedRunDone(run, 2)) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: VEK | Please Note | Update complete.")).size(), 1)
        << Transcript(run);
    const QString copy = home.path() + QStringLiteral("/Documents/VEK/Kestrabase.mdb");
    EXPECT_EQ(Rows(copy, QStringLiteral("SELECT CompanyCode || '|' || PRODUCT || '|' || NRACODE FROM Kestrabase_PRODUCT")),
              QStringList{QStringLiteral("Merado|Served Spray|7070")})
        << Transcript(run);
    EXPECT_EQ(Rows(copy, QStringLiteral("SELECT CompanyCode FROM VERSION WHERE VersionDate > 47000")),
              QStringList{QStringLiteral("Merado")});
    EXPECT_FALSE(QFileInfo::exists(home.path() + QStringLiteral("/Documents/VEK/KestrabaseXMLu.zip")));
}

} // namespace
