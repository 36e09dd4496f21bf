/*
 * Stores, finds, renames and deletes named mixes, each kept as a set of rows that share a name in
 * one table. MixTableForActivity picks the table first, and its result is passed to the other
 * functions. Lookups, renames and deletes run as SQL on the current data alias with one shared
 * condition on client and name, while new rows go through the open direct table of the same mix.
 * SaveMixLines appends without removing earlier rows of that name, so replacing a mix means
 * deleting it first.
 */
#include "vek/entry/MixStore.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "platform/rtl/SysUtils.h"

namespace MixStore {

namespace {

// The open client's rows of one mix name, in any letter case.
const QString MixCondition = QStringLiteral("(ClientID = :ClientID) AND ") +
                             dbUtil::SameNameCondition(QStringLiteral("MixName"), QStringLiteral("MixName"));

// Binds the two parameters of MixCondition; a statement built on that condition needs this call
// before it is opened or run.
void BindMix(TovQuery &Query, const QString &Name)
{
    Query.ParamByName(QStringLiteral("ClientID")).SetAsInteger(AppContext::CurrentClientID);
    Query.ParamByName(QStringLiteral("MixName")).SetAsString(Name);
}

// For columns that some of the mix tables lack: a missing field is passed over, where FieldByName
// is used for the fields a table must have.
void SetIfPresent(TDataSet *DataSet, const char *Field, double Value)
{
    if (TField *field = DataSet->FindField(QLatin1String(Field)))
        field->SetAsFloat(Value);
}

// The direct table the mix's rows are written through, open.
TDataSet *OpenMixDataSet(const TMixTable &Mix)
{
    // Direct is a shared object made elsewhere, so calls that reach the direct tables, even
    // NameSize, raise until it exists.
    if (!Direct)
        throw Exception(QStringLiteral("The direct tables are not made"));
    TDataSet *dataSet = Direct->FindDataset(Mix.Component);
    if (!dataSet)
        throw Exception(QStringLiteral("Unknown mix type in Mixes form!"));
    dataSet->Open();
    return dataSet;
}

} // namespace

TMixTable MixTableForActivity(int ActivityID, int CommonCropID)
{
    // Component and Table differ for activities 117 and 122: the dataset is SuppFeedMixes or
    // VetMixes, the SQL table has the LS_ prefix. Code that compares names must use Component,
    // code that builds SQL must use Table.
    switch (ActivityID) {
    case 3:
        return {QStringLiteral("ChemMixes"), QStringLiteral("ChemMixes")};
    case 7:
        return {QStringLiteral("FertMixes"), QStringLiteral("FertMixes")};
    case 12:
        return {QStringLiteral("MachMixes"), QStringLiteral("MachMixes")};
    case 15:
        return {QStringLiteral("CropMixes"), QStringLiteral("CropMixes")};
    case 6:
        // Activities 6, 17 and 18 share one table and are told apart by the CmonType written with
        // each row, 2, 1 and 0; of the three, 18 alone carries a crop.
        return {QStringLiteral("CmonMixes"), QStringLiteral("CmonMixes"), 2, 0};
    case 17:
        return {QStringLiteral("CmonMixes"), QStringLiteral("CmonMixes"), 1, 0};
    case 18:
        return {QStringLiteral("CmonMixes"), QStringLiteral("CmonMixes"), 0, CommonCropID};
    case 106:
        return {QStringLiteral("LS_BirthsMixes"), QStringLiteral("LS_BirthsMixes")};
    case 117:
        return {QStringLiteral("SuppFeedMixes"), QStringLiteral("LS_SuppFeedMixes")};
    case 122:
        return {QStringLiteral("VetMixes"), QStringLiteral("LS_VetMixes")};
    case -200:
        return {QStringLiteral("QV_SANOtherChargesMixes"), QStringLiteral("QV_SANOtherChargesMixes")};
    case -100:
        return {QStringLiteral("QV_TransportMixes"), QStringLiteral("QV_TransportMixes")};
    default:
        throw Exception(QStringLiteral("Unknown mix type in Mixes form!"));
    }
}

int NameSize(const TMixTable &Mix)
{
    // The size comes from the open dataset's field, so this opens the table and raises for an
    // unknown component.
    return OpenMixDataSet(Mix)->FieldByName(QStringLiteral("MixName"))->Size();
}

QString StoredName(const TMixTable &Mix, const QString &Name)
{
    return SysUtils::LeftChars(Name, NameSize(Mix));
}

bool MixExists(const TMixTable &Mix, const QString &Name)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(QStringLiteral("SELECT MixName FROM %1 WHERE %2").arg(Mix.Table, MixCondition));
    BindMix(query, Name);
    query.Open();
    return !query.Eof();
}

