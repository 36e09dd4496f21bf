// The dBase table component: tables made from field lines, typed puts and gets with their padding, dates by the
// locale's order, navigation past the end, memos over several blocks, copy, pack and zap, the error texts, a table
// it wrote read by GDAL and by the whole-table reader (and one that reader wrote read here), and foreign headers
// taken as they are.

#include "lib/ovmapbase/dbXBase.h"
#include "platform/dbf/DbfTable.h"
#include "tests/lib/ovutil/RecordingRequests.h"
#include "tests/support/KilledWriter.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Writes small dBase tables into a directory of the test's own and checks them both through TXBase
// and by their raw bytes. Create makes an empty table from field lines and leaves it closed; a
// test then names it with SetFileName, opens it with SetActive(true) and works on the current
// record. Changes reach the file when the record is left or the table closed, so several tests
// close and reopen before they read. Messages shown for minor errors are collected in Hooks.
class XBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Dates are read and written in the order of the format settings, so these are fixed
        // before any test relies on 5/7/2009 being the fifth of July.
        TestSupport::PinFormatSettings();
        // Counts the tests run in this process, so each gets a new directory, starting with
        // xbase1, and cannot meet files of another.
        static int run = 0;
        Dir = TestSupport::SandboxDir() + QStringLiteral("/xbase%1").arg(++run);
        QDir().mkpath(Dir);
    }
    // The table is made by a temporary object that is gone when this returns, so the caller opens
    // the file afresh. A failed creation is reported but does not stop the test.
    QString Create(const QString &Name, const QStringList &Fields)
    {
        const QString file = Dir + QLatin1Char('/') + Name;
        EXPECT_TRUE(TXBase().DBFCreate(file, Fields));
        return file;
    }
    QString Dir;
    // Catches the messages that TXBase shows while DebugErr is on. Tests clear the list before a
    // step whose messages they compare.
    TRecordingRequests Hooks;
};

// The new table's header is written whole: killed at 120 points of its write, the old file stays or the new one
// is there, never a header cut short.
TEST_F(XBase, ACreateKilledPartWayLeavesTheOldFileOrTheNew)
{
    // A hundred fields make a header of 32 + 100 * 32 + 1 = 3233 bytes, which gives a kill
    // something to cut short.
    QStringList fields;
    for (int i = 0; i < 100; ++i)
        fields << QStringLiteral("FIELD%1=N10,2").arg(i);
    const QString file = Dir + QStringLiteral("/killed.dbf");
    const TestSupport::TKillTally tally =
        TestSupport::KillAtManyPoints(file, "the old table", [&] { ASSERT_TRUE(TXBase().DBFCreate(file, fields)); });
    EXPECT_EQ(tally.Killed, 120);
    EXPECT_EQ(tally.Mixed, 0);
    // Nothing else may be left in the directory either, such as a half-written temporary file.
    EXPECT_EQ(QDir(Dir).entryList(QDir::Files), QStringList({QStringLiteral("killed.dbf")}));
}

