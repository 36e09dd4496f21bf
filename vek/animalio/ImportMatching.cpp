/*
 * Pairs the records of an import file with the animals in the register and hands the result to the
 * writer for the import's kind. ImportAnimalData builds the model, shows it on the registered
 * screen and records the file once the screen accepts. Build sorts the incoming IDs, loads one row
 * per stored animal, applies the saved mappings, then matches by text; the drag methods move
 * matches by hand afterwards. An item sits in the unmatched list, on a row or among the
 * duplicates. Rows and list hold pointers to the incoming records, so the caller's list must
 * outlive the model.
 */
#include "vek/animalio/ImportMatching.h"

#include "lib/ovdata/ovData.h"
#include "vek/animalio/AnimalFileWriter.h"
#include "vek/animalio/BreedPlanWriters.h"
#include "vek/animalio/PregTestWriter.h"
#include "vek/animalio/VisualIDParts.h"
#include "vek/animals/VisualIDFormat.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace ImportMatching {

namespace {

// The SourceField value under which MaintainMappings stores and finds the tag mappings in
// ImportInfo.
const QString kVisualID = QStringLiteral("VisualID");

// Both hash indexes are keyed through this on insert, lookup and removal; a key built any other
// way would miss rows whose tag differs only in case.
QString Key(const QString &Text)
{
    return Text.toLower();
}

bool LessText(const TListItem &A, const TListItem &B)
{
    return QString::compare(A.Text, B.Text, Qt::CaseInsensitive) < 0;
}

// Inserts after items of equal text. The list must already be in LessText order, which Build sets
// up and AutoMatch preserves.
void InsertSorted(std::vector<TListItem> &List, const TListItem &Item)
{
    List.insert(std::upper_bound(List.begin(), List.end(), Item, LessText), Item);
}

// True when any one of the names is the text of a column, ignoring case; a null list has no
// columns.
bool HasColumn(const TColumnList *Columns, std::initializer_list<const char *> Names)
{
    if (!Columns)
        return false;
    for (const TColumnEntry &e : *Columns)
        for (const char *n : Names)
            if (e.Text.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return true;
    return false;
}

} // namespace

// Gives 0 for a type with no matching kind, which ImportCSVAnimalData takes as a refusal. Type 3,
// for example, becomes ikPregTests, while 2 and 4 give 0.
int KindOfFileImportType(int FileImportType)
{
    switch (FileImportType) {
    case 0:
        return ikCSVAnimals;
    case 1:
        return ikFixedWidth;
    case 3:
        return ikPregTests;
    case 5:
        return ikTruTest;
    default:
        return 0;
    }
}

// The map is built at the first call and handed out by reference, so a change to an entry affects
// later imports. Import skips a kind whose entry is missing or null.
std::map<int, TImportWriter> &ImportWriters()
{
    static std::map<int, TImportWriter> writers{{ikCSVAnimals, &AnimalFileWriter::ImportAnimalFile},
                                                {ikFixedWidth, &AnimalFileWriter::ImportAnimalFile},
                                                {ikTruTest, &AnimalFileWriter::ImportAnimalFile},
                                                {ikPregTests, &PregTestWriter::ImportPregnancyTests},
                                                {ikBPAnimals, &BreedPlanWriters::ImportBreedPlanAnimals},
                                                {ikBPEBVs, &BreedPlanWriters::ImportBreedPlanEBVs},
                                                {ikBPWeights, &BreedPlanWriters::ImportBreedPlanWeights},
                                                {ikCarcass, &BreedPlanWriters::ImportCarcassData},
                                                {ikLambPlan, &BreedPlanWriters::ImportLambPlanData}};
    return writers;
}

// Entry 1 of KeyColumns is the visual ID column, 2 the electronic ID and 3 the computer ID; -1
// means unassigned.
TImportMatchModel::TImportMatchModel(const TImportInputs &Inputs) : FInputs(Inputs)
{
    FVisualIDColumn = FInputs.KeyColumns[1];
    Log.ImportedFileName = Inputs.FileName;
    Log.ImportDupTraitWeight = Inputs.ImportDupTraitWeight;
}

// The order matters: mappings need both the list and the grid, saved mappings must claim their
// rows before AutoMatch fills them, and SetOptionsByKind comes last of the option steps because it
// overrides ticks AutoMatch set and reads the flags of SetKeyPanel.
void TImportMatchModel::Build()
{
    MakeColumnsDense();
    FUnmatched.clear();
    if (FInputs.Records) {
        QSet<QString> seen;
        for (const TIncomingRecord &r : *FInputs.Records) {
            if (FInputs.Kind == ikPregTests) {
                // Pregnancy tests can hold several lines for one ID. Only the first goes into the
                // list to be matched; the others stay in Records. The comparison here is
                // case-sensitive.
                if (seen.contains(r.ID))
                    continue;
                seen.insert(r.ID);
            }
            FUnmatched.push_back({r.ID, r.Record});
        }
    }
    // A stable sort keeps equal IDs in file order, so the first of them in the file gets the row
    // and later ones become duplicates.
    std::stable_sort(FUnmatched.begin(), FUnmatched.end(), LessText);
    LoadGrid();
    AttribsVisible = FInputs.Kind == ikCSVAnimals || FInputs.Kind == ikFixedWidth;
    MaintainMappings(mmLoad);
    AutoMatch();
    // Needs an identifier of the sire and one of the dam; either the visual or the electronic ID
    // will do for each.
    BreedCalculatedEnabled =
        HasColumn(FInputs.Columns, {"SIREVID", "SIREEID"}) && HasColumn(FInputs.Columns, {"DAMVID", "DAMEID"});
    BreedPrimaryEnabled = HasColumn(FInputs.Columns, {"Primary Breed"});
    SetKeyPanel();
    SetOptionsByKind();
    if (KeyPanelVisible) {
        MatchedByKeys = 0;
        const int total = FInputs.Records ? int(FInputs.Records->size()) : 0;
        // An empty visual ID is passed so that only the computer and electronic IDs can count as a
        // match. Each record with a key value may cost a query, and every incoming line is
        // counted, repeated IDs included.
        for (int i = 0; i < total; ++i)
            if (LocateByKeys((*FInputs.Records)[size_t(i)].Record, QString()) > 0)
                ++MatchedByKeys;
        // The panel shows only when at least one key is in use, so the last case means that both
        // are.
        const QString key = KeyedOnCID && !KeyedOnEID   ? QStringLiteral("Computer ID")
                            : KeyedOnEID && !KeyedOnCID ? QStringLiteral("Electronic ID")
                                                        : QStringLiteral("CID / EID");
        KeyLabel = QStringLiteral("Animals matched on ") + key;
        MatchCountLabel = QStringLiteral("%1 of %2 animals have been matched on %3").arg(MatchedByKeys).arg(total).arg(key);
    }
}

// Inserts NoField placeholders into the caller's own list where a position is skipped, because
// GetValueDate uses an entry's index as the record's column number. Positions 1 and 3 become 1, 2
// and 3: at index 1 the position 3 exceeds 2, so a placeholder with position 2 goes in before it.
void TImportMatchModel::MakeColumnsDense()
{
    TColumnList *columns = FInputs.Columns;
    if (!columns)
        return;
    const size_t steps = columns->size();
    for (size_t i = 0; i < steps && i < columns->size(); ++i)
        if ((*columns)[i].Column.ColumnPosition > int(i) + 1)
            columns->insert(columns->begin() + long(i),
                            TColumnEntry{QString(), TCSVObj(QStringLiteral("0"), int(i) + 1, QStringLiteral("NoField"))});
}

// Starts the grid afresh with no matches. Row numbers are the keys of all later work and both
// indexes store them, so rows must not be reordered or removed afterwards. An empty register
// disables the grid.
void TImportMatchModel::LoadGrid()
{
    FRows.clear();
    FExistingIndex.clear();
    FMatchedIndex.clear();
    const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT VisualID, AnimalID FROM SA_AllAnimals ORDER BY VisualID"), {});
    TField *vid = q->Field(0), *animal = q->Field(1);
    for (; !q->Eof(); q->Next())
        FRows.push_back({vid->AsString(), animal->AsInteger(), QString(), nullptr});
    // Each text's first row: the rows taken from the last, an earlier row of the same text replacing a later one.
    FExistingIndex.reserve(qsizetype(FRows.size()));
    for (size_t i = FRows.size(); i-- > 0;)
        FExistingIndex.insert(Key(FRows[i].Existing), int(i));
    FGridEnabled = !FRows.empty();
}

// Looks for the text both as a stored tag and as a matched incoming ID, and returns the earlier
// row, or -1. If A1 is stored on row 9 but already matched to row 4, the answer is 4. A returned
// row can therefore be occupied, and callers check MatchedTo before using it.
int TImportMatchModel::FindRow(const QString &Text) const
{
    const QString k = Key(Text);
    int row = FExistingIndex.value(k, -1);
    const auto m = FMatchedIndex.constFind(k);
    if (m != FMatchedIndex.cend() && !m->empty() && (row < 0 || *m->begin() < row))
        row = *m->begin();
    return row;
}

int TImportMatchModel::FindUnmatched(const QString &Text) const
{
    for (size_t i = 0; i < FUnmatched.size(); ++i)
        if (FUnmatched[i].Text.compare(Text, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// The one place that changes a match, keeping FMatchedIndex in step with the rows. An empty text
// clears the match and drops the record whatever was passed. The unmatched list is not touched:
// the caller must take the item out of it or put it back. A row out of range throws.
void TImportMatchModel::SetMatch(int Row, const QString &Text, TCSVRecord *Record)
{
    TMatchRow &r = FRows.at(size_t(Row));
    if (!r.MatchedTo.isEmpty()) {
        auto &rows = FMatchedIndex[Key(r.MatchedTo)];
        rows.erase(Row);
        if (rows.empty())
            FMatchedIndex.remove(Key(r.MatchedTo));
    }
    r.MatchedTo = Text;
    r.Record = Text.isEmpty() ? nullptr : Record;
    if (!Text.isEmpty())
        FMatchedIndex[Key(Text)].insert(Row);
}

// Gives each unmatched item the row of its own tag or, failing that, the row of the animal that
// used to carry it. With two items A1 and a stored A1, the first takes the row and the second
// finds it occupied and becomes a duplicate. Without a stored A1 the second is still set aside,
// and the first is tried as a replaced tag, then kept.
void TImportMatchModel::AutoMatch()
{
    int top = -1;
    // Remembers the smallest row found, occupied or not, which becomes FTopRow.
    const auto note = [&](int row) {
        if (row >= 0 && (top < 0 || row < top))
            top = row;
    };
    // The replaced tags, latest first per old tag, each with its animal's current visual ID, read once.
    QHash<QString, QString> transferred;
    if (FGridEnabled) {
        const auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT T.OriginalVisualID, A.VisualID FROM sa_vid_transfer AS T LEFT JOIN SA_AllAnimals AS "
                           "A ON A.AnimalID = T.AnimalID ORDER BY T.TransferDate DESC"),
            {});
        for (; !q->Eof(); q->Next()) {
            const QString key = Key(q->Field(0)->AsString());
            // The query gives the newest transfer first, so the first entry for a tag wins. A
            // transfer whose animal is gone is stored as an empty text, which also keeps an older
            // transfer of that tag from being used.
            if (!transferred.contains(key))
                transferred.insert(key, q->Field(1)->IsNull() ? QString() : q->Field(1)->AsString());
        }
    }
    std::vector<TListItem> kept;
    kept.reserve(FUnmatched.size());
    size_t i = 0;
    while (i < FUnmatched.size()) {
        const TListItem item = FUnmatched[i];
        const int row = FGridEnabled ? FindRow(item.Text) : -1;
        note(row);
        ++i;
        if (row >= 0 && FRows[size_t(row)].MatchedTo.isEmpty()) {
            SetMatch(row, item.Text, item.Record);
            continue;
        }
        if (row >= 0) {
            FDuplicates.push_back(item);
            continue;
        }
        // The same ID again (case-sensitive) right after it: set aside.
        while (i < FUnmatched.size() && FUnmatched[i].Text == item.Text)
            FDuplicates.push_back(FUnmatched[i++]);
        if (FGridEnabled) {
            const QString vid = transferred.value(Key(item.Text));
            const int moved = vid.isEmpty() || vid == item.Text ? -1 : FindRow(vid);
            note(moved);
            if (moved >= 0 && FRows[size_t(moved)].MatchedTo.isEmpty()) {
                // The star marks a match made through a replaced tag. It also makes the text
                // differ from the row's current tag, so IsExactMatch is false and the user can
                // still move the match.
                SetMatch(moved, item.Text + u'*', item.Record);
                continue;
            }
        }
        // No row, or the replaced tag leads to a matched row or to none: the item stays and matching goes on.
        kept.push_back(item);
    }
    FUnmatched = std::move(kept);
    if (top >= 0)
        FTopRow = top;
    // With nothing left to create, the options switch to matched animals only. SetOptionsByKind
    // may change this again for some kinds.
    if (FUnmatched.empty()) {
        MatchedOnly.Checked = true;
        CreateNew.Checked = false;
    }
}

// Loads, replaces or deletes the stored pairs of incoming ID and tag for this import kind. Loading
// ignores a pair whose incoming ID is not in the list, or whose row is missing or already taken.
void TImportMatchModel::MaintainMappings(int Mode)
{
    const dbUtil::TBoundValues keys{{QStringLiteral("Kind"), FInputs.Kind}, {QStringLiteral("Field"), kVisualID}};
    const QString where = QStringLiteral(" WHERE ImportType = :Kind AND SourceField = :Field");
    if (Mode == mmLoad) {
        const auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT IncomingValue, MappedValue FROM ImportInfo") + where,
            keys);
        for (; !q->Eof(); q->Next()) {
            const int item = FindUnmatched(q->Field(0)->AsString());
            if (item < 0)
                continue;
            const int row = FindRow(q->Field(1)->AsString());
            if (row < 0 || !FRows[size_t(row)].MatchedTo.isEmpty())
                continue;
            // The match is set before the erase because the text is passed from the list item
            // itself.
            SetMatch(row, FUnmatched[size_t(item)].Text, FUnmatched[size_t(item)].Record);
            FUnmatched.erase(FUnmatched.begin() + item);
        }
        return;
    }
    // Deleting and inserting share one transaction, so a failed save leaves the previous mappings
    // in place. Any mode other than mmSave stops after the delete.
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM ImportInfo") + where, keys);
        if (Mode != mmSave)
            return;
        StartProgress(int(FRows.size()), QStringLiteral("Saving Animal Mapping Info..."));
        for (const TMatchRow &r : FRows) {
            StepProgress();
            if (r.MatchedTo.isEmpty())
                continue;
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO ImportInfo (ImportType, SourceField, IncomingValue, "
                                                "MappedValue) VALUES (:Kind, :Field, :Incoming, :Mapped)"),
                                 {{QStringLiteral("Kind"), FInputs.Kind},
                                  {QStringLiteral("Field"), kVisualID},
                                  {QStringLiteral("Incoming"), r.MatchedTo},
                                  {QStringLiteral("Mapped"), r.Existing}});
        }
    });
}

