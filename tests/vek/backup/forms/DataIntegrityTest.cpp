// The data integrity checks of the dataset maintenance screen on a multi-client database made from schema/: one
// ID value shared by two clients, one duplicated inside a client, references through FieldList (one table
// without a ClientID column), a second Formulae row, duplicated plan and farm rows and a renamed client 2.

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/CheckLst.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/KilledChild.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/IntegrityChecks.h"
#include "vek/backup/forms/DataIntegrityPage.h"
#include "vek/backup/forms/DataMaintenance.h"
#include "vek/base/Registry.h"
#include "vek/base/widgets/ActiveForm.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/db/widgets/DiaryViews.h"
#include "vek/paddocks/CalculateTotals.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

using namespace IntegrityChecks;

// Fixture for tests that run the checks directly or drive the page. SetUp seeds one set of
// conflicting rows, which each test extends. Exec writes through the database layer, Rows reads
// back, and Run gives the findings of one check. Failures are provoked with triggers written
// straight into a file by RawSQL. Farms, PdkStats and RefNoClient rows are counted on by several
// tests, so changing the seed changes their expected findings and IDs.
class DataIntegrityTest : public TVekDataFixture {
protected:
    // Order matters: the base fixture makes the client and register databases first, then the
    // mapping file is added, then the rows are seeded. The table and field lists live in
    // VEKQueriesLocal, the farms and paddocks in the client file.
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        // Registry entries outlive the test body, so whatever is set here or in a test has to be
        // taken out again in TearDown.
        Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), MapFile());
        ovData::ovSession()->AddStandardAlias(QStringLiteral("Mapping"), MapFile());
        const QString q = QStringLiteral("VEKQueriesLocal");
        Exec(QStringLiteral("INSERT INTO TableList (TableName, IsConfigTable) VALUES ('Farms', -1), "
                            "('PdkStats', 0), ('RefNoClient', 0)"),
             q);
        Exec(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES ('Farms', 'FarmID', -1, 0)"),
             q);
        // These two rows declare PdkStats.FarmID and RefNoClient.FarmID as references to
        // Farms.FarmID. They are what lets a renumbered farm take its paddocks along, and what
        // makes RefNoClient appear as a table left over.
        Exec(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey, ForeignKeyTable, ForeignKeyField) "
                            "VALUES ('PdkStats', 'FarmID', 0, 0, 'Farms', 'FarmID'), "
                            "('RefNoClient', 'FarmID', 0, 0, 'Farms', 'FarmID')"),
             q);
        // A merged backup that lost the farms' key index, so that its rows can repeat an ID.
        Exec(QStringLiteral("DROP INDEX PrimaryKey ON Farms"));
        Exec(QStringLiteral("CREATE TABLE RefNoClient (FarmID INTEGER, Note TEXT(20))"));
        // (a) 55 shared by clients 1 and 3; (b) 70 twice inside client 1; names with both quote kinds, % and _.
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 55, 'O''Hara \"N\"'), "
                            "(3, 55, '50% _east'), (1, 70, 'Hill'), (1, 70, 'Hill copy'), (1, 80, 'Plain')"));
        // Paddock 2 belongs to client 3's farm 55 and must follow it. Paddock 3 points to 70,
        // which two farms of client 1 carry, so its client alone can't tell which farm is meant.
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (1, 1, 55, 'Home'), "
                            "(3, 2, 55, 'Creek'), (1, 3, 70, 'Top')"));
        Exec(QStringLiteral("INSERT INTO RefNoClient (FarmID, Note) VALUES (55, 'x')"));
        // The table and field lists were just extended by plain SQL, so lists cached earlier would
        // lack the new entries.
        dbUtil::ClearTableListCaches();
    }
    // The totals and switch callbacks set by tests capture local variables by reference; they are
    // cleared here so that none is called after its test has ended. The session is closed before
    // the Mapping alias is deleted, and the base fixture goes last.
    void TearDown() override
    {
        Registry::Entry<AppContext::TUserIsAdminSource>() = nullptr;
        Registry::Entry<CalculateTotals::TAllTotalsScreen>() = nullptr;
        Registry::Entry<ClientScreenSwitch::TSwitcher>() = nullptr;
        ovData::ovSession()->Close();
        ovData::ovSession()->DeleteAlias(QStringLiteral("Mapping"));
        dbUtil::ClearTableListCaches();
        TVekDataFixture::TearDown();
    }
    // An INSERT of several rows, one statement per row (the desktop dialect takes one).
    void Exec(const QString &SQL, const QString &Database = QStringLiteral("VekLocal"))
    {
        // Everything up to " VALUES (" is the head repeated for each row. Statements without it,
        // such as UPDATE, DROP or INSERT ... SELECT, pass through unchanged.
        const int at = SQL.indexOf(QStringLiteral(" VALUES ("));
        if (at < 0 || !SQL.startsWith(QStringLiteral("INSERT"))) {
            TVekDataFixture::Exec(SQL, Database);
            return;
        }
        const QString head = SQL.left(at) + QStringLiteral(" VALUES (");
        // The 9 is the length of " VALUES (", so the remainder starts inside the first row's
        // bracket.
        const QString values = SQL.mid(at + 9);
        // Splitting at "), (" takes the closing bracket from each row but the last: "1, 70,
        // 'Hill'), (1, 80, 'Plain')" gives "1, 70, 'Hill'" and "1, 80, 'Plain')". The first gets
        // its bracket back below. Rows must therefore be separated by exactly these four
        // characters, and no text value may contain them.
        for (QString row : values.split(QStringLiteral("), ("))) {
            if (!row.endsWith(u')'))
                row += u')';
            TVekDataFixture::Exec(head + row, Database);
        }
    }
    // Every row of a query on a database (the client's when empty), its values joined by "|".
    static QStringList Rows(const QString &SQL, const QString &Database = QString())
    {
        std::unique_ptr<TovQuery> query = dbUtil::OpenBoundQuery(SQL, {}, Database);
        QStringList rows;
        for (query->First(); !query->Eof(); query->Next()) {
            QStringList values;
            // Null is written as "<null>" so that an expected value can tell it from an empty
            // text.
            for (int i = 0; i < query->FieldCount(); ++i)
                values << (query->Fields().Field(i)->IsNull() ? QStringLiteral("<null>")
                                                               : query->Fields().Field(i)->AsString());
            rows << values.join(u'|');
        }
        return rows;
    }
    QString MapFile() const { return Dir() + QStringLiteral("/map.db"); }
    // A client 2 that is not the demonstration data beside client 1, with rows in all three files.
    void AddClientTwo()
    {
        Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Main'), (2, 'Installed wrongly')"),
             QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral("INSERT INTO Config ([Domain], ClientID, Value1) VALUES ('X', 2, 'v')"),
             QStringLiteral("VEKCBLocal"));
        Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (2, 90, 'Two')"));
        Exec(QStringLiteral("INSERT INTO MappingTableList (TableName) VALUES ('Maps')"),
             QStringLiteral("VEKQueriesLocal"));
        Exec(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('Farms2')"), QStringLiteral("VEKQueriesLocal"));
        dbUtil::ClearTableListCaches();
        Exec(QStringLiteral("INSERT INTO Maps (MapID, ClientID) VALUES (1, 2)"), QStringLiteral("Mapping"));
    }
    // Client 2's farm in the client file, its map, its register settings and the register's client IDs.
    QStringList ClientTwoState()
    {
        return QStringList{Rows(QStringLiteral("SELECT ClientID, FarmID FROM Farms WHERE FarmID = 90")).join(u','),
                           Rows(QStringLiteral("SELECT ClientID FROM Maps"), QStringLiteral("Mapping")).join(u','),
                           Rows(QStringLiteral("SELECT ClientID FROM Config WHERE [Domain] = 'X'"),
                                QStringLiteral("VEKCBLocal"))
                               .join(u','),
                           Rows(QStringLiteral("SELECT ID FROM ClientBudget ORDER BY ID"), QStringLiteral("VEKCBLocal"))
                               .join(u',')};
    }
    QStringList Texts(const TDataIntegrityCheckListItem &Item)
    {
        QStringList texts;
        for (const TDataIntegrityCheckListItemResult &r : Item.Results)
            texts << r.DisplayText();
        return texts;
    }
    // Builds a new check list on each call, so no finding of an earlier run is carried over. The
    // check is run whether or not it is ticked. An unknown ID gives an empty item, whose missing
    // results would look like a check without findings.
    TDataIntegrityCheckListItem Run(int ID)
    {
        for (TDataIntegrityCheckListItem item : MakeCheckList())
            if (item.CheckID == ID) {
                RunCheck(item);
                return item;
            }
        return {};
    }
};

