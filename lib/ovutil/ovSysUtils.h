// System facts the program shows or records.
#pragma once

#include <QString>

namespace ovSysUtils {

// The login name of the effective user, else $USER, else "(unknown)"; at most 150 characters.
QString GetWindowsUserName();

} // namespace ovSysUtils
