// The chemical database's reports through the program itself on a fresh home folder: with registrations put into the
// data folder's chemical database, the browser's "Target Control by Active..." report is narrowed to one pest in its
// options dialog, previewed in the chemical database's own preview and printed (the scripted run's printer writes a
// PDF), which holds that pest's rows and no other pest's.

#include "tests/vek/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Two runs share one home folder: the first leaves a chemical database behind, the test adds its
// rows to it directly, and the second run reports on them.
TEST(ChemicalReportsJourney, ATargetControlReportNarrowedToOnePestIsPreviewedAndPrinted)
{
    QTemporaryDir home;
    const QString data = home.path() + QStringLiteral("/Documents/VEK/");
    // This run only opens and closes the browser, so that the database file exists before the
    // inserts below. The 1 matches the single dialog entry in its script.
    ASSERT_TRUE(ScriptedRunDone(ScriptedJourney(home.path(), QStringLiteral("ChemicalDatabase1"),
                                                QStringLiteral("KestrabaseMainForm: btnClose"), QString()),
                                1));
    const QString copy = data + QStringLiteral("Kestrabase.mdb");
    ASSERT_TRUE(QFileInfo::exists(copy));
    // Both pests are registered for the same product and active, so a report that ignored the
    // chosen pest would print Wild Oats too. Annual Ryegrass has two registrations, NSW and VIC,
    // and Wild Oats has one, NSW. An INSERT returns no rows, hence the empty list expected from
    // each statement.
    for (const QString &sql :
         {QStringLiteral("INSERT INTO Kestrabase_STATE (STATE, STATE_NAME) VALUES ('NSW', 'New South Wales')"),
          QStringLiteral("INSERT INTO Kestrabase_STATE (STATE, STATE_NAME) VALUES ('VIC', 'Victoria')"),
          QStringLiteral("INSERT INTO Kestrabase_PEST (CompanyCode, PESTNAME) VALUES ('InfoPest', 'Annual Ryegrass')"),
          QStringLiteral("INSERT INTO Kestrabase_PEST (CompanyCode, PESTNAME) VALUES ('InfoPest', 'Wild Oats')"),
          QStringLiteral("INSERT INTO Kestrabase_PRODUCT (CompanyCode, PRODUCT, NRACODE, BRAND, CHEMTYPE, REGISTERED) "
                         "VALUES ('InfoPest', 'Vinekill 200', '5123', 'AgriCo', 'H', 1)"),
          QStringLiteral("INSERT INTO Kestrabase_CONSTIT (CompanyCode, PRODUCT, NRACODE, CONSTITUEN) VALUES "
                         "('InfoPest', 'Vinekill 200', '5123', 'Glyphosate')"),
          QStringLiteral("INSERT INTO Kestrabase_ACTIVE (CompanyCode, CONSTITUEN, GROUPNAME, ACTION) VALUES "
                         "('InfoPest', 'Glyphosate', 'M', 'Systemic')"),
          QStringLiteral("INSERT INTO Kestrabase_REGISTRY (CompanyCode, PESTNAME, PRODUCT, NRACODE, STATE) VALUES "
                         "('InfoPest', 'Annual Ryegrass', 'Vinekill 200', '5123', 'NSW')"),
          QStringLiteral("INSERT INTO Kestrabase_REGISTRY (CompanyCode, PESTNAME, PRODUCT, NRACODE, STATE) VALUES "
                         "('InfoPest', 'Annual Ryegrass', 'Vinekill 200', '5123', 'VIC')"),
          QStringLiteral("INSERT INTO Kestrabase_REGISTRY (CompanyCode, PESTNAME, PRODUCT, NRACODE, STATE) VALUES "
                         "('InfoPest', 'Wild Oats', 'Vinekill 200', '5123', 'NSW')")})
        ASSERT_EQ(Rows(copy, sql, true), QStringList()) << sql.toStdString();

    const QString pdf = home.filePath(QStringLiteral("targets.pdf"));
    // Unset, this is empty and the run gets an empty screenshot setting. Otherwise the %1 in the
    // file name is passed on literally, as no arg() call fills it here.
    const QString shots = qEnvironmentVariable("VEK_SHOT_DIR");
    // The dialog script has three entries split by semicolons: the browser, the report's options
    // and the preview. Values are percent-encoded, so %26Reports stands for &Reports and
    // Annual%20Ryegrass for the pest's name with its space.
    const TRun run = RunProgram(
        home.path(), QStringLiteral("Update Financials=7,Backup Data=7"), {QStringLiteral("/nosplash")},
        {{QStringLiteral("VEK_SCRIPTED_COMMANDS"), QStringLiteral("ChemicalDatabase1")},
         {QStringLiteral("VEK_SCRIPTED_DIALOGS"),
          QStringLiteral("KestrabaseMainForm: btnReports?=%26Reports Report0 btnClose;"
                         "fmReportSel: pnlTitle?=%22Target%20Control%20by%20Active%22%20Report "
                         "lbList1=Annual%20Ryegrass grab btnGenerate btnClose;"
                         "KestrabaseovPreviewForm: Status?=Page%201%20of%201 grab PrintBtn CloseBtn")},
         {QStringLiteral("VEK_SCRIPTED_PRINTER"), pdf},
         {QStringLiteral("VEK_SCREENSHOT"), shots.isEmpty() ? QString() : shots + QStringLiteral("/chemrep-%1.png")}});
    // One for each of the three dialog entries above.
    ASSERT_TRUE(ScriptedRunDone(run, 3));
    // Agrees with the "Page 1 of 1" the script expects in the preview's status.
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("Printed: 1 page(s)")).size(), 1) << Transcript(run);
    EXPECT_EQ(Matching(run.Lines, QStringLiteral("There are no records")), QStringList()) << Transcript(run);
    const QString text = PdfLayoutText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("Target Control by Active Report"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Annual Ryegrass"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Glyphosate"))) << text.toStdString();
    // The only VIC registration is Annual Ryegrass's second one, so this shows that the report
    // took in more than the pest's NSW row.
    EXPECT_TRUE(text.contains(QStringLiteral("VIC"))) << text.toStdString();
    // Wild Oats is in the database with a registration of its own, so its absence comes from the
    // narrowing and not from missing data.
    EXPECT_FALSE(text.contains(QStringLiteral("Wild Oats"))) << text.toStdString() << Transcript(run);
}

} // namespace
