// The data libraries' messages and questions: the plain hooks never wait for a user, installed hooks answer.
#include "lib/ovutil/MessageHooks.h"

#include "lib/ovutil/AppRequests.h"

#include "platform/rtl/SysUtils.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(MessageHooks, PlainQuestionsTakeTheAnswerThatStops)
{
    // Null takes out whatever hooks were installed before, so the answers below come from the
    // plain ones.
    MessageHooks::SetHooks(nullptr);
    // The answer depends on the buttons offered: Abort beats the default Retry, and Cancel beats
    // both No and the default Yes. Where neither is offered No is taken, and with Retry and Ignore
    // alone the default Retry comes back.
    const struct {
        int buttons, defaultButton, expected;
    } cases[] = {
        {mbAbort | mbRetry | mbIgnore, mbRetry, mbAbort},
        {mbYes | mbNo, mbYes, mbNo},
        {mbOK, mbOK, mbOK},
        {mbRetry | mbIgnore, mbRetry, mbRetry},
        {mbYes | mbNo | mbCancel, mbYes, mbCancel},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MessageHooks::Hooks().Ask(TMessageKind::Critical, QStringLiteral("C"), QStringLiteral("T"), c.buttons,
                                            c.defaultButton, c.defaultButton),
                  c.expected)
            << c.buttons;
}

TEST(MessageHooks, InstalledHooksAnswerUntilRemoved)
{
    // Lives on this test's stack, and Hooks() hands out this very object, so it has to be removed
    // before the function ends.
    struct TAnswering : TMessageHooks {
        int Ask(TMessageKind, const QString &, const QString &, int, int, int) override { return mbRetry; }
    } answering;
    MessageHooks::SetHooks(&answering);
    EXPECT_EQ(&MessageHooks::Hooks(), &answering);
    EXPECT_EQ(MessageHooks::Hooks().Ask(TMessageKind::Critical, {}, {}, mbAbort | mbRetry, mbRetry, mbRetry), mbRetry);
    MessageHooks::SetHooks(nullptr);
    EXPECT_NE(&MessageHooks::Hooks(), &answering);
}

TEST(MessageHooks, ExceptionTextsAndTheSilentAbort)
{
    // Three sources of text: the library's own exception, a standard exception's what(), and a
    // fixed text for a thrown value that is neither, here an int.
    EXPECT_EQ(MessageHooks::ExceptionMessage(std::make_exception_ptr(Exception(QStringLiteral("Disk full")))),
              QStringLiteral("Disk full"));
    EXPECT_EQ(MessageHooks::ExceptionMessage(std::make_exception_ptr(std::runtime_error("bad"))),
              QStringLiteral("bad"));
    EXPECT_EQ(MessageHooks::ExceptionMessage(std::make_exception_ptr(42)), QStringLiteral("Unknown error"));
    EXPECT_TRUE(MessageHooks::IsAbort(std::make_exception_ptr(EAbort())));
    EXPECT_FALSE(MessageHooks::IsAbort(std::make_exception_ptr(Exception(QStringLiteral("x")))));
    // A null pointer holds no exception and must not be rethrown to find out its type; it simply
    // counts as no abort.
    EXPECT_FALSE(MessageHooks::IsAbort(nullptr));
}

// Without the control libraries in the program, the application's requests are the data libraries' messages: a
// note is shown as it is, a question that is not answered stops (Cancel), an abort is silent.
TEST(AppRequests, WithoutTheControlsTheyGoToTheMessageHooks)
{
    struct TRecording : TMessageHooks {
        QStringList Shown;
        QList<int> Asked;
        void ShowMessage(TMessageKind kind, const QString &, const QString &text) override
        {
            Shown << QString::number(int(kind)) + QLatin1Char(' ') + text;
        }
        int Ask(TMessageKind, const QString &, const QString &, int buttons, int, int escapeButton) override
        {
            Asked << buttons;
            // Returning the escape button shows which one the caller passed: the answer checked
            // below is Cancel only if that was mbCancel.
            return escapeButton;
        }
    } recording;
    MessageHooks::SetHooks(&recording);
    AppHooks::SetRequests(nullptr);
    AppHooks::ShowMessage(QStringLiteral("Saved\r50%"));
    EXPECT_EQ(AppHooks::AskYesNoCancel(QStringLiteral("Save changes?")), TAppAnswer::Cancel);
    AppHooks::HandleException(std::make_exception_ptr(Exception(QStringLiteral("Disk full"))));
    AppHooks::HandleException(std::make_exception_ptr(EAbort()));
    MessageHooks::SetHooks(nullptr);
    // Each entry starts with the number of its kind, 0 for the note and 2 for the exception. There
    // being just two entries proves that EAbort showed nothing.
    EXPECT_EQ(recording.Shown, (QStringList{QStringLiteral("0 Saved\r50%"), QStringLiteral("2 Disk full")}));
    EXPECT_EQ(recording.Asked, (QList<int>{mbYes | mbNo | mbCancel}));
}
