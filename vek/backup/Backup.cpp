#include "vek/backup/Backup.h"

#include "vek/base/VekMessage.h"

#include <QCoreApplication>

namespace Backup {

void ShowBackup()
{
    VekMessage::ShowMessageBox(QCoreApplication::applicationName(), QStringLiteral("Please Note"),
                               QStringLiteral("Backing up the data files is not available in this version yet.\n\n"
                                              "Copy the data folder to keep a backup."),
                               VekMessage::mkNote, VekMessage::taCenter);
}

} // namespace Backup
