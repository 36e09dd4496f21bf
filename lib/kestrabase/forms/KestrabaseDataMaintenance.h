#pragma once
// The chemical database's maintenance dialog "Data Maintenance": one form for the maintenance tools, in the mode
// its entry routine sets. The import mode picks the provider's source folder (and, for Merado, dBase files or a
// chemical database file), runs the provider's import with the two progress bars and says "Process Complete";
// closing it keeps the folder and the update page's settings.

#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/KestrabaseInfoPest.h"
#include "lib/kestrabase/KestrabaseTypes.h"

#include <QDialog>

#include <functional>

#include <memory>

class QCheckBox;
class QComboBox;
class TDBGrid;
class TDataSource;
class TovQuery;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

enum TDataMaintMode { dmImport, dmTableMaintenance, dmMasterProducts, dmMasterActives, dmUnresolvedActives,
                      dmCreateUpdateFile };

class TDataMaint : public QDialog {
    Q_OBJECT
public:
    explicit TDataMaint(QWidget *Parent = nullptr);
    ~TDataMaint() override;

    TDataMaintMode Mode = dmImport;
    KestrabaseImport::TImportDatabaseType ImportType = KestrabaseImport::idtMeradoDBase;
    QString ProviderName;
    QString FileExtension = QStringLiteral(".dbf");
    QString SourceFolder;
    bool ShowTableNames = false;
    bool SuppressRecordCount = false;
    // The update page's two folders, kept as read.
    QString UpdtVersPathLocal, CopyMDBToSvrPath;

    void PrepareImport(KestrabaseImport::TImportDatabaseType Type);
    void SetStatus();
    void ResetFormControls(bool Enabled);
    bool GetFolderName(QString &Folder);
    void SetDirectoryDisplay(QWidget *Control, const QString &Folder);
    bool CheckDirForFiles(bool ShowMessage);
    static QString GetFirstCDDriveLetter();
    bool DoImportData_Merado();
    bool DoImportData_InfoPest();
    void btnOkClick();
    void btnSelFolderClick();
    void rbImportDBaseClick();

    // The list pages: any table, the master products, the master actives, the unresolved actives.
    void PrepareList(TDataMaintMode ListMode);
    void ResetSQL(const QString &TableName);
    void EmptyTable(const QString &TableName);
    void cbTMTablesChange();
    void btnEmptyTableClick();
    void btnEmptyMasterListClick();
    void btnRebuildClick();
    void btnExportMasterDataFileClick();
    void btnImportMasterListFileClick();
    void qryAfterPost();
    bool KRN_RebuildMasterProductList();
    bool KRN_RebuildMasterActivesList();
    bool KRN_ExportMasterDataFile();
    bool KRN_ImportMasterDataFile();
    // The mode's list table ("Actives", "KRNUnresolvedActives"); empty in the other modes.
    QString ListTable() const;
    std::unique_ptr<TovQuery> qry;
    std::unique_ptr<TDataSource> dsQry;
    QComboBox *cbTMTables = nullptr, *cbNumeratorUnits = nullptr, *cbDenominatorUnits = nullptr;
    QPushButton *btnEmptyTable = nullptr, *btnImportMasterListFile = nullptr, *btnRebuild = nullptr,
                *btnExportMasterDataFile = nullptr, *btnEmptyMasterList = nullptr;
    QWidget *dbnTM = nullptr, *dbnMasterLists = nullptr;
    TDBGrid *grdTM = nullptr, *grdKRNMasterLists = nullptr;

    // The update package page.
    void PrepareCreateUpdateFile();
    void CreateKRNUpdateFilesAndCopy(TKestrabaseCompanyCode Code);
    void DataMaintProgress(int Percent, int Index, int Count);
    void cbxImportDBUptVersionClick();
    void cbxCopyMDBToServerClick();
    void btnSelFolderLocalClick();
    void btnSelSvrFolderClick();
    static qint64 GetSizeOfFile(const QString &FileName);
    // The folders held in full for the two static texts.
    QString FolderLocal, ServerFolder;
    QCheckBox *cbxImportDBUptVersion = nullptr, *cbxCopyMDBToServer = nullptr;
    QLabel *stFolderLocal = nullptr, *stServerFolder = nullptr, *lblMSAccessFileInfo = nullptr;
    QPushButton *btnSelFolderLocal = nullptr, *btnSelSvrFolder = nullptr;

    QLabel *pnlTitle = nullptr, *lblSelectFolder = nullptr, *stDirectory = nullptr, *lblProgTable = nullptr,
           *lblProg = nullptr;
    QPushButton *btnOk = nullptr, *btnCancel = nullptr, *btnSelFolder = nullptr;
    QRadioButton *rbImportDBase = nullptr, *rbImportAccess = nullptr;
    QStackedWidget *nb = nullptr, *nbImportDB = nullptr;
    QLineEdit *edCompanyName = nullptr;
    QPlainTextEdit *Notes = nullptr;
    QProgressBar *pgTable = nullptr, *pg = nullptr;
    QWidget *pnlBack = nullptr;

protected:
    void closeEvent(QCloseEvent *Event) override;
    void done(int Result) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;
    void resizeEvent(QResizeEvent *Event) override;

private:
    // Runs a provider's import with the form's bars and labels, the controls disabled meanwhile.
    bool RunProviderImport(const std::function<bool(const KestrabaseImport::TImportFeedback &)> &Import);
    void BuildUpdatePage(QWidget *Page);
    void BuildListPages();
    QWidget *Navigator(QWidget *Parent, const QString &Name);
    void RunListWork(const std::function<bool()> &Work, bool AlwaysSuccess);
    void ShowUnitsOfRow();
    TDBGrid *Grid() const;
    void EnableTagged(int Tag, bool Enabled);
    void FolderLabel();
    void StoreSettings();
    bool FStored = false;
    class TovGlobalForm *FStyler = nullptr;
};

namespace KestrabaseDataMaintenance {

// Opens the maintenance dialog in its import mode for the provider and source kind; modal.
void ImportDatabase(KestrabaseImport::TImportDatabaseType ImportType);
// The open dialog (tests, scripted runs); nullptr otherwise.
TDataMaint *gDataMaint();
// The update package page, modal; OK writes the package for the Merado provider.
void KRNCreateUpdateFile();
// The list modes, modal.
void TableMaintenance();
void KRNMasterProductList();
void KRNCreateMasterActivesList();
void KRNMasterUnResolvedActivesList();
// The defaults of the page's two folders: the user's temporary folder's "Kestrabase Update/" and the documents
// folder's "Kestrabase/".
QString DefaultLocalFolder();
QString DefaultServerFolder();

} // namespace KestrabaseDataMaintenance
