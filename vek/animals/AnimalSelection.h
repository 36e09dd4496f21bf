#pragma once
// Animal selection: the show types of the "Show Animals" menus of the register and of the wizard's animal frame,
// and the one routine that turns a chosen type (or a search) into a statement over the animal details view, either
// written into the user's selection table or loaded into a list as animal objects. At a job's date and sequence
// every animal carries where it stood just before the job and its part in the job.

#include "platform/rtl/SysUtils.h"
#include "vek/animals/TagFile.h"

#include <QString>

#include <functional>
#include <optional>
#include <memory>

class TAnimalObj;
class TDataSet;
class TProgress;
class TStringList;

namespace AnimalSelection {

enum TShowAnimalsType {
    saNone,
    saAssigned,
    saUnassigned,
    saFilter,
    saMales,
    saFemales,
    saNeuters,
    saCurrent,
    saAgistAway,
    saTransferOut,
    saDead,
    saRations,
    saLost,
    saSoldLive,
    saSoldSlaughtered,
    saJustImported,
    saCSV,
    saUnassignedVIDs,
    saOriginal,
    saNonCurrent
};

// Show flags: animals with a mob, without one, and off-farm animals added to a selection table. 0 is taken as 3.
enum TShowFlag { sfAssigned = 1, sfUnassigned = 2, sfOffFarm = 4 };

// The menu tag of each show type.
int ShowTypeTag(TShowAnimalsType Type);
// The first show type whose tag is the item's tag; saNone for any other tag.
TShowAnimalsType GetShowType(int Tag);
// "z" + the current user's ID + "_ShowAnimals".
QString ShowAnimalsTableName();

// The program-wide stop of a running list load: seen before the next animal.
bool StopAnimalLoad();
void SetStopAnimalLoad(bool Value);

// Where a list load puts its animals (a list box, a string list, an outline). Clear frees the entries' animals.
class TAnimalListTarget {
public:
    virtual ~TAnimalListTarget() = default;
    virtual void BeginUpdate() {}
    virtual void EndUpdate() {}
    virtual void Clear() = 0;
    virtual void Add(const QString &DisplayName, std::unique_ptr<TAnimalObj> Animal) = 0;
};
// A string list owning its animals.
class TStringListTarget : public TAnimalListTarget {
public:
    explicit TStringListTarget(TStringList &List) : FList(List) {}
    void BeginUpdate() override;
    void EndUpdate() override;
    void Clear() override;
    void Add(const QString &DisplayName, std::unique_ptr<TAnimalObj> Animal) override;

private:
    TStringList &FList;
};

// The search dialog and the tag-file dialog, filled by the animal screens. Search: True with the dialog's statement
// when accepted. SelectTags: True when a file was read and the user's tag filter filled from it (tags without an
// animal added when AddNewTags); Options bit 0 asks for a weight column, bit 1 for a price column; the tags read go
// to Rows when given. Left empty, both answer as a cancel.
struct TSelectionDialogs {
    std::function<bool(QString &SQL)> Search;
    std::function<bool(int Options, bool AddNewTags, TagFile::TTagItems *Rows)> SelectTags;
};

struct TSelectionRequest {
    // The chosen menu item's tag; none for a sender that is not a menu item.
    std::optional<int> SenderTag;
    // With IntoTable false, the list the animals are loaded into; none loads nothing.
    TAnimalListTarget *Target = nullptr;
    // The user's tag filter is filled already: no tag-file dialog.
    bool FilterReady = false;
    int ShowFlags = 0;
    TProgress *Progress = nullptr;
    QString ExtraJoin, ExtraCondition;
    // 0 for the whole register; else the job's date and sequence.
    TDateTime Date = 0;
    int Sequence = 0;
    // The edited job or 0.
    int JobNo = 0;
    bool IntoTable = false;
    bool AddUnassignedTags = false;
    // The job's animals with the named animal columns only, not every column of the view.
    bool ExplicitColumns = false;
    // Bit 0 a weight column, bit 1 a price column of the tag file.
    int TagFileOptions = 0;
    TagFile::TTagItems *TagFileRows = nullptr;
};

// The condition with "sa_allanimalsdetails." made "a." and every unqualified MobID, PdkID, OffFarm, Sex, Status,
// JustImported and VIDAssigned outside quoted text qualified with "a.".
QString QualifyConditionNames(const QString &Condition);

// Builds the selection and writes it into the user's selection table or loads it into the target. False, with
// table and list untouched, for a type without a condition and without an extra join or condition, and for a
// cancelled search or tag-file dialog. Statement, when given, receives the statement run. Errors propagate, except
// the drop of the old table.
bool BuildAnimalSelectionTable(const TSelectionRequest &Request, QString *Statement = nullptr);

// The rows of an open query into the target, as BuildAnimalSelectionTable's load does: at a job's date each animal
// placed by its row's movement; with show flags of unplaced animals only, placed ones left out; stops before the
// next animal once StopAnimalLoad is set; progress per animal.
void FillAnimalListFromQuery(TDataSet &Query, TAnimalListTarget &Target, int ShowFlags, TDateTime Date,
                             TProgress *Progress);

// The finishing steps on the selection table.
void AddUnassignedTagsToSelection();
void AddOffFarmAnimalsToSelection();
void AddAnimalsWithoutJobsToSelection(const QString &Condition);
void CompleteSelectionAtDate(int JobNo, int Sequence, TDateTime Date);

} // namespace AnimalSelection
