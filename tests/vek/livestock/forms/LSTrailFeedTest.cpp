// Trail feeding: the feed-out seconds (halves to even, no rate no time), and the dialog's query in the data browser
// per paddock and per mob, with the paddocks under one livestock unit and the closed rows left out.

#include "lib/ovcont/RightEdit.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/widgets/BrowseView.h"
#include "vek/db/dBLists.h"
#include "vek/livestock/LSTrailFeeding.h"
#include "vek/livestock/forms/LSTrailFeedForm.h"
#include "platform/dbcontrols/DBGrid.h"

#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

using namespace LivestockFixture;

namespace {

class TrailFeed : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        // The browser keeps each user's column layout in the configuration tables.
        SettingsStoreFixture::Use();
        // Top: 20 rams of DSE 2 and 40 ewes at the sheep rating 1.5 (100 units); Ridge: 20 steers of a category
        // without a rating (1 each); Gully: one wether of DSE 0.5; Flat: a closed row.
        Exec(QStringLiteral("DELETE FROM LS_StkdPdks"));
        const struct {
            int ID, Mob, Pdk, Tally;
            double DSE;
            bool Current;
        } rows[] = {
            {9001, MobRams, PdkTop, 20, 2, true},     {9002, MobEwes, PdkTop, 40, 0, true},
            {9003, MobSteers, PdkRidge, 20, 0, true}, {9004, MobWethers, PdkGully, 1, 0.5, true},
            {9005, MobMixed, PdkFlat, 50, 1, false},
        };
        for (const auto &r : rows)
            Exec(QStringLiteral("INSERT INTO LS_StkdPdks (StkdID, ClientID, MobID, PdkID, TheDate, TheTime, OutDate, "
                                "OutTime, [Current], Tally, DSE, JobNo, Sequence) VALUES (%1, 1, %2, %3, %4, 0, "
                                "NULL, 0, %5, %6, %7, 0, 0)")
                     .arg(r.ID)
                     .arg(r.Mob)
                     .arg(r.Pdk)
                     .arg(dbUtil::DateToSQL(Day(5)), r.Current ? QStringLiteral("-1") : QStringLiteral("0"))
                     .arg(r.Tally)
                     .arg(r.DSE));
        InsertRows(QStringLiteral("INSERT INTO Consumables (ClientID, ConID, Consumable, Type, KgsPerSec)"),
                   {QStringLiteral("1, 501, 'Hay', 32, 2"), QStringLiteral("1, 502, 'Pellets', 32, 0"),
                    QStringLiteral("1, 503, 'Drench', 16, 1")});
        ovData::ovSession()->AddStandardAlias("Vek", ClientFile());
        Lists = new TLists;
    }
    void TearDown() override
    {
        BrowseView::SetModalRunner(nullptr);
        SettingsStoreFixture::Release();
        dBLists::FreeDataModules();
        ovData::ovSession()->DeleteAlias("Vek");
        TLivestockTest::TearDown();
    }

    // The browser's title, then the visible column titles, then each row's cells as shown, joined by "|".
    QStringList Browse(TTrailFeedForm &Form, const QString &Feed, double Kilos, bool ByMob)
    {
        QStringList shown;
        BrowseView::SetModalRunner([&](TBrowseViewForm &B) {
            QAbstractItemModel *m = B.Grid()->model();
            shown << B.windowTitle();
            QStringList titles;
            for (int c = 0; c < m->columnCount(); ++c)
                titles << m->headerData(c, Qt::Horizontal).toString();
            shown << titles.join(u'|');
            for (int r = 0; r < m->rowCount(); ++r) {
                QStringList cells;
                for (int c = 0; c < m->columnCount(); ++c)
                    cells << m->index(r, c).data().toString();
                shown << cells.join(u'|');
            }
            if (ByMob)
                SaveShot(&B, QStringLiteral("trail-feeding-times.png"));
        });
        Form.cb->setCurrentIndex(Form.cb->findText(Feed));
        Form.eKilos->SetValue(Kilos);
        (ByMob ? Form.rbPaddockMob : Form.rbPaddock)->setChecked(true);
        Form.ShowTrailTimes();
        return shown;
    }
};

} // namespace

