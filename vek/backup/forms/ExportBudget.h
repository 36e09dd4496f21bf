#pragma once
// The "Export Data..." window for a budget (mode 1): the current budget's rows of the client database's
// ExportAgrimaster query between two dates, written as the accounting package's import file. The query belongs to
// an installation: the schema's own is an empty placeholder, so a plain dataset has nothing to export.

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class TDatePanel;

class TfmExportBudget : public QDialog {
    Q_OBJECT
  public:
    explicit TfmExportBudget(QWidget *Parent = nullptr);
    ~TfmExportBudget() override;

    // The page for the current budget: its name in the title, the range 1 January to today, the proposed file.
    void Prepare();
    void SetDefaultFileName();
    void SetFileName(const QString &Name);
    QString FileName() const { return FFileName; }
    void UpdateControls();
    void btnSelectFileClick();
    void btOKClick();
    bool DoExportToAgriMaster();

    QString DatasetName;
    QString ExportFolder;
    QLabel *pnlTitle = nullptr;
    TDatePanel *DatePanel1 = nullptr;
    QLabel *stFName = nullptr;
    QPushButton *btnSelectFile = nullptr;
    QProgressBar *pg = nullptr;
    QCheckBox *cbEmail = nullptr;
    QPushButton *btOK = nullptr, *btCancel = nullptr;

  private:
    QString FFileName;
};

namespace ExportDataset {

// Every double quote taken out, the rest within double quotes ("" for an empty text).
QString QuoteCSVText(const QString &Text);
// The budget's name (PABRName of the current budget), "Unknown" without one.
QString CurrentBudgetName();
// "Export Budget to Accounting Software...": true when the file was written and the window closed.
bool ShowExportBudget();

} // namespace ExportDataset
