// The map hierarchy window over a small map in memory: the three trees' lines with and without their check boxes,
// the object and point limits, a waypoint whose label is gone, recomputed bounds, deleting an object, and the map
// tree saved as text.

#include "lib/ovmap/MapHierarchy.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapSettings.h"
#include "tests/lib/ovmap/MapViewFixture.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QSplitter>
#include <QTreeWidget>

using namespace MapViewFixture;

namespace {

// Builds map objects in memory through the base fixture, has the hierarchy window list them, and
// compares the lines of its trees as text. Changes made to the map show after UpdateHeirarchy,
// while ticking a check box or updating the bounds refills the trees by itself. The form is made
// after the base set-up and destroyed before the base tear-down, because it shows the fixture's
// view and writes its place to the settings when it goes.
class MapHierarchy : public MapViewTest {
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        Form = std::make_unique<TMapHierarchyForm>();
    }
    void TearDown() override
    {
        Form.reset();
        MapViewTest::TearDown();
    }
    // Every line of a tree, indented by depth.
    static QStringList Lines(QTreeWidget *Tree)
    {
        QStringList lines;
        // The lambda calls itself for the children, which needs a named std::function. Two spaces
        // stand for one level, so an object below map, group and layer is indented by six.
        std::function<void(QTreeWidgetItem *, int)> walk = [&](QTreeWidgetItem *Item, int Depth) {
            lines << QString(Depth * 2, QLatin1Char(' ')) + Item->text(0);
            for (int i = 0; i < Item->childCount(); ++i)
                walk(Item->child(i), Depth + 1);
        };
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            walk(Tree->topLevelItem(i), 0);
        return lines;
    }
    // Walks the tree from the top and returns the first item whose text starts this way, or null.
    // The item belongs to the tree, so it has to be looked up again once the tree is refilled.
    static QTreeWidgetItem *Find(QTreeWidget *Tree, const QString &Start)
    {
        for (QTreeWidgetItemIterator it(Tree); *it; ++it)
            if ((*it)->text(0).startsWith(Start))
                return *it;
        return nullptr;
    }
    std::unique_ptr<TMapHierarchyForm> Form;
};

