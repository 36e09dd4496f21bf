#pragma once
// The printed listings of individual animals that the animal register's Reports menu opens: the animal list (the
// animals the register shows, one line each) and the animal events report (the animals whose status changed to one
// of the chosen kinds within two dates, grouped by the kind), with the events report's options window.

#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include "platform/rtl/SysUtils.h"

#include <QList>
#include <QString>

class QCheckBox;
class QGroupBox;

// "Individual Animal Report - Animal List": landscape, one detail line per animal of the statement.
class TfmSARep_AnimalList : public T_StdListingForm {
public:
    TfmSARep_AnimalList();
    QString ClassName() const override { return QStringLiteral("TfmSARep_AnimalList"); }

    TQRLabel *lblNumberOfAnimals;
    // The computed columns, set as each row prints.
    TQRLabel *AgeStr, *SexLong, *StatusLong;
};

// "Individual Animal Events by Visual ID": portrait, grouped by status with a count per group and one in all.
class TActivitiesByVIDRepForm : public T_StdListingForm {
public:
    TActivitiesByVIDRepForm();
    QString ClassName() const override { return QStringLiteral("TActivitiesByVIDRepForm"); }

    TQRLabel *lblEventType, *lblNLISID, *SexText;
    TQRExpr *GroupCount, *ReportCount;
};

// "Individual Animal Activities Reports": the seven status kinds to list and the two dates.
class TTREP_AnimalActivities : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TTREP_AnimalActivities(QWidget *Parent = nullptr);

    void FormShow() override;
    void SetupFarmSelectButton() override;
    void btDoItClick() override;

    QGroupBox *gbActivities, *gbDates;
    // By status code 1 to 7.
    QList<QCheckBox *> Activities;
    QPushButton *btnSelectAllActivities, *btnSelectNoActivities;
    // The status codes of the last Generate, in the order 1 to 7.
    QList<int> Statuses;
};

namespace AnimalListReports {

// A landscape page of the current client's data with the title, the detail band and the page furniture only: a
// one-animal report.
void OneAnimalPage(T_StdListingForm &Form);

extern const QString NoRecordsText;

// The register's animals: its show statement and show description (the title says "as at" today).
void ShowAnimalListReport(const QString &SQL, const QString &Description);
// The events report's options window, modal.
void ShowAnimalActivitiesReports();
// The animals whose status is one of Statuses with a status date from From to To (both included).
void ShowAnimalEventsReport(const QList<int> &Statuses, TDateTime From, TDateTime To);
// The events report's statement.
QString AnimalEventsSQL(const QList<int> &Statuses, TDateTime From, TDateTime To);

} // namespace AnimalListReports
