#pragma once
// The map model of the map readers' fuzz targets: a manager without a map database, its settings in the
// registry (the test registry under TMPDIR, see scripts/fuzz-reader),
// the import questions answered (the coordinate question with MGA zone 55, so projected files read on), and a
// fresh map with one layer per input, removed with everything read into it. Each target's one source includes it
// for libFuzzer's start-up: the application object (pictures decode and legends draw through Qt's GUI part, on
// the offscreen platform) and the model's set-up.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapFileShape.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapStore.h"
#define VEK_FUZZ_OWN_START
#include "tests/support/FuzzInput.h"

#include <QGuiApplication>

#include <memory>

namespace MapFuzz {

inline void Initialise()
{
    FuzzInput::Quiet();
    ConfigFiler::SetConfigDatabase(2, QStringLiteral("\\HKCU\\Software\\VEK Fuzz"));
    TMapManager *m = TMapManager::Instance();
    m->UseDatabase = false;
    m->SetFastAddNoUpdate(false);
    MapGlobal::SetDebugSink([](const QString &) {});
    MapFileShape::MapShapeHooks().PickCoordSystem = [](TMapCoordSystem &System, double &Zone) {
        System = mcMGA94;
        Zone = 55;
        return true;
    };
    MapFileShape::MapShapeHooks().SelectLabelFields = [](const QString &, MapFileShape::TShapeFields &Fields,
                                                         const QList<QByteArray> &) {
        for (MapFileShape::TShapeField &f : Fields)
            f.Info.Selected = true;
        return true;
    };
}

// A map in the system with a group and a layer; deleting the map deletes what was read.
struct TFuzzMap {
    explicit TFuzzMap(TMapCoordSystem System = mcWGS84) : Map(std::make_unique<TMap>())
    {
        Map->CoordSystem = System;
        Map->Description = QStringLiteral("Fuzz");
        Group = Map->CreateLayerGroup(QStringLiteral("Group"));
        Layer = Map->CreateLayer(Group, QStringLiteral("Layer"));
    }
    std::unique_ptr<TMap> Map;
    TMapLayerGroup *Group = nullptr;
    TMapLayer *Layer = nullptr;
};

} // namespace MapFuzz

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QGuiApplication application(*argc, *argv);
    MapFuzz::Initialise();
    return 0;
}
