// The results of a pregnancy test animal by animal: their defaults and an edited job's stored ones, the counts,
// and the save of an edited job that drops an original female no longer selected and links a new one.

#include "platform/rtl/Classes.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "vek/lspages/LSPregTestResults.h"

#include <gtest/gtest.h>

using namespace LivestockFixture;

namespace {

// Gives both tests a way to build animal lists and to read saved rows back as text, so that a
// whole table can be compared in one expectation.
class LSPregTestResultsTest : public TLivestockTest {
protected:
    // The list gets a raw pointer, so callers switch on SetOwnsObjects before the first Add; the
    // list then frees the animals.
    static void Add(TStringList &List, int AnimalID, bool Selected, int Gestation = 0)
    {
        auto *a = new TAnimalObj;
        a->AnimalID = AnimalID;
        a->VisualID = QStringLiteral("EW%1").arg(AnimalID);
        a->Selected = Selected;
        a->Gestation = Gestation;
        List.AddObject(a->GetAnimalIDText(), a);
    }
    // Cells are joined by a bar, and a column without text still leaves its empty cell: a row with
    // no birth group ends in "|".
    static QStringList Rows(const QString &SQL)
    {
        std::unique_ptr<TovQuery> q = dbUtil::OpenQuery(SQL, dbUtil::ooReRaise);
        QStringList rows;
        for (; !q->Eof(); q->Next()) {
            QStringList cells;
            for (int i = 0; i < q->Fields().Count(); ++i)
                cells << q->Fields()[i]->AsString();
            rows << cells.join(u'|');
        }
        return rows;
    }
};

TEST_F(LSPregTestResultsTest, SelectedFemalesTakeTheirStoredResultElseTheDefaultsAndTheCountsFollow)
{
    // The half day puts the job at noon, so the expectations below also prove that the time of day
    // is dropped from predicted dates.
    const TDateTime job = SysUtils::EncodeDate(2024, 3, 10) + 0.5;
    Exec(QStringLiteral("INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID, TheDate, Pregnant, Embryo, "
                        "PredictedBirthGroup) VALUES (1, 7, 72, %1, -1, 2, 1)")
             .arg(double(SysUtils::DateOf(job))));
    TStringList animals;
    animals.SetOwnsObjects(true);
    Add(animals, 71, true, 150);
    Add(animals, 72, true, 150);
    Add(animals, 73, false);
    Add(animals, 74, true);
    // Unselected 73 gets no result and the list order is kept, so index 2 is animal 74, not 73.
    const QList<TPregTestObj> results = LSPregTestResults::BuildResults(animals, 7, job);
    ASSERT_EQ(results.size(), 3);
    // Without a stored row: not pregnant, the job's date plus the gestation (the date alone without one).
    EXPECT_EQ(results[0].AnimalID, 71);
    EXPECT_FALSE(results[0].Pregnant);
    // 10 March 2024 plus 150 days gives 7 August 2024, at midnight.
    EXPECT_EQ(results[0].PredictedBirthDate, SysUtils::DateOf(job) + 150);
    EXPECT_TRUE(results[1].Pregnant);
    EXPECT_EQ(results[1].Embryo, 2);
    EXPECT_EQ(results[1].PredictedBirthGroup, QStringLiteral("E"));
    EXPECT_EQ(results[2].PredictedBirthDate, SysUtils::DateOf(job));
    // Of 71, 72 and 74 only 72 is pregnant, through its stored row; the other two count as not
    // pregnant by default.
    EXPECT_TRUE((LSPregTestResults::Summarise(results) == LSPregTestResults::TSummary{3, 1, 2, 1}));
}

TEST_F(LSPregTestResultsTest, AnEditReplacesTheRowsLinksANewFemaleAndDropsAnOriginalNoLongerSelected)
{
    // The job tested 71 and 72; the edit keeps 71, unselects 72 and adds 73.
    for (int id : {71, 72}) {
        Exec(QStringLiteral("INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID, Pregnant, Embryo) VALUES (1, 7, %1, "
                            "0, 0)")
                 .arg(id));
        Exec(QStringLiteral("INSERT INTO SA_Jobs (ClientID, AnimalID, JobNo, OperationID, SAID) VALUES (1, %1, 7, "
                            "1171, -1)")
                 .arg(id));
    }
    // Job 8 tested 72 as well; its row must outlive the edit, which shows that the removal is
    // limited to job 7.
    Exec(QStringLiteral("INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID, Pregnant, Embryo) VALUES (1, 8, 72, 0, "
                        "0)"));
    TStringList animals, originals;
    animals.SetOwnsObjects(true);
    originals.SetOwnsObjects(true);
    Add(animals, 71, true);
    Add(animals, 72, false);
    Add(animals, 73, true);
    Add(originals, 71, true);
    Add(originals, 72, true);
    QList<TPregTestObj> results = LSPregTestResults::BuildResults(animals, 7, SysUtils::EncodeDate(2024, 3, 10));
    // Results are 71 then 73, as 72 is unselected. Pregnant with 0 embryos ends up saved as 1, and
    // "Mid" as group 2.
    LSPregTestResults::ApplyResult(results[0], true, 0, QStringLiteral("Mid"), 0);
    // The 3 embryos must not survive on a female that is not pregnant: her row is saved with 0.
    LSPregTestResults::ApplyResult(results[1], false, 3, QString(), 0);
    LSPregTestResults::TResultsJob job;
    job.JobNo = 7;
    job.JobDate = SysUtils::EncodeDate(2024, 3, 10);
    job.Editing = true;
    LSPregTestResults::PostResults(job, results, animals, originals);
    EXPECT_EQ(Rows(QStringLiteral("SELECT JobNo, AnimalID, Pregnant, Embryo, PredictedBirthGroup FROM SA_PregTests "
                                  "ORDER BY JobNo, AnimalID")),
              (QStringList{QStringLiteral("7|71|-1|1|2"), QStringLiteral("7|73|0|0|"), QStringLiteral("8|72|0|0|")}));
    // 72 loses its link along with its result, while 73 gains one with the same operation and SAID
    // as the links inserted above.
    EXPECT_EQ(Rows(QStringLiteral("SELECT AnimalID, OperationID, SAID FROM SA_Jobs WHERE JobNo = 7 ORDER BY AnimalID")),
              (QStringList{QStringLiteral("71|1171|-1"), QStringLiteral("73|1171|-1")}));
}

} // namespace
