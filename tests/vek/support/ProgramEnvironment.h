#pragma once
// The environment of a scripted run of the program itself: its settings and folders under the given home folder
// only, offscreen (or on the display VEK_TEST_DISPLAY names), answers from the script, and the main window closed again once it is up.

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <cstring>
#include <functional>

// The offscreen platform's screen as a person's desktop has it (1920 by 1080): its default (800 by 800) leaves
// parts of the larger windows off the screen, where no pointer reaches them.
inline QString OffscreenPlatform()
{
    // Made whole under another name and renamed into place: two runs started side by side (two threads of one
    // test, or two tests) must never hand a program the file half written, on which the platform aborts.
    const QString file = QDir::temp().filePath(QStringLiteral("vek-offscreen-screen.json"));
    if (QSaveFile config(file); !QFileInfo::exists(file) && config.open(QIODevice::WriteOnly)) {
        config.write(R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": 1920, "height": 1080, )"
                     R"("logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.commit();
    }
    return QStringLiteral("offscreen:configfile=") + file;
}

inline QProcessEnvironment ProgramEnvironment(const QString &Home, const QString &Answers)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_DOCUMENTS_DIR", "VEK_REGISTRY_DIR"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), Home);
    // VEK_TEST_DISPLAY names an X display (with a window manager) the program runs on instead, for the layout check
    // against the screen as drawn (scripts/screen-check).
    if (const QString display = qEnvironmentVariable("VEK_TEST_DISPLAY"); !display.isEmpty()) {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
    } else {
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), OffscreenPlatform());
    }
    env.insert(QStringLiteral("VEK_SCRIPTED_ANSWERS"), Answers);
    env.insert(QStringLiteral("VEK_EXIT_WHEN_SHOWN"), QStringLiteral("1"));
    return env;
}

// A stand-in for a program: a shell script of Body at File that its owner may run; its path.
inline QString WriteStandIn(const QString &File, const QByteArray &Body)
{
    QFile script(File);
    if (script.open(QIODevice::WriteOnly))
        script.write("#!/bin/sh\n" + Body + '\n');
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return File;
}

// A run of the program just started, and what tells once it has ended whether it died: the signal that ended it,
// or a core file it left where the kernel writes them.
class TStartedProgram {
public:
    explicit TStartedProgram(const QProcess &Process)
        : FPid(Process.processId()), FStarted(QDateTime::currentDateTime().addSecs(-1)),
          FFolder(Process.workingDirectory().isEmpty() ? QDir::currentPath() : Process.workingDirectory())
    {
    }

    // Why the ended run failed whatever its test asks of it ("died of SIGSEGV (Segmentation fault)", "left the core
    // file ..."); empty when it ended by itself.
    QString Death(const QProcess &Process) const
    {
        if (Process.exitStatus() == QProcess::CrashExit) {
            // Ended by a signal, the exit code holds its number.
            const int signal = Process.exitCode();
            const char *abbreviation = ::sigabbrev_np(signal);
            return QStringLiteral("the program died of %1 (%2)")
                .arg(abbreviation ? QStringLiteral("SIG") + QString::fromLatin1(abbreviation)
                                  : QStringLiteral("signal %1").arg(signal),
                     QString::fromLocal8Bit(::strsignal(signal)));
        }
        if (const QString core = CoreLeft(); !core.isEmpty())
            return QStringLiteral("the program left the core file ") + core;
        return QString();
    }

private:
    // A core file of this run, as the kernel's core pattern names it (a file name, relative to the run's working
    // folder); empty when there is none or cores go to a program ("|...").
    QString CoreLeft() const
    {
        QFile patternFile(QStringLiteral("/proc/sys/kernel/core_pattern"));
        if (!patternFile.open(QIODevice::ReadOnly))
            return QString();
        const QString pattern = QString::fromLocal8Bit(patternFile.readAll()).trimmed();
        if (pattern.isEmpty() || pattern.startsWith(u'|'))
            return QString();
        // The folder part is taken as it stands; the file name's fields become what they match.
        const qsizetype slash = pattern.lastIndexOf(u'/');
        const QDir folder(slash < 0 ? FFolder : QDir(FFolder).absoluteFilePath(pattern.left(slash + 1)));
        const QString file = pattern.mid(slash + 1);
        QString expression;
        for (qsizetype i = 0; i < file.size(); ++i) {
            if (file[i] != u'%' || i + 1 == file.size()) {
                expression += QRegularExpression::escape(QString(file[i]));
                continue;
            }
            const QChar field = file[++i];
            expression += field == u'p' || field == u'P' ? QString::number(FPid)
                          : field == u'%'                 ? QStringLiteral("%")
                                                          : QStringLiteral(".*");
        }
        // Without a %p the kernel may add ".pid" (core_uses_pid).
        if (!pattern.contains(QStringLiteral("%p")))
            expression += QStringLiteral("(\\.%1)?").arg(FPid);
        const QRegularExpression name(QRegularExpression::anchoredPattern(expression));
        for (const QFileInfo &found : folder.entryInfoList(QDir::Files))
            if (name.match(found.fileName()).hasMatch() && found.lastModified() >= FStarted)
                return found.absoluteFilePath();
        return QString();
    }

    qint64 FPid;
    QDateTime FStarted;
    QString FFolder;
};

// The lines of a run's transcript that begin with Prefix ("Trap:", "Dialog: ", ...).
inline QStringList Matching(const QStringList &Lines, const QString &Prefix)
{
    QStringList found;
    for (const QString &line : Lines)
        if (line.startsWith(Prefix))
            found << line;
    return found;
}

// The folder of the built program Program copied under Target: its files (not the build's libraries and cmake
// files) and its template folder's tree, less the sub-folders named in LeftOut; the path of its program.
inline QString CopyProgramFiles(const QString &Program, const QString &Target, const QStringList &LeftOut = {})
{
    const QFileInfo program(Program);
    const std::function<void(const QDir &, const QString &)> copy = [](const QDir &From, const QString &To) {
        QDir().mkpath(To);
        for (const QFileInfo &f : From.entryInfoList(QDir::Files))
            if (!f.fileName().endsWith(QLatin1String(".a")) && !f.fileName().startsWith(QLatin1String("cmake")))
                QFile::copy(f.absoluteFilePath(), To + QLatin1Char('/') + f.fileName());
    };
    copy(program.dir(), Target);
    const std::function<void(const QString &, const QString &)> tree = [&tree, &copy, &LeftOut](const QString &From,
                                                                                               const QString &To) {
        copy(QDir(From), To);
        for (const QFileInfo &d : QDir(From).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (!LeftOut.contains(d.fileName()))
                tree(d.absoluteFilePath(), To + QLatin1Char('/') + d.fileName());
    };
    tree(program.dir().filePath(QStringLiteral("Template")), Target + QStringLiteral("/Template"));
    return Target + QLatin1Char('/') + program.fileName();
}
