/*
 * Connects the animal import and export dialogs to the rest of the program, so that other code can
 * open them without including their headers. Dialog functions go into registry slots picked by
 * their function type, and whole screens are registered under a name with a lambda that takes a
 * QVariant list and returns a QVariant. Register has to run before code looks one of these screens
 * up by its name.
 */
#include "vek/animalio/forms/AnimalioForms.h"

#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/ImportPrompts.h"
#include "vek/animalio/forms/ImportMatchForm.h"
#include "vek/animalio/forms/UnknownValueForm.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/animalio/forms/ImportFormatsForm.h"
#include "vek/animalio/forms/CSVImportForm.h"
#include "vek/animalio/forms/CSVExportForm.h"
#include "vek/animalio/forms/CSVFileEditor.h"
#include "vek/animalio/forms/BreedPlanExportForm.h"
#include "vek/animalio/forms/BreedPlanImportForm.h"
#include "vek/animalio/forms/BreedSocietyForm.h"
#include "vek/animalio/forms/CSVImportPage.h"
#include "vek/lswizard/LSWizard.h"

#include <QApplication>

namespace AnimalioForms {

void Register()
{
    // The slots hold plain function addresses; TfmExportBreedPlan, for one, looks its save dialog
    // up in the TExportFileDialog slot at the moment of the click, so what is stored there by then
    // is what runs.
    Registry::Entry<ImportPrompts::TUnknownValuePrompt>() = &TfmCSVPrompUser::Ask;
    Registry::Entry<ImportMatching::TImportMatchScreen>() = &ImportMatchForm::ShowImportMatch;
    Registry::Entry<CSVImportForm::TImportFileDialog>() = &CSVImportForm::QtImportFileDialog;
    Registry::Entry<CSVExportForm::TExportFileDialog>() = &CSVExportForm::QtExportFileDialog;
    Registry::Entry<CSVFileEditor::TFileEditorDialog>() = &CSVFileEditor::QtFileEditorDialog;
    // Save mode, file type -> the chosen format's ID, -1 when none was chosen.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowSavedImportFormats"), [](const QVariantList &Args) {
        TfrmSaveLoadImportFormat dialog(QApplication::activeWindow());
        // A missing argument reads as false or 0, since value() gives an invalid QVariant beyond
        // the end of the list.
        dialog.SetSaveMode(Args.value(0).toBool());
        dialog.Frame->SetCSVType(Args.value(1).toInt());
        dialog.Frame->CreatedJustNow = false;
        KeyForms::ShowModal(&dialog);
        // The dialog object outlives its modal loop, so the frame can still be asked here for the
        // selected format.
        return QVariant(dialog.Chosen() ? dialog.Frame->GetSelectedFormatID() : -1);
    });
    // Import type 0 delimited, 1 fixed width, 3 pregnancy tests, 5 Tru-Test.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowAnimalImport"), [](const QVariantList &Args) {
        // Called with no argument, this opens import type 0. The invalid QVariant returned
        // afterwards means that the screen has no result.
        CSVImportForm::ShowAnimalImport(Args.value(0).toInt());
        return QVariant();
    });
    // Export kind 0 delimited, 1 fixed width, 4 SIL.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowCSVExport"), [](const QVariantList &Args) {
        CSVExportForm::ShowCSVExport(Args.value(0).toInt());
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBreedPlanImport"), [](const QVariantList &) {
        BreedPlanImportForm::ShowBreedPlanImport();
        return QVariant();
    });
    // The livestock wizard's file page.
    LSWizard::RegisterPageFactory(999, [] { return new TCSVImportPage; });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowLambPlanImport"), [](const QVariantList &) {
        BreedPlanImportForm::ShowLambPlanImport();
        return QVariant();
    });
    // Shares its dialog class with "ShowLambPlanExport" below; the two differ in the mode flag
    // given to the constructor.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowNLISExport"), [](const QVariantList &) {
        BreedPlanExportForm::ShowNLISExport();
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBreedSocietyWeightsImport"), [](const QVariantList &) {
        BreedSocietyForm::ShowBreedSocietyWeightImport();
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBreedSocietyAnimalsExport"), [](const QVariantList &) {
        BreedSocietyForm::ShowBreedSocietyAnimalExport();
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBreedSocietyMatureWeightsExport"), [](const QVariantList &) {
        BreedSocietyForm::ShowBreedSocietyMatureWeightExport();
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowLambPlanExport"), [](const QVariantList &) {
        BreedPlanExportForm::ShowLambPlanExport();
        return QVariant();
    });
}

} // namespace AnimalioForms
