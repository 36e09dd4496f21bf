/*
 * Builds and checks mob codes and writes the database rows behind adding, changing, recoding and
 * deleting mobs. AddMob, ChangeMob, DeleteCategory and MoveSubCategory do their writes in a lambda
 * handed to RunInTransaction, while DeleteMob drives its transaction by hand because it has to ask
 * for confirmation before the commit. Lookups by code are bound to MultiClient::CurrentClientID,
 * so the current client must be set before any of them is called. Deleting one mob and deleting a
 * category share RemoveMobRows, and counting, deleting and moving a category share one SQL
 * condition, so a change to either helper reaches all of its users.
 */
#include "vek/livestock/LSMobConfig.h"

#include "lib/ovdata/ConfigFiler.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobRecords.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingEngine.h"

#include <algorithm>

namespace LSMobConfig {

namespace {

using LSBoundSQL::TBinds;

constexpr int kYards = -1, kOffFarm = -99;

// Both the chosen text and the stored short form count as mixed, ignoring case and outer blanks,
// so a year read back from LS_MobsList can go through YearBornValue or ComposeMobCode again with
// the same result.
bool IsMixedYear(const QString &Year)
{
    const QString y = Year.trimmed();
    return y.compare(QLatin1String("Mixed"), Qt::CaseInsensitive) == 0 ||
           y.compare(QLatin1String("MX"), Qt::CaseInsensitive) == 0;
}

QString AddMobError(const QString &Detail)
{
    return QStringLiteral("Adding New Mob\n\nError: ") + Detail;
}

} // namespace

QString PadString(const QString &Text, int Width, QChar Fill, bool PadRight)
{
    const int missing = Width - int(Text.size());
    // Text already at or over Width comes back whole, and so does any text when Fill is a control
    // character. "7" at width 2 with "0" on the left gives "07", while "123" stays "123"; callers
    // that need a fixed length must test it themselves.
    if (Width <= 0 || Fill < QLatin1Char(' ') || missing <= 0)
        return Text;
    const QString pad(missing, Fill);
    return PadRight ? Text + pad : pad + Text;
}

// Only the start of the name is compared, so plural or longer names work too: the "Neuters" that
// SexCodeToName returns maps back to "N". "FEMALE" does not start with "MALE", so the order of
// these tests does not matter.
QString SexNameToCode(const QString &Name)
{
    const QString n = Name.trimmed().toUpper();
    if (n.startsWith(QLatin1String("FEMALE")))
        return QStringLiteral("F");
    if (n.startsWith(QLatin1String("MALE")))
        return QStringLiteral("M");
    if (n.startsWith(QLatin1String("MIXED")))
        return QStringLiteral("X");
    if (n.startsWith(QLatin1String("NEUTER")))
        return QStringLiteral("N");
    return {};
}

QString SexCodeToName(const QString &Code)
{
    const QString c = Code.trimmed().toUpper();
    if (c == QLatin1String("M"))
        return QStringLiteral("Male");
    if (c == QLatin1String("F"))
        return QStringLiteral("Female");
    if (c == QLatin1String("X"))
        return QStringLiteral("Mixed");
    if (c == QLatin1String("N"))
        return QStringLiteral("Neuters");
    return {};
}

QString YearBornValue(const QString &YearText)
{
    return IsMixedYear(YearText) ? QStringLiteral("MX") : YearText.trimmed();
}

// With a one-letter sex and sub-category the parts add up to kMobCodeLength: 1 + 1 + 2 + 1 + 3 + 1
// + 2 + 1 = 12. For example sex "F", year "2019", tag "AB", category 7 and sub-category "C" give
// "F", the separator, then "19-AB -07C".
QString ComposeMobCode(const TMobCodeParts &Parts)
{
    const QString year = Parts.Year.trimmed();
    QString yearPart;
    // A plain year gives its third and fourth characters, "2019" becoming "19". A text of two
    // characters or fewer has nothing at that position and ends up as two blanks.
    if (IsMixedYear(year))
        yearPart = QStringLiteral("MX");
    else
        yearPart = PadString(year.mid(2, 2), 2, QLatin1Char(' '), true);
    // Agistment is tested first, so a mixed-year mob on agistment gets the degree sign and not the
    // plain hyphen.
    QChar separator = kSoftHyphen;
    if (Parts.OnAgistment)
        separator = kDegreeSign;
    else if (yearPart == QLatin1String("MX"))
        separator = QLatin1Char('-');
    const QString cat =
        Parts.CatID > 0 ? PadString(QString::number(Parts.CatID), 2, QLatin1Char('0'), false) : QStringLiteral("  ");
    // PadString does not cut, so a tag over three characters or a category number over 99 makes
    // the code longer than 12. CheckMobCode then answers BadLength unless AnyLength is set.
    return PadString(Parts.SexCode.trimmed(), 1, QLatin1Char(' '), true) + separator + yearPart + QLatin1Char('-') +
           PadString(Parts.Tag.trimmed(), 3, QLatin1Char(' '), true) + QLatin1Char('-') + cat +
           Parts.SubCatID.trimmed();
}

TMobCodeCheck CheckMobCode(const QString &Code, const QString &PreviousCode, bool AnyLength)
{
    // The blanks at both ends go before the length is measured, so a code composed without a sex
    // loses its leading blank and counts 11 characters, not 12. Blanks inside the code, such as
    // those padding the tag, still count.
    const QString code = Code.trimmed();
    // A code that differs from the previous one in letter case alone counts as kept, so a mob does
    // not collide with its own row.
    const bool kept = !PreviousCode.isEmpty() && code.compare(PreviousCode.trimmed(), Qt::CaseInsensitive) == 0;
    // The uniqueness test comes first: a code that is both taken and of the wrong length is
    // reported as Exists.
    if (!kept && dbUtil::NameTaken(QStringLiteral("LS_MobsList"), QStringLiteral("MobCode"), code,
                                   {QStringLiteral("ClientID")}, {MultiClient::CurrentClientID}))
        return TMobCodeCheck::Exists;
    if (!AnyLength && code.size() != kMobCodeLength)
        return TMobCodeCheck::BadLength;
    return TMobCodeCheck::Ok;
}

QString MobCodeCheckText(TMobCodeCheck Check)
{
    switch (Check) {
    case TMobCodeCheck::Exists:
        return QStringLiteral("Mob code already exists, please try again.");
    case TMobCodeCheck::BadLength:
        return QStringLiteral("Invalid mob code defined, please try again.");
    case TMobCodeCheck::Ok:
        break;
    }
    return {};
}

QString MobCodeCheckHeading(TMobCodeCheck Check)
{
    return Check == TMobCodeCheck::BadLength ? QStringLiteral("Problem") : QStringLiteral("Please Note");
}

int AddMob(const TMobDetails &Mob)
{
    // The same floor of 1 is used for the mob row, the stocking row and the statistics row, so the
    // three agree from the start.
    const int start = std::max(1, Mob.NumStart);
    // The time of day is dropped, so dates compare by whole days when ChangeMob later weighs the
    // old creation date against a new one.
    const TDateTime created = SysUtils::DateOf(Mob.Created);
    int mobID = 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        mobID = Formulae::GetNextPrimaryID();
        LSBoundSQL::Insert(QStringLiteral("LS_MobsList"), {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                                                           {QStringLiteral("MobID"), mobID},
                                                           {QStringLiteral("MobCode"), Mob.MobCode.trimmed()},
                                                           {QStringLiteral("Sex"), Mob.SexCode},
                                                           {QStringLiteral("YearBorn"), YearBornValue(Mob.Year)},
                                                           {QStringLiteral("CatID"), Mob.CatID},
                                                           {QStringLiteral("SubCatID"), Mob.SubCatID},
                                                           {QStringLiteral("Tag"), Mob.Tag.trimmed()},
                                                           {QStringLiteral("Nickname"), Mob.Nickname},
                                                           {QStringLiteral("Current"), LSBoundSQL::YesNo(true)},
                                                           {QStringLiteral("NumStart"), start},
                                                           {QStringLiteral("LstUpdate"), double(created)},
                                                           {QStringLiteral("MapSymbol"), SysUtils::LeftChars(Mob.MapSymbol, 1)},
                                                           {QStringLiteral("MapColor"), Mob.MapColor},
                                                           {QStringLiteral("InvolveSA"), LSBoundSQL::YesNo(true)},
                                                           {QStringLiteral("OnAgistment"), LSBoundSQL::YesNo(false)},
                                                           {QStringLiteral("TransferedIN"), LSBoundSQL::YesNo(false)},
                                                           {QStringLiteral("InternalAgistment"),
                                                            LSBoundSQL::YesNo(false)}});
        // This must stay a reference: the job and sequence numbers are set in the shared wizard
        // state, and the stocking row and the statistics row below both read them from there. That
        // common job number is how ChangeMob later finds the statistics row belonging to the
        // stocking row.
        auto &wizard = LSJobServices::LSWizardData();
        wizard.JobNo = Formulae::GetNextPrimaryID();
        wizard.SetSequence(Formulae::GetNextPrimaryID());
        LSStockingEngine::CrateNewMob(kYards, mobID, Mob.Nickname, created, start, QStringLiteral("#"), wizard.JobNo,
                                      wizard.Sequence(), MultiClient::CurrentClientID, 0, 0);
        LSJobRecords::TMobStatValues stats;
        stats.Group = Mob.Nickname;
        // A new mob's whole number is entered as a correction: a start of 50 gives Corrections,
        // Add and CurrentMobTally of 50 each. ChangeMob recognises this row by its job,
        // kNewMobActivity and a Corrections value of 0 or more, so those must keep matching its
        // UPDATE.
        stats.Corrections = stats.Add = stats.CurrentMobTally = start;
        LSJobRecords::UpdateMobStatistics(wizard.JobNo, wizard.Sequence(), kNewMobActivity, created, mobID, kYards,
                                          stats);
    });
    // The symbol is remembered for the next mob only once the mob exists.
    if (!Mob.MapSymbol.isEmpty())
        ConfigFiler::SetConfigString(5, QStringLiteral("LSMapSymbol"), Mob.MapSymbol.left(1));
    return mobID;
}

