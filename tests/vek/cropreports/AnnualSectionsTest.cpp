// The annual summary's sections on the cropping client: the list for the ticked operations with and without
// splitting, with and without the machinery operation and per manual method; every section's query opened for a
// paddock and season against the fixture's own figures; the budget's crops; the Marrick capital-project rule.

#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/cropreports/AnnualSections.h"
#include "vek/db/Version.h"
#include "vek/records/PadOperations.h"

using namespace AnnualSections;
using namespace CroppingFixture;
using PadOperations::GetOperationName;

namespace {

// Checks the annual summary's sections in two steps: BuildARDIList turns operation names into a
// list of sections, and BuildSectionSQL turns one section into a query for a client, season,
// paddock and budget. The first step is compared as text through Captions, the second as a row
// count and two sums through Figures, which runs the query on the fixture's database. A budget
// number of 0 reads the actual records. The company flags are shared state outside the fixture
// object, so TearDown clears them after each test.
class AnnualSectionsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        // The report rows go in after the base set-up, and each test starts with them in place.
        AddReportData();
    }
    void TearDown() override
    {
        // The Marrick test switches a company flag on. Without this reset the flag would stay set
        // for later tests in the same process and change their figures.
        Version::CompanyFlags() = {};
        TCroppingClientTest::TearDown();
    }
    // Takes the texts from GetOperationName, because BuildARDIList selects by exact name.
    static QStringList Names(std::initializer_list<int> Operations)
    {
        QStringList names;
        for (int op : Operations)
            names << GetOperationName(op);
        return names;
    }
    static QStringList AllOperations()
    {
        // The unsplit list is expected back in this same order, and the Marrick test relies on it
        // when it takes index 1 as the chemicals.
        return Names({opSowing, opChemicals, opFertiliser, opSundries, opIrrigation, opMachinery, opManualTasks,
                      opHarvest, opHay, opFodder, opStraw});
    }
    static QStringList Captions(const TARDIList &List)
    {
        QStringList captions;
        // Heading and caption go in through one arg call, so a percent sign followed by a digit in
        // a method's name would not be taken for a placeholder.
        for (const auto &s : List)
            captions << QStringLiteral("%1 %2/%3").arg(s->ActivityID).arg(s->Heading, s->Caption);
        return captions;
    }
    // Rows and the sums of cost and income of a section for Top in the new season.
    QString Figures(const TARDI &Section, int PABRID = 0)
    {
        const QString sql = BuildSectionSQL(Section, ClientID, SeasonNew, PdkTop, PABRID);
        double cost = 0, income = 0;
        // The section's query is wrapped as a subquery, so it must be valid there and must supply
        // columns named TotCst and TotInc. Each row comes back as text with the fields split by a
        // bar; text that is not a number adds 0.
        const QStringList rows = QueryRows(QStringLiteral("SELECT TotCst, TotInc FROM (%1) AS S").arg(sql));
        for (const QString &r : rows) {
            cost += r.section(u'|', 0, 0).toDouble();
            income += r.section(u'|', 1, 1).toDouble();
        }
        // Top's three sprays of 120, 40 and 40 give "3 rows, 200 / 0". The row count matters as
        // much as the sums, since different records can add up to the same cost.
        return QStringLiteral("%1 rows, %2 / %3").arg(rows.size()).arg(cost).arg(income);
    }
    // Looks at the heading as well as the caption, because split manual tasks carry the method in
    // the heading and the operation in the caption. The first match wins, so a heading shared by
    // several sections finds only the first of them. The pointer belongs to the list and is valid
    // only while the list keeps that section; no match gives null.
    const TARDI *Find(const TARDIList &List, const QString &Caption) const
    {
        for (const auto &s : List)
            if (s->Caption == Caption || s->Heading == Caption)
                return s.get();
        return nullptr;
    }
};

} // namespace

