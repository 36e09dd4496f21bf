// libFuzzer entry of the drawing exchange (.dxf) reader: the input is a drawing, read into the group of a WGS84
// map. Every input must end in layers or the reader's refusal; every layer it makes is in the group.
#include "lib/ovmapbase/MapFileDXF.h"
#include "tests/lib/ovmapbase/fuzz/MapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString file = FuzzInput::Write(QStringLiteral("in.dxf"), FuzzInput::Bytes(Data, Size));
    MapFuzz::TFuzzMap map;
    try {
        MapFileDXF::DoDXFImport(map.Group, file,
                                [&map](TMapLayer *Layer) { FuzzInput::Check(Layer->Group() == map.Group); });
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
    }
    return 0;
}
