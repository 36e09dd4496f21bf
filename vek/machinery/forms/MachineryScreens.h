#pragma once
// The machinery screens the work lists open: costs calculator, machinery operations and types, manual task
// categories, quality-assurance and sprayer calibration records. Until they are built each reports through the
// error trap that it is not available; the calculator (MachineCostsForm), the types (MachineryTypesForms),
// operations and categories (MachineryOperationsForms) and the calibrations (SprayerCalibrationForms) are built.

namespace MachineryScreens {

void ShowMachineryCostsCalculator(int MethodID);
void ShowMachineryOperations();
void ShowMachineryTypes();
void ShowManualTaskCategories();
void ShowQualityAssuranceRecords(int Page, int Sections);
void ShowSprayerCalibrationRecords(int MethodID);

} // namespace MachineryScreens
