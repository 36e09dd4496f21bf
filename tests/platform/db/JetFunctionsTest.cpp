// The engine's SQL functions, checked through SQLite on an in-memory connection.
#include "platform/db/JetFunctions.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QString>
#include <cmath>

#include "platform/rtl/SysUtils.h"

namespace {

// Both members point at string literals, so a case owns nothing. Sql should give one value,
// because Eval reads only column 0 of the first row.
struct TCase {
    const char *Sql;
    const char *Expected;
};

// Each TEST_F gets its own fixture object and so its own empty in-memory database. A table made in
// one test is never seen by another.
class JetFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A failed ASSERT leaves SetUp here, so nothing is registered on a connection that did not
        // open.
        ASSERT_EQ(sqlite3_open(":memory:", &FDb), SQLITE_OK);
        // SQLite keeps application functions per connection, so this must run before the first
        // Eval on FDb.
        JetFunctions::Register(FDb);
    }
    // sqlite3_close refuses to close while a statement is unfinalized, which is why Eval finalizes
    // its own before returning.
    void TearDown() override { sqlite3_close(FDb); }

    // One value as "type:text": i integer, r real, t text, n NULL, or "error:message".
    QString Eval(const QString &sql)
    {
        sqlite3_stmt *st = nullptr;
        // Keeps the UTF-8 bytes alive while SQLite reads them; the length of -1 makes it read up
        // to the terminator.
        const QByteArray utf8 = sql.toUtf8();
        // On failure SQLite leaves st null, so the early return has nothing to finalize.
        if (sqlite3_prepare_v2(FDb, utf8.constData(), -1, &st, nullptr) != SQLITE_OK)
            return QStringLiteral("error:") + QString::fromUtf8(sqlite3_errmsg(FDb));
        QString out;
        const int rc = sqlite3_step(st);
        // Errors raised inside a function, such as the overflow of jet_cint(40000), appear when
        // the statement is stepped, not when it is prepared. Both paths use the same "error:"
        // prefix. A query that yields no row also takes this branch.
        if (rc != SQLITE_ROW) {
            out = QStringLiteral("error:") + QString::fromUtf8(sqlite3_errmsg(FDb));
        } else {
            const QString text = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            switch (sqlite3_column_type(st, 0)) {
            case SQLITE_INTEGER:
                out = QStringLiteral("i:") + text;
                break;
            case SQLITE_FLOAT:
                out = QStringLiteral("r:") + text;
                break;
            // NULL has a mark without a colon, so it can't be confused with empty text, which
            // gives "t:".
            case SQLITE_NULL:
                out = QStringLiteral("n");
                break;
            default:
                out = QStringLiteral("t:") + text;
                break;
            }
        }
        sqlite3_finalize(st);
        return out;
    }

    void Check(std::initializer_list<TCase> cases)
    {
        // EXPECT rather than ASSERT, so one wrong case does not hide those after it; the SQL is
        // added to tell which one failed.
        for (const TCase &c : cases)
            EXPECT_EQ(Eval(QString::fromUtf8(c.Sql)).toStdString(), c.Expected) << c.Sql;
    }

    sqlite3 *FDb = nullptr;
};

} // namespace

// 5 March 2004 is day 38051; 14:07:09 is 0.58829861.
TEST_F(JetFunctionsTest, ConversionsFollowTheEngine)
{
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. jet_int goes down and
    // jet_fix towards zero: -2.5 gives -3 and -2. jet_val skips spaces and stops at the first
    // character that can't continue the number, while jet_cdbl refuses such text. jet_str puts a
    // space where a minus would stand; jet_cstr does not. 40000 overflows jet_cint but fits
    // jet_clng.
    Check({
        {"SELECT jet_val('1999x')", "i:1999"},
        {"SELECT jet_val(' 1 2 3')", "i:123"},
        {"SELECT jet_val('-2.5e2kg')", "i:-250"},
        {"SELECT jet_val('abc')", "i:0"},
        {"SELECT jet_val('&H1F')", "i:31"},
        {"SELECT jet_val(NULL)", "n"},
        {"SELECT jet_str(12)", "t: 12"},
        {"SELECT jet_str(-3)", "t:-3"},
        {"SELECT jet_str(1.5)", "t: 1.5"},
        {"SELECT jet_cstr(2.0)", "t:2"},
        {"SELECT jet_cstr(2.25)", "t:2.25"},
        {"SELECT jet_cint(2.5)", "i:2"},
        {"SELECT jet_cint(3.5)", "i:4"},
        {"SELECT jet_cint(-2.5)", "i:-2"},
        {"SELECT jet_cint('7.6')", "i:8"},
        {"SELECT jet_cint(40000)", "error:Overflow"},
        {"SELECT jet_clng(40000.5)", "i:40000"},
        {"SELECT jet_int(-2.5)", "i:-3"},
        {"SELECT jet_fix(-2.5)", "i:-2"},
        {"SELECT jet_int(38060.2 - 38051.9)", "i:8"},
        {"SELECT jet_round(2.345, 2)", "r:2.34"}, // half to even on the decimal value
        {"SELECT jet_round(2.5)", "i:2"},
        {"SELECT jet_cbool(5)", "i:-1"},
        {"SELECT jet_cdbl('x')", "error:Data type mismatch in CDbl"},
    });
}

