/*
 * Inspects an entry type at compile time and its hooks' state at run time, keeping no data of its
 * own. EmptyHooks decides whether the entry is itself a hook; for an aggregate, MemberCount finds
 * the number of members and EmptyMembers visits them. EmptyMembers gets two sets of addresses from
 * MemberAddresses: those in the real entry tell which hooks are unset, and those in the undefined
 * kModel, used as template arguments, give AddressText a text from which MemberName cuts the name.
 * TypeText and TypeName do the same for the entry type.
 */
#pragma once
// What the registry knows of an entry type without being told: its name and which of its hooks are empty. An entry
// is one hook (a class deriving from std::function) or an aggregate of members, some of which are hooks; a member's
// name is read from the compiler's text for a template argument that points at it. Used by Registry.h only.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace Registry::Detail {

// Overload resolution does the test: R and A are deduced from any signature, and also from a
// std::function base, as with MailSender::TEmailSender. A pointer conversion to a base class ranks
// above one to a void pointer, so a deriving class picks this overload. Only decltype looks at the
// call, so neither probe needs a body.
template <class R, class... A> std::true_type HookProbe(const std::function<R(A...)> *);
// Takes the pointers the template cannot deduce from; without it IsHook would fail to compile for
// a plain data member instead of being false.
std::false_type HookProbe(const void *);
// A std::function or a class deriving from one.
template <class M> constexpr bool IsHook = decltype(HookProbe(static_cast<const M *>(nullptr)))::value;

// The number of members of an aggregate: the most braces it takes (at most kMaxMembers).
inline constexpr std::size_t kMaxMembers = 40;
// Converts to whatever type a member needs, so T{x, y} can be tried out without knowing the
// members' types.
struct TAnyValue {
    // Has no body because it is used only inside a requires expression, which is checked but never
    // run. U is deduced from the member being initialised, so a nested struct is made from one
    // value and counts as one member.
    template <class U> operator U() const;
};
template <class T, std::size_t... I> constexpr bool TakesBraces(std::index_sequence<I...>)
{
    // Because it depends on the template's parameters, the requires expression turns an ill-formed
    // T{...} into false instead of a compile error. The comma operator drops each index and leaves
    // a TAnyValue in its place.
    return requires
    {
        T{(static_cast<void>(I), TAnyValue{})...};
    };
}
// Counts upwards from 0 and stops at the first refusal. For a struct of two members, one and two
// initialisers are taken and three are refused, so the step with N = 2 returns 2. A member that
// cannot be made from TAnyValue would stop the count short, and the binding in MemberAddresses
// would then name too few members and not compile.
template <class T, std::size_t N = 0> constexpr std::size_t MemberCount()
{
    // if constexpr ends the recursion: with a plain if, the call in the else branch would be
    // instantiated for N + 1, N + 2 and so on, whatever the condition says.
    if constexpr (N == kMaxMembers || !TakesBraces<T>(std::make_index_sequence<N + 1>{}))
        return N;
    else
        return MemberCount<T, N + 1>();
}

