// The farm map window on a client's user map: its layer list, drawing and saving, the save question (Yes, No,
// Cancel), the close that Cancel stops silently, the delete that asks first, the image list, and names the user
// gives layers.
#include "tests/vek/farmmap/MapStoreFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovmap/MapDrawBar.h"
#include "lib/ovmap/MapMeasure.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapGlyphs.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/MapViewRows.h"
#include "platform/db/WriteFaults.h"
#include "vek/base/Registry.h"
#include "vek/farmmap/DataEntryMap.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/farmmap/forms/FarmMapView.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/farmmap/MapMobMoves.h"
#include "vek/livestock/LSJobServices.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

using PadGlobals::MapStoreDatabase;

namespace {

// Drives the farm map window against a map store of its own and checks what the window shows, what
// the store holds and what the user is asked. Open makes the window on a fixed piece of the map,
// Draw puts a selected triangle on the layer being edited, a save writes it, and Stored or Row
// read the store back with a separate query. Answers to questions are queued in
// Shell.MessageAnswers beforehand, and the questions and trapped errors are counted afterwards.
// The map manager, the hooks and the store's alias are shared by the process, so TearDown takes
// them back.
class FarmMapViewTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        AddMapStore(Dir() + QStringLiteral("/map.db"));
        // Needs the alias AddMapStore has just registered. The map made here is the one the window
        // opens on, "User Map 1".
        MapUtil::EnsureUserMap(MapStoreDatabase);
        TMapManager::Instance()->Clear();
        // FarmMap reaches the window through these two hooks. The first frees it whatever the
        // argument says; the second reloads its view and does nothing when no window is open.
        Registry::Entry<FarmMap::TFarmMapWindowHooks>() = {[](bool) { FarmMapView::FreeFarmMapView(); },
                                                           [] {
                                                               if (TFarmMapViewForm *form =
                                                                       FarmMapView::FarmMapViewForm())
                                                                   form->ReloadView();
                                                           }};
    }
    void TearDown() override
    {
        // The window goes first, while the store it works on can still be reached by name. Only
        // then are the hooks, the database name and the alias taken away.
        FarmMapView::FreeFarmMapView();
        Registry::Entry<FarmMap::TFarmMapWindowHooks>() = {};
        TMapManager::SetDatabaseName(QString());
        ovData::ovSession()->DeleteAlias(MapStoreDatabase);
        TVekDataFixture::TearDown();
    }

    TFarmMapViewForm *Open()
    {
        TFarmMapViewForm *form = FarmMapView::MakeFarmMapView();
        form->resize(900, 600);
        form->show();
        // A linear projection and a fixed window make screen positions and zoom widths comparable
        // from run to run. The window is 0.01 degrees each way, and the triangle of Draw lies
        // inside it.
        form->MapView->ForceLinearProjection = true;
        form->MapView->SetMapWindow(150, -30, 150.01, -30.01);
        return form;
    }
    // A triangle of about 27 ha drawn on the edited layer, left selected.
    static TMapObject *Draw(TFarmMapViewForm *Form)
    {
        TMapLayer *layer = Form->MapView->Edit()->ActiveLayer();
        // The layer given to the constructor holds the object from then on, so nothing here adds
        // or deletes it. Type 1 is a polygon.
        auto *object = new TMapObject(layer, 1);
        // The sides are 0.007 degrees, at this latitude roughly 675 m by 776 m, and half of that
        // is about 26 ha. The first corner is not repeated at the end.
        for (const auto &[x, y] : {std::pair{150.001, -30.001}, {150.008, -30.001}, {150.008, -30.008}})
            TMapPoint::Create(object, x, y, 0);
        // Comes after the points, since the bounds are worked out from them.
        object->UpdateBounds();
        // The object was added in code and not by a drawing tool, so the layer is marked as
        // changed by hand. The flag is added to the others, which keeps them as they are.
        layer->SetFlags(layer->Flags() | lfModified);
        Form->MapView->Edit()->SetActiveObject(object);
        return object;
    }
    static QString Stored(const char *SQL) { return Row(QString::fromLatin1(SQL)); }
    // Gives the first field of the first row as text. No row gives an empty string, which stays
    // distinct from a count of "0".
    static QString Row(const QString &SQL)
    {
        TovQuery q;
        q.SetDatabaseName(MapStoreDatabase);
        q.SetSQL(SQL);
        q.Open();
        return q.Eof() ? QString() : q.Field(0)->AsString();
    }
};

