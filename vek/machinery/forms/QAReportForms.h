#pragma once
// The quality-assurance reports: one option form offering the reports of a register section (or of every section),
// the step 2 list of the chosen report, two dates; five listings of their own (grain storage treatments, unsealed
// storage, machinery records, the machinery maintenance schedule, water source monitoring) and standard reports
// for the rest.

#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

// A listing over one of the register's views: its rows filtered to the names chosen in step 2.
class TQAListing : public T_StdListingForm {
public:
    explicit TQAListing(const QString &Caption);
    QString ClassName() const override { return QStringLiteral("TQAListing"); }
    void FormCreate() override;

    struct TColumn {
        const char *Name, *Heading, *Field;
        int Left, Width;
    };
    // A heading on the column band and its data text on the details band, per column.
    void AddColumns(std::initializer_list<TColumn> Columns);
    // The label and data text of a group header, side by side.
    void AddGroupField(TQRCustomBand *Band, const char *Name, const QString &Caption, const char *Field, int Left);
    TQRLabel *Heading(const char *Name) const;
    TQRDBText *Cell(const char *Name) const;

    // The field whose value must be one of the chosen names (any case of its name).
    QString FilterField;
    bool FilterRecord(TDataSet *DataSet) const;
    // Title extended by the subtitle unless it is "9999", the rows of SQL opened and previewed.
    void Run(const QString &Subtitle, const QString &SQL);
};

class TREPQAReports : public T_ReportSelector {
    Q_OBJECT
public:
    TREPQAReports(int Group, QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    void FillCustomList() override;
    void ArrangeSelectionControls() override;
    // The chosen report's code; 0 when none is chosen.
    int ChosenCode() const;

private:
    int FGroup;
    bool FReady = false;
};

namespace QAReportForms {

// Group -1: every section's reports, else those of a register section (0 to 8).
void ShowQualityAssuranceReports(int Group);

void ShowGrainStorageTreatmentsReport(const QString &Subtitle, const QString &SQL, bool Details);
void ShowUnsealedStorageReport(const QString &Subtitle, const QString &SQL, bool Details);
void ShowMachineryQAReport(const QString &Subtitle, const QString &SQL, bool Details);
void ShowMachineryMaintenanceSchedule(const QString &SQL);
void ShowWaterSourceMonitoringReport(const QString &Subtitle, const QString &SQL, bool Details);
// A cover chemical's line: the name padded with blanks to the printed width of 30 underscores in that font, two
// tabs, the rate to three places, two blanks and the unit.
QString CoverChemicalLine(const QFont &Font, const QString &Consumable, double Rate, const QString &Unit);

} // namespace QAReportForms
