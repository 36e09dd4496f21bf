/*
 * Answers which mobs stand in which paddocks at a given day and sequence, and turns the answer
 * into list items, a row count or rows of a work table. The pickers fill a set of options and hand
 * it to FillMobPdkList, which first asks IsBeforeLastStocking whether the moment lies in the past.
 * If it does, the history view is read and each row is tested in code by IsMobRowStockedAt;
 * otherwise the view of current rows is enough. BuildSQL puts the other options into the WHERE
 * clause, except the sex, which is tested row by row. The day rule in IsStockedAtDate is shared
 * with the SQL function registered here, so lists and SQL statements agree on when a row is in
 * force.
 */
#include "vek/livestock/LSStockingQueries.h"
#include "platform/rtl/SysUtils.h"

#include "platform/rtl/Classes.h"
#include "platform/db/JetFunctions.h"
#include "vek/db/Terminology.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSSettings.h"
#include "vek/base/VekMessage.h"

#include <QStringList>

namespace LSStockingQueries {

namespace {

// A sequence of -1 stands for the end of the day.
int DaySequence(int Sequence)
{
    // Any negative sequence becomes a number meant to lie above every real one, so a test such as
    // "Sequence < :s" takes in the whole day. 0 stays 0 and so lies before the day's row 1.
    return Sequence < 0 ? 99999999 : Sequence;
}

// FillMobPdkList reads these columns by name, and CopyToWorkTable inserts each of them under the
// same name, so a column added here must also exist in LSStockedPaddocks. Current and Group are
// bracketed because they are reserved words in Jet SQL.
const QString kColumns = QStringLiteral(
    "ClientID, [Current], Pdk, PdkId, TheDate, TheTime, BodyWgt, CsIn, DSE, OutDate, OutTime, MobCode, MobId, "
    "ComeFromPdkID, Tally, [Group], IncludeInPickLists, CatID, Sequence, QMZDescription, QMZItemCode, LivestockType, "
    "LinkToAccounts, OnAgistment, TransferedIn, InternalAgistment, LinkTo_ClientID, LinkTo_MobID, LinkTo_PdkID, Sex, "
    "IsABreeder, YearBorn, SubCatID, SubCategory, SubCatShortName, NoAttributeTracking");

// Text longer than Width is cut; shorter text is padded to exactly Width, with the odd space on
// the right. Five characters in a width of 20 leave 15 spaces: 7 before and 8 after.
QString Centred(const QString &Text, int Width)
{
    const QString t = Text.left(Width);
    const int fill = Width - int(t.size());
    const int left = fill / 2;
    return QString(left, u' ') + t + QString(fill - left, u' ');
}

QString OneDecimal(double Value)
{
    return SysUtils::Format(QStringLiteral("%.1f"), {Value});
}

// The farm and category names are bound (":Farm", ":Category" into Values), whatever quotes they hold.
QString BuildSQL(const TMobPdkListOptions &O, bool History, dbUtil::TBoundValues &Values)
{
    // The transfers view takes precedence over the choice between history and current rows, but
    // History still decides below which conditions are added.
    QString view;
    if (LSSettings::AutomateTransfers() && O.Farm == TransferredInLivestock)
        view = QStringLiteral("LS_TransfersIN");
    else
        view = History ? QStringLiteral("ls_StockedPaddocks") : QStringLiteral("ls_CurrentStkdPdks");
    // The two optional columns are requested only in the cases where they are needed, so code that
    // reads OtherBU or LinkTo_JobNo from the row must first check for the same case.
    QString columns = kColumns;
    if (LSSettings::AutomateTransfers())
        columns += QStringLiteral(", OtherBU");
    if (view == u"LS_TransfersIN")
        columns += QStringLiteral(", LinkTo_JobNo");

    QStringList where;
    // All farms, transferred-in stock and the off-farm list need no farm condition. A named farm
    // also brings in the rows with PdkID -1, whatever farm they carry.
    const QString farm = O.Farm;
    if (farm.compare(AllFarmsMarker, Qt::CaseInsensitive) == 0 ||
        farm.compare(TransferredInLivestock, Qt::CaseInsensitive) == 0 || O.OffFarmOnly)
        where << QStringLiteral("MobCode IS NOT NULL");
    else if (farm.compare(LSLookups::GetAgistmentFarmName(), Qt::CaseInsensitive) == 0)
        where << QStringLiteral("FarmID = -10");
    else {
        where << QStringLiteral("(Farm = :Farm OR PdkID = -1) AND MobCode IS NOT NULL");
        Values.append({QStringLiteral("Farm"), farm});
    }
    // In history the current flag and tally say nothing about the past: a row closed since then
    // may have been in force at the moment. Those rows are therefore all read and left to
    // IsMobRowStockedAt.
    if (!History && !O.IncludeAllRows)
        where << QStringLiteral("[Current] <> 0 AND Tally > 0");
    if (O.Category != AllCategories) {
        where << QStringLiteral("Category = :Category");
        Values.append({QStringLiteral("Category"), O.Category});
    }
    // The subquery is tied to the outer row by client and mob, so a mob passes once at least one
    // of its statistics rows names it as dam in this mating, and several such rows do not
    // duplicate it.
    if (O.DamsOfMatingID != 0)
        where << QStringLiteral(
                     "EXISTS (SELECT * FROM LS_MobStats AS D WHERE D.ClientID = %1.ClientID AND D.DamMobID = "
                     "%1.MobID AND D.MatingID = %2)")
                     .arg(view)
                     .arg(O.DamsOfMatingID);
    if (O.AgistedOnly)
        where << QStringLiteral("OnAgistment <> 0");
    // The two flags combine. ExcludeAgisted alone still keeps internal agistment; with both set
    // only rows not on agistment remain; ExcludeInternalAgistment alone drops the internal rows
    // and keeps the other agisted ones.
    if (O.ExcludeAgisted)
        where << (O.ExcludeInternalAgistment ? QStringLiteral("(OnAgistment = 0)")
                                             : QStringLiteral("(OnAgistment = 0 OR InternalAgistment <> 0)"));
    else if (O.ExcludeInternalAgistment)
        where << QStringLiteral("InternalAgistment = 0");
    if (O.LivestockType == 0 || O.LivestockType == 5)
        where << QStringLiteral("(LivestockType = 0 OR LivestockType = 5)");
    else if (O.LivestockType != -1)
        where << QStringLiteral("LivestockType = %1").arg(O.LivestockType);
    // A mob since taken out of the pick lists still appears when the list is built for a past
    // moment.
    if (!History)
        where << QStringLiteral("IncludeInPickLists <> 0");
    where << (O.OffFarmOnly ? QStringLiteral("PdkID = -99") : QStringLiteral("PdkID <> -99"));
    if (O.YardsOnly)
        where << QStringLiteral("PdkID = -1");
    // A null link counts as not linked, which a plain comparison with 0 would miss.
    if (O.AccountsLink == 2)
        where << QStringLiteral("(LinkToAccounts = 0 OR LinkToAccounts IS NULL)");
    else if (O.AccountsLink == 1)
        where << QStringLiteral("LinkToAccounts <> 0");
    if (O.BreedersOnly)
        where << QStringLiteral("IsABreeder <> 0");
    // The brackets keep an OR inside the caller's condition from loosening the conditions joined
    // to it by AND.
    if (!O.ExtraCondition.trimmed().isEmpty())
        where << QStringLiteral("(%1)").arg(O.ExtraCondition);
    // The asterisk is the Jet wildcard, so the test is whether YearBorn begins with MX.
    if (O.YearBornFilter == 1)
        where << QStringLiteral("YearBorn LIKE 'MX*'");
    else if (O.YearBornFilter == 2)
        where << QStringLiteral("NOT (YearBorn LIKE 'MX*')");
    // All four texts go into a single arg call, which replaces the markers in one pass. With
    // chained calls, a "%1" inside a condition would itself be taken for a marker.
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
        .arg(columns, view, where.join(QStringLiteral(" AND ")),
             O.SortByMob ? QStringLiteral("MobCode, Farm, Pdk") : QStringLiteral("Farm, Pdk, MobCode"));
}

// The text starts with its own space, so callers append it directly. With 40 head and a DSE of
// 1.5, kind 5 gives " [40]  (", the configured DSE name, then " 1.5)". Kind 4 falls to the default
// and adds nothing; for a combo, FillMobPdkList supplies that tally itself.
QString Suffix(const TMobObj &M, int ValueShown, int Tally)
{
    switch (ValueShown) {
    case 0:
        return QStringLiteral(" [%1]").arg(Tally);
    case 1:
        return QStringLiteral(" [%1]").arg(OneDecimal(M.DSE));
    case 2:
        return QStringLiteral(" [%1]").arg(OneDecimal(M.CSin));
    case 3:
        return QStringLiteral(" [%1]").arg(OneDecimal(M.BodyWgt));
    case 5:
        return QStringLiteral(" [%1]  (%2 %3)").arg(Tally).arg(LSSettings::DSEName(), OneDecimal(M.DSE));
    default:
        return QString();
    }
}

// The INSERT is built from the fields the row really has, because the column set varies with the
// settings and the view. Values are bound as p0, p1 and so on in field order, so quotes, dates and
// numbers need no formatting, and a null field is passed as an empty variant.
void CopyToWorkTable(TovQuery &Row)
{
    QStringList names, params;
    TovQuery insert;
    insert.SetDatabaseName(dbUtil::CurrentWorkAlias);
    for (int i = 0; i < Row.Fields().Count(); ++i) {
        names << QLatin1Char('[') + Row.Field(i)->FieldName() + QLatin1Char(']');
        params << QStringLiteral(":p%1").arg(i);
    }
    insert.SetSQL(QStringLiteral("INSERT INTO LSStockedPaddocks (%1) VALUES (%2)")
                      .arg(names.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (int i = 0; i < Row.Fields().Count(); ++i)
        insert.ParamByName(QStringLiteral("p%1").arg(i))
            .SetValue(Row.Field(i)->IsNull() ? QVariant() : Row.Field(i)->AsVariant());
    insert.ExecSQL();
}

} // namespace

TMobPdkList FillMobPdkList(TMobListTarget Target, const TMobPdkListOptions &O)
{
    TMobPdkList list;
    try {
        TDateTime lastDate = 0;
        // This also sets lastDate, which the row test below needs, so it must run before the loop.
        const bool history = IsBeforeLastStocking(O.AtSequence, lastDate, O.AtDate);
        // Emptied before the query runs, so that a search without rows leaves an empty table and
        // not the rows of the previous list.
        if (O.ToWorkTable)
            dbUtil::ExecWorkSQL(QStringLiteral("DELETE FROM LSStockedPaddocks"));
        dbUtil::TBoundValues values;
        const QString sql = BuildSQL(O, history, values);
        std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(sql, values);
        if (q->IsEmpty())
            return list;
        list.Result = q->RecordCount();
        // A caller that wants only the count stops here, before any mob object is built. With a
        // work table the loop must still run, even for mtNone.
        if (Target == mtNone && !O.ToWorkTable)
            return list;
        // These remember the last entry added, so that an outline gets a new top-level node when
        // the mob or paddock changes. This relies on the ORDER BY of BuildSQL keeping equal ones
        // together.
        int previousMob = 0;
        QString previousPdk;
        bool first = true;
        for (q->First(); !q->Eof(); q->Next()) {
            auto field = [&](const char *Name) { return q->FieldByName(QLatin1String(Name)); };
            // With a sequence given, this test may run a query of its own for a row, so long
            // histories cost more than a list at the end of a day.
            if (history && !IsMobRowStockedAt(field("Current")->AsBoolean(), field("MobId")->AsInteger(),
                                              field("PdkId")->AsInteger(), field("TheDate")->AsDateTime(),
                                              field("OutDate")->AsDateTime(), O.AtDate, lastDate, O.AtSequence,
                                              field("Sequence")->AsInteger()))
                continue;
            if (!LSMobObjects::SexMatches(O.Sex, O.IncludeMixedSex, field("Sex")->AsString().trimmed()))
                continue;
            if (O.ToWorkTable) {
                // Rows for the work table pass the same history and sex tests but produce no
                // items; the caller gets the row count in Result and reads the rows from the
                // table.
                CopyToWorkTable(*q);
                continue;
            }
            auto mob = std::make_unique<TMobObj>();
            LSMobObjects::FillMobObjFromDataset(*mob, *q, O.AtDate, O.AtTime);
            const QString pdk = field("Pdk")->AsString();
            const QString code = field("MobCode")->AsString();
            const QString group = SysUtils::LeftChars(field("Group")->AsString(), 20).trimmed();
            const int tally = field("Tally")->AsInteger();
            const QString suffix = Suffix(*mob, O.ValueShown, tally);
            // Combo texts leave out the group and the suffix. They show a tally only for kind 4,
            // the one for which Suffix returns nothing.
            const QString comboTally = O.ValueShown == 4 ? QStringLiteral(" [%1]").arg(tally) : QString();
            QString text;
            if (O.SortByMob) {
                const QString base = Centred(pdk, 20) + QStringLiteral(" - ") + group + suffix;
                if (Target == mtOutline) {
                    // Left before the heading is added, so a row without a mob does not leave an
                    // empty node behind.
                    if (mob->MobID == 0)
                        continue;
                    if (first || mob->MobID != previousMob)
                        list.Items.push_back({code, 0, nullptr});
                    text = base;
                } else if (Target == mtCombo) {
                    text = code + QStringLiteral(" : ") + pdk + comboTally;
                } else {
                    text = code.trimmed() + QStringLiteral(" : ") + base;
                }
            } else {
                const QString base = code.trimmed() + QStringLiteral(" - ") + group + suffix;
                if (Target == mtOutline) {
                    // A row without a paddock name has no node to stand under, so the outline
                    // leaves it out; the other targets still show it.
                    if (pdk.trimmed().isEmpty())
                        continue;
                    if (first || pdk != previousPdk)
                        list.Items.push_back({pdk, 0, nullptr});
                    text = base;
                } else if (Target == mtCombo) {
                    text = code + comboTally;
                } else {
                    text = pdk + QStringLiteral(" : ") + base;
                }
            }
            first = false;
            // Must be read before the item is added below, since that moves the mob object out of
            // this pointer.
            previousMob = mob->MobID;
            previousPdk = pdk;
            list.Items.push_back({text, 1, std::move(mob)});
        }
        // The animals off farm form one extra entry, which Result does not count. It is reached
        // only when the query returned rows, because an empty result has already left the
        // function.
        if (O.AddOffFarmAnimals && Target == mtListBox) {
            const int count = CountOffFarmAnimals(O.Sex == sexMales ? 1 : O.Sex == sexFemales ? 2 : 0);
            if (count > 0) {
                QString word = Global::FarmPaddockTerms().Farm;
                // The fallback is also what makes the access to the first letter below valid, as
                // an empty word has none.
                if (word.isEmpty())
                    word = QStringLiteral("Farm");
                word[0] = word[0].toUpper();
                auto mob = std::make_unique<TMobObj>();
                mob->MobCode = QStringLiteral("N/A");
                mob->Pdk = mob->Group = QStringLiteral("Off %1 Animals").arg(word);
                // -99 is the paddock number that BuildSQL uses for off-farm rows, so the entry can
                // be told from a real mob by its numbers as well as by OffFarm.
                mob->MobID = mob->PdkID = -99;
                mob->Tally = count;
                mob->OffFarm = true;
                const QString text = mob->Pdk + QStringLiteral(" [%1]").arg(count);
                list.Items.push_back({text, 1, std::move(mob)});
            }
        }
    } catch (const EAbort &) {
        // An abort passes on to the caller without a message; this handler must stand before the
        // general one, or the abort could be shown as an error.
        throw;
    } catch (const std::exception &e) {
        // After an error in the loop, Result still holds the row count already stored; after an
        // earlier one it is -1.
        VekMessage::ShowMessageBox(QStringLiteral("Livestock..."), QStringLiteral("Problem"),
                                   QStringLiteral("Error : ") + QString::fromUtf8(e.what()) +
                                       QStringLiteral("\n\n... in function : \"Fill Mob/Paddock List\""),
                                   VekMessage::mkError, VekMessage::taCenter);
    }
    return list;
}

int FillMobPdkStrings(TStringList &List, const TMobPdkListOptions &Options)
{
    List.Clear();
    // This target takes the long texts and adds no top-level nodes, so each string has a mob
    // object. Ownership leaves the items through release, so the objects outlive the local list.
    TMobPdkList list = FillMobPdkList(mtStringList, Options);
    for (TMobPdkItem &item : list.Items)
        List.AddObject(item.Text, item.Mob.release());
    return list.Result;
}

namespace {

TMobPdkListOptions Picker(const QString &Farm, const QString &Category, bool IncludeAllRows, TDateTime AtDate,
                          int AtSequence, int ValueShown)
{
    TMobPdkListOptions o;
    o.Farm = Farm;
    o.Category = Category;
    o.IncludeAllRows = IncludeAllRows;
    o.AtDate = AtDate;
    o.AtSequence = AtSequence;
    o.ValueShown = ValueShown;
    return o;
}

// The category serves only to find the livestock type; the list itself runs over all categories
// and farms. FillSireMobList and CountSireMobs both start from these options, which keeps the
// count in step with the list.
TMobPdkListOptions Sires(const QString &Category, TDateTime AtDate, int AtSequence, int ValueShown)
{
    TMobPdkListOptions o = Picker(AllFarmsMarker, AllCategories, false, AtDate, AtSequence, ValueShown);
    o.LivestockType = LSLookups::GetLivestockTypeOfCategory(Category);
    o.Sex = sexMales;
    return o;
}

} // namespace

TMobPdkList FillMobPdkListAtDate(TMobListTarget Target, const QString &Farm, const QString &Category,
                                 bool IncludeAllRows, TDateTime AtDate, TDateTime AtTime, int AtSequence,
                                 int ValueShown, bool ExcludeAgisted, bool ExcludeInternalAgistment, bool ToWorkTable,
                                 bool OffFarmOnly, int DamsOfMatingID, int YearBornFilter)
{
    TMobPdkListOptions o = Picker(Farm, Category, IncludeAllRows, AtDate, AtSequence, ValueShown);
    // The time of day is only passed on when the mob objects are filled; which rows are chosen
    // depends on the date and the sequence.
    o.AtTime = AtTime;
    o.ExcludeAgisted = ExcludeAgisted;
    o.ExcludeInternalAgistment = ExcludeInternalAgistment;
    o.ToWorkTable = ToWorkTable;
    o.OffFarmOnly = OffFarmOnly;
    o.DamsOfMatingID = DamsOfMatingID;
    o.YearBornFilter = YearBornFilter;
    return FillMobPdkList(Target, o);
}

TMobPdkList FillFemaleMobPdkList(TMobListTarget Target, const QString &Farm, const QString &Category,
                                 bool IncludeAllRows, TDateTime AtDate, int AtSequence, int ValueShown,
                                 bool ExcludeAgisted, bool ExcludeInternalAgistment, int DamsOfMatingID)
{
    TMobPdkListOptions o = Picker(Farm, Category, IncludeAllRows, AtDate, AtSequence, ValueShown);
    o.Sex = sexFemales;
    o.ExcludeAgisted = ExcludeAgisted;
    o.ExcludeInternalAgistment = ExcludeInternalAgistment;
    o.DamsOfMatingID = DamsOfMatingID;
    return FillMobPdkList(Target, o);
}

TMobPdkList FillBreederMobPdkList(TMobListTarget Target, const QString &Farm, const QString &Category,
                                  bool IncludeAllRows, TDateTime AtDate, int AtSequence, int ValueShown,
                                  bool ExcludeAgistment, bool BreedersOnly)
{
    TMobPdkListOptions o = Picker(Farm, Category, IncludeAllRows, AtDate, AtSequence, ValueShown);
    o.Sex = sexFemales;
    // One flag sets both exclusions, so internal agistment is left out too.
    o.ExcludeAgisted = o.ExcludeInternalAgistment = ExcludeAgistment;
    o.BreedersOnly = BreedersOnly;
    return FillMobPdkList(Target, o);
}

TMobPdkList FillSireMobList(const QString &Category, TDateTime AtDate, int AtSequence, int ValueShown)
{
    TMobPdkListOptions o = Sires(Category, AtDate, AtSequence, ValueShown);
    o.AddOffFarmAnimals = true;
    // The target must be the list box, as the off-farm entry is added for no other.
    return FillMobPdkList(mtListBox, o);
}

int CountSireMobs(const QString &Category, TDateTime AtDate, int AtSequence)
{
    // mtNone returns straight after the count, so the value shown does not matter and the sex
    // test, made later row by row, does not lower the number.
    return FillMobPdkList(mtNone, Sires(Category, AtDate, AtSequence, 0)).Result;
}

TMobPdkList FillAgistedMobPdkList(TMobListTarget Target, const QString &Farm, const QString &Category,
                                  bool IncludeAllRows, TDateTime AtDate, int AtSequence, int ValueShown,
                                  bool ExcludeInternalAgistment)
{
    TMobPdkListOptions o = Picker(Farm, Category, IncludeAllRows, AtDate, AtSequence, ValueShown);
    o.AgistedOnly = true;
    // Together with AgistedOnly this leaves the mobs on agistment that is not internal.
    o.ExcludeInternalAgistment = ExcludeInternalAgistment;
    return FillMobPdkList(Target, o);
}

// The day in counts and the day out does not: a closed row from day 10 to day 15 covers days 10 to
// 14. Times of day are dropped first.
bool IsStockedAtDate(bool Current, TDateTime TheDate, TDateTime OutDate, TDateTime AtDate, TDateTime LastStockDate)
{
    const double in = SysUtils::DateOf(TheDate), out = SysUtils::DateOf(OutDate), at = SysUtils::DateOf(AtDate);
    // On the latest stocking day the flag alone decides, even for a row that began and ended that
    // day.
    if (at == SysUtils::DateOf(LastStockDate))
        return Current;
    if (in == out)
        return false;
    // A current row is still open, so its OutDate is not consulted.
    if (Current && in <= at)
        return true;
    if (in > at)
        return false;
    return out > at;
}

bool IsMobRowStockedAt(bool Current, int MobID, int PdkID, TDateTime TheDate, TDateTime OutDate, TDateTime AtDate,
                       TDateTime LastStockDate, int AtSequence, int RowSequence)
{
    const double in = SysUtils::DateOf(TheDate), out = SysUtils::DateOf(OutDate), at = SysUtils::DateOf(AtDate);
    // Without a sequence the day rule is enough. It also settles rows that ended before the day
    // and did not start on it, which saves the query below.
    if (AtSequence == -1 || (at != in && out < at))
        return IsStockedAtDate(Current, in, out, at, SysUtils::DateOf(LastStockDate));
    // Finds the one row in force just before the moment. Jet stores True as -1, so ordering by
    // Current puts current rows first, then the latest day and sequence. The sequence test is
    // strict: with closed rows 3 and 7 on the day, the moment at sequence 7 finds row 3.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT TOP 1 Sequence FROM LS_StkdPdks WHERE MobID = :m AND PdkID = :p AND (TheDate < :d OR "
                       "(TheDate = :d AND Sequence < :s)) ORDER BY [Current], TheDate DESC, Sequence DESC"),
        {{QStringLiteral("m"), MobID},
         {QStringLiteral("p"), PdkID},
         {QStringLiteral("d"), at},
         {QStringLiteral("s"), AtSequence}});
    return !q->IsEmpty() && q->Field(0)->AsInteger() == RowSequence;
}

// Takes the latest row by day and sequence whether or not it is current. With Sequence 12 a row
// numbered 12 on the same day is left out; with -1 it counts. A result of 0 can mean no row or a
// row with no animals.
int GetMobTallyBefore(int Sequence, int PdkID, int MobID, TDateTime TheDate)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT TOP 1 Tally FROM LS_StkdPdks WHERE MobID = :m AND PdkID = :p AND (TheDate < :d OR "
                       "(TheDate = :d AND Sequence < :s)) ORDER BY TheDate DESC, Sequence DESC"),
        {{QStringLiteral("m"), MobID},
         {QStringLiteral("p"), PdkID},
         {QStringLiteral("d"), double(SysUtils::DateOf(TheDate))},
         {QStringLiteral("s"), DaySequence(Sequence)}});
    return q->IsEmpty() ? 0 : q->Field(0)->AsInteger();
}

