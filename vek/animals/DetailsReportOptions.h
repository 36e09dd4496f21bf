#pragma once
// What the animal details report prints: its sections and, for the trait, feeding and task sections, which records
// and in what order, as the animal register hands them over.

#include <QMetaType>
#include <QString>

struct TSARepPara {
    bool ShowParents = false, ShowWeights = false, ShowSingleTraits = false, ShowMultipleTraits = false,
         ShowMatings = false, ShowPregTests = false, ShowProgeny = false, ShowMovements = false, ShowSuppFeed = false,
         ShowVetTasks = false, ShowBreedValues = false, ShowBreedIndexes = false;
    // Both set: every trait; only BreedPlan: BreedPlan traits; BreedPlan clear: the others.
    bool SingleBreedPlan = true, SingleOther = true;
    QString SingleOrderBy;
    bool MultipleBreedPlan = true, MultipleOther = true;
    QString MultipleCondition, MultipleOrderBy;
    bool MovementsDescending = false;
    QString SuppFeedCondition, SuppFeedOrderBy, VetTaskCondition, VetTaskOrderBy;
};
Q_DECLARE_METATYPE(TSARepPara)
