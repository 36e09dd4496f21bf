// The operations and financial summary's sections on the cropping client: the list for the chosen operations,
// each section's text completed for a paddock, a farm, a project by paddock and by farm, and the overheads farm,
// read back as rows against the record tables' own sums; the uncoded overhead paddock's records copied for a
// current paddock only.

#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/cropreports/OpsFinancialSummary.h"
#include "vek/db/dbUtil.h"
#include "vek/records/PadOperations.h"

using namespace CroppingFixture;
using namespace OpsFinancial;
using PadOperations::GetOperationName;

namespace {

class OpsFinancialSectionsTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        AddProjectData();
    }
    static TSQLData *Find(TSQLDataList &List, const QString &Caption)
    {
        for (auto &s : List)
            if (s->Caption == Caption)
                return s.get();
        return nullptr;
    }
    // Rows and summed cost of a completed section.
    static QString Figures(const QString &SQL)
    {
        const QStringList rows = QueryRows(QStringLiteral("SELECT TotCst FROM (%1) AS S").arg(SQL));
        double sum = 0;
        for (const QString &r : rows)
            sum += r.toDouble();
        return QStringLiteral("%1 rows %2").arg(rows.size()).arg(sum);
    }
    // The same from the record table itself.
    static QString Expected(const QString &Table, const QString &Where)
    {
        const QStringList rows = QueryRows(
            QStringLiteral("SELECT T.TotCst FROM %1 AS T WHERE Nz(T.PABRID, 0) = 0 AND %2").arg(Table, Where));
        double sum = 0;
        for (const QString &r : rows)
            sum += r.toDouble();
        return QStringLiteral("%1 rows %2").arg(rows.size()).arg(sum);
    }
    TArea Range() const
    {
        TArea a;
        a.ClientID = ClientID;
        a.FromDate = SysUtils::EncodeDate(2024, 1, 1);
        a.ToDate = SysUtils::EncodeDate(2024, 12, 31);
        return a;
    }
};

} // namespace

TEST_F(OpsFinancialSectionsTest, TheListFollowsTheChosenOperations)
{
    TSQLDataList list;
    BuildSectionList(list, {GetOperationName(1143), GetOperationName(1152), GetOperationName(1138), GetOperationName(1140)}, 0);
    QStringList captions;
    for (const auto &s : list)
        captions << QStringLiteral("%1 %2").arg(s->OperationID).arg(s->Caption);
    EXPECT_EQ(captions.mid(0, 10).join(u','),
              QStringLiteral("1143 Seed Dressings,1143 Herbicides,1143 Insecticides,1143 Regulators,1143 Defoliants,"
                             "1143 Fungicides,1143 Wetters and Oils,1143 Attractants,1143 Organics,1143 Rodenticides"));
    EXPECT_EQ(captions.mid(10, 6).join(u','),
              QStringLiteral("1152 Land Preparation,1152 Planting and Seeding Operations,1152 Chemical Application "
                             "Operations,1152 Fertiliser Application Operations,1152 Harvest Operations,1152 Other "
                             "Machinery Operations"));
    // One section per manual method, the quoted one included, then the hay.
    EXPECT_EQ(captions.mid(16).join(u','), QStringLiteral("1138 Hand weeding,1138 %1,1140 Other Harvesting details").arg(QuotedMethodName));
    for (const QString &name : SectionQueryNames())
        EXPECT_NO_THROW(QueryRows(QStringLiteral("SELECT * FROM (%1) AS S").arg(SectionQuery(name)),
                                  name.startsWith(QLatin1String("Overheads"))))
            << name.toStdString();

    // Without a choice: every operation of an enabled activity but the monitoring ones.
    for (const auto &[id, disabled] : {std::pair{1143, 0}, std::pair{1145, -1}, std::pair{1148, 0}, std::pair{1152, 0}}) {
        Exec(QStringLiteral("INSERT INTO Activities (ActivityID, Activity, Disabled) VALUES (%1, 'A%1', %2)").arg(id).arg(disabled));
        Exec(QStringLiteral("INSERT INTO Operations (OperationID, PrimaryActivityID, GroupID, Operation) VALUES (%1, %1, 0, "
                            "'O%1')").arg(id));
    }
    QStringList expected = {GetOperationName(1143), GetOperationName(1152)};
    expected.sort();
    QStringList defaults = DefaultOperations();
    defaults.sort();
    EXPECT_EQ(defaults, expected);
}

