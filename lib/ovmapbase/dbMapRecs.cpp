/*
 * Creates and configures the tables and queries for maps, images, data sets and snapshots, without
 * opening them. Unlike queries that look up their text on opening, these get a fixed alias and
 * fixed SQL in the constructor. The finished module publishes itself in MapRecs, and its
 * destructor withdraws it.
 */
#include "lib/ovmapbase/dbMapRecs.h"

TMapRecs *MapRecs = nullptr;

namespace {

const QString MapAlias = QStringLiteral("MappingLocal");
const QString MapDataAlias = QStringLiteral("MappingDataLocal");

// Name identifies the component and Table the database table; they differ for DatasetsTable, which
// reads MapDataSets.
std::unique_ptr<TovTable> MakeTable(const QString &Name, const QString &Alias, const QString &Table)
{
    auto t = std::make_unique<TovTable>();
    t->SetName(Name);
    t->SetDatabaseName(Alias);
    t->SetTableName(Table);
    t->SetFilterByID(true);
    return t;
}

std::unique_ptr<TovQuery> MakeQuery(const QString &Name, const QString &Alias, const QString &SQL)
{
    auto q = std::make_unique<TovQuery>();
    q->SetName(Name);
    q->SetDatabaseName(Alias);
    q->SetRequestLive(true);
    q->SetSQL(SQL);
    q->SetFilterByID(true);
    return q;
}

} // namespace

TMapRecs::TMapRecs()
{
    Maps = MakeTable(QStringLiteral("Maps"), MapAlias, QStringLiteral("Maps"));
    ImageDigitise = MakeTable(QStringLiteral("ImageDigitise"), MapAlias, QStringLiteral("ImageDigitise"));
    ImageDigitise->SetIndexFieldNames(QStringLiteral("ImageID"));
    Images = MakeQuery(QStringLiteral("Images"), MapAlias, QStringLiteral("SELECT * FROM Images ORDER BY Description"));
    DatasetsTable = MakeTable(QStringLiteral("DatasetsTable"), MapDataAlias, QStringLiteral("MapDataSets"));
    // Group is an SQL keyword, so the brackets are needed to use it as a column name.
    DatasetsQuery = MakeQuery(QStringLiteral("DatasetsQuery"), MapDataAlias,
                              QStringLiteral("SELECT * FROM MapDataSets ORDER BY [Group], Area"));
    SnapshotsTable = MakeTable(QStringLiteral("SnapshotsTable"), MapDataAlias, QStringLiteral("MapDataSnapshots"));
    // The RIGHT JOIN keeps a snapshot whose data set is missing; its Group, Area and Year are then
    // null.
    SnapshotsQuery = MakeQuery(
        QStringLiteral("SnapshotsQuery"), MapDataAlias,
        QStringLiteral("SELECT MapDataSnapshots.SnapshotID, MapDataSnapshots.DatasetID, MapDataSnapshots.Description, "
                       "MapDataSets.[Group], MapDataSets.Area, MapDataSets.[Year] FROM MapDataSets RIGHT JOIN "
                       "MapDataSnapshots ON MapDataSets.DatasetID = MapDataSnapshots.DatasetID"));
    DataModuleCreate();
    MapRecs = this;
}

TMapRecs::~TMapRecs()
{
    // A module created later may have taken over the pointer, which must then stay.
    if (MapRecs == this)
        MapRecs = nullptr;
}
