/*
 * Keeps the e-mail settings in the configuration, with passwords enciphered, and runs the dialog
 * that edits them. Location 2 values are protected with a key from the user's own key file,
 * location 4 values with a key kept beside the shared register; GetProtectedSetting and
 * SetProtectedSetting make that choice in the same way, so what one stores the other can read.
 * ShowConnectionSettings first moves values over from the old table, then loads the dialog, and
 * saves only when it was accepted. A password that cannot be read raises an exception, which the
 * dialog turns into a hint in the empty field and which other callers have to expect.
 */
#include "vek/shell/EmailSettings.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/BlowUnit.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/shell/CompanySettings.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Registry.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QRandomGenerator>

namespace EmailSettings {

// Spaces around the number are ignored: " 587 " gives 587, while an empty text or "25x" gives
// Default.
int PortOr(const QString &Text, int Default)
{
    bool ok = false;
    const int port = Text.trimmed().toInt(&ok);
    return ok ? port : Default;
}

namespace {

// Marks a value made by Protect. Older values are plain Base64, which has no colon, so they cannot
// be mistaken for marked ones.
const QString kMark = QStringLiteral("VEKP1:");
// KeyFrom refuses a key file of any other size, so changing this number shuts out the key files
// that exist already.
constexpr int kKeyBytes = 32;
// One Blowfish block. Unprotect cuts the stored bytes at this place, so it is part of the stored
// format.
constexpr int kIVBytes = 8;

// The name set by SetKeyFileName; empty stands for the default place.
QString &KeyFile()
{
    static QString file;
    return file;
}

// The generator fills whole 32-bit words, so Count must be a multiple of four, as 32 and 8 are.
QByteArray RandomBytes(int Count)
{
    QByteArray bytes(Count, '\0');
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + Count));
    return bytes;
}

// A key file: read, or made once, written whole, with Mode set before the key is in it.
QByteArray KeyFrom(const QString &Name, QFileDevice::Permissions Mode)
{
    QFile file(Name);
    // An existing file of the wrong size is reported and not replaced: a new key would leave
    // everything stored under the old one unreadable.
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("The e-mail key file \"%1\" cannot be read.").arg(Name));
        const QByteArray key = file.readAll();
        if (key.size() == kKeyBytes)
            return key;
        throw Exception(QStringLiteral("The e-mail key file \"%1\" is damaged.").arg(Name));
    }
    QDir().mkpath(QFileInfo(Name).absolutePath());
    const QByteArray key = RandomBytes(kKeyBytes);
    // Given its name only once whole: a crash part-way leaves no key file, never an empty one.
    QSaveFile made(Name);
    if (!made.open(QIODevice::WriteOnly) || !made.setPermissions(Mode))
        throw Exception(QStringLiteral("The e-mail key file \"%1\" cannot be made.").arg(Name));
    // The file gets its final name in commit. When an exception leaves before that, QSaveFile
    // drops its temporary file, and the next call starts afresh.
    if (made.write(key) != kKeyBytes || !made.commit())
        throw Exception(QStringLiteral("The e-mail key file \"%1\" cannot be written.").arg(Name));
    return key;
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The user's own key, for values that are the user's alone.
QByteArray UserKey()
{
    return KeyFrom(KeyFileName(), kOwnerOnly);
}

// The key of values meant for every user: beside the shared register, readable by whoever may read the register
// itself (a key only its maker can read leaves every other user with nothing), written by its maker alone.
QByteArray SharedKey()
{
    const QString name = SharedKeyFileName();
    const QFileInfo register_(SharedRegisterFileName());
    // Only the read bits of group and others are taken over: a register with rw-rw-r-- gives a key
    // file with rw-r--r--, and without a register file the key stays with its owner. This matters
    // only when the key file is made; an existing one keeps its permissions.
    const auto readers = register_.exists()
                             ? register_.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther)
                             : QFileDevice::Permissions();
    return KeyFrom(name, kOwnerOnly | readers);
}