// The four completions and the overheads farm's, as rows against the record tables.
TEST_F(OpsFinancialSectionsTest, TheCompletionsSelectTheirRecords)
{
    TSQLDataList list;
    BuildSectionList(list, {GetOperationName(1145), GetOperationName(1152), GetOperationName(1144)}, 0);
    const TSQLData &ferts = *Find(list, QStringLiteral("Fertilisers"));
    const TSQLData &sowing = *Find(list, GetOperationName(1144));
    const QString range = QStringLiteral("T.TheDate >= %1 AND T.TheDate <= %2")
                              .arg(dbUtil::DateToSQL(Range().FromDate), dbUtil::DateToSQL(Range().ToDate));

    TArea pdk = Range();
    pdk.PdkID = PdkTop;
    // By paddock the capital project's jobs are left out.
    EXPECT_EQ(Figures(BuildSectionSQL(ferts, pdk)),
              Expected(QStringLiteral("FertRecs"), QStringLiteral("T.PdkID = %1 AND T.JobNo <> %2 AND ").arg(PdkTop).arg(JobFert) + range));
    TArea farm = Range();
    farm.ByPaddock = false;
    farm.FarmID = FarmNorth;
    EXPECT_EQ(Figures(BuildSectionSQL(sowing, farm)),
              Expected(QStringLiteral("CropRecs"),
                       QStringLiteral("T.PdkID IN (SELECT PdkID FROM PdkStats WHERE FarmID = %1) AND ").arg(FarmNorth) + range));
    TArea project = Range();
    project.ProjectsMode = true;
    project.ProjectID = ProjectTrial;
    EXPECT_EQ(Figures(BuildSectionSQL(sowing, project)),
              Expected(QStringLiteral("CropRecs"), QStringLiteral("T.JobNo = %1 AND ").arg(JobSowing) + range));
    project.ByPaddock = false;
    project.ProjectID = ProjectDam;
    EXPECT_EQ(Figures(BuildSectionSQL(ferts, project)),
              Expected(QStringLiteral("FertRecs"), QStringLiteral("T.JobNo = %1 AND ").arg(JobFert) + range));

    const TSQLData &other = *Find(list, QStringLiteral("Other Machinery Operations"));
    TArea office = Range();
    office.PdkID = PdkOffice;
    const QString officeSQL = BuildOverheadSectionSQL(other, office);
    EXPECT_EQ(Figures(officeSQL), QStringLiteral("1 rows 1000"));
    office.ByPaddock = false;
    EXPECT_EQ(Figures(BuildOverheadSectionSQL(other, office)), QStringLiteral("1 rows 1000"));
}

// The overhead paddock's records go to the work table for a current paddock only, labelled with its name.
TEST_F(OpsFinancialSectionsTest, TheWorkTableHoldsTheUncodedOverheadsOfACurrentPaddock)
{
    TSQLDataList list;
    const QStringList items = {GetOperationName(1152), GetOperationName(1139)};
    BuildSectionList(list, items, 0);
    AddOnFarmOverheadToSQLList(list, 0);
    const TSQLData &overheads = *list.back();
    EXPECT_TRUE(overheads.Overhead && overheads.OnFarm);
    EXPECT_EQ(overheads.OperationID, 1001);
    TArea a = Range();
    a.PdkID = PdkTop;
    EXPECT_EQ(PopulateOverheadsWorkTable(overheads, true, true, items, a, 0), 1);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Item, TotCst, RecordType FROM AnnualReportWork"), true),
              QStringList({QStringLiteral("Office|1000|1")}));
    EXPECT_EQ(PopulateOverheadsWorkTable(overheads, true, false, items, a, 0), 0);
    EXPECT_TRUE(QueryRows(QStringLiteral("SELECT * FROM AnnualReportWork"), true).isEmpty());
    ClearOverheadsWorkTable();
}