namespace {

// Copies the query's current row into a plain struct, so the result stays usable after the query
// is gone. On an empty query no field is read and the struct keeps its defaults with Found false.
TMobRow MobRowOf(TovQuery &Q)
{
    TMobRow r;
    r.Found = !Q.IsEmpty();
    if (!r.Found)
        return r;
    auto text = [&Q](const char *Name) { return Q.FieldByName(QLatin1String(Name))->AsString(); };
    auto number = [&Q](const char *Name) { return Q.FieldByName(QLatin1String(Name))->AsInteger(); };
    r.MobID = number("MobID");
    r.CatID = number("CatID");
    r.NumStart = number("NumStart");
    r.MapColor = number("MapColor");
    r.MobCode = text("MobCode");
    r.Sex = text("Sex");
    r.YearBorn = text("YearBorn");
    r.SubCatID = text("SubCatID");
    r.Tag = text("Tag");
    r.Nickname = text("Nickname");
    r.MapSymbol = text("MapSymbol");
    // The flags are read as numbers and any value other than 0 counts as yes, so the sign of the
    // stored yes value does not matter.
    r.Current = number("Current") != 0;
    r.OnAgistment = number("OnAgistment") != 0;
    r.LstUpdate = Q.FieldByName(QStringLiteral("LstUpdate"))->AsFloat();
    return r;
}

} // namespace

