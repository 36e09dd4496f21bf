/*
 * Builds the lookup datasets of the map screens, stamps the client into posted rows and repairs
 * data sets that lack farm or paddock IDs. The constructor only configures the datasets; the three
 * farm and paddock queries get their database and SQL from TMapManager at the moment they open.
 * CloseAll is therefore enough to make them follow a changed database or text, because the next
 * open reads both again. The dbMapLists functions don't use the module; they work through
 * dbMapUtil and the map manager.
 */
#include "lib/ovmapbase/dbMapLists.h"

#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/dbMapUtil.h"

#include <QCoreApplication>

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

TMapLists *MapLists = nullptr;

namespace {

const QString MapAlias = QStringLiteral("MappingLocal");

// Text is a pointer to a TMapManager member, not the SQL itself, so the handler reads whatever
// that member holds when the query opens. The handler captures the bare query pointer, which stays
// valid when the unique_ptr is moved out, since the query object itself does not move.
std::unique_ptr<TovQuery> MakeQuery(const QString &Name, QString TMapManager::*Text)
{
    auto q = std::make_unique<TovQuery>();
    q->SetName(Name);
    q->SetRequestLive(true);
    q->SetFilterByID(true);
    TovQuery *query = q.get();
    q->BeforeOpen = [query, Text](TDataSet *) {
        TMapManager *m = TMapManager::Instance();
        query->SetDatabaseName(TMapManager::DataDatabaseName());
        query->SetSQL(m->*Text);
    };
    return q;
}

std::unique_ptr<TovTable> MakeTable(const QString &Table, const QString &Index = QString())
{
    auto t = std::make_unique<TovTable>();
    t->SetName(Table);
    t->SetDatabaseName(MapAlias);
    t->SetTableName(Table);
    t->SetIndexName(Index);
    t->SetFilterByID(true);
    return t;
}

// Gives the run-time class, such as TovQuery, not the declared one. DataSet must not be null:
// typeid on a dereferenced null pointer throws std::bad_typeid.
QString ClassNameOf(const TDataSet *DataSet)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, so it must be released with std::free and not
    // delete.
    std::unique_ptr<char, void (*)(void *)> plain(
        abi::__cxa_demangle(typeid(*DataSet).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && plain ? plain.get() : typeid(*DataSet).name());
}

QString Tr(const char *Text)
{
    return QCoreApplication::translate("dbMapLists", Text);
}

} // namespace

TMapLists::TMapLists()
{
    DataGroups = MakeQuery(QStringLiteral("DataGroups"), &TMapManager::DataGroupsSQL);
    DataAreas = MakeQuery(QStringLiteral("DataAreas"), &TMapManager::DataAreasSQL);
    DataAreaGroups = MakeQuery(QStringLiteral("DataAreaGroups"), &TMapManager::DataAreaGroupsSQL);
    VRTApplicant = MakeTable(QStringLiteral("VRTApplicant"));
    VRTColorRates = MakeTable(QStringLiteral("VRTColorRates"), QStringLiteral("ProjectIDConIDColorID"));
    MapDataRanges = std::make_unique<TovQuery>();
    MapDataRanges->SetName(QStringLiteral("MapDataRanges"));
    MapDataRanges->SetDatabaseName(MapAlias);
    MapDataRanges->SetRequestLive(true);
    MapDataRanges->SetFilterByID(true);
    MapDataRanges->SetSQL(QStringLiteral("SELECT * FROM MapDataRanges WHERE RangeID = :ARangeID"));
    // The parameter is named in the SQL text, so this has to follow SetSQL.
    MapDataRanges->ParamByName(QStringLiteral("ARangeID")).SetAsString(QString());
    DataModuleCreate();
    // Published last, when all the datasets exist.
    MapLists = this;
}

TMapLists::~TMapLists()
{
    // Only the published module clears the pointer; destroying an older one leaves a newer one in
    // place.
    if (MapLists == this)
        MapLists = nullptr;
}

void TMapLists::CloseAll()
{
    for (TDataSet *set :
         std::initializer_list<TDataSet *>{DataGroups.get(), DataAreas.get(), DataAreaGroups.get(), VRTApplicant.get(),
                                           VRTColorRates.get(), MapDataRanges.get()})
        set->Close();
}

