// The stock-numbers rebuild: the stocking history from a date on thrown away and replayed from the stored jobs
// through the stocking engine, calling it as the saves did.

#include "vek/livestock/LSJobServices.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "platform/db/CatalogInfo.h"
#include "platform/db/Engine.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSBoundSQL.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingEngine.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

#include <sqlite3.h>

namespace LSJobServices {

namespace {

// One row of the event view, as the replay reads it.
struct TEvent {
    double Date = 0, Time = 0;
    int Sequence = 0, JobNo = 0, QryOrder = 0, IsSplit = 0;
    QString BCDExcept, Group, SourceGroup;
    int MobID = 0, PdkID = 0, SupplierID = 0, SourceMobID = 0, AttributeID = 0, WeightNameID = 0, ActivityID = 0;
    double DSE = 0, CS = 0, BW = 0;
    bool SelectByIAR = false;
    int Purchases = 0, Sales = 0, Moves = 0, Births = 0, Transfers = 0, Agistments = 0, Corrections = 0, Deaths = 0,
        Rations = 0, Losses = 0, Strays = 0, RationsSA = 0, RationsReinst = 0, DeathsSA = 0, DeathsReinst = 0,
        LossesSA = 0, Found = 0, StraysIn = 0, StraysOut = 0, Add = 0, Remove = 0;
};

// The columns of the work table the replay reads, in the order of kEventColumns.
enum TEventColumn {
    ecTheDate,
    ecTheTime,
    ecSequence,
    ecJobNo,
    ecQryOrder,
    ecIsSplit,
    ecBCDExcept,
    ecGroup,
    ecSourceGroup,
    ecMobID,
    ecPdkID,
    ecSupplierID,
    ecSourceMobID,
    ecAttributeID,
    ecWeightNameID,
    ecActivityID,
    ecDSE,
    ecCS,
    ecBW,
    ecSelectByIAR,
    ecPurchases,
    ecSales,
    ecMoves,
    ecBirths,
    ecTransfers,
    ecAgistments,
    ecCorrections,
    ecDeaths,
    ecRations,
    ecLosses,
    ecStrays,
    ecRationsSA,
    ecRationsReinst,
    ecDeathsSA,
    ecDeathsReinst,
    ecLossesSA,
    ecFound,
    ecStraysIn,
    ecStraysOut,
    ecAdd,
    ecRemove,
    ecCount
};

const char *const kEventColumns[ecCount] = {
    "TheDate",     "TheTime",     "Sequence",      "JobNo",      "QryOrder",     "IsSplit",
    "BCDExcept",   "Group",       "SourceGroup",   "MobID",      "PdkID",        "SupplierID",
    "SourceMobID", "AttributeID", "WeightNameID",  "ActivityID", "DSE",          "CS",
    "BW",          "SelectByIAR", "Purchases",     "Sales",      "Moves",        "Births",
    "Transfers",   "Agistments",  "Corrections",   "Deaths",     "Rations",      "Losses",
    "Strays",      "RationsSA",   "RationsReinst", "DeathsSA",   "DeathsReinst", "LossesSA",
    "Found",       "StraysIn",    "StraysOut",     "Add",        "Remove"};

// The fields of one read of the work table, found once per read.
class TEventReader {
public:
    explicit TEventReader(TovQuery &Q)
    {
        for (int c = 0; c < ecCount; ++c)
            FFields[c] = Q.FieldByName(QLatin1String(kEventColumns[c]));
    }
    TEvent Read() const
    {
        TEvent e;
        e.Date = SysUtils::DateOf(FFields[ecTheDate]->AsFloat());
        const TField *time = FFields[ecTheTime];
        e.Time = time->IsNull() ? 0 : SysUtils::TimeOf(time->AsFloat());
        e.Sequence = I(ecSequence);
        e.JobNo = I(ecJobNo);
        e.QryOrder = I(ecQryOrder);
        e.IsSplit = I(ecIsSplit);
        e.BCDExcept = FFields[ecBCDExcept]->AsString().trimmed();
        e.Group = FFields[ecGroup]->AsString();
        e.SourceGroup = FFields[ecSourceGroup]->AsString();
        e.MobID = I(ecMobID);
        e.PdkID = I(ecPdkID);
        e.SupplierID = I(ecSupplierID);
        e.SourceMobID = I(ecSourceMobID);
        e.AttributeID = I(ecAttributeID);
        e.WeightNameID = I(ecWeightNameID);
        e.ActivityID = I(ecActivityID);
        e.DSE = FFields[ecDSE]->AsFloat();
        e.CS = FFields[ecCS]->AsFloat();
        e.BW = FFields[ecBW]->AsFloat();
        e.SelectByIAR = I(ecSelectByIAR) != 0;
        e.Purchases = I(ecPurchases);
        e.Sales = I(ecSales);
        e.Moves = I(ecMoves);
        e.Births = I(ecBirths);
        e.Transfers = I(ecTransfers);
        e.Agistments = I(ecAgistments);
        e.Corrections = I(ecCorrections);
        e.Deaths = I(ecDeaths);
        e.Rations = I(ecRations);
        e.Losses = I(ecLosses);
        e.Strays = I(ecStrays);
        e.RationsSA = I(ecRationsSA);
        e.RationsReinst = I(ecRationsReinst);
        e.DeathsSA = I(ecDeathsSA);
        e.DeathsReinst = I(ecDeathsReinst);
        e.LossesSA = I(ecLossesSA);
        e.Found = I(ecFound);
        e.StraysIn = I(ecStraysIn);
        e.StraysOut = I(ecStraysOut);
        e.Add = I(ecAdd);
        e.Remove = I(ecRemove);
        return e;
    }

private:
    // A null count reads as 0.
    int I(TEventColumn C) const
    {
        const TField *f = FFields[C];
        return f->IsNull() ? 0 : int(f->AsFloat());
    }
    TField *FFields[ecCount] = {};
};

using namespace LSStockingEngine;

// The first matching line of the replay table decides. Attribute changes (DaysIn -1), splits (the destination
// stocked by MoveTheseIn) and number changes (re-stocked from the mob's own paddock) are replayed as their saves
// write them, so a rebuild leaves every row as the save left it.
void ApplyEvent(const TEvent &E)
{
    const double d = E.Date, t = E.Time;
    if (E.QryOrder == 3 && (E.BCDExcept == u"B" || E.BCDExcept == u"C" || E.BCDExcept == u"D")) {
        AttributeChanges(E.PdkID, E.MobID, E.WeightNameID, d, E.DSE, E.CS, E.BW, -1, 0, 0, 0, 0, false, false, false,
                         false, true, 0, 0, 0, 0, E.AttributeID, E.JobNo, E.Sequence, E.BCDExcept, false);
        return;
    }
    if (E.BCDExcept == u"G") {
        LSGroupNameChange(E.PdkID, E.MobID, E.Group, d, true, E.JobNo, E.Sequence);
        return;
    }
    const QString n = QStringLiteral("N"), hash = QStringLiteral("#");
    if (E.Purchases >= 1) {
        MoveTheseIn(0, E.PdkID, E.MobID, d, t, E.Purchases, E.Group, 0, 0, 0, 0, n, 0, 0, 0, E.JobNo, E.Sequence, false,
                    0);
        return;
    }
    const bool noDetail = E.RationsSA == 0 && E.Corrections == 0 && E.RationsReinst == 0 && E.DeathsSA == 0 &&
                          E.DeathsReinst == 0 && E.LossesSA == 0 && E.Found == 0 && E.StraysIn == 0 &&
                          E.StraysOut == 0 && E.Add == 0 && E.Remove == 0;
    if (!noDetail) {
        const int tally = E.Corrections + E.Strays - E.Deaths - E.Rations - E.Losses;
        MoveTheseIn(E.PdkID, E.PdkID, E.MobID, d, t, tally, E.Group, 0, 0, 0, 0, n, 0, 0, 0, E.JobNo, E.Sequence, false,
                    0);
        return;
    }
    if (E.Agistments < 0) {
        MoveTheseOut(E.PdkID, E.SupplierID, E.MobID, d, t, E.Group, -E.Agistments, 0, false, false, E.JobNo, E.Sequence,
                     false, E.SelectByIAR, E.AttributeID);
    } else if (E.Agistments >= 1) {
        MoveTheseIn(E.SupplierID, E.PdkID, E.MobID, d, t, E.Agistments, E.Group, 0, 0, 0, 0, n, 0, 0, 0, E.JobNo,
                    E.Sequence, false, 0);
    } else if (E.Sales >= 1) {
        MoveTheseOut(E.PdkID, 0, E.MobID, d, t, E.Group, E.Sales, -1, false, false, E.JobNo, E.Sequence, false,
                     E.SelectByIAR, E.AttributeID);
    } else if (E.Moves >= 1 && E.IsSplit != 0) {
        MoveTheseOut(E.PdkID, E.SupplierID, E.SourceMobID, d, t, E.SourceGroup, E.Moves, -1, false, false, E.JobNo,
                     E.Sequence, false, E.SelectByIAR, E.AttributeID);
        MoveTheseIn(E.PdkID, E.SupplierID, E.MobID, d, t, E.Moves, E.Group, 0, 0, 0, 0, hash, 0, 0, 0, E.JobNo,
                    E.Sequence, false, E.AttributeID);
    } else if (E.Moves >= 1) {
        MoveTheseOut(E.PdkID, E.SupplierID, E.MobID, d, t, E.Group, E.Moves, 0, false, true, E.JobNo, E.Sequence, false,
                     E.SelectByIAR, E.AttributeID);
        MoveTheseIn(E.PdkID, E.SupplierID, E.MobID, d, t, E.Moves, E.Group, 0, 0, 0, 0, hash, 0, 0, 0, E.JobNo,
                    E.Sequence, false, 0);
    } else if (E.Births != 0) {
        CrateNewMob(E.PdkID, E.MobID, E.Group, d, E.Births, E.BCDExcept, E.JobNo, E.Sequence, 0, 0, 0);
    } else if (E.Transfers != 0 && E.ActivityID == 1165) {
        MoveTheseIn(0, E.PdkID, E.MobID, d, t, E.Transfers, E.Group, 0, 0, 0, 0, n, 0, 0, 0, E.JobNo, E.Sequence,
                    !LSSettings::IsQuvoClient(), E.AttributeID);
    } else if (E.Transfers != 0) {
        MoveTheseOut(E.PdkID, E.SupplierID, E.MobID, d, t, E.Group, std::abs(E.Transfers), -1, false, false, E.JobNo,
                     E.Sequence, false, E.SelectByIAR, E.AttributeID);
    }
}

// The start point as SQL: rows from sequence 0 of the date on. Written as a range of dates first, so the date
// indexes find the rows instead of every row being tested.
QString FromStartPoint(const QString &Date)
{
    return QStringLiteral("(TheDate >= %1 AND (TheDate > %1 OR Sequence >= 0))").arg(Date);
}

void DropWorkTable(const QString &Table)
{
    try {
        dbUtil::ExecSQL(QStringLiteral("DROP TABLE ") + Table);
    } catch (...) {
        // none there, or already gone
    }
}

// The stocking table's indexes set aside while a rebuild deletes and writes at least as many stocking rows as the
// table keeps, and made again from their own definitions: an index made once over the table costs less than one
// kept up to date row by row, whose search for every row's place grows with the table. Every index goes for the
// delete, which then walks and empties the table in its own order; the two the engine's look-ups go through (a mob's
// rows in a paddock by date, a job's rows) come back before the replay, over the rows kept, and the rest when it
// ends. Only inside the rebuild's own transaction when it is the connection's real one: a failure's rollback then
// brings the indexes back with everything else.
class TIndexesAside {
public:
    // Before the delete of RowsGoing rows, of a replay writing RowsWritten.
    TIndexesAside(const QString &Schema, qint64 RowsWritten, qint64 RowsGoing)
    {
        TEngine &engine = TEngine::Instance();
        const QString table = QStringLiteral("LS_StkdPdks"), master = QStringLiteral("[%1].sqlite_master").arg(Schema);
        // The highest row key bounds the rows (every client's) without counting them.
        const qint64 rows =
            engine.Scalar(QStringLiteral("SELECT ifnull(max(StkdID), 0) FROM [%1].[%2]").arg(Schema, table))
                .toLongLong();
        if (RowsWritten + RowsGoing < rows - RowsGoing)
            return; // a short rebuild on a long history: cheaper to keep every index up to date
        // An analysed file's statistics of an index would go with it.
        if (engine.Scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE name = 'sqlite_stat1'").arg(master)).toInt())
            return;
        const QStringList used = {CatalogNames::PhysicalIndexName(table, QStringLiteral("MobPdkDate")),
                                  CatalogNames::PhysicalIndexName(table, QStringLiteral("ClientJob"))};
        {
            TStatement st(engine.Handle(), QStringLiteral("SELECT name, sql FROM %1 WHERE type = 'index' AND tbl_name "
                                                          "= ?1 COLLATE NOCASE AND sql IS NOT NULL ORDER BY name")
                                               .arg(master));
            st.Bind(1, table);
            const auto text = [&st](int Column) {
                return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st.Handle(), Column)));
            };
            while (st.Step())
                (used.contains(text(0), Qt::CaseInsensitive) ? FRead : FAside).append({text(0), text(1)});
        }
        for (const auto &index : FRead + FAside)
            engine.Exec(QStringLiteral("DROP INDEX [%1].[%2]").arg(Schema, index.first));
        FSchema = Schema;
    }

