// The table catalogue: the list groups with the first registration winning, the export IDs of the dataset, the
// budget test, and the headers of the outside livestock information system's files.

#include "platform/db/DBTables.h"
#include "platform/rtl/TextFiles.h"
#include "tests/vek/backup/BackupRegister.h"
#include "tests/vek/backup/BackupTestData.h"
#include "vek/backup/TableObjects.h"
#include "vek/clients/MultiClient.h"

namespace {

using namespace TableObjects;

class TableCatalogue : public TBackupRegister {
protected:
    void TearDown() override
    {
        TableObjectList().clear();
        TBackupRegister::TearDown();
    }
    static QString Entry(const QString &Table)
    {
        for (const TTableObject &o : TableObjectList())
            if (o.TableName == Table)
                return QStringList{o.NameField, o.KeyField, o.CodeField, o.ExportWholeTable ? QStringLiteral("whole") : QString(),
                                   o.IsListTable ? QStringLiteral("list") : QString()}
                    .join(u'|');
        return QStringLiteral("<none>");
    }
};

TEST_F(TableCatalogue, GroupsRegisterTheirTablesAndTheFirstRegistrationWins)
{
    const struct {
        const char *Name;
        bool Livestock;
        std::function<void()> Register;
        int Count, Whole;
    } groups[] = {
        {"numeric tags", false, RegisterNumericTagTables, 1, 0},
        {"consumables", false, RegisterConsumableListTables, 7, 0},
        {"consumables with livestock", true, RegisterConsumableListTables, 8, 1},
        {"livestock", false, RegisterLivestockListTables, 23, 17},
        {"cropping", false, RegisterCroppingListTables, 38, 0},
        {"dataset exchange", false, RegisterDatasetExchangeTables, 22, 0},
        {"tests", false, RegisterTestTables, 4, 0},
    };
    for (const auto &g : groups) {
        SCOPED_TRACE(g.Name);
        TableObjectList().clear();
        Version::Flags().UseLivestock = g.Livestock;
        g.Register();
        g.Register();
        EXPECT_EQ(TableObjectList().size(), g.Count);
        EXPECT_EQ(std::count_if(TableObjectList().begin(), TableObjectList().end(),
                                [](const TTableObject &o) { return o.ExportWholeTable; }),
                  g.Whole);
        EXPECT_TRUE(std::all_of(TableObjectList().begin(), TableObjectList().end(),
                                [](const TTableObject &o) { return o.IsListTable; }));
    }
    Version::Flags().UseLivestock = false;

    TableObjectList().clear();
    RegisterConsumableListTables();
    RegisterLivestockListTables();
    EXPECT_EQ(Entry(QStringLiteral("Units")), QStringLiteral("LongUnit|UnitID|||list"));
    EXPECT_EQ(Entry(QStringLiteral("LS_HarvestTypes")), QStringLiteral("Item|HarvestID|CACode|whole|list"));
    EXPECT_EQ(Entry(QStringLiteral("NumericTags")), QStringLiteral("<none>"));
    TableObjectList().clear();
    RegisterCroppingListTables();
    RegisterConsumableListTables();
    EXPECT_EQ(Entry(QStringLiteral("Units")), QStringLiteral("Unit|UnitID|||list"));
    EXPECT_EQ(TableObjectList().size(), 38 + 4);
    AddTableObject(QStringLiteral("UNITS"), QStringLiteral("x"), QString(), QString(), true, false);
    EXPECT_EQ(Entry(QStringLiteral("Units")), QStringLiteral("Unit|UnitID|||list"));
    EXPECT_EQ(TableObjectList().size(), 42);
}

TEST_F(TableCatalogue, ExportIDsBudgetsAndTheOutsideSystemsHeaders)
{
    QString text = QStringLiteral("x");
    Exec(QStringLiteral("DELETE FROM Formulae"));
    GetExportedDBID(text);
    EXPECT_EQ(text, QString());
    EXPECT_EQ(GetExportedClientID(), 0);
    InsertRow(QStringLiteral("Formulae"), {{"ClientID", 1}, {"ExportedDBID", QStringLiteral("{DB-7}")}, {"ExportedClientID", 7}});
    GetExportedDBID(text);
    EXPECT_EQ(text, QStringLiteral("{DB-7}"));
    EXPECT_EQ(GetExportedClientID(), 7);

    const struct {
        int ID;
        const char *Type;
        bool Budget;
    } datasets[] = {{2, "BUDGET", true}, {2, "Budget", true}, {1, "CLIENT", false}};
    for (const auto &d : datasets) {
        Exec(QStringLiteral("UPDATE ClientBudget SET ChildType = '%1' WHERE ID = %2")
                 .arg(QString::fromLatin1(d.Type))
                 .arg(d.ID),
             QStringLiteral("VEKCBLocal"));
        MultiClient::CurrentClientID = d.ID;
        EXPECT_EQ(IsBudgetDataset(), d.Budget) << d.Type;
    }

    const QString file = Dir() + QStringLiteral("/kvs.xml");
    for (const bool named : {false, true}) {
        TXMLExportToKVS writer;
        writer.CreateXMLFile(file);
        writer.WriteStationHeaders(12, named);
        writer.CloseXMLFile();
        EXPECT_EQ(TextFiles::ReadAllLines(file),
                  QStringList({QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"),
                               QStringLiteral("  <StationID>12</StationID>"),
                               QStringLiteral("  <SourceVersion>7.2.9</SourceVersion>"),
                               named ? QStringLiteral("  <BudgetName> Home Farm </BudgetName>")
                                     : QStringLiteral("  <BudgetName> </BudgetName>"),
                               QStringLiteral("  <tables>")}));
    }
    // Date-times go out as dates; times and values not above 0 stay as the base writes them.
    InsertRow(QStringLiteral("ChemRecsWeather"), {{"ClientID", 1}, {"SprayID", 4}, {"StartTime", 45000.5}, {"StopTime", 0.0}});
    TXMLExportToKVS writer;
    writer.CreateXMLFile(file);
    TQuery query;
    query.SetDatabaseName(QStringLiteral("VekLocal"));
    query.SetSQL(QStringLiteral("Select StartTime, StopTime from ChemRecsWeather Where SprayID = 4"));
    TRowReader rows(query);
    writer.ExportTableContents(QStringLiteral("ChemRecsWeather"), rows);
    writer.CloseXMLFile();
    EXPECT_EQ(TextFiles::ReadAllLines(file),
              QStringList({QStringLiteral("    <ChemRecsWeather>"), QStringLiteral("      <record>"),
                           QStringLiteral("        <StartTime>15/03/2023</StartTime>"),
                           QStringLiteral("        <StopTime></StopTime>"), QStringLiteral("      </record>"),
                           QStringLiteral("    </ChemRecsWeather>")}));
}

TEST_F(TableCatalogue, TheCurrentStationAndTheChosenClient)
{
    QString name = QStringLiteral("x");
    GetCurrentStationName(name);
    EXPECT_EQ(name, QString());
    EXPECT_EQ(GetCurrentStationID(), 99);
    InsertRow(QStringLiteral("QV_Stations"), {{"StationID", 3}, {"Station", QStringLiteral("Old Downs")}, {"CurrentStation", false}});
    EXPECT_EQ(GetCurrentStationID(), 99);
    InsertRow(QStringLiteral("QV_Stations"), {{"StationID", 5}, {"Station", QStringLiteral("Yarra & Co")}, {"CurrentStation", true}});
    GetCurrentStationName(name);
    EXPECT_EQ(name, QStringLiteral("Yarra & Co"));
    EXPECT_EQ(GetCurrentStationID(), 5);
    EXPECT_EQ(Shell.TrapTexts(), QStringList());

    // A form of this preset client, this selected one, or one whose reading fails.
    struct TForm : TClientSelection {
        int Preset = 0;
        int Selected = -1;
        bool Fails = false;
        int PresetClientID() const override
        {
            if (Fails)
                throw Exception(QStringLiteral("gone"));
            return Preset;
        }
        bool SelectedClient(int &ID) const override
        {
            ID = Selected;
            return Selected >= 0;
        }
    };
    const struct {
        int Preset, Selected;
        bool Fails;
        int Chosen;
    } forms[] = {{7, 8, false, 7}, {0, 8, false, 8}, {0, 0, false, 0}, {0, -1, false, -1}, {7, 8, true, -1}};
    for (const auto &f : forms) {
        TForm form;
        form.Preset = f.Preset;
        form.Selected = f.Selected;
        form.Fails = f.Fails;
        EXPECT_EQ(GetChosenClientID(&form), f.Chosen) << f.Preset << " " << f.Selected << " " << f.Fails;
    }
    EXPECT_EQ(GetChosenClientID(nullptr), -1);
}

} // namespace
