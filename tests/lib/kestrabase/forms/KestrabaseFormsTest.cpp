// The chemical database's message routines and prompts as the user meets them through the shell's box and input
// box, the maintenance password, and the screen settings dialog.

#include "lib/kestrabase/forms/KestrabaseGlobal.h"
#include "lib/kestrabase/forms/KestrabaseInputs.h"
#include "lib/kestrabase/forms/KestrabaseMessage.h"
#include "lib/kestrabase/forms/KestrabaseScreenSettings.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/ControlTools.h"
#include "lib/ovglob/GlobalTools.h"
#include "lib/ovdata/ovData.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "platform/dbcontrols/Grids.h"
#include "platform/rtl/Classes.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/base/widgets/KeyForms.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

using namespace KestrabaseMessage;
using namespace KestrabaseInputs;

namespace {

// Puts a scripted shell and a replaceable modal runner in place of the user, so that message
// routines and prompts return at once and their requests can be inspected. TScriptedShell records
// message requests and supplies answers; AnswerInput installs a runner through KeyForms that
// passes the input form to a lambda. The tests that need a real modal window queue a zero-delay
// timer before the blocking call and act from inside it. The helpers for lists, grids, controls
// and file names are called directly and need no answers.
QString ShotDir()
{
    return qEnvironmentVariable("VEK_SCREENSHOT_DIR");
}

// Does nothing when no folder is set, so tests can call it freely. The result of save() is not
// looked at, so a picture that cannot be written does not fail a test.
void Shoot(QWidget *W, const char *Name)
{
    const QString dir = ShotDir();
    if (!dir.isEmpty())
        W->grab().save(dir + QLatin1Char('/') + QLatin1String(Name));
}

// Shell is a member, so it is made afresh for each test and starts with no recorded messages.
class KestrabaseForms : public testing::Test {
protected:
    // The runner is global and its lambda may refer to locals of the finished test, so it must not
    // stay installed.
    void TearDown() override { KeyForms::SetModalRunner(nullptr); }
    // The next input box is handed to Act, which returns 1 (OK) or 2 (Cancel).
    void AnswerInput(std::function<int(TInputForm *)> Act)
    {
        // Act is copied into the runner, which outlives this call. The runner stays until it is
        // replaced, so a second prompt without a new AnswerInput would meet the same Act again.
        KeyForms::SetModalRunner([Act](QDialog *d) {
            auto *form = qobject_cast<TInputForm *>(d);
            // EXPECT with a return of its own, because ASSERT needs a function returning void and
            // this lambda returns int. A dialog of another type is cancelled with 2.
            EXPECT_NE(form, nullptr);
            if (!form)
                return 2;
            // Shown for real, because checks such as cbx()->isVisible() are true only while the
            // form is on screen.
            form->show();
            const int result = Act(form);
            form->hide();
            return result;
        });
    }
    TScriptedShell Shell;
};

// One table row per routine. The results are 6 for OK, Yes or the first custom button, 7 for No
// and 2 for Cancel; the plain yes/no routines default to 7, like the ones that name No as default.
TEST_F(KestrabaseForms, MessageRoutinesAskTheShellsBoxWithTheirButtons)
{
    using B = VekMessage::TMsgButtons;
    struct TCase {
        const char *what;
        // Brings routines with and without a result to one signature. Those without one return a
        // fixed 6 after the call, so for them only the recorded request is really tested.
        std::function<int()> show;
        B buttons;
        int defaultResult;
    } cases[] = {
        {"OK", [] { ShowKestrabaseMessage("Cap", "Error", "Text", pmError, pmCenter); return 6; }, B::OK, 6},
        {"custom", [] { return ShowKestrabaseMessage("Cap", "Head", "Text", "&Replace", "&Keep", pmConfirm, pmLeft); },
         B::Custom, 6},
        {"yes no", [] { return ShowKestrabaseMessageYesNo("Cap", "Head", "Text", pmConfirm, pmCenter); }, B::YesNoCancel,
         7},
        {"yes default", [] { return ShowKestrabaseMessageYesNoDefaultYesBtn("Cap", "Head", "Text", pmWarning, pmRight); },
         B::YesNoCancel, 6},
        {"no default", [] { return ShowKestrabaseMessageYesNoDefaultNoBtn("Cap", "Head", "Text", pmDelete, pmCenter); },
         B::YesNoCancel, 7},
        {"yes default no cancel",
         [] { return ShowKestrabaseMessageYesNoDefaultYesBtnNoCancel("Cap", "Head", "Text", pminfo, pmCenter); },
         B::YesNo, 6},
        {"no default no cancel",
         [] { return ShowKestrabaseMessageYesNoDefaultNoBtnNoCancel("Cap", "Head", "Text", pmNone, pmCenter); },
         B::YesNo, 7},
        {"ex", [] { ShowMessageEx("Cap", "Head", "Text", smInfo, smLeft); return 6; }, B::OK, 6},
        {"yes no 2", [] { return ShowMessageYesNo("Cap", "Head", "Text", smWarning, smCenter); }, B::YesNoCancel, 7},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so that a size of 1 means this routine asked exactly once.
        Shell.Messages.clear();
        // No answer is scripted here, so the shell replies with the request's default result.
        const int answer = c.show();
        ASSERT_EQ(Shell.Messages.size(), 1);
        const VekMessage::TMessageRequest &m = Shell.Messages[0];
        EXPECT_EQ(m.Caption, "Cap");
        EXPECT_EQ(m.Text, "Text");
        EXPECT_EQ(m.Buttons, c.buttons);
        EXPECT_EQ(m.DefaultResult, c.defaultResult);
        EXPECT_EQ(answer, c.defaultResult) << "Enter gives the default button's result";
    }
    Shell.Messages.clear();
    // A scripted answer replaces the default: 2 comes back although this box defaults to 6.
    Shell.MessageAnswers = {2};
    EXPECT_EQ(ShowKestrabaseMessage("Cap", "Head", "Text", "&Replace", "&Keep", pmConfirm, pmLeft), 2);
    EXPECT_EQ(Shell.Messages[0].OKCaption, "&Replace");
    EXPECT_EQ(Shell.Messages[0].NoCaption, "&Keep");
    EXPECT_EQ(Shell.Messages[0].MsgKind, pmConfirm);
    EXPECT_EQ(Shell.Messages[0].Alignment, pmLeft);
    // The library's failure reports: application title, the error kind, centred.
    Shell.Messages.clear();
    // One wait cursor is pushed first, so the count of 0 below shows that reporting a failure also
    // ends the wait.
    KestrabaseGlobal::PushCursorWait();
    KestrabaseGlobal::ShowFailure("Error", "Get Consumable Type Description", "broken");
    EXPECT_EQ(KestrabaseGlobal::CursorWaitCount(), 0);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QCoreApplication::applicationName());
    // The second argument becomes the first line of the text, with a blank line between it and the
    // message.
    EXPECT_EQ(Shell.Messages[0].Text, "Get Consumable Type Description\n\nbroken");
    EXPECT_EQ(Shell.Messages[0].MsgKind, VekMessage::mkError);
    EXPECT_EQ(Shell.Messages[0].Alignment, VekMessage::taCenter);
}

