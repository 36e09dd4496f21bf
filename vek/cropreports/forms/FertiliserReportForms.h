#pragma once
// The fertiliser reports' selector "Fertiliser Reports", by paddocks or by crops: the applications as standard
// reports grouped by area or by product, and the nutrients applied (all fertilisers or special blends only) as
// listings with one column per chosen nutrient.

#include "vek/cropreports/ChemApplications.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QStringList>

class TREP_Fertilisers : public T_ReportSelector {
    Q_OBJECT
public:
    TREP_Fertilisers(bool ByCrops, QWidget *Parent = nullptr);
    bool ByCrops = false;

    // The texts of the form's hidden list by index.
    static QString TextOf(int Index);

    void FormCreate() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Refill) override;
};

// The nutrients per paddock: applications per paddock-season spread over its arable area.
class T_StdXTListingForm1 : public T_StdListingForm {
public:
    T_StdXTListingForm1();
    QString ClassName() const override { return QStringLiteral("T_StdXTListingForm1"); }
    QString Suffix = QStringLiteral("9999");
    TQRLabel *lblCrop = nullptr, *lblArableArea = nullptr;
    TQRDBText *txtSeason = nullptr;
    TQRLabel *lblSeason = nullptr;

    bool QryFilterRecord(TDataSet *DataSet) const;
    void PdkGroupBeforePrint();

private:
    ChemApplications::TCropLabels FCropLabels;
};

// The nutrients per crop: applications per crop row spread over the cropped area.
class T_StdXTListingForm2 : public T_StdListingForm {
public:
    T_StdXTListingForm2();
    QString ClassName() const override { return QStringLiteral("T_StdXTListingForm2"); }
    bool QryFilterRecord(TDataSet *DataSet) const;
};

namespace FertiliserReportForms {

// Creates the selector, shows it modally and frees it.
void ShowFertiliserReports(bool ByCrops);
// Build, preview and free the nutrient listings. Nutrients are the chosen nutrients' names.
void PreviewPaddockNutrientsReport(const QString &Suffix, const QString &SQL, bool Full, bool SpecialBlends,
                                   const QStringList &Nutrients);
void PreviewCropNutrientsReport(const QString &Suffix, const QString &SQL, bool Full, bool SpecialBlends,
                                const QStringList &Nutrients);

} // namespace FertiliserReportForms