// Runs the checks one at a time without the page and compares their full display texts, then pins
// the order and default state of the list.
TEST_F(DataIntegrityTest, EachCheckReportsItsFindings)
{
    Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId) VALUES (5000)"));
    Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId) VALUES (6000)"));
    // Without its key index the table accepts the repeated plan IDs inserted next: -1 twice and 7
    // twice, of which only -1 is a finding.
    Exec(QStringLiteral("DROP INDEX PrimaryKey ON PABR"));
    Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, -1, 'P1', 2), "
                        "(3, -1, 'P2', 2), (1, 7, 'B', 3), (3, 7, 'B', 3)"));
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (2, 'Smith''s \"Farm\"')"),
         QStringLiteral("VEKCBLocal"));
    // Checks 1 and 5 see the same farms differently. Check 1 names a client: for the shared 55 it
    // is 3, the higher of the two, and for 70 it is client 1, which holds both rows. Check 5 gives
    // the value alone, with -999 in place of the client.
    const struct {
        int ID;
        QStringList Findings;
    } cases[] = {
        {1,
         {QStringLiteral("Table : \"Farms\"  FieldName : \"FarmID\"  ClientID : 3  Field Value : 55  (Count : 2)"),
          QStringLiteral("Table : \"Farms\"  FieldName : \"FarmID\"  ClientID : 1  Field Value : 70  (Count : 2)")}},
        {2, {QStringLiteral("Table : \"Formulae\"  FieldName : \"N/A\"  ClientID : -999  Field Value : -999  (Count : 2)")}},
        // Only plan IDs up to 0 must be unique.
        {3, {QStringLiteral("Table : \"PABR\"  FieldName : \"PABRID\"  ClientID : -999  Field Value : -1  (Count : 2)")}},
        {5,
         {QStringLiteral("Table : \"Farms\"  FieldName : \"FarmID\"  ClientID : -999  Field Value : 55  (Count : 2)"),
          QStringLiteral("Table : \"Farms\"  FieldName : \"FarmID\"  ClientID : -999  Field Value : 70  (Count : 2)")}},
        {7,
         {QStringLiteral("Table : \"ClientBudget\"  FieldName : \"ChildName\"  ClientID : 2  Field Value : Smith's "
                         "\"Farm\"  (Count : 1)")}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Texts(Run(c.ID)), c.Findings) << c.ID;

    // The demonstration data under client 2, in any case, is no finding.
    Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = 'DEMONSTRATION data' WHERE ID = 2"),
         QStringLiteral("VEKCBLocal"));
    EXPECT_TRUE(Run(7).Results.isEmpty());

    // Each text is check ID, severity, ticked, enabled. The order matters beyond this test: check
    // 7 is first and check 1 second, and the page tests rely on that when they use rows and Items
    // 0 and 1.
    const QList<TDataIntegrityCheckListItem> list = MakeCheckList();
    QStringList shape;
    for (const auto &item : list)
        shape << QStringLiteral("%1 %2 %3 %4").arg(item.CheckID).arg(item.Severity).arg(item.Ticked).arg(item.Enabled);
    EXPECT_EQ(shape, (QStringList{"7 1 1 1", "1 1 1 1", "5 1 1 0", "2 1 1 0", "3 1 1 0", "4 2 0 0", "6 2 0 0"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

// Goes through the page from the first run to closing. Both farm conflicts must be solved by a
// single press of the fix button, references included.
TEST_F(DataIntegrityTest, TheFixRenumbersTheHigherClientAndAValueInsideOneClientConvergesInOneRun)
{
    TDataMaintenance Form(0);
    TDataIntegrityPage &page = *Form.DataIntegrity;
    EXPECT_EQ(Form.pcDM->tabText(2), QStringLiteral("Data Integrity Checks"));
    // Nothing has been run yet, so there is nothing to fix; the button becomes available once a
    // run has findings.
    EXPECT_FALSE(page.btnDataIntegrityFix->isEnabled());
    Form.pcDM->setCurrentIndex(2);
    SaveShot(&Form, QStringLiteral("integrity-before-run.png"));
    page.btnDataIntegrityRunCheckList->click();
    // Checks 7, 1, 5, 2 and 3 ran; the demonstration client 2 of the register is not counted.
    ASSERT_FALSE(Shell.Messages.isEmpty());
    // The four results are two of check 1 and two of check 5, for the values 55 and 70 each time.
    EXPECT_EQ(Shell.Messages.last().Text,
              QStringLiteral("4 Data Integrity Checks performed.\n\n4 Results were found.\n\nSelect a Data Integrity "
                             "Check List item in the list to see the results."));
    EXPECT_TRUE(page.btnDataIntegrityFix->isEnabled());
    // Row 1 is check 1, with its two findings. Row 0, selected further down, is check 7, which has
    // none here and so shows the panel for no results.
    page.clbDataIntegrityCheckList->setCurrentRow(1);
    EXPECT_EQ(page.clbDataIntegrityCheckListResults->count(), 2);
    EXPECT_FALSE(page.pnlNoResults->isVisibleTo(&page));
    EXPECT_EQ(page.lblSeverity->text(), QStringLiteral(" 1 "));
    SaveShot(&Form, QStringLiteral("integrity-findings.png"));
    page.clbDataIntegrityCheckList->setCurrentRow(0);
    SaveShot(&Form, QStringLiteral("integrity-no-results.png"));
    EXPECT_TRUE(page.pnlNoResults->isVisibleTo(&page));
    EXPECT_FALSE(page.btnDataIntegritySelectAllResults->isEnabled());

    // Read before the fix, as the lower bound for the new ID checked below.
    const int next = Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae")).toInt();
    // The answers to the questions that follow: 6 is Yes and 7 is No.
    Shell.MessageAnswers = {6, 6, 7};
    page.btnDataIntegrityFix->click();
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
    // Client 3's 55 and its paddock follow the new ID; client 1 and the table without clients keep 55.
    const QStringList farms = Rows(QStringLiteral("SELECT ClientID, FarmID, Farm FROM Farms ORDER BY rowid"));
    ASSERT_EQ(farms.size(), 5);
    EXPECT_EQ(farms[0], QStringLiteral("1|55|O'Hara \"N\""));
    const QString renumbered = farms[1].section(u'|', 1, 1);
    EXPECT_GE(renumbered.toInt(), next);
    EXPECT_EQ(farms[1], QStringLiteral("3|%1|50% _east").arg(renumbered));
    EXPECT_EQ(farms[2], QStringLiteral("1|70|Hill"));
    // Of the two farms 70 the earlier row keeps its ID and the later one gets a new one, different
    // from that given to client 3's farm. Paddock 3 still says 70 and so stays with 'Hill'.
    EXPECT_NE(farms[3].section(u'|', 1, 1), QStringLiteral("70"));
    EXPECT_NE(farms[3].section(u'|', 1, 1), renumbered);
    EXPECT_EQ(Rows(QStringLiteral("SELECT ClientID, PdkID, FarmID FROM PdkStats ORDER BY PdkID")),
              (QStringList{"1|1|55", QStringLiteral("3|2|%1").arg(renumbered), "1|3|70"}));
    EXPECT_EQ(Rows(QStringLiteral("SELECT FarmID FROM RefNoClient")), QStringList{"55"});
    // The closing question names the table left, and the second run finds nothing of check 1.
    const QStringList texts = Shell.TakeMessageTexts();
    EXPECT_TRUE(texts.join(u'\n').contains(QStringLiteral("Not renumbered (no ClientID column): RefNoClient")))
        << texts.join(u'\n').toStdString();
    EXPECT_TRUE(page.Items[1].Results.isEmpty());
    // In the order of the findings: client 3 for the value 55, client 1 for the value 70.
    EXPECT_EQ(page.AffectedClients, (QStringList{"3", "1"}));

    // Closing: No does nothing; Yes with the current client alone recalculates once.
    int rebuilt = 0;
    Registry::Entry<CalculateTotals::TAllTotalsScreen>() = [&] { return ++rebuilt > 0; };
    Shell.MessageAnswers = {7};
    page.FormClose();
    EXPECT_EQ(rebuilt, 0);
    // Both entries come down to the client already open, so the totals are rebuilt once and not
    // twice.
    page.AffectedClients = {QStringLiteral("-999"), QString::number(MultiClient::CurrentClientID)};
    Shell.MessageAnswers = {6};
    page.FormClose();
    EXPECT_EQ(rebuilt, 1);
}

// A trigger refuses the change to the paddocks, which is a later part of the same fix as the
// farms. Farms and the ID counter must both read as before, so no new ID is used up by a failed
// fix.
TEST_F(DataIntegrityTest, AFixFailingHalfWayLeavesEveryRowAsItWas)
{
    TDataMaintenance Form(0);
    TDataIntegrityPage &page = *Form.DataIntegrity;
    page.btnDataIntegrityRunCheckList->click();
    RawSQL(ClientFile(),
           QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON PdkStats BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QStringList farms = Rows(QStringLiteral("SELECT * FROM Farms ORDER BY rowid"));
    const QString counter = Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae"));
    Shell.MessageAnswers = {6, 6};
    page.btnDataIntegrityFix->click();
    // Exactly one trap, raised under the context of the ordinary fix; the client renumbering
    // reports under kClientFixContext instead.
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, kFixContext);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM Farms ORDER BY rowid")), farms);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae")), counter);
    EXPECT_TRUE(page.AffectedClients.isEmpty());
    // The run-again question is skipped.
    for (const auto &m : Shell.Messages)
        EXPECT_FALSE(m.Text.contains(QStringLiteral("run Data Integrity Checks again"))) << m.Text.toStdString();
}

