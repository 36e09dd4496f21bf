/*
 * Fills a client database with livestock test data and runs single stock jobs on it. Build inserts
 * farms, paddocks, categories and subcategories as plain rows, then has AddMob put each mob in the
 * yards through the stocking engine and record its opening statistics. Extra mobs are then moved
 * day by day through Apply, which turns a TJob into engine calls. Apply shares the wizard data
 * with the engine: it clears it before a first run and takes the job's numbers from it afterwards,
 * so a replay can pass the same numbers again.
 */
#include "tests/vek/support/LivestockFixture.h"

#include "vek/db/Formulae.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSStockingEngine.h"

#include <QDate>

namespace LivestockFixture {

namespace {

using LSBoundSQL::Insert;
using LSBoundSQL::YesNo;

// DSEArea is a QVariant so that a paddock can be given no value at all, as Flat is. AArea is 30
// for every paddock, so only DseArea tells their areas apart.
void Paddock(int PdkID, int FarmID, const QString &Name, const QVariant &DSEArea)
{
    Insert(QStringLiteral("PdkStats"), {{QStringLiteral("ClientID"), ClientID},
                                        {QStringLiteral("FarmID"), FarmID},
                                        {QStringLiteral("PdkID"), PdkID},
                                        {QStringLiteral("Pdk"), Name},
                                        {QStringLiteral("AArea"), 30.0},
                                        {QStringLiteral("DseArea"), DSEArea}});
}

} // namespace

// The day all of Build's mobs are created; the extra mobs' moves start one day later, on 2 July
// 2024.
TDateTime StartDate()
{
    return SysUtils::QDateToDateTime(QDate(2024, 7, 1));
}

// Adds a mob in three steps: its row in the mob list, its creation in the yards by the engine, and
// its opening statistics. Code with " mob" appended serves as nickname, engine group and
// statistics group, so a change to one must be made to all three.
void AddMob(int MobID, const QString &Code, int CatID, const QString &SubCatID, const QString &Sex, int Tally,
            TDateTime Date)
{
    Insert(QStringLiteral("LS_MobsList"), {{QStringLiteral("ClientID"), ClientID},
                                           {QStringLiteral("MobID"), MobID},
                                           {QStringLiteral("MobCode"), Code},
                                           {QStringLiteral("Nickname"), QString(Code + QStringLiteral(" mob"))},
                                           {QStringLiteral("CatID"), CatID},
                                           {QStringLiteral("SubCatID"), SubCatID},
                                           {QStringLiteral("Sex"), Sex},
                                           {QStringLiteral("YearBorn"), QStringLiteral("22")},
                                           {QStringLiteral("NumStart"), double(Tally)},
                                           {QStringLiteral("LstUpdate"), double(SysUtils::DateOf(Date))},
                                           {QStringLiteral("Current"), YesNo(true)},
                                           {QStringLiteral("OnAgistment"), YesNo(false)},
                                           {QStringLiteral("TransferedIN"), YesNo(false)},
                                           {QStringLiteral("InternalAgistment"), YesNo(false)},
                                           {QStringLiteral("IncludeInPickLists"), YesNo(true)},
                                           {QStringLiteral("MapSymbol"), QStringLiteral("5")}});
    // One new ID is both job number and sequence, and goes to the engine and the statistics alike,
    // so both sets of records belong to the same job.
    const int job = Formulae::GetNextPrimaryID();
    LSStockingEngine::CrateNewMob(Yards, MobID, Code + QStringLiteral(" mob"), Date, Tally, QStringLiteral("#"), job,
                                  job, 0, 0, 0);
    LSJobRecords::TMobStatValues start;
    start.Group = Code + QStringLiteral(" mob");
    // The opening head count both as added and as corrections, so a mob of 50 starts with 50 in
    // each.
    start.Add = start.Corrections = Tally;
    LSJobRecords::UpdateMobStatistics(job, job, kAddMobOperation, Date, MobID, Yards, start);
}

// Returns the number of jobs: five base mobs, one per extra mob and one per extra mob and day. Two
// extra mobs over three days give 5 + 2 + 6 = 13. The IDs are fixed, so a second call on the same
// database would insert them again.
int Build(const TSize &Size)
{
    Insert(QStringLiteral("Farms"), {{QStringLiteral("ClientID"), ClientID},
                                     {QStringLiteral("FarmID"), FarmRiver},
                                     {QStringLiteral("Farm"), FarmRiverName}});
    Insert(QStringLiteral("Farms"), {{QStringLiteral("ClientID"), ClientID},
                                     {QStringLiteral("FarmID"), FarmHill},
                                     {QStringLiteral("Farm"), FarmHillName}});
    Paddock(PdkTop, FarmRiver, QStringLiteral("Top"), 20.0);
    Paddock(PdkFlat, FarmRiver, QStringLiteral("Flat"), QVariant());
    Paddock(PdkRidge, FarmHill, QStringLiteral("Ridge"), 50.0);
    Paddock(PdkGully, FarmHill, QStringLiteral("Gully"), 10.0);
    // Extra paddocks are numbered from 1000 without gaps; pdkAt below relies on this.
    for (int i = 0; i < Size.ExtraPaddocks; ++i)
        Paddock(1000 + i, FarmRiver, QStringLiteral("Extra %1").arg(i + 1), 15.0);
    Insert(QStringLiteral("LS_Categories"), {{QStringLiteral("ClientID"), ClientID},
                                             {QStringLiteral("CatID"), CatSheep},
                                             {QStringLiteral("Category"), QStringLiteral("Sheep")},
                                             {QStringLiteral("Males"), QStringLiteral("Rams")},
                                             {QStringLiteral("Females"), QStringLiteral("Ewes")},
                                             {QStringLiteral("Neuter"), QStringLiteral("Wethers")},
                                             {QStringLiteral("LivestockType"), 1},
                                             {QStringLiteral("DefaultLSUnitRating"), 1.5},
                                             {QStringLiteral("LinkToAccounts"), YesNo(true)}});
    // Cattle has no names for the sexes and no default rating, unlike Sheep, so both a full and a
    // sparse category are present.
    Insert(QStringLiteral("LS_Categories"), {{QStringLiteral("ClientID"), ClientID},
                                             {QStringLiteral("CatID"), CatCattle},
                                             {QStringLiteral("Category"), QStringLiteral("Cattle")},
                                             {QStringLiteral("LivestockType"), 0},
                                             {QStringLiteral("LinkToAccounts"), YesNo(false)}});
    // A subcategory code is unique only within its category: "A" is Merino for sheep and Angus for
    // cattle, so a lookup needs CatID as well.
    const struct {
        int CatID;
        const char *Code, *Name;
        bool Breeder;
    } subCats[] = {
        {CatSheep, "A", "Merino", true}, {CatSheep, "B", "Crossbred", false}, {CatCattle, "A", "Angus", false}};
    for (const auto &s : subCats)
        Insert(QStringLiteral("LS_SubCats"), {{QStringLiteral("ClientID"), ClientID},
                                              {QStringLiteral("CatID"), s.CatID},
                                              {QStringLiteral("SubCatID"), QString::fromLatin1(s.Code)},
                                              {QStringLiteral("SubCategory"), QString::fromLatin1(s.Name)},
                                              {QStringLiteral("ShortName"), QString::fromLatin1(s.Name).left(3)},
                                              {QStringLiteral("IsABreeder"), YesNo(s.Breeder)}});
    int jobs = 0;
    const TDateTime start = StartDate();
    AddMob(MobRams, QStringLiteral("M-22-001-01A"), CatSheep, QStringLiteral("A"), QStringLiteral("M"), 50, start);
    AddMob(MobEwes, QStringLiteral("F-22-002-01A"), CatSheep, QStringLiteral("A"), QStringLiteral("F"), 50, start);
    AddMob(MobWethers, QStringLiteral("N-22-003-01B"), CatSheep, QStringLiteral("B"), QStringLiteral("N"), 50, start);
    AddMob(MobMixed, QStringLiteral("X-MX-004-01B"), CatSheep, QStringLiteral("B"), QStringLiteral("X"), 50, start);
    AddMob(MobSteers, QStringLiteral("U-22-005-02A"), CatCattle, QStringLiteral("A"), QStringLiteral("U"), 20, start);
    // AddMob does not count its own jobs, so they are added here.
    jobs += 5;
    for (int m = 0; m < Size.ExtraMobs; ++m) {
        // Numbering starts at 100, clear of the base mobs' 001 to 005: the first extra mob is
        // F-23-100-01A.
        AddMob(2000 + m, QStringLiteral("F-23-%1-01A").arg(m + 100, 3, 10, QLatin1Char('0')), CatSheep,
               QStringLiteral("A"), QStringLiteral("F"), 100, start);
        ++jobs;
    }
    const int paddocks = 4 + Size.ExtraPaddocks;
    // Turns a running index into a paddock ID: 0 to 3 are the base paddocks, 5 is 1001.
    auto pdkAt = [&](int i) {
        const int base[] = {PdkTop, PdkFlat, PdkRidge, PdkGully};
        return i < 4 ? base[i] : 1000 + (i - 4);
    };
    // Each extra mob stands in the yards, then every day half its head goes on to the next paddock.
    for (int day = 1; day <= Size.Days; ++day)
        for (int m = 0; m < Size.ExtraMobs; ++m) {
            TJob job;
            job.Kind = jkMove;
            job.MobID = 2000 + m;
            // The source is the previous day's destination. With four paddocks, mob index 1 goes
            // from the yards to Flat on day 1, Flat to Ridge on day 2, Ridge to Gully on day 3
            // and, wrapping round, Gully to Top on day 4.
            job.FromPdkID = day == 1 ? Yards : pdkAt((m + day - 2) % paddocks);
            // Of the 100 head, 50 leave the yards on day 1 and 25 move on each later day, so the
            // source always holds enough.
            job.Dests = {{pdkAt((m + day - 1) % paddocks), 50 / (day == 1 ? 1 : 2), 0}};
            job.Date = start + day;
            job.Group = QStringLiteral("Extra");
            Apply(job, false);
            ++jobs;
        }
    return jobs;
}

// Runs one job through the engine. A first run overwrites the job's JobNo and Sequence with the
// numbers it was given; a replay passes those already in Job, leaves Job unchanged and does not
// reset the wizard data.
void Apply(TJob &Job, bool Replay)
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    if (!Replay) {
        w.reset();
        Job.JobNo = 0;
        Job.Sequence = 0;
    }
    // Read after the zeroing above, so every engine call of a first run gets 0 for both, even when
    // a move has several destinations.
    const int jobNo = Job.JobNo, seq = Job.Sequence;
    switch (Job.Kind) {
    case jkCreate:
        // Here FromPdkID is the paddock the mob is put into. Unlike AddMob, this case inserts no
        // mob list row and makes no statistics call.
        LSStockingEngine::CrateNewMob(Job.FromPdkID, Job.MobID, Job.Group, Job.Date, Job.Tally, Job.Code, jobNo, seq, 0,
                                      Job.DSE, Job.CS);
        break;
    case jkMove:
        // Each destination is a pair of calls with the same tally, out and then in, so 10 and 15
        // head to two paddocks take 25 from the source. With no destinations the engine is not
        // called.
        for (const TDest &d : Job.Dests) {
            LSStockingEngine::MoveTheseOut(Job.FromPdkID, d.PdkID, Job.MobID, Job.Date, Job.Time, Job.Group, d.Tally, 0,
                                           true, true, jobNo, seq, false, false, 0);
            // A body weight of 0 counts as not given and passes "#" in place of "B".
            LSStockingEngine::MoveTheseIn(Job.FromPdkID, d.PdkID, Job.MobID, Job.Date, Job.Time, d.Tally, Job.Group, 0,
                                          d.BodyWgt, 0, 0, d.BodyWgt != 0 ? QStringLiteral("B") : QStringLiteral("#"),
                                          0, 0, 0, jobNo, seq, false, 0);
        }
        break;
    case jkAttributes:
        // DSE, CS and BodyWgt are all handed over together, zeros included; Tally and Dests play
        // no part.
        LSStockingEngine::AttributeChanges(Job.FromPdkID, Job.MobID, 0, Job.Date, Job.DSE, Job.CS, Job.BodyWgt, -1, 0,
                                           0, 0, 0, true, false, false, false, true, 0, 0, 0, 0, 0, jobNo, seq,
                                           QStringLiteral("#"), true);
        break;
    case jkRename:
        LSStockingEngine::LSGroupNameChange(Job.FromPdkID, Job.MobID, Job.Group, Job.Date, true, jobNo, seq);
        break;
    }
    // Must follow the engine calls, since the numbers are read from the wizard data they share.
    if (!Replay) {
        Job.JobNo = w.JobNo;
        Job.Sequence = w.Sequence();
    }
}

} // namespace LivestockFixture
