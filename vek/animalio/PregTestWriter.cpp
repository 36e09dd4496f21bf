/*
 * Stores pregnancy tests from an imported file. ImportPregnancyTests walks the matched rows, or
 * looks up the animals itself, and has StagePregnancyTest parse the records into memory;
 * CreatePregnancyTestRecords then groups the staged tests and writes them through
 * SavePregnancyTests. A record that cannot be staged is logged and left out, while an error during
 * writing ends the whole run. Staging must be finished before writing starts, because the groups
 * hold pointers into the vector of staged tests.
 */
#include "vek/animalio/PregTestWriter.h"

#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/ImportPrompts.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/BreedValueObjects.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/Errors.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"
#include "vek/livestock/LADiary.h"
#include "vek/livestock/LSPickLists.h"
#include "vek/livestock/LSStockingQueries.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace PregTestWriter {

using namespace ImportMatching;

namespace {

const QString kVID = QStringLiteral("VID");
// Positions in the PregColumns input; the value found there is the file's column number, negative
// when the file has no such column.
enum { pcPregnant = 3, pcDate = 4, pcTimeOfPaturition = 5, pcEmbryo = 6, pcFoetalAge = 7, pcWeight = 8 };
constexpr int kPregnancyTestOperation = 1171;

// The predicted birth group is a number: a time of parturition that is no whole number is not stored.
QVariant BirthGroup(const QString &Text)
{
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

// Text that is no whole number counts as 0 here: "2" gives 2, while "2.5" and an empty text give
// 0.
int WholeNumber(const QString &Text)
{
    bool ok = false;
    const int n = Text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// Writes the rows of one group. All its tests carry the same JobNo, which ties them to the one
// activity that the caller inserts afterwards.
void SavePregnancyTests(TImportMatchModel &M, const std::vector<const TStagedTest *> &Group, int JobNo, int Sequence)
{
    for (const TStagedTest *t : Group) {
        // A count of embryos outweighs the yes/no column: "No" with 2 embryos is stored as
        // pregnant, -1.
        const bool pregnant = t->Pregnant || t->Embryo > 0;
        dbUtil::ExecBoundSQL(
            QStringLiteral("INSERT INTO SA_PregTests (ClientID, AnimalID, Pregnant, TheDate, Embryo, JobNo, "
                           "PredictedBirthGroup, PredictedBirthDate, FoetalAge) VALUES (:C, :A, :P, :D, :E, :J, :G, "
                           "NULL, :F)"),
            {{QStringLiteral("C"), AppContext::CurrentClientID},
             {QStringLiteral("A"), t->AnimalID},
             {QStringLiteral("P"), pregnant ? -1 : 0},
             {QStringLiteral("D"), t->TestDate},
             {QStringLiteral("E"), t->Embryo},
             {QStringLiteral("J"), JobNo},
             {QStringLiteral("G"), BirthGroup(t->TimeOfPaturition)},
             {QStringLiteral("F"), t->FoetalAge}});
        AnimalJobs::InsertSAJob(t->AnimalID, JobNo, Sequence, t->TestDate, kPregnancyTestOperation, 0, QString(), 0, 0,
                                0, 0);
        if (t->Weight > 0)
            AnimalJobs::SetAnimalJobWeight(t->AnimalID, JobNo, t->TestDate, t->Weight);
        if (!t->Fate.isEmpty()) {
            QString message, fateID;
            BreedValueObjects::GetFateID(t->Fate, message, fateID);
            // A message from the lookup becomes a warning, and the animal's fate is left as it
            // was; the rest of its test is still stored.
            if (!message.isEmpty())
                M.Log.LogEvent(QString(), QString(), TImportEventLog::ekWarning, message, false);
            else
                dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET FateID = :F, FateDate = :D WHERE "
                                                    "AnimalID = :A"),
                                     {{QStringLiteral("F"), fateID.toInt()},
                                      {QStringLiteral("D"), t->TestDate},
                                      {QStringLiteral("A"), t->AnimalID}});
        }
        // MissingImportData goes by the presence of an embryo text, not its value: "0" clears the
        // flag, an empty cell sets it.
        dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = True, MissingImportData = :M "
                                            "WHERE AnimalID = :A"),
                             {{QStringLiteral("M"), t->HasEmbryo ? 0 : -1}, {QStringLiteral("A"), t->AnimalID}});
    }
}

} // namespace

