// libFuzzer entry of the chemical database's other provider sources: the first byte chooses the source (the
// InfoPest provider's seven FoxPro/dBase files joined at the marker line of tests/support/FuzzInput.h, or the
// Merado provider's database file "Kestrabase.mdb"), the rest is the input. Each is imported into a chemical
// database made from schema/ once per process, with the shipped map rows, as the maintenance window runs them.
// Every input must end in the new rows or the reader's message, a refused import leaves the provider tables as
// they were, and the other provider's rows stay.
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/KestrabaseInfoPest.h"
#include "lib/ovxml/ovXMLDB.h"
#include "tests/lib/kestrabase/fuzz/KestrabaseFuzzFixture.h"
#include "tests/support/FuzzEngine.h"
#include "tests/support/FuzzInput.h"

#include <QDir>
#include <QFile>

#include <iterator>
#include <vector>

namespace {

const char *const kInfoPestFiles[] = {"DEALER", "PRODUCT", "ACTIVE", "CONSTIT", "USAGE", "HOST", "RESIDUE"};
// Merado's database holds the tables of its map under their own names.
const char *const kMeradoTables[] = {"Kestrabase_CONSTIT", "Kestrabase_PRODUCT",  "Kestrabase_COMPANY",
                                     "Kestrabase_Effect",  "Kestrabase_MODEDESC", "Kestrabase_Groups",
                                     "Kestrabase_REGISTRY"};
// Every table either import writes.
const char *const kTables[] = {
    "Kestrabase_COMPANY", "Kestrabase_PRODUCT",  "Kestrabase_ACTIVE", "Kestrabase_CONSTIT",  "Kestrabase_REGISTRY",
    "Kestrabase_PEST",    "Kestrabase_RESLEVEL", "Kestrabase_Effect", "Kestrabase_MODEDESC", "Kestrabase_Groups",
    "Kestrabase_STATE",   "Kestrabase_Country",  "VERSION",           "Temp_DEALER",         "Temp_PRODUCT",
    "Temp_ACTIVE",        "Temp_CONSTIT",        "Temp_USAGE",        "Temp_HOST",           "Temp_RESIDUE"};

using KestrabaseFuzzState::Database;
using KestrabaseFuzzState::Source;

void Fixture()
{
    static const bool made = [] {
        KestrabaseFuzzState::MakeDatabase([](TovDatabase &Db) {
            // The shipped map (InfoPest's rows as they stand); Merado's cut to the seven tables of its seed.
            FuzzInput::Check(ovXMLDB::XMLtoDB(QStringLiteral(VEK_KESTRABASE_IMPORT_MAP), Db.DatabaseName(), nullptr, {},
                                              {}, dbOlvenmar, {}, {}));
            Db.Execute(QStringLiteral("DELETE FROM TableImportMap WHERE CompanyCode = 'Merado'"));
            std::vector<std::pair<const char *, const char *>> map;
            for (const char *t : kMeradoTables)
                map.emplace_back(t, t);
            KestrabaseFuzzState::MapMerado(Db, map);
            for (const char *provider : {"InfoPest", "Merado"})
                Db.Execute(QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT) VALUES ('%1', 'Own')")
                               .arg(QLatin1String(provider)));
        });
        return true;
    }();
    (void)made;
}

// The provider tables, and each provider's own rows of its products (Merado's, then InfoPest's).
KestrabaseFuzzState::TState Snapshot()
{
    return KestrabaseFuzzState::Snapshot(Database(), std::vector<const char *>(std::begin(kTables), std::end(kTables)),
                                         {"SELECT * FROM Kestrabase_PRODUCT WHERE CompanyCode = 'Merado'",
                                          "SELECT * FROM Kestrabase_PRODUCT WHERE CompanyCode = 'InfoPest'"});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 1)
        return 0;
    Fixture();
    const bool infoPest = Data[0] % 2 == 0;
    // The database as the last input left it: nothing writes it between inputs.
    static KestrabaseFuzzState::TState last = Snapshot();
    const KestrabaseFuzzState::TState before = last;
    FuzzEngine::Unsynced();
    const bool failed = !KestrabaseFuzzState::Imported([&] {
        if (infoPest) {
            KestrabaseFuzzState::WriteProviderFiles(
                Data + 1, Size - 1, std::vector<const char *>(std::begin(kInfoPestFiles), std::end(kInfoPestFiles)));
            return KestrabaseImport::DoImportData_InfoPest(
                {Source() + u'/', QStringLiteral("InfoPest Data Import"), false}, {});
        }
        FuzzInput::Write(QStringLiteral("provider/Kestrabase.mdb"), FuzzInput::Bytes(Data + 1, Size - 1));
        return KestrabaseImport::DoImportData_Merado(
            {KestrabaseImport::idtMeradoAccess, Source() + u'/', false, QStringLiteral("Merado Data Import")}, {});
    });
    const KestrabaseFuzzState::TState after = Snapshot();
    last = after;
    if (failed)
        FuzzInput::Check(after == before);
    // Only the importing provider's rows are replaced: the other provider's products stay as they were.
    const int other = infoPest ? 0 : 1;
    FuzzInput::Check(after.Selected[other] == before.Selected[other]);
    return 0;
}
