#pragma once
// The Circle Radius dialog: a circle's radius in metres.

#include <QDialog>

class QLineEdit;
class QPushButton;

class TCircleRadiusForm : public QDialog {
    Q_OBJECT
public:
    explicit TCircleRadiusForm(double Radius, QWidget *Parent = nullptr);
    QLineEdit *edRadius;
    QPushButton *btnOK;
    double Radius = 0;
    // A text that is not a number raises the conversion error and the dialog stays open.
    void OKClick();
};

namespace MapPickRadius {

bool ShowMapCircleRadiusDlg(double &Radius);

} // namespace MapPickRadius
