/*
 * Keeps the LS_StkdPdks rows, which say how many head of a mob stand in a paddock and from when to
 * when, in step with jobs that move, create, re-rate or rename mobs. A change settles its job
 * number and sequence, finds the row it starts from, closes that row with its out columns and then
 * writes the job's own row, edited if one is there and inserted if not. Attributes go to
 * LSJobRecords in wizard mode, and some operations read them back from LS_Attributes otherwise.
 * While a TCurrentRowsScope lives, the shared Tracking index narrows look-ups of current rows, so
 * flag, mob and paddock changes must go through UpdateRow or WriteRow to keep it complete.
 */
#include "vek/livestock/LSStockingEngine.h"
#include "platform/db/Engine.h"
#include "platform/rtl/SysUtils.h"

#include "vek/clients/MultiClient.h"
#include "vek/db/URI.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSMobObjects.h"
#include "vek/base/Errors.h"

#include <QHash>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <climits>

#include <sqlite3.h>
#include <memory>
#include <optional>

namespace LSStockingEngine {

namespace {

using LSBoundSQL::TBinds;
using LSBoundSQL::YesNo;

// One stocking row as the engine reads it.
struct TStk {
    int StkdID = 0, JobNo = 0, Sequence = 0, PdkID = 0, Tally = 0, ComeFrom = 0;
    double TheDate = 0, TheTime = 0, DSE = 0, BodyWgt = 0, CsIn = 0, X = 0, Y = 0, Z = 0, ArrivedOn = 0;
    QString Group, BCDExcept;
    bool Current = false;
    // TheDate counts whole days and TheTime is the fraction of a day, so the difference of two
    // moments is a stay in days: in at 45000.5 and out at 45002.25 gives 1.75.
    double Moment() const { return TheDate + TheTime; }
};

// Row reads these columns by position, so their order is part of its contract.
const QString kColumns = QStringLiteral("StkdID, JobNo, Sequence, PdkID, Tally, ComeFromPdkID, TheDate, TheTime, DSE, "
                                        "BodyWgt, CsIn, X, Y, Z, ArrivedOn, [Group], BCDExcept, [Current]");

// Turns the record the query stands on into a TStk. Index i here is the i-th name in kColumns
// counted from 0, for example 15 for [Group], so a column added in one place must be added at the
// same position in the other.
TStk Row(TovQuery &Q)
{
    TStk r;
    auto f = [&](int i) { return Q.Field(i); };
    r.StkdID = f(0)->AsInteger();
    r.JobNo = f(1)->AsInteger();
    r.Sequence = f(2)->AsInteger();
    r.PdkID = f(3)->AsInteger();
    r.Tally = f(4)->AsInteger();
    r.ComeFrom = f(5)->AsInteger();
    r.TheDate = f(6)->AsFloat();
    r.TheTime = f(7)->AsFloat();
    r.DSE = f(8)->AsFloat();
    r.BodyWgt = f(9)->AsFloat();
    r.CsIn = f(10)->AsFloat();
    r.X = f(11)->AsFloat();
    r.Y = f(12)->AsFloat();
    r.Z = f(13)->AsFloat();
    r.ArrivedOn = f(14)->AsFloat();
    r.Group = f(15)->AsString();
    r.BCDExcept = f(16)->AsString();
    r.Current = f(17)->AsBoolean();
    return r;
}

// The first row in Order. Rows equal in Order come latest written first: the row key ends every order, so the
// look-up reads one row instead of ranking every row of the mob in the paddock.
std::optional<TStk> Find(const QString &Where, const QString &Order, TBinds Binds)
{
    std::optional<TStk> found;
    // Where and Order become part of the statement's text, so values belong in Binds. The fixed
    // part needs cl, mob and pdk there, which Keys supplies; a caller appends the binds its own
    // condition names.
    LSBoundSQL::Read(
        QStringLiteral("SELECT TOP 1 %1 FROM LS_StkdPdks WHERE ClientID = :cl AND MobID = :mob AND PdkID = :pdk%2 "
                       "ORDER BY %3, StkdID DESC")
            .arg(kColumns, Where.isEmpty() ? QString() : QStringLiteral(" AND ") + Where, Order),
        Binds, [&](TovQuery &q) {
            // An empty result leaves found unset, and callers take that as "no such row".
            if (!q.IsEmpty())
                found = Row(q);
        });
    return found;
}

TBinds Keys(int Client, int MobID, int PdkID)
{
    return {{QStringLiteral("cl"), Client}, {QStringLiteral("mob"), MobID}, {QStringLiteral("pdk"), PdkID}};
}

// Sequence ranks the jobs of one day and TheTime takes no part: on the same date a row with
// sequence 4 comes before one with sequence 3, whatever their times.
const QString kLatestFirst = QStringLiteral("TheDate DESC, Sequence DESC");

// The client's rows that may be current, by mob and paddock, while a TCurrentRowsScope lives: every current row of
// the client is among them (some may no longer be current).
struct TCurrentRows {
    int Client = 0;
    // Once false it stays false until the scope ends. Look-ups then go back to the plain query,
    // which is slower but needs no index.
    bool Valid = true;
    // The two hashes mirror each other: a row in the set of a mob and paddock has that same key in
    // KeyOfRow, so it can be found and removed by StkdID alone.
    QHash<quint64, QSet<int>> ByKey;
    QHash<int, quint64> KeyOfRow;
};
// Null while no scope lives. Forget and Remember use it without a check, so their callers must
// have made sure that it is set.
TCurrentRows *Tracking = nullptr;

// Packs the mob into the high and the paddock into the low 32 bits: mob 2 in paddock 3 gives
// 8589934595. The step through quint32 keeps a negative paddock number from spreading its sign
// bits over the mob's half.
quint64 KeyOf(int MobID, int PdkID)
{
    return (quint64(quint32(MobID)) << 32) | quint32(PdkID);
}

// Tracking covers one client. For another client this is false, and the look-up has to ask the
// table without the index.
bool Tracked(int Client)
{
    return Tracking && Tracking->Valid && Tracking->Client == Client;
}

// Takes a row out of both hashes; a row that is not in them is left alone, so callers need not
// know whether it was a candidate.
void Forget(int StkdID)
{
    const auto at = Tracking->KeyOfRow.constFind(StkdID);
    if (at == Tracking->KeyOfRow.constEnd())
        return;
    const auto rows = Tracking->ByKey.find(*at);
    if (rows != Tracking->ByKey.end()) {
        rows->remove(StkdID);
        if (rows->isEmpty())
            Tracking->ByKey.erase(rows);
    }
    // Erased last, because the set above is found through the key this entry holds.
    Tracking->KeyOfRow.erase(at);
}

void Remember(int StkdID, quint64 Key)
{
    // A row may have been a candidate under another mob or paddock; dropping it first keeps it in
    // one set at a time.
    Forget(StkdID);
    Tracking->ByKey[Key].insert(StkdID);
    Tracking->KeyOfRow.insert(StkdID, Key);
}

// The rows of the mob in the paddock that may be current; nullopt when not tracked (any row may be).
std::optional<QSet<int>> CandidateRows(int Client, int MobID, int PdkID)
{
    if (!Tracked(Client))
        return std::nullopt;
    // An unknown key gives an empty set, which means that the mob has no current row there. That
    // differs from nullopt, which means that nothing is known and the table must be asked.
    return Tracking->ByKey.value(KeyOf(MobID, PdkID));
}

// NULL counts as not current. Any number but 0 counts as current, which includes the -1 that this
// engine writes.
bool IsCurrentValue(const QVariant &V)
{
    return !V.isNull() && V.toDouble() != 0;
}

// The first current row of the mob in the paddock in Order. Tracked, the mob's one candidate row there is read by
// its key (no other row can be current); with several, all of them are checked first.
std::optional<TStk> FindCurrent(int Client, int MobID, int PdkID, const QString &Order)
{
    const TBinds keys = Keys(Client, MobID, PdkID);
    std::optional<QSet<int>> rows = CandidateRows(Client, MobID, PdkID);
    if (rows && rows->size() > 1) {
        // The loop runs over a copy because rows itself loses entries on the way. Stale candidates
        // arise when ClearOlderCurrentFlags clears flags by statement and leaves the index as it
        // is.
        for (const int id : QSet<int>(*rows)) {
            bool current = false;
            LSBoundSQL::Read(QStringLiteral("SELECT [Current] FROM LS_StkdPdks WHERE StkdID = :id"),
                             {{QStringLiteral("id"), id}}, [&](TovQuery &q) {
                                 current = !q.IsEmpty() && IsCurrentValue(q.Field(0)->Value());
                             });
            if (!current) {
                Forget(id);
                rows->remove(id);
            }
        }
    }
    // The index holds every row that may be current, so an empty set answers the question without
    // a query.
    if (rows && rows->isEmpty())
        return std::nullopt;
    if (rows && rows->size() == 1) {
        TBinds b = keys;
        const int id = *rows->cbegin();
        b.append({QStringLiteral("id"), id});
        // The flag is still tested, since the single candidate may have lost it meanwhile. If it
        // has, nothing is found, and the row is dropped from the index so that the next call needs
        // no query.
        std::optional<TStk> r = Find(QStringLiteral("[Current] <> 0 AND StkdID = :id"), Order, b);
        if (!r)
            Forget(id);
        return r;
    }
    // Reached when the client is not tracked, or when several rows are confirmed as current and
    // Order has to pick among them.
    return Find(QStringLiteral("[Current] <> 0"), Order, keys);
}

std::optional<TStk> CurrentRow(int Client, int MobID, int PdkID)
{
    return FindCurrent(Client, MobID, PdkID, kLatestFirst);
}

// The mob's latest row of the job in the paddock. The order's "+" lets the client-job index find the job's few rows
// (then ranked) instead of the mob's whole history there being read in date order.
std::optional<TStk> JobRow(int Client, int MobID, int PdkID, int JobNo)
{
    TBinds b = Keys(Client, MobID, PdkID);
    b.append({QStringLiteral("job"), JobNo});
    // Closed rows are found too, so a job that comes to the same mob and paddock again edits its
    // row there instead of adding a second one.
    return Find(QStringLiteral("JobNo = :job"), QStringLiteral("+TheDate DESC, Sequence DESC"), b);
}

// The engine's own updates of a row found for the client: they only clear its flag.
void UpdateRow(int StkdID, const TBinds &Columns)
{
    LSBoundSQL::Update(QStringLiteral("LS_StkdPdks"), QStringLiteral("StkdID"), StkdID, Columns);
    // Tests the pointer and not Tracked(): forgetting a row that is not in the index does no harm,
    // whichever client it belongs to.
    if (!Tracking)
        return;
    for (const auto &c : Columns) {
        // A cleared flag is the one change that can be followed here by the row key alone. Setting
        // the flag, or moving the row to another mob, paddock or client, gives up the index.
        if (c.first == u"Current" && !IsCurrentValue(c.second))
            Forget(StkdID);
        else if (c.first == u"Current" || c.first == u"MobID" || c.first == u"PdkID" || c.first == u"ClientID")
            Tracking->Valid = false; // only WriteRow knows where such a row stands
    }
}

// Writes Columns into the row, or into a new row of the client when there is none to edit.
void WriteRow(std::optional<int> StkdID, int Client, TBinds Columns)
{
    // Mob, paddock and flag are picked out of Columns because the index needs them after the
    // write. Each stays unset if the caller did not write that column.
    std::optional<int> mob, pdk;
    std::optional<bool> current; // a row whose flag is not written keeps its own
    for (const auto &c : Columns) {
        if (c.first == u"MobID")
            mob = c.second.toInt();
        else if (c.first == u"PdkID")
            pdk = c.second.toInt();
        else if (c.first == u"Current")
            current = IsCurrentValue(c.second);
    }
    if (StkdID) {
        LSBoundSQL::Update(QStringLiteral("LS_StkdPdks"), QStringLiteral("StkdID"), *StkdID, Columns);
    } else {
        Columns.prepend({QStringLiteral("ClientID"), Client});
        // The URI is generated for a new row only; an edited row keeps the one it has.
        Columns.append({QStringLiteral("URI"), URI::GenerateURI()});
        LSBoundSQL::Insert(QStringLiteral("LS_StkdPdks"), Columns);
    }
    if (!Tracked(Client))
        return;
    if (!mob || !pdk) {
        Tracking->Valid = false; // where the row stands is not known here
        return;
    }
    // An unset optional does not equal false, so this branch is taken only when the flag was
    // written as not current. A new row of that kind was never a candidate and needs no removal.
    if (current == false) {
        if (StkdID)
            Forget(*StkdID);
        return;
    }
    if (!current && !StkdID)
        current = true; // a new row without the flag: its default is not known here
    // A new row's key (StkdID is the table's row key) as the connection reports it.
    const qint64 id = StkdID ? qint64(*StkdID) : sqlite3_last_insert_rowid(TEngine::Instance().Handle());
    // The index holds int keys. A key outside 1 to INT_MAX cannot be stored there, and leaving the
    // row out unnoticed would hide a current row from look-ups, so the index is given up instead.
    if (id <= 0 || id > INT_MAX) {
        Tracking->Valid = false;
        return;
    }
    // An edited row whose flag was not written is kept as a candidate as well, because it may be
    // current; FindCurrent checks the flag when it uses the row.
    Remember(int(id), KeyOf(*mob, *pdk));
}

// JobNo and Sequence 0 take the wizard's, drawing them when unset; true in wizard mode.
bool Resolve(int &JobNo, int &Sequence)
{
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    // Must be noted before JobNo is filled in below, since 0 is the sign of wizard mode. A given
    // JobNo with Sequence 0 still draws a sequence but is not wizard mode.
    const bool wizard = JobNo == 0;
    if (JobNo == 0)
        JobNo = w.DrawJobNo();
    if (Sequence == 0)
        Sequence = w.DrawSequence();
    return wizard;
}

// The columns of a mob's standing row in a paddock from the moment of the change on.
TBinds StandingRow(int PdkID, int MobID, int ComeFrom, const QString &Group, int Tally, double CS, double DSE,
                   double BodyWgt, double ArrivedOn)
{
    // The row is marked current and its DaysIn starts again at 0. JobNo, Sequence and TheDate are
    // not among these columns, because which of them are written depends on whether the row is new
    // or edited.
    return {{QStringLiteral("Current"), -1},
            {QStringLiteral("PdkID"), PdkID},
            {QStringLiteral("MobID"), MobID},
            {QStringLiteral("ComeFromPdkID"), ComeFrom},
            {QStringLiteral("Group"), Group},
            {QStringLiteral("Tally"), Tally},
            {QStringLiteral("CsIn"), CS},
            {QStringLiteral("DSE"), DSE},
            {QStringLiteral("BodyWgt"), BodyWgt},
            {QStringLiteral("DaysIn"), 0},
            {QStringLiteral("ArrivedOn"), LSBoundSQL::DateOrNull(SysUtils::DateOf(ArrivedOn))}};
}

// Another job's row without head was closed at that job's own moment, and nothing stands there to take out.
// Closing it again would move its out moment and destination to a later job, and no rebuild from a later date
// reopens a row without head to put them back: rebuilds from different dates would disagree.
bool IsClosedWithoutHead(const TStk &Row, int JobNo)
{
    // Example: job 7 moved the last head out and left a closed row with tally 0. For job 9 this is
    // true and the row stays as it is; for job 7 it is false, so the job can close its own row
    // again.
    return !Row.Current && Row.Tally == 0 && Row.JobNo != JobNo;
}

// These three codes mark a change of body weight, CsIn or DSE, as AttributeChanges sets them.
// Other codes, such as "#" and "G", give false, and the attribute record is then written with
// Display off.
bool IsChangeCode(const QString &Code)
{
    return Code == u"B" || Code == u"C" || Code == u"D";
}

void WriteAttributeRow(int JobNo, int Sequence, int MobID, TDateTime Date, int PdkID, const QString &Group,
                       const QString &Code, double DSE, double CS, double BW, double X, double Y, double Z,
                       int AttributeID)
{
    LSJobRecords::TAttributeValues v;
    v.DSE = DSE;
    v.CS = CS;
    v.BW = BW;
    v.X = X;
    v.Y = Y;
    v.Z = Z;
    v.AttributeID = AttributeID;
    v.Display = IsChangeCode(Code);
    LSJobRecords::UpdateAttributes(JobNo, Sequence, MobID, Date, PdkID, Group, Code, v, -1);
}

} // namespace

TCurrentRowsScope::TCurrentRowsScope()
{
    // FOwns is not set here, so the inner scope's destructor leaves the index to the outer scope,
    // which must outlive it.
    if (Tracking)
        return; // the outer scope's rows serve
    auto rows = std::make_unique<TCurrentRows>();
    rows->Client = MultiClient::CurrentClientID;
    // Set before the rows are read, because Remember works through Tracking.
    Tracking = rows.get();
    // If the read throws, no destructor runs for the half-built scope. The guard then clears the
    // pointer first, being declared later, and after that the unique_ptr frees the index, so
    // Tracking never points at freed memory.
    auto untrack = qScopeGuard([] { Tracking = nullptr; });
    LSBoundSQL::Read(QStringLiteral("SELECT StkdID, MobID, PdkID FROM LS_StkdPdks WHERE ClientID = :cl AND [Current] <> 0 "
                                    "AND MobID IS NOT NULL AND PdkID IS NOT NULL"),
                     {{QStringLiteral("cl"), rows->Client}}, [&](TovQuery &q) {
                         for (q.First(); !q.Eof(); q.Next())
                             Remember(q.Field(0)->AsInteger(), KeyOf(q.Field(1)->AsInteger(), q.Field(2)->AsInteger()));
                     });
    untrack.dismiss();
    // From here on the destructor owns the index through Tracking, and FOwns tells it so.
    rows.release();
    FOwns = true;
}

TCurrentRowsScope::~TCurrentRowsScope()
{
    if (!FOwns)
        return;
    delete Tracking;
    Tracking = nullptr;
}

// Reads back the ratings saved for the job, mob and paddock. With no such record it returns false
// and leaves the arguments as they were, so callers pass in their fallback values. The outputs run
// Z, Y, X and then BodyWgt, CS, DSE; all six are doubles, so a swapped pair still compiles.
bool ReadJobAttributes(int JobNo, int MobID, int PdkID, QString &BCDExcept, double &Z, double &Y, double &X,
                       double &BodyWgt, double &CS, double &DSE)
{
    bool found = false;
    LSBoundSQL::Read(
        QStringLiteral("SELECT CS, BW, DSE, BCDExcept, X, Y, Z FROM LS_Attributes WHERE ClientID = :cl AND JobNo = "
                       ":job AND MobID = :mob AND PdkID = :pdk"),
        {{QStringLiteral("cl"), MultiClient::CurrentClientID},
         {QStringLiteral("job"), JobNo},
         {QStringLiteral("mob"), MobID},
         {QStringLiteral("pdk"), PdkID}},
        [&](TovQuery &q) {
            if (q.IsEmpty())
                return;
            found = true;
            CS = q.Field(0)->AsFloat();
            BodyWgt = q.Field(1)->AsFloat();
            DSE = q.Field(2)->AsFloat();
            BCDExcept = q.Field(3)->AsString().trimmed();
            // A blank code is handed on as "#", the value that MoveTheseIn treats as no change.
            if (BCDExcept.isEmpty())
                BCDExcept = QStringLiteral("#");
            X = q.Field(4)->AsFloat();
            Y = q.Field(5)->AsFloat();
            Z = q.Field(6)->AsFloat();
        });
    return found;
}

// Clears the flag on the mob's rows in the paddock that come before the given date and sequence,
// and touches no other column. With date 45000 and sequence 3, a row of 44999 or one of 45000 with
// sequence 2 loses its flag, while 45000 with sequence 3 keeps it. A row just written with that
// date and sequence therefore stays current. A ClientID of 0 or less means the current client.
void ClearOlderCurrentFlags(int Sequence, int MobID, int PdkID, int ClientID, TDateTime Date)
{
    const int client = ClientID > 0 ? ClientID : MultiClient::CurrentClientID;
    const std::optional<QSet<int>> rows = CandidateRows(client, MobID, PdkID);
    if (rows && rows->isEmpty())
        return; // no flag to clear
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_StkdPdks SET [Current] = 0 WHERE ClientID = :cl AND MobID = :mob AND "
                                    "PdkID = :pdk AND [Current] <> 0 AND (TheDate < :d OR (TheDate = :d AND "
                                    "Sequence < :s))"),
                     {{QStringLiteral("cl"), client},
                      {QStringLiteral("mob"), MobID},
                      {QStringLiteral("pdk"), PdkID},
                      {QStringLiteral("d"), double(SysUtils::DateOf(Date))},
                      {QStringLiteral("s"), Sequence}});
    // The candidates stay: the next look-up checks those the statement cleared.
}

