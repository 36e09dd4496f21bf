#include "vek/lists/CropDataModel.h"

#include "vek/db/dbUtil.h"

namespace {

struct TDetailDef {
    const char *Table;
    const char *DetailKey;
    const char *Master;
    const char *MasterKey;
};

// Indexed by TCropDetail.
const TDetailDef kDetails[] = {
    {"CropNutrRemoved", "NutrientId", "MasterNutrients", "NutrientID"},
    {"GrowthStages", "GrowthID", "GrowthStagesMaster", "GrowthID"},
    {"PestList", "PestID", "TargetsList", "ItemID"},
    {"CMonItems", "ItemId", "CMonItemsMaster", "ItemID"},
    {"HarvMonSel", "HarvMonId", "HarvMonMaster", "HarvMonID"},
};

} // namespace

namespace CropDataModel {

QString CropDetailTable(TCropDetail Kind)
{
    return QLatin1String(kDetails[Kind].Table);
}

QString PestItemTypeName(int ItemType)
{
    return ItemType == 0 ? QStringLiteral("Disease") : QStringLiteral("Pest");
}

} // namespace CropDataModel

TCropDetailData::TCropDetailData(CropDataModel::TCropDetail Kind, bool VitOnly) : FKind(Kind)
{
    using namespace CropDataModel;
    ovData::Initialise();
    const TDetailDef &def = kDetails[Kind];
    FMaster = std::make_unique<TovQuery>();
    FMaster->SetDatabaseName(dbUtil::CurrentDataAlias);
    FMaster->SetSQL(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(def.Master)));
    FDetail = std::make_unique<TovQuery>();
    FDetail->SetDatabaseName(dbUtil::CurrentDataAlias);
    FDetail->SetRequestLive(true);
    FDetail->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE CropID = :CropID").arg(QLatin1String(def.Table)));

    const QString masterKey = QLatin1String(def.MasterKey);
    const QString detailKey = QLatin1String(def.DetailKey);
    const auto common = [&] {
        AddLookup(QStringLiteral("ShortName"), 20, masterKey, QStringLiteral("ShortName"), detailKey);
        AddLookup(QStringLiteral("CACode"), 20, masterKey, QStringLiteral("CACode"), detailKey);
    };
    switch (Kind) {
    case cdNutrRemoved:
        AddLookup(QStringLiteral("Nutrient"), 50, masterKey, QStringLiteral("Nutrient"), detailKey);
        common();
        break;
    case cdGrowthStages:
        AddLookup(QStringLiteral("Stage"), 50, masterKey, QStringLiteral("Stage"), detailKey);
        common();
        if (VitOnly)
            AddLookup(QStringLiteral("MeradoGrowthStageID"), 0, masterKey, QStringLiteral("MeradoGrowthStageID"),
                      detailKey, true);
        break;
    case cdPestList: {
        AddLookup(QStringLiteral("ItemName"), 50, masterKey, QStringLiteral("ItemName"), detailKey);
        AddLookup(QStringLiteral("TargetItemType"), 0, masterKey, QStringLiteral("ItemType"), detailKey, true);
        TField *word = TField::Attach(std::make_unique<TStringField>(QStringLiteral("ItemType"), 10), FDetail.get());
        word->SetFieldKind(fkCalculated);
        common();
        if (VitOnly)
            AddLookup(QStringLiteral("MeradoID"), 0, masterKey, QStringLiteral("MeradoID"), detailKey, true);
        FDetail->OnCalcFields = [](TDataSet *DataSet) {
            TField *type = DataSet->FieldByName(QStringLiteral("TargetItemType"));
            DataSet->FieldByName(QStringLiteral("ItemType"))
                ->SetAsString(type->IsNull() ? QString() : PestItemTypeName(type->AsInteger()));
        };
        break;
    }
    case cdCMonItems: {
        AddLookup(QStringLiteral("MasterItem"), 50, masterKey, QStringLiteral("Item"), detailKey);
        TField *item = TField::Attach(std::make_unique<TStringField>(QStringLiteral("Item"), 50), FDetail.get());
        item->SetFieldKind(fkCalculated);
        common();
        FDetail->OnCalcFields = [](TDataSet *DataSet) {
            TField *master = DataSet->FieldByName(QStringLiteral("MasterItem"));
            DataSet->FieldByName(QStringLiteral("Item"))
                ->SetAsString(master->IsNull() ? QStringLiteral("Item Not Found") : master->AsString());
        };
        break;
    }
    case cdHarvMonSel:
        AddLookup(QStringLiteral("Item"), 50, masterKey, QStringLiteral("Item"), detailKey);
        common();
        break;
    }
}

TCropDetailData::~TCropDetailData()
{
    Close();
}

void TCropDetailData::AddLookup(const QString &Name, int Size, const QString &MasterKey, const QString &Result,
                                const QString &DetailKey, bool Integer)
{
    std::unique_ptr<TField> field;
    if (Integer)
        field = std::make_unique<TIntegerField>(Name);
    else
        field = std::make_unique<TStringField>(Name, Size);
    field->SetFieldKind(fkLookup);
    field->SetLookupDataSet(FMaster.get());
    field->SetLookupKeyFields(MasterKey);
    field->SetLookupResultField(Result);
    field->SetKeyFields(DetailKey);
    TField::Attach(std::move(field), FDetail.get());
}

void TCropDetailData::Open(int CropID)
{
    Close();
    FMaster->Open();
    FDetail->ParamByName(QStringLiteral("CropID")).SetAsInteger(CropID);
    FDetail->Open();
}

void TCropDetailData::Close()
{
    if (FDetail)
        FDetail->Close();
    if (FMaster)
        FMaster->Close();
}
