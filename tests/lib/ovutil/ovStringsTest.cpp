/*
 * Checks the string helpers of ovStrings and the user name lookup of ovSysUtils against fixed
 * inputs and expected results. Many tests fill a table of a local Case struct and run each row
 * under SCOPED_TRACE, so a failure names its row while the EXPECT macros let the remaining rows
 * run. Two tests touch state that outlives them: the date test rewrites the process-wide format
 * settings and pins them again at its end, and the user name test swaps the USER variable and puts
 * it back.
 */
#include "lib/ovutil/ovStrings.h"
#include "lib/ovutil/ovSysUtils.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace ovStrings;

namespace {

TEST(ovStringsTest, HexAndBinaryTexts)
{
    struct Case {
        int value;
        const char *hex;
        const char *binary;
    };
    // Negative values print as their 32-bit two's complement pattern, so -1 gives eight F digits
    // and INT_MIN an 8 with seven zeros. Leading zeros are not written: 0x1A2B has 13 binary
    // digits, not 16.
    for (const Case &c : std::vector<Case>{{0, "0", "0"},
                                           {5, "5", "101"},
                                           {255, "FF", "11111111"},
                                           {0x1A2B, "1A2B", "1101000101011"},
                                           {-1, "FFFFFFFF", "11111111111111111111111111111111"},
                                           {INT_MIN, "80000000", "10000000000000000000000000000000"}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(IntToHexStr(c.value), QString::fromLatin1(c.hex));
        EXPECT_EQ(IntToBinaryStr(c.value), QString::fromLatin1(c.binary));
        // The way back must take the full unsigned 32-bit range and wrap it into int: FFFFFFFF is
        // above INT_MAX, yet has to return -1 rather than raise an error.
        EXPECT_EQ(HexStrToInt(QString::fromLatin1(c.hex)), c.value);
    }
    EXPECT_EQ(HexStrToInt(QStringLiteral("ff")), 255);
    // Text that is not wholly hexadecimal raises an error instead of yielding 0 or the part read
    // so far; this includes empty text, an inner blank and a prefix with no digits.
    for (const char *bad : {"", "G1", "12 34", "0x"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(HexStrToInt(QString::fromLatin1(bad)), EConvertError);
    }
}

TEST(ovStringsTest, CharacterClassesAreAsciiAndCaseFlipsBitFive)
{
    EXPECT_TRUE(isDigit(QLatin1Char('0')) && isDigit(QLatin1Char('9')));
    EXPECT_FALSE(isDigit(QLatin1Char('a')) || isDigit(QChar(0x0663))); // Arabic-Indic three
    // 0xC4 and 0xE4 are the upper and lower case A with diaeresis. QChar's own isUpper and isLower
    // accept them, so those cannot stand in for these helpers.
    EXPECT_TRUE(isUpper(QLatin1Char('Z')) && !isUpper(QLatin1Char('z')) && !isUpper(QChar(0xC4)));
    EXPECT_TRUE(isLower(QLatin1Char('a')) && !isLower(QLatin1Char('A')) && !isLower(QChar(0xE4)));
    EXPECT_EQ(toUpper(QLatin1Char('q')), QLatin1Char('Q'));
    EXPECT_EQ(toLower(QLatin1Char('Q')), QLatin1Char('q'));
    // '1' is 0x31, and without bit 0x20 it becomes 0x11. In the next check '@' is 0x40, and with
    // that bit it becomes 0x60, the backquote. Callers that need other characters kept must test
    // for a letter first.
    EXPECT_EQ(toUpper(QLatin1Char('1')), QChar(0x11)); // no check that it is a letter
    EXPECT_EQ(toLower(QLatin1Char('@')), QLatin1Char('`'));
}

TEST(ovStringsTest, PadStr)
{
    struct Case {
        const char *text;
        int length;
        char fill;
        int mode;
        const char *expected;
    };
    // The length is the wanted total, and text already that long is never cut. Mode 0 fills on the
    // left, 1 on the right, 2 on both sides with the odd character on the right: "ab" to 5 needs
    // three, one before and two after. A tab as fill or a mode outside 0 to 2 returns the text
    // unchanged.
    const std::vector<Case> cases = {
        {"7", 3, '0', 0, "007"},   {"7", 3, '0', 1, "700"},     {"ab", 5, '*', 2, "*ab**"}, {"ab", 6, '*', 2, "**ab**"},
        {"abc", 3, '*', 0, "abc"}, {"abcd", 2, '*', 0, "abcd"}, {"ab", 0, '*', 0, "ab"},    {"ab", -3, '*', 1, "ab"},
        {"ab", 5, '\t', 0, "ab"},  {"ab", 5, '*', 3, "ab"},     {"ab", 5, '*', -1, "ab"},   {"", 2, ' ', 0, "  "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(PadStr(QString::fromLatin1(c.text), c.length, QLatin1Char(c.fill), c.mode),
                  QString::fromLatin1(c.expected));
    }
}

TEST(ovStringsTest, SmallTextHelpers)
{
    EXPECT_EQ(StripChars(QStringLiteral("a-b_c-d"), QStringLiteral("-_")), QStringLiteral("abcd"));
    // The colon stays, but the dot goes along with the slashes and wildcards, so "b.c" comes out
    // as "bc".
    EXPECT_EQ(ValidateFileName(QStringLiteral("C:\\a/b.c*d?e|f<g>h\"i")), QStringLiteral("C:abcdefghi"));
    EXPECT_EQ(ReverseString(QStringLiteral("abc")), QStringLiteral("cba"));
    EXPECT_EQ(FillString(3, QLatin1Char('x')), QStringLiteral("xxx"));
    EXPECT_EQ(FillString(-2, QLatin1Char('x')), QString());

    struct Case {
        int count;
        const char *left, *right, *mid;
    };
    const QString text = QStringLiteral("abcde");
    // The count is a length for Left and Right, but a 1-based start for Mid, so 3 gives "abc",
    // "cde" and again "cde". Lengths are clamped to the text; a start below 1 acts as 1, and one
    // past the end gives empty text.
    for (const Case &c : std::vector<Case>{{-1, "", "", "abcde"},
                                           {0, "", "", "abcde"},
                                           {1, "a", "e", "abcde"},
                                           {3, "abc", "cde", "cde"},
                                           {5, "abcde", "abcde", "e"},
                                           {6, "abcde", "abcde", ""},
                                           {40, "abcde", "abcde", ""}}) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Left(text, c.count), QString::fromLatin1(c.left));
        EXPECT_EQ(Right(text, c.count), QString::fromLatin1(c.right));
        EXPECT_EQ(Mid(text, c.count), QString::fromLatin1(c.mid));
    }
}

TEST(ovStringsTest, WholeWordSearch)
{
    struct Case {
        const char *word, *text;
        int start;
        bool caseSensitive;
        int expected;
    };
    // Start and result are 1-based, and -1 means not found. In the first row the ID inside
    // ClientID (position 14) is passed over for the one at 18. The underscore belongs to a word
    // here, so ID_X does not match either.
    const std::vector<Case> cases = {
        {"ID", "SELECT ClientID, ID FROM T", 1, true, 18},
        {"id", "SELECT ClientID, ID FROM T", 1, false, 18},
        {"id", "SELECT ClientID, ID FROM T", 1, true, -1},
        {"ID", "ID_X, ID", 1, true, 7},
        {"ID", "ID", 1, true, 1},
        {"ID", "ID ID", 2, true, 4},
        {"ID", "IDID", 1, true, -1},
        {"", "text", 1, true, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(GetWordMatchPos(QString::fromLatin1(c.word), QString::fromLatin1(c.text), c.start, c.caseSensitive),
                  c.expected);
    }
}

TEST(ovStringsTest, SearchAndReplace)
{
    struct Case {
        const char *text, *find, *replace;
        bool wholeWord;
        const char *expected;
    };
    // Replacement runs from left to right and does not look again at what it inserted: "a.a"
    // becomes "aa.aa" without looping, and "aaa" uses up its first two letters to give "ba". An
    // empty search text changes nothing.
    const std::vector<Case> cases = {
        {"cats and cat", "cat", "dog", true, "cats and dog"},
        {"cats and cat", "cat", "dog", false, "dogs and dog"},
        {"a_cat_b cat1 (cat)", "cat", "dog", true, "a_dog_b cat1 (dog)"}, // "_" is no word character here
        {"a.a", "a", "aa", false, "aa.aa"},
        {"Cat cat", "cat", "x", false, "Cat x"},
        {"abc", "", "x", false, "abc"},
        {"aaa", "aa", "b", false, "ba"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SearchAndReplace(QString::fromLatin1(c.text), QString::fromLatin1(c.find),
                                   QString::fromLatin1(c.replace), c.wholeWord),
                  QString::fromLatin1(c.expected));
    }
}

TEST(ovStringsTest, WordReplace)
{
    struct Case {
        const char *text, *word, *replace;
        bool caseSensitive;
        const char *expected;
    };
    // The replacement T.ID contains the searched word, so the search must go on behind the
    // inserted text or it would keep finding its own output. Unlike in SearchAndReplace, the
    // underscore is part of a word, which leaves My_ID alone.
    const std::vector<Case> cases = {
        {"ID = ClientID AND id = 1", "ID", "T.ID", false, "T.ID = ClientID AND T.ID = 1"},
        {"ID = ClientID AND id = 1", "ID", "T.ID", true, "T.ID = ClientID AND id = 1"},
        {"My_ID ID", "ID", "X", true, "My_ID X"},
        {"nothing here", "ID", "X", true, "nothing here"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordReplace(QString::fromLatin1(c.text), QString::fromLatin1(c.word), QString::fromLatin1(c.replace),
                              c.caseSensitive),
                  QString::fromLatin1(c.expected));
    }
}

TEST(ovStringsTest, WordAt)
{
    struct Case {
        const char *text;
        int pos;
        bool brackets;
        const char *expected;
    };
    // Positions are 1-based: 24 is the C of Crop_ID and 26 its o, and both give the whole word.
    // One past the end, as 4 in "abc", still finds the word before it. With brackets set, they are
    // returned as part of the word.
    const std::vector<Case> cases = {
        {"SELECT [Paddock Name], Crop_ID FROM", 26, false, "Crop_ID"},
        {"SELECT [Paddock Name], Crop_ID FROM", 24, true, "Crop_ID"},
        {"WHERE [Area] > 5", 9, true, "[Area]"},
        {"WHERE [Area] > 5", 9, false, "Area"},
        {"a+b", 2, false, "a"}, // only the characters before pos
        {"a+b", 0, false, ""},
        {"abc", 4, false, "abc"},
        {"abc", 1, false, "abc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WordAt(QString::fromLatin1(c.text), c.pos, c.brackets), QString::fromLatin1(c.expected));
    }
}

TEST(ovStringsTest, ParseStringAttributes)
{
    struct Case {
        const char *text;
        QStringList lines;
    };
    // Pairs come out as name=value without the quotes and with outer blanks of the value trimmed.
    // An equals sign inside the quotes is kept, so a reader must split each line at the first one.
    const std::vector<Case> cases = {
        {"", {}},
        {R"(name="x" id="7")", {QStringLiteral("name=x"), QStringLiteral("id=7")}},
        {R"(a=" spaced out " b="")", {QStringLiteral("a=spaced out"), QStringLiteral("b=")}},
        {R"(a="x=y" junk b="2)", {QStringLiteral("a=x=y")}}, // unterminated value is dropped
        {R"(="lonely")", {}},
    };
    // The leftover entry shows that the list is emptied first: the first row parses empty text and
    // expects no lines.
    TStringList list{QStringLiteral("stale")};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Rows that begin with an equals sign have no attribute name and must throw; their lines
        // column is not compared.
        if (QByteArray(c.text).startsWith('=')) {
            EXPECT_THROW(ParseStringAttributes(QString::fromLatin1(c.text), list), Exception);
            continue;
        }
        ParseStringAttributes(QString::fromLatin1(c.text), list);
        EXPECT_EQ(list.ToStringList(), c.lines);
    }
    // A blank before = leaves it without a name.
    EXPECT_EQ(TestSupport::MessageOf([&] { ParseStringAttributes(QStringLiteral(R"(name ="x")"), list); }),
              QStringLiteral("No attribute name"));
}

TEST(ovStringsTest, MakeValidDateNormalisesTheProcessDateFormat)
{
    struct Case {
        const char *format, *expected;
    };
    // Letters become upper case, separators become slashes, any year becomes YYYY, and a month of
    // three or four letters shrinks to one M. One- and two-letter days and months keep their
    // width.
    const std::vector<Case> cases = {
        {"d-MMM-yy", "D/M/YYYY"},     {"d/MM/yyyy", "D/MM/YYYY"}, {"MM-dd-yy", "MM/DD/YYYY"},
        {"yyyy-MM-dd", "YYYY/MM/DD"}, {"dd.MMMM.y", "DD.M.YYYY"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        // This is a reference to the shared settings, so the checks below see what MakeValidDate
        // changes without fetching them again.
        TFormatSettings &fs = SysUtils::FormatSettings();
        fs.ShortDateFormat = QString::fromLatin1(c.format);
        fs.DateSeparator = QLatin1Char('-');
        fs.CurrencyString = QStringLiteral(" $ ");
        MakeValidDate();
        EXPECT_EQ(fs.ShortDateFormat, QString::fromLatin1(c.expected));
        EXPECT_EQ(fs.DateSeparator, QLatin1Char('/'));
        EXPECT_EQ(fs.CurrencyString, QStringLiteral("$"));
    }
    // The upper-case format still reads and writes dates.
    SysUtils::FormatSettings().ShortDateFormat = QStringLiteral("d-MMM-yy");
    MakeValidDate();
    const TDateTime date = SysUtils::EncodeDate(2004, 3, 5);
    // Day and month have one letter each in D/M/YYYY, so 5 March is written without leading zeros.
    EXPECT_EQ(SysUtils::DateToStr(date), QStringLiteral("5/3/2004"));
    EXPECT_EQ(SysUtils::StrToDate(QStringLiteral("5/3/2004")), date);
    TestSupport::PinFormatSettings();
}

TEST(ovSysUtilsTest, UserNameComesFromTheAccountNotTheEnvironment)
{
    const QByteArray saved = qgetenv("USER");
    qputenv("USER", "somebody-else");
    const QString name = ovSysUtils::GetWindowsUserName();
    // Put back before the assertions, because a failing ASSERT_NE returns at once and would leave
    // the false name set for later tests.
    qputenv("USER", saved);
    // The expected name belongs to the effective user id, and it is cut to 150 characters below to
    // match the lookup's limit.
    const passwd *entry = ::getpwuid(::geteuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(name, QString::fromLocal8Bit(entry->pw_name).left(150));
}

} // namespace