TEST_F(AnnualSectionsTest, TheListFollowsTheTickedOperationsAndTheSplit)
{
    const QString chem = GetOperationName(opChemicals), mach = GetOperationName(opMachinery),
                  manual = GetOperationName(opManualTasks), fert = GetOperationName(opFertiliser);
    {
        TARDIList list;
        BuildARDIList(list, false, AllOperations(), 0);
        // Unsplit, each of the eleven operations gives one section. Only the harvest has a heading
        // that is not its operation name, which is why the budget test looks it up as "Harvest
        // Information".
        EXPECT_EQ(Captions(list),
                  (QStringList{QStringLiteral("1144 %1/%1").arg(GetOperationName(opSowing)),
                               QStringLiteral("1143 %1/%1").arg(chem), QStringLiteral("1145 %1/Fertilisers").arg(fert),
                               QStringLiteral("1139 %1/Sundries").arg(GetOperationName(opSundries)),
                               QStringLiteral("1147 %1/%1").arg(GetOperationName(opIrrigation)),
                               QStringLiteral("1152 %1/%1").arg(mach), QStringLiteral("1138 %1/%1").arg(manual),
                               QStringLiteral("1151 Harvest Information/%1").arg(GetOperationName(opHarvest)),
                               QStringLiteral("1140 %1/Other Harvesting details").arg(GetOperationName(opHay)),
                               QStringLiteral("1142 %1/Other Harvesting details").arg(GetOperationName(opFodder)),
                               QStringLiteral("1141 %1/Other Harvesting details").arg(GetOperationName(opStraw))}));
    }
    {
        // Split with the machinery operation: ten chemical types and the application machinery, the four machinery
        // kinds, one section per manual method headed by the method.
        TARDIList list;
        BuildARDIList(list, true, Names({opChemicals, opFertiliser, opMachinery, opManualTasks}), 0);
        EXPECT_EQ(Captions(list),
                  (QStringList{QStringLiteral("1143 %1/Seed Dressings").arg(chem),
                               QStringLiteral("1143 %1/Herbicides").arg(chem),
                               QStringLiteral("1143 %1/Insecticides").arg(chem),
                               QStringLiteral("1143 %1/Regulators").arg(chem),
                               QStringLiteral("1143 %1/Defoliants").arg(chem),
                               QStringLiteral("1143 %1/Fungicides").arg(chem),
                               QStringLiteral("1143 %1/Wetters and Oils").arg(chem),
                               QStringLiteral("1143 %1/Attractants").arg(chem),
                               QStringLiteral("1143 %1/Organics").arg(chem),
                               QStringLiteral("1143 %1/Rodenticides").arg(chem),
                               QStringLiteral("1143 %1/Chemical Application Operations").arg(chem),
                               QStringLiteral("1145 %1/Fertilisers").arg(fert),
                               QStringLiteral("1145 %1/Fertiliser Application Operations").arg(fert),
                               QStringLiteral("1152 %1/Land Preparation").arg(mach),
                               QStringLiteral("1152 %1/Planting and Seeding Operations").arg(mach),
                               QStringLiteral("1152 %1/Harvest Operations").arg(mach),
                               QStringLiteral("1152 %1/Other Machinery Operations").arg(mach),
                               QStringLiteral("1138 Hand weeding/%1").arg(manual),
                               QStringLiteral("1138 %1/%2").arg(QuotedMethodName, manual)}));
        // Index 10 follows the ten chemical types. This section keeps the chemicals' ActivityID
        // and flag but reads the machinery table, so the ActivityID alone does not tell which
        // table a section uses.
        EXPECT_EQ(list[10]->Flags, unsigned(afChemical | afChemicalMachinery));
        EXPECT_EQ(list[10]->TableName, QStringLiteral("machrecs"));
    }
    {
        // Split without it: no application machinery, no machinery sections; the fertiliser section stays.
        TARDIList list;
        BuildARDIList(list, true, Names({opChemicals, opFertiliser}), 0);
        // Ten chemical types plus one fertiliser section make 11.
        EXPECT_EQ(list.size(), 11u);
        EXPECT_EQ(list.back()->Caption, QStringLiteral("Fertilisers"));
    }
    {
        // Names match exactly.
        TARDIList list;
        BuildARDIList(list, false, {chem.toUpper(), chem + QLatin1Char(' ')}, 0);
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(AnnualSectionsTest, EverySectionListsThePaddocksRecordsOfTheSeason)
{
    TARDIList plain, split;
    BuildARDIList(plain, false, AllOperations(), 0);
    BuildARDIList(split, true, AllOperations(), 0);
    // Top's actual records of 2024 in the fixture: sprays of jobs 1, 30 and 31 (120 + 40 + 40), machinery of jobs
    // 1 and 30 (60 + 10 + 10, no operation kind), the fertiliser 60, sundries 10, irrigation 15, manual tasks 25 and
    // 12 (the verifiable record left out), the sowing 45; the wheat's harvest 300 x 90, hay, fodder and straw 50 x 20.
    const auto byOperation = [&](int Operation) -> const TARDI * {
        // Looking up by ActivityID is unambiguous only in the unsplit list; in the split one ten
        // chemical types and their machinery share 1143.
        for (const auto &s : plain)
            if (s->ActivityID == Operation)
                return s.get();
        return nullptr;
    };
    const struct {
        int Operation;
        const char *Expected;
    } operations[] = {{opSowing, "1 rows, 45 / 0"},       {opChemicals, "3 rows, 200 / 0"},
                      {opFertiliser, "1 rows, 60 / 0"},   {opSundries, "1 rows, 10 / 0"},
                      {opIrrigation, "1 rows, 15 / 0"},   {opMachinery, "3 rows, 80 / 0"},
                      {opManualTasks, "2 rows, 37 / 0"},  {opHarvest, "1 rows, 0 / 27000"},
                      {opHay, "1 rows, 0 / 1000"},        {opFodder, "1 rows, 0 / 1000"},
                      {opStraw, "1 rows, 0 / 1000"}};
    for (const auto &c : operations) {
        const TARDI *s = byOperation(c.Operation);
        // Stops the test before a null section is dereferenced below.
        ASSERT_TRUE(s) << c.Operation;
        EXPECT_EQ(Figures(*s), QLatin1String(c.Expected)) << c.Operation;
    }
    // Splitting must neither lose nor repeat a record. The herbicides take all three sprays, and
    // machinery without an operation kind lands under the other operations with the same 80 as
    // unsplit. The manual tasks' 37 divides into 25 here and 12 for the quoted method below.
    const struct {
        const char *Caption;
        const char *Expected;
    } captions[] = {{"Herbicides", "3 rows, 200 / 0"},
                    {"Insecticides", "0 rows, 0 / 0"},
                    {"Chemical Application Operations", "0 rows, 0 / 0"},
                    {"Other Machinery Operations", "3 rows, 80 / 0"},
                    {"Land Preparation", "0 rows, 0 / 0"},
                    {"Hand weeding", "1 rows, 25 / 0"}};
    for (const auto &c : captions) {
        const TARDI *s = Find(split, QLatin1String(c.Caption));
        ASSERT_TRUE(s) << c.Caption;
        EXPECT_EQ(Figures(*s), QLatin1String(c.Expected)) << c.Caption;
    }
    // The method named with both quote kinds lists its own task.
    const TARDI *quoted = Find(split, QuotedMethodName);
    ASSERT_TRUE(quoted);
    EXPECT_EQ(Figures(*quoted), QStringLiteral("1 rows, 12 / 0"));
    // A paddock without records lists nothing; every query of the set opens.
    for (const auto &s : split)
        EXPECT_TRUE(QueryRows(BuildSectionSQL(*s, ClientID, SeasonNew, PdkHill, 0)).isEmpty()) << s->Caption.toStdString();
}

TEST_F(AnnualSectionsTest, ABudgetReadsItsOwnCropsAndRecords)
{
    TARDIList list;
    BuildARDIList(list, false, AllOperations(), BudgetID);
    const TARDI *harvest = Find(list, QStringLiteral("Harvest Information"));
    ASSERT_TRUE(harvest);
    // Completed twice from the stored text: one budget table name, limited to the budget.
    for (int i = 0; i < 2; ++i) {
        // The section is const and its stored text is completed afresh on each call. Were the
        // first result written back, the second pass could add the budget suffix to a name that
        // already has it.
        const QString sql = BuildSectionSQL(*harvest, ClientID, SeasonNew, PdkTop, BudgetID);
        EXPECT_TRUE(sql.contains(QLatin1String("CropStats_Budget.BudgetID = 600"))) << sql.toStdString();
        EXPECT_FALSE(sql.contains(QLatin1String("CropStats_Budget_Budget")));
        // The dot makes this find only a leftover reference to the actual table, since in
        // CropStats_Budget an underscore follows the name.
        EXPECT_FALSE(sql.contains(QLatin1String("CropStats.")));
    }
    for (const auto &s : list) {
        if (s->ActivityID == opChemicals) {
            // The budget's cost equals the actual one, so the row count tells them apart: 1 row
            // here against 3 actual sprays.
            EXPECT_EQ(Figures(*s, BudgetID), QStringLiteral("1 rows, 200 / 0"));
        }
        if (s->ActivityID == opSowing) {
            // The actual sowing of 45 must not show up in the budget.
            EXPECT_EQ(Figures(*s, BudgetID), QStringLiteral("0 rows, 0 / 0"));
        }
    }
}

TEST_F(AnnualSectionsTest, MarrickLeavesOutTheJobsOfCapitalProjects)
{
    // Job 30 belongs to a capital project, marked by -1, and job 31 to an ordinary one, marked by
    // 0. Job 1 has no project, so the rule is tried on all three situations.
    for (const char *sql : {"INSERT INTO Projects (ProjectID, ClientID, ProjectName, IsCapex) VALUES (1, 1, 'Shed', -1)",
                            "INSERT INTO Projects (ProjectID, ClientID, ProjectName, IsCapex) VALUES (2, 1, 'Trial', 0)",
                            "INSERT INTO ProjectJobs (ProjectJobID, ClientID, ProjectID, JobNo) VALUES (1, 1, 1, 30)",
                            "INSERT INTO ProjectJobs (ProjectJobID, ClientID, ProjectID, JobNo) VALUES (2, 1, 2, 31)"})
        Exec(QLatin1String(sql));
    TARDIList list;
    BuildARDIList(list, false, AllOperations(), 0);
    const TARDI *chem = list.at(1).get();
    ASSERT_EQ(chem->ActivityID, opChemicals);
    // Without the flag, project rows alone change nothing.
    EXPECT_EQ(Figures(*chem), QStringLiteral("3 rows, 200 / 0"));
    Version::SetCompanyFlag("marrick", true);
    // Only job 30's spray drops out: 200 - 40 = 160. The section was built before the flag was
    // set, so the rule has to take effect when the query is made, not when the list is built.
    EXPECT_EQ(Figures(*chem), QStringLiteral("2 rows, 160 / 0"));
}
