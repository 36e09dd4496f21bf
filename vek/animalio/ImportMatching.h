#pragma once
// The matching engine every import of individual-animal data passes through: it pairs each incoming animal ID with
// an animal of the register (automatically, from remembered mappings, through replaced tags, or as the user moves
// them), keeps the options the user chooses, and runs the writer of the kind of data on Import. This is the data
// of the matching screen, so that the rules and the writers run without widgets; the screen shows and edits it.
//
// The caller owns the incoming records, the column list and the records themselves, and the engine changes its
// lists (placeholder columns inserted, matched records removed, column names changed).

#include "platform/rtl/SysUtils.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/ImportEventLog.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

class TCSVVIDObj;
class TProgress;

// One incoming line of an animal file: its columns' texts (0-based); a column's text can be replaced.
struct TCSVRecord {
    QStringList Values;
    int ColumnCount() const { return int(Values.size()); }
    QString Column(int Index) const { return Index >= 0 && Index < Values.size() ? Values[Index] : QString(); }
    void SetColumn(int Index, const QString &Text)
    {
        if (Index >= 0 && Index < Values.size())
            Values[Index] = Text;
    }
};

// An incoming record with the animal ID the caller prepared for it.
struct TIncomingRecord {
    QString ID;
    TCSVRecord *Record = nullptr;
};
using TIncomingList = std::vector<TIncomingRecord>;

// A column of the file: its target field name and its descriptor.
struct TColumnEntry {
    QString Text;
    TCSVObj Column;
};
using TColumnList = std::vector<TColumnEntry>;

namespace ImportMatching {

// The import kinds; stored as ImportInfo.ImportType with the mappings, so never renumbered.
enum TImportKind : int {
    ikBPAnimals = 1,
    ikBPEBVs = 2,
    ikBPWeights = 3,
    ikCarcass = 4,
    ikCSVAnimals = 7,
    ikLambPlan = 8,
    ikFixedWidth = 10,
    ikPregTests = 13,
    ikTruTest = 14,
};
// The kind of a file import type (0 delimited, 1 fixed width, 3 pregnancy tests, 5 Tru-Test); 0 for any other.
int KindOfFileImportType(int FileImportType);

// Breed composition choices.
enum TBreedComposition : int { bcCalculated = 0, bcPrimaryBreed = 1, bcManual = 2, bcNone = 3 };

// An option of the screen.
struct TOption {
    bool Checked = false, Enabled = true, Visible = true;
};

struct TImportInputs {
    int Kind = ikCSVAnimals;
    QString FileName, Caption;
    // [1] visual ID, [2] electronic ID, [3] computer ID column; -1 when absent. [0] is not used.
    std::array<int, 4> KeyColumns{-1, -1, -1, -1};
    TDateTime ImportDate = 0;
    TIncomingList *Records = nullptr;
    TColumnList *Columns = nullptr; // animal files only
    std::array<const TCSVVIDObj *, 3> VIDParts{};
    bool ImportDupTraitWeight = false;
    // Files: recorded with the saved import format and the lines before the headings after an import.
    bool RecordFile = false;
    int FormatID = -1, LinesBefore = 0;
    // Pregnancy tests: the columns of the fields 1 VisualID ... 8 Weight (-1 when absent) and the season's MatingID.
    std::array<int, 9> PregColumns{-1, -1, -1, -1, -1, -1, -1, -1, -1};
    int MatingID = -1;
    // LambPlan tables: the query of the linked table and its field names (lower case) by list.
    QString SQL;
    QStringList AnimalColumns, TraitColumns, WeightColumns;
};

// A data row of the grid: an existing animal and the incoming ID matched to it (empty while unmatched).
struct TMatchRow {
    QString Existing;
    int AnimalID = 0;
    QString MatchedTo;
    TCSVRecord *Record = nullptr;
};
// An entry of the unmatched or duplicates list.
struct TListItem {
    QString Text;
    TCSVRecord *Record = nullptr;
};

class TImportMatchModel;
// The writer of a kind: runs on the model after the mappings are kept.
using TImportWriter = std::function<void(TImportMatchModel &)>;
// Writers by kind: the animal file writer for 7, 10 and 14 unless replaced; other libraries add theirs.
std::map<int, TImportWriter> &ImportWriters();

class TImportMatchModel {
public:
    explicit TImportMatchModel(const TImportInputs &Inputs);

    const TImportInputs &Inputs() const { return FInputs; }
    int Kind() const { return FInputs.Kind; }
    TImportEventLog Log;

    // Steps of building the screen's state: the dense column list, the lists and grid, mappings, automatic
    // matching, breed options, key panel and the options by kind.
    void Build();

    // ---- Grid and lists
    const std::vector<TMatchRow> &Rows() const { return FRows; }
    bool GridEnabled() const { return FGridEnabled; }
    const std::vector<TListItem> &Unmatched() const { return FUnmatched; }
    const std::vector<TListItem> &Duplicates() const { return FDuplicates; }
    int ManualCount() const { return FManualCount; }
    // The first data row holding the text in either column (exact, ignoring case); -1 when none.
    int FindRow(const QString &Text) const;
    int TopRow() const { return FTopRow; }
    // The unmatched list's entry with the text (ignoring case); -1 when none.
    int FindUnmatched(const QString &Text) const;

