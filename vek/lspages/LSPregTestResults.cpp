/*
 * Carries the females of a pregnancy test from the wizard's animal list to the stored results.
 * PreparePregTestAnimalPages fills and marks the shared list in LSJobAnimals, BuildResults turns
 * the selected animals into result objects, ApplyResult and Summarise work on those in memory, and
 * PostResults writes them. Saving an edited job deletes all its result rows before inserting, so
 * the results passed in must be the complete set and not just the changed ones.
 */
#include "vek/lspages/LSPregTestResults.h"

#include <algorithm>

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/base/KeyedList.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSMobObjects.h"

#include <QHash>
#include <QSet>

namespace LSPregTestResults {

namespace {

// The birth group column holds a number: the groups early, middle and late are stored as 1, 2 and 3.
const QString kGroups = QStringLiteral("EML");

// The stored number is the position in kGroups plus one, so "late" is cut to "L", found at 2 and
// stored as 3. The test for an empty text is needed because indexOf finds an empty string at 0,
// which would store it as group 1. Empty or unknown text becomes null.
QVariant StoredGroup(const QString &Group)
{
    const int at = Group.isEmpty() ? -1 : int(kGroups.indexOf(Group.left(1).toUpper()));
    return at < 0 ? QVariant() : QVariant(at + 1);
}

// The way back from StoredGroup, which also accepts a column value holding text: "2" gives "M",
// "Late" gives "L", and a number outside 1 to 3 gives an empty group.
QString GroupOfStored(const QString &Stored)
{
    bool number = false;
    const int n = Stored.trimmed().toInt(&number);
    if (number)
        return n >= 1 && n <= 3 ? kGroups.mid(n - 1, 1) : QString();
    return Stored.left(1);
}

} // namespace

TDateTime DefaultBirthDate(TDateTime JobDate, int Gestation)
{
    // The time of day is dropped first, so the result falls on midnight: a job at 14:30 on 1 March
    // with 283 days gives 9 December.
    return SysUtils::DateOf(JobDate) + Gestation;
}

QList<TPregTestObj> BuildResults(const TStringList &Animals, int EditedJobNo, TDateTime JobDate)
{
    // Keyed by AnimalID, so if the job has several rows for one animal the last one read counts.
    // For a new job the map stays empty and every animal takes the defaults.
    QHash<int, TPregTestObj> stored;
    if (EditedJobNo > 0) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT AnimalID, TheDate, Pregnant, Embryo, PredictedBirthGroup, PredictedBirthDate FROM "
                           "SA_PregTests WHERE JobNo = :J"),
            {{QStringLiteral("J"), EditedJobNo}});
        for (; !q->Eof(); q->Next()) {
            TPregTestObj t;
            t.TheDate = q->FieldByName(QStringLiteral("TheDate"))->AsDateTime();
            // Any value but zero counts as pregnant, which fits the -1 that InsertResult writes.
            t.Pregnant = q->FieldByName(QStringLiteral("Pregnant"))->AsInteger() != 0;
            t.Embryo = q->FieldByName(QStringLiteral("Embryo"))->AsInteger();
            t.PredictedBirthGroup = GroupOfStored(q->FieldByName(QStringLiteral("PredictedBirthGroup"))->AsString());
            t.PredictedBirthDate = q->FieldByName(QStringLiteral("PredictedBirthDate"))->AsDateTime();
            stored.insert(q->FieldByName(QStringLiteral("AnimalID"))->AsInteger(), t);
        }
    }
    QList<TPregTestObj> results;
    for (int i = 0; i < Animals.Count(); ++i) {
        const TAnimalObj *a = Animals.ObjectAs<TAnimalObj>(i);
        if (!a || !a->Selected)
            continue;
        TPregTestObj t = stored.value(a->AnimalID);
        // The map is asked again because value() returns a blank result for a missing animal.
        // Testing the date instead would overwrite a stored row whose birth date is empty.
        if (!stored.contains(a->AnimalID)) {
            t.PredictedBirthDate = DefaultBirthDate(JobDate, a->Gestation);
        }
        // Identity and position come from the list for stored and new results alike; the stored
        // row supplies only the outcome of the test.
        t.JobNo = EditedJobNo;
        t.AnimalID = a->AnimalID;
        t.VisualID = a->VisualID.left(20);
        t.Gestation = a->Gestation;
        t.PdkID = a->PdkID;
        t.MobID = a->MobID;
        results.append(t);
    }
    return results;
}

void ApplyResult(TPregTestObj &Result, bool Pregnant, int Embryo, const QString &Group, TDateTime BirthDate)
{
    // Nothing is corrected here: a pregnant female given 0 embryos keeps 0 in memory, and
    // InsertResult settles the number on saving.
    Result.Pregnant = Pregnant;
    Result.Embryo = Embryo;
    Result.PredictedBirthGroup = Group.left(1);
    Result.PredictedBirthDate = BirthDate;
}

TSummary Summarise(const QList<TPregTestObj> &Results)
{
    TSummary s;
    s.Total = int(Results.size());
    for (const TPregTestObj &t : Results) {
        s.Pregnant += t.Pregnant ? 1 : 0;
        s.Multiples += t.Embryo > 1 ? 1 : 0;
    }
    // Derived by subtraction, so Pregnant and Empty add up to Total. Results of pregnant with 2
    // embryos, pregnant with 1 and not pregnant with 0 give Total 3, Pregnant 2, Empty 1 and
    // Multiples 1.
    s.Empty = s.Total - s.Pregnant;
    return s;
}

