// The image and file windows of the map: the transparency and coordinate-system pickers, the File Finder, the view
// "Open..." with its deletion, the legacy backup scan and the export-image window reached through the view.
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapExportImage.h"
#include "lib/ovmap/MapOpenDialogs.h"
#include "lib/ovmap/MapPickCoordSystem.h"
#include "lib/ovmap/MapPickTrans.h"
#include "lib/ovmap/MapView.h"
#include "lib/ovmapbase/MapImage.h"
#include "tests/lib/ovmap/MapModelFixture.h"
#include "tests/vek/support/SaveShot.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

using MapModelFixture::WhenShown;

// Drives the modal image and file dialogs: a test registers with WhenShown what to do in the
// window, then makes the call that opens it and checks the result and the reference arguments.
// System pickers are replaced by functions set on the dialog modules. Shell records the messages
// and questions and hands out the queued answers in order.
class MapImageDialogs : public MapModelFixture::MapModel {
protected:
    // The replacement choosers are kept outside the fixture and some capture locals or this, so
    // they are cleared before a later test could call them after those are gone.
    void TearDown() override
    {
        MapPickTrans::SetColourPicker({});
        MapOpenDialogs::SetLocateChooser({});
        MapExportImage::SetFileChooser({});
        MapModel::TearDown();
    }
    TRecordingHooks Shell;
};

TEST_F(MapImageDialogs, TheTransparencyPickerAnswersTransparentOpaqueOrCancel)
{
    // Stands in for the colour window: it picks blue and reports that a colour was chosen.
    MapPickTrans::SetColourPicker([](TColor &C) {
        C = clBlue;
        return true;
    });
    // The button is held as a pointer to member because the form it belongs to is created later,
    // inside the call. In the cancel row the answers are the starting values of the caller, red
    // and transparent, although blue had been picked in the window.
    const struct {
        const char *What;
        QPushButton *TMapPickTransForm::*Button;
        bool Result, Transparent;
        TColor Colour;
    } cases[] = {
        {"transparent", &TMapPickTransForm::btnTransparent, true, true, clBlue},
        {"opaque", &TMapPickTransForm::btnOpaque, true, false, clBlue},
        {"cancel", &TMapPickTransForm::btnCancel, false, true, clRed},
    };
    // A separate form made just for the picture; the cases below open their own.
    TMapPickTransForm shown(clBlue);
    SaveShot(&shown, QStringLiteral("map_pick_trans.png"));
    for (const auto &c : cases) {
        WhenShown<TMapPickTransForm>([&c](TMapPickTransForm *F) {
            EXPECT_EQ(F->windowTitle(), QStringLiteral("Transparency"));
            // The colour panel is a plain widget without a click signal to trigger, so a mouse
            // press is built by hand. sendEvent delivers it at once, so the colour is picked
            // before the button closes the window.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(F->paColor, &press);
            (F->*c.Button)->click();
        });
        // Red differs from the picked blue, and starting as transparent lets the opaque case show
        // that the flag is written.
        TColor colour = clRed;
        bool transparent = true;
        EXPECT_EQ(MapPickTrans::ShowTransparencyDlg(colour, transparent), c.Result) << c.What;
        EXPECT_EQ(transparent, c.Transparent) << c.What;
        EXPECT_EQ(colour, c.Colour) << c.What;
    }
}

TEST_F(MapImageDialogs, TheCoordinateSystemPickerStartsOnWGS84UnlessGivenNZMG)
{
    // The system passed in matters just for NZMG. Given GDA94 and no click, the answer is WGS84,
    // so the caller's value is replaced and not kept.
    const struct {
        const char *What;
        TMapCoordSystem Given;
        QRadioButton *TMapPickCoordSystemForm::*Click;
        TMapCoordSystem Result;
    } cases[] = {
        {"GDA94 start, no click", mcGDA94, nullptr, mcWGS84},
        {"AMG84 clicked", mcWGS84, &TMapPickCoordSystemForm::rbAMG84, mcAMG84},
        {"GDA94 clicked", mcWGS84, &TMapPickCoordSystemForm::rbGDA94, mcGDA94},
        {"NZMG start", mcNZMG, nullptr, mcNZMG},
    };
    TMapPickCoordSystemForm shown(mcNZMG);
    SaveShot(&shown, QStringLiteral("map_pick_coord_system_nzmg.png"));
    for (const auto &c : cases) {
        WhenShown<TMapPickCoordSystemForm>([&c](TMapPickCoordSystemForm *F) {
            // On an NZMG map the AMG84 and GDA94 buttons are disabled, and the recommendation
            // moves to the text of the NZMG button.
            if (c.Given == mcNZMG) {
                EXPECT_EQ(F->rbNZMG->text(), QStringLiteral("NZMG (Recommended)"));
                EXPECT_TRUE(F->rbNZMG->isChecked());
                EXPECT_FALSE(F->rbAMG84->isEnabled());
                EXPECT_FALSE(F->rbGDA94->isEnabled());
                EXPECT_EQ(F->rbWGS84->text(), QStringLiteral("WGS84"));
            } else {
                EXPECT_TRUE(F->rbWGS84->isChecked());
                EXPECT_TRUE(F->rbWGS84->font().bold());
            }
            // A null member pointer marks the cases that accept the preselected system.
            if (c.Click) {
                (F->*c.Click)->click();
            }
            F->accept();
        });
        TMapCoordSystem system = c.Given;
        ASSERT_TRUE(MapPickCoordSystem::ShowCoordSystemSelectDlg(system)) << c.What;
        EXPECT_EQ(system, c.Result) << c.What;
    }
}

