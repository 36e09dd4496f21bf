#include "vek/machinery/forms/MachineryForms.h"

#include "vek/base/Registry.h"
#include "vek/machinery/ContactsRegister.h"
#include "vek/machinery/WorkLists.h"
#include "vek/records/WizardServices.h"
#include "vek/machinery/forms/ContactsForm.h"
#include "vek/machinery/forms/ListsSetup2.h"
#include "vek/machinery/forms/MachineCostsForm.h"
#include "vek/machinery/forms/MachineryScreens.h"
#include "vek/machinery/forms/QAReportForms.h"
#include "vek/machinery/forms/SprayCalibrationReport.h"
#include "vek/machinery/forms/SprayerCalibrationForms.h"
#include "vek/machinery/forms/StaffHoursForm.h"
#include "vek/machinery/forms/TimeSheetForm.h"

namespace MachineryForms {

void Register(const TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowWorkLists"), [](const QVariantList &Args) {
        ListsSetup2::ShowWorkLists(Args.value(0).toInt(), static_cast<unsigned char>(Args.value(1).toInt()));
        return QVariant();
    });
    Registry::Entry<WorkLists::TShowWorkLists>() = ListsSetup2::ShowWorkLists;
    // The activity wizard's pages open the work lists on a page.
    Registry::Entry<PadWizard::TWizardServices>().ShowWorkLists = [](int Page) { ListsSetup2::ShowWorkLists(Page, 1); };
    // The contacts register's import, reached by the client data updates.
    ContactsRegister::Register();
    // The contacts screen (arguments: the kind filter, 0 none, and whether back-dating is hidden).
    Register(QStringLiteral("ShowContacts"), [](const QVariantList &Args) {
        ContactsForm::ShowContacts(Args.value(0).toInt(), Args.value(1).toBool());
        return QVariant();
    });
    // The main window's "Staff Hours Records..." docks the staff hours screen.
    Register(QStringLiteral("ShowStaffHours"),
             [](const QVariantList &) { return QVariant(StaffHoursForm::ShowStaffHoursMainForm()); });
    // The machinery costs calculator on a machine (-999: the first).
    Register(QStringLiteral("ShowMachineryCostsCalculator"), [](const QVariantList &Args) {
        MachineCostsForm::ShowMachineryCostsCalculator(Args.value(0, -999).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowHarvestDestinations"), [](const QVariantList &) {
        ContactsForm::ShowHarvestDestinations();
        return QVariant();
    });
    // The main window's "Time Sheet Quick Add...": True when the sheet was saved.
    Register(QStringLiteral("ShowTimeSheetQuickAdd"),
             [](const QVariantList &) { return QVariant(TimeSheetForm::ShowTimeSheetQuickAdd()); });
    // The sprayer calibration records, on a sprayer or calibration (-999: none chosen).
    Register(QStringLiteral("ShowSprayerCalibrationRecords"), [](const QVariantList &Args) {
        SprayerCalibrationForms::ShowSprayerCalibrationRecords(Args.value(0, -999).toInt());
        return QVariant();
    });
    // The year's sprayer calibrations, from the main window's reports and the calibration screen.
    Register(QStringLiteral("ShowSprayCalibrationReport"), [](const QVariantList &) {
        SprayCalibrationReport::ShowSprayCalibrationReport();
        return QVariant();
    });
    // The quality-assurance register on a section with the Tools mask (-1: every item).
    Register(QStringLiteral("ShowQualityAssuranceRecords"), [](const QVariantList &Args) {
        MachineryScreens::ShowQualityAssuranceRecords(Args.value(0).toInt(), Args.value(1, -1).toInt());
        return QVariant();
    });
    // The quality-assurance reports of a register section (-1: every section's).
    Register(QStringLiteral("ShowQualityAssuranceReports"), [](const QVariantList &Args) {
        QAReportForms::ShowQualityAssuranceReports(Args.value(0, -1).toInt());
        return QVariant();
    });
}

} // namespace MachineryForms
