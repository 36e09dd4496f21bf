#include "lib/ovmapbase/MapImage.h"
#include "lib/ovutil/MessageHooks.h"

#include "lib/ovdata/ovData.h"
#include "lib/ovmapbase/Geomath.h"
#include "lib/ovmapbase/MapFile.h"
#include "lib/ovmapbase/MapFileTIFF.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapGroupArea.h"
#include "lib/ovmapbase/MapLayerUtil.h"
#include "lib/ovmapbase/MapLegend.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "lib/ovutil/AppRequests.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

constexpr int StandardPixelOffset = 1078;
const QString ImagesTable = QStringLiteral("Images");

// ---- The ECW stand-in ----------------------------------------------------------------------------------------

class TMissingEcwRenderer : public IEcwRenderer {
public:
    void Open(const QString &) override { throw Exception(QStringLiteral("ECW images are not available on this system")); }
    double OriginX() const override { return 0; }
    double OriginY() const override { return 0; }
    double CellIncrementX() const override { return 0; }
    double CellIncrementY() const override { return 0; }
    int CellsPerLine() const override { return 0; }
    int Lines() const override { return 0; }
    QString Projection() const override { return {}; }
    QString Datum() const override { return {}; }
    int BandCount() const override { return 0; }
    void SetView(int, const QList<int> &, int, int, double, double, double, double) override {}
    void ReadImage(double, double, double, double, int, int) override {}
    void DrawImage(QPainter *, int, int, int, int, double, double, double, double) override {}
};

EcwRenderer::TFactory &Factory()
{
    static EcwRenderer::TFactory factory;
    return factory;
}

// ---- Small readers -------------------------------------------------------------------------------------------

// Our own texts are written with "." and read with "." or ",".
bool ReadNumber(QString Text, double &Value)
{
    bool ok = false;
    Value = QLocale::c().toDouble(Text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    return ok;
}

double NumberOr(const QString &Text, double Default)
{
    double value = 0;
    return ReadNumber(Text, value) ? value : Default;
}

QString NumberText(double Value)
{
    return dbMapUtil::SQLFloat(Value);
}

// The lines of a text file whatever its line ends; the file is never written.
QStringList ReadLines(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\"").arg(FileName));
    QString text = QString::fromLocal8Bit(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void WriteLines(const QString &FileName, const QStringList &Lines)
{
    QFile f(FileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Cannot create file \"%1\"").arg(FileName));
    for (const QString &line : Lines)
        f.write(line.toLocal8Bit() + "\r\n");
}

