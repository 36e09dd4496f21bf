#include "vek/shell/ShellWiring.h"

#include "platform/rtl/Classes.h"
#include "vek/base/LogViewer.h"
#include "vek/base/Registry.h"
#include "vek/base/Scafold.h"
#include "vek/base/Screens.h"
#include "vek/clients/forms/fmClientAdd.h"
#include "vek/entry/forms/PadEditRecs.h"
#include "vek/entry/panels/EntryPanels.h"
#include "vek/paddocks/forms/PdkStatsForm.h"
#include "vek/shell/FarmFilter.h"
#include "vek/livestock/LSSetupLists.h"
#include "vek/livestock/LSStockNumbers.h"
#include "vek/lswizard/LSWizard.h"
#include "vek/shell/CompanySettings.h"
#include "vek/shell/ImportLog.h"
#include "vek/shell/MemoEdit.h"
#include "vek/shell/NotesDataModule.h"
#include "vek/shell/OVTypes.h"
#include "vek/shell/ScafoldStatusBar.h"

namespace ShellWiring {

void Register()
{
    // The notes data module, made at the database start-up.
    NotesData::Register();
    // The databases' "Company Specific" stage at start-up.
    CompanySettings::RegisterCompanySettingsHandler();
    // The screens below the main window show their logs in the log viewer.
    Registry::Entry<LogViewer::TLogViewer>().Show = &ImportLog::ShowLogFile;
    // Long work below the main window names itself in a status panel.
    Registry::Entry<Scafold::TStatusNote>().Show = &ScafoldStatusBar::ShowStatusNote;
    // The stock numbers batch shows its log in the log viewer.
    Registry::Entry<LSStockNumbers::TLogViewer>() = [](const QString &FileName) {
        ImportLog::ShowLogFile(FileName, QString(), 0, 0, false, 0);
    };
    // The livestock setup lists edit their code lists and notes through the shell's editors.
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
    setup.ShowNotesEditor = [](TStringList &Lines, bool ReadOnly) {
        return MemoEdit::ShowNotesEditor(Lines, ReadOnly ? MemoEdit::noViewOnly : 0, nullptr, QString());
    };
    // The livestock wizard's notes.
    Registry::Entry<LSWizard::TNotesEditor>() = [](QStringList &Lines, int Options, QTextEdit *LinkedDocuments) {
        TStringList lines;
        lines.AddStrings(Lines);
        if (!MemoEdit::ShowNotesEditor(lines, Options, LinkedDocuments, QString()))
            return false;
        Lines = QStringList();
        for (int i = 0; i < lines.Count(); ++i)
            Lines << lines.Strings(i);
        return true;
    };
    // The entry pages open other areas' screens by name; the job editor edits its notes in the notes editor.
    Registry::Entry<EntryPanels::TOpenScreen>() = [](const QString &What, const QString &Creator,
                                                     const QVariantList &Args) {
        return ScafoldCommands::OpenScreenFor(What, Creator, Args, QStringLiteral("EntryPanels.OpenScreen()"));
    };
    Registry::Entry<PadEditRecs::TServices>().ShowNotesEditor = [](TStringList &Lines, QTextEdit *LinkedDocuments) {
        return MemoEdit::ShowNotesEditor(Lines, 44, LinkedDocuments, QString());
    };
    // The farms and paddocks list's notes editor, farm filter refresh and other areas' screens.
    Registry::Entry<TPdkStatsServices>().RefreshFarmFilter = [] { FarmFilter::RefreshFarmFilter(); };
    Registry::Entry<TPdkStatsServices>().ShowNotesEditor = [](TStringList &Lines, int Options,
                                                              QTextEdit *LinkedDocuments) {
        return MemoEdit::ShowNotesEditor(Lines, Options, LinkedDocuments, QString());
    };
    // The rain gauge and soil type dialogs and the soil list belong to their areas' screens; until those are
    // connected the user is told they are not available.
    Registry::Entry<TPdkStatsServices>().OpenScreen = [](const QString &What, const QString &Creator,
                                                         const QVariantList &Args) {
        return ScafoldCommands::OpenScreenFor(What, Creator, Args, QStringLiteral("TPdkStatsForm.OpenScreen()"));
    };
}

} // namespace ShellWiring
