/*
 * Creates a local user group with groupadd for the install script. The exported entry reads the
 * server and group names from the script's variables and passes them to the creation routine,
 * which checks in turn that the server is this computer, that the name is valid and that the group
 * is still missing, and runs groupadd last. Failures are shown as warnings and come back as false
 * or -1. The lookup and the program run go through a replaceable runner held for the whole
 * process.
 */
#include "lib/vekutil/UserGroup.h"

#include "lib/vekutil/InstallSupport.h"

#include <QProcess>
#include <QRegularExpression>

#include <grp.h>
#include <unistd.h>

using InstallSupport::ShowInstallWarning;

namespace UserGroup {

namespace {

// groupadd: the group name is not unique.
constexpr int kGroupExists = 9;

// Gives the exit code, or -1 with Error filled when the program did not start or did not end
// normally.
int RunProgram(const QString &Program, const QStringList &Arguments, QString &Error)
{
    QProcess process;
    process.start(Program, Arguments);
    if (!process.waitForStarted()) {
        Error = process.errorString();
        return -1;
    }
    process.waitForFinished(-1);
    Error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    if (process.exitStatus() != QProcess::NormalExit) {
        if (Error.isEmpty())
            Error = process.errorString();
        return -1;
    }
    return process.exitCode();
}

bool SystemGroupExists(const QString &Group)
{
    return ::getgrnam(Group.toLocal8Bit().constData()) != nullptr;
}

TGroupRunner &Runner()
{
    static TGroupRunner runner;
    return runner;
}

QString HostName()
{
    // The zeroed array and the length of one less keep a terminating zero, even if a long name is
    // cut.
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QString();
    return QString::fromLocal8Bit(name);
}

bool IsThisComputer(const QString &Server)
{
    QString name = Server.trimmed();
    // Leading backslashes go first, so "\\HOST" is compared as "HOST".
    while (name.startsWith(QLatin1Char('\\')))
        name.remove(0, 1);
    return name.isEmpty() || name == QLatin1String(".")
           || name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0
           || name.compare(HostName(), Qt::CaseInsensitive) == 0;
}

QString Failure(const QString &Server, const QString &Group, const QString &Message)
{
    return QStringLiteral("Error Creating \"") + Server + QLatin1Char('\\') + Group + QStringLiteral("\" .. ")
           + Message;
}

} // namespace

void SetGroupRunner(TGroupRunner R)
{
    Runner() = std::move(R);
}

bool IsValidGroupName(const QString &Name)
{
    // One leading character plus up to 31 more gives the limit of 32. A leading '-' would be read
    // by groupadd as an option.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9._][A-Za-z0-9._-]{0,31}$"));
    return pattern.match(Name).hasMatch();
}

bool CreateLocalGroup(const QString &Server, const QString &Group)
{
    if (!IsThisComputer(Server)) {
        ShowInstallWarning(Failure(Server, Group,
                                   QStringLiteral("Groups can only be created on this computer on this system.")));
        return false;
    }
    if (!IsValidGroupName(Group)) {
        ShowInstallWarning(Failure(Server, Group, QStringLiteral("The group name is not valid.")) +
                           QStringLiteral(" Code=0"));
        return false;
    }
    // Each member of the runner falls back on its own, so a fake may replace just one.
    const auto exists = Runner().GroupExists ? Runner().GroupExists : SystemGroupExists;
    if (exists(Group))
        return true;
    QString error;
    const int code = Runner().Run ? Runner().Run(QStringLiteral("groupadd"), {Group}, error)
                                  : RunProgram(QStringLiteral("groupadd"), {Group}, error);
    // The group may appear between the lookup and the run; the "not unique" code therefore counts
    // as success.
    if (code == 0 || code == kGroupExists)
        return true;
    // A negative code is no exit code of groupadd, so the message leaves out "Code=".
    if (code < 0) {
        ShowInstallWarning(Failure(Server, Group, error));
        return false;
    }
    ShowInstallWarning(Failure(Server, Group, error) + QStringLiteral(" Code=") + QString::number(code));
    return false;
}

int CreateUserGroup(const TInstallVarBlock *Block)
{
    try {
        const QString server = InstallVars::GetInstallVar(Block, QStringLiteral("NT_SERVER"));
        const QString group = InstallVars::GetInstallVar(Block, QStringLiteral("NT_GROUPNAME"));
        return CreateLocalGroup(server, group) ? 0 : -1;
    } catch (const std::exception &e) {
        ShowInstallWarning(QStringLiteral("CreateUserGroup Error: ") + QString::fromUtf8(e.what()));
        return -1;
    }
}

} // namespace UserGroup
