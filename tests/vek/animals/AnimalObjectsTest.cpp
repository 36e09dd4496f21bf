// The animal objects: loading from any dataset, copying, display names, the owning list and the CSV weights.

#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovdata/ovData.h"
#include "platform/rtl/TextFiles.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/Progress.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Settings.h"
#include "vek/db/dbUtil.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The loaded animal as one text: the fields the cases look at.
QString Summary(const TAnimalObj &a)
{
    // The order is ID, Visual ID, nickname, sex text, sex code, mob, status, status text and the
    // ranks. The ninth part is itself three values, so "7|||||-99|0||3,0,-1" is animal 7 with
    // empty texts, mob -99, status 0, birth rank 3, wean rank 0 and probability -1.
    return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
        .arg(a.AnimalID)
        .arg(a.VisualID, a.NickName, a.SexText, a.GetSexCode())
        .arg(a.MobID)
        .arg(a.Status)
        .arg(a.StatusText)
        .arg(QStringLiteral("%1,%2,%3").arg(a.BirthRank).arg(a.WeanRank).arg(a.ParentalProbability));
}

} // namespace

TEST_F(TVekDataFixture, AnimalsLoadFromTheColumnsADatasetHas)
{
    // 66 letters and then "cut", 69 in all. The load must keep the first 66, so any letter of
    // "cut" in the result shows a limit that is too wide.
    const QString nick66 = QString(66, u'n') + QStringLiteral("cut");
    struct TCase {
        const char *Name;
        QString Select;
        QString Expected;
    };
    // Each query selects constants, so a case decides exactly which columns the dataset has. A
    // missing column is no error and leaves its field at the start value, such as mob -99. The
    // texts are derived on loading: "F" gives Female and status 4 gives Killed (Rations), while
    // the unknown "X" leaves both sex text and code empty.
    const std::vector<TCase> cases = {
        {"the ID alone", QStringLiteral("SELECT 7 AS AnimalID"), QStringLiteral("7|||||-99|0||3,0,-1")},
        {"female, a status, ranks",
         QStringLiteral("SELECT 8 AS AnimalID, 'F' AS Sex, 4 AS Status, 2 AS BirthRank, 1 AS WeanRank, 0.5 AS "
                        "ParentalProbability, 5 AS MobID"),
         QStringLiteral("8|||Female|F|5|4|Killed (Rations)|2,1,0.5")},
        {"an unknown sex letter", QStringLiteral("SELECT 9 AS AnimalID, 'X' AS Sex"),
         QStringLiteral("9|||||-99|0||3,0,-1")},
        {"nulls of the guarded columns keep their start",
         QStringLiteral("SELECT 10 AS AnimalID, NULL AS BirthRank, NULL AS WeanRank, NULL AS ParentalProbability"),
         QStringLiteral("10|||||-99|0||3,0,-1")},
        {"texts cut to the fields",
         QStringLiteral("SELECT 11 AS AnimalID, '%1' AS VisualID, '%2' AS NickName").arg(QString(25, u'V'), nick66),
         QStringLiteral("11|%1|%2|||-99|0||3,0,-1").arg(QString(20, u'V'), nick66.left(66))},
    };
    for (const TCase &c : cases) {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(c.Select, dbUtil::ooReRaise);
        TAnimalObj a;
        a.Weight = 3; // a job's value and the kept ranks outlive the load
        a.BirthRank = 3;
        a.LoadFromDataset(q.get());
        EXPECT_EQ(Summary(a), c.Expected) << c.Name;
        EXPECT_EQ(a.Weight, 3) << c.Name;
    }
    // AnimalID is the one column a dataset must have. The load raises an error here, but only
    // after the object was cleared: "old" is gone and the ID is -1, while the birth rank of 3 is
    // kept as in a load that succeeds.
    std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(QStringLiteral("SELECT 'A1' AS VisualID"), dbUtil::ooReRaise);
    TAnimalObj a;
    a.BirthRank = 3;
    a.VisualID = QStringLiteral("old");
    EXPECT_THROW(a.LoadFromDataset(q.get()), EDatabaseError);
    EXPECT_EQ(Summary(a), QStringLiteral("-1|||||-99|0||3,0,-1"));
}

