#pragma once
// Whole database files put in place of live ones, and consistent copies of live ones.
//
// A database file is never overwritten in place: the new content is copied beside the target under a unique name,
// flushed, proved (opened apart, integrity checked, the expected tables present), and renamed over the target; the
// old file stays under a private name until the caller has opened the new one (KeepOrDiscard). A kill at any point
// leaves the target either the old file or the new one, whole.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace DBFiles {

// The points a replacement passes, for tests that stop a process there. A set passes JournalWritten once, then
// CopyWritten for each file, BeforeRename once its journal says the set goes forward, and AfterRename for each file.
enum class TReplaceStep { CopyWritten, BeforeRename, AfterRename, JournalWritten };
using TReplaceHook = std::function<void(TReplaceStep)>;
// Test hook: called at each step of every replacement (none by default).
TReplaceHook& ReplaceHook();

struct TReplaceResult {
  bool Ok = false;
  // The operating system's error number of the failed step; 0 for a refusal that is not one (a copy that fails its
  // check, a file held by another process).
  int ErrorCode = 0;
  QString Message;
  // The old target, kept under a private name beside it (empty when there was none).
  QString KeptOld;
};

// Puts Source's content in place of Target: every attachment of Target in this connection is detached; another
// process holding Target, a hot journal that cannot be rolled back, a failed copy or a copy that fails
// "PRAGMA integrity_check" or lacks one of RequiredTables fails, leaving Target as it was and no temporary file.
// The copy takes Target's permissions. Source is not changed.
TReplaceResult ReplaceDatabaseFile(const QString& Source, const QString& Target,
                                   const QStringList& RequiredTables = {});
// Once the replaced file has been opened: Keep false deletes the kept old file; Keep true puts it back in place of
// the target (a switch to the new file failed). 0 or the errno of the failed step.
int FinishReplacement(const TReplaceResult& Result, const QString& Target, bool PutOldBack);

// ---- Several files replaced as one
//
// The new files are copied beside their targets and proved, the old targets kept under second names, and all of it
// written in a journal (a file at the caller's path) before anything is renamed; the journal then says the set goes
// forward, and the copies are renamed over their targets. A kill anywhere leaves a journal that
// RecoverReplacements (run at the next start) completes when it went forward and rolls back otherwise: every
// target ends old, or every target new.
struct TSetItem {
  QString Source;
  QString Target;
  QStringList RequiredTables;
};
struct TSetResult {
  bool Ok = false;
  int ErrorCode = 0;
  QString Message;
  // The target whose step failed.
  QString Target;
};
// Puts every Source in place of its Target as one (each checked as ReplaceDatabaseFile checks it). On Ok the old
// files stay kept and the journal stays until FinishReplacements; on failure every target is as it was and the
// journal gone. A journal left by an earlier run is recovered first.
TSetResult ReplaceDatabaseFiles(const QString& Journal, const QList<TSetItem>& Items);
// Once the new files have been opened: PutOldBack false drops the kept old files, true puts every old file back
// (a target that did not exist is removed again). Removes the journal. 0 or the errno of a failed step.
int FinishReplacements(const QString& Journal, bool PutOldBack);
// Completes or rolls back a set that a kill interrupted; false when there was no journal.
bool RecoverReplacements(const QString& Journal);

// A consistent copy of a database file that another process may be writing (SQLite's online backup), written
// beside Dest and renamed over it. 0, or an errno (ENOSPC for a full disk, EIO for another SQLite failure);
// Message says what failed.
int CopyDatabaseFile(const QString& Source, const QString& Dest, QString* Message = nullptr);

}  // namespace DBFiles
