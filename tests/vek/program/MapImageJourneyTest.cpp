// A geo-referenced picture through the program itself on a fresh home folder: the farm map opened, a bitmap with
// its ".vdm" description loaded onto the map and saved, exported as JPEG from the export window, the map saved under
// a new name, opened again from the store, and the saved view opened; then, the picture moved away, found again
// through the File Finder when the map is next opened.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// A 40 x 20 picture, west half blue, and its description file on an extent whose edges print exactly.
QString MakePicture(const QString &Folder)
{
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 0));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    const QString file = QDir(Folder).filePath(QStringLiteral("paddock.bmp"));
    picture.save(file, "BMP");
    QFile vdm(QDir(Folder).filePath(QStringLiteral("paddock.vdm")));
    if (vdm.open(QIODevice::WriteOnly | QIODevice::Text))
        QTextStream(&vdm) << "$Verdosk\n\nGlobal\n{\n  Description=Home paddock photo\n}\n\nCoordinates\n{\n"
                             "  Datum=WGS84\n  West=150.25\n  North=-30.5\n  East=150.3125\n  South=-30.5625\n}\n";
    return file;
}

TEST(MapImageJourney, APictureLoadedOntoTheFarmMapIsStoredExportedAndFoundAgainAfterItMoved)
{
    QTemporaryDir home;
    const QString pictures = home.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    const QString picture = MakePicture(pictures);
    const QString plan = QDir(pictures).filePath(QStringLiteral("plan"));
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"),
          QStringLiteral("DisplayFarmMap1,@FarmMapPanel: LoadImage,@FarmMapPanel: SaveMap,@FarmMapPanel: ExportImage,"
                         "@FarmMapPanel: SaveMapAs,@FarmMapPanel: OpenMap,@FarmMapPanel: OpenView")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("LoadImageDialog: fileNameEdit=") + picture +
              QStringLiteral(" buttonBox;MapExportImageForm: lvImages=Home%20paddock%20photo grab btnExport;"
                             "ExportImageFileDialog: fileTypeCombo=Jpeg%20Image%20(*.jpg) fileNameEdit=") +
              plan +
              QStringLiteral(" buttonBox;MapExportImageForm: btnClose;MapSaveAsForm: edName=Home%20Farm btnOK;"
                             "MapOpenForm: List=Home%20Farm btnOK;MapViewOpenForm: btnOK")},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/map-image-%1.png")}});
    const QString transcript = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << transcript.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << transcript.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << transcript.toStdString();
    QStringList dialogs = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(dialogs.size(), 7) << transcript.toStdString();
    EXPECT_EQ(dialogs.filter(QStringLiteral(" -> done")).size(), dialogs.size()) << transcript.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Window: FarmMapPanel: ")).filter(QStringLiteral(" -> done")).size(),
              6)
        << transcript.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: "))
                  .filter(QStringLiteral("Exported to ") + plan + QStringLiteral(".jpg and ") + plan +
                          QStringLiteral(".vdm"))
                  .size(),
              1)
        << transcript.toStdString();

    // The image's row, with the description and extent its companion file gave, and the object that shows it on
    // the aerial photo layer, its corners at the extent's.
    const QString store = home.filePath(QStringLiteral("Documents/VEK/Mapping.mdb"));
    const QStringList images =
        Rows(store, QStringLiteral("SELECT ImageID, Description, CoordSystem, West, North, East, South FROM Images "
                                   "WHERE ImagePath = '") +
                        picture + QLatin1Char('\''));
    ASSERT_EQ(images.size(), 1) << transcript.toStdString();
    const QString imageID = images.first().section(u'|', 0, 0);
    EXPECT_EQ(images.first().section(u'|', 1), QStringLiteral("Home paddock photo|WGS84|150.25|-30.5|150.3125|-30.5625"));
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Objects.ObjectType, Objects.ExtraID, (SELECT Count(*) FROM Points3d "
                                         "WHERE Points3d.ObjectID = Objects.ObjectID) FROM Objects INNER JOIN Layers ON "
                                         "Objects.LayerID = Layers.LayerID WHERE Layers.Description = 'Aerial Photos'")),
              QStringList{QStringLiteral("8|") + imageID + QStringLiteral("|2")});
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Description FROM Maps WHERE MapType = 0")),
              QStringList{QStringLiteral("Home Farm")});

    // The export: the picture as JPEG and its description file with the extent.
    EXPECT_FALSE(QImage(plan + QStringLiteral(".jpg")).isNull());
    QFile vdm(plan + QStringLiteral(".vdm"));
    ASSERT_TRUE(vdm.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString written = QString::fromUtf8(vdm.readAll());
    for (const char *line : {"  Description=Home paddock photo", "  West=150.25", "  North=-30.5", "  East=150.3125",
                             "  South=-30.5625", "  Width=40", "  Height=20"})
        EXPECT_TRUE(written.contains(QLatin1String(line))) << line << "\n" << written.toStdString();

    // The picture moved away: the map opened again asks for it in the File Finder, and the row keeps its new place.
    const QString moved = home.filePath(QStringLiteral("moved.bmp"));
    ASSERT_TRUE(QFile::rename(picture, moved));
    const TRun again = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DisplayFarmMap1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"), QStringLiteral("RelocateFileForm: edFile=") + moved +
                                                      QStringLiteral(" btnOK")}});
    // The finder is asked outside the map's painting, and the program ends by itself (no signal).
    EXPECT_TRUE(again.Finished);
    EXPECT_EQ(again.ExitCode, 0) << again.Lines.join(u'\n').toStdString();
    EXPECT_EQ(again.Lines.filter(QStringLiteral("active painter")), QStringList());
    EXPECT_EQ(again.Lines.filter(QStringLiteral("Recursive repaint")), QStringList());
    EXPECT_EQ(Matching(again.Lines, QStringLiteral("Trap:")), QStringList()) << again.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Matching(again.Lines, QStringLiteral("Dialog: ")),
              QStringList{QStringLiteral("Dialog: RelocateFileForm: edFile=") + moved + QStringLiteral(" btnOK -> done")})
        << again.Lines.join(u'\n').toStdString();
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT ImagePath FROM Images WHERE ImageID = ") + imageID),
              QStringList{moved});
}

} // namespace

