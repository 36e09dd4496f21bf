/*
 * Gives browse code one place to ask for client flags, item names, wording and water figures. Most
 * of the wording and water calls go through a shared table of function slots in the registry:
 * Register fills the slots, and each wrapper tests its slot at every call and falls back to a
 * plain answer when it is empty. Item names come straight from the master tables instead, by a
 * query built from the table's own column names.
 */
#include "vek/db/BrowseSupport.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/db/NameLookups.h"
#include "vek/db/Terminology.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/db/WaterUse.h"

#include <memory>

namespace BrowseSupport {

// Built on the first call and then shared: the reference lets a caller change the switches for
// every later caller.
TModuleSwitches &ModuleSwitches()
{
    static TModuleSwitches Switches;
    return Switches;
}

TClientFlags &ClientFlags()
{
    static TClientFlags Flags;
    return Flags;
}

namespace {

// Key and name fields of a master list, by its table name (any case).
struct TMasterFields {
    QString ID, Long, Short;
};

// Master tables differ in their key and name columns, so each exception needs a branch here. A
// table without one gets the general names at the end, and a lookup fails if it lacks those
// columns.
TMasterFields MasterFields(const QString &TableName)
{
    const QString Table = TableName.toLower();
    if (Table == QLatin1String("masternutrients"))
        return {QStringLiteral("NutrientID"), QStringLiteral("Nutrient"), QStringLiteral("ShortName")};
    if (Table == QLatin1String("targetslist"))
        return {QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("ShortName")};
    if (Table == QLatin1String("cmonitemsmaster"))
        return {QStringLiteral("ItemID"), QStringLiteral("Item"), QStringLiteral("ShortName")};
    // This list has a single name column, so it serves as both the long and the short name.
    if (Table == QLatin1String("labrlistunique"))
        return {QStringLiteral("labrid"), QStringLiteral("labrname"), QStringLiteral("labrname")};
    if (Table == QLatin1String("harvmonmaster"))
        return {QStringLiteral("harvmonid"), QStringLiteral("Item"), QStringLiteral("ShortName")};
    return {QStringLiteral("ID"), QStringLiteral("LongName"), QStringLiteral("ShortName")};
}

} // namespace

bool IsQuvo()
{
    return Version::CompanyFlag("quvo");
}

bool IsPemberlo()
{
    return Version::CompanyFlag("pemberlo");
}

bool IsMarrick()
{
    return Version::CompanyFlag("marrick");
}

// Returns "na" for an empty table name, an ID with no row or an empty name, so the result is never
// an empty string.
QString LookupItemName(bool WantShort, int ID, const QString &TableName, TDBDataSet *Query)
{
    QString Name = QStringLiteral("na");
    if (TableName.isEmpty())
        return Name;
    const TMasterFields Fields = MasterFields(TableName);
    // The short name is selected first and the long second; the reads below go by position, which
    // also works when both are the same column.
    const QString SQL = QStringLiteral("SELECT %1,%2 AS AItem FROM %3 WHERE %4 = %5")
                            .arg(Fields.Short, Fields.Long, TableName, Fields.ID)
                            .arg(ID);
    std::unique_ptr<TovQuery> Own;
    auto *Target = dynamic_cast<TQuery *>(Query);
    // A null dataset, or one that is not a TQuery, gets a temporary query on the current data
    // alias. A caller's own query keeps its database setting but loses its SQL and open result,
    // and is closed on return.
    if (!Target) {
        Own = std::make_unique<TovQuery>();
        Own->SetDatabaseName(dbUtil::CurrentDataAlias);
        Target = Own.get();
    }
    Target->Close();
    Target->SetSQL(SQL);
    Target->Open();
    if (!Target->IsEmpty()) {
        TField *Short = Target->Field(0);
        TField *Long = Target->Field(1);
        // The wanted name falls back to the first six characters of the other one when it is null:
        // with no short name, "Total N" gives "Total", the trailing space being trimmed. An empty
        // string is not null, so it skips this fallback and ends as "na".
        if (WantShort)
            Name = Short->IsNull() ? Long->AsString().left(6).trimmed() : Short->AsString();
        else
            Name = Long->IsNull() ? Short->AsString().left(6).trimmed() : Long->AsString();
    }
    Target->Close();
    return Name.isEmpty() ? QStringLiteral("na") : Name;
}

QString OtherCostsCaption()
{
    return Registry::Entry<TServices>().OtherCostsCaption ? Registry::Entry<TServices>().OtherCostsCaption()
                                                          : QString();
}

// With the slot empty the label comes back unchanged, so callers can use the result without a
// check.
QString ApplyOtherCostTerms(const QString &Label)
{
    return Registry::Entry<TServices>().ApplyOtherCostTerms ? Registry::Entry<TServices>().ApplyOtherCostTerms(Label)
                                                            : Label;
}

QString ToMeasurementSystem(const QString &Label)
{
    return Registry::Entry<TServices>().ToMeasurementSystem ? Registry::Entry<TServices>().ToMeasurementSystem(Label)
                                                            : Label;
}

QString ApplyTerminologyToText(const QString &Text)
{
    return Registry::Entry<TServices>().ApplyTerminologyToText
               ? Registry::Entry<TServices>().ApplyTerminologyToText(Text)
               : Text;
}

// MethodID matters only to the installed function; the fallback returns Text whatever the method.
QString GetMachOpDescription(int MethodID, const QString &Text)
{
    return Registry::Entry<TServices>().GetMachOpDescription
               ? Registry::Entry<TServices>().GetMachOpDescription(MethodID, Text)
               : Text;
}

// The fallback is the same calculation that Register installs, so the figure does not depend on
// whether Register has run. The slot lets another calculation take its place.
double CalcCropSeasonRainfall(TDataSet *CropSeason)
{
    return Registry::Entry<TServices>().CalcCropSeasonRainfall
               ? Registry::Entry<TServices>().CalcCropSeasonRainfall(CropSeason)
               : WaterUse::CalcCropSeasonRainfall(CropSeason);
}

double SumIrrigationForCrop(TDataSet *CropSeason)
{
    return Registry::Entry<TServices>().SumIrrigationForCrop
               ? Registry::Entry<TServices>().SumIrrigationForCrop(CropSeason)
               : WaterUse::SumIrrigationForCrop(CropSeason);
}

QString PaddockWord()
{
    return Registry::Entry<TServices>().PaddockWord ? Registry::Entry<TServices>().PaddockWord()
                                                    : QStringLiteral("Paddocks");
}

// Register leaves this slot alone, so a caller must be ready for a null query.
TovQuery *LSDataQuery(const QString &Name)
{
    return Registry::Entry<TServices>().LSDataQuery ? Registry::Entry<TServices>().LSDataQuery(Name) : nullptr;
}

// Does nothing, and reports nothing, while the slot is empty.
void OpenDatabases()
{
    if (Registry::Entry<TServices>().OpenDatabases)
        Registry::Entry<TServices>().OpenDatabases();
}

// Overwrites the slots it sets, so a replacement for one of them has to be installed after this
// call, not before.
void Register()
{
    TServices &services = Registry::Entry<TServices>();
    services.OtherCostsCaption = [] { return Global::GetOtherCostsCaption(); };
    services.ApplyOtherCostTerms = [](const QString &Label) { return Global::ApplyOtherCostTerms(Label); };
    services.ToMeasurementSystem = [](const QString &Label) { return Global::TextToMeasurementSystem(Label); };
    services.ApplyTerminologyToText = [](const QString &Text) { return Global::ApplyTerminologyToText(Text); };
    services.GetMachOpDescription = [](int MethodID, const QString &Text) {
        return dBLists::GetMachOpDescription(MethodID, Text);
    };
    services.CalcCropSeasonRainfall = [](TDataSet *CropSeason) { return WaterUse::CalcCropSeasonRainfall(CropSeason); };
    services.SumIrrigationForCrop = [](TDataSet *CropSeason) { return WaterUse::SumIrrigationForCrop(CropSeason); };
    // The word is looked up when asked for, not when registered, so a later change of terms is
    // picked up.
    services.PaddockWord = [] { return Global::FarmPaddockTermsCapitalised().PaddockPlural; };
    services.OpenDatabases = [] { dBLists::OpenDatabases(); };
}

} // namespace BrowseSupport