TEST_F(MapImageDialogs, TheFileFinderStaysOpenForAMissingFileAndLocatesOrDeletes)
{
    const QString missing = Dir + QStringLiteral("/gone.bmp"), found = Dir + QStringLiteral("/found.bmp");
    // The finder has to see an existing file; its two bytes are no complete picture, so the
    // content plays no part in these checks.
    QFile f(found);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("BM");
    f.close();
    // The second argument decides whether the Delete button is offered.
    TRelocateFileForm shown(missing, true);
    SaveShot(&shown, QStringLiteral("map_file_finder.png"));
    // OK on a name that does not exist keeps the window; a typed existing one closes it.
    WhenShown<TRelocateFileForm>([&](TRelocateFileForm *F) {
        EXPECT_EQ(F->windowTitle(), QStringLiteral("File Finder"));
        EXPECT_TRUE(F->laInfo->text().contains(QStringLiteral("The file \"%1\" has gone missing").arg(missing)));
        EXPECT_EQ(F->edFile->text(), missing);
        EXPECT_TRUE(F->btnDelete->isVisible());
        // This first OK gives the message checked after the dialog has closed. The window must
        // still be open for the second name to be typed.
        F->btnOK->click();
        EXPECT_TRUE(F->isVisible());
        F->edFile->setText(found);
        F->btnOK->click();
    });
    QString name = missing;
    // 1 means that a file was settled on and its name written back, 2 that Delete was chosen, and
    // 0 that the dialog was cancelled, in which case the name stays as it was.
    EXPECT_EQ(MapOpenDialogs::ShowRelocateFileDlg(name, true), 1);
    EXPECT_EQ(name, found);
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("The chosen file cannot be found!?")});

    MapOpenDialogs::SetLocateChooser([&](QString &File) {
        File = found;
        return true;
    });
    // A file chosen through Locate closes the window by itself; OK is not clicked.
    WhenShown<TRelocateFileForm>([](TRelocateFileForm *F) { F->btnLocate->click(); });
    name = missing;
    EXPECT_EQ(MapOpenDialogs::ShowRelocateFileDlg(name, false), 1);
    EXPECT_EQ(name, found);

    WhenShown<TRelocateFileForm>([](TRelocateFileForm *F) { F->btnDelete->click(); });
    name = missing;
    EXPECT_EQ(MapOpenDialogs::ShowRelocateFileDlg(name, true), 2);
    WhenShown<TRelocateFileForm>([](TRelocateFileForm *F) {
        // isVisibleTo asks whether the button itself is hidden, independent of the state of the
        // window around it.
        EXPECT_FALSE(F->btnDelete->isVisibleTo(F));
        F->btnCancel->click();
    });
    EXPECT_EQ(MapOpenDialogs::ShowRelocateFileDlg(name, false), 0);
    EXPECT_EQ(name, missing);
}

