/*
 * Compares the exception, conversion, string, file name and file routines with fixed expected
 * results. Where a routine has many edge cases, a table of inputs runs through one loop, and a
 * failing row prints its input so that it can be found. The tests share no state with one another.
 * Only the file operations touch the disk, and there each step builds on the one before, from
 * making the folders to removing them.
 */
#include "platform/rtl/SysUtils.h"
#include "tests/platform/rtl/RtlTestPrint.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace SysUtils;

TEST(Exceptions, MessagesAndHierarchy)
{
    try {
        // Thrown as the derived type and caught as the base, so the catch itself proves the
        // hierarchy.
        throw EConvertError(QStringLiteral("Wert ungültig"));
    } catch (const Exception &e) {
        EXPECT_EQ(e.Message(), "Wert ungültig");
        EXPECT_STREQ(e.what(), "Wert ungültig");
    }
    Exception e(QStringLiteral("a"));
    // what() must follow the new message, not keep the text it was constructed with.
    e.SetMessage(QStringLiteral("b"));
    EXPECT_STREQ(e.what(), "b");
    EXPECT_THROW(Abort(), EAbort);
}

TEST(StrToInt, DecimalAndHexadecimal)
{
    // Hexadecimal may fill all 32 bits, so $FFFFFFFF reads as -1, while decimal 2147483648 is one
    // past the largest int and fails. Blanks around a number are accepted, blanks inside it are
    // not.
    struct Case {
        const char *text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42},
        {" -7 ", true, -7},
        {"+3", true, 3},
        {"$FF", true, 255},
        {"0x10", true, 16},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"1.0", false, 0},
        {"", false, 0},
        {"$", false, 0},
        {"12a", false, 0},
        {"1 2", false, 0},
    };
    for (const Case &c : cases) {
        // -99 is no row's value, so it shows that a failed conversion leaves the caller's variable
        // untouched.
        int v = -99;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        EXPECT_EQ(v, c.ok ? c.value : -99) << c.text;
    }
    EXPECT_EQ(StrToInt64("9000000000"), 9000000000LL);
    EXPECT_EQ(StrToIntDef("x", 5), 5);
    try {
        StrToInt("abc");
        FAIL() << "no error";
    } catch (const EConvertError &e) {
        EXPECT_EQ(e.Message(), "'abc' is not a valid integer value");
    }
    // The second argument is a minimum width: 255 is FF and is padded to 00FF.
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(-1, 8), "FFFFFFFF");
    // Without the second argument the result is a number as text, with it a word.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false, true), "False");
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_FALSE(StrToBoolDef("maybe", false));
}

