/*
 * Writes map layers to a text file of named, brace-enclosed sections with key=value lines, and
 * reads such a file back into a layer group. WriteVDX filters layers and objects and passes each
 * chosen object to WriteObject, which prints through TWriter. ReadVDX sorts the lines into section
 * names, braces and keys and drives TReader, which creates a layer or object as its section goes
 * by and completes it at the closing brace. Both sides depend on the nesting LayerGroup, Layer,
 * Object, Points and on the order of keys inside an object, so a change to one has to be matched
 * in the other.
 */
#include "lib/ovmapbase/MapFileVDX.h"

#include "lib/ovmapbase/MapCoords.h"
#include "lib/ovmapbase/MapGlobal.h"
#include "lib/ovutil/AppRequests.h"
#include "lib/ovutil/ovFileUtils.h"

#include <QFileInfo>

#include <memory>

namespace MapFileVDX {

namespace {

const QString Corrupted = QStringLiteral("File is corrupted or truncated! - Aborting import");

// Nine decimals with "." whatever the locale.
QString Fixed9(double V) { return QString::number(V, 'f', 9); }

// Prints indented lines, two blanks for each open section. It has no destructor that closes the
// file: Finish must be called on every way out.
class TWriter {
public:
    explicit TWriter(const QString &FileName) { ovFileUtils::OpenTextFile(FFile, FileName, TFileMode::fmWrite); }
    void Line(const QString &Text) { FFile.WriteLine(QString(2 * FDepth, QLatin1Char(' ')) + Text); }
    void Key(const QString &Name, const QString &Value) { Line(Name + QLatin1Char('=') + Value); }
    void Key(const QString &Name, long long Value) { Key(Name, QString::number(Value)); }
    // Left out when 0.
    void NonZeroKey(const QString &Name, long long Value)
    {
        if (Value != 0)
            Key(Name, Value);
    }
    // Writes the name and the brace on lines of their own, as ReadVDX recognises a brace by its
    // being the whole line.
    void Open(const QString &Name)
    {
        FFile.WriteLine();
        Line(Name);
        Line(QStringLiteral("{"));
        ++FDepth;
    }
    void Close()
    {
        // Lowered first, so the closing brace lines up with its opening one.
        --FDepth;
        Line(QStringLiteral("}"));
    }
    void Finish() { ovFileUtils::CloseTextFile(FFile); }

private:
    TTextFile FFile;
    int FDepth = 0;
};

// Type 8 objects, which can carry a linked image, are also exported without the edit right,
// provided that no database is in use.
bool Exportable(const TMapObject *Object)
{
    return (Object->GetEditCaps() & ecCanExport) || (Object->ObjectType == 8 && !TMapManager::Instance()->UseDatabase);
}

// The order of keys matters to TReader::Key: Type creates the object and must come first, ID has
// to precede Old_ID, and Label must be known before the points are read.
void WriteObject(TWriter &W, TMapObject *Object)
{
    TMapManager *m = TMapManager::Instance();
    const TMapObjectStyle &s = Object->Style();
    W.Open(QStringLiteral("Object"));
    W.Key(QStringLiteral("Type"), ObjectTypeToStr(Object->ObjectType));
    if (!m->UseDatabase)
        W.Key(QStringLiteral("ID"), Object->GetID());
    W.NonZeroKey(QStringLiteral("Tag"), Object->Tag);
    // One part more than there are break points: breaks at two points give Parts=3. The reader
    // takes no notice of this key and rebuilds the parts from the Break lines.
    int parts = 1;
    for (const TMapPoint *p : Object->Points())
        if (p->Flags() & pfBreak)
            ++parts;
    W.Key(QStringLiteral("Parts"), parts);
    if (Object->ObjectType == 6) {
        // The quotes keep blanks at either end of the text, since the reader trims the value
        // before it removes them.
        W.Key(QStringLiteral("Label"), QLatin1Char('"') + Object->GetText() + QLatin1Char('"'));
        W.Key(QStringLiteral("Old_ID"), Object->GetID());
    } else if (Object->ObjectType == 3 && Object->ExtraID > 0) {
        W.Key(QStringLiteral("Old_ID"), Object->GetID());
    }
    // Ties a point to its label across the import, where IDs may change. A point with
    // Attached_Object=40 is matched to the label that carries Old_ID=40.
    if ((Object->ObjectType == 6 || Object->ObjectType == 3) && Object->ExtraID > 0)
        W.Key(QStringLiteral("Attached_Object"), Object->ExtraID);
    if (Object->ObjectType == 8 && Object->LinkedImage())
        W.Key(QStringLiteral("FilePath"), Object->LinkedImage()->ImagePath);
    W.NonZeroKey(QStringLiteral("LineColor"), s.stLineColor);
    W.NonZeroKey(QStringLiteral("LineWidth"), s.stLineWidth);
    W.NonZeroKey(QStringLiteral("LineStyle"), s.stLineStyle);
    // Written even when 0, unlike the line keys above.
    W.Key(QStringLiteral("FillColor"), s.stFillColor);
    W.Key(QStringLiteral("FillStyle"), s.stFillStyle);
    W.Key(QStringLiteral("FillChar"), QLatin1Char('"') + QChar(s.stFillChar) + QLatin1Char('"'));
    W.Key(QStringLiteral("FontColor"), s.stFontColor);
    W.Key(QStringLiteral("FontName"), m->GetFontName(s.stFontID));
    // One letter for each style bit, so bold and underlined gives BU; the key is left out for
    // plain text.
    QString style;
    if (s.stFontStyle & fsBold)
        style += QLatin1Char('B');
    if (s.stFontStyle & fsItalic)
        style += QLatin1Char('I');
    if (s.stFontStyle & fsUnderline)
        style += QLatin1Char('U');
    if (!style.isEmpty())
        W.Key(QStringLiteral("FontStyle"), style);
    W.Key(QStringLiteral("FontColor"), s.stFontColor);
    W.Key(QStringLiteral("FontHeight"), s.stFontHeight);
    W.NonZeroKey(QStringLiteral("FontEscapement"), s.stFontEscapement);
    W.NonZeroKey(QStringLiteral("FontOrientation"), s.stFontOrientation);
    W.Key(QStringLiteral("FontUnits"), s.stFontUnits);
    W.Open(QStringLiteral("Points"));
    // A label is written with its first point at most, because the reader refuses a second one for
    // type 6.
    const int count = Object->ObjectType == 6 ? std::min(1, Object->PointCount()) : Object->PointCount();
    for (int i = 0; i < count; ++i) {
        const TMapPoint *p = Object->Point(i);
        // Stands before the point it belongs to; the reader keeps it until the next XYZ.
        if (p->Flags() & pfBreak)
            W.Key(QStringLiteral("Break"), 1);
        W.Key(QStringLiteral("XYZ"), Fixed9(p->GetX()) + QLatin1Char(',') + Fixed9(p->GetY()) + QLatin1Char(',') +
                                         Fixed9(p->GetZ()));
    }
    W.Close();
    W.Close();
}

} // namespace

// Returns the number of objects written. Coordinates go out as the objects hold them, without
// conversion to another system.
int WriteVDX(const QString &FileName, const TVDXExport &Export)
{
    TWriter w(FileName);
    TMapWaitCursor wait;
    int count = 0;
    try {
        w.Line(QStringLiteral("$VerdoskExport"));
        w.Open(QStringLiteral("General"));
        w.Key(QStringLiteral("Product"), Export.Product);
        w.Key(QStringLiteral("Version"), Export.Version);
        w.Close();
        w.Open(QStringLiteral("LayerGroup"));
        w.Key(QStringLiteral("Description"), FileName);
        w.Key(QStringLiteral("Datum"), MapCoords::CoordSystemAsText(Export.Datum));
        w.Key(QStringLiteral("CreatedOn"), SysUtils::DateTimeToStr(SysUtils::Now()));
        for (TMapLayer *layer : Export.Layers) {
            if (layer->Flags() & (lfManualLoading | lfSystemWork))
                continue;
            // Comes before the test for lfInMemory, so that a layer brought in by this call is not
            // skipped. Without ForceLoad, layers not in memory are left out.
            if (Export.ForceLoad)
                layer->ForceLoad();
            if (!(layer->Flags() & lfInMemory))
                continue;
            // The section is opened at the first object that passes, so a layer with nothing to
            // export leaves no trace in the file.
            bool opened = false;
            for (TMapObject *object : layer->Objects()) {
                if (Export.ForceLoad)
                    object->ForceLoad();
                // Tested after the load above, so the object is judged in the state that the load
                // leaves it in.
                if (object->PointCount() == 0 || !Exportable(object))
                    continue;
                if (Export.Restrict && !(Export.IncludePartial
                                             ? MapCoords::DoMapRectIntersect(object->BoundRect(), Export.Visible)
                                             : MapCoords::IsRectInside(object->BoundRect(), Export.Visible)))
                    continue;
                if (!opened) {
                    w.Open(QStringLiteral("Layer"));
                    w.Key(QStringLiteral("Description"), layer->Description());
                    opened = true;
                }
                WriteObject(w, object);
                ++count;
            }
            if (opened)
                w.Close();
        }
        w.Close();
    } catch (...) {
        // The file is closed before the original exception goes on to the caller.
        w.Finish();
        throw;
    }
    w.Finish();
    return count;
}

namespace {

// The reader's state between lines.
struct TReader {
    TMapLayerGroup *Group = nullptr;
    TMapVDXDataEvent OnObject;
    std::function<void(TMapLayer *, bool)> ShowLayer;
    QString FileName;
    // The last section name read, in lower case. It decides what Key does with a name and is
    // emptied by every closing brace, so keys that follow a nested section go nowhere.
    QString Pending;
    // Open sections: 1 inside LayerGroup, 2 inside Layer, 3 inside Object, 4 inside Points.
    int Depth = 0;
    TMapLayer *Layer = nullptr;
    TMapObject *Object = nullptr;
    // Text for the points of the current object, kept until its XYZ lines arrive.
    QString Label;
    // Set by a Break line and used up by the next point.
    bool BreakPending = false;
    QString JobNo;
    QString LinkedDatabaseType, ClientID, DataTableName;
    // Label ID as written in the file, with the point that asked for it. The list lasts for the
    // whole file, so an object that goes away must be taken out of it first.
    QList<std::pair<int, TMapObject *>> Attachments;
    TVDXImportResult Result;

