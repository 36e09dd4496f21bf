/*
 * Turns farm record IDs into names and names into IDs with short SELECT statements, builds
 * captions and display lines from codes and dataset rows, and rewrites stored records when a
 * consumable's unit changes. The lookups share a few helpers that open a query, take the first row
 * and fall back to a default. Some functions let database errors travel to the caller, while
 * others catch them, show them and return a neutral value, so check which kind you call. Functions
 * that write use a guard object that joins a transaction already open on the main database, or
 * starts one and rolls it back unless it is committed.
 */
#include "vek/db/NameLookups.h"

#include "lib/ovdata/ConfigFiler.h"
#include "platform/db/DB.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Terminology.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/db/AreaWhere.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <memory>

namespace {

using dbUtil::OpenQuery;

const int kQuvo = 0; // index in Version::CompanyNames

// A read-only query whose errors reach the caller.
std::unique_ptr<TovQuery> Read(const QString &SQL)
{
    return OpenQuery(SQL, dbUtil::ooReRaise);
}

// Builds a visible placeholder for an ID without a row, so Missing("Crop", 12) gives "(Crop 12
// missing)".
QString Missing(const char *What, int ID)
{
    return QLatin1Char('(') + QStringLiteral("%1 %2 missing").arg(QLatin1String(What)).arg(ID) + QLatin1Char(')');
}

// Callers append this text straight after the word AND with no space between, so it has to begin
// with a blank or a bracket to stay valid SQL.
QString ClientCondition(const QString &Table)
{
    return AreaInfo::BuildClientOrOverheadsWhere(0, Table);
}

// The first field of the first row as text, or Default without a row.
QString FirstText(const QString &SQL, const QString &Default)
{
    std::unique_ptr<TovQuery> q = Read(SQL);
    // Default stands in only for a missing row; a row whose field is null goes through AsString()
    // instead.
    return q->Eof() ? Default : q->Fields()[0]->AsString();
}

// Unlike FirstText, a null field counts as no answer here and also yields Default. Names typed by
// users are passed in Values, so an apostrophe in a name cannot end the SQL literal.
int FirstInteger(const QString &SQL, int Default, const dbUtil::TBoundValues &Values = {})
{
    std::unique_ptr<TovQuery> q = Values.isEmpty() ? Read(SQL) : dbUtil::OpenBoundQuery(SQL, Values);
    return q->Eof() || q->Fields()[0]->IsNull() ? Default : q->Fields()[0]->AsInteger();
}

// Returns null when the dataset has no such column, which lets the display functions serve queries
// with different column sets. Callers must test the result before using it.
TField *Field(TDataSet *DataSet, const char *Name)
{
    return DataSet->FindField(QLatin1String(Name));
}

// Accepts a null pointer, so the result of Field() can be passed in directly.
bool NonEmpty(TField *F)
{
    return F && !F->IsNull() && !F->AsString().isEmpty();
}

// The names of the ID, long-name and short-name fields of a master list.
struct TListFields {
    // These are column names to paste into a statement, not values read from a row.
    QString ID, Long, Short;
};

// The name is lowered before it is compared, so the literals below must stay in lower case or they
// will never match. A table that is not listed gets the general ID, LongName and shortname
// columns.
TListFields ListFields(const QString &TableName)
{
    const QString t = TableName.toLower();
    if (t == QLatin1String("masternutrients"))
        return {QStringLiteral("NutrientID"), QStringLiteral("Nutrient"), QStringLiteral("shortname")};
    if (t == QLatin1String("targetslist"))
        return {QStringLiteral("ItemID"), QStringLiteral("ItemName"), QStringLiteral("shortname")};
    if (t == QLatin1String("cmonitemsmaster"))
        return {QStringLiteral("ItemID"), QStringLiteral("Item"), QStringLiteral("shortname")};
    // This list has one name column, which serves as both the long and the short name.
    if (t == QLatin1String("labrlistunique"))
        return {QStringLiteral("labrid"), QStringLiteral("labrname"), QStringLiteral("labrname")};
    if (t == QLatin1String("harvmonmaster"))
        return {QStringLiteral("harvmonid"), QStringLiteral("Item"), QStringLiteral("shortname")};
    return {QStringLiteral("ID"), QStringLiteral("LongName"), QStringLiteral("shortname")};
}

// Runs SQL on the caller's query, or on one of its own.
template <typename TUse>
void RunOn(TovQuery *Query, const QString &SQL, TUse Use, const dbUtil::TBoundValues &Values = {})
{
    // A caller's query is closed before its SQL is replaced and is left open on the new result.
    // The query made in the other branch dies when this function returns, so Use must copy out
    // what it needs and keep no field pointers.
    if (Query) {
        Query->Close();
        Query->SetSQL(SQL);
        dbUtil::BindValues(*Query, Values);
        Query->Open();
        Use(Query);
    } else {
        std::unique_ptr<TovQuery> own = Values.isEmpty() ? Read(SQL) : dbUtil::OpenBoundQuery(SQL, Values);
        Use(own.get());
    }
}

// Opens the main database's transaction unless one is open, and ends only the one it opened.
class TOwnTransaction {
public:
    TOwnTransaction()
    {
        TovDatabase *db = dBLists::MainDatabase;
        // When a transaction is already running FStarted stays null, which turns both Commit() and
        // the destructor into no-ops and leaves the outcome to whoever opened it.
        if (db && !db->InTransaction()) {
            db->StartTransaction();
            FStarted = db;
        }
    }
    // Reaching this point with FStarted still set means Commit() was not called or threw, so the
    // work is undone.
    ~TOwnTransaction()
    {
        if (FStarted && FStarted->InTransaction()) {
            // The destructor may run while another exception is unwinding the stack, and a second
            // one escaping from here would end the program.
            try {
                FStarted->Rollback();
            } catch (...) {
            }
        }
    }
    // A copy would hold the same pointer and try to end the same transaction a second time.
    TOwnTransaction(const TOwnTransaction &) = delete;
    TOwnTransaction &operator=(const TOwnTransaction &) = delete;
    void Commit()
    {
        if (FStarted)
            FStarted->Commit();
        // Cleared only after the commit has succeeded; if the commit throws, the pointer survives
        // and the destructor still rolls back.
        FStarted = nullptr;
    }

private:
    TovDatabase *FStarted = nullptr;
};

QString UnitKind(bool IsApplication)
{
    return IsApplication ? QStringLiteral("Application") : QStringLiteral("Purchase");
}

// Converts every row of the query: the field either from the target unit to the old (a price per unit) or from
// the old unit to the target (a quantity).
void ConvertRows(TovQuery &Query, const std::function<void(TovQuery &)> &Edit)
{
    // The edits made through this loop leave ConID alone, the column the callers select by, so a
    // posted row still belongs to the set. An exception from Edit or Post leaves the loop at once,
    // and the caller's transaction guard deals with the rows already posted.
    for (Query.First(); !Query.Eof(); Query.Next()) {
        Query.Edit();
        Edit(Query);
        Query.Post();
    }
}

// Opens an editable result. Errors are raised again so that a failed write leaves the conversion
// block and reaches the rollback.
std::unique_ptr<TovQuery> Live(const QString &SQL)
{
    return OpenQuery(SQL, dbUtil::ooLive | dbUtil::ooReRaise);
}

// Swapping From and To is how a price is converted instead of a quantity. Null stays null, so an
// unset cost or rate does not turn into zero.
void ConvertField(TovQuery &Query, const char *Name, int From, int To)
{
    TField *f = Query.FieldByName(QLatin1String(Name));
    if (!f->IsNull())
        f->SetAsFloat(Units::UnitConvert(From, To, f->AsFloat()));
}

} // namespace