bool TImportMatchModel::CanDropOnRow(int Row) const
{
    return FGridEnabled && Row >= 0 && Row < int(FRows.size()) && FRows[size_t(Row)].MatchedTo.isEmpty();
}

// Each drop counts as a manual match, and having any ticks UpdateVIDs, since the incoming ID then
// stands against an animal with another tag.
bool TImportMatchModel::DropFromList(int ListIndex, int Row)
{
    if (!FListsEnabled || ListIndex < 0 || ListIndex >= int(FUnmatched.size()) || !CanDropOnRow(Row))
        return false;
    SetMatch(Row, FUnmatched[size_t(ListIndex)].Text, FUnmatched[size_t(ListIndex)].Record);
    FUnmatched.erase(FUnmatched.begin() + ListIndex);
    ++FManualCount;
    UpdateVIDs.Checked = FManualCount > 0;
    return true;
}

// Case-sensitive, unlike the search: a12 matched to A12 is not exact and can still be moved. A row
// with an empty tag and no match also compares as exact, so callers that need a real match test
// MatchedTo as well.
bool TImportMatchModel::IsExactMatch(int Row) const
{
    return FRows[size_t(Row)].Existing == FRows[size_t(Row)].MatchedTo;
}

bool TImportMatchModel::CanDragRow(int Row) const
{
    return FGridEnabled && Row >= 0 && Row < int(FRows.size()) && !FRows[size_t(Row)].MatchedTo.isEmpty() &&
           !IsExactMatch(Row);
}

