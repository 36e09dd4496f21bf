/*
 * Reads shapefiles into a map layer and writes layers out as shapefiles with an ArcXML project
 * beside them. On import the reader hands out one checked record at a time; its points go through
 * a converter that may ask for the coordinate system, become objects, and take label texts from
 * the attribute row at the same position. On export the geometry, index and attribute table grow
 * together in memory, one entry in each per object, and are written once their headers are
 * complete. What the files have in common (names, styles, extent, zone) gathers in one shared
 * project record, which has to be reset before a set of layers and is turned into the project file
 * after the last of them.
 */
#include "lib/ovmapbase/MapFileShape.h"
#include "platform/rtl/ProgramClock.h"

#include "lib/ovmapbase/CoordConverter.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapFile.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovmapbase/MapUtil.h"
#include "lib/ovutil/AppRequests.h"
#include "lib/ovutil/ovFileUtils.h"
#include "platform/rtl/Win1252.h"

#include <QRegularExpression>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <vector>

namespace MapFileShape {

const QString InvalidShapeFileText = QStringLiteral("This doesn't appear to be a valid .SHP file");

// One set of hooks for the whole program, built on first use and so independent of the order in
// which globals are initialised. The import treats an unset hook like a cancelled question.
TMapShapeHooks &MapShapeHooks()
{
    static TMapShapeHooks hooks;
    return hooks;
}

// Carries names, styles and extent from one WriteShapeFile call to the next; ExportShapeLayers
// starts it afresh.
TShapeProject &ShapeProject()
{
    static TShapeProject project;
    return project;
}

namespace {

// A count or offset of a table that points outside it (or outside its record).
struct EBadShape {};

// A whole file in memory with checked little- and big-endian reads.
class TFileBytes {
public:
    TFileBytes() = default;
    // The file is closed again before any of it is interpreted; all later reads are from memory.
    explicit TFileBytes(const QString &FileName)
    {
        TBinaryFile f;
        ovFileUtils::OpenBinaryFile(f, FileName, TFileMode::fmRead);
        FData.resize(f.Size());
        if (!FData.isEmpty())
            f.ReadExact(FData.data(), FData.size());
        ovFileUtils::CloseBinaryFile(f);
    }
    qint64 Size() const { return FData.size(); }
    // Comparing with Limit - Count avoids the overflow that At + Count could meet. With a limit of
    // 100, 12 bytes at 90 fail because 90 is above 88.
    bool Has(qint64 At, qint64 Count, qint64 Limit) const
    {
        return At >= 0 && Count >= 0 && At <= Limit - Count && Limit <= FData.size();
    }
    const char *At(qint64 At, qint64 Count, qint64 Limit) const
    {
        if (!Has(At, Count, Limit))
            throw EBadShape{};
        return FData.constData() + At;
    }
    const char *At(qint64 Pos, qint64 Count) const { return At(Pos, Count, FData.size()); }
    quint16 Le16(qint64 Pos) const { return qFromLittleEndian<quint16>(At(Pos, 2)); }
    // QByteArray shares its data, so a copy taken from here does not duplicate the file and
    // outlives this object.
    const QByteArray &Data() const { return FData; }

private:
    QByteArray FData;
};

// Without the cast an accented letter above 127 would be negative where char is signed, and would
// be trimmed as a blank. Zero bytes count as blanks.
bool IsBlank(char C) { return static_cast<unsigned char>(C) <= 32; }

// The text encoding of an attribute table: what its ".cpg" names (UTF-8, or a code page by its number or
// ISO 8859 name), else Windows-1252, the code page the program writes.
class TAttributeCodec {
public:
    TAttributeCodec() = default;
    explicit TAttributeCodec(const QString &CodePageFile)
    {
        QFile f(CodePageFile);
        // With no file the decoder stays invalid, which operator() takes as Windows-1252.
        if (CodePageFile.isEmpty() || !f.open(QIODevice::ReadOnly))
            return;
        const QString name = QString::fromLatin1(f.read(64)).trimmed().toUpper();
        QString digits;
        for (const QChar c : name)
            if (c.isDigit())
                digits += c;
        // The digits decide most cases: "ISO 8859-15" gives 885915, whose part after the first
        // four is 15; 437 becomes IBM437 and 1250 becomes windows-1250. A plain 1252 sets no
        // decoder, as the fallback covers it.
        if (name == QLatin1String("UTF-8") || name == QLatin1String("UTF8") || digits == QLatin1String("65001"))
            FDecoder = QStringDecoder(QStringDecoder::Utf8);
        else if (name.contains(QLatin1String("8859")) && digits.size() > 4)
            FDecoder = QStringDecoder(("ISO-8859-" + digits.mid(4)).toLatin1().constData());
        else if (!digits.isEmpty() && digits != QLatin1String("1252"))
            FDecoder = QStringDecoder(((digits.toInt() < 1000 ? QStringLiteral("IBM") : QStringLiteral("windows-")) + digits)
                                          .toLatin1()
                                          .constData());
    }
    QString operator()(const char *Bytes, int Length)
    {
        // Also falls back when the name was one that Qt has no decoder for.
        return FDecoder.isValid() ? FDecoder.decode(QByteArrayView(Bytes, Length)) : Win1252::Decode(Bytes, Length);
    }

private:
    QStringDecoder FDecoder;
};

// The bytes with characters up to the blank taken off both ends, read in the table's encoding.
QString TrimmedText(const char *Bytes, int Length, TAttributeCodec &Codec)
{
    // Trimming the bytes before decoding is sound in UTF-8 too, where no byte up to 32 is part of
    // a longer character. A field of nothing but blanks ends with a length of 0.
    int first = 0, last = Length - 1;
    while (first <= last && IsBlank(Bytes[first]))
        ++first;
    while (last >= first && IsBlank(Bytes[last]))
        --last;
    return Codec(Bytes + first, last - first + 1);
}

// The 11 name bytes of a field descriptor up to the first zero byte.
QString DescriptorName(const QByteArray &Descriptor)
{
    // A name may fill all 11 bytes without a zero, so the search is bounded.
    const int end = int(qstrnlen(Descriptor.constData(), 11));
    return Win1252::Decode(Descriptor.constData(), end);
}

// The attribute table as the import reads it: its character fields and the position of its first record.
struct TAttributeTable {
    TFileBytes Bytes;
    TAttributeCodec Codec;
    bool Open = false;
    int RecordLength = 0;
    // The import moves this on by one record for each shape it reads.
    qint64 RecordPos = 0;
    TShapeFields Fields;
    // Descriptors of all fields, the numeric ones included, whereas Fields lists those of type C.
    QList<QByteArray> Descriptors;
};

// Reads the header and descriptors; a header or field that runs outside the file or its record leaves it closed.
void ReadAttributeTable(const QString &FileName, TAttributeTable &Table)
{
    Table.Bytes = TFileBytes(FileName);
    Table.Codec = TAttributeCodec(FindCompanionFile(FileName, QStringLiteral(".cpg")));
    const TFileBytes &b = Table.Bytes;
    try {
        const int headerLength = b.Le16(8);
        Table.RecordLength = b.Le16(10);
        qint64 pos = 32;
        // Field offsets start at 1 because byte 0 of a record is its deletion mark.
        int offset = 1;
        // The last header byte is the terminator: a header of 97 bytes has descriptors at 32 and
        // 64, and the loop stops at 96.
        while (pos < headerLength - 1) {
            const QByteArray descriptor(b.At(pos, 32), 32);
            pos += 32;
            Table.Descriptors << descriptor;
            const auto *d = reinterpret_cast<const uchar *>(descriptor.constData());
            // A character field uses two bytes for its length and so may exceed 255. In other
            // types the second byte is the number of decimals and must not be mixed in.
            const int length = descriptor.at(11) == 'C' ? qFromLittleEndian<quint16>(d + 16) : d[16];
            // A field reaching past its record would later be read from the following one.
            if (offset + length > Table.RecordLength)
                throw EBadShape{};
            if (descriptor.at(11) == 'C')
                Table.Fields << TShapeField{DescriptorName(descriptor), TShapeLabelInfo(offset, length)};
            // Advances for fields that are not kept as well, or the offsets after them would be
            // wrong.
            offset += length;
        }
        // Reads nothing; it throws when the file ends before the terminator.
        b.At(pos, 1); // the terminator
        Table.RecordPos = pos + 1;
        Table.Open = true;
    } catch (const EBadShape &) {
        Table.Open = false;
        Table.Fields.clear();
    }
}

// Converts the points of one file, asking once for its system when a point is not valid in the assumed one.
class TPointConverter {
public:
    explicit TPointConverter(TMapCoordSystem To) : FTo(To) {}
    // The file says its system (its .prj): its points are read in it, without a question.
    void Assume(TMapCoordSystem System, double Zone)
    {
        // With the file's own statement FAsked is set as if the question had been answered, so no
        // point is checked or asked about again.
        FSystem = System;
        FZone = Zone;
        FAsked = true;
    }
    // The zone the question offers first: the map's own.
    void OfferZone(double Zone) { FOffered = Zone; }
    void Convert(double X, double Y, double &X2, double &Y2)
    {
        // Until the system is settled each point is tested as WGS 84; the first one that is not
        // valid there brings the question. A file in degrees thus passes without one.
        if (!FAsked) {
            try {
                MapCoords::ValidateCoords(FSystem, X, Y, FZone);
            } catch (const ECoordsError &) {
                const auto &ask = MapShapeHooks().PickCoordSystem;
                // The offered zone goes in as the starting value of the hook's argument.
                FZone = FOffered;
                if (!ask || !ask(FSystem, FZone))
                    Abort();
                FAsked = true;
            }
        }
        double zone = 0;
        MapCoords::ConvertCoords(FSystem, X, Y, FZone, FTo, X2, Y2, zone);
    }

private:
    TMapCoordSystem FTo;
    TMapCoordSystem FSystem = mcWGS84;
    double FZone = 0;
    double FOffered = 0;
    bool FAsked = false;
};

// The grid zone of the middle of what a map holds (its loaded layers' bounds, in degrees), else the manager's
// preferred zone.
double MapOwnZone(TMap *Map)
{
    // The formula below needs longitudes, so a map in any other system gets the preferred zone.
    if (Map && (Map->CoordSystem == mcWGS84 || Map->CoordSystem == mcGDA94)) {
        TMapRect held;
        ClearBoundRect(held);
        for (TMapLayerGroup *group : Map->Groups())
            for (TMapLayer *layer : group->Layers())
                if (!(layer->Flags() & lfSystemWork) && MapRectValid(layer->BoundRect()))
                    UnionBoundRect(held, layer->BoundRect());
        const double longitude = (held.West + held.East) / 2;
        // A middle of 151.2 gives (151.2 + 180) / 6 = 55.2, cut to 55, plus 1: zone 56. An empty
        // map has no valid rectangle and falls through.
        if (MapRectValid(held) && longitude > -180 && longitude < 180)
            return std::floor((longitude + 180) / 6) + 1;
    }
    return TMapManager::Instance()->PreferredZone;
}

// Object and layer are marked together; an object without a layer is allowed.
void MarkModified(TMapObject *Object)
{
    Object->SetFlags(Object->Flags() | ofModified);
    if (TMapLayer *layer = Object->Layer())
        layer->SetFlags(layer->Flags() | lfModified);
}

// The plain, Z and M variants of a shape share one map object type, since heights and measures are
// not read. 0 stands for everything else, including the null shape and the multipatch (31).
int ObjectTypeOfShape(int ShapeType)
{
    switch (ShapeType) {
    case 1: case 11: case 21: case 8: case 18: case 28:
        return 3;
    case 3: case 13: case 23:
        return 2;
    case 5: case 15: case 25:
        return 1;
    default:
        return 0;
    }
}

} // namespace

QString FindCompanionFile(const QString &FileName, const QString &Ext)
{
    const QFileInfo info(FileName);
    const QString wanted = info.completeBaseName() + Ext;
    const QDir dir = info.absoluteDir();
    // The extension matches in any case but the base name must match exactly: for "Roads.shp" a
    // "Roads.DBF" is found and a "roads.dbf" is not.
    for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden))
        if (name.compare(wanted, Qt::CaseInsensitive) == 0 && name.startsWith(info.completeBaseName()))
            return dir.filePath(name);
    return QString();
}

