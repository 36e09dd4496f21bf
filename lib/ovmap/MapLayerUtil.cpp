/*
 * Saves the view's current drawing as an image after asking for file, description and options,
 * then reports the written name and adds metadata if wanted. The drawing is made before the dialog
 * opens.
 */
#include "lib/ovmap/MapLayerUtil.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapView.h"

namespace MapUtil {

bool ExportScreenToBitmap(TMapView *View)
{
    const QImage bitmap = View->DrawToUserBitmap();
    QString file, description;
    bool metadata = true, prescription = false;
    const auto &dialog = MapViewDialogs().ShowFormExportBMP;
    // An unset dialog hook counts as a cancel.
    if (!dialog || !dialog(file, description, metadata, prescription))
        return false;
    if (description.isEmpty())
        description = file;
    // Taken once so that image and metadata carry the same time.
    const TDateTime now = SysUtils::Now();
    const TMapRect edges = View->MapWindow();
    const QString written = SaveViewImage(bitmap, file, description, edges, prescription, now);
    AppHooks::ShowMessage(QStringLiteral("The contents of  the current map view have been saved in the file") +
                          QLatin1Char('\n') + written);
    if (metadata)
        WriteViewImageMetadata(written, description, edges, bitmap.size(), now);
    return true;
}

} // namespace MapUtil