    // After the delete: the indexes the replay's look-ups read.
    void ReadIndexesBack() { Make(FRead); }

    // After the replay: the rest.
    void Restore() { Make(FAside); }

private:
    // Makes the indexes again in the table's schema (their stored text names none).
    void Make(QList<QPair<QString, QString>> &Indexes)
    {
        TEngine &engine = TEngine::Instance();
        for (const auto &index : std::exchange(Indexes, {})) {
            QString sql = index.second;
            sql.insert(sql.indexOf(QLatin1String("INDEX "), 0, Qt::CaseInsensitive) + 6,
                       QLatin1Char('[') + FSchema + QStringLiteral("]."));
            engine.Exec(sql);
        }
    }

    QString FSchema;
    QList<QPair<QString, QString>> FRead, FAside; // name, definition
};

// With Aside the stocking table's indexes may be set aside (TIndexesAside) before its rows from the date go.
void PrepareStockNumbersRebuild(TProgress *Progress, TDateTime FromDate, const QString &Work,
                                std::optional<TIndexesAside> *Aside)
{
    const int client = MultiClient::CurrentClientID;
    const QString date = dbUtil::DateToSQL(FromDate);
    ShowRebuildProgress(Progress, 0, 3, QStringLiteral("Preparing to Rebuild Stock Numbers"));
    DropWorkTable(Work);
    dbUtil::ExecSQL(QStringLiteral("SELECT * INTO %1 FROM LS_RebuildStkdPdks WHERE ClientID = %2 AND JobNo IS NOT NULL "
                                   "AND %3")
                        .arg(Work)
                        .arg(client)
                        .arg(FromStartPoint(date)));
    // One attribute row per stocking key that has none, from the key's latest stocking row. The latest rows are
    // found in one grouped pass over the keys without attributes: a look-up of each row's latest row went through
    // every row of its job (a daily movement job holds every mob), quadratic in the size of the jobs.
    // Only rows written since the last pass are read: every row up to the client's LS_AttributesChecked mark has
    // its attribute row, and the schema's triggers clear the mark when an older row or its attribute row changes
    // key or goes. A key without attributes then has no row under the mark, so its latest row is found the same.
    const int checkedTo = dbUtil::GetSQLIntegerDef(
        QStringLiteral("SELECT StkdID FROM LS_AttributesChecked WHERE ClientID = %1").arg(client), 0);
    dbUtil::ExecSQL(
        QStringLiteral(
            "INSERT INTO LS_Attributes (ClientID, JobNo, TheDate, Sequence, MobID, PdkID, [Group], DSE, CS, BW, URI, "
            "MinBW, MaxBW, TallyWeighed, WOSB, Mated, Wet, Pregnant, OneEmbryo, TwoEmbryos, ThreeEmbryos, FourEmbryos) "
            "SELECT S.ClientID, S.JobNo, S.TheDate, S.Sequence, S.MobID, S.PdkID, S.[Group], S.DSE, S.CsIn, S.BodyWgt, "
            "S.URI, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM LS_StkdPdks AS S WHERE S.StkdID IN (SELECT Max(L.StkdID) "
            "FROM LS_StkdPdks AS L WHERE %3L.ClientID = %1 AND L.JobNo IS NOT NULL AND L.MobID IS NOT NULL AND L.PdkID "
            "IS NOT NULL AND L.StkdID > %2 AND NOT EXISTS (SELECT A.AutoRecID FROM LS_Attributes AS A WHERE A.ClientID "
            "= "
            "L.ClientID AND A.JobNo = L.JobNo AND A.MobID = L.MobID AND A.PdkID = L.PdkID) GROUP BY L.JobNo, L.MobID, "
            "L.PdkID)")
            .arg(client)
            .arg(checkedTo)
            // Past a mark the row keys give the few rows written since; without one the client's job index
            // gives them grouped.
            .arg(checkedTo > 0 ? QStringLiteral("+") : QString()));
    const int latest = std::max(
        checkedTo, dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Max(StkdID) FROM LS_StkdPdks WHERE +ClientID = %1 "
                                                           "AND StkdID > %2")
                                                .arg(client)
                                                .arg(checkedTo),
                                            0));
    if (latest > checkedTo) {
        dbUtil::ExecSQL(QStringLiteral("DELETE FROM LS_AttributesChecked WHERE ClientID = %1").arg(client));
        dbUtil::ExecSQL(QStringLiteral("INSERT INTO LS_AttributesChecked (ClientID, StkdID) VALUES (%1, %2)")
                            .arg(client)
                            .arg(latest));
    }
    LSSequencedTables::FixLSSequences(true, 0, 0, 0);
    // A row taken out on the start date by a whole-day row of its mob (kept, not replayed) stays out. The rows
    // are found by their out date, which only the recent rows reach: the start dates ("+TheDate", not usable by an
    // index) would select the whole history before the start point. A row without head that stood open (a
    // rename or an attribute change of a mob that had left the paddock) is reopened too, unlike one closed on its
    // own day by its own job (a whole move out), which no later job closes again.
    dbUtil::ExecSQL(
        QStringLiteral("UPDATE LS_StkdPdks SET [Current] = -1, DaysIn = NULL, CSOut = NULL, OutDate = NULL, "
                       "OutTime = NULL, GoneToPdkID = NULL WHERE ClientID = %1 AND OutDate >= %2 AND (+TheDate < %2 "
                       "OR (+TheDate = %2 AND Sequence < 0)) AND OutDate IS NOT NULL AND Nz([Current], 0) = 0 "
                       "AND (Tally > 0 OR (Tally = 0 AND OutDate > TheDate)) AND NOT (OutDate = %2 AND MobID IN "
                       "(SELECT W.MobID FROM "
                       "LS_StkdPdks AS W WHERE W.ClientID = %1 AND W.TheDate = %2 AND W.Sequence < 0))")
            .arg(client)
            .arg(date));
    ShowRebuildProgress(Progress, 2, 0);
    const QString going =
        QStringLiteral("LS_StkdPdks WHERE ClientID = %1 AND %2").arg(client).arg(FromStartPoint(date));
    if (Aside) {
        // Each event of the work table writes about two stocking rows.
        const qint64 events = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM %1").arg(Work), 0);
        const qint64 rows = dbUtil::GetSQLIntegerDef(QStringLiteral("SELECT Count(*) FROM ") + going, 0);
        Aside->emplace(ovData::ovSession()->OpenDatabase(dbUtil::CurrentDataAlias)->Schema(), 2 * events, rows);
    }
    dbUtil::ExecSQL(QStringLiteral("DELETE FROM ") + going);
    if (Aside && *Aside)
        (*Aside)->ReadIndexesBack();
    ShowRebuildProgress(Progress, 2, 0);
}

