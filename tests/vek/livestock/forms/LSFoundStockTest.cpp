// Found stock and reinstatements for a mob that has no stocking left: the mobs offered at the date, OK only for a
// mob and a number, the one number change of each mode in its column with the mob back in the yards and current,
// a rebuild from the date in the same transaction, the earliest allowed date, and a failed save that keeps the
// dialog open and changes nothing.

#include "lib/ovcont/RightEdit.h"
#include "lib/ovcont/ovDBDate.h"
#include "lib/ovdata/ConfigFiler.h"
#include "lib/ovglob/MultiOutline.h"
#include "tests/vek/livestock/LivestockTestBase.h"
#include "tests/vek/support/SaveShot.h"
#include "vek/db/BulkTables.h"
#include "vek/livestock/forms/LSFoundStockForm.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace LivestockFixture;

namespace {

// Builds the TAddNegLosses dialog without showing it, fills its controls, calls its handlers
// directly and reads the result back from the database. The shared set-up sells all the rams and
// rebuilds the stocking, so each test starts with one mob that qualifies. A test picks a category
// and refills the outline, then selects the mob and enters a number, since OK depends on both.
// What was saved is then checked in LS_MobStats, LS_MobsList and LS_StkdPdks, which have to agree
// with each other.
class TFoundStockTest : public TLivestockTest {
protected:
    void SetUp() override
    {
        TLivestockTest::SetUp();
        ConfigFiler::SetConfigMode(ConfigFiler::cmTables);
        for (int location : {1, 2})
            ConfigFiler::SetConfigDatabase(location, QStringLiteral("VEKCBLocal"));
        ConfigFiler::SetConfigUserName(QStringLiteral("tester"), false);
        // The rams are all sold on the 15th: no stocking of theirs is current since.
        Exec(QStringLiteral("INSERT INTO LS_MobStats (ClientID, JobNo, Sequence, ActivityID, TheDate, MobID, PdkID, "
                            "Sales, [Group]) VALUES (1, 900, 900, 1160, %1, %2, -1, 50, 'Rams')")
                 .arg(double(Day(15)))
                 .arg(MobRams));
        // The sale row alone leaves LS_StkdPdks as it was; the rebuild from the start date carries
        // it into the stocking. The check after it is fatal, so no test body runs if the rams
        // still have current stocking.
        ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
        ASSERT_EQ(
            Scalar(QStringLiteral("SELECT Count(*) FROM LS_StkdPdks WHERE MobID = %1 AND [Current] <> 0").arg(MobRams)),
            QStringLiteral("0"));
    }
    void TearDown() override
    {
        // Undoes the configuration before the base class takes down what lies beneath it, the
        // reverse of SetUp.
        ConfigFiler::FinaliseConfigFiler();
        ConfigFiler::SetConfigUserName(QString(), false);
        TLivestockTest::TearDown();
    }
    static QStringList Offered(TAddNegLosses &D)
    {
        // Outline items count from 1, not 0. Each line gets one dash per level, so a category at
        // level 1 reads "-Sheep" and a mob below it starts with "--".
        QStringList out;
        for (int i = 1; i <= D.MO->ItemCount(); ++i)
            out << QString(D.MO->Items(i)->Level(), u'-') + D.MO->Items(i)->Text;
        return out;
    }
    QStringList Stocking() const
    {
        QStringList rows = QueryRows(QStringLiteral("SELECT JobNo, Sequence, TheDate, OutDate, MobID, PdkID, Tally, "
                                                    "[Current], BCDExcept FROM LS_StkdPdks"));
        // Sorted as text, so two snapshots compare equal whatever order a rebuild wrote the rows
        // in.
        rows.sort();
        return rows;
    }
};

TEST_F(TFoundStockTest, OnlyMobsWithoutStockingFirstStockedByTheDateAreOffered)
{
    Exec(QStringLiteral("UPDATE LS_MobsList SET Nickname = 'Old rams' WHERE MobID = %1").arg(MobRams));
    // An earliest date of 0 means no limit, so the label about locked transactions stays hidden.
    // It is asked with isVisibleTo because the dialog itself is never shown here, and isVisible
    // would be false either way.
    TAddNegLosses d(0, Day(20), 0);
    EXPECT_EQ(d.Title->text(), QStringLiteral("Record Found Stock"));
    EXPECT_FALSE(d.laLockedTransactions->isVisibleTo(&d));
    d.cbStock->setCurrentIndex(d.cbStock->findData(CatSheep));
    d.cbStockChange();
    EXPECT_EQ(Offered(d), (QStringList{QStringLiteral("-Sheep"), QStringLiteral("--M-22-001-01A: Old rams")}));
    // The steers are cattle; "All Categories", last, has them too once they are gone.
    Exec(QStringLiteral("UPDATE LS_StkdPdks SET [Current] = 0 WHERE MobID = %1").arg(MobSteers));
    EXPECT_EQ(d.cbStock->itemText(d.cbStock->count() - 1), QStringLiteral("All Categories"));
    d.cbStock->setCurrentIndex(d.cbStock->count() - 1);
    d.cbStockChange();
    // Four lines fit two category headings with one mob under each, the rams and the steers.
    EXPECT_EQ(Offered(d).size(), 4) << Offered(d).join(u',').toStdString();
    // Before their first stocking nothing is offered.
    d.thedate->SetValue(Day(30, 6));
    // Only the date was set, with no call to cbStockChange, so the date edit has to refill the
    // outline itself.
    EXPECT_TRUE(Offered(d).isEmpty()) << Offered(d).join(u',').toStdString();

    // OK wants a mob item and a number above 0.
    d.thedate->SetValue(Day(20));
    d.cbStock->setCurrentIndex(d.cbStock->findData(CatSheep));
    d.cbStockChange();
    EXPECT_FALSE(d.btnok->isEnabled());
    // Item 1 is the category heading. A number of 3 with a heading selected must not enable OK.
    d.MO->SetSelectedItem(1);
    d.edtnum->SetValue(3);
    EXPECT_FALSE(d.btnok->isEnabled());
    // The 3 entered earlier still stands, so selecting the mob is enough to enable OK; going back
    // to 0 disables it with the mob still selected.
    ASSERT_TRUE(d.SelectMob(MobRams));
    EXPECT_TRUE(d.btnok->isEnabled());
    d.edtnum->SetValue(0);
    EXPECT_FALSE(d.btnok->isEnabled());
}

TEST_F(TFoundStockTest, EachModeWritesItsNumberChangeAndTheMobStandsInTheYards)
{
    // Columns goes into the SELECT as it stands and Values is the matching start of the result
    // row. Found stock of 6 is stored as Found 6 and Losses -6, while a recovery stores
    // Corrections as plus 6.
    const struct {
        int Mode;
        const char *Title, *Columns, *Values;
    } modes[] = {
        {0, "Record Found Stock", "Found, Losses", "6|-6"},
        {1, "Record Recoveries", "[Add], Corrections", "6|6"},
        {2, "Reinstate Deaths", "DeathsReinst, Deaths", "6|-6"},
        {3, "Reinstate Rations", "RationsReinst, Rations", "6|-6"},
    };
    for (const auto &m : modes) {
        SCOPED_TRACE(m.Title);
        // The modes share one database. Without removing the previous mode's row and rebuilding,
        // the rams would still have 6 in the yards and would not be offered again, and the query
        // below would find two rows.
        Exec(QStringLiteral("DELETE FROM LS_MobStats WHERE ActivityID = 1154 AND MobID = %1 AND TheDate = %2")
                 .arg(MobRams)
                 .arg(double(Day(20))));
        // Cleared so that the True checked below can only come from this mode's save.
        Exec(QStringLiteral("UPDATE LS_MobsList SET [Current] = 0 WHERE MobID = %1").arg(MobRams));
        ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
        TAddNegLosses d(m.Mode, Day(20), 0);
        EXPECT_EQ(d.Title->text(), QLatin1String(m.Title));
        d.cbStock->setCurrentIndex(d.cbStock->findData(CatSheep));
        d.cbStockChange();
        ASSERT_TRUE(d.SelectMob(MobRams));
        d.edtnum->SetValue(6);
        if (m.Mode == 0)
            SaveShot(&d, QStringLiteral("ls_found_stock.png"));
        d.btnokClick();
        EXPECT_EQ(d.result(), int(QDialog::Accepted));
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
        // Exactly one row is expected, for mode 0 "6|-6|-1|0|20/07/2024": paddock -1 is the yards,
        // and CurrentMobTally is 0 although 6 head were added.
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT %1, PdkID, CurrentMobTally, TheDate FROM LS_MobStats WHERE "
                                           "ActivityID = 1154 AND MobID = %2 AND TheDate = %3")
                                .arg(QLatin1String(m.Columns))
                                .arg(MobRams)
                                .arg(double(Day(20)))),
                  QStringList{QLatin1String(m.Values) + QStringLiteral("|-1|0|20/07/2024")});
        EXPECT_EQ(Scalar(QStringLiteral("SELECT [Current] FROM LS_MobsList WHERE MobID = %1").arg(MobRams)),
                  QStringLiteral("True"));
        EXPECT_EQ(QueryRows(QStringLiteral("SELECT PdkID, Tally, BCDExcept FROM LS_StkdPdks WHERE MobID = %1 AND "
                                           "[Current] <> 0")
                                .arg(MobRams)),
                  QStringList{QStringLiteral("-1|6|N")});
        EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
        // The dialog rebuilds only from its own date. A full rebuild from the start date must give
        // the same stocking, or the saved rows would change at the next one.
        const QStringList before = Stocking();
        ASSERT_TRUE(LSJobServices::RebuildStockNumbersFromDate(0, nullptr, nullptr, StartDate(), false, false, false));
        EXPECT_EQ(Stocking(), before);
    }
}

