#include "vek/animalio/forms/CSVImportPage.h"

#include "lib/ovcont/ovWizard.h"
#include "vek/animalio/forms/AnimalioFormTools.h"
#include "vek/animalio/forms/CSVImportForm.h"
#include "vek/base/Progress.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/lswizard/LSWizard.h"

#include <QLabel>
#include <QProgressBar>
#include <QSizePolicy>
#include <QVBoxLayout>

TCSVImportPage::TCSVImportPage(QWidget *Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("CSVImportPage"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    ovWizardPanel1 = new TovWizardPanel(this);
    ovWizardPanel1->setObjectName(QStringLiteral("ovWizardPanel1"));
    outer->addWidget(ovWizardPanel1);
    auto *main = new QVBoxLayout(ovWizardPanel1);
    Import = new TfmCSVImport(ovWizardPanel1);
    // The screen's controls live on the page; the wizard's buttons take the place of its own.
    Import->setWindowFlags(Qt::Widget);
    Import->layout()->setContentsMargins(0, 0, 0, 0);
    Import->setMinimumSize(0, 0);
    Import->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    main->addWidget(Import, 1);
    lblProgress = new QLabel(ovWizardPanel1);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    pbProgress = new QProgressBar(ovWizardPanel1);
    pbProgress->setObjectName(QStringLiteral("pbProgress"));
    pbProgress->setValue(0);
    main->addWidget(lblProgress);
    main->addWidget(pbProgress);

    ovWizardPanel1->OnEntry = [this](QObject *) { PanelEntry(); };
    ovWizardPanel1->OnBeforeNext = [this](QObject *) { PanelBeforeNext(); };
    // The operation's pages follow: the job is not finished here.
    ovWizardPanel1->OnCanFinish = [](QObject *, bool &CanFinish) { CanFinish = false; };
}

void TCSVImportPage::PanelEntry()
{
    if (!Import->State.WizardPage) {
        Import->State.WizardPage = true;
        // Type 0 with the treatment columns, without steps 4 and 5.
        Import->SetImportType(CSVImport::itDelimited);
        // The screen sizes itself as a window; on the page the wizard's size holds.
        Import->setMinimumSize(0, 0);
    }
}

void TCSVImportPage::PanelBeforeNext()
{
    bool dateNeeded = false;
    {
        AnimalioFormTools::TBusy busy;
        if (!Import->State.BuildImportColumns(dateNeeded))
            throw EAbort();
    }
    // The treatment page only where it is built; without it the file's treatments stay in the work table.
    if (TWizardForm *wizard = ovWizard::WizardForm) {
        bool follows = false;
        for (int i = wizard->CurrentPosition; i < int(wizard->Activities.size()); ++i)
            follows = follows || wizard->Activities[size_t(i)]->ActivityID == TreatmentPage;
        if (!Import->State.HasTreatments())
            wizard->RemoveActivity(TreatmentPage);
        else if (!follows && LSWizard::HasPageFactory(TreatmentPage))
            wizard->InsertActivity(wizard->CurrentPosition, TreatmentPage);
    }
    AnimalioFormTools::TBusy busy;
    TProgress progress;
    connect(&progress, &TProgress::progressChanged, this, [this](int Position, int Maximum) {
        pbProgress->setMaximum(std::max(1, Maximum));
        pbProgress->setValue(std::min(Position, std::max(1, Maximum)));
    });
    connect(&progress, &TProgress::textChanged, this, [this](const QString &Text) { lblProgress->setText(Text); });
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    Import->State.LoadWizardAnimals(w.Animals, w.JobNo, w.GetJobDate(), &progress);
}
