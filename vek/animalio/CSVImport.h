#pragma once
// The animal file import screen's data: the file read (refused whole when it is not a text file the import can
// take), its heading line and data lines, the column layout the user assigns, the checks of that layout with the
// key, pregnancy and treatment column maps they find, and the data lines prepared for the matching engine. The
// screen shows and edits this; the rules run without widgets.

#include "platform/rtl/SysUtils.h"
#include "vek/animalio/CSVFormats.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/ImportText.h"
#include "vek/animalio/VisualIDParts.h"
#include "vek/animals/CSVLines.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <deque>
#include <functional>
#include <vector>

class TAnimalList;
class TProgress;

namespace CSVImport {

// The file import types; also the CSVType of the formats the screen saves and loads.
enum TImportType : int { itDelimited = 0, itFixedWidth = 1, itPregTests = 3, itTruTest = 5 };

// Limits of a file the import reads: larger files, longer lines and files holding NUL bytes are refused.
using ImportText::kMaxFileBytes;
using ImportText::kMaxLineBytes;

// The lines of an import file, its bytes read as Windows-1252 (CR LF, LF or CR), or an EInOutError naming the file
// (and the line) when the file cannot be read, is not text, or is too large.
QStringList ReadImportFile(const QString &FileName);
// The text of the file (ImportText::DecodeImportBytes), with the same refusals.
QString ReadImportFileText(const QString &FileName);

// The Tru-Test date of a file's third line ("Date: 5/06/2008"); false, leaving Date, when it gives no valid date.
bool TruTestDate(const QString &Line, TDateTime &Date);

// The pregnancy-test field names of the column map (index 1 to 8) and the treatment field names (1 to 4).
const QStringList &PregnancyFieldNames();
const QStringList &TreatmentFieldNames();
// The pregnancy-test fields offered in the Field column, sorted.
QStringList OfferedPregnancyFields();
// The Type list; on the wizard page with "Veterinary Treatments".
QStringList ColumnTypes(bool WizardPage);

struct TDataLine {
    QString Tag;       // the line's visual tag, once the layout is checked
    TCSVRecord Record; // the line's values in column order
};

class TCSVImportState {
public:
    explicit TCSVImportState(int ImportType = itDelimited);

    int ImportType() const { return FImportType; }
    // Setting the type empties a fixed-width layout and starts a Tru-Test file four lines down.
    void SetImportType(int Type);
    bool WizardPage = false;

    // ---- The file
    QString FileName;
    // The file's text and its lines.
    QString FileText;
    QStringList FileLines;
    // Reads the file (refused files raise, nothing changed); guesses delimited or fixed width from its last
    // non-empty line; reads a Tru-Test date; reads the headings in reset mode. Raises when every line is empty.
    // False when the heading line is missing ("This is not a valid CSV file for importing" is the screen's).
    bool LoadCSVFile(const QString &Name);
    // The file is the one read: not gone, not changed since.
    bool FileUnchanged() const;
    int LinesBefore() const { return FLinesBefore; }
    // The user's change reads the headings in keep mode, the screen's own in reset mode (delimited types only).
    void SetLinesBefore(int Value, bool ByUser);
    int MaxLinesBefore() const { return std::max(0, int(FileLines.size()) - 1); }

    // ---- Headings, data lines, layout
    QStringList Headings;
    std::vector<std::optional<TCSVObj>> HeadingColumns;
    std::deque<TDataLine> DataLines;
    std::vector<int> OddLines;
    CSVFormats::TLayout Layout;
    bool ReadColumnHeadings(bool Reset);

    // Type and field choices of a layout row, as the grid's editing rules give them.
    void SetRowType(int Row, const QString &Type);
    void SetRowField(int Row, const QString &Field);
    // The animal detail columns are read again at the next animal field (after the set-up changed them).
    void ForgetFieldNames() { FFieldNames = {}; }
    // Adds or removes a layout row (fixed width).
    void AddLayoutRow();
    void RemoveLayoutRow(int Row);

    // ---- Column maps: -1 unassigned, entry 0 unused.
    std::array<int, 4> KeyColumns{-1, -1, -1, -1};
    std::array<int, 9> PregColumns{};
    std::array<int, 5> TreatColumns{};

    // ---- Formats and flags
    int FormatID = -1;
    bool Loading = false, NewFile = false, AssignmentsChanged = false;
    void LoadFormat(int ID);
    // The layout into the current format, in one transaction.
    void SaveColumnsToFormat();
    // "Save Format...": the layout checked, the saved formats dialog in save mode, the layout written into the
    // chosen format; false when a check failed or no format was chosen.
    bool SaveFormat();

    // ---- Steps 4 and 5
    TDateTime DefaultDate = 0; // 0: empty
    bool ImportDuplicates = false;
    int MatingID = -1;         // pregnancy tests: the selected season, -1 when none

    // ---- The checks and the preparing of the data lines
    bool BuildImportColumns(bool &DateNeeded);
    void SplitFixedWidthLines();
    void DropShortLines();
    // Continue: the checks, the questions and the engine; true when the import ran (the screen closes).
    bool Continue();
    // The engine's entry; replaced by tests to record what it is given.
    using TEngine = std::function<bool(TIncomingList &, const QString &, const QString &, const std::array<int, 4> &,
                                       TDateTime, TColumnList &, const std::array<const TCSVVIDObj *, 3> &, int, bool)>;
    TEngine Engine;
    // The source caption handed to the engine.
    QString SourceCaption() const;

    // ---- The livestock wizard's file page (type 0)
    // An Operation column is assigned: the file names treatments.
    bool HasTreatments() const { return TreatColumns[1] >= 0; }
    // The checked data lines into the wizard's animal list, which is emptied first: each line with a tag (its value
    // in the Visual ID column, else the Electronic ID column, else the Computer ID column) gives one animal, filled
    // from the register where it is stored; with an Operation column the work table LS_TreatmentCSV is emptied
    // once and each line naming an operation adds its treatment unless an equal one was written; then every
    // animal's mob and paddock at the job date. Returns the number of treatment rows written.
    int LoadWizardAnimals(TAnimalList &Animals, int JobNo, TDateTime JobDate, TProgress *Progress);

    TCSVVIDObj VIDTag{TCSVVIDObj::vpTag}, VIDYear{TCSVVIDObj::vpYear}, VIDNumber{TCSVVIDObj::vpNumber};

private:
    void ResetMaps();
    CSVLines::TAnimalFieldNames FFieldNames;
    int FImportType = itDelimited;
    int FLinesBefore = 0;
    qint64 FFileSize = -1;
    QDateTime FFileModified;
};

} // namespace CSVImport
