// Custom palettes between MapPalettes (a map database made from the schema) and palette files: storing with the
// replace question, the quiet load of files (the shipped ones among them), and "Custom Palettes" driven offscreen
// for saving, exporting, importing and deleting.

#include "lib/ovmap/MapPaletteFile.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmapbase/MapLegend.h"
#include "lib/ovmap/MapStoreFill.h"
#include "tests/lib/ovmap/MapModelFixture.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace MapModelFixture;
using namespace MapPaletteFile;

namespace {

// Fixture that checks results in the database rather than in the form. Rows and Construct read
// MapPalettes directly and Text gives the expected palette text, so a test can compare what was
// stored with what was asked for, and see which rows a replace or a delete took away.
class MapPaletteFiles : public MapModel {
protected:
    void SetUp() override
    {
        MapModel::SetUp();
        // The file dialogs keep their folder in the per-user settings of the map database.
        ConfigFiler::SetConfigUserName(QStringLiteral("alice"), false);
        ConfigFiler::SetConfigDatabase(2, MapAlias);
    }
    // Lists the stored palettes in ID order as one string, which makes a whole-table comparison a
    // single line. A visible and a hidden palette of the same name read "Blues|Blues(hidden)", and
    // an empty table gives an empty string.
    static QString Rows()
    {
        auto q = dbMapUtil::MapCreateQuery(
            QStringLiteral("SELECT PaletteID, Description, Hidden FROM MapPalettes ORDER BY PaletteID"));
        QStringList rows;
        for (q->First(); !q->Eof(); q->Next())
            rows << q->FieldByName(QStringLiteral("Description"))->AsString() +
                        (q->FieldByName(QStringLiteral("Hidden"))->AsBoolean() ? QStringLiteral("(hidden)")
                                                                               : QString());
        return rows.join(QLatin1Char('|'));
    }
    // Looks a palette up by ID and returns its stored text. A missing row gives an empty string,
    // which is how a test proves that an ID is gone.
    static QString Construct(int ID)
    {
        auto q =
            dbMapUtil::MapCreateQuery(QStringLiteral("SELECT Construct FROM MapPalettes WHERE PaletteID=%1").arg(ID));
        return q->IsEmpty() ? QString() : q->FieldByName(QStringLiteral("Construct"))->AsString();
    }
    static QString Text(TColorMode Mode) { return MapPalette::LogPaletteToText(MapPalette::FileDataGetPalette(Mode)); }
    // Answers a file dialog with a file once it shows (setting a file dialog up can run queued events early).
    static void AnswerFile(QFileDialog *Dialog, const QString &FileName)
    {
        // The dialog is the timer's context object, so a dialog destroyed within the 10 ms takes
        // the pending call with it. While the dialog is not yet visible the call arms itself
        // again, and the answer waits as long as needed.
        QTimer::singleShot(10, Dialog, [Dialog, FileName] {
            if (!Dialog->isVisible())
                return AnswerFile(Dialog, FileName);
            // Typed as a user would: the name box of Qt's own file dialog.
            Dialog->setDirectory(QFileInfo(FileName).path());
            // This is the object name inside Qt's widget-based dialog. A native platform dialog
            // has no such child, and the check below would then fail.
            auto *name = Dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            name->setText(QFileInfo(FileName).fileName());
            // Naming QDialog explicitly bypasses the virtual QFileDialog::accept and closes the
            // dialog with the folder and name set above.
            Dialog->QDialog::accept(); // past the file dialog's own checks
        });
    }
    // Records the messages, errors and questions raised during a test. Questions are answered from
    // Answers, and with nothing queued the answer counts as No, which several tests rely on.
    TRecordingHooks Hooks;
};

TEST_F(MapPaletteFiles, StoringAsksBeforeReplacingUnlessQuiet)
{
    int first = -1, id = -1;
    // The third argument stores the palette as hidden, the fourth receives the new ID and the last
    // one is the quiet switch. The first store of a name has nothing to replace and so raises no
    // question.
    ASSERT_TRUE(
        SavePaletteToFile(QStringLiteral("Blues"), MapPalette::FileDataGetPalette(cmBlue), false, first, false));
    EXPECT_GT(first, 10000);
    EXPECT_EQ(Construct(first), Text(cmBlue));
    EXPECT_TRUE(Hooks.Questions.isEmpty());

    // No keeps the stored palette; Yes replaces it under a new ID; quiet adds another row of that name.
    EXPECT_FALSE(SavePaletteToFile(QStringLiteral("Blues"), MapPalette::FileDataGetPalette(cmRed), false, id, false));
    EXPECT_EQ(Hooks.Questions, QStringList{QStringLiteral("Replace existing palette called \"'Blues'?")});
    EXPECT_EQ(Construct(first), Text(cmBlue));
    Hooks.Answers = {TAppAnswer::Yes};
    ASSERT_TRUE(SavePaletteToFile(QStringLiteral("Blues"), MapPalette::FileDataGetPalette(cmRed), false, id, false));
    // A replace does not update the row in place. The old ID finds nothing afterwards, so code
    // that holds an ID must take over the one handed back.
    EXPECT_EQ(Construct(first), QString());
    EXPECT_EQ(Construct(id), Text(cmRed));
    ASSERT_TRUE(SavePaletteToFile(QStringLiteral("Blues"), MapPalette::FileDataGetPalette(cmGreen), true, id, true));
    // The red palette that replaced the first one comes before the hidden green one, because its
    // row was stored earlier and has the lower ID.
    EXPECT_EQ(Rows(), "Blues|Blues(hidden)");
    // Two questions in all, the refused one and the accepted one. The quiet store added none
    // although the name was taken.
    EXPECT_EQ(Hooks.Questions.size(), 2);

    // A name with both kinds of quote is a value like any other.
    ASSERT_TRUE(SavePaletteToFile(QStringLiteral("O'Neil's \"best\""), MapPalette::FileDataGetPalette(cmGrey), false,
                                  id, false));
    EXPECT_EQ(Construct(id), Text(cmGrey));
}

TEST_F(MapPaletteFiles, FilesLoadQuietlyUnderTheirNames)
{
    // A file that does not exist is reported by the return value -1, not by an exception.
    EXPECT_EQ(LoadPaletteFromFile(TestSupport::SandboxDir() + QStringLiteral("/none.vdp")), -1);
    const QString blue = ShippedPaletteFolder() + QStringLiteral("White To Blue.vdp");
    const int a = LoadPaletteFromFile(blue);
    const int b = LoadPaletteFromFile(blue);
    EXPECT_NE(a, b);
    EXPECT_EQ(Rows(), "White To Blue|White To Blue") << "twice, two rows";
    const TOwnedPalette palette(MapPalette::FileDataGetPaletteID(a));
    EXPECT_EQ(MapPalette::GetPaletteColorByIndex(palette.get(), 0), TColor(0xFFFFFF));
    // TColor holds red in the lowest byte, green in the next and blue above them. Masking with
    // 0xFFFF keeps red and green, so zero means that the last colour has no part but blue.
    EXPECT_EQ(MapPalette::GetPaletteColorByIndex(palette.get(), 255) & 0xFFFF, 0) << "a spread from white to blue";
    for (const char *name : {"White To Red.vdp", "White To Green.vdp", "White To Yellow.vdp"})
        EXPECT_GT(LoadPaletteFromFile(ShippedPaletteFolder() + QLatin1String(name)), 0) << name;
    // This covers the second load of the same file too, where a store that was not quiet would
    // have asked about the name.
    EXPECT_TRUE(Hooks.Questions.isEmpty());
}

TEST_F(MapPaletteFiles, TheSaveForm)
{
    int kept = -1, hidden = -1;
    SavePaletteToFile(QStringLiteral("Greens"), MapPalette::FileDataGetPalette(cmGreen), false, kept, true);
    SavePaletteToFile(QStringLiteral("Secret"), MapPalette::FileDataGetPalette(cmGreen), true, hidden, true);
    // The form receives the ID of an existing palette and hands the new one back through the same
    // variable, so it starts out equal to kept.
    int id = kept;
    // The handler has to be registered before the dialog call further down, because that call does
    // not return until the form has closed. The clicks in here therefore run while the call is
    // still waiting.
    WhenShown<TMapPaletteFileForm>([&](TMapPaletteFileForm *Form) {
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Custom Palettes"));
        EXPECT_EQ(Form->btnSave->text(), QStringLiteral("&Save"));
        ASSERT_EQ(Form->PaletteList->count(), 1) << "hidden palettes are not listed";
        EXPECT_EQ(Form->PaletteList->currentRow(), 0);
        int topic = 0;
        // The help host captures a local variable by reference. It is reset right after the click,
        // so no later help request can reach topic once this handler has ended.
        MapGlobal::SetHelpHost({{}, {}, [&topic](int Context) { topic = Context; }});
        Form->btnHelp->click();
        MapGlobal::SetHelpHost({});
        EXPECT_EQ(topic, 35019);
        if (qEnvironmentVariableIsSet("VEK_SCREENSHOT_DIR"))
            Form->grab().save(qEnvironmentVariable("VEK_SCREENSHOT_DIR") + QStringLiteral("/CustomPalettes.png"));
        // The name box is still empty here, so the save is refused with a message and the form
        // stays open. takeLast removes that message from the record.
        Form->btnSave->click();
        EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("Please enter a name for this palette..."));
        // Raising the signal directly stands for a mouse click on the entry, which copies the
        // palette's name into the name box.
        Form->PaletteList->itemClicked(Form->PaletteList->item(0));
        EXPECT_EQ(Form->edName->text(), QStringLiteral("Greens"));
        Form->btnSave->click(); // No to the replace question: the form stays
        EXPECT_TRUE(Form->isVisible());
        Form->edName->setText(QStringLiteral("Reds"));
        // "Reds" is not in use, so this save asks nothing, closes the form and makes the dialog
        // call return true.
        Form->btnSave->click();
    });
    ASSERT_TRUE(ShowMapPaletteSaveDlg(id, MapPalette::FileDataGetPalette(cmRed)));
    EXPECT_NE(id, kept);
    EXPECT_EQ(Construct(id), Text(cmRed));
    EXPECT_EQ(Construct(kept), Text(cmGreen));
    EXPECT_EQ(Hooks.Questions, QStringList{QStringLiteral("Replace existing palette called \"'Greens'?")});

