#pragma once
// A set of enum members that travels as a 16-bit value whose bit n is member n, so it can be stored and traced as
// a number.

#include <cstdint>
#include <initializer_list>

template <typename E>
class TOptionSet {
public:
    constexpr TOptionSet() = default;
    constexpr TOptionSet(std::initializer_list<E> Members)
    {
        for (E m : Members)
            FBits |= Bit(m);
    }
    static constexpr TOptionSet FromBits(std::uint16_t Bits)
    {
        TOptionSet s;
        s.FBits = Bits;
        return s;
    }
    constexpr std::uint16_t Bits() const { return FBits; }
    constexpr bool Contains(E m) const { return (FBits & Bit(m)) != 0; }
    constexpr bool Empty() const { return FBits == 0; }
    constexpr TOptionSet &Include(E m)
    {
        FBits |= Bit(m);
        return *this;
    }
    constexpr TOptionSet &Exclude(E m)
    {
        FBits &= static_cast<std::uint16_t>(~Bit(m));
        return *this;
    }
    constexpr TOptionSet operator+(TOptionSet o) const { return FromBits(FBits | o.FBits); }
    constexpr TOptionSet operator-(TOptionSet o) const { return FromBits(FBits & ~o.FBits); }
    constexpr bool operator==(const TOptionSet &) const = default;

private:
    static constexpr std::uint16_t Bit(E m) { return static_cast<std::uint16_t>(1u << static_cast<unsigned>(m)); }
    std::uint16_t FBits = 0;
};
