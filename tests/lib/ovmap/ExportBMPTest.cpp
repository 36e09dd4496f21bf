// "Export to Bitmap" opened by the view's export: the extension rules, the duplicate checks against Images, an empty
// description, the two boxes, and the registered picture.

#include "lib/ovmap/ExportBMP.h"
#include "lib/ovmap/MapFileChoice.h"
#include "lib/ovmap/MapLayerUtil.h"
#include "tests/lib/ovmap/MapViewFixture.h"
#include "tests/vek/support/SaveShot.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace MapViewFixture;

namespace {

// Exports the map view through its dialog and checks what is left behind: the picture file, the
// .vdm file beside it and the row in Images. ExportScreenToBitmap does not return until the dialog
// closes, so each test first registers with WhenShown what is to be done in the dialog and only
// then starts the export. Answer does this for the plain case of filling in both fields and
// pressing OK. The result of the export tells whether the dialog was confirmed.
class ExportToBitmap : public MapViewTest {
protected:
    void TearDown() override
    {
        // The chooser is program-wide and may hold a lambda that points to this test object, so it
        // is removed before the object goes.
        MapFileChoice::SetChooser({});
        MapViewTest::TearDown();
    }
    // The dialog filled and confirmed as a user would; Then runs while it is still open after OK.
    void Answer(const QString &Description, const QString &Path, const std::function<void(TfrmExportBMP *)> &Then = {})
    {
        // Captures by copy, because the lambda runs after Answer has returned and its arguments
        // may be gone.
        WhenShown<TfrmExportBMP>([=](TfrmExportBMP *Form) {
            Form->edDesc->setText(Description);
            Form->edFilePath->setText(Path);
            Form->btnOk->click();
            // Left empty by default, when OK is expected to close the dialog and there is nothing
            // more to do.
            if (Then)
                Then(Form);
        });
    }
};

} // namespace

TEST_F(ExportToBitmap, APathWithoutExtensionIsSavedAsABitmapUnderTheTrimmedDescription)
{
    // Registered before the export starts; afterwards it would be too late, as the export waits
    // for the dialog.
    WhenShown<TfrmExportBMP>([this](TfrmExportBMP *Form) {
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Export to Bitmap"));
        EXPECT_FALSE(Form->btnOk->isEnabled());
        EXPECT_TRUE(Form->cbSaveVDXFile->isChecked());
        EXPECT_FALSE(Form->cbAvailableforVRT->isHidden());
        EXPECT_FALSE(Form->cbAvailableforVRT->isChecked());
        // Quotes, a semicolon and %2 would spoil a description pasted into SQL or into a format
        // string, so they must arrive unchanged. Only the outer blanks are trimmed.
        Form->edDesc->setText(QStringLiteral("  Home \"paddocks\"; 'north' %2  "));
        // A description alone is not enough; OK becomes available once there is a path as well.
        EXPECT_FALSE(Form->btnOk->isEnabled());
        Form->edFilePath->setText(Dir + QStringLiteral("/snap"));
        EXPECT_TRUE(Form->btnOk->isEnabled());
        SaveShot(Form, QStringLiteral("ExportToBitmap.png"));
        Form->btnOk->click();
    });
    ASSERT_TRUE(MapUtil::ExportScreenToBitmap(View.get()));
    const QString written = Dir + QStringLiteral("/snap.bmp");
    EXPECT_TRUE(QFileInfo::exists(written));
    // Written because the box for it was ticked from the start.
    EXPECT_TRUE(QFileInfo::exists(Dir + QStringLiteral("/snap.vdm")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ImagePath, Description FROM Images WHERE ImageID >= 10000")),
              written + QStringLiteral("|Home \"paddocks\"; 'north' %2"));
}

TEST_F(ExportToBitmap, BrowsingWithTheJpegEntryGivesAJpegAndABlankDescriptionBecomesThePath)
{
    // Takes the place of the file dialog and checks what the form asks of it.
    MapFileChoice::SetChooser([this](MapFileChoice::TFileChoice &Choice) {
        EXPECT_EQ(Choice.Title, QStringLiteral("Export Image..."));
        EXPECT_EQ(Choice.Filter, QStringLiteral("Windows Bitmap (*.bmp)|*.bmp|Jpeg Image (*.jpg)|*.jpg"));
        Choice.Files = {Dir + QStringLiteral("/photo")};
        // Entries count from 1, so 2 is the Jpeg entry. The name has no extension, and the chosen
        // entry supplies .jpg.
        Choice.FilterIndex = 2;
        return true;
    });
    WhenShown<TfrmExportBMP>([this](TfrmExportBMP *Form) {
        Form->Button1->click();
        EXPECT_EQ(Form->edFilePath->text(), Dir + QStringLiteral("/photo.jpg"));
        // Nothing but blanks counts as no description, so the row below has the path in both
        // columns.
        Form->edDesc->setText(QStringLiteral("   "));
        // With the box cleared, only the picture may be written.
        Form->cbSaveVDXFile->setChecked(false);
        Form->btnOk->click();
    });
    ASSERT_TRUE(MapUtil::ExportScreenToBitmap(View.get()));
    const QString written = Dir + QStringLiteral("/photo.jpg");
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(Dir + QStringLiteral("/photo.vdm")));
    EXPECT_EQ(Rows(QStringLiteral("SELECT ImagePath, Description FROM Images WHERE ImageID >= 10000")),
              written + QLatin1Char('|') + written);
}

