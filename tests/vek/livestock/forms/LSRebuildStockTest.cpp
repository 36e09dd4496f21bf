// The rebuild stock numbers dialog: the earliest pending transaction proposed, the lower bound of a server database
// and its override (Ctrl+Shift+9), the current business unit's rebuild removing the messages it dealt with, a
// failed rebuild keeping them, and Cancel.

#include "lib/ovdata/ConfigFiler.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/livestock/LSStockNumbers.h"
#include "vek/livestock/forms/LSRebuildStockForm.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace LivestockFixture;

namespace {

// Works on client 1 alone. The two movements lie on either side of 10 July, the pending day used
// by most tests, so a rebuild from that day has history both before and after its start.
class RebuildStock : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        UseConfigTables();
        Move(MobRams, Yards, {{PdkTop, 20, 0}}, Day(5), QStringLiteral("Rams"));
        Move(MobEwes, Yards, {{PdkRidge, 30, 0}}, Day(12), QStringLiteral("Ewes"));
    }
    void TearDown() override
    {
        KeyForms::SetModalRunner(nullptr);
        ConfigFiler::FinaliseConfigFiler();
        TLivestockTest::TearDown();
    }
    // Type 1 is the kind the rebuild treats as pending. The tests use type 2 to show that other
    // messages are neither counted nor removed.
    void Message(int Type, TDateTime Date)
    {
        Exec(QStringLiteral("INSERT INTO LS_Messages (ClientID, MsgType, MsgDate) VALUES (1, %1, %2)")
                 .arg(Type)
                 .arg(dbUtil::DateToSQL(Date)));
    }
    static QStringList Messages()
    {
        return QueryRows(QStringLiteral("SELECT MsgType, MsgDate FROM LS_Messages ORDER BY MsgType, MsgDate"));
    }
    // The fixed order makes two snapshots comparable as lists, even if a rebuild wrote the same
    // rows in another sequence.
    static QStringList Stocking()
    {
        return QueryRows(QStringLiteral("SELECT MobID, PdkID, TheDate, OutDate, [Current], Tally FROM LS_StkdPdks "
                                        "ORDER BY MobID, TheDate, PdkID"));
    }
    // The minimum is stored even when On is false, which lets a test show that the bound is there
    // but ignored.
    static void Server(bool On, TDateTime Minimum)
    {
        ConfigFiler::SetConfigBoolean(6, QStringLiteral("VEK6DB"), On);
        ConfigFiler::SetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), Minimum);
    }
};

} // namespace

TEST_F(RebuildStock, TheFirstPendingTransaction)
{
    TDateTime date = 0;
    // With nothing pending the result is false, and the date is still set, to the default passed
    // in.
    EXPECT_FALSE(LSStockNumbers::GetFirstPendingTransactionDate(date, Day(3)));
    EXPECT_EQ(date, Day(3));
    Message(2, Day(1)); // another kind of message
    Message(1, Day(15));
    Message(1, Day(10));
    // The earliest type 1 message wins, whatever the order of insertion: 10 July, not the 15th.
    // The type 2 message of 1 July is skipped, and the default of 3 July plays no part once
    // something is pending.
    EXPECT_TRUE(LSStockNumbers::GetFirstPendingTransactionDate(date, Day(3)));
    EXPECT_EQ(date, Day(10));
}

TEST_F(RebuildStock, TheDialogProposesThePendingDateWithinTheLowerBound)
{
    // A Pending of 0 means no message is added, and an invalid Lowest means no bound is checked.
    // On a server the later of the pending day and the minimum is proposed: 10 and 20 July give
    // the 20th, 10 and 2 July give the 10th. FromDate follows the pending message alone, so a
    // bound by itself does not select the date option.
    struct TCase {
        const char *Name;
        TDateTime Pending;
        bool VEK6DB;
        TDateTime Minimum;
        TDateTime Proposed;
        bool FromDate;
        QDate Lowest;
    } cases[] = {
        {"nothing pending", 0, false, 0, Day(1, 8), false, QDate()},
        {"pending 10 July", Day(10), false, 0, Day(10), true, QDate()},
        {"the bound ignored off the server", Day(10), false, Day(20), Day(10), true, QDate()},
        {"the bound after the pending day", Day(10), true, Day(20), Day(20), true, QDate(2024, 7, 20)},
        {"the bound before the pending day", Day(10), true, Day(2), Day(10), true, QDate(2024, 7, 2)},
        {"the bound, nothing pending", 0, true, Day(20), Day(20), false, QDate(2024, 7, 20)},
    };
    for (const TCase &c : cases) {
        Exec(QStringLiteral("DELETE FROM LS_Messages"));
        if (c.Pending > 0)
            Message(1, c.Pending);
        Server(c.VEK6DB, c.Minimum);
        // The form is made after the messages and settings are in place, because it is examined
        // straight after construction without being shown.
        TfmRebuildStockNumbers form;
        EXPECT_EQ(form.ChosenDate(), c.Proposed) << c.Name;
        EXPECT_EQ(form.rbDate->isChecked(), c.FromDate) << c.Name;
        EXPECT_EQ(form.TheDate->isEnabled(), c.FromDate) << c.Name;
        // The form is not shown at this point, so isVisible() would be false in every case.
        // isVisibleTo() tells whether the label would appear along with its form.
        EXPECT_EQ(form.lblInfo->isVisibleTo(&form), c.Pending > 0) << c.Name;
        if (c.Pending > 0) {
            EXPECT_EQ(form.lblInfo->text(),
                      QStringLiteral("First Pending Transaction: ") + SysUtils::DateToStr(c.Pending))
                << c.Name;
        }
        if (c.Lowest.isValid()) {
            EXPECT_EQ(form.TheDate->minimumDate(), c.Lowest) << c.Name;
            EXPECT_EQ(form.TheDate->maximumDate(), QDate(2200, 12, 31)) << c.Name;
            // An earlier date is refused.
            form.TheDate->setDate(c.Lowest.addDays(-5));
            // The date edit moves a value below its minimum up to the minimum: for a bound of 20
            // July, the 15th becomes the 20th.
            EXPECT_EQ(form.TheDate->date(), c.Lowest) << c.Name;
        }
        if (c.Pending > 0 && !c.VEK6DB)
            SaveShot(&form, QStringLiteral("rebuild-pending.png"));
    }
}