// Adds one row to LS_Moves. Time comes before Date in the argument list, the other way round than
// in MoveTheseOut.
void AddMoveRecord(bool Display, int MobID, const QString &Group, bool SelectByIAR, int Tally, int ToPdkID,
                   int FromPdkID, int Sequence, int JobNo, TDateTime Time, TDateTime Date)
{
    try {
        LSBoundSQL::Insert(QStringLiteral("LS_Moves"), {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                                                        {QStringLiteral("Display"), YesNo(Display)},
                                                        {QStringLiteral("TheDate"), double(SysUtils::DateOf(Date))},
                                                        {QStringLiteral("TheTime"), double(SysUtils::TimeOf(Time))},
                                                        {QStringLiteral("MobID"), MobID},
                                                        {QStringLiteral("Group"), LSBoundSQL::TextOrNull(Group)},
                                                        {QStringLiteral("JobNo"), JobNo},
                                                        {QStringLiteral("Sequence"), Sequence},
                                                        {QStringLiteral("FromPdkID"), FromPdkID},
                                                        {QStringLiteral("ToPdkID"), ToPdkID},
                                                        {QStringLiteral("Tally"), Tally},
                                                        {QStringLiteral("SelectByIAR"), YesNo(SelectByIAR)}});
    } catch (const EAbort &) {
        // An abort must reach the caller and stop the job. Other failures are shown to the user
        // below, and the stocking change goes on without its move record.
        throw;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("Update_Moves"));
    }
}

