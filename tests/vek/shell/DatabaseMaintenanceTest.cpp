// Database maintenance and demonstration data on an installation made from schema/ (the main client, client 3
// and the demonstration dataset registered): compacting, repairing and validating with the databases open again
// afterwards, the data fixes, record URIs, the fix-up items, and the demonstration switch and date shift.

#include "tests/vek/clients/SwitchFixture.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/db/BulkTables.h"
#include "vek/db/ListRefresh.h"
#include "vek/db/Version.h"
#include "vek/shell/ClientFeatures.h"
#include "vek/shell/DatabaseMaintenance.h"
#include "vek/shell/DemoData.h"
#include "vek/base/Scafold.h"
#include "vek/shell/ScafoldCommands.h"

#include "platform/rtl/Classes.h"

#include <QAction>
#include <QMenu>
#include <QSet>

namespace {

// Takes the place of the main window for the commands under test. The status bar reports that it
// is not showing and its progress calls do nothing, so the caption is the only thing a command can
// change here.
class TFakeWindow : public TMainWindowHooks {
public:
    QString Title = QStringLiteral("VEK - Main Dataset");
    // Keeps each caption in the order it was set, without the initial Title. A "please wait"
    // caption can therefore still be checked after the command has put the normal title back.
    QStringList Captions;
    bool StatusBarShowing() const override { return false; }
    void ShowStatusBarProgress(int, int) override {}
    void HideStatusBarProgress() override {}
    QString Caption() const override { return Title; }
    void SetCaption(const QString &c) override
    {
        Title = c;
        Captions << c;
    }
};

// Each test starts with client 1 current, client 2 registered as the demonstration data, the fake
// window in place and the menu commands registered. The hooks and registry entries outlive a
// single test, so TearDown resets what the tests set.
class Maintenance : public TSwitchFixture {
protected:
    void SetUp() override
    {
        TSwitchFixture::SetUp();
        Register(2, QStringLiteral("Demonstration"), QStringLiteral("Budget1.mdb"));
        // The commands work on the databases this switch opens. A fatal failure in SetUp makes
        // GoogleTest skip the test body, so no command runs without them, and the trap texts say
        // why the switch failed.
        ASSERT_TRUE(MultiClient::SwitchToDB(1, {}, {}, nullptr)) << Shell.TrapTexts().join('\n').toStdString();
        Scafold::SetScafoldForm(&Window);
        ScafoldCommands::RegisterMainMenuCommands();
        ScafoldCommands::ResetScreens();
    }
    void TearDown() override
    {
        // The hook points at a member of this fixture, so it has to be dropped before the fixture
        // object is destroyed.
        Scafold::SetScafoldForm(nullptr);
        // The tests store lambdas here that capture their local variables by reference. Those
        // locals end with the test body, so the entries must be emptied before another test could
        // call them.
        Registry::Entry<DatabaseMaintenance::TCompactor>() = nullptr;
        Registry::Entry<ClientScreenSwitch::TSwitcher>() = nullptr;
        Registry::Entry<DemoData::TRefreshAfterSwitch>() = nullptr;
        ScafoldCommands::ResetScreens();
        ClientFeatures::OlvenmarAcceptance = false;
        dbUtil::ClearTableListCaches();
        TSwitchFixture::TearDown();
    }
    // Looks the handler up by menu item name and calls it directly. The call is synchronous, so an
    // exception that leaves the handler reaches the test, which the abort test relies on.
    void Run(const char *Item) { Scafold::MenuCommand(QString::fromLatin1(Item))(); }
    // Lists the texts in the order they were shown. Questions are recorded as well as notices, so
    // last() is a command's closing message only once the command has run to its end.
    QStringList MessageTexts() const
    {
        QStringList texts;
        for (const auto &m : Shell.Messages)
            texts << m.Text;
        return texts;
    }

