#include "vek/backup/RecordRepairs.h"

#include "lib/ovdata/ovData.h"
#include "platform/db/DB.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LADiary.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace RecordRepairs {

namespace {

bool Proceed(const QString &Title, const QString &Explanation)
{
    return VekMessage::AskYesNoNoDefault(Title, QStringLiteral("Confirmation"),
                                         Title + QStringLiteral("\n\n") + Explanation +
                                             QStringLiteral("Do you wish to proceed?"),
                                         VekMessage::mkQuestion, VekMessage::taCenter) == VekMessage::mrYes;
}

void Done(const QString &Title, const QString &Text)
{
    VekMessage::ShowMessageBox(Title, QStringLiteral("Please Note"), Text, VekMessage::mkNote, VekMessage::taCenter);
}

// The saved query groups the stocking rows by mob, paddock, dates and tally and keeps the groups of more than one
// job, with the highest job number as MaxJobNo.
const QString kDuplicateStockings = QStringLiteral("SELECT * FROM qryP2PLSDups");

} // namespace

void FixP2PLivestockDuplicates()
{
    const QString title = QString::fromLatin1(kLivestockTitle);
    if (Version::CropOnlyEdition())
        return;
    if (!Proceed(title, QString()))
        return;
    ovData::Initialise();
    Global::BeginBusyCursor();
    const auto idle = qScopeGuard([] {
        Global::ResetBusyCursor();
        dbUtil::HideStatusBarProgress();
    });
    TDatabase *db = dbUtil::MainDatabaseObject();
    try {
        if (db->InTransaction())
            db->Commit();
        int groups = 0;
        {
            std::unique_ptr<TovQuery> all = dbUtil::OpenBoundQuery(kDuplicateStockings, {});
            for (all->First(); !all->Eof(); all->Next())
                ++groups;
        }
        dbUtil::UpdateStatusBarProgress(0, groups);
        // The group query is read again after each group: a repaired group is gone from it.
        for (int done = 0; done <= groups; ++done) {
            std::unique_ptr<TovQuery> group = dbUtil::OpenBoundQuery(kDuplicateStockings, {});
            if (group->Eof())
                break;
            const dbUtil::TBoundValues key = {
                {QStringLiteral("J"), group->FieldByName(QStringLiteral("MaxJobNo"))->AsInteger()},
                {QStringLiteral("M"), group->FieldByName(QStringLiteral("MobID"))->AsInteger()},
                {QStringLiteral("P"), group->FieldByName(QStringLiteral("PdkID"))->AsInteger()}};
            group.reset();
            const QString condition = QStringLiteral("where (Jobno = :J) and (mobid = :M) and (pdkid = :P)");
            dbUtil::RunInTransaction(db, [&] {
                for (const char *table : {"ls_mobstats", "ls_mobrecs", "ls_splits", "ls_matesires", "ls_stkdpdks"})
                    dbUtil::ExecBoundSQL(QStringLiteral("DELETE FROM %1 ").arg(QLatin1String(table)) + condition, key);
                QString moves = QStringLiteral("DELETE FROM ls_moves ") + condition;
                moves.replace(QRegularExpression(QStringLiteral("pdkid"), QRegularExpression::CaseInsensitiveOption),
                              QStringLiteral("FromPdkID"));
                dbUtil::ExecBoundSQL(moves, key);
            });
            dbUtil::UpdateStatusBarProgress(1, done + 1);
        }
        dbUtil::UpdateStatusBarProgress(0, 5);
        dbUtil::RunInTransaction(db, [] {
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE ls_mobstats SET Rations = Nz(RationsSA, 0) - "
                                                "Nz(RationsReinst, 0), Deaths = Nz(DeathsSA, 0) - Nz(DeathsReinst, 0), "
                                                "Losses = Nz(LossesSA, 0) - Nz(Found, 0), Strays = Nz(StraysIn, 0) - "
                                                "Nz(StraysOut, 0), Corrections = Nz([Add], 0) - Nz([Remove], 0)"),
                                 {});
            dbUtil::UpdateStatusBarProgress(1, 1);
            int step = 1;
            for (const char *sql :
                 {"DELETE FROM ls_stkdpdks WHERE ([Current] = 0) AND ((OutDate IS NULL) OR (OutDate <= 0))",
                  "DELETE FROM ls_mobstats WHERE (jobno NOT IN (SELECT jobno FROM ls_stkdpdks))",
                  "DELETE FROM ls_moves WHERE (jobno NOT IN (SELECT jobno FROM ls_stkdpdks))",
                  "DELETE FROM ls_splits WHERE (jobno NOT IN (SELECT jobno FROM ls_stkdpdks))"}) {
                dbUtil::ExecBoundSQL(QString::fromLatin1(sql), {});
                dbUtil::UpdateStatusBarProgress(1, ++step);
            }
        });
        if (auto &rebuild = Registry::Entry<TDiaryRebuild>())
            rebuild();
        else
            LADiary::RebuildLADiary(0, true, false, true);
        Done(title, QStringLiteral("Process Complete"));
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), title);
    }
}

bool RunRepair(int Mode)
{
    switch (Mode) {
    case 3:
        FixP2PLivestockDuplicates();
        return true;
    default:
        return false;
    }
}

} // namespace RecordRepairs
