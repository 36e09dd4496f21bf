#pragma once
// The livestock wizard's file page (999): the animal file import screen of type 0 inside the wizard, with the
// "Veterinary Treatments" columns. Moving on checks the layout, puts the treatment page (998) directly after this
// one when the file names treatments (and takes it out when it names none), and loads the file's animals into the
// wizard's animal list with their whereabouts at the job date.

#include <QWidget>

class QLabel;
class QProgressBar;
class TfmCSVImport;
class TovWizardPanel;

class TCSVImportPage : public QWidget {
    Q_OBJECT
public:
    // The page that matches the file's treatments.
    static constexpr int TreatmentPage = 998;

    explicit TCSVImportPage(QWidget *Parent = nullptr);

    TovWizardPanel *ovWizardPanel1;
    TfmCSVImport *Import;
    QLabel *lblProgress;
    QProgressBar *pbProgress;

    void PanelEntry();
    // Next: the checks, the treatment page and the animals; raises EAbort when a check failed (its message shown).
    void PanelBeforeNext();
};