// The picture's path and name with another extension, whatever the letter case of the one on disk; empty when
// no such file exists.
QString Companion(const QString &FileName, const QString &Extension)
{
    const QFileInfo info(FileName);
    const QDir dir = info.absoluteDir();
    const QString wanted = info.completeBaseName() + Extension;
    if (QFileInfo::exists(dir.filePath(wanted)))
        return dir.filePath(wanted);
    const QStringList names = dir.entryList({info.completeBaseName() + QStringLiteral(".*")}, QDir::Files);
    for (const QString &name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

QString WithExtension(const QString &FileName, const QString &Extension)
{
    const QFileInfo info(FileName);
    return info.dir().filePath(info.completeBaseName() + Extension);
}

QString Extension(const QString &FileName)
{
    const QString name = QFileInfo(FileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

// From a system (and zone) into WGS84, corner by corner; raises when a corner cannot be converted.
TMapRect ToWGS84(TMapCoordSystem From, double West, double North, double East, double South, double Zone,
                 TMapCoordSystem To = mcWGS84)
{
    TMapRect r;
    double z = 0;
    if (!MapCoords::ConvertCoords(From, West, North, Zone, To, r.West, r.North, z) ||
        !MapCoords::ConvertCoords(From, East, South, Zone, To, r.East, r.South, z))
        throw ECoordsError(QStringLiteral("The image's corners cannot be converted from ") +
                           MapCoords::CoordSystemAsText(From));
    return r;
}

// AMG corners through AGD84 geographic, then the AGD84 shift to WGS84.
TMapRect AmgToWGS84(double West, double North, double East, double South, double Zone)
{
    TMapRect r = ToWGS84(mcAMG84, West, North, East, South, Zone, mcAGD84);
    double h = 1.0;
    Geomath::agd84_wgs84(r.West, r.North, h);
    h = 1.0;
    Geomath::agd84_wgs84(r.East, r.South, h);
    return r;
}

void ClearRect(TMapRect &Rect)
{
    Rect = {9999999999.0, -9999999999.0, -9999999999.0, 9999999999.0};
}

qint32 Int32At(const QByteArray &Data, qsizetype At)
{
    return qFromLittleEndian<qint32>(Data.constData() + At);
}

float FloatAt(const QByteArray &Data, qsizetype At)
{
    const quint32 bits = qFromLittleEndian<quint32>(Data.constData() + At);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

QByteArray ReadAll(const QString &FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        throw EInOutError(QStringLiteral("Cannot open file \"%1\"").arg(FileName));
    return f.readAll();
}

std::unique_ptr<TovQuery> ImageRow(int ID)
{
    auto q = std::make_unique<TovQuery>();
    q->SetDatabaseName(TMapManager::DatabaseName());
    q->SetRequestLive(true);
    q->SetSQL(QStringLiteral("SELECT * FROM Images WHERE ImageID=:ImageID"));
    q->ParamByName(QStringLiteral("ImageID")).SetValue(ID);
    q->Open();
    return q;
}

// The row of a picture path; 0 when none.
int ImageIDOfPath(const QString &FileName)
{
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    q.SetSQL(QStringLiteral("SELECT ImageID FROM Images WHERE ImagePath=:ImagePath"));
    q.ParamByName(QStringLiteral("ImagePath")).SetValue(FileName);
    q.Open();
    return q.IsEmpty() ? 0 : q.Field(0)->AsInteger();
}

// A statement on the map database with its values bound.
void ImagesExec(const QString &SQL, const QList<std::pair<QString, QVariant>> &Values)
{
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    q.SetSQL(SQL);
    for (const auto &[name, value] : Values)
        q.ParamByName(name).SetValue(value);
    q.ExecSQL();
}

// A text cut to its column, in whole characters.
QString Cut(const QString &Text, int Size)
{
    if (Text.size() <= Size)
        return Text;
    qsizetype n = Size;
    if (n > 0 && Text.at(n - 1).isHighSurrogate())
        --n;
    return Text.left(n);
}

// The runtime's date and time; "#m/d/yyyy[ time]#" as the view export writes it.
bool ReadDate(QString Text, TDateTime &Date)
{
    if (Text.startsWith(QLatin1Char('#'))) {
        Text = Text.mid(1, Text.size() - 2);
        static const QRegularExpression us(QStringLiteral(R"(^(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2})[.:](\d{2})[.:](\d{2})\s*([aApP][mM])?)?$)"));
        const QRegularExpressionMatch m = us.match(Text.trimmed());
        if (m.hasMatch()) {
            TDateTime day = 0, time = 0;
            int hour = m.captured(4).toInt();
            const QString half = m.captured(7).toLower();
            if (half == QLatin1String("pm") && hour < 12)
                hour += 12;
            if (half == QLatin1String("am") && hour == 12)
                hour = 0;
            if (!SysUtils::TryEncodeDate(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt(), day) ||
                !SysUtils::TryEncodeTime(hour, m.captured(5).toInt(), m.captured(6).toInt(), 0, time))
                return false;
            Date = day + time;
            return true;
        }
    }
    return SysUtils::TryStrToDateTime(Text, Date);
}

bool AskZone(double &Zone)
{
    return MapImageHooks().PickZone && MapImageHooks().PickZone(Zone);
}

} // namespace

// ---- Renderer and hooks --------------------------------------------------------------------------------------

void EcwRenderer::SetFactory(TFactory Factory_)
{
    Factory() = std::move(Factory_);
}

std::unique_ptr<IEcwRenderer> EcwRenderer::Create()
{
    if (Factory())
        if (auto made = Factory()())
            return made;
    return std::make_unique<TMissingEcwRenderer>();
}

TMapImageHooks &MapImageHooks()
{
    static TMapImageHooks hooks;
    return hooks;
}

// ---- Life ----------------------------------------------------------------------------------------------------

TMapImage::TMapImage()
{
    TMapManager *m = TMapManager::Instance();
    ClientID = TMapManager::ClientID();
    m->Images.append(this);
    CreatedOn = m->GetNow();
    TMapLegend *legend = TMapLegend::Create();
    legend->Image = this;
    LegendID = legend->LegendID;
    Clear();
}

TMapImage::TMapImage(int ID) : TMapImage()
{
    SetImageID(ID);
}

TMapImage::~TMapImage()
{
    TMapManager *m = TMapManager::Instance();
    m->Images.removeAll(this);
    if (TMapLegend *legend = GetLegend()) {
        legend->Image = nullptr;
        m->DeleteLegendID(LegendID);
    }
}

void TMapImage::Clear()
{
    ImageType = itStandard;
    CoordSystem = DefaultCoordSystem;
    Description.clear();
    ImagePath.clear();
    ImageInMemo = Transparent = Generated = false;
    CreatedOn = 0;
    Bitmap = QImage();
    SavedBitmap = QImage();
    ImageID = -1;
    ClearRect(BoundRect);
}

int TMapImage::GetImageID()
{
    if (ImageID <= 0)
        ImageID = TMapManager::Instance()->NextImageID();
    return ImageID;
}

// ---- The row -------------------------------------------------------------------------------------------------

namespace {

int &HeldDepth()
{
    static int depth = 0;
    return depth;
}

} // namespace

TMapImage::TQuestionsHeld::TQuestionsHeld()
{
    ++HeldDepth();
}

TMapImage::TQuestionsHeld::~TQuestionsHeld()
{
    --HeldDepth();
}

bool TMapImage::QuestionsHeld()
{
    return HeldDepth() > 0;
}

bool TMapImage::HasHeldRelocations()
{
    for (const TMapImage *image : TMapManager::Instance()->Images)
        if (image->RelocationHeld)
            return true;
    return false;
}

bool TMapImage::AskHeldRelocations()
{
    if (QuestionsHeld())
        return false;
    bool changed = false;
    // Asking may load, drop or free images: the list is read again after each one.
    for (;;) {
        TMapImage *waiting = nullptr;
        for (TMapImage *image : TMapManager::Instance()->Images)
            if (image->RelocationHeld) {
                waiting = image;
                break;
            }
        if (!waiting)
            return changed;
        // The finder's events may free the image: it is not touched after the question.
        waiting->RelocationHeld = false;
        waiting->SetImageID(waiting->ImageID);
        changed = true;
    }
}

void TMapImage::SetImageID(int ID)
{
    Clear();
    Loaded = false;
    RelocationHeld = false;
    QString missing;
    {
        auto q = ImageRow(ID);
        if (q->IsEmpty())
            return;
        ImageID = ID;
        auto field = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name)); };
        Description = field("Description")->AsString();
        CreatedOn = field("CreatedOn")->AsDateTime();
        ImageInMemo = field("ImageInMemo")->AsBoolean();
        ImagePath = field("ImagePath")->AsString();
        Transparent = field("Transparent")->AsBoolean();
        TransparentColour = field("TransparentColour")->AsInteger();
        BoundRect = {field("West")->AsFloat(), field("North")->AsFloat(), field("East")->AsFloat(),
                     field("South")->AsFloat()};
        try {
            CoordSystem = MapCoords::TextAsCoordSystem(field("CoordSystem")->AsString());
        } catch (const ECoordsError &) {
            // An unknown name leaves the default.
        }
        ClientID = field("ClientID")->IsNull() ? -1 : field("ClientID")->AsInteger();
        AreaID = field("AreaID")->AsInteger();
        GroupID = field("GroupID")->AsInteger();
        Year = field("Year")->AsString();
        Zone = field("Zone")->AsFloat();
        Generated = field("Generated")->AsBoolean();
        if (TMapLegend *legend = GetLegend()) {
            legend->ReadSettings(field("ScaleData")->AsString());
            const QString palette = field("ScalePalette")->AsString();
            if (!palette.isEmpty())
                legend->SetPaletteAsString(palette);
        }
        if (ImageInMemo) {
            Bitmap = QImage::fromData(field("Image")->AsBytes());
        } else if (!QFileInfo::exists(ImagePath)) {
            if (QuestionsHeld()) {
                RelocationHeld = true;
                return;
            }
            QString path = ImagePath;
            const int answer = MapImageHooks().RelocateFile ? MapImageHooks().RelocateFile(path, true) : 0;
            if (answer == 0)
                return;
            if (answer == 2) {
                q->Close();
                dbMapUtil::MapSQLDelete(ImagesTable, QStringLiteral("ImageID=%1").arg(ID), {spMapNoClientID});
                return;
            }
            q->Edit();
            field("ImagePath")->SetAsString(Cut(path, 255));
            q->Post();
            ImagePath = path;
        }
    }
    if (!ImageInMemo)
        ReadBitmapFromFile(ImagePath);
    Loaded = true;
}

void TMapImage::SaveImageInfo()
{
    TMapManager *m = TMapManager::Instance();
    if (!m->UseDatabase) {
        m->BroadcastStatistic(siImagesChanged, nullptr);
        return;
    }
    auto q = ImageRow(GetImageID());
    if (q->IsEmpty()) {
        // The key column takes no edits: a new row starts as its key alone.
        TovQuery insert;
        insert.SetDatabaseName(TMapManager::DatabaseName());
        insert.SetSQL(QStringLiteral("INSERT INTO Images (ImageID, ClientID) VALUES (:ImageID, :ClientID)"));
        insert.ParamByName(QStringLiteral("ImageID")).SetValue(ImageID);
        insert.ParamByName(QStringLiteral("ClientID")).SetValue(ClientID > 0 ? ClientID : 0);
        insert.ExecSQL();
        if (CreatedOn == 0)
            CreatedOn = m->GetNow();
        q = ImageRow(ImageID);
    }
    auto field = [&q](const char *Name) { return q->FieldByName(QLatin1String(Name)); };
    q->Edit();
    if (gAlternateHost) {
        Description = ImagePath;
    } else if (Description.isEmpty()) {
        QString title;
        if (MapImageHooks().AskTitle && MapImageHooks().AskTitle(title))
            Description = title;
        else
            Description = ImagePath;
    }
    Description = Cut(Description, 100);
    field("CreatedOn")->SetAsDateTime(CreatedOn);
    field("Description")->SetAsString(Description);
    field("CoordSystem")->SetAsString(MapCoords::CoordSystemAsText(CoordSystem));
    field("Zone")->SetAsFloat(Zone);
    field("Transparent")->SetAsBoolean(Transparent);
    field("TransparentColour")->SetAsInteger(TransparentColour);
    field("ImageInMemo")->SetAsBoolean(ImageInMemo);
    field("ImagePath")->SetAsString(Cut(ImagePath, 255));
    field("Generated")->SetAsBoolean(Generated);
    field("ClientID")->SetAsInteger(ClientID < 0 ? 0 : ClientID);
    field("AreaID")->SetAsInteger(AreaID);
    field("GroupID")->SetAsInteger(GroupID);
    field("Year")->SetAsString(Cut(Year, 10));
    field("DatasetID")->SetAsInteger(DatasetID);
    if (ImageInMemo && !Bitmap.isNull()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        Bitmap.save(&buffer, "BMP");
        field("Image")->SetAsBytes(bytes);
    }
    if (TMapLegend *legend = GetLegend(); legend && !legend->GetTitle().isEmpty()) {
        field("HasScale")->SetAsBoolean(true);
        field("ScaleData")->SetAsString(legend->BuildSettings());
        field("ScalePalette")->SetAsString(legend->GetPaletteAsString());
    }
    field("North")->SetAsFloat(BoundRect.North);
    field("South")->SetAsFloat(BoundRect.South);
    field("East")->SetAsFloat(BoundRect.East);
    field("West")->SetAsFloat(BoundRect.West);
    q->Post();
}

void TMapImage::SaveLegendInfo(const TMapLegend *legend, bool WithPalette)
{
    if (ImageID <= 0)
        return;
    auto q = ImageRow(ImageID);
    if (q->IsEmpty())
        return;
    q->Edit();
    if (legend && !legend->GetTitle().isEmpty()) {
        q->FieldByName(QStringLiteral("HasScale"))->SetAsBoolean(true);
        q->FieldByName(QStringLiteral("ScaleData"))->SetAsString(legend->BuildSettings());
        if (WithPalette)
            q->FieldByName(QStringLiteral("ScalePalette"))->SetAsString(legend->GetPaletteAsString());
    }
    q->Post();
}

bool TMapImage::IsFileNameKnown(const QString &FileName)
{
    return ImageIDOfPath(FileName) != 0;
}

bool TMapImage::IsDescriptionKnown(const QString &Description)
{
    const QString wanted = Description.toCaseFolded();
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    q.SetSQL(QStringLiteral("SELECT Description FROM Images WHERE Description IS NOT NULL"));
    q.Open();
    for (; !q.Eof(); q.Next())
        if (q.Field(0)->AsString().toCaseFolded() == wanted)
            return true;
    return false;
}

// Images of no owner become the client's; other clients' images stay theirs.
void TMapImage::AdoptUnownedImages(int AClientID)
{
    ImagesExec(QStringLiteral("UPDATE Images SET ClientID=:ClientID WHERE ClientID IS NULL OR ClientID=0"),
               {{QStringLiteral("ClientID"), AClientID}});
}

void TMapImage::SaveDescription(int AImageID, const QString &ADescription)
{
    ImagesExec(QStringLiteral("UPDATE Images SET Description=:Description WHERE ImageID=:ID"),
               {{QStringLiteral("Description"), ADescription}, {QStringLiteral("ID"), AImageID}});
}

void TMapImage::SaveTransparency(int AImageID, bool ATransparent, TColor AColour)
{
    ImagesExec(QStringLiteral("UPDATE Images SET Transparent=:Transparent, TransparentColour=:Colour WHERE ImageID=:ID"),
               {{QStringLiteral("Transparent"), ATransparent ? 1 : 0},
                {QStringLiteral("Colour"), int(AColour)},
                {QStringLiteral("ID"), AImageID}});
}

// The rows of a picture path go; the picture file stays.
void TMapImage::ForgetFileName(const QString &FileName)
{
    ImagesExec(QStringLiteral("DELETE FROM Images WHERE ImagePath=:Path"), {{QStringLiteral("Path"), FileName}});
}

// Whether a VRT project holds the image.
bool TMapImage::IsWriteProtected(int AImageID)
{
    TovQuery q;
    q.SetDatabaseName(TMapManager::DatabaseName());
    q.SetSQL(QStringLiteral("SELECT WriteProtect FROM Images WHERE ImageID = :ID"));
    q.ParamByName(QStringLiteral("ID")).SetValue(AImageID);
    q.Open();
    return !q.IsEmpty() && q.FieldByName(QStringLiteral("WriteProtect"))->AsBoolean();
}

// ---- Pictures ------------------------------------------------------------------------------------------------

MapImage::TBitmapCoords MapImage::ReadBitmapCoords(const QByteArray &File)
{
    TBitmapCoords c;
    if (File.size() < 54 || !File.startsWith("BM"))
        return c;
    const qint32 offset = Int32At(File, 10);
    c.Width = Int32At(File, 18);
    c.Height = Int32At(File, 22);
    if (offset == 1111 || offset == 1200 || offset == 2200) {
        if (offset != 2200)
            AppHooks::ShowMessage(QStringLiteral("Warning .. unsupported scale data in image file - notify Olvenmar"));
        if (File.size() < StandardPixelOffset + 12)
            return c;
        c.Layout = offset;
        c.PixelSize = FloatAt(File, StandardPixelOffset);
        c.Easting = Int32At(File, StandardPixelOffset + 4);
        c.Northing = Int32At(File, StandardPixelOffset + 8);
    } else {
        c.PixelSize = FloatAt(File, 6);
        c.Easting = Int32At(File, 38);
        c.Northing = Int32At(File, 42);
    }
    c.Valid = c.PixelSize > 0 && c.Easting > 0 && c.Northing > 0 && std::isfinite(c.PixelSize);
    return c;
}

QImage MapImage::DecodeBitmap(const QByteArray &File)
{
    const auto refuse = [] { return Exception(QStringLiteral("Not a valid bitmap file")); };
    if (File.size() < 54 || !File.startsWith("BM"))
        throw refuse();
    const qint32 offset = Int32At(File, 10);
    if (offset < 54 || offset > File.size())
        throw refuse();
    QByteArray bytes = File;
    if (offset == 1111 || offset == 1200 || offset == 2200) {
        if (File.size() < StandardPixelOffset)
            throw refuse();
        bytes = File.left(StandardPixelOffset) + File.mid(offset);
        qToLittleEndian<qint32>(StandardPixelOffset, bytes.data() + 10);
    }
    QImage image = QImage::fromData(bytes, "BMP");
    if (image.isNull())
        throw refuse();
    return image;
}

void TMapImage::ReadBitmapFromFile(const QString &FileName)
{
    ImageType = itStandard;
    WaveletWidth = WaveletHeight = 0;
    TMapWaitCursor wait;
    const QString ext = Extension(FileName);
    const auto readWith = [&](const char *Format) {
        QImageReader reader(FileName, Format);
        QImage image = reader.read();
        if (image.isNull())
            throw ENotice(QStringLiteral("Unable to read the image \"%1\": ").arg(FileName) + reader.errorString());
        Bitmap = image;
    };
    if (ext == QLatin1String(".gif"))
        throw ENotice(QStringLiteral("GIF file support not available"));
    if (ext == QLatin1String(".jpg")) {
        readWith("jpg");
    } else if (ext == QLatin1String(".ecw")) {
        ReadWavelet(FileName);
    } else if (ext.left(5) == QLatin1String(".tiff") || ext.left(4) == QLatin1String(".tif")) {
        readWith("tiff");
    } else if (ext == QLatin1String(".bmp")) {
        const QByteArray file = ReadAll(FileName);
        if (!file.startsWith("BM"))
            throw ENotice(QStringLiteral("Not a valid bitmap file"));
        MapImage::ReadBitmapCoords(file);
        try {
            Bitmap = MapImage::DecodeBitmap(file);
        } catch (...) {
            Bitmap = QImage();
            AppHooks::ShowMessage(QStringLiteral("Error loading image ") + FileName + QStringLiteral(" .. ") +
                                  AppHooks::ExceptionMessage(std::current_exception()));
        }
    } else {
        throw ENotice(ext + QStringLiteral(" is not a recognised file extension."));
    }
}

void TMapImage::ReadWavelet(const QString &FileName)
{
    if (!Renderer)
        Renderer = EcwRenderer::Create();
    Renderer->Open(FileName);
    ImageType = itWavelet;
    CoordSystem = mcWGS84;
    const double ox = Renderer->OriginX(), oy = Renderer->OriginY();
    const double dx = Renderer->CellIncrementX(), dy = Renderer->CellIncrementY();
    const int cells = Renderer->CellsPerLine(), lines = Renderer->Lines();
    const double west = ox, north = oy, east = (cells - 1) * dx + ox;
    double south = (lines - 1) * dy + oy;
    if (south > north)
        south = oy - (lines - 1) * dy;
    QString projection = Renderer->Projection();
    const QString datum = Renderer->Datum();
    const bool geodetic = projection.compare(QLatin1String("GEODETIC"), Qt::CaseInsensitive) == 0 &&
                          (datum.compare(QLatin1String("WGS84"), Qt::CaseInsensitive) == 0 ||
                           datum.compare(QLatin1String("GDA94"), Qt::CaseInsensitive) == 0);
    if (geodetic) {
        WaveletCoordSystem = mcWGS84;
        WaveletZone = 0;
        BoundRect = {west, north, east, south};
    } else {
        if (projection.compare(QLatin1String("RAW"), Qt::CaseInsensitive) == 0 ||
            projection.compare(QLatin1String("LOCAL"), Qt::CaseInsensitive) == 0) {
            TMapCoordSystem system = mcMGA94;
            double zone = 0;
            if (MapImageHooks().PickCoordSystem && MapImageHooks().PickCoordSystem(system, zone)) {
                const QString z = QString::number(int(zone));
                switch (system) {
                case mcAMG84: projection = QStringLiteral("AMG") + z; break;
                case mcMGA94: projection = QStringLiteral("MGA") + z; break;
                case mcNZMG: projection = QStringLiteral("NZMG"); break;
                case mcUTM: projection = QStringLiteral("SUTM") + z; break;
                default: break;
                }
            }
        }
        TMapCoordSystem system = mcNone;
        double zone = 0;
        if (projection.left(3) == QLatin1String("MGA")) {
            system = mcMGA94;
            zone = projection.mid(3, 2).toInt();
        } else if (projection.left(8) == QLatin1String("epsg:283")) {
            system = mcMGA94;
            zone = projection.mid(8, 2).toInt();
        } else if (projection.left(3) == QLatin1String("AMG")) {
            system = mcAMG84;
            zone = projection.mid(3, 2).toInt();
        } else if (projection == QLatin1String("NZMG")) {
            system = mcNZMG;
        } else if (projection.mid(1, 3) == QLatin1String("UTM")) {
            system = mcUTM;
            zone = projection.mid(4, 2).toInt();
        }
        if (system != mcNone) {
            BoundRect = ToWGS84(system, west, north, east, south, zone);
            WaveletCoordSystem = system;
            WaveletZone = zone;
        } else if (ox > -181 && ox < 181 && oy > -91 && oy < 91) {
            WaveletCoordSystem = mcWGS84;
            WaveletZone = 0;
            BoundRect = {west, north, east, south};
        } else {
            throw Exception(QStringLiteral("Unsupported ECW Projection (%1) / Datum (%2)").arg(projection, datum));
        }
    }
    BandCount = std::min(Renderer->BandCount(), 3);
    BandList = {0, 1, 2};
    WaveletWidth = cells;
    WaveletHeight = lines;
    MapGlobal::DebugOutput(FileName + QStringLiteral(" ECW Loaded: Bounds: ") +
                           MapCoords::MapRectToText(BoundRect, mcWGS84, mcWGS84) + QStringLiteral(", (Zone ") +
                           QString::number(WaveletZone) + QLatin1Char(')'));
}

const QImage &TMapImage::GetBitmap()
{
    if (ImageType == itWavelet && Bitmap.width() != 100) {
        Bitmap = QImage(100, 50, QImage::Format_RGB32);
        Bitmap.fill(Qt::white);
        QPainter p(&Bitmap);
        p.setPen(Qt::black);
        p.drawText(5, 49, QStringLiteral("Direct access not available for Wavelet images"));
    }
    return Bitmap;
}

int TMapImage::GetWidth() const
{
    return WaveletWidth != 0 ? WaveletWidth : Bitmap.width();
}

int TMapImage::GetHeight() const
{
    return WaveletHeight != 0 ? WaveletHeight : Bitmap.height();
}

TMapLegend *TMapImage::GetLegend() const
{
    return TMapManager::Instance()->FindLegendID(LegendID);
}

QString TMapImage::GetGroup() const
{
    return MapGroupArea::MapGetGroup(GroupID);
}

QString TMapImage::GetArea() const
{
    return MapGroupArea::MapGetArea(GroupID, AreaID);
}

QString TMapImage::GetFullDescription() const
{
    return Description + QStringLiteral(" (") + TMapManager::GetGroupAreaYear(GroupID, AreaID, Year) +
           QLatin1Char(')');
}

void TMapImage::SelectLegendForUser()
{
    if (LegendID > 0)
        TMapManager::Instance()->BroadcastStatistic(siLegendSelect, &LegendID);
}

void TMapImage::SetPalette(const TLogPalette *Palette)
{
    ReleaseCustomPalette();
    QImage changed;
    MapUtil::Change256ColorBitmapPalette(Bitmap, changed, Palette);
    if (changed.isNull())
        return;
    SavedBitmap = Bitmap;
    Bitmap = changed;
}

void TMapImage::ReleaseCustomPalette()
{
    if (SavedBitmap.isNull())
        return;
    Bitmap = SavedBitmap;
    SavedBitmap = QImage();
}

// ---- Loading a file as an image ------------------------------------------------------------------------------

void TMapImage::LoadFromFileZone(const QString &FileName, double AZone)
{
    if (TMapManager::Instance()->UseDatabase) {
        const int id = ImageIDOfPath(FileName);
        if (id > 0) {
            SetImageID(id);
            return;
        }
    }
    Clear();
    MapImage::TBitmapCoords coords;
    if (Extension(FileName) == QLatin1String(".bmp"))
        coords = MapImage::ReadBitmapCoords(ReadAll(FileName));
    if (!Companion(FileName, QStringLiteral(".vdm")).isEmpty() || !coords.Valid) {
        ReadBitmapFromFile(FileName);
        ImagePath = FileName;
        ReadCoordinateFile(FileName);
        return;
    }
    double zone = AZone;
    if (zone < 0) {
        if (!MapImageHooks().Confirm ||
            !MapImageHooks().Confirm(QStringLiteral("This is a Pellmarsh/Hollowfen image...\r\rYou will need to "
                                                    "choose the zone for this image...")))
            throw EAbort(QString());
        zone = 55;
        if (!AskZone(zone))
            throw EAbort(QString());
    }
    const double w = coords.Easting, n = coords.Northing;
    const double e = w + coords.Width * double(coords.PixelSize), s = n - coords.Height * double(coords.PixelSize);
    BoundRect = AmgToWGS84(w, n, e, s, zone);
    ImagePath = FileName;
    CoordSystem = DefaultCoordSystem;
    Zone = zone;
    ReadBitmapFromFile(FileName);
}

bool TMapImage::ExportToFile(const QString &FileName)
{
    try {
        MapCoords::ValidateBoundRectCoords(CoordSystem, BoundRect, Zone);
        MapUtil::SaveBitmap(FileName, Bitmap);
        WriteVDMFile(FileName);
        WriteVBMFile(FileName);
        return true;
    } catch (...) {
        AppHooks::HandleException(std::current_exception());
        return false;
    }
}

bool TMapImage::SaveAs(const QString &FileName, const QString &ADescription)
{
    if (AreaID == 0)
        throw EAssertionFailed(QStringLiteral("No area assigned to image?"));
    if (GroupID == 0)
        throw EAssertionFailed(QStringLiteral("No group assigned to image?"));
    if (FileName.isEmpty())
        throw Exception(QStringLiteral("Please enter a file name..."));
    int samePath = 0, sameName = 0;
    QString samePathTitle, sameNamePath;
    {
        TovQuery q;
        q.SetDatabaseName(TMapManager::DatabaseName());
        q.SetSQL(QStringLiteral("SELECT ImageID, Description, ImagePath, GroupID, AreaID FROM Images"));
        q.Open();
        for (q.First(); !q.Eof(); q.Next()) {
            const QString path = q.FieldByName(QStringLiteral("ImagePath"))->AsString();
            const QString title = q.FieldByName(QStringLiteral("Description"))->AsString();
            if (!samePath && path.compare(FileName, Qt::CaseInsensitive) == 0) {
                samePath = q.Field(0)->AsInteger();
                samePathTitle = title;
            }
            if (!sameName && q.FieldByName(QStringLiteral("GroupID"))->AsInteger() == GroupID &&
                q.FieldByName(QStringLiteral("AreaID"))->AsInteger() == AreaID &&
                title.compare(ADescription, Qt::CaseInsensitive) == 0) {
                sameName = q.Field(0)->AsInteger();
                sameNamePath = path;
            }
        }
    }
    if (samePath) {
        if (QFileInfo::exists(FileName) &&
            AppHooks::AskYesNoCancel(QStringLiteral("Replace existing image \"%1\" already saved at \"%2\"?")
                                         .arg(samePathTitle, FileName)) != TAppAnswer::Yes)
            return false;
        ImageID = samePath;
    } else if (sameName) {
        if (AppHooks::AskYesNoCancel(QStringLiteral("An image for %1/%2/%3 already exists!   Replace existing image "
                                                    "\"%4\"?")
                                         .arg(GetGroup(), GetArea(), ADescription, sameNamePath)) != TAppAnswer::Yes)
            return false;
        ImageID = sameName;
    }
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    if (!Bitmap.save(FileName, "BMP"))
        throw EInOutError(QStringLiteral("Unable to write the image \"%1\"").arg(FileName));
    Description = ADescription;
    ImagePath = FileName;
    SaveImageInfo();
    return true;
}

void MapLoadImage(QImage &Bitmap, const QString &FileName)
{
    TMapImage image;
    image.ReadBitmapFromFile(FileName);
    image.ReadCoordinateFile(FileName);
    Bitmap = image.Bitmap;
}

// ---- Companion files -----------------------------------------------------------------------------------------

bool TMapImage::ReadCoordinateFile(const QString &FileName)
{
    const QString ext = Extension(FileName);
    QString found;
    if (!(found = Companion(FileName, QStringLiteral(".vdm"))).isEmpty()) {
        ReadVDMFile(found);
        return true;
    }
    if (!(found = Companion(FileName, QStringLiteral(".ers"))).isEmpty()) {
        ReadERSFile(found);
        return true;
    }
    if (!(found = Companion(FileName, QStringLiteral(".vbm"))).isEmpty()) {
        ReadVBMFile(found);
        return true;
    }
    if (!(found = Companion(FileName, QStringLiteral(".tfw"))).isEmpty()) {
        ReadJPWFile(found);
        return true;
    }
    if (ext.startsWith(QLatin1String(".jp")))
        for (const char *world : {".jpw", ".jpegw", ".jgw"})
            if (!(found = Companion(FileName, QLatin1String(world))).isEmpty()) {
                ReadJPWFile(found);
                return true;
            }
    if (ext.startsWith(QLatin1String(".bmp")) && !(found = Companion(FileName, QStringLiteral(".bpw"))).isEmpty()) {
        ReadJPWFile(found);
        return true;
    }
    if (ext.startsWith(QLatin1String(".tiff")) || ext.startsWith(QLatin1String(".tif"))) {
        MapFileTIFF::ReadTiffCoords(FileName, this, nullptr);
        return true;
    }
    return false;
}

void TMapImage::ReadVDMFile(const QString &FileName)
{
    const QString path = Companion(FileName, QStringLiteral(".vdm")).isEmpty()
                             ? WithExtension(FileName, QStringLiteral(".vdm"))
                             : Companion(FileName, QStringLiteral(".vdm"));
    const QStringList lines = ReadLines(path);
    if (lines.isEmpty() || lines.first().trimmed().compare(QLatin1String("$Verdosk"), Qt::CaseInsensitive) != 0)
        return;
    QString section, pending;
    bool inside = false;
    TMapCoordSystem system = CoordSystem;
    TMapRect rect = BoundRect;
    double zone = 0;
    QStringList legend{QStringLiteral("$VerdoskLegend")}, palette;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (!inside) {
            if (line == QLatin1String("{")) {
                if (pending.isEmpty())
                    AppHooks::ShowMessage(QStringLiteral("Warning - Section start without section name in file"));
                section = pending;
                pending.clear();
                inside = true;
            } else if (line != QLatin1String("}")) {
                pending = line.toLower();
            }
            continue;
        }
        if (line == QLatin1String("}")) {
            inside = false;
            section.clear();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        QString value = line.mid(eq + 1).trimmed();
        if (value.endsWith(QLatin1Char('"')))
            value.chop(1);
        if (value.startsWith(QLatin1Char('"')))
            value.remove(0, 1);
        if (section == QLatin1String("global")) {
            if (key == QLatin1String("description"))
                Description = value;
            else if (key == QLatin1String("createdon")) {
                TDateTime date = 0;
                if (ReadDate(value, date))
                    CreatedOn = date;
            } else if (key == QLatin1String("transparent"))
                Transparent = SysUtils::StrToBoolDef(value, false);
            else if (key == QLatin1String("transparentcolor"))
                TransparentColour = value.toInt();
        } else if (section == QLatin1String("coordinates")) {
            if (key == QLatin1String("datum")) {
                try {
                    system = MapCoords::TextAsCoordSystem(value);
                } catch (const ECoordsError &) {
                }
            } else if (key == QLatin1String("east"))
                rect.East = NumberOr(value, rect.East);
            else if (key == QLatin1String("west"))
                rect.West = NumberOr(value, rect.West);
            else if (key == QLatin1String("north"))
                rect.North = NumberOr(value, rect.North);
            else if (key == QLatin1String("south"))
                rect.South = NumberOr(value, rect.South);
            else if (key == QLatin1String("zone"))
                zone = NumberOr(value, zone);
        } else if (section == QLatin1String("precision")) {
            if (key == QLatin1String("generated"))
                Generated = value.toInt() != 0;
            else if (key == QLatin1String("group") && !value.isEmpty())
                GroupID = MapGroupArea::MapGetGroupID(value);
            else if (key == QLatin1String("area") && !value.isEmpty())
                AreaID = MapGroupArea::MapGetAreaID(GroupID, value);
            else if (key == QLatin1String("year") && !value.isEmpty())
                Year = value;
        } else if (section == QLatin1String("legend")) {
            legend << key + QLatin1Char('=') + value;
        } else if (section == QLatin1String("palette")) {
            palette << key + QLatin1Char('=') + value;
        }
    }
    if (TMapLegend *l = GetLegend()) {
        if (legend.size() > 1)
            l->ReadSettings(legend.join(QStringLiteral("\r\n")));
        if (!palette.isEmpty())
            l->SetPaletteAsString(palette.join(QStringLiteral("\r\n")));
    }
    if (system == DefaultCoordSystem)
        BoundRect = rect;
    else
        MapCoords::ConvertMapRectCoords(system, rect, zone, DefaultCoordSystem, BoundRect, zone);
    CoordSystem = DefaultCoordSystem;
}

void TMapImage::WriteVDMFile(const QString &FileName)
{
    QStringList out{QStringLiteral("$Verdosk"), QString()};
    const auto section = [&out](const QString &Name, const QList<std::pair<QString, QString>> &Keys) {
        out << Name << QStringLiteral("{");
        for (const auto &[key, value] : Keys)
            out << QStringLiteral("  ") + key + QLatin1Char('=') + value;
        out << QStringLiteral("}") << QString();
    };
    section(QStringLiteral("Global"), {{QStringLiteral("Description"), Description},
                                       {QStringLiteral("CreatedOn"), SysUtils::DateTimeToStr(CreatedOn)},
                                       {QStringLiteral("Transparent"), Transparent ? QStringLiteral("True") : QStringLiteral("False")},
                                       {QStringLiteral("TransparentColor"), QString::number(TransparentColour)}});
    QList<std::pair<QString, QString>> coords{{QStringLiteral("Datum"), MapCoords::CoordSystemAsText(CoordSystem)},
                                              {QStringLiteral("East"), NumberText(BoundRect.East)},
                                              {QStringLiteral("West"), NumberText(BoundRect.West)},
                                              {QStringLiteral("North"), NumberText(BoundRect.North)},
                                              {QStringLiteral("South"), NumberText(BoundRect.South)}};
    if (GridSystems.Contains(CoordSystem))
        coords.append({QStringLiteral("Zone"), NumberText(Zone)});
    section(QStringLiteral("Coordinates"), coords);
    section(QStringLiteral("Image"), {{QStringLiteral("Width"), QString::number(Bitmap.width())},
                                      {QStringLiteral("Height"), QString::number(Bitmap.height())}});
    if (TMapManager::Instance()->UseDatabase)
        section(QStringLiteral("Precision"), {{QStringLiteral("Generated"), Generated ? QStringLiteral("1") : QStringLiteral("0")},
                                              {QStringLiteral("Group"), GetGroup()},
                                              {QStringLiteral("Area"), GetArea()},
                                              {QStringLiteral("Year"), Year}});
    if (Generated)
        if (TMapLegend *legend = GetLegend()) {
            const auto keyLines = [](const QString &Text, const char *Header) {
                QList<std::pair<QString, QString>> keys;
                QStringList lines = QString(Text).remove(QLatin1Char('\r')).split(QLatin1Char('\n'));
                if (!lines.isEmpty() && lines.first() == QLatin1String(Header))
                    lines.removeFirst();
                for (const QString &line : std::as_const(lines)) {
                    const qsizetype eq = line.indexOf(QLatin1Char('='));
                    keys.append(eq < 0 ? std::pair{line, QString()} : std::pair{line.left(eq), line.mid(eq + 1)});
                }
                return keys;
            };
            section(QStringLiteral("Palette"), keyLines(legend->GetPaletteAsString(), "$VerdoskPalette"));
            section(QStringLiteral("Legend"), keyLines(legend->BuildSettings(), "$VerdoskLegend"));
        }
    WriteLines(WithExtension(FileName, QStringLiteral(".vdm")), out);
}

void TMapImage::ReadVBMFile(const QString &FileName)
{
    const QString path = Companion(FileName, QStringLiteral(".vbm")).isEmpty()
                             ? WithExtension(FileName, QStringLiteral(".vbm"))
                             : Companion(FileName, QStringLiteral(".vbm"));
    double top = 0, left = 0, right = 0, bottom = 0, zone = 0;
    TMapCoordSystem system = mcAMG84;
    const auto number = [](const QString &Text) {
        double value = 0;
        if (!ReadNumber(Text, value))
            throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(Text));
        return value;
    };
    for (QString line : ReadLines(path)) {
        line = line.toUpper();
        if (line.size() <= 4 || line.startsWith(QLatin1Char('[')))
            continue;
        if (line.startsWith(QLatin1String("TOP=")))
            top = number(line.mid(4));
        else if (line.startsWith(QLatin1String("LEFT=")))
            left = number(line.mid(5));
        else if (line.startsWith(QLatin1String("RIGHT=")))
            right = number(line.mid(6));
        else if (line.startsWith(QLatin1String("BOTTOM=")))
            bottom = number(line.mid(7));
        else if (line.startsWith(QLatin1String("GRID="))) {
            system = line.mid(5, 3) == QLatin1String("MGA") ? mcMGA94 : mcAMG84;
            zone = SysUtils::StrToInt(line.mid(8).trimmed());
        }
    }
    BoundRect = ToWGS84(system, left, top, right, bottom, zone);
    CoordSystem = mcWGS84;
}