// Holds a member's address in a form usable both at run time and as the template argument of
// AddressText. A class type may be such an argument only while its members are public and not
// mutable, so keep it this plain.
template <class M> struct TAddress {
    const M *Of;
};
// The reference parameter matters: taken by value, m would be a copy that is gone when the
// function returns. The pointer to const lets the registry look at a hook but not change it.
template <class M> constexpr TAddress<M> Member(const M &m)
{
    return {&m};
}
// The addresses of the N members of Entry, in order.
template <std::size_t N, class T> constexpr auto MemberAddresses(const T &Entry)
{
    // A structured binding must name exactly as many members as the type has, so each count from 1
    // to 40 has a branch with its names written out. if constexpr discards the branches for the
    // other counts; with a plain if, every binding would have to fit T.
    if constexpr (N == 1) {
        // Bound by reference, so m0 names the member of Entry itself. Without the & it would
        // belong to a hidden local copy, and the address returned below would outlive it. No
        // member's value is read, which lets this also run on the undefined kModel in a constant
        // expression.
        const auto &[m0] = Entry;
        return std::tuple{Member(m0)};
    } else if constexpr (N == 2) {
        const auto &[m0, m1] = Entry;
        // A tuple, not an array, because the members' types may differ, and EmptyMembers needs
        // each type to tell hooks from data.
        return std::tuple{Member(m0), Member(m1)};
    } else if constexpr (N == 3) {
        const auto &[m0, m1, m2] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2)};
    } else if constexpr (N == 4) {
        const auto &[m0, m1, m2, m3] = Entry;
        // Each name must occur once. With m2 written twice in place of m3, the fourth member would
        // go unchecked and the third would be reported twice when empty.
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3)};
    } else if constexpr (N == 5) {
        const auto &[m0, m1, m2, m3, m4] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3), Member(m4)};
    } else if constexpr (N == 6) {
        const auto &[m0, m1, m2, m3, m4, m5] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3), Member(m4), Member(m5)};
    } else if constexpr (N == 7) {
        const auto &[m0, m1, m2, m3, m4, m5, m6] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3), Member(m4), Member(m5), Member(m6)};
    } else if constexpr (N == 8) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3),
                          Member(m4), Member(m5), Member(m6), Member(m7)};
    } else if constexpr (N == 9) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3), Member(m4),
                          Member(m5), Member(m6), Member(m7), Member(m8)};
    } else if constexpr (N == 10) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3), Member(m4),
                          Member(m5), Member(m6), Member(m7), Member(m8), Member(m9)};
    } else if constexpr (N == 11) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3), Member(m4), Member(m5),
                          Member(m6), Member(m7), Member(m8), Member(m9), Member(m10)};
    } else if constexpr (N == 12) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3), Member(m4),  Member(m5),
                          Member(m6), Member(m7), Member(m8), Member(m9), Member(m10), Member(m11)};
    } else if constexpr (N == 13) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3),  Member(m4),  Member(m5), Member(m6),
                          Member(m7), Member(m8), Member(m9), Member(m10), Member(m11), Member(m12)};
    } else if constexpr (N == 14) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13] = Entry;
        return std::tuple{Member(m0), Member(m1), Member(m2), Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7), Member(m8), Member(m9), Member(m10), Member(m11), Member(m12), Member(m13)};
    } else if constexpr (N == 15) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),
                          Member(m5),  Member(m6),  Member(m7),  Member(m8),  Member(m9),
                          Member(m10), Member(m11), Member(m12), Member(m13), Member(m14)};
    } else if constexpr (N == 16) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3), Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9), Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15)};
    } else if constexpr (N == 17) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15), Member(m16)};
    } else if constexpr (N == 18) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15), Member(m16), Member(m17)};
    } else if constexpr (N == 19) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18)};
    } else if constexpr (N == 20) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19)};
    } else if constexpr (N == 21) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20] =
            Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20)};
    } else if constexpr (N == 22) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20,
                     m21] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15), Member(m16), Member(m17),
                          Member(m18), Member(m19), Member(m20), Member(m21)};
    } else if constexpr (N == 23) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15), Member(m16), Member(m17),
                          Member(m18), Member(m19), Member(m20), Member(m21), Member(m22)};
    } else if constexpr (N == 24) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15), Member(m16), Member(m17),
                          Member(m18), Member(m19), Member(m20), Member(m21), Member(m22), Member(m23)};
    } else if constexpr (N == 25) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24)};
    } else if constexpr (N == 26) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25)};
    } else if constexpr (N == 27) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26)};
    } else if constexpr (N == 28) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27)};
    } else if constexpr (N == 29) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15), Member(m16), Member(m17),
                          Member(m18), Member(m19), Member(m20), Member(m21), Member(m22), Member(m23),
                          Member(m24), Member(m25), Member(m26), Member(m27), Member(m28)};
    } else if constexpr (N == 30) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15), Member(m16), Member(m17),
                          Member(m18), Member(m19), Member(m20), Member(m21), Member(m22), Member(m23),
                          Member(m24), Member(m25), Member(m26), Member(m27), Member(m28), Member(m29)};
    } else if constexpr (N == 31) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30)};
    } else if constexpr (N == 32) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30), Member(m31)};
    } else if constexpr (N == 33) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30), Member(m31), Member(m32)};
    } else if constexpr (N == 34) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30), Member(m31), Member(m32), Member(m33)};
    } else if constexpr (N == 35) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30), Member(m31), Member(m32), Member(m33), Member(m34)};
    } else if constexpr (N == 36) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),
                          Member(m6),  Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11),
                          Member(m12), Member(m13), Member(m14), Member(m15), Member(m16), Member(m17),
                          Member(m18), Member(m19), Member(m20), Member(m21), Member(m22), Member(m23),
                          Member(m24), Member(m25), Member(m26), Member(m27), Member(m28), Member(m29),
                          Member(m30), Member(m31), Member(m32), Member(m33), Member(m34), Member(m35)};
    } else if constexpr (N == 37) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30), Member(m31), Member(m32), Member(m33), Member(m34),
                          Member(m35), Member(m36)};
    } else if constexpr (N == 38) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30), Member(m31), Member(m32), Member(m33), Member(m34),
                          Member(m35), Member(m36), Member(m37)};
    } else if constexpr (N == 39) {
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30), Member(m31), Member(m32), Member(m33), Member(m34),
                          Member(m35), Member(m36), Member(m37), Member(m38)};
    } else if constexpr (N == 40) {
        // The last branch has to match kMaxMembers. With the limit raised to 41 and no branch for
        // it, a type of 41 members would match nothing here, the return type would be void and
        // EmptyMembers could not store the result. With the limit at 40, the count for such a type
        // stops at 40 and this binding is refused as one name short.
        const auto &[m0, m1, m2, m3, m4, m5, m6, m7, m8, m9, m10, m11, m12, m13, m14, m15, m16, m17, m18, m19, m20, m21,
                     m22, m23, m24, m25, m26, m27, m28, m29, m30, m31, m32, m33, m34, m35, m36, m37, m38, m39] = Entry;
        return std::tuple{Member(m0),  Member(m1),  Member(m2),  Member(m3),  Member(m4),  Member(m5),  Member(m6),
                          Member(m7),  Member(m8),  Member(m9),  Member(m10), Member(m11), Member(m12), Member(m13),
                          Member(m14), Member(m15), Member(m16), Member(m17), Member(m18), Member(m19), Member(m20),
                          Member(m21), Member(m22), Member(m23), Member(m24), Member(m25), Member(m26), Member(m27),
                          Member(m28), Member(m29), Member(m30), Member(m31), Member(m32), Member(m33), Member(m34),
                          Member(m35), Member(m36), Member(m37), Member(m38), Member(m39)};
    }
}

