#include "vek/db/ClientFlags.h"

namespace ClientFeatures {

TClientFlags &ClientFlags()
{
    static TClientFlags flags;
    return flags;
}

} // namespace ClientFeatures
