#pragma once
// Column titles read whole in a table or tree of cells: each shown section narrower than its title is widened to
// the title's width; sections that hold it keep the width the form gave them.

class QHeaderView;

namespace HeaderFit {

void FitSectionsToTitles(QHeaderView *Header);

} // namespace HeaderFit
