/*
 * Keeps the mob lines of a livestock job in a work table while they are edited, then posts them as
 * LS_MobStats rows and, for most kinds of job, stock movements. StageLines matches the lines to
 * the chosen mobs; the posting functions first delete the job's statistics rows, then build new
 * ones from the lines. A row starts as a copy of the line's shared columns, Common overwrites the
 * general ones, and the case for the RecsID comes last, so a later Set wins. PostSaleRows differs
 * in sharing separate sale rows over the mobs and moving no stock. The remaining functions reload
 * saved jobs and supply totals, rates and pick lists.
 */
#include "vek/lspages/LSMobSelections.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Context.h"
#include "vek/db/Global.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingEngine.h"

#include <QMap>
#include <QSet>

#include <algorithm>

#include <cmath>

namespace LSMobSelections {

namespace {

// Runs against the work database; statistics rows go through LSBoundSQL instead. Mixing the two up
// would look for the table in the wrong place.
void Work(const QString &SQL, const dbUtil::TBoundValues &Values)
{
    dbUtil::ExecBoundSQL(SQL, Values, dbUtil::CurrentWorkAlias);
}

int I(TDataSet &Row, const char *Name)
{
    return Row.FieldByName(QLatin1String(Name))->AsInteger();
}
double F(TDataSet &Row, const char *Name)
{
    return Row.FieldByName(QLatin1String(Name))->AsFloat();
}
QString S(TDataSet &Row, const char *Name)
{
    return Row.FieldByName(QLatin1String(Name))->AsString();
}

// The columns of a line that its statistics row has too (by name), calculated and work-only ones aside.
QStringList SharedColumns(TDataSet &Line)
{
    // The condition 1 = 0 returns no rows, but the query still describes the table's columns.
    // AutoID is left out so that the line's own number is not copied into the statistics row as
    // its key.
    std::unique_ptr<TovQuery> stats = LSBoundSQL::Open(QStringLiteral("SELECT * FROM LS_MobStats WHERE 1 = 0"), {});
    QStringList names;
    for (int i = 0; i < Line.Fields().Count(); ++i) {
        const QString name = Line.Fields()[i]->FieldName();
        if (name.compare(QLatin1String("AutoID"), Qt::CaseInsensitive) != 0 && stats->FindField(name))
            names << name;
    }
    return names;
}

// A statistics row being built: its columns in the order they are set.
struct TRow {
    // Order keeps the spelling and position of the first Set, while Values is keyed in lower case.
    // Setting "CostPerHead" to 5 and later "costperhead" to 7 therefore leaves one column with 7;
    // listing a column twice would make the INSERT fail.
    QList<QString> Order;
    QMap<QString, QVariant> Values;
    void Set(const QString &Name, const QVariant &Value)
    {
        const QString key = Name.toLower();
        if (!Values.contains(key))
            Order << Name;
        Values[key] = Value;
    }
    // A column that was not set reads as 0, because a missing key gives an empty QVariant.
    double Num(const QString &Name) const { return Values.value(Name.toLower()).toDouble(); }
    LSBoundSQL::TBinds Binds() const
    {
        LSBoundSQL::TBinds b;
        for (const QString &name : Order)
            b << qMakePair(name, Values.value(name.toLower()));
        return b;
    }
};

// Call it after the line's columns are copied and before the columns of the particular job are
// set. It zeroes all the head-count columns, so that just the one set afterwards counts, and it
// would wipe that one if it ran later. MiscShare is this row's share, not the job's total.
void Common(TRow &Row, const TSelectionJob &Job, double MiscShare)
{
    const QVariant null;
    Row.Set(QStringLiteral("ClientID"), AppContext::CurrentClientID);
    Row.Set(QStringLiteral("JobNo"), Job.JobNo);
    Row.Set(QStringLiteral("Sequence"), Job.Sequence);
    Row.Set(QStringLiteral("TheDate"), LSBoundSQL::DateOrNull(Job.JobDate));
    Row.Set(QStringLiteral("ActivityID"), Job.OperationID);
    Row.Set(QStringLiteral("MiscCosts"), MiscShare);
    for (const char *c : {"SkinsPerHead", "PriceKg"})
        Row.Set(QLatin1String(c), 0);
    for (const char *c : {"Sales", "Births", "Rations", "Deaths", "Losses", "Strays", "Purchases", "Transfers",
                          "Agistments", "Corrections"})
        Row.Set(QLatin1String(c), 0);
    Row.Set(QStringLiteral("DamMobID"), null);
    Row.Set(QStringLiteral("SelectByIAR"), LSBoundSQL::YesNo(Job.SelectByIAR));
}

// The herd field of the job's notice (and of the wizard's notice when there is one) set to the mob's category; with
// AlsoField, that field of the wizard's notice too.
void SetHerd(const QString &Field, int JobNo, int SANID, int MobID, bool ConsignedToo,
             const QString &AlsoField = QStringLiteral("ConsignedToID"))
{
    // The herd fields hold the mob's CatID, not its MobID.
    const QString cat = LSPickLists::GetMobField(MobID, QStringLiteral("CatID"));
    bool cleared = false;
    LSJobServices::SetSANFieldViaField(QStringLiteral("JobNo"), JobNo, Field, cat, cleared);
    // A SANID of -1 means the wizard has no notice of its own; the notice found by JobNo has been
    // written by then in either case.
    if (SANID != -1) {
        LSJobServices::SetSANFieldViaField(QStringLiteral("SANID"), SANID, Field, cat, cleared);
        if (ConsignedToo)
            LSJobServices::SetSANFieldViaField(QStringLiteral("SANID"), SANID, AlsoField, cat, cleared);
    }
}

// The job's statistics rows deleted, its notice number read, and its lines opened in their order.
std::unique_ptr<TovQuery> StartJobRows(const TSelectionJob &Job, int &SANNo)
{
    // Deleting first lets a job be posted again without doubling its statistics rows. The caller
    // owns the returned query and walks it while inserting into the other database.
    LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_MobStats WHERE (JobNo = :j) AND (ClientID = :c)"),
                     {{QStringLiteral("j"), Job.JobNo}, {QStringLiteral("c"), AppContext::CurrentClientID}});
    QString sanText;
    LSJobServices::GetSANFieldForJob(AppContext::CurrentClientID, QStringLiteral("SAN No"), Job.JobNo, sanText);
    // Text that is not a whole number gives 0: " 1042 " becomes 1042 and "A12" becomes 0. Callers
    // treat 0 as no notice.
    SANNo = sanText.trimmed().toInt();
    return dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ") + WorkTable + QStringLiteral(" ORDER BY AutoID"));
}

} // namespace

