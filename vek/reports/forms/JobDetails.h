#pragma once
// The job details sheet: everything recorded for one diary job previewed as one document, the job's areas first,
// then a section per kind of record the job holds, then labour, contractors, notes and vineyard rows. Each section
// is a small listing of its own; the composite prints them one after the other.

#include "platform/report/QuickRpt.h"
#include "vek/reports/forms/StdListReport.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

// One section of the sheet: a listing whose band values are set from its query row by row.
class TJobSectionForm : public T_StdListingForm {
public:
    TJobSectionForm(const QString &Class, int JobNo);
    ~TJobSectionForm() override;
    QString ClassName() const override { return FClass; }

    int JobNo;
    // Live section forms (for the tests' count of what was freed).
    static int &LiveCount();

    // A fixed caption, and a value set from the current row each time its band prints.
    TQRLabel *Caption(TQRCustomBand *Band, const QString &Name, const QString &Text, int Left, int Top, int Width);
    TQRLabel *Value(TQRCustomBand *Band, const QString &Name, int Left, int Top, int Width, std::function<QString()> Text);
    // The band prints only while Rule holds.
    void PrintWhen(TQRCustomBand *Band, std::function<bool()> Rule);
    // A batch-lines band under Parent: the batches of the record table's rows of the job whose KeyField is the
    // current row's ItemField. Without a batch nothing of it prints.
    TQRChildBand *AddBatchLines(TQRCustomBand *Parent, const QString &Table, const QString &KeyField,
                                const QString &ItemField, int Top = 0);
    // A query of the section's own, kept with it.
    TovQuery *Detail(const QString &SQL);
    // The query's field as text, or as a number.
    QString Text(const QString &Field) const;
    double Number(const QString &Field) const;

private:
    void Hook(TQRCustomBand *Band);
    QString FClass;
    std::map<TQRCustomBand *, std::vector<std::function<void()>>> FSetters;
    std::map<TQRCustomBand *, std::function<bool()>> FRules;
    std::vector<std::unique_ptr<TovQuery>> FDetails;
};

using TJobSection = std::unique_ptr<TJobSectionForm>;

namespace JobDetails {

// The section creators: each opens its section for the job and returns it, or nullptr when it has nothing to
// show (the areas and fertiliser sections are always returned).
TJobSection CreateJobAreasReport(int JobNo);
TJobSection CreateJobChemicalsReport(int JobNo);
TJobSection CreateJobSprayConditionsReport(int JobNo);
TJobSection CreateJobIrrigationReport(int JobNo);
TJobSection CreateJobFertilizersReport(int JobNo);
TJobSection CreateJobManualTasksReport(int JobNo);
TJobSection CreateJobHarvestsReport(int JobNo);
// HarvType "H" hay, "F" fodder, "S" straw.
TJobSection CreateJobProductionReport(int JobNo, QChar HarvType);
TJobSection CreateJobCropsReport(int JobNo);
TJobSection CreateJobMachinesReport(int JobNo);
TJobSection CreateJobSundriesReport(int JobNo);
// Kind 0 crop monitoring, 1 disease and pest counts, 2 weed counts.
TJobSection CreateJobCMonReport(int JobNo, int Kind);
TJobSection CreateJobPastureMonitoringReport(int JobNo);
TJobSection CreateJobLabourReport(int JobNo, bool Contractors);
TJobSection CreateJobNotesReport(int JobNo);
TJobSection CreateJobRowDetailsReport(int JobNo);

// The client firm's choices for job sheets: the job number on every page, the sowing method of each crop.
bool &JobNumbersOnJobSheets();
bool &SowingMethodsOnJobSheets();

} // namespace JobDetails

// A composite of listings previewed together; it owns the listings in its list.
class T_StdCompositeReport {
public:
    T_StdCompositeReport();
    virtual ~T_StdCompositeReport();

    TQRCompositeReport QRCompositeReport1;
    bool ExportFlag = true;
    std::vector<std::unique_ptr<T_StdListingForm>> Reports;

    // Keeps a section that is not null.
    void Add(std::unique_ptr<T_StdListingForm> Section);
    void FreeReports();
    // Run at each preparation: the composite's list from the form's, the export flag copied, the logo only on the
    // first, the labels localised, each section's own preview handler detached.
    void QRCompositeReport1AddReports();
};

class TfmViewActivitiesDiaryJob : public T_StdCompositeReport {
public:
    int JobNo = 0;
    void BuildJobReports();
    // The table names of the job's record tables holding rows, in the sheet's order.
    static QStringList JobRecordTables(int JobNo);
};

namespace JobDetails {

// Builds the sheet of the job under the busy cursor and previews it.
void ShowDiaryJobDetails(int JobNo);

} // namespace JobDetails
