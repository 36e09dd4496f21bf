// Plans, budgets and recommendations: the condition builders to the blank, the PABR and PlannedJobs rows, their
// numbering and texts, and the context.
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/base/Scafold.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/Version.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PABR.h"

using namespace PABR;

namespace {

// The text is already built when the table of cases is set up, so one loop can compare the results
// of builders with different parameters.
struct TBuilderCase {
    const char *name;
    QString text;
    const char *expected;
};

TEST(PABRConditions, EachBuilderToTheBlank)
{
    const QString T = QStringLiteral("ChemRecs");
    const QString Y = QStringLiteral("2009"), C = QStringLiteral("A");
    // The flag puts WHERE in front, and a table name qualifies the columns in brackets. The blanks
    // at both ends are part of the result, as callers join these pieces to other SQL text.
    const TBuilderCase cases[] = {
        {"PABRID", BuildPABRIDWhere(5), " (PABRID = 5) "},
        {"PABRID table where", BuildPABRIDWhere(5, true, T), " WHERE ([ChemRecs].PABRID = 5) "},
        {"not", BuildPABRIDNotWhere(-1), " (PABRID <> -1) "},
        {"not table", BuildPABRIDNotWhere(-1, false, T), " ([ChemRecs].PABRID <> -1) "},
        {"pdk", BuildPABRIDPdkIDWhere(0, 7), " (PABRID = 0) and (PdkID = 7) "},
        {"pdk where", BuildPABRIDPdkIDWhere(0, 7, true), " WHERE (PABRID = 0) and (PdkID = 7) "},
        {"pdk year", BuildPABRIDPdkIDYearWhere(0, 7, Y), " (PABRID = 0) and (PdkID = 7) and ([Year] = '2009') "},
        {"pdk year table", BuildPABRIDPdkIDYearWhere(0, 7, Y, false, T),
         " ([ChemRecs].PABRID = 0) and ([ChemRecs].PdkID = 7) and ([ChemRecs].[Year] = '2009') "},
        {"year", BuildPABRIDYearWhere(-2, Y), " (PABRID = -2) and ([Year] = '2009') "},
        {"crop", BuildPABRIDPdkIDYearCropCodeWhere(0, 7, Y, C),
         " (PABRID = 0) and (PdkID = 7) and ([Year] = '2009') and (CropCode = 'A') "},
        {"crop table where", BuildPABRIDPdkIDYearCropCodeWhere(0, 7, Y, C, true, T),
         " WHERE ([ChemRecs].PABRID = 0) and ([ChemRecs].PdkID = 7) and ([ChemRecs].[Year] = '2009') and "
         "([ChemRecs].CropCode = 'A') "},
        {"type", BuildPABRTypeWhere(3), " (PABRType = 3) "},
        {"type table", BuildPABRTypeWhere(1, true, QStringLiteral("PABR")), " WHERE ([PABR].PABRType = 1) "},
        {"budget", BuildBudgetIDWhere(9), " (BudgetID = 9) "},
        {"budget pdk", BuildBudgetIDPdkIDWhere(9, 7), " (BudgetID = 9) and (PdkID = 7) "},
        {"budget pdk year", BuildBudgetIDPdkIDYearWhere(9, 7, Y, true),
         " WHERE (BudgetID = 9) and (PdkID = 7) and ([Year] = '2009') "},
        {"budget crop table", BuildBudgetIDPdkIDYearCropCodeWhere(9, 7, Y, C, false, QStringLiteral("CropStats_Budget")),
         " ([CropStats_Budget].BudgetID = 9) and ([CropStats_Budget].PdkID = 7) and ([CropStats_Budget].[Year] = "
         "'2009') and ([CropStats_Budget].CropCode = 'A') "},
        {"budget year", BuildBudgetIDYearWhere(9, Y), " (BudgetID = 9) and ([Year] = '2009') "},
        {"exclude budgets", BuildExcludeBudgetsWhere(), " ( pabr.pabrtype <> 3) "},
        {"exclude budgets where", BuildExcludeBudgetsWhere(true), " WHERE ( pabr.pabrtype <> 3) "},
        // A quoted value that looks like a field name is never qualified.
        {"value untouched", BuildPABRIDYearWhere(1, QStringLiteral("PdkID"), false, T),
         " ([ChemRecs].PABRID = 1) and ([ChemRecs].[Year] = 'PdkID') "},
        // A value holding a single quote is quoted with double quotes.
        {"quote", BuildBudgetIDYearWhere(1, QStringLiteral("O'B")), " (BudgetID = 1) and ([Year] = \"O'B\") "},
    };
    for (const TBuilderCase &c : cases)
        EXPECT_EQ(c.text, QString::fromLatin1(c.expected)) << c.name;
}

// Plans, actuals and verifiable records are recognised by the fixed IDs -1, 0 and -2,
// recommendations and budgets by their PABRType. The type condition names the PABR table whatever
// table is passed, so a query using it has to include PABR. An empty set still gives a condition,
// PABRID = -999, and no empty text that would break the surrounding SQL.
TEST(PABRConditions, KindSetsInTheirFixedOrder)
{
    const QString T = QStringLiteral("ChemRecs");
    const struct {
        TPABRTypes types;
        QString table;
        const char *expected;
    } cases[] = {
        {0, T, " ([ChemRecs].PABRID = -999) "},
        {0, QString(), " (PABRID = -999) "},
        {TypeBit(ptBudget), T, "( ([PABR].PABRType = 3) )"},
        {TypeBit(ptBudget), QString(), "( ([PABR].PABRType = 3) )"},
        {TypeBit(ptPlan) | TypeBit(ptRecommendation), T, "( ([ChemRecs].PABRID = -1)  OR  ([PABR].PABRType = 1) )"},
        {TypeBit(ptBudget) | TypeBit(ptActual) | TypeBit(ptVerifiable) | TypeBit(ptPlan) | TypeBit(ptRecommendation),
         QString(),
         "( (PABRID = -1)  OR  (PABRID = 0)  OR  (PABRID = -2)  OR  ([PABR].PABRType = 1)  OR  ([PABR].PABRType = 3) )"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BuildPABRTypesWhere(c.types, c.table), QString::fromLatin1(c.expected)) << c.types;
}

TEST(PABRContextTest, ActualsEntryOverModeConversionAndEdition)
{
    // In the cases listed, a conversion of 1, 3, 5 or 7 gives actuals whatever the mode, and 2 or
    // 6 does not. Without a conversion the mode decides: 0 is actuals, 2 and 3 are not. For
    // example, mode 3 alone is false, but with conversion 5 it is true.
    const struct {
        int mode, conversion;
        bool cropOnly, viticulture, expected;
    } cases[] = {
        {0, 0, false, false, true},  {3, 0, false, false, false}, // budget mode without conversion
        {3, 5, false, false, true},                               // budget to actual
        {2, 1, false, false, true},  {1, 3, false, false, true},  {4, 7, false, false, true},
        {0, 2, false, false, false}, {0, 6, false, false, false}, {2, 0, false, false, false},
        {0, 0, true, false, false},  // Sedrowick edition
        {0, 0, true, true, true},    // crop-only with viticulture is not Sedrowick
    };
    // The flags are global, so a copy is kept and put back after the loop. EXPECT_EQ does not
    // leave the test, so a failing case does not skip that.
    const Version::TVersionFlags kept = Version::Flags();
    for (const auto &c : cases) {
        // Each case starts from a reset context, so nothing but the two fields set below can
        // influence the answer.
        ResetPABRContext();
        Context().CurrentPABRMode = c.mode;
        Context().PABRConversion = c.conversion;
        Version::Flags().UseCropOnly = c.cropOnly;
        Version::Flags().UseViticulture = c.viticulture;
        EXPECT_EQ(IsActualsEntry(), c.expected) << c.mode << "/" << c.conversion << "/" << c.cropOnly;
    }
    Version::Flags() = kept;
    ResetPABRContext();
}

TEST(PABRContextTest, SaveAndRestoreOneLevelAndBudgetMode)
{
    ResetPABRContext();
    // The fields are filled by position: mode, ID, conversion and the retain-plans flag.
    Context() = {3, 600, 0, true};
    // Lives outside the context structure, so saving has to take it along separately.
    Scafold::ReportBudgetID = 44;
    EXPECT_TRUE(InBudgetMode());
    SavePABRContext();
    // Changes all four fields, so a field that is not restored would keep a wrong value.
    Context() = {2, -1, 4, false};
    Scafold::ReportBudgetID = 0;
    EXPECT_FALSE(InBudgetMode());
    // Mode 3 alone is a budget, and the conversion must not switch that off.
    Context().CurrentPABRMode = 3;
    Context().PABRConversion = 6; // copying into a budget keeps the budget tables
    EXPECT_TRUE(InBudgetMode());
    RestorePABRContext();
    EXPECT_EQ(Context().CurrentPABRID, 600);
    EXPECT_EQ(Scafold::ReportBudgetID, 44) << "the reports' budget is saved with the context";
    EXPECT_TRUE(Context().RetainPlans);
    ResetPABRContext();
    // After the restore this sum would be 3 + 600 + 0 = 603. The reset has to bring it to 0.
    EXPECT_EQ(Context().CurrentPABRMode + Context().CurrentPABRID + Context().PABRConversion, 0);
    EXPECT_FALSE(InBudgetMode());
    // The reports' budget is a global of its own and is cleared here for the tests that follow.
    Scafold::ReportBudgetID = 0;
}

TEST(PABRContextTest, KindColours)
{
    EXPECT_EQ(GetPABRTypeColour(1), QColor(0, 0, 255));
    EXPECT_EQ(GetPABRTypeColour(2), QColor(255, 0, 0));
    EXPECT_EQ(GetPABRTypeColour(4), QColor(0, 128, 0));
    // Any other type is black, also 3, the budget, which has no colour of its own.
    for (int other : {0, 3, 5, -1})
        EXPECT_EQ(GetPABRTypeColour(other), QColor(0, 0, 0)) << other;
}

// Each test gets the cropping fixture's records and headers built anew on top of the base fixture.
// The tests rely on its IDs, such as the recommendation 500 and the budget 600.
class PABRRows : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        CroppingFixture::Build();
    }
};

