// The breeding-service writers through the matching engine with matching scripted on its model: each kind's
// animals compared column by column (details, parents by breeding-service keys, traits and weight types made on the
// fly with their attributes and log lines, dead fate codes and slaughter dates, LambPlan sex codes), the animals the
// run must not touch, and faults injected half-way.

#include "tests/support/TestSupport.h"
#include "tests/vek/animalio/AnimalIOFixture.h"
#include "tests/vek/support/RawSQL.h"
#include "vek/animalio/BreedPlanFiles.h"
#include "vek/animalio/BreedPlanWriters.h"
#include "vek/db/GlobalPaths.h"

#include <QDir>
#include <QFileInfo>

using namespace ImportMatching;
using namespace BreedPlanFiles;
using AnimalFixture::VisualIDOf;

namespace {

// Feeds hand-made records through the matching model into the writers and reads the result back as
// rows of text joined by '|', with '-' for a column without a value. Add fills the fixture's
// record list, Run builds the model from it and calls one writer, and the tests then check tables,
// flag and log. Records, triggers and extra rows must be in place before Run, because the matching
// happens there. The two LambPlan tests instead import a dBase table and hook the writer in place
// of the matching screen.
class BreedPlanWriter : public TAnimalIOFixture {
protected:
    // A record of the layout with the given 1-based columns filled.
    TBreedPlanRecord *Add(const QString &ID, const TTraitLayout &Layout, const QList<std::pair<int, QString>> &Columns)
    {
        auto r = std::make_unique<TBreedPlanRecord>();
        for (size_t i = 0; i < Layout.size(); ++i)
            r->Values << QString();
        // Column numbers count from 1 and Values from 0, so column 10 lands in Values[9]. The loop
        // above must have made the list as long as the layout first.
        for (const auto &[column, text] : Columns)
            r->Values[column - 1] = text;
        // BPRecords owns the record while the list given to the model holds a bare pointer.
        // Growing the deque moves no record, so earlier pointers stay good.
        BPRecords.push_back(std::move(r));
        Records.push_back({ID, BPRecords.back().get()});
        return BPRecords.back().get();
    }
    // Hands back the model after the writer has run, since Aborted and the log are read from it.
    std::unique_ptr<TImportMatchModel> Run(int Kind, const std::function<void(TImportMatchModel &)> &Writer)
    {
        TImportInputs in;
        in.Kind = Kind;
        in.FileName = QStringLiteral("breedplan.dat");
        in.Caption = QStringLiteral("Animals");
        in.Records = &Records;
        auto m = std::make_unique<TImportMatchModel>(in);
        m->Build();
        Writer(*m);
        return m;
    }
    // Keeps the log lines that begin with one of three severities and collapses their runs of
    // blanks, so the tests can search for a message without its column padding. Closing lines such
    // as "Import Complete" have to be looked up in the log itself.
    static QString Events(const TImportMatchModel &M)
    {
        QStringList lines;
        for (const QString &l : M.Log.Lines.ToStringList())
            if (l.startsWith(QLatin1String("Warning;")) || l.startsWith(QLatin1String("Error;")) ||
                l.startsWith(QLatin1String("Information;")))
                lines << l.simplified();
        return lines.join(u'\n');
    }
    // The table names go in as separators and the rows are sorted by their first three columns, so
    // two snapshots are equal only when the tables hold the same rows.
    QStringList Snapshot()
    {
        QStringList rows;
        for (const char *t : {"SA_AllAnimals", "SA_TraitList", "SA_TraitRecs", "SA_WeightList", "SA_WeightRecs",
                              "SA_VIDList"})
            rows << QString::fromLatin1(t) << QueryRows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2, 3").arg(QLatin1String(t)));
        return rows;
    }
    QString ID(const QString &VisualID)
    {
        return Scalar(QStringLiteral("SELECT AnimalID FROM SA_AllAnimals WHERE VisualID = '%1'").arg(VisualID));
    }
    static QString Day(int Y, int M, int D) { return SysUtils::DateToStr(SysUtils::EncodeDate(Y, M, D)); }
    // The animal's traits by name, without the register's own one.
    QStringList Traits(const QString &VisualID)
    {
        // Numbers show up in Rate, list and text values in TextValue and dates in Date; the other
        // two stay '-'. Rows come sorted by trait name, so expected lists must follow that order:
        // "200 Day Growth EBV" comes before "Birth Weight EBV".
        return QueryRows(QStringLiteral("SELECT L.TraitLongName, R.Rate, R.TextValue, R.Date, R.IsValidTrait, R.ClientID "
                                        "FROM SA_TraitRecs R INNER JOIN SA_TraitList L ON L.TraitID = R.TraitID WHERE "
                                        "R.AnimalID = %1 AND R.TraitID <> 2001 ORDER BY L.TraitLongName")
                             .arg(ID(VisualID)));
    }

