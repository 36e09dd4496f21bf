/*
 * Keeps named queries over the local database, shapes their columns when they open, and runs the
 * dialog in which the user picks one to view. AddQuery stores a query without SQL, and the first
 * Query call for it builds the text. Opening most TBrowse queries leads to DatasetAfterOpen, which
 * applies column rules, display texts and crosstab titles in a set order. The dialog turns a table
 * of entries into rows that point at these shared queries, and puts their SQL back after viewing.
 * Browse and LSBrowse must exist before the dialog is filled, or their rows get no query;
 * MarrickBrowse creates its module on demand.
 */
#include "vek/db/widgets/Browse.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/NameLookups.h"
#include "vek/db/widgets/FormHelpers.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Settings.h"
#include "vek/db/Units.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/base/Errors.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/Registry.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

// Both globals are set by the first instance constructed and go back to null when that instance is
// destroyed, so callers have to test them before use.
TBrowse *Browse = nullptr;
TLSBrowse *LSBrowse = nullptr;

namespace {

// The TBrowse constructor makes one query per name. The spelling here is what BrowseSQL receives
// and what NoAfterOpen is compared with, while lookups through Query ignore case. MobsList also
// appears in the livestock array below; the two are separate queries held by separate modules.
const char *const BrowseQueryNames[] = {
    "LeafRecs", "FertRecs", "Pastrecs", "FertList", "LabrList", "PumpList", "WorkList", "WorkRecs", "FPYStats",
    "SundRecs", "FertNutrRecs", "CropStats", "CropList", "CropNutrients", "IrriRecs", "CropPests",
    "CropObservations", "CropWeeds", "WaterTests", "NutrientTest", "WorkRecsLabour", "CropHarvestClasses",
    "HarvestSummary", "MobsList", "Machines", "FPYStatsPerHa", "CmonRecsAll", "CropFertHist", "LocalCropsInUse",
    "FertBlendRecs", "CropstatsPerHa", "CropWorkRecs", "HerbResGroups", "CropIrriRecs", "CropRain",
    "Irri_TotalRainEquiv", "FillAreasQry", "WUEQry", "IrriRainQry", "CropRecs", "ManualTasks", "HarvMonResults",
    "FullHarvestSummary", "CropFertNutrients", "FoodOnOffer", "WhoDidWhatRep", "LeafrecsShort", "Sundlist",
    "InventoryRecords", "InventoryReports", "SpecialBlendNutrients", "LeafRecsLong", "WaterRecsLong",
    "LocalCottonCropsinUse", "CropYieldReps", "CottonModules", "CottonGinningResults", "SoilRecs", "SoilRecsShort",
    "SoilrecsLong", "ManuRecsLabour", "ChemRecsRpt", "ChemList", "ChemConditions", "ChemTargets", "CropChemHist",
    "CropChemTargets", "CropChemSprayConditions", "HarvestSales", "SapRecs", "SapRecsShort", "SapRecsLong",
    "PaddockStats", "LastSoilTest", "ManualWorkRecs", "CropSpecialBlendNutrients", "CmonObsShort",
    "CmonWeedsPestsShort", "CropCmonWeedsPestsShort", "CropCmonObsShort", "ChemSprayWorksheet", "ChemSprayDiary",
    "Projects", "ChemWithHolding", "VendorsAndCustomers", "CropRotationsCondensed", "CroppedAreasCondensed",
    "OtherCostItems", "OtherCostRecs", "CropStats_Budget", "FPYStats_Budget", "WeatherStations", "CropRecs_Budget",
    "CropYieldReps_Budget", "Acquirers", "SoilAndLeafData", "SoilAndLeafGrouping", "ManualWorkRecsByCrop",
    "HarvestDeliveries", "HarvestDeliveriesByPdk", "CmonWeedsPestsZonesShort", "CmonObsZonesShort",
    "HarvestTestsRecs", "VBVAList", "VitiPhenologyDates", "VirusRecs", "SaltRecs", "BudRecs", "SaltRecsLong",
    "BudRecsReport", "qyPruningAssessment", "qyYieldManagement", "qryWeatherBrowse", "BudRecsBrowse",
    "HarvestDiscrepacyRpt1_TemplateSQL", "SoilRecsShort_Zones", "LeafRecsShort_Zones", "WhoDidWhatRep_Projects",
    "AllLabrRecs", "ChemRecs", "HarvMonResults_SQLServer", "HarvestDeliveriesByPdkTotals", "ChemConditionsMulti",
};

// These go to TLSBrowse, which gives them neither tags nor the general column rules.
// Mob_Paddock_List_with_Attributes has to stay in the list, because the constructor fetches it by
// name to hang a handler on it.
const char *const LSBrowseQueryNames[] = {
    "LS_VetTreatments", "LS_SuppFeeds", "LivestockCategories", "LS_MobsListFull", "CurrentLSSuppFeeds",
    "Mob_Paddock_List", "Paddock_Mob_List", "CategoryNumbers", "LS_Activities", "VetWithhold", "ChemWithhold",
    "MobsList", "JustCategories", "CurrentVetWithhold", "WoolSummaries", "WoolSuperSummaries", "WoolSales",
    "WoolLotTestResults", "MobWoolTestResults", "MobWool", "LS_NegativeStockNumbers", "HerdNumbers", "NlisRecon",
    "NlisUnrecon", "LossesAndFounds", "LossesAndFoundsSummary", "LS_MobsListRepSel",
    "Mob_Paddock_List_with_Attributes", "LS_MobsListFullStockReturn", "CapWeights",
};

// Queries without the general column rules.
const QStringList NoAfterOpen = {
    QStringLiteral("VBVAList"),           QStringLiteral("VitiPhenologyDates"),  QStringLiteral("CropRecs_Budget"),
    QStringLiteral("CropYieldReps_Budget"), QStringLiteral("SoilAndLeafData"),   QStringLiteral("SoilAndLeafGrouping"),
    QStringLiteral("qyPruningAssessment"), QStringLiteral("qyYieldManagement"), QStringLiteral("qryWeatherBrowse"),
    QStringLiteral("WhoDidWhatRep_Projects")};

// The crosstabs whose columns are master-list item IDs, by Tag.
const QHash<QString, int> &CrosstabTags()
{
    // Built once, on the first call. The keys are stored in lower case, so a lookup must lower its
    // name first, as the TBrowse constructor does. A tag added here also needs a case in
    // TagMasterList, or its item IDs are looked up with an empty list name.
    static const QHash<QString, int> Tags = [] {
        QHash<QString, int> T;
        const QList<QPair<int, QStringList>> Groups = {
            {100, {"LeafRecs", "LeafrecsShort", "LeafRecsShort_Zones"}},
            {101,
             {"Pastrecs", "CmonObsShort", "CmonWeedsPestsShort", "CropCmonWeedsPestsShort", "CropCmonObsShort",
              "CmonWeedsPestsZonesShort", "CmonObsZonesShort"}},
            {102,
             {"FertNutrRecs", "CropNutrients", "NutrientTest", "CropFertNutrients", "SpecialBlendNutrients",
              "CropSpecialBlendNutrients"}},
            {103, {"WaterTests"}},
            {104, {"WorkRecsLabour", "ManuRecsLabour"}},
            {105, {"HarvMonResults", "FullHarvestSummary", "HarvMonResults_SQLServer"}},
            {106, {"SoilRecs", "SoilRecsShort", "SoilRecsShort_Zones"}},
            {107, {"SapRecs", "SapRecsShort"}},
            {108, {"HarvestTestsRecs"}},
            {109, {"VirusRecs"}},
            {110, {"SaltRecs", "BudRecs", "BudRecsReport", "BudRecsBrowse"}}};
        for (const auto &Group : Groups)
            for (const QString &Name : Group.second)
                T.insert(Name.toLower(), Group.first);
        return T;
    }();
    return Tags;
}

// Size matters for string fields alone; a type other than ftString gives a float field. The field
// is marked as calculated before it is attached, and its ownership passes to Attach, so the
// returned pointer must not be deleted by the caller.
TField *AttachCalcField(TDataSet *DataSet, const QString &Name, TFieldType Type, int Size = 0)
{
    std::unique_ptr<TField> Field;
    if (Type == ftString)
        Field = std::make_unique<TStringField>(Name, Size);
    else
        Field = std::make_unique<TFloatField>(Name);
    Field->SetFieldKind(fkCalculated);
    return TField::Attach(std::move(Field), DataSet);
}


// The list must be in lower case with a comma after every entry, the last one included. "CropID"
// becomes "cropid," and is found in "cropid,clientid,"; if the closing comma were dropped, the
// last entry would no longer match.
bool Listed(const QString &Name, const QString &List)
{
    return List.contains(Name.toLower() + QLatin1Char(','));
}

double Num(TDataSet *DataSet, const char *Name)
{
    return DataSet->FieldByName(QString::fromLatin1(Name))->AsFloat();
}

// Used by the calculation handlers to store results, so the named field has to be one that the
// constructor attached as calculated.
void SetNum(TDataSet *DataSet, const char *Name, double Value)
{
    DataSet->FieldByName(QString::fromLatin1(Name))->SetAsFloat(Value);
}

// Display texts that depend on other modules' names, attached when a query opens (its fields are made then).
void AttachGetTextHandlers(TDataSet *DataSet)
{
    // The dataset name picks the branch and is compared in lower case, so the literals below must
    // be lower case too.
    const QString Name = DataSet->Name().toLower();
    // FindField gives null for a column the query does not return, and the handler is then
    // skipped. This lets the lists below name columns that are present in some forms of the SQL
    // and absent in others.
    auto OnField = [&](const char *FieldName, TFieldGetTextEvent Handler) {
        if (TField *Field = DataSet->FindField(QString::fromLatin1(FieldName)))
            Field->OnGetText = std::move(Handler);
    };
    // The stored code is replaced by its caption for display alone. When Display is false the raw
    // code is returned, so that whatever reads the text for editing still gets the stored value.
    // The code is trimmed before the lookup because padding would otherwise become part of the
    // key.
    auto CostType = [](TField *Sender, QString &Text, bool Display) {
        Text = Sender->AsString();
        if (Display)
            Text = dBLists::GetCostTypeCaption(Text.trimmed());
    };
    if (Name == QLatin1String("worklist")) {
        for (const char *F : {"WorkCostType", "LabourCostType", "FuelCostType", "ContractCostType"})
            OnField(F, CostType);
        // The description depends on two columns of the same record: the operation text and
        // MethodID. On an empty dataset, a null operation or a query without MethodID, the stored
        // text is kept as it is.
        OnField("Operation", [](TField *Sender, QString &Text, bool Display) {
            Text = Sender->AsString();
            TDataSet *D = Sender->DataSet();
            if (Display && !D->IsEmpty() && !Sender->IsNull())
                if (TField *Method = D->FindField(QStringLiteral("MethodID")))
                    Text = BrowseSupport::GetMachOpDescription(Method->AsInteger(), Text);
        });
    } else if (Name == QLatin1String("manualtasks")) {
        for (const char *F : {"LabourCostType", "ContractCostType"})
            OnField(F, CostType);
    } else if (Name == QLatin1String("chemlist")) {
        OnField("ChemicalType", [](TField *Sender, QString &Text, bool Display) {
            Text = Sender->AsString();
            if (Display)
                Text = dBLists::GetConsumableTypeDescriptionForChemType(Text);
        });
    } else if (Name == QLatin1String("labrlist")) {
        // A null date and a date of zero or less both show as blank. Display is ignored here, so
        // the text is blank in editing as well.
        OnField("CertificationExpiryDate", [](TField *Sender, QString &Text, bool) {
            Text = Sender->IsNull() || Sender->AsFloat() <= 0 ? QString() : Sender->AsString();
        });
    } else if (Name == QLatin1String("alllabrrecs")) {
        // A number is shown as a word: 0 gives No and any other value gives Yes. A null stays as
        // its own text and is not turned into No.
        OnField("Permanent", [](TField *Sender, QString &Text, bool Display) {
            Text = Sender->AsString();
            if (Display && !Sender->DataSet()->IsEmpty() && !Sender->IsNull())
                Text = Sender->AsFloat() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
        });
    } else if (Name == QLatin1String("inventoryrecords")) {
        // Relies on the calculated Unit field that InventoryRecordsCalcFields fills for the same
        // record. A quantity of 12 with the unit kg reads "12 kg"; with no unit the number stands
        // alone.
        OnField("Quantity", [](TField *Sender, QString &Text, bool Display) {
            Text = Sender->AsString();
            const QString Unit = Sender->DataSet()->FieldByName(QStringLiteral("Unit"))->AsString();
            if (Display && !Unit.isEmpty())
                Text += QLatin1Char(' ') + Unit;
        });
        // The amount is formatted as money and followed by its unit, as in an amount, then " / ",
        // then kg. An empty cost is left empty, so that a lone unit or a zero amount does not
        // appear where nothing was entered.
        OnField("Cost", [](TField *Sender, QString &Text, bool Display) {
            Text = Sender->AsString();
            const QString Unit = Sender->DataSet()->FieldByName(QStringLiteral("Unit"))->AsString();
            if (Display && !Unit.isEmpty() && !Text.isEmpty())
                Text = SysUtils::Format(QStringLiteral("%m"), {Sender->AsFloat()}) + QStringLiteral(" / ") + Unit;
        });
    }
}

// Column rules that screens set before opening; the fields exist only once the query is open, so they are
// applied then, before the general rules.
void ApplyBeforeOpenRules(TDataSet *DataSet)
{
    const QString Name = DataSet->Name().toLower();
    // Returns null for a column the open query does not have, which is why each use below tests
    // the pointer before setting anything.
    auto Field = [&](const char *FieldName) { return DataSet->FindField(QString::fromLatin1(FieldName)); };
    if (Name == QLatin1String("worklist") || Name == QLatin1String("manualtasks") || Name == QLatin1String("labrlist")) {
        if (TField *F = Field("BusinessUnit"))
            F->SetVisible(false);
    } else if (Name == QLatin1String("vendorsandcustomers")) {
        if (TField *F = Field("Is_Blocked"))
            F->SetVisible(BrowseSupport::IsPemberlo());
    } else if (Name == QLatin1String("projects")) {
        // The flag splits the columns into two sets that are never shown together: capital project
        // details when it is on, the current mark and single date when it is off. Notes is shown
        // in both cases.
        const bool Capex = BrowseSupport::ClientFlags().CapitalProjects;
        for (const char *F : {"IsCapex", "Code", "StartDate", "EndDate", "BusinessUnit"})
            if (TField *P = Field(F))
                P->SetVisible(Capex);
        for (const char *F : {"IsCurrent", "TheDate"})
            if (TField *P = Field(F))
                P->SetVisible(!Capex);
        if (TField *P = Field("Notes"))
            P->SetVisible(true);
        // The tilde is the same mark that TwoLineTitle puts into crosstab titles. The Marrick
        // client keeps the labels that came with the query.
        if (Capex && !BrowseSupport::IsMarrick()) {
            if (TField *P = Field("IsCapex"))
                P->SetDisplayLabel(QStringLiteral("Is Capital~Project?"));
            if (TField *P = Field("BusinessUnit"))
                P->SetDisplayLabel(QStringLiteral("Business Unit Name~(if Capital Project)"));
        }
    }
}

} // namespace

