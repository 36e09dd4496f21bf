#pragma once
// The option sets of the client switch and of database validation. Both travel as 16-bit values whose bit n is
// member n, so they can be stored and traced as numbers.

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

// What a client switch leaves out.
enum TSwitchOption {
    soBypassValidate = 0,
    soFastSwitch = 1,
    soAppIsClosing = 2,
    soBypassWriteFeatures = 3,
    soBypassRefreshFarmFilter = 4,
    soBypassRefreshActiveActivities = 5,
    soBypassSetMainFormCaption = 6,
    soBypassMappingDataLoad = 7,
    soBypassRefreshUnits = 8,
    soBypassInitUserData = 9,
    soBypassInitClientData = 10,
    soQuiet = 11,
    soBypassSetMainPanelNil = 12,
};
using TSwitchOptions = TOptionSet<TSwitchOption>;

// What database validation does.
enum TValidateOption {
    vdVEKData = 0,
    vdMappingData = 1,
    vdForceDDF = 2,
    vdForceDataUpdates = 3,
    vdBypassDDF = 4,
    vdBypassSystemDataUpdates = 5,
    vdNoDDFProgressDisplay = 6,
    vdDoDBUpgrade = 7,
    vdBypassPreDDFRoutines = 8,
    vdBypassPostDDFRoutines = 9,
};
using TValidateOptions = TOptionSet<TValidateOption>;
