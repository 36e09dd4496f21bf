#pragma once
// What the tests of the consumables list share: an editor's rights and the settings that show every page.

#include "vek/lists/fmListsSetup.h"

namespace ConsumablesListSupport {

inline ListsSetup::TListsRights Editor()
{
    return ListsSetup::ComputeRights({.IsAdmin = true, .CroppingWrite = true, .LivestockWrite = true, .AllowLSEdit = true});
}

inline ListsSetup::TScreenSettings AllPages()
{
    ListsSetup::TScreenSettings s;
    s.LivestockModule = true;
    return s;
}

} // namespace ConsumablesListSupport
