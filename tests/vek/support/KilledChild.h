#pragma once
// Work cut short by SIGKILL, as a crash would stop it: Work runs in a forked child killed after DelayMicros (0:
// never). The parent then reads the database file with a connection of its own, which also rolls back what the
// killed child left in its journal.

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <sqlite3.h>

#include <csignal>
#include <functional>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace KilledChild {

inline void KillSelf(int)
{
    ::kill(::getpid(), SIGKILL);
}

// The child's wait status: exit 0 when Work ran to its end, exit 2 when it threw, SIGKILL when cut short.
inline int RunKilledAfterStatus(long DelayMicros, const std::function<void()> &Work)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (DelayMicros > 0) {
            std::signal(SIGALRM, KillSelf);
            itimerval timer{};
            timer.it_value.tv_sec = DelayMicros / 1000000;
            timer.it_value.tv_usec = DelayMicros % 1000000;
            setitimer(ITIMER_REAL, &timer, nullptr);
        }
        try {
            Work();
        } catch (...) {
            ::_exit(2);
        }
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

// True when Work ran to its end.
inline bool RunKilledAfter(long DelayMicros, const std::function<void()> &Work)
{
    const int status = RunKilledAfterStatus(DelayMicros, Work);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The first column of the first row of SQL on File (-1 when none); Also runs after the read when given.
inline long long Read(const QString &File, const char *SQL, const char *Also = nullptr)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt *statement = nullptr;
    long long value = -1;
    if (sqlite3_prepare_v2(db, SQL, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        value = sqlite3_column_int64(statement, 0);
    sqlite3_finalize(statement);
    if (Also)
        sqlite3_exec(db, Also, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return value;
}

// A copy of a database file beside it, put back before each run.
class TSavedFile {
public:
    explicit TSavedFile(const QString &File) : m_file(File), m_copy(File + QStringLiteral(".old"))
    {
        QFile::remove(m_copy);
        Saved = QFile::copy(m_file, m_copy);
    }
    void Restore() const
    {
        QFile::remove(m_file);
        QFile::copy(m_copy, m_file);
    }
    bool Saved = false;

private:
    QString m_file;
    QString m_copy;
};

// The shortest of Tries whole runs of Work, each from the saved file, in microseconds (-1 when a run did not end
// well): kill points spread over it stay inside the work even when the machine was busy during one of the runs. The
// file is left as the last run left it.
inline long QuickestRun(const TSavedFile &Saved, const std::function<void()> &Work, int Tries = 3)
{
    long quickest = -1;
    for (int i = 0; i < Tries; ++i) {
        Saved.Restore();
        QElapsedTimer clock;
        clock.start();
        if (!RunKilledAfter(0, Work))
            return -1;
        const long span = long(clock.nsecsElapsed() / 1000);
        if (quickest < 0 || span < quickest)
            quickest = span;
    }
    return quickest;
}

} // namespace KilledChild
