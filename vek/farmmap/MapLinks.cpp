/*
 * Keeps the MapLinks rows that tie map objects to records, paddocks and plantings, together with
 * the owner fields that name a link. Linking a paddock or planting settles the link ID, deletes
 * the rows to be replaced, inserts the new row and then writes the ID to the owner. Unlinking them
 * starts by reading the ID from the owner, as it leads to the rows. The rows are in the database
 * but shapes and areas come from TMapManager, so an ObjectID may have a row and yet no object
 * there. DrawnSubAreas is shared state that marks objects as sub-areas before any row says so.
 * Register hands some of these functions to the record and map code, which call them through
 * hooks.
 */
#include "vek/farmmap/MapLinks.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapManager.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Formulae.h"
#include "vek/db/Global.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/records/AreaInfo.h"
#include "vek/db/AreaUnit.h"
#include "vek/records/PABR.h"
#include "vek/db/RecsIDs.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/records/MapLinkServices.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace MapLinks {

namespace {

// The paddock fields that name a link; the field name goes into SQL, so only these are taken.
QString CheckedLinkField(const QString &FieldName)
{
    // Returns the spelling of this list, not the caller's, so the exact comparisons in
    // CreateMapDataLinks work for a name passed in any case.
    for (const char *field : {"PdkMapID", "ArableMapID", "PastureMapID"})
        if (FieldName.compare(QLatin1String(field), Qt::CaseInsensitive) == 0)
            return QLatin1String(field);
    throw Exception(QStringLiteral("MapLinks - unknown link field ") + FieldName);
}

// A paddock's or planting's link belongs to no season: its Year is NULL, never an empty text, so that whatever adds
// to the seasons of the client's tables passes it by.
void InsertLink(int DataLinkID, int ObjectID, int PdkID, const QString &Year, const QString &CropCode, bool SubArea)
{
    // The three texts go in with a single arg call, so a crop code that holds a percent sign and a
    // digit is not taken for a placeholder. SubArea is written as -1 or 0, and readers test it
    // with <> 0.
    dbUtil::ExecSQL(
        QStringLiteral("INSERT INTO MapLinks (ClientID, DataLinkID, ObjectID, PdkID, [Year], CropCode, "
                       "SubArea) VALUES (%1, %2, %3, %4, %5, %6, %7)")
            .arg(MultiClient::CurrentClientID)
            .arg(DataLinkID)
            .arg(ObjectID)
            .arg(PdkID)
            .arg(Year.isEmpty() ? QStringLiteral("NULL") : dbUtil::QuoteSQLString(Year), dbUtil::QuoteSQLString(CropCode),
                 QString::number(SubArea ? -1 : 0)));
}

// Drops the link's rows (Mode 1) or only the object's row (Mode 0) before a new row of the object goes in.
void ClearForObject(int DataLinkID, int ObjectID, int Mode)
{
    // Any Mode other than 1 removes just the object's row. Deleting before inserting keeps an
    // object that is linked again from getting a second row in the link.
    QString sql = QStringLiteral("DELETE FROM MapLinks WHERE (DataLinkID = %1)").arg(DataLinkID);
    if (Mode != 1)
        sql += QStringLiteral(" AND (ObjectID = %1)").arg(ObjectID);
    dbUtil::ExecSQL(sql);
}

int NewLinkID(int DataLinkID)
{
    // A positive ID is kept so that objects can be added to an existing link; 0 or a negative one
    // starts a new link.
    return DataLinkID > 0 ? DataLinkID : Formulae::GetNextPrimaryID();
}

double AreaUnits(double SquareMetres)
{
    const TUnitInfo *unit = dbRecs::GlobalAreaUnit();
    // Square metres per area unit. Without a unit, or with a scale that is not positive, hectares
    // are used, which also rules out a division by zero: 23456.78 becomes 2.346 after rounding to
    // three decimals.
    const double scale = unit && unit->ConvertToScale > 0 ? unit->ConvertToScale : 10000.0;
    return Global::RoundToDecimals(3, SquareMetres / scale);
}

} // namespace

