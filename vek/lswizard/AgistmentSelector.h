#pragma once
// The agistment direction page: the only page of the general agistment operation. The direction chosen (own stock
// away or back, another party's stock in or out) becomes the job's operation, and the wizard's page list becomes
// this page (passed over by Back) followed by that operation's pages.

#include <QWidget>

class QLabel;
class QRadioButton;
class TovWizardPanel;

class TfmAgistmentSelector : public QWidget {
    Q_OBJECT
public:
    explicit TfmAgistmentSelector(QWidget *Parent = nullptr);

    TovWizardPanel *ovWizardPanel1;
    QWidget *paData, *paInternal;
    QLabel *paTitle;
    QRadioButton *rbAgistmentAway, *rbAgistmentReturn, *rbAgistmentIn, *rbAgistmentOut, *rbInternalAgistmentSending,
        *rbInternalAgistmentRecieving;

    // A direction chosen: the operation, its name, the internal flag and the page list.
    void AgistmentTypeClick(QRadioButton *Button);
    bool UpdateNextButton();
    void PanelEntry();

private:
    QList<QRadioButton *> FButtons;
};
