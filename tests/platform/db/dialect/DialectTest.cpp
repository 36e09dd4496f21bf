// The desktop engine's meaning of text, dates, Booleans, currency, parameters and TOP, as the program's statements
// rely on it.

#include "DialectFixture.h"

using namespace SysUtils;

namespace {

// Runs statements in the desktop engine's SQL on a database copied afresh for the test, and checks
// the outcome as text from Rows, as row counts or as field types. The two helpers fill Farms and
// PdkStats with rows picked so that names differ only in case, sizes tie and some values are Null;
// a test calls the helpers it needs before it queries. The stock and currency tests make tables of
// their own instead. The expected counts follow from these exact rows, so changing one row shifts
// results in several tests.
class DialectTest : public DialectFixture {
 protected:
  // 'Apple' and 'APPLE' differ only in case, so five rows hold four distinct names. Farms 3 and
  // -20 get no Farmcode, which leaves Null codes for the IsNumeric check.
  void AddFarms() {
    Exec("INSERT INTO Farms (ClientID, FarmID, Farm, Farmcode) VALUES (1, 1, 'Apple', '123')");
    Exec("INSERT INTO Farms (ClientID, FarmID, Farm, Farmcode) VALUES (1, 2, 'banana', 'A12')");
    Exec("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, 3, 'Cherry')");
    Exec("INSERT INTO Farms (ClientID, FarmID, Farm, Farmcode) VALUES (1, 4, 'APPLE', ' 1.5e3 ')");
    Exec("INSERT INTO Farms (ClientID, FarmID, Farm) VALUES (1, -20, 'Overheads')");
  }
  // Paddocks: sizes 30, 20, 20, 10 (two tied); farm 1 holds 30 + 10, farm 2 holds 20 + 20.
  void AddPaddocks() {
    // Only paddocks 1 and 2 get a LifeBegin, so Max and Min over the table rest on those two
    // dates. Paddock 4 gets no Pdk and is the Null name.
    Exec("INSERT INTO PdkStats (PdkID, FarmID, Pdk, Size, IsCurrent, LifeBegin, Water) "
         "VALUES (1, 1, 'North', 30, True, #3/5/2004#, 'Bore')");
    Exec("INSERT INTO PdkStats (PdkID, FarmID, Pdk, Size, IsCurrent, LifeBegin, Water) "
         "VALUES (2, 2, 'South', 20, False, #3/20/2004 12:00:00 PM#, 'Bore')");
    Exec("INSERT INTO PdkStats (PdkID, FarmID, Pdk, Size, IsCurrent, Water) VALUES (3, 2, 'East', 20, False, 'Bore')");
    Exec("INSERT INTO PdkStats (PdkID, FarmID, Size, IsCurrent, Water) VALUES (4, 1, 10, True, 'Dam')");
  }
};

TEST_F(DialectTest, TextExpressionsCompareSortGroupAndDistinctWithoutRegardToCase) {
  AddFarms();
  // Sorted with case, "ZZZZZZ" would come before "banana" and "APPLE" before "Apple" by code.
  EXPECT_EQ(Rows("SELECT Farm FROM Farms ORDER BY IIF(FarmID = -20, \"ZZZZZZ\", Farm), FarmID"),
            "Apple,APPLE,banana,Cherry,Overheads");
  // Joining '' turns the column into a computed expression, so a case rule attached to the stored
  // column alone would not be enough here.
  EXPECT_EQ(Rows("SELECT Count(*) FROM Farms WHERE Farm & '' = 'APPLE'"), "2");
  EXPECT_EQ(Rows("SELECT Count(*) FROM Farms WHERE Left(Farm, 3) = 'APP'"), "2");
  // Only the two apples fall in the range: 'BANANA' is longer than 'b' and so sorts after it.
  EXPECT_EQ(Rows("SELECT Count(*) FROM Farms WHERE UCase(Farm) & '' BETWEEN 'a' AND 'b'"), "2");
  EXPECT_EQ(Rows("SELECT Count(*) FROM Farms WHERE Farm & '' IN ('apple', 'BANANA')"), "3");
  EXPECT_EQ(Rows("SELECT Count(*) FROM (SELECT DISTINCT Farm & '' AS F FROM Farms)"), "4");
  EXPECT_EQ(Rows("SELECT Count(*) FROM (SELECT Left(Farm, 3) AS P FROM Farms GROUP BY Left(Farm, 3))"), "4");
  // UNION drops duplicates across both halves: one 'Apple' and five 'apple' rows come down to a
  // single row.
  EXPECT_EQ(Rows("SELECT Count(*) FROM (SELECT Farm & '' AS F FROM Farms WHERE FarmID = 1 "
                 "UNION SELECT 'apple' FROM Farms)"),
            "1");
  // By character code 'banana' would be the maximum, since lower-case letters come after capitals.
  EXPECT_EQ(Rows("SELECT Max(Farm & '') FROM Farms"), "Overheads");
  // A computed text column keeps the rule in an outer query.
  EXPECT_EQ(Rows("SELECT Count(*) FROM (SELECT Farm & '' AS F FROM Farms) AS q WHERE F = 'cherry'"), "1");
}

TEST_F(DialectTest, DateExpressionsAreDateFieldsAndJoinTextAsTheEngineWritesDates) {
  AddPaddocks();
  // Date literals are month first, so the dates are 5 March and 20 March at noon, 15.5 days apart.
  // Day 0 of March is the last day of February, the 29th in 2004.
  auto q = Open(
      "SELECT Max(LifeBegin) AS Latest, Min(LifeBegin) + 7 AS WeekOn, DateSerial(2004, 3, 0) AS LastFeb, "
      "Max(LifeBegin) - Min(LifeBegin) AS Span, IIF(Count(*) > 0, Max(LifeBegin), Null) AS Picked, "
      "'Last: ' & Max(LifeBegin) AS LastText, 'First: ' & Min(LifeBegin) AS FirstText FROM PdkStats");
  for (const char* name : {"Latest", "WeekOn", "LastFeb", "Picked"})
    EXPECT_EQ(q->FieldByName(name)->DataType(), ftDateTime) << name;
  EXPECT_EQ(q->FieldByName("Span")->DataType(), ftFloat);  // the difference of two dates is a number of days
  EXPECT_DOUBLE_EQ(q->FieldByName("Span")->AsFloat(), 15.5);
  EXPECT_EQ(DateTimeToStr(q->FieldByName("Latest")->AsDateTime()), "20/03/2004 12:00:00 PM");
  EXPECT_EQ(DateToStr(q->FieldByName("WeekOn")->AsDateTime()), "12/03/2004");
  EXPECT_EQ(DateToStr(q->FieldByName("LastFeb")->AsDateTime()), "29/02/2004");
  EXPECT_EQ(q->FieldByName("LastText")->AsString(), "Last: 20/03/2004 12:00:00 PM");
  // The time is written only when there is one: 5 March is at midnight and shows the date alone,
  // while noon on 20 March shows its time.
  EXPECT_EQ(q->FieldByName("FirstText")->AsString(), "First: 5/03/2004");

  // So does a saved query: its computed dates are dates to the statements that read it.
  Exec("CREATE VIEW qryLatest AS SELECT FarmID, Max(LifeBegin) AS Latest FROM PdkStats GROUP BY FarmID");
  auto view = Open("SELECT * FROM qryLatest WHERE FarmID = 2");
  EXPECT_EQ(view->FieldByName("Latest")->DataType(), ftDateTime);
  // Adding 1 moves the date to 21 March, still at noon; the format pattern leaves the time out.
  EXPECT_EQ(Rows("SELECT 'Last: ' & Latest, Format(Latest + 1, 'yyyy-mm-dd') FROM qryLatest WHERE FarmID = 2"),
            "Last: 20/03/2004 12:00:00 PM|2004-03-21");
  Exec("DROP VIEW qryLatest");

  // A table made by SELECT ... INTO keeps the computed columns' types and the case rule.
  Exec("SELECT PdkID, LifeBegin + 1 AS NextDay, Pdk & '' AS Name INTO PdkCopy FROM PdkStats");
  auto copy = Open("SELECT NextDay, Name FROM PdkCopy WHERE Name = 'NORTH'");
  // The field checks below need a current row, so the test stops here if 'NORTH' did not match the
  // stored 'North'.
  ASSERT_EQ(copy->RecordCount(), 1);
  EXPECT_EQ(copy->FieldByName("NextDay")->DataType(), ftDateTime);
  EXPECT_EQ(DateToStr(copy->FieldByName("NextDay")->AsDateTime()), "6/03/2004");
}

TEST_F(DialectTest, BooleanValuesAreMinusOneAndZeroWhereverTheyAreValues) {
  AddPaddocks();
  // Paddock 4 gives 0|0|-1: 10 is not over 15, it is current, and its name is Null.
  EXPECT_EQ(Rows("SELECT (Size > 15) AS B, Not IsCurrent AS NB, IsNull(Pdk) AS N FROM PdkStats ORDER BY PdkID"),
            "-1|0|0,-1|-1|0,-1|-1|0,0|0|-1");
  EXPECT_EQ(Rows("SELECT Count(*) FROM (SELECT (Size > 15) AS B FROM PdkStats) AS q WHERE B = True"), "3");
  EXPECT_EQ(Rows("SELECT Count(*) FROM PdkStats WHERE (Size > 15) = True AND Not IsCurrent"), "2");
  // Only paddock 1 is both over 15 and current, so the sum is a single -1; a true value held as 1
  // would give 1.
  EXPECT_EQ(Rows("SELECT Sum((Size > 15) And IsCurrent) FROM PdkStats"), "-1");
  // Sizes rule out paddocks 1 to 3 and IsCurrent rules out 4, so no row is left and Rows gives an
  // empty string.
  EXPECT_EQ(Rows("SELECT PdkID FROM PdkStats WHERE Not (Size > 15 Or IsCurrent)"), "");
}

TEST_F(DialectTest, ParametersClauseDeclaresTheParametersWithTheirTypes) {
  AddFarms();
  TovQuery q;
  q.SetDatabaseName(Alias);
  q.SetSQL("PARAMETERS pFarm Long, [Farm name] Text(20), pWhen DateTime; "
           "SELECT Farm FROM Farms WHERE FarmID = pFarm OR Farm = [Farm name] OR #1/1/2000# > pWhen ORDER BY FarmID");
  // The parameters are known as soon as the SQL is set, before any value is given or the query
  // opened. The brackets around a name are not part of it.
  ASSERT_EQ(q.ParamCount(), 3);
  EXPECT_EQ(q.Params()[0].Name(), "pFarm");
  EXPECT_EQ(q.Params()[0].DataType(), ftInteger);
  EXPECT_EQ(q.Params()[1].Name(), "Farm name");
  EXPECT_EQ(q.Params()[1].DataType(), ftString);
  EXPECT_EQ(q.Params()[2].DataType(), ftDateTime);
  q.ParamByName("pFarm").SetAsInteger(2);
  q.ParamByName("Farm name").SetAsString("cherry");
  // With pWhen in 2001 the date test is false for every farm, so the two rows come from pFarm and
  // from 'cherry' matching 'Cherry'.
  q.ParamByName("pWhen").SetAsDateTime(EncodeDate(2001, 1, 1));
  q.Open();
  EXPECT_EQ(Rows(q), "banana,Cherry");
}

TEST_F(DialectTest, FormsTheProgramUsesAreAccepted) {
  AddFarms();
  AddPaddocks();
  // '123' and ' 1.5e3 ' count as numbers, blanks and exponent included; 'A12' and the Null codes
  // do not.
  EXPECT_EQ(Rows("SELECT FarmID FROM Farms WHERE IsNumeric(Farmcode) ORDER BY FarmID"), "1,4");

  auto numbered = Query("SELECT Farm FROM Farms WHERE FarmID = :1");
  numbered->ParamByName("1").SetAsInteger(2);
  numbered->Open();
  EXPECT_EQ(Rows(*numbered), "banana");

  for (int id : {3, 4, 5}) Exec(QStringLiteral("INSERT INTO FarmFilter (ExcludedFarmID) VALUES (%1)").arg(id));
  EXPECT_EQ(Exec("DELETE FarmFilter WHERE ExcludedFarmID = 4"), 1);
  EXPECT_EQ(Rows("SELECT ExcludedFarmID FROM FarmFilter ORDER BY 1"), "3,5");

  // An index the catalogue does not list is dropped by its physical name; one that does not exist raises.
  Exec("CREATE INDEX ByTown ON Farms (NearestTown)");
  // Deleting the catalogue row leaves the index itself in place, so the first DROP must find it
  // without the catalogue; the second finds nothing and raises.
  Exec("DELETE FROM MSysIndexes WHERE TableName = 'Farms' AND IndexName = 'ByTown'");
  EXPECT_NO_THROW(Exec("ALTER TABLE Farms DROP CONSTRAINT ByTown"));
  EXPECT_THROW(Exec("ALTER TABLE Farms DROP CONSTRAINT ByTown"), EDatabaseError);

  // EndDate is an alias used by a later column of the same SELECT: 5 March + 7 is 12 March, and +
  // 1 is 13 March.
  auto later = Open("SELECT LifeBegin + 7 AS EndDate, EndDate + 1 AS After FROM PdkStats WHERE PdkID = 1");
  EXPECT_EQ(DateToStr(later->FieldByName("After")->AsDateTime()), "13/03/2004");
  EXPECT_EQ(later->FieldByName("After")->DataType(), ftDateTime);
}

TEST_F(DialectTest, TopReturnsTheRowsTiedWithTheLastOne) {
  AddPaddocks();
  // In order the sizes are 30, 20, 20, 10; the second row is a 20, so the other 20 comes too.
  EXPECT_EQ(Open("SELECT TOP 2 PdkID FROM PdkStats ORDER BY Size DESC")->RecordCount(), 3);
  EXPECT_EQ(Open("SELECT TOP 2 Pdk, Size FROM PdkStats ORDER BY 2 DESC")->RecordCount(), 3);
  EXPECT_EQ(Open("SELECT TOP 2 Size * 2 AS Doubled FROM PdkStats ORDER BY Doubled")->RecordCount(), 3);
  // The doubled sizes run 20, 40, 40, 60: the cut falls after both 40s, so nothing is added.
  EXPECT_EQ(Open("SELECT TOP 3 Size * 2 AS Doubled FROM PdkStats ORDER BY Doubled")->RecordCount(), 3);
  // Both farms total 40, so the tie is between groups.
  EXPECT_EQ(Open("SELECT TOP 1 FarmID, Sum(Size) AS Total FROM PdkStats GROUP BY FarmID ORDER BY Sum(Size) DESC")
                ->RecordCount(),
            2);
  // Duplicates go before the rows are counted, so the two 20s take one place.
  EXPECT_EQ(Rows("SELECT DISTINCT TOP 2 Size FROM PdkStats ORDER BY Size DESC"), "30,20");
  // Half of four rows is two, and the tie at size 20 then adds the third.
  EXPECT_EQ(Open("SELECT TOP 50 PERCENT PdkID FROM PdkStats ORDER BY Size DESC")->RecordCount(), 3);
  // No tie: exactly n rows, in order.
  EXPECT_EQ(Rows("SELECT TOP 2 PdkID FROM PdkStats ORDER BY Size, PdkID"), "4,2");
  // A TOP query over one table stays editable.
  auto live = Query("SELECT TOP 1 PdkID, Pdk FROM PdkStats ORDER BY Size");
  // Asked for before Open. The smallest paddock is number 4, so the edit must reach that row in
  // the table.
  live->SetRequestLive(true);
  live->Open();
  ASSERT_TRUE(live->CanModify());
  live->Edit();
  live->FieldByName("Pdk")->SetAsString("West");
  live->Post();
  EXPECT_EQ(Rows("SELECT Pdk FROM PdkStats WHERE PdkID = 4"), "West");
}

TEST_F(DialectTest, TopOrderedByTheRowKeyHasNoTies) {
  Exec("CREATE TABLE Stock (StockID COUNTER PRIMARY KEY, MobID LONG, TheDate DATETIME, Tally LONG)");
  for (const char* row : {"1, #1/3/2024#, 10", "1, #1/3/2024#, 20", "1, #1/2/2024#, 30", "2, #1/3/2024#, 40"})
    Exec(QStringLiteral("INSERT INTO Stock (MobID, TheDate, Tally) VALUES (%1)").arg(QLatin1String(row)));
  // The key after the other terms decides between rows equal in them: exactly n rows, latest written first.
  EXPECT_EQ(Rows("SELECT TOP 1 Tally FROM Stock WHERE MobID = 1 ORDER BY TheDate DESC, StockID DESC"), "20");
  // 2 January comes first with 30; of the two rows on 3 January the higher StockID wins, giving
  // 20.
  EXPECT_EQ(Rows("SELECT TOP 2 Tally FROM Stock WHERE MobID = 1 ORDER BY TheDate, Stock.StockID DESC"), "30,20");
  EXPECT_EQ(Rows("SELECT TOP 3 S.Tally FROM Stock AS S ORDER BY S.TheDate DESC, S.StockID"), "10,20,40");
  // Without the key, or over a join, the rows tied with the last still come.
  EXPECT_EQ(Open("SELECT TOP 1 Tally FROM Stock WHERE MobID = 1 ORDER BY TheDate DESC")->RecordCount(), 2);
  EXPECT_EQ(Open("SELECT TOP 1 A.Tally FROM Stock AS A INNER JOIN Stock AS B ON A.MobID = B.MobID WHERE A.MobID = 2 "
                 "ORDER BY A.TheDate, A.StockID")
                ->RecordCount(),
            1);
  // A's key is not unique once joined: the row with Tally 20 pairs with the three rows of mob 1,
  // and those three results tie.
  EXPECT_EQ(Open("SELECT TOP 1 A.Tally FROM Stock AS A INNER JOIN Stock AS B ON A.MobID = B.MobID WHERE A.MobID = 1 "
                 "ORDER BY A.TheDate DESC, A.StockID DESC")
                ->RecordCount(),
            3);
}

TEST_F(DialectTest, CurrencyIsFixedPointWithFourDecimals) {
  Exec("CREATE TABLE Costs (CostID COUNTER PRIMARY KEY, Amt CURRENCY)");
  // Ten times 0.10 added in binary floating point falls just short of 1, so the exact checks on
  // Total and S need decimal sums.
  for (int i = 0; i < 10; ++i) Exec("INSERT INTO Costs (Amt) VALUES (0.10)");
  Exec("INSERT INTO Costs (Amt) VALUES (100)");
  // In floating point 100 * 1.1 comes out slightly above 110; the equality check that follows
  // holds only if the stored value was rounded.
  EXPECT_EQ(Exec("UPDATE Costs SET Amt = Amt * 1.1 WHERE Amt = 100"), 1);
  EXPECT_EQ(Rows("SELECT Count(*) FROM Costs WHERE Amt = 110"), "1");

  auto sum = Open("SELECT Sum(Amt) AS Total, Avg(Amt) AS Mean FROM Costs WHERE Amt < 1");
  EXPECT_EQ(sum->FieldByName("Total")->DataType(), ftCurrency);
  EXPECT_EQ(sum->FieldByName("Total")->AsFloat(), 1.0);
  EXPECT_EQ(sum->FieldByName("Mean")->AsFloat(), 0.1);
  EXPECT_EQ(Rows("SELECT Count(*) FROM (SELECT Sum(Amt) AS S FROM Costs WHERE Amt < 1) AS q WHERE S = 1"), "1");

  // Values are stored rounded to four places (half to even), whichever way they are written.
  Exec("INSERT INTO Costs (CostID, Amt) VALUES (50, 0.123456)");
  // This row goes in through the table class rather than SQL, and must be rounded alike: 0.00015
  // lies halfway between 0.0001 and 0.0002 and goes to the even 0.0002.
  TovTable t;
  t.SetDatabaseName(Alias);
  t.SetTableName("Costs");
  t.Open();
  t.Append();
  // Lifted so that the counter column can be given the chosen key 51.
  t.FieldByName("CostID")->SetReadOnly(false);
  t.FieldByName("CostID")->SetAsInteger(51);
  t.FieldByName("Amt")->SetAsFloat(0.00015);
  t.Post();
  Exec("INSERT INTO Costs (CostID, Amt) SELECT 52, 1 / 3");
  EXPECT_EQ(Rows("SELECT Amt FROM Costs WHERE CostID >= 50 ORDER BY CostID"), "0.1235,0.0002,0.3333");
  // Only row 51 matches, as 0.0002 + 0.0002; an unrounded 0.00015 would add up to 0.0003.
  EXPECT_EQ(Rows("SELECT Count(*) FROM Costs WHERE Amt + Amt = 0.0004"), "1");
}

}  // namespace
