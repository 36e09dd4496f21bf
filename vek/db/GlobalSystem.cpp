/*
 * Passes single registry values to and from NTReg, runs child processes to their end and keeps the
 * identity row in Config. Key deletion and the two database functions turn exceptions into a
 * message and a plain result, so their callers test the result instead of catching. Both
 * WinExecAndWait32 forms meet in RunAndWait, which starts, waits for and stops the child.
 * CreateUniqueDataBaseID repairs the stored rows while GetUniqueDataBaseID just reads, and both
 * judge an identity with TryReadDBID, so they agree on what is valid.
 */
#include "vek/db/GlobalSystem.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovutil/MessageHooks.h"
#include "lib/ovutil/NTReg.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <memory>

namespace Global {
namespace {

// The identity is written with "." whatever the locale, and read with "." or "," so that a change of the
// decimal separator does not lose it.
bool TryReadDBID(const QString &Text, double &Value)
{
    // With "," turned into "." before parsing, "39123,5" and "39123.5" both read as 39123.5.
    QString text = SysUtils::Trim(Text);
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (text.isEmpty())
        return false;
    TFormatSettings dot = SysUtils::FormatSettings();
    dot.DecimalSeparator = QLatin1Char('.');
    // No thousand separator is accepted, since a comma has already become the decimal sign.
    dot.ThousandSeparator = QChar();
    return SysUtils::TryStrToFloat(text, Value, dot);
}

// The identity is the current date and time as a number, in the form FloatToSQL gives it.
QString NewDBID()
{
    return dbUtil::FloatToSQL(dbUtil::GetCurrentDateTime());
}

// Ends at the equals sign: the caller appends the quoted domain.
const QString kDBIDSQL = QStringLiteral("SELECT * FROM Config WHERE [Domain] = ");

} // namespace

bool RegistryValueExists(HKEY Root, const QString &Key, const QString &Name)
{
    return NTReg::RegistryValueExists(Root, Key, Name);
}

int GetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Default)
{
    return NTReg::GetRegistryInteger(Root, Key, Name, Default);
}

bool GetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Default)
{
    return NTReg::GetRegistryBoolean(Root, Key, Name, Default);
}

QString GetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Default)
{
    return NTReg::GetRegistryString(Root, Key, Name, Default);
}

void SetRegistryInteger(HKEY Root, const QString &Key, const QString &Name, int Value)
{
    NTReg::SetRegistryInteger(Root, Key, Name, Value);
}

void SetRegistryBoolean(HKEY Root, const QString &Key, const QString &Name, bool Value)
{
    NTReg::SetRegistryBoolean(Root, Key, Name, Value);
}

void SetRegistryString(HKEY Root, const QString &Key, const QString &Name, const QString &Value)
{
    NTReg::SetRegistryString(Root, Key, Name, Value);
}

bool DeleteRegistryKey(HKEY Root, const QString &Key)
{
    try {
        TNTRegistry reg;
        reg.SetRootKey(Root);
        // A plain False from DeleteKey is raised as an exception, so it reaches the same message
        // box as an error thrown by the registry class.
        if (!reg.DeleteKey(Key))
            throw ERegistryException(QStringLiteral("Unable to delete key %1").arg(Key));
        return true;
    } catch (...) {
        VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                                   MessageHooks::ExceptionMessage(std::current_exception()), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return false;
    }
}

namespace {

// Blocks the caller until the child ends or is stopped. Shown is the text for the error messages
// and plays no part in what is run.
quint32 RunAndWait(const QString &Program, const QStringList &Args, const QString &Shown, int TimeoutMs)
{
    // Stays in place when the program does not start, which is how the caller can tell.
    quint32 result = 0xFFFFFFFFu;
    QString message;
    QProcess process;
    // The child writes straight to our own output channels, so no output has to be read from the
    // QProcess here.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    bool started = false;
    // An empty program is not tried at all and takes the "not started" path below.
    if (!Program.isEmpty()) {
        process.setProgram(Program);
        process.setArguments(Args);
        process.start();
        started = process.waitForStarted();
    }
    // Three outcomes follow: not started, still running at the time-out, or finished. QProcess
    // takes -1 as "wait without limit", so a TimeoutMs of 0 or less is turned into -1; passed on
    // as it is, 0 would mean no waiting at all.
    if (!started) {
        message = QStringLiteral("An error ocurred whilst attempting to run another process.\n\nThe name of the "
                                 "program to execute is...\n\n%1")
                      .arg(Shown);
    } else if (!process.waitForFinished(TimeoutMs > 0 ? TimeoutMs : -1)) {
        message = QStringLiteral("Whilst running the program...\n\n%1\n\nthe system detected that the program has "
                                 "not terminated as expected or over the allowed time limit.\n\nThe system will now "
                                 "attempt to terminate the program forcefully.")
                      .arg(Shown);
        // kill() does not wait for the end, so a second wait lets the child go before the QProcess
        // is destroyed. That wait has Qt's default limit of 30 seconds.
        process.kill();
        process.waitForFinished();
        result = STILL_ACTIVE;
    } else {
        result = quint32(process.exitCode());
    }
    // Shown once the child has been dealt with, so an open message box cannot hold up the kill.
    if (!message.isEmpty())
        VekMessage::ShowMessageBox(QStringLiteral("Global.WinExecAndWait32()"), QStringLiteral("Error"), message,
                                   VekMessage::mkError, VekMessage::taCenter);
    return result;
}

} // namespace

