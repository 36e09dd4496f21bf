// A database file put in place of another: whole or not at all, whatever stops the process, with a hot journal of
// the old file resolved first, a damaged or short copy refused, and the old file put back on request; and a copy
// of a file another connection is writing holding its committed rows only; and a set of files put in place as one,
// completed or rolled back by the recovery after a kill.
#include "platform/db/FileReplace.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Lists compared as one text each, so a failure shows them readably.
#define EXPECT_ROWS(a, b) EXPECT_EQ((a).join(u'|').toStdString(), (b).join(u'|').toStdString())

void Exec(const QString& file, const QString& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error);
  EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// "ok" or the check's first answer, then the rows of T, one text each.
QStringList State(const QString& file) {
  QStringList out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {QStringLiteral("<cannot open>")};
  }
  for (const char* sql : {"PRAGMA integrity_check", "SELECT Name FROM T ORDER BY Id"}) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
      out << QString::fromUtf8(sqlite3_errmsg(db));
      continue;
    }
    while (sqlite3_step(st) == SQLITE_ROW) out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

// A file holding T with Rows rows named Prefix1.., large enough to span many pages.
QString MakeFile(const QString& path, const QString& prefix, int rows) {
  QFile::remove(path);
  QString sql = QStringLiteral("CREATE TABLE T (Id INTEGER PRIMARY KEY, Name TEXT, Pad TEXT); BEGIN;");
  for (int i = 1; i <= rows; ++i)
    sql += QStringLiteral("INSERT INTO T VALUES (") + QString::number(i) + QStringLiteral(", '") + prefix +
           QString::number(i) + QStringLiteral("', '") + QString(300, QChar('x')) + QStringLiteral("');");
  Exec(path, sql + QStringLiteral("COMMIT;"));
  return path;
}

QStringList Expected(const QString& prefix, int rows) {
  QStringList out{QStringLiteral("ok")};
  for (int i = 1; i <= rows; ++i) out << prefix + QString::number(i);
  return out;
}

QStringList Leftovers(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.vekcopy-*")}, QDir::Files);
}