TEST_F(PABRRows, FixedRowsAndTheFixtureHeaders)
{
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PABR WHERE PABRID IN (0, -1, -2)")), QStringLiteral("3"));
    EXPECT_EQ(GetPABRType(-1), 2);
    EXPECT_EQ(GetPABRType(-2), 4);
    EXPECT_EQ(GetPABRType(CroppingFixture::RecommendationID), 1);
    EXPECT_EQ(GetPABRType(CroppingFixture::BudgetID), 3);
    // An ID without a row gives type 0 and no error.
    EXPECT_EQ(GetPABRType(12345), 0);
    // Written again, nothing doubles.
    EnsureFixedPABRRows();
    // Counts by PABRID <= 0 and not by the three IDs, so an extra row under another negative ID
    // would be seen too.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PABR WHERE PABRID <= 0")), QStringLiteral("3"));
}

TEST_F(PABRRows, InsertZeroesTheStartWithoutRecheckAndBindsTheName)
{
    const TDateTime start = SysUtils::EncodeDate(2024, 3, 1), end = SysUtils::EncodeDate(2024, 3, 31);
    // Both quote characters in a typed budget name: stored as typed.
    const QString name = QStringLiteral("Bob's \"best\" budget");
    // Row 700 is inserted with client 0, which means the current client, so it is stored with 1.
    // Row 701 names client 5 and keeps it.
    MultiClient::CurrentClientID = 1;
    // The last argument says whether there is a recheck date. It is false here, so the start of 1
    // March is passed but 0 is stored, while the end date is kept.
    InsertPABRRecord(0, 700, name, 3, start, end, 4, 2, 2024, false);
    InsertPABRRecord(5, 701, QStringLiteral("R"), 1, start, end, 9, 0, 2025, true);
    const QString w700 = BuildPABRIDWhere(700);
    EXPECT_EQ(GetPABRValue(QStringLiteral("PABRName"), w700, QString(), true).toString(), name);
    EXPECT_EQ(GetPABRValue(QStringLiteral("ClientID"), w700, 0, true).toInt(), 1);
    // The default of -1 differs from the expected 0, so a missing row or a null would not pass as
    // a stored zero. The checks around it choose their defaults in the same way.
    EXPECT_EQ(GetPABRValue(QStringLiteral("StartOrRecheckedDate"), w700, -1, true).toDouble(), 0.0);
    EXPECT_EQ(GetPABRValue(QStringLiteral("EndDate"), w700, -1, true).toDouble(), end);
    EXPECT_EQ(GetPABRValue(QStringLiteral("HasRecheckDate"), w700, 1, true).toInt(), 0);
    EXPECT_EQ(GetPABRValue(QStringLiteral("RecNum"), w700, 0, true).toInt(), 4);
    EXPECT_EQ(GetPABRValue(QStringLiteral("BudgetType"), w700, 0, true).toInt(), 2);
    const QString w701 = BuildPABRIDWhere(701);
    EXPECT_EQ(GetPABRValue(QStringLiteral("StartOrRecheckedDate"), w701, -1, true).toDouble(), start);
    EXPECT_EQ(GetPABRValue(QStringLiteral("ClientID"), w701, 0, true).toInt(), 5);
    // Tested for not being zero, as only that matters for a flag that is set.
    EXPECT_NE(GetPABRValue(QStringLiteral("HasRecheckDate"), w701, 0, true).toInt(), 0);
    // No argument supplies the URI, so the insert has to fill it by itself.
    EXPECT_FALSE(GetPABRValue(QStringLiteral("URI"), w701, QString(), true).toString().isEmpty());
    // The season is written as a bare number and found as quoted text as well.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRID FROM PABR WHERE Season = '2025'")), QStringLiteral("701"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRID FROM PABR WHERE Season = 2025")), QStringLiteral("701"));

    // The row had a recheck with a start of 1 March. Updating it without one has to set the stored
    // start back to 0 and not leave the old date.
    UpdatePABRRecord(701, name, 1, start, end, 10, 0, false);
    EXPECT_EQ(GetPABRValue(QStringLiteral("PABRName"), w701, QString(), true).toString(), name);
    EXPECT_EQ(GetPABRValue(QStringLiteral("StartOrRecheckedDate"), w701, -1, true).toDouble(), 0.0);
    EXPECT_EQ(GetPABRValue(QStringLiteral("RecNum"), w701, 0, true).toInt(), 10);
    // Only the one row changed.
    EXPECT_EQ(GetPABRValue(QStringLiteral("RecNum"), w700, 0, true).toInt(), 4);
    // A second row with the same key is refused: the error reaches the caller.
    EXPECT_ANY_THROW(InsertPABRRecord(0, 700, name, 3, start, end, 4, 2, 2024, false));
}

