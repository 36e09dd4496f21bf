/*
 * Keeps the loaded maps of the process behind one manager object and serves them with ID numbers,
 * fonts, point tables and database names. Callers reach it through TMapManager::Instance(), which
 * builds it on first use by way of MapStore::Initialise(); Finalise() takes it down again.
 * SetDatabaseName() comes before database work, since it stores the name the queries use and
 * refills the font and point table lists. New numbers go from GetNextID() through DrawIDs() to the
 * ID table, or come out of a block that BeginIDBlock() drew ahead inside an open transaction. The
 * manager pointer, the terminating flag, the client ID and both database names are file-wide
 * variables, shared by static and instance methods.
 */
#include "lib/ovmapbase/MapManager.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/AppRequests.h"
#include "platform/db/DBErrors.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmapbase/MapGroupArea.h"
#include "lib/ovmapbase/MapStoreIntern.h"
#include "lib/ovmapbase/MapViews.h"
#include "lib/ovmapbase/dbMapLists.h"
#include "lib/ovmapbase/dbMapRecs.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovutil/NTReg.h"
#include "platform/db/Engine.h"
#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QStandardPaths>

#include <cmath>
#include <memory>

using namespace MapStoreIntern;

namespace {

TMapManager *g_manager = nullptr;
bool g_terminating = false;
int g_mapClientID = 0;
// DatabaseName() hands this out without needing a manager. ApplyDatabaseName() writes the same
// value here and to gMapDatabaseName, so a change to one there must go with the other.
QString g_databaseName;
QString g_dataDatabaseName;

// Turns a caught error into one report followed by an abort. A locked table met in GetFontID might
// read: Database error "table locked" while in function "GetFontID".
[[noreturn]] void ShowAndAbort(const QString &Kind, std::exception_ptr E, const QString &Routine)
{
    // An abort raised inside the guarded work stays silent.
    if (AppHooks::IsAbort(E))
        std::rethrow_exception(E);
    const QString text = Kind + QStringLiteral(" \"") + AppHooks::ExceptionMessage(E) +
                         QStringLiteral("\" while in function \"") + Routine + QLatin1Char('"');
    AppHooks::HandleException(std::make_exception_ptr(Exception(text)));
    // The abort unwinds the callers. If an outer handler also ends in ShowAndAbort, the check at
    // the top passes it on, so the user sees one message for one failure.
    throw EAbort();
}

// Runs one statement of the map database with bound values; errors end in the database-error handler.
void ExecBound(const QString &SQL, const QVariantMap &Values, const QString &Routine)
{
    try {
        TovQuery q;
        q.SetDatabaseName(TMapManager::DatabaseName());
        q.SetSQL(SQL);
        // The keys of Values must match the parameter names in the SQL, without the colon.
        for (auto it = Values.begin(); it != Values.end(); ++it)
            q.ParamByName(it.key()).SetValue(it.value());
        q.ExecSQL();
    } catch (...) {
        TMapManager::HandleDBException(std::current_exception(), nullptr, Routine);
    }
}

} // namespace

namespace MapStore {

// Calling this again while a manager exists does nothing, the defaults below included. g_manager
// is set only once the constructor has returned, so code run by that constructor must not call
// Instance(), which would enter here again.
void Initialise()
{
    if (g_manager)
        return;
    DefaultCoordSystem = mcWGS84;
    DefaultFontHeight = 12;
    DefaultFontUnits = fuFontFixed;
    g_manager = new TMapManager();
    // The new object is not stored here. The guard, and the delete in Finalise(), rely on the
    // constructor setting the global itself; the same goes for MapLists.
    if (!MapRecs)
        new TMapRecs();
    if (!MapLists)
        new TMapLists();
}

void Finalise()
{
    // Set before anything is destroyed, so that BroadcastStatistic() returns at once and views get
    // no statistics about maps that are going away.
    g_terminating = true;
    delete g_manager;
    g_manager = nullptr;
    delete MapRecs;
    delete MapLists;
}

bool Terminating()
{
    return g_terminating;
}

void SetTerminating(bool Value)
{
    g_terminating = Value;
}

// Adds those of the seven standard point tables that are missing, so it can run on a new database
// or a partly filled one. A row whose ID exists is left as it is, even if its name or description
// differs.
void FillPointTables(const QString &Alias)
{
    static const char *const descriptions[] = {"Points",
                                               "Label text points",
                                               "Note text points",
                                               "Data points, 10 values",
                                               "Data points, 20 values",
                                               "Data points, 10 values",
                                               "Data points, 20 values"};
    // IDs count from 1 and the descriptions from 0: ID 5 takes descriptions[4], "Data points, 20
    // values", and gets PointType 3. An eighth ID would need an eighth description as well.
    for (int id = 1; id <= 7; ++id) {
        if (dbMapUtil::MapSQLScalar(QStringLiteral("SELECT Count(*) FROM PointTables WHERE PointTableID=%1").arg(id), 0,
                                    {spMapNoClientID}, Alias) > 0)
            continue;
        TovQuery q;
        q.SetDatabaseName(Alias);
        q.SetSQL(QStringLiteral("INSERT INTO PointTables (PointTableID, TableName, Description, PointType) VALUES "
                                "(:PointTableID, :TableName, :Description, :PointType)"));
        q.ParamByName(QStringLiteral("PointTableID")).SetValue(id);
        q.ParamByName(QStringLiteral("TableName")).SetValue(TMap::GetTableIDName(id));
        q.ParamByName(QStringLiteral("Description")).SetValue(QLatin1String(descriptions[id - 1]));
        // The vertex kind: 1 plain, 2 text, 3 data values.
        q.ParamByName(QStringLiteral("PointType")).SetValue(id == 1 ? 1 : id <= 3 ? 2 : 3);
        q.ExecSQL();
    }
}

} // namespace MapStore

