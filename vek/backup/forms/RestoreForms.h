#pragma once
// The restore screens: the selection of a backup archive and its datasets, the target dialog that places one
// dataset, and the progress window that runs the restore on its first show and closes itself once it has ended.

#include "vek/backup/Restore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTimer;

class Tpt_RestoreDataForm : public QDialog {
    Q_OBJECT
  public:
    Tpt_RestoreDataForm(quint8 Mode, const QString &Caption, int HelpContext, QWidget *Parent = nullptr);

    // Reads the named archive's catalogue into the list; whether the file is acceptable.
    bool ReadBackupFile();
    void UpdateControls();
    void btOKClick();
    // The data option boxes' rule: all four or none ticked is all data.
    void SubsetClick();
    bool RestoreAllData() const;

    QLineEdit *edFName = nullptr;
    QPushButton *btnSelectFile = nullptr;
    QListWidget *Datasets = nullptr;
    QPushButton *btnSelectAll = nullptr, *btnSelectNone = nullptr;
    QLabel *lblOptions = nullptr;
    QRadioButton *rbAll = nullptr, *rbCustom = nullptr;
    QCheckBox *rbPdkCrop = nullptr, *rbLiveStock = nullptr, *rbRainfall = nullptr, *rbGPD = nullptr;
    QCheckBox *cbxAutoReplaceCreate = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr, *btHelp = nullptr;

    bool Acceptable = false;
    bool Restored = false;
    quint8 Mode = 0;

  protected:
    void done(int Result) override;

  private:
    QString FLastDataType;
    QString Word(const char *Backup) const;
};

class TRestoreDatasetOptions : public QDialog {
    Q_OBJECT
  public:
    // Kind 5 places maps, 4 a crop QA import, anything else a client dataset.
    TRestoreDatasetOptions(const QString &Name, int Kind, QWidget *Parent = nullptr);
    void OKClick();
    void ClientChanged();

    QLabel *lblName = nullptr, *lblNote = nullptr;
    QRadioButton *rbMain = nullptr, *rbClient = nullptr;
    QComboBox *cbClients = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;
    QString TargetFile, TargetName;

  private:
    bool FMaps = false;
};

class Tpt_RestoreProgressForm : public QDialog {
    Q_OBJECT
  public:
    explicit Tpt_RestoreProgressForm(QWidget *Parent = nullptr);
    void btAbortClick();

    Restore::TRestoreRun Run;
    bool Activated = false;
    bool Success = false;
    QLabel *lblActivity = nullptr, *lblDataset = nullptr;
    QProgressBar *pg = nullptr;
    QPushButton *btAbort = nullptr;
    QTimer *Timer = nullptr;

  protected:
    void showEvent(QShowEvent *Event) override;
    void reject() override;

  private:
    void FormActivate();
};

namespace RestoreForms {

// Connects "ShowRestore" {help context, caption} and the target dialog.
void Register();
// The selection screen, modally; true when it closed with "Restore" and the restore succeeded.
bool RestoreDataFromBackup(int HelpContext, quint8 Mode, const QString &Caption);
// One run in the progress window.
bool RunRestore(Restore::TRestoreRun &Run);

} // namespace RestoreForms