// Runs four prompts, each after an AnswerInput of its own. They share text, which is both the
// starting value and the result, so the second prompt begins with what the first one returned.
TEST_F(KestrabaseForms, PromptsRefuseTheFixedCharactersWhenTypedButNotWhenPasted)
{
    QString mask;
    AnswerInput([&](TInputForm *f) {
        // The punctuation between the letters is refused key by key while the space is kept, so
        // "a.b\c d/e" comes out as "Abc De", with a capital at the start and after the space.
        QTest::keyClicks(f->edInput(), QStringLiteral("a.b\\c d/e:f*g?h|i<j>k;l\"m"));
        // Built by hand so that the edit receives an accented letter as typed text without a known
        // key code.
        QKeyEvent accented(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("\u00e9"));
        QApplication::sendEvent(f->edInput(), &accented);
        QTest::keyClicks(f->edInput(), QStringLiteral("n"));
        // insert() adds text without key presses, as a paste does, so the dot and backslash get
        // through. The mask still works on it: p and q become capitals after the space and the
        // dot, but r after the backslash stays small.
        f->edInput()->insert(QStringLiteral(" p.q\\r"));
        return 1;
    });
    QString text = QStringLiteral("old");
    ASSERT_TRUE(AskUser("Product", QString(), text, "Rename", QString(), false, false));
    EXPECT_EQ(text, QStringLiteral("Abc Defghijklm\u00e9n P.Q\\r"))
        << "default mask: words start with a capital; letters beyond ASCII and pasted text kept";

    AnswerInput([&](TInputForm *f) {
        // The first result is longer than the limit of 5, so the edit starts with its first five
        // characters, the space included.
        EXPECT_EQ(f->edInput()->text(), "Abc D") << "edits the text, cut to its length";
        EXPECT_EQ(f->edInput()->maxLength(), 5);
        f->edInput()->clear();
        EXPECT_EQ(f->windowTitle(), QCoreApplication::applicationName() + " - Add a Target");
        // Only the first five characters fit, "mites", and the mask raises the first letter:
        // "Mites".
        QTest::keyClicks(f->edInput(), QStringLiteral("mites and more"));
        return 1;
    });
    ASSERT_TRUE(AskUserProperLenWithEdit("Target", QString(), text, 5, QString(), QString(), false, false, false));
    EXPECT_EQ(text, "Mites");

    bool checked = false;
    AnswerInput([&](TInputForm *f) {
        EXPECT_TRUE(f->cbx()->isVisible());
        EXPECT_EQ(f->cbx()->text(), "Registered");
        EXPECT_FALSE(f->cbx()->isChecked());
        f->cbx()->setChecked(true);
        return 1;
    });
    // The state of the check box comes back through the last argument, which was false before the
    // call.
    ASSERT_TRUE(AskUserProperLenWithEditCbx("Target", QString(), text, 20, "Own", "Name :", false, false, true,
                                            "Registered", false, true, true, checked));
    EXPECT_TRUE(checked);

    AnswerInput([](TInputForm *f) {
        QTest::keyClicks(f->edInput(), QStringLiteral("typed"));
        return 2;
    });
    // Set just before the prompt. Cancel must leave the variable alone, so the word typed in the
    // runner has to be dropped.
    text = QStringLiteral("kept");
    EXPECT_FALSE(AskUserProperLen("Target", QString(), text, 10, QString(), QString(), false, false));
    EXPECT_EQ(text, "kept");
}