// ---- Lifecycle -----------------------------------------------------------------------------------------------

TMapManager::TMapManager() : FMaps(std::make_unique<TMaps>())
{
    ReadRegistrySettings();
}

// Views of the store go first, then the maps. g_manager is cleared last, so code run by a map's
// destructor still reaches this manager through Instance(); with a null pointer there, Instance()
// would build a second one.
TMapManager::~TMapManager()
{
    FreeStoreViews();
    while (FMaps->Count() > 0) {
        TMap *map = FMaps->GetMap(0);
        delete map;
        // A map's destructor is expected to take the map out of FMaps. If its pointer is still at
        // the front, it is dropped here; otherwise the next pass would delete the same map twice.
        if (FMaps->Count() > 0 && FMaps->GetMap(0) == map)
            Quietly(*FMaps, [](TMapList &l) { l.Delete(0); });
    }
    if (g_manager == this)
        g_manager = nullptr;
}

// Builds the manager on demand, so a call after Finalise() starts a new one instead of returning
// null.
TMapManager *TMapManager::Instance()
{
    if (!g_manager)
        MapStore::Initialise();
    return g_manager;
}

// Overrides defaults with the values found in the registry. The values are read one after another
// inside one try, so an error at one keeps those read before it and leaves the later ones at their
// defaults.
void TMapManager::ReadRegistrySettings()
{
    try {
        TNTRegistry reg;
        reg.SetRootKey(HKEY_CURRENT_USER);
        if (!reg.OpenKey(QStringLiteral("\\Software\\Olvenmar\\Mapping\\"), false))
            return;
        // A missing value leaves the setting alone; a stored one counts as true for any number but
        // 0.
        auto flag = [&reg](const char *Name, bool &Value) {
            if (reg.ValueExists(QLatin1String(Name)))
                Value = reg.ReadInteger(QLatin1String(Name)) != 0;
        };
        flag("BoundRectMode", BoundRectMode);
        flag("VRT256", VRT256);
        flag("SlowPolygons", SlowPolygons);
        flag("IgnoreFPUErrors", IgnoreFPUErrors);
        flag("DrawBoundingRects", DrawBoundingRects);
        flag("DrawObjectID", DrawObjectID);
        flag("DrawCoordInfo", DrawCoordInfo);
        if (reg.ValueExists(QStringLiteral("LockRetries")))
            LockRetries = reg.ReadInteger(QStringLiteral("LockRetries"));
        if (reg.ValueExists(QStringLiteral("LockTimeoutMilliSecs")))
            LockTimeoutMilliSecs = reg.ReadInteger(QStringLiteral("LockTimeoutMilliSecs"));
        if (reg.ValueExists(QStringLiteral("PreferredZone")))
            PreferredZone = reg.ReadInteger(QStringLiteral("PreferredZone"));
    } catch (const std::exception &) {
        // Settings that cannot be read keep their defaults.
    }
}

// ---- Databases and client ------------------------------------------------------------------------------------

QString TMapManager::DatabaseName()
{
    return g_databaseName;
}

// Gives the alias of the open map database, or the database name itself when the session does not
// know it or it has no alias. DrawIDs() uses this to open its own handle on the same store.
QString TMapManager::DatabaseAlias()
{
    if (TDatabase *db = ovData::ovSession()->FindDatabase(g_databaseName))
        if (!db->AliasName().isEmpty())
            return db->AliasName();
    return g_databaseName;
}

void TMapManager::SetDatabaseName(const QString &Name)
{
    Instance()->ApplyDatabaseName(Name);
}