TEST_F(JetFunctionsTest, OperatorsKeepTheEngineMeaning)
{
    // jet_idiv rounds its operands before dividing: 7.6 becomes 8, and 8 / 2 is 4, where 7.6 / 2
    // cut short would be 3. Dividing by zero gives NULL, not an error, and jet_mod keeps the sign
    // of the dividend. True is -1, all bits set, so the logical functions can work bit by bit. A
    // false left side makes jet_imp true whatever the right side is, even NULL.
    Check({
        // & treats NULL as empty unless both sides are NULL; numbers lose a trailing ".0".
        {"SELECT jet_concat('a', NULL)", "t:a"},
        {"SELECT jet_concat(NULL, NULL)", "n"},
        {"SELECT jet_concat(12, 3.0)", "t:123"},
        // + joins two texts, adds when a number is involved, and is NULL with a NULL side.
        {"SELECT jet_add('Farm', ' : ')", "t:Farm : "},
        {"SELECT jet_add('1', '2')", "t:12"},
        {"SELECT jet_add('2004', 1)", "i:2005"},
        {"SELECT jet_add('2004', 0.5)", "r:2004.5"},
        {"SELECT jet_add('x', NULL)", "n"},
        {"SELECT jet_add('x', 1)", "error:Data type mismatch in expression"},
        {"SELECT jet_idiv(7, 2)", "i:3"},
        {"SELECT jet_idiv(7.6, 2)", "i:4"},
        {"SELECT jet_idiv(1, 0)", "n"},
        {"SELECT jet_mod(-7, 3)", "i:-1"},
        {"SELECT jet_mod(1, 0)", "n"},
        {"SELECT jet_xor(-1, 0)", "i:-1"},
        {"SELECT jet_eqv(-1, 0)", "i:0"},
        {"SELECT jet_imp(0, NULL)", "i:-1"},
        {"SELECT jet_imp(-1, NULL)", "n"},
    });
}

TEST_F(JetFunctionsTest, TextFunctions)
{
    // Trimming removes spaces only, so the tab stays. Positions count from 1, so Mid from 0 is an
    // error, while asking Left for more than there is gives the whole text. A search started at 8
    // misses the match at 7 and gives 0. jet_ucase must also handle accented letters, which
    // SQLite's built-in upper() leaves alone by default.
    Check({
        {"SELECT jet_trim('  a b  ')", "t:a b"},
        {"SELECT jet_ltrim('  a ')", "t:a "},
        {"SELECT jet_trim(char(9) || 'a')", "t:\ta"},
        {"SELECT jet_right('MX2004', 4)", "t:2004"},
        {"SELECT jet_left('MX2004', 9)", "t:MX2004"},
        {"SELECT jet_mid('abcdef', 2, 3)", "t:bcd"},
        {"SELECT jet_mid('abcdef', 4)", "t:def"},
        {"SELECT jet_mid('abc', 0)", "error:Invalid procedure call: Mid"},
        {"SELECT jet_len(123)", "i:3"},
        {"SELECT jet_instr('Wheat Crop', 'crop')", "i:7"},
        {"SELECT jet_instr(8, 'Wheat Crop', 'crop')", "i:0"},
        {"SELECT jet_ucase('été')", "t:ÉTÉ"},
        {"SELECT jet_string(3, 'xy')", "t:xxx"},
    });
}

