// The map store: maps, layer groups, layers, objects and their points written to the tables of the map database
// and read back lazily (headers first, a layer's objects when needed, an object's points on demand). A map save is
// one transaction, so a save cut short leaves the whole old map; each object's row and point rows go in a savepoint
// inside it, so a failing object undoes only itself and what was written before the failure stays.
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/AppRequests.h"
#include "lib/ovmapbase/FieldsByName.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapStore.h"
#include "lib/ovmapbase/MapStoreIntern.h"
#include "lib/ovmapbase/MapViews.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "platform/db/DBErrors.h"
#include "platform/db/Engine.h"
#include "platform/rtl/SysUtils.h"

#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QSet>

#include <optional>
#include <vector>

#include <sqlite3.h>

using namespace MapStoreIntern;

namespace {

const QString Routine = QStringLiteral("MapStore");

// The wait cursor for one block.
struct TWaitCursor {
    TWaitCursor() { MapGlobal::PushCursorWait(); }
    ~TWaitCursor() { MapGlobal::PopCursorWait(); }
    // Copying is switched off because each push needs exactly one pop: a copied object would pop a
    // second time on destruction. The destructor also runs when an exception leaves the block, so
    // a failed save or load still gives the cursor back.
    TWaitCursor(const TWaitCursor &) = delete;
    TWaitCursor &operator=(const TWaitCursor &) = delete;
};

// The result is asked for as live, so the row found can be edited in place and posted. Callers
// pass it to AppendOrEdit, fill the fields and then call Post; until Post nothing of the row is
// stored.
std::unique_ptr<TovQuery> LiveRow(const QString &SQL)
{
    return dbMapUtil::MapCreateQuery(SQL, {spMapRequestLive, spMapNoClientID});
}

// Appends the row with its key when the query found none, else edits it.
void AppendOrEdit(TovQuery *Query, const QString &Key, int ID)
{
    // Only a new row gets its key here, since an existing row already has it from the WHERE
    // clause. An edited row keeps the columns the caller does not assign, which the map header
    // relies on for its restriction columns.
    if (Query->IsEmpty()) {
        Query->Append();
        Query->FieldByName(Key)->SetAsInteger(ID);
    } else {
        Query->Edit();
    }
}

TDateTime DateOrZero(const TField *Field)
{
    // A null date becomes 0, which the change tracking reads as no date at all: IsCurrent tests
    // CreateDate and ExpiryDate for being above 0. DateOrNull is the way back when an object is
    // written.
    return Field->IsNull() ? 0 : Field->AsDateTime();
}

void Progress(TMap *Map, TProgressState State, int Value)
{
    if (Manager()->OnProgress)
        Manager()->OnProgress(Map, State, Value, QString());
}

QString Message()
{
    // Works only inside a catch block, since it asks for the exception being handled at that
    // moment. The wrapping handlers below call it to put the inner text at the end of their own.
    return AppHooks::ExceptionMessage(std::current_exception());
}

// The statements of objects' saves, prepared once and kept by the engine, run for every object of a layer: the
// object's row (updated, or inserted when it is not stored yet), the removal of its old points and the insert of
// its points, a row at a time. Values are bound by position, the point rows' straight from the points as raw
// sqlite3 binds them; every row counts as the map database's, as its queries' rows do.
class TObjectWriter {
public:
    // A statement's text and the engine's memo of its preparation.
    struct TStatementText {
        // Memo and Generation travel with this one SQL text into the cached statement on each run,
        // so a text must not be replaced while its memo is kept. A null Memo means that nothing
        // has been prepared yet.
        QString SQL;
        sqlite3_stmt *Memo = nullptr;
        quint64 Generation = 0;
    };

    // A statement borrowed for a while, its changes counted as the map database's.
    class TRun {
    public:
        explicit TRun(TStatementText &Text)
            : FScope(MapDatabase()), FStatement(Text.SQL, Text.Memo, Text.Generation)
        {
        }
        sqlite3_stmt *Handle() const { return FStatement.Handle(); }
        void Bind(int Index, const QVariant &Value) { FStatement.Bind(Index, Value); }
        // Runs it once (raising on failure) and makes it ready for the next values; the rows it changed.
        int Step()
        {
            // Resetting makes the statement ready to run again but leaves its bound values in
            // place, so whoever runs it must bind each place for each row. The change count is
            // that of the last finished insert, update or delete; an UPDATE counts a matching row
            // even when its values stay the same.
            FStatement.Step();
            sqlite3_reset(FStatement.Handle());
            return sqlite3_changes(TEngine::Instance().Handle());
        }

    private:
        // The order of these two members matters: the scope is made before the statement and
        // released after it, so all the statement's work falls inside the scope.
        TEngine::TWorkScope FScope;
        TCachedStatement FStatement;
    };

    // Both statements number their places alike, so one list of values can be bound to either.
    // ObjectID is ?1; ExtraID, the first of the other columns, gets index 1 and so ?2, LayerID ?3,
    // and so on. The UPDATE sets everything but ObjectID, which it uses in its WHERE clause.
    TObjectWriter() : FSchema(SqlName(MapDatabase()->Schema()))
    {
        QStringList columns = ObjectColumns();
        QStringList sets, names = {QStringLiteral("ObjectID")}, params = {QStringLiteral("?1")};
        FIndex.insert(QStringLiteral("ObjectID"), 0);
        for (const QString &column : std::as_const(columns)) {
            const int index = int(FIndex.size());
            FIndex.insert(column, index);
            names << SqlName(column);
            params << QStringLiteral("?%1").arg(index + 1);
            sets << names.back() + QLatin1Char('=') + params.back();
        }
        // One slot for each place, null at first. The slots are not emptied between objects, so a
        // column that is not set again would carry the value of the object before into the next
        // row. TMapObject::SaveToFile therefore sets all of them each time.
        FValues.resize(size_t(FIndex.size()));
        FUpdate.SQL = QStringLiteral("UPDATE %1.Objects SET %2 WHERE ObjectID=?1").arg(FSchema, sets.join(u','));
        FInsert.SQL = QStringLiteral("INSERT INTO %1.Objects (%2) VALUES (%3)")
                          .arg(FSchema, names.join(u','), params.join(u','));
    }

    // Sets the row's values by column name; then Write stores them.
    void Set(const QString &Column, const QVariant &Value)
    {
        // The name has to match exactly, letter case included. An unknown column raises instead of
        // being passed over, so a column added to the save but not to ObjectColumns shows up at
        // the first object written.
        const auto it = FIndex.constFind(Column);
        if (it == FIndex.constEnd())
            throw Exception(QStringLiteral("The object row has no column ") + Column);
        FValues[size_t(*it)] = Value;
    }

    // Removes an object's stored points before they are written again.
    void DeletePoints(int TableID, int ObjectID)
    {
        // One statement is kept for each point table, made when the first object of that table
        // comes by. The reference into the map stays good while other tables are added, because a
        // std::map does not move its entries.
        std::unique_ptr<TStatementText> &held = FDeletes[TableID];
        if (!held) {
            held = std::make_unique<TStatementText>();
            held->SQL = QStringLiteral("DELETE FROM %1.%2 WHERE ObjectID=?1")
                            .arg(FSchema, SqlName(TMap::GetTableIDName(TableID)));
        }
        TWaitCursor wait;
        TRun run(*held);
        sqlite3_bind_int64(run.Handle(), 1, ObjectID);
        run.Step();
    }

    void Write()
    {
        // Slot i is bound at place i + 1, as SQLite counts its parameters from 1.
        const auto run = [this](TStatementText &Text) {
            TRun statement(Text);
            for (size_t i = 0; i < FValues.size(); ++i)
                statement.Bind(int(i) + 1, FValues[i]);
            return statement.Step();
        };
        // The update is tried first and its count of changed rows tells whether the object was
        // stored before. For a new object 120, the UPDATE with ObjectID=120 changes 0 rows and the
        // same values are then inserted; for a stored one it changes 1 and the insert is left out.
        if (run(FUpdate) == 0)
            run(FInsert);
    }

    // The insert of one point row into a point table, its values in the order the columns go: ClientID,
    // PointID, ObjectID, X, Y, Z, then Text, or DatasetID and the values.
    TStatementText &Points(int TableID, bool Text, int Values)
    {
        // The kept statement is found by TableID alone, so Text and Values count only in the first
        // call for a table. That holds because the caller works both out from the table's ID, and
        // they are therefore the same for each object of that table.
        std::unique_ptr<TStatementText> &held = FPoints[TableID];
        if (held)
            return *held;
        QStringList columns = {QStringLiteral("ClientID"), QStringLiteral("PointID"), QStringLiteral("ObjectID"),
                               QStringLiteral("X"),        QStringLiteral("Y"),       QStringLiteral("Z")};
        if (Text)
            columns << QStringLiteral("Text");
        // For a table with two values the places run ClientID ?1 to Z ?6, DatasetID ?7, Value0 ?8
        // and Value1 ?9. The save binds by these numbers and the load finds the columns by these
        // names, so a change of order here must be made in TMapObject::SaveToFile too.
        if (Values) {
            columns << QStringLiteral("DatasetID");
            for (int v = 0; v < Values; ++v)
                columns << QStringLiteral("Value%1").arg(v);
        }
        QStringList names, params;
        for (const QString &column : std::as_const(columns)) {
            names << SqlName(column);
            params << QStringLiteral("?%1").arg(params.size() + 1);
        }
        held = std::make_unique<TStatementText>();
        held->SQL = QStringLiteral("INSERT INTO %1.%2 (%3) VALUES (%4)")
                        .arg(FSchema, SqlName(TMap::GetTableIDName(TableID)), names.join(u','), params.join(u','));
        return *held;
    }

    // The map database the rows go to, open.
    static TDatabase *MapDatabase() { return ovData::ovSession()->OpenDatabase(TMapManager::DatabaseName()); }

    // The writer of the layer being saved, else null (an object saved alone makes its own).
    static TObjectWriter *&Current()
    {
        // Returned by reference so that TWriterScope can set it and put it back. It is one plain
        // pointer for the whole process, without ownership or locking, so layer saves have to run
        // one at a time.
        static TObjectWriter *current = nullptr;
        return current;
    }

private:
    static QStringList ObjectColumns()
    {
        // The order here only decides the numbers of the places; values are set by name. The style
        // columns are taken from a default style just for their names, so they follow StyleColumns
        // without a second list to keep up.
        QStringList columns = {QStringLiteral("ExtraID"),    QStringLiteral("LayerID"),
                               QStringLiteral("ObjectType"), QStringLiteral("PointTableID"),
                               QStringLiteral("Tag"),        QStringLiteral("CreateDate"),
                               QStringLiteral("ExpiryDate"), QStringLiteral("UserID")};
        for (const auto &[column, value] : StyleColumns(TMapObjectStyle()))
            columns << QString(column);
        columns << QStringLiteral("West") << QStringLiteral("North") << QStringLiteral("East")
                << QStringLiteral("South");
        return columns;
    }

