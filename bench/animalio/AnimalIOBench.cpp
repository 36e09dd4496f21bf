// The animal file import on a client of 50,000 animals (ANIMALS_BENCH sets another number; IMPORT_BENCH the number
// of incoming animals, 100,000 by default). Measured: importing the incoming animals of ten columns (visual ID, sex,
// five traits, two weights, a breed value) through the engine's automatic matching and the writer, against bound
// inserts of the same animal, trait and weight rows in one transaction (target at most 5x); building the matching
// state for 10,000 incoming IDs (loading and automatic matching) against reading the visual IDs of SA_AllAnimals
// alone (target at most 3x). The writes are rolled back after each run.
// The animal file screens: a delimited file of IMPORT_BENCH animals and ten columns from Continue through the engine and
// the writer, against the same bound inserts (target at most 6x); reading and preparing its data lines against
// reading its lines and splitting them with ParseStringEx (target at most 2x); exporting the client's animals with
// ten columns and three weights each, against one SELECT of those columns written whole (target at most 3x).
// The BreedPlan EBV file: IMPORT_BENCH detail lines (five breeding values and an accuracy each, half of them of
// animals in the register) read, matched and written as traits through the engine, against bound inserts of the
// same new animals and trait rows in one transaction (target at most 5x).
// Run: QT_QPA_PLATFORM=offscreen animalio_bench (on an optimised build)

#include "bench/RatioReporter.h"
#include "bench/records/ScaledClient.h"
#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/TextFiles.h"
#include "vek/animalio/AnimalFileWriter.h"
#include "vek/animalio/BreedPlanFiles.h"
#include "vek/animalio/BreedPlanWriters.h"
#include "vek/animalio/CSVExport.h"
#include "vek/animalio/CSVImport.h"
#include "vek/base/Registry.h"
#include "vek/base/VekMessage.h"
#include "vek/db/GlobalText.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/Formulae.h"
#include "vek/db/dbUtil.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <deque>

namespace {

using namespace ImportMatching;

// Reads a whole number from the environment. qEnvironmentVariableIntValue gives 0 for an unset or
// unparsable variable, so those cases, 0 itself and negative numbers all fall back to Default.
int Count(const char *Variable, int Default)
{
    const int n = qEnvironmentVariableIntValue(Variable);
    return n > 0 ? n : Default;
}

// The position in this list is shared: name i is stored under TraitID 5001 + i by MakeClient, and
// the bare inserts write to the same IDs. Reordering or adding names changes both sides.
const QStringList kTraits{"BenchT1", "BenchT2", "BenchT3", "BenchT4", "BenchT5"};

// Called first by the benchmarks that need the client. The static's initialiser does the work once
// per process, so any command line filter or order finds the same register, and the cost falls
// before the timed loop.
void MakeClient()
{
    [[maybe_unused]] static const int animals = [] {
        MakeBenchDatabases(true);
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        ConfigFiler::SetConfigUserName(QStringLiteral("bench"), true);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        // The SQL below spells the client as a literal 1, so it relies on this constant having
        // that value too.
        AppContext::CurrentClientID = LivestockFixture::ClientID;
        // BaseAnimals is taken off the requested number, so ANIMALS_BENCH names the size of the
        // whole register and not an addition to it.
        const int n = AnimalFixture::Build(Count("ANIMALS_BENCH", 50000) - AnimalFixture::BaseAnimals);
        // Five numeric traits, BenchT1 as 5001 up to BenchT5 as 5005. They stay for the whole run,
        // outside the transactions that the benchmarks roll back.
        for (int i = 0; i < kTraits.size(); ++i)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, "
                                                "CreateType, IsCurrent) VALUES (1, :ID, :Name, 'N', 'S', True)"),
                                 {{QStringLiteral("ID"), 5001 + i}, {QStringLiteral("Name"), kTraits[i]}});
        return n;
    }();
}

// An incoming file held in memory. Records points into Storage, so a TFile has to outlive any
// model built on it, and a copy's Records would still point at the original's Storage.
struct TFile {
    // A deque because push_back leaves references to its elements valid. A vector would move its
    // elements as it grew and leave the pointers in Records dangling.
    std::deque<TCSVRecord> Storage;
    TIncomingList Records;
    TColumnList Columns;
};