    // Ends the import; ReadVDX adds the line number to the message.
    [[noreturn]] static void Corrupt() { throw EMapError(Corrupted); }
    // For keys that need an object: one that appears before Type has created it means a damaged
    // file.
    TMapObject *NeedObject() const
    {
        if (!Object)
            Corrupt();
        return Object;
    }
    // The whole text must be an integer; an empty value or "12a" ends the import.
    static int Int(const QString &V)
    {
        bool ok = false;
        const int n = V.toInt(&ok);
        if (!ok)
            Corrupt();
        return n;
    }

    void OpenSection()
    {
        if (Pending.isEmpty()) {
            AppHooksWarning();
            return;
        }
        ++Depth;
        // The layer is created at its brace under a name made from the file's, which a Description
        // key then replaces.
        if (Pending == QLatin1String("layer")) {
            Layer = Group->Map()->CreateLayer(Group, GetUniqueLayerName(QFileInfo(FileName).completeBaseName()));
            if (ShowLayer)
                ShowLayer(Layer, true);
        } else if (Pending == QLatin1String("object")) {
            // Nothing of the previous object may carry over, above all its label text and a break
            // that no point used.
            JobNo.clear();
            Object = nullptr;
            Label.clear();
            BreakPending = false;
        }
    }
    static void AppHooksWarning();