TEST_F(PABRRows, ValueNullFlagAndDefaults)
{
    Exec(QStringLiteral("INSERT INTO PABR (PABRID, PABRType, RecNum) VALUES (800, 1, NULL)"));
    const QString w = BuildPABRIDWhere(800);
    // With the flag off a null in an existing row comes back as null. With it on, the default of
    // 42 takes its place.
    EXPECT_TRUE(GetPABRValue(QStringLiteral("RecNum"), w, 42, false).isNull());
    EXPECT_EQ(GetPABRValue(QStringLiteral("RecNum"), w, 42, true).toInt(), 42);
    // There is no row 801, and then the default is returned even with the flag off.
    EXPECT_EQ(GetPABRValue(QStringLiteral("RecNum"), BuildPABRIDWhere(801), 42, false).toInt(), 42);
    EXPECT_EQ(GetPABRValue(QStringLiteral("PABRType"), w, 42, false).toInt(), 1);
    // Without a condition: the first row of the table.
    EXPECT_TRUE(GetPABRValue(QStringLiteral("PABRID"), QString(), QVariant(), true).isValid());
}

TEST_F(PABRRows, NumbersAndTheirTexts)
{
    // The fixture's recommendation has number 1, its plan number 1 in 2024.
    int number = 0;
    QString text;
    // Seven digits, to show that the text uses only the last five, 34567. The number behind it is
    // filled up to five digits, 2 becoming 00002.
    MultiClient::CurrentClientID = 1234567;
    GetNextRecommendationNumberDisplay(number, text);
    EXPECT_EQ(number, 2);
    EXPECT_EQ(text, QStringLiteral("34567 - 00002"));
    Exec(QStringLiteral("UPDATE PABR SET RecNum = 123456 WHERE PABRID = 500"));
    // A budget's RecNum does not count.
    Exec(QStringLiteral("UPDATE PABR SET RecNum = 999999 WHERE PABRID = 600"));
    // The short client number is not padded. The highest recommendation is now 123456, so the next
    // is 123457, and its six digits are not cut to five.
    MultiClient::CurrentClientID = 42;
    GetNextRecommendationNumberDisplay(number, text);
    EXPECT_EQ(text, QStringLiteral("42 - 123457"));

    MultiClient::CurrentClientID = 1;
    // Plans are counted by season: 2024 has number 1, so the next is 2, while 2023 has none yet
    // and starts at 1.
    EXPECT_EQ(GetNextPlanNumber(QStringLiteral("2024")), 2);
    EXPECT_EQ(GetNextPlanNumber(QStringLiteral("2023")), 1);
    AddPlanRecord(31, 5, QStringLiteral("X"), QStringLiteral("2023"));
    // The next number follows the highest one and not the count of plans: a single plan with
    // number 5 gives 6.
    EXPECT_EQ(GetNextPlanNumber(QStringLiteral("2023")), 6);
    // The same job again edits its row.
    AddPlanRecord(31, 7, QStringLiteral("Y"), QStringLiteral("2023"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PlannedJobs WHERE JobNo = 31")), QStringLiteral("1"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRName FROM PlannedJobs WHERE JobNo = 31")), QStringLiteral("Y"));
    // The row of job 31 now holds 7 in place of 5, so the next number is 8.
    EXPECT_EQ(GetNextPlanNumber(QStringLiteral("2023")), 8);
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(PABRRows, PlanTextFromTheClientName)
{
    // The text takes the letters of the name without blanks and signs, in capitals and at most
    // four of them: "Red & Gum Creek" gives REDG. A shorter name is not filled up, so "A & B"
    // stays AB.
    const struct {
        const char *client;
        const char *expected;
    } cases[] = {{"Red & Gum Creek", "REDG - 00002"}, {"A & B", "AB - 00002"}, {"  x y ", "XY - 00002"}};
    for (const auto &c : cases) {
        // The name is changed in this database and in the default one, so the result does not
        // depend on which of the two is read.
        Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = '%1' WHERE ID = 1").arg(QLatin1String(c.client)),
             QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = '%1' WHERE ID = 1").arg(QLatin1String(c.client)));
        int number = 0;
        QString text;
        GetNextPlanNumberDisplay(QStringLiteral("2024"), number, text);
        EXPECT_EQ(text, QString::fromLatin1(c.expected)) << c.client;
    }
}