TEST_F(RebuildStock, CtrlShift9OverridesTheBoundAndStoresTheNewDate)
{
    Server(true, Day(20));
    {
        TfmRebuildStockNumbers form;
        form.show();
        QTest::keyClick(form.TheDate, Qt::Key_9, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_TRUE(form.lblOverride->isVisible());
        // Nothing is pending, so the date field would normally be disabled. The key enables it as
        // well as lifting the bound.
        EXPECT_TRUE(form.TheDate->isEnabled());
        form.rbDate->setChecked(true);
        form.TheDate->setDate(QDate(2024, 7, 3));
        EXPECT_EQ(form.TheDate->date(), QDate(2024, 7, 3));
        // The new minimum is in the settings as soon as the date is set, before OK is pressed.
        EXPECT_EQ(ConfigFiler::GetConfigDateTime(6, QStringLiteral("MinLSRebuildDate"), 0), Day(3));
        SaveShot(&form, QStringLiteral("rebuild-override.png"));
    }
    // Off the server the key does nothing.
    Server(false, 0);
    TfmRebuildStockNumbers form;
    form.show();
    QTest::keyClick(form.TheDate, Qt::Key_9, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(form.lblOverride->isVisible());
}

TEST_F(RebuildStock, TheRebuildStartsAtThePendingDayAndRemovesItsMessages)
{
    const QStringList before = Stocking();
    ASSERT_FALSE(before.isEmpty());
    Message(1, Day(10));
    Message(1, Day(15));
    Message(2, Day(1));
    // "All Transactions" chosen: the pending day rules; the rebuild gives the same history.
    KeyForms::SetModalRunner([](QDialog *D) {
        auto &f = static_cast<TfmRebuildStockNumbers &>(*D);
        f.rbAll->click();
        f.btOK()->click();
        return f.result();
    });
    EXPECT_TRUE(LSRebuildStock::ShowRebuildStockNumbers(0, 0));
    // Both type 1 messages are gone, including the one of 15 July, after the day the rebuild
    // started from. The type 2 message stays.
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("2|") + SysUtils::DateToStr(Day(1))});
    EXPECT_EQ(Stocking(), before);
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
}

TEST_F(RebuildStock, AFailedRebuildKeepsTheMessagesAndTheStockingAndCancelRebuildsNothing)
{
    Message(1, Day(10));
    const QStringList messages = Messages();
    const QStringList before = Stocking();
    // The fault strikes when a stocking row is inserted, so anything the rebuild changed before
    // that has to be undone for the snapshot to match.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks BEGIN SELECT RAISE(ABORT, "
                       "'injected fault'); END"));
    EXPECT_FALSE(LSStockNumbers::RebuildCurrentBusinessUnit(0));
    EXPECT_EQ(Messages(), messages);
    EXPECT_EQ(Stocking(), before);
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_TRUE(Shell.Messages.last().Text.contains(QStringLiteral("injected fault")));
    // The trigger goes before the second half, so that unchanged messages there are due to the
    // dialog's result and not to another failed rebuild.
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));

    // The runner touches no control and just returns 2. ShowRebuildStockNumbers answers false and
    // the pending message is still there.
    KeyForms::SetModalRunner([](QDialog *) { return 2; });
    EXPECT_FALSE(LSRebuildStock::ShowRebuildStockNumbers(0, Day(12)));
    EXPECT_EQ(Messages(), messages);
}
