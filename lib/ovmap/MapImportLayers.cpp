/*
 * Asks for an import file and the name of the new layer group that will take its layers, and
 * returns both without importing anything. PickClick fills the fields, OKClick checks them and
 * closes the dialog only if they pass, and ShowImportLayersDlg then copies them out. FDefaultStart
 * links the constructor and PickClick: it marks a group name as still the suggested one.
 */
#include "lib/ovmap/MapImportLayers.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapFileChoice.h"
#include "lib/ovmapbase/MapStore.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace MapImportLayers {
// Config key of the last accepted path. It is read when the dialog is built and written in
// OKClick, so a path that was picked and then cancelled is not remembered.
const QString LastFileSetting = QStringLiteral("MA_LastVDXFile");
}

TMapImportLayersForm::TMapImportLayersForm(QWidget *Parent)
    : QDialog(Parent), FDefaultStart(QStringLiteral("Import") + QStringLiteral(" - "))
{
    auto *body = new QVBoxLayout;
    auto *form = new QFormLayout;
    auto *row = new QHBoxLayout;
    edDir = new QLineEdit;
    btPick = new QPushButton(QStringLiteral("Pick..."));
    row->addWidget(edDir);
    row->addWidget(btPick);
    form->addRow(QStringLiteral("Path of Import File:"), row);
    edGroup = new QLineEdit;
    form->addRow(QStringLiteral("New Layer Group Name:"), edGroup);
    body->addLayout(form);
    auto *note = new QLabel(QStringLiteral("Layers must be imported into a new group.   Once you have verified the "
                                           "layer contents, you can merge layers together using the Layer "
                                           "Manager...(if required)"));
    note->setWordWrap(true);
    body->addWidget(note);
    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Import"), QStringLiteral("Import"), body, 0);
    btnOK = buttons.OK;
    btnCancel = buttons.Cancel;
    // Suggests "Import - " and today's date, passed through GetUniqueLayerGroupName because
    // OKClick refuses a name already in use.
    edGroup->setText(GetUniqueLayerGroupName(FDefaultStart + SysUtils::DateToStr(SysUtils::Date())));
    edDir->setText(ConfigFiler::GetConfigString(MapImportLayers::LastFileSetting, QString()));
    edDir->setFocus();
    connect(btPick, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { PickClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
}

void TMapImportLayersForm::PickClick()
{
    MapFileChoice::TFileChoice choice;
    choice.Kind = MapFileChoice::ckOpen;
    choice.Filter = QStringLiteral("Verdosk Export/Import Files (*.vdx)|*.vdx");
    choice.Start = edDir->text();
    if (!MapFileChoice::Choose(choice))
        return;
    edDir->setText(choice.Files.constFirst());
    // A name that still starts with "Import - " gives way to the file name, extension included:
    // picking North.vdx sets "North.vdx". A second pick then leaves it alone, as it no longer has
    // that start, and so does a name the user typed without it.
    if (edGroup->text().startsWith(FDefaultStart))
        edGroup->setText(QFileInfo(choice.Files.constFirst()).fileName());
}

// Each failed check throws before accept, so the dialog stays open with its fields intact. The
// path is stored only after all checks pass.
void TMapImportLayersForm::OKClick()
{
    // isFile is also false for a folder or an empty path.
    if (!QFileInfo(edDir->text()).isFile())
        throw Exception(QStringLiteral("Unable to find the specified file") + QStringLiteral("..."));
    // Trimming serves this test only; the name is looked up and returned as typed, outer spaces
    // included.
    if (edGroup->text().trimmed().isEmpty())
        throw Exception(QStringLiteral("No layer group name specified"));
    if (TMapManager::Instance()->FindLayerGroup(edGroup->text()))
        throw Exception(QStringLiteral("A layer group \"%1\" already exists").arg(edGroup->text()));
    ConfigFiler::SetConfigString(MapImportLayers::LastFileSetting, edDir->text());
    accept();
}

namespace MapImportLayers {

bool ShowImportLayersDlg(QString &GroupName, QString &FileName)
{
    TMapImportLayersForm form;
    if (form.exec() != QDialog::Accepted)
        return false;
    // Both outputs are written only on OK, so a cancelled dialog leaves the caller's values as
    // they were.
    GroupName = form.edGroup->text();
    FileName = form.edDir->text();
    return true;
}

} // namespace MapImportLayers
