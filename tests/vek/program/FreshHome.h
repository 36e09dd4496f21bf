#pragma once
// What the fresh-home journeys make first, through the screens: the farm "Hillview" and its 50 ha paddock
// "North Block", on the farms and paddocks list.

#include <QStringList>

inline const QString FreshHomeFarmCommand = QStringLiteral("FarmPdk");

inline QStringList FreshHomeFarmSteps()
{
    return {QStringLiteral("PdkStatsForm: btNewFarm btNewPdk btClose"), QStringLiteral("NewFarmForm: edName=Hillview btOK"),
            QStringLiteral("AddNewPdkForm: edPdk=North%20Block edSize=50 btOK")};
}