// The two fixed groups take precedence over the mob's code. On a cattle station a saved mob coded
// "X3B" gives "B"; a mob without a positive MobID or without a code falls through to "A".
QString SaleGroupOf(int RecsID, const TMobObj &Mob, bool CattleStation)
{
    if (RecsID == 28)
        return QStringLiteral("I");
    if (RecsID == 37)
        return QStringLiteral("E");
    if (CattleStation && Mob.MobID > 0 && !Mob.MobCode.isEmpty())
        return Mob.MobCode.right(1);
    return QStringLiteral("A");
}

void ClearLines()
{
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + WorkTable);
}

void StageLines(int RecsID, TKeyedList<TMobObj> &Mobs, const TStageOptions &Options)
{
    // Every row waits for its entry under a negative number (AutoID is the key: the numbers must stay apart).
    dbUtil::ExecWorkSQL(QStringLiteral("UPDATE ") + WorkTable + QStringLiteral(" SET AutoID = -AutoID WHERE AutoID > 0"));
    for (int i = 0; i < Mobs.Count(); ++i) {
        TMobObj *mob = Mobs.Objects(i);
        const int line = i + 1;
        // Descending order over negative numbers puts -1 before -2, so when two lines share a
        // paddock and mob the earlier one is taken first. A claimed line turns positive and cannot
        // be found again for a later mob.
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT AutoID, SaleGroup FROM ") + WorkTable +
                QStringLiteral(" WHERE AutoID < 0 AND PdkID = :p AND MobID = :m ORDER BY AutoID DESC"),
            {{QStringLiteral("p"), mob->PdkID}, {QStringLiteral("m"), mob->MobID}}, dbUtil::CurrentWorkAlias);
        const bool found = !q->Eof();
        const int waiting = found ? q->Fields()[0]->AsInteger() : 0;
        const QString kept = found ? q->Fields()[1]->AsString().trimmed() : QString();
        // Everything needed has been read by now; the query is closed before the same table is
        // updated.
        q.reset();
        QString saleGroup = SaleGroupOf(RecsID, *mob, Options.CattleStation);
        // An edited station job keeps the sale group saved on its line, and a blank one falls back
        // to the derived group.
        if (Options.CattleStation && Options.Editing && found && !kept.isEmpty())
            saleGroup = kept;
        if (found) {
            Work(QStringLiteral("UPDATE ") + WorkTable + QStringLiteral(" SET AutoID = :a WHERE AutoID = :w"),
                 {{QStringLiteral("a"), line}, {QStringLiteral("w"), waiting}});
        } else {
            // LineNo is counted apart from AutoID and includes lines still waiting under negative
            // numbers. With LineNo 1 to 3 present a new line gets 4, even if the third is about to
            // be deleted.
            std::unique_ptr<TovQuery> next = dbUtil::OpenWorkQuery(
                QStringLiteral("SELECT MAX([LineNo]) FROM ") + WorkTable);
            const int lineNo = next->Fields()[0]->AsInteger() + 1;
            next.reset();
            Work(QStringLiteral("INSERT INTO ") + WorkTable +
                     QStringLiteral(" (AutoID, [LineNo], MobID, PdkID, NewMobID, DressedOrLiveWeight, AttributesEntered, "
                                    "AttributeString, SupplierID, BreedID, MarketCategoryID, [Year]) VALUES (:a, :l, "
                                    ":m, :p, :m, 0, 0, '', :s, -1, -1, 0)"),
                 {{QStringLiteral("a"), line},
                  {QStringLiteral("l"), lineNo},
                  {QStringLiteral("m"), mob->MobID},
                  {QStringLiteral("p"), mob->PdkID},
                  {QStringLiteral("s"), Options.SupplierID}});
        }
        // From here the mob's BodyWgt holds its line number, not a weight; it is the link from the
        // mob back to its line.
        mob->BodyWgt = line;
        // Apart from "a", the key of the line, each name serves both as column and as parameter.
        // The UPDATE text is built from this list, so a name added here must be a column of the
        // work table.
        dbUtil::TBoundValues set{{QStringLiteral("a"), line},
                                 {QStringLiteral("SaleGroup"), saleGroup},
                                 {QStringLiteral("Tally"), mob->HeadInJob()},
                                 {QStringLiteral("CurrentMobTally"), mob->HeadStanding()},
                                 {QStringLiteral("Paddock"), mob->Pdk},
                                 {QStringLiteral("MobCode"), mob->MobCode},
                                 {QStringLiteral("Group"), mob->Group}};
        // A mob without a subcategory leaves both category columns as they stand, rather than
        // blanking them.
        if (!mob->SubCatID.isEmpty()) {
            set << std::pair{QStringLiteral("SubCatID"), QVariant(mob->SubCatID)}
                << std::pair{QStringLiteral("CatID"), QVariant(mob->CatID)};
        }
        if (!mob->YearBorn.isEmpty())
            set << std::pair{QStringLiteral("Year"), QVariant(mob->YearBorn.toInt())};
        // Restaging a kept line resets its destination mob to the mob itself and its rate to 0. A
        // new line already starts with NewMobID equal to MobID.
        if (RecsID == 37 && found && !Options.CattleStation) {
            set << std::pair{QStringLiteral("NewMobID"), QVariant(mob->MobID)}
                << std::pair{QStringLiteral("CostPerHead"), QVariant(0.0)};
        }
        // A sale's estimates from the mob's totals, not over what an edited job or the user has set.
        if (RecsID == 25 && ((found && !Options.Editing) || (!found && !Options.Updating))) {
            // Example: a total weight of 18000 over 40 head in the job gives 450 per head. A kept
            // line is filled again unless the job is being edited, a new line unless
            // Options.Updating is set.
            set << std::pair{QStringLiteral("AvgWeight"), QVariant(Global::SafeDivide(mob->TotalWeight, mob->HeadInJob()))}
                << std::pair{QStringLiteral("CostPerHead"), QVariant(Global::SafeDivide(mob->TotalCost, mob->HeadInJob()))};
        }
        // The brackets are needed because names such as Group are reserved words in SQL. The key
        // "a" is left out, as it belongs to the WHERE clause.
        QStringList assignments;
        for (const auto &[name, value] : set)
            if (name != QLatin1String("a"))
                assignments << QStringLiteral("[%1] = :%1").arg(name);
        Work(QStringLiteral("UPDATE ") + WorkTable + QStringLiteral(" SET ") + assignments.join(QStringLiteral(", ")) +
                 QStringLiteral(" WHERE AutoID = :a"),
             set);
        // Turns missing days into 0 for these kinds and leaves entered days alone.
        if (RecsID == 28 || RecsID == 32 || RecsID == 37)
            Work(QStringLiteral("UPDATE ") + WorkTable + QStringLiteral(" SET TotalDays = COALESCE(TotalDays, 0) WHERE AutoID = :a"),
                 {{QStringLiteral("a"), line}});
    }
    // Lines no longer chosen.
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM ") + WorkTable + QStringLiteral(" WHERE AutoID < 0"));
}

