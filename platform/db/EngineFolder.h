#pragma once
// The engine's own folder, which holds its main database: an empty file that nothing is ever stored in. The
// engine attaches every data file to that one connection, and SQLite makes a commit that writes several attached
// files atomic across them only when the main database is a file: the super-journal naming the files' journals
// is written beside it, and a crash before it is deleted rolls every file back, after it none.
//
// One folder per process, made private (0700) under the user's data folder: a super-journal must outlive a
// power failure until the files' journals are rolled back, which a folder cleared at boot would not allow. A
// live folder is held by a lock on its lock file; the folders a crash left behind are tidied by the next engine:
// their main file goes, and a super-journal goes once none of the journals it names is left.

#include <QString>

class TEngineFolder {
 public:
  // Makes a new folder and locks it; throws EDatabaseError when none can be made.
  TEngineFolder();
  // Tidies the folder (in the process that made it only: a forked child leaves its parent's folder alone).
  ~TEngineFolder();
  TEngineFolder(const TEngineFolder&) = delete;
  TEngineFolder& operator=(const TEngineFolder&) = delete;

  QString Path() const { return FPath; }
  QString MainFile() const;

  // Where the engines of this user keep their folders.
  static QString Base();
  // Tidies the folders of this machine's engines that are no longer running.
  static void TidyLeftovers();

 private:
  QString FPath;
  int FLockFd = -1;
  long FOwner = 0;
};
