#include "vek/machinery/forms/MachineryScreens.h"

#include "vek/machinery/forms/MachineCostsForm.h"
#include "vek/machinery/forms/SprayerCalibrationForms.h"

#include "platform/rtl/SysUtils.h"
#include "vek/base/Errors.h"

#include <QString>

#include <exception>

namespace MachineryScreens {

namespace {

void NotAvailable(const QString &Screen, const QString &Routine)
{
    try {
        throw Exception(QStringLiteral("\"%1\" is not available on this system yet.").arg(Screen));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("MachineryScreens.") + Routine);
    }
}

} // namespace

void ShowMachineryCostsCalculator(int MethodID)
{
    MachineCostsForm::ShowMachineryCostsCalculator(MethodID);
}

void ShowQualityAssuranceRecords(int, int)
{
    NotAvailable(QStringLiteral("Quality Assurance Records"), QStringLiteral("ShowQualityAssuranceRecords()"));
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
