/*
 * Turns an entry number of the mob history selector into the texts and SQL statement of its
 * report, and settles which listing rows show and how their dates print. EntrySQL starts from a
 * literal select on a history view or from a named design statement, then edits the text through
 * dbUtil, with the final sort set last. Nothing is kept between calls, and an unknown entry number
 * yields an empty string rather than an error.
 */
#include "vek/lsreports/MobHistories.h"

#include "vek/db/FarmFilterServices.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"

#include <iterator>

namespace MobHistories {

namespace {

// A row's position is its TEntry value, so the rows have to stay in the order of the enum.
const struct {
    const char *Caption, *Story;
} kEntries[] = {
    {"All Mob Operations and Transactions",
     "This report will list all recorded transactions and operations performed to or on selected mobs between the "
     "selected dates. The report is grouped by category."},
    {"Mob Movements Records",
     "This report will list all livestock movements for selected mobs between the selected dates. The report is "
     "grouped by category."},
    {"Current Mob Whereabouts", "This report will list mob whereabouts for the selected mob(s) as at a selected date."},
    {"Mob Lost and Found Records", "This report will list mob lost and found records between two dates."},
    {"Mob Tally Histories", "This report will list mob tallies for all dates where tallies have been altered."},
};

QString Statement(const char *Name)
{
    return LSDataModule::GetLSData()->DesignSQL(QString::fromLatin1(Name));
}

// One letter A goes with each field, counted from the semicolons: Category;MobCode;TheDate has
// two, giving AAA. With no fields the order string is empty as well.
void Sort(QString &SQL, const QString &Fields)
{
    dbUtil::SetSQLTextSortOrder(SQL, Fields, Fields.isEmpty() ? QString() : QString(Fields.count(u';') + 1, u'A'));
}

} // namespace

QString EntryCaption(int Entry)
{
    return Entry >= 0 && Entry < kEntryCount ? QString::fromLatin1(kEntries[Entry].Caption) : QString();
}

QString Story(int Entry)
{
    return Entry >= 0 && Entry < kEntryCount ? QString::fromLatin1(kEntries[Entry].Story) : QString();
}

QString TitleSuffix(int Entry, TDateTime From, TDateTime To)
{
    if (Entry != heOperations && Entry != heMovements && Entry != heLostAndFound)
        return QString();
    const QString between = QStringLiteral(" ") + SysUtils::Format(QStringLiteral("Between %s and %s"),
                                                                   {SysUtils::DateToStr(From), SysUtils::DateToStr(To)});
    return Entry == heMovements ? QStringLiteral(" Mob Movements only: ") + between : between;
}

QString EntrySQL(int Entry, TDateTime From, TDateTime To)
{
    QString sql;
    switch (Entry) {
    case heOperations:
    case heMovements:
        sql = Entry == heOperations ? QStringLiteral("SELECT * FROM LS_MobHistories WHERE (Display <> 0)")
                                    : QStringLiteral("SELECT * FROM LS_MoveHistory ");
        // Both end dates belong to the period. The operations select already has a WHERE and the
        // movements select has none, so dbUtil places the condition.
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(thedate >=") + dbUtil::DateToSQL(From) +
                                        QStringLiteral(") AND (thedate <=") + dbUtil::DateToSQL(To) +
                                        QLatin1Char(')'));
        Sort(sql, QStringLiteral("category;mobcode;thedate;thetime;[sequence]"));
        break;
    // From and To play no part in this statement, nor in the tally history's.
    case heWhereabouts:
        sql = Statement("StockedPaddocks");
        Sort(sql, QString());
        Sort(sql, QStringLiteral("Category;MobCode;Farm;Pdk"));
        break;
    case heLostAndFound:
        sql = Statement("AuditTrail");
        Sort(sql, QString());
        // Losses of either sign pass; a null or zero one drops out.
        dbUtil::InsertSQLWhere(sql, QStringLiteral("LSPdks_Reports.PdkID <> -99 AND TheDate >= ") +
                                        dbUtil::DateToSQL(From) + QStringLiteral(" AND TheDate <=") +
                                        dbUtil::DateToSQL(To) + QStringLiteral(" and Losses <> 0"));
        Sort(sql, QStringLiteral("Category;MobCode;TheDate"));
        break;
    case heTallyHistory:
        sql = Statement("ReconReps3");
        Sort(sql, QString());
        Sort(sql, QStringLiteral("LS_Categories.Category;LS_Mobslist.MobCode"));
        break;
    default: break;
    }
    return sql;
}

bool PassesFarmFilter(const QString &Pdk, const QString &Farm)
{
    // The whole name has to match, in any letter case: YARDS passes here, while Yards 2 is judged
    // by its farm.
    if (Pdk.compare(QLatin1String("Yards"), Qt::CaseInsensitive) == 0 ||
        Pdk.compare(QLatin1String("*Yards*"), Qt::CaseInsensitive) == 0)
        return true;
    return FarmFilterServices::IsFarmIncluded(Farm);
}

QString DateAndTime(TDateTime Date, TDateTime Time)
{
    QString text = SysUtils::DateToStr(Date);
    // Zero, whether midnight or no time at all, leaves the date alone; 0.75 adds 06:00 PM.
    if (Time > 0)
        text += QLatin1Char(' ') + SysUtils::FormatDateTime(QStringLiteral("hh:nn AM/PM"), Time);
    return text;
}

} // namespace MobHistories