// Checks the header bytes of one table first, then how unusual field lines are corrected, then the
// two forms of the extracted structure.
TEST_F(XBase, CreateFromFieldLines)
{
    const QString file = Create(QStringLiteral("a.dbf"), {QStringLiteral("NAME=C50"), QStringLiteral("AREA=N12,4"),
                                                         QStringLiteral("DATE=D")});
    const QByteArray b = TestSupport::FileBytes(file);
    // Version 3 marks a table without a memo file.
    EXPECT_EQ(b.at(0), 3);
    // The header's length is 32 bytes, 32 for each of the three fields and one terminator: 129.
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 8), 129);
    // The record's length is the deletion flag and the fields: 1 + 50 + 12 + 8 = 71.
    EXPECT_EQ(qFromLittleEndian<quint16>(b.constData() + 10), 71);
    EXPECT_EQ(qFromLittleEndian<quint32>(b.constData() + 4), 0u);
    EXPECT_EQ(b.size(), 129); // the terminator, no end-of-file byte
    EXPECT_EQ(b.at(128), 0x0D);
    // The second field's entry starts at 32 + 32 = 64, and its bytes 12 to 15 hold 50, the length
    // of NAME without the deletion flag.
    EXPECT_EQ(qFromLittleEndian<qint32>(b.constData() + 64 + 12), 50); // the lengths before it
    EXPECT_EQ(uchar(b.at(32 + 24)), 0xFF);
    struct TCase {
        QStringList Lines;
        QString Struct;
    };
    // Field lines are corrected, not refused. An unknown type becomes C8, a line without an equals
    // sign is named by its position, and a length left out becomes 10 for text. N20,19 is cut to
    // 18 places and then to 18 - 2 = 16 decimals, while N2 has no room for any. Names are put in
    // capitals and cut to ten characters, and C300 is held to 255 with its decimals dropped.
    const TCase cases[] = {
        {{QStringLiteral("NAME=C50"), QStringLiteral("AREA=N12,4"), QStringLiteral("DATE=D")},
         QStringLiteral("NAME=C50,0 AREA=N12,4 DATE=D8,0")},
        {{QStringLiteral("FLAG=X5")}, QStringLiteral("FLAG=C8,0")},
        {{QStringLiteral("N2,1")}, QStringLiteral("FIELD0=N2,0")},
        {{QStringLiteral("AMT=N20,19")}, QStringLiteral("AMT=N18,16")},
        {{QStringLiteral("=C5")}, QStringLiteral("=C5,0")},
        {{QStringLiteral("memo=M"), QStringLiteral("ok=L"), QStringLiteral("text=")}, QStringLiteral("MEMO=M10,0 OK=L1,0 TEXT=C10,0")},
        {{QStringLiteral("averyveryLongName=C300,2")}, QStringLiteral("AVERYVERYL=C255,0")},
    };
    for (const TCase &c : cases) {
        const QString f = Create(QStringLiteral("s.dbf"), c.Lines);
        // The object ends with each pass and lets go of the file before the next pass creates
        // s.dbf again.
        TXBase x;
        x.SetFileName(f);
        x.SetActive(true);
        QStringList s;
        ASSERT_TRUE(x.DBFExtractStruct(&s, false));
        EXPECT_EQ(s.join(QLatin1Char(' ')), c.Struct) << c.Lines.join(' ').toStdString();
    }
    TXBase x;
    x.SetFileName(file);
    x.SetActive(true);
    QStringList s;
    x.DBFExtractStruct(&s, true);
    // With true the parts are padded to fixed widths: ten for the name, three digits each for
    // length and decimals.
    EXPECT_EQ(s.first(), QStringLiteral("NAME      =C050,000"));
    // Without a list to fill, the call answers false instead of failing.
    EXPECT_FALSE(x.DBFExtractStruct(nullptr, true));
    // A blank name becomes WORK; any spaces around another name are trimmed before the extension
    // is added.
    EXPECT_EQ(TXBase::StandardDBFName(QStringLiteral("  ")), QStringLiteral("WORK.DBF"));
    EXPECT_EQ(TXBase::StandardDBFName(QStringLiteral(" farm ")), QStringLiteral("farm.DBF"));
}

