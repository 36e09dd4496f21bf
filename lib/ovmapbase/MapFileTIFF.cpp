/*
 * Works out where a TIFF picture lies on the map from the georeferencing tags stored inside it.
 * TTiffDirectory checks the file's structure once, while it is built, and its accessors then
 * decode tag values without checking positions again. ReadTiffCoords takes tie points, pixel scale
 * and geo keys from it, settles on a projection code, has SystemOfCode turn that code into a map
 * system and zone, and converts two opposite corners to WGS84. Failures travel as exceptions to
 * the one handler in ReadTiffCoords, which turns them into a report line and a false result.
 */
#include "lib/ovmapbase/MapFileTIFF.h"

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovutil/AppRequests.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace MapFileTIFF {

namespace {

constexpr int TagWidth = 256, TagLength = 257, TagTiePoints = 33922, TagPixelScale = 33550, TagGeoKeys = 34735;
// Holds the text that entries of the key directory point into by position and length.
constexpr int TagGeoAscii = 34737;

// Bytes taken by one value of a TIFF field type. 0 marks an unknown type: its entry is kept in the
// directory, but Values gives an empty list for it.
int TypeSize(int Type)
{
    switch (Type) {
    case 1: case 2: case 6: case 7: return 1;
    case 3: case 8: return 2;
    case 4: case 9: case 11: return 4;
    case 5: case 10: case 12: return 8;
    default: return 0;
    }
}

// Builds the exception and leaves the throw to the caller, so each failing check still reads as an
// exit.
Exception Broken(const QString &Why)
{
    return Exception(QStringLiteral("Not a readable TIFF file: ") + Why);
}

} // namespace

// Checks run from the outside in, each making the next read possible: eight header bytes, byte
// order, the number 42, the directory's offset, its length, then the values of each entry.
TTiffDirectory::TTiffDirectory(const QByteArray &File) : FFile(File)
{
    if (File.size() < 8)
        throw Broken(QStringLiteral("too short"));
    if (File.startsWith("MM"))
        FBig = true;
    else if (!File.startsWith("II"))
        throw Broken(QStringLiteral("no byte order mark"));
    // Both readers look at FBig when they are called, so it must be settled before the first call.
    const auto u16 = [this](qsizetype At) {
        return FBig ? qFromBigEndian<quint16>(FFile.constData() + At) : qFromLittleEndian<quint16>(FFile.constData() + At);
    };
    const auto u32 = [this](qsizetype At) {
        return FBig ? qFromBigEndian<quint32>(FFile.constData() + At) : qFromLittleEndian<quint32>(FFile.constData() + At);
    };
    if (u16(2) != 42)
        throw Broken(QStringLiteral("not a classic TIFF"));
    const quint32 at = u32(4);
    // The sum is made in 64 bits. In 32 bits an offset of 4294967295 plus 2 would wrap to 1 and
    // pass the test.
    if (qint64(at) + 2 > File.size())
        throw Broken(QStringLiteral("directory offset past the end of the file"));
    const int count = u16(at);
    // Twelve bytes an entry after the two-byte count: 15 entries at offset 8 need a file of at
    // least 8 + 2 + 180 = 190 bytes.
    if (qint64(at) + 2 + qint64(count) * 12 > File.size())
        throw Broken(QStringLiteral("directory runs past the end of the file"));
    for (int i = 0; i < count; ++i) {
        const qsizetype e = at + 2 + qsizetype(i) * 12;
        TTiffEntry entry{u16(e), u16(e + 2), u32(e + 4), 0};
        // Two 16-bit values make 4 bytes and sit in the entry; three make 6 and are read from the
        // offset. An unknown type gives 0 and counts as held in the entry.
        const qint64 bytes = qint64(entry.Count) * TypeSize(entry.Type);
        // Values of four bytes or fewer sit in the entry itself; their position stands in for the offset.
        entry.Offset = bytes <= 4 ? quint32(e + 8) : u32(e + 8);
        // Values and Text rely on this test and read Count values from Offset unchecked. Values
        // inside the entry were covered by the directory's own length test.
        if (bytes > 4 && qint64(entry.Offset) + bytes > File.size())
            throw Broken(QStringLiteral("the values of tag %1 run past the end of the file").arg(entry.Tag));
        FEntries.append(entry);
    }
}

// The first entry wins when a tag occurs twice. The pointer leads into FEntries and lives no
// longer than the directory.
const TTiffEntry *TTiffDirectory::Find(int Tag) const
{
    for (const TTiffEntry &e : FEntries)
        if (e.Tag == Tag)
            return &e;
    return nullptr;
}

// Decodes every value of an entry to double, which holds all integer types handled here (up to 32
// bits) exactly.
QList<double> TTiffDirectory::Values(const TTiffEntry &E) const
{
    QList<double> values;
    const int size = TypeSize(E.Type);
    if (size == 0)
        return values;
    const char *p = FFile.constData() + E.Offset;
    const auto u16 = [this](const char *At) { return FBig ? qFromBigEndian<quint16>(At) : qFromLittleEndian<quint16>(At); };
    const auto u32 = [this](const char *At) { return FBig ? qFromBigEndian<quint32>(At) : qFromLittleEndian<quint32>(At); };
    const auto u64 = [this](const char *At) { return FBig ? qFromBigEndian<quint64>(At) : qFromLittleEndian<quint64>(At); };
    for (quint32 i = 0; i < E.Count; ++i, p += size) {
        switch (E.Type) {
        case 1: case 2: case 7: values << double(quint8(*p)); break;
        case 6: values << double(qint8(*p)); break;
        case 3: values << double(u16(p)); break;
        case 8: values << double(qint16(u16(p))); break;
        case 4: values << double(u32(p)); break;
        case 9: values << double(qint32(u32(p))); break;
        // A fraction is two 32-bit numbers, numerator first: 3 and 2 give 1.5. A zero denominator
        // gives 0 instead of a division by zero.
        case 5: values << (u32(p + 4) ? double(u32(p)) / u32(p + 4) : 0.0); break;
        case 10: values << (u32(p + 4) ? double(qint32(u32(p))) / qint32(u32(p + 4)) : 0.0); break;
        case 11: {
            // The bits are put into the machine's byte order as an integer first and then copied
            // unchanged into the float; a cast would convert the number instead.
            const quint32 bits = u32(p);
            float f = 0;
            std::memcpy(&f, &bits, 4);
            values << double(f);
            break;
        }
        case 12: {
            const quint64 bits = u64(p);
            double d = 0;
            std::memcpy(&d, &bits, 8);
            values << d;
            break;
        }
        default: break;
        }
    }
    return values;
}

// Empty for a missing tag and for one of unknown type alike; callers cannot tell the two apart.
QList<double> TTiffDirectory::Doubles(int Tag) const
{
    const TTiffEntry *e = Find(Tag);
    return e ? Values(*e) : QList<double>();
}

QList<quint16> TTiffDirectory::Words(int Tag) const
{
    QList<quint16> words;
    for (const double v : Doubles(Tag)) {
        // Stored in a wider type (the file's writer may choose one), a value must still fit the word it stands for.
        if (!(v >= 0 && v <= 65535))
            throw Broken(QStringLiteral("tag %1 holds a value that is not a 16-bit number").arg(Tag));
        words << quint16(v);
    }
    return words;
}

// Uses the first value of the tag. Default stands in for a tag without values, while a value out
// of range raises.
long long TTiffDirectory::Integer(int Tag, long long Default) const
{
    const QList<double> v = Doubles(Tag);
    if (v.isEmpty())
        return Default;
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(v.first() >= 0 && v.first() <= 4294967295.0))
        throw Broken(QStringLiteral("tag %1 holds a value that is not a 32-bit number").arg(Tag));
    return (long long)(v.first());
}

