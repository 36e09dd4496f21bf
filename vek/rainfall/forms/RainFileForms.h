#pragma once
// The rainfall file import dialog ("Data import facility") and the export dialog ("Rainfall Data Export"), with
// the rainfall screen's import item that asks for the file first.

#include "vek/base/widgets/KeyForms.h"
#include "vek/rainfall/RainImport.h"

#include <QString>

class QComboBox;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace RainFileForms {

// Mode 1 reads a BOM monthly CSV; 0 decides by the extension (".sim", ".csv", else LST). True when the user
// pressed Import with a valid station, whether or not a line was stored.
bool ImportRainfallFile(const QString &FileName, int Mode);
// The export dialog on the named station.
void ExportRainfallData(const QString &Station);
// The import item: "Load Rainfall Data File" with the filter FilterIndex (1 SIM, 2 LST, 3 CSV) from the folder of
// MA_LastPath, which keeps the chosen file's folder; then the import with Tag as its mode. The file dialogs are
// shown through KeyForms::ShowModal.
bool ImportFromMenu(int Tag, int FilterIndex);

} // namespace RainFileForms

class TRainImportForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    TRainImportForm(RainImport::TRainFile File, QWidget *Parent = nullptr);
    // Fills the year lists; false (after its message or the error trap) when the dialog is not to be shown.
    bool ReadYears();
    bool Imported() const { return FImported; }

    QComboBox *cbxGauge, *YearStart, *YearEnd, *DestinationTable;
    QRadioButton *rbOverwrite, *rbUpdate;
    QPushButton *btnNew, *btnImport;
    QProgressBar *ProgressBar1;

private:
    void FillStations();
    void NewStation();
    void Import();

    RainImport::TRainFile FFile;
    bool FImported = false;
};

class TTransRainForm : public T_KeyDlgForm {
    Q_OBJECT
public:
    explicit TTransRainForm(QWidget *Parent = nullptr);
    QComboBox *cbxGauge;
    QPushButton *btnExport;
    QProgressBar *ProgressBar1;

private:
    void Export();
};