// Half the incoming animals are in the register, half are new.
void MakeFile(TFile &File, int Incoming)
{
    File.Columns.clear();
    int position = 0;
    // Positions count from 1 in the order of the calls below: VisualID gets 1 and Other gets 10.
    // That order has to match the order of the values pushed into Storage.
    const auto column = [&](const QString &Field, const QString &Type) {
        File.Columns.push_back({Field, TCSVObj(Type, ++position, Field)});
    };
    column(QStringLiteral("VisualID"), QStringLiteral("Animal"));
    column(QStringLiteral("Sex"), QStringLiteral("Animal"));
    for (const QString &t : kTraits)
        column(t, QStringLiteral("Trait"));
    column(QStringLiteral("Weaning"), QStringLiteral("Weight"));
    column(QStringLiteral("Yearling"), QStringLiteral("Weight"));
    column(QStringLiteral("Other"), QStringLiteral("Animal"));
    // Both lists are emptied together, since the old Records point at the Storage elements that go
    // here.
    File.Storage.clear();
    File.Records.clear();
    for (int i = 0; i < Incoming; ++i) {
        // Odd i takes a registered animal, even i a new one: 1 gives the visual ID of animal 1001,
        // 3 that of 1002, while 0 and 2 give NEWB0 and NEWB2. The bare inserts use the same split.
        const QString vid = i % 2 ? AnimalFixture::VisualIDOf(1001 + i / 2) : QStringLiteral("NEWB%1").arg(i);
        // Ten values, one for each column declared above. Every third animal from the first is M,
        // the others F. The traits 1 to 5 and the weights 200 and 300 are the figures the bare
        // inserts write.
        File.Storage.push_back({{vid, i % 3 ? "F" : "M", "1", "2", "3", "4", "5", "200", "300", "x"}});
        File.Records.push_back({vid, &File.Storage.back()});
    }
}

// Hands the model pointers to the lists of File and copies neither, so File must stay alive and
// unchanged while the model is in use.
TImportInputs Inputs(TFile &File)
{
    TImportInputs in;
    in.Kind = ikCSVAnimals;
    in.KeyColumns = {-1, 0, -1, -1};
    in.ImportDate = SysUtils::EncodeDate(2024, 7, 1);
    in.Records = &File.Records;
    in.Columns = &File.Columns;
    return in;
}

// Times matching and writing together. Making the incoming records, opening the transaction and
// rolling it back are left out by pausing the timer.
void BM_ImportAnimalFile(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        State.PauseTiming();
        TFile file;
        // Made afresh for every iteration, so each import starts from records that no earlier one
        // has worked on.
        MakeFile(file, Count("IMPORT_BENCH", 100000));
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        State.ResumeTiming();
        // The model is declared after file and so destroyed before it, as its pointers require.
        // Both go at the end of the loop body, after timing has resumed, so their release is
        // counted.
        TImportMatchModel model(Inputs(file));
        model.Build();
        AnimalFileWriter::ImportAnimalFile(model);
        State.PauseTiming();
        // Puts the register back, so the NEWB animals are new again for the next iteration and for
        // the other benchmarks.
        db->Rollback();
        State.ResumeTiming();
    }
}

// The baseline of two ratios, the import from a model and the import from Continue. With 100,000
// incoming animals it writes 50,000 animal, 500,000 trait and 200,000 weight rows. Here the start
// of the transaction and the rollback are timed.
void BM_BareImportInserts(benchmark::State &State)
{
    MakeClient();
    const int incoming = Count("IMPORT_BENCH", 100000);
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        for (int i = 0; i < incoming; ++i) {
            // Odd i adds rows to registered animal 1001 + i / 2, even i to a new ID from 900000
            // up: 0 gives 900000, 1 gives 1001, 2 gives 900002, 3 gives 1002.
            const int id = i % 2 ? 1001 + i / 2 : 900000 + i;
            // Only the new animals need a register row; the trait and weight rows below are
            // written for both halves.
            if (i % 2 == 0)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, "
                                                    "MobID, PdkID, Status, JustImported) VALUES (1, :A, :V, 'M', -99, "
                                                    "-99, 0, True)"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("V"), QStringLiteral("NEWB%1").arg(i)}});
            for (int t = 0; t < kTraits.size(); ++t)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, "
                                                    "Rate, IsValidTrait) VALUES (1, :A, :T, 45474, :R, True)"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("T"), 5001 + t}, {QStringLiteral("R"), t + 1}});
            // Two weights on successive days, 200 on 45474 and 300 on 45475, so one animal's rows
            // differ in date as well as weight.
            for (int w = 0; w < 2; ++w)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, Weight, "
                                                    "IsValidWeight) VALUES (1, :A, :D, :W, True)"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("D"), 45474 + w}, {QStringLiteral("W"), 200 + 100 * w}});
        }
        db->Rollback();
    }
}