// MobID alone picks the row, with no client condition, whereas ReadMobByCode needs the client
// because a code is checked for uniqueness within one client only.
TMobRow ReadMob(int MobID)
{
    const auto q = LSBoundSQL::Open(QStringLiteral("SELECT * FROM LS_MobsList WHERE MobID = :id"),
                                    {{QStringLiteral("id"), MobID}});
    return MobRowOf(*q);
}

TMobRow ReadMobByCode(const QString &Code)
{
    const auto q = LSBoundSQL::Open(QStringLiteral("SELECT * FROM LS_MobsList WHERE ClientID = :c AND ") +
                                        dbUtil::SameNameCondition(QStringLiteral("MobCode"), QStringLiteral("Code")),
                                    {{QStringLiteral("c"), MultiClient::CurrentClientID},
                                     {QStringLiteral("Code"), Code.trimmed()}});
    return MobRowOf(*q);
}

void UpdateMobDetails(int MobID, const QString &Nickname, bool Current)
{
    LSBoundSQL::Exec(QStringLiteral("UPDATE LS_MobsList SET Nickname = :nick, [Current] = :cur WHERE MobID = :id"),
                     {{QStringLiteral("nick"), Nickname},
                      {QStringLiteral("cur"), LSBoundSQL::YesNo(Current)},
                      {QStringLiteral("id"), MobID}});
}

