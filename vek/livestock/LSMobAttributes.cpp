/*
 * Checks a weighing entry, keeps it per line in the work table LSAttributes, and posts it as a job
 * for one or more mobs. Posting goes from PostAttributeJob, which handles the cursor and errors,
 * to WriteAttributeJob, which writes an attribute row and a stocking change per mob. Job number,
 * sequence and changed state are shared through the wizard data. The numbers weighed are matched
 * to the mobs by position, the order ShareNumberWeighed keeps. In the entries, a weight of 0 means
 * not given.
 */
#include "vek/livestock/LSMobAttributes.h"

#include "lib/ovdata/ovData.h"
#include "platform/rtl/Classes.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSGrazingCalcs.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingEngine.h"
#include "vek/records/PadGlobals.h"

#include <algorithm>
#include <cmath>
#include <numeric>

using LSJobServices::LSWizardData;
using LSJobServices::TLSWizardData;

namespace LSMobAttributes {

const QString AverageRangeText = QStringLiteral("The Average Liveweight must be between the Minimum and Maximum "
                                                "Liveweights (if Minimum or Maximum Liveweights are specified)");
const QString MinMaxText = QStringLiteral("The Minimum Liveweight must be less than or equal to the Maximum Liveweight "
                                          "(if both Minimum and Maximum Liveweights are specified)");

// Returns an empty text when all is well. Average 300 with minimum 320 gives the average message;
// average 0 with minimum 400 and maximum 350 skips the first test and gives the minimum-maximum
// message.
QString WeightRangeProblem(int Ave, int Min, int Max)
{
    if (Ave != 0 && ((Min != 0 && Ave < Min) || (Max != 0 && Max < Ave)))
        return AverageRangeText;
    if (Min != 0 && Max != 0 && Max < Min)
        return MinMaxText;
    return QString();
}

// Splits N in proportion to the tallies, then corrects the rounding. Tallies 10, 10, 10 with N 10
// round to 3 each, and the first mob takes the missing one: 4, 3, 3. Tallies 3, 3, 3 with N 5
// round to 2 each, and the first of the equal largest gives one back: 1, 2, 2.
QList<int> ShareNumberWeighed(const QList<int> &Tallies, int N)
{
    QList<int> shares(Tallies.size(), N);
    const int sum = std::accumulate(Tallies.begin(), Tallies.end(), 0);
    // Without any tally there is no proportion and the division would be by 0, so each mob keeps
    // the full N.
    if (Tallies.isEmpty() || sum == 0)
        return shares;
    int largest = 0;
    for (int i = 1; i < Tallies.size(); ++i)
        if (Tallies[i] > Tallies[largest])
            largest = i;
    int total = 0;
    for (int i = 0; i < Tallies.size(); ++i) {
        // The product is formed as a double, so it neither overflows an int nor loses its fraction
        // before rounding. No mob gets more weighed animals than it has.
        shares[i] = std::min(int(std::nearbyint(double(Tallies[i]) * N / sum)), Tallies[i]);
        total += shares[i];
    }
    if (total < N) {
        // The shortfall goes to the first mob alone, and only up to its tally.
        shares[0] = std::min(shares[0] + N - total, Tallies[0]);
    } else if (total > N) {
        // The largest mob gives first, then the largest shares left, none below 0.
        QList<int> order;
        for (int i = 0; i < Tallies.size(); ++i)
            if (i != largest)
                order << i;
        // The stable sort keeps mobs with equal shares in their given order, so the same input
        // always gives the same split.
        std::stable_sort(order.begin(), order.end(), [&](int A, int B) { return shares[A] > shares[B]; });
        order.prepend(largest);
        int excess = total - N;
        for (int i : order) {
            const int taken = std::min(excess, shares[i]);
            shares[i] -= taken;
            excess -= taken;
            if (excess == 0)
                break;
        }
    }
    return shares;
}

namespace {

// The typed notes also go through a TStringList, so both texts are joined with the same line
// breaks and differ only in content.
bool NotesChanged(int JobNo, const QStringList &Notes)
{
    TStringList stored;
    PadGlobals::LoadJobNotesText(JobNo, &stored);
    TStringList typed;
    typed.AddStrings(Notes);
    return stored.Text() != typed.Text();
}

void WriteAttributeJob(const QList<const TMobObj *> &Mobs, const QList<int> &Weighed, const TAttributeEntry &E,
                       const QStringList &Notes)
{
    TLSWizardData &w = LSWizardData();
    // An edited job is replaced as a whole: when something changed, the old job is deleted and
    // written anew, otherwise its rows stay untouched. Notes are compared only if no other change
    // was flagged.
    if (w.IsEdit) {
        if (!w.JobChanged)
            w.JobChanged = NotesChanged(w.JobNo, Notes);
        if (!w.JobChanged) {
            w.EntryRowCount = 1;
            return;
        }
        // A deletion that does not go through stops the posting; EAbort passes PostAttributeJob
        // without a message.
        if (!LSJobServices::DeleteLSJob(w.JobNo, 0))
            throw EAbort();
    }
    w.AllocateJobNumbers();
    const TDateTime date = LSJobServices::LSEditJobDate;
    const QString b = QStringLiteral("B");
    for (int i = 0; i < Mobs.size(); ++i) {
        const TMobObj &mob = *Mobs[i];
        // No rating entered: the mob keeps its own (or takes the attribute row's default). The stocking row gets
        // the rating the attribute row keeps, which is what the replay reads.
        double dse = E.DSE > 0 ? E.DSE : mob.DSE;
        // With neither an entered nor a stored rating, it is worked out from the average weight if
        // automatic updating is on and an average was given; otherwise it is 1.
        if (dse <= 0)
            dse = LSSettings::AutoUpdateLU() && E.Ave > 0 ? LSGrazingCalcs::CalcDSEFromWeight(E.Ave) : 1;
        LSJobRecords::TAttributeValues v;
        v.DSE = dse;
        v.CS = E.CS;
        v.BW = E.Ave;
        v.MinBW = E.Min;
        v.MaxBW = E.Max;
        // A mob without an entry in Weighed counts as weighed in full.
        v.TallyWeighed = Weighed.value(i, mob.Tally);
        v.WeightNameID = -1;
        v.Display = true;
        LSJobRecords::UpdateAttributes(w.JobNo, w.Sequence(), mob.MobID, date, mob.PdkID, mob.Group, b, v, -1);
        LSStockingEngine::AttributeChanges(mob.PdkID, mob.MobID, -1, date, dse, E.CS, E.Ave, -1, E.Min, E.Max,
                                           v.TallyWeighed, 0, false, false, false, false, true, 0, 0, 0, 0, 0, w.JobNo,
                                           w.Sequence(), b, false);
    }
    w.EntryRowCount = 1;
    w.JobChanged = true;
}

} // namespace

void PostAttributeJob(const QList<const TMobObj *> &Mobs, const QList<int> &Weighed, const TAttributeEntry &Entry,
                      const QStringList &Notes)
{
    Global::BeginBusyCursor();
    // The destructor resets the cursor on every way out, including the rethrown EAbort.
    struct TEnd {
        ~TEnd() { Global::ResetBusyCursor(); }
    } end;
    try {
        WriteAttributeJob(Mobs, Weighed, Entry, Notes);
    } catch (const EAbort &) {
        throw;
    } catch (...) {
        // Resets the cursor before the error message appears, not only when the function is left.
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(
            std::current_exception(),
            QStringLiteral("Error occurred in %1 PanelPost, please report").arg(LSWizardData().OperationName));
        // The wizard rolls the job back: the mobs written before the error are not kept.
        throw EAbort();
    }
}

bool LoadLineAttributes(int LineNo, TLineAttributes &Line)
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM LSAttributes WHERE ([LineNo] = %1)").arg(LineNo));
    if (q->IsEmpty())
        return false;
    // A null reads as 0, the value the checks treat as not given.
    const auto f = [&](const char *Name) {
        const TField *field = q->FieldByName(QLatin1String(Name));
        return field->IsNull() ? 0.0 : field->AsFloat();
    };
    Line.Entry.Ave = f("AveWeight");
    Line.Entry.Min = f("MinWeight");
    Line.Entry.Max = f("MaxWeight");
    Line.Entry.NumberWeighed = int(f("Tally"));
    Line.Entry.DSE = f("DSE");
    Line.Entry.CS = f("CS");
    Line.Recalc = f("Recalc") != 0;
    return true;
}