// Takes Tally head of the mob out of FromPdkID. The row standing there at that moment is closed,
// and the job's own row records what remains: a current row with the rest, or a closed one when
// nobody is left. The arrival in ToPdkID is not written here but by MoveTheseIn.
void MoveTheseOut(int FromPdkID, int ToPdkID, int MobID, TDateTime Date, TDateTime Time, const QString &Group,
                  int Tally, double DaysIn, bool WriteMove, bool Display, int JobNo, int Sequence, bool DeleteOldMoves,
                  bool SelectByIAR, int AttributeID)
{
    const bool wizard = Resolve(JobNo, Sequence);
    const int client = MultiClient::CurrentClientID;
    // The mob's default rating is read only when neither its row nor the job gives one.
    double x = 0, y = 0, z = 0, dse = 0, cs = 0, bw = 0, days = DaysIn;
    // Kept apart from dse so that the default rating is looked up only if neither the standing row
    // nor the job's saved attributes supplied one.
    bool rated = false;
    int comeFrom = 0, oldTally = 0;
    QString group = Group;
    const double d = SysUtils::DateOf(Date), t = SysUtils::TimeOf(Time);
    auto writeMove = [&] {
        // The delete goes by job number alone, so it also removes the moves that the same job
        // recorded for other mobs. It has to run before the insert, or the new record would go
        // with them.
        if (DeleteOldMoves)
            LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_Moves WHERE JobNo = :job"),
                             {{QStringLiteral("job"), JobNo}});
        AddMoveRecord(Display, MobID, Group, SelectByIAR, Tally, ToPdkID, FromPdkID, Sequence, JobNo, t, d);
    };

    TBinds at = Keys(client, MobID, FromPdkID);
    at.append({{QStringLiteral("d"), d}, {QStringLiteral("s"), Sequence}});
    // Rows later than the job are passed over, so a move entered for an earlier date starts from
    // the stocking of that date. [Current] in ascending order puts -1 before 0: of two rows with
    // the same date and sequence, the current one is taken.
    const std::optional<TStk> r = Find(QStringLiteral("(TheDate < :d OR (TheDate = :d AND Sequence <= :s))"),
                                       QStringLiteral("TheDate DESC, Sequence DESC, [Current]"), at);
    if (!r) {
        if (WriteMove && (MobID == -99 || ToPdkID == -99 || FromPdkID == -99))
            writeMove();
    } else {
        // Example: in at 45000.0 and out at 45002.5 gives 2.5 days. If the row belongs to another
        // job and the caller passes DaysIn 4, the larger figure, 4, is stored.
        days = (d + t) - r->Moment();
        if (r->JobNo != JobNo && DaysIn > days)
            days = DaysIn;
        // Even when the row is not closed again, its ratings, group and tally are still taken over
        // below.
        if (!IsClosedWithoutHead(*r, JobNo))
            UpdateRow(r->StkdID, {{QStringLiteral("Current"), 0},
                                  {QStringLiteral("OutDate"), d},
                                  {QStringLiteral("OutTime"), t},
                                  {QStringLiteral("DaysIn"), days},
                                  {QStringLiteral("CsOut"), r->CsIn},
                                  {QStringLiteral("GoneToPdkID"), ToPdkID}});
        if (r->DSE != 0) {
            dse = r->DSE;
            rated = true;
        }
        cs = r->CsIn;
        bw = r->BodyWgt;
        comeFrom = r->ComeFrom;
        group = r->Group;
        oldTally = r->Tally;
        x = r->X;
        y = r->Y;
        z = r->Z;
        if (WriteMove)
            writeMove();
    }

    // With 100 head standing and 40 leaving, 60 remain and the job's row stays current; with 100
    // leaving, 0 remain and the row is written as closed.
    const int remainder = oldTally - Tally;
    const std::optional<TStk> own = JobRow(client, MobID, FromPdkID, JobNo);
    // A job that is run again has its ratings saved, and these replace the ones from the standing
    // row. The saved code goes into a throwaway variable, because the row is written with "#".
    if (!wizard) {
        QString code;
        if (LSStockingEngine::ReadJobAttributes(JobNo, MobID, FromPdkID, code, z, y, x, bw, cs, dse))
            rated = true;
    }
    if (!rated)
        dse = LSMobObjects::GetDefaultLSUnitRating(MobID);
    TBinds row = {{QStringLiteral("JobNo"), JobNo}, {QStringLiteral("Sequence"), Sequence}};
    // The job's row may exist from an earlier run that closed it, so its out columns are set to
    // NULL outright. The rest of the mob keeps the paddock it first came from.
    if (remainder != 0)
        row << TBinds{{QStringLiteral("DaysIn"), QVariant()},     {QStringLiteral("OutDate"), QVariant()},
                      {QStringLiteral("OutTime"), QVariant()},    {QStringLiteral("GoneToPdkID"), QVariant()},
                      {QStringLiteral("CsOut"), QVariant()},      {QStringLiteral("Current"), -1},
                      {QStringLiteral("ComeFromPdkID"), comeFrom}};
    else
        row << TBinds{{QStringLiteral("DaysIn"), days},
                      {QStringLiteral("CsOut"), cs},
                      {QStringLiteral("OutDate"), d},
                      {QStringLiteral("OutTime"), t},
                      {QStringLiteral("GoneToPdkID"), ToPdkID},
                      {QStringLiteral("Current"), 0},
                      {QStringLiteral("ComeFromPdkID"), FromPdkID}};
    row << TBinds{{QStringLiteral("TheDate"), d},
                  {QStringLiteral("TheTime"), t},
                  {QStringLiteral("BCDExcept"), QStringLiteral("#")},
                  {QStringLiteral("PdkID"), FromPdkID},
                  {QStringLiteral("MobID"), MobID},
                  {QStringLiteral("Group"), group},
                  {QStringLiteral("Tally"), remainder},
                  {QStringLiteral("CsIn"), cs},
                  {QStringLiteral("DSE"), dse},
                  {QStringLiteral("BodyWgt"), bw}};
    // X decides for all three values. When it is 0 they are not written, and an edited row keeps
    // those it has.
    if (x != 0)
        row << TBinds{{QStringLiteral("X"), x}, {QStringLiteral("Y"), y}, {QStringLiteral("Z"), z}};
    WriteRow(own ? std::optional<int>(own->StkdID) : std::nullopt, client, row);
    // Outside wizard mode LS_Attributes was the source of these values, so nothing is written
    // back.
    if (wizard)
        WriteAttributeRow(JobNo, Sequence, MobID, d, FromPdkID, group, QStringLiteral("#"), dse, cs, bw, x, y, z,
                          AttributeID);
}