// One table is carried through all steps, so later checks rest on earlier ones: ABCDE from the
// first case is what record 1 must still show after the moves.
TEST_F(XBase, TypedPutsGetsAndNavigation)
{
    const QString file = Create(QStringLiteral("t.dbf"), {QStringLiteral("NAME=C5"), QStringLiteral("NUM=N4"),
                                                         QStringLiteral("AMT=N8,2"), QStringLiteral("BAD=N8,3"),
                                                         QStringLiteral("WHEN=D")});
    TXBase x;
    x.SetFileName(file);
    x.SetActive(true);
    EXPECT_EQ(x.RecordCount, 0u);
    // The puts work on the current record, and a new table has none.
    x.AppendBlank();
    // Errors below 50 are shown as messages only while this is on; otherwise the call just
    // returns.
    x.DebugErr = true;
    struct TCase {
        const char *What;
        std::function<void()> Put;
        const char *Field;
        QString Stored;
        int Error; // -1: none
    };
    // Text is cut to the field, but a number too long is replaced by stars and reported.
    // UpdFieldNum2D writes two decimals whatever the field says: in N 8 3 the point of 3.14 falls
    // on place 6 instead of 8 - 3 = 5, so the value is stored and error 21 is shown. Dates are
    // stored as year, month, day; a month above 12 is held to 12, and the year 08 is filled up
    // with zeros, not given a century.
    const TCase cases[] = {
        {"seven letters into C 5", [&] { x.UpdFieldStr(QStringLiteral("name"), QStringLiteral("ABCDEFG")); }, "NAME",
         QStringLiteral("ABCDE"), -1},
        {"a fitting integer", [&] { x.UpdFieldInt(QStringLiteral("NUM"), 42); }, "NUM", QStringLiteral("  42"), -1},
        {"an integer too long is starred", [&] { x.UpdFieldInt(QStringLiteral("NUM"), 123456); }, "NUM",
         QStringLiteral("****"), 21},
        {"two decimals into N 8 2", [&] { x.UpdFieldNum2D(QStringLiteral("AMT"), 3.14159); }, "AMT",
         QStringLiteral("    3.14"), -1},
        {"two decimals into N 8 3", [&] { x.UpdFieldNum2D(QStringLiteral("BAD"), 3.14159); }, "BAD",
         QStringLiteral("    3.14"), 21},
        {"the field's own decimals", [&] { x.UpdFieldNum(QStringLiteral("BAD"), 2.5); }, "BAD",
         QStringLiteral("   2.500"), -1},
        {"a day-first date", [&] { x.UpdFieldDat(QStringLiteral("WHEN"), QStringLiteral("5/7/2009")); }, "WHEN",
         QStringLiteral("20090705"), -1},
        {"a month held to 12", [&] { x.UpdFieldDat(QStringLiteral("WHEN"), QStringLiteral("31/13/2009")); }, "WHEN",
         QStringLiteral("20091231"), -1},
        {"a two-digit year", [&] { x.UpdFieldDat(QStringLiteral("WHEN"), QStringLiteral("x1.2.08")); }, "WHEN",
         QStringLiteral("00080201"), -1},
    };
    for (const TCase &c : cases) {
        Hooks.Messages.clear();
        c.Put();
        const int n = x.GetFieldNumberFromName(QLatin1String(c.Field));
        // Reading strips trailing spaces but keeps leading ones, so the number 42 comes back with
        // two spaces before it. A field of blanks reads as an empty string.
        EXPECT_EQ(x.GetFieldByNumber(n), c.Stored.trimmed().isEmpty() ? QString() : QString(c.Stored).remove(QRegularExpression(QStringLiteral(" +$")))) << c.What;
        if (c.Error < 0)
            EXPECT_TRUE(Hooks.Messages.isEmpty()) << c.What;
        else
            EXPECT_EQ(Hooks.Messages, QStringList{x.ErrorMessage(c.Error, n)}) << c.What;
    }
    // Set again because the last case left a date in the year 8.
    x.UpdFieldDat(QStringLiteral("WHEN"), QStringLiteral("5/7/2009"));
    EXPECT_EQ(x.GetFieldDat(QStringLiteral("WHEN")), QStringLiteral("05/07/2009"));
    x.UpdFieldNum2D(QStringLiteral("AMT"), 12.5);
    EXPECT_EQ(x.GetFieldNum(QStringLiteral("AMT")), 12.5);
    // NAME holds ABCDE, and text that is no number reads as 0.
    EXPECT_EQ(x.GetFieldInt(QStringLiteral("NAME")), 0);
    // Names: a capital first letter is taken as it is.
    EXPECT_EQ(x.GetFieldNumberFromName(QStringLiteral("name")), 1);
    // The name ends at the first space, so what follows it is ignored.
    EXPECT_EQ(x.GetFieldNumberFromName(QStringLiteral("NAME extra")), 1);
    Hooks.Messages.clear();
    // Fields count from 1, so 0 says not found. A name starting with a small letter is put in
    // capitals first; this one starts with a capital and is therefore compared as Name, which
    // matches nothing.
    EXPECT_EQ(x.GetFieldNumberFromName(QStringLiteral("Name")), 0);
    EXPECT_EQ(Hooks.Messages, QStringList{x.ErrorMessage(10, 0)});
    x.DebugErr = false;
    // The table has five fields. With DebugErr off, a number out of range gives an empty name and
    // no message.
    EXPECT_EQ(x.GetFieldName(9), QString());
    EXPECT_EQ(x.GetFieldType(5), xbfDate);
    EXPECT_EQ(x.GetFieldTypeChar(2), QLatin1Char('N'));
    EXPECT_EQ(x.GetFieldSize(3), 8);
    EXPECT_EQ(x.GetFieldDecimals(3), 2);

    // Navigation: the record written before moving, past the end a blank buffer, two past it error 3.
    x.AppendBlank();
    x.UpdFieldStr(QStringLiteral("NAME"), QStringLiteral("Two"));
    // The text Two is still only in the buffer here. The move writes it to record 2, where
    // GotoNext finds it again.
    x.GotoBOF();
    EXPECT_EQ(x.GetFieldByName(QStringLiteral("NAME")), QStringLiteral("ABCDE"));
    EXPECT_TRUE(x.IsBof());
    x.GotoNext();
    EXPECT_EQ(x.GetFieldByName(QStringLiteral("NAME")), QStringLiteral("Two"));
    EXPECT_TRUE(x.IsLastRec());
    // Of two records, 3 is the one position past the end that is allowed: it counts as end of file
    // and shows blanks.
    x.GotoRecord(3);
    EXPECT_TRUE(x.IsEof());
    EXPECT_EQ(x.GetFieldByName(QStringLiteral("NAME")), QString());
    x.DebugErr = true;
    Hooks.Messages.clear();
    x.GotoRecord(4);
    // The refused move leaves the position where it was.
    EXPECT_EQ(x.RecNo, 3u);
    EXPECT_EQ(Hooks.Messages, QStringList{x.ErrorMessage(3, 4)});
    x.DebugErr = false;
    // The callback is asked before a move and can forbid it, so the GotoBOF below has no effect.
    x.OnChanging = [](bool &Allowed) { Allowed = false; };
    x.GotoBOF();
    EXPECT_EQ(x.RecNo, 3u);
    x.OnChanging = {};
    x.GotoBOF();
    // Marks record 1, to which the GotoBOF above has moved. Closing the table then writes the mark
    // to the file.
    x.SetDeleteStatus(true);
    EXPECT_TRUE(x.IsDelete());
    x.SetActive(false);

    // The deleted record is packed away; zap keeps the first records and cuts the file.
    x.SetActive(true);
    // A deleted record is only marked and still counts until the table is packed.
    EXPECT_EQ(x.RecordCount, 2u);
    // The copy is made before packing, while the marked record is still in the table. Its single
    // record, checked at the end, shows that the copy left the marked one out.
    EXPECT_EQ(x.DBFCopyFile(Dir + QStringLiteral("/copy.dbf"), 0, false), true);
    // The result matches the count before packing, 2, not the one record that is left.
    EXPECT_EQ(x.DBFPack(), 2);
    EXPECT_EQ(x.RecordCount, 1u);
    x.GotoBOF();
    EXPECT_EQ(x.GetFieldByName(QStringLiteral("NAME")), QStringLiteral("Two"));
    x.AppendBlank();
    x.AppendBlank();
    // Three records stand in the table by now, and the first is kept.
    EXPECT_TRUE(x.DBFZap(1));
    EXPECT_EQ(x.RecordCount, 1u);
    // The header takes 32 + 5 * 32 + 1 = 193 bytes and the one record 1 + 5 + 4 + 8 + 8 + 8 = 34,
    // so the file ends right after the record.
    EXPECT_EQ(QFileInfo(file).size(), 1 + 32 * 5 + 32 + x.RecordLength);
    x.SetActive(false);
    TXBase copy;
    copy.SetFileName(Dir + QStringLiteral("/copy.dbf"));
    copy.SetActive(true);
    EXPECT_EQ(copy.RecordCount, 1u);
    EXPECT_EQ(copy.GetFieldByName(QStringLiteral("NAME")), QStringLiteral("Two"));
}

