/*
 * Carries a mob split or join from its destination lines to the stored job and back. The lines sit
 * in LSSplits in the work database, and the counting functions query that table on each call, so
 * they see only what has been posted to it. CheckSplit weighs those lines and the totals its
 * caller passes in; PostSplitJob then runs WriteSplitJob, which groups the lines, moves each
 * source's share into each group and ends with SaveSplitAnimals when individual animals are in
 * use. LoadJobSplitRows fills LSSplits again from a stored job. The edit flag, job number and
 * sequence are shared through LSWizardData.
 */
#include "vek/livestock/LSSplitJoin.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "platform/rtl/Classes.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/Whereabouts.h"
#include "vek/livestock/LSAnimalContext.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobAnimals.h"
#include "vek/livestock/LSPageSupport.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSStockingEngine.h"

#include <cmath>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace LSSplitJoin {

const QString JoinIntoOneText = QStringLiteral("You cannot join several mobs into more than one mob");
const QString SplitOneText = QStringLiteral("You can only split one mob into several mobs");

namespace {

int WorkInteger(const QString &SQL)
{
    return dbUtil::GetSQLIntegerEx(SQL, 0, dbUtil::CurrentWorkAlias);
}

// A null field reads as 0, so a caller for which 0 and no value differ has to test IsNull itself,
// as LoadJobSplitRows does for BreedID.
int IntOf(TovQuery &Q, const char *Name)
{
    const TField *f = Q.FieldByName(QLatin1String(Name));
    return f->IsNull() ? 0 : f->AsInteger();
}

double FloatOf(TovQuery &Q, const char *Name)
{
    const TField *f = Q.FieldByName(QLatin1String(Name));
    return f->IsNull() ? 0 : f->AsFloat();
}

QString TextOf(TovQuery &Q, const char *Name)
{
    return Q.FieldByName(QLatin1String(Name))->AsString().trimmed();
}

// Expects no null pointer in Sources; CheckSplit refuses a list that has one. An edited job is
// rewritten, not patched: its old rows go first, and a refused deletion aborts before anything new
// is written.
void WriteSplitJob(const QList<const TMobObj *> &Sources)
{
    TLSWizardData &w = LSWizardData();
    if (w.IsEdit && !LSJobServices::DeleteLSJob(w.JobNo, MultiClient::CurrentClientID))
        throw EAbort();
    int total = 0;
    for (const TMobObj *s : Sources)
        total += s->Tally;
    // Lines naming the same destination, paddock and attributes are one group: their numbers add up.
    std::unique_ptr<TovQuery> groups = dbUtil::OpenWorkQuery(QStringLiteral(
        "SELECT MobID, SRMobID, MobCode, MobTally, IARTally, DestinationPdkID, SRSubCatID, Age, [Group], LotNumber, "
        "CatID, SubCatID, YearBorn, BreedID, MarketCategoryID, SourceMobYearBorn, SUM(Tally) AS TallyTreated, "
        "AVG(AvgWeight) AS AveWeight, MIN([LineNo]) AS FirstLine FROM LSSplits GROUP BY MobID, SRMobID, MobCode, "
        "MobTally, IARTally, DestinationPdkID, SRSubCatID, Age, [Group], LotNumber, CatID, SubCatID, YearBorn, "
        "BreedID, MarketCategoryID, SourceMobYearBorn ORDER BY MIN([LineNo])"));
    const TDateTime date = LSJobServices::LSEditJobDate, time = LSJobServices::LSEditJobTime;
    for (const TMobObj *source : Sources) {
        if (source->MobID <= 0)
            continue;
        // First() rewinds the one open query for each source, so every source meets every group:
        // two sources and two groups give up to four moves.
        for (groups->First(); !groups->Eof(); groups->Next()) {
            const int treated = IntOf(*groups, "TallyTreated");
            if (treated <= 0)
                continue;
            // The same n goes to the move out, the move in, the LS_Moves record and the LS_Splits
            // record, so the heads that leave match the heads that arrive. A share that rounds to
            // 0 writes nothing: 1 head of 100 against a group of 20 gives 0.2, hence 0.
            const int n = SourceShare(source->Tally, total, treated);
            if (n <= 0)
                continue;
            const int destMob = IntOf(*groups, "MobID"), destPdk = IntOf(*groups, "DestinationPdkID");
            const QString group = TextOf(*groups, "Group");
            w.AllocateJobNumbers();
            // Days in -1 as the replay passes them for a split's move out.
            LSStockingEngine::MoveTheseOutForWizardJob(source->PdkID, destPdk, source->MobID, date, time,
                                                       source->Group.trimmed(), n, -1, false, false, w.SelectByIAR);
            LSStockingEngine::MoveTheseIn(source->PdkID, destPdk, destMob, date, time, n, group, source->DSE,
                                          source->BodyWgt, source->CSin, 0, QStringLiteral("#"), source->X, source->Y,
                                          source->Z, w.JobNo, w.Sequence(), true, 0);
            LSStockingEngine::AddMoveRecord(true, destMob, group, w.SelectByIAR, n, destPdk, source->PdkID,
                                            w.Sequence(), w.JobNo, time, date);
            LSJobRecords::TSplitValues v;
            v.GoneToMobId = destMob;
            v.Tally = n;
            v.CurrentMobTally = source->Tally;
            v.PdkId = source->PdkID;
            v.GoneToPdkId = destPdk;
            v.Group = group;
            v.LotNumber = TextOf(*groups, "LotNumber");
            v.SubCatID = TextOf(*groups, "SubCatID");
            v.SRYearBorn = TextOf(*groups, "YearBorn");
            v.BreedID = IntOf(*groups, "BreedID");
            v.AverageLiveweight = FloatOf(*groups, "AveWeight");
            LSJobRecords::AddSplitRecord(w.JobNo, w.Sequence(), source->MobID, date, v);
            w.EntryRowCount = 1;
        }
    }
    // Runs after the mob moves and inside the same try of PostSplitJob, so an exception among the
    // animals aborts the whole save.
    if (LSPageSupport::IsAnimalMode())
        SaveSplitAnimals();
    w.JobChanged = true;
}

} // namespace

