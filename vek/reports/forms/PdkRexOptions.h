#pragma once
// The options of a job's recommendation report ("Report Options..."): six choices kept per user, Generate running
// the report with them (the report logo for that one report as the logo box says) and a button for the job's map.

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QPushButton;

class Trep_PdkRexForm : public QDialog {
    Q_OBJECT
public:
    explicit Trep_PdkRexForm(int JobNo, QWidget *Parent = nullptr);

    int JobNo = 0;
    QCheckBox *cbxActives, *cbxTotalWater, *cbxChemTargets, *cbxContactInfo, *cbxTimingInfo, *cbxReportLogo;
    QPushButton *btDoIt, *btnMap, *btnClose;

    // Loads the six options; the logo box is enabled only with the program's report logo.
    void LoadOptions();
    void SaveOptions();
    void btDoItClick();
    void btnMapClick();
};

namespace PdkRexOptions {

// The report Generate runs: job, paddock (empty for all), chemical targets, job timing, report logo, client
// contact, active ingredients, total water. Tests put their own in its place.
using TPreview = std::function<void(int JobNo, const QString &PdkName, bool ChemTargets, bool TimingInfo,
                                    bool ReportLogo, bool ContactInfo, bool Actives, bool TotalWater)>;
TPreview &Preview();

// Shows the options of the job modally; a job number of 0 or less shows nothing.
void ShowRecommendationReportOptions(int JobNo);

} // namespace PdkRexOptions
