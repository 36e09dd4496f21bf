#pragma once
// The grower group's barley quality-assurance record: its eight sections of chemicals, fertilisers and grain
// treatments (actual records only; defoliants in none), and what the record's numbered parts show for a crop area:
// variety, contract, paddock, seed, weather, harvest and the notes of the crop's QA record.

#include "vek/cropreports/FoodQA.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace BarleyQA {

std::vector<FoodQA::TSqlData> BuildSections();

// The text, or "N/A" when it is empty.
QString TextOrNotApplicable(const QString &Text);
// The latest date the expression gives over the table's actual records of the area (and the extra condition);
// "N/A" without one.
QString GetLatestRecordDateText(int PdkID, const QString &Season, const QString &CropCode, const QString &Table,
                                const QString &Expression, const QString &Extra = QString());

// The record's texts for one crop area. Every field is empty when the area has no crop row.
struct TRecord {
    bool CropFound = false;
    QString Variety, ContractNo, Tonnage, YieldPerHa, SowingRate, Generation, DatePurchased, PaddockNo, PaddockArea,
        SoilType, PaddockComments, PreviousCrop, RainYear, WeatherNotes, GeneralComments, DateHarvested,
        DateWinrowed, DateSown;
    QStringList MonthRain; // January to December, "NR" without the gauge's row
};
TRecord RecordFor(const FoodQA::TArea &Area);

// The applicator of a job (its first staff member) and its notes.
QString JobApplicator(int JobNo);
QString JobComments(int JobNo);

} // namespace BarleyQA
