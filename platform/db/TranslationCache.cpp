/*
 * Keeps translated SQL in a recency-ordered list, with a hash index of iterators into it. On a
 * miss, Get runs the translator against a wrapper that forwards to the real catalog and records
 * the names asked about; Forget later matches those names against the changed ones. FOrder, FIndex
 * and FChars describe the same entries, so they must change together.
 */
#include "platform/db/TranslationCache.h"

#include "platform/db/SqlTranslator.h"

namespace {

// The catalog as the translator sees it, noting each name it asks about.
class TRecordingCatalog final : public ICatalogInfo {
public:
    TRecordingCatalog(ICatalogInfo &inner, TTranslationLookups &lookups) : FInner(inner), FLookups(lookups) {}
    QString DefaultSchema() override { return FInner.DefaultSchema(); }
    std::optional<QString> SchemaOfTable(const QString &table) override
    {
        Note(table);
        return FInner.SchemaOfTable(table);
    }
    std::optional<TColumnInfo> Column(const QString &schema, const QString &table, const QString &column) override
    {
        Note(table);
        return FInner.Column(schema, table, column);
    }
    std::vector<TColumnInfo> Columns(const QString &schema, const QString &table) override
    {
        Note(table);
        return FInner.Columns(schema, table);
    }
    std::optional<TIndexInfo> Index(const QString &schema, const QString &table, const QString &index) override
    {
        Note(table);
        // Index names are recorded beside table names, so Forget can match a translation by
        // either.
        Note(index);
        return FInner.Index(schema, table, index);
    }
    std::optional<TSavedQuery> SavedQuery(const QString &schema, const QString &name) override
    {
        Note(name);
        return FInner.SavedQuery(schema, name);
    }
    QString AttachFile(const QString &path) override
    {
        // No name can stand for a file, so this marks the translation to be dropped by every
        // Forget, whatever names it is given.
        FLookups.Any = true;
        return FInner.AttachFile(path);
    }

private:
    void Note(const QString &name) { FLookups.Add(NocaseKey(name)); }
    ICatalogInfo &FInner;
    TTranslationLookups &FLookups;
};

qsizetype CharsOf(const QString &key, const TTranslation &t)
{
    qsizetype n = key.size();
    for (const QString &s : t.Statements)
        n += s.size();
    if (t.Pivot)
        n += t.Pivot->KeysSql.size();
    return n;
}

}  // namespace

// For "tblOrders" the scan stops at 3, and the copy then turns 'O' into 'o'; a letter such as 'É'
// stays as it is.
QString NocaseKey(const QString &name)
{
    // Most names asked about are already lower case: they are shared, not copied.
    const char16_t *const from = reinterpret_cast<const char16_t *>(name.constData());
    const qsizetype n = name.size();
    qsizetype i = 0;
    while (i < n && !(from[i] >= u'A' && from[i] <= u'Z'))
        ++i;
    if (i == n)
        return name;
    QString k = name;
    char16_t *const to = reinterpret_cast<char16_t *>(k.data());
    for (; i < n; ++i)
        if (to[i] >= u'A' && to[i] <= u'Z')
            to[i] = char16_t(to[i] + (u'a' - u'A'));
    return k;
}

std::shared_ptr<const TTranslation> TSqlTranslationCache::Get(const QString &sql, ICatalogInfo &catalog,
                                                              TTranslationLookups *lookups)
{
    // The null character keeps schema and text apart, so "a" with "bc" and "ab" with "c" give
    // different keys.
    const QString key = catalog.DefaultSchema() + QChar(0) + sql;
    if (const auto it = FIndex.constFind(key); it != FIndex.constEnd()) {
        ++FHits;
        // Splicing moves the node without invalidating its iterator, so the one held in FIndex
        // stays good.
        FOrder.splice(FOrder.begin(), FOrder, it.value());
        if (lookups)
            lookups->Merge(it.value()->Lookups);
        return it.value()->Value;
    }
    ++FMisses;
    TTranslationLookups read;
    TRecordingCatalog recording(catalog, read);
    std::shared_ptr<const TTranslation> t;
    try {
        t = std::make_shared<const TTranslation>(SqlTranslator::Translate(sql, recording));
    } catch (...) {
        // A failed translation is not cached, but the caller still learns which names it read
        // before the throw.
        if (lookups)
            lookups->Merge(read);
        throw;
    }
    // This must come before read is moved into the entry below.
    if (lookups)
        lookups->Merge(read);
    if (t->Cacheable && FCapacity > 0) {
        const qsizetype chars = CharsOf(key, *t);
        FOrder.push_front(TEntry{key, t, chars, std::move(read)});
        FIndex.insert(key, FOrder.begin());
        FChars += chars;
        Trim();
    }
    return t;
}

void TSqlTranslationCache::Clear()
{
    FIndex.clear();
    FOrder.clear();
    FChars = 0;
}

void TSqlTranslationCache::Forget(const QSet<QString> &names)
{
    const quint64 mask = TTranslationLookups::MaskOf(names);
    for (auto it = FOrder.begin(); it != FOrder.end();) {
        if (it->Lookups.Touches(names, mask)) {
            FChars -= it->Chars;
            // The key lives in the list node, so the index entry goes before the node is erased.
            FIndex.remove(it->Key);
            it = FOrder.erase(it);
        } else {
            ++it;
        }
    }
}

void TSqlTranslationCache::SetCapacity(int capacity, qsizetype charBudget)
{
    // A negative capacity counts as 0, which empties the cache and stops Get from storing.
    FCapacity = std::max(capacity, 0);
    FCharBudget = charBudget;
    Trim();
}

// With capacity 2 and three entries, one pass drops the back one. Callers holding its shared
// pointer keep their translation.
void TSqlTranslationCache::Trim()
{
    // The newest entry stays even when it alone passes the budget: it is about to be used.
    while (!FOrder.empty() && (int(FIndex.size()) > FCapacity || (FChars > FCharBudget && FOrder.size() > 1))) {
        FChars -= FOrder.back().Chars;
        FIndex.remove(FOrder.back().Key);
        FOrder.pop_back();
    }
}