TEST(AnimalObjects, CopiesSexesAndDisplayNames)
{
    TAnimalObj a;
    a.AnimalID = 5;
    a.VisualID = QStringLiteral("V1");
    a.NickName = QStringLiteral("Rosie");
    a.OtherID = QStringLiteral("O1");
    a.Tattoo = QStringLiteral("T1");
    a.ElectronicID = QStringLiteral("E1");
    // The time of 14:30 is there to be lost: the copy's birth date is the plain day.
    a.BirthDate = SysUtils::EncodeDate(2025, 3, 4) + SysUtils::EncodeTime(14, 30, 0, 0);
    a.SetSexText(QStringLiteral("Female"));
    // Gives the original something the copy must not have. The mating is owned through a
    // unique_ptr, and the clone starts with an empty list.
    a.Matings.push_back(std::make_unique<TMatingsObj>());
    const std::unique_ptr<TAnimalObj> copy = a.Clone();
    EXPECT_EQ(copy->BirthDate, SysUtils::EncodeDate(2025, 3, 4));
    EXPECT_EQ(copy->SexCode, QStringLiteral("F"));
    EXPECT_EQ(copy->AnimalID, 5);
    EXPECT_TRUE(copy->Matings.empty());

    // A known single letter is spelled out and an unknown one such as "X" is dropped, but a longer
    // text is kept as it stands, even "Bull", which is none of the sexes.
    const std::vector<std::pair<const char *, const char *>> sexes = {
        {"M", "Male"}, {"U", "Unknown"}, {"X", ""}, {"Female", "Female"}, {"", ""}, {"Bull", "Bull"}};
    for (const auto &[text, word] : sexes) {
        TAnimalObj s;
        s.SetSexText(QLatin1String(text));
        EXPECT_EQ(s.SexText, QLatin1String(word)) << text;
    }
    // A text that is no known sex yields no code, and a code set directly is then answered
    // although the text still says "Bull".
    TAnimalObj coded;
    coded.SetSexText(QStringLiteral("Bull"));
    EXPECT_EQ(coded.GetSexCode(), QString());
    coded.SexCode = QStringLiteral("M");
    EXPECT_EQ(coded.GetSexCode(), QStringLiteral("M"));

    ProgramOptions::TProgramFlags &f = ProgramOptions::Flags();
    const ProgramOptions::TProgramFlags saved = f;
    // The flags are shared by the whole process. The guard holds its own copy of the old values
    // and writes them back through the reference, also when an exception ends the test.
    const auto restore = qScopeGuard([&f, saved] { f = saved; });
    const auto flags = [&f](bool Nick, bool Other, bool Tattoo, bool EID, bool Sex) {
        f.SA_ShowNickname = Nick;
        f.SA_ShowOtherID = Other;
        f.SA_ShowTattoo = Tattoo;
        f.SA_ShowEID = EID;
        f.SA_ShowSex = Sex;
    };
    // With the five flags on, the name shows the fixed order: Visual ID, nickname, other ID,
    // tattoo, electronic ID, sex. The Visual ID has no flag of its own and stays in front in the
    // later cases.
    flags(true, true, true, true, true);
    EXPECT_EQ(a.GetDisplayName(), QStringLiteral("V1, Rosie, O1, T1, E1, Female"));
    flags(false, true, false, true, false);
    EXPECT_EQ(a.GetDisplayName(), QStringLiteral("V1, O1, E1"));
    flags(true, false, false, false, false);
    // An empty nickname is left out together with its separator, so the name is "V1" and not "V1,
    // " although the flag is on.
    a.NickName.clear();
    EXPECT_EQ(a.GetDisplayName(), QStringLiteral("V1"));
}

