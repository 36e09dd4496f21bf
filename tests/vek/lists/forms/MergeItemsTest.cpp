// Merging duplicate list items: the master row goes, every child column FieldList names is repointed, and the
// special cases (sowing collisions, harvest readings, contact kinds, duplicate keys, harvest classes per crop) keep
// the data whole; a failing item leaves everything as it was while the items before it stay merged.
#include "tests/support/TestSupport.h"
#include "tests/vek/lists/ListsTestSupport.h"
#include "tests/vek/support/CroppingFixture.h"
#include "tests/vek/support/VekDataFixture.h"
#include "lib/ovdata/ovData.h"
#include "vek/base/LogViewer.h"
#include "vek/base/widgets/KeyForms.h"
#include "vek/db/dbUtil.h"
#include "vek/lists/forms/fmMergeForm.h"
#include "vek/lists/forms/fmMergeItems.h"
#include "vek/shell/ShellWiring.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sqlite3.h>

using namespace fmMergeItems;
namespace CF = CroppingFixture;
using ListsTestSupport::RowsOf;

namespace {

// Checks the merging of duplicate list items against a freshly seeded client database, both by
// calling the merge functions directly and by driving the merge form. SetUp lays down a base
// cropping data set and adds rows chosen to collide when two keys become one. The tests then
// compare table contents before and after a merge, row by row or by count. Failures are provoked
// by a trigger placed in the database file itself, and the outcome is read from the returned
// count, the log list, the log file and what the Shell recorder caught.
class MergeItems : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // The child columns come from the FieldList rows, so they have to be loaded before
        // Children or a merge asks for them.
        ListsTestSupport::LoadQueriesSeed(QStringLiteral("FieldList"));
        CF::Build();
        // The statements run in this order for a reason. Job 3 gets variety 51 before the second
        // sowing with variety 52 is inserted into the same job; the other way round, the UPDATE
        // would turn both rows into 51 and no collision would be left to test. Likewise the
        // harvest record of job 6 receives key 950 before the two readings that refer to it.
        for (const char *sql : {
                 "INSERT INTO Formulae (PrimaryId, JobId) VALUES (5000, 0)",
                 // A second wheat variety, sown in the same job as Mace, and in a job of its own.
                 "INSERT INTO CropVarieties (VarietyID, CropID, Variety) VALUES (52, 5, 'Mace (2)')",
                 "UPDATE CropRecs SET VarietyId = 51 WHERE JobNo = 3",
                 "INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropId, VarietyId, MainCrop) "
                 "VALUES (1, 3, 10, '2024', 'A', 0, 5, 52, 0)",
                 "INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropId, VarietyId, MainCrop) "
                 "VALUES (1, 60, 11, '2024', 'A', 0, 5, 52, 0)",
                 // Harvest classes of the same name for two crops, used by harvest records of both.
                 "INSERT INTO HarvestClasses (CropID, Class) VALUES (5, 'Feed')",
                 "INSERT INTO HarvestClasses (CropID, Class) VALUES (5, 'Malt')",
                 "INSERT INTO HarvestClasses (CropID, Class) VALUES (6, 'Feed')",
                 "UPDATE HarvRecs SET Class = 'Feed', HarvRecsKey = 950 WHERE JobNo = 6",
                 "INSERT INTO HarvRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropID, Class) VALUES (1, "
                 "61, 10, '2024', 'B', 0, 6, 'Feed')",
                 // Harvest readings of two items in one harvest record.
                 "INSERT INTO harvmonmaster (harvmonid, Item) VALUES (4, 'Moisture')",
                 "INSERT INTO harvmonmaster (harvmonid, Item) VALUES (5, 'Moisture %')",
                 "INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, 950, 4, 11.5)",
                 "INSERT INTO HarvRecsMon (ClientID, HarvRecsKey, HarvMonID, MonItemValue) VALUES (1, 950, 5, 12.5)",
                 // Two contacts.
                 "INSERT INTO InvSuppliers (SupplierID, Supplier, Is_Vendor, Is_Staff) VALUES (300, 'Smith', True, "
                 "False)",
                 "INSERT INTO InvSuppliers (SupplierID, Supplier, Is_Vendor, Is_Staff) VALUES (301, 'Smith Bros', "
                 "False, True)",
                 // A second planting row of the perennial block with Barley: merging Barley into Shiraz collides.
                 "INSERT INTO PerennialCrops (AutoRecID, ClientID, PdkID, CropID, VarietyID) VALUES (1, 1, 13, 6, 71)",
             })
            Exec(QLatin1String(sql));
    }

    // Runs SQL over a separate SQLite connection to the client file, in SQLite's own dialect,
    // which the triggers need. An ASSERT in a helper leaves only the helper: when the SQL fails,
    // the test is marked as failed but its body carries on.
    void Raw(const QString &SQL)
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(ClientFile().toUtf8().constData(), &db), SQLITE_OK);
        const int rc = sqlite3_exec(db, SQL.toUtf8().constData(), nullptr, nullptr, nullptr);
        // Closed before the result is asserted, because a failing ASSERT returns at once and would
        // leave the connection open on the client file.
        sqlite3_close(db);
        ASSERT_EQ(rc, SQLITE_OK) << SQL.toStdString();
    }

    // The child columns of a master key, from the metadata.
    QList<QPair<QString, QString>> Children(const QString &Master, const QString &Key)
    {
        // Holds pairs of table and field. A table appears more than once when several of its
        // columns refer to the same master key, so callers must use both parts to identify a
        // column.
        QList<QPair<QString, QString>> list;
        std::unique_ptr<TovQuery> q = dbUtil::OpenQueriesQuery(
            QStringLiteral("SELECT DISTINCT TableName, FieldName FROM FieldList WHERE ForeignKeyTable = '%1' AND "
                           "ForeignKeyField = '%2'")
                .arg(Master, Key));
        for (q->First(); !q->Eof(); q->Next())
            list << qMakePair(q->Field(0)->AsString(), q->Field(1)->AsString());
        return list;
    }
};