bool CanSaveDataLink(int RecsID, const TAreaInfo &Area)
{
    // Kinds 3 to 22 pass, except 18. After that the area needs one of the three signs below; a
    // DataLinkID alone is not enough.
    if (RecsID < 3 || RecsID > 22 || RecsID == 18)
        return false;
    return Area.MapObjectID > 0 || Area.FreshlyDrawn || Area.FromMap;
}

int CountOtherMapLinks(int DataLinkID, int ObjectID)
{
    // For a link with objects 5, 7 and 9, ObjectID 7 gives 2 and ObjectID 0 gives 3.
    QString sql = QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE (DataLinkID = %1)").arg(DataLinkID);
    if (ObjectID != 0)
        sql += QStringLiteral(" AND (ObjectID <> %1)").arg(ObjectID);
    return dbUtil::GetSQLIntegerEx(sql, 0, dbUtil::CurrentDataAlias);
}

void CreateMapDataLinks(int PdkID, int ObjectID, int DataLinkID, const QString &FieldName, int Mode)
{
    try {
        // Checked before the first write, so an unknown field name changes nothing. The exception
        // ends in the error trap below, and the caller gets no sign of the failure.
        const QString field = CheckedLinkField(FieldName);
        const int link = NewLinkID(DataLinkID);
        ClearForObject(link, ObjectID, Mode);
        // Paddock and planting links carry the fixed crop code "#" and no year, unlike the rows
        // SaveMapDataLinks writes for records.
        InsertLink(link, ObjectID, PdkID, QString(), QStringLiteral("#"), false);
        dbUtil::ExecSQL(QStringLiteral("UPDATE PdkStats SET %1 = %2 WHERE PdkID = %3").arg(field).arg(link).arg(PdkID));
        // The comparison is exact, which relies on CheckedLinkField's spelling. If the map manager
        // does not find the object, DSEArea keeps its old value.
        if (field == QLatin1String("PastureMapID")) {
            const TMapObject *object = TMapManager::Instance()->FindObjectID(ObjectID);
            if (object)
                dbUtil::ExecSQL(QStringLiteral("UPDATE PdkStats SET DSEArea = %1 WHERE PdkID = %2")
                                    .arg(dbUtil::FloatToSQL(AreaUnits(object->Area())))
                                    .arg(PdkID));
        } else {
            // The flag tells the check which link was set: True for the arable one, False for the
            // boundary.
            AreaInfo::CheckPdkIDArea(link, PdkID, field == QLatin1String("ArableMapID"));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("CreateMapDataLinks"));
    }
}

// Removes only the rows and the paddock's reference; the map objects themselves stay in the store,
// unlike in the overload below.
void EraseMapDataLinks(int PdkID, const QString &FieldName)
{
    try {
        const QString field = CheckedLinkField(FieldName);
        const int link =
            dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT %1 FROM PdkStats WHERE PdkID = %2").arg(field).arg(PdkID), 0,
                                    dbUtil::CurrentDataAlias);
        // No link in the field means there is nothing to delete, and the field is left as it is.
        if (link <= 0)
            return;
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM MapLinks WHERE DataLinkID = %1").arg(link));
        dbUtil::ExecSQL(QStringLiteral("UPDATE PdkStats SET %1 = NULL WHERE PdkID = %2").arg(field).arg(PdkID));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("EraseMapDataLinks"));
    }
}