    TFakeWindow Window;
};

TEST_F(Maintenance, CompactAllSkipsTheDemonstrationDataAndEndsWithWorkAndMap)
{
    QStringList compacted;
    // Records the file instead of compacting it. Returning true lets the run go on to the next
    // file.
    Registry::Entry<DatabaseMaintenance::TCompactor>() = [&](const QString &File, bool AlsoWork) {
        EXPECT_FALSE(AlsoWork);
        compacted << File;
        return true;
    };
    // No or Cancel: nothing happens, nothing is said.
    Shell.MessageAnswers = {7};
    Run("CompactAllDatabases1");
    Shell.MessageAnswers = {2};
    Run("CompactAllDatabases1");
    EXPECT_TRUE(compacted.isEmpty());
    // The two messages are the two questions themselves. A closing message after either answer
    // would raise the count.
    EXPECT_EQ(Shell.Messages.size(), 2);

    // Without a work database path that file is skipped silently.
    ASSERT_TRUE(Global::GetAliasPath(Global::TVekAlias::VEKWork).isEmpty());
    Shell.MessageAnswers = {6};
    Run("CompactAllDatabases1");
    // Client 2 was registered with Budget1.mdb in SetUp, yet that file is not in the list, while
    // client 3's file is.
    EXPECT_EQ(compacted, (QStringList{Data + "VEK.mdb", Data + "Clients/CLIENT3.MDB", Data + "Mapping.mdb"}));
    compacted.clear();
    const QString work = Dir() + QStringLiteral("/work.db");
    // With a path set, the work database takes its place between the client files and the map, so
    // the second run gives four files where the first gave three.
    DBAlias::SetUserDatabaseAlias(QStringLiteral("VEKWork"), work);
    Shell.MessageAnswers = {6};
    Run("CompactAllDatabases1");
    const QStringList expected = {Data + "VEK.mdb", Data + "Clients/CLIENT3.MDB", work, Data + "Mapping.mdb"};
    EXPECT_EQ(compacted, expected);
    DBAlias::SetUserDatabaseAlias(QStringLiteral("VEKWork"), QString());
    EXPECT_EQ(Shell.Messages.last().Text, QStringLiteral("Process Complete"));
    // Captions is not cleared between runs, so entry 0 comes from the first run answered Yes. Both
    // runs start with the same file, so expected[0] fits, and a caption set by a refused run would
    // show up here.
    EXPECT_EQ(Window.Captions.value(0), QStringLiteral("Compacting Database - ") + expected[0] +
                                            QStringLiteral(" ... Please wait"));
    EXPECT_EQ(Window.Title, QStringLiteral("VEK - Main Dataset"));
    // The databases are open again.
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM Farms")), QStringLiteral("0"));
}

TEST_F(Maintenance, CompactAllStopsWhenTheUserAbortsAFailure)
{
    QStringList compacted;
    Registry::Entry<DatabaseMaintenance::TCompactor>() = [&](const QString &File, bool) {
        compacted << File;
        // The failure comes at the second of three files. One file has been done before it and
        // Mapping.mdb is still to come, so a final size of 2 shows that the run did not go on.
        if (compacted.size() == 2) {
            // As the compaction reports its failure: through the error trap, where the user chooses Abort.
            try {
                // std::current_exception() only yields an exception while one is being handled, so
                // the failure is really thrown and caught before it is handed to the trap.
                throw Exception(QStringLiteral("disk full"));
            } catch (...) {
                Errors::ShowErrorTrap(std::current_exception(), QStringLiteral("dbUtil.CompactDB()"));
            }
        }
        // The compactor never answers false, so an early end of the run can only come from the
        // Abort chosen in the trap.
        return true;
    };
    Shell.MessageAnswers = {6};
    Shell.TrapAnswers = {3};
    EXPECT_THROW(Run("CompactAllDatabases1"), EAbort);
    EXPECT_EQ(compacted.size(), 2);
    EXPECT_FALSE(MessageTexts().contains(QStringLiteral("Process Complete")));
    // The title has to be put back even when the command is left by an exception.
    EXPECT_EQ(Window.Title, QStringLiteral("VEK - Main Dataset"));
}

TEST_F(Maintenance, CompactOneCompactsTheChosenFileAndTheWorkDatabase)
{
    QList<std::pair<QString, bool>> compacted;
    Registry::Entry<DatabaseMaintenance::TCompactor>() = [&](const QString &File, bool AlsoWork) {
        compacted.append({File, AlsoWork});
        return true;
    };
    Shell.MessageAnswers = {6, 6};
    Run("mniCompact");
    Run("CompactMapDb");
    // The flag is true here because one call covers the chosen file and the work database. The
    // command that compacts everything passes false and names the work database as a file of its
    // own.
    EXPECT_EQ(compacted, (QList<std::pair<QString, bool>>{{Data + "VEK.mdb", true}, {Data + "Mapping.mdb", true}}));
}

// No compactor is registered in this test, so the three commands do their real work on the files
// of the installation.
TEST_F(Maintenance, RealCompactRepairAndValidateLeaveTheDataUsable)
{
    // This row is the marker. The three commands run one after the other on the same data, so it
    // has to survive each of them in turn.
    Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm) VALUES (7, 1, 'Kept')"), QStringLiteral("VekLocal"));
    // Validation also applies the chemical database's schema.
    ASSERT_TRUE(QFile::copy(SchemaFixture::SchemaFile(QStringLiteral("Kestrabase")),
                            Prog + QStringLiteral("KestrabasedbSchema.xml")));
    const QString chemicals = Dir() + QStringLiteral("/kestrabase.db");
    ASSERT_TRUE(Global::CreateBlankMDB(chemicals, true));
    DBAlias::SetUserDatabaseAlias(QStringLiteral("KRNKestrabase"), chemicals);
    for (const char *item : {"mniCompact", "RepairDatabases1", "ValidateDatabaseStructure1"}) {
        SCOPED_TRACE(item);
        // Without this, last() could still find the "Process Complete" of the command before.
        Shell.Messages.clear();
        Shell.MessageAnswers = {6};
        Run(item);
        EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
        EXPECT_EQ(MessageTexts().last(), QStringLiteral("Process Complete"));
        EXPECT_EQ(Open(QStringLiteral("SELECT Farm FROM Farms WHERE FarmID = 7")), QStringLiteral("Kept"));
        EXPECT_EQ(Window.Title, QStringLiteral("VEK - Main Dataset"));
    }
}

