// The data integrity checks of the dataset maintenance screen on a multi-client database made from schema/: one
// ID value shared by two clients, one duplicated inside a client, references through FieldList (one table
// without a ClientID column), a second Formulae row, duplicated plan and farm rows and a renamed client 2.

#include "lib/ovdata/ovData.h"
#include "platform/dbcontrols/CheckLst.h"
#include "tests/lib/ovddf/SchemaFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/support/RawSQL.h"
#include "tests/vek/support/SaveShot.h"
#include "tests/vek/support/VekDataFixture.h"
#include "vek/backup/IntegrityChecks.h"
#include "vek/backup/forms/DataIntegrityPage.h"
#include "vek/backup/forms/DataMaintenance.h"
#include "vek/base/Registry.h"
#include "vek/clients/ClientScreenSwitch.h"
#include "vek/clients/MultiClient.h"
#include "vek/db/BulkTables.h"
#include "vek/db/Context.h"
#include "vek/db/dbUtil.h"
#include "vek/paddocks/CalculateTotals.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

using namespace IntegrityChecks;

class DataIntegrityTest : public TVekDataFixture {
protected:
    void SetUp() override
    {
        TVekDataFixture::SetUp();
        Registry::Entry<AppContext::TUserIsAdminSource>() = [] { return true; };
        SchemaFixture::CreateDatabase(QStringLiteral("Mapping"), MapFile());
        ovData::ovSession()->AddStandardAlias(QStringLiteral("Mapping"), MapFile());
        const QString q = QStringLiteral("VEKQueriesLocal");
        Exec(QStringLiteral("INSERT INTO TableList (TableName, IsConfigTable) VALUES ('Farms', -1), "
                            "('PdkStats', 0), ('RefNoClient', 0)"),
             q);
        Exec(QStringLiteral("INSERT INTO FieldList (TableName, FieldName, IsID, IsKey) VALUES ('Farms', 'FarmID', -1, 0)"),
             q);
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
        Exec(QStringLiteral("INSERT INTO PdkStats (ClientID, PdkID, FarmID, Pdk) VALUES (1, 1, 55, 'Home'), "
                            "(3, 2, 55, 'Creek'), (1, 3, 70, 'Top')"));
        Exec(QStringLiteral("INSERT INTO RefNoClient (FarmID, Note) VALUES (55, 'x')"));
        dbUtil::ClearTableListCaches();
    }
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
        const int at = SQL.indexOf(QStringLiteral(" VALUES ("));
        if (at < 0 || !SQL.startsWith(QStringLiteral("INSERT"))) {
            TVekDataFixture::Exec(SQL, Database);
            return;
        }
        const QString head = SQL.left(at) + QStringLiteral(" VALUES (");
        const QString values = SQL.mid(at + 9);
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
            for (int i = 0; i < query->FieldCount(); ++i)
                values << (query->Fields().Field(i)->IsNull() ? QStringLiteral("<null>")
                                                               : query->Fields().Field(i)->AsString());
            rows << values.join(u'|');
        }
        return rows;
    }
    QString MapFile() const { return Dir() + QStringLiteral("/map.db"); }
    QStringList Texts(const TDataIntegrityCheckListItem &Item)
    {
        QStringList texts;
        for (const TDataIntegrityCheckListItemResult &r : Item.Results)
            texts << r.DisplayText();
        return texts;
    }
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

TEST_F(DataIntegrityTest, EachCheckReportsItsFindings)
{
    Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId) VALUES (5000)"));
    Exec(QStringLiteral("INSERT INTO Formulae (PrimaryId) VALUES (6000)"));
    Exec(QStringLiteral("DROP INDEX PrimaryKey ON PABR"));
    Exec(QStringLiteral("INSERT INTO PABR (ClientID, PABRID, PABRName, PABRType) VALUES (1, -1, 'P1', 2), "
                        "(3, -1, 'P2', 2), (1, 7, 'B', 3), (3, 7, 'B', 3)"));
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (2, 'Smith''s \"Farm\"')"),
         QStringLiteral("VEKCBLocal"));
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

    const QList<TDataIntegrityCheckListItem> list = MakeCheckList();
    QStringList shape;
    for (const auto &item : list)
        shape << QStringLiteral("%1 %2 %3 %4").arg(item.CheckID).arg(item.Severity).arg(item.Ticked).arg(item.Enabled);
    EXPECT_EQ(shape, (QStringList{"7 1 1 1", "1 1 1 1", "5 1 1 0", "2 1 1 0", "3 1 1 0", "4 2 0 0", "6 2 0 0"}));
    EXPECT_TRUE(Shell.Traps.isEmpty()) << Shell.TrapTexts().join(u'\n').toStdString();
}