TEST_F(MapImageDialogs, BackupsAreFoundByTheirFirstLineAndNamedFromTheSecond)
{
    // Writes a backup as a folder holding a file of the same name: "data/clients/smith" becomes
    // data/clients/smith/smith.001. mkpath creates the folders in between.
    const auto backup = [this](const QString &Folder, const QByteArray &Text) {
        QDir().mkpath(Dir + QStringLiteral("/legacy/") + Folder);
        QFile f(Dir + QStringLiteral("/legacy/") + Folder + QLatin1Char('/') + QFileInfo(Folder).fileName() +
                QStringLiteral(".001"));
        // A failed ASSERT leaves just this lambda, which is allowed because it returns nothing.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Text);
    };
    // The marker in the first line is matched in any letter case and may follow other words. From
    // the second line the part up to the colon is dropped and the rest trimmed, so "Map name:
    // Hill farm  " gives "Hill farm"; a line without a colon, "Creek map", is taken whole. The
    // third folder lacks the marker and is skipped.
    backup(QStringLiteral("hill"), "Pellmarsh BACK UP FILE\r\nMap name:  Hill farm  \r\n");
    backup(QStringLiteral("short"), "back up file\r\nCreek map\r\n");
    backup(QStringLiteral("other"), "A text file\r\nMap name:  Not a map\r\n");
    const QList<TMapFileInfo> found = MapOpenDialogs::ScanBackups(Dir + QStringLiteral("/legacy"), false);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].Description, QStringLiteral("Hill farm"));
    EXPECT_EQ(found[0].FileType, ftPellmarsh);
    EXPECT_EQ(found[0].FileName, QStringLiteral("hill"));
    EXPECT_EQ(found[1].Description, QStringLiteral("Creek map"));
    // With the flag set the description also carries the folder's path, four spaces after the
    // name.
    EXPECT_EQ(MapOpenDialogs::ScanBackups(Dir + QStringLiteral("/legacy"), true)[0].Description,
              QStringLiteral("Hill farm    ") + Dir + QStringLiteral("/legacy/hill"));
    // The open dialog scans the legacy folder from the per-user setting, and its "data/clients" folder when
    // there is one; with none set it finds nothing and says so.
    ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
    ConfigFiler::SetConfigDatabase(2, MapModelFixture::MapAlias);
    // With no folder set the call returns at once with a message and opens no window, so no
    // handler is registered for it.
    EXPECT_FALSE(MapOpenDialogs::MapOpenDialog(true).has_value());
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("No maps have been defined.")});
    ConfigFiler::SetConfigString(QStringLiteral("MA_LegacyMapFolder"), Dir + QStringLiteral("/legacy"));
    // The order matters: the first round must run while the clients folder does not exist. The
    // second round creates it and finds one backup more.
    for (const bool clients : {false, true}) {
        if (clients)
            backup(QStringLiteral("data/clients/smith"), "Back Up File\nName:      Smith's block\n");
        WhenShown<TMapListForm>([clients](TMapListForm *F) {
            ASSERT_EQ(F->List->count(), clients ? 3 : 2);
            EXPECT_EQ(F->List->item(0)->text(), QStringLiteral("Hill farm"));
            if (clients) {
                EXPECT_EQ(F->List->item(2)->text(), QStringLiteral("Smith's block"));
            }
            // The last row is the short backup in the first round and the client's in the second,
            // because the clients folder is listed after the legacy one.
            F->List->setCurrentRow(F->List->count() - 1);
            F->btnOK->click();
        });
        const std::optional<TMapFileInfo> chosen = MapOpenDialogs::MapOpenDialog(true);
        ASSERT_TRUE(chosen.has_value());
        EXPECT_EQ(chosen->FileName, clients ? QStringLiteral("smith") : QStringLiteral("short"));
    }
}

TEST_F(MapImageDialogs, ViewsOpenAndAreDeletedWithTheListRefilled)
{
    for (const auto &[id, name] : {std::pair{501, "North"}, {502, "South"}})
        dbMapUtil::MapSQLExec(
            QStringLiteral("INSERT INTO Views (ViewID, Description, ViewType) VALUES (%1, '%2', 0)").arg(id).arg(name));
    // The first Delete is answered with No and the second with Yes, so the list keeps its two
    // views once and then drops to one.
    Shell.Answers = {TAppAnswer::No, TAppAnswer::Yes};
    WhenShown<TMapListForm>([](TMapListForm *F) {
        ASSERT_EQ(F->List->count(), 2);
        // No row has been chosen by the test, so the question about "North" shows that the list
        // opens with its first view selected.
        F->btnDelete->click();
        EXPECT_EQ(F->List->count(), 2);
        F->btnDelete->click();
        EXPECT_EQ(F->List->count(), 1);
        // OK directly after the deletion returns 502, so the refilled list has to have a selection
        // again.
        F->btnOK->click();
    });
    int view = 0;
    ASSERT_TRUE(MapOpenDialogs::MapViewOpenDlg(view, TMapViewType(0)));
    EXPECT_EQ(view, 502);
    EXPECT_EQ(Shell.Questions, (QStringList{QStringLiteral("Delete view \"North\"?"), QStringLiteral("Delete view \"North\"?")}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ViewID FROM Views")), QStringLiteral("502"));
    // No stored view has this type; the call reports that and returns false without opening a
    // window.
    EXPECT_FALSE(MapOpenDialogs::MapViewOpenDlg(view, TMapViewType(3)));
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("No views available...")});
}

