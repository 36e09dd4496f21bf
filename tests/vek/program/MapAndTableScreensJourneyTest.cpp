// Three main-window screens through the program itself: "Browse Any Dataset" picks a data table and shows it in
// the browser; "Map Reports..." lists the demonstration season's crop yields by paddock; "VRT Project..." makes a
// prescription project in "VRT Projects" and sets it up, and both steps are stored in the map database.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

void ExpectClean(const TRun &Run)
{
    ASSERT_TRUE(Run.Finished) << Transcript(Run);
    EXPECT_EQ(Run.ExitCode, 0) << Transcript(Run);
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Trap:")), QStringList()) << Transcript(Run);
    EXPECT_EQ(Matching(Run.Lines, QStringLiteral("not available")), QStringList()) << Transcript(Run);
}

// Each dialog's steps were all done, once.
void ExpectDone(const TRun &Run, std::initializer_list<const char *> Dialogs)
{
    for (const char *dialog : Dialogs)
        EXPECT_EQ(Matching(Run.Lines, QStringLiteral("Dialog: ") + QLatin1String(dialog) + QLatin1Char(':'))
                      .filter(QStringLiteral(" -> done"))
                      .size(),
                  1)
            << dialog << Transcript(Run);
}

TEST(MapAndTableScreensJourney, BrowseAnyDatasetShowsTheChosenTableInTheBrowser)
{
    QTemporaryDir home;
    const TRun run = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch,Viewanydatabasefile1"),
                                     QStringLiteral("PickBrowseForm: grab btBrowse btClose; Browser: grab CloseButton"),
                                     QStringLiteral("browseany-%1.png"));
    ExpectClean(run);
    ExpectDone(run, {"PickBrowseForm", "Browser"});
}

TEST(MapAndTableScreensJourney, MapReportsListTheCropYieldsOfTheSeason)
{
    QTemporaryDir home;
    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("DemoSwitch,MapReportsMenu"),
        QStringLiteral("MapReports: lbSources=Crop%20Yields edYear=2026 btShow grab lbSources=Sundries edYear=1990 "
                       "btShow btClose"),
        QStringLiteral("mapreports-%1.png"));
    ExpectClean(run);
    ExpectDone(run, {"MapReports"});
    // The yields were found (no note for them); the sundries of a year without records say there is nothing.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Message: Reports | Please Note | There are no values to show")),
              QStringList{QStringLiteral("Message: Reports | Please Note | There are no values to show for "
                                         "\"Sundries 1990\". -> 6")})
        << Transcript(run);
}

TEST(MapAndTableScreensJourney, AVRTProjectIsMadeAndSetUp)
{
    QTemporaryDir home;
    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("VRTProject1"),
        QStringLiteral("VRTProjects: edNewProject=North%20Block btNew grab btOK; "
                       "VRTProject: edPixelSize=5 edFallbackRate=80 cbVRTType=XMLBM cbUnitType=Acres "
                       "edComment=Urea%20\"zones\" grab btOK"),
        QStringLiteral("vrt-%1.png"));
    ExpectClean(run);
    ExpectDone(run, {"VRTProjects", "VRTProject"});
    EXPECT_EQ(Rows(home.filePath(QStringLiteral("Documents/VEK/Mapping.mdb")),
                   QStringLiteral("SELECT ProjectID, ProjectName, VRTType, PixelSize, FallbackRate, UnitType, Comment, "
                                  "RateListID, TheDate > 0 FROM VRTProjects")),
              QStringList{QStringLiteral("1|North Block|XMLBM|5.0|80.0|1|Urea \"zones\"|1|1")})
        << Transcript(run);
}

} // namespace
