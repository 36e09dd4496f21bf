// A writer process killed at random moments must leave a sound file holding whole transactions only.
#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

// Shared by both sides: the writer inserts this many rows between StartTransaction and Commit, and
// the reader counts a Txn with any other number of rows as torn.
constexpr int RowsPerTransaction = 5;
// Carries the database path to the child process. When it is unset CrashWriter.Run skips itself,
// so a plain run of the whole test program does not enter the writer's endless loop.
const char* const WriterEnv = "VEK_CRASH_WRITER_DB";

TDatabase& OpenFile(std::unique_ptr<TDatabase>& db, const QString& name, const QString& path) {
  db = std::make_unique<TDatabase>();
  db->SetDatabaseName(name);
  db->Params().Add(QStringLiteral("PATH=") + path);
  db->Open();
  return *db;
}

// The writer, run in a child process: numbered transactions of several rows, each reported once committed.
TEST(CrashWriter, Run) {
  const QString path = qEnvironmentVariable(WriterEnv);
  if (path.isEmpty()) GTEST_SKIP() << "runs only as the crash test's child";
  std::unique_ptr<TDatabase> db;
  OpenFile(db, QStringLiteral("CrashWriter"), path);
  TQuery last;
  last.SetDatabaseName(QStringLiteral("CrashWriter"));
  last.SetSQL("SELECT MAX(Txn) AS M FROM Log");
  last.Open();
  // MAX over an empty Log is null and reads as 0, so the first transaction is 1. A later child
  // goes on from the last committed number, 17 giving 18, which the reader's check for gaps
  // depends on.
  int txn = last.FieldByName("M")->AsInteger();
  last.Close();
  TQuery insert;
  insert.SetDatabaseName(QStringLiteral("CrashWriter"));
  insert.SetSQL("INSERT INTO Log (Txn, Part, Payload) VALUES (:T, :P, :X)");
  // There is no way out of this loop: the process ends when the parent kills it.
  for (;;) {
    ++txn;
    db->StartTransaction();
    for (int part = 0; part < RowsPerTransaction; ++part) {
      insert.ParamByName("T").SetAsInteger(txn);
      insert.ParamByName("P").SetAsInteger(part);
      insert.ParamByName("X").SetAsString(QString(200 + part * 37, QChar('a' + part)));
      insert.ExecSQL();
    }
    db->Commit();
    // Reported only after Commit has returned, so a number the parent reads is a lower bound of
    // what the file must hold. A kill between the two calls leaves one commit unreported.
    std::printf("committed %d\n", txn);
    // Output to a pipe is buffered; without the flush many commits could go unreported and the
    // limit of one would not hold.
    std::fflush(stdout);
  }
}

TEST(CrashTest, KilledWriterLeavesOnlyCommittedTransactions) {
  // 200 kill points: writers on several files at once, each killed at its own random moment, round after round.
  constexpr int Files = 5;
  constexpr int Rounds = 40;
  std::unique_ptr<TDatabase> dbs[Files];
  QString paths[Files];
  int reported[Files] = {};
  for (int f = 0; f < Files; ++f) {
    paths[f] = QDir(TestSupport::SandboxDir()).filePath(QStringLiteral("crash%1.db").arg(f));
    QFile::remove(paths[f]);
    OpenFile(dbs[f], QStringLiteral("CrashReader%1").arg(f), paths[f]);
    dbs[f]->Execute("CREATE TABLE Log (Txn INTEGER, Part INTEGER, Payload TEXT(255))");
  }
  int kills = 0;
  for (int round = 0; round < Rounds; ++round) {
    QProcess children[Files];
    for (int f = 0; f < Files; ++f) {
      QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
      env.insert(QString::fromLatin1(WriterEnv), paths[f]);
      children[f].setProcessEnvironment(env);
      // The child is this same test program, found through Linux's /proc, with a filter that runs
      // the writer alone.
      children[f].start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=CrashWriter.Run")});
    }
    // Let each get going, then kill it at a random moment.
    int delays[Files];
    for (int f = 0; f < Files; ++f) delays[f] = QRandomGenerator::global()->bounded(0, 60);
    for (int f = 0; f < Files; ++f) {
      ASSERT_TRUE(children[f].waitForStarted());
      children[f].waitForReadyRead(10000);
    }
    QElapsedTimer clock;
    clock.start();
    // The count starts again on each pass, and the loop ends once a single pass finds all five
    // children stopped. A child that ended by itself counts as done but not as a kill, so the
    // total of 5 * 40 = 200 would be missed.
    for (int done = 0; done < Files;) {
      done = 0;
      for (int f = 0; f < Files; ++f) {
        if (children[f].state() == QProcess::NotRunning) {
          ++done;
        } else if (clock.elapsed() >= delays[f]) {
          children[f].kill();
          children[f].waitForFinished();
          ++kills;
          ++done;
        }
      }
      QThread::msleep(1);
    }
    for (int f = 0; f < Files; ++f) {
      for (const QByteArray& line : children[f].readAllStandardOutput().split('\n'))
        if (line.startsWith("committed ")) reported[f] = std::max(reported[f], line.mid(10).toInt());
      TEngine& engine = TEngine::Instance();
      const QString s = SqlName(dbs[f]->Schema());
      ASSERT_EQ(engine.Scalar(QStringLiteral("PRAGMA %1.integrity_check").arg(s)).toString(), "ok");
      // Every transaction is whole, they run 1..m without gaps, and none reported committed is missing.
      const int partial = engine.Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Txn FROM %1.Log GROUP BY Txn "
                                                       "HAVING COUNT(*) <> %2)").arg(s).arg(RowsPerTransaction)).toInt();
      const int maxTxn = engine.Scalar(QStringLiteral("SELECT IFNULL(MAX(Txn), 0) FROM %1.Log").arg(s)).toInt();
      const int distinct = engine.Scalar(QStringLiteral("SELECT COUNT(DISTINCT Txn) FROM %1.Log").arg(s)).toInt();
      EXPECT_EQ(partial, 0) << "round " << round << " file " << f;
      EXPECT_EQ(distinct, maxTxn) << "round " << round << " file " << f;
      EXPECT_GE(maxTxn, reported[f]) << "round " << round << " file " << f;
      EXPECT_LE(maxTxn, reported[f] + 1) << "round " << round << " file " << f;  // at most one not yet reported
      // The next round starts from what the file holds. With 12 reported and 13 found, keeping 12
      // would make an unreported 14 look like two missing reports.
      reported[f] = maxTxn;
    }
  }
  EXPECT_GE(kills, 200);
  for (int f = 0; f < Files; ++f) EXPECT_GT(reported[f], 0);
}

}  // namespace
