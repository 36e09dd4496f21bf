#include "vek/animals/forms/LivestockActivity.h"

#include "vek/animals/AnimalObjects.h"
#include "vek/animals/TagFile.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSJobServices.h"

#include <QScopeGuard>

namespace LivestockActivity {

namespace {

// Entry mode of a wizard started from the animal register.
constexpr int kRegisterEntry = 3;

} // namespace

bool RunForAnimals(const TAnimalList &Animals, int RecordKind, bool Fixed)
{
    LSJobServices::TLSWizardData &wizard = LSJobServices::LSWizardData();
    wizard.LoadState = kRegisterEntry;
    const auto back = qScopeGuard([&wizard] { wizard.LoadState = 0; });
    wizard.JobNo = -1;
    wizard.SetSequence(99999999);
    wizard.IsEdit = false;
    wizard.IsInsert = false;
    // The wizard's animal page starts from the user's tag filter.
    wizard.SelectByIAR = true;

    TagFile::TTagItems tags;
    for (int i = 0; i < Animals.Count(); ++i) {
        auto copy = std::make_unique<TAnimalObj>();
        copy->AnimalID = Animals.Items(i)->AnimalID;
        copy->VisualID = Animals.Items(i)->VisualID;
        const QString key = QString::number(copy->AnimalID);
        tags.Add(key, std::move(copy));
    }
    TagFile::FilterByTagList(tags, TagFile::kkAnimalID);

    LSEditRecs::TLSWizardRequest request;
    const TDateTime now = dbUtil::GetCurrentDateTime();
    request.Date = SysUtils::DateOf(now);
    request.Time = SysUtils::TimeOf(now);
    request.RecordKind = RecordKind;
    request.FixedOperation = Fixed;
    request.ShowTime = true;
    request.RestrictedList = false;
    return LSEditRecs::ShowLSWizard(request);
}

} // namespace LivestockActivity
