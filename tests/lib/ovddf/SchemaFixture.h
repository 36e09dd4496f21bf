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
// could not be applied without errors. A new file is a copy of the build's database of that kind (see
// CachedDatabase); an existing one has the schema applied to it.
void CreateDatabase(const QString &kind, const QString &path);
// Applies the schema of that kind to the database file at path, whether or not it exists: the schema processor's
// own run, for the tests of the processor.
void ApplySchema(const QString &kind, const QString &path);

// The build's empty database of that kind for the schema file's present content, in the folder the build fills
// (tests/schema-dbs of the build tree). Made there on first use when the schema changed since the build: under
// another name and renamed when complete, so that test programs started together share one.
QString CachedDatabase(const QString &kind);
// Empties the build's folder and makes every kind in it (the build step that runs after the schema processor or
// the schema files change).
void MakeCachedDatabases();

} // namespace SchemaFixture
