// The bud dissection records: results edited per node in the work table and stored one row per item and node,
// shown again in their node columns; a cleared node's row gone; a stored row of another site neither shown nor lost;
// a failure half-way through the write-back leaving the stored rows; the dialog's season following the date, its
// site and its duplicate rule; an item's row deleted with its stored results.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "vek/base/Registry.h"
#include "vek/base/Screens.h"
#include "vek/db/FarmFilterServices.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/TestRecordForms.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

class BudWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The client's settings (the crop cycle the season follows) in its Config table.
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2, 3, 4})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VekLocal"));
        FSavedFilter = Registry::Entry<FarmFilterServices::TFarmFilter>();
        Registry::Entry<FarmFilterServices::TFarmFilter>() = {};
        ExecValues(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 1, 'North')"));
        ExecValues(QStringLiteral("INSERT INTO PdkStats (ClientID, FarmID, PdkID, Pdk, IsCurrent) VALUES (1, 1, 10, "
                                  "'Top', 1)"));
        ExecValues(QStringLiteral("INSERT INTO BudTest (ID, LongName, UserPick, TextOrNum) VALUES (1, 'Primary', 1, "
                                  "'N'), (2, 'Secondary', 2, 'N'), (3, 'Old', 0, 'N')"));
        THeaderRow h;
        h.PdkID = 10;
        h.Year = QStringLiteral("2025");
        h.TheDate = 46000;
        h.Site = BudSite();
        FJob = AddRecord(Member(TMember::Bud), h);
        // An imported row with another site text.
        ExecValues(QStringLiteral("INSERT INTO BudRecsDet (ClientID, JobNo, Site, ID, Result) VALUES (1, %1, 'X', 1, 9)")
                       .arg(FJob));
    }
    void TearDown() override
    {
        Registry::Entry<FarmFilterServices::TFarmFilter>() = FSavedFilter;
        ConfigFiler::FinaliseConfigFiler();
        TVekDataFixture::TearDown();
    }
    QStringList Stored() const
    {
        return QueryRows(QStringLiteral("SELECT Site, ID, Result FROM BudRecsDet WHERE JobNo = %1 AND Site IS NOT NULL "
                                        "ORDER BY Site, ID")
                             .arg(FJob));
    }
    int FJob = 0;
    FarmFilterServices::TFarmFilter FSavedFilter;
};

TEST_F(BudWindow, NodeResultsAreStoredPerItemAndNodeAndShownAgain)
{
    {
        TfrmBudRecs w;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Bud Dissection Records"));
        ASSERT_EQ(w.DBGrid1->rowCount(), 2);
        EXPECT_EQ(w.DBGrid1->columnCount(), 9);
        EXPECT_EQ(w.DBGrid1->horizontalHeaderItem(3)->text(), QStringLiteral("Node\n3"));
        w.DBGrid1->item(0, 1)->setText(QStringLiteral("4"));
        w.DBGrid1->item(0, 2)->setText(QStringLiteral("2.5"));
        w.DBGrid1->item(1, 1)->setText(QStringLiteral("0"));
        w.DBGrid1->item(1, 2)->setText(QStringLiteral("7"));
        EXPECT_EQ(Stored(), (QStringList{"1|1|4", "1|2|0", "2|1|2.5", "2|2|7", "X|1|9"}));
        // A cleared node loses its row; the row of the other site stays.
        w.DBGrid1->item(1, 2)->setText(QString());
        EXPECT_EQ(Stored(), (QStringList{"1|1|4", "1|2|0", "2|1|2.5", "X|1|9"}));
    }
    TfrmBudRecs again;
    ASSERT_EQ(again.BudRows().size(), 2u);
    EXPECT_EQ(again.DBGrid1->item(0, 1)->text(), QStringLiteral("4"));
    EXPECT_EQ(again.DBGrid1->item(0, 2)->text(), QStringLiteral("2.5"));
    EXPECT_EQ(again.DBGrid1->item(1, 1)->text(), QStringLiteral("0"));
    EXPECT_EQ(again.DBGrid1->item(1, 2)->text(), QString());
    // Ctrl+Delete's item row: its stored results go too.
    Shell.MessageAnswers = {6};
    again.DeleteItemRow(0);
    EXPECT_EQ(Stored(), QStringList{"1|2|0"});
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(BudWindow, AFailureWritingBackLeavesTheStoredRows)
{
    TfrmBudRecs w;
    w.DBGrid1->item(0, 1)->setText(QStringLiteral("4"));
    const QStringList before = Stored();
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailBudInsert BEFORE INSERT ON BudRecsDet BEGIN SELECT "
                                        "RAISE(ABORT, 'injected'); END"));
    w.DBGrid1->item(0, 3)->setText(QStringLiteral("5"));
    EXPECT_EQ(Stored(), before);
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().value(0).contains(QStringLiteral("injected")));
}

TEST_F(BudWindow, TheDialogsSeasonFollowsTheDateAndTheSiteIsTheSame)
{
    TfrmTestRecsMaint d(Member(TMember::Bud), true);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Add a Bud Dissection Record"));
    EXPECT_FALSE(d.cbxYear->isEnabled());
    THeaderRow h;
    h.PdkID = 10;
    h.TheDate = 46000;
    d.SetValues(h);
    EXPECT_EQ(d.edtSite->text(), QStringLiteral("BUDRECS"));
    EXPECT_EQ(d.Values().Year, BudSeason(46000));
    EXPECT_EQ(d.cbxYear->currentText(), BudSeason(46000));
    EXPECT_EQ(d.Check(), QStringLiteral("A record for this Farm / Paddock and Date already exists."));
    d.cbxDate->SetValue(46000 + 400);
    EXPECT_EQ(d.Values().Year, BudSeason(46400));
    EXPECT_EQ(d.Check(), QString());

    ScafoldCommands::ResetScreens();
    LabTestsForms::Register(ScafoldCommands::RegisterScreen);
    EXPECT_TRUE(bool(ScafoldCommands::FindScreen(QStringLiteral("ShowBudDissectionRecords"))));
    ScafoldCommands::ResetScreens();
}

} // namespace
