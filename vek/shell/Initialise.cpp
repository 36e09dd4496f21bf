#include "vek/shell/Initialise.h"

namespace Initialise {
namespace {
TInitialiseHooks *g_form = nullptr;
}

TInitialiseHooks *InitialiseForm()
{
    return g_form;
}

void SetInitialiseForm(TInitialiseHooks *Form)
{
    g_form = Form;
}

} // namespace Initialise
