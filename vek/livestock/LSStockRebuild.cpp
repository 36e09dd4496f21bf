// The stock-numbers rebuild: the stocking history from a date on thrown away and replayed from the stored jobs
// through the stocking engine, calling it as the saves did.

#include "vek/livestock/LSJobServices.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "lib/ovutil/MessageHooks.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/livestock/LSSettings.h"
#include "vek/livestock/LSStockingEngine.h"

#include <QScopeGuard>

#include <cstdlib>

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

// The fields of the work table, found once per replay.
class TEventReader {
public:
    explicit TEventReader(TovQuery &Q) : FQ(Q) {}
    TEvent Read() const
    {
        TEvent e;
        e.Date = SysUtils::DateOf(F("TheDate")->AsFloat());
        const TField *time = F("TheTime");
        e.Time = time->IsNull() ? 0 : SysUtils::TimeOf(time->AsFloat());
        e.Sequence = I("Sequence");
        e.JobNo = I("JobNo");
        e.QryOrder = I("QryOrder");
        e.IsSplit = I("IsSplit");
        e.BCDExcept = F("BCDExcept")->AsString().trimmed();
        e.Group = F("Group")->AsString();
        e.SourceGroup = F("SourceGroup")->AsString();
        e.MobID = I("MobID");
        e.PdkID = I("PdkID");
        e.SupplierID = I("SupplierID");
        e.SourceMobID = I("SourceMobID");
        e.AttributeID = I("AttributeID");
        e.WeightNameID = I("WeightNameID");
        e.ActivityID = I("ActivityID");
        e.DSE = F("DSE")->AsFloat();
        e.CS = F("CS")->AsFloat();
        e.BW = F("BW")->AsFloat();
        e.SelectByIAR = I("SelectByIAR") != 0;
        e.Purchases = I("Purchases");
        e.Sales = I("Sales");
        e.Moves = I("Moves");
        e.Births = I("Births");
        e.Transfers = I("Transfers");
        e.Agistments = I("Agistments");
        e.Corrections = I("Corrections");
        e.Deaths = I("Deaths");
        e.Rations = I("Rations");
        e.Losses = I("Losses");
        e.Strays = I("Strays");
        e.RationsSA = I("RationsSA");
        e.RationsReinst = I("RationsReinst");
        e.DeathsSA = I("DeathsSA");
        e.DeathsReinst = I("DeathsReinst");
        e.LossesSA = I("LossesSA");
        e.Found = I("Found");
        e.StraysIn = I("StraysIn");
        e.StraysOut = I("StraysOut");
        e.Add = I("Add");
        e.Remove = I("Remove");
        return e;
    }

private:
    TField *F(const char *Name) const
    {
        TField *&f = FFields[QLatin1String(Name)];
        if (!f)
            f = FQ.FieldByName(QLatin1String(Name));
        return f;
    }
    // A null count reads as 0.
    int I(const char *Name) const
    {
        const TField *f = F(Name);
        return f->IsNull() ? 0 : int(f->AsFloat());
    }
    TovQuery &FQ;
    mutable QHash<QString, TField *> FFields;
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

// The start point as SQL: rows from sequence 0 of the date on.
QString FromStartPoint(const QString &Date)
{
    return QStringLiteral("(TheDate > %1 OR (TheDate = %1 AND Sequence >= 0))").arg(Date);
}

void DropWorkTable(const QString &Table)
{
    try {
        dbUtil::ExecSQL(QStringLiteral("DROP TABLE ") + Table);
    } catch (...) {
        // none there, or already gone
    }
}

void PrepareStockNumbersRebuild(TProgress *Progress, TDateTime FromDate, const QString &Work)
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
    dbUtil::ExecSQL(
        QStringLiteral(
            "INSERT INTO LS_Attributes (ClientID, JobNo, TheDate, Sequence, MobID, PdkID, [Group], DSE, CS, BW, URI, "
            "MinBW, MaxBW, TallyWeighed, WOSB, Mated, Wet, Pregnant, OneEmbryo, TwoEmbryos, ThreeEmbryos, FourEmbryos) "
            "SELECT S.ClientID, S.JobNo, S.TheDate, S.Sequence, S.MobID, S.PdkID, S.[Group], S.DSE, S.CsIn, S.BodyWgt, "
            "S.URI, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 FROM LS_StkdPdks AS S WHERE S.StkdID IN (SELECT Max(L.StkdID) "
            "FROM LS_StkdPdks AS L WHERE L.ClientID = %1 AND L.JobNo IS NOT NULL AND L.MobID IS NOT NULL AND L.PdkID "
            "IS NOT NULL AND NOT EXISTS (SELECT A.AutoRecID FROM LS_Attributes AS A WHERE A.ClientID = L.ClientID AND "
            "A.JobNo = L.JobNo AND A.MobID = L.MobID AND A.PdkID = L.PdkID) GROUP BY L.JobNo, L.MobID, L.PdkID)")
            .arg(client));
    LSSequencedTables::FixLSSequences(true, 0, 0, 0);
    // A row taken out on the start date by a whole-day row of its mob (kept, not replayed) stays out.
    dbUtil::ExecSQL(
        QStringLiteral("UPDATE LS_StkdPdks SET [Current] = -1, DaysIn = NULL, CSOut = NULL, OutDate = NULL, "
                       "OutTime = NULL, GoneToPdkID = NULL WHERE ClientID = %1 AND (TheDate < %2 OR "
                       "(TheDate = %2 AND Sequence < 0)) AND OutDate IS NOT NULL AND Nz([Current], 0) = 0 "
                       "AND OutDate >= %2 AND Tally > 0 AND NOT (OutDate = %2 AND MobID IN (SELECT W.MobID FROM "
                       "LS_StkdPdks AS W WHERE W.ClientID = %1 AND W.TheDate = %2 AND W.Sequence < 0))")
            .arg(client)
            .arg(date));
    ShowRebuildProgress(Progress, 2, 0);
    dbUtil::ExecSQL(
        QStringLiteral("DELETE FROM LS_StkdPdks WHERE ClientID = %1 AND %2").arg(client).arg(FromStartPoint(date)));
    ShowRebuildProgress(Progress, 2, 0);
}

void Replay(TProgress *Progress, const QString &Work)
{
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(
        QStringLiteral("SELECT * FROM %1 ORDER BY TheDate, Sequence, JobNo, QryOrder, IsSplit, EventOrder").arg(Work),
        dbUtil::ooReRaise);
    ShowRebuildProgress(Progress, 2, 0);
    ShowRebuildProgress(Progress, 0, q->RecordCount());
    const TEventReader reader(*q);
    for (q->First(); !q->Eof(); q->Next()) {
        ApplyEvent(reader.Read());
        ShowRebuildProgress(Progress, 2, 0);
    }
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
        PrepareStockNumbersRebuild(Progress, FromDate, work);
        Replay(Progress, work);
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