void MoveTheseOutForWizardJob(int FromPdkID, int ToPdkID, int MobID, TDateTime Date, TDateTime Time,
                              const QString &Group, int Tally, double DaysIn, bool WriteMove, bool Display,
                              bool SelectByIAR)
{
    // JobNo and Sequence 0 make Resolve draw the wizard's numbers, and DeleteOldMoves is false, so
    // moves already recorded for that job stay.
    MoveTheseOut(FromPdkID, ToPdkID, MobID, Date, Time, Group, Tally, DaysIn, WriteMove, Display, 0, 0, false,
                 SelectByIAR, 0);
}

// Adds Tally head to the mob in ToPdkID. If the mob already stands there, its row is either closed
// and followed by a new period with the summed tally, or simply topped up when the same job adds
// head at the same moment. DSE, BodyWgt and CsIn are used as given in wizard mode; otherwise,
// unless WriteAttributes is set, the job's saved values replace them.
void MoveTheseIn(int FromPdkID, int ToPdkID, int MobID, TDateTime Date, TDateTime Time, int Tally, const QString &Group,
                 double DSE, double BodyWgt, double CsIn, double DaysIn, const QString &BCDExcept, double X, double Y,
                 double Z, int JobNo, int Sequence, bool WriteAttributes, int AttributeID)
{
    // Returns before Resolve, so a call without a destination draws no job number or sequence.
    if (ToPdkID == 0)
        return;
    if (Resolve(JobNo, Sequence))
        WriteAttributes = true;
    const int client = MultiClient::CurrentClientID;
    double d = SysUtils::DateOf(Date), t = SysUtils::TimeOf(Time);
    QVariant arrivedOn = d;
    int dest = ToPdkID, comeFrom = FromPdkID, newTally = Tally;
    bool changed = BCDExcept != u"#";
    QString code = BCDExcept;

    const std::optional<TStk> r = CurrentRow(client, MobID, ToPdkID);
    // A new period starts unless the standing row has the same job and moment, no DaysIn is given
    // and the code is "#". Otherwise 20 head joining a row of 30 from the same job and moment just
    // make that row 50.
    if (r && (changed || DaysIn > 0 || (d + t) != r->Moment() || r->JobNo != JobNo)) {
        changed = true;
        newTally = Tally + r->Tally;
        const double elapsed = (d + t) - r->Moment();
        TBinds close;
        if (elapsed >= 0) {
            // The closed row names its own paddock as destination: the mob has not left, its stay
            // continues in the next row.
            close << TBinds{{QStringLiteral("DaysIn"), std::max(elapsed, DaysIn)},
                            {QStringLiteral("GoneToPdkID"), ToPdkID},
                            {QStringLiteral("OutDate"), d},
                            {QStringLiteral("OutTime"), t}};
        } else {
            // The stocking there is later than the job: the job takes that moment.
            d = r->TheDate;
            t = r->TheTime;
            // The row was found by ToPdkID, so dest keeps its value. What changes is comeFrom,
            // which now names the same paddock. Example: the row starts at 45010 and the job at
            // 45008; the old row closes at 45010 with 0 days, and the new one starts there.
            dest = comeFrom = r->PdkID;
            close << TBinds{{QStringLiteral("OutDate"), d},
                            {QStringLiteral("OutTime"), t},
                            {QStringLiteral("DaysIn"), 0},
                            {QStringLiteral("GoneToPdkID"), r->PdkID}};
        }
        close << TBinds{{QStringLiteral("CsOut"), r->CsIn}, {QStringLiteral("Current"), 0}};
        // The arrival date passes from row to row, so splitting a stay does not make the mob look
        // newly arrived.
        arrivedOn = LSBoundSQL::DateOrNull(r->ArrivedOn);
        UpdateRow(r->StkdID, close);
        // Uses d after the correction above, so rows up to the moment really written are covered.
        ClearOlderCurrentFlags(Sequence, MobID, dest, client, d);
    }

    std::optional<int> target;
    if (changed) {
        // If the job itself wrote the row just closed, that row is edited and opened again; a row
        // of another job stays closed as history, and a new one is inserted.
        if (r && r->JobNo == JobNo)
            target = r->StkdID;
    } else if (!r) {
        if (const std::optional<TStk> own = JobRow(client, MobID, ToPdkID, JobNo))
            target = own->StkdID;
    } else {
        target = r->StkdID;
        // The same-moment case: the head are added to the row that stands there, without closing
        // it.
        newTally = Tally + r->Tally;
    }

    double dse = DSE, bw = BodyWgt, cs = CsIn, x = X, y = Y, z = Z;
    // Saved values replace the arguments, code included. If none are saved, the arguments stand,
    // and a DSE of 0 falls to the mob's default below.
    if (!WriteAttributes)
        ReadJobAttributes(JobNo, MobID, ToPdkID, code, z, y, x, bw, cs, dse);
    if (dse == 0)
        dse = LSMobObjects::GetDefaultLSUnitRating(MobID);
    TBinds row = {{QStringLiteral("JobNo"), JobNo},
                  {QStringLiteral("Sequence"), Sequence},
                  {QStringLiteral("Group"), Group},
                  {QStringLiteral("Tally"), newTally},
                  {QStringLiteral("Current"), YesNo(newTally != 0)}};
    double daysIn = DaysIn;
    if (newTally < 1)
        row << TBinds{{QStringLiteral("GoneToPdkID"), ToPdkID},
                      {QStringLiteral("CsOut"), cs},
                      {QStringLiteral("OutDate"), d},
                      {QStringLiteral("OutTime"), t}};
    else {
        // Written as NULL and not left out, because the target may be the row closed a few steps
        // above and would otherwise keep its out columns.
        row << TBinds{{QStringLiteral("GoneToPdkID"), QVariant()},
                      {QStringLiteral("CsOut"), QVariant()},
                      {QStringLiteral("OutDate"), QVariant()},
                      {QStringLiteral("OutTime"), QVariant()}};
        daysIn = 0;
    }
    // A standing row gets NULL here, as daysIn was set to 0 above; a row without head keeps the
    // caller's figure if it is positive.
    row << TBinds{{QStringLiteral("DaysIn"), daysIn > 0 ? QVariant(daysIn) : QVariant()},
                  {QStringLiteral("CsIn"), cs},
                  {QStringLiteral("DSE"), dse},
                  {QStringLiteral("BodyWgt"), bw},
                  {QStringLiteral("TheDate"), d},
                  {QStringLiteral("TheTime"), t},
                  {QStringLiteral("BCDExcept"), code},
                  {QStringLiteral("PdkID"), dest},
                  {QStringLiteral("MobID"), MobID},
                  {QStringLiteral("ComeFromPdkID"), comeFrom},
                  {QStringLiteral("ArrivedOn"), arrivedOn},
                  {QStringLiteral("X"), x != 0 ? QVariant(x) : QVariant()},
                  {QStringLiteral("Y"), x != 0 ? QVariant(y) : QVariant()},
                  {QStringLiteral("Z"), x != 0 ? QVariant(z) : QVariant()}};
    WriteRow(target, client, row);
    if (WriteAttributes)
        WriteAttributeRow(JobNo, Sequence, MobID, d, ToPdkID, Group, code, dse, cs, bw, x, y, z, AttributeID);
}