    QString FSchema;
    QHash<QString, int> FIndex; // the bound place of each column of the object row, less one
    std::vector<QVariant> FValues;
    TStatementText FUpdate, FInsert;
    std::map<int, std::unique_ptr<TStatementText>> FPoints, FDeletes;
};

// Makes a layer's objects share one writer while it lives.
class TWriterScope {
public:
    // The writer found before is remembered and put back at the end, so a scope opened inside
    // another one does not leave the outer layer without its writer. Making the writer opens the
    // map database if need be.
    TWriterScope() : FPrevious(TObjectWriter::Current()) { TObjectWriter::Current() = &FWriter; }
    ~TWriterScope() { TObjectWriter::Current() = FPrevious; }
    TWriterScope(const TWriterScope &) = delete;
    TWriterScope &operator=(const TWriterScope &) = delete;

private:
    TObjectWriter FWriter;
    TObjectWriter *FPrevious;
};

// The object IDs a layer's save is about to draw, drawn at once while it lasts (see TMapManager::BeginIDBlock).
class TObjectIDBlock {
public:
    // Begin and end are paired by the object's lifetime, so a save that throws halfway also ends
    // the block. Count may be 0 when no object of the layer needs a new ID.
    explicit TObjectIDBlock(int Count) { Manager()->BeginIDBlock(QStringLiteral("ObjectID"), Count); }
    ~TObjectIDBlock() { Manager()->EndIDBlock(); }
    TObjectIDBlock(const TObjectIDBlock &) = delete;
    TObjectIDBlock &operator=(const TObjectIDBlock &) = delete;
};

QVariant DateOrNull(TDateTime Value)
{
    // Dates are numbers of days, and 0 or less stands for no date in memory. Such a date is stored
    // as null, which reads back as 0 through DateOrZero or as a null number in the direct reading.
    return Value > 0 ? QVariant(double(Value)) : QVariant();
}

} // namespace

// ---- Saving --------------------------------------------------------------------------------------------------

void TMap::SaveToFile()
{
    // Nothing is reported on this way out, neither a message nor progress: read-only maps and maps
    // with system work under way are left as they are, their modified mark included.
    if (FReadOnly || (FFlags & mfSystemWork))
        return;
    TWaitCursor wait;
    TMapManager *m = Manager();
    // Declared outside the try so that the handler can still commit it. It stays empty when
    // opening the transaction itself fails, which the handler tests before it commits.
    std::optional<TStoreTransaction> transaction;
    try {
        transaction.emplace(QStringLiteral("MapSave"));
        // The made-up name holds the current time as its plain day number, for instance "Untitled
        // @ 45000.5", not as a formatted date. It is kept in Description, so the next save finds a
        // name and keeps it.
        if (Description.isEmpty())
            Description = QStringLiteral("Untitled @ ") + SysUtils::FloatToStr(m->GetNow());
        Description = FitMapName(Description, QStringLiteral("map"));
        SaveStage = QStringLiteral("Map pre-save");
        if (m->OnProgress) {
            ProgressCount = 0;
            // The total counts each group, each layer and each object whose points are in memory:
            // one group with two layers and three such objects gives 1 + 2 + 3 = 6. Unmodified
            // layers and objects take no step in the save, so the count may end below the total;
            // psFinished closes it.
            int total = 0;
            for (TMapLayerGroup *group : *FGroups) {
                ++total;
                for (TMapLayer *layer : group->Layers()) {
                    ++total;
                    for (TMapObject *object : layer->Objects())
                        total += (object->Flags() & ofInMemory) ? 1 : 0;
                }
            }
            Progress(this, psStart, total);
        }
        SaveStage = QStringLiteral("Saving Map Header");
        {
            auto q = LiveRow(QStringLiteral("SELECT * FROM Maps WHERE MapID=%1").arg(GetID()));
            AppendOrEdit(q.get(), QStringLiteral("MapID"), GetID());
            q->FieldByName(QStringLiteral("Description"))->SetAsString(Description);
            q->FieldByName(QStringLiteral("Author"))->SetAsString(Author);
            q->FieldByName(QStringLiteral("CreatedOn"))->SetAsDateTime(CreatedOn);
            q->FieldByName(QStringLiteral("LastEdit"))->SetAsDateTime(m->GetNow());
            q->FieldByName(QStringLiteral("MapType"))->SetAsInteger(int(MapType));
            q->FieldByName(QStringLiteral("CoordSystem"))->SetAsString(GetCoordSystemText());
            q->FieldByName(QStringLiteral("Zone"))->SetAsInteger(Zone);
            const bool restricted = FFlags & mfRestricted;
            q->FieldByName(QStringLiteral("Restricted"))->SetAsBoolean(restricted);
            // Without a restriction the four edges are not touched and a stored row keeps its old
            // ones. LoadFromFile reads them only when Restricted is true, so leftover edges do no
            // more than lie there.
            if (restricted) {
                q->FieldByName(QStringLiteral("RestrictEast"))->SetAsFloat(RestrictRect.East);
                q->FieldByName(QStringLiteral("RestrictWest"))->SetAsFloat(RestrictRect.West);
                q->FieldByName(QStringLiteral("RestrictNorth"))->SetAsFloat(RestrictRect.North);
                q->FieldByName(QStringLiteral("RestrictSouth"))->SetAsFloat(RestrictRect.South);
            }
            q->Post();
        }
        // The set holds the layers this one save could not write because another user has them.
        // The groups fill it as they are saved, and the steps after them use it to decide which
        // marks to clear.
        FRefusedLayers.clear();
        for (int i = 0; i < FGroups->Count(); ++i)
            FGroups->GetLayerGroup(i)->SaveToFile();
        SaveStage = QStringLiteral("Flushing deleted layer groups");
        // The IDs are collected first and the query closed before any group is deleted, so no rows
        // are removed from under an open query. A stored group that is not in memory counts as
        // deleted by the user: stored 4, 5 and 9 with 4 and 9 in memory deletes 5. The list in
        // memory must therefore be complete.
        QList<int> stored;
        {
            auto q = dbMapUtil::MapCreateQuery(
                QStringLiteral("SELECT LayerGroupID FROM LayerGroups WHERE MapID=%1").arg(GetID()), {spMapNoClientID});
            for (q->First(); !q->Eof(); q->Next())
                stored << q->Field(0)->AsInteger();
        }
        for (const int id : stored)
            if (!FindLayerGroupID(id))
                DeleteLayerGroupFromFile(id);
        // Only what was written loses its marks: a layer another user holds keeps its changes for the next save.
        for (TMapLayerGroup *group : *FGroups)
            for (TMapLayer *layer : group->Layers()) {
                if (FRefusedLayers.contains(layer))
                    continue;
                for (TMapObject *object : layer->Objects())
                    object->FFlags &= ~ofModified;
                // A layer's own save clears this mark only at its very end. A layer saved as a
                // bare header, without its objects in memory, returns before that and loses its
                // mark here.
                layer->SetFlags(layer->Flags() & ~lfModified);
            }
        transaction->Commit();
        // The map remains modified as long as a layer was refused, so the user is still offered a
        // save and the refused layer, which kept its own mark, is tried again.
        FModified = !FRefusedLayers.isEmpty();
    } catch (const std::exception &) {
        const QString message = Message();
        // What was written before the failure stays; the failing object has undone its own part.
        if (transaction) {
            try {
                // If the third object of a layer fails, the first two are kept by this commit and
                // have already dropped their modified marks. The failing object and its layer
                // still have theirs, since both clear them only after success, so the next save
                // takes up just what is left.
                transaction->Commit();
            } catch (...) {
                // Rolled back when the transaction goes: the map stays modified either way.
            }
        }
        // A full disk, a file another program holds, ... is told in plain words; the map stays modified in the
        // window, to be saved again once it is mended.
        const QString plain = DBErrors::PlainMessage(std::current_exception());
        // The stage text is the fallback for errors that have no plain wording. SaveStage is set
        // before each step, so it names the step that was running when the exception was raised.
        AppHooks::ShowMessage(plain.isEmpty() ? QStringLiteral("Error during save at stage \"") + SaveStage +
                                                    QStringLiteral("\"\r\r") + message
                                              : plain);
        FModified = true;
    }
    // Sent after success and failure alike, so a progress display that was started is also taken
    // down when the save did not go through.
    Progress(this, psFinished, 0);
}

// The group's row is posted first, then its layers are saved, and the bounds go into the row last.
// Stored layers that the map no longer has are then removed. A failure at any of these steps is
// raised again with the group's name, for the map's save to report.
void TMapLayerGroup::SaveToFile()
{
    if (!FMap || FMap->ReadOnly() || (FFlags & gfSystemWork))
        return;
    TWaitCursor wait;
    try {
        FMap->SaveStage = QStringLiteral("Saving layer group ") + FDescription;
        const QString sql = QStringLiteral("SELECT * FROM LayerGroups WHERE LayerGroupID = %1").arg(GetID());
        auto q = LiveRow(sql);
        AppendOrEdit(q.get(), QStringLiteral("LayerGroupID"), GetID());
        q->FieldByName(QStringLiteral("MapID"))->SetAsInteger(FMap->GetID());
        q->FieldByName(QStringLiteral("Description"))->SetAsString(FDescription);
        q->FieldByName(QStringLiteral("Fixed"))->SetAsBoolean(FFlags & gfFixed);
        q->FieldByName(QStringLiteral("HasData"))->SetAsBoolean(FFlags & gfHasData);
        q->FieldByName(QStringLiteral("LayersLocked"))->SetAsBoolean(FFlags & gfLayersLocked);
        q->FieldByName(QStringLiteral("ManualLoading"))->SetAsBoolean(FFlags & gfManualLoading);
        q->Post();
        Progress(nullptr, psProgressing, ++FMap->ProgressCount);
        // False from a layer means that it was refused because of a lock, not that it failed: the
        // rest of the group is still saved and the layer is only noted. Real failures arrive as
        // exceptions and end the loop.
        for (int i = 0; i < FLayers->Count(); ++i)
            if (!FLayers->GetLayer(i)->SaveToFile())
                FMap->FRefusedLayers.insert(FLayers->GetLayer(i));
        // Closing and opening runs the SELECT again, so the row just posted is read back from the
        // table before its bounds are edited. An empty result here means that the row did not get
        // there.
        q->Close();
        q->Open();
        if (q->IsEmpty())
            throw Exception(QStringLiteral("TMapLayerGroup.SaveToFile - Query corrupted in Transaction!?"));
        q->Edit();
        SaveBoundRect(FBoundRect, q.get());
        q->Post();
        q.reset();
        FMap->SaveStage = QStringLiteral("Flushing deleted layers");
        QList<int> stored;
        {
            // The stored layers are asked for by map, not by group, and looked up in the whole
            // map. A layer moved from group 3 to group 7 is thus found under its new group and
            // kept; only one that no group holds any more is deleted.
            auto layers = dbMapUtil::MapCreateQuery(
                QStringLiteral("SELECT LayerID FROM Layers WHERE MapID=%1").arg(FMap->GetID()), {spMapNoClientID});
            for (layers->First(); !layers->Eof(); layers->Next())
                stored << layers->Field(0)->AsInteger();
        }
        for (const int id : stored)
            if (!FMap->FindLayerID(id))
                FMap->DeleteLayerFromFile(id);
        FFlags &= ~gfModified;
        FSaved = true;
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("Unable to save Layer Group \"") + FDescription + QStringLiteral("\"\r\r") +
                        Message());
    }
}

