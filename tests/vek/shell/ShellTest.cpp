// The shell's message box and error trap: what callers rely on, through the scripted shell and the real forms.
#include "lib/ovglob/AppHooks.h"
#include "tests/vek/support/ScriptedShell.h"
#include "vek/base/widgets/ErrorTrapForm.h"
#include "vek/base/widgets/VekMessageForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

using namespace VekMessage;

// One TScriptedShell stands in for the user through the whole test: each box adds its request to
// Messages, and questions take their answers from MessageAnswers in order. Two answers for three
// questions leave the third to the default.
TEST(MessageBox, RecordsWhatItShowsAndAnswersFromTheScript)
{
    TScriptedShell shell;
    ShowMessageBox(QStringLiteral("Cap"), QStringLiteral("Please Note"), QStringLiteral("Done."), mkNote, taCenter);
    // Set after the note has been shown, so that the note cannot use up an answer meant for a
    // question.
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
    // One note and three questions make 4. This is an ASSERT because the lines below index
    // Messages, and a shorter list must end the test here.
    ASSERT_EQ(shell.Messages.size(), 4);
    const TMessageRequest &first = shell.Messages[0];
    EXPECT_EQ(first.Caption, QStringLiteral("Cap"));
    EXPECT_EQ(first.Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(first.Text, QStringLiteral("Done."));
    // The call passed mkNote and taCenter by name; the plain numbers here and on the next line pin
    // their values, so renumbering either constant fails the test.
    EXPECT_EQ(first.MsgKind, 5);
    EXPECT_EQ(first.Alignment, 2);
    EXPECT_EQ(first.Buttons, TMsgButtons::OK);
    EXPECT_EQ(shell.Messages[1].Buttons, TMsgButtons::YesNoCancel);
    // This question was answered Yes by the script, yet its record still says mrNo: the request
    // holds the default, not the answer given.
    EXPECT_EQ(shell.Messages[1].DefaultResult, mrNo);
}

// Drives the real form without running it as a dialog: reject() and click() set the result at
// once, and the test reads it back through result().
TEST(MessageBox, FormShowsTheButtonsOfItsKindAndEscAnswersAsThePlatformDid)
{
    // The fields go in the order caption, heading, text, kind, alignment, buttons, default result.
    // Kind 5 and alignment 2 are the values of mkNote and taCenter.
    TfmVekMessage message({QStringLiteral("C"), QStringLiteral("Heading"), QStringLiteral("A & B\rline two"), 5, 2,
                           TMsgButtons::OK, mrYes});
    EXPECT_EQ(message.windowTitle(), QStringLiteral("C"));
    EXPECT_EQ(message.Heading()->text(), QStringLiteral("Heading"));
    // "&" is shown as typed; CR breaks the line.
    EXPECT_EQ(message.Text()->text(), QStringLiteral("A & B\nline two"));
    // QLabel would otherwise guess the format from the content and could render text that looks
    // like HTML as markup.
    EXPECT_EQ(message.Text()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(message.Text()->alignment() & Qt::AlignHCenter);
    // isVisibleTo() asks whether the button would show once its box does. isVisible() is false for
    // every child of a box that is not on screen, so it would prove nothing here.
    EXPECT_FALSE(message.btno()->isVisibleTo(&message));
    EXPECT_FALSE(message.btCancel()->isVisibleTo(&message));
    // reject() is the call QDialog makes on Esc. A box with only an OK button has nothing to
    // refuse, so it ends in mrYes.
    message.reject();
    EXPECT_EQ(message.result(), mrYes);

    TfmVekMessage question({QStringLiteral("C"), QString(), QStringLiteral("?"), 4, 0, TMsgButtons::YesNoCancel, mrNo});
    // The button named OK serves as Yes in a question; only its caption changes.
    EXPECT_EQ(question.btOK()->text(), QStringLiteral("&Yes"));
    EXPECT_TRUE(question.btno()->isVisibleTo(&question));
    EXPECT_TRUE(question.btno()->isDefault());
    EXPECT_FALSE(question.btOK()->isDefault());
    // The default is No but the answer is Cancel, which shows that Esc does not simply take the
    // default button when a Cancel exists.
    question.reject();
    EXPECT_EQ(question.result(), mrCancel);
    // The same form is used again after reject(): a click replaces the mrCancel left in the
    // result.
    question.btno()->click();
    EXPECT_EQ(question.result(), mrNo);
}

// A custom box whose captions are longer than a standard button widens its buttons and itself: no caption is cut,
// and a box of standard captions keeps its size.
TEST(MessageBox, LongCustomCaptionsWidenTheButtonsAndTheBox)
{
    // For a custom box the last two fields caption the OK and No buttons. This box, with short
    // captions, is the measure for the wide one.
    TfmVekMessage plain({QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("T"), 4, 2, TMsgButtons::Custom, mrYes,
                         QStringLiteral("&Save"), QStringLiteral("&Undo")});
    TfmVekMessage wide({QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("T"), 4, 2, TMsgButtons::Custom, mrYes,
                        QStringLiteral("Add to the existing objects already assigned to this paddock"),
                        QStringLiteral("Clear existing assignments to this paddock and replace with this object only")});
    for (QPushButton *b : {wide.btOK(), wide.btno(), wide.btCancel()}) {
        // An ampersand marks the shortcut letter and is not drawn, so it is taken out before
        // measuring. remove() changes the string in place, hence the QString around the caption.
        EXPECT_GT(b->width(), b->fontMetrics().horizontalAdvance(QString(b->text()).remove(u'&'))) << b->text().toStdString();
        // A button's geometry is relative to its parent widget, so the parent's x is added to get
        // the right edge in the box's coordinates.
        EXPECT_LE(b->geometry().right() + b->parentWidget()->x(), wide.width()) << b->text().toStdString();
    }
    EXPECT_GT(wide.width(), plain.width());
    EXPECT_EQ(plain.btOK()->width(), plain.btCancel()->width());
}

// Three answers serve four calls: the last one passes an EAbort, which must be neither shown nor
// recorded, so exactly three traps are left.
TEST(ErrorTrap, AbortEndsInASilentAbortIgnoreReturnsAndAbortsAreNeverShown)
{
    TScriptedShell shell;
    shell.TrapAnswers = {Errors::trAbort, Errors::trIgnore, Errors::trClose};
    // make_exception_ptr wraps the exception without a throw, and the same pointer can be handed
    // to several traps.
    const auto fail = std::make_exception_ptr(EInternal(QStringLiteral("Insert new record failed!")));
    // The answer Abort comes back to the caller as an EAbort, which unwinds the code that called
    // the trap. Ignore and Close, in the next two calls, return normally.
    EXPECT_THROW(Errors::ShowErrorTrap(fail, QStringLiteral("Unit.One()")), EAbort);
    EXPECT_NO_THROW(Errors::ShowErrorTrap(fail, QStringLiteral("Unit.Two()")));
    EXPECT_NO_THROW(Errors::ShowErrorTrap(fail, QStringLiteral("Unit.Three()")));
    EXPECT_NO_THROW(Errors::ShowErrorTrap(std::make_exception_ptr(EAbort()), QStringLiteral("Unit.Four()")));
    ASSERT_EQ(shell.Traps.size(), 3);
    EXPECT_EQ(shell.Traps[0].Routine, QStringLiteral("Unit.One()"));
    EXPECT_EQ(shell.Traps[0].ClassName, QStringLiteral("EInternal"));
    EXPECT_EQ(shell.Traps[0].Message, QStringLiteral("Insert new record failed!"));
    EXPECT_EQ(shell.Traps[0].DataSet, nullptr);
    // TrapTexts joins routine and message with a colon. Index 2 is the trap that was closed, so a
    // closed trap is recorded like the others.
    EXPECT_EQ(shell.TrapTexts()[2], QStringLiteral("Unit.Three(): Insert new record failed!"));
}

// Calls go in through AppHooks and are checked in the scripted shell's records, which proves the
// hooks lead to the same box and trap that the shell's own callers use.
TEST(ErrorTrap, LibraryHooksReachTheShellsBoxAndTrap)
{
    TScriptedShell shell;
    AppHooks::ShowMessage(QStringLiteral("Data saved"));
    ASSERT_EQ(shell.Messages.size(), 1);
    EXPECT_EQ(shell.Messages[0].Text, QStringLiteral("Data saved"));
    EXPECT_EQ(shell.Messages[0].MsgKind, mkNote);
    // A library's question is shown as a question (the map's "Ok to proceed?"), with No the default answer.
    EXPECT_EQ(AppHooks::AskYesNoCancel(QStringLiteral("Ok to proceed?")), TAppAnswer::No);
    ASSERT_EQ(shell.Messages.size(), 2);
    EXPECT_EQ(shell.Messages[1].MsgKind, mkQuestion);
    EXPECT_EQ(shell.Messages[1].Buttons, TMsgButtons::YesNoCancel);

    // The application's handler runs for slots: it reports but never raises, whatever the answer.
    shell.TrapAnswers = {Errors::trAbort};
    // The scripted Abort would make ShowErrorTrap throw an EAbort. Here it must be swallowed,
    // because Qt does not support exceptions leaving a slot.
    EXPECT_NO_THROW(AppHooks::HandleException(std::make_exception_ptr(EBadParam(QStringLiteral("bad")))));
    ASSERT_EQ(shell.Traps.size(), 1);
    EXPECT_EQ(shell.Traps[0].ClassName, QStringLiteral("EBadParam"));
    // HandleException has used up the first Abort, so it is scripted again. The same answer
    // through ShowErrorTrap does throw, which is the difference between the two hooks.
    shell.TrapAnswers = {Errors::trAbort};
    EXPECT_THROW(
        AppHooks::ShowErrorTrap(std::make_exception_ptr(EBadParam(QStringLiteral("bad"))), QStringLiteral("X.Y()")),
        EAbort);
}

// Builds the window straight from a request, with no exception raised, and reads each answer from
// result().
TEST(ErrorTrap, WindowNamesTheRoutineAndAnswersAbortIgnoreOrClosed)
{
    Errors::TErrorTrapRequest request;
    request.Routine = QStringLiteral("dbUtil.FetchSQL()");
    request.ClassName = QStringLiteral("EDatabaseError");
    request.Message = QStringLiteral("no such table");
    TErrorTrapForm form(request);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Error Trap..."));
    EXPECT_TRUE(form.AbortButton()->isDefault());
    EXPECT_EQ(form.AbortButton()->text(), QStringLiteral("Abort     (recommended)"));
    // The label is found by its object name, so renaming it in the form breaks this test.
    // findChild returns null when name or type does not match, hence the ASSERT before it is used.
    auto *function = form.findChild<QLabel *>(QStringLiteral("TheFunction"));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->text(), QStringLiteral("dbUtil.FetchSQL()"));
    // One form gives all three answers in turn; each click, and the reject() at the end,
    // overwrites the result before it.
    form.AbortButton()->click();
    EXPECT_EQ(form.result(), Errors::trAbort);
    form.IgnoreButton()->click();
    EXPECT_EQ(form.result(), Errors::trIgnore);
    form.reject();
    EXPECT_EQ(form.result(), Errors::trClose);
}

namespace {

// One message routine with the button set and default answer its request must carry.
struct TRoutineCase {
    const char *name;
    // Wraps routines of different signatures into one shape. The lambdas hold the test's strings
    // by reference, so a row must not outlive the test that builds it.
    std::function<int()> call;
    TMsgButtons buttons;
    int defaultResult;
};

// Shows the form, sends it one key press and returns its result, or -1 if the key left it open.
// The event goes to the form itself and not to the focused button, so it is the form's own key
// handling that is tested.
int Key(TfmVekMessage &form, int key)
{
    form.show();
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and no event loop is needed.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&form, &press);
    return form.isVisible() ? -1 : form.result();
}

} // namespace

