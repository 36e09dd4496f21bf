/*
 * Holds the query texts for withholding, re-entry and batch use listings, completes them with
 * dates and record kinds, and does the date arithmetic on their rows. The base texts are constants
 * joined from shared pieces, and the functions work on copies of them. A listing's row goes
 * through TWHPLookup to get its effective period, which then feeds SafeDate and
 * PassesWithholdFilter. Load has to run before the lookup can return crop-specific periods; until
 * then the product's own period applies.
 */
#include "vek/cropreports/WithholdingReports.h"

#include "lib/ovdata/ovData.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

#include <QScopeGuard>

#include <cmath>

namespace WithholdingReports {

namespace {

// The job's machinery operation and the labour on it, beside a chemical application.
const QString ChemJobLabour = QStringLiteral(
    " LEFT JOIN MachRecs ON (ChemRecs.ClientID = MachRecs.ClientID) AND (ChemRecs.JobNo = MachRecs.JobNo))"
    " LEFT JOIN WorkList ON MachRecs.MethodID = WorkList.MethodID)"
    " LEFT JOIN LabrRecs AS ChemLabr ON (MachRecs.ClientID = ChemLabr.ClientID) AND (MachRecs.WorkRecsKey = "
    "ChemLabr.WorkRecsKey))"
    " LEFT JOIN LabrListBrowse AS ChemLabrList ON ChemLabr.LabrID = ChemLabrList.LabrID");

// The record's crop of its paddock and season.
const QString ChemCrop = QStringLiteral(
    " LEFT JOIN CropStats ON (ChemRecs.ClientID = CropStats.ClientID) AND (ChemRecs.PdkID = CropStats.PdkID) AND "
    "(ChemRecs.[Year] = CropStats.[Year]) AND (ChemRecs.CropCode = CropStats.CropCode))"
    " LEFT JOIN CropNames ON CropStats.CropID = CropNames.CropID)");

// Both bounds lose their time of day, so a FromDate of 14:30 still takes in that day from
// midnight. The result is two terms joined by AND without outer brackets.
QString Range(const QString &Column, TDateTime FromDate, TDateTime ToDate)
{
    return QStringLiteral("(%1 >= %2) AND (%1 <= %3)")
        .arg(Column, dbUtil::DateToSQL(SysUtils::DateOf(FromDate)), dbUtil::DateToSQL(SysUtils::DateOf(ToDate)));
}

double FieldFloat(TDataSet *Row, const QString &Name)
{
    // A column the query lacks and a NULL value both read as 0, so one reader can serve listings
    // with different columns.
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsFloat() : 0.0;
}

int FieldInt(TDataSet *Row, const QString &Name)
{
    TField *f = Row->FindField(Name);
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

quint64 Key(int ConID, int CropID)
{
    // Packs the pair into one number, the product in the upper 32 bits and the crop in the lower:
    // 2 and 5 give 8589934597. Going through quint32 stops a negative crop ID from spreading its
    // sign into the product's half.
    return (static_cast<quint64>(static_cast<quint32>(ConID)) << 32) | static_cast<quint32>(CropID);
}

} // namespace

// Both halves must keep the same columns in the same order, since UNION matches them by position
// and takes the names from the first. Livestock rows carry CropID 0, which the lookup refuses, so
// they keep the product's own period. In the chemical half Min folds several operators of a job
// into one row. The seven brackets after FROM are closed by two joins here, two in ChemCrop and
// three in ChemJobLabour; adding a join needs one more. The shared pieces must stay defined above,
// because constants in one source are initialised in order.
const QString WithholdSQL = QStringLiteral(
    "SELECT LS_MobRecs.ClientID AS ClientID, LSPaddockList.BusinessUnit AS BusinessUnit, LSPaddockList.FarmID AS "
    "FarmID, LSPaddockList.Farm AS Farm, LS_MobRecs.PdkID AS PdkID, LSPaddockList.Pdk AS Pdk, LS_MobRecs.TheDate AS "
    "TheDate, LS_MobRecs.[Group] AS [Affected Item], "
    "Consumables.Consumable AS Treatment, LS_MobRecs.RateHd AS Rate, Consumables.WithHold AS [Withhold Period], "
    "IIf(Consumables.Type = 32, 'Supplementary Feeds', 'Veterinary Treatments') AS TheType, LS_Method.Method, "
    "MobLabrList.LabrName AS Operator, LS_MobRecs.ConID, 0 AS CropID "
    "FROM ((((LS_MobRecs INNER JOIN Consumables ON LS_MobRecs.ConID = Consumables.ConID)"
    " INNER JOIN LSPaddockList ON (LS_MobRecs.ClientID = LSPaddockList.ClientID) AND (LS_MobRecs.PdkID = "
    "LSPaddockList.PdkID))"
    " LEFT JOIN LS_Method ON LS_MobRecs.MethodID = LS_Method.MethodID)"
    " LEFT JOIN LabrRecs AS MobLabr ON (LS_MobRecs.ClientID = MobLabr.ClientID) AND (LS_MobRecs.MobRecsKey = "
    "MobLabr.WorkRecsKey))"
    " LEFT JOIN LabrListBrowse AS MobLabrList ON MobLabr.LabrID = MobLabrList.LabrID "
    "UNION ALL "
    "SELECT ChemRecs.ClientID, LSPaddockList.BusinessUnit, LSPaddockList.FarmID, LSPaddockList.Farm, "
    "ChemRecs.PdkID, LSPaddockList.Pdk, ChemRecs.TheDate, CropNames.CropName AS [Affected Item], "
    "Consumables.Consumable AS Treatment, ChemRecs.Rate, Consumables.ChemWithHold AS [Withhold Period], "
    "'CHEMICALS' AS TheType, Min(WorkList.Method) AS Method, Min(ChemLabrList.LabrName) AS Operator, "
    "ChemRecs.ConID, CropStats.CropID "
    "FROM (((((((ChemRecs INNER JOIN Consumables ON ChemRecs.ConID = Consumables.ConID)"
    " INNER JOIN LSPaddockList ON (ChemRecs.ClientID = LSPaddockList.ClientID) AND (ChemRecs.PdkID = "
    "LSPaddockList.PdkID))") +
    ChemCrop + ChemJobLabour +
    QStringLiteral(" GROUP BY ChemRecs.ClientID, LSPaddockList.BusinessUnit, LSPaddockList.FarmID, "
                   "LSPaddockList.Farm, ChemRecs.PdkID, LSPaddockList.Pdk, ChemRecs.TheDate, CropNames.CropName, "
                   "Consumables.Consumable, ChemRecs.Rate, Consumables.ChemWithHold, ChemRecs.ConID, "
                   "CropStats.CropID, ChemRecs.PABRID "
                   "HAVING (ChemRecs.PABRID = 0) "
                   "ORDER BY BusinessUnit, Farm, TheType, Pdk, TheDate, Treatment");

// Nothing is grouped here, so an application with two targets and two operators gives four rows,
// each repeating its Area; adding that column up would count it several times. The text itself has
// no PABRID condition, which ChemicalWithholdingSQL adds.
const QString ChemWithholdSQL =
    QStringLiteral(
        "SELECT DISTINCT ChemRecs.ClientID, PaddockList.BusinessUnit, PaddockList.FarmID, PaddockList.Farm, "
        "ChemRecs.PdkID, PaddockList.Pdk, ChemRecs.[Year], ChemRecs.TheDate, ChemRecs.JobNo, "
        "Consumables.Consumable AS Chemical, CropNames.CropName AS [Affected Item], ChemRecs.Rate, "
        "Consumables.ChemWithHold AS [Withhold Period], ChemRecs.Area, ChemRecs.BatchNo, TargetsList.ItemName, "
        "ChemRecs.ConID, CropStats.CropID, ChemLabrList.LabrName "
        "FROM (((((((((ChemRecs LEFT JOIN Consumables ON ChemRecs.ConID = Consumables.ConID)"
        " LEFT JOIN PaddockList ON (ChemRecs.ClientID = PaddockList.ClientID) AND (ChemRecs.PdkID = "
        "PaddockList.PdkID))") +
    ChemCrop +
    QStringLiteral(" LEFT JOIN ChemRecsTgt ON (ChemRecs.ClientID = ChemRecsTgt.ClientID) AND (ChemRecs.ChemRecsKey = "
                   "ChemRecsTgt.ChemRecsKey))"
                   " LEFT JOIN TargetsList ON ChemRecsTgt.TargetID = TargetsList.ItemID)") +
    ChemJobLabour +
    QStringLiteral(" ORDER BY PaddockList.BusinessUnit, PaddockList.Farm, PaddockList.Pdk, ChemRecs.TheDate, "
                   "ChemRecs.JobNo, Consumables.Consumable, ChemLabrList.LabrName, TargetsList.ItemName");

// Variety is joined with & rather than +, so a crop without a variety still shows its name,
// followed by the slash. Nine brackets open after FROM because the unit and variety joins come on
// top of the shared ones.
const QString ChemWithholdHortAllSQL =
    QStringLiteral(
        "SELECT ChemRecs.ClientID, PaddockList.BusinessUnit, PaddockList.FarmID, PaddockList.Farm, ChemRecs.PdkID, "
        "PaddockList.Pdk, ChemRecs.TheDate, CropNames.CropName & '/' & CropVarieties.Variety AS [Affected Item], "
        "Consumables.Consumable AS Product, ChemRecs.Rate, Units.Unit, Consumables.ChemWithHold AS [Withhold Period], "
        "Consumables.CACode, Min(WorkList.Method) AS Method, Min(ChemLabrList.LabrName) AS Operator, ChemRecs.ConID, "
        "CropStats.CropID "
        "FROM (((((((((ChemRecs INNER JOIN Consumables ON ChemRecs.ConID = Consumables.ConID)"
        " INNER JOIN PaddockList ON (ChemRecs.ClientID = PaddockList.ClientID) AND (ChemRecs.PdkID = "
        "PaddockList.PdkID))"
        " LEFT JOIN Units ON Consumables.ApplUnits = Units.UnitID)") +
    ChemCrop + QStringLiteral(" LEFT JOIN CropVarieties ON CropStats.VarietyID = CropVarieties.VarietyID)") +
    ChemJobLabour +
    QStringLiteral(" GROUP BY ChemRecs.ClientID, PaddockList.BusinessUnit, PaddockList.FarmID, PaddockList.Farm, "
                   "ChemRecs.PdkID, PaddockList.Pdk, ChemRecs.TheDate, CropNames.CropName, CropVarieties.Variety, "
                   "Consumables.Consumable, ChemRecs.Rate, Units.Unit, Consumables.ChemWithHold, Consumables.CACode, "
                   "ChemRecs.ConID, CropStats.CropID, ChemRecs.PABRID "
                   "HAVING (ChemRecs.PABRID = 0) "
                   "ORDER BY PaddockList.BusinessUnit, PaddockList.Farm, PaddockList.Pdk, ChemRecs.TheDate");

// PABRID and ConvertedToJobNo are selected but not restricted, leaving RestrictedEntrySQL to
// decide whether plans count. Max takes the latest stop when a spray has several weather rows, so
// the interval starts from the last one.
const QString REISQL =
    QStringLiteral(
        "SELECT ChemRecs.ClientID, PaddockList.BusinessUnit, PaddockList.Farm, PaddockList.Pdk, ChemRecs.TheDate, "
        "CropNames.CropName AS [AFFECTED ITEM], Consumables.CACode, Consumables.Consumable AS TREATMENT, "
        "ChemRecs.Rate, Consumables.REI, Min(WorkList.Method) AS Method, Min(ChemLabrList.LabrName) AS OPERATOR, "
        "ChemRecs.ConID, ChemRecs.PABRID, CropStats.CropID, PlannedJobs.ConvertedToJobNo, "
        "Max(ChemRecsWeather.StopTime) AS StopTime "
        "FROM (((((((((ChemRecs INNER JOIN Consumables ON ChemRecs.ConID = Consumables.ConID)"
        " INNER JOIN PaddockList ON (ChemRecs.ClientID = PaddockList.ClientID) AND (ChemRecs.PdkID = "
        "PaddockList.PdkID))") +
    ChemCrop +
    QStringLiteral(" LEFT JOIN ChemRecsWeather ON (ChemRecs.ClientID = ChemRecsWeather.ClientID) AND "
                   "(ChemRecs.SprayID = ChemRecsWeather.SprayID))"
                   " LEFT JOIN PlannedJobs ON (ChemRecs.ClientID = PlannedJobs.ClientID) AND (ChemRecs.JobNo = "
                   "PlannedJobs.JobNo))") +
    ChemJobLabour +
    QStringLiteral(" GROUP BY ChemRecs.ClientID, PaddockList.BusinessUnit, PaddockList.Farm, PaddockList.Pdk, "
                   "ChemRecs.TheDate, CropNames.CropName, Consumables.CACode, Consumables.Consumable, ChemRecs.Rate, "
                   "Consumables.REI, ChemRecs.ConID, ChemRecs.PABRID, CropStats.CropID, PlannedJobs.ConvertedToJobNo "
                   "ORDER BY PaddockList.BusinessUnit, PaddockList.Farm, ChemRecs.TheDate, PaddockList.Pdk, "
                   "Consumables.Consumable, ChemRecs.PABRID");

const QString WHPLookupSQL = QStringLiteral("Select * from ChemCropWHP");

QString WithholdingPeriodsSQL(bool ByDate, TDateTime FromDate, TDateTime ToDate)
{
    QString sql = WithholdSQL;
    // Without a range the text has no date or period limit, and PassesWithholdFilter has to do the
    // narrowing row by row.
    if (!ByDate)
        return sql;
    // The livestock half has no WHERE, so the condition placed right before the union can open
    // one. Another "UNION ALL" earlier in the text would misplace it.
    const int union_ = sql.indexOf(QLatin1String("UNION ALL"));
    sql.insert(union_, QStringLiteral(" WHERE (Consumables.WithHold > 0) AND ") +
                           Range(QStringLiteral("LS_MobRecs.TheDate"), FromDate, ToDate) + QLatin1Char(' '));
    // Searched only after the first insertion, which has moved everything behind it.
    const int order = sql.lastIndexOf(QLatin1String("ORDER BY"));
    // Continues the HAVING clause, which may test TheDate because it is a grouped column. No
    // period test is added for chemicals: a product with a period of 0 can still have one for a
    // particular crop.
    sql.insert(order, QStringLiteral(" AND ") + Range(QStringLiteral("ChemRecs.TheDate"), FromDate, ToDate) +
                          QLatin1Char(' '));
    return sql;
}

QString ChemicalWithholdingSQL(bool ByDate, TDateTime FromDate, TDateTime ToDate)
{
    QString sql = ChemWithholdSQL;
    if (ByDate)
        dbUtil::InsertSQLWhere(sql, Range(QStringLiteral("ChemRecs.TheDate"), FromDate, ToDate));
    // Applied with or without a range, so planned and budgeted records stay out in both cases.
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(0, false, QStringLiteral("ChemRecs")));
    return sql;
}

QString RestrictedEntrySQL(bool ByDate, bool IncludePlans, TDateTime FromDate, TDateTime ToDate, TDateTime Today)
{
    // Without a range the listing starts two days back and has no upper end: if today is the 10th,
    // it takes records from the 8th on, including plans dated ahead.
    QString sql = REISQL;
    if (ByDate)
        dbUtil::InsertSQLWhere(sql, Range(QStringLiteral("ChemRecs.TheDate"), FromDate, ToDate));
    else
        dbUtil::InsertSQLWhere(sql, QStringLiteral("(ChemRecs.TheDate >= %1)")
                                        .arg(dbUtil::DateToSQL(SysUtils::DateOf(Today) - 2)));
    // A planned job's record counts until the plan becomes a job; recommendations and budgets never do.
    dbUtil::InsertSQLWhere(sql, IncludePlans ? QStringLiteral("((ChemRecs.PABRID = 0) OR ((ChemRecs.PABRID = -1) AND "
                                                              "(PlannedJobs.ConvertedToJobNo IS NULL)))")
                                             : QStringLiteral("ChemRecs.PABRID = 0"));
    return sql;
}

QString BatchUsageSQL(bool Chemicals, bool BetweenDates, TDateTime FromDate, TDateTime ToDate)
{
    QString sql = QStringLiteral("SELECT * FROM AllBatchNumbersUsed");
    dbUtil::SetSQLTextSortOrder(sql, QString(), QString());
    // Comparing with 0 on both sides treats every nonzero value as livestock, whether true is
    // stored as 1 or -1.
    dbUtil::InsertSQLWhere(sql, Chemicals ? QStringLiteral("(IsLivestock = 0)") : QStringLiteral("(IsLivestock <> 0)"));
    dbUtil::InsertSQLWhere(sql, PABR::BuildPABRIDWhere(0));
    if (BetweenDates)
        dbUtil::InsertSQLWhere(sql, QLatin1Char('(') + Range(QStringLiteral("TheDate"), FromDate, ToDate) +
                                        QLatin1Char(')'));
    // The real sort goes on after the conditions, replacing the empty one set at the start.
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("BatchNo;TheDate;Farm;Pdk;Crop;Variety;Consumable"),
                                QStringLiteral("AAAAAAAA"));
    return sql;
}