// For 28 the rate is per head and week, so it is divided by 7 before the days are applied: 50 head
// at 7.00 for 14 days is 50 x 1 x 14 = 700. For 32 and 37 it is a flat rate per head and the days
// are ignored; other kinds have no total here.
double TotalCost(int RecsID, int Tally, double CostPerHead, int TotalDays)
{
    switch (RecsID) {
    case 28:
        return Tally * (CostPerHead / 7) * TotalDays;
    case 32:
    case 37:
        return Tally * CostPerHead;
    default:
        return 0;
    }
}

// A count out of range becomes the whole mob, not the nearest limit: with 45 standing, both 60 and
// -3 give 45, while 0 stays 0. In client company mode 25 and 38 take the typed count unchecked.
int HeldCount(int RecsID, int Typed, int HeadStanding, bool ClientCompanyMode)
{
    if (ClientCompanyMode && (RecsID == 25 || RecsID == 38))
        return Typed;
    return (Typed > HeadStanding || Typed < 0) ? HeadStanding : Typed;
}

// Writes a leaving row per line and, for 37 with a destination mob, an arriving row as well, each
// followed by its movement. The lines are read in AutoID order, which is the order StageLines gave
// them, and the first one posted supplies the herds for the notice.
void PostSelections(const TSelectionJob &Job)
{
    LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_MobStats WHERE (JobNo = :j) AND (ClientID = :c)"),
                     {{QStringLiteral("j"), Job.JobNo}, {QStringLiteral("c"), AppContext::CurrentClientID}});
    QString sanText;
    if (Job.CattleStation)
        LSJobServices::GetSANFieldForJob(AppContext::CurrentClientID, QStringLiteral("SAN No"), Job.JobNo, sanText);
    const int sanNo = sanText.trimmed().toInt();
    std::unique_ptr<TovQuery> lines =
        dbUtil::OpenWorkQuery(QStringLiteral("SELECT * FROM ") + WorkTable + QStringLiteral(" ORDER BY AutoID"));
    bool herdsWritten = false;
    const QStringList shared = SharedColumns(*lines);
    for (; !lines->Eof(); lines->Next()) {
        TDataSet &l = *lines;
        const int tally = I(l, "Tally"), mobID = I(l, "MobID"), pdkID = I(l, "PdkID");
        // Lines without a saved mob or without head are passed over entirely, so they do not count
        // as the first line for the herd fields either.
        if (mobID <= 0 || tally <= 0)
            continue;
        TRow row;
        for (const QString &c : shared)
            row.Set(c, l.FieldByName(c)->Value());
        // Example: costs of 300 over a TotalTally of 120 give a line of 40 head 100. The shares
        // add up to the job's costs only if TotalTally is the sum of the posted lines.
        const double misc = Job.MiscCosts * Global::SafeDivide(tally, Job.TotalTally);
        Common(row, Job, misc);
        const double cost = F(l, "CostPerHead");
        switch (Job.RecsID) {
        case 25:
            row.Set(QStringLiteral("ContractNo"), S(l, "ContractNo"));
            row.Set(QStringLiteral("Sales"), tally);
            row.Set(QStringLiteral("AveWeight"), F(l, "AvgWeight"));
            break;
        // The head leaves, hence the negative count. The miscellaneous share is income here, so it
        // is set in MiscIncome and the MiscCosts that Common wrote is cleared. Example: 10 head at
        // 14 a week for 21 days with a share of 50 gives 21 x 10 x 2 + 50 = 470.
        case 28:
            row.Set(QStringLiteral("Agistments"), -tally);
            row.Set(QStringLiteral("TotVal"), I(l, "TotalDays") * tally * (cost / 7) + misc);
            row.Set(QStringLiteral("MiscIncome"), misc);
            row.Set(QStringLiteral("MiscCosts"), 0);
            row.Set(QStringLiteral("SaleGroup"), QStringLiteral("I"));
            row.Set(QStringLiteral("SANID"), 0);
            row.Set(QStringLiteral("MarketCategoryID"), I(l, "MarketCategoryID"));
            break;
        // Both kinds count the head as negative under their own column. The value is a flat rate
        // per head plus the share: 30 head at 5 with a share of 20 gives 170.
        case 32:
        case 37:
            row.Set(Job.RecsID == 32 ? QStringLiteral("Transfers") : QStringLiteral("Agistments"), -tally);
            row.Set(QStringLiteral("TotVal"), tally * cost + misc);
            row.Set(QStringLiteral("SaleGroup"), QStringLiteral("E"));
            break;
        // Here the transferred head is stored as a positive number, unlike the transfer under 32.
        case 38:
            row.Set(QStringLiteral("PriceDetails"), S(l, "PriceDetails"));
            row.Set(QStringLiteral("AveWeight"), F(l, "AvgWeight"));
            row.Set(QStringLiteral("Transfers"), tally);
            break;
        default:
            break;
        }
        // Must follow the cases, since it reads the TotVal they set. The result includes the
        // miscellaneous share: the 470 over 10 head is stored as 47, not the entered 14. Where a
        // case sets no TotVal, the value copied from the line is used, or 0.
        row.Set(QStringLiteral("CostPerHead"), Global::SafeDivide(row.Num(QStringLiteral("TotVal")), tally));
        if (Job.CattleStation && sanNo > 0)
            row.Set(QStringLiteral("SANID"), sanNo);
        LSBoundSQL::Insert(QStringLiteral("LS_MobStats"), row.Binds());
        const QString group = S(l, "Group");
        const int newMob = I(l, "NewMobID"), dest = I(l, "SupplierID");
        if (Job.CattleStation && !herdsWritten)
            SetHerd(QStringLiteral("HerdIDFrom"), Job.JobNo, Job.SANID, mobID, false);
        // The second row mirrors the first. Example: 30 head of mob 5 in paddock 10 going to
        // paddock 77 as mob 9 give a row for mob 5 with -30 and one for mob 9 in paddock 77 with
        // +30, whose NewMobID is 5 and SupplierID is 10.
        if (Job.RecsID == 37 && newMob > 0) {
            if (Job.CattleStation && !herdsWritten)
                SetHerd(QStringLiteral("HerdIDTo"), Job.JobNo, Job.SANID, newMob, true);
            const QString nickname = LSPickLists::GetMobNickName(newMob);
            TRow in;
            for (const QString &c : shared)
                in.Set(c, l.FieldByName(c)->Value());
            in.Set(QStringLiteral("SANID"), 0);
            in.Set(QStringLiteral("MobID"), newMob);
            in.Set(QStringLiteral("NewMobID"), mobID);
            // Called with a share of 0, and the money columns are zeroed below, so the job's costs
            // stand on the leaving row alone and are not counted twice.
            Common(in, Job, 0);
            in.Set(QStringLiteral("PdkID"), dest);
            in.Set(QStringLiteral("SupplierID"), pdkID);
            in.Set(QStringLiteral("SaleGroup"), QStringLiteral("I"));
            in.Set(QStringLiteral("Group"), nickname);
            in.Set(QStringLiteral("Agistments"), tally);
            for (const char *c : {"CostPerHead", "TotVal", "MiscIncome"})
                in.Set(QLatin1String(c), 0);
            LSBoundSQL::Insert(QStringLiteral("LS_MobStats"), in.Binds());
            // The head is taken out of the old mob before it is put into the new one, both under
            // the same job and sequence.
            LSStockingEngine::MoveTheseOut(pdkID, dest, mobID, Job.JobDate, Job.JobTime, group, tally, 0, false, false,
                                           Job.JobNo, Job.Sequence, false, Job.SelectByIAR, 0);
            // Marked as a rebuild marks the head arriving, so that a rebuild leaves the row as it is.
            LSStockingEngine::MoveTheseIn(pdkID, dest, newMob, Job.JobDate, Job.JobTime, tally, nickname, 0,
                                          F(l, "AvgWeight"), 0, 0, QStringLiteral("#"), 0, 0, 0, Job.JobNo,
                                          Job.Sequence, false, 0);
        } else if (Job.RecsID != 37) {
            // As a rebuild replays the row: an agistment or transfer out names where the head went.
            const bool named = Job.RecsID == 28 || Job.RecsID == 32 || Job.RecsID == 38;
            // For the kinds not named above, such as 25, the destination is 0.
            LSStockingEngine::MoveTheseOut(pdkID, named ? dest : 0, mobID, Job.JobDate, Job.JobTime, group, tally,
                                           Job.RecsID == 28 ? 0 : -1, false, false, Job.JobNo, Job.Sequence, false,
                                           Job.SelectByIAR, 0);
        }
        herdsWritten = true;
    }
}