    void CloseSection()
    {
        // Lowered first, so the tests below see the level outside the closed section: an object's
        // brace takes 3 to 2, a layer's takes 2 to 1, and the brace of Points leaves 3 and matches
        // neither.
        --Depth;
        Pending.clear();
        if (Depth == 2 && Object) {
            // With an event set, its Accepted answer alone decides the count; Validate and
            // UpdateBounds are not called here in that case.
            if (OnObject) {
                TMapVDXEventData data;
                data.Level = Depth;
                data.LinkedDatabaseType = LinkedDatabaseType;
                data.ClientID = ClientID;
                data.DataTableName = DataTableName;
                data.JobNo = JobNo;
                data.MapObject = Object;
                OnObject(data);
                ++(data.Accepted ? Result.Added : Result.Failed);
                // A refused object may be gone (the event's to free): no later label links to it.
                if (!data.Accepted)
                    ForgetAttachments(Object);
            } else if (Object->Validate()) {
                Object->UpdateBounds();
                ++Result.Added;
            } else {
                // Done before the delete, so that no entry is left pointing to a freed object.
                ForgetAttachments(Object);
                delete Object;
                ++Result.Failed;
            }
            Object = nullptr;
        } else if (Depth == 1 && Layer) {
            // Called a second time, now that the layer has its objects.
            if (ShowLayer)
                ShowLayer(Layer, true);
            // Needs Layer, so it has to run before the pointer is cleared. By now all links given
            // by keys within the layer are set, and they win over nearness.
            LinkNearLabels();
            Layer->UpdateBounds();
            Layer = nullptr;
        }
    }

