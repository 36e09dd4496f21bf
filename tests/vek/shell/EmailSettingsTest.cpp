// The e-mail settings' protected passwords (round trip, never clear text or Base64 in the store or the trace, the
// key file for the user alone, the shared key for global values, older Base64 values read) and the one-time move
// out of the EmailConnection table, over databases made from schema/.

#include "tests/support/KilledWriter.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/Version.h"
#include "vek/shell/CompanySettings.h"
#include "vek/db/dbUtil.h"
#include "vek/shell/EmailSettings.h"

#include "lib/ovdata/ConfigFiler.h"

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

using namespace EmailSettings;

namespace {

class EmailSettingsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
        SetKeyFileName(Dir() + QStringLiteral("/keys/MailKey.bin"));
    }
    void TearDown() override
    {
        SetKeyFileName(QString());
        Registry::Entry<EmailSettings::TConnectionAnswer>() = nullptr;
        Registry::Entry<EmailSettings::TFolderPicker>() = nullptr;
        UserCaps::ResetUserFlags();
        CompanySettings::ClearCompanySwitches();
        Version::Flags().UseEnterprise = false;
        dbUtil::DebugMode = false;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // The stored text of a setting as the settings store holds it.
    static QString Stored(int Location, const char *Key)
    {
        return ConfigFiler::GetConfigString(Location, QString::fromLatin1(Key), QStringLiteral("<none>"));
    }
};

TEST_F(EmailSettingsTest, ProtectedValuesRoundTripAndHoldNeitherClearTextNorBase64)
{
    const QString values[] = {QStringLiteral("secret"), QStringLiteral("pässwörd & ü"), QString(300, QLatin1Char('x')),
                              QStringLiteral("12345678"), QStringLiteral("q")};
    for (const QString &value : values) {
        const QString stored = ProtectValue(value);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("VEKP1:"))) << stored.toStdString();
        EXPECT_FALSE(stored.contains(value)) << value.toStdString();
        EXPECT_FALSE(stored.contains(QString::fromLatin1(value.toUtf8().toBase64())));
        // Random hex holds short hex runs by chance: only a value of some length says anything here.
        if (value.toUtf8().size() >= 6) {
            EXPECT_FALSE(stored.contains(QString::fromLatin1(value.toUtf8().toHex())));
        }
        // A fresh chaining value each time: equal passwords are not seen as equal in the store.
        EXPECT_NE(ProtectValue(value), stored);
        EXPECT_EQ(UnprotectValue(stored), value);
    }
    EXPECT_EQ(ProtectValue(QString()), QString());
    EXPECT_EQ(UnprotectValue(QString()), QString());

    // The key file is the user's alone.
    const QFileInfo key(KeyFileName());
    ASSERT_TRUE(key.exists());
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());

    // Under another user's key the value does not come out, and says so instead of reading as empty.
    const QString stored = ProtectValue(QStringLiteral("secret"));
    SetKeyFileName(Dir() + QStringLiteral("/other/MailKey.bin"));
    EXPECT_THROW(UnprotectValue(stored), Exception);
}

TEST_F(EmailSettingsTest, AGlobalPasswordIsReadByEveryUserAndAUsersOwnByThatUserAlone)
{
    constexpr auto bits = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                          QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                          QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QString register_ = SharedRegisterFileName();
    ASSERT_TRUE(QFile::setPermissions(register_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ReadGroup | QFileDevice::WriteGroup));
    // The administrator stores the SMTP password and the POP3 password of their own.
    SetProtectedSetting(4, QStringLiteral("SMTPPassword"), QStringLiteral("Hunter2!"));
    SetProtectedSetting(2, QStringLiteral("POP3Password"), QStringLiteral("mine"));
    // The shared key lies beside the register, readable by the register's readers, written by its maker alone.
    const QFileInfo key(SharedKeyFileName());
    EXPECT_EQ(key.absolutePath(), QFileInfo(register_).absolutePath());
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(key.permissions() & bits, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);

    // Another user, with a key folder of their own, reads the global password, but not the administrator's own.
    const QString older = ProtectValue(QStringLiteral("typed-before"));
    SetKeyFileName(Dir() + QStringLiteral("/other/MailKey.bin"));
    EXPECT_EQ(GetProtectedSetting(4, QStringLiteral("SMTPPassword")), QStringLiteral("Hunter2!"));
    EXPECT_THROW(GetProtectedSetting(2, QStringLiteral("POP3Password")), Exception);

    // A global value stored under the administrator's own key before the shared key existed is still read by them.
    ConfigFiler::SetConfigString(4, QStringLiteral("SMTPPassword"), older);
    EXPECT_THROW(GetProtectedSetting(4, QStringLiteral("SMTPPassword")), Exception);
    // Where it cannot be read, the dialog leaves it to be typed again and says why.
    UserCaps::SetUserIsAdmin(true);
    Registry::Entry<EmailSettings::TConnectionAnswer>() = [](TfrmConnection *d) {
        EXPECT_EQ(d->edSMTPPassword->text(), QString());
        EXPECT_TRUE(d->edSMTPPassword->placeholderText().contains(QStringLiteral("enter it again")));
        return false;
    };
    EXPECT_FALSE(ShowConnectionSettings());
    SetKeyFileName(Dir() + QStringLiteral("/keys/MailKey.bin"));
    EXPECT_EQ(GetProtectedSetting(4, QStringLiteral("SMTPPassword")), QStringLiteral("typed-before"));
}

