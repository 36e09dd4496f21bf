#include "vek/StartupServices.h"

#include "vek/animals/sa_DataMod.h"
#include "vek/backup/Backup.h"
#include "vek/db/widgets/DbWidgets.h"
#include "vek/entry/dbDirect.h"
#include "vek/livestock/LSData.h"
#include "vek/records/dbRecs.h"
#include "vek/shell/NotesDataModule.h"
#include "vek/entry/forms/PadDateEdit.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/BackDater.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientData.h"
#include "vek/clients/ClientDataServices.h"
#include "vek/clients/ClientSwitch.h"
#include "vek/clients/forms/ClientsForms.h"
#include "vek/clients/forms/fmClientAdd.h"
#include "vek/clients/forms/Overheads.h"
#include "vek/clients/forms/UnitsOfMeasure.h"
#include "vek/clients/forms/fmNozzles.h"
#include "vek/clients/MultiClient.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/clients/Validation.h"
#include "vek/db/BatchNoTracking.h"
#include "vek/db/Global.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/db/MapSQLs.h"
#include "vek/db/dBLists.h"
#include "vek/entry/dbDirect.h"
#include "vek/records/RecsDatasets.h"
#include "vek/db/RecsIDs.h"
#include "vek/records/dbRecs.h"
#include "vek/farmmap/FarmMap.h"
#include "vek/farmmap/forms/FarmMapForms.h"
#include "vek/lists/forms/ListsForms.h"
#include "vek/lists/forms/CropSeedInfo.h"
#include "vek/lists/RecDelete.h"
#include "vek/paddocks/forms/PerennialListServices.h"
#include "vek/lists/ConsumableDialogs.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/lists/forms/CropRecDelete.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSLookups.h"
#include "vek/livestock/LSStockNumbers.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/forms/LSForms.h"
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/livestock/forms/LSRebuildStockForm.h"
#include "vek/lswizard/QuickNumbersPage.h"
#include "vek/lswizard/PastureCovers.h"
#include "vek/lswizard/SplitsPage.h"
#include "vek/lswizard/LSWizard.h"
#include "vek/shell/MemoEdit.h"
#include "vek/shell/OVTypes.h"
#include "platform/rtl/Classes.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/paddocks/forms/CalcTotalsForm.h"
#include "vek/machinery/forms/ListsSetup2.h"
#include "vek/machinery/forms/MachineryForms.h"
#include "vek/paddocks/forms/PadWizardPages.h"
#include "vek/paddocks/forms/ProjectAssign.h"
#include "vek/records/forms/PadWizard.h"
#include "vek/paddocks/forms/PdkYearView.h"
#include "vek/paddocks/forms/PdkYearCommands.h"
#include "vek/paddocks/forms/PdkBudgetsMaint.h"
#include "vek/paddocks/forms/PadCopy.h"
#include "vek/records/PABR.h"
#include "vek/paddocks/forms/CropPhenology.h"
#include "vek/records/forms/PdkYearCosts.h"
#include "vek/paddocks/PdkSetupAreaChange.h"
#include "lib/ovmap/MapManager.h"
#include "vek/paddocks/PaddockServices.h"
#include "vek/paddocks/forms/AreaMapTab.h"
#include "vek/paddocks/forms/MapPickPdkForm.h"
#include "vek/paddocks/forms/PaddocksForms.h"
#include "vek/paddocks/forms/PdkStatsForm.h"
#include "vek/records/PADiary.h"
#include "vek/records/forms/PadView.h"
#include "vek/reports/forms/DiaryReports.h"
#include "vek/reports/forms/ReportsForms.h"
#include "vek/clients/UserCaps.h"
#include "vek/shell/About.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/DataCollectionForms.h"
#include "vek/shell/EmailSettings.h"
#include "vek/shell/GPDiary.h"
#include "vek/shell/FarmFilter.h"
#include "vek/shell/FormTerminology.h"
#include "vek/shell/Initialise.h"
#include "vek/shell/ImportLog.h"
#include "vek/shell/InitialiseSteps.h"
#include "vek/shell/NotesSearch.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/ProgramSettings.h"
#include "vek/shell/Reminders.h"
#include "vek/shell/ScafoldCommands.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/shell/ScafoldServices.h"
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShellWiring.h"
#include "vek/shell/ScafoldWiring.h"

