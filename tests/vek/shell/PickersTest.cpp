// The folder picker's refusal of folders that are not on this computer, and the date-time picker's clock rules
// and placement.
#include "platform/rtl/SysUtils.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/db/GlobalPaths.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/widgets/PickDateTime.h"
#include "vek/shell/SelectFolder.h"

#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>

namespace {

// Runs the folder picker and the date-time picker with the user's part scripted. Folder tests put
// a function into the registry entry for the folder browser, and date-time tests either fill the
// form themselves or let a modal runner do it in place of a shown dialog. TScriptedShell collects
// the messages that a refusal gives. Both hooks outlive a single test and their functions can
// refer to its local variables, so this guard clears them on every way out of a test, also after a
// failed ASSERT.
struct TBrowserGuard {
    ~TBrowserGuard()
    {
        Registry::Entry<SelectFolderDlg::TFolderBrowser>() = nullptr;
        KeyForms::SetModalRunner(nullptr);
    }
};

} // namespace

// An accepted folder comes back with a closing slash and no message. A refused one gives false,
// exactly one message and the initial folder in the output parameter.
TEST(SelectFolder, AcceptsLocalFoldersAndRefusesNetworkOnesWithTheMessage)
{
    TScriptedShell shell;
    TBrowserGuard guard;
    QTemporaryDir dir;
    const QString local = dir.path();
    struct {
        const char *what;
        QString chosen;
        bool ok;
    } cases[] = {
        {"a local folder", local, true},
        {"a local folder given with its delimiter", local + QStringLiteral("/"), true},
        {"the root", QStringLiteral("/"), true},
        {"a share as a URL", QStringLiteral("smb://server/share"), false},
        {"a share as a UNC path", QStringLiteral("//server/share"), false},
        {"a gvfs mount", QStringLiteral("/run/user/1000/gvfs/smb-share:server=x,share=y"), false},
        {"a relative folder", QStringLiteral("data/here"), false},
        {"a folder that does not exist", local + QStringLiteral("/missing"), false},
        {"an empty choice", QString(), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        shell.Messages.clear();
        QString seenTitle;
        // The function refers to the locals of this round, so each round sets it again before
        // calling SelectFolder.
        Registry::Entry<SelectFolderDlg::TFolderBrowser>() = [&](QWidget *, const QString &title, const QString &) {
            seenTitle = title;
            // An empty string inside the optional is still a choice and is refused with the
            // message. Only an optional without a value means cancel.
            return std::optional<QString>(c.chosen);
        };
        QString folder;
        EXPECT_EQ(SelectFolderDlg::SelectFolder(QStringLiteral("/tmp"), folder, nullptr, QStringLiteral("Backup to")),
                  c.ok);
        EXPECT_EQ(seenTitle, QStringLiteral("Backup to..."));
        if (c.ok) {
            EXPECT_TRUE(folder.endsWith(QLatin1Char('/')));
            // Canonical paths are compared because the closing slash, checked just above, and
            // symbolic links in the temporary path may differ.
            EXPECT_EQ(QDir(folder).canonicalPath(), QDir(c.chosen).canonicalPath());
            EXPECT_TRUE(shell.Messages.isEmpty());
        } else {
            // The variable started empty, so the refusal itself wrote the initial folder into it.
            EXPECT_EQ(folder, QStringLiteral("/tmp"));
            // The lines below index the first message, so the test must stop here if there is
            // none.
            ASSERT_EQ(shell.Messages.size(), 1);
            EXPECT_EQ(shell.Messages[0].Caption, QStringLiteral("Backup to..."));
            EXPECT_EQ(shell.Messages[0].Heading, QStringLiteral("Please Note"));
            EXPECT_EQ(shell.Messages[0].Text,
                      QStringLiteral("Please select a folder which exists on your computer or is mapped to a drive "
                                     "letter eg. p:\\\n\nYou cannot specify a network or system folder which is not "
                                     "mapped to a drive letter."));
        }
    }
}

// Cancelling gives false without a message, yet it still writes the initial folder to the output.
// With no initial folder and no title given, the documents folder and a standard title take their
// place.
TEST(SelectFolder, CancelKeepsTheInitialFolderWhichDefaultsToTheDocumentsFolder)
{
    TScriptedShell shell;
    TBrowserGuard guard;
    QString seenInitial, seenTitle;
    Registry::Entry<SelectFolderDlg::TFolderBrowser>() = [&](QWidget *, const QString &title, const QString &initial) {
        seenInitial = initial;
        seenTitle = title;
        return std::optional<QString>();
    };
    // A value that no folder has, to show that cancelling overwrites the variable.
    QString folder = QStringLiteral("untouched");
    EXPECT_FALSE(SelectFolderDlg::SelectFolder(QString(), folder, nullptr, QString()));
    QString documents = Global::GetPersonalFolder();
    // The browser gets its folder without closing slashes. Stopping at one character keeps the
    // root "/" from becoming empty.
    while (documents.size() > 1 && documents.endsWith(QLatin1Char('/')))
        documents.chop(1);
    EXPECT_EQ(seenInitial, documents);
    EXPECT_EQ(folder, documents);
    EXPECT_EQ(seenTitle, QStringLiteral("Please select a Folder..."));
    EXPECT_TRUE(shell.Messages.isEmpty());
}

// The form shows a 12-hour clock: hour 0 is 12 AM, hour 12 is 12 PM and hour 23 is 11 PM (23 -
// 12). Minutes have two digits, so 5 shows as "05".
TEST(PickDateTime, ShowsTheClockAndGivesTheTimeBack)
{
    TScriptedShell shell;
    struct {
        const char *what;
        int hour, minute;
        const char *shownHour, *shownMinute;
        bool pm;
    } cases[] = {
        {"midnight", 0, 0, "12", "00", false},
        {"half past noon", 12, 30, "12", "30", true},
        {"morning", 9, 5, "9", "05", false},
        {"evening", 23, 59, "11", "59", true},
    };
    const TDateTime day = SysUtils::EncodeDate(2024, 2, 29);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TPickDateTimeForm form;
        // What to show and the start value must be set before Prepare, which fills the controls
        // from them.
        form.ShowDate = form.ShowTime = true;
        form.StartDate = day + SysUtils::EncodeTime(c.hour, c.minute, 0, 0);
        form.Prepare();
        EXPECT_EQ(form.cbHour()->currentText(), QLatin1String(c.shownHour));
        EXPECT_EQ(form.cbMin()->currentText(), QLatin1String(c.shownMinute));
        EXPECT_EQ(form.rbPM()->isChecked(), c.pm);
        EXPECT_EQ(form.rbAM()->isChecked(), !c.pm);
        EXPECT_EQ(form.mc()->selectedDate(), QDate(2024, 2, 29));
        // Confirming what is shown gives the same moment back.
        TDateTime value = 0;
        ASSERT_TRUE(form.ChosenValue(value));
        // A TDateTime is a count of days with the time as its fraction, 12:30 being about 0.52, so
        // the sum is compared with a tolerance for rounding.
        EXPECT_DOUBLE_EQ(value, form.StartDate);
    }
}

