// Stock numbers never drift: generated job histories applied as the saves apply them (and replayed by the wizard's
// rule), after every job a rebuild from the first, a random and the last date gives back the same stocking rows and
// attribute rows. The number changes of the alter-numbers page, the estimated deaths and the quick entry go through
// their own saves; movements (with deaths on the way and weighed arrivals, back-dated, inserted and edited) through
// the movement save of the wizard's Finish or of the map's dialog, replayed by their own rule; splits, joins and the
// attributes page's jobs through the saves of their pages.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSMobAttributes.h"
#include "vek/livestock/LSMovements.h"
#include "vek/livestock/LSNumberChanges.h"
#include "vek/livestock/LSSplitJoin.h"
#include "vek/livestock/LSStockingEngine.h"
#include "vek/livestock/LSStockingQueries.h"

#include <QRandomGenerator>
#include <QSet>

using namespace LivestockFixture;

namespace {

enum TKind { kCreate, kMove, kNumber, kRename, kAttributes, kAlter, kEstDeaths, kQuick, kSplit, kWeighing };

struct TDriverJob {
    TKind Kind = kMove;
    int MobID = 0, PdkID = 0;
    QList<TDest> Dests;
    int Day = 0;
    double Time = 0;
    int Tally = 0;
    double CS = 0, DSE = 0, BW = 0;
    QString Group, Note;
    int JobNo = 0, Sequence = 0;
    // The counts of the page saves; Head the mob's number before them.
    LSNumberChanges::TNumberCounts Counts;
    int Head = 0;
    // A split's destination mobs (one per destination) and a join's further sources (mob, paddock, head).
    QList<int> DestMobs;
    QList<std::tuple<int, int, int>> MoreSources;
};

const QList<int> kDriftPaddocks = {Yards, PdkTop, PdkFlat, PdkRidge, PdkGully, 1000, 1001};

QString Describe(const TDriverJob &J)
{
    static const char *kinds[] = {"create", "move",      "number", "rename", "attributes",
                                  "alter",  "estdeaths", "quick",  "split",  "weighing"};
    QString d = QStringLiteral("%1 %2 job %3 mob %4 pdk %5 day %6+%7 tally %8 cs %9 dse %10 bw %11 '%12'")
                    .arg(J.Note, QLatin1String(kinds[J.Kind]))
                    .arg(J.JobNo)
                    .arg(J.MobID)
                    .arg(J.PdkID)
                    .arg(J.Day)
                    .arg(J.Time)
                    .arg(J.Tally)
                    .arg(J.CS)
                    .arg(J.DSE)
                    .arg(J.BW)
                    .arg(J.Group);
    for (int i = 0; i < J.Dests.size(); ++i)
        d += QStringLiteral(" -> %1 x%2 bw %3 mob %4")
                 .arg(J.Dests[i].PdkID)
                 .arg(J.Dests[i].Tally)
                 .arg(J.Dests[i].BodyWgt)
                 .arg(J.DestMobs.value(i));
    for (const auto &[mob, pdk, head] : J.MoreSources)
        d += QStringLiteral(" + mob %1 pdk %2 x%3").arg(mob).arg(pdk).arg(head);
    const LSNumberChanges::TNumberCounts &c = J.Counts;
    if (c.Any())
        d += QStringLiteral(" counts d%1 rd%2 r%3 l%4 f%5 a%6 rm%7")
                 .arg(c.Deaths)
                 .arg(c.ReinstDeaths)
                 .arg(c.Rations)
                 .arg(c.Losses)
                 .arg(c.Found)
                 .arg(c.Add)
                 .arg(c.Remove);
    return d;
}

} // namespace

