#pragma once
// The map package's lookup datasets and the fillers of the map screens' pick lists.
//
// The data module holds the farm and paddock lists of the map-data database (DataGroups, DataAreas and the
// paddocks joined to their farms, DataAreaGroups), each taking its SQL from the map manager's texts whenever it
// opens so that a host that keeps farms and paddocks in its own tables is followed, and the prescription tables
// of the map database. The fillers put palettes, saved views, precision data sets and snapshots into Qt controls
// by kind: a combo box (QComboBox), a list box (QListWidget), a check list box (TCheckListBox) or the outline
// (TMultiOutline); each item carries its ID under MapStoreFill::ObjectRole (outline items: as their data).
//
// Every posted row of a dataset on the map databases goes through MapDatabaseBeforePost, which stamps the
// current client into it; the manager installs it on both databases.

#include "lib/ovdata/ovData.h"

#include <memory>

class QWidget;
class TCustomMultiOutline;

enum TMapSnapshotType { stCircles, stPath, stImage, stPostings };

// A filler was given a control it cannot fill; no message.
class EBadParam : public Exception {
public:
    EBadParam() : Exception(QString()) {}
};

class TMapLists {
public:
    TMapLists();
    ~TMapLists();
    TMapLists(const TMapLists &) = delete;
    TMapLists &operator=(const TMapLists &) = delete;

    void DataModuleCreate() {}
    // Stamps the database's client ID into a row posted through a dataset that filters by ID, while the
    // database's filter is active. Raises "MapLists.DatabaseBeforePost() - " and the reason for a dataset that
    // is no query or table or has no database.
    static void MapDatabaseBeforePost(TDataSet *DataSet);
    // Every dataset closed (a new database, or the host's texts changed).
    void CloseAll();

    std::unique_ptr<TovQuery> DataGroups;
    std::unique_ptr<TovQuery> DataAreas;
    std::unique_ptr<TovQuery> DataAreaGroups;
    std::unique_ptr<TovTable> VRTApplicant;
    std::unique_ptr<TovTable> VRTColorRates;
    // The rows of one range: set the text parameter ARangeID, then open.
    std::unique_ptr<TovQuery> MapDataRanges;
};

// The module the unit start-up made; nullptr before and after.
extern TMapLists *MapLists;

namespace dbMapLists {

void MapPaletteDelete(int PaletteID);
// "Circles", "Path", "Image" or "Postings"; another value raises "Unknown Snapshot type " and the number.
QString MapSnapShotTypeAsText(TMapSnapshotType Type);

// The stored palettes that are not hidden, by description. A combo box gets the five built-in palettes first
// (negative IDs) and selects SelectedID, or the first entry when no entry has it; a list box gets the stored
// palettes only and no selection.
void FillMapPalette(QWidget *Control, int SelectedID);
// DataSet reopened and one entry per row: its TextField text, with the IDField value as the item's ID unless
// IDField is empty. A combo box or list box is cleared first; any other control raises EBadParam.
void FillObject(QWidget *Control, TDataSet *DataSet, const QString &TextField, const QString &IDField);
// From the dataset's current row to its end (the outline is not cleared): a top-level item for each change of
// the ParentField text, the ChildField text as a child of the latest. Empty ID field names give items no data.
void FillOutline(TCustomMultiOutline *Outline, int Index, TDataSet *DataSet, const QString &ParentField,
                 const QString &ParentIDField, const QString &ChildField, const QString &ChildIDField);
// FillOutline over the rows of SQL on the map database.
void MapFillOutline(TCustomMultiOutline *Outline, int Index, const QString &SQL, const QString &ParentField,
                    const QString &ParentIDField, const QString &ChildField, const QString &ChildIDField);

// The precision data sets or snapshots of one farm and year: an outline gets a heading per paddock (fully
// expanded when it holds fewer than 20 items) and notes a data set whose file is missing; a combo box gets the
// descriptions only. An empty farm or year leaves the control as it is. Errors, an unsupported control
// included, end in the unexpected-error message and the silent abort.
void FillMapDatasets(QWidget *Control, const QString &Group, const QString &Year);
void FillMapSnapshots(QWidget *Control, const QString &Group, const QString &Year);

// The saved views of a type by description, temporary views left out: a list box or combo box selects
// DefaultViewID when listed; a check list box ticks the views marked Sync.
void FillMapViewList(QWidget *Control, int ViewType);
void FillMapViewListDefault(QWidget *Control, int ViewType, int DefaultViewID);

// Data sets without a farm or paddock ID get them from the paddock list of the map-data database (0 for both
// when the farm and paddock are not listed).
void CorrectMapDataSets();

} // namespace dbMapLists
