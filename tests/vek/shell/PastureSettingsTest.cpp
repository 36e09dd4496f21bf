// The pasture monitoring settings page over a client database made from schema/: the grid months from the season
// break and values moving with their months, defaults for missing months, saving, growth rates from the pasture
// records, copying them to every current paddock, and cell input.

#include "tests/support/TestSupport.h"
#include "tests/vek/shell/SettingsStoreFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/shell/PastureSettings.h"
#include "vek/base/VekMessage.h"

#include "lib/ovdata/ConfigFiler.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {

// Runs the settings page against a seeded client database and a settings store, then compares its
// grids, controls and saved rows with fixed texts. A test inserts its rows with Exec before
// LoadPastureSettings, since the page fills its grids during that call. In sgPGR row 0 holds the
// month names and row 1 the rates, while sgIntake holds its values in row 0. Both grids order
// their months by the season break, so tests find a cell through Column and not by a fixed number.
// What SavePastureSettings wrote is read back through Rows and ConfigFiler.
class PastureSettingsTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        // The settings store is taken up after the base fixture and released before it, so it
        // exists only while the base fixture is set up.
        TVekDataFixture::SetUp();
        // Expected texts such as "Apr" and "10.5" depend on month names and the decimal mark, so
        // the format is fixed before a page is built.
        TestSupport::PinFormatSettings();
        SettingsStoreFixture::Use();
        SettingsStoreFixture::AddMainDataset();
    }
    void TearDown() override
    {
        // A presenter can hold references to a test's local variables, as the one for
        // ApplyToEveryPaddock does, so it must not outlast the test.
        VekMessage::SetPresenter(nullptr);
        SettingsStoreFixture::Release();
        TVekDataFixture::TearDown();
    }
    // Reads the headings from left to right, so the first name is the season break month and the
    // last is the month before it.
    static QStringList Months(const TPastureSettingsPage &Page)
    {
        QStringList names;
        for (int col = 0; col < 12; ++col)
            names << Page.sgPGR->item(0, col)->text();
        return names;
    }
    // Finds where a calendar month (1 to 12) stands now. With an April break month 4 is column 0,
    // with a July break column 9. On -1 the grid's item() would give null, which the callers
    // dereference unchecked.
    static int Column(const TPastureSettingsPage &Page, int Month)
    {
        for (int col = 0; col < 12; ++col)
            if (Page.ColumnMonth(col) == Month)
                return col;
        return -1;
    }
    // Gives a table as one line in month order, such as "1=12.3 2=0.0", so one comparison covers
    // the values, the number of rows and duplicates. Values are cut to one decimal: a stored 12.34
    // would also read as 12.3. The names go into the SQL as they are, so pass only fixed ones.
    QString Rows(const QString &Table, const QString &ValueField)
    {
        QStringList rows;
        auto query = dbUtil::OpenQuery(
            QStringLiteral("SELECT TheMonth, %1 FROM %2 ORDER BY TheMonth").arg(ValueField, Table), dbUtil::ooReRaise);
        for (query->First(); !query->Eof(); query->Next())
            rows << query->Field(0)->AsString() + QLatin1Char('=') +
                        dbUtil::FormatFloatSQL(QStringLiteral("0.0"), query->Field(1)->AsFloat());
        return rows.join(QLatin1Char(' '));
    }
};

// Values must stay with their month, not with their column, when the break changes. July is column
// 3 under an April break (7 - 4) and column 0 under a July break, and no reload happens in
// between.
TEST_F(PastureSettingsTest, GridStartsAtTheSeasonBreakAndValuesMoveWithTheirMonths)
{
    Exec(QStringLiteral("INSERT INTO PGRDefaults (TheMonth, PGR) VALUES (4, 10.5)"));
    Exec(QStringLiteral("INSERT INTO PGRDefaults (TheMonth, PGR) VALUES (7, 25)"));
    Exec(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, Intake) VALUES (7, 2.2)"));
    TPastureSettingsPage page;
    page.LoadPastureSettings(true, true);
    EXPECT_EQ(Months(page),
              QStringList({"Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec", "Jan", "Feb", "Mar"}));
    EXPECT_EQ(page.sgPGR->item(1, 0)->text(), QStringLiteral("10.5"));
    EXPECT_EQ(page.sgPGR->item(1, 3)->text(), QStringLiteral("25.0"));
    EXPECT_EQ(page.sgIntake->item(0, 3)->text(), QStringLiteral("2.2"));

    // The month number is the entry's data, so the test does not depend on how the list is
    // ordered. Selecting it is enough to make the page rearrange both grids.
    page.cbSeasonBreak->setCurrentIndex(page.cbSeasonBreak->findData(7));
    EXPECT_EQ(Months(page).first(), QStringLiteral("Jul"));
    EXPECT_EQ(Months(page).last(), QStringLiteral("Jun"));
    EXPECT_EQ(page.sgPGR->item(1, 0)->text(), QStringLiteral("25.0"));
    EXPECT_EQ(page.sgIntake->item(0, 0)->text(), QStringLiteral("2.2"));
    EXPECT_EQ(page.sgPGR->item(1, Column(page, 4))->text(), QStringLiteral("10.5"));
    // April is nine months after July: 4 - 7 + 12 = 9.
    EXPECT_EQ(Column(page, 4), 9);
}