// Stops after Build and never calls the writer, so unlike the imports it opens no transaction.
void BM_BuildMatching(benchmark::State &State)
{
    MakeClient();
    TFile file;
    // A fixed 10,000, whatever IMPORT_BENCH says: 5,000 registered animals, 1001 to 6000, and
    // 5,000 new ones. One file serves every iteration, and it outlives each model.
    MakeFile(file, 10000);
    for (auto _ : State) {
        TImportMatchModel model(Inputs(file));
        model.Build();
        benchmark::DoNotOptimize(model.Unmatched().size());
    }
}

// Reads the whole register, so its time grows with ANIMALS_BENCH while the other side of the ratio
// keeps its 10,000 incoming IDs. The matching ratio therefore depends on the register's size.
void BM_ReadVisualIDs(benchmark::State &State)
{
    MakeClient();
    for (auto _ : State) {
        const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT VisualID, AnimalID FROM SA_AllAnimals ORDER BY VisualID"), {});
        // Text lengths and IDs added together mean nothing as a figure; the sum only makes both
        // fields of every row be read and used.
        qsizetype size = 0;
        for (; !q->Eof(); q->Next())
            size += q->Field(0)->AsString().size() + q->Field(1)->AsInteger();
        benchmark::DoNotOptimize(size);
    }
}

// The delimited file of the incoming animals, written once.
const QString &AnimalFile()
{
    // Static, so the folder lasts until the process exits and is then removed with the file in it.
    // The returned name stays valid for as long.
    static QTemporaryDir dir;
    static const QString name = [] {
        const QString file = dir.filePath(QStringLiteral("animals.csv"));
        TFile incoming;
        MakeFile(incoming, Count("IMPORT_BENCH", 100000));
        // The heading line makes the file one line longer than the number of animals. Its short
        // names are not the program's field names; Assign gives each column its type and field.
        QStringList lines{QStringLiteral("VID,Sex,T1,T2,T3,T4,T5,Weaning,Yearling,Other")};
        // Values are joined without quoting, so a value containing a comma would shift the columns
        // after it.
        for (const TCSVRecord &r : incoming.Storage)
            lines << r.Values.join(u',');
        TextFiles::WriteAllLines(file, lines);
        return file;
    }();
    return name;
}

// Does what a user would do on the import screen: gives each of the ten file columns, counted from
// 0, a type and a field. Both benchmarks that load the file through TCSVImportState call it after
// LoadCSVFile.
void Assign(CSVImport::TCSVImportState &S)
{
    const QStringList types{"Animal", "Animal", "Trait", "Trait", "Trait", "Trait", "Trait", "Weight", "Weight", "Animal"};
    const QStringList fields{"Visual ID", "Sex", "BenchT1", "BenchT2", "BenchT3", "BenchT4", "BenchT5", "Weight", "Weight", "Tattoo"};
    for (int i = 0; i < types.size(); ++i) {
        S.SetRowType(i, types[i]);
        S.SetRowField(i, fields[i]);
    }
    // Two weight columns of one weight are one field twice: the second is taken as an animal field.
    S.SetRowType(8, QStringLiteral("Animal"));
    // The columns end up as animal fields at 0, 1, 8 and 9, traits at 2 to 6 and the one weight at
    // 7.
    S.SetRowField(8, QStringLiteral("OtherID"));
}

