/*
 * Connects the lists screens to the rest of the program in a single start-up call. Handlers go
 * into shared registry slots and library hooks, and the caller's registrar gets one named function
 * per screen. These functions capture nothing and run when the screen is opened, so they read
 * settings and registry entries as they stand at that moment. Each takes its arguments from a
 * variant list, fills in what was left out, and returns an invalid variant when its screen has no
 * result to give.
 */
#include "vek/lists/forms/ListsForms.h"

#include "lib/kestrabase/KestrabaseGlobal.h"
#include "lib/kestrabase/KestrabaseImport.h"
#include "lib/kestrabase/forms/fmKestrabase.h"
#include "vek/base/LogViewer.h"
#include "vek/base/Registry.h"
#include "vek/db/Settings.h"
#include "vek/lists/RecDeleteServices.h"
#include "vek/lists/forms/BeeHiveConfig.h"
#include "vek/lists/forms/CropSeedInfo.h"
#include "vek/livestock/LADiary.h"
#include "vek/records/DiaryServices.h"
#include "vek/lists/forms/CropRecDelete.h"
#include "vek/lists/forms/CropSetup.h"
#include "vek/lists/forms/Rootstock.h"
#include "vek/lists/forms/UnitsDialogs.h"
#include "vek/lists/forms/fmChemicals.h"
#include "vek/lists/forms/fmListsSetup.h"
#include "vek/lists/forms/fmMergeForm.h"
#include "vek/lists/forms/fmSLWTest.h"
#include "vek/lists/forms/fmWeedsPastureAndPestStagesList.h"

namespace {

// Turns the filter's chemical types into the set type the browser takes, by testing each ordinal
// in turn. An empty filter gives an empty set.
TKestrabaseChemTypes ChemTypesOfFilter()
{
    TKestrabaseChemTypes types;
    // The bound is inclusive because LastOrdinal is itself a valid type, not a count.
    for (int i = 0; i <= KestrabaseTypes::LastOrdinal<TKestrabaseChemType>(); ++i)
        if (CompanySettings::KestrabaseFilter().ChemTypes.Contains(TKestrabaseChemType(i)))
            types.insert(TKestrabaseChemType(i));
    return types;
}

} // namespace

namespace ListsForms {

// The registrar is used only while this runs and is not kept.
void Register(const TScreenRegistrar &Register)
{
    RecDeleteServices::InstallScreenDefaults();
    // The provider last in view in the chemical database window becomes the filter's company code.
    Registry::Entry<CompanySettings::TLastSelectedCompanyCodeSource>() = [] {
        // Asked again on each call, so the filter follows the provider now in view and not the one
        // at start-up.
        return int(Kestrabase_GetLastSelectedCompanyCode());
    };
    // The chemical database browser with the company settings' filters, {caption, target type}; the provider last
    // in view there becomes the company settings' code.
    KestrabaseBrowserForm::Install();
    // The chemical database import's error file in the program's log viewer.
    KestrabaseImport::SetImportLogViewer([](const QString &File, const QString &Caption, int Width, int Height,
                                            bool WordWrap) {
        return LogViewer::ShowLogFile(File, Caption, Width, Height, WordWrap, 0);
    });
    Register(QStringLiteral("ShowKestrabaseDlg"), [](const QVariantList &Args) {
        // A missing caption becomes "Chemical Database" and a missing target type 0. The three
        // empty strings stand where the list screen passes a product name, an active and a
        // registration code, so no product is named here.
        const int result = ShowKestrabaseDlg(0, Args.value(0, QStringLiteral("Chemical Database")).toString(),
                                             fmChemicals::CompanyCodes(), fmChemicals::IndustryTypes(),
                                             ChemTypesOfFilter(), Args.value(1).toInt(), QString(), QString(),
                                             QString());
        // Runs whatever the result, because the provider can change by browsing alone, without a
        // product being chosen.
        CompanySettings::UpdateKestrabaseCompanyCode();
        return QVariant(result);
    });
    // The paddock diary's seed details of a new line and its sowing-record delete question.
    PadView::TDiaryServices &diary = Registry::Entry<PadView::TDiaryServices>();
    // The diary's services are one shared object. Only the two members set here are replaced.
    diary.SeedDetailsForNewLine = [](int PdkID, int CropID, double &Area) {
        return CropSeedInfo::ShowSeedDetailsForNewLine(PdkID, CropID, Area);
    };
    diary.ShowCropRecDelete = [](int Flags, bool &Keep, bool &DeletePerennial) {
        // The service is looked up at each question, so a handler installed later is used. An
        // empty one falls back to the standard dialog.
        const auto &ask = Registry::Entry<RecDeleteServices::TServices>().ShowCropRecDelete;
        return ask ? ask(Flags, Keep, DeletePerennial)
                   : RecDeleteServices::ShowCropRecDeleteDialog(Flags, Keep, DeletePerennial);
    };
    // The livestock activities diary is rebuilt whole after list changes.
    Registry::Entry<ListsSetup::TLivestockDiaryRebuild>() = [] { LADiary::RebuildLADiary(0, false, false, false); };
    Register(QStringLiteral("ShowWeedsAndPastureList"), [](const QVariantList &) {
        fmWeedsPastureAndPestStagesList::ShowWeedsAndPastureList();
        return QVariant();
    });
    Register(QStringLiteral("ShowPestGrowthStagesList"), [](const QVariantList &) {
        fmWeedsPastureAndPestStagesList::ShowPestGrowthStagesList();
        return QVariant();
    });
    Register(QStringLiteral("ShowRootstockAndClones"), [](const QVariantList &Args) {
        Rootstock::ShowRootstockAndClones(Args.value(0).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowConsumablesList"), [](const QVariantList &Args) {
        // Gives the default only for an argument that was not passed. With no arguments the call
        // is (0, -1, 3); with one argument of 2 it is (2, -1, 3). The first and third are cut to a
        // byte, so 256 would arrive as 0.
        const auto arg = [&Args](int i, int Default) { return i < Args.size() ? Args.at(i).toInt() : Default; };
        return QVariant(ListsSetup::ShowConsumablesList(static_cast<unsigned char>(arg(0, 0)), arg(1, -1),
                                                        static_cast<unsigned char>(arg(2, 3))));
    });
    UnitsDialogs::RegisterUnitsDialogs();
    Register(QStringLiteral("ShowLabTestItemsSetup"), [](const QVariantList &Args) {
        LabTestItems::ShowLabTestItemsSetup(Args.value(0).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowCropSetup"), [](const QVariantList &Args) {
        // Without an argument the options are 7, while the call for a single crop below defaults
        // to 9.
        CropSetup::ShowCropSetup(Args.value(0, 7).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowCropSetupForCrop"), [](const QVariantList &Args) {
        // A missing page number becomes 0, which is the default page, and a missing crop becomes
        // 0.
        CropSetup::ShowCropSetupForCrop(Args.value(0).toInt(), Args.value(1).toInt(), Args.value(2, 9).toInt());
        return QVariant();
    });
    Register(QStringLiteral("ShowMergeItems"),
             [](const QVariantList &Args) { return QVariant(fmMergeItems::ShowMergeItems(Args.value(0).toString())); });
    Register(QStringLiteral("ShowBeeHiveConfig"), [](const QVariantList &) {
        BeeHiveConfig::ShowBeeHiveConfig();
        return QVariant();
    });
}

} // namespace ListsForms
