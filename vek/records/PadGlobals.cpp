/*
 * Answers questions that span the cropping record tables, and works out seasons and the years in
 * which a perennial crop may be used. The counting methods build a WHERE text and end in
 * GetValueFromCroppingRecs, which runs the same SELECT on one table or on all of them and combines
 * the rows. The season methods share the two settings read by GetSeasonSettings, so a change to
 * the naming rule must be made in CalculateSeason and GetSeasonRange together. Error handling
 * differs: some methods show a database error and return a fallback, others let it reach the
 * caller.
 */
#include "vek/records/PadGlobals.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/Datefuncs.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/GlobalText.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"

#include <cmath>

#include <QCoreApplication>

namespace PadGlobals {

namespace {

// Without cqTestTables the fixed list is returned as it is. The comparison ignores case so that a
// test table already in the list is not queried, and counted, twice.
QStringList TableList(int Options)
{
    QStringList tables = CroppingRecordTables();
    if (Options & cqTestTables)
        for (const QString &test : dbRecs::GetTestRecsTableList())
            if (!tables.contains(test, Qt::CaseInsensitive))
                tables << test;
    return tables;
}

// Qt finds a translation by this context and the exact source text, so rewording a message also
// loses its translation until the catalogue is updated.
QString Tr(const char *Text)
{
    return QCoreApplication::translate("PadGlobals", Text);
}

// Each table returns one COUNT(*) row and aggregate 0 adds them: 3, 0 and 5 give 8. A database
// error is shown by the callee and comes back as 0, so 0 does not prove that there are no records.
int CountWhere(const QString &WhereText, int Options)
{
    QVariant value;
    GetValueFromCroppingRecs(QString(), 0, QStringLiteral("COUNT(*)"), WhereText, Options, 0, value);
    return value.toInt();
}

// Extra goes in without brackets, so a condition with OR must bring its own; otherwise AND binds
// first and the paddock or date limit no longer covers all of it.
QString AndExtra(const QString &Where, const QString &Extra)
{
    return Extra.trimmed().isEmpty() ? Where : Where + QStringLiteral(" AND ") + Extra;
}

// Seasons are stored as text. Anything but a plain whole number, including an empty text, gives 0,
// which the callers treat as no season.
int SeasonNumber(const QString &Season)
{
    bool ok = false;
    const int n = Season.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Cropping record queries

QStringList CroppingRecordTables()
{
    // The order is that of the SELECTs in the union queries. The same WHERE text goes to each
    // table, so a table added here needs the columns the callers name, such as PdkID, TheDate,
    // JobNo and PABRID.
    return {QStringLiteral("ChemRecs"), QStringLiteral("IrriRecs"),    QStringLiteral("FertRecs"),
            QStringLiteral("ManuRecs"), QStringLiteral("HarvRecs"),    QStringLiteral("HarvRecsOther"),
            QStringLiteral("CropRecs"), QStringLiteral("MachRecs"),    QStringLiteral("SundRecs"),
            QStringLiteral("CMonRecs"), QStringLiteral("PastureRecs"), QStringLiteral("DiseaseAssessmentRecs")};
}

QString BuildSQLFromAllCroppingRecs(const QString &Format, const QString &Separator, const QVariant &ExcludeList,
                                    int Options)
{
    QStringList excluded;
    // An invalid or null variant and an empty string all mean that nothing is excluded. Any other
    // value that is not a list is a caller's mistake and throws.
    const bool absent = !ExcludeList.isValid() || ExcludeList.isNull() ||
                        (ExcludeList.typeId() == QMetaType::QString && ExcludeList.toString().isEmpty());
    if (!absent) {
        if (ExcludeList.typeId() != QMetaType::QStringList && ExcludeList.typeId() != QMetaType::QVariantList)
            throw Exception(QStringLiteral("BuildSQLFromAllCroppingRecs() - Exclude list not a variant array"));
        excluded = ExcludeList.toStringList();
    }
    QStringList tables = CroppingRecordTables();
    tables.removeIf([&excluded](const QString &t) { return excluded.contains(t, Qt::CaseInsensitive); });
    const QStringList tests = dbRecs::GetTestRecsTableList();
    if (Options & cqTestTables) {
        for (const QString &test : tests)
            if (!tables.contains(test, Qt::CaseInsensitive))
                tables << test;
    } else {
        tables.removeIf([&tests](const QString &t) { return tests.contains(t, Qt::CaseInsensitive); });
    }
    QStringList parts;
    // The replacement is plain text, so each %s in the format receives the same table name. With
    // the tables ChemRecs and IrriRecs and the separator UNION ALL, two SELECTs come out with
    // UNION ALL between them.
    for (const QString &table : tables)
        parts << QString(Format).replace(QStringLiteral("%s"), table);
    return parts.join(QLatin1Char(' ') + Separator + QLatin1Char(' '));
}

// Aggregate 0 or 3 adds the first column of the rows, 1 takes the smallest and 2 the largest. The
// expression should aggregate within its table, as COUNT(*) does, because the rows of the tables
// are combined here in the same way.
void GetValueFromCroppingRecs(const QString &TableName, int Aggregate, const QString &Expression,
                              const QString &WhereText, int Options, const QVariant &Default, QVariant &Value)
{
    Value = 0;
    try {
        QString sql;
        if (!TableName.isEmpty()) {
            // A named table is joined to PABR, so its condition may also test PABR columns; the
            // union below has no such join. The left join keeps records without a PABR row.
            sql = SysUtils::Format(QStringLiteral("SELECT %s FROM [%s] LEFT JOIN PABR ON [%s].PABRID = PABR.PABRID %s"),
                                   {Expression, TableName, TableName, WhereText});
        } else {
            QStringList parts;
            for (const QString &table : TableList(Options))
                parts << SysUtils::Format(QStringLiteral(" SELECT %s FROM [%s] %s "), {Expression, table, WhereText});
            // UNION ALL is needed because a plain UNION merges equal rows: two tables with 5
            // records each would then count as 5 instead of 10.
            sql = SysUtils::Trim(parts.join(QStringLiteral(" UNION ALL ")));
        }
        std::unique_ptr<TovQuery> query = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
        bool have = false;
        QVariant result = 0;
        for (query->First(); !query->Eof(); query->Next()) {
            TField *first = query->Field(0);
            // Skipped rows do not touch the result, so a minimum or maximum over nothing but NULLs
            // ends as the starting 0 with this option and as Default without it.
            if ((Options & cqSkipNulls) && first->IsNull())
                continue;
            const QVariant v = first->IsNull() ? QVariant() : first->Value();
            switch (Aggregate) {
            case 0:
            case 3:
                if (v.isValid())
                    result = result.toDouble() + v.toDouble();
                break;
            case 1:
            case 2:
                // A NULL row (a table without rows) never hides the values of the other tables.
                if (!have && !v.isValid()) {
                    // Only for as long as no value has been found. For a minimum, the rows NULL,
                    // 7, NULL, 3 go from no value to 7, stay at 7 and end at 3.
                    result = QVariant();
                } else if (v.isValid() && (!have || (Aggregate == 1 ? v.toDouble() < result.toDouble()
                                                                    : v.toDouble() > result.toDouble()))) {
                    result = v;
                    have = true;
                }
                break;
            default:
                break;
            }
        }
        Value = result.isValid() && !result.isNull() ? result : Default;
    } catch (...) {
        Value = 0;
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.GetValueFromCroppingRecs()"));
    }
}

// Runs Head, the table name and Tail as one statement for each ID in the set, from 0 to 50; %s in
// either part also becomes the table name. No transaction is opened here, so when one table fails
// the statements already run stand unless the caller holds a transaction.
void SQLExecuteOnAllCroppingRecs(const dbRecs::TRecsIDSet &RecsIDs, const QString &Head, const QString &Tail,
                                 const QString &Description, int ErrorOptions)
{
    const QString description =
        Description.trimmed().isEmpty() ? QString() : Description.trimmed() + QStringLiteral(" - ");
    try {
        for (int recsID = 0; recsID <= 50; ++recsID) {
            if (!RecsIDs.test(size_t(recsID)))
                continue;
            const QString table = dbRecs::GetTableNameForRecsID(recsID);
            const QString head = QString(Head).replace(QStringLiteral("%s"), table, Qt::CaseInsensitive);
            const QString tail = QString(Tail).replace(QStringLiteral("%s"), table, Qt::CaseInsensitive);
            dbUtil::ExecSQL(head + QLatin1Char(' ') + table + QLatin1Char(' ') + tail);
        }
    } catch (...) {
        // Without 4 the error is dropped, with 4 alone it goes to the caller, and with 4 and 8 it
        // is shown. In all three cases the remaining tables are not processed.
        if (!(ErrorOptions & 4))
            return;
        if (!(ErrorOptions & 8))
            throw;
        Errors::ShowErrorTrap(std::current_exception(),
                              description + QStringLiteral("PadGlobals.SQLExecuteOnAllCroppingRecs()"));
    }
}

int CountCroppingRecs(const QString &TableName, const QString &WhereText, int Options)
{
    QVariant value;
    GetValueFromCroppingRecs(TableName, 0, QStringLiteral("COUNT(*)"), WhereText, Options, 0, value);
    return value.toInt();
}

int CountCroppingRecsForPaddock(int PdkID, const QString &Extra, int Options)
{
    return CountWhere(AndExtra(QStringLiteral(" WHERE (PdkID = %1) ").arg(PdkID), Extra), Options);
}

int CountCroppingRecsForPaddockYear(int PdkID, const QString &Year, const QString &Extra, int Options)
{
    return CountWhere(AndExtra(Global::GetPdkYearWhereClause(PdkID, Year, true), Extra), Options);
}

int CountCroppingRecsForDate(const QString &Extra, int Options, TDateTime Date)
{
    // Records carry times: the day's records are those from the day up to the next.
    const double day = std::floor(Date);
    return CountWhere(AndExtra(QStringLiteral(" WHERE (TheDate >= %1) AND (TheDate < %2)")
                                   .arg(dbUtil::DateToSQL(day), dbUtil::DateToSQL(day + 1)),
                               Extra),
                      Options);
}

int GetCroppingRecsCountForJob(int JobNo, int Options)
{
    return CountWhere(QStringLiteral("WHERE (JobNo = %1)").arg(JobNo), Options);
}

int CountCroppingRecsForPABR(int PABRID, int Options)
{
    return CountWhere(QStringLiteral("WHERE (PABRID = %1)").arg(PABRID), Options);
}

int CountCroppingRecsForPaddockYearCrop(int PdkID, const QString &Year, const QString &CropCode, const QString &Extra,
                                        int Options)
{
    return CountWhere(AndExtra(Global::GetPdkYearCropWhereClause(PdkID, Year, CropCode, true), Extra), Options);
}

// Finds the paddock, year and crop combinations of the perennial in both statistics tables, then
// counts the records of each one. Those records are matched by paddock, year and crop alone, not
// by PerennialID.
int CountCroppingRecsForPerennial(int PdkID, int PerennialID, int Options)
{
    const QString part = QStringLiteral("SELECT DISTINCT PdkID, [Year], CropCode FROM %1 WHERE (ClientID = %2) AND "
                                        "(PdkID = %3) AND (PerennialID = %4)");
    const QString client = QString::number(MultiClient::CurrentClientID);
    // Here the plain UNION is wanted: a combination present in both CropStats and CropStats_Budget
    // must be counted once.
    const QString sql = part.arg(QStringLiteral("CropStats"), client).arg(PdkID).arg(PerennialID) +
                        QStringLiteral(" UNION ") +
                        part.arg(QStringLiteral("CropStats_Budget"), client).arg(PdkID).arg(PerennialID);
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
    int total = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        total += CountCroppingRecsForPaddockYearCrop(q->Field(0)->AsInteger(), q->Field(1)->AsString(),
                                                     q->Field(2)->AsString(), QString(), Options | cqSkipNulls);
        // With cqFirstOnly the total is partial and only tells whether there are any records.
        if ((Options & cqFirstOnly) && total > 0)
            return total;
    }
    return total;
}

// ---------------------------------------------------------------------------------------------------------------
// Seasons

void GetSeasonSettings(int &CropCycleMonth, int &SeasonYear)
{
    // Both settings must come from the same location, since neither means anything without the
    // other. The defaults of 1 and 1 make the season the calendar year.
    const int location = Version::CompanyFlag("wendmoor") ? 4 : 3;
    CropCycleMonth = ConfigFiler::GetConfigInteger(location, QStringLiteral("CropCycleMonth"), 1);
    SeasonYear = ConfigFiler::GetConfigInteger(location, QStringLiteral("SeasonYear"), 1);
}

// SeasonYear 0 names a season by the year it ends in, 1 by the year it starts in. With a cycle
// from July, 15 August 2023 is season 2024 under 0 and 2023 under 1; 15 March 2024 is 2024 under 0
// and 2023 under 1.
int CalculateSeason(TDateTime Date)
{
    int year = 0, month = 0, day = 0;
    SysUtils::DecodeDate(SysUtils::Date(), year, month, day);
    // Today's year is the fallback if the settings cannot be read; the error is then shown and the
    // method still returns.
    int season = year;
    // Checked outside the try, so an invalid date reaches the caller as an exception instead of
    // being shown and answered with today's year.
    if (!Datefuncs::IsDateValid(Date))
        throw Exception(Tr("Supplied date is invalid"));
    try {
        int cycleMonth = 1, seasonYear = 1;
        GetSeasonSettings(cycleMonth, seasonYear);
        SysUtils::DecodeDate(Date, year, month, day);
        // Cycles starting in February to April name every date by its calendar year, as they always have.
        if (cycleMonth < 5)
            season = year;
        else if (month >= cycleMonth && seasonYear == 0)
            season = year + 1;
        else if (month < cycleMonth && seasonYear == 1)
            season = year - 1;
        else
            season = year;
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.CalculateSeason()"));
    }
    return season;
}

// LastDay is the start of the season's last day. Records carry times, so a query has to go up to
// LastDay + 1, exclusive. After an error the outputs may be left as the caller passed them.
void GetSeasonRange(int Season, TDateTime &FirstDay, TDateTime &LastDay)
{
    try {
        int cycleMonth = 1, seasonYear = 1;
        GetSeasonSettings(cycleMonth, seasonYear);
        int year = Season;
        // The same limit of May as in CalculateSeason. With a cycle from July and SeasonYear 0,
        // season 2024 runs from 1 July 2023 to 30 June 2024.
        if (cycleMonth >= 5 && seasonYear == 0)
            year -= 1;
        FirstDay = SysUtils::EncodeDate(year, cycleMonth, 1);
        // A cycle from January ends in December of the same year; any other ends in the month
        // before its start, one year later. DaysInMonth gets that later year so that a cycle from
        // March ends on the right day in a leap year.
        const int lastYear = cycleMonth == 1 ? year : year + 1;
        const int lastMonth = cycleMonth == 1 ? 12 : cycleMonth - 1;
        LastDay = SysUtils::EncodeDate(lastYear, lastMonth, SysUtils::DaysInMonth(lastYear, lastMonth));
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.GetSeasonRange()"));
    }
}

// Crop -1 is answered without a query, and a crop that is not found counts as not perennial
// through the default 0.
bool IsPerennialCropID(int CropID)
{
    if (CropID == -1)
        return false;
    return dbUtil::GetSQLIntegerEx(QStringLiteral("SELECT Perrenial FROM CropNames WHERE CropID = %1").arg(CropID), 0,
                                   dbUtil::CurrentDataAlias) != 0;
}

// With FromBlock the limits are those configured in PerennialCrops; otherwise they are the first
// and last seasons actually in use. A result of 0 means that no such year was found.
void GetMaxYearOfUseForPerennial(int PerennialID, int &FirstSeason, int &LastSeason, bool FromBlock)
{
    FirstSeason = 0;
    LastSeason = 0;
    try {
        QStringList queries;
        if (FromBlock) {
            queries << QStringLiteral("SELECT CropYear, RetiredYear FROM PerennialCrops WHERE AutoRecID = %1")
                           .arg(PerennialID);
        } else {
            const QString block = QString::number(PerennialID);
            for (const char *stats : {"CropStats", "CropStats_Budget"}) {
                // Filled in two steps: arg sets the statistics table and the perennial here, while
                // %s stays in place for BuildSQLFromAllCroppingRecs to put in each record table.
                const QString part =
                    QStringLiteral("SELECT Min(R.[Year]) AS FirstYear, Max(R.[Year]) AS LastYear FROM %s AS R INNER "
                                   "JOIN %1 AS S ON (R.PdkID = S.PdkID) AND (R.[Year] = S.[Year]) AND (R.CropCode = "
                                   "S.CropCode) WHERE S.PerennialID = %2")
                        .arg(QLatin1String(stats), block);
                queries << BuildSQLFromAllCroppingRecs(part, QStringLiteral("UNION ALL"), QVariant(), cqTestTables);
            }
            // A season can be in use without any record, through costs, income or notes entered on
            // the crop itself, so the statistics tables are searched as well.
            for (const char *stats : {"CropStats", "CropStats_Budget"})
                queries << QStringLiteral("SELECT Min([Year]), Max([Year]) FROM %1 WHERE (PerennialID = %2) AND "
                                          "((InsCost > 0.0) OR (Other1 > 0.0) OR (Other2 > 0.0) OR (OtherIncome > "
                                          "0.0) OR (Freight > 0.0) OR (Notes <> ''))")
                               .arg(QLatin1String(stats), block);
        }
        for (const QString &sql : queries) {
            std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(sql, dbUtil::ooReRaise);
            for (q->First(); !q->Eof(); q->Next()) {
                const int first = SeasonNumber(q->Field(0)->AsString());
                const int last = SeasonNumber(q->Field(1)->AsString());
                // The 0 that SeasonNumber gives for NULL or unreadable text must not take part, or
                // it would always win as the earliest season.
                if (first > 0 && (FirstSeason == 0 || first < FirstSeason))
                    FirstSeason = first;
                if (last > 0 && (LastSeason == 0 || last > LastSeason))
                    LastSeason = last;
            }
        }
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("PadGlobals.GetMaxYearOfUseForPerennial()"));
    }
}

// Both limits are inclusive and a limit of 0 is not applied. With 2010 established and 2020
// retired, 2010 and 2020 pass while 2009 and 2021 fail. A season that is not a positive number
// passes unchecked.
bool ValidateSeasonForPerennialCrop(int PerennialID, const QString &Season, bool ShowMessage)
{
    const int season = SeasonNumber(Season);
    if (season <= 0)
        return true;
    int established = 0, retired = 0;
    GetMaxYearOfUseForPerennial(PerennialID, established, retired, true);
    const QString advice = QStringLiteral("\n\n") + Tr("Please adjust your settings for this Perennial crop via the "
                                                       "Configuration / Farms and Paddock List menu option before "
                                                       "proceeding.");
    bool valid = true;
    if (established > 0 && season < established) {
        valid = false;
        if (ShowMessage)
            VekMessage::ShowMessageBox(
                QCoreApplication::applicationName(), Tr("Please Note"),
                Tr("The Perennial crop assigned to these activities has been configured with a Season Established "
                   "value of ... \n\n%1\n\nYou are attempting to modify or change these activities season to before "
                   "the Season Established value.")
                        .arg(established) +
                    advice,
                VekMessage::mkNote, VekMessage::taCenter);
    }
    if (retired > 0 && season > retired) {
        valid = false;
        if (ShowMessage)
            VekMessage::ShowMessageBox(
                QCoreApplication::applicationName(), Tr("Please Note"),
                Tr("The Perennial crop assigned to these activities has been configured with a Season Retired value "
                   "of ... \n\n%1\n\nYou are attempting to modify or change these activities season to after the "
                   "Season Retired value.")
                        .arg(retired) +
                    advice,
                VekMessage::mkNote, VekMessage::taCenter);
    }
    return valid;
}

// Stops at the first perennial that refuses the season, so the user is not shown messages for the
// others. A paddock without perennials accepts any season.
bool ValidateSeasonForPaddockPerennials(int PdkID, const QString &Season, bool ShowMessage)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT AutoRecID FROM PerennialCrops WHERE PdkID = %1 ORDER BY AutoRecID").arg(PdkID),
        dbUtil::ooReRaise);
    for (q->First(); !q->Eof(); q->Next())
        if (!ValidateSeasonForPerennialCrop(q->Field(0)->AsInteger(), Season, ShowMessage))
            return false;
    return true;
}