// The companion lists' helpers: partners found by either side, safe indexing, tag texts and copies, CSV columns.
TEST(AnimalObjects, MatingsTagsAndColumnsHelpers)
{
    // Three matings at positions 0 to 2: 11 with 20, 12 with 21, and 11 with 22. Sire 11 appears
    // twice so that the search has a choice to make.
    TMatingsList matings;
    for (const auto &[sire, dam] : std::vector<std::pair<int, int>>{{11, 20}, {12, 21}, {11, 22}}) {
        auto m = std::make_unique<TMatingsObj>();
        m->SireAID = sire;
        m->DamAID = dam;
        matings.push_back(std::move(m));
    }
    // The animal may be on either side: 11 and 12 are found as sires, 21 and 22 as dams. For 11
    // the first of its two positions is answered, and 99, which is in no mating, gives -1.
    const std::vector<std::pair<int, int>> partners = {{11, 0}, {21, 1}, {22, 2}, {12, 1}, {99, -1}};
    for (const auto &[animal, position] : partners)
        EXPECT_EQ(FindMatingPartner(matings, animal), position) << animal;
    EXPECT_EQ(GetObjectListItemSafe(matings, 2)->DamAID, 22);
    // 3 is one past the last position and -1 is what FindMatingPartner answers for no match, so
    // its result can be passed on without a check and gives a null pointer.
    EXPECT_EQ(GetObjectListItemSafe(matings, 3), nullptr);
    EXPECT_EQ(GetObjectListItemSafe(matings, -1), nullptr);

    // The values are given by position in the order of the struct's fields, so a field put in
    // between shifts the ones after it. The electronic ID starts empty, for which the display text
    // must show no separator.
    TVIDListObj tag{QStringLiteral("T1"), true, QString(), QStringLiteral("N1"), true, QStringLiteral("AB"), 2025, 7};
    EXPECT_EQ(GetVIDListDisplayText(tag), QStringLiteral("T1"));
    tag.ElectronicID = QStringLiteral("982 0001");
    EXPECT_EQ(GetVIDListDisplayText(tag), QStringLiteral("T1, 982 0001"));
    // Assign has to carry over eight fields, and each was given a value of its own above, so one
    // that is left out shows in the joined text.
    TVIDListObj copy;
    copy.Assign(tag);
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                  .arg(copy.VisualID)
                  .arg(int(copy.Assigned))
                  .arg(copy.ElectronicID, copy.NLISID)
                  .arg(int(copy.Marked))
                  .arg(copy.VIDTag)
                  .arg(copy.VIDYear)
                  .arg(copy.VIDNumber),
              QStringLiteral("T1|1|982 0001|N1|1|AB|2025|7"));

    // The column's position stands between its type and its field name in the constructor, while
    // the text below lists it last.
    const TCSVObj column(QStringLiteral("Weight"), 3, QStringLiteral("NoField"));
    EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(column.ColumnType, column.FieldName).arg(column.ColumnPosition),
              QStringLiteral("Weight|NoField|3"));
    TAnimalObj a;
    a.AnimalID = 42;
    // 0.6 is past noon, so rounding would give 2 March; GetBirthDate must cut the time off and
    // stay on 1 March.
    a.BirthDate = SysUtils::EncodeDate(2025, 3, 1) + 0.6;
    EXPECT_EQ(QStringLiteral("%1 %2").arg(a.GetAnimalIDText()).arg(a.GetBirthDate()),
              QStringLiteral("42 %1").arg(SysUtils::EncodeDate(2025, 3, 1)));
}