// Goes down the records to the first text that is not blank. A name missing from Descriptors gives
// the "not found" text; a field that is not of character type, or has no text at all, gives an
// empty string.
QString ShapeFieldSample(const QString &DBFFileName, const QString &FieldName, const QList<QByteArray> &Descriptors)
{
    TAttributeTable table;
    ReadAttributeTable(DBFFileName, table);
    int index = -1;
    for (int i = 0; i < Descriptors.size() && index < 0; ++i)
        if (DescriptorName(Descriptors.at(i)) == FieldName)
            index = i;
    if (index < 0)
        return QStringLiteral("(Field not found)");
    for (const TShapeField &f : std::as_const(table.Fields)) {
        if (f.Name != FieldName)
            continue;
        // The loop is sure to advance: a listed field starts at offset 1 or later and fits its
        // record, so the record length is at least 1. A table left closed has no fields and does
        // not get here.
        for (qint64 pos = table.RecordPos; table.Bytes.Has(pos, table.RecordLength, table.Bytes.Size());
             pos += table.RecordLength) {
            const QString text =
                TrimmedText(table.Bytes.At(pos + f.Info.Offset, f.Info.Length), f.Info.Length, table.Codec);
            if (!text.isEmpty())
                return text;
        }
    }
    return QString();
}

// Loads the geometry and, where there is one, the index, then checks the header; a file that fails
// raises EShapeFile before any record is handed out.
TShapeReader::TShapeReader(const QString &FileName)
{
    TFileBytes shp(FileName);
    FShp = shp.Data();
    const QString shxName = FindCompanionFile(FileName, QStringLiteral(".shx"));
    FIndexed = !shxName.isEmpty();
    if (FIndexed)
        FShx = TFileBytes(shxName).Data();
    // The header has 100 bytes, starts with the big-endian code 9994 and states the file length in
    // 16-bit words: 50 for a file of 100 bytes. A length that differs from the real size refuses
    // the file.
    if (FShp.size() < 100 || qFromBigEndian<quint32>(FShp.constData()) != 9994 ||
        qint64(qFromBigEndian<quint32>(FShp.constData() + 24)) * 2 != FShp.size())
        throw EShapeFile(InvalidShapeFileText);
}

