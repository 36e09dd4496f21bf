#include "vek/shell/ShellWiring.h"

#include "vek/base/LogViewer.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/Screens.h"
#include "vek/clients/forms/fmClientAdd.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/paddocks/forms/PdkStatsForm.h"
#include "vek/paddocks/forms/PdkYearCommands.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/ImportLog.h"
#include "vek/shell/NotesDataModule.h"
#include "vek/shell/OVTypes.h"
#include "vek/shell/ScafoldStatusBar.h"
#include "vek/shell/ShowTip.h"

namespace ShellWiring {

void Register()
{
    // The notes data module, made at the database start-up.
    NotesData::Register();
    // The tip window for the screens below the main window: (caption, heading, text) of a help text.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowTip"), [](const QVariantList &Args) {
        return QVariant(ShowTipForm::ShowTip(Args.value(0).toString(), Args.value(1).toString(), QString(), QString(),
                                             QString(), false, Args.value(2).toString()));
    });
    // The databases' "Company Specific" stage at start-up.
    CompanySettings::RegisterCompanySettingsHandler();
    // The screens below the main window show their logs in the log viewer.
    Registry::Entry<LogViewer::TLogViewer>().Show = &ImportLog::ShowLogFile;
    // Long work below the main window names itself in a status panel.
    Registry::Entry<Scafold::TStatusNote>().Show = &ScafoldStatusBar::ShowStatusNote;
    // The livestock setup lists edit their code lists through the shell's editor.
    auto &setup = Registry::Entry<LSSetupLists::TSetupHooks>();
    setup.EditTypeCodes = [](const QString &ListName, const QString &Caption, const QString &Field,
                             const QString &Label, int Width) {
        return OVTypes::EditTypeCodes(ListName, Caption, {TTypeDisplay(Field, Label, 0, Width, 0)}, false);
    };
    // The client screen's region and company name lists too.
    Registry::Entry<fmClientAdd::TTypeListEditor>().EditTypeCodes = [](const QString &ListName, const QString &Caption,
                                                                       const QString &Field, const QString &Label,
                                                                       int Width, int ControlKind) {
        return OVTypes::EditTypeCodes(ListName, Caption, {TTypeDisplay(Field, Label, 1, Width, ControlKind)}, false);
    };
    // The entry pages open other areas' screens by name.
    Registry::Entry<EntryPanels::TOpenScreen>() = [](const QString &What, const QString &Creator,
                                                     const QVariantList &Args) {
        return ScafoldCommands::OpenScreenFor(What, Creator, Args, QStringLiteral("EntryPanels.OpenScreen()"));
    };
    // The farms and paddocks list opens other areas' screens. The rain gauge and soil type dialogs and the soil list
    // belong to their areas' screens; until those are connected the user is told they are not available.
    Registry::Entry<TPdkStatsServices>().OpenScreen = [](const QString &What, const QString &Creator,
                                                         const QVariantList &Args) {
        return ScafoldCommands::OpenScreenFor(What, Creator, Args, QStringLiteral("TPdkStatsForm.OpenScreen()"));
    };
    // The paddock/season view's budget export, with the view's budget made current around it.
    Registry::Entry<PdkYearCommands::TServices>().ExportBudgetToAccounting = [] {
        ScafoldCommands::OpenScreenFor(QStringLiteral("Export Budget to Accounting Software"),
                                       ScafoldCommands::Screen<"ShowExportBudget">(), {},
                                       QStringLiteral("TPdkYearForm.ExportBudgetClick()"));
    };
}

} // namespace ShellWiring
