// The image library window on the map store: which images opening it takes over, showing an image in its pixel
// frame, the list's actions (rename, delete, export, reading a coordinate file), transparency reaching the loaded
// image objects, a new picture chosen over a known one, the settings kept between sessions, and MapImportImage.
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapGetCoords.h"
#include "lib/ovmap/MapImageList.h"
#include "lib/ovmap/MapPhotoForm.h"
#include "lib/ovmap/MapPickTrans.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovmapbase/dbMapUtil.h"
#include "tests/lib/ovmap/MapModelFixture.h"
#include "tests/vek/support/SaveShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTreeWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QSplitter>
#include <QTextStream>
#include <QTreeWidget>

namespace {

using MapModelFixture::WhenShown;

// Fixture with three image rows whose owners differ while client 5 is the current one: 21 is
// placed and names no client, 22 is unplaced and belongs to client 0, and 23 belongs to client 9.
// File dialogs are answered through Choose, the recorded shell messages stand in Shell, and Row
// reads results back from the database.
class MapPhotoFormTest : public MapModelFixture::MapModel {
protected:
    void SetUp() override
    {
        MapModel::SetUp();
        ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
        ConfigFiler::SetConfigDatabase(2, MapModelFixture::MapAlias);
        // Opening the image window assigns ownerless images to the current client. The value 5
        // differs from every owner stored below, so a changed row can be told from an untouched
        // one.
        TMapManager::SetClientID(5);
        // A placed picture of no owner, an unplaced one owned by nobody (0), another client's.
        Picture(QStringLiteral("placed.bmp"));
        Picture(QStringLiteral("unplaced.bmp"));
        // ClientID is left out on purpose, so this row differs from image 22, where the owner is
        // stored as 0. Both forms have to count as ownerless.
        dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, Description, ImagePath, West, North, East, "
                                             "South, CoordSystem, Generated) VALUES (21, 'Placed', '%1', 150, -30, "
                                             "150.5, -30.25, 'WGS84', 0)")
                                  .arg(Dir + QStringLiteral("/placed.bmp")));
        {
            // Stored as the program stores a picture without coordinates.
            TMapImage unplaced;
            unplaced.LoadFromFile(Dir + QStringLiteral("/unplaced.bmp"));
            // Saving gives the picture a row and an ID of its own. The update that follows moves
            // the row to the fixed ID 22, so it has to come after the save, when ImageID is known.
            unplaced.SaveImageInfo();
            dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Images SET ImageID = 22, ClientID = 0 WHERE ImageID = %1")
                                      .arg(unplaced.ImageID));
        }
        // No picture file is created for this row. It serves to show whose images are listed and
        // taken over, and is not loaded by the tests.
        dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, ClientID, Description, ImagePath, "
                                             "Generated) VALUES (23, 9, 'Theirs', 'theirs.bmp', 0)"));
    }
    // The file chooser, the key state and the client ID are global and would outlive the test.
    // Left in place, a chooser would hand this test's file names to the next one.
    void TearDown() override
    {
        MapPhoto::SetFileChooser({});
        TMapView::SetKeyStateSeam({});
        TMapManager::SetClientID(0);
        MapModel::TearDown();
    }
    // An 8 x 4 picture, red at its top-left pixel, blue elsewhere.
    void Picture(const QString &Name)
    {
        // The single red pixel makes orientation testable: a picture drawn upside down or mirrored
        // would show red in another corner. It is also the colour that the top-left rule for
        // transparency must pick.
        QImage picture(8, 4, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        picture.setPixel(0, 0, qRgb(255, 0, 0));
        ASSERT_TRUE(picture.save(Dir + QLatin1Char('/') + Name, "BMP"));
    }
    // Returns the fields of the first row joined by "|", for instance "True|255", and an empty
    // string when the query finds nothing. Further rows are ignored, so a query should select one
    // row or a count.
    QString Row(const QString &SQL)
    {
        auto q = dbMapUtil::MapCreateQuery(SQL);
        QStringList values;
        for (int i = 0; !q->IsEmpty() && i < q->FieldCount(); ++i)
            values << q->Field(i)->AsString();
        return values.join(u'|');
    }
    // Replaces the file dialogs by a fixed answer and checks that the expected kind of dialog was
    // asked for. Returning true means a file was chosen; a chooser that returns false stands for a
    // cancelled dialog. The answer stays in force until another chooser is set.
    void Choose(const QString &Kind, const QString &File, bool Jpeg = false)
    {
        MapPhoto::SetFileChooser([Kind, File, Jpeg](const QString &Asked, QString &Chosen, bool &J) {
            EXPECT_EQ(Asked, Kind);
            Chosen = File;
            J = Jpeg;
            return true;
        });
    }
    TRecordingHooks Shell;
};