// Unlike AddMob this starts no transaction here and leaves the wizard's job and sequence alone, so
// a caller that must undo the row together with its stock has to hold the transaction itself.
// Mob.NumStart and Mob.Created are not used: the start number is fixed at 1 and the date comes
// from AtDate.
int CreatePickedMob(const TMobDetails &Mob, bool OnAgistment, TDateTime AtDate)
{
    const int mobID = Formulae::GetNextPrimaryID();
    LSBoundSQL::Insert(QStringLiteral("LS_MobsList"), {{QStringLiteral("ClientID"), MultiClient::CurrentClientID},
                                                       {QStringLiteral("MobID"), mobID},
                                                       {QStringLiteral("MobCode"), Mob.MobCode.trimmed()},
                                                       {QStringLiteral("Sex"), Mob.SexCode},
                                                       {QStringLiteral("YearBorn"), YearBornValue(Mob.Year)},
                                                       {QStringLiteral("Tag"), Mob.Tag.trimmed()},
                                                       {QStringLiteral("CatID"), Mob.CatID},
                                                       {QStringLiteral("SubCatID"), Mob.SubCatID},
                                                       {QStringLiteral("Nickname"), Mob.Nickname.trimmed()},
                                                       {QStringLiteral("OnAgistment"), LSBoundSQL::YesNo(OnAgistment)},
                                                       {QStringLiteral("Current"), LSBoundSQL::YesNo(true)},
                                                       {QStringLiteral("LstUpdate"), double(SysUtils::DateOf(AtDate))},
                                                       {QStringLiteral("NumStart"), 1},
                                                       {QStringLiteral("MapSymbol"), Mob.MapSymbol.left(1)},
                                                       {QStringLiteral("MapColor"), Mob.MapColor},
                                                       {QStringLiteral("InvolveSA"), LSBoundSQL::YesNo(true)}});
    return mobID;
}