void SaveSplitAnimals()
{
    using namespace LSAnimalContext;
    TLSWizardData &w = LSWizardData();
    w.AllocateJobNumbers();
    TStringList &animals = LSJobAnimals::WizardAnimals();
    TStringList &stored = LSJobAnimals::JobAnimals();
    const int client = MultiClient::CurrentClientID;
    for (int i = 0; i < animals.Count(); ++i) {
        auto *a = animals.ObjectAs<TAnimalObj>(i);
        if (!a || a->AnimalID < 1 || AnimalDestMobID(*a) == -1)
            continue;
        // An animal already in the edited job loses its old rows first, so the inserts below
        // replace them instead of adding a second set.
        if (w.IsEdit && stored.IndexOf(a->GetAnimalIDText()) >= 0)
            LSJobAnimals::DeleteAnimalJobRecords(a->AnimalID, w.JobNo, true, false);
        Whereabouts::InsertSAStkdPdk(a->AnimalID, w.JobNo, w.Sequence(), w.OperationID, w.GetJobDate(), a->MobID,
                                     a->PdkID, AnimalDestMobID(*a), AnimalDestPdkID(*a), client);
        AnimalJobs::InsertSAJob(a->AnimalID, w.JobNo, w.Sequence(), w.GetJobDate(), w.OperationID, -1, QString(), 0, 0,
                                0, client);
    }
    if (!w.IsEdit)
        return;
    // The edited job's animals no longer split lose its rows and stand where their other movements leave them.
    for (int i = 0; i < stored.Count(); ++i) {
        // Both lists are matched by animal ID as text. An animal gone from the wizard's list gives
        // -1 and then a null, which takes the same path as one whose destination was cleared.
        const int at = animals.IndexOf(stored.Strings(i));
        auto *a = at >= 0 ? animals.ObjectAs<TAnimalObj>(at) : nullptr;
        if (!a || AnimalDestPdkID(*a) == -1 || AnimalDestMobID(*a) == -1)
            LSJobAnimals::DeleteAnimalJobRecords(stored.Strings(i).toInt(), w.JobNo, true, true);
    }
}

void ResetSplitWorkTables()
{
    for (const char *t : {"LSSplits", "LSAttributes", "LSAttributesDetail"})
        dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
}

int NextSplitLineNo()
{
    return WorkInteger(QStringLiteral("SELECT MAX([LineNo]) FROM LSSplits")) + 1;
}

// With stored lines of 40 and 60 and the second being edited to 50, the result is 40 + 50 = 90. A
// new line whose number is not in LSSplits yet excludes nothing, so its typed number is simply
// added.
int DestinationTotal(const TSplitLine *Editing, int EditingTally)
{
    if (!Editing)
        return WorkInteger(QStringLiteral("SELECT SUM(Tally) FROM LSSplits"));
    return WorkInteger(QStringLiteral("SELECT SUM(Tally) FROM LSSplits WHERE [LineNo] <> %1").arg(Editing->LineNo)) +
           EditingTally;
}