TEST_F(MapPhotoFormTest, OpeningTakesOverOnlyOwnerlessImagesAndKeepsItsSettings)
{
    // Stored bar widths and the ones the window uses. 700 and 40 are turned down in favour of 163,
    // while 240 is kept.
    const struct {
        int Stored, Used;
    } widths[] = {{700, 163}, {40, 163}, {240, 240}};
    for (const auto &w : widths) {
        // The settings are written before the form is created, because it takes them over when it
        // opens. The second key holds the width of list column 2.
        ConfigFiler::SetConfigInteger(QStringLiteral("MP_BarWidth"), w.Stored);
        ConfigFiler::SetConfigInteger(QStringLiteral("MP_BarWidth.2"), 120);
        TMapPhotoForm form;
        form.resize(1000, 600);
        form.show();
        // The splitter has real sizes once the form is laid out, which is why the form is given a
        // size and shown first.
        EXPECT_EQ(form.Splitter->sizes().constFirst(), w.Used) << w.Stored;
        EXPECT_EQ(form.ListView1->columnWidth(2), 120);
        EXPECT_EQ(form.ViewStyle(), 3) << "details";
        EXPECT_FALSE(form.ListView1->isColumnHidden(3)) << "details show the coordinates";
        EXPECT_FALSE(form.cbPrecision->isVisibleTo(&form));
        EXPECT_FALSE(form.cbGrid->isEnabled());
        EXPECT_FALSE(form.acEditPath->isEnabled());
    }
    // The other client's image stays theirs and is not listed.
    EXPECT_EQ(Row(QStringLiteral("SELECT ClientID FROM Images WHERE ImageID = 21")), QStringLiteral("5"));
    EXPECT_EQ(Row(QStringLiteral("SELECT ClientID FROM Images WHERE ImageID = 22")), QStringLiteral("5"));
    EXPECT_EQ(Row(QStringLiteral("SELECT ClientID FROM Images WHERE ImageID = 23")), QStringLiteral("9"));
    {
        // The form lives in its own block because the setting checked after it has to be written
        // by the time the form is gone.
        TMapPhotoForm form;
        ASSERT_EQ(form.ListView1->topLevelItemCount(), 2);
        // Switching to the small style hides the other columns and is remembered as style 1, which
        // the next form starts with in place of the details style 3.
        form.acSmall->trigger();
        EXPECT_TRUE(form.ListView1->isColumnHidden(1)) << "descriptions only";
    }
    EXPECT_EQ(ConfigFiler::GetConfigInteger(QStringLiteral("MP_ViewStyle"), -1), 1);
    TMapPhotoForm again;
    EXPECT_EQ(again.ViewStyle(), 1);
    EXPECT_TRUE(Shell.Errors.isEmpty()) << Shell.Errors.join(u'\n').toStdString();
}

