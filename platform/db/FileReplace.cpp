#include "platform/db/FileReplace.h"

#include "platform/db/Engine.h"
#include "platform/rtl/TextFiles.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DBFiles {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

bool Exists(const QString& path) {
  struct stat st {};
  return ::lstat(Native(path).constData(), &st) == 0;
}

QString ErrorText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

void Hook(TReplaceStep step) {
  if (ReplaceHook()) ReplaceHook()(step);
}

// A new file with a unique name in Folder (owner access until its mode is set); its descriptor, or -1 with errno.
int MakeUniqueFile(const QString& near, QString& name) {
  QByteArray pattern = Native(near + QStringLiteral(".vekcopy-XXXXXX"));
  const int fd = ::mkstemp(pattern.data());
  if (fd >= 0) name = QFile::decodeName(pattern);
  return fd;
}

// Copies every byte of Source into fd and flushes it; 0 or errno.
int CopyBytes(const QString& source, int fd) {
  const int in = ::open(Native(source).constData(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  char buffer[1 << 16];
  int error = 0;
  for (;;) {
    const ssize_t got = ::read(in, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (got == 0) break;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(fd, buffer + done, size_t(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      done += put;
    }
    if (error) break;
  }
  ::close(in);
  if (!error && ::fsync(fd) != 0) error = errno;
  return error;
}

// Opens the file apart from the program's connection; "ok" from the integrity check and every required table
// present, else the reason.
QString Prove(const QString& file, const QStringList& required) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(Native(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    const QString why = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return why;
  }
  QString why;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) != SQLITE_OK) {
    why = QString::fromUtf8(sqlite3_errmsg(db));
  } else {
    const int step = sqlite3_step(st);
    if (step != SQLITE_ROW)
      why = QString::fromUtf8(sqlite3_errmsg(db));
    else if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != QLatin1String("ok"))
      why = QStringLiteral("The copy fails its integrity check: ") +
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  for (const QString& table : required) {
    if (!why.isEmpty()) break;
    st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", -1,
                           &st, nullptr) != SQLITE_OK) {
      why = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
      const QByteArray name = table.toUtf8();
      sqlite3_bind_text(st, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
      if (sqlite3_step(st) != SQLITE_ROW) why = QStringLiteral("The copy lacks the table ") + table;
    }
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return why;
}

// A rollback journal left by a writer that died is rolled back by the first reader: open the target once, read.
QString ResolveHotJournal(const QString& target) {
  const QString journal = target + QStringLiteral("-journal");
  if (!Exists(journal) || !Exists(target)) return {};
  sqlite3* db = nullptr;
  QString why;
  if (sqlite3_open_v2(Native(target).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
    why = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_close(db);
  if (why.isEmpty() && Exists(journal)) why = QStringLiteral("The journal beside the file could not be rolled back");
  return why;
}

}  // namespace

TReplaceHook& ReplaceHook() {
  static TReplaceHook hook;
  return hook;
}

TReplaceResult ReplaceDatabaseFile(const QString& Source, const QString& Target, const QStringList& RequiredTables) {
  TReplaceResult result;
  const auto fail = [&](int error, const QString& message) {
    result.ErrorCode = error;
    result.Message = message;
    return result;
  };
  if (TEngine::Running()) TEngine::Instance().DetachFile(Target);
  if (TEngine::IsDatabaseFileInUse(Target))
    return fail(0, QStringLiteral("The file is in use by another program"));
  if (const QString why = ResolveHotJournal(Target); !why.isEmpty()) return fail(0, why);

  QString copy;
  const int fd = MakeUniqueFile(Target, copy);
  if (fd < 0) return fail(errno, ErrorText(errno));
  struct stat old {};
  int error = 0;
  if (::stat(Native(Target).constData(), &old) == 0) {
    if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
  } else if (::fchmod(fd, 0666 & ~[] { const mode_t m = ::umask(0); ::umask(m); return m; }()) != 0) {
    error = errno;
  }
  if (!error) error = CopyBytes(Source, fd);
  ::close(fd);
  if (error) {
    ::unlink(Native(copy).constData());
    return fail(error, ErrorText(error));
  }
  Hook(TReplaceStep::CopyWritten);
  if (const QString why = Prove(copy, RequiredTables); !why.isEmpty()) {
    ::unlink(Native(copy).constData());
    return fail(0, why);
  }
  // The old file keeps a second name, so the rename below replaces the target in one step.
  if (Exists(Target)) {
    QString kept;
    const int keptFd = MakeUniqueFile(Target + QStringLiteral(".old"), kept);
    if (keptFd >= 0) {
      ::close(keptFd);
      ::unlink(Native(kept).constData());
    }
    if (keptFd < 0 || ::link(Native(Target).constData(), Native(kept).constData()) != 0) {
      const int e = errno;
      ::unlink(Native(copy).constData());
      return fail(e, ErrorText(e));
    }
    result.KeptOld = kept;
  }
  Hook(TReplaceStep::BeforeRename);
  if (const int e = TextFiles::PutFileInPlace(copy, Target); e != 0) {
    ::unlink(Native(copy).constData());
    if (!result.KeptOld.isEmpty()) ::unlink(Native(result.KeptOld).constData());
    result.KeptOld.clear();
    return fail(e, ErrorText(e));
  }
  Hook(TReplaceStep::AfterRename);
  result.Ok = true;
  return result;
}

int FinishReplacement(const TReplaceResult& Result, const QString& Target, bool PutOldBack) {
  if (Result.KeptOld.isEmpty()) return 0;
  if (PutOldBack) {
    if (TEngine::Running()) TEngine::Instance().DetachFile(Target);
    return TextFiles::PutFileInPlace(Result.KeptOld, Target);
  }
  return ::unlink(Native(Result.KeptOld).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

int CopyDatabaseFile(const QString& Source, const QString& Dest, QString* Message) {
  const auto fail = [&](int error, const QString& why) {
    if (Message) *Message = why;
    return error;
  };
  if (!QFileInfo::exists(Source)) return fail(ENOENT, ErrorText(ENOENT));
  QString part;
  const int fd = MakeUniqueFile(Dest, part);
  if (fd < 0) return fail(errno, ErrorText(errno));
  ::close(fd);
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  QString why;
  if (sqlite3_open_v2(Native(Source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    why = QString::fromUtf8(sqlite3_errmsg(from));
  else if (sqlite3_open_v2(Native(part).constData(), &to, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    why = QString::fromUtf8(sqlite3_errmsg(to));
  else {
    sqlite3_busy_timeout(from, 5000);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
      why = QString::fromUtf8(sqlite3_errmsg(to));
    } else {
      // All pages in one step: a writer of the source between steps would make the backup start again.
      int rc = SQLITE_OK;
      do {
        rc = sqlite3_backup_step(backup, -1);
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) sqlite3_sleep(20);
      } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
      sqlite3_backup_finish(backup);
      if (rc != SQLITE_DONE) why = QString::fromUtf8(sqlite3_errstr(rc));
    }
  }
  sqlite3_close(from);
  sqlite3_close(to);
  if (!why.isEmpty()) {
    ::unlink(Native(part).constData());
    return fail(EIO, why);
  }
  if (const int e = TextFiles::PutFileInPlace(part, Dest); e != 0) {
    ::unlink(Native(part).constData());
    return fail(e, ErrorText(e));
  }
  return 0;
}

}  // namespace DBFiles
