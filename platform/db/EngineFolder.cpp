#include "platform/db/EngineFolder.h"

#include "platform/rtl/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QSysInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString MainName = QStringLiteral("engine.db");
const QString LockName = QStringLiteral("lock");

// This machine's name as it may stand in a file name: folders are told apart by machine, since a home folder
// shared over the network may not carry one machine's locks to another.
QString HostTag() {
  QString tag;
  for (const QChar c : QSysInfo::machineHostName())
    if (c.isLetterOrNumber() || c == u'-' || c == u'.') tag += c;
  return tag.isEmpty() ? QStringLiteral("host") : tag;
}

bool SameFile(int fd, const QByteArray& name) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_ino == named.st_ino &&
         held.st_dev == named.st_dev;
}

// Whether some journal a super-journal names is still there: it may be hot, and its rollback reads whether the
// super-journal exists (without it the journal counts as committed, half-written pages and all).
bool StillNeeded(const QString& superJournal) {
  QFile file(superJournal);
  if (!file.open(QIODevice::ReadOnly)) return true;
  const QByteArray names = file.readAll();
  for (const QByteArray& name : names.split('\0'))
    if (!name.isEmpty() && QFileInfo::exists(QFile::decodeName(name))) return true;
  return false;
}

// Empties a folder whose lock the caller holds, leaving only what a journal elsewhere may still need.
void Tidy(const QString& path) {
  QDir dir(path);
  dir.remove(MainName);
  dir.remove(MainName + QStringLiteral("-journal"));
  for (const QString& name : dir.entryList({MainName + QStringLiteral("-mj*")}, QDir::Files | QDir::Hidden))
    if (!StillNeeded(dir.filePath(name))) dir.remove(name);
  if (dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot) == QStringList{LockName}) {
    ::unlink(QFile::encodeName(dir.filePath(LockName)).constData());
    ::rmdir(QFile::encodeName(path).constData());
  }
}

}  // namespace

QString TEngineFolder::Base() {
  QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
  if (data.isEmpty()) data = QDir::homePath() + QStringLiteral("/.local/share");
  return data + QStringLiteral("/Olvenmar/VEK/Engine");
}

TEngineFolder::TEngineFolder() : FOwner(long(::getpid())) {
  const QString base = Base();
  if (!QDir().mkpath(base))
    throw EDatabaseError(QStringLiteral("Cannot start the database engine: cannot make the folder \"%1\"").arg(base));
  ::chmod(QFile::encodeName(base).constData(), 0700);
  for (int attempt = 0; attempt < 10 && FLockFd < 0; ++attempt) {
    QByteArray name = QFile::encodeName(base + u'/' + HostTag() + QStringLiteral("-XXXXXX"));
    if (!::mkdtemp(name.data())) break;  // made 0700
    const QByteArray lock = name + '/' + QFile::encodeName(LockName);
    const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {  // another engine tidied the new folder away before the lock was there
      ::rmdir(name.constData());
      continue;
    }
    // Another engine may have taken the lock first and tidied the folder away: it must still be the one named.
    if (::flock(fd, LOCK_EX) == 0 && SameFile(fd, lock)) {
      FLockFd = fd;
      FPath = QFile::decodeName(name);
    } else {
      ::close(fd);
    }
  }
  if (FLockFd < 0)
    throw EDatabaseError(QStringLiteral("Cannot start the database engine: cannot make a private folder in \"%1\"")
                             .arg(base));
}

TEngineFolder::~TEngineFolder() {
  if (FLockFd < 0 || FOwner != long(::getpid())) return;
  Tidy(FPath);
  ::close(FLockFd);
}

QString TEngineFolder::MainFile() const { return FPath + u'/' + MainName; }

void TEngineFolder::TidyLeftovers() {
  const QDir base(Base());
  for (const QString& name : base.entryList({HostTag() + QStringLiteral("-??????")}, QDir::Dirs | QDir::Hidden)) {
    const QString path = base.filePath(name);
    const QByteArray lock = QFile::encodeName(path + u'/' + LockName);
    const int fd = ::open(lock.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
      // No lock yet: an engine making its folder this moment (it tries again), or an empty leftover.
      if (errno == ENOENT) ::rmdir(QFile::encodeName(path).constData());
      continue;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(fd, lock)) Tidy(path);
    ::close(fd);
  }
}
