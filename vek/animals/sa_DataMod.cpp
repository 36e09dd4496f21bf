/*
 * Creates the datasets over the single animal tables and wires them together for the rest of the
 * program. The constructor makes the tables and queries first, then the data sources that point at
 * them, and last the event handlers, calculated and lookup fields and the master-detail link.
 * FDataSets and FSources own the objects, while the named members are plain pointers into them.
 * Register hands the module to DataModules and starts the watch on client switches.
 */
#include "vek/animals/sa_DataMod.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "vek/animals/TraitObjects.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/base/DataModules.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"

// The destructor clears this pointer again when it refers to the object being destroyed.
Tdm *dm = nullptr;

namespace {

// Adds a text field of 20 characters that is not in the table; its value has to come from the
// dataset's OnCalcFields handler.
void CalculatedText(TDataSet *DataSet, const QString &Name)
{
    TField *field = TField::Attach(std::make_unique<TStringField>(Name, 20), DataSet);
    field->SetFieldKind(fkCalculated);
}

// Serves the trait table and the query of current traits, which both have a TraitType column of
// their own.
QString TraitTypeLong(TDataSet *DataSet)
{
    return TraitObjects::TraitTypeText(DataSet->FieldByName(QStringLiteral("TraitType"))->AsString());
}

} // namespace

