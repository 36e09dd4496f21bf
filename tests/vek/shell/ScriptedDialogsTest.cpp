// The dialog script does not miss a window: an entry without steps is done once its window has been shown since the
// entry before it was taken up, also when the window closed again before the script looked; a window shown before
// then is not the one it waits for.
#include "vek/shell/ScriptedAnswers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Lets events run until no entry of the script is left or Ms have passed; whether none is left.
bool ScriptDone(int Ms)
{
    QDeadlineTimer deadline(Ms);
    while (ScriptedAnswers::DialogsPending() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return !ScriptedAnswers::DialogsPending();
}

// A window of that name shown and closed again at once, between two looks of the script.
void Flash(const QString &Name)
{
    QDialog window;
    window.setObjectName(Name);
    window.show();
    window.hide();
}

TEST(ScriptedDialogs, AWindowShownAndClosedBetweenTwoLooksIsDoneAndOneShownBeforeItsTurnIsNot)
{
    ScriptedAnswers::Install(QString());
    ScriptedAnswers::InstallDialogs(QStringLiteral("fmAsk: btnOK; fmQuick:"));
    Flash(QStringLiteral("fmQuick"));
    QDialog ask;
    ask.setObjectName(QStringLiteral("fmAsk"));
    auto *ok = new QPushButton(QStringLiteral("OK"), &ask);
    ok->setObjectName(QStringLiteral("btnOK"));
    (new QVBoxLayout(&ask))->addWidget(ok);
    QObject::connect(ok, &QPushButton::clicked, &ask, &QDialog::accept);
    EXPECT_EQ(ask.exec(), int(QDialog::Accepted));
    // The quick window came before its turn: its entry still waits.
    EXPECT_FALSE(ScriptDone(500));
    Flash(QStringLiteral("fmQuick"));
    EXPECT_TRUE(ScriptDone(5000));
    QStringList lines = ScriptedAnswers::Transcript();
    lines.removeIf([](const QString &L) { return L.startsWith(QStringLiteral("Cut: ")); });
    EXPECT_EQ(lines, QStringList({QStringLiteral("Dialog: fmAsk: btnOK -> done"), QStringLiteral("Dialog: fmQuick: -> done")}));
    ScriptedAnswers::Uninstall();
}

} // namespace