// The mob is found by its old code, its row is rewritten, and then its creation rows follow if it
// has exactly one stocking row outside paddock -99. The caller's RebuildFrom is touched after the
// transaction has succeeded, so an exception leaves it as it was.
int ChangeMob(const QString &PreviousCode, const TMobDetails &Mob, TDateTime &RebuildFrom)
{
    const int client = MultiClient::CurrentClientID;
    int mobID = 0;
    TDateTime earliest = 0;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        const auto found =
            LSBoundSQL::Open(QStringLiteral("SELECT MobID, LstUpdate FROM LS_MobsList WHERE ClientID = :c AND ") +
                                 dbUtil::SameNameCondition(QStringLiteral("MobCode"), QStringLiteral("Code")),
                             {{QStringLiteral("c"), client}, {QStringLiteral("Code"), PreviousCode.trimmed()}});
        // All three checks come before the first write. The test for an empty code is separate
        // from the test for an empty result, so a row stored with a blank code cannot be taken for
        // the mob.
        if (PreviousCode.trimmed().isEmpty() || found->IsEmpty())
            throw Exception(AddMobError(QStringLiteral("Can't find record for mobcode :") + PreviousCode));
        if (Mob.CatID < 1)
            throw Exception(AddMobError(QStringLiteral("Invalid category id returned..")));
        if (Mob.SubCatID.trimmed().isEmpty())
            throw Exception(AddMobError(QStringLiteral("Invalid sub-category id returned..")));
        mobID = found->FieldByName(QStringLiteral("MobID"))->AsInteger();
        // LstUpdate holds the creation date. It has to be read before the update below overwrites
        // it, since the start of the rebuild depends on the old value.
        const TDateTime oldCreated = SysUtils::DateOf(found->FieldByName(QStringLiteral("LstUpdate"))->AsFloat());
        const TDateTime created = SysUtils::DateOf(Mob.Created);
        const int start = std::max(1, Mob.NumStart);
        // Columns not listed here, among them Current and OnAgistment, keep their stored values.
        LSBoundSQL::Update(QStringLiteral("LS_MobsList"), QStringLiteral("MobID"), mobID,
                           {{QStringLiteral("CatID"), Mob.CatID},
                            {QStringLiteral("SubCatID"), Mob.SubCatID},
                            {QStringLiteral("Sex"), Mob.SexCode},
                            {QStringLiteral("YearBorn"), YearBornValue(Mob.Year)},
                            {QStringLiteral("Nickname"), Mob.Nickname},
                            {QStringLiteral("NumStart"), start},
                            {QStringLiteral("LstUpdate"), double(created)},
                            {QStringLiteral("Tag"), PadString(Mob.Tag.trimmed(), 3, QLatin1Char(' '), true)},
                            {QStringLiteral("MobCode"), Mob.MobCode.trimmed()},
                            {QStringLiteral("MapSymbol"), Mob.MapSymbol.left(1)},
                            {QStringLiteral("MapColor"), Mob.MapColor},
                            {QStringLiteral("InvolveSA"), LSBoundSQL::YesNo(true)}});

        const TBinds mob = {{QStringLiteral("m"), mobID}, {QStringLiteral("c"), client}};
        const auto rows = LSBoundSQL::Open(QStringLiteral("SELECT JobNo FROM LS_StkdPdks WHERE MobID = :m AND "
                                                          "ClientID = :c AND PdkID <> -99 ORDER BY TheDate, Sequence"),
                                           mob);
        // The job of the first row is kept, but it is used only when that row turns out to be the
        // sole one; then it is the job whose statistics row is rewritten below.
        int count = 0, job = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            if (count++ == 0)
                job = rows->Field(0)->AsInteger();
        }
        // This leaves the lambda and not ChangeMob: the new mob details stand, but with no
        // stocking row or several of them the dates and numbers of existing jobs are not
        // rewritten. Since earliest is still 0, RebuildFrom is not moved either.
        if (count != 1)
            return;
        const QString nickname = Mob.Nickname.trimmed();
        // The group text differs between the two tables: the stocking row takes the nickname
        // followed by a blank, the statistics row below takes the nickname alone.
        LSBoundSQL::Exec(QStringLiteral("UPDATE LS_StkdPdks SET TheDate = :d, [Group] = :g WHERE MobID = :m AND "
                                        "ClientID = :c"),
                         mob + TBinds{{QStringLiteral("d"), double(created)},
                                      {QStringLiteral("g"), QString(nickname + QLatin1Char(' '))}});
        // The job and activity conditions confine this to the start-number row. Corrections and
        // Add both take the start number, as AddMob wrote them, and rows with an empty or negative
        // Corrections are left out.
        LSBoundSQL::Exec(QStringLiteral("UPDATE LS_MobStats SET TheDate = :d, [Group] = :g, Corrections = :n, [Add] = "
                                        ":n WHERE MobID = :m AND ClientID = :c AND JobNo = :j AND ActivityID = :a "
                                        "AND Corrections IS NOT NULL AND Corrections >= 0"),
                         mob + TBinds{{QStringLiteral("d"), double(created)},
                                      {QStringLiteral("g"), nickname},
                                      {QStringLiteral("n"), start},
                                      {QStringLiteral("j"), job},
                                      {QStringLiteral("a"), kNewMobActivity}});
        // Numbers between the old and the new creation date change either way, so the rebuild starts at the earlier.
        earliest = oldCreated > 0 ? std::min(oldCreated, created) : created;
    });
    // A RebuildFrom of 0 or less means no rebuild is asked for yet. A date already there can only
    // move earlier, so a caller may pass the same variable through several changes and end with
    // the earliest: with 45000 in it, 44990 replaces it and 45010 does not.
    if (earliest > 0 && (RebuildFrom <= 0 || earliest < RebuildFrom))
        RebuildFrom = earliest;
    return mobID;
}