    // ---- Matching
    // Exact and case matches, repeated IDs set aside, replaced tags (the latest transfer of the old tag, shown with
    // "*" against the animal's current visual ID); whatever leads nowhere stays unmatched.
    void AutoMatch();
    enum TMappingMode { mmLoad = 0, mmSave = 1, mmDelete = 2 };
    void MaintainMappings(int Mode);

    // ---- Manual matching. Each answers whether anything changed.
    bool CanDropOnRow(int Row) const;
    bool DropFromList(int ListIndex, int Row);
    bool IsExactMatch(int Row) const;
    bool CanDragRow(int Row) const;
    bool SwapRows(int SourceRow, int TargetRow);
    bool ReturnToList(int Row);
    // Space or double click in the list: into the first free row.
    bool ListItemToFirstFreeRow(int ListIndex);
    // Shift+Up/Down and the buttons: the row's match with that of the nearest row above (Step -1) or below that
    // is not an exact match; the row moved to, or -1.
    int MoveMatch(int Row, int Step);
    bool ListsEnabled() const { return FListsEnabled; }

    // ---- Options (the screen's check boxes)
    TOption CreateNew{true}, MatchedOnly{false}, UpdateVIDs{true}, UpdateData{true}, CreateMobAttribs{false},
        ViewLog{true};
    int BreedComposition = bcNone;
    bool BreedCalculatedEnabled = false, BreedPrimaryEnabled = false, AttribsVisible = false, InfoVisible = true;
    bool KeyPanelVisible = false, KeyedOnCID = false, KeyedOnEID = false;
    QString KeyLabel, MatchCountLabel;
    int MatchedByKeys = 0;
    bool ImportEnabled() const;

    // ---- Shared value operations
    static bool ParseYesNo(const QString &Text, bool &Value);
    static bool IsValidTraitValue(const QString &Text, int TraitType);
    static bool IsValidFieldValue(const QString &Text, int FieldType);
    bool HasVisualID() const;
    QString GetRecordVisualID(const TCSVRecord *Record) const;
    // The AnimalID of the record's animal by computer, visual or electronic ID; 0 when none.
    int LocateByKeys(const TCSVRecord *Record, const QString &VisualID) const;
    TDateTime GetValueDate(const QString &VisualID, const QString &DateColumnType, TCSVRecord *Record,
                           const QString &FieldName);
    // The writer's own visual ID column for new animals (the electronic ID after the "No Visual ID" Yes).
    int VisualIDColumn() const { return FVisualIDColumn; }
    void UseElectronicIDAsVisualID() { FVisualIDColumn = FInputs.KeyColumns[2]; }

    // ---- The Import action: the question, the mappings, the writer; false when the user said no. The log's
    // showing is the screen's.
    bool Import();
    // Set by the writer: the run rolled back.
    bool Aborted = false;
    // A writer's run that rolled back ends its log with "Import Aborted", the failure (when any) as an error line
    // before it; false otherwise, for the writer's own closing block.
    bool LogAborted(TDateTime Started, const QString &Failure);

    TProgress *Progress = nullptr;
    void StartProgress(int Maximum, const QString &Caption);
    void StepProgress();

private:
    void MakeColumnsDense();
    void LoadGrid();
    void SetMatch(int Row, const QString &Text, TCSVRecord *Record);
    void SetKeyPanel();
    void SetOptionsByKind();

    TImportInputs FInputs;
    std::vector<TMatchRow> FRows;
    QHash<QString, int> FExistingIndex;          // lower-cased existing ID -> first row
    QHash<QString, std::set<int>> FMatchedIndex; // lower-cased "Matched To" -> rows
    std::vector<TListItem> FUnmatched, FDuplicates;
    bool FGridEnabled = true, FListsEnabled = true;
    int FManualCount = 0, FTopRow = 0;
    int FVisualIDColumn = -1;
};

// The matching screen, filled by the import screens' library: shows the model modally and answers whether it was
// closed by Import. Empty: nothing is imported.
struct TImportMatchScreen : std::function<bool(TImportMatchModel &)> {
    using std::function<bool(TImportMatchModel &)>::function;
};

// Builds the matching state of the inputs and shows the matching screen; true when it closed by Import. A file's
// import is then recorded with its text and log (SA_ImportedTextFiles).
bool ImportAnimalData(const TImportInputs &Inputs);
// The entry of the animal file import screen: the file import type gives the kind (false, showing nothing, for a
// type without one).
bool ImportCSVAnimalData(TIncomingList &Records, const QString &FileName, const QString &Caption,
                         const std::array<int, 4> &KeyColumns, TDateTime ImportDate, TColumnList &Columns,
                         const std::array<const TCSVVIDObj *, 3> &VIDParts, int FileImportType,
                         bool ImportDupTraitWeight, int FormatID = -1, int LinesBefore = 0,
                         const std::array<int, 9> &PregColumns = {-1, -1, -1, -1, -1, -1, -1, -1, -1},
                         int MatingID = -1);

} // namespace ImportMatching