    std::deque<std::unique_ptr<TBreedPlanRecord>> BPRecords;
};

// The column order is part of the expectations: the carcass test cuts out sections 10 to 12, which
// are Status, StatusDate and MobID counted from 0.
const char *kAnimal = "SELECT VisualID, Sex, HerdCode, BreederCode, NickName, Tattoo, RegistrationStatus, BirthDate, "
                      "SireAID, DamAID, Status, StatusDate, MobID, OtherUniqueID, ClientID FROM SA_AllAnimals WHERE "
                      "VisualID = '%1'";

} // namespace

TEST(BreedPlanWriterRules, LayoutValuesFateCodesSexCodesAndWeightComments)
{
    using namespace BreedPlanWriters;
    // Whether a text counts as a value depends on the column type: "0" is none for type 0 but is
    // one for type 2. Under type 0, "-1" and "000" are also none, while "-2" and "0.5" are kept.
    for (const auto &[text, type, has] : std::initializer_list<std::tuple<const char *, int, bool>>{
             {"", 1, false}, {"x", 1, true}, {"0", 0, false}, {"-1", 0, false}, {"000", 0, false}, {"0.5", 0, true},
             {"-2", 0, true}, {"00000000", 4, false}, {"20240101", 4, true}, {"0", 2, true}})
        EXPECT_EQ(HasLayoutValue(QLatin1String(text), type), has) << text << ' ' << type;
    // A death needs both a dead code and a real date; a code with an empty or zero date is not
    // enough, and neither is a date with code S.
    EXPECT_TRUE(IsDeadFateCode("D", "20240105"));
    EXPECT_TRUE(IsDeadFateCode("3", "20240105"));
    EXPECT_FALSE(IsDeadFateCode("D", "00000000"));
    EXPECT_FALSE(IsDeadFateCode("D", ""));
    EXPECT_FALSE(IsDeadFateCode("S", "20240105"));
    EXPECT_EQ(NormaliseSexCode("f"), "F");
    EXPECT_EQ(NormaliseSexCode("N"), "U");
    // Letters, digits and words are accepted in either case. S and 1 give male, D and 2 give
    // female, and anything unknown or empty gives U.
    for (const auto &[text, code] : std::initializer_list<std::pair<const char *, const char *>>{
             {"s", "M"}, {"1", "M"}, {"Male", "M"}, {"D", "F"}, {"2", "F"}, {"heifer", "F"}, {"X", "U"}, {"", "U"}})
        EXPECT_EQ(LambPlanSexCode(QLatin1String(text)), QLatin1String(code)) << text;
    // The digit after W selects the age band and a trailing letter is ignored, as in "W9X". A bare
    // W or another first letter gives no comment.
    EXPECT_EQ(ImportWeightComment("W4"), "301-500 days at weighing");
    EXPECT_EQ(ImportWeightComment("W9X"), "older than 750 days at weighing");
    EXPECT_EQ(ImportWeightComment("W"), "");
    EXPECT_EQ(ImportWeightComment("X4"), "");
}