TEST_F(MapImageDialogs, SavingAsAnExistingMapInOtherCaseAsksToOverwrite)
{
    MapModelFixture::BuildFarmMaps(1);
    Shell.Answers = {TAppAnswer::No, TAppAnswer::Yes};
    // Three clicks on OK take three paths: the empty name gives a message, the first question is
    // answered with No and leaves the window open, and the second with Yes closes it.
    WhenShown<TMapListForm>([](TMapListForm *F) {
        F->edName->setText(QString());
        F->btnOK->click();
        F->edName->setText(QStringLiteral("HOME FARM"));
        F->btnOK->click();
        EXPECT_TRUE(F->isVisible());
        F->btnOK->click();
    });
    QString name = QStringLiteral("Home");
    ASSERT_TRUE(MapOpenDialogs::MapSaveAsDialog(name));
    // The name comes back as typed, while the question quotes the stored spelling "Home farm".
    EXPECT_EQ(name, QStringLiteral("HOME FARM"));
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("Please enter a name...")});
    EXPECT_EQ(Shell.Questions.size(), 2);
    EXPECT_EQ(Shell.Questions.first(), QStringLiteral("Overwrite existing \"Home farm\"?"));
}

TEST_F(MapImageDialogs, TheViewsExportCommandWritesAPictureAndItsDescription)
{
    // The export reads this picture from disk, so a real bitmap is written where the Images row
    // points.
    const QString picture = Dir + QStringLiteral("/plan-source.bmp");
    QImage source(8, 4, QImage::Format_RGB32);
    source.fill(Qt::darkGreen);
    ASSERT_TRUE(source.save(picture, "BMP"));
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, Description, ImagePath, West, North, East, "
                                         "South, CoordSystem, Generated) VALUES (21, 'Plan', '%1', 150, -30, 150.5, "
                                         "-30.25, 'WGS84', 0)")
                              .arg(picture));
    // This row has Generated set to -1 and no bounds. It must stay out of the first list and be
    // the one entry once the precision box is ticked.
    dbMapUtil::MapSQLExec(QStringLiteral("INSERT INTO Images (ImageID, Description, ImagePath, Generated) VALUES "
                                         "(22, 'Yield', 'y.bmp', -1)"));
    // The name is given without an extension. The export adds .jpg because Jpeg is set, and writes
    // the description beside the picture as .vdm.
    MapExportImage::SetFileChooser([this](QString &File, bool &Jpeg) {
        File = Dir + QStringLiteral("/plan");
        Jpeg = true;
        return true;
    });
    WhenShown<TMapExportImageForm>([](TMapExportImageForm *F) {
        EXPECT_TRUE(F->cbPrecision->isVisibleTo(F));
        ASSERT_EQ(F->lvImages->topLevelItemCount(), 1);
        EXPECT_EQ(F->lvImages->topLevelItem(0)->text(0), QStringLiteral("Plan"));
        F->cbPrecision->setChecked(true);
        ASSERT_EQ(F->lvImages->topLevelItemCount(), 1);
        EXPECT_EQ(F->lvImages->topLevelItem(0)->text(0), QStringLiteral("Yield"));
        F->cbPrecision->setChecked(false);
        F->lvImages->setCurrentItem(F->lvImages->topLevelItem(0));
        // Setting the current item from code sends no click, so the handler that enables the
        // Export button is called directly.
        F->ImageClick();
        EXPECT_TRUE(F->btnExport->isEnabled());
        F->btnExport->click();
        // Exporting does not close the window, so it is closed by its own button.
        F->btnClose->click();
    });
    TMapView view;
    // The result is false even though a picture was exported, so success is judged by the files
    // and the message.
    EXPECT_FALSE(view.ShowExportImageDlg());
    // A second form is filled the same way for the picture alone; it exports nothing, so the
    // single message checked below comes from the first.
    TMapExportImageForm shown;
    shown.lvImages->setCurrentItem(shown.lvImages->topLevelItem(0));
    shown.ImageClick();
    shown.resize(900, 400);
    SaveShot(&shown, QStringLiteral("map_export_image.png"));
    EXPECT_TRUE(QFileInfo::exists(Dir + QStringLiteral("/plan.jpg")));
    EXPECT_TRUE(QFileInfo::exists(Dir + QStringLiteral("/plan.vdm")));
    EXPECT_EQ(Shell.Messages, QStringList{QStringLiteral("Exported to ") + Dir + QStringLiteral("/plan.jpg and ") + Dir +
                                          QStringLiteral("/plan.vdm")});
}

} // namespace
