#pragma once
// The paddock statistics and status reports' option form (its own paddock tree and list, the report list, an
// as-at date and a year) and the statistics listings: areas, area percentages, soil types, locations, water
// systems and paddock values.

#include "vek/cropreports/PaddockStatistics.h"
#include "vek/reports/forms/StdListReport.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class TMultiOutline;
class TSelectorRadioGroup;
class TwwDBDateEdit;

class TREP_Paddocks : public QDialog {
    Q_OBJECT
public:
    explicit TREP_Paddocks(bool StatusMode, QWidget *Parent = nullptr);
    ~TREP_Paddocks() override;

    const bool StatusMode;
    bool SettingUp = true;
    QPushButton *btnSelectAll, *btnDeselectAll, *btnInvert, *btDoIt, *btClose, *btHelp;
    QStackedWidget *NoteBook;
    TMultiOutline *PdksMO;
    QListWidget *AvailablePdks;
    QCheckBox *ListOrMO, *cbxCurrent, *cbxNonCurrent, *chkGroupByManagement;
    QComboBox *cbReportList;
    QLabel *lblAsAt, *TheStory, *ReportTitle;
    TwwDBDateEdit *edtAsAtDate;
    QSpinBox *edtYear;
    QGroupBox *GroupBox2;
    TSelectorRadioGroup *FullOrSummary;

    void ChangeStateClick(int Tag);
    void SetAll(bool Selected);
    void InvertAll();
    // Hands the selection of the page showing to the other page.
    void BuildSelectionList();
    void ListOrMOClick();
    void RefillPaddockLists();
    void cbReportListChange();
    void StatusReportListChange();
    void btDoItClick();
    void GenerateStatusReport();
    // The selected list paddocks, or every listed one when none is selected.
    PaddockStatistics::TChosenPaddocks ChosenPaddocks() const;
    PaddockStatistics::TStatisticsEntry StatisticsEntry() const;
    PaddockStatistics::TStatusEntry StatusEntry() const;

private:
    QList<PaddockStatistics::TStatusEntry> FStatusEntries;
};

// The listing every statistics report is printed by: grouped by farm, the chosen paddocks' rows only.
class TPaddockStatsListing : public T_StdListingForm {
public:
    explicit TPaddockStatsListing(const QString &Caption);
    QString ClassName() const override { return FClassName; }
    QString FClassName = QStringLiteral("Tqrep_padkareas");
    // The chosen paddocks the rows are matched by.
    PaddockStatistics::TChosenPaddocks Chosen;
    // A column: its heading and its detail text or expression.
    TQRPrintable *AddColumn(const QString &Heading, const QString &FieldOrExpression, const QString &Mask, int Left,
                            int Width, bool Expression = false);
    // A total on a footer band.
    TQRExpr *AddTotal(TQRCustomBand *Band, const QString &Expression, const QString &Mask, int Left, int Width);
    // Opens the rows and previews; the query is closed in every case.
    void Run(const QString &SQL, bool SafeOpen);
};

namespace PaddockStatsReports {

void ShowPaddockStatisticsReportsSelection();
void ShowPaddockStatusReportsSelection();

// The chosen paddocks of the report being produced (empty outside a report).
const PaddockStatistics::TChosenPaddocks &ChosenPaddocks();
// Makes the listing's query pass only the chosen paddocks' rows.
void FilterByChosenPaddocks(TovQuery *Qry);

void ShowPaddockAreasReport(const QString &SQL, bool Full);
void ShowPaddockAreaPercentagesReport(const QString &SQL, bool Full);
void ShowPaddockSoilTypesReport(const QString &SQL);
void ShowPaddockLocationsReport(const QString &SQL);
void ShowPaddockWaterReport(const QString &SQL);
void ShowPaddockValuesReport(const QString &SQL, bool Full);
// Rewrites every tagged expression of the band into a percentage of the size.
void SetAreaPercentageExpressions(TQRCustomBand *Band);

} // namespace PaddockStatsReports