namespace dBLists {

// ---------------------------------------------------------------------------------------------------------------
// Lookups

QString GetCropName(int CropID)
{
    // An ID of -1 means no crop was chosen and gives an empty name; any other unknown ID gives the
    // "(Crop n missing)" text.
    if (CropID == -1)
        return QString();
    std::unique_ptr<TovQuery> q = Read(QStringLiteral("SELECT CropName FROM CropNames WHERE CropID = %1").arg(CropID));
    return q->Eof() ? Missing("Crop", CropID) : q->Fields()[0]->AsString();
}

QString GetCropVariety(int VarietyID)
{
    if (VarietyID == -1)
        return QString();
    // Unlike GetCropName, a database error is shown here and becomes an empty name, so the caller
    // sees no exception.
    try {
        TovTable table;
        table.SetDatabaseName(dbUtil::CurrentDataAlias);
        table.SetTableName(QStringLiteral("CropVarieties"));
        table.Open();
        const QString name = table.Locate(QStringLiteral("VarietyID"), VarietyID)
                                 ? table.FieldByName(QStringLiteral("Variety"))->AsString()
                                 : Missing("Variety", VarietyID);
        table.Close();
        return name;
    } catch (const std::exception &) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.GetCropVariety()"));
        return QString();
    }
}

// Both IDs are reset to -1 first, so they are defined even when the result is false. True means a
// row was found; either ID can still be -1 where its column is null.
bool GetCropAndVarietyForCropCode(int PdkID, const QString &Year, const QString &CropCode, int &CropID, int &VarietyID)
{
    CropID = -1;
    VarietyID = -1;
    std::unique_ptr<TovQuery> q = Read(QStringLiteral("SELECT CropID, VarietyID FROM CropStats") +
                                       Global::GetPdkYearCropWhereClause(PdkID, Year, CropCode, true));
    if (q->Eof())
        return false;
    CropID = q->Fields()[0]->IsNull() ? -1 : q->Fields()[0]->AsInteger();
    VarietyID = q->Fields()[1]->IsNull() ? -1 : q->Fields()[1]->AsInteger();
    return true;
}