// The source must hold a movable match. The target may be empty, in which case the match simply
// moves there, but an exact match is never displaced.
bool TImportMatchModel::SwapRows(int SourceRow, int TargetRow)
{
    if (!CanDragRow(SourceRow) || TargetRow < 0 || TargetRow >= int(FRows.size()) || TargetRow == SourceRow ||
        (IsExactMatch(TargetRow) && !FRows[size_t(TargetRow)].MatchedTo.isEmpty()))
        return false;
    // Both rows are copied first, as the clearing below wipes the texts and records that are then
    // written back crosswise.
    const TMatchRow source = FRows[size_t(SourceRow)], target = FRows[size_t(TargetRow)];
    SetMatch(SourceRow, QString(), nullptr);
    SetMatch(TargetRow, QString(), nullptr);
    SetMatch(SourceRow, target.MatchedTo, target.Record);
    SetMatch(TargetRow, source.MatchedTo, source.Record);
    return true;
}

// Only a match that can be dragged goes back. It is put into the list before the row is cleared,
// because clearing loses its text and record.
bool TImportMatchModel::ReturnToList(int Row)
{
    if (!FListsEnabled || !CanDragRow(Row))
        return false;
    InsertSorted(FUnmatched, {FRows[size_t(Row)].MatchedTo, FRows[size_t(Row)].Record});
    SetMatch(Row, QString(), nullptr);
    --FManualCount;
    UpdateVIDs.Checked = FManualCount > 0;
    return true;
}