bool IsSplitDestination(int MobID)
{
    // Splits of a mob into itself are left out, as their rows carry the mob as source and go with
    // it in RemoveMobRows.
    const auto q = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM LS_Splits WHERE GoneToMobID = :m AND MobId <> :m AND ClientID = :c"),
        {{QStringLiteral("m"), MobID}, {QStringLiteral("c"), MultiClient::CurrentClientID}});
    return q->Field(0)->AsInteger() > 0;
}

QString SplitDestinationText()
{
    return QStringLiteral("This mob was made by a split from another mob and cannot be deleted on its own.\n\n"
                          "Delete the split job in the livestock diary first.");
}

namespace {

// Every row naming the mob, removed inside the caller's transaction; returns how many went.
int RemoveMobRows(int MobID)
{
    const TBinds mob = {{QStringLiteral("m"), MobID}, {QStringLiteral("c"), MultiClient::CurrentClientID}};
    // Individual animals are detached, not deleted, and are not added to the count that the user
    // is asked to confirm.
    if (LSSettings::UseLivestockAndSA())
        LSBoundSQL::Exec(QStringLiteral("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99 WHERE MobID = :m AND "
                                        "ClientID = :c"),
                         mob);
    if (LSSettings::IsCattleStation())
        LSJobServices::DeleteSANsForMob(QString::number(MobID));
    int rows = 0;
    // The batches are found through ls_MobRecs, so they must go before the loop below empties that
    // table for the mob; afterwards nothing would lead to them. A batch number of 0 or none means
    // the record has no batch.
    rows += LSBoundSQL::Exec(QStringLiteral("DELETE FROM ChemRecsBatch WHERE ClientID = :c AND BatchID IN (SELECT "
                                            "BatchID FROM ls_MobRecs WHERE MobID = :m AND ClientID = :c AND BatchID "
                                            "IS NOT NULL AND BatchID <> 0)"),
                             mob);
    // The same order applies here: the detail rows carry no mob in this condition and are reached
    // through LS_Attributes, which the loop deletes first.
    rows += LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_AttributesDetail WHERE ClientID = :c AND AttributeID IN "
                                            "(SELECT AttributeID FROM LS_Attributes WHERE MobID = :m AND ClientID = "
                                            ":c)"),
                             mob);
    // The mob's own rows, the mob row last.
    for (const char *table :
         {"LS_Attributes", "LS_DeathCauses", "LS_WeaningsDetail", "LS_Weanings", "ls_moves", "ls_stkdpdks",
          "ls_mobstats", "ls_mobrecs", "ls_splits", "ls_harvest", "ls_matesires", "ls_mobslist"})
        rows += LSBoundSQL::Exec(QStringLiteral("DELETE FROM [%1] WHERE MobID = :m").arg(QLatin1String(table)),
                                 {{QStringLiteral("m"), MobID}});
    return rows;
}

// The mobs of the category (and sub-category when Code is set), as a condition on LS_MobsList alias M.
QString CategoryMobs()
{
    // The text works only in a query that names LS_MobsList as M and is run with the binds of
    // CategoryBinds. With category 7 and code "C" it selects that one sub-category; with an empty
    // code it selects all of category 7.
    return QStringLiteral("M.ClientID = :c AND M.CatID = :cat AND (:code = '' OR M.SubCatID = :code)");
}

TBinds CategoryBinds(int CatID, const QString &Code)
{
    return {{QStringLiteral("c"), MultiClient::CurrentClientID},
            {QStringLiteral("cat"), CatID},
            {QStringLiteral("code"), Code}};
}

} // namespace

TDeleteResult DeleteMob(int MobID, const std::function<bool(int Rows)> &Confirm)
{
    // The refusal comes before any transaction is started, so there is nothing to undo.
    if (IsSplitDestination(MobID))
        return TDeleteResult::Refused;
    TDatabase *db = dbUtil::MainDatabaseObject();
    // When the caller already has a transaction open, this method neither commits nor rolls back:
    // after Cancelled the deletions are still pending in that transaction, and the caller decides
    // what becomes of them.
    const bool own = !db->InTransaction();
    if (own)
        db->StartTransaction();
    try {
        const int rows = RemoveMobRows(MobID);
        // The rows are deleted first and the question is asked afterwards, since that is how the
        // exact number is known. The transaction stays open while Confirm runs. With no rows
        // Confirm is not called, and an empty Confirm counts as a no.
        if (rows > 0 && Confirm && Confirm(rows)) {
            if (own)
                db->Commit();
            return TDeleteResult::Deleted;
        }
        if (own)
            db->Rollback();
        return TDeleteResult::Cancelled;
    } catch (...) {
        // A failure may come from the commit or rollback itself, so the transaction is rolled back
        // only if it is still open. The exception then goes on to the caller.
        if (own && db->InTransaction())
            db->Rollback();
        throw;
    }
}

