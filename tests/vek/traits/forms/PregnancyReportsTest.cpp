// The pregnancy listings on their prepared pages, on the animal fixture with pregnancy-test jobs of two mating
// seasons (hostile season and mob names), two matings of one dam in a season, tests with every birth group, none,
// empty and 0, pregnant and not, with and without predicted dates, and a test of the other business unit: the
// pregnant dams at dates before, between and after a test and its predicted birth; the test results with the
// dam's latest mating of the season; the tests by birth group with the season list, the refusal and the
// groups' order and counts; the register's Reports menu opening both selectors through the program's wiring.

#include "tests/support/HostileNames.h"
#include "tests/vek/traits/forms/RecordedReportFixture.h"
#include "tests/platform/report/ReportTestSupport.h"
#include "tests/vek/support/LivestockFixture.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/SaveShot.h"
#include "lib/ovcont/DatePanel.h"
#include "tests/support/TestSupport.h"
#include "vek/animalio/CSVImport.h"
#include "vek/animalio/ImportMatching.h"
#include "vek/animalio/ImportPrompts.h"
#include "vek/animals/AnimalRegister.h"
#include "vek/livestock/LSJobServices.h"
#include "vek/livestock/LSSequencedTables.h"
#include "vek/shell/ScafoldForm.h"
#include "vek/traits/PregnancyReports.h"
#include "vek/traits/forms/BirthGroupReport.h"
#include "vek/traits/forms/PregnancyLists.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace AnimalFixture;

// Reads the literal as UTF-8. The strings built with it are both bound into SQL and compared with
// printed cells, so the two sides must be decoded the same way.
QString S(const char *Text)
{
    return QString::fromUtf8(Text);
}

TDateTime Day(int Y, int M, int D)
{
    return SysUtils::EncodeDate(Y, M, D);
}