void DeleteMix(const TMixTable &Mix, const QString &Name)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(QStringLiteral("DELETE FROM %1 WHERE %2").arg(Mix.Table, MixCondition));
    BindMix(query, Name);
    // The log selects the rows with the same condition and the parameters already bound above, so
    // it has to run after BindMix and before the delete removes what it reads.
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(
        Mix.Table, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Mix.Table, MixCondition), &query.Params());
    query.ExecSQL();
}

void RenameMix(const TMixTable &Mix, const QString &OldName, const QString &NewName)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(QStringLiteral("UPDATE %1 SET MixName = :NewName WHERE %2").arg(Mix.Table, MixCondition));
    // The new name has its own parameter because MixCondition already uses :MixName for the name
    // being looked for.
    query.ParamByName(QStringLiteral("NewName")).SetAsString(NewName);
    BindMix(query, OldName);
    query.ExecSQL();
}

namespace {

// Tells which tables take TLSMixInfo lines. A new livestock table must be added here and given a
// branch in PutLivestockLine, or its lines are refused as those of a livestock page.
bool IsLivestockMix(const QString &Component)
{
    for (const char *name :
         {"VetMixes", "SuppFeedMixes", "QV_TransportMixes", "QV_SANOtherChargesMixes", "LS_BirthsMixes"})
        if (Component.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The fields of a livestock or transport mix row, by the line's positions.
void PutLivestockLine(TDataSet *DataSet, const TMixTable &Mix, const TLSMixInfo &Line)
{
    // Component names are compared without regard to letter case, as in IsLivestockMix, so both
    // agree on the same mix.
    const auto is = [&Mix](const char *Component) {
        return Mix.Component.compare(QLatin1String(Component), Qt::CaseInsensitive) == 0;
    };
    const auto item = [DataSet](const char *Field, int Value) {
        DataSet->FieldByName(QLatin1String(Field))->SetAsInteger(Value);
    };
    const auto value = [DataSet](const char *Field, double Value) {
        DataSet->FieldByName(QLatin1String(Field))->SetAsFloat(Value);
    };
    const auto flag = [DataSet](const char *Field, bool Value) {
        DataSet->FieldByName(QLatin1String(Field))->SetAsBoolean(Value);
    };
    // The positions in Items, Values and Flags mean something different in each branch: Items[0]
    // is an activity for a vet mix but a transport mode for a transport mix. The page that fills
    // the line must use the same order.
    if (is("VetMixes") || is("SuppFeedMixes")) {
        item("ActivityID", Line.Items[0]);
        item("ConID", Line.Items[1]);
        item("MethodID", Line.Items[2]);
        value("RateHD", Line.Values[0]);
    } else if (is("QV_TransportMixes")) {
        item("TransportModeID", Line.Items[0]);
        item("CarrierID", Line.Items[1]);
        item("SourceYardID", Line.Items[2]);
        item("DestinationYardID", Line.Items[3]);
        item("CombinationID", Line.Items[4]);
        // Decks is read from the second value, while the other single-value branches read the
        // first.
        value("Decks", Line.Values[1]);
        flag("StationPaysCosts", Line.Flags[0]);
    } else if (is("QV_SANOtherChargesMixes")) {
        item("OtherChargeID", Line.Items[0]);
        item("OCSupplierID", Line.Items[1]);
        value("OCCost", Line.Values[0]);
        flag("IsCostPerHead", Line.Flags[0]);
        flag("StationPaysCosts", Line.Flags[1]);
    } else {
        // What remains is LS_BirthsMixes, since the caller comes here only for the five names
        // IsLivestockMix accepts.
        item("MobID", Line.Items[0]);
        item("BreedID", Line.Items[1]);
        item("MarketCategoryID", Line.Items[2]);
        item("Tally", Line.Items[3]);
        value("MinWeight", Line.Values[0]);
        value("AvgWeight", Line.Values[1]);
        value("MaxWeight", Line.Values[2]);
    }
}

} // namespace

void SaveMixLines(const TMixTable &Mix, const QString &Name, const QList<const TMixInfo *> &Lines)
{
    TDataSet *dataSet = OpenMixDataSet(Mix);
    // Both directions are checked by the comparison below: a livestock table with a plain line
    // raises, and so does a paddock table with a TLSMixInfo line.
    const bool livestock = IsLivestockMix(Mix.Component);
    // Checked before the first row, so a refused mix leaves nothing half saved.
    for (const TMixInfo *line : Lines)
        if (livestock != (dynamic_cast<const TLSMixInfo *>(line) != nullptr))
            throw Exception(
                livestock
                    ? QStringLiteral("The lines of a paddock page cannot be saved as a %1 mix").arg(Mix.Component)
                    : QStringLiteral("The lines of a livestock page cannot be saved as a %1 mix").arg(Mix.Component));
    const auto is = [&Mix](const char *Component) {
        return Mix.Component.compare(QLatin1String(Component), Qt::CaseInsensitive) == 0;
    };
    for (const TMixInfo *line : Lines) {
        dataSet->Append();
        dataSet->FieldByName(QStringLiteral("MixName"))->SetAsString(Name);
        if (livestock) {
            // The static cast relies on the check above, which has already proved the type of
            // every line.
            PutLivestockLine(dataSet, Mix, *static_cast<const TLSMixInfo *>(line));
        } else if (is("MachMixes")) {
            dataSet->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(line->ItemID);
            dataSet->FieldByName(QStringLiteral("Rate"))->SetAsFloat(line->Rate);
        } else if (is("CmonMixes")) {
            dataSet->FieldByName(QStringLiteral("CmonItemID"))->SetAsInteger(line->ItemID);
            // CmonType and CropID come from the mix description and not from the line, so the rows
            // of one save agree on them.
            dataSet->FieldByName(QStringLiteral("CmonType"))->SetAsInteger(Mix.CmonType);
            dataSet->FieldByName(QStringLiteral("CropID"))->SetAsInteger(Mix.CropID);
        } else if (is("CropMixes")) {
            dataSet->FieldByName(QStringLiteral("VarietyID"))->SetAsInteger(line->ItemID);
            dataSet->FieldByName(QStringLiteral("Rate"))->SetAsFloat(line->Rate);
            dataSet->FieldByName(QStringLiteral("RowSpacing"))->SetAsFloat(line->RowSpacing);
            dataSet->FieldByName(QStringLiteral("SowDepth"))->SetAsFloat(line->SowDepth);
            dataSet->FieldByName(QStringLiteral("MainCrop"))->SetAsBoolean(line->MainCrop);
        } else {
            // ChemMixes and FertMixes share this branch; the two optional fields are written where
            // the table has them, ConID and Rate in both cases.
            SetIfPresent(dataSet, "ConcentrationFactor", line->ConcentrationFactor);
            dataSet->FieldByName(QStringLiteral("ConID"))->SetAsInteger(line->ItemID);
            dataSet->FieldByName(QStringLiteral("Rate"))->SetAsFloat(line->Rate);
            SetIfPresent(dataSet, "UnitsPer100Ltrs", line->PCWater);
        }
        dataSet->Post();
    }
}

} // namespace MixStore
