#pragma once
// Laboratory data files read into the test records (the generic layout, the Zandrel soil layout and the SoilTRAX
// sampling file): the data kinds (each with its window caption, least column count and tables), the reading of a
// delimited file (the heading row, cells split at commas and tabs outside double quotes, a quoted line end kept, typed cells with their four
// errors), the paddock names a file names, and the generic layout's import: items found or added by heading, one
// record per paddock, date and site, one detail row per filled test cell. One file is imported in one transaction of
// the client database: a failure leaves nothing of it.

#include "vek/labtests/LabTestMembers.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TProgress;

namespace LabTests {
struct TImportMapView;
}

namespace LabTests {

// The data kinds a test window imports (kept in ImportInfo by the paddock matching: the numbers are fixed).
struct TImportKind {
    int Kind;
    QString Caption;  // the window's caption
    QString StepWord; // "Step &1.  Select %s Test Data File to Import"
    int LeastColumns;
    TMember Member;   // the records' member
    QString GroupName; // the map layer group of positioned files
};
// The kind's row; nullptr for a kind this system does not import.
const TImportKind *ImportKind(int Kind);

enum class TValueKind { Text, Number, Integer, Date };

// A loaded file: the data rows (the heading row removed), the headings, whether the generic file starts with
// latitude and longitude.
struct TDataFile {
    int Kind = 0;
    QString Path;
    QStringList Lines;
    QStringList Headings;
    bool HasPositions = false;
    // SoilTRAX files: the laboratory key's index (-1 none), the other operations' blocks, messages of the load.
    int LabIndex = -1;
    int OtherOperations = 0;
    QStringList Notes;
};

// 1 plus the commas outside double quotes of the line; 0 for an empty line or one with an odd count of quotes.
int CountColumns(const QString &Line);
// The line cut at commas and tabs outside double quotes (Delimited): each cell trimmed, a quoted cell unquoted and
// its doubled quotes made one.
QStringList SplitCells(const QString &Line);
// Reads the cell of a data row (from 0) and column (from 1), the default standing for an empty cell; the cell's
// error text ("Error : ...") or empty, Value holding the value (a date with its "/" made the regional separator).
QString GetColumnValue(const TDataFile &File, int Row, int Column, const QString &Default, TValueKind Kind,
                       bool EmptyAllowed, QString &Value);
// The "Invalid Data in File..." text of a cell error.
QString DataFileErrorText(const QString &ColumnName, int Line, const QString &Path, const QString &Error);

// Reads the file for its kind: the heading row checked and removed. Returns the problem's message (empty when it
// loaded); a file that cannot be read raises.
QString LoadImportFile(int Kind, const QString &Path, TDataFile &File);
// The distinct paddock names of the rows in order of first appearance; a row without one gives its message in
// Problem and an empty list.
QStringList CollectPaddockNames(const TDataFile &File, const QString &PaddockWord, QString &Problem);

// What the generic import did.
struct TImportResult {
    int Records = 0;      // records added
    int Updated = 0;      // records found again
    int Details = 0;      // detail rows written
    int SkippedRows = 0;  // rows without a matched paddock or with a bad key cell
    int Points = 0;       // records linked to a map point
};

// The generic layout into the kind's tables for the season, paddock names translated by Matches (a name without a
// match skips its row). Cell messages go to Report; a whole-file check that fails ends the import with false and
// nothing written. Errors raise after the rollback.
// A positioned file on a map view (Map) also makes a point per record whose position lies within -90 to 90 and
// -180 to 180, in the kind's layer group and the season's layer; the view's unsaved changes are saved first, and
// refusing that ends the import with false and nothing written.
bool ImportGenericCSV(const TDataFile &File, const QString &Year, const QHash<QString, int> &Matches,
                      const std::function<void(const QString &)> &Report, TProgress *Progress,
                      TImportResult &Result, const TImportMapView *Map = nullptr);

// The Zandrel soil layout (kind 0): paddock in column 4, site 6, date 9, text items in columns 10 and 11, numeric
// ones from 12 on, each item by its whole heading. A column that fails its check ends the import with false and
// nothing written.
bool ImportZandrelFile(const TDataFile &File, const QString &Year, const QHash<QString, int> &Matches,
                       const std::function<void(const QString &)> &Report, TProgress *Progress, TImportResult &Result);
// The soil item of that name (found ignoring case, else added at the end of the display order) written with its
// short name and kind of value; its ID.
int WriteSoilTestItem(const QString &Name, bool Numeric);
// The record's detail row of the soil item, added with the item's display order when it is missing.
void AddSoilDetailRow(int JobNo, int ItemID);
// The file's layout by its kind.
bool ImportTestFile(const TDataFile &File, const QString &Year, const QHash<QString, int> &Matches,
                    const std::function<void(const QString &)> &Report, TProgress *Progress, TImportResult &Result,
                    const TImportMapView *Map = nullptr);

// ---- The SoilTRAX sampling file (kind 1)

// The laboratory keys of the "$type" line, in the order tried.
const QStringList &LaboratoryKeys();
// The index of the first key the lower-cased line contains; -1 when none.
int FindLaboratoryType(const QString &Line);
// 1 January of Year plus Seconds; 0 when that is no date.
double UnixSecondsToDateTime(int Year, qint64 Seconds);
// Replaces the lines by the data lines of the soil-sampling blocks, in file order; counts the other operations'
// blocks and notes the laboratory key. Header problems go to Report (the lines collected before them are kept).
// The refusal's message when no line was collected, else empty.
QString LoadSoilTraxFile(TDataFile &File, const std::function<void(const QString &)> &Report);
// Records (located by paddock, date-time and site) each with its point in the "SoilTrax" group and the layer
// "season (Soil)", and for the CSBP key the gravel and soil type items. An invalid sample date ends the import with
// false and nothing written.
bool ImportSoilTraxRecords(const TDataFile &File, const QString &Year, const QHash<QString, int> &Matches,
                           const std::function<void(const QString &)> &Report, TProgress *Progress,
                           TImportResult &Result, const TImportMapView *Map);

} // namespace LabTests