TEST(StringRoutines, TrimCaseQuotes)
{
    EXPECT_EQ(Trim(QString("\t \x01 a b \r\n")), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    // The plain routines change ASCII letters only; the Ansi ones also know ä and ö.
    EXPECT_EQ(UpperCase("abc äö"), "ABC äö");
    EXPECT_EQ(AnsiUpperCase("abc äö"), "ABC ÄÖ");
    EXPECT_EQ(LowerCase("ÄBC"), "Äbc");
    EXPECT_TRUE(SameText("Paddock", "PADDOCK"));
    EXPECT_FALSE(SameText("ä", "Ä"));
    EXPECT_TRUE(AnsiSameText("ä", "Ä"));
    EXPECT_LT(CompareText("apple", "Banana"), 0);
    // Case only breaks ties here: a comes before A, yet A still comes before b. An order by
    // character code would put A before a.
    EXPECT_LT(AnsiCompareStr("a", "A"), 0);
    EXPECT_LT(AnsiCompareStr("A", "b"), 0);

    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(AnsiQuotedStr("say \"hi\"", '"'), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(AnsiDequotedStr("'it''s'", '\''), "it's");
    // Reading stops at the closing quote and drops the tail. Text with no opening or no closing
    // quote comes back unchanged.
    EXPECT_EQ(AnsiDequotedStr("'it''s' tail", '\''), "it's");
    EXPECT_EQ(AnsiDequotedStr("'open", '\''), "'open");
    EXPECT_EQ(AnsiDequotedStr("plain", '\''), "plain");

    // With no flags only the first match is replaced.
    EXPECT_EQ(StringReplace("a.b.c", ".", "-", 0), "a-b.c");
    EXPECT_EQ(StringReplace("aXbxc", "x", "-", rfReplaceAll | rfIgnoreCase), "a-b-c");
    // Positions count from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(Pos("c", "abcabc"), 3);
    EXPECT_EQ(Pos("z", "abc"), 0);
    EXPECT_EQ(Copy("abcdef", 2, 3), "bcd");
    // A count past the end is cut to what is there, and a start past the end gives an empty
    // string.
    EXPECT_EQ(Copy("abc", 3, 10), "c");
    EXPECT_EQ(Copy("abc", 4, 1), "");
}

TEST(FileNames, PartsOfAPath)
{
    // The path keeps its trailing slash and the dir drops it, except at the root. The dot in
    // farm.v2 belongs to a folder, so readme has no extension.
    struct Case {
        const char *name, *path, *dir, *file, *ext, *changed;
    } cases[] = {
        {"/data/farm/paddocks.dbf", "/data/farm/", "/data/farm", "paddocks.dbf", ".dbf", "/data/farm/paddocks.txt"},
        {"/data/farm.v2/readme", "/data/farm.v2/", "/data/farm.v2", "readme", "", "/data/farm.v2/readme.txt"},
        {"notes.tar.gz", "", "", "notes.tar.gz", ".gz", "notes.tar.txt"},
        {"/root.ini", "/", "/", "root.ini", ".ini", "/root.txt"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ExtractFilePath(c.name), c.path) << c.name;
        EXPECT_EQ(ExtractFileDir(c.name), c.dir) << c.name;
        EXPECT_EQ(ExtractFileName(c.name), c.file) << c.name;
        EXPECT_EQ(ExtractFileExt(c.name), c.ext) << c.name;
        EXPECT_EQ(ChangeFileExt(c.name, ".txt"), c.changed) << c.name;
    }
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
    // The root keeps its slash, as nothing would be left without it.
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(FileNames, FileOperations)
{
    const QString root = TestSupport::SandboxDir() + "/sysutils-files";
    const QString deep = root + "/a/b/c";
    ASSERT_TRUE(ForceDirectories(deep));
    EXPECT_TRUE(DirectoryExists(deep));
    EXPECT_FALSE(FileExists(deep));

    const QString file = deep + "/x.txt";
    {
        // The block closes the file, so its five bytes are on disk before the size is read.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("hello");
    }
    EXPECT_TRUE(FileExists(file));
    EXPECT_EQ(FileSize(file), 5);
    EXPECT_GT(FileDateTime(file), EncodeDate(2000, 1, 1));
    EXPECT_TRUE(RenameFile(file, deep + "/y.txt"));
    EXPECT_FALSE(FileExists(file));
    EXPECT_TRUE(DeleteFile(deep + "/y.txt"));
    EXPECT_FALSE(DeleteFile(deep + "/y.txt"));
    EXPECT_EQ(FileDateTime(deep + "/y.txt"), -1);
    // The folder is empty again by now; its parents a and b are left to the recursive removal
    // below.
    EXPECT_TRUE(RemoveDir(deep));
    EXPECT_FALSE(DirectoryExists(deep));
    QDir(root).removeRecursively();
}

// Cuts count whole characters: a character outside the basic plane counts once and is never halved.
TEST(SysUtilsText, LeftCharsCutsWholeCharacters)
{
    const QString clef = QString::fromUtf8("\xF0\x9D\x84\x9E"); // U+1D11E, two UTF-16 units
    // 19 letters and a clef are 20 characters but 21 UTF-16 units, so a cut by units would split
    // the clef.
    const struct {
        QString Text;
        int Count;
        QString Expected;
    } cases[] = {
        {QString(19, u'a') + clef, 20, QString(19, u'a') + clef},
        {QString(19, u'a') + clef + QStringLiteral("b"), 20, QString(19, u'a') + clef},
        {QString(20, u'a') + clef, 20, QString(20, u'a')},
        {clef + clef + clef, 2, clef + clef},
        {QStringLiteral("Éclat Süd"), 5, QStringLiteral("Éclat")},
        {QStringLiteral("abc"), 0, QString()},
        {QStringLiteral("abc"), -1, QString()},
        {QStringLiteral("abc"), 10, QStringLiteral("abc")},
        {QString(), 3, QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SysUtils::LeftChars(c.Text, c.Count), c.Expected) << c.Text.toStdString() << " " << c.Count;
}
