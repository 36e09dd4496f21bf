/*
 * Holds a non-owning pointer to the splash, which must be set back to null before that object is
 * destroyed.
 */
#include "vek/base/InitialiseHooks.h"

namespace Initialise {

bool HighColourDisplay = true;

namespace {

TInitialiseHooks *g_form = nullptr;

} // namespace

TInitialiseHooks *InitialiseForm()
{
    return g_form;
}

void SetInitialiseForm(TInitialiseHooks *Form)
{
    g_form = Form;
}

} // namespace Initialise
