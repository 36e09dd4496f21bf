/*
 * Connects screen names and registry entries to the windows of the individual animal screens, so
 * that other code can open them by name without knowing the form classes. Each screen receives its
 * arguments as a QVariantList, and the ones that read an argument supply a default for a missing
 * one. The registry entries give AnimalRegister and AnimalSelection the callbacks they need from
 * the forms. No window opens while Register runs: the lambdas work when they are called, so it has
 * to run before a screen or callback is asked for.
 */
#include "vek/animals/forms/AnimalsForms.h"

#include "vek/animals/AnimalRegister.h"
#include "vek/animals/AnimalSelection.h"
#include "vek/animals/forms/AssignIdentityForm.h"
#include "vek/animals/forms/BulkAddForm.h"
#include "vek/animals/forms/IARMainForm.h"
#include "vek/animals/forms/OrphanedJobsForms.h"
#include "vek/animals/forms/SearchAnimalForm.h"
#include "vek/animals/forms/SelectVIDFromCSVForm.h"
#include "vek/animals/forms/VIDListForm.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"

namespace AnimalsForms {

void Register()
{
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowVIDList"), [](const QVariantList &) {
        VIDListForm::ShowTagList();
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowAnimalRecords"), [](const QVariantList &Args) {
        // Without an argument the register opens embedded, since the default is 1; an explicit 0
        // turns that off.
        IARMainForm::ShowAnimalRegister(Args.value(0, 1).toInt() != 0);
        return QVariant(true);
    });
    // (the wizard flag) True when closed with "&Close".
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowBulkAdd"), [](const QVariantList &Args) {
        return QVariant(BulkAddForm::Execute(Args.value(0, 0).toInt() != 0));
    });
    // (the automatic flag) True when a run finished.
    ScafoldCommands::RegisterScreen(QStringLiteral("RecalculateAllWhereabouts"), [](const QVariantList &Args) {
        return QVariant(OrphanedJobsForms::RecalculateAllWhereabouts(Args.value(0, 0).toInt() != 0));
    });
    // "Assign Tagged Animals To Mobs", modal; the register shows the new mobs afterwards.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowAssignIdentity"), [](const QVariantList &) {
        AssignIdentityForm::AssignIdentity();
        return QVariant();
    });
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowOrphanedJobRecords"), [](const QVariantList &) {
        OrphanedJobsForms::ShowOrphanedJobRecords();
        return QVariant();
    });
    // The refresh does nothing while no register window exists, so callers need not check for one
    // first.
    Registry::Entry<AnimalRegister::TRefreshAnimalRegister>() = [] {
        if (TfmIARMain *w = IARMainForm::Instance())
            w->ReShow();
    };
    // The caller gets back the SQL and the result; the description and the two transfer texts are
    // locals that end with the call.
    Registry::Entry<AnimalSelection::TSelectionDialogs>().Search = [](QString &SQL) {
        QString description, transferredOut, transferredIn;
        return SearchAnimalForm::SearchForAnimal(SQL, description, false, transferredOut, transferredIn);
    };
    Registry::Entry<AnimalSelection::TSelectionDialogs>().SelectTags = [](int Options, bool AddNewTags,
                                                                           TagFile::TTagItems *Rows) {
        // SelectTags takes this by name, so it needs a variable, but its value is not passed on.
        int keyKind = 0;
        return SelectVIDFromCSVForm::SelectTags(Rows, Options, false, keyKind, false, true, AddNewTags);
    };
}

} // namespace AnimalsForms
