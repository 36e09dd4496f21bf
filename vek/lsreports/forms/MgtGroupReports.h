#pragma once
// The management group summary: the main menu's "Management Group Reports..." selector (season, activities,
// groups, style and options) and its listing, which prints the summary's walk line by line through its bands.

#include "vek/lsreports/MgtGroupSummary.h"
#include "vek/reports/forms/StdListReport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

class TMgtGrpSummaryRep : public T_StdListingForm {
public:
    TMgtGrpSummaryRep();
    QString ClassName() const override { return QStringLiteral("TMgtGrpSummaryRep"); }
    void SetOptions(const MgtGroupSummary::TOptions &Options, const QString &Season);
    QList<MgtGroupSummary::TReportLine> Lines;

    TQRBand *grpGroup, *grpOp, *grpType, *info, *TypeFooter, *OpFooter, *GroupFooter;
    TQRLabel *lblGroupName, *lblSeason, *lblGroupArea, *lblOperation, *lblType;
    TQRLabel *lblUnitCostHead, *lblCostPerHaHead, *lblTotalHead, *lblIncomeHead;
    TQRLabel *txtDate, *txtArea, *txtItem, *txtRate, *txtUnitCost, *txtCostPerHa, *txtTotal, *txtIncome;
    // Type, operation and group footers: name, cost per hectare, total cost, total income; the group's net.
    TQRLabel *lblFooterName[3], *lblFooterCostPerHa[3], *lblFooterTotal[3], *lblFooterIncome[3], *lblGroupNetPerHa;

private:
    MgtGroupSummary::TOptions FOptions;
    void WriteBands();
};

class TREP_ManagementGroups : public QDialog {
    Q_OBJECT
public:
    explicit TREP_ManagementGroups(QWidget *Parent = nullptr);
    // Fills the seasons; false when no season has management groups.
    bool Fill();
    void SeasonChange();
    void GenerateClick();

    QComboBox *cbReportList, *cbSeason;
    QLabel *ReportTitle, *TheStory;
    QListWidget *lbActivities, *lbGroups;
    QRadioButton *rbFull, *rbSummary;
    QCheckBox *cbxSplit, *cbxHideFinancials;
    QPushButton *btDoIt, *btCancel;
};

namespace MgtGroupReports {

void ShowManagementGroupReports();
void ShowManagementGroupSummary(bool HideFinancials, bool SummaryOnly, bool SplitByType, const QStringList &Activities,
                                const QStringList &Groups, const QString &Season);

} // namespace MgtGroupReports
