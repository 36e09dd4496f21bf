/*
 * Supplies the texts, SQL and small calculations of the mating, offspring and pregnancy test
 * reports. The entry number selects caption, story, stored statement and order, and EntrySQL
 * returns the finished text for the caller to open. The arithmetic helpers keep no state;
 * TMothersCount does, and depends on the order in which lines reach it.
 */
#include "vek/lsreports/Matings.h"

#include "vek/db/GlobalText.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"

#include <cmath>

namespace Matings {

namespace {

// Both tables follow the order of TEntry. The array size comes from kEntryCount, so a new entry
// without its string would leave a null pointer here.
const char *const kCaptions[kEntryCount] = {
    "Mated mobs report : Listed by mobs",         "Mated mobs report : Listed by paddocks",
    "Offspring percentages report : Listed by mobs", "Offspring percentages report : Listed by paddocks",
    "Pregnancy tests report : Listed by mobs",     "Pregnancy tests report : Listed by paddocks"};
const char *const kStories[kEntryCount] = {
    "This report lists mated mobs and their mating details listed by categories for the selected date range.",
    "This report lists mated mobs and their mating details listed by %s, for the selected date range.",
    "This report lists mobs and their offspring details listed by categories for the selected date range.",
    "This report lists mobs and their offspring details listed by %s for the selected date range.",
    "This report lists mobs and their pregnancy test results listed by categories and mobs for the selected date "
    "range.",
    "This report lists mobs and their pregnancy test results listed by %s for the selected date range."};

} // namespace

QString EntryCaption(int Entry)
{
    // An entry out of range is pulled to the nearest end: -1 gives the first caption, 9 the last.
    return QString::fromLatin1(kCaptions[std::clamp(Entry, 0, kEntryCount - 1)]);
}

QString Story(int Entry, const QString &PaddockTerm)
{
    const QString s = QString::fromLatin1(kStories[std::clamp(Entry, 0, kEntryCount - 1)]);
    // Only the three paddock stories hold a %s; the others skip formatting.
    return s.contains(QLatin1String("%s")) ? SysUtils::Format(s, {PaddockTerm}) : s;
}

QString EntrySQL(int Entry, TDateTime From, TDateTime To, bool Scanning)
{
    const bool mating = Entry <= meMatedByPaddocks, births = !mating && Entry <= meOffspringByPaddocks;
    QString sql = LSDataModule::GetLSData()->DesignSQL(mating   ? QStringLiteral("MatingReps1")
                                                       : births ? QStringLiteral("BirthReps")
                                                                : QStringLiteral("PregReps"));
    // The order is cleared first because two cases below append their own ORDER BY to the end of
    // the text, which allows no other there.
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    const QString date = births ? QStringLiteral("LS_MobStats.TheDate") : QStringLiteral("LS_MobRecs.TheDate");
    // Rounding down drops the time of day, so 45000.75 counts as day 45000; both days are
    // included.
    dbUtil::InsertSQLWhere(sql, date + QStringLiteral(" >= ") + dbUtil::DateToSQL(std::floor(From)) +
                                    QStringLiteral(" and ") + date + QStringLiteral(" <= ") +
                                    dbUtil::DateToSQL(std::floor(To)));
    const auto sortBy = [&sql](const QString &Fields) {
        dbUtil::SetSQLTextSortOrder(sql, Fields, QString(Fields.count(QLatin1Char(';')) + 1, QLatin1Char('A')));
    };
    switch (Entry) {
    case meMatedByMobs: sortBy(QStringLiteral("Category;MobCode;TheDate;JobNo")); break;
    case meMatedByPaddocks: sortBy(QStringLiteral("Farm;Pdk;Category;MobCode;TheDate;JobNo")); break;
    case meOffspringByMobs: sortBy(QStringLiteral("Category;Mothers;JobNo;PdkID;TheDate")); break;
    case meOffspringByPaddocks:
        sql += QStringLiteral(" ORDER BY LSPdks_Reports.Farm, LSPdks_Reports.Pdk, LS_Categories.Category, "
                              "LS_MOBSLIST_1.MOBCODE, LS_MobStats.JobNo, LS_MobStats.TheDate ");
        break;
    case mePregnancyByMobs: sortBy(QStringLiteral("Category;MobCode;TheDate")); break;
    case mePregnancyByPaddocks:
        // Scanning changes only this entry: the date then comes before category and mob instead of
        // last.
        sql += Scanning ? QStringLiteral(" ORDER BY LSPdks_Reports.Farm, LSPdks_Reports.Pdk, LS_MobRecs.TheDate, "
                                         "LS_Categories.Category, LS_MobsList.MobCode ")
                        : QStringLiteral(" ORDER BY LSPdks_Reports.Farm, LSPdks_Reports.Pdk, LS_Categories.Category, "
                                         "LS_MobsList.MobCode, LS_MobRecs.TheDate ");
        break;
    default: break;
    }
    return sql;
}

QString SiresSQL()
{
    // Wrapping the stored statement lets the filter and order use its output columns. The caller
    // must bind :j and :m.
    return QStringLiteral("SELECT * FROM (") + LSDataModule::GetLSData()->DesignSQL(QStringLiteral("MatSireRecs")) +
           QStringLiteral(") AS S WHERE S.JobNo = :j AND S.DamMobID = :m ORDER BY S.SireMobCode, S.PdkID, S.SireMobID");
}

int SireTally(double Tally, double SirePercentage)
{
    // With the default rounding mode, 50 head at 5 percent is 2.5 and gives 2, while 70 head is
    // 3.5 and gives 4.
    return int(std::nearbyint(Tally * SirePercentage / 100.0));
}

int TMothersCount::Add(int DamMobID, int JobNo, int PdkID, int DamTally, bool &Counted)
{
    // The bars keep the numbers apart, so 1 and 23 cannot match 12 and 3. They also mean no key
    // equals the empty one left by Reset, so a group's first line counts.
    const QString key = QStringLiteral("%1|%2|%3").arg(DamMobID).arg(JobNo).arg(PdkID);
    Counted = key != FLastKey;
    // Only the previous line is remembered: keys A, A, B, A count A twice, so equal lines must
    // arrive together.
    FLastKey = key;
    return Counted ? DamTally : 0;
}

double Percent(double Births, double Mothers)
{
    return Mothers > 0 ? Births / Mothers * 100.0 : 0.0;
}

double ExpectedTally(double One, double Two, double Three, double Four)
{
    // For 30, 50, 5 and 0 the result is 30 + 100 + 15 = 145.
    return One + 2 * Two + 3 * Three + 4 * Four;
}

double ExpectedPercent(double Expected, double Tally)
{
    return Expected == 0 ? 0.0 : Global::SafeDivide(Expected, Tally) * 100.0;
}

} // namespace Matings