// Puts a mob of Tally head into a paddock. If the mob already stands there, the new head join it
// and the old row is closed. Unlike the moves, it drops the result of Resolve and writes no
// attribute record in either mode.
void CrateNewMob(int PdkID, int MobID, const QString &Group, TDateTime Date, int Tally, const QString &BCDExcept,
                 int JobNo, int Sequence, int ClientID, double DSE, double CS)
{
    const int client = ClientID == 0 ? MultiClient::CurrentClientID : ClientID;
    Resolve(JobNo, Sequence);
    double dse = DSE == 0 ? LSMobObjects::GetDefaultLSUnitRating(MobID) : DSE, cs = CS, bw = 0;
    const double date = SysUtils::DateOf(Date);
    double theDate = date, arrivedOn = date;
    int dest = PdkID, comeFrom = 0, newTally = Tally;

    const std::optional<TStk> r = CurrentRow(client, MobID, PdkID);
    if (r) {
        newTally = Tally + r->Tally;
        // Times of day are not considered here.
        const double days = date - r->TheDate;
        TBinds close = {{QStringLiteral("CsOut"), r->CsIn}, {QStringLiteral("Current"), 0}};
        // Example: a row from 45000 and a mob created on 45003 close the row with 3 days, and its
        // ratings win over DSE and CS. If the row is the later one, the new row takes its date and
        // the ratings given in the call are used.
        if (days >= 0) {
            close << TBinds{{QStringLiteral("OutDate"), date},
                            {QStringLiteral("GoneToPdkID"), PdkID},
                            {QStringLiteral("DaysIn"), days}};
            if (r->DSE != 0)
                dse = r->DSE;
            cs = r->CsIn;
            bw = r->BodyWgt;
        } else {
            theDate = r->TheDate;
            dest = comeFrom = r->PdkID;
            close << TBinds{{QStringLiteral("OutDate"), r->TheDate},
                            {QStringLiteral("GoneToPdkID"), r->PdkID},
                            {QStringLiteral("DaysIn"), 0}};
        }
        arrivedOn = r->ArrivedOn;
        UpdateRow(r->StkdID, close);
    }
    std::optional<int> target;
    if (!r) {
        if (const std::optional<TStk> own = JobRow(client, MobID, PdkID, JobNo))
            target = own->StkdID;
    } else if (r->JobNo == JobNo) {
        // The job's own row has just been closed above; editing it opens it again, which is why
        // the out columns below are written as NULL.
        target = r->StkdID;
    }
    WriteRow(target, client,
             {{QStringLiteral("ClientID"), client},
              {QStringLiteral("JobNo"), JobNo},
              {QStringLiteral("Sequence"), Sequence},
              {QStringLiteral("DaysIn"), 0},
              {QStringLiteral("OutDate"), QVariant()},
              {QStringLiteral("GoneToPdkID"), QVariant()},
              {QStringLiteral("CsOut"), QVariant()},
              {QStringLiteral("BCDExcept"), BCDExcept},
              {QStringLiteral("Current"), -1},
              {QStringLiteral("PdkID"), dest},
              {QStringLiteral("MobID"), MobID},
              {QStringLiteral("ComeFromPdkID"), comeFrom},
              {QStringLiteral("Group"), Group},
              {QStringLiteral("Tally"), newTally},
              {QStringLiteral("CsIn"), cs},
              {QStringLiteral("DSE"), dse},
              {QStringLiteral("BodyWgt"), bw},
              {QStringLiteral("ArrivedOn"), LSBoundSQL::DateOrNull(SysUtils::DateOf(arrivedOn))},
              {QStringLiteral("TheDate"), theDate}});
    // Uses theDate, the date the row was written with, so that row keeps its flag and the older
    // ones lose theirs.
    ClearOlderCurrentFlags(Sequence, MobID, dest, client, theDate);
}

