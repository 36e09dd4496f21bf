#pragma once
// The year pickers of the Formulae table's span of data years.

class QWidget;

namespace Formulae {

// Fills a combo box or list widget with the years from End down to Start.
void FillYears(QWidget *Control);

} // namespace Formulae