bool IsBeforeLastStocking(int Sequence, TDateTime &LastDate, TDateTime Date)
{
    // Set first, so that LastDate is usable even when the table is empty.
    LastDate = LSJobServices::GetTodaysDate();
    // The latest row is sought over the whole table, not for one mob or client. StkdID settles
    // ties.
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT TOP 1 TheDate, Sequence FROM LS_StkdPdks ORDER BY TheDate DESC, Sequence DESC, "
                       "StkdID DESC"),
        {});
    if (q->IsEmpty())
        return false;
    LastDate = SysUtils::DateOf(q->Field(0)->AsDateTime());
    const double day = SysUtils::DateOf(Date);
    if (day < LastDate)
        return true;
    if (day > LastDate)
        return false;
    // On the last day, equality counts as before, since a row takes effect only after its own
    // sequence. If the last row has sequence 12, the moment at 12 is in the past, 13 is not, and
    // -1 is not either.
    return q->Field(1)->AsInteger() >= DaySequence(Sequence);
}

void RegisterRecordinDateRange()
{
    JetFunctions::AddProgramFunction(
        QStringLiteral("RecordinDateRange"), 5, 2, [](const QVariantList &Args, QVariantMap &Cache) {
            // The cache key carries the client, so a statement that covers several clients keeps a
            // separate date for each.
            const QString key = QStringLiteral("last:") + Args.value(4).toString();
            if (!Cache.contains(key)) {
                std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
                    QStringLiteral("SELECT Max(TheDate) FROM LS_StkdPdks WHERE ClientID = :c"),
                    {{QStringLiteral("c"), Args.value(4).toInt()}});
                // Max returns one row holding null when the client has no stocking, so the null
                // test is needed besides the empty one. Today's date then stands in.
                Cache.insert(key, q->IsEmpty() || q->Field(0)->IsNull() ? double(LSJobServices::GetTodaysDate())
                                                                        : double(q->Field(0)->AsDateTime()));
            }
            // A null TheDate or AtDate gives false. A null OutDate is let through and converts to
            // 0, which matters only for a row that is not current.
            if (!Args.value(0).isValid() || !Args.value(2).isValid())
                return QVariant(false);
            // The SQL argument order differs from that of IsStockedAtDate: Current comes fourth in
            // SQL but first here.
            return QVariant(IsStockedAtDate(Args.value(3).toDouble() != 0, Args.value(0).toDouble(),
                                            Args.value(1).toDouble(), Args.value(2).toDouble(),
                                            Cache.value(key).toDouble()));
        });
}

int CountOffFarmAnimals(int Sex)
{
    // Any Sex other than 1 or 2 adds no condition and so counts all.
    QString sql = QStringLiteral("SELECT Count(*) FROM SA_AllAnimals WHERE OffFarm <> 0");
    if (Sex == 1)
        sql += QStringLiteral(" AND Sex = 'M'");
    else if (Sex == 2)
        sql += QStringLiteral(" AND Sex = 'F'");
    return dbUtil::GetSQLIntegerDef(sql, 0);
}

} // namespace LSStockingQueries