TEST_F(FarmMapViewTest, OpensOnTheUserMapWithItsLayersAndTheToolsMenu)
{
    TFarmMapViewForm *form = Open();
    EXPECT_EQ(FarmMapView::MakeFarmMapView(), form) << "one window";
    ASSERT_EQ(form->MapView->Maps().Count(), 1);
    EXPECT_EQ(form->MapView->GetDefaultMap()->Description, QStringLiteral("User Map 1"));
    // Asserted and not just expected, because the items are taken by index right after.
    ASSERT_EQ(form->LayerList->topLevelItemCount(), 16);
    const QTreeWidgetItem *paddocks = form->LayerList->topLevelItem(1);
    EXPECT_EQ(paddocks->text(0), QStringLiteral("Paddocks"));
    EXPECT_EQ(paddocks->checkState(0), Qt::Checked) << "shown, to draw on";
    EXPECT_TRUE(paddocks->font(0).bold()) << "the layer being edited";
    EXPECT_EQ(form->LayerList->topLevelItem(0)->checkState(0), Qt::Unchecked);
    QStringList menu;
    // Each entry is "name=shortcut", with nothing after the sign where there is no shortcut. The
    // names matter beyond this list: other tests find the actions by them.
    for (const QAction *action : form->ToolsMenu->actions())
        if (!action->isSeparator())
            menu << action->objectName() + QLatin1Char('=') + action->shortcut().toString();
    EXPECT_EQ(menu, (QStringList{"DrawingTools=Ctrl+D", "LayerManager=Ctrl+L", "ViewOptions=Ctrl+O", "ZoomIn=Ctrl++",
                                 "ZoomOut=Ctrl+-", "ZoomToSelected=Ctrl+Z", "ShowImageManager=Ctrl+I",
                                 "LoadImage=", "ExportImage=", "OpenMap=", "SaveMapAs=", "OpenView=",
                                 "PrintMap=", "AssignToPaddock=Ctrl+P", "MoveMob=Ctrl+M", "DeleteObject=Del", "SaveMap=Ctrl+S",
                                 "RemoveExcessPoints=", "SubSample=", "RelocateObjects=", "Checkpoints="}));

    // Unticking a layer hides it; the list follows the view.
    form->LayerList->topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    // Item 1 is the layer being edited, so its tick must have reached the view's own setting.
    EXPECT_FALSE(form->MapView->LayerVisible(form->MapView->Edit()->ActiveLayer()));
    // The list is filled again from the view; the tick would come back here if only the list had
    // known of the change.
    form->RefreshLayerList();
    EXPECT_EQ(form->LayerList->topLevelItem(1)->checkState(0), Qt::Unchecked);

    // The same call shows the image list and hides it again. isVisibleTo asks about the list
    // within its form, whether or not the form itself is on screen.
    form->ShowImageManagerClick();
    EXPECT_TRUE(form->Images->isVisibleTo(form));
    form->ShowImageManagerClick();
    EXPECT_FALSE(form->Images->isVisibleTo(form));
}

TEST_F(FarmMapViewTest, OnAFullDiskTheMapOpensWithItsLayersAndTheStoreIsLeftAsItWas)
{
    // Counted before the window is made, to show that opening it on a full disk adds neither a map
    // nor a font.
    const QString before = Scalar(QStringLiteral("SELECT COUNT(*) FROM Maps"), MapStoreDatabase);
    const QString fonts = Scalar(QStringLiteral("SELECT COUNT(*) FROM Fonts"), MapStoreDatabase);
    TFarmMapViewForm *form = nullptr;
    {
        // The disk counts as full only while this object lives. The window is made directly and
        // not by Open, so that its whole first loading falls into the block; the pointer is
        // declared outside to outlast it.
        const WriteFaults::TDiskFull full;
        form = FarmMapView::MakeFarmMapView();
        ASSERT_NE(form, nullptr) << Shell.TakeMessageTexts().join(u'\n').toStdString();
        form->show();
    }
    // A failed write while opening must stay quiet: no trapped error and no message to the user.
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.TakeMessageTexts(), QStringList());
    ASSERT_EQ(form->MapView->Maps().Count(), 1);
    EXPECT_EQ(form->LayerList->topLevelItemCount(), 16);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Maps"), MapStoreDatabase), before);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Fonts"), MapStoreDatabase), fonts);
    // Once there is room, a save stores the fonts the view uses under the numbers it gave them.
    Draw(form);
    form->SaveClick();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    const QString hatch = Scalar(
        QStringLiteral("SELECT FontID FROM Fonts WHERE FontName = '%1'").arg(MapGlyphs::HatchFontName), MapStoreDatabase);
    // The number in the store must equal the one the manager already uses in memory. A new number
    // given at saving would leave what was drawn meanwhile pointing at another font.
    EXPECT_EQ(hatch, QString::number(TMapManager::Instance()->GetFontID(MapGlyphs::HatchFontName)));
    // The stored counter must have reached the font's number as well, or the next font could be
    // given a number already in use.
    EXPECT_GE(Scalar(QStringLiteral("SELECT ID FROM ID WHERE KeyName = 'FontID'"), MapStoreDatabase).toInt(),
              hatch.toInt());
}