namespace dbBrowse {

void BrowseChemicalWithholding(const QString &Title, const QString &Context)
{
    // The SQL is built by this call if nobody has asked for the query before. Without a browse
    // module or the named query the function returns quietly and shows nothing.
    TovQuery *q = ::Browse ? ::Browse->Query(QStringLiteral("ChemWithHolding")) : nullptr;
    if (!q)
        return;
    try {
        BrowseView::BrowseDataset(Title, q, {0, 4, 5});
    } catch (...) {
        // An error raised while browsing is shown here with the caller's context text and goes no
        // further, unlike in DoBrowseClick, which passes errors on.
        Errors::ShowErrorTrap(std::current_exception(), Context);
    }
}

// Gives the master list that holds the names for a crosstab's item IDs. The cases must match the
// tags in CrosstabTags. The flag is false for the labour list, tag 104, and true for the rest;
// DatasetAfterOpen hands both values to LookupItemName.
TTagList TagMasterList(int Tag)
{
    switch (Tag) {
    case 100: return {QStringLiteral("LeafTest"), true};
    case 101: return {QStringLiteral("TargetsList"), true};
    case 102: return {QStringLiteral("MasterNutrients"), true};
    case 103: return {QStringLiteral("WaterTest"), true};
    case 104: return {QStringLiteral("LabrListUnique"), false};
    case 105: return {QStringLiteral("HarvMonMaster"), true};
    case 106: return {QStringLiteral("SoilTest"), true};
    case 107: return {QStringLiteral("SapTest"), true};
    case 108: return {QStringLiteral("HarvestTests"), true};
    case 109: return {QStringLiteral("VirusTest"), true};
    case 110: return {QStringLiteral("SaltTest"), true};
    default: return {QString(), true};
    }
}

// Replaces the first blank with a tilde and leaves later blanks alone, so "Total Nitrogen Kg"
// becomes "Total~Nitrogen Kg".
QString TwoLineTitle(const QString &Label)
{
    const int Blank = Label.indexOf(QLatin1Char(' '));
    // With no blank there is nowhere to break. If the first blank is the last character, as in
    // "Zinc ", a break would leave the second part empty, so the label is returned unchanged. An
    // empty label also ends here.
    if (Blank < 0 || Blank == Label.size() - 1)
        return Label;
    QString Result = Label;
    Result[Blank] = QLatin1Char('~');
    return Result;
}

// Works on labels and visibility of the open dataset's fields, so it must run after the query has
// opened and after any step that sets labels of its own.
void ApplyGeneralFieldRules(TDataSet *DataSet)
{
    // Listed needs this form: lower case, with a comma after each wording. The whole label has to
    // equal one of the wordings before it is replaced.
    static const QString OtherCostWords =
        QStringLiteral("other1,other costs,othercosts,other cost,othercost,other income,otherincome,");
    // With no caption for other costs the labels keep their wording, and the word list is not
    // searched at all.
    const bool OtherCosts = !BrowseSupport::OtherCostsCaption().isEmpty();
    const bool Enterprise = Version::Flags().EnterpriseOrMidTier;
    for (int I = 0; I < DataSet->FieldCount(); ++I) {
        TField *Field = DataSet->Field(I);
        if (OtherCosts && Listed(Field->DisplayLabel(), OtherCostWords))
            Field->SetDisplayLabel(BrowseSupport::ApplyOtherCostTerms(Field->DisplayLabel()));
        // Applied to the label that the step above may just have changed, so a replaced wording
        // goes through the unit conversion too.
        Field->SetDisplayLabel(BrowseSupport::ToMeasurementSystem(Field->DisplayLabel()));
        if (Field->Visible() && Field->FieldName().compare(QLatin1String("ClientID"), Qt::CaseInsensitive) == 0)
            Field->SetVisible(false);
        // Sets visibility both ways: the column is shown in the enterprise and mid-tier editions
        // and hidden in the others, whatever it was set to before.
        if (Field->FieldName().compare(QLatin1String("BusinessUnit"), Qt::CaseInsensitive) == 0)
            Field->SetVisible(Enterprise);
    }
}

} // namespace dbBrowse