TEST_F(MapHierarchy, TheTreesAndTheirLimits)
{
    // Sixty objects on one layer, one of them with 51 points; another layer with nothing in memory.
    for (int i = 0; i < 60; ++i)
        Shape(Lower, 2, {{150.01, -30.01}, {150.02, -30.02}});
    TMapObject *many = Lower->Objects().GetObject(0);
    // Two points from Shape and 49 more make 51, one past the limit of 50.
    for (int i = 0; i < 49; ++i)
        TMapPoint::Create(many, 150.03, -30.03 - i * 0.001, 0);
    NewLayer(Farm, QStringLiteral("Empty"));
    // A waypoint whose label was deleted, and one pointing at a label.
    TMapObject *label = TMapObject::CreateLabel(Upper, 150.1, -30.1, 0, QStringLiteral("Shed"), 0, 0, fuFontFixed);
    auto *toLabel = Shape(Upper, 15, {{150.1, -30.1}});
    toLabel->ExtraID = label->GetID();
    auto *lost = Shape(Upper, 15, {{150.2, -30.2}});
    // No object has this ID, so the waypoint's line must report the attached object as missing.
    lost->ExtraID = 987654;

    Form->UpdateHeirarchy();
    const QStringList views = Lines(Form->ViewTree);
    ASSERT_FALSE(views.isEmpty());
    EXPECT_TRUE(views[0].startsWith(QStringLiteral("User View \"\",  WGS84  ID#"))) << views[0].toStdString();
    EXPECT_TRUE(views[0].endsWith(QStringLiteral(" 1 Maps (400W, 300H)"))) << views[0].toStdString();
    EXPECT_TRUE(views[1].startsWith(QStringLiteral("  View Boundary:    (-30.300N 150.000E   H: 0.400  W: 0.300)")))
        << views[1].toStdString();
    EXPECT_EQ(views[2], QStringLiteral("  No Active Layer"));
    EXPECT_EQ(views[3], QStringLiteral("  No Active Object"));
    EXPECT_EQ(views[4], QStringLiteral("  Map \"Test farm\",   ID#%1  ").arg(Farm->MapID())) << "no bounds unticked";

    QStringList maps = Lines(Form->MapTree);
    // Matches the name together with the ID text after it, so a line that merely mentions the name
    // is passed over. An empty result means the layer has no line. It reads maps by reference and
    // therefore follows when maps is filled again below.
    const auto layerLine = [&](const QString &Name) {
        for (const QString &line : std::as_const(maps))
            if (line.trimmed().startsWith(Name + QStringLiteral("    ID#")))
                return line;
        return QString();
    };
    EXPECT_EQ(layerLine(QStringLiteral("Empty")), QString()) << "a layer with nothing in memory is left out";
    // The count is that of the layer, not of the lines listed beneath it.
    EXPECT_TRUE(layerLine(QStringLiteral("Paddocks")).contains(QStringLiteral("    60 Objects  ")));
    EXPECT_EQ(maps.count(QStringLiteral("      ...more than 50")), 1);
    QTreeWidgetItem *paddocks = Find(Form->MapTree, QStringLiteral("Paddocks"));
    ASSERT_TRUE(paddocks);
    // The list ends after the 51st of the 60 objects, and the closing line makes 52.
    EXPECT_EQ(paddocks->childCount(), 52) << "51 objects and the line that ends the list";
    QTreeWidgetItem *first = paddocks->child(0);
    EXPECT_TRUE(first->text(0).startsWith(QStringLiteral("Line    ID#%1    51 Points   ").arg(many->GetID())));
    // Points are treated differently from objects: above the limit none is listed and a single
    // line takes their place, whereas the two points of the next object each have a line.
    ASSERT_EQ(first->childCount(), 1);
    EXPECT_EQ(first->child(0)->text(0), QStringLiteral("..more than 50 points"));
    QTreeWidgetItem *second = paddocks->child(1);
    ASSERT_EQ(second->childCount(), 2);
    EXPECT_TRUE(second->child(0)->text(0).startsWith(QStringLiteral("Point 0   "))) << second->child(0)->text(0).toStdString();
    EXPECT_TRUE(maps.join(QLatin1Char('\n')).contains(QStringLiteral(" Waypoint (\"Shed\")    ")));
    EXPECT_TRUE(maps.join(QLatin1Char('\n')).contains(QStringLiteral(" Waypoint (*AttachedObjectID has gone missing!*)")));
    // The ID in the search text picks out this one label.
    QTreeWidgetItem *labelLine = Find(Form->MapTree, QStringLiteral("Label    ID#%1    1 Points").arg(label->GetID()));
    ASSERT_TRUE(labelLine) << maps.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(labelLine->child(0)->text(0).endsWith(QStringLiteral("   \"Shed\"")))
        << "points of objects with text carry it";

    // The check boxes: every layer, every object, bounds everywhere.
    Form->cbShowAllLayers->setChecked(true);
    Form->cbShowAllObjects->setChecked(true);
    Form->cbBoundingRects->setChecked(true);
    // Ticking the boxes has already refilled the tree, so the items found earlier are not used
    // again and the layer is looked up anew.
    maps = Lines(Form->MapTree);
    EXPECT_TRUE(layerLine(QStringLiteral("Empty")).contains(QStringLiteral("    0 Objects  ")));
    // A layer without objects has no extent to show, which the line reports as invalid bounds.
    EXPECT_TRUE(layerLine(QStringLiteral("Empty")).endsWith(QStringLiteral("   (BOUNDS INVALID)")));
    EXPECT_EQ(Find(Form->MapTree, QStringLiteral("Paddocks"))->childCount(), 60);
    EXPECT_TRUE(Lines(Form->ViewTree)[4].endsWith(QStringLiteral(")"))) << "maps with their bounds";
    Form->resize(900, 600);
    Form->grab().save(QCoreApplication::applicationDirPath() + QStringLiteral("/ovmap-output-map-hierarchy.png"));
}

TEST_F(MapHierarchy, ReportObjectsAndTheWindowsPlace)
{
    TMapObject *label = TMapObject::CreateLabel(Upper, 150.1, -30.1, 0, QStringLiteral("Shed"), 0, 12, fuFontFixed);
    std::vector<TMapReportObject> reports(1);
    reports[0].ObjectID = label->GetID();
    reports[0].MapObject = label;
    // The view is given the address of this local vector, so the vector has to live as long as the
    // view refers to it.
    View->SetReportObjects(&reports);
    Form->UpdateHeirarchy();
    const QStringList lines = Lines(Form->ReportTree);
    ASSERT_EQ(lines.size(), 1);
    // A line in the report tree begins with the name of the object's layer, where the map tree
    // begins with the kind of object.
    EXPECT_EQ(lines[0], QStringLiteral("Sheds    ID#%1    1 Points   %2FontHeight: 12")
                            .arg(label->GetID())
                            .arg(label->FlagsToStr()));
    // Detaches the vector before it goes out of scope, as the form and the view live on until
    // TearDown.
    View->SetReportObjects(nullptr);
    // The panel width and the place are kept when the window goes, and read when the next one is made.
    ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
    // User and database are set before the form goes, because the settings it writes are stored
    // under them.
    ConfigFiler::SetConfigDatabase(2, MapAlias);
    Form->MainSplitter->setSizes({300, 700});
    Form->move(40, 30);
    // The splitter fits the requested sizes to the room it has, so the width is read back rather
    // than taken to be 300.
    const int width = Form->MainSplitter->sizes().value(0);
    // Destroying the form is what saves the width and the position; the checks below read the
    // stored values directly.
    Form.reset();
    EXPECT_EQ(MapSettings::ConfigInteger(QStringLiteral("MH_LPW"), 0), width);
    EXPECT_EQ(MapSettings::ConfigInteger(QStringLiteral("MH_LEFT"), 0), 40);
    EXPECT_EQ(MapSettings::ConfigInteger(QStringLiteral("MH_TOP"), -1), 30);
    Form = std::make_unique<TMapHierarchyForm>();
    EXPECT_EQ(Form->x(), 40);
}