// Each test starts from the same rows, built in dependent order: seasons, then jobs that point to
// them, then matings and pregnancy tests that point to the jobs. The tests press a selector's
// button and read what Recorder kept of the preview, its rows, texts and number of calls, while
// Shell keeps the messages shown instead of one.
class PregnancyReports_ : public TRecordedReportFixture {
protected:
    void SetUp() override
    {
        // The base setup has to run first, since every statement below writes into the database
        // and animals it prepares.
        TRecordedReportFixture::SetUp();
        const QStringList names = TestSupport::HostileNames();
        Season1 = names[0];
        Season2 = names[1];
        MobCode = names[2];
        Exec(S("UPDATE LS_MobsList SET MobCode = %1 WHERE MobID = %2").arg(dbUtil::Quote(MobCode)).arg(LivestockFixture::MobEwes));
        for (const auto &[id, name] : {std::pair{501, Season1}, std::pair{502, Season2}})
            dbUtil::ExecBoundSQL(S("INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason) VALUES (:I, 1, :N)"),
                                 {{S("I"), id}, {S("N"), name}});
        // Jobs: two matings of the dam in season 501 (the later one natural, without a sire), the daughter's hand
        // mating by the sire; pregnancy tests in both seasons, one without a season, one of the other unit.
        const struct {
            int Client, JobNo;
            TDateTime Date;
            int Activity;
            QVariant Mating;
        } jobs[] = {{1, 950, Day(2023, 9, 1), 3, 501},   {1, 951, Day(2023, 10, 1), 3, 501},
                    {1, 960, Day(2024, 2, 1), -2, 501},  {1, 964, Day(2024, 2, 5), -2, 501},
                    {1, 961, Day(2024, 3, 1), -2, QVariant()}, {1, 962, Day(2024, 3, 15), -2, 502},
                    {2, 963, Day(2024, 8, 20), -2, 501}};
        for (const auto &j : jobs)
            dbUtil::ExecBoundSQL(S("INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID, MatingID) "
                                   "VALUES (:C, :J, :M, 10, :D, :A, :S)"),
                                 {{S("C"), j.Client},
                                  {S("J"), j.JobNo},
                                  {S("M"), LivestockFixture::MobEwes},
                                  {S("D"), j.Date},
                                  {S("A"), j.Activity},
                                  {S("S"), j.Mating}});
        // The dam is mated twice in season 501, on 1 September 2023 by AI and on 1 October by N.
        // Only the first gets a row in SA_MatingPairs, so a listing that takes the later mating
        // must show no sire for her, although an earlier one is on record.
        Exec(S("INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) VALUES (1, 950, %1, 'AI')").arg(Dam));
        Exec(S("INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) VALUES (1, 951, %1, 'N')").arg(Dam));
        Exec(S("INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) VALUES (1, 950, %1, 'H')").arg(Daughter));
        Exec(S("INSERT INTO SA_MatingPairs (ClientID, JobNo, DamAID, SireAID, MatingType) VALUES (1, 950, %1, %2, 'AI')")
                 .arg(Dam)
                 .arg(Sire));
        Exec(S("INSERT INTO SA_MatingPairs (ClientID, JobNo, DamAID, SireAID, MatingType) VALUES (1, 950, %1, %2, 'H')")
                 .arg(Daughter)
                 .arg(Sire));
        // Pregnant is -1 for yes and 0 for no. Group 1 is expected back as E or Early, 2 as M or
        // Middle and 3 as L or Late. Sold has no group and CycleA an empty one, and both must end
        // up under Unspecified.
        const struct {
            int Client, JobNo, Animal, Pregnant, Embryo;
            QVariant Group, Birth;
        } tests[] = {
            {1, 960, Dam, -1, 2, 1, Day(2024, 8, 10)},          {1, 960, Sold, 0, 0, QVariant(), QVariant()},
            {1, 964, Daughter, -1, 1, 2, QVariant()},           {1, 961, Dam, -1, 1, 3, Day(2024, 9, 1)},
            {1, 962, CycleA, -1, 1, S(""), Day(2024, 6, 1)},     {2, 963, Transferred, -1, 1, 1, Day(2025, 1, 1)},
        };
        // The test's date is read from its job, so the two cannot disagree. The lookup goes by job
        // number alone and needs one match, which holds because the numbers in the table above are
        // not repeated across the two business units.
        for (const auto &t : tests)
            dbUtil::ExecBoundSQL(S("INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID, TheDate, Pregnant, Embryo, "
                                   "PredictedBirthGroup, PredictedBirthDate) VALUES (:C, :J, :A, (SELECT TheDate FROM "
                                   "ls_MobRecs WHERE JobNo = :J2), :P, :E, :G, :B)"),
                                 {{S("C"), t.Client},
                                  {S("J"), t.JobNo},
                                  {S("A"), t.Animal},
                                  {S("J2"), t.JobNo},
                                  {S("P"), t.Pregnant},
                                  {S("E"), t.Embryo},
                                  {S("G"), t.Group},
                                  {S("B"), t.Birth}});
    }
    // The item that decides which animals are offered is set before show(), so the selector
    // already has it when it appears. The caller owns the form and has to keep it alive while it
    // reads its controls.
    template <class T> std::unique_ptr<T> Selector(int ShowTag)
    {
        auto f = TfmSARepSel::Create<T>();
        f->ShowAnimalsItem = f->ShowItem(ShowTag);
        f->show();
        return f;
    }
    // Turns each recorded row into one string, with the named columns in the order asked for and a
    // bar between them. A column without text leaves nothing between its bars, so "|1||" contains
    // an empty cell and not a missing one.
    QStringList Printed(std::initializer_list<const char *> Columns) const
    {
        QStringList rows;
        for (const auto &r : Recorder->Rows) {
            QStringList cells;
            for (const char *c : Columns)
                cells << r.value(S(c));
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Expected dates go through the program's own DateToStr, so the comparisons do not tie the
    // tests to one written date format.
    static QString D(int Y, int M, int Dd) { return SysUtils::DateToStr(Day(Y, M, Dd)); }
    // Season1 is the name of season 501 and Season2 that of 502. MobCode replaces the code of the
    // one mob that all the jobs above use, so it is expected on every printed row.
    QString Season1, Season2, MobCode;
};

// A positive test is listed once its date is reached and drops out when its predicted birth has
// passed; without a predicted birth it stays. On 1 July 2024 three rows qualify. CycleA is out
// because her birth was due on 1 June, Sold because the test was negative, and Transferred because
// the test belongs to the other unit.
TEST_F(PregnancyReports_, ThePregnantListTakesEachPositiveTestWhoseBirthIsStillToCome)
{
    auto f = Selector<TfmSAPregListSelect>(AnimalRegister::stFemales);
    EXPECT_EQ(f->windowTitle(), S("Pregnancy Reports"));
    EXPECT_EQ(f->TheStory->text(), S("This report shows which animals are pregnant at the date you have selected."));
    EXPECT_EQ(f->nbReportDate->currentIndex(), 0);
    // The expected date is a constant, so this check holds only while the form's starting date
    // does not follow the machine's clock.
    EXPECT_EQ(f->edReportDate->date(), QDate(2024, 8, 1));
    ASSERT_GT(f->lbxAnimals->count(), 0);
    const QString dam = VisualIDOf(Dam), daughter = VisualIDOf(Daughter);
    // The cells are animal, test date, season, embryos, group letter, predicted birth and comment.
    // In the dam's first row the empty third cell is the missing season of job 961, and the empty
    // last one means that her birth date is known. Rows run from the newest test to the oldest: 1
    // March, 5 February, 1 February.
    const struct {
        QDate Date;
        QStringList Rows; // empty: the note instead of a preview
    } cases[] = {
        // Before the first test; between the test and its predicted birth; after the birth of the first test.
        {QDate(2024, 1, 31), {}},
        {QDate(2024, 7, 1),
         {dam + S("|") + D(2024, 3, 1) + S("||1|L|") + D(2024, 9, 1) + S("|"),
          daughter + S("|") + D(2024, 2, 5) + S("|") + Season1 + S("|1|M||Birth Date Unknown"),
          dam + S("|") + D(2024, 2, 1) + S("|") + Season1 + S("|2|E|") + D(2024, 8, 10) + S("|")}},
        {QDate(2024, 8, 15),
         {dam + S("|") + D(2024, 3, 1) + S("||1|L|") + D(2024, 9, 1) + S("|"),
          daughter + S("|") + D(2024, 2, 5) + S("|") + Season1 + S("|1|M||Birth Date Unknown")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.Date.toString().toStdString());
        // The count is cleared on each pass so that the checks below judge this date's preview and
        // not an earlier one.
        Recorder->Calls = 0;
        f->edReportDate->setDate(c.Date);
        QTemporaryDir dir;
        // Only the date with all three rows is drawn to a file and compared with the stored
        // picture. An empty name leaves the other dates with the recorded rows alone.
        Recorder->PdfFile = c.Rows.size() == 3 ? dir.filePath(S("pregnant.pdf")) : QString();
        f->btnGenerateReport->click();
        if (!Recorder->PdfFile.isEmpty()) {
            // The listing as printed: a few pixels of type may differ between font versions.
            EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 60),
                                                   S("traits-pregnant-list.png"), 0.01));
            // The name is dropped because the temporary directory is removed at the end of this
            // pass, and later previews must not write into it.
            Recorder->PdfFile.clear();
        }
        // With nothing to list, the report has to stop before the preview and show the note.
        // Taking the texts also empties the list, so the next pass starts without old messages.
        if (c.Rows.isEmpty()) {
            EXPECT_EQ(Recorder->Calls, 0);
            EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{S("There were no records found using your Report Options.\n\n"
                                                              "Please adjust your Report Options and try again.")});
            continue;
        }
        ASSERT_EQ(Recorder->Calls, 1);
        EXPECT_EQ(Recorder->Title, S("Pregnant Animals List"));
        EXPECT_TRUE(Recorder->Texts.contains(S("Pregnant Animals List as at ") +
                                             SysUtils::DateToStr(SysUtils::QDateToDateTime(c.Date))));
        EXPECT_EQ(Printed({"txtVisualID", "txtTheDate", "txtMatingSeason", "txtEmbryo", "PBG", "txtPredictedBirthDate",
                           "Comment"}),
                  c.Rows);
    }
    // Only the chosen dam.
    for (int row = 0; row < f->lbxAnimals->count(); ++row)
        f->lbxAnimals->item(row)->setSelected(f->AnimalAt(row)->AnimalID == Daughter);
    // The date goes back to 1 July, when all three rows were listed. The single row left therefore
    // shows that the choice of animal removed the others, and not the date.
    f->edReportDate->setDate(QDate(2024, 7, 1));
    f->btnGenerateReport->click();
    EXPECT_EQ(Printed({"txtVisualID"}), QStringList{daughter});
    EXPECT_TRUE(Shell.Traps.isEmpty());
    SaveShot(f.get(), S("pregnancy-reports.png"));
}

