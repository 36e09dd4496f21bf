#include "vek/animals/VisualIDFormat.h"

namespace VisualIDFormat {

int ExpandVIDYear(int Year)
{
    if (Year >= 1000)
        return Year;
    return Year <= 80 ? 2000 + Year : 1900 + Year;
}

} // namespace VisualIDFormat
