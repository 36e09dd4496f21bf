/*
 * Posts births, matings and pregnancy tests to the livestock tables and loads recorded births and
 * matings back for editing. Offspring lines are kept in the work table LSBirths while a births job
 * is being entered; PostBirths reads them from there. What is entered for a job as one figure is
 * shared over the dam mobs by their standing head, and one record is written per mob, or per
 * offspring line and mob for births. The shares are matched to mobs by position, so the lists of
 * dams, tallies and shares must keep the same order.
 */
#include "vek/lspages/LSBreeding.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSStockingEngine.h"
#include "vek/livestock/LSWorkLines.h"
#include "vek/lspages/LSTreatments.h"

#include <numeric>

namespace LSBreeding {

namespace {

int Sum(const QList<int> &Values)
{
    return std::accumulate(Values.begin(), Values.end(), 0);
}

// The dams that take part: head standing above 0.
QList<const TMobObj *> StandingDams(const TKeyedList<TMobObj> &Dams)
{
    // Keeps the order of the list. TalliesOf follows that order too, which lets an index into the
    // shares serve as an index into these dams. The pointers belong to the keyed list.
    QList<const TMobObj *> dams;
    for (int i = 0; i < Dams.Count(); ++i)
        if (const TMobObj *m = Dams.Objects(i); m && m->HeadStanding() > 0)
            dams << m;
    return dams;
}

QList<int> TalliesOf(const QList<const TMobObj *> &Dams)
{
    QList<int> t;
    for (const TMobObj *m : Dams)
        t << m->HeadStanding();
    return t;
}

// Adds up the whole list, including mobs that StandingDams leaves out; a missing entry counts as
// 0.
int TotalOf(const TKeyedList<TMobObj> &Dams)
{
    int total = 0;
    for (int i = 0; i < Dams.Count(); ++i)
        total += Dams.Objects(i) ? Dams.Objects(i)->HeadStanding() : 0;
    return total;
}

QVariant IdOrNull(int ID)
{
    // An invalid QVariant is bound as null, so a job without a mating stores no ID instead of 0 or
    // a negative number.
    return ID > 0 ? QVariant(ID) : QVariant();
}

// The columns a breeding job's mob record of a dam mob shares: Tally head at CostPerHead a head.
LSBoundSQL::TBinds DamRecord(const TMobObj &M, int JobNo, int Sequence, TDateTime Date, int ActivityID, int Tally,
                             double RateHd, double CostPerHead, bool SelectByIAR, int MatingID)
{
    // RateHd holds whatever percentage the caller passes: the percentage of sires for a mating,
    // the expected percentage for a pregnancy test. Tally is the head treated and CurrentMobTally
    // the head standing. The total cost follows from the first: 80 head at 1.25 cost 100, however
    // many stand in the mob.
    return {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
            {QStringLiteral("MobID"), M.MobID},
            {QStringLiteral("PdkID"), M.PdkID},
            {QStringLiteral("Group"), LSBoundSQL::TextOrNull(M.Group)},
            {QStringLiteral("JobNo"), JobNo},
            {QStringLiteral("Sequence"), Sequence},
            {QStringLiteral("TheDate"), LSBoundSQL::DateOrNull(Date)},
            {QStringLiteral("ActivityID"), ActivityID},
            {QStringLiteral("ConID"), -1},
            {QStringLiteral("MethodID"), -1},
            {QStringLiteral("Tally"), Tally},
            {QStringLiteral("CurrentMobTally"), M.HeadStanding()},
            {QStringLiteral("RateHd"), RateHd},
            {QStringLiteral("Cost"), CostPerHead},
            {QStringLiteral("TtlCst"), Tally * CostPerHead},
            {QStringLiteral("SelectByIAR"), LSBoundSQL::YesNo(SelectByIAR)},
            {QStringLiteral("MatingID"), IdOrNull(MatingID)}};
}

} // namespace

QList<int> ShareByTally(const QList<int> &Tallies, int Head, int Total)
{
    // The result is read by position, one share for each tally. Head is the sum the tallies are
    // measured against and Total is the figure to be divided.
    return LSTreatments::GroupShares(Tallies, Head, Total);
}

// Makes one record per offspring line and dam mob. The stillborn are divided twice: first over the
// lines by their numbers, then within a line over the mobs that got a record.
QList<TBirthRecord> AllocateBirths(const QList<int> &DamTallies, int Mothers, int Stillborn, const QList<int> &Lines)
{
    QList<TBirthRecord> records;
    const int head = Sum(DamTallies);
    const QList<int> lineStillborn = ShareByTally(Lines, Sum(Lines), Stillborn);
    for (int row = 0; row < Lines.size(); ++row) {
        if (Lines[row] <= 0)
            continue;
        const QList<int> births = ShareByTally(DamTallies, head, Lines[row]);
        QList<TBirthRecord> written;
        QList<int> writtenTallies;
        for (int d = 0; d < DamTallies.size(); ++d) {
            // The mothers are divided by standing head: with 50 mothers and mobs of 60 and 40
            // head, 30 and 20 gave birth. The line does not enter into this, so a mob has the same
            // number of dams on each of its lines, and adding them up over the lines counts
            // mothers more than once. With no head at all the test avoids a division by zero.
            const int dams =
                head == 0 ? 0 : LSMovements::RoundHalfEven(double(Mothers) * DamTallies[d] / head);
            // A mob whose births or dams round to 0 gets no record. With 40 mothers, a mob of 1
            // among 100 head comes to 0.4 and is left out; EveryDamAllocated tells whether this
            // happened.
            if (births[d] > 0 && dams > 0) {
                written.append({row, d, births[d], dams, 0});
                writtenTallies << DamTallies[d];
            }
        }
        // Shared over the written records alone, using their own tallies, so that no stillborn
        // falls to a mob that has no record to carry it.
        const QList<int> still = ShareByTally(writtenTallies, Sum(writtenTallies), lineStillborn[row]);
        for (int i = 0; i < written.size(); ++i) {
            written[i].Stillborn = still[i];
            records << written[i];
        }
    }
    return records;
}

// Tries the allocation and counts its records: 3 standing mobs and 2 lines with a number must give
// 6. The stillborn can be passed as 0 because they have no influence on which records are made.
// With no mobs or no lines both sides are 0 and the answer is true.
bool EveryDamAllocated(const QList<int> &DamTallies, int Mothers, const QList<int> &Lines)
{
    int standing = 0;
    for (int t : DamTallies)
        standing += t > 0 ? 1 : 0;
    const QList<TBirthRecord> records = AllocateBirths(DamTallies, Mothers, 0, Lines);
    int lines = 0;
    for (int n : Lines)
        lines += n > 0 ? 1 : 0;
    return records.size() == standing * lines;
}

void ClearBirthsWork()
{
    // Has to run before recorded births are loaded, as LoadOffspringRows adds to the rows it
    // finds.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + BirthsTable);
}

int NextLineNo()
{
    // Goes on from the highest number in use, not from the count of rows, so a gap left by a
    // deleted line is not filled. The number is stored later as the SAID of the birth records.
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT MAX([LineNo]) FROM LSBirths"), 0,
                                   QStringLiteral("VekWorkLocal")) +
           1;
}

