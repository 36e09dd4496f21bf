/*
 * Prepares the animal lists for a births job and edits the newborn animals in them. Three shared
 * lists are involved: the job's animals, the dams and the mob rows. The SAID of a job animal tells
 * its part, either the dam mark or the number of an offspring line, and the functions filter on it
 * together with Selected. BuildDamAndMobLists has to run before the dams list is read for a job,
 * as it makes that list again. The functions returning animals hand out pointers into the lists,
 * which keep the ownership.
 */
#include "vek/lspages/LSBirthAnimals.h"

#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/base/KeyedList.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSJobAnimals.h"

namespace LSBirthAnimals {

namespace {

// Compares the stored strings one by one and exactly, so it does not depend on the list being
// sorted.
TAnimalObj *Listed(TStringList &List, const QString &Key)
{
    for (int i = 0; i < List.Count(); ++i)
        if (List.Strings(i) == Key)
            return List.ObjectAs<TAnimalObj>(i);
    return nullptr;
}

TAnimalObj *ListedByVisualID(TStringList &List, const QString &VisualID)
{
    for (int i = 0; i < List.Count(); ++i)
        if (auto *a = List.ObjectAs<TAnimalObj>(i); a && a->VisualID == VisualID)
            return a;
    return nullptr;
}

} // namespace

void BuildDamAndMobLists(const TBirthAnimalsJob &Job, const TKeyedList<TMobObj> &DamMobs,
                         const QList<TOffspringLine> &Lines)
{
    using namespace LSAnimalContext;
    TStringList &job = LSJobAnimals::WizardAnimals();
    TStringList &dams = LSJobAnimals::BirthDams();
    // Ownership is set before the clearing, so that the clones left from an earlier build are
    // freed with their entries.
    dams.SetOwnsObjects(true);
    dams.Clear();
    dams.SetSorted(false);
    for (int i = 0; i < job.Count(); ++i) {
        const auto *a = job.ObjectAs<TAnimalObj>(i);
        if (!a || a->SAID != DamSAID || !a->Selected)
            continue;
        // An animal already listed under its ID text, or failing that under its visual ID, is
        // overwritten instead of added again, so the later entry of the job list wins. New ones
        // are cloned and the list takes over the clone; the job list keeps its own object.
        TAnimalObj *found = Listed(dams, a->GetAnimalIDText());
        if (!found)
            found = ListedByVisualID(dams, a->VisualID);
        if (found)
            found->Assign(*a);
        else
            dams.AddObject(a->GetAnimalIDText(), a->Clone().release());
    }
    LSJobAnimals::SharedJobLists().InitMobPdkList();
    TAnimalJobContext &context = AnimalJobContext();
    // Cleared first, so that a job with dams ticked one by one does not keep the dam row of an
    // earlier job.
    context.BirthDamRow.reset();
    if (!Job.ByAnimals && DamMobs.Count() > 0) {
        const TMobObj &mob = *DamMobs.Objects(0);
        auto row = std::make_unique<TGridObj>();
        row->MobID = mob.MobID;
        row->PdkID = mob.PdkID;
        row->MobCode = mob.MobCode;
        row->Pdk = mob.Pdk;
        RowNumber(*row) = Job.Mothers;
        RowUnidentifiedSelected(*row) = Job.Mothers;
        RowIdentifiedSelected(*row) = 0;
        int found = 0;
        // The load puts the mob's animals into the same dams list and reports their number in
        // found, which is needed for the count of head without a record: 120 standing and 45 found
        // leave 75. With more found than standing the count stays at 0.
        LSJobAnimals::LoadMobPdkAnimalsForJob(Job.JobNo, Job.Sequence, mob.MobID, Job.JobDate, mob.PdkID, dams, found);
        dams.SetSorted(false);
        RowUnidentifiedAvailable(*row) = std::max(0, mob.HeadStanding() - found);
        context.BirthDamRow = std::move(row);
    }
    for (const TOffspringLine &l : Lines)
        LSJobAnimals::AddToMobPdkList(l.MobCode, QString(), QString(), QString(), l.MobID, 0, 0, nullptr, l.Number,
                                      l.Number, 0, 0, 0, 0);
    context.SelectAnimalMode = samBirthDams;
}

TSexType OffspringSexType(const QString &MobCode)
{
    // The case of the letter does not matter, and an empty code falls through to every sex.
    const QString first = MobCode.left(1).toUpper();
    if (first == QLatin1String("M"))
        return sexMales;
    if (first == QLatin1String("F"))
        return sexFemales;
    if (first == QLatin1String("N"))
        return sexNeuters;
    return sexAll;
}

bool AnyLineOverChosen()
{
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM LSBirths WHERE IARTally > Tally"), 0,
                                   QStringLiteral("VekWorkLocal")) > 0;
}