TEST_F(Maintenance, DataFixesReRunTheUpdatesWithoutSchemasAndSwallowSwitchErrors)
{
    QList<std::pair<int, TValidateOptions>> switches;
    Registry::Entry<ClientScreenSwitch::TSwitcher>() = [&](int ID, TSwitchOptions, TValidateOptions Validate, TProgress *, bool) {
        switches.append({ID, Validate});
        // Thrown only after the arguments have been recorded, so the test can check both what was
        // asked of the switch and that its failure neither stops the command nor reaches the trap.
        throw Exception(QStringLiteral("update failed"));
        // Not reached, but it makes the lambda's return type bool. Without a return statement the
        // type would be deduced as void.
        return false;
    };
    Shell.MessageAnswers = {6};
    Run("DataFixesAndUpdates1");
    ASSERT_EQ(switches.size(), 1);
    EXPECT_EQ(switches[0].first, 1);
    // The data updates are forced while vdBypassDDF keeps the schemas out of it, and the client is
    // the one already current.
    EXPECT_EQ(switches[0].second, (TValidateOptions{vdForceDataUpdates, vdBypassDDF}));
    EXPECT_EQ(MessageTexts().last(), QStringLiteral("Process Complete"));
    EXPECT_TRUE(Shell.Traps.isEmpty());
}

