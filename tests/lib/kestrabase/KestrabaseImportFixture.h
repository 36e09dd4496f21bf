#pragma once
// The chemical fixture for the providers' imports: a source folder for the provider's files written by the test
// (also the data folder the error and trace files go to), the log viewer recording what it is asked to show, and
// the seed connection closed around each import.

#include "tests/lib/kestrabase/KestrabaseFixture.h"

#include "lib/kestrabase/KestrabaseImport.h"
#include "platform/dbf/DbfTable.h"

class KestrabaseImportFixture : public KestrabaseFixture {
protected:
    void SetUp() override
    {
        KestrabaseFixture::SetUp();
        ASSERT_TRUE(FSource.isValid());
        KestrabaseImport::DataFolderOverride() = FSource.path();
        KestrabaseImport::SetImportLogViewer([this](const QString &File, const QString &, int, int, bool) {
            Shown << File;
            return true;
        });
    }
    void TearDown() override
    {
        KestrabaseImport::SetImportLogViewer({});
        KestrabaseImport::BeforeTableHook() = {};
        KestrabaseImport::DataFolderOverride().clear();
        if (!FDb->Connected())
            FDb->Open();
        KestrabaseFixture::TearDown();
    }

    QString Folder() const { return FSource.path() + u'/'; }
    void Dbf(const char *Name, const std::vector<DbfTable::TField> &Fields, const std::vector<QVariantList> &Rows,
             uchar Version = 0x03)
    {
        DbfTable::Write(Folder() + QLatin1String(Name) + QStringLiteral(".dbf"), Fields, Rows, Version);
    }
    void Execute(const QString &SQL) { FDb->Execute(SQL); }

    QTemporaryDir FSource;
    QStringList Shown;
};
