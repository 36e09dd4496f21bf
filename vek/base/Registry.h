#pragma once
// The one way a library reaches a library above it. A lower library declares what it needs from above as an entry
// type (a struct of std::function members, or one std::function) and reads Registry::Entry<T>() where it calls up;
// the higher library's Register(), called by the start-up wiring in floor order (and by tests that need it), fills
// the entry. An empty member means nobody above has registered: callers keep their plain default for that case.
//
//     // lower library
//     struct TDiaryServices { std::function<void(int)> AssignProject; };
//     if (const auto &assign = Registry::Entry<TDiaryServices>().AssignProject) assign(JobNo);
//     // higher library's Register()
//     Registry::Entry<TDiaryServices>().AssignProject = &ProjectAssign::ShowProjectAssign;
//
// Entries live for the process. Reset() puts every entry back to its default-made state, so a test starts from no
// wiring and registers exactly what it uses. EntryStates() lists every entry type with its empty hooks: the wiring's
// test fails on any the program leaves empty.

#include "vek/base/RegistryMembers.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace Registry {

namespace Detail {
// Notes an entry type: how to put it back to its default and which of its hooks are empty.
void NoteEntry(const std::type_info &Type, std::string Name, bool Inspectable, std::function<void()> Reset,
               std::function<std::vector<std::string>()> EmptyHooks);

template <class T> T &Store()
{
    static T entry{};
    return entry;
}

// Every entry type that some code of the program reads or fills is noted when the program is loaded, not only once
// it is first used, so that the wiring can be checked as a whole.
template <class T> struct TNote {
    static const bool Noted;
};
template <class T>
const bool TNote<T>::Noted = (NoteEntry(
                                  typeid(T), TypeName(TypeText<T>()), Inspectable<T>, [] { Store<T>() = T{}; },
                                  [] { return EmptyHooks(Store<T>()); }),
                              true);
} // namespace Detail

template <class T> T &Entry()
{
    static_cast<void>(Detail::TNote<T>::Noted);
    return Detail::Store<T>();
}

// Every entry back to default-made (tests; the start-up wiring fills them again through the Register()s).
void Reset();

// An entry type of the program as it stands now: its name, whether its hooks can be looked at (one hook, or an
// aggregate of members), and its empty hooks ("" for an empty one-hook entry, else the members' names).
struct TEntryState {
    std::string Type;
    bool Inspectable = false;
    std::vector<std::string> EmptyHooks;
};
// Every entry type the loaded code uses, sorted by name.
std::vector<TEntryState> EntryStates();

} // namespace Registry