TEST_F(Maintenance, RecreateURIsFillsBlanksOrOverwritesAll)
{
    // Three forms of blank, namely NULL, an empty string and "0", followed by one real value. They
    // become farms 1 to 4 in this order, so only farm 4 may keep its URI in the first run.
    const char *uris[] = {nullptr, "", "0", "keep-me"};
    // One arg call fills every %1, so i = 1 gives FarmID 2, Farm 'F2' and an empty URI. The null
    // pointer has to become the bare word NULL, because a quoted one would be stored as text.
    for (int i = 0; i < 4; ++i)
        Exec(QStringLiteral("INSERT INTO Farms (FarmID, ClientID, Farm, URI) VALUES (%1, 1, 'F%1', %2)")
                 .arg(i + 1)
                 .arg(uris[i] ? dbUtil::QuoteSQLString(QString::fromLatin1(uris[i])) : QStringLiteral("NULL")),
             QStringLiteral("VekLocal"));
    // A second table with another key column shows that the command is not limited to Farms.
    Exec(QStringLiteral("INSERT INTO ChemRecs (JobNo, URI) VALUES (9, NULL)"), QStringLiteral("VekLocal"));
    // A NULL reads back as "<null>", which keeps it apart from an empty string in the checks
    // below.
    const auto uriOf = [&](const QString &Table, const QString &Key, int ID) {
        return Open(QStringLiteral("SELECT URI FROM %1 WHERE %2 = %3").arg(Table, Key).arg(ID));
    };

    // First question Yes, second No: only blank URIs are filled.
    Shell.MessageAnswers = {6, 7};
    Run("RecreateURIs1");
    ASSERT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    EXPECT_EQ(MessageTexts().last(), QStringLiteral("Process Complete"));
    QSet<QString> seen;
    for (int id = 1; id <= 3; ++id) {
        const QString uri = uriOf("Farms", "FarmID", id);
        EXPECT_FALSE(uri == "<null>" || uri.isEmpty() || uri == "0") << id;
        seen.insert(uri);
    }
    // Three entries in the set mean that the three filled values differ from one another.
    EXPECT_EQ(seen.size(), 3);
    EXPECT_EQ(uriOf("Farms", "FarmID", 4), QStringLiteral("keep-me"));
    EXPECT_NE(uriOf("ChemRecs", "JobNo", 9), QStringLiteral("<null>"));

    // Yes twice: every row gets a new value, distinct from all others.
    const QString before = uriOf("Farms", "FarmID", 1);
    Shell.MessageAnswers = {6, 6};
    Run("RecreateURIs1");
    QSet<QString> all;
    for (int id = 1; id <= 4; ++id)
        all.insert(uriOf("Farms", "FarmID", id));
    EXPECT_EQ(all.size(), 4);
    EXPECT_FALSE(all.contains(QStringLiteral("keep-me")));
    // Farm 1 already had a good URI from the first run, so its absence shows that the second run
    // also replaces values the command made itself.
    EXPECT_FALSE(all.contains(before));

    // No to the first question: nothing.
    const int messages = Shell.Messages.size();
    Shell.MessageAnswers = {7};
    Run("RecreateURIs1");
    // The one extra message is the first question. Neither the second question nor a closing
    // message may follow a No.
    EXPECT_EQ(Shell.Messages.size(), messages + 1);
}

TEST_F(Maintenance, FixupItemsShowAndHideByTag)
{
    QMenu menu;
    // Every item has the same text, so the Tag property is the only thing that can tell them
    // apart. The menu owns the actions.
    const auto add = [&](int Tag, bool Visible) {
        QAction *a = menu.addAction(QStringLiteral("item"));
        a->setProperty("Tag", Tag);
        a->setVisible(Visible);
        return a;
    };
    QAction *fixes = add(100, true), *crop = add(101, false), *stock = add(102, false), *other = add(0, true);
    DatabaseMaintenance::EnableFixupMenu(&menu, true, false);
    EXPECT_FALSE(fixes->isVisible());
    EXPECT_TRUE(crop->isVisible());
    EXPECT_FALSE(stock->isVisible());
    EXPECT_TRUE(other->isVisible());
    // The same call gives the opposite result, so the outcome depends on what is visible at that
    // moment. Tag 101 goes hidden, shown, hidden, tag 100 goes the other way round, and tag 0 is
    // left alone.
    DatabaseMaintenance::EnableFixupMenu(&menu, true, false);
    EXPECT_TRUE(fixes->isVisible());
    EXPECT_FALSE(crop->isVisible());
    EXPECT_FALSE(stock->isVisible());
    DatabaseMaintenance::EnableFixupMenu(&menu, false, true);
    EXPECT_FALSE(crop->isVisible());
    EXPECT_TRUE(stock->isVisible());
}