// Posts arriving head with a positive count and no miscellaneous costs. TotVal is the charge for a
// week, because TotalDays is stored as 0 and does not enter the product: 20 head at 3.50 give 70.
void PostAgistmentsIn(const TSelectionJob &Job)
{
    int sanNo = 0;
    std::unique_ptr<TovQuery> lines = StartJobRows(Job, sanNo);
    const QStringList shared = SharedColumns(*lines);
    bool herdWritten = false;
    for (; !lines->Eof(); lines->Next()) {
        TDataSet &l = *lines;
        const int tally = I(l, "Tally"), mobID = I(l, "MobID");
        if (mobID <= 0 || tally <= 0)
            continue;
        TRow row;
        for (const QString &c : shared)
            row.Set(c, l.FieldByName(c)->Value());
        Common(row, Job, 0);
        const double total = tally * F(l, "CostPerHead");
        row.Set(QStringLiteral("SaleGroup"), QStringLiteral("I"));
        row.Set(QStringLiteral("MiscIncome"), 0);
        row.Set(QStringLiteral("Agistments"), tally);
        row.Set(QStringLiteral("TotVal"), total);
        row.Set(QStringLiteral("CostPerHead"), Global::SafeDivide(total, tally));
        row.Set(QStringLiteral("TotalDays"), 0);
        if (Job.CattleStation && sanNo > 0)
            row.Set(QStringLiteral("SANID"), sanNo);
        LSBoundSQL::Insert(QStringLiteral("LS_MobStats"), row.Binds());
        // The first posted line supplies the herd; the flag is set after it whether or not this is
        // a station.
        if (Job.CattleStation && !herdWritten)
            SetHerd(QStringLiteral("HerdIDFrom"), Job.JobNo, Job.SANID, mobID, false);
        herdWritten = true;
        // Into the yards from the owner, as a rebuild replays the row.
        LSStockingEngine::MoveTheseIn(I(l, "SupplierID"), I(l, "PdkID"), mobID, Job.JobDate, Job.JobTime, tally,
                                      S(l, "Group"), 0, F(l, "AvgWeight"), 0, 0, QStringLiteral("N"), 0, 0, 0,
                                      Job.JobNo, Job.Sequence, false, 0);
    }
}

// Under 36 the rate is weekly: 20 head at 10.50 for 14 days is 20 x 1.5 x 14 = 420. Under other
// kinds the same head and rate give 210, whatever the days.
double PurchaseTotalCost(int RecsID, int Tally, double CostPerHead, int TotalDays)
{
    return RecsID == 36 ? Tally * (CostPerHead / 7) * TotalDays : Tally * CostPerHead;
}

// Built from the inside out: the money amount is formatted first, then placed in the per-head
// wording, then in the outer text. A total of 1000 for 40 head reads as 40 at 25 in the local
// money format, followed by the wording and a trailing space.
QString PurchasesTotalText(int RecsID, int TotalHead, double TotalCost)
{
    const QString perHead = RecsID == 36 ? QStringLiteral("%s per Head per week") : QStringLiteral("%s per Head");
    return SysUtils::Format(
               QStringLiteral("%d at %s"),
               {TotalHead, SysUtils::Format(perHead, {SysUtils::Format(QStringLiteral("%m"),
                                                                       {Global::SafeDivide(TotalCost, TotalHead)})})}) +
           QLatin1Char(' ');
}