// Used in both directions, so that mode, key and starting vector cannot differ between enciphering
// and deciphering.
QByteArray RunCipher(const QByteArray &Key, const QByteArray &Data, const QByteArray &IV, bool Encipher)
{
    TBlowFish cipher;
    cipher.SetKey(Key);
    cipher.InputType = TSourceType::SourceByteArray;
    cipher.CipherMode = TCipherMode::CBCMode;
    cipher.IVector = IV;
    cipher.InputData = Data;
    // The length is a 16-bit number, which is why Protect limits the size of a value.
    cipher.InputLength = std::uint16_t(Data.size());
    if (Encipher)
        cipher.EncipherData(false);
    else
        cipher.DecipherData(false);
    return cipher.OutputData;
}

// Gives the mark followed by the hex digits of the starting vector and the enciphered bytes. "abc"
// becomes 5 bytes with its length, 8 once padded and 16 with the vector, so 32 digits follow the
// mark.
QString Protect(const QByteArray &Key, const QString &Value)
{
    // An empty value is stored as empty, without a mark, and UnprotectValue gives it back as
    // empty.
    if (Value.isEmpty())
        return QString();
    const QByteArray text = Value.toUtf8();
    // Counted in UTF-8 bytes, not characters. With the two length bytes and the padding the limit
    // comes to 60008, which still fits the cipher's 16-bit length.
    if (text.size() > 60000)
        throw Exception(QStringLiteral("The value is too long to be kept protected."));
    // The length goes first: the cipher pads to whole blocks.
    QByteArray plain;
    // High byte first: a text of 300 bytes starts with 1 and 44, as 1 * 256 + 44 = 300. Unprotect
    // reads it in the same order.
    plain.append(char(text.size() >> 8)).append(char(text.size() & 0xFF)).append(text);
    // A new vector each time, so the same password stored twice gives different texts. It is no
    // secret and goes in front of the data, where Unprotect needs it.
    const QByteArray iv = RandomBytes(kIVBytes);
    const QByteArray sealed = iv + RunCipher(Key, plain, iv, true);
    return kMark + QString::fromLatin1(sealed.toHex());
}

// The value, or False when it was not made under this key.
bool Unprotect(const QByteArray &Key, const QString &Stored, QString &Value)
{
    const QByteArray bytes = QByteArray::fromHex(Stored.mid(kMark.size()).toLatin1());
    // Nothing follows the starting vector, so there is nothing to decipher.
    if (bytes.size() <= kIVBytes)
        return false;
    const QByteArray plain = RunCipher(Key, bytes.mid(kIVBytes), bytes.left(kIVBytes), false);
    if (plain.size() < 2)
        return false;
    // Char may be signed; without the casts a byte above 127 would turn the length negative.
    const int length = (quint8(plain[0]) << 8) | quint8(plain[1]);
    // More bytes claimed than there are, say 300 with 14 left, means that the text was not
    // deciphered properly. Value is untouched in that case, so the caller can try another key.
    if (length > plain.size() - 2)
        return false;
    Value = QString::fromUtf8(plain.mid(2, length));
    return true;
}

// Decides which key a location uses. Reading and writing both ask here; if they differed, stored
// passwords could not be read again.
bool IsShared(int Location)
{
    return Location == 4;
}

} // namespace

QString SharedRegisterFileName()
{
    const QString database = ConfigFiler::GetConfigDatabaseName(4);
    const TDatabase *db = Session().FindDatabase(database);
    // An open database knows its file; otherwise the path comes from the alias. The result may be
    // empty, which SharedKeyFileName reports.
    return db ? db->FilePath() : Session().AliasPath(database);
}

QString SharedKeyFileName()
{
    const QString register_ = SharedRegisterFileName();
    if (register_.isEmpty())
        throw Exception(QStringLiteral("The shared e-mail key has no place: the client register's file is unknown."));
    // The key lies in the register's folder, so the two belong together: if the register is moved
    // without it, the passwords stored under that key can no longer be read.
    return QFileInfo(register_).absolutePath() + QStringLiteral("/SharedMailKey.bin");
}

QString KeyFileName()
{
    return KeyFile().isEmpty() ? Global::GetWorkPath() + QStringLiteral("MailKey.bin") : KeyFile();
}

// Changes only the name, no file is moved. Values stored under the former key need that file's
// name set again; an empty name brings back the default place.
void SetKeyFileName(const QString &FileName)
{
    KeyFile() = FileName;
}

QString ProtectValue(const QString &Value)
{
    return Protect(UserKey(), Value);
}

