/*
 * Replaces database files by building a checked copy beside the target, giving the old file a
 * second name through a hard link and then moving the copy over the target. A single file goes
 * through ReplaceDatabaseFile and then FinishReplacement, which drops the old file or puts it
 * back. A set goes through ReplaceDatabaseFiles and then FinishReplacements, and its JSON journal
 * tells RecoverReplacements after a kill whether to go back to the old files or on to the new
 * ones. CopyDatabaseFile stands apart: it copies through SQLite's backup interface and moves the
 * result into place.
 */
#include "platform/db/FileReplace.h"

#include "platform/db/Engine.h"
#include "platform/rtl/TextFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace DBFiles {

namespace {

QByteArray Native(const QString& path) { return QFile::encodeName(path); }

// lstat does not follow a symbolic link, so a dangling link counts as existing and its name is not
// taken for a free one.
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
  // mkstemp overwrites the six X in this buffer with the name it chose, so the name is decoded
  // from the buffer afterwards. The file lies in the folder of its target because neither a rename
  // nor a hard link can cross file systems.
  QByteArray pattern = Native(near + QStringLiteral(".vekcopy-XXXXXX"));
  const int fd = ::mkstemp(pattern.data());
  if (fd >= 0) name = QFile::decodeName(pattern);
  return fd;
}

// A name beside Near that no file has yet ("<near>.vekcopy-XXXXXX"); nothing is made, so a kill leaves nothing.
QString UnusedName(const QString& near) {
  // The 62 characters match the bound of the random draw below. The name is not reserved by this:
  // the later exclusive open, or link, is what settles whether it is still free.
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  for (;;) {
    QString name = near + QStringLiteral(".vekcopy-");
    for (int i = 0; i < 6; ++i) name += QLatin1Char(letters[QRandomGenerator::system()->bounded(62)]);
    if (!Exists(name)) return name;
  }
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
    // write may take fewer bytes than offered: with 65536 read and 40000 written, the next round
    // offers the remaining 25536 from buffer + 40000.
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = ::write(fd, buffer + done, size_t(got - done));
      if (put < 0) {
        if (errno == EINTR) continue;
        error = errno;
        break;
      }
      done += put;
    }
    // The break inside the write loop leaves that loop alone, so the error has to end the outer
    // one here.
    if (error) break;
  }
  ::close(in);
  // The copy is flushed before it may be renamed over the target, otherwise a power loss could
  // leave the target's name on a file whose bytes never reached the disk.
  if (!error && ::fsync(fd) != 0) error = errno;
  return error;
}

// Opens the file apart from the program's connection; "ok" from the integrity check and every required table
// present, else the reason.
QString Prove(const QString& file, const QStringList& required) {
  sqlite3* db = nullptr;
  // SQLite normally hands back a handle even when opening fails. It carries the message and still
  // has to be closed.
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
    // An intact database gives a single row "ok"; otherwise the rows are findings, and the first
    // of them is enough for the reason.
    const int step = sqlite3_step(st);
    if (step != SQLITE_ROW)
      why = QString::fromUtf8(sqlite3_errmsg(db));
    else if (QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) != QLatin1String("ok"))
      why = QStringLiteral("The copy fails its integrity check: ") +
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
  }
  sqlite3_finalize(st);
  for (const QString& table : required) {
    // The first reason found is the one returned, so a failed integrity check also skips the table
    // lookups.
    if (!why.isEmpty()) break;
    st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE", -1,
                           &st, nullptr) != SQLITE_OK) {
      why = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
      const QByteArray name = table.toUtf8();
      // The bytes are copied by SQLite (SQLITE_TRANSIENT) because name goes out of scope before
      // the statement is finalized.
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
  // Opening alone reads nothing; the query makes SQLite look at the file and its journal. The
  // handle must be writable, since rolling back writes the old pages into the file.
  if (sqlite3_open_v2(Native(target).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK)
    why = QString::fromUtf8(sqlite3_errmsg(db));
  sqlite3_close(db);
  // A journal that is still there after a successful read stops the replacement: left beside the
  // new file, it could be taken for that file's own.
  if (why.isEmpty() && Exists(journal)) why = QStringLiteral("The journal beside the file could not be rolled back");
  return why;
}

}  // namespace