TEST_F(BreedPlanWriter, AnimalsAreUpdatedAndAddedWithParentsByTheirKeysAndDeadFatesThroughTheStatus)
{
    const TTraitLayout &L = AnimalLayout();
    // Its sire key 111 belongs to NEW1, which comes later in the list and is not in the file yet.
    // Parents can therefore be resolved only once the animals have been added.
    Add(VisualIDOf(3), L,
        {{2, "NCK"}, {4, "123456789"}, {5, "BRD"}, {6, "T-3"}, {7, "Lady"}, {8, "Grey"}, {9, "f"}, {10, "A"},
         {12, "Y"}, {25, "111"}, {26, "000000000"}, {29, "D"}, {30, "20240105"}, {38, "20200815"}});
    // The fate code comes with a zero date, so NEW1 stays at status 0, yet the code itself is
    // still stored as a trait.
    Add("NEW1", L, {{4, "111"}, {9, "M"}, {11, "0"}, {23, "-1"}, {25, "999"}, {29, "1"}, {30, "00000000"}});
    // Both parents are records of this same run: sire key 123456789 is the existing animal 3 and
    // dam key 111 is the new NEW1.
    Add("NEW2", L, {{4, "222"}, {9, "X"}, {25, "123456789"}, {26, "111"}, {38, "20230102"}});
    // An animal of the other business unit holding a key of this file and parents: never read or changed.
    Exec(QStringLiteral("UPDATE SA_AllAnimals SET OtherUniqueID = '111' WHERE AnimalID = 10"));
    const QStringList other = QueryRows(QString::fromLatin1(kAnimal).arg(VisualIDOf(10)));
    const auto m = Run(ikBPAnimals, BreedPlanWriters::ImportBreedPlanAnimals);
    EXPECT_FALSE(m->Aborted);
    EXPECT_EQ(QueryRows(QString::fromLatin1(kAnimal).arg(VisualIDOf(10))), other);
    const QString new1 = ID("NEW1");
    // Columns 7 and 8 are joined into the nickname "Lady Grey". The dead fate sets status 3, takes
    // the fate date as the status date and moves the animal to mob -9. The breeding-service key
    // goes into the ABRI Key trait and leaves OtherUniqueID empty.
    EXPECT_EQ(QueryRows(QString::fromLatin1(kAnimal).arg(VisualIDOf(3))),
              QStringList{VisualIDOf(3) + "|F|NCK|BRD|Lady Grey|T-3|A|" + Day(2020, 8, 15) + "|" + ID("NEW1") +
                          "|2|3|" + Day(2024, 1, 5) + "|-9|-|1"});
    EXPECT_EQ(QueryRows(QString::fromLatin1(kAnimal).arg("NEW1")), QStringList{"NEW1|M|-|-|-|-|-|-|-|-|0|-|-99|-|1"});
    EXPECT_EQ(QueryRows(QString::fromLatin1(kAnimal).arg("NEW2")),
              QStringList{"NEW2|U|-|-|-|-|-|" + Day(2023, 1, 2) + "|3|" + new1 + "|0|-|-99|-|1"});
    // Captioned columns with a value are traits, made on the fly; "0" and "-1" store none.
    EXPECT_EQ(Traits(VisualIDOf(3)),
              (QStringList{"ABRI Key|123456789|-|-|True|1", "Breeder Herd|-|BRD|-|True|1", "By AI|-|Y|-|True|1",
                           "Fate Code|-|D|-|True|1", "Fate Date|-|-|" + Day(2024, 1, 5) + "|True|1",
                           "Name Prefix|-|Lady|-|True|1", "Name Suffix|-|Grey|-|True|1", "Owner Herd|-|NCK|-|True|1",
                           "Registration Status|-|A|-|True|1", "Sire ABRI Key|111|-|-|True|1"}));
    // The sire key 999 is kept as a trait although no animal answers to it; only SireAID stays
    // empty.
    EXPECT_EQ(Traits("NEW1"), (QStringList{"ABRI Key|111|-|-|True|1", "Fate Code|-|1|-|True|1",
                                          "Sire ABRI Key|999|-|-|True|1"}));
    EXPECT_EQ(QueryRows("SELECT TraitType, ListItem, Unit, IsBreedPlan, IsNotDeletable, IsCurrent, CreateType, RecordType, "
                        "ValidateOnImport, ApplyRange, ClientID FROM SA_TraitList WHERE TraitLongName IN ('By AI', "
                        "'ABRI Key', 'Fate Date') ORDER BY TraitLongName"),
              (QStringList{"N|-|-|True|True|True|S|-|False|False|1", "L|Y,A,N,P,H,|-|True|True|True|S|-|False|False|1",
                           "D|-|-|True|True|True|S|-|False|False|1"}));
    const QString events = Events(*m);
    EXPECT_TRUE(events.contains("Information; New Trait (By AI) was created")) << events.toStdString();
    // An unmatched parent is a warning and does not stop the animal from being stored, hence no
    // error line below.
    EXPECT_TRUE(events.contains("Warning; VID: NEW1 Sire ABRI Key (999) not matched")) << events.toStdString();
    EXPECT_FALSE(events.contains("Error;")) << events.toStdString();
    EXPECT_TRUE(m->Log.Lines.ToStringList().join(u'\n').contains("Import Complete"));
}