// Text that is no number counts as zero, so "x" and "y" at AM give midnight, while numbers off the
// clock, such as hour 25 or minute 75, are refused with one message.
TEST(PickDateTime, ConfirmsTwelveAmAsMidnightAndRefusesTimesOutsideTheClock)
{
    TScriptedShell shell;
    // One form serves all cases. Each round sets both boxes and the AM/PM choice, so nothing is
    // left over from the round before.
    TPickDateTimeForm form;
    form.ShowDate = form.ShowTime = true;
    form.StartDate = SysUtils::EncodeDate(2020, 6, 1);
    form.Prepare();
    struct {
        const char *hour, *minute;
        bool pm;
        bool ok;
        int expectedHour, expectedMinute;
    } cases[] = {
        {"12", "00", false, true, 0, 0},  {"12", "00", true, true, 12, 0}, {"1", "7", true, true, 13, 7},
        {"x", "y", false, true, 0, 0},    {"25", "00", false, false, 0, 0}, {"3", "75", false, false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.hour) + ":" + c.minute + (c.pm ? " pm" : " am"));
        shell.Messages.clear();
        form.cbHour()->setEditText(QLatin1String(c.hour));
        form.cbMin()->setEditText(QLatin1String(c.minute));
        (c.pm ? form.rbPM() : form.rbAM())->setChecked(true);
        // No case expects -1, so finding it afterwards shows that a refusal left the caller's
        // value alone.
        TDateTime value = -1;
        EXPECT_EQ(form.ChosenValue(value), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, SysUtils::EncodeDate(2020, 6, 1) +
                                        SysUtils::EncodeTime(c.expectedHour, c.expectedMinute, 0, 0));
            EXPECT_TRUE(shell.Messages.isEmpty());
        } else {
            EXPECT_EQ(value, -1);
            ASSERT_EQ(shell.Messages.size(), 1);
        }
    }
    // Leaving the boxes tidies what was typed.
    form.cbMin()->setEditText(QStringLiteral("7"));
    form.TidyMinute();
    form.cbHour()->setEditText(QStringLiteral("noon"));
    // A text that is no number is read as hour 0, which this clock shows as 12.
    form.TidyHour();
    EXPECT_EQ(form.cbMin()->currentText(), QStringLiteral("07"));
    EXPECT_EQ(form.cbHour()->currentText(), QStringLiteral("12"));
}