// SQLite sorts the keys of an index it makes in runs held in memory up to the main database's page cache, writing
// each run out and merging them when there are more: the engine's main database is its own empty file with the
// default cache of 2 MB, so the replay order and the indexes set aside on a long history were sorted in dozens of
// runs, merged in two passes, and the cost per row grew with the history. While this lives a run may take the data
// file's own cache; only sorts draw on it (nothing is stored in the main database).
class TSortMemory {
public:
    explicit TSortMemory(const QString &Schema)
    {
        TEngine &engine = TEngine::Instance();
        FWas = engine.Scalar(QStringLiteral("PRAGMA main.cache_size")).toLongLong();
        const qint64 data = engine.Scalar(QStringLiteral("PRAGMA [%1].cache_size").arg(Schema)).toLongLong();
        engine.Exec(QStringLiteral("PRAGMA main.cache_size=%1").arg(data));
    }
    ~TSortMemory()
    {
        try {
            TEngine::Instance().Exec(QStringLiteral("PRAGMA main.cache_size=%1").arg(FWas));
        } catch (...) {
            // the connection is going: nothing is left to sort
        }
    }
    TSortMemory(const TSortMemory &) = delete;
    TSortMemory &operator=(const TSortMemory &) = delete;

private:
    qint64 FWas = 0;
};

