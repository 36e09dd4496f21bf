#pragma once
// A writer killed half-way, as a crash or a power cut would stop it: Write runs in a forked child whose files may
// not grow past Limit bytes, so the first write beyond it ends the child at once (SIGXFSZ). The parent then looks
// at what is left on disk. True when the child was killed that way. KillAtManyPoints does that over a writer's
// whole output.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <functional>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace TestSupport {

inline bool KilledWhileWriting(long Limit, const std::function<void()> &Write)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{rlim_t(Limit), rlim_t(Limit)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            Write();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return false;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ;
}

// What a writer killed at many points left: how many runs were killed, and what each left at the path.
struct TKillTally {
    int Killed = 0;
    int Old = 0;
    int New = 0;
    // Neither the old file nor the new: cut short, missing, or a mix.
    int Mixed = 0;
};

// Puts Old at Path, lets Write replace it once in this process to learn the new bytes, then kills Write at Points
// sizes spread over them (0 to just below the new file's size) in a forked child, Old put back before each. Files
// beside Path that a killed run left (temporary parts) are removed between runs.
inline TKillTally KillAtManyPoints(const QString &Path, const QByteArray &Old, const std::function<void()> &Write,
                                   int Points = 120)
{
    const QString folder = QFileInfo(Path).absolutePath(), name = QFileInfo(Path).fileName();
    const QStringList before = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    const auto putOld = [&] {
        for (const QString &file : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            if (!before.contains(file))
                QFile::remove(folder + QLatin1Char('/') + file);
        QFile::remove(Path);
        QFile f(Path);
        if (f.open(QIODevice::WriteOnly))
            f.write(Old);
    };
    const auto bytes = [&] {
        QFile f(Path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    };
    putOld();
    Write();
    const QByteArray fresh = bytes();
    TKillTally tally;
    for (int i = 0; i < Points; ++i) {
        putOld();
        if (KilledWhileWriting(long(qint64(fresh.size()) * i / Points), Write))
            ++tally.Killed;
        const QByteArray left = bytes();
        if (left == Old)
            ++tally.Old;
        else if (left == fresh)
            ++tally.New;
        else
            ++tally.Mixed;
    }
    putOld();
    return tally;
}

} // namespace TestSupport