namespace {

// Takes the result by value, so the embryo corrections go into the row but not into the caller's
// list. The date written is the job's, not the result's own TheDate.
void InsertResult(const TResultsJob &Job, TPregTestObj t)
{
    if (t.Pregnant && t.Embryo < 1)
        t.Embryo = 1;
    if (!t.Pregnant)
        t.Embryo = 0;
    dbUtil::ExecBoundSQL(
        QStringLiteral("INSERT INTO SA_PregTests (ClientID, AnimalID, Pregnant, TheDate, Embryo, JobNo, "
                       "PredictedBirthGroup, PredictedBirthDate) VALUES (:C, :A, :P, :D, :E, :J, :G, :B)"),
        {{QStringLiteral("C"), AppContext::CurrentClientID},
         {QStringLiteral("A"), t.AnimalID},
         {QStringLiteral("P"), t.Pregnant ? -1 : 0},
         {QStringLiteral("D"), Job.JobDate},
         {QStringLiteral("E"), t.Embryo},
         {QStringLiteral("J"), Job.JobNo},
         {QStringLiteral("G"), StoredGroup(t.PredictedBirthGroup)},
         {QStringLiteral("B"), t.PredictedBirthDate > 0 ? QVariant(t.PredictedBirthDate) : QVariant()}});
}

void LinkToJob(const TResultsJob &Job, int AnimalID)
{
    AnimalJobs::InsertSAJob(AnimalID, Job.JobNo, Job.Sequence, Job.JobDate, Job.OperationID, -1, QString(), 0, 0, 0,
                            0);
}

} // namespace

void PostResults(const TResultsJob &Job, const QList<TPregTestObj> &Results, const TStringList &Animals,
                 const TStringList &Originals)
{
    // A new job has nothing to compare with, so Animals and Originals are not looked at.
    if (!Job.Editing) {
        for (const TPregTestObj &t : Results) {
            InsertResult(Job, t);
            LinkToJob(Job, t.AnimalID);
        }
        return;
    }
    // Clearing the job's rows first lets every result go in as a plain insert. The links to the
    // job are not touched by this, which is why only females outside the original set are linked
    // below; linking the others again would double their links.
    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_PregTests WHERE JobNo = :J"), {{QStringLiteral("J"), Job.JobNo}});
    QSet<int> original;
    for (int i = 0; i < Originals.Count(); ++i)
        if (const TAnimalObj *a = Originals.ObjectAs<TAnimalObj>(i))
            original.insert(a->AnimalID);
    for (const TPregTestObj &t : Results) {
        if (!original.contains(t.AnimalID))
            LinkToJob(Job, t.AnimalID);
        InsertResult(Job, t);
    }
    QSet<int> selected;
    for (int i = 0; i < Animals.Count(); ++i)
        if (const TAnimalObj *a = Animals.ObjectAs<TAnimalObj>(i); a && a->Selected)
            selected.insert(a->AnimalID);
    // With originals 4 and 7 and now 7 and 9 selected, 9 is linked, 7 only has her result
    // rewritten, and 4 loses her records of this job. An original missing from Animals altogether
    // is treated as deselected.
    for (int id : original) {
        if (selected.contains(id))
            continue;
        // The job's rows are already gone by now, so this takes effect only if Results still held
        // a deselected female, whose row was then inserted above.
        dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM SA_PregTests WHERE AnimalID = :A AND JobNo = :J"),
                             {{QStringLiteral("A"), id}, {QStringLiteral("J"), Job.JobNo}});
        LSJobAnimals::DeleteAnimalJobRecords(id, Job.JobNo, true, false);
    }
}

void PreparePregTestAnimalPages(const TKeyedList<TMobObj> &Dams, int NumberTested, bool AllTested, bool Editing,
                                int JobNo, int Sequence, TDateTime JobDate, bool ByAnimals)
{
    // Loading re-sorts the list while it fills; its owner frees the animals.
    LSJobAnimals::WizardAnimals().SetOwnsObjects(true);
    LSAnimalContext::AnimalJobContext().SelectAnimalMode = LSAnimalContext::samPregTests;
    TStringList &animals = LSJobAnimals::WizardAnimals();
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    // Leaving before the Clear below is what keeps the animals already picked.
    if (ByAnimals)
        return;
    animals.Clear();
    if (Editing)
        LSJobAnimals::LoadJobAnimalsForEdit(JobNo);
    QSet<int> original;
    const TStringList &originals = LSJobAnimals::JobAnimals();
    for (int i = 0; i < originals.Count(); ++i)
        if (const TAnimalObj *a = originals.ObjectAs<TAnimalObj>(i))
            original.insert(a->AnimalID);
    for (int m = 0; m < Dams.Count(); ++m) {
        const TMobObj *mob = Dams.Objects(m);
        // The mob's animals where it stands at the job, an edited job's own among them: an edit may take a female
        // out and put another of the mob in.
        int found = 0;
        // With 50 head standing and found at 42, the row below gets 8 head without records; if
        // more are found than stand there, it gets 0 and not a negative count.
        LSJobAnimals::LoadMobPdkAnimalsForJob(JobNo, Sequence, mob->MobID, JobDate, mob->PdkID, animals, found);
        // The mob's head without records may be tested too: none available would hold every test of a mob of
        // untagged head on this page.
        LSJobAnimals::AddToMobPdkList(mob->MobCode, mob->Pdk, QStringLiteral("Female"), QString(), mob->MobID,
                                      mob->PdkID, 0, nullptr, NumberTested, std::max(0, mob->HeadStanding() - found),
                                      0, 0, 0, 0);
    }
    // Marked in one pass after all mobs are loaded, so any selection set during loading is
    // overwritten. When editing, AllTested has no influence.
    for (int i = 0; i < animals.Count(); ++i)
        if (TAnimalObj *a = animals.ObjectAs<TAnimalObj>(i))
            a->Selected = Editing ? original.contains(a->AnimalID) : AllTested;
}

} // namespace LSPregTestResults
