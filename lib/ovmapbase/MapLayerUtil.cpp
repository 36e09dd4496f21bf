/*
 * Collects helpers that work on a whole map or layer: finding or creating named groups and layers,
 * thinning geometry, and moving pictures to and from disk. The find-or-create functions build on
 * each other, so running them again adds only what is missing. Both thinning functions turn the
 * percentage into a step, mark items at that step, and remove them only after the marking is done.
 * For a view's picture, SaveViewImage writes the bitmap and its database row and returns the final
 * file name, which WriteViewImageMetadata needs to place its text file beside the picture.
 */
#include "lib/ovmapbase/MapLayerUtil.h"
#include "lib/ovutil/MessageHooks.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovutil/ovFileUtils.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cmath>
#include <set>

namespace MapUtil {

const QString StandardFarmLayersGroup = QStringLiteral("Standard Farm Layers");
const QString AerialPhotosLayer = QStringLiteral("Aerial Photos");

const QStringList &StandardFarmLayers()
{
    // The order matters: PrepareFarmMapLayers creates the layers in this order and returns the one
    // for the last name.
    static const QStringList layers{"Farm",      "Paddocks",       "Arable Areas",     "Pipe Lines",
                                    "Sub Areas", "Note Positions", "Roads and Tracks", "Power Lines",
                                    "Cables",    "Areas of Bush",  "Areas of Salt",    "Water Courses",
                                    "Contours",  "Soil Types",     "Symbols",          "Print Areas"};
    return layers;
}

namespace {

// The platform's Round: halves to even.
long RoundHalfEven(double Value)
{
    // Under the default rounding mode nearbyint takes 2.5 to 2 and 3.5 to 4; lround then only
    // converts a value that is already whole.
    return std::lround(std::nearbyint(Value));
}

} // namespace

TMapLayerGroup *SafeCreateNewLayerGroup(TMap *Map, const QString &Name)
{
    // The lookup ignores case and outer spaces, so "standard farm layers " finds the existing
    // group instead of adding a near-duplicate.
    if (TMapLayerGroup *group = Map->FindLayerGroup(Name))
        return group;
    return Map->CreateLayerGroup(Name);
}

TMapLayer *SafeCreateNewLayer(TMapLayerGroup *Group, const QString &Name)
{
    // Only this group is searched, but names are kept unique across maps when a layer is named. If
    // "Farm" already exists in another group of the map, the new layer comes back as "Farm (2)",
    // so callers should use the returned pointer and not look the name up again.
    if (TMapLayer *layer = Group->FindLayer(Name))
        return layer;
    return Group->CreateLayer(Name);
}

TMapLayer *PrepareFarmMapLayers(TMap *Map)
{
    TMapLayerGroup *group = SafeCreateNewLayerGroup(Map, StandardFarmLayersGroup);
    TMapLayer *last = nullptr;
    for (const QString &name : StandardFarmLayers())
        last = SafeCreateNewLayer(group, name);
    return last;
}

TMapLayer *MakeAerialPhotoLayer(TMap *Map)
{
    // The whole map is searched, so an existing layer is found in whichever group holds it, and
    // the move below happens within that group. The standard group is needed only when the layer
    // has to be created.
    TMapLayer *layer = Map->FindLayer(AerialPhotosLayer);
    if (!layer) {
        TMapLayerGroup *group = Map->FindLayerGroup(StandardFarmLayersGroup);
        if (!group)
            group = Map->CreateLayerGroup(StandardFarmLayersGroup);
        layer = group->CreateLayer(AerialPhotosLayer);
    }
    TMapLayers &layers = layer->Group()->Layers();
    layers.Move(layers.IndexOf(layer), 0);
    return layer;
}

QString LayerNameToFileName(const QString &Name)
{
    QString result = Name.isEmpty()
                         ? QStringLiteral("Unnamed-") + QString::number(QRandomGenerator::global()->bounded(32777))
                         : Name;
    for (QChar &c : result)
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    // The cut comes before the trim, so a space that ends up at the cut is removed as well.
    // "Top/Bottom: 3" becomes "Top_Bottom_ 3".
    return result.left(200).trimmed();
}

// Object may be freed here, either because each of its points was marked or because the rest no
// longer validates, so a caller must not use the pointer afterwards. The result counts removed
// points, and 0 means the object was left alone.
int SubSampleObject(TMapObject *Object, double Percent)
{
    if (!Object || (Object->ObjectType != 1 && Object->ObjectType != 2) || !(Object->Flags() & ofInMemory))
        return 0;
    TMapWaitCursor hourglass;
    const int n = Object->PointCount();
    // This holds the number of points to take out, not to keep. With 100 points and Percent 75 it
    // is 25, the step is 4, and points 0, 4, 8 up to 96 go. At Percent 100 it is 0, which is
    // caught before the division matters.
    const double kept = (100 - Percent) * n / 100;
    if (n == 0 || kept == 0 || !std::isfinite(n / kept))
        return 0;
    const long step = RoundHalfEven(n / kept);
    if (step < 1) // a percentage above 100: nothing sensible to take
        return 0;
    std::vector<int> marked;
    for (long k = 0; k * step < n; ++k)
        marked.push_back(int(k * step));
    if (int(marked.size()) == n) {
        delete Object;
        return n;
    }
    // Going from the highest index down keeps the remaining marked indexes valid. Each point
    // leaves the object before it is freed, so the object does not hold a dangling pointer.
    for (auto i = marked.rbegin(); i != marked.rend(); ++i) {
        TMapPoint *point = Object->Point(*i);
        Object->Remove(*i);
        delete point;
    }
    if (Object->Validate())
        Object->UpdateBounds();
    else
        delete Object;
    return int(marked.size());
}

int SubSampleLayer(TMapLayer *Layer, double Percent)
{
    const auto isPoint = [](const TMapObject *Object) {
        return Object->ObjectType == 3 && (Object->Flags() & ofInMemory);
    };
    int n = 0;
    for (const TMapObject *object : Layer->Objects())
        n += isPoint(object) ? 1 : 0;
    const double kept = (100 - Percent) * n / 100;
    if (n == 0 || kept == 0 || !std::isfinite(n / kept))
        return 0;
    // The step stays fractional and only the position is rounded, so errors do not add up: 2.5
    // visits 0, 2, 5, 8, 10. The step is derived from the point objects but walks over the layer's
    // whole list, so in a mixed layer the number removed is approximate.
    const double step = n / kept;
    if (step < 1) // a percentage below 0 would take objects twice
        return 0;
    TMapWaitCursor hourglass;
    // Objects are gathered first and freed afterwards, because freeing one during the walk would
    // shift the positions still to be visited.
    std::set<TMapObject *> marked;
    const int count = Layer->Objects().Count();
    for (double p = 0; RoundHalfEven(p) < count; p += step)
        if (TMapObject *object = Layer->Objects().GetObject(int(RoundHalfEven(p))); isPoint(object))
            marked.insert(object);
    for (TMapObject *object : marked)
        delete object;
    Layer->UpdateBounds();
    return int(marked.size());
}

// ---- Bitmaps ---------------------------------------------------------------------------------------------------

namespace {

bool IsJpeg(const QString &FileName)
{
    // Only the extension "jpg" counts, in either case; "photo.jpeg" is treated as a bitmap.
    // Loading, saving and SaveViewImage share this test and so agree on the format of a name.
    return QFileInfo(FileName).suffix().compare(QStringLiteral("jpg"), Qt::CaseInsensitive) == 0;
}

} // namespace

void LoadBitmap(const QString &FileName, QImage &Bitmap)
{
    if (!QFileInfo::exists(FileName))
        throw ENotice(QStringLiteral("File \"%1\" not found - unable to load your image.").arg(FileName));
    // Reading goes into a local image, so the caller's Bitmap keeps its old contents when the file
    // is missing or unreadable.
    QImage image;
    if (!image.load(FileName, IsJpeg(FileName) ? "JPG" : "BMP"))
        throw ENotice(QStringLiteral("Unable to read the image \"%1\"").arg(FileName));
    Bitmap = image;
}

void SaveBitmap(const QString &FileName, const QImage &Bitmap)
{
    const bool saved = IsJpeg(FileName) ? Bitmap.save(FileName, "JPG", 100) : Bitmap.save(FileName, "BMP");
    if (!saved)
        throw EInOutError(QStringLiteral("Unable to write the image \"%1\"").arg(FileName));
}

void Change256ColorBitmapPalette(const QImage &Source, QImage &Target, const TLogPalette *Palette)
{
    // Target is cleared before Source is examined, so the two must be different images.
    Target = QImage();
    if (Source.format() != QImage::Format_Indexed8 || !Palette)
        return;
    QImage copy = Source.copy();
    QList<QRgb> colours;
    for (int i = 0; i < std::min<int>(Palette->palNumEntries, 256); ++i)
        colours << qRgb(Palette->palPalEntry[i].peRed, Palette->palPalEntry[i].peGreen, Palette->palPalEntry[i].peBlue);
    // The table is padded to the old number of colours so that pixel indexes beyond a short
    // palette still have an entry.
    while (colours.size() < copy.colorCount())
        colours << qRgb(0, 0, 0);
    copy.setColorTable(colours);
    Target = copy;
}

// ---- A view's picture among the background images ----------------------------------------------------------------

QString SaveViewImage(const QImage &Bitmap, const QString &File, const QString &Description, const TMapRect &Edges,
                      bool Prescription, TDateTime CreatedOn)
{
    // Anything but a JPEG is written as a Windows bitmap, and that file is the one registered.
    QString written = File;
    if (!IsJpeg(File)) {
        const QFileInfo info(File);
        written = info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".bmp");
    }
    // The file is written before the row is inserted. A failed write raises here and leaves no row
    // pointing at a missing picture.
    SaveBitmap(written, Bitmap);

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
    q.ParamByName(QStringLiteral("Description")).SetValue(Description);
    q.ParamByName(QStringLiteral("CreatedOn")).SetValue(QVariant::fromValue(double(CreatedOn)));
    q.ParamByName(QStringLiteral("ImagePath")).SetValue(written);
    q.ParamByName(QStringLiteral("North")).SetValue(Edges.North);
    q.ParamByName(QStringLiteral("South")).SetValue(Edges.South);
    q.ParamByName(QStringLiteral("East")).SetValue(Edges.East);
    q.ParamByName(QStringLiteral("West")).SetValue(Edges.West);
    q.ParamByName(QStringLiteral("Generated")).SetValue(Prescription ? -1 : 0);
    q.ParamByName(QStringLiteral("Year")).SetValue(QString::number(SysUtils::YearOf(CreatedOn)));
    q.ExecSQL();

