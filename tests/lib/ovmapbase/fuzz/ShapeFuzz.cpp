// libFuzzer entry of the shapefile reader: the input holds the .shp, its .shx and the .dbf beside them (a missing
// one is absent), read into the layer of a WGS84 map twice: as a data import, every object shown to the event,
// and as a plain one with the character fields as labels. Every input must end in objects or the format's one
// refusal.
#include "lib/ovmapbase/MapFileShape.h"
#include "tests/lib/ovmapbase/fuzz/MapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QList<QByteArray> parts = FuzzInput::Parts(Data, Size, 3);
    const QString shp = FuzzInput::Write(QStringLiteral("in.shp"), parts[0]);
    FuzzInput::Write(QStringLiteral("in.shx"), parts[1], false);
    FuzzInput::Write(QStringLiteral("in.dbf"), parts[2], false);
    const MapFileShape::TMapSHPDataEvent shown = [](MapFileShape::TMapSHPDataMode Mode, TMapObject *Object, bool &) {
        FuzzInput::Check(Mode != MapFileShape::deRead || Object != nullptr);
    };
    for (const bool event : {true, false}) {
        MapFuzz::TFuzzMap map;
        try {
            MapFileShape::MapImportShapeFile(map.Layer, shp, event ? shown : MapFileShape::TMapSHPDataEvent());
        } catch (const EListError &) {
            std::abort();
        } catch (const Exception &) {
        }
    }
    return 0;
}
