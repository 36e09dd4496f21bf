/*
 * Passes integer settings to and from ConfigFiler and stops any std::exception from reaching the
 * caller.
 */
#include "lib/ovmapbase/MapSettings.h"

#include "lib/ovdata/ConfigFiler.h"

namespace MapSettings {

int ConfigInteger(const QString &Key, int Default)
{
    try {
        // The result is passed on without a range check here.
        return ConfigFiler::GetConfigInteger(Key, Default);
    } catch (const std::exception &) {
        return Default;
    }
}

void StoreConfigInteger(const QString &Key, int Value)
{
    // A caller gets no sign that the write failed.
    try {
        ConfigFiler::SetConfigInteger(Key, Value);
    } catch (const std::exception &) {
        // The value is forgotten.
    }
}

} // namespace MapSettings
