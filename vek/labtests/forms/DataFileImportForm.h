#pragma once
// The data file import window: a laboratory file of the test window's data kind chosen, checked and imported for a
// season, its paddock names matched first. One showing imports at most one file; it closes with OK when the import
// ran to its end.

#include "vek/base/widgets/KeyForms.h"
#include "vek/labtests/DataFileImport.h"

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TTextFileImport : public T_KeyForm {
    Q_OBJECT
public:
    explicit TTextFileImport(int Kind, QWidget *Parent = nullptr);

    QLabel *lblFile, *lblProgress;
    QPushButton *btnBrowse, *btnImport, *btnClose;
    QComboBox *cbxSeason;
    QProgressBar *ProgressBar1;

    // Loads the file for the window's kind; false (no file loaded) when it is refused.
    bool LoadFile(const QString &Path);
    // The Import button: the paddock names matched, then the file imported; closes the window.
    void ImportClick();
    const LabTests::TDataFile &File() const { return FFile; }
    const LabTests::TImportResult &Result() const { return FResult; }

private:
    void BrowseClick();
    void UpdateButtons();
    bool RunImport();
    const LabTests::TImportKind &FKind;
    LabTests::TDataFile FFile;
    LabTests::TImportResult FResult;
    bool FLoaded = false;
};

namespace TestRecordForms {

// The data file import window for a kind: true when an import ran to its end.
bool ShowDataFileImport(int Kind);

} // namespace TestRecordForms