// WhereText may come with or without its WHERE, or be empty. Value becomes Default both when no
// row matches and when the column is NULL, so the caller cannot tell these apart.
void GetCropStatsValue(const QString &FieldName, int PABRID, const QString &WhereText, QVariant &Value,
                       const QVariant &Default)
{
    QString where = WhereText;
    if (!where.trimmed().isEmpty() && !where.trimmed().startsWith(QLatin1String("WHERE"), Qt::CaseInsensitive))
        where = QStringLiteral(" WHERE ") + where;
    QString table = QStringLiteral("CropStats");
    // NoPABRID skips the type lookup and reads CropStats. For a budget the table changes and the
    // budget's own ID joins the condition, because CropStats_Budget holds the rows of different
    // budgets.
    if (PABRID != PABR::NoPABRID && PABR::GetPABRType(PABRID) == PABR::ptBudget) {
        table = QStringLiteral("CropStats_Budget");
        where += (where.trimmed().isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND")) +
                 PABR::BuildBudgetIDWhere(PABRID);
    }
    std::unique_ptr<TovQuery> q =
        dbUtil::OpenQuery(QStringLiteral("SELECT %1 FROM %2 %3").arg(FieldName, table, where), dbUtil::ooReRaise);
    Value = q->IsEmpty() || q->Field(0)->IsNull() ? Default : q->Field(0)->Value();
}

// Looks in the table that the current mode writes to: in budget mode a row counts only if it
// belongs to the budget in CurrentPABRID.
bool PaddockYearHasCropStats(int PdkID, const QString &Season)
{
    QString sql;
    if (PABR::InBudgetMode())
        sql = QStringLiteral("SELECT Count(*) FROM CropStats_Budget") +
              Global::GetPdkYearWhereClause(PdkID, Season, true) + QStringLiteral("AND") +
              PABR::BuildBudgetIDWhere(PABR::Context().CurrentPABRID);
    else
        sql = QStringLiteral("SELECT Count(*) FROM CropStats") + Global::GetPdkYearWhereClause(PdkID, Season, true);
    return dbUtil::GetSQLIntegerEx(sql, 0, dbUtil::CurrentDataAlias) > 0;
}

} // namespace PadGlobals