// A memo field holds the number of the block where its text starts. UpdateMemoData takes a field
// number, GetMemoData a block number.
TEST_F(XBase, MemosAcrossBlocksAndErrors)
{
    const QString file = Create(QStringLiteral("memo.dbf"), {QStringLiteral("NOTE=M"), QStringLiteral("N=C2")});
    // A memo table: version $83 and an empty memo file whose next free block is 1.
    QFile f(file);
    // ReadWrite keeps the rest of the table, so the one byte written replaces the version at
    // offset 0.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.write("\x83", 1);
    f.close();
    QFile dbt(Dir + QStringLiteral("/memo.DBT"));
    ASSERT_TRUE(dbt.open(QIODevice::WriteOnly));
    // The first block of a memo file is its header and starts with the next free block, low byte
    // first, so a 1 in byte 0 is enough.
    QByteArray head(512, '\0');
    head[0] = 1;
    dbt.write(head);
    dbt.close();
    const QString longText = QString(1200, QLatin1Char('m')) + QStringLiteral(" end");
    {
        TXBase x;
        x.SetFileName(file);
        x.SetActive(true);
        x.AppendBlank();
        // The 1204 characters and the end mark need three blocks of 512, numbers 1 to 3, so the
        // next memo starts at 4.
        x.UpdateMemoData(1, longText);
        x.AppendBlank();
        x.UpdateMemoData(1, QStringLiteral("short"));
        // 511 characters: the end mark straddles two blocks.
        x.AppendBlank();
        x.UpdateMemoData(1, QString(511, QLatin1Char('s')));
        // Closing and opening again with another object makes sure that the checks below read from
        // disk.
        x.SetActive(false);
    }
    TXBase x;
    x.SetFileName(file);
    x.SetActive(true);
    EXPECT_EQ(x.GetFieldByNumber(1).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(x.GetMemoData(1), longText);
    x.GotoNext();
    // The field is padded text, hence the trimming. The short memo fills one block, so the third
    // memo starts at 5.
    EXPECT_EQ(x.GetFieldByNumber(1).trimmed(), QStringLiteral("4"));
    EXPECT_EQ(x.GetMemoData(4), QStringLiteral("short"));
    x.GotoNext();
    EXPECT_EQ(x.GetFieldByNumber(1).trimmed(), QStringLiteral("5"));
    EXPECT_EQ(x.GetMemoData(5), QString(511, QLatin1Char('s')));
    x.SetActive(false);

    // Errors from code 50 on are raised, those below are silent.
    EXPECT_EQ(TestSupport::MessageOf([&x] { x.AppendBlank(); }), x.ErrorMessage(50, 0));
    TXBase missing;
    missing.SetFileName(Dir + QStringLiteral("/none.dbf"));
    // Raised although DebugErr was not switched on, since 60 lies above the limit.
    EXPECT_EQ(TestSupport::MessageOf([&missing] { missing.SetActive(true); }),
              QStringLiteral("ERROR:60 *\rDBF FILE NOT EXISTING ; OPEN impossible \r on File ") + Dir +
                  QStringLiteral("/none.dbf"));
    // Closing a closed table is error 20, below the limit and therefore silent.
    EXPECT_NO_THROW(x.SetActive(false));
    // A code without a text of its own gets the general one, with the number passed along.
    EXPECT_EQ(x.ErrorMessage(77, 5), QStringLiteral("ERROR:77 *\rUNKNOWN ERROR ??  # 5\r on File ") + file);
    // A table beyond the record buffer is refused on opening.
    QFile big(file);
    ASSERT_TRUE(big.open(QIODevice::ReadWrite));
    // Offset 10 of the header holds the record length, low byte first: 0x12C1 is 4801.
    big.seek(10);
    const char length[2] = {char(0xC1), 0x12}; // 4801
    big.write(length, 2);
    big.close();
    EXPECT_EQ(TestSupport::MessageOf([&x] { x.SetActive(true); }), x.ErrorMessage(99, 2));
    // A refused opening must leave the table closed, not half open.
    EXPECT_FALSE(x.Active());
}

// Lets a foreign reader judge the file. The test is skipped where ogrinfo is not installed.
TEST_F(XBase, ATableItWroteIsReadByGdal)
{
    if (QStandardPaths::findExecutable(QStringLiteral("ogrinfo")).isEmpty())
        GTEST_SKIP() << "gdal-bin not installed";
    const QString file = Create(QStringLiteral("g.dbf"), {QStringLiteral("NAME=C10"), QStringLiteral("AREA=N10,2")});
    {
        TXBase x;
        x.SetFileName(file);
        x.SetActive(true);
        x.AppendBlank();
        x.UpdFieldStr(QStringLiteral("NAME"), QStringLiteral("Home"));
        x.UpdFieldNum2D(QStringLiteral("AREA"), 12.25);
        // Closed before ogrinfo starts, so that the last record is in the file.
        x.SetActive(false);
    }
    QProcess p;
    p.start(QStringLiteral("ogrinfo"), {QStringLiteral("-al"), QStringLiteral("-q"), file});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("NAME (String) = Home"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("AREA (Real) = 12.25"))) << out.toStdString();
}

