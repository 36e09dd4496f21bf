#pragma once
// "Import": the layer exchange file to read and the name of the new layer group it goes into.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TMapImportLayersForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapImportLayersForm(QWidget *Parent = nullptr);
    QLineEdit *edDir, *edGroup;
    QPushButton *btPick, *btnOK, *btnCancel;
    void PickClick();
    void OKClick();

private:
    QString FDefaultStart;
};

namespace MapImportLayers {
extern const QString LastFileSetting;
// True on OK with the new group's name and the file.
bool ShowImportLayersDlg(QString &GroupName, QString &FileName);
} // namespace MapImportLayers
