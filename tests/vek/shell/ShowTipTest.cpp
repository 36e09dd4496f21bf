// The tip window and the two start-up tips (the main window keeps their per-user counters).

#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/shell/ShowTip.h"
#include "vek/shell/ShowTipDialog.h"
#include "vek/shell/ScriptedAnswers.h"

#include "lib/ovdata/ConfigFiler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFontMetrics>

using namespace ShowTipForm;

namespace {

// Gives each test the settings store on top of the data fixture. The base comes up first because
// the store and the dataset row need its databases, and it goes down last for the same reason.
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
        // The entry outlives the test, while the lambdas put there hold the test's locals by
        // reference. Left in place, it would reach into dead variables at the next tip.
        Registry::Entry<ShowTipForm::TTipAnswer>() = nullptr;
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
};

// The registered function acts as the user: ShowTip calls it with the window, and it sets the tick
// and copies out what is shown.
TEST_F(ShowTipTest, TickedBoxGivesSevenAndTextAndLinkShowAsGiven)
{
    struct Case {
        bool ShowCheckBox, Tick;
        QString LinkAddress;
        int Expected;
        bool LinkShown;
    };
    // Only a box that is both shown and ticked gives 7. The second row has an address of blanks,
    // which counts as no link; the third ticks a box that is not offered and still gets 0.
    const Case cases[] = {
        {true, true, QStringLiteral("http://example.org/a.pdf"), 7, true},
        {true, false, QStringLiteral("  "), 0, false},
        {false, true, QString(), 0, false},
    };
    for (const Case &c : cases) {
        bool linkShown = false;
        QString text;
        Registry::Entry<ShowTipForm::TTipAnswer>() = [&](TShowTipDialog *d) {
            d->CheckBox->setChecked(c.Tick);
            // isHidden() reports the link's own hidden state, whether or not the window is on the
            // screen.
            linkShown = !d->Link->isHidden();
            text = d->Text->text();
        };
        EXPECT_EQ(ShowTip(QStringLiteral("Tip..."), QStringLiteral("H"), QStringLiteral("T"), c.LinkAddress,
                          QStringLiteral("Click"), c.ShowCheckBox, QStringLiteral("Salt & pepper")),
                  c.Expected);
        EXPECT_EQ(linkShown, c.LinkShown) << c.LinkAddress.toStdString();
        EXPECT_EQ(text, QStringLiteral("Salt & pepper"));
    }
}

// Measures two tips through the same entry, one with a single line and one with forty sentences,
// and compares their heights.
TEST_F(ShowTipTest, ALongTextMakesTheWindowTallerAShortOneKeepsItsDesignedSize)
{
    int shortHeight = 0, longHeight = 0, shortTextHeight = 0;
    bool longTextFits = false;
    Registry::Entry<ShowTipForm::TTipAnswer>() = [&](TShowTipDialog *d) {
        shortHeight = d->height();
        shortTextHeight = d->Text->minimumHeight();
    };
    ShowTip(QStringLiteral("Tip..."), QStringLiteral("H"), QStringLiteral("T"), QString(), QString(), true,
            QStringLiteral("One line."));
    QString longText;
    for (int i = 0; i < 40; ++i)
        longText += QStringLiteral("A line of a long help text that wraps in the window. ");
    // Replaces the first function, so the short tip's measurements stay as they were while the
    // long one is taken.
    Registry::Entry<ShowTipForm::TTipAnswer>() = [&](TShowTipDialog *d) {
        longHeight = d->height();
        // The whole text has room at the text's width.
        const QRect needed = QFontMetrics(d->Text->font())
                                 .boundingRect(QRect(0, 0, d->Text->width(), 100000), Qt::TextWordWrap, longText);
        // The rectangle's height of 100000 is only room to wrap in; what counts is the height the
        // wrapped text really takes.
        longTextFits = d->Text->minimumHeight() >= needed.height();
    };
    ShowTip(QStringLiteral("Tip..."), QStringLiteral("H"), QStringLiteral("T"), QString(), QString(), true, longText);
    EXPECT_EQ(shortHeight, 220);
    EXPECT_GT(longHeight, 220);
    // The window must grow by more than five one-line texts: if such a text were 20 pixels high,
    // the long tip would have to pass 220 + 100 = 320.
    EXPECT_GT(longHeight, shortHeight + 5 * shortTextHeight);
    EXPECT_TRUE(longTextFits);
}