// Times the whole path from the file on disk: loading, assigning columns, Continue, matching and
// writing. Two process-wide hooks stand in for the user, so nothing waits for an answer.
void BM_ContinueImport(benchmark::State &State)
{
    MakeClient();
    // Fetched before the loop, so that writing the file on first use is not timed.
    const QString &file = AnimalFile();
    // The save question answered No, every other Yes; the matching screen imports at once.
    VekMessage::SetPresenter([](const VekMessage::TMessageRequest &R) {
        // The question is recognised by its heading alone. If that text changed, the format
        // question would be answered Yes and saving the format would become part of the run.
        return R.Heading == QLatin1String("Save Import Format") ? int(VekMessage::mrNo) : int(VekMessage::mrYes);
    });
    // Takes the place of the matching screen: it gets the model and returns the result of its
    // Import.
    Registry::Entry<TImportMatchScreen>() = [](TImportMatchModel &M) { return M.Import(); };
    for (auto _ : State) {
        State.PauseTiming();
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        State.ResumeTiming();
        // A new state for each iteration, so no columns or lines are carried over from the
        // previous import.
        CSVImport::TCSVImportState s;
        s.LoadCSVFile(file);
        Assign(s);
        s.DefaultDate = SysUtils::EncodeDate(2024, 7, 1);
        benchmark::DoNotOptimize(s.Continue());
        State.PauseTiming();
        // Undoes the import, so that the next one again meets a register without the NEWB animals.
        db->Rollback();
        State.ResumeTiming();
    }
    // Both hooks outlive this function unless cleared, and would then answer for whatever
    // benchmark runs next.
    Registry::Entry<TImportMatchScreen>() = nullptr;
    VekMessage::SetPresenter(nullptr);
}

// Times loading, column building and the dropping of short lines, and goes no further: no matching
// and no writing.
void BM_PrepareLines(benchmark::State &State)
{
    MakeClient();
    const QString &file = AnimalFile();
    // The first reading of the animal columns on a client records their settings, once for the client's life.
    {
        CSVImport::TCSVImportState s;
        s.LoadCSVFile(file);
        Assign(s);
    }
    for (auto _ : State) {
        // Loading is repeated inside the loop because DropShortLines works on the state's own
        // lines, and because the other side of the ratio reads the file each time too.
        CSVImport::TCSVImportState s;
        s.LoadCSVFile(file);
        Assign(s);
        bool date = false;
        s.BuildImportColumns(date);
        s.DropShortLines();
        benchmark::DoNotOptimize(s.DataLines.size());
    }
}

// The least that any reader of this file has to do: read all its lines and split each one, the
// heading included.
void BM_ReadAndSplitLines(benchmark::State &State)
{
    const QString &file = AnimalFile();
    for (auto _ : State) {
        const QStringList lines = TextFiles::ReadAllLines(file);
        qsizetype values = 0;
        for (const QString &line : lines) {
            // A new list for each line, so the fields of one line never add to those of the line
            // before.
            TStringList fields;
            values += Global::ParseStringEx(line, &fields, false, true);
        }
        benchmark::DoNotOptimize(values);
    }
}

// Three weighings of one weight kind for every animal, once.
void MakeWeights()
{
    // The animals must exist first, since the weighings are made from the IDs found in the
    // register.
    MakeClient();
    [[maybe_unused]] static const bool made = [] {
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, DecimalPlaces, "
                                            "IsCurrent) VALUES (1, 5101, 'BenchWean', 1, True)"),
                             {});
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        const auto q = dbUtil::OpenBoundQuery(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals"), {});
        // The IDs are gathered to the end of the query before the first insert, and the list is
        // used again for the filter below.
        QList<int> ids;
        for (; !q->Eof(); q->Next())
            ids << q->Field(0)->AsInteger();
        // Each animal gets 100, 101 and 102 on days 45000, 45030 and 45060, which makes 150,000
        // rows for 50,000 animals.
        for (int id : ids)
            for (int w = 0; w < 3; ++w)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, "
                                                    "Weight) VALUES (1, :A, 5101, :D, :W)"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("D"), 45000 + 30 * w},
                                      {QStringLiteral("W"), 100 + w}});
        // Committed, not rolled back: both export benchmarks read these rows, and they stay for
        // the benchmarks that run later.
        db->Commit();
        // The export call is given no list of animals, so the selection is stored here, once, with
        // every animal of the register.
        CSVExport::WriteSelectionToFilter(ids, {}, nullptr);
        return true;
    }();
}

// Eight animal columns, used by both sides of the export ratio. The weight and its date bring each
// side to ten.
const QStringList kExportFields{"VisualID", "Sex", "NickName", "ElectronicID", "Tattoo", "OtherID", "NLISID", "Status"};

