// libFuzzer entry of the chemical database's update package and provider files: the first byte chooses the file
// (the update archive, its version file, or the Merado provider's seven dBase files joined at the marker line of
// tests/support/FuzzInput.h), the rest is the file. The archive is installed for Merado and the provider's files
// imported, each into a chemical database made from schema/ once per process, as the update and the maintenance
// window run them; the version file is read for each provider. Every input must end in the new rows or the
// reader's message, and a refused install or import leaves the database as it was.
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/KestrabaseUpdate.h"
#include "tests/lib/kestrabase/fuzz/KestrabaseFuzzFixture.h"
#include "tests/support/FuzzEngine.h"
#include "tests/support/FuzzInput.h"

#include <QDir>
#include <QFile>

#include <iterator>
#include <vector>

namespace {

const char *const kProviderFiles[] = {"CONSTIT", "PRODUCT", "COMPANY", "EFFECT", "MODEDESC", "GROUPS", "REGISTRY"};
const char *const kTables[] = {"Kestrabase_CONSTIT",  "Kestrabase_PRODUCT", "Kestrabase_COMPANY", "Kestrabase_Effect",
                               "Kestrabase_MODEDESC", "Kestrabase_Groups",  "Kestrabase_REGISTRY"};

using KestrabaseFuzzState::Database;
using KestrabaseFuzzState::Source;

void Fixture()
{
    static const bool made = [] {
        KestrabaseFuzzState::MakeDatabase([](TovDatabase &Db) {
            // The provider's files are the seven tables of its map.
            Db.Execute(QStringLiteral("DELETE FROM TableImportMap"));
            std::vector<std::pair<const char *, const char *>> map;
            for (int i = 0; i < 7; ++i)
                map.emplace_back(kTables[i], kProviderFiles[i]);
            KestrabaseFuzzState::MapMerado(Db, map);
            Db.Execute(
                QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT) VALUES ('InfoPest', 'Own')"));
        });
        return true;
    }();
    (void)made;
}

KestrabaseFuzzState::TState Snapshot()
{
    return KestrabaseFuzzState::Snapshot(
        Database(), std::vector<const char *>(std::begin(kTables), std::end(kTables)),
        {"SELECT * FROM Kestrabase_PRODUCT WHERE CompanyCode = 'InfoPest' AND PRODUCT = 'Own'"});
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
    // The database as the last input left it: nothing writes it between inputs.
    static KestrabaseFuzzState::TState last = Snapshot();
    const KestrabaseFuzzState::TState before = last;
    FuzzEngine::Unsynced();
    const bool failed = !KestrabaseFuzzState::Imported([&] {
        if (kind == 0) {
            const QString archive =
                FuzzInput::Write(QStringLiteral("KestrabaseXMLu.zip"), FuzzInput::Bytes(Data + 1, Size - 1));
            KestrabaseUpdate::InstallUpdate(archive, QStringLiteral("Merado"), {});
            return true;
        }
        KestrabaseFuzzState::WriteProviderFiles(
            Data + 1, Size - 1, std::vector<const char *>(std::begin(kProviderFiles), std::end(kProviderFiles)));
        return KestrabaseImport::DoImportData_Merado(
            {KestrabaseImport::idtMeradoDBase, Source() + u'/', false, QStringLiteral("Merado Data Import")}, {});
    });
    const KestrabaseFuzzState::TState after = Snapshot();
    last = after;
    if (failed)
        FuzzInput::Check(after == before);
    // Only Merado's rows are replaced: the other provider's product stays.
    FuzzInput::Check(after.Selected[0].first > 0);
    return 0;
}