// ---------------------------------------------------------------------------------------------------------------
// TBrowseQueries

TovQuery *TBrowseQueries::Query(const QString &Name) const
{
    const QString Key = Name.toLower();
    // An unknown name gives null rather than an error, so callers have to test the result.
    TovQuery *Result = FQueries.value(Key, nullptr);
    // The SQL text is built on first request and not when the module is created, which spares the
    // constructor from building the text of well over a hundred queries. After that the entry is
    // gone, and SQL that a caller has set on the query is not overwritten by a later call.
    if (Result && !FPendingSQL.isEmpty())
        if (const auto Pending = FPendingSQL.constFind(Key); Pending != FPendingSQL.constEnd()) {
            // Taken as a copy and not as a reference, because the erase on the next line destroys
            // the stored pair before SQLOf is called.
            const auto [Added, SQLOf] = *Pending;
            FPendingSQL.erase(Pending);
            Result->SetSQL(SQLOf(Added));
        }
    return Result;
}

// The name is kept twice: lowered as the lookup key, and as written for the query's own name and
// for SQLOf. Code that needs the SQL must get the query through Query, since the object returned
// here has no text yet.
TovQuery *TBrowseQueries::AddQuery(const QString &Name, TSQLOf SQLOf)
{
    auto Query = std::make_unique<TovQuery>();
    Query->SetName(Name);
    Query->SetDatabaseName(QStringLiteral("VekLocal"));
    // The plain pointer is taken before the unique pointer is moved away below; afterwards Query
    // is empty and could no longer supply it.
    TovQuery *Result = Query.get();
    // The component takes ownership of the query and is itself created with this module as its
    // owner. FQueries keeps a pointer without owning it.
    new TDataSetComponent(this, std::unique_ptr<TDataSet>(std::move(Query)));
    FNames << Name;
    FQueries.insert(Name.toLower(), Result);
    // With a null SQLOf nothing is pending, and the query stays without text until someone sets
    // it.
    if (SQLOf)
        FPendingSQL.insert(Name.toLower(), {Name, SQLOf});
    return Result;
}

// ---------------------------------------------------------------------------------------------------------------
// TBrowse

TBrowse::TBrowse(QObject *Owner) : TBrowseQueries(Owner)
{
    setObjectName(QStringLiteral("Browse"));
    for (const char *Name : BrowseQueryNames) {
        const QString QueryName = QString::fromLatin1(Name);
        TovQuery *Query = AddQuery(QueryName, &BrowseQueries::BrowseSQL);
        // Queries that are not crosstabs get tag 0, which keeps them out of the branch in
        // DatasetAfterOpen that starts at 100.
        Query->SetTag(CrosstabTags().value(QueryName.toLower(), 0));
        // This comparison respects case, so names in NoAfterOpen must be spelled as in
        // BrowseQueryNames. A query listed there skips the whole of DatasetAfterOpen: its display
        // texts and screen rules as well as the general ones.
        if (!NoAfterOpen.contains(QueryName))
            Query->AfterOpen = [this](TDataSet *DataSet) { DatasetAfterOpen(DataSet); };
    }
    TovQuery *Machines = Added(QStringLiteral("Machines"));
    // Each name here must be matched by a SetNum call in MachinesCalcFields, which looks fields up
    // by name. The fields are attached now, before the query is opened for the first time.
    for (const char *F : {"OpCost", "Ins", "Shelt", "Depr", "TFC", "Fuel", "FuelUsed", "Rprs", "Tyres", "Lubes",
                          "TVC", "CostPerHr", "CostPerYr"})
        AttachCalcField(Machines, QString::fromLatin1(F), ftFloat);
    Machines->OnCalcFields = &TBrowse::MachinesCalcFields;
    TovQuery *WUE = Added(QStringLiteral("WUEQry"));
    // The same pairing holds for WUEQryCalcFields: thirteen fields are attached here and thirteen
    // are set there.
    for (const char *F : {"AvailableWater", "AWWithIrrigation", "Net", "DollarsPermm", "DollarsPermmWithIrrigation",
                          "YieldinKgs", "YieldPerArea", "PotentialYield", "PYWithIrrigation", "WUE",
                          "WUEWithIrrigation", "PercofPY", "PCofPYWithIrrigation"})
        AttachCalcField(WUE, QString::fromLatin1(F), ftFloat);
    WUE->OnCalcFields = &TBrowse::WUEQryCalcFields;
    TovQuery *Inventory = Added(QStringLiteral("InventoryRecords"));
    // Thirty characters is the declared size of the unit text, which is copied from one of three
    // purchase unit columns.
    AttachCalcField(Inventory, QStringLiteral("Unit"), ftString, 30);
    Inventory->OnCalcFields = &TBrowse::InventoryRecordsCalcFields;
    // A second instance does not take over the global, so pointers already fetched through Browse
    // keep referring to the first module.
    if (!Browse)
        Browse = this;
}

TBrowse::~TBrowse()
{
    // A later instance that never became the global must not clear it, hence the comparison with
    // this.
    if (Browse == this)
        Browse = nullptr;
}

