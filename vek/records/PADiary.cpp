/*
 * Keeps PA_Diary, which tells the diary what kinds of record exist on which day, in step with the
 * record tables. ValidatePAD deletes a client's rows and works them out again from one union query
 * over those tables, while UpdatePADiary sets a single flag for one activity and date. Both build
 * the column name from a base name and a status suffix, so the base names in Sources and in
 * GetPseudoNameForActivityID must agree with the columns of PA_Diary. Both leave budgets out.
 * UpdatePADiary takes the status from the shared context in PABR, ValidatePAD from each record's
 * PABR row.
 */
#include "vek/records/PADiary.h"

#include "lib/ovdata/ovData.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Global.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/CalcProgress.h"
#include "vek/records/PABR.h"
#include "vek/records/dbRecs.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <QSet>

namespace PadGlobals {

namespace {

// One SELECT of the rebuild: the record table it reads, the base of the PA_Diary column it feeds,
// and a test that picks one kind of record out of a table shared by several, as CMonRecs is.
struct TDiarySource {
    const char *Table;
    const char *Base;
    // Null when the whole table feeds one base. UnionSQL puts the table name and a dot directly in
    // front, so the text must start with a field name and hold one comparison: CmonType=0 becomes
    // (CMonRecs.CmonType=0).
    const char *Condition;
};

// The rebuild's sources in order; disease assessments have none, contaminants only for Orbanvale.
const TDiarySource Sources[] = {
    {"FertRecs", "FertRecs", nullptr},
    {"ChemRecs", "ChemRecs", nullptr},
    {"HarvRecs", "HarvRecs", nullptr},
    {"CropRecs", "CropRecs", nullptr},
    {"IrriRecs", "IrriRecs", nullptr},
    {"MachRecs", "MachRecs", nullptr},
    {"ManuRecs", "ManuRecs", nullptr},
    {"SundRecs", "SundRecs", nullptr},
    {"CMonRecs", "CObsRecs", "CmonType=0"},
    {"CMonRecs", "PestRecs", "CmonType=1"},
    {"CMonRecs", "WeedRecs", "CmonType=2"},
    {"CMonRecs", "YieldEstRecs", "CmonType=3"},
    {"HarvRecsOther", "FoddRecs", "HarvType='F'"},
    {"HarvRecsOther", "StrawRecs", "HarvType='S'"},
    {"HarvRecsOther", "HayRecs", "HarvType='H'"},
    {"PastureRecs", "PastureRecs", nullptr},
    {"CMonRecs", "ContaminantsRecs", "CmonType=4"},
};

// FertRecs with ptPlan gives the column FertRecsplan, with ptActual plain FertRecs. A budget also
// falls into the default, so callers must filter budgets out first or they would set the actual's
// flag.
QString SuffixOfType(int PABRType)
{
    switch (PABRType) {
    case PABR::ptPlan:
        return QStringLiteral("plan");
    case PABR::ptVerifiable:
        return QStringLiteral("verifiable");
    case PABR::ptRecommendation:
        return QStringLiteral("rmd");
    default:
        return QString();
    }
}

// "(T.TheDate >= day) AND (T.TheDate < day + 1)"
QString DayRange(const QString &Field, int Day)
{
    return QStringLiteral("(%1 >= %2) AND (%1 < %3)").arg(Field).arg(Day).arg(Day + 1);
}

// Day 0 covers all days. The inner join drops a record whose PABRID has no PABR row, so actuals
// and plans are found only while PABR holds the fixed rows 0 and -1.
QString UnionSQL(int ClientID, int Day)
{
    QStringList parts;
    for (const TDiarySource &s : Sources) {
        const QString table = QLatin1String(s.Table);
        if (QLatin1String(s.Base) == QLatin1String("ContaminantsRecs") && !Version::CompanyFlag("orbanvale"))
            continue;
        QStringList where = {QStringLiteral("(%1.ClientID = %2)").arg(table).arg(ClientID)};
        if (s.Condition)
            where << QStringLiteral("(%1.%2)").arg(table, QLatin1String(s.Condition));
        if (Day > 0)
            where << DayRange(table + QStringLiteral(".TheDate"), Day);
        // Grouped by the whole day: one row per table, day and kind, whatever times the records carry.
        parts << QStringLiteral("SELECT Int(%1.TheDate) AS TheDay, MIN('%2') AS ATable, PABR.PABRType AS PabrType "
                                "FROM %1 INNER JOIN PABR ON %1.PABRID = PABR.PABRID WHERE %3 GROUP BY Int(%1.TheDate), "
                                "PABR.PABRType")
                     .arg(table, QLatin1String(s.Base), where.join(QStringLiteral(" AND ")));
    }
    // The sort belongs to the union as a whole. It makes the progress window run through the days
    // in order; the flags are collected by day in a map and do not depend on it.
    return parts.join(QStringLiteral("\rUNION ALL\r")) + QStringLiteral(" ORDER BY TheDay");
}

// Ties the busy cursor to a scope, so that an early return or an exception also ends it.
class TBusy {
public:
    TBusy() { Global::BeginBusyCursor(); }
    ~TBusy() { Global::EndBusyCursor(); }
};

} // namespace

// The names must equal the Base values in Sources, or a flag set on entry and the same flag after
// a rebuild would land in different columns.
QString GetPseudoNameForActivityID(int ActivityID)
{
    static const QMap<int, QString> names = {
        {1, QStringLiteral("StrawRecs")},
        {3, QStringLiteral("ChemRecs")},
        {6, QStringLiteral("PestRecs")},
        {7, QStringLiteral("FertRecs")},
        {8, QStringLiteral("FoddRecs")},
        {9, QStringLiteral("ManuRecs")},
        {10, QStringLiteral("HayRecs")},
        {11, QStringLiteral("IrriRecs")},
        {12, QStringLiteral("MachRecs")},
        {14, QStringLiteral("HarvRecs")},
        {15, QStringLiteral("CropRecs")},
        {16, QStringLiteral("SundRecs")},
        {17, QStringLiteral("WeedRecs")},
        {18, QStringLiteral("CObsRecs")},
        {20, QStringLiteral("YieldEstRecs")},
        {27, QStringLiteral("PastureRecs")},
        {28, QStringLiteral("DiseaseAssessmentRecs")},
        {29, QStringLiteral("ContaminantsRecs")},
    };
    const auto it = names.constFind(ActivityID);
    if (it != names.constEnd())
        return *it;
    // An unknown activity is logged and shown rather than thrown; the empty result makes
    // UpdatePADiary leave the diary alone.
    const QString text =
        QStringLiteral("Unknown Activity ID %1 encountered in Update Records Quick Reference").arg(ActivityID);
    dbUtil::DebugLog(QStringLiteral("PadGlobals.GetPseudoNameForActivityID()"), text);
    VekMessage::ShowMessageBox(QGuiApplication::applicationDisplayName(), QStringLiteral("Problem"),
                               QStringLiteral("PadGlobals.GetPseudoNameForActivityID()\n\n") + text,
                               VekMessage::mkError, VekMessage::taCenter);
    return QString();
}

void ValidatePAD(int ClientID, int Options, TDateTime Date)
{
    const int client = ClientID < 1 ? MultiClient::CurrentClientID : ClientID;
    const int day = Date > 0 ? int(std::floor(Date)) : 0;
    TBusy busy;
    bool progress = false;
    TovDatabase db;
    db.SetDatabaseName(QStringLiteral("ValidatePAD"));
    db.SetAliasName(dbUtil::CurrentDataAliasName());
    try {
        // Delete and rebuild together: a failure half-way must not leave the diary partly empty.
        db.StartTransaction();
        QString condition = QStringLiteral(" WHERE (ClientID = %1)").arg(client);
        if (day > 0)
            condition += QStringLiteral(" AND ") + DayRange(QStringLiteral("TheDate"), day);
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM PA_Diary") + condition);
        // Opened only for its field list, against which the column names built below are checked;
        // its rows are not read.
        std::unique_ptr<TovQuery> columns =
            dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PA_Diary WHERE ClientID = -999999"), dbUtil::ooReRaise);
        std::unique_ptr<TovQuery> rows = dbUtil::OpenQuery(UnionSQL(client, day), dbUtil::ooReRaise);
        const int count = rows->RecordCount();
        // A single day does not open the window, and neither does a full rebuild of exactly 500
        // rows; 501 rows do.
        if ((Options & vpShowProgress) && day == 0 && count > ValidatePADProgressThreshold) {
            progress = true;
            ShowCalcProgress(QStringLiteral("Validate Activities Diary"), QStringLiteral("Validate data"),
                             QStringLiteral("Activities for %1").arg(QString()) + QStringLiteral(" :"), QString(),
                             QString(), count, false);
        }
        // The flags of each day, gathered first and written once per day.
        QMap<int, QSet<QString>> flags;
        int read = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            ++read;
            // The field numbers follow the SELECT list of UnionSQL: 0 the day, 1 the base name, 2
            // the PABRType. A change of order there must be repeated here.
            const int type = rows->Field(2)->AsInteger();
            const int rowDay = rows->Field(0)->AsInteger();
            if (type != PABR::ptBudget && rowDay > 0) {
                const QString column = rows->Field(1)->AsString() + SuffixOfType(type);
                // A combination without a column in PA_Diary is passed over, because naming it
                // would make the INSERT fail. Storing the table's own spelling keeps one column
                // from entering the set twice in different letter case.
                if (columns->FindField(column))
                    flags[rowDay].insert(columns->FindField(column)->FieldName());
            }
            if (progress)
                UpdateCalcProgress(read, SysUtils::DateToStr(rowDay), QString(), QString());
        }
        // A day whose rows were all passed over has no entry in the map and so gets no diary row.
        for (auto it = flags.constBegin(); it != flags.constEnd(); ++it) {
            QStringList names = {QStringLiteral("ClientID"), QStringLiteral("TheDate")};
            QStringList values = {QString::number(client), QString::number(it.key())};
            for (const QString &column : it.value()) {
                names << QStringLiteral("[%1]").arg(column);
                // A set flag is written as -1. Only set flags are named, so the other columns take
                // the table's default.
                values << QStringLiteral("-1");
            }
            dbUtil::ExecSQL(QStringLiteral("INSERT INTO PA_Diary (%1) VALUES (%2)")
                                .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))));
        }
        db.Commit();
    } catch (...) {
        // Held before the clean-up so that the original error, and not one met on the way, is
        // tested, shown or thrown on below.
        std::exception_ptr e = std::current_exception();
        // StartTransaction itself may have failed, in which case there is nothing to roll back.
        if (db.InTransaction())
            db.Rollback();
        if (progress)
            ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
        Global::ResetBusyCursor();
        // A duplicate key ends the rebuild quietly whatever the options say, but only after the
        // rollback above.
        if (Errors::IsDuplicateKeyError(e))
            return;
        if (Options & vpReportErrors) {
            Errors::ShowErrorTrap(e, QStringLiteral("PadGlobals.ValidatePAD()"));
            return;
        }
        std::rethrow_exception(e);
    }
    if (progress)
        ShowCalcProgress(QString(), QString(), QString(), QString(), QString(), 0, true);
}

