#pragma once
// The "Export Data..." window in its recommendations mode: the client's paddock recommendations narrowed by
// season, farm/paddock and dates, rows selected one by one or by recommendation (in the order they were
// selected), and the zipped recommendation file written, optionally sent by e-mail.

#include "vek/backup/RecmdExchange.h"

#include <QDialog>
#include <QHash>
#include <QList>

#include <functional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

class TfmExportDataset : public QDialog {
    Q_OBJECT
  public:
    explicit TfmExportDataset(QWidget *Parent = nullptr);
    ~TfmExportDataset() override;

    // Mode 2's page: the season list filled, the latest season chosen.
    void PrepareRecommendations();
    void SeasonChange();
    void AreaChange();
    void DateChange();
    void ToggleRecommendationSelection(int Row);
    void SelectAll();
    void SelectNone();
    void SetDefaultFileName();
    void UpdateControls();
    void btnSelectFileClick();
    void btOKClick();
    // The file chosen (the text shown without its leading blank and doubled ampersands).
    QString FileName() const { return FFileName; }
    void SetFileName(const QString &Name);
    // The export's rows in the order selected.
    const QList<int> &Selection() const { return FSelection; }
    const RecmdExchange::TExportRows &Rows() const { return FRows; }
    // The band (0 or 1) of a recommendation number, given in the order rows are first painted.
    int Band(int RecNum);

    int Mode = 2;
    QString ExportFolder;
    QString DatasetName;
    QLabel *pnlTitle = nullptr;
    QComboBox *cbRecmdSeasons = nullptr;
    QComboBox *cbRecmdPdks = nullptr;
    QDateEdit *edRecmdDateFrom = nullptr;
    QDateEdit *edRecmdDateTo = nullptr;
    QCheckBox *cbxRecmdSelectByRecNum = nullptr;
    QTableWidget *grdRecmd = nullptr;
    QPushButton *btnSelectAll = nullptr;
    QPushButton *btnSelectNone = nullptr;
    QLabel *stFName = nullptr;
    QPushButton *btnSelectFile = nullptr;
    QProgressBar *pg = nullptr;
    QCheckBox *cbEmail = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

  private:
    void FillGrid();
    void PaintSelection();
    QString SeasonWhere(bool AddWhere) const;
    int SelectedPdkID() const;
    RecmdExchange::TExportRows FRows;
    QList<int> FSelection;
    QHash<int, int> FBands;
    int FLastBand = -1;
    QString FFileName;
    bool FFilling = false;
};

namespace ExportDataset {

// Runs a handler's work; an exception goes to the error trap under the routine's name.
void Guarded(const std::function<void()> &Work, const QString &Routine);
// The file row: a framed text of the file's name and its "..." button.
QHBoxLayout *FileRow(QWidget *Parent, QLabel *&Name, const QString &NameObject, QPushButton *&Browse,
                     const QString &BrowseObject);
// The bold title panel.
QLabel *TitlePanel(QWidget *Parent, const QString &Text);
// A row of buttons on the right, each made with its caption and object name.
QHBoxLayout *ButtonRow(QWidget *Parent, const QList<std::pair<QString, QPushButton **>> &Buttons);

// "Export Recommendations...": true when it closed after a successful export.
bool ShowExportRecommendations();
// The recommendation file of the window's rows and selection (the window's writer).
bool DoExportRecommendations(TfmExportDataset *Form, RecmdExchange::TDataExportXML &Writer);

} // namespace ExportDataset
