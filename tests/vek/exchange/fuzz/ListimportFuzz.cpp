// libFuzzer entry of the list importer's reader: the input is a list XML file, written into the lists of a client
// made from schema/ as the list import writes it (appends and updates allowed), through the generic path for two
// lists and through each list's own writer for the others. Every input must end in rows or the reader's refusal; no
// list gains more rows than the file has elements, and each input starts from empty lists.
#include "platform/rtl/SysUtils.h"
#include "tests/vek/support/FuzzDatabases.h"
#include "vek/db/BulkTables.h"
#include "vek/exchange/ListImport.h"

#include <memory>
#include <utility>

namespace {

const QStringList &Lists()
{
    static const QStringList lists{
        "CropMIGSGuide", "CropLTGSGuide",   "CropSTGSGuide",   "LS_Categories",      "LS_SubCats",
        "LS_SRSubCats",  "PestList",        "CropVarieties",   "HarvestClasses",     "FertNutrList",
        "CropNutrRemoved", "HarvMonSel",    "Consumables",     "ConsumablesActiveIngredients", "Packages",
        "PerennialCrops", "PerennialRowSections", "PerennialRowDetail", "CMonItems", "GrowthStages",
        "Vit_Rootstocks", "Vit_Clones",     "LS_Activity",     "LS_Method",          "LS_ActMethod",
        "LS_HarvestTypes", "LS_SaleClasses", "LS_WoolList",    "QV_Breeds",          "QV_OtherCharges",
        "QV_Stations",   "QV_TransportModes", "QV_Yards",      "LS_StockNumbers",    "LS_SRDefaultEstDeaths"};
    return lists;
}

QStringList Tables()
{
    return Lists() + QStringList{"Units", "CropNames"};
}

// The lists that hold rows and their rows, counted in one statement.
QList<std::pair<QString, qint64>> Rows()
{
    QStringList counts;
    for (const QString &t : Tables())
        counts << QStringLiteral("SELECT '%1' AS T, COUNT(*) AS N FROM [%1]").arg(t);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT T, N FROM (") + counts.join(QStringLiteral(" UNION ALL ")) +
            QStringLiteral(") WHERE N > 0"),
        {}, QStringLiteral("VekLocal"));
    QList<std::pair<QString, qint64>> rows;
    for (; !q->Eof(); q->Next())
        rows.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    static const bool made = [] {
        FuzzDatabases::Make();
        SysUtils::FormatSettings().ShortDateFormat = QStringLiteral("dd/mm/yyyy");
        SysUtils::FormatSettings().DateSeparator = QLatin1Char('/');
        SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');
        FuzzDatabases::Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId, JobId) VALUES (7000, 0)"));
        QList<TableObjects::TTableObject> catalogue{{"Units", "LongUnit", "UnitID", QString(), false, true},
                                                    {"CropNames", "CropName", "CropID", QString(), false, true}};
        for (const QString &t : Lists())
            catalogue.append({t, QString(), QString(), QString(), t.startsWith(QLatin1String("LS_")), true});
        ListImport::Transfer().Catalogue = catalogue;
        return true;
    }();
    (void)made;
    const QByteArray bytes = FuzzInput::Bytes(Data, Size);
    ListImport::Transfer().FileName = FuzzInput::Write(QStringLiteral("lists.xml"), bytes);
    try {
        ListImport::ImportXMLLists(true, true, {}, {});
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
    }
    const QList<std::pair<QString, qint64>> rows = Rows();
    qint64 total = 0;
    for (const auto &[table, count] : rows)
        total += count;
    FuzzInput::Check(total <= bytes.count('<'));
    // Emptied in one transaction: a commit for each list cost more than the reading.
    if (!rows.isEmpty())
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            for (const auto &[table, count] : rows)
                FuzzDatabases::Exec(QStringLiteral("DELETE FROM [%1]").arg(table));
        });
    return 0;
}
