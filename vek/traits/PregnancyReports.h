#pragma once
// The queries and look-ups of the pregnancy listings: the dams pregnant at a date, the tests of a period with the
// mating that led to each, and the tests of a period by predicted birth group. A test's birth group is stored as
// a number (1 early, 2 middle, 3 late); a letter stored by older data ("E", "M", "L") reads the same.

#include "platform/rtl/SysUtils.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace PregnancyReports {

// The positive tests of the client up to the parameter :ADate, newest first.
QString PregnantAnimalsSQL(int ClientID);
// Every test between the parameters :AStart and :AEnd, newest first (four lines).
QString PregnancyTestResultsSQL();

// The dam's mating of a season as sa_DamMatings holds it; Found is false when there is none.
struct TDamMating {
    bool Found = false;
    QString TheDate, SireVID, MatingType;
};
TDamMating FindDamMating(int ClientID, int MatingID, int AnimalID);

// The season years of the pregnancy-test jobs, newest first: a test from July counts to the next year.
QString SeasonListSQL();
// The period of a season year: 1 July of the year before to 30 June of the year.
void SeasonPeriod(int Year, TDateTime &From, TDateTime &To);

// "E", "M", "L" or empty for a stored birth group.
QString BirthGroupLetter(const QVariant &Stored);
// "Early", "Middle", "Late" or "Unspecified".
QString BirthGroupName(const QVariant &Stored);
// The tests of the client between From and To whose birth group is one of the letters (each quoted, as the
// selector hands them; "'U'" stands for the tests without a group), in the order early, middle, late, the rest,
// then by visual ID and date. EXPR1 is that order and names the group the test prints under.
QString BirthGroupSQL(const QStringList &QuotedGroups, TDateTime From, TDateTime To, int ClientID);

// The animal IDs of a comma text as a set, for the listings' record filters.
QSet<QString> IDSet(const QStringList &AnimalIDs);

} // namespace PregnancyReports