// True covers both a layer written and a layer with nothing to write; false is kept for one locked
// by another user. Other trouble is raised as an exception with the layer's name. The order inside
// is the header row, the objects, the bounds and last the removal of deleted objects.
bool TMapLayer::SaveToFile()
{
    if (!FMap || FMap->ReadOnly() || (FFlags & lfSystemWork) || !(FFlags & lfModified))
        return true;
    TWaitCursor wait;
    Manager()->StorePendingFonts();
    FMap->SaveStage = QStringLiteral("Saving layer ") + FDescription;
    // Checked only for a modified layer, after the early return above, so the user gets this
    // message just when there are changes that would be left out. Nothing of the layer has been
    // written at this point.
    if (!IsLockedByMe()) {
        AppHooks::ShowMessage(
            QStringLiteral("The Layer \"") + FDescription +
            QStringLiteral("\" appears to be locked by another user whilst attempt to save "
                           "modifications to the layer.  \r\nChanges to this layer will not be saved"));
        return false;
    }
    try {
        {
            auto q = LiveRow(QStringLiteral("SELECT * FROM Layers WHERE LayerID=%1").arg(GetID()));
            AppendOrEdit(q.get(), QStringLiteral("LayerID"), GetID());
            q->FieldByName(QStringLiteral("MapID"))->SetAsInteger(FMap->GetID());
            // A layer outside any group is stored with group 0.
            q->FieldByName(QStringLiteral("LayerGroupID"))->SetAsInteger(FGroup ? FGroup->GetID() : 0);
            q->FieldByName(QStringLiteral("Description"))->SetAsString(FDescription);
            const std::pair<const char *, int> flags[] = {
                {"Visible", lfVisible},    {"Editable", lfEditable},           {"Fixed", lfFixed},
                {"HasData", lfHasData},    {"ManualLoading", lfManualLoading}, {"TrackChanges", lfTrackChanges},
                {"DataEntry", lfDataEntry}};
            for (const auto &[column, flag] : flags)
                q->FieldByName(QLatin1String(column))->SetAsBoolean(FFlags & flag);
            q->FieldByName(QStringLiteral("MinViewSize"))->SetAsFloat(FMinViewSize);
            q->FieldByName(QStringLiteral("MaxViewSize"))->SetAsFloat(FMaxViewSize);
            // The row gets the new number while the counter in memory is raised only after Post.
            // If Post fails, the counter still equals what is stored, and the next attempt uses
            // the same number again.
            q->FieldByName(QStringLiteral("Revision"))->SetAsInteger(Revision + 1);
            q->FieldByName(QStringLiteral("RestrictedObjectType"))->SetAsInteger(FRestrictedObjectType);
            q->FieldByName(QStringLiteral("LastEdit"))->SetAsDateTime(Manager()->GetNow());
            q->Post();
        }
        ++Revision;
        Progress(nullptr, psProgressing, ++FMap->ProgressCount);
        // With only its header in memory, a layer has no object changes to write. Returning here
        // also skips the removal step below, which matters: the objects that were not loaded would
        // otherwise look deleted.
        if (!(FFlags & lfManualLoading) && !(FFlags & lfInMemory))
            return true;
        FMap->SaveStage = QStringLiteral("Saving Objects for Layer ") + FDescription;
        QList<int> aside;
        int saved = 0;
        // The objects below that have no ID yet draw one each, in this order: those saved, and those without
        // points (put aside by their ID to be deleted).
        int drawing = 0;
        // This condition must mirror the loop below, because the IDs are drawn there through
        // GetID. Take five objects in memory without an ID: two modified with points, one without
        // points, one marked ofNotSaved and one unmodified with points. The first three draw an
        // ID, so drawing ends at 3.
        for (TMapObject *object : *FObjects) {
            const TMapObjectFlags flags = object->Flags();
            drawing += (flags & ofInMemory) && object->ObjectIDValue() == 0 &&
                       (object->PointCount() == 0 || ((flags & ofModified) && !(flags & ofNotSaved)));
        }
        // Both helpers are held as optionals so that they can be ended right after the loop,
        // before the bounds and the removals. Should an object's save throw, they end on their
        // own, the writer first and the ID block after it.
        std::optional<TObjectIDBlock> ids;
        ids.emplace(drawing);
        std::optional<TWriterScope> writer;
        writer.emplace();
        for (int i = 0; i < FObjects->Count(); ++i) {
            TMapObject *object = FObjects->GetObject(i);
            if (!(object->Flags() & ofInMemory))
                continue;
            if (object->PointCount() == 0) {
                // An object without points is not stored. Its ID is set aside and its rows, if an
                // earlier save left any, are deleted further down together with those of the
                // removed objects.
                aside << object->GetID();
            } else if (object->Flags() & ofModified) {
                if (object->Flags() & ofNotSaved) {
                    object->FFlags &= ~ofModified;
                } else {
                    object->SaveToFile();
                    ++saved;
                }
            }
        }
        writer.reset();
        ids.reset();
        // The layer's bounds were not part of the first edit, so the row is opened once more after
        // the objects are written. Without a saved object this is skipped, and a row that has gone
        // meanwhile is passed over.
        if (saved > 0) {
            auto q = LiveRow(QStringLiteral("SELECT * FROM Layers WHERE LayerID = %1").arg(GetID()));
            if (!q->IsEmpty()) {
                q->Edit();
                SaveBoundRect(FBoundRect, q.get());
                q->Post();
            }
        }
        FMap->SaveStage = QStringLiteral("Flushing deleted objects for Layer ") + FDescription;
        // Comparing stored with held objects makes sense only when all of the layer is in memory.
        // With 10, 11 and 12 stored and 10 and 12 held, 11 is put aside for deletion. An object
        // without points is held as well, so its ID does not get into the list a second time here.
        if (FFlags & lfInMemory) {
            QSet<int> held;
            for (TMapObject *object : *FObjects)
                held.insert(object->ObjectIDValue());
            auto q = dbMapUtil::MapCreateQuery(
                QStringLiteral("SELECT ObjectID FROM Objects WHERE LayerID = %1").arg(GetID()), {spMapNoClientID});
            for (q->First(); !q->Eof(); q->Next())
                if (!held.contains(q->Field(0)->AsInteger()))
                    aside << q->Field(0)->AsInteger();
        }
        for (const int id : std::as_const(aside))
            FMap->DeleteObjectFromFile(id);
        SetFlags(FFlags & ~lfModified);
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("Save of Layer ") + FDescription + QStringLiteral(" failed.\r") + Message());
    }
    return true;
}

// Called by the layer's save for each changed object, or for one object alone. The object row is
// written first, then its old points are removed and the present ones inserted, and the modified
// mark is cleared last, so an exception on the way leaves the object marked for the next save.
void TMapObject::SaveToFile()
{
    TMap *map = GetMap();
    if (map && map->ReadOnly())
        return;
    MapGlobal::DebugOutput(
        QStringLiteral("MapObjectSave: Layer: %1, Object %2").arg(FLayer ? FLayer->LayerIDValue() : 0).arg(FObjectID));
    if (!(FFlags & ofModified)) {
        MapGlobal::DebugOutput(QStringLiteral("  Not Modified"));
        return;
    }
    // Objects marked ofNotSaved live in memory only. They lose the modified mark without being
    // written, so they do not keep asking for a save.
    if (FFlags & ofNotSaved) {
        FFlags &= ~ofModified;
        return;
    }
    if (!FLayer)
        throw Exception(QStringLiteral("Attempt to save object which isn't in a Layer"));
    const int id = GetID();
    MapGlobal::DebugOutput(QStringLiteral("  Layer: %1, Object %2").arg(FLayer->GetID()).arg(id));
    // An object of type 8 also has a row in Images that holds its bounds, found through ExtraID.
    // This update stands outside the object's own savepoint, and its failure is only shown: the
    // object itself is saved all the same.
    if (ObjectType == 8) {
        try {
            UpdateBounds();
            if (FImage)
                FImage->BoundRect = FBoundRect;
            TovQuery q;
            q.SetDatabaseName(TMapManager::DatabaseName());
            q.SetSQL(QStringLiteral("UPDATE Images SET West=:West, North=:North, East=:East, South=:South WHERE "
                                    "ImageID=:ImageID"));
            q.ParamByName(QStringLiteral("West")).SetValue(FBoundRect.West);
            q.ParamByName(QStringLiteral("North")).SetValue(FBoundRect.North);
            q.ParamByName(QStringLiteral("East")).SetValue(FBoundRect.East);
            q.ParamByName(QStringLiteral("South")).SetValue(FBoundRect.South);
            q.ParamByName(QStringLiteral("ImageID")).SetValue(ExtraID);
            q.ExecSQL();
        } catch (const std::exception &) {
            AppHooks::ShowMessage(QStringLiteral("Unable to update coords of image #%1 .. ").arg(ExtraID) + Message());
        }
    }
    // The row and its points stand or fall together.
    {
        TStoreTransaction transaction(QStringLiteral("MapObjectSave"));
        // An object saved alone gets a writer of its own here; in a layer's save the shared one is
        // used, so its statements and column lists are made once. The optional must live as long
        // as the pointer that may point into it.
        std::optional<TObjectWriter> own;
        TObjectWriter *writer = TObjectWriter::Current();
        if (!writer)
            writer = &own.emplace();
        writer->Set(QStringLiteral("ObjectID"), id);
        writer->Set(QStringLiteral("ExtraID"), ExtraID);
        writer->Set(QStringLiteral("LayerID"), FLayer->GetID());
        writer->Set(QStringLiteral("ObjectType"), ObjectType);
        writer->Set(QStringLiteral("PointTableID"), PointTableID);
        writer->Set(QStringLiteral("Tag"), Tag);
        writer->Set(QStringLiteral("CreateDate"), DateOrNull(CreateDate));
        writer->Set(QStringLiteral("ExpiryDate"), DateOrNull(ExpiryDate));
        // No user is stored as null and comes back as 0.
        writer->Set(QStringLiteral("UserID"), UserID > 0 ? QVariant(UserID) : QVariant());
        for (const auto &[column, value] : StyleColumns(FStyle))
            writer->Set(QString(column), value);
        UpdateBounds();
        // A copy is put in order for the table, so the rectangle in memory keeps its edges as
        // UpdateBounds left them.
        TMapRect bounds = FBoundRect;
        NormaliseBoundRect(bounds);
        writer->Set(QStringLiteral("West"), bounds.West);
        writer->Set(QStringLiteral("North"), bounds.North);
        writer->Set(QStringLiteral("East"), bounds.East);
        writer->Set(QStringLiteral("South"), bounds.South);
        writer->Write();
        if (map)
            Progress(nullptr, psProgressing, ++map->ProgressCount);
        if (map)
            map->SaveStage = QStringLiteral("Saving object points");
        // The points are written anew and numbered from 0 each time. Without this step an object
        // that shrank from 10 rows to 6 would still have its old rows 6 to 9, which the load would
        // read as part of it.
        writer->DeletePoints(PointTableID, id);
        // The table's ID decides what a point row holds beyond its coordinates: a text for 2 and
        // 3, a dataset with its values for 4 to 7, nothing more for the others.
        // TMapObject::LoadFromFile splits the tables in the same way, and the two must agree.
        const bool text = PointTableID == 2 || PointTableID == 3;
        const int values = PointTableID >= 4 && PointTableID <= 7 ? PointTableFieldCount(PointTableID) : 0;
        // The rows in order, a part break as a marker row of its own (999, 999, 0 and nothing else).
        struct TRow {
            double X, Y, Z;
            // Borrowed from the object for the length of this save; null for a marker row, which
            // is how the binding below tells it from a vertex.
            const TMapPoint *Point;
        };
        std::vector<TRow> rows;
        rows.reserve(size_t(PointCount()) + 1);
        for (int i = 0; i < PointCount(); ++i) {
            const TMapPoint *p = Point(i);
            // The marker goes in front of the point that begins the new part. Points A, B and C
            // with the break on C become four rows: A, B, the marker and C, with PointID 0 to 3. A
            // break on the first point has nothing before it to part from and writes no marker.
            if (i > 0 && (p->Flags() & pfBreak))
                rows.push_back({999, 999, 0, nullptr});
            rows.push_back({p->GetX(), p->GetY(), p->GetZ(), p});
        }
        TObjectWriter::TRun insert(writer->Points(PointTableID, text, values));
        sqlite3_stmt *st = insert.Handle();
        for (size_t r = 0; r < rows.size(); ++r) {
            const TRow &row = rows[r];
            const TMapPoint *p = row.Point;
            sqlite3_bind_int(st, 1, 0);
            sqlite3_bind_int64(st, 2, sqlite3_int64(r));
            sqlite3_bind_int64(st, 3, id);
            sqlite3_bind_double(st, 4, row.X);
            sqlite3_bind_double(st, 5, row.Y);
            sqlite3_bind_double(st, 6, row.Z);
            // Place 7 is the first one after Z in the column order that Points lays down. Each
            // place is bound in each row, nulls included, because the statement would otherwise
            // repeat the text or values of the row before.
            int next = 7;
            if (text) {
                const auto *t = dynamic_cast<const TMapPointText *>(p);
                // The marker gets a null text, while a vertex that is no text point gets an empty
                // one. The load depends on the difference: for the text tables a row at 999, 999,
                // 0 counts as a marker only when its text is null.
                insert.Bind(next++, t ? QVariant(t->Text()) : (p ? QVariant(QString()) : QVariant()));
            }
            if (values) {
                const auto *v = dynamic_cast<const TMapPointVar *>(p);
                insert.Bind(next++, v ? QVariant(v->DatasetID) : QVariant());
                // The number of values is fixed by the table. A point with fewer values fills the
                // rest with nulls, and a marker row has nulls throughout, DatasetID included.
                for (int k = 0; k < values; ++k)
                    insert.Bind(next++, v && k < v->Values.size() ? v->Values[k] : QVariant());
            }
            insert.Step();
        }
        transaction.Commit();
    }
    // The section views are saved after the object's rows have been committed. If that raises, the
    // rows stay in the savepoint's outcome but the object keeps its modified mark, so it is
    // written again with the next save.
    if (ObjectType == 10) {
        if (map)
            map->SaveStage = QStringLiteral("Saving Map Sections");
        if (const auto &views = ViewManager::SectionViews(); views.Save)
            views.Save(this);
    }
    FFlags &= ~ofModified;
}

