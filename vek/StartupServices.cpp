#include "vek/StartupServices.h"

#include "vek/animalio/forms/AnimalioForms.h"
#include "vek/advices/forms/AdvicesForms.h"
#include "vek/exchange/forms/ExchangeForms.h"
#include "vek/animals/forms/AnimalsForms.h"
#include "vek/traits/forms/TraitsForms.h"
#include "vek/animalio/BreedCompositionServices.h"
#include "vek/base/Registry.h"
#include "vek/traits/BreedComposition.h"
#include "vek/traits/forms/ManualBreedForm.h"
#include "vek/animals/sa_DataMod.h"
#include "vek/backup/forms/BackupForms.h"
#include "vek/base/Screens.h"
#include "vek/clients/ClientData.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/forms/ClientsForms.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/clients/forms/Overheads.h"
#include "vek/clients/forms/UnitsOfMeasure.h"
#include "vek/clients/forms/fmNozzles.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Settings.h"
#include "vek/db/Terminology.h"
#include "vek/lists/forms/fmChemicals.h"
#include "lib/kestrabase/KestrabaseGlobal.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/entry/dbDirect.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/farmmap/MapLinks.h"
#include "vek/farmmap/forms/FarmMapForms.h"
#include "vek/inventory/forms/InventoryForms.h"
#include "vek/lists/RecDelete.h"
#include "vek/lists/forms/ListsForms.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/forms/LSForms.h"
#include "vek/lswizard/LSWizard.h"
#include "vek/machinery/forms/MachineryForms.h"
#include "vek/paddocks/forms/PaddocksForms.h"
#include "vek/lspages/forms/LSPagesForms.h"
#include "vek/paddocks/forms/PdkYearView.h"
#include "vek/rainfall/forms/RainfallForms.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/pasture/forms/PastureForms.h"
#include "vek/records/dbRecs.h"
#include "vek/records/forms/RecordsForms.h"
#include "vek/cropreports/forms/CropReportsForms.h"
#include "vek/lsreports/forms/LSReportsForms.h"
#include "vek/reports/forms/ReportsForms.h"
#include "vek/shell/About.h"
#include "vek/shell/DataCollectionForms.h"
#include "vek/shell/EmailSettings.h"
#include "vek/shell/GPDiary.h"
#include "vek/shell/MemoEdit.h"
#include "vek/shell/NotesSearch.h"
#include "vek/shell/ProgramSettings.h"
#include "vek/shell/RecordsWiring.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ScafoldWiring.h"
#include "vek/shell/ShellWiring.h"
#include "vek/vineyard/VineyardServices.h"
#include "vek/vineyard/forms/VineyardForms.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>