// Hands out the next record, false at the end. A record that does not fit its own length raises
// EShapeFile, those before it having been delivered already.
bool TShapeReader::Next(TShapeRecord &Record)
{
    const qint64 size = FShp.size();
    const char *d = FShp.constData();
    // Every read is checked against the record's end, itself within the file.
    const auto need = [](qint64 At, qint64 Count, qint64 Limit) {
        if (At < 0 || Count < 0 || At > Limit - Count)
            throw EShapeFile(InvalidShapeFileText);
    };
    if (FOffset >= size)
        return false;
    // With an index its entries give the order and positions of the records; without one they are
    // read one after another. An entry has 8 bytes, offset and length in words, of which the
    // offset is used.
    if (FIndexed) {
        if (FIndexPos >= FShx.size())
            return false;
        need(FIndexPos, 8, FShx.size());
        FOffset = qint64(qFromBigEndian<quint32>(FShx.constData() + FIndexPos)) * 2;
        FIndexPos += 8;
        // An entry that points exactly at the end of the file is taken as the end of the records.
        if (FOffset == size)
            return false;
    }
    // Twelve bytes: the record number and content length, both big-endian, then the little-endian
    // shape type.
    need(FOffset, 12, size);
    Record.RecNo = int(qFromBigEndian<quint32>(d + FOffset));
    // The length counts words after the 8-byte record header: a point record states 10, so it ends
    // 28 bytes after its start.
    const qint64 end = FOffset + 8 + 2 * qint64(qFromBigEndian<quint32>(d + FOffset + 4));
    // Once this has passed, "end" is known to lie in the file and serves as the limit for the
    // reads below.
    need(FOffset, end - FOffset, size);
    Record.ShapeType = qFromLittleEndian<qint32>(d + FOffset + 8);
    const qint64 pos = FOffset + 12;
    // The record's own length: a PointZ record may come with or without its measure.
    FOffset = end;
    // The caller passes the same record each time, so the last shape's points have to go.
    Record.Parts.clear();
    Record.X.clear();
    Record.Y.clear();
    const auto point = [&](qint64 At) {
        need(At, 16, end);
        double xy[2];
        const quint64 x = qFromLittleEndian<quint64>(d + At), y = qFromLittleEndian<quint64>(d + At + 8);
        // The bit pattern is copied, after the byte order is settled, because a double in the file
        // need not be aligned.
        std::memcpy(&xy[0], &x, 8);
        std::memcpy(&xy[1], &y, 8);
        Record.X.push_back(xy[0]);
        Record.Y.push_back(xy[1]);
    };
    const int objectType = ObjectTypeOfShape(Record.ShapeType);
    if (Record.ShapeType == 1 || Record.ShapeType == 11 || Record.ShapeType == 21) {
        point(pos);
    } else if (objectType == 3) {
        // A multipoint has a bounding box of 32 bytes, a count, then the points.
        need(pos + 32, 4, end);
        const qint32 count = qFromLittleEndian<qint32>(d + pos + 32);
        if (count < 0)
            throw EShapeFile(InvalidShapeFileText);
        // The whole array is checked before memory is reserved, so a wild count fails here and not
        // in the allocation.
        need(pos + 36, qint64(count) * 16, end);
        Record.X.reserve(size_t(count));
        Record.Y.reserve(size_t(count));
        for (qint32 i = 0; i < count; ++i)
            point(pos + 36 + qint64(i) * 16);
    } else if (objectType == 1 || objectType == 2) {
        // Lines and polygons have the 32-byte box, both counts, the start index of each part, then
        // the points of all parts in one run.
        need(pos + 32, 8, end);
        const qint32 numParts = qFromLittleEndian<qint32>(d + pos + 32);
        const qint32 numPoints = qFromLittleEndian<qint32>(d + pos + 36);
        const qint64 partsAt = pos + 40;
        if (numParts < 0 || numPoints < 0)
            throw EShapeFile(InvalidShapeFileText);
        need(partsAt, qint64(numParts) * 4, end);
        need(partsAt + qint64(numParts) * 4, qint64(numPoints) * 16, end);
        Record.Parts.resize(size_t(numParts));
        for (qint32 i = 0; i < numParts; ++i) {
            const qint32 start = qFromLittleEndian<qint32>(d + partsAt + 4 * qint64(i));
            // Starts must lie among the points and not go backwards: with 10 points 0, 4, 9 pass,
            // while 0, 10 and 0, 5, 3 fail. The maximum with 1 lets a part start at 0 in a record
            // without points.
            if (start < 0 || start >= std::max(numPoints, 1) || (i > 0 && start < Record.Parts[size_t(i - 1)]))
                throw EShapeFile(InvalidShapeFileText);
            Record.Parts[size_t(i)] = start;
        }
        const qint64 pointsAt = partsAt + qint64(numParts) * 4;
        Record.X.reserve(size_t(numPoints));
        Record.Y.reserve(size_t(numPoints));
        for (qint32 i = 0; i < numPoints; ++i)
            point(pointsAt + 16 * qint64(i));
    }
    // A type that is not understood also returns true, with no points, so that the caller stays in
    // step with the attribute table.
    return true;
}

