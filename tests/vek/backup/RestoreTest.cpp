// The restore engine's reading of a backup's XML: dates day first whatever the locale, an unreadable date becoming
// today with its log line, unknown elements ignored, a record breaking a key logged while the rest is restored,
// Sequence taking JobNo where missing; and the member name of a catalogue's path, Windows paths included.

#include "tests/lib/ovddf/SchemaFixture.h"
#include "platform/rtl/TextFiles.h"
#include "tests/vek/backup/BackupRegister.h"
#include "vek/backup/GlobalFileIO.h"
#include "vek/backup/Restore.h"
#include "vek/backup/pt_Globals.h"
#include "vek/db/BulkTables.h"

#include <QFile>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

QStringList FileRows(const QString &File, const char *Sql)
{
    QStringList rows;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(File.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(db, Sql, -1, &st, nullptr) != SQLITE_OK)
        rows << QString::fromUtf8(sqlite3_errmsg(db));
    while (st && sqlite3_step(st) == SQLITE_ROW) {
        QStringList columns;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            columns << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, c)));
        rows << columns.join(u'|');
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}

TEST(RestoreNames, TheMemberOfACataloguePathIsItsFileNameWhicheverTheSeparator)
{
    const struct {
        const char *Path, *Member;
    } cases[] = {{"C:\\Program Files\\VEK\\Clients\\CLIENT7.MDB", "KRN CLIENT7.xml"},
                 {"/home/jo/Documents/VEK/VEK.mdb", "KRN VEK.xml"},
                 {"..\\..\\evil/..\\Mapping.mdb", "KRN Mapping.xml"},
                 {"NoExtension", "KRN NoExtension.xml"}};
    for (const auto &c : cases)
        EXPECT_EQ(Restore::MemberNameOfPath(QString::fromLatin1(c.Path)), QString::fromLatin1(c.Member)) << c.Path;
}

TEST(RestoreDates, ABackupsDatesReadDayFirstUnderEveryShortDateFormat)
{
    auto &fs = SysUtils::FormatSettings();
    const QString saved = fs.ShortDateFormat;
    const TDateTime march5 = SysUtils::EncodeDate(2026, 3, 5);
    const double oneOhFour = (13 * 3600 + 4 * 60 + 5) / 86400.0;
    const struct {
        const char *Text;
        int Type;
        bool Read;
        double Value;
    } cases[] = {{"05/03/2026", ftDate, true, march5},
                 {"05/03/2026 13:04:05", ftDateTime, true, march5 + oneOhFour},
                 {"2026-03-05T13:04:05", ftDateTime, true, march5 + oneOhFour},
                 {"13:04:05", ftTime, true, oneOhFour},
                 {"31/02/2026", ftDate, false, 0},
                 {"05/03/2026 25:00:00", ftDateTime, false, 0},
                 {"not a date", ftDate, false, 0}};
    for (const char *format : {"dd/mm/yyyy", "M/d/yyyy"}) {
        fs.ShortDateFormat = QString::fromLatin1(format);
        for (const auto &c : cases) {
            TDateTime value = 0;
            EXPECT_EQ(Restore::ReadBackupDate(QString::fromLatin1(c.Text), c.Type, value), c.Read) << format << " " << c.Text;
            if (c.Read) {
                EXPECT_NEAR(value, c.Value, 1e-6) << format << " " << c.Text;
            }
        }
    }
    fs.ShortDateFormat = saved;
}