// Runs each routine twice: once unscripted, to see its default answer, and, where it asks a
// question, once more with Cancel scripted.
TEST(MessageBox, EveryRoutineAsksWithItsButtonsAndDefault)
{
    const QString c = QStringLiteral("C"), h = QStringLiteral("H"), t = QStringLiteral("T");
    const std::vector<TRoutineCase> cases = {
        {"ShowMessageBox",
         [&] {
             // This routine's answer is not used, so the lambda supplies mrYes itself. For the two
             // OK rows the recorded request is therefore the real check.
             ShowMessageBox(c, h, t, 5, 2);
             return int(mrYes);
         },
         TMsgButtons::OK, mrYes},
        {"ShowMessageBox2",
         [&] {
             ShowMessageBox2(c, h, t, 5, 2);
             return int(mrYes);
         },
         TMsgButtons::OK, mrYes},
        {"ShowMessageBoxCustom",
         [&] { return ShowMessageBoxCustom(c, h, t, QStringLiteral("&Save"), QStringLiteral("&Undo"), 4, 2); },
         TMsgButtons::Custom, mrYes},
        {"AskYesNoCancel", [&] { return AskYesNoCancel(c, h, t, 4, 2); }, TMsgButtons::YesNoCancel, mrNo},
        {"AskYesNoCancel2", [&] { return AskYesNoCancel2(c, h, t, 4, 2); }, TMsgButtons::YesNoCancel, mrNo},
        {"AskYesNoCancelYesDefault", [&] { return AskYesNoCancelYesDefault(c, h, t, 4, 2); }, TMsgButtons::YesNoCancel,
         mrYes},
        {"AskYesNoCancelNoDefault", [&] { return AskYesNoCancelNoDefault(c, h, t, 4, 2); }, TMsgButtons::YesNoCancel,
         mrNo},
        {"AskYesNoYesDefault", [&] { return AskYesNoYesDefault(c, h, t, 4, 2); }, TMsgButtons::YesNo, mrYes},
        {"AskYesNoNoDefault", [&] { return AskYesNoNoDefault(c, h, t, 4, 2); }, TMsgButtons::YesNo, mrNo},
    };
    for (const TRoutineCase &rc : cases) {
        SCOPED_TRACE(rc.name);
        // A new shell for each row keeps Messages[0] the row's own first call and lets no answer
        // carry over to the next.
        TScriptedShell shell;
        // Unscripted: the default button answers.
        EXPECT_EQ(rc.call(), rc.defaultResult);
        // Cancel is scripted for the Yes/No routines too, although they show no Cancel button,
        // because closing such a box also answers mrCancel.
        if (rc.buttons != TMsgButtons::OK) {
            shell.MessageAnswers = {mrCancel};
            EXPECT_EQ(rc.call(), mrCancel);
        }
        ASSERT_FALSE(shell.Messages.isEmpty());
        const TMessageRequest &r = shell.Messages[0];
        EXPECT_EQ(r.Buttons, rc.buttons);
        EXPECT_EQ(r.DefaultResult, rc.defaultResult);
        EXPECT_EQ(r.Caption, c);
        EXPECT_EQ(r.Heading, h);
        EXPECT_EQ(r.Text, t);
        if (rc.buttons == TMsgButtons::Custom) {
            EXPECT_EQ(r.OKCaption, QStringLiteral("&Save"));
            EXPECT_EQ(r.NoCaption, QStringLiteral("&Undo"));
        }
    }
}

