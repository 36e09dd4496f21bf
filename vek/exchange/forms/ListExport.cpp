/*
 * Builds and runs the dialog that exports the configuration lists to an XML file. The Browse
 * button puts a path into the file label, and that label is the only place the path is kept: it
 * decides whether Export is enabled and is read again when Export is clicked. The group boxes are
 * created but hidden, and the export is asked for all lists whatever they hold.
 * ExportConfigurationLists makes sure the database tools exist for as long as the dialog runs.
 */
#include "vek/exchange/forms/ListExport.h"

#include "vek/backup/pt_Globals.h"
#include "vek/base/Errors.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/exchange/forms/XMLProgress.h"
#include "lib/ovglob/PathLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

Tpt_ExportListsForm1::Tpt_ExportListsForm1(QWidget *Parent) : T_KeyForm(Parent)
{
    setObjectName(QStringLiteral("Tpt_ExportListsForm1"));
    setWindowTitle(QStringLiteral("Export Configuration Lists"));
    auto *main = new QVBoxLayout(this);
    lblStep1 = new QLabel(QStringLiteral("Step 1: ...Choose the file to export the lists to"), this);
    lblStep1->setObjectName(QStringLiteral("lblStep1"));
    main->addWidget(lblStep1);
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
    lblStep2 = new QLabel(QStringLiteral("Step 2: ...Optionally choose the lists to export"), this);
    lblStep2->setObjectName(QStringLiteral("lblStep2"));
    main->addWidget(lblStep2);
    Groups.Create(this, main, QStringLiteral("Export All Lists"));
    // This label also says "Step 2", because the step above it is hidden and the user sees just
    // two steps.
    lblStep3 = new QLabel(QStringLiteral("Step 2: ...Click the Export Button to Proceed..."), this);
    lblStep3->setObjectName(QStringLiteral("lblStep3"));
    main->addWidget(lblStep3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    btOK = new QPushButton(QStringLiteral("Export"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btHelp = new QPushButton(QStringLiteral("Help"), this);
    btHelp->setObjectName(QStringLiteral("btHelp"));
    for (QPushButton *b : {btOK, btCancel, btHelp}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    main->addLayout(buttons);
    // No choice of lists: every list goes, and the hidden step's place is taken by the last step (the layout
    // closes the gap and the window shrinks with it).
    Groups.RestoreAll->setChecked(true);
    // Hiding comes before adjustSize at the end, so the window is sized without the hidden rows.
    Groups.SetVisible(false);
    lblStep2->setVisible(false);
    btOK->setEnabled(false);
    connect(btnBrowse, &QPushButton::clicked, this, [this] {
        // Exceptions are caught inside the slot, since Qt doesn't support letting them travel
        // through its event loop.
        try {
            btnBrowseClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("btnBrowseClick"));
        }
    });
    connect(btOK, &QPushButton::clicked, this, [this] {
        try {
            btOKClick();
        } catch (...) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("btOKClick"));
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    adjustSize();
}

// The Help button is shown for this one context; with any other, 0 included, it is hidden.
void Tpt_ExportListsForm1::ApplyHelpContext(int Context)
{
    SetHelpContext(Context);
    btHelp->setVisible(Context == 11205);
}

void Tpt_ExportListsForm1::btnBrowseClick()
{
    // The path now shown is offered as the starting point, and a cancelled choice leaves both
    // label and button as they were.
    const QString chosen = ListGroups::ChooseFile(this, QStringLiteral("ExportListsFileDialog"), true, stFileName->text());
    if (!chosen.isEmpty())
        ShowFileName(chosen);
}

void Tpt_ExportListsForm1::ShowFileName(const QString &FileName)
{
    stFileName->setText(FileName);
    btOK->setEnabled(!stFileName->text().trimmed().isEmpty());
}

void Tpt_ExportListsForm1::btOKClick()
{
    const QString file = stFileName->text().trimmed();
    if (file.isEmpty())
        return;
    // The guard closes the dialog with OK even when the export throws; the exception goes on to
    // the click handler, which reports it. An OK result therefore doesn't prove that a file was
    // written.
    const auto close = qScopeGuard([this] { accept(); });
    // The third argument asks for all lists. The five group flags are normally false here, as the
    // hidden boxes start unchecked.
    XMLProgress::ExportConfigListsToXML(file, file, true, Groups.cbCrops->isChecked(), Groups.cbLivestock->isChecked(),
                                        Groups.cbConsumables->isChecked(), Groups.cbNumericTags->isChecked(),
                                        Groups.cbLabTests->isChecked());
}

namespace ListExportDialog {

bool ExportConfigurationLists(int HelpContext)
{
    Global::SetMainPanel(nullptr);
    // True when this call created the tools. Tools that were there before belong to someone else
    // and are left alone.
    const bool madeTools = pt_Globals::CreatePT_DBTools();
    const auto free = qScopeGuard([madeTools] {
        if (madeTools)
            pt_Globals::FreePT_DBTools();
    });
    // Declared after the guard, so the dialog is destroyed first and the tools are freed last.
    Tpt_ExportListsForm1 dialog(QApplication::activeWindow());
    dialog.ApplyHelpContext(HelpContext);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace ListExportDialog