int GetCropIDByName(const QString &Name, bool Exact)
{
    // The loose form raises both sides to upper case, so "wheat" is sent as "WHEAT" and finds
    // "Wheat". Changing only one side would break the match. No match gives -1.
    const QString where = Exact ? QStringLiteral("CropName = :Name") : QStringLiteral("UCase(CropName) = :Name");
    return FirstInteger(QStringLiteral("SELECT CropID FROM CropNames WHERE ") + where, -1,
                        {{QStringLiteral("Name"), Exact ? Name : Name.toUpper()}});
}

QString GetPdkName(int PdkID)
{
    // The ID -1 is a valid choice here and stands for the yards rather than a stored paddock. An
    // unknown ID gives an empty name, not a "missing" text.
    if (PdkID == -1)
        return QStringLiteral("Yards");
    return FirstText(QStringLiteral("SELECT Pdk FROM PdkStats WHERE (PdkID = %1) AND").arg(PdkID) +
                         ClientCondition(QStringLiteral("PdkStats")),
                     QString());
}

// The farm is part of the search because the same paddock name may occur on several farms. Returns
// -1 when nothing matches.
int GetPdkIDByName(int FarmID, const QString &PdkName)
{
    return FirstInteger(
        QStringLiteral("SELECT PdkID FROM PdkStats WHERE (FarmID = %1) AND (Pdk = :Pdk) AND").arg(FarmID) +
            ClientCondition(QStringLiteral("PdkStats")),
        -1, {{QStringLiteral("Pdk"), PdkName}});
}

int GetFarmIDByName(const QString &FarmName)
{
    return FirstInteger(QStringLiteral("SELECT FarmID FROM Farms WHERE (Farm = :Farm) AND") +
                            ClientCondition(QStringLiteral("Farms")),
                        -1, {{QStringLiteral("Farm"), FarmName}});
}

QString GetFarmName(int FarmID)
{
    return FirstText(QStringLiteral("SELECT Farm FROM Farms WHERE (FarmID = %1) AND").arg(FarmID) +
                         ClientCondition(QStringLiteral("Farms")),
                     QString());
}

// Without a matching row the three outputs keep whatever the caller put in them, so set them to
// defaults before the call.
void GetPdkFarmDetails(int PdkID, QString &PdkName, QString &FarmName, int &FarmID)
{
    std::unique_ptr<TovQuery> q =
        Read(QStringLiteral("SELECT Pdk, Farm, FarmID FROM PaddockList") + Global::GetPdkWhereClause(PdkID, true) +
             QStringLiteral("AND") + ClientCondition(QStringLiteral("PaddockList")));
    if (q->Eof())
        return;
    PdkName = q->Fields()[0]->AsString();
    FarmName = q->Fields()[1]->AsString();
    FarmID = q->Fields()[2]->AsInteger();
}

// Not found is -999 here, not the -1 that the lookups by name return, so a test against -1 would
// miss it.
int GetFarmIDForPdkID(int PdkID)
{
    return FirstInteger(QStringLiteral("SELECT FarmID FROM PaddockList") + Global::GetPdkWhereClause(PdkID, true) +
                            QStringLiteral("AND") + ClientCondition(QStringLiteral("PaddockList")),
                        -999);
}

QString GetRainGaugeName(int GaugeID)
{
    return FirstText(QStringLiteral("SELECT Gauge FROM RainGauges WHERE GaugeID = %1").arg(GaugeID), QString());
}

int GetGaugeIDByName(const QString &GaugeName)
{
    std::unique_ptr<TovQuery> q = Read(QStringLiteral("SELECT Gauge, GaugeID FROM RainGauges"));
    // The whole gauge list is read and searched on this side so that letter case can be ignored
    // without altering the SQL.
    if (!q->Locate(QStringLiteral("Gauge"), GaugeName, TLocateOptions{loCaseInsensitive}))
        return -1;
    return q->FieldByName(QStringLiteral("GaugeID"))->AsInteger();
}

QString GetHarvestDestinationName(int ClientID, int HarvDestID, const QString &Default)
{
    // Zero or a negative client ID selects the current client.
    const int client = ClientID > 0 ? ClientID : AppContext::CurrentClientID;
    return FirstText(QStringLiteral("SELECT Destination FROM HarDsLst WHERE (ClientID = %1) AND (HarvDestID = %2)")
                         .arg(client)
                         .arg(HarvDestID),
                     Default);
}

