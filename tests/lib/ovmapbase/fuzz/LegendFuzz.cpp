// libFuzzer entry of the legend texts (the legend and palette sections of a picture's .vdm): the input holds the
// legend's settings and its palette's text, read into a legend that then gives its colours and texts and draws
// itself. Every input must end in a legend whose settings text reads back to the same text.
#include "lib/ovmapbase/MapLegend.h"
#include "tests/lib/ovmapbase/fuzz/MapFuzz.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *Data, size_t Size)
{
    const QList<QByteArray> parts = FuzzInput::Parts(Data, Size, 2);
    TMapLegend legend;
    try {
        legend.ReadSettings(QString::fromLatin1(parts[0]));
        legend.SetPaletteAsString(QString::fromLatin1(parts[1]));
        const QString settings = legend.BuildSettings();
        TMapLegend again;
        again.ReadSettings(settings);
        FuzzInput::Check(again.BuildSettings() == settings);
        for (const double v : {legend.Min, legend.Max, (legend.Min + legend.Max) / 2, -1e300, 1e300})
            FuzzInput::Check(legend.ValueToColorIndex(v) >= 0 && legend.ValueToColorIndex(v) <= 255);
        QImage canvas(120, 160, QImage::Format_RGB32);
        QPainter painter(&canvas);
        legend.Draw(painter, QRect(0, 0, 120, 160), 96);
    } catch (const EListError &) {
        std::abort();
    } catch (const Exception &) {
    }
    return 0;
}
