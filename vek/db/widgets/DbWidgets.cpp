#include "vek/db/widgets/DbWidgets.h"

#include "vek/base/DataModules.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/db/widgets/Browse.h"
#include "vek/db/widgets/JobNotesEdit.h"
#include "vek/records/CalcProgress.h"
#include "vek/base/BusyCursor.h"

namespace DbWidgets {

void Register()
{
    DataModules::Register(
        DataModules::ModuleOf(40, QStringLiteral("Browse"), Browse, "  Browse DataModule is NIL - Creating new"));
    DataModules::Register(
        DataModules::ModuleOf(50, QStringLiteral("LSBrowse"), LSBrowse, "  DataModule is NIL - Creating new"));
    NotesEditor::RegisterJobNotesEditor();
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
}

} // namespace DbWidgets