int OffspringTotal(int ExceptLine, int Number)
{
    // A negative ExceptLine asks for the plain sum, and Number is ignored. Otherwise Number stands
    // in for the line's stored figure: with lines of 10, 15 and 5, excepting the second and
    // passing 20 gives 35. This allows a new number to be checked before it is saved.
    if (ExceptLine < 0)
        return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT SUM(Tally) FROM LSBirths"), 0,
                                       QStringLiteral("VekWorkLocal"));
    return dbUtil::GetSQLIntegerEx(
               QStringLiteral("SELECT SUM(Tally) FROM LSBirths WHERE [LineNo] <> %1").arg(ExceptLine), 0,
               QStringLiteral("VekWorkLocal")) +
           Number;
}

bool IsOffspringMobUnique(int MobID, int LineNo)
{
    // The line's own row is left out, so that a line being edited does not clash with itself.
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM LSBirths WHERE (MobId = %1) AND ([LineNo] <> "
                                                  "%2)")
                                       .arg(MobID)
                                       .arg(LineNo),
                                   0, QStringLiteral("VekWorkLocal")) == 0;
}

bool NoEmptyOffspringRows()
{
    // Also true when there are no rows at all, so it does not tell whether any offspring were
    // entered.
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM LSBirths WHERE (Tally <= 0)"), 0,
                                   QStringLiteral("VekWorkLocal")) == 0;
}

