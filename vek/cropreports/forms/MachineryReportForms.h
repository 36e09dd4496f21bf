#pragma once
// The machinery operations reports: the selector "Working Methods Reports" of the paddock and the cropped-area
// menus (standard reports by paddock or crop, operation and machine, the operation reports with their job areas,
// and the listing of operations by crops within paddocks), and that listing. The listing's base serves the manual
// tasks by crops within paddocks too.

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/cropreports/MachineryReports.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QMap>
#include <QPair>
#include <QScopeGuard>
#include <QString>

#include <functional>
#include <vector>

// What the work records' listings share: their columns, their totals and their preparation.
namespace WorkListing {

struct TColumn {
    const char *Heading, *Field;
    int Width;
    const char *Mask; // numbers right-aligned; nullptr for text
};
// Each field's column: its left and width.
using TColumnPlaces = QMap<QString, QPair<int, int>>;
// Headings on the column header and a data text per column on the detail band, left to right.
TColumnPlaces LayColumns(T_StdListingForm &Form, const std::vector<TColumn> &Columns, bool WrapHeadings);

// A footer's or the summary's totals: the sums of the fields in their columns, the costs summed (printing
// nothing) for the cost per area, and the label of the cost per area in the "CostPerHa" column.
struct TTotals {
    TQRExpr *Costs = nullptr;
    TQRLabel *PerArea = nullptr;
};
TTotals AddTotals(TQRCustomBand *Band, const std::vector<TColumn> &Columns, const TColumnPlaces &Places,
                  const QStringList &SumFields, bool Reset);

// The title with the suffix (unless "9999") and, in summary, " (Summary)" after Cull; the SQL, filtered; opens it.
void Prepare(T_StdListingForm &Form, const QString &Suffix, const QString &SQL, bool Full, const std::function<void()> &Cull);

} // namespace WorkListing

// A listing grouped by paddock, by crop within it and by one more field (operation or task), with a line per record
// and the group's sums and cost per area in each footer and the summary.
class TCropsInPaddocksListing : public T_StdListingForm {
public:
    using TColumn = WorkListing::TColumn;
    TCropsInPaddocksListing(const QString &Caption, const QString &InnerField, std::vector<TColumn> Columns,
                            QStringList SumFields);
    void FormCreate() override;

    // Summary style: the headings named (and the detail's inner group header) go.
    void CullTitles(const QStringList &Headings);
    // Title suffix (unless "9999"), SQL, full or summary (culling SummaryHidden); opens the query.
    void Prepare(const QString &Suffix, const QString &SQL, bool Full);
    QStringList SummaryHidden;

    TQRGroup *InnerGroup = nullptr;
    TQRBand *InnerFooter = nullptr;
    TQRLabel *lblPdkHead = nullptr, *lblCropHead = nullptr, *lblInnerHead = nullptr;
    QMap<TQRCustomBand *, TQRLabel *> CostPerAreaLabels;
    QMap<TQRCustomBand *, TQRExpr *> CostSums;

protected:
    // The cost per area a footer or the summary prints for its sum of costs.
    virtual QString CostPerArea(TQRCustomBand *Band, double Costs) = 0;
    // The ending group's last row's value: the row its footers print on.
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

// The selectors of the work records' reports, of the paddock or the cropped-area menu: the kind of that menu, the
// budget's name while a budget report runs, and the area lists reloaded only when the kind changes.
class TWorkRecordsSelector : public T_ReportSelector {
    Q_OBJECT
public:
    TWorkRecordsSelector(bool CropMenu, QWidget *Parent);
    const bool CropMenu;

    void FormCreate() override;
    void FormShow() override;

protected:
    // The base's preparation, reloading the areas when asked or when the kind changed.
    void PrepareAreas(bool Reload, bool Second);
    // Step 3 lists paddocks (or crops) under its caption.
    void ShowAreasAs(bool Paddocks);
    // Entry, kind, budget, season or dates, as chosen.
    void ReadChoices(MachineryReports::TWorkRecordsInput &In);

private:
    int FAreaKind = -1; // the kind the area lists were filled for
};

class TWorkMethReps : public TWorkRecordsSelector {
    Q_OBJECT
public:
    TWorkMethReps(bool CropMenu, QWidget *Parent = nullptr);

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
};

namespace MachineryReportForms {

void ShowWorkMethodReports(bool CropMenu);
// Suffix "9999" leaves the title as it is; Full prints every record, otherwise the group lines only.
void ShowOpsByPdkCropReport(const QString &Suffix, const QString &SQL, bool Full);

// Makes a listing, prepares it (its Prepare(Suffix, SQL, Full)) under the busy cursor, previews and frees it.
template <class T> void PreviewListing(const QString &Suffix, const QString &SQL, bool Full)
{
    auto form = T_StdListingForm::Create<T>();
    {
        Global::BeginBusyCursor();
        const auto busy = qScopeGuard([] { Global::ResetBusyCursor(); });
        form->Prepare(Suffix, SQL, Full);
    }
    const auto close = qScopeGuard([&] {
        form->Qry->SetFiltered(false);
        form->Qry->Close();
    });
    form->QR.Preview();
}

} // namespace MachineryReportForms
