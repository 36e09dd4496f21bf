/*
 * Binds screen names to the functions that open the traits windows and reports, so that a window
 * can be opened by name with a list of arguments. Each lambda reads its arguments by position,
 * hands them to a form or report and answers with a QVariant. The editors of one animal's records
 * refuse an animal number that is not above zero. The setup window and the reports, apart from
 * ShowDLWGReport, answer True without telling what happened in them. Register opens nothing
 * itself, and its lambdas capture nothing, so they stay valid after it returns.
 */
#include "vek/traits/forms/TraitsForms.h"

#include "vek/animals/RecordArgs.h"
#include "vek/base/Screens.h"
#include "vek/traits/forms/AnimalDetailsReport.h"
#include "vek/traits/forms/AnimalListReports.h"
#include "vek/traits/forms/BirthGroupReport.h"
#include "vek/traits/forms/BloodlineReport.h"
#include "vek/traits/forms/BreedingForm.h"
#include "vek/traits/forms/LiveweightGainReport.h"
#include "vek/traits/forms/MissingInfoReports.h"
#include "vek/traits/forms/PregnancyLists.h"
#include "vek/traits/forms/BreedValueRecordForm.h"
#include "vek/traits/forms/PerfGroupSelect.h"
#include "vek/traits/forms/SetupForm.h"
#include "vek/traits/forms/TraitBrowseSelect.h"
#include "vek/traits/forms/TraitRecordForm.h"
#include "vek/traits/forms/TraitsDataEntryForm.h"
#include "vek/traits/forms/WeightRecordForm.h"

