// A window holding typed input asks before it closes: Yes saves (a wizard finishes), No throws the input away,
// Cancel keeps the window and what was typed; a window nothing was typed into closes without a word.

#include "lib/ovcont/ovWizard.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/widgets/CloseGuard.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/base/widgets/ListBoxForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

class CloseGuardTest : public TVekDataFixture {};

} // namespace

TEST_F(CloseGuardTest, AWizardWithALineTypedAsksOnTheCloseBoxEscAndCancel)
{
    const struct {
        const char *Way;
        int Answer;
        bool Stays;
        bool Saved;
    } cases[] = {
        {"close box", VekMessage::mrCancel, true, false}, {"close box", VekMessage::mrNo, false, false},
        {"close box", VekMessage::mrYes, false, true},    {"Esc", VekMessage::mrCancel, true, false},
        {"Esc", VekMessage::mrYes, false, true},          {"Cancel", VekMessage::mrNo, false, false},
        {"Cancel", VekMessage::mrCancel, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Way) + " " + std::to_string(c.Answer));
        TWizardForm wizard;
        TovWizardGlobal global(&wizard);
        wizard.WizardGlobal = &global;
        bool saved = false;
        global.OnBeforePost = [&](QObject *) { saved = true; };
        auto *line = new QLineEdit(wizard.Container);
        wizard.Container->setLayout(new QVBoxLayout);
        wizard.Container->layout()->addWidget(line);
        wizard.setWindowTitle(QStringLiteral("Chemical Applications"));
        wizard.show();
        wizard.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
        line->setFocus();
        QTest::keyClicks(line, QStringLiteral("Kil"));
        Shell.MessageAnswers = {c.Answer};
        if (QLatin1String(c.Way) == QLatin1String("close box"))
            wizard.close();
        else if (QLatin1String(c.Way) == QLatin1String("Esc"))
            QTest::keyClick(&wizard, Qt::Key_Escape);
        else
            QTest::mouseClick(wizard.Cancel, Qt::LeftButton);
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Do you wish to save the entries made in this wizard?"));
        Shell.Messages.clear();
        EXPECT_EQ(wizard.isVisible(), c.Stays);
        EXPECT_EQ(saved, c.Saved);
        EXPECT_EQ(line->text(), QStringLiteral("Kil"));
        // Closed again after Cancel: it asks again, and without anything typed it does not.
        if (c.Stays) {
            Shell.MessageAnswers = {VekMessage::mrNo};
            wizard.close();
            EXPECT_EQ(Shell.Messages.size(), 1);
            EXPECT_FALSE(wizard.isVisible());
        }
        Shell.Messages.clear();
    }
    TWizardForm untouched;
    TovWizardGlobal global(&untouched);
    untouched.WizardGlobal = &global;
    untouched.show();
    untouched.close();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_FALSE(untouched.isVisible());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// A window's own test of what is unsaved, and its own save: a save refused keeps the window open.
TEST_F(CloseGuardTest, AWindowsOwnSaveRefusedKeepsItOpen)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Pasture Planner"));
    bool modified = true;
    int saves = 0;
    CloseGuard::Guard(&window, {[&] { return modified; },
                                [&] {
                                    ++saves;
                                    return false;
                                },
                                {},
                                QString()});
    window.show();
    Shell.MessageAnswers = {VekMessage::mrYes};
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(saves, 1);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Do you wish to save the changes made in Pasture Planner?"));
    EXPECT_EQ(CloseGuard::UnsavedWindows(), QList<QWidget *>{&window});
    modified = false;
    window.close();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(Shell.Messages.size(), 1);
}

namespace {

// A dialog of the OK / Cancel base with one name box; its OK refuses an empty name and otherwise stores it.
class TNameDialog : public T_KeyDlgForm {
public:
    TNameDialog()
    {
        setWindowTitle(QStringLiteral("Add a Client"));
        Name = new QLineEdit(this);
        Name->setGeometry(10, 10, 200, 22);
        Search = new QLineEdit(this);
        Search->setGeometry(10, 40, 200, 22);
        CloseGuard::NotInput(Search);
        resize(400, 150);
        FormResize();
        disconnect(btOK(), nullptr, this, nullptr);
        connect(btOK(), &QPushButton::clicked, this, [this] {
            if (Name->text().trimmed().isEmpty())
                return;
            Stored = Name->text();
            done(1);
        });
    }
    QLineEdit *Name;
    QLineEdit *Search;
    QString Stored;
};

void ShowActive(QDialog &Dialog)
{
    Dialog.show();
    Dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
}

} // namespace