void EraseMapDataLinks(int DataLinkID, int Options)
{
    // Options are bits that combine: 6 means both elNoSave and elSubAreasOnly.
    QString sql = QStringLiteral("SELECT ObjectID FROM MapLinks WHERE (DataLinkID = %1)").arg(DataLinkID);
    if (Options & elSubAreasOnly)
        sql += QStringLiteral(" AND (SubArea <> 0)");
    QList<int> objects;
    {
        // The IDs are collected first and the query is closed with this block, before any object
        // or row is deleted.
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        for (q->First(); !q->Eof(); q->Next())
            objects << q->Field(0)->AsInteger();
    }
    // A set, so that a layer which loses several objects is saved once.
    QSet<TMapLayer *> layers;
    TMapManager *store = TMapManager::Instance();
    for (const int id : std::as_const(objects)) {
        // A sub-area that another record's link still names is that record's too.
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE (ObjectID = %1) AND "
                                                   "(DataLinkID <> %2)")
                                        .arg(id)
                                        .arg(DataLinkID),
                                    0, dbUtil::CurrentDataAlias) > 0)
            continue;
        // Without a named map database no object is touched, but the link's rows still go at the
        // end.
        if (!TMapManager::DatabaseName().isEmpty())
            if (TMapObject *object = store->ForceLoadObjectID(id)) {
                // The layers must be noted while the object exists; after DeleteObject it can no
                // longer be asked for them.
                layers.insert(object->Layer());
                // Its label and the like, stored on its layer with the sub-area's ID.
                if (object->Layer())
                    object->Layer()->DeleteAttachedObjects(id);
                // Objects inside this one may lie on other layers, which change as well and need
                // saving. They are found by their ParentID, so this search has to run before the
                // deletion.
                for (TMap *map : store->Maps())
                    map->EnumAllObjects(
                        [id, &layers](TMapObject *Inside, void *, bool &) {
                            if (Inside->ParentID == id)
                                layers.insert(Inside->Layer());
                        },
                        nullptr);
                store->DeleteObject(id);
            }
    }
    // Saving waits until all objects are gone. The null test is needed because an object's Layer()
    // goes into the set unchecked.
    if (!(Options & elNoSave))
        for (TMapLayer *layer : std::as_const(layers))
            if (layer)
                layer->SaveToFile();
    // Takes every row of the link, whatever the options: also those of objects that were kept
    // because another link names them or because they are no sub-areas.
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM MapLinks WHERE DataLinkID = %1").arg(DataLinkID));
}

// Appends to List without clearing it, so the returned number covers only what this call added. A
// caller that wants this link alone must pass an empty list.
int FetchObjectIDsForDataLinkID(int ClientID, int DataLinkID, QList<int> &List)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT ObjectID FROM MapLinks WHERE (ClientID = %1) AND (DataLinkID = %2) ORDER BY ObjectID")
            .arg(ClientID > 0 ? ClientID : MultiClient::CurrentClientID)
            .arg(DataLinkID),
        dbUtil::ooReRaise);
    int count = 0;
    for (q->First(); !q->Eof(); q->Next(), ++count)
        List << q->Field(0)->AsInteger();
    return count;
}

// The left join keeps crops that belong to no planting. A MapID of 12 with a planting link of 30
// gives 30; without a positive planting link it gives 12.
int GetPaddockDataLinkID(int PABRID, int PdkID, const QString &Year, bool Budget, const QString &CropCode)
{
    const QString table = Budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
    QString sql = QStringLiteral("SELECT c.MapID, p.MapLinkID FROM %1 AS c LEFT JOIN PerennialCrops AS p ON "
                                 "c.PerennialID = p.AutoRecID WHERE (c.ClientID = :C) AND (c.PdkID = :P) AND "
                                 "(c.[Year] = :Y) AND (c.CropCode = :Code)")
                      .arg(table);
    // Year and crop code are bound as parameters, so they need no quoting here.
    dbUtil::TBoundValues values = {{QStringLiteral("C"), MultiClient::CurrentClientID},
                                   {QStringLiteral("P"), PdkID},
                                   {QStringLiteral("Y"), Year},
                                   {QStringLiteral("Code"), CropCode}};
    // The condition and its value are added together, so the statement and the list of bound
    // values keep matching. PABRID plays no part outside a budget.
    if (Budget) {
        sql += QStringLiteral(" AND (c.BudgetID = :B)");
        values.append({QStringLiteral("B"), PABRID});
    }
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values);
    if (q->Eof())
        return 0;
    const int planting = q->Field(1)->AsInteger();
    // A negative MapID also comes out as 0, so callers can test for a link with > 0.
    return planting > 0 ? planting : std::max(0, q->Field(0)->AsInteger());
}