TEST(ReplaceDatabaseFile, AProcessKilledAtAnyStepLeavesTheOldFileOrTheNewOneWhole) {
  QTemporaryDir dir;
  const QString source = MakeFile(dir.filePath("new.db"), QStringLiteral("new"), 400);
  const struct {
    DBFiles::TReplaceStep Step;
    bool NewInPlace;
  } cases[] = {{DBFiles::TReplaceStep::CopyWritten, false},
               {DBFiles::TReplaceStep::BeforeRename, false},
               {DBFiles::TReplaceStep::AfterRename, true}};
  for (const auto& c : cases) {
    const QString target = MakeFile(dir.filePath("target.db"), QStringLiteral("old"), 300);
    const pid_t child = ::fork();
    if (child == 0) {
      DBFiles::ReplaceHook() = [step = c.Step](DBFiles::TReplaceStep at) {
        if (at == step) ::kill(::getpid(), SIGKILL);
      };
      DBFiles::ReplaceDatabaseFile(source, target, {QStringLiteral("T")});
      ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << int(c.Step);
    EXPECT_ROWS(State(target), c.NewInPlace ? Expected(QStringLiteral("new"), 400) : Expected(QStringLiteral("old"), 300))
        << int(c.Step);
    for (const QString& left : QDir(dir.path()).entryList({QStringLiteral("target.db.*")}, QDir::Files))
      QFile::remove(dir.filePath(left));
  }
  // Run to its end, the kept old file goes once the caller is done with it.
  const QString target = MakeFile(dir.filePath("target.db"), QStringLiteral("old"), 300);
  const DBFiles::TReplaceResult done = DBFiles::ReplaceDatabaseFile(source, target, {QStringLiteral("T")});
  ASSERT_TRUE(done.Ok) << done.Message.toStdString();
  EXPECT_ROWS(State(done.KeptOld), Expected(QStringLiteral("old"), 300));
  EXPECT_EQ(DBFiles::FinishReplacement(done, target, false), 0);
  EXPECT_FALSE(QFile::exists(done.KeptOld));
  EXPECT_ROWS(State(target), Expected(QStringLiteral("new"), 400));
  EXPECT_ROWS(State(source), Expected(QStringLiteral("new"), 400));
  EXPECT_EQ(Leftovers(dir.path()), QStringList());
}

TEST(ReplaceDatabaseFile, AHotJournalOfTheOldFileIsRolledBackFirst) {
  QTemporaryDir dir;
  const QString source = MakeFile(dir.filePath("new.db"), QStringLiteral("new"), 50);
  const QString target = MakeFile(dir.filePath("target.db"), QStringLiteral("old"), 200);
  // A writer killed inside its transaction leaves the journal beside the file.
  const pid_t child = ::fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(target.toUtf8().constData(), &db);
    sqlite3_exec(db, "PRAGMA cache_size=1; BEGIN; UPDATE T SET Pad = hex(randomblob(400)); DELETE FROM T WHERE Id > 10;",
                 nullptr, nullptr, nullptr);
    ::kill(::getpid(), SIGKILL);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(QFile::exists(target + QStringLiteral("-journal")));
  const DBFiles::TReplaceResult done = DBFiles::ReplaceDatabaseFile(source, target, {QStringLiteral("T")});
  ASSERT_TRUE(done.Ok) << done.Message.toStdString();
  EXPECT_FALSE(QFile::exists(target + QStringLiteral("-journal")));
  // The kept old file is the rolled-back one, whole; the target exactly the new rows.
  EXPECT_ROWS(State(done.KeptOld), Expected(QStringLiteral("old"), 200));
  EXPECT_ROWS(State(target), Expected(QStringLiteral("new"), 50));
  // A switch that could not open the new file puts the old one back.
  EXPECT_EQ(DBFiles::FinishReplacement(done, target, true), 0);
  EXPECT_ROWS(State(target), Expected(QStringLiteral("old"), 200));
}

TEST(ReplaceDatabaseFile, ACopyThatFailsOrFailsItsChecksLeavesTheTargetAsItWas) {
  QTemporaryDir dir;
  const QString target = MakeFile(dir.filePath("target.db"), QStringLiteral("old"), 100);
  QFile t(target);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  const QByteArray before = t.readAll();
  t.close();
  const QString good = MakeFile(dir.filePath("good.db"), QStringLiteral("new"), 300);
  // A damaged file: a good one with its pages overwritten past the header.
  const QString damaged = dir.filePath("damaged.db");
  QFile::copy(good, damaged);
  {
    QFile d(damaged);
    ASSERT_TRUE(d.open(QIODevice::ReadWrite));
    d.seek(4096 * 3);
    d.write(QByteArray(4096 * 4, '\x5a'));
  }
  const QString notDatabase = dir.filePath("text.db");
  {
    QFile n(notDatabase);
    ASSERT_TRUE(n.open(QIODevice::WriteOnly));
    n.write(QByteArray(5000, 'z'));
  }
  const struct {
    QString Source;
    QStringList Required;
    int ErrorCode;
  } cases[] = {{damaged, {QStringLiteral("T")}, 0},
               {notDatabase, {}, 0},
               {good, {QStringLiteral("Formulae")}, 0},
               {dir.filePath("missing.db"), {}, ENOENT}};
  for (const auto& c : cases) {
    const DBFiles::TReplaceResult r = DBFiles::ReplaceDatabaseFile(c.Source, target, c.Required);
    EXPECT_FALSE(r.Ok) << c.Source.toStdString();
    EXPECT_EQ(r.ErrorCode, c.ErrorCode) << c.Source.toStdString() << " " << r.Message.toStdString();
    EXPECT_FALSE(r.Message.isEmpty());
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    EXPECT_EQ(t.readAll(), before) << c.Source.toStdString();
    t.close();
  }
  // A full disk, as a file size limit gives it: the operating system's error, nothing left behind.
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{64 * 1024, 64 * 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const DBFiles::TReplaceResult r = DBFiles::ReplaceDatabaseFile(good, target, {QStringLiteral("T")});
    ::_exit(r.Ok ? 100 : r.ErrorCode);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), EFBIG);
  ASSERT_TRUE(t.open(QIODevice::ReadOnly));
  EXPECT_EQ(t.readAll(), before);
  t.close();
  EXPECT_EQ(Leftovers(dir.path()), QStringList());
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("target.db.old*")}, QDir::Files), QStringList());
}