// Brings the recorded births of a job back as offspring lines, adding up the records that
// PostBirths wrote for the separate dam mobs. The stored SAID becomes the line number again, which
// keeps the link to animals assigned to that line.
void LoadOffspringRows(int JobNo)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT LS_MobStats.MobID, SUM(LS_MobStats.Births) AS Tally, LS_MobsList.MobCode, "
                       "LS_MobsList.Nickname AS [Group], LS_MobStats.BreedID, LS_MobStats.MarketCategoryID, "
                       "LS_MobStats.SAID, SUM(LS_MobStats.MinWeight) AS MinWeight, SUM(LS_MobStats.AvgWeight) AS "
                       "AvgWeight, SUM(LS_MobStats.MaxWeight) AS MaxWeight, Max(LS_MobStats.SRYearBorn) AS YearBorn "
                       "FROM LS_MobStats LEFT JOIN LS_MobsList ON (LS_MobStats.ClientID = LS_MobsList.ClientID AND "
                       "LS_MobStats.MobID = LS_MobsList.MobID) WHERE LS_MobStats.Births <> 0 AND LS_MobStats.PdkID "
                       "<> -99 AND LS_MobStats.JobNo = :j GROUP BY LS_MobStats.MobID, LS_MobStats.BreedID, "
                       "LS_MobStats.MarketCategoryID, LS_MobsList.MobCode, LS_MobsList.Nickname, LS_MobStats.SAID "
                       "ORDER BY LS_MobStats.SAID, LS_MobStats.MobID"),
        {{QStringLiteral("j"), JobNo}});
    for (; !q->Eof(); q->Next()) {
        const int mob = q->FieldByName(QStringLiteral("MobID"))->AsInteger();
        const int tally = q->FieldByName(QStringLiteral("Tally"))->AsInteger();
        // The query also groups by breed, market category and SAID, so a mob can come up more than
        // once. It still gets one line: 12 and then 5 young become 17, and the line keeps the
        // number, breed and category of the first row, the one with the lowest SAID.
        if (dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT COUNT(*) FROM LSBirths WHERE MobID = %1").arg(mob), 0,
                                    QStringLiteral("VekWorkLocal")) > 0) {
            dbUtil::ExecWorkSQL(
                QStringLiteral("UPDATE LSBirths SET Tally = Tally + %1 WHERE MobID = %2").arg(tally).arg(mob));
            continue;
        }
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO LSBirths (MobCode, Tally, [Group], MobID, MobTally, IARTally, [LineNo], "
                           "Attribs, BreedID, MarketCategoryID, YearBorn) VALUES (:c, :t, :g, :m, 0, 0, :l, 0, :b, "
                           ":k, :y)"),
            {{QStringLiteral("c"), q->FieldByName(QStringLiteral("MobCode"))->AsString()},
             {QStringLiteral("t"), tally},
             {QStringLiteral("g"), q->FieldByName(QStringLiteral("Group"))->AsString()},
             {QStringLiteral("m"), mob},
             {QStringLiteral("l"), q->FieldByName(QStringLiteral("SAID"))->AsInteger()},
             {QStringLiteral("b"), q->FieldByName(QStringLiteral("BreedID"))->AsInteger()},
             {QStringLiteral("k"), q->FieldByName(QStringLiteral("MarketCategoryID"))->AsInteger()},
             {QStringLiteral("y"), q->FieldByName(QStringLiteral("YearBorn"))->AsString()}},
            QStringLiteral("VekWorkLocal"));
    }
}

