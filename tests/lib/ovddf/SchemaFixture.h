#pragma once

// Empty databases of each kind, made from the schema files of the source tree, for tests to start from.

#include <QString>
#include <QStringList>

namespace SchemaFixture {

// The folder holding the schema files.
QString SchemaDir();
// The schema file that holds a database kind: "VEK", "VEKWork", "VEKQueries", "VEKClientsAndBudgets" (dbSchema.xml),
// "Mapping" (dbMapSchema.xml), "Kestrabase" (KestrabasedbSchema.xml). Raises for another kind.
QString SchemaFile(const QString &kind);
// Every kind above.
QStringList Kinds();
// Creates (or brings up to date) the database file at path with the tables of that kind. Raises when the schema
// could not be applied without errors.
void CreateDatabase(const QString &kind, const QString &path);

} // namespace SchemaFixture
