// The shell's message box and error trap: what callers rely on, through the scripted shell and the real forms.
#include "tests/vek/support/ScriptedShell.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

using namespace VekMessage;

TEST(MessageBox, RecordsWhatItShowsAndAnswersFromTheScript)
{
    TScriptedShell shell;
    ShowMessageBox(QStringLiteral("Cap"), QStringLiteral("Please Note"), QStringLiteral("Done."), mkNote, taCenter);
    shell.MessageAnswers = {mrYes, mrCancel};
    EXPECT_EQ(
        AskYesNoCancel(QStringLiteral("Q"), QStringLiteral("H"), QStringLiteral("Go?"), mkQuestion, taLeftJustify),
        mrYes);
    EXPECT_EQ(
        AskYesNoCancel(QStringLiteral("Q"), QStringLiteral("H"), QStringLiteral("Go?"), mkQuestion, taLeftJustify),
        mrCancel);
    // Without a scripted answer the default button answers: No.
    EXPECT_EQ(
        AskYesNoCancel(QStringLiteral("Q"), QStringLiteral("H"), QStringLiteral("Go?"), mkQuestion, taLeftJustify),
        mrNo);
    ASSERT_EQ(shell.Messages.size(), 4);
    const TMessageRequest &first = shell.Messages[0];
    EXPECT_EQ(first.Caption, QStringLiteral("Cap"));
    EXPECT_EQ(first.Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(first.Text, QStringLiteral("Done."));
    EXPECT_EQ(first.MsgKind, 5);
    EXPECT_EQ(first.Alignment, 2);
    EXPECT_EQ(first.Buttons, TMsgButtons::OK);
    EXPECT_EQ(shell.Messages[1].Buttons, TMsgButtons::YesNoCancel);
    EXPECT_EQ(shell.Messages[1].DefaultResult, mrNo);
}

TEST(MessageBox, FormShowsTheButtonsOfItsKindAndEscAnswersAsThePlatformDid)
{
    TfmVekMessage message({QStringLiteral("C"), QStringLiteral("Heading"), QStringLiteral("A & B\rline two"), 5, 2,
                           TMsgButtons::OK, mrYes});
    EXPECT_EQ(message.windowTitle(), QStringLiteral("C"));
    EXPECT_EQ(message.Heading()->text(), QStringLiteral("Heading"));
    // "&" is shown as typed; CR breaks the line.
    EXPECT_EQ(message.Text()->text(), QStringLiteral("A & B\nline two"));
    EXPECT_EQ(message.Text()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(message.Text()->alignment() & Qt::AlignHCenter);
    EXPECT_FALSE(message.btno()->isVisibleTo(&message));
    EXPECT_FALSE(message.btCancel()->isVisibleTo(&message));
    message.reject();
    EXPECT_EQ(message.result(), mrYes);

    TfmVekMessage question({QStringLiteral("C"), QString(), QStringLiteral("?"), 4, 0, TMsgButtons::YesNoCancel, mrNo});
    EXPECT_EQ(question.btOK()->text(), QStringLiteral("&Yes"));
    EXPECT_TRUE(question.btno()->isVisibleTo(&question));
    EXPECT_TRUE(question.btno()->isDefault());
    EXPECT_FALSE(question.btOK()->isDefault());
    question.reject();
    EXPECT_EQ(question.result(), mrCancel);
    question.btno()->click();
    EXPECT_EQ(question.result(), mrNo);
}

TEST(ErrorTrap, AbortEndsInASilentAbortIgnoreReturnsAndAbortsAreNeverShown)
{
    TScriptedShell shell;
    shell.TrapAnswers = {Errors::trAbort, Errors::trIgnore, Errors::trClose};
    const auto fail = std::make_exception_ptr(EInternal(QStringLiteral("Insert new record failed!")));
    EXPECT_THROW(Errors::ShowErrorTrap(fail, QStringLiteral("Unit.One()")), EAbort);
    EXPECT_NO_THROW(Errors::ShowErrorTrap(fail, QStringLiteral("Unit.Two()")));
    EXPECT_NO_THROW(Errors::ShowErrorTrap(fail, QStringLiteral("Unit.Three()")));
    EXPECT_NO_THROW(Errors::ShowErrorTrap(std::make_exception_ptr(EAbort()), QStringLiteral("Unit.Four()")));
    ASSERT_EQ(shell.Traps.size(), 3);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("Unit.One()"));
    EXPECT_EQ(shell.Traps[0].ClassName, QStringLiteral("EInternal"));
    EXPECT_EQ(shell.Traps[0].Message, QStringLiteral("Insert new record failed!"));
    EXPECT_EQ(shell.Traps[0].DataSet, nullptr);
    EXPECT_EQ(shell.TrapTexts()[2], QStringLiteral("Unit.Three(): Insert new record failed!"));
}

TEST(ErrorTrap, LibraryHooksReachTheShellsBoxAndTrap)
{
    TScriptedShell shell;
    AppHooks::ShowMessage(QStringLiteral("Data saved"));
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("Data saved"));
    EXPECT_EQ(shell.Messages[0].MsgKind, mkNote);

    // The application's handler runs for slots: it reports but never raises, whatever the answer.
    shell.TrapAnswers = {Errors::trAbort};
    EXPECT_NO_THROW(AppHooks::HandleException(std::make_exception_ptr(EBadParam(QStringLiteral("bad")))));
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].ClassName, QStringLiteral("EBadParam"));
    shell.TrapAnswers = {Errors::trAbort};
    EXPECT_THROW(
        AppHooks::ShowErrorTrap(std::make_exception_ptr(EBadParam(QStringLiteral("bad"))), QStringLiteral("X.Y()")),
        EAbort);
}

TEST(ErrorTrap, WindowNamesTheRoutineAndAnswersAbortIgnoreOrClosed)
{
    Errors::TErrorTrapRequest request{QStringLiteral("dbUtil.FetchSQL()"), QStringLiteral("EDatabaseError"),
                                      QStringLiteral("no such table"), nullptr, QString()};
    TErrorTrapForm form(request);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Error Trap..."));
    EXPECT_TRUE(form.AbortButton()->isDefault());
    EXPECT_EQ(form.AbortButton()->text(), QStringLiteral("Abort     (recommended)"));
    auto *function = form.findChild<QLabel *>(QStringLiteral("TheFunction"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->text(), QStringLiteral("dbUtil.FetchSQL()"));
    form.AbortButton()->click();
    EXPECT_EQ(form.result(), Errors::trAbort);
    form.IgnoreButton()->click();
    EXPECT_EQ(form.result(), Errors::trIgnore);
    form.reject();
    EXPECT_EQ(form.result(), Errors::trClose);
}