TEST_F(MapPhotoFormTest, AShownImageIsRenamedExportedMadeTransparentAndDeletedKeepingItsFile)
{
    TMapPhotoForm form;
    form.resize(1000, 600);
    form.show();
    // Nothing shown: the commands that need an image say so.
    form.TransparencyClick();
    form.btnExport->click();
    // One of the two commands answers with a message and the other with an error, so both lists
    // are checked and then cleared for the steps that follow.
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("No image loaded")});
    EXPECT_EQ(Shell.Errors, QStringList{QStringLiteral("Select an image first...")});
    Shell.Messages.clear();
    Shell.Errors.clear();

    // Shown in its pixel frame, with its real extent kept.
    form.SetCurrentImage(21);
    ASSERT_TRUE(form.ImageShown());
    // The form keeps two extents. RealExtent holds the geographic one from the row, while the
    // image's BoundRect is switched to pixel numbers: 8 columns run from 0 to East 7, and 4 rows
    // from 0 to North 3, counted upwards.
    EXPECT_EQ(form.RealExtent().West, 150);
    EXPECT_EQ(form.RealExtent().South, -30.25);
    EXPECT_EQ(form.Image()->BoundRect.North, 3);
    EXPECT_EQ(form.Image()->BoundRect.East, 7);
    EXPECT_EQ(form.edWest->text(), QStringLiteral("150.000000"));
    EXPECT_EQ(form.StatusPanels[2]->text(), Dir + QStringLiteral("/placed.bmp"));
    EXPECT_EQ(form.StatusPanels[3]->text(), QStringLiteral("Image Info: Pixels: 8W x 4H, 0Kb"));
    ASSERT_NE(form.ImageObject(), nullptr);
    // The map object draws the very image instance that the form holds, so a change to that image
    // needs no copying to reach the view.
    EXPECT_EQ(form.ImageObject()->LinkedImage(), form.Image());
    SaveShot(&form, QStringLiteral("map_photo_form.png"));
    // Drawn in its pixel frame, its top row at the top.
    TPoint blue, red;
    // The points are pixel centres in the pixel frame. Row 3 is the top row, so (0.5, 3.5) is the
    // red top-left pixel and (4.5, 1.5) lies well inside the blue.
    form.MapView->MapLPtoDP(4.5, 1.5, blue);
    form.MapView->MapLPtoDP(0.5, 3.5, red);
    const QImage drawn = form.MapView->grab().toImage();
    EXPECT_EQ(drawn.pixelColor(blue.X, blue.Y), QColor(Qt::blue));
    EXPECT_EQ(drawn.pixelColor(red.X, red.Y), QColor(Qt::red));

    // Renamed in place with both quote characters: written at once.
    QTreeWidgetItem *placed = nullptr;
    // The item is found through the image ID in its user data, which does not depend on how the
    // list is sorted.
    for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i)
        if (form.ListView1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 21)
            placed = form.ListView1->topLevelItem(i);
    ASSERT_NE(placed, nullptr);
    // Setting the text has the same effect as editing the entry in the list: the change goes to
    // the database without a separate save.
    placed->setText(0, QStringLiteral("Tom's \"top\" paddock"));
    EXPECT_EQ(Row(QStringLiteral("SELECT Description FROM Images WHERE ImageID = 21")),
              QStringLiteral("Tom's \"top\" paddock"));

    // Exported with the real extent; a name without extension gets ".bmp", or ".jpg" by the JPEG filter.
    for (const bool jpeg : {false, true}) {
        Shell.Messages.clear();
        const QString base = Dir + (jpeg ? QStringLiteral("/out-jpeg") : QStringLiteral("/out"));
        const QString file = base + (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
        Choose(QStringLiteral("save"), base, jpeg);
        form.ExportClick();
        EXPECT_TRUE(QFileInfo::exists(file)) << jpeg;
        QFile vdm(base + QStringLiteral(".vdm"));
        ASSERT_TRUE(vdm.open(QIODevice::ReadOnly | QIODevice::Text));
        // -30.25 is the geographic south edge. In the pixel frame this edge is 0, so the line
        // proves that the real extent was used for the export.
        EXPECT_TRUE(QString::fromUtf8(vdm.readAll()).contains(QStringLiteral("South=-30.25")));
        EXPECT_EQ(Shell.Messages,
                  QStringList{QStringLiteral("Successfully exported to %1.\r\rIf copying to another destination "
                                             "don't forget the .vdm file which describes the image digitising "
                                             "(coordinate) information")
                                  .arg(file)});
    }
    // The view draws in pixel coordinates, so the image must have its pixel frame back after the
    // export. Otherwise later clicks and drawing would miss the picture.
    EXPECT_EQ(form.Image()->BoundRect.North, 3) << "the pixel frame back";

    // Transparency from the top-left pixel, reaching a loaded image object of another map; then by Shift-click.
    auto *other = new TMap();
    TMapLayer *layer = other->CreateLayer(other->CreateLayerGroup(QStringLiteral("G")), QStringLiteral("Photos"));
    // A separate image instance with the same ID, in a map that is not handed to the form. The
    // transparency change can reach it through the ID alone.
    auto *loaded = new TMapImage();
    loaded->ImageID = 21;
    loaded->BoundRect = form.RealExtent();
    new TMapObject(layer, loaded);
    Shell.Messages.clear();
    // The first call takes the colour of the top-left pixel and stores it. The second finds a
    // colour already set and says so, which leaves red in the row.
    form.TransparencyClick();
    form.TransparencyClick();
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_TRUE(Shell.Messages[0].startsWith(QStringLiteral("The top left pixel of the image has been used")));
    EXPECT_TRUE(Shell.Messages[1].startsWith(QStringLiteral("A default transparent colour has already been")));
    EXPECT_EQ(Row(QStringLiteral("SELECT Transparent, TransparentColour FROM Images WHERE ImageID = 21")),
              QStringLiteral("True|%1").arg(int(clRed)));
    EXPECT_TRUE(loaded->Transparent);
    EXPECT_EQ(loaded->TransparentColour, clRed);
    // Supplies a pressed Shift key without a keyboard. It stays in force for the rest of the test
    // and is removed in TearDown.
    TMapView::SetKeyStateSeam([] {
        TMapKeyState keys;
        keys.Shift = true;
        return keys;
    });
    TPoint at;
    form.MapView->MapLPtoDP(4.5, 1.5, at);
    WhenShown<TMapPickTransForm>([](TMapPickTransForm *F) {
        EXPECT_EQ(F->Colour(), clBlue) << "the colour under the mouse";
        F->btnOpaque->click();
    });
    // The view's mouse handler is called directly with device coordinates over a blue pixel.
    // Choosing opaque stores blue as the colour but turns transparency off, hence "False" together
    // with the colour blue.
    form.MapView->OnMouseDown(form.MapView, Qt::LeftButton, Qt::ShiftModifier, at.X, at.Y);
    EXPECT_EQ(Row(QStringLiteral("SELECT Transparent, TransparentColour FROM Images WHERE ImageID = 21")),
              QStringLiteral("False|%1").arg(int(clBlue)));
    EXPECT_FALSE(loaded->Transparent);

    // Delete: refused for an image of a VRT project; otherwise asked, and the picture file stays.
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Images SET WriteProtect = -1 WHERE ImageID = 21"));
    form.ListView1->setCurrentItem(placed);
    Shell.Messages.clear();
    form.acDelete->trigger();
    EXPECT_EQ(Shell.Messages,
              QStringList{QStringLiteral("This image cannot be deleted as it is being used in a VRT Project")});
    dbMapUtil::MapSQLExec(QStringLiteral("UPDATE Images SET WriteProtect = 0 WHERE ImageID = 21"));
    for (const TAppAnswer answer : {TAppAnswer::No, TAppAnswer::Yes}) {
        // The item is looked up by ID in each round instead of reusing the earlier pointer, since
        // the list may have been filled again in the meantime.
        for (int i = 0; i < form.ListView1->topLevelItemCount(); ++i)
            if (form.ListView1->topLevelItem(i)->data(0, Qt::UserRole).toInt() == 21)
                form.ListView1->setCurrentItem(form.ListView1->topLevelItem(i));
        Shell.Answers = {answer};
        Shell.Questions.clear();
        form.acDelete->trigger();
        EXPECT_EQ(Shell.Questions,
                  QStringList{QStringLiteral("Delete all references to the image Tom's \"top\" paddock\"?\r\r(All "
                                             "objects in the mapping system that use this image will be removed, "
                                             "but the image will not be deleted from disk)")});
        EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM Images WHERE ImageID = 21")),
                  answer == TAppAnswer::Yes ? QStringLiteral("0") : QStringLiteral("1"));
    }
    // The deleted image was also the one on display, so the view has to be emptied with it. What
    // remains in the list is image 22.
    EXPECT_FALSE(form.ImageShown());
    EXPECT_EQ(form.ListView1->topLevelItemCount(), 1);
    EXPECT_TRUE(QFileInfo::exists(Dir + QStringLiteral("/placed.bmp")));
    EXPECT_TRUE(Shell.Errors.isEmpty()) << Shell.Errors.join(u'\n').toStdString();
}