// ---- Loading -------------------------------------------------------------------------------------------------

namespace {

// A Map Section shows the view of its view ID that the map's screens give it (none without them).
void AttachSectionView(TMapObject *Section, int &Step)
{
    // Step is shared with the layer's load, which shows it as the error code when something fails.
    // The load goes on with 19 after this call, so 13 to 18 are free for the stages of attaching a
    // view.
    Step = 13;
    const auto &views = ViewManager::SectionViews();
    if (Section->ExtraID <= 0 || !views.Attach)
        return;
    views.Attach(Section, Step);
}

} // namespace

namespace {

// The map database when it is open; otherwise the dataset's reading opens it.
TDatabase *OpenMapDatabase()
{
    // Only looks for a database that is already there and connected and does not open one. Null
    // sends the direct readers back with false, and the dataset's reading then does the opening.
    TDatabase *database = ovData::ovSession()->FindDatabase(TMapManager::DatabaseName());
    return database && database->Connected() ? database : nullptr;
}

// The text of a read of a table of the map database by one key, "SELECT * FROM <schema>.<table> WHERE <key>=?1"
// and a tail, made again only when the schema or the table changes.
class TKeyedRead {
public:
    // Only views of the two texts are kept, so they must outlive the object. Both users pass
    // string literals, which stay for the whole run, as the static readers themselves do.
    TKeyedRead(QLatin1StringView Key, QLatin1StringView Tail) : FKey(Key), FTail(Tail) {}
    const QString &Text(const QString &Schema, const QString &Table)
    {
        // Building the text for each object would cost more than comparing two names, so it is
        // remembered for the last schema and table. The reference returned is good until a call
        // with other names.
        if (FSQL.isEmpty() || Schema != FSchema || Table != FTable) {
            FSchema = Schema;
            FTable = Table;
            FSQL = QStringLiteral("SELECT * FROM %1.%2 WHERE %3=?1%4").arg(SqlName(Schema), SqlName(Table), FKey, FTail);
        }
        return FSQL;
    }

private:
    QLatin1StringView FKey, FTail;
    QString FSchema, FTable, FSQL;
};

// An object's plain points read straight from its prepared statement, without a dataset between: the rows of
// "SELECT * ... ORDER BY PointID" with X, Y and Z as numbers (or null, read as 0). False, with nothing read,
// when the rows are not all of that form (a missing column, a coordinate stored as text): the dataset's reading
// then takes the object, with its conversions and its errors.
struct TPlainPoint {
    double X, Y, Z;
};

// Points is emptied first and then filled row by row. When false comes back after some rows, it
// may still hold those, so the caller must look at it only after true. No rows at all is a success
// with an empty list.
bool ReadPlainPoints(const QString &TableName, int ObjectID, std::vector<TPlainPoint> &Points)
{
    Points.clear();
    TDatabase *database = OpenMapDatabase();
    if (!database)
        return false;
    static TKeyedRead read(QLatin1StringView("ObjectID"), QLatin1StringView(" ORDER BY PointID"));
    std::optional<TReadStatement> rows;
    // Only the preparation is covered here: a table or schema that cannot be read gives false. An
    // exception raised while stepping through the rows is not caught and goes on to whoever asked
    // for the object.
    try {
        rows.emplace(read.Text(database->Schema(), TableName));
    } catch (const std::exception &) {
        return false;
    }
    sqlite3_stmt *st = rows->Handle();
    sqlite3_bind_int(st, 1, ObjectID);
    // The places of X, Y and Z found for the last object, checked by their names for each one.
    static int column[3] = {-1, -1, -1};
    bool first = true;
    while (rows->Step()) {
        if (first) {
            // Checked after the first step: a statement prepared again may have changed its columns.
            first = false;
            static const char *const names[3] = {"X", "Y", "Z"};
            const int count = sqlite3_column_count(st);
            const auto at = [&](int k) {
                // The remembered place has to lie within this statement's columns and carry the
                // right name. The comparison ignores the case of ASCII letters, so a column
                // declared as "x" is found too.
                return column[k] >= 0 && column[k] < count &&
                       sqlite3_stricmp(sqlite3_column_name(st, column[k]), names[k]) == 0;
            };
            if (!at(0) || !at(1) || !at(2)) {
                column[0] = column[1] = column[2] = -1;
                // Going from the last column to the first lets the leftmost one win when a name
                // occurs twice. If one of the three is missing, its place stays at -1, so the next
                // object searches again.
                for (int c = count - 1; c >= 0; --c)
                    for (int k = 0; k < 3; ++k)
                        if (sqlite3_stricmp(sqlite3_column_name(st, c), names[k]) == 0)
                            column[k] = c;
                if (column[0] < 0 || column[1] < 0 || column[2] < 0)
                    return false;
            }
        }
        double xyz[3];
        for (int k = 0; k < 3; ++k) {
            // The stored type is tested before the value is taken, because SQLite would turn a
            // text into a number without complaint. Whole numbers and fractions pass, and a null
            // passes and yields 0.
            sqlite3_value *value = sqlite3_column_value(st, column[k]);
            const int type = sqlite3_value_type(value);
            if (type != SQLITE_FLOAT && type != SQLITE_INTEGER && type != SQLITE_NULL)
                return false;
            xyz[k] = sqlite3_value_double(value);
        }
        Points.push_back({xyz[0], xyz[1], xyz[2]});
    }
    return true;
}

// The columns of an Objects row that a layer's load reads: the row's own, then the style columns in the order
// of StyleColumnNames.
enum TObjectColumn {
    // The order carries meaning: it matches the list in ObjectColumnName, and ocWest to ocSouth
    // must stay side by side because KindOfObjectColumn tests them as a range. ocStyle is both the
    // number of the row's own columns and the place of the first style column.
    ocObjectID,
    ocObjectType,
    ocPointTableID,
    ocExtraID,
    ocTag,
    ocCreateDate,
    ocExpiryDate,
    ocUserID,
    ocWest,
    ocNorth,
    ocEast,
    ocSouth,
    ocStyle
};
constexpr int ObjectColumnCount = ocStyle + int(StyleColumnNames.size());

const char *ObjectColumnName(int Column)
{
    static const char *const names[ocStyle] = {"ObjectID",   "ObjectType", "PointTableID", "ExtraID",
                                               "Tag",        "CreateDate", "ExpiryDate",   "UserID",
                                               "West",       "North",      "East",         "South"};
    return Column < ocStyle ? names[Column] : StyleColumnNames[size_t(Column - ocStyle)];
}

// How the dataset reads a column for the load: a whole number, a number, or a text of which the first character
// counts.
enum class TColumnKind { Whole, Number, Text };

TColumnKind KindOfObjectColumn(int Column)
{
    // The fill character is the one text among the columns. The two dates and the four edges are
    // numbers that may have fractions; the rest, IDs, tag and style settings, must be whole.
    if (Column == ocStyle + StyleFillCharColumn)
        return TColumnKind::Text;
    return Column == ocCreateDate || Column == ocExpiryDate || (Column >= ocWest && Column <= ocSouth)
               ? TColumnKind::Number
               : TColumnKind::Whole;
}

// Where the read's columns are, found once for each layer's rows (-1 for a style column the table lacks); not
// usable when a column the load needs is missing or declared of another kind than the schema's, which the
// dataset's reading then takes.
struct TObjectShape {
    // Indexed by TObjectColumn and, from ocStyle on, by style column; the value is the column's
    // place in the statement.
    std::array<int, ObjectColumnCount> Place;
    bool Usable = false;
};

// The class the dataset gives a declared type, worked out once for each declaration.
TColumnClass ClassOfDeclared(const char *Declared)
{
    static QHash<QByteArray, TColumnClass> known;
    // Copies the declaration, since the string SQLite hands out belongs to the statement and the
    // table of known types outlives it.
    const QByteArray text(Declared);
    const auto it = known.constFind(text);
    if (it != known.constEnd())
        return *it;
    int size = 0;
    return *known.insert(text, TEngine::ClassOfDeclType(QString::fromUtf8(text), size));
}

TObjectShape DescribeObjectRows(sqlite3_stmt *Statement)
{
    TObjectShape shape;
    shape.Place.fill(-1);
    for (int c = sqlite3_column_count(Statement) - 1; c >= 0; --c)
        for (int k = 0; k < ObjectColumnCount; ++k)
            if (sqlite3_stricmp(sqlite3_column_name(Statement, c), ObjectColumnName(k)) == 0)
                shape.Place[size_t(k)] = c;
    for (int k = 0; k < ObjectColumnCount; ++k) {
        const int place = shape.Place[size_t(k)];
        if (place < 0) {
            // A missing column of the row's own ends the check with Usable still false, and the
            // whole layer goes to the dataset. A missing style column is allowed and just keeps
            // its place of -1.
            if (k < ocStyle)
                return shape;
            continue;
        }
        // SQLite gives no declaration for a column that was declared without a type. Such a column
        // cannot be judged, so the direct reading is given up for the layer.
        const char *declared = sqlite3_column_decltype(Statement, place);
        if (!declared)
            return shape;
        const TColumnClass kind = ClassOfDeclared(declared);
        bool fits = false;
        switch (KindOfObjectColumn(k)) {
        case TColumnKind::Whole:
            fits = kind == TColumnClass::Integer || kind == TColumnClass::SmallInt || kind == TColumnClass::Byte ||
                   kind == TColumnClass::Counter;
            break;
        case TColumnKind::Number:
            fits = kind == TColumnClass::Float || kind == TColumnClass::Single || kind == TColumnClass::DateTime;
            break;
        case TColumnKind::Text:
            fits = kind == TColumnClass::Text || kind == TColumnClass::Memo;
            break;
        }
        // The declaration decides how the dataset converts a column. Where it is of another kind
        // than expected, the direct reading could give other values than the dataset, so one
        // misfit is enough to turn it down.
        if (!fits)
            return shape;
    }
    shape.Usable = true;
    return shape;
}

// An object's row read ahead of making the object: each column as the load reads it through the dataset (a null
// number as 0; the fill character's column as its first character, a space for none), the null ones marked.
struct TStoredObject {
    // All values share one array of doubles. A double holds each 32-bit whole number exactly, so
    // IDs and colours lose nothing on the way through it.
    std::array<double, ObjectColumnCount> Values;
    std::uint64_t Nulls = 0;
};
// Nulls keeps one bit for each column, bit k for column k, so more than 64 columns would not fit.
static_assert(ObjectColumnCount <= 64);

// A value of a row as the dataset gives it to the load; false for one stored in another form than the program
// writes (a text in a number column, a number beyond the int range in a whole one, a number in a text column).
bool ReadObjectValue(sqlite3_stmt *Statement, int Place, TColumnKind Kind, double &Value, bool &Null)
{
    // Null is set in any case; Value means something only when true is returned. A false for one
    // value makes ReadStoredObjects give up the whole layer.
    sqlite3_value *value = sqlite3_column_value(Statement, Place);
    const int type = sqlite3_value_type(value);
    Null = type == SQLITE_NULL;
    Value = 0;
    switch (Kind) {
    case TColumnKind::Whole: {
        if (Null)
            return true;
        // A fraction is refused even when it is a round one such as 2.0, as the program stores
        // these columns as whole numbers.
        if (type != SQLITE_INTEGER)
            return false;
        const sqlite3_int64 whole = sqlite3_value_int64(value);
        Value = double(whole);
        // The row later hands the value out as an int, so it has to fit. 3000000000 is above the
        // limit of 2147483647 and gives false instead of a changed number.
        return whole >= INT_MIN && whole <= INT_MAX;
    }
    case TColumnKind::Number:
        if (type != SQLITE_INTEGER && type != SQLITE_FLOAT && !Null)
            return false;
        Value = sqlite3_value_double(value);
        return true;
    case TColumnKind::Text: {
        // A space stands for no fill character, for a null as well as for an empty text.
        Value = u' ';
        if (Null)
            return true;
        if (type != SQLITE_TEXT)
            return false;
        // The text is asked for before its length, so that the length is the byte count of the
        // UTF-8 form just fetched.
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
        const int bytes = sqlite3_value_bytes(value);
        // A first byte below 0x80 is the character itself, so "#" gives 35 without decoding.
        // Otherwise the text is decoded and its first UTF-16 unit taken: "é", stored as the bytes
        // C3 A9, gives 233.
        if (bytes > 0)
            Value = uchar(text[0]) < 0x80 ? uchar(text[0]) : QString::fromUtf8(text, bytes).at(0).unicode();
        return true;
    }
    }
    return false;
}

// A layer's object rows read straight from their prepared statement, in the order the dataset reads them. False,
// with nothing kept, when the map database is not open, the statement fails or a row holds a value the program
// does not write: the dataset's reading then takes the layer, with its conversions, its messages and its errors.
bool ReadStoredObjects(int LayerID, std::vector<TStoredObject> &Rows, TObjectShape &Shape)
{
    // All rows are read and checked before the load makes its first object. If the last row turns
    // out unfit, nothing has been created yet, and the dataset can read the layer from the start
    // without making objects twice.
    Rows.clear();
    TDatabase *database = OpenMapDatabase();
    if (!database)
        return false;
    static TKeyedRead read(QLatin1StringView("LayerID"), QLatin1StringView());
    try {
        TReadStatement rows(read.Text(database->Schema(), QStringLiteral("Objects")));
        sqlite3_stmt *st = rows.Handle();
        sqlite3_bind_int64(st, 1, LayerID);
        // Stepped before the columns are described: a statement prepared again may have other columns.
        bool more = rows.Step();
        // The columns are known even when the layer has no rows. An empty layer therefore passes
        // the same check and returns true with an empty list.
        Shape = DescribeObjectRows(st);
        if (!Shape.Usable)
            return false;
        TColumnKind kinds[ObjectColumnCount];
        for (int k = 0; k < ObjectColumnCount; ++k)
            kinds[k] = KindOfObjectColumn(k);
        for (; more; more = rows.Step()) {
            TStoredObject &row = Rows.emplace_back();
            for (int k = 0; k < ObjectColumnCount; ++k) {
                const int place = Shape.Place[size_t(k)];
                bool null = false;
                // A style column the table lacks is not read and not marked as null; its place of
                // -1 tells Style to leave it out.
                if (place >= 0 && !ReadObjectValue(st, place, kinds[k], row.Values[size_t(k)], null)) {
                    Rows.clear();
                    return false;
                }
                row.Nulls |= std::uint64_t(null) << k;
            }
        }
    } catch (const std::exception &) {
        Rows.clear();
        return false;
    }
    return true;
}

// One object row as the layer's load takes it, either read ahead (TStoredObjectRow) or the current row of the
// dataset's reading (TDataSetObjectRow), each value read when the load asks for it.
class TStoredObjectRow {
public:
    // Holds references only, so the shape and the row must outlive it. The load makes one for the
    // length of a single call.
    TStoredObjectRow(const TObjectShape &Shape, const TStoredObject &Row) : FShape(Shape), FRow(Row) {}
    int Whole(TObjectColumn Column) const { return int(FRow.Values[Column]); }
    TDateTime Date(TObjectColumn Column) const { return FRow.Values[Column]; }
    bool IsNull(TObjectColumn Column) const { return (FRow.Nulls >> Column) & 1; }
    void Style(TMapObjectStyle &Style) const
    {
        // Answering false tells StyleFromColumns that the table has no such column, so no made-up
        // value is handed over for it.
        StyleFromColumns(Style, [this](int Column, int &Value) {
            const size_t k = size_t(ocStyle + Column);
            if (FShape.Place[k] < 0)
                return false;
            Value = int(FRow.Values[k]);
            return true;
        });
    }
    // North alone decides whether the object has bounds. If it is null the rectangle is cleared;
    // otherwise a null among the other three edges counts as 0.
    void Bounds(TMapRect &Rect) const
    {
        // As LoadBoundRect reads a row.
        if (IsNull(ocNorth)) {
            ClearBoundRect(Rect);
            return;
        }
        Rect = {FRow.Values[ocWest], FRow.Values[ocNorth], FRow.Values[ocEast], FRow.Values[ocSouth]};
        NormaliseBoundRect(Rect);
    }

private:
    const TObjectShape &FShape;
    const TStoredObject &FRow;
};

class TDataSetObjectRow {
public:
    // Keeps a reference to the looked-up fields, which show the query's current row. Everything
    // must be read from it before the query moves on.
    explicit TDataSetObjectRow(TFieldsByName &Fields) : FFields(Fields) {}
    int Whole(TObjectColumn Column) const { return Field(Column)->AsInteger(); }
    TDateTime Date(TObjectColumn Column) const { return DateOrZero(Field(Column)); }
    bool IsNull(TObjectColumn Column) const { return Field(Column)->IsNull(); }
    void Style(TMapObjectStyle &Style) const { LoadStyle(Style, FFields); }
    void Bounds(TMapRect &Rect) const { LoadBoundRect(Rect, FFields); }

private:
    TField *Field(TObjectColumn Column) const
    {
        // The names are turned into QStrings once for the whole run, as Field is called several
        // times for each row. Only the row's own columns are in the list, so ocStyle and above
        // must not be asked for here; Style reads those by itself.
        static const auto names = [] {
            std::array<QString, ocStyle> made;
            for (int k = 0; k < ocStyle; ++k)
                made[size_t(k)] = QLatin1StringView(ObjectColumnName(k));
            return made;
        }();
        return FFields(names[size_t(Column)]);
    }
    TFieldsByName &FFields;
};

} // namespace