TEST_F(JetFunctionsTest, DatesAreDayNumbers)
{
    // 0.58829861 of a day is about 50828.9999 seconds, so the time parts must round to the nearest
    // second; cutting off would give 8 seconds, not 9. Day 65 of the year is 31 + 29 + 5.
    // jet_datediff counts boundaries crossed, not time elapsed: 38051.9 to 38052.1 is only 0.2 of
    // a day but counts as 1. Day 0 of March is the last day of February, and '5/03/2004' is read
    // day first.
    Check({
        {"SELECT jet_year(38051)", "i:2004"},
        {"SELECT jet_month(38051.9)", "i:3"},
        {"SELECT jet_day(38051)", "i:5"},
        {"SELECT jet_hour(38051.58829861)", "i:14"},
        {"SELECT jet_minute(38051.58829861)", "i:7"},
        {"SELECT jet_second(38051.58829861)", "i:9"},
        {"SELECT jet_weekday(38051)", "i:6"}, // a Friday
        {"SELECT jet_datepart('yyyy', 38051)", "i:2004"},
        {"SELECT jet_datepart('m', 38051)", "i:3"},
        {"SELECT jet_datepart('q', 38051)", "i:1"},
        {"SELECT jet_datepart('y', 38051)", "i:65"},
        {"SELECT jet_datepart('ww', 38051)", "i:10"},
        {"SELECT jet_datepart('h', 38051.58829861)", "i:14"},
        {"SELECT jet_datepart('x', 38051)", "error:Invalid date interval 'x'"},
        {"SELECT jet_dateadd('m', 1, 38017)", "i:38046"}, // 31 Jan 2004 + 1 month = 29 Feb 2004
        {"SELECT jet_dateadd('yyyy', -1, 38051)", "i:37685"},
        {"SELECT jet_dateadd('d', 10, 38051.5)", "r:38061.5"},
        {"SELECT jet_datediff('d', 38051.9, 38052.1)", "i:1"},
        {"SELECT jet_datediff('m', 38046, 38047)", "i:1"},    // 29 Feb to 1 Mar crosses a month
        {"SELECT jet_datediff('yyyy', 38352, 38353)", "i:1"}, // 31 Dec 2004 to 1 Jan 2005
        {"SELECT jet_dateserial(2004, 3, 5)", "i:38051"},
        {"SELECT jet_dateserial(2004, 14, 1)", "i:38384"}, // month 14 rolls into February 2005
        {"SELECT jet_dateserial(2004, 3, 0)", "i:38046"},
        {"SELECT jet_datevalue(38051.75)", "i:38051"},
        {"SELECT jet_datevalue('5/03/2004')", "i:38051"},
        {"SELECT jet_cdate('5/03/2004')", "i:38051"},
    });
}

TEST_F(JetFunctionsTest, FormatUsesTheEngineTokens)
{
    // Minutes are n because m means month. An am/pm token switches the hour to the 12-hour clock,
    // so 14 prints as 2. Quoted letters are copied as they are, so "Q" followed by the token q
    // gives Q1. A percent sign multiplies by 100: 0.256 becomes 25.6%.
    Check({
        {"SELECT jet_format(38051, 'yyyymmdd')", "t:20040305"},
        {"SELECT jet_format(38051, 'mmdd')", "t:0305"},
        {"SELECT jet_format(38051, 'dd/mm/yyyy')", "t:05/03/2004"},
        {"SELECT jet_format(38051, 'd mmm yy')", "t:5 Mar 04"},
        {"SELECT jet_format(38051.58829861, 'hh:nn:ss')", "t:14:07:09"},
        {"SELECT jet_format(38051.58829861, 'h:nn am/pm')", "t:2:07 pm"},
        {"SELECT jet_format(38051, 'yyyy \"Q\"q')", "t:2004 Q1"},
        {"SELECT jet_format(1234.5, '#,##0.00')", "t:1,234.50"},
        {"SELECT jet_format(0.256, '0.0%')", "t:25.6%"},
        {"SELECT jet_format(2.5, 'Fixed')", "t:2.50"},
        {"SELECT jet_format(1, 'Yes/No')", "t:Yes"},
        {"SELECT jet_format(-1234.5, 'Currency')", "t:-$1,234.50"},
        {"SELECT jet_format(38051, 'Medium Date')", "t:05-Mar-04"},
        {"SELECT jet_format('abc', '>')", "t:ABC"},
        {"SELECT jet_format(NULL, '0')", "n"},
    });
}