TEST_F(MapPhotoFormTest, ACoordinateFileIsStoredAndOnlyAPlacedImageGoesToALayer)
{
    QFile vdm(Dir + QStringLiteral("/coords.vdm"));
    ASSERT_TRUE(vdm.open(QIODevice::WriteOnly | QIODevice::Text));
    // The stream is a temporary and writes its text out when the statement ends, so the file is
    // complete before it is closed and read.
    QTextStream(&vdm) << "$Verdosk\n\nCoordinates\n{\n  Datum=WGS84\n  West=150.25\n  North=-30.5\n"
                         "  East=150.3125\n  South=-30.5625\n}\n";
    vdm.close();
    {
        TMapPhotoForm form;
        // No image is shown yet, so reading a coordinate file is refused with an error. This is
        // the first of the two errors counted below.
        form.acReadVDM->trigger();
        form.SetCurrentImage(22);
        // Without a valid extent "Import Image to Layer" raises and the window stays.
        form.btnImport->click();
        // Rejected is also a dialog's initial result. Together with the error count it shows that
        // the failed import did not accept the window.
        EXPECT_EQ(form.result(), QDialog::Rejected);
        EXPECT_EQ(Shell.Errors.size(), 2) << "no image first, then no extent";
        Choose(QStringLiteral("coords"), vdm.fileName());
        form.acReadVDM->trigger();
        // The coordinates are exact binary fractions, for example 150.3125 is 150 and 5/16. They
        // come back from the database as the same text, and a plain string comparison is enough.
        EXPECT_EQ(Row(QStringLiteral("SELECT West, North, East, South FROM Images WHERE ImageID = 22")),
                  QStringLiteral("150.25|-30.5|150.3125|-30.5625"));
        EXPECT_EQ(form.RealExtent().West, 150.25) << "shown again from its row";
        Shell.Errors.clear();
        form.btnImport->click();
        // The same button that failed before now succeeds, because the extent read from the file
        // makes the image a placed one.
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_TRUE(Shell.Errors.isEmpty()) << Shell.Errors.join(u'\n').toStdString();
    }

    // A new picture over a known one: asked first; Yes replaces its row.
    for (const TAppAnswer answer : {TAppAnswer::No, TAppAnswer::Yes}) {
        TMapPhotoForm form;
        Choose(QStringLiteral("open"), Dir + QStringLiteral("/placed.bmp"));
        Shell.Answers = {answer};
        Shell.Questions.clear();
        form.SelectImageClick();
        EXPECT_EQ(Shell.Questions.size(), 1);
        EXPECT_TRUE(Shell.Questions.value(0).startsWith(
            QStringLiteral("An image from this location (") + Dir + QStringLiteral("/placed.bmp) has already")));
        // With No the known row 21 stays and nothing is shown. With Yes that row goes, and the
        // picture is stored again under another ID and shown.
        EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM Images WHERE ImageID = 21")),
                  answer == TAppAnswer::Yes ? QStringLiteral("0") : QStringLiteral("1"));
        EXPECT_EQ(form.ImageShown(), answer == TAppAnswer::Yes);
    }
    // Exactly one row for this path after both rounds: the replacement neither left the old row
    // behind nor added a second one.
    EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM Images WHERE ImagePath = '") + Dir +
                  QStringLiteral("/placed.bmp'")),
              QStringLiteral("1"));
}

