#pragma once
// The record kinds of the paddock/season view and the SQL of their datasets, kept together in this one file so
// that the texts can be read and reviewed side by side. Every text shares one pattern (the record table's columns,
// its crop of the season, crop and variety, the plan, budget or recommendation header and the plan number) and
// adds what its kind shows.

#include <QString>
#include <QStringList>

#include <vector>

namespace PdkYearRecs {

// One record kind: its dataset, record-table number, the physical table and, for kinds that share a table, the
// condition that picks the kind's rows.
struct TDefaultInfo {
    QString DataSetName;
    int RecsID = 0;
    QString TableName;
    QString KindCondition; // empty for a table of its own
};

constexpr int DiseaseAssessmentRecsID = 21;
constexpr int ContaminantsRecsID = 22;

// The eighteen kinds in display-table order.
const std::vector<TDefaultInfo> &DefaultInfos();
// The kind of a dataset name (any case); nullptr for another name.
const TDefaultInfo *FindInfo(const QString &DataSetName);
// The design SQL of a kind's dataset; raises for an unknown name.
QString RecordSQL(const QString &DataSetName);

// The record-kind condition of the loading flags: 1 actuals, 2 recommendations, 4 plans, 8 budgets, 16 verifiable,
// ORed inside brackets; no flag matches no row (PABRID -999).
QString BuildPABRFlagsWhere(int Flags, const QString &TableName);

} // namespace PdkYearRecs