void SaveLineAttributes(int LineNo, const TMobObj &FirstMob, TLineAttributes Line)
{
    // The calculated rating replaces an entered one, but only with an average above 0. Line is a
    // copy, so the caller does not see the new rating until it loads the line again.
    if ((Line.Recalc || LSSettings::AutoUpdateLU()) && Line.Entry.Ave > 0)
        Line.Entry.DSE = LSGrazingCalcs::CalcDSEFromWeight(Line.Entry.Ave);
    // Deleting first leaves one row per line number, which LoadLineAttributes relies on when it
    // reads the first row. The query after it matches nothing and serves only to append.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSAttributes WHERE ([LineNo] = %1)").arg(LineNo));
    std::unique_ptr<TovQuery> t = dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM LSAttributes WHERE 1 = 0"), true);
    t->Append();
    const auto set = [&](const char *Name, const QVariant &V) {
        TField *field = t->FieldByName(QLatin1String(Name));
        if (V.isNull())
            field->Clear();
        else if (V.typeId() == QMetaType::QString)
            field->SetAsString(V.toString());
        else
            field->SetAsFloat(V.toDouble());
    };
    set("LineNo", LineNo);
    set("MobID", FirstMob.MobID);
    set("PdkID", FirstMob.PdkID);
    set("Group", FirstMob.Group.isEmpty() ? QVariant() : QVariant(FirstMob.Group));
    set("AveWeight", Line.Entry.Ave);
    set("MinWeight", Line.Entry.Min);
    set("MaxWeight", Line.Entry.Max);
    set("Tally", Line.Entry.NumberWeighed);
    set("DSE", Line.Entry.DSE);
    set("CS", Line.Entry.CS);
    set("Recalc", Line.Recalc ? 1 : 0);
    t->Post();
}

QString DialogProblem(const TAttributeEntry &E, int TotalTally)
{
    if (E.NumberWeighed <= 0 || E.NumberWeighed > TotalTally)
        return QStringLiteral("Number Weighed must be between 1 and ") + QString::number(TotalTally);
    // Weights are compared as whole numbers: 299.6 against a minimum of 300 passes, and an average
    // of 0.4 counts as none. A rating or condition score is enough without an average, but then a
    // given minimum still fails the range test.
    const int ave = int(std::lround(E.Ave)), min = int(std::lround(E.Min)), max = int(std::lround(E.Max));
    if (ave > 0 || E.DSE > 0 || E.CS > 0) {
        // An average of 0 counts as below a given minimum here.
        if ((min != 0 && ave < min) || (max != 0 && max < ave))
            return AverageRangeText;
        return QString();
    }
    return QStringLiteral("Please enter Average Weight, Livestock Unit Rating or Condition Score.");
}

} // namespace LSMobAttributes
