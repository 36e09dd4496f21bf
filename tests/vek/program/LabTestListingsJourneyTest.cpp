// The soil test listings through the program itself on the demonstration data, with soil records of two seasons
// on River Flat put in after a first run: the soil window's Reports menu opens the selector by paddocks, whose
// Generate previews the results listing and then, after the report list's change, the details listing; each
// preview exports a PDF that reads back with the title, both seasons, the items' short names, the blank of a zero
// result and the paddock's average, and the details' comments, guides and notes. The menu's graphs entry opens the
// selector on the graphs, whose "&Generate Graph" draws the yearly averages of the paddock chosen in its key box.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>


namespace {

TEST(LabTestListingsJourney, TheSoilWindowsReportsPreviewResultsAndDetailsForTwoSeasons)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const TRun first = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch"), QString(), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    const QStringList pdk = Rows(demo, QStringLiteral("SELECT PdkID FROM PdkStats WHERE Pdk = 'River Flat'"));
    ASSERT_EQ(pdk.size(), 1);
    for (const QString &sql : {
             QStringLiteral("UPDATE SoilTest SET UserPick = 0"),
             QStringLiteral("INSERT INTO SoilTest (Id, LongName, ShortName, UserPick, TextOrNum, GuideLow, GuideHigh) "
                            "VALUES (9101, 'pH (Water)', 'pHw', 1, 'N', 5.5, 7.5), (9102, 'Colwell P', 'ColP', 2, 'N', "
                            "NULL, NULL)"),
             QStringLiteral("INSERT INTO SoilRecs (JobNo, ClientID, PdkID, [Year], TheDate, CropCode, Site, TestDepth, "
                            "Notes, PABRID) VALUES (99301, 2, %1, '2025', 45740, '#', 'RF-1', 10, 'Sampled wet', 0), "
                            "(99302, 2, %1, '2026', 46100, '#', 'RF-2', 10, NULL, 0)").arg(pdk.first()),
             QStringLiteral("INSERT INTO SoilRecsDet (JobNo, ID, Result, Comment, ClientID) VALUES (99301, 9101, 6.2, "
                            "NULL, 2), (99301, 9102, 0, 'not tested', 2), (99302, 9101, 6.8, NULL, 2), (99302, 9102, 31, "
                            "NULL, 2)")})
        ASSERT_EQ(Rows(demo, sql, true), QStringList()) << sql.toStdString();
    const QString results = home.filePath(QStringLiteral("soil-results.pdf"));
    const QString details = home.filePath(QStringLiteral("soil-details.pdf"));
    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("DemoSwitch,Soil1"),
        QStringLiteral("frmSoilRecs: btRpts miReportsByPaddock btRpts miReportsGraphs btClose; "
                       "SoilLeafRepForm: grab btDoIt cbReportList=") +
            ScriptedText(QStringLiteral("Soil Test Details : by Paddocks")) + QStringLiteral(" btDoIt btCancel; ") +
            PreviewToPdfSteps(results) + QStringLiteral("; ") + PreviewToPdfSteps(details) +
            QStringLiteral("; SoilLeafRepForm: grab GraphsBtn btCancel; SoilTestGraphs: KeyCombo=") +
            ScriptedText(QStringLiteral("River Flat: Riverside")) + QStringLiteral(" Chart1?=") +
            ScriptedText(QStringLiteral("Average Soil Test Results Over Years : River Flat: Riverside")) +
            QStringLiteral(" grab CloseButton"),
        QStringLiteral("soil-listings-%1.png"));
    const std::string all = Transcript(run);
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("not available")), QStringList()) << all;
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    EXPECT_EQ(done.size(), 8) << all;
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();

    const QString listing = PdfLayoutText(results);
    ASSERT_FALSE(listing.isEmpty()) << all;
    for (const char *text : {"Soil Test Results Listed by Paddocks", "pHw", "ColP", "6.20", "6.80", "31.00", "6.50"})
        EXPECT_TRUE(listing.contains(QLatin1String(text))) << text << "\n" << listing.left(3000).toStdString();
    // A paddock group for each season.
    for (const char *season : {"2025", "2026"})
        EXPECT_TRUE(listing.contains(QRegularExpression(QStringLiteral("River Flat\\s+") + QLatin1String(season))))
            << season << "\n" << listing.left(3000).toStdString();
    // The zero of 2025 prints blank and stays out of the farm's average: Colwell P reads 31.00 on the 2026 sample,
    // its season's footer and the farm's footer; pH averages 6.50 over both seasons.
    EXPECT_EQ(listing.count(QStringLiteral("31.00")), 3) << listing.left(3000).toStdString();
    const QString lines = PdfLayoutText(details);
    ASSERT_FALSE(lines.isEmpty()) << all;
    for (const char *text : {"Test Item", "Guides", "pH (Water)", "Colwell P", "not tested", "5.5-7.5", "Sampled wet",
                             "RF-1", "RF-2"})
        EXPECT_TRUE(lines.contains(QLatin1String(text))) << text << "\n" << lines.left(3000).toStdString();
}

} // namespace