void MapStoreIntern::FreeStoreViews()
{
    if (const auto &views = ViewManager::SectionViews(); views.FreeAll)
        views.FreeAll();
}

void TMap::LoadFromFile(int MapID)
{
    // Reads the map's row, its groups and the header of each layer. Objects are left for
    // TMapLayer::LoadFromFile and their points for TMapObject::LoadFromFile. A failure is raised
    // again with a longer text, and what was read up to then stays in the map.
    TWaitCursor wait;
    try {
        auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM Maps WHERE MapID=%1").arg(MapID));
        if (q->IsEmpty()) {
            // The map of that ID, empty.
            if (FMapID != MapID)
                SetID(MapID);
        } else {
            SetID(MapID);
            Description = q->FieldByName(QStringLiteral("Description"))->AsString();
            CreatedOn = DateOrZero(q->FieldByName(QStringLiteral("CreatedOn")));
            Author = q->FieldByName(QStringLiteral("Author"))->AsString();
            MapType = TMapType(q->FieldByName(QStringLiteral("MapType"))->AsInteger());
            const QString system = q->FieldByName(QStringLiteral("CoordSystem"))->AsString().trimmed();
            // The store's own "<None>" loads again; a row that names no system keeps the default.
            if (system == MapCoords::CoordSystemAsText(mcNone))
                CoordSystem = mcNone;
            else if (!system.isEmpty())
                SetCoordSystemText(system);
            Zone = q->FieldByName(QStringLiteral("Zone"))->AsInteger();
            // Cleared first, so that a map loaded again does not keep a restriction its row no
            // longer has.
            FFlags &= ~mfRestricted;
            if (q->FieldByName(QStringLiteral("Restricted"))->AsBoolean()) {
                RestrictRect.East = q->FieldByName(QStringLiteral("RestrictEast"))->AsFloat();
                RestrictRect.West = q->FieldByName(QStringLiteral("RestrictWest"))->AsFloat();
                RestrictRect.North = q->FieldByName(QStringLiteral("RestrictNorth"))->AsFloat();
                RestrictRect.South = q->FieldByName(QStringLiteral("RestrictSouth"))->AsFloat();
                FFlags |= mfRestricted;
            }
            q.reset();
            auto groups =
                dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM LayerGroups WHERE MapID=%1").arg(MapID));
            for (groups->First(); !groups->Eof(); groups->Next()) {
                TMapLayerGroup *group = TMapLayerGroup::Create(this);
                group->SetGroupID(groups->FieldByName(QStringLiteral("LayerGroupID"))->AsInteger());
                group->SetDescription(groups->FieldByName(QStringLiteral("Description"))->AsString());
                int flags = 0;
                flags |= groups->FieldByName(QStringLiteral("Fixed"))->AsBoolean() ? gfFixed : 0;
                flags |= groups->FieldByName(QStringLiteral("HasData"))->AsBoolean() ? gfHasData : 0;
                flags |= groups->FieldByName(QStringLiteral("ManualLoading"))->AsBoolean() ? gfManualLoading : 0;
                group->SetFlagsDirect(flags);
                LoadBoundRect(group->FBoundRect, groups.get());
                auto layers = dbMapUtil::MapCreateQuery(
                    QStringLiteral("SELECT * FROM Layers WHERE LayerGroupID=%1").arg(group->GetID()));
                for (layers->First(); !layers->Eof(); layers->Next()) {
                    TMapLayer *layer = TMapLayer::Create(group);
                    // While this is set, filling in the fields does not count as a change by the
                    // user. It is taken back on both ways out, the exception's included.
                    layer->SetLoading(true);
                    try {
                        layer->SetLayerID(layers->FieldByName(QStringLiteral("LayerID"))->AsInteger());
                        layer->SetDescription(layers->FieldByName(QStringLiteral("Description"))->AsString());
                        layer->FMinViewSize = layers->FieldByName(QStringLiteral("MinViewSize"))->AsFloat();
                        layer->FMaxViewSize = layers->FieldByName(QStringLiteral("MaxViewSize"))->AsFloat();
                        layer->Revision = layers->FieldByName(QStringLiteral("Revision"))->AsInteger();
                        layer->SetRestrictedObjectType(
                            layers->FieldByName(QStringLiteral("RestrictedObjectType"))->AsInteger());
                        LoadBoundRect(layer->FBoundRect, layers.get());
                        int lf = 0;
                        const std::pair<const char *, int> columns[] = {{"Fixed", lfFixed},
                                                                        {"Editable", lfEditable},
                                                                        {"HasData", lfHasData},
                                                                        {"Visible", lfVisible},
                                                                        {"TrackChanges", lfTrackChanges},
                                                                        {"DataEntry", lfDataEntry},
                                                                        {"ManualLoading", lfManualLoading}};
                        for (const auto &[column, flag] : columns)
                            lf |= layers->FieldByName(QLatin1String(column))->AsBoolean() ? flag : 0;
                        // A layer whose stored bounds are not valid is taken to have no objects
                        // worth reading, so it starts out as loaded. It is then saved and compared
                        // like any other layer in memory.
                        if (!MapRectValid(layer->FBoundRect))
                            lf |= lfInMemory;
                        layer->FFlags = lf;
                    } catch (...) {
                        layer->SetLoading(false);
                        throw;
                    }
                    layer->SetLoading(false);
                }
                // The lock on the group's layers is set last, so the group is not yet marked as
                // locked while its stored layers are being added to it.
                if (groups->FieldByName(QStringLiteral("LayersLocked"))->AsBoolean())
                    group->SetFlagsDirect(group->Flags() | gfLayersLocked);
            }
        }
    } catch (const std::exception &) {
        const QString text =
            QStringLiteral("Unable to completely load map.  Using partial data...\r\rError: ") + Message();
        MapGlobal::DebugOutput(text);
        Progress(this, psFinished, 0);
        throw Exception(text);
    }
    Progress(this, psFinished, 0);
}

