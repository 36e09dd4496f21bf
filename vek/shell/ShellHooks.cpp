/*
 * Routes the runtime libraries' messages, questions, input prompts, help calls and errors to the
 * shell's own dialogs. InstallShellHooks hands one TShellHooks object to AppHooks, and from then
 * on a library call arrives in one of its overrides, which translates the arguments and passes
 * them to VekMessage, Inputs, Errors or Global. The object keeps no state of its own, so the
 * overrides need no order among themselves; only the installation must come before library code
 * that wants to speak to the user.
 */
#include "vek/shell/ShellHooks.h"

#include "lib/ovmapbase/MapGlobal.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/BaseWidgets.h"
#include "vek/base/widgets/Inputs.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/shell/ErrorReport.h"
#include "vek/base/Scafold.h"

#include <QCoreApplication>

void TShellHooks::ShowMessage(const QString &text)
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"), text,
                               VekMessage::mkNote, VekMessage::taCenter);
}

TAppAnswer TShellHooks::AskYesNoCancel(const QString &text)
{
    // A question, under the question's picture.
    switch (VekMessage::AskYesNoCancelNoDefault(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                                                text, VekMessage::mkQuestion, VekMessage::taCenter)) {
    case VekMessage::mrYes:
        return TAppAnswer::Yes;
    case VekMessage::mrNo:
        return TAppAnswer::No;
    // Every result other than mrYes and mrNo counts as Cancel, so a box left without an answer is
    // never taken for one.
    default:
        return TAppAnswer::Cancel;
    }
}

int TShellHooks::ShowMessageBox(const TAppMessageRequest &request)
{
    VekMessage::TMessageRequest shown;
    // Only the caption has a substitute; an empty heading or text goes to the box as it is.
    shown.Caption = request.Caption.isEmpty() ? QCoreApplication::applicationName() : request.Caption;
    shown.Heading = request.Heading;
    shown.Text = request.Text;
    shown.MsgKind = request.Kind;
    shown.Alignment = request.Alignment;
    // Translates the libraries' button sets one by one. A new TAppButtons value needs its own case
    // here, or the box keeps the buttons a fresh TMessageRequest starts with.
    switch (request.Buttons) {
    case TAppButtons::OK:
        shown.Buttons = VekMessage::TMsgButtons::OK;
        break;
    case TAppButtons::YesNoCancel:
        shown.Buttons = VekMessage::TMsgButtons::YesNoCancel;
        break;
    case TAppButtons::YesNo:
        shown.Buttons = VekMessage::TMsgButtons::YesNo;
        break;
    case TAppButtons::Custom:
        shown.Buttons = VekMessage::TMsgButtons::Custom;
        break;
    }
    shown.DefaultResult = request.DefaultResult;
    shown.OKCaption = request.OKCaption;
    shown.NoCaption = request.NoCaption;
    return VekMessage::Show(shown);
}

bool TShellHooks::AskForText(TAppInputRequest &request)
{
    return Inputs::Ask(request);
}

void TShellHooks::HandleException(std::exception_ptr e)
{
    // Abort is a deliberate silent stop, so it ends here without a window, as does a null pointer.
    if (!e || AppHooks::IsAbort(e))
        return;
    Errors::ShowErrorTrapForm(e, QString(), nullptr);
}

void TShellHooks::ShowHelp(QWidget *, int helpContext)
{
    Global::ShowHelpContext(helpContext);
}

void TShellHooks::ShowErrorTrap(std::exception_ptr e, const QString &routine)
{
    // Nothing is filtered here, unlike in HandleException: Abort too reaches the trap, which deals
    // with it.
    Errors::ShowErrorTrap(e, routine);
}

namespace ShellHooks {

void InstallShellHooks()
{
    // Static because AppHooks receives its address: a local object would be gone when this
    // function returns.
    static TShellHooks hooks;
    AppHooks::SetHooks(&hooks);
    AppHooks::InstallMessageBoxes();
    BaseWidgets::Register();
    ErrorReport::Register();
    // A trap ends the menu command that was running: it is not offered for repeating.
    Errors::SetTrapListener([] { Scafold::LastMenuCommand = nullptr; });
    // The map help file is shown through the application's help file.
    MapGlobal::SetHelpHost({&Global::HelpFile, &Global::SetHelpFile, &Global::ShowHelpContext});
}

} // namespace ShellHooks
