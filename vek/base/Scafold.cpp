/*
 * Holds the main window's pointer, which it never deletes, and a table of menu commands by action
 * name. Registering a name again replaces its command; looking up an unknown name gives an empty
 * function.
 */
#include "vek/base/Scafold.h"

#include <QHash>

namespace Scafold {
namespace {
TMainWindowHooks *g_form = nullptr;

QHash<QString, TMenuCommand> &Commands()
{
    static QHash<QString, TMenuCommand> commands;
    return commands;
}
} // namespace

QAction *LastMenuCommand = nullptr;
int ReportBudgetID = 0;

TMainWindowHooks *ScafoldForm()
{
    return g_form;
}

void SetScafoldForm(TMainWindowHooks *Form)
{
    g_form = Form;
}

void RegisterMenuCommand(const QString &ActionName, TMenuCommand Command)
{
    Commands().insert(ActionName, std::move(Command));
}

TMenuCommand MenuCommand(const QString &ActionName)
{
    return Commands().value(ActionName);
}

} // namespace Scafold