// Runs each time a query opens, as the fields exist from then on. The order matters: screen rules
// and text handlers come first, crosstab titles next, and the general rules last so that they work
// on the finished labels.
void TBrowse::DatasetAfterOpen(TDataSet *DataSet)
{
    ApplyBeforeOpenRules(DataSet);
    AttachGetTextHandlers(DataSet);
    // Crosstab tags start at 100. In such a query the column names are item IDs, so the titles
    // have to be looked up before the user can read them.
    if (DataSet->Tag() >= 100) {
        static const QString HiddenNames =
            QStringLiteral("cropid,clientid,varietyid,pdkid,farmid,methodid,uri,harvdestid,");
        // For these tags the crop code column is hidden too. Tags 101, 104, 105 and 108 keep it
        // visible if the query returns it.
        static const QList<int> CropCodeTags = {100, 102, 103, 106, 107, 109, 110};
        const dbBrowse::TTagList Master = dbBrowse::TagMasterList(DataSet->Tag());
        // One query is opened ahead of the loop and handed to every lookup in it. An error in
        // opening it is raised again and ends the handler, so the columns do not get their
        // crosstab titles.
        const auto Lookup = dbUtil::OpenQuery(QStringLiteral("Select -999 from formulae"), dbUtil::ooReRaise);
        for (int I = 0; I < DataSet->FieldCount(); ++I) {
            TField *Field = DataSet->Field(I);
            QString Label = Field->DisplayLabel();
            bool IsID = false;
            // Tells item columns from ordinary ones: a label of "412" converts and is replaced by
            // the name of item 412, while "Paddock" fails to convert and is kept.
            const int ID = Label.toInt(&IsID);
            if (IsID)
                Label = BrowseSupport::LookupItemName(Master.Short, ID, Master.Table, Lookup.get());
            // A crosstab cell is gathered from other records and has no single row behind it, so
            // none of its columns can be edited.
            Field->SetReadOnly(true);
            if (Listed(Field->FieldName(), HiddenNames))
                Field->SetVisible(false);
            else if (CropCodeTags.contains(DataSet->Tag()) && Listed(Field->FieldName(), QStringLiteral("cropcode,")))
                Field->SetVisible(false);
            // Done after the lookup so that the break falls in the item's name and not in its
            // number. Hidden columns get a title as well.
            Field->SetDisplayLabel(dbBrowse::TwoLineTitle(Label));
        }
    }
    // Comes last, so its choice for BusinessUnit and ClientID is the one that stands.
    dbBrowse::ApplyGeneralFieldRules(DataSet);
}

// Works out yearly ownership and running costs for one machine record, then the cost per hour.
// With Price 100000, SaleValue 40000, Life 10, Interest 8, Insurance 1 and Shelter 0.5, the fixed
// part is 5600 + 1000 + 500 + 6000 = 13100. If the running costs come to 20500 and Useage is 500,
// CostPerYr is 33600 and CostPerHr is 67.20.
void TBrowse::MachinesCalcFields(TDataSet *DataSet)
{
    // Zero is replaced by 1 because Usage is a divisor below. The fuel and tyre figures are then
    // those of a single hour, and the hourly cost equals the yearly one.
    const double Usage = Num(DataSet, "Useage") == 0 ? 1 : Num(DataSet, "Useage");
    // A zero life also becomes 1, which avoids dividing by zero and writes off the full loss in
    // value in one year.
    const double Life = Num(DataSet, "Life") == 0 ? 1 : Num(DataSet, "Life");
    const double Price = Num(DataSet, "Price");
    const double SaleValue = Num(DataSet, "SaleValue");
    // Interest is charged on the average of purchase and sale value: at 8 percent, 100000 and
    // 40000 average 70000 and cost 5600 a year.
    const double OpCost = Num(DataSet, "Interest") * 0.01 * (Price + SaleValue) * 0.5;
    const double Ins = Num(DataSet, "Insurance") * Price * 0.01;
    const double Shelt = Num(DataSet, "Shelter") * Price * 0.01;
    // Straight-line depreciation: the loss in value is spread evenly, so 60000 over 10 years gives
    // 6000. A sale value above the price makes it negative and lowers the fixed total.
    const double Depr = (Price - SaleValue) / Life;
    const double TFC = OpCost + Ins + Shelt + Depr;
    // The fuel price is kept in cents per litre.
    const double Fuel = Num(DataSet, "FuelCons") * Usage * Num(DataSet, "FuelPrice") * 0.01;
    // Repairs are a percentage of the purchase price and do not change with use, although they are
    // counted among the running costs.
    const double Rprs = Price * Num(DataSet, "Repairs") * 0.01;
    const double Tyres = Usage * Num(DataSet, "TyresTube");
    // Oil and grease are a percentage of the fuel cost and not of the price, so Fuel has to be
    // worked out first. Fuel of 15000 at 10 percent gives 1500.
    const double Lubes = Fuel * Num(DataSet, "OilGrease") * 0.01;
    const double TVC = Fuel + Rprs + Tyres + Lubes;
    SetNum(DataSet, "OpCost", OpCost);
    SetNum(DataSet, "Ins", Ins);
    SetNum(DataSet, "Shelt", Shelt);
    SetNum(DataSet, "Depr", Depr);
    SetNum(DataSet, "TFC", TFC);
    SetNum(DataSet, "Fuel", Fuel);
    SetNum(DataSet, "FuelUsed", Usage * Num(DataSet, "FuelCons"));
    SetNum(DataSet, "Rprs", Rprs);
    SetNum(DataSet, "Tyres", Tyres);
    SetNum(DataSet, "Lubes", Lubes);
    SetNum(DataSet, "TVC", TVC);
    SetNum(DataSet, "CostPerHr", (TVC + TFC) / Usage);
    SetNum(DataSet, "CostPerYr", TVC + TFC);
}

// Compares a crop's yield and net return with the water it had, once for rainfall alone and once
// with irrigation added. With 250 of water, an Area of 50 and a converted yield of 150000,
// YieldPerArea is 3000 and WUE is 12. A PotentialYieldGS of 20 gives a potential of 5000, so
// PercofPY is 60.
void TBrowse::WUEQryCalcFields(TDataSet *DataSet)
{
    using Global::SafeDivide;
    // Both water sums need more than the current record holds and are worked out by helpers that
    // receive the whole dataset. They run for every record that is calculated.
    const double AvailableWater = BrowseSupport::CalcCropSeasonRainfall(DataSet);
    const double AWWithIrrigation = AvailableWater + BrowseSupport::SumIrrigationForCrop(DataSet);
    const double Area = Num(DataSet, "Area");
    // Net is per unit of area and not for the whole crop: an income of 60000 less costs of 35000
    // over an Area of 50 is 500. Divided by 250 of water, this gives a DollarsPermm of 2.
    const double Net = SafeDivide(Num(DataSet, "Income") - Num(DataSet, "Total Costs"), Area);
    const bool Metric = Units::UseMetricUnits;
    const double Factor = Metric ? 0.01 : 271.54285468;
    // MassUnit and BaleUnit are unit numbers as Units knows them, not amounts. Both must change
    // together with the measurement system, because BaleFactor below is the ratio of their scales.
    const int MassUnit = Metric ? 2 : 19;
    const int BaleUnit = Metric ? 9 : 37;
    const double BaleFactor = SafeDivide(Units::GetUnitScale(BaleUnit), Units::GetUnitScale(MassUnit));
    const bool Cotton = dBLists::IsCottonCropName(DataSet->FieldByName(QStringLiteral("CropType"))->AsString());
    const int HarvestUnit = DataSet->FieldByName(QStringLiteral("HarvestUnit"))->AsInteger();
    double YieldinKgs = 0;
    double YieldPerArea = 0;
    // If the harvest unit cannot be converted to a mass, both yields stay 0 and the record is
    // still filled in, rather than a conversion being tried on units that do not fit.
    if (Units::UnitsCompatible(HarvestUnit, MassUnit)) {
        // The result is in MassUnit, which depends on the measurement system, so the value is in
        // kilograms only if that unit is.
        YieldinKgs = Units::UnitConvert(HarvestUnit, MassUnit, Num(DataSet, "TotYield"));
        YieldPerArea = SafeDivide(YieldinKgs, Area);
    }
    const double PotentialYieldGS = Num(DataSet, "PotentialYieldGS");
    double PotentialYield, PYWithIrrigation, WUE, WUEWithIrrigation;
    // Cotton has formulas of its own that use Factor, and BaleFactor for the potential yields.
    // Other crops use the plain product and quotient. Both branches must set all four values,
    // which are declared without a starting value.
    if (Cotton) {
        PotentialYield = PotentialYieldGS * AvailableWater * Factor * BaleFactor;
        PYWithIrrigation = PotentialYieldGS * AWWithIrrigation * Factor * BaleFactor;
        WUE = SafeDivide(YieldPerArea, Factor * AvailableWater);
        WUEWithIrrigation = SafeDivide(YieldPerArea, AWWithIrrigation * Factor);
    } else {
        PotentialYield = PotentialYieldGS * AvailableWater;
        PYWithIrrigation = PotentialYieldGS * AWWithIrrigation;
        WUE = SafeDivide(YieldPerArea, AvailableWater);
        WUEWithIrrigation = SafeDivide(YieldPerArea, AWWithIrrigation);
    }
    SetNum(DataSet, "AvailableWater", AvailableWater);
    SetNum(DataSet, "AWWithIrrigation", AWWithIrrigation);
    SetNum(DataSet, "Net", Net);
    SetNum(DataSet, "DollarsPermm", SafeDivide(Net, AvailableWater));
    SetNum(DataSet, "DollarsPermmWithIrrigation", SafeDivide(Net, AWWithIrrigation));
    SetNum(DataSet, "YieldinKgs", YieldinKgs);
    SetNum(DataSet, "YieldPerArea", YieldPerArea);
    SetNum(DataSet, "PotentialYield", PotentialYield);
    SetNum(DataSet, "PYWithIrrigation", PYWithIrrigation);
    SetNum(DataSet, "WUE", WUE);
    SetNum(DataSet, "WUEWithIrrigation", WUEWithIrrigation);
    SetNum(DataSet, "PercofPY", SafeDivide(YieldPerArea, PotentialYield) * 100);
    SetNum(DataSet, "PCofPYWithIrrigation", SafeDivide(YieldPerArea, PYWithIrrigation) * 100);
}