TEST_F(TVekDataFixture, AnimalListsLookUpIDsAndRefreshWhereabouts)
{
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Status) VALUES (1, 7, 'V7', 0)");
    Exec("INSERT INTO LS_MobsList (ClientID, MobID, MobCode) VALUES (1, 5, 'M5')");
    Exec("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'Home')");
    // Places animal 7 on mob 5 in paddock -1 from 1 May 2026, which the refreshed list below shows
    // as M5 and *Yards*.
    Whereabouts::InsertSAStkdPdk(7, 40, 1, 1153, SysUtils::EncodeDate(2026, 5, 1), -99, -99, 5, -1, 0);
    // Made with true, the list looks up the AnimalID by Visual ID as an animal is added. V7 gets
    // 7, while the unregistered V99 and the empty Visual ID keep 0.
    TAnimalList list(true);
    for (const char *vid : {"V7", "V99", ""}) {
        auto a = std::make_unique<TAnimalObj>();
        a->VisualID = QLatin1String(vid);
        a->AnimalID = 0;
        list.AddAnimal(std::move(a));
    }
    EXPECT_EQ(QStringLiteral("%1 %2 %3")
                  .arg(list.Items(0)->AnimalID)
                  .arg(list.Items(1)->AnimalID)
                  .arg(list.Items(2)->AnimalID),
              QStringLiteral("7 0 0"));
    // The list holds positions 0 to 2; one past the end and a negative position both give a null
    // pointer.
    EXPECT_EQ(list.GetAnimal(3), nullptr);
    EXPECT_EQ(list.GetAnimal(-1), nullptr);
    // The whereabouts are those of the given date. On the day of the placement it already counts.
    list.RefreshWhereabouts(0, nullptr, SysUtils::EncodeDate(2026, 5, 1));
    const auto where = [](const TAnimalObj *a) {
        return QStringLiteral("%1|%2|%3|%4").arg(a->MobID).arg(a->PdkID).arg(a->MobCode, a->Pdk);
    };
    EXPECT_EQ(where(list.Items(0)), QStringLiteral("5|-1|M5|*Yards*"));
    // The animal with ID 0 is not on the register and gets mob -999. A registered animal with no
    // placement yet gets -99, as the next refresh shows; the mob text is the same for both.
    EXPECT_EQ(where(list.Items(1)), QStringLiteral("-999|-99|* Individuals|N/A"));
    // The day before the placement: values from the earlier refresh must not stay behind, so mob 5
    // goes back to -99.
    list.RefreshWhereabouts(0, nullptr, SysUtils::EncodeDate(2026, 4, 30));
    EXPECT_EQ(where(list.Items(0)), QStringLiteral("-99|-99|* Individuals|N/A"));
    // The entries behind a deleted one move up, so V99 is now at position 0 and positions noted
    // earlier no longer hold.
    list.DeleteAnimal(0);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Items(0)->VisualID, QStringLiteral("V99"));

    // Without the argument the list does no lookup: V7 is registered here too, yet its ID stays 0.
    TAnimalList plain;
    auto a = std::make_unique<TAnimalObj>();
    a->VisualID = QStringLiteral("V7");
    a->AnimalID = 0;
    plain.AddAnimal(std::move(a));
    EXPECT_EQ(plain.Items(0)->AnimalID, 0);
}

