#include "vek/livestock/forms/LSForms.h"

#include "vek/base/Registry.h"
#include "vek/clients/forms/MultiClientCommands.h"
#include "vek/livestock/forms/LSNewMobForm.h"
#include "vek/livestock/forms/LSRebuildStockForm.h"
#include "vek/lswizard/QuickNumbersPage.h"
#include "vek/lswizard/SplitsPage.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/forms/LSActivitiesSetup.h"
#include "vek/livestock/forms/LSCategoriesForm.h"
#include "vek/livestock/forms/LSDiaryForm.h"
#include "vek/livestock/forms/LSFatesForm.h"
#include "vek/livestock/forms/LSMatingSeasons.h"
#include "vek/livestock/forms/LSMobNotesForm.h"
#include "vek/livestock/forms/LSMobsForm.h"
#include "vek/livestock/forms/LSProduceConfig.h"

namespace LSForms {

void Register(const TScreenRegistrar &Register)
{
    // The livestock wizard's quick entry of number changes picks its mobs with the livestock screens' multiple-choice picker.
    Registry::Entry<LSWizard::TMobCodesPicker>() = [](const LSWizard::TMobCodesRequest &R,
                                                      std::vector<std::unique_ptr<TMobObj>> &Chosen) {
        TMobPickerOptions options;
        options.FarmID = R.FarmID;
        options.OperationID = R.OperationID;
        options.AtSequence = R.Sequence;
        options.AtDate = R.AtDate;
        return LSNewMobForm::SelectMobCodes(Chosen, options, true);
    };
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
    // The multi-client commands rebuild the stock numbers in the livestock screens' rebuild window.
    Registry::Entry<MultiClientCommands::TMultiClientCommandHooks>().ShowRebuildStockNumbers =
        [](int Options, double StartDate) { LSRebuildStock::ShowRebuildStockNumbers(Options, StartDate); };
    Register(QStringLiteral("ShowLSDiary"), [](const QVariantList &Args) {
        LSDiaryForm::ShowLSDiary(Args.value(0, true).toBool(), Args.value(1, 0.0).toDouble());
        return QVariant(true);
    });
    Register(QStringLiteral("ShowMobsAndCategories"), [](const QVariantList &) {
        LSMobsForm::ShowMobsConfiguration();
        return QVariant(true);
    });
    Register(QStringLiteral("ShowLivestockCategoriesMaintenance"), [](const QVariantList &Args) {
        return QVariant(LSCategoriesForm::ShowCategoriesMaintenance(Args.value(0).toString()));
    });
    Register(QStringLiteral("ShowMobNotes"), [](const QVariantList &Args) {
        LSMobNotesForm::ShowMobNotes(Args.value(0, false).toBool());
        return QVariant(true);
    });
    LSCategoriesForm::Register();
    // The livestock diary's rebuild, by name for the screens that change what it lists.
    Register(QStringLiteral("RebuildLADiary"), [](const QVariantList &Args) {
        LADiary::RebuildLADiary(Args.value(0).toDouble(), Args.value(1).toBool(), Args.value(2).toBool(),
                                Args.value(3).toBool());
        return QVariant(true);
    });
    // The livestock setup lists.
    // The single animal editor's paddock/mob picker: its entries in, the chosen row out (-1 none).
    Register(QStringLiteral("SelectPaddockMob"), [](const QVariantList &Args) {
        return QVariant(LSNewMobForm::SelectPaddockMob(Args.value(0).toStringList()));
    });
    // The animal search's mob criterion: the mob-code picker refills the user's mob filter rows; the mobs shown
    // ticked in, True when the user chose.
    Register(QStringLiteral("SelectMobCodesFilter"), [](const QVariantList &Args) {
        QStringList mobs = Args.value(0).toStringList();
        return QVariant(LSMobNotesForm::SelectMobCodesFilter(mobs, false, false));
    });
    // The fate pickers of the single animal editor: {FateID, name, date}; Cancel gives -1 (add) or the given fate
    // with its name and date unchanged (edit).
    Register(QStringLiteral("AddFateDetails"), [](const QVariantList &) {
        QString name;
        TDateTime date = 0;
        const int id = LSFates::AddFateDetails(name, date);
        return QVariant(QVariantList{id, name, double(date)});
    });
    Register(QStringLiteral("EditFateDetails"), [](const QVariantList &Args) {
        QString name = Args.value(2).toString();
        const TDateTime given = Args.value(3).toDouble();
        TDateTime date = given;
        const int id = LSFates::EditFateDetails(Args.value(0).toInt(), Args.value(1).toString(), name, given, date);
        return QVariant(QVariantList{id, name, double(date)});
    });
    Register(QStringLiteral("ShowLSFates"), [](const QVariantList &) {
        LSFates::ShowLSFates();
        return QVariant(true);
    });
    Register(QStringLiteral("ShowLSActivitiesSetup"), [](const QVariantList &) {
        LSActivitiesSetup::ShowLSActivitiesSetup();
        return QVariant(true);
    });
    Register(QStringLiteral("ShowMatingSeasons"), [](const QVariantList &) {
        LSMatingSeasons::ShowMatingSeasons();
        return QVariant(true);
    });
    Register(QStringLiteral("ShowLSProduceConfig"), [](const QVariantList &Args) {
        LSProduceConfig::ShowLSProduceConfig(Args.value(0, 0).toInt());
        return QVariant(true);
    });
    Registry::Entry<LSSetupLists::TSetupHooks>().ShowLSFates = [] { LSFates::ShowLSFates(); };
}

} // namespace LSForms
