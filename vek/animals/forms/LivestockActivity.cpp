/*
 * Prepares the shared livestock wizard and job editor for callers that hold only animals or a job
 * number. Both functions change state that outlives the call, the wizard data in one and a
 * dataset's filter in the other, and scope guards undo the entry mode and the dataset changes on
 * return or exception. Starting a wizard goes from animal list to tag filter to request; editing
 * goes from operation number to table name to dataset.
 */
#include "vek/animals/forms/LivestockActivity.h"

#include "vek/animals/AnimalObjects.h"
#include "vek/animals/TagFile.h"
#include "vek/base/VekMessage.h"
#include "vek/db/RecsIDs.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LSData.h"
#include "vek/livestock/LSJobAnimals.h"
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
        // The key is taken before the move below, which leaves copy empty; the list gets its own
        // objects, so the caller's animals stay untouched.
        const QString key = QString::number(copy->AnimalID);
        tags.Add(key, std::move(copy));
    }
    TagFile::FilterByTagList(tags, TagFile::kkAnimalID);

    LSEditRecs::TLSWizardRequest request;
    // The clock is read once and split, so date and time belong together: two readings around
    // midnight could pair the old day with 00:00.
    const TDateTime now = dbUtil::GetCurrentDateTime();
    request.Date = SysUtils::DateOf(now);
    request.Time = SysUtils::TimeOf(now);
    request.RecordKind = RecordKind;
    request.FixedOperation = Fixed;
    request.ShowTime = true;
    request.RestrictedList = false;
    return LSEditRecs::ShowLSWizard(request);
}

bool EditJob(int OperationID, int JobNo, int AnimalID, const QString &Caption)
{
    TLSData *data = LSDataModule::GetLSData();
    const QString table = dbRecs::GetTableNameForActivityID(OperationID, true);
    // A missing data module, an operation without a table and a table without a dataset all end as
    // null here and share one note.
    TDataSet *set = data && !table.isEmpty() ? data->FindDataset(table) : nullptr;
    if (!set) {
        VekMessage::ShowMessageBox(Caption, QStringLiteral("Edit Transaction"),
                                   QStringLiteral("This livestock transaction cannot be edited"), VekMessage::mkNote,
                                   VekMessage::taCenter);
        return false;
    }
    // The dataset as it was, put back however the edit ends.
    const QString filter = set->Filter();
    const bool filtered = set->Filtered(), open = set->Active();
    const auto restore = qScopeGuard([&] {
        // Closed before the old filter goes back, and opened again only if it was open on entry.
        set->Close();
        set->SetFilter(filter);
        set->SetFiltered(filtered);
        if (open)
            set->Open();
    });
    set->Close();
    set->SetFilter(QStringLiteral("(JobNo = %1)").arg(JobNo));
    set->SetFiltered(true);
    set->Open();
    // Only an empty pregnancy test takes this way out, and it answers True whatever the user
    // picks; other empty sets go on to the preparation below.
    if (set->IsEmpty() && dbRecs::GetRecsIDForActivityID(OperationID, true) == rkPregnancyTest) {
        if (VekMessage::AskYesNoCancel(QStringLiteral("Edit Livestock Job"), QStringLiteral("Confirm"),
                                       QStringLiteral("This livestock activity cannot be edited.\r\n\r\nDo you want to "
                                                      "remove this animal from the job?"),
                                       VekMessage::mkQuestion, VekMessage::taCenter) == 6)
            LSJobAnimals::RemoveAnimalFromJob(AnimalID, JobNo);
        return true;
    }
    int recsID = 0;
    if (!LSJobServices::PrepareLSRecordEdit(set, recsID, true))
        return true;
    LSJobServices::TLSWizardData &w = LSJobServices::LSWizardData();
    w.IsEdit = false;
    w.IsInsert = false;
    LSEditRecs::EditLivestockRecord(set, recsID);
    return true;
}

} // namespace LivestockActivity
