/*
 * Holds the table of treatment, feeding and shearing reports and builds what each of them needs
 * from its entry. ReportSQL wraps the entry's source statement as Q, adds the category, shearing
 * and total quantity columns, limits the dates and sorts by the entry's fields. The entry's mode
 * decides which items can be picked and whether the wool system is required. Batch lines and the
 * daily rate per head are separate helpers.
 */
#include "vek/lsreports/Treatments.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/BrowseQueries.h"
#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"

#include <cmath>

namespace Treatments {

namespace {

// Info uses the entry number as the index, so the rows must stay in the order of the entry
// constants. The third text is the sort, with fields separated by semicolons; ReportSQL splits it
// and expects each name to be a column of the source, apart from Shearing.
const TEntryInfo kEntries[kEntryCount] = {
    {"Livestock Treatments : Listed by Mobs", "VetRecs", "MobCode;TheDate",
     "This report lists livestock treatments listed by mobs. Totals costs are shown.", tlMobs, tmTreatments, false},
    {"Livestock Treatments : Listed By Activities", "VetRecs", "Activity;Consumable;MobCode;TheDate",
     "This report lists livestock treatments listed by the activities and the products used (if applicable). Totals "
     "of consumables and costs are shown.",
     tlActivities, tmTreatments, false},
    {"Livestock Treatments : Listed by Paddocks", "VetRecs", "Farm;Pdk;TheDate",
     "This report lists livestock treatments listed by the paddocks they were in at the time. Totals costs are shown.",
     tlPaddocks, tmTreatments, false},
    {"Supplementary Feeding : Listed by Mobs", "SupRecs", "MobCode;TheDate",
     "This report lists livestock supplementary feeding listed by mobs. Totals costs are shown.", tlMobs, tmFeeding,
     false},
    {"Supplementary Feeding : Listed By Feeds", "SupRecs", "Consumable;MobCode;TheDate",
     "This report lists livestock supplementary feeding listed by the products used. Totals of feeds consumed are "
     "shown.",
     tlFeeds, tmFeeding, false},
    {"Supplementary Feeding : Listed by Paddocks", "SupRecs", "Farm;Pdk;Consumable;TheDate",
     "This report lists livestock supplementary feeding listed by the paddocks they were in at the time. Totals costs "
     "are shown.",
     tlPaddockFeeds, tmFeeding, false},
    {"Shearing & Crutching: Listed by Shearing", "ShearingRecs", "Shearing;TheDate",
     "This report lists shearing and crutching events list by shearing season.", tlMobs, tmShearing, true},
    {"Shearing & Crutching: Listed by Mobs", "ShearingRecs", "MobCode;TheDate",
     "This report lists shearing and crutching events list by mob.", tlMobs, tmShearing, false},
};

} // namespace

const TEntryInfo &Info(int Entry)
{
    // A number out of range is drawn to the nearest entry, so -3 gives the first and a too large
    // one the last. Callers always get a valid reference and no sign that the number was wrong.
    return kEntries[std::clamp(Entry, 0, kEntryCount - 1)];
}

QList<int> Entries(bool WoolSystem)
{
    QList<int> e;
    // The list holds entry numbers, which stay valid for Info whichever entries are left out. The
    // shearing entries stand at the end of the table, so without the wool system the others keep
    // their positions.
    for (int k = 0; k < kEntryCount; ++k)
        if (WoolSystem || kEntries[k].Mode != tmShearing)
            e << k;
    return e;
}

int SelectorKind(int Entry)
{
    return Entry == teTreatByPaddocks || Entry == teFeedByPaddocks ? 3 : 2;
}

TItems ItemsOf(int Entry)
{
    switch (Info(Entry).Mode) {
    case tmTreatments: return tiActivities;
    case tmFeeding: return tiFeeds;
    case tmShearing: return tiShearings;
    }
    // The switch names each mode it handles; this return serves only a value outside them.
    return tiActivities;
}

QString TreatmentActivitiesSQL()
{
    QString sql = BrowseQueries::LSBrowseSQL(QStringLiteral("LS_Activities"));
    // Narrows the shared browse statement to positive activity numbers other than 9 and 14,
    // leaving its columns as they are.
    dbUtil::InsertSQLWhere(sql, QStringLiteral("(LS_Activity.ActivityID > 0) AND (LS_Activity.ActivityID NOT IN (9, 14))"));
    return sql;
}

QString PeriodText(TDateTime From, TDateTime To)
{
    return QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                  {SysUtils::DateToStr(From), SysUtils::DateToStr(To)});
}

