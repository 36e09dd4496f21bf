#pragma once
// The per-user settings of the map windows (a window's place, a dialog's last choices) in the settings store: a
// store that cannot answer gives the default, one that cannot be written forgets the value, and the window works on.

#include <QString>

namespace MapSettings {

int ConfigInteger(const QString &Key, int Default);
void StoreConfigInteger(const QString &Key, int Value);

} // namespace MapSettings
