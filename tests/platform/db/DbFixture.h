#pragma once

// A fresh database file behind its own alias for each test, and helpers to make small tables.

#include "platform/db/DBTables.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>

class DbFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    ++serial;
    Alias = QStringLiteral("DbTest%1").arg(serial);
    Path = QDir(TestSupport::SandboxDir()).filePath(Alias + QStringLiteral(".db"));
    QFile::remove(Path);
    Session().AddStandardAlias(Alias, Path);
    Db = std::make_unique<TDatabase>();
    Db->SetDatabaseName(Alias);
    Db->SetAliasName(Alias);
    Db->Open();
  }

  void TearDown() override {
    Db.reset();
    Session().DeleteAlias(Alias);
  }

  struct TFieldSpec {
    const char* Name;
    TFieldType Type;
    int Size = 0;
    bool Required = false;
    const char* Default = nullptr;
  };

  // Creates a table from field specs and indexes "name:fields:options" (options: p primary, u unique, d desc).
  void MakeTable(const QString& name, std::initializer_list<TFieldSpec> fields, std::initializer_list<const char*> indexes = {}) {
    TTable t;
    t.SetDatabaseName(Alias);
    t.SetTableName(name);
    for (const TFieldSpec& f : fields) {
      TFieldDef& d = t.FieldDefs().Add(QString::fromLatin1(f.Name), f.Type, f.Size, f.Required);
      if (f.Default) d.DefaultValue = QString::fromLatin1(f.Default);
    }
    for (const char* spec : indexes) {
      const QStringList parts = QString::fromLatin1(spec).split(':');
      TIndexOptions o;
      if (parts.value(2).contains('p')) o.Include(ixPrimary);
      if (parts.value(2).contains('u')) o.Include(ixUnique);
      if (parts.value(2).contains('d')) o.Include(ixDescending);
      t.IndexDefs().Add(parts[0], parts[1], o);
    }
    t.CreateTable();
  }

  // Runs plain SQLite-compatible SQL on the test database.
  int Exec(const QString& sql) { return Db->Execute(sql); }

  std::unique_ptr<TQuery> Query(const QString& sql, bool live = false) {
    auto q = std::make_unique<TQuery>();
    q->SetDatabaseName(Alias);
    q->SetSQL(sql);
    q->SetRequestLive(live);
    return q;
  }

  std::unique_ptr<TTable> Table(const QString& name) {
    auto t = std::make_unique<TTable>();
    t->SetDatabaseName(Alias);
    t->SetTableName(name);
    return t;
  }

  // All values of one field, in row order.
  static QStringList Column(TDataSet& ds, const QString& field) {
    QStringList out;
    ds.First();
    while (!ds.Eof()) {
      out << ds.FieldByName(field)->AsString();
      ds.Next();
    }
    return out;
  }

  QString Alias;
  QString Path;
  std::unique_ptr<TDatabase> Db;
};