// The prompt is tried once before a password is set and then once for each case, with a new runner
// each time.
TEST_F(KestrabaseForms, PasswordPromptMasksTakesTenCharactersAndAnyLetterCase)
{
    // The cases are the right text in two letter cases, the right text with Cancel, a wrong text,
    // and the right text typed twice, which the limit of ten characters cuts so that it no longer
    // matches.
    struct TCase {
        const char *typed;
        int button;
        bool accepted;
    } cases[] = {{"SECRET9", 1, true}, {"secret9", 1, true}, {"Secret9", 2, false}, {"wrong", 1, false},
                 {"Secret9Secret9", 1, false}};
    // Types the very text that is accepted later, so the refusal comes from the missing setting
    // and not from what was typed.
    AnswerInput([](TInputForm *f) {
        QTest::keyClicks(f->edInput(), QStringLiteral("Secret9"));
        return 1;
    });
    EXPECT_FALSE(KestrabaseGlobal::GetKestrabasePassword()) << "without the setting nothing is allowed";
    KestrabaseGlobal::SetMaintenancePassword("Secret9");
    // Lets the first case take the picture and stops the later ones from writing over it.
    QString shot;
    for (const TCase &c : cases) {
        QString shown;
        AnswerInput([&](TInputForm *f) {
            EXPECT_EQ(f->edInput()->echoMode(), QLineEdit::Password);
            EXPECT_EQ(f->edInput()->maxLength(), 10);
            EXPECT_EQ(f->windowTitle(), QCoreApplication::applicationName());
            EXPECT_EQ(f->lblEditPrompt()->text(), "Password :");
            QTest::keyClicks(f->edInput(), QLatin1String(c.typed));
            // displayText() is what the screen shows; text() would give the real characters.
            shown = f->edInput()->displayText();
            if (shot.isEmpty()) {
                Shoot(f, "kestrabase-password.png");
                shot = "taken";
            }
            return c.button;
        });
        EXPECT_EQ(KestrabaseGlobal::GetKestrabasePassword(), c.accepted) << c.typed;
        // As many stars as characters typed, up to ten: an entry of 14 characters shows 10.
        EXPECT_EQ(shown, QString(std::min<int>(10, int(strlen(c.typed))), QLatin1Char('*')));
    }
}

