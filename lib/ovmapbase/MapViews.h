#pragma once
// What the map model asks of the live map views, and the list that holds them in creation order. A view
// registers itself while it exists; the model sends it change notices and asks it to let go of objects, layers
// and maps that are being freed.

#include "lib/ovmapbase/MapStore.h"

#include <functional>

class TMapViewBase {
public:
    TMapViewBase();
    virtual ~TMapViewBase();
    TMapViewBase(const TMapViewBase &) = delete;
    TMapViewBase &operator=(const TMapViewBase &) = delete;

    // The object the view's edit state works on; setting nullptr clears the selection.
    virtual TMapObject *ActiveObject() const { return nullptr; }
    virtual void SetActiveObject(TMapObject *) {}
    // Forgets a map being freed, with its layers.
    virtual void RemoveMap(TMap *) {}
    virtual void DelVisibleLayer(TMapLayer *) {}
    virtual void InvalidateMap() {}
    // Shows its saved view again from the store (after the manager was cleared under it).
    virtual void ReloadFromStore() {}

    std::function<void(TMapViewBase *View, TStatisticID ID, void *Data)> OnStatistics;
};

namespace ViewManager {

int Count();
TMapViewBase *View(int Index);

// The views that Map Sections show belong to the map's screens, which install these while they are in the program;
// without them a loaded section shows no view.
struct TSectionViews {
    // Gives the section (ExtraID its view ID) the live view of that ID, else a hidden one made for it; none when no
    // such view is stored. Step follows the damage message's numbering.
    std::function<void(TMapObject *Section, int &Step)> Attach;
    // Stores the section's view, if it has one.
    std::function<void(TMapObject *Section)> Save;
    // Frees the hidden views Attach made.
    std::function<void()> FreeAll;
};
TSectionViews &SectionViews();

} // namespace ViewManager
