// The register's pregnancy and missing-information reports through the program itself, on the demonstration data
// with a ewe of the journey's own, mated in a season and tested pregnant: from the register's Reports menu on the
// shown females, the pregnant list and the test results with the ewe's mating, the ewe's birth group in the
// latest season, and the ewe's missing electronic ID, each previewed and exported to PDF, whose text is read
// back.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTemporaryDir>

namespace {

// Binds the picture name pattern for the runs of this suite, so that Prepare and both tests differ
// just in their home, their commands and their dialog steps.
TRun Journey(const QString &Home, const QString &Commands, const QString &Dialogs)
{
    return ScriptedJourney(Home, Commands, Dialogs, QStringLiteral("animal-reports-%1.png"));
}

// Adds one ewe whose records hang together by fixed keys: animal 9001 is in mating job 99000 and
// test job 99001, and both jobs point at season 9901. A changed key must change in each row that
// uses it, or the reports lose the link between the ewe, her mating and her test.
void Prepare(const QString &Home, const QString &Data)
{
    // The home starts as an empty temporary directory, so this run has to come first: the rows
    // below go into the database it leaves there.
    const TRun first = Journey(Home, QStringLiteral("DemoSwitch"), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    // The mating on 19 April 2024 (45400), the test today, as the selectors' dates start.
    const QString today = QString::number(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
    // Each statement is taken by value because replace edits it in place; the match is
    // case-sensitive, so the column TheDate stays as it is while TODAY becomes a day number. Days
    // count from 30 December 1899, which puts the birth at 45000, 400 days before the mating at
    // 45400. An insert succeeds when Rows gives back an empty list, and the first that fails ends
    // the loop.
    for (QString sql : QStringList{
             "INSERT INTO SA_AllAnimals (ClientID, AnimalID, VisualID, NickName, Sex, Status, MobID, PdkID, OffFarm, "
             "BirthDate) VALUES (2, 9001, 'JR001', 'Ewe', 'F', 0, -99, -99, 0, 45000)",
             "INSERT INTO LS_MatingSeasons (MatingID, ClientID, MatingSeason) VALUES (9901, 2, 'Autumn \"Joining\" 2024')",
             "INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID, MatingID) VALUES (2, 99000, -1, "
             "-1, 45400, 3, 9901)",
             "INSERT INTO SA_MatingDams (ClientID, JobNo, AnimalID, MatingType) VALUES (2, 99000, 9001, 'AI')",
             "INSERT INTO ls_MobRecs (ClientID, JobNo, MobID, PdkID, TheDate, ActivityID, MatingID) VALUES (2, 99001, -1, "
             "-1, TODAY, -2, 9901)",
             "INSERT INTO SA_PregTests (ClientID, JobNo, AnimalID, TheDate, Pregnant, Embryo, PredictedBirthGroup) VALUES "
             "(2, 99001, 9001, TODAY, -1, 2, 1)",
         })
        ASSERT_EQ(Rows(Data, sql.replace(QStringLiteral("TODAY"), today), true), QStringList()) << sql.toStdString();
}

// Checks a run as a whole before its PDFs are looked at. An unfinished run returns from here at
// once, while the later checks each report and carry on.
void Finished(const TRun &Run, std::initializer_list<const char *> Dialogs)
{
    ASSERT_TRUE(Run.Finished) << Transcript(Run);
    EXPECT_EQ(Run.ExitCode, 0) << Transcript(Run);
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(Run);
    // The colon after the name keeps a longer dialog name from matching. One completed entry is
    // enough, so a dialog opened twice, such as the preview, passes with a single "done".
    for (const char *dialog : Dialogs)
        EXPECT_GE(Matching(Run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << Transcript(Run);
}

} // namespace

TEST(AnimalReportsJourney, ThePregnancyReportsListTheEweAndHerMating)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    // A fatal assertion in Prepare returns from Prepare alone, so the test has to stop itself
    // here.
    if (HasFatalFailure())
        return;
    const QString list = home.filePath(QStringLiteral("pregnant.pdf")), results = home.filePath(QStringLiteral("results.pdf"));
    // The selector generates twice in one visit, first the list it opens with and then the test
    // results, so the preview steps must follow in that order for each PDF to get its own report.
    // Blanks separate the steps, hence %20 inside a value.
    const TRun run = Journey(
        home.path(),
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnReports>miPregnancyReports"),
        QStringLiteral("fmSAPregListSelect: lbxAnimals=JR001,%20Ewe grab btnGenerateReport "
                       "cbReportList=Pregnancy%20Test%20Results "
                       "btnGenerateReport btnCancel;") +
            PreviewToPdfSteps(list) + QLatin1Char(';') + PreviewToPdfSteps(results));
    Finished(run, {"fmSAPregListSelect", "ovPreviewForm", "ExportReportDialog"});
    const QString pregnant = PdfLayoutText(list);
    EXPECT_TRUE(pregnant.contains(QStringLiteral("Pregnant Animals List as at"))) << pregnant.toStdString();
    EXPECT_TRUE(pregnant.contains(QStringLiteral("JR001"))) << pregnant.toStdString();
    // The quotation marks in the season name have to survive the insert, the report and the PDF.
    EXPECT_TRUE(pregnant.contains(QStringLiteral("Autumn \"Joining\" 2024"))) << pregnant.toStdString();
    EXPECT_TRUE(pregnant.contains(QStringLiteral("Birth Date Unknown"))) << pregnant.toStdString();
    // The results of today with the ewe's mating.
    const QString tests = PdfLayoutText(results);
    // The mating was stored as 'AI'; the text has to match the report letter for letter, spelling
    // included.
    EXPECT_TRUE(tests.contains(QStringLiteral("Non-Syncronized AI"))) << tests.toStdString() << Transcript(run);
    EXPECT_TRUE(tests.contains(QStringLiteral("JR001"))) << tests.toStdString();
}

TEST(AnimalReportsJourney, TheBirthGroupsOfTheSeasonAndTheMissingElectronicID)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    Prepare(home.path(), data);
    if (HasFatalFailure())
        return;
    const QString groups = home.filePath(QStringLiteral("groups.pdf")), missing = home.filePath(QStringLiteral("missing.pdf"));
    // Two menu commands open two selectors, so each selector's steps are followed directly by
    // those of its own preview.
    const TRun run = Journey(
        home.path(),
        QStringLiteral("DemoSwitch,SARecord,@fmIARMain: btnShowAnimals>miFemales btnReports>miPredictedParturition "
                       "btnReports>miMissingInformation"),
        QStringLiteral("fmSAPregTestListSelect: lbxAnimals=JR001,%20Ewe rbYear grab btnGenerateReport btnCancel;") +
            PreviewToPdfSteps(groups) +
            QStringLiteral(
                ";fmMissingTraitsSelect: lbxAnimals=JR001,%20Ewe lbxFixedInfo=Electronic%20ID grab btnGenerateReport "
                "btnCancel;") +
            PreviewToPdfSteps(missing));
    Finished(run, {"fmSAPregTestListSelect", "fmMissingTraitsSelect", "ovPreviewForm", "ExportReportDialog"});
    const QString byGroup = PdfLayoutText(groups);
    EXPECT_TRUE(byGroup.contains(QStringLiteral("for the Period"))) << byGroup.toStdString();
    EXPECT_TRUE(byGroup.contains(QStringLiteral("Early"))) << byGroup.toStdString();
    EXPECT_TRUE(byGroup.contains(QStringLiteral("Total Pregnant :"))) << byGroup.toStdString();
    EXPECT_TRUE(byGroup.contains(QStringLiteral("JR001"))) << byGroup.toStdString();
    // The ewe was inserted without an electronic ID, which is what puts her on this report.
    const QString lacking = PdfLayoutText(missing);
    EXPECT_TRUE(lacking.contains(QStringLiteral("JR001"))) << lacking.toStdString();
    EXPECT_TRUE(lacking.contains(QStringLiteral("Electronic ID"))) << lacking.toStdString();
}
