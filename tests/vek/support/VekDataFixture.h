#pragma once
// A fresh set of the program's databases made from schema/ (client, work, queries, client register), reachable by
// the database names the data services use ("VekLocal", "VekWorkLocal", "VEKQueriesLocal", "VEKCBLocal") and by
// the aliases "VEKWork" and "VEKClientsAndBudgets". Every program-wide setting of the data services is put back
// when the fixture ends.

#include "tests/vek/support/ScriptedShell.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <memory>

class TovDatabase;

class TVekDataFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString ClientFile() const { return m_dir.filePath(QStringLiteral("vek.db")); }
    QString WorkFile() const { return m_dir.filePath(QStringLiteral("work.db")); }
    QString QueriesFile() const { return m_dir.filePath(QStringLiteral("queries.db")); }
    QString RegisterFile() const { return m_dir.filePath(QStringLiteral("cb.db")); }
    QString Dir() const { return m_dir.path(); }

    // Runs a statement on the client database (test data only: tables come from schema/).
    void Exec(const QString &sql, const QString &database = QStringLiteral("VekLocal"));
    // Loads a seed data file of resources/templates (as the program's templates are made) into a database.
    void LoadSeed(const QString &File, const QString &Database = QStringLiteral("VEKQueriesLocal"));
    // The first column of the first row, as text ("<null>" for NULL, "<none>" without rows).
    QString Scalar(const QString &sql, const QString &database = QStringLiteral("VekLocal"));
    // Names the client database as the running program does: the database "VekLocal" opened on the alias "VEK",
    // with no alias "VekLocal" left (code that takes that name for an alias fails as it does in the program).
    void NameClientDatabaseAsTheProgram();

    TScriptedShell Shell;

private:
    QTemporaryDir m_dir;
    std::shared_ptr<TovDatabase> m_client;
};
