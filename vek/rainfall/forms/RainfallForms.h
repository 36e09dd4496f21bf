#pragma once
// The rainfall screens' library: what it connects at start-up.

#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

namespace RainfallForms {

using TScreenRegistrar =
    std::function<void(const QString &Creator, std::function<QVariant(const QVariantList &Args)> Screen)>;
// Connects "ShowRainfallRecording" {station ID, year, page}, "ShowWeatherStations" {} and
// "ShowRainGaugeAddDialog" {} (the new station's ID, 0 when cancelled), and the pickers "PickStationDates"
// {from, to} ([station, from, to], empty when cancelled) and "PickStationYearRange" {year} ([station, start year,
// end year], empty when cancelled) "ShowWaterSourcesAndStations" {kind, back-dating}, the reports "ShowDailyTotalsChart" and
// "ShowWeeklyTotalsReport" {station name, year} and "ShowMonthlyTotalsChart" {tag, station name, year} through
// Register.
void Register(const TScreenRegistrar &Register);

} // namespace RainfallForms