TEST_F(FarmMapViewTest, ADrawnPaddockShowsItsAreaAndIsStoredBySaving)
{
    TFarmMapViewForm *form = Open();
    Draw(form);
    // The selection was made in code, so the view's report of it is raised directly to have the
    // label written.
    form->MapView->Statistic(siObjectSelected, nullptr);
    EXPECT_TRUE(form->AreaLabel->text().startsWith(QStringLiteral("Area: "))) << form->AreaLabel->text().toStdString();
    // Drops the six characters "Area: " in front and the three of the unit behind, so "Area:
    // 26.200 Ha" gives 26.2. The same area in acres would be about 65 and miss the upper limit;
    // text that is no number gives 0 and misses the lower one.
    const double hectares = form->AreaLabel->text().mid(6).chopped(3).toDouble();
    EXPECT_GT(hectares, 20);
    EXPECT_LT(hectares, 35);
    // The zooms of the tools menu: in narrows the window, to the selection fits the paddock.
    const auto width = [form] { return form->MapView->MapWindow().East - form->MapView->MapWindow().West; };
    const double before = width();
    // In once, then out twice: a single step out might only lead back to the starting width, the
    // second must go beyond it.
    form->findChild<QAction *>(QStringLiteral("ZoomIn"))->trigger();
    EXPECT_LT(width(), before);
    form->findChild<QAction *>(QStringLiteral("ZoomOut"))->trigger();
    form->findChild<QAction *>(QStringLiteral("ZoomOut"))->trigger();
    EXPECT_GT(width(), before);
    form->findChild<QAction *>(QStringLiteral("ZoomToSelected"))->trigger();
    // The window must take in the triangle from 150.001 to 150.008 and yet stay narrow, which a
    // view of the whole map would not.
    EXPECT_LE(form->MapView->MapWindow().West, 150.001);
    EXPECT_GE(form->MapView->MapWindow().East, 150.008);
    EXPECT_LT(width(), 0.05);
    SaveShot(form, QStringLiteral("FarmMapView.png"));
    form->SaveClick();
    EXPECT_FALSE(TMapManager::Instance()->GetModified());
    // Joined to the layer by name, so an object stored on some other layer would not count.
    EXPECT_EQ(Stored("SELECT Count(*) FROM Objects INNER JOIN Layers ON Objects.LayerID = Layers.LayerID WHERE "
                     "Layers.Description = 'Paddocks'"),
              QStringLiteral("1"));
    // Three points for three corners: the polygon is stored without a closing point.
    EXPECT_EQ(Stored("SELECT Count(*) FROM Points3d"), QStringLiteral("3"));
    // With nothing changed the answer is true at once and no question is put, as the empty message
    // list shows.
    EXPECT_TRUE(FarmMap::AskSaveMapChanges()) << "nothing left to save";
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

// The status bar's second panel follows the mouse over the map with the position under it: further west and north
// at the top left than at the bottom right, both near the window the map shows.
TEST_F(FarmMapViewTest, TheStatusBarShowsTheMapPositionUnderTheMouse)
{
    TFarmMapViewForm *form = Open();
    // The pattern below fits decimal degrees only, so the display is set to them and not left to a
    // default.
    form->MapView->CoordDisplay = cdDecimalDegrees;
    ASSERT_TRUE(form->StatusPanel2->isVisible());
    EXPECT_EQ(form->StatusPanel2->text(), QString());
    QWidget *box = form->MapView->PaintBox();
    // Degrees south and east, as the panel shows them.
    const auto at = [&](const QPoint &Point) {
        // The move is followed by handling the waiting events, so that the panel has been written
        // before it is read.
        QTest::mouseMove(box, Point);
        QCoreApplication::processEvents();
        static const QRegularExpression shown(QStringLiteral("^Latitude: ([0-9.]+) S  Longitude: ([0-9.]+) E$"));
        const QRegularExpressionMatch m = shown.match(form->StatusPanel2->text());
        EXPECT_TRUE(m.hasMatch()) << form->StatusPanel2->text().toStdString();
        // Longitude becomes x and latitude y. Without a match both are 0, so the checks below fail
        // too. Latitude is counted in degrees south, so the smaller y lies further north.
        return QPointF(m.captured(2).toDouble(), m.captured(1).toDouble());
    };
    const QPointF topLeft = at(QPoint(10, 10));
    const QPointF bottomRight = at(QPoint(box->width() - 10, box->height() - 10));
    for (const QPointF &point : {topLeft, bottomRight}) {
        // The middle of the window Open asks for. The tolerance is wider than half its 0.01
        // degrees, since the view may show more than was asked to fill its shape.
        EXPECT_NEAR(point.x(), 150.005, 0.02);
        EXPECT_NEAR(point.y(), 30.005, 0.02);
    }
    EXPECT_LT(topLeft.x(), bottomRight.x()) << "west to east";
    EXPECT_LT(topLeft.y(), bottomRight.y()) << "north to south";
}

TEST_F(FarmMapViewTest, TheSaveQuestionSavesDropsOrCancels)
{
    // Answer 6 is Yes, 7 is No and 2 is Cancel. Yes and No both return true, as the caller may go
    // on; only Cancel returns false and leaves the map changed and unsaved.
    const struct {
        int Answer;
        bool Result;
        const char *Stored;
        bool StillModified;
    } cases[] = {{6, true, "1", false}, {7, true, "0", false}, {2, false, "0", true}};
    for (const auto &c : cases) {
        TFarmMapViewForm *form = Open();
        Draw(form);
        // Messages are cleared for each case, so that the count of one below stands for this
        // question alone.
        Shell.Messages.clear();
        Shell.MessageAnswers = {c.Answer};
        EXPECT_EQ(FarmMap::AskSaveMapChanges(), c.Result) << c.Answer;
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Save changes to Map?"));
        EXPECT_EQ(Stored("SELECT Count(*) FROM Objects"), QString::fromLatin1(c.Stored)) << c.Answer;
        EXPECT_EQ(TMapManager::Instance()->GetModified(), c.StillModified) << c.Answer;
        // The window shows the map as it now is: dropped, the drawing is gone from it too.
        ASSERT_TRUE(form->MapView->GetDefaultMap()) << c.Answer;
        // Looked up after the question and not kept from before, so that it belongs to the map the
        // window now has.
        TMapLayer *paddocks = form->MapView->GetDefaultMap()->FindLayer(QStringLiteral("Paddocks"));
        // The layer's objects are loaded before they are counted, or a count of 0 after No could
        // just mean that they had not been read.
        paddocks->ForceLoad();
        EXPECT_EQ(paddocks->Objects().Count(), c.Answer == 7 ? 0 : 1) << c.Answer;
        if (c.Answer == 7) {
            EXPECT_EQ(form->StatusPanel1->text(), QString()) << "the dropped drawing's measure goes with it";
        }
        // Closing: Cancel stops the caller silently and keeps the window; otherwise the window goes.
        Shell.MessageAnswers = {2};
        // Only after Cancel is there still something to ask about. The first close then throws
        // EAbort and keeps the window; with No queued, the second close drops the drawing and goes
        // through. After Yes or No the queued Cancel must not be asked for at all.
        if (c.StillModified) {
            EXPECT_THROW(FarmMap::CloseFarmMapView(true), EAbort);
            EXPECT_TRUE(FarmMapView::FarmMapViewForm());
            Shell.MessageAnswers = {7};
        }
        EXPECT_NO_THROW(FarmMap::CloseFarmMapView(true));
        EXPECT_FALSE(FarmMapView::FarmMapViewForm());
        // The object stored by Yes would otherwise be counted again in the No and Cancel cases,
        // which expect "0".
        ExecValues(QStringLiteral("DELETE FROM Objects"), MapStoreDatabase);
        ExecValues(QStringLiteral("DELETE FROM Points3d"), MapStoreDatabase);
    }
    // EAbort is the silent way to stop, so it must not have been recorded as an error either.
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(FarmMapViewTest, DeleteAsksFirstUnlessTheFlagIsOff)
{
    TFarmMapViewForm *form = Open();
    TMapLayer *layer = form->MapView->Edit()->ActiveLayer();
    Draw(form);
    Shell.MessageAnswers = {7};
    // After No the object must also stay selected: the next click deletes it without a new
    // selection.
    form->DeleteButtonClick();
    EXPECT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(layer->Objects().Count(), 1) << "No keeps it";
    form->AskBeforeDelete = false;
    form->DeleteButtonClick();
    // The count is still the one from the first click, so the second delete put no question.
    EXPECT_EQ(Shell.Messages.size(), 1) << "not asked";
    EXPECT_EQ(layer->Objects().Count(), 0);
    form->DeleteButtonClick();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << "nothing selected: nothing happens";
}

TEST_F(FarmMapViewTest, LayerNamesAreStoredAsTheUserWroteThem)
{
    // Each sign here can break a careless statement: the apostrophe ends an SQL text, % is a
    // wildcard, %2 is a marker for QString::arg, and the umlaut is lost in plain ASCII.
    const QString name = QStringLiteral("O'Brien's \"North\"; 50% %2 Überweide");
    TFarmMapViewForm *form = Open();
    form->MapView->Edit()->ActiveLayer()->SetDescription(name);
    form->SaveClick();
    // The window is freed and opened again, so that the name checked in the list has been read
    // from the store and is not the one still in memory.
    FarmMapView::FreeFarmMapView();
    EXPECT_EQ(Stored("SELECT Description FROM Layers WHERE Description LIKE 'O%'"), name);
    form = Open();
    EXPECT_EQ(form->LayerList->topLevelItem(1)->text(0), name);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// A picture file loaded through the file dialog is stored as an image; with its place it is shown on the aerial
// photo layer, and loading the same file again takes the same row and object. A picture without a place is only
// stored (its title question cancelled: the path).
TEST_F(FarmMapViewTest, LoadedPicturesAreStoredOnceAndPlacedWhenTheyHaveTheirPlace)
{
    // The map's farm and paddock names come from the client's data, as in the program.
    ovData::ovSession()->AddStandardAlias(QStringLiteral("MappingDataLocal"), Dir() + QStringLiteral("/vek.db"));
    // The file dialog keeps its folder in the per-user settings.
    ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
    ConfigFiler::SetConfigDatabase(2, QStringLiteral("VekLocal"));
    // Runs on leaving the test, also when an ASSERT returns early, so the alias and the settings
    // database do not reach the next test.
    const auto restore = qScopeGuard([] {
        ovData::ovSession()->DeleteAlias(QStringLiteral("MappingDataLocal"));
        ConfigFiler::SetConfigDatabase(2, QString());
    });
    TFarmMapViewForm *form = Open();
    const struct {
        const char *File;
        bool Placed;
    } cases[] = {{"placed.bmp", true}, {"unplaced.bmp", false}};
    for (const auto &c : cases) {
        const QString file = Dir() + QLatin1Char('/') + QLatin1String(c.File);
        {
            TMapImage picture;
            // The picture is twice as wide as high, and so is its place: 0.004 by 0.002 degrees.
            picture.Bitmap = QImage(8, 4, QImage::Format_RGB32);
            picture.Bitmap.fill(Qt::blue);
            picture.Description = QLatin1String(c.File);
            picture.BoundRect.West = 150.002;
            picture.BoundRect.North = -30.002;
            picture.BoundRect.East = 150.006;
            picture.BoundRect.South = -30.004;
            ASSERT_TRUE(picture.ExportToFile(file));
            // The export writes the picture's place into files beside it. Without these two the
            // same kind of picture is loaded as one that has no place.
            if (!c.Placed) {
                QFile::remove(Dir() + QStringLiteral("/unplaced.vdm"));
                QFile::remove(Dir() + QStringLiteral("/unplaced.vbm"));
            }
        }
        // The file dialog answered with the file, any other dialog cancelled.
        QTimer answer;
        // A repeating timer, because loading blocks in a modal dialog and may open a second one,
        // the title question. QFileDialog is itself a QDialog, so it must be tried first;
        // otherwise the file dialog would be cancelled like the others.
        QObject::connect(&answer, &QTimer::timeout, [&file] {
            if (auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                // As the user types the name and presses Open.
                files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
                files->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->click();
            } else if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                other->reject();
            }
        });
        answer.start(20);
        form->LoadImageClick();
        // The second load of the same file must find the first one's row and object: one row and,
        // for the placed picture, one object are expected below.
        form->LoadImageClick();
        answer.stop();
        const QString where = QStringLiteral(" FROM Images WHERE ImagePath = '") + file + QLatin1Char('\'');
        EXPECT_EQ(Row(QStringLiteral("SELECT Count(*)") + where), QStringLiteral("1")) << c.File;
        // The placed picture brings its description along. For the other the title question was
        // cancelled, so the path takes its place.
        EXPECT_EQ(Row(QStringLiteral("SELECT Description") + where),
                  c.Placed ? QLatin1String(c.File) : file) << c.File;
        const TMapLayer *aerial = form->MapView->GetDefaultMap()->FindLayer(QStringLiteral("Aerial Photos"));
        const QString imageID = Row(QStringLiteral("SELECT ImageID") + where);
        int shown = 0;
        // Counts the objects of type 8 whose ExtraID is the stored ImageID. The layer may be
        // missing at this point, in which case the count stays 0.
        for (int i = 0; aerial && i < aerial->Objects().Count(); ++i)
            shown += aerial->Objects().Item(i)->ObjectType == 8 &&
                     QString::number(aerial->Objects().Item(i)->ExtraID) == imageID;
        EXPECT_EQ(shown, c.Placed ? 1 : 0) << c.File;
    }
    TMapLayer *aerial = form->MapView->GetDefaultMap()->FindLayer(QStringLiteral("Aerial Photos"));
    ASSERT_NE(aerial, nullptr);
    EXPECT_TRUE(form->MapView->LayerVisible(aerial));
    EXPECT_EQ(aerial->Group()->Layers().Item(0), aerial) << "beneath the other layers of its group";
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// With livestock features on, the mob display lists the stocked paddocks with their mobs and head; a mob chosen
// there goes to the paddock of the selected map object through the movements dialog.
TEST_F(FarmMapViewTest, TheMobDisplayListsTheStockedPaddocksAndMovesAMobToTheSelectedOne)
{
    using namespace LivestockFixture;
    Build();
    // Moves 30 ewes from the yards to Top, so that a stocked paddock with a known head count is
    // there before the window opens.
    TJob move;
    move.MobID = MobEwes;
    move.FromPdkID = Yards;
    move.Dests = {{PdkTop, 30}};
    move.Date = StartDate() + 1;
    move.Time = 0.5;
    Apply(move, false);

    TFarmMapViewForm *form = Open();
    form->RefreshMobDisplay(false);
    EXPECT_FALSE(form->Mobs->isVisibleTo(form));
    form->RefreshMobDisplay(true);
    ASSERT_TRUE(form->Mobs->isVisibleTo(form));
    QTreeWidgetItem *ewes = nullptr;
    // The list has paddocks at the top and their mobs below. A mob is known by the ID in its user
    // data, and the paddock by its name and farm together.
    for (int i = 0; i < form->Mobs->topLevelItemCount(); ++i) {
        QTreeWidgetItem *paddock = form->Mobs->topLevelItem(i);
        for (int j = 0; j < paddock->childCount(); ++j)
            if (paddock->child(j)->data(0, Qt::UserRole).toInt() == MobEwes &&
                paddock->text(0) == QStringLiteral("Top : ") + FarmRiverName)
                ewes = paddock->child(j);
    }
    ASSERT_TRUE(ewes) << "the ewes on Top";
    EXPECT_EQ(ewes->text(1), QStringLiteral("30"));

    // Nothing chosen, or no paddock selected on the map: a word, no dialog.
    int dialogs = 0, destination = 0;
    // Stands in for the movements dialog: it counts its calls, notes the paddock if there is
    // exactly one, and returns true as if the user had accepted.
    MapMobMoves::SetMovementsDialog([&] {
        ++dialogs;
        const auto &w = LSJobServices::LSWizardData();
        destination = w.DestPaddocks.Count() == 1 ? w.DestPaddocks.Objects(0)->PdkID : 0;
        return true;
    });
    const auto reset = qScopeGuard([] { MapMobMoves::SetMovementsDialog(nullptr); });
    form->Mobs->setCurrentItem(nullptr);
    // First no mob is chosen, then a mob but no map object. Each click must end in its own
    // message; that neither opened the dialog shows later, when the count of calls is exactly 1.
    form->MoveMobClick();
    form->Mobs->setCurrentItem(ewes);
    form->MoveMobClick();
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please select a Mob in the list of Mobs first."));
    EXPECT_EQ(Shell.Messages[1].Text, QStringLiteral("Please select the Paddock the Mob is to move to on the map."));

    // The selected boundary is the ridge's: the ewes go there.
    TMapObject *object = Draw(form);
    // Saved first, so that the object is in the store before a link is made to its ID.
    form->SaveClick();
    // An object is only traced to a paddock that is current, so the ridge is made current before
    // the move.
    Exec(QStringLiteral("UPDATE PdkStats SET IsCurrent = -1 WHERE PdkID = %1").arg(PdkRidge));
    MapLinks::CreateMapDataLinks(PdkRidge, object->GetID(), 0, QStringLiteral("PdkMapID"), 1);
    form->MapView->Edit()->SetActiveObject(object);
    // Taken after the link is made, because linking may itself ask about a differing area. Only
    // messages of the move itself are then counted.
    const qsizetype shown = Shell.Messages.size();
    form->Mobs->setCurrentItem(ewes);
    form->MoveMobClick();
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(destination, PdkRidge);
    EXPECT_EQ(Shell.Messages.size(), shown) << "no word when the move goes ahead";
}

} // namespace

namespace {

// Measuring with the drawing tools, by the mouse: two clicks show the distance in the measuring window, a right
// click ends the measurement; the layer list never shows the view's work layer; the polygon tool chosen before
// draws a polygon again after "New" (its last corner ended by a right click).
TEST_F(FarmMapViewTest, MeasuringShowsTheDistanceListsNoWorkLayerAndLeavesTheChosenToolAsItWas)
{
    TFarmMapViewForm *form = Open();
    form->findChild<QAction *>(QStringLiteral("DrawingTools"))->trigger();
    TMapDrawBarForm *bar = MapDrawBar::MapDrawBarForm();
    ASSERT_NE(bar, nullptr);
    // Presses a tool button by its tag, as a user would. The checks inside leave only this lambda
    // when they fail, so a missing button is reported without being pressed.
    const auto tool = [bar](int Tag) {
        QToolButton *button = bar->findChild<QToolButton *>(QStringLiteral("Tool%1").arg(Tag));
        ASSERT_NE(button, nullptr) << Tag;
        ASSERT_TRUE(button->isEnabled()) << Tag;
        QTest::mouseClick(button, Qt::LeftButton);
    };
    QWidget *box = form->MapView->PaintBox();
    // The pointer is moved before the click, so that the view has followed it to the spot when the
    // button goes down.
    const auto click = [box](int X, int Y, Qt::MouseButton Button = Qt::LeftButton) {
        QTest::mouseMove(box, QPoint(X, Y));
        QTest::mouseClick(box, Button, Qt::NoModifier, QPoint(X, Y));
    };
    // The polygon is chosen first and measuring second. After the measurement the polygon must
    // still be the chosen object, though it is not pressed again.
    tool(2001);
    tool(105);
    click(100, 100);
    click(300, 100);
    TMapMeasureForm *measure = MapMeasure::MeasureForm();
    ASSERT_NE(measure, nullptr);
    EXPECT_TRUE(measure->isVisible());
    // A number beginning with 1 to 9 and then a unit: an empty text or a distance of 0 does not
    // fit.
    EXPECT_TRUE(measure->laDistance->text().contains(QRegularExpression(QStringLiteral("^[1-9][0-9.,]* [A-Za-z]+$"))))
        << measure->laDistance->text().toStdString();
    // With a single leg measured, the total must equal that leg.
    EXPECT_EQ(measure->laCumDist->text(), measure->laDistance->text());
    // A third corner makes a surface, so the area is filled in from here on.
    click(300, 300);
    EXPECT_FALSE(measure->laArea->text().isEmpty());
    // The work layer's name begins with a slash. It is looked for while measuring and again after
    // the end and a refresh, since either moment could bring it into the list.
    for (int i = 0; i < form->LayerList->topLevelItemCount(); ++i)
        EXPECT_FALSE(form->LayerList->topLevelItem(i)->text(0).startsWith(QLatin1Char('/')))
            << form->LayerList->topLevelItem(i)->text(0).toStdString();
    click(300, 300, Qt::RightButton);
    form->RefreshLayerList();
    for (int i = 0; i < form->LayerList->topLevelItemCount(); ++i)
        EXPECT_FALSE(form->LayerList->topLevelItem(i)->text(0).startsWith(QLatin1Char('/')))
            << form->LayerList->topLevelItem(i)->text(0).toStdString();

    tool(103);
    click(120, 120);
    click(320, 120);
    click(320, 320);
    // The right click on the last corner must not add a fourth point; three are expected in the
    // store.
    click(320, 320, Qt::RightButton); // ends the polygon
    form->SaveClick();
    EXPECT_EQ(Stored("SELECT Count(*) FROM Objects"), QStringLiteral("1"));
    // Type and number of points in one value: "1|3" is a polygon with three corners.
    EXPECT_EQ(Stored("SELECT ObjectType & '|' & (SELECT Count(*) FROM Points3d p WHERE p.ObjectID = o.ObjectID) "
                     "FROM Objects o"),
              QStringLiteral("1|3"))
        << "a polygon of three corners, nothing of the measurement";
    EXPECT_TRUE(Shell.Traps.isEmpty());
    // The measuring window is separate from the farm map window, so it is freed here and not left
    // to TearDown.
    MapMeasure::FreeMeasureForm();
}

} // namespace

namespace {

// The layer a person picks in the layer list stays the one drawn on after Save Map and after a menu was opened and
// closed: the drawing tools keep showing it with their object buttons, and what is drawn next is stored on it.
TEST_F(FarmMapViewTest, TheChosenLayerStaysChosenAfterSavingAndAfterAMenu)
{
    TFarmMapViewForm *form = Open();
    QTreeWidget *list = form->LayerList;
    ASSERT_GT(list->topLevelItemCount(), 3);
    // Item 3 and not item 1, which is the layer chosen on opening: falling back to the default
    // would otherwise go unnoticed.
    QTreeWidgetItem *chosen = list->topLevelItem(3);
    // Kept as text, because saving and refreshing may fill the list anew and the item would then
    // be gone.
    const QString name = chosen->text(0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(chosen).center());
    ASSERT_EQ(form->MapView->Edit()->ActiveLayer()->Description(), name);
    form->findChild<QAction *>(QStringLiteral("DrawingTools"))->trigger();
    TMapDrawBarForm *bar = MapDrawBar::MapDrawBarForm();
    ASSERT_NE(bar, nullptr);
    // The choice shows in four places that must agree after each step: the view's edited layer,
    // the name on the drawing tools, their enabled polygon button and the list's current item.
    const auto shown = [&](const char *Step) {
        const TMapLayer *active = form->MapView->Edit()->ActiveLayer();
        EXPECT_EQ(active ? active->Description() : QString(), name) << Step;
        EXPECT_EQ(bar->pnLayer->text(), name) << Step;
        QToolButton *polygon = bar->findChild<QToolButton *>(QStringLiteral("Tool2001"));
        EXPECT_TRUE(polygon && polygon->isEnabled()) << Step;
        ASSERT_NE(list->currentItem(), nullptr) << Step;
        EXPECT_EQ(list->currentItem()->text(0), name) << Step;
    };
    Draw(form);
    form->findChild<QAction *>(QStringLiteral("SaveMap"))->trigger();
    shown("after Save Map");

    // A menu opened and closed: the focus comes back to the list.
    list->clearFocus();
    // Showing the menu blocks until it closes, so the closing is queued beforehand and runs in the
    // menu's own event loop.
    QTimer::singleShot(0, form->ToolsMenu, [form] { form->ToolsMenu->close(); });
    form->ToolsMenu->exec(form->mapToGlobal(QPoint(10, 10)));
    // The focus is given back with the reason a closing menu has, so that the list goes through
    // the same focus change as in use.
    list->setFocus(Qt::PopupFocusReason);
    QCoreApplication::processEvents();
    shown("after a menu");

    Draw(form);
    form->findChild<QAction *>(QStringLiteral("SaveMap"))->trigger();
    // Both drawings, before and after the menu, must be on the chosen layer; a count of 1 would
    // mean that one went elsewhere.
    EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM Objects o INNER JOIN Layers l ON l.LayerID = o.LayerID WHERE "
                                 "l.Description = '%1'").arg(name)),
              QStringLiteral("2"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace

namespace {

// What a person does that cannot be done is told in a plain note, never the error trap: a picture of a kind the map
// does not load, a damaged picture, and drawing after the layer drawn on was deleted. Nothing is stored of them.
TEST_F(FarmMapViewTest, APictureThatCannotBeLoadedAndDrawingWithoutALayerAreToldInANote)
{
    ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
    ConfigFiler::SetConfigDatabase(2, QStringLiteral("VekLocal"));
    const auto restore = qScopeGuard([] { ConfigFiler::SetConfigDatabase(2, QString()); });
    TFarmMapViewForm *form = Open();
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // A sound picture of a kind that is refused, so the note must come from its extension and not
    // from its content.
    ASSERT_TRUE(picture.save(Dir() + QStringLiteral("/photo.png"), "PNG"));
    {
        QFile damaged(Dir() + QStringLiteral("/damaged.tif"));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The length is given because a zero byte follows the first three characters: 4 bytes and
        // 18 of text make 22. The file begins like a TIFF, but no picture follows. Leaving the
        // block closes it before it is loaded.
        damaged.write("II*\0this is no picture", 22);
    }
    const struct {
        const char *File;
        const char *Note;
    } cases[] = {{"photo.png", ".png is not a recognised file extension."}, {"damaged.tif", "Unable to read the image"}};
    for (const auto &c : cases) {
        const QString file = Dir() + QLatin1Char('/') + QLatin1String(c.File);
        QTimer answer;
        // Answers the file dialog only. No other dialog is expected here, as both pictures are
        // refused with a note.
        QObject::connect(&answer, &QTimer::timeout, [&file] {
            if (auto *files = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
                files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(file);
                files->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open)->click();
            }
        });
        answer.start(20);
        Shell.Messages.clear();
        form->findChild<QAction *>(QStringLiteral("LoadImage"))->trigger();
        answer.stop();
        ASSERT_EQ(Shell.Messages.size(), 1) << c.File;
        EXPECT_TRUE(Shell.Messages[0].Text.contains(QLatin1String(c.Note))) << Shell.Messages[0].Text.toStdString();
        // The kind is checked as well as the text: a note and not an error.
        EXPECT_EQ(Shell.Messages[0].MsgKind, VekMessage::mkNote) << c.File;
        EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM Images")), QStringLiteral("0")) << c.File;
    }

    // The layer drawn on deleted in the layer manager, then New chosen in the drawing tools.
    QTreeWidget *list = form->LayerList;
    QTreeWidgetItem *chosen = list->topLevelItem(3);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(chosen).center());
    const QString name = chosen->text(0);
    form->findChild<QAction *>(QStringLiteral("DrawingTools"))->trigger();
    // Yes to the question the deletion puts.
    Shell.MessageAnswers = {6};
    QTimer manager;
    // Tries until the layer manager is up, then stops itself before pressing Delete, so that a
    // second round cannot delete another layer. The close is queued, so it runs after the click
    // has been dealt with, and it lapses if the dialog has already gone.
    QObject::connect(&manager, &QTimer::timeout, [&manager] {
        if (QWidget *dialog = QApplication::activeModalWidget())
            if (auto *remove = dialog->findChild<QAbstractButton *>(QStringLiteral("btnDeleteLayer"))) {
                manager.stop();
                remove->click();
                QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
            }
    });
    manager.start(20);
    form->findChild<QAction *>(QStringLiteral("LayerManager"))->trigger();
    manager.stop();
    ASSERT_EQ(form->MapView->GetDefaultMap()->FindLayer(name), nullptr) << "deleted";
    Shell.Messages.clear();
    // New stays enabled without a layer to draw on, and pressing it gives the reason in a note.
    QToolButton *create = MapDrawBar::MapDrawBarForm()->findChild<QToolButton *>(QStringLiteral("Tool103"));
    ASSERT_TRUE(create && create->isEnabled());
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please pick a layer to draw onto first..."));
    EXPECT_EQ(Shell.Messages[0].MsgKind, VekMessage::mkNote);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

} // namespace