// Works in two ways. With an event each object is shown to it, tagged with its record number, and
// no table is read; without one the table is required and can supply labels. False means that
// nothing was imported (refused file, cancelled field choice); damage found part of the way
// through still gives true.
bool MapImportShapeFile(TMapLayer *Layer, const QString &FileName, const TMapSHPDataEvent &Event,
                        const std::function<void(TMapLayer *)> &ShowLayer)
{
    // Fast-add mode and the hourglass are given back however the import ends, the silent abort included.
    TMapWaitCursor wait;
    TFastAdd fast;
    const bool dataMode = bool(Event);
    // What is not a shapefile is refused before its table is looked for.
    std::unique_ptr<TShapeReader> reader;
    try {
        reader = std::make_unique<TShapeReader>(FileName);
    } catch (const EShapeFile &) {
        AppHooks::ShowMessage(InvalidShapeFileText);
        return false;
    }
    TAttributeTable table;
    if (!dataMode) {
        // A shapefile is its .shp with the attribute table beside it: without the table its shapes lose what they
        // are, so the file is refused, naming what is missing.
        const QString dbf = FindCompanionFile(FileName, QStringLiteral(".dbf"));
        if (dbf.isEmpty()) {
            const QFileInfo shp(FileName);
            AppHooks::ShowMessage(QStringLiteral("\"%1\" cannot be imported: its attribute table \"%2\" is missing "
                                                 "from the folder \"%3\".")
                                      .arg(shp.fileName(), shp.completeBaseName() + QStringLiteral(".dbf"),
                                           QDir::toNativeSeparators(shp.absolutePath())));
            return false;
        }
        {
            ReadAttributeTable(dbf, table);
            // No character field means shapes without labels, a single one is taken without a
            // question, and two or more are put to the user.
            if (table.Open && table.Fields.isEmpty())
                table.Open = false;
            else if (table.Open && table.Fields.size() == 1)
                table.Fields[0].Info.Selected = true;
            else if (table.Open) {
                const auto &select = MapShapeHooks().SelectLabelFields;
                if (!select || !select(dbf, table.Fields, table.Descriptors))
                    return false;
            }
            // They served the field question; the rows are read through Fields alone.
            table.Descriptors.clear();
        }
    }
    // Picked once, so that all polygons of the file share one fill colour.
    const TMapColor colour = MapUtil::GetRandomColor();


    TMap *map = Layer->Group() ? Layer->Group()->Map() : nullptr;
    // A layer outside any map takes WGS 84 as its target.
    TPointConverter converter(map ? map->CoordSystem : mcWGS84);
    converter.OfferZone(MapOwnZone(map));
    {
        // A projection file that can be understood settles the system; otherwise the converter
        // assumes WGS 84 and asks when a point contradicts it.
        TMapCoordSystem system = mcNone;
        double zone = 0;
        const QString prj = FindCompanionFile(FileName, QStringLiteral(".prj"));
        QFile text(prj);
        if (!prj.isEmpty() && text.open(QIODevice::ReadOnly) &&
            ReadProjectionText(QString::fromUtf8(text.read(65536)), system, zone))
            converter.Assume(system, zone);
    }
    TMapLayer *labelLayer = nullptr;
    int multiPatches = 0;
    std::vector<double> xs, ys;

    // Shows a kept object to the event; false when it was dropped.
    const auto keep = [&](TMapObject *Object, int RecNo) {
        // Deletes what it drops, so after a false result the caller must not touch the object
        // again.
        if (!Object->Validate()) {
            delete Object;
            return false;
        }
        if (dataMode) {
            Object->Tag = RecNo;
            bool ignore = false;
            // The event sees a valid object and may drop it by setting the flag.
            Event(deRead, Object, ignore);
            if (ignore) {
                delete Object;
                return false;
            }
        }
        // The label of a shape is later centred on these bounds.
        Object->UpdateBounds();
        return true;
    };
    const auto pointObject = [&](double X, double Y, int RecNo) -> TMapObject * {
        double x = 0, y = 0;
        // Converted first: a cancelled question leaves by exception and must not leave an object
        // without points.
        converter.Convert(X, Y, x, y);
        auto *object = new TMapObject(Layer, 3);
        MarkModified(object);
        TMapPoint::Create(object, x, y, 0);
        return keep(object, RecNo) ? object : nullptr;
    };

    TShapeRecord record;
    try {
        while (reader->Next(record)) {
            const int type = record.ShapeType;
            const int recNo = record.RecNo;
            TMapObject *made = nullptr;
            const int objectType = ObjectTypeOfShape(type);
            const qint32 numPoints = qint32(record.X.size());
            if (objectType == 3) {
                // A multipoint becomes one object per point. "made" ends up as the result for the
                // last point, so the label of the row belongs to that one.
                for (qint32 i = 0; i < numPoints; ++i)
                    made = pointObject(record.X[size_t(i)], record.Y[size_t(i)], recNo);
            } else if (objectType == 1 || objectType == 2) {
                const qint32 numParts = qint32(record.Parts.size());
                xs.resize(size_t(numPoints));
                ys.resize(size_t(numPoints));
                // The whole shape is converted before its object is made, so a cancelled question
                // leaves no partial shape. The buffers are kept from record to record to save
                // allocations.
                for (qint32 i = 0; i < numPoints; ++i)
                    converter.Convert(record.X[size_t(i)], record.Y[size_t(i)], xs[size_t(i)], ys[size_t(i)]);
                Layer->SetRestrictedObjectType(objectType);
                TMapObject *object = nullptr;
                for (qint32 part = 0; part < numParts; ++part) {
                    const qint32 first = record.Parts[size_t(part)];
                    // A part ends just before the next one starts: starts 0 and 5 with 9 points
                    // give 0 to 4 and 5 to 8.
                    qint32 last = part + 1 < numParts ? record.Parts[size_t(part + 1)] - 1 : numPoints - 1;
                    // All parts go into one object, made at the first part; a record without parts
                    // makes none.
                    if (!object) {
                        object = new TMapObject(Layer, objectType);
                        MarkModified(object);
                        if (objectType == 1) {
                            TMapObjectStyle style = object->Style();
                            style.stFillStyle = mfSolid;
                            style.stFillColor = colour;
                            object->SetStyle(style);
                        }
                    }
                    // Shapefile rings repeat their first point at the end, while map polygons are
                    // held open (the export adds the point again). The tolerance absorbs rounding
                    // in the conversion, and a ring of a single point is kept.
                    if (objectType == 1 && last - first >= 1 &&
                        std::abs(xs[size_t(last)] - xs[size_t(first)]) <= 1e-10 &&
                        std::abs(ys[size_t(last)] - ys[size_t(first)]) <= 1e-10)
                        --last;
                    for (qint32 i = first; i <= last; ++i) {
                        TMapPoint *p = TMapPoint::Create(object, xs[size_t(i)], ys[size_t(i)], 0);
                        // The break flag on the first point is what separates a part from the one
                        // before; the first part needs none.
                        if (numParts > 1 && part > 0 && i == first)
                            p->SetFlags(pfBreak);
                    }
                }
                if (object && keep(object, recNo))
                    made = object;
            } else if (type == 31) {
                ++multiPatches;
            }

            if (table.Open) {
                // A table with fewer rows than shapes ends the labelling, while the shapes go on.
                if (!table.Bytes.Has(table.RecordPos, table.RecordLength, table.Bytes.Size())) {
                    table.Open = false;
                } else {
                    const char *record = table.Bytes.At(table.RecordPos, table.RecordLength);
                    // Rows and shapes are matched by position, so a row is used up by every
                    // record, even one whose object was dropped or whose type is not supported.
                    table.RecordPos += table.RecordLength;
                    for (const TShapeField &f : std::as_const(table.Fields)) {
                        if (!f.Info.Selected || !made)
                            continue;
                        const QString text = TrimmedText(record + f.Info.Offset, f.Info.Length, table.Codec);
                        if (text.isEmpty())
                            continue;
                        // Each chosen field has a layer of its own, such as "Roads - NAME", made
                        // when its first text turns up.
                        const QString name = Layer->Description() + QStringLiteral(" - ") + f.Name;
                        labelLayer = Layer->Group()->FindLayer(name);
                        if (!labelLayer) {
                            labelLayer = map->CreateLayer(Layer->Group(), name);
                            labelLayer->SetVisible(true);
                            if (ShowLayer)
                                ShowLayer(labelLayer);
                        }
                        auto *label = new TMapObject(labelLayer, 6);
                        MarkModified(label);
                        label->SetStyle(Layer->DefaultStyle);
                        const TMapRect &r = made->BoundRect();
                        // The label sits in the middle of the shape's bounds: west 150 and east
                        // 152 give 151.
                        TMapPointText::Create(label, (r.West + r.East) / 2, (r.North + r.South) / 2, 0, text);
                        label->UpdateBounds();
                        // Links the shape to its label, from which LabelTextOf takes the text on
                        // export. With several chosen fields the last label made is the one
                        // linked.
                        made->ExtraID = label->GetID();
                    }
                }
            }
        }
    } catch (const EShapeFile &) {
        // Damage in the middle of the file is reported and ends the reading; the objects made
        // before it stay.
        AppHooks::ShowMessage(InvalidShapeFileText);
    }
    Layer->UpdateBounds();
    if (labelLayer)
        labelLayer->UpdateBounds();
    // Said once, with the total, instead of once per record.
    if (multiPatches > 0)
        AppHooks::ShowMessage(QStringLiteral("Please note: %1 unsupported \"Multipatch\" objects were not imported")
                                  .arg(multiPatches));
    return true;
}

// ---- Export ----------------------------------------------------------------------------------------------------

