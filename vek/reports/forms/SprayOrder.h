#pragma once
// The spraying order of a planned or recommended spray job, for the contractor: the client's contact details, the
// areas to spray, each chemical's rate, amount per 100 units of water, per tank and in total purchase units, the
// comments from the job's spray settings and notes, and in the long form a checklist of notifications and issues.

#include "vek/reports/forms/StdListReport.h"

#include <QMap>

#include <memory>

class TSprayOrderForm : public T_StdListingForm {
public:
    TSprayOrderForm();
    ~TSprayOrderForm() override;
    QString ClassName() const override { return QStringLiteral("TSprayOrderForm"); }

    // Opens the job's chemical lines and areas; false when either is empty.
    bool Open(int JobNo, bool WithChecklist);

    std::unique_ptr<TovQuery> qryAreas, qryDefaults;
    TQRChildBand *AreasChild, *HeadingsChild;
    TQRLabel *lblTitle, *lblOrderNo, *lblContact, *lblAddress1, *lblAddress2, *lblPhone, *lblFax, *lblMobile,
        *lblEmail, *lblSprayDate, *lblRadio, *lblFaxTo, *lblFaxNumber, *lblTime, *lblUnitsPer100, *lblCFHead,
        *lblCostHead, *lblAreasCaption;
    TQRMemo *mmFarmPdk, *mmCrop, *mmArea, *mmContacts, *mmOtherInstructions, *mmComments, *mmSummaryInstructions;
    // The "X" of each flag of the defaults, by the flag's field name.
    QMap<QString, TQRLabel *> Boxes;
    TQRLabel *lblPer100, *lblPerTank, *lblCF, *lblArea, *lblTotal, *lblCost;

protected:
    void QRStartReport() override;

private:
    void JobHeader();
    void ChemicalLine();
    double WaterRate = 0, TankVolume = 0, TotalArea = 0;
    QString CommentsText;
    int LastJob = -1;
    bool CostsShown = false;
};

namespace SprayOrder {

// Paddock is not used. With no chemical line or no area the "No Chemical records were found for this report" note.
void PreviewSprayOrder(int JobNo, int PdkID, bool WithChecklist);

} // namespace SprayOrder
