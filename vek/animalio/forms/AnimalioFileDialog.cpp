/*
 * Runs a file dialog from a "Name|pattern" filter text and hands back the chosen path and filter
 * number, leaving both arguments untouched when the user cancels.
 */
#include "vek/animalio/forms/AnimalioFileDialog.h"

#include "vek/base/widgets/KeyForms.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QPushButton>

namespace AnimalioFileDialog {

bool Run(const TChoice &Choice, QString &FileName, int &FilterIndex)
{
    QFileDialog dialog(QApplication::activeWindow(), Choice.Title);
    // The widget-based dialog is needed for the button renaming below, which searches its child
    // widgets.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(Choice.ObjectName);
    dialog.setAcceptMode(Choice.Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(Choice.Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    const QStringList parts = Choice.Filter.split(u'|');
    // "NLIS Export File|*.txt|All Types|*.*" becomes "NLIS Export File (*.txt)" and "All Types
    // (*.*)"; a last name without a pattern is dropped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        // A name that shows its own pattern ("All Files (*.*)") shows it once.
        QString name = parts[i];
        if (name.endsWith(u')') && name.contains(u'('))
            name = name.left(name.lastIndexOf(u'(')).trimmed();
        filters << QStringLiteral("%1 (%2)").arg(name, QString(parts[i + 1]).replace(u';', u' '));
    }
    dialog.setNameFilters(filters);
    // An index outside the list, such as 0, leaves Qt's preselected filter.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    if (!Choice.DefaultSuffix.isEmpty())
        dialog.setDefaultSuffix(Choice.DefaultSuffix);
    dialog.setDirectory(Choice.Folder.isEmpty() ? QFileInfo(FileName).absolutePath() : Choice.Folder);
    if (!FileName.isEmpty())
        dialog.selectFile(QFileInfo(FileName).fileName());
    if (auto *box = dialog.findChild<QDialogButtonBox *>())
        for (QAbstractButton *button : box->buttons())
            if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->setObjectName(QStringLiteral("btnAccept"));
    if (KeyForms::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = dialog.selectedFiles().constFirst();
    // Back to counting from 1; a filter not found in the list gives -1 + 1 = 0.
    FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return true;
}

} // namespace AnimalioFileDialog