// With scripted answers installed, a tip returns 0 and leaves its wording in the transcript, which
// is compared in full.
TEST_F(ShowTipTest, ScriptedRunsCloseTipsUntickedAndWriteThemDown)
{
    // The tips name the program by its application title.
    const QString name = QCoreApplication::applicationName();
    // The name belongs to the whole process, so the old one is kept above and put back before the
    // checks.
    QCoreApplication::setApplicationName(QStringLiteral("Farm Desk"));
    ScriptedAnswers::Install(QString());
    const int result0 = ShowStartupTip(0);
    const int result1 = ShowStartupTip(1);
    // Taken before Uninstall, while the script that collected it is still in place.
    const QStringList transcript = ScriptedAnswers::Transcript();
    ScriptedAnswers::Uninstall();
    QCoreApplication::setApplicationName(name);
    EXPECT_EQ(result0, 0);
    EXPECT_EQ(result1, 0);
    EXPECT_EQ(transcript,
              QStringList({QStringLiteral("Tip: Tip... | Farm Desk Demonstration Data |  / You can access the Farm Desk "
                                          "Demonstration data in two ways... /  / Via the menu options Utilities / "
                                          "Switch to Demonstration data or... /  / Via the \"Hot Keys\"  Alt + F7"),
                           QStringLiteral("Tip: Tip... | Information on new Farm Desk features |  / Farm Desk now has "
                                          "optional Inventory of Consumables Batch Number and Location tracking ... / "
                                          " / Please review these settings via the Configuration menu / \"Customise "
                                          "Your Farm Desk program\" / Inventory Settings tab")}));
}

// The new-features tip offers the help note only where the installation names its address: then its link shows too.
TEST_F(ShowTipTest, TheHelpNoteIsOfferedOnlyWhereItsAddressIsSet)
{
    // Location 4 is one of the two that the fixture points at the client register.
    ConfigFiler::SetConfigString(4, QStringLiteral("Help.InventoryTrackingNote"),
                                 QStringLiteral("https://example.org/inventory-tracking.pdf"));
    ScriptedAnswers::Install(QString());
    ShowStartupTip(1);
    const QStringList transcript = ScriptedAnswers::Transcript();
    ScriptedAnswers::Uninstall();
    // Put back before the ASSERT below, which leaves the test at once when it fails.
    ConfigFiler::SetConfigString(4, QStringLiteral("Help.InventoryTrackingNote"), QString());
    ASSERT_EQ(transcript.size(), 1);
    // Only the ending is compared, as the test above already pins the rest of this tip.
    EXPECT_TRUE(transcript[0].endsWith(
        QStringLiteral("Inventory Settings tab /  / There is also a new help note available at our website ... | "
                       "link: https://example.org/inventory-tracking.pdf")))
        << transcript[0].toStdString();
}

// Tries the numbers on either side of the two known tips, 0 and 1.
TEST_F(ShowTipTest, OtherKindsShowNothing)
{
    bool shown = false;
    Registry::Entry<ShowTipForm::TTipAnswer>() = [&](TShowTipDialog *) { shown = true; };
    EXPECT_EQ(ShowStartupTip(2), 0);
    EXPECT_EQ(ShowStartupTip(-1), 0);
    EXPECT_FALSE(shown);
    // A known tip also returns 0, so only the flag tells them apart. This call proves that the
    // registered function does run, and so that the false above means no window.
    EXPECT_EQ(ShowStartupTip(0), 0);
    EXPECT_TRUE(shown);
}

} // namespace
