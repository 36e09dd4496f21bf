/*
 * Builds an INSERT statement from the row of an in-memory table and compares it with the full
 * expected text. The fixture defines one column for each field type under test, and each test
 * posts a single row before asking for the statement.
 */
#include "lib/ovdata/ovDBUtil.h"

#include "platform/db/MemTable.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

namespace {

class InsertSQLTest : public testing::Test
{
protected:
    // The statement lists its columns in the order they are added here, so a change here alters
    // both expected texts.
    void SetUp() override
    {
        m_table.FieldDefs().Add(QStringLiteral("Name"), ftString, 20);
        m_table.FieldDefs().Add(QStringLiteral("Qty"), ftInteger);
        m_table.FieldDefs().Add(QStringLiteral("Rate"), ftFloat);
        m_table.FieldDefs().Add(QStringLiteral("Done"), ftBoolean);
        m_table.FieldDefs().Add(QStringLiteral("Day"), ftDate);
        m_table.FieldDefs().Add(QStringLiteral("At"), ftTime);
        m_table.FieldDefs().Add(QStringLiteral("Stamp"), ftDateTime);
        m_table.FieldDefs().Add(QStringLiteral("Notes"), ftMemo);
        m_table.CreateTable();
    }
    // The settings are shared beyond this fixture, and one test changes the decimal separator, so
    // they are put back after each test.
    void TearDown() override { SysUtils::FormatSettings() = TFormatSettings::Australian(); }

    TMemTable m_table;
};

}  // namespace

TEST_F(InsertSQLTest, ValuesByFieldType)
{
    const TDateTime day = SysUtils::EncodeDate(2004, 3, 5);
    const TDateTime time = SysUtils::EncodeTime(14, 7, 9, 0);
    m_table.Append();
    m_table.FieldByName(QStringLiteral("Name"))->SetAsString(QStringLiteral("O'Neil"));
    m_table.FieldByName(QStringLiteral("Qty"))->SetAsInteger(-3);
    m_table.FieldByName(QStringLiteral("Rate"))->SetAsFloat(1.25);
    m_table.FieldByName(QStringLiteral("Done"))->SetAsBoolean(true);
    m_table.FieldByName(QStringLiteral("Day"))->SetAsDateTime(day);
    m_table.FieldByName(QStringLiteral("At"))->SetAsDateTime(time);
    // A date is whole days and a time a fraction of a day, so the sum holds both.
    m_table.FieldByName(QStringLiteral("Stamp"))->SetAsDateTime(day + time);
    // An empty string is expected as NULL, not as ''.
    m_table.FieldByName(QStringLiteral("Notes"))->SetAsString(QString());
    m_table.Post();

    const QString expected = QStringLiteral(
        "INSERT INTO Stock ([Name],[Qty],[Rate],[Done],[Day],[At],[Stamp],[Notes]) VALUES ('O''Neil',-3,1.25,1,"
        "'2004-03-05','14:07:09','2004-03-05 14:07:09',NULL)");
    // The third argument gives the opening and closing quote for column names; the table name
    // stays unquoted.
    EXPECT_EQ(ovDBUtil::BuildInsertSQLFromDataset(QStringLiteral("Stock"), m_table, QStringLiteral("[]")), expected);

    // A comma as the locale's decimal separator does not reach the statement.
    SysUtils::FormatSettings().DecimalSeparator = QLatin1Char(',');
    // With a comma, 1.25 would read as two values, making nine for eight columns.
    EXPECT_EQ(ovDBUtil::BuildInsertSQLFromDataset(QStringLiteral("Stock"), m_table, QStringLiteral("[]")), expected);
}

TEST_F(InsertSQLTest, NullsAndEmptyStrings)
{
    m_table.Append();
    m_table.FieldByName(QStringLiteral("Name"))->SetAsString(QString());
    // An explicit false must come out as 0, while the fields never set come out as NULL.
    m_table.FieldByName(QStringLiteral("Done"))->SetAsBoolean(false);
    m_table.Post();
    EXPECT_EQ(ovDBUtil::BuildInsertSQLFromDataset(QStringLiteral("T"), m_table, QStringLiteral("\"\"")),
              QStringLiteral("INSERT INTO T (\"Name\",\"Qty\",\"Rate\",\"Done\",\"Day\",\"At\",\"Stamp\",\"Notes\") "
                             "VALUES (NULL,NULL,NULL,0,NULL,NULL,NULL,NULL)"));
}
