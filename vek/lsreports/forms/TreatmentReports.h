#pragma once
// The treatments, supplementary feeding and shearing reports: the selector of the livestock reports menu's
// "&Treatments, Feeding and Operations Reports..." and its five listings, each line with the batches of its product
// when asked for.

#include "vek/lsreports/Treatments.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QHash>
#include <QString>

class QCheckBox;

// The columns, batch lines and totals the livestock record listings share.
class TTreatListing : public T_StdListingForm {
public:
    TTreatListing(const QString &Caption, Treatments::TListing Listing, Treatments::TMode Mode, bool Full,
                  bool ShowBatch);
    void FormCreate() override;

    Treatments::TListing Listing;
    Treatments::TMode Mode;
    bool Full, ShowBatch;
    TQRMemo *memBatchNo = nullptr, *memBatchPC = nullptr;

    struct TColumn {
        QString Key, Heading, Field, Mask;
        int Width = 60;
        bool Text = false;
    };

protected:
    // Lays the columns out over the page width; with the batch columns off their width goes to the text columns.
    void AddColumns(QList<TColumn> Columns);
    // A total under the column Key (or at Left when the key has no column).
    TQRExpr *AddSum(TQRCustomBand *Band, const QString &Key, const QString &Expression, const QString &Mask);
    // A footer's text of Field, from its group's last row.
    TQRLabel *AddFooterText(TQRCustomBand *Band, const QString &Name, const QString &Field, int Left, int Width);
    // A group on Expression whose header shows Caption and Field (the header prints only in the full style).
    void SetUpGroup(TQRGroup *Group, const QString &Expression, const QString &Caption, const QString &Field);
    QHash<QString, std::pair<int, int>> FColumns; // key: left, width
    QHash<QString, TQRLabel *> FHeadings;
    QHash<QString, TQRDBText *> FTexts;
    QList<std::pair<TQRLabel *, QString>> FFooterTexts;
    QHash<TQRGroup *, std::pair<TQRLabel *, TQRDBText *>> FGroupParts;
};

class TlsTreatsQrep : public TTreatListing {
public:
    TlsTreatsQrep(Treatments::TMode Mode, bool ByShearing, bool Full, bool ShowBatch);
    QString ClassName() const override { return QStringLiteral("TlsTreatsQrep"); }
    void FormCreate() override;
    bool ByShearing;
};

class TlsTreatsQrep1 : public TTreatListing {
public:
    TlsTreatsQrep1(bool Full, bool ShowBatch);
    QString ClassName() const override { return QStringLiteral("TlsTreatsQrep1"); }
    void FormCreate() override;
};

class TlsTreatsQrep2 : public TTreatListing {
public:
    TlsTreatsQrep2(bool Full, bool ShowBatch);
    QString ClassName() const override { return QStringLiteral("TlsTreatsQrep2"); }
    void FormCreate() override;
};

class TlsSuppFeeds : public TTreatListing {
public:
    TlsSuppFeeds(int PeriodDays, bool Full, bool ShowBatch);
    QString ClassName() const override { return QStringLiteral("TlsSuppFeeds"); }
    void FormCreate() override;
    int PeriodDays;
    TQRLabel *lblRatePerDay = nullptr, *lblRateUnit = nullptr;

private:
    double FQuantity = 0, FTally = 0;
};

class TlsSuppFeedsQrep : public TTreatListing {
public:
    TlsSuppFeedsQrep(bool Full, bool ShowBatch);
    QString ClassName() const override { return QStringLiteral("TlsSuppFeedsQrep"); }
    void FormCreate() override;
    TQRLabel *lblFeedName = nullptr, *lblAverage = nullptr;

private:
    double FQuantity = 0, FTally = 0;
};

class TlsTreatRepForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TlsTreatRepForm(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    int Entry() const;
    bool SelectEntry(int Entry);
    void SaveOptions() const;

    QGroupBox *grpFullOptions = nullptr;
    QCheckBox *cbxShowBatchNo = nullptr;

protected:
    void ArrangeSelectionControls() override;

private:
    void FillItems(int Entry);
};

namespace TreatmentReports {

inline const QString kShowBatchKey = QStringLiteral("Form.lsTreatRepForm.cbxShowBatchNo.Checked");

// Titles the listing, opens its statement filtered under the busy cursor and previews it.
void OpenAndPreview(T_StdListingForm &Form, const QString &Title, const QString &SQL);

void RunMobTreatmentsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch,
                            Treatments::TMode Mode, bool GroupByShearing);
void RunActivityTreatmentsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch);
void RunPaddockTreatmentsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch);
void RunFeedsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch, int PeriodDays);
void RunPaddockFeedsReport(const QString &PeriodText, const QString &SQL, bool Full, bool ShowBatch);
void ShowLivestockTreatmentReports();

} // namespace TreatmentReports