TEST(TrailFeedingSeconds, UnitsTimesRationOverRateHalvesToEven)
{
    const struct {
        double Units, Kilos, Rate;
        int Seconds;
    } cases[] = {
        {100, 1.5, 2, 75}, // 1 minute 15 seconds
        {100, 1.5, 0, 0},  // a feed without a delivery rate
        {5, 1, 2, 2},      // 2.5 down to the even 2
        {7, 1, 2, 4},      // 3.5 up to the even 4
        {1, 0.5, 1, 0},    // 0.5 down to 0
        {3, 0.5, 1, 2},    // 1.5 up to 2
        {0, 3, 2, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LSTrailFeeding::FeedOutSeconds(c.Units, c.Kilos, c.Rate), c.Seconds)
            << c.Units << " x " << c.Kilos << " / " << c.Rate;
}

TEST_F(TrailFeed, ThePaddocksAndMobsOfTheFeedWithTheirFeedOutTimes)
{
    TTrailFeedForm form;
    form.FillFeeds();
    ASSERT_EQ(form.cb->count(), 2); // the supplementary feeds only
    EXPECT_EQ(form.cb->itemData(form.cb->findText(QStringLiteral("Hay"))).toInt(), 501);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Livestock Feeding "));
    EXPECT_EQ(form.eKilos->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(form.rbPaddock->isChecked());
    SaveShot(&form, QStringLiteral("trail-feeding-dialog.png"));

    // 100 units x 1.5 kg / 2 kg a second on Top: 75 s; 20 x 1.5 / 2 on Ridge: 15 s. Gully's half unit and Flat's
    // closed row are not listed. The formats "##" and "###.0" show nothing for no whole minutes or seconds.
    EXPECT_EQ(Browse(form, QStringLiteral("Hay"), 1.5, false),
              (QStringList{QStringLiteral("Trail Feeding Times for Mobs"),
                           QStringLiteral("Farm |Paddock|Total Livestock Units|Feed|Kgs / Sec|Minutes |Seconds "),
                           QStringLiteral("Hillside|Ridge|20|Hay|2.0||15"),
                           QStringLiteral("Riverbend|Top|100|Hay|2.0|1|15")}));
    // Per mob: the mob code shown, each mob's own time.
    QStringList byMob = Browse(form, QStringLiteral("Hay"), 1.5, true);
    ASSERT_EQ(byMob.size(), 5);
    EXPECT_EQ(byMob[1],
              QStringLiteral("Farm |Paddock|Mob Code|Total Livestock Units|Feed|Kgs / Sec|Minutes |Seconds "));
    QStringList lines = byMob.mid(3);
    lines.sort();
    EXPECT_EQ(byMob[2], QStringLiteral("Hillside|Ridge|U-22-005-02A|20|Hay|2.0||15"));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Riverbend|Top|F-22-002-01A|60|Hay|2.0||45"),
                                  QStringLiteral("Riverbend|Top|M-22-001-01A|40|Hay|2.0||30")}));
    // A feed without a delivery rate takes no time.
    const QStringList pellets = Browse(form, QStringLiteral("Pellets"), 1.5, false);
    EXPECT_EQ(pellets.mid(2), (QStringList{QStringLiteral("Hillside|Ridge|20|Pellets|.0||"),
                                           QStringLiteral("Riverbend|Top|100|Pellets|.0||")}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(TrailFeed, WithoutAFeedTheDialogSaysSoAndStaysOpen)
{
    TTrailFeedForm form;
    form.FillFeeds();
    bool browsed = false;
    BrowseView::SetModalRunner([&](TBrowseViewForm &) { browsed = true; });
    form.show();
    form.btOK()->click();
    EXPECT_FALSE(browsed);
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Livestock Feeding "));
    EXPECT_EQ(Shell.Messages[0].Heading, QStringLiteral("Please Note"));
    EXPECT_EQ(Shell.Messages[0].Text, QStringLiteral("Please select a Feed before proceeding."));
    // With a feed the button browses and the dialog still stays open.
    form.cb->setCurrentIndex(0);
    form.btOK()->click();
    EXPECT_TRUE(browsed);
    EXPECT_TRUE(form.isVisible());
}
