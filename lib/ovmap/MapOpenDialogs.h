#pragma once
// The map "Open..." (the store's maps, or the backups of the older map product in its legacy folder), the map
// "Save As...", the view "Open..." with its deletion, and the "File Finder" for a file that has gone missing.

#include "lib/ovmap/MapView.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QLabel;
class QListWidget;
class QPushButton;

class TRelocateFileForm : public QDialog {
    Q_OBJECT
public:
    TRelocateFileForm(const QString &FileName, bool AllowDelete, QWidget *Parent = nullptr);
    QLabel *laInfo;
    QLineEdit *edFile;
    QPushButton *btnLocate, *btnOK, *btnCancel, *btnDelete;
    void OKClick();
    void LocateClick();
    enum { DeleteResult = 2 };
};

class TMapListForm : public QDialog {
    Q_OBJECT
public:
    TMapListForm(const QString &Caption, QWidget *Parent = nullptr);
    QListWidget *List;
    QLineEdit *edName;
    QPushButton *btnOK, *btnCancel, *btnDelete, *btnHelp;
};

namespace MapOpenDialogs {

// The older product's backups below a folder: each entry folder holding "<entry>.001" whose first line holds
// "back up file" (any case); the description from the second line's 12th character on. With Ctrl the path is
// added to the description. Unreadable files are skipped.
QList<TMapFileInfo> ScanBackups(const QString &Folder, bool Ctrl);
// The chosen entry; none after Cancel or with no maps ("No maps have been defined."). The backups are looked
// for in the per-user setting MA_LegacyMapFolder and its "data/clients" folder.
std::optional<TMapFileInfo> MapOpenDialog(bool FromBackups);
bool MapSaveAsDialog(QString &Name);
bool MapViewOpenDlg(int &ViewID, TMapViewType ViewType);
// 0 cancelled, 1 FileName replaced by an existing file, 2 delete the reference.
int ShowRelocateFileDlg(QString &FileName, bool AllowDelete);
// The "Locate..." file dialog; tests answer for the user. Empty: the file dialog.
void SetLocateChooser(std::function<bool(QString &FileName)> Chooser);

} // namespace MapOpenDialogs