    // Cancel returns false and must leave the caller's ID as it was, as the check on unchanged
    // shows.
    WhenShown<TMapPaletteFileForm>([](TMapPaletteFileForm *Form) { Form->btnCancel->click(); });
    int unchanged = id;
    EXPECT_FALSE(ShowMapPaletteSaveDlg(unchanged, MapPalette::FileDataGetPalette(cmBlue)));
    EXPECT_EQ(unchanged, id);
}

TEST_F(MapPaletteFiles, ExportAndImportGiveTheSameText)
{
    int id = -1;
    // Kept in an owning object for the whole test, because the same palette is compared with the
    // exported file and again with the imported row.
    const TOwnedPalette multi(MapPalette::FileDataGetPalette(cmMulticolor));
    SavePaletteToFile(QStringLiteral("Many"), multi.get(), false, id, true);
    const QString file = TestSupport::SandboxDir() + QStringLiteral("/exported.txt");
    WhenShown<TMapPaletteFileForm>([&](TMapPaletteFileForm *Form) {
        EXPECT_EQ(Form->windowTitle(), QStringLiteral("Select a Palette..."));
        EXPECT_EQ(Form->btnSave->text(), QStringLiteral("OK"));
        EXPECT_TRUE(Form->edName->isHidden());
        // Row -1 means no current entry, which brings up the refusal for an export without a
        // selection.
        Form->PaletteList->setCurrentRow(-1);
        Form->btnSave->click();
        EXPECT_EQ(Hooks.Messages.takeLast(), QStringLiteral("Select a palette first..."));
        Form->PaletteList->setCurrentRow(0);
        // Armed before the click, since the file dialog opens from within that click and has to be
        // answered there.
        AnswerFile(Form->SaveDialog, file);
        Form->btnSave->click();
        // A failed export leaves the form open, and the dialog call below would wait for ever.
        // Rejecting it turns a hang into a reported failure that carries the recorded errors.
        if (Form->isVisible()) {
            ADD_FAILURE() << "the export stayed open: " << Hooks.Errors.join(QLatin1Char('|')).toStdString();
            Form->reject();
        }
    });
    ASSERT_TRUE(ShowMapPaletteExportDlg());
    // The name typed was exported.txt. The extension is replaced, not appended, so the file to
    // look for is exported.vdp.
    const QString written = TestSupport::SandboxDir() + QStringLiteral("/exported.vdp");
    QFile exported(written);
    ASSERT_TRUE(exported.open(QIODevice::ReadOnly)) << "the extension becomes .vdp";
    EXPECT_EQ(QString::fromLatin1(exported.readAll()), MapPalette::LogPaletteToText(multi.get()));

    // Imported under the proposed name it asks first (No: nothing stored, nothing said); under a new name it is
    // the same palette text.
    const auto import = [&](const QString &Name) {
        // The handlers are nested in the order of the dialogs: the one for the name box is
        // registered when the file dialog shows, before that dialog is answered.
        WhenShown<QFileDialog>([&, Name](QFileDialog *Dialog) {
            AnswerFile(Dialog, written);
            WhenShown<QInputDialog>([Name](QInputDialog *Box) {
                EXPECT_EQ(Box->windowTitle(), QStringLiteral("Import Palette"));
                EXPECT_EQ(Box->labelText(), QStringLiteral("Palette Name:"));
                // The proposed name is the file name without its extension. An empty Name keeps
                // this proposal, which the first import uses to run into the palette already
                // stored under it.
                EXPECT_EQ(Box->textValue(), QStringLiteral("exported"));
                if (!Name.isEmpty())
                    Box->setTextValue(Name);
                Box->accept();
            });
        });
        return ShowMapPaletteImportDlg();
    };
    SavePaletteToFile(QStringLiteral("exported"), MapPalette::FileDataGetPalette(cmBlue), false, id, true);
    EXPECT_FALSE(import(QString()));
    EXPECT_EQ(Hooks.Questions.takeLast(), QStringLiteral("Replace existing palette called \"'exported'?"));
    EXPECT_EQ(Construct(id), Text(cmBlue));
    EXPECT_TRUE(Hooks.Messages.isEmpty());
    ASSERT_TRUE(import(QStringLiteral("Many again")));
    EXPECT_EQ(Hooks.Messages, QStringList{QStringLiteral("Palette Imported!")});
    // The import call hands back no ID, so the new row is found by its description.
    auto q =
        dbMapUtil::MapCreateQuery(QStringLiteral("SELECT Construct FROM MapPalettes WHERE Description='Many again'"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("Construct"))->AsString(), MapPalette::LogPaletteToText(multi.get()));
}