// Switches the map database: closes the old one, forgets what was cached for it and loads the new
// lists. Setting the current name again returns early and reloads nothing. An empty name only
// disconnects, and the font and point table lists then keep their former content.
void TMapManager::ApplyDatabaseName(const QString &Name)
{
    if (Name == g_databaseName)
        return;
    if (TDatabase *db = ovData::ovSession()->FindDatabase(g_databaseName))
        db->Close();
    MapGlobal::PushCursorWait();
    try {
        gMapDatabaseName.clear();
        g_databaseName.clear();
        // The floor was worked out for the former database; ObjectIDFloor() asks the hook again
        // for the new one.
        FLinkFloor.reset();
        if (!Name.isEmpty()) {
            // The name has to be in place before the two loads, as they query the database now
            // being selected.
            gMapDatabaseName = Name;
            g_databaseName = Name;
            LoadPointTableDefs();
            LoadFontDefs();
        }
    } catch (...) {
        // The wait cursor is pushed once, so each way out pops it once.
        MapGlobal::PopCursorWait();
        throw;
    }
    MapGlobal::PopCursorWait();
}

QString TMapManager::DataDatabaseName()
{
    return g_dataDatabaseName;
}

void TMapManager::SetDataDatabaseName(const QString &Name)
{
    // The farm and paddock lists read the new database from their next opening.
    if (MapLists)
        MapLists->CloseAll();
    g_dataDatabaseName = Name;
}

// Throws only when the store is in use and has no name; with UseDatabase off, an empty name is
// accepted. GetMapDatabase() is stricter and refuses an empty name in both cases.
void TMapManager::NeedDatabase() const
{
    if (UseDatabase && g_databaseName.isEmpty())
        throw EMapError(QStringLiteral("No Database specified."));
}

void TMapManager::NeedDataDatabase() const
{
    if (g_dataDatabaseName.isEmpty())
        throw Exception(QStringLiteral("No Mapping Data Database Name specified!"));
}

namespace {

// Looks up a session database and hooks the stamping handler into it before the caller posts
// records. A BeforePost handler that is already set is kept. An unknown name gives null, which the
// cast passes through and the caller receives.
TDatabase *StampingDatabase(const QString &Name)
{
    TDatabase *db = ovData::ovSession()->FindDatabase(Name);
    if (auto *ov = dynamic_cast<TovDatabase *>(db); ov && !ov->BeforePost)
        ov->BeforePost = &TMapLists::MapDatabaseBeforePost;
    return db;
}

} // namespace

TDatabase *TMapManager::GetMapDatabase() const
{
    if (g_databaseName.isEmpty())
        throw EMapError(QStringLiteral("No Database specified."));
    return StampingDatabase(g_databaseName);
}

TDatabase *TMapManager::GetMapDataDatabase() const
{
    NeedDataDatabase();
    return StampingDatabase(g_dataDatabaseName);
}

QString TMapManager::GetGroupAreaYear(int GroupID, int AreaID, int Year)
{
    return GetGroupAreaYear(GroupID, AreaID, QString::number(Year));
}

QString TMapManager::GetGroupAreaYear(int GroupID, int AreaID, const QString &YearText)
{
    return MapGroupArea::MapGetGroupArea(GroupID, AreaID) + QLatin1Char(' ') + YearText;
}

// Probes the database by opening its Formulae table. A failed open returns false and leaves the
// reason in LastDatabaseError, while a missing database name still throws, because NeedDatabase()
// runs outside the try.
bool TMapManager::IsDatabaseOk()
{
    NeedDatabase();
    try {
        TovQuery q;
        q.SetDatabaseName(g_databaseName);
        q.SetSQL(QStringLiteral("SELECT * FROM Formulae"));
        q.Open();
        LastDatabaseError.clear();
        return true;
    } catch (const std::exception &) {
        LastDatabaseError = AppHooks::ExceptionMessage(std::current_exception());
        return false;
    }
}

int TMapManager::ClientID()
{
    return g_mapClientID;
}

// Only the assignment changes anything; the other lines write to the debug output. Maps that are
// already loaded are not touched.
void TMapManager::SetClientID(int ClientID)
{
    MapGlobal::DebugOutput(QStringLiteral("  Start MapStore.TMapManager.SetClientID()"));
    g_mapClientID = ClientID;
    MapGlobal::DebugOutput(QStringLiteral("    FilterID set to %1").arg(ClientID));
    MapGlobal::DebugOutput(QStringLiteral("    FilterIDFieldName set to \"ClientID\""));
    MapGlobal::DebugOutput(QStringLiteral("    FilterIDActive set to OFF"));
    MapGlobal::DebugOutput(QStringLiteral("  End MapStore.TMapManager.SetClientID()"));
}

// ---- Errors --------------------------------------------------------------------------------------------------

void TMapManager::HandleDBException(std::exception_ptr E, TDataSet *, const QString &Routine)
{
    ShowAndAbort(QStringLiteral("Database error"), E, Routine);
}

void TMapManager::HandleException(std::exception_ptr E, const QString &Routine)
{
    ShowAndAbort(QStringLiteral("Unexpected error"), E, Routine);
}