    void ForgetAttachments(const TMapObject *Gone)
    {
        Attachments.removeIf([Gone](const std::pair<int, TMapObject *> &A) { return A.second == Gone; });
    }

    // Points of tag 1 without a label take the first free label within 10 m.
    void LinkNearLabels()
    {
        for (TMapObject *point : Layer->Objects()) {
            if (point->ObjectType != 3 || point->Tag != 1 || point->ExtraID != 0 || point->PointCount() == 0)
                continue;
            for (TMapObject *label : Layer->Objects()) {
                if (label->ObjectType != 6 || label->ExtraID != 0 || label->PointCount() == 0)
                    continue;
                const TLogPoint a{point->Point(0)->GetX(), point->Point(0)->GetY()};
                const TLogPoint b{label->Point(0)->GetX(), label->Point(0)->GetY()};
                if (MapCoords::LogPtDistance(mcWGS84, a, b) < 10) {
                    // Setting both sides takes the pair out of the search: a second point close by
                    // passes over this label and looks for another.
                    point->ExtraID = label->GetID();
                    label->ExtraID = point->GetID();
                    break;
                }
            }
        }
    }

    // Applies one key according to the current section. Names it does not know, and keys of other
    // sections, are ignored. For objects it edits a copy of the style and hands that back at the
    // end.
    void Key(const QString &Name, const QString &Value)
    {
        TMapManager *m = TMapManager::Instance();
        if (Pending == QLatin1String("layer")) {
            if (!Layer)
                Corrupt();
            if (Name == QLatin1String("description")) {
                Layer->SetDescription(GetUniqueLayerName(Value));
            } else if (Name == QLatin1String("datum")) {
                // Coordinates are not converted, so a layer in another system than the map's ends
                // the import. Upper and lower case do not matter.
                const QString current = MapCoords::CoordSystemAsText(Group->Map()->CoordSystem);
                if (Value.compare(current, Qt::CaseInsensitive) != 0)
                    throw EMapError(QStringLiteral("Differing coordinate systems - Import:") + Value +
                                    QStringLiteral(" to Current:") + current);
            }
        } else if (Pending == QLatin1String("object")) {
            if (Name == QLatin1String("type")) {
                if (!Layer)
                    Corrupt();
                Object = CreateRegisteredObject(Layer, StrToObjectType(Value));
                Object->SetFlags(Object->Flags() | ofModified);
                return;
            }
            // From here on every key needs the object, so even an unknown name ahead of Type
            // counts as damage.
            TMapObject *o = NeedObject();
            TMapObjectStyle s = o->Style();
            if (Name == QLatin1String("jobno")) {
                JobNo = Value;
            } else if (Name == QLatin1String("attached_object")) {
                // The link is taken from the point's side; the same key on a label is passed over.
                if (o->ObjectType == 3)
                    Attachments << std::pair{Int(Value), o};
            } else if (Name == QLatin1String("old_id")) {
                // Looks among the points read so far. If a point asked for 40 and this label was
                // number 40 in the file, each gets the other's present ID, which may no longer be
                // 40.
                if (o->ObjectType == 6)
                    for (const auto &[id, point] : std::as_const(Attachments))
                        if (id == Int(Value)) {
                            point->ExtraID = o->GetID();
                            o->ExtraID = point->GetID();
                        }
            } else if (Name == QLatin1String("id")) {
                // With a database in use, the file's ID is ignored and the object keeps the one it
                // has.
                if (!m->UseDatabase)
                    o->SetObjectID(Int(Value));
            } else if (Name == QLatin1String("tag")) {
                o->Tag = Int(Value);
            } else if (Name == QLatin1String("label")) {
                Label = Value;
            } else if (Name == QLatin1String("filepath")) {
                // A picture that cannot be loaded, or that has no coordinates, leaves the object
                // without an image and lets the import go on.
                if (o->ObjectType == 8 && !m->UseDatabase)
                    try {
                        auto image = std::make_shared<TMapImage>();
                        image->LoadFromFile(Value);
                        if (image->GetHasCoords())
                            o->SetLinkedImage(image);
                    } catch (const Exception &) {
                    }
            } else if (Name == QLatin1String("linecolor")) {
                s.stLineColor = Int(Value);
            } else if (Name == QLatin1String("linewidth")) {
                s.stLineWidth = std::uint16_t(Int(Value));
            } else if (Name == QLatin1String("linestyle")) {
                s.stLineStyle = std::uint8_t(Int(Value));
            } else if (Name == QLatin1String("fillcolor")) {
                s.stFillColor = Int(Value);
            } else if (Name == QLatin1String("fillstyle")) {
                s.stFillStyle = std::uint8_t(Int(Value));
            } else if (Name == QLatin1String("fillchar")) {
                // The quotes are normally gone by now, leaving one character. Of three characters
                // the middle one is taken, and an empty value falls back to M.
                s.stFillChar = Value.size() == 3 ? Value.at(1).unicode()
                               : Value.isEmpty() ? char16_t('M')
                                                 : Value.at(0).unicode();
            } else if (Name == QLatin1String("fontcolor")) {
                s.stFontColor = Int(Value);
            } else if (Name == QLatin1String("fontname")) {
                s.stFontID = m->GetFontID(Value);
            } else if (Name == QLatin1String("fontstyle")) {
                // The letters may come in any order, but must be capitals.
                s.stFontStyle = std::uint8_t((Value.contains(QLatin1Char('B')) ? fsBold : 0) |
                                             (Value.contains(QLatin1Char('I')) ? fsItalic : 0) |
                                             (Value.contains(QLatin1Char('U')) ? fsUnderline : 0));
            } else if (Name == QLatin1String("fontheight")) {
                s.stFontHeight = Int(Value);
            } else if (Name == QLatin1String("fontescapement")) {
                s.stFontEscapement = Int(Value);
            } else if (Name == QLatin1String("fontorientation")) {
                s.stFontOrientation = Int(Value);
            } else if (Name == QLatin1String("fontunits")) {
                s.stFontUnits = std::uint8_t(Int(Value));
            }
            // Keys such as Tag or Old_ID leave the copy as it was, and SetStyle is then not
            // called.
            if (!(s == o->Style()))
                o->SetStyle(s);
        } else if (Pending == QLatin1String("points")) {
            if (Name == QLatin1String("break")) {
                // Checks that there is an object, although the flag itself does not need one.
                NeedObject();
                BreakPending = true;
            } else if (Name == QLatin1String("xyz")) {
                TMapObject *o = NeedObject();
                // The comma can separate the numbers because decimals use a point whatever the
                // locale: "174.5,-36.8,0" gives three parts. More or fewer end the import.
                const QStringList parts = Value.split(QLatin1Char(','));
                if (parts.size() != 3)
                    Corrupt();
                double xyz[3];
                for (int i = 0; i < 3; ++i) {
                    bool ok = false;
                    xyz[i] = parts.at(i).trimmed().toDouble(&ok);
                    if (!ok)
                        Corrupt();
                }
                TMapPoint *p = nullptr;
                if (o->ObjectType == 6 || o->ObjectType == 7) {
                    // A note of several lines is written with all its vertices: only a label holds one.
                    if (o->ObjectType == 6 && o->PointCount() > 0)
                        Corrupt();
                    p = TMapPointText::Create(o, xyz[0], xyz[1], xyz[2], Label);
                } else {
                    p = TMapPoint::Create(o, xyz[0], xyz[1], xyz[2]);
                }
                if (BreakPending)
                    p->SetFlags(pfBreak);
                // Cleared after every point, so one Break line marks exactly one point.
                BreakPending = false;
            }
        }
    }
};

} // namespace

void TReader::AppHooksWarning()
{
    AppHooks::ShowMessage(QStringLiteral("Warning - Section start without section name in file"));
}

// Handles one line at a time and leaves all state to TReader. Layers and objects go into Group as
// they are read, not at the end.
TVDXImportResult ReadVDX(const QString &FileName, TMapLayerGroup *Group, const TMapVDXDataEvent &OnObject,
                         const std::function<void(TMapLayer *, bool)> &ShowLayer)
{
    TTextFile f;
    ovFileUtils::OpenTextFile(f, FileName, TFileMode::fmRead);
    TReader r;
    r.Group = Group;
    r.OnObject = OnObject;
    r.ShowLayer = ShowLayer;
    r.FileName = FileName;
    // Counts the line just read, the first being 1, so the message of an error names the line that
    // caused it.
    int lineNo = 1;
    try {
        // An empty file gives an empty string and is refused like any other foreign file.
        const QString first = f.Eof() ? QString() : f.ReadLine().trimmed();
        if (first.compare(QLatin1String("$VerdoskExport"), Qt::CaseInsensitive) != 0)
            throw EMapError(QStringLiteral("Not a Verdosk import/export file"));
        while (!f.Eof()) {
            const QString line = f.ReadLine().trimmed();
            ++lineNo;
            if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
                continue;
            if (line.startsWith(QLatin1Char('$'))) {
                // These lines count outside named sections, before the first name or after a
                // closing brace; elsewhere they are skipped.
                if (!r.Pending.isEmpty())
                    continue;
                const int eq = line.indexOf(QLatin1Char('='));
                // Without "=" the position is -1, for which left returns the whole line; the name
                // is then complete and the value empty.
                const QString name = line.left(eq).mid(1).trimmed(), value = eq >= 0 ? line.mid(eq + 1) : QString();
                if (name.compare(QLatin1String("LinkedDatabaseType"), Qt::CaseInsensitive) == 0)
                    r.LinkedDatabaseType = value;
                else if (name.compare(QLatin1String("DataTableName"), Qt::CaseInsensitive) == 0)
                    r.DataTableName = value;
                else if (name.compare(QLatin1String("ClientID"), Qt::CaseInsensitive) == 0)
                    r.ClientID = value;
                continue;
            }
            if (line == QLatin1String("{")) {
                r.OpenSection();
                continue;
            }
            if (line == QLatin1String("}")) {
                r.CloseSection();
                continue;
            }
            const int eq = line.indexOf(QLatin1Char('='));
            // Any line without "=" names the next section, even one the reader does not know; the
            // keys of such a section then have no effect.
            if (eq < 0) {
                r.Pending = line.toLower();
                continue;
            }
            // Splits at the first "=", so a label may contain more of them: Label="a=b" gives a=b.
            // At most 999 characters are kept, which can cut off the closing quote, and each quote
            // is therefore tested by itself.
            QString value = line.mid(eq + 1).left(999).trimmed();
            if (value.endsWith(QLatin1Char('"')))
                value.chop(1);
            if (value.startsWith(QLatin1Char('"')))
                value.remove(0, 1);
            r.Key(line.left(eq).trimmed().toLower(), value);
        }
    } catch (const Exception &e) {
        ovFileUtils::CloseTextFile(f);
        // Wraps the message with the line number. Nothing here takes back the layers and objects
        // made before the error.
        throw EMapError(e.Message() + QStringLiteral(", on line #") + QString::number(lineNo));
    }
    ovFileUtils::CloseTextFile(f);
    // Comes last, when each closed layer has already updated its own bounds.
    Group->UpdateBounds();
    return r.Result;
}

} // namespace MapFileVDX
