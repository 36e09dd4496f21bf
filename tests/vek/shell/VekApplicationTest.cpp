// The program's application object: an exception that a slot or an event handler of a shown form lets through
// reaches the error trap, and the program goes on with the next event.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/shell/VekApplication.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

// A form whose key handler fails for F2 and counts every key it takes.
class TFailingForm : public QWidget {
public:
    TFailingForm()
    {
        setObjectName(QStringLiteral("FailingForm"));
        Button = new QPushButton(QStringLiteral("Go"), this);
        Button->setObjectName(QStringLiteral("btGo"));
        (new QVBoxLayout(this))->addWidget(Button);
    }
    QPushButton *Button;
    int Keys = 0;

protected:
    void keyPressEvent(QKeyEvent *Event) override
    {
        ++Keys;
        if (Event->key() == Qt::Key_F2)
            throw EInternal(QStringLiteral("Key handler failed"));
    }
};

TEST(VekApplication, AnExceptionFromAnEventHandlerOrASlotReachesTheTrapAndTheProgramGoesOn)
{
    ASSERT_NE(qobject_cast<TVekApplication *>(qApp), nullptr);
    TScriptedShell shell;
    TFailingForm form;
    int clicks = 0;
    QObject::connect(form.Button, &QPushButton::clicked, [&clicks] {
        if (++clicks == 1)
            throw std::runtime_error("Slot failed");
    });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    // The event handler: the trap names the form, the next key is handled as usual.
    QTest::keyClick(&form, Qt::Key_F2);
    QTest::keyClick(&form, Qt::Key_A);
    EXPECT_EQ(form.Keys, 2);
    // The slot of a click: the trap, then a second click runs the slot again.
    QTest::mouseClick(form.Button, Qt::LeftButton);
    QTest::mouseClick(form.Button, Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
    // A slot run later by the event loop (a timer); Abort in the trap ends only that event.
    shell.TrapAnswers = {int(Errors::trAbort)};
    bool later = false;
    QTimer::singleShot(0, &form, [] { throw EInternal(QStringLiteral("Timer failed")); });
    QTimer::singleShot(5, &form, [&later] { later = true; });
    QTRY_VERIFY(later);
    // A silent abort unwinds its handler without a trap.
    QTimer::singleShot(0, &form, [] { throw EAbort(); });
    QTest::qWait(20);

    EXPECT_EQ(shell.TrapTexts(),
              QStringList({QStringLiteral("Application.Notify() QWidget FailingForm: Key handler failed"),
                           QStringLiteral("Application.Notify() QPushButton btGo: Slot failed"),
                           QStringLiteral("Application.Notify() QWidget FailingForm: Timer failed")}));
    ASSERT_EQ(shell.Traps.size(), 3);
    EXPECT_EQ(shell.Traps[0].ClassName, QStringLiteral("EInternal"));
    EXPECT_TRUE(form.isVisible());
}

} // namespace

int main(int argc, char **argv)
{
    return TestSupport::RunTests(argc, argv,
                                 [](int &c, char **v) { return std::make_unique<TVekApplication>(c, v); });
}