TEST_F(MapPhotoFormTest, MapImportImageStoresAPictureAndOpensTheWindowOnlyWithoutCoordinates)
{
    Picture(QStringLiteral("fresh.bmp"));
    Picture(QStringLiteral("survey.bmp"));
    // The coordinate file shares its base name with survey.bmp and lies beside it, which is enough
    // for the import to place that picture. fresh.bmp has no such file.
    QFile vdm(Dir + QStringLiteral("/survey.vdm"));
    ASSERT_TRUE(vdm.open(QIODevice::WriteOnly | QIODevice::Text));
    QTextStream(&vdm) << "$Verdosk\n\nCoordinates\n{\n  Datum=WGS84\n  West=150.25\n  North=-30.5\n"
                         "  East=150.3125\n  South=-30.5625\n}\n";
    vdm.close();
    const struct {
        const char *File;
        bool Placed;
    } cases[] = {{"survey.bmp", true}, {"fresh.bmp", false}};
    for (const auto &c : cases) {
        const QString file = Dir + QLatin1Char('/') + QLatin1String(c.File);
        Choose(QStringLiteral("open"), file);
        Shell.Messages.clear();
        int shown = 0;
        // The window is expected for the unplaced picture alone. Its handler has to close it, as
        // the import call waits until the window is gone.
        if (!c.Placed)
            WhenShown<TMapPhotoForm>([&shown](TMapPhotoForm *F) {
                ++shown;
                EXPECT_TRUE(F->ImageShown());
                F->btnClose->click();
            });
        int id = -1;
        // The result tells whether the image ended up with coordinates. Closing the window without
        // digitising gives false, although the row of the picture has already been stored.
        EXPECT_EQ(MapPhoto::MapImportImage(mcWGS84, id), c.Placed) << c.File;
        const QString stored =
            Row(QStringLiteral("SELECT ImageID FROM Images WHERE ImagePath = '") + file + QLatin1Char('\''));
        EXPECT_FALSE(stored.isEmpty()) << c.File << ": the row stays";
        if (c.Placed) {
            EXPECT_EQ(QString::number(id), stored);
        } else {
            EXPECT_EQ(shown, 1);
            EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("To begin geo-locating this image, select the "
                                                                 "\"&Digitise Points\" button")});
        }
    }
    // The folder of the last chosen picture is remembered, here without a slash at the end.
    EXPECT_EQ(ConfigFiler::GetConfigString(QStringLiteral("MPF_Dir"), QString()), Dir);
    MapPhoto::SetFileChooser([](const QString &, QString &, bool &) { return false; });
    int id = -1;
    EXPECT_FALSE(MapPhoto::MapImportImage(mcWGS84, id));
    EXPECT_TRUE(Shell.Errors.isEmpty()) << Shell.Errors.join(u'\n').toStdString();
}

} // namespace

namespace {

TEST_F(MapPhotoFormTest, TheImageListShowsGeneralImagesOrThePrecisionImagesOfAYear)
{
    // Generated = -1 together with a year makes these precision images. The fixture's own rows
    // have Generated = 0 and are the ones in the general list.
    for (const char *row : {"31, 'Yield 2024', -1, '2024'", "32, 'NDVI 2024', -1, '2024'",
                            "33, 'Yield 2023', -1, '2023'"})
        dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, Description, Generated, Year) VALUES (") +
                              QLatin1String(row) + QLatin1Char(')'));
    // Gives the listed image IDs in display order, so one comparison covers both the selection and
    // the sorting.
    const auto listed = [](const TMapImageListForm *F) {
        QStringList ids;
        for (int i = 0; i < F->lbImages->count(); ++i)
            ids << F->lbImages->item(i)->data(Qt::UserRole).toString();
        return ids.join(u',');
    };
    // The lists are sorted by description, so 'NDVI 2024' (32) comes before 'Yield 2024' (31).
    // Image 23 belongs to another client and is listed here all the same.
    const struct {
        const char *What;
        bool MultiSelect;
        int Year;
        const char *Listed;
        int Chosen;
    } cases[] = {
        // The unplaced picture is described by its path, which sorts first.
        {"all, single", false, 0, "22,21,23", 1},
        {"2024, multiple", true, 2024, "32,31", 2},
        {"2024, single", false, 2024, "32,31", 1},
        {"a year of none", true, 2030, "", 0},
    };
    for (const auto &c : cases) {
        WhenShown<TMapImageListForm>([&c, &listed](TMapImageListForm *F) {
            EXPECT_TRUE(F->rbAll->isChecked());
            // A year of 0 leaves the form on its general list. That list is also preselected
            // although the call below asks with imPrecision.
            if (c.Year) {
                F->rbPrecision->setChecked(true);
                F->edYear->setValue(c.Year);
            }
            EXPECT_EQ(listed(F), QLatin1String(c.Listed)) << c.What;
            // Every entry is selected in turn. In a single-selection list each one replaces the
            // one before, so one remains chosen; with multiple selection all of them stay.
            for (int i = 0; i < F->lbImages->count(); ++i)
                F->lbImages->item(i)->setSelected(true);
            F->btnOK->click();
        });
        // The list starts with an entry of its own to show that OK replaces the contents. A year
        // without images returns true and leaves an empty list.
        QList<TImageListItem> list{{QStringLiteral("before"), 1}};
        EXPECT_TRUE(MapImageList::ShowMapImageListDlg(imPrecision, c.MultiSelect, list)) << c.What;
        EXPECT_EQ(list.size(), c.Chosen) << c.What;
    }
    TMapImageListForm shown;
    SaveShot(&shown, QStringLiteral("map_image_list.png"));
    WhenShown<TMapImageListForm>([](TMapImageListForm *F) { F->btnCancel->click(); });
    // Cancel must not touch the caller's list, so the entry put in here has to come back
    // unchanged.
    QList<TImageListItem> kept{{QStringLiteral("before"), 1}};
    EXPECT_FALSE(MapImageList::ShowMapImageListDlg(imAll, true, kept));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].Description, QStringLiteral("before"));
}

} // namespace