// Never returns. The first call with a text throws it as a visible error and later ones throw a
// silent abort, so a fault met on each repaint is reported once.
void TMapManager::RaiseErrorOnce(const QString &Msg)
{
    QString key = Msg;
    // Line breaks become underscores in the key alone; the message is thrown unchanged. Two texts
    // that differ only in a line break against an underscore therefore count as the same one.
    key.replace(QLatin1Char('\r'), QLatin1Char('_')).replace(QLatin1Char('\n'), QLatin1Char('_'));
    if (FRaisedOnce.contains(key))
        throw EAbort();
    FRaisedOnce << key;
    throw Exception(Msg);
}

QString TMapManager::GetUserName(int UserID)
{
    if (OnGetUserName)
        return OnGetUserName(this, UserID);
    return QStringLiteral("User #") + QString::number(UserID);
}

// ---- Time, modes, notices ------------------------------------------------------------------------------------

TDateTime TMapManager::GetNow() const
{
    // A fixed time counts only if it has a whole day part: 45000.25 is returned as it is, while 0
    // or 0.5 truncates to 0 and gives the real clock.
    return std::trunc(FNow) != 0 ? FNow : SysUtils::Now();
}

// Switching fast adding off recalculates the bounds of all maps, even if it was off already.
// AddObject() sets the field directly, so restoring it there does not start this walk for each
// object.
void TMapManager::SetFastAdd(bool Value)
{
    FFastAdd = Value;
    if (!Value)
        UpdateBounds();
}

void TMapManager::EnsureUserIsAdmin() const
{
    if (!UserIsAdmin)
        throw EAdministratorOnlyError(QStringLiteral("Function only available to Map administrators"));
}

void TMapManager::BroadcastStatistic(TStatisticID ID, void *Data)
{
    // Nothing is sent during shutdown or while FUpdating is set, and such notices are not kept for
    // later.
    if (MapStore::Terminating() || FUpdating)
        return;
    for (int i = 0; i < ViewManager::Count(); ++i) {
        TMapViewBase *view = ViewManager::View(i);
        if (!view->OnStatistics)
            continue;
        try {
            view->OnStatistics(view, ID, Data);
        } catch (...) {
            AppHooks::HandleException(std::current_exception());
            // A failing handler ends the round, so the views after it miss this notice and the
            // user gets one error instead of one per view.
            return;
        }
    }
}

// ---- IDs -----------------------------------------------------------------------------------------------------

// The counter is read and written inside one write transaction of the map database (joining a caller's), so
// two programs sharing the database never draw the same number.
int TMapManager::GetNextID(const QString &KeyName)
{
    const QString key = KeyName.isEmpty() ? QStringLiteral("Generic") : KeyName;
    // Without a database the counter lives in the configuration, one entry per key. Blocks and the
    // object number floor play no part on this path.
    if (!UseDatabase) {
        const QString domain = QStringLiteral("KEY_") + key;
        const int id = ConfigFiler::GetConfigInteger(domain, 1) + 1;
        ConfigFiler::SetConfigInteger(domain, id);
        return id;
    }
    // A block serves only its own key, while numbers remain and its transaction is still open. In
    // other cases a single number is drawn from the table, also when the block is used up.
    if (FIDBlock && FIDBlock->Key == key && FIDBlock->Next <= FIDBlock->Last && IDBlockValid())
        return FIDBlock->Next++;
    return DrawIDs(key, 1);
}

// Raises the counter of Key by Count and returns the last number drawn, so the caller owns result
// - Count + 1 up to result. On a new key a Count of 5 returns 10005, which stands for 10001 to
// 10005.
int TMapManager::DrawIDs(const QString &Key, int Count)
{
    NeedDatabase();
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("MapNextID"));
    db.SetAliasName(DatabaseAlias());
    db.StartTransaction();
    try {
        const auto statement = [&](const QString &SQL) {
            auto q = std::make_unique<TovQuery>();
            q->SetDatabaseName(DatabaseName());
            q->SetSQL(SQL);
            q->ParamByName(QStringLiteral("KeyName")).SetValue(Key);
            return q;
        };
        // A counter row is made on a key's first draw (its first number 10001); object numbers also stand above
        // their floor.
        auto read = statement(QStringLiteral("SELECT ID FROM ID WHERE KeyName=:KeyName"));
        read->Open();
        const bool counted = !read->Eof();
        int last = counted ? read->Field(0)->AsInteger() : 10000;
        // The reading query is released before the write to the same table.
        read.reset();
        // With the counter at 10000 and an object already stored as 25000, the next object number
        // is 25001. Without the floor, a counter that lags behind the table would hand out numbers
        // already in use.
        if (Key == QLatin1String("ObjectID"))
            last = std::max(last, ObjectIDFloor());
        last += Count;
        auto write = statement(counted ? QStringLiteral("UPDATE ID SET ID=:ID WHERE KeyName=:KeyName")
                                       : QStringLiteral("INSERT INTO ID (KeyName, ID) VALUES (:KeyName, :ID)"));
        write->ParamByName(QStringLiteral("ID")).SetValue(last);
        write->ExecSQL();
        write.reset();
        db.Commit();
        return last;
    } catch (...) {
        if (db.InTransaction())
            db.Rollback();
        // The caller gets the original error; after a rollback the counter stands where it was and
        // no number has been used.
        throw;
    }
}

