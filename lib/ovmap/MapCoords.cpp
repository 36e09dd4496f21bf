#include "lib/ovmap/MapCoords.h"

#include <QCoreApplication>

#include <array>

namespace MapCoords {
namespace {

const std::array<const char *, MapCoordSystemCount> Names = {"<None>", "LOMETRIC", "AMG84",    "WGS84",   "GDA94",
                                                             "AGD66",  "AGD84",    "OneToOne", "MGA94",   "NZMG",
                                                             "UTM",    "NZGD49",   "NZGD2000", "NZTM2000"};

} // namespace

QString CoordSystemAsText(TMapCoordSystem System)
{
    if (int(System) >= MapCoordSystemCount)
        throw ECoordsError(QCoreApplication::translate("MapCoords", "Unknown coordinate system #") +
                           QString::number(int(System)));
    return QLatin1String(Names[System]);
}

TMapCoordSystem TextAsCoordSystem(const QString &Text)
{
    const QString name = Text.trimmed();
    for (int i = 1; i < MapCoordSystemCount; ++i)
        if (name.compare(QLatin1String(Names[size_t(i)]), Qt::CaseInsensitive) == 0)
            return TMapCoordSystem(i);
    throw ECoordsError(QCoreApplication::translate("MapCoords", "Unknown coordinate system ") + QLatin1Char('"') +
                       name.toUpper() + QLatin1Char('"'));
}

bool CoordSystemHasZone(TMapCoordSystem System)
{
    return System == mcAMG84 || System == mcMGA94 || System == mcUTM;
}

} // namespace MapCoords