// Calls the renumbering without the page, to show what it needs from its caller: a transaction on
// the main database that the caller opens and then commits or rolls back.
TEST_F(DataIntegrityTest, TheClientTwoMovesInAllThreeFilesOrInNoneWhenTheRegisterRefuses)
{
    AddClientTwo();
    const TDataIntegrityCheckListItem found = Run(7);
    ASSERT_EQ(found.Results.size(), 1);

    const auto state = [this] { return ClientTwoState(); };
    const QStringList before = state();
    EXPECT_EQ(before, (QStringList{"2|90", "2", "2", "1,2"}));
    TDatabase *db = dbUtil::MainDatabaseObject();
    // Only the main database's transaction is handled here, yet the mapping file and the register
    // must follow its outcome. The exception is passed on after the rollback so that the test can
    // expect it.
    const auto fix = [&] {
        QStringList affected{QStringLiteral("2")};
        db->StartTransaction();
        try {
            ExecuteFix_ReNumberClientIDField(found.Results[0], affected);
            db->Commit();
        } catch (...) {
            db->Rollback();
            throw;
        }
        return affected;
    };
    // A failure in the register, after the main and mapping files were written, takes all three back.
    RawSQL(RegisterFile(),
           QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON ClientBudget BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_ANY_THROW(fix());
    EXPECT_EQ(state(), before);
    RawSQL(RegisterFile(), QStringLiteral("DROP TRIGGER Refuse"));

    // With one other client the ID 2 becomes the next free one, as 1 is taken.
    const QStringList affected = fix();
    const QString moved = affected.last();
    // The list comes in with the old ID, and the renumbering appends the new one.
    EXPECT_EQ(affected, (QStringList{"2", moved}));
    EXPECT_GE(moved.toInt(), 3);
    EXPECT_EQ(state(), (QStringList{moved + QStringLiteral("|90"), moved, moved, QStringLiteral("1,") + moved}));
    EXPECT_TRUE(Run(7).Results.isEmpty());
}

// Replaces the client switch and the totals with callbacks that log their calls, so the order of
// the rebuild can be compared as a list of texts.
TEST_F(DataIntegrityTest, TheRebuildSwitchesToEachClientAndBackAlsoWhenOneFails)
{
    const int start = MultiClient::CurrentClientID;
    QStringList log;
    // Sets the current client as well as logging it, since the totals callback reads it to tell
    // which client it is called for.
    Registry::Entry<ClientScreenSwitch::TSwitcher>() = [&](int ID, TSwitchOptions, TValidateOptions, TProgress *, bool) {
        log << QStringLiteral("switch %1").arg(ID);
        MultiClient::CurrentClientID = ID;
        return true;
    };
    Registry::Entry<CalculateTotals::TAllTotalsScreen>() = [&]() -> bool {
        log << QStringLiteral("totals %1").arg(MultiClient::CurrentClientID);
        if (MultiClient::CurrentClientID == 5)
            throw Exception(QStringLiteral("refused"));
        return true;
    };
    TDataIntegrityPage page;
    page.AffectedClients = {QStringLiteral("3"), QStringLiteral("-999")};
    Shell.MessageAnswers = {6};
    page.FormClose();
    // Client 3 is switched to and rebuilt. The entry -999 causes no switch to a client of that
    // number: what follows is the return to the starting client and its own totals.
    EXPECT_EQ(log, (QStringList{"switch 3", "totals 3", QStringLiteral("switch %1").arg(start),
                                QStringLiteral("totals %1").arg(start)}));
    EXPECT_EQ(MultiClient::CurrentClientID, start);
    EXPECT_TRUE(page.AffectedClients.isEmpty());

    log.clear();
    page.AffectedClients = {QStringLiteral("5"), QStringLiteral("3")};
    Shell.MessageAnswers = {6};
    EXPECT_ANY_THROW(page.FormClose());
    // The failure for client 5 ends the rebuild: client 3 is not reached and no totals are made
    // for the starting client, but the switch back still happens before the exception leaves
    // FormClose.
    EXPECT_EQ(log, (QStringList{"switch 5", "totals 5", QStringLiteral("switch %1").arg(start)}));
    EXPECT_EQ(MultiClient::CurrentClientID, start);
    // A failed EXPECT does not stop the test, so this puts the client back for later tests even if
    // the page did not.
    MultiClient::CurrentClientID = start;
}

// Here the page owns the transaction and handles the failure, so a trap is recorded where the
// direct call throws. The refusal also comes one file earlier, in the map instead of the register.
TEST_F(DataIntegrityTest, AFailureInTheMappingFileLeavesAllThreeFilesAsTheyWere)
{
    AddClientTwo();
    const QStringList before = ClientTwoState();
    TDataMaintenance Form(0);
    TDataIntegrityPage &page = *Form.DataIntegrity;
    page.btnDataIntegrityRunCheckList->click();
    // Item 0 is check 7, whose single finding is the client 2 just added.
    ASSERT_EQ(page.Items[0].Results.size(), 1);
    // The main file's rows are renumbered by then; the map refuses.
    RawSQL(MapFile(), QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON Maps BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    Shell.MessageAnswers = {6};
    page.btnDataIntegrityFix->click();
    EXPECT_EQ(ClientTwoState(), before);
    ASSERT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
    EXPECT_EQ(Shell.Traps[0].Routine, kClientFixContext);
    EXPECT_TRUE(page.AffectedClients.isEmpty());
    for (const auto &m : Shell.Messages)
        EXPECT_FALSE(m.Text.contains(QStringLiteral("run Data Integrity Checks again"))) << m.Text.toStdString();
    // With the map mended the same finding moves all three files.
    RawSQL(MapFile(), QStringLiteral("DROP TRIGGER Refuse"));
    page.btnDataIntegrityRunCheckList->click();
    Shell.MessageAnswers = {6, 7};
    page.btnDataIntegrityFix->click();
    // Still the one trap of the first attempt; the second must add none.
    EXPECT_EQ(Shell.Traps.size(), 1) << Shell.TrapTexts().join(u'\n').toStdString();
    // The new ID is first in the page's list. value(0) is used because it copes with an empty
    // list, so a fix that did nothing shows up as a failed comparison below.
    const QString moved = page.AffectedClients.value(0);
    EXPECT_EQ(ClientTwoState(), (QStringList{moved + QStringLiteral("|90"), moved, moved, QStringLiteral("1,") + moved}));
}

// Rollback code can't run in a process that is killed, so this test shows that the files
// themselves come back to the old state. A child does the renumbering and is stopped, first after
// each named step, then at timed moments; the parent then counts client 2's rows in each file.
TEST_F(DataIntegrityTest, TheClientTwoRenumberingKilledAtAnyStepLeavesTheThreeFilesAsTheyWere)
{
    AddClientTwo();
    // Enough of client 2's rows in the client file and the map that a kill can land inside a statement.
    RawSQL(ClientFile(), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                        "INSERT INTO Farms (ClientID, FarmID, Farm) SELECT 2, 1000 + i, 'Farm ' || i FROM n"));
    // MapID starts at 2 because AddClientTwo has used 1.
    RawSQL(MapFile(), QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                                     "INSERT INTO Maps (MapID, ClientID) SELECT 1 + i, 2 FROM n"));
    const TDataIntegrityCheckListItem found = Run(7);
    ASSERT_EQ(found.Results.size(), 1);
    // The connections are closed before the files are copied, and the renumbering asks for the
    // main database anew in the child.
    dbUtil::CloseAllDatabases();
    const KilledChild::TSavedFile client(ClientFile()), map(MapFile()), reg(RegisterFile());
    ASSERT_TRUE(client.Saved && map.Saved && reg.Saved);

    // The child notes the moment each step is done (microseconds from its start) and stops itself at KillAt.
    const QString notes = Dir() + QStringLiteral("/steps.txt");
    QString killAt;
    QElapsedTimer started;
    // Called by the renumbering after each step. The note is written and the file closed before
    // the kill, so the last step reached can still be read by the parent. SIGKILL can't be caught,
    // so no destructor or rollback runs in the child.
    Registry::Entry<TClientRenumberStep>() = [&](const QString &Step) {
        QFile file(notes);
        if (file.open(QIODevice::Append))
            file.write(QStringLiteral("%1 %2\n").arg(Step).arg(started.nsecsElapsed() / 1000).toUtf8());
        file.close();
        if (Step == killAt)
            ::kill(::getpid(), SIGKILL);
    };
    const auto noHook = qScopeGuard([] { Registry::Entry<TClientRenumberStep>() = nullptr; });
    // No rollback and no catch: the transaction is either committed or cut off. The hook's last
    // step is noted before Commit, so a stop after "register" must still leave all files
    // unchanged.
    const auto renumber = [&] {
        started.start();
        TDatabase *db = dbUtil::MainDatabaseObject();
        QStringList affected;
        db->StartTransaction();
        ExecuteFix_ReNumberClientIDField(found.Results[0], affected);
        db->Commit();
    };
    // What is left of client 2 in each file: its farms, its maps, its register rows (client and setting).
    const auto left = [this] {
        return QStringLiteral("%1 %2 %3")
            .arg(KilledChild::Read(ClientFile(), "SELECT COUNT(*) FROM Farms WHERE ClientID = 2"))
            .arg(KilledChild::Read(MapFile(), "SELECT COUNT(*) FROM Maps WHERE ClientID = 2"))
            .arg(KilledChild::Read(RegisterFile(), "SELECT (SELECT COUNT(*) FROM ClientBudget WHERE ID = 2) + "
                                                   "(SELECT COUNT(*) FROM Config WHERE ClientID = 2)"));
    };
    // Needed before each run, as a finished one has moved client 2 away. The notes go too: the
    // hook appends, and lines of an earlier run would spoil the count of three.
    const auto restore = [&] {
        client.Restore();
        map.Restore();
        reg.Restore();
        QFile::remove(notes);
    };
    // 3000 added farms and the first one, the same for the maps, and two register rows: one in
    // ClientBudget, one in Config.
    const QString none = QStringLiteral("3001 3001 2");
    ASSERT_EQ(left(), none);
    // Two whole runs: all three files move, and the faster one times the steps.
    QStringList steps;
    long done = 0;
    for (int run = 0; run < 2; ++run) {
        restore();
        // With 0 there is no timed kill, and the result is true when the child ran to its end.
        ASSERT_TRUE(KilledChild::RunKilledAfter(0, renumber));
        EXPECT_EQ(left(), QStringLiteral("0 0 0"));
        QFile file(notes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3);
        // The part after the blank is the time in microseconds: "register 32000" gives 32000.
        const long registerDone = lines[2].section(u' ', 1).toLong();
        // Zero means no run has been timed yet; after that the smaller time is kept, which makes a
        // kill beyond the end of the work less likely.
        done = done == 0 ? registerDone : qMin(done, registerDone);
        steps.clear();
        for (const QString &line : lines)
            steps << line.section(u' ', 0, 0);
    }
    EXPECT_EQ(steps, (QStringList{"main", "mapping", "register"}));
    // Stopped after each step, and at moments spread over the work up to the last step: nothing of it is kept.
    for (const QString &step : steps) {
        restore();
        killAt = step;
        EXPECT_FALSE(KilledChild::RunKilledAfter(0, renumber)) << step.toStdString();
        EXPECT_EQ(left(), none) << "stopped after " << step.toStdString();
    }
    // From here the hook only takes notes, and the kill comes from the timer alone.
    killAt.clear();
    for (int run = 1; run <= 8; ++run) {
        // A moment timed by the runs above may come after the work's end on a run that goes faster: the renumbering
        // must then have moved all three files, and the kill is tried again at half the time. So too when the kill
        // came after the commit, as the child was on its way out: every step noted and all three files moved.
        long at = done * run * 3 / 32;
        // Starts as true so that a moment of 0, for which the loop body never runs, fails the
        // check below and does not pass untested.
        bool finished = true;
        // The moment must stay above 0, since 0 would ask for a run without a kill. Halving from
        // 24000 us, the six tries go down to 750.
        for (int tries = 0; tries < 6 && at > 0; ++tries) {
            restore();
            finished = KilledChild::RunKilledAfter(at, renumber);
            if (!finished) {
                QFile file(notes);
                const bool everyStep = file.open(QIODevice::ReadOnly) &&
                                       QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts).size() == 3;
                // Missing notes or unmoved files mean the kill fell inside the work: the loop ends
                // with finished false and the files as the kill left them, for the check after it.
                if (!everyStep || left() != QStringLiteral("0 0 0"))
                    break;
                finished = true;
            }
            EXPECT_EQ(left(), QStringLiteral("0 0 0")) << "ran to its end before a kill at " << at << " us";
            at /= 2;
        }
        EXPECT_FALSE(finished) << "never killed inside the work, last at " << at << " us";
        EXPECT_EQ(left(), none) << "a kill at " << at << " us of " << done;
    }
}

