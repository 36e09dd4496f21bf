#pragma once
// The livestock gross margins: the selector of the main menu's "Livestock Gross Margin Reports..." and "Combined
// Livestock & Cropping Report..." and its listings: each mob's income and expenses; the livestock net spread over
// the paddocks by their livestock-unit grazing days (all paddocks, chosen mobs on chosen paddocks, and beside each
// paddock's own cropping net).

#include "vek/lsreports/GrossMargins.h"
#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QSet>
#include <QString>

class QTreeWidget;

// The period, the style and the chosen mobs of a gross margin listing.
struct TGrossMarginRun {
    bool Full = true;
    TDateTime From = 0, To = 0;
    QSet<int> Mobs;
};

// Each chosen mob's income and expenses, by category and mob.
class TMobIncExp : public T_StdListingForm {
public:
    TMobIncExp();
    QString ClassName() const override { return QStringLiteral("TMobIncExp"); }
    void FormCreate() override;
    void Arrange(const TGrossMarginRun &Run);
    TGrossMarginRun Run;
    TQRLabel *lblActivity = nullptr, *lblNet = nullptr;
    // [0] mob footer, [1] category footer, [2] summary.
    TQRLabel *lblIncome[3] = {}, *lblExpense[3] = {}, *lblGroupNet[3] = {};

protected:
    void QRStartReport() override;

private:
    double FIncome[3] = {}, FExpense[3] = {};
};

// The paddock listings' shared state: the period's livestock net per livestock-unit grazing day and the paddock's,
// farm's and report's grazing days and areas.
class TPaddockMarginForm : public T_StdListingForm {
public:
    explicit TPaddockMarginForm(const QString &Caption);
    void FormCreate() override;
    virtual void Arrange(const TGrossMarginRun &Run);
    TGrossMarginRun Run;
    // Which rows pass the record filter: every row before the grazing pass is set.
    std::function<bool(TDataSet *)> Accept;
    double LivestockNet = 0, NetPerLUDay = 0, PaddockLUDays = 0, FarmLUDays = 0, ReportLUDays = 0, FarmArea = 0,
           ReportArea = 0, PaddockArea = 0;
    QString PaddockName;
    TQRLabel *lblPdk = nullptr, *lblArea = nullptr, *lblNetIncome = nullptr, *lblNetPerHa = nullptr,
             *lblFarmArea = nullptr, *lblFarmNet = nullptr, *lblFarmNetPerHa = nullptr, *lblDetailDays = nullptr;

protected:
    void QRStartReport() override;
    // Column of the listing's own figures, between the area and the nets.
    TQRLabel *AddHeading(const QString &Name, const QString &Caption, int Left, int Width);
};

// The livestock net of the period spread over the chosen paddocks.
class TPdkIncExp : public TPaddockMarginForm {
public:
    TPdkIncExp();
    QString ClassName() const override { return QStringLiteral("TPdkIncExp"); }
    void FormCreate() override;
};

// The net of the chosen mobs spread over the chosen paddocks they grazed.
class TPdkIncExp1 : public TPaddockMarginForm {
public:
    TPdkIncExp1();
    QString ClassName() const override { return QStringLiteral("TPdkIncExp1"); }
    void FormCreate() override;
    TQRLabel *lblDays = nullptr, *lblFarmDays = nullptr, *lblRepArea = nullptr, *lblRepDays = nullptr,
             *lblRepNet = nullptr, *lblRepNetPerHa = nullptr;

private:
    void Totals(TQRLabel *Area, TQRLabel *Days, TQRLabel *Net, TQRLabel *PerHa, double GroupArea, double GroupDays);
};

// The livestock share beside each paddock's own cropping net.
class TPdkIncExp2 : public TPaddockMarginForm {
public:
    TPdkIncExp2();
    QString ClassName() const override { return QStringLiteral("TPdkIncExp2"); }
    void FormCreate() override;
    double PaddockOtherNet = 0, FarmOtherNet = 0, ReportOtherNet = 0;
    // [0] paddock footer, [1] farm footer, [2] summary.
    TQRLabel *lblOther[3] = {}, *lblDays[3] = {}, *lblLivestock[3] = {}, *lblPerHa[3] = {}, *lblAreas[3] = {};

protected:
    void QRStartReport() override;
};

class TLSGrossMarginForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TLSGrossMarginForm(bool Combined, QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    // The chosen mobs: every one when none is chosen.
    QSet<int> ChosenMobs() const;
    // Select all (0), de-select all (1) or invert (2) the mobs of the outline and the list together.
    void ChangeMobs(int Tag);

    bool Combined = false;
    QGroupBox *grpMobs = nullptr;
    QTreeWidget *tvMobs = nullptr;
    QListWidget *lbMobs = nullptr;
    QCheckBox *cbMobsAsList = nullptr;

protected:
    void ArrangeSelectionControls() override;

private:
    void CopyOutlineToList();
    void CopyListToOutline();
};

namespace GrossMarginReports {

void RunMobIncomeExpenseReport(bool Full, const QSet<int> &Mobs, TDateTime From, TDateTime To);
void RunPaddockLivestockNetIncomeReport(bool Full, bool AllocateAll, TDateTime From, TDateTime To);
void RunMobPaddockNetIncomeReport(bool Full, const QSet<int> &Mobs, TDateTime From, TDateTime To);
void RunCombinedPaddockNetIncomeReport(bool Full, TDateTime From, TDateTime To);
void ShowLivestockGrossMarginReports();
void ShowCombinedLivestockCroppingReport();

} // namespace GrossMarginReports