namespace {

// The Put functions overwrite bytes that must exist already; the Append functions enlarge the
// array first and then use them.
void PutBe32(QByteArray &B, qint64 At, quint32 V) { qToBigEndian<quint32>(V, B.data() + At); }
void PutLe32(QByteArray &B, qint64 At, qint32 V) { qToLittleEndian<qint32>(V, B.data() + At); }
void PutLe16(QByteArray &B, qint64 At, quint16 V) { qToLittleEndian<quint16>(V, B.data() + At); }
void PutLeDouble(QByteArray &B, qint64 At, double V)
{
    quint64 bits;
    std::memcpy(&bits, &V, 8);
    qToLittleEndian<quint64>(bits, B.data() + At);
}
void AppendBe32(QByteArray &B, quint32 V)
{
    B.resize(B.size() + 4);
    PutBe32(B, B.size() - 4, V);
}
void AppendLe32(QByteArray &B, qint32 V)
{
    B.resize(B.size() + 4);
    PutLe32(B, B.size() - 4, V);
}
void AppendDouble(QByteArray &B, double V)
{
    B.resize(B.size() + 8);
    PutLeDouble(B, B.size() - 8, V);
}

// Length and box stay zero here, as they are not known until all records are in; FinishShapeHeader
// fills them.
QByteArray EmptyShapeHeader(int ShapeType)
{
    QByteArray h(100, '\0');
    PutBe32(h, 0, 9994);
    PutLe32(h, 28, 1000);
    PutLe32(h, 32, ShapeType);
    return h;
}

// Serves the .shp and the .shx alike, each with its own length in 16-bit words: 100 bytes give 50.
// The box is written in the order lowest X, lowest Y, highest X, highest Y.
void FinishShapeHeader(QByteArray &File, const TMapRect &Box)
{
    PutBe32(File, 24, quint32(File.size() / 2));
    PutLeDouble(File, 36, Box.West);
    PutLeDouble(File, 44, Box.South);
    PutLeDouble(File, 52, Box.East);
    PutLeDouble(File, 60, Box.North);
}

void WriteBytes(const QString &FileName, const QByteArray &Bytes)
{
    TBinaryFile f;
    ovFileUtils::OpenBinaryFile(f, FileName, TFileMode::fmWrite);
    f.WriteExact(Bytes.constData(), Bytes.size());
    ovFileUtils::CloseBinaryFile(f);
}

// The two-field attribute table of the program's own exports.
QByteArray AttributeHeader()
{
    // 97 bytes: 32 of header, two descriptors of 32 and the terminator. A record has 83: the
    // deletion mark, 50 for the label and 32 for the area. The number of records stays 0 until
    // WriteShapeFile knows it.
    QByteArray h(97, '\0');
    const QDate today = SysUtils::TodayDate();
    h[0] = 3;
    // The year is stored counted from 1900, 2024 as 124.
    h[1] = char(today.year() - 1900);
    h[2] = char(today.month());
    h[3] = char(today.day());
    PutLe16(h, 8, 97);
    PutLe16(h, 10, 83);
    // The array starts out zeroed, which pads the name. The length goes into a single byte, so it
    // has to stay below 256.
    const auto field = [&h](int At, const char *Name, int Length) {
        std::memcpy(h.data() + At, Name, std::strlen(Name));
        h[At + 11] = 'C';
        h[At + 16] = char(Length);
    };
    field(32, "LABEL", 50);
    field(64, "CALC_AREA", 32);
    h[96] = 0x0D;
    return h;
}

QString LabelTextOf(TMapObject *Object)
{
    // A text gives its own words, any other object those of the label linked through ExtraID. The
    // type is checked because the number may lead to an object that is not a text.
    if (Object->ObjectType == 6)
        return Object->GetText();
    if (Object->ExtraID > 0)
        if (TMap *map = Object->GetMap())
            if (TMapObject *label = map->FindObjectID(Object->ExtraID); label && label->ObjectType == 6)
                return label->GetText();
    return QString();
}

QByteArray PaddedField(const QString &Text, int Length)
{
    // Cut and filled to exactly Length bytes, since the table finds its fields by position: "AB"
    // in a field of 5 gets three blanks.
    QByteArray b = Win1252::Encode(Text.left(Length));
    b = b.left(Length);
    return b + QByteArray(Length - b.size(), ' ');
}

// WriteArcXMLProject chooses the symbol by comparing these words, so the two must agree.
QString ShapeWord(int ShapeType)
{
    switch (ShapeType) {
    case 1: case 8: case 11: case 18: case 21: case 28:
        return QStringLiteral("point");
    case 3: case 13: case 23:
        return QStringLiteral("line");
    default:
        return QStringLiteral("polygon");
    }
}

// Converts the points of one file into its target, a zoned grid in the zone of the file's first point.
class TExportConverter {
public:
    TExportConverter(TMapCoordSystem From, TMapCoordSystem To) : FFrom(From), FTo(To) {}
    void Convert(double X, double Y, double &X2, double &Y2)
    {
        // The first point of a zoned target picks the zone; a target without zones comes this way
        // for each point.
        if (FZone < 0 || !MapCoords::CoordSystemHasZone(FTo)) {
            double zone = 0;
            MapCoords::ConvertCoords(FFrom, X, Y, 0, FTo, X2, Y2, zone);
            if (FZone < 0)
                FZone = zone;
            return;
        }
        // Later points are forced into the first point's zone even when they lie beyond its edge,
        // as one file can have only one grid.
        if (!CoordConverter::TranslateCoords(FFrom, X, Y, FZone, FTo, X2, Y2))
            MapCoords::ConvertCoords(FFrom, X, Y, 0, FTo, X2, Y2, FZone);
    }
    double Zone() const { return FZone < 0 ? 0 : FZone; }

private:
    TMapCoordSystem FFrom, FTo;
    // -1 until a point has been converted.
    double FZone = -1;
};

// One part of an object, its points already in the file's coordinates.
struct TRing {
    std::vector<std::pair<double, double>> Points;
};

// Twice the signed area in the file's own axes: negative for a clockwise ring.
double SignedArea(const std::vector<std::pair<double, double>> &P)
{
    // The clockwise square (0,0), (0,1), (1,1), (1,0) gives -2, twice its area of 1. The remainder
    // in the index joins the last point to the first, so the ring need not be closed.
    double sum = 0;
    for (size_t i = 0; i < P.size(); ++i) {
        const auto &a = P[i];
        const auto &b = P[(i + 1) % P.size()];
        sum += a.first * b.second - b.first * a.second;
    }
    return sum;
}

} // namespace

bool PassesFilter(const TMapObject *Object, const TShapeFilter &Filter)
{
    if (!Filter.Restrict)
        return true;
    // Both tests use the bounding rectangle, so an object can pass as partly visible although its
    // outline lies outside the view.
    return Filter.IncludePartial ? MapCoords::DoMapRectIntersect(Object->BoundRect(), Filter.Visible)
                                 : MapCoords::IsRectInside(Object->BoundRect(), Filter.Visible);
}

