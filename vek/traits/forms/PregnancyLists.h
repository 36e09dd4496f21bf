#pragma once
// "Pregnancy Reports": the animal report selector with two listings of the chosen dams' pregnancy tests, the dams
// pregnant at a date ("Pregnant Animals List") and the tests of a period with the mating behind each ("Pregnancy
// Test Results").

#include "vek/reports/forms/StdListReport.h"
#include "vek/traits/forms/SARepSel.h"

#include <QSet>

class QDateEdit;
class QStackedWidget;

class TfmSAPregListSelect : public TfmSARepSel {
    Q_OBJECT
public:
    explicit TfmSAPregListSelect(QWidget *Parent = nullptr);

    void FormCreate() override;
    void cbReportListChange() override;
    void btnGenerateReportClick() override;

    QStackedWidget *nbReportDate;
    QDateEdit *edReportDate;
    TDateTime ReportDate = 0;
};

class TfmSAPregList : public T_StdListingForm {
public:
    TfmSAPregList();
    void FormCreate() override;
    QSet<QString> AnimalIDs;
    TDateTime ReportDate = 0;
    TQRLabel *lblPBG, *lblComment;

protected:
    void TitleBeforePrint(TQRCustomBand *Band, bool &Print) override;
};

class TfmSAPregTestList : public T_StdListingForm {
public:
    TfmSAPregTestList();
    QSet<QString> AnimalIDs;
    TQRLabel *lblMatingDate, *lblSireVID, *lblMatingType, *lblPregnant;
};

namespace PregnancyLists {
// The window for the register's show item of that tag (-1: none).
void ShowPregnancyReports(int ShowTag);
// Each listing is previewed, or the note of no records is shown instead.
void PreviewPregnantAnimalsList(const QStringList &AnimalIDs, TDateTime ADate);
void PreviewPregnancyTestResults(const QStringList &AnimalIDs, TDateTime FromDate, TDateTime ToDate);
} // namespace PregnancyLists
