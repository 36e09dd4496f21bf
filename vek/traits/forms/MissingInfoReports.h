#pragma once
// "Individual Animals with Missing Information": the animal report selector with the animal details to check,
// and its two listings of what the chosen animals lack, per animal or per detail.

#include "vek/reports/forms/StdListReport.h"
#include "vek/traits/MissingInformation.h"
#include "vek/traits/forms/SARepSel.h"

class QListWidget;
class QRadioButton;

class TfmMissingTraitsSelect : public TfmSARepSel {
    Q_OBJECT
public:
    explicit TfmMissingTraitsSelect(QWidget *Parent = nullptr);

    void FormCreate() override;
    void cbReportListChange() override;
    void btnGenerateReportClick() override;
    // The selected details, in the list's order.
    QList<MissingInformation::TDetail> ChosenDetails() const;

    QListWidget *lbxFixedInfo;
    QPushButton *btnFixedSelectAll, *btnFixedSelNone, *btnFixedInvert;
    QRadioButton *rbGroupByVisualID, *rbGroupByTraitName;
    QList<MissingInformation::TDetail> Offered;
};

// Per animal: the animals lacking at least one chosen detail, each with the captions it lacks.
class TfmMissingByAnimalReport : public T_StdListingForm {
public:
    TfmMissingByAnimalReport();
    QList<MissingInformation::TDetail> Chosen;
    TQRMemo *memMissing;
};

// Per detail, from the last chosen to the first: a header for each detail some animal lacks, then those animals.
class TfmMissingByDetailReport : public T_StdListingForm {
public:
    TfmMissingByDetailReport();
    QString SQL;
    QList<MissingInformation::TDetail> Chosen;
    TQRBand *DetailHeader, *ListBand;
    TQRLabel *lblDetail, *lblVisualID, *lblElectronicID, *lblMobCode;
};

namespace MissingInfoReports {
// The window for the register's show item of that tag (-1: none), no detail selected at the start.
void ShowMissingInformationReports(int ShowTag);
void ShowMissingByAnimalReport(const QString &SQL, const QList<MissingInformation::TDetail> &Details);
void ShowMissingByDetailReport(const QString &SQL, const QList<MissingInformation::TDetail> &Details);
} // namespace MissingInfoReports
