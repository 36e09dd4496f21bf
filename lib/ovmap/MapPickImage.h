#pragma once
// "Image Browser": a window with an empty tree and an image area; nothing in it is connected.

#include <QDialog>

class TMultiOutline;

class TMapPickImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TMapPickImageForm(QWidget *Parent = nullptr);
    QWidget *MultiOutline1;
};

namespace MapPickImage {
// Shows the window; always false.
bool ShowPickImageDlg(int &ImageID);
} // namespace MapPickImage