TEST_F(ExportToBitmap, ATakenDescriptionOrPathKeepsTheDialogOpenSayingWhich)
{
    // Takes a description and a path, so the cases below have something to clash with.
    Answer(QStringLiteral("Paddock \u00c9t\u00e9"), Dir + QStringLiteral("/first.bmp"));
    ASSERT_TRUE(MapUtil::ExportScreenToBitmap(View.get()));
    Hooks.Messages.clear();

    // Builds the expected box, which names the clashing part twice. The named part brings its own
    // blank at the end.
    const auto message = [](const QString &What) -> QString {
        return QStringLiteral("An Image with ") + What + QStringLiteral("\ryou sepecified already exists.\r\rRe-enter ") +
               What + QStringLiteral("\rand try again.");
    };
    struct Case {
        const char *What;
        QString Description, Path, Named;
    };
    // The first case differs only in case, accented letters included. The second gives the path
    // without its extension, so it clashes only once .bmp has been added: /first becomes
    // /first.bmp.
    const Case cases[] = {
        {"the description in another case", QStringLiteral("PADDOCK \u00c9T\u00c9"), Dir + QStringLiteral("/other.bmp"),
         QStringLiteral("the description ")},
        {"the path", QStringLiteral("Another"), Dir + QStringLiteral("/first"), QStringLiteral("the filepath ")},
        {"both", QStringLiteral("paddock \u00e9t\u00e9"), Dir + QStringLiteral("/first.bmp"),
         QStringLiteral("the description and filepath ")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.What);
        // Set through a reference from inside the dialog, which is valid because the export
        // returns before this pass of the loop ends.
        bool stayed = false;
        Answer(c.Description, c.Path, [&stayed](TfrmExportBMP *Form) {
            stayed = Form->isVisible();
            // Closes the dialog that the refusal kept open; without it the export would never
            // return.
            Form->btnCancel->click();
        });
        EXPECT_FALSE(MapUtil::ExportScreenToBitmap(View.get()));
        EXPECT_TRUE(stayed);
        // Exactly one box for each attempt, even when both parts clash.
        EXPECT_EQ(Hooks.Messages, QStringList{message(c.Named)});
        Hooks.Messages.clear();
    }
    // Just the row of the first export: the refused ones added nothing.
    EXPECT_EQ(Rows(QStringLiteral("SELECT Count(*) FROM Images WHERE ImageID >= 10000")), QStringLiteral("1"));
}
