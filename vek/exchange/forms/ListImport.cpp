/*
 * Builds and runs the dialog that imports configuration lists from an XML file into the current
 * client. Browse stores the path in ChosenFile and shows it in a label, and Import becomes
 * available once that file exists. The clicks on the group boxes keep "all lists" and the five
 * groups in step, and at Import the state of the boxes is passed on as flags. The file is checked
 * before the import starts: a bad file leaves the dialog open, while a started import closes it
 * whatever the outcome. ImportConfigurationLists holds the database tools for the dialog's
 * lifetime.
 */
#include "vek/exchange/forms/ListImport.h"

#include "vek/backup/pt_Globals.h"
#include "vek/base/Errors.h"
#include "vek/base/VekMessage.h"
#include "vek/exchange/ListImport.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/exchange/forms/XMLProgress.h"
#include "lib/ovglob/PathLabel.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Runs a click handler and reports whatever it throws under the routine's name, so that no
// exception leaves a Qt slot.
template <class F>
void Guarded(const char *Routine, F Handler)
{
    try {
        Handler();
    } catch (...) {
        Errors::ShowErrorTrap(std::current_exception(), QString::fromLatin1(Routine));
    }
}

} // namespace

Tpt_RestoreDataForm1::Tpt_RestoreDataForm1(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("Tpt_RestoreDataForm1"));
    setWindowTitle(QStringLiteral("Import Configuration Lists"));
    auto *main = new QVBoxLayout(this);
    auto *step1 = new QLabel(QStringLiteral("Step 1: ...Choose the file to import the lists from"), this);
    step1->setObjectName(QStringLiteral("lblStep1"));
    main->addWidget(step1);
    auto *file = new QHBoxLayout;
    stFileName = new QLabel(this);
    stFileName->setObjectName(QStringLiteral("stFileName"));
    PathLabel::ShowsPath(stFileName);
    stFileName->setFrameShape(QFrame::Panel);
    stFileName->setFrameShadow(QFrame::Sunken);
    stFileName->setMinimumWidth(320);
    btnBrowse = new QPushButton(QStringLiteral("Browse..."), this);
    btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
    file->addWidget(stFileName, 1);
    file->addWidget(btnBrowse);
    main->addLayout(file);
    auto *step2 = new QLabel(QStringLiteral("Step 2: ...Optionally choose the lists to import"), this);
    step2->setObjectName(QStringLiteral("lblStep2"));
    main->addWidget(step2);
    Groups.Create(this, main, QStringLiteral("Import All Lists"));
    auto *step3 = new QLabel(QStringLiteral("Step 3: ...Choose how the lists are imported"), this);
    step3->setObjectName(QStringLiteral("lblStep3"));
    main->addWidget(step3);
    cbImportMissing = new QCheckBox(QStringLiteral("Import missing list items"), this);
    cbImportMissing->setObjectName(QStringLiteral("cbImportMissing"));
    cbUpdateCosts = new QCheckBox(QStringLiteral("Update costs on existing list items"), this);
    cbUpdateCosts->setObjectName(QStringLiteral("cbUpdateCosts"));
    main->addWidget(cbImportMissing);
    main->addWidget(cbUpdateCosts);
    auto *step4 = new QLabel(QStringLiteral("Step 4: ...Click the Import Button to Proceed..."), this);
    step4->setObjectName(QStringLiteral("lblStep4"));
    main->addWidget(step4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("Import"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btHelp = new QPushButton(QStringLiteral("Help"), this);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    for (QPushButton *b : {btOK, btCancel, btHelp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);

    Groups.RestoreAll->setChecked(true);
    // Must follow the check of "all lists", because EnableGroups reads that box: checked here, it
    // greys the five groups from the start.
    Groups.EnableGroups(false, true);
    cbImportMissing->setChecked(true);
    cbUpdateCosts->setChecked(true);
    btOK->setEnabled(false);
    connect(btnBrowse, &QPushButton::clicked, this, [this] { Guarded("btnBrowseClick", [this] { btnBrowseClick(); }); });
    connect(btOK, &QPushButton::clicked, this, [this] { Guarded("btOKClick", [this] { btOKClick(); }); });
    // The connection is to clicked, which setChecked doesn't emit. So when FollowGroups checks
    // "all lists" from code, RestoreAllClick doesn't run and the groups stay enabled, and the user
    // can still uncheck one of them.
    connect(Groups.RestoreAll, &QCheckBox::clicked, this, [this] { Guarded("RestoreAllClick", [this] { RestoreAllClick(); }); });
    for (QCheckBox *b : {Groups.cbNumericTags, Groups.cbConsumables, Groups.cbLivestock, Groups.cbCrops, Groups.cbLabTests})
        connect(b, &QCheckBox::clicked, this, [this] { Guarded("SubsetClick", [this] { SubsetClick(); }); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// A context other than 11205 hides the Help button, so a caller without a context can pass 0.
void Tpt_RestoreDataForm1::ApplyHelpContext(int Context)
{
    SetHelpContext(Context);
    btHelp->setVisible(Context == 11205);
}

void Tpt_RestoreDataForm1::btnBrowseClick()
{
    // ChosenFile is passed rather than the label's text, which has a leading space. On cancel the
    // earlier choice stays.
    const QString chosen = ListGroups::ChooseFile(this, QStringLiteral("ImportListsFileDialog"), false, ChosenFile);
    if (!chosen.isEmpty()) {
        ChosenFile = chosen;
        // The space is there just to set the text off from the frame; the path that gets imported
        // is ChosenFile, without it.
        stFileName->setText(QLatin1Char(' ') + chosen);
    }
    // Checked after a cancel too: if the file chosen earlier has been deleted in the meantime,
    // Import is switched off again.
    const QString shown = stFileName->text().trimmed();
    btOK->setEnabled(!shown.isEmpty() && QFileInfo::exists(shown));
}

void Tpt_RestoreDataForm1::RestoreAllClick()
{
    // Cropping features aren't made a condition here, so crops and tests depend on "all lists"
    // alone; livestock still needs its module.
    Groups.EnableGroups(false, true);
}

// Runs after the box has changed, so FollowGroups sees the new state: unchecking crops while "all
// lists" is checked clears "all lists" as well.
void Tpt_RestoreDataForm1::SubsetClick()
{
    Groups.FollowGroups();
}

void Tpt_RestoreDataForm1::btOKClick()
{
    // A file that cannot be imported is said so before anything starts; the dialog stays for another file.
    if (const QString problem = ListImport::ListFileProblem(ChosenFile); !problem.isEmpty()) {
        VekMessage::ShowMessageBox(windowTitle(), QStringLiteral("Problem"), problem, VekMessage::mkError,
                                   VekMessage::taCenter);
        return;
    }
    // The dialog closes with OK also when the import failed (the failure has been reported).
    const auto close = qScopeGuard([this] { accept(); });
    // The flags go by position, and crops, livestock, consumables, diary types and tests come in
    // another order than on screen. All are bool, so the compiler wouldn't notice a swap.
    XMLProgress::ImportConfigListsFromXML(ChosenFile, ChosenFile, Groups.RestoreAll->isChecked(),
                                          Groups.cbCrops->isChecked(), Groups.cbLivestock->isChecked(),
                                          Groups.cbConsumables->isChecked(), Groups.cbNumericTags->isChecked(),
                                          Groups.cbLabTests->isChecked(), cbImportMissing->isChecked(),
                                          cbUpdateCosts->isChecked());
}

namespace ListImportDialog {

bool ImportConfigurationLists(int HelpContext)
{
    Global::SetMainPanel(nullptr);
    // Remembers whether this call made the tools, so that tools already in use elsewhere aren't
    // freed on the way out.
    const bool madeTools = pt_Globals::CreatePT_DBTools();
    const auto free = qScopeGuard([madeTools] {
        if (madeTools)
            pt_Globals::FreePT_DBTools();
    });
    // Stands after the guard so that it is destroyed before the tools are freed.
    Tpt_RestoreDataForm1 dialog(QApplication::activeWindow());
    dialog.ApplyHelpContext(HelpContext);
    // True says that an import was started, not that it succeeded, since btOKClick accepts after a
    // failure too.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ListImportDialog
