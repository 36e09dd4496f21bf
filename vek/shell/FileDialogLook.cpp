#include "vek/shell/FileDialogLook.h"

#include "vek/db/GlobalPaths.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QTreeView>

namespace {

// The folder a file was last chosen in by any chooser of this run.
QString &LastFolder()
{
    static QString folder;
    return folder;
}

// The folder that chooser showed as it closed: where the toolkit itself starts a chooser made without one next.
QString &LastShown()
{
    static QString folder;
    return folder;
}

} // namespace

TFileDialogLook::TFileDialogLook(QObject *Parent) : QObject(Parent) {}

bool TFileDialogLook::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() != QEvent::Show && Event->type() != QEvent::Hide)
        return false;
    auto *dialog = qobject_cast<QFileDialog *>(Watched);
    if (!dialog)
        return false;
    // A chooser closed with a file chosen: its folder is where the next one starts.
    if (Event->type() == QEvent::Hide) {
        if (dialog->result() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
            LastFolder() = QFileInfo(dialog->selectedFiles().first()).absolutePath();
            LastShown() = dialog->directory().absolutePath();
        }
        return false;
    }
    const QDir start(dialog->directory().absolutePath());
    if (start == QDir(QDir::currentPath()) || (!LastShown().isEmpty() && start == QDir(LastShown())))
        dialog->setDirectory(!LastFolder().isEmpty() && QDir(LastFolder()).exists() ? LastFolder()
                                                                                    : Global::GetPersonalFolder());
    if (auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        dialog->resize(std::max(dialog->width(), 860), std::max(dialog->height(), 480));
    }
    return false;
}
