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
// Entries live for the process. Reset() puts every entry made so far back to its default-made state, so a test
// starts from no wiring and registers exactly what it uses.

#include <functional>
#include <typeinfo>

namespace Registry {

namespace Detail {
// Notes how to put an entry back to its default; called once per entry type, when it is first used.
void AddResetter(const std::type_info &Type, std::function<void()> Reset);
} // namespace Detail

template <class T> T &Entry()
{
    static T entry{};
    [[maybe_unused]] static const bool noted = (Detail::AddResetter(typeid(T), [] { entry = T{}; }), true);
    return entry;
}

// Every entry back to default-made (tests; the start-up wiring fills them again through the Register()s).
void Reset();

} // namespace Registry