// Checks both directions: a table written here is read by DbfTable, and one written by DbfTable is
// read here.
TEST_F(XBase, ATableEitherReaderWroteTheOtherReads)
{
    const QString mine = Create(QStringLiteral("mine.dbf"), {QStringLiteral("NAME=C10"), QStringLiteral("AREA=N10,2"),
                                                            QStringLiteral("WHEN=D"), QStringLiteral("OK=L")});
    {
        TXBase x;
        x.SetFileName(mine);
        x.SetActive(true);
        for (const char *name : {"Caf\xC3\xA9 side", "North"}) {
            x.AppendBlank();
            x.UpdFieldStr(QStringLiteral("NAME"), QString::fromUtf8(name));
            x.UpdFieldNum2D(QStringLiteral("AREA"), 12.25);
            x.UpdFieldDat(QStringLiteral("WHEN"), QStringLiteral("5/7/2009"));
            x.UpdFieldStr(QStringLiteral("OK"), QStringLiteral("T"));
        }
        // The mark goes on the current record, which is North, the last one appended.
        x.SetDeleteStatus(true);
        x.SetActive(false);
    }
    const DbfTable::TTable t = DbfTable::Read(mine);
    // The count includes the deleted record, while Rows holds just the one that is left.
    EXPECT_EQ(t.RecordCount, 2);
    EXPECT_EQ(t.DeletedCount, 1);
    ASSERT_EQ(t.Rows.size(), 1u);
    EXPECT_EQ(t.Rows[0], QVariantList({QString::fromUtf8("Caf\xC3\xA9 side"), 12.25, QDate(2009, 7, 5), true}));

    const QString theirs = Dir + QStringLiteral("/theirs.dbf");
    // The field Name is expected back as NAME, and the second row has no values at all, which must
    // read as an empty text and as 0.
    DbfTable::Write(theirs, {{QStringLiteral("Name"), 'C', 8, 0}, {QStringLiteral("QTY"), 'N', 6, 1}},
                    {{QString::fromUtf8("Ew\xC3\xA9s"), 3.5}, {QVariant(), QVariant()}});
    TXBase x;
    x.SetFileName(theirs);
    x.SetActive(true);
    EXPECT_EQ(x.RecordCount, 2u);
    QStringList s;
    x.DBFExtractStruct(&s, false);
    EXPECT_EQ(s.join(QLatin1Char(' ')), QStringLiteral("NAME=C8,0 QTY=N6,1"));
    EXPECT_EQ(x.GetFieldByName(QStringLiteral("NAME")), QString::fromUtf8("Ew\xC3\xA9s"));
    EXPECT_EQ(x.GetFieldNum(QStringLiteral("QTY")), 3.5);
    x.GotoNext();
    EXPECT_EQ(x.GetFieldByName(QStringLiteral("NAME")), QString());
    EXPECT_EQ(x.GetFieldNum(QStringLiteral("QTY")), 0);
}