// Each row gives the visible buttons of a box and its answers to Enter, Esc and the close box,
// which can all differ for one button set.
TEST(MessageBox, FormButtonsEnterEscAndCloseBoxPerButtonSet)
{
    struct TFormCase {
        const char *name;
        TMsgButtons buttons;
        int defaultResult;
        QStringList shown; // captions of the visible buttons, top to bottom
        int enter;
        int esc; // -1: Esc does nothing
        int close;
    };
    // Two sets are easy to get wrong. Custom answers mrYes to Esc in spite of its Cancel button,
    // while its close box gives mrCancel. YesNo ignores Esc altogether, yet closing it gives
    // mrCancel.
    const std::vector<TFormCase> cases = {
        {"OK", TMsgButtons::OK, mrYes, {QStringLiteral("&OK")}, mrYes, mrYes, mrYes},
        {"Custom",
         TMsgButtons::Custom,
         mrYes,
         {QStringLiteral("&Save"), QStringLiteral("&Undo"), QStringLiteral("&Cancel")},
         mrYes,
         mrYes,
         mrCancel},
        {"YesNoCancel No default",
         TMsgButtons::YesNoCancel,
         mrNo,
         {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")},
         mrNo,
         mrCancel,
         mrCancel},
        {"YesNoCancel Yes default",
         TMsgButtons::YesNoCancel,
         mrYes,
         {QStringLiteral("&Yes"), QStringLiteral("&No"), QStringLiteral("&Cancel")},
         mrYes,
         mrCancel,
         mrCancel},
        {"YesNo Yes default",
         TMsgButtons::YesNo,
         mrYes,
         {QStringLiteral("&Yes"), QStringLiteral("&No")},
         mrYes,
         -1,
         mrCancel},
        {"YesNo No default",
         TMsgButtons::YesNo,
         mrNo,
         {QStringLiteral("&Yes"), QStringLiteral("&No")},
         mrNo,
         -1,
         mrCancel},
    };
    for (const TFormCase &fc : cases) {
        SCOPED_TRACE(fc.name);
        // Every row passes the custom captions, so a box of another set that wrongly used them
        // would fail the comparison of captions below.
        const TMessageRequest request{
            QStringLiteral("C"), QStringLiteral("H"),     QStringLiteral("T"),    4, 2, fc.buttons,
            fc.defaultResult,    QStringLiteral("&Save"), QStringLiteral("&Undo")};
        TfmVekMessage form(request);
        QStringList shown;
        for (QPushButton *b : {form.btOK(), form.btno(), form.btCancel()})
            if (b->isVisibleTo(&form))
                shown << b->text();
        EXPECT_EQ(shown, fc.shown);
        // The OK button also carries Yes and the first custom caption, so it is the default in
        // every row whose default is not mrNo.
        QPushButton *def = fc.defaultResult == mrNo ? form.btno() : form.btOK();
        EXPECT_TRUE(def->isDefault());
        // Adds up the three flags: exactly one button may be the default, or Enter would have no
        // clear target.
        EXPECT_EQ(int(form.btOK()->isDefault()) + int(form.btno()->isDefault()) + int(form.btCancel()->isDefault()), 1);
        {
            // Enter, Esc and close each get a fresh form in its own block, as a form that has
            // already been answered would still hold the earlier result.
            TfmVekMessage f(request);
            EXPECT_EQ(Key(f, Qt::Key_Return), fc.enter);
            EXPECT_EQ(f.focusWidget() == def || !f.isVisible(), true);
        }
        {
            TfmVekMessage f(request);
            EXPECT_EQ(Key(f, Qt::Key_Escape), fc.esc);
            // Esc leaves a YesNo box open, so it is hidden before it goes out of scope.
            f.hide();
        }
        {
            TfmVekMessage f(request);
            f.show();
            // close() goes the way of the title bar's close box, which a YesNo box accepts
            // although it ignores Esc.
            f.close();
            EXPECT_EQ(f.result(), fc.close);
        }
    }
}

// Six kinds share four pictures: 2 and 5 both show the information icon, 3 and 4 both the question
// icon.
TEST(MessageBox, KindsZeroToFiveShowTheIconOfTheirKindOthersNone)
{
    const struct {
        int Kind;
        QStyle::StandardPixmap Icon;
    } kinds[] = {{0, QStyle::SP_MessageBoxWarning},     {1, QStyle::SP_MessageBoxCritical},
                 {2, QStyle::SP_MessageBoxInformation}, {3, QStyle::SP_MessageBoxQuestion},
                 {4, QStyle::SP_MessageBoxQuestion},    {5, QStyle::SP_MessageBoxInformation}};
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.Kind);
        TfmVekMessage form({QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("T"), k.Kind, 2});
        // Checked first because two null pictures compare equal, so a missing icon could otherwise
        // pass the next line.
        ASSERT_FALSE(form.Icon()->pixmap().isNull());
        // QPixmap has no comparison of its contents, so both sides become QImage. The size must be
        // the form's own 24 by 24, or equal icons would differ.
        EXPECT_EQ(form.Icon()->pixmap().toImage(), form.style()->standardIcon(k.Icon).pixmap(24, 24).toImage());
    }
    // The four pictures differ, so a box of the wrong kind cannot look right.
    QList<QImage> pictures;
    for (QStyle::StandardPixmap icon : {QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxCritical,
                                        QStyle::SP_MessageBoxInformation, QStyle::SP_MessageBoxQuestion})
        pictures << QApplication::style()->standardIcon(icon).pixmap(24, 24).toImage();
    // Starting j after i compares each pair once: four pictures give six pairs.
    for (qsizetype i = 0; i < pictures.size(); ++i)
        for (qsizetype j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i], pictures[j]) << i << " " << j;
    // 6 is the first number past the known kinds and 200 lies far beyond: neither may fall back to
    // some other icon.
    for (int kind : {6, 200}) {
        TfmVekMessage form({QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("T"), kind, 2});
        EXPECT_TRUE(form.Icon()->pixmap().isNull()) << kind;
    }
}