int DestinationMobCount()
{
    return WorkInteger(QStringLiteral("SELECT COUNT(*) FROM (SELECT DISTINCT MobID FROM LSSplits WHERE MobID <> -1 "
                                      "AND [LineNo] >= 0) AS D"));
}

// Uses the same filter as DestinationMobCount, so when that gives 1 this is the one mob;
// JoinRefused depends on the two agreeing.
int FirstDestinationMob()
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(
        QStringLiteral("SELECT TOP 1 MobID FROM LSSplits WHERE [LineNo] >= 0 AND MobID <> -1 ORDER BY [LineNo]"));
    return q->IsEmpty() ? -1 : q->Field(0)->AsInteger();
}

// A line with no mob yet counts against every source, so outside the Quvo mode CheckSplit holds
// the job back until each other line has its mob.
bool SourceNotUsedElsewhere(int MobID, int CurrentLineNo)
{
    return WorkInteger(QStringLiteral("SELECT COUNT(*) FROM LSSplits WHERE ((MobID = %1) OR (MobID <= 0)) AND "
                                      "([LineNo] <> %2)")
                           .arg(MobID)
                           .arg(CurrentLineNo)) == 0;
}

// One marked source is a split and may name many mobs. With two or more, a single existing
// destination of 7 lets 7 be chosen again but refuses 9, and no destination yet allows any choice.
bool JoinRefused(int MarkedSources, int ChosenMobID)
{
    if (MarkedSources < 2)
        return false;
    const int mobs = DestinationMobCount();
    return mobs >= 2 || (mobs == 1 && FirstDestinationMob() != ChosenMobID);
}

// Inside, DestinationTotal is the parameter and hides the function of that name. A source of 100
// may be split into 60 and 30, since 90 fits within it, but not into 60 and 50; joined sources of
// 40 and 60 need exactly 100 in a single mob. An empty source list gives false.
bool CheckSplit(const QList<const TMobObj *> &Sources, const TSplitLine &Current, int DestinationTotal,
                int DestinationMobs, bool Quvo)
{
    const int marked = int(Sources.size());
    int sourceTotal = 0;
    for (const TMobObj *s : Sources)
        sourceTotal += s ? s->Tally : 0;
    bool ok = marked >= 1 && DestinationTotal >= 1 && (marked == 1 ? DestinationMobs >= 1 : DestinationMobs == 1);
    if (ok)
        ok = marked < 2 ? sourceTotal >= DestinationTotal : DestinationTotal == sourceTotal;
    ok = ok && Current.MobID > 0;
    for (const TMobObj *s : Sources) {
        if (!ok)
            break;
        ok = s && s->Tally > 0;
        if (!ok)
            break;
        if (!Quvo) {
            // The query leaves out the line being edited, so the mob on that line is compared with
            // the source separately.
            ok = SourceNotUsedElsewhere(s->MobID, Current.LineNo) && Current.MobID != s->MobID;
        } else if (Current.MobID == s->MobID) {
            // A mixed-age mob re-classed into its year groups.
            ok = Current.MobCode.contains(QLatin1String("-MX-"), Qt::CaseInsensitive) &&
                 s->YearBorn.trimmed().compare(QLatin1String("MX"), Qt::CaseInsensitive) == 0 &&
                 Current.SourceMobYearBorn.trimmed() != Current.YearBorn.trimmed();
        }
    }
    return ok;
}

// Sources of 30 and 70 with a group of 50 give 30 * 50 / 100 = 15 and 35. For halves, 1 of 2 heads
// against 5 is 2.5 and gives 2, against 7 it is 3.5 and gives 4. A lone source has a share equal
// to the whole group.
int SourceShare(int SourceTally, int SourceTotal, int TallyTreated)
{
    if (SourceTotal <= 0)
        return 0;
    // The product first, so whole shares stay whole; nearbyint rounds halves to even.
    return int(std::nearbyint(double(SourceTally) * TallyTreated / SourceTotal));
}

void PostSplitJob(const QList<const TMobObj *> &Sources)
{
    Global::BeginBusyCursor();
    struct TEnd {
        ~TEnd() { Global::ResetBusyCursor(); }
    } end;
    try {
        WriteSplitJob(Sources);
    } catch (const EAbort &) {
        // An EAbort, such as the one for a refused job deletion, passes on without a box; this
        // handler has to stand before the catch-all, which would report it.
        throw;
    } catch (...) {
        // The object end is destroyed only on leaving the function, after the box has closed, so
        // the cursor is reset here first.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(),
                              QStringLiteral("Error occurred in Mob Splits Post... data not saved, please report"));
        // The wizard rolls the job back: nothing of it is committed half-way.
        throw EAbort();
    }
}

