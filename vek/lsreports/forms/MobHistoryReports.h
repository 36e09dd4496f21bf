#pragma once
// The mob history reports: the selector of the livestock reports menu's "Mob Histories..." over the chosen mobs
// (operations and transactions, movements, whereabouts, lost and found; the tally history once Ctrl+Shift+1 adds
// it) and the mob history listing, grouped by category and mob.

#include "vek/reports/forms/SelectReport.h"
#include "vek/reports/forms/StdListReport.h"

#include <QString>

class TMatedMobsForm10 : public T_StdListingForm {
public:
    TMatedMobsForm10();
    QString ClassName() const override { return QStringLiteral("TMatedMobsForm10"); }
    void FormCreate() override;
    bool FilterRecord(TDataSet *DataSet);
    TQRLabel *lblDate = nullptr;
};

class TMobHistoryRepsForm : public T_ReportSelector {
    Q_OBJECT
public:
    explicit TMobHistoryRepsForm(QWidget *Parent = nullptr);
    void FormCreate() override;
    void FormShow() override;
    void cbReportListChange() override;
    void btDoItClick() override;
    // Adds the tally history to the report list, once.
    void AddTallyHistoryEntry();

protected:
    void keyPressEvent(QKeyEvent *Event) override;

private:
    QString FFromCaption;
    bool FSingleDateSet = false;
};

namespace MobHistoryReports {

void RunMobHistoryReport(const QString &TitleSuffix, const QString &SQL);
void ShowMobHistoryReports();

} // namespace MobHistoryReports