TEST_F(TFoundStockTest, TheDateKeepsToTheEarliestAllowed)
{
    TAddNegLosses d(1, Day(20), Day(18));
    EXPECT_TRUE(d.laLockedTransactions->isVisibleTo(&d));
    EXPECT_EQ(d.laLockedTransactions->text(),
              QStringLiteral("Date must be greater than ") +
                  SysUtils::DateTimeToQDate(Day(18)).toString(QLocale().dateFormat(QLocale::ShortFormat)));
    // A date that is too early is replaced, not refused: the 16th becomes the 18th, while the 19th
    // stays as entered.
    d.thedate->SetValue(Day(16));
    EXPECT_EQ(d.thedate->Value(), Day(18));
    d.thedate->SetValue(Day(19));
    EXPECT_EQ(d.thedate->Value(), Day(19));
}

TEST_F(TFoundStockTest, AFailedSaveKeepsTheDialogOpenAndChangesNothing)
{
    TAddNegLosses d(0, Day(20), 0);
    d.cbStock->setCurrentIndex(d.cbStock->findData(CatSheep));
    d.cbStockChange();
    ASSERT_TRUE(d.SelectMob(MobRams));
    d.edtnum->SetValue(4);
    // Taken after the dialog is filled in and before OK, so a difference later can only come from
    // the save.
    const QStringList before = Stocking() + QueryRows(QStringLiteral("SELECT * FROM LS_MobStats ORDER BY 1")) +
                               QueryRows(QStringLiteral("SELECT * FROM LS_MobsList ORDER BY 1"));
    // The rebuild's first stocking write fails, after the statistics row and the mob's flag.
    Raw(QStringLiteral("CREATE TRIGGER InjectedFault BEFORE INSERT ON LS_StkdPdks BEGIN SELECT RAISE(ABORT, "
                       "'injected fault'); END"));
    // In SQLite, RAISE(ABORT) undoes just the failing statement and leaves the transaction open,
    // so the earlier writes vanish only if the save rolls back itself.
    d.btnokClick();
    // Dropped before the checks, as the second OK needs to write to the same table.
    Raw(QStringLiteral("DROP TRIGGER InjectedFault"));
    EXPECT_NE(d.result(), int(QDialog::Accepted));
    ASSERT_FALSE(Shell.Traps.isEmpty());
    EXPECT_FALSE(dbUtil::MainDatabaseObject()->InTransaction());
    EXPECT_EQ(Stocking() + QueryRows(QStringLiteral("SELECT * FROM LS_MobStats ORDER BY 1")) +
                  QueryRows(QStringLiteral("SELECT * FROM LS_MobsList ORDER BY 1")),
              before);
    // Still filled in: OK again saves.
    EXPECT_EQ(d.edtnum->ValueasInt(), 4);
    ASSERT_TRUE(d.SelectedMob());
    d.btnokClick();
    EXPECT_EQ(d.result(), int(QDialog::Accepted));
}

} // namespace