TEST_F(PregnancyReports_, TheTestResultsShowTheDamsLatestMatingOfTheSeason)
{
    // The view: one row per dam and season, the later of the dam's two matings.
    EXPECT_EQ(QueryRows(S("SELECT ClientID, MatingID, AnimalID, SireVID, MatingType FROM sa_DamMatings ORDER BY AnimalID")),
              (QStringList{S("1|501|%1||Natural").arg(Dam), S("1|501|%1|%2|Hand").arg(Daughter).arg(VisualIDOf(Sire))}));

    // The form opens on the pregnant list. Choosing the second report must change the description
    // and also swap the single date for the from and to dates, which is the page index checked
    // below.
    auto f = Selector<TfmSAPregListSelect>(AnimalRegister::stFemales);
    f->cbReportList->setCurrentIndex(1);
    EXPECT_EQ(f->TheStory->text(), S("This report will list pregnancy test results between the dates you have selected."));
    EXPECT_EQ(f->nbReportDate->currentIndex(), 1);
    f->DatePanel1->SetFromDate(Day(2024, 1, 1));
    f->DatePanel1->SetToDate(Day(2024, 12, 31));
    f->btnGenerateReport->click();
    ASSERT_EQ(Recorder->Calls, 1) << Shell.TakeMessageTexts().join(u'|').toStdString();
    EXPECT_TRUE(Recorder->Texts.contains(S("Pregnancy Test Results for the Period %1 to %2").arg(D(2024, 1, 1), D(2024, 12, 31))));
    const QString notFound = S("Mating Record not Found");
    // Newest first; the dam and the unmated ewe share the first day's job.
    QStringList rows = Printed({"txtVisualID", "MatingDate", "txtTheDate", "SireVID", "MatingType", "txtEmbryo", "Pregnant",
                                "txtMobCode"});
    // Six tests fall within 2024, but the one of 20 August belongs to business unit 2, so five
    // rows remain.
    ASSERT_EQ(rows.size(), 5);
    // A mating is matched by animal and season. CycleA was tested under season 502 and has no
    // mating there, and the dam's March test has no season at all, so both show the not-found text
    // in place of a mating type. The daughter's test is in season 501 and finds her hand mating
    // with its sire.
    EXPECT_EQ(rows.mid(0, 3),
              (QStringList{VisualIDOf(CycleA) + S("||") + D(2024, 3, 15) + S("||") + notFound + S("|1|Yes|") + MobCode,
                           VisualIDOf(Dam) + S("||") + D(2024, 3, 1) + S("||") + notFound + S("|1|Yes|") + MobCode,
                           VisualIDOf(Daughter) + S("|") + D(2023, 9, 1) + S("|") + D(2024, 2, 5) + S("|") +
                               VisualIDOf(Sire) + S("|Hand|1|Yes|") + MobCode}));
    // These two tests share 1 February 2024, so their order is not fixed by date and they are
    // sorted before comparing. The dam shows the mating of 1 October, Natural and without a sire,
    // and not the AI mating a month earlier.
    QStringList last = rows.mid(3);
    last.sort();
    EXPECT_EQ(last, (QStringList{VisualIDOf(Dam) + S("|") + D(2023, 10, 1) + S("|") + D(2024, 2, 1) + S("||Natural|2|Yes|") +
                                     MobCode,
                                 VisualIDOf(Sold) + S("||") + D(2024, 2, 1) + S("||") + notFound + S("|0|No|") + MobCode}));

    // A period without tests.
    f->DatePanel1->SetFromDate(Day(2024, 4, 1));
    // From April to December only the other unit's test of 20 August is left, so this must give a
    // note. The count below is still 1 from the first preview, because it was not reset.
    f->btnGenerateReport->click();
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Shell.TakeMessageTexts().size(), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

// Tests written by the pregnancy-test import of a delimited file, under the built-in activity and the season chosen.
TEST_F(PregnancyReports_, TestsOfThePregnancyTestImportAreListed)
{
    // The wizard data, the sequenced tables and the known answers are shared by the whole process.
    // They are cleared before the import so that it does not pick up what another test left.
    LSJobServices::LSWizardData().reset();
    LSSequencedTables::ResetLSSequencedTables();
    ImportPrompts::TKnownAnswersObj::Reset();
    AppContext::Current.Session.Paths.TempPath = Dir() + u'/';
    // Replaces the matching screen with a function that runs the model's import straight away, so
    // no dialog has to be worked by hand.
    Registry::Entry<ImportMatching::TImportMatchScreen>() = [](ImportMatching::TImportMatchModel &M) { return M.Import(); };
    // A guard is used because a failed ASSERT returns from the test early. The replaced screen and
    // the shared data must be put back on that path too, or later tests would run with them.
    const auto reset = qScopeGuard([] {
        Registry::Entry<ImportMatching::TImportMatchScreen>() = nullptr;
        ImportPrompts::TKnownAnswersObj::Reset();
        LSJobServices::LSWizardData().reset();
        LSSequencedTables::ResetLSSequencedTables();
    });
    CSVImport::TCSVImportState s(CSVImport::itPregTests);
    ASSERT_TRUE(s.LoadCSVFile(TestSupport::SourcePath(S("tests/fixtures/animalio/pregtests.csv"))));
    // The position in this list is the column number in the file, so the order must follow the
    // columns of pregtests.csv.
    const QStringList fields{S("VisualID"), S("Pregnant"), S("Embryo"), S("Weight")};
    for (int i = 0; i < fields.size(); ++i)
        s.SetRowField(i, fields[i]);
    s.DefaultDate = Day(2024, 9, 2);
    s.MatingID = 502;
    // The answers are used in the order given, No and then Yes, and must be in place before
    // Continue() asks its questions.
    Shell.MessageAnswers = {VekMessage::mrNo, VekMessage::mrYes};
    ASSERT_TRUE(s.Continue());
    // Drops the import's own messages, so that the text shown if the next check fails comes from
    // the report alone.
    Shell.TakeMessageTexts();

    // Calls the listing directly, without a selector, for two animals. The same day is given as
    // start and end, so the rows appear only if both ends of the period are included.
    PregnancyLists::PreviewPregnancyTestResults({QString::number(Sire), QString::number(Dam)}, Day(2024, 9, 2),
                                                Day(2024, 9, 2));
    ASSERT_EQ(Recorder->Calls, 1) << Shell.TakeMessageTexts().join(u'|').toStdString();
    QStringList rows = Printed({"txtVisualID", "txtTheDate", "Pregnant", "txtEmbryo", "MatingType"});
    rows.sort();
    const QString day = D(2024, 9, 2), notFound = S("Mating Record not Found");
    // The sire has two tests on one day and both must be listed, not merged into one. The tests
    // were imported under season 502, while the dam's matings belong to 501, so no row finds a
    // mating.
    EXPECT_EQ(rows, (QStringList{VisualIDOf(Sire) + u'|' + day + S("|No|0|") + notFound,
                                 VisualIDOf(Sire) + u'|' + day + S("|Yes|1|") + notFound,
                                 VisualIDOf(Dam) + u'|' + day + S("|Yes|2|") + notFound}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'|').toStdString();
}

// Checks the groups from three sides: the detail rows, the group headings and the pregnant totals.
// The same selector is used throughout, so each step has to undo the choices of the step before.
TEST_F(PregnancyReports_, TheBirthGroupReportGroupsTheTestsAndCountsThePregnantOnes)
{
    auto f = Selector<TfmSAPregTestListSelect>(AnimalRegister::stFemales);
    EXPECT_EQ(f->windowTitle(), S("Pregnancy Test Reports"));
    // Season years of the test jobs of every unit, newest first: August 2024 counts to 2025.
    ASSERT_EQ(f->lbxYear->count(), 2);
    EXPECT_EQ(f->lbxYear->item(0)->text(), S("2025"));
    EXPECT_EQ(f->lbxYear->item(1)->text(), S("2024"));
    EXPECT_EQ(f->lbxYear->currentRow(), 0);
    EXPECT_TRUE(f->DatePanel1->isVisible());
    EXPECT_FALSE(f->lbxYear->isVisible());
    f->rbYear->setChecked(true);
    EXPECT_FALSE(f->DatePanel1->isVisible());
    EXPECT_TRUE(f->lbxYear->isVisible());

    const QString dam = VisualIDOf(Dam), daughter = VisualIDOf(Daughter), cycleA = VisualIDOf(CycleA), sold = VisualIDOf(Sold);
    // Groups holds positions in the list box, which start at 0, while the stored group numbers
    // start at 1: position 0 is Early and 2 is Late. Groups_ and Counts are the headings and
    // totals expected in print order, one total for each heading.
    struct TCase {
        QList<int> Groups; // rows of the group list selected; none: every group
        QStringList Rows, Groups_, Counts;
    };
    // With no group chosen, the five tests of the period print in group order. Unspecified comes
    // last with CycleA and Sold but counts 1, since Sold was tested and is not pregnant. The dam
    // appears under both Early and Late, because each of her tests is listed on its own.
    const QList<TCase> cases = {
        {{},
         {dam + S("|Yes|") + D(2024, 8, 10), daughter + S("|Yes|"), dam + S("|Yes|") + D(2024, 9, 1),
          cycleA + S("|Yes|") + D(2024, 6, 1), sold + S("|No|")},
         {S("Early"), S("Middle"), S("Late"), S("Unspecified")},
         {S("1"), S("1"), S("1"), S("1")}},
        {{3}, {cycleA + S("|Yes|") + D(2024, 6, 1), sold + S("|No|")}, {S("Unspecified")}, {S("1")}},
        {{0, 2}, {dam + S("|Yes|") + D(2024, 8, 10), dam + S("|Yes|") + D(2024, 9, 1)}, {S("Early"), S("Late")}, {S("1"), S("1")}},
    };
    f->lbxYear->setCurrentRow(1); // 1 July 2023 to 30 June 2024
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Groups.size());
        // The selection stays on the form between passes, so it is cleared first. Left empty, it
        // also stands for the first case, in which all groups are wanted.
        f->lbxBirthGroups->clearSelection();
        for (int g : c.Groups)
            f->lbxBirthGroups->item(g)->setSelected(true);
        Recorder->Calls = 0;
        QTemporaryDir dir;
        Recorder->PdfFile = c.Groups.isEmpty() ? dir.filePath(S("groups.pdf")) : QString();
        f->btnGenerateReport->click();
        if (!Recorder->PdfFile.isEmpty()) {
            EXPECT_TRUE(ReportTest::MatchesControl(ReportTest::RenderPdfPage(Recorder->PdfFile, 1, 60),
                                                   S("traits-birth-groups.png"), 0.01));
            Recorder->PdfFile.clear();
        }
        ASSERT_EQ(Recorder->Calls, 1) << Shell.TakeMessageTexts().join(u'|').toStdString();
        EXPECT_TRUE(Recorder->Texts.contains(S("Predicted Birth Group Report -  for the Period %1 to %2").arg(D(2023, 7, 1), D(2024, 6, 30))));
        EXPECT_EQ(Printed({"txtVisualID", "Pregnant", "txtPredictedBirthDate"}), c.Rows);
        QStringList groups, counts;
        // Headings and totals are not part of the recorded rows, so they are found as the text
        // that follows their label. The loop ends one before the last text, so reading the next
        // one stays within the list, also when nothing was recorded.
        for (qsizetype i = 0; i + 1 < Recorder->Texts.size(); ++i) {
            if (Recorder->Texts[i] == S("Predicted Birth Group:"))
                groups << Recorder->Texts[i + 1];
            if (Recorder->Texts[i] == S("Total Pregnant :"))
                counts << Recorder->Texts[i + 1];
        }
        EXPECT_EQ(groups, c.Groups_);
        EXPECT_EQ(counts, c.Counts);
        // The hostile mob code and seasons as typed.
        if (c.Groups == QList<int>{3}) {
            // CycleA's test belongs to season 502 and Sold's to 501, hence the second name before
            // the first.
            EXPECT_EQ(Recorder->Column(S("txtMatingSeason")), (QStringList{Season2, Season1}));
        }
        EXPECT_EQ(Recorder->Column(S("txtMobCode")).value(0), MobCode);
    }

    // The 2025 season has no test of this unit; no season chosen is refused.
    f->lbxBirthGroups->clearSelection();
    f->lbxYear->setCurrentRow(0);
    Recorder->Calls = 0;
    f->btnGenerateReport->click();
    EXPECT_EQ(Recorder->Calls, 0);
    EXPECT_EQ(Shell.TakeMessageTexts().size(), 1);
    // Clears the selected year, and the report must then refuse with a message of its own. The
    // messages are read in place here, because the heading is checked as well as the text.
    f->lbxYear->clearSelection();
    f->btnGenerateReport->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Heading, S("Problem"));
    EXPECT_EQ(Shell.Messages[0].Text, S("Plesae select Year before continuing"));
    EXPECT_EQ(Recorder->Calls, 0);
    // A date range.
    f->rbDateRange->setChecked(true);
    // One day as both start and end must still include that day. Only the dam's test of 1 March
    // fits, and all groups count because the group selection was cleared above.
    f->DatePanel1->SetFromDate(Day(2024, 3, 1));
    f->DatePanel1->SetToDate(Day(2024, 3, 1));
    f->btnGenerateReport->click();
    ASSERT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Printed({"txtVisualID", "Pregnant", "txtPredictedBirthDate"}), QStringList{dam + S("|Yes|") + D(2024, 9, 1)});
    EXPECT_TRUE(Shell.Traps.isEmpty());
    SaveShot(f.get(), S("pregnancy-test-reports.png"));
}