QString GetConsumableNameForConID(int ConID)
{
    try {
        return FirstText(QStringLiteral("SELECT Consumable FROM Consumables WHERE ConID = %1").arg(ConID), QString());
    } catch (const std::exception &) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.GetConsumableNameForConID()"));
        return QString();
    }
}

// Type is -999 when the consumable is not found or its type cannot be read. ChemTypes is filled
// only for type 2, the chemicals, and is empty for the others.
void GetConsumableAndChemicalTypeCodesForConID(int ConID, int &Type, QString &ChemTypes)
{
    Type = -999;
    ChemTypes.clear();
    try {
        std::unique_ptr<TovQuery> q =
            Read(QStringLiteral("SELECT Type, ChemType FROM Consumables WHERE ConID = %1").arg(ConID));
        if (q->Eof())
            return;
        Type = q->Fields()[0]->AsInteger();
        if (Type == 2)
            ChemTypes = q->Fields()[1]->AsString().trimmed();
    } catch (const std::exception &) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Lists.GetConsumableAndChemicalTypeCodesForConID()"));
    }
}

// A month without a row and a failed read both return 0.0, so the caller cannot tell them from a
// stored zero.
double GetDSEMonth(int Month)
{
    try {
        std::unique_ptr<TovQuery> q =
            Read(QStringLiteral("SELECT InTake FROM IntakeDefaults WHERE TheMonth = %1").arg(Month));
        return q->Eof() ? 0.0 : q->Fields()[0]->AsFloat();
    } catch (const std::exception &) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.GetDSEMonth()"));
        return 0.0;
    }
}

int GetCompanyIDForClient()
{
    // With this flag set the client's own ID serves as the company ID, and the budget table is not
    // read.
    if (Version::CompanyFlags()[kQuvo])
        return AppContext::CurrentClientID;
    std::unique_ptr<TovQuery> q =
        Read(QStringLiteral("SELECT CompanyName FROM ClientBudget WHERE ID = %1").arg(AppContext::CurrentClientID));
    if (q->Eof() || q->Fields()[0]->IsNull())
        return 0;
    bool ok = false;
    // The column holds text, and only text that is entirely a whole number counts as an ID: " 42 "
    // gives 42, while a written name gives 0, the same answer as no row.
    const int id = q->Fields()[0]->AsString().trimmed().toInt(&ok);
    return ok ? id : 0;
}

QString GetEmptyItemText(int)
{
    return QString();
}

// ---------------------------------------------------------------------------------------------------------------
// Captions

QString GetMachOpDescription(int ID, const QString &Text)
{
    static const char *const kOperations[] = {"Any Operation",
                                              "Ploughing",
                                              "Baling / Fodder Production",
                                              "Scarifying",
                                              "Cultivating",
                                              "Fertiliser Application",
                                              "Chaining / Harrowing",
                                              "Seeding / Planting",
                                              "Chemical Application",
                                              "Harvesting",
                                              "Deep Ripping",
                                              "Swathing",
                                              "Rolling"};
    // The bound 12 is the last index of the 13 captions above and must move with the table. ID 5
    // gives "Fertiliser Application", while 13 or -1 gives the caller's Text.
    return ID >= 0 && ID <= 12 ? QLatin1String(kOperations[ID]) : Text;
}

QString GetCostTypeCaption(const QString &Letter)
{
    // Only the first letter counts and case is ignored, so "a" and "Area" both select the area
    // caption. An empty code matches nothing and ends as "Unknown".
    const QString l = Letter.left(1).toUpper();
    const bool metric = Units::UseMetricUnits;
    if (l == QLatin1String("A"))
        return QStringLiteral("per %1").arg(Global::GetAreaUnitShortName());
    if (l == QLatin1String("H"))
        return QStringLiteral("per Harvest Unit");
    // The wording follows the program flags: vines or plants in horticulture, and otherwise the
    // same piece-work caption that code O gives.
    if (l == QLatin1String("I")) {
        if (Version::Flags().Horticulture)
            return Version::Flags().UseViticulture ? QStringLiteral("per Vine") : QStringLiteral("per Plant");
        return QStringLiteral("per Item (Piece Work)");
    }
    if (l == QLatin1String("M"))
        return metric ? QStringLiteral("per Applied Tonnes") : QStringLiteral("per Applied Tons");
    if (l == QLatin1String("V"))
        return metric ? QStringLiteral("per Applied Litre") : QStringLiteral("per Applied Gallon");
    if (l == QLatin1String("O"))
        return QStringLiteral("per Item (Piece Work)");
    if (l == QLatin1String("T"))
        return QStringLiteral("per Hour");
    return QStringLiteral("Unknown");
}