void TMapLayer::LoadFromFile()
{
    if (!FMap)
        return;
    TWaitCursor wait;
    // Nothing read marks the layer or asks for its lock (a row freed again at once included).
    const bool loading = FLoading;
    // The value found is remembered and put back at the end instead of plain false, so a load that
    // runs inside a larger one does not end the outer one's loading state.
    FLoading = true;
    // The numbers given to step are shown to the user as ErrorCode, so they tell which field of a
    // row failed. They should keep their meaning when steps are added.
    int step = FDescription == QLatin1String("Print Areas") ? 1 : 0;
    int type = -1;
    int table = -1;
    {
        // Fast adding covers only this inner block. It is over before UpdateBounds runs below,
        // which then works out the layer's bounds once for all objects.
        TFastAdd fast;
        try {
            TMapManager *m = Manager();
            if (m->OnProgress) {
                // The count costs a query of its own and is made only when someone listens to the
                // progress.
                const int total = dbMapUtil::MapSQLScalar(
                    QStringLiteral("SELECT Count(*) FROM Objects WHERE LayerID=%1").arg(GetID()), 0, {}, QString());
                Progress(nullptr, psStart, total);
            }
            int rows = 0;
            // One row made into an object, its values read in this order whatever the row's source.
            const auto make = [&](const auto &Row) {
                // The type and table of the row at hand are kept outside the lambda for the error
                // message. The table goes back to -1 for each row, so a failure before it is read
                // shows "(none)" and not the table of the row before.
                type = Row.Whole(ocObjectType);
                table = -1;
                step = 4;
                // A layer restricted to one type passes over the rows of other types without a
                // word; 0 means no restriction.
                if (FRestrictedObjectType != 0 && type != FRestrictedObjectType)
                    return;
                TMapObject *object = CreateRegisteredObject(this, type);
                step = 5;
                object->PointTableID = table = Row.Whole(ocPointTableID);
                step = 6;
                object->SetObjectID(Row.Whole(ocObjectID));
                step = 7;
                // Type 15 has no point rows. With NoPoints set, TMapObject::LoadFromFile returns
                // at once and does not look for them.
                object->NoPoints = type == 15;
                step = 8;
                object->Tag = Row.Whole(ocTag);
                step = 9;
                object->CreateDate = Row.Date(ocCreateDate);
                step = 10;
                object->ExpiryDate = Row.Date(ocExpiryDate);
                step = 11;
                object->UserID = Row.Whole(ocUserID);
                step = 12;
                // For these types ExtraID is taken in any case, so a null becomes 0. For the
                // others a null leaves the object's own starting value as it is.
                static const QSet<int> linked{3, 5, 6, 8, 9, 10, 14, 15};
                if (linked.contains(type) || !Row.IsNull(ocExtraID))
                    object->ExtraID = Row.Whole(ocExtraID);
                if (type == 10)
                    AttachSectionView(object, step);
                step = 19;
                Row.Style(object->FStyle);
                step = 20;
                Row.Bounds(object->FBoundRect);
                step = 21;
                // The setters above may have marked the object. It now counts as unchanged and as
                // not in memory, so its points are fetched when they are first needed.
                object->FFlags &= ~(ofModified | ofInMemory);
                step = 22;
                // Types 6 and 7 need a table with texts, 2 or 3. An object with another table is
                // freed again, and this has to come last because the steps before still use it.
                // The layer's loading state keeps the removal from counting as a change.
                if ((type == 6 || type == 7) && table != 2 && table != 3)
                    delete object;
                // Reported at rows 101, 202, 303 and so on, which keeps the calls few in a large
                // layer. Rows passed over for their type are not counted.
                if (m->OnProgress && ++rows % 101 == 0)
                    Progress(nullptr, psProgressing, rows);
            };
            step = 2;
            // The rows straight from their statement when they hold what the program writes; otherwise the
            // dataset reads them, with its conversions and its errors.
            std::vector<TStoredObject> stored;
            TObjectShape shape;
            if (ReadStoredObjects(GetID(), stored, shape)) {
                step = 3;
                for (const TStoredObject &row : stored)
                    make(TStoredObjectRow(shape, row));
            } else {
                auto q =
                    dbMapUtil::MapCreateQuery(QStringLiteral("SELECT * FROM Objects WHERE LayerID=%1").arg(GetID()));
                step = 3;
                // The columns are looked up at the first row and kept for the others.
                TFieldsByName fields(q.get());
                for (q->First(); !q->Eof(); q->Next())
                    make(TDataSetObjectRow(fields));
            }
        } catch (const std::exception &) {
            const QString none = QStringLiteral("(none)");
            AppHooks::ShowMessage(QStringLiteral("Mapping Data Base is Damaged. ErrorCode=%1\r\rLayer: ").arg(step) +
                                  FDescription + QStringLiteral("\r\rObject Type: ") +
                                  (type < 0 ? none : ObjectTypeToStr(type)) + QStringLiteral("\r\rPoint Table: ") +
                                  (table < 0 ? none : QString::number(table)) + QStringLiteral("\r\rSystem Message: ") +
                                  Message() +
                                  QStringLiteral("\r\rIt is recommended to restore mapping database from backup."));
        }
    }
    // From here on the layer is marked as in memory, whichever of the two readings supplied the
    // rows. The modified mark is cleared last, after UpdateBounds, so that loading alone never
    // leaves the layer to be saved.
    FLoading = loading;
    FFlags |= lfInMemory;
    UpdateBounds();
    FFlags &= ~lfModified;
}