// A split with attribute details becomes one line per detail: 50 heads detailed as 20 and 30 load
// as two lines. Without an attribute record the split's own number and weight are used, and the Nz
// around A.PdkID keeps such splits, because a null compared with -99 would filter them out.
void LoadJobSplitRows(int JobNo)
{
    dbUtil::ExecWorkSQLNoError(QStringLiteral("DELETE FROM LSSplits"));
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral(
            "SELECT DISTINCT P.AutoRecID, M.MobID, M.MobCode, IIf(Nz(A.AttributeID, 0) <> 0, D.Tally, P.Tally) AS "
            "Number, P.GoneToPdkId, P.[Group], P.BreedID, IIf(Nz(A.AttributeID, 0) <> 0, D.AveWeight, "
            "P.AverageLiveweight) AS AvgWeight, D.MinWeight, D.MaxWeight, P.LotNumber, M.SubCatID, M.CatID, "
            "M.YearBorn FROM ((LS_Splits AS P INNER JOIN LS_MobsList AS M ON P.GoneToMobID = M.MobID AND "
            "P.ClientID = M.ClientID) LEFT JOIN LS_Attributes AS A ON A.JobNo = P.JobNo AND A.MobID = "
            "P.GoneToMobID AND A.ClientID = P.ClientID AND A.PdkID = P.GoneToPdkId) LEFT JOIN LS_AttributesDetail "
            "AS D ON D.AttributeID = A.AttributeID AND D.ClientID = A.ClientID WHERE P.JobNo = :j AND P.ClientID = "
            ":c AND P.PdkId <> -99 AND P.GoneToPdkId <> -99 AND Nz(A.PdkID, 0) <> -99 ORDER BY P.AutoRecID"),
        {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), MultiClient::CurrentClientID}});
    std::unique_ptr<TovQuery> t = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM LSSplits"), true);
    int line = 0;
    // One decimal, halves away from zero: 412.25 becomes 412.3. Weights that are null because
    // there is no detail row arrive as 0 through FloatOf.
    auto round1 = [](double V) { return std::round(V * 10) / 10; };
    for (q->First(); !q->Eof(); q->Next()) {
        t->Append();
        const int number = IntOf(*q, "Number");
        t->FieldByName(QStringLiteral("LineNo"))->SetAsInteger(++line);
        t->FieldByName(QStringLiteral("MobID"))->SetAsInteger(IntOf(*q, "MobID"));
        t->FieldByName(QStringLiteral("MobCode"))->SetAsString(TextOf(*q, "MobCode"));
        t->FieldByName(QStringLiteral("Tally"))->SetAsInteger(number);
        t->FieldByName(QStringLiteral("MobTally"))->SetAsInteger(number);
        t->FieldByName(QStringLiteral("IARTally"))->SetAsInteger(0);
        t->FieldByName(QStringLiteral("DestinationPdkID"))->SetAsInteger(IntOf(*q, "GoneToPdkId"));
        t->FieldByName(QStringLiteral("Group"))->SetAsString(TextOf(*q, "Group"));
        t->FieldByName(QStringLiteral("BreedID"))
            ->SetAsInteger(q->FieldByName(QStringLiteral("BreedID"))->IsNull() ? -1 : IntOf(*q, "BreedID"));
        t->FieldByName(QStringLiteral("MarketCategoryID"))->SetAsInteger(-1);
        t->FieldByName(QStringLiteral("LotNumber"))->SetAsString(TextOf(*q, "LotNumber"));
        t->FieldByName(QStringLiteral("SubCatID"))->SetAsString(TextOf(*q, "SubCatID"));
        t->FieldByName(QStringLiteral("CatID"))->SetAsInteger(IntOf(*q, "CatID"));
        t->FieldByName(QStringLiteral("YearBorn"))->SetAsString(TextOf(*q, "YearBorn"));
        t->FieldByName(QStringLiteral("QMZCode"))->Clear();
        t->FieldByName(QStringLiteral("AvgWeight"))->SetAsFloat(round1(FloatOf(*q, "AvgWeight")));
        t->FieldByName(QStringLiteral("MinWeight"))->SetAsFloat(round1(FloatOf(*q, "MinWeight")));
        t->FieldByName(QStringLiteral("MaxWeight"))->SetAsFloat(round1(FloatOf(*q, "MaxWeight")));
        t->Post();
    }
}

} // namespace LSSplitJoin
