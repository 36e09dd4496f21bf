// libFuzzer entry of the GeoTIFF tag reader: the input is a TIFF file. Every input must end in a placed picture
// or the reader's reason, last in its report.
#include "lib/ovmapbase/MapFileTIFF.h"
#include "lib/ovmapbase/MapImage.h"
#include "tests/lib/ovmapbase/fuzz/MapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QString file = FuzzInput::Write(QStringLiteral("in.tif"), FuzzInput::Bytes(Data, Size));
    TMapImage image;
    QStringList report;
    const bool placed = MapFileTIFF::ReadTiffCoords(file, &image, &report);
    FuzzInput::Check(!report.isEmpty() && (placed || report.last().startsWith(QLatin1String("ERROR: "))));
    return 0;
}