void TMapObject::LoadFromFile()
{
    // Does nothing for an object whose points are already here, for one that has none by its type,
    // and for one without a layer or map.
    if ((FFlags & ofInMemory) || NoPoints || !FLayer || !GetMap())
        return;
    if (ObjectType == 8 && !FImage) {
        FImage = std::make_shared<TMapImage>();
        try {
            FImage->SetImageID(ExtraID);
        } catch (...) {
            MapGlobal::DebugOutput(AppHooks::ExceptionMessage(std::current_exception()));
        }
        // When no stored image was found, the ID is recorded all the same, so the object still
        // knows which image it belongs to. A failure in the look-up is only logged, and the points
        // are read as usual.
        if (FImage->ImageID <= 0)
            FImage->OverrideImageID(ExtraID);
        FImage->ObjectID = GetID();
        // Points that are already there are kept. Reading them again would add the stored ones
        // behind them.
        if (PointCount() > 0)
            return;
    }
    TWaitCursor wait;
    TFastAdd fast;
    TMap *map = GetMap();
    Progress(nullptr, psProgressing, ++map->ProgressCount);
    const TMapPointTable &definition = Manager()->FindTableID(PointTableID);
    if (PointTableID == 1) {
        // The buffer is kept from one object to the next (taken, so that a nested load makes its own).
        static std::vector<TPlainPoint> kept;
        std::vector<TPlainPoint> points;
        points.swap(kept);
        if (ReadPlainPoints(definition.TableName, FObjectID, points)) {
            // Appended as TMapPoint::Create appends while adding fast (the setters then only store), the list
            // given its room at once.
            FPoints->SetCapacity(FPoints->Count() + int(points.size()));
            bool pending = false;
            for (const TPlainPoint &p : points) {
                // The marker row of a part break, exactly as it is written; a real vertex never matches it.
                if (p.X == 999 && p.Y == 999 && p.Z == 0) {
                    // The break is remembered until the next vertex and set on that one, which
                    // undoes what the save did. A marker with no vertex behind it has no effect.
                    pending = true;
                    continue;
                }
                auto *point = new TMapPoint(p.X, p.Y, p.Z);
                Add(point);
                if (pending) {
                    point->SetFlags(pfBreak);
                    pending = false;
                }
            }
            // Gives the buffer back with its room, so the next object needs no new memory unless
            // it has more points. The old contents are dropped at the start of the next read.
            points.swap(kept);
            FFlags = (FFlags | ofInMemory) & ~ofModified;
            return;
        }
    }
    TovQuery rows;
    rows.SetDatabaseName(TMapManager::DatabaseName());
    rows.SetSQL(QStringLiteral("SELECT * FROM %1 WHERE ObjectID=:ObjectID ORDER BY PointID").arg(definition.TableName));
    rows.ParamByName(QStringLiteral("ObjectID")).SetValue(FObjectID);
    rows.Open();
    // The columns are found once; every row reads through them.
    const TField *fx = rows.FieldByName(QStringLiteral("X"));
    const TField *fy = rows.FieldByName(QStringLiteral("Y"));
    const TField *fz = rows.FieldByName(QStringLiteral("Z"));
    const bool text = PointTableID == 2 || PointTableID == 3;
    const bool var = PointTableID >= 4 && PointTableID <= 7;
    const int count = var ? PointTableFieldCount(PointTableID) : 0;
    const TField *ftext = text ? rows.FieldByName(QStringLiteral("Text")) : nullptr;
    // Only builds the exception; the callers throw it. It wraps whatever went wrong in a table
    // with values with the object, the table and the number of fields expected.
    const auto varFailure = [&](const QString &Why) {
        return EMapError(QStringLiteral("MapObject #%1 Load failure - %2, (PointTable #%3, %4 fields)")
                             .arg(FObjectID)
                             .arg(Why)
                             .arg(PointTableID)
                             .arg(count));
    };
    const TField *fdataset = nullptr;
    std::vector<const TField *> fvalues;
    if (var) {
        try {
            fdataset = rows.FieldByName(QStringLiteral("DatasetID"));
            for (int k = 0; k < count; ++k)
                fvalues.push_back(rows.FieldByName(QStringLiteral("Value%1").arg(k)));
        } catch (const std::exception &) {
            throw varFailure(Message());
        }
    }
    bool pending = false;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const double x = fx->AsFloat();
        const double y = fy->AsFloat();
        const double z = fz->AsFloat();
        // The marker row of a part break, exactly as it is written; a real vertex never matches all of it.
        if (x == 999 && y == 999 && z == 0 &&
            (text ? ftext->IsNull() : !var || (fdataset->IsNull() && (count == 0 || fvalues[0]->IsNull())))) {
            // Besides 999, 999, 0 the extra columns must be empty too: the text in tables 2 and 3,
            // the dataset and the first value in 4 to 7. A text point at that very place with an
            // empty but not null text is therefore read as a vertex. Table 1 has nothing more to
            // test.
            pending = true;
            continue;
        }
        TMapPoint *point = nullptr;
        switch (PointTableID) {
        case 1:
            point = TMapPoint::Create(this, x, y, z);
            break;
        case 2:
        case 3:
            point = TMapPointText::Create(this, x, y, z, ftext->AsString());
            break;
        case 4:
        case 5:
        case 6:
        case 7: {
            try {
                auto *point3 = TMapPointVar::Create(this, x, y, z, fdataset->AsInteger());
                for (int k = 0; k < count; ++k) {
                    const TField *value = fvalues[size_t(k)];
                    // A null stays an empty value instead of turning into 0, so it is written as
                    // null again by the next save.
                    point3->Values[k] = value->IsNull() ? QVariant() : QVariant(value->AsFloat());
                }
                point = point3;
            } catch (const std::exception &) {
                throw varFailure(Message());
            }
            break;
        }
        default:
            throw EMapError(QStringLiteral("MapObject #%1 Load failure - unknown PointTable #%2 for Point #%3")
                                .arg(FObjectID)
                                .arg(PointTableID)
                                .arg(rows.FieldByName(QStringLiteral("PointID"))->AsInteger()));
        }
        if (pending) {
            point->SetFlags(pfBreak);
            pending = false;
        }
    }
    rows.Close();
    FFlags = (FFlags | ofInMemory) & ~ofModified;
}

void TMapLayer::SetAllObjectsVisible(bool Visible)
{
    // Reaches only the objects the layer holds in memory and changes nothing but the visible flag
    // of each.
    for (TMapObject *object : *FObjects)
        object->SetFlags(Visible ? object->Flags() | ofVisible : object->Flags() & ~ofVisible);
}

// ---- Locks ---------------------------------------------------------------------------------------------------

void TMapLayer::ForceReleaseLock()
{
    TMapManager *m = Manager();
    // Returns without a message when the user is no administrator. Someone with unsaved changes of
    // their own in the layer gets an exception instead, since clearing the lock would leave those
    // changes without it.
    if (!m->UserIsAdmin)
        return;
    if (m->UserID != 0 && (FFlags & lfModified))
        throw Exception(QStringLiteral("You have the layer locked!  Save or Revert changes to unlock."));
    dbMapUtil::MapSQLExec(
        QStringLiteral("UPDATE Layers SET LockedByID=NULL, LockDateTime=NULL WHERE LayerID=%1").arg(GetID()),
        {spMapNoClientID});
}

void TMapLayer::GetLockInfo(TMapLockInfo &Info)
{
    Info = TMapLockInfo();
    TMapManager *m = Manager();
    if (m->UserID == 0)
        return;
    // Unsaved changes here mean that this user holds the lock, so the answer comes without a query
    // and with the present time. In the other cases the stored columns decide; a null holder reads
    // as 0, which is also the result when no user is signed in or the row is missing.
    if (FFlags & lfModified) {
        Info.UserID = m->UserID;
        Info.LockDateTime = m->GetNow();
        return;
    }
    auto q = dbMapUtil::MapCreateQuery(
        QStringLiteral("SELECT LockedByID,LockDateTime FROM Layers WHERE LayerID=%1").arg(GetID()), {spMapNoClientID});
    if (q->IsEmpty())
        return;
    Info.UserID = q->Field(0)->AsInteger();
    Info.LockDateTime = DateOrZero(q->Field(1));
}

void TMapManager::ClearLayerLocks(int ForUserID)
{
    // An ID of 0 or less clears the locks of all users; a positive one only those held by that
    // user.
    QString sql = QStringLiteral("UPDATE Layers SET LockedByID = NULL, LockDateTime = NULL");
    // The holder's column: Layers has no UserID.
    if (ForUserID > 0)
        sql += QStringLiteral(" WHERE (LockedByID = %1)").arg(ForUserID);
    dbMapUtil::MapSQLExecNoError(sql, {spMapNoClientID});
}

// ---- Change tracking -----------------------------------------------------------------------------------------

namespace {

QString CheckpointWarning()
{
    // Leaves two places to fill, the checkpoint's time and the present one. The callers format the
    // times themselves, with milliseconds or without.
    return QStringLiteral("Error! Last checkpoint is in the future! (%1 .. today is %2) \r\nIt is recommended that you "
                          "make no further changes until the problem is fixed.");
}

QString CheckpointTime(TDateTime Value)
{
    return SysUtils::FormatDateTime(QStringLiteral("d/m/yyyy hh:nn:ss.zzz"), Value);
}

// Times are counted in days, so a second is one part in 86400 and a minute one in 1440.
constexpr TDateTime OneSecond = 1.0 / 86400;
constexpr TDateTime OneMinute = 1.0 / 1440;

} // namespace

int TMap::CreateCheckpoint(const QString &Description, TDateTime Date)
{
    TMapManager *m = Manager();
    if (m->GetNow() < Date)
        throw Exception(QStringLiteral("You cannot create a checkpoint in the future!"));
    const int id = m->GetNextID(QString());
    try {
        TovQuery q;
        q.SetDatabaseName(TMapManager::DatabaseName());
        q.SetSQL(QStringLiteral("INSERT INTO Checkpoints (ClientID, MapID, CheckpointID, Description, CheckpointDate, "
                                "ValidatedByID) VALUES (:ClientID, :MapID, :CheckpointID, :Description, "
                                ":CheckpointDate, :ValidatedByID)"));
        q.ParamByName(QStringLiteral("ClientID")).SetValue(TMapManager::ClientID());
        q.ParamByName(QStringLiteral("MapID")).SetValue(GetID());
        q.ParamByName(QStringLiteral("CheckpointID")).SetValue(id);
        q.ParamByName(QStringLiteral("Description")).SetValue(Description);
        q.ParamByName(QStringLiteral("CheckpointDate")).SetValue(Date);
        q.ParamByName(QStringLiteral("ValidatedByID")).SetValue(m->UserID);
        q.ExecSQL();
    } catch (...) {
        TMapManager::HandleDBException(std::current_exception(), nullptr, QStringLiteral("CreateCheckpoint"));
    }
    // The remembered date is refreshed at once, so the change tracking compares objects with the
    // new checkpoint from the next edit on.
    UpdateLastCheckpointDate();
    return id;
}

TDateTime TMap::GetLastCheckpointDate()
{
    // -1 means that the table has not been asked yet. A map without checkpoints is remembered as
    // -2, so the query is not made again each time.
    if (LastCheckpointDate == -1)
        UpdateLastCheckpointDate();
    return LastCheckpointDate;
}

TDateTime TMap::UpdateLastCheckpointDate()
{
    TMapManager *m = Manager();
    const TDateTime now = m->GetNow();
    const double last = dbMapUtil::MapSQLScalarFloat(
        QStringLiteral("SELECT Max(CheckpointDate) AS LastDate FROM Checkpoints WHERE MapID=%1").arg(GetID()), 0,
        {spMapNoClientID});
    LastCheckpointDate = last == 0 ? -2 : last;
    // A checkpoint up to a minute ahead is let pass, which allows for clocks that differ a little
    // between machines.
    if (LastCheckpointDate > 0 && LastCheckpointDate > now + OneMinute)
        m->RaiseErrorOnce(CheckpointWarning().arg(CheckpointTime(LastCheckpointDate), CheckpointTime(now)));
    return LastCheckpointDate;
}

