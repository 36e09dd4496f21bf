#pragma once
// Farms and paddocks of the map-data database, called groups and areas here (DataGroups, DataAreas): names to
// IDs and back (the selection controls whose entries read "Area / Group" are lib/ovmap/MapGroupArea.h), a list of
// group/area pairs for matching imports against, and the repair of rows whose IDs are missing. The words shown come
// from the map manager, so the host may call them farm and paddock.

#include "lib/ovmapbase/MapStore.h"

#include <QString>

#include <memory>

namespace MapGroupArea {

// The item object of the "not assigned" entry a filler may put first.
constexpr int NotAssignedID = -999;

// Look-ups give -1 when nothing matches; names compare without regard to case.
int MapGetGroupID(const QString &Group);
int MapGetGroupIDFromArea(const QString &Area);
// The farm's GroupID (not the AreaID) of the first paddock of that name; kept so until its callers say otherwise.
int MapGetAreaID(const QString &Area);
// With NotAssignedID a paddock of no farm is looked for first.
int MapGetAreaID(int GroupID, const QString &Area);
// With the unassigned-group word a paddock of no farm is looked for first.
int MapGetAreaID(const QString &Group, const QString &Area);
bool MapGetGroupArea(int AreaID, QString &Group, QString &Area);
// "Group / Area"; empty when not found.
QString MapGetGroupArea(int AreaID);
// "Area / Group", or "No <group word> / <area word> assigned" when either is missing.
QString MapGetGroupArea(int GroupID, int AreaID);
QString MapGetGroupArea(const QString &Area, const QString &Group);
QString MapGetGroup(int GroupID);
QString MapGetArea(int GroupID, int AreaID);

// The data module's farms, and its paddocks joined to their farms, reopened (the paddocks closed with the farms so
// that they are read again); the data module missing raises.
TDataSet *ReopenDataGroups();
TDataSet *ReopenDataAreaGroups();

// Gives IDs to farm and paddock rows that lack them; a paddock of an unknown farm gets GroupID 0.
void CorrectDataAreasAndGroups();

} // namespace MapGroupArea

class TMapGroupArea {
public:
    TMapGroupArea(const QString &Group, const QString &Area);
    // The names of a stored paddock; AreaID stays -1 when it is not found.
    explicit TMapGroupArea(int AreaID);
    bool Equals(const QString &Group, const QString &Area) const;
    // Looked up by name while not known.
    int GetAreaID();
    int GetGroupID();

    QString Group;
    QString Area;
    int AreaID = -1;
    int GroupID = 0;
    // The stored pair an incoming one was matched to; owned.
    std::unique_ptr<TMapGroupArea> Match;
};

class TMapGroupAreas : public TTypedMapList<TMapGroupArea> {
public:
    TMapGroupAreas() = default;
    ~TMapGroupAreas() override;
    // Duplicates 0: an equal pair already listed is returned; 1: always added; 2: an equal pair raises.
    TMapGroupArea *AddGroupArea(const QString &Group, const QString &Area);
    int IndexOf(const QString &Group, const QString &Area) const;
    TMapGroupArea *GetObject(int Index) const { return Item(Index); }
    void PutObject(int Index, TMapGroupArea *Pair) { Put(Index, Pair); }
    // Every stored paddock with its farm, in farm and paddock order.
    void Fill();
    void Clear();

    quint8 Duplicates = 0;
};
