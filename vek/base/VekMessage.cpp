/*
 * Turns each message or question into a TMessageRequest and hands it to Present, which picks who
 * answers: the installed presenter, else the form, else the log. The Ask routines differ only in
 * button set and default answer. The two presenters and the question count live for the whole run
 * and are shared by all callers.
 */
#include "vek/base/VekMessage.h"

#include <QtGlobal>

namespace VekMessage {
namespace {

// Empty until SetPresenter fills it; an empty function tests false, which is how Present knows to
// go on to the form.
TMessagePresenter &Presenter()
{
    static TMessagePresenter presenter;
    return presenter;
}

TMessagePresenter &FormPresenter()
{
    static TMessagePresenter presenter;
    return presenter;
}

// No form to show the box in: the text goes to the log and the box answers as Esc would, Cancel for a Yes/No
// question, so that nothing goes ahead unasked.
int LogRequest(const TMessageRequest &request)
{
    qWarning("%s: %s: %s", qUtf8Printable(request.Caption), qUtf8Printable(request.Heading),
             qUtf8Printable(request.Text));
    // YesNo gives 0 here, which is not a modal result, so it becomes mrCancel (2). YesNoCancel
    // gives 2 as well, while OK and Custom give mrYes (6).
    const int esc = EscResult(request.Buttons);
    return esc ? esc : mrCancel;
}

int &Questions()
{
    static int questions = 0;
    return questions;
}

int Present(const TMessageRequest &request)
{
    // Counted before the box is shown, so a presenter that reads QuestionsAsked already finds its
    // own question included. Custom boxes count too.
    if (request.Buttons != TMsgButtons::OK)
        ++Questions();
    if (Presenter())
        return Presenter()(request);
    return FormPresenter() ? FormPresenter()(request) : LogRequest(request);
}

int Ask(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment,
        TMsgButtons buttons, int defaultResult)
{
    // The fields are filled by position, so this list must follow the order of TMessageRequest.
    // The last two are the captions for Custom buttons and stay empty here.
    return Present({Caption, Heading, Text, MsgKind, Alignment, buttons, defaultResult, QString(), QString()});
}

} // namespace

int QuestionsAsked()
{
    return Questions();
}

int EscResult(TMsgButtons buttons)
{
    // There is no default label, so a compiler that checks enum switches can point out a button
    // set added later.
    switch (buttons) {
    case TMsgButtons::OK:
    case TMsgButtons::Custom:
        return mrYes;
    case TMsgButtons::YesNoCancel:
        return mrCancel;
    case TMsgButtons::YesNo:
        break;
    }
    return 0;
}

int Show(const TMessageRequest &request)
{
    return Present(request);
}

void SetPresenter(TMessagePresenter presenter)
{
    Presenter() = std::move(presenter);
}

void SetFormPresenter(TMessagePresenter presenter)
{
    FormPresenter() = std::move(presenter);
}

void ShowMessageBox(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment)
{
    Ask(Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::OK, mrYes);
}

bool RequireSelection(bool Selected, const QString &Caption, const QString &Text, int Alignment)
{
    if (!Selected)
        ShowMessageBox(Caption, QStringLiteral("Please Note"), Text, mkNote, Alignment);
    // Selected comes back unchanged whether or not the note was shown, so a command can simply
    // stop when this returns false.
    return Selected;
}

void ShowMessageBox2(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment)
{
    ShowMessageBox(Caption, Heading, Text, MsgKind, Alignment);
}

int ShowMessageBoxCustom(const QString &Caption, const QString &Heading, const QString &Text, const QString &OKCaption,
                         const QString &NoCaption, int MsgKind, int Alignment)
{
    // With mrYes as the default result, Enter gives the answer of the first button, the one
    // labelled OKCaption.
    return Present({Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::Custom, mrYes, OKCaption, NoCaption});
}

int AskYesNoCancel(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment)
{
    return Ask(Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::YesNoCancel, mrNo);
}

int AskYesNoCancel2(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment)
{
    return AskYesNoCancel(Caption, Heading, Text, MsgKind, Alignment);
}

int AskYesNoCancelYesDefault(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind,
                             int Alignment)
{
    return Ask(Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::YesNoCancel, mrYes);
}

int AskYesNoCancelNoDefault(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind,
                            int Alignment)
{
    return Ask(Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::YesNoCancel, mrNo);
}

int AskYesNoYesDefault(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment)
{
    return Ask(Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::YesNo, mrYes);
}

int AskYesNoNoDefault(const QString &Caption, const QString &Heading, const QString &Text, int MsgKind, int Alignment)
{
    return Ask(Caption, Heading, Text, MsgKind, Alignment, TMsgButtons::YesNo, mrNo);
}

} // namespace VekMessage