TEST_F(Maintenance, DatasetMaintenanceItemsOpenTheirModeForAdministratorsOnly)
{
    QList<QVariantList> opened;
    // Replaces the real screen with one that records the arguments of each call, so nothing is
    // shown.
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowDatasetMaintenance"), [&](const QVariantList &Args) {
        opened << Args;
        return QVariant();
    });
    // These items open the same screen and differ only in the first argument: FixP2PCropDups1, for
    // example, has to arrive as {4, -1}.
    const std::pair<const char *, int> items[] = {{"DataMaintenance2", 0}, {"FixP2PCropDups1", 4},
                                                  {"FixP2PLSDups1", 3},    {"FixInvalidCropCodes1", 5},
                                                  {"FixLabourCosts1", 6}};
    for (const auto &[item, mode] : items) {
        opened.clear();
        Run(item);
        ASSERT_EQ(opened.size(), 1) << item;
        EXPECT_EQ(opened[0], (QVariantList{mode, -1})) << item;
    }
    // These two only refresh.
    opened.clear();
    // The mark makes a refresh visible: it is set first, and the commands must have cleared it by
    // the check below.
    ListRefresh::MarkListUpToDate(4, 1);
    Run("FixLivestockLegacyRecords1");
    Run("LivestockTraceUtil1");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(ListRefresh::IsListUpToDate(4, 1));
    // Not an administrator: nothing happens.
    UserCaps::SetUserIsAdmin(false);
    // The commands above cleared the mark, so it is set again. This time it must survive, because
    // the command has to stop before it does anything.
    ListRefresh::MarkListUpToDate(4, 1);
    Run("DataMaintenance2");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(ListRefresh::IsListUpToDate(4, 1));
    // This covers the whole test, since no message has been cleared: the administrator's commands
    // do not ask or report anything either.
    EXPECT_TRUE(Shell.Messages.isEmpty());
}

TEST_F(Maintenance, RebuildFinancialsAsksWithThePaddockWord)
{
    int runs = 0;
    ScafoldCommands::RegisterScreen(QStringLiteral("ShowCalculateAllTotals"), [&](const QVariantList &) {
        ++runs;
        return QVariant();
    });
    Global::SetFarmPaddockTerms({QStringLiteral("Farm"), QStringLiteral("Block"), QStringLiteral("Farms"),
                                 QStringLiteral("Blocks")});
    // The first run is answered No and the second Yes, so the screen opens once while the question
    // appears twice.
    Shell.MessageAnswers = {7, 6};
    Run("UpdatePaddockandCropFinancials1");
    Run("UpdatePaddockandCropFinancials1");
    EXPECT_EQ(runs, 1);
    ASSERT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Shell.Messages[0].Caption, QStringLiteral("Update Financials"));
    // The last of the four terms set above, "Blocks", appears in the question in lower case.
    EXPECT_EQ(Shell.Messages[0].Text,
              QStringLiteral("VEK will now validate your data files ...\n\nAll income/expenditure for all Crops and "
                             "blocks, for all seasons will be calculated, and indexed for faster access.\n\nDo you wish "
                             "to proceed?"));
}

// ---- Demonstration data