QString ReportSQL(int Entry, TDateTime From, TDateTime To)
{
    const TEntryInfo &e = Info(Entry);
    // The source becomes a subquery, so its own order is passed as empty and the sort is put on
    // the outer statement, where it decides the order of the result.
    QString source = LSDataModule::GetLSData()->DesignSQL(QString::fromLatin1(e.Source));
    dbUtil::SetSQLTextSortOrder(source, QString(), QString());
    // Only the shearing source is asked for a ShearingID. The others get an empty text, so the
    // result has a Shearing column for every entry.
    const QString shearing =
        e.Mode == tmShearing
            ? QStringLiteral("(SELECT Max(S.[Name]) FROM LS_Shearings AS S WHERE S.ShearingID = Q.ShearingID)")
            : QStringLiteral("''");
    // Max keeps each lookup to a single value, as a subquery used as a column must not return
    // several rows. A rate of 2.5 per head for 40 head gives a TotQty of 100, and a Null in either
    // gives 0.
    QString sql = QStringLiteral("SELECT Q.*, (SELECT Max(C.Category) FROM LS_Categories AS C WHERE C.CatID = "
                                 "Q.CatID) AS Category, ") +
                  shearing + QStringLiteral(" AS Shearing, Nz(Q.RateHd, 0) * Nz(Q.Tally, 0) AS TotQty FROM (") +
                  source + QStringLiteral(") AS Q");
    dbUtil::InsertSQLWhere(sql, QStringLiteral("Q.TheDate >= ") + dbUtil::DateToSQL(std::floor(From)) +
                                    QStringLiteral(" AND Q.TheDate <= ") + dbUtil::DateToSQL(std::floor(To)));
    // The sort names the wrapped query's own columns (the shearing and the category are this query's).
    QStringList order;
    // "Farm;Pdk;TheDate" becomes "Q.Farm, Q.Pdk, Q.TheDate". No entry sorts by Category; one that
    // did would need the same exception as Shearing.
    for (const QString &f : QString::fromLatin1(e.Sort).split(QLatin1Char(';')))
        order << (f == QLatin1String("Shearing") ? f : QStringLiteral("Q.") + f);
    return sql + QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", "));
}

// Times are dropped before subtracting, so only the dates count: 1 to 31 March gives 30, and a
// period within one day gives 0.
int PeriodDays(TDateTime From, TDateTime To)
{
    return int(std::floor(To) - std::floor(From));
}

QString FilterFields(TListing Listing, TMode Mode)
{
    // Each list has three fields: the two that identify the mob or paddock, then the item. Only
    // the mob listing is shared by all three modes, so only there does the mode choose the item.
    switch (Listing) {
    case tlMobs:
        return Mode == tmFeeding    ? QStringLiteral("Category;MobCode;Consumable")
               : Mode == tmShearing ? QStringLiteral("Category;MobCode;Shearing")
                                    : QStringLiteral("Category;MobCode;Activity");
    case tlActivities: return QStringLiteral("Category;MobCode;Activity");
    case tlPaddocks: return QStringLiteral("Farm;Pdk;Activity");
    case tlFeeds: return QStringLiteral("Category;MobCode;Consumable");
    case tlPaddockFeeds: return QStringLiteral("Farm;Pdk;Consumable");
    }
    return QString();
}

QList<TBatchLine> BatchLines(int BatchID)
{
    QList<TBatchLine> lines;
    // A number of 0 or less stands for no batch and returns an empty list without a query.
    if (BatchID <= 0)
        return lines;
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT * FROM ChemRecsBatch WHERE BatchID = :ABatchID ORDER BY BatchNo"),
        {{QStringLiteral("ABatchID"), BatchID}});
    // The percentage has at most one decimal and no trailing zero: 12.5 gives "12.5%" and 40 gives
    // "40%".
    for (; !q->Eof(); q->Next())
        lines.append({q->FieldByName(QStringLiteral("BatchNo"))->AsString(),
                      SysUtils::FormatFloat(QStringLiteral("#########0.#"),
                                            q->FieldByName(QStringLiteral("BatchPC"))->AsFloat()) +
                          QStringLiteral("%")});
    return lines;
}

double RatePerHeadPerDay(double Quantity, double Tally, int PeriodDays)
{
    // 600 fed to 20 head over 30 days is 30 a head and 1 a head per day. Both divisions go through
    // SafeDivide because the tally and the days can each be 0.
    return Global::SafeDivide(Global::SafeDivide(Quantity, Tally), PeriodDays);
}

} // namespace Treatments
