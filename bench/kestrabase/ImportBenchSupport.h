#pragma once
// What the providers' import benchmarks share: the chemical database made from the schema in a folder of its own
// with the provider's source folder below it, and the baseline, a dBase file read through the dBase reader and its rows
// inserted as they stand into a table of the same field names, one bound INSERT a row; Fixed, when given, is one
// more column set to the text 'Bare' in every row (the rows it marks are deleted first, else the whole table).

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/ovdata/ovData.h"
#include "platform/dbf/DbfTable.h"
#include "tests/lib/ovddf/SchemaFixture.h"

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

struct TImportBench {
    QTemporaryDir Dir;
    QString File, Folder;
    // Makes the database (alias KRNKestrabase) and the empty source folder.
    void Make()
    {
        File = Dir.filePath(QStringLiteral("Kestrabase.db"));
        Folder = Dir.filePath(QStringLiteral("source/"));
        QDir().mkpath(Folder);
        SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), File);
        ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, File);
        KestrabaseGlobal::MakeDatabaseNameResolvable();
        KestrabaseImport::DataFolderOverride() = Dir.path();
    }
    // The baseline run: every file of the source folder named into its table (Prefix + name) in one transaction;
    // After, when given, runs on the same database once that is committed.
    void InsertAllBare(const QStringList &Files, const QString &Prefix, const QString &Fixed,
                       const std::function<void(TDatabase &)> &After = {}) const;
};

inline void InsertBare(TDatabase &Db, const QString &DbfFile, const QString &Table, const QString &Fixed = QString())
{
    const DbfTable::TTable table = DbfTable::Read(DbfFile);
    Db.Execute(QStringLiteral("DELETE FROM ") + Table +
               (Fixed.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Fixed + QStringLiteral(" = 'Bare'")));
    QStringList names, marks;
    for (size_t i = 0; i < table.Fields.size(); ++i) {
        names << table.Fields[i].Name;
        marks << QStringLiteral(":p%1").arg(i);
    }
    if (!Fixed.isEmpty()) {
        names.prepend(Fixed);
        marks.prepend(QStringLiteral("'Bare'"));
    }
    const QString sql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(Table, names.join(u','), marks.join(u','));
    for (const QVariantList &row : table.Rows) {
        TParams params;
        for (int i = 0; i < row.size(); ++i)
            params.CreateParam(ftString, QStringLiteral("p%1").arg(i)).SetValue(row[i]);
        Db.Execute(sql, &params);
    }
}

inline void TImportBench::InsertAllBare(const QStringList &Files, const QString &Prefix, const QString &Fixed,
                                        const std::function<void(TDatabase &)> &After) const
{
    TovDatabase db(ovData::ovSession());
    db.SetDatabaseName(QStringLiteral("BenchBare"));
    db.Params().Add(QStringLiteral("PATH=") + File);
    db.Open();
    db.StartTransaction();
    for (const QString &f : Files)
        InsertBare(db, Folder + f + QStringLiteral(".dbf"), Prefix + f, Fixed);
    db.Commit();
    if (After)
        After(db);
    db.Close();
}
