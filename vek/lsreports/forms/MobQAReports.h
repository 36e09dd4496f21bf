#pragma once
// The mob quality-assurance reports: treatments of the chosen mobs between two dates with their withholding
// periods, export slaughter intervals or hormone growth promotant status, the administrators of each treatment.

#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TWithholdRepForm1 : public T_StdListingForm {
public:
    TWithholdRepForm1();
    QString ClassName() const override { return QStringLiteral("TWithholdRepForm1"); }
    void FormCreate() override;
    bool FilterRecord(TDataSet *DataSet);

    TQRLabel *lblPeriod = nullptr, *lblSafeDate = nullptr;
    TQRDBText *txtPeriod = nullptr, *txtSafeDate = nullptr;
    TQRMemo *memAdministrators = nullptr;
};

class TMobHistoryRepsForm3 : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TMobHistoryRepsForm3(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
};

namespace MobQAReports {

// Kind 0 withholding, 1 E.S.I., 2 HGP.
void RunMobQAReport(int Kind, const QString &SQL, const QString &TitleSuffix);
// The statement of a kind over the treatment rows, sorted and limited to the period.
QString MobQASQL(int Kind, TDateTime From, TDateTime To);
void ShowMobQAReports();

} // namespace MobQAReports
