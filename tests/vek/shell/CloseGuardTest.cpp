// A window holding typed input asks before it closes: Yes saves (a wizard finishes), No throws the input away,
// Cancel keeps the window and what was typed; a window nothing was typed into closes without a word.

#include "lib/ovcont/ovWizard.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/widgets/CloseGuard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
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