namespace StartupServices {

void Connect()
{
    // The session the data services read: the client register's and the rights code's answers.
    MultiClient::RegisterContext();
    // The data modules the database start-up makes, each area's own.
    dbRecs::Register();
    MapLinks::Register();
    dbDirect::Register();
    LSDataModule::Register();
    DbWidgets::Register();
    BrowseSupport::Register();
    MemoEdit::Register();
    RecordsWiring::Register();
    sa_DataMod::Register();
    // What a client switch and its validation ask of the map.
    FarmMap::Register();
    // The client data updates of a switch, and the viticulture-only dataset rules they follow.
    ClientData::InstallSwitchService();
    VineyardServices::Register();

    // The inventory's batch-number rules, which the option loading fills and the program settings edit.
    if (!BatchNoTracking::InventoryBatchNoTracking())
        BatchNoTracking::InitUnit();

    // Menu commands of the units that own screens.
    // The main menu first: the units that own a screen replace its entries for their items.
    ScafoldServices::RegisterScafoldCommands();
    // The client screens' MultiClient menu (the main menu replaces its recommendations items).
    ClientsForms::Register();
    ScafoldCommands::RegisterMainMenuCommands();
    About::RegisterAboutCommands();
    GPDiary::RegisterGPDiaryCommands();
    UnitsOfMeasure::RegisterUnitsOfMeasureCommands();
    fmNozzles::RegisterNozzlesCommands();
    Overheads::RegisterOverheadsCommands();
    DataCollectionForms::RegisterDataCollectionCommands();
    ProgramSettings::RegisterProgramSettingsCommands();
    EmailSettings::RegisterEmailSettingsCommands();
    ListsForms::Register(ScafoldCommands::RegisterScreen);
    // The chemical database browser's providers follow the open dataset: a filter worked out before the dataset
    // said it was viticulture-only is worked out again.
    KestrabaseGlobal::SetProviderFilterRule([](TKestrabaseCompanyCodes &Codes) {
        if (Global::VitOnly() && !Codes.count(cdccMerado)) {
            CompanySettings::InitKestrabaseCompanyCodes();
            Codes = fmChemicals::CompanyCodes();
        }
    });
    NotesSearch::RegisterNotesCommands();
    // Every report the screens preview opens in the program's preview window.
    // The crop reports fill the report framework's hooks before its screens are registered.
    CropReportsForms::Register(ScafoldCommands::RegisterScreen);
    LSReportsForms::Register(ScafoldCommands::RegisterScreen);
    ReportsForms::Register();
    ReportsForms::Register(ScafoldCommands::RegisterScreen);
    BackupForms::Register();
    MachineryForms::Register(ScafoldCommands::RegisterScreen);
    // The register of purchases and adjustments, the door to the inventory entry dialog.
    InventoryForms::Register(ScafoldCommands::RegisterScreen);
    PaddocksForms::Register(ScafoldCommands::RegisterScreen);
    // The rainfall screens, and the daily weather rebuild of the client data updates.
    RainfallForms::Register(ScafoldCommands::RegisterScreen);
    // The laboratory test record windows.
    LabTestsForms::Register(ScafoldCommands::RegisterScreen);
    PastureForms::Register(ScafoldCommands::RegisterScreen);
    // The season estimates and the weather conversion of the vineyard models.
    VineyardForms::Register(ScafoldCommands::RegisterScreen);

    // The activity wizard's pages: the area page (the paddocks screens') first, then the entry panels by activity.
    // The livestock wizard's movement pages and the map's movement dialog.
    LSWizard::Register();
    // The mob selection and treatment pages of the livestock wizard.
    LSPagesForms::Register();
    AdvicesForms::Register();
    ExchangeForms::Register();
    // The entry pages, the back-dating dialog.
    EntryPanels::Register(ScafoldCommands::RegisterScreen);
    // The job editor answers the entry pages while it hosts them, and edits the diary's jobs.
    PadEditRecs::Register();

    // The paddock activities diary: its screen, the cropping rights its commands follow, its season costs.
    RecordsForms::Register(ScafoldCommands::RegisterScreen);
    // The map report of one job, from the diary's and the season view's pop-up menus.
    FarmMapForms::Register(ScafoldCommands::RegisterScreen);
    // A list item deleted with its data takes its activity records through the records' own deletion.
    RecDelete::Register();
    LSForms::Register(ScafoldCommands::RegisterScreen);
    AnimalsForms::Register();
    TraitsForms::Register();
    AnimalioForms::Register();
    // The animal imports' breed compositions: from the parents inside the import's transaction, or asked for.
    auto &breeds = Registry::Entry<TBreedCompositionServices>();
    breeds.CalculateBreedFromParents = [](int AnimalID) { BreedComposition::CalculateBreedFromParents(AnimalID, true); };
    breeds.AskManualBreedComposition = [](int AnimalID, const QString &VisualID) {
        TManualBreedAnswer answer;
        answer.Accepted =
            ManualBreedForm::AskManualBreedComposition(AnimalID, VisualID, answer.ApplyToAll, answer.Breeds);
        return answer;
    };

    // The program floor: the shell's editors and viewers, then the main window's steps.
    ShellWiring::Register();
    ScafoldWiring::Register();
    // The main window's budget reports follow the budget selected in the paddock-season view while it exists.
    Registry::Entry<ScafoldServices::TServices>().SelectedBudgetID = []() -> std::optional<int> {
        const TPdkYearForm *view = PdkYearView::PdkYearForm();
        return view ? std::optional<int>(view->BudgetID) : std::nullopt;
    };
}

void ConnectMainWindow(TScafoldForm *Form)
{
    if (QAction *multiClient = Form->Item(QStringLiteral("MultiClient1")); multiClient && multiClient->menu()) {
        QObject::connect(multiClient->menu(), &QMenu::aboutToShow, Form, [Form] {
            MultiClientCommands::MultiClientMenuOpening(Form->Item(QStringLiteral("ReturnToMainDataset1")),
                                                        Form->Item(QStringLiteral("miSetSharedMapMode")),
                                                        QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier);
        });
    }
}

} // namespace StartupServices