// Changes the header of a valid table by hand and checks that opening accepts it and that each
// oddity is met only where it is used.
TEST_F(XBase, AForeignHeaderIsTakenAsItIs)
{
    // Lower-case names, a name filling all 11 bytes, a numeric field with more decimals than places, a field
    // reaching past the record buffer, and more records counted than the file holds.
    QStringList lines;
    // Makes F0 to F17, followed by FILL, NUM and LAST as fields 19, 20 and 21.
    for (int i = 0; i < 18; ++i)
        lines << QStringLiteral("F%1=C255").arg(i);
    lines << QStringLiteral("FILL=C255") << QStringLiteral("NUM=N2") << QStringLiteral("LAST=C2");
    const QString file = Create(QStringLiteral("foreign.dbf"), lines);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray h = f.readAll();
        qToLittleEndian<quint32>(3, h.data() + 4);
        // The fields add up to more than the record buffer, so the record length is set to the
        // buffer's size to let the table be opened.
        qToLittleEndian<quint16>(TXBase::BufferSize, h.data() + 10);
        std::memcpy(h.data() + 32, "f0", 2);
        // Field n has its entry at 32 * n, so this is LAST. Its name now fills all 11 bytes and
        // has no closing zero.
        std::memcpy(h.data() + 32 * 21, "ABCDEFGHIJK", 11);
        // Byte 17 of an entry holds the decimals: NUM gets 3 of them in a field of two places.
        h[32 * 20 + 17] = 3;
        // Reading left the position at the end, so without the seek the changed header would be
        // appended instead of replacing the old one.
        f.seek(0);
        f.write(h);
        // Adds one blank record, though the header counts three.
        f.write(QByteArray(TXBase::BufferSize, ' '));
    }
    TXBase x;
    x.SetFileName(file);
    x.SetActive(true);
    EXPECT_EQ(x.FieldCount, 21);
    EXPECT_EQ(x.GetFieldNumberFromName(QStringLiteral("F0")), 1);
    EXPECT_EQ(x.GetFieldName(1), QStringLiteral("F0"));
    EXPECT_EQ(x.GetFieldNumberFromName(QStringLiteral("ABCDEFGHIJK")), 21);
    // The search compares all 11 characters, but the name handed out is cut to ten.
    EXPECT_EQ(x.GetFieldName(21), QStringLiteral("ABCDEFGHIJ"));
    // The point has no place in the field: reported, not read before the field.
    x.DebugErr = true;
    // With three decimals in two places the point would belong at 2 - 3 = -1, before the start of
    // the field.
    x.PutFieldByNumber(20, QStringLiteral("12"));
    EXPECT_EQ(Hooks.Messages, QStringList{x.ErrorMessage(21, 20)});
    // The part of field 19 inside the buffer takes the text; the rest of the field is not there.
    x.PutFieldByNumber(19, QStringLiteral("tail"));
    // Field 19 starts at 1 + 18 * 255 = 4591 in the record, still inside the buffer. Field 21
    // starts at 1 + 19 * 255 + 2 = 4848, beyond it, and reads as empty.
    EXPECT_EQ(x.GetFieldByNumber(19), QStringLiteral("tail"));
    EXPECT_EQ(x.GetFieldByNumber(21), QString());
    x.DebugErr = false;
    // A changed record is written before a move. Clearing the flag drops the puts above, so that
    // the move fails at reading and not earlier.
    x.Modified = false;
    // The file holds one record of the three counted: the second fails as it is read.
    EXPECT_EQ(TestSupport::MessageOf([&x] { x.GotoRecord(2); }), x.ErrorMessage(53, 2));
}

} // namespace

