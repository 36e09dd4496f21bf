#include "vek/livestock/LSGrazingCalcs.h"

#include "vek/livestock/LSSettings.h"

#include <QString>

#include <cmath>

namespace LSGrazingCalcs {

double CalcDSEFromWeight(double Weight)
{
    const double standard = LSSettings::LivestockUnit();
    if (Weight <= 0 || standard <= 0)
        return 0;
    const double dse = std::exp(0.75 * std::log(Weight)) / std::exp(0.75 * std::log(standard));
    if (!std::isfinite(dse))
        return 0;
    // Rounded to two decimals as the text "%.2f" would give it.
    return QString::number(dse, 'f', 2).toDouble();
}

} // namespace LSGrazingCalcs
