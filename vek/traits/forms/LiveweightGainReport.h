#pragma once
// "Daily Liveweight Gain Projection Report Options": the animal report selector with the report type, its target,
// the gain calculation's options and the order; Generate fills SA_DLWG and previews one of three listings.

#include "vek/reports/forms/StdListReport.h"
#include "vek/traits/LiveweightGain.h"
#include "vek/traits/forms/SARepSel.h"

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

class TfmSARep_DLWG : public TfmSARepSel {
    Q_OBJECT
public:
    explicit TfmSARep_DLWG(QWidget *Parent = nullptr);
    ~TfmSARep_DLWG() override;

    void FormCreate() override;
    void FormDestroy() override;
    void cbReportListChange() override;
    void btnGenerateReportClick() override;
    void cbxCalcDLWGClick();
    // The options as the window shows them.
    LiveweightGain::TOptions Options() const;

    QStackedWidget *nbTarget;
    QLineEdit *edTargetWeight, *edDefaultGain;
    QDateEdit *edTargetDate, *edCalcFrom, *edCalcTo;
    QLabel *lblTargetUnit, *lblDefaultUnit, *lblNote, *lblFrom, *lblTo;
    QCheckBox *cbxCalcDLWG;
    QRadioButton *rbAllRecords, *rbDateRange, *rbLastTwo, *rbSortVID, *rbSortGain, *rbSortValue;
    // The listing shown last (its title and rows), for checks.
    std::function<void(T_StdListingForm &)> OnPreview;

private:
    bool FDestroyed = false;
};

// The three listings of SA_DLWG: the common columns, then those of the type.
class TDLWGListing : public T_StdListingForm {
public:
    explicit TDLWGListing(int ReportType);
    int ReportType;
};

namespace LiveweightGainReport {
// Shows the window, starting from the animal register's show item of that tag (-1: none); True after OK.
bool ShowDLWGReport(int ShowTag);
// Builds the listing of the type on the SQL, titled, and previews it (or hands it to Check).
void PreviewDLWG(int ReportType, const QString &Title, const QString &SQL,
                 const std::function<void(T_StdListingForm &)> &Check = {});
} // namespace LiveweightGainReport