// Records new ratings for a mob from a date on. It starts from the mob's row in the paddock, fills
// the ratings not given from it, and writes the result to a new row or to the job's own. NewRow
// forces a new row; CurrentOnly limits the starting row to a current one.
void AttributeChanges(int PdkID, int MobID, int WeightNameID, TDateTime Date, double DSE, double CS, double BodyWgt,
                      double DaysIn, double MinWeight, double MaxWeight, double TallyWeighed, double WOSB,
                      bool IsActual, bool Mated, bool Pregnant, bool Wet, bool NewRow, int OneEmbryo, int TwoEmbryos,
                      int ThreeEmbryos, int FourEmbryos, int AttributeID, int JobNo, int Sequence,
                      const QString &BCDExcept, bool CurrentOnly)
{
    const bool wizard = Resolve(JobNo, Sequence);
    const int client = MultiClient::CurrentClientID;
    const double date = SysUtils::DateOf(Date);
    double arrivedOn = date, days = DaysIn;
    // A tally of -1 means that no row has been taken over yet; it is tested before the write.
    int comeFrom = -1, tally = -1;
    QString group, code = BCDExcept;
    // A value given marks the change (the last of C, D, B given wins); one not given is taken from the row.
    auto take = [&](const TStk &row) {
        if (CS != 0)
            code = QStringLiteral("C");
        else
            CS = row.CsIn;
        if (DSE != 0)
            code = QStringLiteral("D");
        else
            DSE = row.DSE != 0 ? row.DSE : LSMobObjects::GetDefaultLSUnitRating(MobID);
        if (BodyWgt != 0)
            code = QStringLiteral("B");
        else
            BodyWgt = row.BodyWgt;
        arrivedOn = row.ArrivedOn;
        comeFrom = row.ComeFrom;
        group = row.Group;
        tally = row.Tally;
    };

    const std::optional<TStk> r =
        CurrentOnly
            ? CurrentRow(client, MobID, PdkID)
            : Find(QString(), QStringLiteral("[Current], TheDate DESC, Sequence DESC"), Keys(client, MobID, PdkID));
    std::optional<TStk> edit;
    bool add = NewRow;
    // The row is closed if a new one is asked for or if it belongs to another job. A row of the
    // same job falls to the branch below and is changed in place.
    if (r && (NewRow || r->JobNo != JobNo)) {
        if (days == -1)
            days = date - r->TheDate;
        take(*r);
        // As in MoveTheseOut: another job's closed row without head keeps its own out moment.
        if (!IsClosedWithoutHead(*r, JobNo))
            UpdateRow(r->StkdID, {{QStringLiteral("CsOut"), r->CsIn},
                                  {QStringLiteral("OutDate"), date},
                                  {QStringLiteral("GoneToPdkID"), PdkID},
                                  {QStringLiteral("Current"), 0},
                                  {QStringLiteral("DaysIn"), days}});
        // The closed row of another job is history: the change goes into the job's own row or a new one.
        if (!NewRow) {
            edit = JobRow(client, MobID, PdkID, JobNo);
            add = !edit;
        }
    } else if (!NewRow) {
        edit = r ? r : JobRow(client, MobID, PdkID, JobNo);
        add = !edit;
        if (edit)
            take(*edit);
    }

    TBinds row;
    // An edited row already carries the job's number, so JobNo is written for added rows only.
    if (add)
        row << TBinds{{QStringLiteral("JobNo"), JobNo}};
    if (NewRow)
        row << TBinds{{QStringLiteral("BCDExcept"), code}};
    row << StandingRow(PdkID, MobID, comeFrom, group, tally, CS, DSE, BodyWgt, arrivedOn);
    row << TBinds{{QStringLiteral("TheDate"), date}, {QStringLiteral("Sequence"), Sequence}};
    if (tally == -1)
        return; // the mob never stood in the paddock: nothing to change
    // add is false only when edit holds a row, so reading its key here cannot fail.
    WriteRow(add ? std::nullopt : std::optional<int>(edit->StkdID), client, row);
    ClearOlderCurrentFlags(Sequence, MobID, PdkID, client, date);
    if (wizard) {
        // A row edited in place keeps its BCDExcept, as that column is written only for NewRow;
        // the attribute record takes the same code, so the two agree.
        const QString written = NewRow || !edit ? code : edit->BCDExcept;
        LSJobRecords::TAttributeValues v;
        v.DSE = DSE;
        v.CS = CS;
        v.BW = BodyWgt;
        v.MinBW = MinWeight;
        v.MaxBW = MaxWeight;
        v.TallyWeighed = TallyWeighed;
        v.WOSB = WOSB;
        v.WeightNameID = WeightNameID;
        v.IsActual = IsActual;
        v.Mated = Mated;
        v.Wet = Wet;
        v.Pregnant = Pregnant;
        v.OneEmbryo = OneEmbryo;
        v.TwoEmbryos = TwoEmbryos;
        v.ThreeEmbryos = ThreeEmbryos;
        v.FourEmbryos = FourEmbryos;
        v.AttributeID = AttributeID;
        v.Display = IsChangeCode(written);
        LSJobRecords::UpdateAttributes(JobNo, Sequence, MobID, date, PdkID, group, written, v, -1);
    }
}

