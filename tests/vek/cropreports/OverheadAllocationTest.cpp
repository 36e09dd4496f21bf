// The overhead allocation of the annual summary on the cropping client: the uncoded overhead paddock's records
// copied for a current paddock and read back grouped, the coded one never, nothing for a paddock that is not
// current, the share by arable area, and a failure half-way reported under its routine with the work table
// emptied afterwards and the client data untouched.

#include "tests/vek/support/CroppingClientTest.h"
#include "tests/vek/support/QueryRows.h"
#include "vek/cropreports/OverheadAllocation.h"
#include "vek/records/OverheadsGlobal.h"
#include "vek/records/PadOperations.h"

using namespace AnnualSections;
using namespace CroppingFixture;
using namespace OverheadAllocation;

namespace {

class OverheadAllocationTest : public TCroppingClientTest {
protected:
    void SetUp() override
    {
        TCroppingClientTest::SetUp();
        AddReportData();
        for (int op : {opSowing, opChemicals, opFertiliser, opSundries, opIrrigation, opMachinery, opManualTasks,
                       opHarvest})
            Request.SelectedItems << PadOperations::GetOperationName(op);
        Request.Flags = afOverheadRows | afOnFarmOverhead;
        Request.ClientID = ClientID;
        Request.IsCurrent = true;
        Request.Season = SeasonNew;
        Request.AllocateOverheads = true;
    }
    void TearDown() override
    {
        SetSectionQueryHook(nullptr);
        ClearOverheadsWorkTable();
        TCroppingClientTest::TearDown();
    }
    static QStringList WorkRows()
    {
        return QueryRows(QStringLiteral("SELECT RecordType, PdkID, Pdk, Item, JobNo, Totcst, Rate, Unit FROM "
                                        "AnnualReportWork ORDER BY JobNo"),
                         true);
    }
    TPopulateRequest Request;
};

} // namespace

TEST_F(OverheadAllocationTest, TheUncodedOverheadPaddocksRecordsAreSharedByArableArea)
{
    TARDIList list;
    BuildARDIList(list, false, Request.SelectedItems, 0);
    AddOnFarmOverheadARDIToList(list, false, 0);
    const size_t plain = list.size();
    AddOnFarmOverheadARDIToList(list, true, 0);
    ASSERT_EQ(list.size(), plain + 1);
    const TARDI &overheads = *list.back();
    EXPECT_EQ(overheads.ActivityID, opOverheadAllocation);
    EXPECT_EQ(overheads.Caption, PadOperations::GetOperationName(opGeneralOverheads));
    EXPECT_EQ(overheads.Flags, unsigned(afOverheadRows | afOnFarmOverhead));

    // Office's machinery of 1000, labelled with Office's name; the Workshop has an allocation code.
    EXPECT_EQ(PopulateOverheadsWorkTable(Request), 1);
    EXPECT_EQ(WorkRows(), QStringList{QStringLiteral("1|14|Office|Office|38|1000|0|")});
    QString sql = overheads.SQL;
    dbUtil::SetSQLTextSortOrder(sql, QStringLiteral("AnnualReportWork.TheDate;AnnualReportWork.JobNo"),
                                QStringLiteral("AA"));
    const QStringList grouped = QueryRows(sql, true);
    ASSERT_EQ(grouped.size(), 1);
    EXPECT_TRUE(grouped.front().endsWith(QLatin1String("|1000|0"))) << grouped.front().toStdString();

    // Top's share: 90 of the 158 arable hectares of the current paddocks (Top 90, Creek 50, Vines 18).
    const double arable = OverheadsGlobal::SumCurrentPaddockField(ClientID, 0, QStringLiteral("AArea"), QString());
    EXPECT_DOUBLE_EQ(arable, 158);
    EXPECT_DOUBLE_EQ(ProRate(1000, 90, arable), 569.6203);
    EXPECT_DOUBLE_EQ(ProRate(1000, 90, 0), 0);

    // A paddock that is not current, or a report without allocation: the table is emptied, nothing written.
    for (const bool current : {false, true}) {
        ASSERT_EQ(PopulateOverheadsWorkTable(Request), 1);
        TPopulateRequest other = Request;
        other.IsCurrent = current;
        other.AllocateOverheads = !current;
        EXPECT_EQ(PopulateOverheadsWorkTable(other), 0);
        EXPECT_TRUE(WorkRows().isEmpty());
    }
}

TEST_F(OverheadAllocationTest, AFailureHalfWayIsReportedAndTheReportGoesOn)
{
    const QStringList before = QueryRows(QStringLiteral("SELECT * FROM MachRecs ORDER BY AutoRecID"));
    SetSectionQueryHook([](int Number) {
        if (Number == 3)
            throw Exception(QStringLiteral("The third overhead section failed"));
    });
    EXPECT_EQ(PopulateOverheadsWorkTable(Request), 0);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().join('\n').contains(PopulateRoutine)) << Shell.TrapTexts().join('\n').toStdString();
    Shell.Traps.clear();
    ClearOverheadsWorkTable();
    EXPECT_TRUE(WorkRows().isEmpty());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT * FROM MachRecs ORDER BY AutoRecID")), before);
}
