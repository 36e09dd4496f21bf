// The file-format core under the two rule sets its callers read with: one damaged or unusual header read by the
// whole-table reader's checks and by the in-place component's rules, character fields and memos decoded each way,
// and headers written each way read back.

#include "platform/dbf/DbfFormat.h"
#include "platform/dbf/DbfTable.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <functional>

namespace {

using DbfFormat::TFault;

// NAME C8, QTY N5.1 and two records, as the whole-table writer makes them.
QByteArray GoodTable()
{
    // The file is closed before the directory is removed, because f is declared after dir and so
    // destroyed first. A file that can't be opened gives an empty array, which the size check in
    // the header test stops on.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("t.dbf"));
    DbfTable::Write(name, {{QStringLiteral("NAME"), 'C', 8, 0}, {QStringLiteral("QTY"), 'N', 5, 1}},
                    {{QStringLiteral("Ewes"), 1.5}, {QStringLiteral("Rams"), 2.0}});
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Reads the bytes once, under the rule set that Checked picks. The size passed along is that of
// Bytes itself, so a case that cuts the array short also moves the file's end.
DbfFormat::THeader ReadBoth(const QByteArray &Bytes, bool Checked)
{
    return DbfFormat::ReadHeader(Bytes, Bytes.size(),
                                 Checked ? DbfFormat::TRules::Checked() : DbfFormat::TRules::InPlace(128, 4800));
}

} // namespace

TEST(DbfFormat, OneHeaderReadByTheCheckedAndTheInPlaceRules)
{
    const QByteArray good = GoodTable();
    // The header takes 32 bytes, two descriptors 64 and their end mark 1; two records of 1 + 8 + 5
    // = 14 and the file's end mark bring it to 126. The cases below patch fixed positions, so they
    // depend on this layout.
    ASSERT_EQ(good.size(), 32 + 64 + 1 + 2 * 14 + 1);
    // Each case patches its own copy of the good table and names the fault that either rule set
    // reports. CheckedField counts fields from 1; 0 means that no single field is at fault.
    struct TCase {
        const char *What;
        std::function<void(QByteArray &)> Change;
        TFault Checked;
        int CheckedField;
        TFault InPlace;
        // Checked on the in-place header when it opens.
        std::function<void(const DbfFormat::THeader &)> Opened;
    };
    const TCase cases[] = {
        {"as written", [](QByteArray &) {}, TFault::None, 0, TFault::None,
         [](const DbfFormat::THeader &h) {
             ASSERT_EQ(h.Fields.size(), 2u);
             // The delete flag takes byte 0 of a record and NAME the next 8, so QTY starts at 1 +
             // 8 = 9.
             EXPECT_EQ(h.Fields[1].Offset, 9);
             EXPECT_EQ(h.RecordLength, 14);
         }},
        {"an unknown first byte", [](QByteArray &b) { b[0] = 0x00; }, TFault::NotATable, 0, TFault::None,
         [](const DbfFormat::THeader &h) { EXPECT_EQ(h.Fields.size(), 2u); }},
        {"more records than the file holds", [](QByteArray &b) { b[4] = 9; }, TFault::FewerRecords, 0, TFault::None,
         [](const DbfFormat::THeader &h) { EXPECT_EQ(h.RecordCount, 9u); }},
        {"a record length not the fields' sum", [](QByteArray &b) { b[10] = 20; }, TFault::RecordLength, 0,
         TFault::None, [](const DbfFormat::THeader &h) {
             // The in-place rules keep the stated 20, yet still add up the field places from the
             // lengths.
             EXPECT_EQ(h.RecordLength, 20);
             EXPECT_EQ(h.Fields[1].Offset, 9);
         }},
        {"a field without length", [](QByteArray &b) { b[32 + 16] = 0; }, TFault::FieldNotDescribed, 1, TFault::None,
         [](const DbfFormat::THeader &h) { EXPECT_EQ(h.Fields[1].Offset, 1); }},
        {"a FoxPro field out of its place", [](QByteArray &b) {
             // With this first byte the checked rules look at the place stored at byte 12 of a
             // descriptor, and 5 is not where QTY lies. The in-place rules pass over the stored 5
             // and work out 9.
             b[0] = char(0x30);
             b[64 + 12] = 5;
         }, TFault::FieldOutsideRecord, 2, TFault::None, [](const DbfFormat::THeader &h) { EXPECT_EQ(h.Fields[1].Offset, 9); }},
        {"descriptors cut off by the file's end", [](QByteArray &b) { b.truncate(40); }, TFault::HeaderLength, 0,
         TFault::None, [](const DbfFormat::THeader &h) {
             // Cut at 40, the file holds 8 of the first descriptor's 32 bytes and none of the
             // second's. The in-place reader still lists both fields and notes their numbers,
             // counted from 1.
             EXPECT_EQ(h.ShortDescriptors, (std::vector<int>{1, 2}));
             EXPECT_EQ(h.Fields.size(), 2u);
         }},
        {"a header length for more fields than the buffer", [](QByteArray &b) { b[9] = char(0x7F); },
         TFault::HeaderLength, 0, TFault::TooLarge, nullptr},
        {"lower-case name and type", [](QByteArray &b) {
             b[33] = 'a';
             b[32 + 11] = 'c';
         }, TFault::None, 0, TFault::None, [](const DbfFormat::THeader &h) {
             EXPECT_EQ(h.Fields[0].NameBytes, QByteArray("NAME"));
             EXPECT_EQ(h.Fields[0].Type, 'c');
         }},
        {"a long character field", [](QByteArray &b) {
             // The byte for decimals serves as the high byte of a character field's length under
             // the checked rules: 8 + 256 = 264. The in-place rules read 8.
             b[32 + 17] = 1; // 256 more
             // Records of 270 bytes would pass the file's end, so the count is set to zero to keep
             // FewerRecords from being reported.
             b[4] = 0;
             // The record length has to grow by the same 256, or the checked rules would report
             // RecordLength.
             qToLittleEndian<quint16>(14 + 256, b.data() + 10);
         }, TFault::None, 0, TFault::None, [](const DbfFormat::THeader &h) { EXPECT_EQ(h.Fields[0].Length, 8); }},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        QByteArray b = good;
        c.Change(b);
        const DbfFormat::THeader checked = ReadBoth(b, true);
        EXPECT_EQ(checked.Fault, c.Checked);
        EXPECT_EQ(checked.FaultField, c.CheckedField);
        // Where both open, the checked rules keep the name's case and take the type in capitals and the long
        // character field's high byte; the in-place rules the reverse.
        if (c.Checked == TFault::None) {
            EXPECT_TRUE(checked.ShortDescriptors.empty());
            EXPECT_EQ(checked.Fields[0].Name, QLatin1String(b.mid(32, 4)));
            EXPECT_EQ(checked.Fields[0].Type, 'C');
            EXPECT_EQ(checked.Fields[0].Length, 8 + 256 * b[32 + 17]);
        }
        const DbfFormat::THeader inPlace = ReadBoth(b, false);
        EXPECT_EQ(inPlace.Fault, c.InPlace);
        // A header that failed may have no fields to index, and the TooLarge case has no function
        // to call.
        if (c.InPlace == TFault::None && c.Opened)
            c.Opened(inPlace);
    }
}

TEST(DbfFormat, CharacterFieldsAndMemosDecodedEachWay)
{
    const DbfFormat::TRules checked = DbfFormat::TRules::Checked(), inPlace = DbfFormat::TRules::InPlace(128, 4800);
    // 0xE9 is "é" in Windows-1252, "Ú" in code page 850; the in-place rules keep the zero bytes.
    DbfFormat::TTextCodec dos(850), windows;
    // The length is given because the bytes contain zeros: four characters, two zeros and two
    // spaces. Both rule sets drop the trailing spaces.
    const QByteArrayView field("Caf\xE9\0\0  ", 8);
    EXPECT_EQ(DbfFormat::Text(field, dos, checked), QStringLiteral("Caf\u00da"));
    EXPECT_EQ(DbfFormat::Text(field, windows, inPlace), QStringLiteral("Caf\u00e9") + QChar(0) + QChar(0));
    struct TCase {
        const char *What;
        QByteArray Bytes;
        QString Checked, InPlace;
    };
    // The checked rules end the text at the first 0x1A and keep 0x8D as it is; the in-place rules
    // end it at a doubled 0x1A and turn 0x8D into a carriage return. The dBase IV block starts
    // with 8 bytes of its own, and its length of 0x0B = 11 includes them, which leaves 3 for
    // "xyz". The in-place rules decode those 8 bytes as text too.
    const TCase cases[] = {
        {"dBase III text", QByteArray("ab\x8D\ncd\x1A" "ef\x1A\x1A" "gh"), QStringLiteral("ab\u008D\ncd"),
         QStringLiteral("ab\r\ncd\u001Aef")},
        {"no end mark", QByteArray("plain"), QStringLiteral("plain"), QStringLiteral("plain")},
        {"a dBase IV block", QByteArray("\xFF\xFF\x08\x00\x0B\x00\x00\x00xyz\x1A\x1A", 13), QStringLiteral("xyz"),
         QStringLiteral("\u00ff\u00ff\b") + QChar(0) + QStringLiteral("\v") + QString(3, QChar(0)) + QStringLiteral("xyz")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(DbfFormat::MemoText(c.Bytes, checked), c.Checked);
        EXPECT_EQ(DbfFormat::MemoText(c.Bytes, inPlace), c.InPlace);
    }
    QByteArray memoHeader(512, '\0');
    memoHeader[20] = 64;
    // The stored 64 counts when the checked rules meet 0x8B. With 0x83, or under the in-place
    // rules, a block stays at 512 whatever the header holds.
    EXPECT_EQ(DbfFormat::MemoBlockSize(memoHeader, 0x8B, checked), 64);
    EXPECT_EQ(DbfFormat::MemoBlockSize(memoHeader, 0x83, checked), 512);
    EXPECT_EQ(DbfFormat::MemoBlockSize(memoHeader, 0x8B, inPlace), 512);
}

TEST(DbfFormat, HeadersWrittenEitherWayReadBack)
{
    std::vector<DbfFormat::TField> fields(3);
    fields[0].Name = QStringLiteral("paddock");
    fields[0].Length = 20;
    fields[1].Name = QStringLiteral("AREA");
    fields[1].Type = 'N';
    fields[1].Length = 10;
    fields[1].Decimals = 2;
    fields[2].Name = QStringLiteral("AVERYLONGNAME");
    fields[2].Type = 'D';
    fields[2].Length = 8;
    DbfFormat::TWriteRules inPlace;
    inPlace.YearSince1900 = false;
    inPlace.StoreOffsets = true;
    inPlace.FillReserved = true;
    for (const DbfFormat::TWriteRules &rules : {DbfFormat::TWriteRules(), inPlace}) {
        SCOPED_TRACE(rules.StoreOffsets);
        const QByteArray h = DbfFormat::HeaderBytes(0x03, QDate(2026, 12, 31), 0, fields, rules);
        ASSERT_EQ(h.size(), 32 + 3 * 32 + 1);
        // The year 2026 is stored as 2026 - 1900 = 126 or as its last two digits, 26.
        EXPECT_EQ(int(h[1]), rules.YearSince1900 ? 126 : 26);
        // This is AREA's stored place: the 20 bytes of the field before it, without the delete
        // flag that Offset counts in.
        EXPECT_EQ(qFromLittleEndian<qint32>(h.constData() + 64 + 12), rules.StoreOffsets ? 20 : 0);
        EXPECT_EQ(uchar(h[32 + 30]), rules.FillReserved ? 0xFF : 0);
        EXPECT_EQ(h.back(), 0x0D);
        // The header states zero records, so the checked rules accept it with no record bytes
        // behind it.
        const DbfFormat::THeader back = ReadBoth(h, true);
        ASSERT_EQ(back.Fault, TFault::None);
        ASSERT_EQ(back.Fields.size(), 3u);
        EXPECT_EQ(back.Fields[0].Name, QStringLiteral("PADDOCK"));
        // Names are cut to 10 characters on writing, so the 13 of this one don't come back whole.
        EXPECT_EQ(back.Fields[2].Name, QStringLiteral("AVERYLONGN"));
        EXPECT_EQ(back.Fields[1].Decimals, 2);
        // The delete flag counts in the record: 1 + 20 + 10 + 8 = 39.
        EXPECT_EQ(back.RecordLength, 39);
    }
    // Text fitted to a field: left-aligned keeps the start, right-aligned the end.
    EXPECT_EQ(DbfFormat::FitText(QStringLiteral("Caf\u00e9"), 6), QByteArray("Caf\xE9  "));
    EXPECT_EQ(DbfFormat::FitText(QStringLiteral("12.5"), 6, true), QByteArray("  12.5"));
    EXPECT_EQ(DbfFormat::FitText(QStringLiteral("abcdef"), 4), QByteArray("abcd"));
    EXPECT_EQ(DbfFormat::FitText(QStringLiteral("123456"), 4, true), QByteArray("3456"));
}
