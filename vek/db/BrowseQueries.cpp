/*
 * Builds the SQL texts behind the browse listings as a lookup from a listing name to a statement;
 * nothing here opens a database or runs a query. Small helpers write joins, crop rows, unit scales
 * and clauses, larger functions assemble whole statements from them, and three lists of names and
 * statements are filled on first use and afterwards just read. A request enters through the
 * functions at the end, which search one list without regard to case; BrowseSQL tries a few
 * directly answered names first. An unknown name gives an empty string.
 */
#include "vek/db/BrowseQueries.h"

#include <QHash>
#include <QList>
#include <QPair>

namespace {

// Joins written the desktop engine's way: "((A j1) j2) j3".
QString Joins(const QString &Base, const QStringList &Joined)
{
    // One opening bracket goes in for each join but the last, because the engine wants chained
    // joins nested in pairs. With joins j1 and j2 on A the size is 2, so one bracket gives "(A j1)
    // j2"; a single join gives "A j1", and an empty list leaves the bare table name. qMax stops
    // the count from going to -1 for an empty list.
    QString From = QString(qMax<qsizetype>(Joined.size() - 1, 0), QLatin1Char('(')) + Base;
    // A closing bracket follows a join as long as another comes after it, which matches the number
    // opened above: with three joins, I = 0 and I = 1 close one each and I = 2 closes none. List
    // order is nesting order, so a join condition may name the base, its own table and tables
    // joined earlier, but not one that comes later.
    for (int I = 0; I < Joined.size(); ++I)
        From += QLatin1Char(' ') + Joined[I] + (I + 1 < Joined.size() ? QStringLiteral(")") : QString());
    return From;
}

// The expression of a column written "expression AS alias".
QString Expression(const QString &Column)
{
    // The last " AS " is taken, so one inside the expression itself would stay in it.
    // "PaddockList.Pdk AS Paddock" gives "PaddockList.Pdk", and a column without an alias comes
    // back whole. The search is case-sensitive and wants a blank on both sides, so aliases in this
    // file's grouped lists must be written with a capital AS.
    const int As = Column.lastIndexOf(QLatin1String(" AS "));
    return As < 0 ? Column : Column.left(As);
}

// Strips the aliases for a GROUP BY, which the engine wants by source expression and not by the
// title given in the same SELECT. The order is kept. A source column listed twice under different
// titles appears twice in the result, which a GROUP BY accepts.
QStringList Expressions(const QStringList &Columns)
{
    QStringList Result;
    for (const QString &Column : Columns)
        Result << Expression(Column);
    return Result;
}

// Puts the clauses in their fixed order and leaves out the ones that are empty, so a caller may
// pass an empty condition or order without leaving a dangling keyword. Where and Order come
// without their keywords. With Distinct, the order columns must be among the selected ones, or the
// engine refuses the statement; the callers that ask for it keep to this.
QString Select(const QStringList &Columns, const QString &From, const QString &Where = QString(),
               const QString &Order = QString(), bool Distinct = false)
{
    QString SQL = QStringLiteral("SELECT ") + (Distinct ? QStringLiteral("DISTINCT ") : QString()) +
                  Columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + From;
    // The condition goes in as given, without brackets around it. A condition with a top-level OR
    // is therefore fine here, but text that is later appended with AND would bind to its last part
    // alone.
    if (!Where.isEmpty())
        SQL += QStringLiteral(" WHERE ") + Where;
    if (!Order.isEmpty())
        SQL += QStringLiteral(" ORDER BY ") + Order;
    return SQL;
}

// A grouped SELECT: the plain columns are the groups, the aggregates follow them.
QString Grouped(const QStringList &Groups, const QStringList &Aggregates, const QString &From,
                const QString &Where = QString(), const QString &Order = QString())
{
    // Groups come first and aggregates after them, so the position of a column in the result
    // follows from the two lists. An expression that is neither an aggregate nor among the groups
    // would make the engine reject the statement, so a new plain column belongs in Groups.
    QString SQL =
        QStringLiteral("SELECT ") + (Groups + Aggregates).join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + From;
    if (!Where.isEmpty())
        SQL += QStringLiteral(" WHERE ") + Where;
    // GROUP BY is written from the same list as the SELECT, with the aliases removed, so the two
    // can't drift apart. "HarvRecs.[Year] AS Season" is selected under its title and grouped as
    // "HarvRecs.[Year]". Groups must not be empty, since the clause is written in any case.
    SQL += QStringLiteral(" GROUP BY ") + Expressions(Groups).join(QStringLiteral(", "));
    // Without an order the text ends in its GROUP BY, which the CropRain statement below relies on
    // for a HAVING clause to follow.
    if (!Order.isEmpty())
        SQL += QStringLiteral(" ORDER BY ") + Order;
    return SQL;
}

// The paddock-season financial summary (of the actual records or the budgets) with its net and every money column
// per arable area unit; a paddock-season without arable area has no per-area figures.
QString PaddockMargins(const QString &View, bool Budget)
{
    // The view name and the area column are kept in brackets because the column title has a blank
    // in it. This text serves both as divisor and as the thing tested, so the two stay the same.
    const QString area = QStringLiteral("[%1].[Arable Area]").arg(View);
    const auto perArea = [&](const QString &Value, const QString &Name) {
        // A missing or zero arable area gives Null and not 0, so a figure that can't be worked out
        // stays blank and is left out of averages. With an area of 50, a value of 400 gives 8, and
        // a Null value counts as 0 and gives 0. The three-argument arg fills its markers in one
        // pass, so a value text isn't scanned again for markers.
        return QStringLiteral("IIf(Nz(%1, 0) = 0, Null, Nz(%2, 0) / %1) AS %3").arg(area, Value, Name);
    };
    // Nz around each term matters: one Null in a plain sum would make the whole result Null.
    // Income 1000, OtherIncome Null and Total 600 give a net of 400. The outer brackets let the
    // text be divided as a unit in the budget column below.
    const QString net = QStringLiteral("(Nz([%1].Income, 0) + Nz([%1].OtherIncome, 0) - Nz([%1].Total, 0))").arg(View);
    // The view's own columns come first through the star, then the net and the per-area columns.
    // The names added here must therefore differ from the view's own column names, or the result
    // would hold two columns under one title.
    QStringList columns{QStringLiteral("[%1].*").arg(View), net + QStringLiteral(" AS Net")};
    // The budget listing has one more per-area column, and this one gives 0 where there is no
    // arable area, unlike the others, which give Null. A net of 400 on 50 gives 8.
    if (Budget)
        columns << QStringLiteral("IIf(Nz(%1, 0) = 0, 0, %2 / %1) AS [NetPerHa (Arable)]").arg(area, net);
    // Pairs of a money column in the view and the title of its per-area column. The titles don't
    // follow one pattern (Sundries becomes Sund_Ha, Total becomes CostsPerHa), so they are listed
    // and not derived. The column names go into the text without brackets, so a name with a blank
    // or a reserved word would need them added.
    const char *const money[][2] = {{"Seed", "Seed_Ha"},           {"Chem", "Chem_Ha"},
                                    {"Fert", "Fert_Ha"},           {"Machinery", "Machinery_Ha"},
                                    {"Contract", "Contract_Ha"},   {"Fuel", "Fuel_Ha"},
                                    {"Labour", "Labour_Ha"},       {"Sundries", "Sund_Ha"},
                                    {"InsCst", "InsCst_Ha"},       {"Irrigation", "Irri_Ha"},
                                    {"OtherCosts", "OtherCosts_Ha"}, {"OtherIncome", "OtherIncome_Ha"},
                                    {"Total", "CostsPerHa"},       {"Income", "Income_Ha"},
                                    {"CarriedCosts", "Carried_Ha"}};
    for (const auto &m : money)
        columns << perArea(QStringLiteral("[%1].%2").arg(View, QString::fromLatin1(m[0])), QString::fromLatin1(m[1]));
    // For budgets the order starts with the budget name, so the rows of one plan stay together.
    // The first marker takes "[View].Budget, " with its comma, or nothing for actual records, and
    // both cases then share the order by farm, paddock and season.
    return Select(columns, View, QString(),
                  QStringLiteral("%1[%2].Farm, [%2].Pdk, [%2].[Year]").arg(Budget ? QStringLiteral("[%1].Budget, ").arg(View) : QString(), View));
}

QString Crosstab(const QString &Aggregate, const QStringList &Rows, const QString &From, const QString &Where,
                 const QString &Pivot)
{
    // The engine's crosstab form: the aggregate fills the cells, the row columns are selected and
    // grouped, and the distinct values of Pivot become column headings. Those headings depend on
    // the data, so the columns of a result can't be known from the text. Rows that agree in the
    // row columns are merged into one, which is why callers add a site, date or record key to keep
    // samples apart.
    QString SQL = QStringLiteral("TRANSFORM ") + Aggregate + QStringLiteral(" SELECT ") +
                  Rows.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + From;
    if (!Where.isEmpty())
        SQL += QStringLiteral(" WHERE ") + Where;
    // PIVOT has to be the last clause. No order is offered here, and an ORDER BY would have to
    // stand before PIVOT, as DeliveryMonitoring arranges by editing the finished text. The row
    // aliases are removed for the GROUP BY in the same way as in Grouped.
    return SQL + QStringLiteral(" GROUP BY ") + Expressions(Rows).join(QStringLiteral(", ")) +
           QStringLiteral(" PIVOT ") + Pivot;
}

// The inner join gives a record its farm and paddock names and drops a record whose paddock isn't
// in PaddockList. Nearly everything built below selects or sorts by PaddockList columns, so this
// join usually has to stand first in the list given to Joins.
QString Pdk(const QString &T)
{
    return QStringLiteral("INNER JOIN PaddockList ON %1.PdkID = PaddockList.PdkID").arg(T);
}

// The crop of a record's paddock, season and crop code.
QString Crop(const QString &T)
{
    // A left join, so a record without a crop keeps its row with empty crop columns; that is the
    // case for a code such as "#" when CropSeasonNames has no row for it. All three parts must
    // match, since a paddock may carry different crops in other seasons or under other crop codes
    // in the same season.
    return QStringLiteral("LEFT JOIN CropSeasonNames ON (%1.PdkID = CropSeasonNames.PdkID) AND "
                          "(%1.[Year] = CropSeasonNames.[Year]) AND (%1.CropCode = CropSeasonNames.CropCode)")
        .arg(T);
}

// Joins ClientBudget on the record's client so that ChildName can be shown as the business unit. A
// record with an unmatched client keeps its row and has no unit name.
QString BU(const QString &T)
{
    return QStringLiteral("LEFT JOIN ClientBudget ON %1.ClientID = ClientBudget.ID").arg(T);
}

// Joins the item list for the product applied. It is a left join, so a record whose item isn't in
// Consumables still shows, with an empty name and, where units hang on the item, no unit either.
QString Con(const QString &T)
{
    return QStringLiteral("LEFT JOIN Consumables ON %1.ConID = Consumables.ConID").arg(T);
}

// Rows on a crop rather than on the paddock as a whole ("#") or its overhead ("@").
QString Cropped(const QString &T)
{
    // A row whose crop code is Null is left out as well, because NOT IN yields Null for it and a
    // condition that isn't true drops the row. The outer brackets let the text be combined by And
    // without changing its meaning.
    return QStringLiteral("(%1.CropCode NOT IN ('#', '@'))").arg(T);
}

// Joins two conditions, either of which may be empty, so a caller needn't test first; two empty
// ones give an empty text, and Select then writes no WHERE.
QString And(const QString &A, const QString &B)
{
    if (A.isEmpty())
        return B;
    if (B.isEmpty())
        return A;
    // No brackets are added here. An operand with a top-level OR must bring its own: "a OR b"
    // combined with "c" would be read as a OR (b AND c). The callers in this file pass bracketed
    // conditions or single comparisons.
    return A + QStringLiteral(" AND ") + B;
}

// Where, when and on what crop a paddock record is.
QStringList RecordHead(const QString &T)
{
    // These columns need PaddockList and CropSeasonNames among the joins, which Records puts
    // there. Year and TheDate are shown as Season and Date; Date is in brackets because it is a
    // reserved word. Records sets this list first, so it fixes the opening columns of each listing
    // made that way.
    return {QStringLiteral("PaddockList.Farm"),
            QStringLiteral("PaddockList.Pdk AS Paddock"),
            QStringLiteral("%1.[Year] AS Season").arg(T),
            QStringLiteral("%1.TheDate AS [Date]").arg(T),
            QStringLiteral("CropSeasonNames.CropName AS Crop"),
            QStringLiteral("CropSeasonNames.Variety")};
}

QStringList RecordKeys(const QString &T)
{
    // The keys that let a row be traced to its job, client, paddock and farm. They go last, after
    // the columns a reader looks at, and keep their plain names without aliases.
    return {QStringLiteral("%1.JobNo").arg(T), QStringLiteral("%1.CropCode").arg(T),
            QStringLiteral("%1.ClientID").arg(T), QStringLiteral("%1.PdkID").arg(T),
            QStringLiteral("PaddockList.FarmID")};
}

QString RecordOrder(const QString &T)
{
    // The order names source columns and not titles such as Season or Paddock, since the engine
    // doesn't resolve a title from the same SELECT in an ORDER BY. PaddockList must be joined for
    // it. Several chemical listings use this order although they don't use RecordHead.
    return QStringLiteral("%1.TheDate, PaddockList.Farm, PaddockList.Pdk").arg(T);
}

// ------------------------------------------------------------------------------------------------------------
// Laboratory tests: a header row per sample, a detail row per test item, the items in a master list.

struct TTestKind {
    // Table names are used both in FROM and as column prefixes, so they must match the database
    // names as they would be written in SQL. Detail rows hang on a header row by job number, and
    // each names its test item in the master list.
    QString Header, Detail, Master;
    QString DetailJoin; // header to detail
    QString ItemJoin;   // detail to master
    QString ItemID;     // the master list's key
    bool Zone = false;  // soil zone of the sample
    bool Stage = false; // growth stage of the sample
};

// Written out in full, not made by Family, since its master key is spelt Id and its Zone flag is
// set, which Family leaves off. The values follow the member order of the struct: three tables,
// the two join conditions, the item key, then Zone and Stage. A member added in the middle would
// shift the values here and in Family.
const TTestKind Soil{QStringLiteral("SoilRecs"),
                     QStringLiteral("SoilRecsDet"),
                     QStringLiteral("SoilTest"),
                     QStringLiteral("SoilRecs.JobNo = SoilRecsDet.JobNo"),
                     QStringLiteral("SoilRecsDet.ID = SoilTest.Id"),
                     QStringLiteral("SoilTest.Id"),
                     true,
                     false};
// Both flags are set, so a leaf sample shows its soil zone as well as its growth stage. Zone must
// stay set for Soil and Leaf alike, because the combined soil and leaf listing selects
// SoilList.Soil from both without asking.
const TTestKind Leaf{QStringLiteral("LeafRecs"),
                     QStringLiteral("LeafRecsDet"),
                     QStringLiteral("LeafTest"),
                     QStringLiteral("LeafRecs.JobNo = LeafRecsDet.JobNo"),
                     QStringLiteral("LeafRecsDet.ID = LeafTest.Id"),
                     QStringLiteral("LeafTest.Id"),
                     true,
                     true};

// Derives a whole test kind from two names for tables that follow the common pattern. "SapRecs"
// and "SapTest" give the detail table SapRecsDet, the joins "SapRecs.JobNo = SapRecsDet.JobNo" and
// "SapRecsDet.ID = SapTest.ID", and the item key "SapTest.ID". A kind with a soil zone can't be
// made this way, as Zone is fixed to false.
TTestKind Family(const QString &Header, const QString &Master, bool Stage = false)
{
    const QString Detail = Header + QStringLiteral("Det");
    return {Header,
            Detail,
            Master,
            QStringLiteral("%1.JobNo = %2.JobNo").arg(Header, Detail),
            QStringLiteral("%1.ID = %2.ID").arg(Detail, Master),
            Master + QStringLiteral(".ID"),
            false,
            Stage};
}

// Sap tests carry a growth stage, hence the third argument. The other kinds below leave it out and
// so have neither zone nor stage, which makes TestFrom join just paddock, crop, detail and master
// for them.
const TTestKind Sap = Family(QStringLiteral("SapRecs"), QStringLiteral("SapTest"), true);
const TTestKind Salt = Family(QStringLiteral("SaltRecs"), QStringLiteral("SaltTest"));
const TTestKind Bud = Family(QStringLiteral("BudRecs"), QStringLiteral("BudTest"));
const TTestKind Virus = Family(QStringLiteral("VirusRecs"), QStringLiteral("VirusTest"));

// The joins of a paddock test: paddock, crop, zone and stage, then the detail and master rows.
QString TestFrom(const TTestKind &K, const QStringList &Extra = QStringList())
{
    // The joins that hang on the header come first, since the conditions of those that follow may
    // name only tables already joined. Paddock and crop are there for each kind; zone and stage
    // follow the flags, and a function that selects SoilList or GrowthStagesMaster columns has to
    // test the same flag.
    QStringList J = {Pdk(K.Header), Crop(K.Header)};
    if (K.Zone)
        J << QStringLiteral("LEFT JOIN SoilList ON %1.SoilTypeID = SoilList.SoilID").arg(K.Header);
    if (K.Stage)
        J << QStringLiteral("LEFT JOIN GrowthStagesMaster ON %1.GrowthID = GrowthStagesMaster.GrowthID").arg(K.Header);
    // A caller's extra joins stand after paddock, crop, zone and stage and before detail and
    // master. They may use columns of the header and of those earlier tables, but not a result or
    // a test item, which are joined later.
    J << Extra;
    // Both of these are inner joins: a sample without detail rows gives nothing, and so does a
    // detail row whose item isn't in the master list. One sample with 12 matching items gives 12
    // joined rows, which the crosstabs fold back into one.
    J << QStringLiteral("INNER JOIN %1 ON %2").arg(K.Detail, K.DetailJoin);
    J << QStringLiteral("INNER JOIN %1 ON %2").arg(K.Master, K.ItemJoin);
    return Joins(K.Header, J);
}

// The browse crosstab of a paddock test: one row per sample, one column per test item.
QString TestCrosstab(const TTestKind &K)
{
    // These are the grouping columns, so two samples from one paddock on one date stay apart
    // through their Site. Samples that agree in every column here are added together in a single
    // row.
    QStringList Rows = {QStringLiteral("PaddockList.Farm"),
                        QStringLiteral("PaddockList.FarmID"),
                        QStringLiteral("PaddockList.Pdk AS Paddock"),
                        QStringLiteral("%1.PdkID").arg(K.Header),
                        QStringLiteral("%1.TheDate AS [Date]").arg(K.Header),
                        QStringLiteral("%1.[Year] AS Season").arg(K.Header),
                        QStringLiteral("CropSeasonNames.CropName AS Crop"),
                        QStringLiteral("CropSeasonNames.Variety")};
    // The zone column goes in under the same flag that makes TestFrom join SoilList; selecting it
    // without the join would leave the engine with an unknown name.
    if (K.Zone)
        Rows << QStringLiteral("SoilList.Soil AS Zone");
    Rows << QStringLiteral("%1.Site").arg(K.Header);
    if (K.Stage)
        Rows << QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]");
    // Results are summed, which for a sample with one result per item is just that result; two
    // results of 3 and 4 for the same item in one group would show as 7. The columns are headed by
    // the item's ID, not its name, so the reader of the result has to look the names up.
    return Crosstab(QStringLiteral("Sum(%1.Result)").arg(K.Detail), Rows, TestFrom(K), QString(), K.ItemID);
}

// The report crosstab of a paddock test, with the business unit, the test depth (soil), the management group of
// the sample's paddock, season and crop, and optionally the paddock zone.
QString TestShort(const TTestKind &K, bool WithUnit, bool WithGroup, bool Zones)
{
    // The report's row columns keep their source names, without the titles Paddock, Season and
    // Date that the browse form gives them, so code written for one form can't read the other by
    // the same names. The groups decide which samples share a row, and each option below adds to
    // them.
    QStringList Rows;
    if (WithUnit)
        Rows << QStringLiteral("ClientBudget.ChildName AS BusinessUnit") << QStringLiteral("%1.ClientID").arg(K.Header);
    Rows << QStringLiteral("PaddockList.Farm") << QStringLiteral("PaddockList.Pdk")
         << QStringLiteral("%1.PdkID").arg(K.Header) << QStringLiteral("%1.TheDate").arg(K.Header)
         << QStringLiteral("%1.[Year]").arg(K.Header) << QStringLiteral("CropSeasonNames.CropName")
         << QStringLiteral("CropSeasonNames.Variety");
    // Only SoilRecs is given a test depth here, so the test is on the table name and not on a flag
    // of the kind. Soil samples taken at different depths on the same site therefore stay in
    // separate rows.
    if (K.Header == QLatin1String("SoilRecs"))
        Rows << QStringLiteral("SoilRecs.TestDepth");
    if (K.Zone)
        Rows << QStringLiteral("SoilList.Soil AS Zone");
    Rows << QStringLiteral("%1.Site").arg(K.Header);
    if (K.Stage)
        Rows << QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]");
    // The group name is selected here and its join added further down under the same flag; the two
    // must change together. The same holds for the business unit.
    if (WithGroup)
        Rows << QStringLiteral("PdkGroups.GroupName");
    // ZoneMapID is a column of the sample header, so this option needs no join of its own. It
    // splits the rows further, one for each zone map of an otherwise equal sample.
    if (Zones)
        Rows << QStringLiteral("%1.ZoneMapID").arg(K.Header);
    // Joins needed only by the options go in through TestFrom's Extra list. Both are left joins on
    // the header, so a sample without a business unit or a management group is still reported.
    QStringList Extra;
    if (WithUnit)
        Extra << BU(K.Header);
    // The group is matched on paddock, season and crop code together. The single argument replaces
    // each %1, so the header table's name appears in all three conditions.
    if (WithGroup)
        Extra << QStringLiteral(
                     "LEFT JOIN PdkGroups ON (%1.PdkID = PdkGroups.PdkID) AND (%1.[Year] = PdkGroups.[Year]) AND "
                     "(%1.CropCode = PdkGroups.CropCode)")
                     .arg(K.Header);
    return Crosstab(QStringLiteral("Sum(%1.Result)").arg(K.Detail), Rows, TestFrom(K, Extra), QString(), K.ItemID);
}

// The detail rows a listing of results shows: a result held (a typed 0 is a result: an item without one holds
// none) or a comment.
QString ResultHeld(const TTestKind &K)
{
    // Two bracketed parts joined by OR with no brackets around the whole. That is right while it
    // is a statement's entire condition, as in both uses here; to combine it through And it would
    // first need outer brackets. A Null comment doesn't count as a comment, because comparing Null
    // with '' doesn't yield true.
    return QStringLiteral("(%1.Result IS NOT NULL) OR (%1.Comment <> '')").arg(K.Detail);
}

// One row per result held, with the item's guide range.
QString TestLong(const TTestKind &K)
{
    // The range is written "5-10" for soil and "5 - 10" for the other kinds. The separator is only
    // text in the guide column and takes no part in a calculation.
    const QString Sep = K.Header == QLatin1String("SoilRecs") ? QStringLiteral("-") : QStringLiteral(" - ");
    QStringList Columns = {QStringLiteral("PaddockList.Farm"),         QStringLiteral("PaddockList.Pdk"),
                           QStringLiteral("%1.PdkID").arg(K.Header),   QStringLiteral("%1.[Year]").arg(K.Header),
                           QStringLiteral("CropSeasonNames.CropName"), QStringLiteral("CropSeasonNames.Variety"),
                           QStringLiteral("%1.TheDate").arg(K.Header)};
    if (K.Zone)
        Columns << QStringLiteral("SoilList.Soil AS Zone");
    // One row per sample and item here, in contrast to the crosstabs, so item name, result and
    // comment are ordinary columns and the sample's own columns repeat on each row. Zone and stage
    // again follow the flags that steer the joins.
    Columns << QStringLiteral("%1.Site").arg(K.Header);
    if (K.Stage)
        Columns << QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]");
    // The guide is empty when the item has no low limit. With a low limit of 5 and a high one of
    // 10 it reads "5 - 10"; with the high limit missing the operator & treats Null as empty text,
    // so "5 - " remains. The result is text and not a number.
    Columns << QStringLiteral("%1.LongName").arg(K.Master) << QStringLiteral("%1.Result").arg(K.Detail)
            << QStringLiteral("%1.Comment").arg(K.Detail) << QStringLiteral("%1.Notes").arg(K.Header)
            << QStringLiteral("%1.UserPick").arg(K.Master)
            << QStringLiteral("IIf(%1.GuideLow Is Null, '', %1.GuideLow & '%2' & %1.GuideHigh) AS Guide")
                   .arg(K.Master, Sep);
    // UserPick is the last sort key, so within one sample the items come in the order the master
    // list gives them and not by name or ID.
    return Select(Columns, TestFrom(K), ResultHeld(K),
                  QStringLiteral("PaddockList.Farm, PaddockList.Pdk, %1.[Year], %1.TheDate, %1.Site, %2.UserPick")
                      .arg(K.Header, K.Master));
}

// Soil or leaf rows of the combined listing, marked with their table.
QString SoilOrLeafData(const TTestKind &K)
{
    // Fifteen columns in a fixed order. The soil and leaf texts are joined by UNION ALL, which
    // matches columns by position, and the combined statement also sorts by position, so adding or
    // moving a column here means checking the numbers in SoilAndLeafData. No order is given, since
    // a UNION takes one at its very end. TableName tells a reader which half a row came from.
    return Select({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk"),
                   QStringLiteral("%1.PdkID").arg(K.Header), QStringLiteral("%1.[Year]").arg(K.Header),
                   QStringLiteral("CropSeasonNames.CropName"), QStringLiteral("CropSeasonNames.Variety"),
                   QStringLiteral("%1.TheDate").arg(K.Header), QStringLiteral("SoilList.Soil AS Zone"),
                   QStringLiteral("%1.Site").arg(K.Header), QStringLiteral("%1.LongName").arg(K.Master),
                   QStringLiteral("%1.Result").arg(K.Detail), QStringLiteral("%1.Comment").arg(K.Detail),
                   QStringLiteral("%1.Notes").arg(K.Header), QStringLiteral("%1.UserPick").arg(K.Master),
                   QStringLiteral("'%1' AS TableName").arg(K.Header)},
                  TestFrom(K), ResultHeld(K));
}

// The samples of one test kind without their results: farm, paddock, season, date and zone. The
// detail tables aren't joined, so a sample that has no results yet is still here, although
// SoilOrLeafData leaves it out.
QString SoilOrLeafGrouping(const TTestKind &K)
{
    // Six columns, again matched by position between the soil and leaf halves. The caller joins
    // the halves with UNION, which removes equal rows, so several sites sampled in one zone on one
    // day come out as a single entry.
    return Select(
        {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk"),
         QStringLiteral("%1.PdkID").arg(K.Header), QStringLiteral("%1.[Year]").arg(K.Header),
         QStringLiteral("%1.TheDate").arg(K.Header), QStringLiteral("SoilList.Soil AS Zone")},
        Joins(K.Header,
              {Pdk(K.Header), QStringLiteral("LEFT JOIN SoilList ON %1.SoilTypeID = SoilList.SoilID").arg(K.Header)}));
}

// Salt and bud dissection results: paddock, crop and site, one column per item.
QString SiteCrosstab(const TTestKind &K)
{
    // Unlike TestCrosstab this starts with the client and also carries the IDs of crop and variety
    // and the crop code, and it has no zone or stage columns. It fits kinds whose flags are off;
    // for others the zone and stage would be joined but not shown. VarietyId keeps that spelling
    // as its title.
    return Crosstab(QStringLiteral("Sum(%1.Result)").arg(K.Detail),
                    {QStringLiteral("%1.ClientID").arg(K.Header), QStringLiteral("PaddockList.Farm"),
                     QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.Pdk"),
                     QStringLiteral("%1.PdkID").arg(K.Header), QStringLiteral("CropSeasonNames.CropName AS Crop"),
                     QStringLiteral("CropSeasonNames.CropID"), QStringLiteral("CropSeasonNames.VarietyID AS VarietyId"),
                     QStringLiteral("%1.CropCode").arg(K.Header), QStringLiteral("%1.TheDate AS [Date]").arg(K.Header),
                     QStringLiteral("%1.Site").arg(K.Header), QStringLiteral("%1.[Year]").arg(K.Header)},
                    TestFrom(K), QString(), K.ItemID);
}