void TWHPLookup::Load(const QString &Alias)
{
    // Emptied before the query is opened, so a failed load leaves no periods of an earlier alias
    // behind and lookups fall back to the product's own.
    FPeriods.clear();
    TovQuery q;
    q.SetDatabaseName(Alias);
    q.SetSQL(WHPLookupSQL);
    dbUtil::SafeOpenDataset(&q);
    if (!q.Active())
        return;
    // Declared after q, so the guard closes the query before q itself is destroyed.
    const auto close = qScopeGuard([&] { q.Close(); });
    // If a pair occurs twice, the later row wins. A NULL period is stored as 0 and counts as a
    // real entry, while a row with a missing ID is stored but never found.
    for (q.First(); !q.Eof(); q.Next())
        FPeriods.insert(Key(FieldInt(&q, QStringLiteral("ConID")), FieldInt(&q, QStringLiteral("CropID"))),
                        FieldFloat(&q, QStringLiteral("WHP")));
}

bool TWHPLookup::Find(int ConID, int CropID, double &WHP) const
{
    // Nulls read as 0, so this keeps a record without a product or crop from matching a row that
    // lacks the same ID. WHP is left untouched whenever the result is false.
    if (ConID <= 0 || CropID <= 0)
        return false;
    const auto it = FPeriods.constFind(Key(ConID, CropID));
    if (it == FPeriods.constEnd())
        return false;
    WHP = it.value();
    return true;
}