bool TImportMatchModel::ListItemToFirstFreeRow(int ListIndex)
{
    for (size_t r = 0; r < FRows.size(); ++r)
        if (FRows[r].MatchedTo.isEmpty())
            return DropFromList(ListIndex, int(r));
    return false;
}

// Exchanges the row with the next one in the direction of Step that is not an exact match, and
// returns that row's number, or -1 when there is none. From row 4 with Step 1, an exact row 5 is
// passed over and the match lands on row 6, whose own match, if any, comes to row 4.
int TImportMatchModel::MoveMatch(int Row, int Step)
{
    if (!FListsEnabled || !FGridEnabled || Row < 0 || Row >= int(FRows.size()) || IsExactMatch(Row))
        return -1;
    for (int r = Row + Step; r >= 0 && r < int(FRows.size()); r += Step) {
        if (IsExactMatch(r))
            continue;
        const TMatchRow here = FRows[size_t(Row)], there = FRows[size_t(r)];
        SetMatch(Row, QString(), nullptr);
        SetMatch(r, QString(), nullptr);
        SetMatch(Row, there.MatchedTo, there.Record);
        SetMatch(r, here.MatchedTo, here.Record);
        return r;
    }
    return -1;
}

// The computer and electronic IDs act as keys only while no visual ID column is assigned.
void TImportMatchModel::SetKeyPanel()
{
    const bool noVID = FInputs.KeyColumns[1] < 0;
    KeyedOnCID = noVID && FInputs.KeyColumns[3] >= 0;
    KeyedOnEID = noVID && FInputs.KeyColumns[2] >= 0;
    KeyPanelVisible = KeyedOnCID || KeyedOnEID;
}

