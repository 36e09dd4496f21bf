// libFuzzer entry of the MapInfo interchange reader: the input is a .MIF file, read into the layer of a WGS84
// map. Every input must end in objects or the reader's refusal; every object kept has a point.
#include "lib/ovmapbase/MapFileMapInfo.h"
#include "tests/lib/ovmapbase/fuzz/MapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString file = FuzzInput::Write(QStringLiteral("in.mif"), FuzzInput::Bytes(Data, Size));
    MapFuzz::TFuzzMap map;
    try {
        MapFileMapInfo::DoMapInfoImport(map.Map.get(), map.Layer, file);
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
    }
    for (TMapObject *o : map.Layer->Objects())
        FuzzInput::Check(o->Points().Count() > 0);
    return 0;
}