TEST_F(MapPhotoFormTest, ControlPointsGeoLocateAPictureAndTheSaveReplacesItsPoints)
{
    TMapPhotoForm form;
    form.SetCurrentImage(22);
    ASSERT_TRUE(form.btnDigitise->isEnabled());
    EXPECT_THROW(form.DigitiseClickAt(10, 10), Exception) << "a click outside the page only says how";
    form.btnDigitise->click();
    ASSERT_TRUE(form.Digitising());
    EXPECT_FALSE(form.btnDigiSave->isEnabled());
    // Pixel positions use the same upward-counted frame as the view: (0, 3) is the top-left pixel
    // of the 8 x 4 picture and (7, 0) the bottom-right one. They are followed by longitude,
    // latitude and zone.
    form.AddDigiCoord(true, 0, 3, 146.0, -35.0, 55);
    EXPECT_FALSE(form.btnDigiSave->isEnabled()) << "one point gives no extent";
    form.AddDigiCoord(true, 7, 0, 146.004, -35.002, 55);
    EXPECT_TRUE(form.btnDigiSave->isEnabled());
    EXPECT_TRUE(Shell.Messages.isEmpty());
    // The grid has a heading row above the points, so two points make three rows and five make
    // six.
    EXPECT_EQ(form.DigiGrid->rowCount(), 3);
    EXPECT_EQ(form.DigiGrid->item(0, 0)->text(), QStringLiteral("Lat"));

    // While digitising, the list's actions are refused.
    form.ListView1->setCurrentItem(form.ListView1->topLevelItem(0));
    form.acDelete->trigger();
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral(
                                  "Please finish digitising your image via the Save or Cancel buttons before proceeding...")});
    // Both images are still there, so the delete stopped at the message and did not get as far as
    // its question.
    EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM Images WHERE ImageID IN (21, 22)")), QStringLiteral("2"));
    Shell.Messages.clear();

    // Five points at most; updating one rewrites every row.
    form.AddDigiCoord(false, 2, 1, 146.001, -35.0015, 55);
    form.AddDigiCoord(false, 5, 2, 146.0028, -35.0007, 55);
    form.AddDigiCoord(false, 6, 3, 146.0034, -35.0, 55);
    // With five points present the click ends in the message and opens no coordinates dialog,
    // which is why no handler is registered for one.
    form.DigitiseClickAt(0, 0);
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("Maximum number of coordinate pairs entered.")});
    // The index counts from 0, so 1 is the second point, shown in grid row 2. Comparing rows 1 and
    // 2 makes sure that the rewrite did not repeat one point in both.
    form.UpdateDigiCoord(false, 1, 7, 0, 146.0041, -35.002, 55);
    EXPECT_EQ(form.DigiGrid->rowCount(), 6);
    EXPECT_NE(form.DigiGrid->item(2, 1)->text(), form.DigiGrid->item(1, 1)->text());
    SaveShot(&form, QStringLiteral("map_photo_digitise.png"));

    form.btnDigiSave->click();
    EXPECT_FALSE(form.Digitising());
    EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM ImageDigitise WHERE ImageID = 22")), QStringLiteral("5"));
    EXPECT_EQ(Row(QStringLiteral("SELECT Zone FROM Images WHERE ImageID = 22")), QStringLiteral("55"));
    const double west = Row(QStringLiteral("SELECT West FROM Images WHERE ImageID = 22")).toDouble();
    // The five points do not lie exactly on one line, so the west edge is a fitted value. One
    // pixel is about 0.0006 degrees here (0.0041 over 7 pixels), and the tolerance is less than
    // two pixels.
    EXPECT_NEAR(west, 146.0, 0.001);
    // Saving again replaces the points.
    form.btnDigitise->click();
    // The new session starts without the five saved points. Two are added, and a count of 2 rather
    // than 7 shows that the save removed the old rows first.
    form.AddDigiCoord(false, 0, 3, 146.0, -35.0, 55);
    form.AddDigiCoord(false, 7, 0, 146.004, -35.002, 55);
    form.btnDigiSave->click();
    EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM ImageDigitise WHERE ImageID = 22")), QStringLiteral("2"));
}