// Standard boxes keep their width, so longer text can only make them taller; the buttons and the
// label must still end inside the box.
TEST(MessageBox, HeightFollowsTheWrappedTextAndKeepsTheButtonsInside)
{
    TfmVekMessage one({QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("One line."), 5, 2});
    EXPECT_EQ(one.width(), 381);
    // The OK button lies fully inside the box.
    const QRect ok = one.btOK()->geometry().translated(one.btOK()->parentWidget()->pos());
    EXPECT_LE(ok.bottom(), one.height());

    // Thirty lines, each ended by a CR. Against the one-line box that is at least 29 more lines,
    // so the 300 pixels asked for below need little more than 10 pixels a line.
    QString many;
    for (int i = 0; i < 30; ++i)
        many += QStringLiteral("Line %1 of a long message that wraps across the box.\r").arg(i);
    TfmVekMessage tall({QStringLiteral("C"), QStringLiteral("H"), many, 5, 0});
    EXPECT_GT(tall.height(), one.height() + 300);
    const QLabel *lbl = tall.Text();
    // mapTo turns the label's lower edge into the box's coordinates; at least 10 pixels must
    // remain beneath it.
    EXPECT_LE(lbl->mapTo(&tall, QPoint(0, lbl->height())).y(), tall.height() - 10);

    // A question is never lower than its Cancel button, shown or not.
    TfmVekMessage yesNo({QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("?"), 4, 2, TMsgButtons::YesNo});
    // A hidden button keeps its geometry, so the place of Cancel can be measured although this box
    // does not show it.
    const QRect cancel = yesNo.btCancel()->geometry().translated(yesNo.btCancel()->parentWidget()->pos());
    EXPECT_GE(yesNo.height(), cancel.bottom());
    EXPECT_GT(yesNo.height(), one.height());
    // Custom captions show Cancel too: a one-line text must not cut it off.
    TfmVekMessage custom({QStringLiteral("C"), QStringLiteral("H"), QStringLiteral("?"), 4, 2, TMsgButtons::Custom,
                          mrYes, QStringLiteral("&Save"), QStringLiteral("&Undo")});
    const QRect customCancel = custom.btCancel()->geometry().translated(custom.btCancel()->parentWidget()->pos());
    EXPECT_GE(custom.height(), customCancel.bottom());
}

