#pragma once

#include "platform/db/CatalogInfo.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <list>
#include <memory>

// SQLite's NOCASE form of a name: only the ASCII letters fold.
QString NocaseKey(const QString &name);

// The names of tables, views and saved queries whose catalog entries a translation read (NOCASE form), and
// whether it read beyond them (a file named by IN). A change of schema that makes or drops other names leaves the
// translation as it was.
struct TTranslationLookups {
    QSet<QString> Names;
    bool Any = false;
    // One bit per name (by its hash): a set of changed names that shares no bit with it shares no name, which
    // answers most translations at a schema change without comparing names.
    quint64 Mask = 0;
    static quint64 Bit(const QString &key) { return quint64(1) << (qHash(key) & 63); }
    static quint64 MaskOf(const QSet<QString> &keys)
    {
        quint64 mask = 0;
        for (const QString &k : keys)
            mask |= Bit(k);
        return mask;
    }
    void Add(const QString &key)
    {
        Names.insert(key);
        Mask |= Bit(key);
    }
    void Merge(const TTranslationLookups &other)
    {
        Names.unite(other.Names);
        Any = Any || other.Any;
        Mask |= other.Mask;
    }
    // changedMask is MaskOf(changed).
    bool Touches(const QSet<QString> &changed, quint64 changedMask) const
    {
        return Any || ((Mask & changedMask) != 0 && Names.intersects(changed));
    }
};

// Translations keyed by text and default schema, so a text already seen costs one look-up.
//
// Bounded: the least recently used translation goes first once the cache holds Capacity() texts or their text
// passes the character budget, so a program that builds statement texts from values (one distinct text per
// record) keeps its memory flat, while a screen's repeated statements, used again and again, stay in.
class TSqlTranslationCache {
public:
    static constexpr int DefaultCapacity = 2048;
    static constexpr qsizetype DefaultCharBudget = qsizetype(4) << 20;

    // Lookups, when given, gains the names the translation read.
    std::shared_ptr<const TTranslation> Get(const QString &sql, ICatalogInfo &catalog,
                                            TTranslationLookups *lookups = nullptr);
    void Clear();
    // Drops the translations that read any of the names (NOCASE form).
    void Forget(const QSet<QString> &names);
    int Count() const { return int(FIndex.size()); }
    int Capacity() const { return FCapacity; }
    // Shrinking drops the least recently used translations at once.
    void SetCapacity(int capacity, qsizetype charBudget = DefaultCharBudget);
    // Characters of the cached keys and SQLite texts, the bulk of what an entry holds.
    qsizetype Chars() const { return FChars; }
    qsizetype CharBudget() const { return FCharBudget; }
    qint64 Hits() const { return FHits; }
    qint64 Misses() const { return FMisses; }

private:
    struct TEntry {
        QString Key;
        std::shared_ptr<const TTranslation> Value;
        qsizetype Chars = 0;
        TTranslationLookups Lookups;
    };
    void Trim();

    std::list<TEntry> FOrder;  // most recently used first
    QHash<QString, std::list<TEntry>::iterator> FIndex;
    int FCapacity = DefaultCapacity;
    qsizetype FCharBudget = DefaultCharBudget;
    qsizetype FChars = 0;
    qint64 FHits = 0;
    qint64 FMisses = 0;
};
