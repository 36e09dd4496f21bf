#pragma once
// The data locations the client register needs, in their least form until the program's data-location unit
// provides them: the data folder, the private data folder and its mode, the user's own data folder, the one
// resolver of database file names and the creation of a blank database file. Folders end with "/".

#include <QString>

namespace ClientPaths {

// The folder of the databases (the private data folder in private data mode).
QString DataFolder();
void SetDataFolder(const QString &Folder);
// Private data mode: every user has a private data folder, each client a sub-folder of it.
bool PrivateDataMode();
void SetPrivateDataMode(bool Value);
// The user's own data folder (never the program folder, which a Linux installation cannot write).
QString UserDataFolder();
void SetUserDataFolder(const QString &Folder);

// The one spelling of a database file: the program's names come in several cases ("VEK.MDB", "Vek.mdb"), which
// are one file on the system the data comes from. Each component that does not exist as written is matched
// without regard to case in its folder; a name with no match is returned as written (a new file).
QString ResolveDatabaseFileName(const QString &Path);

// An empty database file; an existing file is kept (True) unless Overwrite, which deletes it first. Errors go
// to the error trap and give False.
bool CreateBlankMDB(const QString &FileName, bool Overwrite);

} // namespace ClientPaths
