#pragma once
// The chemical database package's library file, whose presence in the program folder tells whether the chemical
// database can be used. On this system the library is "libvek_kestrabase.so", built beside the program.

#include "lib/kestrabase/KestrabaseTypes.h"

#include <QString>

namespace Kestrabase {

// The library file's name in the program folder.
QString LibraryFileName();
// Folder (ending in "/") + LibraryFileName().
QString LibraryFilePath(const QString &ProgramFolder);
bool LibraryPresent(const QString &ProgramFolder);

} // namespace Kestrabase
