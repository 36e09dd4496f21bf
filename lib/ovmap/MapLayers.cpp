/*
 * Builds and searches the tree of map, groups and layers, and tracks what is unsaved. Each parent
 * owns its children through unique pointers, so the raw pointers handed out live only as long as
 * the owner keeps the item. Creating a child marks the parent modified, while changing an item
 * marks only that item; TMap::Modified gathers these marks from all three levels.
 */
#include "lib/ovmap/MapLayers.h"

TMapLayer *TMapLayer::Create(TMapLayerGroup *Group)
{
    Group->FLayers.push_back(std::unique_ptr<TMapLayer>(new TMapLayer(Group)));
    Group->Modified = true;
    return Group->FLayers.back().get();
}

void TMapLayer::SetDescription(const QString &Description)
{
    FDescription = Description;
    Modified = true;
}

void TMapLayer::SetFlags(int Flags)
{
    // Adds bits and never clears any: lfVisible (1) followed by lfEditable (2) gives 3.
    FFlags |= Flags;
    Modified = true;
}

TMapLayerGroup *TMapLayerGroup::Create(TMap *Map)
{
    Map->FGroups.push_back(std::unique_ptr<TMapLayerGroup>(new TMapLayerGroup(Map)));
    Map->ItemModified = true;
    return Map->FGroups.back().get();
}

void TMapLayerGroup::SetDescription(const QString &Description)
{
    FDescription = Description;
    Modified = true;
}

void TMapLayerGroup::SetFlags(int Flags)
{
    FFlags |= Flags;
    Modified = true;
}

// Clears the group's and its layers' marks but not the map's ItemModified, so a map that just
// gained this group still counts as modified.
void TMapLayerGroup::SaveToFile()
{
    FSaved = true;
    Modified = false;
    for (const auto &layer : FLayers)
        layer->Modified = false;
}

TMapLayerGroup *TMap::FindLayerGroup(const QString &Description) const
{
    for (const auto &group : FGroups)
        if (group->Description().compare(Description, Qt::CaseInsensitive) == 0)
            return group.get();
    return nullptr;
}

TMapLayer *TMap::FindLayer(const QString &Description) const
{
    // Searches in group order, so of equally named layers in different groups the first group's is
    // returned.
    for (const auto &group : FGroups)
        for (const auto &layer : group->Layers())
            if (layer->Description().compare(Description, Qt::CaseInsensitive) == 0)
                return layer.get();
    return nullptr;
}

void TMap::DeleteLayerGroup(TMapLayerGroup *Group)
{
    for (auto it = FGroups.begin(); it != FGroups.end(); ++it)
        if (it->get() == Group) {
            // A group never stored leaves nothing to save behind.
            ItemModified = ItemModified || Group->Saved();
            // Saved() has to be read before this, since erasing destroys the group and its layers.
            // It also invalidates the iterator, hence the immediate return.
            FGroups.erase(it);
            return;
        }
}

bool TMap::Modified() const
{
    if (ItemModified)
        return true;
    for (const auto &group : FGroups) {
        if (group->Modified)
            return true;
        for (const auto &layer : group->Layers())
            if (layer->Modified)
                return true;
    }
    return false;
}

void TMap::ClearModifiedFlags()
{
    ItemModified = false;
    for (const auto &group : FGroups) {
        group->Modified = false;
        for (const auto &layer : group->Layers())
            layer->Modified = false;
    }
}
