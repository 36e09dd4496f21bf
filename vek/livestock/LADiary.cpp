/*
 * Rebuilds LA_Diary, which holds one row per date with a column for each kind of livestock
 * activity, set to -1 when that kind occurred. Kinds is the single table behind it: BuildDiarySQL
 * turns each entry into one SELECT of a union, and KindColumns lists the column names that may be
 * written. Rewrite deletes the dates concerned and fills them again from that union, so it has to
 * run inside a transaction. RebuildLADiary provides one or joins the caller's, then calls the
 * registered refresh hook.
 */
#include "vek/livestock/LADiary.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSettings.h"
#include "vek/records/CalcProgress.h"

#include "lib/ovutil/MessageHooks.h"
#include "vek/base/Registry.h"

#include <QScopeGuard>
#include <QSet>

namespace LADiary {

namespace {

// Column is both the LA_Diary column and the tag each source row carries in the union. Condition
// has three forms: text is applied together with the mob test, an empty string leaves the mob test
// alone, and nullptr drops both.
struct TKind {
    const char *Column, *Source, *Condition;
};

// Each kind's source and the condition a source row must meet (every source row also names a real mob, except
// reclassifications). The group transfers exist in the cattle-station mode only.
QList<TKind> Kinds(bool CattleStation)
{
    // Conditions containing OR keep it in parentheses, because further tests are added to them
    // later. In salrecs, a sale with PdkID -99 counts only if no row of the same client with the
    // same SanID has another PdkID. Nz turns a null SanID into 0, which the subquery never
    // returns, so such a sale is kept.
    QList<TKind> kinds = {
        {"harrecs", "ls_HarvestRecords", ""},
        // Matings and pregnancy tests are the mob records of the built-in activities "Mating" (-1) and "Pregnancy"
        // (-2); the treatments are those of the other activities.
        {"matrecs", "ls_MobRecs", "T.ActivityID = -1 AND T.PdkID <> -99"},
        {"attrecs", "ls_Attributes", "T.Display <> 0"},
        {"pdkrecs", "ls_MobMoves", "T.[Current] <> 0"},
        {"movrecs", "ls_MobMoves1",
         "T.SplitFromMobID IS NULL AND T.Display <> 0 AND T.FromPdkID <> -99 AND T.ToPdkID <> -99"},
        {"splitrecs", "ls_Splits", "T.PdkID <> -99 AND T.GoneToPdkID <> -99"},
        {"suprecs", "ls_SupplementaryFeeding", ""},
        {"vetrecs", "ls_Treatments", "T.ActivityID >= 0 AND T.ActivityID <> 9 AND T.ActivityID <> 14"},
        {"prgrecs", "ls_MobRecs", "T.ActivityID = -2 AND T.PdkID <> -99"},
        {"pchrecs", "ls_MobStats", "T.Purchases > 0 AND T.PdkID <> -99"},
        {"salrecs", "ls_MobStats",
         "T.Sales > 0 AND (T.PdkID <> -99 OR Nz(T.SanID, 0) NOT IN (SELECT R.SanID FROM ls_MobStats AS R WHERE "
         "R.ClientID = T.ClientID AND R.PdkID <> -99 AND R.SanID IS NOT NULL AND R.SanID > 0))"},
        {"bthrecs", "ls_MobStats", "T.Births <> 0 AND T.PdkID <> -99"},
        {"groupnamechangerecs", "ls_StkdPdks", "T.BCDExcept = 'G' AND T.PdkID <> -99"},
    };
    // In this mode a transfer with activity 1174 is flagged here and the others under trnrecs, so
    // no row lands in both. The IS NULL test there is needed because a null activity does not
    // satisfy "<> 1174". Otherwise trnrecs takes them all, negative transfers included.
    if (CattleStation)
        kinds << TKind{"quvogrpsalesrecs", "ls_MobStats", "T.Transfers > 0 AND T.ActivityID = 1174"};
    // Agistments are split by SaleGroup: 'E' goes to agtawayrecs when negative and agtreturnrecs
    // when positive, anything else to agtrecs. For example, -30 with 'E' is away and 30 with 'E'
    // is a return.
    kinds << TKind{"trnrecs", "ls_MobStats",
                   CattleStation
                       ? "T.Transfers > 0 AND (T.ActivityID <> 1174 OR T.ActivityID IS NULL) AND T.PdkID <> -99"
                       : "T.Transfers <> 0 AND T.PdkID <> -99"}
          << TKind{"agtrecs", "ls_MobStats",
                   "T.Agistments <> 0 AND Nz(T.SaleGroup, '') <> 'E' AND (T.ActivityID IS NULL OR T.ActivityID = 1156 "
                   "OR T.ActivityID = 1168) AND T.PdkID <> -99"}
          << TKind{"agtawayrecs", "ls_MobStats", "T.Agistments < 0 AND T.SaleGroup = 'E' AND T.PdkID <> -99"}
          << TKind{"agtreturnrecs", "ls_MobStats", "T.Agistments > 0 AND T.SaleGroup = 'E' AND T.PdkID <> -99"}
          << TKind{"numrecs", "ls_MobStats",
                   "(T.DeathsSA > 0 OR T.DeathsReinst > 0 OR T.RationsSA > 0 OR T.RationsReinst > 0 OR T.LossesSA > 0 "
                   "OR T.Found > 0 OR T.StraysIn > 0 OR T.StraysOut > 0 OR T.[Add] > 0 OR T.[Remove] > 0) AND T.PdkID "
                   "<> -99"}
          << TKind{"srreclassrecs", "LS_SRReclass", nullptr} << TKind{"lserrorrecs", "ls_MobMoves", "T.Tally < 0"}
          << TKind{"shearingrecs", "LS_MobRecs", "(T.ActivityID = 9 OR T.ActivityID = 14) AND T.PdkID <> -99"};
    return kinds;
}

// Gives one row per client, date and kind. Rewrite reads the date and the kind by position, as
// fields 1 and 2, so the order of the selected columns must not change. A FromDate of 0 leaves out
// every date test and covers the whole history.
QString BuildDiarySQL(TDateTime FromDate, bool FromDateOnwards)
{
    QStringList segments;
    for (const TKind &k : Kinds(LSSettings::IsCattleStation())) {
        QString sql = QStringLiteral("SELECT T.ClientID, T.TheDate, '%1' AS ATable FROM %2 AS T")
                          .arg(QLatin1String(k.Column), QLatin1String(k.Source));
        // The pointer is tested before it is read, since reclassifications have a null condition.
        if (k.Condition && *k.Condition)
            dbUtil::InsertSQLWhere(sql, QLatin1String(k.Condition));
        // An empty condition passes this test and still gets the mob check; only a null one skips
        // it.
        if (k.Condition)
            dbUtil::InsertSQLWhere(sql, QStringLiteral("T.MobID <> -99"));
        const QString dates = QStringLiteral("T.TheDate %1 %2")
                                  .arg(FromDateOnwards ? QStringLiteral(">=") : QStringLiteral("="))
                                  .arg(dbUtil::DateToSQL(FromDate));
        // The dates also select the source rows, so a date index reads only those instead of the whole history
        // being grouped first (the save of a job rewrites its date onwards); "+" keeps the client and date index,
        // whose order the grouping would follow, from being walked whole.
        if (FromDate > 0)
            dbUtil::InsertSQLWhere(sql, dates);
        sql += FromDate > 0 ? QStringLiteral(" GROUP BY +T.ClientID, T.TheDate")
                            : QStringLiteral(" GROUP BY T.ClientID, T.TheDate");
        if (FromDate > 0)
            sql += QStringLiteral(" HAVING ") + dates;
        segments << sql;
    }
    return segments.join(QStringLiteral(" UNION ")) + QStringLiteral(" ORDER BY 2");
}


// The rows deleted and the rows selected must cover the same dates, or old flags would remain or
// dates would be lost. With 45000 and FromDateOnwards both use ">= 45000", without it "= 45000";
// with 0 both take everything and FromDateOnwards has no effect.
void Rewrite(TDateTime FromDate, bool ShowProgress, bool FromDateOnwards)
{
    if (FromDate <= 0)
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM LA_Diary"));
    else
        LSBoundSQL::Exec(FromDateOnwards ? QStringLiteral("DELETE FROM LA_Diary WHERE TheDate >= :d")
                                         : QStringLiteral("DELETE FROM LA_Diary WHERE TheDate = :d"),
                         {{QStringLiteral("d"), double(FromDate)}});
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(BuildDiarySQL(FromDate, FromDateOnwards), dbUtil::ooReRaise);
    // Progress is shown only for a full rebuild with more than 500 rows; exactly 500 shows none.
    const bool progress = ShowProgress && FromDate == 0 && q->RecordCount() > 500;
    // Declared before the progress display opens, so that it is closed on every way out, including
    // an error while writing.
    const auto close = qScopeGuard([progress] {
        if (progress)
            PadGlobals::ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
    });
    if (progress)
        PadGlobals::ShowCalcProgress(QStringLiteral("Validate Activities Diary"), QStringLiteral("Validate data"),
                                     QStringLiteral("Activities for %1").arg(QStringLiteral("all dates")) +
                                         QStringLiteral(" :"),
                                     QString(), QString(), q->RecordCount(), false);
    // Dates that already have a row in this run; it decides between INSERT and UPDATE below.
    QSet<double> written;
    int count = 0;
    TField *dateField = q->Field(1);
    TField *kindField = q->Field(2);
    for (q->First(); !q->Eof(); q->Next()) {
        // Dropping the time puts 45000.25 and 45000.75 on the same diary row, 45000. A null date
        // becomes 0 and writes nothing.
        const double date = dateField->IsNull() ? 0 : SysUtils::DateOf(dateField->AsFloat());
        if (date > 0) {
            const QString column = kindField->AsString();
            // The column name goes into the SQL as text, so only names from the list get through.
            if (!KindColumns().contains(column))
                continue;
            // The first kind of a date inserts the row and the later ones update it: harrecs then
            // vetrecs on 45000 gives one INSERT and one UPDATE. The same kind from a second client
            // merely sets -1 again. Errors other than a duplicate key abandon the rebuild.
            try {
                LSBoundSQL::Exec(
                    written.contains(date)
                        ? QStringLiteral("UPDATE LA_Diary SET [%1] = -1 WHERE TheDate = :d").arg(column)
                        : QStringLiteral("INSERT INTO LA_Diary (TheDate, [%1]) VALUES (:d, -1)").arg(column),
                    {{QStringLiteral("d"), date}});
            } catch (...) {
                // the date has its row already: that is what the index is for
                if (!Errors::IsDuplicateKeyError(std::current_exception()))
                    throw;
            }
            // Also reached after a duplicate key, so the next kinds of this date use UPDATE.
            written.insert(date);
        }
        // Rows without a date are counted too, because they are part of the total given to the
        // progress display.
        ++count;
        if (progress)
            PadGlobals::UpdateCalcProgress(count, date > 0 ? SysUtils::DateToStr(date) : QString(), QString(),
                                           QString());
    }
}

} // namespace

const QStringList &KindColumns()
{
    static const QStringList columns = [] {
        QStringList c;
        // Asks for the cattle-station kinds whatever the current mode, since that list contains
        // every column of the other mode as well. The result can therefore be built once and kept.
        for (const TKind &k : Kinds(true))
            c << QLatin1String(k.Column);
        return c;
    }();
    return columns;
}


// Inside a caller's transaction, errors pass to the caller, who decides about the rollback.
// Otherwise this function commits or rolls back itself, and a failure ends here without calling
// the refresh hook.
void RebuildLADiary(TDateTime FromDate, bool ShowProgress, bool FromDateOnwards, bool RefreshDiary)
{
    Global::BeginBusyCursor();
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    // Reduces the date to a whole day, 45000.6 to 45000, and turns anything not above 0 into
    // exactly 0, the value Rewrite takes as a full rebuild.
    FromDate = FromDate > 0 ? SysUtils::DateOf(FromDate) : 0;
    TDatabase *db = dbUtil::MainDatabaseObject();
    if (db->InTransaction()) {
        Rewrite(FromDate, ShowProgress, FromDateOnwards);
    } else {
        try {
            if (!db->Connected())
                db->Open();
            db->StartTransaction();
            Rewrite(FromDate, ShowProgress, FromDateOnwards);
            db->Commit();
        } catch (...) {
            if (db->InTransaction())
                db->Rollback();
            const std::exception_ptr e = std::current_exception();
            // A duplicate key error that gets this far is rolled back like the others but ends
            // without a message.
            if (!Errors::IsDuplicateKeyError(e)) {
                // Clears the busy cursor before the message waits for the user; the guard's own
                // EndBusyCursor still runs on return.
                Global::ResetBusyCursor();
                VekMessage::ShowMessageBox(QStringLiteral("Validating Livestock Diary..."), QStringLiteral("Problem"),
                                           QStringLiteral("Error : Unable to validate Livestock Diary\n\n") +
                                               MessageHooks::ExceptionMessage(e) +
                                               QStringLiteral("\n\nProcess Terminated"),
                                           VekMessage::mkError, VekMessage::taCenter);
            }
            return;
        }
    }
    // The hook is optional and is called only when registered. It receives the whole day, or 0
    // after a full rebuild, and within a caller's transaction it runs before that transaction is
    // committed.
    if (RefreshDiary && Registry::Entry<TDiaryRefresh>())
        Registry::Entry<TDiaryRefresh>()(FromDate);
}

} // namespace LADiary