// Works from the metadata instead of a fixed table list, so a child column added to FieldList is
// covered without touching the test.
TEST_F(MergeItems, ACropIsRepointedInEveryChildColumnAndACollidingRowGoes)
{
    const auto children = Children("CropNames", "CropID");
    // Guards the loops below: with missing metadata they would have nothing to go through and the
    // test would pass without checking a column.
    ASSERT_GT(children.size(), 10);
    // Records, per "table.field", how many rows hold either key before the merge. A column with
    // two rows of 6 and three of 7 stands at 5 and must show five rows of 7 afterwards, which
    // catches lost rows as well as rows left behind.
    std::map<QString, QString> expected;
    for (const auto &[table, field] : children)
        expected[table + "." + field] =
            RowsOf(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [%2] IN (6, 7)").arg(table, field)).join("");
    QStringList log;
    // The return value counts merged items, not changed rows: one crop went in, so 1 comes back
    // however many child rows moved.
    EXPECT_EQ(fmMergeItems::MergeItems(mkCrops, {{"Barley", CF::CropBarley}}, {"Shiraz", CF::CropShiraz}, 0, log), 1);
    EXPECT_TRUE(log.isEmpty()) << log.join("\n").toStdString();
    EXPECT_EQ(RowsOf("SELECT CropID FROM CropNames"), (QStringList{"5", "7"}));
    for (const auto &[table, field] : children) {
        SCOPED_TRACE(QString(table + "." + field).toStdString());
        EXPECT_EQ(RowsOf(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [%2] = 6").arg(table, field)),
                  QStringList{"0"});
        // The planting row that became a copy of the block's own row was deleted instead.
        const int lost = table.compare("PerennialCrops", Qt::CaseInsensitive) == 0 ? 1 : 0;
        // Rows are conserved: the earlier total for both keys must now sit under 7 alone, less the
        // one planting row that the collision removed.
        EXPECT_EQ(RowsOf(QStringLiteral("SELECT Count(*) FROM [%1] WHERE [%2] = 7").arg(table, field)).join("").toInt(),
                  expected[table + "." + field].toInt() - lost);
    }
}

TEST_F(MergeItems, SkippedItemsAndSowingCollisionsAndReadings)
{
    // One log serves all the merges of this test and is checked once at the end, so a message from
    // any of them fails it.
    QStringList log;
    // Item 0 and the target itself are never merged.
    EXPECT_EQ(fmMergeItems::MergeItems(1, {{"None", 0}, {"Mace", 51}}, {"Mace", 51}, 0, log), 0);
    // A wrongly merged target would have deleted its own master row; the unchanged count shows
    // that neither entry touched the table.
    EXPECT_EQ(RowsOf("SELECT Count(*) FROM CropVarieties"), QStringList{"3"});

    // The second variety's sowing in job 3 meets Mace's: it moves to a job of its own first (the counter's next ID).
    EXPECT_TRUE(MergeItem(1, {"Mace (2)", 52}, {"Mace", 51}, 0, log));
    // Paddock 10 had both varieties in job 3, so the row of variety 52 takes 5000, the PrimaryId
    // seeded in Formulae. Job 60 has no other sowing to clash with: it keeps its number and just
    // changes variety.
    EXPECT_EQ(RowsOf("SELECT JobNo, PdkID, VarietyId FROM CropRecs WHERE CropId = 5"),
              (QStringList{"3|10|51", "5000|10|51", "60|11|51"}));

    // The merged reading replaces the target's in the same harvest record.
    EXPECT_TRUE(MergeItem(5, {"Moisture", 4}, {"Moisture %", 5}, 0, log));
    // Both readings belong to record 950, where two rows with item 5 would clash. The 12.5 of the
    // target gives way and the 11.5 of the merged item stays, now under item 5.
    EXPECT_EQ(RowsOf("SELECT HarvRecsKey, HarvMonID, MonItemValue FROM HarvRecsMon"), QStringList{"950|5|11.5"});
    EXPECT_EQ(RowsOf("SELECT harvmonid FROM harvmonmaster"), QStringList{"5"});

    // A contact gives the target every kind it had.
    EXPECT_TRUE(MergeItem(mkContacts, {"Smith", 300}, {"Smith Bros", 301}, 0, log));
    // Contact 300 was a vendor and not staff, 301 the reverse. The surviving row has both flags
    // set, so a kind is added and the target's own is not overwritten by False.
    EXPECT_EQ(RowsOf("SELECT SupplierID, Is_Vendor, Is_Staff FROM InvSuppliers"), QStringList{"301|True|True"});
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(MergeItems, HarvestClassesMergeWithinTheirCrop)
{
    QStringList log;
    // Both classes carry the number 1, so the number cannot tell them apart. The name does,
    // together with the crop passed as the fourth argument.
    EXPECT_TRUE(MergeItem(mkHarvestClasses, {"Feed", 1}, {"Malt", 1}, CF::CropWheat, log));
    EXPECT_EQ(RowsOf("SELECT CropID, Class FROM HarvestClasses"), (QStringList{"5|Malt", "6|Feed"}));
    // The barley record uses a class of the same name and must keep it. Records without a class
    // are filtered out because they have no part in the merge.
    EXPECT_EQ(RowsOf("SELECT CropID, Class FROM HarvRecs WHERE Class IS NOT NULL"), (QStringList{"5|Malt", "6|Feed"}));
}

TEST_F(MergeItems, AFailingItemIsUndoneWholeAndLoggedWhileEarlierItemsStayMerged)
{
    // The condition matches just the step from crop 6 to crop 5, so Oats, going from 8 to 5,
    // passes the same trigger unharmed.
    Raw("CREATE TRIGGER InjectedFault BEFORE UPDATE ON CropRecs WHEN NEW.CropId = 5 AND OLD.CropId = 6 "
        "BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
    // Gives Barley a sowing row that the merge must update; without a CropRecs row of crop 6 the
    // trigger would never fire.
    Exec("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropId) VALUES (1, 62, 10, '2024', "
         "'B', 0, 6)");
    Exec("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 8, 'Oats')");
    Exec("INSERT INTO CropStats (ClientID, PdkID, [Year], CropCode, CropID) VALUES (1, 11, '2023', 'B', 8)");
    // Snapshot of three tables in one list. The leading letter marks the table, so that a change
    // can be aimed at one kind of row below.
    const QStringList before = RowsOf("SELECT 'S', PdkID, [Year], CropCode, CropID FROM CropStats") +
                               RowsOf("SELECT 'R', JobNo, CropId FROM CropRecs") +
                               RowsOf("SELECT 'N', CropID FROM CropNames");
    QStringList log;
    // Oats merge; Barley's sowing row fails, so Barley stays whole.
    EXPECT_EQ(
        fmMergeItems::MergeItems(mkCrops, {{"Oats", 8}, {"Barley", CF::CropBarley}}, {"Wheat", CF::CropWheat}, 0, log),
        1);
    // Crop 8 is gone while 6 is still there: the master row of an item is kept when one of its
    // child updates fails.
    EXPECT_EQ(RowsOf("SELECT CropID FROM CropNames"), (QStringList{"5", "6", "7"}));
    EXPECT_EQ(RowsOf("SELECT Count(*) FROM CropStats WHERE CropID = 8"), QStringList{"0"});
    QStringList after = RowsOf("SELECT 'S', PdkID, [Year], CropCode, CropID FROM CropStats") +
                        RowsOf("SELECT 'R', JobNo, CropId FROM CropRecs") + RowsOf("SELECT 'N', CropID FROM CropNames");
    // Builds the expected state from the snapshot by applying the Oats merge alone: its CropStats
    // row goes from 8 to 5 and its master row disappears. Anything Barley had changed before the
    // failure would show up as a difference.
    QStringList expected = before;
    expected.replaceInStrings("S|11|2023|B|8", "S|11|2023|B|5");
    expected.removeAll("N|8");
    EXPECT_EQ(after, expected);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith("Crop Types : Barley item in configuration table cropnames was unable to be merged "
                                  "into child table croprecs.\n\nError : "))
        << log[0].toStdString();
    // The error also reaches the program's error trap, once, under the name of the routine that
    // updates the child tables.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, "DoChildTableUpdate");

    WriteMergeLog(log);
    QFile file(MergeLogFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromLatin1(file.readAll()).contains("unable to be merged into child table croprecs"));
    file.close();
    // An empty log still writes the file, replacing the earlier text, so messages of a previous
    // run do not linger.
    WriteMergeLog({});
    EXPECT_EQ(QFile(MergeLogFileName()).size(), 0);
}

TEST_F(MergeItems, EveryOfferedListFillsAndTheOfferFollowsTheOptions)
{
    // Default options give the full offer, which the loop then uses to run the list query of each
    // kind.
    const QList<int> all = OfferedKinds(TMergeOptions());
    EXPECT_EQ(all.size(), 22);
    for (int kind : all) {
        SCOPED_TRACE(kind);
        // A narrowed kind needs a value to filter on. Kind 8 takes the text "H", the other
        // narrowed kinds a crop ID, here 5 for wheat, and the rest an empty string.
        const QString narrow = kind == 8 ? "H" : (IsNarrowedKind(kind) ? "5" : "");
        // Only the execution matters here; the rows are thrown away, since many lists are not
        // seeded by this fixture.
        EXPECT_NO_THROW(RowsOf(ItemsSQL(kind, narrow)));
    }
    // A list query gives the caption first and the key second, the pair that MergeItem takes as an
    // item.
    EXPECT_EQ(RowsOf(ItemsSQL(1, "5")), (QStringList{"Mace (2)|52", "Mace|51"}));
    EXPECT_EQ(RowsOf(ItemsSQL(6, "5")), (QStringList{"Feed|1", "Malt|1"}));
    EXPECT_EQ(RowsOf(ItemsSQL(12, "", true)), RowsOf("SELECT Activity, ActivityID FROM LS_Activity"));
    TMergeOptions cropsOnly;
    cropsOnly.Livestock = false;
    cropsOnly.Sedrowick = true;
    const QList<int> offered = OfferedKinds(cropsOnly);
    // Both options are set together, so this shows the combined effect and not which of the two
    // withholds a given kind.
    for (int kind : {10, 11, 12, 13, 14, 18, 19, 22})
        EXPECT_FALSE(offered.contains(kind)) << kind;
    EXPECT_TRUE(offered.contains(mkCrops));
}

TEST_F(MergeItems, TheScreenMergesTheTickedItemsIntoTheTarget)
{
    TMergeForm form;
    // Sorted by caption; the first is selected and needs no narrowing.
    EXPECT_EQ(form.ListCombo()->itemText(0), "Chemicals");
    form.SelectList("Varieties");
    // The form has not been shown yet, so isVisible() would be false for every child. isVisibleTo
    // asks whether the combo would appear once the form does.
    EXPECT_TRUE(form.NarrowCombo()->isVisibleTo(&form));
    // Narrowing to wheat leaves varieties 51 and 52, hence the two items counted next.
    form.NarrowCombo()->setCurrentIndex(form.NarrowCombo()->findText("Wheat"));
    ASSERT_EQ(form.Items()->count(), 2);
    EXPECT_FALSE(form.MergeButton()->isEnabled()) << "nothing ticked";
    // The merge button follows the ticks: argument 1 leaves items ticked and enables it, argument
    // 2 after that leaves none and disables it again.
    form.SetAllTicks(1);
    EXPECT_TRUE(form.MergeButton()->isEnabled());
    form.SetAllTicks(2);
    EXPECT_FALSE(form.MergeButton()->isEnabled());
    // "Mace (2)" ticked, merged into "Mace" (the target itself would be skipped).
    form.Items()->findItems("Mace (2)", Qt::MatchExactly)[0]->setCheckState(Qt::Checked);
    form.TargetCombo()->setCurrentIndex(form.TargetCombo()->findText("Mace"));
    form.MergeButton()->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    EXPECT_EQ(Shell.Messages[0].Text, "Merge process complete.");
    EXPECT_EQ(RowsOf("SELECT VarietyID FROM CropVarieties WHERE CropID = 5"), QStringList{"51"});
    // Refilled on the same list and crop.
    EXPECT_EQ(form.ListCombo()->currentText(), "Varieties");
    EXPECT_EQ(form.NarrowCombo()->currentText(), "Wheat");
    // "Mace (2)" is no longer listed, which shows the list was read again from the database after
    // the merge.
    EXPECT_EQ(form.Items()->count(), 1);
    EXPECT_EQ(QFile(MergeLogFileName()).size(), 0);
    // VEK_SHOT_DIR keeps the picture for a look; otherwise it goes to the sandbox.
    form.show();
    // Lets the pending show, layout and paint events run before the form is grabbed.
    QApplication::processEvents();
    const QString dir = qEnvironmentVariable("VEK_SHOT_DIR", TestSupport::SandboxDir());
    EXPECT_TRUE(form.grab().save(QDir(dir).filePath("merge-items.png")));
}

TEST_F(MergeItems, TheScreenShowsTheLogInTheViewerOnlyWhenAnItemFailed)
{
    // Fails any sowing row that goes from crop 6 to crop 5, so Barley cannot be merged into Wheat
    // while Oats can.
    Raw("CREATE TRIGGER InjectedFault BEFORE UPDATE ON CropRecs WHEN NEW.CropId = 5 AND OLD.CropId = 6 "
        "BEGIN SELECT RAISE(ABORT, 'injected fault'); END");
    // The viewer as the program wires it.
    ShellWiring::Register();
    struct TCase {
        const char *item;
        bool failed;
    };
    const TCase cases[] = {{"Oats", false}, {"Barley", true}};
    Exec("INSERT INTO CropNames (ClientID, CropID, CropName) VALUES (1, 8, 'Oats')");
    Exec("INSERT INTO CropRecs (ClientID, JobNo, PdkID, [Year], CropCode, PABRID, CropId) VALUES (1, 62, 10, '2024', "
         "'B', 0, 6)");
    // Both cases run on the same database with a form of their own. Oats is merged away in the
    // first round, which leaves Barley and its sowing row for the second.
    for (const TCase &c : cases) {
        QStringList shown;
        QString text;
        // Stands in for running a modal dialog, which would otherwise wait for a user. It notes
        // the title and any memo text and closes the dialog as rejected.
        KeyForms::SetModalRunner([&](QDialog *Dialog) {
            shown << Dialog->windowTitle();
            if (auto *memo = Dialog->findChild<QPlainTextEdit *>())
                text = memo->toPlainText();
            return int(QDialog::Rejected);
        });
        TMergeForm form;
        form.SelectList("Crop Types");
        const QList<QListWidgetItem *> items = form.Items()->findItems(c.item, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << c.item;
        items[0]->setCheckState(Qt::Checked);
        form.TargetCombo()->setCurrentIndex(form.TargetCombo()->findText("Wheat"));
        form.MergeButton()->click();
        // The runner refers to shown and text, which end with this round of the loop, so it is
        // taken out before they do.
        KeyForms::SetModalRunner({});
        // For Oats the list must stay empty: a clean merge may not open a dialog at all.
        EXPECT_EQ(shown, c.failed ? QStringList{"Merge Log"} : QStringList()) << c.item;
        EXPECT_EQ(text.contains("Barley item in configuration table cropnames was unable to be merged"), c.failed)
            << text.toStdString();
    }
    // Empties the registered log viewer again, as the registry entry outlives this test and would
    // otherwise carry over to the next.
    Registry::Entry<LogViewer::TLogViewer>() = {};
}

TEST_F(MergeItems, RainGaugesMoveOnlyThePeriodsTheTargetLacks)
{
    // Gauge 801 has January and February 2024 by day and the years 2023 and 2024 by total; gauge
    // 802 has January 2024 and the year 2024. That gives each table one period to move and one
    // that clashes.
    for (const char *sql :
         {"INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 801, 'House')",
          "INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 802, 'House (new)')",
          "INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day1) VALUES (1, 801, '2024', 1, 5)",
          "INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day1) VALUES (1, 801, '2024', 2, 6)",
          "INSERT INTO DayTotal (ClientID, GaugeID, [Year], [Month], Day1) VALUES (1, 802, '2024', 1, 7)",
          "INSERT INTO MonthTot (GaugeID, [Year], Rain) VALUES (801, '2023', 10)",
          "INSERT INTO MonthTot (GaugeID, [Year], Rain) VALUES (801, '2024', 11)",
          "INSERT INTO MonthTot (GaugeID, [Year], Rain) VALUES (802, '2024', 12)"})
        Exec(QLatin1String(sql));
    QStringList log;
    EXPECT_TRUE(MergeItem(mkRainGauges, {"House", 801}, {"House (new)", 802}, 0, log));
    // February moves to 802 with its value 6. January exists on both sides, so the target keeps
    // its 7 and the row with 5 stays under 801, although that gauge leaves the master list.
    EXPECT_EQ(RowsOf("SELECT GaugeID, [Year], [Month], Day1 FROM DayTotal"),
              (QStringList{"801|2024|1|5", "802|2024|1|7", "802|2024|2|6"}));
    EXPECT_EQ(RowsOf("SELECT GaugeID, [Year], Rain FROM MonthTot"),
              (QStringList{"801|2024|11", "802|2023|10", "802|2024|12"}));
    EXPECT_EQ(RowsOf("SELECT GaugeID FROM RainGauges"), QStringList{"802"});
    EXPECT_TRUE(log.isEmpty());

    TMergeForm form;
    form.SelectList("Rainfall Stations");
    ASSERT_EQ(form.Items()->count(), 1);
    EXPECT_FALSE(form.NarrowCombo()->isVisibleTo(&form));
    Exec("INSERT INTO RainGauges (ClientID, GaugeID, Gauge) VALUES (1, 803, 'Creek')");
    // Creek was added after the list had been filled. Going to another list and back makes the
    // form read the gauges again.
    form.SelectList("Chemicals");
    form.SelectList("Rainfall Stations");
    form.Items()->findItems("Creek", Qt::MatchExactly)[0]->setCheckState(Qt::Checked);
    form.TargetCombo()->setCurrentIndex(form.TargetCombo()->findText("House (new)"));
    form.MergeButton()->click();
    ASSERT_EQ(Shell.Messages.size(), 1);
    // Merging gauges ends with a longer message than other lists, so just its beginning is
    // compared.
    EXPECT_TRUE(
        Shell.Messages[0].Text.startsWith("Merge process complete.\n\nTo complete the process please validate"));
}

} // namespace
