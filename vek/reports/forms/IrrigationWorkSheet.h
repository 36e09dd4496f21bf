#pragma once
// The worksheet of a planned irrigation job: per farm, the paddocks to water with their area, water source, hours,
// output and millimetres, then the job's machinery, manual tasks, operators and notes.

#include "vek/reports/forms/StdListReport.h"

#include <memory>

class TIrrigationWorkForm : public T_StdListingForm {
public:
    TIrrigationWorkForm();
    ~TIrrigationWorkForm() override;
    QString ClassName() const override { return QStringLiteral("TIrrigationWorkForm"); }

    std::unique_ptr<TovQuery> qryJobNotes, qryMachRecs, qryManuRecs, qryLabrNames;
    TQRChildBand *FarmChild, *ManualBand, *MachineryBand, *OperatorBand, *NotesBand;
    TQRLabel *lblPdk, *lblTotalOutput, *lblOutputPerHour, *lblGenerated, *lblJobDate;
    TQRLabel *lblManualTasks, *lblMachinery, *lblOperatorList, *lblNotes;

    // The job's main and detail queries opened.
    void Open(int JobNo, bool ByPaddock);

protected:
    void QRStartReport() override;
};

namespace IrrigationWorkSheet {

// Does nothing for a job number of 0 or less; by paddock starts a group per paddock.
void PreviewIrrigationWorkSheet(int JobNo, bool ByPaddock);

} // namespace IrrigationWorkSheet
