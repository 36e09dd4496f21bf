/*
 * Reads a text DXF drawing into map layers and objects, and writes map layers out as one. On
 * import the whole file is held in memory; a pass takes it as pairs of a group code line and a
 * value line, gathers the pairs of one entity, and turns them into an object when the next entity
 * begins. A first pass reads the entities, and a second adds the blocks if the group has no layers
 * after the first. On export the text is built up in memory in the order header, tables, blocks,
 * entities, and is written to the file in one go. Both directions use the same colour table and
 * the same shift of a text by its height.
 */
#include "lib/ovmapbase/MapFileDXF.h"

#include "lib/ovmapbase/Double1d.h"
#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapFile.h"
#include "lib/ovmapbase/MapFontFill.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/TextFiles.h"
#include "platform/rtl/Win1252.h"

#include <QFile>
#include <QHash>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace MapFileDXF {

// The position is the DXF colour index and the low byte is red, so index 1 is red and index 5
// blue.
const TMapColor DXFColours[13] = {0x000000, 0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000, 0x800080,
                                  0x000000, 0x008080, 0xFF00FF, 0x808000, 0x808080, 0x808080};

const QString BinaryDXFText = QStringLiteral("Binary DXF files are not supported");

// An index outside 0 to 11, negative ones included, becomes light grey.
TMapColor ColourOfIndex(int Index)
{
    return Index >= 0 && Index <= 11 ? DXFColours[Index] : TMapColor(0xC0C0C0);
}

