#include "vek/vineyard/forms/VineyardForms.h"

#include "vek/vineyard/MeradoWeatherAndModels.h"
#include "vek/vineyard/forms/BudCountsForm.h"
#include "vek/vineyard/forms/CropSeasonEstimatesForm.h"
#include "vek/vineyard/forms/IrrigationSchedulingForm.h"
#include "vek/vineyard/forms/MeradoModelWizard.h"

namespace VineyardForms {

void Register(const TScreenRegistrar &Register)
{
    Register(QStringLiteral("ShowCropSeasonEstimates"),
             [](const QVariantList &) { return QVariant(CropSeasonEstimatesForm::ShowCropSeasonEstimates()); });
    Register(QStringLiteral("ShowBudCounts"),
             [](const QVariantList &) { return QVariant(BudCountsForm::ShowBudCounts()); });
    Register(QStringLiteral("ShowIrrigationScheduling"),
             [](const QVariantList &) { return QVariant(IrrigationSchedulingForm::ShowIrrigationScheduling()); });
    Register(QStringLiteral("ShowPestDiseaseModels"),
             [](const QVariantList &) { return QVariant(MeradoModelWizard::ShowMeradoModelWizard()); });
    Register(QStringLiteral("GetWeatherStationDefaults"), [](const QVariantList &) {
        int gauge = -999, pdk = -999, block = -999;
        QString season, crop;
        MeradoWeatherAndModels::LoadWeatherSettings(gauge, pdk, block, season, crop);
        return QVariant(QVariantList{gauge, pdk, block, season, crop});
    });
    Register(QStringLiteral("RunWeatherConversion"), [](const QVariantList &Args) {
        const int gauge = Args.value(0).toInt(), pdk = Args.value(1).toInt(), block = Args.value(2).toInt();
        const QString crop = Args.value(3).toString();
        // The main window passes the season as a number, 0 for none.
        QString season = Args.value(4).toString();
        if (season == QLatin1String("0"))
            season.clear();
        // The main window has no paddock name: the site is the enterprise and the season.
        const bool ran = MeradoWeatherAndModels::RunWeatherConversion(gauge, pdk, block, QString(), season, crop,
                                                                      Args.value(5, 1).toInt() != 0);
        if (ran)
            MeradoWeatherAndModels::SaveWeatherSettings(gauge, pdk, block, season, crop);
        return QVariant(ran);
    });
}

} // namespace VineyardForms