TEST_F(DataIntegrityTest, TheFixRenumbersTheHigherClientAndAValueInsideOneClientConvergesInOneRun)
{
    TDataMaintenance Form(0);
    TDataIntegrityPage &page = *Form.DataIntegrity;
    EXPECT_EQ(Form.pcDM->tabText(2), QStringLiteral("Data Integrity Checks"));
    EXPECT_FALSE(page.btnDataIntegrityFix->isEnabled());
    Form.pcDM->setCurrentIndex(2);
    SaveShot(&Form, QStringLiteral("integrity-before-run.png"));
    page.btnDataIntegrityRunCheckList->click();
    // Checks 7, 1, 5, 2 and 3 ran; the demonstration client 2 of the register is not counted.
    ASSERT_FALSE(Shell.Messages.isEmpty());
    EXPECT_EQ(Shell.Messages.last().Text,
              QStringLiteral("4 Data Integrity Checks performed.\n\n4 Results were found.\n\nSelect a Data Integrity "
                             "Check List item in the list to see the results."));
    EXPECT_TRUE(page.btnDataIntegrityFix->isEnabled());
    page.clbDataIntegrityCheckList->setCurrentRow(1);
    EXPECT_EQ(page.clbDataIntegrityCheckListResults->count(), 2);
    EXPECT_FALSE(page.pnlNoResults->isVisibleTo(&page));
    EXPECT_EQ(page.lblSeverity->text(), QStringLiteral(" 1 "));
    SaveShot(&Form, QStringLiteral("integrity-findings.png"));
    page.clbDataIntegrityCheckList->setCurrentRow(0);
    SaveShot(&Form, QStringLiteral("integrity-no-results.png"));
    EXPECT_TRUE(page.pnlNoResults->isVisibleTo(&page));
    EXPECT_FALSE(page.btnDataIntegritySelectAllResults->isEnabled());

    const int next = Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae")).toInt();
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
    EXPECT_EQ(page.AffectedClients, (QStringList{"3", "1"}));

    // Closing: No does nothing; Yes with the current client alone recalculates once.
    int rebuilt = 0;
    Registry::Entry<CalculateTotals::TAllTotalsScreen>() = [&] { return ++rebuilt > 0; };
    Shell.MessageAnswers = {7};
    page.FormClose();
    EXPECT_EQ(rebuilt, 0);
    page.AffectedClients = {QStringLiteral("-999"), QString::number(MultiClient::CurrentClientID)};
    Shell.MessageAnswers = {6};
    page.FormClose();
    EXPECT_EQ(rebuilt, 1);
}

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
    ASSERT_EQ(Shell.Traps.size(), 1);
    EXPECT_EQ(Shell.Traps[0].Routine, kFixContext);
    EXPECT_EQ(Rows(QStringLiteral("SELECT * FROM Farms ORDER BY rowid")), farms);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PrimaryId FROM Formulae")), counter);
    EXPECT_TRUE(page.AffectedClients.isEmpty());
    // The run-again question is skipped.
    for (const auto &m : Shell.Messages)
        EXPECT_FALSE(m.Text.contains(QStringLiteral("run Data Integrity Checks again"))) << m.Text.toStdString();
}

TEST_F(DataIntegrityTest, TheClientTwoMovesInAllThreeFilesOrInNoneWhenTheRegisterRefuses)
{
    Exec(QStringLiteral("INSERT INTO ClientBudget (ID, ChildName) VALUES (1, 'Main'), (2, 'Installed wrongly')"),
         QStringLiteral("VEKCBLocal"));
    Exec(QStringLiteral("INSERT INTO Config ([Domain], ClientID, Value1) VALUES ('X', 2, 'v')"),
         QStringLiteral("VEKCBLocal"));
    Exec(QStringLiteral("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (2, 90, 'Two')"));
    Exec(QStringLiteral("INSERT INTO MappingTableList (TableName) VALUES ('Maps')"), QStringLiteral("VEKQueriesLocal"));
    Exec(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('Farms2')"), QStringLiteral("VEKQueriesLocal"));
    dbUtil::ClearTableListCaches();
    Exec(QStringLiteral("INSERT INTO Maps (MapID, ClientID) VALUES (1, 2)"), QStringLiteral("Mapping"));
    const TDataIntegrityCheckListItem found = Run(7);
    ASSERT_EQ(found.Results.size(), 1);

    const auto state = [this] {
        return QStringList{Rows(QStringLiteral("SELECT ClientID, FarmID FROM Farms WHERE FarmID = 90")).join(u','),
                           Rows(QStringLiteral("SELECT ClientID FROM Maps"), QStringLiteral("Mapping")).join(u','),
                           Rows(QStringLiteral("SELECT ClientID FROM Config WHERE [Domain] = 'X'"),
                                QStringLiteral("VEKCBLocal")).join(u','),
                           Rows(QStringLiteral("SELECT ID FROM ClientBudget ORDER BY ID"), QStringLiteral("VEKCBLocal"))
                               .join(u',')};
    };
    const QStringList before = state();
    EXPECT_EQ(before, (QStringList{"2|90", "2", "2", "1,2"}));
    TDatabase *db = dbUtil::MainDatabaseObject();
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
    EXPECT_EQ(affected, (QStringList{"2", moved}));
    EXPECT_GE(moved.toInt(), 3);
    EXPECT_EQ(state(), (QStringList{moved + QStringLiteral("|90"), moved, moved, QStringLiteral("1,") + moved}));
    EXPECT_TRUE(Run(7).Results.isEmpty());
}

TEST_F(DataIntegrityTest, TheRebuildSwitchesToEachClientAndBackAlsoWhenOneFails)
{
    const int start = MultiClient::CurrentClientID;
    QStringList log;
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
    EXPECT_EQ(log, (QStringList{"switch 3", "totals 3", QStringLiteral("switch %1").arg(start),
                                QStringLiteral("totals %1").arg(start)}));
    EXPECT_EQ(MultiClient::CurrentClientID, start);
    EXPECT_TRUE(page.AffectedClients.isEmpty());

    log.clear();
    page.AffectedClients = {QStringLiteral("5"), QStringLiteral("3")};
    Shell.MessageAnswers = {6};
    EXPECT_ANY_THROW(page.FormClose());
    EXPECT_EQ(log, (QStringList{"switch 5", "totals 5", QStringLiteral("switch %1").arg(start)}));
    EXPECT_EQ(MultiClient::CurrentClientID, start);
    MultiClient::CurrentClientID = start;
}

} // namespace
