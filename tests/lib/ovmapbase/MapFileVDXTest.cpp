// The layer exchange text written from the fixture farm map and read back into a new group, its checks and
// failures; the waypoint text and the merge of received waypoints.

#include "lib/ovmapbase/MapFileVDX.h"
#include "lib/ovmapbase/MapWaypoints.h"
#include "platform/rtl/Classes.h"
#include "tests/lib/ovmapbase/MapModelFixture.h"

namespace {

using namespace MapFileVDX;

// Adds two helpers to the model fixture, whose map manager M, scratch directory Dir and
// NewMap/NewLayer the tests below rely on. Each test writes its own files under Dir and reads them
// back through ReadVDX, so the text on disk is part of what is checked.
class MapFileVDXTest : public MapModelFixture::MapModel {
protected:
    // The result holds the map's own layer pointers, not copies, group by group and in layer
    // order. The round trip compares objects by position, so it depends on that order. An empty
    // Group takes the layers of all groups.
    static QList<TMapLayer *> LayersOf(TMap *Map, const QString &Group = QString())
    {
        QList<TMapLayer *> layers;
        for (TMapLayerGroup *g : Map->Groups())
            if (Group.isEmpty() || g->Description() == Group)
                for (TMapLayer *l : g->Layers())
                    layers << l;
        return layers;
    }
    // Returns the full path, ready to hand to ReadVDX. The file is opened without text
    // translation, so the \r\n in the test strings reaches the disk unchanged, and the local QFile
    // closes on return, before the caller reads it. A repeated name overwrites the earlier file.
    QString WriteText(const QString &Name, const QString &Text) const
    {
        const QString file = Dir + QLatin1Char('/') + Name;
        QFile f(file);
        // EXPECT rather than ASSERT, because a fatal gtest assertion cannot be used in a function
        // that returns a value.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text.toLatin1());
        return file;
    }
};

// What an object is, apart from its identity.
QString Describe(TMapObject *Object)
{
    QStringList points;
    for (const TMapPoint *p : Object->Points()) {
        const auto *text = dynamic_cast<const TMapPointText *>(p);
        // One entry per vertex: a leading "|" where a new part starts, then x and y, then the text
        // of a text point. A second part starting at 150.003, -30.003 reads
        // "|150.003000000,-30.003000000". Nine decimals are what the exchange text itself carries,
        // so finer differences do not count.
        points << QStringLiteral("%1%2,%3%4")
                      .arg((p->Flags() & pfBreak) ? QStringLiteral("|") : QString())
                      .arg(p->GetX(), 0, 'f', 9)
                      .arg(p->GetY(), 0, 'f', 9)
                      .arg(text ? QLatin1Char(' ') + text->Text() : QString());
    }
    const TMapObjectStyle &s = Object->Style();
    // IDs and ExtraID stay out because an import hands out new ones; the test checks links
    // separately. Just the style fields listed here take part in the comparison, so a new field
    // that must survive the round trip has to be added here as well.
    return QStringLiteral("%1 tag %2 style %3/%4/%5/%6/%7/%8 [%9]")
        .arg(ObjectTypeToStr(Object->ObjectType))
        .arg(Object->Tag)
        .arg(s.stLineColor)
        .arg(s.stFillColor)
        .arg(s.stFillStyle)
        .arg(s.stFontHeight)
        .arg(s.stFontUnits)
        .arg(TMapManager::Instance()->GetFontName(s.stFontID))
        .arg(points.join(QLatin1Char(' ')));
}

TEST_F(MapFileVDXTest, TheFarmMapsGroupsRoundTripIntoANewGroup)
{
    const MapModelFixture::TFarmMaps maps = MapModelFixture::BuildFarmMaps(2);
    TMap *farm = M->FindMapID(maps.Farm);
    // Collected before the "Imported" group is created in the same map, so the list keeps to the
    // source layers and can be walked again after the import.
    QList<TMapLayer *> layers = LayersOf(farm);
    TVDXExport e;
    e.Layers = layers;
    e.Product = QStringLiteral("VEK");
    e.Version = QStringLiteral("1");
    const QString file = Dir + QStringLiteral("/farm.vdx");
    const int written = WriteVDX(file, e);
    const QString text = QString::fromLatin1(TestSupport::FileBytes(file));
    EXPECT_TRUE(text.startsWith(QStringLiteral("$VerdoskExport\r\n\r\nGeneral\r\n{\r\n  Product=VEK\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\n  Layer\r\n  {\r\n    Description=Paddock Boundaries\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Parts=2\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("        Break=1\r\n        XYZ=150.003000000,-30.003000000,0.000000000\r\n")));
    // Ties the returned count to the text: each written object accounts for two such lines, so ten
    // objects would need twenty.
    EXPECT_EQ(text.count(QStringLiteral("FontColor=")), 2 * written);

    // The import goes into the map that still holds the source layers, so the names collide and
    // the new layers come back with " (2)" added.
    TMapLayerGroup *group = farm->CreateLayerGroup(QStringLiteral("Imported"));
    QStringList shown;
    const TVDXImportResult result =
        ReadVDX(file, group, {}, [&shown](TMapLayer *Layer, bool) { shown << Layer->Description(); });
    // Notes travel without their texts and fail the check: counted as not added.
    EXPECT_EQ(result.Added, written - 2);
    EXPECT_EQ(result.Failed, 2);
    // Every object of every exported layer comes back in its order, with its parts, texts and styles.
    QStringList before, after;
    int exportedLayers = 0;
    for (TMapLayer *l : layers) {
        bool any = false;
        // The objects expected in the file are those that have at least one point and whose edit
        // caps include ecCanExport.
        for (TMapObject *o : l->Objects())
            if (o->PointCount() > 0 && (o->GetEditCaps() & ecCanExport)) {
                // Type 7 objects are the notes counted as failed above, so they are left out of
                // the expected list.
                if (o->ObjectType != 7)
                    before << l->Description() + QStringLiteral(": ") + Describe(o);
                // Set for notes too: a layer is still written and created again when its notes
                // fail to import, so it has to count towards exportedLayers.
                any = true;
            }
        exportedLayers += any;
    }
    ASSERT_EQ(group->Layers().Count(), exportedLayers);
    for (TMapLayer *l : group->Layers())
        for (TMapObject *o : l->Objects())
            after << l->Description() + QStringLiteral(": ") + Describe(o);
    // Joining everything into one string checks content, order and number of objects at once.
    // Removing " (2)" undoes the renaming of the layers, and std::string makes gtest print a
    // readable difference.
    EXPECT_EQ(after.join('\n').replace(QStringLiteral(" (2)"), QString()).toStdString(), before.join('\n').toStdString());
    // A point and its label are linked again by their new IDs.
    TMapLayer *marks = group->FindLayer(QStringLiteral("Marks (2)"));
    ASSERT_NE(marks, nullptr);
    int linked = 0;
    for (TMapObject *o : marks->Objects())
        if (o->ObjectType == 3) {
            // The link runs both ways: the point's ExtraID is the label's ID and the label's
            // ExtraID is the point's. Looking it up within the new layer fails if the IDs from the
            // file were kept instead of translated.
            TMapObject *label = marks->FindObjectID(o->ExtraID);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->ExtraID, o->GetID());
            EXPECT_TRUE(label->GetText().startsWith(QStringLiteral("Gate")));
            ++linked;
        }
    // Without this count the loop would also pass if the layer had come back with no points in it.
    EXPECT_EQ(linked, 2);

    // The restriction: inside only, or also what crosses the edge.
    e.Layers = {farm->FindLayer(QStringLiteral("Fences"))};
    e.Restrict = true;
    // West, north, east, south. Just the east edge differs between the two boxes: at 150.009 one
    // fence crosses it and none lies wholly inside, giving 0 and then 1 with IncludePartial; at
    // 150.1 two fences fit entirely.
    e.Visible = {149.9, -29.9, 150.009, -30.1};
    EXPECT_EQ(WriteVDX(Dir + QStringLiteral("/inside.vdx"), e), 0);
    e.IncludePartial = true;
    EXPECT_EQ(WriteVDX(Dir + QStringLiteral("/partial.vdx"), e), 1);
    e.Visible = {149.9, -29.9, 150.1, -30.1};
    e.IncludePartial = false;
    EXPECT_EQ(WriteVDX(Dir + QStringLiteral("/inside.vdx"), e), 2);
}

TEST_F(MapFileVDXTest, ALabelOfAPointThatWasDroppedStaysUnlinked)
{
    // The fuzzer's find (fuzz/found/vdx): a point off the globe is dropped, and the label naming it links to
    // nothing instead of to the freed point.
    TMap *map = NewMap();
    TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("In"));
    // The point, Old_ID 8, names object 9 before that object has been read, so the link is still
    // open when longitude 950 gets the point refused. The label that follows is valid and must
    // still be added.
    const TVDXImportResult r = ReadVDX(
        WriteText(QStringLiteral("dropped.vdx"),
                  QStringLiteral("$VerdoskExport\r\nLayerGroup\r\n{\r\nLayer\r\n{\r\nDescription=Gates\r\n"
                                 "Object\r\n{\r\nType=Point\r\nOld_ID=8\r\nAttached_Object=9\r\nPoints\r\n{\r\n"
                                 "XYZ=950,-30,0\r\n}\r\n}\r\nObject\r\n{\r\nType=Label\r\nLabel=\"Gate\"\r\nOld_ID=9\r\n"
                                 "Points\r\n{\r\nXYZ=151,-30,0\r\n}\r\n}\r\n}\r\n}\r\n")),
        group, {}, {});
    EXPECT_EQ(r.Added, 1);
    EXPECT_EQ(r.Failed, 1);
    TMapLayer *gates = group->FindLayer(QStringLiteral("Gates"));
    ASSERT_NE(gates, nullptr);
    ASSERT_EQ(gates->Objects().Count(), 1);
    // An ExtraID of 0 means no link.
    EXPECT_EQ(gates->Objects().GetObject(0)->ExtraID, 0);
}

TEST_F(MapFileVDXTest, ChecksCountsAndFailures)
{
    TMap *map = NewMap();
    // Three objects: a point with tag 1 and a job number, a label about a metre from it, and a
    // line with a single vertex. None carries Old_ID or Attached_Object, so a link between point
    // and label can come only from the tag and the position.
    const QString objects = QStringLiteral(
        "$verdoskexport\r\n; a comment\r\n$ClientID=12\r\nLayerGroup\r\n{\r\nDatum=NZMG\r\n  Layer\r\n  {\r\n"
        "  Description=Sheds\r\n    Object\r\n    {\r\n    Type=Point\r\n    Tag=1\r\n    JobNo=J7\r\n"
        "    Points\r\n    {\r\n    XYZ=150.0,-30.0,0\r\n    }\r\n    }\r\n"
        "    Object\r\n    {\r\n    Type=Label\r\n    Label=\"Shed\"\r\n    Points\r\n    {\r\n"
        "    XYZ=150.00001,-30.00001,0\r\n    }\r\n    }\r\n"
        "    Object\r\n    {\r\n    Type=Line\r\n    Points\r\n    {\r\n    XYZ=150.0,-30.0,0\r\n    }\r\n    }\r\n"
        "  }\r\n}\r\n");
    TMapLayerGroup *group = map->CreateLayerGroup(QStringLiteral("In"));
    // The first line in any case; a Datum outside a Layer section is not checked; a one-point line is not added.
    TVDXImportResult r = ReadVDX(WriteText(QStringLiteral("a.vdx"), objects), group, {}, {});
    EXPECT_EQ(r.Added, 2);
    EXPECT_EQ(r.Failed, 1);
    TMapLayer *sheds = group->FindLayer(QStringLiteral("Sheds"));
    ASSERT_NE(sheds, nullptr);
    // Fatal, because objects 0 and 1 are fetched next.
    ASSERT_EQ(sheds->Objects().Count(), 2);
    // The point of tag 1 took the label a metre away.
    EXPECT_EQ(sheds->Objects().GetObject(0)->ExtraID, sheds->Objects().GetObject(1)->GetID());
    // The event decides, and is told the file settings and the job number.
    QStringList told;
    // The handler runs for every object, including the one-vertex line, and answers through
    // D.Accepted. Accepting type 2 alone leaves one object added and two counted as failed.
    r = ReadVDX(WriteText(QStringLiteral("a.vdx"), objects), group, [&told](TMapVDXEventData &D) {
        told << D.ClientID + QLatin1Char('/') + D.JobNo + QLatin1Char('/') + QString::number(D.Level);
        D.Accepted = D.MapObject->ObjectType == 2;
    }, {});
    // The client ID belongs to the file and is repeated for each object. The job number belongs to
    // one object: J7 from the point does not carry over to the label or the line.
    EXPECT_EQ(told, (QStringList{QStringLiteral("12/J7/2"), QStringLiteral("12//2"), QStringLiteral("12//2")}));
    EXPECT_EQ(r.Added, 1);
    EXPECT_EQ(r.Failed, 2);

    // Each text stops right at the offending line, so the number in the expected message is also
    // the count of lines in the text. The comma case, for example, has ten lines of structure and
    // fails on its XYZ at 11, where six values stand instead of three.
    const struct {
        const char *What;
        QString Text;
        QString Message;
    } failures[] = {
        {"not an exchange file", QStringLiteral("VerdoskExport\r\n"), QStringLiteral("Not a Verdosk import/export file, on line #1")},
        {"a comma decimal separator",
         QStringLiteral("$VerdoskExport\r\nLayerGroup\r\n{\r\nLayer\r\n{\r\nObject\r\n{\r\nType=Point\r\nPoints\r\n{\r\n"
                        "XYZ=150,5,-30,5,0,0\r\n"),
         QStringLiteral("File is corrupted or truncated! - Aborting import, on line #11")},
        {"a key before an object",
         QStringLiteral("$VerdoskExport\r\nLayerGroup\r\n{\r\nLayer\r\n{\r\nObject\r\n{\r\nTag=1\r\n"),
         QStringLiteral("File is corrupted or truncated! - Aborting import, on line #8")},
        {"a second vertex for a label",
         QStringLiteral("$VerdoskExport\r\nLayerGroup\r\n{\r\nLayer\r\n{\r\nObject\r\n{\r\nType=Label\r\nPoints\r\n{\r\n"
                        "XYZ=1,2,0\r\nXYZ=1,2,0\r\n"),
         QStringLiteral("File is corrupted or truncated! - Aborting import, on line #12")},
        {"a Datum inside a Layer", QStringLiteral("$VerdoskExport\r\nLayerGroup\r\n{\r\nLayer\r\n{\r\nDatum=NZMG\r\n"),
         QStringLiteral("Differing coordinate systems - Import:NZMG to Current:WGS84, on line #6")},
    };
    // All cases share one file name and one target group; What is printed on a mismatch to tell
    // them apart.
    for (const auto &f : failures)
        EXPECT_EQ(TestSupport::MessageOf([&] { ReadVDX(WriteText(QStringLiteral("bad.vdx"), f.Text), group, {}, {}); }),
                  f.Message)
            << f.What;
}

TEST_F(MapFileVDXTest, WaypointsToTextAndTheMerge)
{
    using namespace MapWaypoints;
    TMap *map = NewMap();
    TMapLayer *gps = NewLayer(map, QStringLiteral("GPS"));
    TMapLayer *other = NewLayer(map, QStringLiteral("Other"));
    // Pairs each waypoint name with a bare object pointer; deleting an object does not by itself
    // remove its entry.
    TStringList waypoints;
    TMapObject *a = TMapObject::CreatePoint(gps, 145.5, -37.25, 0, 0, QStringLiteral("A"), 0, 8, fuFontFixed);
    TMapObject *b = TMapObject::CreatePoint(other, 146, -38, 0, 0, QStringLiteral("B"), 0, 8, fuFontFixed);
    // A type 3 object like the other two but without a vertex. It has no coordinates to write, so
    // "E" is missing from the expected lines.
    auto *empty = new TMapObject(gps, 3);
    waypoints.AddObject(QStringLiteral("A"), static_cast<void *>(a));
    waypoints.AddObject(QStringLiteral("B"), static_cast<void *>(b));
    waypoints.AddObject(QStringLiteral("E"), static_cast<void *>(empty));
    QStringList lines;
    // "." whatever the locale's decimal separator.
    const QLocale before;
    // Qt's default locale and the runtime's FormatSettings are separate global settings, and a
    // number could be formatted through either, so both are switched to a comma.
    QLocale::setDefault(QLocale(QLocale::German));
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    WaypointsToText(waypoints, lines);
    TVDXExport e;
    e.Layers = {gps};
    WriteVDX(Dir + QStringLiteral("/comma.vdx"), e);
    // Both settings go back before any check, so a failing expectation cannot leave the comma
    // behind for later tests.
    QLocale::setDefault(before);
    TestSupport::PinFormatSettings();
    EXPECT_TRUE(TestSupport::FileBytes(Dir + QStringLiteral("/comma.vdx")).contains("XYZ=145.500000000,-37.250000000,0.000000000"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Waypoint,Longitude,Latitude"),
                                  QStringLiteral("\"A\",145.500000000,-37.250000000"),
                                  QStringLiteral("\"B\",146.000000000,-38.000000000")}));
    delete empty;
    WaypointsToText(waypoints, lines);
    EXPECT_EQ(waypoints.Count(), 2); // the freed object's entry is gone

    QStringList asked;
    bool answer = false;
    // The hook captures asked and answer by reference: changing answer later changes the reply. It
    // outlives this test unless it is cleared, which is why the last statement empties it before
    // those locals disappear.
    MapWaypointHooks().AskYesNo = [&](const QString &Title, const QString &Text) {
        asked << Title + QLatin1Char('|') + Text;
        return answer;
    };
    // All new: added without a question.
    EXPECT_TRUE(TransferWayPointsToMapObjects(waypoints, {{QStringLiteral("C"), -36, 144}}, gps));
    EXPECT_TRUE(asked.isEmpty());
    ASSERT_EQ(waypoints.Count(), 3);
    // New waypoints are appended, so "C" follows "A" and "B" at index 2.
    TMapObject *c = waypoints.ObjectAs<TMapObject>(2);
    EXPECT_EQ(c->Tag, 1);
    // A received waypoint gives latitude before longitude, the reverse of CreatePoint: {"C", -36,
    // 144} ends up with x = 144.
    EXPECT_EQ(c->Point(0)->GetX(), 144);
    EXPECT_EQ(c->Style().stLineColor, 0xFF0000);
    EXPECT_EQ(gps->FindObjectID(c->ExtraID)->GetText(), QStringLiteral("C"));
    EXPECT_EQ(Hooks.Messages.last(), QStringLiteral("1 waypoints downloaded."));
    // One known on another layer: the question names it; No changes nothing, Yes moves it.
    const QList<TReceivedWaypoint> received{{QStringLiteral("B"), -39, 147}, {QStringLiteral("D"), -35, 143}};
    EXPECT_FALSE(TransferWayPointsToMapObjects(waypoints, received, gps));
    // After No, neither half of the merge may have happened: "B" keeps x = 146 and "D" is not in
    // the list.
    EXPECT_EQ(b->Point(0)->GetX(), 146);
    EXPECT_EQ(waypoints.Count(), 3);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked[0], QStringLiteral("Waypoints Downloaded!|Out of the 2 waypoints received, there are:\r\n\r\n1 point(s) "
                                       "that will be added to layer \"GPS\", \r\n\r\n1 point(s) already exist (1 are on a "
                                       "different layer) and will have their coordinates updated.\r\n\r\nIf you want all "
                                       "the waypoints to be added to the one layer, ensure that other layers \r\nwith "
                                       "waypoints of the same name are hidden before importing these waypoints.\r\n\r\n"
                                       "Proceed?\r\n\r\n"));
    answer = true;
    EXPECT_TRUE(TransferWayPointsToMapObjects(waypoints, received, gps));
    EXPECT_EQ(b->Point(0)->GetX(), 147);
    EXPECT_EQ(b->Point(0)->GetY(), -39);
    // Three entries plus "D" make four. "B" is updated in its existing object, so the pointer b
    // stays usable and no second entry appears.
    EXPECT_EQ(waypoints.Count(), 4);
    MapWaypointHooks().AskYesNo = {};
}

} // namespace