// Runs after AutoMatch, so disabling the lists and the grid here stops changes by hand but keeps
// the matches already made.
void TImportMatchModel::SetOptionsByKind()
{
    switch (FInputs.Kind) {
    case ikBPEBVs:
    case ikBPWeights:
    case ikPregTests:
        UpdateData = {UpdateData.Checked, false, false};
        if (FInputs.Kind == ikBPEBVs) {
            // Overrides AutoMatch, which may just have cleared this tick because every item was
            // matched.
            CreateNew.Checked = true;
            MatchedOnly.Checked = false;
        } else {
            CreateNew = {false, false, true};
            MatchedOnly = {true, false, true};
        }
        UpdateVIDs = {false, false, true};
        break;
    case ikCSVAnimals:
    case ikTruTest:
        // Records found by computer ID, or without any visual ID, cannot be paired by tag on the
        // grid. KeyedOnCID counts even when the three parts could compose a visual ID.
        if (KeyedOnCID || !HasVisualID()) {
            FListsEnabled = false;
            FGridEnabled = false;
            InfoVisible = false;
        }
        UpdateVIDs = {false, false, true};
        break;
    default:
        break;
    }
}

// CreateNew counts only while unmatched items remain; the two update options are enough on their
// own.
bool TImportMatchModel::ImportEnabled() const
{
    return (CreateNew.Checked && !FUnmatched.empty()) || UpdateVIDs.Checked || UpdateData.Checked;
}

