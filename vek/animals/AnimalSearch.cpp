/*
 * Builds SQL over SA_AllAnimalsDetails for two separate searches and loads the small lists that go
 * with them. The parent search collects placeholders and their values side by side, runs the query
 * and returns animal objects. The filter runs no animal query itself: it turns its criteria into
 * one finished text with all values written in as literals, plus a description and the business
 * units of a transfer. Because that text is handed on, its subselects name the data or work file
 * they read with "IN". The mob criterion takes its mobs from the current user's MobIDFilter rows
 * in the work file, so those rows must be in place before the statement runs.
 */
#include "vek/animals/AnimalSearch.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DBTables.h"
#include "vek/animals/AnimalCodes.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/RegisterUtils.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"

namespace AnimalSearch {

namespace {

// A pattern that matches the text itself at the start: the pattern characters stand for themselves.
QString PrefixPattern(const QString &Text)
{
    // Each special character is wrapped in brackets, which makes LIKE take it literally, and one
    // real wildcard is added at the end: "A#1" becomes "A[#]1*". An empty text gives "*" alone,
    // which matches any Visual ID that is not null.
    QString pattern;
    for (const QChar c : Text) {
        if (c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('#') || c == QLatin1Char('['))
            pattern += QLatin1Char('[') + c + QLatin1Char(']');
        else
            pattern += c;
    }
    return pattern + QLatin1Char('*');
}

} // namespace

QString ParentSearchSQL(const TParentCriteria &C, dbUtil::TBoundValues &Values)
{
    // Assigning instead of appending drops whatever the caller's list held, so the values match
    // exactly the placeholders of this statement.
    Values = {{QStringLiteral("Sex"), C.SexCode.toUpper()}};
    QString sql = QStringLiteral("SELECT AnimalID, ElectronicID, VisualID, OtherID, NickName, Tattoo FROM "
                                 "SA_AllAnimalsDetails WHERE (Sex = :Sex)");
    // Adds a condition together with its one value, so text and values cannot drift apart. Name
    // must be the placeholder without its colon; a condition with two placeholders needs its
    // second value appended by hand, as the birth date and age ranges do.
    const auto add = [&](const QString &Condition, const char *Name, const QVariant &Value) {
        sql += Condition;
        Values.append({QLatin1String(Name), Value});
    };
    if (C.UseMob && C.MobID >= 0)
        add(QStringLiteral(" AND (MobID = :MobID)"), "MobID", C.MobID);
    // Unlike mob, status and breed, a ticked Pdk has no "none chosen" value: the default 0 is
    // searched for as it stands.
    if (C.UsePdk)
        add(QStringLiteral(" AND (PdkID = :PdkID)"), "PdkID", C.PdkID);
    if (C.UseBirthDate) {
        // Both ends lose their time of day and are bound as plain day numbers; BETWEEN includes
        // both ends.
        add(QStringLiteral(" AND (BirthDate BETWEEN :BirthFrom AND :BirthTo)"), "BirthFrom",
            double(SysUtils::DateOf(C.BirthFrom)));
        Values.append({QStringLiteral("BirthTo"), double(SysUtils::DateOf(C.BirthTo))});
    }
    if (C.UseAge) {
        add(QStringLiteral(" AND (Age BETWEEN :AgeFrom AND :AgeTo)"), "AgeFrom", C.AgeFrom);
        Values.append({QStringLiteral("AgeTo"), C.AgeTo});
    }
    if (C.UseNickname)
        add(QStringLiteral(" AND (NickName = :NickName)"), "NickName", C.Nickname);
    if (C.UseTattoo)
        add(QStringLiteral(" AND (Tattoo = :Tattoo)"), "Tattoo", C.Tattoo);
    if (C.UseStatus && C.StatusIndex >= 0) {
        // Item 8 is not a stored status but stands for a comparison, so it goes in as fixed text
        // and binds no value. Item 3, for example, gives "[Status] = :Status" with 3 bound.
        if (C.StatusIndex == 8)
            sql += QStringLiteral(" AND ([Status]  <> 0)");
        else
            add(QStringLiteral(" AND ([Status] = :Status)"), "Status", C.StatusIndex);
    }
    if (C.UseVisualID)
        add(QStringLiteral(" AND (VisualID LIKE :VisualID)"), "VisualID", PrefixPattern(C.VisualID));
    // Location 2, or any other value, adds nothing even when the criterion is ticked.
    if (C.UseLocation && C.Location == 0)
        sql += QStringLiteral(" AND (OffFarm = 0)");
    else if (C.UseLocation && C.Location == 1)
        sql += QStringLiteral(" AND (OffFarm <> 0)");
    if (C.UseBreed && C.BreedID >= 0)
        add(QStringLiteral(" AND (BreedID = :BreedID)"), "BreedID", C.BreedID);
    return sql;
}

// The caller owns the returned objects. Only the six selected fields are filled in; everything
// else in a hit keeps its TAnimalObj default, so a hit is no substitute for a fully loaded animal.
std::vector<std::unique_ptr<TAnimalObj>> LoadParentHits(const TParentCriteria &Criteria)
{
    dbUtil::TBoundValues values;
    const QString sql = ParentSearchSQL(Criteria, values);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values);
    std::vector<std::unique_ptr<TAnimalObj>> hits;
    for (q->First(); !q->Eof(); q->Next()) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = q->FieldByName(QStringLiteral("AnimalID"))->AsInteger();
        a->ElectronicID = q->FieldByName(QStringLiteral("ElectronicID"))->AsString();
        a->VisualID = q->FieldByName(QStringLiteral("VisualID"))->AsString();
        a->OtherID = q->FieldByName(QStringLiteral("OtherID"))->AsString();
        a->NickName = q->FieldByName(QStringLiteral("NickName"))->AsString();
        a->Tattoo = q->FieldByName(QStringLiteral("Tattoo"))->AsString();
        hits.push_back(std::move(a));
    }
    return hits;
}