// Gives the highest object number known from three sources: this session, the links reported by
// the hook and the Objects table. The hook's answer is cached until the database changes or
// Clear() runs, while the table is asked each time.
int TMapManager::ObjectIDFloor()
{
    if (!FLinkFloor) {
        int links = 0;
        if (const std::function<int()> &hook = ObjectLinkFloorHook())
            links = hook();
        FLinkFloor = links;
    }
    TovQuery stored;
    stored.SetDatabaseName(DatabaseName());
    stored.SetSQL(QStringLiteral("SELECT Max(ObjectID) FROM Objects"));
    stored.Open();
    return std::max({FHighestObjectID, *FLinkFloor, stored.Field(0)->AsInteger()});
}

// Ties a block to the transaction it was drawn in. Once that has ended, a rollback may have put
// the counter back, and the remaining numbers could then be drawn a second time by someone else.
bool TMapManager::IDBlockValid() const
{
    const TEngine &engine = TEngine::Instance();
    return FIDBlock && engine.RealTransactionOpen() && engine.TransactionMark() == FIDBlock->Mark;
}

// Draws Count numbers at once, so a large save does not touch the ID table for each object. An
// earlier block is ended first. Without an open real transaction, or with a Count below 2, no
// block is made and GetNextID() draws singly.
void TMapManager::BeginIDBlock(const QString &KeyName, int Count)
{
    EndIDBlock();
    if (!UseDatabase || Count < 2 || !TEngine::Running() || !TEngine::Instance().RealTransactionOpen())
        return;
    const int last = DrawIDs(KeyName, Count);
    FIDBlock = TIDBlock{KeyName, last - Count + 1, last, TEngine::Instance().TransactionMark()};
}

void TMapManager::EndIDBlock()
{
    if (!FIDBlock)
        return;
    // Both the copy and the check must come before the reset: IDBlockValid() reads FIDBlock and
    // would answer false for an empty one.
    const TIDBlock block = *FIDBlock;
    const bool valid = IDBlockValid();
    FIDBlock.reset();
    if (!valid || block.Next > block.Last)
        return;
    // Only while nothing else drew: the counter then still stands at the block's end. Numbers not given back are
    // only a gap, so a failure here (a save ending in its own failure) is let pass.
    try {
        TovQuery q;
        q.SetDatabaseName(DatabaseName());
        // Example: a block of 10001 to 10005 with three numbers used has Next at 10004, so the
        // counter goes from 10005 back to 10003. If another draw has moved it past 10005, the
        // condition matches no row and nothing changes.
        q.SetSQL(QStringLiteral("UPDATE ID SET ID=:Drawn WHERE KeyName=:KeyName AND ID=:Last"));
        q.ParamByName(QStringLiteral("Drawn")).SetValue(block.Next - 1);
        q.ParamByName(QStringLiteral("KeyName")).SetValue(block.Key);
        q.ParamByName(QStringLiteral("Last")).SetValue(block.Last);
        q.ExecSQL();
    } catch (const std::exception &) {
    }
}

// ---- Fonts ---------------------------------------------------------------------------------------------------

int TMapManager::GetFontID(const QString &Name)
{
    // Names match without regard to case, so "arial" finds "Arial" and no second row is made.
    // FFontNames and FFontIDs run in parallel: the same index in both is one font.
    for (int i = 0; i < FFontNames.size(); ++i)
        if (FFontNames[i].compare(Name, Qt::CaseInsensitive) == 0)
            return FFontIDs[i];
    // Returns 0 without remembering the name, so a later call with a database can still give the
    // font a proper number.
    if (UseDatabase && g_databaseName.isEmpty())
        return 0;
    int id = 0;
    try {
        id = GetNextID(QStringLiteral("FontID"));
        if (UseDatabase)
            ExecBound(QStringLiteral("INSERT INTO Fonts (FontID, FontName) VALUES (:FontID, :FontName)"),
                      {{QStringLiteral("FontID"), id}, {QStringLiteral("FontName"), Name}}, QStringLiteral("GetFontID"));
    } catch (...) {
        // Viewing a map never fails on a store that cannot be written: the font waits for the next save, under a
        // number no stored font has.
        if (DBErrors::FileFault(std::current_exception()) == DBErrors::ffNone)
            throw;
        qWarning("The map font %s is not stored yet: %s", qUtf8Printable(Name),
                 qUtf8Printable(AppHooks::ExceptionMessage(std::current_exception())));
        // One above the highest number loaded, but at least 10001: numbers 3 and 10004 give 10005,
        // and 3 alone gives 10001.
        id = FFontIDs.isEmpty() ? 10001 : std::max(10001, *std::max_element(FFontIDs.begin(), FFontIDs.end()) + 1);
        FPendingFonts << Name;
    }
    FFontNames << Name;
    FFontIDs << id;
    return id;
}

