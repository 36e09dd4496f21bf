/*
 * Answers a request for files or a folder, either through an installed chooser or through a Qt
 * dialog set up from the request. The request and the answer share one TFileChoice, which the
 * caller fills in and then reads back when Choose() returns true.
 */
#include "lib/ovmap/MapFileChoice.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovmap/MapUtil.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace MapFileChoice {

namespace {

// A static inside a function is made on first use, so a chooser can be installed even while other
// files' statics are being set up.
std::function<bool(TFileChoice &)> &Chooser()
{
    static std::function<bool(TFileChoice &)> chooser;
    return chooser;
}

} // namespace

void SetChooser(std::function<bool(TFileChoice &Choice)> Chooser_)
{
    Chooser() = std::move(Chooser_);
}

bool Choose(TFileChoice &Choice)
{
    // The chooser's result is passed on as it is: no setting is read or stored and Files isn't
    // checked, so a chooser that returns true has to fill Files itself.
    if (Chooser())
        return Chooser()(Choice);
    QFileDialog dialog(nullptr, Choice.Title);
    // Qt's own dialog, with names a scripted run can give its steps to.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setObjectName(QStringLiteral("dlgMapFile"));
    // Its buttons are made again as its modes are set: named once they are.
    const auto nameAccept = [&dialog] {
        if (auto *box = dialog.findChild<QDialogButtonBox *>())
            for (QAbstractButton *button : box->buttons())
                if (box->buttonRole(button) == QDialogButtonBox::AcceptRole)
                    button->setObjectName(QStringLiteral("btnAccept"));
    };
    if (Choice.Kind == ckFolder) {
        // A folder choice starts from this setting and not from Choice.Start; a folder that no
        // longer exists gives way to the current one.
        QString start = ConfigFiler::GetConfigString(QStringLiteral("MA_LastPath"), QString());
        if (start.isEmpty() || !QDir(start).exists())
            start = QDir::currentPath();
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setDirectory(start);
        nameAccept();
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return false;
        const QString folder = dialog.selectedFiles().constFirst();
        ConfigFiler::SetConfigString(QStringLiteral("MA_LastPath"), folder);
        Choice.Files = {folder};
        return true;
    }
    dialog.setAcceptMode(Choice.Kind == ckSave ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A save needs AnyFile, since the other modes accept only files that exist.
    dialog.setFileMode(Choice.Kind == ckOpenMany ? QFileDialog::ExistingFiles
                       : Choice.Kind == ckOpen   ? QFileDialog::ExistingFile
                                                 : QFileDialog::AnyFile);
    if (!Choice.DefaultExt.isEmpty())
        dialog.setDefaultSuffix(Choice.DefaultExt);
    if (!Choice.Start.isEmpty())
        dialog.selectFile(Choice.Start);
    nameAccept();
    if (!MapUtil::DialogExecute(&dialog, Choice.Filter))
        return false;
    Choice.Files = dialog.selectedFiles();
    // indexOf() counts from 0 and gives -1 for a filter not in the list, so adding 1 gives 1 for
    // the first entry and 0 for an unknown one.
    Choice.FilterIndex = int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1;
    return !Choice.Files.isEmpty();
}

} // namespace MapFileChoice