void BM_ExportAnimals(benchmark::State &State)
{
    MakeWeights();
    QTemporaryDir dir;
    CSVExport::TExportColumns columns;
    for (const QString &f : kExportFields) {
        CSVExport::TExportColumn c;
        c.TypeID = CSVExport::ctAnimal;
        c.Title = c.Field = c.TableFieldName = f;
        columns.push_back(c);
    }
    // Two columns with the same FieldID, 5101: one gives the weight, the other the date of that
    // weighing.
    CSVExport::TExportColumn weight, date;
    weight.TypeID = CSVExport::ctWeight;
    date.TypeID = CSVExport::ctWeightDate;
    weight.FieldID = date.FieldID = 5101;
    weight.Title = QStringLiteral("W");
    date.Title = QStringLiteral("D");
    columns.push_back(weight);
    columns.push_back(date);
    CSVExport::TExportSettings settings;
    settings.FileName = dir.filePath(QStringLiteral("export.csv"));
    for (auto _ : State)
        benchmark::DoNotOptimize(CSVExport::ExportToFile(CSVExport::ekDelimited, columns, settings, nullptr, 45000));
}

// Writes one line per weighing, so three per animal with the latest first: days 45060, 45030,
// 45000. The left join would still give one line for an animal without weights.
void BM_SelectAndWrite(benchmark::State &State)
{
    MakeWeights();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("select.csv"));
    for (auto _ : State) {
        // The list is joined with ", A." and put after the leading "A.", so every name gets the
        // table prefix: A.VisualID, A.Sex and so on. Preparing and running the query are part of
        // the time.
        const auto q = dbUtil::OpenBoundQuery(
            QStringLiteral("SELECT A.%1, W.Weight, W.TheDate FROM SA_AllAnimals A LEFT JOIN SA_WeightRecs W ON "
                           "W.AnimalID = A.AnimalID AND W.WeightID = 5101 ORDER BY A.AnimalID, W.TheDate DESC")
                .arg(kExportFields.join(QStringLiteral(", A."))),
            {});
        QStringList lines;
        for (; !q->Eof(); q->Next()) {
            QStringList values;
            for (int i = 0; i < q->FieldCount(); ++i)
                values << q->Field(i)->AsString();
            lines << values.join(u',');
        }
        TextFiles::WriteAllLines(file, lines);
    }
}


// The EBV file: a version 4.2 header, then one detail line per incoming animal, its columns padded to their widths.
const QString &EBVFile()
{
    static QTemporaryDir dir;
    // Built on the first call only; later calls return the same name, so a change of IMPORT_BENCH
    // within the process has no effect.
    static const QString name = [] {
        using namespace BreedPlanFiles;
        const QString file = dir.filePath(QStringLiteral("ebv.dat"));
        QStringList lines{QStringLiteral("E 4.2 ANGUS")};
        const TTraitLayout &layout = EBVDetailLayout();
        const int incoming = Count("IMPORT_BENCH", 100000);
        for (int i = 0; i < incoming; ++i) {
            // One text per column of the layout. Those not set below stay empty and are padded to
            // blanks, which keeps the later columns in place.
            std::vector<QString> fields(layout.size());
            fields[0] = i % 2 ? AnimalFixture::VisualIDOf(1001 + i / 2) : QStringLiteral("EBVN%1").arg(i);
            // The indexes are places in the layout, not character offsets. The six values set from
            // here on are the ones BM_BareEBVInserts writes as rates.
            fields[9] = QStringLiteral("+1.5");
            fields[10] = QStringLiteral("+12");
            fields[11] = QStringLiteral("+20");
            fields[12] = QStringLiteral("+30");
            fields[16] = QStringLiteral("-0.5");
            fields[27] = QStringLiteral("62");
            // Columns that version 4.2 does not have are skipped and take no width; the version
            // must agree with the heading line. The others are padded or cut to exactly their
            // width: "+1.5" in a width of 6 gets two blanks.
            QString line;
            for (size_t c = 0; c < layout.size(); ++c)
                if (EBVDetailColumnPresent(int(c), 4.2))
                    line += fields[c].leftJustified(layout[c].Width, u' ', true);
            lines << line;
        }
        TextFiles::WriteAllLines(file, lines);
        return file;
    }();
    return name;
}