// Columns are matched as the engine does: * and % any run, ? one character, # one digit, [list] and [!list]
// classes, '_' literal, case ignored, NULL unknown.
TEST_F(JetFunctionsTest, LikeUsesTheEnginePatterns)
{
    struct TLike {
        const char *Text;
        const char *Pattern;
        bool Matches;
    };
    // A pattern must cover the whole text: "XMX" fails at the start of "MX*" and "abcd" at the end
    // of "a*c". A run may be empty, as the last * in "a*c*" is for "abc". Brackets around * make
    // it an ordinary character.
    const TLike cases[] = {
        {"MX2004", "MX*", true},  {"mx9", "MX*", true},
        {"XMX", "MX*", false},    {"ZDDFInfo", "z%", true},
        {"Farms", "z%", false},   {"IAR_Cols", "IAR_*", true},
        {"IARX", "IAR_*", false}, {"got 50% off today", "*50% off*", true},
        {"A1", "A#", true},       {"AB", "A#", false},
        {"cat", "c?t", true},     {"ct", "c?t", false},
        {"b9", "[a-c]#", true},   {"d9", "[!a-c]#", true},
        {"a*b", "a[*]b", true},   {"axb", "a[*]b", false},
        {"", "*", true},          {"abc", "a*c*", true},
        {"abcd", "a*c", false},
    };
    for (const TLike &c : cases) {
        EXPECT_EQ(JetFunctions::Like(QString::fromUtf8(c.Text), QString::fromUtf8(c.Pattern)), c.Matches)
            << c.Text << " LIKE " << c.Pattern;
        // The two-argument arg fills both places in one pass, so a % in the text is not taken for
        // a placeholder. Nothing is escaped here, so a case holding a single quote would need it
        // doubled.
        const QString sql =
            QStringLiteral("SELECT '%1' LIKE '%2'").arg(QString::fromUtf8(c.Text), QString::fromUtf8(c.Pattern));
        // Checks that SQL's own LIKE operator on this connection gives the same answer as the
        // direct call.
        EXPECT_EQ(Eval(sql).toStdString(), c.Matches ? "i:1" : "i:0") << sql.toStdString();
    }
    // The unknown result needs a check of its own, since the table's bool can't express it.
    EXPECT_EQ(Eval(QStringLiteral("SELECT NULL LIKE 'a*'")).toStdString(), "n");
}