// Fills a local TStagedTest and appends it as the last step, so a failure halfway leaves Tests
// unchanged. The catch turns a rejected value into a log entry and false, which lets the import go
// on with the next record.
bool StagePregnancyTest(TImportMatchModel &M, int AnimalID, TCSVRecord *Record, std::vector<TStagedTest> &Tests)
{
    const auto &cols = M.Inputs().PregColumns;
    const QString vid = M.GetRecordVisualID(Record);
    TStagedTest t;
    t.AnimalID = AnimalID;
    t.TestDate = SysUtils::DateOf(M.Inputs().ImportDate);
    try {
        // A column missing from the file reads as empty text, so its field keeps the default.
        const auto text = [&](int Entry) { return cols[size_t(Entry)] >= 0 ? Record->Column(cols[size_t(Entry)]) : QString(); };
        if (cols[pcPregnant] >= 0 && !M.ParseYesNo(text(pcPregnant).trimmed(), t.Pregnant) &&
            !text(pcPregnant).trimmed().isEmpty())
            throw EConvertError(QStringLiteral("\"%1\" is not a valid value for \"Pregnant\"").arg(text(pcPregnant)));
        t.TimeOfPaturition = text(pcTimeOfPaturition);
        t.HasEmbryo = cols[pcEmbryo] >= 0 && !text(pcEmbryo).trimmed().isEmpty();
        t.Embryo = WholeNumber(text(pcEmbryo));
        t.FoetalAge = WholeNumber(text(pcFoetalAge));
        if (cols[pcWeight] >= 0 && !text(pcWeight).trimmed().isEmpty()) {
            double weight = 0;
            if (!SysUtils::TryStrToFloat(text(pcWeight).trimmed(), weight) || !std::isfinite(weight))
                throw EConvertError(QStringLiteral("\"%1\" is not a valid weight").arg(text(pcWeight)));
            // Four decimals are kept: 412.34567 * 10000 = 4123456.7, rounded to 4123457, gives
            // 412.3457.
            t.Weight = std::round(weight * 10000) / 10000;
        }
        if (cols[pcDate] >= 0) {
            QString date = text(pcDate).trimmed();
            TDateTime value = 0;
            // Asked as a date of a trait column of that name, without the choice to give up.
            while (!date.isEmpty() && !SysUtils::TryStrToDate(date, value)) {
                bool aborted = false;
                const QString answer = ImportPrompts::AskForImportValue(QStringLiteral("Trait"), QStringLiteral("PregTestDate"),
                                                                        date, ImportPrompts::vkDate, false, aborted);
                // The same text given back ends the asking; it still does not parse, so the test
                // falls back to the import date. An emptied answer ends the loop too, with the
                // same date.
                if (answer == date)
                    break;
                date = answer;
            }
            if (!date.isEmpty())
                t.TestDate = SysUtils::TryStrToDate(date, value) ? SysUtils::DateOf(value)
                                                                 : SysUtils::DateOf(M.Inputs().ImportDate);
        }
        QString pdkName, mobCode;
        // Needs the final TestDate, so it follows the date parsing. When no place is found both
        // IDs go to -99, which puts such animals of one day into a common group.
        if (!Whereabouts::GetAnimalWhereabouts(AnimalID, 99999999, t.MobID, pdkName, mobCode, t.PdkID, t.TestDate))
            t.MobID = t.PdkID = -99;
    } catch (const std::exception &e) {
        M.Log.LogEvent(kVID, vid, TImportEventLog::ekError,
                       QStringLiteral("Process Animal Whereabouts Error; ") + QString::fromUtf8(e.what()), false);
        return false;
    }
    Tests.push_back(t);
    return true;
}