// Uses the same condition as DeleteCategory, so with the same arguments the count is the number of
// mobs that call would remove.
int CountMobs(int CatID, const QString &Code)
{
    const auto q = LSBoundSQL::Open(QStringLiteral("SELECT Count(*) FROM LS_MobsList AS M WHERE ") + CategoryMobs(),
                                    CategoryBinds(CatID, Code));
    return q->Field(0)->AsInteger();
}

TDeleteResult DeleteCategory(int CatID, const QString &Code)
{
    const TBinds binds = CategoryBinds(CatID, Code);
    // Looks for splits that end in a selected mob but start from a mob outside the selection. A
    // split between two selected mobs is no obstacle, because its row is deleted with its source
    // mob. The inner query reuses the alias M, which there means its own LS_MobsList and not the
    // outer one.
    const auto outside = LSBoundSQL::Open(
        QStringLiteral("SELECT Count(*) FROM LS_Splits AS S INNER JOIN LS_MobsList AS M ON S.GoneToMobID = M.MobID "
                       "WHERE ") +
            CategoryMobs() + QStringLiteral(" AND S.MobId NOT IN (SELECT M.MobID FROM LS_MobsList AS M WHERE ") +
            CategoryMobs() + QLatin1Char(')'),
        binds);
    if (outside->Field(0)->AsInteger() > 0)
        return TDeleteResult::Refused;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The mob numbers are gathered before the first deletion, so the query is not being
        // stepped through while its rows disappear. There is no confirmation here, so a caller
        // that wants one must ask beforehand, for instance with the number from CountMobs.
        QList<int> mobs;
        const auto q =
            LSBoundSQL::Open(QStringLiteral("SELECT M.MobID FROM LS_MobsList AS M WHERE ") + CategoryMobs(), binds);
        for (q->First(); !q->Eof(); q->Next())
            mobs << q->Field(0)->AsInteger();
        for (int mob : mobs)
            RemoveMobRows(mob);
        // This runs after the mobs are gone; with an empty code it removes all the sub-category
        // rows the client has in the category.
        LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_SubCats WHERE ClientID = :c AND CatID = :cat AND (:code = '' "
                                        "OR SubCatID = :code)"),
                         binds);
        if (Code.isEmpty())
            LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_Categories WHERE CatID = :cat"),
                             {{QStringLiteral("cat"), CatID}});
    });
    return TDeleteResult::Deleted;
}

// Rebuilds the code from the stored columns instead of editing the old text. With no sex or year,
// tag "AB", category 12 and code "C" the result is "X-MX-AB -12C".
QString RecodedMobCode(const QString &Sex, const QString &YearBorn, const QString &Tag, bool OnAgistment, int CatID,
                       const QString &Code)
{
    TMobCodeParts p;
    p.SexCode = Sex.trimmed().isEmpty() ? QStringLiteral("X") : Sex.trimmed();
    p.Year = YearBorn.trimmed().isEmpty() ? QStringLiteral("MX") : YearBorn;
    p.Tag = Tag;
    p.CatID = CatID;
    p.SubCatID = Code;
    p.OnAgistment = OnAgistment;
    return ComposeMobCode(p);
}