QString GetConsumableTypeName(int Type)
{
    // These type numbers are stored in the Consumables table, and
    // BackCalculateOnConsumableUnitsChange uses the same numbers to pick the table to update, so a
    // new type needs attention in both places.
    switch (Type) {
    case 1:
        return QStringLiteral("Fertiliser");
    case 2:
        return QStringLiteral("Chemical");
    case 4:
        return QStringLiteral("Sundry Item");
    case 9:
        return QStringLiteral("Fertiliser Liquid");
    case 16:
        return QStringLiteral("Veterinary Treatment");
    case 32:
        return QStringLiteral("Supplementary Feeding");
    case 64:
        return QStringLiteral("Crop Seed");
    default:
        return QStringLiteral("*Unknown*");
    }
}

bool IsCottonCropName(const QString &Text)
{
    // CottonCrops switches the test as a whole: while it is false, even a name containing "cotton"
    // gives false.
    return CottonCrops && Text.contains(QLatin1String("cotton"), Qt::CaseInsensitive);
}

QString FormatFieldRange(TField *Field1, TField *Field2)
{
    try {
        // A zero on either side counts as not entered, so 0 and 7 give an empty text, while 5 and
        // 7 give "5 - 7". Errors are swallowed and also give an empty text.
        if (!Field1 || !Field2 || Field1->IsNull() || Field2->IsNull() || Field1->AsFloat() == 0 ||
            Field2->AsFloat() == 0)
            return QString();
        return Field1->AsString() + QStringLiteral(" - ") + Field2->AsString();
    } catch (const std::exception &) {
        return QString();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Display texts

QString GetPdkNumber(TDataSet *DataSet)
{
    try {
        TField *code = Field(DataSet, "IsCode");
        // A dataset without the IsCode column is a normal case and gives an empty text, not an
        // error.
        return code ? code->AsString() : QString();
    } catch (const std::exception &) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet, QStringLiteral("Lists.GetPdkNumber()"));
        return QString();
    }
}

QString GetFormattedDisplay_FarmAndPaddockName(TDataSet *DataSet)
{
    QString text;
    try {
        // Both names go into a single arg() call, so a "%2" inside a farm name is not taken for a
        // placeholder. The result looks like "Home : North", with " [12]" added below when numbers
        // are shown and the row has one.
        text = QStringLiteral("%1 : %2").arg(DataSet->FieldByName(QStringLiteral("Farm"))->AsString(),
                                             DataSet->FieldByName(QStringLiteral("Pdk"))->AsString());
        const QString code = GetPdkNumber(DataSet);
        if (AreaInfo::ShowPdkNumbers && !code.isEmpty())
            text += QStringLiteral(" [") + code + QLatin1Char(']');
    } catch (const std::exception &) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet,
                                     QStringLiteral("Lists.GetFormattedDisplay_FarmAndPaddockName()"));
    }
    return text;
}

// Builds a line such as "Wheat Spear (W1 - 25.5 ha) [P]" from whichever columns the dataset has,
// the unit name depending on the settings. Each part is added only if its column exists and holds
// something. After an error the text built so far is still returned.
QString GetFormattedDisplay_SeedingPlantingItem(TDataSet *DataSet)
{
    QString text;
    try {
        TField *crop = Field(DataSet, "CropName");
        // CropVariety is preferred, and Variety is read only when that column does not exist; an
        // empty CropVariety does not lead to the second one.
        TField *variety = Field(DataSet, "CropVariety");
        if (!variety)
            variety = Field(DataSet, "Variety");
        // Crop is the fallback for datasets with one combined column, used when neither separate
        // name has any text.
        if (NonEmpty(crop) || NonEmpty(variety))
            text = QStringLiteral("%1 %2").arg(crop ? crop->AsString() : QString(),
                                               variety ? variety->AsString() : QString());
        else if (TField *plain = Field(DataSet, "Crop"))
            text = plain->AsString();
        if (Field(DataSet, "HarvType")) {
            const QString harv = AreaInfo::GetHarvTypeCaption(DataSet);
            if (!harv.isEmpty())
                text += QLatin1Char(' ') + harv;
        }
        QString code;
        if (TField *c = Field(DataSet, "CropCode"))
            code = c->AsString() == QLatin1String("#") ? QString() : c->AsString();
        QString area;
        // The order matters: the cropped area wins, and the full area is used only when the first
        // is absent, null or not above the tiny threshold, which keeps rounding remains from being
        // shown as an area.
        for (const char *name : {"CroppedArea", "Area"}) {
            TField *a = Field(DataSet, name);
            if (a && !a->IsNull() && a->AsFloat() > 0.000001) {
                area = SysUtils::FormatFloat(QStringLiteral("########0.###"), a->AsFloat()) + QLatin1Char(' ') +
                       Global::GetAreaUnitShortName();
                break;
            }
        }
        if (!code.isEmpty() && !area.isEmpty())
            text += QStringLiteral(" (") + code + QStringLiteral(" - ") + area + QLatin1Char(')');
        else if (!code.isEmpty())
            text += QStringLiteral(" (") + code + QLatin1Char(')');
        else if (!area.isEmpty())
            text += QStringLiteral(" (") + area + QLatin1Char(')');
        if (TField *p = Field(DataSet, "PerennialID"); p && !p->IsNull() && p->AsInteger() > 0)
            text += QStringLiteral(" [P]");
    } catch (const std::exception &) {
        Errors::ShowErrorTrapDataSet(std::current_exception(), DataSet,
                                     QStringLiteral("Lists.GetFormattedDisplay_SeedingPlantingItem()"));
    }
    return text;
}

