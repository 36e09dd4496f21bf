// The sap test records: the leaf window in sap mode lists and writes the sap tables only, with the growth stage of
// each record chosen in the dialog ("Phenology" in a viticulture-only dataset, its vineyard stages) and shown in the
// window; text items' results locked.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/db/Settings.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/TestRecordForms.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

// Seeds one paddock "Top" on farm "North", three growth stages and two sap items, one numeric and
// one text. The farm filter is emptied for the run, so the expected lists do not depend on what it
// held before.
class SapWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The registry entry outlives the fixture, so it is copied before being emptied and put
        // back in TearDown.
        FSavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, "
                                  "'Top', 1)"));
        ExecValues(QStringLiteral("INSERT INTO GrowthStagesMaster (GrowthID, Stage) VALUES (31, 'Flowering'), (32, "
                                  "'Veraison'), (33, 'Tillering')"));
        // Stages 31 and 32 belong to crop -999 and stage 33 to crop 5. The plain dialog must offer
        // all three, the viticulture-only one two.
        ExecValues(QStringLiteral("INSERT INTO GrowthStages (CropID, GrowthID) VALUES (-999, 31), (-999, 32), (5, 33)"));
        ExecValues(QStringLiteral("INSERT INTO SapTest (ID, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                                  "(1, 'Nitrate', 1, 'N', 100, 400), (2, 'Colour', 2, 'T', NULL, NULL)"));
        // A leaf item of its own lets the test show at the end that adding a sap record wrote no
        // leaf details.
        ExecValues(QStringLiteral("INSERT INTO LeafTest (ID, LongName, UserPick, TextOrNum) VALUES (1, 'Leaf N', 1, 'N')"));
    }
    void TearDown() override
    {
        Registry::Entry<FarmFilterServices::TFarmFilter>() = FSavedFilter;
        TVekDataFixture::TearDown();
    }
    FarmFilterServices::TFarmFilter FSavedFilter;
};

TEST_F(SapWindow, SapRecordsWithTheirGrowthStage)
{
    // This leaf record has the same client, paddock and year as the sap record added below, so a
    // window that read both tables would hold two headers instead of one.
    ExecValues(QStringLiteral("INSERT INTO LeafRecs (ClientID, PdkID, [Year], TheDate, Site) VALUES (1, 10, '2025', "
                              "46000, 1)"));
    TfrmTestRecsMaint d(Member(TMember::Sap), true);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Add a Sap Test Record"));
    ASSERT_NE(d.cbxGrowthId, nullptr);
    EXPECT_EQ(d.cbxGrowthId->count(), 3);
    d.SetValues([] {
        THeaderRow h;
        h.PdkID = 10;
        h.Year = QStringLiteral("2025");
        h.TheDate = 46000;
        // A site with both kinds of quote shows that the text survives being written to the table
        // and read back unchanged.
        h.Site = QStringLiteral("A\"1'");
        h.GrowthID = 32;
        return h;
    }());
    EXPECT_EQ(d.cbxGrowthId->currentText(), QStringLiteral("Veraison"));
    const THeaderRow v = d.Values();
    EXPECT_EQ(v.GrowthID, 32);
    const int job = AddRecord(Member(TMember::Sap), v);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Site, GrowthID FROM SapRecs WHERE JobNo = %1").arg(job)),
              QStringList{QStringLiteral("A\"1'|32")});
    // Adding the header also creates a detail row for both seeded items, with the item's own
    // UserPick: 1|1 and 2|2.
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ID, UserPick FROM SapRecsDet ORDER BY ID")), (QStringList{"1|1", "2|2"}));

    TfrmLeafRecs w(true);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Sap Test Records"));
    EXPECT_EQ(w.HelpContext(), 7010);
    // Only the sap record: the leaf record is another table's.
    QStringList outline;
    // The outline numbers its items from 1, so the loop includes ItemCount itself.
    for (int i = 1; i <= w.mol->ItemCount(); ++i)
        outline << w.mol->Items(i)->GetFullPath();
    EXPECT_EQ(outline, (QStringList{"2025", QStringLiteral("2025\u00b2Top / North")}));
    ASSERT_EQ(w.Headers().size(), 1u);
    EXPECT_EQ(w.lblStage->text(), QStringLiteral(" Veraison"));
    // Grid rows count from zero, so row 1 is the second item, the text item Colour.
    EXPECT_FALSE(w.DBGrid1->item(1, 2)->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM LeafRecsDet")), QStringList{"0"});

    // A viticulture-only dataset offers its vineyard stages.
    auto &inputs = const_cast<ProgramOptions::TOptionInputs &>(ProgramOptions::LastInputs());
    // The options are shared by the whole program and handed out as const. The old flag is kept by
    // value so that the guard can restore it however the test ends.
    const bool vit = inputs.VitOnly;
    inputs.VitOnly = true;
    const auto restore = qScopeGuard([&inputs, vit] { inputs.VitOnly = vit; });
    // A second dialog is built because the flag must be set before the stages are loaded.
    TfrmTestRecsMaint vineyard(Member(TMember::Sap), true);
    EXPECT_EQ(vineyard.cbxGrowthId->count(), 2);
    EXPECT_EQ(Shell.TrapTexts(), QStringList());

    ScafoldCommands::ResetScreens();
    LabTestsForms::Register(ScafoldCommands::RegisterScreen);
    EXPECT_TRUE(bool(ScafoldCommands::FindScreen(QStringLiteral("ShowSapTestRecords"))));
    ScafoldCommands::ResetScreens();
}

} // namespace