// Posts arriving head. A purchase or transfer needs one row and one movement in; a return from
// agistment (36) also needs a row and a movement that take the head off the agistment paddock.
void PostPurchases(const TSelectionJob &Job)
{
    int sanNo = 0;
    std::unique_ptr<TovQuery> lines = StartJobRows(Job, sanNo);
    const QStringList shared = SharedColumns(*lines);
    const bool returning = Job.RecsID == 36;
    bool herdsWritten = false;
    for (; !lines->Eof(); lines->Next()) {
        TDataSet &l = *lines;
        const int tally = I(l, "Tally"), mobID = I(l, "MobID"), pdkID = I(l, "PdkID");
        // A mob made in the mob dialog and not yet written carries a provisional key below -999.
        if (!(mobID > 0 || mobID < -999) || tally <= 0)
            continue;
        const double misc = Job.MiscCosts * Global::SafeDivide(tally, Job.TotalTally);
        const double cost = F(l, "CostPerHead");
        const int days = I(l, "TotalDays");
        // On a return the line's mob is the one agisted; it arrives as its NewMobID.
        const int arriving = returning ? I(l, "NewMobID") : mobID;
        const QString group = returning ? LSPickLists::GetMobNickName(arriving) : S(l, "Group");
        TRow row;
        for (const QString &c : shared)
            row.Set(c, l.FieldByName(c)->Value());
        Common(row, Job, misc);
        // Example for a return: 14 days, 20 head, 10.50 a week and a share of 30 give 14 x 20 x
        // 10.50 / 7 + 30 = 450, stored below as 22.50 per head.
        const double total = (returning ? days * tally * cost / 7 : cost * tally) + misc;
        row.Set(Job.RecsID == 26 ? QStringLiteral("Purchases")
                                 : Job.RecsID == 32 ? QStringLiteral("Transfers") : QStringLiteral("Agistments"),
                tally);
        // On a return the two mobs change places against the line: the row belongs to the arriving
        // mob and names the agisted one as NewMobID.
        row.Set(QStringLiteral("NewMobID"), returning ? mobID : 0);
        row.Set(QStringLiteral("MobID"), arriving);
        row.Set(QStringLiteral("Group"), group);
        if (returning)
            row.Set(QStringLiteral("SaleGroup"), QStringLiteral("E"));
        // Written in both cases, so that without a notice a number copied from the line is
        // replaced by NULL.
        row.Set(QStringLiteral("SANID"), Job.CattleStation && sanNo > 0 ? QVariant(sanNo) : QVariant());
        row.Set(QStringLiteral("TotVal"), total);
        row.Set(QStringLiteral("CostPerHead"), Global::SafeDivide(total, tally));
        // Brought to one form before storing: " qa12 " becomes "QA12".
        row.Set(QStringLiteral("NationalLivestockNumber"), S(l, "NationalLivestockNumber").trimmed().toUpper());
        LSBoundSQL::Insert(QStringLiteral("LS_MobStats"), row.Binds());
        if (Job.CattleStation && !herdsWritten)
            SetHerd(QStringLiteral("HerdIDFrom"), Job.JobNo, Job.SANID, mobID, false);
        const TDateTime date = Job.JobDate, time = Job.JobTime;
        // This branch ends with continue, so the code after it deals with returns alone. It has to
        // set herdsWritten itself for that reason.
        if (!returning) {
            // As a rebuild replays the row: from nowhere into the destination.
            LSStockingEngine::MoveTheseIn(0, pdkID, mobID, date, time, tally, group, 0, F(l, "AvgWeight"), 0, 0,
                                          QStringLiteral("N"), 0, 0, 0, Job.JobNo, Job.Sequence,
                                          Job.RecsID == 32 && !LSSettings::IsQuvoClient(), 0);
            herdsWritten = true;
            continue;
        }
        // The arriving mob's category goes into the receiving herd and, on the wizard's notice,
        // into ConsigneeID in place of the default ConsignedToID.
        if (Job.CattleStation && !herdsWritten)
            SetHerd(QStringLiteral("HerdIDTo"), Job.JobNo, Job.SANID, arriving, true, QStringLiteral("ConsigneeID"));
        herdsWritten = true;
        // The head leaving the agistment paddock.
        const int agistPdk = std::abs(I(l, "SupplierID"));
        TRow away;
        for (const QString &c : shared)
            away.Set(c, l.FieldByName(c)->Value());
        // The share written here is cleared again below together with the other money columns,
        // which leaves the costs on the arriving row.
        Common(away, Job, misc);
        away.Set(QStringLiteral("MobID"), mobID);
        away.Set(QStringLiteral("PdkID"), agistPdk);
        away.Set(QStringLiteral("NewMobID"), mobID);
        away.Set(QStringLiteral("SANID"), 0);
        away.Set(QStringLiteral("SaleGroup"), QStringLiteral("I"));
        away.Set(QStringLiteral("Group"), S(l, "Group"));
        away.Set(QStringLiteral("Agistments"), -tally);
        for (const char *c : {"MiscCosts", "CostPerHead", "TotVal", "MiscIncome"})
            away.Set(QLatin1String(c), 0);
        LSBoundSQL::Insert(QStringLiteral("LS_MobStats"), away.Binds());
        // As a rebuild replays the two rows.
        LSStockingEngine::MoveTheseOut(agistPdk, I(l, "SupplierID"), mobID, date, time, S(l, "Group"), tally, 0, false,
                                       false, Job.JobNo, Job.Sequence, false, Job.SelectByIAR, 0);
        LSStockingEngine::MoveTheseIn(I(l, "SupplierID"), pdkID, arriving, date, time, tally, group, 0,
                                      F(l, "AvgWeight"), 0, 0, QStringLiteral("N"), 0, 0, 0, Job.JobNo, Job.Sequence,
                                      false, 0);
    }
}

