#pragma once
// The planned event work sheet of a planned fertilising or sowing job: its products with the rate and the amount
// for the job, the machines with their hours, the areas (or the management groups that are exactly the job's),
// the operators, the job's notes and lines for the actual date and times.

#include "vek/reports/forms/StdListReport.h"

#include <QSet>
#include <QString>

#include <memory>

class TAreaList;
class TStringList;

class TPlannedEventWorkForm : public T_StdListingForm {
public:
    TPlannedEventWorkForm(int JobNo, bool PagePerArea, bool HideCropNames, bool ManagementGroups);
    ~TPlannedEventWorkForm() override;
    QString ClassName() const override { return QStringLiteral("TPlannedEventWorkForm"); }
    void FormCreate() override;

    int JobNo;
    bool PagePerArea, HideCropNames, ManagementGroups;
    QString JobCondition;
    std::unique_ptr<TAreaList> Areas;
    std::unique_ptr<TStringList> Groups;
    QSet<QString> PrintedItems;
    double TotalArea = 0;

    TQRChildBand *ChildBand5, *ChildBand3, *ChildBand4;
    TQRLabel *lblPlan, *lblStartDate, *lblAreas, *lblNotes, *lblMachines, *lblSection, *cellRate, *cellTotal;
    TQRMemo *memMachines, *memAreas, *memOperators;
    TQRShape *lineMachines, *lineAreas, *lineOperators;

protected:
    void QRStartReport() override;

private:
    QString Field(const QString &Name) const;
    void Heading();
    void AreasBeforePrint();
    bool DetailsBeforePrint();
};

namespace ChemSprayWorkSheet {

// Previews the sheet modally; a job number of 0 or less shows nothing.
void PreviewPlannedEventWorkSheet(int JobNo, bool PagePerArea, bool HideCropNames, bool ManagementGroups);

} // namespace ChemSprayWorkSheet
