/*
 * Thin entry points that hand the call on to the form namespace owning the screen, so that callers
 * need this one header and not the form classes.
 */
#include "vek/machinery/forms/MachineryScreens.h"

#include "vek/machinery/forms/MachineCostsForm.h"
#include "vek/machinery/forms/QAForms.h"
#include "vek/machinery/forms/SprayerCalibrationForms.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"

#include <QString>

#include <exception>

namespace MachineryScreens {

void ShowMachineryCostsCalculator(int MethodID)
{
    MachineCostsForm::ShowMachineryCostsCalculator(MethodID);
}

void ShowQualityAssuranceRecords(int Page, int Sections)
{
    // Whatever the screen throws is shown here under its name and goes no further; the calculator
    // call above lets exceptions pass to its caller.
    try {
        QAForms::ShowQualityAssuranceRecords(Page, Sections);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ShowQualityAssuranceRecords"));
    }
}

void ShowSprayerCalibrationRecords(int MethodID)
{
    try {
        SprayerCalibrationForms::ShowSprayerCalibrationRecords(MethodID);
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("ShowSprayerCalibrationRecords"));
    }
}

} // namespace MachineryScreens