TEST_F(MapPhotoFormTest, AFolderBecomesAMosaicOfOneImageObjectPerPicture)
{
    // The pictures are produced by an external program, so the test is skipped where it is not
    // installed.
    if (QStandardPaths::findExecutable(QStringLiteral("gdal_translate")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    const QString folder = Dir + QStringLiteral("/mosaic");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Two GeoTIFFs with world files side by side, made by GDAL from plain pictures.
    const struct {
        // Each tile is 20 x 10 pixels over 0.01 x 0.005 degrees, which is 0.0005 degrees a pixel
        // both ways. The east tile starts at 146.01, where the west one ends.
        const char *Name;
        double West;
    } tiles[] = {{"west", 146.0}, {"east", 146.01}};
    for (const auto &tile : tiles) {
        QImage picture(20, 10, QImage::Format_RGB32);
        picture.fill(Qt::darkGreen);
        // The plain pictures are written outside the mosaic folder. Inside it they would be picked
        // up as further images and spoil the count.
        const QString plain = Dir + QLatin1Char('/') + QLatin1String(tile.Name) + QStringLiteral(".png");
        ASSERT_TRUE(picture.save(plain, "PNG"));
        QProcess gdal;
        // The -a_ullr values are the upper left corner followed by the lower right one, as x and
        // y. TFW=YES writes the world file next to each GeoTIFF.
        gdal.start(QStringLiteral("gdal_translate"),
                   {QStringLiteral("-q"), QStringLiteral("-of"), QStringLiteral("GTiff"), QStringLiteral("-a_srs"),
                    QStringLiteral("EPSG:4326"), QStringLiteral("-a_ullr"), QString::number(tile.West, 'f', 3),
                    QStringLiteral("-35.000"), QString::number(tile.West + 0.01, 'f', 3), QStringLiteral("-35.005"),
                    QStringLiteral("-co"), QStringLiteral("TFW=YES"), plain,
                    folder + QLatin1Char('/') + QLatin1String(tile.Name) + QStringLiteral(".tif")});
        ASSERT_TRUE(gdal.waitForFinished(60000));
        ASSERT_EQ(gdal.exitCode(), 0) << gdal.readAllStandardError().constData();
    }
    // The world files must really be there, or the later count of two objects would not show that
    // they are passed over.
    ASSERT_TRUE(QFileInfo::exists(folder + QStringLiteral("/west.tfw")));

    TMap map;
    map.CoordSystem = mcWGS84;
    // Declared after the map, so the view is destroyed first and does not outlive the map it
    // shows.
    TMapView view;
    view.AddMap(&map);
    MapPhoto::SetFileChooser([folder](const QString &Kind, QString &Chosen, bool &) {
        EXPECT_EQ(Kind, QStringLiteral("folder"));
        Chosen = folder;
        return true;
    });
    TMapLayerGroup *group = MapPhoto::ImportMultipleImages(&view);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Description(), QStringLiteral("Image Mosaic"));
    TMapLayer *layer = group->FindLayer(QStringLiteral("Images"));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(view.LayerVisible(layer));
    ASSERT_EQ(layer->Objects().Count(), 2) << "the world files are passed over";
    EXPECT_EQ(Row(QStringLiteral("SELECT Count(*) FROM Images WHERE Description LIKE '%mosaic%'")), QStringLiteral("2"));
    // For a folder the remembered path ends with a slash, unlike the one kept after a single
    // picture.
    EXPECT_EQ(ConfigFiler::GetConfigString(QStringLiteral("MPF_Dir"), QString()), folder + QLatin1Char('/'));
    EXPECT_EQ(MapPhoto::ImportMultipleImages(&view), group) << "a second import fills the same layer";
    // The same two pictures are added again to the existing layer, 2 + 2 objects. The import does
    // not look for objects already there.
    EXPECT_EQ(layer->Objects().Count(), 4);
    // No folder chosen: nothing.
    MapPhoto::SetFileChooser([](const QString &, QString &, bool &) { return false; });
    EXPECT_EQ(MapPhoto::ImportMultipleImages(&view), nullptr);
}

TEST_F(MapPhotoFormTest, ExportingAPictureWithoutAnExtentShowsTheErrorAndNoSuccess)
{
    TMapPhotoForm form;
    form.SetCurrentImage(22);
    ASSERT_TRUE(form.ImageShown());
    const QString target = Dir + QStringLiteral("/unplaced-export");
    Choose(QStringLiteral("save"), target);
    form.btnExport->click();
    // The missing extent is reported once, and the checks below show that neither the picture nor
    // its coordinate file was written before that.
    EXPECT_EQ(Shell.Errors.size(), 1);
    EXPECT_TRUE(Shell.Messages.filter(QStringLiteral("Successfully exported")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".bmp")));
    EXPECT_FALSE(QFileInfo::exists(target + QStringLiteral(".vdm")));

    // Moving the splitter keeps the view's window corners.
    const TMapRect before = form.MapView->MapWindow();
    // The signal is raised by hand, so the form's reaction is tested without dragging. The west
    // and north edges of the map window must stay where they were.
    Q_EMIT form.Splitter->splitterMoved(250, 1);
    const TMapRect after = form.MapView->MapWindow();
    EXPECT_DOUBLE_EQ(after.West, before.West);
    EXPECT_DOUBLE_EQ(after.North, before.North);
    EXPECT_EQ(Shell.Errors.size(), 1) << "nothing raised by the move";
}

