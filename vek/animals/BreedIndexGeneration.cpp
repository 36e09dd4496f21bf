/*
 * Walks through the animals of the database, has the breed indexes of each one recalculated and
 * gathers a text log of those that need attention. GenerateAll collects problems, animals lacking
 * a breed or sex, and Visual IDs separately, and joins them only at the end of a complete run.
 * TakeTagList later splits the Visual IDs off that log by its marker line, and StoreTagFile can
 * save them as an imported file.
 */
#include "vek/animals/BreedIndexGeneration.h"

#include "lib/ovdata/ovData.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/base/Progress.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <cmath>

namespace BreedIndexGeneration {

namespace {
// GenerateAll writes this line and TakeTagList searches for it by exact match, so no other log
// line may have the same text.
const QString kTagListLine = QStringLiteral("CSV Animal List");
const QString kOperation = QStringLiteral("Generating Breed Indexes");
} // namespace

TRun GenerateAll(TProgress &Progress, const std::function<bool()> &ConfirmCancel)
{
    TRun run;
    // The count and the row query share this text so that the total matches the rows walked. The
    // LEFT JOIN keeps animals without a breed, which have to be reported.
    const QString from = QStringLiteral(" FROM SA_AllAnimals LEFT JOIN QV_Breeds ON QV_Breeds.BreedID = SA_AllAnimals.BreedID");
    const int total = dbUtil::OpenBoundQuery(QStringLiteral("SELECT COUNT(AnimalID)") + from, {})->Field(0)->AsInteger();
    const auto stop = [&] {
        if (!Progress.isCancelled())
            return false;
        if (ConfirmCancel())
            return true;
        // A declined cancel is cleared, otherwise the question would come back before the next
        // animal.
        Progress.clearCancel();
        return false;
    };
    if (stop()) {
        run.Cancelled = true;
        return run;
    }
    run.Log << QStringLiteral("This list contains animals for which breed indexes could not be generated")
            << QStringLiteral("These animals can be found using the 'Show Animals / From CSV File...' option") << QString()
            << QStringLiteral("The following animals have missing or invalid breed values")
            << QStringLiteral("----------------------------------------------------------");
    // These two heading lines are there from the start, which is why the test after the loop asks
    // for more than 2 entries.
    QStringList lacking{QStringLiteral("The following animals have either no sex or breed"),
                        QStringLiteral("-------------------------------------------------")};
    QStringList tags;
    Progress.setMaximum(100);
    Progress.setText(kOperation);
    const std::unique_ptr<TovQuery> q = dbUtil::OpenBoundQuery(
        QStringLiteral("SELECT SA_AllAnimals.AnimalID, SA_AllAnimals.VisualID, SA_AllAnimals.Sex, QV_Breeds.Breed") + from, {});
    int done = 0;
    for (q->First(); !q->Eof(); q->Next()) {
        if (stop()) {
            run.Cancelled = true;
            return run;
        }
        const int id = q->Field(0)->AsInteger();
        const QString vid = q->Field(1)->AsString(), sex = q->Field(2)->AsString(), breed = q->Field(3)->AsString();
        // An animal without a Visual ID is neither calculated nor logged, as there is nothing to
        // list it by, but it still counts towards the progress.
        if (id != 0 && !vid.isEmpty() && !breed.isEmpty() && !sex.isEmpty()) {
            QString problem;
            dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
                BreedValueObjects::RecalculateBreedIndexes(id, vid, breed, problem, sex);
            });
            if (!problem.isEmpty()) {
                run.Log << problem;
                tags << vid;
            }
        } else if (!vid.isEmpty()) {
            lacking << vid + (breed.isEmpty() && sex.isEmpty() ? QStringLiteral(" - no breed, no sex")
                              : breed.isEmpty()               ? QStringLiteral(" - no breed")
                                                              : QStringLiteral(" - no sex"));
            tags << vid;
        }
        ++done;
        // The percentage is cut, not rounded: 2 of 3 animals gives 66. The test on total avoids a
        // division by zero.
        Progress.setProgress(total > 0 ? int(std::trunc(100.0 * done / total)) : 100);
    }
    if (lacking.size() > 2)
        run.Log << QString() << lacking;
    // The tags must be the last thing added, because TakeTagList takes everything after the marker
    // as Visual IDs.
    if (!tags.isEmpty())
        run.Log << kTagListLine << tags;
    return run;
}

QStringList TakeTagList(QStringList &Log)
{
    const int at = int(Log.indexOf(kTagListLine));
    if (at < 0)
        return {};
    // The tags are copied before the log is shortened; the marker line itself ends up in neither
    // list.
    const QStringList tags = Log.mid(at + 1);
    Log = Log.mid(0, at);
    return tags;
}

QString StoreTagFile(const QStringList &VisualIDs, TDateTime Now)
{
    const QString name = QStringLiteral("Breed Index Generation on ") +
                         SysUtils::DateTimeToQDateTime(Now).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    // The contents are one column with its heading: the IDs A1 and A2 give "VisualID\r\nA1\r\nA2",
    // with no line break at the end.
    dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_ImportedTextFiles (ClientID, UniqueID, CSVType, ImportFilename, "
                                        "FileTimestamp, LastImported, FileContents) VALUES (:c, :u, 0, :n, :s, :l, :t)"),
                         {{QStringLiteral("c"), AppContext::CurrentClientID},
                          {QStringLiteral("u"), Formulae::GetNextPrimaryID()},
                          {QStringLiteral("n"), name},
                          {QStringLiteral("s"), double(Now)},
                          {QStringLiteral("l"), double(Now)},
                          {QStringLiteral("t"), (QStringList{QStringLiteral("VisualID")} + VisualIDs).join(QStringLiteral("\r\n"))}});
    return name;
}

} // namespace BreedIndexGeneration
