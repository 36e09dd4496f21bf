#pragma once
// Custom colour palettes between table MapPalettes and palette files (".vdp", the palette text): naming, saving,
// exporting, importing and deleting them in the "Custom Palettes" form, and the quiet load of shipped files.

#include "lib/ovmapbase/MapPalette.h"

#include <QDialog>

class QFileDialog;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TMapPaletteFileForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPaletteFileForm(QWidget *Parent = nullptr);
    QListWidget *PaletteList;
    QLabel *lbName;
    QLineEdit *edName;
    QPushButton *btnSave;
    QPushButton *btnCancel;
    QPushButton *btnHelp;
    QPushButton *btnDelete;
    // The file dialogs the export and the import run (tests answer them).
    QFileDialog *SaveDialog;
    QFileDialog *OpenDialog;
    int PaletteID = -1;
    // The palette "&Save" stores; the caller's.
    const TLogPalette *Palette = nullptr;
    void SetExportMode();
    bool ExportMode() const { return FExportMode; }
    // The visible stored palettes, PaletteID's selected.
    void FillList();
    void SaveClick();
    void DeleteClick();

private:
    bool FExportMode = false;
};

namespace MapPaletteFile {

inline constexpr int HelpContext = 35019;

// True with the new ID once the palette is stored under the name typed.
bool ShowMapPaletteSaveDlg(int &PaletteID, const TLogPalette *LogPalette);
// Writes the chosen stored palette to a palette file; True when written.
bool ShowMapPaletteExportDlg();
// Reads a palette file and stores it under the name the user confirms; True when stored.
bool ShowMapPaletteImportDlg();
// Stores a palette file under its name without extension, asking nothing (a palette of that name stays, and one
// more row is added); -1 for a missing file.
int LoadPaletteFromFile(const QString &FileName);
// Stores a palette in MapPalettes (the table, not a file). Unless Quiet, a palette of that name is replaced only
// when the user says Yes. Errors are reported as "Saving Palette" and end in the silent abort.
bool SavePaletteToFile(const QString &Name, const TLogPalette *LogPalette, bool Hidden, int &PaletteID, bool Quiet);

// Writes a palette file (.vdp): the palette's text, whole in place of any earlier file.
void ExportPaletteFile(const QString &FileName, const TLogPalette *LogPalette);

// The folder of the palette files shipped with the program (resources/, built into the program).
QString ShippedPaletteFolder();

} // namespace MapPaletteFile