double TWHPLookup::EffectivePeriod(int ConID, int CropID, double DefaultPeriod) const
{
    double whp = 0;
    // A stored 0 still overrides: with a default of 14 and a crop row of 0 the answer is 0, not
    // 14.
    return Find(ConID, CropID, whp) ? whp : DefaultPeriod;
}

double TWHPLookup::EffectivePeriod(TDataSet *Row) const
{
    // The listing must expose exactly these column names; under another alias the value would
    // silently count as 0. Row must not be null.
    return EffectivePeriod(FieldInt(Row, QStringLiteral("ConID")), FieldInt(Row, QStringLiteral("CropID")),
                           FieldFloat(Row, QStringLiteral("Withhold Period")));
}

TDateTime SafeDate(TDateTime TheDate, double Period)
{
    // Rounded down after adding, so a time of day or part of a day can still carry over: 45000.6
    // plus 1.5 is 45002.1, giving day 45002.
    return std::floor(static_cast<double>(TheDate) + Period);
}

bool PassesWithholdFilter(bool ByDate, TDateTime TheDate, double Period, TDateTime Today)
{
    // The query has already applied the range, so only the period matters here. Period should be
    // the effective one, as the crop's own entry may turn 0 into a real period or the reverse.
    if (ByDate)
        return Period > 0;
    // For a treatment on day 45000 with a period of 7, day 45006 passes and day 45007 does not,
    // because the comparison is strict.
    return static_cast<double>(TheDate) + Period > static_cast<double>(SysUtils::DateOf(Today));
}

TDateTime REIExpiry(TDateTime TheDate, bool HasStopTime, TDateTime StopTime, double REIHours)
{
    // StopTime must carry its date as well, since TheDate is ignored when it is present. The + 1
    // moves to the midnight that ends the treatment day. With 12 hours, day 45000 gives 45001.5,
    // noon the next day, while a stop at 45000.75 gives 45001.25, six in the morning.
    const double start = HasStopTime ? static_cast<double>(StopTime) : static_cast<double>(SysUtils::DateOf(TheDate)) + 1;
    return start + REIHours / 24.0;
}

} // namespace WithholdingReports