// ---------------------------------------------------------------------------------------------------------------
// Master lists

void LookupShortNameAndID(const QString &LongName, const QString &TableName, TovQuery *Query, QString &ID,
                          QString &ShortName)
{
    // The outputs start as "na" and an empty ID, so each early return leaves a result that can be
    // displayed.
    ShortName = QStringLiteral("na");
    ID.clear();
    if (LongName.isEmpty())
        return;
    // Without a master table the text stands for itself, as both short name and ID.
    if (TableName.isEmpty()) {
        ShortName = LongName;
        ID = LongName;
        return;
    }
    const TListFields f = ListFields(TableName);
    // Table and column names cannot be bound as parameters, so they are pasted in, while the name
    // searched for is bound. The ID column is named differently in each list, and the alias AID
    // lets the callback read it under one name.
    const QString sql = QStringLiteral("SELECT ") + f.Short + QLatin1Char(',') + f.ID +
                        QStringLiteral(" AS AID FROM ") + TableName + QStringLiteral(" WHERE ") + f.Long +
                        QStringLiteral(" = :LongName");
    RunOn(Query, sql,
          [&](TovQuery *q) {
              if (q->Eof())
                  return;
              TField *shortField = q->Fields()[0];
              // A null short name is replaced by the first six characters of the long one, so
              // "Phosphorus" becomes "Phosph". A short name that is present but empty is not
              // shortened and becomes "na" below.
              ShortName = shortField->IsNull() ? LongName.left(6).trimmed() : shortField->AsString();
              ID = q->FieldByName(QStringLiteral("AID"))->AsString();
          },
          {{QStringLiteral("LongName"), LongName}});
    if (ShortName.isEmpty())
        ShortName = QStringLiteral("na");
}

// The reverse of LookupShortNameAndID: finds a name from an ID held as text. "12" is looked up,
// while "12a", an empty ID or an empty table name gives "na".
void LookupItemName(bool WantShort, const QString &ID, const QString &TableName, TovQuery *Query, QString &Name)
{
    Name = QStringLiteral("na");
    bool numeric = false;
    const qlonglong id = ID.trimmed().toLongLong(&numeric);
    // The ID goes into the statement as a number; anything else finds nothing.
    if (ID.isEmpty() || TableName.isEmpty() || !numeric)
        return;
    const TListFields f = ListFields(TableName);
    const QString sql = QStringLiteral("SELECT ") + f.Short + QLatin1Char(',') + f.Long +
                        QStringLiteral(" AS AItem FROM ") + TableName + QStringLiteral(" WHERE ") + f.ID +
                        QStringLiteral(" = ") + QString::number(id);
    RunOn(Query, sql, [&](TovQuery *q) {
        if (q->Eof())
            return;
        TField *shortField = q->Fields()[0];
        TField *longField = q->FieldByName(QStringLiteral("AItem"));
        // Each form falls back on the other column when its own is null, cut to six characters in
        // both cases.
        if (WantShort)
            Name = shortField->IsNull() ? longField->AsString().left(6).trimmed() : shortField->AsString();
        else
            Name = longField->IsNull() ? shortField->AsString().left(6).trimmed() : longField->AsString();
    });
    if (Name.isEmpty())
        Name = QStringLiteral("na");
}

int GetFeedingActivityID()
{
    // The query from FetchSQL is shared and not owned here, so this guard clears it on each way
    // out, exceptions included. Its destructor runs after the return value has been read from the
    // query.
    struct TClear {
        ~TClear() { dbUtil::ClearSQL(); }
    } clear;
    TovQuery *q = dbUtil::FetchSQL(QStringLiteral("SELECT LS_Activity.* FROM LS_Activity WHERE Activity = ") +
                                       dbUtil::Quote(QStringLiteral("Feeding")),
                                   dbUtil::ooLive | dbUtil::ooReRaise);
    // Creates the activity on first use. After Post the query stands on the new row, so the read
    // at the end works for found and created rows alike.
    if (q->Eof()) {
        q->Append();
        q->FieldByName(QStringLiteral("ActivityID"))->SetAsInteger(Formulae::GetNextPrimaryID());
        q->FieldByName(QStringLiteral("Activity"))->SetAsString(QStringLiteral("Feeding"));
        q->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(SysUtils::Date());
        q->FieldByName(QStringLiteral("UserDefined"))->SetAsBoolean(false);
        q->Post();
    }
    return q->FieldByName(QStringLiteral("ActivityID"))->AsInteger();
}

