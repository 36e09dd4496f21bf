// libFuzzer entry of the layer exchange (.vdx) reader: the input is an exchange file, read into the group of a
// WGS84 map, once kept as the reader checks it and once through an event that takes every other object. Every
// input must end in layers or the reader's refusal; the counts are of the objects seen.
#include "lib/ovmapbase/MapFileVDX.h"
#include "tests/lib/ovmapbase/fuzz/MapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString file = FuzzInput::Write(QStringLiteral("in.vdx"), FuzzInput::Bytes(Data, Size));
    for (const bool event : {false, true}) {
        MapFuzz::TFuzzMap map;
        int seen = 0;
        const TMapVDXDataEvent every = [&seen](TMapVDXEventData &D) {
            FuzzInput::Check(D.MapObject != nullptr);
            D.Accepted = ++seen % 2 == 0;
        };
        try {
            const MapFileVDX::TVDXImportResult r =
                MapFileVDX::ReadVDX(file, map.Group, event ? every : TMapVDXDataEvent(), {});
            FuzzInput::Check(r.Added >= 0 && r.Failed >= 0 && (!event || r.Added + r.Failed == seen));
        } catch (const EListError &) {
            std::abort();
        } catch (const Exception &) {
        }
    }
    return 0;
}
