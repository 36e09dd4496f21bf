/*
 * Asks for a file name and a season and has LabTests::ExportTestData write the records of one kind
 * to that file. The constructor fills the season list for the kind. BrowseClick only puts a path
 * into the edit box, and OKClick reads both boxes, so a typed path serves as well as a chosen one.
 * The window closes after a successful export or on Cancel.
 */
#include "vek/labtests/forms/TestDataExportForm.h"

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "vek/base/VekMessage.h"
#include "vek/labtests/TestDataExport.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kFolderSetting = QStringLiteral("MA_LastTestExport");

} // namespace

TfrmCSVExport::TfrmCSVExport(int Kind, QWidget *Parent) : T_KeyForm(Parent), FKind(Kind)
{
    setObjectName(QStringLiteral("frmCSVExport"));
    setWindowTitle(QStringLiteral("CSV File Export"));
    auto *title = new QLabel(QStringLiteral("Export CSV Laboratory Test File"), this);
    title->setObjectName(QStringLiteral("pnlTitle"));
    edtFileName = new QLineEdit(this);
    edtFileName->setObjectName(QStringLiteral("edtFileName"));
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    cbxYear = new QComboBox(this);
    cbxYear->setObjectName(QStringLiteral("cbxYear"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Please specify the filename to Export to:"), this), 0, 0, 1, 2);
    grid->addWidget(edtFileName, 1, 0);
    grid->addWidget(btnBrowse, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Export Test Data for Year:"), this), 2, 0, 1, 2);
    grid->addWidget(cbxYear, 3, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(title);
    outer->addLayout(grid);
    outer->addStretch();
    outer->addLayout(buttons);
    resize(460, 220);
    // A kind without records may leave this list empty; OKClick then finds no season and does
    // nothing.
    cbxYear->addItems(LabTests::ExportSeasons(Kind));
    if (cbxYear->count() > 0)
        cbxYear->setCurrentIndex(0);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { BrowseClick(); }); });
    connect(btnOK, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { OKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmCSVExport::BrowseClick()
{
    const QFileInfo typed(edtFileName->text().trimmed());
    const QString remembered = ConfigFiler::GetConfigString(2, kFolderSetting, QDir::currentPath());
    // A bare name such as "tests.csv" holds no slash, so the dialog opens in the remembered
    // folder. With "C:/data/tests.csv" it opens in C:/data.
    const QString folder =
        edtFileName->text().trimmed().isEmpty() || !edtFileName->text().contains(QLatin1Char('/')) ? remembered
                                                                                                   : typed.absolutePath();
    QFileDialog dialog(this, windowTitle(), folder);
    dialog.setObjectName(QStringLiteral("SaveFile"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("CSV Files (*.csv)")});
    // The typed name is carried into the dialog, so browsing for a folder does not lose it.
    if (!typed.fileName().isEmpty())
        dialog.selectFile(typed.fileName());
    if (KeyForms::ShowModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QFileInfo chosen(dialog.selectedFiles().first());
    // The last extension is replaced by .csv: "soil.txt" becomes "soil.csv", and "soil" becomes
    // "soil.csv" too.
    edtFileName->setText(chosen.absolutePath() + QLatin1Char('/') + chosen.completeBaseName() + QStringLiteral(".csv"));
    // The folder is remembered as soon as it is chosen, so it is kept even when the export is
    // cancelled or fails afterwards.
    ConfigFiler::SetConfigString(2, kFolderSetting, chosen.absolutePath());
}

// The kind was fixed in the constructor; the season and the file name are read from the boxes at
// this moment, with outer blanks removed.
void TfrmCSVExport::OKClick()
{
    const QString year = cbxYear->currentText().trimmed(), file = edtFileName->text().trimmed();
    if (year.isEmpty() || file.isEmpty())
        return;
    try {
        LabTests::ExportTestData(FKind, year, file);
    } catch (const std::exception &e) {
        // The window stays for another try; an earlier file is as it was.
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), QString::fromUtf8(e.what()),
                                   VekMessage::mkError, VekMessage::taCenter);
        return;
    }
    // Reached only when the export has returned without an exception.
    accept();
}

namespace TestRecordForms {

void ShowTestDataExport(int Kind)
{
    TfrmCSVExport form(Kind);
    KeyForms::ShowModal(&form);
}

} // namespace TestRecordForms