// ---- The filter

namespace {

// kAgistmentAway is compared with sa_jobs.operationid, the trade codes with
// ls_mobstats.activityid. The trade subselects join the two columns, so both draw on the same
// numbering.
const int kAgistmentAway = 1172, kSale = 1160, kPurchase = 1161, kTransferOut = 1174, kTransferIn = 1165;

// The main data file as the statements read it with "IN": the path it is attached under, so the attachment is
// reused.
QString DataFileIn()
{
    return dbUtil::QuoteSQLString(dbUtil::MainDatabaseObject()->FilePath());
}

// The user's mob filter rows live in the work file.
QString WorkFileIn()
{
    return dbUtil::QuoteSQLString(dbUtil::WorkDatabaseObject()->FilePath());
}

// Runs on the work alias, since MobIDFilter is not in the main data file. Columns is pasted into
// the statement, so pass fixed text only; the user ID is bound.
std::unique_ptr<TovQuery> OpenMobFilter(const QString &Columns)
{
    return dbUtil::OpenBoundQuery(QStringLiteral("SELECT ") + Columns +
                                      QStringLiteral(" FROM MobIDFilter WHERE UserID = :UserID"),
                                  {{QStringLiteral("UserID"), AppContext::UserID()}}, dbUtil::CurrentWorkAlias);
}

// A date literal without the time of day, so a range typed with times still starts and ends on
// whole days.
QString Date(TDateTime Value)
{
    return dbUtil::DateToSQL(SysUtils::DateOf(Value));
}

// A typed text as a literal: single quotes, a quote inside doubled, so no text can end the literal.
QString Text(const QString &Value)
{
    return dbUtil::QuoteSQLString(Value);
}

// A fate with no row in LS_Fates counts as not in the pick list, which makes FilterStatement add
// the mob condition for it.
bool FateInPickList(int FateID)
{
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT InPickList FROM LS_Fates WHERE FateID = :FateID"), {{QStringLiteral("FateID"), FateID}});
    return !q->IsEmpty() && q->Field(0)->AsInteger() != 0;
}

// Returns a condition that the animal has a job belonging to a trade of the chosen kind, or an
// empty text when no kind is chosen. Out and In are written only for kinds 2 and 3 and are
// otherwise left as the caller set them. With kind 0, parties 4 and 7 and no cattle station, the
// subselect ends in "ls_mobstats.activityid = 1160 and ls_mobstats.supplierid in (4,7)", followed
// by the dates if row 31 is ticked.
QString TradeCondition(const TFilterCriteria &C, QString &Out, QString &In)
{
    const QString db = DataFileIn();
    const QString ids = C.PartyIDs.join(QLatin1Char(','));
    // Row 31 only narrows the trade of row 30; ticked alone it has no effect, because this
    // function is not called then.
    const QString dates = C.Uses(31) ? QStringLiteral("and sa_jobs.TheDate between %1 and %2")
                                           .arg(Date(C.TradeFrom), Date(C.TradeTo))
                                     : QString();
    // No IDs means every party, so the clause is left out altogether; "in ()" would be a syntax
    // error.
    const auto parties = [&](const char *Field) {
        return ids.isEmpty() ? QString() : QStringLiteral("and %1 in (%2)").arg(QLatin1String(Field), ids);
    };
    switch (C.TradeKind) {
    case 0:
        // On a cattle station the party comes from the qv_san record linked by sanid, not from
        // ls_mobstats.supplierid, hence the extra join.
        if (C.CattleStation)
            return QStringLiteral("(SA_AllAnimalsDetails.animalid in (select sa_jobs.animalid from (sa_jobs inner join "
                                  "ls_mobstats on ls_mobstats.JobNo = sa_jobs.JobNo and ls_mobstats.activityid = "
                                  "sa_jobs.operationid)  INNER JOIN qv_san ON qv_san.sanid = ls_mobstats.sanid IN %1 "
                                  "where ls_mobstats.activityid = %2 %3 %4))")
                .arg(db).arg(kSale).arg(parties("qv_san.ConsignedToID"), dates);
        return QStringLiteral("(SA_AllAnimalsDetails.animalid in (select sa_jobs.animalid from sa_jobs inner join "
                              "ls_mobstats on ls_mobstats.JobNo = sa_jobs.JobNo and ls_mobstats.activityid = "
                              "sa_jobs.operationid  IN %1 where ls_mobstats.activityid = %2 %3 %4))")
            .arg(db).arg(kSale).arg(parties("ls_mobstats.supplierid"), dates);
    case 1:
        if (C.CattleStation)
            return QStringLiteral("(sa_allanimalsdetails.animalid in (SELECT sa_jobs.animalid FROM (sa_jobs INNER JOIN "
                                  "ls_mobstats ON (ls_mobstats.activityid = sa_jobs.operationid) AND "
                                  "(ls_mobstats.jobno = sa_jobs.jobno)) INNER JOIN qv_san ON qv_san.sanid = "
                                  "ls_mobstats.sanid IN %1 WHERE (ls_mobstats.activityid = %2 %3 %4)))")
                .arg(db).arg(kPurchase).arg(parties("qv_san.ConsigneeID"), dates);
        return QStringLiteral("(SA_AllAnimalsDetails.animalid in (select sa_jobs.animalid from sa_jobs inner join "
                              "ls_mobstats on ls_mobstats.JobNo = sa_jobs.JobNo and ls_mobstats.activityid = "
                              "sa_jobs.operationid  IN %1 where ls_mobstats.activityid = %2 %3 %4))")
            .arg(db).arg(kPurchase).arg(parties("ls_mobstats.supplierid"), dates);
    case 2:
        // The same ID list goes into the condition and back to the caller; it stays empty when all
        // business units are meant.
        Out = ids;
        return QStringLiteral("(SA_AllAnimalsDetails.animalid in (select distinct sa_jobs.animalid from sa_jobs inner "
                              "join ls_mobstats on ls_mobstats.jobno = sa_jobs.Jobno and ls_mobstats.activityid = "
                              "sa_jobs.operationid IN %1 where ls_mobstats.activityid = %2 %3 %4))")
            .arg(db).arg(kTransferOut).arg(parties("ls_mobstats.linkto_ClientID"), dates);
    case 3:
        In = ids;
        return QStringLiteral("(SA_AllAnimalsDetails.animalid in (select sa_jobs.animalid from sa_jobs inner join "
                              "ls_mobstats on ls_mobstats.JobNo = sa_jobs.JobNo and ls_mobstats.ActivityID = "
                              "sa_jobs.OperationID IN %1 where ls_mobstats.activityid = %2 %3 %4))")
            .arg(db).arg(kTransferOut).arg(parties("ls_mobstats.clientid"), dates);
    default:
        return {};
    }
}

} // namespace