// Empty unless the entry has the ASCII type. All Count bytes are kept, a closing NUL included, so
// positions given by the key directory fit the string as it is.
QString TTiffDirectory::Text(int Tag) const
{
    const TTiffEntry *e = Find(Tag);
    if (!e || e->Type != 2)
        return {};
    return QString::fromLatin1(FFile.constData() + e->Offset, qsizetype(e->Count));
}

namespace {

// What a projection code leads to; Line is the sentence for the report.
struct TProjection {
    TMapCoordSystem System = mcNone;
    double Zone = 0;
    QString Line;
};

// The coordinate system of a supported projection code; System mcNone for any other.
TProjection SystemOfCode(int Code)
{
    // The last two digits of the zoned codes are the zone: 28355 gives 55 and 32760 gives 60. The
    // New Zealand codes below pass 0 instead.
    const int zone = Code % 100;
    const auto in = [Code](int From, int To) { return Code >= From && Code <= To; };
    if (in(32601, 32660)) {
        // Northern UTM zones carry no false northing: only a northern default hemisphere places them.
        if (!CoordConverter::GetDefaultHemisphere())
            return {};
        return {mcUTM, double(zone), QStringLiteral("Projection: WGS84 / UTM - Zone %1").arg(zone)};
    }
    if (in(32701, 32760) || in(16001, 16160))
        return {mcMGA94, double(zone), QStringLiteral("Projection: WGS84 / UTM - Zone %1").arg(zone)};
    if (Code == 2193)
        return {mcNZTM, 0, QStringLiteral("Projection: NZTM200")};
    if (Code == 27200 || Code == 27291 || Code == 27292)
        return {mcNZMG, 0, QStringLiteral("Projection: NZMG")};
    if (in(28348, 28358) || in(17348, 17358))
        return {mcMGA94, double(zone), QStringLiteral("Projection: GDA / MGA - Zone %1").arg(zone)};
    if (in(20248, 20258) || in(17448, 17458))
        return {mcAMG84, double(zone), QStringLiteral("Projection: AGD66 / AMG - Zone %1").arg(zone)};
    return {};
}

bool ControlHeld()
{
    // The hook may be unset, and calling an empty function would throw; unset counts as not held.
    return MapImageHooks().ControlHeld && MapImageHooks().ControlHeld();
}

} // namespace