// Called before an object changes, to keep its state as of the last checkpoint. The copy gets a
// new ID and an expiry date, while the object keeps its ID and starts a new life with a fresh
// CreateDate. Null means that no copy was made.
TMapObject *TMapObject::HandleTrackChanges(TDateTime Time)
{
    TMapManager *m = Manager();
    // Tracking is set while a copy is being made, so changes made by the copying itself do not
    // start another copy. Objects added in bulk or in layers without change tracking are left
    // alone.
    if (m->FastAdd() || m->Tracking || !FLayer || !(FLayer->Flags() & lfTrackChanges) || !FLayer->Group() ||
        !FLayer->Group()->Map())
        return nullptr;
    TMap *map = FLayer->Group()->Map();
    const TDateTime last = map->GetLastCheckpointDate();
    const TDateTime now = m->GetNow();
    if (now < last)
        m->RaiseErrorOnce(CheckpointWarning().arg(SysUtils::DateTimeToStr(last), SysUtils::DateTimeToStr(now)) +
                          QStringLiteral(" (b)"));
    // An object made since the last checkpoint has no older state to keep. With the checkpoint at
    // 45000, one created at 45010 is changed in place, while one from 44990 is copied. Without a
    // checkpoint last is -2, so a dated object is not copied.
    if (CreateDate > 0 && CreateDate >= last)
        return nullptr;
    m->Tracking = true;
    TMapObject *copy = nullptr;
    try {
        const TDateTime t = m->GetNow();
        // With -2 the copy ends one second before the new CreateDate. For a change at time t the
        // copy is current up to t minus a second and the object from t on, so IsCurrent does not
        // show both at once.
        const TDateTime until = Time == -2 ? t - OneSecond : Time;
        copy = CopyToLayer(FLayer);
        if (copy) {
            copy->FObjectID = m->NextObjectID();
            copy->ExpiryDate = until;
            copy->SetFlags(copy->FFlags | ofModified);
        }
        CreateDate = t;
    } catch (...) {
        // Without this a failed copy would switch off the tracking for all later changes.
        m->Tracking = false;
        throw;
    }
    m->Tracking = false;
    return copy;
}

bool TMapObject::IsCurrent(TDateTime Time) const
{
    // In a layer with change tracking both ends count as inside: an object is current at its
    // CreateDate and still at its ExpiryDate. A date of 0 sets no limit on that side, and layers
    // without tracking show everything.
    if (!FLayer || !(FLayer->Flags() & lfTrackChanges))
        return true;
    if (CreateDate > 0 && CreateDate > Time)
        return false;
    if (ExpiryDate > 0)
        return Time <= ExpiryDate;
    return true;
}

// ---- Look-ups over the loaded maps ---------------------------------------------------------------------------

bool TMapManager::EnumAllObjects(const TEnumObjectsCallback &Callback, void *Value)
{
    // Goes through the objects the maps hold in memory and loads none. True means that the
    // callback asked to stop. The callback must not add or delete objects, as the lists are being
    // walked; DeleteImageID collects its objects first for that reason.
    bool stop = false;
    for (TMap *map : *FMaps)
        for (TMapLayerGroup *group : map->Groups())
            for (TMapLayer *layer : group->Layers())
                for (TMapObject *object : layer->Objects()) {
                    Callback(object, Value, stop);
                    if (stop)
                        return true;
                }
    return false;
}

TMapLayer *TMapManager::FindLayer(const QString &Name) const
{
    for (TMap *map : *FMaps)
        if (TMapLayer *layer = map->FindLayer(Name))
            return layer;
    return nullptr;
}

TMapLayer *TMapManager::FindLayerID(int ID) const
{
    for (TMap *map : *FMaps)
        if (TMapLayer *layer = map->FindLayerID(ID))
            return layer;
    return nullptr;
}

TMapLayerGroup *TMapManager::FindLayerGroup(const QString &Name) const
{
    for (TMap *map : *FMaps)
        if (TMapLayerGroup *group = map->FindLayerGroup(Name))
            return group;
    return nullptr;
}

TMapLayerGroup *TMapManager::FindLayerGroupID(int ID) const
{
    for (TMap *map : *FMaps)
        if (TMapLayerGroup *group = map->FindLayerGroupID(ID))
            return group;
    return nullptr;
}

TMapLegend *TMapManager::FindLegendID(int ID) const
{
    // -1 stands for no legend and is not looked up. The pointer returned stays owned by the list.
    if (ID == -1)
        return nullptr;
    for (const auto &legend : Legends)
        if (legend->LegendID == ID)
            return legend.get();
    return nullptr;
}

TMapImage *TMapManager::FindImageID(int ID) const
{
    for (TMapImage *image : Images)
        if (image->ImageID == ID)
            return image;
    return nullptr;
}

TMapObject *TMapManager::FindObjectWithImageID(int ID)
{
    TMapObject *found = nullptr;
    // The callback does not ask to stop, so when several objects show the image, the last one in
    // the order of the maps is returned.
    EnumAllObjects(
        [ID, &found](TMapObject *Object, void *, bool &) {
            if (Object->ObjectType == 8 && Object->ExtraID == ID)
                found = Object;
        },
        nullptr);
    return found;
}

int TMapManager::FindDatasetID(const QString &Name)
{
    // The one name known here is matched in any letter case; another name raises an exception
    // instead of returning a number.
    if (Name.compare(QLatin1String("microtrak"), Qt::CaseInsensitive) == 0)
        return 4;
    throw Exception(QStringLiteral("Unsupported Dataset \"") + Name + QStringLiteral("\"!"));
}

TMapLayerGroup *TMapManager::ForceLoadLayerGroupID(int ID)
{
    // A group in memory is returned as it is. Otherwise its map is found from the table and
    // loaded; -1 from the query means that no such group is stored, which gives null.
    if (TMapLayerGroup *group = FindLayerGroupID(ID))
        return group;
    const int map =
        dbMapUtil::MapSQLScalar(QStringLiteral("SELECT MapID FROM LayerGroups WHERE LayerGroupID=%1").arg(ID), -1,
                                {spMapNoClientID}, QString());
    if (map == -1)
        return nullptr;
    TMap *loaded = LoadMapID(map);
    return loaded ? loaded->FindLayerGroupID(ID) : nullptr;
}

TMapLayer *TMapManager::ForceLoadLayerID(int ID)
{
    TMapLayer *layer = FindLayerID(ID);
    if (!layer) {
        const int group =
            dbMapUtil::MapSQLScalar(QStringLiteral("SELECT LayerGroupID FROM Layers WHERE LayerID=%1").arg(ID), -1,
                                    {spMapNoClientID}, QString());
        if (group == -1)
            return nullptr;
        // Loading the group brings in its map with all layer headers, so the layer can be found in
        // it afterwards. A stored layer whose group could not be loaded gives null.
        TMapLayerGroup *loaded = ForceLoadLayerGroupID(group);
        layer = loaded ? loaded->FindLayerID(ID) : nullptr;
    }
    // Done for a layer that was already here too, since it may be known by its header alone.
    // ForceLoadObjectID depends on it: the object it looks up exists only once the layer's objects
    // are read.
    if (layer)
        layer->ForceLoad();
    return layer;
}

TMapObject *TMapManager::ForceLoadObjectID(int ID)
{
    TMapObject *object = FindObjectID(ID);
    if (!object) {
        const int layer = dbMapUtil::MapSQLScalar(
            QStringLiteral("SELECT LayerID FROM Objects WHERE ObjectID=%1").arg(ID), -1, {spMapNoClientID}, QString());
        if (layer == -1)
            return nullptr;
        TMapLayer *loaded = ForceLoadLayerID(layer);
        object = loaded ? loaded->FindObjectID(ID) : nullptr;
    }
    // The object is at hand from its layer's rows, but its points may not be, so they are asked
    // for before it is returned.
    if (object)
        object->ForceLoad();
    return object;
}

void TMapManager::SaveMapsToFile()
{
    TWaitCursor wait;
    // Each map is saved in a transaction of its own and reports its own failure, so trouble with
    // one does not keep the others from being saved.
    for (int i = 0; i < FMaps->Count(); ++i)
        FMaps->GetMap(i)->SaveToFile();
}

// ---- Stored images -------------------------------------------------------------------------------------------

QImage TMapManager::LoadImageID(int ID)
{
    TWaitCursor wait;
    try {
        TMapImage image;
        image.SetImageID(ID);
        // An ID that is not stored is only logged. The caller gets an empty image then, as for any
        // exception raised on the way, and has to test for it.
        if (image.ImageID != ID)
            MapGlobal::DebugOutput(QStringLiteral("ImageID %1 not found in Images database").arg(ID));
        if (!image.Loaded)
            return {};
        if (OnProgress && !image.ImageInMemo)
            OnProgress(nullptr, psMessage, 0, QStringLiteral(" Loading ") + image.ImagePath);
        return image.GetBitmap();
    } catch (const std::exception &) {
        return {};
    }
}

void TMapManager::DeleteImageID(int ID, bool DeleteFile)
{
    TWaitCursor wait;
    // The path is stored in the image's row, so the file must be dealt with before that row is
    // deleted below.
    if (DeleteFile) {
        try {
            auto q = dbMapUtil::MapCreateQuery(QStringLiteral("SELECT ImagePath FROM Images WHERE ImageID=%1").arg(ID),
                                               {spMapNoClientID});
            if (!q->IsEmpty() && !q->Field(0)->AsString().isEmpty())
                QFile::remove(q->Field(0)->AsString());
        } catch (const std::exception &) {
            // The rows go even when the file cannot.
        }
    }
    dbMapUtil::MapSQLDelete(QStringLiteral("Images"), QStringLiteral("ImageID=%1").arg(ID));
    dbMapUtil::MapSQLDelete(QStringLiteral("ImageDigitise"), QStringLiteral("ImageID=%1").arg(ID));
    // Each Image object of the image goes with its point rows, as any stored object does.
    QList<int> stored;
    {
        auto q = dbMapUtil::MapCreateQuery(
            QStringLiteral("SELECT ObjectID FROM Objects WHERE ObjectType=8 AND ExtraID=%1").arg(ID),
            {spMapNoClientID});
        for (q->First(); !q->Eof(); q->Next())
            stored << q->Field(0)->AsInteger();
    }
    for (const int object : std::as_const(stored))
        DeleteStoredObject(object);
    // The stored rows are gone by now; what is left are the objects in memory. They are collected
    // first and deleted afterwards, since deleting one takes it out of the lists that
    // EnumAllObjects is walking.
    std::vector<TMapObject *> loaded;
    EnumAllObjects(
        [ID, &loaded](TMapObject *Object, void *, bool &) {
            if (Object->ObjectType == 8 && Object->ExtraID == ID)
                loaded.push_back(Object);
        },
        nullptr);
    for (TMapObject *object : loaded) {
        // The object lets go of the image before it is deleted, so nothing that runs during its
        // removal finds the ID of an image that is no longer stored.
        object->ExtraID = -1;
        object->FImage.reset();
        delete object;
    }
}