// Chooses the purchase unit by what was bought. A record with a VarietyID takes the crop unit,
// even if it has a ConID too. Otherwise a ConID leads to the sundry unit when Type is 4 and to the
// consumable unit for other types. With neither ID, Unit is not set, and the texts for Quantity
// and Cost test for an empty unit.
void TBrowse::InventoryRecordsCalcFields(TDataSet *DataSet)
{
    TField *Unit = DataSet->FieldByName(QStringLiteral("Unit"));
    if (!DataSet->FieldByName(QStringLiteral("VarietyID"))->IsNull())
        Unit->SetAsString(DataSet->FieldByName(QStringLiteral("PurchUnitCrop"))->AsString());
    else if (!DataSet->FieldByName(QStringLiteral("ConID"))->IsNull())
        Unit->SetAsString(DataSet->FieldByName(DataSet->FieldByName(QStringLiteral("Type"))->AsInteger() == 4
                                                   ? QStringLiteral("PurchUnitSund")
                                                   : QStringLiteral("PurchUnitCon"))
                              ->AsString());
}

// ---------------------------------------------------------------------------------------------------------------
// TLSBrowse

TLSBrowse::TLSBrowse(QObject *Owner) : TBrowseQueries(Owner)
{
    setObjectName(QStringLiteral("LSBrowse"));
    for (const char *Name : LSBrowseQueryNames)
        AddQuery(QString::fromLatin1(Name), &BrowseQueries::LSBrowseSQL);
    // The one livestock query with a handler on opening. It does not go through the general rules,
    // so terms specific to a client are put into its labels here.
    Added(QStringLiteral("Mob_Paddock_List_with_Attributes"))->AfterOpen = [](TDataSet *DataSet) {
        for (int I = 0; I < DataSet->FieldCount(); ++I) {
            TField *Field = DataSet->Field(I);
            if (Field->FieldName().compare(QLatin1String("DSE"), Qt::CaseInsensitive) == 0)
                Field->SetDisplayLabel(BrowseSupport::ApplyTerminologyToText(Field->DisplayLabel()));
            else if (BrowseSupport::IsQuvo() && Field->FieldName().compare(QLatin1String("Category"), Qt::CaseInsensitive) == 0)
                Field->SetDisplayLabel(QStringLiteral("Herd"));
            else if (BrowseSupport::IsQuvo() && Field->FieldName().compare(QLatin1String("SubCategory"), Qt::CaseInsensitive) == 0)
                Field->SetDisplayLabel(QStringLiteral("Stock Class"));
        }
    };
    if (!LSBrowse)
        LSBrowse = this;
}

TLSBrowse::~TLSBrowse()
{
    if (LSBrowse == this)
        LSBrowse = nullptr;
}

// ---------------------------------------------------------------------------------------------------------------
// TMarrickBrowse

namespace {
// Reached through MarrickBrowse(), which creates the module when needed, so other code does not
// have to test for null.
TMarrickBrowse *Marrick = nullptr;
}

TMarrickBrowse::TMarrickBrowse(QObject *Owner) : TBrowseQueries(Owner)
{
    setObjectName(QStringLiteral("MarrickBrowse"));
    for (const QString &Name : BrowseQueries::KnownMarrickBrowseNames()) {
        // The names come from BrowseQueries and not from an array here, so a name added there gets
        // its query without a change in this constructor. Filtering by ID is switched on for all
        // of them.
        AddQuery(Name, &BrowseQueries::MarrickBrowseSQL)->SetFilterByID(true);
    }
    // The divisor is set before every opening, so the query uses the value that holds at that
    // moment. The cast relies on AddQuery, which creates nothing but TovQuery objects.
    Added(QStringLiteral("MarrickVBVAList"))->BeforeOpen = [](TDataSet *DataSet) {
        static_cast<TovQuery *>(DataSet)
            ->ParamByName(QStringLiteral("AAreaDivisor"))
            .SetValue(BrowseQueries::MarrickAreaDivisor);
    };
    if (!Marrick)
        Marrick = this;
}

TMarrickBrowse::~TMarrickBrowse()
{
    if (Marrick == this)
        Marrick = nullptr;
}

TMarrickBrowse *MarrickBrowse()
{
    // The result of new is not stored here because the constructor sets Marrick itself. The
    // application object is passed as owner; if the module is destroyed, its destructor clears the
    // pointer and the next call makes a new one.
    if (!Marrick)
        new TMarrickBrowse(QCoreApplication::instance());
    return Marrick;
}

// ---------------------------------------------------------------------------------------------------------------
// The picker