QString UnprotectValue(const QString &Stored)
{
    return UnprotectValue(Stored, false);
}

// Tries the forms in turn: empty, unmarked Base64, the proper key and, for shared values, the
// user's own key. Reading a user value makes the user's key file if there is none, while the
// shared branch first checks that each file exists.
QString UnprotectValue(const QString &Stored, bool Shared)
{
    if (Stored.isEmpty())
        return QString();
    if (!Stored.startsWith(kMark))
        return QString::fromUtf8(QByteArray::fromBase64(Stored.toLatin1()));
    QString value;
    // Reading never makes the shared key: the one who stores a global value does.
    if (Shared ? QFileInfo::exists(SharedKeyFileName()) && Unprotect(SharedKey(), Stored, value)
               : Unprotect(UserKey(), Stored, value))
        return value;
    // A shared value stored before it had its own key was made under the key of the administrator who typed it.
    if (Shared && QFileInfo::exists(KeyFileName()) && Unprotect(UserKey(), Stored, value))
        return value;
    // An empty password sent in its place would only fail later, and say nothing of why.
    throw Exception(QStringLiteral("A stored password cannot be read with the key \"%1\": it was stored under another "
                                   "key. Please enter it again under Email Connection Settings.")
                        .arg(Shared ? SharedKeyFileName() : KeyFileName()));
}

QString GetProtectedSetting(int Location, const QString &Key)
{
    return UnprotectValue(ConfigFiler::GetConfigString(Location, Key, QString()), IsShared(Location));
}

// The key is fetched before the value is looked at, so storing even an empty value makes the key
// file when there is none.
void SetProtectedSetting(int Location, const QString &Key, const QString &Value)
{
    ConfigFiler::SetConfigString(Location, Key, IsShared(Location) ? Protect(SharedKey(), Value) : ProtectValue(Value));
}

void MigrateEmailSettings()
{
    // In enterprise mode nothing is moved and the flag is not set either.
    if (MultiClient::EnterpriseMode() || ConfigFiler::GetConfigBoolean(2, QStringLiteral("MigratedEmail"), false))
        return;
    {
        // The inner block ends the query's scope before the UPDATE of the same table below.
        auto query = dbUtil::OpenClientsAndBudgetsQuery(QStringLiteral("SELECT * FROM EmailConnection"), false,
                                                        dbUtil::ooReRaise);
        // With an empty table nothing is copied, but the flag is still set at the end, so the
        // table is not asked again.
        if (!query->IsEmpty()) {
            const auto text = [&](const char *Field) {
                return query->FieldByName(QString::fromLatin1(Field))->AsString();
            };
            // A port that is empty or not a number falls back to the usual one, 110 or 25.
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
    // Set last, so that an exception on the way leaves the flag unset and the next call goes
    // through the steps again.
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("MigratedEmail"), true);
}

// True only after the settings were saved; btSendClick relies on this to decide whether another
// try makes sense.
bool ShowConnectionSettings()
{
    MigrateEmailSettings();
    TfrmConnection dialog;
    dialog.LoadSettings();
    const bool ok = Registry::Entry<TConnectionAnswer>() ? Registry::Entry<TConnectionAnswer>()(&dialog)
                                                         : dialog.exec() == QDialog::Accepted;
    if (!ok)
        return false;
    dialog.SaveSettings();
    return true;
}

// Makes the dialog reachable in two ways, as a menu command and as a screen opened by name; only
// the latter passes on whether the settings were saved.
void RegisterEmailSettingsCommands()
{
    Scafold::RegisterMenuCommand(QStringLiteral("EmailConnectionSettings1"), [] { ShowConnectionSettings(); });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowConnectionSettings"),
                                    [](const QVariantList &) { return QVariant(ShowConnectionSettings()); });
}

} // namespace EmailSettings

