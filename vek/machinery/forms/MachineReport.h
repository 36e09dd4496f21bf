#pragma once
// "Machine Details and Costs Report": one machine's inputs and what they cost, on one page. Its figures follow
// rules of their own (MachineCosts::ReportCosts: the fuel price in cents, the lubricants as a percentage), unlike
// the calculator's.

#include "vek/reports/forms/StdListReport.h"

#include <QHash>

class TMachinesreport : public T_StdListingForm {
public:
    TMachinesreport();
    QString ClassName() const override { return QStringLiteral("TMachinesreport"); }
    // Previews the machine's report; nothing when the machine is not there.
    void Run(int MethodID);

private:
    void Fill();
    QHash<QString, TQRLabel *> FValues, FAfter;
};

namespace MachineReport {
void ShowMachineDetailsReport(int MethodID);
} // namespace MachineReport