// Events read at a time: a slice of whole days of about this many events, so the replay never holds the whole
// work table (ten years of daily moves are hundreds of megabytes as a dataset).
constexpr int kEventsPerRead = 20000;

// Indexes set aside are made again at the end.
void Replay(TProgress *Progress, const QString &Work, std::optional<TIndexesAside> &Aside)
{
    const QString order = QStringLiteral("TheDate, Sequence, JobNo, QryOrder, IsSplit, EventOrder");
    dbUtil::ExecSQL(QStringLiteral("CREATE INDEX ReplayOrder ON %1 (%2)").arg(Work, order));
    // The slices: consecutive dates whose events add up to about kEventsPerRead.
    QList<QPair<double, double>> slices;
    int total = 0;
    {
        std::unique_ptr<TovQuery> days = dbUtil::OpenQuery(
            QStringLiteral("SELECT TheDate, Count(*) AS Events FROM %1 GROUP BY TheDate ORDER BY TheDate").arg(Work),
            dbUtil::ooReRaise);
        int inSlice = 0;
        for (days->First(); !days->Eof(); days->Next()) {
            const double day = days->Field(0)->AsFloat();
            const int events = days->Field(1)->AsInteger();
            if (slices.isEmpty() || inSlice + events > kEventsPerRead) {
                slices.append({day, day});
                inSlice = 0;
            }
            slices.last().second = day;
            inSlice += events;
            total += events;
        }
    }
    ShowRebuildProgress(Progress, 2, 0);
    ShowRebuildProgress(Progress, 0, total);
    const LSStockingEngine::TCurrentRowsScope currentRows;
    const QString read =
        QStringLiteral("SELECT * FROM %1 WHERE TheDate >= :first AND TheDate <= :last ORDER BY %2").arg(Work, order);
    for (const auto &slice : slices) {
        std::unique_ptr<TovQuery> q =
            LSBoundSQL::Open(read, {{QStringLiteral("first"), slice.first}, {QStringLiteral("last"), slice.second}});
        const TEventReader reader(*q);
        for (q->First(); !q->Eof(); q->Next()) {
            ApplyEvent(reader.Read());
            ShowRebuildProgress(Progress, 2, 0);
        }
    }
    if (Aside)
        Aside->Restore();
}

} // namespace