namespace {

enum TPickBlock { pbCrop, pbLivestock };
// Tells EntryQuery where to look for the query. The name alone is not enough, since MobsList
// exists in both browse modules.
enum TPickModule { pmBrowse, pmLSBrowse, pmLSData };

// What the visibility rules look at.
struct TPickContext {
    // PickContext changes its copy of the switches, so Shown functions should read them from here
    // and not from BrowseSupport.
    BrowseSupport::TModuleSwitches Switches;
    ProgramOptions::TProgramFlags Flags;
    BrowseSupport::TClientFlags Client;
    Version::TVersionFlags Version;
    bool Quvo = false;
    // Also true when Quvo is true, so an entry meant for other cattle stations has to test that
    // Quvo is false as well.
    bool CattleStation = false;
};

// One possible row of the picker. A row appears when its block is in use and its Shown function
// agrees.
struct TPickEntry {
    int Caption; // index into the caption list; -1 for the stock advice notices
    TPickBlock Block;
    TPickModule Module;
    // Must name a query that the module given in Module knows, or the row is listed with a null
    // query.
    const char *Query;
    // When true, DoBrowseClick adds the PABR condition to the query's SQL for the time of viewing.
    bool ActualsOnly;
    // Passed as the first of the three browse option values when the table is shown.
    int BrowseOption;
    // A plain function pointer, so the lambdas in the table cannot capture anything; whatever a
    // rule needs has to be put into TPickContext.
    bool (*Shown)(const TPickContext &C);
};

// The order here is the order of the rows on screen. A query may appear more than once:
// HerbResGroups has two captions, and ChemWithhold stands in both the crop and the livestock
// block. The entries for QuvoPurchReps and its two companions also come in pairs, with opposite
// tests on Quvo, so that one of each pair at most is shown, with its own caption and option.
const TPickEntry PickEntries[] = {
    {1, pbCrop, pmBrowse, "ChemRecsRpt", true, 1, [](const TPickContext &C) { return C.Switches.Chemicals; }},
    {2, pbCrop, pmBrowse, "CropChemHist", true, 1, [](const TPickContext &C) { return C.Switches.Chemicals; }},
    {3, pbCrop, pmBrowse, "ChemTargets", true, 1, [](const TPickContext &C) { return C.Switches.Chemicals; }},
    {4, pbCrop, pmBrowse, "ChemConditionsMulti", true, 1, [](const TPickContext &C) { return C.Switches.Chemicals; }},
    {5, pbCrop, pmBrowse, "ChemList", false, 0, [](const TPickContext &C) { return C.Switches.Chemicals; }},
    {6, pbCrop, pmLSBrowse, "ChemWithhold", false, 1, [](const TPickContext &C) { return C.Switches.Chemicals && !C.Version.UseCropOnly; }},
    {7, pbCrop, pmBrowse, "CropRecs", true, 1, [](const TPickContext &C) { return C.Switches.Crops; }},
    {8, pbCrop, pmBrowse, "CropStats", false, 1, [](const TPickContext &) { return true; }},
    {9, pbCrop, pmBrowse, "CropstatsPerHa", false, 1, [](const TPickContext &) { return true; }},
    {10, pbCrop, pmBrowse, "CropList", false, 0, [](const TPickContext &) { return true; }},
    {11, pbCrop, pmBrowse, "CropNutrients", false, 0, [](const TPickContext &) { return true; }},
    {12, pbCrop, pmBrowse, "CropObservations", true, 1, [](const TPickContext &C) { return C.Switches.Cmon; }},
    {13, pbCrop, pmBrowse, "CropWeeds", true, 1, [](const TPickContext &C) { return C.Switches.Weeds; }},
    {14, pbCrop, pmBrowse, "CropPests", true, 1, [](const TPickContext &C) { return C.Switches.Pests; }},
    {15, pbCrop, pmBrowse, "NutrientTest", true, 1, [](const TPickContext &C) { return C.Switches.NutrientRemoval; }},
    {16, pbCrop, pmBrowse, "FertRecs", true, 1, [](const TPickContext &C) { return C.Switches.Fertilisers; }},
    {17, pbCrop, pmBrowse, "CropFertHist", true, 1, [](const TPickContext &C) { return C.Switches.Fertilisers; }},
    {18, pbCrop, pmBrowse, "FertNutrRecs", true, 1, [](const TPickContext &C) { return C.Switches.Fertilisers; }},
    {19, pbCrop, pmBrowse, "FertList", false, 0, [](const TPickContext &C) { return C.Switches.Fertilisers; }},
    {20, pbCrop, pmBrowse, "CropHarvestClasses", false, 0, [](const TPickContext &) { return true; }},
    {21, pbCrop, pmBrowse, "HarvMonResults", true, 1, [](const TPickContext &) { return true; }},
    {22, pbCrop, pmBrowse, "HarvestSummary", true, 1, [](const TPickContext &) { return true; }},
    {23, pbCrop, pmBrowse, "CottonModules", true, 1, [](const TPickContext &C) { return C.Client.HasCottonCrops; }},
    {24, pbCrop, pmBrowse, "CottonGinningResults", true, 1, [](const TPickContext &C) { return C.Client.HasCottonCrops; }},
    {25, pbCrop, pmBrowse, "HerbResGroups", true, 1, [](const TPickContext &C) { return C.Switches.Chemicals; }},
    {26, pbCrop, pmBrowse, "IrriRecs", true, 1, [](const TPickContext &C) { return C.Switches.Irrigation; }},
    {27, pbCrop, pmBrowse, "CropIrriRecs", true, 1, [](const TPickContext &C) { return C.Switches.Irrigation; }},
    {28, pbCrop, pmBrowse, "InventoryRecords", false, 2, [](const TPickContext &C) { return C.Switches.Inventory; }},
    {84, pbCrop, pmBrowse, "VendorsAndCustomers", false, 2, [](const TPickContext &C) { return C.Switches.Inventory; }},
    {88, pbCrop, pmBrowse, "Acquirers", false, 2, [](const TPickContext &) { return true; }},
    {29, pbCrop, pmBrowse, "ManualTasks", false, 0, [](const TPickContext &C) { return C.Switches.Manual; }},
    {30, pbCrop, pmBrowse, "WorkRecs", true, 1, [](const TPickContext &C) { return C.Switches.Machinery; }},
    {31, pbCrop, pmBrowse, "WorkList", false, 0, [](const TPickContext &C) { return C.Switches.Machinery; }},
    {32, pbCrop, pmBrowse, "HerbResGroups", true, 1, [](const TPickContext &C) { return C.Switches.Chemicals; }},
    {33, pbCrop, pmBrowse, "FPYStats", false, 1, [](const TPickContext &) { return true; }},
    {34, pbCrop, pmBrowse, "FPYStatsPerHa", false, 1, [](const TPickContext &) { return true; }},
    {35, pbCrop, pmBrowse, "PaddockStats", false, 1, [](const TPickContext &) { return true; }},
    {85, pbCrop, pmBrowse, "OtherCostItems", false, 0, [](const TPickContext &) { return true; }},
    {86, pbCrop, pmBrowse, "OtherCostRecs", false, 1, [](const TPickContext &) { return true; }},
    {36, pbCrop, pmBrowse, "Pastrecs", false, 1, [](const TPickContext &C) { return C.Switches.Pasture; }},
    {83, pbCrop, pmBrowse, "Projects", false, 0, [](const TPickContext &C) { return C.Client.ProjectsFeature; }},
    {37, pbCrop, pmBrowse, "SoilRecs", false, 1, [](const TPickContext &C) { return C.Switches.SoilTests; }},
    {38, pbCrop, pmBrowse, "WaterTests", false, 2, [](const TPickContext &C) { return C.Switches.WaterTests; }},
    {39, pbCrop, pmBrowse, "LeafRecs", false, 1, [](const TPickContext &C) { return C.Switches.LeafTests; }},
    {40, pbCrop, pmBrowse, "SapRecs", false, 1, [](const TPickContext &C) { return C.Switches.Sap; }},
    {41, pbCrop, pmBrowse, "LabrList", false, 2, [](const TPickContext &C) { return C.Switches.Staff; }},
    {90, pbCrop, pmBrowse, "AllLabrRecs", false, 1, [](const TPickContext &C) { return C.Switches.Staff; }},
    {42, pbCrop, pmBrowse, "WorkRecsLabour", true, 1, [](const TPickContext &C) { return C.Switches.Staff; }},
    {43, pbCrop, pmBrowse, "ManuRecsLabour", true, 1, [](const TPickContext &C) { return C.Switches.Staff; }},
    {44, pbCrop, pmBrowse, "SundRecs", true, 1, [](const TPickContext &C) { return C.Switches.Sundries; }},
    {45, pbCrop, pmBrowse, "PumpList", false, 2, [](const TPickContext &C) { return C.Switches.WaterSources; }},
    {87, pbCrop, pmBrowse, "WeatherStations", false, 2, [](const TPickContext &C) { return C.Client.ViticultureOnly; }},
    {89, pbCrop, pmBrowse, "VBVAList", false, 1, [](const TPickContext &C) { return C.Client.ViticultureOnly; }},
    {91, pbCrop, pmBrowse, "VitiPhenologyDates", false, 2, [](const TPickContext &C) { return C.Client.ViticultureOnly; }},
    {46, pbLivestock, pmLSBrowse, "MobsList", false, 2, [](const TPickContext &) { return true; }},
    {47, pbLivestock, pmLSData, "EmptyPaddocks", false, 1, [](const TPickContext &) { return true; }},
    {48, pbLivestock, pmLSData, "StockingRates", false, 1, [](const TPickContext &) { return true; }},
    {49, pbLivestock, pmLSBrowse, "LS_VetTreatments", false, 0, [](const TPickContext &) { return true; }},
    {50, pbLivestock, pmLSBrowse, "LS_SuppFeeds", false, 0, [](const TPickContext &) { return true; }},
    {51, pbLivestock, pmLSData, "SupRecs", false, 2, [](const TPickContext &) { return true; }},
    {52, pbLivestock, pmLSData, "VetRecs", false, 2, [](const TPickContext &) { return true; }},
    {53, pbLivestock, pmLSBrowse, "VetWithhold", false, 2, [](const TPickContext &) { return true; }},
    {54, pbLivestock, pmLSBrowse, "ChemWithhold", false, 1, [](const TPickContext &) { return true; }},
    {55, pbLivestock, pmLSData, "MatRecs", false, 2, [](const TPickContext &C) { return C.Flags.LSBreeding; }},
    {56, pbLivestock, pmLSData, "PrgRecs", false, 2, [](const TPickContext &C) { return C.Flags.LSBreeding; }},
    {57, pbLivestock, pmLSData, "Bthrecs", false, 2, [](const TPickContext &C) { return C.Flags.LSBreeding; }},
    {58, pbLivestock, pmLSData, "SalesRpt", false, 2, [](const TPickContext &) { return true; }},
    {59, pbLivestock, pmLSData, "SalesBySaleGroups", false, 2, [](const TPickContext &) { return true; }},
    {61, pbLivestock, pmLSData, "PchRecs", false, 2, [](const TPickContext &) { return true; }},
    {62, pbLivestock, pmLSData, "NumRecs", false, 2, [](const TPickContext &) { return true; }},
    {63, pbLivestock, pmLSData, "AttRecs", false, 2, [](const TPickContext &) { return true; }},
    {64, pbLivestock, pmLSData, "Agtrecs", false, 2, [](const TPickContext &) { return true; }},
    {65, pbLivestock, pmLSData, "AgtAwayRecs", false, 2, [](const TPickContext &) { return true; }},
    {66, pbLivestock, pmLSData, "AgtReturnRecs", false, 2, [](const TPickContext &) { return true; }},
    {67, pbLivestock, pmLSData, "TrnRecs", false, 2, [](const TPickContext &C) { return !C.CattleStation; }},
    {68, pbLivestock, pmLSData, "QuvoPurchReps", false, 2, [](const TPickContext &C) { return C.CattleStation && C.Quvo; }},
    {69, pbLivestock, pmLSData, "QuvoGrpSalesRecs", false, 2, [](const TPickContext &C) { return C.CattleStation && C.Quvo; }},
    {70, pbLivestock, pmLSData, "QuvoGroupSalesBySaleGroups", false, 2, [](const TPickContext &C) { return C.CattleStation && C.Quvo; }},
    {79, pbLivestock, pmLSData, "QuvoPurchReps", false, 1, [](const TPickContext &C) { return C.CattleStation && !C.Quvo; }},
    {80, pbLivestock, pmLSData, "QuvoGrpSalesRecs", false, 1, [](const TPickContext &C) { return C.CattleStation && !C.Quvo; }},
    {81, pbLivestock, pmLSData, "QuvoGroupSalesBySaleGroups", false, 0, [](const TPickContext &C) { return C.CattleStation && !C.Quvo; }},
    {71, pbLivestock, pmLSData, "MovRecs", false, 2, [](const TPickContext &) { return true; }},
    {72, pbLivestock, pmLSData, "HarRecs", false, 2, [](const TPickContext &) { return true; }},
    {-1, pbLivestock, pmLSData, "SANS", false, 2, [](const TPickContext &C) { return C.CattleStation; }},
    {73, pbLivestock, pmLSBrowse, "MobWoolTestResults", false, 2, [](const TPickContext &C) { return C.Flags.WoolSystem; }},
    {74, pbLivestock, pmLSBrowse, "MobWool", false, 2, [](const TPickContext &C) { return C.Flags.WoolSystem; }},
    {75, pbLivestock, pmLSBrowse, "WoolLotTestResults", false, 2, [](const TPickContext &C) { return C.Flags.WoolSystem; }},
    {76, pbLivestock, pmLSBrowse, "WoolSales", false, 2, [](const TPickContext &C) { return C.Flags.WoolSystem; }},
    {77, pbLivestock, pmLSBrowse, "WoolSummaries", false, 2, [](const TPickContext &C) { return C.Flags.WoolSystem; }},
    {78, pbLivestock, pmLSBrowse, "WoolSuperSummaries", false, 2, [](const TPickContext &C) { return C.Flags.WoolSystem; }},
};

// Entries refer to these texts by position, so a new caption belongs at the end; one put in the
// middle would shift the captions of later entries. FillEntries also names positions 1, 16 and 89
// directly. Positions 1 and 16 hold a %s that is filled with the client's word for paddock.
const char *const PickCaptions[] = {
    "<< The List>>",
    "Chemical Applications by %s",
    "Chemical Applications by Cropped Areas",
    "Chemical Applications by Spray Targets",
    "Chemical Spraying Conditions",
    "Chemicals List",
    "Chemicals/Paddocks Withholding Periods",
    "Cropped Areas and Seed/Plant Rates",
    "Cropped Areas Statistics, Total Costs and Income",
    "Cropped Areas Statistics, Costs/Ha and Income/Ha",
    "Crop Types and Varieties List",
    "Crop Types and their Nutrient Removal Amounts",
    "Crop Monitoring and Observations Records",
    "Crop Weed Counts Records",
    "Crop Pests and Diseases Records",
    "Crop Nutrient Removal Tests Records",
    "Fertiliser Applications on %s",
    "Fertiliser Applications on Cropped Areas",
    "Fertiliser Applications : Listed as Nutrients",
    "Fertilisers List",
    "Harvest Classes Summary",
    "Harvest Summary with Monitoring Results",
    "Harvest Summary without Monitoring Results",
    "Cotton Ginning Modules Summary",
    "Cotton Ginning Modules with Grade Details",
    "Herbicide Resistance History Table",
    "Irrigation Application Records",
    "Irrigation Application to Cropped Areas ",
    "Inventory Purchases and Adjustments Records",
    "Manual Tasks List",
    "Operations (Machinery) Records",
    "Operations/Machinery List",
    "Paddock  - Herbicide Resistance Groups",
    "Paddock  - Season Total Cost Summary",
    "Paddock  - Season Cost/Ha Summary",
    "Paddock  Statistics",
    "Pasture Monitoring",
    "Soil Test Records",
    "Water Test Records",
    "Leaf Test Records",
    "Sap Test Records",
    "Staff and Contractors List",
    "Staff Work Records (Machinery Jobs)",
    "Staff Work Records (Manual Tasks)",
    "Sundry Consumables Records",
    "Water Sources and/or Pumps",
    "Livestock Mobs List",
    "Livestock Empty Paddocks List",
    "Livestock  Paddock Stocking Rates",
    "Livestock Veterinary Treatments List",
    "Livestock Supplementary Feeds List",
    "Livestock Supplementary Feeds Records",
    "Livestock Veterinary and Other Treatments",
    "Livestock Vet. Drugs Withholding Periods",
    "Livestock Chemicals Withholding Periods",
    "Livestock Mating Records",
    "Livestock Pregnancy Tests",
    "Livestock Birth Records",
    "Livestock Sales Records by Mobs",
    "Livestock Sales Records by Sales Group / Class",
    "Livestock SAN Records",
    "Livestock Purchases Records",
    "Livestock Number Changes Records",
    "Livestock Attributes Changes Records",
    "Livestock Agistments In and Out Records (Income)",
    "Livestock Agistment Away Records (Expense)",
    "Livestock Agistment Return Records (Expense)",
    "Livestock Transfers Records",
    "Livestock Group Transfers In Records",
    "Livestock Group Transfers Out Records by Mobs",
    "Livestock Group Transfers Out Records by Sales Group / Class",
    "Livestock Movements Records",
    "Livestock Production Records (eg. Milk, Eggs...)",
    "Livestock Mob Wool Test Results",
    "Livestock Mob Wool Weights & Prices",
    "Livestock Wool Lot Test Results only",
    "Livestock Wool Sales Details",
    "Livestock Wool Summaries",
    "Livestock Wool Super Summaries",
    "Livestock Transfers In Records",
    "Livestock Transfers Out Records by Mobs",
    "Livestock Transfers Out Records by Sales Group / Class",
    "Livestock Transaction Advice Records",
    "Projects List",
    "Vendors and Customers List",
    "Other Cost and Income Items List",
    "Other Cost and Income Records",
    "Weather Stations List",
    "Produce Acquirer's List",
    "Vineyard, Blocks, Varieties and Areas List",
    "Staff Work Records (All Tasks)",
    "Phenology Timings",
};

// The switches as the main window leaves them for this edition and client.
TPickContext PickContext()
{
    TPickContext C;
    C.Switches = BrowseSupport::ModuleSwitches();
    C.Flags = ProgramOptions::Flags();
    C.Client = BrowseSupport::ClientFlags();
    C.Version = Version::Flags();
    C.Quvo = BrowseSupport::IsQuvo();
    // Quvo counts as a cattle station even when the program flag is off, so it gets the group
    // transfer rows in place of TrnRecs.
    C.CattleStation = C.Flags.CattleStation || C.Quvo;
    // Turning Crops off removes the CropRecs row. The rest of the crop block can still appear,
    // because FillEntries also accepts the perennial switch.
    if (C.Client.ViticultureOnly)
        C.Switches.Crops = false;
    if (C.Version.LiteEdition) {
        C.Switches.NutrientRemoval = false;
        C.Switches.Manual = false;
        C.Switches.Sundries = false;
    }
    // Pasture monitoring is offered only in an edition with livestock, whatever the module switch
    // says.
    if (!C.Version.UseLivestock)
        C.Switches.Pasture = false;
    return C;
}

// Gives null when the browse module does not exist or does not know the name. For the two browse
// modules this call also builds the SQL text if it is still pending.
TovQuery *EntryQuery(const TPickEntry &Entry)
{
    const QString Name = QString::fromLatin1(Entry.Query);
    switch (Entry.Module) {
    case pmBrowse: return Browse ? Browse->Query(Name) : nullptr;
    case pmLSBrowse: return LSBrowse ? LSBrowse->Query(Name) : nullptr;
    case pmLSData: return BrowseSupport::LSDataQuery(Name);
    }
    // Reached only if Module holds a value outside the enum.
    return nullptr;
}

} // namespace

