#pragma once
// The coordinate systems of maps, layers, images and files: their enumeration, stored names and classes.

#include "platform/rtl/SysUtils.h"

#include <QString>

#include <cstdint>
#include <initializer_list>

enum TMapCoordSystem : std::uint8_t {
    mcNone,
    mcLoMetric,
    mcAMG84,
    mcWGS84,
    mcGDA94,
    mcAGD66,
    mcAGD84,
    mcOneToOne,
    mcMGA94,
    mcNZMG,
    mcUTM,
    mcNZGD49,
    mcNZGD2000,
    mcNZTM
};
constexpr int MapCoordSystemCount = 14;

// A set of systems (16 bits).
class TMapCoordSystems {
public:
    constexpr TMapCoordSystems(std::initializer_list<TMapCoordSystem> Systems)
    {
        for (TMapCoordSystem s : Systems)
            FBits = std::uint16_t(FBits | (1u << s));
    }
    constexpr bool Contains(TMapCoordSystem System) const { return (FBits >> System) & 1u; }

private:
    std::uint16_t FBits = 0;
};

// Shown as easting and northing (page coordinates included).
constexpr TMapCoordSystems GridSystems{mcLoMetric, mcAMG84, mcMGA94, mcNZMG, mcUTM, mcNZTM};
// Longitude and latitude in degrees.
constexpr TMapCoordSystems EllipsoidSystems{mcWGS84, mcGDA94, mcAGD66, mcAGD84, mcNZGD49, mcNZGD2000};
constexpr TMapCoordSystems CommonCoordSystems{mcWGS84, mcGDA94, mcMGA94, mcNZMG, mcUTM, mcNZGD49};
// Never converted into another system.
constexpr TMapCoordSystems NonGeographicSystem{mcNone, mcLoMetric, mcOneToOne};

class ECoordsError : public Exception {
public:
    using Exception::Exception;
};

namespace MapCoords {

// The stored name ("NZTM2000" for mcNZTM).
QString CoordSystemAsText(TMapCoordSystem System);
// The system of a stored name, trimmed and without regard to case; "<None>" and unknown names raise ECoordsError.
TMapCoordSystem TextAsCoordSystem(const QString &Text);
// True for the zoned grids AMG, MGA and UTM.
bool CoordSystemHasZone(TMapCoordSystem System);

} // namespace MapCoords
