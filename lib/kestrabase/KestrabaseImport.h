#pragma once
// The providers' data imports of the chemical database and what they share: the table map, the source folder's
// check, the import frame that runs each import all or nothing, the Merado provider's import from its dBase files
// or from a chemical database file, the error file and its viewer, and the compaction of the database file.
//
// All or nothing: the frame copies the database file to "<name>.old" first and runs the provider's import in one
// transaction; a failure rolls it back (the indexes dropped for the bulk load come back with it), and where the
// rollback could not run whole, puts the ".old" copy back in place of the database file.

#include "platform/db/DB.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class TDatabase;
class TovQuery;

namespace KestrabaseImport {

enum TImportDatabaseType { idtMeradoDBase, idtMeradoAccess, idtInfoPestFoxPro };

// What the import tells the form while it runs: the two bars (0-100), the overall label, and a repaint.
struct TImportFeedback {
    std::function<void(int Percent)> TableProgress;
    std::function<void(int Percent)> OverallProgress;
    std::function<void(const QString &Caption)> ProgressLabel;
    // The table label: the item being worked on.
    std::function<void(const QString &Caption)> TableLabel;
};

struct TMapRow {
    QString KestrabaseTableName;
    QString CompanyTableName;
};
// The enabled map rows of the provider (every row with EnabledOnly false) in ascending ProcessOrder.
std::vector<TMapRow> ReadImportMap(TDatabase &Database, const QString &Provider, bool EnabledOnly = true);

// "[Name]".
QString Bracketed(const QString &Name);
// "INSERT INTO [Table] ([A], [B]) VALUES (:p0, :p1)": one bound value a column, named p0, p1 and on.
QString InsertStatement(const QString &Table, const QStringList &Columns);

// The insert of InsertStatement for one table of Db, prepared once for all the rows of a load: Insert binds a row's
// values in column order, each as its column's type, an invalid or null value as null.
class TTableInsert {
public:
    TTableInsert(TDatabase &Db, const QString &Table, const QStringList &Columns, std::vector<TFieldType> Types);
    ~TTableInsert();
    TTableInsert(const TTableInsert &) = delete;
    TTableInsert &operator=(const TTableInsert &) = delete;
    void Insert(const QVariantList &Values);

private:
    std::unique_ptr<TovQuery> FQuery;
    std::vector<TFieldType> FTypes;
};

// ".dbf" for the dBase sources, ".mdb" for the chemical database file.
QString FileExtension(TImportDatabaseType Type);
// Whether Folder exists and holds the type's files: "Kestrabase.mdb" for idtMeradoAccess, any "*.dbf" otherwise.
bool CheckDirForFiles(TImportDatabaseType Type, const QString &Folder);
// The root of the first mounted optical volume (with a trailing "/"); empty when there is none.
QString GetFirstCDDriveLetter();
// The folder the import's error file and the update's archive go to instead of the user's data folder, when set.
QString &DataFolderOverride();
// The user's data folder, or the override.
QString DataFolder();
// "CRC Merado Chemical Database Import Errors.txt" in DataFolder().
QString ErrorFileName();
// The database file's backup beside it: "<name>.old".
QString BackupFileName(const QString &DatabaseFile);

// Closes every connection to the chemical database file this program holds.
void CloseChemicalDatabase();
// The chemical database file: gKestrabasePath, else the alias's file.
QString DatabaseFile();

// The frame: closes the chemical database, copies it to the backup, keeps the index definitions, runs Prepare
// (outside any transaction: sources are attached there), then in one transaction on a database of its own drops the
// indexes, empties the schema information table, runs Import and restores the indexes (a failed Import's rollback
// brings them back); compacts when the import succeeded. False when anything failed (after the message of whoever
// failed): the database file is then as it was, by the rollback or, where that could not run, put back from the
// backup.
// Drop says whose indexes go: every table's before Import runs, or (idAsWritten) only those of the tables Import
// names to dbKestrabase::DropIndexes(Tables) when it comes to write them.
enum TIndexDrop { idEveryTable, idAsWritten };
bool RunImport(const std::function<bool()> &Prepare, const std::function<bool(TDatabase &)> &Import,
               const TImportFeedback &Feedback, TIndexDrop Drop = idEveryTable);

struct TMeradoImport {
    TImportDatabaseType Type = idtMeradoDBase;
    // Ends with a path delimiter; file names are appended to it.
    QString SourceFolder;
    bool ShowTableNames = false;
    // The title panel's caption, the head of every error box.
    QString Title;
};
// The Merado import as a whole: RunImport around the table-by-table load. True only when every table loaded and
// the registration numbers were copied.
bool DoImportData_Merado(const TMeradoImport &Import, const TImportFeedback &Feedback);

// Compacts the chemical database file after closing it. False without a message when another program holds it or
// compacting fails; Label, when set, shows "Compacting Data :" meanwhile and is given its caption back.
bool CompactKestrabase(const std::function<QString()> &LabelCaption = {},
                       const std::function<void(const QString &)> &SetLabel = {});

// The log viewer of the import's error file: the file, its caption (none keeps the viewer's), width and height
// when above 0, word wrap. True when closed with OK; false without a viewer.
using TImportLogViewer =
    std::function<bool(const QString &FileName, const QString &Caption, int Width, int Height, bool WordWrap)>;
void SetImportLogViewer(TImportLogViewer Viewer);
bool ShowImportLogDlg(const QString &FileName, const QString &Caption, int Width, int Height, bool WordWrap);

// Contact details out of a company's notes: Email, WebSite and Mobile from their lines, the other lines as Notes.
struct TContactDetails {
    QString Notes;
    QString Email, WebSite, Mobile;
    bool HasEmail = false, HasWebSite = false, HasMobile = false;
};
TContactDetails ExtractContactDetails(const QString &Notes);

// Test hook: called before each map row's table is loaded (Merado) or filled (InfoPest), with its chemical
// database table.
std::function<void(const QString &Table)> &BeforeTableHook();

} // namespace KestrabaseImport