// Finds the mob's latest arrival on the paddock up to Date. The rate comes from the job's 'E' row
// through the subquery, because PostSelections stores the arriving row with a CostPerHead of 0.
// When nothing is found it returns false and leaves both outputs untouched.
bool AgistedAwayTerms(int MobID, int AgistPdkID, TDateTime Date, double &CostPerHead, int &DaysAway)
{
    // The row of the mob arriving on the agistment paddock, and the expenses of the same job's leaving row.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT a.TheDate, (SELECT MAX(e.CostPerHead) FROM LS_MobStats e WHERE e.JobNo = a.JobNo AND "
                       "e.ClientID = a.ClientID AND e.SaleGroup = 'E' AND (e.MobID = :m OR e.NewMobID = :m)) FROM "
                       "LS_MobStats a WHERE a.MobID = :m AND a.PdkID = :p AND a.ClientID = :c AND a.ActivityID = 1172 "
                       "AND a.Agistments > 0 AND a.TheDate <= :d ORDER BY a.TheDate DESC, a.JobNo DESC"),
        {{QStringLiteral("m"), MobID},
         {QStringLiteral("p"), AgistPdkID},
         {QStringLiteral("c"), AppContext::CurrentClientID},
         {QStringLiteral("d"), LSBoundSQL::DateOrNull(Date)}});
    if (q->Eof())
        return false;
    // Whole days, with the fraction cut off: 13.5 days count as 13.
    DaysAway = int(std::trunc(Date - q->Fields()[0]->AsDateTime()));
    CostPerHead = q->Fields()[1]->AsFloat();
    return true;
}

// Adds up the head per sale group and gives each group a label. Without Mobs, or when no name is
// found, the label is just the code in brackets.
QList<LSSalesDetails::TSaleGroup> SaleGroups(const TKeyedList<TMobObj> *Mobs)
{
    QList<LSSalesDetails::TSaleGroup> groups;
    std::unique_ptr<TovQuery> q = dbUtil::OpenWorkQuery(
        QStringLiteral("SELECT SaleGroup, SUM(Tally) AS GrpSales FROM ") + WorkTable +
        QStringLiteral(" WHERE SaleGroup IS NOT NULL GROUP BY SaleGroup ORDER BY SaleGroup"));
    for (; !q->Eof(); q->Next()) {
        const QString code = q->Fields()[0]->AsString();
        QString label = QLatin1Char('[') + code + QLatin1Char(']');
        for (int k = 0; Mobs && k < Mobs->Count(); ++k) {
            const TMobObj *m = Mobs->Objects(k);
            // The code must be the end of the mob's code with at least one character before it, as
            // that character is read as the category next.
            if (!m || code.isEmpty() || !m->MobCode.endsWith(code) || m->MobCode.size() < code.size() + 1)
                continue;
            bool number = false;
            // For mob code "X3B" and group "B" this reads "3", so the category is 3. A character
            // that is not a digit gives -1.
            const int catID = m->MobCode.mid(m->MobCode.size() - code.size() - 1, 1).toInt(&number);
            const QString name =
                LSLookups::GetSubCategoryName(LSLookups::GetCategoryName(number ? catID : -1), code);
            if (!name.isEmpty() && name != QLatin1String("@"))
                label = name + QLatin1Char(' ') + label;
            // The first mob that fits decides, even if it yields no name.
            break;
        }
        groups.append({code, q->Fields()[1]->AsInteger(), label});
    }
    return groups;
}

// Crosses two work tables: the mob lines tell where head stands, the sale rows tell what it sold
// for. ShareOut pairs them by head, and each share becomes one statistics row that combines both.
// No stock is moved here.
void PostSaleRows(const TSelectionJob &Job, const TKeyedList<TMobObj> &Mobs, double MiscIncome,
                  const QString &VendorDeclaration)
{
    int sanNo = 0;
    std::unique_ptr<TovQuery> lines = StartJobRows(Job, sanNo);
    const QStringList shared = SharedColumns(*lines);
    // Each mob's line, by paddock and mob.
    QList<int> lineOf;
    QList<LSSalesDetails::TSoldMob> sold;
    for (int k = 0; k < Mobs.Count(); ++k) {
        const TMobObj *m = Mobs.Objects(k);
        int found = -1;
        if (m) {
            int at = 0;
            // Leaves the cursor on the matching line, which the reads of SaleGroup and
            // CurrentMobTally below depend on.
            for (lines->First(); !lines->Eof(); lines->Next(), ++at)
                if (I(*lines, "PdkID") == m->PdkID && I(*lines, "MobID") == m->MobID) {
                    found = at;
                    break;
                }
        }
        // Added once per mob, a missing mob included, so that an index into Mobs also fits lineOf
        // and sold. A mob without a line holds -1.
        lineOf << found;
        LSSalesDetails::TSoldMob mob;
        mob.HasLine = found >= 0;
        mob.Head = m ? m->HeadInJob() : 0;
        if (mob.HasLine) {
            mob.SaleGroup = S(*lines, "SaleGroup");
            mob.CurrentMobTally = I(*lines, "CurrentMobTally");
        }
        sold << mob;
    }
    // The query stays open because a share names its sale row by position in this order; saleRows
    // must be filled in the same order.
    std::unique_ptr<TovQuery> rows = dbUtil::OpenWorkQuery(
        QStringLiteral("SELECT * FROM LSMobStatsWork ORDER BY SaleGroup, SalesClassID, AutoID"));
    QList<LSSalesDetails::TSaleLine> saleRows;
    for (; !rows->Eof(); rows->Next())
        saleRows.append({S(*rows, "SaleGroup"), I(*rows, "Tally")});
    const QList<LSSalesDetails::TShare> shares = LSSalesDetails::ShareOut(saleRows, sold, SaleGroups());
    bool herdWritten = false;
    for (const LSSalesDetails::TShare &share : shares) {
        rows->First();
        // Both cursors are placed by counting from the first row. This relies on shares naming
        // mobs that have a line, since lineOf is -1 for the others.
        rows->MoveBy(share.Row);
        lines->First();
        lines->MoveBy(lineOf[share.Mob]);
        TDataSet &r = *rows, &q = *lines;
        TRow row;
        for (const QString &c : shared)
            row.Set(c, q.FieldByName(c)->Value());
        // A share with a Ratio of 0.25 carries 50 of miscellaneous costs of 200. The income below
        // is split by the same ratio.
        Common(row, Job, Job.MiscCosts * share.Ratio);
        row.Set(QStringLiteral("MiscIncome"), MiscIncome * share.Ratio);
        row.Set(QStringLiteral("VendorDEC"), VendorDeclaration);
        row.Set(Job.RecsID == 38 ? QStringLiteral("Transfers") : QStringLiteral("Sales"), share.Head);
        row.Set(QStringLiteral("CurrentMobTally"), share.CurrentMobTally);
        // The price times the head of this share, without the miscellaneous amounts: 12 head at
        // 850 give 10200.
        row.Set(QStringLiteral("TotVal"), F(r, "CostPerHead") * share.Head);
        // These come from the sale row and replace what the mob line supplied. They must follow
        // Common, which sets SkinsPerHead and PriceKg to 0.
        for (const char *c : {"CostPerHead", "SkinsPerHead", "PriceKg", "AveWeight", "ConditionScore", "Yield"})
            row.Set(QLatin1String(c), F(r, c));
        // The sale row's weight also as the mob's: the job is read back grouped by it.
        row.Set(QStringLiteral("AvgWeight"), F(r, "AveWeight"));
        row.Set(QStringLiteral("PriceSoldMethod"), I(r, "PriceSoldMethod"));
        if (Job.AnimalMode)
            row.Set(QStringLiteral("SAID"), I(r, "SAID"));
        if (!Job.CattleStation)
            row.Set(QStringLiteral("DressedOrLiveWeight"), LSBoundSQL::YesNo(r.FieldByName(QStringLiteral(
                                                               "DressedorLiveWeight"))->AsBoolean()));
        row.Set(QStringLiteral("SalesClassID"), I(r, "SalesClassID"));
        row.Set(QStringLiteral("TotalDays"), 0);
        if (Job.CattleStation && sanNo > 0)
            row.Set(QStringLiteral("SANID"), sanNo);
        LSBoundSQL::Insert(QStringLiteral("LS_MobStats"), row.Binds());
        if (Job.CattleStation && !herdWritten)
            SetHerd(QStringLiteral("HerdIDFrom"), Job.JobNo, Job.SANID, I(q, "MobID"), false);
        herdWritten = true;
    }
}