// The distance is the sum of the differences in the three channels. 0x0010F0 is 15 + 16 = 31 away
// from index 1, closer than to any other entry. On equal distances the lower index stays, so black
// gives 0 and not 7, and 0x808080 gives 11 and not 12.
int NearestColourIndex(TMapColor Colour)
{
    const auto channel = [](TMapColor C, int Shift) { return (int(C) >> Shift) & 255; };
    int best = 0, bestDistance = 1 << 30;
    for (int i = 0; i < 13; ++i) {
        int distance = 0;
        for (const int shift : {0, 8, 16})
            distance += std::abs(channel(Colour, shift) - channel(DXFColours[i], shift));
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

namespace {

// One coordinate list of an entity: paged, room for 50 values at first and 20 more each time it is full.
class TValueList {
public:
    void Add(double Value)
    {
        if (FCount >= FArray.Size())
            FArray.Redim(FArray.Size() + 20);
        FArray.SetItem(FCount++, Value);
    }
    double At(int I) { return FArray.GetItem(I); }
    int Count() const { return FCount; }
    // Only the count goes back to zero; the room stays, so the next entity fills it again without
    // growing the array.
    void Clear() { FCount = 0; }

private:
    TDouble1DArray FArray{50};
    int FCount = 0;
};

// What has been read of the current entity. X and Y are filled separately and belong together by
// position. Groups keeps the first value of each remaining code, and LayerBytes is the layer name
// as it stands in the file, kept for comparing without decoding.
struct TDXFParam {
    QString Type;
    QString Layer;
    QByteArray LayerBytes;
    bool Continuous = false;
    TValueList X, Y;
    QHash<int, QString> Groups;
    void Clear()
    {
        Type.clear();
        Layer.clear();
        LayerBytes.clear();
        Continuous = false;
        X.Clear();
        Y.Clear();
        Groups.clear();
    }
};

// The map's object type for an entity: 1 for an area, 2 for an open line, 3 for a point, 6 for a
// text. FinishEntity drops an entity that gives 0 and turns a closed line from 2 into 1.
int ObjectTypeOf(const QString &Entity)
{
    if (Entity == QLatin1String("LINE"))
        return 2;
    if (Entity == QLatin1String("POINT"))
        return 3;
    if (Entity == QLatin1String("POLYLINE") || Entity == QLatin1String("LWPOLYLINE"))
        return 2;
    if (Entity == QLatin1String("REGION") || Entity == QLatin1String("SHAPE"))
        return 1;
    if (Entity == QLatin1String("TEXT"))
        return 6;
    return 0;
}

// Shared by both passes, unlike the members of TDXFPass, which start afresh with each pass.
struct TImportState {
    TMapLayerGroup *Group = nullptr;
    std::function<void(TMapLayer *)> ShowLayer;
    // Entities checked for the coordinate question over the whole import.
    int Checked = 0;
};

// The lines of the drawing in memory, ended by CR LF, LF or CR; a final line end adds no empty line.
class TLineCursor {
public:
    // The bytes are referred to, not copied, and the lines handed out point into them, so they
    // must outlive the cursor and its lines.
    explicit TLineCursor(const QByteArray &Bytes) : FBytes(Bytes) {}
    bool Next(QByteArrayView &Line)
    {
        const qsizetype size = FBytes.size();
        if (FPos >= size)
            return false;
        const char *d = FBytes.constData();
        const qsizetype start = FPos;
        while (FPos < size && d[FPos] != '\n' && d[FPos] != '\r')
            ++FPos;
        Line = QByteArrayView(d + start, FPos - start);
        // CR LF is stepped over as one line end; taken as two it would put an empty line after
        // each line and upset the pairing of codes and values.
        if (FPos < size)
            FPos += d[FPos] == '\r' && FPos + 1 < size && d[FPos + 1] == '\n' ? 2 : 1;
        ++FLine;
        return true;
    }
    int LineNo() const { return FLine; }

private:
    const QByteArray &FBytes;
    qsizetype FPos = 0;
    int FLine = 0;
};

QByteArrayView Trimmed(QByteArrayView V)
{
    qsizetype a = 0, b = V.size();
    while (a < b && (V[a] == ' ' || V[a] == '\t'))
        ++a;
    while (b > a && (V[b - 1] == ' ' || V[b - 1] == '\t'))
        --b;
    return V.sliced(a, b - a);
}

// One reading of the drawing. Run finds the sections, ReadSection gathers an entity in FEntity,
// and FinishEntity makes the object and empties FEntity. Once the user has named a coordinate
// system, FConvert, FSystem and FZone hold for the rest of the pass.
class TDXFPass {
public:
    TDXFPass(TImportState &State, const QByteArray &Bytes, bool Blocks)
        : FState(State), FLines(Bytes), FBlocks(Blocks)
    {
        // A drawing writes its numbers with a point, whatever the user's own settings are.
        FDot = SysUtils::FormatSettings();
        FDot.DecimalSeparator = QLatin1Char('.');
        FDot.ThousandSeparator = QChar();
    }
    void Run();

private:
    // Raw points into the drawing's bytes. Float is set for codes 10 to 99; for other codes it may
    // still hold an earlier number, as the callers use one pair again and again.
    struct TPair {
        int Code = 0;
        QByteArrayView Raw;
        double Float = 0;
        // Code 1 carries the wording of a text, where blanks at the ends count; other values are
        // trimmed.
        QString Value() const { return Win1252::Decode(Code == 1 ? Raw.toByteArray() : Trimmed(Raw).toByteArray()); }
        bool Is(const char *Text) const { return Trimmed(Raw) == QByteArrayView(Text); }
    };
    bool NextPair(TPair &Pair);
    void ReadSection();
    void FinishEntity();
    TMapLayer *LayerFor(const QString &Name);

    TImportState &FState;
    TLineCursor FLines;
    bool FBlocks;
    TFormatSettings FDot;
    TDXFParam FEntity;
    QHash<QString, TMapLayer *> FLayers;
    bool FConvert = false;
    TMapCoordSystem FSystem = mcWGS84;
    double FZone = 0;
};

bool TDXFPass::NextPair(TPair &Pair)
{
    QByteArrayView line;
    for (;;) {
        if (!FLines.Next(line))
            return false;
        const QByteArrayView code = Trimmed(line);
        int value = 0;
        const auto [end, error] = std::from_chars(code.data(), code.data() + code.size(), value);
        // The whole line has to be a number. A line that is not is reported and dropped alone, and
        // the next line is tried as a code, so the reading can find its way back into step.
        if (error != std::errc() || end != code.data() + code.size() || code.isEmpty()) {
            AppHooks::ShowMessage(QStringLiteral("Non-numeric where group code expected") + QStringLiteral(" at line ") +
                                  QString::number(FLines.LineNo()));
            continue;
        }
        // A code on the last line has no value, and the drawing ends there.
        if (!FLines.Next(line))
            return false;
        Pair.Code = value;
        Pair.Raw = line;
        try {
            if (value >= 10 && value <= 59) {
                const QByteArrayView v = Trimmed(line);
                const auto [e, err] = std::from_chars(v.data(), v.data() + v.size(), Pair.Float);
                // Anything from_chars does not take whole goes through the runtime's conversion and its message.
                if (err != std::errc() || e != v.data() + v.size() || v.isEmpty())
                    Pair.Float = SysUtils::StrToFloat(Pair.Value(), FDot);
            } else if (value >= 60 && value <= 99) {
                Pair.Float = SysUtils::StrToInt(Pair.Value());
            }
        } catch (const EConvertError &e) {
            AppHooks::ShowMessage(e.Message() + QStringLiteral(" at line ") + QString::number(FLines.LineNo()));
            // Both lines of the pair are used up, so the reading stays in step. If the lost value
            // was a coordinate, X and Y no longer have the same count and FinishEntity drops the
            // entity.
            continue;
        }
        return true;
    }
}

void TDXFPass::Run()
{
    TPair pair;
    while (NextPair(pair)) {
        if (pair.Code != 0)
            continue;
        if (pair.Is("EOF"))
            break;
        if (!pair.Is("SECTION") || !NextPair(pair))
            continue;
        // The pair after SECTION holds the section's name. Blocks are read just like entities, but
        // only in a pass made for them.
        if (pair.Is("ENTITIES") || (FBlocks && pair.Is("BLOCKS"))) {
            ReadSection();
            continue;
        }
        // The code is tested as well, because the same word may also be the value of another code.
        while (NextPair(pair) && !(pair.Code == 0 && pair.Is("ENDSEC"))) {
        }
    }
    // For a drawing that stops inside a section. After a proper ENDSEC the entity is already empty
    // and this does nothing.
    FinishEntity();
}

void TDXFPass::ReadSection()
{
    TPair pair;
    while (NextPair(pair)) {
        const int code = pair.Code;
        if (code == 0) {
            // A vertex belongs to the polyline before it, so its coordinates are added to that
            // entity. SEQEND then finishes the polyline and itself starts an entity of no known
            // type, which is dropped.
            if (pair.Is("VERTEX"))
                continue;
            FinishEntity();
            if (pair.Is("ENDSEC"))
                return;
            FEntity.Type = pair.Value();
        } else if (code >= 10 && code <= 18) {
            // Codes 10 to 18 are X values and 20 to 29 Y values, in the order they come. A LINE
            // with 10 = 5, 20 = 7, 11 = 9 and 21 = 8 gives the points (5, 7) and (9, 8).
            FEntity.X.Add(pair.Float);
        } else if (code >= 20 && code <= 29) {
            FEntity.Y.Add(pair.Float);
        } else if (code == 8) {
            // A vertex names its polyline's layer again.
            if (FEntity.LayerBytes != Trimmed(pair.Raw)) {
                FEntity.LayerBytes = Trimmed(pair.Raw).toByteArray();
                FEntity.Layer = pair.Value();
            }
        } else if (code == 6) {
            FEntity.Continuous = pair.Is("CONTINUOUS");
        } else if (!FEntity.Groups.contains(code)) {
            // The first value wins. A polyline's own flags in code 70 come before those of its
            // vertices, which must not replace them.
            FEntity.Groups.insert(code, pair.Value());
        }
    }
}

// GetUniqueLayerName may give a new layer another name than the drawing's, so FLayers remembers it
// under the drawing's name; without that a later entity could miss it and get one more layer. The
// list ends with its pass, before empty layers are deleted.
TMapLayer *TDXFPass::LayerFor(const QString &Name)
{
    if (TMapLayer *layer = FLayers.value(Name))
        return layer;
    TMapLayer *layer = FState.Group->FindLayer(Name);
    if (!layer) {
        layer = FState.Group->Map()->CreateLayer(FState.Group, GetUniqueLayerName(Name));
        FLayers.insert(Name, layer);
        if (FState.ShowLayer)
            FState.ShowLayer(layer);
    }
    return layer;
}

void TDXFPass::FinishEntity()
{
    // Empties the entity on each way out, the early returns and the Abort included, so nothing is
    // carried into the next one.
    struct TClear {
        TDXFParam &E;
        ~TClear() { E.Clear(); }
    } clear{FEntity};
    TDXFParam &e = FEntity;
    int type = ObjectTypeOf(e.Type);
    // Nothing is created before these tests, so a dropped entity leaves no layer behind.
    if (e.X.Count() == 0 || e.X.Count() != e.Y.Count() || type == 0 || e.Layer.isEmpty())
        return;
    int first = 0;
    // The placeholder point of a polyline's header.
    if (e.X.Count() >= 2 && std::fabs(e.X.At(0)) < 0.0001 && std::fabs(e.X.At(1)) > 2)
        first = 1;
    const int count = e.X.Count() - first;
    if (count <= 0)
        return;
    // Only the first four usable entities of the import are looked at, until one leads to the
    // question. A value above 360 cannot be degrees: 150.1 and -33.2 pass without a question,
    // while 334000 and 6250000 bring it up.
    if (!FConvert && FState.Checked < 4) {
        ++FState.Checked;
        bool metric = false;
        for (int i = first; i < e.X.Count() && !metric; ++i)
            metric = e.X.At(i) > 360 || e.Y.At(i) > 360;
        if (metric) {
            const auto &ask = MapFileShape::MapShapeHooks().PickCoordSystem;
            TMapCoordSystem system = mcMGA94;
            double zone = 0;
            MapGlobal::PopCursorWait();
            const bool answered = ask && ask(system, zone);
            // The wait cursor returns before the answer is tested, so pushes and pops stay even
            // when the import is aborted. No handler for the question counts as no answer.
            MapGlobal::PushCursorWait();
            if (!answered)
                Abort();
            FConvert = true;
            FSystem = system;
            FZone = zone;
        }
    }
    TMapLayer *layer = LayerFor(e.Layer);
    // Bit 1 of the flags marks a closed polyline, so 129 is closed and 128 is open. Without the
    // code the flags read as 0.
    const int flags = e.Groups.value(70).toInt();
    if (type == 2 && (flags & 1))
        type = 1;
    layer->SetFlags(layer->Flags() | lfModified);
    auto *object = new TMapObject(layer, type);
    object->SetFlags(object->Flags() | ofModified);
    TMapObjectStyle style = object->Style();
    style.stLineColor = ColourOfIndex(e.Groups.contains(62) ? e.Groups.value(62).toInt() : 0);
    if (type == 1)
        style.stFillStyle = mfClear;
    double height = 0;
    if (type == 6) {
        const double h = SysUtils::StrToFloatDef(e.Groups.value(40), 0);
        // Not a number reads as no height; a height past what the style holds as the largest it holds.
        if (!(h >= 0.1)) {
            style.stFontUnits = fuFontKilometres;
        } else {
            style.stFontUnits = fuFontMetres;
            style.stFontHeight = int(std::min(h, 2147483647.0));
            // The whole number just stored is used for the shift too, so the text moves by the
            // height it will have: 40.7 gives 40.
            height = style.stFontHeight;
        }
    }
    object->SetStyle(style);
    const TMapCoordSystem target = FState.Group->Map()->CoordSystem;
    // The height is added before the conversion because it is in metres, like the drawing's
    // coordinates. It is 0 except for a text. Without a conversion the values are taken as they
    // stand.
    const auto point = [&](int I, double &X, double &Y) {
        X = e.X.At(I);
        Y = e.Y.At(I);
        if (!FConvert)
            return;
        double zone = 0;
        MapCoords::ConvertCoords(FSystem, X, Y + height, FZone, target, X, Y, zone);
    };
    if (type == 6) {
        double x = 0, y = 0;
        point(first, x, y);
        // A text is placed by its first point; further ones are ignored.
        TMapPointText::Create(object, x, y, 0, e.Groups.value(1));
    } else {
        for (int i = first; i < e.X.Count(); ++i) {
            double x = 0, y = 0;
            point(i, x, y);
            TMapPoint::Create(object, x, y, 0);
        }
    }
    // The points have to be in place before the check. A layer whose object is deleted here may be
    // left empty, and DoDXFImport removes it after the pass.
    if (!object->Validate())
        delete object;
    else
        object->UpdateBounds();
}

} // namespace

void DoDXFImport(TMapLayerGroup *Group, const QString &FileName, const std::function<void(TMapLayer *)> &ShowLayer)
{
    {
        TTextFile probe;
        MapFile::OpenTextFile(probe, FileName, TFileMode::fmRead);
        probe.Close();
    }
    QFile file(FileName);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // The mark stands at the very start of a binary drawing. The test comes before any pass, so
    // the group is untouched.
    if (bytes.startsWith("AutoCAD Binary DXF")) {
        AppHooks::ShowMessage(BinaryDXFText);
        return;
    }
    TImportState state;
    state.Group = Group;
    state.ShowLayer = ShowLayer;
    // The second pass runs only when the group has no layers after the first, as with a drawing
    // whose shapes are all in blocks.
    for (int pass = 1; pass <= 2; ++pass) {
        {
            TMapWaitCursor wait;
            TFastAdd fast;
            TDXFPass(state, bytes, pass == 2).Run();
        }
        Group->UpdateBounds();
        // Collected first, because deleting a layer while walking through the group's list would
        // change the list being walked.
        QList<TMapLayer *> empty;
        for (TMapLayer *layer : Group->Layers())
            if (layer->Objects().Count() == 0)
                empty << layer;
        for (TMapLayer *layer : std::as_const(empty))
            layer->Delete();
        if (Group->Layers().Count() > 0)
            return;
    }
}

// ---- Export ----------------------------------------------------------------------------------------------------

namespace {

// Builds the drawing's text in FText. It refers to the export settings without copying them, so
// they must outlive it.
class TDXFWriter {
public:
    explicit TDXFWriter(const TDXFExport &E) : FE(E) {}
    // The code and the value each take a line: code 8 with Roads becomes "  8", CR LF, "Roads", CR
    // LF. Everything written goes through here, which keeps the pairs whole.
    void Pair(int Code, const QString &Value)
    {
        FText += QStringLiteral("  ") + QString::number(Code) + QStringLiteral("\r\n") + Value + QStringLiteral("\r\n");
    }
    void Pair(int Code, const char *Value) { Pair(Code, QString::fromLatin1(Value)); }
    void Int(int Code, int Value) { Pair(Code, QString::number(Value)); }
    // Nine decimals of a degree are about a tenth of a millimetre on the ground.
    void Coord(int Code, double Value) { Pair(Code, QString::asprintf("%.9f", Value)); }
    void Point(double X, double Y)
    {
        double x = 0, y = 0, zone = 0;
        MapCoords::ConvertCoords(FE.From, X, Y, 0, FE.Target, x, y, zone);
        Coord(10, x);
        Coord(20, y);
    }
    // The points are in the map's system, and Point converts each one. The flag in code 70 is left
    // out for an open line, which the import reads as open.
    void Polyline(const QString &Layer, bool Closed, int Colour, const std::vector<std::pair<double, double>> &P)
    {
        Pair(0, "POLYLINE");
        Pair(8, Layer);
        Pair(6, "CONTINUOUS");
        if (Closed)
            Int(70, 1);
        Int(75, 0);
        Int(62, Colour);
        for (const auto &[x, y] : P) {
            Pair(0, "VERTEX");
            Pair(8, Layer);
            Point(x, y);
        }
        Pair(0, "SEQEND");
    }
    // True when the object made an entity.
    bool Object(TMapObject *Object, const QString &Layer);

    const TDXFExport &FE;
    QString FText;
};

bool TDXFWriter::Object(TMapObject *Object, const QString &Layer)
{
    const TMapObjectStyle &style = Object->Style();
    switch (Object->ObjectType) {
    case 1: case 2: case 11: {
        const int colour = NearestColourIndex(Object->ObjectType == 2 && style.stFillStyle != mfSolid
                                                  ? style.stLineColor
                                                  : style.stFillColor);
        const bool closed = Object->ObjectType != 2;
        if (Object->ObjectType == 11) {
            if (Object->PointCount() < 2)
                return false;
            const double x1 = Object->Point(0)->GetX(), y1 = Object->Point(0)->GetY();
            const double x2 = Object->Point(1)->GetX(), y2 = Object->Point(1)->GetY();
            // The two stored points are opposite corners: (1, 2) and (5, 4) give (1, 2), (5, 2),
            // (5, 4), (1, 4). The corners are formed before the conversion, so each is converted
            // by itself and the sides need not stay parallel to the axes.
            Polyline(Layer, closed, colour, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
            return true;
        }
        // One polyline for each part.
        std::vector<std::pair<double, double>> part;
        for (const TMapPoint *p : Object->Points()) {
            // A flagged point begins the next part. The test for an empty part keeps a flag on the
            // very first point from writing a polyline without vertices.
            if ((p->Flags() & pfBreak) && !part.empty()) {
                Polyline(Layer, closed, colour, part);
                part.clear();
            }
            part.emplace_back(p->GetX(), p->GetY());
        }
        if (!part.empty())
            Polyline(Layer, closed, colour, part);
        // Counts as one object, however many polylines it took.
        return true;
    }
    case 3:
        Pair(0, "POINT");
        Pair(8, Layer);
        Point(Object->Point(0)->GetX(), Object->Point(0)->GetY());
        Int(62, NearestColourIndex(style.stFillColor));
        return true;
    case 4: {
        if (Object->PointCount() < 2)
            return false;
        // The two points are opposite corners of the square around the circle. They are converted
        // first, so centre and radius are in the target's units: x from 100 to 140 gives centre
        // 120 and radius 20.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, zone = 0;
        MapCoords::ConvertCoords(FE.From, Object->Point(0)->GetX(), Object->Point(0)->GetY(), 0, FE.Target, x1, y1,
                                 zone);
        MapCoords::ConvertCoords(FE.From, Object->Point(1)->GetX(), Object->Point(1)->GetY(), 0, FE.Target, x2, y2,
                                 zone);
        Pair(0, "CIRCLE");
        Pair(8, Layer);
        Coord(10, (x1 + x2) / 2);
        Coord(20, (y1 + y2) / 2);
        Coord(40, std::fabs(x2 - x1) / 2);
        Int(62, NearestColourIndex(style.stFillColor));
        return true;
    }
    case 5: case 6: {
        const double h = GetFontHeight(style, FE.Target);
        double x = 0, y = 0, zone = 0;
        MapCoords::ConvertCoords(FE.From, Object->Point(0)->GetX(), Object->Point(0)->GetY(), 0, FE.Target, x, y, zone);
        Pair(0, "TEXT");
        Pair(8, Layer);
        Pair(1, Object->ObjectType == 5 ? QStringLiteral("*") : Object->GetText());
        Pair(40, QString::number(h, 'g', 15));
        Coord(10, x);
        // The opposite of the shift on import: the map holds the top of the text and the drawing
        // its base.
        Coord(20, y - h);
        Int(62, NearestColourIndex(style.stFontColor));
        return true;
    }
    default:
        return false;
    }
}

// TDXFWriter::Object reads the first point of points and texts without a test of its own, so the
// test for points has to come before it.
bool Exportable(const TMapObject *Object)
{
    return Object->PointCount() > 0 && (Object->Flags() & ofInMemory) &&
           (Object->GetEditCaps() & ecCanExport);
}

} // namespace

int WriteDXF(const QString &FileName, const TDXFExport &Export)
{
    TMapWaitCursor wait;
    TTextFile f;
    MapFile::OpenTextFile(f, FileName, TFileMode::fmWrite);
    TDXFWriter w(Export);
    // A layer is listed once, and only if it has an object that may be exported, so the table
    // holds no layers without a use.
    QList<TMapLayer *> layers;
    for (TMapLayer *layer : Export.Layers)
        for (TMapObject *object : layer->Objects())
            if (object->GetEditCaps() & ecCanExport) {
                layers << layer;
                break;
            }
    const TMapRect &v = Export.Filter.Visible;
    w.Pair(0, "SECTION");
    w.Pair(2, "HEADER");
    w.Pair(9, "$ACADVER");
    // The format of release 12, which has no LWPOLYLINE; lines are therefore written as POLYLINE
    // with VERTEX entities.
    w.Pair(1, "AC1009");
    // Extents and limits are both the visible rectangle: its south-west corner for the minimum,
    // its north-east corner for the maximum, each converted to the target system.
    for (const char *name : {"$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX"}) {
        const bool min = QByteArray(name).endsWith("MIN");
        w.Pair(9, name);
        w.Point(min ? v.West : v.East, min ? v.South : v.North);
    }
    w.Pair(9, "$INSBASE");
    w.Int(10, 0);
    w.Int(20, 0);
    w.Int(30, 0);
    w.Pair(9, "$ORTHOMODE");
    w.Int(70, 0);
    w.Pair(9, "$FILLMODE");
    w.Int(70, 1);
    w.Pair(9, "$TEXTSTYLE");
    w.Pair(7, "STANDARD");
    w.Pair(9, "$DIMTXT");
    w.Int(40, 1800);
    w.Pair(9, "$LUNITS");
    w.Int(70, 2);
    w.Pair(0, "ENDSEC");
    w.Pair(0, "SECTION");
    w.Pair(2, "TABLES");
    w.Pair(0, "TABLE");
    w.Pair(2, "LTYPE");
    w.Int(70, 1);
    // The polylines name this line type in code 6, so it has to be defined in the tables.
    w.Pair(0, "LTYPE");
    w.Pair(2, "CONTINUOUS");
    w.Int(70, 0);
    w.Pair(3, "Solid Line");
    w.Int(72, 65);
    w.Int(73, 0);
    w.Int(40, 0);
    w.Pair(0, "ENDTAB");
    w.Pair(0, "TABLE");
    w.Pair(2, "LAYER");
    w.Int(70, Export.VisibleLayerCount);
    for (TMapLayer *layer : std::as_const(layers)) {
        w.Pair(0, "LAYER");
        // The entities name their layer by the same description in code 8, so the two must stay
        // the same.
        w.Pair(2, layer->Description());
        w.Int(70, 0);
        w.Int(62, 3);
    }
    w.Pair(0, "ENDTAB");
    w.Pair(0, "ENDSEC");
    w.Pair(0, "SECTION");
    w.Pair(2, "BLOCKS");
    w.Pair(0, "ENDSEC");
    w.Pair(0, "SECTION");
    w.Pair(2, "ENTITIES");
    // Object stands last in the condition because it writes: an object that fails an earlier test
    // leaves no text and is not counted.
    int written = 0;
    for (TMapLayer *layer : std::as_const(layers))
        for (TMapObject *object : layer->Objects())
            if (Exportable(object) && MapFileShape::PassesFilter(object, Export.Filter) &&
                w.Object(object, layer->Description()))
                ++written;
    w.Pair(0, "ENDSEC");
    w.Pair(0, "EOF");
    // The file has been open since the start but receives its text only here, so an exception on
    // the way leaves no half-written drawing.
    f.Write(w.FText);
    f.Close();
    return written;
}

} // namespace MapFileDXF