// The position in this list is the TradeKind number that TradeCondition and LoadTradeParties
// switch on, so reordering or inserting an item means changing both switches. The list is built
// once and the reference stays valid.
const QStringList &TradeKinds()
{
    static const QStringList kinds = {QStringLiteral("Sold"), QStringLiteral("Purchased"),
                                      QStringLiteral("Transferred Out"), QStringLiteral("Transferred In")};
    return kinds;
}

int MobFilterCount()
{
    return OpenMobFilter(QStringLiteral("COUNT(*)"))->Field(0)->AsInteger();
}

QString MobFilterCondition()
{
    // Without this check a user with no filter rows would get "in" over an empty subselect, which
    // matches no animal at all instead of leaving the mobs unrestricted.
    if (MobFilterCount() == 0)
        return {};
    // The subselect is evaluated when the finished statement runs, so filter rows changed in
    // between change its result.
    return QStringLiteral("(SA_AllAnimalsDetails.MobID in (Select MobId from MobIDFilter IN %1 where UserID = %2))")
        .arg(WorkFileIn())
        .arg(AppContext::UserID());
}

QString MobFilterText()
{
    const std::unique_ptr<TovQuery> q = OpenMobFilter(QStringLiteral("MobID"));
    const int count = q->RecordCount();
    if (count == 1)
        return RegisterUtils::GetMobCode(q->Field(0)->AsInteger());
    return QString::number(count) + QStringLiteral(" Mobs...");
}