// Returned by reference so that a caller can set it. While it is empty, Hook does nothing.
TReplaceHook& ReplaceHook() {
  static TReplaceHook hook;
  return hook;
}

TReplaceResult ReplaceDatabaseFile(const QString& Source, const QString& Target, const QStringList& RequiredTables) {
  TReplaceResult result;
  // An error code of 0 goes with a reason that is not an errno, such as a file in use or a copy
  // that fails its check; the message then tells what happened.
  const auto fail = [&](int error, const QString& message) {
    result.ErrorCode = error;
    result.Message = message;
    return result;
  };
  // The program's own attachment goes first, so that its connection does not keep the old file
  // open across the rename.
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
    // The mask keeps the permission bits and drops the file type: a mode of 0100640 gives 0640.
    // Without a target, the mode is what a newly created file would get, for example 0644 under a
    // umask of 022. The umask can be read only by setting it, hence the set and restore in the
    // lambda.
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
    // The file is made only to find a free name and is removed again, because link refuses a name
    // that exists.
    const int keptFd = MakeUniqueFile(Target + QStringLiteral(".old"), kept);
    if (keptFd >= 0) {
      ::close(keptFd);
      ::unlink(Native(kept).constData());
    }
    if (keptFd < 0 || ::link(Native(Target).constData(), Native(kept).constData()) != 0) {
      // errno is saved before the unlink below, which may change it.
      const int e = errno;
      ::unlink(Native(copy).constData());
      return fail(e, ErrorText(e));
    }
    // Set only once the link exists, so a non-empty KeptOld means there is an old file to drop or
    // put back.
    result.KeptOld = kept;
  }
  Hook(TReplaceStep::BeforeRename);
  // On failure the target has not been replaced, so the copy and the second name of the old file
  // are both removed and the result names no kept file.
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
  // Nothing was kept when the target did not exist before or the replacement failed, so there is
  // nothing to finish.
  if (Result.KeptOld.isEmpty()) return 0;
  if (PutOldBack) {
    if (TEngine::Running()) TEngine::Instance().DetachFile(Target);
    return TextFiles::PutFileInPlace(Result.KeptOld, Target);
  }
  // A kept file that is already gone counts as dropped, so calling this a second time is harmless.
  return ::unlink(Native(Result.KeptOld).constData()) == 0 || errno == ENOENT ? 0 : errno;
}

// ---- Sets