TEST_F(MapPhotoFormTest, PointsClickedAndTypedInTheCoordinatesDialogAndTheRotationWarnings)
{
    TMapPhotoForm form;
    form.resize(900, 700);
    form.show();
    form.SetCurrentImage(22);
    form.btnDigitise->click();
    // A click on the picture opens the coordinates dialog on its pixel; the place is typed as MGA94, on the zone's
    // central meridian, where grid north is true north.
    const auto click = [&form](double X, double Y, const QString &East, const QString &North) {
        // The handler answers one dialog, so it is registered again for each click, before the
        // click that opens it. Page 0 takes the grid position as easting, northing and zone.
        WhenShown<TMapGetCoordsForm>([East, North](TMapGetCoordsForm *F) {
            EXPECT_TRUE(F->PixelPage->isVisible());
            F->Pages->setCurrentIndex(0);
            F->Easting->setText(East);
            F->Northing->setText(North);
            F->edZone->setText(QStringLiteral("55"));
            F->btnOK->click();
        });
        // The position is given in the pixel frame and turned into device coordinates, so the
        // click lands on the same picture pixel whatever the size of the view.
        TPoint at;
        form.MapView->MapLPtoDP(X, Y, at);
        form.DigitiseClickAt(at.X, at.Y);
    };
    struct Case {
        const char *What;
        QString SouthEast; // the second point: 70 m east and this far south of the first, 7 and 3 pixels away
        QString Message;
    };
    // Across, 70 m over 7 pixels is 10 m a pixel in each case. Down, the 3 pixels cover 30, 33 or
    // 60 m, which is 10, 11 or 20 m a pixel, and the growing mismatch brings no warning, the minor
    // one or the major one.
    const Case cases[] = {
        {"square pixels", QStringLiteral("6069970"), QString()},
        {"pixels a tenth taller", QStringLiteral("6069967"), QStringLiteral("A minor rotation error of ")},
        {"pixels twice as tall", QStringLiteral("6069940"), QStringLiteral("A major rotation error of ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        Shell.Messages.clear();
        // Clears the points of the previous case, so that each case is worked out from its own two
        // points.
        form.btnDigiStartAgain->click();
        click(0, 3, QStringLiteral("500000"), QStringLiteral("6070000"));
        click(7, 0, QStringLiteral("500070"), c.SouthEast);
        ASSERT_EQ(form.ControlPoints().size(), 2);
        EXPECT_EQ(form.ControlPoints()[1].PixelX, 7);
        EXPECT_EQ(form.ControlPoints()[1].PixelY, 0);
        EXPECT_NEAR(form.GridExtent().MppH, 10, 0.2);
        ASSERT_TRUE(form.btnDigiSave->isEnabled());
        // Drops whatever was said while the points were entered, so that the checks below see the
        // messages of the save alone.
        Shell.Messages.clear();
        form.btnDigiSave->click();
        if (c.Message.isEmpty())
            EXPECT_TRUE(Shell.Messages.isEmpty()) << qPrintable(Shell.Messages.join(u'\n'));
        else
            EXPECT_EQ(Shell.Messages.filter(c.Message).size(), 1) << form.GridExtent().Angle << " " << qPrintable(Shell.Messages.join(u'\n'));
        // Digitising ends in all three cases: the rotation messages are warnings and do not hold
        // the save back. The button is then clicked again to open a session for the next round.
        EXPECT_FALSE(form.Digitising());
        form.btnDigitise->click();
    }

    // A click within a few units of a point edits it instead of adding one.
    form.btnDigiStartAgain->click();
    click(0, 3, QStringLiteral("500000"), QStringLiteral("6070000"));
    click(7, 0, QStringLiteral("500070"), QStringLiteral("6069970"));
    // The click lies 0.2 and 0.3 units from the second point at (7, 0), so that point is edited
    // and the count stays at 2. Its easting is now 80 m from the first point, which gives 80 / 7,
    // about 11.4 m a pixel.
    click(6.8, 0.3, QStringLiteral("500080"), QStringLiteral("6069970"));
    ASSERT_EQ(form.ControlPoints().size(), 2);
    EXPECT_NEAR(form.GridExtent().MppH, 80.0 / 7, 0.2);
}
