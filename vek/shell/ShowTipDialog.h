#pragma once
// The tip window's widgets (for ShowTip and the tests that answer in the user's place).

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ShowTipForm {

class TShowTipDialog : public QDialog {
public:
    explicit TShowTipDialog(QWidget *Parent);
    QLabel *Heading, *Title, *Text, *Link;
    QCheckBox *CheckBox;
    QPushButton *OKButton;
    QString LinkAddress;
};

} // namespace ShowTipForm
