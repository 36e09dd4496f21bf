// libFuzzer entry of the chemical database's update package and provider files: the first byte chooses the file
// (the update archive, its version file, or the Merado provider's seven dBase files joined at the marker line of
// tests/support/FuzzInput.h), the rest is the file. The archive is installed for Merado and the provider's files
// imported, each into a chemical database made from schema/ once per process, as the update and the maintenance
// window run them; the version file is read for each provider. Every input must end in the new rows or the
// reader's message, and a refused install or import leaves the database as it was.
#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/KestrabaseUpdate.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/FuzzEngine.h"
#include "tests/support/FuzzInput.h"
#include "tests/support/FuzzRows.h"

#include <QDir>
#include <QFile>

#include <algorithm>

namespace {

const char *const kProviderFiles[] = {"CONSTIT", "PRODUCT", "COMPANY", "EFFECT", "MODEDESC", "GROUPS", "REGISTRY"};
const char *const kTables[] = {"Kestrabase_CONSTIT", "Kestrabase_PRODUCT", "Kestrabase_COMPANY", "Kestrabase_Effect",
                               "Kestrabase_MODEDESC", "Kestrabase_Groups", "Kestrabase_REGISTRY"};

QString Database()
{
    return FuzzInput::Folder() + QStringLiteral("/Kestrabase.db");
}

QString Source()
{
    return FuzzInput::Folder() + QStringLiteral("/provider");
}

void Fixture()
{
    static const bool made = [] {
        ovData::Initialise();
        SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), Database());
        ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, Database());
        KestrabaseGlobal::ResetState();
        KestrabaseImport::DataFolderOverride() = FuzzInput::Folder();
        KestrabaseImport::SetImportLogViewer([](const QString &, const QString &, int, int, bool) { return true; });
        // The provider's files are the seven tables of its map.
        TovDatabase db(ovData::ovSession());
        db.SetDatabaseName(QStringLiteral("KestrabaseFuzzSeed"));
        db.Params().Add(QStringLiteral("PATH=") + Database());
        db.Open();
        db.Execute(QStringLiteral("DELETE FROM TableImportMap"));
        for (int i = 0; i < 7; ++i)
            db.Execute(QStringLiteral("INSERT INTO TableImportMap (CompanyCode, Enabled, ProcessOrder, "
                                      "KestrabaseTableName, CompanyTableName) VALUES ('Merado', 1, %1, '%2', '%3')")
                           .arg(i + 1)
                           .arg(QLatin1String(kTables[i]), QLatin1String(kProviderFiles[i])));
        db.Execute(QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT) VALUES ('InfoPest', 'Own')"));
        db.Close();
        QDir().mkpath(Source());
        return true;
    }();
    (void)made;
}

// Every row of the database's provider tables, as texts.
QStringList Snapshot()
{
    KestrabaseImport::CloseChemicalDatabase();
    TovDatabase db(ovData::ovSession());
    db.SetDatabaseName(QStringLiteral("KestrabaseFuzzSnapshot"));
    db.Params().Add(QStringLiteral("PATH=") + Database());
    db.Open();
    QStringList tables;
    for (const char *t : kTables)
        tables << QLatin1String(t);
    const QStringList all = FuzzRows::Rows(db.DatabaseName(), tables);
    db.Close();
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1)
        return 0;
    Fixture();
    const int kind = Data[0] % 3;
    if (kind == 1) {
        const QString text = QString::fromLatin1(reinterpret_cast<const char *>(Data + 1), qsizetype(Size - 1));
        for (const TKestrabaseCompanyCode provider : {cdccMerado, cdccInfoPest}) {
            KestrabaseUpdate::TVersionInfo info;
            try {
                if (KestrabaseUpdate::ParseVersionFile(text, provider, info))
                    FuzzInput::Check(info.Date > 0 && info.Size > 0);
            } catch (const Exception &) {
            }
        }
        return 0;
    }
    // The database as the last input left it: nothing writes it between inputs, and reading it again cost as much
    // as the import.
    static QStringList last = Snapshot();
    const QStringList before = last;
    FuzzEngine::Unsynced();
    bool failed = false;
    try {
        if (kind == 0) {
            const QString archive = FuzzInput::Write(QStringLiteral("KestrabaseXMLu.zip"), FuzzInput::Bytes(Data + 1, Size - 1));
            KestrabaseUpdate::InstallUpdate(archive, QStringLiteral("Merado"), {});
        } else {
            const QList<QByteArray> files = FuzzInput::Parts(Data + 1, Size - 1, 7);
            for (int i = 0; i < 7; ++i) {
                const QString path = Source() + u'/' + QLatin1String(kProviderFiles[i]) + QStringLiteral(".dbf");
                QFile::remove(path);
                if (!files[i].isEmpty()) {
                    QFile f(path);
                    FuzzInput::Check(f.open(QIODevice::WriteOnly) && f.write(files[i]) == files[i].size());
                }
            }
            failed = !KestrabaseImport::DoImportData_Merado(
                {KestrabaseImport::idtMeradoDBase, Source() + u'/', false, QStringLiteral("Merado Data Import")}, {});
        }
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
        failed = true;
    }
    const QStringList after = Snapshot();
    last = after;
    if (failed)
        FuzzInput::Check(after == before);
    // Only Merado's rows are replaced: the other provider's product stays.
    FuzzInput::Check(std::any_of(after.begin(), after.end(), [](const QString &Row) {
        return Row.startsWith(QLatin1String("Kestrabase_PRODUCT|")) && Row.contains(QLatin1String("|InfoPest|")) &&
               Row.contains(QLatin1String("|Own"));
    }));
    return 0;
}