class RestoreFill : public TBackupRegister {
protected:
    void SetUp() override
    {
        TBackupRegister::SetUp();
        GlobalFileIO::CreateGlobalFileIO();
        Mdb = Dir() + QStringLiteral("/new.mdb");
        SchemaFixture::CreateDatabase(QStringLiteral("VEK"), Mdb);
        Xml = Dir() + QStringLiteral("/KRN client.xml");
        // The tables a restore takes: those of the program's table list.
        Exec(QStringLiteral("DELETE FROM TableList WHERE TableName IN ('CropNames', 'LS_MobStats')"), QStringLiteral("VEKQueriesLocal"));
        Exec(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('CropNames')"), QStringLiteral("VEKQueriesLocal"));
        Exec(QStringLiteral("INSERT INTO TableList (TableName) VALUES ('LS_MobStats')"), QStringLiteral("VEKQueriesLocal"));
        dbUtil::ClearTableListCaches();
    }
    void TearDown() override
    {
        GlobalFileIO::FreeGlobalFileIO();
        pt_Globals::FreePT_DBTools();
        TBackupRegister::TearDown();
    }
    void WriteXml(const QStringList &Tables)
    {
        TextFiles::WriteAllLines(Xml, QStringList{QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"),
                                                  QStringLiteral("  <tables>")} +
                                          Tables + QStringList{QStringLiteral("  </tables>"), QStringLiteral("</root>")});
    }
    QString Mdb, Xml;
};

TEST_F(RestoreFill, RecordsAreStoredFieldByFieldAndAFailingOneIsLoggedAlone)
{
    WriteXml({QStringLiteral("    <CropNames>"),
              QStringLiteral("      <record>"), QStringLiteral("        <ClientID>1</ClientID>"),
              QStringLiteral("        <CropID>1</CropID>"), QStringLiteral("        <CropName>Wheat &amp; &lt;Barley&gt;</CropName>"),
              QStringLiteral("        <NoSuchColumn>ignored</NoSuchColumn>"),
              QStringLiteral("        <PotentialYieldGS>1.25</PotentialYieldGS>"), QStringLiteral("      </record>"),
              // The same key again: logged, the records after it still restored.
              QStringLiteral("      <record>"), QStringLiteral("        <CropID>1</CropID>"),
              QStringLiteral("        <CropName>Twice</CropName>"), QStringLiteral("      </record>"),
              QStringLiteral("      <record>"), QStringLiteral("        <CropID>2</CropID>"),
              QStringLiteral("        <CropName>Oats</CropName>"), QStringLiteral("      </record>"),
              QStringLiteral("    </CropNames>"),
              QStringLiteral("    <NotATableOfThisProgram>"), QStringLiteral("      <record>"),
              QStringLiteral("        <X>1</X>"), QStringLiteral("      </record>"), QStringLiteral("    </NotATableOfThisProgram>"),
              QStringLiteral("    <LS_MobStats>"),
              QStringLiteral("      <record>"), QStringLiteral("        <JobNo>77</JobNo>"),
              QStringLiteral("        <TheDate>05/03/2026</TheDate>"), QStringLiteral("      </record>"),
              QStringLiteral("      <record>"), QStringLiteral("        <JobNo>78</JobNo>"),
              QStringLiteral("        <Sequence>5</Sequence>"), QStringLiteral("        <TheDate>31/02/2026</TheDate>"),
              QStringLiteral("      </record>"),
              QStringLiteral("    </LS_MobStats>")});
    auto &fs = SysUtils::FormatSettings();
    const QString saved = fs.ShortDateFormat;
    fs.ShortDateFormat = QStringLiteral("M/d/yyyy");
    Restore::TRestoreRun run;
    const bool filled = run.FillMDBFromXMLFile(Xml, Mdb, false);
    fs.ShortDateFormat = saved;
    ASSERT_TRUE(filled);
    EXPECT_EQ(FileRows(Mdb, "SELECT CropID, CropName, PotentialYieldGS FROM CropNames ORDER BY CropID"),
              QStringList({QStringLiteral("1|Wheat & <Barley>|1.25"), QStringLiteral("2|Oats|")}));
    const qint64 march5 = qint64(SysUtils::EncodeDate(2026, 3, 5));
    const qint64 today = qint64(SysUtils::Date());
    EXPECT_EQ(FileRows(Mdb, "SELECT JobNo, Sequence, CAST(TheDate AS INTEGER) FROM LS_MobStats ORDER BY JobNo"),
              QStringList({QStringLiteral("77|77|") + QString::number(march5),
                           QStringLiteral("78|5|") + QString::number(today)}));
    ASSERT_EQ(run.ErrorLog.size(), 2) << run.ErrorLog.join(u'\n').toStdString();
    EXPECT_TRUE(run.ErrorLog[0].startsWith(QStringLiteral("CropNames : CropID = 1, CropName = Twice, Function : "
                                                         "FillMDBFromXMLFile() ")))
        << run.ErrorLog[0].toStdString();
    EXPECT_EQ(run.ErrorLog[1], QStringLiteral("LS_MobStats : TheDate = 31/02/2026 (unreadable date, today's date stored instead)"));
}

TEST_F(RestoreFill, AFileWithoutTablesOrAnAbortedFillIsNotComplete)
{
    TextFiles::WriteAllLines(Xml, {QStringLiteral("<?xml version=\"1.0\"?>"), QStringLiteral("<root>"), QStringLiteral("</root>")});
    Restore::TRestoreRun run;
    EXPECT_FALSE(run.FillMDBFromXMLFile(Xml, Mdb, false));
    WriteXml({QStringLiteral("    <CropNames>"), QStringLiteral("      <record>"), QStringLiteral("        <CropID>3</CropID>"),
              QStringLiteral("      </record>"), QStringLiteral("    </CropNames>")});
    GlobalFileIO::fmGlobalFileIO()->Cancelled = true;
    EXPECT_FALSE(run.FillMDBFromXMLFile(Xml, Mdb, false));
    EXPECT_EQ(FileRows(Mdb, "SELECT Count(*) FROM CropNames"), QStringList({QStringLiteral("0")}));
}

} // namespace
