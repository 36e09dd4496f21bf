/*
 * Asks for an existing folder in Qt's own dialog and returns its path ready for a file name to be
 * appended.
 */
#include "vek/base/widgets/FolderDialog.h"

#include <QFileDialog>

namespace FolderDialog {

QString BrowseForFolder(QWidget *Parent, const QString &Caption, const QString &Start)
{
    QFileDialog dialog(Parent, Caption, Start);
    dialog.setObjectName(QStringLiteral("dlgBrowseForFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    QString folder = dialog.selectedFiles().constFirst();
    // A root such as "/" already ends in a slash and stays; "/data/out" becomes "/data/out/".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace FolderDialog
