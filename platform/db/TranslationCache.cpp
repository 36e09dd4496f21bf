#include "platform/db/TranslationCache.h"

#include "platform/db/SqlTranslator.h"

namespace {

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

std::shared_ptr<const TTranslation> TSqlTranslationCache::Get(const QString &sql, ICatalogInfo &catalog)
{
    const QString key = catalog.DefaultSchema() + QChar(0) + sql;
    if (const auto it = FIndex.constFind(key); it != FIndex.constEnd()) {
        ++FHits;
        FOrder.splice(FOrder.begin(), FOrder, it.value());
        return it.value()->Value;
    }
    ++FMisses;
    auto t = std::make_shared<const TTranslation>(SqlTranslator::Translate(sql, catalog));
    if (t->Cacheable && FCapacity > 0) {
        const qsizetype chars = CharsOf(key, *t);
        FOrder.push_front(TEntry{key, t, chars});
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

void TSqlTranslationCache::SetCapacity(int capacity, qsizetype charBudget)
{
    FCapacity = std::max(capacity, 0);
    FCharBudget = charBudget;
    Trim();
}

void TSqlTranslationCache::Trim()
{
    // The newest entry stays even when it alone passes the budget: it is about to be used.
    while (!FOrder.empty() && (int(FIndex.size()) > FCapacity || (FChars > FCharBudget && FOrder.size() > 1))) {
        FChars -= FOrder.back().Chars;
        FIndex.remove(FOrder.back().Key);
        FOrder.pop_back();
    }
}
