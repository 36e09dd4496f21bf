/*
 * Keeps a process-wide table of entry types, one record per type with functions that reset the
 * entry and list its empty hooks. NoteEntry fills it; Reset and EntryStates work from a copy taken
 * under the lock, so those functions run with the lock released.
 */
#include "vek/base/Registry.h"

#include <algorithm>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace Registry {
namespace {

struct TNotedEntry {
    std::string Name;
    bool Inspectable = false;
    std::function<void()> Reset;
    std::function<std::vector<std::string>()> EmptyHooks;
};

struct TNotedEntries {
    std::mutex Lock;
    std::unordered_map<std::type_index, TNotedEntry> ByType;
};

TNotedEntries &Noted()
{
    // Made on first call, so NoteEntry can run from static initialisers in any order.
    static TNotedEntries noted;
    return noted;
}

std::vector<TNotedEntry> NotedCopy()
{
    TNotedEntries &n = Noted();
    std::lock_guard<std::mutex> guard(n.Lock);
    std::vector<TNotedEntry> all;
    for (const auto &[type, entry] : n.ByType)
        all.push_back(entry);
    return all;
}

} // namespace

void Detail::NoteEntry(const std::type_info &Type, std::string Name, bool Inspectable, std::function<void()> Reset,
                       std::function<std::vector<std::string>()> EmptyHooks)
{
    TNotedEntries &n = Noted();
    std::lock_guard<std::mutex> guard(n.Lock);
    // emplace keeps the first record when a type is noted again.
    n.ByType.emplace(std::type_index(Type),
                     TNotedEntry{std::move(Name), Inspectable, std::move(Reset), std::move(EmptyHooks)});
}

void Reset()
{
    for (const TNotedEntry &entry : NotedCopy())
        entry.Reset();
}

std::vector<TEntryState> EntryStates()
{
    std::vector<TEntryState> states;
    for (const TNotedEntry &entry : NotedCopy())
        states.push_back({entry.Name, entry.Inspectable, entry.EmptyHooks()});
    // The hash map has no fixed order.
    std::sort(states.begin(), states.end(), [](const TEntryState &a, const TEntryState &b) { return a.Type < b.Type; });
    return states;
}

} // namespace Registry
