#pragma once
// The panel through which the livestock wizard's pages pick individual animals for the job in hand: a multi-select
// list of the animals of a chosen set, each as it stood just before the job, kept in step with the wizard's shared
// job-animal list, and the ticked animals counted into the wizard's mob lists (males of a mating into the sire mob
// list). A page embeds the frame, sets its sex type (and, for one line of a job, its line, mob and paddock), gives
// the set items of "&Show Animals" its own handler through OnShowAnimalsItem (which calls ShowAnimalsFor, then its
// refresh, which calls UpdateSelectedMobs), and calls RestoreSelection on activation and ClearAnimalLists on leaving.

#include "vek/animals/AnimalSelection.h"
#include "vek/livestock/LSMobObjects.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAction;
class QListWidget;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class TAnimalObj;

class TFrameSelectAnimals : public QWidget {
    Q_OBJECT
public:
    explicit TFrameSelectAnimals(QWidget *Parent = nullptr);
    ~TFrameSelectAnimals() override;

    QListWidget *lstAnimals;
    QWidget *Panel2;
    QPushButton *btnSelectAnimals, *btnTools;
    QProgressBar *pg;
    QToolButton *sbStop;
    QMenu *popmShowAnimals, *popmTools;
    // "&Show Animals" items (their data is the menu tag).
    QAction *FromCSVFile, *OriginalAnimalList, *AnimalsAssigned, *AnimalsUnassigned, *FilterAnimalsBy,
        *UnassignedEarTagsVisualIDs, *AllMales, *AllFemales, *AllNeuter, *AllCurrent, *AllJustImported1;
    // "&Tools" items.
    QAction *SelectOriginalAnimals1, *SelectAll1, *SelectNone1, *InvertSelection1, *Clear1;

    // The show type of the set last loaded.
    AnimalSelection::TShowAnimalsType FrameShowMode = AnimalSelection::saNone;
    TSexType FrameSexType() const { return FSexType; }
    // Stores the sex; nothing is reloaded.
    void SetFrameSexType(TSexType Value) { FSexType = Value; }
    // The job's line this frame fills (999: the dams of a births job), and its destination mob and paddock.
    int FrameSAID = 0, FrameMobID = 0, FramePdkID = 0;
    // "Male", "Female", "Neuter", "Unknown"; empty for every sex.
    QString FrameSexLong() const;
    // "M", "F", "N", "U"; empty for every sex.
    QString FrameSexChar() const;

    // The embedding page's handler of the set items the frame does not handle itself; without one the frame shows
    // the set and recounts the mobs.
    std::function<void(QAction *Item)> OnShowAnimalsItem;

    // Builds the selection for the item (none: the register's tag filter with CSVMode) and reloads the list;
    // nothing changes when the dialog is cancelled or the item has no show type.
    void ShowAnimalsFor(QAction *Item, bool CSVMode);
    // The ticks into the job's animals and the wizard's mob lists recounted; Messages, when given, receives a line
    // per ticked animal that was dropped.
    void UpdateSelectedMobs(QStringList *Messages, bool Reset);
    int CountSelectedFemales() const;
    // With nothing ticked, ticks the entries whose animal is selected.
    void RestoreSelection();
    // Empties the list, the job's animals and the originals.
    void ClearAnimalLists();

    // The frame's statement over the user's selection table for a load of the item.
    QString FrameQuery(QAction *Item) const;
    // The set items' visibility, as the menu shows them when it opens.
    void UpdateShowMenuItems();
    // Empties the list and lists the animals in their order, each ticked when it is selected.
    void ListAnimals(std::vector<std::unique_ptr<TAnimalObj>> Animals);
    // Whether the job in hand takes animals new to the register: a purchase, or births for a line of offspring.
    bool AllowsNewAnimals() const;
    // The animal of a list entry; null outside the list.
    TAnimalObj *Record(int Row) const;
    int Count() const { return int(FRecords.size()); }
    bool IsTicked(int Row) const;
    void SetTicked(int Row, bool Ticked);

    void btnSelectAnimalsClick();
    void btnToolsClick();
    void InvertSelection1Click(QAction *Sender);
    void lstAnimalsSelect();
    void FromCSVFileClick();
    void UnassignedEarTagsVisualIDsClick();
    void OriginalAnimalListClick();
    void Clear1Click();
    void sbStopClick();
    void Panel2Resize();

protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

private:
    void ClearList();
    void DeleteEntry(int Row);
    // A list entry, unticked; TickSelectedEntries then ticks the entries from From on whose animal is selected.
    void AddEntry(std::unique_ptr<TAnimalObj> Animal);
    void TickSelectedEntries(int From);
    void LoadList(QAction *Item, bool CSVMode, TagFile::TTagItems &Rows);
    void PrepareJobAnimalList();
    bool PassesListing(const TAnimalObj &Animal) const;
    void ResetMobCounts(TKeyedList<TMobObj> &Mobs);

    TSexType FSexType = sexAll;
    std::vector<std::unique_ptr<TAnimalObj>> FRecords;
};
