#pragma once
// The two windows of the scheduling window's Tools menu: "Soil Moisture Plans", the grower's own soil water
// tension strategy by growth stage and estimated date for a planting and season, and the water management chart
// of one planting's readings (tensions, appearance index, average shoot length) against that strategy.

#include "vek/base/widgets/KeyForms.h"
#include "vek/reports/forms/GraphForm.h"

#include <memory>

class QComboBox;
class QPushButton;
class TDBGrid;
class TDataSource;
class TLineSeries;
class TovQuery;

class TfmSoilMoisturePlan : public T_KeyForm {
    Q_OBJECT
public:
    explicit TfmSoilMoisturePlan(QWidget *Parent = nullptr);
    ~TfmSoilMoisturePlan() override;

    void Prepare();
    void cbSeasonsChange(bool SeasonChanged);
    // The navigator's buttons: insert appends, delete on an empty result only refreshes.
    void NavigatorClick(const QString &Button);

    QComboBox *cbSeasons = nullptr;
    QComboBox *cbCrops = nullptr;
    TDBGrid *grd = nullptr;
    QPushButton *btnOk = nullptr;
    TovQuery *qry() const { return FQuery.get(); }

private:
    void qryBeforePost();

    std::unique_ptr<TovQuery> FQuery;
    std::unique_ptr<TDataSource> FSource;
    bool FAttached = false;
};

class TgraMeradoSoilMoisture : public TGraphForm {
    Q_OBJECT
public:
    explicit TgraMeradoSoilMoisture(QWidget *Parent = nullptr);
    ~TgraMeradoSoilMoisture() override;

    // False when there are no readings at all.
    bool Prepare(const QString &Season);
    void YearListChange();
    void CropListChange();

    QComboBox *YearList = nullptr;
    QComboBox *CropList = nullptr;
    TLineSeries *Series1 = nullptr; // "Tension at Depth 1"
    TLineSeries *Series4 = nullptr; // "Tension at Depth 2"
    TLineSeries *Series5 = nullptr; // "Tension at Depth 3"
    TLineSeries *Series2 = nullptr; // "Appearance Index"
    TLineSeries *Series3 = nullptr; // "Avg. Shoot Length"
    TLineSeries *Series6 = nullptr; // "User Strategy"
};

namespace SoilMoistureForms {

// The chart's appearance value of an appearance index; 0 is not plotted.
double AppearanceValue(int Index);
void ShowSoilMoisturePlans();
void ShowSoilMoistureChart(const QString &Season);

} // namespace SoilMoistureForms