// An intake or a growth rate typed into its cell by keys: a letter or a negative is refused when the cell is left,
// with a note, and the cell keeps what it held (never 0.0 or -5.0).
TEST_F(PastureSettingsTest, ANumberThatIsNoIntakeOrGrowthRateIsRefusedInItsCell)
{
    Exec(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, Intake) VALUES (5, 2.2)"));
    TPastureSettingsPage page;
    page.LoadPastureSettings(true, true);
    page.show();
    page.activateWindow();
    // While no window of the program is active, QApplication::focusWidget gives null, and the
    // helper below sends its keys to whatever that call returns.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    // Types as a user would: F2 opens the cell's editor, which takes the focus, Ctrl+A lets the
    // new text replace the old, and Tab tries to leave. The result is the line edit that has the
    // focus afterwards, or null if the focus went to something else.
    const auto type = [](QTableWidget *Grid, int Row, int Col, const QString &Text) {
        Grid->setFocus();
        Grid->setCurrentCell(Row, Col);
        QTest::keyClick(Grid, Qt::Key_F2);
        QWidget *editor = QApplication::focusWidget();
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, Text);
        QTest::keyClick(editor, Qt::Key_Tab);
        return qobject_cast<QLineEdit *>(QApplication::focusWidget());
    };
    const int may = Column(page, 5);
    // One text that is no number, one below the range and one above it, over both grids. The note
    // names the grid's own quantity.
    for (const auto &[grid, row, typed, note] :
         {std::tuple{page.sgIntake, 0, "abc", "'abc' is not a valid value for Default Daily Intake. It takes a number "
                                              "from 0 to 1000."},
          std::tuple{page.sgIntake, 0, "-5", "'-5' is not a valid value for Default Daily Intake. It takes a number "
                                             "from 0 to 1000."},
          std::tuple{page.sgPGR, 1, "99999999999", "'99999999999' is not a valid value for Default Pasture Growth "
                                                   "Rate. It takes a number from 0 to 1000."}}) {
        // Read anew in each round, because the rounds build on each other: the first finds the
        // stored 2.2, the second the 1.5 typed at the end of the first.
        const QString before = grid->item(row, may)->text();
        QLineEdit *editor = type(grid, row, may, QLatin1String(typed));
        EXPECT_EQ(Shell.TakeMessageTexts(), QStringList{QLatin1String(note)});
        // The checks and key clicks that follow dereference the editor, so the test has to stop
        // here if the cell was left.
        ASSERT_TRUE(editor) << typed;
        // The refused text stays in the editor to be corrected, while the item behind it still
        // holds the earlier value.
        EXPECT_EQ(editor->text(), QLatin1String(typed));
        EXPECT_EQ(grid->item(row, may)->text(), before) << typed;
        // Put right in the cell that kept the focus.
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("1.5"));
        QTest::keyClick(editor, Qt::Key_Tab);
        EXPECT_TRUE(Shell.TakeMessageTexts().isEmpty()) << typed;
        EXPECT_EQ(grid->item(row, may)->text(), QStringLiteral("1.5")) << typed;
    }
}

