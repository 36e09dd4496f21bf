#pragma once
// "Export to Bitmap": the file and the description under which a snapshot of the map view is saved and registered
// in Images. The dialog only asks and checks; the caller draws, saves and registers.

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmExportBMP : public QDialog {
    Q_OBJECT
public:
    explicit TfrmExportBMP(QWidget *Parent = nullptr);

    QLineEdit *edDesc;
    QLineEdit *edFilePath;
    QPushButton *Button1;
    QCheckBox *cbSaveVDXFile;
    QCheckBox *cbAvailableforVRT;
    QPushButton *btnOk;
    QPushButton *btnCancel;

    void BrowseClick();
    // Trims the description, gives a path without extension ".bmp", and stays open (saying which) while the
    // description or the path is already registered.
    void OkClick();
    // The filter entry last chosen in the save dialog (1 bitmap, 2 JPEG).
    int FilterIndex = 1;

private:
    void UpdateOk();
};

namespace ExportBMP {

// True on OK with the path (an extension added when it has none), the description (the path when it is empty)
// and the two boxes' states.
bool ShowFormExportBMP(bool &SaveCoordinates, bool &ForVRT, QString &Description, QString &FilePath);

} // namespace ExportBMP
