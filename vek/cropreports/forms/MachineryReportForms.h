#pragma once
// The machinery operations reports: the selector "Working Methods Reports" of the paddock and the cropped-area
// menus (standard reports by paddock or crop, operation and machine, the operation reports with their job areas,
// and the listing of operations by crops within paddocks), and that listing. The listing's base serves the manual
// tasks by crops within paddocks too.

#include "vek/cropreports/MachineryReports.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QMap>
#include <QString>

#include <vector>

// A listing grouped by paddock, by crop within it and by one more field (operation or task), with a line per record
// and the group's sums and cost per area in each footer and the summary.
class TCropsInPaddocksListing : public T_StdListingForm {
public:
    struct TColumn {
        const char *Heading, *Field;
        int Width;
        const char *Mask; // numbers right-aligned; nullptr for text
    };
    TCropsInPaddocksListing(const QString &Caption, const QString &InnerField, std::vector<TColumn> Columns,
                            QStringList SumFields);
    void FormCreate() override;
    // A bold right-aligned "Sum(Field)" total.
    static TQRExpr *SumExpr(TQRCustomBand *Band, const QString &Field, int Left, int Width, const QString &Mask,
                            bool Reset);

    // Summary style: the headings named (and the detail's inner group header) go.
    void CullTitles(const QStringList &Headings);
    // Title suffix (unless "9999"), SQL, full or summary; opens the query.
    void Prepare(const QString &Suffix, const QString &SQL, bool Full);

    TQRGroup *InnerGroup = nullptr;
    TQRBand *InnerFooter = nullptr;
    TQRLabel *lblPdkHead = nullptr, *lblCropHead = nullptr, *lblInnerHead = nullptr;
    QMap<TQRCustomBand *, TQRLabel *> CostPerAreaLabels;
    QMap<TQRCustomBand *, TQRExpr *> CostSums;

protected:
    // The cost per area a footer or the summary prints for its sum of costs.
    virtual QString CostPerArea(TQRCustomBand *Band, double Costs) = 0;
    // The ending group's last row's value (footers print once the next group's first row is current).
    double EndingValue(const QString &Field) const;

private:
    QString FInnerField;
    std::vector<TColumn> FColumns;
    QStringList FSumFields;
    QString FPdkName, FVariety, FInner;
    QMap<TQRCustomBand *, TQRLabel *> FNameLabels;
};

class TOpsByPdkForm2 : public TCropsInPaddocksListing {
public:
    TOpsByPdkForm2();
    QString ClassName() const override { return QStringLiteral("TOpsByPdkForm2"); }

protected:
    QString CostPerArea(TQRCustomBand *Band, double Costs) override;
};

class TWorkMethReps : public T_ReportSelector {
    Q_OBJECT
public:
    TWorkMethReps(bool CropMenu, QWidget *Parent = nullptr);
    bool CropMenu = false;

    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void PrepareSelections(bool Reload, bool Second) override;

    // The job-area hooks of the operation reports: the report's start, and each printed field and label.
    void InitJobAreaLabels(TQuickRep *Report, bool &PrintReport);
    void JobAreaPrintHook(TQRPrintable *Sender, QString &Value);

    bool ListHoldsOperations = false;
    MachineryReports::TJobAreaTally JobAreas;

private:
    bool FItemsFilled = false;
    int FAreaKind = -1; // the kind the area lists were filled for
};

namespace MachineryReportForms {

void ShowWorkMethodReports(bool CropMenu);
// Suffix "9999" leaves the title as it is; Full prints every record, otherwise the group lines only.
void ShowOpsByPdkCropReport(const QString &Suffix, const QString &SQL, bool Full);

} // namespace MachineryReportForms