TEST_F(BreedPlanWriter, AFailureInTheParentsPassLeavesEveryTableAsBefore)
{
    Add("NEW1", AnimalLayout(), {{4, "111"}, {9, "M"}});
    // NEW2 names NEW1 as its sire so that the parents pass has a SireAID to write and the trigger
    // something to fire on.
    Add("NEW2", AnimalLayout(), {{4, "222"}, {25, "111"}});
    // RAISE(ABORT) undoes only the failing statement and leaves the transaction open. The animals
    // and traits written before it disappear only if the writer rolls them back itself.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE UPDATE OF SireAID ON SA_AllAnimals "
                                        "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    const QStringList before = Snapshot();
    const auto m = Run(ikBPAnimals, BreedPlanWriters::ImportBreedPlanAnimals);
    // A failure here ends the whole import, unlike a failing trait insert in the EBV test, which
    // costs one animal and leaves Aborted false.
    EXPECT_TRUE(m->Aborted);
    EXPECT_EQ(Snapshot(), before);
    const QString log = m->Log.Lines.ToStringList().join(u'\n');
    EXPECT_TRUE(log.contains("Import Aborted"));
    EXPECT_TRUE(log.contains("injected fault"));
}

TEST_F(BreedPlanWriter, EBVsBecomeTraitsAndAnAnimalFailingAtItsThirdTraitLeavesNothing)
{
    const TTraitLayout &L = EBVDetailLayout();
    // Signs are read as part of the number, so "+3.1" is stored as 3.1 and "+12" as 12; the "0" in
    // column 11 gives no trait.
    Add(VisualIDOf(5), L, {{10, "+3.1"}, {11, "0"}, {12, "+12"}});
    Add("NEWBAD", L, {{10, "1"}, {11, "2"}, {12, "3"}});
    Add("NEWE", L, {{10, "-0.5"}, {28, "62"}});
    // Fires on NEWBAD's third value only: its 1 and 2 are already inserted by then, and animal 5's
    // 3.1 does not equal 3.
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON SA_TraitRecs WHEN NEW.Rate = 3 "
                                        "BEGIN SELECT RAISE(ABORT, 'injected fault'); END"));
    const auto m = Run(ikBPEBVs, BreedPlanWriters::ImportBreedPlanEBVs);
    EXPECT_FALSE(m->Aborted);
    EXPECT_EQ(Traits(VisualIDOf(5)), (QStringList{"200 Day Growth EBV|12|-|-|True|1", "Birth Weight EBV|3.1|-|-|True|1"}));
    EXPECT_EQ(Traits("NEWE"), (QStringList{"Birth Weight ACC|62|-|-|True|1", "Birth Weight EBV|-0.5|-|-|True|1"}));
    EXPECT_EQ(QueryRows(QString::fromLatin1(kAnimal).arg("NEWE")), QStringList{"NEWE|U|-|-|-|-|-|-|-|-|0|-|-99|-|1"});
    // The failing animal, its tag and its traits are gone; the traits it made stay with the other animals' rows.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals WHERE VisualID = 'NEWBAD'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_VIDList WHERE VisualID = 'NEWBAD'"), "0");
    // Rates 1 and 2 were given to NEWBAD alone, so a count of zero shows that its first two traits
    // were undone with the third.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_TraitRecs WHERE Rate IN (1, 2)"), "0");
    // Three names are asked for and two rows expected: "200 Day Milk EBV" must not have been made.
    // The ACC trait sorts first and carries the unit %, while the EBV has none.
    EXPECT_EQ(QueryRows("SELECT RecordType, TraitType, Unit FROM SA_TraitList WHERE TraitLongName IN ('Birth Weight "
                        "EBV', 'Birth Weight ACC', '200 Day Milk EBV') ORDER BY TraitLongName"),
              (QStringList{"E|N|%", "E|N|-"}));
    const QString events = Events(*m);
    // The failure is logged twice, once with the trait that caused it and once for the animal that
    // was dropped.
    EXPECT_TRUE(events.contains("Trait = 200 Day Growth EBV); injected fault")) << events.toStdString();
    EXPECT_TRUE(events.contains("Error; VID: NEWBAD An error occured while adding new animal; injected fault"))
        << events.toStdString();
}