namespace {

// A picture without coordinates through the farm map's "Load Ima&ge...": the image library window opens to
// geo-locate it, its digitiser page is entered and left, and the window closed; the picture stays stored, unplaced.
TEST(MapImageJourney, APictureWithoutCoordinatesOpensTheImageLibraryWindow)
{
    QTemporaryDir home;
    const QString pictures = home.filePath(QStringLiteral("pictures"));
    QDir().mkpath(pictures);
    QImage scan(60, 30, QImage::Format_RGB32);
    scan.fill(qRgb(200, 180, 40));
    const QString picture = QDir(pictures).filePath(QStringLiteral("scanned plan.bmp"));
    ASSERT_TRUE(scan.save(picture, "BMP"));
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("DisplayFarmMap1,@FarmMapPanel: LoadImage")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("LoadImageDialog: fileNameEdit=") + QString(picture).replace(u' ', QStringLiteral("%20")) +
              QStringLiteral(" buttonBox;MapPhotoForm: btnDigitise grab btnDigiCancel btnClose")},
         {QStringLiteral("VEK_SCREENSHOT"),
          shots.isEmpty() ? QString() : shots + QStringLiteral("/map-photo-%1.png")}});
    const QString transcript = run.Lines.join(u'\n');
    ASSERT_TRUE(run.Finished) << transcript.toStdString();
    EXPECT_EQ(run.ExitCode, 0) << transcript.toStdString();
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << transcript.toStdString();
    // The title box goes unanswered (the picture keeps its path as description); the two scripted windows ran.
    const QStringList dialogs = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(dialogs.size(), 3) << transcript.toStdString();
    EXPECT_EQ(dialogs.filter(QStringLiteral(" -> done")).size(), 2) << transcript.toStdString();
    EXPECT_EQ(dialogs.filter(QStringLiteral("MapPhotoForm: btnDigitise grab btnDigiCancel btnClose -> done")).size(), 1)
        << transcript.toStdString();
    const QString store = home.filePath(QStringLiteral("Documents/VEK/Mapping.mdb"));
    // The description column holds 100 characters; the path, under the machine's temporary folder, may be longer.
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Description FROM Images WHERE ImagePath = '") + picture +
                              QLatin1Char('\'')),
              QStringList{picture.left(100)})
        << transcript.toStdString();
    // Not placed: no image object on the aerial photo layer.
    EXPECT_EQ(Rows(store, QStringLiteral("SELECT Count(*) FROM Objects INNER JOIN Layers ON Objects.LayerID = "
                                         "Layers.LayerID WHERE Layers.Description = 'Aerial Photos'")),
              QStringList{QStringLiteral("0")});
}

} // namespace
