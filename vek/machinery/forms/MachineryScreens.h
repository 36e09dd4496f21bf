#pragma once
// The machinery screens the work lists open: costs calculator, machinery operations and types, manual task
// categories, quality-assurance and sprayer calibration records: the calculator (MachineCostsForm), the types
// (MachineryTypesForms), operations and categories (MachineryOperationsForms), the calibrations
// (SprayerCalibrationForms) and the quality-assurance register (QAForms).

namespace MachineryScreens {

void ShowMachineryCostsCalculator(int MethodID);
void ShowMachineryOperations();
void ShowMachineryTypes();
void ShowManualTaskCategories();
void ShowQualityAssuranceRecords(int Page, int Sections);
void ShowSprayerCalibrationRecords(int MethodID);

} // namespace MachineryScreens