TPickBrowseForm::TPickBrowseForm(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("PickBrowseForm"));
    setWindowTitle(tr("View Data Table..."));
    resize(520, 560);
    auto *Layout = new QVBoxLayout(this);
    auto *Heading = new QLabel(tr("Select Data Table for Viewing"), this);
    QFont Bold = Heading->font();
    Bold.setBold(true);
    Heading->setFont(Bold);
    Layout->addWidget(Heading);
    FList = new QListWidget(this);
    FList->setObjectName(QStringLiteral("lbTables"));
    Layout->addWidget(FList, 1);
    FCaptions = new QListWidget(this);
    FCaptions->setObjectName(QStringLiteral("lbCaptions"));
    // This list is never shown. It holds the translated captions with the client's terms, and
    // FillEntries reads them by index, so no item may be removed or sorted.
    FCaptions->hide();
    for (const char *Caption : PickCaptions)
        FCaptions->addItem(BrowseSupport::ApplyTerminologyToText(tr(Caption)));
    auto *Buttons = new QHBoxLayout;
    FFilter = new QPushButton(tr("&Filter..."), this);
    const bool Enterprise = Version::Flags().EnterpriseOrMidTier;
    FFilter->setVisible(Enterprise);
    FFilter->setEnabled(Enterprise);
    FBrowse = new QPushButton(tr("&Browse"), this);
    FBrowse->setObjectName(QStringLiteral("btBrowse"));
    auto *Close = new QPushButton(tr("&Close"), this);
    Close->setObjectName(QStringLiteral("btClose"));
    Buttons->addWidget(FFilter);
    Buttons->addStretch(1);
    Buttons->addWidget(FBrowse);
    Buttons->addWidget(Close);
    Layout->addLayout(Buttons);
    // Both the button and a double click go through Guarded, since DoBrowseClick passes on errors
    // that would otherwise leave a Qt slot.
    connect(FBrowse, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { DoBrowseClick(); }); });
    connect(FList, &QListWidget::itemDoubleClicked, this, [this] { AppHooks::Guarded([this] { DoBrowseClick(); }); });
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
}

