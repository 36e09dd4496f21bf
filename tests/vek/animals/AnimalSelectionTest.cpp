// Animal selection on the animal fixture: the show types of the menu tags, the qualifying of bare column names, the
// selection table of every show type without a date and at a job's date and sequence (the job columns compared
// column by column), the finishing steps, the list load with its stop, and cancelled dialogs that leave the
// selection and the tag filter as they were.

#include "platform/rtl/Classes.h"
#include "tests/vek/support/AnimalDataFixture.h"
#include "tests/vek/support/AnimalFixture.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/animals/AnimalJobs.h"
#include "vek/animals/AnimalObjects.h"
#include "vek/animals/AnimalSelection.h"
#include "vek/animals/Whereabouts.h"
#include "vek/base/Progress.h"
#include "vek/base/Registry.h"

#include <gtest/gtest.h>

namespace {

using namespace AnimalSelection;
using namespace AnimalFixture;
using LivestockFixture::MobEwes;
using LivestockFixture::PdkFlat;
using LivestockFixture::PdkTop;

class AnimalSelection_ : public TAnimalDataFixture {
protected:
    static TSelectionRequest Into(int Tag)
    {
        TSelectionRequest r;
        r.SenderTag = Tag;
        r.IntoTable = true;
        return r;
    }
    static QStringList Selected(const QString &Columns = QStringLiteral("AnimalID"))
    {
        return QueryRows(QStringLiteral("SELECT ") + Columns + QStringLiteral(" FROM ") + ShowAnimalsTableName() +
                         QStringLiteral(" ORDER BY AnimalID, JobNo"));
    }
    static QStringList FilterRows()
    {
        return QueryRows(QStringLiteral("SELECT UserID, AnimalID, VIDorEID FROM SA_AllAnimalsCSVFilter ORDER BY "
                                        "AnimalID"));
    }
};

TEST_F(AnimalSelection_, EveryTagGivesItsShowTypeAndOthersNone)
{
    const struct {
        int Tag;
        TShowAnimalsType Type;
    } cases[] = {{-1, saNone},          {0, saAssigned},      {1, saUnassigned},      {2, saFilter},
                 {3, saMales},          {4, saFemales},       {5, saNeuters},         {6, saCurrent},
                 {7, saAgistAway},      {8, saTransferOut},   {9, saDead},            {10, saRations},
                 {11, saLost},          {12, saSoldLive},     {13, saSoldSlaughtered}, {14, saJustImported},
                 {15, saNone},          {16, saCSV},          {17, saNone},           {18, saNonCurrent},
                 {99, saUnassignedVIDs}, {100, saOriginal},   {101, saNone}};
    for (const auto &c : cases) {
        EXPECT_EQ(GetShowType(c.Tag), c.Type) << c.Tag;
        if (c.Type != saNone) {
            EXPECT_EQ(ShowTypeTag(c.Type), c.Tag);
        }
    }
    // Tags 15 and 17 select nothing and leave the last selection.
    ASSERT_TRUE(BuildAnimalSelectionTable(Into(3)));
    const QStringList males = Selected();
    for (int tag : {15, 17})
        EXPECT_FALSE(BuildAnimalSelectionTable(Into(tag)));
    TSelectionRequest noSender = Into(0);
    noSender.SenderTag.reset();
    EXPECT_FALSE(BuildAnimalSelectionTable(noSender));
    EXPECT_EQ(Selected(), males);
}

TEST_F(AnimalSelection_, BareNamesAreQualifiedEverywhereButInQuotedText)
{
    const struct {
        const char *In, *Out;
    } cases[] = {
        {"(MobID = 1) OR (MobID = 2)", "(a.MobID = 1) OR (a.MobID = 2)"},
        {"SA_AllAnimalsDetails.Sex = 'M' AND sex <> 'F'", "a.Sex = 'M' AND a.sex <> 'F'"},
        {"a.MobID = 1 AND MobID = 2", "a.MobID = 1 AND a.MobID = 2"},
        {"NickName = 'MobID' AND Comments = \"Status\"", "NickName = 'MobID' AND Comments = \"Status\""},
        {"[Status] = 0 AND OffFarmX = 1 AND SireMobID = 2", "a.[Status] = 0 AND OffFarmX = 1 AND SireMobID = 2"},
        {"JustImported <> 0 AND VIDAssigned AND PdkID>0", "a.JustImported <> 0 AND a.VIDAssigned AND a.PdkID>0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(QualifyConditionNames(QString::fromUtf8(c.In)), QString::fromUtf8(c.Out)) << c.In;
}

TEST_F(AnimalSelection_, EveryShowTypeWithoutADateWritesItsAnimals)
{
    Exec("UPDATE SA_AllAnimals SET OffFarm = False");
    Exec("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99 WHERE AnimalID = 1");
    Exec("UPDATE SA_AllAnimals SET MobID = 0, PdkID = 0 WHERE AnimalID = 3");
    Exec("UPDATE SA_AllAnimals SET OffFarm = True, MobID = -99, PdkID = -99 WHERE AnimalID = 2");
    Exec("UPDATE SA_AllAnimals SET JustImported = True WHERE AnimalID = 6");
    const struct {
        int Tag;
        QStringList IDs;
    } cases[] = {
        {0, {"2", "7", "8", "9"}},
        {1, {"1", "3"}},
        {3, {"1", "6", "8"}},
        {4, {"2", "3", "7", "9"}},
        {5, {"4"}},
        {6, {"1", "3"}},
        {7, {"2"}},
        {9, {"4"}},
        {10, {"5"}},
        {11, {"6"}},
        {12, {"9"}},
        {13, {"7"}},
        {14, {"6"}},
        {18, {"2", "4", "5", "6", "7", "8", "9"}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(BuildAnimalSelectionTable(Into(c.Tag))) << c.Tag;
        EXPECT_EQ(Selected(), c.IDs) << c.Tag;
    }
    // The tag file's animals: the user's filter rows only.
    Exec("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) VALUES (1, 5, 3, 'x')");
    Exec("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) VALUES (1, 6, 4, 'y')");
    TSelectionRequest csv = Into(16);
    csv.FilterReady = true;
    ASSERT_TRUE(BuildAnimalSelectionTable(csv));
    EXPECT_EQ(Selected(), QStringList{"3"});
    // Loading a list, the rows come in Visual ID order and nothing is written.
    TStringList list;
    TStringListTarget target(list);
    TSelectionRequest load;
    load.SenderTag = 4;
    load.Target = &target;
    QString sql;
    ASSERT_TRUE(BuildAnimalSelectionTable(load, &sql));
    EXPECT_TRUE(sql.endsWith(QStringLiteral("ORDER BY a.VisualID"))) << sql.toStdString();
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.ObjectAs<TAnimalObj>(0)->AnimalID, Dam);
    EXPECT_EQ(list.ObjectAs<TAnimalObj>(3)->AnimalID, Sold);
    EXPECT_EQ(Selected(), QStringList{"3"});
}

TEST_F(AnimalSelection_, AtAJobsDateEachAnimalCarriesItsPlaceAndItsPartInTheJob)
{
    const TDateTime start = LivestockFixture::StartDate();
    const QString columns = QStringLiteral("AnimalID, JobNo, OperationID, FromMobID, FromPdkID, ToMobID, ToPdkID");
    const QString placed = QStringLiteral("-1|-1|-99|-99|%1|%2").arg(MobEwes).arg(PdkTop);
    TSelectionRequest females = Into(4);
    females.Date = start + 10;
    females.Sequence = 1;
    females.ExplicitColumns = true;
    // Without the job: each female where her placement put her (the move of the daughter is not before itself).
    ASSERT_TRUE(BuildAnimalSelectionTable(females));
    EXPECT_EQ(Selected(columns), (QStringList{"2|" + placed, "3|" + placed, "7|" + placed, "9|" + placed}));
    // Editing the move: the daughter's row is the job's and her placement row goes.
    females.JobNo = JobMove;
    ASSERT_TRUE(BuildAnimalSelectionTable(females));
    EXPECT_EQ(Selected(columns),
              (QStringList{"2|" + placed,
                           QStringLiteral("3|%1|1153|%2|%3|%2|%4").arg(JobMove).arg(MobEwes).arg(PdkTop).arg(PdkFlat),
                           "7|" + placed, "9|" + placed}));
    // Later dates: the dam detached, then assigned again; an animal whose first row is later is not selected.
    females.JobNo = 0;
    females.Date = start + 25;
    ASSERT_TRUE(BuildAnimalSelectionTable(females));
    EXPECT_EQ(Selected(columns).first(), QStringLiteral("2|-2|-1|%1|%2|-99|-99").arg(MobEwes).arg(PdkTop));
    females.Date = start + 35;
    ASSERT_TRUE(BuildAnimalSelectionTable(females));
    EXPECT_EQ(Selected(columns).first(), "2|" + placed);
    females.Date = start - 1;
    ASSERT_TRUE(BuildAnimalSelectionTable(females));
    EXPECT_EQ(Selected(), QStringList());

    // The adjustment type (a numeric and a non-numeric comment), the price by operation and the recorded weight,
    // for the edited job's own animals.
    AnimalJobs::InsertSAJob(Sire, 950, 1, start + 60, 1154, 1, QStringLiteral("died"), 2, 0, 0, 0);
    Whereabouts::InsertSAStkdPdkRow(Sire, 950, 1, 1154, start + 60, MobEwes, PdkTop, 0, 0, 0);
    AnimalJobs::InsertSAJob(Sold, 951, 1, start + 61, 1160, 1, QString(), 0, 120.5, 7, 0);
    Whereabouts::InsertSAStkdPdkRow(Sold, 951, 1, 1160, start + 61, MobEwes, PdkTop, 0, 0, 0);
    AnimalJobs::InsertSAJob(Daughter, 952, 1, start + 62, 1161, 3, QString(), 0, 9, 80.25, 0);
    Exec("INSERT INTO SA_WeightRecs (ClientID, AnimalID, JobNo, TheDate, WeightID, Weight) VALUES (1, 9, 951, 0, "
         "0, 55.5)");
    const QString part = QStringLiteral("AnimalID, JobNo, OperationID, AdjustType, Price, Weight, SAID, ToMobID, "
                                        "ToMobCode, FromPdk");
    const struct {
        int JobNo;
        TDateTime Date;
        QString Row;
    } jobs[] = {
        {JobFate, start + 10, QStringLiteral("4|902|1154|2|0|-|1|0|-|Top")},
        {950, start + 60, QStringLiteral("1|950|1154|0|0|-|1|0|-|Top")},
        {951, start + 61, QStringLiteral("9|951|1160|0|120.5|55.5|1|0|-|Top")},
        // No movement row: the animal's place just before the job is filled in.
        {952, start + 62, QStringLiteral("3|952|1161|0|80.25|-|3|%1|F-22-002-01A|Top").arg(MobEwes)},
    };
    for (const auto &j : jobs) {
        TSelectionRequest original = Into(100);
        original.Date = j.Date;
        original.Sequence = 1;
        original.JobNo = j.JobNo;
        ASSERT_TRUE(BuildAnimalSelectionTable(original));
        EXPECT_EQ(Selected(part), QStringList{j.Row}) << j.JobNo;
    }
}

TEST_F(AnimalSelection_, TheFinishingStepsAddTagsOffFarmAnimalsAndAnimalsWithoutJobs)
{
    const TDateTime start = LivestockFixture::StartDate();
    // Two animals without jobs, one of them off the farm; a tag of no animal in the user's filter.
    for (const auto &[id, offFarm, sex] : {std::tuple{20, 0, "F"}, std::tuple{21, 1, "F"}, std::tuple{22, 0, "M"}})
        dbUtil::ExecBoundSQL(QStringLiteral("INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, Sex, Status, "
                                            "OffFarm, MobID, PdkID) VALUES (1, :A, :V, :S, 0, :O, -99, -99)"),
                             {{QStringLiteral("A"), id},
                              {QStringLiteral("V"), QStringLiteral("N%1").arg(id)},
                              {QStringLiteral("S"), QString::fromLatin1(sex)},
                              {QStringLiteral("O"), offFarm}});
    Exec("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) VALUES (1, 5, -1, 'NEW 1')");
    TSelectionRequest r = Into(16);
    r.FilterReady = true;
    r.Date = start + 10;
    r.Sequence = 1;
    r.ExplicitColumns = true;
    r.AddUnassignedTags = true;
    r.ShowFlags = sfAssigned | sfUnassigned | sfOffFarm;
    ASSERT_TRUE(BuildAnimalSelectionTable(r));
    // The tag file selects no animal; the tag comes in unplaced, the off-farm animal too, and show flag 2 adds
    // nothing to a tag-file selection.
    EXPECT_EQ(Selected(QStringLiteral("AnimalID, VisualID, ToMobID, FromPdkID, OffFarm, OperationID")),
              (QStringList{"-1|NEW 1|-99|-99|False|0", "21|N21|-99|-99|True|0"}));
    // The females at the date: the female without a job comes in, the male without one does not.
    TSelectionRequest f = Into(4);
    f.Date = start + 10;
    f.Sequence = 1;
    f.ExplicitColumns = true;
    ASSERT_TRUE(BuildAnimalSelectionTable(f));
    EXPECT_EQ(Selected(), (QStringList{"2", "3", "7", "9", "20"}));
    EXPECT_EQ(FilterRows(), QStringList()) << "a selection of a sex empties the tag filter";
}

TEST_F(AnimalSelection_, AListLoadPlacesAnimalsKeepsOnlyUnplacedOnesWhenAskedAndStops)
{
    const TDateTime start = LivestockFixture::StartDate();
    Exec("UPDATE SA_AllAnimals SET Status = 0, OffFarm = False");
    Exec("UPDATE SA_AllAnimals SET MobID = -99, PdkID = -99 WHERE AnimalID = 7");
    Exec("UPDATE SA_AllAnimals SET MobID = 0, PdkID = 0 WHERE AnimalID = 9");
    Exec("UPDATE SA_AllAnimals SET MobID = 102, PdkID = -1 WHERE AnimalID = 2");
    TStringList list;
    TStringListTarget target(list);
    TSelectionRequest r;
    r.SenderTag = 4;
    r.Target = &target;
    r.ShowFlags = sfUnassigned;
    ASSERT_TRUE(BuildAnimalSelectionTable(r));
    // The yards count as placed; 0, 0 is unassigned.
    QStringList ids;
    for (int i = 0; i < list.Count(); ++i)
        ids << QString::number(list.ObjectAs<TAnimalObj>(i)->AnimalID);
    EXPECT_EQ(ids, (QStringList{"7", "9"}));
    // At the move's date, editing it: the daughter's row takes her to the flat.
    r.ShowFlags = 3;
    r.Date = start + 10;
    r.Sequence = 1;
    r.JobNo = JobMove;
    ASSERT_TRUE(BuildAnimalSelectionTable(r));
    bool found = false;
    for (int i = 0; i < list.Count(); ++i)
        if (const TAnimalObj *a = list.ObjectAs<TAnimalObj>(i); a->AnimalID == Daughter && a->JobNo == JobMove) {
            found = true;
            EXPECT_EQ(a->PdkID, PdkFlat);
        }
    EXPECT_TRUE(found);
    // The stop, set after the second animal, ends the load with two entries; the progress counts them.
    TProgress progress;
    QObject::connect(&progress, &TProgress::progressChanged, [](int Position, int) {
        if (Position == 2)
            SetStopAnimalLoad(true);
    });
    r = {};
    r.SenderTag = 18;
    r.Target = &target;
    r.Progress = &progress;
    Exec("UPDATE SA_AllAnimals SET Status = 1");
    ASSERT_TRUE(BuildAnimalSelectionTable(r));
    SetStopAnimalLoad(false);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(progress.maximum(), 9);
}

TEST_F(AnimalSelection_, ACancelledSearchOrTagFileLeavesTableListAndFilter)
{
    ASSERT_TRUE(BuildAnimalSelectionTable(Into(3)));
    Exec("INSERT INTO SA_AllAnimalsCSVFilter (ClientID, UserID, AnimalID, VIDorEID) VALUES (1, 5, 3, 'x')");
    const QStringList table = Selected(QStringLiteral("*"));
    TStringList list;
    list.AddObject(QStringLiteral("kept"), new TAnimalObj);
    list.SetOwnsObjects(true);
    TStringListTarget target(list);
    int asked = 0;
    Registry::Entry<TSelectionDialogs>().Search = [&asked](QString &) { return ++asked, false; };
    Registry::Entry<TSelectionDialogs>().SelectTags = [&asked](int, bool, TagFile::TTagItems *) {
        return ++asked, false;
    };
    for (int tag : {2, 16})
        for (bool into : {true, false}) {
            TSelectionRequest r;
            r.SenderTag = tag;
            r.IntoTable = into;
            r.Target = into ? nullptr : &target;
            EXPECT_FALSE(BuildAnimalSelectionTable(r)) << tag;
        }
    EXPECT_EQ(asked, 4);
    EXPECT_EQ(Selected(QStringLiteral("*")), table);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(FilterRows(), QStringList{"5|3|x"});
    // An accepted search: its condition after the WHERE, a quoted "MobID" in it left as typed.
    Registry::Entry<TSelectionDialogs>().Search = [](QString &SQL) {
        SQL = QStringLiteral("SELECT * FROM SA_AllAnimalsDetails WHERE (Sex = 'F') AND SA_AllAnimalsDetails.NickName <> 'MobID = 1' "
                             "AND "
                             "(MobID <> 7 OR MobID IS NULL)");
        return true;
    };
    QString sql;
    ASSERT_TRUE(BuildAnimalSelectionTable(Into(2), &sql));
    EXPECT_TRUE(sql.contains(QStringLiteral("(a.Sex = 'F') AND a.NickName <> 'MobID = 1' AND (a.MobID <> 7 OR a.MobID "
                                            "IS NULL)")))
        << sql.toStdString();
    EXPECT_EQ(Selected(), (QStringList{"2", "3", "7", "9"}));
    EXPECT_EQ(FilterRows(), QStringList()) << "an accepted search empties the tag filter";
}

} // namespace
