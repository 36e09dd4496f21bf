#include "lib/kestrabase/forms/KestrabaseDataMaintenance.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabasePackage.h"
#include "lib/kestrabase/forms/KestrabaseGlobal.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/AppHooks.h"
#include "lib/ovglob/GlobalTools.h"
#include "platform/rtl/SysUtils.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QVBoxLayout>

using namespace KestrabaseGlobal;
using namespace KestrabaseImport;

namespace {

QPointer<TDataMaint> &Open()
{
    static QPointer<TDataMaint> open;
    return open;
}

QString WithDelimiter(const QString &Folder)
{
    return Folder.isEmpty() || Folder.endsWith(u'/') ? Folder : Folder + u'/';
}

QString ConfigText(int Location, const QString &Domain, const QString &Default)
{
    try {
        return ConfigFiler::GetConfigString(Location, Domain, Default);
    } catch (const std::exception &) {
        return Default;
    }
}

bool ConfigBool(int Location, const QString &Domain, bool Default)
{
    try {
        return ConfigFiler::GetConfigBoolean(Location, Domain, Default);
    } catch (const std::exception &) {
        return Default;
    }
}

} // namespace

TDataMaint::TDataMaint(QWidget *Parent) : QDialog(Parent)
{
    setObjectName(QStringLiteral("DataMaint"));
    setWindowTitle(QStringLiteral("Data Maintenance"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(8);
    setFont(f);
    auto *outer = new QHBoxLayout(this);
    pnlBack = new QWidget(this);
    pnlBack->setObjectName(QStringLiteral("pnlBack"));
    auto *back = new QVBoxLayout(pnlBack);
    back->setContentsMargins(0, 0, 0, 0);
    pnlTitle = new QLabel(QStringLiteral("KRN Master Chemicals"), pnlBack);
    pnlTitle->setObjectName(QStringLiteral("pnlTitle"));
    pnlTitle->setFrameShape(QFrame::StyledPanel);
    pnlTitle->setMargin(6);
    QFont title = pnlTitle->font();
    title.setBold(true);
    title.setPointSize(11);
    pnlTitle->setFont(title);
    back->addWidget(pnlTitle);

    nb = new QStackedWidget(pnlBack);
    nb->setObjectName(QStringLiteral("nb"));
    auto *importPage = new QWidget(nb);
    importPage->setObjectName(QStringLiteral("ImportDB"));
    auto *importBox = new QVBoxLayout(importPage);
    auto *strip = new QHBoxLayout;
    lblSelectFolder = new QLabel(importPage);
    lblSelectFolder->setObjectName(QStringLiteral("lblSelectFolder"));
    rbImportDBase = new QRadioButton(QStringLiteral("DBase"), importPage);
    rbImportDBase->setObjectName(QStringLiteral("rbImportDBase"));
    rbImportDBase->setChecked(true);
    rbImportAccess = new QRadioButton(QStringLiteral("MS Access"), importPage);
    rbImportAccess->setObjectName(QStringLiteral("rbImportAccess"));
    rbImportDBase->setVisible(false);
    rbImportAccess->setVisible(false);
    strip->addWidget(lblSelectFolder);
    strip->addSpacing(5);
    strip->addWidget(rbImportDBase);
    strip->addSpacing(3);
    strip->addWidget(rbImportAccess);
    strip->addStretch(1);
    importBox->addLayout(strip);
    auto *folderRow = new QHBoxLayout;
    stDirectory = new QLabel(importPage);
    stDirectory->setObjectName(QStringLiteral("stDirectory"));
    stDirectory->setFrameShape(QFrame::Panel);
    stDirectory->setFrameShadow(QFrame::Sunken);
    stDirectory->setMinimumWidth(340);
    btnSelFolder = new QPushButton(QStringLiteral("..."), importPage);
    btnSelFolder->setObjectName(QStringLiteral("btnSelFolder"));
    btnSelFolder->setAutoDefault(false);
    folderRow->addWidget(stDirectory, 1);
    folderRow->addWidget(btnSelFolder);
    importBox->addLayout(folderRow);
    nbImportDB = new QStackedWidget(importPage);
    nbImportDB->setObjectName(QStringLiteral("nbImportDB"));
    auto *meradoPage = new QWidget(nbImportDB);
    auto *meradoBox = new QVBoxLayout(meradoPage);
    meradoBox->addWidget(new QLabel(QStringLiteral("Company Code Name :"), meradoPage));
    edCompanyName = new QLineEdit(meradoPage);
    edCompanyName->setObjectName(QStringLiteral("edCompanyName"));
    edCompanyName->setMaxLength(50);
    meradoBox->addWidget(edCompanyName);
    meradoBox->addWidget(new QLabel(QStringLiteral("Message :"), meradoPage));
    Notes = new QPlainTextEdit(meradoPage);
    Notes->setObjectName(QStringLiteral("Notes"));
    meradoBox->addWidget(Notes, 1);
    nbImportDB->addWidget(meradoPage);
    importBox->addWidget(nbImportDB, 1);
    nb->addWidget(importPage);
    for (const char *name : {"TableMaint", "KRNMasterLists", "KRNCreateUpdateFile"}) {
        auto *page = new QWidget(nb);
        page->setObjectName(QLatin1String(name));
        nb->addWidget(page);
    }
    BuildUpdatePage(nb->widget(3));
    back->addWidget(nb, 1);

    auto *status = new QWidget(pnlBack);
    status->setObjectName(QStringLiteral("pnlStatus"));
    auto *statusRow = new QHBoxLayout(status);
    lblProgTable = new QLabel(QStringLiteral("Table Progress :"), status);
    lblProgTable->setObjectName(QStringLiteral("lblProgTable"));
    pgTable = new QProgressBar(status);
    pgTable->setObjectName(QStringLiteral("pgTable"));
    lblProg = new QLabel(QStringLiteral("Overall Progress :"), status);
    lblProg->setObjectName(QStringLiteral("lblProg"));
    pg = new QProgressBar(status);
    pg->setObjectName(QStringLiteral("pg"));
    for (QProgressBar *bar : {pgTable, pg}) {
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(false);
    }
    statusRow->addWidget(lblProgTable);
    statusRow->addWidget(pgTable, 1);
    statusRow->addWidget(lblProg);
    statusRow->addWidget(pg, 1);
    back->addWidget(status);
    outer->addWidget(pnlBack, 1);

    auto *buttons = new QVBoxLayout;
    btnOk = new QPushButton(QStringLiteral("&OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    outer->addLayout(buttons);
    btnOk->installEventFilter(this);
    // The colour scheme, applied again through the back panel on every resize.
    FStyler = new TovGlobalForm(this);
    FStyler->Loaded();

    connect(btnOk, &QPushButton::clicked, this, [this] {
        AppHooks::Guarded([this] { btnOkClick(); });
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelFolder, &QPushButton::clicked, this, [this] { AppHooks::Guarded([this] { btnSelFolderClick(); }); });
    for (QRadioButton *rb : {rbImportDBase, rbImportAccess})
        connect(rb, &QRadioButton::toggled, this, [this](bool On) {
            if (On)
                AppHooks::Guarded([this] { rbImportDBaseClick(); });
        });
}

bool TDataMaint::eventFilter(QObject *Watched, QEvent *Event)
{
    // Shift held as the mouse goes down on OK shows the table pairs while importing.
    if (Watched == btnOk && Event->type() == QEvent::MouseButtonPress)
        ShowTableNames = (static_cast<QMouseEvent *>(Event)->modifiers() & Qt::ShiftModifier) != 0;
    return QDialog::eventFilter(Watched, Event);
}

void TDataMaint::resizeEvent(QResizeEvent *Event)
{
    QDialog::resizeEvent(Event);
    if (FStyler && !QCoreApplication::closingDown())
        FStyler->UpdateViaControl(pnlBack);
}

void TDataMaint::FolderLabel()
{
    lblSelectFolder->setText(
        QStringLiteral("Select folder containing %1 (%2) data files").arg(ProviderName, FileExtension) +
        QStringLiteral(" :"));
}

void TDataMaint::PrepareImport(TImportDatabaseType Type)
{
    Mode = dmImport;
    ImportType = Type;
    SourceFolder = QStringLiteral("/");
    setWindowTitle(QStringLiteral("Data Import"));
    nb->setCurrentIndex(0);
    nbImportDB->setCurrentIndex(0);
    edCompanyName->setText(
        ConfigText(2, QStringLiteral("CompanyName"), QStringLiteral("<Enter your Company Name here>")).trimmed());
    btnOk->setText(QStringLiteral("&Import"));
    UpdtVersPathLocal = ConfigText(2, QStringLiteral("UpdtVersPathLocal"), QString());
    CopyMDBToSvrPath = ConfigText(2, QStringLiteral("CopyMDBToSvrPath"), QString());
    ConfigBool(2, QStringLiteral("UpdtVersion"), true);
    ConfigBool(2, QStringLiteral("CopyMDBToSvr"), true);
    FileExtension = QStringLiteral(".dbf");
    rbImportDBase->setVisible(false);
    rbImportAccess->setVisible(false);
    switch (Type) {
    case idtMeradoDBase:
    case idtMeradoAccess:
        ProviderName = QStringLiteral("Merado");
        SourceFolder = WithDelimiter(ConfigText(1, QStringLiteral("ImportMeradoPath"), QString()));
        rbImportDBase->setVisible(true);
        rbImportAccess->setVisible(true);
        if (Type == idtMeradoAccess)
            rbImportAccess->setChecked(true);
        else if (rbImportDBase->isChecked())
            rbImportDBaseClick();
        else
            rbImportDBase->setChecked(true);
        break;
    case idtInfoPestFoxPro: {
        nbImportDB->setVisible(false);
        ProviderName = QStringLiteral("InfoPest");
        SourceFolder = ConfigText(1, QStringLiteral("ImportInfoPestPath"), QString());
        if (SourceFolder.isEmpty()) {
            const QString cd = GetFirstCDDriveLetter();
            SourceFolder = cd.isEmpty() ? QString() : cd + QStringLiteral("Database");
        }
        SourceFolder = WithDelimiter(SourceFolder);
        break;
    }
    }
    pnlTitle->setText(QStringLiteral("%1 Data Import").arg(ProviderName));
    FolderLabel();
    CheckDirForFiles(false);
    SetDirectoryDisplay(stDirectory, SourceFolder);
    SetStatus();
}

void TDataMaint::rbImportDBaseClick()
{
    FileExtension = QStringLiteral(".dbf");
    if (rbImportDBase->isHidden() && rbImportAccess->isHidden())
        return;
    if (rbImportAccess->isChecked()) {
        ImportType = idtMeradoAccess;
        FileExtension = QStringLiteral(".mdb");
    } else {
        ImportType = idtMeradoDBase;
    }
    FolderLabel();
    CheckDirForFiles(false);
    SetDirectoryDisplay(stDirectory, SourceFolder);
    SetStatus();
}

void TDataMaint::SetStatus()
{
    btnOk->setEnabled(Mode != dmImport || (!SourceFolder.isEmpty() && CheckDirForFiles(false)));
}

void TDataMaint::ResetFormControls(bool Enabled)
{
    btnOk->setEnabled(Enabled);
    btnCancel->setEnabled(Enabled);
    nb->setEnabled(Enabled);
    lblProg->setText(QStringLiteral("Overall Progress") + QStringLiteral(" :"));
    pgTable->setValue(0);
    pg->setValue(0);
    repaint();
}

bool TDataMaint::GetFolderName(QString &Folder)
{
    QFileDialog dialog(this, QStringLiteral("Select Folder"), QFileInfo(Folder).isDir() ? Folder : QString());
    dialog.setObjectName(QStringLiteral("dlgBrowseForFolder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    Folder = WithDelimiter(dialog.selectedFiles().constFirst());
    return true;
}

void TDataMaint::btnSelFolderClick()
{
    QString folder = SourceFolder;
    if (GetFolderName(folder)) {
        SourceFolder = folder;
        CheckDirForFiles(true);
    }
    if (SourceFolder.size() < 3)
        SourceFolder.clear();
    SetDirectoryDisplay(stDirectory, SourceFolder);
    SetStatus();
}

void TDataMaint::SetDirectoryDisplay(QWidget *Control, const QString &Folder)
{
    if (auto *label = qobject_cast<QLabel *>(Control))
        label->setText(QLatin1Char(' ') +
                       MinimizeFileName(Folder, label->fontMetrics(), qMax(20, label->width() - 3)));
    else if (auto *edit = qobject_cast<QLineEdit *>(Control))
        edit->setText(Folder);
}

bool TDataMaint::CheckDirForFiles(bool ShowMessage)
{
    if (ImportType != idtMeradoDBase && ImportType != idtMeradoAccess && ImportType != idtInfoPestFoxPro)
        return false;
    const bool found = KestrabaseImport::CheckDirForFiles(ImportType, SourceFolder);
    if (!found && ShowMessage)
        ShowMessageRequest(windowTitle(), QStringLiteral("Please Note"),
                           QStringLiteral("No matching files were found in folder...\n\n\"") + SourceFolder +
                               QStringLiteral("\"\n\nPlease specify another folder."),
                           pminfo, pmCenter);
    return found;
}

QString TDataMaint::GetFirstCDDriveLetter()
{
    return KestrabaseImport::GetFirstCDDriveLetter();
}

bool TDataMaint::DoImportData_Merado()
{
    ResetFormControls(false);
    TImportFeedback feedback;
    feedback.TableProgress = [this](int P) {
        pgTable->setValue(P);
        pgTable->repaint();
    };
    feedback.OverallProgress = [this](int P) {
        pg->setValue(P);
        pg->repaint();
    };
    feedback.ProgressLabel = [this](const QString &Text) {
        lblProg->setText(Text);
        lblProg->repaint();
    };
    TMeradoImport run;
    run.Type = ImportType;
    run.SourceFolder = SourceFolder;
    run.ShowTableNames = ShowTableNames;
    run.Title = pnlTitle->text();
    bool ok = false;
    try {
        ok = KestrabaseImport::DoImportData_Merado(run, feedback);
    } catch (...) {
        ResetFormControls(true);
        throw;
    }
    ResetFormControls(true);
    return ok;
}

void TDataMaint::btnOkClick()
{
    if (Mode == dmCreateUpdateFile) {
        CreateKRNUpdateFilesAndCopy(cdccMerado);
        return;
    }
    if (Mode != dmImport)
        return;
    bool ok = false;
    if (ImportType == idtMeradoDBase || ImportType == idtMeradoAccess)
        ok = DoImportData_Merado();
    else
        ShowMessageRequest(QString(), QStringLiteral("Please Note"),
                           QStringLiteral("This function is not available on this system."), pminfo, pmCenter);
    if (ok)
        ShowMessageRequest(QString(), QStringLiteral("Please Note"),
                           pnlTitle->text() + QStringLiteral("\n\nProcess Complete"), pminfo, pmCenter);
}

void TDataMaint::BuildUpdatePage(QWidget *Page)
{
    auto *box = new QVBoxLayout(Page);
    const auto tagged = [](QWidget *W, int Tag) {
        W->setProperty("tag", Tag);
        return W;
    };
    const auto note = [&](const QString &Text, int Tag) {
        auto *label = new QLabel(Text, Page);
        label->setWordWrap(true);
        box->addWidget(tagged(label, Tag));
    };
    cbxImportDBUptVersion = new QCheckBox(QStringLiteral("Create database and Version update files?"), Page);
    cbxImportDBUptVersion->setObjectName(QStringLiteral("cbxImportDBUptVersion"));
    cbxImportDBUptVersion->setChecked(true);
    box->addWidget(cbxImportDBUptVersion);
    note(QStringLiteral("The version date of this company's data is set to today and written as the date entry of "
                        "\"Version.txt\"."),
         100);
    note(QStringLiteral("The database is exported to XML with only the tables listed in TableImportMap for this "
                        "company code and the shared system tables, then zipped."),
         100);
    note(QStringLiteral("Copy the files to the web folder by hand."), 100);
    box->addWidget(tagged(new QLabel(QStringLiteral("Local working Folder :"), Page), 100));
    auto *localRow = new QHBoxLayout;
    stFolderLocal = new QLabel(Page);
    stFolderLocal->setObjectName(QStringLiteral("stFolderLocal"));
    stFolderLocal->setFrameShape(QFrame::Panel);
    stFolderLocal->setFrameShadow(QFrame::Sunken);
    stFolderLocal->setMinimumWidth(340);
    btnSelFolderLocal = new QPushButton(QStringLiteral("..."), Page);
    btnSelFolderLocal->setObjectName(QStringLiteral("btnSelFolderLocal"));
    btnSelFolderLocal->setAutoDefault(false);
    btnSelFolderLocal->setFixedWidth(28);
    localRow->addWidget(tagged(stFolderLocal, 100), 1);
    localRow->addWidget(tagged(btnSelFolderLocal, 100));
    box->addLayout(localRow);
    box->addSpacing(8);
    cbxCopyMDBToServer = new QCheckBox(QStringLiteral("Copy Kestrabase.mdb to Server? (MSAccess only)"), Page);
    cbxCopyMDBToServer->setObjectName(QStringLiteral("cbxCopyMDBToServer"));
    cbxCopyMDBToServer->setChecked(true);
    box->addWidget(cbxCopyMDBToServer);
    box->addWidget(tagged(new QLabel(QStringLiteral("Server Folder :"), Page), 200));
    auto *serverRow = new QHBoxLayout;
    stServerFolder = new QLabel(Page);
    stServerFolder->setObjectName(QStringLiteral("stServerFolder"));
    stServerFolder->setFrameShape(QFrame::Panel);
    stServerFolder->setFrameShadow(QFrame::Sunken);
    stServerFolder->setMinimumWidth(340);
    btnSelSvrFolder = new QPushButton(QStringLiteral("..."), Page);
    btnSelSvrFolder->setObjectName(QStringLiteral("btnSelSvrFolder"));
    btnSelSvrFolder->setAutoDefault(false);
    btnSelSvrFolder->setFixedWidth(28);
    serverRow->addWidget(tagged(stServerFolder, 200), 1);
    serverRow->addWidget(tagged(btnSelSvrFolder, 200));
    box->addLayout(serverRow);
    lblMSAccessFileInfo = new QLabel(Page);
    lblMSAccessFileInfo->setObjectName(QStringLiteral("lblMSAccessFileInfo"));
    box->addWidget(tagged(lblMSAccessFileInfo, 200));
    box->addStretch(1);
    connect(cbxImportDBUptVersion, &QCheckBox::clicked, this,
            [this] { AppHooks::Guarded([this] { cbxImportDBUptVersionClick(); }); });
    connect(cbxCopyMDBToServer, &QCheckBox::clicked, this,
            [this] { AppHooks::Guarded([this] { cbxCopyMDBToServerClick(); }); });
    connect(btnSelFolderLocal, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnSelFolderLocalClick(); }); });
    connect(btnSelSvrFolder, &QPushButton::clicked, this,
            [this] { AppHooks::Guarded([this] { btnSelSvrFolderClick(); }); });
}

void TDataMaint::EnableTagged(int Tag, bool Enabled)
{
    for (QWidget *w : nb->widget(3)->findChildren<QWidget *>())
        if (w->property("tag").toInt() == Tag)
            w->setEnabled(Enabled);
}

void TDataMaint::PrepareCreateUpdateFile()
{
    Mode = dmCreateUpdateFile;
    ProviderName = Kestrabase_GetCompanyCodeNameForCompanyCode(cdccMerado);
    setWindowTitle(QStringLiteral("KRN Create Update File"));
    pnlTitle->setText(QStringLiteral("KRN Create Update File"));
    lblProgTable->setText(QStringLiteral("Progress :"));
    lblProgTable->setVisible(false);
    pgTable->setVisible(false);
    nb->setCurrentIndex(3);
    FolderLocal = KestrabaseDataMaintenance::DefaultLocalFolder();
    ServerFolder = KestrabaseDataMaintenance::DefaultServerFolder();
    SetDirectoryDisplay(stFolderLocal, FolderLocal);
    SetDirectoryDisplay(stServerFolder, ServerFolder);
    cbxImportDBUptVersion->setChecked(ConfigBool(2, QStringLiteral("UpdtVersion"), true));
    EnableTagged(100, cbxImportDBUptVersion->isChecked());
    cbxCopyMDBToServer->setEnabled(true);
    cbxCopyMDBToServer->setChecked(true);
    if (!ConfigBool(2, QStringLiteral("CopyMDBToSvr"), true)) {
        cbxCopyMDBToServer->setChecked(false);
        cbxCopyMDBToServerClick();
    }
    lblMSAccessFileInfo->setText(QStringLiteral("The file will be copied as \"%1\"")
                                     .arg(KestrabasePackage::ServerFileName(ProviderName)));
    btnOk->setText(QStringLiteral("&OK"));
    btnOk->setEnabled(true);
}

void TDataMaint::cbxImportDBUptVersionClick()
{
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("UpdtVersion"), cbxImportDBUptVersion->isChecked());
    EnableTagged(100, cbxImportDBUptVersion->isChecked());
}

void TDataMaint::cbxCopyMDBToServerClick()
{
    ConfigFiler::SetConfigBoolean(2, QStringLiteral("CopyMDBToSvr"), cbxCopyMDBToServer->isChecked());
    EnableTagged(200, cbxCopyMDBToServer->isChecked());
}

void TDataMaint::btnSelFolderLocalClick()
{
    if (GetFolderName(FolderLocal))
        SetDirectoryDisplay(stFolderLocal, FolderLocal);
}

void TDataMaint::btnSelSvrFolderClick()
{
    if (GetFolderName(ServerFolder))
        SetDirectoryDisplay(stServerFolder, ServerFolder);
}

qint64 TDataMaint::GetSizeOfFile(const QString &FileName)
{
    return QFileInfo(FileName).size();
}

void TDataMaint::DataMaintProgress(int, int Index, int Count)
{
    pg->setValue(Count > 0 ? int(qint64(Index) * 100 / Count) : 0);
    repaint();
}

void TDataMaint::CreateKRNUpdateFilesAndCopy(TKestrabaseCompanyCode Code)
{
    const QString provider = Kestrabase_GetCompanyCodeNameForCompanyCode(Code);
    if (!provider.isEmpty())
        lblMSAccessFileInfo->setText(
            QStringLiteral("The file will be copied as \"%1\"").arg(KestrabasePackage::ServerFileName(provider)));
    KestrabasePackage::TPackageRequest request;
    request.Provider = Code;
    request.CreateFiles = cbxImportDBUptVersion->isChecked();
    request.CopyToServer = cbxCopyMDBToServer->isChecked();
    request.LocalFolder = FolderLocal;
    request.ServerFolder = ServerFolder;
    KestrabasePackage::TPackageFeedback feedback;
    feedback.Label = [this](const QString &Text) {
        lblProg->setText(Text);
        lblProg->repaint();
    };
    feedback.Overall = [this](int Percent) { DataMaintProgress(Percent, Percent, 100); };
    PushCursorWait();
    try {
        KestrabasePackage::CreateKRNUpdateFilesAndCopy(request, feedback);
        PopCursorWait();
    } catch (const std::exception &) {
        ForceDefaultCursor();
        ShowMessageRequest(QApplication::applicationName(), QStringLiteral("Error"),
                           QStringLiteral("CreateKRNUpdateFilesAndCopy()\n\n") +
                               AppHooks::ExceptionMessage(std::current_exception()),
                           pmError, pmCenter);
    }
}

void TDataMaint::StoreSettings()
{
    if (Mode != dmImport || FStored)
        return;
    FStored = true;
    try {
        ConfigFiler::SetConfigString(1,
                                     ImportType == idtInfoPestFoxPro ? QStringLiteral("ImportInfoPestPath")
                                                                     : QStringLiteral("ImportMeradoPath"),
                                     SourceFolder);
        ConfigFiler::SetConfigString(2, QStringLiteral("UpdtVersPathLocal"), UpdtVersPathLocal);
        ConfigFiler::SetConfigString(2, QStringLiteral("CopyMDBToSvrPath"), CopyMDBToSvrPath);
        ConfigFiler::SetConfigString(2, QStringLiteral("CompanyName"), edCompanyName->text().trimmed());
    } catch (const std::exception &e) {
        ShowFailure(QStringLiteral("Please Note"), QStringLiteral("Data Maintenance"), QString::fromLocal8Bit(e.what()));
    }
}

void TDataMaint::closeEvent(QCloseEvent *Event)
{
    StoreSettings();
    QDialog::closeEvent(Event);
}

void TDataMaint::done(int Result)
{
    StoreSettings();
    QDialog::done(Result);
}

namespace KestrabaseDataMaintenance {

TDataMaint *gDataMaint()
{
    return Open().data();
}

QString DefaultLocalFolder()
{
    return WithDelimiter(QDir::tempPath()) + QStringLiteral("Kestrabase Update/");
}

QString DefaultServerFolder()
{
    return WithDelimiter(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)) +
           QStringLiteral("Kestrabase/");
}

void KRNCreateUpdateFile()
{
    auto form = std::make_unique<TDataMaint>(QApplication::activeWindow());
    Open() = form.get();
    form->PrepareCreateUpdateFile();
    form->exec();
}

void ImportDatabase(TImportDatabaseType ImportType)
{
    auto form = std::make_unique<TDataMaint>(QApplication::activeWindow());
    Open() = form.get();
    form->PrepareImport(ImportType);
    form->exec();
}

} // namespace KestrabaseDataMaintenance
