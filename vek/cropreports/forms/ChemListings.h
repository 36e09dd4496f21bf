#pragma once
// The chemical applications listings of the chemical applications selector: the applications grouped by farm and
// paddock with the paddock's crop and the cost per arable area, and the chemical types grouped by type or by
// paddock. Each runs over the selector's finished query, filtered by its choices, in a full and a summary form.

#include "vek/cropreports/ChemApplications.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

#include <memory>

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
    ChemApplications::TCropLabels FCropLabels;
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

// The spraying conditions: each application with its spray settings and one memo line per weather reading of its
// spray; by paddock or by chemical, on paddocks or on crops. No totals.
class TSprayingCondForm : public T_StdListingForm {
public:
    enum TKind { ByPaddock, ByChemical, CropByCrop, CropByChemical };
    explicit TSprayingCondForm(TKind Kind);
    ~TSprayingCondForm() override;
    QString ClassName() const override;
    // The weather memos of the row: one line per reading of its spray, in start-time order.
    void DetailsBeforePrint();

    std::unique_ptr<TovQuery> qryWeather;
    TQRMemo *memStartTime, *memStopTime, *memWindDir, *memWindStr, *memTemp, *memHumidity, *memDeltaT;

private:
    TKind FKind;
};

namespace ChemListings {

// The runners: the caption suffix ("9999" for none), the finished query and the full (detailed) form.
void PreviewChemicalsByPaddocks(const QString &Suffix, const QString &SQL, bool Full);
void PreviewChemicalTypesByType(const QString &Suffix, const QString &SQL, bool Full);
void PreviewChemicalTypesByPaddock(const QString &Suffix, const QString &SQL, bool Full);
void PreviewCropChemicalTypesByType(const QString &Suffix, const QString &SQL, bool Full);
void PreviewCropChemicalTypesByCrop(const QString &Suffix, const QString &SQL, bool Full);
// The spraying conditions (the caption suffix and the finished query).
void PreviewSprayConditionsByPaddock(const QString &Suffix, const QString &SQL);
void PreviewSprayConditionsByChemical(const QString &Suffix, const QString &SQL);
void PreviewCropSprayConditionsByCrop(const QString &Suffix, const QString &SQL);
void PreviewCropSprayConditionsByChemical(const QString &Suffix, const QString &SQL);
// The time texts of the readings: "d/m/yyyy h:nn am/pm", or with ByChemical "D/MM/YYYY HH:MM AM/PM".
QString ReadingTime(TDateTime Time, bool ByChemical);

} // namespace ChemListings
