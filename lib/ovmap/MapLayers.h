#pragma once
// Maps with their layer groups and layers, as the records use them: found by description, created with flags,
// marked modified and saved. Objects of a layer are kept as IDs of the map manager's objects; drawing and the map
// store's tables come with the map view.

#include <QString>

#include <memory>
#include <vector>

// Layer flags (bit values in this order).
enum TMapLayerFlag : int {
    lfVisible = 1, lfEditable = 2, lfFixed = 4, lfHasData = 8, lfHasHiddenObjects = 16, lfManualLoading = 32,
    lfTrackChanges = 64, lfDataEntry = 128, lfInMemory = 256, lfModified = 512, lfSystemWork = 1024,
    lfSystemWorkPrint = 2048, lfSystemWorkSaveInView = 4096, lfSystemWorkEditable = 8192
};
// Layer group flags.
enum TMapLayerGroupFlag : int {
    gfFixed = 1, gfHasData = 2, gfSystemWork = 4, gfManualLoading = 8, gfHidden = 16, gfLayersLocked = 32,
    gfModified = 64
};

class TMap;
class TMapLayerGroup;

class TMapLayer {
public:
    // A new layer in the group (owned by it).
    static TMapLayer *Create(TMapLayerGroup *Group);
    void SetDescription(const QString &Description);
    // Adds the flags.
    void SetFlags(int Flags);
    const QString &Description() const { return FDescription; }
    int Flags() const { return FFlags; }
    TMapLayerGroup *Group() const { return FGroup; }
    // IDs of the layer's objects.
    std::vector<int> Objects;
    bool Modified = false;

private:
    explicit TMapLayer(TMapLayerGroup *Group) : FGroup(Group) {}
    TMapLayerGroup *FGroup;
    QString FDescription;
    int FFlags = 0;
};

class TMapLayerGroup {
public:
    // A new group in the map (owned by it).
    static TMapLayerGroup *Create(TMap *Map);
    void SetDescription(const QString &Description);
    void SetFlags(int Flags);
    // Stores the group: it is no longer new or modified.
    void SaveToFile();
    const QString &Description() const { return FDescription; }
    int Flags() const { return FFlags; }
    bool Saved() const { return FSaved; }
    TMap *Map() const { return FMap; }
    const std::vector<std::unique_ptr<TMapLayer>> &Layers() const { return FLayers; }
    bool Modified = false;

private:
    friend class TMapLayer;
    explicit TMapLayerGroup(TMap *Map) : FMap(Map) {}
    TMap *FMap;
    QString FDescription;
    int FFlags = 0;
    bool FSaved = false;
    std::vector<std::unique_ptr<TMapLayer>> FLayers;
};

class TMap {
public:
    explicit TMap(int MapID) : FMapID(MapID) {}
    int MapID() const { return FMapID; }
    // The group or layer of that description (any case); nullptr when none.
    TMapLayerGroup *FindLayerGroup(const QString &Description) const;
    TMapLayer *FindLayer(const QString &Description) const;
    // Removes a group and its layers.
    void DeleteLayerGroup(TMapLayerGroup *Group);
    // Whether the map, a group or a layer has unsaved changes; clearing drops every modified flag.
    bool Modified() const;
    void ClearModifiedFlags();
    const std::vector<std::unique_ptr<TMapLayerGroup>> &Groups() const { return FGroups; }
    bool ItemModified = false;

private:
    friend class TMapLayerGroup;
    int FMapID;
    std::vector<std::unique_ptr<TMapLayerGroup>> FGroups;
};
