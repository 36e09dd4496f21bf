#include "lib/ovmap/MapDeleteObjects.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "platform/rtl/SysUtils.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QLabel *Note(const QString &Text, QWidget *Parent)
{
    auto *label = new QLabel(Text, Parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

TMapDeleteObjectsForm::TMapDeleteObjectsForm(QWidget *Parent) : QDialog(Parent)
{
    auto *body = new QVBoxLayout;
    body->addWidget(Note(QStringLiteral("This delete function deletes objects from layers which are currently visible. "
                                        "   This can be further restricted by zooming into only a particular section "
                                        "of your map.   Choose which objects should be deleted from the options "
                                        "below..."),
                         this));
    rbRestrict = new QRadioButton(QStringLiteral("&Restrict to currently visible objects"), this);
    rbRestrict->setChecked(true);
    body->addWidget(rbRestrict);
    body->addWidget(Note(QStringLiteral("Choose this option if you have 'zoomed' into a particular part of your map, "
                                        "and only want to delete this section."),
                         this));
    lbPartial = new QListWidget(this);
    lbPartial->addItems(
        {QStringLiteral("Include partially displayed objects"), QStringLiteral("Exclude partially displayed objects")});
    lbPartial->setCurrentRow(0);
    lbPartial->setMaximumHeight(lbPartial->sizeHintForRow(0) * 2 + 2 * lbPartial->frameWidth() + 4);
    body->addWidget(lbPartial);
    rbAll = new QRadioButton(QStringLiteral("&Delete all objects on visible layers"), this);
    body->addWidget(rbAll);
    body->addWidget(Note(QStringLiteral("This option will delete all objects on currently selected visible layers, "
                                        "even if they are not within your current view."),
                         this));
    cbDeleteEmpty = new QCheckBox(QStringLiteral("Remove layers that become empty as a result of the delete."), this);
    body->addWidget(cbDeleteEmpty);
    auto *options = new QButtonGroup(this);
    options->addButton(rbRestrict);
    options->addButton(rbAll);
    connect(rbRestrict, &QRadioButton::toggled, lbPartial, &QWidget::setEnabled);

    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Delete Layer Objects"), QStringLiteral("Delete"), body, 0);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    btnOK->setDefault(false);
    btnCancel->setDefault(true);
    btnCancel->setFocus();
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
}

void TMapDeleteObjectsForm::OKClick()
{
    if (!rbRestrict->isChecked() && !rbAll->isChecked())
        throw Exception(QStringLiteral("Please select a restriction option."));
    accept();
}

namespace MapDeleteObjects {

bool ShowMapDeleteObjectsDlg(bool &Restrict, bool &ExcludePartial, bool &DeleteEmptyLayers)
{
    TMapDeleteObjectsForm form;
    if (form.exec() != QDialog::Accepted)
        return false;
    Restrict = form.rbRestrict->isChecked();
    ExcludePartial = form.lbPartial->currentRow() == 1;
    DeleteEmptyLayers = form.cbDeleteEmpty->isChecked();
    return true;
}

} // namespace MapDeleteObjects
