#include "lib/ovmap/MapLayerUtil.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovutil/ovFileUtils.h"

#include <QFileInfo>

namespace MapUtil {

bool ExportScreenToBitmap(TMapView *View)
{
    const QImage bitmap = View->DrawToUserBitmap();
    QString file, description;
    bool metadata = true, prescription = false;
    const auto &dialog = MapViewDialogs().ShowFormExportBMP;
    if (!dialog || !dialog(file, description, metadata, prescription))
        return false;
    if (description.isEmpty())
        description = file;
    // Anything but a JPEG is written as a Windows bitmap, and that file is the one registered.
    QString written = file;
    if (QFileInfo(file).suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) != 0) {
        const QFileInfo info(file);
        written = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bmp");
    }
    SaveBitmap(written, bitmap);

    const TMapRect edges = View->MapWindow();
    const TDateTime now = SysUtils::Now();
    TMapManager *m = TMapManager::Instance();
    const int id = m->GetNextID(QStringLiteral("ImageID"));
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    q.SetSQL(QStringLiteral(
        "INSERT INTO Images (ImageID, Description, CreatedOn, ImageInMemo, ImagePath, North, South, East, West, "
        "TransparentColour, CoordSystem, Zone, HasScale, Generated, [Year], WriteProtect) VALUES (:ImageID, "
        ":Description, :CreatedOn, 0, :ImagePath, :North, :South, :East, :West, 16777216, 'WGS84', 0, 0, "
        ":Generated, :Year, 0)"));
    q.ParamByName(QStringLiteral("ImageID")).SetValue(id);
    q.ParamByName(QStringLiteral("Description")).SetValue(description);
    q.ParamByName(QStringLiteral("CreatedOn")).SetValue(QVariant::fromValue(double(now)));
    q.ParamByName(QStringLiteral("ImagePath")).SetValue(written);
    q.ParamByName(QStringLiteral("North")).SetValue(edges.North);
    q.ParamByName(QStringLiteral("South")).SetValue(edges.South);
    q.ParamByName(QStringLiteral("East")).SetValue(edges.East);
    q.ParamByName(QStringLiteral("West")).SetValue(edges.West);
    q.ParamByName(QStringLiteral("Generated")).SetValue(prescription ? -1 : 0);
    q.ParamByName(QStringLiteral("Year")).SetValue(QString::number(SysUtils::YearOf(now)));
    q.ExecSQL();

    AppHooks::ShowMessage(QStringLiteral("The contents of  the current map view have been saved in the file") +
                          QLatin1Char('\n') + written);
    if (metadata) {
        const QFileInfo info(written);
        TTextFile f;
        ovFileUtils::OpenTextFile(f, info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".vdm"),
                                  TFileMode::fmWrite);
        const auto value = [&f](const QString &Key, const QString &Value) {
            f.WriteLine(QStringLiteral("  ") + Key + QLatin1Char('=') + Value);
        };
        f.WriteLine(QStringLiteral("$Verdosk"));
        f.WriteLine();
        f.WriteLine(QStringLiteral("Global"));
        f.WriteLine(QStringLiteral("{"));
        value(QStringLiteral("Description"), description);
        value(QStringLiteral("CreatedOn"), dbMapUtil::SQLDate(now));
        value(QStringLiteral("Transparent"), QStringLiteral("1"));
        value(QStringLiteral("TransparentColor"), QStringLiteral("16777216"));
        f.WriteLine(QStringLiteral("}"));
        f.WriteLine();
        f.WriteLine(QStringLiteral("Coordinates"));
        f.WriteLine(QStringLiteral("{"));
        value(QStringLiteral("Datum"), QStringLiteral("WGS84"));
        // Always "." as decimal separator, so the file reads back under any locale.
        value(QStringLiteral("East"), dbMapUtil::SQLFloat(edges.East));
        value(QStringLiteral("West"), dbMapUtil::SQLFloat(edges.West));
        value(QStringLiteral("North"), dbMapUtil::SQLFloat(edges.North));
        value(QStringLiteral("South"), dbMapUtil::SQLFloat(edges.South));
        f.WriteLine(QStringLiteral("}"));
        f.WriteLine();
        f.WriteLine(QStringLiteral("Image"));
        f.WriteLine(QStringLiteral("{"));
        value(QStringLiteral("Width"), QString::number(bitmap.width()));
        value(QStringLiteral("Height"), QString::number(bitmap.height()));
        f.WriteLine(QStringLiteral("}"));
        f.WriteLine();
        f.Close();
    }
    return true;
}

} // namespace MapUtil