// A model of T that is never defined: its members' addresses serve as template arguments only.
template <class T> struct TModel {
    T Value;
};
// Static storage makes its members' addresses constant expressions, which a template argument must
// be; the address of a function's Entry parameter is not known at compile time. No T is
// constructed for it, and code that read a value from it would need a definition, so use it for
// addresses only.
template <class T> extern const TModel<T> kModel;

// Each distinct Address gives its own instantiation and so its own text. Address is a TAddress
// pointing into kModel, and the compiler writes the path to that member into the text.
template <auto Address> constexpr const char *AddressText()
{
    // __PRETTY_FUNCTION__ is a GCC and Clang extension: the function's signature with its template
    // arguments spelled out. Its characters have static storage, so the pointer may be returned.
    // The wording is the compiler's, and MemberName depends on it.
    return __PRETTY_FUNCTION__;
}
// The parameter has to be called T, since TypeName searches this text for "T = "; under the name
// M, TypeName would return the whole signature.
template <class T> constexpr const char *TypeText()
{
    return __PRETTY_FUNCTION__;
}

// "...[with T = Name]" -> "Name".
inline std::string TypeName(std::string_view Text)
{
    // Searches from the front, so the parameter's own "T = " is met before anything inside the
    // type's name. In "[with T = LogViewer::TLogViewer]" from is 6, the name starts 4 further on
    // at 10 and to is 31, which gives 31 - 6 - 4 = 21 characters: LogViewer::TLogViewer, namespace
    // included.
    const auto from = Text.find("T = ");
    // The last bracket closes the argument list; a type's own text may hold brackets too, as an
    // array type's does.
    const auto to = Text.rfind(']');
    // With a marker missing, the whole text becomes the name, so the entry is still listed. The
    // order test protects the subtraction: the unsigned length would wrap round if to were below
    // from.
    return from == std::string_view::npos || to == std::string_view::npos || to < from
               ? std::string(Text)
               : std::string(Text.substr(from + 4, to - from - 4));
}