// Renames the mob's group in a paddock. With CloseCurrent the old name ends on the date and a new
// row carries the same head on under the new one; without it the current row is renamed in place.
// If no row is current, a new one is written in either case.
void LSGroupNameChange(int PdkID, int MobID, const QString &NewGroup, TDateTime Date, bool CloseCurrent, int JobNo,
                       int Sequence)
{
    const bool wizard = Resolve(JobNo, Sequence);
    const int client = MultiClient::CurrentClientID;
    const double date = SysUtils::DateOf(Date);
    int tally = 0, comeFrom = -1;
    double dse = LSMobObjects::GetDefaultLSUnitRating(MobID), cs = 0, bw = 0, arrivedOn = date, x = 0, y = 0, z = 0;
    const std::optional<TStk> r =
        FindCurrent(client, MobID, PdkID, QStringLiteral("[Current], TheDate DESC, Sequence DESC"));
    auto take = [&](const TStk &row) {
        arrivedOn = row.ArrivedOn;
        tally = row.Tally;
        if (row.DSE != 0)
            dse = row.DSE;
        cs = row.CsIn;
        bw = row.BodyWgt;
        comeFrom = row.ComeFrom;
    };
    if (CloseCurrent && r) {
        take(*r);
        UpdateRow(r->StkdID, {{QStringLiteral("CsOut"), r->CsIn},
                              {QStringLiteral("OutDate"), date},
                              {QStringLiteral("GoneToPdkID"), PdkID},
                              {QStringLiteral("Current"), 0},
                              {QStringLiteral("DaysIn"), date - r->TheDate}});
    }
    TBinds row;
    std::optional<int> target;
    // A row renamed in place keeps its JobNo, Sequence and code, because these three columns are
    // written for a new row only.
    if (CloseCurrent || !r) {
        // The new row takes the job's sequence, so later jobs of the day find it before any sequence repair.
        row << TBinds{{QStringLiteral("JobNo"), JobNo},
                      {QStringLiteral("BCDExcept"), QStringLiteral("G")},
                      {QStringLiteral("Sequence"), Sequence}};
    } else {
        take(*r);
        target = r->StkdID;
    }
    if (!wizard) {
        QString code;
        // X, Y and Z come from the job's saved attributes alone and are 0 without them. The saved
        // code is not used, as a new row has "G" already.
        ReadJobAttributes(JobNo, MobID, PdkID, code, z, y, x, bw, cs, dse);
    }
    // Cut once, so that the stocking row and the attribute record hold the same name of at most 20
    // characters.
    const QString group = SysUtils::LeftChars(NewGroup, 20);
    row << StandingRow(PdkID, MobID, comeFrom, group, tally, cs, dse, bw, arrivedOn);
    row << TBinds{{QStringLiteral("TheDate"), date},
                  {QStringLiteral("X"), x},
                  {QStringLiteral("Y"), y},
                  {QStringLiteral("Z"), z}};
    WriteRow(target, client, row);
    if (wizard) {
        // The attribute record takes the sequence that the stocking row really has: a row with
        // sequence 2 renamed in place by a job with sequence 5 gives 2, a new row gives 5. target
        // is set only if r holds a row.
        const int rowSequence = target ? r->Sequence : Sequence;
        LSJobRecords::TAttributeValues v;
        v.DSE = dse;
        v.CS = cs;
        v.BW = bw;
        v.X = x;
        v.Y = y;
        v.Z = z;
        LSJobRecords::UpdateAttributes(JobNo, rowSequence, MobID, date, PdkID, group, QStringLiteral("G"), v, -1);
    }
}

} // namespace LSStockingEngine