namespace TraitsForms {

namespace {

using ScafoldCommands::RegisterScreen;

// The record editors' screens take (AnimalID, Visual ID, ...) and answer whether they saved.
int Animal(const QVariantList &Args)
{
    // A missing or non-numeric first argument gives 0, which the "> 0" tests of the editors turn
    // into False.
    return Args.value(0).toInt();
}
QString VisualID(const QVariantList &Args)
{
    // There is no test on this one: when the argument is missing, the editor gets an empty text.
    return Args.value(1).toString();
}

} // namespace

// The position in the list is the whole contract with the caller. QList::value gives a default for
// an index past the end, so a list that is too short does not fail but arrives as 0, an empty text
// or the default named in the call. Inserting an argument in the middle would shift the later ones
// for existing callers without a compile error.
void Register()
{
    RegisterScreen(QStringLiteral("ShowSATraitsSetup"), [](const QVariantList &Args) {
        SetupForm::ShowSATraitsSetup(Args.value(0, 0).toInt());
        return QVariant(true);
    });
    // (AnimalID)
    RegisterScreen(QStringLiteral("EditBreedComposition"), [](const QVariantList &Args) {
        // The && stops at an animal number of 0, so the dialog is not opened and the caller gets
        // the same False as from the editor itself.
        return QVariant(Animal(Args) > 0 && BreedingForm::EditBreedComposition(Animal(Args)));
    });
    RegisterScreen(QStringLiteral("AddWeightRecord"), [](const QVariantList &Args) {
        return QVariant(Animal(Args) > 0 && WeightRecordForm::AddWeightRecord(Animal(Args), VisualID(Args)));
    });
    // (AnimalID, Visual ID, the TWeightObj)
    RegisterScreen(QStringLiteral("EditWeightRecord"), [](const QVariantList &Args) {
        // Reading a TWeightObj from a value of another type would give a default-constructed
        // record, and the dialog would open on it as if it were the stored one.
        if (Animal(Args) <= 0 || !Args.value(2).canConvert<TWeightObj>())
            return QVariant(false);
        const TWeightObj w = Args.value(2).value<TWeightObj>();
        TraitRecords::TWeighing old;
        // The animal comes from the first argument and not from the object, so the caller must
        // pass the one that owns the weighing. The dialog keeps WeightID for the saved record and
        // compares TheDate with the day entered.
        old.AnimalID = Animal(Args);
        old.TheDate = w.TheDate;
        old.Weight = w.Weight;
        old.WeightID = w.WeightID;
        old.Comment = w.Comment;
        return QVariant(WeightRecordForm::EditWeightRecord(Animal(Args), VisualID(Args), old));
    });
    // (AnimalID, Visual ID, "Single" or "Multiple")
    RegisterScreen(QStringLiteral("AddTraitRecord"), [](const QVariantList &Args) {
        return QVariant(Animal(Args) > 0 &&
                        TraitRecordForm::AddTraitRecord(Animal(Args), VisualID(Args), Args.value(2).toString()));
    });
    // (AnimalID, Visual ID, "Single" or "Multiple", the TTraitRecObj)
    RegisterScreen(QStringLiteral("EditTraitRecord"), [](const QVariantList &Args) {
        // The record is at index 3 here, one further than for weights and breed values, because
        // index 2 holds the "Single" or "Multiple" text.
        if (Animal(Args) <= 0 || !Args.value(3).canConvert<TTraitRecObj>())
            return QVariant(false);
        return QVariant(TraitRecordForm::EditTraitRecord(Animal(Args), Args.value(3).value<TTraitRecObj>(),
                                                         Args.value(2).toString(), VisualID(Args)));
    });
    // (mode: 0 add, 1 edit) True when values were applied.
    RegisterScreen(QStringLiteral("ShowTraitsDataEntry"), [](const QVariantList &Args) {
        // An empty list gives mode 0, so the window opens for adding.
        return QVariant(TraitsDataEntryForm::Execute(Args.value(0, 0).toInt()));
    });
    RegisterScreen(QStringLiteral("AddBreedValueRecord"), [](const QVariantList &Args) {
        return QVariant(Animal(Args) > 0 && BreedValueRecordForm::AddBreedValueRecord(Animal(Args), VisualID(Args)));
    });
    // (AnimalID, Visual ID, the TTraitRecObj)
    RegisterScreen(QStringLiteral("EditBreedValueRecord"), [](const QVariantList &Args) {
        // With only (17, "A12") in the list, index 2 yields an invalid QVariant, which does not
        // convert, and the answer is False.
        if (Animal(Args) <= 0 || !Args.value(2).canConvert<TTraitRecObj>())
            return QVariant(false);
        return QVariant(BreedValueRecordForm::EditBreedValueRecord(Animal(Args), VisualID(Args),
                                                                   Args.value(2).value<TTraitRecObj>()));
    });
    // (show statement, show description)
    RegisterScreen(QStringLiteral("ShowAnimalListReport"), [](const QVariantList &Args) {
        AnimalListReports::ShowAnimalListReport(Args.value(0).toString(), Args.value(1).toString());
        return QVariant(true);
    });
    RegisterScreen(QStringLiteral("ShowAnimalActivitiesReports"), [](const QVariantList &) {
        AnimalListReports::ShowAnimalActivitiesReports();
        return QVariant(true);
    });
    // (AnimalID, TSARepPara)
    RegisterScreen(QStringLiteral("ShowAnimalDetailsReport"), [](const QVariantList &Args) {
        AnimalDetailsReport::ShowAnimalDetailsReport(Args.value(0).toInt(), Args.value(1).value<TSARepPara>());
        return QVariant(true);
    });
    // (AnimalID)
    RegisterScreen(QStringLiteral("PrintBloodline"), [](const QVariantList &Args) {
        TBloodlineNode root;
        // The node must be loaded before it is printed, and it lives only until this lambda
        // returns.
        root.Load(Args.value(0).toInt());
        BloodlineReport::PrintBloodline(root);
        return QVariant(true);
    });
    // (the tag of the register's checked show item, -1 for none)
    RegisterScreen(QStringLiteral("ShowPerformanceGroupListing"), [](const QVariantList &Args) {
        // The default counts only for an absent argument: an empty list gives -1, but a list
        // holding an invalid QVariant gives 0 through toInt.
        PerfGroupSelect::ShowPerformanceGroupListing(Args.value(0, -1).toInt());
        return QVariant(true);
    });
    // (the tag of the register's checked show item, -1 or none for the main menu's command)
    RegisterScreen(QStringLiteral("ShowDLWGReport"), [](const QVariantList &Args) {
        // The report's own result is passed on here, so a caller can tell False from True.
        return QVariant(LiveweightGainReport::ShowDLWGReport(Args.value(0, -1).toInt()));
    });
    // (the tag of the register's checked show item, -1 for none)
    RegisterScreen(QStringLiteral("ShowPregnancyReports"), [](const QVariantList &Args) {
        PregnancyLists::ShowPregnancyReports(Args.value(0, -1).toInt());
        return QVariant(true);
    });
    RegisterScreen(QStringLiteral("ShowPregnancyTestReports"), [](const QVariantList &Args) {
        BirthGroupReport::ShowPregnancyTestReports(Args.value(0, -1).toInt());
        return QVariant(true);
    });
    RegisterScreen(QStringLiteral("ShowMissingInformationReports"), [](const QVariantList &Args) {
        MissingInfoReports::ShowMissingInformationReports(Args.value(0, -1).toInt());
        return QVariant(true);
    });
    // (the tag of the register's checked show item, -1 or none for the main menu's command)
    RegisterScreen(QStringLiteral("ShowTraitBrowseSelect"), [](const QVariantList &Args) {
        TraitBrowseSelect::ShowTraitBrowseSelect(Args.value(0, -1).toInt());
        return QVariant(true);
    });
}

} // namespace TraitsForms
