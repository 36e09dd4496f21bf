// The base floor without its widgets: messages and traps with and without a presenter, and the progress object
// that long work reports to.
#include "vek/base/Errors.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace VekMessage;

// Exercises message, trap and progress calls with no window present. Messages and traps go through
// callbacks held globally: SetPresenter's is asked before SetFormPresenter's, and with neither set
// a fixed answer comes back. The tests' callbacks capture local variables by reference, so each
// test that installs one removes it with nullptr before it ends. TProgress needs no such set-up
// and is watched through its signals.
TEST(BaseRequests, MessagesWithoutAFormAnswerAsEscOrCancel)
{
    SetPresenter(nullptr);
    SetFormPresenter(nullptr);
    const QString c = QStringLiteral("C"), h = QStringLiteral("H"), t = QStringLiteral("?");
    const struct {
        const char *name;
        std::function<int()> ask;
        int expected;
    } cases[] = {
        {"custom",
         [&] {
             // The custom box is the exception in this table: unattended it answers mrYes, while
             // both questions answer mrCancel.
             return ShowMessageBoxCustom(c, h, t, QStringLiteral("&Go"), QStringLiteral("&Stop"), mkNote, taCenter);
         },
         mrYes},
        {"yes/no/cancel", [&] { return AskYesNoCancelYesDefault(c, h, t, mkQuestion, taCenter); }, mrCancel},
        // Esc does nothing on a Yes/No question: without a user nothing goes ahead either.
        {"yes/no", [&] { return AskYesNoYesDefault(c, h, t, mkQuestion, taCenter); }, mrCancel},
    };
    for (const auto &k : cases)
        EXPECT_EQ(k.ask(), k.expected) << k.name;
    // There is no answer to compare here, so the check is only that a plain note with nobody to
    // show it to does not throw.
    EXPECT_NO_THROW(ShowMessageBox(c, h, QStringLiteral("Done."), mkNote, taCenter));
}

TEST(BaseRequests, APresenterGoesBeforeTheFormAndGivesWayToItAgain)
{
    QList<TMessageRequest> toForm, toScript;
    // The comma operator records the request and then yields the answer, and the cast makes the
    // lambda return int. The two presenters answer differently, so the result tells which one was
    // asked.
    SetFormPresenter([&](const TMessageRequest &r) { return toForm << r, int(mrNo); });
    SetPresenter([&](const TMessageRequest &r) { return toScript << r, int(mrYes); });
    EXPECT_EQ(
        AskYesNoNoDefault(QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("?"), mkQuestion, taLeftJustify),
        mrYes);
    ASSERT_EQ(toScript.size(), 1);
    EXPECT_EQ(toScript[0].Buttons, TMsgButtons::YesNo);
    // The default button is No but the call returned mrYes: the presenter's answer counts, and the
    // default is only passed along to it.
    EXPECT_EQ(toScript[0].DefaultResult, mrNo);
    EXPECT_EQ(toScript[0].Alignment, taLeftJustify);
    // The form presenter is still installed, so clearing this one is enough for the next question
    // to reach it.
    SetPresenter(nullptr);
    EXPECT_EQ(AskYesNoCancel(QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("?"), mkQuestion, taCenter),
              mrNo);
    // One request each: the first question was not also passed on to the form.
    EXPECT_EQ(toForm.size(), 1);
    EXPECT_EQ(toScript.size(), 1);
    SetFormPresenter(nullptr);
}

TEST(BaseRequests, TheSelectionGuardNotesOnlyWhenNothingIsSelected)
{
    QList<TMessageRequest> shown;
    SetPresenter([&](const TMessageRequest &r) { return shown << r, int(mrYes); });
    const QString text = QStringLiteral("Please select a Mob before proceeding.");
    EXPECT_TRUE(RequireSelection(true, QStringLiteral("Mobs"), text));
    EXPECT_TRUE(shown.isEmpty());
    // The result depends on the selection alone: the presenter answers mrYes, yet the guard
    // returns false.
    EXPECT_FALSE(RequireSelection(false, QStringLiteral("Mobs"), text));
    EXPECT_FALSE(RequireSelection(false, QStringLiteral("Crop"), text, taLeftJustify));
    SetPresenter(nullptr);
    ASSERT_EQ(shown.size(), 2);
    // Joins the compared fields into one string, so that a failure prints the whole request at
    // once.
    const auto row = [](const TMessageRequest &r) {
        return QStringList{r.Caption,
                           r.Heading,
                           r.Text,
                           QString::number(r.MsgKind),
                           QString::number(r.Alignment),
                           QString::number(int(r.Buttons))}
            .join(QLatin1Char('|'));
    };
    // The first request left the alignment out and must come centred. The text goes in first
    // through arg(), so it must not contain a "%" marker of its own, or the later calls would fill
    // that in.
    EXPECT_EQ(row(shown[0]), QStringLiteral("Mobs|Please Note|%1|%2|%3|0").arg(text).arg(mkNote).arg(taCenter));
    EXPECT_EQ(row(shown[1]), QStringLiteral("Crop|Please Note|%1|%2|%3|0").arg(text).arg(mkNote).arg(taLeftJustify));
}

