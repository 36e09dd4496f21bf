#pragma once
// The chemical applications listings of the chemical applications selector: the applications grouped by farm and
// paddock with the paddock's crop and the cost per arable area, and the chemical types grouped by type or by
// paddock. Each runs over the selector's finished query, filtered by its choices, in a full and a summary form.

#include "vek/reports/forms/StdListReport.h"

#include <QString>

// The applications by farm and paddock.
class TChemsByPdksForm : public T_StdListingForm {
public:
    TChemsByPdksForm();
    QString ClassName() const override { return QStringLiteral("TChemsByPdksForm"); }
    // The summary form: only the subtotal lines.
    void CullTitles();
    // The season column is left out for a report of one season.
    void HideSeasonColumn();

    TQRLabel *lblArable, *lblCrop, *lblPdkTotalName, *lblPdkPerArea, *lblFarmTotalName, *lblFarmPerArea,
        *lblReportPerArea, *lblSeasonHead;
    TQRDBText *txtYear, *txtPdkArable;
    TQRExpr *sumPdkCost, *sumFarmCost, *sumReportCost;

protected:
    void QRStartReport() override;

private:
    void PdkGroupBeforePrint();
    void PdkFooterBeforePrint();
    void FooterBeforePrint();
    void SummaryBeforePrint();

    double FPdkArea = 0, FFarmArea = 0, FReportArea = 0;
};

// The chemical types, grouped by type (ByPaddock false) or by farm, paddock and type.
class TChemTypesRepForm : public T_StdListingForm {
public:
    explicit TChemTypesRepForm(bool ByPaddock);
    QString ClassName() const override
    {
        return FByPaddock ? QStringLiteral("TChemTypesRepForm1") : QStringLiteral("TChemTypesRepForm");
    }
    void CullTitles();

    TQRGroup *CTHead;
    TQRBand *CTFoot;
    TQRLabel *lblTypeName, *lblTypeFootName, *lblPdkFootName;

private:
    bool FByPaddock;
};

// The crop chemical types, grouped by type (ByCrop false) or by crop and type, with the treated area capped at
// the crop's area.
class TCChemTypesForm : public T_StdListingForm {
public:
    explicit TCChemTypesForm(bool ByCrop);
    QString ClassName() const override
    {
        return FByCrop ? QStringLiteral("TCChemTypesForm2") : QStringLiteral("TCChemTypesForm");
    }
    void CullTitles();

    TQRCustomBand *TypeHead;
    TQRLabel *lblTypeName, *lblGroupFootName;

private:
    bool FByCrop;
};

namespace ChemListings {

// The runners: the caption suffix ("9999" for none), the finished query and the full (detailed) form.
void PreviewChemicalsByPaddocks(const QString &Suffix, const QString &SQL, bool Full);
void PreviewChemicalTypesByType(const QString &Suffix, const QString &SQL, bool Full);
void PreviewChemicalTypesByPaddock(const QString &Suffix, const QString &SQL, bool Full);
void PreviewCropChemicalTypesByType(const QString &Suffix, const QString &SQL, bool Full);
void PreviewCropChemicalTypesByCrop(const QString &Suffix, const QString &SQL, bool Full);

} // namespace ChemListings