TEST_F(PABRRows, NumberingErrorsGoToTheTrap)
{
    // A season holding both quote characters cannot be quoted: the trap names the routine and the number is 1.
    EXPECT_EQ(GetNextPlanNumber(QStringLiteral("a'b\"c")), 1);
    // An ASSERT, because the next line takes the first trap and must not run on an empty list.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps.first().Routine, QStringLiteral("PABR.GetNextPlanNumber"));
    // An empty table also gives 1, the same number as the error above, so only the trap tells the
    // two apart.
    Exec(QStringLiteral("DELETE FROM PlannedJobs"));
    EXPECT_EQ(GetNextPlanNumber(QStringLiteral("2024")), 1);
}

TEST_F(PABRRows, RecordPABRIDFieldOrNone)
{
    TovQuery chem;
    chem.SetDatabaseName(QStringLiteral("VekLocal"));
    // The query has to be live, as the row is edited and posted through it below.
    chem.SetRequestLive(true);
    chem.SetSQL(QStringLiteral("SELECT * FROM ChemRecs WHERE JobNo = %1").arg(CroppingFixture::JobPlan));
    chem.Open();
    EXPECT_EQ(GetRecordPABRID(&chem), -1);
    // SetRecordPABRID is then called with NoPABRID and takes this ID from the context: the plan's
    // row changes from -1 to 600.
    Context().CurrentPABRID = 600;
    chem.Edit();
    SetRecordPABRID(&chem, NoPABRID);
    chem.Post();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PABRID FROM ChemRecs WHERE JobNo = %1").arg(CroppingFixture::JobPlan)),
              QStringLiteral("600"));
    chem.Edit();
    // An explicit ID is written as it is, without the context. It is read back from the edit
    // buffer, and the cancel drops it before it reaches the table.
    SetRecordPABRID(&chem, -2);
    EXPECT_EQ(GetRecordPABRID(&chem), -2);
    chem.Cancel();

    TovQuery farms;
    farms.SetDatabaseName(QStringLiteral("VekLocal"));
    // This query has no PABRID column. Writing the ID is then passed over without an exception,
    // and reading gives 0, so the helpers can be called on records of such tables too.
    farms.SetSQL(QStringLiteral("SELECT Farm FROM Farms"));
    farms.Open();
    EXPECT_NO_THROW(SetRecordPABRID(&farms, 5));
    EXPECT_EQ(GetRecordPABRID(&farms), 0);
}

} // namespace
