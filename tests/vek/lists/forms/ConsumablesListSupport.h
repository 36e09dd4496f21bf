#pragma once
// What the tests of the consumables list share: an editor's rights and the settings that show every page.

#include "lib/ovglob/MultiOutline.h"
#include "vek/lists/forms/fmListsSetup.h"

#include <QStringList>

namespace ConsumablesListSupport {

inline ListsSetup::TListsRights Editor()
{
    return ListsSetup::ComputeRights(
        {.IsAdmin = true, .CroppingWrite = true, .LivestockWrite = true, .AllowLSEdit = true});
}

inline ListsSetup::TScreenSettings AllPages()
{
    ListsSetup::TScreenSettings s;
    s.LivestockModule = true;
    return s;
}

// The texts of an outline's items, in order.
inline QStringList OutlineTexts(TMultiOutline *Outline)
{
    QStringList texts;
    for (int i = 1; i <= Outline->ItemCount(); ++i)
        texts << Outline->Items(i)->Text;
    return texts;
}

} // namespace ConsumablesListSupport