void UnassignRowAnimals(int MobID, int LineNo)
{
    // Both the mob and the line have to match. Setting SAID to -1 and clearing Selected takes the
    // animal out of what OffspringAnimals returns, while it stays in the job's list.
    TStringList &job = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < job.Count(); ++i)
        if (auto *a = job.ObjectAs<TAnimalObj>(i); a && a->MobID == MobID && a->SAID == LineNo) {
            a->MobID = -99;
            a->PdkID = -99;
            a->SAID = -1;
            a->SetSexText(QString());
            a->Selected = false;
        }
}

QList<TAnimalObj *> OffspringAnimals()
{
    QList<TAnimalObj *> out;
    // Tested before WizardAnimals() is called; without a job list the result is simply empty.
    if (!LSJobAnimals::SharedJobLists().HasJobAnimalList())
        return out;
    const TStringList &job = LSJobAnimals::WizardAnimals();
    for (int i = 0; i < job.Count(); ++i)
        if (auto *a = job.ObjectAs<TAnimalObj>(i); a && a->Selected && a->SAID > 0 && a->SAID != DamSAID)
            out << a;
    return out;
}

QList<TAnimalObj *> SelectedDams()
{
    QList<TAnimalObj *> out;
    const TStringList &dams = LSJobAnimals::BirthDams();
    for (int i = 0; i < dams.Count(); ++i)
        if (auto *a = dams.ObjectAs<TAnimalObj>(i); a && a->Selected)
            out << a;
    return out;
}

void GiveBirthDates(const QList<TAnimalObj *> &Offspring, TDateTime JobDate)
{
    // A date already present is kept; the job's date is stored without its time of day.
    for (TAnimalObj *a : Offspring)
        if (a->BirthDate <= 0)
            a->BirthDate = SysUtils::DateOf(JobDate);
}

void ApplyParent(const QList<TAnimalObj *> &Offspring, bool Sire, int ParentID, const QString &Nickname)
{
    // An ID of 0 or below means no parent: -1 is stored and the nickname is emptied with it, so no
    // name of a former parent remains.
    const int id = ParentID > 0 ? ParentID : -1;
    const QString name = id > 0 ? SysUtils::LeftChars(Nickname, 25) : QString();
    for (TAnimalObj *a : Offspring) {
        (Sire ? a->SireAID : a->DamAID) = id;
        (Sire ? a->SireNickname : a->DamNickname) = name;
    }
}

void UpdateDetails(TAnimalObj &Offspring, const TBirthDetails &Details)
{
    // The time of day is dropped, as in GiveBirthDates.
    Offspring.BirthDate = SysUtils::DateOf(Details.BirthDate);
    Offspring.NickName = SysUtils::LeftChars(Details.NickName, 25);
    Offspring.Tattoo = SysUtils::LeftChars(Details.Tattoo, 20);
    Offspring.OtherID = SysUtils::LeftChars(Details.OtherID, 20);
    Offspring.Weight = Details.BirthWeight;
}

} // namespace LSBirthAnimals