// Below means y plus height, 100 + 20 = 120. At 600 the form would end at 600 + 20 + 250 = 870,
// past 740, so it goes above: 600 - 250 = 350. At x 900 it would pass the right edge, so it moves
// to 1000 - 300 - 2 = 698.
TEST(PickDateTime, OpensBelowTheControlOrAboveItNearTheBottomAndStaysInsideTheRightEdge)
{
    const QRect work(0, 0, 1000, 740);
    const QSize form(300, 250);
    struct {
        const char *what;
        QRect anchor;
        QPoint expected;
    } cases[] = {
        {"room below", QRect(100, 100, 80, 20), QPoint(100, 120)},
        {"near the bottom", QRect(100, 600, 80, 20), QPoint(100, 350)},
        {"near the right edge", QRect(900, 100, 80, 20), QPoint(1000 - 300 - 2, 120)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TPickDateTimeForm::PlaceBelow(c.anchor, form, work, 1000), c.expected);
    }
}

// A null control and a control without a parent both raise. The caller's value changes only when
// the dialog is accepted.
TEST(PickDateTime, SelectDateTimeNeedsAControlOnAWindowAndLeavesTheValueOnCancel)
{
    TScriptedShell shell;
    TBrowserGuard guard;
    TDateTime value = SysUtils::EncodeDate(2021, 3, 3);
    EXPECT_THROW(PickDateTime::SelectDateTime(nullptr, value), Exception);
    QWidget orphan;
    try {
        PickDateTime::SelectDateTime(&orphan, value);
        ADD_FAILURE() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Control must have Parent window"));
    }

    QWidget window;
    // Declared after its parent, the edit is destroyed first, so the window does not delete it a
    // second time.
    QLineEdit edit(&window);
    KeyForms::SetModalRunner([](QDialog *) { return int(QDialog::Rejected); });
    EXPECT_FALSE(PickDateTime::SelectDateTime(&edit, value));
    EXPECT_DOUBLE_EQ(value, SysUtils::EncodeDate(2021, 3, 3));

    KeyForms::SetModalRunner([](QDialog *d) {
        // The cast is unchecked and relies on SelectDateTime passing its own form to the runner.
        auto *form = static_cast<TPickDateTimeForm *>(d);
        form->mc()->setSelectedDate(QDate(2021, 3, 9));
        form->cbHour()->setEditText(QStringLiteral("4"));
        form->cbMin()->setEditText(QStringLiteral("15"));
        form->rbPM()->setChecked(true);
        return int(QDialog::Accepted);
    });
    EXPECT_TRUE(PickDateTime::SelectDateTime(&edit, value));
    // 4:15 with PM chosen is 16:15, on the day picked in the calendar.
    EXPECT_DOUBLE_EQ(value, SysUtils::EncodeDate(2021, 3, 9) + SysUtils::EncodeTime(16, 15, 0, 0));
}