TEST_F(MapHierarchy, UpdateBoundsDeleteObjectAndSaveToFile)
{
    TRecordingRequests hooks;
    TMapObject *shed = Shape(Upper, 1, {{150.1, -30.1}, {150.2, -30.1}, {150.2, -30.2}});
    const int id = shed->GetID();
    // Gives the layer cleared, inside-out bounds although it holds a polygon, so the line reads
    // invalid until the bounds are worked out again.
    Upper->SetBoundRect({ClearedBound, -ClearedBound, -ClearedBound, ClearedBound});
    Form->cbBoundingRects->setChecked(true);
    Form->UpdateHeirarchy();
    EXPECT_TRUE(Find(Form->MapTree, QStringLiteral("Sheds"))->text(0).endsWith(QStringLiteral("(BOUNDS INVALID)")));
    Form->UpdateBoundsClick();
    // The bounds come from the polygon's points: latitude -30.2 to -30.1 and longitude 150.1 to
    // 150.2 give the lower left corner and 0.1 each way.
    EXPECT_TRUE(Find(Form->MapTree, QStringLiteral("Sheds"))
                    ->text(0)
                    .endsWith(QStringLiteral("   (-30.200N 150.100E   H: 0.100  W: 0.100)")));

    // Delete Object: refused on a layer line; asked and done on an object line.
    Form->MapTree->setCurrentItem(Find(Form->MapTree, QStringLiteral("Sheds")));
    // The refusal comes before the question, as no answer has been queued yet.
    EXPECT_EQ(TestSupport::MessageOf([&] { Form->DeleteObjectClick(); }), QStringLiteral("Select an \"Object\" first..."));
    QTreeWidgetItem *line = Find(Form->MapTree, QStringLiteral("Polygon    ID#%1").arg(id));
    ASSERT_TRUE(line);
    Form->MapTree->setCurrentItem(line);
    hooks.Answers = {TAppAnswer::Yes};
    Form->DeleteObjectClick();
    // The deleted object's line stays in the tree with new text, so the pointer is still good
    // here, while the object itself is gone from the layer.
    EXPECT_EQ(line->text(0), QStringLiteral("(Deleted)"));
    EXPECT_EQ(Upper->FindObjectID(id), nullptr);

    // The map tree as text, one line per node indented by depth.
    Form->cbBoundingRects->setChecked(false);
    const QString file = Dir + QStringLiteral("/MapTree.txt");
    // The handler is registered first because SaveToFileClick waits in the file dialog.
    WhenShown<QFileDialog>([&](QFileDialog *dialog) {
        EXPECT_EQ(dialog->nameFilters(), QStringList({QStringLiteral("Text Files (*.TXT)"), QStringLiteral("All Files (*.*)")}));
        dialog->selectFile(file);
        // QFileDialog makes accept protected; through the base class it can be called and still
        // runs the file dialog's own version.
        static_cast<QDialog *>(dialog)->accept();
    });
    Form->SaveToFileClick();
    // The saved text uses one tab per level and CRLF line ends. Two lines are spelled out here,
    // and the comparison with MapTreeText covers the rest of the file.
    const QString expected = QStringLiteral("Test farm  WGS84  ID#%1    1 LayerGroups\r\n"
                                            "\tGroup    ID#%2    2 Layers  []\r\n")
                                 .arg(Farm->MapID())
                                 .arg(Farm->Groups().GetLayerGroup(0)->GroupIDValue());
    EXPECT_EQ(QString::fromUtf8(TestSupport::FileBytes(file)).left(expected.size()), expected);
    EXPECT_EQ(QString::fromUtf8(TestSupport::FileBytes(file)), Form->MapTreeText());
}

} // namespace
