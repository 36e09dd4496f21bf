/*
 * Asks for a description and stores a checkpoint of one map. ShowMapNewCheckpointForm checks the
 * administrator right before the form is built, runs the form modally and hands CheckpointID on
 * after OK. OKClick sets that field before it calls accept(), so an exception on the way leaves
 * the dialog open and the caller's ID untouched.
 */
#include "lib/ovmap/MapNewCheckpoint.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmapbase/MapStore.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

TMapNewCheckpointForm::TMapNewCheckpointForm(int MapID, QWidget *Parent) : QDialog(Parent), FMapID(MapID)
{
    setObjectName(QStringLiteral("MapNewCheckpointForm"));
    // Read once, so that the time shown in edDate is the same time OKClick stores, however long
    // the user types.
    Time = TMapManager::Instance()->GetNow();
    auto *body = new QFormLayout;
    edDate = new QLineEdit(SysUtils::FormatDateTime(QStringLiteral("d/mmm/yyyy hh:nn:ss"), Time), this);
    edDate->setReadOnly(true);
    body->addRow(QStringLiteral("Date/Time:"), edDate);
    edDesc = new QLineEdit(this);
    edDesc->setObjectName(QStringLiteral("edDesc"));
    edDesc->setMinimumWidth(260);
    body->addRow(QStringLiteral("Description:"), edDesc);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("New Checkpoint"), QStringLiteral("New Checkpoint"), body, 0);
    btnOK = buttons.OK;
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = buttons.Cancel;
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    edDesc->setFocus();
}

void TMapNewCheckpointForm::OKClick()
{
    // Looked up by ID at the click, so no map pointer is held while the dialog is open.
    TMap *map = TMapManager::Instance()->FindMapID(FMapID);
    if (!map)
        throw EMapError(QStringLiteral("Map not found"));
    CheckpointID = map->CreateCheckpoint(edDesc->text(), Time);
    accept();
}

namespace MapNewCheckpoint {

bool ShowMapNewCheckpointForm(int MapID, int &CheckpointID)
{
    TMapManager::Instance()->EnsureUserIsAdmin();
    TMapNewCheckpointForm form(MapID);
    if (form.exec() != QDialog::Accepted)
        return false;
    CheckpointID = form.CheckpointID;
    return true;
}

} // namespace MapNewCheckpoint
