#include "lib/ovmap/ExportBMP.h"

#include "lib/ovglob/AppHooks.h"
#include "lib/ovmap/MapDialogFrame.h"
#include "lib/ovmap/MapFileChoice.h"
#include "lib/ovmapbase/MapImage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int HelpContext = 34703;

QString WithExtension(const QString &Path, int FilterIndex)
{
    if (Path.isEmpty() || !QFileInfo(Path).suffix().isEmpty())
        return Path;
    return Path + (FilterIndex == 2 ? QStringLiteral(".jpg") : QStringLiteral(".bmp"));
}

} // namespace

TfrmExportBMP::TfrmExportBMP(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("frmExportBMP"));
    auto *body = new QVBoxLayout;
    auto *grid = new QGridLayout;
    edDesc = new QLineEdit(this);
    edDesc->setObjectName(QStringLiteral("edDesc"));
    edFilePath = new QLineEdit(this);
    edFilePath->setObjectName(QStringLiteral("edFilePath"));
    Button1 = new QPushButton(QStringLiteral("&Browse..."), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    grid->addWidget(new QLabel(QStringLiteral("Description: "), this), 0, 0);
    grid->addWidget(edDesc, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("File Path:"), this), 1, 0);
    grid->addWidget(edFilePath, 1, 1);
    grid->addWidget(Button1, 1, 2);
    body->addLayout(grid);
    cbSaveVDXFile = new QCheckBox(QStringLiteral("Write image coordinates to a .vdm file as well"), this);
    cbSaveVDXFile->setObjectName(QStringLiteral("cbSaveVDXFile"));
    cbSaveVDXFile->setChecked(true);
    cbAvailableforVRT = new QCheckBox(QStringLiteral("I want to be able to use this in a VRT project"), this);
    cbAvailableforVRT->setObjectName(QStringLiteral("cbAvailableforVRT"));
    body->addWidget(cbSaveVDXFile);
    body->addWidget(cbAvailableforVRT);
    edDesc->setMinimumWidth(320);

    const MapDialogFrame::TButtons buttons =
        MapDialogFrame::Build(this, QStringLiteral("Export to Bitmap"), QStringLiteral("Save Image"), body, HelpContext);
    btnOk = buttons.OK;
    btnCancel = buttons.Cancel;
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setEnabled(false);
    connect(edDesc, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(edFilePath, &QLineEdit::textChanged, this, [this] { UpdateOk(); });
    connect(Button1, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { BrowseClick(); }); });
    connect(btnOk, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OkClick(); }); });
}

void TfrmExportBMP::UpdateOk()
{
    btnOk->setEnabled(!edDesc->text().isEmpty() && !edFilePath->text().isEmpty());
}

void TfrmExportBMP::BrowseClick()
{
    MapFileChoice::TFileChoice choice;
    choice.Kind = MapFileChoice::ckSave;
    choice.Title = QStringLiteral("Export Image...");
    choice.Filter = QStringLiteral("Windows Bitmap (*.bmp)|*.bmp|Jpeg Image (*.jpg)|*.jpg");
    choice.Start = edFilePath->text();
    if (!MapFileChoice::Choose(choice) || choice.Files.isEmpty())
        return;
    if (choice.FilterIndex > 0)
        FilterIndex = choice.FilterIndex;
    edFilePath->setText(WithExtension(choice.Files.first(), FilterIndex));
}

void TfrmExportBMP::OkClick()
{
    if (edDesc->text().isEmpty() || edFilePath->text().isEmpty())
        return;
    edDesc->setText(edDesc->text().trimmed());
    edFilePath->setText(WithExtension(edFilePath->text(), 1));
    const bool descriptionTaken = !edDesc->text().isEmpty() && TMapImage::IsDescriptionKnown(edDesc->text());
    const bool pathTaken = TMapImage::IsFileNameKnown(edFilePath->text());
    if (descriptionTaken || pathTaken) {
        const QString what = descriptionTaken && pathTaken ? QStringLiteral("the description and filepath ")
                             : descriptionTaken           ? QStringLiteral("the description ")
                                                          : QStringLiteral("the filepath ");
        AppHooks::ShowMessage(QStringLiteral("An Image with ") + what + QLatin1Char('\r') +
                              QStringLiteral("you sepecified already exists.") + QStringLiteral("\r\r") +
                              QStringLiteral("Re-enter ") + what + QLatin1Char('\r') + QStringLiteral("and try again."));
        return;
    }
    accept();
}

namespace ExportBMP {

bool ShowFormExportBMP(bool &SaveCoordinates, bool &ForVRT, QString &Description, QString &FilePath)
{
    TfrmExportBMP form;
    form.edFilePath->setText(FilePath);
    form.edDesc->setText(Description);
    if (form.exec() != QDialog::Accepted)
        return false;
    FilePath = WithExtension(form.edFilePath->text(), form.FilterIndex);
    Description = form.edDesc->text().trimmed().isEmpty() ? FilePath : form.edDesc->text();
    SaveCoordinates = !form.cbSaveVDXFile->isHidden() && form.cbSaveVDXFile->isChecked();
    ForVRT = !form.cbAvailableforVRT->isHidden() && form.cbAvailableforVRT->isChecked();
    return true;
}

} // namespace ExportBMP