bool GetWorkMethodCostRate(int MethodID, bool ContractFirst, QString &CostType, double &Rate)
{
    // These defaults, area based at rate zero, are what the caller gets along with false.
    CostType = QStringLiteral("A");
    Rate = 0;
    std::unique_ptr<TovQuery> work = Read(QStringLiteral("SELECT * FROM WorkList"));
    if (!work->Locate(QStringLiteral("MethodID"), MethodID))
        return false;
    const QString contract = work->FieldByName(QStringLiteral("ContractCostType"))->AsString().trimmed();
    const QString labour = work->FieldByName(QStringLiteral("LabourCostType"))->AsString().trimmed();
    // The contract rate is used only if it is asked for and has a cost type; otherwise the labour
    // rate is tried. With ContractFirst false the contract columns have no effect. The one-letter
    // code returned is the kind GetCostTypeCaption reads.
    if (ContractFirst && !contract.isEmpty()) {
        CostType = contract.left(1);
        Rate = work->FieldByName(QStringLiteral("Contract"))->AsFloat();
        return true;
    }
    if (!labour.isEmpty()) {
        CostType = labour.left(1);
        Rate = work->FieldByName(QStringLiteral("Labour"))->AsFloat();
        return true;
    }
    return false;
}

bool ClientHasCottonCrops()
{
    // The pattern has no wildcard, so the whole crop type has to match, not just part of it.
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM CropNames WHERE (CropType LIKE ") +
                                       dbUtil::Quote(QStringLiteral("Cotton")) + QStringLiteral(")"),
                                   0, dbUtil::CurrentDataAlias) > 0;
}

// Numbers run separately for each paddock and date. Sites 1, 2 and 5 give 6, so gaps are not
// filled, and the default of 0 makes the first site 1. The number is not reserved: a second call
// before a row is stored returns it again.
int GetNextSiteNo(const QString &TableName, int PdkID, double Date)
{
    return dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT MAX(Site) FROM ") + TableName +
                                        Global::GetPdkWhereClause(PdkID, true) + QStringLiteral(" AND (TheDate = ") +
                                        dbUtil::DateToSQL(Date) + QStringLiteral(")"),
                                    0) +
           1;
}

int GetNextSANID()
{
    // Only a transaction opened here is ended here; a caller's stays the caller's.
    TOwnTransaction transaction;
    // The setting holds the last ID handed out, and 0 means there is none yet. In that case
    // counting continues from the highest stored SANID, or from LSSANStart - 1, which makes
    // LSSANStart itself the first ID. A stored 41 returns 42 and leaves 42 behind.
    int value = ConfigFiler::GetConfigInteger(6, QStringLiteral("id.san"), 0);
    if (value == 0)
        value = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT MAX(SANID) FROM QV_san"), LSSANStart - 1);
    ++value;
    ConfigFiler::SetConfigInteger(6, QStringLiteral("id.san"), value);
    transaction.Commit();
    return value;
}

// ---------------------------------------------------------------------------------------------------------------
// Unit changes

bool ApplyConsumableUnitChanges(int ConsumableType, int ConID, int OldPurchaseUnit, int NewPurchaseUnit,
                                int OldApplicationUnit, int NewApplicationUnit, bool Ask)
{
    // With neither unit changed this stays true and no record is touched.
    bool result = true;
    if (OldPurchaseUnit != NewPurchaseUnit) {
        result =
            BackCalculateOnConsumableUnitsChange(ConsumableType, ConID, OldPurchaseUnit, NewPurchaseUnit, false, Ask);
        if (!result)
            return false;
        // The user has already agreed to the purchase change, so the application change that
        // follows goes ahead without a second question.
        Ask = false;
    }
    if (OldApplicationUnit != NewApplicationUnit)
        return BackCalculateOnConsumableUnitsChange(ConsumableType, ConID, OldApplicationUnit, NewApplicationUnit, true,
                                                    Ask);
    return result;
}