// Writes the births and puts the young into the paddocks of their dams. The work lines are read
// completely first; then the dams' attributes are applied, and for each allocated record come the
// statistics row, the attributes of the young and the new mob.
void PostBirths(const TBirthsJob &Job, const TKeyedList<TMobObj> &Dams)
{
    struct TLine {
        int LineNo, MobID, Number;
        QString Group, YearBorn;
    };
    // The two lists are filled in step, because a record's Row, an index into numbers, is used to
    // find its line.
    QList<TLine> lines;
    QList<int> numbers;
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(
            QStringLiteral("SELECT [LineNo], MobID, Tally, [Group], YearBorn FROM LSBirths ORDER BY AutoID"));
        for (; !q->Eof(); q->Next()) {
            lines.append({q->Field(0)->AsInteger(), q->Field(1)->AsInteger(), q->Field(2)->AsInteger(),
                          q->Field(3)->AsString(), q->Field(4)->AsString()});
            numbers << lines.back().Number;
        }
    }
    const int total = TotalOf(Dams);
    const QList<const TMobObj *> dams = StandingDams(Dams);
    for (const TMobObj *m : dams)
        LSWorkLines::ApplyWorkLineAttributes(0, m->MobID, m->PdkID, total, m->HeadStanding(), true, true);
    // Head of all the dam mobs of the job that stand in one paddock, as several of them can share
    // it.
    const auto inPaddock = [&Dams](int PdkID) {
        int head = 0;
        for (int i = 0; i < Dams.Count(); ++i)
            if (const TMobObj *m = Dams.Objects(i); m && m->PdkID == PdkID)
                head += m->HeadStanding();
        return head;
    };
    for (const TBirthRecord &r : AllocateBirths(TalliesOf(dams), Job.Mothers, Job.Stillborn, numbers)) {
        const TLine &l = lines[r.Row];
        const TMobObj &m = *dams[r.Dam];
        // MobID is the mob of the young, while PdkID and DamMobID come from the dam mob. SAID
        // holds the line number, which LoadOffspringRows reads back.
        LSBoundSQL::Insert(QStringLiteral("LS_MobStats"),
                           {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                            {QStringLiteral("MobID"), l.MobID},
                            {QStringLiteral("Group"), LSBoundSQL::TextOrNull(l.Group)},
                            {QStringLiteral("JobNo"), Job.JobNo},
                            {QStringLiteral("Sequence"), Job.Sequence},
                            {QStringLiteral("ActivityID"), Job.OperationID},
                            {QStringLiteral("Births"), r.Births},
                            {QStringLiteral("TheDate"), LSBoundSQL::DateOrNull(Job.JobDate)},
                            {QStringLiteral("DamTally"), r.Dams},
                            {QStringLiteral("StillBorns"), r.Stillborn},
                            {QStringLiteral("SRYearBorn"), LSBoundSQL::TextOrNull(l.YearBorn)},
                            {QStringLiteral("SelectByIAR"), LSBoundSQL::YesNo(Job.SelectByIAR)},
                            {QStringLiteral("PdkID"), m.PdkID},
                            {QStringLiteral("DamMobID"), m.MobID},
                            {QStringLiteral("CurrentMobTally"), Job.SelectByIAR ? 0 : m.HeadStanding()},
                            {QStringLiteral("SAID"), l.LineNo},
                            {QStringLiteral("MatingID"), IdOrNull(Job.MatingID)}});
        double dse = 0, cs = 0;
        // Runs before the code is read and the mob is made: dse and cs are filled here and passed
        // on to CrateNewMob.
        LSWorkLines::ApplyWorkLineAttributesEx(l.LineNo, l.MobID, m.PdkID, total, inPaddock(m.PdkID), dse, cs, true,
                                               false);
        // The young carry the code of their attribute row, as the stock-number replay reads it again.
        QString code = QStringLiteral("#");
        double x = 0, y = 0, z = 0, weight = 0, rowCS = 0, rowDSE = 0;
        // A row found with a blank code falls back to the starting value, so the mob is not
        // created with an empty one.
        if (LSStockingEngine::ReadJobAttributes(Job.JobNo, l.MobID, m.PdkID, code, z, y, x, weight, rowCS, rowDSE) &&
            code.trimmed().isEmpty())
            code = QStringLiteral("#");
        LSStockingEngine::CrateNewMob(m.PdkID, l.MobID, l.Group, Job.JobDate, r.Births, code.trimmed(), Job.JobNo,
                                      Job.Sequence, AppContext::CurrentClientID, dse, cs);
    }
}

