/*
 * Turns the text of a drawing file into map objects: the lines up to the "Data" line are passed
 * over, then each line goes to a statement interpreter that pulls the further lines it needs
 * through a shared read position. A shape statement leaves its objects in a pending list, because
 * the Pen, Brush and Font lines that style them come after the shape. The next shape, or the end
 * of reading, validates the pending objects, completes them and puts the style back to its
 * defaults. The first usable coordinate settles the coordinate system for the whole file. A line
 * that cannot be handled ends its own statement, while other errors first complete the pending
 * objects and then travel on to the caller.
 */
#include "lib/ovmapbase/MapFileMapInfo.h"

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapFileShape.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovutil/AppRequests.h"
#include "platform/rtl/TextFiles.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace MapFileMapInfo {

namespace {

// A line that cannot be handled: it is abandoned and reading goes on with the next one.
struct ELineSkipped {};

// The file keeps red in the high byte, the map colour keeps it in the low one, so red and blue
// change places: 16711680 ($FF0000, red) becomes 255.
TMapColor ColourOfMif(qint64 Value)
{
    const int r = int(Value >> 16) & 255, g = int(Value >> 8) & 255, b = int(Value) & 255;
    return TMapColor(r | (g << 8) | (b << 16));
}

// MIF pen patterns by meaning: 1 none, 2 solid, any other a broken line.
std::uint8_t LineStyleOfPen(int Pattern)
{
    return Pattern == 1 ? 5 : Pattern == 2 ? 0 : 1;
}

// Any pattern without a case of its own, 2 included, becomes a solid fill, so an unfamiliar brush
// still shows its colour.
std::uint8_t FillStyleOfBrush(int Pattern)
{
    switch (Pattern) {
    case 1: return mfClear;
    case 3: return mfHorizontal;
    case 4: return mfVertical;
    case 5: return mfFDiagonal;
    case 6: return mfBDiagonal;
    case 7: return mfCross;
    case 8: return mfDiagCross;
    default: return mfSolid;
    }
}

// Two plain numbers separated by blanks or a comma, the common form of a point line; false for anything else,
// which then goes through the tokens and the runtime's conversion.
bool PlainPair(QStringView Line, double &X, double &Y)
{
    // The copy on the stack spares an allocation per point; a line of 96 characters or more takes
    // the slower token route instead.
    char buffer[96];
    const qsizetype n = Line.size();
    if (n >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = Line[i].unicode();
        // Narrowing to char would mangle such a character, so the line is left to the token route.
        if (c > 127)
            return false;
        buffer[i] = char(c);
    }
    const char *p = buffer, *end = buffer + n;
    const auto separators = [&] {
        while (p < end && (*p == ' ' || *p == '\t' || *p == ','))
            ++p;
    };
    for (double *value : {&X, &Y}) {
        separators();
        // from_chars ignores the regional settings and takes no leading plus sign; "+5 3" is
        // therefore refused here and read by way of the tokens.
        const auto [next, error] = std::from_chars(p, end, *value);
        if (error != std::errc() || next == p)
            return false;
        p = next;
    }
    // Text left after the second number refuses the pair: "1 2 3" goes to the tokens, which then
    // use the first two.
    separators();
    return p == end;
}

class TMifReader {
public:
    TMifReader(TMap *Map, TMapLayer *Layer, QStringList Lines) : FMap(Map), FLayer(Layer), FLines(std::move(Lines))
    {
        // A point as the decimal sign and no thousands separator, whatever the regional settings
        // of the machine.
        FDot = SysUtils::FormatSettings();
        FDot.DecimalSeparator = QLatin1Char('.');
        FDot.ThousandSeparator = QChar();
        InitStyle(FStyle);
    }
    void Run();

private:
    // Running out of lines in the middle of a shape abandons the statement; the points already
    // made stay in the pending object, which Finish then judges.
    QString NextLine()
    {
        if (FPos >= FLines.size())
            throw ELineSkipped{};
        return FLines.at(FPos++).trimmed();
    }
    double Number(const QString &Text) const { return SysUtils::StrToFloat(Text, FDot); }
    // A whole number of the statement (a width, a pattern, a colour); one outside the range abandons the line.
    qint64 Whole(const QString &Text, double Lowest, double Highest) const
    {
        const double v = Number(Text);
        // Written as a negated test so that a NaN is refused too. It must come before the cast,
        // which is undefined for a value outside the target type; a fraction is cut, 2.7 giving 2.
        if (!(v >= Lowest && v <= Highest))
            throw ELineSkipped{};
        return qint64(v);
    }
    int Count(const QString &Text) const { return int(Whole(Text, -2147483648.0, 2147483647.0)); }
    qint64 Colour(const QString &Text) const { return Whole(Text, 0, 16777215); }
    // A number of points or parts to come: each takes a line of its own, so no more than the lines left are read.
    int LinesAhead(const QString &Text) const
    {
        // A stated count of 5000 with 12 lines left gives 12 and a negative one gives 0, so the
        // file's number cannot make the loops run beyond the text.
        return int(std::clamp<qint64>(Count(Text), 0, FLines.size() - FPos));
    }
    // The next line's X and Y, converted into the map's system.
    void ReadPoint(double &X, double &Y)
    {
        const QString line = NextLine();
        double x = 0, y = 0;
        if (PlainPair(line, x, y)) {
            Convert(x, y, X, Y);
            return;
        }
        const QStringList t = StatementTokens(line);
        if (t.size() < 2)
            throw ELineSkipped{};
        Convert(Number(t.at(0)), Number(t.at(1)), X, Y);
    }
    void Convert(double X, double Y, double &X2, double &Y2);
    // The object starts with the style of the moment and joins the pending list, through which
    // later style statements still reach it.
    TMapObject *NewObject(int Type)
    {
        auto *object = new TMapObject(FLayer, Type);
        object->SetStyle(FStyle);
        object->SetFlags(object->Flags() | ofModified);
        FLayer->SetFlags(FLayer->Flags() | lfModified);
        FCurrent.push_back(object);
        return object;
    }
    // A bad point line leaves the loop by exception, the object keeping the points before it. The
    // remaining point lines then reach Statement, where a number matches no keyword and is
    // ignored.
    void AddPoints(TMapObject *Object, int N)
    {
        for (int i = 0; i < N; ++i) {
            double x = 0, y = 0;
            ReadPoint(x, y);
            TMapPoint::Create(Object, x, y, 0);
        }
    }
    void Finish();
    void Statement(const QString &Line);
    void Restyle()
    {
        for (TMapObject *object : FCurrent)
            object->SetStyle(FStyle);
    }