// The order matters: the sources need the datasets, the loop over FDataSets must find them
// complete, and the lookup fields and master link refer to datasets and sources made earlier.
Tdm::Tdm(QObject *Owner) : QObject(Owner)
{
    ovData::Initialise();
    const auto table = [this](TovTable *&Member, const char *Name, const char *Table) {
        auto t = std::make_unique<TovTable>();
        t->SetName(QLatin1String(Name));
        t->SetDatabaseName(dbUtil::CurrentDataAlias);
        t->SetTableName(QLatin1String(Table));
        // The plain pointer is taken before the move, which leaves t empty; the table itself stays
        // where it is.
        Member = t.get();
        FDataSets.push_back(std::move(t));
    };
    const auto query = [this](TovQuery *&Member, const char *Name, const QString &SQL) {
        auto q = std::make_unique<TovQuery>();
        q->SetName(QLatin1String(Name));
        q->SetDatabaseName(dbUtil::CurrentDataAlias);
        q->SetSQL(SQL);
        // Queries are asked for as editable here, and one that is just read has to turn this off
        // afterwards.
        q->SetRequestLive(true);
        Member = q.get();
        FDataSets.push_back(std::move(q));
    };
    const auto source = [this](TDataSource *&Member, const char *Name, TDataSet *DataSet) {
        auto s = std::make_unique<TDataSource>(DataSet);
        s->SetName(QLatin1String(Name));
        Member = s.get();
        FSources.push_back(std::move(s));
    };

    table(tblTraitList, "tblTraitList", "SA_TraitList");
    query(qryTraitIsCurrent, "qryTraitIsCurrent",
          QStringLiteral("SELECT *\nFROM SA_TraitList\nWHERE (IsCurrent <> 0)\nORDER BY TraitLongName"));
    table(tblTaskList, "tblTaskList", "SA_TaskList");
    table(tblTaskRecs, "tblTaskRecs", "SA_TaskRecs");
    table(tblAllAnimals, "tblAllAnimals", "SA_AllAnimals");
    table(tblTraitRecs, "tblTraitRecs", "SA_TraitRecs");
    table(tblVIDList, "tblVIDList", "SA_VIDList");
    table(tblWeightRecs, "tblWeightRecs", "SA_WeightRecs");
    table(tblWeightList, "tblWeightList", "SA_WeightList");
    table(tblPerformanceInfo, "tblPerformanceInfo", "SA_PerformanceInfo");
    table(tblBreedValues, "tblBreedValues", "SA_BreedValues");
    table(tblBreedValueRecs, "tblBreedValueRecs", "SA_BreedValueRecs");
    table(tblPregTests, "tblPregTests", "SA_PregTests");
    // The inner joins leave out a flag whose business unit or animal is not found.
    query(qrSystemFlags, "qrSystemFlags",
          QStringLiteral(
              "SELECT SA_SystemFlags.ClientID, ClientBudget.ChildName AS BusinessUnit, sa_AllAnimals.AnimalID, "
              "sa_AllAnimals.VisualID, SA_SystemFlags.Comments\nFROM (SA_SystemFlags INNER JOIN ClientBudget "
              "ON SA_SystemFlags.ClientID = ClientBudget.[ID])\nINNER JOIN sa_AllAnimals ON "
              "(SA_SystemFlags.ClientID = sa_AllAnimals.ClientID AND SA_SystemFlags.AnimalID = "
              "sa_AllAnimals.AnimalID)"));
    // A list of flags with their business unit and animal: read, never written through.
    qrSystemFlags->SetRequestLive(false);

    source(dsTraitList, "dsTraitList", tblTraitList);
    source(dsTraitIsCurrent, "dsTraitIsCurrent", qryTraitIsCurrent);
    source(dsTaskList, "dsTaskList", tblTaskList);
    source(dsTaskRecs, "dsTaskRecs", tblTaskRecs);
    source(dsWeightList, "dsWeightList", tblWeightList);

    // Rows are written for the business unit at work.
    for (const std::unique_ptr<TDBDataSet> &d : FDataSets)
        d->OnNewRecord = [](TDataSet *DataSet) {
            // FindField answers null for a dataset without a ClientID column, which is then left
            // alone. The current client is read when the row is made, so a switch of client needs
            // no new handler.
            if (TField *client = DataSet->FindField(QStringLiteral("ClientID")))
                client->SetAsInteger(AppContext::CurrentClientID);
        };

    CalculatedText(tblTraitList, QStringLiteral("TraitTypeLong"));
    CalculatedText(tblTraitList, QStringLiteral("CreateTypeLong"));
    // The long texts are worked out per row from the short codes: a CreateType of exactly "S"
    // shows "Single", anything else, an empty one included, "Multiple".
    tblTraitList->OnCalcFields = [](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("TraitTypeLong"))->SetAsString(TraitTypeLong(DataSet));
        // The test is exact, unlike TraitIsSingle's.
        DataSet->FieldByName(QStringLiteral("CreateTypeLong"))
            ->SetAsString(DataSet->FieldByName(QStringLiteral("CreateType"))->AsString() == QLatin1String("S")
                              ? QStringLiteral("Single")
                              : QStringLiteral("Multiple"));
    };
    CalculatedText(qryTraitIsCurrent, QStringLiteral("TraitTypeLong"));
    qryTraitIsCurrent->OnCalcFields = [](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("TraitTypeLong"))->SetAsString(TraitTypeLong(DataSet));
    };

    // Makes the task records follow the task list: with the list on task 7, the rows with TaskID 7
    // are shown. The index is on the linking field.
    tblTaskRecs->SetIndexFieldNames(QStringLiteral("TaskID"));
    tblTaskRecs->SetMasterSource(dsTaskList);
    tblTaskRecs->SetMasterFields(QStringLiteral("TaskID"));
    // Both lookups go by TraitID into the trait list: one brings the trait's name, the other its
    // one-character type code, which the calculated field below turns into text.
    for (const auto &[name, result, size] :
         {std::tuple{"TraitLongName", "TraitLongName", 50}, std::tuple{"TraitTypeLookup", "TraitType", 1}}) {
        auto field = std::make_unique<TStringField>(QLatin1String(name), size);
        field->SetFieldKind(fkLookup);
        field->SetLookupDataSet(tblTraitList);
        field->SetLookupKeyFields(QStringLiteral("TraitID"));
        field->SetLookupResultField(QLatin1String(result));
        field->SetKeyFields(QStringLiteral("TraitID"));
        TField::Attach(std::move(field), tblTaskRecs);
    }
    CalculatedText(tblTaskRecs, QStringLiteral("TraitTypeLong"));
    // The type is read from the lookup field, so a task record shows the type its trait has in the
    // trait list.
    tblTaskRecs->OnCalcFields = [](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("TraitTypeLong"))
            ->SetAsString(
                TraitObjects::TraitTypeText(DataSet->FieldByName(QStringLiteral("TraitTypeLookup"))->AsString()));
    };
    // The lookup reads the trait list's rows.
    tblTaskRecs->BeforeOpen = [this](TDataSet *) {
        // A list that is already open is left as it is, keeping its current row.
        if (!tblTraitList->Active())
            tblTraitList->Open();
    };

    CalculatedText(tblWeightList, QStringLiteral("CreateTypeLong"));
    // Here the text comes from the yes/no field AllowMultiple, not from a CreateType code as in
    // the trait list.
    tblWeightList->OnCalcFields = [](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("CreateTypeLong"))
            ->SetAsString(DataSet->FieldByName(QStringLiteral("AllowMultiple"))->AsBoolean()
                              ? QStringLiteral("Multiple")
                              : QStringLiteral("Single"));
    };

    // Years are stored in expanded form whichever way the row was entered. An empty year stays
    // empty, as expanding it would turn it into a number.
    tblVIDList->BeforePost = [](TDataSet *DataSet) {
        TField *year = DataSet->FieldByName(QStringLiteral("VIDYear"));
        if (!year->IsNull())
            year->SetAsInteger(VisualIDFormat::ExpandVIDYear(year->AsInteger()));
    };
    // An animal saved without a status gets 0; a status already set is kept.
    tblAllAnimals->BeforePost = [](TDataSet *DataSet) {
        TField *status = DataSet->FieldByName(QStringLiteral("Status"));
        if (status->IsNull())
            status->SetAsInteger(0);
    };
}

// The datasets are closed while they all still exist, as the task records refer to the trait list
// and, through a source, to the task list.
Tdm::~Tdm()
{
    for (const std::unique_ptr<TDBDataSet> &d : FDataSets)
        d->Close();
    // Another module that has taken the pointer in the meantime keeps it.
    if (dm == this)
        dm = nullptr;
}

// The pointers come in order of creation, tables and queries mixed, and stay owned by the module,
// so they must not be deleted or kept beyond its life.
std::vector<TDataSet *> Tdm::DataSets() const
{
    std::vector<TDataSet *> all;
    for (const std::unique_ptr<TDBDataSet> &d : FDataSets)
        all.push_back(d.get());
    return all;
}

namespace sa_DataMod {

// Makes the module known under the name "SingleAnimals" with the number 80, tied to the pointer
// dm.
void Register()
{
    DataModules::Register(DataModules::ModuleOf(80, QStringLiteral("SingleAnimals"), dm));
    // Every client has its own Visual ID format.
    VIDFormat::WatchClientSwitches();
}

} // namespace sa_DataMod
