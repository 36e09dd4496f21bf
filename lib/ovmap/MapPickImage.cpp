/*
 * Shows a placeholder image browser as a modal window and reports that no image was chosen,
 * whatever the user does.
 */
#include "lib/ovmap/MapPickImage.h"

#include "lib/ovmap/MapDialogFrame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

TMapPickImageForm::TMapPickImageForm(QWidget *Parent) : QDialog(Parent)
{
    MultiOutline1 = new QTreeWidget(this);
    auto *body = new QHBoxLayout;
    body->addWidget(MultiOutline1);
    body->addWidget(new QLabel(this), 1);
    // Its OK and Cancel close nothing: only the window's close box does.
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Image Browser"), QStringLiteral("Image Selector"), body, 0);
    // Drops the connections from Cancel to this form, which Build may have made; the button itself
    // stays visible.
    buttons.Cancel->disconnect(this);
}

namespace MapPickImage {

bool ShowPickImageDlg(int &)
{
    TMapPickImageForm form;
    form.exec();
    return false;
}

} // namespace MapPickImage