// ------------------------------------------------------------------------------------------------------------
// Paddock records

QString Records(const QString &T, const QStringList &Own, const QStringList &Joined, const QString &Where,
                const QString &Order = QString())
{
    // A record listing is made of the common head, the columns of its own kind, then the keys.
    // Paddock and crop are joined before the caller's joins, so these may use either. The caller's
    // columns must not depend on tables missing from Joined, and an empty Order falls back to
    // date, farm and paddock.
    return Select(RecordHead(T) + Own + RecordKeys(T), Joins(T, QStringList{Pdk(T), Crop(T)} + Joined), Where,
                  Order.isEmpty() ? RecordOrder(T) : Order);
}

// Crop monitoring records of the given kinds (0 observations, 1 pests, 2 weeds), the item named from its list.
QString Monitoring(const QString &Kinds, const QString &ItemTitle, bool Observations, bool CroppedOnly)
{
    // ProblemID points into one of two lists: observations are named from CMonItemsMaster, pests
    // and weeds from TargetsList. Observations must therefore agree with Kinds; kind 0 with the
    // flag off would look its items up in the wrong list and show wrong or empty names.
    const QString List =
        Observations ? QStringLiteral("LEFT JOIN CMonItemsMaster ON CMonRecs.ProblemID = CMonItemsMaster.ItemID")
                     : QStringLiteral("LEFT JOIN TargetsList ON CMonRecs.ProblemID = TargetsList.ItemID");
    // The column has to come from the same list as the join just chosen, as the other list isn't
    // part of the statement.
    const QString Item = Observations ? QStringLiteral("CMonItemsMaster.Item") : QStringLiteral("TargetsList.ItemName");
    // Kinds is placed in the IN list as it stands, so it may be one number or several, such as "1,
    // 2". ItemTitle becomes a column title without brackets and so must be a single word. The crop
    // condition is added only when asked; otherwise And returns the kind condition alone.
    return Records(
        QStringLiteral("CMonRecs"),
        {Item + QStringLiteral(" AS ") + ItemTitle, QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]"),
         QStringLiteral("CMonRecs.Reading"), QStringLiteral("CMonRecs.Comment")},
        {List, QStringLiteral("LEFT JOIN GrowthStagesMaster ON CMonRecs.GrowthID = GrowthStagesMaster.GrowthID")},
        And(QStringLiteral("(CMonRecs.CmonType IN (%1))").arg(Kinds),
            CroppedOnly ? Cropped(QStringLiteral("CMonRecs")) : QString()));
}

// Monitoring readings as a crosstab: one column per monitored item.
QString MonitoringShort(const QString &Kinds, bool CroppedOnly, bool Zones)
{
    // These columns decide which readings share a row. CropCode is among them, so readings on the
    // whole paddock and on a crop stay apart even on the same day. No key of the single record is
    // included, so several readings on one paddock, date and crop come together and are summed or
    // the highest is taken, as set below.
    QStringList Rows = {QStringLiteral("ClientBudget.ChildName AS BusinessUnit"),
                        QStringLiteral("CMonRecs.ClientID"),
                        QStringLiteral("PaddockList.Farm"),
                        QStringLiteral("PaddockList.Pdk"),
                        QStringLiteral("CMonRecs.PdkID"),
                        QStringLiteral("CMonRecs.[Year]"),
                        QStringLiteral("CMonRecs.TheDate"),
                        QStringLiteral("CropSeasonNames.CropName"),
                        QStringLiteral("CropSeasonNames.Variety"),
                        QStringLiteral("CMonRecs.CropCode")};
    QStringList joined = {Pdk(QStringLiteral("CMonRecs")), Crop(QStringLiteral("CMonRecs")), BU(QStringLiteral("CMonRecs"))};
    // Observations sum their readings; pests, diseases and weeds report the highest, and name their item's type
    // for a caller's condition.
    const bool observations = Kinds == QLatin1String("0");
    // Nothing from TargetsList is selected; the join is there so that a condition added by a
    // caller can name its columns. It is a left join on the item and removes no readings.
    if (!observations)
        joined << QStringLiteral("LEFT JOIN TargetsList ON CMonRecs.ProblemID = TargetsList.ItemID");
    Rows << QStringLiteral("PaddockList.FarmID") << QStringLiteral("CropSeasonNames.VarietyID");
    // The zone form splits rows much further, since comment, inspection, observation count and
    // pest stage become grouping columns. Two readings with different comments therefore give two
    // rows here and one row in the plain form.
    if (Zones) {
        Rows << QStringLiteral("CMonRecs.ZoneMapID") << QStringLiteral("PdkZones.PdkZoneName")
             << QStringLiteral("PdkZones.PdkZoneID") << QStringLiteral("CMonRecs.PABRID")
             << QStringLiteral("CMonRecs.Comment") << QStringLiteral("CMonRecs.Inspection")
             << QStringLiteral("CMonRecs.ObservationCount") << QStringLiteral("CMonRecs.PestStageID AS PestStage");
        // The record holds the zone's map number, so PdkZones is found by MapID. The left join
        // keeps a reading whose map has no zone, with an empty zone name.
        joined << QStringLiteral("LEFT JOIN PdkZones ON CMonRecs.ZoneMapID = PdkZones.MapID");
    }
    // Readings of 3 and 5 for one item in one row show as 8 for observations and as 5 for pests
    // and weeds. The choice rests on Kinds being exactly "0": a list such as "0, 1" would take the
    // highest reading for the observations too. Column headings are the item numbers.
    return Crosstab(
        observations ? QStringLiteral("Sum(CMonRecs.Reading)") : QStringLiteral("Max(CMonRecs.Reading)"), Rows,
        Joins(QStringLiteral("CMonRecs"), joined),
        And(QStringLiteral("(CMonRecs.CmonType IN (%1))").arg(Kinds),
            CroppedOnly ? Cropped(QStringLiteral("CMonRecs")) : QString()),
        QStringLiteral("CMonRecs.ProblemID"));
}

// The crop rows a record of table T counts for: its own crop's, or, for a record on the whole paddock ("#"), every
// crop of the paddock-season. The crop code test is kept as written for the budget's rewrite.
QString RecordCropRows(const QString &T, const QString &Kind, bool EveryCrop)
{
    // Through a derived table without the crop rows' own plan column, so that a plan condition on PABRID names the
    // record's.
    return Kind + QStringLiteral(" JOIN (SELECT CropStats.PdkID, CropStats.[Year], CropStats.CropCode, CropStats.Area, "
                                 "CropStats.CropID, CropStats.VarietyID, CropStats.BudgetID, CropStats.SoilMoisture "
                                 "FROM CropStats) AS CropStats "
                                 "ON (%1.PdkID = CropStats.PdkID) AND (%1.[Year] = CropStats.[Year]) AND ").arg(T) +
           (EveryCrop ? QStringLiteral("((%1.CropCode = CropStats.CropCode) OR (%1.CropCode = '#'))").arg(T)
                      : QStringLiteral("(%1.CropCode = CropStats.CropCode)").arg(T));
}

// Fertiliser records use the shared crop join under their own table name. With EveryCrop, a record
// coded "#" on a paddock-season holding two crop rows gives two joined rows; without it the record
// meets only a crop row of its own code.
QString FertCropRows(const QString &Kind, bool EveryCrop)
{
    return RecordCropRows(QStringLiteral("FertRecs"), Kind, EveryCrop);
}

// ---- Irrigation records with their volumes in the water source's report unit

// The record's unit scale, or its water source's when the record has none; the water source's report unit scale,
// or its unit's.
const char *const IrriRecordScale = "IIf(Nz(RecordUnit.Scale, 0) > 0, RecordUnit.Scale, SourceUnit.Scale)";
// Used when volumes are turned into the unit a water source reports in. A report unit with scale
// 1000 gives 1000; with no report unit, or a scale of 0, the scale of the source's own unit is
// taken. If that is missing too the result is Null, and a volume divided by it is Null as well.
const char *const IrriReportScale = "IIf(Nz(ReportUnit.Scale, 0) > 0, ReportUnit.Scale, SourceUnit.Scale)";

// The joins for the irrigation listings, in an order the conditions depend on: crop names and
// varieties follow the crop rows they hang on, and the units of the water source follow PumpList.
// Changing the order would put a table into a condition before it is joined.
QStringList IrriJoins(bool ByCrops, bool Valves)
{
    QStringList j = {Pdk(QStringLiteral("IrriRecs"))};
    // By crops the crop comes from the crop rows, with a "#" record spread over each crop of its
    // paddock-season, and a record without a matching crop row drops out through the inner join.
    // By paddocks the crop is only looked up by name, so the record stays a single row provided
    // that lookup has one match.
    if (ByCrops)
        j << RecordCropRows(QStringLiteral("IrriRecs"), QStringLiteral("INNER"), true)
          << QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID")
          << QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID");
    else
        j << Crop(QStringLiteral("IrriRecs"));
    j << QStringLiteral("LEFT JOIN PumpList ON IrriRecs.PumpID = PumpList.PumpID");
    // Valves are joined only where their name is shown, which is the listing by paddocks.
    if (Valves)
        j << QStringLiteral("LEFT JOIN Valves ON IrriRecs.ValveID = Valves.ValveID");
    // Units is joined three times under different names: the unit of the record, that of the water
    // source, and the one the source is reported in. The scale expressions above refer to these
    // aliases, so they can't be used in a statement without these joins.
    j << QStringLiteral("LEFT JOIN Units AS RecordUnit ON IrriRecs.UnitID = RecordUnit.UnitID")
      << QStringLiteral("LEFT JOIN Units AS SourceUnit ON PumpList.UnitID = SourceUnit.UnitID")
      << QStringLiteral("LEFT JOIN Units AS ReportUnit ON PumpList.ReportUnitID = ReportUnit.UnitID");
    return j;
}

// Appends the unit columns and the converted volume under the title given in Volume, so both
// irrigation listings calculate it alike while keeping their own column names. It needs the three
// Units aliases and PumpList from IrriJoins.
QStringList IrriUnitColumns(const QString &Volume)
{
    // The volume is total output times the record's scale over the report scale. With TotOp 2, a
    // record scale of 1000000 and a report scale of 1000, it is 2 * 1000000 / 1000 = 2000. A
    // missing record scale counts as 1. The divisor names the column ReportUnitsScale selected in
    // the same list, which the engine allows.
    const QString record = QLatin1String(IrriRecordScale);
    return {QStringLiteral("RecordUnit.Unit AS Unit"), QStringLiteral("PumpList.UnitID AS WaterSourceUnitID"),
            QStringLiteral("PumpList.ReportUnitID AS WaterSourceReportUnitID"),
            QStringLiteral("IrriRecs.UnitID AS RecordUnitID"), record + QStringLiteral(" AS RecordUnitsScale"),
            QLatin1String(IrriReportScale) + QStringLiteral(" AS ReportUnitsScale"),
            // The divisor is a placeholder the reports replace with their common unit's scale.
            QStringLiteral("Nz(IrriRecs.TotOp, 0) * IIf(Nz(%1, 0) > 0, %1, 1) / [ReportUnitsScale] AS %2")
                .arg(record, Volume)};
}

// One row per irrigation record (by paddocks) or per crop row of the record's paddock-season (by crops).
QString IrriApplications(bool ByCrops)
{
    // The record browser's columns first, in its order, then those the reports add.
    QStringList columns = {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                           QStringLiteral("IrriRecs.[Year] AS Season"), QStringLiteral("IrriRecs.CropCode"),
                           QStringLiteral("IrriRecs.TheDate AS [Date]")};
    // Which tables hold the crop's name depends on the join: CropNames and CropVarieties by crops,
    // CropSeasonNames by paddocks. The titles Crop and Variety are the same in both forms.
    if (ByCrops)
        columns << QStringLiteral("CropNames.CropName AS Crop") << QStringLiteral("CropVarieties.Variety");
    else
        columns << QStringLiteral("CropSeasonNames.CropName AS Crop") << QStringLiteral("CropSeasonNames.Variety");
    // Several source columns appear twice, once under the browser's title and once under their own
    // name, such as AppRate, which is also [Applied mm]. Removing the seeming duplicate would
    // break whichever reader asks for that name.
    columns << QStringLiteral("PumpList.Pump AS [Water Source]") << QStringLiteral("IrriRecs.AppRate AS [Applied mm]")
            << QStringLiteral("IrriRecs.Hours") << QStringLiteral("IrriRecs.JobNo") << QStringLiteral("IrriRecs.Area")
            << QStringLiteral("IrriRecs.Applied") << QStringLiteral("IrriRecs.PABRID") << QStringLiteral("IrriRecs.ClientID")
            << QStringLiteral("IrriRecs.PdkID") << QStringLiteral("PaddockList.FarmID")
            << QStringLiteral("PaddockList.BusinessUnit") << QStringLiteral("PaddockList.Pdk")
            << QStringLiteral("IrriRecs.[Year] AS [Year]") << QStringLiteral("IrriRecs.TheDate")
            << QStringLiteral("PumpList.Pump") << QStringLiteral("IrriRecs.TotCst")
            << QStringLiteral("IrriRecs.AppRate") << QStringLiteral("PaddockList.AArea");
    if (ByCrops) {
        // The treated area is the smaller of the crop's area and the record's, with Null as 0:
        // crop 40 and record 60 give 40, crop 70 and record 60 give 60, and a crop without an area
        // gives 0. It keeps a whole-paddock record from counting more area on a crop than the crop
        // has.
        const QString treated = QStringLiteral(
            "IIf(Nz(CropStats.Area, 0) < Nz(IrriRecs.Area, 0), Nz(CropStats.Area, 0), Nz(IrriRecs.Area, 0))");
        // Qty is the record's whole output, repeated for each crop row the record meets, and it
        // isn't scaled by AreaTreated. A sum over rows of one "#" record therefore counts its
        // output once for each crop.
        columns << QStringLiteral("CropNames.CropName") << QStringLiteral("CropStats.VarietyID AS VarietyId")
                << treated + QStringLiteral(" AS AreaTreated") << QStringLiteral("CropStats.Area AS CroppedArea")
                << QStringLiteral("IrriRecs.TotOp AS Qty");
        columns << IrriUnitColumns(QStringLiteral("QtyInReportUnits"));
    } else {
        // By paddocks the valve is listed and the output, rate and cost get the titles the reports
        // use. The converted volume is WaterVolumeInReportUnits here and QtyInReportUnits by
        // crops, so a reader must know which form it has.
        columns << QStringLiteral("CropSeasonNames.VarietyID AS VarietyId") << QStringLiteral("IrriRecs.ValveID")
                << QStringLiteral("Valves.Valve") << QStringLiteral("IrriRecs.TotOp AS [Water Volume]")
                << QStringLiteral("IrriRecs.AppRate AS RainEquiv") << QStringLiteral("IrriRecs.TotCst AS Cost");
        columns << IrriUnitColumns(QStringLiteral("WaterVolumeInReportUnits"));
    }
    // The valve join is switched on exactly when the crop rows aren't used, in step with the
    // columns chosen above. The statement has no condition of its own.
    return Select(columns, Joins(QStringLiteral("IrriRecs"), IrriJoins(ByCrops, !ByCrops)), QString(),
                  QStringLiteral("IrriRecs.TheDate, PaddockList.Farm, PaddockList.Pdk"));
}

// The irrigation of each crop row and water source in mm, with what the crop's effective rainfall is worked out
// from: its soil moisture, the paddock's gauge and the crop's monthly shares of rain.
QString IrriRainEquivalent()
{
    // Everything that isn't summed has to be in this list, since the statement is grouped. That
    // includes the crop's figures for soil moisture, runoff loss and end month, which have one
    // value for a crop row and so don't split the groups. The paddock, season and crop columns
    // appear under two names for different readers.
    QStringList groups = {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                          QStringLiteral("IrriRecs.[Year] AS Season"), QStringLiteral("CropNames.CropName AS Crop"),
                          QStringLiteral("CropVarieties.Variety"), QStringLiteral("CropStats.CropCode"),
                          QStringLiteral("IrriRecs.ClientID"), QStringLiteral("IrriRecs.PdkID"),
                          QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.BusinessUnit"),
                          QStringLiteral("PaddockList.Pdk"), QStringLiteral("IrriRecs.[Year] AS [Year]"),
                          QStringLiteral("CropNames.CropName"), QStringLiteral("CropStats.SoilMoisture"),
                          QStringLiteral("CropNames.CropEndMonth"), QStringLiteral("CropNames.PotentialYieldGS"),
                          QStringLiteral("CropNames.LossToRunoff"), QStringLiteral("PaddockList.GaugeId"),
                          QStringLiteral("PumpList.Pump"), QStringLiteral("PumpList.UnitID AS WaterSourceUnitID"),
                          QStringLiteral("PumpList.ReportUnitID AS WaterSourceReportUnitID"),
                          QStringLiteral("CropStats.VarietyID AS VarietyId"), QStringLiteral("IrriRecs.PABRID")};
    // Twelve monthly columns, with the number padded to two digits by a zero: m = 1 gives
    // PercRain01 and m = 12 gives PercRain12. Without the fill character the first nine would hold
    // a blank and name no column.
    for (int m = 1; m <= 12; ++m)
        groups << QStringLiteral("CropNames.PercRain%1").arg(m, 2, 10, QLatin1Char('0'));
    // Rates, output and hours of a crop row's irrigation are added up for each water source,
    // because PumpList.Pump is a group. The sum of the rates is given under two titles. Records on
    // the whole paddock count towards each crop of the paddock-season, as the crop rows are joined
    // with that option on.
    return Grouped(groups,
                   {QStringLiteral("Sum(IrriRecs.AppRate) AS [Total Rain Equivalent]"),
                    QStringLiteral("Sum(IrriRecs.TotOp) AS [Total Output]"),
                    QStringLiteral("Sum(IrriRecs.Hours) AS [Total Hours]"),
                    QStringLiteral("Sum(IrriRecs.AppRate) AS SumOfAppRate")},
                   Joins(QStringLiteral("IrriRecs"),
                         {Pdk(QStringLiteral("IrriRecs")),
                          RecordCropRows(QStringLiteral("IrriRecs"), QStringLiteral("INNER"), true),
                          QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                          QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                          QStringLiteral("LEFT JOIN PumpList ON IrriRecs.PumpID = PumpList.PumpID")}),
                   QString(), QStringLiteral("PaddockList.Farm, PaddockList.Pdk, IrriRecs.[Year], CropStats.CropCode"));
}

// The application unit's scale over the purchase unit's (1 when either is missing).
const char *const FertScale = "IIf((Nz(Units_1.Scale, 0) = 0) OR (Nz(Units.Scale, 0) = 0), 1, Units_1.Scale / Units.Scale)";
// The treated area of a crop row: the smaller of the cropped area and the record's.
const char *const FertTreated =
    "IIf(Nz(CropStats.Area, 0) < Nz(FertRecs.Area, 0), Nz(CropStats.Area, 0), Nz(FertRecs.Area, 0))";

// The joins of the fertiliser listings. The item comes early because both unit joins hang on it,
// Units_1 for the unit of application and Units for the unit of purchase. The scale expression
// above relies on exactly these two names.
QStringList FertJoins(bool ByCrops, bool Nutrients)
{
    // By crops the crop rows are an inner join that also spreads "#" records, so a record without
    // a crop row is dropped. By paddocks it is a left join on the record's own code, so a "#"
    // record stays and simply has no crop unless a crop row bears that code.
    QStringList j = {Pdk(QStringLiteral("FertRecs")), Con(QStringLiteral("FertRecs")),
                     FertCropRows(ByCrops ? QStringLiteral("INNER") : QStringLiteral("LEFT"), ByCrops),
                     QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                     QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                     QStringLiteral("LEFT JOIN Units AS Units_1 ON Consumables.ApplUnits = Units_1.UnitID"),
                     QStringLiteral("LEFT JOIN Units ON Consumables.PurchUnits = Units.UnitID")};
    // FertNutrList holds a row per nutrient, so this join multiplies the records: an item with
    // three nutrients gives three rows. It is therefore left out of the plain listings, where it
    // would repeat quantities and costs, and used where a crosstab folds the rows together.
    if (Nutrients)
        j << QStringLiteral("LEFT JOIN FertNutrList ON FertRecs.ConID = FertNutrList.ConID");
    return j;
}

// The fertiliser applications of the report listings, one row per record (by paddocks) or per crop row of the
// record's paddock-season (by crops), with the quantity in purchase units and the cost per area unit.
QString FertApplications(bool ByCrops)
{
    // Both texts are built from the constants above and pasted in wherever they are needed. An
    // application unit of scale 1000 against a purchase unit of scale 1000000 makes the scale
    // 0.001; a crop of 40 under a record of 60 makes the treated area 40.
    const QString scale = QLatin1String(FertScale), treated = QLatin1String(FertTreated);
    // The record browser's columns first, in its order, then those the reports add.
    QStringList columns = {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                           QStringLiteral("FertRecs.[Year] AS Season"), QStringLiteral("FertRecs.CropCode"),
                           QStringLiteral("FertRecs.TheDate AS [Date]"), QStringLiteral("CropNames.CropName AS Crop"),
                           QStringLiteral("CropVarieties.Variety"), QStringLiteral("Consumables.Consumable AS Fertiliser"),
                           QStringLiteral("FertRecs.Rate"), QStringLiteral("FertRecs.Cost"),
                           QStringLiteral("FertRecs.TotCst AS [Total Cost]"), QStringLiteral("FertRecs.JobNo"),
                           QStringLiteral("FertRecs.Area"), QStringLiteral("FertRecs.Applied"),
                           QStringLiteral("FertRecs.PABRID"), QStringLiteral("FertRecs.PdkID"),
                           QStringLiteral("PaddockList.FarmID"), QStringLiteral("FertRecs.ClientID"),
                           QStringLiteral("PaddockList.BusinessUnit"), QStringLiteral("PaddockList.Pdk"),
                           QStringLiteral("FertRecs.[Year] AS [Year]"), QStringLiteral("FertRecs.TheDate"),
                           QStringLiteral("Consumables.Consumable"), QStringLiteral("CropNames.CropName"),
                           QStringLiteral("Units.Unit"), QStringLiteral("PaddockList.AArea"),
                           QStringLiteral("FertRecs.TotCst"), QStringLiteral("CropStats.VarietyID AS VarietyId"),
                           QStringLiteral("FertRecs.ConID")};
    // Rate and price are in different units, so both figures are multiplied by the scale. With
    // rate 100, price 500, area 50 and scale 0.001, CostPerHa is 100 * 500 * 0.001 = 50 and Qty is
    // 100 * 50 * 0.001 = 5 purchase units. A missing rate, price or area counts as 0.
    if (!ByCrops) {
        columns << QStringLiteral("Nz(FertRecs.Rate, 0) * Nz(FertRecs.Cost, 0) * ") + scale + QStringLiteral(" AS CostPerHa")
                << QStringLiteral("Nz(FertRecs.Rate, 0) * Nz(FertRecs.Area, 0) * ") + scale + QStringLiteral(" AS Qty");
    } else {
        // The crop bears the part of the record's cost that its treated area has in the record's
        // area: a cost of 3000 on 60 with 40 treated gives 2000. A record without an area gives 0,
        // which also avoids dividing by zero.
        const QString cost = QStringLiteral("IIf(Nz(FertRecs.Area, 0) > 0, Nz(FertRecs.TotCst, 0) * ") + treated +
                             QStringLiteral(" / FertRecs.Area, 0)");
        // Quantity uses the treated area where the paddock form uses the record's whole area, so a
        // "#" record on several crops is split among them. SharedCosts shows '*' when the record
        // carries a year percentage other than 100, and a missing percentage counts as 100.
        // CostPerHa doesn't depend on the area and is the same expression as by paddocks.
        columns << treated + QStringLiteral(" AS AreaTreated") << QStringLiteral("CropStats.Area AS CroppedArea")
                << QStringLiteral("IIf(Nz(FertRecs.YrPercent, 100) = 100, ' ', '*') AS SharedCosts")
                << QStringLiteral("Nz(FertRecs.Rate, 0) * ") + treated + QStringLiteral(" * ") + scale + QStringLiteral(" AS Qty")
                << cost + QStringLiteral(" AS TotalCost")
                << QStringLiteral("Nz(FertRecs.Rate, 0) * Nz(FertRecs.Cost, 0) * ") + scale + QStringLiteral(" AS CostPerHa")
                << QStringLiteral("FertRecs.YrPercent");
    }
    // The nutrient join stays off here, so a record gives one row by paddocks as long as it
    // matches a single crop row. The order is by date, then farm and paddock.
    return Select(columns, Joins(QStringLiteral("FertRecs"), FertJoins(ByCrops, false)), QString(),
                  QStringLiteral("FertRecs.TheDate, PaddockList.Farm, PaddockList.Pdk"));
}

// Fertiliser records as nutrients: one row per record (by paddocks, spread over the paddock's arable area) or per
// crop row (by crops, spread over the cropped area), one column per nutrient headed by its ID. A fertiliser without
// nutrient percentages still gives its row. Special blends are the consumables of a fertiliser type above 0.
QString FertNutrients(bool ByCrops, bool SpecialBlends)
{
    // The scale is needed for the quantity column and the treated area for the spread over a crop;
    // they are the same expressions as in FertApplications, so the two listings agree.
    const QString scale = QLatin1String(FertScale), treated = QLatin1String(FertTreated);
    // The amount is the nutrient's percentage of the product, spread over the whole reference
    // area. By crops, 46 percent of a rate of 100 with 40 treated out of 50 cropped gives 46 * 100
    // * 40 / 50 * 0.01 = 36.8. By paddocks, a record of 60 on 120 arable gives 46 * 100 * 0.5 *
    // 0.01 = 23. A reference area of 0 or Null gives 0.
    const QString amount =
        ByCrops ? QStringLiteral("Sum(IIf(Nz(CropStats.Area, 0) > 0, FertNutrList.[Percent] * FertRecs.Rate * ") +
                      treated + QStringLiteral(" / CropStats.Area * 0.01, 0))")
                : QStringLiteral("Sum(IIf(Nz(PaddockList.AArea, 0) > 0, FertNutrList.[Percent] * FertRecs.Rate * "
                                 "(FertRecs.Area / PaddockList.AArea) * 0.01, 0))");
    // AutoRecID at the end keeps two otherwise equal records in rows of their own; without it
    // their nutrients would be added together. The quantity here uses the record's full area in
    // both forms, while AreaTreated is added by crops alone.
    QStringList rows = {QStringLiteral("PaddockList.BusinessUnit"), QStringLiteral("PaddockList.Farm"),
                        QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.Pdk"),
                        QStringLiteral("FertRecs.PdkID"), QStringLiteral("FertRecs.[Year] AS [Year]"),
                        QStringLiteral("FertRecs.TheDate"), QStringLiteral("Consumables.Consumable AS Fertiliser"),
                        QStringLiteral("CropNames.CropName"), QStringLiteral("CropVarieties.Variety"),
                        QStringLiteral("FertRecs.Area"), QStringLiteral("PaddockList.AArea"),
                        QStringLiteral("CropStats.Area AS CroppedArea"), QStringLiteral("FertRecs.Rate"),
                        QStringLiteral("FertRecs.Cost"),
                        QStringLiteral("IIf(Nz(FertRecs.Area, 0) > 0, Nz(FertRecs.TotCst, 0) / FertRecs.Area, 0) AS CostPerHa"),
                        QStringLiteral("Nz(FertRecs.Rate, 0) * Nz(FertRecs.Area, 0) * ") + scale + QStringLiteral(" AS Qty"),
                        QStringLiteral("Units.Unit"), QStringLiteral("FertRecs.TotCst"),
                        QStringLiteral("CropStats.VarietyID"), QStringLiteral("FertRecs.PABRID"),
                        QStringLiteral("FertRecs.ClientID"), QStringLiteral("FertRecs.AutoRecID")};
    if (ByCrops)
        rows << treated + QStringLiteral(" AS AreaTreated");
    // NutrientID heads the columns. An item without nutrient rows has a Null there because of the
    // left join, so its row remains and its amount falls under the heading for Null. With
    // SpecialBlends the condition also leaves out items whose fertiliser type is missing, as Nz
    // makes them 0.
    return Crosstab(amount, rows, Joins(QStringLiteral("FertRecs"), FertJoins(ByCrops, true)),
                    SpecialBlends ? QStringLiteral("(Nz(Consumables.FertType, 0) > 0)") : QString(),
                    QStringLiteral("FertNutrList.NutrientID"));
}