TEST_F(KestrabaseForms, ListFillsAndClearing)
{
    QListWidget list;
    QComboBox combo;
    QLabel other;
    TStringGrid grid;
    grid.SetColCount(2);
    grid.SetRowCount(3);
    // Cells are addressed column first: (1, 2) is column 1 in row 2, the last of the three rows.
    grid.SetCells(0, 0, "Head");
    grid.SetCells(0, 1, "a");
    grid.SetCells(1, 2, "b");
    // Clearlist can set the caller's pointer to null, so it needs a real QObject * variable and
    // &grid could not be passed directly.
    QObject *target = &grid;
    EXPECT_TRUE(KestrabaseGlobal::Clearlist(target, false, true));
    // The heading in row 0 stays and the rows below are blanked, not removed, which is why the row
    // count is still 3.
    EXPECT_EQ(grid.Cells(0, 0), "Head");
    EXPECT_EQ(grid.Cells(0, 1), "");
    EXPECT_EQ(grid.Cells(1, 2), "");
    EXPECT_EQ(grid.RowCount(), 3);
    QObject *label = &other;
    // An object of an unsupported kind, or a null pointer as below, gives false and not an error.
    EXPECT_FALSE(KestrabaseGlobal::Clearlist(label, false, false));
    QObject *none = nullptr;
    EXPECT_FALSE(KestrabaseGlobal::Clearlist(none, false, false));
    // FillObject treats the same QLabel differently: it reports the unknown type as an error text.
    EXPECT_EQ(TestSupport::MessageOf([&] { KestrabaseGlobal::FillObject(&other, "SELECT 1", "A", "B"); }),
              "Fill Object : Unknown Object Type");
    list.addItem("x");
    // Made with new, because the second argument is true this time and the pointer comes back
    // null. The list and grid on the stack could not be given up that way.
    QObject *owned = new QListWidget;
    static_cast<QListWidget *>(owned)->addItem("y");
    EXPECT_TRUE(KestrabaseGlobal::Clearlist(owned, true, false));
    EXPECT_EQ(owned, nullptr);
    TStringList *strings = new TStringList;
    // The attached object is the bare number 1 and not a real address, so clearing the list must
    // not follow it.
    strings->AddObject("one", reinterpret_cast<void *>(quintptr(1)));
    EXPECT_TRUE(KestrabaseGlobal::Clearlist(strings, true, true));
    EXPECT_EQ(strings, nullptr);
}

TEST_F(KestrabaseForms, GridSearchAndControlHelpers)
{
    // The two-word name is at column 1 of row 1, the lower-case word at column 2 of the same row
    // and the upper-case word at column 0 of row 3. Row 2 is empty, so a search has to get past
    // it.
    TStringGrid grid;
    grid.SetColCount(3);
    grid.SetRowCount(4);
    grid.SetCells(0, 0, "Product");
    grid.SetCells(1, 1, "Roundup Ultra");
    grid.SetCells(2, 1, "roundup");
    grid.SetCells(0, 3, "ROUNDUP");
    // row is the return value, while col and position come back through pointers; all three are -1
    // when nothing matches. position counts from 0 within the cell: "Ultra" follows seven letters
    // and a space, so it is at 8.
    struct Case {
        const char *text;
        bool partial, caseSensitive;
        int startRow, startCol;
        int row, col, position;
    } cases[] = {
        {"roundup", false, false, 0, 0, 1, 2, 0}, // the exact cell, any case: "Roundup Ultra" is not it
        {"Ultra", true, true, 0, 0, 1, 1, 8},
        {"roundup", false, true, 1, 0, 1, 2, 0},
        {"roundup", false, false, 1, 3, 3, 0, 0}, // past the start column of the start row, then whole rows
        {"ROUNDUP", false, true, 2, 0, 3, 0, 0},
        {"Glyphosate", true, false, 0, 0, -1, -1, -1},
    };
    for (const Case &c : cases) {
        int col = -1, position = -1;
        EXPECT_EQ(KestrabaseGlobal::FindStrInObject(grid, c.text, c.partial, c.startRow, c.startCol, c.caseSensitive,
                                                    &col, &position),
                  c.row)
            << c.text << " from " << c.startRow << "," << c.startCol;
        EXPECT_EQ(col, c.col) << c.text;
        EXPECT_EQ(position, c.position) << c.text;
    }

    // Containers with children are only descended into; leaves and empty containers are set.
    QWidget form;
    auto *panel = new QGroupBox(&form);
    auto *inner = new QLineEdit(panel);
    auto *empty = new QWidget(&form);
    auto *button = new QPushButton(&form);
    KestrabaseGlobal::SetControlsEnabledStatus(&form, false);
    // A child also reads as disabled when its parent is, so the panel has to be enabled for the
    // next check to show that inner was switched off itself.
    EXPECT_TRUE(panel->isEnabled());
    EXPECT_FALSE(inner->isEnabled());
    EXPECT_FALSE(empty->isEnabled());
    EXPECT_FALSE(button->isEnabled());
    KestrabaseGlobal::SetControlsEnabledStatus(&form, true);
    EXPECT_TRUE(inner->isEnabled());
    EXPECT_TRUE(button->isEnabled());

    QListWidget list;
    KestrabaseGlobal::SetListBoxHorzScollBars(&list, 240);
    // The width is kept on the widget as a property and read back by name.
    EXPECT_EQ(list.property("HorizontalExtent").toInt(), 240);
}

