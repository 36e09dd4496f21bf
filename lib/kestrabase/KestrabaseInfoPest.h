#pragma once
// The InfoPest provider's import from its dBase/FoxPro files. The chemical database itself carries the layout of
// the provider's files: each map row's file is loaded into its work table "Temp_" + file, the saved query "Qry" +
// table reshapes the work table into the provider's rows of that table, and a few tables are finished row by row
// (the units of the constituents, the residue limits cleaned of their marks, the chemical groups split). Then the
// states, standards and mode rows are ensured, a brand's several company rows are merged into one, and every work
// table is emptied. The whole runs in the import frame: all or nothing.
//
// The provider file set read here (DEALER, PRODUCT, ACTIVE, CONSTIT, USAGE, HOST and RESIDUE with the fields of
// their work tables) is this program's own definition, shipped as the map rows, work tables and saved queries of
// the chemical database.

#include "lib/kestrabase/KestrabaseImport.h"

namespace KestrabaseImport {

struct TInfoPestImport {
    // Ends with a path delimiter; file names are appended to it.
    QString SourceFolder;
    // The title panel's caption, the head of the error box.
    QString Title;
    // Keeps the trace lines and writes them to ImportLogFileName(), shown at the end (also after a failure).
    bool Trace = false;
};

// "Kestrabase_ImportLog.txt" in DataFolder(), the user's own folder.
QString ImportLogFileName();
// "InfoPest Chemical Database Import Notes.txt" in DataFolder(): the products the files give that the import left
// out or brought in without an active constituent, each with why. Written by every import that runs to its end and
// shown when it names any.
QString NotesFileName();

// The product group codes Temp_PRODUCT keeps.
const QStringList &KeptProductGroups();

// The InfoPest import as a whole: RunImport around the three passes over the provider's map rows. True when it ran
// to its end; a failure has shown its step and error and left the database as it was.
bool DoImportData_InfoPest(const TInfoPestImport &Import, const TImportFeedback &Feedback);

} // namespace KestrabaseImport
