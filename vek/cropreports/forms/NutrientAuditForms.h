#pragma once
// The nutrient audit: its option form "Nutrient Audit Report " (nutrients, seasons or two dates, paddocks) and the
// landscape listing of the kilograms applied and removed per farm, paddock and season, one column per chosen
// nutrient, with a balance per season and per paddock.

#include "vek/cropreports/ChemApplications.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QStringList>

class QLabel;

class TNutrientAuditRepForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TNutrientAuditRepForm(QWidget *Parent = nullptr);
    QLabel *lblReportName = nullptr;

    void FormCreate() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Refill) override;
};

class TNA_RepForm : public T_StdListingForm {
public:
    TNA_RepForm();
    QString ClassName() const override { return QStringLiteral("TNA_RepForm"); }
    void FormCreate() override;

    TQRGroup *QRGroup1;
    TQRBand *YearFooter;
    TQRLabel *lblCrop, *lblPageNote;
    // The chosen nutrients' names; the dates-mode flag.
    QStringList Nutrients;
    bool DatesMode = false;

    void PdkGroupBeforePrint();
    bool QryFilterRecord(TDataSet *DataSet) const;

private:
    ChemApplications::TCropLabels FCropLabels;
};

namespace NutrientAuditForms {

// The story of the option form.
QString Story();
// Creates the option form, shows it modally and frees it.
void ShowNutrientAuditReport();
// Runs the listing: the caption suffix ("9999" for none), the query, the sort fields and the chosen nutrients.
void PreviewNutrientAudit(const QString &Suffix, const QString &SQL, const QString &SortFields,
                          const QStringList &Nutrients);

} // namespace NutrientAuditForms
