/*
 * Prepares the map that a positioned import draws on. The constructor looks up the store's first
 * user view, loads it into a view the holder owns, and fills Map with callbacks that pass drawing,
 * saving and the change check on to that view.
 */
#include "vek/labtests/forms/DataFileImportMap.h"

#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapManager.h"
#include "platform/rtl/SysUtils.h"
#include "vek/db/dbUtil.h"
#include "vek/farmmap/DataEntryMap.h"

TImportMapHolder::TImportMapHolder(const std::function<void(bool Saving)> &Saving,
                                   const std::function<bool(const QString &)> &Ask)
{
    const int viewID = FirstUserView();
    if (viewID < 0)
        throw Exception(QStringLiteral("No Views in Map to load Soil Data onto."));
    FView = std::make_unique<TMapView>();
    FView->resize(400, 300);
    FView->SetViewID(viewID);
    // The callbacks below keep this bare pointer, so neither Map nor a copy of it may be called
    // once the holder is gone.
    TMapView *v = FView.get();
    Map.DefaultMap = v->GetDefaultMap();
    Map.Modified = [v] { return v->GetModified(); };
    Map.Save = [v, Saving] {
        if (Saving)
            Saving(true);
        v->SaveMapsToFile();
        if (Saving)
            Saving(false);
    };
    Map.ShowLayer = [v](TMapLayer *Layer) { v->AddVisibleLayer(Layer, true); };
    Map.AskSave = Ask;
}

// Defined here because freeing the view needs the full TMapView type, which the header only
// forward declares.
TImportMapHolder::~TImportMapHolder() = default;

int TImportMapHolder::FirstUserView()
{
    // The client's map store, which the map manager reads from here on when nothing opened it yet.
    if (TMapManager::DatabaseName().isEmpty())
        TMapManager::SetDatabaseName(PadGlobals::MapStoreDatabase);
    auto views = dbUtil::OpenBoundQuery(QStringLiteral("SELECT ViewID FROM Views WHERE ViewType = 0 ORDER BY ViewID"), {},
                                        TMapManager::DatabaseName());
    return views->Eof() ? -1 : views->Field(0)->AsInteger();
}