QStringList MobFilterIDs()
{
    const std::unique_ptr<TovQuery> q = OpenMobFilter(QStringLiteral("MobID"));
    QStringList ids;
    for (q->First(); !q->Eof(); q->Next())
        ids << q->Field(0)->AsString();
    return ids;
}

TFilterResult FilterStatement(const TFilterCriteria &C, const QString &Join, const QString &Initial)
{
    TFilterResult result;
    QStringList conditions, names;
    // Initial is joined with AND exactly as given, so a caller passing an OR must put it in its
    // own parentheses.
    if (!Initial.trimmed().isEmpty())
        conditions << Initial;
    // The two halves are independent: an empty condition adds only the name, a null Name only the
    // condition.
    const auto add = [&](const QString &Condition, const char *Name) {
        if (!Condition.isEmpty())
            conditions << Condition;
        if (Name)
            names << QLatin1String(Name);
    };
    const QString db = DataFileIn();
    const QString mobs = C.Uses(1) ? MobFilterCondition() : QString();
    // With the fate criterion ticked the mob is only named here; its condition waits until the
    // fate is known, further down.
    if (!mobs.isEmpty())
        add(C.Uses(16) ? QString() : mobs, "Mob");
    if (C.Uses(2))
        add(C.PdkChosen ? QStringLiteral("(SA_AllAnimalsDetails.PdkID = %1)").arg(C.PdkID) : QString(), "Pdk");
    if (C.Uses(3))
        add(QStringLiteral("(SA_AllAnimalsDetails.BirthDate BETWEEN %1 AND %2)").arg(Date(C.BirthFrom), Date(C.BirthTo)),
            "DoB");
    if (C.Uses(4))
        add(QStringLiteral("(SA_AllAnimalsDetails.Age BETWEEN %1 AND %2)")
                .arg(dbUtil::FloatToSQL(C.AgeFrom), dbUtil::FloatToSQL(C.AgeTo)),
            "Age");
    if (C.Uses(5))
        add(QStringLiteral("(SA_AllAnimalsDetails.NickName = %1)").arg(Text(C.Nickname)), "Nickname");
    if (C.Uses(6))
        add(C.BreedID >= 0 ? QStringLiteral("(SA_AllAnimalsDetails.BreedID = %1)").arg(C.BreedID) : QString(),
            "Primary Breed");
    if (C.Uses(7)) {
        QString status;
        if (C.StatusIndex == 8)
            status = QStringLiteral("(SA_AllAnimalsDetails.Status  <> 0)");
        else if (C.StatusIndex >= 0)
            status = QStringLiteral("(SA_AllAnimalsDetails.Status  = %1)").arg(C.StatusIndex);
        add(status, "Status");
    }
    // SexCode holds a text to be converted here, whereas the parent search takes the code itself.
    if (C.Uses(8))
        add(QStringLiteral("(SA_AllAnimalsDetails.Sex = %1)").arg(Text(AnimalCodes::SexTextToCode(C.SexCode))), "Sex");
    if (C.Uses(9))
        add(QStringLiteral("(SA_AllAnimalsDetails.SireAID = %1)").arg(C.SireID), "Sire");
    if (C.Uses(10))
        add(QStringLiteral("(SA_AllAnimalsDetails.DamAID = %1)").arg(C.DamID), "Dam");
    if (C.Uses(11))
        add(QStringLiteral("(SA_AllAnimalsDetails.VisualID LIKE %1)").arg(Text(PrefixPattern(C.VisualID))),
            "Visual ID");
    if (C.Uses(12)) {
        // Indexed by Location 0 to 2. Any other value except 3 falls back to the empty entry,
        // which names the criterion without restricting anything.
        static const char *const places[] = {"(SA_AllAnimalsDetails.OffFarm = 0)", "(SA_AllAnimalsDetails.OffFarm <> 0)",
                                             ""};
        // Location 3 is answered from the job history instead of the view: any job with operation
        // 1172 qualifies, whatever its date.
        add(C.Location == 3 ? QStringLiteral("(SA_AllAnimalsDetails.animalid in (select distinct animalid from sa_jobs "
                                             "IN %1 where operationid = %2))")
                                  .arg(db)
                                  .arg(kAgistmentAway)
                            : QLatin1String(places[C.Location >= 0 && C.Location < 3 ? C.Location : 2]),
            "Location");
    }
    // When the fate's InPickList is 0 and mobs were taken, the held-back mob condition follows the
    // fate condition. It is passed with a null name because "Mob" is already in the description,
    // which then reads "Mob, Fate ID".
    if (C.Uses(16) && C.FateID >= 0) {
        add(QStringLiteral("(SA_AllAnimalsDetails.FateID = %1)").arg(C.FateID), "Fate ID");
        // A fate that takes the animal out of the pick lists leaves its mob: the mobs narrow it down after it.
        if (!FateInPickList(C.FateID) && names.contains(QLatin1String("Mob")))
            add(mobs, nullptr);
    }
    if (C.Uses(17))
        add(QStringLiteral("(SA_AllAnimalsDetails.FateDate BETWEEN %1 AND %2)").arg(Date(C.FateFrom), Date(C.FateTo)),
            "Fate Date");
    // Only the animal's latest job date counts: row a must belong to the chosen season and carry
    // the highest date among all jobs of that animal. An animal with a job in season 5 in March
    // and another job without that season in June is not found for season 5. The single db
    // argument fills both places marked %1.
    if (C.Uses(18) && C.MatingID >= 0)
        add(QStringLiteral("(SA_AllAnimalsDetails.animalid in (select a.animalid from sa_jobs as a left join ls_mobrecs "
                           "as b on b.JobNo = a.JobNo IN %1 where b.matingid = %2 and a.thedate = (select "
                           "max(c.thedate) from sa_jobs as c left join ls_mobrecs as d on c.JobNo = d.JobNo  IN %1 "
                           "where c.animalid = a.animalid)))")
                .arg(db)
                .arg(C.MatingID),
            "Mating Season");
    if (C.Uses(19))
        add(QStringLiteral("(SA_AllAnimalsDetails.IntroductionCode = %1)").arg(Text(C.IntroductionCode)), "Intro Code");
    if (C.Uses(20))
        add(QStringLiteral("(SA_AllAnimalsDetails.IntroductionDate = %1)").arg(Date(C.IntroductionDate)), "Intro Date");
    if (C.Uses(21))
        add(QStringLiteral("(SA_AllAnimalsDetails.BirthRank = %1)").arg(C.BirthRank), "Birth Rank");
    if (C.Uses(22))
        add(QStringLiteral("(SA_AllAnimalsDetails.WeanRank = %1)").arg(C.WeanRank), "Wean Rank");
    // Only the first letter is compared, in upper case.
    if (C.Uses(23) && !C.RearType.isEmpty())
        add(QStringLiteral("(SA_AllAnimalsDetails.RearType = %1)").arg(Text(C.RearType.left(1).toUpper())), "Rear Type");
    // A ticked criterion with BLUP false asks for animals without it; leaving the row unticked is
    // what lifts the restriction. Flagged below works the same way.
    if (C.Uses(24))
        add(C.BLUP ? QStringLiteral("(SA_AllAnimalsDetails.BLUP <> 0)") : QStringLiteral("(SA_AllAnimalsDetails.BLUP = 0)"),
            "BLUP");
    if (C.Uses(25))
        add(QStringLiteral("(SA_AllAnimalsDetails.[Set] = %1)").arg(C.Set), "Set");
    if (C.Uses(26))
        add(QStringLiteral("(SA_AllAnimalsDetails.Tattoo = %1)").arg(Text(C.Tattoo)), "Tattoo");
    if (C.Uses(27))
        add(C.Flagged ? QStringLiteral("(SA_AllAnimalsDetails.Flagged <> 0)")
                      : QStringLiteral("(SA_AllAnimalsDetails.Flagged = 0)"),
            "Flagged");
    if (C.Uses(28) && !C.BornBy.isEmpty()) {
        // "EA" is stored for AI and ET too: the search for that birth type takes both spellings.
        const QString code = AnimalCodes::BirthTypeTextToCode(C.BornBy);
        add(code == QLatin1String("AE") ? QStringLiteral("(SA_AllAnimalsDetails.BornBy IN ('AE', 'EA'))")
                                        : QStringLiteral("(SA_AllAnimalsDetails.BornBy = %1)").arg(Text(code)),
            "Born By");
    }
    if (C.Uses(29)) {
        const QString date = Date(C.PerformanceDate);
        const QString group =
            C.PerformanceGroup != 0 ? QStringLiteral(" and sap.PerformanceGroup = %1").arg(C.PerformanceGroup) : QString();
        // Takes periods that contain the date, both ends included, and periods without an end that
        // began on or before it. The group condition stands outside the bracketed OR, so it
        // applies to both kinds of period; group 0 adds none. The arguments go in with one call,
        // and the date fills all three places marked %2.
        add(QStringLiteral("(SA_AllAnimalsDetails.animalid in (select distinct sap.animalid from sa_performanceinfo AS "
                           "sap IN %1 where ((sap.StartDate <= %2 and sap.EndDate >= %2) or (sap.StartDate <= %2 and "
                           "sap.EndDate is null))%3))")
                .arg(db, date, group),
            "Perf Group");
    }
    // TradeCondition fills the two transfer texts of the result as it builds the condition; both
    // stay empty for sales and purchases.
    if (C.Uses(30))
        add(TradeCondition(C, result.TransferredOut, result.TransferredIn), "[Bought,Sold,Transferred]");

    // Join follows the view name directly, and WHERE appears only when there is a condition, so a
    // call with nothing ticked and no Initial selects the whole view.
    result.SQL = QStringLiteral("SELECT * FROM SA_AllAnimalsDetails ") + Join;
    if (!conditions.isEmpty())
        result.SQL += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    result.Description = names.join(QStringLiteral(", "));
    return result;
}