#include "platform/rtl/SysUtils.h"
#include "vek/shell/RecordsWiring.h"
#include "vek/farmmap/MapLinks.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>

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
    MemoEdit::Register();
    RecordsWiring::Register();
    sa_DataMod::Register();
    // What a client switch and its validation ask of the map.
    FarmMap::Register();
    // The client data updates of a switch.
    ClientData::InstallSwitchService();

    // The inventory's batch-number rules, which the option loading fills and the program settings edit.
    if (!BatchNoTracking::InventoryBatchNoTracking())
        BatchNoTracking::InitUnit();

    // Lines joining libraries none of which may use the other (the shell and the paddocks, which build on it; the
    // client screens and the livestock screens, one floor).
    Registry::Entry<Initialise::TStartupServices>().ShowCalculateAllTotals = [] {
        return CalculateTotals::ShowCalculateAllTotals();
    };
    Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>().ShowRebuildStockNumbers =
        [](int Options, double StartDate) { LSRebuildStock::ShowRebuildStockNumbers(Options, StartDate); };

    // Long calculations of the records library show the shared progress window.
    CalculateTotals::InstallCalcProgress();
    // Paddock area changes reach the records through the paddock setup routines.
    PdkSetup::InstallAreaChangePropagation();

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
    NotesSearch::RegisterNotesCommands();
    // Every report the screens preview opens in the program's preview window.
    ReportsForms::Register();
    MachineryForms::Register(ScafoldCommands::RegisterScreen);
    PaddocksForms::Register(ScafoldCommands::RegisterScreen);

    // Screens the menus, tool bar and pop-ups open by their creator's name.
    const auto screen = [](const char *Creator, std::function<QVariant()> Show) {
        ScafoldCommands::RegisterScreen(QString::fromLatin1(Creator), [Show](const QVariantList &) { return Show(); });
    };
    screen("ShowGPDiary", [] {
        GPDiary::ShowGPDiary();
        return QVariant();
    });
    screen("ShowUnitsOfMeasure", [] { return QVariant(UnitsOfMeasure::ShowUnitsOfMeasure()); });
    screen("ShowNozzles", [] {
        fmNozzles::ShowNozzles();
        return QVariant();
    });
    screen("ShowGeneralOverheads", [] {
        Overheads::ShowGeneralOverheads();
        return QVariant();
    });
    screen("ShowDataCollectionForms", [] {
        DataCollectionForms::ShowDataCollectionForms();
        return QVariant();
    });

    // The activity wizard's pages: the area page first, then the entry panels by activity.
    PadWizardPages::RegisterAreaPage();
    // The livestock wizard's movement pages and the map's movement dialog.
    LSWizard::Register();
    // The quick entry of number changes picks its mobs with the livestock screens' multiple-choice picker.
    Registry::Entry<LSWizard::TMobCodesPicker>() = [](const LSWizard::TMobCodesRequest &R,
                                                      std::vector<std::unique_ptr<TMobObj>> &Chosen) {
        TMobPickerOptions options;
        options.FarmID = R.FarmID;
        options.OperationID = R.OperationID;
        options.AtSequence = R.Sequence;
        options.AtDate = R.AtDate;
        return LSNewMobForm::SelectMobCodes(Chosen, options, true);
    };
    // The main menu's pasture covers command: the general mode at today's date.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowPastureCovers"),
                                    [](const QVariantList &) { return QVariant(LSWizard::ShowPastureCoversToday()); });
    // The split page chooses or creates each destination mob with the one-mob picker.
    Registry::Entry<LSWizard::TMobPicker>() = [](const LSWizard::TMobPickRequest &R, std::unique_ptr<TMobObj> &Mob) {
        TMobPickerOptions options;
        options.Category = R.Category;
        options.OperationID = R.OperationID;
        options.AtSequence = R.Sequence;
        options.AtDate = R.AtDate;
        options.PresetMob = R.PresetMob;
        return LSNewMobForm::SelectOrCreateMob(Mob, options);
    };
    EntryPanels::RegisterEntryPanels();
    // The back-dating dialog for the list screens, and by name for the crop setup.
    BackDater::Install();
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBackDater"), [](const QVariantList &Args) {
        return QVariant(BackDater::ShowBackDater(Args.value(0).toInt(), Args.value(1, -1).toInt()));
    });
    EntryPanels::OpenScreen() = [](const QString &What, const QString &Creator, const QVariantList &Args) {
        return ScafoldCommands::OpenScreenFor(What, Creator, Args, QStringLiteral("EntryPanels.OpenScreen()"));
    };
    // The job editor answers the entry pages while it hosts them; its notes go through the notes editor.
    PadEditRecs::Register();
    PadEditRecs::Services().ShowNotesEditor = [](TStringList &Lines, QTextEdit *LinkedDocuments) {
        return MemoEdit::ShowNotesEditor(Lines, 44, LinkedDocuments, QString());
    };
    // Its project link and the projects list are the paddocks screens' own.
    PadWizard::Services().SaveProjectJob = ProjectAssign::SaveProjectJob;
    PadWizard::Services().ShowWorkLists = [](int Page) { ListsSetup2::ShowWorkLists(Page, 1); };

    // The paddock/season view, and its hand-over to the diary keeping the paddock and season chosen.
    PdkYearView::RegisterPdkYearViewCommands();
    TPdkYearForm::SwitchToDiary() = [](TDateTime Date) { PadView::ShowPadView(true, Date); };
    ScafoldCommands::RegisterScreen(QStringLiteral("PdkYearViewToDiary"), [](const QVariantList &) {
        TPdkYearForm *view = PdkYearView::PdkYearForm();
        if (!view || !view->isVisible() || !view->btnSwitchToPaddockDiary)
            return QVariant(false);
        view->btnSwitchToPaddockDiary->click();
        return QVariant(true);
    });

    // The farms and paddocks list: from the main menu by name and from the area page; after a deletion it rebuilds
    // the activity diaries.
    PdkStatsScreen::Register();
    // The farm map's assignment of a map object (by its ID) to a paddock, a pasture area or a planting.
    const auto mapPick = [](bool (*Pick)(TMapObject *)) {
        return [Pick](const QVariantList &Args) {
            TMapObject *object = TMapManager::Instance()->FindObjectID(Args.value(0).toInt());
            return QVariant(object && Pick(object));
        };
    };
    ScafoldCommands::RegisterScreen(QStringLiteral("PickPaddockForMapObject"),
                                    mapPick(&MapPickPdkScreen::PickPaddockForMapObject));
    // The area page's Map tab: the map view, its colours and legend, the objects a click can pick.
    AreaMapTab::Register();
    // The area page's map assigns an object it was clicked on through the same dialog.
    PaddockServices::SetPickPaddockForMapObjectHook([](int ObjectID) {
        TMapObject *object = TMapManager::Instance()->FindObjectID(ObjectID);
        return object && MapPickPdkScreen::PickPaddockForMapObject(object);
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowPastureAssignment"),
                                    mapPick(&MapPickPdkScreen::ShowPastureAssignment));
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowPerennialAssignment"),
                                    mapPick(&MapPickPdkScreen::ShowPerennialAssignment));
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowFarmsAndPaddocksList"), [](const QVariantList &Args) {
        return QVariant(PdkStatsScreen::ShowFarmsAndPaddocksList(Args.value(0).toInt()));
    });
    TPdkStatsForm::SetRefreshFarmFilter([] { FarmFilter::RefreshFarmFilter(); });
    TPdkStatsForm::Services().ShowNotesEditor = [](TStringList &Lines, int Options, QTextEdit *LinkedDocuments) {
        return MemoEdit::ShowNotesEditor(Lines, Options, LinkedDocuments, QString());
    };
    // The rain gauge and soil type dialogs and the soil list belong to their areas' screens; until those are
    // connected the user is told they are not available.
    TPdkStatsForm::Services().OpenScreen = [](const QString &What, const QString &Creator, const QVariantList &Args) {
        return ScafoldCommands::OpenScreenFor(What, Creator, Args, QStringLiteral("TPdkStatsForm.OpenScreen()"));
    };
    TPdkStatsForm::SetDiaryRebuild([] {
        PadGlobals::ValidatePAD(-1, PadGlobals::vpShowProgress | PadGlobals::vpReportErrors, 0);
        if (!ProgramOptions::LastInputs().CropOnly())
            LADiary::RebuildLADiary(0, true, false, true);
    });

    // The paddock activities diary: its screen, and the cropping rights its commands follow (user right 1 converts
    // verifiable records).
    PadView::RegisterPadViewCommands(ScafoldCommands::RegisterScreen);
    PadView::SetDayReport(&DiaryReports::ShowDayReport);
    // The map report of one job, from the diary's and the season view's pop-up menus.
    FarmMapForms::Register(ScafoldCommands::RegisterScreen);
    // A list item deleted with its data takes its activity records through the records' own deletion.
    RecDelete::Register();
    // Every data module's closer, so that bulk work leaves no dataset open on rows that changed under it.
    Global::TDiaryDatasetHooks &closers = Registry::Entry<Global::TDiaryDatasetHooks>();
    closers.CloseRecsDatasets = &dbRecs::CloseRecsDatasets;
    closers.CloseDirectDatasets = [] {
        if (Direct)
            Direct->CloseDirectDatasets();
    };
    dbRecs::SetLivestockDatasetCloser([](int, const QString &) { LSDataModule::CloseLSDataSets(); });
    {
        PadView::TDiaryServices diary;
        diary.AssignProject = [](int JobNo) { ProjectAssign::ShowProjectAssign(JobNo); };
        diary.CopyActivities = [](TCopyInfoList &List) {
            return PadCopy::ShowCopyActivities(List, QString(), 0, PABR::NoPABRID);
        };
        diary.SeasonCosts = [](const QString &Season) {
            bool changed = false;
            PdkYearCosts::ShowCostsAndIncome(-1, -1, Season, changed);
        };
        diary.DeleteRecord = [](TDataSet *Record, const QString &Table, unsigned Options) {
            return RecDelete::DeleteJobOrRecord(Record, Table, Options);
        };
        diary.JobHasLinkedMainCropSowing = &RecDelete::JobHasLinkedMainCropSowing;
        diary.ShowCropRecDelete = [](int Flags, bool &Keep, bool &DeletePerennial) {
            const auto &ask = RecDeleteServices::Services().ShowCropRecDelete;
            return ask ? ask(Flags, Keep, DeletePerennial)
                       : RecDeleteServices::ShowCropRecDeleteDialog(Flags, Keep, DeletePerennial);
        };
        diary.SeasonView = [](int FarmID, int PdkID, const QString &Season) {
            PdkYearView::ShowPdkYearView(true, FarmID, PdkID, false, Season);
        };
        diary.SeedDetailsForNewLine = [](int PdkID, int CropID, double &Area) {
            return CropSeedInfo::ShowSeedDetailsForNewLine(PdkID, CropID, Area);
        };
        diary.EditJob = &PadEditRecs::EditJob;
        diary.ChangeDates = [](TCopyInfoList &List) {
            return PadDateEdit::ShowPadDateChange(List, false, QString(), nullptr, false);
        };
        PadView::SetDiaryServices(std::move(diary));
    }
    PadView::SetCropRights([] {
        TVekPermission *rights = UserCaps::Permissions();
        return PadView::TCropRights{rights->Cropping->Write(), rights->Cropping->IsReadOnly(),
                                    UserCaps::UserAbilities().contains(1)};
    });

    // The livestock activities diary: rebuilt whole after list changes and the demonstration dates' shift (with
    // progress when asked).
    ListsSetup::SetLivestockDiaryRebuild([] { LADiary::RebuildLADiary(0, false, false, false); });
    LSForms::Register(ScafoldCommands::RegisterScreen);

    // The paddock activity diary is rebuilt by the records library (after deletions, data updates, demo dates).
    Registry::Entry<ClientDataServices::TValidatePAD>() = PadGlobals::ValidatePAD;
    ScafoldCommands::RegisterScreen(QStringLiteral("ValidatePAD"), [](const QVariantList &Args) {
        PadGlobals::ValidatePAD(Args.value(0).toInt(), Args.value(1).toInt(), Args.value(2).toDouble());
        return QVariant(true);
    });

    // The deletion engines read the main window's feature flags.
    RecDeleteServices::Services().UseHorticulture = [] { return ClientFeatures::ClientFlags().UseHorticulture; };
    RecDeleteServices::Services().UseIAR = [] { return ClientFeatures::ClientFlags().UseIAR; };
    ConsumableDialogs::ClientFlags().UseHorticulture = [] { return ClientFeatures::ClientFlags().UseHorticulture; };
    ConsumableDialogs::ClientFlags().UseCorvalume = [] { return ClientFeatures::ClientFlags().UseCorvalume; };
    PerennialListServices::InstallPerennialListServices();
    PdkBudgetsMaint::SetBudgetDeletion([](int BudgetID, const QString &Season) {
        return RecDelete::DeleteFromConfig(RecDelete::ckBudget, BudgetID, Season, QString(), BudgetID, QString(),
                                           QString());
    });
    {
        PdkYearCommands::TServices &view = PdkYearCommands::Services();
        view.ShowPdkBudgetDialog = &PdkBudgetsMaint::ShowPdkBudgetDialog;
        view.SavePdkBudgetAs = &PdkBudgetsMaint::SavePdkBudgetAs;
        view.DeletePdkBudget = &PdkBudgetsMaint::DeletePdkBudget;
        view.ShowPdkYearCosts = &PdkYearCosts::ShowCostsAndIncome;
        view.ShowPadEdit = &PadEditRecs::ShowPadEdit;
        view.ShowPadDateChange = [](TCopyInfoList &Items, const QString &Season, TDataSet *DataSet) {
            return PadDateEdit::ShowPadDateChange(Items, true, Season, DataSet, true);
        };
        // The copy screen tells where its copies went; the season view reselects that paddock-season.
        view.ShowCopyActivities = [](TCopyInfoList &Items, const QString &Season, int Flags, int PdkID) {
            const bool copied = PadCopy::ShowCopyActivities(Items, Season, quint8(Flags), PdkID);
            const PadCopy::TCopyTarget &target = PadCopy::LastCopyTarget();
            if (copied && target.Valid)
                PadGlobals::LastCopyTarget() = {target.FarmID, target.PdkID, target.Season};
            return copied;
        };
    }
    PadCopy::SetBudgetDialogHook(&PdkBudgetsMaint::ShowPdkBudgetDialog);

    // The program floor: the shell's editors and viewers, then the main window's steps.
    ShellWiring::Register();
    ScafoldWiring::Register();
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
