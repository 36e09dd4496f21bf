/*
 * Asks the user for a folder and accepts only one that exists on this computer. The start folder
 * goes to a browser, either the one registered in Registry or Qt's own directory dialog, and its
 * answer passes the local-folder test before it reaches the caller. Cancelling and a refused
 * choice both return false, but only the refusal shows a message.
 */
#include "vek/shell/SelectFolder.h"

#include "vek/db/GlobalPaths.h"
#include "vek/base/VekMessage.h"
#include "vek/base/Registry.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QWidget>

namespace SelectFolderDlg {

namespace {


std::optional<QString> FileDialogBrowser(QWidget *Parent, const QString &Title, const QString &Initial)
{
    const QString chosen = QFileDialog::getExistingDirectory(Parent, Title, Initial, QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
        return std::nullopt;
    return chosen;
}

QString WithoutTrailingDelimiter(QString Path)
{
    // The size test keeps the root: "/data//" becomes "/data", while "/" stays as it is.
    while (Path.size() > 1 && (Path.endsWith(QLatin1Char('/')) || Path.endsWith(QLatin1Char('\\'))))
        Path.chop(1);
    return Path;
}

} // namespace


bool IsLocalFolder(const QString &Path)
{
    if (Path.isEmpty() || !Path.startsWith(QLatin1Char('/')))
        return false;
    // "//host/share" and "\\host\share" name network shares; URLs name virtual folders.
    if (Path.startsWith(QLatin1String("//")) || Path.contains(QLatin1String("://")))
        return false;
    // The desktop's mounts of network places (smb, sftp ...) are not folders of this computer either.
    if (Path.contains(QLatin1String("/gvfs/")) || Path.endsWith(QLatin1String("/gvfs")))
        return false;
    // A path that is missing or names a file fails here, since isDir() is true only for an
    // existing directory or a link to one.
    return QFileInfo(Path).isDir();
}

bool SelectFolder(const QString &InitialFolder, QString &Folder, QObject *Owner, const QString &Prompt)
{
    QWidget *parent = qobject_cast<QWidget *>(Owner);
    if (!parent)
        parent = QApplication::activeWindow();
    const QString initial =
        InitialFolder.isEmpty() ? WithoutTrailingDelimiter(Global::GetPersonalFolder()) : InitialFolder;
    // Folder is overwritten before the dialog opens, so after a false return it holds the start
    // folder, not the caller's earlier value.
    Folder = initial;
    const QString title = Prompt.isEmpty() ? QStringLiteral("Please select a Folder...") : Prompt + QStringLiteral("...");

    const TFolderBrowser &browse = Registry::Entry<TFolderBrowser>() ? Registry::Entry<TFolderBrowser>() : TFolderBrowser(FileDialogBrowser);
    const std::optional<QString> chosen = browse(parent, title, initial);
    if (!chosen)
        return false;
    if (!IsLocalFolder(*chosen)) {
        VekMessage::ShowMessageBox(
            title, QStringLiteral("Please Note"),
            QStringLiteral("Please select a folder which exists on your computer or is mapped to a drive letter eg. "
                           "p:\\") +
                QStringLiteral("\n\n") +
                QStringLiteral("You cannot specify a network or system folder which is not mapped to a drive letter."),
            VekMessage::mkNote, VekMessage::taCenter);
        return false;
    }
    Folder = QDir::fromNativeSeparators(*chosen);
    // On success Folder ends in a slash, so "/data" becomes "/data/" and the root stays "/".
    if (!Folder.endsWith(QLatin1Char('/')))
        Folder += QLatin1Char('/');
    return true;
}

} // namespace SelectFolderDlg
