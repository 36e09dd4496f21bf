/*
 * Lists the span of data years in a combo box or list widget, newest first. A control of another
 * kind is left as it is, and an exception is shown through the error trap instead of reaching the
 * caller.
 */
#include "vek/db/widgets/FormulaeYears.h"

#include "vek/base/Errors.h"
#include "vek/db/Formulae.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QListWidget>

namespace Formulae {

void FillYears(QWidget *Control)
{
    try {
        int start = 0, end = 0;
        SetStartEndYears(start, end);
        // Without a usable span, UpdateFormulaeYears(-1) runs once and the span is read again.
        // Then 2019 to 2021 gives 2021, 2020, 2019; an end below the start gives no entries.
        if (start < 2 || end <= 1) {
            UpdateFormulaeYears(-1);
            SetStartEndYears(start, end);
        }
        if (auto *combo = qobject_cast<QComboBox *>(Control)) {
            combo->clear();
            for (int y = end; y >= start; --y)
                combo->addItem(QString::number(y));
            // The drop-down is as wide as its widest year.
            combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0));
        }
        if (auto *list = qobject_cast<QListWidget *>(Control)) {
            list->clear();
            for (int y = end; y >= start; --y)
                list->addItem(QString::number(y));
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Formulae.FillYears()"));
    }
}

} // namespace Formulae