// Ignores case but not surrounding spaces. A text in neither list, the empty one included, returns
// false and leaves Value as it was.
bool TImportMatchModel::ParseYesNo(const QString &Text, bool &Value)
{
    const QString t = Text.toUpper();
    static const QStringList yes{"Y", "YES", "TRUE", "1", "T"}, no{"N", "NO", "FALSE", "0", "F"};
    if (yes.contains(t)) {
        Value = true;
        return true;
    }
    if (no.contains(t)) {
        Value = false;
        return true;
    }
    return false;
}

namespace {
// The finite test turns away texts that parse as infinity or not-a-number.
bool IsNumber(const QString &Text)
{
    double v = 0;
    return SysUtils::TryStrToFloat(Text, v) && std::isfinite(v);
}
} // namespace

// Only types 0 (a number) and 3 (yes or no) are checked; a value of another type passes.
bool TImportMatchModel::IsValidTraitValue(const QString &Text, int TraitType)
{
    bool b = false;
    switch (TraitType) {
    case 0:
        return IsNumber(Text);
    case 3:
        return ParseYesNo(Text, b);
    default:
        return true;
    }
}

// Checks the text against the database field's type. The whole-number types refuse 1.5, for
// example, and types not named here accept any text.
bool TImportMatchModel::IsValidFieldValue(const QString &Text, int FieldType)
{
    bool b = false;
    qint64 i = 0;
    switch (FieldType) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
        return SysUtils::TryStrToInt64(Text, i);
    case ftBoolean:
        return ParseYesNo(Text, b);
    case ftFloat:
    case ftCurrency:
    case ftBCD:
        return IsNumber(Text);
    default:
        return true;
    }
}

