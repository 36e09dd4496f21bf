#pragma once
// "Export": where exported map data goes (one file with the caller's extension, or with "*ASK*" a folder in which
// each layer gets its own file) and which objects go: all of the visible layers, or those in the view with or
// without the partly shown ones.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TMapExportLayersForm : public QDialog {
    Q_OBJECT
public:
    TMapExportLayersForm(const QString &Extension, const QString &FilterDescription, QWidget *Parent = nullptr);
    QRadioButton *rbRestrict, *rbAll;
    QComboBox *cbRestrict;
    QLabel *laInfo1, *laInfo2;
    QLineEdit *edDir;
    QPushButton *btDir, *btnOK, *btnCancel;
    bool FolderMode() const { return FExtension == QLatin1String("*ASK*"); }
    // The edit's text as leaving it leaves it: a trailing "/" in folder mode, the extension in file mode.
    void EditExit();
    void PickClick();
    void OKClick();
    // The Pick dialog's filter in file mode.
    QString PickFilter() const;

private:
    QString FExtension;
    QString FFilterDescription;
};

namespace MapExportLayers {
// On OK: FileName (a folder ending in "/" in folder mode), Restrict and IncludePartial.
bool ShowMapExportLayersDlg(QString &FileName, bool &Restrict, bool &IncludePartial, const QString &Extension,
                            const QString &FilterDescription = QString());
} // namespace MapExportLayers
