#include "vek/db/TempReportFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>

#include <sys/stat.h>

#include <unistd.h>

namespace Global {

QString ReportTempFolder()
{
    // The shared temporary folder is writable by everyone: the per-user name is used only when it is a real folder
    // (not a link) of this user that no one else may enter. Anything else found under that name is passed over for
    // a private folder of this run.
    const QString folder = QDir::tempPath() + QStringLiteral("/vek-") + QString::number(::geteuid());
    const QByteArray path = QFile::encodeName(folder);
    struct stat info {};
    if ((::mkdir(path.constData(), 0700) == 0 || errno == EEXIST) && ::lstat(path.constData(), &info) == 0 &&
        S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0)
        return folder + QLatin1Char('/');
    static QTemporaryDir own(folder + QStringLiteral("-XXXXXX"));
    return own.path() + QLatin1Char('/');
}

int RemoveTempReportFiles()
{
    int removed = 0;
    try {
        QDir folder(ReportTempFolder());
        for (const QString &name : folder.entryList({QStringLiteral("qrp*.tmp")}, QDir::Files | QDir::Hidden))
            if (QFile::remove(folder.filePath(name)))
                ++removed;
    } catch (...) {
        // Leftovers are harmless; the end of the run must not fail over them.
    }
    return removed;
}

} // namespace Global