TfrmConnection::TfrmConnection(QWidget *Parent) : QDialog(Parent)
{
    setWindowTitle(QStringLiteral("Connection Details"));
    auto *layout = new QVBoxLayout(this);
    pcSettings = new QTabWidget(this);
    layout->addWidget(pcSettings);
    const auto edit = [this](bool Masked = false) {
        auto *e = new QLineEdit(this);
        if (Masked)
            e->setEchoMode(QLineEdit::Password);
        return e;
    };
    tsEmail = new QWidget;
    auto *email = new QFormLayout(tsEmail);
    edAttachPath = edit();
    // The path is changed through the browse button, not by typing.
    edAttachPath->setReadOnly(true);
    edAttachPath->setStyleSheet(QStringLiteral("color: gray"));
    btBrowse = new QPushButton(QStringLiteral("..."), this);
    auto *path = new QHBoxLayout;
    path->addWidget(edAttachPath);
    path->addWidget(btBrowse);
    email->addRow(QStringLiteral("Attach File Path"), path);
    email->addRow(QStringLiteral("E-mail"), edEmail = edit());
    email->addRow(QStringLiteral("POP3 Login"), edPOP3Login = edit());
    email->addRow(QStringLiteral("POP3 Password"), edPOP3Password = edit(true));
    pcSettings->addTab(tsEmail, QStringLiteral("Email Settings"));

    tsSystem = new QWidget;
    auto *system = new QFormLayout(tsSystem);
    system->addRow(QStringLiteral("POP3 Host"), edPOP3Host = edit());
    system->addRow(QStringLiteral("POP3 Port"), edPOP3Port = edit());
    system->addRow(QStringLiteral("SMTP Host"), edSMTPHost = edit());
    system->addRow(QStringLiteral("SMTP Port"), edSMTPPort = edit());
    system->addRow(QStringLiteral("SMTP Login"), edSMTPLogin = edit());
    system->addRow(QStringLiteral("SMTP Password"), edSMTPPassword = edit(true));
    pcSettings->addTab(tsSystem, QStringLiteral("System Settings"));

    tsAdminEmails = new QWidget;
    auto *admins = new QFormLayout(tsAdminEmails);
    admins->addRow(QStringLiteral("Systems Administrator"), edSysAdmin = edit());
    admins->addRow(QStringLiteral("Mapping Administrator"), edMapAdmin = edit());
    admins->addRow(QStringLiteral("IAR Administrator"), edIARAdmin = edit());
    pcSettings->addTab(tsAdminEmails, QStringLiteral("Admin Emails"));

    auto *buttons = new QDialogButtonBox(this);
    btOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    connect(btBrowse, &QPushButton::clicked, this, [this] {
        const QString start = edAttachPath->text();
        const QString chosen = Registry::Entry<EmailSettings::TFolderPicker>()
                                   ? Registry::Entry<EmailSettings::TFolderPicker>()(start)
                                   : QFileDialog::getExistingDirectory(this, QString(), start);
        if (!chosen.isEmpty()) {
            QString folder = chosen;
            // Drops slashes at the end, but keeps the root folder "/" from becoming empty.
            while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
                folder.chop(1);
            ShowAttachPath(folder);
        }
    });

    // Other users do not see the system tabs, and the server fields are disabled as well.
    // SaveSettings asks for the permission again before it writes them.
    const bool admin = TGlobalPermission::IsAdmin();
    pcSettings->setTabVisible(pcSettings->indexOf(tsSystem), admin);
    pcSettings->setTabVisible(pcSettings->indexOf(tsAdminEmails), admin && CompanySettings::IsPemberlo());
    pcSettings->setCurrentWidget(tsEmail);
    for (QLineEdit *server : {edPOP3Host, edPOP3Port, edSMTPHost, edSMTPPort, edSMTPLogin, edSMTPPassword})
        server->setEnabled(admin);
}

void TfrmConnection::ShowAttachPath(const QString &Path)
{
    // Read from its start, the box as wide as the path needs (up to a wide box), the whole path in its tip.
    edAttachPath->setText(Path);
    // Setting the text leaves the cursor at its end, which would show the tail of a long path.
    edAttachPath->setCursorPosition(0);
    edAttachPath->setToolTip(Path);
    // The frame on both sides plus 8 pixels: with a frame of 1 that is 10, so a path 250 pixels
    // wide asks for 260, and one of 800 pixels is held at 600.
    const int frame = 2 * edAttachPath->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edAttachPath) + 8;
    edAttachPath->setMinimumWidth(std::min(600, edAttachPath->fontMetrics().horizontalAdvance(Path) + frame));
}