TEST_F(TVekDataFixture, CsvWeightsAreTotalledAndSavedAsTheDatesOneWeighing)
{
    TCSVMobAttribObj csv;
    // Weights are read from the second value of each row, counting from 0. The row with "V9" alone
    // has no such value.
    csv.SetColumnIndex(TCSVMobAttribObj::ciWeight, 1);
    const TDateTime day = SysUtils::EncodeDate(2026, 5, 1);
    for (const QStringList &row : {QStringList{"V7", "0"}, QStringList{"V7", ""}, QStringList{"V7", "abc"},
                                   QStringList{"V7", "410.5"}, QStringList{"V8", "380"}, QStringList{"V9"}})
        csv.AddWeightRow(row, day);
    // Zero, empty, "abc" and the missing value are skipped and not counted as weighings. That
    // leaves 410.5 and 380: total 790.5, count 2, and a minimum of 380 that the 0 has not pulled
    // down.
    EXPECT_EQ(QStringLiteral("%1|%2|%3|%4|%5")
                  .arg(csv.TotalWeight)
                  .arg(csv.WeightCount)
                  .arg(csv.MinWeight)
                  .arg(csv.MaxWeight)
                  .arg(csv.WeighDate),
              QStringLiteral("790.5|2|380|410.5|%1").arg(day));

    // The weighing of a date replaces the earlier one of any job; a "," decimal separator changes nothing.
    TFormatSettings &fs = SysUtils::FormatSettings();
    // Kept for the guard, because the format settings are shared by the whole process and other
    // tests expect the former separator.
    const QChar separator = fs.DecimalSeparator;
    fs.DecimalSeparator = u',';
    const auto restore = qScopeGuard([&fs, separator] { fs.DecimalSeparator = separator; });
    // An earlier weighing of the same animal and date, under another job and with a WeightID.
    // After the saves no trace of it may remain, the WeightID included.
    Exec("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, Weight, JobNo, WeightID) VALUES (1, 7, #5/1/2026#, "
         "1, 60, 3)");
    // The animal with ID 0 stands in the middle, to show that it is passed over without a weighing
    // and without stopping the save of animal 8 after it.
    for (const auto &[id, weight] : std::vector<std::pair<int, double>>{{7, 410.5}, {0, 99}, {8, 380.25}}) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = id;
        a->Weight = weight;
        csv.Animals.AddAnimal(std::move(a));
    }
    csv.Animals.SaveWeights(70, false, nullptr, false, day);
    // Changes one weight between the two saves, so the stored 411 can only come from the second
    // one.
    csv.Animals.Items(0)->Weight = 411;
    // The second import through the job's save: nothing without a file; with one, the weighings and the file
    // recorded against the job as a job weight file.
    csv.SaveWeightsToJob(71, nullptr, day);
    // No file name is set yet, so the save must leave the weighings of job 70 alone and write none
    // for job 71.
    EXPECT_EQ(Scalar("SELECT Count(*) FROM SA_WeightRecs WHERE JobNo = 71"), QStringLiteral("0"));
    const QString file = Dir() + QStringLiteral("/weights.csv");
    TextFiles::WriteAllText(file, QStringLiteral("VID,Weight\r\nV7,411\r\n"));
    csv.SetFileName(file);
    TProgress progress;
    csv.SaveWeightsToJob(71, &progress, day);
    // Progress counts the three animals in the list, including the one with ID 0 that gets no row.
    EXPECT_EQ(progress.progress(), 3);
    // Job 71 has replaced both rows of job 70. The weight 380.25 reads "380,25" because the text
    // follows the separator set above; its value went through SQL undamaged.
    EXPECT_EQ(QueryRows("SELECT ClientID, AnimalID, TheDate, Weight, JobNo, IsValidWeight, WeightID FROM "
                        "SA_WeightRecs ORDER BY AnimalID"),
              (QStringList{QStringLiteral("1|7|%1|411|71|True|-").arg(SysUtils::DateToStr(day)),
                           QStringLiteral("1|8|%1|380,25|71|True|-").arg(SysUtils::DateToStr(day))}));
    EXPECT_EQ(QueryRows("SELECT ImportFileName, CSVType, JobNo FROM SA_ImportedTextFiles"),
              QStringList{file + QStringLiteral("|6|71")});
    // Reset forgets the column positions as well as the animals; -1 means that the weight column
    // is not assigned.
    csv.Reset();
    EXPECT_EQ(csv.Animals.Count(), 0);
    EXPECT_EQ(csv.GetColumnIndex(TCSVMobAttribObj::ciWeight), -1);
}

