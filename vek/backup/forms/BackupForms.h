#pragma once
// The "Backup Data" dialog (datasets, destination, options) and the progress window that runs one backup on its
// first show and closes itself once the run has ended.

#include "vek/backup/Backup.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTimer;

class Tpt_BackupDataForm : public QDialog {
    Q_OBJECT
  public:
    explicit Tpt_BackupDataForm(QWidget *Parent = nullptr);
    ~Tpt_BackupDataForm() override;

    // Fills the lists and the defaults, as the dialog opens.
    void Prepare();
    void SelectDefaultDatasets();
    void SetDefaultFileName();
    void UpdateBackupButton();
    bool ValidateFileName(bool FromDriveCombo);
    void btOKClick();
    void btnSelectAllClick(int Tag);
    void edFNameExit();
    // The items chosen, in list order.
    QList<pt_Globals::TClientObj> SelectedDatasets() const;

    QListWidget *Datasets = nullptr;
    QComboBox *cbDrives = nullptr;
    QLineEdit *edFName = nullptr;
    QLabel *lblSel = nullptr;
    QLabel *lblDrive = nullptr;
    QLabel *lblFName = nullptr;
    QCheckBox *cbDeleteOld = nullptr;
    QCheckBox *cbVerify = nullptr;
    QCheckBox *cbEmail = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btnDefault = nullptr;

    QString OperationWord = QStringLiteral("Backup");
    bool BackupSucceeded = false;
    bool Spanned = false;
    int ResultCode = 1;

  private:
    void SetDriveCombo(const QString &Root);
    QList<pt_Globals::TClientObj> FItems;
    bool FChanging = false;
};

class Tpt_BackupProgressForm : public QDialog {
    Q_OBJECT
  public:
    explicit Tpt_BackupProgressForm(QWidget *Parent = nullptr);
    ~Tpt_BackupProgressForm() override;

    void btAbortClick();

    Backup::TBackupRun Run;
    bool Activated = false;
    QProgressBar *pg = nullptr;
    QLabel *pglbl = nullptr;
    QLabel *Destination = nullptr;
    QPushButton *btAbort = nullptr;
    QTimer *Timer = nullptr;

  protected:
    void showEvent(QShowEvent *Event) override;
    void reject() override;

  private:
    void FormActivate();
};

namespace BackupForms {

// Connects the "ShowBackup" screen and the prompts' beep.
void Register();
// The "Backup Data" dialog, modally.
void ShowBackupDialog();
// One run in the progress window; true when it closed with OK and the result code is 0.
bool RunBackup(const QList<pt_Globals::TClientObj> &Datasets, const QString &ZipFile, bool DeleteOld, bool Verify,
               const QString &OperationName, bool &Spanned, int &ResultCode);

} // namespace BackupForms