// Reads a saved sale back into the sale work table, one row per group the design query returns.
// The miscellaneous amounts were split over the rows when posted, so their sums restore the job's
// figures.
void LoadSaleRows(int RecsID, int JobNo, bool CattleStation, double &MiscCosts, double &MiscIncome)
{
    std::unique_ptr<TovQuery> money = LSBoundSQL::Open(
        QStringLiteral("SELECT SUM(MiscCosts), SUM(MiscIncome) FROM LS_MobStats WHERE (JobNo = :j) AND (ClientID = :c)"),
        {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), AppContext::CurrentClientID}});
    MiscCosts = money->Eof() ? 0 : money->Fields()[0]->AsFloat();
    MiscIncome = money->Eof() ? 0 : money->Fields()[1]->AsFloat();
    dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSMobStatsWork"));
    QString sql = LSDataModule::GetLSData()->DesignSQL(RecsID == 38 ? QStringLiteral("QuvoGroupSalesBySaleGroups")
                                                                     : QStringLiteral("SalesBySaleGroups"));
    dbUtil::InsertSQLWhere(sql, QStringLiteral("LS_MobStats.JobNo = ") + QString::number(JobNo));
    std::unique_ptr<TovQuery> grouped = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    TovTable work;
    work.SetDatabaseName(dbUtil::CurrentWorkAlias);
    work.SetTableName(QStringLiteral("LSMobStatsWork"));
    work.Open();
    int key = 0;
    for (; !grouped->Eof(); grouped->Next()) {
        work.Append();
        // Columns are matched by name, and those the query lacks keep their defaults. AutoID is
        // skipped because it is assigned when the row is posted.
        for (int i = 0; i < work.Fields().Count(); ++i) {
            TField *target = work.Field(i);
            if (target->FieldName().compare(QLatin1String("AutoID"), Qt::CaseInsensitive) == 0)
                continue;
            if (TField *source = grouped->FindField(target->FieldName()))
                target->SetValue(source->Value());
        }
        // The query returns the head under Sales, whereas the work table keeps it under Tally.
        work.FieldByName(QStringLiteral("Tally"))->SetAsInteger(grouped->FieldByName(QStringLiteral("Sales"))->AsInteger());
        // Outside a cattle station all rows fall into "A", the group SaleGroupOf gives an ordinary
        // sale there.
        if (!CattleStation)
            work.FieldByName(QStringLiteral("SaleGroup"))->SetAsString(QStringLiteral("A"));
        work.Post();
        const int assigned = work.FieldByName(QStringLiteral("AutoID"))->AsInteger();
        // Numbers the rows from 1 without gaps even if the table's counter runs on after the
        // delete: rows assigned 8 and 9 become 1 and 2. The key advances inside the test, so it
        // moves on for rows that already fit.
        if (assigned != ++key)
            dbUtil::ExecWorkSQL(
                QStringLiteral("UPDATE LSMobStatsWork SET AutoID = %1 WHERE AutoID = %2").arg(key).arg(assigned));
    }
}

// Takes the weekly income of all the lines together: 175 over 50 head shows as 3.50 per head per
// week.
QString AgistmentsInTotalText(int TotalHead, double TotalWeeklyIncome)
{
    return SysUtils::Format(QStringLiteral("Total Agistments In: %d head at %m per head per week (Avg.) "),
                            {TotalHead, Global::SafeDivide(TotalWeeklyIncome, TotalHead)});
}

int NextLineNo()
{
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenWorkQuery(QStringLiteral("SELECT MAX([LineNo]) FROM ") + WorkTable);
    return (q->Eof() ? 0 : q->Fields()[0]->AsInteger()) + 1;
}

// PostSelections stores the share of a 28 under MiscIncome, so the column depends on the kind. The
// condition on Agistments keeps arriving rows out of the sum.
double JobMiscCosts(int RecsID, int JobNo)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT SUM(%1) FROM LS_MobStats WHERE (JobNo = :j) AND (ClientID = :c) AND (Agistments <= 0)")
            .arg(RecsID == 28 ? QStringLiteral("MiscIncome") : QStringLiteral("MiscCosts")),
        {{QStringLiteral("j"), JobNo}, {QStringLiteral("c"), AppContext::CurrentClientID}});
    return q->Eof() ? 0 : q->Fields()[0]->AsFloat();
}

