#pragma once
// The folder choice of the screens that write files the user keeps: a folder dialog (object name
// "dlgBrowseForFolder", so scripted runs answer it as they answer a file dialog) starting at Start. The chosen
// folder ends with "/"; empty when the user cancelled.

#include <QString>

class QWidget;

namespace FolderDialog {

QString BrowseForFolder(QWidget *Parent, const QString &Caption, const QString &Start);

} // namespace FolderDialog
