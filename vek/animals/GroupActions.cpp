/*
 * Builds the list of animals for a group delete or detach and carries the action out. LoadEntries
 * fills the list either from the register's animals in memory or by running the text ListStatement
 * returns. GroupDeleteAnimals and DetachAnimals take bare IDs and do not test them against that
 * list again, so its filters hold only if callers pass IDs that LoadEntries gave them.
 */
#include "vek/animals/GroupActions.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalLifeCycle.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/animals/Whereabouts.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace GroupActions {

QString ListStatement(int Mode, int Source, bool IncludeWithTransactions)
{
    // A detach ignores IncludeWithTransactions. With gsRegisterAll the join keeps only animals
    // that are both in the register's table and in SA_DetachableAnimals.
    if (Mode == gmDetach)
        return Source == gsRegisterAll
                   ? QStringLiteral("SELECT SADA.VisualID, SADA.AnimalID FROM SA_DetachableAnimals AS SADA INNER JOIN %1 "
                                    "AS IAR ON SADA.AnimalID = IAR.AnimalID ORDER BY SADA.VisualID")
                         .arg(AnimalRegister::IARMainTableName())
                   : QStringLiteral("SELECT VisualID, AnimalID FROM SA_DetachableAnimals ORDER BY VisualID");
    const QString table = Source == gsRegisterAll ? AnimalRegister::IARMainTableName() : QStringLiteral("SA_AllAnimals");
    return QStringLiteral("SELECT VisualID, AnimalID, MobID, PdkID FROM %1 WHERE %2((OffFarm = 0) OR (OffFarm IS NULL)) "
                          "ORDER BY VisualID")
        .arg(table, IncludeWithTransactions ? QString() : QStringLiteral("(MobID = -99) AND (PdkID = -99) AND "));
}

QList<TGroupEntry> LoadEntries(int Mode, int Source, bool IncludeWithTransactions, const TAnimalList *Selected)
{
    QList<TGroupEntry> entries;
    // The chosen animals come from memory, so no off-farm or detachable test is applied to them
    // here; a null Selected gives an empty list.
    if (Source == gsRegisterSelected) {
        for (int i = 0; Selected && i < Selected->Count(); ++i) {
            const TAnimalObj *a = Selected->Items(i);
            if (Mode == gmDelete && !IncludeWithTransactions && !(a->MobID == -99 && a->PdkID == -99))
                continue;
            entries.append({a->VisualID, a->AnimalID});
        }
        return entries;
    }
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(ListStatement(Mode, Source, IncludeWithTransactions), {});
    for (q->First(); !q->Eof(); q->Next())
        entries.append({q->FieldByName(QStringLiteral("VisualID"))->AsString(),
                        q->FieldByName(QStringLiteral("AnimalID"))->AsInteger()});
    return entries;
}

bool GroupDeleteAnimals(const QList<int> &AnimalIDs, const std::function<bool(int Done)> &Step)
{
    return dbUtil::RunRefusableInTransaction(dbUtil::MainDatabaseObject(), [&] {
        QStringList batch;
        for (qsizetype i = 0; i < AnimalIDs.size(); ++i) {
            batch.append(QString::number(AnimalIDs[i]));
            if (batch.size() == kDeleteBatch) {
                AnimalLifeCycle::DeleteAnimals(batch);
                batch.clear();
            }
            // Step counts animals gone through, not deleted: at 7 nothing has been sent to
            // DeleteAnimals yet, at 50 the first batch has.
            if (Step && !Step(int(i + 1)))
                return false;
        }
        // Takes what is left after the last full batch: of 120 animals the loop sends 50 and 50
        // and this call 20.
        AnimalLifeCycle::DeleteAnimals(batch);
        return true;
    });
}

void DetachAnimals(const QList<int> &AnimalIDs, TDateTime Date)
{
    // Drops the time of day: 45000.75 becomes 45000, so the movement and job rows carry a whole
    // day.
    const TDateTime day = std::trunc(double(Date));
    dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
        for (int id : AnimalIDs) {
            const int sequence = Formulae::GetNextPrimaryID();
            // The sequence is kept below a whole day in DateSequence only while it stays under 10^8.
            if (sequence >= 100000000)
                qWarning("Detach: sequence %d reaches the next day in DateSequence", sequence);
            Whereabouts::InsertSAStkdPdk(id, -2, sequence, -1, day, -99, -99, -99, -99, 0);
            AnimalJobs::InsertSAJob(id, -2, sequence, day, -1, -1, QString(), 0, 0, 0, 0);
            Whereabouts::UpdateAnimalStatus(id, -99, -99, 0, QVariant(), QString(), 0);
        }
    });
}

} // namespace GroupActions