// Lists possible destinations or owners, with inactive ones included when editing so that a saved
// choice still has an entry. The internal list joins two sources: paddocks linked to a client
// under their own number, and clients without such a paddock under their negated ID.
LSLookups::TLookupItems SupplierItems(int RecsID, bool Editing, bool Internal)
{
    if (RecsID == 37 && Internal) {
        LSLookups::TLookupItems items;
        QSet<int> units;
        std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
            QStringLiteral("SELECT Pdk, PdkID, AgistedToClientID FROM PdkStats WHERE (FarmID = :f) AND (ClientID = :c) "
                           "AND (AgistedToClientID > 0) AND ((:all <> 0) OR (IsCurrent <> 0))"),
            {{QStringLiteral("f"), LSLookups::kAgistmentFarmID},
             {QStringLiteral("c"), AppContext::CurrentClientID},
             {QStringLiteral("all"), Editing ? 1 : 0}});
        for (; !q->Eof(); q->Next()) {
            items.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
            units.insert(q->Fields()[2]->AsInteger());
        }
        std::unique_ptr<TovQuery> register_ = MultiClient::OpenClientsQuery(
            QStringLiteral("SELECT ChildName, ID FROM ClientBudget WHERE (ID <> %1)%2")
                .arg(AppContext::CurrentClientID)
                .arg(Editing ? QString() : QStringLiteral(" AND (IsActive <> 0)")),
            false);
        // Example: client 12 without a listed paddock appears as -12. One that has a paddock is
        // skipped, as it would otherwise be offered twice.
        for (; !register_->Eof(); register_->Next())
            if (const int id = register_->Fields()[1]->AsInteger(); !units.contains(id))
                items.append({register_->Fields()[0]->AsString(), -id});
        // The two sources are merged by name regardless of case. The sort is stable, so for equal
        // names the paddock stays ahead of the client.
        std::stable_sort(items.begin(), items.end(), [](const LSLookups::TLookupItem &A, const LSLookups::TLookupItem &B) {
            return A.Text.compare(B.Text, Qt::CaseInsensitive) < 0;
        });
        return items;
    }
    const QString sql =
        RecsID == 37
            ? QStringLiteral("SELECT Pdk, PdkID FROM PdkStats WHERE (FarmID = :f) AND ((AgistedToClientID IS NULL) OR "
                             "(AgistedToClientID <= 0)) AND ((:all <> 0) OR (IsCurrent <> 0)) ORDER BY Pdk")
            : QStringLiteral("SELECT Supplier, SupplierID FROM InvSuppliers WHERE ((Is_Vendor <> 0) OR (Is_Client <> "
                             "0)) AND (ClientID = :c) AND ((:all <> 0) OR (IsCurrent <> 0)) ORDER BY Supplier");
    LSLookups::TLookupItems items;
    LSBoundSQL::TBinds binds{{QStringLiteral("all"), Editing ? 1 : 0}};
    // One of the two parameters is added, to suit the query chosen above, which names either :f or
    // :c.
    binds << (RecsID == 37 ? qMakePair(QStringLiteral("f"), QVariant(LSLookups::kAgistmentFarmID))
                           : qMakePair(QStringLiteral("c"), QVariant(AppContext::CurrentClientID)));
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(sql, binds);
    for (; !q->Eof(); q->Next())
        items.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
    return items;
}

LSLookups::TLookupItems SelectionSupplierItems(int RecsID, bool Editing, bool Internal)
{
    if (RecsID == 37)
        return SupplierItems(RecsID, Editing, Internal);
    // The contacts register of every business unit, as the contacts screen keeps them (in the enterprise editions
    // under no client).
    LSLookups::TLookupItems items;
    // DISTINCT folds a contact the view returns more than once with the same name and number into
    // one entry. Unlike SupplierItems this also admits agents and carriers.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT DISTINCT Supplier, SupplierID FROM ContactsBrowse WHERE ((Is_Vendor <> 0) OR "
                       "(Is_Client <> 0) OR (Is_Agent <> 0) OR (Is_Carrier <> 0)) AND ((:all <> 0) OR (IsCurrent <> "
                       "0)) ORDER BY Supplier"),
        {{QStringLiteral("all"), Editing ? 1 : 0}});
    for (; !q->Eof(); q->Next())
        items.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
    return items;
}

LSLookups::TLookupItems BreedItems()
{
    LSLookups::TLookupItems items;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(QStringLiteral("SELECT Breed, BreedID FROM QV_Breeds ORDER BY Breed"), {});
    for (; !q->Eof(); q->Next())
        items.append({q->Fields()[0]->AsString(), q->Fields()[1]->AsInteger()});
    return items;
}

// Lists the mob's arrivals up to Date, newest first, each with its JobNo as the value to hand to
// ArrivalData. The condition on SaleGroup also drops rows where it is NULL, since SQL does not
// count that comparison as true.
QList<TArrival> Arrivals(int MobID, TDateTime Date)
{
    QList<TArrival> list;
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT a.JobNo, a.[Group], a.Comments, a.TheDate FROM LS_MobStats a LEFT JOIN LS_MobsList b ON "
                       "a.MobID = b.MobID WHERE (a.MobID = :m) AND (a.Agistments > 0) AND (a.SaleGroup <> 'E') AND "
                       "(a.TheDate <= :d) ORDER BY a.TheDate DESC"),
        {{QStringLiteral("m"), MobID}, {QStringLiteral("d"), LSBoundSQL::DateOrNull(Date)}});
    for (; !q->Eof(); q->Next())
        list.append({q->Fields()[0]->AsInteger(), q->Fields()[1]->AsString() + QLatin1Char(' ') +
                                                     q->Fields()[2]->AsString() + QStringLiteral(" Arrived : ") +
                                                     SysUtils::DateToStr(q->Fields()[3]->AsDateTime())});
    return list;
}

// Looks up one arrival by mob and job and uses the first row found. DaysIn is in whole days, so an
// arrival 20.75 days before Date gives 20. If there is no row, the outputs keep their values.
bool ArrivalData(int MobID, int JobNo, TDateTime Date, double &CostPerHead, int &DaysIn)
{
    std::unique_ptr<TovQuery> q =
        LSBoundSQL::Open(QStringLiteral("SELECT CostPerHead, TheDate FROM LS_MobStats WHERE MobID = :m AND JobNo = :j"),
                         {{QStringLiteral("m"), MobID}, {QStringLiteral("j"), JobNo}});
    if (q->Eof())
        return false;
    CostPerHead = q->Fields()[0]->AsFloat();
    DaysIn = int(std::trunc(Date - q->Fields()[1]->AsDateTime()));
    return true;
}

} // namespace LSMobSelections
