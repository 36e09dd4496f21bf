/*
 * Builds named buttons and runs slot work behind a catch-all, so that failures end in the error
 * trap.
 */
#include "vek/rainfall/forms/RainfallFormHelpers.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"

#include <QPushButton>

namespace RainfallFormHelpers {

QPushButton *Button(QWidget *Parent, const char *Name, const QString &Caption)
{
    auto *button = new QPushButton(Caption, Parent);
    button->setObjectName(QLatin1String(Name));
    return button;
}

void Guarded(const QString &Routine, const std::function<void()> &Work)
{
    try {
        Work();
    } catch (const EAbort &) {
    } catch (...) {
        // An EAbort from Work ends silently, and so does one raised by the trap itself.
        try {
            Errors::ShowErrorTrap(std::current_exception(), Routine);
        } catch (const EAbort &) {
        }
    }
}

} // namespace RainfallFormHelpers
