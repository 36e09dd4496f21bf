#include "vek/shell/ShellHooks.h"

#include "vek/shell/Errors.h"
#include "vek/shell/VekMessage.h"

#include <QCoreApplication>

void TShellHooks::ShowMessage(const QString &text)
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"), text,
                               VekMessage::mkNote, VekMessage::taCenter);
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
    AppHooks::InstallMessageBoxes();
}

} // namespace ShellHooks
