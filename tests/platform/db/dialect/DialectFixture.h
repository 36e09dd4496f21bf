#pragma once

// A client database made from the schema files behind its own alias, reached through the data-access classes.

#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <memory>
#include <string>

class DialectFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    static int serial = 0;
    Alias = QStringLiteral("Dialect%1").arg(++serial);
    Path = QDir(TestSupport::SandboxDir()).filePath(Alias + QStringLiteral(".db"));
    QFile::remove(Path);
    // Applying the schema takes seconds: it is done once and the file copied for each test.
    static const QString made = [] {
      const QString path = QDir(TestSupport::SandboxDir()).filePath(QStringLiteral("DialectSchema.db"));
      QFile::remove(path);
      SchemaFixture::CreateDatabase(QStringLiteral("VEK"), path);
      return path;
    }();
    ASSERT_TRUE(QFile::copy(made, Path));
    ovData::ovSession()->AddStandardAlias(Alias, Path);
    Db = std::make_unique<TovDatabase>();
    Db->SetDatabaseName(Alias);
    Db->SetAliasName(Alias);
    Db->Open();
  }

  void TearDown() override {
    Db.reset();
    ovData::ovSession()->DeleteAlias(Alias);
  }

  std::unique_ptr<TovQuery> Query(const QString& sql) {
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(Alias);
    q->SetSQL(sql);
    return q;
  }

  int Exec(const QString& sql) {
    auto q = Query(sql);
    q->ExecSQL();
    return q->RowsAffected();
  }

  std::unique_ptr<TovQuery> Open(const QString& sql) {
    auto q = Query(sql);
    q->Open();
    return q;
  }

  // Every row of a result: fields as text joined by "|", rows by ","; Null shows as "~".
  static std::string Rows(TDataSet& ds) {
    QStringList rows;
    ds.First();
    while (!ds.Eof()) {
      QStringList fields;
      for (int i = 0; i < ds.FieldCount(); ++i)
        fields << (ds.Field(i)->IsNull() ? QStringLiteral("~") : ds.Field(i)->AsString());
      rows << fields.join(QLatin1Char('|'));
      ds.Next();
    }
    return rows.join(QLatin1Char(',')).toStdString();
  }

  std::string Rows(const QString& sql) { return Rows(*Open(sql)); }

  QString Alias;
  QString Path;
  std::unique_ptr<TovDatabase> Db;
};