// Lists the parties that occur in recorded trades of the kind, not all that exist. An unknown kind
// returns an empty list, without even the entry for all parties.
QList<TTradeParty> LoadTradeParties(int TradeKind, bool CattleStation)
{
    QString sql, first;
    dbUtil::TBoundValues values;
    // Shared by sales and by purchases outside a cattle station; only the bound activity differs.
    const QString sold = QStringLiteral("select distinct invsuppliers.supplierid AS ID, invsuppliers.supplier AS Name "
                                        "from ls_mobstats inner join invsuppliers on invsuppliers.supplierid = "
                                        "ls_mobstats.supplierid where ls_mobstats.activityid = :Activity");
    const QString units = QStringLiteral("select distinct ls_mobstats.linkto_clientid AS ID, clientbudget.childname AS "
                                         "Name from ls_mobstats inner join clientbudget on clientbudget.[id] = "
                                         "ls_mobstats.linkto_clientid where ls_mobstats.clientid = :Client and "
                                         "ls_mobstats.activityid = :Activity");
    switch (TradeKind) {
    case 0:
        sql = sold, first = QStringLiteral("All Clients");
        values = {{QStringLiteral("Activity"), kSale}};
        break;
    case 1:
        sql = CattleStation ? QStringLiteral("select distinct invsuppliers.supplierid AS ID, invsuppliers.supplier AS "
                                             "Name from (ls_mobstats inner join qv_san on qv_san.SANID = "
                                             "ls_mobstats.SANID) inner join invsuppliers on invsuppliers.supplierid = "
                                             "qv_san.ConsigneeID where ls_mobstats.activityid = :Activity")
                            : sold;
        first = QStringLiteral("All Vendors");
        values = {{QStringLiteral("Activity"), kPurchase}};
        break;
    case 2:
    case 3:
        sql = units, first = QStringLiteral("All Business Units");
        // The units query has two placeholders: it reads the current client's own records and
        // lists the units they link to, with the activity separating outgoing from incoming
        // transfers.
        values = {{QStringLiteral("Client"), AppContext::CurrentClientID},
                  {QStringLiteral("Activity"), TradeKind == 2 ? kTransferOut : kTransferIn}};
        break;
    default:
        return {};
    }
    // The entry for all parties is put in before the query's rows, so sorting by the second
    // column, the name, cannot move it from first place. Its empty ID joins to an empty list in
    // TradeCondition, which then leaves the parties unrestricted.
    QList<TTradeParty> parties{{QString(), first}};
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql + QStringLiteral(" ORDER BY 2"), values);
    for (q->First(); !q->Eof(); q->Next())
        parties.append({q->FieldByName(QStringLiteral("ID"))->AsString(), q->FieldByName(QStringLiteral("Name"))->AsString()});
    return parties;
}

} // namespace AnimalSearch
