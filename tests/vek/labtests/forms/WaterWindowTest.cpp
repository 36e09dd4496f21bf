// The water test records: the source and date typed in the window, a new record under the number drawn at Add with
// its items, a typed new source added on Yes and the record dropped on No, the two checks keeping what was typed, a
// date in another year moving the record to that year's node, records without a date or source left out, and a
// header that fails to post leaving no items behind.
#include "tests/vek/support/ExecValues.h"
#include "tests/vek/support/QueryRows.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/VekDataFixture.h"

#include "lib/ovcont/ovDBDate.h"
#include "lib/ovglob/MultiOutline.h"
#include "vek/base/Screens.h"
#include "vek/labtests/forms/LabTestsForms.h"
#include "vek/labtests/forms/TestRecordForms.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <gtest/gtest.h>

namespace {

using namespace LabTests;

const int Jan10 = 45667;  // 10 January 2025
const int Jan10Next = Jan10 + 365;

class WaterWindow : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        ExecValues(QStringLiteral("INSERT INTO PumpList (PumpID, ClientID, Pump) VALUES (90, 1, 'Bore 1'), (91, 1, 'Dam')"));
        ExecValues(QStringLiteral("INSERT INTO WaterTest (ID, LongName, UserPick, TextOrNum, GuideLow, GuideHigh) VALUES "
                                  "(1, 'EC', 1, 'N', 0.5, 2), (2, 'Odour', 2, 'T', NULL, NULL)"));
        // A record of the dam without a date, one of a source no longer listed.
        ExecValues(QStringLiteral("INSERT INTO WaterRecs (JobNo, ClientID, PumpID, TheDate) VALUES (501, 1, 91, NULL), "
                                  "(502, 1, 99, %1)")
                       .arg(Jan10));
    }
    static QStringList Outline(TfrmTestRecs &W)
    {
        QStringList out;
        for (int i = 1; i <= W.mol->ItemCount(); ++i)
            out << W.mol->Items(i)->GetFullPath();
        return out;
    }
    static void Type(TfrmTestRecs &W, const QString &Source, TDateTime Date)
    {
        W.cbxPump->setEditText(Source);
        W.cbxTheDate->SetValue(Date);
    }
};

TEST_F(WaterWindow, ARecordIsTypedInTheWindowWithItsSourceAndDate)
{
    TfrmWaterRecs w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Water Test Records"));
    EXPECT_EQ(Outline(w), QStringList());
    w.btnAdd->click();
    const int drawn = w.NewWaterJobNo();
    ASSERT_GT(drawn, 0);
    // The checks keep what was typed and write nothing.
    Type(w, QString(), Jan10);
    w.btnSave->click();
    Type(w, QStringLiteral("Bore 1"), 0);
    w.btnSave->click();
    EXPECT_EQ(Shell.TakeMessageTexts(), (QStringList{"Please specify a Pump / Water Source before proceeding.",
                                                     "Please specify a Date before proceeding."}));
    EXPECT_EQ(w.NewWaterJobNo(), drawn);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM WaterRecsDet")), QStringList{"0"});
    Type(w, QStringLiteral("bore 1"), Jan10);
    w.btnSave->click();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT JobNo, PumpID FROM WaterRecs WHERE JobNo = %1").arg(drawn)),
              QStringList{QString::number(drawn) + QStringLiteral("|90")});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT ID, UserPick FROM WaterRecsDet WHERE JobNo = %1 ORDER BY ID").arg(drawn)),
              (QStringList{"1|1", "2|2"}));
    EXPECT_EQ(Outline(w), (QStringList{"2025", "2025\\Bore 1"}));
    EXPECT_EQ(w.CurrentJobNo(), drawn);
    EXPECT_EQ(w.lblFarmPdk->text(), QStringLiteral("Bore 1 / 2025"));
    EXPECT_FALSE(w.DBGrid1->item(1, 2)->flags() & Qt::ItemIsEditable); // Odour's result is locked

    // Another year: the record moves to that year's node and stays current.
    w.cbxTheDate->SetValue(Jan10Next);
    w.btnSave->click();
    EXPECT_EQ(Outline(w), (QStringList{"2026", "2026\\Bore 1"}));
    EXPECT_EQ(w.CurrentJobNo(), drawn);
    w.SortBy[1]->setChecked(true);
    EXPECT_EQ(Outline(w), (QStringList{"Bore 1", "Bore 1\\2026"}));
    EXPECT_EQ(Shell.TrapTexts(), QStringList());
}

TEST_F(WaterWindow, ATypedNewSourceIsAddedOnYesAndTheRecordDroppedOnNo)
{
    TfrmWaterRecs w;
    w.btnAdd->click();
    Type(w, QStringLiteral("Creek \"North\" O'Neil"), Jan10);
    Shell.MessageAnswers = {7};
    w.btnSave->click();
    EXPECT_EQ(w.NewWaterJobNo(), 0);
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM PumpList")), QStringList{"2"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM WaterRecs")), QStringList{"2"});
    const QStringList asked = Shell.TakeMessageTexts();
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral(" is not in your Water Sources list.\n\nWould you like to add it now?")));
    w.btnAdd->click();
    Type(w, QStringLiteral("Creek \"North\" O'Neil"), Jan10);
    Shell.MessageAnswers = {6};
    w.btnSave->click();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT Pump FROM PumpList WHERE PumpID NOT IN (90, 91)")),
              QStringList{"Creek \"North\" O'Neil"});
    EXPECT_EQ(Outline(w), (QStringList{"2025", "2025\\Creek \"North\" O'Neil"}));
}

TEST_F(WaterWindow, AHeaderThatFailsToPostLeavesNoItems)
{
    RawSQL(ClientFile(), QStringLiteral("CREATE TRIGGER FailWaterInsert BEFORE INSERT ON WaterRecs BEGIN SELECT "
                                        "RAISE(ABORT, 'injected'); END"));
    TfrmWaterRecs w;
    w.btnAdd->click();
    Type(w, QStringLiteral("Dam"), Jan10);
    w.btnSave->click();
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM WaterRecsDet")), QStringList{"0"});
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT COUNT(*) FROM WaterRecs")), QStringList{"2"});
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_TRUE(Shell.TrapTexts().value(0).startsWith(QStringLiteral("TfrmWaterRecs.GenerateWaterRecDetails()")));

    ScafoldCommands::ResetScreens();
    LabTestsForms::Register(ScafoldCommands::RegisterScreen);
    EXPECT_TRUE(bool(ScafoldCommands::FindScreen(QStringLiteral("ShowWaterTestRecords"))));
    ScafoldCommands::ResetScreens();
}

} // namespace