// Follows the user's way from the main form through the register to its Reports menu. Each
// selector must offer as many animals as the register shows at that moment.
TEST_F(PregnancyReports_, TheRegistersReportsMenuOpensBothSelectorsOnItsAnimals)
{
    QStringList opened;
    // Takes the place of running a dialog modally: it shows the selector, notes its name and
    // number of animals, presses the report button and returns as if the dialog had been closed.
    // Any dialog that is not a report selector is dismissed unseen.
    KeyForms::SetModalRunner([&](QDialog *D) {
        auto *s = dynamic_cast<TfmSARepSel *>(D);
        if (!s)
            return int(QDialog::Rejected);
        D->show();
        opened << D->objectName() + S(":") + QString::number(s->lbxAnimals->count());
        // The birth group selector gets the newest year, 2025, which is in the list only because
        // of the other unit's test. Its report therefore ends in a note and not in a preview.
        if (auto *groups = dynamic_cast<TfmSAPregTestListSelect *>(s)) {
            groups->rbYear->setChecked(true);
            groups->lbxYear->setCurrentRow(0);
        }
        s->btnGenerateReport->click();
        return int(QDialog::Rejected);
    });
    TScafoldForm main(nullptr, false);
    main.RunMenuCommand(S("SARecord"));
    TfmIARMain *w = IARMainForm::Instance();
    ASSERT_NE(w, nullptr);
    w->ShowItem(AnimalRegister::stFemales)->trigger();
    const int shown = w->GetShownAnimalCount();
    ASSERT_GT(shown, 0);
    // The menu is not popped up here, so the signal that Qt sends just before showing one is
    // raised by hand before the items' state is checked.
    w->pmReports->aboutToShow();
    for (const char *name : {"miPregnancyReports", "miPredictedParturition"}) {
        QAction *item = w->pmReports->findChild<QAction *>(S(name));
        ASSERT_NE(item, nullptr) << name;
        EXPECT_TRUE(item->isEnabled());
        item->trigger();
    }
    EXPECT_EQ(w->pmReports->findChild<QAction *>(S("miPredictedParturition"))->text(), S("Predicted Birth Group Report..."));
    EXPECT_EQ(opened, (QStringList{S("fmSAPregListSelect:%1").arg(shown), S("fmSAPregTestListSelect:%1").arg(shown)}));
    // The pregnant list of today and the birth groups of the latest season (none of this unit): one preview, one note.
    EXPECT_EQ(Recorder->Calls, 1);
    EXPECT_EQ(Shell.TakeMessageTexts().size(), 1);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'|').toStdString();
}

} // namespace