// A failed deletion ends the run with its message.
#define ASSERT_TRUE_OR(x)                                                                                              \
    if (!(x))                                                                                                          \
    return fail(QStringLiteral(#x))

class StockRebuildDrift : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // The quick entry's notices read settings.
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        for (int location : {3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), false);
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, DseArea) VALUES (1, 1, 1000, 'East', "
                            "12)"));
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, DseArea) VALUES (1, 2, 1001, 'West', "
                            "8)"));
        // The base mobs play no part: the generated mobs are the history.
        for (const char *t : {"LS_StkdPdks", "LS_MobStats", "LS_Attributes", "LS_Moves", "LS_MobsList"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
    }

    void TearDown() override
    {
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
        TLivestockTest::TearDown();
    }

    static TDateTime DayOf(int D) { return StartDate() + D; }

    // Stocking rows on every column but the row ID and URI; DaysIn 0 and null alike on a current row.
    QStringList Stocking() const
    {
        QStringList rows = QueryRows(QStringLiteral(
            "SELECT ClientID, JobNo, Sequence, TheDate, TheTime, OutDate, OutTime, MobID, PdkID, [Group], Tally, DSE, "
            "BodyWgt, CsIn, CsOut, IIf([Current] <> 0 AND Nz(DaysIn, 0) = 0, NULL, DaysIn), ArrivedOn, ComeFromPdkID, "
            "GoneToPdkID, [Current], BCDExcept, X, Y, Z, InDate, GUID, MgtGroup FROM LS_StkdPdks"));
        rows.sort();
        return rows;
    }
    // Attribute rows but those the rebuild supplies for stocking rows without one (the mobs' creations).
    QStringList Attributes() const
    {
        QStringList rows = QueryRows(QStringLiteral(
            "SELECT ClientID, JobNo, TheDate, Sequence, MobID, PdkID, [Group], DSE, CS, BW, BCDExcept, Display, URI, "
            "X, "
            "Y, Z, MinBW, MaxBW, TallyWeighed, WOSB, IsActual, Mated, Wet, Pregnant, WeightNameID, AttributeID FROM "
            "LS_Attributes WHERE JobNo NOT IN (SELECT JobNo FROM LS_MobStats WHERE ActivityID = 1154 AND PdkID = -1)"));
        rows.sort();
        return rows;
    }

    // Head of each mob in each paddock in force at the end of the day (or now, Day < 0).
    QMap<QPair<int, int>, int> Standing(int Day) const
    {
        const QString at =
            Day < 0 ? QStringLiteral("[Current] <> 0")
                    : QStringLiteral("TheDate <= %1 AND ([Current] <> 0 OR OutDate > %1)").arg(double(DayOf(Day)));
        QMap<QPair<int, int>, int> head;
        for (const QString &r :
             QueryRows(QStringLiteral("SELECT MobID, PdkID, Sum(Tally) FROM LS_StkdPdks WHERE %1 GROUP BY MobID, PdkID")
                           .arg(at)))
            head[{r.section(u'|', 0, 0).toInt(), r.section(u'|', 1, 1).toInt()}] = r.section(u'|', 2, 2).toInt();
        return head;
    }

    // Applies the job as its save does; JobNo and Sequence kept when set (an edit or an insert), else drawn.
    void Save(TDriverJob &J)
    {
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        const int keepJob = J.JobNo, keepSeq = J.Sequence;
        w.reset();
        if (keepJob)
            w.JobNo = keepJob;
        if (keepSeq)
            w.SetSequence(keepSeq);
        const TDateTime date = DayOf(J.Day);
        switch (J.Kind) {
        case kCreate:
            AddMob(J.MobID, QStringLiteral("T%1").arg(J.MobID), CatSheep, QStringLiteral("A"), QStringLiteral("F"),
                   J.Tally, date);
            J.JobNo = dbUtil::GetSQLIntegerDef(
                QStringLiteral("SELECT JobNo FROM LS_MobStats WHERE MobID = %1 AND PdkID = -1").arg(J.MobID), 0);
            J.Sequence = J.JobNo;
            return;
        case kMove:
            for (const TDest &d : J.Dests) {
                LSStockingEngine::MoveTheseOut(J.PdkID, d.PdkID, J.MobID, date, J.Time, J.Group, d.Tally, 0, true, true,
                                               0, 0, false, false, 0);
                LSStockingEngine::MoveTheseIn(J.PdkID, d.PdkID, J.MobID, date, J.Time, d.Tally, J.Group, 0, d.BodyWgt,
                                              0, 0, d.BodyWgt != 0 ? QStringLiteral("B") : QStringLiteral("#"), 0, 0, 0,
                                              0, 0, false, 0);
            }
            break;
        case kNumber: {
            LSStockingEngine::MoveTheseIn(J.PdkID, J.PdkID, J.MobID, date, 0, J.Tally, J.Group, 0, 0, 0, 0,
                                          QStringLiteral("N"), 0, 0, 0, 0, 0, true, 0);
            LSJobRecords::TMobStatValues v;
            v.Corrections = J.Tally;
            v.Group = J.Group;
            LSJobRecords::UpdateMobStatistics(w.JobNo, w.Sequence(), 1154, date, J.MobID, J.PdkID, v);
            break;
        }
        case kRename:
            LSStockingEngine::LSGroupNameChange(J.PdkID, J.MobID, J.Group, date, true, 0, 0);
            break;
        case kAlter:
        case kEstDeaths:
        case kQuick: {
            TMobObj mob;
            mob.MobID = J.MobID, mob.PdkID = J.PdkID, mob.Group = J.Group, mob.Tally = J.Head;
            w.SetJobDate(date);
            w.OperationID = J.Kind == kEstDeaths ? 1175 : 1154;
            if (J.Kind == kAlter) {
                LSNumberChanges::PostAlterNumbers(mob, J.Counts, QString(), {});
            } else if (J.Kind == kEstDeaths) {
                LSNumberChanges::PostEstimatedDeaths({LSNumberChanges::TEstDeathRow{&mob, J.Counts.Deaths}});
            } else {
                const LSNumberChanges::TNumberCounts &c = J.Counts;
                dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LS_QuickAdd"));
                dbUtil::ExecBoundSQL(
                    QStringLiteral("INSERT INTO LS_QuickAdd ([LineNo], MobID, PdkID, [Group], MobTally, Tally, [Add], "
                                   "[Remove], RDeaths, KFD, KFH, RRations, Lost, Found, DSE, CS, BW, Days) VALUES (1, "
                                   ":m, :p, :g, :t, :d, :a, :r, :rd, 0, :k, :rr, :l, :f, 0, 0, 0, 0)"),
                    {{QStringLiteral("m"), J.MobID},
                     {QStringLiteral("p"), J.PdkID},
                     {QStringLiteral("g"), J.Group},
                     {QStringLiteral("t"), J.Head},
                     {QStringLiteral("d"), c.Deaths},
                     {QStringLiteral("a"), c.Add},
                     {QStringLiteral("r"), c.Remove},
                     {QStringLiteral("rd"), c.ReinstDeaths},
                     {QStringLiteral("k"), c.Rations},
                     {QStringLiteral("rr"), c.ReinstRations},
                     {QStringLiteral("l"), c.Losses},
                     {QStringLiteral("f"), c.Found}},
                    dbUtil::CurrentWorkAlias);
                LSNumberChanges::PostQuickEntryLines({});
            }
            break;
        }
        case kSplit: {
            LSJobServices::LSEditJobDate = date;
            LSJobServices::LSEditJobTime = 0;
            w.SetJobDate(date);
            w.OperationID = 1176;
            LSSplitJoin::ResetSplitWorkTables();
            for (int i = 0; i < J.Dests.size(); ++i)
                dbUtil::ExecWorkSQL(QStringLiteral("INSERT INTO LSSplits ([LineNo], MobID, Tally, DestinationPdkID, "
                                                   "[Group], BreedID, MarketCategoryID, AvgWeight) VALUES (%1, %2, %3, "
                                                   "%4, 'T%2', -1, -1, 0)")
                                        .arg(i + 1)
                                        .arg(J.DestMobs[i])
                                        .arg(J.Dests[i].Tally)
                                        .arg(J.Dests[i].PdkID));
            std::vector<std::unique_ptr<TMobObj>> sources;
            QList<const TMobObj *> list;
            auto add = [&](int Mob, int Pdk, int Head) {
                auto m = std::make_unique<TMobObj>();
                m->MobID = Mob, m->PdkID = Pdk, m->Tally = Head;
                m->Group = LSJobRecords::GetMobGroupInPaddock(Pdk, Mob, false);
                list << m.get();
                sources.push_back(std::move(m));
            };
            add(J.MobID, J.PdkID, J.Head);
            for (const auto &[mob, pdk, head] : J.MoreSources)
                add(mob, pdk, head);
            LSSplitJoin::PostSplitJob(list);
            break;
        }
        case kWeighing: {
            LSJobServices::LSEditJobDate = date;
            w.SetJobDate(date);
            w.OperationID = 1181;
            TMobObj mob;
            mob.MobID = J.MobID, mob.PdkID = J.PdkID, mob.Group = J.Group, mob.Tally = J.Head;
            LSMobAttributes::TAttributeEntry e;
            e.Ave = J.BW, e.CS = J.CS, e.DSE = J.DSE, e.NumberWeighed = J.Tally;
            LSMobAttributes::PostAttributeJob({&mob}, {J.Tally}, e, {});
            break;
        }
        case kAttributes:
            LSStockingEngine::AttributeChanges(J.PdkID, J.MobID, 0, date, J.DSE, J.CS, J.BW, -1, 0, 0, 0, 0, true,
                                               false, false, false, true, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("#"),
                                               true);
            break;
        }
        J.JobNo = w.JobNo;
        J.Sequence = w.Sequence();
    }

    // The histories hold the number changes of the pages as well; or splits, joins and the attributes page's jobs.
    bool Pages = false, Splits = false;
    // Movements go through the movement save: the wizard's Finish (numbers, the page's post, later jobs renumbered,
    // commit, the replay by its rule) or the map's dialog.
    bool Saves = false;

    enum TMoveSave { msWizard, msInsert, msEdit, msMap };
    // How many movements of each kind the histories saved.
    QMap<QString, int> Covered;

    // The movement as the pages stage it and Finish saves it; the job keeps the moves' number.
    void SaveMove(TDriverJob &J, TMoveSave How)
    {
        LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
        const TDateTime date = DayOf(J.Day);
        w.reset();
        w.OperationID = 1153;
        w.OperationName = QStringLiteral("Livestock Movements");
        if (How == msEdit) {
            // As the diary's Edit and the move-stock page load it: the job's mob at its moment without the job.
            std::unique_ptr<TovQuery> entry =
                dbUtil::OpenQuery(QStringLiteral("SELECT * FROM LS_Moves WHERE JobNo = %1").arg(J.JobNo));
            LSEditRecs::SetLSEditingData(entry.get(), 24);
            LSEditRecs::TLSEditRequest request;
            request.RecsID = 24;
            request.ListKind = LSEditRecs::elOutline;
            LSEditRecs::TLSEditResult edit = LSEditRecs::SetupLSEdit(request);
            for (LSEditRecs::TLSEditNode &n : edit.Nodes)
                if (n.Selected && n.Mob)
                    w.Mobs.Add(QStringLiteral("m"), std::move(n.Mob));
        } else {
            w.SetJobDate(date);
            w.SetJobTime(J.Time);
            LSJobServices::LSEditJobDate = date;
            LSJobServices::LSEditJobTime = J.Time;
            if (How == msInsert) {
                w.IsInsert = true;
                w.JobNo = -1;
                w.SetSequence(J.Sequence);
            }
            if (How == msMap)
                w.FromMap = true;
            LSStockingQueries::TMobPdkList list = LSStockingQueries::FillMobPdkListAtDate(
                LSStockingQueries::mtOutline, LSStockingQueries::AllFarmsMarker, QStringLiteral("All"), false, date,
                J.Time, How == msInsert ? J.Sequence : -1, 0, false, false, false, false, 0, 0);
            for (LSStockingQueries::TMobPdkItem &item : list.Items)
                if (item.Mob && item.Mob->MobID == J.MobID && item.Mob->PdkID == J.PdkID)
                    w.Mobs.Add(QStringLiteral("m"), LSMobObjects::CopyMobObject(*item.Mob));
        }
        ASSERT_EQ(w.Mobs.Count(), 1) << Describe(J).toStdString();
        for (const TDest &d : J.Dests) {
            auto pdk = std::make_unique<LSGrazingCalcs::TPdkID>();
            pdk->PdkID = d.PdkID;
            pdk->DSEArea = 1;
            w.DestPaddocks.Add(QString::number(d.PdkID), std::move(pdk));
        }
        static const char *kHow[] = {"wizard", "inserted", "edited", "map"};
        ++Covered[QLatin1String(kHow[How])];
        if (J.Counts.Deaths > 0)
            ++Covered[QStringLiteral("deaths")];
        if (J.Note == QLatin1String("back-dated"))
            ++Covered[QStringLiteral("back-dated")];
        for (const TDest &d : J.Dests)
            if (d.BodyWgt != 0) {
                ++Covered[QStringLiteral("weighed")];
                break;
            }
        LSMovements::TMoveBands bands =
            LSMovements::BuildMoveBands(w.Mobs, J.Dests.size(), w.IsEdit, w.JobNo, &w.DestPaddocks);
        LSMovements::TMoveBand &band = bands.at(0);
        int moving = 0;
        band.Allocations.clear();
        for (const TDest &d : J.Dests) {
            band.Allocations << QString::number(d.Tally);
            moving += d.Tally;
            if (d.BodyWgt != 0)
                band.BW = QString::number(d.BodyWgt);
        }
        band.Mod = LSMovements::TModObj();
        band.Mod.Deaths = J.Counts.Deaths;
        band.Mod.Moving = moving;
        band.Mod.Leaving = band.Mob->Tally - J.Counts.Deaths - moving;
        if (How == msMap) {
            ASSERT_TRUE(LSMovements::SaveStandAloneMovement(bands, w.DestPaddocks, false)) << Describe(J).toStdString();
        } else {
            TDatabase *db = dbUtil::MainDatabaseObject();
            if (w.IsInsert)
                w.LoadLaterJobs();
            db->StartTransaction();
            if (w.IsEdit)
                LSJobServices::GetMobPdkListForJob(&w.RebuildMobs, w.JobNo, -1);
            else if (w.JobNo < 1)
                w.JobNo = Formulae::GetNextPrimaryID();
            if (w.Sequence() < 1)
                w.SetSequence(Formulae::GetNextPrimaryID());
            TDateTime last = 0;
            const bool before = LSStockingQueries::IsBeforeLastStocking(w.Sequence(), last, w.GetJobDate());
            LSMovements::SaveMovement(bands, w.DestPaddocks, false, false);
            const bool inserted = w.IsInsert;
            if (inserted)
                w.RenumberLaterJobs();
            db->Commit();
            const bool full = LSMovements::NeedsFullReplay(w.IsEdit, inserted, before, w.Mobs.Count() == 0);
            const LSJobServices::TMobPdkList list = w.GetRebuildMobList();
            LSJobServices::RebuildStockNumbersFromDate(
                w.GetLowestSequence(), full ? nullptr : &list, nullptr,
                w.IsEdit ? std::min(w.GetOriginalJobDate(), w.GetJobDate()) : w.GetJobDate(), true, false, false);
        }
        J.JobNo = w.JobNo;
        J.Sequence = w.Sequence();
    }
    static QSet<int> MobsOf(const TDriverJob &J)
    {
        QSet<int> mobs = {J.MobID};
        for (int mob : J.DestMobs)
            mobs << mob;
        for (const auto &[mob, pdk, head] : J.MoreSources)
            mobs << mob;
        return mobs;
    }
    // Does a job of the mob lie on or after the day?
    static bool MobHasJobFrom(const QList<TDriverJob> &Done, int MobID, int Day)
    {
        for (const TDriverJob &o : Done)
            if (o.MobID == MobID && o.Day >= Day)
                return true;
        return false;
    }

    void Rebuild(int Day)
    {
        LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, DayOf(Day), false, false, false);
    }

    // Draws one job from the stocking in force on its day; false when nothing stands then.
    bool Draw(QRandomGenerator &Rnd, int Day, int &NextMob, TDriverJob &J)
    {
        J.Day = Day;
        const QMap<QPair<int, int>, int> head = Standing(Day);
        QList<QPair<int, int>> stocked;
        for (auto it = head.cbegin(); it != head.cend(); ++it)
            if (it.value() > 1)
                stocked << it.key();
        // Joins want three mobs at least: the split histories make mobs more often.
        if (stocked.isEmpty() || (NextMob < 308 && Rnd.bounded(Splits ? 3 : 8) == 0)) {
            if (NextMob >= 308)
                return false;
            J.Kind = kCreate;
            J.MobID = NextMob++;
            J.Tally = 20 + Rnd.bounded(60);
            return true;
        }
        const QPair<int, int> at = stocked[Rnd.bounded(stocked.size())];
        J.MobID = at.first;
        J.PdkID = at.second;
        J.Group = LSJobRecords::GetMobGroupInPaddock(at.second, at.first, false);
        const int roll = Rnd.bounded(10);
        if (roll < 5) {
            J.Kind = kMove;
            J.Time = Rnd.bounded(4) * 0.25;
            int left = head[at];
            QList<int> others = kDriftPaddocks;
            others.removeAll(at.second);
            const int dests = 1 + Rnd.bounded(3);
            for (int d = 0; d < dests && left > 0; ++d) {
                TDest t;
                t.PdkID = others.takeAt(Rnd.bounded(others.size()));
                t.Tally = Rnd.bounded(3) == 0 ? left : 1 + Rnd.bounded(left);
                t.BodyWgt = Rnd.bounded(4) == 0 ? 30 + Rnd.bounded(30) : 0;
                left -= t.Tally;
                J.Dests << t;
            }
            // Through the movement save some of the rest die on the way.
            if (Saves && left > 0 && Rnd.bounded(3) == 0)
                J.Counts.Deaths = 1 + Rnd.bounded(left);
        } else if (Pages && (roll == 5 || roll == 6)) {
            // A page's number change: losses and removals within the head, the rest added.
            const int h = head[at];
            J.Kind = roll == 5 ? kAlter : kQuick;
            J.Head = h;
            LSNumberChanges::TNumberCounts &c = J.Counts;
            c.Deaths = Rnd.bounded(std::max(1, h / 4));
            c.Rations = Rnd.bounded(2);
            c.Losses = Rnd.bounded(2);
            c.Remove = Rnd.bounded(2);
            c.ReinstDeaths = Rnd.bounded(3);
            c.Found = Rnd.bounded(3);
            c.Add = Rnd.bounded(3);
            if (!c.Any())
                c.Add = 1;
            if (h + c.Change() < 1)
                c.Add += 1 - (h + c.Change());
        } else if (Splits && roll == 5 && head[at] > 1 && OtherMobs(head, at.first).size() > 0) {
            // A split into one or two other mobs, or, with another mob stocked, a join of both into a third.
            QList<QPair<int, int>> others;
            for (const auto &k : stocked)
                if (k.first != at.first)
                    others << k;
            QList<int> mobs = OtherMobs(head, at.first);
            J.Kind = kSplit;
            J.Head = head[at];
            QList<int> pdks = kDriftPaddocks;
            QList<QPair<int, int>> seconds;
            for (const auto &k : others)
                if (OtherMobs(head, k.first).size() > 1)
                    seconds << k;
            if (!seconds.isEmpty() && Rnd.bounded(2) == 0) {
                const QPair<int, int> second = seconds[Rnd.bounded(seconds.size())];
                QList<int> third = mobs;
                third.removeAll(second.first);
                J.MoreSources << std::tuple<int, int, int>{second.first, second.second, head[second]};
                J.DestMobs << third[Rnd.bounded(third.size())];
                J.Dests << TDest{pdks[Rnd.bounded(pdks.size())], J.Head + head[second], 0};
            } else {
                int left = J.Head;
                for (int d = 0; d < 1 + int(Rnd.bounded(2)) && left > 0 && !mobs.isEmpty(); ++d) {
                    const int n = 1 + Rnd.bounded(left);
                    J.DestMobs << mobs.takeAt(Rnd.bounded(mobs.size()));
                    J.Dests << TDest{pdks[Rnd.bounded(pdks.size())], n, 0};
                    left -= n;
                }
            }
        } else if (Splits && roll == 6) {
            J.Kind = kWeighing;
            J.Head = head[at];
            J.Tally = Rnd.bounded(J.Head + 1);
            J.BW = 30 + Rnd.bounded(40);
            J.CS = Rnd.bounded(4);
            J.DSE = Rnd.bounded(2) ? 1.5 : 0;
        } else if (Pages && roll == 7) {
            J.Kind = kEstDeaths;
            J.Head = head[at];
            J.Counts.Deaths = 1 + Rnd.bounded(head[at] - 1);
        } else if (roll < 7) {
            J.Kind = kNumber;
            J.Tally = Rnd.bounded(2) ? 1 + Rnd.bounded(10) : -(1 + Rnd.bounded(head[at] - 1));
        } else if (roll < 9) {
            J.Kind = kAttributes;
            J.CS = Rnd.bounded(2) ? 1 + Rnd.bounded(4) : 0;
            J.DSE = Rnd.bounded(2) ? 1 + Rnd.bounded(3) * 0.5 : 0;
            J.BW = Rnd.bounded(2) || (J.CS == 0 && J.DSE == 0) ? 30 + Rnd.bounded(40) : 0;
        } else {
            J.Kind = kRename;
            J.Group = QStringLiteral("Renamed %1").arg(Rnd.bounded(1000));
        }
        return true;
    }

    static QList<int> OtherMobs(const QMap<QPair<int, int>, int> &Head, int MobID)
    {
        QList<int> mobs;
        for (const auto &k : Head.keys())
            if (k.first != MobID && !mobs.contains(k.first))
                mobs << k.first;
        return mobs;
    }

    // Jobs put before later ones change no head counts downwards (the later jobs stay possible).
    static bool KeepsLaterJobs(const TDriverJob &J)
    {
        return J.Kind == kRename || J.Kind == kAttributes || J.Kind == kWeighing ||
               (J.Kind == kNumber && J.Tally > 0) || ((J.Kind == kAlter || J.Kind == kQuick) && J.Counts.Change() >= 0);
    }

    int LatestDay()
    {
        const int d = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Max(CLng(TheDate)) FROM LS_StkdPdks"), 0);
        return d > 0 ? d - int(StartDate()) : 0;
    }

    // After every job: three rebuilds, each leaving the rows as they were. Empty when they all agree.
    QString Check(QRandomGenerator &Rnd, int FirstDay, int LastDay)
    {
        const QStringList stocking = Stocking(), attributes = Attributes();
        for (const int day : {FirstDay, FirstDay + int(Rnd.bounded(LastDay - FirstDay + 1)), LastDay}) {
            Rebuild(day);
            if (Stocking() != stocking || Attributes() != attributes) {
                QStringList gone = stocking, added = Stocking();
                for (const QString &r : stocking)
                    added.removeOne(r);
                for (const QString &r : Stocking())
                    gone.removeOne(r);
                return QStringLiteral("rebuild from day %1 changed the rows\nbefore: %2\nafter: %3\nattributes equal: "
                                      "%4")
                    .arg(day)
                    .arg(gone.join(QStringLiteral("\n        ")), added.join(QStringLiteral("\n        ")))
                    .arg(Attributes() == attributes);
            }
        }
        return QString();
    }

    // One seeded history; the failure message names the seed and the jobs up to the first failing check.
    QString Run(quint32 Seed)
    {
        QRandomGenerator rnd(Seed);
        QList<TDriverJob> done;
        int nextMob = 301, day = 0;
        const int count = 20 + rnd.bounded(61);
        auto fail = [&](const QString &Why) {
            QStringList listing;
            for (const TDriverJob &j : done)
                listing << Describe(j);
            return QStringLiteral("seed %1 after %2 jobs: %3\n%4")
                .arg(Seed)
                .arg(done.size())
                .arg(Why, listing.join(u'\n'));
        };
        for (int tries = 0; done.size() < count && tries < count * 10; ++tries) {
            TDriverJob j;
            const int latest = LatestDay();
            const int roll = rnd.bounded(12);
            bool replay = false;
            if (roll == 0 && !done.isEmpty()) {
                // An edited job: its rows deleted and the job written again with its own numbers.
                TDriverJob old = done[rnd.bounded(done.size())];
                if (old.Kind == kCreate || old.Note == QLatin1String("deleted"))
                    continue;
                // Edits that keep the head counts, so later jobs stay possible.
                old.Note = QStringLiteral("edit");
                for (TDest &d : old.Dests)
                    d.BodyWgt = d.BodyWgt == 0 ? 40 : 0;
                if (Saves && old.Kind == kMove) {
                    // The edit wizard deletes and rewrites the job itself, and its Finish replays.
                    old.Counts = LSNumberChanges::TNumberCounts();
                    SaveMove(old, msEdit);
                } else {
                    // A job inserted since may have given the job a new sequence.
                    old.Sequence = dbUtil::GetSQLIntegerDef(
                        QStringLiteral("SELECT Max(Sequence) FROM LS_StkdPdks WHERE JobNo = %1").arg(old.JobNo),
                        old.Sequence);
                    ASSERT_TRUE_OR(LSJobServices::DeleteLSJob(old.JobNo, 0));
                    Rebuild(old.Day);
                    old.BW += 5;
                    old.Group += QStringLiteral("e");
                    Save(old);
                    Rebuild(old.Day);
                }
                done << old;
                if (QString why = Check(rnd, 0, LatestDay()); !why.isEmpty())
                    return fail(why);
                continue;
            }
            if (roll == 1 && !done.isEmpty()) {
                // A deleted job: the latest of each of its mobs (a split's and a join's too), so no later job
                // loses its stock.
                const int at = rnd.bounded(done.size());
                TDriverJob old = done[at];
                const QSet<int> mobs = MobsOf(old);
                bool later = old.Kind == kCreate || old.Note == QLatin1String("deleted");
                for (const TDriverJob &o : done)
                    later = later || (mobs.intersects(MobsOf(o)) && (o.Day > old.Day || o.JobNo > old.JobNo));
                if (later)
                    continue;
                done.removeAt(at);
                ASSERT_TRUE_OR(LSJobServices::DeleteLSJob(old.JobNo, 0));
                Rebuild(old.Day);
                old.Note = QStringLiteral("deleted");
                done << old;
                if (QString why = Check(rnd, 0, LatestDay()); !why.isEmpty())
                    return fail(why);
                continue;
            }
            // A movement of a mob without later jobs takes no stock from them.
            const auto keeps = [&](const TDriverJob &J) {
                return KeepsLaterJobs(J) || (Saves && J.Kind == kMove && !MobHasJobFrom(done, J.MobID, J.Day));
            };
            TMoveSave how = Saves && rnd.bounded(3) == 0 ? msMap : msWizard;
            if (roll == 2 && latest > 2) {
                // Back-dated.
                if (!Draw(rnd, 1 + rnd.bounded(latest - 1), nextMob, j) || !keeps(j))
                    continue;
                j.Note = QStringLiteral("back-dated");
                replay = true;
            } else if (roll == 3 && latest > 0) {
                // Inserted before the jobs of its day: those take new, later sequences.
                // The quick entry draws numbers of its own per line: it is never an inserted job.
                if (!Draw(rnd, latest, nextMob, j) || j.Kind == kCreate || j.Kind == kQuick || !keeps(j))
                    continue;
                const int first = dbUtil::GetSQLIntegerDef(
                    QStringLiteral("SELECT Min(Sequence) FROM LS_StkdPdks WHERE TheDate = %1 AND Sequence > 0")
                        .arg(double(DayOf(latest))),
                    0);
                if (Saves && j.Kind == kMove) {
                    // The wizard's insert mode renumbers the later jobs itself.
                    how = msInsert;
                    j.Counts = LSNumberChanges::TNumberCounts();
                } else {
                    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
                    w.reset();
                    w.SetJobDate(DayOf(latest));
                    w.SetSequence(first);
                    w.LoadLaterJobs();
                    w.RenumberLaterJobs();
                }
                j.Sequence = first;
                j.Note = QStringLiteral("inserted");
                replay = true;
            } else {
                day += rnd.bounded(3);
                if (!Draw(rnd, std::max(day, latest), nextMob, j))
                    break;
                replay = j.Day < latest;
            }
            if (Saves && j.Kind == kMove)
                SaveMove(j, how);
            else
                Save(j);
            if (replay && !(Saves && j.Kind == kMove))
                Rebuild(j.Day);
            done << j;
            if (QString why = Check(rnd, 0, LatestDay()); !why.isEmpty())
                return fail(why);
        }
        return QString();
    }
    // Each seeded history on an empty livestock history; the first failure ends the test.
    void RunSeeds(const QList<quint32> &Seeds)
    {
        for (quint32 seed : Seeds) {
            for (const char *t : {"LS_StkdPdks", "LS_MobStats", "LS_Attributes", "LS_Moves", "LS_MobsList"})
                Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
            const QString failure = Run(seed);
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        }
    }
};