void TMapImage::WriteVBMFile(const QString &FileName)
{
    double left = 0, top = 0, right = 0, bottom = 0, z1 = 0, z2 = 0;
    MapCoords::ConvertCoords(CoordSystem, BoundRect.West, BoundRect.North, Zone, mcAMG84, left, top, z1);
    MapCoords::ConvertCoords(CoordSystem, BoundRect.East, BoundRect.South, Zone, mcAMG84, right, bottom, z2);
    const auto whole = [](double V) { return QString::number(V, 'f', 0); };
    WriteLines(WithExtension(FileName, QStringLiteral(".vbm")),
               {QStringLiteral("[CoordSystem]"), QStringLiteral("Grid=AMG") + QString::number(int(z2)),
                QStringLiteral(" "), QStringLiteral("[Coords]"), QStringLiteral("Top=") + whole(top),
                QStringLiteral("Left=") + whole(left), QStringLiteral("Bottom=") + whole(bottom),
                QStringLiteral("Right=") + whole(right),
                QStringLiteral("mPerPix=") + NumberText(Bitmap.height() ? (top - bottom) / Bitmap.height() : 0)});
}

void TMapImage::ReadERSFile(const QString &FileName)
{
    QString lastLine;
    try {
        Zone = 0;
        CoordSystem = mcNone;
        TMapCoordSystem system = mcNone;
        double zone = 0, eastings = 0, northings = 0, xdim = 0, ydim = 0, cellX = 0, cellY = 0;
        int lines = 0, cells = 0;
        QStringList blocks;
        TStringList tokens;
        for (const QString &line : ReadLines(FileName)) {
            lastLine = line;
            if (MapFile::ParseString(line.trimmed(), tokens) < 2)
                continue;
            const QString first = tokens.Strings(0), second = tokens.Strings(1);
            if (second.compare(QLatin1String("End"), Qt::CaseInsensitive) == 0) {
                if (!blocks.isEmpty())
                    blocks.removeLast();
                continue;
            }
            if (second.compare(QLatin1String("Begin"), Qt::CaseInsensitive) == 0) {
                blocks << first.toLower();
                continue;
            }
            if (tokens.Count() < 3)
                continue;
            const QString block = blocks.isEmpty() ? QString() : blocks.last();
            const QString key = first.toLower(), value = tokens.Strings(2);
            if (block == QLatin1String("coordinatespace") && key == QLatin1String("projection")) {
                const QString v = value.toLower();
                qsizetype at = -1;
                int length = 3;
                if ((at = v.indexOf(QLatin1String("amg"))) >= 0)
                    system = mcAMG84;
                else if ((at = v.indexOf(QLatin1String("mga"))) >= 0)
                    system = mcMGA94;
                else if ((at = v.indexOf(QLatin1String("utm"))) >= 0)
                    system = mcMGA94;
                else
                    throw ERSError(QStringLiteral("Unidentified projection of ") + value +
                                   QStringLiteral(" .. expected TM<Zone>, UTM<Zone>, or TMAMG<Zone>"));
                bool ok = false;
                const int z = v.mid(at + length).toInt(&ok);
                zone = ok ? z : -1;
            } else if (block == QLatin1String("registrationcoord")) {
                if (key == QLatin1String("eastings"))
                    eastings = NumberOr(value, 0);
                else if (key == QLatin1String("northings"))
                    northings = NumberOr(value, 0);
            } else if (block == QLatin1String("rasterinfo")) {
                if (key == QLatin1String("nroflines"))
                    lines = value.toInt();
                else if (key == QLatin1String("nrofcellsperline"))
                    cells = value.toInt();
                else if (key == QLatin1String("registrationcellx"))
                    cellX = NumberOr(value, 0);
                else if (key == QLatin1String("registrationcelly"))
                    cellY = NumberOr(value, 0);
            } else if (block == QLatin1String("cellinfo")) {
                if (key == QLatin1String("xdimension"))
                    xdim = NumberOr(value, 0);
                else if (key == QLatin1String("ydimension"))
                    ydim = NumberOr(value, 0);
            }
        }
        lastLine = QStringLiteral("(finished reading file)");
        if (cells < 1 || lines < 1)
            throw ERSError(QStringLiteral("No pixel dimensions"));
        if (xdim <= 0 || ydim <= 0)
            throw ERSError(QStringLiteral("No cell dimensions"));
        if (system == mcNone)
            throw ERSError(QStringLiteral("No coordinate system"));
        // The registration coordinate belongs to the registration cell (the top-left one unless named).
        const double north = northings + cellY * ydim, west = eastings - cellX * xdim;
        const double south = north - lines * ydim, east = west + cells * xdim;
        if (zone == 0 && !AskZone(zone))
            zone = -1;
        if (zone == -1)
            throw ERSError(QStringLiteral("Cannot import image without Zone!"));
        BoundRect = system == mcAMG84 ? AmgToWGS84(west, north, east, south, zone)
                                      : ToWGS84(system, west, north, east, south, zone, DefaultCoordSystem);
        Zone = 0;
        CoordSystem = DefaultCoordSystem;
    } catch (...) {
        AppHooks::ShowMessage(QStringLiteral("Error reading attached .ERS file : ") +
                              AppHooks::ExceptionMessage(std::current_exception()) + QStringLiteral("\r\r") +
                              QStringLiteral("Error Line: ") + lastLine);
    }
}

