// Budget mode and the periods of a budget.
#include "lib/ovdata/SQLMassage.h"
#include "lib/ovdata/ovData.h"
#include "vek/db/Global.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"
#include "vek/records/PadGlobals.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Errors.h"

#include <QRegularExpression>

#include <cmath>

namespace PadGlobals {

namespace {

// Drops the time of day, so that the day steps and comparisons below work on whole dates and two
// times on one day count as equal.
TDateTime WholeDay(TDateTime Date)
{
    return std::floor(Date);
}

int Weekday(TDateTime Date)
{
    return SysUtils::DayOfWeek(Date); // 1 Sunday .. 7 Saturday
}

// Covers just the two summary datasets of the shared records module. SetPABRTableNamesForObject
// does the same for every dataset of a module and also adjusts the joins.
void RepointSummaries(bool ToBudget)
{
    TRecs *recs = dbRecs::GetRecs();
    const QString fpy = QStringLiteral("FPYStats"), crop = QStringLiteral("CropStats");
    const QString suffix = QStringLiteral("_Budget");
    if (ToBudget) {
        dbUtil::ReplaceTableNameInDataset(recs->FindDataset(fpy), fpy, fpy + suffix);
        dbUtil::ReplaceTableNameInDataset(recs->FindDataset(crop), crop, crop + suffix);
    } else {
        dbUtil::ReplaceTableNameInDataset(recs->FindDataset(fpy), fpy + suffix, fpy);
        dbUtil::ReplaceTableNameInDataset(recs->FindDataset(crop), crop + suffix, crop);
    }
}

} // namespace

void SetBudgetMode(bool On, int BudgetID)
{
    PABR::TPABRContext &c = PABR::Context();
    if (On) {
        // Going through the off branch first puts the summary datasets back on the actual tables,
        // so the switch below starts from plain table names even when another budget was active.
        // That branch also sets the ID and mode, which is why both are assigned after it.
        SetBudgetMode(false, PABR::NoPABRID);
        c.CurrentPABRID = BudgetID;
        c.CurrentPABRMode = PABR::ptBudget;
        // During such a conversion the ID and mode already name the budget, but the summary
        // datasets stay on the actual tables.
        if (c.PABRConversion != 0 && c.PABRConversion != 6)
            return;
        RepointSummaries(true);
    } else {
        c.CurrentPABRID = BudgetID;
        c.CurrentPABRMode = PABR::ptActual;
        RepointSummaries(false);
    }
}

void SetPABRTableNamesForObject(QObject *Object, bool ToBudget)
{
    auto *recs = dynamic_cast<TRecs *>(Object);
    if (!recs)
        throw Exception(QStringLiteral("SetPABRTableNamesForObject - unknown object type"));
    const QString crop = QStringLiteral("CropStats"), fpy = QStringLiteral("FPYStats");
    const QString budget = QStringLiteral("_Budget");
    for (const QString &name : recs->DatasetNames()) {
        TovQuery *q = recs->Query(name);
        if (ToBudget) {
            dbUtil::ReplaceTableNameInDataset(q, crop, crop + budget);
            dbUtil::ReplaceTableNameInDataset(q, fpy, fpy + budget);
        } else {
            dbUtil::ReplaceTableNameInDataset(q, crop + budget, crop);
            dbUtil::ReplaceTableNameInDataset(q, fpy + budget, fpy);
        }
        // Only datasets named after a record table with a RecsID from 3 to 22 go on to the join
        // and sort steps. The others have had their table names replaced and are finished.
        const int recsID = dbRecs::GetRecsIDForTableName(name);
        if (recsID < 3 || recsID > 22 || !q->SQLText().contains(crop, Qt::CaseInsensitive))
            continue;
        const QString table = dbRecs::GetTableNameForRecsID(recsID);
        const QString before = q->SQLText();
        QString sql = SQLMassage::NormaliseSQL(QString(before).remove(QLatin1Char('\t')));
        // The normalised text may have lost the blank after ON.
        if (ToBudget) {
            const QString anchor = QStringLiteral(" LEFT JOIN CropStats_Budget ON");
            const QString join =
                QStringLiteral(" (%1.%2 = CropStats_Budget.BudgetID) AND ").arg(table, QStringLiteral("PABRID"));
            // The budget condition goes directly behind ON, ahead of the existing conditions: "ON
            // (x = y)" becomes "ON (table.PABRID = CropStats_Budget.BudgetID) AND (x = y)".
            // Without it a record would also join the crop summaries of other budgets.
            const qsizetype at = sql.indexOf(anchor, 0, Qt::CaseInsensitive);
            // Once only: a second switch finds the condition already there.
            if (at >= 0 && !sql.mid(at + anchor.size()).trimmed().startsWith(join.trimmed(), Qt::CaseInsensitive))
                sql.insert(at + anchor.size(), join);
        } else {
            // The pattern names CropStats and not CropStats_Budget because the table names were
            // changed back before this point. The single blank put in its place keeps ON apart
            // from the condition that follows.
            const QRegularExpression join(QStringLiteral("\\s*\\(%1\\.%2 = CropStats\\.BudgetID\\)\\s*AND\\s*")
                                              .arg(QRegularExpression::escape(table), QStringLiteral("PABRID")),
                                          QRegularExpression::CaseInsensitiveOption);
            sql.replace(join, QStringLiteral(" "));
        }
        if (sql != before)
            q->SetSQL(sql);
        dbUtil::SetSQLSortOrder(q, QStringLiteral("%1.TheDate;%1.JobNo;Farm;Pdk").arg(table), QStringLiteral("AAAA"));
    }
}

TDateTime GetBudgetPeriodStart(bool Monthly, TDateTime Date)
{
    TDateTime day = WholeDay(Date);
    int y = 0, m = 0, d = 0;
    SysUtils::DecodeDate(day, y, m, d);
    if (Monthly)
        return SysUtils::EncodeDate(y, m, 1);
    int y7 = 0, m7 = 0, d7 = 0;
    SysUtils::DecodeDate(day - 7, y7, m7, d7);
    // From the 8th on, the day a week earlier lies in the same month, so stepping back to Monday
    // cannot leave it. In the first seven days the search goes forward instead, and the result can
    // be later than the date: Friday the 3rd and Friday the 10th both give Monday the 6th.
    if (d > 1 && m7 == m) {
        while (Weekday(day) != 2)
            day -= 1;
    } else {
        while (Weekday(day) != 2)
            day += 1;
    }
    return day;
}

// Moves Date in whole periods to its first step on or after the period start of the given year,
// month and day. The result keeps the weekday of Date and is not itself moved to a Monday.
TDateTime AlignDateToBudgetPeriod(bool Monthly, quint16 Year, quint16 Month, quint16 Day, TDateTime Date)
{
    const TDateTime grid = GetBudgetPeriodStart(Monthly, SysUtils::EncodeDate(Year, Month, Day));
    TDateTime x = WholeDay(Date);
    // The first loop may step past the period start and the second then comes back up. With a
    // weekly start on the 6th and a date on the 22nd, x runs 15, 8, 1 and then returns to 8.
    while (x > grid)
        x = Monthly ? SysUtils::IncMonth(x, -1) : x - 7;
    while (x < grid)
        x = Monthly ? SysUtils::IncMonth(x, 1) : x + 7;
    return WholeDay(x);
}

TDateTime SnapDateToBudgetPeriod(bool Update, bool Monthly, TDateTime &Start, TDateTime &End, TDateTime Date)
{
    const TDateTime result = GetBudgetPeriodStart(Monthly, Date);
    if (!Update)
        return result;
    // Start and End are output only: what the caller passed in is overwritten with the dates
    // stored for the current budget. Without Update neither they nor the database are touched.
    const int id = PABR::Context().CurrentPABRID;
    const QString where = PABR::BuildPABRIDWhere(id);
    Start = WholeDay(PABR::GetPABRValue(QStringLiteral("StartOrRecheckedDate"), where, 0.0, true).toDouble());
    End = WholeDay(PABR::GetPABRValue(QStringLiteral("EndDate"), where, 0.0, true).toDouble());
    if (result < Start) {
        Start = result;
        // The statement has no WHERE of its own, so the helper has to supply it when called with
        // true. The changed date is written at once, which keeps the stored row and the caller's
        // variable equal.
        dbUtil::ExecSQL(QStringLiteral("UPDATE PABR SET StartOrRecheckedDate = ") + dbUtil::DateToSQL(result) +
                        PABR::BuildPABRIDWhere(id, true));
    }
    // End becomes the first day of the period, not its last.
    if (result > End) {
        End = result;
        dbUtil::ExecSQL(QStringLiteral("UPDATE PABR SET EndDate = ") + dbUtil::DateToSQL(result) +
                        PABR::BuildPABRIDWhere(id, true));
    }
    return result;
}

} // namespace PadGlobals
