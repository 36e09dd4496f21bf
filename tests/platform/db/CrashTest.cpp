// A writer process killed at random moments must leave a sound file holding whole transactions only.
#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

namespace {

constexpr int RowsPerTransaction = 5;
const char* const WriterEnv = "VEK_CRASH_WRITER_DB";

QString CrashDbPath() { return QDir(TestSupport::SandboxDir()).filePath(QStringLiteral("crash.db")); }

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
  int txn = last.FieldByName("M")->AsInteger();
  last.Close();
  TQuery insert;
  insert.SetDatabaseName(QStringLiteral("CrashWriter"));
  insert.SetSQL("INSERT INTO Log (Txn, Part, Payload) VALUES (:T, :P, :X)");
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
    std::printf("committed %d\n", txn);
    std::fflush(stdout);
  }
}

TEST(CrashTest, KilledWriterLeavesOnlyCommittedTransactions) {
  const QString path = CrashDbPath();
  QFile::remove(path);
  std::unique_ptr<TDatabase> db;
  OpenFile(db, QStringLiteral("CrashReader"), path);
  db->Execute("CREATE TABLE Log (Txn INTEGER, Part INTEGER, Payload TEXT(255))");

  constexpr int Kills = 25;
  int reported = 0;
  for (int round = 0; round < Kills; ++round) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(WriterEnv), path);
    child.setProcessEnvironment(env);
    child.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_filter=CrashWriter.Run")});
    ASSERT_TRUE(child.waitForStarted());
    // Let it get going, then kill it at a random moment.
    child.waitForReadyRead(10000);
    QThread::msleep(QRandomGenerator::global()->bounded(1, 120));
    child.kill();
    child.waitForFinished();
    for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
      if (line.startsWith("committed ")) reported = std::max(reported, line.mid(10).toInt());

    TEngine& engine = TEngine::Instance();
    const QString s = SqlName(db->Schema());
    ASSERT_EQ(engine.Scalar(QStringLiteral("PRAGMA %1.integrity_check").arg(s)).toString(), "ok");
    // Every transaction is whole, they run 1..m without gaps, and none reported committed is missing.
    const int partial = engine.Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Txn FROM %1.Log GROUP BY Txn "
                                                     "HAVING COUNT(*) <> %2)").arg(s).arg(RowsPerTransaction)).toInt();
    const int maxTxn = engine.Scalar(QStringLiteral("SELECT IFNULL(MAX(Txn), 0) FROM %1.Log").arg(s)).toInt();
    const int distinct = engine.Scalar(QStringLiteral("SELECT COUNT(DISTINCT Txn) FROM %1.Log").arg(s)).toInt();
    EXPECT_EQ(partial, 0) << "round " << round;
    EXPECT_EQ(distinct, maxTxn) << "round " << round;
    EXPECT_GE(maxTxn, reported) << "round " << round;
    EXPECT_LE(maxTxn, reported + 1) << "round " << round;  // at most the one committed but not yet reported
    reported = maxTxn;
  }
  EXPECT_GT(reported, 0);
}

}  // namespace
