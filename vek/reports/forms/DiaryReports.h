#pragma once
// The printed listings the paddock activities diary offers for its selected day: the two recommendation reports
// (one page section per farm, one heading per job with its application notes) and the activities grouped by
// date, with running cost totals per date, per project and for the report.

#include "platform/rtl/SysUtils.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TDataSet;

class TChemRexReportForm : public T_StdListingForm {
public:
    TChemRexReportForm();
    QString ClassName() const override { return QStringLiteral("TChemRexReportForm"); }

    // The recommendations' own listing: job headings read "Recommendation #:" and the notes come from the job.
    bool IsRecommendation = false;
    // The query the chemical report runs unless told otherwise.
    static const QString DefaultSQL;

    TQRLabel *lblFarm, *RptTitle, *lblInspection, *lblChemRec, *lblComments, *Notes, *QRLabel6, *lblPdk, *Timing,
        *PCWater;
    TQRDBText *txtFarm, *txtTheDate, *Item, *Rate, *Unit, *Nozzle, *WaterRate;

    // The paddock of the line printed last and the job whose heading printed last.
    QString LastPdk;
    int LastJobNo = -1;

    // The heading text of the current row's job: speed, band and configuration percentages, then the job notes.
    QString JobNotesText();

private:
    void JobGroupBeforePrint(TQRCustomBand *Band);
    void DetailBeforePrint();
};

class TPADByDate : public T_StdListingForm {
public:
    TPADByDate();
    QString ClassName() const override { return QStringLiteral("TPADByDate"); }

    bool ShowNotes = true;
    int LastNotesJobNo = -1;
    // Running totals of TotCost: the current date, the current project and the whole report.
    double DateTotal = 0, ProjectTotal = 0, ReportTotal = 0;

    TQRLabel *lblProject, *lCosts, *lblProjectTotal, *lblTotCost, *lblNotesCaption;
    TQRDBText *txtProjectName, *txtCode, *txtNotes;
    TQRChildBand *cbHarvMonDetails;

    static void CalcFields(TDataSet *DataSet);

protected:
    void QRStartReport() override;
};

namespace DiaryReports {

// "Concise Recommendations Report for Selected Date  ": every recommended item of the day's recommendations, one
// heading per job.
void ShowConciseRecommendationsReport(TDateTime Date);
// "Chemical Recommendations Report (Concise Version)": the day's chemical recommendations by farm and job.
void ShowChemicalRecommendationsReport(TDateTime Date);
// The diary report table (filled beforehand) grouped by date. NoFilter drops the report selector's record filter;
// ProjectID above 0 keeps one project when projects are in use.
void ShowActivitiesByDateReport(const QString &DateText, bool NoFilter, bool ShowNotes, int ProjectID);
// The diary's Reports menu for a day: 0 the actuals by date (the report table filled for the day), 1 the chemical
// recommendations, 2 the concise recommendations.
void ShowDayReport(int Which, TDateTime Day);

} // namespace DiaryReports
