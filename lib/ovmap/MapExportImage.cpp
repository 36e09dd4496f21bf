/*
 * Runs a modal dialog that lists stored images, previews the one clicked and writes it to a file.
 * A click loads the image into the single TMapImage the form owns, and both preview and export
 * work from that object, so a click has to come before an export. The target file comes from an
 * installed chooser function if there is one, otherwise from a file dialog.
 */
#include "lib/ovmap/MapExportImage.h"

#include "lib/ovmap/MapStoreFill.h"
#include "lib/ovmapbase/MapImage.h"
#include "lib/ovutil/AppRequests.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Returned by reference so that SetFileChooser can replace the stored function. It starts empty,
// which makes ExportClick open the file dialog.
std::function<bool(QString &, bool &)> &FileChooser()
{
    static std::function<bool(QString &, bool &)> chooser;
    return chooser;
}

} // namespace

TMapExportImageForm::TMapExportImageForm(QWidget *Parent) : QDialog(Parent), FImage(std::make_unique<TMapImage>())
{
    setObjectName(QStringLiteral("MapExportImageForm"));
    setWindowTitle(QStringLiteral("Export Image"));
    auto *title = new QLabel(QStringLiteral("Export Image"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lvImages = new QTreeWidget(this);
    lvImages->setHeaderLabels({QStringLiteral("Description"), QStringLiteral("Path"), QStringLiteral("Coords"),
                               QStringLiteral("West"), QStringLiteral("North"), QStringLiteral("East"),
                               QStringLiteral("South")});
    lvImages->setRootIsDecorated(false);
    lvImages->setObjectName(QStringLiteral("lvImages"));
    Preview = new QLabel(this);
    Preview->setMinimumSize(200, 150);
    Preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Preview->setAutoFillBackground(true);
    QPalette p = Preview->palette();
    p.setColor(QPalette::Window, Qt::white);
    Preview->setPalette(p);
    cbPrecision = new QCheckBox(QStringLiteral("Precision Images Only"), this);
    btnExport = new QPushButton(QStringLiteral("Export"), this);
    // Stays disabled until ImageClick has given FImage an image to export.
    btnExport->setEnabled(false);
    btnClose = new QPushButton(QStringLiteral("Close"), this);
    cbPrecision->setObjectName(QStringLiteral("cbPrecision"));
    btnExport->setObjectName(QStringLiteral("btnExport"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    auto *middle = new QHBoxLayout;
    middle->addWidget(lvImages, 1);
    middle->addWidget(Preview, 1);
    layout->addLayout(middle, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(cbPrecision);
    bottom->addStretch();
    bottom->addWidget(btnExport);
    bottom->addWidget(btnClose);
    layout->addLayout(bottom);
    // Qt does not support exceptions leaving a slot, so each action is wrapped and a failure goes
    // to the application's handler.
    const auto guarded = [](auto Action) {
        return [Action] {
            try {
                Action();
            } catch (...) {
                AppHooks::HandleException(std::current_exception());
            }
        };
    };
    connect(lvImages, &QTreeWidget::itemClicked, this, guarded([this] { ImageClick(); }));
    connect(btnExport, &QPushButton::clicked, this, guarded([this] { ExportClick(); }));
    connect(cbPrecision, &QCheckBox::toggled, this, guarded([this] { FillList(); }));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    // Needs the list and the check box to exist already, since FillList reads both.
    FillList();
    setWindowState(Qt::WindowMaximized);
}

TMapExportImageForm::~TMapExportImageForm() = default;

void TMapExportImageForm::FillList()
{
    MapStore::FillImages(lvImages, -1, cbPrecision->isChecked(), -1, -1, -1);
}

void TMapExportImageForm::ImageClick()
{
    const QTreeWidgetItem *item = lvImages->currentItem();
    if (!item)
        return;
    // Each row carries its image ID in column 0. Export is enabled only after the ID is set, so an
    // exception here leaves the button as it was.
    FImage->SetImageID(item->data(0, MapStoreFill::ObjectRole).toInt());
    btnExport->setEnabled(true);
    // The image is drawn unscaled from the top left corner. In a 400 by 300 preview, an 800 by 600
    // image shows its top left quarter, and a smaller one is surrounded by white.
    QPixmap picture(Preview->size());
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, FImage->GetBitmap());
    // Painting has to end before the pixmap is handed to the label.
    painter.end();
    Preview->setPixmap(picture);
}

void TMapExportImageForm::ExportClick()
{
    QString file;
    bool jpeg = false;
    // The chooser fills in the file name and the JPEG choice; false cancels the export.
    if (FileChooser()) {
        if (!FileChooser()(file, jpeg))
            return;
    } else {
        QFileDialog dialog(this, QStringLiteral("Export Image..."));
        dialog.setObjectName(QStringLiteral("ExportImageFileDialog"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters({QStringLiteral("Windows Bitmap (*.bmp)"), QStringLiteral("Jpeg Image (*.jpg)")});
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return;
        file = dialog.selectedFiles().first();
        jpeg = dialog.selectedNameFilter().startsWith(QStringLiteral("Jpeg"));
    }
    // The chosen format only supplies a missing extension: "plan" with the JPEG filter becomes
    // "plan.jpg", while "plan.bmp" stays as typed.
    if (QFileInfo(file).suffix().isEmpty())
        file += jpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    if (FImage->ExportToFile(file)) {
        // The second name shown keeps everything before the last dot, so "plan.v2.jpg" is reported
        // together with "plan.v2.vdm" in the same folder.
        const QFileInfo info(file);
        AppHooks::ShowMessage(QStringLiteral("Exported to ") + file + QStringLiteral(" and ") +
                              info.dir().filePath(info.completeBaseName() + QStringLiteral(".vdm")));
    }
}

namespace MapExportImage {

// Passing an empty function brings the file dialog back.
void SetFileChooser(std::function<bool(QString &, bool &)> Chooser)
{
    FileChooser() = std::move(Chooser);
}

bool ShowExportImageDlg()
{
    TMapExportImageForm form;
    return form.exec() == QDialog::Accepted;
}

} // namespace MapExportImage
