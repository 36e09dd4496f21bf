/*
 * Grows header sections that are narrower than their size hint; a null header is ignored, and
 * hidden or zero-width sections stay as they are.
 */
#include "lib/ovglob/HeaderFit.h"

#include <QHeaderView>

namespace HeaderFit {

void FitSectionsToTitles(QHeaderView *Header)
{
    if (!Header)
        return;
    for (int i = 0; i < Header->count(); ++i)
        if (!Header->isSectionHidden(i) && Header->sectionSize(i) > 0 &&
            Header->sectionSize(i) < Header->sectionSizeHint(i))
            Header->resizeSection(i, Header->sectionSizeHint(i));
}

} // namespace HeaderFit