// The rebuild has to find no docked panel, so the totals callback records whether one is set at
// the moment it is called.
TEST_F(DataIntegrityTest, TheRebuildUndocksTheMainWindowsPanelFirst)
{
    QMainWindow main;
    main.setCentralWidget(new QWidget(&main));
    main.resize(800, 500);
    main.show();
    Global::SetMainForm(&main);
    // Declared after the window, so it runs before the window is destroyed and no pointer to it
    // stays behind.
    const auto noMain = qScopeGuard([] { Global::SetMainForm(nullptr); });
    QWidget view;
    auto *panel = new QWidget(&view);
    Global::SetMainPanel(panel);
    ASSERT_EQ(Global::MainPanel(), panel);
    // -1 means the callback was never called, 1 that the panel was still docked, and 0 is the
    // expected value.
    int docked = -1;
    Registry::Entry<CalculateTotals::TAllTotalsScreen>() = [&] {
        docked = Global::MainPanel() != nullptr;
        return true;
    };
    TDataIntegrityPage page;
    // No keeps the view where it is.
    page.AffectedClients = {QStringLiteral("-999")};
    Shell.MessageAnswers = {7};
    page.FormClose();
    EXPECT_EQ(Global::MainPanel(), panel);
    // The list is not filled again: answering No has kept it, so closing a second time asks again.
    Shell.MessageAnswers = {6};
    page.FormClose();
    EXPECT_EQ(docked, 0);
    EXPECT_EQ(Global::MainPanel(), nullptr);
    // The panel is back under the view it was created in, which also deletes it at the end of the
    // test.
    EXPECT_EQ(panel->parentWidget(), &view);
}

} // namespace