// June is the one month without an intake row and there are no growth rates at all. The page fills
// in 1.9 and 0.0, and saving turns these shown defaults into stored rows.
TEST_F(PastureSettingsTest, MissingIntakeMonthsShowAndSaveTheDefaultAndEverySettingIsStored)
{
    for (int month = 1; month <= 12; ++month)
        if (month != 6)
            Exec(QStringLiteral("INSERT INTO IntakeDefaults (TheMonth, Intake) VALUES (%1, 1.5)").arg(month));
    TPastureSettingsPage page;
    page.LoadPastureSettings(true, false);
    EXPECT_EQ(page.sgIntake->item(0, Column(page, 6))->text(), QStringLiteral("1.9"));
    EXPECT_EQ(page.sgPGR->item(1, Column(page, 6))->text(), QStringLiteral("0.0"));
    EXPECT_FALSE(page.laIntake->isEnabled());
    EXPECT_EQ(page.laIntake->text(), QStringLiteral("Default Daily Intake of 1 LU"));
    // Defaults of a client without settings.
    EXPECT_EQ(page.cbGSEnd->currentData().toInt(), 10);
    EXPECT_EQ(page.seFOOHigh->value(), 2500);
    EXPECT_EQ(page.edNResponse->text(), QStringLiteral("19.0"));

    // Both typed numbers have more decimals than the page keeps. 12.34 becomes 12.3, and 17.25, an
    // exact tie, goes up to 17.3.
    page.sgPGR->item(1, Column(page, 1))->setText(QStringLiteral("12.34"));
    page.cbGSEnd->setCurrentIndex(page.cbGSEnd->findData(11));
    page.seFOOLow->setValue(650);
    page.edNResponse->setText(QStringLiteral("17.25"));
    page.SavePastureSettings();
    EXPECT_EQ(Rows(QStringLiteral("IntakeDefaults"), QStringLiteral("Intake")),
              QStringLiteral("1=1.5 2=1.5 3=1.5 4=1.5 5=1.5 6=1.9 7=1.5 8=1.5 9=1.5 10=1.5 11=1.5 12=1.5"));
    EXPECT_EQ(Rows(QStringLiteral("PGRDefaults"), QStringLiteral("PGR")),
              QStringLiteral("1=12.3 2=0.0 3=0.0 4=0.0 5=0.0 6=0.0 7=0.0 8=0.0 9=0.0 10=0.0 11=0.0 12=0.0"));
    // The fallback of 0 differs from every value expected here, so a key that was not written
    // fails the check.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("GSEnd"), 0), 11);
    // The break was not touched in this test, yet it is saved too, with the April the page started
    // from.
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("SeasonBreak"), 0), 4);
    EXPECT_EQ(ConfigFiler::GetConfigInteger(3, QStringLiteral("FOOLow"), 0), 650);
    EXPECT_EQ(ConfigFiler::GetConfigString(3, QStringLiteral("NResponse"), QString()), QStringLiteral("17.3"));

    // Read back as stored.
    TPastureSettingsPage again;
    // A second page shows what was stored, not what the first page's controls still hold.
    again.LoadPastureSettings(true, true);
    EXPECT_EQ(again.cbGSEnd->currentData().toInt(), 11);
    EXPECT_EQ(again.edNResponse->text(), QStringLiteral("17.3"));
    EXPECT_EQ(again.sgPGR->item(1, Column(again, 1))->text(), QStringLiteral("12.3"));
}

// Records are averaged per calendar month over all years. A month whose average is 0, with or
// without records, gets 0.0 unless its cell is negative, and a negative cell then stays.
TEST_F(PastureSettingsTest, CalculateAveragesTheRecordsPerMonthAndKeepsNegativeCellsOfMonthsWithout)
{
    TPastureSettingsPage page;
    page.LoadPastureSettings(true, true);
    // Setting the item's text goes round the cell editor, which refuses negatives typed by keys,
    // so it can prepare such cells.
    page.sgPGR->item(1, Column(page, 2))->setText(QStringLiteral("-5"));
    page.sgPGR->item(1, Column(page, 3))->setText(QStringLiteral("40"));
    page.sgPGR->item(1, Column(page, 8))->setText(QStringLiteral("-3"));
    // No records: every non-negative cell becomes 0.0.
    page.Calculate();
    EXPECT_EQ(page.sgPGR->item(1, Column(page, 2))->text(), QStringLiteral("-5.0"));
    EXPECT_EQ(page.sgPGR->item(1, Column(page, 3))->text(), QStringLiteral("0.0"));

    // Dates are month first. August averages (20 + 31) / 2 = 25.5 over two years and replaces its
    // -3, while February's -1 and 1 cancel out to 0.
    const struct {
        const char *Date;
        double PGR;
    } records[] = {{"8/3/2023", 20}, {"8/20/2024", 31}, {"1/15/2024", 7.5}, {"2/2/2024", -1}, {"2/9/2024", 1}};
    for (const auto &r : records)
        Exec(QStringLiteral("INSERT INTO PastureRecs (TheDate, PGR) VALUES (#%1#, %2)")
                 .arg(QLatin1String(r.Date))
                 .arg(r.PGR));
    page.Calculate();
    EXPECT_EQ(page.sgPGR->item(1, Column(page, 8))->text(), QStringLiteral("25.5"));
    EXPECT_EQ(page.sgPGR->item(1, Column(page, 1))->text(), QStringLiteral("7.5"));
    // February averages 0: the negative cell it had stays.
    EXPECT_EQ(page.sgPGR->item(1, Column(page, 2))->text(), QStringLiteral("-5.0"));
    EXPECT_EQ(page.sgPGR->item(1, Column(page, 5))->text(), QStringLiteral("0.0"));
}