namespace {

// One target of a set with the names chosen for it. Staged is the new copy and Kept the second
// name of the old file. Kept is empty when the target did not exist, and Staged is emptied when
// its name turned out to belong to another file.
struct TSetEntry {
  QString Target, Staged, Kept;
  bool Existed = false;
};

// The state is the direction a recovery takes: "back" until the copies are proven and the old
// files linked, "forward" after that. A failed write is thrown, and the callers handle it.
void WriteJournal(const QString& journal, bool forward, const QList<TSetEntry>& entries) {
  QJsonArray items;
  for (const TSetEntry& e : entries)
    items.append(QJsonObject{{QStringLiteral("target"), e.Target},
                             {QStringLiteral("staged"), e.Staged},
                             {QStringLiteral("kept"), e.Kept},
                             {QStringLiteral("existed"), e.Existed}});
  const QJsonObject root{{QStringLiteral("state"), forward ? QStringLiteral("forward") : QStringLiteral("back")},
                         {QStringLiteral("items"), items}};
  TextFiles::WriteFileWhole(journal, QJsonDocument(root).toJson());
}

// False when there is no journal, or none that can be read (a journal is written whole or not at all).
bool ReadJournal(const QString& journal, bool& forward, QList<TSetEntry>& entries) {
  QFile file(journal);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
  // Text that is not valid JSON also ends here, since it parses to an empty object.
  if (root.isEmpty()) return false;
  // Any state other than "forward" reads as back, the direction that restores the old files.
  forward = root.value(QStringLiteral("state")).toString() == QLatin1String("forward");
  entries.clear();
  for (const QJsonValue& v : root.value(QStringLiteral("items")).toArray()) {
    const QJsonObject o = v.toObject();
    entries << TSetEntry{o.value(QStringLiteral("target")).toString(), o.value(QStringLiteral("staged")).toString(),
                         o.value(QStringLiteral("kept")).toString(), o.value(QStringLiteral("existed")).toBool()};
  }
  return true;
}

void RemoveJournal(const QString& journal) {
  ::unlink(Native(journal).constData());
  // Flushing the folder makes the removal itself last. Otherwise a power loss could bring the
  // journal back, and a later recovery would act on a set that was already finished.
  const int dir = ::open(Native(QFileInfo(journal).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

void Detach(const QString& target) {
  if (TEngine::Running()) TEngine::Instance().DetachFile(target);
}

// Every target back to its old file (one that did not exist removed), every copy gone. 0 or the first errno.
int RollBack(const QList<TSetEntry>& entries) {
  // One failure does not stop the loop: the remaining targets are still restored, and the first
  // error is the one reported.
  int error = 0;
  for (const TSetEntry& e : entries) {
    Detach(e.Target);
    if (!e.Staged.isEmpty()) ::unlink(Native(e.Staged).constData());
    if (e.Existed) {
      // A kept name that is still the target's own link leaves the target as it is.
      if (!e.Kept.isEmpty() && Exists(e.Kept)) {
        // The unlink that follows is needed because a rename between two links of the same file
        // does nothing and leaves both names. If the kept name does not exist, the target was not
        // replaced yet, as the links are made before the first rename.
        if (const int put = TextFiles::PutFileInPlace(e.Kept, e.Target); put != 0 && !error) error = put;
        ::unlink(Native(e.Kept).constData());
      }
    } else if (::unlink(Native(e.Target).constData()) != 0 && errno != ENOENT && !error) {
      // A target that is not there is already in the wanted state, so ENOENT is no error.
      error = errno;
    }
  }
  return error;
}

// Every copy still beside its target renamed over it, every kept old file dropped. 0 or the first errno.
int RollForward(const QList<TSetEntry>& entries) {
  int error = 0;
  // A copy that no longer exists under its staged name was already moved. After a kill between two
  // renames of a set A and B, A is skipped and B is moved now.
  for (const TSetEntry& e : entries)
    if (!e.Staged.isEmpty() && Exists(e.Staged)) {
      Detach(e.Target);
      if (const int put = TextFiles::PutFileInPlace(e.Staged, e.Target); put != 0 && !error) error = put;
    }
  // The old files are dropped in a second pass, after the moves have been tried for the whole set.
  for (const TSetEntry& e : entries)
    if (!e.Kept.isEmpty() && ::unlink(Native(e.Kept).constData()) != 0 && errno != ENOENT && !error) error = errno;
  return error;
}

}  // namespace

// Returns true when a journal was read and acted on, not that each step succeeded. It may be
// called with no journal present.
bool RecoverReplacements(const QString& Journal) {
  bool forward = false;
  QList<TSetEntry> entries;
  if (!ReadJournal(Journal, forward, entries)) {
    // A journal that cannot be read gives no names to work on, so it is just removed.
    if (Exists(Journal)) RemoveJournal(Journal);
    return false;
  }
  if (forward)
    RollForward(entries);
  else
    RollBack(entries);
  RemoveJournal(Journal);
  return true;
}

TSetResult ReplaceDatabaseFiles(const QString& Journal, const QList<TSetItem>& Items) {
  // An earlier set that was cut short is settled first: the new journal takes the same path, and
  // overwriting the old one would lose the names needed to finish that set.
  RecoverReplacements(Journal);
  TSetResult result;
  QList<TSetEntry> entries;
  bool journalled = false;
  const auto fail = [&](const QString& target, int error, const QString& message) {
    if (journalled) {
      // Whatever state the journal says, going back is right until every copy is in place.
      try {
        // The journal is turned to "back" before any file is touched. With "forward" still in it,
        // a kill during the rollback would make the next recovery move the remaining copies in and
        // leave a mix of old and new. If this write fails, the rollback is carried out all the
        // same.
        WriteJournal(Journal, false, entries);
      } catch (const std::exception&) {
      }
      RollBack(entries);
      RemoveJournal(Journal);
    }
    // Before the journal, only names were chosen: no file of them exists to remove.
    result.Target = target;
    result.ErrorCode = error;
    result.Message = message;
    return result;
  };
  // The whole set is examined before anything is made, so one target in use refuses the set
  // without a trace.
  for (const TSetItem& item : Items) {
    Detach(item.Target);
    if (TEngine::IsDatabaseFileInUse(item.Target))
      return fail(item.Target, 0, QStringLiteral("The file is in use by another program"));
    if (const QString why = ResolveHotJournal(item.Target); !why.isEmpty()) return fail(item.Target, 0, why);
  }
  // The names first, in the journal before any file of them is made: a kill from here on is undone at the next
  // start, and before it nothing is left beside the targets.
  QList<int> fds;
  const auto closeAll = [&] {
    for (int fd : fds) ::close(fd);
    fds.clear();
  };
  // For an existing a.db this picks names such as a.db.vekcopy-k3Xp9Q for the copy and
  // a.db.old.vekcopy-Zt70bM for the old file.
  for (const TSetItem& item : Items) {
    TSetEntry e;
    e.Target = item.Target;
    e.Existed = Exists(item.Target);
    e.Staged = UnusedName(item.Target);
    if (e.Existed) e.Kept = UnusedName(item.Target + QStringLiteral(".old"));
    entries << e;
  }
  try {
    WriteJournal(Journal, false, entries);
  } catch (const EInOutError& e) {
    return fail(QString(), e.ErrorCode, e.Message());
  }
  // From here on, fail also rolls back and removes the journal.
  journalled = true;
  Hook(TReplaceStep::JournalWritten);
  for (TSetEntry& e : entries) {
    // O_EXCL makes the open fail if the name was taken since it was chosen, even by a symbolic
    // link. The file is private to its owner until the target's mode is set below.
    const int fd = ::open(Native(e.Staged).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      const int error = errno;
      // A name another took meanwhile is not ours to remove.
      if (error == EEXIST) e.Staged.clear();
      closeAll();
      return fail(e.Target, error, ErrorText(error));
    }
    fds << fd;
  }
  for (qsizetype i = 0; i < Items.size(); ++i) {
    const TSetItem& item = Items[i];
    // Items, entries and fds run in parallel: the loops above add one entry for each item and one
    // descriptor for each entry, in the same order.
    const int fd = fds[i];
    struct stat old {};
    int error = 0;
    if (::stat(Native(item.Target).constData(), &old) == 0) {
      if (::fchmod(fd, old.st_mode & 07777) != 0) error = errno;
    } else if (::fchmod(fd, 0666 & ~[] { const mode_t m = ::umask(0); ::umask(m); return m; }()) != 0) {
      error = errno;
    }
    if (!error) error = CopyBytes(item.Source, fd);
    if (error) {
      closeAll();
      return fail(item.Target, error, ErrorText(error));
    }
    Hook(TReplaceStep::CopyWritten);
    // The copy is checked under its own name while the target is untouched, so a bad copy costs
    // nothing but its removal.
    if (const QString why = Prove(entries[i].Staged, item.RequiredTables); !why.isEmpty()) {
      closeAll();
      return fail(item.Target, 0, why);
    }
  }
  closeAll();
  // The old files get their second names before the journal says "forward" and before the first
  // rename, so a rollback can reach each of them.
  for (const TSetEntry& e : entries)
    if (e.Existed && ::link(Native(e.Target).constData(), Native(e.Kept).constData()) != 0) {
      const int error = errno;
      return fail(e.Target, error, ErrorText(error));
    }
  try {
    // The turning point of the set: a kill before this write ends with the old files, a kill after
    // it with the new ones. An error that this run sees itself still goes back, through fail.
    WriteJournal(Journal, true, entries);
  } catch (const EInOutError& e) {
    return fail(QString(), e.ErrorCode, e.Message());
  }
  Hook(TReplaceStep::BeforeRename);
  for (const TSetEntry& e : entries) {
    Detach(e.Target);
    if (const int error = TextFiles::PutFileInPlace(e.Staged, e.Target); error != 0)
      return fail(e.Target, error, ErrorText(error));
    Hook(TReplaceStep::AfterRename);
  }
  // The journal stays, in state "forward", with the old files still under their kept names.
  // FinishReplacements has to follow; if it does not, the next recovery moves nothing more and
  // drops the old files.
  result.Ok = true;
  return result;
}

int FinishReplacements(const QString& Journal, bool PutOldBack) {
  bool forward = false;
  QList<TSetEntry> entries;
  // Without a readable journal there is no set to finish, which counts as success.
  if (!ReadJournal(Journal, forward, entries)) return 0;
  int error = 0;
  if (PutOldBack) {
    try {
      // The direction is recorded before the first file is put back. After a kill halfway, a
      // journal still saying "forward" would drop the kept files that were not yet restored.
      WriteJournal(Journal, false, entries);
    } catch (const EInOutError& e) {
      // A failure that carries no code becomes EIO, since 0 would tell the caller that all went
      // well.
      return e.ErrorCode ? e.ErrorCode : EIO;
    }
    error = RollBack(entries);
  } else {
    // After a successful replacement no staged copy is left, so this comes down to dropping the
    // kept old files.
    error = RollForward(entries);
  }
  RemoveJournal(Journal);
  return error;
}

int CopyDatabaseFile(const QString& Source, const QString& Dest, QString* Message) {
  const auto fail = [&](int error, const QString& why) {
    if (Message) *Message = why;
    return error;
  };
  if (!QFileInfo::exists(Source)) return fail(ENOENT, ErrorText(ENOENT));
  QString part;
  // The copy is built under a temporary name, so Dest keeps its former content until the copy is
  // complete. The descriptor is closed at once because SQLite opens the file by name, and it
  // accepts an empty file as an empty database.
  const int fd = MakeUniqueFile(Dest, part);
  if (fd < 0) return fail(errno, ErrorText(errno));
  ::close(fd);
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  QString why;
  bool full = false;
  if (sqlite3_open_v2(Native(Source).constData(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
    why = QString::fromUtf8(sqlite3_errmsg(from));
  else if (sqlite3_open_v2(Native(part).constData(), &to, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
    why = QString::fromUtf8(sqlite3_errmsg(to));
  else {
    // Waits up to five seconds for a lock on the source before a step reports it as busy.
    sqlite3_busy_timeout(from, 5000);
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (!backup) {
      // SQLite leaves the error of a backup that could not start on the destination handle, not on
      // the source.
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
      // The low byte is the primary result code, so extended variants of a full disk are
      // recognised too.
      full = (rc & 0xff) == SQLITE_FULL;
    }
  }
  // Both handles are closed before the file is moved or removed. Closing a null handle does
  // nothing, which covers a destination that was never opened.
  sqlite3_close(from);
  sqlite3_close(to);
  if (!why.isEmpty()) {
    ::unlink(Native(part).constData());
    // A full disk is the disk's own reason, told as every full disk is.
    return fail(full ? ENOSPC : EIO, why);
  }
  if (const int e = TextFiles::PutFileInPlace(part, Dest); e != 0) {
    ::unlink(Native(part).constData());
    return fail(e, ErrorText(e));
  }
  return 0;
}

}  // namespace DBFiles