// Without a column of its own, the visual ID needs all three parts to be present and enabled.
bool TImportMatchModel::HasVisualID() const
{
    if (FVisualIDColumn >= 0)
        return true;
    for (const TCSVVIDObj *p : FInputs.VIDParts)
        if (!p || !p->Enabled())
            return false;
    return true;
}

// The visual ID column wins over the parts. A null record, or parts that cannot be composed, gives
// an empty text instead of an exception.
QString TImportMatchModel::GetRecordVisualID(const TCSVRecord *Record) const
{
    if (!Record)
        return QString();
    if (FVisualIDColumn >= 0)
        return Record->Column(FVisualIDColumn);
    const auto part = [&](int i) { return FInputs.VIDParts[size_t(i)] ? FInputs.VIDParts[size_t(i)]->GetValue(Record) : QString(); };
    try {
        return VisualIDFormat::ComposeVisualIDFromTexts(part(0), part(1), part(2));
    } catch (const std::exception &) {
        return QString();
    }
}

// Returns the AnimalID, or 0 when none is found. The first key with a value decides, in the order
// computer ID, visual ID, electronic ID, and a failed search does not go on to the next. A
// computer ID of 12x gives 0 even when the electronic ID is known. Record must not be null when a
// computer or electronic ID column is assigned.
int TImportMatchModel::LocateByKeys(const TCSVRecord *Record, const QString &VisualID) const
{
    const auto find = [](const QString &Field, const QVariant &Value) {
        // The field name goes into the SQL text itself, so it must stay one of the fixed names
        // passed below; the value is bound.
        const auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT TOP 1 AnimalID FROM SA_AllAnimals WHERE %1 = :V").arg(Field),
            {{QStringLiteral("V"), Value}});
        return q->Eof() ? 0 : q->Field(0)->AsInteger();
    };
    const int cid = FInputs.KeyColumns[3], eid = FInputs.KeyColumns[2];
    if (cid >= 0 && !Record->Column(cid).isEmpty()) {
        int id = 0;
        return SysUtils::TryStrToInt(Record->Column(cid), id) ? find(QStringLiteral("AnimalID"), id) : 0;
    }
    if (HasVisualID() && !VisualID.isEmpty())
        return find(QStringLiteral("VisualID"), VisualID);
    if (eid >= 0 && !Record->Column(eid).isEmpty())
        return find(QStringLiteral("ElectronicID"), Record->Column(eid));
    return 0;
}

// The first column whose type and text both equal the arguments, case included, supplies the date.
// With no such column the import date is used silently; an unreadable date gives the import date
// with a warning in the log.
TDateTime TImportMatchModel::GetValueDate(const QString &VisualID, const QString &DateColumnType, TCSVRecord *Record,
                                          const QString &FieldName)
{
    if (!FInputs.Columns)
        return FInputs.ImportDate;
    const TColumnList &columns = *FInputs.Columns;
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].Column.ColumnType != DateColumnType || columns[i].Text != FieldName)
            continue;
        QString text = Record->Column(int(i));
        // Seven characters are taken as a date lacking its leading zero: 5/06/08 becomes 05/06/08.
        // The padded text is written back, so later readers of the record see it too.
        if (text.length() == 7) {
            text.prepend(u'0');
            Record->SetColumn(int(i), text);
        }
        TDateTime date = 0;
        if (SysUtils::TryStrToDate(text, date))
            return date;
        const QString normal = Global::NormaliseDateTimeText(text, Global::idkDate, false);
        if (!normal.isEmpty() && SysUtils::TryStrToDate(normal, date))
            return date;
        Log.LogEvent(QStringLiteral("VID"), VisualID, TImportEventLog::ekWarning,
                     QStringLiteral("\"%1\" is not a valid date for \"%2\", default (%3) used")
                         .arg(text, FieldName, SysUtils::DateToStr(FInputs.ImportDate)),
                     false);
        return FInputs.ImportDate;
    }
    return FInputs.ImportDate;
}

