// The notice list's printing: the printed form comes through the report forms' hook, and only a notice printed from
// its preview gets today's print date.

#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "vek/advices/forms/SANListForm.h"
#include "vek/livestock/LSEditRecs.h"
#include "vek/livestock/LSReportHooks.h"
#include "vek/shell/CompanySettings.h"

#include <QPushButton>
#include <QScopeGuard>

using namespace LivestockFixture;

class SANListPrint : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        SettingsStoreFixture::Use();
        ProgramOptions::Flags().CattleStation = true;
        LSEditRecs::SetLSLivestockWrite(true);
        Exec(QStringLiteral("INSERT INTO QV_san (SANID, ClientID, DisplaySANID, JobNo, SANType, Status, Cancelled, "
                            "StationID, TheDate) VALUES (42, 1, 42, 700, 3, 'O', 0, 0, %1)")
                 .arg(dbUtil::DateToSQL(Day(3))));
    }
    void TearDown() override
    {
        Registry::Entry<LSReportHooks::THooks>().PrintSANForJob = nullptr;
        LSEditRecs::ClearLSLivestockWrite();
        ProgramOptions::Flags().CattleStation = false;
        SettingsStoreFixture::Release();
        TLivestockTest::TearDown();
    }
};

TEST_F(SANListPrint, OnlyANoticePrintedFromItsPreviewGetsItsPrintDate)
{
    QList<QPair<int, int>> asked;
    bool printed = false;
    Registry::Entry<LSReportHooks::THooks>().PrintSANForJob = [&](int JobNo, int Type) {
        asked << qMakePair(JobNo, Type);
        return printed;
    };
    TSANList list;
    list.Prepare(42);
    ASSERT_TRUE(list.btnPrint->isEnabled());
    // Previewed and closed: nothing stored.
    list.btnPrint->click();
    EXPECT_EQ(asked, (QList<QPair<int, int>>{{700, 3}}));
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT SANID FROM QV_san WHERE PrintDate IS NULL")),
              QStringList{QStringLiteral("42")});
    // Printed: today's date (the program's clock), the day alone.
    printed = true;
    EXPECT_TRUE(list.PrintClick());
    EXPECT_EQ(QueryRows(QStringLiteral("SELECT CLng(PrintDate) - %1 FROM QV_san").arg(int(Day(1, 8)))),
              QStringList{QStringLiteral("0")});
    EXPECT_EQ(asked.size(), 2);
    // An empty list has nothing to print: the reason is raised for the error trap.
    Exec(QStringLiteral("DELETE FROM QV_san"));
    list.RefreshSANList(0);
    EXPECT_FALSE(list.btnPrint->isEnabled());
    EXPECT_THROW(list.PrintClick(), Exception);
    EXPECT_EQ(asked.size(), 2);
}
