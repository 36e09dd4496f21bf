#pragma once
// "Image List": one or several stored images picked, the general ones or the precision images of one season year.

#include <QDialog>
#include <QList>
#include <QString>

class QListWidget;
class QPushButton;
class QRadioButton;
class QSpinBox;

enum TImageListMode { imAll, imPrecision };

// A picked image: its description and ID.
struct TImageListItem {
    QString Description;
    int ImageID = 0;
};

class TMapImageListForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapImageListForm(QWidget *Parent = nullptr);
    QRadioButton *rbAll, *rbPrecision;
    QSpinBox *edYear;
    QListWidget *lbImages;
    QPushButton *btnOK, *btnCancel;
    void RefreshList();
    QList<TImageListItem> Selected() const;
};

namespace MapImageList {
// True on OK with List replaced by the selected images (at most one unless MultiSelect); Cancel leaves List as
// it was. Mode is kept for the callers: the dialog always starts on "All".
bool ShowMapImageListDlg(TImageListMode Mode, bool MultiSelect, QList<TImageListItem> &List);
} // namespace MapImageList
