#pragma once

#include "vek/base/Registry.h"
// Asking the user for a folder that lives on this computer. The platform's rule ("a folder on a local or mapped
// drive letter") becomes on this system: an absolute path of an existing local folder; network shares written as
// URLs or "//host/share", and the desktop's virtual network mounts (gvfs), are refused with the same message.

#include <QString>

#include <functional>
#include <optional>

class QObject;
class QWidget;

namespace SelectFolderDlg {

// The folder browser: parent window, instruction line, initial folder; the chosen folder, or nothing for Cancel.
// Tests install their own; an empty one puts the file dialog back.
struct TFolderBrowser : std::function<std::optional<QString>(QWidget *Parent, const QString &Title, const QString &Initial)> {
    using function::function;
    using function::operator=;
};

// True when Path is a folder the program accepts (see above).
bool IsLocalFolder(const QString &Path);

// True when a usable folder was chosen: Folder then holds it with a trailing "/". Otherwise Folder holds the
// initial folder (the documents folder when InitialFolder is empty) and the result is False. A refused choice is
// reported to the user here.
bool SelectFolder(const QString &InitialFolder, QString &Folder, QObject *Owner, const QString &Prompt);

} // namespace SelectFolderDlg
