/*
 * Names the library file, joins it to the program folder and reports whether a regular file stands
 * there, without loading it.
 */
#include "lib/kestrabase/Kestrabase.h"

#include <QFileInfo>

namespace Kestrabase {

QString LibraryFileName()
{
    return QStringLiteral("libvek_kestrabase.so");
}

QString LibraryFilePath(const QString &ProgramFolder)
{
    QString folder = ProgramFolder;
    // An empty folder stays empty, giving a relative path instead of one at the root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + LibraryFileName();
}

bool LibraryPresent(const QString &ProgramFolder)
{
    return QFileInfo(LibraryFilePath(ProgramFolder)).isFile();
}

} // namespace Kestrabase
