// Shearings and their contributing mobs: the shearing a record date belongs to, tying records to shearings, and the
// derivation of LS_WoolRecs from the shearing and crutching records (activities 9 and 14).

#include "vek/livestock/LSJobServices.h"

#include "lib/ovdata/ovData.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSBoundSQL.h"

#include <QScopeGuard>
#include <QSet>

namespace LSJobServices {

namespace {

int Client()
{
    return MultiClient::CurrentClientID;
}

} // namespace

// Takes the client's latest shearing that started on or before the day of Date, so a shearing
// reaches until the next one starts; an end date plays no part. With starts on 1 March and 1
// September, a record of 15 August belongs to the March shearing. The result is -1 when Date lies
// before the first start.
int FindShearingForDate(TDateTime Date)
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT TOP 1 ShearingID FROM LS_Shearings WHERE (StartDate <= :date) AND (ClientID = :client) "
                       "ORDER BY StartDate DESC"),
        {{QStringLiteral("date"), double(SysUtils::DateOf(Date))}, {QStringLiteral("client"), Client()}});
    return q->IsEmpty() ? -1 : q->Field(0)->AsInteger();
}

// Looks for shearing and crutching records without a ShearingID and sets it for the whole job,
// since the update goes by JobNo. A record dated before the first shearing keeps its null and is
// tried again at the next call.
void AssignShearingsToMobRecs()
{
    std::unique_ptr<TovQuery> q = LSBoundSQL::Open(
        QStringLiteral("SELECT JobNo, TheDate FROM ls_MobRecs WHERE (ActivityID IN (9, 14)) AND (ShearingID IS NULL) "
                       "AND (ClientID = :client)"),
        {{QStringLiteral("client"), Client()}});
    for (q->First(); !q->Eof(); q->Next()) {
        const int shearing = FindShearingForDate(q->Field(1)->AsDateTime());
        if (shearing >= 0)
            LSBoundSQL::Exec(
                QStringLiteral("UPDATE ls_MobRecs SET ShearingID = :shearing WHERE (JobNo = :job) AND (ClientID = "
                               ":client)"),
                {{QStringLiteral("shearing"), shearing},
                 {QStringLiteral("job"), q->Field(0)->AsInteger()},
                 {QStringLiteral("client"), Client()}});
    }
}