void TfrmConnection::LoadSettings()
{
    using namespace ConfigFiler;
    QString path = GetConfigString(2, QStringLiteral("ImportPath"), QString());
    // The default folder is stored at once, so it remains even when the dialog is cancelled.
    if (path.isEmpty()) {
        path = Global::GetUserPath() + QStringLiteral("EmailAttachments");
        SetConfigString(2, QStringLiteral("ImportPath"), path);
    }
    // Shown with a slash at the end but stored without one; SaveSettings takes it off again.
    ShowAttachPath(path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/'));
    edEmail->setText(GetConfigString(2, QStringLiteral("Email"), QString()));
    edPOP3Login->setText(GetConfigString(2, QStringLiteral("POPPUserName"), QString()));
    // A password that cannot be read is left to be typed again, with the reason in its place.
    const auto protectedInto = [](QLineEdit *Edit, int Location, const QString &Key) {
        try {
            Edit->setText(EmailSettings::GetProtectedSetting(Location, Key));
        } catch (const Exception &E) {
            // A placeholder shows only while the field is empty, so the field is cleared before
            // the reason is put there.
            Edit->clear();
            Edit->setPlaceholderText(E.Message());
        }
    };
    protectedInto(edPOP3Password, 2, QStringLiteral("POP3Password"));
    edPOP3Host->setText(GetConfigString(4, QStringLiteral("POP3Host"), QString()));
    edPOP3Port->setText(QString::number(GetConfigInteger(4, QStringLiteral("POP3Port"), 110)));
    edSMTPHost->setText(GetConfigString(4, QStringLiteral("SMTPHost"), QString()));
    edSMTPPort->setText(QString::number(GetConfigInteger(4, QStringLiteral("SMTPPort"), 25)));
    edSMTPLogin->setText(GetConfigString(4, QStringLiteral("SMTPLogin"), QString()));
    protectedInto(edSMTPPassword, 4, QStringLiteral("SMTPPassword"));
    edSysAdmin->setText(GetConfigString(4, QStringLiteral("EmailSysAdmin"), QString()));
    edMapAdmin->setText(GetConfigString(4, QStringLiteral("EmailMapAdmin"), QString()));
    edIARAdmin->setText(GetConfigString(4, QStringLiteral("EmailIARAdmin"), QString()));
}

void TfrmConnection::SaveSettings()
{
    using namespace ConfigFiler;
    QString path = edAttachPath->text();
    // Whether the path came from LoadSettings with a slash or from the browse button without one,
    // the same form is stored: "/a/b/" becomes "/a/b", and "/" stays.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    SetConfigString(2, QStringLiteral("ImportPath"), path);
    SetConfigString(2, QStringLiteral("Email"), edEmail->text());
    SetConfigString(2, QStringLiteral("POPPUserName"), edPOP3Login->text());
    EmailSettings::SetProtectedSetting(2, QStringLiteral("POP3Password"), edPOP3Password->text());
    // What follows belongs to location 4 and applies to all users, so only an administrator writes
    // it; the values above are saved for anyone.
    if (!TGlobalPermission::IsAdmin())
        return;
    SetConfigString(4, QStringLiteral("POP3Host"), edPOP3Host->text());
    // A port that is not a number is stored as the usual one, and no error is shown.
    SetConfigInteger(4, QStringLiteral("POP3Port"), EmailSettings::PortOr(edPOP3Port->text(), 110));
    SetConfigInteger(4, QStringLiteral("SMTPPort"), EmailSettings::PortOr(edSMTPPort->text(), 25));
    SetConfigString(4, QStringLiteral("SMTPHost"), edSMTPHost->text());
    SetConfigString(4, QStringLiteral("SMTPLogin"), edSMTPLogin->text());
    EmailSettings::SetProtectedSetting(4, QStringLiteral("SMTPPassword"), edSMTPPassword->text());
    // The same condition that shows the tab with these addresses, so fields the administrator
    // could not see are not written.
    if (CompanySettings::IsPemberlo()) {
        SetConfigString(4, QStringLiteral("EmailSysAdmin"), edSysAdmin->text());
        SetConfigString(4, QStringLiteral("EmailMapAdmin"), edMapAdmin->text());
        SetConfigString(4, QStringLiteral("EmailIARAdmin"), edIARAdmin->text());
    }
}