TEST_F(MapPaletteFiles, Deleting)
{
    int a = -1, b = -1;
    SavePaletteToFile(QStringLiteral("Alpha"), MapPalette::FileDataGetPalette(cmRed), false, a, true);
    SavePaletteToFile(QStringLiteral("Beta"), MapPalette::FileDataGetPalette(cmRed), false, b, true);
    WhenShown<TMapPaletteFileForm>([&](TMapPaletteFileForm *Form) {
        // Row 1 is Beta, as Alpha was stored first and also sorts first.
        Form->PaletteList->setCurrentRow(1);
        Form->btnDelete->click(); // No
        EXPECT_EQ(Form->PaletteList->count(), 2);
        Hooks.Answers = {TAppAnswer::Yes};
        Form->btnDelete->click();
        ASSERT_EQ(Form->PaletteList->count(), 1);
        EXPECT_EQ(Form->PaletteList->item(0)->text(), QStringLiteral("Alpha"));
        Form->btnCancel->click();
    });
    int id = a;
    // The form was closed with Cancel, so the result is false, yet Beta is gone. A confirmed
    // delete takes effect at once and Cancel does not bring the palette back.
    EXPECT_FALSE(ShowMapPaletteSaveDlg(id, MapPalette::FileDataGetPalette(cmRed)));
    EXPECT_EQ(Hooks.Questions,
              (QStringList{QStringLiteral("Delete Palette \"Beta\"?"), QStringLiteral("Delete Palette \"Beta\"?")}));
    EXPECT_EQ(Rows(), "Alpha");
}

} // namespace
