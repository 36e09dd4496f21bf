// The backup catalogue and the dataset list: the list from the register, the catalogue written and read back,
// the reader's edge cases, descriptions and the file name of a newly restored database.

#include "platform/rtl/TextFiles.h"
#include "tests/support/TestSupport.h"
#include "tests/vek/backup/BackupRegister.h"
#include "vek/backup/pt_Globals.h"
#include "vek/clients/MultiClient.h"

#include <QFile>

namespace {

using namespace pt_Globals;
using TestSupport::MessageOf;

// Turns a list into plain strings, one "Description|ID|Kind" per entry, so that a single
// comparison checks content, length and order together. The description is put in first, so one
// that held %2 or %3 itself would be filled by the later arguments.
QStringList Texts(const QList<TClientObj> &List)
{
    QStringList out;
    for (const TClientObj &item : List)
        out << QStringLiteral("%1|%2|%3").arg(item.Description).arg(item.ID).arg(item.Kind);
    return out;
}

// Adds nothing to the register fixture; it gives these tests their own suite name.
class Catalogue : public TBackupRegister {};

TEST_F(Catalogue, TheDatasetListFollowsTheEditionAndTheMappingMode)
{
    // Three set-ups. With one client, dataset 1 gives a records row and a mapping row. With
    // several, the clients join in, 8 ahead of 7, so the order is not by ID. With shared mapping,
    // the separate mapping rows give way to a single one, held under ID 1.
    const struct {
        bool Multi, Shared;
        QStringList Items;
    } cases[] = {
        {false, false,
         {QStringLiteral("Home Farm, Main Dataset|1|1"), QStringLiteral("Home Farm, Main Dataset, Mapping data|1|5")}},
        {true, false,
         {QStringLiteral("Home Farm, Main Dataset|1|1"), QStringLiteral("Home Farm, Main Mapping Dataset|1|5"),
          QStringLiteral("Able Downs, Client Dataset|8|2"), QStringLiteral("Able Downs, Client Mapping Dataset|8|5"),
          QStringLiteral("Smith & Sons, Client Dataset|7|2"),
          QStringLiteral("Smith & Sons, Client Mapping Dataset|7|5")}},
        {true, true,
         {QStringLiteral("Home Farm, Main Dataset|1|1"), QStringLiteral("Main & Clients Mapping Data|1|5"),
          QStringLiteral("Able Downs, Client Dataset|8|2"), QStringLiteral("Smith & Sons, Client Dataset|7|2")}},
    };
    for (const auto &c : cases) {
        // FillBackupDatasetList takes neither setting as an argument, so both have to be in place
        // before the call.
        Version::Flags().UseMultiClient = c.Multi;
        Global::SetSharedMappingData(c.Shared);
        // The list starts with a stale entry, which fails the comparison unless the call empties
        // the list before filling it.
        QList<TClientObj> list{TClientObj{QStringLiteral("left over"), 99, 2}};
        FillBackupDatasetList(list);
        EXPECT_EQ(Texts(list), c.Items) << c.Multi << c.Shared;
    }

    // The description follows from the database file name and the mapping flag. VEK.MDB and
    // vek.mdb both count as the main dataset, so case must not matter there.
    const struct {
        const char *Mdb;
        bool Mapping;
        const char *Text;
    } descriptions[] = {{"VEK.MDB", false, "F, Main Dataset"},
                        {"vek.mdb", true, "F, Main Mapping Dataset"},
                        {"CLIENT3.MDB", false, "F, Client Dataset"},
                        {"CLIENT3.MDB", true, "F, Client Mapping Dataset"}};
    for (const auto &d : descriptions)
        EXPECT_EQ(GetDatasetDescription(QString::fromLatin1(d.Mdb), QStringLiteral("F"), d.Mapping),
                  QString::fromLatin1(d.Text));
}

TEST_F(Catalogue, TheCatalogueHoldsOneBlockPerDatasetAndReadsBack)
{
    // A decimal comma shows that the time stamp is written with the current separator. It has to
    // stay in force until the catalogue is read back, and the point is restored afterwards because
    // the setting lives outside this test.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    QString path;
    // The descriptions "x" and "y" must not reach the file: the FullDesc lines expected below are
    // built from the register's names, found by ID and kind.
    WriteBackupInf({TClientObj{QStringLiteral("x"), 1, dkMain}, TClientObj{QStringLiteral("y"), 7, dkMapping}}, path);
    EXPECT_EQ(path, Global::GetWorkPath() + QStringLiteral("Backup.inf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Equal counts mean that no line feed stands without its carriage return.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n'));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    const QStringList lines = TextFiles::SplitLines(QString::fromUtf8(bytes.mid(3)));
    // The register row's other columns, as their fields give them, after the fixed lines.
    const auto columns = [](int id) {
        // Builds the expected lines from the register itself, in field order, so a new column
        // needs no change here. ID is written as ClientID, the two database name columns are left
        // out, and so is a column whose text is empty.
        QStringList out;
        const auto row = MultiClient::OpenClientsQuery(
            QStringLiteral("SELECT * FROM ClientBudget WHERE ID = %1").arg(id), false);
        for (int i = 0; i < row->FieldCount(); ++i) {
            const TField *f = row->Fields()[i];
            const QString name = f->FieldName().toLower();
            if (name == QStringLiteral("id"))
                out << QStringLiteral("  ClientID=%1").arg(id);
            else if (name != QStringLiteral("parentmdb") && name != QStringLiteral("childmdb") && !f->AsString().isEmpty())
                out << QStringLiteral("  ") + f->FieldName() + QLatin1Char('=') + f->AsString();
        }
        return out;
    };
    // The header comes first and ends with a blank line; a block runs from begin to end and is
    // followed by a blank line too. The time is day 45000 plus half a day and one minute, 0.5 +
    // 1/1440 or about 0.50069, which gives 12:01.
    QStringList expected = {QStringLiteral("Version=7.2.9"), QStringLiteral("FileVersion=2"),
                            QStringLiteral("TimeDate=45000,5006944445"), QStringLiteral("TimeDateText=15/03/2023 12:01"),
                            QString(), QStringLiteral("begin"), QStringLiteral("  FullDesc=Home Farm, Main Dataset"),
                            QStringLiteral("  FullPath=") + MultiClient::GetDBPathForClientID(1),
                            QStringLiteral("  FileName=KRN VEK.xml"), QStringLiteral("  DataType=RECORDS")};
    // A mapping dataset differs from a records one in its path, its file name and its DataType,
    // but carries the same register columns.
    expected << columns(1) << QStringLiteral("end") << QString() << QStringLiteral("begin")
             << QStringLiteral("  FullDesc=Smith & Sons, Client Mapping Dataset")
             << QStringLiteral("  FullPath=") + MultiClient::GetDBPathForClientID(7, true)
             << QStringLiteral("  FileName=KRN MAP7.xml") << QStringLiteral("  DataType=MAPS") << columns(7)
             << QStringLiteral("end") << QString();
    EXPECT_EQ(lines, expected);
    // Index 7 is the FullPath line of the first block. The expected lines come partly from the
    // calls the writer may use as well, so these three checks hold some of them to literal text.
    EXPECT_TRUE(expected[7].endsWith(QStringLiteral("/data/VEK.mdb"))) << expected[7].toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("  ChildName=Smith & Sons")));
    EXPECT_FALSE(lines.join(u'\n').contains(QStringLiteral("ParentMDB")));

    // These start at values other than the expected ones, so an output the reader failed to set
    // would show up.
    TDateTime when = 0;
    bool client = true, multi = true;
    int version = 0;
    double backupVersion = 9;
    ReadBackupInf(path, when, client, multi, version, backupVersion);
    EXPECT_NEAR(when, 45000.5 + 1.0 / 1440, 1e-9);
    EXPECT_EQ(version, 2);
    // The catalogue has no BackupVersion line, and the reader reports that as 0.
    EXPECT_EQ(backupVersion, 0.0);
    EXPECT_FALSE(client);
    EXPECT_FALSE(multi);
    QString value;
    // Blocks are numbered from 1 and keys match in any case. Asking for block 3, which does not
    // exist, must clear the value left by the call before it.
    GetBackupInfValue(QStringLiteral("datatype"), 2, value);
    EXPECT_EQ(value, QStringLiteral("MAPS"));
    GetBackupInfValue(QStringLiteral("CLIENTID"), 1, value);
    EXPECT_EQ(value, QStringLiteral("1"));
    GetBackupInfValue(QStringLiteral("FullDesc"), 3, value);
    EXPECT_EQ(value, QString());
    // Here the number is a position among all stored lines, counted from 0, not a block number.
    // The key comes back in lower case while the value keeps its own.
    GetBackupInfLineKey(0, value);
    EXPECT_EQ(value, QStringLiteral("fulldesc"));
    GetBackupInfLineValue(0, value);
    EXPECT_EQ(value, QStringLiteral("Home Farm, Main Dataset"));
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char('.');

    // A dataset without its register row stops the catalogue with the register's error.
    EXPECT_EQ(MessageOf([] {
                  QString p;
                  WriteBackupInf({TClientObj{QStringLiteral("gone"), 50, dkClient}}, p);
              }),
              QStringLiteral("I was unable to locate the details for Client ID #50"));
}

// A name in any script comes back from the catalogue as it was; a catalogue of an earlier version (the code page,
// no byte-order mark) still reads.
TEST_F(Catalogue, NamesInAnyScriptComeBackAndEarlierCataloguesStillRead)
{
    // The name mixes scripts that no single code page covers, so it survives only if the file is
    // written and read as Unicode.
    const QString name = QStringLiteral("Łódź Ω Nguyễn 北");
    Exec(QStringLiteral("UPDATE ClientBudget SET ChildName = '%1' WHERE ID = 7").arg(name), QStringLiteral("VEKCBLocal"));
    QString path;
    WriteBackupInf({TClientObj{name, 7, dkClient}}, path);
    TDateTime when = 0;
    bool client = false, multi = false;
    int version = 0;
    double backupVersion = 0;
    ReadBackupInf(path, when, client, multi, version, backupVersion);
    QString value;
    GetBackupInfValue(QStringLiteral("ChildName"), 1, value);
    EXPECT_EQ(value, name);

    const QString old = Dir() + QStringLiteral("/old.inf");
    TextFiles::WriteAllLines(old, {QStringLiteral("begin"), QStringLiteral("  ChildName=Crème Brûlée €"), QStringLiteral("end")});
    // This read replaces the lines stored by the first one, so block 1 now means the block in the
    // old file.
    ReadBackupInf(old, when, client, multi, version, backupVersion);
    GetBackupInfValue(QStringLiteral("ChildName"), 1, value);
    EXPECT_EQ(value, QStringLiteral("Crème Brûlée €"));
}

TEST_F(Catalogue, TheReaderFillsInOlderCataloguesAndKnowsOnlyExactMarkers)
{
    const QString file = Dir() + QStringLiteral("/old.inf");
    // In the first case the missing DataType becomes RECORDS and the file name is taken from the
    // end of FullPath. In the second, " begin" with its leading space opens no block, so nothing
    // is stored. In the third, a bad TimeDate gives 0, the line without an equals sign is dropped,
    // and the empty block still receives both default lines.
    const struct {
        QStringList Lines;
        double TimeDate;
        bool Client;
        int FileVersion;
        double BackupVersion;
        QStringList Stored;
    } cases[] = {
        {{QStringLiteral("Version=7.2.9"), QStringLiteral("begin"), QStringLiteral("  FullPath=C:/x/CLIENT3.MDB"),
          QStringLiteral("end")},
         0, false, 1, 0,
         {QStringLiteral("1:FullPath=C:/x/CLIENT3.MDB"), QStringLiteral("1:DataType=RECORDS"),
          QStringLiteral("1:FileName=CLIENT3.MDB")}},
        {{QStringLiteral("Client=anything"), QStringLiteral("BackupVersion=7.5"), QStringLiteral("TimeDate=12.5"),
          QStringLiteral(" begin"), QStringLiteral("  FullPath=/a.mdb"), QStringLiteral("end ")},
         12.5, true, 1, 7.5, {}},
        {{QStringLiteral("MultiClient=1"), QStringLiteral("FileVersion=3"), QStringLiteral("TimeDate=oops"),
          QStringLiteral("begin"), QStringLiteral("  DataType=MAPS"), QStringLiteral("  FileName=KRN map3.xml"),
          QStringLiteral("no equals"), QStringLiteral("end"), QStringLiteral("begin"), QStringLiteral("end")},
         0, true, 3, 0,
         {QStringLiteral("1:DataType=MAPS"), QStringLiteral("1:FileName=KRN map3.xml"),
          QStringLiteral("2:DataType=RECORDS"), QStringLiteral("2:FileName=")}},
    };
    for (const auto &c : cases) {
        TextFiles::WriteAllLines(file, c.Lines);
        // Time and backup version start at -1 and the file version at 0, none of which is an
        // expected result, so the defaults must really be assigned.
        TDateTime when = -1;
        bool client = false, multi = false;
        int version = 0;
        double backupVersion = -1;
        ReadBackupInf(file, when, client, multi, version, backupVersion);
        EXPECT_EQ(when, c.TimeDate);
        EXPECT_EQ(client, c.Client);
        // One expected value serves both flags: a Client line or a MultiClient line sets the two
        // together, and "anything" shows that the value need not be a number.
        EXPECT_EQ(multi, c.Client);
        EXPECT_EQ(version, c.FileVersion);
        EXPECT_EQ(backupVersion, c.BackupVersion);
        QStringList stored;
        for (const TBackupInfLine &line : BackupInfLines())
            stored << QString::number(line.Entry) + QLatin1Char(':') + line.Text;
        EXPECT_EQ(stored, c.Stored) << c.Lines.join(u'|').toStdString();
    }
    // Unlike a bad TimeDate, a FileVersion that is not a number raises an error.
    TextFiles::WriteAllLines(file, {QStringLiteral("FileVersion=two")});
    TDateTime when = 0;
    bool client = false, multi = false;
    int version = 0;
    double backupVersion = 0;
    EXPECT_THROW(ReadBackupInf(file, when, client, multi, version, backupVersion), EConvertError);
    EXPECT_EQ(MessageOf([&] { ReadBackupInf(file + QStringLiteral("x"), when, client, multi, version, backupVersion); }),
              QStringLiteral("Unable to find file %1x").arg(file));
    // The last case above had stored four lines. None may remain after the failed reads, or a
    // lookup would answer from an earlier catalogue.
    EXPECT_TRUE(BackupInfLines().isEmpty());
}

TEST_F(Catalogue, ANewClientDatabaseTakesTheNextNumberWhateverTheCase)
{
    // The next number is one above the highest in use, and gaps stay unfilled: with 1 and 3
    // present the answer is 4, not 2. Numbers compare as numbers, so 9 leads to 10, and
    // notes12.txt does not count. In the last case the mapping name follows a client file, as
    // there is no MAP file.
    const struct {
        QStringList Files;
        const char *Client, *Mapping;
    } cases[] = {{{}, "CLIENT1.MDB", "MAP1.MDB"},
                 {{QStringLiteral("CLIENT1.MDB"), QStringLiteral("client3.mdb"), QStringLiteral("MAP3.MDB"),
                   QStringLiteral("notes12.txt")},
                  "CLIENT4.MDB", "MAP4.MDB"},
                 {{QStringLiteral("Client9.Mdb")}, "CLIENT10.MDB", "MAP10.MDB"}};
    for (const auto &c : cases) {
        // The folder is emptied for each case, since files left from the one before would raise
        // the number.
        QDir(Data + QStringLiteral("Clients")).removeRecursively();
        QDir().mkpath(Data + QStringLiteral("Clients"));
        for (const QString &name : c.Files) {
            QFile f(Data + QStringLiteral("Clients/") + name);
            // Opening for writing creates an empty file, which is enough because the names alone
            // decide the result.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        QString path;
        GetNewClientDBFileName(dkClient, false, path);
        EXPECT_EQ(path, Data + QStringLiteral("Clients/") + QString::fromLatin1(c.Client));
        // The same number is expected again, so the call before this one must not have created the
        // client file it named.
        GetNewClientDBFileName(dkClient, true, path);
        EXPECT_EQ(path, Data + QStringLiteral("Clients/") + QString::fromLatin1(c.Mapping));
    }
    // The main dataset has fixed names directly in the data folder, without a number, and kind 3
    // is refused with an error.
    QString path;
    GetNewClientDBFileName(dkMain, false, path);
    EXPECT_EQ(path, Data + QStringLiteral("VEK.MDB"));
    GetNewClientDBFileName(dkMain, true, path);
    EXPECT_EQ(path, Data + QStringLiteral("Mapping.MDB"));
    EXPECT_EQ(MessageOf([&] { GetNewClientDBFileName(3, false, path); }), QStringLiteral("Budgets no longer supported"));

    // The first run of digits counts and later ones are ignored, so map7x8 gives 7 and not 78.
    // Leading zeros drop out, and a name without digits gives 0.
    const struct {
        const char *Text;
        int Number;
    } numbers[] = {{"CLIENT12.MDB", 12}, {"map7x8", 7}, {"none", 0}, {"", 0}, {"a007b", 7}};
    for (const auto &n : numbers)
        EXPECT_EQ(ExtractNumberFromName(QString::fromLatin1(n.Text)), n.Number) << n.Text;
}

} // namespace