// Writes the objects of one type from a layer and returns how many. ObjectType and ShapeType have
// to belong together, as in the pairs of ExportShapeLayers. With an event the attributes are the
// caller's affair: it hears of opening, each object and closing, and no .dbf or .cpg is written.
int WriteShapeFile(const QString &FileName, TMapLayer *Layer, int ObjectType, int ShapeType, TMapCoordSystem Target,
                   const TShapeFilter &Filter, const TMapSHPDataEvent &Event)
{
    TShapeProject &project = ShapeProject();
    int records = 0;
    QDir().mkpath(QFileInfo(FileName).absolutePath());
    // Takes off the extension and its dot, so the name must have one.
    const QString base = FileName.left(FileName.size() - QFileInfo(FileName).suffix().size() - 1);
    const QString shxName = base + QStringLiteral(".shx"), dbfName = base + QStringLiteral(".dbf");
    QByteArray shp = EmptyShapeHeader(ShapeType), shx = EmptyShapeHeader(ShapeType), dbf;
    // The files exist from the start, so that one that cannot be created fails before any work.
    WriteBytes(FileName, shp);
    WriteBytes(shxName, shx);
    bool opened = false;
    const auto close = [&] {
        // The closing event goes out once after an opening one, on success as on failure.
        if (Event && opened) {
            bool ignore = false;
            Event(deClose, nullptr, ignore);
        }
    };
    try {
        if (Event) {
            // Set before the event, so that an exception in the opening call is still followed by
            // the closing one.
            opened = true;
            bool ignore = false;
            Event(deOpen, nullptr, ignore);
        } else {
            dbf = AttributeHeader();
            WriteBytes(dbfName, dbf);
            // The table's texts are in Windows-1252: said so beside it, for readers that would guess otherwise.
            WriteBytes(base + QStringLiteral(".cpg"), "1252");
        }
        TMap *map = Layer->Group() ? Layer->Group()->Map() : nullptr;
        TExportConverter converter(map ? map->CoordSystem : mcWGS84, Target);
        TMapRect extent;
        ClearBoundRect(extent);
        QList<TMapObjectStyle> styles;
        QList<int> tally;
        for (TMapObject *object : Layer->Objects()) {
            // The skipping comes before anything is counted or written, which keeps row, index
            // entry and shape of an object at the same position.
            if (object->PointCount() == 0 || !(object->Flags() & ofInMemory) ||
                !(object->GetEditCaps() & ecCanExport) || object->ObjectType != ObjectType ||
                !PassesFilter(object, Filter))
                continue;
            if (Event) {
                bool ignore = false;
                Event(deWrite, object, ignore);
                if (ignore)
                    continue;
            } else {
                // Polygons alone have an area text: 25000 is written as "2.5000". asprintf uses
                // the decimal point whatever the regional settings.
                const QString area = ObjectType == 1 ? QString::asprintf("%0.4f", object->Area() / 10000) : QString();
                // The leading blank marks the row as not deleted.
                dbf += ' ' + PaddedField(LabelTextOf(object), 50) + PaddedField(area, 32);
            }
            ++records;
            QByteArray record;
            // Record numbers start at 1.
            AppendBe32(record, quint32(records));
            if (ShapeType == 1) {
                double x = 0, y = 0;
                converter.Convert(object->Point(0)->GetX(), object->Point(0)->GetY(), x, y);
                // Ten words: 4 bytes of type and two doubles of 8.
                AppendBe32(record, 10);
                AppendLe32(record, 1);
                AppendDouble(record, x);
                AppendDouble(record, y);
            } else {
                const bool polygon = ShapeType == 5;
                // The parts in the file's axes, each oriented: shells clockwise, holes anticlockwise.
                std::vector<TRing> rings;
                TMapObjectParts *parts = object->GetParts();
                const int partCount = object->GetIsMultiPart() ? parts->GetPartCount() : 1;
                std::vector<std::pair<int, int>> spans;
                for (int k = 0; k < partCount; ++k) {
                    // A single part is taken from the object's whole point range, without asking
                    // for the part.
                    if (partCount == 1) {
                        spans.emplace_back(0, object->PointCount() - 1);
                    } else {
                        TMapObjectPart *part = parts->GetPart(k);
                        spans.emplace_back(part->First, part->Last);
                    }
                }
                for (size_t k = 0; k < spans.size(); ++k) {
                    TRing ring;
                    for (int i = spans[k].first; i <= spans[k].second; ++i) {
                        double x = 0, y = 0;
                        converter.Convert(object->Point(i)->GetX(), object->Point(i)->GetY(), x, y);
                        ring.Points.emplace_back(x, y);
                    }
                    bool hole = false;
                    if (spans.size() > 1 && spans[k].first <= spans[k].second) {
                        // A part counts as a hole when its first point lies inside another part.
                        // The test uses the map's coordinates, not the converted ones.
                        const TMapPoint *first = object->Point(spans[k].first);
                        for (size_t j = 0; j < spans.size() && !hole; ++j) {
                            if (j == k)
                                continue;
                            TMapList other;
                            for (int i = spans[j].first; i <= spans[j].second; ++i)
                                other.Add(object->Point(i));
                            hole = MapCoords::IsPointInPoly(other, first->GetX(), first->GetY(), mcWGS84, mcMGA94);
                        }
                    }
                    const bool clockwise = SignedArea(ring.Points) < 0;
                    // Equal flags mean the wrong direction: a hole that runs clockwise, or a shell
                    // that does not. Fewer than three points have no direction and are left alone.
                    if (ring.Points.size() > 2 && clockwise == hole)
                        std::reverse(ring.Points.begin(), ring.Points.end());
                    // Added after any reversal, so that the ring ends on the point it now starts
                    // with.
                    if (polygon && !ring.Points.empty())
                        ring.Points.push_back(ring.Points.front());
                    rings.push_back(std::move(ring));
                }
                int numPoints = 0;
                for (const TRing &r : rings)
                    numPoints += int(r.Points.size());
                const int numParts = int(rings.size());
                // The 44 bytes are the type (4), the box (32) and the two counts (8). One part
                // with 5 points gives 4 + 80 + 44 = 128 bytes, stated as 64 words.
                AppendBe32(record, quint32((4 * numParts + 16 * numPoints + 44) / 2));
                AppendLe32(record, ShapeType);
                const TMapRect &b = object->BoundRect();
                double w = 0, s = 0, e = 0, n = 0;
                // The box is made from two converted corners of the object's bounds, not from its
                // converted points.
                converter.Convert(b.West, b.South, w, s);
                converter.Convert(b.East, b.North, e, n);
                AppendDouble(record, w);
                AppendDouble(record, s);
                AppendDouble(record, e);
                AppendDouble(record, n);
                AppendLe32(record, numParts);
                AppendLe32(record, numPoints);
                int start = 0;
                for (const TRing &r : rings) {
                    // Each part states the index of its first point among all points: rings of 5
                    // and 4 points give 0 and 5.
                    AppendLe32(record, start);
                    start += int(r.Points.size());
                }
                for (const TRing &r : rings)
                    for (const auto &[x, y] : r.Points) {
                        AppendDouble(record, x);
                        AppendDouble(record, y);
                    }
            }
            // The index needs the position where the record will start, so this must come before
            // the record is appended.
            AppendBe32(shx, quint32(shp.size() / 2));
            // The stated length leaves out the 8 bytes of the record header.
            AppendBe32(shx, quint32((record.size() - 8) / 2));
            shp += record;
            const TMapObjectStyle &style = object->Style();
            int same = -1;
            // Two styles are the same here when line colour, line width and fill colour agree; for
            // any other difference the first one met stands for both.
            for (int i = 0; i < styles.size() && same < 0; ++i)
                if (styles[i].stLineColor == style.stLineColor && styles[i].stLineWidth == style.stLineWidth &&
                    styles[i].stFillColor == style.stFillColor)
                    same = i;
            if (same >= 0) {
                ++tally[same];
            } else {
                styles << object->Style();
                tally << 1;
            }
            UnionBoundRect(extent, object->BoundRect());
        }
        // With no object written the box stays at zero, because the cleared extent is not a
        // rectangle that could be converted.
        TMapRect box{0, 0, 0, 0};
        if (MapRectValid(extent)) {
            converter.Convert(extent.West, extent.South, box.West, box.South);
            converter.Convert(extent.East, extent.North, box.East, box.North);
        }
        FinishShapeHeader(shp, box);
        FinishShapeHeader(shx, box);
        WriteBytes(FileName, shp);
        // The project's renderer: the most frequent style, the first met on a tie.
        TShapeProjectLayer entry;
        // The project lists the file without its four-character extension.
        entry.Name = QFileInfo(FileName).fileName().chopped(4);
        entry.N = project.FileCount;
        entry.Word = ShapeWord(ShapeType);
        int best = -1;
        for (int i = 0; i < tally.size(); ++i)
            if (best < 0 || tally[i] > tally[best])
                best = i;
        // A file without objects keeps the entry's default style.
        if (best >= 0)
            entry.Style = styles[best];
        project.Layers << entry;
        // The first file sets the extent and also the zone, which later files leave as it is;
        // those after it widen the extent.
        if (project.FileCount == 0 || !MapRectValid(project.Extent)) {
            project.Extent = {box.West, box.North, box.East, box.South};
            project.Zone = converter.Zone();
        } else {
            project.Extent = {std::min(project.Extent.West, box.West), std::max(project.Extent.North, box.North),
                              std::max(project.Extent.East, box.East), std::min(project.Extent.South, box.South)};
        }
        ++project.FileCount;
        // The file names its system, so that it is read in it again.
        if (const QString prj = ProjectionText(Target, converter.Zone()); !prj.isEmpty())
            WriteBytes(base + QStringLiteral(".prj"), prj.toUtf8());
        else
            QFile::remove(base + QStringLiteral(".prj"));
        if (!Event) {
            // The table ends with its end-of-file byte, and the number of rows goes into the
            // header now that it is known.
            dbf += char(0x1A);
            PutLe32(dbf, 4, records);
            WriteBytes(dbfName, dbf);
        }
        WriteBytes(shxName, shx);
    } catch (...) {
        // Tells the caller of the end before the error goes on, so it can close its own table.
        close();
        throw;
    }
    close();
    return records;
}

