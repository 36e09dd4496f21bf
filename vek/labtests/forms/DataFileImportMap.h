#pragma once
// The map view a positioned import draws on: the map store's first user view, loaded into a view made for the
// import and freed with it.

#include "vek/labtests/ImportMap.h"

#include <functional>
#include <memory>

class TMapView;

class TImportMapHolder {
public:
    // Saving tells the window that the maps are being saved (true) and that saving ended (false); Ask is the
    // map-saving question. Raises "No Views in Map to load Soil Data onto." when the store has no user view.
    TImportMapHolder(const std::function<void(bool Saving)> &Saving, const std::function<bool(const QString &)> &Ask);
    ~TImportMapHolder();
    TImportMapHolder(const TImportMapHolder &) = delete;
    TImportMapHolder &operator=(const TImportMapHolder &) = delete;

    LabTests::TImportMapView Map;
    TMapView *View() const { return FView.get(); }

    // The first user view of the map store; -1 when it has none.
    static int FirstUserView();

private:
    std::unique_ptr<TMapView> FView;
};