QString GetRebuildWorkTableName()
{
    return QStringLiteral("z%1_RebuildStkdPdks").arg(MultiClient::GetUserID());
}

void ShowRebuildProgress(TProgress *Progress, int Mode, int Value, const QString &Text)
{
    if (Progress) {
        switch (Mode) {
        case 0:
            Progress->setMaximum(Value);
            Progress->setText(Text);
            break;
        case 1:
            Progress->setProgress(Value);
            break;
        case 2:
            Progress->step();
            break;
        default:
            Progress->setText(QString());
            break;
        }
        if (Mode != 3 && !Text.isEmpty())
            Progress->setText(Text);
        return;
    }
    if (Mode == 3)
        dbUtil::HideStatusBarProgress();
    else
        dbUtil::UpdateStatusBarProgress(Mode, Value);
}

bool RebuildStockNumbersFromDate(int StartSequence, const TMobPdkList *MobList, TProgress *Progress, TDateTime FromDate,
                                 bool RebuildDiary, bool UseMinRebuildDate, bool RefreshDiary)
{
    Q_UNUSED(StartSequence); // the replay always starts at sequence 0 of the date
    if (MobList && MobList->isEmpty()) {
        if (RebuildDiary)
            LADiary::RebuildLADiary(FromDate, false, true, RefreshDiary);
        return true;
    }
    Global::BeginBusyCursor();
    TLSWizardData &w = LSWizardData();
    const bool wasEdit = w.IsEdit;
    w.IsEdit = false;
    w.IsInsert = false;
    TDatabase *db = dbUtil::MainDatabaseObject();
    const bool owns = !db->InTransaction();
    // The rebuild's own transaction is the connection's real one: its rollback undoes index changes too.
    const bool onlyTransaction = owns && !TEngine::Instance().AnyTransaction();
    const QString work = GetRebuildWorkTableName();

    bool applied = false;
    std::exception_ptr forCaller;
    try {
        if (UseMinRebuildDate && ConfigFiler::GetConfigBoolean(6, QStringLiteral("VEK6DB"), false)) {
            const TDateTime bound =
                SysUtils::DateOf(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), 0));
            if (bound > 0 && (FromDate <= 0 || bound > FromDate))
                FromDate = bound;
        }
        FromDate = SysUtils::DateOf(FromDate);
        if (owns) {
            if (!db->Connected())
                db->Open();
            db->StartTransaction();
        }
        const TSortMemory sorts(ovData::ovSession()->OpenDatabase(dbUtil::CurrentDataAlias)->Schema());
        std::optional<TIndexesAside> aside;
        PrepareStockNumbersRebuild(Progress, FromDate, work, onlyTransaction ? &aside : nullptr);
        Replay(Progress, work, aside);
        DropWorkTable(work);
        if (owns && db->InTransaction())
            db->Commit();
        applied = true;
    } catch (...) {
        if (owns) {
            if (db->InTransaction())
                db->Rollback();
            Global::ResetBusyCursor();
            VekMessage::ShowMessageBox(QString(), QString(), MessageHooks::ExceptionMessage(std::current_exception()),
                                       VekMessage::mkError, VekMessage::taCenter);
        } else {
            forCaller = std::current_exception();
        }
    }
    const auto restore = qScopeGuard([&] {
        w.IsEdit = wasEdit;
        Global::EndBusyCursor();
    });
    ShowRebuildProgress(Progress, 3, 0);
    if (forCaller) {
        DropWorkTable(work);
        std::rethrow_exception(forCaller);
    }
    // The rollback took the copy with it; a table left by an earlier run outside any transaction goes here.
    DropWorkTable(work);
    if (RebuildDiary)
        LADiary::RebuildLADiary(FromDate, false, true, RefreshDiary);
    return applied;
}

} // namespace LSJobServices