// "...(& kModel<T>.TModel<T>::Value.NS::T::Name)}]" -> "Name".
inline std::string MemberName(std::string_view Text)
{
    // In "Value.LogViewer::TLogViewer::Show)}]" the last closing parenthesis is at 33 and the
    // nearest dot or colon before it at 28, so the name has 33 - 28 - 1 = 4 characters: Show.
    // Searching from the end passes over parentheses earlier in the signature.
    auto to = Text.rfind(')');
    if (to == std::string_view::npos)
        return std::string(Text);
    const auto from = Text.find_last_of(".:", to);
    // With no dot or colon found, from is npos; from + 1 then wraps to 0 and the length comes out
    // as to, so everything ahead of the parenthesis is returned.
    return std::string(Text.substr(from + 1, to - from - 1));
}

// Must stay in step with the first two branches of EmptyHooks. False marks a type whose hooks
// cannot be listed, so that its empty list is not taken for a fully wired entry. IsHook is needed
// beside the aggregate test because a class that inherits constructors, as
// MenuCommandNumbers::TRunCommandNumber does, is not an aggregate.
template <class T> constexpr bool Inspectable = IsHook<T> || std::is_aggregate_v<T>;

template <class T, std::size_t... I> std::vector<std::string> EmptyMembers(const T &Entry, std::index_sequence<I...>)
{
    std::vector<std::string> empty;
    // Pointers into Entry itself, so the hooks' state is read where it stands and nothing is
    // copied.
    const auto addresses = MemberAddresses<sizeof...(I)>(Entry);
    // The index arrives as a type, since std::get needs J as a constant and an ordinary parameter
    // is not one. The fold below calls this from left to right, so the names come out in order of
    // declaration.
    const auto check = [&]<std::size_t J>(std::integral_constant<std::size_t, J>) {
        const auto &member = *std::get<J>(addresses).Of;
        // Tested at compile time so that data members drop out: for an int, !member would report 0
        // as an empty hook, and for a type without ! the code would not compile. For an empty hook
        // the same J is looked up in kModel, where the address is a constant and can be turned
        // into a name.
        if constexpr (IsHook<std::remove_cvref_t<decltype(member)>>)
            if (!member)
                empty.push_back(MemberName(AddressText<std::get<J>(MemberAddresses<sizeof...(I)>(kModel<T>.Value))>()));
    };
    (check(std::integral_constant<std::size_t, I>{}), ...);
    return empty;
}

// The empty hooks of Entry: "" for an empty one-hook entry, else the names of the empty members.
template <class T> std::vector<std::string> EmptyHooks(const T &Entry)
{
    // Asked first, so a class deriving from std::function counts as one hook and is not taken
    // apart, even where it is also an aggregate. The empty string has no member name to give but
    // makes the list's size 1, so a caller that tests for an empty list still sees the unset hook.
    if constexpr (IsHook<T>)
        return Entry ? std::vector<std::string>{} : std::vector<std::string>{std::string()};
    else if constexpr (std::is_aggregate_v<T>)
        return EmptyMembers(Entry, std::make_index_sequence<MemberCount<T>()>{});
    else
        return {};
}

} // namespace Registry::Detail
