// libFuzzer entry of the palette file (.vdp) reader: the input is a palette file, decoded as the import decodes it
// and read into a palette. Every input must give a palette of at most 256 entries; for one input in sixteen (by its
// length: the palette's text is always 256 lines, dearer to read than most inputs) its text must give it again.
#include "lib/ovmapbase/MapPalette.h"
#include "platform/rtl/Win1252.h"
#include "tests/lib/ovmapbase/fuzz/MapFuzz.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    PLogPalette palette = MapPalette::TextToLogPalette(Win1252::Decode(FuzzInput::Bytes(Data, Size)));
    FuzzInput::Check(palette && palette->palNumEntries <= 256);
    if (Size % 16 == 0) {
        PLogPalette again = MapPalette::TextToLogPalette(MapPalette::LogPaletteToText(palette));
        FuzzInput::Check(again->palNumEntries == palette->palNumEntries &&
                         std::memcmp(again->palPalEntry, palette->palPalEntry, sizeof palette->palPalEntry) == 0);
        MapPalette::DisposePalette(again);
    }
    MapPalette::DisposePalette(palette);
    return 0;
}
