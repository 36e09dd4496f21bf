#include "vek/db/widgets/DbWidgets.h"

#include "lib/ovcont/ovWizard.h"
#include "vek/base/DataModules.h"
#include "vek/base/BusyCursor.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/db/BrowseSupport.h"
#include "vek/db/BulkTables.h"
#include "vek/db/DiaryDatasetHooks.h"
#include "vek/db/Version.h"
#include "vek/db/MapSQLs.h"
#include "vek/db/dBLists.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/db/widgets/ListFill.h"
#include "vek/livestock/LSLookups.h"
#include "vek/records/CalcProgress.h"
#include "vek/records/PadWizGlobals.h"

namespace DbWidgets {

namespace {

// The records reach the activity wizard on screen, the one wizard form there is at a time.
void RegisterActivityWizard()
{
    PadWizGlobals::TActivityWizard wizard;
    wizard.CurrentActivityID = [] {
        TWizardForm *form = ovWizard::WizardForm;
        if (!form || !form->isVisible())
            return -1;
        return form->CurrentActivity ? form->CurrentActivity->ActivityID : 0;
    };
    wizard.IndexOfActivity = [](int ActivityID) {
        if (TWizardForm *form = ovWizard::WizardForm)
            for (size_t i = 0; i < form->Activities.size(); ++i)
                if (form->Activities[i]->ActivityID == ActivityID)
                    return int(i);
        return -1;
    };
    wizard.ActivityPage = [](int ActivityID) -> QWidget * {
        TWizardForm *form = ovWizard::WizardForm;
        if (!form)
            return nullptr;
        try {
            return form->GetActivityForm(ActivityID);
        } catch (const Exception &) {
            return nullptr;
        }
    };
    wizard.EntrySource = [](QWidget *Page) { return dynamic_cast<const PadWizGlobals::TEntryDatasetSource *>(Page); };
    Registry::Entry<PadWizGlobals::TActivityWizard>() = wizard;
}

} // namespace

void Register()
{
    RegisterActivityWizard();
    // What the generic browser needs of the data layer: the ORDER BY rewrite, the crosstab's copy, the user's words
    // and the edition that has no browser.
    auto &browse = Registry::Entry<BrowseView::TBrowseServices>();
    browse.FeatureUnavailable = [] { return Version::Sedrowick(); };
    browse.SetSQLSortOrder = &dbUtil::SetSQLSortOrder;
    browse.MainDatabase = [] { return dbUtil::CurrentDataAlias; };
    browse.CopyTable = [](TDataSet *Source, const QString &TableName) { dbUtil::CopyTable(Source, TableName, Global::TVekAlias::VEK); };
    browse.ApplyTerminology = &BrowseSupport::ApplyTerminologyToText;
    DataModules::Register(
        DataModules::ModuleOf(40, QStringLiteral("Browse"), Browse, "  Browse DataModule is NIL - Creating new"));
    DataModules::Register(
        DataModules::ModuleOf(50, QStringLiteral("LSBrowse"), LSBrowse, "  DataModule is NIL - Creating new"));
    NotesEditor::RegisterJobNotesEditor();
    // "Browse Any Dataset (F4)": the data-table picker, which shows the chosen table in the browser.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBrowseAnyDataset"), [](const QVariantList &) {
        PickBrowse::ShowPickBrowse();
        return QVariant();
    });
    // The records' long work under the shared progress window, whose bar follows the window's progress object;
    // at each report the window's Cancel is read and pending events run, as its own reports do.
    Registry::Entry<PadGlobals::TProgressWindow>().Run = [](const PadGlobals::TProgressWork &Work,
                                                            const QString &Caption, const QString &Title,
                                                            const QString &Text, bool ShowCancel) {
        return ProgressForm::RunWithProgress(
            [&Work](bool &Cancelled) {
                TfmProgress *form = ProgressForm::fmProgress();
                TProgress *progress = form->Progress();
                const QMetaObject::Connection reports =
                    QObject::connect(progress, &TProgress::progressChanged, form, [form, &Cancelled](int, int) {
                        Cancelled = form->Cancelled();
                        Global::RefreshActiveForm(true);
                    });
                try {
                    Work(*progress);
                } catch (...) {
                    QObject::disconnect(reports);
                    throw;
                }
                QObject::disconnect(reports);
            },
            Caption, Title, Text, ShowCancel);
    };
    // The lists' and map reports' datasets close with the diaries' before bulk work.
    auto &closers = Registry::Entry<Global::TDiaryDatasetHooks>();
    closers.CloseAllListTables = &dBLists::CloseAllListTables;
    closers.CloseAllMapRepTables = &dbMapReps::CloseAllMapSQLs;
}

} // namespace DbWidgets