// Brings the LS_WoolRecs rows of one shearing up to date in place: the tallies go to 0, mobs
// without records are removed, the grouped records are added in, and rows still at 0 are deleted
// at the end. Rows that still apply are updated instead of replaced, so they keep the WoolKey by
// which bales are tied to them. The result is true only if the shearing has records; it is false
// both for none and for an error reported here.
bool UpdateContributingMobs(int ShearingID, bool Silent)
{
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Read before the savepoint is opened, as it must tell whether the caller already had a
    // transaction. The catch block below depends on it.
    const bool outer = db->InTransaction();
    Global::BeginBusyCursor();
    // Ends the busy cursor on each way out, by return or by exception.
    const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
    const int client = Client();
    // The two binds that the statements on LS_WoolRecs share; statements needing more append their
    // own to a copy.
    const LSBoundSQL::TBinds shearing = {{QStringLiteral("s"), ShearingID}, {QStringLiteral("client"), client}};
    bool found = true;
    // Marks the phase for the error text: true until the old contributions are dealt with.
    bool removing = true;
    try {
        dbUtil::RunInSavepoint(db, [&] {
            // Has to come first: the counts and groups below select by ShearingID, so a record not
            // yet tied to its shearing would be missed and its mob could be removed.
            AssignShearingsToMobRecs();
            // The old contributions: a mob without records in the shearing loses its contributions and their bales;
            // the others start again from a tally of 0.
            LSBoundSQL::Exec(
                QStringLiteral("UPDATE LS_WoolRecs SET Tally = 0 WHERE (ShearingID = :s) AND (ClientID = :client)"),
                shearing);
            std::unique_ptr<TovQuery> old = LSBoundSQL::Open(
                QStringLiteral("SELECT MobID, WoolKey FROM LS_WoolRecs WHERE (ShearingID = :s) AND (ClientID = "
                               ":client) ORDER BY WoolKey"),
                shearing);
            for (old->First(); !old->Eof(); old->Next()) {
                const int mob = old->Field(0)->AsInteger();
                const int key = old->Field(1)->AsInteger();
                std::unique_ptr<TovQuery> records = LSBoundSQL::Open(
                    QStringLiteral("SELECT Count(*) FROM ls_MobRecs WHERE (ActivityID IN (9, 14)) AND (MobID = :mob) "
                                   "AND (ShearingID = :s) AND (ClientID = :client)"),
                    shearing + LSBoundSQL::TBinds{{QStringLiteral("mob"), mob}});
                // One record anywhere in the shearing is enough to keep the mob's rows for now.
                // Whether their paddock and date still occur shows in the second phase, where rows
                // that get no tally stay at 0.
                if (records->Field(0)->AsInteger() > 0)
                    continue;
                // A contribution that cannot be deleted is left (its tally 0) and the scan goes on.
                try {
                    // The inner savepoint holds the two deletes together, so a failure at the
                    // second does not leave a contribution stripped of its bales, and the work
                    // done so far for other mobs stands.
                    dbUtil::RunInSavepoint(db, [&] {
                        const QString where = QStringLiteral("(ShearingID = %1) AND (ClientID = %2) AND (WoolKey = %3)")
                                                  .arg(ShearingID)
                                                  .arg(client)
                                                  .arg(key);
                        dbUtil::DeleteWhere(QStringLiteral("LS_WoolBales"), where);
                        dbUtil::DeleteWhere(QStringLiteral("LS_WoolRecs"),
                                            where + QStringLiteral(" AND (MobID = %1)").arg(mob));
                    });
                } catch (...) {
                    Global::ResetBusyCursor();
                }
            }
            // From here on a failure is reported as an error in updating the wool book instead of
            // in removing old mobs.
            removing = false;
            // The current contributions: one for each mob, paddock and date of the records, the tallies of its
            // jobs (a shearing and a crutching) added up.
            std::unique_ptr<TovQuery> groups = LSBoundSQL::Open(
                QStringLiteral("SELECT JobNo, TheDate, MobID, PdkID, ActivityID, Max(Tally) AS [Tally], First([Group]) AS "
                               "[Group], Max(Cost) AS [Cost] FROM ls_MobRecs WHERE (ActivityID IN (9, 14)) AND "
                               "(ShearingID = :s) AND (ClientID = :client) GROUP BY JobNo, TheDate, MobID, PdkID, "
                               "ActivityID ORDER BY TheDate, JobNo, MobID, PdkID"),
                shearing);
            // Each group is one job, date, mob, paddock and activity, and Max takes its tally once
            // however many rows it has. Two rows of 120 in one job count as 120; a second job of
            // 30 for the same mob, paddock and day then brings the contribution to 150.
            found = !groups->IsEmpty();
            for (groups->First(); !groups->Eof(); groups->Next()) {
                // Cut to the day because the date is part of the lookup key below: jobs at 08:00
                // and 14:00 must meet in the same contribution.
                const double date = SysUtils::DateOf(groups->FieldByName(QStringLiteral("TheDate"))->AsDateTime());
                const int mob = groups->FieldByName(QStringLiteral("MobID"))->AsInteger();
                const int pdk = groups->FieldByName(QStringLiteral("PdkID"))->AsInteger();
                const LSBoundSQL::TBinds row = {
                    {QStringLiteral("tally"), groups->FieldByName(QStringLiteral("Tally"))->AsInteger()},
                    {QStringLiteral("grp"), groups->FieldByName(QStringLiteral("Group"))->AsString()},
                    {QStringLiteral("cost"), groups->FieldByName(QStringLiteral("Cost"))->AsFloat()},
                    {QStringLiteral("date"), date}};
                // Asked again for each group, since an earlier pass of this loop may have inserted
                // the very row that this group adds to.
                std::unique_ptr<TovQuery> existing = LSBoundSQL::Open(
                    QStringLiteral("SELECT WoolKey FROM LS_WoolRecs WHERE (ShearingID = :s) AND (ClientID = :client) "
                                   "AND (MobID = :mob) AND (PdkID = :pdk) AND (TheDate = :date)"),
                    shearing + LSBoundSQL::TBinds{{QStringLiteral("mob"), mob},
                                                  {QStringLiteral("pdk"), pdk},
                                                  {QStringLiteral("date"), date}});
                if (!existing->IsEmpty()) {
                    // The tally adds to the 0 set at the start or to earlier groups, while Group
                    // and CostHead are overwritten, so the last group in date and job order
                    // decides them.
                    LSBoundSQL::Exec(
                        QStringLiteral("UPDATE LS_WoolRecs SET [Group] = :grp, Tally = Tally + :tally, TheDate = :date, "
                                       "CostHead = :cost WHERE (ShearingID = :s) AND (ClientID = :client) AND "
                                       "(WoolKey = :key)"),
                        shearing + row +
                            LSBoundSQL::TBinds{{QStringLiteral("key"), existing->Field(0)->AsInteger()}});
                } else {
                    // A new contribution draws its own key and starts with 12 in MnthsGrth and 0
                    // in GWeight, MobRatio and Lambs. An existing one keeps its values in these
                    // columns, as the update above does not name them.
                    LSBoundSQL::Exec(
                        QStringLiteral("INSERT INTO LS_WoolRecs (ClientID, ShearingID, WoolKey, MobID, PdkID, TheDate, "
                                       "[Group], Tally, CostHead, MnthsGrth, GWeight, MobRatio, Lambs) VALUES (:client, "
                                       ":s, :key, :mob, :pdk, :date, :grp, :tally, :cost, 12, 0, 0, 0)"),
                        shearing + row +
                            LSBoundSQL::TBinds{{QStringLiteral("key"), Formulae::GetNextPrimaryID()},
                                               {QStringLiteral("mob"), mob},
                                               {QStringLiteral("pdk"), pdk}});
                }
            }
            // Contributions whose mob, paddock and date no longer occur.
            LSBoundSQL::Exec(QStringLiteral("DELETE FROM LS_WoolRecs WHERE (Tally = 0) AND (ShearingID = :s) AND "
                                            "(ClientID = :client)"),
                             shearing);
        });
    } catch (...) {
        Global::ResetBusyCursor();
        // Inside a caller's transaction the error has to reach the caller, which alone can decide
        // about the rest of its work. Otherwise it is shown here and turned into false.
        if (outer)
            throw;
        if (removing) {
            Errors::ShowErrorTrap(std::current_exception(),
                                  QStringLiteral("Updating contributing Mobs - removing old mobs"));
        } else {
            QString message;
            // Throwing the current exception again is the way to get at its text; one that is not
            // a std::exception leaves the message empty.
            try {
                throw;
            } catch (const std::exception &e) {
                message = QString::fromUtf8(e.what());
            } catch (...) {
            }
            Errors::ShowErrorTrap(std::current_exception(),
                                  QStringLiteral("Error") + QStringLiteral("\n\n") + message + QStringLiteral("\n\n") +
                                      QStringLiteral("Error Updating Wool Book information ... Process Terminated."));
        }
        return false;
    }
    // A failure has already returned above, so this note appears only after a completed run that
    // found no records.
    if (!found && !Silent)
        VekMessage::ShowMessageBox(
            QStringLiteral("Update contributing Mobs.") + QStringLiteral("..."), QStringLiteral("Please Note"),
            QStringLiteral("There were no shearing records found in the Livestock Activities Diary for the chosen "
                           "shearing.") +
                QStringLiteral("...") + QStringLiteral("\n\n") +
                QStringLiteral("To update this shearing now or later, use the Tools menu option \"Update Contributing "
                               "Mobs for the current Shearing.\""),
            VekMessage::mkNote, VekMessage::taCenter);
    return found;
}

} // namespace LSJobServices