TEST_F(Maintenance, DemoSwitchTogglesBetweenTheMainAndTheDemonstrationData)
{
    QList<int> switched;
    QList<bool> reminders;
    Registry::Entry<ClientScreenSwitch::TSwitcher>() = [&](int ID, TSwitchOptions Options, TValidateOptions Validate, TProgress *, bool) {
        EXPECT_TRUE(Options.Empty());
        EXPECT_TRUE(Validate.Empty());
        switched << ID;
        return true;
    };
    Registry::Entry<DemoData::TRefreshAfterSwitch>() = [&](bool ShowReminders) { reminders << ShowReminders; };
    // From the demonstration data (2) the command goes back to client 1 without reminders. From
    // any other client tried here, including 3, it goes to the demonstration data with them.
    const struct {
        int From, To;
        bool Reminders;
    } cases[] = {{2, 1, false}, {1, 2, true}, {3, 2, true}};
    for (const auto &c : cases) {
        switched.clear();
        reminders.clear();
        // The switcher registered above only records the call and does not change the current
        // client, so each case sets its own starting point.
        MultiClient::CurrentClientID = c.From;
        Run("DemoSwitch");
        EXPECT_EQ(switched, QList<int>{c.To}) << c.From;
        EXPECT_EQ(reminders, QList<bool>{c.Reminders}) << c.From;
    }
    // In enterprise mode the command does nothing.
    switched.clear();
    Version::Flags().UseEnterprise = true;
    Run("DemoSwitch");
    EXPECT_TRUE(switched.isEmpty());
    // TearDown of this fixture does not touch the flag, so it is put back here.
    Version::Flags().UseEnterprise = false;
}