void TMapImage::ReadJPWFile(const QString &FileName)
{
    const QStringList lines = ReadLines(FileName);
    const QString failed = QStringLiteral("Failed to decode coordinates from the file ") + FileName + QLatin1Char('\r');
    if (lines.size() < 6) {
        AppHooks::ShowMessage(failed + QStringLiteral("It has insufficient data (expected 6 lines)"));
        return;
    }
    double v[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = QLocale::c().toDouble(lines[i].trimmed(), &ok);
        if (!ok) {
            AppHooks::ShowMessage(failed + QStringLiteral("It contains non-numeric data"));
            return;
        }
    }
    if (std::trunc(v[1]) != 0 || std::trunc(v[2]) != 0) {
        AppHooks::ShowMessage(
            QStringLiteral("The file %1 indicates the image is rotated - rotated images are not supported.").arg(FileName));
        return;
    }
    const double a = v[0], e = v[3], c = v[4], f = v[5];
    TMapCoordSystem system = mcMGA94;
    double zone = 0;
    if (c > 1100000 && c <= 2084500)
        system = mcNZTM;
    else if (c > 2084500)
        system = mcNZMG;
    else {
        zone = 55;
        if (!AskZone(zone))
            return;
    }
    BoundRect = ToWGS84(system, c, f, c + Bitmap.width() * a, f + Bitmap.height() * e, zone);
    CoordSystem = mcWGS84;
}