// Writes the fonts that GetFontID() could only keep in memory, under the numbers they were given,
// since objects may already refer to those.
void TMapManager::StorePendingFonts()
{
    while (UseDatabase && !FPendingFonts.isEmpty()) {
        const QString name = FPendingFonts.first();
        const int i = FFontNames.indexOf(name);
        // Its number is taken from the counter too, so that no later font draws it.
        auto counter = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT COUNT(*) FROM ID WHERE KeyName = 'FontID'"),
                                                 {spMapNoClientID});
        const bool counted = counter->Fields()[0]->AsInteger() > 0;
        counter.reset();
        // The counter is only ever raised. A pending number of 10005 lifts a counter of 10002 to
        // 10005 and leaves one of 10010 alone.
        ExecBound(counted ? QStringLiteral("UPDATE ID SET ID = :FontID WHERE KeyName = 'FontID' AND ID < :FontID")
                          : QStringLiteral("INSERT INTO ID (KeyName, ID) VALUES ('FontID', :FontID)"),
                  {{QStringLiteral("FontID"), FFontIDs[i]}}, QStringLiteral("StorePendingFonts"));
        ExecBound(QStringLiteral("INSERT INTO Fonts (FontID, FontName) VALUES (:FontID, :FontName)"),
                  {{QStringLiteral("FontID"), FFontIDs[i]}, {QStringLiteral("FontName"), name}},
                  QStringLiteral("StorePendingFonts"));
        // Removed only after both statements have succeeded. After a failure the font is still
        // first in the queue, and the next save tries it again.
        FPendingFonts.removeFirst();
    }
}

// An unknown number, including the 0 that GetFontID() can return, falls back to Arial, so callers
// need not check the result.
QString TMapManager::GetFontName(int ID) const
{
    const int i = FFontIDs.indexOf(ID);
    return i < 0 ? QStringLiteral("Arial") : FFontNames[i];
}

void TMapManager::LoadFontDefs()
{
    FFontNames.clear();
    FFontIDs.clear();
    auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM Fonts"), {spMapNoClientID});
    for (q->First(); !q->Eof(); q->Next()) {
        FFontNames << q->FieldByName(QStringLiteral("FontName"))->AsString();
        FFontIDs << q->FieldByName(QStringLiteral("FontID"))->AsInteger();
    }
}

const QFont &TMapManager::GetFillFont()
{
    if (!FFillFont) {
        FFillFont = std::make_unique<QFont>(MapGlyphs::HatchFontName);
        // The height is read when the font is built, so a later change of FillFontHeight does not
        // reach a font that already exists.
        FFillFont->setPointSize(FillFontHeight);
    }
    return *FFillFont;
}

const QFont &TMapManager::GetSymbolFont()
{
    if (!FSymbolFont)
        FSymbolFont = std::make_unique<QFont>(MapGlyphs::SymbolFontName);
    return *FSymbolFont;
}

// ---- Point tables --------------------------------------------------------------------------------------------

void TMapManager::LoadPointTableDefs()
{
    FPointTables.clear();
    auto q =
        dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM PointTables ORDER BY PointTableID"), {spMapNoClientID});
    for (q->First(); !q->Eof(); q->Next())
        FPointTables.push_back({q->FieldByName(QStringLiteral("PointTableID"))->AsInteger(),
                                q->FieldByName(QStringLiteral("TableName"))->AsString(),
                                q->FieldByName(QStringLiteral("Description"))->AsString(),
                                q->FieldByName(QStringLiteral("PointType"))->AsInteger()});
}

// The reference points into FPointTables and dies when LoadPointTableDefs() clears the list, so it
// must not be kept across a change of database.
const TMapPointTable &TMapManager::FindTableID(int ID) const
{
    for (const TMapPointTable &t : FPointTables)
        if (t.PointTableID == ID)
            return t;
    throw Exception(QStringLiteral("Unknown point table #") + QString::number(ID));
}

// ---- Over all maps -------------------------------------------------------------------------------------------

TMap *TMapManager::FindMapID(int ID) const
{
    for (TMap *map : *FMaps)
        if (map->MapID() == ID)
            return map;
    return nullptr;
}

// Returns the map already in memory if there is one, so edits there are not replaced by the stored
// state. Null is returned only for an ID of 0 or less; a failed load deletes the half-built map
// and throws.
TMap *TMapManager::LoadMapID(int MapID)
{
    if (MapID <= 0)
        return nullptr;
    if (TMap *map = FindMapID(MapID))
        return map;
    auto *map = new TMap();
    try {
        map->LoadFromFile(MapID);
    } catch (...) {
        delete map;
        throw;
    }
    return map;
}

