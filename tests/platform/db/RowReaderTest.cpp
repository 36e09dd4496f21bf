// The forward-only row reader: the same fields, types and values as a query opened on the same text, row by row.

#include "DbFixture.h"

namespace {

// Each test starts with the table Mixed: one filled row, one that is null but for ID and Done, and
// one with empty text, zeros and negative numbers.
class RowReaderTest : public DbFixture {
 protected:
  void SetUp() override {
    DbFixture::SetUp();
    MakeTable(QStringLiteral("Mixed"), {{"ID", ftAutoInc},
                                         {"Name", ftString, 40},
                                         {"Notes", ftMemo},
                                         {"Amount", ftFloat},
                                         {"Price", ftCurrency},
                                         {"Done", ftBoolean},
                                         {"WhenDone", ftDateTime},
                                         {"Count", ftInteger}});
    // ID is left out of the insert, so the rows are numbered by the table; the parameter Skip
    // later leaves out number 2.
    for (const char* values : {"('a & b', 'line1\r\nline2', 0.1234567890123456, 12.3456, -1, 45000.5, 7)",
                               "(NULL, NULL, NULL, NULL, 0, NULL, NULL)", "('third', '', -2.5, 0, 0, -3, -9)"})
      Exec(QStringLiteral("INSERT INTO Mixed (Name, Notes, Amount, Price, Done, WhenDone, Count) VALUES ") +
           QString::fromLatin1(values));
  }
};

TEST_F(RowReaderTest, GivesTheQuerysFieldsTypesAndValuesRowByRow)
{
  for (const char* sql : {"Select * from [Mixed]", "Select Name, Amount * 2 As Twice from Mixed Where ID <> :Skip"}) {
    SCOPED_TRACE(sql);
    auto query = Query(QString::fromLatin1(sql));
    if (query->ParamCount() > 0) query->ParamByName(QStringLiteral("Skip")).SetAsInteger(2);
    // A second query object feeds the reader, so the opened one serves purely as the reference.
    auto reader = Query(QString::fromLatin1(sql));
    if (reader->ParamCount() > 0) reader->ParamByName(QStringLiteral("Skip")).SetAsInteger(2);
    query->Open();
    TRowReader rows(*reader);
    // Building the reader takes the query's text and parameters but does not open it as a dataset.
    EXPECT_FALSE(reader->Active());
    ASSERT_EQ(rows.FieldCount(), query->FieldCount());
    for (int i = 0; i < rows.FieldCount(); ++i) {
      EXPECT_EQ(rows.FieldName(i), query->Fields()[i]->FieldName());
      EXPECT_EQ(rows.FieldType(i), query->Fields()[i]->DataType()) << rows.FieldName(i).toStdString();
    }
    int read = 0;
    for (query->First(); !query->Eof(); query->Next()) {
      ASSERT_TRUE(rows.Next());
      ++read;
      for (int i = 0; i < rows.FieldCount(); ++i)
        EXPECT_EQ(rows.Value(i), query->Fields()[i]->Value()) << read << " " << rows.FieldName(i).toStdString();
    }
    EXPECT_EQ(read, query->RecordCount());
    // Without this, a result with no rows would pass the loop above unchecked.
    EXPECT_GT(read, 0);
    EXPECT_FALSE(rows.Next());
    // Asking again past the end must stay false, and no value of the last row may linger.
    EXPECT_FALSE(rows.Next());
    EXPECT_FALSE(rows.Value(0).isValid());
  }
}

TEST_F(RowReaderTest, AnEmptyResultEndsAtOnceAndAStatementWithoutRowsIsRefused)
{
  auto empty = Query(QStringLiteral("Select * from Mixed Where ID < 0"));
  TRowReader rows(*empty);
  // The fields are known before a row is read, even when none will come.
  EXPECT_EQ(rows.FieldCount(), 8);
  EXPECT_FALSE(rows.Next());

  auto update = Query(QStringLiteral("Update Mixed Set Count = 1"));
  // The braces matter: with parentheses, TRowReader(*update) standing as a statement would declare
  // a pointer named update and construct nothing.
  EXPECT_THROW(TRowReader{*update}, EDatabaseError);
  auto missing = Query(QStringLiteral("Select * from NoSuchTable"));
  EXPECT_THROW(TRowReader{*missing}, EDatabaseError);
}

}  // namespace