int ExportShapeLayers(const QList<TMapLayer *> &Layers, const QString &Folder, TMapCoordSystem Target,
                      const TShapeFilter &Filter)
{
    TShapeProject &project = ShapeProject();
    // Clears what earlier exports have gathered; otherwise their files would appear in the new
    // project.
    project = TShapeProject{};
    project.Filter = Filter;
    ClearBoundRect(project.Extent);
    struct TPass {
        const char *Name;
        int ObjectType;
        int ShapeType;
    };
    // Object type and shape type of each pass; labels become points whose text goes into the LABEL
    // field.
    const TPass passes[] = {{"Polygons", 1, 5}, {"Lines", 2, 3}, {"Points", 3, 1}, {"Labels", 6, 1}};
    int total = 0;
    // The pass is the outer loop, so the project lists the polygons of all layers first, then the
    // lines, points and labels.
    for (const TPass &pass : passes)
        for (TMapLayer *layer : Layers) {
            // Looks for one suitable object first, so that a layer without any does not produce a
            // set of empty files.
            bool any = false;
            for (TMapObject *object : layer->Objects())
                if (object->ObjectType == pass.ObjectType && (object->GetEditCaps() & ecCanExport) &&
                    PassesFilter(object, Filter)) {
                    any = true;
                    break;
                }
            if (!any)
                continue;
            // A layer "Roads" gives "roads_lines.shp" in the lines pass.
            const QString name = (layer->Description() + QLatin1Char('_') + QLatin1String(pass.Name) +
                                  QStringLiteral(".shp"))
                                     .toLower();
            total += WriteShapeFile(MapFile::JoinPath(Folder, name), layer, pass.ObjectType, pass.ShapeType, Target,
                                    Filter, {});
        }
    // Has to follow the last file, as it writes out what the calls above have gathered.
    WriteArcXMLProject(Folder, Target);
    return total;
}

// Exports the polygons of the layer in WGS 84, unfiltered. The name gets the extension "shp" in
// place of its own: "a.txt" and "a" both lead to "a.shp".
bool MapExportShapeFile(const QString &FileName, TMapLayer *Layer, const TMapSHPDataEvent &Event)
{
    const QFileInfo info(FileName);
    const QString name = info.suffix().isEmpty() ? FileName + QStringLiteral(".shp")
                                                 : FileName.left(FileName.size() - info.suffix().size()) +
                                                       QStringLiteral("shp");
    WriteShapeFile(name, Layer, 1, 5, mcWGS84, TShapeFilter{}, Event);
    return true;
}

bool MapExportShapeFileForVRT(TMapLayer *Layer, const QString &Folder, const TMapRect &Visible)
{
    TShapeFilter filter;
    filter.Restrict = true;
    // Objects that cross the edge of the view are written whole; nothing is clipped.
    filter.IncludePartial = true;
    filter.Visible = Visible;
    ShapeProject().Filter = filter;
    const QString name = (QStringLiteral("vrt_") + Layer->Description() + QStringLiteral(".shp")).toLower();
    WriteShapeFile(MapFile::JoinPath(Folder, name), Layer, 1, 5, mcWGS84, filter, {});
    return true;
}

// These names go into the project file and into the PROJCS text, where ReadProjectionText must
// recognise the zoned ones again; a change here needs one there. An unlisted system gives an empty
// name.
QString ProjectSystemName(TMapCoordSystem System, double Zone)
{
    switch (System) {
    case mcAMG84:
        return QStringLiteral("AGD_1984_AMG_Zone_") + QString::number(int(Zone));
    case mcWGS84:
        return QStringLiteral("GCS_WGS_1984");
    case mcGDA94:
        return QStringLiteral("GCS_GDA_1994");
    case mcAGD66:
        return QStringLiteral("GCS_Australian_1966");
    case mcAGD84:
        return QStringLiteral("GCS_Australian_1984");
    case mcMGA94:
        return QStringLiteral("GDA_1994_MGA_Zone_") + QString::number(int(Zone));
    case mcNZMG:
        return QStringLiteral("GD_1949_New_Zealand_Map_Grid");
    case mcNZGD49:
        return QStringLiteral("GCS_New_Zealand_1949");
    default:
        return QString();
    }
}

namespace {

// The figures come as text so that their digits reach the file exactly as given. The result stands
// alone or inside a projected system.
QString Geographic(const char *Name, const char *Datum, const char *Spheroid, const char *Axis, const char *Flattening)
{
    return QStringLiteral("GEOGCS[\"%1\",DATUM[\"%2\",SPHEROID[\"%3\",%4,%5]],PRIMEM[\"Greenwich\",0.0],"
                          "UNIT[\"Degree\",0.0174532925199433]]")
        .arg(QLatin1String(Name), QLatin1String(Datum), QLatin1String(Spheroid), QLatin1String(Axis),
             QLatin1String(Flattening));
}

// The central meridian follows from the zone: 56 * 6 - 183 = 153. The false northing of 10000000
// is that of the southern hemisphere.
QString TransverseMercator(const QString &Name, const QString &Geographic, int Zone)
{
    return QStringLiteral("PROJCS[\"%1\",%2,PROJECTION[\"Transverse_Mercator\"],PARAMETER[\"False_Easting\",500000.0],"
                          "PARAMETER[\"False_Northing\",10000000.0],PARAMETER[\"Central_Meridian\",%3],"
                          "PARAMETER[\"Scale_Factor\",0.9996],PARAMETER[\"Latitude_Of_Origin\",0.0],"
                          "UNIT[\"Meter\",1.0]]")
        .arg(Name, Geographic, QString::number(Zone * 6 - 183) + QStringLiteral(".0"));
}

} // namespace

// The text for a .prj file, empty for a system without one or a zone outside 1 to 60.
// WriteShapeFile then removes a .prj left from before, which would make the import read the new
// file in the wrong system.
QString ProjectionText(TMapCoordSystem System, double Zone)
{
    const QString gda = Geographic("GCS_GDA_1994", "D_GDA_1994", "GRS_1980", "6378137.0", "298.257222101");
    const int zone = int(Zone);
    switch (System) {
    case mcWGS84:
        return Geographic("GCS_WGS_1984", "D_WGS_1984", "WGS_1984", "6378137.0", "298.257223563");
    case mcGDA94:
        return gda;
    case mcMGA94:
        return zone >= 1 && zone <= 60 ? TransverseMercator(ProjectSystemName(System, zone), gda, zone) : QString();
    case mcAMG84:
        return zone >= 1 && zone <= 60
                   ? TransverseMercator(ProjectSystemName(System, zone),
                                        Geographic("GCS_Australian_1984", "D_Australian_1984", "Australian",
                                                   "6378160.0", "298.25"),
                                        zone)
                   : QString();
    default:
        return QString();
    }
}