void CreatePregnancyTestRecords(TImportMatchModel &M, const std::vector<TStagedTest> &Tests)
{
    try {
        // The built-in activity: the diary lists its records as pregnancy tests.
        const int activity = LSPickLists::GetBuiltInActivityID(QStringLiteral("Pregnancy"));
        // Sorted by day, then mob, then paddock. Twelve tests of one day in paddock 7, ten from
        // mob 3 and two from mob 4, make two activities with tallies 10 and 2.
        std::map<std::tuple<TDateTime, int, int>, std::vector<const TStagedTest *>> groups;
        for (const TStagedTest &t : Tests)
            groups[{t.TestDate, t.MobID, t.PdkID}].push_back(&t);
        M.StartProgress(int(groups.size()), QStringLiteral("Creating Pregnancy Test Records..."));
        for (const auto &[key, group] : groups) {
            M.StepProgress();
            const auto &[date, mob, pdk] = key;
            const int jobNo = Formulae::GetNextPrimaryID();
            const int sequence = Formulae::GetNextPrimaryID();
            SavePregnancyTests(M, group, jobNo, sequence);
            const int tally = LSStockingQueries::GetMobTallyBefore(sequence, pdk, mob, date);
            dbUtil::ExecBoundSQL(
                QStringLiteral("INSERT INTO LS_MobRecs (ClientID, MatingID, MobID, PdkID, JobNo, [Sequence], TheDate, "
                               "ActivityID, ConID, MethodID, Tally, CurrentMobTally, DueDate) VALUES (:C, :Mating, :Mob, "
                               ":Pdk, :Job, :Seq, :D, :Act, -1, -1, :Tally, :Current, NULL)"),
                {{QStringLiteral("C"), AppContext::CurrentClientID},
                 {QStringLiteral("Mating"), M.Inputs().MatingID},
                 {QStringLiteral("Mob"), mob},
                 {QStringLiteral("Pdk"), pdk},
                 {QStringLiteral("Job"), jobNo},
                 {QStringLiteral("Seq"), sequence},
                 {QStringLiteral("D"), date},
                 {QStringLiteral("Act"), activity},
                 {QStringLiteral("Tally"), int(group.size())},
                 {QStringLiteral("Current"), tally}});
        }
    } catch (const std::exception &e) {
        M.Log.LogEvent(QString(), QString(), TImportEventLog::ekError,
                       QStringLiteral("Create Pregnancy Tests Error; ") + QString::fromUtf8(e.what()), false);
        // Passed on after logging, so that the enclosing transaction sees the failure and is not
        // committed.
        throw;
    }
}

void ImportPregnancyTests(TImportMatchModel &M)
{
    const TDateTime started = SysUtils::Now();
    TIncomingList *records = M.Inputs().Records;
    // Reorders the caller's list in place; records with the same ID keep their former order, and
    // that is the order in which their tests are staged.
    if (records)
        std::stable_sort(records->begin(), records->end(),
                         [](const TIncomingRecord &A, const TIncomingRecord &B) { return A.ID < B.ID; });
    QString failure;
    try {
        dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(), [&] {
            // Clears the marks of earlier imports first, so that afterwards the flags stand for
            // this run. Being inside the transaction, the clearing is undone with the rest on
            // failure.
            dbUtil::ExecBoundSQL(QStringLiteral("UPDATE SA_AllAnimals SET JustImported = False, MissingImportData = False"), {});
            std::vector<TStagedTest> tests;
            M.StartProgress(int(M.Rows().size()), QStringLiteral("Finding Animal Whereabouts..."));
            if (M.Inputs().KeyColumns[1] >= 0) {
                for (const TMatchRow &row : M.Rows()) {
                    M.StepProgress();
                    if (row.MatchedTo.isEmpty())
                        continue;
                    // A replaced tag's match ("*") carries its record; the others take every record of the ID.
                    const bool replaced = row.MatchedTo.endsWith(u'*');
                    if (replaced) {
                        if (row.Record)
                            StagePregnancyTest(M, row.AnimalID, row.Record, tests);
                        continue;
                    }
                    // With no list the loop runs over an empty one. It does not stop at the first
                    // hit, so an animal can have several tests.
                    for (const TIncomingRecord &r : records ? *records : TIncomingList())
                        if (r.ID.compare(row.MatchedTo, Qt::CaseInsensitive) == 0)
                            StagePregnancyTest(M, row.AnimalID, r.Record, tests);
                }
            } else if (M.Inputs().KeyColumns[2] >= 0 && records) {
                for (const TIncomingRecord &r : *records) {
                    // This path does not use the matched rows; a result of 0 or less counts as no
                    // animal, and the record is passed over.
                    const int animal = M.LocateByKeys(r.Record, QString());
                    if (animal > 0)
                        StagePregnancyTest(M, animal, r.Record, tests);
                }
            }
            CreatePregnancyTestRecords(M, tests);
        });
    } catch (const std::exception &e) {
        M.Aborted = true;
        // An EAbort leaves the failure text empty; other exceptions hand their message to
        // LogAborted.
        if (!dynamic_cast<const EAbort *>(&e))
            failure = QString::fromUtf8(e.what());
    }
    if (!M.LogAborted(started, failure))
        M.Log.LogImportComplete(0, 0, started, SysUtils::Now());
    M.StartProgress(0, QString());
    if (!M.Aborted) {
        // The import is already committed at this point: a failed rebuild goes to the error trap
        // and does not undo the stored tests.
        try {
            LADiary::RebuildLADiary(0, false, false, false);
        } catch (const std::exception &) {
            Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("RebuildLADiary"));
        }
    }
}

} // namespace PregTestWriter