quint32 WinExecAndWait32(const QString &CommandLine, int TimeoutMs, bool NewConsole)
{
    Q_UNUSED(NewConsole) // a console window has no meaning here; the child shares ours
    QStringList args = QProcess::splitCommand(CommandLine);
    // The first part is the program and the rest its arguments: prog "a b" c gives prog with the
    // two arguments a b and c. An empty command line gives an empty program, which RunAndWait
    // reports as not started.
    const QString program = args.isEmpty() ? QString() : args.takeFirst();
    return RunAndWait(program, args, CommandLine, TimeoutMs);
}

quint32 WinExecAndWait32(const QString &Program, const QStringList &Args, int TimeoutMs, bool NewConsole)
{
    Q_UNUSED(NewConsole)
    return RunAndWait(Program, Args, Program, TimeoutMs);
}

QSize ScreenSize()
{
    // A function entered in the registry wins over the real screen; an empty one counts as none.
    if (Registry::Entry<TScreenSize>())
        return Registry::Entry<TScreenSize>()();
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen the size falls back to 1024 by 768, so callers get a usable size
    // either way.
    return screen ? screen->size() : QSize(1024, 768);
}

bool CreateUniqueDataBaseID()
{
    try {
        // Opened live because rows are appended and edited through it, and with errors raised so
        // that a failed open ends in the catch below.
        const auto query =
            dbUtil::OpenQuery(kDBIDSQL + dbUtil::Quote(QStringLiteral("DBID")), dbUtil::ooLive | dbUtil::ooReRaise);
        if (query->IsEmpty()) {
            query->Append();
            query->FieldByName(QStringLiteral("Domain"))->SetAsString(QStringLiteral("DBID"));
            query->FieldByName(QStringLiteral("Value1"))->SetAsString(NewDBID());
            query->Post();
            return true;
        }
        // Unreadable identities are replaced before duplicates are removed, so the first row, the
        // one that is kept, holds a valid value by then.
        for (query->First(); !query->Eof(); query->Next()) {
            double value = 0;
            if (!TryReadDBID(query->FieldByName(QStringLiteral("Value1"))->AsString(), value)) {
                query->Edit();
                query->FieldByName(QStringLiteral("Domain"))->SetAsString(QStringLiteral("DBID"));
                query->FieldByName(QStringLiteral("Value1"))->SetAsString(NewDBID());
                query->Post();
            }
        }
        if (query->RecordCount() > 1) {
            // The first row's identity survives; the others go (logged like every delete).
            query->First();
            // The kept row is renamed so that the delete by domain passes it by. With three DBID
            // rows, the first becomes DBID1st, the delete takes the other two, and the update
            // gives the first its name back.
            query->Edit();
            query->FieldByName(QStringLiteral("Domain"))->SetAsString(QStringLiteral("DBID1st"));
            query->Post();
            // The live query is closed before the statements below change the same table.
            query->Close();
            dbUtil::DeleteWhere(QStringLiteral("Config"),
                                QStringLiteral("[domain] = ") + dbUtil::Quote(QStringLiteral("DBID")));
            dbUtil::ExecSQL(QStringLiteral("UPDATE Config SET [Domain] = ") + dbUtil::Quote(QStringLiteral("DBID")) +
                            QStringLiteral(" WHERE [Domain] = ") + dbUtil::Quote(QStringLiteral("DBID1st")));
        }
        return true;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.CreateUniqueDataBaseID()"));
        return false;
    }
}

QString GetUniqueDataBaseID()
{
    try {
        const auto query = dbUtil::OpenQuery(kDBIDSQL + dbUtil::Quote(QStringLiteral("DBID")), dbUtil::ooReRaise);
        if (query->IsEmpty())
            return QString();
        const QString text = query->FieldByName(QStringLiteral("Value1"))->AsString();
        double value = 0;
        // The text is returned as stored, with its own decimal sign; the parsed number serves just
        // to check it.
        return TryReadDBID(text, value) ? text : QString();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Global.GetUniqueDataBaseID()"));
        return QString();
    }
}

} // namespace Global