bool FindCropAreaForMapObject(int ObjectID, const QString &Year, int &PdkID, QString &CropCode, int &DataLinkID)
{
    // The mode comes from the program's current state, not from the caller, so the same object can
    // give different crops in and out of budget mode.
    const bool budget = PABR::InBudgetMode();
    const QString view = budget ? QStringLiteral("CropStatsMapIDs_Budget") : QStringLiteral("CropStatsMapIDs");
    QString sql = QStringLiteral("SELECT %1.PdkID, %1.Year,%1.CropCode, MapLinks.DataLinkID, MapLinks.SubArea FROM %1 "
                                 "INNER JOIN MapLinks ON %1.MapID = MapLinks.DataLinkID WHERE (%1.Year = %2) AND "
                                 "(MapLinks.ObjectID = %3)")
                      .arg(view, dbUtil::QuoteSQLString(Year), QString::number(ObjectID));
    if (budget)
        sql += QStringLiteral(" AND") + PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID, false, view);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    // On False the three output arguments keep the values the caller had in them.
    if (q->IsEmpty())
        return false;
    // The fields are read by position, so the order of the SELECT list above must not change
    // without these numbers.
    PdkID = q->Field(0)->AsInteger();
    CropCode = q->Field(2)->AsString();
    DataLinkID = q->Field(3)->AsInteger();
    return true;
}

bool FindPaddockForMapObjectID(int ObjectID, int &PdkID, int &DataLinkID, int &Kind)
{
    Kind = plNone;
    // The order decides: an object held by both an arable and a boundary link is reported as
    // arable. Pasture links are not searched.
    const std::pair<const char *, int> fields[] = {{"ArableMapID", plArable}, {"PdkMapID", plBoundary}};
    for (const auto &[field, kind] : fields) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
            QStringLiteral("SELECT PdkStats.PdkID, MapLinks.DataLinkID FROM PdkStats INNER JOIN MapLinks ON "
                           "PdkStats.%1 = MapLinks.DataLinkID WHERE (MapLinks.ObjectID = %2) AND (PdkStats.IsCurrent "
                           "<> 0) AND (PdkStats.ClientID = %3)")
                .arg(QLatin1String(field))
                .arg(ObjectID)
                .arg(MultiClient::CurrentClientID),
            dbUtil::ooReRaise);
        // Only Kind is reset when nothing matches; PdkID and DataLinkID are then left untouched.
        if (!q->IsEmpty()) {
            PdkID = q->Field(0)->AsInteger();
            DataLinkID = q->Field(1)->AsInteger();
            Kind = kind;
            return true;
        }
    }
    return false;
}

double GetDataLinkObjectsArea(int DataLinkID)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM MapLinks WHERE DataLinkID = %1").arg(DataLinkID), dbUtil::ooReRaise);
    double area = 0;
    // Adds up by row. An object the map manager does not find adds nothing, so 0 can also mean
    // that none of the link's objects was found.
    for (q->First(); !q->Eof(); q->Next())
        if (const TMapObject *object =
                TMapManager::Instance()->FindObjectID(q->FieldByName(QStringLiteral("ObjectID"))->AsInteger()))
            area += object->Area();
    return area;
}

// The set is created on the first call and lives until the program ends. Callers get the set
// itself, so what they add is seen at once by IsSubAreaObject and SaveMapDataLinks.
QSet<int> &DrawnSubAreas()
{
    static QSet<int> drawn;
    return drawn;
}

