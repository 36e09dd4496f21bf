// The rebuild over business units: each unit switched to in turn, rebuilt and cleared of its messages, with a log
// kept in memory and written once at the end.
#include "vek/livestock/LSStockNumbers.h"

#include "lib/ovutil/MessageHooks.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Win1252.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/LogViewer.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/UserCaps.h"
#include "vek/db/Context.h"
#include "vek/db/GlobalEnvironment.h"
#include "vek/db/GlobalPaths.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/base/Registry.h"

#include <QFile>
#include <QSaveFile>
#include <QScopeGuard>

#include <cstdint>

namespace LSStockNumbers {

namespace {

const QString kCaption = QStringLiteral("Rebuild Stock Numbers");
const QString kEllipsis = QStringLiteral("...");
const QString kComplete = QStringLiteral("Process Complete");
const QString kTerminated = QStringLiteral("Process Terminated");

// The log as a list of entries: an entry may hold line breaks of its own, and "append" adds to the last entry.
class TRebuildLog {
public:
    void Add(const QString &Text) { FEntries << Text; }
    void Append(const QString &Text)
    {
        // An append to an empty log opens a first entry, since last() needs a non-empty list.
        if (FEntries.isEmpty())
            FEntries << QString();
        FEntries.last() += QLatin1Char(' ') + Text;
    }
    // Entries keep plain line feeds until here, where each becomes CR LF and each entry gets one
    // more at its end. The entry is copied first because replace() works in place.
    QByteArray Bytes() const
    {
        QString text;
        for (const QString &e : FEntries)
            text += QString(e).replace(QLatin1Char('\n'), QStringLiteral("\r\n")) + QStringLiteral("\r\n");
        return Win1252::Encode(text);
    }

private:
    QStringList FEntries;
};

// The long date and the long time.
QString Stamp(TDateTime When)
{
    return SysUtils::FormatDateTime(QStringLiteral("dddddd tt"), When);
}

// A failure in the log, between two lines of tildes.
QString ErrorBlock(const QString &Text)
{
    const QString rule(80, QLatin1Char('~'));
    return QLatin1Char('\n') + rule + QStringLiteral("\nError encountered ...\n") + Text +
           QStringLiteral("\nAttempting to Continue ...\n") + rule + QLatin1Char('\n');
}

// Does nothing in a run that is not interactive, so the callers inside the run put the failure in
// the log before calling it.
void Problem(bool Interactive, const QString &Text)
{
    if (Interactive)
        VekMessage::ShowMessageBox(kCaption, QStringLiteral("Problem"), Text, VekMessage::mkError,
                                   VekMessage::taCenter);
}

// An old log goes first, whatever its attributes; the new one is written whole beside it and put in its place.
bool SaveLog(const QString &FileName, const TRebuildLog &Log)
{
    if (QFile::exists(FileName)) {
        QFile::setPermissions(FileName, QFile::ReadOwner | QFile::WriteOwner);
        QFile::remove(FileName);
    }
    const QByteArray bytes = Log.Bytes();
    // QSaveFile writes to a temporary file and renames it on commit(). A short write stops the
    // chain before commit(), so no partial log appears under the name.
    QSaveFile out(FileName);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// Turns an exception into false, so a unit whose switch throws is handled like one that refuses.
// The switch back at the end runs outside the try block and relies on this to keep the batch from
// raising.
bool Switch(int ClientID)
{
    try {
        return MultiClient::SwitchToClient(ClientID, {soQuiet}, {}, nullptr);
    } catch (...) {
        dbUtil::DebugLog(QStringLiteral("LSStockNumbers.RebuildStockNumbersForBusinessUnits()"),
                         QStringLiteral("Switch to %1 failed: ").arg(ClientID) +
                             MessageHooks::ExceptionMessage(std::current_exception()));
        return false;
    }
}

} // namespace

QString RebuildLogFileName(TDateTime Day)
{
    return Global::GetDefaultDataPath() + SysUtils::FormatDateTime(QStringLiteral("yyyymmdd"), Day) +
           QStringLiteral("LSRebuild.txt");
}

// The work runs in three layers: a try block that keeps errors in, a lambda inside it whose early
// returns end only the work, and the closing steps after both, which put back the starting unit
// and save the log. A declined question returns before those steps.
bool RebuildStockNumbersForBusinessUnits(int Mode, const TStringList *BusinessUnits, TProgress *Progress,
                                         TDateTime FromDate, QString *LogFile)
{
    const bool interactive = Mode & rmInteractive;
    const bool quietEnd = Mode & rmNoQuestion;
    // Taken once for both the heading and the file name, so a run past midnight stays under the
    // day it began.
    const TDateTime started = dbUtil::GetCurrentDateTime();
    const QString user =
        QStringLiteral("Username : %1 (UserID : %2)").arg(Global::GetWindowsUserName()).arg(AppContext::UserID());
    QString logName;
    const int startClient = MultiClient::CurrentClientID;
    TRebuildLog log;
    bool switched = false;
    bool completed = false;
    bool progressShown = false;
    // The flag lets this run twice without closing the progress display twice: once before the
    // closing note, and once after the try block for runs that ended early.
    const auto endProgress = [&] {
        if (progressShown)
            LSJobServices::ShowRebuildProgress(Progress, 3, 0);
        progressShown = false;
    };

    try {
        if (Mode & rmWriteLog)
            logName = RebuildLogFileName(started);
        // Asked before anything is logged or switched; any answer but Yes leaves at once, without
        // a log file.
        if (interactive && !quietEnd &&
            VekMessage::AskYesNoYesDefault(
                kCaption, QStringLiteral("Confirmation"),
                QStringLiteral("Rebuild Stock Numbers for ALL Business Units?\n\nPlease ensure all other users are "
                               "logged out of VEK Enterprise before proceeding.\n\nDo you wish to proceed?"),
                VekMessage::mkQuestion, VekMessage::taCenter) != VekMessage::mrYes)
            return false;

        log.Add(QString(80, QLatin1Char('*')) + QStringLiteral("\nRebuild Process Started : ") + Stamp(started) +
                QLatin1Char('\n'));
        // A return in this lambda leaves completed false but still goes on to the switch back and
        // the log below; a return from the function itself would skip both.
        [&] {
            // Tested before the list is read or a unit is switched to, so a refused user's run
            // changes nothing but the log.
            if (!UserCaps::UserIsAdmin()) {
                const QString text = QStringLiteral("User %1 is not a member of the VEK Enterprise Administrators "
                                                    "Group\n\nYou do not have permission to execute this "
                                                    "procedure.\n\nProcess Terminated")
                                         .arg(user);
                log.Add(QLatin1Char('\n') + text);
                Problem(interactive, text);
                return;
            }
            log.Add(user);
            TStringList fetched;
            // Points at the caller's list or at fetched, which is declared outside the if so that
            // it outlives the loop.
            const TStringList *units = BusinessUnits;
            if (!units || units->Count() == 0) {
                log.Add(QStringLiteral("\nRetrieving Business Units List ") + kEllipsis);
                try {
                    QStringList names;
                    QList<int> ids;
                    MultiClient::GetClientNames(names, ids, true);
                    // The client ID travels as a number in the object slot and is cast back in the
                    // loop; it is never a real pointer, and a caller's list has to be filled the
                    // same way.
                    for (int i = 0; i < names.size(); ++i)
                        fetched.AddObject(names[i], reinterpret_cast<void *>(static_cast<std::intptr_t>(ids[i])));
                } catch (...) {
                    log.Append(QStringLiteral("Unable to retrieve Business Units List! - ") + kTerminated);
                    Problem(interactive, QStringLiteral("Unable to retrieve Business Units List!\n\n") + kTerminated);
                    return;
                }
                units = &fetched;
            }
            if (units->Count() == 0) {
                log.Append(QStringLiteral("No Business Units to process! - ") + kTerminated);
                Problem(interactive, QStringLiteral("No Business Units to process!\n\n") + kTerminated);
                return;
            }
            log.Append(kComplete + QStringLiteral(" - %1").arg(units->Count()));
            const int count = units->Count();
            if (interactive) {
                LSJobServices::ShowRebuildProgress(Progress, 0, count, QStringLiteral("Rebuilding Stock Numbers"));
                progressShown = true;
            }
            for (int i = 0; i < count; ++i) {
                const QString name = units->Strings(i);
                const int id = static_cast<int>(reinterpret_cast<std::intptr_t>(units->Objects(i)));
                Global::BeginBusyCursor();
                // Balances BeginBusyCursor on each way out of the round, including continue,
                // return and exceptions.
                const auto busy = qScopeGuard([] { Global::EndBusyCursor(); });
                log.Add(QStringLiteral("\nProcessing Business Unit : \"%1\" (%2)").arg(name).arg(id));
                if (interactive)
                    LSJobServices::ShowRebuildProgress(
                        Progress, 1, i + 1,
                        QStringLiteral("Rebuilding Stock Numbers for Business Unit \"%1\"").arg(name));
                log.Add(QStringLiteral("\tSwitching to Business Unit ") + kEllipsis);
                // Set before the attempt, so that a switch failing part way still gets the check
                // for a switch back at the end.
                switched = true;
                if (!Switch(id)) {
                    log.Add(ErrorBlock(QStringLiteral("Unable to switch to Business Unit")));
                    Problem(interactive, QStringLiteral("Unable to switch to Business Unit\n\n") + kTerminated);
                    // With the bit set the return leaves completed false; without it the batch
                    // moves on and can still end as completed.
                    if (Mode & rmStopAtFailure)
                        return;
                    continue;
                }
                log.Append(kComplete);
                // The switch has applied the new unit's company settings.
                TDateTime start = FromDate;
                // The lookup reads the current unit's messages, so it has to follow the switch.
                // Each unit starts again from FromDate: -1 looks up its own earliest day, while 0
                // and a real date go to the rebuild unchanged.
                if (FromDate < 0) {
                    log.Add(QStringLiteral("\tRetrieving Rebuild Start Date ") + kEllipsis);
                    if (!GetFirstPendingTransactionDate(start, 0)) {
                        log.Append(kComplete + QStringLiteral(" - No Dates to Process\n"));
                        continue;
                    }
                    log.Append(kComplete + QStringLiteral(" - ") +
                               SysUtils::FormatDateTime(QStringLiteral("dddddd"), start));
                } else {
                    log.Add(QStringLiteral("\tRetrieving Rebuild Start Date ") + kEllipsis + QLatin1Char(' ') +
                            kComplete + QStringLiteral(" - ") +
                            (FromDate > 0 ? SysUtils::FormatDateTime(QStringLiteral("dddddd"), FromDate)
                                          : QStringLiteral("All Transactions")));
                }
                log.Add(QStringLiteral("\tRebuilding Stock Numbers ") + kEllipsis);
                // The engine reports its own failure; the unit keeps its messages so it is asked for again.
                if (!LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, start, true, true, false)) {
                    log.Add(ErrorBlock(QStringLiteral("Unable to rebuild Stock Numbers")));
                    continue;
                }
                log.Append(kComplete);
                log.Add(QStringLiteral("\tRemoving Message Record(s) ") + kEllipsis);
                // Reached only after a successful rebuild; a false result or an exception before
                // it leaves the messages in place.
                dbUtil::ExecSQL(QStringLiteral("DELETE FROM LS_Messages WHERE MsgType = %1").arg(kMsgStockNumbers));
                log.Append(kComplete);
            }
            // Means the loop ran to its end: units passed over by continue do not prevent it.
            completed = true;
        }();
        if (completed) {
            endProgress();
            log.Add(QStringLiteral("\nRebuild Process Completed Successfully : ") +
                    Stamp(dbUtil::GetCurrentDateTime()) + QLatin1Char('\n') + QString(80, QLatin1Char('*')));
            if (interactive && !quietEnd)
                VekMessage::ShowMessageBox(kCaption, QStringLiteral("Please Note"),
                                           QStringLiteral("Rebuild Process Completed Successfully"), VekMessage::mkNote,
                                           VekMessage::taCenter);
        }
    } catch (...) {
        // Never raises to its caller: what went wrong is in the log and, interactive, in a box.
        const QString text = MessageHooks::ExceptionMessage(std::current_exception());
        log.Add(QStringLiteral("\nError encountered ...\n") + text);
        Problem(interactive, text);
        // Needed when the exception comes after the lambda has set completed, for example while
        // the closing box is being shown.
        completed = false;
    }
    endProgress();
    // Precedes the save so that a failed return to the starting unit still gets into the log. The
    // first two tests avoid a switch when nothing moved.
    if (switched && MultiClient::CurrentClientID != startClient && !Switch(startClient))
        log.Add(QStringLiteral("\nUnable to switch to Business Unit (%1)").arg(startClient));
    // Without rmWriteLog the name is empty: the entries are dropped, nothing is shown and LogFile
    // stays as the caller set it, as it does when the save fails.
    if (!logName.isEmpty()) {
        if (SaveLog(logName, log)) {
            if (LogFile)
                *LogFile = logName;
            if (Mode & rmShowLog)
                LogViewer::ShowLogFile(logName, QString(), 0, 0, false, 0);
        } else {
            Problem(interactive, QStringLiteral("Unable to write \"%1\"").arg(logName));
        }
    }
    Global::ResetBusyCursor();
    return completed;
}

} // namespace LSStockNumbers