namespace {

// One mob with its code after the move. PdkID is filled for stocking rows and is 0 in the list of
// plain mobs.
struct TRecode {
    int MobID = 0, PdkID = 0;
    QString Code;
};

// The mobs of the sub-category with their new codes; with Stocked, one entry per current stocking row instead.
QList<TRecode> Recodes(int OldCatID, const QString &OldCode, int NewCatID, const QString &NewCode, bool Stocked)
{
    // Both statements return the same six columns in the same order, because the loop below reads
    // them by position, and both end where the category condition can be appended. Keep the two in
    // step when adding a column.
    const QString sql =
        Stocked ? QStringLiteral("SELECT M.MobID, S.PdkID, M.Sex, M.YearBorn, M.Tag, M.OnAgistment FROM LS_StkdPdks "
                                 "AS S INNER JOIN LS_MobsList AS M ON S.MobID = M.MobID WHERE S.[Current] <> 0 AND "
                                 "S.ClientID = :c AND ")
                : QStringLiteral("SELECT M.MobID, 0, M.Sex, M.YearBorn, M.Tag, M.OnAgistment FROM LS_MobsList AS M "
                                 "WHERE ");
    const auto q = LSBoundSQL::Open(sql + CategoryMobs(), CategoryBinds(OldCatID, OldCode));
    QList<TRecode> list;
    for (q->First(); !q->Eof(); q->Next())
        list.append({q->Field(0)->AsInteger(), q->Field(1)->AsInteger(),
                     RecodedMobCode(q->Field(2)->AsString(), q->Field(3)->AsString(), q->Field(4)->AsString(),
                                    q->Field(5)->AsBoolean(), NewCatID, NewCode)});
    return list;
}

} // namespace

// Takes each current stocking row of the mobs being moved and looks in that paddock for a
// different mob whose stored code equals the new one. Mobs without current stock are not examined,
// and one clash is enough to stop. Leaving out the mob's own number keeps a code that does not
// change from clashing with itself.
bool CanMoveSubCategory(int OldCatID, const QString &OldCode, int NewCatID, const QString &NewCode)
{
    for (const TRecode &r : Recodes(OldCatID, OldCode, NewCatID, NewCode, true)) {
        const auto q = LSBoundSQL::Open(
            QStringLiteral("SELECT Count(*) FROM LS_StkdPdks AS S INNER JOIN LS_MobsList AS M ON S.MobID = M.MobID "
                           "WHERE S.[Current] <> 0 AND S.ClientID = :c AND S.PdkID = :p AND M.MobID <> :m AND ") +
                dbUtil::SameNameCondition(QStringLiteral("M.MobCode"), QStringLiteral("code")),
            {{QStringLiteral("c"), MultiClient::CurrentClientID},
             {QStringLiteral("p"), r.PdkID},
             {QStringLiteral("m"), r.MobID},
             {QStringLiteral("code"), r.Code}});
        if (q->Field(0)->AsInteger() > 0)
            return false;
    }
    return true;
}

bool MoveSubCategory(int OldCatID, const QString &OldCode, int NewCatID, const QString &NewCode, const QString &NewName)
{
    // The check runs before the transaction starts, so a false result has written nothing.
    if (!CanMoveSubCategory(OldCatID, OldCode, NewCatID, NewCode))
        return false;
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        // The list without stocking is used here, so mobs with no current stock are recoded as
        // well and a mob standing in several paddocks is updated once. It is complete before the
        // first update, which matters because an updated mob no longer meets the condition for the
        // old category.
        for (const TRecode &r : Recodes(OldCatID, OldCode, NewCatID, NewCode, false))
            LSBoundSQL::Update(QStringLiteral("LS_MobsList"), QStringLiteral("MobID"), r.MobID,
                               {{QStringLiteral("CatID"), NewCatID},
                                {QStringLiteral("SubCatID"), NewCode},
                                {QStringLiteral("MobCode"), r.Code}});
        // The sub-category row changes in the same transaction as its mobs; otherwise a failure
        // between the two could leave mobs pointing to a category and code that have no row.
        LSBoundSQL::Exec(QStringLiteral("UPDATE LS_SubCats SET CatID = :ncat, SubCatID = :ncode, SubCategory = :name "
                                        "WHERE ClientID = :c AND CatID = :cat AND ") +
                             dbUtil::SameNameCondition(QStringLiteral("SubCatID"), QStringLiteral("code")),
                         {{QStringLiteral("ncat"), NewCatID},
                          {QStringLiteral("ncode"), NewCode},
                          {QStringLiteral("name"), NewName},
                          {QStringLiteral("c"), MultiClient::CurrentClientID},
                          {QStringLiteral("cat"), OldCatID},
                          {QStringLiteral("code"), OldCode}});
    });
    return true;
}

} // namespace LSMobConfig