// Staff costs of machinery or manual jobs, one column per staff member.
QString StaffCosts(const QString &T)
{
    // Works for MachRecs and ManuRecs, which share the columns used here. A job is tied to its
    // labour rows by WorkRecsKey through an inner join, so a job without staff doesn't appear.
    // Columns are headed by staff name, so two people with the same name would share one. The
    // condition on PABRID = 0 restricts the listing to such records before grouping.
    return Crosstab(QStringLiteral("Sum(LabrRecs.TotalCost)"),
                    {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                     QStringLiteral("%1.[Year] AS Season").arg(T), QStringLiteral("%1.TheDate AS [Date]").arg(T),
                     QStringLiteral("WorkList.Method"), QStringLiteral("%1.Area").arg(T),
                     QStringLiteral("%1.TotCst AS [Total Cost]").arg(T), QStringLiteral("%1.JobNo").arg(T),
                     QStringLiteral("%1.ClientID").arg(T), QStringLiteral("%1.PdkID").arg(T)},
                    Joins(T, {Pdk(T), QStringLiteral("LEFT JOIN WorkList ON %1.MethodID = WorkList.MethodID").arg(T),
                              QStringLiteral("INNER JOIN LabrRecs ON %1.WorkRecsKey = LabrRecs.WorkRecsKey").arg(T),
                              QStringLiteral("INNER JOIN LabrListUnique ON LabrRecs.LabrID = LabrListUnique.LabrID")}),
                    QStringLiteral("%1.PABRID = 0").arg(T), QStringLiteral("LabrListUnique.LabrName"));
}

// Harvest records with their monitoring values, one column per monitoring item.
QString HarvestMonitoring(bool WithoutValues)
{
    // Values of one item within a row are averaged, so 10 and 12 show as 11. The option decides
    // the last join: with LEFT a harvest record without monitoring values keeps its row, with
    // INNER it disappears. JobNo and the other row columns keep harvests apart, but two records
    // that agree in each of them share a row.
    return Crosstab(QStringLiteral("Avg(HarvRecsMon.MonItemValue)"),
                    {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                     QStringLiteral("HarvRecs.[Year] AS Season"), QStringLiteral("HarvRecs.TheDate AS [Date]"),
                     QStringLiteral("CropNames.CropName AS Crop"), QStringLiteral("CropVarieties.Variety"),
                     QStringLiteral("HarvRecs.Area"), QStringLiteral("HarvRecs.TotUnits AS [Total Units]"),
                     QStringLiteral("HarvRecs.UnitPrice AS [Unit Price]"), QStringLiteral("HarvRecs.JobNo"),
                     QStringLiteral("HarvRecs.CropCode"), QStringLiteral("HarvRecs.ClientID"),
                     QStringLiteral("HarvRecs.PdkID")},
                    Joins(QStringLiteral("HarvRecs"),
                          {Pdk(QStringLiteral("HarvRecs")),
                           QStringLiteral("LEFT JOIN CropNames ON HarvRecs.CropID = CropNames.CropID"),
                           QStringLiteral("LEFT JOIN CropVarieties ON HarvRecs.VarietyID = CropVarieties.VarietyID"),
                           QStringLiteral("%1 JOIN HarvRecsMon ON HarvRecs.HarvRecsKey = HarvRecsMon.HarvRecsKey")
                               .arg(WithoutValues ? QStringLiteral("LEFT") : QStringLiteral("INNER"))}),
                    QString(), QStringLiteral("HarvRecsMon.HarvMonID"));
}

// Harvest deliveries of the harvest reports: one row per delivery, the summed value of each monitoring item a
// column of its own (named by the item's ID). Deliveries without monitoring values are kept, so that quantities
// total in full. One top-level FROM and one ORDER BY, so that columns can be added before them.
QString DeliveryMonitoring()
{
    // AutoRecID among the rows keeps each delivery separate, so TotUnits isn't merged when two
    // loads look alike. Paddocks and monitoring values are matched on the client as well as on
    // their key, unlike in HarvestMonitoring. After the joins the finished crosstab is edited: "
    // PIVOT " is replaced by an ORDER BY followed by PIVOT, since the order must stand before it.
    // The replacement hits each occurrence, so that word between blanks must appear only once in
    // the text.
    return Crosstab(QStringLiteral("Sum(HarvRecsMon.MonItemValue)"),
                    {QStringLiteral("HarvRecs.ClientID"), QStringLiteral("ClientBudget.ChildName AS BusinessUnit"),
                     QStringLiteral("HarvRecs.[Year]"), QStringLiteral("PaddockList.Farm"),
                     QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.Pdk"),
                     QStringLiteral("HarvRecs.PdkID"), QStringLiteral("HarvRecs.Receipt"),
                     QStringLiteral("HarDsLstAll.Destination"), QStringLiteral("HarvRecs.TheDate"),
                     QStringLiteral("CropNames.CropName AS Crop"), QStringLiteral("CropVarieties.Variety"),
                     QStringLiteral("HarvRecs.Class"), QStringLiteral("HarvRecs.AutoRecID"),
                     QStringLiteral("Units.Unit AS Units"), QStringLiteral("HarvRecs.TotUnits"),
                     QStringLiteral("HarvRecs.UnitPrice AS Price")},
                    Joins(QStringLiteral("HarvRecs"),
                          {QStringLiteral("INNER JOIN PaddockList ON (HarvRecs.ClientID = PaddockList.ClientID) AND "
                                          "(HarvRecs.PdkID = PaddockList.PdkID)"),
                           QStringLiteral("LEFT JOIN HarvRecsMon ON (HarvRecs.ClientID = HarvRecsMon.ClientID) AND "
                                          "(HarvRecs.HarvRecsKey = HarvRecsMon.HarvRecsKey)"),
                           QStringLiteral("LEFT JOIN CropNames ON HarvRecs.CropID = CropNames.CropID"),
                           QStringLiteral("LEFT JOIN CropVarieties ON HarvRecs.VarietyID = CropVarieties.VarietyID"),
                           QStringLiteral("LEFT JOIN HarDsLstAll ON HarvRecs.HarvDestID = HarDsLstAll.HarvDestID"),
                           QStringLiteral("LEFT JOIN Units ON CropNames.HarvestUnit = Units.UnitID"),
                           BU(QStringLiteral("HarvRecs"))}),
                    QString(), QStringLiteral("HarvRecsMon.HarvMonID"))
        .replace(QStringLiteral(" PIVOT "), QStringLiteral(" ORDER BY CropNames.CropName, CropVarieties.Variety, "
                                                           "HarvRecs.TheDate PIVOT "));
}

// Labour of the machinery and manual jobs, one row per staff member or contractor of a job.
QString WhoDidWhat(bool Projects)
{
    // Without projects the saved query WhoDidWhat is read as it is, sorted by name and then date,
    // and no further joins can repeat its rows.
    if (!Projects)
        return QStringLiteral("SELECT WhoDidWhat.* FROM WhoDidWhat ORDER BY WhoDidWhat.LabrName, WhoDidWhat.TheDate");
    // Jobs are tied to projects by client and job number, both left joins, so work outside a
    // project stays in. Its label starts with two blanks, which places it ahead of names beginning
    // with a letter when sorted as text. A job linked to two projects gives its rows once for
    // each. A project "Dam" with code "P1" reads "Dam - P1".
    return QStringLiteral(
        "SELECT WhoDidWhat.*, Projects.ProjectName, IIf(Projects.ProjectID IS NULL, '  Non-Project Work', "
        "Projects.ProjectName & ' - ' & Projects.Code) AS Project FROM (WhoDidWhat LEFT JOIN ProjectJobs ON "
        "(WhoDidWhat.ClientID = ProjectJobs.ClientID) AND (WhoDidWhat.JobNo = ProjectJobs.JobNo)) LEFT JOIN Projects "
        "ON ProjectJobs.ProjectID = Projects.ProjectID ORDER BY Projects.ProjectName, WhoDidWhat.LabrName, "
        "WhoDidWhat.TheDate");
}

// Harvest deliveries: the harvest records with destination and receipt.
QStringList DeliveryColumns()
{
    // Shared by the two delivery listings, which differ only in their order. The columns need the
    // tables that HarvestFrom joins, so the two functions belong together; a new column from
    // another table needs its join there.
    return {QStringLiteral("HarvRecs.TheDate AS [Date]"),
            QStringLiteral("HarvRecs.TheTime AS [Time]"),
            QStringLiteral("PaddockList.Farm"),
            QStringLiteral("PaddockList.Pdk AS Paddock"),
            QStringLiteral("HarvRecs.[Year] AS Season"),
            QStringLiteral("CropNames.CropName AS Crop"),
            QStringLiteral("CropVarieties.Variety"),
            QStringLiteral("HarDsLst.Destination"),
            QStringLiteral("HarvRecs.Receipt"),
            QStringLiteral("HarvRecs.Class"),
            QStringLiteral("HarvRecs.TotUnits AS [Total Units]"),
            QStringLiteral("HarvRecs.UnitPrice AS [Unit Price]"),
            QStringLiteral("HarvRecs.JobNo"),
            QStringLiteral("HarvRecs.CropCode"),
            QStringLiteral("HarvRecs.ClientID"),
            QStringLiteral("HarvRecs.PdkID"),
            QStringLiteral("PaddockList.FarmID"),
            QStringLiteral("HarvRecs.HarvDestID")};
}

// The tables behind the harvest listings. Crop and variety are found by the IDs stored on the
// harvest record itself, not through the paddock's season and crop code as in Crop. Apart from the
// paddock these are left joins, so a harvest without a variety or destination is still listed.
QString HarvestFrom()
{
    return Joins(QStringLiteral("HarvRecs"),
                 {Pdk(QStringLiteral("HarvRecs")),
                  QStringLiteral("LEFT JOIN CropNames ON HarvRecs.CropID = CropNames.CropID"),
                  QStringLiteral("LEFT JOIN CropVarieties ON HarvRecs.VarietyID = CropVarieties.VarietyID"),
                  QStringLiteral("LEFT JOIN HarDsLst ON HarvRecs.HarvDestID = HarDsLst.HarvDestID")});
}

// Chemical records with the spray conditions of their job.
QStringList WeatherColumns()
{
    // Columns of ChemRecsWeather with readable titles, for use in the middle of a longer list. The
    // statement that takes them has to join that table; ChemConditionsMulti does so by the spray's
    // ID.
    return {QStringLiteral("ChemRecsWeather.StartTime AS [Start Time]"),
            QStringLiteral("ChemRecsWeather.StopTime AS [Stop Time]"),
            QStringLiteral("ChemRecsWeather.Temp AS Temperature"),
            QStringLiteral("ChemRecsWeather.Humidity"),
            QStringLiteral("ChemRecsWeather.WindDir AS [Wind Direction]"),
            QStringLiteral("ChemRecsWeather.WindStr AS [Wind Strength]"),
            QStringLiteral("ChemRecsWeather.CloudCoverPC AS [Cloud Cover %]"),
            QStringLiteral("ChemRecsWeather.DeltaT AS [Delta T]")};
}

// The crop rows of a chemical application's paddock-season, joined (Kind "LEFT" or "INNER") through a derived table
// without the crop rows' own plan column, so that a plan condition on PABRID names the application's.
QString ChemCropRows(const QString &Kind)
{
    // A narrower join than RecordCropRows: the crop code must match, with no special case for "#".
    // With INNER, a whole-paddock application has no crop row to match unless one carries the same
    // code, and drops out; with LEFT it stays with empty crop columns.
    return Kind + QStringLiteral(" JOIN (SELECT CropStats.PdkID, CropStats.[Year], CropStats.CropCode, CropStats.Area, "
                                 "CropStats.CropID, CropStats.VarietyID, CropStats.BudgetID FROM CropStats) AS CropStats ON "
                                 "(ChemRecs.PdkID = CropStats.PdkID) AND (ChemRecs.[Year] = CropStats.[Year]) AND "
                                 "(ChemRecs.CropCode = CropStats.CropCode)");
}