// Returns false only when the user does not confirm. True means that the import was started, even
// if no writer exists for the kind or the writer was aborted.
bool TImportMatchModel::Import()
{
    if (VekMessage::AskYesNoNoDefault(QString(), QStringLiteral("Confirm"), QStringLiteral("Do you wish to proceed?"),
                                      VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
        return false;
    try {
        // Updating the visual IDs changes the tags the mappings refer to, so the stored ones are
        // deleted instead of saved. A failure is reported, and the import goes on without them.
        MaintainMappings(UpdateVIDs.Checked ? mmDelete : mmSave);
    } catch (const std::exception &) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Maintain animal mappings"));
    }
    const auto writer = ImportWriters().find(FInputs.Kind);
    if (writer != ImportWriters().end() && writer->second)
        writer->second(*this);
    return true;
}

// Returns false and logs nothing unless Aborted is set. Otherwise a failure text, if given, is
// logged as an error ahead of the abort entry.
bool TImportMatchModel::LogAborted(TDateTime Started, const QString &Failure)
{
    if (!Aborted)
        return false;
    if (!Failure.isEmpty())
        Log.LogEvent(QString(), QString(), TImportEventLog::ekError, Failure, false);
    Log.LogImportAborted(SysUtils::Now(), Started);
    return true;
}

// Does nothing without a progress display, so callers need not test for one.
void TImportMatchModel::StartProgress(int Maximum, const QString &Caption)
{
    if (!Progress)
        return;
    Progress->setMaximum(Maximum);
    Progress->setText(Caption);
}

void TImportMatchModel::StepProgress()
{
    if (Progress)
        Progress->step();
}

// False when no screen is registered or the screen is not accepted; the file is then not recorded.
// Import is not called here but left to the screen.
bool ImportAnimalData(const TImportInputs &Inputs)
{
    TImportMatchModel model(Inputs);
    model.Build();
    const auto &screen = Registry::Entry<TImportMatchScreen>();
    if (!screen || !screen(model))
        return false;
    if (Inputs.RecordFile) {
        try {
            model.Log.ImportKind = Inputs.Kind;
            model.Log.FormatID = Inputs.FormatID;
            model.Log.LinesBeforeColHeadings = Inputs.LinesBefore;
            model.Log.ImportDupTraitWeight = Inputs.ImportDupTraitWeight;
            model.Log.RecordImportedFile(0);
        } catch (const std::exception &) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RecordImportedFile"));
        }
    }
    return true;
}

// The entry for the file import screen. Records and Columns are passed on by address, so both must
// stay alive during the call, and Columns may come back with placeholder entries added.
bool ImportCSVAnimalData(TIncomingList &Records, const QString &FileName, const QString &Caption,
                         const std::array<int, 4> &KeyColumns, TDateTime ImportDate, TColumnList &Columns,
                         const std::array<const TCSVVIDObj *, 3> &VIDParts, int FileImportType,
                         bool ImportDupTraitWeight, int FormatID, int LinesBefore,
                         const std::array<int, 9> &PregColumns, int MatingID)
{
    const int kind = KindOfFileImportType(FileImportType);
    if (kind == 0)
        return false;
    TImportInputs inputs;
    inputs.Kind = kind;
    inputs.FileName = FileName;
    inputs.Caption = Caption;
    inputs.KeyColumns = KeyColumns;
    inputs.ImportDate = ImportDate;
    inputs.Records = &Records;
    inputs.Columns = &Columns;
    inputs.VIDParts = VIDParts;
    inputs.ImportDupTraitWeight = ImportDupTraitWeight;
    inputs.RecordFile = true;
    inputs.FormatID = FormatID;
    inputs.LinesBefore = LinesBefore;
    inputs.PregColumns = PregColumns;
    inputs.MatingID = MatingID;
    return ImportAnimalData(inputs);
}

} // namespace ImportMatching