TEST_F(EmailSettingsTest, AKeyFileCutShortByACrashIsNeverLeftBehind)
{
    // The first protection makes the key; its writer dies after 8 of the key's 32 bytes.
    EXPECT_TRUE(TestSupport::KilledWhileWriting(8, [] { ProtectValue(QStringLiteral("secret")); }));
    EXPECT_FALSE(QFileInfo::exists(KeyFileName()));
    // The next use makes the key afresh instead of finding it "damaged".
    const QString stored = ProtectValue(QStringLiteral("secret"));
    EXPECT_EQ(UnprotectValue(stored), QStringLiteral("secret"));
    EXPECT_EQ(QFileInfo(KeyFileName()).size(), 32);
}

TEST_F(EmailSettingsTest, SettingsStoreOnlyTheProtectedFormAndReadOlderBase64Values)
{
    dbUtil::DebugMode = true;
    dbUtil::SetDebugLogFolder(Dir());
    SetProtectedSetting(4, QStringLiteral("SMTPPassword"), QStringLiteral("Hunter2!"));
    EXPECT_TRUE(Stored(4, "SMTPPassword").startsWith(QStringLiteral("VEKP1:")));
    EXPECT_EQ(GetProtectedSetting(4, QStringLiteral("SMTPPassword")), QStringLiteral("Hunter2!"));

    // A value saved before protection existed: Base64, read as its text, protected when stored again.
    ConfigFiler::SetConfigString(2, QStringLiteral("POP3Password"), QStringLiteral("c2VjcmV0"));
    const QString old = GetProtectedSetting(2, QStringLiteral("POP3Password"));
    EXPECT_EQ(old, QStringLiteral("secret"));
    SetProtectedSetting(2, QStringLiteral("POP3Password"), old);
    EXPECT_TRUE(Stored(2, "POP3Password").startsWith(QStringLiteral("VEKP1:")));
    EXPECT_EQ(GetProtectedSetting(2, QStringLiteral("POP3Password")), QStringLiteral("secret"));

    QFile trace(dbUtil::DebugLogFileName());
    const QByteArray traced = trace.open(QIODevice::ReadOnly) ? trace.readAll() : QByteArray();
    EXPECT_FALSE(traced.contains("Hunter2!"));
    EXPECT_FALSE(traced.contains(QByteArray("Hunter2!").toBase64()));
    dbUtil::SetDebugLogFolder(QString());
}

TEST_F(EmailSettingsTest, MigrationMovesTheOldRowOnceAndBlanksItsClearTextPassword)
{
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral(
        "INSERT INTO EmailConnection (EmailAddress, IncomingUserID, IncomingPassword, KVSEmailAddress, "
        "BureauServiceEmailAddress, IncomingPort, OutgoingHost, OutgoingPort) VALUES ('me@farm.example', 'me', "
        "'OldSecret', 'kvs@example.org', 'bureau@example.org', 'x', 'mail.farm.example', '587')"));
    MigrateEmailSettings();
    EXPECT_EQ(Stored(2, "Email"), QStringLiteral("me@farm.example"));
    EXPECT_EQ(Stored(2, "POPPUserName"), QStringLiteral("me"));
    EXPECT_TRUE(Stored(2, "POP3Password").startsWith(QStringLiteral("VEKP1:")));
    EXPECT_EQ(GetProtectedSetting(2, QStringLiteral("POP3Password")), QStringLiteral("OldSecret"));
    EXPECT_EQ(Stored(4, "KVSEmail"), QStringLiteral("kvs@example.org"));
    EXPECT_EQ(Stored(4, "BureauEmail"), QStringLiteral("bureau@example.org"));
    EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("POP3Port"), 0), 110);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("SMTPPort"), 0), 587);
    EXPECT_EQ(Stored(4, "SMTPHost"), QStringLiteral("mail.farm.example"));
    EXPECT_TRUE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("MigratedEmail"), false));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IncomingPassword FROM EmailConnection"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("<null>"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT EmailAddress FROM EmailConnection"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("me@farm.example"));

    // Once only.
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("UPDATE EmailConnection SET OutgoingHost = 'other.example'"));
    MigrateEmailSettings();
    EXPECT_EQ(Stored(4, "SMTPHost"), QStringLiteral("mail.farm.example"));
}