TEST(CopyDatabaseFile, TheCopyHoldsTheCommittedRowsWhileAnotherConnectionWrites) {
  QTemporaryDir dir;
  const QString source = MakeFile(dir.filePath("live.db"), QStringLiteral("row"), 120);
  sqlite3* writer = nullptr;
  ASSERT_EQ(sqlite3_open(source.toUtf8().constData(), &writer), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(writer, "BEGIN; DELETE FROM T WHERE Id > 5; INSERT INTO T VALUES (999, 'uncommitted', '');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const QString copy = dir.filePath("copy.db");
  QString why;
  EXPECT_EQ(DBFiles::CopyDatabaseFile(source, copy, &why), 0) << why.toStdString();
  EXPECT_ROWS(State(copy), Expected(QStringLiteral("row"), 120));
  sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(writer);
  EXPECT_NE(DBFiles::CopyDatabaseFile(dir.filePath("none.db"), copy, &why), 0);
  EXPECT_ROWS(State(copy), Expected(QStringLiteral("row"), 120));
  EXPECT_EQ(Leftovers(dir.path()), QStringList());
}

}  // namespace

namespace {

// Two files put in place as one: an existing target and one that does not exist yet.
TEST(ReplaceDatabaseFiles, KilledAtAnyStepTheRecoveryLeavesEveryTargetOldOrEveryOneNew) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("set.journal");
  const QString first = MakeFile(dir.filePath("first.new"), QStringLiteral("first"), 300);
  const QString second = MakeFile(dir.filePath("second.new"), QStringLiteral("second"), 200);
  const QString kept = dir.filePath("kept.db"), fresh = dir.filePath("fresh.db");
  const QList<DBFiles::TSetItem> items = {{first, kept, {QStringLiteral("T")}}, {second, fresh, {QStringLiteral("T")}}};
  const auto reset = [&] {
    for (const QString& left : QDir(dir.path()).entryList({QStringLiteral("kept.db*"), QStringLiteral("fresh.db*")}, QDir::Files))
      QFile::remove(dir.filePath(left));
    MakeFile(kept, QStringLiteral("old"), 100);
  };
  int old = 0, fresh_ = 0, steps = 0;
  for (int step = 1;; ++step) {
    reset();
    const pid_t child = ::fork();
    if (child == 0) {
      DBFiles::ReplaceHook() = [step, seen = 0](DBFiles::TReplaceStep) mutable {
        if (++seen == step) ::kill(::getpid(), SIGKILL);
      };
      ::_exit(DBFiles::ReplaceDatabaseFiles(journal, items).Ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status)) {
      EXPECT_EQ(WEXITSTATUS(status), 0);
      // Run to its end: the old file kept until the caller finishes, the journal with it.
      EXPECT_TRUE(QFile::exists(journal));
      EXPECT_EQ(DBFiles::FinishReplacements(journal, false), 0);
    } else {
      ++steps;
      EXPECT_TRUE(DBFiles::RecoverReplacements(journal));
    }
    EXPECT_FALSE(QFile::exists(journal));
    if (State(kept) == Expected(QStringLiteral("old"), 100) && !QFile::exists(fresh))
      ++old;
    else if (State(kept) == Expected(QStringLiteral("first"), 300) && State(fresh) == Expected(QStringLiteral("second"), 200))
      ++fresh_;
    else
      ADD_FAILURE() << "step " << step << ": " << State(kept).value(1).toStdString() << " / " << State(fresh).value(0).toStdString();
    EXPECT_EQ(Leftovers(dir.path()), QStringList()) << step;
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.old*")}, QDir::Files), QStringList()) << step;
    if (WIFEXITED(status)) break;
    ASSERT_LT(step, 20);
  }
  // The journal, two copies; the turn forward, two renames.
  EXPECT_EQ(steps, 6);
  EXPECT_EQ(old, 3);
  EXPECT_EQ(fresh_, 4);
  EXPECT_FALSE(DBFiles::RecoverReplacements(journal));
}

// A copy failing its check leaves every target as it was; a set put back after it went in place restores the old
// file and removes the target that did not exist before.
TEST(ReplaceDatabaseFiles, AFailedCopyOrAPutBackLeavesEveryTargetAsItWas) {
  QTemporaryDir dir;
  const QString journal = dir.filePath("set.journal");
  const QString first = MakeFile(dir.filePath("first.new"), QStringLiteral("first"), 30);
  const QString second = MakeFile(dir.filePath("second.new"), QStringLiteral("second"), 20);
  const QString kept = MakeFile(dir.filePath("kept.db"), QStringLiteral("old"), 10), fresh = dir.filePath("fresh.db");
  const DBFiles::TSetResult refused =
      DBFiles::ReplaceDatabaseFiles(journal, {{first, kept, {QStringLiteral("T")}}, {second, fresh, {QStringLiteral("Missing")}}});
  EXPECT_FALSE(refused.Ok);
  EXPECT_EQ(refused.Target, fresh);
  EXPECT_TRUE(refused.Message.contains(QStringLiteral("Missing"))) << refused.Message.toStdString();
  EXPECT_ROWS(State(kept), Expected(QStringLiteral("old"), 10));
  EXPECT_FALSE(QFile::exists(fresh));
  EXPECT_FALSE(QFile::exists(journal));
  EXPECT_EQ(Leftovers(dir.path()), QStringList());

  const DBFiles::TSetResult done =
      DBFiles::ReplaceDatabaseFiles(journal, {{first, kept, {QStringLiteral("T")}}, {second, fresh, {}}});
  ASSERT_TRUE(done.Ok) << done.Message.toStdString();
  EXPECT_ROWS(State(kept), Expected(QStringLiteral("first"), 30));
  EXPECT_ROWS(State(fresh), Expected(QStringLiteral("second"), 20));
  EXPECT_EQ(DBFiles::FinishReplacements(journal, true), 0);
  EXPECT_ROWS(State(kept), Expected(QStringLiteral("old"), 10));
  EXPECT_FALSE(QFile::exists(fresh));
  EXPECT_FALSE(QFile::exists(journal));
  EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.old*"), QStringLiteral("*.vekcopy-*")}, QDir::Files), QStringList());
}

}  // namespace