// One row per chemical application with the spray settings of its job, for the spraying conditions listings (the
// weather readings are read per spray); on cropped areas the crop rows of the paddock-season, the treated area
// capped at the crop's area and the cost scaled to it.
QString ChemConditions(bool CroppedOnly)
{
    // The smaller of the crop's area and the application's, with Null as 0, so a crop without an
    // area counts as untreated. It is used for the two columns that the cropped form adds.
    const QString Treated = QStringLiteral("IIf(Nz(CropStats.Area, 0) < Nz(ChemRecs.Area, 0), Nz(CropStats.Area, 0), "
                                           "Nz(ChemRecs.Area, 0))");
    // A batch number typed on the application wins over that of the linked batch, through Nz with
    // two arguments. The product appears both as Chemical and as Consumable, since readers ask for
    // either name. CostPerHa divides the whole cost by the application's area and is 0 when there
    // is none: 900 on 60 gives 15.
    QStringList Columns = {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk"),
                           QStringLiteral("ChemRecs.[Year] AS [Year]"), QStringLiteral("ChemRecs.Area"),
                           QStringLiteral("ChemRecs.TheDate"), QStringLiteral("CropNames.CropName"),
                           QStringLiteral("CropVarieties.Variety"), QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]"),
                           QStringLiteral("Consumables.Consumable AS Chemical"), QStringLiteral("Consumables.Consumable"),
                           QStringLiteral("Nz(ChemRecs.BatchNo, ChemRecsBatch.BatchNo) AS BatchNo"),
                           QStringLiteral("ChemRecs.Rate"), QStringLiteral("ChemRecsSpray.Vigour"),
                           QStringLiteral("ChemRecsSpray.WaterRate"), QStringLiteral("ChemRecsSpray.GroundSpd"),
                           QStringLiteral("SprayNozzles.Nozzle"), QStringLiteral("ChemRecsSpray.Pressure"),
                           QStringLiteral("ChemRecsSpray.TankVolume"), QStringLiteral("ChemRecsSpray.BandPc"),
                           QStringLiteral("ChemRecsSpray.ConfigPc"), QStringLiteral("ChemRecs.Cost"),
                           QStringLiteral("IIf(Nz(ChemRecs.Area, 0) > 0, Nz(ChemRecs.TotCst, 0) / ChemRecs.Area, 0) AS CostPerHa"),
                           QStringLiteral("Consumables.ChemType"), QStringLiteral("PaddockList.AArea"),
                           QStringLiteral("ChemRecs.SprayID"), QStringLiteral("ChemRecs.JobNo"),
                           QStringLiteral("ChemRecs.ClientID"), QStringLiteral("ChemRecs.PdkID"),
                           QStringLiteral("PaddockList.FarmID"), QStringLiteral("ChemRecs.CropCode"),
                           QStringLiteral("ChemRecs.PABRID")};
    // The cropped form adds the treated area and the cost scaled to it: a cost of 900 on 60 with
    // 40 of the crop treated gives 600. Without an application area the cost is 0.
    if (CroppedOnly)
        Columns << Treated + QStringLiteral(" AS AreaTreated")
                << QStringLiteral("IIf(Nz(ChemRecs.Area, 0) > 0, Nz(ChemRecs.TotCst, 0) * ") + Treated +
                       QStringLiteral(" / ChemRecs.Area, 0) AS TotalCost");
    // Growth stage and nozzle hang on the spray job, so ChemRecsSpray is joined before them, and
    // crop names after the crop rows. The option switches the crop join between INNER and LEFT;
    // the columns above it count on the crop rows being there in both cases.
    return Select(Columns,
                  Joins(QStringLiteral("ChemRecs"),
                        {Pdk(QStringLiteral("ChemRecs")), Con(QStringLiteral("ChemRecs")),
                         QStringLiteral("LEFT JOIN ChemRecsSpray ON ChemRecs.SprayID = ChemRecsSpray.SprayID"),
                         QStringLiteral("LEFT JOIN GrowthStagesMaster ON ChemRecsSpray.GrowthID = GrowthStagesMaster.GrowthID"),
                         QStringLiteral("LEFT JOIN SprayNozzles ON ChemRecsSpray.NozzleID = SprayNozzles.NozzleID"),
                         QStringLiteral("LEFT JOIN ChemRecsBatch ON (ChemRecs.ClientID = ChemRecsBatch.ClientID) AND "
                                        "(ChemRecs.BatchID = ChemRecsBatch.BatchID)"),
                         ChemCropRows(CroppedOnly ? QStringLiteral("INNER") : QStringLiteral("LEFT")),
                         QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                         QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID")}),
                  QString(), RecordOrder(QStringLiteral("ChemRecs")));
}

// One row per application and target, through an inner join on ChemRecsTgt. An application without
// a target isn't listed, and one with three targets gives three rows that each repeat its rate and
// area, so areas mustn't be summed over this listing without regard to that.
QString ChemTargets(bool CroppedOnly)
{
    // The common record head already gives Paddock, Season, Date and Crop; the same source columns
    // follow again under their own names. The target's name comes from TargetsList by a left join,
    // so a target missing from that list still shows its result.
    return Records(QStringLiteral("ChemRecs"),
                   {QStringLiteral("Consumables.Consumable AS Chemical"),
                    QStringLiteral("TargetsList.ItemName AS Target"), QStringLiteral("ChemRecs.Rate"),
                    QStringLiteral("ChemRecs.Area"), QStringLiteral("ChemRecsTgt.Result"),
                    // The names the chemical target reports group, sort and filter by.
                    QStringLiteral("PaddockList.Pdk"), QStringLiteral("ChemRecs.[Year] AS [Year]"),
                    QStringLiteral("ChemRecs.TheDate"), QStringLiteral("CropSeasonNames.CropName"),
                    QStringLiteral("Consumables.Consumable")},
                   {Con(QStringLiteral("ChemRecs")),
                    QStringLiteral("INNER JOIN ChemRecsTgt ON ChemRecs.ChemRecsKey = ChemRecsTgt.ChemRecsKey"),
                    QStringLiteral("LEFT JOIN TargetsList ON ChemRecsTgt.TargetID = TargetsList.ItemID")},
                   CroppedOnly ? Cropped(QStringLiteral("ChemRecs")) : QString());
}

// The chemical applications of the report listings: one row per application record with its spray job, product,
// paddock, the crop of its paddock-season and the two units. Qty is the quantity in purchase units: the band and
// configuration fractions (100 % when not above 0) times rate, area and the units' scale ratio.
QString ChemRecsRpt()
{
    // A percentage above 0 becomes a fraction and anything else counts as the full width: 50 gives
    // 0.5, while 0 and Null give 1. This keeps applications with no band entered from getting a
    // quantity of nought.
    const QString Band = QStringLiteral("IIf(Nz(ChemRecsSpray.BandPc, 0) > 0, ChemRecsSpray.BandPc * 0.01, 1)");
    // The same rule for the configuration percentage. The two fractions are multiplied, so 50 and
    // 80 together leave 0.4 of the full quantity.
    const QString Config = QStringLiteral("IIf(Nz(ChemRecsSpray.ConfigPc, 0) > 0, ChemRecsSpray.ConfigPc * 0.01, 1)");
    // Turns a quantity in application units into purchase units. If either unit is missing or has
    // a scale of 0 the factor is 1, so the quantity is left as it is and nothing is divided by
    // zero.
    const QString Scale = QStringLiteral("IIf((Nz(Units_1.Scale, 0) = 0) OR (Nz(Units.Scale, 0) = 0), 1, "
                                         "Units_1.Scale / Units.Scale)");
    // With BandPc 50, no ConfigPc, a rate of 2, an area of 40 and a unit factor of 1, Qty is 0.5 *
    // 1 * 2 * 40 * 1 = 40. The crop rows are a left join here, so whole-paddock applications are
    // listed too. The names Units and Units_1 must stay as they are, because the scale expression
    // refers to them.
    return Select({QStringLiteral("PaddockList.BusinessUnit"), QStringLiteral("PaddockList.Farm"),
                   QStringLiteral("PaddockList.Pdk"), QStringLiteral("ChemRecs.[Year] AS [Year]"),
                   QStringLiteral("ChemRecs.TheDate"),
                   QStringLiteral("CropNames.CropName"), QStringLiteral("CropVarieties.Variety"),
                   QStringLiteral("Consumables.Consumable AS Chemical"), QStringLiteral("ChemRecs.BatchNo"),
                   QStringLiteral("Consumables.ChemType"), QStringLiteral("Units.Unit"),
                   QStringLiteral("Units_1.Unit AS ApplUnit"), QStringLiteral("PaddockList.AArea"),
                   QStringLiteral("ChemRecs.Rate"), QStringLiteral("ChemRecs.Cost"), QStringLiteral("ChemRecs.Area"),
                   QStringLiteral("ChemRecs.TotCst"),
                   QStringLiteral("IIf(Nz(ChemRecs.Area, 0) > 0, Nz(ChemRecs.TotCst, 0) / ChemRecs.Area, 0) AS CostPerHa"),
                   Band + QStringLiteral(" * ") + Config +
                       QStringLiteral(" * Nz(ChemRecs.Rate, 0) * Nz(ChemRecs.Area, 0) * ") + Scale + QStringLiteral(" AS Qty"),
                   QStringLiteral("GrowthStagesMaster.Stage AS GrowthStage"), QStringLiteral("WorkList.Method AS Sprayer"),
                   QStringLiteral("ChemRecs.JobNo"), QStringLiteral("ChemRecs.ClientID"), QStringLiteral("ChemRecs.PdkID"),
                   QStringLiteral("PaddockList.FarmID"), QStringLiteral("ChemRecs.CropCode"),
                   QStringLiteral("ChemRecs.PABRID"), QStringLiteral("ChemRecs.SprayID"), QStringLiteral("ChemRecs.ConID")},
                  Joins(QStringLiteral("ChemRecs"),
                        {Pdk(QStringLiteral("ChemRecs")), Con(QStringLiteral("ChemRecs")),
                         QStringLiteral("LEFT JOIN ChemRecsSpray ON ChemRecs.SprayID = ChemRecsSpray.SprayID"),
                         QStringLiteral("LEFT JOIN GrowthStagesMaster ON ChemRecsSpray.GrowthID = GrowthStagesMaster.GrowthID"),
                         QStringLiteral("LEFT JOIN WorkList ON ChemRecsSpray.SprayerMethodID = WorkList.MethodID"),
                         ChemCropRows(QStringLiteral("LEFT")),
                         QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                         QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                         QStringLiteral("LEFT JOIN Units AS Units_1 ON Consumables.ApplUnits = Units_1.UnitID"),
                         QStringLiteral("LEFT JOIN Units ON Consumables.PurchUnits = Units.UnitID")}),
                  QString(), RecordOrder(QStringLiteral("ChemRecs")));
}

// The chemical applications under the crop rows of their paddock-season. The treated area is capped at the crop's
// area and the cost scaled to it; SharedCosts marks a cost recorded with a year percentage other than 100.
QString CropChemHist()
{
    // The area cap used below for quantity, cost and cost per area. A crop of 40 under an
    // application of 60 counts as 40, and a crop of 80 under the same application as 60.
    const QString Treated = QStringLiteral("IIf(Nz(CropStats.Area, 0) < Nz(ChemRecs.Area, 0), Nz(CropStats.Area, 0), "
                                           "Nz(ChemRecs.Area, 0))");
    // Band, configuration and unit factors follow the rules of ChemRecsRpt. A change to one of
    // them has to be made in both functions, or the two listings will show different quantities
    // for the same application.
    const QString Band = QStringLiteral("IIf(Nz(ChemRecsSpray.BandPc, 0) > 0, ChemRecsSpray.BandPc * 0.01, 1)");
    const QString Config = QStringLiteral("IIf(Nz(ChemRecsSpray.ConfigPc, 0) > 0, ChemRecsSpray.ConfigPc * 0.01, 1)");
    const QString Scale = QStringLiteral("IIf((Nz(Units_1.Scale, 0) = 0) OR (Nz(Units.Scale, 0) = 0), 1, "
                                         "Units_1.Scale / Units.Scale)");
    // The crop's part of the recorded cost: 900 on 60 with 40 treated gives 900 * 40 / 60 = 600.
    // An application without an area gets 0.
    const QString Cost = QStringLiteral("IIf(Nz(ChemRecs.Area, 0) > 0, Nz(ChemRecs.TotCst, 0) * ") + Treated +
                         QStringLiteral(" / ChemRecs.Area, 0)");
    // Cost per area is the shared cost over the treated area, so 600 / 40 = 15, the same as 900 /
    // 60 on the application; a treated area of 0 gives 0. The quantity uses the treated area where
    // ChemRecsRpt uses the whole one. The inner join on the crop rows limits the listing to
    // applications whose crop code has a crop row.
    return Select({QStringLiteral("PaddockList.BusinessUnit"), QStringLiteral("PaddockList.Farm"),
                   QStringLiteral("PaddockList.Pdk"), QStringLiteral("ChemRecs.[Year] AS [Year]"),
                   QStringLiteral("ChemRecs.TheDate"), QStringLiteral("CropNames.CropName"),
                   QStringLiteral("CropVarieties.Variety"), QStringLiteral("Consumables.Consumable"),
                   QStringLiteral("ChemRecs.BatchNo"), QStringLiteral("Consumables.ChemType"), QStringLiteral("Units.Unit"),
                   QStringLiteral("ChemRecs.Rate"), QStringLiteral("ChemRecs.Cost"), QStringLiteral("ChemRecs.Area"),
                   QStringLiteral("ChemRecs.TotCst"), QStringLiteral("ChemRecs.YrPercent"),
                   Treated + QStringLiteral(" AS AreaTreated"), QStringLiteral("CropStats.Area AS CroppedArea"),
                   QStringLiteral("Nz(ChemRecs.Rate, 0) * ") + Treated + QStringLiteral(" * ") + Band +
                       QStringLiteral(" * ") + Config + QStringLiteral(" * ") + Scale + QStringLiteral(" AS Qty"),
                   Cost + QStringLiteral(" AS TotalCost"),
                   QStringLiteral("IIf(") + Treated + QStringLiteral(" > 0, ") + Cost + QStringLiteral(" / ") + Treated +
                       QStringLiteral(", 0) AS CostPerHa"),
                   QStringLiteral("IIf(Nz(ChemRecs.YrPercent, 100) = 100, ' ', '*') AS SharedCosts"),
                   QStringLiteral("ChemRecs.JobNo"), QStringLiteral("ChemRecs.ClientID"), QStringLiteral("ChemRecs.PdkID"),
                   QStringLiteral("PaddockList.FarmID"), QStringLiteral("ChemRecs.CropCode"),
                   QStringLiteral("ChemRecs.PABRID"), QStringLiteral("ChemRecs.ConID"), QStringLiteral("CropStats.CropID"),
                   QStringLiteral("CropStats.VarietyID")},
                  Joins(QStringLiteral("ChemRecs"),
                        {Pdk(QStringLiteral("ChemRecs")), Con(QStringLiteral("ChemRecs")),
                         ChemCropRows(QStringLiteral("INNER")),
                         QStringLiteral("LEFT JOIN ChemRecsSpray ON ChemRecs.SprayID = ChemRecsSpray.SprayID"),
                         QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                         QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                         QStringLiteral("LEFT JOIN Units AS Units_1 ON Consumables.ApplUnits = Units_1.UnitID"),
                         QStringLiteral("LEFT JOIN Units ON Consumables.PurchUnits = Units.UnitID")}),
                  QString(), RecordOrder(QStringLiteral("ChemRecs")));
}

// Reads a saved view that already has titled columns, so the names here are those titles and the
// order may use them directly. Totals are replaced by their per-area figures; the totals
// themselves aren't selected.
QString CropStatsPerHa(const QString &View)
{
    auto PerHa = [](const QString &Column, const QString &Title) {
        // A total of 200 on an area of 50 gives 4. An area of 0 gives 0, and so does a Null area,
        // since the comparison isn't true for it. Column and title are put in brackets because
        // both may hold blanks or a slash.
        return QStringLiteral("IIf([Area] > 0, [%1] / [Area], 0) AS [%2]").arg(Column, Title);
    };
    return Select({QStringLiteral("BusinessUnit"), QStringLiteral("Farm"), QStringLiteral("Paddock"),
                   QStringLiteral("Season"), QStringLiteral("Crop"), QStringLiteral("Variety"), QStringLiteral("Area"),
                   PerHa(QStringLiteral("Total Yield"), QStringLiteral("Yield/Ha")),
                   PerHa(QStringLiteral("Total Income"), QStringLiteral("Income/Ha")),
                   PerHa(QStringLiteral("Total Costs"), QStringLiteral("Costs/Ha")),
                   PerHa(QStringLiteral("Gross Margin"), QStringLiteral("Gross Margin/Ha")), QStringLiteral("ClientID"),
                   QStringLiteral("PdkID"), QStringLiteral("FarmID"), QStringLiteral("CropID"),
                   QStringLiteral("VarietyID"), QStringLiteral("CropCode")},
                  View, QString(), QStringLiteral("Farm, Paddock, Season, CropCode"));
}

// Serves the actual crop rows and the budgeted ones, which share the columns read here; the
// table's name is put in as prefix throughout. The listing holds the browser's titled columns
// first, then the report's figures under plain names.
QString YieldReps(const QString &Table, bool Budget)
{
    QStringList Columns = {QStringLiteral("PaddockList.Farm"),
                           QStringLiteral("PaddockList.Pdk AS Paddock"),
                           QStringLiteral("%1.[Year] AS Season").arg(Table),
                           QStringLiteral("CropNames.CropName AS Crop"),
                           QStringLiteral("CropVarieties.Variety"),
                           QStringLiteral("%1.Area").arg(Table),
                           QStringLiteral("%1.TotYield AS [Total Yield]").arg(Table),
                           QStringLiteral("IIf(%1.Area > 0, %1.TotYield / %1.Area, 0) AS [Yield/Ha]").arg(Table),
                           QStringLiteral("%1.TotInc AS [Total Income]").arg(Table)};
    QStringList J = {Pdk(Table), QStringLiteral("LEFT JOIN CropNames ON %1.CropID = CropNames.CropID").arg(Table),
                     QStringLiteral("LEFT JOIN CropVarieties ON %1.VarietyID = CropVarieties.VarietyID").arg(Table)};
    if (Budget) {
        // The plan's name goes in front of the other columns, and its join is added in the same
        // branch. The budgeted table links to its plan through BudgetID.
        Columns.prepend(QStringLiteral("PB_Budgets.BudgetName AS Budget"));
        J << QStringLiteral("LEFT JOIN PB_Budgets ON %1.BudgetID = PB_Budgets.BudgetID").arg(Table);
    }
    Columns << QStringLiteral("%1.CropCode").arg(Table) << QStringLiteral("%1.CropID").arg(Table)
            << QStringLiteral("%1.VarietyID").arg(Table) << QStringLiteral("%1.ClientID").arg(Table)
            << QStringLiteral("%1.PdkID").arg(Table) << QStringLiteral("PaddockList.FarmID");
    // The yield reports' figures: costs, income and yield per area unit, each 0 on an area of 0.
    const QString costs = QStringLiteral("(Nz(%1.FertCost, 0) + Nz(%1.ChemCost, 0) + Nz(%1.SeedCostsMain, 0) + "
                                         "Nz(%1.InsCost, 0) + Nz(%1.FuelCosts, 0) + Nz(%1.ContractCosts, 0) + "
                                         "Nz(%1.WorkCosts, 0) + Nz(%1.LabrCosts, 0) + Nz(%1.SundCost, 0) + "
                                         "Nz(%1.IrriCost, 0) + Nz(%1.CarriedCosts, 0) + Nz(%1.Freight, 0) + "
                                         "Nz(%1.Other1, 0) + Nz(%1.Other2, 0))")
                              .arg(Table);
    // Income is the average harvest price times the yield, with a missing one counted as 0. It is
    // calculated here and may differ from the stored TotInc, which is shown separately as [Total
    // Income].
    const QString income = QStringLiteral("(Nz(%1.AvgHarvPrice, 0) * Nz(%1.TotYield, 0))").arg(Table);
    auto perArea = [&](const QString &Value, const QString &Name) {
        // The guard gives 0 for a missing or zero area. Value may be a long expression; it has to
        // come in brackets when it is a sum or difference, because a division follows directly,
        // and the expressions passed here are either bracketed or a single term.
        return QStringLiteral("IIf(Nz(%1.Area, 0) > 0, %2 / %1.Area, 0) AS %3").arg(Table, Value, Name);
    };
    // With a price of 300, a yield of 200, costs of 20000 and an area of 50, Income is 60000,
    // GrossPerHa 1200, CostsPerHa 400 and NetPerHa 800. The net is worked out from the two totals
    // and then divided, not from the per-area columns.
    Columns << QStringLiteral("PaddockList.Pdk") << QStringLiteral("%1.[Year]").arg(Table)
            << QStringLiteral("CropNames.CropName") << costs + QStringLiteral(" AS TotalCosts")
            << QStringLiteral("%1.TotYield").arg(Table) << QStringLiteral("%1.AvgHarvPrice AS Price").arg(Table)
            << perArea(costs, QStringLiteral("CostsPerHa")) << income + QStringLiteral(" AS Income")
            << perArea(income, QStringLiteral("GrossPerHa"))
            << perArea(QStringLiteral("(%1 - %2)").arg(income, costs), QStringLiteral("NetPerHa"))
            << perArea(QStringLiteral("Nz(%1.TotYield, 0)").arg(Table), QStringLiteral("Yld_Ha"))
            << QStringLiteral("HarvU.LongUnit AS HarvestUnit") << QStringLiteral("PerU.Unit AS HarvestedPer");
    // Units is joined twice: for the unit a crop is harvested in and for the area unit it is
    // harvested per. Both hang on CropNames, so they come after it in the list.
    J << QStringLiteral("LEFT JOIN Units AS HarvU ON CropNames.HarvestUnit = HarvU.UnitID")
      << QStringLiteral("LEFT JOIN Units AS PerU ON CropNames.HarvestUnitPer = PerU.UnitID");
    // The order names the source columns of the chosen table. Budgeted rows of several plans are
    // therefore mixed by farm, paddock, season and crop code and not sorted by plan.
    return Select(Columns, Joins(Table, J), QString(),
                  QStringLiteral("PaddockList.Farm, PaddockList.Pdk, %1.[Year], %1.CropCode").arg(Table));
}

// Sowing records of main crops with their crop; the actual ones with the crop's yield per area.
QString SowingRecs(bool Budget)
{
    // The crop rows come from one of two tables with the same columns; this name is used for the
    // table, for the alias of the derived table and in the conditions.
    const QString stats = Budget ? QStringLiteral("CropStats_Budget") : QStringLiteral("CropStats");
    // Both forms begin with the same record columns. The sowing rate is titled Rate, and the
    // crop's name and variety come from the crop rows, not from the sowing record.
    QStringList columns = {QStringLiteral("CropRecs.ClientID"), QStringLiteral("PaddockList.Farm"),
                           QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.Pdk"),
                           QStringLiteral("CropRecs.PdkID"), QStringLiteral("CropRecs.[Year]"),
                           QStringLiteral("CropRecs.CropCode"), QStringLiteral("CropNames.CropName"),
                           QStringLiteral("CropVarieties.Variety"), QStringLiteral("CropRecs.TheDate"),
                           QStringLiteral("CropRecs.Area"), QStringLiteral("CropRecs.SowRate AS Rate"),
                           QStringLiteral("CropRecs.SowDepth"), QStringLiteral("CropRecs.Rowspacing"),
                           QStringLiteral("CropRecs.TotCst"), QStringLiteral("CropRecs.PABRID"),
                           QStringLiteral("CropRecs.JobNo")};
    // A sowing record belongs to the crop row of the same paddock, season and crop code. For
    // actual rows this is the whole condition; the branch below extends it for budgets.
    QString on = QStringLiteral("(CropRecs.PdkID = %1.PdkID) AND (CropRecs.[Year] = %1.[Year]) AND "
                                "(CropRecs.CropCode = %1.CropCode)").arg(stats);
    // The budget form must also match the plan, since the budgeted table holds the same paddock,
    // season and crop once for each plan; without it a sowing would meet the rows of other plans.
    // The plan's description goes in front.
    if (Budget) {
        columns.prepend(QStringLiteral("PABR.Description AS Budget"));
        on += QStringLiteral(" AND (CropRecs.PABRID = CropStats_Budget.BudgetID)");
    } else {
        // A yield of 200 on an area of 50 shows as 4, and an area of 0 or Null as 0. Only the
        // actual form has the yield columns.
        columns << QStringLiteral("IIf(Nz(CropStats.Area, 0) > 0, Nz(CropStats.TotYield, 0) / CropStats.Area, 0) AS Yield")
                << QStringLiteral("CropStats.TotYield");
    }
    // The crop rows without a plan column of their own, so that a plan condition on PABRID names the record's.
    const QString crops = QStringLiteral("(SELECT %1.PdkID, %1.[Year], %1.CropCode, %1.CropID, %1.VarietyID, %1.Area, "
                                         "%1.TotYield, %1.BudgetID FROM %1) AS %1")
                              .arg(stats);
    // The inner join leaves out a sowing whose crop has no crop row. Variety and crop are found by
    // the IDs of that row, so they follow it in the list. The derived table keeps the original
    // table's name as alias, so the conditions read the same as if the table itself were joined.
    QStringList joined = {Pdk(QStringLiteral("CropRecs")), QStringLiteral("INNER JOIN %1 ON %2").arg(crops, on),
                          QStringLiteral("LEFT JOIN CropVarieties ON %1.VarietyID = CropVarieties.VarietyID").arg(stats),
                          QStringLiteral("LEFT JOIN CropNames ON %1.CropID = CropNames.CropID").arg(stats)};
    if (Budget)
        joined << QStringLiteral("LEFT JOIN PABR ON CropRecs.PABRID = PABR.PABRID");
    // Yes is stored as a value other than 0, hence the comparison with <> 0. The budget form
    // leaves out records without a plan; the actual form sets no condition on PABRID, so a caller
    // that wants a given plan or none has to add it.
    return Select(columns, Joins(QStringLiteral("CropRecs"), joined),
                  Budget ? QStringLiteral("(CropRecs.MainCrop <> 0) AND (CropRecs.PABRID > 0)")
                         : QStringLiteral("CropRecs.MainCrop <> 0"),
                  QStringLiteral("CropRecs.TheDate, PaddockList.Farm, PaddockList.Pdk"));
}

// Sundry records with the crop of their paddock, season and crop code (crop rows without a plan column of their
// own); the join's crop code condition is the one a budget's rewrite extends.
QString SundryRecs()
{
    // The left join on the crop rows keeps a sundry cost on the whole paddock, with crop and
    // variety empty. The derived table selects just the columns needed and leaves out the crop
    // rows' PABRID, so the name stands for the record's own. The unit comes from the item's
    // UnitID, unlike the chemical and fertiliser listings, which use its purchase unit. CostPerHa
    // for 900 on 60 is 15, and 0 without an area.
    return Select(
        {QStringLiteral("SundRecs.ClientID"), QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.FarmID"),
         QStringLiteral("PaddockList.Pdk"), QStringLiteral("SundRecs.PdkID"), QStringLiteral("SundRecs.[Year]"),
         QStringLiteral("CropVarieties.Variety"), QStringLiteral("Consumables.Consumable AS Item"),
         QStringLiteral("SundRecs.Area"), QStringLiteral("SundRecs.TheDate"), QStringLiteral("SundRecs.Quantity"),
         QStringLiteral("SundRecs.Cost"), QStringLiteral("SundRecs.TotCst"),
         QStringLiteral("IIf(Nz(SundRecs.Area, 0) > 0, Nz(SundRecs.TotCst, 0) / SundRecs.Area, 0) AS CostPerHa"),
         QStringLiteral("Units.Unit"), QStringLiteral("CropNames.CropName"), QStringLiteral("PaddockList.AArea"),
         QStringLiteral("SundRecs.CropCode"), QStringLiteral("SundRecs.JobNo"), QStringLiteral("SundRecs.PABRID")},
        Joins(QStringLiteral("SundRecs"),
              {Pdk(QStringLiteral("SundRecs")), QStringLiteral("LEFT JOIN Consumables ON SundRecs.ConID = Consumables.ConID"),
               QStringLiteral("LEFT JOIN (SELECT CropStats.PdkID, CropStats.[Year], CropStats.CropCode, CropStats.CropID, "
                              "CropStats.VarietyID, CropStats.BudgetID FROM CropStats) AS CropStats ON (SundRecs.PdkID = "
                              "CropStats.PdkID) AND (SundRecs.[Year] = CropStats.[Year]) AND (SundRecs.CropCode = "
                              "CropStats.CropCode)"),
               QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
               QStringLiteral("LEFT JOIN Units ON Consumables.UnitID = Units.UnitID"),
               QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID")}),
        QString(), QStringLiteral("SundRecs.TheDate, PaddockList.Farm, PaddockList.Pdk"));
}

// The crop of a machinery or manual record's paddock-season as a table of its own columns (no PABRID of its own,
// so the plan condition stays unambiguous); a budget's rewrite renames it and extends the crop code condition.
QString WorkCrops(const QString &T, bool Inner, bool WholePaddockToo)
{
    // The plain match of crop codes. It is kept as a text of its own because it is used either
    // alone or as one half of the OR below.
    const QString code = QStringLiteral("(%1.CropCode = CropStats.CropCode)").arg(T);
    // With WholePaddockToo a record coded "#" matches each crop row of its paddock and season, so
    // it gives as many rows as there are crops. The OR gets brackets of its own, as it follows two
    // conditions joined by AND. Inner decides whether a record without a crop row is dropped or
    // kept with empty crop columns.
    return QStringLiteral("%1 JOIN (SELECT CropStats.ClientID, CropStats.PdkID, CropStats.[Year], CropStats.CropCode, "
                          "CropStats.CropID, CropStats.VarietyID, CropStats.Area, CropStats.BudgetID FROM CropStats) AS "
                          "CropStats ON (%2.PdkID = CropStats.PdkID) AND (%2.[Year] = CropStats.[Year]) AND %3")
        .arg(Inner ? QStringLiteral("INNER") : QStringLiteral("LEFT"), T,
             WholePaddockToo ? QStringLiteral("((%1.CropCode = '#') OR %2)").arg(T, code) : code);
}

// The record's paddocks: the client's own farms and the overheads farm.
QString OwnOrOverheadPaddocks()
{
    // The outer brackets hold the OR together, so that And can put another condition beside it in
    // ManualRecs without changing which rows match. PaddockList has to be joined in the statement
    // that uses it.
    return QStringLiteral("((PaddockList.FarmID > 0) OR (PaddockList.FarmID = -20))");
}

// Machinery records with their operation (the record's own, else the machine's), machine, crop and project. By
// crops: one row per record and crop of its paddock-season (a whole-paddock record on each crop), its cost shared
// by the area it treated of the crop.
QString MachineryRecs(bool Crops)
{
    // The record's area as text, with Null as 0. It is pasted into the expressions that follow, so
    // each of them compares and divides by the same thing.
    const QString area = QStringLiteral("Nz(MachRecs.Area, 0)");
    // By crops, the treated area is the crop's, unless that is missing, 0 or larger than the
    // record's; then the record's area is used. A record of 60 gives 40 on a crop of 40, and 60 on
    // a crop of 80 or one with no area. That last case differs from the chemical and fertiliser
    // listings, where it counts as 0.
    const QString treated = Crops ? QStringLiteral("IIf(Nz(CropStats.Area, 0) = 0 OR CropStats.Area > %1, %1, "
                                                   "CropStats.Area)").arg(area)
                                  : area;
    // A whole-paddock record of 60 costing 900, on crops of 40 and 20, is shared as 900 * 40 / 60
    // = 600 and 300, which adds up to the record's cost. A record without an area can't be shared
    // this way and shows its full cost on each row.
    const QString total = Crops ? QStringLiteral("IIf(%1 > 0, Nz(MachRecs.TotCst, 0) * (%2 / %1), Nz(MachRecs.TotCst, 0))")
                                      .arg(area, treated)
                                : QStringLiteral("Nz(MachRecs.TotCst, 0)");
    const auto perArea = [&](const QString &Cost, const QString &Name) {
        return QStringLiteral("IIf(%1 > 0, Nz(MachRecs.%2, 0) * %1, Nz(MachRecs.%2, 0)) AS %3").arg(treated, Cost, Name);
    };
    // TotalCost and TotalCosts hold the same expression under two names. The operation's text
    // comes from one of two joins on MachOps: through the machine when the record has operation 0,
    // otherwise through the record's own number. By crops the paddock number is taken from the
    // crop row, which the join makes equal to the record's.
    QStringList columns = {
        QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.Pdk"),
        Crops ? QStringLiteral("CropStats.PdkID AS PdkID") : QStringLiteral("MachRecs.PdkID"),
        QStringLiteral("MachRecs.ClientID"), QStringLiteral("MachRecs.JobNo"), QStringLiteral("MachRecs.[Year]"),
        QStringLiteral("MachRecs.TheDate"), QStringLiteral("MachRecs.Area"), QStringLiteral("MachRecs.Hours"),
        QStringLiteral("IIF(MachRecs.MachOpID = 0, MachOps.Description, MR_MachOps.Description) AS Operation"),
        QStringLiteral("WorkList.Method AS Machine"), QStringLiteral("CropNames.CropName"),
        QStringLiteral("CropVarieties.Variety"), QStringLiteral("CropStats.Area AS CroppedArea"),
        total + QStringLiteral(" AS TotalCost"), total + QStringLiteral(" AS TotalCosts"),
        QStringLiteral("MachRecs.OHeads AS MachineCosts"), QStringLiteral("MachRecs.Labour"),
        QStringLiteral("MachRecs.Fuel"), QStringLiteral("MachRecs.Contract"),
        QStringLiteral("IIf(%1 > 0, %2 / %1, %2) AS CostPerHa").arg(treated, total),
        perArea(QStringLiteral("OHeads"), QStringLiteral("Mach_Ha")),
        perArea(QStringLiteral("Labour"), QStringLiteral("Labr_Ha")),
        perArea(QStringLiteral("Fuel"), QStringLiteral("Fuel_Ha")),
        perArea(QStringLiteral("Contract"), QStringLiteral("Contract_Ha")),
        // The operation's own ID: the walks over an operation's rows stop where it changes.
        QStringLiteral("IIf(Nz(MachRecs.MachOpID, 0) = 0, WorkList.MachOpID, MachRecs.MachOpID) AS MachOpID"),
        QStringLiteral("MachRecs.AutoRecID"), QStringLiteral("MachRecs.PABRID")};
    // MachOps is joined twice, once on the machine's operation and once, as MR_MachOps, on the
    // record's. The first hangs on WorkList and so follows it. The flag Crops sets both options of
    // WorkCrops: by crops an inner join with "#" records spread over the crops, by paddocks a left
    // join on the record's own code.
    QStringList joined = {Pdk(QStringLiteral("MachRecs")), WorkCrops(QStringLiteral("MachRecs"), Crops, Crops),
                          QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                          QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                          QStringLiteral("LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID"),
                          QStringLiteral("LEFT JOIN MachOps ON WorkList.MachOpID = MachOps.MachOpID"),
                          QStringLiteral("LEFT JOIN MachOps AS MR_MachOps ON MachRecs.MachOpID = MR_MachOps.MachOpID")};
    if (Crops) {
        // By crops the treated area is shown and a '*' marks a record with a year percentage other
        // than 100; a missing percentage counts as 100.
        columns << QStringLiteral("MachRecs.CropCode") << QStringLiteral("%1 AS AreaTreated").arg(treated)
                << QStringLiteral("IIf(Nz(MachRecs.YRPercent, 100) = 100, '', '*') AS SharedCosts");
    } else {
        // By paddocks the project is named instead. Work outside a project gets a label with two
        // leading blanks, and a project "Dam" with code "P1" reads "Dam / P1".
        columns << QStringLiteral("IIf(Projects.ProjectID IS NULL, '  Non-Project Work', Projects.ProjectName & ' / ' & "
                                  "Projects.Code) AS Project");
        // Jobs are matched to projects by job number and client together, as the number alone need
        // not be unique across clients. These are left joins, so other work stays in; a job linked
        // to two projects gives two rows that repeat its costs.
        joined << QStringLiteral("LEFT JOIN ProjectJobs ON (MachRecs.JobNo = ProjectJobs.JobNo) AND (MachRecs.ClientID = "
                                 "ProjectJobs.ClientID)")
               << QStringLiteral("LEFT JOIN Projects ON ProjectJobs.ProjectID = Projects.ProjectID");
    }
    // The farm condition applies to both forms. The statement adds no condition on the plan, and
    // PABRID is among the columns so that a caller can filter by it.
    return Select(columns, Joins(QStringLiteral("MachRecs"), joined), OwnOrOverheadPaddocks(),
                  QStringLiteral("MachRecs.TheDate, PaddockList.Farm, PaddockList.Pdk"));
}

// Manual work records (manual work methods only) with their task, its category (the method's operation), crop
// and, by paddocks, project; hours and costs shared by the area the record treated.
QString ManualRecs(bool Crops)
{
    // The same area text as for machinery, read from the manual records. The expressions below
    // test it for 0 before dividing.
    const QString area = QStringLiteral("Nz(ManuRecs.Area, 0)");
    // The crop's area counts when it is above 0 and no larger than the record's, otherwise the
    // record's own. By paddocks it is the record's area throughout, which makes the share below
    // the full value.
    const QString treated = Crops ? QStringLiteral("IIf(Nz(CropStats.Area, 0) = 0 OR CropStats.Area > %1, %1, "
                                                   "CropStats.Area)").arg(area)
                                  : area;
    const auto share = [&](const QString &Value) {
        // Eight hours on 60 with 40 treated give 8 * 40 / 60, about 5.3. A record without an area
        // gives 0 here, whereas MachineryRecs keeps its full cost in that case.
        return QStringLiteral("IIf(%1 = 0, 0, Nz(%2, 0) * (%3 / %1))").arg(area, Value, treated);
    };
    // The shared cost is kept as a text because it is used twice, for the total and for the cost
    // per area.
    const QString costs = share(QStringLiteral("ManuRecs.TotCst"));
    // Labour and contract are costs per area: the share of the record's area times the area treated.
    const auto perArea = [&](const QString &Cost) {
        return QStringLiteral("IIf(%1 = 0, 0, Nz(ManuRecs.%2, 0) * (%3 / %1 * %3))").arg(area, Cost, treated);
    };
    const auto divided = [&](const QString &Value, const QString &Name) {
        // Divides by the treated area and gives 0 when there is none. A shared cost of 600 on 40
        // treated gives 15. Value may itself be an IIf expression, which stands as a single term
        // and needs no further brackets.
        return QStringLiteral("IIf(%1 = 0, 0, %2 / %1) AS %3").arg(treated, Value, Name);
    };
    // The method's name appears both as Task and as Method, and its operation's description serves
    // as the category. Hours, Labour and Contract carry the names of the record's columns but hold
    // the shared values, so a condition on these names means something else than one on ManuRecs'
    // own columns.
    QStringList columns = {
        QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk"), QStringLiteral("ManuRecs.PdkID"),
        QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.AArea"),
        QStringLiteral("CropStats.Area AS CroppedArea"), QStringLiteral("ManuRecs.TheDate AS TheDate"),
        QStringLiteral("ManuRecs.[Year] AS [Year]"), QStringLiteral("WorkList.Method AS Task"), QStringLiteral("WorkList.Method"),
        QStringLiteral("ManuRecs.MethodID AS MethodId"), QStringLiteral("MachOps.Description"),
        QStringLiteral("CropNames.CropName"), QStringLiteral("CropVarieties.Variety"),
        QStringLiteral("CropVarieties.VarietyID"), QStringLiteral("ManuRecs.CropCode"), QStringLiteral("ManuRecs.PABRID"),
        QStringLiteral("ManuRecs.ClientID"), QStringLiteral("ManuRecs.JobNo"), QStringLiteral("ManuRecs.Area"),
        treated + QStringLiteral(" AS AreaTreated"), share(QStringLiteral("ManuRecs.Hours")) + QStringLiteral(" AS Hours"),
        costs + QStringLiteral(" AS TotalCosts"), perArea(QStringLiteral("Labour")) + QStringLiteral(" AS Labour"),
        perArea(QStringLiteral("Contract")) + QStringLiteral(" AS Contract"), divided(costs, QStringLiteral("CostPerHa")),
        divided(perArea(QStringLiteral("Labour")), QStringLiteral("Labr_Ha")),
        divided(perArea(QStringLiteral("Contract")), QStringLiteral("Contract_Ha"))};
    // Both forms join the crop rows in the same way: a left join on the record's own code. A
    // whole-paddock record therefore stays a single row even in the listing by crop, with no crop
    // named unless a crop row has its code; MachineryRecs spreads such records instead.
    QStringList joined = {WorkCrops(QStringLiteral("ManuRecs"), false, false),
                          QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                          QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                          QStringLiteral("LEFT JOIN WorkList ON ManuRecs.MethodID = WorkList.MethodID"),
                          QStringLiteral("LEFT JOIN MachOps ON WorkList.MachOpID = MachOps.MachOpID"),
                          Pdk(QStringLiteral("ManuRecs"))};
    // Project columns and their joins belong to the form by paddocks. The joins are left joins on
    // job number and client, and a job linked to more than one project repeats its row.
    if (!Crops) {
        columns << QStringLiteral("IIf(Projects.ProjectID IS NULL, '  Non-Project Work', Projects.ProjectName & ' [' & "
                                  "Projects.Code & ']') AS Project")
                << QStringLiteral("IIf(Projects.ProjectID IS NULL, '  Non-Project Work', Projects.ProjectName) AS "
                                  "ProjectName");
        joined << QStringLiteral("LEFT JOIN ProjectJobs ON (ManuRecs.JobNo = ProjectJobs.JobNo) AND (ManuRecs.ClientID = "
                                 "ProjectJobs.ClientID)")
               << QStringLiteral("LEFT JOIN Projects ON ProjectJobs.ProjectID = Projects.ProjectID");
    }
    // WorkList is joined with LEFT, but a record without a method fails the condition on Manual,
    // because a comparison with Null isn't true, and so is left out. The farm condition has its
    // own brackets and can be joined by And.
    return Select(columns, Joins(QStringLiteral("ManuRecs"), joined),
                  And(QStringLiteral("(WorkList.Manual <> 0)"), OwnOrOverheadPaddocks()),
                  QStringLiteral("ManuRecs.TheDate, PaddockList.Farm, PaddockList.Pdk"));
}

// One statement for the kinds of items in the stock list, told apart by type numbers. Title goes
// in as a column title without brackets and must be a single word, while Types is a
// comma-separated list for the IN condition.
QString ConsumableList(const QString &Title, const QString &Types, const QStringList &Own)
{
    // The columns special to a kind stand directly after the name. Units is joined twice, for the
    // units of application and purchase, and both are left joins, so an item with no unit set is
    // still offered. Items no longer in use are listed as well, marked by the [In Use] column.
    return Select(
        QStringList{QStringLiteral("Consumables.Consumable AS %1").arg(Title)} + Own +
            QStringList{QStringLiteral("ApplUnit.Unit AS [Application Unit]"),
                        QStringLiteral("PurchUnit.Unit AS [Purchase Unit]"), QStringLiteral("Consumables.Cost"),
                        QStringLiteral("Consumables.CurrentlyInUse AS [In Use]"), QStringLiteral("Consumables.Notes"),
                        QStringLiteral("Consumables.ConID"), QStringLiteral("Consumables.ClientID")},
        Joins(QStringLiteral("Consumables"),
              {QStringLiteral("LEFT JOIN Units AS ApplUnit ON Consumables.ApplUnits = ApplUnit.UnitID"),
               QStringLiteral("LEFT JOIN Units AS PurchUnit ON Consumables.PurchUnits = PurchUnit.UnitID")}),
        QStringLiteral("Consumables.Type IN (%1)").arg(Types), QStringLiteral("Consumables.Consumable"));
}

// Offers the crops and varieties that occur in the crop rows. An empty Where takes them all.
QString CropsInUse(const QString &Where)
{
    // A variety grown on many paddocks has many crop rows, and DISTINCT reduces them to one entry.
    // For this the order columns must be selected, which is why VarietyID is among them. The crop
    // is found through the variety and both joins are inner, so a crop row without a variety adds
    // nothing.
    return Select(
        {QStringLiteral("CropNames.CropName"), QStringLiteral("CropVarieties.Variety"),
         QStringLiteral("CropVarieties.VarietyID")},
        QStringLiteral("(CropStats INNER JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID) "
                       "INNER JOIN CropNames ON CropVarieties.CropID = CropNames.CropID"),
        Where, QStringLiteral("CropNames.CropName, CropVarieties.Variety, CropVarieties.VarietyID"), true);
}

// The mobs with their category: the same list in both modules.
QString MobList()
{
    // A subcategory is matched on client, category and its own number together; the number alone
    // isn't enough to tell them apart across categories. Both are left joins, so a mob without a
    // category still shows. There is no condition, so mobs that are no longer current are listed
    // with their flag.
    return Select({QStringLiteral("LS_MobsList.MobCode AS [Mob Code]"),
                   QStringLiteral("LS_MobsList.Nickname AS [Group]"), QStringLiteral("LS_Categories.Category"),
                   QStringLiteral("LS_SubCats.SubCategory AS [Sub Category]"), QStringLiteral("LS_MobsList.Sex"),
                   QStringLiteral("LS_MobsList.YearBorn AS [Year Born]"), QStringLiteral("LS_MobsList.Tag"),
                   QStringLiteral("LS_MobsList.[Current]"), QStringLiteral("LS_MobsList.ClientID"),
                   QStringLiteral("LS_MobsList.MobID")},
                  QStringLiteral("(LS_MobsList LEFT JOIN LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) "
                                 "LEFT JOIN LS_SubCats ON LS_MobsList.ClientID = LS_SubCats.ClientID AND "
                                 "LS_MobsList.CatID = LS_SubCats.CatID AND LS_MobsList.SubCatID = LS_SubCats.SubCatID"),
                  QString(), QStringLiteral("LS_MobsList.MobCode"));
}

// ------------------------------------------------------------------------------------------------------------

using TStatements = QList<QPair<QString, QString>>;

// The list of general browse statements, in the order KnownBrowseNames reports them. It is built
// on the first call and then handed out by reference, which stays valid for the rest of the
// program.
const TStatements &BrowseStatements()
{
    // The lambda runs once, when control first reaches this line, and C++ makes concurrent first
    // callers wait for it. Building on demand also means the test kinds above have been
    // initialised by then, provided nothing calls in during static initialisation. Later calls
    // cost only the reference.
    static const TStatements Statements = [] {
        TStatements S;
        // Adds a pair of name and text at the end. Names are matched without regard to case and
        // the first match is returned, so an entry whose name differs from an earlier one in
        // capitals alone could not be reached. The name must be Latin-1, and nothing checks for
        // duplicates here.
        auto Add = [&S](const char *Name, const QString &SQL) { S.append({QString::fromLatin1(Name), SQL}); };
        Add("LeafRecs", TestCrosstab(Leaf));
        // Results are averaged for each species, so a species with readings of 20 and 30 at one
        // site shows 25. The management group is matched on paddock and season without a crop
        // code, so a paddock with several groups in a season gives a row for each. A pasture
        // record without detail rows doesn't appear.
        Add("Pastrecs",
            Crosstab(QStringLiteral("Avg(PastureRecsDet.Result)"),
                     {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                      QStringLiteral("PastureRecs.PdkID"), QStringLiteral("PastureRecs.TheDate AS [Date]"),
                      QStringLiteral("PastureRecs.Site"), QStringLiteral("PastureRecs.Tdm AS [Total DM]"),
                      QStringLiteral("PastureRecs.PGR"), QStringLiteral("PastureRecs.ForecastPGR AS [Forecast PGR]"),
                      QStringLiteral("PastureRecs.Mj AS [Energy MJ]"), QStringLiteral("PastureRecs.[Year]"),
                      QStringLiteral("PastureRecs.Area"), QStringLiteral("PaddockList.DseArea"),
                      QStringLiteral("PdkGroups.GroupName")},
                     Joins(QStringLiteral("PastureRecs"),
                           {Pdk(QStringLiteral("PastureRecs")),
                            QStringLiteral("INNER JOIN PastureRecsDet ON PastureRecs.JobNo = PastureRecsDet.JobNo"),
                            QStringLiteral("LEFT JOIN PdkGroups ON (PastureRecs.PdkID = PdkGroups.PdkID AND "
                                           "PastureRecs.[Year] = PdkGroups.[Year])")}),
                     QString(), QStringLiteral("PastureRecsDet.SpeciesID")));
        // Fertilisers are the items of types 1 and 9. No extra columns are passed, so name, units,
        // cost, use, notes and keys make up the list.
        Add("FertList", ConsumableList(QStringLiteral("Fertiliser"), QStringLiteral("1, 9"), {}));
        // Reads a saved view and adds only the order. What columns there are is settled by the
        // view, so a change to it changes this listing without a change here.
        Add("LabrList", QStringLiteral("SELECT * FROM LabrListBrowse ORDER BY BusinessUnit, LabrName"));
        // The water sources with their unit. A source without a unit stays in through the left
        // join, and the IDs come last for use as keys.
        Add("PumpList",
            Select({QStringLiteral("PumpList.Pump AS [Water Source]"), QStringLiteral("Units.Unit"),
                    QStringLiteral("PumpList.IsEmitterPump AS [Emitter Pump]"), QStringLiteral("PumpList.Notes"),
                    QStringLiteral("PumpList.ClientID"), QStringLiteral("PumpList.PumpID")},
                   QStringLiteral("PumpList LEFT JOIN Units ON PumpList.UnitID = Units.UnitID"), QString(),
                   QStringLiteral("PumpList.Pump")));
        // Methods that aren't manual work, with a flag that was left empty treated as not manual.
        // ManualTasks below takes the other part, where the flag isn't 0, so each method falls
        // into exactly one of the two lists.
        Add("WorkList",
            Select({QStringLiteral("WorkList.Method"), QStringLiteral("WorkList.MachOpID AS Operation"),
                    QStringLiteral("WorkList.WorkCostType"), QStringLiteral("WorkList.WorkCost AS [Work Cost]"),
                    QStringLiteral("WorkList.LabourCostType"), QStringLiteral("WorkList.Labour"),
                    QStringLiteral("WorkList.FuelCostType"), QStringLiteral("WorkList.Fuel"),
                    QStringLiteral("WorkList.ContractCostType"), QStringLiteral("WorkList.Contract"),
                    QStringLiteral("WorkList.DefaultHaHr AS [Ha/Hr]"),
                    QStringLiteral("WorkList.IsCurrent AS [Current]"),
                    QStringLiteral("ClientBudget.ChildName AS BusinessUnit"), QStringLiteral("WorkList.ClientID"),
                    QStringLiteral("WorkList.MethodID")},
                   Joins(QStringLiteral("WorkList"), {BU(QStringLiteral("WorkList"))}),
                   QStringLiteral("(WorkList.Manual = 0) OR (WorkList.Manual IS NULL)"),
                   QStringLiteral("WorkList.Method")));
        // The first argument chooses by crops or by paddocks and the second limits the listing to
        // special blends. Here it is by paddocks with each fertiliser; the three other
        // combinations are added further down under their own names.
        Add("FertNutrRecs", FertNutrients(false, false));
        // The same builder gives both fertiliser listings: by paddocks with one row per record
        // here, and by crops with treated areas and shared costs in the next entry.
        Add("FertRecs", FertApplications(false));
        Add("CropFertHist", FertApplications(true));
        // By paddocks; the entry after it spreads whole-paddock irrigation over the crops. The
        // converted volume has a different title in each.
        Add("IrriRecs", IrriApplications(false));
        Add("CropIrriRecs", IrriApplications(true));
        Add("CropStats", QStringLiteral("SELECT * FROM CropStatsBrowse ORDER BY Farm, Paddock, Season, CropCode"));
        // The kind number and the last two flags belong together: pests are kind 1 and weeds kind
        // 2, both named from the target list, while observations are kind 0 and named from their
        // own list. None of these three restricts the records to cropped areas.
        Add("CropPests", Monitoring(QStringLiteral("1"), QStringLiteral("Pest"), false, false));
        Add("CropObservations", Monitoring(QStringLiteral("0"), QStringLiteral("Observation"), true, false));
        Add("CropWeeds", Monitoring(QStringLiteral("2"), QStringLiteral("Weed"), false, false));
        // Water tests have no paddock or crop, so TestCrosstab doesn't fit and the joins are
        // written out, starting from the water source. The rows are client, source and date, so
        // two samples from one source on the same date share a row and their results are added.
        Add("WaterTests",
            Crosstab(QStringLiteral("Sum(WaterRecsDet.Result)"),
                     {QStringLiteral("WaterRecs.ClientID"), QStringLiteral("PumpList.Pump"),
                      QStringLiteral("WaterRecs.TheDate")},
                     Joins(QStringLiteral("WaterRecs"),
                           {QStringLiteral("INNER JOIN PumpList ON WaterRecs.PumpID = PumpList.PumpID"),
                            QStringLiteral("INNER JOIN WaterRecsDet ON WaterRecs.JobNo = WaterRecsDet.JobNo"),
                            QStringLiteral("INNER JOIN WaterTest ON WaterRecsDet.ID = WaterTest.ID")}),
                     QString(), QStringLiteral("WaterTest.ID")));
        // The columns are headed by the item number of the detail row itself, and no master list
        // is joined. The condition takes records whose PABRID is 0. Crop names come through a left
        // join, so a test on a paddock without a crop is still listed.
        Add("NutrientTest",
            Crosstab(
                QStringLiteral("Sum(NutrientRecsDet.Result)"),
                {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                 QStringLiteral("NutrientRecs.[Year] AS Season"), QStringLiteral("NutrientRecs.TheDate AS [Date]"),
                 QStringLiteral("CropSeasonNames.CropName AS Crop"), QStringLiteral("CropSeasonNames.Variety"),
                 QStringLiteral("NutrientRecs.CropCode"), QStringLiteral("NutrientRecs.ClientID"),
                 QStringLiteral("NutrientRecs.PdkID")},
                Joins(QStringLiteral("NutrientRecs"),
                      {Pdk(QStringLiteral("NutrientRecs")), Crop(QStringLiteral("NutrientRecs")),
                       QStringLiteral("INNER JOIN NutrientRecsDet ON NutrientRecs.JobNo = NutrientRecsDet.JobNo")}),
                QStringLiteral("NutrientRecs.PABRID = 0"), QStringLiteral("NutrientRecsDet.ID")));
        // Labour of machinery jobs, one column per staff member; ManuRecsLabour further down is
        // the same for manual jobs.
        Add("WorkRecsLabour", StaffCosts(QStringLiteral("MachRecs")));
        // One row per crop and variety, one column per harvest class with its base price. A price
        // row without a class would have no heading of its own, so Nz puts it under 'na'. A price
        // set for the crop as a whole has no variety and keeps its row through the left join.
        Add("CropHarvestClasses",
            Crosstab(QStringLiteral("Sum(HarvestClasses.BasePrice)"),
                     {QStringLiteral("CropNames.CropName AS Crop"), QStringLiteral("CropVarieties.Variety"),
                      QStringLiteral("CropNames.CropID")},
                     QStringLiteral("(HarvestClasses INNER JOIN CropNames ON HarvestClasses.CropID = CropNames.CropID) "
                                    "LEFT JOIN CropVarieties ON HarvestClasses.VarietyID = CropVarieties.VarietyID"),
                     QString(), QStringLiteral("Nz(HarvestClasses.Class, 'na')")));
        // Income is worked out for each delivery, so 100 units at 250 give 25000, and a missing
        // quantity or price makes it 0. The tables come from HarvestFrom, as for the delivery
        // listings.
        Add("HarvestSummary",
            Select({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                    QStringLiteral("HarvRecs.[Year] AS Season"), QStringLiteral("HarvRecs.TheDate AS [Date]"),
                    QStringLiteral("CropNames.CropName AS Crop"), QStringLiteral("CropVarieties.Variety"),
                    QStringLiteral("HarvRecs.Area"), QStringLiteral("HarvRecs.TotUnits AS [Total Units]"),
                    QStringLiteral("HarvRecs.UnitPrice AS [Unit Price]"),
                    QStringLiteral("Nz(HarvRecs.TotUnits, 0) * Nz(HarvRecs.UnitPrice, 0) AS Income"),
                    QStringLiteral("HarDsLst.Destination"), QStringLiteral("HarvRecs.Receipt"),
                    QStringLiteral("HarvRecs.Class"), QStringLiteral("HarvRecs.JobNo"),
                    QStringLiteral("HarvRecs.CropCode"), QStringLiteral("HarvRecs.ClientID"),
                    QStringLiteral("HarvRecs.PdkID"), QStringLiteral("PaddockList.FarmID")},
                   HarvestFrom(), QString(), QStringLiteral("HarvRecs.TheDate, PaddockList.Farm, PaddockList.Pdk")));
        Add("MobsList", MobList());
        // Takes the methods whose flag is exactly 0, with the table's own column names and no
        // order. A flag left empty doesn't match this condition, whereas the WorkList entry above
        // accepts it.
        Add("Machines", QStringLiteral("select * from WorkList where (manual = 0)"));
        // This name and the next give the same text, with both the totals and the per-area columns
        // in it. The false chooses actual records, so neither the budget column nor the budget
        // order is added.
        Add("FPYStats", PaddockMargins(QStringLiteral("FPYStatsBrowse"), false));
        Add("FPYStatsPerHa", PaddockMargins(QStringLiteral("FPYStatsBrowse"), false));
        // The crop monitoring records of every kind with their names; a caller adds the kind's condition.
        Add("CmonRecsAll", QStringLiteral("select CombinedCmonrecs.* from CombinedCmonrecs"));
        // No condition, so each crop and variety found in the crop rows is offered. The cotton
        // entry below uses the same function with a condition on the crop type.
        Add("LocalCropsInUse", CropsInUse(QString()));
        // The inner join on FertMixes keeps only the records made as part of a blend. Each
        // ingredient is a record of its own, so a blend of three products gives three rows with
        // the same blend name.
        Add("FertBlendRecs",
            Records(QStringLiteral("FertRecs"),
                    {QStringLiteral("FertMixes.MixName AS Blend"),
                     QStringLiteral("Consumables.Consumable AS Fertiliser"), QStringLiteral("FertRecs.Rate"),
                     QStringLiteral("FertRecs.Area"), QStringLiteral("FertRecs.TotCst AS [Total Cost]")},
                    {QStringLiteral("INNER JOIN FertMixes ON FertRecs.MixID = FertMixes.MixID"),
                     Con(QStringLiteral("FertRecs"))},
                    QString()));
        // Reads the same saved view as the CropStats entry, but shows yield, income, costs and
        // margin per area unit in place of the totals.
        Add("CropstatsPerHa", CropStatsPerHa(QStringLiteral("CropStatsBrowse")));
        Add("HerbResGroups", QStringLiteral("SELECT * FROM HerbResGroupsBrowse ORDER BY Farm, Paddock, [Date]"));
        // One row per cropped area with its latest actual harvest; the text ends with its GROUP BY, so that a
        // HAVING clause can follow it.
        Add("CropRain",
            Grouped({QStringLiteral("CropStats.SoilMoisture"), QStringLiteral("CropStats.Area"),
                     QStringLiteral("CropStats.TotYield"),     QStringLiteral("PaddockList.GaugeId"),
                     QStringLiteral("RainGauges.Gauge"),       QStringLiteral("CropNames.CropType"),
                     QStringLiteral("CropNames.CropEndMonth"), QStringLiteral("CropNames.PercRain01"),
                     QStringLiteral("CropNames.PercRain02"),   QStringLiteral("CropNames.PercRain03"),
                     QStringLiteral("CropNames.PercRain04"),   QStringLiteral("CropNames.PercRain05"),
                     QStringLiteral("CropNames.PercRain06"),   QStringLiteral("CropNames.PercRain07"),
                     QStringLiteral("CropNames.PercRain08"),   QStringLiteral("CropNames.PercRain09"),
                     QStringLiteral("CropNames.PercRain10"),   QStringLiteral("CropNames.PercRain11"),
                     QStringLiteral("CropNames.PercRain12"),   QStringLiteral("CropNames.PotentialYieldGS"),
                     QStringLiteral("CropNames.LossToRunoff"), QStringLiteral("CropNames.HarvestUnit"),
                     QStringLiteral("CropStats.[Year]"),       QStringLiteral("CropStats.CropCode"),
                     QStringLiteral("CropStats.PdkID"),        QStringLiteral("PaddockList.FarmID"),
                     QStringLiteral("CropStats.ClientID"),     QStringLiteral("PaddockList.Farm"),
                     QStringLiteral("PaddockList.Pdk"),        QStringLiteral("CropNames.CropName AS Crop"),
                     QStringLiteral("CropVarieties.Variety"),
                     QStringLiteral("Nz(CropStats.AvgHarvPrice, 0) * Nz(CropStats.TotYield, 0) AS Income"),
                     QStringLiteral("Nz(CropStats.FertCost, 0) + Nz(CropStats.ChemCost, 0) + Nz(CropStats.IrriCost, 0) "
                                    "+ Nz(CropStats.SundCost, 0) + Nz(CropStats.InsCost, 0) + "
                                    "Nz(CropStats.SeedCostsMain, 0) + Nz(CropStats.WorkCosts, 0) + "
                                    "Nz(CropStats.LabrCosts, 0) + Nz(CropStats.ContractCosts, 0) + "
                                    "Nz(CropStats.FuelCosts, 0) AS TotalCosts"),
                     QStringLiteral("Units.Unit AS HarvestUnitPer")},
                    {QStringLiteral("Max(HarvRecs.TheDate) AS MaxOfTheDate")},
                    Joins(QStringLiteral("CropStats"),
                          {Pdk(QStringLiteral("CropStats")),
                           QStringLiteral("INNER JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                           QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                           QStringLiteral("LEFT JOIN Units ON CropNames.HarvestUnit = Units.UnitID"),
                           QStringLiteral("LEFT JOIN RainGauges ON PaddockList.GaugeId = RainGauges.GaugeID"),
                           QStringLiteral("LEFT JOIN HarvRecs ON (CropStats.PdkID = HarvRecs.PdkID) AND "
                                          "(CropStats.[Year] = HarvRecs.[Year]) AND (CropStats.CropCode = "
                                          "HarvRecs.CropCode) AND (HarvRecs.PABRID = 0)")})));
        // Irrigation totals per crop row and water source, with the figures needed to work out
        // effective rainfall. The text has an order and so can't be followed by further clauses as
        // CropRain can.
        Add("Irri_TotalRainEquiv", IrriRainEquivalent());
        // The map of a crop row is picked in three steps: its own map, else the paddock's arable
        // map, else the paddock's map. With a MapID of 0 on the crop and an ArableMapID of 12 the
        // result is 12; a Null fails the test "> 0" in the same way as 0. The last argument asks
        // for DISTINCT, and the sort columns are all among those selected, as that requires.
        Add("FillAreasQry",
            Select({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk"),
                    QStringLiteral("PaddockList.FarmID"), QStringLiteral("CropStats.PdkID"),
                    QStringLiteral("CropStats.[Year]"), QStringLiteral("CropStats.CropCode"),
                    QStringLiteral("CropNames.CropName"), QStringLiteral("CropVarieties.Variety"),
                    QStringLiteral("CropStats.CropID"), QStringLiteral("CropStats.VarietyID"),
                    QStringLiteral("CropStats.Area AS CroppedArea"), QStringLiteral("PaddockList.AArea"),
                    QStringLiteral("CropStats.HarvType"),
                    QStringLiteral("IIf(CropStats.MapID > 0, CropStats.MapID, IIf(PaddockList.ArableMapID > 0, "
                                   "PaddockList.ArableMapID, PaddockList.PdkMapID)) AS MapID"),
                    QStringLiteral("CropStats.PerennialID")},
                   Joins(QStringLiteral("CropStats"),
                         {Pdk(QStringLiteral("CropStats")),
                          QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                          QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID")}),
                   QString(), QStringLiteral("PaddockList.Farm, PaddockList.Pdk, CropStats.[Year], CropStats.CropCode"),
                   true));
        {
            // These columns are selected and, without their aliases, grouped by. Some sources
            // appear twice under two titles, which costs nothing in the grouping. The unit's scale
            // over 1000 gives its weight in kilograms, so a scale of 1000000 gives 1000. The cost
            // sum wraps each part in Nz, as one Null would otherwise make the total Null.
            const QStringList Groups = {
                QStringLiteral("CropStats.SoilMoisture"),
                QStringLiteral("CropNames.CropName AS Crop"),
                QStringLiteral("CropNames.CropName"),
                QStringLiteral("CropVarieties.Variety"),
                QStringLiteral("PaddockList.Farm"),
                QStringLiteral("PaddockList.Pdk AS Paddock"),
                QStringLiteral("PaddockList.Pdk"),
                QStringLiteral("CropStats.[Year]"),
                QStringLiteral("CropStats.Area"),
                QStringLiteral("CropStats.TotYield"),
                QStringLiteral("PaddockList.GaugeId"),
                QStringLiteral("CropNames.CropEndMonth"),
                QStringLiteral("CropNames.PotentialYieldGS"),
                QStringLiteral("CropNames.PercRain01"),
                QStringLiteral("CropNames.PercRain02"),
                QStringLiteral("CropNames.PercRain03"),
                QStringLiteral("CropNames.PercRain04"),
                QStringLiteral("CropNames.PercRain05"),
                QStringLiteral("CropNames.PercRain06"),
                QStringLiteral("CropNames.PercRain07"),
                QStringLiteral("CropNames.PercRain08"),
                QStringLiteral("CropNames.PercRain09"),
                QStringLiteral("CropNames.PercRain10"),
                QStringLiteral("CropNames.PercRain11"),
                QStringLiteral("CropNames.PercRain12"),
                QStringLiteral("CropStats.CropCode"),
                QStringLiteral("Units.[Scale] / 1000 AS EquivKilograms"),
                QStringLiteral(
                    "Nz(CropStats.FertCost, 0) + Nz(CropStats.ChemCost, 0) + Nz(CropStats.IrriCost, 0) + "
                    "Nz(CropStats.SundCost, 0) + Nz(CropStats.InsCost, 0) + Nz(CropStats.SeedCost, 0) + "
                    "Nz(CropStats.WorkCosts, 0) + Nz(CropStats.LabrCosts, 0) + Nz(CropStats.ContractCosts, 0) + "
                    "Nz(CropStats.FuelCosts, 0) AS [Total Costs]"),
                QStringLiteral("CropNames.LossToRunoff"),
                QStringLiteral("CropNames.CropType"),
                QStringLiteral("CropNames.HarvestUnit"),
                QStringLiteral("CropStats.PdkID"),
                QStringLiteral("CropStats.ClientID")};
            // The harvest join is inner here and the plan condition stands in WHERE, so a crop
            // without an actual harvest record is left out; CropRain uses a left join and keeps
            // it. Income is the plain average of the delivery prices times the yield: prices of
            // 200 and 300 with a yield of 100 give 25000. TotYield may stand outside the aggregate
            // because it is one of the groups.
            Add("WUEQry",
                Grouped(
                    Groups,
                    {QStringLiteral("Max(HarvRecs.TheDate) AS LastHarvestDate"),
                     QStringLiteral("Avg(HarvRecs.UnitPrice) * CropStats.TotYield AS Income")},
                    Joins(QStringLiteral("CropStats"),
                          {Pdk(QStringLiteral("CropStats")),
                           QStringLiteral("INNER JOIN CropNames ON CropStats.CropID = CropNames.CropID"),
                           QStringLiteral("LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                           QStringLiteral(
                               "INNER JOIN HarvRecs ON (CropStats.PdkID = HarvRecs.PdkID) AND "
                               "(CropStats.[Year] = HarvRecs.[Year]) AND (CropStats.CropCode = HarvRecs.CropCode)"),
                           QStringLiteral("LEFT JOIN Units ON CropNames.HarvestUnit = Units.UnitID")}),
                    QStringLiteral("HarvRecs.PABRID = 0"),
                    QStringLiteral("PaddockList.Farm, PaddockList.Pdk, CropStats.[Year], CropStats.CropCode")));
        }
        // The caller appends its own conditions, so this one has none.
        Add("IrriRainQry",
            QStringLiteral("SELECT IrriRecs.ClientID, PaddockList.Farm, PaddockList.Pdk, IrriRecs.Year, "
                           "IrriRecs.TheDate, IrriRecs.AppRate, IrriRecs.CropCode FROM (IrriRecs INNER JOIN "
                           "PaddockList ON IrriRecs.PdkID = PaddockList.PdkID) LEFT JOIN PumpList ON "
                           "IrriRecs.PumpID = PumpList.PumpID"));
        // The counterpart of the WorkList entry: methods whose flag isn't 0. Labour and contract
        // costs are shown, and the machine and fuel columns are left out.
        Add("ManualTasks",
            Select({QStringLiteral("WorkList.Method AS Task"), QStringLiteral("WorkList.LabourCostType"),
                    QStringLiteral("WorkList.Labour"), QStringLiteral("WorkList.ContractCostType"),
                    QStringLiteral("WorkList.Contract"), QStringLiteral("WorkList.IsCurrent AS [Current]"),
                    QStringLiteral("ClientBudget.ChildName AS BusinessUnit"), QStringLiteral("WorkList.ClientID"),
                    QStringLiteral("WorkList.MethodID")},
                   Joins(QStringLiteral("WorkList"), {BU(QStringLiteral("WorkList"))}),
                   QStringLiteral("WorkList.Manual <> 0"), QStringLiteral("WorkList.Method")));
        // Keeps deliveries without monitoring values and sorts inside the crosstab. The next entry
        // lists harvest records in another layout and averages the values where this one adds
        // them.
        Add("HarvMonResults", DeliveryMonitoring());
        Add("FullHarvestSummary", HarvestMonitoring(true));
        Add("CropFertNutrients", FertNutrients(true, false));
        // Food on offer is dry matter per area times the paddock's grazing area, so 1500 on 20
        // gives 30000, and 0 if either is missing. The record's own site and date are kept, so a
        // paddock assessed twice shows two rows.
        Add("FoodOnOffer",
            Select({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                    QStringLiteral("PastureRecs.TheDate AS [Date]"), QStringLiteral("PastureRecs.Site"),
                    QStringLiteral("PastureRecs.Tdm AS [Total DM]"),
                    QStringLiteral("PaddockList.DseArea AS [Grazing Area]"),
                    QStringLiteral("Nz(PastureRecs.Tdm, 0) * Nz(PaddockList.DseArea, 0) AS [Food On Offer]"),
                    QStringLiteral("PastureRecs.PGR"), QStringLiteral("PastureRecs.ClientID"),
                    QStringLiteral("PastureRecs.PdkID"), QStringLiteral("PaddockList.FarmID")},
                   Joins(QStringLiteral("PastureRecs"), {Pdk(QStringLiteral("PastureRecs"))}), QString(),
                   QStringLiteral("PastureRecs.TheDate, PaddockList.Farm, PaddockList.Pdk")));
        Add("WhoDidWhatRep", WhoDidWhat(false));
        // The three flags are business unit, management group and paddock zone. The zone form has
        // a name of its own near the end of the list.
        Add("LeafrecsShort", TestShort(Leaf, true, true, false));
        // Sundry items are those of type 4, listed with the same columns as fertilisers.
        Add("Sundlist", ConsumableList(QStringLiteral("Sundry"), QStringLiteral("4"), {}));
        Add("InventoryRecords", QStringLiteral("select * from InventoryRecords"));
        // Stock movements added up for each item. The value is the sum of quantity times cost for
        // the single movements, not total quantity times one price: 10 at 5 and 2 at 6 give 62.
        // Type, item and variety numbers are part of the grouping, so items that share a display
        // name stay apart.
        Add("InventoryReports",
            Grouped({QStringLiteral("InventoryRecords.DisplayItem AS Item"), QStringLiteral("InventoryRecords.Type"),
                     QStringLiteral("InventoryRecords.ConID"), QStringLiteral("InventoryRecords.VarietyID")},
                    {QStringLiteral("Sum(InventoryRecords.Quantity) AS [Total Quantity]"),
                     QStringLiteral(
                         "Sum(Nz(InventoryRecords.Quantity, 0) * Nz(InventoryRecords.Cost, 0)) AS [Total Value]"),
                     QStringLiteral("Max(InventoryRecords.TheDate) AS [Last Transaction]")},
                    QStringLiteral("InventoryRecords"), QString(), QStringLiteral("InventoryRecords.DisplayItem")));
        // The nutrient listing by paddocks again, limited to items with a fertiliser type above 0.
        Add("SpecialBlendNutrients", FertNutrients(false, true));
        Add("LeafRecsLong", TestLong(Leaf));
        // One row per water sample and test item, with the guide range written as in TestLong.
        // There is no condition on the result, so items without one are listed here, while
        // TestLong leaves out those with neither result nor comment.
        Add("WaterRecsLong",
            Select(
                {QStringLiteral("PumpList.Pump"), QStringLiteral("WaterRecs.TheDate"),
                 QStringLiteral("WaterTest.LongName"), QStringLiteral("WaterRecsDet.Result"),
                 QStringLiteral("WaterRecsDet.Comment"), QStringLiteral("WaterRecs.Notes"),
                 QStringLiteral("WaterTest.UserPick"),
                 QStringLiteral(
                     "IIf(WaterTest.GuideLow Is Null, '', WaterTest.GuideLow & ' - ' & WaterTest.GuideHigh) AS Guide")},
                QStringLiteral("((WaterRecs INNER JOIN PumpList ON WaterRecs.PumpID = PumpList.PumpID) INNER JOIN "
                               "WaterRecsDet ON WaterRecs.JobNo = WaterRecsDet.JobNo) INNER JOIN WaterTest ON "
                               "WaterRecsDet.ID = WaterTest.ID"),
                QString(), QStringLiteral("PumpList.Pump, WaterRecs.TheDate, WaterTest.UserPick")));
        // The asterisk is the desktop engine's own wildcard, so the crop type may have text before
        // or after the word. An engine that expects the percent sign would take the asterisk
        // literally and match nothing.
        Add("LocalCottonCropsinUse", CropsInUse(QStringLiteral("CropNames.CropType LIKE '*Cotton*'")));
        Add("CropYieldReps", YieldReps(QStringLiteral("CropStats"), false));
        // The cotton modules are the actual harvest records of cotton crops (the module number in Receipt, the gin
        // its delivery destination) and their bales the CottRecs rows.
        const QString cottonModules = QStringLiteral(
            "((((HarvRecs INNER JOIN PaddockList ON HarvRecs.PdkID = PaddockList.PdkID) INNER JOIN CropNames ON "
            "HarvRecs.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON HarvRecs.VarietyID = "
            "CropVarieties.VarietyID) LEFT JOIN HarDsLst AS Gins ON HarvRecs.HarvDestID = Gins.HarvDestID)");
        // The bales' columns the queries read (CottRecs' own PABRID would make the picker's plan condition
        // ambiguous).
        const QString bales = QStringLiteral(
            "(SELECT HarvRecsKey, AutoRecID, BaleNumbers, TheDate, LintKg, GrossIncome, GradeCode, StapleCode, "
            "MicronID FROM CottRecs) AS CottRecs");
        // A harvest record without a plan number counts as an actual one, since Nz makes Null 0.
        // Both cotton listings share this condition, so they cover the same modules.
        const QString cottonActual =
            QStringLiteral("(CropNames.CropType LIKE '*Cotton*') AND (Nz(HarvRecs.PABRID, 0) = 0)");
        // The bales are a left join, so a module that hasn't been ginned stays in the list.
        // Counting AutoRecID and not rows matters for that case: Null isn't counted, so it shows 0
        // bales, where a count of rows would say 1. The opening bracket added in front closes
        // after the bales' join, keeping the joins nested in pairs.
        Add("CottonModules",
            Grouped({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                     QStringLiteral("HarvRecs.[Year] AS Season"), QStringLiteral("CropVarieties.Variety"),
                     QStringLiteral("HarvRecs.Receipt AS [Module No]"), QStringLiteral("Gins.Destination AS Gin"),
                     QStringLiteral("HarvRecs.JobNo"), QStringLiteral("HarvRecs.ClientID"),
                     QStringLiteral("HarvRecs.PdkID")},
                    {QStringLiteral("Count(CottRecs.AutoRecID) AS Bales"),
                     QStringLiteral("Sum(CottRecs.LintKg) AS [Lint Kg]"),
                     QStringLiteral("Sum(CottRecs.GrossIncome) AS [Lint Value]")},
                    QLatin1Char('(') + cottonModules +
                        QStringLiteral(" LEFT JOIN ") + bales +
                        QStringLiteral(" ON HarvRecs.HarvRecsKey = CottRecs.HarvRecsKey)"),
                    cottonActual, QStringLiteral("PaddockList.Farm, PaddockList.Pdk, HarvRecs.[Year], HarvRecs.Receipt")));
        // One row per bale, through an inner join, so modules without bales are absent here. The
        // constant 1 AS Bales lets a report total the column to count them. The two opening
        // brackets match the bales' join and the micronaire join that follows; the latter is a
        // left join and keeps a bale with no micronaire class.
        Add("CottonGinningResults",
            Select({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                    QStringLiteral("HarvRecs.[Year] AS Season"), QStringLiteral("CropVarieties.Variety"),
                    QStringLiteral("HarvRecs.Receipt AS [Module No]"), QStringLiteral("Gins.Destination AS Gin"),
                    QStringLiteral("CottRecs.TheDate AS [Gin Date]"), QStringLiteral("CottRecs.BaleNumbers AS [Bale No]"),
                    QStringLiteral("CottRecs.GradeCode AS Grade"), QStringLiteral("CottRecs.StapleCode AS Staple"),
                    QStringLiteral("CottonMicronaire.Micronaire"), QStringLiteral("1 AS Bales"),
                    QStringLiteral("CottRecs.LintKg AS [Lint Kg]"), QStringLiteral("CottRecs.GrossIncome AS [Price/Bale]"),
                    QStringLiteral("HarvRecs.JobNo"), QStringLiteral("HarvRecs.ClientID"),
                    QStringLiteral("HarvRecs.PdkID")},
                   QStringLiteral("((") + cottonModules +
                       QStringLiteral(" INNER JOIN ") + bales +
                       QStringLiteral(" ON HarvRecs.HarvRecsKey = CottRecs.HarvRecsKey) LEFT JOIN CottonMicronaire ON "
                                      "CottRecs.MicronID = CottonMicronaire.MicronID)"),
                   cottonActual,
                   QStringLiteral("PaddockList.Farm, PaddockList.Pdk, HarvRecs.Receipt, CottRecs.BaleNumbers")));
        // Three forms of the soil tests follow: a browse crosstab, a report crosstab with unit,
        // group and test depth, and a list with one row per result. They share TestFrom and so
        // cover the same samples, except that the list leaves out empty results.
        Add("SoilRecs", TestCrosstab(Soil));
        Add("SoilRecsShort", TestShort(Soil, true, true, false));
        Add("SoilrecsLong", TestLong(Soil));
        Add("ManuRecsLabour", StaffCosts(QStringLiteral("ManuRecs")));
        // Chemicals are the items of type 2. Their three extra columns stand between the name and
        // the units.
        Add("ChemList", ConsumableList(QStringLiteral("Chemical"), QStringLiteral("2"),
                                       {QStringLiteral("Consumables.ChemType AS ChemicalType"),
                                        QStringLiteral("Consumables.ResistGroup AS [Resistance Group]"),
                                        QStringLiteral("Consumables.WithholdingDays AS [Withholding Days]")}));
        // The report lists each application once, with its whole quantity; the next entry sets the
        // same applications under the crop rows and caps area, quantity and cost at the crop's
        // area.
        Add("ChemRecsRpt", ChemRecsRpt());
        Add("CropChemHist", CropChemHist());
        // The argument false keeps applications on the whole paddock. CropChemSprayConditions
        // passes true and so drops those without a crop row and adds treated area and total cost.
        Add("ChemConditions", ChemConditions(false));
        // The flag works differently from the one in ChemConditions: here it adds a condition on
        // the crop code, while the joins stay the same.
        Add("ChemTargets", ChemTargets(false));
        Add("CropChemTargets", ChemTargets(true));
        Add("CropChemSprayConditions", ChemConditions(true));
        // The stock transactions on stored harvest, a transfer's receiving rows left out: the sales' buyer and
        // the transfers' receiving store under "Buyer", the comment under "Invoice".
        Add("HarvestSales",
            Select({QStringLiteral("HarvInvSales.TheDate AS [Date]"), QStringLiteral("Stores.Destination AS Location"),
                    QStringLiteral("CropNames.CropName AS Crop"), QStringLiteral("CropVarieties.Variety"),
                    QStringLiteral("HarvInvSales.Class"), QStringLiteral("Buyers.Destination AS Buyer"),
                    QStringLiteral("HarvInvSales.TotUnits AS Quantity"), QStringLiteral("Units.Unit"),
                    QStringLiteral("HarvInvSales.UnitPrice AS [Unit Price]"),
                    QStringLiteral("Nz(HarvInvSales.TotUnits, 0) * Nz(HarvInvSales.UnitPrice, 0) AS [Total Value]"),
                    QStringLiteral("HarvInvSales.Comment AS Invoice"), QStringLiteral("HarvInvSales.ClientID"),
                    QStringLiteral("HarvInvSales.VarietyID")},
                   QStringLiteral(
                       "((((HarvInvSales LEFT JOIN CropVarieties ON HarvInvSales.VarietyID = CropVarieties.VarietyID) "
                       "LEFT JOIN CropNames ON CropVarieties.CropID = CropNames.CropID) LEFT JOIN HarDsLst AS Stores ON "
                       "HarvInvSales.HarvDestID = Stores.HarvDestID) LEFT JOIN HarDsLst AS Buyers ON "
                       "HarvInvSales.NewHarvDestID = Buyers.HarvDestID) LEFT JOIN Units ON CropNames.HarvestUnit = "
                       "Units.UnitID"),
                   QStringLiteral("UCase(Nz(HarvInvSales.SoldTo, '')) <> 'L'"), QStringLiteral("HarvInvSales.TheDate")));
        Add("SapRecs", TestCrosstab(Sap));
        // Written out and not made by TestShort, with neither business unit, client nor management
        // group among its columns. The joins still come from TestFrom, so the growth stage is
        // available because Sap has its Stage flag set.
        Add("SapRecsShort", Crosstab(QStringLiteral("Sum(SapRecsDet.Result)"),
                                     {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk"),
                                      QStringLiteral("SapRecs.PdkID"), QStringLiteral("SapRecs.TheDate"),
                                      QStringLiteral("SapRecs.[Year]"), QStringLiteral("CropSeasonNames.CropName"),
                                      QStringLiteral("CropSeasonNames.Variety"), QStringLiteral("SapRecs.Site"),
                                      QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]")},
                                     TestFrom(Sap), QString(), QStringLiteral("SapTest.ID")));
        Add("SapRecsLong", TestLong(Sap));
        // SoilList is joined twice, for the topsoil and for the soil at depth, and the second
        // carries the alias SoilList_1. Only the join on PaddockList is inner, so a paddock
        // without a rain gauge or soil type is listed too. The name Pdk comes from PdkStats, while
        // the farm comes from PaddockList.
        Add("PaddockStats",
            QStringLiteral(
                "SELECT PdkStats.ClientID, PaddockList.Farm, PdkStats.Pdk AS Paddock, PdkStats.PdkID, PdkStats.[Size], "
                "PdkStats.AArea AS Arable, PdkStats.TreeArea, PdkStats.WaterSaltArea, PdkStats.RemnantVegArea, "
                "PdkStats.DseArea AS Grazable, PdkStats.ValHa, PdkStats.Water AS [Stock Water], RainGauges.Gauge, "
                "PdkStats.Location, PdkStats.TopSoilDepth, PdkStats.SeedArea AS MaxWorkArea, PdkStats.EmmitterSpacing, "
                "PdkStats.Notes, SoilList.Soil, SoilList_1.Soil AS SoilAtDepth, PdkStats.IrrigatedArea FROM (((PdkStats "
                "INNER JOIN PaddockList ON PdkStats.PdkID = PaddockList.PdkID) LEFT JOIN RainGauges ON PdkStats.GaugeId = "
                "RainGauges.GaugeID) LEFT JOIN SoilList ON PdkStats.SoilId = SoilList.SoilID) LEFT JOIN SoilList AS "
                "SoilList_1 ON PdkStats.SoilAtDepthId = SoilList_1.SoilID ORDER BY PaddockList.Farm, PdkStats.Pdk"));
        // The latest sampling date per paddock. It starts from the soil records, so a paddock that
        // has no sample isn't listed. No detail rows are joined, and a sample counts even without
        // results.
        Add("LastSoilTest", Grouped({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                                     QStringLiteral("SoilRecs.PdkID"), QStringLiteral("PaddockList.FarmID")},
                                    {QStringLiteral("Max(SoilRecs.TheDate) AS [Last Soil Test]")},
                                    Joins(QStringLiteral("SoilRecs"), {Pdk(QStringLiteral("SoilRecs"))}), QString(),
                                    QStringLiteral("PaddockList.Farm, PaddockList.Pdk")));
        Add("CropSpecialBlendNutrients", FertNutrients(true, true));
        // The kind list decides more than the rows: "0" makes the cells sums of the readings, "1,
        // 2" makes them the highest reading and joins the target list. The flags after it are
        // cropped areas only and the zone columns, and the Zones entries below set the second.
        Add("CmonObsShort", MonitoringShort(QStringLiteral("0"), false, false));
        Add("CmonWeedsPestsShort", MonitoringShort(QStringLiteral("1, 2"), false, false));
        Add("CropCmonWeedsPestsShort", MonitoringShort(QStringLiteral("1, 2"), true, false));
        Add("CropCmonObsShort", MonitoringShort(QStringLiteral("0"), true, false));
        // Total product is simply rate times area, so 2 on 40 gives 80. It is in application units
        // and takes no account of band, configuration or unit scale, unlike Qty in the chemical
        // reports. The job's water rate and tank volume come from a left join.
        Add("ChemSprayWorksheet",
            Records(QStringLiteral("ChemRecs"),
                    {QStringLiteral("Consumables.Consumable AS Chemical"), QStringLiteral("ChemRecs.Rate"),
                     QStringLiteral("ChemRecs.Area"),
                     QStringLiteral("Nz(ChemRecs.Rate, 0) * Nz(ChemRecs.Area, 0) AS [Total Product]"),
                     QStringLiteral("ChemRecsSpray.WaterRate AS [Water Rate]"),
                     QStringLiteral("ChemRecsSpray.TankVolume AS [Tank Volume]"), QStringLiteral("ChemRecs.Target")},
                    {Con(QStringLiteral("ChemRecs")),
                     QStringLiteral("LEFT JOIN ChemRecsSpray ON ChemRecs.SprayID = ChemRecsSpray.SprayID")},
                    QString()));
        // The spray diary: one row per chemical of a job on one area and one of its targets, in the order the
        // spray records walk them (job by job, area by area).
        Add("ChemSprayDiary",
            QStringLiteral("SELECT ChemrecsSprayBrowse.*, ChemrecsTargetBrowse.Target FROM ChemrecsSprayBrowse LEFT "
                           "JOIN ChemrecsTargetBrowse ON (ChemrecsSprayBrowse.ClientID = ChemrecsTargetBrowse.ClientID) "
                           "AND (ChemrecsSprayBrowse.ChemRecsKey = ChemrecsTargetBrowse.ChemRecsKey) ORDER BY "
                           "ChemrecsSprayBrowse.BusinessUnit, ChemrecsSprayBrowse.ClientID, ChemrecsSprayBrowse.Farm, "
                           "ChemrecsSprayBrowse.FarmID, ChemrecsSprayBrowse.TheDate, ChemrecsSprayBrowse.JobNo, "
                           "ChemrecsSprayBrowse.CropName, ChemrecsSprayBrowse.CropID, ChemrecsSprayBrowse.Variety, "
                           "ChemrecsSprayBrowse.VarietyID, ChemrecsSprayBrowse.CropCode, ChemrecsSprayBrowse.Pdk, "
                           "ChemrecsSprayBrowse.PdkID, ChemrecsSprayBrowse.[Growth Stage], "
                           "ChemrecsSprayBrowse.Chemical, ChemrecsTargetBrowse.Target"));
        // Yes is stored as -1, so a capital project is one whose flag is not 0.
        Add("Projects",
            QStringLiteral(
                "SELECT Projects.ProjectName, Projects.Code, Projects.IsCapex, Projects.IsCurrent, Projects.TheDate, "
                "Projects.StartDate, Projects.EndDate, NULL AS BusinessUnit, Projects.Notes, Projects.ProjectID "
                "FROM Projects WHERE Projects.IsCapex = 0 UNION ALL "
                "SELECT Projects.ProjectName, Projects.Code, Projects.IsCapex, Projects.IsCurrent, Projects.TheDate, "
                "Projects.StartDate, Projects.EndDate, ClientBudget.ChildName AS BusinessUnit, Projects.Notes, "
                "Projects.ProjectID FROM (Projects INNER JOIN ClientProjects ON Projects.ProjectID = "
                "ClientProjects.ProjectID) INNER JOIN ClientBudget ON ClientProjects.ClientID = ClientBudget.ID "
                "WHERE Projects.IsCapex <> 0 ORDER BY ProjectName"));
        // A saved query sorted by the end of the withholding period within a paddock. The
        // livestock list has an entry with the same text under a slightly different name.
        Add("ChemWithHolding",
            QStringLiteral("SELECT * FROM chemwithholding ORDER BY Farm, Paddock, [Withholding Ends]"));
        // A contact who is both vendor and client appears once, as this is one condition on one
        // row. The flags are compared with 0 because Yes isn't stored as 1.
        Add("VendorsAndCustomers",
            QStringLiteral("SELECT * FROM ContactsBrowse WHERE (Is_Vendor <> 0) OR (Is_Client <> 0)"));
        // One row per paddock and season. A paddock with barley and wheat in one season shows
        // Barley, the first by name, with Crops 2 and the two areas added together. CropCode is
        // counted, so a row without one would not add to the number.
        Add("CropRotationsCondensed",
            Grouped({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                     QStringLiteral("CropStats.[Year] AS Season"), QStringLiteral("CropStats.PdkID"),
                     QStringLiteral("PaddockList.FarmID")},
                    {QStringLiteral("Min(CropNames.CropName) AS Crop"),
                     QStringLiteral("Count(CropStats.CropCode) AS Crops"),
                     QStringLiteral("Sum(CropStats.Area) AS [Cropped Area]")},
                    Joins(QStringLiteral("CropStats"),
                          {Pdk(QStringLiteral("CropStats")),
                           QStringLiteral("LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID")}),
                    QString(), QStringLiteral("PaddockList.Farm, PaddockList.Pdk, CropStats.[Year]")));
        // Areas and yields of each crop and variety in a season, over all paddocks. The joins are
        // left joins, so areas whose crop or variety isn't known are totalled in a row without a
        // name.
        Add("CroppedAreasCondensed",
            Grouped({QStringLiteral("CropStats.[Year] AS Season"), QStringLiteral("CropNames.CropName AS Crop"),
                     QStringLiteral("CropVarieties.Variety"), QStringLiteral("CropStats.CropID"),
                     QStringLiteral("CropStats.VarietyID")},
                    {QStringLiteral("Count(CropStats.PdkID) AS Paddocks"),
                     QStringLiteral("Sum(CropStats.Area) AS [Total Area]"),
                     QStringLiteral("Sum(CropStats.TotYield) AS [Total Yield]")},
                    QStringLiteral("(CropStats LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN "
                                   "CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID"),
                    QString(), QStringLiteral("CropStats.[Year], CropNames.CropName, CropVarieties.Variety")));
        Add("OtherCostItems", QStringLiteral("select * from OtherCostItems"));
        // Three of the entries here read saved views and add only an order, so their columns are
        // defined in the database and not in this file.
        Add("OtherCostRecs", QStringLiteral("SELECT * FROM OtherCostRecsBrowse ORDER BY Farm, Paddock, [Year]"));
        Add("CropStats_Budget",
            QStringLiteral("SELECT * FROM CropStats_BudgetBrowse ORDER BY Budget, Farm, Paddock, Season"));
        // The budget form of PaddockMargins: the plan leads the order and a further net figure per
        // arable area is added. The view must have a Budget column for it.
        Add("FPYStats_Budget", PaddockMargins(QStringLiteral("FPYStats_BudgetBrowse"), true));
        Add("WeatherStations", QStringLiteral("SELECT * FROM WeatherStationsBrowse ORDER BY Gauge"));
        // The sowing records of plans, with the plan's description in front; the actual records
        // follow two entries further on and carry the yield instead.
        Add("CropRecs_Budget", SowingRecs(true));
        Add("CropYieldReps_Budget", YieldReps(QStringLiteral("CropStats_Budget"), true));
        Add("CropRecs", SowingRecs(false));
        Add("SundRecs", SundryRecs());
        Add("Acquirers", QStringLiteral("SELECT * FROM AcquirersBrowse"));
        // The order goes by position because a UNION takes its names from the first half and has
        // one order for both. The numbers stand for farm, paddock, season, date, zone, site, table
        // name and item order, in that sequence, so soil rows and leaf rows of one site stay in
        // separate blocks. Moving a column in SoilOrLeafData changes what these numbers mean.
        Add("SoilAndLeafData", SoilOrLeafData(Soil) + QStringLiteral(" UNION ALL ") + SoilOrLeafData(Leaf) +
                                   QStringLiteral(" ORDER BY 1, 2, 4, 7, 8, 9, 15, 14"));
        // UNION without ALL removes duplicates, within each half and between them, so a soil and a
        // leaf sample from the same zone on the same day give one entry. The positions stand for
        // farm, paddock, season, date and zone.
        Add("SoilAndLeafGrouping", SoilOrLeafGrouping(Soil) + QStringLiteral(" UNION ") + SoilOrLeafGrouping(Leaf) +
                                       QStringLiteral(" ORDER BY 1, 2, 4, 5, 6"));
        // True gives the listing by crop. For manual work it changes the treated area and leaves
        // out the project columns; for machinery, two entries below, it also changes the crop
        // join, so whole-paddock jobs appear on each crop.
        Add("ManualWorkRecsByCrop", ManualRecs(true));
        Add("ManualWorkRecs", ManualRecs(false));
        Add("WorkRecs", MachineryRecs(false));
        Add("CropWorkRecs", MachineryRecs(true));
        // Deliveries in the order they were made, by date and time. The next entry holds the same
        // columns and rows with the paddock leading the order.
        Add("HarvestDeliveries",
            Select(DeliveryColumns(), HarvestFrom(), QString(),
                   QStringLiteral("HarvRecs.TheDate, HarvRecs.TheTime, PaddockList.Farm, PaddockList.Pdk")));
        Add("HarvestDeliveriesByPdk",
            Select(DeliveryColumns(), HarvestFrom(), QString(),
                   QStringLiteral("PaddockList.Farm, PaddockList.Pdk, HarvRecs.TheDate, HarvRecs.TheTime")));
        Add("CmonWeedsPestsZonesShort", MonitoringShort(QStringLiteral("1, 2"), false, true));
        Add("CmonObsZonesShort", MonitoringShort(QStringLiteral("0"), false, true));
        // Test results of a harvest, averaged for each test item and headed by its number. The
        // inner join on the detail table leaves out harvests without a test. Receipt and job
        // number are among the rows, so separate loads stay separate.
        Add("HarvestTestsRecs",
            Crosstab(
                QStringLiteral("Avg(HarvestTestsDet.Result)"),
                {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                 QStringLiteral("HarvRecs.[Year] AS Season"), QStringLiteral("HarvRecs.TheDate AS [Date]"),
                 QStringLiteral("CropNames.CropName AS Crop"), QStringLiteral("CropVarieties.Variety"),
                 QStringLiteral("HarvRecs.Receipt"), QStringLiteral("HarvRecs.JobNo"),
                 QStringLiteral("HarvRecs.ClientID"), QStringLiteral("HarvRecs.PdkID")},
                QStringLiteral("(((HarvRecs INNER JOIN PaddockList ON HarvRecs.PdkID = PaddockList.PdkID) LEFT JOIN "
                               "CropNames ON HarvRecs.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON "
                               "HarvRecs.VarietyID = CropVarieties.VarietyID) INNER JOIN HarvestTestsDet ON "
                               "HarvRecs.HarvRecsKey = HarvestTestsDet.HarvRecsKey"),
                QString(), QStringLiteral("HarvestTestsDet.ID")));
        // The permanent plantings, with farm and paddock under the titles Vineyard and Block. The
        // crop is found through the variety, so a planting without a known variety shows neither,
        // but still keeps its row.
        Add("VBVAList",
            Select({QStringLiteral("PaddockList.Farm AS Vineyard"), QStringLiteral("PaddockList.Pdk AS Block"),
                    QStringLiteral("CropNames.CropName AS Crop"), QStringLiteral("CropVarieties.Variety"),
                    QStringLiteral("PerennialCrops.Area"), QStringLiteral("PerennialCrops.CropYear AS [Year Planted]"),
                    QStringLiteral("PerennialCrops.RowSpacing AS [Row Spacing]"),
                    QStringLiteral("PerennialCrops.PlantsPerMetre AS [Plants/Metre]"),
                    QStringLiteral("PerennialCrops.PdkID"), QStringLiteral("PaddockList.FarmID"),
                    QStringLiteral("PerennialCrops.VarietyID")},
                   QStringLiteral(
                       "((PerennialCrops INNER JOIN PaddockList ON PerennialCrops.PdkID = PaddockList.PdkID) LEFT JOIN "
                       "CropVarieties ON PerennialCrops.VarietyID = CropVarieties.VarietyID) LEFT JOIN CropNames ON "
                       "CropVarieties.CropID = CropNames.CropID"),
                   QString(), QStringLiteral("PaddockList.Farm, PaddockList.Pdk, CropVarieties.Variety")));
        // The dates on which growth stages were reached. Stage and variety are left joins, and the
        // order is by season first and date last, so within a block the stages follow one another
        // in time.
        Add("VitiPhenologyDates",
            Select({QStringLiteral("PaddockList.Farm AS Vineyard"), QStringLiteral("PaddockList.Pdk AS Block"),
                    QStringLiteral("PhenologyDates.[Year] AS Season"), QStringLiteral("CropVarieties.Variety"),
                    QStringLiteral("GrowthStagesMaster.Stage AS [Growth Stage]"),
                    QStringLiteral("PhenologyDates.TheDate AS [Date]"), QStringLiteral("PhenologyDates.Notes"),
                    QStringLiteral("PhenologyDates.ClientID"), QStringLiteral("PhenologyDates.PdkID")},
                   QStringLiteral(
                       "((PhenologyDates INNER JOIN PaddockList ON PhenologyDates.PdkID = PaddockList.PdkID) LEFT JOIN "
                       "CropVarieties ON PhenologyDates.VarietyID = CropVarieties.VarietyID) LEFT JOIN "
                       "GrowthStagesMaster ON PhenologyDates.GrowthID = GrowthStagesMaster.GrowthID"),
                   QString(),
                   QStringLiteral("PhenologyDates.[Year], PaddockList.Farm, PaddockList.Pdk, PhenologyDates.TheDate")));
        // The highest result is shown and not the sum, so for repeated readings of 0 and 1 the
        // cell says 1. The type of test comes through TestFrom's extra joins, as it hangs on the
        // sample header. TestID and Site keep the samples apart.
        Add("VirusRecs",
            Crosstab(QStringLiteral("Max(VirusRecsDet.Result)"),
                     {QStringLiteral("VirusRecs.ClientID"), QStringLiteral("PaddockList.Farm"),
                      QStringLiteral("PaddockList.FarmID"), QStringLiteral("PaddockList.Pdk"),
                      QStringLiteral("VirusRecs.PdkID"), QStringLiteral("VirusRecs.[Year]"),
                      QStringLiteral("VirusTestTypes.VirusTestType"),
                      QStringLiteral("CropSeasonNames.CropName AS Crop"), QStringLiteral("VirusRecs.TheDate AS [Date]"),
                      QStringLiteral("VirusRecs.TestID AS [Test ID]"), QStringLiteral("VirusRecs.Site AS [Sample ID]"),
                      QStringLiteral("VirusRecs.Comment")},
                     TestFrom(Virus, {QStringLiteral("LEFT JOIN VirusTestTypes ON VirusRecs.VirusTestTypeID = "
                                                     "VirusTestTypes.VirusTestTypeID")}),
                     QString(), QStringLiteral("VirusTest.ID")));
        // Salt and bud tests share one layout, built from kinds that have neither zone nor stage.
        // The bud tests have further entries below that also split the rows by the site on the
        // detail row.
        Add("SaltRecs", SiteCrosstab(Salt));
        Add("BudRecs", SiteCrosstab(Bud));
        Add("SaltRecsLong", TestLong(Salt));
        // The site here is that of the detail row and not of the sample, so one sample with three
        // bud sites gives three rows. The business unit is joined through the extra list, before
        // the detail rows.
        Add("BudRecsReport",
            Crosstab(QStringLiteral("Sum(BudRecsDet.Result)"),
                     {QStringLiteral("ClientBudget.ChildName AS BusinessUnit"), QStringLiteral("BudRecs.ClientID"),
                      QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk"),
                      QStringLiteral("BudRecs.PdkID"), QStringLiteral("BudRecs.TheDate"),
                      QStringLiteral("BudRecs.[Year]"), QStringLiteral("CropSeasonNames.CropName AS Crop"),
                      QStringLiteral("BudRecsDet.Site"), QStringLiteral("PaddockList.IsCode AS ISCode")},
                     TestFrom(Bud, {BU(QStringLiteral("BudRecs"))}), QString(), QStringLiteral("BudTest.Id")));
        // Pruning assessment and yield management of one season: the bud counts and yields of each block, for the
        // user whose report filter of blocks applies.
        Add("qyPruningAssessment",
            QStringLiteral(
                "PARAMETERS Season Text ( 255 ), UserID Long; "
                "SELECT PaddockList.Farm AS Vineyard, PaddockList.Pdk AS Block, CropSeasonNames.Variety, "
                "BudRecs.[Year] AS Season, "
                "BudRecs.TheDate AS [Date], BudRecs.Site, BudTest.LongName AS Item, Avg(BudRecsDet.Result) AS Result, "
                "BudRecs.PdkID FROM (((BudRecs INNER JOIN PaddockList ON BudRecs.PdkID = PaddockList.PdkID) LEFT JOIN "
                "CropSeasonNames ON (BudRecs.PdkID = CropSeasonNames.PdkID) AND (BudRecs.[Year] = "
                "CropSeasonNames.[Year]) AND "
                "(BudRecs.CropCode = CropSeasonNames.CropCode)) INNER JOIN BudRecsDet ON BudRecs.JobNo = "
                "BudRecsDet.JobNo) "
                "INNER JOIN BudTest ON BudRecsDet.ID = BudTest.ID WHERE (BudRecs.[Year] = [Season]) AND "
                "(PaddockList.FarmID NOT IN (SELECT FarmID FROM rptFarmFilter WHERE UserID = [UserID])) "
                "GROUP BY PaddockList.Farm, PaddockList.Pdk, CropSeasonNames.Variety, BudRecs.[Year], BudRecs.TheDate, "
                "BudRecs.Site, BudTest.LongName, BudRecs.PdkID ORDER BY PaddockList.Farm, PaddockList.Pdk, "
                "BudRecs.TheDate"));
        // The text opens with a PARAMETERS clause and not with SELECT, which matters to code that
        // edits a statement by its beginning. The season is declared as text. Yield per area is 0
        // where the area is 0 or missing, and crops and varieties come by left joins, so a crop
        // row without them still counts.
        Add("qyYieldManagement",
            QStringLiteral(
                "PARAMETERS Season Text ( 255 ), UserID Long; "
                "SELECT PaddockList.Farm AS Vineyard, PaddockList.Pdk AS Block, CropNames.CropName AS Crop, "
                "CropVarieties.Variety, CropStats.[Year] AS Season, CropStats.Area, CropStats.TotYield AS [Total "
                "Yield], "
                "IIf(CropStats.Area > 0, CropStats.TotYield / CropStats.Area, 0) AS [Yield/Ha], CropStats.PdkID "
                "FROM ((CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID) LEFT JOIN CropNames "
                "ON "
                "CropStats.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON CropStats.VarietyID = "
                "CropVarieties.VarietyID "
                "WHERE (CropStats.[Year] = [Season]) AND (PaddockList.FarmID NOT IN (SELECT FarmID FROM rptFarmFilter "
                "WHERE "
                "UserID = [UserID])) ORDER BY PaddockList.Farm, PaddockList.Pdk"));
        // Daily readings with the station's name. The inner join leaves out readings whose gauge
        // isn't in RainGauges. GaugeID is kept as the last column for filtering.
        Add("qryWeatherBrowse",
            Select({QStringLiteral("RainGauges.Gauge AS Station"), QStringLiteral("WeatherStationData.TheDate AS [Date]"),
                    QStringLiteral("WeatherStationData.Rainfall AS Rain"),
                    QStringLiteral("WeatherStationData.MinTemp AS [Min Temp]"),
                    QStringLiteral("WeatherStationData.MaxTemp AS [Max Temp]"),
                    QStringLiteral("WeatherStationData.MinHumidity AS [Min Humidity]"),
                    QStringLiteral("WeatherStationData.MaxHumidity AS [Max Humidity]"),
                    QStringLiteral("WeatherStationData.Evaporation"), QStringLiteral("WeatherStationData.GaugeID")},
                   QStringLiteral("WeatherStationData INNER JOIN RainGauges ON WeatherStationData.GaugeID = "
                                  "RainGauges.GaugeID"),
                   QString(), QStringLiteral("RainGauges.Gauge, WeatherStationData.TheDate")));
        // Both sites are shown, the sample's and the bud's, and both are grouping columns.
        // TestFrom supplies paddock and crop, so samples without a known crop stay in with empty
        // crop columns.
        Add("BudRecsBrowse",
            Crosstab(QStringLiteral("Sum(BudRecsDet.Result)"),
                     {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.FarmID"),
                      QStringLiteral("PaddockList.Pdk AS Paddock"), QStringLiteral("BudRecs.PdkID"),
                      QStringLiteral("BudRecs.[Year] AS Season"), QStringLiteral("BudRecs.TheDate AS [Date]"),
                      QStringLiteral("CropSeasonNames.CropName AS Crop"), QStringLiteral("CropSeasonNames.Variety"),
                      QStringLiteral("BudRecs.Site AS [Sample Site]"), QStringLiteral("BudRecsDet.Site AS [Bud Site]"),
                      QStringLiteral("BudRecs.CropCode"), QStringLiteral("BudRecs.ClientID")},
                     TestFrom(Bud), QString(), QStringLiteral("BudTest.Id")));
        // The template the harvest discrepancy report fills in: deliveries of each crop season against what its
        // cropped area yielded.
        Add("HarvestDiscrepacyRpt1_TemplateSQL",
            Grouped({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                     QStringLiteral("CropStats.[Year] AS Season"), QStringLiteral("CropNames.CropName AS Crop"),
                     QStringLiteral("CropVarieties.Variety"), QStringLiteral("CropStats.Area"),
                     QStringLiteral("CropStats.TotYield AS [Recorded Yield]"), QStringLiteral("CropStats.CropCode"),
                     QStringLiteral("CropStats.PdkID"), QStringLiteral("CropStats.ClientID")},
                    {QStringLiteral("Sum(HarvRecs.TotUnits) AS [Delivered Units]"),
                     QStringLiteral("Nz(CropStats.TotYield, 0) - Nz(Sum(HarvRecs.TotUnits), 0) AS Discrepancy")},
                    QStringLiteral(
                        "(((CropStats INNER JOIN PaddockList ON CropStats.PdkID = PaddockList.PdkID) LEFT JOIN "
                        "CropNames ON CropStats.CropID = CropNames.CropID) LEFT JOIN CropVarieties ON "
                        "CropStats.VarietyID = CropVarieties.VarietyID) LEFT JOIN HarvRecs ON (CropStats.PdkID = "
                        "HarvRecs.PdkID) AND (CropStats.[Year] = HarvRecs.[Year]) AND (CropStats.CropCode = "
                        "HarvRecs.CropCode) AND (HarvRecs.PABRID = 0)"),
                    QString(),
                    QStringLiteral("PaddockList.Farm, PaddockList.Pdk, CropStats.[Year], CropStats.CropCode")));
        // The zone forms of the soil and leaf reports, with ZoneMapID as a further row column.
        // Samples from different zones that are otherwise alike are separate rows here and share
        // one in the forms without zones.
        Add("SoilRecsShort_Zones", TestShort(Soil, true, true, true));
        Add("LeafRecsShort_Zones", TestShort(Leaf, true, true, true));
        // The joined form, where each row also names its project or is marked as work outside one.
        Add("WhoDidWhatRep_Projects", WhoDidWhat(true));
        Add("AllLabrRecs", QStringLiteral("SELECT * FROM LabrRecsAllTasks ORDER BY LabrName"));
        // Passing false makes the monitoring join inner, so harvests without values are left out;
        // FullHarvestSummary is the same text with a left join.
        Add("HarvMonResults_SQLServer", HarvestMonitoring(false));
        // Deliveries counted and added up for each paddock, season and crop, with the first and
        // last date. Loads of 20 and 30 on two days give 2 deliveries and 50 units. Rows are split
        // by variety, so a crop code harvested with two varieties recorded gives two lines.
        Add("HarvestDeliveriesByPdkTotals",
            Grouped({QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                     QStringLiteral("HarvRecs.[Year] AS Season"), QStringLiteral("CropNames.CropName AS Crop"),
                     QStringLiteral("CropVarieties.Variety"), QStringLiteral("HarvRecs.CropCode"),
                     QStringLiteral("HarvRecs.PdkID"), QStringLiteral("PaddockList.FarmID"),
                     QStringLiteral("HarvRecs.ClientID")},
                    {QStringLiteral("Count(HarvRecs.JobNo) AS Deliveries"),
                     QStringLiteral("Sum(HarvRecs.TotUnits) AS [Total Units]"),
                     QStringLiteral("Min(HarvRecs.TheDate) AS [First Delivery]"),
                     QStringLiteral("Max(HarvRecs.TheDate) AS [Last Delivery]")},
                    HarvestFrom(), QString(),
                    QStringLiteral("PaddockList.Farm, PaddockList.Pdk, HarvRecs.[Year], HarvRecs.CropCode")));
        // Spraying conditions once per spray, however many chemicals went into the tank.
        Add("ChemConditionsMulti",
            Select(QStringList{QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock"),
                               QStringLiteral("ChemRecs.[Year] AS Season"),
                               QStringLiteral("ChemRecs.TheDate AS [Date]"),
                               QStringLiteral("CropSeasonNames.CropName AS Crop")} +
                       WeatherColumns() +
                       QStringList{QStringLiteral("ChemRecs.JobNo"), QStringLiteral("ChemRecs.ClientID"),
                                   QStringLiteral("ChemRecs.PdkID"), QStringLiteral("PaddockList.FarmID")},
                   Joins(QStringLiteral("ChemRecs"),
                         {Pdk(QStringLiteral("ChemRecs")), Crop(QStringLiteral("ChemRecs")),
                          QStringLiteral("INNER JOIN ChemRecsWeather ON ChemRecs.SprayID = ChemRecsWeather.SprayID")}),
                   QString(), RecordOrder(QStringLiteral("ChemRecs")), true));
        // The finished list is moved or built in place into the static; from here on nothing in
        // this file changes it, and the functions that use it receive it as const.
        return S;
    }();
    return Statements;
}

// ------------------------------------------------------------------------------------------------------------
// Livestock

QString Mobs(const QString &Where, bool Tally)
{
    // These columns are selected and, in the form with a tally, grouped by as well. MobID is among
    // them, so two mobs with the same code are never added together.
    QStringList Groups = {
        QStringLiteral("LS_MobsList.MobCode"),     QStringLiteral("LS_MobsList.Nickname"),
        QStringLiteral("LS_Categories.Category"),  QStringLiteral("LS_SubCats.SubCategory AS SubCategory"),
        QStringLiteral("LS_MobsList.Sex"),         QStringLiteral("LS_MobsList.YearBorn"),
        QStringLiteral("LS_MobsList.Tag"),         QStringLiteral("LS_MobsList.[Current]"),
        QStringLiteral("LS_MobsList.OnAgistment"), QStringLiteral("LS_MobsList.ClientID"),
        QStringLiteral("LS_MobsList.MobID"),       QStringLiteral("LS_MobsList.CatID"),
        QStringLiteral("LS_MobsList.SubCatID")};
    // The test for a current stocking stands in the join condition and not in WHERE. That way a
    // mob that stands in no paddock keeps its row with an empty tally; in WHERE the test would
    // remove it. Several current stockings of one mob give several joined rows, which the sum
    // below brings together.
    const QString From =
        QStringLiteral("((LS_MobsList LEFT JOIN LS_Categories ON LS_MobsList.CatID = "
                       "LS_Categories.CatID) LEFT JOIN LS_SubCats "
                       "ON LS_MobsList.ClientID = LS_SubCats.ClientID AND LS_MobsList.CatID = LS_SubCats.CatID AND "
                       "LS_MobsList.SubCatID = LS_SubCats.SubCatID) LEFT JOIN LS_StkdPdks ON "
                       "(LS_MobsList.MobID = LS_StkdPdks.MobID) "
                       "AND (LS_StkdPdks.[Current] <> 0)");
    // Without a tally the stocking table isn't joined at all, so a mob doesn't repeat for each
    // paddock it stands in. Here the order is by category and then code, while the tally form
    // orders by code alone.
    if (!Tally)
        return Select(Groups,
                      QStringLiteral("(LS_MobsList LEFT JOIN LS_Categories ON LS_MobsList.CatID = "
                                     "LS_Categories.CatID) LEFT JOIN LS_SubCats ON LS_MobsList.ClientID = "
                                     "LS_SubCats.ClientID AND LS_MobsList.CatID = LS_SubCats.CatID AND "
                                     "LS_MobsList.SubCatID = LS_SubCats.SubCatID"),
                      Where, QStringLiteral("LS_Categories.Category, LS_MobsList.MobCode"));
    // A mob with 120 head in one paddock and 80 in another shows 200. Stockings that have ended
    // aren't counted.
    return Grouped(Groups, {QStringLiteral("Sum(LS_StkdPdks.Tally) AS Tally")}, From, Where,
                   QStringLiteral("LS_MobsList.MobCode"));
}

// Mob activity records of one kind of consumable (16 treatments, 32 feeds).
QString MobRecords(int Type, const QString &Where = QString())
{
    // Type goes in as a number, and Where is added after it with AND, so it must be a single
    // comparison or bracketed. The end of withholding is the date plus the item's days: 1 March
    // and 14 days give 15 March, and an item without days gives the date itself. The item is an
    // inner join, since its type is what selects the record; mob, paddock and unit may be missing.
    return Select(
        {QStringLiteral("ls_MobRecs.TheDate AS [Date]"), QStringLiteral("LS_MobsList.MobCode AS Mob"),
         QStringLiteral("ls_MobRecs.[Group]"), QStringLiteral("PaddockList.Farm"),
         QStringLiteral("PaddockList.Pdk AS Paddock"), QStringLiteral("Consumables.Consumable AS Item"),
         QStringLiteral("ls_MobRecs.Tally"), QStringLiteral("ls_MobRecs.RateHd AS [Rate/Head]"),
         QStringLiteral("Units.Unit"), QStringLiteral("ls_MobRecs.TtlCst AS [Total Cost]"),
         QStringLiteral("Consumables.WithHold AS [Withholding Days]"),
         QStringLiteral("ls_MobRecs.TheDate + Nz(Consumables.WithHold, 0) AS [Withholding Ends]"),
         QStringLiteral("ls_MobRecs.JobNo"), QStringLiteral("ls_MobRecs.ClientID"), QStringLiteral("ls_MobRecs.MobID"),
         QStringLiteral("ls_MobRecs.PdkID")},
        QStringLiteral("(((ls_MobRecs INNER JOIN Consumables ON ls_MobRecs.ConID = Consumables.ConID) LEFT JOIN "
                       "LS_MobsList ON ls_MobRecs.MobID = LS_MobsList.MobID) LEFT JOIN PaddockList ON "
                       "ls_MobRecs.PdkID = PaddockList.PdkID) LEFT JOIN Units ON ls_MobRecs.UnitID = Units.UnitID"),
        And(QStringLiteral("Consumables.Type = %1").arg(Type), Where),
        QStringLiteral("ls_MobRecs.TheDate, LS_MobsList.MobCode"));
}

// The current stockings, read by mob or by paddock. Both forms hold the same rows, and ByMob
// changes the order of the columns and of the rows.
QString StockedPaddocks(bool ByMob, bool Attributes)
{
    QStringList Columns;
    const QStringList Mob = {QStringLiteral("LS_MobsList.MobCode AS Mob"), QStringLiteral("LS_StkdPdks.[Group]"),
                             QStringLiteral("LS_Categories.Category"),
                             QStringLiteral("LS_SubCats.SubCategory AS SubCategory")};
    const QStringList Paddock = {QStringLiteral("PaddockList.Farm"), QStringLiteral("PaddockList.Pdk AS Paddock")};
    // The columns of the leading side come first, so the list reads "mob, then where it is" or
    // "paddock, then what stands in it". The inner brackets are needed because << would otherwise
    // bind before the choice.
    Columns << (ByMob ? Mob + Paddock : Paddock + Mob);
    // The date in is the moment the current stocking row began (the mob came into the paddock).
    Columns << QStringLiteral("LS_StkdPdks.Tally") << QStringLiteral("LS_StkdPdks.TheDate AS [Date In]");
    // The extra details sit between the date and the keys, so the keys stay last in either case.
    // Their tables are already joined for the plain form.
    if (Attributes)
        Columns << QStringLiteral("LS_Categories.DSE") << QStringLiteral("LS_StkdPdks.BodyWgt AS [Body Weight]")
                << QStringLiteral("LS_StkdPdks.CsIn AS [Condition Score]")
                << QStringLiteral("LS_StkdPdks.ArrivedOn AS [Arrived On]");
    Columns << QStringLiteral("LS_StkdPdks.ClientID") << QStringLiteral("LS_StkdPdks.MobID")
            << QStringLiteral("LS_StkdPdks.PdkID") << QStringLiteral("PaddockList.FarmID");
    // An inner join ties a stocking to its mob, while category, subcategory and paddock are left
    // joins. The condition takes current stockings only; a mob split over two paddocks has two of
    // them and gives two rows.
    return Select(
        Columns,
        QStringLiteral("(((LS_StkdPdks INNER JOIN LS_MobsList ON LS_StkdPdks.MobID = LS_MobsList.MobID) LEFT JOIN "
                       "LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN LS_SubCats ON "
                       "LS_MobsList.ClientID = LS_SubCats.ClientID AND LS_MobsList.CatID = LS_SubCats.CatID AND "
                       "LS_MobsList.SubCatID = LS_SubCats.SubCatID) LEFT JOIN PaddockList ON LS_StkdPdks.PdkID = "
                       "PaddockList.PdkID"),
        QStringLiteral("LS_StkdPdks.[Current] <> 0"),
        ByMob ? QStringLiteral("LS_MobsList.MobCode, PaddockList.Farm, PaddockList.Pdk")
              : QStringLiteral("PaddockList.Farm, PaddockList.Pdk, LS_MobsList.MobCode"));
}

// Head counts and stock units per category, with or without the subcategory. The groups are built
// first and the joins are the same for both, so the totals of the two listings agree.
QString CategoryNumbers(bool WithSubCategory)
{
    QStringList Groups = {QStringLiteral("LS_Categories.Category")};
    // The subcategory's number is grouped along with its name, so two subcategories that share a
    // name stay in separate rows.
    if (WithSubCategory)
        Groups << QStringLiteral("LS_SubCats.SubCategory AS OriginalDescription")
               << QStringLiteral("LS_MobsList.SubCatID");
    Groups << QStringLiteral("LS_MobsList.CatID");
    // Stock units are worked out for each stocking before they are added: 200 head at 1.5 give
    // 300. A category without a rating counts as 0 units but its head are still in the tally. Only
    // current stockings are counted.
    return Grouped(
        Groups,
        {QStringLiteral("Sum(LS_StkdPdks.Tally) AS Tally"),
         QStringLiteral("Sum(LS_StkdPdks.Tally * Nz(LS_Categories.DSE, 0)) AS DSEs")},
        QStringLiteral("((LS_StkdPdks INNER JOIN LS_MobsList ON LS_StkdPdks.MobID = LS_MobsList.MobID) LEFT JOIN "
                       "LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN LS_SubCats ON "
                       "LS_MobsList.ClientID = LS_SubCats.ClientID AND LS_MobsList.CatID = LS_SubCats.CatID AND "
                       "LS_MobsList.SubCatID = LS_SubCats.SubCatID"),
        QStringLiteral("LS_StkdPdks.[Current] <> 0"),
        WithSubCategory ? QStringLiteral("LS_Categories.Category, LS_SubCats.SubCategory")
                        : QStringLiteral("LS_Categories.Category"));
}

// Number changes of the mobs: found (positive) and lost stock.
QString LossesAndFounds(bool Summary)
{
    const QString From =
        QStringLiteral("((LS_MobStats INNER JOIN LS_MobsList ON LS_MobStats.MobID = LS_MobsList.MobID) LEFT JOIN "
                       "LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN PaddockList ON "
                       "LS_MobStats.PdkID = PaddockList.PdkID");
    // A row counts when at least one of the three figures is present and not 0; a Null is treated
    // as 0. The condition has ORs at its top level and is passed on as the entire WHERE, so
    // another condition could be added only after brackets are put around it.
    const QString Where = QStringLiteral("(Nz(LS_MobStats.Losses, 0) <> 0) OR (Nz(LS_MobStats.Found, 0) <> 0) OR "
                                         "(Nz(LS_MobStats.Strays, 0) <> 0)");
    // The summary adds the figures up for each mob over all dates and paddocks. Losses, finds and
    // strays stay in columns of their own and aren't set off against each other: losses of 5 and 2
    // and finds of 3 show as 7 and 3.
    if (Summary)
        return Grouped({QStringLiteral("LS_Categories.Category"), QStringLiteral("LS_MobsList.MobCode AS Mob"),
                        QStringLiteral("LS_MobStats.MobID")},
                       {QStringLiteral("Sum(LS_MobStats.Losses) AS Losses"),
                        QStringLiteral("Sum(LS_MobStats.Found) AS Found"),
                        QStringLiteral("Sum(LS_MobStats.Strays) AS Strays")},
                       From, Where, QStringLiteral("LS_Categories.Category, LS_MobsList.MobCode"));
    // The detailed form shows each change with its paddock and comment. It uses the same tables
    // and condition as the summary, so the two can be checked against each other.
    return Select({QStringLiteral("LS_MobStats.TheDate AS [Date]"), QStringLiteral("LS_MobsList.MobCode AS Mob"),
                   QStringLiteral("LS_Categories.Category"), QStringLiteral("PaddockList.Farm"),
                   QStringLiteral("PaddockList.Pdk AS Paddock"), QStringLiteral("LS_MobStats.Losses"),
                   QStringLiteral("LS_MobStats.Found"), QStringLiteral("LS_MobStats.Strays"),
                   QStringLiteral("LS_MobStats.Comments"), QStringLiteral("LS_MobStats.JobNo"),
                   QStringLiteral("LS_MobStats.ClientID"), QStringLiteral("LS_MobStats.MobID"),
                   QStringLiteral("LS_MobStats.PdkID")},
                  From, Where, QStringLiteral("LS_MobStats.TheDate, LS_MobsList.MobCode"));
}

// Shared frame of the wool lot listings: shearing and lot number first, the caller's columns in
// the middle, the keys at the end. It is limited to one shearing, whose number stays in the text
// as the named parameter :aShearingID for the caller to fill in.
QString WoolLots(const QStringList &Own, const QString &Joined, const QString &Order)
{
    // The first join is already in brackets, so exactly one more can be appended without further
    // ones. Joined must begin with a blank, as it follows the closing bracket directly; a join
    // that needs two tables brings them as one bracketed pair.
    return Select(
        QStringList{QStringLiteral("LS_Shearings.[Name] AS Shearing"),
                    QStringLiteral("LS_WoolLots.LotNumber AS [Lot No]")} +
            Own +
            QStringList{QStringLiteral("LS_WoolLots.ShearingID"), QStringLiteral("LS_WoolLots.WoolLotID"),
                        QStringLiteral("LS_WoolLots.ClientID")},
        QStringLiteral("(LS_WoolLots INNER JOIN LS_Shearings ON LS_WoolLots.ShearingID = LS_Shearings.ShearingID)") +
            Joined,
        QStringLiteral("LS_WoolLots.ShearingID = :aShearingID"), Order);
}

// Animals with an NLIS number, split by whether it has been reconciled. An animal whose number is
// Null or empty belongs to neither list.
QString NlisAnimals(bool Reconciled)
{
    // The marker in the condition takes the comparison operator: "<> 0" for reconciled and "= 0"
    // for the rest. Nz counts a flag never set as not reconciled, so each numbered animal is in
    // exactly one of the two lists.
    return Select({QStringLiteral("SA_Animals.NLISID"), QStringLiteral("SA_Animals.VisualID AS [Visual ID]"),
                   QStringLiteral("LS_MobsList.MobCode AS Mob"), QStringLiteral("SA_Animals.Sex"),
                   QStringLiteral("SA_Animals.BirthDate AS [Birth Date]"),
                   QStringLiteral("SA_Animals.NLISReconciledDate AS [Reconciled On]"),
                   QStringLiteral("SA_Animals.AnimalID"), QStringLiteral("SA_Animals.ClientID")},
                  QStringLiteral("SA_Animals LEFT JOIN LS_MobsList ON SA_Animals.MobID = LS_MobsList.MobID"),
                  QStringLiteral("(SA_Animals.NLISID <> '') AND (Nz(SA_Animals.NLISReconciled, 0) %1 0)")
                      .arg(Reconciled ? QStringLiteral("<>") : QStringLiteral("=")),
                  QStringLiteral("LS_MobsList.MobCode, SA_Animals.NLISID"));
}

// The livestock statements, kept apart from the general ones so that a name may exist in both.
// MobsList does, and both lists take its text from MobList.
const TStatements &LSBrowseStatements()
{
    // Built once on the first call, in the same way as the general list.
    static const TStatements Statements = [] {
        TStatements S;
        auto Add = [&S](const char *Name, const QString &SQL) { S.append({QString::fromLatin1(Name), SQL}); };
        // A template with three markers: the title of the name column, the item type and a further
        // condition. The condition follows the bracketed type directly, so it has to start with "
        // AND" or be empty. The three are filled in one call, which replaces them in a single
        // pass.
        const QString FeedOrTreatment = QStringLiteral(
            "SELECT Consumables.Consumable AS %1, Consumables.WithHold AS [Withholding Days], Units.Unit, "
            "Consumables.Cost, Consumables.CurrentlyInUse AS [In Use], Consumables.Notes, Consumables.ConID, "
            "Consumables.ClientID FROM Consumables LEFT JOIN Units ON Consumables.UnitID = Units.UnitID WHERE "
            "(Consumables.Type = %2)%3 ORDER BY Consumables.Consumable");
        // Treatments are the items of type 16 and feeds those of type 32, the same numbers
        // MobRecords uses for the activity records. Items no longer in use are included in both.
        Add("LS_VetTreatments", FeedOrTreatment.arg(QStringLiteral("Treatment"), QStringLiteral("16"), QString()));
        Add("LS_SuppFeeds", FeedOrTreatment.arg(QStringLiteral("Feed"), QStringLiteral("32"), QString()));
        // A category without subcategories keeps one row through the left join, and one with three
        // gives three. The join here is on the category alone, without a client, since this list
        // isn't read from a client's mobs.
        Add("LivestockCategories",
            Select({QStringLiteral("LS_Categories.Category"), QStringLiteral("LS_SubCats.SubCategory AS SubCategory"),
                    QStringLiteral("LS_Categories.Males"), QStringLiteral("LS_Categories.Females"),
                    QStringLiteral("LS_Categories.Neuter"), QStringLiteral("LS_Categories.Gestation"),
                    QStringLiteral("LS_Categories.CatID"), QStringLiteral("LS_SubCats.SubCatID")},
                   QStringLiteral("LS_Categories LEFT JOIN LS_SubCats ON LS_Categories.CatID = LS_SubCats.CatID"),
                   QString(), QStringLiteral("LS_Categories.Category, LS_SubCats.SubCategory")));
        // Mobs that are current, with their head count. The true asks for the tally form, so a
        // current mob that stands in no paddock is listed with an empty tally.
        Add("LS_MobsListFull", Mobs(QStringLiteral("(LS_MobsList.[Current] <> 0)"), true));
        // The feed list again, with the template's third marker used to leave out items no longer
        // in use.
        Add("CurrentLSSuppFeeds", FeedOrTreatment.arg(QStringLiteral("Feed"), QStringLiteral("32"),
                                                      QStringLiteral(" AND (Consumables.CurrentlyInUse <> 0)")));
        // By mob here and by paddock in the next entry, from the same rows. Neither asks for the
        // extra attributes of the stocking.
        Add("Mob_Paddock_List", StockedPaddocks(true, false));
        Add("Paddock_Mob_List", StockedPaddocks(false, false));
        // With subcategories; JustCategories further down leaves them out and so gives one row per
        // category.
        Add("CategoryNumbers", CategoryNumbers(true));
        // The activities offered, with a flag for those the user has added. There is no condition,
        // so the whole table is listed by name.
        Add("LS_Activities",
            Select({QStringLiteral("LS_Activity.Activity"), QStringLiteral("LS_Activity.UserDefined AS [User Defined]"),
                    QStringLiteral("LS_Activity.ActivityID")},
                   QStringLiteral("LS_Activity"), QString(), QStringLiteral("LS_Activity.Activity")));
        // A livestock product's withholding period is the WithHold its dialog writes.
        Add("VetWithhold", MobRecords(16, QStringLiteral("Nz(Consumables.WithHold, 0) > 0")));
        // The same text as ChemWithHolding in the general list, so both modules show the same
        // paddocks with a running period.
        Add("ChemWithhold", QStringLiteral("SELECT * FROM chemwithholding ORDER BY Farm, Paddock, [Withholding Ends]"));
        Add("MobsList", MobList());
        Add("JustCategories", CategoryNumbers(false));
        // The period counts up to and including its last day, because the comparison is >=. With
        // an item of 14 days given on 1 March the record is listed until 15 March. Date() is
        // evaluated by the engine when the query runs, so the text itself never goes out of date.
        Add("CurrentVetWithhold",
            MobRecords(16, QStringLiteral("ls_MobRecs.TheDate + Nz(Consumables.WithHold, 0) >= Date()")));
        // The summaries of one shearing, without the super summaries, which live in the same table
        // and are marked by a flag. The shearing is a named parameter, and no order is given.
        Add("WoolSummaries",
            Select({QStringLiteral("LS_Shearings.[Name] AS Shearing"), QStringLiteral("LS_WoolSummaries.Bales"),
                    QStringLiteral("LS_WoolSummaries.GreasyKg AS [Greasy Kg]"),
                    QStringLiteral("LS_WoolSummaries.CleanKg AS [Clean Kg]"),
                    QStringLiteral("LS_WoolSummaries.GrossProceeds AS [Gross Proceeds]"),
                    QStringLiteral("LS_WoolSummaries.NetProceeds AS [Net Proceeds]"),
                    QStringLiteral("LS_WoolSummaries.ShearingID"), QStringLiteral("LS_WoolSummaries.SummaryID"),
                    QStringLiteral("LS_WoolSummaries.ClientID")},
                   QStringLiteral("LS_WoolSummaries INNER JOIN LS_Shearings ON LS_WoolSummaries.ShearingID = "
                                  "LS_Shearings.ShearingID"),
                   QStringLiteral(
                       "(LS_WoolSummaries.IsSuperSummary = 0) AND (LS_WoolSummaries.ShearingID = :aShearingID)")));
        // LS_WoolSummaries plays two parts: the ordinary summary and, under the alias Super, the
        // one that gathers it. A link table ties them, so a summary in two super summaries is
        // listed under both. The parameter applies to the shearing of the ordinary summary.
        Add("WoolSuperSummaries",
            Select({QStringLiteral("Super.[Name] AS [Super Summary]"),
                    QStringLiteral("LS_Shearings.[Name] AS Shearing"), QStringLiteral("LS_WoolSummaries.Bales"),
                    QStringLiteral("LS_WoolSummaries.GreasyKg AS [Greasy Kg]"),
                    QStringLiteral("LS_WoolSummaries.CleanKg AS [Clean Kg]"),
                    QStringLiteral("LS_WoolSummaries.NetProceeds AS [Net Proceeds]"),
                    QStringLiteral("Super.SummaryID AS SuperSummaryID"), QStringLiteral("LS_WoolSummaries.SummaryID"),
                    QStringLiteral("LS_WoolSummaries.ClientID")},
                   QStringLiteral(
                       "((LS_WoolSummaries INNER JOIN LS_WoolSummariesToSuperSummaries ON LS_WoolSummaries.SummaryID = "
                       "LS_WoolSummariesToSuperSummaries.SummaryID) INNER JOIN LS_WoolSummaries AS Super ON "
                       "LS_WoolSummariesToSuperSummaries.SuperSummaryID = Super.SummaryID) INNER JOIN LS_Shearings ON "
                       "LS_WoolSummaries.ShearingID = LS_Shearings.ShearingID"),
                   QStringLiteral("LS_WoolSummaries.ShearingID = :aShearingID"),
                   QStringLiteral("Super.[Name], LS_Shearings.[Name]")));
        // Prices are in cents per kilogram, so the division by 100 gives proceeds in whole
        // currency: 1000 kg at 1200 give 12000. Sale and broker are appended as one bracketed
        // pair, which lets WoolLots treat them as a single join and keeps unsold lots in the list.
        Add("WoolSales",
            WoolLots({QStringLiteral("LS_WoolSales.TheDate AS [Sale Date]"),
                      QStringLiteral("LS_WoolSales.SaleNumber AS [Sale No]"),
                      QStringLiteral("InvSuppliers.Supplier AS Broker"), QStringLiteral("LS_WoolLots.Bales"),
                      QStringLiteral("LS_WoolLots.GWeight AS [Greasy Kg]"),
                      QStringLiteral("LS_WoolLots.PriceCents AS [Price c/kg]"),
                      QStringLiteral("LS_WoolLots.GWeight * LS_WoolLots.PriceCents / 100 AS Proceeds")},
                     QStringLiteral(" LEFT JOIN (LS_WoolSales LEFT JOIN InvSuppliers ON LS_WoolSales.BrokerID = "
                                    "InvSuppliers.SupplierID) "
                                    "ON LS_WoolLots.SummaryID = LS_WoolSales.SaleID"),
                     QStringLiteral("LS_WoolSales.TheDate, LS_WoolLots.LotNumber")));
        // The inner join on the tests leaves out lots that haven't been tested. A lot with two
        // tests gives two rows that repeat its bales and weight.
        Add("WoolLotTestResults",
            WoolLots({QStringLiteral("LS_WoolLots.Bales"), QStringLiteral("LS_WoolLots.GWeight AS [Greasy Kg]"),
                      QStringLiteral("LS_WoolTests.Micron"), QStringLiteral("LS_WoolTests.Yield"),
                      QStringLiteral("LS_WoolTests.VM"), QStringLiteral("LS_WoolTests.Length"),
                      QStringLiteral("LS_WoolTests.Strength")},
                     QStringLiteral(" INNER JOIN LS_WoolTests ON LS_WoolLots.WoolLotID = LS_WoolTests.WoolLotID"),
                     QStringLiteral("LS_WoolLots.LotNumber")));
        // A lot's tests are set against the mobs whose wool went into it, so the test values
        // repeat for each mob in the lot. Mob and lot are tied by WoolKey, and the shearing must
        // match as well. This listing isn't limited to one shearing and has no parameter.
        Add("MobWoolTestResults",
            Select({QStringLiteral("LS_Shearings.[Name] AS Shearing"), QStringLiteral("LS_MobsList.MobCode AS Mob"),
                    QStringLiteral("LS_WoolLots.LotNumber AS [Lot No]"),
                    QStringLiteral("LS_MobWoolLots.GWeight AS [Greasy Kg]"), QStringLiteral("LS_WoolTests.Micron"),
                    QStringLiteral("LS_WoolTests.Yield"), QStringLiteral("LS_WoolTests.VM"),
                    QStringLiteral("LS_WoolRecs.MobID"), QStringLiteral("LS_WoolLots.WoolLotID"),
                    QStringLiteral("LS_WoolLots.ClientID")},
                   QStringLiteral(
                       "((((LS_MobWoolLots INNER JOIN LS_WoolLots ON LS_MobWoolLots.WoolLotID = LS_WoolLots.WoolLotID) "
                       "INNER JOIN LS_Shearings ON LS_WoolLots.ShearingID = LS_Shearings.ShearingID) INNER JOIN "
                       "LS_WoolRecs ON (LS_MobWoolLots.WoolKey = LS_WoolRecs.WoolKey) AND (LS_WoolLots.ShearingID = "
                       "LS_WoolRecs.ShearingID)) LEFT JOIN LS_MobsList ON LS_WoolRecs.MobID = LS_MobsList.MobID) "
                       "INNER JOIN LS_WoolTests ON LS_WoolLots.WoolLotID = LS_WoolTests.WoolLotID"),
                   QString(), QStringLiteral("LS_Shearings.[Name], LS_MobsList.MobCode, LS_WoolLots.LotNumber")));
        // Wool weight and value of each mob at a shearing, added up over the lots its wool went
        // into. The value uses the lot's price: 500 kg at 1200 cents and 100 kg at 800 give 6000 +
        // 800 = 6800. A lot without a price adds its weight and no value. Tally is a group and not
        // a sum, so it isn't multiplied by the number of lots.
        Add("MobWool",
            Grouped(
                {QStringLiteral("LS_Shearings.[Name] AS Shearing"), QStringLiteral("LS_MobsList.MobCode AS Mob"),
                 QStringLiteral("LS_WoolRecs.Tally"), QStringLiteral("LS_WoolRecs.MobID"),
                 QStringLiteral("LS_WoolRecs.ShearingID")},
                {QStringLiteral("Sum(LS_MobWoolLots.GWeight) AS [Greasy Kg]"),
                 QStringLiteral("Sum(LS_MobWoolLots.GWeight * Nz(LS_WoolLots.PriceCents, 0) / 100) AS Proceeds")},
                QStringLiteral(
                    "(((LS_WoolRecs INNER JOIN LS_Shearings ON LS_WoolRecs.ShearingID = LS_Shearings.ShearingID) "
                    "LEFT JOIN LS_MobsList ON LS_WoolRecs.MobID = LS_MobsList.MobID) INNER JOIN LS_MobWoolLots ON "
                    "LS_WoolRecs.WoolKey = LS_MobWoolLots.WoolKey) INNER JOIN LS_WoolLots ON (LS_MobWoolLots.WoolLotID "
                    "= LS_WoolLots.WoolLotID) AND (LS_WoolRecs.ShearingID = LS_WoolLots.ShearingID)"),
                QString(), QStringLiteral("LS_Shearings.[Name], LS_MobsList.MobCode")));
        // A mob whose stocked tally adds up below nought somewhere.
        Add("LS_NegativeStockNumbers",
            Select({QStringLiteral("LS_MobsList.MobCode AS Mob"), QStringLiteral("PaddockList.Farm"),
                    QStringLiteral("PaddockList.Pdk AS Paddock"), QStringLiteral("LS_StkdPdks.TheDate AS [Date]"),
                    QStringLiteral("LS_StkdPdks.Tally"), QStringLiteral("LS_StkdPdks.JobNo"),
                    QStringLiteral("LS_StkdPdks.MobID"), QStringLiteral("LS_StkdPdks.PdkID"),
                    QStringLiteral("LS_StkdPdks.ClientID")},
                   QStringLiteral(
                       "(LS_StkdPdks INNER JOIN LS_MobsList ON LS_StkdPdks.MobID = LS_MobsList.MobID) LEFT JOIN "
                       "PaddockList ON LS_StkdPdks.PdkID = PaddockList.PdkID"),
                   QStringLiteral("LS_StkdPdks.Tally < 0"), QStringLiteral("LS_MobsList.MobCode, LS_StkdPdks.TheDate")));
        // Current head counts per farm and category. Stockings whose paddock isn't found are
        // gathered in a row with no farm name, since the paddock is a left join.
        Add("HerdNumbers",
            Grouped({QStringLiteral("PaddockList.Farm"), QStringLiteral("LS_Categories.Category"),
                     QStringLiteral("PaddockList.FarmID")},
                    {QStringLiteral("Sum(LS_StkdPdks.Tally) AS Tally")},
                    QStringLiteral(
                        "((LS_StkdPdks INNER JOIN LS_MobsList ON LS_StkdPdks.MobID = LS_MobsList.MobID) LEFT JOIN "
                        "LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID) LEFT JOIN PaddockList ON "
                        "LS_StkdPdks.PdkID = PaddockList.PdkID"),
                    QStringLiteral("LS_StkdPdks.[Current] <> 0"),
                    QStringLiteral("PaddockList.Farm, LS_Categories.Category")));
        // The argument chooses reconciled animals; the next entry takes the others.
        Add("NlisRecon", NlisAnimals(true));
        Add("NlisUnrecon", NlisAnimals(false));
        // False gives the single changes by date and true the totals per mob.
        Add("LossesAndFounds", LossesAndFounds(false));
        Add("LossesAndFoundsSummary", LossesAndFounds(true));
        // A plain list of mobs for choosing from, without a tally and including those that are no
        // longer current.
        Add("LS_MobsListRepSel", Mobs(QString(), false));
        // Reads a saved view with the stocking attributes. StockedPaddocks can add such columns
        // too, but isn't used for this entry.
        Add("Mob_Paddock_List_with_Attributes", QStringLiteral("SELECT * FROM LS_CurrentStkdPdksWithAttributes"));
        // The current mobs with their tallies, less those marked as transferred in. The flag is
        // compared with 0 directly, so a mob with an empty flag isn't listed.
        Add("LS_MobsListFullStockReturn",
            Mobs(QStringLiteral("(LS_MobsList.[Current] <> 0) AND (LS_MobsList.TransferedIN = 0)"), true));
        // Weights of capital (breeding) stock: the average body weight of each mob as now stocked.
        Add("CapWeights",
            Grouped({QStringLiteral("LS_Categories.Category"), QStringLiteral("LS_MobsList.MobCode AS Mob"),
                     QStringLiteral("LS_MobsList.MobID")},
                    {QStringLiteral("Sum(LS_StkdPdks.Tally) AS Tally"),
                     QStringLiteral(
                         "Sum(LS_StkdPdks.Tally * Nz(LS_StkdPdks.BodyWgt, 0)) / IIf(Sum(LS_StkdPdks.Tally) = 0, 1, "
                         "Sum(LS_StkdPdks.Tally)) AS [Average Weight]")},
                    QStringLiteral(
                        "(LS_StkdPdks INNER JOIN LS_MobsList ON LS_StkdPdks.MobID = LS_MobsList.MobID) LEFT JOIN "
                        "LS_Categories ON LS_MobsList.CatID = LS_Categories.CatID"),
                    QStringLiteral("LS_StkdPdks.[Current] <> 0"),
                    QStringLiteral("LS_Categories.Category, LS_MobsList.MobCode")));
        // The list is complete at this point and is treated as read-only afterwards.
        return S;
    }();
    return Statements;
}

// A third list of its own, with a single entry. AutoRecID is in the GROUP BY though it isn't
// selected, which keeps two plantings of one block apart even if they agree in everything shown.
// With 2000 vine spaces, a row spacing of 3, 1.5 plants per metre and a divisor of 10000 the
// rootstock area is 0.9. The divisor is a named parameter for the caller to fill in.
const TStatements &MarrickBrowseStatements()
{
    // One row per planting and its rootstock. The dataset keeps no region codes for its clients, so Region is
    // empty; the rootstock area is the planting's vine spaces times its row spacing times its plants per metre.
    static const TStatements Statements = {
        {QStringLiteral("MarrickVBVAList"),
         QStringLiteral(
             "SELECT PerennialCrops.ClientID, NULL AS Region, Farms.Farm, PerennialCrops.PdkID, PdkStats.Pdk, "
             "PdkStats.Code AS BlockID, CropNames.CropName AS Variety, PerennialCrops.Rootstock, "
             "PerennialCrops.Area AS [Block Area], Max(PerennialCrops.CropYear) AS YearPlanted, "
             "Round(Nz((SELECT Sum(PerennialRowDetail.VineSpace) FROM PerennialRowDetail WHERE "
             "PerennialRowDetail.ClientID = PerennialCrops.ClientID AND PerennialRowDetail.PerennialID = "
             "PerennialCrops.AutoRecID), 0) * Nz(PerennialCrops.RowSpacing, 0) * Nz(PerennialCrops.PlantsPerMetre, 0) "
             "/ :AAreaDivisor, 2) AS [Rootstock Area] "
             "FROM ((PerennialCrops INNER JOIN PdkStats ON PerennialCrops.PdkID = PdkStats.PdkID) LEFT JOIN Farms ON "
             "PdkStats.FarmID = Farms.FarmID) LEFT JOIN CropNames ON PerennialCrops.CropID = CropNames.CropID "
             "GROUP BY PerennialCrops.ClientID, PerennialCrops.AutoRecID, Farms.Farm, PerennialCrops.PdkID, "
             "PdkStats.Pdk, PdkStats.Code, CropNames.CropName, PerennialCrops.Rootstock, PerennialCrops.Area, "
             "PerennialCrops.RowSpacing, PerennialCrops.PlantsPerMetre "
             "ORDER BY Farms.Farm, PdkStats.Pdk, CropNames.CropName, PerennialCrops.Rootstock")},
    };
    return Statements;
}

// Looks a statement up by name. The lists are short and searched from the start, so if two names
// differed only in case the earlier would be returned.
QString Find(const TStatements &Statements, const QString &Name)
{
    // The comparison ignores case but nothing else; a name with blanks around it doesn't match.
    for (const auto &Statement : Statements)
        if (Statement.first.compare(Name, Qt::CaseInsensitive) == 0)
            return Statement.second;
    // An empty text means the name isn't known. Callers can tell by isEmpty, as the statements in
    // the lists aren't empty.
    return QString();
}

// Returns the names in the spelling and order of the list, which is the order the entries were
// added and not alphabetical.
QStringList Names(const TStatements &Statements)
{
    QStringList Result;
    for (const auto &Statement : Statements)
        Result << Statement.first;
    return Result;
}

// A joined record query: the record table with its farm, paddock and crop and what was applied, newest last; only
// the rows on cropped areas (not on a whole paddock, "#" or "@") when asked.
QString RecordSQL(const QString &Table, bool CroppedOnly = false)
{
    // What each kind of record applied, and the list that names it.
    static const QHash<QString, QPair<QString, QString>> Applied = {
        {QStringLiteral("FertRecs"),
         {QStringLiteral("Consumables.Consumable AS Fertiliser, FertRecs.Rate, FertRecs.Cost, FertRecs.TotCst AS [Total Cost], "),
          QStringLiteral("LEFT JOIN Consumables ON FertRecs.ConID = Consumables.ConID")}},
        {QStringLiteral("ChemRecs"),
         {QStringLiteral("Consumables.Consumable AS Chemical, ChemRecs.Rate, ChemRecs.Cost, ChemRecs.TotCst AS [Total Cost], "),
          QStringLiteral("LEFT JOIN Consumables ON ChemRecs.ConID = Consumables.ConID")}},
        {QStringLiteral("SundRecs"),
         {QStringLiteral("Consumables.Consumable AS Sundry, SundRecs.Quantity, SundRecs.Cost, "),
          QStringLiteral("LEFT JOIN Consumables ON SundRecs.ConID = Consumables.ConID")}},
        {QStringLiteral("CropRecs"), {QStringLiteral("CropRecs.SowRate AS [Sowing Rate], CropRecs.TotCst AS [Total Cost], "), QString()}}};
    // A table that isn't in the map gives a pair of empty texts. The statement is then built
    // without product columns and without the extra join, so it remains valid for such a table.
    const QPair<QString, QString> What = Applied.value(Table);
    // The fourth and fifth markers work as a pair: when there is a list to join, an opening
    // bracket goes in after FROM and its closing one before the join; otherwise both stay empty.
    // For ChemRecs the text reads "FROM (((ChemRecs INNER JOIN ...) INNER JOIN ...) LEFT JOIN
    // CropSeasonNames ON ...) LEFT JOIN Consumables ...". The product columns end in a comma and
    // the condition ends in a blank, because the next text follows directly.
    return QStringLiteral("SELECT Farms.Farm, PdkStats.Pdk AS Paddock, %1.[Year] AS Season, %1.CropCode, "
                          "%1.TheDate AS [Date], CropSeasonNames.CropName AS Crop, CropSeasonNames.Variety, %3"
                          "%1.JobNo, %1.Area, %1.Applied, %1.PABRID, %1.ClientID, %1.PdkID, Farms.FarmID "
                          "FROM %5((%1 INNER JOIN PdkStats ON %1.PdkID = PdkStats.PdkID) "
                          "INNER JOIN Farms ON PdkStats.FarmID = Farms.FarmID) LEFT JOIN CropSeasonNames ON "
                          "(%1.PdkID = CropSeasonNames.PdkID) AND (%1.[Year] = CropSeasonNames.[Year]) AND "
                          "(%1.CropCode = CropSeasonNames.CropCode)%4 %2"
                          "ORDER BY %1.TheDate, Farms.Farm, PdkStats.Pdk")
        .arg(Table, CroppedOnly ? QStringLiteral("WHERE (%1.CropCode NOT IN ('#', '@')) ").arg(Table) : QString(),
             What.first, What.second.isEmpty() ? QString() : QStringLiteral(") ") + What.second,
             What.second.isEmpty() ? QString() : QStringLiteral("("));
}

// The record queries by table; the others are the statements above.
QString RecordBrowseSQL(const QString &Name)
{
    // Keys are in lower case because the name is lowered before the lookup, while the value keeps
    // the table's proper spelling for use in the text.
    static const QHash<QString, QString> Records = {
        {QStringLiteral("chemrecs"), QStringLiteral("ChemRecs")}};
    // Lowering the name once makes the tests below ignore case, as Find does for the lists.
    const QString Key = Name.toLower();
    if (Records.contains(Key))
        return RecordSQL(Records.value(Key));
    // The removal of each nutrient per crop as a crosstab with the nutrient's number as heading.
    // The second sum stands among the row columns and gives a total over all nutrients for the
    // crop: amounts of 20 and 5 show in two columns with [Total Units] 25. A crop without removal
    // figures isn't listed, as the join is inner.
    if (Key == QLatin1String("cropnutrients"))
        return QStringLiteral(
            "TRANSFORM Sum(CropNutrientRemoval.Amount) AS SumOfAmount "
            "SELECT CropNames.CropName AS Crop, CropNames.CropType AS [Crop Type], CropNames.CropID, "
            "Sum(CropNutrientRemoval.Amount) AS [Total Units] "
            "FROM CropNames INNER JOIN CropNutrientRemoval ON CropNames.CropID = CropNutrientRemoval.CropID "
            "GROUP BY CropNames.CropName, CropNames.CropType, CropNames.CropID "
            "PIVOT CropNutrientRemoval.NutrientID");
    // The crops by name with their type, without varieties. Unlike LocalCropsInUse it doesn't ask
    // whether a crop occurs in the crop rows.
    if (Key == QLatin1String("croplist"))
        return QStringLiteral("SELECT CropNames.CropName AS Crop, CropNames.CropType AS [Crop Type], CropNames.CropID "
                              "FROM CropNames ORDER BY CropNames.CropName");
    // Empty means this function doesn't answer the name, and BrowseSQL then goes on to the list.
    return QString();
}

} // namespace

namespace BrowseQueries {

// The way in for the general listings. The result still may hold things for the caller to add or
// fill in, such as conditions, a season or a plan.
QString BrowseSQL(const QString &Name)
{
    // Names answered directly go first, so a list entry under one of them would be hidden.
    // Building the large list is also put off until a name needs it.
    const QString records = RecordBrowseSQL(Name);
    return records.isEmpty() ? Find(BrowseStatements(), Name) : records;
}

// Livestock names are looked up in their own list alone. A name such as MobsList is known to both
// functions, and one that only the general list holds gives an empty text here.
QString LSBrowseSQL(const QString &Name)
{
    return Find(LSBrowseStatements(), Name);
}

// Names from the list only; chemrecs, cropnutrients and croplist, which RecordBrowseSQL answers,
// are not in it although BrowseSQL accepts them. A new statement added to the list shows up here
// by itself.
QStringList KnownBrowseNames()
{
    return Names(BrowseStatements());
}

// The first call builds the livestock list with all its texts, even though only the names are
// wanted.
QStringList KnownLSBrowseNames()
{
    return Names(LSBrowseStatements());
}

// Looks in the third list alone, and isn't reached through BrowseSQL. The text it returns has the
// parameter :AAreaDivisor to be filled in before it can run.
QString MarrickBrowseSQL(const QString &Name)
{
    return Find(MarrickBrowseStatements(), Name);
}

// Follows the list, which has one entry at present, so a caller needn't know its name beforehand.
QStringList KnownMarrickBrowseNames()
{
    return Names(MarrickBrowseStatements());
}

} // namespace BrowseQueries
