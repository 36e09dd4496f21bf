// The tip window and the start-up tips' per-user counters over a settings store made from schema/.

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShowTipDialog.h"

#include "lib/ovdata/ConfigFiler.h"

#include <gtest/gtest.h>

using namespace ShowTipForm;

namespace {

class ShowTipTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
    }
    void TearDown() override
    {
        SetTipAnswer(nullptr);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
};

TEST_F(ShowTipTest, TickedBoxGivesSevenAndTextAndLinkShowAsGiven)
{
    struct Case {
        bool ShowCheckBox, Tick;
        QString LinkAddress;
        int Expected;
        bool LinkShown;
    };
    const Case cases[] = {
        {true, true, QStringLiteral("http://example.org/a.pdf"), 7, true},
        {true, false, QStringLiteral("  "), 0, false},
        {false, true, QString(), 0, false},
    };
    for (const Case &c : cases) {
        bool linkShown = false;
        QString text;
        SetTipAnswer([&](TShowTipDialog *d) {
            d->CheckBox->setChecked(c.Tick);
            linkShown = !d->Link->isHidden();
            text = d->Text->text();
        });
        EXPECT_EQ(ShowTip(QStringLiteral("Tip..."), QStringLiteral("H"), QStringLiteral("T"), c.LinkAddress,
                          QStringLiteral("Click"), c.ShowCheckBox, QStringLiteral("Salt & pepper")),
                  c.Expected);
        EXPECT_EQ(linkShown, c.LinkShown) << c.LinkAddress.toStdString();
        EXPECT_EQ(text, QStringLiteral("Salt & pepper"));
    }
}

TEST_F(ShowTipTest, StartupTipsShowSevenTimesAtMostAndNeverAfterTheBoxWasTicked)
{
    // Never ticked: tip 0 shows on the first seven starts only.
    int shown0 = 0, shown1 = 0;
    for (int start = 0; start < 10; ++start)
        ShowStartupTips([&](int Kind) {
            (Kind == 0 ? shown0 : shown1)++;
            return 0;
        });
    EXPECT_EQ(shown0, 7);
    EXPECT_EQ(shown1, 7);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("DemoUsed"), -1), 7);

    // Ticked at the second start: counter 7 at once, no further showing.
    ConfigFiler::SetConfigInteger(2, QStringLiteral("DemoUsed"), 0);
    ConfigFiler::SetConfigInteger(2, QStringLiteral("Feature.InvTracking"), 0);
    int starts0 = 0;
    for (int start = 0; start < 5; ++start)
        ShowStartupTips([&](int Kind) {
            if (Kind != 0)
                return 0;
            return ++starts0 == 2 ? 7 : 0;
        });
    EXPECT_EQ(starts0, 2);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("DemoUsed"), -1), 7);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(2, QStringLiteral("Feature.InvTracking"), -1), 5);
}

TEST_F(ShowTipTest, OtherKindsShowNothing)
{
    bool shown = false;
    SetTipAnswer([&](TShowTipDialog *) { shown = true; });
    EXPECT_EQ(ShowStartupTip(2), 0);
    EXPECT_EQ(ShowStartupTip(-1), 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(ShowStartupTip(0), 0);
    EXPECT_TRUE(shown);
}

} // namespace