void TMapLists::MapDatabaseBeforePost(TDataSet *DataSet)
{
    try {
        auto *set = dynamic_cast<TDBDataSet *>(DataSet);
        // The filter properties are reached through either concrete class, so both are tried
        // before the dataset is refused.
        const TovDataSetProperties *props = dynamic_cast<TovQuery *>(DataSet);
        if (!props)
            props = dynamic_cast<TovTable *>(DataSet);
        if (!set || !props)
            throw EDatabaseError(QStringLiteral("Unsupported Dataset ") +
                                 (DataSet ? ClassNameOf(DataSet) : QStringLiteral("nil")));
        auto *db = dynamic_cast<TovDatabase *>(set->Database());
        if (!db)
            throw EDatabaseError(QStringLiteral("Database not assigned ") + ClassNameOf(DataSet));
        // Both switches must be on: the dataset's own FilterByID and the database's active filter.
        // Otherwise the row is posted as it stands.
        if (!props->FilterByID() || !db->FilterIDActive())
            return;
        // Overwrites any value already in the field: with a FilterID of 7 the row is posted with
        // 7. A dataset without that field is posted unchanged.
        if (TField *f = DataSet->FindField(db->FilterIDFieldName()))
            f->SetAsInteger(db->FilterID());
    } catch (const EDatabaseError &e) {
        // Database errors get the prefix and become a plain Exception, so handlers for
        // EDatabaseError no longer catch them. Other exceptions pass through untouched.
        throw Exception(QStringLiteral("MapLists.DatabaseBeforePost() - ") + e.Message());
    }
}

namespace dbMapLists {

void MapPaletteDelete(int PaletteID)
{
    dbMapUtil::MapSQLExec(QStringLiteral("DELETE FROM MapPalettes WHERE PaletteID=%1").arg(PaletteID));
}

QString MapSnapShotTypeAsText(TMapSnapshotType Type)
{
    switch (Type) {
    case stCircles:
        return QStringLiteral("Circles");
    case stPath:
        return QStringLiteral("Path");
    case stImage:
        return QStringLiteral("Image");
    case stPostings:
        return QStringLiteral("Postings");
    }
    // Reached only by a number cast to the enum, for example 7, which gives "Unknown Snapshot type
    // 7". A new enumerator needs its own case above.
    throw Exception(Tr("Unknown Snapshot type ") + QString::number(int(Type)));
}

void CorrectMapDataSets()
{
    TMapManager *m = TMapManager::Instance();
    // A query of its own, because the shared map-data query holds the paddock list during the
    // loop.
    TovQuery sets;
    sets.SetDatabaseName(TMapManager::DataDatabaseName());
    sets.SetRequestLive(true);
    sets.SetSQL(QStringLiteral("SELECT * FROM MapDataSets WHERE (AreaID Is Null) OR (GroupID Is Null)"));
    sets.Open();
    // Leaving here needs no clear call, as the shared query has not been fetched yet.
    if (sets.Eof())
        return;
    // Farm and paddock names are matched against the paddock list, never put into SQL text: a name may hold
    // both kinds of quote.
    try {
        TovQuery *areas = dbMapUtil::MapDataFetchSQL(m->DataAreasSQL);
        for (sets.First(); !sets.Eof(); sets.Next()) {
            // The values must stand in the order of the field names, farm first and then paddock.
            const bool found = areas->Locate(QStringLiteral("Group;Area"),
                                             QVariantList{sets.FieldByName(QStringLiteral("Group"))->AsString(),
                                                          sets.FieldByName(QStringLiteral("Area"))->AsString()},
                                             {loCaseInsensitive});
            sets.Edit();
            // Both IDs are rewritten even if only one was null. Writing 0 for an unlisted paddock
            // also takes the row out of the "Is Null" selection, so a later run does not visit it
            // again.
            sets.FieldByName(QStringLiteral("GroupID"))
                ->SetAsInteger(found ? areas->FieldByName(QStringLiteral("GroupID"))->AsInteger() : 0);
            sets.FieldByName(QStringLiteral("AreaID"))
                ->SetAsInteger(found ? areas->FieldByName(QStringLiteral("AreaID"))->AsInteger() : 0);
            sets.Post();
        }
    } catch (...) {
        // The shared query must be released on failure too, or the next fetch would find it still
        // open and show its warning.
        dbMapUtil::MapDataClearSQL();
        throw;
    }
    dbMapUtil::MapDataClearSQL();
}

} // namespace dbMapLists