void UpdatePADiary(int ClientID, int ActivityID, TDateTime Date)
{
    const PABR::TPABRContext &context = PABR::Context();
    if (context.CurrentPABRMode == PABR::ptBudget)
        return;
    const QString base = GetPseudoNameForActivityID(ActivityID);
    const int day = int(std::floor(Date));
    if (base.isEmpty() || day <= 0)
        return;
    QString suffix;
    // A conversion outranks the current mode: 2 and 4 set the plan flag, 3 leaves the suffix empty
    // and so sets the actual's flag. Other values go by CurrentPABRMode.
    if (context.PABRConversion == 2 || context.PABRConversion == 4)
        suffix = QStringLiteral("plan");
    else if (context.PABRConversion != 3)
        suffix = SuffixOfType(context.CurrentPABRMode);
    const int client = ClientID <= 0 ? MultiClient::CurrentClientID : ClientID;
    // An open PADiary dataset would go on showing the rows it read before this change. Both Recs
    // and the dataset may be absent.
    if (Recs)
        if (TDataSet *diary = Recs->FindDataset(QStringLiteral("PADiary")))
            diary->Close();
    // Declared outside the try so that the handler can still cancel a half-finished edit.
    std::unique_ptr<TovQuery> q;
    try {
        TBusy busy;
        q = dbUtil::OpenQuery(QStringLiteral("SELECT * FROM PA_Diary WHERE (ClientID = %1) AND ").arg(client) +
                                  DayRange(QStringLiteral("TheDate"), day),
                              dbUtil::ooLive | dbUtil::ooReRaise);
        // An existing row keeps its other flags. This method only turns flags on; a flag whose
        // last record has gone is dropped by the rebuild in ValidatePAD.
        if (q->IsEmpty()) {
            q->Append();
            q->FieldByName(QStringLiteral("ClientID"))->SetAsInteger(client);
            q->FieldByName(QStringLiteral("TheDate"))->SetAsDateTime(day);
        } else {
            q->Edit();
        }
        q->FieldByName(base + suffix)->SetAsBoolean(true);
        q->Post();
    } catch (...) {
        std::exception_ptr e = std::current_exception();
        Global::ResetBusyCursor();
        if (q && (q->State() == dsEdit || q->State() == dsInsert))
            q->Cancel();
        if (!Errors::IsDuplicateKeyError(e)) {
            QString message;
            // The exception is thrown again just to read its text. One that is not a
            // std::exception leaves the message empty, and the inner handler keeps it from
            // escaping.
            try {
                std::rethrow_exception(e);
            } catch (const std::exception &x) {
                message = QString::fromUtf8(x.what());
            } catch (...) {
            }
            dbUtil::DebugLog(QStringLiteral("PadGlobals.UpdatePADiary()"), message);
            Errors::ShowErrorTrapDataSet(e, q.get(), QStringLiteral("PadGlobals.UpdatePADiary()"));
        }
    }
}

void ShowDiaryStatusBarLegend(int Options)
{
    if (QCoreApplication::closingDown())
        return;
    const Version::TVersionFlags &flags = Version::Flags();
    if (flags.UseCropOnly && !flags.UseViticulture)
        return;
    // The call goes through a hook in the registry, so this unit needs no link to the main window;
    // while the hook is unfilled the call does nothing.
    if (const auto &show = Registry::Entry<TDiaryStatusBar>().ShowLegend)
        show(Options);
}

} // namespace PadGlobals
