#pragma once
// The data locations as the client register reads them: the data folder, private data mode, the user's own data
// folder, the one resolver of database file names and blank database files. The program's data-location unit
// (Global) keeps them; this adapter gives the register one place to read them (and tests one place to set them).
// Folders end with "/".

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

// The one spelling of a database file: a name inside the data folder is resolved part by part from there
// (sub-folders included), any other in its folder.
QString ResolveDatabaseFileName(const QString &Path);

// An empty database file; an existing file is kept (True) unless Overwrite. Errors are shown and give False.
bool CreateBlankMDB(const QString &FileName, bool Overwrite);

} // namespace ClientPaths
