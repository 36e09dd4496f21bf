#pragma once
// The matings, births and pregnancy test reports: the selector's six entries with their stories, each entry's
// statement over two dates and its order; the sires a mating asks for; the mothers count of the offspring lines
// (a mating's dams counted once over the lines that follow each other); the expected offspring of a scanning.

#include "platform/rtl/SysUtils.h"

#include <QString>

namespace Matings {

enum TEntry : int {
    meMatedByMobs,
    meMatedByPaddocks,
    meOffspringByMobs,
    meOffspringByPaddocks,
    mePregnancyByMobs,
    mePregnancyByPaddocks,
    kEntryCount
};

QString EntryCaption(int Entry);
// The entry's story; PaddockTerm stands in the paddock entries.
QString Story(int Entry, const QString &PaddockTerm);
// The entry's statement with its records from From to To, in the entry's order (Scanning: the scanning layout's).
QString EntrySQL(int Entry, TDateTime From, TDateTime To, bool Scanning);
// The sires of a mating: the mating's sire mobs (:j the job, :m the dam mob) by code, paddock and mob.
QString SiresSQL();
// Tally x percentage / 100, to the nearest whole number, halves to the even one.
int SireTally(double Tally, double SirePercentage);

// The mothers of the offspring lines: a line whose dam mob, job and paddock are those of the line before adds no
// mothers; Reset starts a group.
class TMothersCount {
public:
    // The mothers the line adds (0 for a repeated line), with Counted false then.
    int Add(int DamMobID, int JobNo, int PdkID, int DamTally, bool &Counted);
    void Reset() { FLastKey.clear(); }

private:
    QString FLastKey;
};
// Births / mothers x 100, 0 without mothers.
double Percent(double Births, double Mothers);
// One + 2 x two + 3 x three + 4 x four.
double ExpectedTally(double One, double Two, double Three, double Four);
// Expected / tally x 100; 0 when nothing is expected (or no tally).
double ExpectedPercent(double Expected, double Tally);

} // namespace Matings