// Rewrites the stored records of one consumable for a new purchase or application unit. True means
// the changes were carried through; false covers a missing unit, a refusal by the user and an
// error.
bool BackCalculateOnConsumableUnitsChange(int ConsumableType, int ConID, int OldUnit, int NewUnit, bool IsApplication,
                                          bool Ask)
{
    // A unit of -1 means none is set, so there is nothing to convert from or to.
    if (OldUnit == -1 || NewUnit == -1)
        return false;
    int target = OldUnit;
    try {
        // For incompatible units target stays at OldUnit, so the conversions below run from a unit
        // to itself. The records are still walked, and livestock rows still take NewUnit as their
        // UnitID.
        target = Units::UnitsCompatible(OldUnit, NewUnit) ? NewUnit : OldUnit;
    } catch (const std::exception &) {
        return false;
    }
    QString name;
    if (Ask) {
        try {
            name = GetConsumableNameForConID(ConID);
            const QString kind = UnitKind(IsApplication);
            const QString caption = QStringLiteral("Update Consumable ") + kind + QStringLiteral(" Units");
            const QString text =
                QStringLiteral("The ") + kind + QLatin1Char(' ') +
                QStringLiteral("Units for the Consumable \"%1\" has changed.").arg(name) + QStringLiteral("\n\n") +
                QStringLiteral("From ") + Units::GetUnitName(OldUnit, Units::unLong) + QLatin1Char(' ') +
                QStringLiteral("To").toLower() + QLatin1Char(' ') + Units::GetUnitName(NewUnit, Units::unLong) +
                QStringLiteral(".\n\n") +
                QStringLiteral("Past records will need to be updated to reflect this change. Please note that this "
                               "procedure may take some time.") +
                QStringLiteral("\n\nDo you wish to proceed?");
            // Only a clear Yes continues; No and Cancel both return before any record has been
            // opened for editing.
            if (VekMessage::AskYesNoCancel(caption, QStringLiteral("Confirmation"), text, VekMessage::mkQuestion,
                                           VekMessage::taCenter) != VekMessage::mrYes)
                return false;
        } catch (const std::exception &) {
            Global::ResetBusyCursor();
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Lists.BackCalculateOneConsumableUnit()"));
            return false;
        }
    }
    Global::RefreshActiveForm(false);
    try {
        // One transaction: a failure part-way leaves every row as it was, so a second run never converts twice.
        TOwnTransaction transaction;
        // Stock is held in purchase units, so a change of application unit leaves Inventory alone.
        if (!IsApplication) {
            std::unique_ptr<TovQuery> inventory =
                Live(QStringLiteral("SELECT * FROM Inventory WHERE ConID = %1").arg(ConID));
            ConvertRows(*inventory, [&](TovQuery &q) {
                // Cost is a price per unit and converts in the opposite direction to the quantity.
                // From kilograms to tonnes, 1000 kg at 0.50 becomes 1 t at 500, and the total
                // stays 500.
                ConvertField(q, "Cost", target, OldUnit);
                ConvertField(q, "Quantity", OldUnit, target);
            });
        }
        QString table;
        switch (ConsumableType) {
        case 1:
            table = QStringLiteral("FertRecs");
            break;
        case 2:
            table = QStringLiteral("ChemRecs");
            break;
        case 4:
            table = QStringLiteral("SundRecs");
            break;
        case 16:
        case 32:
            table = QStringLiteral("ls_MobRecs");
            break;
        default:
            // Types without a table here, such as 9 and 64, end up in this branch. Inventory may
            // already have been converted by then, and leaving the block by exception is what
            // makes the guard undo it if it started the transaction.
            throw Exception(QStringLiteral("No update table specified."));
        }
        const bool livestock = ConsumableType == 16 || ConsumableType == 32;
        std::unique_ptr<TovQuery> records =
            Live(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE ConID = %1").arg(ConID));
        ConvertRows(*records, [&](TovQuery &q) {
            if (!IsApplication) {
                // Usage records keep a price per purchase unit but no purchase quantity, so only
                // the cost changes.
                ConvertField(q, "Cost", target, OldUnit);
            } else {
                // The livestock table keeps its rate in RateHd, the other tables in Rate. Rates
                // are amounts, so they convert forwards, from old to target.
                ConvertField(q, livestock ? "RateHd" : "Rate", OldUnit, target);
                // Livestock rows also store the unit beside the rate, and both must change
                // together or the rate would be read in the wrong unit.
                if (livestock)
                    q.FieldByName(QStringLiteral("UnitID"))->SetAsInteger(NewUnit);
            }
        });
        // This must come after both loops, since an earlier commit would keep converted stock even
        // if the usage records then failed.
        transaction.Commit();
        return true;
    } catch (const std::exception &e) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Lists.BackCalculateOnConsumableUnitsChange()\n\n") +
                                  QStringLiteral("Consumable : \"%1\"").arg(name) + QStringLiteral("\n\n") +
                                  QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace dBLists