bool IsSubAreaObject(int DataLinkID, int ObjectID)
{
    // An object just drawn may have no row yet, so the set is asked first. A hit there counts for
    // whichever DataLinkID was passed.
    if (DrawnSubAreas().contains(ObjectID))
        return true;
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM MapLinks WHERE (DataLinkID = %1) AND (ObjectID "
                                                  "= %2) AND (SubArea <> 0)")
                                       .arg(DataLinkID)
                                       .arg(ObjectID),
                                   0, dbUtil::CurrentDataAlias) > 0;
}

// Errors are not trapped here as they are in CreateMapDataLinks; the caller must be ready for an
// exception between the steps.
int LinkPerennialToMapObject(int AutoRecID, int ObjectID, int DataLinkID, int Mode)
{
    const int link = NewLinkID(DataLinkID);
    ClearForObject(link, ObjectID, Mode);
    // The planting's own ID stands in the PdkID column of its links.
    InsertLink(link, ObjectID, AutoRecID, QString(), QStringLiteral("#"), false);
    dbUtil::ExecSQL(
        QStringLiteral("UPDATE PerennialCrops SET MapLinkID = %1 WHERE AutoRecID = %2").arg(link).arg(AutoRecID));
    // Copies the link to the planting's crops of all seasons, so code that joins on
    // CropStats.MapID finds the objects without going through PerennialCrops.
    dbUtil::ExecSQL(QStringLiteral("UPDATE CropStats SET MapID = %1 WHERE PerennialID = %2").arg(link).arg(AutoRecID));
    // The caller needs the result when it passed 0, since the ID was drawn in here.
    return link;
}

// Only inserts. Rows already stored under DataLinkID stay, so a second call with the same area
// would add its rows again.
void SaveMapDataLinks(int RecsID, int DataLinkID, const TAreaInfo &Area)
{
    if (DataLinkID <= 0)
        return;
    // An object of the area's own takes precedence; the link in Area.DataLinkID is then not looked
    // at.
    if (Area.MapObjectID > 0) {
        InsertLink(DataLinkID, Area.MapObjectID, Area.PdkID, Area.Year, Area.CropCode,
                   Area.FreshlyDrawn || DrawnSubAreas().contains(Area.MapObjectID));
        return;
    }
    // A link copied onto itself would get each of its rows twice.
    if (Area.DataLinkID <= 0 || Area.DataLinkID == DataLinkID)
        return;
    QList<int> objects;
    FetchObjectIDsForDataLinkID(0, Area.DataLinkID, objects);
    // The copies are marked as no sub-areas even if the source rows were, so erasing this record's
    // link with elSubAreasOnly leaves the borrowed objects on the map.
    for (int object : objects)
        InsertLink(DataLinkID, object, Area.PdkID, Area.Year, Area.CropCode, false);
    Q_UNUSED(RecsID);
}

void UnlinkPerennialMapObject(int AutoRecID)
{
    // Read before anything is cleared, because the last statement below empties this field.
    const int link = dbUtil::GetSQLIntegerEx(
        QStringLiteral("SELECT MapLinkID FROM PerennialCrops WHERE AutoRecID = %1").arg(AutoRecID), 0,
        dbUtil::CurrentDataAlias);
    if (link <= 0)
        return;
    // Must run before the rows are deleted, as they alone tell which objects are sub-areas. Other
    // objects of the link stay on the map.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT ObjectID FROM MapLinks WHERE (DataLinkID = %1) AND (SubArea <> 0)").arg(link),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        TMapManager::Instance()->DeleteObject(q->Field(0)->AsInteger());
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM MapLinks WHERE DataLinkID = %1").arg(link));
    // The crops are found by PerennialID rather than by the link, so each crop of the planting
    // loses its MapID, whatever it held.
    dbUtil::ExecSQL(QStringLiteral("UPDATE CropStats SET MapID = NULL WHERE PerennialID = %1").arg(AutoRecID));
    dbUtil::ExecSQL(QStringLiteral("UPDATE PerennialCrops SET MapLinkID = NULL WHERE AutoRecID = %1").arg(AutoRecID));
}