// System work maps are left out: what is put on the work layers does not count as an unsaved
// change.
bool TMapManager::GetModified() const
{
    for (TMap *map : *FMaps)
        if (!(map->Flags() & mfSystemWork) && map->GetModified())
            return true;
    return false;
}

void TMapManager::UpdateBounds()
{
    for (TMap *map : *FMaps)
        map->UpdateBounds();
}

void TMapManager::ValidateObjects()
{
    // The failures are gathered first and deleted afterwards, so that no object disappears while
    // its map is still being enumerated.
    std::vector<TMapObject *> failed;
    for (TMap *map : *FMaps)
        map->EnumAllObjects(
            [&failed](TMapObject *Object, void *, bool &) {
                if ((Object->Flags() & ofInMemory) && !Object->Validate())
                    failed.push_back(Object);
            },
            nullptr);
    for (TMapObject *object : failed)
        delete object;
}

// Deletes the maps without asking about or saving their changes. System work maps stay, which
// keeps FWorkMap and FWorkGroup valid.
void TMapManager::UnloadAllMaps()
{
    // A separate list is walked because deleting a map can change FMaps during the loop.
    std::vector<TMap *> maps;
    for (TMap *map : *FMaps)
        if (!(map->Flags() & mfSystemWork))
            maps.push_back(map);
    for (TMap *map : maps)
        delete map;
}

void TMapManager::PreLoadMapsInRect(const TMapRect &)
{
    throw Exception(QStringLiteral("redunant function preload maps in rect"));
}

TMapObject *TMapManager::FindObjectID(int ID)
{
    for (TMap *map : *FMaps)
        if (TMapObject *object = map->FindObjectID(ID))
            return object;
    return nullptr;
}

// Makes the hidden map and its group on first use and returns the same group from then on. The
// system flags are what GetModified() and UnloadAllMaps() look at to pass over this map.
TMapLayerGroup *TMapManager::GetWorkLayerGroup()
{
    if (!FWorkMap) {
        FWorkMap = new TMap();
        FWorkMap->Description = QStringLiteral("Work_Map");
        FWorkMap->SetFlags(FWorkMap->Flags() | mfSystemWork);
    }
    if (!FWorkGroup) {
        FWorkGroup = TMapLayerGroup::Create(FWorkMap);
        FWorkGroup->SetDescription(QStringLiteral("/$Work_Layer_Group"));
        FWorkGroup->SetFlags(FWorkGroup->Flags() | gfSystemWork);
    }
    return FWorkGroup;
}

// Takes the active object away from each view whose object is Item, or lies in the layer or group
// Item. Item is only compared by address, never read, so it must come from a pointer to the
// object, layer or group type itself.
void TMapManager::ClearActiveEdit(void *Item)
{
    try {
        for (int i = 0; i < ViewManager::Count(); ++i) {
            TMapViewBase *view = ViewManager::View(i);
            TMapObject *active = view->ActiveObject();
            if (!active)
                continue;
            TMapLayer *layer = active->Layer();
            if (Item == static_cast<void *>(active) || (layer && Item == static_cast<void *>(layer)) ||
                (layer && layer->Group() && Item == static_cast<void *>(layer->Group())))
                view->SetActiveObject(nullptr);
        }
    } catch (...) {
        // A view that cannot let go ends the round silently.
    }
}

void TMapManager::DeleteLegendID(int ID)
{
    // An ID of -1 stands for no legend, the value objects are given below before they are deleted.
    if (ID == -1)
        return;
    const auto found = std::find_if(Legends.begin(), Legends.end(),
                                    [ID](const std::unique_ptr<TMapLegend> &l) { return l->LegendID == ID; });
    if (found == Legends.end())
        return;
    MapGlobal::PushCursorWait();
    try {
        Legends.erase(found);
        LegendListModified();
        // Collected first, deleted after the walk. Only objects of type 13 whose ExtraID names
        // this legend go with it.
        std::vector<TMapObject *> shown;
        for (TMap *map : *FMaps)
            map->EnumAllObjects(
                [ID, &shown](TMapObject *Object, void *, bool &) {
                    if (Object->ObjectType == 13 && Object->ExtraID == ID)
                        shown.push_back(Object);
                },
                nullptr);
        for (TMapObject *object : shown) {
            object->ExtraID = -1; // its destructor must not come back here
            delete object;
        }
    } catch (const std::exception &) {
        AppHooks::ShowMessage(QStringLiteral("Exception Trapped in MapManager.DeleteLegendID()\r") +
                              AppHooks::ExceptionMessage(std::current_exception()));
    }
    MapGlobal::PopCursorWait();
}

// ---- The records' seam ---------------------------------------------------------------------------------------