void PostMating(const TMatingJob &Job, const TKeyedList<TMobObj> &Dams, const TKeyedList<TMobObj> &Sires)
{
    const int total = TotalOf(Dams);
    const QList<const TMobObj *> dams = StandingDams(Dams);
    // The number mated is shared over the standing mobs; the share is then taken by index, except
    // for mobs with animals picked one by one, which use their own count.
    const QList<int> counts = ShareByTally(TalliesOf(dams), total, Job.NumberMated);
    for (int i = 0; i < dams.size(); ++i) {
        const TMobObj &m = *dams[i];
        // Dams picked one by one: each mob mated its picked females.
        const int count = Job.SelectByIAR ? m.IARTally : counts[i];
        LSBoundSQL::Insert(QStringLiteral("LS_MobRecs"),
                           DamRecord(m, Job.JobNo, Job.Sequence, Job.JobDate, Job.ActivityID, count, Job.PercentSires,
                                     Job.CostPerHead, Job.SelectByIAR, Job.MatingID));
        LSWorkLines::ApplyWorkLineAttributes(0, m.MobID, m.PdkID, total, m.HeadStanding(), true, false);
    }
    for (int i = 0; i < Sires.Count(); ++i) {
        const TMobObj *s = Sires.Objects(i);
        if (!s)
            continue;
        // An out date that is not set, or lies before the earliest one allowed, is stored as null.
        // LoadMatingSires makes the same cut when reading.
        const bool dated = s->SireOutDate > 0 && s->SireOutDate >= Job.EarliestOutDate;
        LSBoundSQL::Insert(QStringLiteral("LS_MateSires"),
                           {{QStringLiteral("ClientID"), AppContext::CurrentClientID},
                            {QStringLiteral("JobNo"), Job.JobNo},
                            {QStringLiteral("Sequence"), Job.Sequence},
                            {QStringLiteral("TheDate"), LSBoundSQL::DateOrNull(Job.JobDate)},
                            {QStringLiteral("MobID"), s->MobID},
                            {QStringLiteral("PdkID"), s->PdkID},
                            {QStringLiteral("OffFarm"), LSBoundSQL::YesNo(s->OffFarm)},
                            {QStringLiteral("Tally"), s->HeadInJob()},
                            {QStringLiteral("CurrentMobTally"), s->HeadStanding()},
                            {QStringLiteral("SireOutDate"), dated ? QVariant(double(s->SireOutDate)) : QVariant()}});
    }
}

QList<TSireRow> LoadMatingSires(int JobNo, TDateTime Earliest)
{
    QList<TSireRow> rows;
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(LSDataModule::GetLSData()->DesignSQL(QStringLiteral("MatSireEditRecs")),
                         {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), AppContext::CurrentClientID}});
    // Rows with the same paddock, mob and farm flag are merged if they follow one another: the
    // first is kept and the tallies of the others are not added. The comparison looks at the last
    // row only, so it relies on the order the query delivers.
    for (; !q->Eof(); q->Next()) {
        TSireRow r;
        r.PdkID = q->FieldByName(QStringLiteral("PdkID"))->AsInteger();
        r.MobID = q->FieldByName(QStringLiteral("MobID"))->AsInteger();
        r.OffFarm = q->FieldByName(QStringLiteral("OffFarm"))->AsBoolean();
        if (!rows.isEmpty() && rows.back().PdkID == r.PdkID && rows.back().MobID == r.MobID &&
            rows.back().OffFarm == r.OffFarm)
            continue;
        r.MobCode = q->FieldByName(QStringLiteral("MobCode"))->AsString().trimmed();
        r.Pdk = q->FieldByName(QStringLiteral("Pdk"))->AsString();
        r.Tally = q->FieldByName(QStringLiteral("Tally"))->AsInteger();
        r.CurrentMobTally = q->FieldByName(QStringLiteral("CurrentMobTally"))->AsInteger();
        const TDateTime out = q->FieldByName(QStringLiteral("SireOutDate"))->AsFloat();
        r.SireOutDate = out >= Earliest ? out : 0;
        // Off-farm sires are tested first, so they get their own caption whatever IDs they have.
        // For single animals both IDs must be -99 or 0; if one of them is real, the group is
        // looked up like that of any mob.
        if (r.OffFarm) {
            r.Group = QStringLiteral("Off Farm Animals");
            r.MobCode = QStringLiteral("* Off Farm");
            r.Pdk = QStringLiteral("N/A");
        } else if ((r.MobID == -99 || r.MobID == 0) && (r.PdkID == -99 || r.PdkID == 0)) {
            r.Group = QStringLiteral("Individual Animals");
            r.MobCode = QStringLiteral("* Individuals");
            r.Pdk = QStringLiteral("N/A");
        } else {
            r.Group = LSJobRecords::GetMobGroupInPaddock(r.PdkID, r.MobID, false);
        }
        rows << r;
    }
    return rows;
}

QList<TPregTotals> SharePregTotals(const QList<int> &DamTallies, const TPregTotals &Totals)
{
    // Holds one set of totals per dam mob, in the order of the tallies. The kinds of total are
    // shared independently, so nothing here ties the parts of one mob to each other.
    QList<TPregTotals> shares(DamTallies.size());
    const int head = Sum(DamTallies);
    for (int k = 0; k < ptCount; ++k) {
        const QList<int> part = ShareByTally(DamTallies, head, Totals[size_t(k)]);
        for (int d = 0; d < DamTallies.size(); ++d)
            shares[d][size_t(k)] = part[d];
    }
    return shares;
}

