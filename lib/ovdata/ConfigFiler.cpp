/*
 * Reads and writes named settings for six numbered locations, kept either as records of a Config
 * table or as registry values. Reads of a setting's main value end in ReadValue1, which resolves
 * locations 5 and 6 and then asks the table cache, a query or the registry. Writes go through
 * WriteValue1 and EditOrAppend, then post, then NoteOwnWrite, in that order. All calls share one
 * State, so user name, mode and database names must be set before the first access to a location.
 */
#include "lib/ovdata/ConfigFiler.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DataVersion.h"
#include "platform/registry/RegistryStore.h"
#include "platform/rtl/Classes.h"

#include <QHash>

#include <array>
#include <memory>

namespace ConfigFiler {
namespace {

const QString kNotSet = QStringLiteral("ConfigFiler: DatabaseName not set");
const QString kNoDatabase = QStringLiteral("ConfigFiler: GetConfigDatabase returned nil");
const QString kUnsupported = QStringLiteral("Unsupported config location");

// Table mode keeps each database's Config rows in memory for the reads and writes of every location on it: one
// table dataset in the Domain index's order, and Value1 of the first record of each domain (and of each user and
// domain) in that order, as the filter and locate of a location's read find it (records of one user and domain
// come in the same order in either index). The rows are read again only when the file's version says something
// changed since: another program committed, or this process wrote other than through this table.
struct TRowRef {
    // Value1 as text, so a plain read is answered without moving the table's cursor.
    QString Value1;
    // Where EditOrAppend goes to edit the record. NoteOwnWrite also compares it, to tell whether
    // the posted record is the one indexed here or a later duplicate.
    TBookmark Row = 0;
};

struct TTableCache {
    std::unique_ptr<TovTable> Table;
    bool Trusted = false;  // read outside a transaction, and the version it was read at
    TDataVersion Version;
    // Holds two kinds of key side by side, from DomainKey and from UserDomainKey. Their first
    // characters keep them apart.
    QHash<QString, TRowRef> Rows;
};

// Process-wide state of the store: one set, kept without locks (GUI thread only).
struct TState {
    // Empty means that locations 1 and 2 are not restricted to a user; see UsesUser.
    QString UserName;
    // Decides whether location 4 may be written, and what location 5 stands for.
    bool Administrator = false;
    TConfigMode Mode = cmTables;
    // Holds a database name, or in registry mode the key path without its root.
    std::array<QString, 7> DatabaseNames;  // index = location; 0 unused
    // One flag for all locations: each SetConfigDatabase call sets it anew from the name it is
    // given.
    bool RegistryMode = true;
    QString SessionName;
    // Created on demand by GetConfigQuery and owned here; callers get plain pointers and must not
    // delete them.
    std::array<std::unique_ptr<TDBDataSet>, 7> Datasets;
    // True only while a location 6 record is being filled and posted; OnPostStub reads it to
    // choose the client stamp.
    bool Location6Write = false;
    // Locations on the same database share one entry, whatever the letter case of the name.
    QHash<QString, std::shared_ptr<TTableCache>> Tables;  // by database name in lower case
};

// The static is built on the first call, so the state is ready even if another static object's
// constructor asks for a setting.
TState &State()
{
    static TState state;
    return state;
}

// Tells whether records are kept per user: locations 1 and 2, and only once a user name is set.
bool UsesUser(TConfigLocation loc)
{
    return (loc == 1 || loc == 2) && !State().UserName.isEmpty();
}

// Locations whose records belong to one client. For these, GetConfigQuery turns on the dataset's
// filter by ID, and OnPostStub then stamps the ID on posting.
bool NeedsClientFilter(TConfigLocation loc)
{
    return loc == 1 || loc == 3 || loc == 6;
}

// Must run before a location is used as an index: the state arrays have seven elements, of which 0
// stands for no location.
void CheckLocation(TConfigLocation loc)
{
    if (loc < 1 || loc > 6)
        throw EConfigLocationNotSupported(kUnsupported);
}

// Query mode's user restriction, appended after the domain condition. A missing user is matched
// both as null and as empty text, since SetFieldText stores an empty name as null while other
// records may hold an empty string.
QString UserCondition(TConfigLocation loc)
{
    if (UsesUser(loc))
        return QStringLiteral(" AND [UserName] =") + SysUtils::QuotedStr(State().UserName);
    return QStringLiteral(" AND (([UserName] IS NULL) OR ([UserName] = ''))");
}

// The table filter for a location. With user Ann and domain Grid, location 2 gives (Domain =
// 'Grid') AND (UserName = 'Ann'), while location 3 gives only the domain part.
QString TableFilter(TConfigLocation loc, const QString &domain)
{
    QString filter = QStringLiteral("(Domain = ") + SysUtils::QuotedStr(domain) + QLatin1Char(')');
    if (UsesUser(loc))
        filter += QStringLiteral(" AND (UserName = ") + SysUtils::QuotedStr(State().UserName) + QLatin1Char(')');
    return filter;
}

// Text folded for comparing without regard to case; ASCII text (every setting's domain) folds by its letters.
void AppendFolded(QString &out, const QString &text)
{
    // A single character outside ASCII sends the whole text through Unicode folding; nothing has
    // been appended by then, so no part is added twice.
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            out += text.toCaseFolded();
            return;
        }
    // Only the part just appended is folded, in place, which leaves what the key already held
    // unchanged. 'A' to 'Z' move up by 32, so "GridWidth" becomes "gridwidth".
    const qsizetype start = out.size();
    out += text;
    for (QChar *c = out.data() + start, *end = out.data() + out.size(); c != end; ++c)
        if (c->unicode() >= 'A' && c->unicode() <= 'Z')
            *c = QChar(c->unicode() + ('a' - 'A'));
}

// Keys of the table cache: text compares without regard to case, as the filter and locate of a read do.
QString DomainKey(const QString &domain)
{
    QString key;
    key.reserve(domain.size() + 1);
    // The leading character 1 keeps this key apart from a UserDomainKey with an empty user, which
    // starts with character 0. Without it the two kinds could be mistaken for each other in the
    // one hash.
    key += QChar(1);
    AppendFolded(key, domain);
    return key;
}

// User and domain are joined by character 0, so that user "ab" with domain "c" and user "a" with
// domain "bc" give different keys.
QString UserDomainKey(const QString &user, const QString &domain)
{
    QString key;
    key.reserve(user.size() + domain.size() + 1);
    AppendFolded(key, user);
    key += QChar(0);
    AppendFolded(key, domain);
    return key;
}

// The key a location's lookup needs. It takes the user name at the time of the call, so a change
// of user needs no rebuilding of the cache, which holds the keys of every user.
QString KeyFor(TConfigLocation loc, const QString &domain)
{
    return UsesUser(loc) ? UserDomainKey(State().UserName, domain) : DomainKey(domain);
}

// Drops the shared tables with their rows, which ends the life of any pointer TableOf has
// returned. The next access builds them again.
void ForgetTables()
{
    State().Tables.clear();
}

void OnPostStub(TDataSet *dataSet);

// The database's shared table, open, unfiltered and read again when the file changed since it was read; for a
// write, by the file's version as it is now rather than as this pass of the event loop first read it.
TTableCache &FreshTable(TTableCache &c, bool ForWrite)
{
    TovTable *t = c.Table.get();
    // The index must cover every record of the table, so a filter left on it is removed before
    // anything is read.
    if (t->Active() && t->Filtered())
        t->SetFiltered(false);
    // The version is taken before the rows are read. A change made during the reading then leaves
    // the stored version behind the file's, and the next call reads again instead of missing it.
    const TDataVersion now =
        ForWrite ? DataVersion::Fresh(*t->OpenDatabase()) : DataVersion::Of(*t->OpenDatabase());
    if (c.Trusted && t->Active() && now.SameData(c.Version))
        return c;
    // Trust is withdrawn before the reload, so an exception in Refresh or Open cannot leave a
    // half-filled cache that later calls would use.
    c.Trusted = false;
    c.Rows.clear();
    if (t->Active())
        t->Refresh();
    else
        t->Open();
    TField *domain = t->FieldByName(QStringLiteral("Domain"));
    TField *user = t->FieldByName(QStringLiteral("UserName"));
    TField *value1 = t->FieldByName(QStringLiteral("Value1"));
    // Each record can add two keys, one by domain and one by user and domain.
    c.Rows.reserve(2 * t->RecordCount());
    for (t->First(); !t->Eof(); t->Next()) {
        const TRowRef ref{value1->AsString(), t->GetBookmark()};
        const QString d = domain->AsString();
        // The first record in index order wins and later duplicates are passed over. If Ann and
        // Bob both have a Grid record and Ann's comes first, the plain Grid key refers to Ann's,
        // while each user's own key refers to that user's record.
        for (const QString &key : {DomainKey(d), UserDomainKey(user->AsString(), d)})
            if (!c.Rows.contains(key))
                c.Rows.insert(key, ref);
    }
    c.Version = now;
    // Rows read inside a transaction may be rolled back: they serve this call only.
    c.Trusted = !now.InTransaction;
    return c;
}

// After this process posted a record through the shared table: the record goes into the cache, which stays
// trusted when nothing else changed the file meanwhile.
void NoteOwnWrite(TTableCache &c)
{
    // An untrusted cache is read again on the next access anyway, so there is nothing worth
    // updating.
    if (!c.Trusted)
        return;
    TovTable *t = c.Table.get();
    const TDataVersion now = DataVersion::Of(*t->OpenDatabase());
    // Another connection or a changed file version means the rows may hold more changes than our
    // own, and an open transaction may still roll our record back. In each case the whole cache is
    // given up rather than patched.
    if (now.InTransaction || now.Connection != c.Version.Connection || now.FileVersion != c.Version.FileVersion) {
        c.Trusted = false;
        return;
    }
    const QString d = t->FieldByName(QStringLiteral("Domain"))->AsString();
    const TRowRef ref{t->FieldByName(QStringLiteral("Value1"))->AsString(), t->GetBookmark()};
    // Three cases for each key: a missing one is added, one that refers to the posted record gets
    // the new text, and one that refers to another record stays. So a duplicate added behind an
    // existing record does not change what a read returns.
    for (const QString &key : {DomainKey(d), UserDomainKey(t->FieldByName(QStringLiteral("UserName"))->AsString(), d)}) {
        const auto it = c.Rows.find(key);
        if (it == c.Rows.end())
            c.Rows.insert(key, ref);
        else if (it->Row == ref.Row)
            it->Value1 = ref.Value1;
    }
    // Taking over the new version lets the next FreshTable accept the patched rows without reading
    // the table again.
    c.Version = now;
}

// The location's table is re-read on each open, so that records written through other datasets (or by other
// programs) are seen.
void OpenTableOn(TDBDataSet *ds, TConfigLocation loc, const QString &domain)
{
    // The filter is set before the table is refreshed or opened, so the cursor starts on this
    // domain's records and not on those of the previous call.
    ds->SetFilter(TableFilter(loc, domain));
    // Text in the database compares without regard to case, and so does the locate that follows.
    ds->SetFilterOptions({foCaseInsensitive});
    ds->SetFiltered(true);
    if (ds->Active())
        ds->Refresh();
    else
        ds->Open();
}

const QString kAccessError =
    QStringLiteral("ConfigFiler.LocalOpenConfig() : Unable to access configuration information - ");

// Table mode: the rows of the location's database, fresh; nullptr in query mode.
TTableCache *TableOf(TConfigLocation loc, const QString &domain, bool ForWrite = false)
{
    // An empty domain is refused before any dataset is touched, for reads and writes alike.
    if (domain.isEmpty())
        throw Exception(QStringLiteral("No domain supplied for ConfigFiler"));
    // Called outside the try block, so a location without a database name is reported in its own
    // words, without the access error prefix.
    TDBDataSet *ds = GetConfigQuery(loc);
    if (!dynamic_cast<TovTable *>(ds))
        return nullptr;
    // Keyed by database and not by location: locations 3 and 6, which SetConfigDatabase gives the
    // same name, use the same table and rows.
    std::shared_ptr<TTableCache> &slot = State().Tables[ds->DatabaseName().toLower()];
    if (!slot) {
        slot = std::make_shared<TTableCache>();
        slot->Table = std::make_unique<TovTable>();
        slot->Table->SetDatabaseName(ds->DatabaseName());
        slot->Table->SetTableName(QStringLiteral("Config"));
        slot->Table->SetIndexName(QStringLiteral("Domain"));
        // The shared table needs the same handler as the per-location datasets, because
        // EditOrAppend and AddConfigRecord post through it.
        slot->Table->BeforePost = OnPostStub;
    }
    try {
        return &FreshTable(*slot, ForWrite);
    } catch (const Exception &e) {
        throw Exception(kAccessError + e.Message());
    }
}

TovDataSetProperties *Properties(TDBDataSet *ds)
{
    return dynamic_cast<TovDataSetProperties *>(ds);
}

// Stamps the client ID of the dataset's database into records posted through the store's datasets.
void OnPostStub(TDataSet *dataSet)
{
    auto *ds = dynamic_cast<TDBDataSet *>(dataSet);
    if (!ds)
        return;
    auto *db = dynamic_cast<TovDatabase *>(ds->Database());
    // A shared setting is the settings of every client, whether or not the database filters by client: readers
    // look for it under -2.
    if (State().Location6Write) {
        const QString name = db && !db->FilterIDFieldName().isEmpty() ? db->FilterIDFieldName() : QStringLiteral("ClientID");
        if (TField *field = ds->FindField(name))
            field->SetAsInteger(-2);
        return;
    }
    // Outside shared writes, the stamp is applied only when the dataset filters by ID and its
    // database has the filter active. Otherwise the record keeps whatever client value it has.
    TovDataSetProperties *props = Properties(ds);
    if (!props || !props->FilterByID())
        return;
    if (!db || !db->FilterIDActive())
        return;
    if (TField *field = ds->FindField(db->FilterIDFieldName()))
        field->SetAsInteger(db->FilterID());
}

// The database behind a location's dataset.
TDatabase *ConfigDatabase(TConfigLocation loc)
{
    // GetConfigQuery creates the dataset if needed, and closes it if it is a query, so a caller
    // must not be in the middle of reading that query.
    TDBDataSet *ds = GetConfigQuery(loc);
    TDatabase *db = nullptr;
    if (dynamic_cast<TovQuery *>(ds)) {
        db = ds->Database();
    } else if (dynamic_cast<TovTable *>(ds)) {
        db = ds->Database();
        if (db && !dynamic_cast<TovDatabase *>(db))
            throw Exception(QStringLiteral("Invalid class typecast"));
    } else {
        throw Exception(QStringLiteral("ConfigFiler: Unknown Config Dataset"));
    }
    // A dataset may not be attached to its database yet; the session then looks it up by name.
    if (!db)
        db = Session().FindDatabase(ds->DatabaseName());
    if (!db)
        throw Exception(kNoDatabase);
    return db;
}

// Opens the location's dataset on the domain; found tells whether the domain's record is there.
TDBDataSet *LocalOpenConfig(TConfigLocation loc, const QString &domain, bool &found)
{
    if (domain.isEmpty())
        throw Exception(QStringLiteral("No domain supplied for ConfigFiler"));
    TDBDataSet *ds = GetConfigQuery(loc);
    try {
        if (auto *query = dynamic_cast<TovQuery *>(ds)) {
            QString sql = QStringLiteral("SELECT * FROM Config WHERE [Domain]=") + SysUtils::QuotedStr(domain) +
                          UserCondition(loc);
            // Shared settings lie under client -2, so the filter by the current client is switched
            // off and -2 is asked for in the statement itself. GetConfigQuery switches the filter
            // on again at the next call.
            if (loc == 6) {
                query->SetFilterByID(false);
                sql += QStringLiteral("\nAND ClientID=") + QStringLiteral("-2");
            }
            query->SetSQL(sql);
            query->Open();
            found = !query->IsEmpty();
        } else {
            OpenTableOn(ds, loc, domain);
            // The locate leaves the cursor on the record that EditOrAppend or a reader goes on to
            // use, so found and the dataset's position belong together.
            if (UsesUser(loc))
                found = ds->Locate(QStringLiteral("UserName;Domain"), QVariantList{State().UserName, domain},
                                   {loCaseInsensitive});
            else
                found = ds->Locate(QStringLiteral("Domain"), QVariant(domain), {loCaseInsensitive});
        }
    } catch (const Exception &e) {
        throw Exception(kAccessError + e.Message());
    }
    return ds;
}

// Chosen by the location alone: location 1 uses the current user's root, all others the machine's.
HKEY RootOf(TConfigLocation loc)
{
    return loc == 1 ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

QString RegistryKeyPath(TConfigLocation loc)
{
    const QString &path = State().DatabaseNames[loc];
    if (path.isEmpty())
        throw Exception(kNotSet);
    return path;
}

QString ReadValue1(TConfigLocation loc, const QString &domain, bool &found);

QString ReadLocation6(const QString &domain, bool &found)
{
    // Location 6 depends on a database's client filter, which the registry does not have.
    if (State().RegistryMode)
        throw Exception(kNoDatabase);
    auto *db = dynamic_cast<TovDatabase *>(ConfigDatabase(3));
    // A database without a client filter cannot hold shared settings apart, so the read is the
    // same as one of location 3.
    if (!db)
        return ReadValue1(3, domain, found);
    // The filter ID belongs to the database object, which other datasets use too. It is set to -2
    // for this one read and put back on both the normal and the exceptional way out; otherwise
    // later reads would look under the shared client.
    const int saved = db->FilterID();
    db->SetFilterID(-2);
    try {
        const QString value = ReadValue1(3, domain, found);
        db->SetFilterID(saved);
        return value;
    } catch (...) {
        db->SetFilterID(saved);
        throw;
    }
}

// Reads one setting. Found is kept apart from the text because a record may exist with an empty
// value, and location 5 has to tell that from no record at all.
QString ReadValue1(TConfigLocation loc, const QString &domain, bool &found)
{
    CheckLocation(loc);
    found = false;
    if (loc == 6)
        return ReadLocation6(domain, found);
    // Location 5 is a search order, not a store. An administrator reads location 4 directly;
    // anyone else reads location 2 first and location 4 only if 2 has no record. A record in 2
    // with an empty value therefore still hides the one in 4.
    if (loc == 5) {
        if (State().Administrator)
            return ReadValue1(4, domain, found);
        const QString value = ReadValue1(2, domain, found);
        return found ? value : ReadValue1(4, domain, found);
    }
    if (!State().RegistryMode) {
        // In query mode TableOf returns null and the read goes on to LocalOpenConfig below.
        if (const TTableCache *table = TableOf(loc, domain)) {
            const auto it = table->Rows.constFind(KeyFor(loc, domain));
            found = it != table->Rows.constEnd();
            return found ? it->Value1 : QString();
        }
        TDBDataSet *ds = LocalOpenConfig(loc, domain, found);
        return found ? ds->FieldByName(QStringLiteral("Value1"))->AsString() : QString();
    }
    const QString key = RegistryKeyPath(loc);
    TRegistryStore *store = TRegistryStore::Root(RootOf(loc));
    if (!store)
        return QString();
    const auto value = store->ReadValue(key, domain);
    if (!value)
        return QString();
    // A value that is not text still counts as found but reads as empty, so the callers with a
    // default fall back to it.
    found = true;
    return value->Type == REG_SZ || value->Type == REG_EXPAND_SZ ? value->ToString() : QString();
}

QString ReadValue1(TConfigLocation loc, const QString &domain)
{
    bool found = false;
    return ReadValue1(loc, domain, found);
}

// Empty text is stored as null. This is what lets UserCondition find records without a user, and
// why an empty setting reads like a missing one.
void SetFieldText(TDBDataSet *ds, const QString &field, const QString &value)
{
    TField *f = ds->FieldByName(field);
    if (value.isEmpty())
        f->Clear();
    else
        f->SetAsString(value);
}

// The domain's record in edit mode: found and edited, or appended for the domain and the location's user scope.
void NoteOwnWrite(TConfigLocation loc)
{
    // In query mode this also closes the location's query, and there is normally no cache entry to
    // update. The database name, not the location, finds the entry.
    TDBDataSet *ds = GetConfigQuery(loc);
    if (const auto it = State().Tables.constFind(ds->DatabaseName().toLower()); it != State().Tables.constEnd())
        NoteOwnWrite(**it);
}

// Returns the dataset already in edit or insert state; the caller fills the fields and must post
// or cancel. In table mode this is the shared table, positioned through the cached bookmark; in
// query mode it is the location's own query.
TDBDataSet *EditOrAppend(TConfigLocation loc, const QString &domain)
{
    bool found = false;
    TDBDataSet *ds = nullptr;
    // The write flag makes the cache compare against the file's version of this moment, so the
    // bookmark used below belongs to rows just confirmed or just read.
    if (TTableCache *table = TableOf(loc, domain, true)) {
        // Posted through the shared table, stamped as the location's own dataset would stamp it.
        table->Table->SetFilterByID(NeedsClientFilter(loc));
        ds = table->Table.get();
        const auto it = table->Rows.constFind(KeyFor(loc, domain));
        found = it != table->Rows.constEnd();
        if (found)
            ds->GotoBookmark(it->Row);
    } else {
        ds = LocalOpenConfig(loc, domain, found);
    }
    if (found) {
        ds->Edit();
    } else {
        ds->Append();
        ds->FieldByName(QStringLiteral("Domain"))->SetAsString(domain);
        SetFieldText(ds, QStringLiteral("UserName"), UsesUser(loc) ? State().UserName : QString());
    }
    return ds;
}

// Location 5 becomes 2 or 4; 0 when the write is to be skipped (location 4 without the administrator flag).
TConfigLocation WriteLocation(TConfigLocation loc)
{
    CheckLocation(loc);
    // A user's write to location 5 lands in 2, where the next read of 5 looks first. An
    // administrator's lands in 4, which is the only place an administrator's read of 5 looks.
    if (loc == 5)
        loc = State().Administrator ? 4 : 2;
    if (loc == 4 && !State().Administrator)
        return 0;
    return loc;
}

// Raises the shared-write flag for a scope. The destructor lowers it even when the post throws,
// since a flag left up would stamp the next ordinary record with client -2.
class TLocation6Write
{
public:
    explicit TLocation6Write(bool active) : m_active(active) { State().Location6Write = active; }
    ~TLocation6Write()
    {
        if (m_active)
            State().Location6Write = false;
    }

private:
    bool m_active;
};

} // namespace

// Lets code outside this unit, such as handlers that run during a post, see that the record being
// written is a shared one.
bool WritingSharedSetting()
{
    return State().Location6Write;
}

namespace {

// A write the files refuse leaves the cached dataset browsing, so the next setting starts afresh.
void PostOrCancel(TDBDataSet *ds)
{
    try {
        ds->Post();
    } catch (...) {
        ds->Cancel();
        throw;
    }
}

// Writes the main value of one setting. A write to location 4 without the administrator flag ends
// here without an error.
void WriteValue1(TConfigLocation location, const QString &domain, const QString &value)
{
    const TConfigLocation loc = WriteLocation(location);
    if (loc == 0)
        return;
    if (!State().RegistryMode) {
        TDBDataSet *ds = EditOrAppend(loc, domain);
        // The flag has to be up before the post, because OnPostStub reads it there. For other
        // locations the object leaves it down.
        TLocation6Write flag(loc == 6);
        SetFieldText(ds, QStringLiteral("Value1"), value);
        PostOrCancel(ds);
        // Must follow the post directly: it takes domain, user, value and bookmark from the
        // table's current record.
        NoteOwnWrite(loc);
        return;
    }
    const QString key = RegistryKeyPath(loc);
    TRegistryStore *store = TRegistryStore::Root(RootOf(loc));
    if (!store || !store->CreateKey(key))
        return;
    store->WriteValue(key, domain, TRegValue::FromString(value));
}

// For calls that work on one dataset's records. Location 5 stands for two locations and location 6
// is reached by switching the client, so neither can be handed out as a single dataset.
void CheckMultipleLocation(TConfigLocation loc)
{
    CheckLocation(loc);
    if (loc == 5 || loc == 6)
        throw EConfigLocationNotSupported(kUnsupported);
}

// Finds the domain's record again and edits it, so after a write of Value1 both posts end up in
// the same record. Each value is replaced, and an empty one clears its field.
void WriteValues2To5(TConfigLocation loc, const QString &domain, const QString &v2, const QString &v3,
                     const QString &v4, const QString &v5)
{
    TDBDataSet *ds = EditOrAppend(loc, domain);
    SetFieldText(ds, QStringLiteral("Value2"), v2);
    SetFieldText(ds, QStringLiteral("Value3"), v3);
    SetFieldText(ds, QStringLiteral("Value4"), v4);
    SetFieldText(ds, QStringLiteral("Value5"), v5);
    SetFieldText(ds, QStringLiteral("UserName"), UsesUser(loc) ? State().UserName : QString());
    PostOrCancel(ds);  // the before-post handler applies the client stamp
    NoteOwnWrite(loc);
}

void ReadValues2To5(TConfigLocation loc, const QString &domain, QString &v2, QString &v3, QString &v4, QString &v5)
{
    // Cleared first, so a caller gets four empty strings and not its old contents when there is no
    // record.
    v2.clear();
    v3.clear();
    v4.clear();
    v5.clear();
    TDBDataSet *ds = OpenConfig(loc, domain);
    if (ds->IsEmpty() || ds->FieldByName(QStringLiteral("Domain"))->AsString() != domain)
        return;
    v2 = ds->FieldByName(QStringLiteral("Value2"))->AsString();
    v3 = ds->FieldByName(QStringLiteral("Value3"))->AsString();
    v4 = ds->FieldByName(QStringLiteral("Value4"))->AsString();
    v5 = ds->FieldByName(QStringLiteral("Value5"))->AsString();
}

// Ends every dataset of the store, for all locations. Pointers got earlier from GetConfigQuery or
// OpenConfig are invalid afterwards.
void FreeDatasets()
{
    ForgetTables();
    for (auto &ds : State().Datasets) {
        try {
            ds.reset();
        } catch (...) {
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------

void SetConfigUserName(const QString &UserName, bool Administrator)
{
    // The cached tables stay: their rows are indexed for every user, and the key is built from the
    // name at each lookup.
    State().UserName = UserName;
    State().Administrator = Administrator;
}

void SetConfigMode(TConfigMode Mode)
{
    State().Mode = Mode;
    ForgetTables();
}

TConfigMode GetConfigMode()
{
    return State().Mode;
}

// Copies the mode, the registry flag and the names, so that a caller can point the store elsewhere
// for a while and go back with RestoreConfigBindings. User, administrator flag and session are not
// part of it.
TConfigBindings SaveConfigBindings()
{
    TConfigBindings saved;
    saved.Mode = State().Mode;
    saved.RegistryMode = State().RegistryMode;
    for (int i = 0; i < 7; ++i)
        saved.DatabaseNames[i] = State().DatabaseNames[size_t(i)];
    return saved;
}

void RestoreConfigBindings(const TConfigBindings &Bindings)
{
    // Unchanged bindings return early, which spares the cached rows; dropping them would cost a
    // full read of each table at the next access.
    bool same = State().Mode == Bindings.Mode && State().RegistryMode == Bindings.RegistryMode;
    for (int i = 0; i < 7; ++i)
        same = same && State().DatabaseNames[size_t(i)] == Bindings.DatabaseNames[i];
    if (same)
        return;
    State().Mode = Bindings.Mode;
    State().RegistryMode = Bindings.RegistryMode;
    for (int i = 0; i < 7; ++i)
        State().DatabaseNames[size_t(i)] = Bindings.DatabaseNames[i];
    ForgetTables();
}

void SetConfigDatabase(TConfigLocation Location, const QString &DatabaseName)
{
    CheckLocation(Location);
    QString name = DatabaseName;
    // The prefix is five characters, backslash included, and the separator after it is dropped as
    // well: "\HKCU\Software\App" is stored as "Software\App".
    const QString prefix = name.left(5);
    if (prefix.compare(QStringLiteral("\\HKCU"), Qt::CaseInsensitive) == 0 ||
        prefix.compare(QStringLiteral("\\HKLM"), Qt::CaseInsensitive) == 0) {
        State().RegistryMode = true;
        name = name.mid(6);
    } else {
        State().RegistryMode = false;
    }
    State().DatabaseNames[Location] = name;
    ForgetTables();
    // Shared settings live in location 3's database, so location 6 follows it.
    if (Location == 3)
        State().DatabaseNames[6] = name;
}

void SetConfigSession(const QString &SessionName)
{
    State().SessionName = SessionName;
}

// Throws when no name is set, so the callers need not test for an empty one. In registry mode the
// result is the key path.
QString GetConfigDatabaseName(TConfigLocation Location)
{
    CheckLocation(Location);
    const QString &name = State().DatabaseNames[Location];
    if (name.isEmpty())
        throw Exception(kNotSet);
    return name;
}

// Returns the location's dataset, created on first use in the form the current mode asks for. The
// store keeps ownership.
TDBDataSet *GetConfigQuery(TConfigLocation Location)
{
    CheckLocation(Location);
    std::unique_ptr<TDBDataSet> &slot = State().Datasets[Location];
    if (!slot) {
        const QString databaseName = GetConfigDatabaseName(Location);
        if (State().Mode == cmQueries) {
            auto query = std::make_unique<TovQuery>();
            query->SetDatabaseName(databaseName);
            query->SetRequestLive(true);
            slot = std::move(query);
        } else {
            auto table = std::make_unique<TovTable>();
            table->SetDatabaseName(databaseName);
            table->SetTableName(QStringLiteral("Config"));
            table->SetIndexName(UsesUser(Location) ? QStringLiteral("UserNameDomain") : QStringLiteral("Domain"));
            table->SetFilterByID(NeedsClientFilter(Location));
            slot = std::move(table);
        }
        slot->BeforePost = OnPostStub;
    }
    // A query is closed on each call so that new SQL can be set. The records of an earlier
    // OpenConfig on the same location are gone after that, so they must be read before the next
    // access. A table stays open.
    if (auto *query = dynamic_cast<TovQuery *>(slot.get())) {
        query->SetFilterByID(NeedsClientFilter(Location));
        query->Close();
    }
    return slot.get();
}

void CloseConfigDatabase(TConfigLocation Location)
{
    try {
        // The database is looked up through the location's dataset, so this has to happen before
        // the datasets are freed. Freeing takes in all locations, not just this one.
        TDatabase *db = ConfigDatabase(Location);
        db->Close();
        FreeDatasets();
    } catch (const Exception &e) {
        throw Exception(QStringLiteral("ConfigFiler.CloseConfigDatabase() : ") + e.Message());
    }
}

// After this, an access to any location throws until SetConfigDatabase names it again.
void FinaliseConfigFiler()
{
    FreeDatasets();
    State().UserName.clear();
    State().SessionName.clear();
    for (QString &name : State().DatabaseNames)
        name.clear();
}

// ---------------------------------------------------------------------------------------------------------

QString GetConfigString(TConfigLocation Location, const QString &Domain, const QString &Default)
{
    // A missing record and an empty value both give the default, so an empty string cannot be kept
    // as a setting distinct from it.
    const QString value = ReadValue1(Location, Domain);
    return value.isEmpty() ? Default : value;
}

QString GetConfigString(const QString &Domain, const QString &Default)
{
    return GetConfigString(2, Domain, Default);
}

// The stored path counts only while its directory exists; the default is returned without that
// test.
QString GetConfigPathString(TConfigLocation Location, const QString &Domain, const QString &Default)
{
    const QString value = ReadValue1(Location, Domain);
    return !value.isEmpty() && SysUtils::DirectoryExists(value) ? value : Default;
}

QString GetConfigPathString(const QString &Domain, const QString &Default)
{
    return GetConfigPathString(2, Domain, Default);
}

int GetConfigInteger(TConfigLocation Location, const QString &Domain, int Default)
{
    // Empty or non-numeric text gives the default, while an error in reaching the store is passed
    // on to the caller.
    return SysUtils::StrToIntDef(ReadValue1(Location, Domain), Default);
}

int GetConfigInteger(const QString &Domain, int Default)
{
    return GetConfigInteger(2, Domain, Default);
}

bool GetConfigBoolean(TConfigLocation Location, const QString &Domain, bool Default)
{
    try {
        // Any number other than zero is true, so "1" and "2" both are. Text such as "yes" is not a
        // number and gives the default, passed in as 1 or 0.
        return SysUtils::StrToIntDef(ReadValue1(Location, Domain), Default ? 1 : 0) != 0;
    } catch (const std::exception &) {
        return Default;
    }
}

bool GetConfigBoolean(const QString &Domain, bool Default)
{
    return GetConfigBoolean(2, Domain, Default);
}

// Unlike the integer read, a standard exception gives the default here, whether it comes from the
// store or from text that is not a number.
double GetConfigFloat(TConfigLocation Location, const QString &Domain, double Default)
{
    try {
        const QString value = ReadValue1(Location, Domain);
        return value.isEmpty() ? Default : SysUtils::StrToFloat(value);
    } catch (const std::exception &) {
        return Default;
    }
}

// Dates are kept as their plain number, written by SetConfigDateTime through SetConfigFloat, so
// both directions must keep using the float form.
TDateTime GetConfigDateTime(TConfigLocation Location, const QString &Domain, TDateTime Default)
{
    return GetConfigFloat(Location, Domain, Default);
}

void SetConfigString(TConfigLocation Location, const QString &Domain, const QString &Value)
{
    WriteValue1(Location, Domain, Value);
}

void SetConfigString(const QString &Domain, const QString &Value)
{
    SetConfigString(2, Domain, Value);
}

void SetConfigInteger(TConfigLocation Location, const QString &Domain, int Value)
{
    WriteValue1(Location, Domain, QString::number(Value));
}

void SetConfigInteger(const QString &Domain, int Value)
{
    SetConfigInteger(2, Domain, Value);
}

// Stored as "1" or "0", the numeric form GetConfigBoolean expects.
void SetConfigBoolean(TConfigLocation Location, const QString &Domain, bool Value)
{
    WriteValue1(Location, Domain, Value ? QStringLiteral("1") : QStringLiteral("0"));
}

void SetConfigBoolean(const QString &Domain, bool Value)
{
    SetConfigBoolean(2, Domain, Value);
}

void SetConfigDateTime(TConfigLocation Location, const QString &Domain, TDateTime Value)
{
    SetConfigFloat(Location, Domain, Value);
}

void SetConfigFloat(TConfigLocation Location, const QString &Domain, double Value)
{
    WriteValue1(Location, Domain, SysUtils::FloatToStr(Value));
}

// The private functions are the same calls on location 1; the overloads without a location use 2.
QString GetPrivateConfigString(const QString &Domain, const QString &Default)
{
    return GetConfigString(1, Domain, Default);
}

int GetPrivateConfigInteger(const QString &Domain, int Default)
{
    return GetConfigInteger(1, Domain, Default);
}

bool GetPrivateConfigBoolean(const QString &Domain, bool Default)
{
    return GetConfigBoolean(1, Domain, Default);
}

void SetPrivateConfigString(const QString &Domain, const QString &Value)
{
    SetConfigString(1, Domain, Value);
}

void SetPrivateConfigInteger(const QString &Domain, int Value)
{
    SetConfigInteger(1, Domain, Value);
}

void SetPrivateConfigBoolean(const QString &Domain, bool Value)
{
    SetConfigBoolean(1, Domain, Value);
}

// ---------------------------------------------------------------------------------------------------------

TDBDataSet *OpenConfig(TConfigLocation Location, const QString &Domain)
{
    CheckMultipleLocation(Location);
    bool found = false;
    // The found flag is dropped, so a caller has to see from the dataset itself whether there is a
    // record. The dataset remains the store's.
    return LocalOpenConfig(Location, Domain, found);
}

TDBDataSet *OpenConfig(const QString &Domain)
{
    return OpenConfig(2, Domain);
}

TDBDataSet *OpenPrivateConfig(const QString &Domain)
{
    return OpenConfig(1, Domain);
}

// Does nothing: datasets stay with the store for reuse, and CloseConfigDatabase or
// FinaliseConfigFiler releases them.
void CloseConfig(TConfigLocation)
{
}

void CloseConfig()
{
}

void ClosePrivateConfig()
{
}

// Removes every record of the domain in the location's user scope, not just the first. The table
// way deletes through the location's own dataset, so the shared cache learns of it from the file's
// version at its next access.
void ClearConfigDomain(TConfigLocation Location, const QString &Domain)
{
    CheckMultipleLocation(Location);
    // Clearing is writing: the global location belongs to administrators.
    if (Location == 4 && !State().Administrator)
        return;
    TDBDataSet *ds = GetConfigQuery(Location);
    if (auto *query = dynamic_cast<TovQuery *>(ds)) {
        query->SetSQL(QStringLiteral("DELETE FROM Config WHERE [Domain] = ") + SysUtils::QuotedStr(Domain) +
                      UserCondition(Location));
        query->ExecSQL();
        return;
    }
    OpenTableOn(ds, Location, Domain);
    // The filter already limits the rows to the domain and user, so the search is by domain alone.
    // Each pass deletes the record it found, and the loop ends when none is left.
    while (ds->Locate(QStringLiteral("Domain"), QVariant(Domain), {loCaseInsensitive})) {
        ds->Delete();
    }
}

void ClearConfigDomain(const QString &Domain)
{
    ClearConfigDomain(2, Domain);
}

void ClearPrivateConfigDomain(const QString &Domain)
{
    ClearConfigDomain(1, Domain);
}

// The default applies to the first value only; the other four come back empty when there is no
// record.
QString GetConfigStringMultiple(TConfigLocation Location, const QString &Domain, const QString &Default,
                                QString &Value2, QString &Value3, QString &Value4, QString &Value5)
{
    const QString value1 = GetConfigString(Location, Domain, Default);
    ReadValues2To5(Location, Domain, Value2, Value3, Value4, Value5);
    return value1;
}

bool GetConfigBooleanMultiple(TConfigLocation Location, const QString &Domain, bool Default, QString &Value2,
                              QString &Value3, QString &Value4, QString &Value5)
{
    const bool value1 = GetConfigBoolean(Location, Domain, Default);
    ReadValues2To5(Location, Domain, Value2, Value3, Value4, Value5);
    return value1;
}

void SetConfigStringMultiple(TConfigLocation Location, const QString &Domain, const QString &Value1,
                             const QString &Value2, const QString &Value3, const QString &Value4,
                             const QString &Value5)
{
    CheckLocation(Location);
    // Tested ahead of the writes, so that without the administrator flag neither the first value
    // nor the other four are written.
    if (Location == 4 && !State().Administrator)
        return;
    CheckMultipleLocation(Location);
    SetConfigString(Location, Domain, Value1);
    WriteValues2To5(Location, Domain, Value2, Value3, Value4, Value5);
}

void SetConfigBooleanMultiple(TConfigLocation Location, const QString &Domain, bool Value1, const QString &Value2,
                              const QString &Value3, const QString &Value4, const QString &Value5)
{
    SetConfigBoolean(Location, Domain, Value1);
    if (Location == 4 && !State().Administrator)
        return;
    CheckMultipleLocation(Location);
    WriteValues2To5(Location, Domain, Value2, Value3, Value4, Value5);
}

// For domains that hold a list: one entry per record in the dataset's order, each with exactly
// five strings from Value1 to Value5. No record gives an empty list.
QList<QStringList> ReadConfigRecords(TConfigLocation Location, const QString &Domain)
{
    QList<QStringList> records;
    TDBDataSet *ds = OpenConfig(Location, Domain);
    for (ds->First(); !ds->Eof(); ds->Next()) {
        // The domain is compared again without regard to case, as in the filter, so a row of
        // another domain would be passed over.
        if (ds->FieldByName(QStringLiteral("Domain"))->AsString().compare(Domain, Qt::CaseInsensitive) != 0)
            continue;
        QStringList values;
        for (int v = 1; v <= 5; ++v)
            values << ds->FieldByName(QStringLiteral("Value%1").arg(v))->AsString();
        records << values;
    }
    return records;
}

// Appends without looking for an existing record, so repeated calls build up the list that
// ReadConfigRecords returns. Single reads through the cache go on returning the first record in
// index order.
void AddConfigRecord(TConfigLocation Location, const QString &Domain, const QStringList &Values)
{
    CheckMultipleLocation(Location);
    if (Location == 4 && !State().Administrator)
        return;
    TDBDataSet *ds = nullptr;
    if (TTableCache *table = TableOf(Location, Domain, true)) {
        table->Table->SetFilterByID(NeedsClientFilter(Location));
        ds = table->Table.get();
    } else {
        bool found = false;
        ds = LocalOpenConfig(Location, Domain, found);
    }
    ds->Append();
    ds->FieldByName(QStringLiteral("Domain"))->SetAsString(Domain);
    SetFieldText(ds, QStringLiteral("UserName"), UsesUser(Location) ? State().UserName : QString());
    // A short list is allowed: with two values given, value(v) yields empty text for the rest and
    // Value3 to Value5 become null. Values after the fifth are ignored.
    for (int v = 0; v < 5; ++v)
        SetFieldText(ds, QStringLiteral("Value%1").arg(v + 1), Values.value(v));
    ds->Post();
    NoteOwnWrite(Location);
}

// Runs writes whose loss is acceptable. Only a database error is caught and logged, and it ends
// the callback at that point, so later writes in it are not tried; other exceptions reach the
// caller.
void WriteScreenSettings(const std::function<void()> &Write)
{
    try {
        Write();
    } catch (const EDatabaseError &e) {
        qWarning("A screen setting was not written: %s", qUtf8Printable(e.Message()));
    }
}

}  // namespace ConfigFiler