TPickBrowseForm::~TPickBrowseForm()
{
    // The objects attached to the rows are not owned by the list items. They have to be cleared
    // here, while FList still exists, because Qt deletes the child widgets after this body has
    // run.
    Global::ClearObjects(FList);
}

// Builds the rows afresh and may be called again. The constructor does not call it, so it has to
// run before the dialog is shown.
void TPickBrowseForm::FillEntries()
{
    // Must come before clear(), which deletes the items and with them the last pointers to the
    // attached objects.
    Global::ClearObjects(FList);
    FList->clear();
    const TPickContext C = PickContext();
    // A client with perennial crops alone still gets the crop block, except in the lite edition,
    // where the crop switch itself must be on.
    const bool CropBlock = C.Switches.Crops || (C.Switches.Perennial && !C.Version.LiteEdition);
    const bool LivestockBlock = C.Version.UseLivestock && !C.Version.UseCropOnly;
    const QString PaddockWord = BrowseSupport::PaddockWord();
    for (const TPickEntry &Entry : PickEntries) {
        // The block is tested first, so a row whose Shown function returns true at all times is
        // still left out when its block is not in use.
        if (!(Entry.Block == pbCrop ? CropBlock : LivestockBlock) || !Entry.Shown(C))
            continue;
        QString Caption;
        // This caption cannot come from the fixed list, because the word for the advice notice
        // differs by client. The test must come first, since -1 is no valid index into FCaptions.
        if (Entry.Caption < 0)
            Caption = QStringLiteral("%1 records").arg(QStringLiteral("Livestock ") + C.Client.StockAdviceNoticeWord);
        else
            Caption = FCaptions->item(Entry.Caption)->text();
        // Only these two captions have a place for the paddock word; the others are not run
        // through Format.
        if (Entry.Caption == 1 || Entry.Caption == 16)
            Caption = SysUtils::Format(Caption, {PaddockWord});
        // Created anew for every row and attached to its item below; it is released through
        // ClearObjects on the next fill or when the dialog is destroyed. The query it points at
        // belongs to its module.
        auto *Obj = new TPickBrowseObj;
        Obj->Query = EntryQuery(Entry);
        Obj->ActualsOnly = Entry.ActualsOnly;
        Obj->BrowseOption = Entry.BrowseOption;
        // The Marrick client browses its own vineyard list in place of the common one.
        if (Entry.Caption == 89 && BrowseSupport::IsMarrick()) {
            Obj->Query = MarrickBrowse()->Query(QStringLiteral("MarrickVBVAList"));
            Obj->BrowseOption = 0;
        }
        // Giving FList to the constructor adds the item to the list at once, so no separate add
        // call is needed.
        auto *Item = new QListWidgetItem(Caption, FList);
        Global::SetItemObject(Item, Obj);
    }
    // The first row is selected so that the Browse button works straight away. In an empty list
    // there is no current item, and DoBrowseClick returns without doing anything.
    if (FList->count() > 0)
        FList->setCurrentRow(0);
}

// Shows the table of the selected row. The query is shared with the rest of the program, so the
// condition added for viewing must not remain in its SQL afterwards.
void TPickBrowseForm::DoBrowseClick()
{
    QListWidgetItem *Item = FList->currentItem();
    if (!Item)
        return;
    auto *Entry = static_cast<TPickBrowseObj *>(Global::ItemObject(Item));
    if (!Entry)
        return;
    TovQuery *Query = Entry->Query;
    QString Kept;
    if (Query) {
        // Kept for every row with a query, not just for those with ActualsOnly, so that a change
        // made to the SQL during viewing is undone as well.
        Kept = Query->SQLText();
        // The condition is inserted into the kept text and not into an already changed one, so
        // repeated clicks do not pile up conditions.
        if (Entry->ActualsOnly)
            Query->SetSQL(dbUtil::InsertSQLWhereText(Kept, PABR::BuildPABRIDWhere(0, false)));
    }
    auto Restore = [&] {
        // Setting the SQL is skipped when the text has not changed, and when there was none to
        // begin with.
        if (Query && !Kept.isEmpty() && Query->SQLText() != Kept)
            Query->SetSQL(Kept);
    };
    try {
        BrowseView::BrowseDataset(Item->text(), Query, {Entry->BrowseOption, 4, 5});
    } catch (...) {
        Restore();
        // The SQL is put back first, then the same error goes on to Guarded in the click handler.
        throw;
    }
    Restore();
}

namespace PickBrowse {

// The databases are opened first, because filling the list asks for the client's settings and for
// the queries. The form lives on the stack, so its rows and their objects are gone when this
// function returns.
void ShowPickBrowse()
{
    BrowseSupport::OpenDatabases();
    TPickBrowseForm Form;
    Form.FillEntries();
    // A registered runner receives the filled form in place of exec(), so the dialog can be driven
    // without its own modal loop.
    if (Registry::Entry<PickBrowse::TModalRunner>())
        Registry::Entry<PickBrowse::TModalRunner>()(Form);
    else
        Form.exec();
}

} // namespace PickBrowse