TEST_F(BreedPlanWriter, WeightsGoUnderTheirTypesWithBirthWeightMadeAndGroupsInTheComment)
{
    // The range of 20 to 30 with validation on makes the imported 38 fall outside, so the row
    // below is stored but marked as not valid.
    Exec("INSERT INTO SA_WeightList (ClientID, WeightID, WeightName, Comment, ValidateOnImport, RangeFrom, RangeTo) "
         "VALUES (1, 3301, 'Birth Weight', 'At birth', True, 20, 30)");
    // Same animal, weight type and date as the first imported weight. The import must change this
    // 35 to 38 and not add a second row.
    Exec(QStringLiteral("INSERT INTO SA_WeightRecs (ClientID, AnimalID, WeightID, TheDate, Weight) VALUES (1, 3, 3301, "
                        "%1, 35)")
             .arg(SysUtils::EncodeDate(2020, 8, 15)));
    TBreedPlanRecord *r3 = Add(VisualIDOf(3), WeightLayout(), {});
    // Of the eight fields, the fifth is the date, the sixth the weight, the seventh the type code
    // and the last the group. Code B goes to Birth Weight, and the weight of "000" gives no row.
    r3->Weights = {{VisualIDOf(3), "", "", "", "20200815", "38", "B", ""},
                   {VisualIDOf(3), "", "", "", "20210301", "250", "W4", "G1"},
                   {VisualIDOf(3), "", "", "", "20210302", "000", "W4", ""}};
    TBreedPlanRecord *r5 = Add(VisualIDOf(5), WeightLayout(), {});
    // The lower-case code must end up under the same type as W4, and the missing date is replaced
    // by today's.
    r5->Weights = {{VisualIDOf(5), "", "", "", "", "300", "w4", ""}};
    Add("NOSUCH", WeightLayout(), {})->Weights = {{"NOSUCH", "", "", "", "20210301", "10", "B", ""}};
    // As the screen leaves it: the hidden data box unchecked, the tags not to be changed.
    const auto m = Run(ikBPWeights, [](TImportMatchModel &M) {
        // With both boxes off the weights are still expected in the tables, so they must not
        // depend on either.
        M.UpdateData.Checked = M.UpdateVIDs.Checked = false;
        BreedPlanWriters::ImportBreedPlanWeights(M);
    });
    EXPECT_FALSE(m->Aborted);
    const QString w4 = Scalar("SELECT WeightID FROM SA_WeightList WHERE WeightName = 'W4'");
    // The comment comes from the stored type for Birth Weight and from the code for W4, with the
    // management group added on a line of its own when there is one.
    EXPECT_EQ(QueryRows("SELECT AnimalID, WeightID, TheDate, Weight, IsValidWeight, Comment, ClientID FROM SA_WeightRecs "
                        "WHERE AnimalID IN (3, 5) AND WeightID <> 2002 ORDER BY AnimalID, TheDate"),
              (QStringList{"3|3301|" + Day(2020, 8, 15) + "|38|False|At birth|1", // the stored row, edited
                           "3|" + w4 + "|" + Day(2021, 3, 1) + "|250|True|301-500 days at weighing\r\nManagement Group: G1|1",
                           "5|" + w4 + "|" + SysUtils::DateToStr(SysUtils::Date()) + "|300|True|301-500 days at weighing|1"}));
    EXPECT_EQ(QueryRows("SELECT AllowMultiple, IsCurrent, ClientID FROM SA_WeightList WHERE WeightID = " + w4),
              QStringList{"True|True|1"});
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals WHERE VisualID = 'NOSUCH'"), "0"); // weights add no animals
    EXPECT_TRUE(Events(*m).contains("Information; New Weight (W4) was created"));
}