// The session, the database file and the alias come first, then the data sets on the form, and
// only then are they opened through the form.
TEST_F(KestrabaseForms, FormTablesOpenAndCloseTogether)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ovData::Initialise();
    const QString file = dir.filePath("Kestrabase.mdb");
    SchemaFixture::CreateDatabase(QStringLiteral("Kestrabase"), file);
    // The alias leads to the file just made in the temporary folder, so the data sets open that
    // one.
    ovData::ovSession()->AddStandardAlias(KestrabaseGlobal::kKestrabaseAlias, file);
    // Called before gDatabaseName is read below, so both data sets take the name as it stands
    // after the reset.
    KestrabaseGlobal::ResetState();
    QWidget form;
    auto table = std::make_unique<TovTable>();
    table->SetDatabaseName(KestrabaseGlobal::gDatabaseName);
    table->SetTableName(QStringLiteral("Kestrabase_COMPANY"));
    auto query = std::make_unique<TovQuery>();
    query->SetDatabaseName(KestrabaseGlobal::gDatabaseName);
    query->SetSQL(QStringLiteral("SELECT * FROM Kestrabase_PRODUCT"));
    // Plain pointers are taken before the unique_ptrs are moved away. The components take over the
    // data sets and are children of form, so t and q stay valid as long as form lives.
    TDataSet *t = table.get(), *q = query.get();
    new TDataSetComponent(&form, std::move(table));
    new TDataSetComponent(&form, std::move(query));
    KestrabaseGlobal::MakeDatabaseNameResolvable();
    // Only the form is passed: the table and the query have to be found through the components
    // attached to it.
    KestrabaseGlobal::SetFormTableActive(&form, true);
    EXPECT_TRUE(t->Active());
    EXPECT_TRUE(q->Active());
    KestrabaseGlobal::SetFormTableActive(&form, false);
    EXPECT_FALSE(t->Active());
    EXPECT_FALSE(q->Active());
}

