#include "vek/advices/forms/AdvicesForms.h"

#include "vek/advices/forms/AlterDescriptions.h"
#include "vek/advices/forms/LSSANRecs.h"
#include "vek/advices/forms/LSSupplierList.h"
#include "vek/advices/forms/SANListForm.h"
#include "vek/advices/forms/ShearingForm.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Errors.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/livestock/LSNoticeHooks.h"
#include "vek/advices/forms/WoolBook.h"
#include "vek/advices/forms/WoolBrandForm.h"
#include "vek/advices/forms/WoolReportsForm.h"
#include "vek/advices/forms/WoolTestsForm.h"
#include "vek/livestock/LSSetupLists.h"

namespace AdvicesForms {

void Guarded(const QString &Routine, const std::function<void()> &Step)
{
    try {
        Step();
    } catch (const EAbort &) {
    } catch (...) {
        Global::ResetBusyCursor();
        Errors::ShowErrorTrap(std::current_exception(), Routine);
    }
}

void Register()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("DisplaySANList"), [](const QVariantList &Args) {
        SANListForm::DisplaySANList(Args.isEmpty() ? -1 : Args.value(0).toInt());
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowTransportAndChargesLists"), [](const QVariantList &Args) {
        LSSupplierList::ShowTransportAndChargesLists(Args.isEmpty() ? 1 : Args.value(0).toInt());
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowAlterMobDescriptions"), [](const QVariantList &) {
        AlterDescriptions::ShowAlterDescriptions();
        return QVariant();
    });
    // The wool book, opened by the main menu's wool records item.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowWoolSystem"), [](const QVariantList &) {
        WoolBook::ShowWoolBook();
        return QVariant();
    });
    // The wool reports' selector, opened by the main menu's wool reports item.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowWoolReports"), [](const QVariantList &) {
        WoolReportsForm::ShowWoolReports();
        return QVariant();
    });
    // The tests dialog of a lot of the wool book's shearing: True when a lot was saved.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowWoolTests"), [](const QVariantList &Args) {
        return QVariant(WoolTestsForm::ShowWoolTests(WoolBook::CurrentShearingID(), Args.value(0).toInt()));
    });
    // The shearing dialog for a new shearing, from the shearing page of the livestock wizard: the new ID, 0 when
    // cancelled.
    ScafoldCommands::RegisterScreen(QStringLiteral("AddShearing"), [](const QVariantList &) {
        int id = 0;
        return QVariant(ShearingForm::AddShearing(id) ? id : 0);
    });
    // The wool brand dialog of the produce items list and the bale descriptions.
    Registry::Entry<LSSetupLists::TSetupHooks>().AddWoolBrand = WoolBrandForm::AddWoolBrand;
    Registry::Entry<LSSetupLists::TSetupHooks>().EditWoolBrand = WoolBrandForm::EditWoolBrand;
    Registry::Entry<LSJobServices::TShowSANForJob>() = [](int JobNo, int Mode, TDateTime TheDate) {
        LSSANRecs::ShowSANForJob(JobNo, Mode, TheDate);
    };
}

} // namespace AdvicesForms
