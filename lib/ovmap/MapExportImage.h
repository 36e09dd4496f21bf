#pragma once
// "Export Image": the stored images in a list, the one clicked previewed, and "Export" writing it with its
// ".vdm" description file. "Precision Images Only" switches the list to the precision-data images.

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class TMapImage;

class TMapExportImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapExportImageForm(QWidget *Parent = nullptr);
    ~TMapExportImageForm() override;
    QTreeWidget *lvImages;
    QLabel *Preview;
    QCheckBox *cbPrecision;
    QPushButton *btnExport, *btnClose;
    TMapImage *Image() const { return FImage.get(); }
    void FillList();
    void ImageClick();
    void ExportClick();

private:
    std::unique_ptr<TMapImage> FImage;
};

namespace MapExportImage {
// The save dialog of "Export"; tests answer for the user: the file chosen and whether the JPEG filter was.
// Empty: the file dialog.
void SetFileChooser(std::function<bool(QString &FileName, bool &Jpeg)> Chooser);
// True only when the window ends with OK (its Close button ends it with Cancel).
bool ShowExportImageDlg();
} // namespace MapExportImage
