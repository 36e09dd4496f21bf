#include "vek/shell/ShellHooks.h"

#include "lib/ovmap/MapGlobal.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/shell/Errors.h"
#include "vek/shell/VekMessage.h"

#include <QCoreApplication>

void TShellHooks::ShowMessage(const QString &text)
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"), text,
                               VekMessage::mkNote, VekMessage::taCenter);
}

TAppAnswer TShellHooks::AskYesNoCancel(const QString &text)
{
    switch (VekMessage::AskYesNoCancelNoDefault(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                                                text, VekMessage::mkWarning, VekMessage::taCenter)) {
    case VekMessage::mrYes:
        return TAppAnswer::Yes;
    case VekMessage::mrNo:
        return TAppAnswer::No;
    default:
        return TAppAnswer::Cancel;
    }
}

void TShellHooks::HandleException(std::exception_ptr e)
{
    if (!e || AppHooks::IsAbort(e))
        return;
    Errors::ShowErrorTrapForm(e, QString(), nullptr);
}

void TShellHooks::ShowErrorTrap(std::exception_ptr e, const QString &routine)
{
    Errors::ShowErrorTrap(e, routine);
}

namespace ShellHooks {

void InstallShellHooks()
{
    static TShellHooks hooks;
    AppHooks::SetHooks(&hooks);
    // The map help file is shown through the application's help file.
    MapGlobal::SetHelpHost({&Global::HelpFile, &Global::SetHelpFile, &Global::ShowHelpContext});
}

} // namespace ShellHooks