TEST_F(JetFunctionsTest, AggregatesFollowRowOrder)
{
    // v has no declared type, so the numbers are stored as the integers written. Group a starts
    // with a NULL to show whether jet_first skips it.
    ASSERT_EQ(sqlite3_exec(FDb,
                           "CREATE TABLE t (g TEXT, v); INSERT INTO t VALUES ('a', NULL), ('a', 2), ('a', 3), "
                           "('b', 5), ('b', 7), ('c', 4);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // jet_first returns the first row's value even when it is NULL. ifnull makes that visible,
    // because || with NULL is NULL and group_concat would drop the whole group.
    EXPECT_EQ(Eval(QStringLiteral("SELECT group_concat(ifnull(f, 'null') || '/' || l, ',') FROM "
                                  "(SELECT jet_first(v) AS f, jet_last(v) AS l FROM t GROUP BY g ORDER BY g)"))
                  .toStdString(),
              "t:null/3,5/7,4/4");
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_first(v) FILTER (WHERE g = 'b') FROM t")).toStdString(), "i:5");
    // An aggregate without GROUP BY still returns one row when no rows match, hence "n" and not an
    // error.
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_last(v) FROM t WHERE 0")).toStdString(), "n");
    // The mean of 5 and 7 is 6 and the squared deviations add up to 2. Dividing by n - 1 = 1 gives
    // 2.0, where dividing by n would give 1.0.
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_var(v) FROM t WHERE g = 'b'")).toStdString(), "r:2.0");
    // With a single row n - 1 is zero, so the result is NULL.
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_stdev(v) FROM t WHERE g = 'c'")).toStdString(), "n");
}

TEST_F(JetFunctionsTest, TodayIsAWholeDayNumber)
{
    const double today = std::floor(SysUtils::Date());
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_date()")).toStdString(), "i:" + std::to_string(qint64(today)));
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_now() >= jet_date() AND jet_now() < jet_date() + 1")).toStdString(),
              "i:1");
}


// Date(), Now() and Time() read the program's clock, so a clock set by the program is the SQL's "today" too.
TEST_F(JetFunctionsTest, TodayNowAndTimeFollowTheProgramClock)
{
    // 0.75 is exact in binary, so the time part can be compared as precisely 0.75.
    const TDateTime pinned = SysUtils::EncodeDate(2031, 2, 3) + 0.75;
    SysUtils::SetProgramClock([pinned] { return pinned; });
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_date()")).toStdString(), "i:" + std::to_string(qint64(pinned)));
    // Seventeen significant digits bring a double back unchanged from text, which the equality
    // test relies on.
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_now() = %1").arg(double(pinned), 0, 'g', 17)).toStdString(), "i:1");
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_time()")).toStdString(), "r:0.75");
    // The clock is not part of the fixture and would stay pinned for later tests. The last check
    // shows that jet_date follows the ordinary date again.
    SysUtils::SetProgramClock(nullptr);
    EXPECT_EQ(Eval(QStringLiteral("SELECT jet_date()")).toStdString(),
              "i:" + std::to_string(qint64(std::floor(SysUtils::Date()))));
}
// Rounding to even is decided on the number as written to 15 significant digits (2.345 is a half), whichever
// way the value is reached; values away from a half round to the nearest.
TEST(RoundHalfEvenTest, HalvesGoToTheEvenNeighbourAsWritten)
{
    struct TRound {
        double Value;
        int Decimals;
        double Expected;
    };
    // For 2.345 to 2 decimals, the scaled value is 234.5 as written, and its even neighbour 234
    // gives 2.34; 2.355 goes to 236 and 2.36. Negative decimals round to the left of the point:
    // 1250 with -2 scales to 12.5, goes to 12 and gives 1200.
    const TRound cases[] = {
        {2.5, 0, 2},          {3.5, 0, 4},         {-2.5, 0, -2},          {-3.5, 0, -4},
        {2.345, 2, 2.34},     {2.355, 2, 2.36},    {0.125, 2, 0.12},       {-0.125, 2, -0.12},
        {1.00005, 4, 1},      {1.00015, 4, 1.0002}, {0.1 + 0.2, 4, 0.3},   {100 * 1.1, 4, 110},
        {1.23456789, 4, 1.2346}, {-1.23454, 4, -1.2345}, {2.4999999, 0, 2}, {2.5000001, 0, 3},
        {1e12 + 0.5, 0, 1e12}, {123456.78915, 4, 123456.7892}, {123456.78925, 4, 123456.7892},
        {0, 4, 0},            {1250, -2, 1200},    {1350, -2, 1400},
    };
    for (const TRound &c : cases)
        EXPECT_DOUBLE_EQ(JetFunctions::RoundHalfEven(c.Value, c.Decimals), c.Expected)
            << c.Value << " to " << c.Decimals << " decimals";

    // The short cut for values away from a half gives what the written form gives, over many sums of money.
    auto asWritten = [](double value, int decimals) {
        const double scale = std::pow(10.0, decimals);
        // Writing to 15 digits and reading back removes the binary noise of the multiplication, so
        // a half as written is exactly .5 for the next line's test.
        const double x = QString::number(value * scale, 'g', 15).toDouble();
        // std::round sends halves away from zero, so a half is halved first: 234.5 / 2 = 117.25
        // rounds to 117, doubled 234. For such an x the quotient ends in .25 or .75, so it is
        // never a tie itself.
        const double r = std::fabs(x - std::trunc(x)) == 0.5 ? 2.0 * std::round(x / 2.0) : std::round(x);
        return r / scale;
    };
    double sum = 0;
    for (int i = 0; i < 200000; ++i) {
        // The first term cycles through -0.03 to 0.03 and cancels out every seven steps; the
        // second grows, taking the sum to about 200000.
        sum += (i % 7 - 3) * 0.01 + i * 1e-5;
        // The factor 1.1 on even steps brings in values with more binary noise than plain sums.
        const double v = i % 2 ? sum : sum * 1.1;
        // The results must be equal to the last bit, and ASSERT stops at the first difference
        // instead of reporting up to 600000.
        for (int d : {0, 2, 4})
            ASSERT_EQ(JetFunctions::RoundHalfEven(v, d), asWritten(v, d)) << v << " to " << d;
    }
}