// Answering No must leave the table alone. Yes replaces its whole content, including rows of
// paddocks that are no longer current.
TEST_F(PastureSettingsTest, ApplyToEveryPaddockAsksThenWritesTwelveMonthsPerCurrentPaddock)
{
    // Paddocks 11 to 13 are current (-1 is true) and 14 is not. The first arg call fills both
    // places marked %1, so paddock 11 is named P11.
    for (int id : {11, 12, 13, 14})
        Exec(QStringLiteral("INSERT INTO PdkStats (PdkID, FarmID, Pdk, IsCurrent) VALUES (%1, 1, 'P%1', %2)")
                 .arg(id)
                 .arg(id == 14 ? 0 : -1));
    // This row tells the two answers apart: it is still there after No and gone after Yes.
    Exec(QStringLiteral("INSERT INTO PdkGrowthRates (PdkID, TheMonth, PGR) VALUES (14, 1, 99)"));
    Exec(QStringLiteral("INSERT INTO PGRDefaults (TheMonth, PGR) VALUES (9, 42.5)"));
    TPastureSettingsPage page;
    page.LoadPastureSettings(true, true);
    int asked = 0;
    int answer = VekMessage::mrNo;
    // The answer is captured by reference, so changing the variable later changes the reply
    // without setting a new presenter.
    VekMessage::SetPresenter([&](const VekMessage::TMessageRequest &R) {
        ++asked;
        EXPECT_EQ(R.Heading, QStringLiteral("Pasture Growth"));
        return answer;
    });
    page.ApplyToEveryPaddock();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkGrowthRates")), QStringLiteral("1"));

    answer = VekMessage::mrYes;
    page.ApplyToEveryPaddock();
    // Three current paddocks with twelve months each make 36 rows. The old row of paddock 14 is
    // not among them.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkGrowthRates")), QStringLiteral("36"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkGrowthRates WHERE PdkID = 14")), QStringLiteral("0"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PGR FROM PdkGrowthRates WHERE PdkID = 12 AND TheMonth = 9")),
              QStringLiteral("42.5"));
    // Only September has a default, so the other eleven months are written as 0 and not left out.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT Count(*) FROM PdkGrowthRates WHERE PdkID = 13 AND PGR = 0")),
              QStringLiteral("11"));
}

// Text set on an item directly is tidied, not refused: what is no number, or empty, becomes 0.0,
// and the tie -2.25 is rounded away from zero to -2.3.
TEST_F(PastureSettingsTest, EditedCellsShowAsNumbersWithOneDecimal)
{
    TPastureSettingsPage page;
    page.LoadPastureSettings(true, true);
    const struct {
        const char *Typed, *Shown;
    } cases[] = {{"abc", "0.0"}, {"12.34", "12.3"}, {"7", "7.0"}, {"", "0.0"}, {"-2.25", "-2.3"}};
    for (const auto &c : cases) {
        page.sgPGR->item(1, 4)->setText(QString::fromLatin1(c.Typed));
        page.sgIntake->item(0, 4)->setText(QString::fromLatin1(c.Typed));
        EXPECT_EQ(page.sgPGR->item(1, 4)->text(), QString::fromLatin1(c.Shown)) << c.Typed;
        EXPECT_EQ(page.sgIntake->item(0, 4)->text(), QString::fromLatin1(c.Shown)) << c.Typed;
    }
    // Without livestock the grids are not shown.
    TPastureSettingsPage crops;
    crops.LoadPastureSettings(false, true);
    // isHidden tells whether the panel itself was hidden. isVisible would be false in any case,
    // since this page is never shown.
    EXPECT_TRUE(crops.paDefaultPGR->isHidden());
    // A picture is saved only when the variable names a folder. grab() renders the page without a
    // visible window.
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR");
    if (!dir.isEmpty()) {
        page.resize(760, 560);
        page.grab().save(dir + QStringLiteral("/pasture-settings.png"));
    }
}

} // namespace
