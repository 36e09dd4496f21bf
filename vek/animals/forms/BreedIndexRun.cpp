/*
 * Runs the breed index generation between a question and a log window. The work happens in a
 * callback of the progress window, which passes positions out and cancel requests in; its result
 * and any exception are kept in locals and dealt with after that window has returned.
 */
#include "vek/animals/forms/BreedIndexRun.h"

#include "platform/rtl/Classes.h"
#include "vek/animals/BreedIndexGeneration.h"
#include "vek/base/Progress.h"
#include "vek/base/VekMessage.h"
#include "vek/base/widgets/ProgressForm.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/JobNotesEdit.h"

namespace BreedIndexRun {

void GenerateBreedIndexes(const QString &Caption)
{
    if (VekMessage::AskYesNoYesDefault(Caption, QStringLiteral("Generate BI"), QStringLiteral("Generate Breed Indexes now?"),
                                       4, VekMessage::taCenter) == 7)
        return;
    BreedIndexGeneration::TRun run;
    std::exception_ptr failure;
    ProgressForm::RunWithProgress(
        [&](bool &Cancelled) {
            TProgress progress;
            // Each progress step updates the window and also picks up a cancel, either from this
            // update or from the window's own flag.
            QObject::connect(&progress, &TProgress::progressChanged, &progress, [&](int Position, int) {
                bool cancelled = false;
                ProgressForm::UpdateProgressWindow(Position, progress.text(), cancelled);
                if (cancelled || Cancelled)
                    progress.cancel();
            });
            // The exception is held here and thrown again below, so it does not pass through
            // RunWithProgress.
            try {
                run = BreedIndexGeneration::GenerateAll(progress, [&] {
                    return VekMessage::AskYesNoYesDefault(Caption, QStringLiteral("Generate BI"),
                                                          QStringLiteral("Are you sure you want to cancel this process?"),
                                                          4, VekMessage::taCenter) != 7;
                });
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Caption, QStringLiteral("Breed Indexes"), QStringLiteral("Generating Breed Indexes"), true);
    if (failure)
        std::rethrow_exception(failure);
    // A cancelled run or an empty log ends without a tag file or notes editor.
    if (run.Cancelled || run.Log.isEmpty())
        return;
    const QStringList tags = BreedIndexGeneration::TakeTagList(run.Log);
    if (!tags.isEmpty())
        BreedIndexGeneration::StoreTagFile(tags, dbUtil::GetCurrentDateTime());
    TStringList lines;
    lines.AddStrings(run.Log);
    NotesEditor::ShowNotesEditor(lines, 16, nullptr, QString());
}

} // namespace BreedIndexRun
