#pragma once
// The open gates page: it explains the operation and allows Finish; it fills nothing and writes nothing, so the
// wizard's own save is all that happens.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class TMultiOutline;
class TovWizardPanel;

class TOpenGatesFrm : public QWidget {
    Q_OBJECT
public:
    explicit TOpenGatesFrm(QWidget *Parent = nullptr);

    TovWizardPanel *ovWizardPanel1;
    QTabWidget *PageControl1;
    QComboBox *cbFromFarm;
    TMultiOutline *moMobCodes;
    QCheckBox *cbExpanded;
    QLabel *lblStep1, *lblStep2;
    QPushButton *Button1;
};
