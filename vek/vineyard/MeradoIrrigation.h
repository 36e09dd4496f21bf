#pragma once
// The irrigation advice for one soil moisture reading of a vineyard block: the block's irrigation facts go to the
// rules of "irri.bin", which write their conclusion into "irrconcl.ini" of the rules folder; the conclusion becomes
// a sentence for the user and the tension (kPa) at which the next irrigation falls due.

#include <QString>

namespace MeradoWeatherAndModels {

// The stage numbers the rules give no advice for, as the list is written.
inline constexpr const char *kStagesWithoutIrrigationAdvice =
    ",4,11,13,14,16,18,20,22,24,26,28,30,32,37,39,40,42,44,45,46,";
bool StageHasNoIrrigationAdvice(int Stage);

// The sentence for a tension limit: "Irrigation is NOT necessary until soil water tension reaches 30kPa.".
QString IrrigationLimitText(const QString &Limit);
// Tension and Recommendation for the rules' conclusion code irrec (any case) and the Limit they wrote.
void IrrigationConclusion(const QString &Irrec, const QString &Limit, QString &Tension, QString &Recommendation);

// Both outputs are cleared first; nothing more happens without a paddock, its name or a season. Failures go to the
// error trap and leave the outputs as they stand.
void GetMeradoIrrigationRecommendation(int PerennialID, int PdkID, const QString &Paddock, const QString &Season,
                                       int GrowthID, int SoilMoistureJobNo, QString &Tension,
                                       QString &Recommendation);

} // namespace MeradoWeatherAndModels