TEST_F(BreedPlanWriter, CarcassRecordsMarkTheAnimalDeadOnTheSlaughterDate)
{
    const TTraitLayout &L = CarcassLayout();
    // Column 5 is the slaughter date, which becomes both a trait and the status date. Columns 1
    // and 2 give no trait; column 2 supplies the herd code, as NEWC's row shows.
    Add(VisualIDOf(3), L, {{1, "D"}, {2, "NCK"}, {5, "20230105"}, {13, "3105"}, {7, "L"}});
    Add("NEWC", L, {{1, "D"}, {2, "NCK"}, {5, "20230106"}, {29, "90"}});
    const auto m = Run(ikCarcass, BreedPlanWriters::ImportCarcassData);
    EXPECT_FALSE(m->Aborted);
    EXPECT_EQ(QueryRows(QString::fromLatin1(kAnimal).arg(VisualIDOf(3))).value(0).section(u'|', 10, 12),
              "3|" + Day(2023, 1, 5) + "|-9");
    EXPECT_EQ(QueryRows(QString::fromLatin1(kAnimal).arg("NEWC")),
              QStringList{"NEWC|U|NCK|-|-|-|-|-|-|-|3|" + Day(2023, 1, 6) + "|-9|-|1"});
    EXPECT_EQ(Traits(VisualIDOf(3)), (QStringList{"Effective Electrical Stimulation|-|L|-|True|1",
                                                  "Hot Std Carcass Wt kgs (tenths)|3105|-|-|True|1",
                                                  "Slaughter Date|-|-|" + Day(2023, 1, 5) + "|True|1"}));
    EXPECT_EQ(QueryRows("SELECT Unit, RangeFrom, RangeTo FROM SA_TraitList WHERE TraitLongName = 'Chiller pH (tenths)'"),
              QStringList{"-|45|80"});
    // 90 lies above the trait's upper limit of 80 and is still expected as valid: the range is
    // stored with the trait but does not mark this value.
    EXPECT_EQ(Traits("NEWC").filter("Chiller pH").value(0), "Chiller pH (tenths)|90|-|-|True|1");
}

