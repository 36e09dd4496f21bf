#pragma once
// "Individual Animals Performance Groups": the animal report selector reduced to the animal list and the dates,
// listing the performance group periods of the chosen animals that start on a date or between two dates in the
// data browser.

#include "vek/traits/forms/SARepSel.h"

class QDateEdit;
class QRadioButton;

class TfmPerfGroupSelect : public TfmSARepSel {
    Q_OBJECT
public:
    explicit TfmPerfGroupSelect(QWidget *Parent = nullptr);
    ~TfmPerfGroupSelect() override;

    void FormCreate() override;
    void FormDestroy() override;
    void btnGenerateReportClick() override;
    void rbSelectedDateClick();

    QLabel *lblPerformance;
    QRadioButton *rbSelectedDate, *rbBetweenDates;
    QDateEdit *dbDateSelected;
    // The statements of the last listing (one per batch of animals).
    int LastStatements = 0;
};

namespace PerfGroupSelect {
// The listing window, starting from the animal register's show item of that tag (-1: none), modal.
void ShowPerformanceGroupListing(int ShowTag);
} // namespace PerfGroupSelect
