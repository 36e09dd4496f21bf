#pragma once
// "Pregnancy Test Reports": the animal report selector of the predicted birth groups, with the tests of a date
// range or of a season year, and its listing grouped by birth group with the pregnant count of each group.

#include "vek/reports/forms/StdListReport.h"
#include "vek/traits/forms/SARepSel.h"

#include <QSet>

class QListWidget;
class QRadioButton;

class TfmSAPregTestListSelect : public TfmSARepSel {
    Q_OBJECT
public:
    explicit TfmSAPregTestListSelect(QWidget *Parent = nullptr);

    void FormCreate() override;
    void FormActivate() override;
    void btnGenerateReportClick() override;
    // Shows the date panel for "Date Range", the season list for "Year".
    void rbDateTypeClick();

    QGroupBox *gbBirthGroups, *gbDates;
    QListWidget *lbxBirthGroups, *lbxYear;
    QRadioButton *rbDateRange, *rbYear;
};

class TfmSAQMZPregTestList : public T_StdListingForm {
public:
    TfmSAQMZPregTestList();
    QSet<QString> AnimalIDs;
    TDateTime From = 0, To = 0;
    int GroupPregnant = 0;
    TQRLabel *lblGroupName, *lblPregnant, *lblGroupPregnant;

protected:
    void TitleBeforePrint(TQRCustomBand *Band, bool &Print) override;
};

namespace BirthGroupReport {
// The window for the register's show item of that tag (-1: none).
void ShowPregnancyTestReports(int ShowTag);
// Animals: AnimalIDs as text; Groups: quoted group letters ("'U'" for the tests without a group).
void ShowBirthGroupReport(const QStringList &Animals, const QStringList &Groups, TDateTime From, TDateTime To);
} // namespace BirthGroupReport
