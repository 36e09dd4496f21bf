/*
 * Lists the loaded maps by description and returns the one picked, or null on Cancel. The rows
 * follow the order of the manager's maps, so a row number serves as the index into them; sorting
 * the list would break that link.
 */
#include "lib/ovmap/MapPickDialog.h"

#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapStore.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TMapPickDialogForm::TMapPickDialogForm(QWidget *Parent) : QDialog(Parent)
{
    auto *body = new QVBoxLayout;
    MapList = new QListWidget(this);
    MapList->setObjectName(QStringLiteral("MapList"));
    for (TMap *map : TMapManager::Instance()->Maps())
        MapList->addItem(map->Description);
    // Selects the first map, so OK at once returns it.
    MapList->setCurrentRow(0);
    body->addWidget(MapList);
    btnOK = MapDialogFrame::Build(this, QStringLiteral("Map Selection Dialog"), QStringLiteral("Map Selection Dialog"),
                                  body, 0)
                .OK;
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
}

namespace MapPickDialog {

TMap *ShowMapPickDialog()
{
    const TMaps &maps = TMapManager::Instance()->Maps();
    // Checked before the dialog is built, so an empty list is never shown.
    if (maps.Count() == 0)
        throw EMapError(QStringLiteral("No maps loaded!"));
    TMapPickDialogForm form;
    if (form.exec() != QDialog::Accepted)
        return nullptr;
    const int row = form.MapList->currentRow();
    return row >= 0 && row < maps.Count() ? maps.GetMap(row) : nullptr;
}

} // namespace MapPickDialog
