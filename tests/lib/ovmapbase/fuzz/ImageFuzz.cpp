// libFuzzer entry of a picture with its companion files: the first byte chooses the picture's kind (bitmap, JPEG,
// PNG, TIFF), the second the companion beside it (none, .vdm, .ers, .vbm, .tfw, .jgw, .bpw); the rest holds the
// picture and the companion. The picture is loaded as the map loads a picture file (its header's coordinates,
// then the companion placing it). Every input must end in a picture, placed or not, or the reader's refusal,
// and a legend the companion gave must give its settings.
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapLegend.h"
#include "tests/lib/ovmapbase/fuzz/MapFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    if (Size < 2)
        return 0;
    static const char *const pictures[] = {".bmp", ".jpg", ".png", ".tif"};
    static const char *const companions[] = {"", ".vdm", ".ers", ".vbm", ".tfw", ".jgw", ".bpw"};
    const QString picture = QStringLiteral("in") + QLatin1String(pictures[Data[0] % 4]);
    const int companion = Data[1] % 7;
    const QList<QByteArray> parts = FuzzInput::Parts(Data + 2, Size - 2, 2);
    for (const char *other : pictures)
        FuzzInput::Write(QStringLiteral("in") + QLatin1String(other), {}, false);
    for (int i = 1; i < 7; ++i)
        FuzzInput::Write(QStringLiteral("in") + QLatin1String(companions[i]), i == companion ? parts[1] : QByteArray(),
                         i == companion);
    const QString file = FuzzInput::Write(picture, parts[0]);
    TMapImage image;
    try {
        image.LoadFromFileZone(file, 55);
        if (image.GetLegend())
            image.GetLegend()->BuildSettings();
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
    }
    return 0;
}
