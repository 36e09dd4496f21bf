#include "lib/ovmap/dbMapLists.h"

#include "lib/ovmap/MapStore.h"

TMapLists *MapLists = nullptr;

namespace {

std::unique_ptr<TovQuery> MakeQuery(const QString &Name, bool Live, QString TMapManager::*Text)
{
    auto q = std::make_unique<TovQuery>();
    q->SetName(Name);
    q->SetRequestLive(Live);
    TovQuery *query = q.get();
    q->BeforeOpen = [query, Text](TDataSet *) {
        TMapManager *m = TMapManager::Instance();
        query->SetDatabaseName(TMapManager::DataDatabaseName());
        query->SetSQL(m->*Text);
    };
    return q;
}

} // namespace

TMapLists::TMapLists()
{
    DataGroups = MakeQuery(QStringLiteral("DataGroups"), true, &TMapManager::DataGroupsSQL);
    DataAreas = MakeQuery(QStringLiteral("DataAreas"), true, &TMapManager::DataAreasSQL);
    DataAreaGroups = MakeQuery(QStringLiteral("DataAreaGroups"), false, &TMapManager::DataAreaGroupsSQL);
    MapLists = this;
}

TMapLists::~TMapLists()
{
    if (MapLists == this)
        MapLists = nullptr;
}

void TMapLists::CloseAll()
{
    for (TovQuery *q : {DataGroups.get(), DataAreas.get(), DataAreaGroups.get()})
        q->Close();
}

void TMapLists::MapDatabaseBeforePost(TDataSet *DataSet)
{
    const QString prefix = QStringLiteral("MapLists.DatabaseBeforePost() - ");
    auto *set = dynamic_cast<TDBDataSet *>(DataSet);
    const TovDataSetProperties *props = dynamic_cast<TovQuery *>(DataSet);
    if (!props)
        props = dynamic_cast<TovTable *>(DataSet);
    if (!set || !props)
        throw Exception(prefix + QStringLiteral("DataSet is not a query or a table"));
    auto *db = dynamic_cast<TovDatabase *>(set->Database());
    if (!db)
        throw Exception(prefix + QStringLiteral("DataSet has no database"));
    if (!props->FilterByID() || !db->FilterIDActive())
        return;
    if (TField *f = DataSet->FindField(db->FilterIDFieldName()))
        f->SetAsInteger(db->FilterID());
}