TEST_F(EmailSettingsTest, EnterpriseModeMigratesNothing)
{
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral(
        "INSERT INTO EmailConnection (EmailAddress, IncomingPassword, OutgoingHost) VALUES ('me@farm.example', "
        "'OldSecret', 'mail.farm.example')"));
    Version::Flags().UseEnterprise = true;
    MigrateEmailSettings();
    EXPECT_EQ(Stored(2, "Email"), QStringLiteral("<none>"));
    EXPECT_EQ(Stored(4, "SMTPHost"), QStringLiteral("<none>"));
    EXPECT_FALSE(ConfigFiler::GetConfigBoolean(2, QStringLiteral("MigratedEmail"), false));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IncomingPassword FROM EmailConnection"), QStringLiteral("VEKCBLocal")),
              QStringLiteral("OldSecret"));
}

TEST_F(EmailSettingsTest, ConnectionDetailsShowAndStoreTheServerPartOnlyForAdministrators)
{
    const struct {
        bool Admin, Pemberlo, SystemTab, AdminTab;
    } cases[] = {{false, false, false, false},
                 {true, false, true, false},
                 {true, true, true, true},
                 {false, true, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "admin " << c.Admin << " Pemberlo " << c.Pemberlo);
        ConfigFiler::SetConfigString(4, QStringLiteral("SMTPHost"), QStringLiteral("old.example"));
        ConfigFiler::SetConfigString(2, QStringLiteral("ImportPath"), QString());
        UserCaps::SetUserIsAdmin(c.Admin);
        CompanySettings::SetCompanySwitch(CompanySettings::csPemberlo, c.Pemberlo);
        Registry::Entry<EmailSettings::TFolderPicker>() = [](const QString &) { return QStringLiteral("/data/mail/"); };
        Registry::Entry<EmailSettings::TConnectionAnswer>() = [&](TfrmConnection *d) {
            EXPECT_EQ(d->pcSettings->isTabVisible(d->pcSettings->indexOf(d->tsSystem)), c.SystemTab);
            EXPECT_EQ(d->pcSettings->isTabVisible(d->pcSettings->indexOf(d->tsAdminEmails)), c.AdminTab);
            EXPECT_EQ(d->pcSettings->currentWidget(), d->tsEmail);
            EXPECT_EQ(d->edSMTPHost->isEnabled(), c.Admin);
            EXPECT_EQ(d->edSMTPHost->text(), QStringLiteral("old.example"));
            EXPECT_EQ(d->edSMTPPort->text(), QStringLiteral("25"));
            // An empty attachment folder becomes the default at once, shown with a trailing separator.
            EXPECT_EQ(d->edAttachPath->text(), Global::GetUserPath() + QStringLiteral("EmailAttachments/"));
            // Read from its start, its box as wide as the path.
            EXPECT_EQ(d->edAttachPath->cursorPosition(), 0);
            EXPECT_GT(d->edAttachPath->minimumWidth(),
                      d->edAttachPath->fontMetrics().horizontalAdvance(d->edAttachPath->text()));
            EXPECT_EQ(Stored(2, "ImportPath"), Global::GetUserPath() + QStringLiteral("EmailAttachments"));
            d->btBrowse->click();
            d->edEmail->setText(QStringLiteral("me@farm.example"));
            d->edPOP3Password->setText(QStringLiteral("pop-secret"));
            d->edSMTPHost->setText(QStringLiteral("new.example"));
            d->edSMTPPort->setText(QStringLiteral("none"));
            d->edSMTPPassword->setText(QStringLiteral("smtp-secret"));
            d->edSysAdmin->setText(QStringLiteral("sys@example.org"));
            return true;
        };
        EXPECT_TRUE(ShowConnectionSettings());
        EXPECT_EQ(Stored(2, "ImportPath"), QStringLiteral("/data/mail"));
        EXPECT_EQ(Stored(2, "Email"), QStringLiteral("me@farm.example"));
        EXPECT_EQ(GetProtectedSetting(2, QStringLiteral("POP3Password")), QStringLiteral("pop-secret"));
        EXPECT_EQ(Stored(4, "SMTPHost"), c.Admin ? QStringLiteral("new.example") : QStringLiteral("old.example"));
        EXPECT_EQ(GetProtectedSetting(4, QStringLiteral("SMTPPassword")),
                  c.Admin ? QStringLiteral("smtp-secret") : QString());
        EXPECT_EQ(ConfigFiler::GetConfigInteger(4, QStringLiteral("SMTPPort"), -1), c.Admin ? 25 : -1);
        EXPECT_EQ(Stored(4, "EmailSysAdmin"),
                  c.AdminTab ? QStringLiteral("sys@example.org") : QStringLiteral("<none>"));
        ConfigFiler::SetConfigString(4, QStringLiteral("EmailSysAdmin"), QStringLiteral("<none>"));
        ConfigFiler::SetConfigString(4, QStringLiteral("SMTPPassword"), QString());
        ConfigFiler::SetConfigString(4, QStringLiteral("SMTPPort"), QStringLiteral("x"));
    }

    // Cancel stores nothing.
    Registry::Entry<EmailSettings::TConnectionAnswer>() = [](TfrmConnection *d) {
        d->edEmail->setText(QStringLiteral("other@farm.example"));
        return false;
    };
    EXPECT_FALSE(ShowConnectionSettings());
    EXPECT_EQ(Stored(2, "Email"), QStringLiteral("me@farm.example"));
}

} // namespace