TEST(KestrabaseMinimizeFileName, ShortensFromTheFrontFolderByFolder)
{
    QFont font(QStringLiteral("Liberation Sans"), 9);
    const QFontMetrics metrics(font);
    const QString path = QStringLiteral("C:\\Program Files\\Olvenmar\\Data\\Kestrabase.mdb");
    // Widths are measured with the same metrics that the call gets, so the test does not depend on
    // the fonts of the machine.
    const auto width = [&](const char *text) { return metrics.horizontalAdvance(QString::fromLatin1(text)); };
    // Each of the first four widths fits its expected text exactly. The folders give way to "..."
    // from the front, then the drive goes. A width of 1 is too small even for the bare file name,
    // which still comes back whole. Backslashes in the path come out as forward slashes.
    struct Case {
        int maxWidth;
        const char *expected;
    } cases[] = {
        {width("C:/Program Files/Olvenmar/Data/Kestrabase.mdb"), "C:/Program Files/Olvenmar/Data/Kestrabase.mdb"},
        {width("C:/.../Olvenmar/Data/Kestrabase.mdb"), "C:/.../Olvenmar/Data/Kestrabase.mdb"},
        {width("C:/.../Kestrabase.mdb"), "C:/.../Kestrabase.mdb"},
        {width(".../Kestrabase.mdb"), ".../Kestrabase.mdb"}, // the drive goes last
        {1, "Kestrabase.mdb"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(KestrabaseGlobal::MinimizeFileName(path, metrics, c.maxWidth), c.expected) << c.maxWidth;
}

TEST_F(KestrabaseForms, ScreenSettingsSelectTheStoredSchemeAndApplyOnlyAClick)
{
    // Paired with DoneUnit() at the end; ovGlobal is used in between.
    GlobalTools::InitUnit();
    ConfigFiler::SetConfigDatabase(2, QStringLiteral("\\HKCU\\Software\\Olvenmar\\KestrabaseTest"));
    ConfigFiler::SetConfigString(2, QStringLiteral("ColourScheme"), QStringLiteral("No Such Scheme"));
    // A window the schemes style: its colour shows whether a scheme was applied.
    QDialog probe;
    // Made with probe as its owner; it brings this window under the schemes, which the colour
    // checks rely on.
    new TovGlobalForm(&probe);
    probe.show();
    // Default is applied first, so the colour noted as before belongs to a known scheme.
    ovGlobal->SetScheme(QStringLiteral("Default"));
    ovGlobal->ApplySchemeGlobally();
    const QColor before = probe.palette().color(QPalette::Window);
    // Filled by the timer while the dialog is open and read after it has closed. index starts at
    // -2, so a timer that found no dialog cannot pass for a real selection.
    struct TSeen {
        int index = -2;
        QString scheme;
        QColor afterPrepare, afterClick;
        QStringList captions;
        QString title;
    } seen;
    // Opens the dialog once. click is the item to press, or -1 for none, and OK closes the dialog
    // either way. The timer is queued first because ShowScreenSettings() blocks until then.
    const auto drive = [&](int click) {
        QTimer::singleShot(0, [&, click] {
            auto *form = qobject_cast<TKestrabaseScreenSettingsForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            seen.title = form->windowTitle();
            seen.index = form->ItemIndex();
            seen.scheme = ovGlobal->GetScheme();
            // Read before any click, so that it shows what opening the dialog alone has done to
            // the open windows.
            seen.afterPrepare = probe.palette().color(QPalette::Window);
            seen.captions.clear();
            for (int i = 0; i < 11; ++i)
                seen.captions << form->Item(i)->text();
            if (click >= 0) {
                QTest::mouseClick(form->Item(click), Qt::LeftButton);
                seen.afterClick = probe.palette().color(QPalette::Window);
                Shoot(form, "kestrabase-screen-settings.png");
            }
            form->btnOK()->click();
        });
        KestrabaseScreenSettings::ShowScreenSettings();
    };
    // First round: an unknown scheme is stored, nothing is clicked, and OK has to leave the stored
    // name as it was.
    drive(-1);
    EXPECT_EQ(seen.title, "Screen Settings...");
    EXPECT_EQ(seen.captions, TKestrabaseScreenSettingsForm::SchemeCaptions());
    EXPECT_EQ(seen.index, 0) << "an unknown scheme shows Default";
    EXPECT_EQ(seen.afterPrepare, before) << "nothing applied until a click";
    EXPECT_EQ(ConfigFiler::GetConfigString(2, "ColourScheme", QString()), "No Such Scheme") << "inside the program";

    ConfigFiler::SetConfigString(2, QStringLiteral("ColourScheme"), QStringLiteral("Harvest"));
    KestrabaseGlobal::gStandAlone = true;
    // The stored scheme sits at index 4 and item 5 is clicked, so the selection seen on opening
    // and the scheme set afterwards have to differ.
    drive(5);
    EXPECT_EQ(seen.index, 4);
    EXPECT_EQ(ovGlobal->GetScheme(), "Sunset");
    EXPECT_NE(seen.afterClick, seen.afterPrepare) << "a click applies the scheme to every open window";
    EXPECT_EQ(ConfigFiler::GetConfigString(2, "ColourScheme", QString()), "Sunset") << "stand-alone: stored";
    // A global flag, put back so that later tests do not run as stand-alone.
    KestrabaseGlobal::gStandAlone = false;
    ConfigFiler::FinaliseConfigFiler();
    GlobalTools::DoneUnit();
}

TEST_F(KestrabaseForms, LibraryMessageBoxAsTheUserSeesIt)
{
    // The shell's own box, offscreen, for the screenshot.
    VekMessage::SetPresenter(nullptr);
    // With neither a presenter nor a runner installed, the real box opens and runs its own modal
    // loop, so the timer below has to be queued before the call.
    KeyForms::SetModalRunner(nullptr);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        QWidget *box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        shown = true;
        Shoot(box, "kestrabase-message.png");
        // Buttons are looked up by part of their text, because a caption can carry an & for its
        // shortcut key: "&No" still matches.
        const auto buttons = box->findChildren<QPushButton *>();
        for (QPushButton *b : buttons)
            if (b->text().contains("No"))
                b->click();
    });
    const int answer = ShowKestrabaseMessageYesNoDefaultYesBtn("VEK", "Please Note",
                                                               "Replace the provider's data for \"Merado\"?", pmConfirm,
                                                               pmCenter);
    // Tells a box that was met and answered from a call that returned without one.
    EXPECT_TRUE(shown);
    // 7 is No while the default here is Yes, 6, so the answer comes from the click and not from
    // the default.
    EXPECT_EQ(answer, 7);
}

} // namespace