    TMap *FMap;
    TMapLayer *FLayer;
    QStringList FLines;
    qsizetype FPos = 0;
    TFormatSettings FDot;
    TMapObjectStyle FStyle;
    // The objects of the latest shape statement, still open to restyling; Finish empties the list.
    std::vector<TMapObject *> FCurrent;
    // Becomes true once a coordinate has settled FSystem and FZone, after which there is no
    // further question.
    bool FKnown = false;
    TMapCoordSystem FSystem = mcWGS84;
    double FZone = 0;
};

// The first X decides for the file: 151.2 means WGS 84 degrees, 334000 brings the question, and
// 500 fits neither and abandons its line. In that last case nothing is settled, so the next
// coordinate decides.
void TMifReader::Convert(double X, double Y, double &X2, double &Y2)
{
    if (!FKnown) {
        if (X > 150000) {
            const auto &ask = MapFileShape::MapShapeHooks().PickCoordSystem;
            TMapCoordSystem system = mcMGA94;
            double zone = 0;
            // A hook that is not set counts as a cancelled question.
            if (!ask || !ask(system, zone))
                Abort();
            FSystem = system;
            FZone = zone;
        } else if (X >= 180) {
            throw ELineSkipped{};
        } else {
            FSystem = mcWGS84;
        }
        FKnown = true;
    }
    // With equal systems the numbers pass through unchanged, without the rounding of a conversion.
    X2 = X;
    Y2 = Y;
    if (FSystem != FMap->CoordSystem) {
        double zone = 0;
        MapCoords::ConvertCoords(FSystem, X, Y, FZone, FMap->CoordSystem, X2, Y2, zone);
    }
}

// Called before each new shape and when reading ends, also by an error, so that no half-built
// object stays unchecked in the layer.
void TMifReader::Finish()
{
    for (TMapObject *object : FCurrent) {
        if (!object->Validate())
            delete object;
        else
            object->UpdateBounds();
    }
    // Some of the pointers may have been deleted just above, so the list must be emptied before
    // anything restyles it. Resetting the style keeps one shape's pen from colouring the next.
    FCurrent.clear();
    InitStyle(FStyle);
}

void TMifReader::Statement(const QString &Line)
{
    const QStringList t = StatementTokens(Line);
    if (t.isEmpty())
        return;
    const QString &key = t.at(0);
    if (key == QLatin1String("pen")) {
        // "Pen (1,2,0)" gives four tokens: the keyword, width, pattern and colour.
        if (t.size() != 4)
            return;
        // All the numbers are read before the style is touched, so a bad one leaves the style as
        // it was.
        const int width = Count(t.at(1)), pattern = Count(t.at(2));
        const qint64 colour = Colour(t.at(3));
        if (width > 0)
            FStyle.stLineWidth = std::uint16_t(width);
        FStyle.stLineStyle = LineStyleOfPen(pattern);
        FStyle.stLineColor = ColourOfMif(colour);
        Restyle();
        return;
    }
    if (key == QLatin1String("brush")) {
        if (t.size() != 4)
            return;
        const int pattern = Count(t.at(1));
        // The fourth token, the background colour, is not read.
        const qint64 colour = Colour(t.at(2));
        FStyle.stFillStyle = FillStyleOfBrush(pattern);
        FStyle.stFillColor = ColourOfMif(colour);
        Restyle();
        return;
    }
    if (key == QLatin1String("font")) {
        if (t.size() <= 4)
            return;
        const int style = Count(t.at(2));
        // A size of 12 becomes a height of 18. Sizes up to 6 end below 10 (6 gives 9) and get the
        // fixed height instead, as does a size of 0.
        const int height = int(Whole(t.at(3), -100000, 100000) * 1.5);
        const qint64 colour = Colour(t.at(4));
        FStyle.stFontStyle = std::uint8_t(((style & 1) ? fsBold : 0) | ((style & 2) ? fsItalic : 0) |
                                          ((style & 4) ? fsUnderline : 0));
        if (height < 10) {
            FStyle.stFontHeight = 12;
            FStyle.stFontUnits = fuFontFixed;
        } else {
            FStyle.stFontHeight = height;
            FStyle.stFontUnits = fuFontMetres;
        }
        FStyle.stFontColor = ColourOfMif(colour);
        Restyle();
        return;
    }
    static const QStringList objects{QStringLiteral("region"), QStringLiteral("line"),    QStringLiteral("point"),
                                     QStringLiteral("pline"),  QStringLiteral("rect"),    QStringLiteral("roundrect"),
                                     QStringLiteral("ellipse"), QStringLiteral("text")};
    // Returning before Finish matters: a keyword such as Smooth or Center may stand between the
    // points and the Pen, and must not close the shape that the Pen belongs to.
    if (!objects.contains(key))
        return;
    Finish();
    if (key == QLatin1String("region")) {
        const int polygons = t.size() > 1 ? LinesAhead(t.at(1)) : 0;
        for (int k = 0; k < polygons; ++k) {
            // Each polygon of a region becomes an object of its own; all of them stay pending
            // together, so one Pen or Brush styles them all.
            const int n = LinesAhead(NextLine());
            AddPoints(NewObject(1), n);
        }
    } else if (key == QLatin1String("point")) {
        if (t.size() != 3)
            return;
        double x = 0, y = 0;
        // Converted before the object is made, so a bad coordinate leaves no empty object behind.
        Convert(Number(t.at(1)), Number(t.at(2)), x, y);
        TMapPoint::Create(NewObject(3), x, y, 0);
    } else if (key == QLatin1String("pline")) {
        if (t.size() > 1 && t.at(1) == QLatin1String("multiple")) {
            const int sections = t.size() > 2 ? LinesAhead(t.at(2)) : 0;
            for (int k = 0; k < sections; ++k) {
                const int n = LinesAhead(NextLine());
                AddPoints(NewObject(2), n);
            }
        } else {
            int n = 0;
            if (t.size() == 1) {
                n = LinesAhead(NextLine());
            } else {
                bool ok = false;
                // This count is not cut to the lines left; if it is too large, NextLine ends the
                // loop at the end of the text.
                n = t.at(1).toInt(&ok);
                if (!ok)
                    n = 0;
            }
            AddPoints(NewObject(2), n);
        }
    } else if (key == QLatin1String("text")) {
        // The text is cut from the raw line because the tokens are in lower case.
        const QString textLine = t.size() == 1 ? NextLine() : Line;
        const qsizetype open = textLine.indexOf(QLatin1Char('"'));
        if (open < 0)
            return;
        const qsizetype close = textLine.indexOf(QLatin1Char('"'), open + 1);
        // Without a closing quote the text runs to the end of the line.
        const QString text = textLine.mid(open + 1, close < 0 ? -1 : close - open - 1);
        const QStringList n = StatementTokens(NextLine());
        if (n.size() < 4)
            throw ELineSkipped{};
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Convert(Number(n.at(0)), Number(n.at(1)), x1, y1);
        Convert(Number(n.at(2)), Number(n.at(3)), x2, y2);
        // The box line has been consumed by now even for an empty text. The anchor is the first
        // corner raised by the height of the box: Y of 10 and 14 gives 14.
        if (!text.isEmpty())
            TMapPointText::Create(NewObject(6), x1, y1 + std::abs(y1 - y2), 0, text);
    } else {
        // Line, Rect, Roundrect and Ellipse: two points.
        if (t.size() != 5)
            return;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        Convert(Number(t.at(1)), Number(t.at(2)), x1, y1);
        Convert(Number(t.at(3)), Number(t.at(4)), x2, y2);
        const int type = key == QLatin1String("line") ? 2 : key == QLatin1String("ellipse") ? 4 : 11;
        TMapObject *object = NewObject(type);
        TMapPoint::Create(object, x1, y1, 0);
        TMapPoint::Create(object, x2, y2, 0);
    }
}

void TMifReader::Run()
{
    bool data = false;
    // The word is looked for in the first four characters of the untrimmed line, in any case.
    while (FPos < FLines.size() && !data)
        data = FLines.at(FPos++).left(4).compare(QLatin1String("data"), Qt::CaseInsensitive) == 0;
    if (!data)
        throw Exception(QStringLiteral("No data found in file"));
    try {
        // Statement moves the same position forward, so the loop continues after the lines a shape
        // has used up.
        while (FPos < FLines.size()) {
            const QString line = FLines.at(FPos++).trimmed();
            try {
                Statement(line);
            } catch (const ELineSkipped &) {
            } catch (const EConvertError &) {
            }
        }
    } catch (...) {
        // Reached by a cancelled question among others: the pending objects are completed before
        // the exception goes on.
        Finish();
        throw;
    }
    Finish();
}

} // namespace

