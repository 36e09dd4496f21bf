// The engine's SQL as its public SQL and function reference documents it: each case names the page it comes from
// and runs through the data-access classes on a schema-made client database.

#include "DialectFixture.h"

namespace {

struct TConformanceCase {
  const char* Source;    // the reference page the case is taken from
  const char* Sql;       // the statement, in the engine's dialect
  const char* Expected;  // rows as DialectFixture::Rows writes them; "!" when the statement must fail
};

const char* const kDateSerial = "DateSerial Function, https://support.microsoft.com/en-us/access/dateserial-function";
const char* const kDateAdd =
    "DateAdd function, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/dateadd-function";
const char* const kFormat =
    "Format function, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/format-function-visual-basic-for-applications";
const char* const kVal = "Val Function, https://support.microsoft.com/en-us/access/val-function";
const char* const kFormatNumber =
    "FormatNumber function, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/formatnumber-function";
const char* const kFormatCurrency =
    "FormatCurrency function, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/formatcurrency-function";
const char* const kFormatPercent =
    "FormatPercent function, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/formatpercent-function";
const char* const kStrComp =
    "StrComp function, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/strcomp-function";
const char* const kInStr =
    "InStr function, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/instr-function";
const char* const kLike =
    "Like operator, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/like-operator";
const char* const kAmpersand =
    "& operator, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/ampersand-operator";
const char* const kPlus =
    "+ operator, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/addition-operator";
const char* const kTop =
    "ALL, DISTINCT, DISTINCTROW, TOP predicates, https://support.microsoft.com/en-us/access/all-distinct-distinctrow-top-predicates";
const char* const kTransform =
    "TRANSFORM statement, https://support.microsoft.com/en-us/office/transform-statement-microsoft-access-sql";
const char* const kCCur =
    "Type conversion functions (CCur), https://learn.microsoft.com/en-us/office/vba/language/concepts/getting-started/type-conversion-functions";
const char* const kCurrency =
    "Data type summary (Currency), https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/data-type-summary";

const char* const kUCase =
    "UCase function, https://learn.microsoft.com/en-us/office/vba/language/reference/user-interface-help/ucase-function";
const char* const kNz =
    "Nz Function, https://learn.microsoft.com/en-us/previous-versions/office/developer/office-2003/aa172237(v=office.11)";

const TConformanceCase kCases[] = {
    // Dates: DateSerial carries arguments out of their range into the next unit; two-digit years.
    {kDateSerial, "SELECT Format(DateSerial(1990 - 10, 8 - 2, 1 - 1), 'yyyy-mm-dd')", "1980-05-31"},
    {kDateSerial, "SELECT Format(DateSerial(2004, 14, 1), 'yyyy-mm-dd')", "2005-02-01"},
    {kDateSerial, "SELECT Format(DateSerial(2004, 3, 35), 'yyyy-mm-dd')", "2004-04-04"},
    {kDateSerial, "SELECT Format(DateSerial(29, 1, 1), 'yyyy-mm-dd'), Format(DateSerial(30, 1, 1), 'yyyy-mm-dd')",
     "2029-01-01|1930-01-01"},
    {kDateSerial, "SELECT DateSerial(10000, 1, 1)", "!"},
    // DateAdd never returns an invalid date, and fails before the year 100.
    {kDateAdd, "SELECT Format(DateAdd('m', 1, #1/31/1995#), 'dd-mmm-yy')", "28-Feb-95"},
    {kDateAdd, "SELECT Format(DateAdd('m', 1, #1/31/1996#), 'dd-mmm-yy')", "29-Feb-96"},
    {kDateAdd, "SELECT Format(DateAdd('w', 3, #1/1/2004#), 'yyyy-mm-dd')", "2004-01-04"},
    {kDateAdd, "SELECT Format(DateAdd('d', 1.6, #1/1/2004#), 'yyyy-mm-dd')", "2004-01-03"},
    {kDateAdd, "SELECT DateAdd('yyyy', -2000, #1/1/2004#)", "!"},
    {kDateAdd, "SELECT DateAdd('x', 1, #1/1/2004#)", "!"},
    // Format patterns.
    {kFormat, "SELECT Format(#17:04:23#, 'h:m:s')", "17:4:23"},
    {kFormat, "SELECT Format(#17:04:23#, 'hh:mm:ss AMPM')", "05:04:23 PM"},
    {kFormat, "SELECT Format(#1/27/1993#, 'dddd, mmm d yyyy')", "Wednesday, Jan 27 1993"},
    {kFormat, "SELECT Format(23)", "23"},
    {kFormat, "SELECT Format(5459.4, '##,##0.00')", "5,459.40"},
    {kFormat, "SELECT Format(334.9, '###0.00')", "334.90"},
    {kFormat, "SELECT Format(5, '0.00%')", "500.00%"},
    {kFormat, "SELECT Format('HELLO', '<'), Format('This is it', '>')", "hello|THIS IS IT"},
    // Val reads the leading number, blanks stripped, &H and &O literals as the engine's integers.
    {kVal, "SELECT Val('    1615 198th Street N.E.'), Val(' 2 45 7'), Val('24 and 57')", "1615198|2457|24"},
    {kVal, "SELECT Val('&HFFFF')", "-1"},
    // FormatNumber, FormatCurrency, FormatPercent and their tristate arguments.
    {kFormatNumber, "SELECT FormatNumber(-1000, 2, -1, -1, -1), FormatNumber(0, 2, -1, -1, -1)", "(1,000.00)|0.00"},
    {kFormatNumber, "SELECT FormatNumber(0.2, 2, 0), FormatNumber(10000000, 1, -1, -1, 0)", ".20|10000000.0"},
    {kFormatCurrency, "SELECT FormatCurrency(-1000, 2, -1, -1, -1), FormatCurrency(1234.5)", "($1,000.00)|$1,234.50"},
    {kFormatPercent, "SELECT FormatPercent(0.25), FormatPercent(0.256, 1)", "25.00%|25.6%"},
    // StrComp and InStr with their compare argument (0 binary, 1 text).
    {kStrComp, "SELECT StrComp('ABCD', 'abcd', 1), StrComp('ABCD', 'abcd', 0), StrComp('abcd', 'ABCD', 0)", "0|-1|1"},
    {kStrComp, "SELECT StrComp(Null, 'abcd')", "~"},
    {kInStr, "SELECT InStr(4, 'XXpXXpXXPXXP', 'P', 1), InStr(1, 'XXpXXpXXPXXP', 'P', 0), InStr(1, 'XXpXXpXXPXXP', 'W')",
     "6|9|0"},
    // LIKE patterns (values are the engine's True -1 and False 0).
    {kLike,
     "SELECT 'aBBBa' Like 'a*a', 'F' Like '[A-Z]', 'F' Like '[!A-Z]', 'a2a' Like 'a#a', 'aM5b' Like 'a[L-P]#[!c-e]', "
     "'BAT123khg' Like 'B?T*', 'CAT123khg' Like 'B?T*'",
     "-1|-1|0|-1|-1|-1|0"},
    // Null with & (a zero-length string) and with + (Null).
    {kAmpersand, "SELECT Null & 'x', 'x' & Null & 'y', Null & Null", "x|xy|~"},
    {kPlus, "SELECT Null + 'x', 1 + Null, '1' + 2, 'a' + 'b'", "~|~|3|ab"},
    // TOP returns the rows tied with the last one.
    {kTop, "SELECT Count(*) FROM (SELECT TOP 2 PdkID FROM PdkStats ORDER BY Size DESC)", "3"},
    {kTop, "SELECT Count(*) FROM (SELECT TOP 25 PERCENT PdkID FROM PdkStats ORDER BY Size)", "1"},
    // Crosstabs: one column per pivot value, Null where no row falls.
    {kTransform, "TRANSFORM Sum(Size) SELECT FarmID FROM PdkStats GROUP BY FarmID PIVOT Water", "1|30|10,2|40|~"},
    {kTransform, "TRANSFORM Sum(Size) SELECT FarmID FROM PdkStats GROUP BY FarmID PIVOT Water IN ('Dam', 'Tank')",
     "1|10|~,2|~|~"},
    // Currency: four decimals, exact arithmetic.
    {kCCur, "SELECT CCur(543.214588 * 2)", "1086.4292"},
    {kCurrency, "SELECT CCur(0.1) + CCur(0.2) = CCur(0.3), CCur(0.00005), CCur(0.00015)", "-1|0|0.0002"},
    // UCase and LCase change every letter, not the ASCII ones alone.
    {kUCase, "SELECT UCase('Éclat süd'), LCase('ÉCLAT SÜD'), UCase(Null)", "ÉCLAT SÜD|éclat süd|~"},
};

class ConformanceTest : public DialectFixture {};

TEST_F(ConformanceTest, EngineSqlBehavesAsItsReferenceDocumentsIt) {
  Exec("INSERT INTO PdkStats (PdkID, FarmID, Size, Water) VALUES (1, 1, 30, 'Bore')");
  Exec("INSERT INTO PdkStats (PdkID, FarmID, Size, Water) VALUES (2, 2, 20, 'Bore')");
  Exec("INSERT INTO PdkStats (PdkID, FarmID, Size, Water) VALUES (3, 2, 20, 'Bore')");
  Exec("INSERT INTO PdkStats (PdkID, FarmID, Size, Water) VALUES (4, 1, 10, 'Dam')");
  for (const TConformanceCase& c : kCases) {
    SCOPED_TRACE(std::string(c.Source) + "\n" + c.Sql);
    const QString sql = QString::fromUtf8(c.Sql);
    if (QByteArray(c.Expected) == "!") {
      EXPECT_THROW(Open(sql), EDatabaseError);
      continue;
    }
    try {
      EXPECT_EQ(Rows(sql), c.Expected);
    } catch (const Exception& e) {
      ADD_FAILURE() << e.Message().toStdString();
    }
  }
}

// Nz in a query: the result keeps the first argument's type only where the fallback fits it, otherwise it is a
// text beside the values (a dollar amount, a date as the engine writes it); without a fallback a Null gives a
// zero-length string, never 0.
TEST_F(ConformanceTest, NzIsTypedFromBothArguments) {
  SCOPED_TRACE(kNz);
  Exec("INSERT INTO PdkStats (PdkID, FarmID, Size) VALUES (1, 1, 12.5)");
  Exec("INSERT INTO PdkStats (PdkID, FarmID, Size) VALUES (2, 1, Null)");
  Exec("INSERT INTO Jottings (ClientID, TheDate, Jotting) VALUES (1, #3/9/2024#, 'a')");
  Exec("INSERT INTO Jottings (ClientID, TheDate, Jotting) VALUES (1, Null, 'b')");
  struct Case {
    const char* Sql;
    const char* Expected;
    TFieldType Type;
  };
  const Case cases[] = {
      {"SELECT Nz(CCur(Size), 'No Freight Charge') FROM PdkStats ORDER BY PdkID", "12.5,No Freight Charge", ftString},
      {"SELECT Nz(CCur(Size)) FROM PdkStats ORDER BY PdkID", "12.5,", ftString},
      {"SELECT Nz(CCur(Size), 0) FROM PdkStats ORDER BY PdkID", "12.5,0", ftCurrency},
      {"SELECT Nz(TheDate, 'No date') FROM Jottings ORDER BY Jotting", "9/03/2024,No date", ftString},
      {"SELECT Nz(TheDate) FROM Jottings ORDER BY Jotting", "9/03/2024,", ftString},
      {"SELECT Nz(TheDate, #1/2/2024#) FROM Jottings ORDER BY Jotting", "9/03/2024,2/01/2024", ftDateTime},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Sql);
    std::unique_ptr<TovQuery> q = Open(QString::fromLatin1(c.Sql));
    EXPECT_EQ(Rows(*q), c.Expected);
    EXPECT_EQ(q->Field(0)->DataType(), c.Type);
  }
}

}  // namespace
