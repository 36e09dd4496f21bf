// The GIS exchange windows of the map view: the shapefile import with its label fields, the export dialog in file
// and folder modes, the shapefile and layer-exchange exports and imports through them, the MapInfo and drawing
// imports and the drawing export, the group import dialog and the waypoint prefix dialog. Files are chosen through
// the file-choice seam.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapExportLayers.h"
#include "lib/ovmap/MapFileChoice.h"
#include "lib/ovmap/MapFileExchange.h"
#include "lib/ovmap/MapFileShapeFieldSelector.h"
#include "lib/ovmap/MapImportLayers.h"
#include "lib/ovmap/MapPickCoordSystem.h"
#include "lib/ovmap/MapPickCoords.h"
#include "lib/ovmap/MapWayPointPrefix.h"
#include "lib/ovmapbase/MapWaypoints.h"
#include "tests/lib/ovmap/MapViewFixture.h"
#include "tests/vek/support/SaveShot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTableWidget>

namespace {

using namespace MapViewFixture;

// Each test plays the user against the real exchange code: it queues answers for the file choices,
// registers a handler for the window about to open, then calls the import or export, which runs
// that handler while its window is up. Results are read back from the farm's layer groups, the
// files under Dir and the messages recorded in Shell. Handlers and answers must be in place before
// the call that needs them, because nothing can supply them once a window waits. The configuration
// is shared by the dialogs of a test, so a path or prefix saved by one is what the next one
// proposes.
class MapFileExchangeTest : public MapViewTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first; the configuration set up after it is pointed at the
        // fixture's DataAlias.
        MapViewTest::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("Tester"), true);
        ConfigFiler::SetConfigDatabase(2, DataAlias);
        // The dialogs propose their paths from these settings, so they are reset to keep an
        // earlier path from showing up in a test's first dialog.
        ConfigFiler::SetConfigString(QStringLiteral("ME_LastFile"), QString());
        ConfigFiler::SetConfigString(QStringLiteral("ME_LastPath"), QString());
        ConfigFiler::SetConfigString(MapImportLayers::LastFileSetting, QString());
    }
    void TearDown() override
    {
        // The chooser holds a pointer to this test object and writes to its Choices, so it has to
        // go before the object does.
        MapFileChoice::SetChooser({});
        // Undone in the reverse order of SetUp: the configuration is finished while the base
        // fixture still stands.
        ConfigFiler::FinaliseConfigFiler();
        MapViewTest::TearDown();
    }
    // Answers the next file choices in turn; a choice with no answer left is cancelled.
    void Answer(QList<QStringList> Answers)
    {
        // The lambda is mutable because it uses up its own copy of the answers, one per choice.
        // Calling Answer again replaces the chooser and drops answers not yet taken, but Choices
        // goes on growing.
        MapFileChoice::SetChooser([this, Answers](MapFileChoice::TFileChoice &C) mutable {
            // Logged before the answer is looked up, so a cancelled choice is recorded too. The
            // filter has bars of its own: kind 2 with an empty title gives "2||*.dxf
            // Files|*.dxf|...".
            Choices << QStringLiteral("%1|%2|%3").arg(int(C.Kind)).arg(C.Title, C.Filter);
            if (Answers.isEmpty())
                return false;
            // One inner list is the result of one choice: {{one, two, one}} answers a single
            // choice with three files, {{mif}, {mif}} answers two choices with one file each.
            C.Files = Answers.takeFirst();
            return true;
        });
    }
    // Makes a shapefile with a single record by writing a CSV file and having ogr2ogr convert it.
    // Field number i gets the value "V" plus i, so NAME and KIND give the header "WKT,NAME,KIND"
    // and a row ending in ",V0,V1".
    QString Shapefile(const QString &Name, const QString &Wkt, const QStringList &Fields) const
    {
        const QString csv = Dir + QLatin1Char('/') + Name + QStringLiteral(".csv");
        QFile f(csv);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The geometry is quoted because its text may contain commas, as the LINESTRING does,
        // which would otherwise split it into several columns.
        f.write((QStringList{QStringLiteral("WKT")} + Fields).join(',').toUtf8() + "\n\"" + Wkt.toUtf8() + "\"");
        for (int i = 0; i < Fields.size(); ++i)
            f.write(",V" + QByteArray::number(i));
        f.write("\n");
        // Closing flushes the text to disk, which must happen before the separate ogr2ogr process
        // reads it.
        f.close();
        const QString shp = Dir + QLatin1Char('/') + Name + QStringLiteral(".shp");
        QProcess p;
        // The first option makes the WKT column the geometry; the second keeps that column from
        // also becoming a text field, which would add a row to the field selector.
        p.start(QStringLiteral("ogr2ogr"), {QStringLiteral("-f"), QStringLiteral("ESRI Shapefile"), shp, csv,
                                            QStringLiteral("-oo"), QStringLiteral("GEOM_POSSIBLE_NAMES=WKT"),
                                            QStringLiteral("-oo"), QStringLiteral("KEEP_GEOM_COLUMNS=NO")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return shp;
    }
    // One entry per file choice, in order, over the whole test. Tests therefore look at the first
    // or last entry, or clear the list before a new stage.
    QStringList Choices;
    // A member, so it exists before SetUp runs and outlives TearDown.
    TRecordingHooks Shell;
};

TEST_F(MapFileExchangeTest, TheShapefileImportMakesLayersOfTheEsriGroup)
{
    // Checked here and not in Shapefile, since the skip macro returns from the function it stands
    // in and would not end the test from a helper.
    if (QStandardPaths::findExecutable(QStringLiteral("ogr2ogr")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    // The extra dot tests the naming: the layer made from "dams.v1.shp" is called just "dams".
    // With its single field this file gets a label layer without the selector, whose handler below
    // expects two fields.
    const QString one = Shapefile(QStringLiteral("dams.v1"), QStringLiteral("POINT (150.1 -30.1)"), {QStringLiteral("NAME")});
    const QString two = Shapefile(QStringLiteral("roads"), QStringLiteral("LINESTRING (150.1 -30.1,150.2 -30.2)"),
                                  {QStringLiteral("NAME"), QStringLiteral("KIND")});
    // Two character fields: the selector shows them with samples; the first is chosen by a click.
    WhenShown<TMapFileShapeFieldSelectorForm>([](TMapFileShapeFieldSelectorForm *F) {
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Import ESRI Mapping Data"));
        // Three rows are the fixed heading row plus one for each of the two fields of "roads".
        EXPECT_EQ(F->Grid->rowCount(), 3);
        EXPECT_EQ(F->Grid->item(1, 0)->text(), QStringLiteral("NAME"));
        // Row 2 is KIND, the second field, so its sample is the "V1" that Shapefile wrote for
        // index 1.
        EXPECT_EQ(F->Grid->item(2, 1)->text(), QStringLiteral("V1"));
        F->RowClick(0); // the fixed row does nothing
        F->RowClick(1);
        EXPECT_EQ(F->laCount->text(), QStringLiteral("1 Labels Selected"));
        EXPECT_EQ(F->Grid->item(1, 0)->background().color(), QColor(Qt::yellow));
        SaveShot(F, QStringLiteral("map_shape_fields.png"));
        F->btnOK->click();
    });
    Answer({{one, two, one}});
    ASSERT_TRUE(MapFileExchange::MapImportShapeFile(View.get()));
    EXPECT_EQ(Choices, QStringList{QStringLiteral("1|Import ESRI Shp...|ESRI Shp files (*.SHP)|*.SHP|All Files (*.*)|*.*")});
    TMapLayerGroup *esri = Farm->FindLayerGroup(QStringLiteral("ESRI"));
    ASSERT_NE(esri, nullptr);
    QStringList names;
    for (TMapLayer *l : esri->Layers())
        names << l->Description() + QLatin1Char('=') + QString::number(l->Objects().Count());
    // Each file gives a shape layer followed by its label layer. The repeated file becomes "dams
    // (2)", and its label layer is built on that numbered name. "roads" has no KIND layer because
    // only NAME was clicked.
    EXPECT_EQ(names, (QStringList{QStringLiteral("dams=1"), QStringLiteral("dams - NAME=1"), QStringLiteral("roads=1"),
                                  QStringLiteral("roads - NAME=1"), QStringLiteral("dams (2)=1"),
                                  QStringLiteral("dams (2) - NAME=1")}));
    EXPECT_GE(View->VisibleLayerIndexOf(esri->FindLayer(QStringLiteral("roads - NAME"))), 0);
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("Shape File Import complete.")});
    EXPECT_TRUE(Farm->GetModified());
    Answer({});
    EXPECT_FALSE(MapFileExchange::MapImportShapeFile(View.get()));
}

TEST_F(MapFileExchangeTest, TheExportDialogInFileAndFolderModes)
{
    ConfigFiler::SetConfigString(QStringLiteral("ME_LastFile"), Dir + QStringLiteral("/farm.shp"));
    {
        TMapExportLayersForm form(QStringLiteral(".dxf"), QString());
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Export"));
        // The proposal is the remembered file with this dialog's extension: "farm.shp" turns into
        // "farm.dxf".
        EXPECT_EQ(form.edDir->text(), Dir + QStringLiteral("/farm.dxf"));
        // This form is never shown, so isVisible would be false for every child; isVisibleTo tells
        // whether the label would appear along with the form.
        EXPECT_TRUE(form.laInfo1->isVisibleTo(&form));
        EXPECT_EQ(form.PickFilter(), QStringLiteral("*.dxf Files|*.dxf|All Files (*.*)|*.*"));
        EXPECT_EQ(form.cbRestrict->currentIndex(), 1);
        form.rbAll->setChecked(true);
        EXPECT_FALSE(form.cbRestrict->isEnabled());
        form.edDir->setText(Dir + QStringLiteral("/other.txt"));
        // Setting the text from code does not leave the edit box, so the exit handler is called
        // directly; it swaps ".txt" for ".dxf".
        form.EditExit();
        EXPECT_EQ(form.edDir->text(), Dir + QStringLiteral("/other.dxf"));
        Answer({{Dir + QStringLiteral("/picked")}});
        form.PickClick();
        EXPECT_EQ(form.edDir->text(), Dir + QStringLiteral("/picked.dxf"));
        EXPECT_EQ(Choices.last(), QStringLiteral("2||*.dxf Files|*.dxf|All Files (*.*)|*.*"));
        form.edDir->clear();
        // An empty box is a note, not an error, and the dialog stays.
        form.OKClick();
        EXPECT_EQ(Shell.Messages.last(), QStringLiteral("Please enter a filename..."));
        // Rejected is also the result a QDialog starts with, so this shows that OKClick did not
        // accept.
        EXPECT_EQ(form.result(), int(QDialog::Rejected));
        SaveShot(&form, QStringLiteral("map_export_layers.png"));
    }
    // A description given to the form takes the place of the "*.vdx Files" text that it would
    // otherwise build from the extension.
    TMapExportLayersForm described(QStringLiteral(".vdx"), QStringLiteral("Exchange files"));
    EXPECT_EQ(described.PickFilter(), QStringLiteral("Exchange files|*.vdx|All Files (*.*)|*.*"));

    // Folder mode: the edit is read-only and keeps a trailing "/"; after OK the folder is remembered.
    WhenShown<TMapExportLayersForm>([this](TMapExportLayersForm *F) {
        EXPECT_FALSE(F->laInfo1->isVisible());
        EXPECT_EQ(F->laInfo2->text(), QStringLiteral("Folder to save exported data to:"));
        EXPECT_TRUE(F->edDir->isReadOnly());
        Answer({{Dir + QStringLiteral("/out")}});
        F->btDir->click();
        EXPECT_EQ(F->edDir->text(), Dir + QStringLiteral("/out/"));
        // With this entry chosen, both restrict and partial come back true below, although both go
        // in as false.
        F->cbRestrict->setCurrentIndex(0);
        F->btnOK->click();
    });
    QString folder;
    bool restrict = false, partial = false;
    // "*ASK*" in place of an extension is what puts the dialog into folder mode.
    ASSERT_TRUE(MapExportLayers::ShowMapExportLayersDlg(folder, restrict, partial, QStringLiteral("*ASK*")));
    EXPECT_EQ(folder, Dir + QStringLiteral("/out/"));
    EXPECT_TRUE(restrict);
    EXPECT_TRUE(partial);
    EXPECT_EQ(ConfigFiler::GetConfigString(QStringLiteral("ME_LastPath"), QString()), Dir + QStringLiteral("/out/"));
    TMapExportLayersForm again(QStringLiteral("*ASK*"), QString());
    EXPECT_EQ(again.edDir->text(), Dir + QStringLiteral("/out/"));
}

TEST_F(MapFileExchangeTest, TheInteractiveExportsAndTheGroupImport)
{
    TMapObject *paddock = Shape(Lower, 1, {{150.1, -30.1}, {150.2, -30.1}, {150.2, -30.2}});
    paddock->UpdateBounds();
    // Shapefiles: folder mode, then the coordinate-system choice.
    WhenShown<TMapExportLayersForm>([this](TMapExportLayersForm *F) {
        Answer({{Dir + QStringLiteral("/shapes")}});
        F->btDir->click();
        F->rbAll->setChecked(true);
        F->btnOK->click();
        // Registered from inside the first handler because the system question follows the export
        // dialog. The click on OK returns here before the export goes on, so this handler is ready
        // in time.
        WhenShown<TMapPickCoordSystemForm>([](TMapPickCoordSystemForm *P) {
            EXPECT_TRUE(P->rbWGS84->isChecked());
            P->accept();
        });
    });
    ASSERT_TRUE(MapFileExchange::MapExportShapeFile(View.get()));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/shapes/paddocks_polygons.shp")));
    EXPECT_TRUE(QFile::exists(Dir + QStringLiteral("/shapes/VEKExport.AXL")));
    EXPECT_EQ(Shell.Messages.last(), QStringLiteral("Exported 1 objects"));

    // The layer exchange: exported through the dialog in file mode, imported through the group import dialog.
    WhenShown<TMapExportLayersForm>([this](TMapExportLayersForm *F) {
        // Typed without an extension; the export below reports and writes "farm.vdx".
        F->edDir->setText(Dir + QStringLiteral("/farm"));
        F->rbAll->setChecked(true);
        F->btnOK->click();
    });
    // The empty file name makes the export ask through the dialog.
    MapFileExchange::MapExportVDX(View.get(), QString(), false, false, false, QStringLiteral("VEK"), QStringLiteral("1"));
    const QString vdx = Dir + QStringLiteral("/farm.vdx");
    EXPECT_EQ(Shell.Messages.last(), QStringLiteral("Exported 1 objects to ") + vdx);
    WhenShown<TMapImportLayersForm>([this, vdx](TMapImportLayersForm *F) {
        EXPECT_TRUE(F->edGroup->text().startsWith(QStringLiteral("Import - ")));
        F->edGroup->setText(QStringLiteral("Group"));
        F->edDir->setText(vdx);
        // Each of the three attempts has one thing wrong: a taken group name, then no name, then a
        // missing file. The dialog stays open after each refusal, so the same form serves for the
        // next.
        EXPECT_EQ(TestSupport::MessageOf([F] { F->OKClick(); }),
                  QStringLiteral("A layer group \"Group\" already exists"));
        F->edGroup->clear();
        EXPECT_EQ(TestSupport::MessageOf([F] { F->OKClick(); }), QStringLiteral("No layer group name specified"));
        F->edDir->setText(vdx + QStringLiteral(".missing"));
        F->edGroup->setText(QStringLiteral("Checked"));
        EXPECT_EQ(TestSupport::MessageOf([F] { F->OKClick(); }), QStringLiteral("Unable to find the specified file..."));
        // A picked file names a group that still has the proposed name, never a typed one.
        Answer({{vdx}, {vdx}});
        F->btPick->click();
        EXPECT_EQ(F->edGroup->text(), QStringLiteral("Checked"));
        // The "Import - " beginning is enough for the text to count as the proposed name, even
        // though "Import - x" was set here.
        F->edGroup->setText(QStringLiteral("Import - x"));
        F->btPick->click();
        EXPECT_EQ(F->edGroup->text(), QStringLiteral("farm.vdx"));
        SaveShot(F, QStringLiteral("map_import_layers.png"));
        F->btnOK->click();
    });
    ASSERT_TRUE(MapFileExchange::MapImportVDX(View.get(), QString(), nullptr, {}));
    TMapLayerGroup *imported = Farm->FindLayerGroup(QStringLiteral("farm.vdx"));
    ASSERT_NE(imported, nullptr);
    ASSERT_EQ(imported->Layers().Count(), 1);
    EXPECT_EQ(imported->Layers().GetLayer(0)->Objects().Count(), 1);
    EXPECT_EQ(Shell.Messages.last(), QStringLiteral("Imported 1 object(s) from ") + vdx);
    // Built without being shown: the constructor already fills in the remembered path.
    TMapImportLayersForm next;
    EXPECT_EQ(next.edDir->text(), vdx); // the last file is offered again
    WhenShown<TMapImportLayersForm>([](TMapImportLayersForm *F) { F->btnCancel->click(); });
    EXPECT_FALSE(MapFileExchange::MapImportVDX(View.get(), QString(), nullptr, {}));
}

TEST_F(MapFileExchangeTest, TheMapInfoAndDrawingImportsAndTheDrawingExport)
{
    const QString mif = Dir + QStringLiteral("/dams.mif");
    QFile m(mif);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // A minimal MIF text: the data section with one point and no header lines, enough for a layer
    // with one object.
    m.write("Data\nPoint 150.125 -30.125\n");
    m.close();
    // Two imports: one "MapInfo" group, a layer each, named by the file with its extension, shown in the view.
    Answer({{mif}, {mif}});
    ASSERT_TRUE(MapFileExchange::ImportMapInfoFile(View.get()));
    ASSERT_TRUE(MapFileExchange::ImportMapInfoFile(View.get()));
    TMapLayerGroup *mapInfo = Farm->FindLayerGroup(QStringLiteral("MapInfo"));
    ASSERT_NE(mapInfo, nullptr);
    ASSERT_EQ(mapInfo->Layers().Count(), 2);
    EXPECT_EQ(mapInfo->Layers().GetLayer(0)->Description(), QStringLiteral("dams.mif"));
    // The second import reuses the group and finds "dams.mif" taken, so the layer gets a number.
    EXPECT_EQ(mapInfo->Layers().GetLayer(1)->Description(), QStringLiteral("dams.mif (2)"));
    EXPECT_GE(View->VisibleLayerIndexOf(mapInfo->Layers().GetLayer(1)), 0);
    EXPECT_EQ(mapInfo->Layers().GetLayer(1)->Objects().Count(), 1);
    // Both answers are used up, so this third choice is cancelled and the import returns false.
    EXPECT_FALSE(MapFileExchange::ImportMapInfoFile(View.get()));
    EXPECT_EQ(Choices.first(), QStringLiteral("0|Import MapInfo...|MapInfo Files (*.MIF)|*.MIF|All Files (*.*)|*.*"));

    // The view's layers out to a drawing in a chosen system, then in again: a new "(DXF)" group each time.
    TMapObject *paddock = Shape(Lower, 1, {{150.1, -30.1}, {150.2, -30.1}, {150.2, -30.2}});
    paddock->UpdateBounds();
    const QString dxf = Dir + QStringLiteral("/plan.dxf");
    WhenShown<TMapExportLayersForm>([dxf](TMapExportLayersForm *F) {
        F->edDir->setText(dxf);
        F->rbAll->setChecked(true);
        F->btnOK->click();
        WhenShown<TMapPickCoordsForm1>([](TMapPickCoordsForm1 *P) {
            // Chosen by its caption, so the test does not depend on the order of the systems in
            // the list.
            P->cbSystem->setCurrentIndex(P->cbSystem->findText(MapCoords::CoordSystemAsText(mcWGS84)));
            P->btnOK->click();
        });
    });
    ASSERT_TRUE(MapFileExchange::MapExportDXFFile(View.get()));
    // Three objects: the point in each of the two MapInfo layers imported above, plus the paddock.
    EXPECT_EQ(Shell.Messages.last(), QStringLiteral("Exported 3 objects to ") + dxf);
    // The MapInfo choices are still in the list; without clearing it, the first entry checked
    // below would be one of them.
    Choices.clear();
    Answer({{dxf}, {dxf}});
    ASSERT_TRUE(MapFileExchange::MapImportDXFFile(View.get()));
    ASSERT_TRUE(MapFileExchange::MapImportDXFFile(View.get()));
    EXPECT_EQ(Choices.first(), QStringLiteral("0|Import AutoCad DXF...|AutoCad DXF files (*.DXF)|*.DXF|All Files (*.*)|*.*"));
    TMapLayerGroup *first = Farm->FindLayerGroup(QStringLiteral("plan (DXF)"));
    TMapLayerGroup *second = Farm->FindLayerGroup(QStringLiteral("plan (DXF) (2)"));
    ASSERT_TRUE(first && second);
    TMapLayer *paddocks = first->Layers().GetLayer(0);
    // The number appears although the group is new, because the farm already has a "Paddocks"
    // layer: names are kept apart beyond the single group.
    EXPECT_EQ(paddocks->Description(), QStringLiteral("Paddocks (2)"));
    ASSERT_EQ(paddocks->Objects().Count(), 1);
    // The outline comes back as the same object type it was drawn with, not as an open line.
    EXPECT_EQ(paddocks->Objects().GetObject(0)->ObjectType, 1);
    EXPECT_GE(View->VisibleLayerIndexOf(paddocks), 0);
    EXPECT_FALSE(MapFileExchange::MapImportDXFFile(View.get()));
    // Cancelling the system question writes nothing.
    QFile::remove(dxf);
    WhenShown<TMapExportLayersForm>([dxf](TMapExportLayersForm *F) {
        F->edDir->setText(dxf);
        F->btnOK->click();
        WhenShown<TMapPickCoordsForm1>([](TMapPickCoordsForm1 *P) { P->reject(); });
    });
    EXPECT_FALSE(MapFileExchange::MapExportDXFFile(View.get()));
    // The earlier drawing was removed first, so a file found here could only come from the
    // cancelled export.
    EXPECT_FALSE(QFile::exists(dxf));
}

TEST_F(MapFileExchangeTest, TheWaypointPrefixDialogKeepsItsSetting)
{
    // Clears the stored prefix so that the dialog starts from its default, which the second window
    // shows as "WPT".
    ConfigFiler::SetConfigString(MapWaypoints::PrefixSetting, QString());
    WhenShown<TWaypointPrefixForm>([](TWaypointPrefixForm *F) {
        EXPECT_EQ(F->windowTitle(), QStringLiteral("Default Waypoint Prefix"));
        F->edPrefix->setText(QStringLiteral("GATE"));
        SaveShot(F, QStringLiteral("map_waypoint_prefix.png"));
        F->btnCancel->click();
    });
    EXPECT_FALSE(MapWayPointPrefix::ShowMapWayPointPrefixDlg());
    WhenShown<TWaypointPrefixForm>([](TWaypointPrefixForm *F) {
        EXPECT_EQ(F->edPrefix->text(), QStringLiteral("WPT")); // Cancel kept the default
        F->edPrefix->setText(QStringLiteral("GATE"));
        F->btnOK->click();
    });
    EXPECT_TRUE(MapWayPointPrefix::ShowMapWayPointPrefixDlg());
    // Read with an empty fallback, so "GATE" can only come from the setting that OK stored.
    EXPECT_EQ(ConfigFiler::GetConfigString(MapWaypoints::PrefixSetting, QString()), QStringLiteral("GATE"));
}

} // namespace