// Times reading and parsing the file as well as matching and writing. The generated file and the
// transaction's start and rollback are outside the timing.
void BM_ImportEBVFile(benchmark::State &State)
{
    MakeClient();
    const QString &file = EBVFile();
    for (auto _ : State) {
        State.PauseTiming();
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        State.ResumeTiming();
        // Declared before the model, which keeps a pointer to its List, so it is destroyed after
        // it.
        BreedPlanFiles::TReadResult records;
        BreedPlanFiles::ReadLines(BreedPlanFiles::dtEBVs, CSVImport::ReadImportFile(file), file, records);
        TImportInputs in;
        in.Kind = ikBPEBVs;
        in.Records = &records.List;
        TImportMatchModel model(in);
        model.Build();
        BreedPlanWriters::ImportBreedPlanEBVs(model);
        State.PauseTiming();
        db->Rollback();
        State.ResumeTiming();
    }
}

// With 100,000 incoming animals this writes 6 trait definitions, 50,000 animals and 600,000 trait
// rows. The transaction's start and rollback are timed.
void BM_BareEBVInserts(benchmark::State &State)
{
    MakeClient();
    const int incoming = Count("IMPORT_BENCH", 100000);
    // The same six figures as in EBVFile, in the same order; rates[t] is stored under TraitID 6001
    // + t.
    const double rates[] = {1.5, 12, 20, 30, -0.5, 62};
    for (auto _ : State) {
        TDatabase *db = dbUtil::MainDatabaseObject();
        db->StartTransaction();
        // The definitions are made inside the transaction, so the rollback removes them and the
        // next iteration can insert 6001 to 6006 again.
        for (int t = 0; t < 6; ++t)
            dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitType, "
                                                "CreateType, IsCurrent) VALUES (1, :ID, :N, 'N', 'S', True)"),
                                 {{QStringLiteral("ID"), 6001 + t}, {QStringLiteral("N"), QStringLiteral("EBV%1").arg(t)}});
        for (int i = 0; i < incoming; ++i) {
            const int id = i % 2 ? 1001 + i / 2 : 900000 + i;
            if (i % 2 == 0)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, "
                                                    "MobID, PdkID, Status, OffFarm, JustImported) VALUES (1, :A, :V, "
                                                    "'U', -99, -99, 0, False, True)"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("V"), QStringLiteral("EBVN%1").arg(i)}});
            for (int t = 0; t < 6; ++t)
                dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_TraitRecs (ClientID, AnimalID, TraitID, TheDate, "
                                                    "Rate, IsValidTrait, Comment) VALUES (1, :A, :T, 45474, :R, True, '')"),
                                     {{QStringLiteral("A"), id}, {QStringLiteral("T"), 6001 + t},
                                      {QStringLiteral("R"), rates[t]}});
        }
        db->Rollback();
    }
}

// Fixed iteration counts keep the library from choosing its own; the long imports run once. By
// default the benchmarks run in this order, and main finds them by the start of their names, so a
// renamed one must be renamed there too.
BENCHMARK(BM_ImportEBVFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareEBVInserts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ContinueImport)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PrepareLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadAndSplitLines)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ExportAnimals)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SelectAndWrite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportAnimalFile)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BareImportInserts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BuildMatching)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadVisualIDs)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    TRatioReporter reporter;
    reporter.RunAll(argc, argv);
    // Both names must have run for a ratio to be printed. BM_BareImportInserts serves two of the
    // lines, so a filter for either import has to include it.
    reporter.Print("animal file imported / bare inserts", "BM_ImportAnimalFile", "BM_BareImportInserts", "5.0");
    reporter.Print("matching state built / visual IDs read", "BM_BuildMatching", "BM_ReadVisualIDs", "3.0");
    reporter.Print("file imported from Continue / bare inserts", "BM_ContinueImport", "BM_BareImportInserts", "6.0");
    reporter.Print("data lines read and prepared / lines read and split", "BM_PrepareLines", "BM_ReadAndSplitLines", "2.0");
    reporter.Print("animals exported / one select written", "BM_ExportAnimals", "BM_SelectAndWrite", "3.0");
    reporter.Print("EBV file imported / bare inserts", "BM_ImportEBVFile", "BM_BareEBVInserts", "5.0");
    benchmark::Shutdown();
    // The targets are only printed beside the ratios: the exit code is 0 even when one is
    // exceeded.
    return 0;
}
