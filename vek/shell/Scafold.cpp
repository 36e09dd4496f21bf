/*
 * Holds two process-wide pointers, both null until set elsewhere, and deletes neither.
 */
#include "vek/shell/Scafold.h"

namespace Scafold {
namespace {
TMainWindowHooks *g_form = nullptr;
}

QAction *LastMenuCommand = nullptr;

TMainWindowHooks *ScafoldForm()
{
    return g_form;
}

void SetScafoldForm(TMainWindowHooks *Form)
{
    g_form = Form;
}

} // namespace Scafold