TEST(BaseRequests, TheTrapWithoutAWindowCarriesOnAndAbortUnwinds)
{
    int listened = 0;
    Errors::SetTrapListener([&] { ++listened; });
    // One exception pointer serves all the calls below, and nothing has to be thrown to make it.
    const auto failure = std::make_exception_ptr(EInternal(QStringLiteral("Insert new record failed!")));
    // No window: logged, counted as closed, the caller carries on.
    EXPECT_EQ(Errors::ShowErrorTrapForm(failure, QStringLiteral("Unit.Routine()"), nullptr), Errors::trClose);
    EXPECT_NO_THROW(Errors::ShowErrorTrap(failure, QStringLiteral("Unit.Routine()")));
    // Each of the two calls notified the listener, although no window was shown.
    EXPECT_EQ(listened, 2);

    QList<Errors::TErrorTrapRequest> shown;
    Errors::SetWindowPresenter([&](const Errors::TErrorTrapRequest &r) { return shown << r, int(Errors::trAbort); });
    // With a window that answers trAbort, the trap throws EAbort into its caller instead of
    // returning.
    EXPECT_THROW(Errors::ShowErrorTrap(failure, QStringLiteral("Unit.Routine()")), EAbort);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].Routine, QStringLiteral("Unit.Routine()"));
    EXPECT_EQ(shown[0].ClassName, QStringLiteral("EInternal"));
    EXPECT_EQ(shown[0].Message, QStringLiteral("Insert new record failed!"));
    // A silent abort shows nothing.
    EXPECT_NO_THROW(Errors::ShowErrorTrap(std::make_exception_ptr(EAbort()), QStringLiteral("Unit.Routine()")));
    EXPECT_EQ(shown.size(), 1);
    // Three is the two traps without a window plus the aborted one. The silent EAbort is neither
    // shown nor counted.
    EXPECT_EQ(listened, 3);
    Errors::SetWindowPresenter(nullptr);
    Errors::SetTrapListener(nullptr);
}

TEST(BaseRequests, ProgressFollowsTheThreeKindsAndCancelsOnce)
{
    TProgress progress;
    // The spies are attached before the first event, so the totals below cover all of them.
    QSignalSpy moved(&progress, &TProgress::progressChanged);
    QSignalSpy cancelled(&progress, &TProgress::cancelled);
    QSignalSpy texts(&progress, &TProgress::textChanged);
    // The first argument is the kind: 1 sets the position, 0 sets the maximum and returns the
    // position to zero, and 2 moves on by one whatever the value. The 7 set here is there to be
    // wiped by the next call.
    progress.ProgressEvent(1, 7);
    progress.ProgressEvent(0, 40);
    EXPECT_EQ(progress.maximum(), 40);
    EXPECT_EQ(progress.progress(), 0);
    progress.ProgressEvent(2, 0);
    progress.ProgressEvent(2, 0);
    EXPECT_EQ(progress.progress(), 2);
    progress.ProgressEvent(1, 25);
    EXPECT_EQ(progress.progress(), 25);
    // An unknown kind is ignored: the position stays at 25 and no signal is sent.
    progress.ProgressEvent(9, 3);
    EXPECT_EQ(progress.progress(), 25);
    // Five signals for the five known events: 7, the new maximum, two steps and 25. Each carries
    // the position and then the maximum.
    EXPECT_EQ(moved.size(), 5);
    EXPECT_EQ(moved.last(), (QVariantList{25, 40}));
    progress.setText(QStringLiteral("Copying"));
    EXPECT_EQ(progress.text(), QStringLiteral("Copying"));
    EXPECT_EQ(texts.size(), 1);
    EXPECT_FALSE(progress.isCancelled());
    progress.cancel();
    // The second cancel changes nothing and sends no signal, so a listener is told only once.
    progress.cancel();
    EXPECT_TRUE(progress.isCancelled());
    EXPECT_EQ(cancelled.size(), 1);
}