    return written;
}

void WriteViewImageMetadata(const QString &Written, const QString &Description, const TMapRect &Edges,
                            const QSize &Size, TDateTime CreatedOn)
{
    const QFileInfo info(Written);
    TTextFile f;
    // Only the last extension is replaced, so "north.block.bmp" gets "north.block.vdm" beside it.
    ovFileUtils::OpenTextFile(f, info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".vdm"),
                              TFileMode::fmWrite);
    const auto value = [&f](const QString &Key, const QString &Value) {
        f.WriteLine(QStringLiteral("  ") + Key + QLatin1Char('=') + Value);
    };
    f.WriteLine(QStringLiteral("$Verdosk"));
    f.WriteLine();
    f.WriteLine(QStringLiteral("Global"));
    f.WriteLine(QStringLiteral("{"));
    value(QStringLiteral("Description"), Description);
    value(QStringLiteral("CreatedOn"), dbMapUtil::SQLDate(CreatedOn));
    value(QStringLiteral("Transparent"), QStringLiteral("1"));
    value(QStringLiteral("TransparentColor"), QStringLiteral("16777216"));
    f.WriteLine(QStringLiteral("}"));
    f.WriteLine();
    f.WriteLine(QStringLiteral("Coordinates"));
    f.WriteLine(QStringLiteral("{"));
    value(QStringLiteral("Datum"), QStringLiteral("WGS84"));
    // Always "." as decimal separator, so the file reads back under any locale.
    value(QStringLiteral("East"), dbMapUtil::SQLFloat(Edges.East));
    value(QStringLiteral("West"), dbMapUtil::SQLFloat(Edges.West));
    value(QStringLiteral("North"), dbMapUtil::SQLFloat(Edges.North));
    value(QStringLiteral("South"), dbMapUtil::SQLFloat(Edges.South));
    f.WriteLine(QStringLiteral("}"));
    f.WriteLine();
    f.WriteLine(QStringLiteral("Image"));
    f.WriteLine(QStringLiteral("{"));
    value(QStringLiteral("Width"), QString::number(Size.width()));
    value(QStringLiteral("Height"), QString::number(Size.height()));
    f.WriteLine(QStringLiteral("}"));
    f.WriteLine();
    f.Close();
}

} // namespace MapUtil
