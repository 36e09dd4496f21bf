#pragma once
// The withholding, re-entry and batch use reports: three option dialogs opened from the quality-assurance and
// data-entry menus, and the four listings they preview (withholding periods of livestock treatments, feeds and
// chemicals; the detailed chemical withholding periods; the horticulture edition's pre-harvest intervals; the
// restricted entry intervals). Batch use runs the standard reports "qrep_BatchUsageByChem" and
// "qrep_BatchUsageByLS".

#include "vek/base/widgets/KeyForms.h"
#include "vek/cropreports/WithholdingReports.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QGroupBox;
class TDatePanel;

// ---- Listings

// The rows of the withholding listings carry the effective period and the safe date as calculated fields.
class TWithholdListing : public T_StdListingForm {
public:
    explicit TWithholdListing(const QString &Caption);
    WithholdingReports::TWHPLookup qryWHPLookup;
    bool ByDate = false;
    // Both calculated fields of the current row.
    void QryCalcFields(TDataSet *DataSet);
    // Whether the row is listed (ByDate: it has a period; otherwise it is still within it today).
    virtual bool QryFilterRecord(TDataSet *DataSet);
};

class TWithholdRepForm : public TWithholdListing {
public:
    TWithholdRepForm();
    QString ClassName() const override { return QStringLiteral("TWithholdRepForm"); }
};

class TChemWithholdRepForm : public TWithholdListing {
public:
    TChemWithholdRepForm();
    QString ClassName() const override { return QStringLiteral("TChemWithholdRepForm"); }
    // A further target or operator of the application just printed shows only what differs.
    void DetailsBeforePrint(TQRCustomBand *Band, bool &PrintBand);
    void DetailsAfterPrint(TQRCustomBand *Band, bool BandPrinted);
    void QRStartReport() override;

private:
    int FLastPdkID = -1, FLastConID = -1, FLastJobNo = -1;
    QString FLastLabrName;
    bool FHasLast = false;
};

class TChemWithholdRepHortAllForm : public TWithholdListing {
public:
    TChemWithholdRepHortAllForm();
    QString ClassName() const override { return QStringLiteral("TChemWithholdRepHortAllForm"); }
    bool QryFilterRecord(TDataSet *DataSet) override;
    void DetailsBeforePrint(TQRCustomBand *Band, bool &PrintBand);

private:
    TQRLabel *lblRate;
};

class TREIRepForm : public T_StdListingForm {
public:
    TREIRepForm();
    QString ClassName() const override { return QStringLiteral("TREIRepForm"); }
    bool IncludePlans = false;
    TQRLabel *lblPlanned, *lblPlannedHead = nullptr, *lblExpiry;
    void DetailsBeforePrint(TQRCustomBand *Band, bool &PrintBand);
};

// ---- Option dialogs

// What the three dialogs share: the title panel, the enterprise panel, the date panel, Generate and Close.
class TWithholdDialogBase : public T_KeyDlgForm {
    Q_OBJECT
public:
    TWithholdDialogBase(const QString &SettingName, QWidget *Parent = nullptr);
    ~TWithholdDialogBase() override;

    QLabel *pnlTitle;
    QFrame *pnlRegions;
    QPushButton *btnSelectFarm;
    QCheckBox *chkClientGrouping;
    TDatePanel *DatePanel1;
    QPushButton *btDoIt;

    // The date panel and its controls follow the "between two dates" choice.
    void EnableDates(bool Enabled);
    // Generate: the business-unit grouping, then the dialog's report.
    void btDoItClick();

protected:
    // The enterprise panel; the dialog shrinks by its height without it.
    void SetupControls();
    virtual void Generate() = 0;
    void resizeEvent(QResizeEvent *Event) override;
    class QVBoxLayout *FBody;

private:
    QString FSettingName;
    QWidget *FContent;
};

class TREP_WithholdForm : public TWithholdDialogBase {
    Q_OBJECT
public:
    explicit TREP_WithholdForm(QWidget *Parent = nullptr);
    QRadioButton *rbAll, *rbDate;
    void rbAllClick();

protected:
    void Generate() override;
};

class TREP_ChemWithholdForm : public TWithholdDialogBase {
    Q_OBJECT
public:
    TREP_ChemWithholdForm(const QString &Mode, QWidget *Parent = nullptr);
    QString Mode;
    QRadioButton *rbAll, *rbDate;
    QCheckBox *cbxIncludePlans;
    void rbAllClick();

protected:
    void Generate() override;
};

class TBatchUseForm : public TWithholdDialogBase {
    Q_OBJECT
public:
    TBatchUseForm(bool Chemicals, QWidget *Parent = nullptr);
    bool Chemicals;
    QGroupBox *RepStyle;
    QRadioButton *rbBetween, *rbAllRecords;
    void RepStyleClick();

protected:
    void Generate() override;
};

namespace WithholdingForms {

void ShowWithholdingPeriodReports();
// Mode "WHP" or "REI".
void ShowChemicalWithholdingReports(const QString &Mode);
void ShowBatchNumberUsageReports(bool Chemicals);

void PreviewWithholdingPeriodsReport(bool ByDate, TDateTime ToDate, TDateTime FromDate);
void PreviewChemicalWithholdingReport(bool ByDate, TDateTime ToDate, TDateTime FromDate);
void PreviewRestrictedEntryReport(bool ByDate, bool IncludePlans, TDateTime ToDate, TDateTime FromDate);
void PreviewPreHarvestIntervalReport();

// The note of a listing without rows.
extern const QString NoRecordsText;

} // namespace WithholdingForms
