#include "vek/entry/MixStore.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/EditOrDelete.h"
#include "vek/db/dbUtil.h"
#include "vek/entry/dbDirect.h"
#include "vek/records/PadOperations.h"

namespace MixStore {

namespace {

// The open client's rows of one mix name, in any letter case.
const QString MixCondition = QStringLiteral("(ClientID = :ClientID) AND (UCase(MixName) = UCase(:MixName))");

void BindMix(TovQuery &Query, const QString &Name)
{
    Query.ParamByName(QStringLiteral("ClientID")).SetAsInteger(AppContext::CurrentClientID);
    Query.ParamByName(QStringLiteral("MixName")).SetAsString(Name);
}

void SetIfPresent(TDataSet *DataSet, const char *Field, double Value)
{
    if (TField *field = DataSet->FindField(QLatin1String(Field)))
        field->SetAsFloat(Value);
}

} // namespace

TMixTable MixTableForActivity(int ActivityID, int CommonCropID)
{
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
    EditOrDelete::GetEditOrDelete()->LogDeletesForSQL(
        Mix.Table, QStringLiteral("SELECT * FROM %1 WHERE %2").arg(Mix.Table, MixCondition), &query.Params());
    query.ExecSQL();
}

void RenameMix(const TMixTable &Mix, const QString &OldName, const QString &NewName)
{
    TovQuery query;
    query.SetDatabaseName(dbUtil::CurrentDataAlias);
    query.SetSQL(QStringLiteral("UPDATE %1 SET MixName = :NewName WHERE %2").arg(Mix.Table, MixCondition));
    query.ParamByName(QStringLiteral("NewName")).SetAsString(NewName);
    BindMix(query, OldName);
    query.ExecSQL();
}

void SaveMixLines(const TMixTable &Mix, const QString &Name, const QList<const TMixInfo *> &Lines)
{
    if (!Direct)
        throw Exception(QStringLiteral("The direct tables are not made"));
    TDataSet *dataSet = Direct->FindDataset(Mix.Component);
    if (!dataSet)
        throw Exception(QStringLiteral("Unknown mix type in Mixes form!"));
    dataSet->Open();
    const auto is = [&Mix](const char *Component) {
        return Mix.Component.compare(QLatin1String(Component), Qt::CaseInsensitive) == 0;
    };
    for (const TMixInfo *line : Lines) {
        dataSet->Append();
        dataSet->FieldByName(QStringLiteral("MixName"))->SetAsString(Name);
        if (is("MachMixes")) {
            dataSet->FieldByName(QStringLiteral("MethodID"))->SetAsInteger(line->ItemID);
            dataSet->FieldByName(QStringLiteral("Rate"))->SetAsFloat(line->Rate);
        } else if (is("CmonMixes")) {
            dataSet->FieldByName(QStringLiteral("CmonItemID"))->SetAsInteger(line->ItemID);
            dataSet->FieldByName(QStringLiteral("CmonType"))->SetAsInteger(Mix.CmonType);
            dataSet->FieldByName(QStringLiteral("CropID"))->SetAsInteger(Mix.CropID);
        } else if (is("CropMixes")) {
            dataSet->FieldByName(QStringLiteral("VarietyID"))->SetAsInteger(line->ItemID);
            dataSet->FieldByName(QStringLiteral("Rate"))->SetAsFloat(line->Rate);
            dataSet->FieldByName(QStringLiteral("RowSpacing"))->SetAsFloat(line->RowSpacing);
            dataSet->FieldByName(QStringLiteral("SowDepth"))->SetAsFloat(line->SowDepth);
            dataSet->FieldByName(QStringLiteral("MainCrop"))->SetAsBoolean(line->MainCrop);
        } else if (is("ChemMixes") || is("FertMixes")) {
            SetIfPresent(dataSet, "ConcentrationFactor", line->ConcentrationFactor);
            dataSet->FieldByName(QStringLiteral("ConID"))->SetAsInteger(line->ItemID);
            dataSet->FieldByName(QStringLiteral("Rate"))->SetAsFloat(line->Rate);
            SetIfPresent(dataSet, "UnitsPer100Ltrs", line->PCWater);
        } else {
            dataSet->Cancel();
            throw Exception(
                QStringLiteral("The lines of a paddock page cannot be saved as a %1 mix").arg(Mix.Component));
        }
        dataSet->Post();
    }
}

} // namespace MixStore
