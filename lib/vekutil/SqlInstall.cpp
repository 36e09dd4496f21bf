/*
 * Connects to the SQL Server the installation variables name, fills in the placeholders of a
 * script and runs it batch by batch. GetSQLVarsFromWise copies the variables into a TSqlVars,
 * Connect opens the one connection kept in State(), LoadSQLScript prepares the text and
 * ExecuteSQLScriptText cuts it at its GO lines and hands each piece to RunBatch. The connection
 * stays open between calls until CloseConnection, a new factory or a failed Connect drops it.
 * Without a factory TUnavailableConnection takes its place, so connecting ends in an ordinary
 * warning. Exceptions are turned into warnings and result codes for the installer.
 */
#include "lib/vekutil/SqlInstall.h"

#include "lib/vekutil/DBSelector.h"
#include "lib/vekutil/InstallSupport.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/TextFiles.h"

#include <QDebug>
#include <QFileInfo>
#include <QRegularExpression>

using InstallSupport::ShowInstallWarning;
using InstallSupport::WriteInstallLog;
using InstallVars::GetInstallVar;

namespace SqlInstall {

namespace {

// What the log and the variables list show for the password: a mask of fixed length, so that neither tells how
// long it is (nothing for no password).
QString PasswordMask(const QString &Password)
{
    return Password.isEmpty() ? QString() : QStringLiteral("********");
}

const QString kNotAvailable = QStringLiteral("SQL Server is not available on this system.");
const QString kCrLf = QStringLiteral("\r\n");

// The state shared by all calls. Connection is null before the first use, after CloseConnection
// and after a failed Connect; the two functions may be empty, and a default then applies.
struct TState {
    std::function<std::unique_ptr<TServerConnection>()> Factory;
    std::unique_ptr<TServerConnection> Connection;
    std::function<void()> EngineMissing;
};

// Never destroyed: unloading the library closes the connection after the static objects are gone.
TState &State()
{
    static TState *state = new TState;
    return *state;
}

// Makes a connection object without storing or opening it; the caller decides whether it becomes
// the shared one.
std::unique_ptr<TServerConnection> NewConnection()
{
    if (State().Factory)
        return State().Factory();
    return std::make_unique<TUnavailableConnection>();
}

QString Quoted(const QString &Text)
{
    return QLatin1Char('"') + Text + QLatin1Char('"');
}

// An Exception carries its message as a QString, which is taken as it is; what other exceptions
// report is read as UTF-8.
QString ErrorText(const std::exception &e)
{
    if (const auto *ours = dynamic_cast<const Exception *>(&e))
        return ours->Message();
    return QString::fromUtf8(e.what());
}

// "IGNORE ERROR" in a batch lets the run go on; "-- IGNORE ERROR" further on changes the stop message only.
bool RunBatch(const QString &Batch, const QString &Remaining, bool Logged)
{
    try {
        State().Connection->Execute(Batch);
        return true;
    } catch (const std::exception &e) {
        const QString message = ErrorText(e);
        if (Logged)
            WriteInstallLog(QStringLiteral("Error: ") + message);
        // Batches ended by a GO line need only the words "IGNORE ERROR"; the text after the last
        // GO needs them with the leading "-- ". An ignored error counts as success, so the script
        // carries on, and for a logged batch the log still has the message.
        const bool goOn = Logged ? Batch.contains(QLatin1String("IGNORE ERROR"))
                                 : Batch.contains(QLatin1String("-- IGNORE ERROR"));
        if (goOn)
            return true;
        // Remaining begins with the failed batch itself and reaches to the script's end. A marker
        // in a later batch changes the wording to "Note: Ignoring error", but the run stops all
        // the same.
        ShowInstallWarning((Remaining.contains(QLatin1String("-- IGNORE ERROR"))
                                ? QStringLiteral("Note: Ignoring error ")
                                : QStringLiteral("ERROR! "))
                           + message + QStringLiteral(" whilst executing: ") + kCrLf + Batch);
        return false;
    }
}

} // namespace

// The three throwing methods let callers do without a null check: the text reaches the user
// through the same handlers as a real server error.
void TUnavailableConnection::Connect(const TServerLogin &)
{
    throw Exception(kNotAvailable);
}

void TUnavailableConnection::Execute(const QString &)
{
    throw Exception(kNotAvailable);
}

QStringList TUnavailableConnection::QueryColumn(const QString &)
{
    throw Exception(kNotAvailable);
}

void SetConnectionFactory(std::function<std::unique_ptr<TServerConnection>()> Factory)
{
    // The old connection came from the previous factory, so it is closed first; the next Connect
    // then asks the new one.
    CloseConnection();
    State().Factory = std::move(Factory);
}

// An empty handler brings back the default message of DoesServerExist.
void SetEngineMissingHandler(std::function<void()> Handler)
{
    State().EngineMissing = std::move(Handler);
}

void CloseConnection()
{
    // Can be called at any time, also twice. An error while disconnecting is dropped, and the
    // object is released regardless, so that no half-closed connection is used again.
    if (State().Connection) {
        try {
            State().Connection->Disconnect();
        } catch (...) {
        }
        State().Connection.reset();
    }
}

// Variables missing from the block come back as empty strings, without an error. Every call also
// writes the values to the installation log, the password only as its mask.
TSqlVars GetSQLVarsFromWise(const TInstallVarBlock *Block)
{
    const auto var = [Block](const char *Name) { return GetInstallVar(Block, QString::fromLatin1(Name)); };
    TSqlVars v;
    v.Server = var("SQL_SERVER");
    v.AuthMode = var("AUTH_MODE");
    v.UserName = var("SQL_USERNAME");
    v.Password = var("SQL_PWORD");
    v.DestPath = var("SQL_DSTPATH");
    v.SourcePath = var("SQL_SRCPATH");
    v.Script = var("SQL_SCRIPT");
    v.GroupAdmin = var("GRP_ADMIN");
    v.GroupDataEntry = var("GRP_DATAENTRY");
    v.GroupReporter = var("GRP_REPORTER");
    v.DatabaseName = var("VEK_DBNAME");
    v.MapDatabaseName = var("VEK_MAPDBNAME");
    v.KestrabaseOption = var("KESTRABASE_OPTION");
    v.MapOption = var("MAP_OPTION");
    v.NTServer = var("NT_SERVER");
    v.NTDomain = var("NT_DOMAIN");
    // Without a domain the server's own name serves as one, for accounts local to that machine.
    // This happens before the logging, so the log shows the value actually used.
    if (SysUtils::Trim(v.NTDomain).isEmpty())
        v.NTDomain = v.NTServer;

    WriteInstallLog(QStringLiteral("begin GetSQLVarsFromWise()"));
    WriteInstallLog(QStringLiteral("SQL Server = ") + Quoted(v.Server));
    WriteInstallLog(QStringLiteral("Auth Mode = ") + v.AuthMode);
    WriteInstallLog(QStringLiteral("UserName = ") + Quoted(v.UserName));
    WriteInstallLog(QStringLiteral("Password = ") + PasswordMask(v.Password));
    WriteInstallLog(QStringLiteral("SQL_DSTPATH = ") + Quoted(v.DestPath));
    WriteInstallLog(QStringLiteral("SQL_SRCPATH = ") + Quoted(v.SourcePath));
    WriteInstallLog(QStringLiteral("SQL_SCRIPT = ") + v.Script);
    const std::pair<const char *, const QString *> quoted[] = {
        {"GRP_ADMIN = ", &v.GroupAdmin},
        {"GRP_DATAENTRY = ", &v.GroupDataEntry},
        {"GRP_REPORTER = ", &v.GroupReporter},
        {"VEK_DBNAME = ", &v.DatabaseName},
        {"VEK_MAPDBNAME = ", &v.MapDatabaseName},
        {"KESTRABASE_OPTION = ", &v.KestrabaseOption},
        {"MAP_OPTION = ", &v.MapOption},
        {"NT_SERVER = ", &v.NTServer},
        {"NT_DOMAIN = ", &v.NTDomain},
    };
    for (const auto &[label, value] : quoted)
        WriteInstallLog(QString::fromLatin1(label) + Quoted(*value));
    WriteInstallLog(QStringLiteral("end GetSQLVarsFromWise()"));
    return v;
}

namespace {

// Opens the shared connection with the given login and reports failure itself, so callers only
// pass the false on.
bool Connect(const TSqlVars &v)
{
    TState &s = State();
    try {
        // An existing object is disconnected and used again, since the variables may now name
        // another server or user.
        if (s.Connection)
            s.Connection->Disconnect();
        else
            s.Connection = NewConnection();
        TServerLogin login;
        login.Server = v.Server;
        login.UserName = v.UserName;
        login.Password = v.Password;
        // An empty mode or "0" means a login with user name and password; anything else, such as
        // "1", means Windows authentication.
        login.WindowsAuthentication = !(v.AuthMode.isEmpty() || v.AuthMode == QLatin1String("0"));
        s.Connection->Connect(login);
        return true;
    } catch (const std::exception &e) {
        const QString message = ErrorText(e);
        ShowInstallWarning(QStringLiteral("Unable to connect - ") + message);
        qDebug().noquote() << QStringLiteral("GetConnection -") + message;
        // Dropped so that a later call starts with a new object instead of one left in an unknown
        // state.
        s.Connection.reset();
        return false;
    }
}

} // namespace

bool GetConnection(const TInstallVarBlock *Block)
{
    return Connect(GetSQLVarsFromWise(Block));
}

int DoesServerExist(const TInstallVarBlock *Block)
{
    const QString server = GetInstallVar(Block, QStringLiteral("SQL_SERVER"));
    try {
        // Asks a temporary connection object, so the shared connection is neither needed nor
        // disturbed.
        const QStringList servers = NewConnection()->EnumerateServers();
        // Server names are compared without case: "vekdb" finds "VEKDB". Only a full match counts.
        for (const QString &name : servers)
            if (name.compare(server, Qt::CaseInsensitive) == 0)
                return 0;
        if (State().EngineMissing)
            State().EngineMissing();
        else
            DBSelector::ShowDatabaseEngineMissing();
    } catch (const std::exception &e) {
        ShowInstallWarning(QStringLiteral("Error checking for SQL Server ") + server + kCrLf + ErrorText(e));
    }
    return -1;
}

// Finds the folder of the server's master database and stores it as SQL_DSTPATH, the value
// LoadSQLScript later puts in for "%DESTPATH%". It must therefore run before the script is loaded.
int GetSQLDataPath(TInstallVarBlock *Block)
{
    try {
        if (!GetConnection(Block))
            return -1;
        const QStringList rows =
            State().Connection->QueryColumn(QStringLiteral("SELECT filename FROM sysfiles WHERE name='master'"));
        QString file;
        if (rows.isEmpty())
            ShowInstallWarning(QStringLiteral("Master db not found?!"));
        else
            file = SysUtils::Trim(rows.first());
        // Cuts at the last separator of either kind and adds a backslash again:
        // "C:\Data\master.mdf" is cut at index 7 to "C:\Data" and stored as "C:\Data\".
        const qsizetype cut = qMax(file.lastIndexOf(QLatin1Char('\\')), file.lastIndexOf(QLatin1Char('/')));
        QString folder = cut >= 0 ? file.left(cut) : QString();
        folder += QLatin1Char('\\');
        return InstallVars::SetInstallVar(Block, QStringLiteral("SQL_DSTPATH"), folder) ? 0 : -1;
    } catch (const std::exception &e) {
        ShowInstallWarning(QStringLiteral("Install Error: ") + ErrorText(e));
        return -1;
    }
}

// Connects first and leaves the connection open for ExecuteSQLScriptText. An empty result means
// that a step failed, after its warning, or that the script itself is empty; callers treat both as
// failure.
QString LoadSQLScript(const TInstallVarBlock *Block)
{
    const TSqlVars v = GetSQLVarsFromWise(Block);
    if (!Connect(v))
        return QString();
    if (!QFileInfo(v.Script).isFile()) {
        ShowInstallWarning(QStringLiteral("SQL install script ") + Quoted(v.Script) + QStringLiteral(" not found!?"));
        return QString();
    }
    QString text = TextFiles::ReadAllText(v.Script);
    // Replaced one after the other in this order, so a value that itself contains a later
    // placeholder has that one filled in too. "%NT_SERVER%" receives the domain, which falls back
    // to the server's name when none is given.
    const std::pair<const char *, const QString *> placeholders[] = {
        {"%SOURCEPATH%", &v.SourcePath},
        {"%DESTPATH%", &v.DestPath},
        {"%GRP_ADMIN%", &v.GroupAdmin},
        {"%GRP_DATAENTRY%", &v.GroupDataEntry},
        {"%GRP_REPORTER%", &v.GroupReporter},
        {"%VEK_DBNAME%", &v.DatabaseName},
        {"%VEK_MAPDBNAME%", &v.MapDatabaseName},
        {"%NT_SERVER%", &v.NTDomain},
        {"%KESTRABASE_OPTION%", &v.KestrabaseOption},
        {"%MAP_OPTION%", &v.MapOption},
    };
    for (const auto &[placeholder, value] : placeholders)
        text.replace(QString::fromLatin1(placeholder), *value, Qt::CaseInsensitive);
    const QFileInfo script(v.Script);
    // Keeps the filled-in text beside the script for looking up what was run: "setup.sql" gives
    // "setup.txt".
    TextFiles::WriteAllText(script.path() + QLatin1Char('/') + script.completeBaseName() + QStringLiteral(".txt"),
                            text);
    return text;
}

// Runs the batches in order and stops at the first failure; what ran before it is not undone here.
bool ExecuteSQLScriptText(const QString &Text)
{
    if (!State().Connection)
        State().Connection = NewConnection();
    // GO counts only when alone on its line, in any case and with blanks around it. "GO 5" or a GO
    // within a statement does not end a batch.
    static const QRegularExpression goLine(QStringLiteral("^[ \\t]*GO[ \\t]*$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QStringList lines = Text.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // Where each line starts in the text, so that a batch and the rest are cut from the script as written.
    QList<qsizetype> starts;
    // The line ends are lost in the split, so their length is added back, two for CR LF and one
    // otherwise. In "A", "GO", "B" joined by CR LF the lines start at 0, 3 and 7.
    qsizetype at = 0;
    for (const QString &line : lines) {
        starts.append(at);
        at += line.size();
        if (at < Text.size())
            at += Text.mid(at, 2) == kCrLf ? 2 : 1;
    }
    qsizetype batchStart = 0;
    for (int i = 0; i < lines.size(); ++i) {
        if (!goLine.match(lines.at(i)).hasMatch())
            continue;
        QString batch = Text.mid(batchStart, starts.at(i) - batchStart);
        while (batch.endsWith(QLatin1Char('\n')) || batch.endsWith(QLatin1Char('\r')))
            batch.chop(1);
        const QString remaining = Text.mid(batchStart);
        // Moved on before the empty check, so that two GO lines in a row merely skip an empty
        // batch. After a GO on the last line nothing is left.
        batchStart = i + 1 < lines.size() ? starts.at(i + 1) : Text.size();
        if (SysUtils::Trim(batch).isEmpty())
            continue;
        WriteInstallLog(batch);
        if (!RunBatch(batch, remaining, true))
            return false;
    }
    // Text after the last GO line, or the whole script when it has none, runs as a final batch
    // that is not written to the log.
    const QString rest = Text.mid(batchStart);
    QString joined = rest;
    joined.remove(QLatin1Char('\r'));
    joined.remove(QLatin1Char('\n'));
    joined = SysUtils::Trim(joined);
    if (!joined.isEmpty() && !RunBatch(joined, rest, false))
        return false;
    return true;
}

// Prepares the script and its ".txt" copy without running it, though it still needs a server that
// accepts the login.
int ParseSQLScript(const TInstallVarBlock *Block)
{
    try {
        return LoadSQLScript(Block).isEmpty() ? -1 : 0;
    } catch (const std::exception &e) {
        ShowInstallWarning(QStringLiteral("Install Error: ") + ErrorText(e) + kCrLf + QStringLiteral("SQL Script in ")
                           + GetInstallVar(Block, QStringLiteral("SQL_SCRIPT")));
        return -1;
    }
}

int RunSQLScript(const TInstallVarBlock *Block)
{
    try {
        const QString text = LoadSQLScript(Block);
        if (text.isEmpty())
            return -1;
        return ExecuteSQLScriptText(text) ? 0 : -1;
    } catch (const std::exception &e) {
        ShowInstallWarning(QStringLiteral("Install Error: ") + ErrorText(e) + kCrLf + QStringLiteral("SQL Script in ")
                           + GetInstallVar(Block, QStringLiteral("SQL_SCRIPT")));
        return -1;
    }
}

// Shows the values a script would get, once the login has worked. The result is 0 in every case,
// so it tells the installer nothing about the connection.
int TestVars(const TInstallVarBlock *Block)
{
    try {
        const TSqlVars v = GetSQLVarsFromWise(Block);
        if (!Connect(v))
            return 0;
        const std::pair<const char *, QString> lines[] = {
            {"SQL_SERVER=", v.Server},
            {"SQL_USERNAME=", v.UserName},
            {"SQL_PWORD=", PasswordMask(v.Password)},
            {"SQL_SRCPATH=", v.SourcePath},
            {"SQL_SCRIPT=", v.Script},
            {"GRP_ADMIN=", v.GroupAdmin},
            {"GRP_DATAENTRY=", v.GroupDataEntry},
            {"GRP_REPORTER=", v.GroupReporter},
            {"VEK_DBNAME=", v.DatabaseName},
            {"VEK_MAPDBNAME=", v.MapDatabaseName},
            {"KESTRABASE_OPTION=", v.KestrabaseOption},
            {"MAP_OPTION=", v.MapOption},
            {"NT_SERVER=", v.NTServer},
            {"NT_DOMAIN=", v.NTDomain},
        };
        QString text;
        for (const auto &[name, value] : lines)
            text += QString::fromLatin1(name) + value + kCrLf;
        ShowInstallWarning(text);
    } catch (const std::exception &e) {
        ShowInstallWarning(QStringLiteral("Install Error: ") + ErrorText(e) + kCrLf + QStringLiteral("SQL Script in ")
                           + GetInstallVar(Block, QStringLiteral("SQL_SCRIPT")));
    }
    return 0;
}

} // namespace SqlInstall