// Six kinds with six button sets make 36 boxes. Without a directory nothing is saved and only the
// widths are checked.
TEST(MessageBox, ScreenshotsOfEveryKindAndButtonSet)
{
    // Written where VEK_SHOT_DIR points, for a look by eye; every grab must show a non-empty box.
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    // The quotes, the ampersand and the CR put the characters that need care into every picture.
    const QString text = QStringLiteral("Save the changes to \"Paddock & Yard\"?\rThis cannot be undone.");
    const std::vector<std::pair<TMsgButtons, int>> sets = {
        {TMsgButtons::OK, mrYes},          {TMsgButtons::Custom, mrYes}, {TMsgButtons::YesNoCancel, mrNo},
        {TMsgButtons::YesNoCancel, mrYes}, {TMsgButtons::YesNo, mrYes},  {TMsgButtons::YesNo, mrNo}};
    int n = 0;
    // Kind 2 is left out since 5 shows the same icon; 6 stands for a box without one.
    for (int kind : {0, 1, 3, 4, 5, 6}) {
        for (const auto &[buttons, def] : sets) {
            TfmVekMessage form({QStringLiteral("VEK"), QStringLiteral("Please Note"), text, kind, 2, buttons, def,
                                QStringLiteral("&Save"), QStringLiteral("&Undo")});
            form.show();
            const QPixmap shot = form.grab();
            // A pixmap's width counts device pixels, so this equals the box's 381 only at a device
            // pixel ratio of 1.
            EXPECT_EQ(shot.width(), 381);
            if (!dir.isEmpty())
                shot.save(QStringLiteral("%1/msg-k%2-%3.png").arg(dir).arg(kind).arg(n % int(sets.size())));
            // Counts every box, saved or not, so that n % 6 stays the index of the button set. The
            // first box of kind 1 has n = 6 and is saved as msg-k1-0.png.
            ++n;
        }
    }
}