// A whole move leaves its job's remainder row of no head closed at the job's moment. While a job that later
// brought head back into that paddock is deleted and written again, a still later job there (a move out, an
// attribute change) finds only that row: it must stay as its own job closed it, since no rebuild reopens a row
// without head.
TEST_F(StockRebuildDrift, AnEditedJobKeepsTheRowOfAWholeMoveAsItsJobClosedIt)
{
    auto job = [](TKind Kind, int PdkID, QList<TDest> Dests, int Day, double Time) {
        TDriverJob j;
        j.Kind = Kind, j.MobID = 301, j.PdkID = PdkID, j.Dests = Dests, j.Day = Day, j.Time = Time, j.Tally = 12;
        return j;
    };
    TDriverJob attributes = job(kAttributes, PdkTop, {}, 16, 0);
    attributes.BW = 44;
    for (const TDriverJob &later : {job(kMove, PdkTop, {{PdkRidge, 3, 0}}, 16, 0), attributes}) {
        SCOPED_TRACE(Describe(later).toStdString());
        for (const char *t : {"LS_StkdPdks", "LS_MobStats", "LS_Attributes", "LS_Moves", "LS_MobsList"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        QList<TDriverJob> jobs = {job(kCreate, 0, {}, 1, 0), job(kMove, Yards, {{PdkTop, 12, 0}}, 1, 0),
                                  job(kMove, PdkTop, {{PdkFlat, 12, 0}}, 8, 0.75),
                                  job(kMove, PdkFlat, {{PdkTop, 3, 0}}, 15, 0.25), later};
        for (TDriverJob &j : jobs)
            Save(j);
        const QString wholeMove =
            QStringLiteral("SELECT Tally, [Current], OutDate = TheDate, OutTime, GoneToPdkID FROM LS_StkdPdks WHERE "
                           "JobNo = %1 AND PdkID = %2")
                .arg(jobs[2].JobNo)
                .arg(PdkTop);
        const QStringList closedAtItsMoment = {QStringLiteral("0|False|-1|30/12/1899 6:00:00 PM|%1").arg(PdkFlat)};
        ASSERT_EQ(QueryRows(wholeMove), closedAtItsMoment);
        const QStringList saved = Stocking();

        // The edit as the diary's delete and rewrite apply it, each replayed from the job's day.
        TDriverJob &edited = jobs[3];
        ASSERT_TRUE(LSJobServices::DeleteLSJob(edited.JobNo, 0));
        Rebuild(edited.Day);
        EXPECT_EQ(QueryRows(wholeMove), closedAtItsMoment) << "with the job deleted";
        Save(edited);
        Rebuild(edited.Day);
        EXPECT_EQ(QueryRows(wholeMove), closedAtItsMoment);
        EXPECT_EQ(Stocking(), saved);
        Rebuild(0);
        EXPECT_EQ(Stocking(), saved);
    }
}

// A rename of a mob that has left the paddock stands there as a current row without head, and a later arrival
// joins it (keeping its arrival date). A rebuild that starts between the two reopens that row as it reopens rows
// with head, so it rebuilds the rows every earlier start gives.
TEST_F(StockRebuildDrift, ARebuildBetweenARenameWithoutHeadAndALaterArrivalReopensTheRename)
{
    auto job = [](TKind Kind, int PdkID, QList<TDest> Dests, int Day) {
        TDriverJob j;
        j.Kind = Kind, j.MobID = 301, j.PdkID = PdkID, j.Dests = Dests, j.Day = Day, j.Tally = 12;
        j.Group = QStringLiteral("Renamed");
        return j;
    };
    QList<TDriverJob> jobs = {job(kCreate, 0, {}, 1), job(kMove, Yards, {{PdkTop, 12, 0}}, 1),
                              job(kRename, Yards, {}, 5), job(kMove, PdkTop, {{Yards, 3, 0}}, 14)};
    for (TDriverJob &j : jobs)
        Save(j);
    const QString arrival = QStringLiteral("SELECT Tally, [Current], ArrivedOn FROM LS_StkdPdks WHERE JobNo = %1 AND "
                                           "PdkID = %2")
                                .arg(jobs[3].JobNo)
                                .arg(Yards);
    const QStringList joinedTheRename = {QStringLiteral("3|True|6/07/2024")};
    ASSERT_EQ(QueryRows(arrival), joinedTheRename);
    const QStringList saved = Stocking();
    for (int day : {10, 5, 0}) {
        Rebuild(day);
        EXPECT_EQ(QueryRows(arrival), joinedTheRename) << "from day " << day;
        EXPECT_EQ(Stocking(), saved) << "from day " << day;
    }
}

TEST_F(StockRebuildDrift, GeneratedHistoriesRebuildToTheSameRows)
{
    RunSeeds({11u, 12u, 13u});
}

TEST_F(StockRebuildDrift, HistoriesWithThePagesNumberChangesRebuildToTheSameRows)
{
    Pages = true;
    RunSeeds({21u, 22u, 23u});
}

TEST_F(StockRebuildDrift, HistoriesOfMovementsThroughTheirSaveRebuildToTheSameRows)
{
    Saves = true;
    RunSeeds({31u, 32u, 33u});
    // The histories went through every road of the save.
    for (const char *kind : {"wizard", "inserted", "edited", "map", "deaths", "back-dated", "weighed"})
        EXPECT_GT(Covered.value(QLatin1String(kind)), 0) << kind;
}

TEST_F(StockRebuildDrift, HistoriesWithSplitsJoinsAndWeighingsRebuildToTheSameRows)
{
    Splits = true;
    int splits = 0, joins = 0, weighings = 0;
    for (quint32 seed : {31u, 32u, 33u}) {
        for (const char *t : {"LS_StkdPdks", "LS_MobStats", "LS_Attributes", "LS_Moves", "LS_Splits", "LS_MobsList"})
            Exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        const QString failure = Run(seed);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        splits += Scalar(QStringLiteral("SELECT Count(*) FROM LS_Splits")).toInt();
        joins += Scalar(QStringLiteral("SELECT Count(*) FROM LS_Splits AS A WHERE EXISTS (SELECT B.AutoRecID FROM "
                                       "LS_Splits AS B WHERE B.JobNo = A.JobNo AND B.MobId <> A.MobId)"))
                     .toInt();
        weighings += Scalar(QStringLiteral("SELECT Count(*) FROM LS_Attributes WHERE WeightNameID = -1")).toInt();
    }
    // The histories hold what they are for.
    EXPECT_GT(splits, 0);
    EXPECT_GT(joins, 0);
    EXPECT_GT(weighings, 0);
}