// Recognises a system by its name alone, not by its parameters. When false is returned System and
// Zone are untouched, and the import goes back to its own assumption.
bool ReadProjectionText(const QString &Text, TMapCoordSystem &System, double &Zone)
{
    // The projected system's name, as ESRI and EPSG write it, else the geographic one's.
    static const QRegularExpression projected(QStringLiteral("^\\s*PROJCS\\[\"([^\"]*)\""),
                                              QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression geographic(QStringLiteral("^\\s*GEOGCS\\[\"([^\"]*)\""),
                                               QRegularExpression::CaseInsensitiveOption);
    // Each pattern takes both spellings of its grid and captures the zone: "GDA_1994_MGA_Zone_56"
    // gives mcMGA94 and 56.
    const struct {
        const char *Pattern;
        TMapCoordSystem System;
    } grids[] = {{"^(GDA_1994_MGA_Zone_|GDA94 / MGA zone )([0-9]{1,2})$", mcMGA94},
                 {"^(AGD_1984_AMG_Zone_|AGD84 / AMG zone )([0-9]{1,2})$", mcAMG84}};
    if (const QRegularExpressionMatch m = projected.match(Text); m.hasMatch()) {
        for (const auto &g : grids) {
            const QRegularExpressionMatch z =
                QRegularExpression(QLatin1String(g.Pattern), QRegularExpression::CaseInsensitiveOption)
                    .match(m.captured(1).trimmed());
            const int zone = z.hasMatch() ? z.captured(2).toInt() : 0;
            // The pattern lets any one or two digits through, so 0 and 61 to 99 are turned away
            // here.
            if (zone >= 1 && zone <= 60) {
                System = g.System;
                Zone = zone;
                return true;
            }
        }
        // An unknown projected system stops here: its coordinates are not degrees, so its
        // geographic part says nothing usable about them.
        return false;
    }
    if (const QRegularExpressionMatch m = geographic.match(Text); m.hasMatch()) {
        // The whole name has to match, apart from case.
        const QString name = m.captured(1).trimmed();
        for (const char *wgs : {"GCS_WGS_1984", "WGS 84", "WGS84"})
            if (name.compare(QLatin1String(wgs), Qt::CaseInsensitive) == 0) {
                System = mcWGS84;
                Zone = 0;
                return true;
            }
        for (const char *gda : {"GCS_GDA_1994", "GDA94"})
            if (name.compare(QLatin1String(gda), Qt::CaseInsensitive) == 0) {
                System = mcGDA94;
                Zone = 0;
                return true;
            }
    }
    return false;
}

QString ProjectUnits(TMapCoordSystem System)
{
    // The quotes are part of the result, which goes straight into an XML attribute.
    const bool metres = System == mcAMG84 || System == mcMGA94 || System == mcNZMG;
    return metres ? QStringLiteral("\"meters\"") : QStringLiteral("\"decimal_degrees\"");
}

// Writes the gathered project as one file in Folder, with a layer entry for each shapefile; Target
// has to be the system those files were written in.
void WriteArcXMLProject(const QString &Folder, TMapCoordSystem Target)
{
    const TShapeProject &project = ShapeProject();
    QString dir = Folder;
    // The workspace entry names the folder without a trailing separator.
    while (dir.endsWith(QLatin1Char('/')) || dir.endsWith(QLatin1Char('\\')))
        dir.chop(1);
    const auto q = [](const QString &V) -> QString { return QLatin1Char('"') + V + QLatin1Char('"'); };
    const auto colour = [&q](TMapColor C) -> QString {
        // Red is the low byte of a map colour, so $0000FF gives "255,0,0".
        return q(QStringLiteral("%1,%2,%3").arg(C & 0xFF).arg((C >> 8) & 0xFF).arg((C >> 16) & 0xFF));
    };
    // A zone that no file has set is negative and is written as 0.
    const QString system = ProjectSystemName(Target, project.Zone < 0 ? 0 : project.Zone);
    // QString::number writes a decimal point whatever the regional settings; 15 digits are what a
    // double holds reliably.
    const auto num = [](double V) -> QString { return QString::number(V, 'g', 15); };
    QStringList lines{
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QString(),
        QStringLiteral("<!--    Generated by VEK Hollowfen QA     -->"),
        QStringLiteral("<!--       Olvenmar Technologies         -->"),
        QStringLiteral("<!--       www.olvenmar.example          -->"),
        QString(),
        QStringLiteral("<ARCXML version=\"1.1\">"),
        QStringLiteral("  <CONFIG>"),
        QStringLiteral("    <ENVIRONMENT>"),
        QStringLiteral("      <LOCALE country=\"AU\" language=\"en\" variant=\"\" />"),
        QStringLiteral("      <UIFONT color=\"0,0,0\" name=\"SansSerif\" size=\"12\" style=\"regular\" />"),
        QStringLiteral("    </ENVIRONMENT>"),
        QStringLiteral("<MAP>"),
        QStringLiteral("    <PROPERTIES>"),
        QStringLiteral("<ENVELOPE minx=") + q(num(project.Extent.West)) + QStringLiteral(" miny=") +
            q(num(project.Extent.South)) + QStringLiteral(" maxx=") + q(num(project.Extent.East)) +
            QStringLiteral(" maxy=") + q(num(project.Extent.North)) + QStringLiteral(" name=\"Initial_Extent\" />"),
        QStringLiteral("<MAPUNITS units=") + ProjectUnits(Target) + QStringLiteral("/>"),
        QStringLiteral("<FEATURECOORDSYS string= ") + q(system) + QStringLiteral(" />"),
        QStringLiteral("<FILTERCOORDSYS string=") + q(system) + QStringLiteral(" />"),
        QStringLiteral("</PROPERTIES>"),
        QStringLiteral("<WORKSPACES>"),
        QStringLiteral("<SHAPEWORKSPACE name=\"shp_ws-0\" directory=") + q(dir) + QStringLiteral("/>"),
        QStringLiteral("</WORKSPACES>"),
    };
    for (const TShapeProjectLayer &l : project.Layers) {
        // The id is the number the file had in the order of export.
        lines << QStringLiteral("<LAYER type=\"featureclass\" name=") + q(l.Name) + QStringLiteral(" visible=\"true\" id=") +
                     q(QString::number(l.N)) + QLatin1Char('>');
        lines << QStringLiteral("<DATASET name=") + q(l.Name) + QStringLiteral(" type=") + q(l.Word) +
                     QStringLiteral(" workspace=\"shp_ws-0\" />");
        lines << QStringLiteral("<SIMPLERENDERER>");
        const QString width = q(QString::number(l.Style.stLineWidth));
        // The symbol element has to suit the geometry; polygons use both colours of the style.
        if (l.Word == QLatin1String("polygon")) {
            lines << QStringLiteral("<SIMPLEPOLYGONSYMBOL boundarytransparency=\"1.0\" filltransparency=\"1.0\"");
            lines << QStringLiteral(" fillcolor=") + colour(l.Style.stFillColor) + QStringLiteral(" boundarycolor=") +
                         colour(l.Style.stLineColor) + QStringLiteral(" boundarywidth=") + width +
                         QStringLiteral(" boundarycaptype=\"round\" />");
        } else if (l.Word == QLatin1String("point")) {
            // A marker is drawn in the fill colour, a line in the line colour.
            lines << QStringLiteral("<SIMPLEMARKERSYMBOL color=") + colour(l.Style.stFillColor) +
                         QStringLiteral(" width=") + width + QStringLiteral(" />");
        } else {
            lines << QStringLiteral("<SIMPLELINESYMBOL width=") + width + QStringLiteral(" color=") +
                         colour(l.Style.stLineColor) + QStringLiteral(" captype=\"round\" />");
        }
        lines << QStringLiteral("</SIMPLERENDERER>") << QStringLiteral("</LAYER>");
    }
    lines << QStringLiteral("</MAP>") << QStringLiteral("</CONFIG>") << QStringLiteral("</ARCXML>");
    QByteArray text;
    // Encoded as the XML heading declares, with Windows line ends.
    for (const QString &line : std::as_const(lines))
        text += line.toUtf8() + "\r\n";
    WriteBytes(MapFile::JoinPath(Folder, QStringLiteral("VEKExport.AXL")), text);
}

} // namespace MapFileShape