// A cancelled question also returns False, the same as replacing, so the caller must test
// Cancelled before it uses the result.
bool AskMapAssignMode(bool Perennial, int LinkedObjects, bool &Cancelled)
{
    // For a paddock the configured term is used, with a plain word when it is empty; a planting
    // always takes the fixed term.
    QString term = Perennial ? QString() : Global::FarmPaddockTermsLower().Paddock;
    if (term.isEmpty())
        term = Perennial ? QStringLiteral("perennial crop") : QStringLiteral("paddock");
    auto tr = [](const char *Text) { return QCoreApplication::translate("MapLinks", Text); };
    // The numbers and terms are filled in after translation, so translated texts must keep the %1
    // and %2 places.
    const int answer = VekMessage::ShowMessageBoxCustom(
        QCoreApplication::applicationName(), tr("Map Objects"),
        tr("I have found %1 map objects already assigned to this %2.").arg(LinkedObjects).arg(term),
        tr("Add to the existing objects already assigned to this %1").arg(term),
        tr("Clear existing assignments to this %1 and replace with this object only").arg(term), VekMessage::mkQuestion,
        VekMessage::taCenter);
    // 6 adds and 7 replaces; every other answer counts as cancelled.
    Cancelled = answer != 6 && answer != 7;
    return answer == 6;
}

int HighestLinkedObjectID()
{
    // The open dataset's links, then those of every registered client (the main and demonstration datasets among
    // them), whichever map store they use: a number kept from a store is only a gap.
    int highest = 0;
    // Each source has its own try, so one that fails does not lose the maximum found so far.
    // Maxima of 120, 340 and 95 give 340.
    try {
        highest = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Max(ObjectID) FROM MapLinks"), 0);
    } catch (const std::exception &) {
        // No dataset open: only the registered ones count.
    }
    // These two are looked at even when the register cannot be read, and the test below keeps them
    // from being listed twice.
    QList<int> clients{1, 2};
    try {
        const std::unique_ptr<TovQuery> registered =
            MultiClient::OpenClientsQuery(QStringLiteral("SELECT ID FROM ClientBudget"), false);
        for (registered->First(); !registered->Eof(); registered->Next())
            if (!clients.contains(registered->Field(0)->AsInteger()))
                clients << registered->Field(0)->AsInteger();
    } catch (const std::exception &) {
        // No register: the open dataset and the two fixed ones.
    }
    // Holds paths, not client IDs: clients that share one file have it read once.
    QStringList seen;
    for (const int id : clients) {
        try {
            const QString path = MultiClient::GetDBPathForClientID(id);
            if (path.isEmpty() || seen.contains(path) || !QFileInfo::exists(path))
                continue;
            seen << path;
            TovQuery q;
            q.SetDatabaseName(dbUtil::CurrentDataAlias);
            // The query runs on the current dataset's connection, while the IN clause makes it
            // read the table in the client's own file.
            q.SetSQL(QStringLiteral("SELECT Max(ObjectID) FROM MapLinks IN ") + dbUtil::QuoteSQLString(path));
            q.Open();
            highest = std::max(highest, q.Field(0)->AsInteger());
        } catch (const std::exception &) {
            // A client's file that cannot be read (gone, locked, of another version) holds no link to count.
        }
    }
    return highest;
}

void Register()
{
    // The functions are given by position, so their order must follow the members of
    // TMapLinkServices.
    Registry::Entry<AreaInfo::TMapLinkServices>() = {&GetDataLinkObjectsArea, &CanSaveDataLink, &SaveMapDataLinks};
    // The store receives the function and not a number, so the highest ID is worked out when the
    // hook is called, not at registration.
    TMapManager::ObjectLinkFloorHook() = &HighestLinkedObjectID;
}

} // namespace MapLinks