void TMapManager::AddObject(const TMapObjectRec &Object, TMapLayer *Layer)
{
    // An object with the same ID is replaced, so an ID stays unique among the loaded maps.
    if (TMapObject *old = FindObjectID(Object.ID))
        delete old;
    // Without a layer, the object goes to a shared layer in the work group, which is made once and
    // found by its name afterwards.
    if (!Layer) {
        TMapLayerGroup *group = GetWorkLayerGroup();
        const QString name = QStringLiteral("Records Objects");
        Layer = group->FindLayer(name);
        if (!Layer) {
            Layer = TMapLayer::Create(group);
            Layer->SetDescription(name);
            Layer->SetFlags(Layer->Flags() | lfSystemWork);
        }
    }
    // The former value is put back on both ways out, so a caller that had fast adding on keeps it
    // on.
    const bool fast = FFastAdd;
    FFastAdd = true;
    try {
        auto *object = new TMapObject(Layer, Object.ObjectType);
        object->SetObjectID(Object.ID);
        object->ParentID = Object.ParentID;
        object->SetKnownArea(Object.Area);
    } catch (...) {
        FFastAdd = fast;
        throw;
    }
    FFastAdd = fast;
}

bool TMapManager::DeleteObject(int ID)
{
    TMapObject *object = FindObjectID(ID);
    if (!object)
        return false;
    // IDs are kept instead of pointers, because deleting the parent may already remove some of
    // these objects. Each ID is looked up again before its object is deleted.
    std::vector<int> inside;
    for (TMap *map : *FMaps)
        map->EnumAllObjects(
            [ID, &inside](TMapObject *Object, void *, bool &) {
                if (Object->ParentID == ID)
                    inside.push_back(Object->ObjectIDValue());
            },
            nullptr);
    object->Delete();
    for (const int sub : inside)
        if (TMapObject *o = FindObjectID(sub))
            o->Delete();
    return true;
}

void TMapManager::Clear()
{
    FreeStoreViews();
    while (FMaps->Count() > 0) {
        TMap *map = FMaps->GetMap(0);
        delete map;
        if (FMaps->Count() > 0 && FMaps->GetMap(0) == map)
            Quietly(*FMaps, [](TMapList &l) { l.Delete(0); });
    }
    // The loop takes the work map too, so these pointers would dangle; GetWorkLayerGroup() builds
    // a new pair when next asked.
    FWorkMap = nullptr;
    FWorkGroup = nullptr;
    // Both parts of the object number floor belonged to the maps just dropped, and the next draw
    // works them out afresh.
    FHighestObjectID = 0;
    FLinkFloor.reset();
}

// Throws away unsaved edits: the modified flags are cleared before the maps are deleted, and the
// views read the store only after the old maps are gone.
void TMapManager::ReloadFromStore()
{
    for (TMap *map : *FMaps)
        map->ClearModifiedFlags();
    Clear();
    for (int i = 0; i < ViewManager::Count(); ++i)
        ViewManager::View(i)->ReloadFromStore();
}

// Objects on system work maps are counted as well.
int TMapManager::ObjectCount()
{
    int n = 0;
    for (TMap *map : *FMaps)
        map->EnumAllObjects([&n](TMapObject *, void *, bool &) { ++n; }, nullptr);
    return n;
}

// ---- Precision folders ---------------------------------------------------------------------------------------

namespace {

// Joins the parts below the application's data folder, skips empty ones and creates the folders.
// Parts must be relative, since filePath() returns an absolute one alone and drops what was joined
// before.
QString MadePath(const QStringList &Parts)
{
    QString path = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    for (const QString &part : Parts)
        if (!part.isEmpty())
            path = QDir(path).filePath(part);
    QDir().mkpath(path);
    return path;
}

} // namespace

// Season "2024" with folders "North" and "" gives Precision Data/2024/North. An empty season gets
// a folder of its own, so its files do not mix with those of a named one.
QString TMapManager::GetPrecisionPath(const QString &Folder1, const QString &Folder2, const QString &Season)
{
    return MadePath({QStringLiteral("Precision Data"), Season.isEmpty() ? QStringLiteral("(No Season)") : Season,
                     Folder1, Folder2});
}

QString TMapManager::GetPrecisionArchivePath(const QString &Season)
{
    return MadePath({QStringLiteral("Precision Data"), Season.isEmpty() ? QStringLiteral("(No Season)") : Season,
                     QStringLiteral("Archive")});
}

void MemDebug(const QString &Text)
{
    // The kernel's estimate of the memory available without swapping.
    qint64 available = 0;
    QFile info(QStringLiteral("/proc/meminfo"));
    if (info.open(QIODevice::ReadOnly))
        for (const QByteArray &line : info.readAll().split('\n'))
            if (line.startsWith("MemAvailable:"))
                available = line.mid(13).trimmed().split(' ').value(0).toLongLong() * 1024;
    MapGlobal::DebugOutput(Text + QStringLiteral(": ") + QString::number(available));
}
