#pragma once
// The agistment, transfer and produce reports: the selector of the livestock reports menu's "Agisted and
// Transferred Mobs Reports..." with its two listings (the agisted mobs in and out or away and return, by other party
// and category, with each line's rate, total and the expected income; the transferred mobs by direction and
// category), and the produce selector, whose two entries run standard reports.

#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

// The agisted mobs: other party, then category; per line its rate per head, its total and, in and out, what it adds
// to the category's expected income as at the report's date.
class TAgistRepForm : public T_StdListingForm {
public:
    TAgistRepForm();
    QString ClassName() const override { return QStringLiteral("TAgistRepForm"); }
    void FormCreate() override;
    // Set before the report runs.
    void SetAwayReturn(bool AwayReturn);
    TDateTime AsAt = 0;

    TQRLabel *lblNumberHead = nullptr, *lblMiscHead = nullptr, *lblRateHead = nullptr, *lblTotalHead = nullptr;
    TQRLabel *txtDays = nullptr, *txtMisc = nullptr, *txtRate = nullptr, *txtTotal = nullptr;
    // The footers of the category, the other party and the report: tally, misc, total, current tally, expected
    // income with its caption.
    struct TFooter {
        TQRLabel *Tally = nullptr, *Misc = nullptr, *Total = nullptr, *Current = nullptr, *ExpectedCaption = nullptr,
                 *Expected = nullptr;
    };
    TFooter Footers[3];

protected:
    void QRStartReport() override;

private:
    struct TSums {
        double Tally = 0, Misc = 0, Total = 0, Current = 0, Expected = 0;
    };
    bool FAwayReturn = false;
    TSums FSums[3];
    int FLastMob = 0;
    void PrintFooter(int Level);
};

// The transferred mobs: direction, then category (with the business units outermost when grouped so).
class TTransfersRepForm : public T_StdListingForm {
public:
    TTransfersRepForm();
    QString ClassName() const override { return QStringLiteral("TTransfersRepForm"); }
    void FormCreate() override;
    // The business units outermost, each with its total.
    void GroupByBusinessUnits();
    TQRLabel *txtOtherParty = nullptr, *sumCategory = nullptr, *sumDirection = nullptr, *sumBusinessUnit = nullptr,
             *sumReport = nullptr;

protected:
    void QRStartReport() override;

private:
    double FSums[4] = {};
};

class TMobHistoryRepsForm1 : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TMobHistoryRepsForm1(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
};

class TLSProduceRepsForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TLSProduceRepsForm(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
};

namespace AgistmentReports {

void RunAgistmentReport(const QString &TitleSuffix, const QString &SQL, bool AwayReturn, TDateTime AsAtDate);
void RunTransfersReport(const QString &TitleSuffix, const QString &SQL, TDateTime Date);
void ShowAgistmentAndTransferReports();
void ShowLivestockProduceReports();

} // namespace AgistmentReports