TEmbryoSummary EmbryoSummary(int Tested, int One, int Two, int Three, int Four)
{
    // With 100 tested, of which 50 carry one, 30 two and 5 three, 15 are empty and 50 + 60 + 15 =
    // 125 young are expected, or 125 percent. Empty is not held at 0: it turns negative when the
    // counts exceed the number tested, which a caller can use to notice the mismatch.
    TEmbryoSummary s;
    s.Empty = Tested - One - Two - Three - Four;
    s.ExpectedTally = std::max(0, One + 2 * Two + 3 * Three + 4 * Four);
    s.ExpectedPercent = Global::SafeDivide(s.ExpectedTally, Tested) * 100;
    return s;
}

void PostPregTest(const TPregTestJob &Job, const TKeyedList<TMobObj> &Dams)
{
    // When a job is edited, its earlier records and attributes go first; otherwise the inserts
    // below would stand beside them. The job number alone selects them, so all sequences of the
    // job are removed.
    if (Job.Editing) {
        dbUtil::DeleteWhere(QStringLiteral("ls_mobrecs"), QStringLiteral("jobno = %1").arg(Job.JobNo));
        dbUtil::DeleteWhere(QStringLiteral("ls_attributes"), QStringLiteral("jobno = %1").arg(Job.JobNo));
    }
    const LSWorkLines::TWorkLineAttributes a = LSWorkLines::ReadWorkLineAttributes(0);
    // An average weight other than 0 selects code B, and that code in turn sets Display below.
    const QString code = a.AveWeight != 0 ? QStringLiteral("B") : QStringLiteral("#");
    TPregTotals totals = Job.Totals;
    // The number weighed is taken from the work line, replacing what the job passed, and is then
    // shared over the mobs like the other totals.
    totals[ptWeighed] = a.Tally;
    // This flag and the percentage below are taken from the whole job, not from a mob's share, so
    // all its mobs get the same values. A mob whose own embryo counts are 0 is still marked
    // pregnant if any were found in the job. With 30 multiples among 80 pregnant the percentage is
    // 37.5.
    const bool anyPregnant = Job.Totals[ptOne] + Job.Totals[ptTwo] + Job.Totals[ptThree] + Job.Totals[ptFour] > 0;
    const double multiples =
        Global::SafeDivide(Job.Totals[ptMultiples], Job.Totals[ptPregnant]) * 100;
    const QList<const TMobObj *> dams = StandingDams(Dams);
    const QList<TPregTotals> shares = SharePregTotals(TalliesOf(dams), totals);
    for (int i = 0; i < dams.size(); ++i) {
        const TMobObj &m = *dams[i];
        const TPregTotals &q = shares[i];
        // The tally is the mob's share of those tested, so the total cost covers tested animals
        // and not the whole mob.
        LSBoundSQL::TBinds row = DamRecord(m, Job.JobNo, Job.Sequence, Job.JobDate, Job.ActivityID, q[ptTested],
                                           Job.ExpectedPercent, Job.CostPerHead, Job.SelectByIAR, Job.MatingID);
        row << LSBoundSQL::TBinds{{QStringLiteral("ExtraData"), QString::number(multiples, 'g', 15)},
                                  {QStringLiteral("DueDate"), LSBoundSQL::DateOrNull(Job.DueDate)}};
        LSBoundSQL::Insert(QStringLiteral("LS_MobRecs"), row);
        LSJobRecords::TAttributeValues v;
        v.DSE = a.DSE;
        v.CS = a.CS;
        v.BW = a.AveWeight;
        v.MinBW = a.MinWeight;
        v.MaxBW = a.MaxWeight;
        // Weights and condition are the same for each mob of the job; this count and the embryo
        // counts below are the mob's own shares.
        v.TallyWeighed = q[ptWeighed];
        v.WOSB = a.WOSB;
        v.IsActual = a.IsActual;
        v.Mated = true;
        v.Wet = a.Wet;
        v.Pregnant = anyPregnant;
        v.OneEmbryo = q[ptOne];
        v.TwoEmbryos = q[ptTwo];
        v.ThreeEmbryos = q[ptThree];
        v.FourEmbryos = q[ptFour];
        v.WeightNameID = a.WeightNameID;
        v.AttributeID = 0;
        v.Display = code == QLatin1String("B");
        LSJobRecords::UpdateAttributes(Job.JobNo, Job.Sequence, m.MobID, Job.JobDate, m.PdkID, m.Group, code, v, -1);
    }
}

} // namespace LSBreeding