class DemoDates : public Maintenance {
protected:
    // One column the shift has to move, and whether it holds a year or a full date. This decides
    // both the value it is filled with and the value expected later.
    struct TCell {
        QString Table, Field;
        bool Year;
    };
    // One row in every table that has a field the shift moves, each such field set: dates to day 45000, years to
    // 2020. Every table is registered, as the queries database registers them.
    QList<TCell> FillDatedTables()
    {
        // The list comes from the shift's own statements, and one whose tail contains Val( marks a
        // year. Names are lowered because the tables may spell them differently, and a field named
        // by several statements keeps the kind of the last one.
        QHash<QString, bool> fields; // name (lower case) -> is a year
        for (const DemoData::TShiftStatement &s : DemoData::ShiftStatements())
            fields.insert(s.Field.toLower(), s.Tail.contains(QLatin1String("Val(")));
        TStringList tables;
        ovData::ovSession()->GetTableNames(dbUtil::CurrentDataAlias, QStringLiteral("*"), false, false, tables);
        QList<TCell> cells;
        for (const QString &table : tables.ToStringList()) {
            dbUtil::ExecQueriesSQL(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('%1')").arg(table));
            TStringList names;
            ovData::ovSession()->GetFieldNames(dbUtil::CurrentDataAlias, table, names);
            QStringList columns, values;
            for (const QString &name : names.ToStringList()) {
                if (!fields.contains(name.toLower()))
                    continue;
                const bool year = fields.value(name.toLower());
                cells.append({table, name, year});
                columns << QLatin1Char('[') + name + QLatin1Char(']');
                values << (year ? QStringLiteral("'2020'") : QStringLiteral("45000"));
            }
            // Columns the table requires get a 1 as well (the engine names them one at a time).
            for (int attempt = 0; !columns.isEmpty(); ++attempt) {
                // Each failed insert names one required column, which is added with the value 1
                // before the next try. A table with no matching field has an empty column list and
                // never enters this loop, so it gets no row.
                try {
                    Exec(QStringLiteral("INSERT INTO [%1] (%2) VALUES (%3)")
                             .arg(table, columns.join(QLatin1Char(',')), values.join(QLatin1Char(','))),
                         QStringLiteral("VekLocal"));
                    break;
                } catch (const Exception &e) {
                    const QString marker = QStringLiteral("NOT NULL constraint failed: ") + table + QLatin1Char('.');
                    const qsizetype at = e.Message().indexOf(marker, 0, Qt::CaseInsensitive);
                    // Any other error is passed on. Attempts 0 to 10 may each add a column, so up
                    // to eleven are supplied, and the next failure is passed on too, which keeps
                    // the loop from running for ever.
                    if (at < 0 || attempt > 10)
                        throw;
                    // The column name follows "table." in the message. Only the rest of that line
                    // is taken, because more lines may follow it.
                    const QString column = e.Message().mid(at + marker.size()).section(QLatin1Char('\n'), 0, 0).trimmed();
                    columns << QLatin1Char('[') + column + QLatin1Char(']');
                    values << QStringLiteral("1");
                }
            }
        }
        // The table list was just changed by direct inserts, so cached copies are dropped before
        // the command runs.
        dbUtil::ClearTableListCaches();
        return cells;
    }
    // CDbl turns a date and a year kept as text into a plain number, so one comparison serves
    // both. It reads a single value, which is enough because each filled table has one row.
    double Value(const TCell &Cell)
    {
        return Open(QStringLiteral("SELECT CDbl([%1]) FROM [%2]").arg(Cell.Field, Cell.Table)).toDouble();
    }
};

TEST_F(DemoDates, EveryDateMovesAYearAndEveryYearByOne)
{
    const QList<TCell> cells = FillDatedTables();
    // Guards the loops below, which would pass without checking anything if the list of cells were
    // empty.
    ASSERT_GT(cells.size(), 40);
    // This row is there to be removed: the command has to leave EditDelete empty.
    Exec(QStringLiteral("INSERT INTO EditDelete (TableName) VALUES ('Farms')"), QStringLiteral("VekLocal"));
    ClientFeatures::OlvenmarAcceptance = true;
    Shell.MessageAnswers = {6};
    Run("SetDemoDates1");
    ASSERT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join('\n').toStdString();
    ASSERT_EQ(MessageTexts().last(), QStringLiteral("Process Complete ... Update Year born in Moblist"));
    QStringList wrong;
    // A date moves by 365 days, from 45000 to 45365, and a year from 2020 to 2021. Wrong cells are
    // collected, so one failure names them all instead of stopping at the first.
    for (const TCell &cell : cells)
        if (Value(cell) != (cell.Year ? 2021 : 45365))
            wrong << cell.Table + "." + cell.Field + "=" + QString::number(Value(cell), 'f', 0);
    EXPECT_EQ(wrong, QStringList());
    EXPECT_EQ(Open(QStringLiteral("SELECT COUNT(*) FROM EditDelete")), QStringLiteral("0"));

    // Nothing records that it ran: a second run moves everything again.
    Shell.MessageAnswers = {6};
    Run("SetDemoDates1");
    wrong.clear();
    // The second run starts from the first one's result: 45365 + 365 = 45730, and 2021 + 1 = 2022.
    for (const TCell &cell : cells)
        if (Value(cell) != (cell.Year ? 2022 : 45730))
            wrong << cell.Table + "." + cell.Field;
    EXPECT_EQ(wrong, QStringList());
}

TEST_F(DemoDates, OnlyInAcceptanceModeAndOnlyOnYes)
{
    Exec(QStringLiteral("INSERT INTO MonthTot (GaugeID, [Year]) VALUES (1, '2020')"), QStringLiteral("VekLocal"));
    Run("SetDemoDates1");
    // Outside acceptance mode the command does not even ask, so there is no answer to prepare for
    // it.
    EXPECT_TRUE(Shell.Messages.isEmpty());
    ClientFeatures::OlvenmarAcceptance = true;
    for (int answer : {7, 2}) {
        Shell.MessageAnswers = {answer};
        Run("SetDemoDates1");
    }
    // One question for each refused run and nothing after it, and the year below is still the one
    // inserted.
    EXPECT_EQ(Shell.Messages.size(), 2);
    EXPECT_EQ(Open(QStringLiteral("SELECT [Year] FROM MonthTot")), QStringLiteral("2020"));
}

} // namespace