// Weighings that fail at the third animal inside the caller's transaction: the rollback leaves the weighings as
// they were.
TEST_F(TVekDataFixture, WeighingsFailingHalfWayAreUndoneWithTheCallersTransaction)
{
    // Runs SQLite's own statements on the client file over a second connection. It is closed
    // before the result is checked, so a failing statement does not leave the file open. An ASSERT
    // in a lambda leaves just the lambda, and the test goes on.
    const auto raw = [this](const QString &SQL) {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(ClientFile().toUtf8().constData(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << SQL.toStdString();
    };
    const TDateTime day = SysUtils::EncodeDate(2026, 5, 1);
    // An older weighing of the same animal and date, which the save replaces. The rollback must
    // therefore bring back this row of 300 as well as remove the new ones.
    Exec("INSERT INTO SA_WeightRecs (ClientID, AnimalID, TheDate, Weight, JobNo) VALUES (1, 7, #5/1/2026#, 300, 60)");
    const QString all = QStringLiteral("SELECT AnimalID, TheDate, Weight, JobNo FROM SA_WeightRecs ORDER BY AnimalID");
    const QStringList before = QueryRows(all);
    TAnimalList list;
    for (const int id : {7, 8, 9}) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = id;
        a->Weight = 400 + id;
        list.AddAnimal(std::move(a));
    }
    // The fault strikes at the third animal, when 7 and 8 have been written. RAISE(ABORT) undoes
    // its own statement alone and leaves the transaction open, so the first two go only if the
    // caller rolls back.
    raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_WeightRecs WHEN NEW.AnimalID = 9 BEGIN "
                       "SELECT RAISE(ABORT, 'injected fault'); END"));
    // SaveWeights must let the exception through. If it swallowed the error, the surrounding
    // transaction would commit half of the weighings.
    EXPECT_THROW(dbUtil::RunInTransaction(dbUtil::MainDatabaseObject(),
                                          [&] { list.SaveWeights(70, false, nullptr, false, day); }),
                 std::exception);
    // The trigger was created outside the transaction, so the rollback has not removed it.
    // Dropping it over the second connection needs the transaction to have ended, as its write
    // lock would block the change.
    raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    EXPECT_EQ(QueryRows(all), before);
    // The main connection must be out of the transaction as well, or later writes would silently
    // join it.
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
}

namespace {
// Counts the objects alive, to show the owning lists free what they hold.
struct TCounted {
    // Paired with the destructor: Live goes up by one for each object made and down by one for
    // each destroyed, so 0 means that nothing is left over.
    TCounted() { ++Live; }
    ~TCounted() { --Live; }
    // A copy would not pass through the counting constructor but would still be counted down when
    // destroyed. Without copying, and so without moving, the count stays true.
    TCounted(const TCounted &) = delete;
    TCounted &operator=(const TCounted &) = delete;
    static inline int Live = 0;
};
} // namespace

// The keyed lists of an animal's trait records and a task's columns own their objects: deleting an entry,
// clearing or going frees them. An animal's Clear empties its trait records, and a copy takes none.
TEST(AnimalObjects, TraitRecordsAndTaskColumnsAreOwned)
{
    {
        // The inner block ends the list's life before the test does, so the check after it sees
        // what the list's destructor did.
        TKeyedList<TCounted> list;
        for (const char *key : {"3", "4", "5"})
            list.Add(QLatin1String(key), std::make_unique<TCounted>());
        // Removes key "4" and frees its object. Two objects remain and "5" moves up to position 1.
        list.Delete(1);
        EXPECT_EQ(TCounted::Live, 2);
        EXPECT_EQ(list.Strings(1), QStringLiteral("5"));
        list.Clear();
        EXPECT_EQ(TCounted::Live, 0);
        // Leaves one object in the list on purpose, so that going out of scope has something to
        // free.
        list.Add(QStringLiteral("6"), std::make_unique<TCounted>());
    }
    EXPECT_EQ(TCounted::Live, 0);

    TAnimalObj a;
    a.VisualID = QStringLiteral("V1");
    // Add takes over the object and gives access to it, so the rate can be set in the same
    // statement.
    a.TraitRecs.Add(QStringLiteral("3"), std::make_unique<TTraitRecObj>())->Rate = 12.5;
    // The copy has its Visual ID but no trait records, and the original still has its one: cloning
    // neither shares nor moves the owned objects.
    const std::unique_ptr<TAnimalObj> copy = a.Clone();
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(copy->VisualID).arg(copy->TraitRecs.Count()).arg(a.TraitRecs.Count()),
              QStringLiteral("V1 0 1"));
    a.Clear();
    EXPECT_EQ(a.TraitRecs.Count(), 0);

    TTaskObj task;
    task.Columns.Add(QStringLiteral("3"), std::make_unique<TTraitObj>())->LongName = QStringLiteral("Fleece");
    EXPECT_EQ(task.Columns.Objects(0)->LongName, QStringLiteral("Fleece"));
    // The start values are chosen so that "not set" differs from a real 0: rate -999999, accuracy
    // -99 and value -1. A new record counts as valid.
    const TTraitRecObj record;
    const TFormulaObj token;
    EXPECT_EQ(
        QStringLiteral("%1|%2|%3|%4").arg(record.Rate).arg(record.Accuracy).arg(int(record.IsValid)).arg(token.Value),
        QStringLiteral("-999999|-99|1|-1"));
}

