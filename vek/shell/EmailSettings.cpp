#include "vek/shell/EmailSettings.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/BlowUnit.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace EmailSettings {

namespace {

const QString kMark = QStringLiteral("VEKP1:");
constexpr int kKeyBytes = 32;
constexpr int kIVBytes = 8;

QString &KeyFile()
{
    static QString file;
    return file;
}

QByteArray RandomBytes(int Count)
{
    QByteArray bytes(Count, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + Count));
    return bytes;
}

// The user's key: read, or made once with permissions for the owner alone.
QByteArray UserKey()
{
    const QString name = KeyFileName();
    QFile file(name);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("The e-mail key file \"%1\" cannot be read.").arg(name));
        const QByteArray key = file.readAll();
        if (key.size() == kKeyBytes)
            return key;
        throw Exception(QStringLiteral("The e-mail key file \"%1\" is damaged.").arg(name));
    }
    QDir().mkpath(QFileInfo(name).absolutePath());
    const QByteArray key = RandomBytes(kKeyBytes);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        throw Exception(QStringLiteral("The e-mail key file \"%1\" cannot be made.").arg(name));
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(key) != kKeyBytes || !file.flush())
        throw Exception(QStringLiteral("The e-mail key file \"%1\" cannot be written.").arg(name));
    return key;
}

QByteArray RunCipher(const QByteArray &Data, const QByteArray &IV, bool Encipher)
{
    TBlowFish cipher;
    cipher.SetKey(UserKey());
    cipher.InputType = TSourceType::SourceByteArray;
    cipher.CipherMode = TCipherMode::CBCMode;
    cipher.IVector = IV;
    cipher.InputData = Data;
    cipher.InputLength = std::uint16_t(Data.size());
    if (Encipher)
        cipher.EncipherData(false);
    else
        cipher.DecipherData(false);
    return cipher.OutputData;
}

} // namespace

QString KeyFileName()
{
    return KeyFile().isEmpty() ? Global::GetWorkPath() + QStringLiteral("MailKey.bin") : KeyFile();
}

void SetKeyFileName(const QString &FileName)
{
    KeyFile() = FileName;
}

QString ProtectValue(const QString &Value)
{
    if (Value.isEmpty())
        return QString();
    const QByteArray text = Value.toUtf8();
    if (text.size() > 60000)
        throw Exception(QStringLiteral("The value is too long to be kept protected."));
    // The length goes first: the cipher pads to whole blocks.
    QByteArray plain;
    plain.append(char(text.size() >> 8)).append(char(text.size() & 0xFF)).append(text);
    const QByteArray iv = RandomBytes(kIVBytes);
    const QByteArray sealed = iv + RunCipher(plain, iv, true);
    return kMark + QString::fromLatin1(sealed.toHex());
}

QString UnprotectValue(const QString &Stored)
{
    if (Stored.isEmpty())
        return QString();
    if (!Stored.startsWith(kMark))
        return QString::fromUtf8(QByteArray::fromBase64(Stored.toLatin1()));
    const QByteArray bytes = QByteArray::fromHex(Stored.mid(kMark.size()).toLatin1());
    if (bytes.size() <= kIVBytes)
        return QString();
    const QByteArray plain = RunCipher(bytes.mid(kIVBytes), bytes.left(kIVBytes), false);
    if (plain.size() < 2)
        return QString();
    const int length = (quint8(plain[0]) << 8) | quint8(plain[1]);
    // A value made under another key gives nonsense: nothing rather than garbage.
    if (length > plain.size() - 2)
        return QString();
    return QString::fromUtf8(plain.mid(2, length));
}

QString GetProtectedSetting(int Location, const QString &Key)
{
    return UnprotectValue(ConfigFiler::GetConfigString(Location, Key, QString()));
}

void SetProtectedSetting(int Location, const QString &Key, const QString &Value)
{
    ConfigFiler::SetConfigString(Location, Key, ProtectValue(Value));
}

void MigrateEmailSettings()
{
    if (MultiClient::EnterpriseMode() || ConfigFiler::GetConfigBoolean(2, QStringLiteral("MigratedEmail"), false))
        return;
    {
        auto query = dbUtil::OpenClientsAndBudgetsQuery(QStringLiteral("SELECT * FROM EmailConnection"), false,
                                                        dbUtil::ooReRaise);
        if (!query->IsEmpty()) {
            const auto text = [&](const char *Field) {
                return query->FieldByName(QString::fromLatin1(Field))->AsString();
            };
            const auto number = [&](const char *Field, int Default) {
                bool ok = false;
                const int value = text(Field).trimmed().toInt(&ok);
                return ok ? value : Default;
            };
            if (!MultiClient::PrivateDataMode()) {
                ConfigFiler::SetConfigString(2, QStringLiteral("Email"), text("EmailAddress"));
                ConfigFiler::SetConfigString(2, QStringLiteral("POPPUserName"), text("IncomingUserID"));
                SetProtectedSetting(2, QStringLiteral("POP3Password"), text("IncomingPassword"));
            }
            ConfigFiler::SetConfigString(4, QStringLiteral("KVSEmail"), text("KVSEmailAddress"));
            ConfigFiler::SetConfigString(4, QStringLiteral("BureauEmail"), text("BureauServiceEmailAddress"));
            ConfigFiler::SetConfigInteger(4, QStringLiteral("POP3Port"), number("IncomingPort", 110));
            ConfigFiler::SetConfigString(4, QStringLiteral("SMTPHost"), text("OutgoingHost"));
            ConfigFiler::SetConfigInteger(4, QStringLiteral("SMTPPort"), number("OutgoingPort", 25));
        }
    }
    // The old table kept the password in clear: once it is kept protected, it goes.
    dbUtil::ExecClientsAndBudgetsSQL(QStringLiteral("UPDATE EmailConnection SET IncomingPassword = NULL"));
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("MigratedEmail"), true);
}

} // namespace EmailSettings