TEST_F(BreedPlanWriter, LambPlanRowsGiveSexBirthDateTraitsAndParents)
{
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::VEK, Dir() + QStringLiteral("/data/VEK.mdb")));
    QDir().mkpath(Dir() + QStringLiteral("/data"));
    // The short name PwWt ties trait 3101 to the table's field pwwt. Animal 3 starts with sex U so
    // that its update can be seen, and the two sires are spelt in different letter case, though
    // both must be found as parents.
    for (const char *sql :
         {"INSERT INTO SA_TraitList (ClientID, TraitID, TraitLongName, TraitShortName, TraitType, CreateType, IsCurrent, "
          "IsLambPlan) VALUES (1, 3101, 'Post weaning weight', 'PwWt', 'N', 'S', True, True)",
          "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES (1, 9101, '3', "
          "'U', 0, -99, -99)",
          "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES (1, 9102, "
          "'sire9', 'M', 0, -99, -99)",
          "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES (1, 9103, "
          "'SIRE8', 'M', 0, -99, -99)"})
        Exec(QString::fromLatin1(sql));
    QString events;
    // Takes the place of the matching screen and runs the writer on the model the import has
    // built. The events are copied out here because that model belongs to the import.
    Registry::Entry<TImportMatchScreen>() = [&](TImportMatchModel &M) {
        BreedPlanWriters::ImportLambPlanData(M);
        events = Events(M);
        return true;
    };
    const TDateTime date = SysUtils::EncodeDate(2024, 3, 1);
    ASSERT_TRUE(ImportLambPlanTable(TestSupport::SourcePath("tests/fixtures/animalio/lambplan/Flock traits.dbf"),
                                    "LambPlan Traits from dBase", date));
    // Turns messages trapped by the shell into test failures, so an error shown to the user cannot
    // pass unnoticed.
    for (const auto &t : Shell.Traps)
        ADD_FAILURE() << t.Message.toStdString();
    // Animal 3 is updated, while 1 and 5 are added. Animal 5 has neither birth date nor sire and
    // is stored without them.
    EXPECT_EQ(QueryRows("SELECT VisualID, Sex, BirthDate, SireAID, Status, MobID, ClientID FROM SA_AllAnimals WHERE "
                        "VisualID IN ('1', '3', '5') ORDER BY VisualID"),
              (QStringList{"1|F|" + Day(2023, 9, 1) + "|9103|0|-99|1", "3|M|" + Day(2023, 8, 15) + "|9102|0|-99|1",
                           "5|M|-|-|0|-99|1"}));
    // The traits carry the date handed to the import. Animal 1 has no weight row, yet its details
    // above are stored: the empty pwwt value costs a log line and not the animal.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT A.VisualID, R.Rate, R.TheDate, R.IsValidTrait FROM SA_TraitRecs R "
                                       "INNER JOIN SA_AllAnimals A ON A.AnimalID = R.AnimalID WHERE R.TraitID = 3101 "
                                       "ORDER BY A.VisualID")),
              (QStringList{"3|45.5|" + Day(2024, 3, 1) + "|True", "5|38.2|" + Day(2024, 3, 1) + "|True"}));
    EXPECT_TRUE(events.contains(QStringLiteral("\"\" is not a valid value for field \"pwwt\""))) << events.toStdString();
    EXPECT_FALSE(QFileInfo::exists(LambPlanTempFile()));
}

TEST_F(BreedPlanWriter, AnIDMissingFromTheLambPlanTableIsLoggedWithinTheAnimalsError)
{
    ASSERT_TRUE(Global::SetVekDBPath(Global::TVekAlias::VEK, Dir() + QStringLiteral("/data/VEK.mdb")));
    QDir().mkpath(Dir() + QStringLiteral("/data"));
    Exec("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, MobID, PdkID) VALUES (1, 9201, '77', "
         "'U', 0, -99, -99)");
    QString events;
    // The table's IDs handed over with one more that it does not hold, matched to an animal and unmatched.
    Registry::Entry<TImportMatchScreen>() = [&](TImportMatchModel &M) {
        // The inputs are copied and pointed at a longer list, leaving the import's own list
        // unchanged. The list must outlive the second model, which is why both live inside this
        // hook.
        TImportInputs in = M.Inputs();
        TIncomingList records = *in.Records;
        // No record data is needed, as the writer looks up the row by visual ID in the dBase
        // table. 77 matches the animal inserted above and 88 matches none, so the lookup fails
        // once while updating and once while adding.
        records.push_back({QStringLiteral("77"), nullptr});
        records.push_back({QStringLiteral("88"), nullptr});
        in.Records = &records;
        TImportMatchModel model(in);
        model.Build();
        BreedPlanWriters::ImportLambPlanData(model);
        events = Events(model);
        return true;
    };
    ASSERT_TRUE(ImportLambPlanTable(TestSupport::SourcePath("tests/fixtures/animalio/lambplan/Flock traits.dbf"),
                                    "LambPlan Traits from dBase", SysUtils::EncodeDate(2024, 3, 1)));
    EXPECT_TRUE(events.contains("Error; VID: 77 An error occured while updating animal (New VID = 77). Update VID: Yes; "
                                "Update Data: Yes; Could not find Visual ID (77) in dBase table"))
        << events.toStdString();
    EXPECT_TRUE(events.contains("Error; VID: 88 An error occured while adding new animal; Could not find Visual ID (88) "
                                "in dBase table"))
        << events.toStdString();
    // The failed addition leaves no animal behind, and the three animals that are in the table are
    // still imported.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals WHERE VisualID = '88'"), "0");
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM SA_AllAnimals WHERE VisualID IN ('1', '3', '5')"), "3");
}
