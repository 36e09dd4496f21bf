// The legacy stocking fix marked not needed by the client schema's application: for a client dataset this program
// creates, and for one it made when its schema is upgraded; a dataset of an older version stays unmarked, through
// later upgrades too, and keeps its fix.
#include "tests/vek/clients/SwitchFixture.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/Validation.h"
#include "vek/livestock/LSJobServices.h"

using namespace MultiClient;

namespace {

class LegacyFixMark : public TSwitchFixture {
protected:
    // A stocking row without a mob: the first thing the fix deletes.
    void InvalidRow()
    {
        Exec(QStringLiteral("INSERT INTO LS_StkdPdks (ClientID, JobNo, PdkID, Tally, [Current]) VALUES (%1, 7, 10, 5, "
                            "-1)")
                 .arg(CurrentClientID));
    }
    QString InvalidRows() { return Open(QStringLiteral("SELECT COUNT(*) FROM LS_StkdPdks WHERE MobID IS NULL")); }
    // Runs the fix for the user and says whether it deleted the invalid row.
    bool FixRan()
    {
        ConfigFiler::SetPrivateConfigBoolean(QStringLiteral("FixLegacyStkdPdks1"), false);
        InvalidRow();
        LSJobServices::FixLegacyStkdPdks1();
        EXPECT_TRUE(ConfigFiler::GetPrivateConfigBoolean(QStringLiteral("FixLegacyStkdPdks1"), false));
        const bool ran = InvalidRows() == QLatin1String("0");
        Exec(QStringLiteral("DELETE FROM LS_StkdPdks WHERE MobID IS NULL"));
        return ran;
    }
    // A new client through the program's create path, then opened.
    int CreateClient()
    {
        TClientInfo info;
        info.Name = QStringLiteral("New Downs");
        const int id = CreateNewClient(info);
        QString name;
        CreateNewClientDB(id, name);
        EXPECT_FALSE(name.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        EXPECT_TRUE(SwitchToDB(id, {}, {}, nullptr)) << Shell.TrapTexts().join('\n').toStdString();
        return id;
    }
};

} // namespace

TEST_F(LegacyFixMark, ADatasetThisProgramCreatesNeedsNoLegacyFix)
{
    const int id = CreateClient();
    ASSERT_EQ(CurrentClientID, id);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(LSJobServices::LegacyStkdPdksFixed());
    EXPECT_FALSE(FixRan());

    // Made before the mark existed: the next upgrade of the schema marks it.
    ConfigFiler::SetConfigBoolean(3, QStringLiteral("LegacyStkdPdksFixed"), false);
    EXPECT_TRUE(FixRan());
    ValidateDatabases({vdForceDDF, vdVEKData, vdDoDBUpgrade}, nullptr);
    EXPECT_TRUE(LSJobServices::LegacyStkdPdksFixed());
    EXPECT_FALSE(FixRan());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(LegacyFixMark, ADatasetOfAnOlderVersionKeepsItsFixThroughLaterUpgrades)
{
    // Client 3's file holds data but was never validated by this program.
    ASSERT_TRUE(SwitchToDB(3, {}, {}, nullptr)) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false));
    EXPECT_FALSE(LSJobServices::LegacyStkdPdksFixed());
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        ASSERT_TRUE(SwitchToDB(1, {}, {}, nullptr));
        ASSERT_TRUE(SwitchToDB(3, {}, {vdForceDDF}, nullptr));
        EXPECT_FALSE(LSJobServices::LegacyStkdPdksFixed());
        EXPECT_TRUE(FixRan());
    }
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}
