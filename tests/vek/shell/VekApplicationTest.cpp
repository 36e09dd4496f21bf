// The program's application object: an exception that a slot or an event handler of a shown form lets through
// reaches the error trap, and the program goes on with the next event.
#include "tests/support/TestSupport.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/shell/VekApplication.h"

#include "platform/db/DBTables.h"
#include "platform/db/Engine.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QPushButton>
#include <QTest>
#include <QDir>
#include <QFile>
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

// Work that opens a transaction and then fails, past its rollback or with the failure answered Ignore, leaves
// nothing open once the trap is answered: what it wrote is undone, and the next work starts and commits its own.
// A transaction open before the event, or one an event leaves open without any error, is left alone.
TEST(VekApplication, AnErrorThatReachesTheTrapLeavesNoTransactionOfItsWorkOpen)
{
    const QString alias = QStringLiteral("LeftWork");
    const QString path = QDir(TestSupport::SandboxDir()).filePath(alias + QStringLiteral(".db"));
    QFile::remove(path);
    Session().AddStandardAlias(alias, path);
    TDatabase db;
    db.SetDatabaseName(alias);
    db.SetAliasName(alias);
    db.Execute(QStringLiteral("CREATE TABLE Work (Step TEXT)"));
    const auto stored = [&db] { return db.Execute(QStringLiteral("UPDATE Work SET Step = Step")); };
    TDatabase inner;
    inner.SetDatabaseName(QStringLiteral("LeftWorkInner"));
    inner.SetAliasName(alias);

    TScriptedShell shell;
    QPushButton button(QStringLiteral("Go"));
    button.setObjectName(QStringLiteral("btGo"));
    std::function<void()> work;
    QObject::connect(&button, &QPushButton::clicked, [&work] { work(); });
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    TEngine &engine = TEngine::Instance();

    struct TCase {
        const char *Name;
        int Answer;
        std::function<void()> Work;
    };
    const std::vector<TCase> cases = {
        {"an exception past the rollback", int(Errors::trIgnore),
         [&db] {
             db.StartTransaction();
             db.Execute(QStringLiteral("INSERT INTO Work VALUES ('thrown')"));
             throw EInternal(QStringLiteral("Failed inside"));
         }},
        {"the trap answered Ignore, no rollback after it", int(Errors::trIgnore),
         [&db] {
             db.StartTransaction();
             db.Execute(QStringLiteral("INSERT INTO Work VALUES ('ignored')"));
             try {
                 throw EInternal(QStringLiteral("Failed inside"));
             } catch (...) {
                 Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Work"));
             }
         }},
        {"the trap answered Abort, its EAbort past the rollback", int(Errors::trAbort),
         [&db, &inner] {
             db.StartTransaction();
             inner.StartTransaction();
             inner.Execute(QStringLiteral("INSERT INTO Work VALUES ('aborted')"));
             try {
                 throw EInternal(QStringLiteral("Failed inside"));
             } catch (...) {
                 Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Work"));
             }
         }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        shell.TrapAnswers = {c.Answer};
        work = c.Work;
        QTest::mouseClick(&button, Qt::LeftButton);
        EXPECT_FALSE(engine.AnyTransaction());
        EXPECT_FALSE(db.InTransaction());
        EXPECT_EQ(stored(), 0);
        // The next work is a transaction of its own, and commits.
        db.StartTransaction();
        db.Execute(QStringLiteral("INSERT INTO Work VALUES ('next')"));
        db.Commit();
        EXPECT_FALSE(engine.RealTransactionOpen());
        EXPECT_EQ(stored(), 1);
        db.Execute(QStringLiteral("DELETE FROM Work"));
    }
    EXPECT_EQ(shell.Traps.size(), 3);

    // Inside a transaction opened before the event (a modal window's caller), a failed event's own part goes and
    // the caller's stays open, for the caller to end.
    db.StartTransaction();
    db.Execute(QStringLiteral("INSERT INTO Work VALUES ('caller')"));
    shell.TrapAnswers = {int(Errors::trIgnore)};
    work = [&inner] {
        inner.StartTransaction();
        inner.Execute(QStringLiteral("INSERT INTO Work VALUES ('part')"));
        throw EInternal(QStringLiteral("Failed inside"));
    };
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(db.InTransaction());
    EXPECT_FALSE(inner.InTransaction());
    db.Commit();
    EXPECT_EQ(stored(), 1);
    db.Execute(QStringLiteral("DELETE FROM Work"));

    // Without an error, an event may leave its transaction open for a later one.
    work = [&db] { db.StartTransaction(); };
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(db.InTransaction());
    db.Rollback();
    EXPECT_EQ(shell.Traps.size(), 4);
}

} // namespace

int main(int argc, char **argv)
{
    return TestSupport::RunTests(argc, argv,
                                 [](int &c, char **v) { return std::make_unique<TVekApplication>(c, v); });
}