// The leaf test listings on a leaf record typed in the leaf window: Add makes the record on River Flat with the
// items in use, whose results and comment are typed in its grid; the window's Reports menu opens the selector,
// whose "Leaf Test Results : by Paddocks", "Leaf Test Details : by Paddocks" and the soil and leaf details preview
// the listings, each exported to a PDF that reads back with every result the record holds.
TEST(LabTestListingsJourney, TheLeafWindowsReportsListEveryResultTypedInItsGrid)
{
    QTemporaryDir home;
    const QString demo = home.path() + QStringLiteral("/Documents/VEK/Budgets/Budget1.mdb");
    const TRun first = ScriptedJourney(home.path(), QStringLiteral("DemoSwitch"), QString(), QString());
    ASSERT_TRUE(first.Finished) << Transcript(first);
    for (const QString &sql :
         {QStringLiteral("UPDATE LeafTest SET UserPick = 0"),
          QStringLiteral("INSERT INTO LeafTest (ID, LongName, ShortName, UserPick, TextOrNum, GuideLow, GuideHigh) "
                         "VALUES (9721, 'Nitrogen', 'N', 1, 'N', 3.5, 4.5), (9722, 'Phosphorus', 'P', 2, 'N', NULL, "
                         "NULL), (9723, 'Boron', 'B', 3, 'N', NULL, NULL), (9724, 'Appearance', 'App', 4, 'T', NULL, "
                         "NULL)")})
        ASSERT_EQ(Rows(demo, sql, true), QStringList()) << sql.toStdString();
    const QString results = home.filePath(QStringLiteral("leaf-results.pdf"));
    const QString details = home.filePath(QStringLiteral("leaf-details.pdf"));
    const QString combined = home.filePath(QStringLiteral("soil-and-leaf.pdf"));
    const TRun run = ScriptedJourney(
        home.path(), QStringLiteral("DemoSwitch,Leaf1"),
        QStringLiteral("frmLeafRecs: btnAdd DBGrid1[2,0]=3.8 DBGrid1[2,1]=0.25 DBGrid1[2,2]=0 DBGrid1[3,3]=pale "
                       "btRpts miReportsByPaddock btClose; "
                       "frmLeafRecsMaint: cbxPdkId=Riverside%20:%20River%20Flat edtSite=L1 grab btOK; "
                       "SoilLeafRepForm: cbReportList=") +
            ScriptedText(QStringLiteral("Leaf Test Results : by Paddocks")) + QStringLiteral(" grab btDoIt cbReportList=") +
            ScriptedText(QStringLiteral("Leaf Test Details : by Paddocks")) + QStringLiteral(" btDoIt cbReportList=") +
            ScriptedText(QStringLiteral("Soil and Leaf/Tissue Test Details : by Paddocks")) +
            QStringLiteral(" btDoIt btCancel; ") + PreviewToPdfSteps(results) + QStringLiteral("; ") +
            PreviewToPdfSteps(details) + QStringLiteral("; ") + PreviewToPdfSteps(combined),
        QStringLiteral("leaf-listings-%1.png"));
    const std::string all = Transcript(run);
    ASSERT_TRUE(run.Finished) << all;
    EXPECT_EQ(run.ExitCode, 0) << all;
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Trap:")), QStringList()) << all;
    const QStringList done = Matching(run.Lines, QStringLiteral("Dialog: "));
    for (const QString &entry : done)
        EXPECT_TRUE(entry.endsWith(QStringLiteral(" -> done"))) << entry.toStdString();
    EXPECT_EQ(Rows(demo, QStringLiteral("SELECT t.LongName, d.Result, d.Comment FROM (LeafRecs h JOIN LeafRecsDet d ON "
                                        "d.JobNo = h.JobNo) JOIN LeafTest t ON t.ID = d.ID WHERE h.Site = 'L1' ORDER "
                                        "BY t.UserPick")),
              (QStringList{QStringLiteral("Nitrogen|3.8|"), QStringLiteral("Phosphorus|0.25|"),
                           QStringLiteral("Boron|0.0|"), QStringLiteral("Appearance||pale")}))
        << all;

    // The results: a column for each item the record holds, headed by its short name, the record's line with its
    // figures (its zero blank, as the listing prints a zero).
    const QString listing = PdfLayoutText(results);
    ASSERT_FALSE(listing.isEmpty()) << all;
    const QStringList heading = LinesMatching(listing, QStringLiteral("Site #"));
    ASSERT_EQ(heading.size(), 1) << listing.toStdString();
    EXPECT_EQ(heading[0].simplified(), QStringLiteral("Date Site # App B N P")) << listing.toStdString();
    const QStringList line = LinesMatching(listing, QStringLiteral(" L1 "));
    ASSERT_EQ(line.size(), 1) << listing.toStdString();
    EXPECT_TRUE(line[0].simplified().endsWith(QStringLiteral(" L1 3.80 0.25"))) << line[0].toStdString();
    // The details: a line for every result held, the zero too, each as typed, and the text item's comment.
    const QString lines = PdfLayoutText(details);
    ASSERT_FALSE(lines.isEmpty()) << all;
    for (const char *expected : {"Nitrogen 3.8 L1 3.5 - 4.5", "Phosphorus 0.25 L1", "Boron 0 L1", "Appearance pale L1"}) {
        const QString item = QString::fromLatin1(expected).section(u' ', 0, 0);
        const QStringList found = LinesMatching(lines, item + u' ');
        ASSERT_EQ(found.size(), 1) << item.toStdString() << "\n" << lines.toStdString();
        EXPECT_EQ(found[0].simplified(), QLatin1String(expected)) << lines.toStdString();
    }
    // Side by side with the soil results: the leaf items of the sample with their results, the zero too.
    const QString sideBySide = PdfLayoutText(combined);
    ASSERT_FALSE(sideBySide.isEmpty()) << all;
    for (const char *expected : {"L1\\s+Nitrogen\\s+3\\.80$", "Phosphorus\\s+0\\.25$", "Boron\\s+0\\.00$"}) {
        EXPECT_EQ(LinesMatching(sideBySide, QLatin1String(expected)).size(), 1) << expected << "\n"
                                                                               << sideBySide.toStdString();
    }
    EXPECT_EQ(LinesMatching(sideBySide, QStringLiteral("Appearance")).size(), 1) << sideBySide.toStdString();
}