// Every dialog of the program with typed input asks, as it is shown, with no guard of its own: Esc, the close box
// and Cancel; Yes runs its OK (an OK that refuses keeps it open), No closes it with nothing stored, Cancel stays.
TEST_F(CloseGuardTest, ADialogWithANameTypedAsksOnEscTheCloseBoxAndCancel)
{
    const struct {
        const char *Way;
        const char *Typed;
        int Answer;
        bool Stays;
        const char *Stored;
    } cases[] = {
        {"Esc", "North", VekMessage::mrNo, false, ""},       {"Esc", "North", VekMessage::mrYes, false, "North"},
        {"Esc", "North", VekMessage::mrCancel, true, ""},    {"close box", "North", VekMessage::mrYes, false, "North"},
        {"close box", "North", VekMessage::mrCancel, true, ""}, {"Cancel", "North", VekMessage::mrNo, false, ""},
        {"Cancel", "North", VekMessage::mrYes, false, "North"}, {"Cancel", "North", VekMessage::mrCancel, true, ""},
        // The OK refuses a name of blanks: Yes keeps the dialog open.
        {"Esc", "  ", VekMessage::mrYes, true, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.Way) + " '" + c.Typed + "' " + std::to_string(c.Answer));
        TNameDialog dialog;
        ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
        ASSERT_EQ(QApplication::focusWidget(), dialog.Name);
        QTest::keyClicks(dialog.Name, QString::fromLatin1(c.Typed));
        Shell.MessageAnswers = {c.Answer};
        if (QLatin1String(c.Way) == QLatin1String("close box"))
            dialog.close();
        else if (QLatin1String(c.Way) == QLatin1String("Esc"))
            QTest::keyClick(dialog.Name, Qt::Key_Escape);
        else
            QTest::mouseClick(dialog.btCancel(), Qt::LeftButton);
        // Yes runs OK once the dialog's own close is over, as a person's next click would.
        QApplication::processEvents();
        ASSERT_EQ(Shell.Messages.size(), 1);
        EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Do you wish to save the changes made in Add a Client?"));
        Shell.Messages.clear();
        EXPECT_EQ(dialog.isVisible(), c.Stays);
        EXPECT_EQ(dialog.Stored, QString::fromLatin1(c.Stored));
        EXPECT_EQ(dialog.result() == 1, *c.Stored != 0);
        EXPECT_EQ(dialog.Name->text(), QString::fromLatin1(c.Typed));
        // Asked again when it stayed; No closes it then.
        if (c.Stays) {
            Shell.MessageAnswers = {VekMessage::mrNo};
            QTest::keyClick(dialog.Name, Qt::Key_Escape);
            EXPECT_EQ(Shell.Messages.size(), 1);
            EXPECT_FALSE(dialog.isVisible());
            Shell.Messages.clear();
        }
    }
    // A dialog that asks itself before it closes is not asked again; closing with its own result asks nothing.
    TNameDialog asking;
    QObject::disconnect(asking.btCancel(), nullptr, &asking, nullptr);
    QObject::connect(asking.btCancel(), &QPushButton::clicked, &asking, [&] {
        if (VekMessage::AskYesNoCancel(asking.windowTitle(), QStringLiteral("Confirmation"),
                                       QStringLiteral("Throw this client away?"), VekMessage::mkQuestion,
                                       VekMessage::taCenter) == VekMessage::mrYes)
            asking.done(2);
    });
    ASSERT_NO_FATAL_FAILURE(ShowActive(asking));
    QTest::keyClicks(asking.Name, QStringLiteral("South"));
    Shell.MessageAnswers = {VekMessage::mrYes};
    QTest::mouseClick(asking.btCancel(), Qt::LeftButton);
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Throw this client away?"));
    EXPECT_FALSE(asking.isVisible());
    Shell.Messages.clear();
    ASSERT_NO_FATAL_FAILURE(ShowActive(asking));
    QTest::keyClicks(asking.Name, QStringLiteral("West"));
    asking.done(7);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_FALSE(asking.isVisible());
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// What does not ask: a dialog shown again after its input was thrown away, a name typed and rubbed out again, a
// search box, and a picker of a list.
TEST_F(CloseGuardTest, NoInputLeftASearchOrAPickerClosesWithoutAWord)
{
    TNameDialog dialog;
    ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
    QTest::keyClicks(dialog.Name, QStringLiteral("Ab"));
    Shell.MessageAnswers = {VekMessage::mrNo};
    QTest::keyClick(dialog.Name, Qt::Key_Escape);
    ASSERT_EQ(Shell.Messages.size(), 1);
    Shell.Messages.clear();
    ASSERT_NO_FATAL_FAILURE(ShowActive(dialog));
    dialog.Name->clear();
    QTest::keyClicks(dialog.Name, QStringLiteral("Ab"));
    QTest::keyClick(dialog.Name, Qt::Key_Backspace);
    QTest::keyClick(dialog.Name, Qt::Key_Backspace);
    dialog.Search->setFocus();
    QTest::keyClicks(dialog.Search, QStringLiteral("Smith"));
    QTest::keyClick(dialog.Search, Qt::Key_Escape);
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_FALSE(dialog.isVisible());

    TListBoxForm picker(QStringLiteral("Crops"), QStringLiteral("Pick the crops"), QString(),
                        {QStringLiteral("Wheat"), QStringLiteral("Barley")});
    auto *find = new QLineEdit(&picker);
    ASSERT_NO_FATAL_FAILURE(ShowActive(picker));
    find->setFocus();
    QTest::keyClicks(find, QStringLiteral("Wheat"));
    picker.close();
    EXPECT_TRUE(Shell.Messages.isEmpty());
    EXPECT_FALSE(picker.isVisible());
}