namespace {

// Compares the message of each listed code. ErrorMessage only builds text, so the table is named
// but neither created nor opened.
TEST(XBaseErrors, EveryCodeHasItsText)
{
    TXBase x;
    x.SetFileName(QStringLiteral("t.dbf"));
    // The number 7 shows up in the texts that tell a field or record and is left out of the
    // others. Code 18 has no text of its own and stands for the general answer.
    const struct {
        int Code;
        const char *Text;
    } cases[] = {
        {0, "DBF FILE ALREADY OPEN ! "},
        {1, "File Open : SetFileName not allowed "},
        {2, "FillHeaderInfo  : SIZE   Read Field  # 7"},
        {3, "ReadARecord     : OUT OF RANGE   Rec # 7"},
        {4, "WriteARecord    : OUT OF RANGE   Rec # 7"},
        {5, "GotoRecord      : OUT OF RANGE   Rec # 7"},
        {6, "GetFieldName    : Bad FIELD number   # 7"},
        {7, "GetFieldType    : Bad FIELD number   # 7"},
        {8, "GetFieldSize    : Bad FIELD number   # 7"},
        {9, "GetFieldDecimal : Bad FIELD number   # 7"},
        {10, "Information for Debugging ! Field not found "},
        {11, "UpdateMEMOData  : Bad FIELD number   # 7"},
        {12, "GetFieldByNumber: Bad FIELD number   # 7"},
        {13, "GetFieldByName  : FIELD NOT Found "},
        {14, "UpdateFieldData : Bad FIELD number   # 7"},
        {15, "PutFieldByNumber: Bad FIELD number   # 7"},
        {16, "GetMEMOData     : READ FILE    field # 7"},
        {17, "PutFieldByName  : FIELD NOT Found "},
        {20, "DBF FILE CLOSED : New Close Impossible ! "},
        {21, "DECIMAL POINT OUT OF GOOD POSITION  field # 7"},
        {50, "DBase3 FILE NOT OPEN "},
        {51, "FillHeaderInfo  : HEADER Read Fail   # 7"},
        {52, "FillHeaderInfo  : BUFF   Read Field  # 7"},
        {53, "ReadARecord     : READBUFFER  Record # 7"},
        {54, "WriteARecord    : WRITE ERROR Record # 7"},
        {55, "AppendBlank     : WRITE ERROR Record # 7"},
        {60, "DBF FILE NOT EXISTING ; OPEN impossible "},
        {99, "COMPILING PROBLEM : SIZE OF Structures  "},
        {18, "UNKNOWN ERROR ??  # 7"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(x.ErrorMessage(c.Code, 7), QStringLiteral("ERROR:%1 *\r%2\r on File t.dbf").arg(c.Code).arg(QLatin1String(c.Text)))
            << c.Code;
    // Closed: a second close is silent below 50, a record operation raises.
    EXPECT_NO_THROW(x.SetActive(false));
    // Moving needs an open table. On a closed one this is error 50, from where on errors are
    // raised.
    EXPECT_THROW(x.GotoBOF(), EXBaseException);
}

} // namespace