// Font ("Arial Narrow",1,0,255) gives font, arial narrow, 1, 0 and 255: blanks, commas and
// brackets inside quotes belong to the token, so the positions of the later values hold.
QStringList StatementTokens(const QString &Line)
{
    QStringList tokens;
    QString token;
    bool quoted = false;
    const auto flush = [&] {
        if (!token.isEmpty())
            tokens << token;
        token.clear();
    };
    for (const QChar c : Line) {
        if (c == QLatin1Char('"')) {
            if (quoted)
                flush();
            quoted = !quoted;
        } else if (quoted) {
            token += c.toLower();
        } else if (c == QLatin1Char('(') || c == QLatin1Char(')')) {
            continue;
        } else if (c == QLatin1Char(',') || c.isSpace()) {
            flush();
        } else {
            token += c.toLower();
        }
    }
    flush();
    return tokens;
}

void DoMapInfoImport(TMap *Map, TMapLayer *Layer, const QString &FileName)
{
    if (!Map)
        return;
    // Both guards come before the first step that can fail, so their destructors undo them on
    // every way out.
    TMapWaitCursor wait;
    TFastAdd fast;
    QStringList lines;
    try {
        lines = TextFiles::SplitLines(TextFiles::ReadAllText(FileName));
    } catch (const EInOutError &e) {
        AppHooks::ShowMessage(QStringLiteral("File error .. ") + e.Message());
        return;
    }
    TMifReader reader(Map, Layer, std::move(lines));
    reader.Run();
}

} // namespace MapFileMapInfo
