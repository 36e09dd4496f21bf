#include "vek/db/TempReportFiles.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace Global {

QString ReportTempFolder()
{
    const QString folder = QDir::tempPath() + QStringLiteral("/vek-") + QString::number(::geteuid()) + QLatin1Char('/');
    if (!QDir(folder).exists() && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return folder;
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