// Collects the report while it works, so after a failure the report still shows how far the
// reading came.
bool ReadTiffCoords(const QString &FileName, TMapImage *Image, QStringList *Report)
{
    QStringList own;
    // Without a caller's list the lines go to a local one, since the diagnosis at the end needs
    // them in either case.
    QStringList &report = Report ? *Report : own;
    bool result = false;
    try {
        QFile f(FileName);
        if (!f.open(QIODevice::ReadOnly))
            throw EInOutError(QStringLiteral("Cannot open file \"%1\"").arg(FileName));
        const TTiffDirectory tiff(f.readAll());
        report << QStringLiteral("---- Tiff Tags");
        for (const TTiffEntry &e : tiff.Entries())
            report << QStringLiteral("  tag=%1  | type=%2  | len=%3  | offset=%4").arg(e.Tag).arg(e.Type).arg(e.Count).arg(e.Offset);
        const QList<double> ties = tiff.Doubles(TagTiePoints);
        QList<double> scale = tiff.Doubles(TagPixelScale);
        // Padded to three so that the indexes below exist. A missing scale tag thus reads as all
        // zeros, which the projected route refuses later.
        while (scale.size() < 3)
            scale << 0;
        const QList<quint16> keys = tiff.Words(TagGeoKeys);
        const long long width = tiff.Integer(TagWidth, 0), height = tiff.Integer(TagLength, 0);
        if (width == 0 || height == 0)
            throw Exception(QStringLiteral("Length/Width tags not found."));
        if (ties.isEmpty())
            throw Exception(QStringLiteral("No Tie Points found"));
        report << QStringLiteral("---- GeoTiff Information") << QStringLiteral("Scale:")
               << QString::asprintf(" XYZ = (%f,%f,%f)", scale[0], scale[1], scale[2]) << QStringLiteral("TiePoints:");
        // Six numbers a tie point: pixel position at 0 to 2, world position at 3 to 5. An
        // incomplete last group is dropped, so five numbers give a count of 0, refused below
        // before ties[3] is read.
        const qsizetype tieCount = ties.size() / 6;
        for (qsizetype i = 0; i < tieCount; ++i)
            report << QString::asprintf("  Pixel (%f,%f) --> World (%f, %f)", ties[i * 6], ties[i * 6 + 1],
                                        ties[i * 6 + 3], ties[i * 6 + 4]);
        int model = 0, code = 0;
        // Four header words and at least one entry of four words.
        if (keys.size() > 7) {
            report << QStringLiteral("KeyDirectory:")
                   << QString::asprintf("  DirVer: %d  Revision: %d.%d  # Keys:%d", keys[0], keys[1], keys[2], keys[3]);
            // Counted from the words really present, not from the number of keys the header
            // claims: 12 words give 2 entries.
            const qsizetype entries = keys.size() / 4 - 1;
            for (qsizetype k = 1; k <= entries; ++k) {
                const int id = keys[k * 4], location = keys[k * 4 + 1], count = keys[k * 4 + 2], value = keys[k * 4 + 3];
                switch (id) {
                case 1024:
                    model = value;
                    report << QString::asprintf("  Model Type = %d", value);
                    break;
                case 1025:
                    report << QString::asprintf("  Raster Type = %d", value);
                    break;
                case 1026: {
                    // For this key, value is the start within the shared text and count the
                    // length.
                    const QString citation = location == TagGeoAscii ? tiff.Text(TagGeoAscii).mid(value, count) : QString();
                    report << QStringLiteral("  Citation = ") + citation;
                    break;
                }
                case 3072:
                case 3074:
                    // A user-defined code never hides a real one; the first real one stays.
                    if ((code == 0 || code == 32767) && location == 0)
                        code = value;
                    report << QString::asprintf(id == 3074 ? "  Projection = %d" : "  ProjectedCSType = %d", code);
                    break;
                default:
                    report << (location != 0
                                   ? QString::asprintf("  ID: %d  Location:  %d  Count: %d  Offset:%d", id, location, count, value)
                                   : QString::asprintf("  ID: %d  Value:%d", id, value));
                }
            }
        }
        if (tieCount < 1)
            throw Exception(QStringLiteral("No Coordinates (TiePoints) found."));
        // With one tie point this is simply its world position.
        double x0 = ties[3], y0 = ties[4];
        for (qsizetype i = 1; i < tieCount; ++i) {
            x0 = std::min(x0, ties[i * 6 + 3]);
            y0 = std::min(y0, ties[i * 6 + 4]);
        }
        // Takes x0, y0 as the north-west corner and steps to the south-east one by size times
        // scale. From 300000, 6000000 a picture of 1000 by 2000 pixels at 0.5 reaches 300500,
        // 5999000. Image is changed after both conversions have succeeded.
        const auto place = [&](TMapCoordSystem System, double Zone) {
            TMapRect r;
            double z = 0;
            if (!MapCoords::ConvertCoords(System, x0, y0, Zone, mcWGS84, r.West, r.North, z) ||
                !MapCoords::ConvertCoords(System, x0 + width * scale[0], y0 - height * scale[1], Zone, mcWGS84, r.East,
                                          r.South, z))
                throw Exception(QStringLiteral("The corners cannot be converted to WGS84."));
            Image->BoundRect = r;
            Image->CoordSystem = mcWGS84;
            report << QString() << QStringLiteral("BoundRect:")
                   << QString::asprintf("NW  (%f,%f) -> (%f,%f)", r.North, r.West, r.South, r.East);
            result = true;
        };
        bool done = false;
        // Without a projection code, the size of the first easting decides: 1750000 lies in the
        // first range and becomes 2193, 2500000 becomes 27200. Both also set the model, which
        // would otherwise be refused below when it is 0.
        if (model == 2 || model == 0) {
            const double x = ties[3], y = ties[4];
            if (code == 0 && x > 1100000 && x <= 2084500) {
                code = 2193;
                model = 2;
            } else if (code == 0 && x > 2084500) {
                code = 27200;
                model = 2;
            }
            // Values this small are taken as degrees, even when a code was found. This route skips
            // the code and scale checks that follow.
            if (x > -180 && x < 180 && y > -180 && y < 180) {
                report << QStringLiteral("Projection Unknown - using ModelTypeGeoGraphic");
                place(mcWGS84, 0);
                done = true;
            }
        }
        if (!done) {
            // A model of 0 gets past this point by no other way than the guesses above.
            if (model != 1 && model != 2)
                throw Exception(QStringLiteral("File does not contain a supported model."));
            if (code == 0)
                throw Exception(QStringLiteral("Projection ID not found."));
            // Still user-defined after the key loop, which means that no key offered a real code.
            if (code == 32767)
                throw Exception(QStringLiteral("Custom projections not supported."));
            if (scale[0] == 0 && scale[1] == 0 && scale[2] == 0)
                throw Exception(QStringLiteral("No Scale information - infers that image is not linear - i.e. Not "
                                               "orthorectified"));
            const TProjection projection = SystemOfCode(code);
            if (projection.System == mcNone)
                throw Exception(QStringLiteral("Projection ID %1 not supported.").arg(code));
            report << projection.Line;
            place(projection.System, projection.Zone);
        }
    } catch (...) {
        // Catches everything, so a damaged or unsupported file never raises to the caller.
        const QString message = AppHooks::ExceptionMessage(std::current_exception());
        report << QStringLiteral("ERROR: ") + message;
        if (ControlHeld())
            AppHooks::ShowMessage(QStringLiteral("GeoTiff Error: ") + message);
        Image->BoundRect = {9999999999.0, -9999999999.0, -9999999999.0, 9999999999.0};
        result = false;
    }
    // Runs after success and failure alike. The file is replaced on each call, and one that cannot
    // be opened is passed over.
    if (ControlHeld()) {
        MapGlobal::DebugOutput(report.join(QStringLiteral("\r\n")));
        if (!MapGlobal::LogFolder().isEmpty()) {
            QFile out(QDir(MapGlobal::LogFolder()).filePath(QStringLiteral("GeoTiff.txt")));
            if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                out.write((report.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLocal8Bit());
        }
    }
    return result;
}

} // namespace MapFileTIFF