// The list's new animals are stored before their weighings: a new Visual ID (typed in lower case) becomes an
// assigned tag and the animal is placed on its mob; a free tag is taken with its parts split by the client's
// format and an animal of no mob is stored unplaced; a Visual ID already in use is refused and its animal keeps no
// AnimalID and gets no weighing; a stored animal is left as it is.
TEST_F(TVekDataFixture, NewAnimalsOfAListAreStoredBeforeTheirWeighings)
{
    ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
    ConfigFiler::SetConfigDatabase(3, QStringLiteral("VekLocal"));
    const auto done = qScopeGuard([] { ConfigFiler::FinaliseConfigFiler(); });
    // Registered without a row in the tag list, so the refusal of "taken" further down has to come
    // from the register itself.
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID) VALUES (1, 50, 'TAKEN')");
    // The free tag belongs to client 2. Taking it must also bring it to client 1, as the tag list
    // shows afterwards.
    Exec("INSERT INTO SA_VIDList (ClientID, VisualID, Assigned, AssignedTo) VALUES (2, '2025ABCDE0012', 0, NULL)");
    struct TNew {
        int AnimalID;
        const char *VisualID;
        int MobID, PdkID;
        const char *Sex;
    };
    TAnimalList list;
    // IDs -1 and 0 both mean an animal not stored yet, and 50 is the stored one. The mob -999 of
    // the second is the value a list gives to animals of no mob. The third differs from TAKEN in
    // case alone.
    for (const TNew &n : {TNew{-1, "2026new010007", 5, 7, "F"}, TNew{0, "2025ABCDE0012", -999, -99, ""},
                          TNew{0, "taken", 5, 7, "M"}, TNew{50, "TAKEN", 5, 7, "M"}}) {
        auto a = std::make_unique<TAnimalObj>();
        a->AnimalID = n.AnimalID;
        a->VisualID = QLatin1String(n.VisualID);
        a->MobID = n.MobID;
        a->PdkID = n.PdkID;
        a->SetSexText(QLatin1String(n.Sex));
        // Count is read before the animal is added, so the weights are 100 to 103 by position and
        // tell later which animal a stored weighing belongs to.
        a->Weight = 100 + list.Count();
        list.AddAnimal(std::move(a));
    }
    const TDateTime day = SysUtils::EncodeDate(2026, 5, 1);
    TProgress progress;
    list.SaveWeights(70, true, &progress, true, day);
    // The refused animal at position 2 still has ID 0. Progress reaches 4 of 4 all the same, so a
    // refusal is counted as done and does not end the run.
    EXPECT_EQ(QStringLiteral("%1 %2 %3").arg(list.Items(2)->AnimalID).arg(progress.maximum()).arg(progress.progress()),
              QStringLiteral("0 4 4"));
    // New animals are placed from 1 January 1901 and not from the day of the weighing, so a query
    // for any later date finds them on their mob.
    const QString start = SysUtils::DateToStr(SysUtils::EncodeDate(1901, 1, 1));
    const QString date = SysUtils::DateToStr(day);
    // The mob -999 is stored as -99. TAKEN keeps its empty mob, paddock and sex although the list
    // had 5, 7 and "M" for it: the stored row is not updated.
    EXPECT_EQ(QueryRows("SELECT VisualID, ClientID, MobID, PdkID, Sex FROM SA_AllAnimals ORDER BY VisualID"),
              (QStringList{"2025ABCDE0012|1|-99|-99|-", "2026NEW010007|1|5|7|F", "TAKEN|1|-|-|-"}));
    // The new IDs are not known in advance, so the query subtracts: 0 means that the tag is
    // assigned to the animal with its Visual ID. The parts follow the format, "2026NEW010007"
    // being 2026, NEW01 and 7.
    EXPECT_EQ(QueryRows("SELECT T.VisualID, T.ClientID, T.Assigned, T.AssignedTo - A.AnimalID, T.VIDTag, T.VIDYear, "
                        "T.VIDNumber FROM SA_VIDList AS T LEFT JOIN SA_AllAnimals AS A ON A.VisualID = T.VisualID "
                        "ORDER BY T.VisualID"),
              (QStringList{"2025ABCDE0012|1|True|0|ABCDE|2025|12", "2026NEW010007|1|True|0|NEW01|2026|7"}));
    // %1 takes the columns and %2 the table. The join gives the Visual ID in place of the new
    // AnimalID, whose value the expected texts could not name.
    const QString ofAnimal = QStringLiteral("SELECT A.VisualID, %1 FROM %2 AS K INNER JOIN SA_AllAnimals AS A ON "
                                            "A.AnimalID = K.AnimalID ORDER BY A.VisualID");
    // One row only: the unplaced animal gets no placement, and neither the refused nor the stored
    // one is placed again. It comes from mob and paddock -99 and goes to 5 and 7 under job -1.
    EXPECT_EQ(QueryRows(ofAnimal.arg(QStringLiteral("K.ClientID, K.JobNo, K.Sequence, K.OperationID, K.TheDate, "
                                                    "K.FromMobID, K.FromPdkID, K.ToMobID, K.ToPdkID"),
                                     QStringLiteral("SA_StkdPdks"))),
              QStringList{QStringLiteral("2026NEW010007|1|-1|-3|-1|%1|-99|-99|5|7").arg(start)});
    EXPECT_EQ(QueryRows(ofAnimal.arg(QStringLiteral("K.JobNo, K.Sequence, K.OperationID, K.SAID, K.TheDate"),
                                     QStringLiteral("SA_Jobs"))),
              QStringList{QStringLiteral("2026NEW010007|-1|-3|-1|-1|%1").arg(start)});
    // Both new animals get an open period from the day of the weighing, the unplaced one too.
    // TAKEN was stored before and gets none.
    EXPECT_EQ(QueryRows(ofAnimal.arg(QStringLiteral("K.ClientID, K.StartDate, K.EndDate, K.PerformanceGroup"),
                                     QStringLiteral("SA_PerformanceInfo"))),
              (QStringList{QStringLiteral("2025ABCDE0012|1|%1|-|1").arg(date),
                           QStringLiteral("2026NEW010007|1|%1|-|1").arg(date)}));
    // 102 is missing, since that was the weight of the refused animal. TAKEN has 103, its own
    // entry's weight: a stored animal is not changed, but it is weighed.
    EXPECT_EQ(QueryRows(ofAnimal.arg(QStringLiteral("K.Weight, K.JobNo"), QStringLiteral("SA_WeightRecs"))),
              (QStringList{"2025ABCDE0012|101|70", "2026NEW010007|100|70", "TAKEN|103|70"}));
}
